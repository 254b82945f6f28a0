// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QLineEdit;

// An edit field whose whole text is replaced (an item chosen by the arrows
// in a combo box's field) tells a screen reader the new text, which Orca
// speaks as it stands: "C#/Db" sign by sign. Here the reader is told the
// words `spoken` gives for the new text instead, while the field shows and
// holds its own text, and a letter typed is echoed as typed.
void SpeakReplacedTextAs(QLineEdit& field, std::function<QString(const QString&)> spoken);
