// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetAside.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

// Renames the file within its folder; if the stamped name is taken, numbering starts at 2, so the
// next one ends in "-2.bad".
QString SetAside(const QString& path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH-mm-ss"));
    QString aside = path + u'.' + stamp + QStringLiteral(".bad");
    for (int attempt = 2; QFileInfo::exists(aside); ++attempt)
        aside = path + u'.' + stamp + u'-' + QString::number(attempt) + QStringLiteral(".bad");
    return QFile::rename(path, aside) ? aside : QString();
}
