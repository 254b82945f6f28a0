// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The drill's names as a speech synthesiser reads them well: a Russian voice
// reads "C#/Db" letter by letter, but says "до-диез или ре-бемоль" as a
// musician does. What a screen reader speaks is built from these.

// A note name of any of the three lists ("C", "Db", "C#/Db") in solfège
// words. Text that is no note name (a tonic typed into the tonic box) stays
// as it is.
QString SpokenNoteName(const QString& name);

// A degree name ("5", "1#/2b", "7b") in words: "5", "1 диез или 2 бемоль".
QString SpokenDegreeName(const QString& name);

// A degree name as a musician says it: "четвёртая ступень", "повышенная
// вторая или пониженная третья ступень".
QString SpokenDegreeWords(const QString& name);

// The question posed, as the question line shows it: the tonic box's text and
// the asked item, a degree in the note drill or a note in the degree drill.
// Asked only by ear, the item is not said: only that the question is to be
// heard, with its number in the session so that one such question is not
// taken for the one before.
QString SpokenQuestion(const QString& tonic, const QString& item, bool itemIsDegree);
QString SpokenQuestionByEar(const QString& tonic, int number);

// A session's length in minutes and seconds, in words.
QString SpokenDuration(qint64 seconds);
// The clock's text ("01:32", "125:05") in words; other text as it is.
QString SpokenClockText(const QString& clockText);

// What the time key has a screen reader say: the session's time and its counts.
QString SpokenTimeAndCounts(qint64 seconds, int right, int wrong);
