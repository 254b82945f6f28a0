// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeypadClicks.h"

#include "app/Tag.h"
#include "drill/Gp.h"

// Connects to the clicked signal of each keypad button and appends the button's tag to `answers`.
KeypadClicks::KeypadClicks()
{
    for (QPushButton* button : Form1->Keypad())
        connections_.append(
            QObject::connect(button, &QPushButton::clicked, [this, button] { answers.append(Tag(button)); }));
}

KeypadClicks::~KeypadClicks()
{
    // The lambdas hold `this`, so none may outlive the object.
    for (const QMetaObject::Connection& connection : connections_)
        QObject::disconnect(connection);
}
