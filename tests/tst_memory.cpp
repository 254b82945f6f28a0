// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Settings.h"
#include "dialogs/Stat.h"
#include "drill/Gp.h"
#include "memory/RememberedSettings.h"
#include "support/DrillDriver.h"
#include "support/ProgramTest.h"

#include <QDirIterator>
#include <QSettings>
#include <QtTest>

#include <functional>

namespace {

// Every file under a folder, by its path below it.
QStringList FilesUnder(const QString& folder)
{
    QStringList files;
    // Hidden and System let dot files and special files through, so an empty list means that
    // nothing was written at any depth. A folder that does not exist gives an empty list too.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    return files;
}

// One remembered option: how a learner sets it away from its default, and how
// that shows once the program is started again.
struct RememberedOption {
    // Also the name of the option's test row.
    const char* name;
    // Looks up Form1 and Form3 when called, as shows does, so both can be used before and after a
    // restart.
    std::function<void()> set;
    // Must be false at the defaults and true after set; eachOptionComesBack checks both before it
    // restarts.
    std::function<bool()> shows;
};

const std::vector<RememberedOption>& RememberedOptions()
{
    // Built at the first call and kept to the end of the program, so references to an entry stay
    // valid. When all entries are applied in turn, a later one may override an earlier: the
    // minutes go to 25, then to empty.
    static const std::vector<RememberedOption> options = {
        {"statistics at stop", [] { Form3->CheckBox1->setChecked(true); },
         [] { return Form3->CheckBox1->isChecked(); }},
        {"time limit", [] { Form3->CheckBox2->setChecked(true); }, [] { return Form3->CheckBox2->isChecked(); }},
        {"minutes of the limit", [] { Form3->Edit1->setText("25"); }, [] { return Form3->Edit1->text() == "25"; }},
        {"no minutes at all", [] { Form3->Edit1->setText(""); }, [] { return Form3->Edit1->text().isEmpty(); }},
        {"reminder", [] { Form3->CheckBox3->setChecked(true); }, [] { return Form3->CheckBox3->isChecked(); }},
        {"reminder's signal",
         [] {
             // The signal depends on the reminder, so the reminder goes on first. The check asks
             // for the box to be enabled as well, which fails if only the signal came back.
             Form3->CheckBox3->setChecked(true);
             Form3->CheckBox4->setChecked(true);
         },
         [] { return Form3->CheckBox4->isChecked() && Form3->CheckBox4->isEnabled(); }},
        {"seconds of the reminder", [] { Form3->Edit2->setText("120"); }, [] { return Form3->Edit2->text() == "120"; }},
        {"hide to the tray", [] { Form3->CheckBox5->setChecked(true); }, [] { return Form3->CheckBox5->isChecked(); }},
        {"key sounds", [] { Form3->CheckBox6->setChecked(true); }, [] { return Form3->CheckBox6->isChecked(); }},
        {"play the question", [] { Form3->CheckBox7->setChecked(true); }, [] { return Form3->CheckBox7->isChecked(); }},
        {"by ear only",
         [] {
             // As with the reminder's signal: "by ear only" needs the question to be played, so
             // that box is ticked first.
             Form3->CheckBox7->setChecked(true);
             Form3->CheckBox8->setChecked(true);
         },
         [] { return Form3->CheckBox8->isChecked() && Form3->CheckBox8->isEnabled(); }},
        {"the degrees of major only", [] { Form3->Button4->click(); },
         [] { return Form3->ChosenDegrees() == ScaleDegrees(ScaleMode::Major) && !Form3->DegreeBox6->isChecked(); }},
        {"a mode", [] { Form3->ComboBox2->SetItemIndex(int(ScaleMode::Lydian)); },
         [] {
             // Index and caption are both compared, so a list restored in another order would
             // show.
             return Form3->ChosenScaleMode() == ScaleMode::Lydian && Form3->ComboBox2->currentText() == "лидийский";
         }},
        {"a single degree", [] { Form3->ChooseDegrees(DegreeSet().set(6)); },
         [] { return Form3->ChosenDegrees() == DegreeSet().set(6); }},
        {"repeat mistakes", [] { Form3->CheckBox10->setChecked(true); }, [] { return Form3->CheckBox10->isChecked(); }},
        {"tonic names with flats", [] { Form3->RadioGroup1->SetItemIndex(1); },
         [] { return Form3->RadioGroup1->ItemIndex() == 1 && Form1->ComboBox1->itemText(1) == "Db"; }},
        {"degree names all", [] { Form3->RadioGroup2->SetItemIndex(0); },
         [] { return Form3->RadioGroup2->ItemIndex() == 0; }},
        {"note names with sharps", [] { Form3->RadioGroup3->SetItemIndex(0); },
         [] { return Form3->RadioGroup3->ItemIndex() == 0; }},
        {"random tonic", [] { Form1->RadioGroup1->SetItemIndex(1); },
         [] { return Form1->RadioGroup1->ItemIndex() == 1 && !Form1->ComboBox1->isEnabled(); }},
        {"degree drill", [] { Form1->RadioGroup2->SetItemIndex(0); },
         [] { return Form1->RadioGroup2->ItemIndex() == 0 && Form1->Button3->text() == "1#/2b"; }},
        {"tonic", [] { Form1->ComboBox1->SetItemIndex(7); },
         [] { return Form1->ComboBox1->ItemIndex() == 7 && Form1->ComboBox1->currentText() == "G"; }},
        {"tonic among sharp names",
         [] {
             // Position 3 reads D# only under sharp names, so this entry needs the notation and
             // the position to come back together.
             Form3->RadioGroup1->SetItemIndex(0);
             Form1->ComboBox1->SetItemIndex(3);
         },
         [] { return Form1->ComboBox1->currentText() == "D#"; }},
    };
    return options;
}

}   // namespace

