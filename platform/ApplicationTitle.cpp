// SPDX-License-Identifier: GPL-3.0-or-later
#include "ApplicationTitle.h"

#include <QCoreApplication>
#include <QFileInfo>

// A file named "ABC.x.y" gives the section "ABC" and the title "Abc"; ".abc" gives an empty title.
QString ApplicationTitle()
{
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName().section(u'.', 0, 0);
    return name.left(1) + name.mid(1).toLower();
}
