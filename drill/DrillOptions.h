// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/DrillRules.h"
#include "drill/EarRules.h"
#include "drill/Modes.h"
#include "drill/SungNoteRule.h"
#include "tables/NameTables.h"

#include <QString>

// What the drill window reads of the options, each as it is at the moment of
// reading: the settings dialog answers from its controls, so that a change
// counts from the next tick, answer or question.
class DrillOptions {
public:
    virtual ~DrillOptions() = default;

    virtual bool StatisticsAtStop() const = 0;
    // An empty edit sets no limit and no reminder.
    virtual bool TimeLimitOn() const = 0;
    virtual QString TimeLimitText() const = 0;
    virtual bool ReminderOn() const = 0;
    virtual QString ReminderText() const = 0;
    virtual bool ReminderSignal() const = 0;
    virtual bool HideAfterRightAnswer() const = 0;
    virtual bool KeySounds() const = 0;
    // "не использовать 1#, 6#": those two degrees go by their flat names.
    virtual bool AvoidsSharpDegrees() const = 0;
    virtual NoteNotation QuestionNoteNotation() const = 0;
    // "На слух": the question is played, and may be asked by its sound alone.
    virtual bool PlaysQuestion() const = 0;
    virtual bool QuestionByEarOnly() const = 0;
    // "Перед вопросом", "Нота вопроса", "После ошибки — разрешение в тонику"
    virtual Prelude BeforeQuestion() const = 0;
    virtual bool QuestionInThreeOctaves() const = 0;
    virtual bool ResolvesAfterMiss() const = 0;
    // "Что спрашивать": the degrees drilled, the mode they are heard in, and
    // whether missed questions come back.
    virtual DegreeSet ChosenDegrees() const = 0;
    virtual ScaleMode ChosenScaleMode() const = 0;
    virtual bool RepeatsMistakes() const = 0;
    // "Ответ голосом": sung notes answer during a session, judged by these rules.
    virtual bool AnswersBySinging() const = 0;
    virtual SungNoteRules SingingRules() const = 0;
};
