// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui_Settings.h"

#include "drill/DrillOptions.h"
#include "tables/NameTables.h"

#include <QDialog>
#include <QString>

#include <algorithm>
#include <optional>

// The settings dialog: its controls are the program's only store of options.
// The readers below name what a control means; each reads it as it is now.
// It says what changed; what follows from a change elsewhere is the business
// of whoever listens.
class TForm3 : public QDialog, public Ui::TForm3, public DrillOptions {
    Q_OBJECT

public:
    explicit TForm3(QWidget* owner);

    bool StatisticsAtStop() const override { return CheckBox1->isChecked(); }
    bool TimeLimitOn() const override { return CheckBox2->isChecked() && !Edit1->text().isEmpty(); }
    QString TimeLimitText() const override { return Edit1->text(); }
    bool ReminderOn() const override { return CheckBox3->isChecked() && !Edit2->text().isEmpty(); }
    QString ReminderText() const override { return Edit2->text(); }
    bool ReminderSignal() const override { return CheckBox4->isChecked(); }
    bool HideAfterRightAnswer() const override { return CheckBox5->isChecked(); }
    bool KeySounds() const override { return CheckBox6->isChecked(); }
    NoteNotation TonicNotation() const;
    bool AvoidsSharpDegrees() const override { return RadioGroup2->ItemIndex() == 1; }
    NoteNotation QuestionNoteNotation() const override;
    bool PlaysQuestion() const override { return CheckBox7->isChecked(); }
    bool QuestionByEarOnly() const override { return CheckBox7->isChecked() && CheckBox8->isChecked(); }
    Prelude BeforeQuestion() const override { return Prelude(std::max(RadioGroup4->ItemIndex(), 0)); }
    bool QuestionInThreeOctaves() const override { return RadioGroup5->ItemIndex() == 1; }
    bool ResolvesAfterMiss() const override { return CheckBox11->isChecked(); }
    // "Запоминать настройки и вести дневник занятий"
    bool KeepsJournal() const { return CheckBox9->isChecked(); }
    DegreeSet ChosenDegrees() const override;
    // "Лад": the items follow ScaleMode's order.
    ScaleMode ChosenScaleMode() const override { return ScaleMode(std::max(ComboBox2->currentIndex(), 0)); }
    bool RepeatsMistakes() const override { return CheckBox10->isChecked(); }
    // "Ответ голосом": "Отвечать, напевая ноту", the range, the strictness and
    // the noise gate that the check of the microphone measured.
    bool AnswersBySinging() const override { return CheckBox12->isEnabled() && CheckBox12->isChecked(); }
    SungNoteRules SingingRules() const override;
    // The gate measured over a silence; none until one was.
    std::optional<double> MeasuredVoiceGate() const { return voiceGateMeasured_; }
    // Sets the gate measured, or remembered; false where it is out of reach.
    bool SetVoiceGate(double gateDb);
    // The degree boxes by degree index: "1", "1#/2b" … "7".
    QList<QCheckBox*> DegreeBoxes() const;
    // Checks exactly these degrees; none checks all.
    void ChooseDegrees(const DegreeSet& degrees);
    // Asks only these degrees, and brings the missed questions back ("Повторять ошибки").
    void PractiseDegrees(const DegreeSet& degrees);

    void CheckBox3Click();
    void CheckBox7Click();
    void CheckBox8Click();
    void RadioGroup1Click();
    void DegreeBoxToggled(QCheckBox* box);
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();

signals:
    // Another notation of the tonic names was chosen.
    void TonicNotationChanged(NoteNotation notation);
    // "Только на слух" switched: the asked item is shown or hidden.
    void ByEarOnlyChanged();
    // "Запоминать настройки и вести дневник занятий" switched.
    void JournalSwitched();
    // "Повторять ошибки" switched.
    void RepeatsMistakesSwitched();
    // Any option but the journal's own changed, after the dialog's own handlers ran.
    void OptionChanged();
    // "Ответ голосом", its range, strictness or gate changed.
    void SingingChanged();
    // "Проверить микрофон…"
    void MicrophoneCheckRequested();

private:
    std::optional<double> voiceGateMeasured_;
};

extern TForm3* Form3;
