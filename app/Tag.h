// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QVariant>

// A whole number that a control carries for the program's own use. The window
// designs set it as the dynamic property "Tag".
inline int Tag(const QObject* control)
{
    return control->property("Tag").toInt();
}

inline void SetTag(QObject* control, int value)
{
    control->setProperty("Tag", value);
}
