// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// One sound of a phrase: a WAV file and when it begins, in milliseconds from
// the moment the phrase is handed over.
struct TimedSound {
    int atMs = 0;
    QString file;
};

// Sounds in the order they begin, each cutting off the one before it.
using SoundPhrase = QList<TimedSound>;
