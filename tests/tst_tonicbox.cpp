// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Settings.h"
#include "drill/Gp.h"
#include "support/DrillDriver.h"
#include "support/ProgramTest.h"

#include <QAccessible>
#include <QLineEdit>
#include <QtTest>

namespace {

// Key by key, as typed under either layout: a letter key brings its letter.
void TypeIntoTonicBox(const QString& text)
{
    // The field is emptied first, so the typed text replaces what the box showed. With an empty
    // string the loop sends nothing and the field stays cleared, which the "the text cleared" row
    // relies on.
    QLineEdit* field = Form1->ComboBox1->lineEdit();
    field->clear();
    // The key code comes from the capital and the text from the letter as given: "d" is sent as
    // key 0x44 with the text "d". A Cyrillic letter therefore arrives with its own code, not with
    // that of the Latin key it resembles.
    for (const QChar letter : text)
        SendKeyClick(field, letter.toUpper().unicode(), QString(letter));
}

}   // namespace

// The tonic box under the keyboard alone, and the focus shown on every kind
// of control, both under the program's style.
class TonicBoxTest : public ProgramTest {
    Q_OBJECT

public:
    // The mark and focus tests compare grabbed pixels, so they need the look that the program's
    // style draws.
    TonicBoxTest()
        : ProgramTest(Styled::Yes)
    {
    }

private slots:
    void lookAlikeLettersNameTheirNotes_data();
    void lookAlikeLettersNameTheirNotes();
    void escapeTakesBackTheLastTonicNamed_data();
    void escapeTakesBackTheLastTonicNamed();
    void answerWhileTheBoxNamesNoTonicIsRefusedAloud();
    void everyKindOfControlShowsItsFocus_data();
    void everyKindOfControlShowsItsFocus();
};

// Here `tonic` is the item index expected in the box, counted in semitones up from C, so E is 4
// and B is 11; -1 means that no item is named. `shown` is what the field must read afterwards, in
// Latin letters wherever a note was recognised.
void TonicBoxTest::lookAlikeLettersNameTheirNotes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("tonic");
    QTest::addColumn<QString>("shown");
    QTest::newRow("С") << "С" << 0 << "C";
    QTest::newRow("с") << "с" << 0 << "C";
    QTest::newRow("Е") << "Е" << 4 << "E";
    QTest::newRow("А") << "А" << 9 << "A";
    QTest::newRow("В") << "В" << 11 << "B";
    // Both capitals are Cyrillic and the flat sign is a Latin b. Each capital has to be replaced
    // for the text to match item 10.
    QTest::newRow("А#/Вb") << "А#/Вb" << 10 << "A#/Bb";
    QTest::newRow("С#/Db, one letter Cyrillic") << "С#/Db" << 1 << "C#/Db";
    // An unrecognised letter is left in the field as typed, and the index drops to -1.
    QTest::newRow("Д looks like no note letter") << "Д" << -1 << "Д";
    QTest::newRow("Latin letters as before") << "d" << 2 << "D";
}

void TonicBoxTest::lookAlikeLettersNameTheirNotes()
{
    QFETCH(QString, typed);
    QFETCH(int, tonic);
    QFETCH(QString, shown);
    TypeIntoTonicBox(typed);
    QCOMPARE(Form1->ComboBox1->ItemIndex(), tonic);
    QCOMPARE(Form1->ComboBox1->currentText(), shown);
}

void TonicBoxTest::escapeTakesBackTheLastTonicNamed_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("afterEscape");
    // D is named by the first key and lost with the second, so Escape has to drop the stray "s".
    QTest::newRow("a stray piano key over D") << "Ds"
                                              << "D";
    // Nothing is typed after the clearing, so the D that comes back is the one set by index before
    // it.
    QTest::newRow("the text cleared") << ""
                                      << "D";
    // A complete name replaces the earlier D as the tonic to return to, so Escape must not go back
    // past E.
    QTest::newRow("a tonic named stays") << "e"
                                         << "E";
}

void TonicBoxTest::escapeTakesBackTheLastTonicNamed()
{
    QFETCH(QString, typed);
    QFETCH(QString, afterEscape);
    // Index 2 is D, the tonic that the first two rows expect back.
    Form1->ComboBox1->SetItemIndex(2);
    Form1->ComboBox1->setFocus();
    TypeIntoTonicBox(typed);
    QTest::keyClick(Form1->ComboBox1->lineEdit(), Qt::Key_Escape);
    QCOMPARE(Form1->ComboBox1->currentText(), afterEscape);
    // Text and index must agree after Escape. A field reading "D" while the index is still -1
    // would pass the line above and fail here.
    QCOMPARE(Form1->ComboBox1->ItemIndex(), Form1->ComboBox1->findText(afterEscape));
}