// Checks what survives a restart. CheckBox9 is the option to remember settings; the tests change
// controls or write the settings file themselves, call Restart, and read the controls again. The
// file lies under the test's own user folders.
class MemoryTest : public ProgramTest {
    Q_OBJECT

private slots:
    void withTheOptionOffNothingIsWritten();
    void eachOptionComesBack_data();
    void eachOptionComesBack();
    void aValueThatDoesNotFitLeavesItsDefault_data();
    void aValueThatDoesNotFitLeavesItsDefault();
    void restoringStartsNoStopRoutine();
    void turningTheOptionOffForgetsTheSettings();
    void defaultsLeaveTheOptionAsItIs();
    void settingsThatCannotBeSavedAreToldOnce();

private:
    // The path where the program is expected to keep its settings. The tests both write here and
    // look here for the file, so it has to match the program's choice.
    QString SettingsFile() const { return userFolders().Config() + "/ladovik/ladovik.ini"; }
    void WriteSettings(const QMap<QString, QString>& values) const;
};

// Stands in for an earlier run that saved these values. A key such as "drill/tonic" lands in the
// section drill under the name tonic. A failed check in here leaves only this helper; the calling
// test runs on, already marked as failed.
void MemoryTest::WriteSettings(const QMap<QString, QString>& values) const
{
    QSettings file(SettingsFile(), QSettings::IniFormat);
    for (auto value = values.begin(); value != values.end(); ++value)
        file.setValue(value.key(), value.value());
    // Values may stay in memory until a sync, and the restarted program reads the disk. Write
    // errors show in the status only after this step.
    file.sync();
    QCOMPARE(file.status(), QSettings::NoError);
}

// A whole session of changes, answers and a stop, then a restart: not a file
// appears under the user's folders, and the program starts as designed.
void MemoryTest::withTheOptionOffNothingIsWritten()
{
    // Statistics at stop is among the options set below, so stopping opens a dialog, which would
    // hold up the test if nothing closed it.
    ModalCloser dialogs;
    for (const RememberedOption& option : RememberedOptions())
        option.set();
    // Poses a question whose right answer is 4, so the session has answers to its name before the
    // stop.
    PoseOverC(true, 4);
    Press(4);
    Press(3);
    Form1->Button1->click();
    Restart();

    // Settings and data folders are both searched, since a trace in either would break the promise
    // to write nothing.
    QCOMPARE(FilesUnder(userFolders().Config()), QStringList());
    QCOMPARE(FilesUnder(userFolders().Data()), QStringList());
    // A sample of the starting state: had any change leaked through, the statistics box, the tonic
    // or the mode would differ.
    QVERIFY(!Form3->CheckBox9->isChecked());
    QVERIFY(!Form3->CheckBox1->isChecked());
    QCOMPARE(Form1->ComboBox1->currentText(), QString("C"));
    QCOMPARE(Form1->RadioGroup2->ItemIndex(), 1);
}

