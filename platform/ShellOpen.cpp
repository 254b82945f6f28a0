// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellOpen.h"

#include "Desktop.h"

#include <QFileInfo>

void OpenDocumentOrHtmlCopy(const QString& document, const QString& htmlCopy)
{
    Desktop& desktop = CurrentDesktop();
    const bool useCopy
        = QFileInfo(document).isFile() && QFileInfo(htmlCopy).isFile() && !desktop.HasApplicationFor(document);
    desktop.OpenDocument(useCopy ? htmlCopy : document);
}
