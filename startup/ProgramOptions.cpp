// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramOptions.h"

#include "dialogs/Settings.h"
#include "drill/Gp.h"

namespace {

// The notation of the tonic names, restored without the stop routine that a
// change of it runs while the program is in use: at start-up no session runs.
Option TonicNames(const QString& key)
{
    // Only the write half is replaced; reading stays as GroupOption made it.
    Option option = GroupOption(key, Form3->RadioGroup1);
    option.write = [group = Form3->RadioGroup1](const QVariant& value) {
        const std::optional<int> index = WholeNumberIn(value);
        // Text that is no whole number, or an index the group has no item for, is refused before
        // anything in the window changes.
        if (!index || *index < 0 || *index >= group->Items().size())
            return false;
        // Restoring runs after ConnectWindows, when the settings dialog's TonicNotationChanged
        // already leads to Form1. With the group silent nobody is told of the new index, so the
        // tonic box is refilled by hand below, after the index is set.
        const QSignalBlocker quiet(group);
        group->SetItemIndex(*index);
        Form1->FillTonicBox(Form3->TonicNotation());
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
                // Going up by index gives the same set the same text every time.
                for (int degree = 0; degree < PitchClassCount; ++degree)
                    if (chosen.test(std::size_t(degree)))
                        degrees << QString::number(degree);
                return QVariant(degrees.join(u' '));
            },
            [](const QVariant& value) {
                // The degrees are gathered here first, so a bad word leaves the dialog's choice
                // untouched: "0 2 12" is refused at 12, though 0 and 2 were fine. A degree named
                // twice counts once.
                DegreeSet chosen;
                for (const QString& word : value.toString().split(u' ', Qt::SkipEmptyParts)) {
                    const std::optional<int> degree = WholeNumberIn(word);
                    if (!degree || *degree < 0 || *degree >= PitchClassCount)
                        return false;
                    chosen.set(std::size_t(*degree));
                }
                // Text without a single degree is refused, so restoring cannot leave the drill
                // with nothing to ask.
                if (chosen.none())
                    return false;
                Form3->ChooseDegrees(chosen);
                return true;
            }};
}

// The noise gate the check of the microphone measured, in dB; empty until it was.
Option VoiceGate(const QString& key)
{
    return {key,
            [] {
                const std::optional<double> gate = Form3->MeasuredVoiceGate();
                // Kept to one decimal: -42.37 is written as "-42.4", and that rounded gate is what
                // comes back.
                return QVariant(gate ? QString::number(*gate, 'f', 1) : QString());
            },
            [](const QVariant& value) {
                const QString text = value.toString();
                bool ok = false;
                const double gate = text.toDouble(&ok);
                // Empty text is accepted and leaves the gate alone, as it is what reading gives
                // before a measurement. Other text must be a number, and SetVoiceGate then decides
                // whether it is taken.
                return text.isEmpty() || (ok && Form3->SetVoiceGate(gate));
            }};
}

}   // namespace

// Builds the list anew on each call. Each entry ties a stored key to a control, and the controls
// are fetched from Form1 and Form3 while the list is built. StartUp calls this once and gives the
// same list to the remembered settings and to the journal. CheckBox9 has no entry:
// RememberSettings in Startup.cpp handles that switch apart from the list.
std::vector<Option> ProgramOptions()
{
    return {
        TonicNames("settings/tonicNames"),
        GroupOption("settings/degreeNames", Form3->RadioGroup2),
        GroupOption("settings/noteNames", Form3->RadioGroup3),
        CheckOption("settings/statistics", Form3->CheckBox1),
        CheckOption("settings/timeLimit", Form3->CheckBox2),
        NumberOption("settings/timeLimitMinutes", Form3->Edit1, Form3->UpDown1),
        CheckOption("settings/reminder", Form3->CheckBox3),
        CheckOption("settings/reminderSignal", Form3->CheckBox4),
        NumberOption("settings/reminderSeconds", Form3->Edit2, Form3->UpDown2),
        CheckOption("settings/hideToTray", Form3->CheckBox5),
        CheckOption("settings/keySounds", Form3->CheckBox6),
        CheckOption("settings/playQuestion", Form3->CheckBox7),
        CheckOption("settings/byEarOnly", Form3->CheckBox8),
        ChosenDegrees("settings/askedDegrees"),
        ItemOption("settings/scaleMode", Form3->ComboBox2),
        CheckOption("settings/repeatMistakes", Form3->CheckBox10),
        GroupOption("settings/beforeQuestion", Form3->RadioGroup4),
        GroupOption("settings/questionRegister", Form3->RadioGroup5),
        CheckOption("settings/resolveAfterMiss", Form3->CheckBox11),
        CheckOption("settings/answerBySinging", Form3->CheckBox12),
        ItemOption("settings/voiceRange", Form3->ComboBox3),
        ItemOption("settings/voiceStrictness", Form3->ComboBox4),
        VoiceGate("settings/voiceGateDb"),
        GroupOption("drill/tonicKind", Form1->RadioGroup1),
        GroupOption("drill/mode", Form1->RadioGroup2),
        ItemOption("drill/tonic", Form1->ComboBox1),
    };
}
