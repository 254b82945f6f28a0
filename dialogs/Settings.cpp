// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings.h"

#include "app/Application.h"
#include "app/Tag.h"
#include "drill/Gp.h"
#include "tables/NameTables.h"

TForm3* Form3 = nullptr;

namespace {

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

    BindHandler(CheckBox3, &QCheckBox::toggled, this, &TForm3::CheckBox3Click);
    BindHandler(CheckBox7, &QCheckBox::toggled, this, &TForm3::CheckBox7Click);
    BindHandler(CheckBox8, &QCheckBox::toggled, this, &TForm3::CheckBox8Click);
    BindHandler(RadioGroup1, &RadioGroup::ItemClick, this, &TForm3::RadioGroup1Click);
    BindHandler(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    BindHandler(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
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
    Form1->ShowAskedItem();
}

// Another notation of the tonic names ends the drill, running or not, and
// starts the tonic box over at C.
void TForm3::RadioGroup1Click()
{
    SetTag(Form1->Button1, 1);
    Form1->ClickButton1For(SessionEnd::Settings);
    FillTonicBox();
}

void TForm3::FillTonicBox()
{
    Form1->ComboBox1->clear();
    Form1->ComboBox1->addItems(NoteNamesByNotation(TonicNotation()));
    Form1->ComboBox1->SetItemIndex(0);
}

// Defaults for the switches; the numbers in the edits are kept.
void TForm3::Button1Click()
{
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7, CheckBox8})
        box->setChecked(false);
    RadioGroup1->SetItemIndex(2);
    RadioGroup2->SetItemIndex(1);
    RadioGroup3->SetItemIndex(3);
    RadioGroup4->SetItemIndex(0);
    RadioGroup5->SetItemIndex(0);
    CheckBox11->setChecked(false);
}

void TForm3::Button2Click()
{
    close();
}
