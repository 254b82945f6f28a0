// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui_Settings.h"

#include "drill/DrillRules.h"
#include "drill/EarRules.h"
#include "tables/NameTables.h"

#include <QDialog>
#include <QString>

#include <algorithm>

// The settings dialog: its controls are the program's only store of options.
// The readers below name what a control means; each reads it as it is now.
class TForm3 : public QDialog, public Ui::TForm3 {
    Q_OBJECT

public:
    explicit TForm3(QWidget* owner);

    bool StatisticsAtStop() const { return CheckBox1->isChecked(); }
    // An empty edit sets no limit and no reminder.
    bool TimeLimitOn() const { return CheckBox2->isChecked() && !Edit1->text().isEmpty(); }
    QString TimeLimitText() const { return Edit1->text(); }
    bool ReminderOn() const { return CheckBox3->isChecked() && !Edit2->text().isEmpty(); }
    QString ReminderText() const { return Edit2->text(); }
    bool ReminderSignal() const { return CheckBox4->isChecked(); }
    bool HideAfterRightAnswer() const { return CheckBox5->isChecked(); }
    bool KeySounds() const { return CheckBox6->isChecked(); }
    NoteNotation TonicNotation() const;
    // "не использовать 1#, 6#": those two degrees go by their flat names.
    bool AvoidsSharpDegrees() const { return RadioGroup2->ItemIndex() == 1; }
    NoteNotation QuestionNoteNotation() const;
    // "На слух": the question is played, and may be asked by its sound alone.
    bool PlaysQuestion() const { return CheckBox7->isChecked(); }
    bool QuestionByEarOnly() const { return CheckBox7->isChecked() && CheckBox8->isChecked(); }
    // "Перед вопросом", "Нота вопроса", "После ошибки — разрешение в тонику"
    Prelude BeforeQuestion() const { return Prelude(std::max(RadioGroup4->ItemIndex(), 0)); }
    bool QuestionInThreeOctaves() const { return RadioGroup5->ItemIndex() == 1; }
    bool ResolvesAfterMiss() const { return CheckBox11->isChecked(); }
    // "Запоминать настройки и вести дневник занятий"
    bool KeepsJournal() const { return CheckBox9->isChecked(); }
    // "Что спрашивать": the degrees drilled, and whether missed questions come back.
    DegreeSet ChosenDegrees() const;
    bool RepeatsMistakes() const { return CheckBox10->isChecked(); }
    // The degree boxes by degree index: "1", "1#/2b" … "7".
    QList<QCheckBox*> DegreeBoxes() const;
    // Checks exactly these degrees; none checks all.
    void ChooseDegrees(const DegreeSet& degrees);

    // The tonic box's items in the notation chosen, starting over at C.
    void FillTonicBox();

    void CheckBox3Click();
    void CheckBox7Click();
    void CheckBox8Click();
    void RadioGroup1Click();
    void DegreeBoxToggled(QCheckBox* box);
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
};

extern TForm3* Form3;
