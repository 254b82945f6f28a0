// SPDX-License-Identifier: GPL-3.0-or-later
#include "StyleManager.h"

#include "app/Application.h"
#include "platform/Desktop.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStyleFactory>

namespace {

QString FindStyleSheet(const QString& name)
{
    const QDir folder(QStringLiteral(":/styles"));
    for (const QFileInfo& file : folder.entryInfoList({"*.qss"}, QDir::Files))
        if (file.completeBaseName().compare(name, Qt::CaseInsensitive) == 0)
            return file.absoluteFilePath();
    return {};
}

}   // namespace

namespace StyleManager {

bool TrySetStyle(const QString& name, bool showErrorDialog)
{
    QFile sheet(FindStyleSheet(name));
    if (sheet.fileName().isEmpty() || !sheet.open(QIODevice::ReadOnly)) {
        if (showErrorDialog)
            CurrentDesktop().ShowErrorBox(ApplicationTitle(), QStringLiteral("Style '%1' not found").arg(name));
        return false;
    }
    // Fusion draws every control from the palette and the sheet alike on any desktop.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    return true;
}

}   // namespace StyleManager
