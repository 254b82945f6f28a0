// SPDX-License-Identifier: GPL-3.0-or-later
#include "Options.h"

#include "dialogs/Settings.h"
#include "drill/Gp.h"

#include <algorithm>
#include <optional>

namespace {

std::optional<int> WholeNumber(const QVariant& value)
{
    bool ok = false;
    const int number = value.toString().toInt(&ok, 10);
    return ok ? std::optional<int>(number) : std::nullopt;
}

Option Check(const QString& key, QCheckBox* box)
{
    return {key, [box] { return QVariant(box->isChecked()); },
            [box](const QVariant& value) {
                const QString text = value.toString();
                if (text != u"true" && text != u"false")
                    return false;
                box->setChecked(text == u"true");
                return true;
            }};
}

Option Group(const QString& key, RadioGroup* group)
{
    return {key, [group] { return QVariant(group->ItemIndex()); },
            [group](const QVariant& value) {
                const std::optional<int> index = WholeNumber(value);
                if (!index || *index < 0 || *index >= group->Items().size())
                    return false;
                group->SetItemIndex(*index);
                return true;
            }};
}

// An edit's text as the learner left it: empty, or a number its arrows can reach.
Option Number(const QString& key, QLineEdit* edit, const UpDown* arrows)
{
    return {key, [edit] { return QVariant(edit->text()); },
            [edit, arrows](const QVariant& value) {
                const QString text = value.toString();
                const bool digitsOnly
                    = std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
                const std::optional<int> number = WholeNumber(text);
                if (!text.isEmpty()
                    && (!digitsOnly || !number || *number < arrows->Minimum() || *number > arrows->Maximum()))
                    return false;
                edit->setText(text);
                return true;
            }};
}

Option TonicItem(const QString& key, ComboBox* box)
{
    return {key, [box] { return QVariant(box->currentIndex()); },
            [box](const QVariant& value) {
                const std::optional<int> index = WholeNumber(value);
                if (!index || *index < 0 || *index >= box->count())
                    return false;
                box->SetItemIndex(*index);
                return true;
            }};
}

// The notation of the tonic names, restored without the stop routine that a
// change of it runs while the program is in use: at start-up no session runs.
Option TonicNames(const QString& key)
{
    Option option = Group(key, Form3->RadioGroup1);
    option.write = [group = Form3->RadioGroup1](const QVariant& value) {
        const std::optional<int> index = WholeNumber(value);
        if (!index || *index < 0 || *index >= group->Items().size())
            return false;
        const QSignalBlocker quiet(group);
        group->SetItemIndex(*index);
        Form3->FillTonicBox();
        return true;
    };
    return option;
}

// The degrees asked, as their indexes separated by spaces: "0 2 4 5 7 9 11".
Option ChosenDegrees(const QString& key)
{
    return {key,
            [] {
                QStringList degrees;
                const DegreeSet chosen = Form3->ChosenDegrees();
                for (int degree = 0; degree < PitchClassCount; ++degree)
                    if (chosen.test(std::size_t(degree)))
                        degrees << QString::number(degree);
                return QVariant(degrees.join(u' '));
            },
            [](const QVariant& value) {
                DegreeSet chosen;
                for (const QString& word : value.toString().split(u' ', Qt::SkipEmptyParts)) {
                    const std::optional<int> degree = WholeNumber(word);
                    if (!degree || *degree < 0 || *degree >= PitchClassCount)
                        return false;
                    chosen.set(std::size_t(*degree));
                }
                if (chosen.none())
                    return false;
                Form3->ChooseDegrees(chosen);
                return true;
            }};
}

}   // namespace

std::vector<Option> Options()
{
    return {
        TonicNames("settings/tonicNames"),
        Group("settings/degreeNames", Form3->RadioGroup2),
        Group("settings/noteNames", Form3->RadioGroup3),
        Check("settings/statistics", Form3->CheckBox1),
        Check("settings/timeLimit", Form3->CheckBox2),
        Number("settings/timeLimitMinutes", Form3->Edit1, Form3->UpDown1),
        Check("settings/reminder", Form3->CheckBox3),
        Check("settings/reminderSignal", Form3->CheckBox4),
        Number("settings/reminderSeconds", Form3->Edit2, Form3->UpDown2),
        Check("settings/hideToTray", Form3->CheckBox5),
        Check("settings/keySounds", Form3->CheckBox6),
        Check("settings/playQuestion", Form3->CheckBox7),
        Check("settings/byEarOnly", Form3->CheckBox8),
        ChosenDegrees("settings/askedDegrees"),
        Check("settings/repeatMistakes", Form3->CheckBox10),
        Group("settings/beforeQuestion", Form3->RadioGroup4),
        Group("settings/questionRegister", Form3->RadioGroup5),
        Check("settings/resolveAfterMiss", Form3->CheckBox11),
        Group("drill/tonicKind", Form1->RadioGroup1),
        Group("drill/mode", Form1->RadioGroup2),
        TonicItem("drill/tonic", Form1->ComboBox1),
    };
}
