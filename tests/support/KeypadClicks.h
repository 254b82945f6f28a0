// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMetaObject>

// The answer numbers of the keypad buttons clicked while it lives, in order:
// what the drill window's click handler got, whatever made the click.
class KeypadClicks {
public:
    KeypadClicks();
    ~KeypadClicks();
    KeypadClicks(const KeypadClicks&) = delete;
    KeypadClicks& operator=(const KeypadClicks&) = delete;

    QList<int> answers;

private:
    QList<QMetaObject::Connection> connections_;
};
