// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings.h"

#include "BuildInfo.h"

#include "app/Application.h"
#include "tables/NameTables.h"
#include "tables/SpokenNames.h"

#include <cmath>

TForm3* Form3 = nullptr;

namespace {

// The strictness's items, in cents.
constexpr int StrictnessCents[] = {25, 40, 50};
constexpr int DefaultStrictnessItem = 1;
// A gate beyond these was not measured in a room.
constexpr double QuietestGateDb = -85;
constexpr double LoudestGateDb = -10;

// The notation groups list their items in NoteNotation's order; one with no
// item selected reads as its last item.
NoteNotation NotationOf(const RadioGroup& group)
{
    const int index = group.ItemIndex();
    return NoteNotation(index >= 0 ? index : int(group.Items().size()) - 1);
}

}   // namespace

TForm3::TForm3(QWidget* owner)
    : QDialog(owner, FixedDialogFlags)
{
    setupUi(this);
    // A group inside a group box would be named by the outer box's title.
    for (RadioGroup* group : findChildren<RadioGroup*>())
        group->setAccessibleName(group->title());

    BindHandler(CheckBox3, &QCheckBox::toggled, this, &TForm3::CheckBox3Click);
    BindHandler(CheckBox7, &QCheckBox::toggled, this, &TForm3::CheckBox7Click);
    BindHandler(CheckBox8, &QCheckBox::toggled, this, &TForm3::CheckBox8Click);
    BindHandler(RadioGroup1, &RadioGroup::ItemClick, this, &TForm3::RadioGroup1Click);
    BindHandler(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    BindHandler(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
    BindHandler(Button3, &QPushButton::clicked, this, &TForm3::Button3Click);
    BindHandler(Button4, &QPushButton::clicked, this, &TForm3::Button4Click);
    for (QCheckBox* box : DegreeBoxes()) {
        connect(box, &QCheckBox::toggled, this,
                [this, box] { RunHandler(box, [this, box] { DegreeBoxToggled(box); }); });
        // A reader would say a bare "1"; the learner hears what is asked.
        box->setAccessibleName(QStringLiteral("Спрашивать ступень ") + SpokenDegreeName(box->text()));
    }
    Button3->setAccessibleName(QStringLiteral("Все ступени"));
    Button4->setAccessibleName(QStringLiteral("Только ступени лада"));

    // Told after the handlers above, so that a listener sees what they did.
    connect(CheckBox9, &QCheckBox::toggled, this, &TForm3::JournalSwitched);
    connect(CheckBox10, &QCheckBox::toggled, this, &TForm3::RepeatsMistakesSwitched);
    for (QCheckBox* box : findChildren<QCheckBox*>())
        if (box != CheckBox9)
            connect(box, &QCheckBox::toggled, this, &TForm3::OptionChanged);
    for (RadioGroup* group : findChildren<RadioGroup*>())
        connect(group, &RadioGroup::ItemClick, this, &TForm3::OptionChanged);
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, &TForm3::OptionChanged);

    BindHandler(Button5, &QPushButton::clicked, this, &TForm3::Button5Click);
    for (QComboBox* box : {static_cast<QComboBox*>(ComboBox3), static_cast<QComboBox*>(ComboBox4)}) {
        connect(box, &QComboBox::currentIndexChanged, this, &TForm3::OptionChanged);
        connect(box, &QComboBox::currentIndexChanged, this, &TForm3::SingingChanged);
    }
    connect(CheckBox12, &QCheckBox::toggled, this, &TForm3::SingingChanged);
    if (!LADOVIK_VOICE) {
        // Shown all the same, so that the learner learns why it cannot be had.
        for (QWidget* control : GroupBox5->findChildren<QWidget*>())
            control->setEnabled(false);
        GroupBox5->setToolTip(
            QStringLiteral("Эта сборка программы не слушает микрофон: она собрана без модуля ответа голосом."));
    }
    for (QLineEdit* edit : {static_cast<QLineEdit*>(Edit1), static_cast<QLineEdit*>(Edit2)})
        connect(edit, &QLineEdit::textChanged, this, &TForm3::OptionChanged);
}

DegreeSet TForm3::ChosenDegrees() const
{
    DegreeSet chosen;
    const auto boxes = DegreeBoxes();
    for (int degree = 0; degree < boxes.size(); ++degree)
        chosen.set(std::size_t(degree), boxes[degree]->isChecked());
    return chosen;
}

QList<QCheckBox*> TForm3::DegreeBoxes() const
{
    return {DegreeBox0, DegreeBox1, DegreeBox2, DegreeBox3, DegreeBox4,  DegreeBox5,
            DegreeBox6, DegreeBox7, DegreeBox8, DegreeBox9, DegreeBox10, DegreeBox11};
}

NoteNotation TForm3::TonicNotation() const
{
    return NotationOf(*RadioGroup1);
}

NoteNotation TForm3::QuestionNoteNotation() const
{
    return NotationOf(*RadioGroup3);
}

// "Сигнал" is usable only with the reminder on, and starts unchecked either way.
void TForm3::CheckBox3Click()
{
    CheckBox4->setEnabled(CheckBox3->isChecked());
    CheckBox4->setChecked(false);
}

// "Только на слух" follows "Проигрывать тонику и ноту вопроса" as "Сигнал"
// follows the reminder: a question hidden and not played could not be answered.
void TForm3::CheckBox7Click()
{
    CheckBox8->setEnabled(CheckBox7->isChecked());
    CheckBox8->setChecked(false);
    // How the question sounds matters only while it is played; the choices are kept.
    for (QWidget* control : std::initializer_list<QWidget*>{RadioGroup4, RadioGroup5, CheckBox11})
        control->setEnabled(CheckBox7->isChecked());
}

void TForm3::CheckBox8Click()
{
    emit ByEarOnlyChanged();
}

void TForm3::RadioGroup1Click()
{
    emit TonicNotationChanged(TonicNotation());
}

// Something is always asked: the last degree left cannot be cleared, by the
// learner or by a remembered setting.
void TForm3::DegreeBoxToggled(QCheckBox* box)
{
    if (!box->isChecked() && ChosenDegrees().none())
        box->setChecked(true);
}

// Defaults for the switches; the numbers in the edits are kept.
void TForm3::Button1Click()
{
    for (QCheckBox* box :
         {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7, CheckBox8, CheckBox10})
        box->setChecked(false);
    RadioGroup1->SetItemIndex(2);
    RadioGroup2->SetItemIndex(1);
    RadioGroup3->SetItemIndex(3);
    Button3Click();
    ComboBox2->SetItemIndex(int(ScaleMode::Major));
    RadioGroup4->SetItemIndex(0);
    RadioGroup5->SetItemIndex(0);
    CheckBox11->setChecked(false);
    CheckBox12->setChecked(false);
    ComboBox3->SetItemIndex(int(VoiceRange::Any));
    ComboBox4->SetItemIndex(DefaultStrictnessItem);
}

// "Проверить микрофон…"
void TForm3::Button5Click()
{
    emit MicrophoneCheckRequested();
}

SungNoteRules TForm3::SingingRules() const
{
    SungNoteRules rules;
    rules.range = VoiceRange(std::max(ComboBox3->currentIndex(), 0));
    rules.toleranceCents = StrictnessCents[std::clamp(ComboBox4->currentIndex(), 0, 2)];
    rules.gateDb = voiceGateMeasured_.value_or(DefaultGateDb);
    return rules;
}

bool TForm3::SetVoiceGate(double gateDb)
{
    if (!std::isfinite(gateDb) || gateDb < QuietestGateDb || gateDb > LoudestGateDb)
        return false;
    voiceGateMeasured_ = gateDb;
    GateLabel->setText(QStringLiteral("Порог шума: ") + DecibelText(gateDb));
    emit SingingChanged();
    emit OptionChanged();
    return true;
}

void TForm3::Button2Click()
{
    close();
}

// Checks the degrees given, then clears the others, so that clearing never
// meets the last box checked.
void TForm3::ChooseDegrees(const DegreeSet& degrees)
{
    const DegreeSet chosen = degrees.none() ? AllDegrees() : degrees;
    const auto boxes = DegreeBoxes();
    for (bool checked : {true, false})
        for (int degree = 0; degree < boxes.size(); ++degree)
            if (chosen.test(std::size_t(degree)) == checked)
                boxes[degree]->setChecked(checked);
}

void TForm3::PractiseDegrees(const DegreeSet& degrees)
{
    ChooseDegrees(degrees);
    CheckBox10->setChecked(true);
}

// "Все"
void TForm3::Button3Click()
{
    ChooseDegrees(AllDegrees());
}

// "Ступени лада": the degrees of the mode chosen, in major 1 2 3 4 5 6 7.
void TForm3::Button4Click()
{
    ChooseDegrees(ScaleDegrees(ChosenScaleMode()));
}
