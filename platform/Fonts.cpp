// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fonts.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QString>

void RegisterTahoma()
{
    // Only the regular face: Wine's tahomabd.ttf carries the regular outlines
    // (and bitmaps) for most glyphs under Tahoma Bold's wider advances, so text
    // set in it is no darker than regular and gapped where an advance is far
    // wider than its glyph, as after "/". With no bold face in the family the
    // font engine emboldens the regular outlines, which keeps Tahoma's shapes
    // and spacing.
    static const bool registered = [] {
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
        return true;
    }();
    (void)registered;
    // The windows' common font is also the application's, so that the boxes,
    // menus and tooltips the program opens show it too.
    QApplication::setFont(QFont(QStringLiteral("Tahoma"), 8));
}