void MemoryTest::eachOptionComesBack_data()
{
    // The row carries a position in the table, as an entry with its functions is no type that a
    // test column knows.
    QTest::addColumn<int>("option");
    for (int i = 0; i < int(RememberedOptions().size()); ++i)
        QTest::newRow(RememberedOptions()[i].name) << i;
}

void MemoryTest::eachOptionComesBack()
{
    QFETCH(int, option);
    const RememberedOption& remembered = RememberedOptions()[option];
    // If the default already showed the same, the check after the restart would pass with nothing
    // stored.
    QVERIFY2(!remembered.shows(), "the option shows so before it is set");
    // Remembering goes on first, so the change itself is made while it is active.
    Form3->CheckBox9->setChecked(true);
    remembered.set();
    // Separates a setter that does nothing from a value lost in the restart.
    QVERIFY(remembered.shows());
    Restart();
    QVERIFY(Form3->CheckBox9->isChecked());
    QVERIFY(remembered.shows());
}

// Each row breaks one rule for one key. Most values sit just outside a range or in the wrong form,
// so a check that is off by one or too lenient shows up.
void MemoryTest::aValueThatDoesNotFitLeavesItsDefault_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("a switch that is neither on nor off") << "settings/statistics"
                                                         << "maybe";
    // The starting notation is 2, so falling back to it can be told from falling back to the
    // first.
    QTest::newRow("a notation past the last") << "settings/tonicNames"
                                              << "3";
    QTest::newRow("a negative notation") << "settings/noteNames"
                                         << "-1";
    QTest::newRow("minutes that are not a number") << "settings/timeLimitMinutes"
                                                   << "ten";
    // 60 is the last minute allowed, so 61 is the nearest value that must be refused.
    QTest::newRow("minutes past the arrows' end") << "settings/timeLimitMinutes"
                                                  << "61";
    // 60 is both the lowest number of seconds and the default.
    QTest::newRow("seconds below the arrows' start") << "settings/reminderSeconds"
                                                     << "59";
    // Read as a number, this is 90, between the accepted 60 and 120. Only a rule against the sign
    // itself turns it down.
    QTest::newRow("a signed number of seconds") << "settings/reminderSeconds"
                                                << "+90";
    // Tonics run from 0 for C to 11 for B.
    QTest::newRow("a tonic past B") << "drill/tonic"
                                    << "12";
    QTest::newRow("a mode that is a word") << "drill/mode"
                                           << "notes";
    QTest::newRow("an empty tonic kind") << "drill/tonicKind"
                                         << "";
    // An empty set would leave the drill with nothing to ask, so all degrees come back instead.
    QTest::newRow("no degree asked") << "settings/askedDegrees"
                                     << "";
    // Degrees are stored as semitones from 0 to 11. Here 0 and 4 fit, but the 12 spoils the whole
    // list: the expected result is all degrees, not those two.
    QTest::newRow("a degree past 7") << "settings/askedDegrees"
                                     << "0 4 12";
    QTest::newRow("degrees by name") << "settings/askedDegrees"
                                     << "1#/2b 5";
}

// The file also holds a good value, which comes back beside the bad one.
void MemoryTest::aValueThatDoesNotFitLeavesItsDefault()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    // No key for remembering is written: the presence of the file is enough for its values to be
    // read. Without this good value, a program that ignored the file altogether would pass too.
    QMap<QString, QString> values{{"settings/keySounds", "true"}};
    values.insert(key, value);
    WriteSettings(values);
    Restart();

    QVERIFY(Form3->CheckBox6->isChecked());
    // Every row checks the defaults of all the keys used, so a bad value that spills over into
    // another setting is caught as well.
    QVERIFY(!Form3->CheckBox1->isChecked());
    QCOMPARE(Form3->RadioGroup1->ItemIndex(), 2);
    QCOMPARE(Form3->RadioGroup3->ItemIndex(), 3);
    QCOMPARE(Form3->Edit1->text(), QString("1"));
    QCOMPARE(Form3->Edit2->text(), QString("60"));
    QCOMPARE(Form1->ComboBox1->ItemIndex(), 0);
    QCOMPARE(Form1->RadioGroup2->ItemIndex(), 1);
    QCOMPARE(Form1->RadioGroup1->ItemIndex(), 0);
    QVERIFY(Form3->ChosenDegrees() == AllDegrees());
}

