// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellOpen.h"

#include "Desktop.h"

#include <QFileInfo>

// Picks which of two files to hand to the desktop, asking first whether an application exists for
// it. A missing document takes the first branch too, so its copy is not tried.
bool OpenDocumentOrHtmlCopy(const QString& document, const QString& htmlCopy)
{
    Desktop& desktop = CurrentDesktop();
    if (!QFileInfo(document).isFile() || desktop.HasApplicationFor(document)) {
        desktop.OpenDocument(document);
        return true;
    }
    if (QFileInfo(htmlCopy).isFile() && desktop.HasApplicationFor(htmlCopy)) {
        desktop.OpenDocument(htmlCopy);
        return true;
    }
    return false;
}
