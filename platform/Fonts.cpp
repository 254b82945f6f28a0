#include "Fonts.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QString>

void RegisterTahoma()
{
    static const bool registered = [] {
        for (const char* file : {"tahoma.ttf", "tahomabd.ttf"})
            QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/") + file);
        return true;
    }();
    (void)registered;
    // Style sheets stop fonts from passing from a window to its controls, so the
    // windows' common font is also the application's.
    QApplication::setFont(QFont(QStringLiteral("Tahoma"), 8));
}
