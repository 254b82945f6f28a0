// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QComboBox;
class QLabel;

// A label that shows a value ("3", "00:42") beside the label that captions it
// ("Правильных ответов:"). A screen reader knows the value by its caption: the
// caption labels it (its buddy), and the value's accessible name reads
// "Правильных ответов: 3", taken from both labels whenever it is asked for, so
// that a value that changes every second announces nothing by itself.
void NameByCaption(QLabel& value, QLabel& caption);

// A combo box's caption that says the box's value too ("Период: 7 дней"), in
// words where `spoken` gives them. Orca names a combo box by the label that
// captions it, and on Qt 6.4 finds no value of a closed box: the caption is
// where the value is heard.
void CaptionWithValue(
    QLabel& caption, QComboBox& box,
    std::function<QString(const QString&)> spoken = [](const QString& text) { return text; });
