// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// What a screen reader hears of the program, from Qt's own accessibility
// events as its AT-SPI bridge passes them on, spoken as Orca 43 speaks them:
// the control that takes the focus, its name, then its description, and
// nothing when a name changes. One set of ears at a time.
class ReaderEars {
public:
    ReaderEars();
    ~ReaderEars();
    ReaderEars(const ReaderEars&) = delete;
    ReaderEars& operator=(const ReaderEars&) = delete;

    bool bridgeActive = false;   // whether Qt passes events on at all
    QStringList heard;   // what the reader says, an utterance a line
    QStringList events;   // every event the bridge passes on, as "<event> <object>: <its name>"
    QStringList texts;   // the text told as inserted into an edit field, as Orca speaks it
};
