// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellOpen.h"

#include "ApplicationTitle.h"
#include "Desktop.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString NothingOpensText(const QString& document, const QString& htmlCopy)
{
    return QStringLiteral("Не удалось открыть справку: на этом компьютере нет программы, которая открывает "
                          "файлы CHM или веб-страницы.\n\nФайлы справки лежат здесь:\n%1\n%2")
        .arg(QDir::toNativeSeparators(QFileInfo(document).absoluteFilePath()),
             QDir::toNativeSeparators(QFileInfo(htmlCopy).absoluteFilePath()));
}

}   // namespace

void OpenDocumentOrHtmlCopy(const QString& document, const QString& htmlCopy)
{
    Desktop& desktop = CurrentDesktop();
    if (!QFileInfo(document).isFile() || desktop.HasApplicationFor(document)) {
        desktop.OpenDocument(document);
        return;
    }
    if (QFileInfo(htmlCopy).isFile() && desktop.HasApplicationFor(htmlCopy)) {
        desktop.OpenDocument(htmlCopy);
        return;
    }
    desktop.ShowMessage(ApplicationTitle(), NothingOpensText(document, htmlCopy));
}
