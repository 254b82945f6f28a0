// SPDX-License-Identifier: GPL-3.0-or-later
#include "StyleManager.h"

#include "app/AmethystStyle.h"
#include "app/Application.h"
#include "platform/Desktop.h"

#include <QApplication>

namespace {

// Finds a style by name in a table of factories and hands the result to Qt. The factory runs only
// on a match, and a null, whether from an unknown name or from the factory, leaves the current
// look in place.
struct NamedStyle {
    QString name;
    QStyle* (*create)();
};

const NamedStyle Styles[] = {
    {QStringLiteral("Amethyst Kamri"), [] { return static_cast<QStyle*>(AmethystStyle::Create()); }},
};

QStyle* CreateStyle(const QString& name)
{
    for (const NamedStyle& style : Styles)
        if (style.name.compare(name, Qt::CaseInsensitive) == 0)
            return style.create();
    return nullptr;
}

}   // namespace

namespace StyleManager {

bool TrySetStyle(const QString& name, bool showErrorDialog)
{
    QStyle* style = CreateStyle(name);
    if (!style) {
        if (showErrorDialog)
            CurrentDesktop().ShowErrorBox(ApplicationTitle(), QStringLiteral("Style '%1' not found").arg(name));
        return false;
    }
    // QApplication takes ownership of the style, so it must not be deleted here.
    QApplication::setStyle(style);
    return true;
}

}   // namespace StyleManager