// Heard (the alert sound and a reader's words), seen (the box marked) and
// counted nowhere; a tonic named again takes the mark away.
void TonicBoxTest::answerWhileTheBoxNamesNoTonicIsRefusedAloud()
{
    // A note drill over C asking 7, so the press of 7 below is the right answer and would be
    // counted if it were let through.
    PoseOverC(true, 7);
    Form1->ComboBox1->setFocus();
    // The "C" names a tonic and the "x" takes it away, which leaves the box naming none while C is
    // the last one named.
    TypeIntoTonicBox("Cx");
    // Grabbed once the text already reads "Cx", so the different text cannot account for the
    // change of picture checked after the press.
    const QImage unmarked = Form1->ComboBox1->grab().toImage();
    // Sounds made while the session was set up are dropped, so that first() below is the sound
    // this press caused.
    desktop().sounds.clear();

    Press(7);
    QCOMPARE(desktop().sounds.first(), FakeDesktop::AlertSound);
    // The sum covers both counters: a refused answer is neither right nor wrong.
    QCOMPARE(Form1->CorrectCount + Form1->WrongCount, 0);
    QVERIFY(Form1->ComboBox1->IsMarked());
    QVERIFY(Form1->ComboBox1->grab().toImage() != unmarked);
    // Said by the control that takes the focus, the only change Orca speaks.
    QCOMPARE(QAccessible::queryAccessibleInterface(Form1->focusWidget())->text(QAccessible::Name),
             QString("Тоника не распознана"));
    // The box itself carries the same words as its description, whichever control has the focus.
    QCOMPARE(QAccessible::queryAccessibleInterface(Form1->ComboBox1)->text(QAccessible::Description),
             QString("Тоника не распознана"));

    // Typing again passes through "C" and ends without a tonic, so Escape has C to take back.
    TypeIntoTonicBox("Cx");
    QTest::keyClick(Form1->ComboBox1->lineEdit(), Qt::Key_Escape);
    QVERIFY(!Form1->ComboBox1->IsMarked());
    QCOMPARE(QAccessible::queryAccessibleInterface(Form1->focusWidget())->text(QAccessible::Name),
             QString("Тоника: до"));
    // The refused press left the question standing, so the same answer now counts as the first
    // right one.
    Press(7);
    QCOMPARE(Form1->CorrectCount, 1);
}

// Controls are looked up by object name inside the named window. `elsewhere` must differ from
// `control`, or the control would already have the focus when its unfocused picture is due.
void TonicBoxTest::everyKindOfControlShowsItsFocus_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("elsewhere");   // where the focus is before
    QTest::newRow("button") << "Form1"
                            << "Button1"
                            << "ComboBox1";
    QTest::newRow("keypad button") << "Form1"
                                   << "Button2"
                                   << "Button1";
    QTest::newRow("tonic box") << "Form1"
                               << "ComboBox1"
                               << "Button1";
    QTest::newRow("radio button") << "Form1"
                                  << "RadioGroup1Item0"
                                  << "Button1";
    QTest::newRow("check box") << "Form3"
                               << "CheckBox1"
                               << "Button2";
    QTest::newRow("numeric edit") << "Form3"
                                  << "Edit1"
                                  << "Button2";
    QTest::newRow("radio button of the settings") << "Form3"
                                                  << "RadioGroup3Item0"
                                                  << "Button2";
    QTest::newRow("button of the settings") << "Form3"
                                            << "Button1"
                                            << "Button2";
}

// The control drawn without the focus and with it, as Tab gives it.
void TonicBoxTest::everyKindOfControlShowsItsFocus()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, elsewhere);
    QWidget* shownWindow = ProgramWindow(window);
    shownWindow->show();
    shownWindow->activateWindow();
    // hasFocus() is true only in the active window, so the checks below have to wait for the
    // activation.
    QVERIFY(QTest::qWaitForWindowActive(shownWindow));
    QWidget* widget = shownWindow->findChild<QWidget*>(control);
    QVERIFY(widget);
    widget->setEnabled(true);   // the keypad takes the focus only in a session
    // Both focus moves use the Tab reason, so the two pictures are taken under the same
    // keyboard-focus conditions.
    shownWindow->findChild<QWidget*>(elsewhere)->setFocus(Qt::TabFocusReason);
    // Without this check the first picture might already show the focus, and the comparison would
    // prove nothing.
    QVERIFY(!widget->hasFocus());
    const QImage without = widget->grab().toImage();
    widget->setFocus(Qt::TabFocusReason);
    QVERIFY(widget->hasFocus());
    QVERIFY2(widget->grab().toImage() != without, qPrintable(control + " shows no focus"));
    shownWindow->hide();
}

QTEST_MAIN(TonicBoxTest)
#include "tst_tonicbox.moc"