// Another notation of the tonic names runs the stop routine while the program
// is in use; brought back at start-up it fills the tonic box and nothing else.
void MemoryTest::restoringStartsNoStopRoutine()
{
    // Notation 1 is flats, in which tonic 10 reads Bb. Statistics are on so that a stop routine
    // run by mistake would open its dialog.
    WriteSettings({{"settings/statistics", "true"}, {"settings/tonicNames", "1"}, {"drill/tonic", "10"}});
    // Has to exist before the restart, to record and close a dialog that start-up might open.
    ModalCloser dialogs;
    Restart();
    QCOMPARE(Form1->ComboBox1->currentText(), QString("Bb"));
    QVERIFY(dialogs.shown.isEmpty());
    // The counters must also be untouched, as a stop without a dialog would go unnoticed above.
    QCOMPARE(StatisticsValues(), QStringList({"0", "0", "0", "0"}));
}

void MemoryTest::turningTheOptionOffForgetsTheSettings()
{
    Form3->CheckBox9->setChecked(true);
    Form3->CheckBox5->setChecked(true);
    // A change made while remembering is on is saved at once, without waiting for the program to
    // end.
    QVERIFY(QFileInfo::exists(SettingsFile()));
    // Switching off deletes the file, so older choices cannot return when the option is turned on
    // again.
    Form3->CheckBox9->setChecked(false);
    QVERIFY(!QFileInfo::exists(SettingsFile()));
    Form3->CheckBox6->setChecked(true);   // changes while off are not kept either
    QVERIFY(!QFileInfo::exists(SettingsFile()));
    Restart();
    QVERIFY(!Form3->CheckBox9->isChecked());
    QVERIFY(!Form3->CheckBox5->isChecked());
    QVERIFY(!Form3->CheckBox6->isChecked());
}

void MemoryTest::defaultsLeaveTheOptionAsItIs()
{
    Form3->CheckBox9->setChecked(true);
    Form3->CheckBox2->setChecked(true);
    // Restores the defaults for every setting but the remembering itself. The reset is saved in
    // its turn, so the time limit is still off after the restart.
    Form3->Button1->click();
    QVERIFY(Form3->CheckBox9->isChecked());
    Restart();
    QVERIFY(Form3->CheckBox9->isChecked());
    QVERIFY(!Form3->CheckBox2->isChecked());
}

// Where the file cannot be written (its folder's name taken by a file), the
// learner is told once, the option stays on and the drill goes on.
void MemoryTest::settingsThatCannotBeSavedAreToldOnce()
{
    // The settings folder needs this very name, so with a plain file in its place the folder
    // cannot be created.
    QFile blocker(userFolders().Config() + "/ladovik");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // This and the next two lines each change a setting with nowhere to save it. Only one message
    // may come of the three.
    Form3->CheckBox9->setChecked(true);
    Form3->CheckBox5->setChecked(true);
    Form3->CheckBox6->setChecked(true);
    QCOMPARE(desktop().messages.size(), 1);
    // The message names the full path, so that the learner can find what is in the way.
    QVERIFY(desktop().messages[0].text.contains(SettingsFile()));
    QVERIFY2(desktop().messages[0].text.contains("не удаётся создать папку настроек"),
             qPrintable(desktop().messages[0].text));
    QVERIFY(Form3->CheckBox9->isChecked());
    // The failure is told as a message, not reported as an error of the program.
    QVERIFY(desktop().errors.isEmpty());
    PoseOverC(true, 2);
    Press(2);
    QCOMPARE(Form1->CorrectCount, 1);
}

QTEST_MAIN(MemoryTest)
#include "tst_memory.moc"
