// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLabel;

// A label that shows a value ("3", "00:42") beside the label that captions it
// ("Правильных ответов:"). A screen reader knows the value by its caption: the
// caption labels it (its buddy), and the value's accessible name reads
// "Правильных ответов: 3", taken from both labels whenever it is asked for, so
// that a value that changes every second announces nothing by itself.
void NameByCaption(QLabel& value, QLabel& caption);
