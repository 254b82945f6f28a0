// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Application.h"
#include "app/Tag.h"
#include "dialogs/Settings.h"
#include "dialogs/Stat.h"
#include "drill/Gp.h"
#include "platform/Timer.h"
#include "support/ProgramTest.h"

#include <QRadioButton>
#include <QScreen>
#include <QtTest>

#include <algorithm>

namespace {

// Checks the settings dialog: which options depend on others, what the defaults button resets, how
// a new tonic notation reaches the drill window, and where the dialog appears. Form3 is the
// dialog, Form1 the drill window and Form4 the statistics. Changes are mostly made through the
// controls in code, and some are repeated as mouse clicks to show that both ways lead to the same
// result. A change of notation refills the tonic box and ends a running session, so several tests
// first pick another tonic and then look for its return to C. Tests that may open a modal dialog
// create a ModalCloser beforehand.
QStringList TonicItems()
{
    QStringList items;
    for (int i = 0; i < Form1->ComboBox1->count(); ++i)
        items << Form1->ComboBox1->itemText(i);
    return items;
}

bool SessionRunning()
{
    return Tag(Form1->Button1) == 1;
}

// A failing check returns from this helper alone. The test is marked as failed, but the caller
// goes on with its next line.
void ExpectIdle()
{
    QCOMPARE(Tag(Form1->Button1), 0);
    QCOMPARE(Form1->Button1->text(), QString("Start"));
    QVERIFY(!Form1->Timer1->Enabled());
    QVERIFY(!Form1->Button2->isEnabled());
    QVERIFY(Form1->RadioGroup1->isEnabled());
}

}   // namespace

class SettingsTest : public ProgramTest {
    Q_OBJECT

public:
    // The drill window starts hidden, so tests that depend on its place on the screen or on
    // keyboard focus show it themselves.
    SettingsTest()
        : ProgramTest(Styled::No, DrillWindow::Hidden)
    {
    }

private slots:
    void signalFollowsTheReminder();
    void earOptionsStartOff();
    void byEarOnlyFollowsPlayingTheQuestion();
    void howTheQuestionSoundsStartsAtItsDefaults();
    void theModeBoxListsEveryModeAsItIsRead();
    void howTheQuestionSoundsIsEnabledWhileItIsPlayed();
    void newTonicNotationWhileIdleRefillsTheTonicBox_data();
    void newTonicNotationWhileIdleRefillsTheTonicBox();
    void newTonicNotationShowsIdleStatisticsFirstWhenAsked();
    void notationGroupsWithNoItemSelectedReadAsTheirLastItem();
    void newTonicNotationEndsARunningSession();
    void reclickingTheSelectedNotationDoesNothing();
    void defaultsClearTheReminderAndSignal();
    void defaultsClearBothEarOptions();
    void defaultsResetHowTheQuestionSounds();
    void defaultsWithBothNamesAlreadyChosenStopNothing();
    void defaultsWithAnotherNotationStopWithoutStatistics();
    void defaultsKeepTheNumbersInTheEdits();
    void okAndTheCloseButtonBothCloseKeepingChanges();
    void firstShowingIsCentredLaterOnesKeepThePlace();
    void enterClicksTheFocusedDialogButton();
    void dialogFrameIsCentredOnTheDrillWindowsFrame_data();
    void dialogFrameIsCentredOnTheDrillWindowsFrame();
};

void SettingsTest::signalFollowsTheReminder()
{
    Form3->CheckBox3->setChecked(true);
    QVERIFY(Form3->CheckBox4->isEnabled());
    // Turning the reminder on makes the signal available but does not choose it.
    QVERIFY(!Form3->CheckBox4->isChecked());

    Form3->CheckBox4->setChecked(true);
    // Clearing CheckBox3 has two effects on CheckBox4: it is disabled and also unchecked, so no
    // signal stays on without its reminder.
    Form3->CheckBox3->setChecked(false);
    QVERIFY(!Form3->CheckBox4->isEnabled());
    QVERIFY(!Form3->CheckBox4->isChecked());

    // A user's click goes the same way.
    Form3->show();
    // The point lies near the left edge, by the box itself. Without one the click would go to the
    // middle of the widget, which may be past the end of a short label.
    QTest::mouseClick(Form3->CheckBox3, Qt::LeftButton, {}, QPoint(6, 8));
    QVERIFY(Form3->CheckBox3->isChecked());
    QVERIFY(Form3->CheckBox4->isEnabled());
    Form3->hide();
}

void SettingsTest::earOptionsStartOff()
{
    QCOMPARE(Form3->GroupBox2->title(), QString("На слух"));
    QCOMPARE(Form3->CheckBox7->parentWidget(), Form3->GroupBox2);
    QCOMPARE(Form3->CheckBox8->parentWidget(), Form3->GroupBox2);
    QVERIFY(!Form3->CheckBox7->isChecked());
    QVERIFY(!Form3->CheckBox8->isChecked());
    QVERIFY(Form3->CheckBox7->isEnabled());
    // CheckBox8 depends on CheckBox7, so with both off it cannot be chosen yet.
    QVERIFY(!Form3->CheckBox8->isEnabled());
    QVERIFY(!Form3->PlaysQuestion());
    QVERIFY(!Form3->QuestionByEarOnly());
}

void SettingsTest::howTheQuestionSoundsStartsAtItsDefaults()
{
    // The list type is spelled out because the controls are of different classes, and a plain
    // braced list of their pointers has no common type to deduce.
    for (QWidget* control :
         std::initializer_list<QWidget*>{Form3->RadioGroup4, Form3->RadioGroup5, Form3->CheckBox11}) {
        QCOMPARE(control->parentWidget(), Form3->GroupBox2);
        QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
    }
    QCOMPARE(Form3->RadioGroup4->ItemIndex(), 0);
    QCOMPARE(Form3->RadioGroup5->ItemIndex(), 0);
    QCOMPARE(Form3->BeforeQuestion(), Prelude::Tonic);
    QVERIFY(!Form3->QuestionInThreeOctaves());
    QVERIFY(!Form3->ResolvesAfterMiss());
}

// Enabled and disabled with "Проигрывать тонику и ноту вопроса", keeping what was chosen.
// "Лад:" starts on major, and each item reads as the mode it names.
void SettingsTest::theModeBoxListsEveryModeAsItIsRead()
{
    QCOMPARE(Form3->ComboBox2->currentText(), QString("мажор"));
    QCOMPARE(Form3->Label1->buddy(), Form3->ComboBox2);
    // Together with the loop below this shows that the box holds the known modes and no extra
    // item.
    QCOMPARE(Form3->ComboBox2->count(), ScaleModeCount);
    for (const ScaleMode mode : AllScaleModes) {
        // The item is found by its name, not its position, so the box may list the modes in
        // another order than AllScaleModes. findText gives -1 for a missing name, which would
        // clear the selection.
        Form3->ComboBox2->setCurrentIndex(Form3->ComboBox2->findText(ScaleModeName(mode)));
        QCOMPARE(Form3->ChosenScaleMode(), mode);
    }
}

void SettingsTest::howTheQuestionSoundsIsEnabledWhileItIsPlayed()
{
    Form3->show();
    // Mouse events need a window that is really on the screen, so the clicks wait until it is
    // exposed.
    QVERIFY(QTest::qWaitForWindowExposed(Form3));
    QTest::mouseClick(Form3->CheckBox7, Qt::LeftButton, {}, QPoint(6, 8));
    for (QWidget* control : std::initializer_list<QWidget*>{Form3->RadioGroup4, Form3->RadioGroup5, Form3->CheckBox11})
        QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));

    QTest::mouseClick(Form3->RadioGroup4->Items()[1], Qt::LeftButton, {}, QPoint(6, 8));
    QTest::mouseClick(Form3->RadioGroup5->Items()[1], Qt::LeftButton, {}, QPoint(6, 8));
    QTest::mouseClick(Form3->CheckBox11, Qt::LeftButton, {}, QPoint(6, 8));
    // The second item of RadioGroup4 reads as the cadence, and the second item of RadioGroup5 as
    // three octaves.
    QCOMPARE(Form3->BeforeQuestion(), Prelude::Cadence);
    QVERIFY(Form3->QuestionInThreeOctaves());
    QVERIFY(Form3->ResolvesAfterMiss());

    QTest::mouseClick(Form3->CheckBox7, Qt::LeftButton, {}, QPoint(6, 8));
    for (QWidget* control : std::initializer_list<QWidget*>{Form3->RadioGroup4, Form3->RadioGroup5, Form3->CheckBox11})
        QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
    // The choices outlast the disabling, and these getters report them even while the controls are
    // off. CheckBox8 behaves differently: it is unchecked together with CheckBox7.
    QCOMPARE(Form3->BeforeQuestion(), Prelude::Cadence);
    QVERIFY(Form3->ResolvesAfterMiss());
    Form3->hide();
}

void SettingsTest::byEarOnlyFollowsPlayingTheQuestion()
{
    Form3->CheckBox7->setChecked(true);
    QVERIFY(Form3->CheckBox8->isEnabled());
    QVERIFY(!Form3->CheckBox8->isChecked());
    QVERIFY(Form3->PlaysQuestion());

    // CheckBox8 is checked first so that its clearing can be seen. Clearing CheckBox7 must turn it
    // off as well, or the question would count as ear-only while it is not played.
    Form3->CheckBox8->setChecked(true);
    QVERIFY(Form3->QuestionByEarOnly());
    Form3->CheckBox7->setChecked(false);
    QVERIFY(!Form3->CheckBox8->isEnabled());
    QVERIFY(!Form3->CheckBox8->isChecked());
    QVERIFY(!Form3->QuestionByEarOnly());

    // Turned on again, "only by ear" starts unchecked.
    Form3->CheckBox7->setChecked(true);
    QVERIFY(!Form3->CheckBox8->isChecked());

    // A user's clicks go the same way.
    Form3->CheckBox7->setChecked(false);
    Form3->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form3));
    QTest::mouseClick(Form3->CheckBox7, Qt::LeftButton, {}, QPoint(6, 8));
    QVERIFY(Form3->CheckBox7->isChecked());
    QVERIFY(Form3->CheckBox8->isEnabled());
    QTest::mouseClick(Form3->CheckBox8, Qt::LeftButton, {}, QPoint(6, 8));
    QVERIFY(Form3->CheckBox8->isChecked());
    QTest::mouseClick(Form3->CheckBox7, Qt::LeftButton, {}, QPoint(6, 8));
    QVERIFY(!Form3->CheckBox8->isChecked());
    QVERIFY(!Form3->CheckBox8->isEnabled());
    Form3->hide();
}

// The double names have no row, because the box already starts with them and choosing them again
// would change nothing.
void SettingsTest::newTonicNotationWhileIdleRefillsTheTonicBox_data()
{
    QTest::addColumn<int>("notation");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("sharps") << 0 << QStringList{"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    QTest::newRow("flats") << 1 << QStringList{"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
}

void SettingsTest::newTonicNotationWhileIdleRefillsTheTonicBox()
{
    QFETCH(int, notation);
    QFETCH(QStringList, items);
    ModalCloser dialogs;
    // Any tonic but the first will do here: the return to index 0 then proves that the refill
    // resets the selection.
    Form1->ComboBox1->SetItemIndex(7);

    // Setting the index from code sets off the same handling as a user's choice, so no click is
    // needed.
    Form3->RadioGroup1->SetItemIndex(notation);

    QCOMPARE(TonicItems(), items);
    QCOMPARE(Form1->ComboBox1->ItemIndex(), 0);
    QCOMPARE(Form1->ComboBox1->currentText(), QString("C"));
    // With CheckBox1 off, a change of notation asks nothing and shows nothing.
    QVERIFY(dialogs.shown.isEmpty());
    ExpectIdle();
}

void SettingsTest::newTonicNotationShowsIdleStatisticsFirstWhenAsked()
{
    ModalCloser dialogs;
    QStringList itemsWhileShown;
    // Runs while the statistics dialog is open and notes what the tonic box holds at that moment.
    // That is how the order of showing and refilling becomes visible.
    dialogs.whileOpen = [&](QDialog&) { itemsWhileShown = TonicItems(); };
    // A stale time, which must not be shown: the idle statistics are written afresh as 00:00
    // before the dialog opens.
    Form4->Label5->setText("07:07");
    Form3->CheckBox1->setChecked(true);

    Form3->RadioGroup1->SetItemIndex(1);

    QCOMPARE(dialogs.shown, QStringList{"Статистика"});
    QCOMPARE(dialogs.statistics, QList<QStringList>({{"00:00", "0", "0", "0"}}));
    QCOMPARE(itemsWhileShown.value(1), QString("C#/Db"));   // refilled only after the dialog closed
    QCOMPARE(TonicItems().value(1), QString("Db"));
}

void SettingsTest::notationGroupsWithNoItemSelectedReadAsTheirLastItem()
{
    ModalCloser dialogs;
    // Both groups first move to sharps, so that the readings after the selection is cleared differ
    // from the ones before.
    Form3->RadioGroup1->SetItemIndex(0);
    Form3->RadioGroup3->SetItemIndex(0);
    QCOMPARE(Form3->TonicNotation(), NoteNotation::Sharps);
    QCOMPARE(Form3->QuestionNoteNotation(), NoteNotation::Sharps);

    // An index of -1 means that no button is selected. It counts as a change, so the tonic box is
    // refilled as well, here with the double names.
    Form3->RadioGroup1->SetItemIndex(-1);
    Form3->RadioGroup3->SetItemIndex(-1);

    QCOMPARE(Form3->TonicNotation(), NoteNotation::Both);
    QCOMPARE(TonicItems().value(1), QString("C#/Db"));
    // The last item differs between the two groups: double names for the tonic, the key signature
    // for the question's notes.
    QCOMPARE(Form3->QuestionNoteNotation(), NoteNotation::ByKeySignature);
}

void SettingsTest::newTonicNotationEndsARunningSession()
{
    ModalCloser dialogs;
    Form1->Button1->click();
    QVERIFY(SessionRunning());
    // A tonic other than C, chosen while the session runs, so that the reset to C can be told from
    // a box left alone.
    Form1->ComboBox1->SetItemIndex(4);

    Form3->RadioGroup1->SetItemIndex(0);

    ExpectIdle();
    QCOMPARE(Form1->Label7->text(), QString("_____"));
    QCOMPARE(Form1->ComboBox1->currentText(), QString("C"));
    QCOMPARE(TonicItems().value(3), QString("D#"));
}

void SettingsTest::reclickingTheSelectedNotationDoesNothing()
{
    ModalCloser dialogs;
    Form3->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form3));
    Form1->Button1->click();
    Form1->ComboBox1->SetItemIndex(5);

    // Item 2, the double names, is the one already selected, so this click changes nothing. If it
    // were handled as a change, the session would stop and the box would fall back from F to C.
    QTest::mouseClick(Form3->RadioGroup1->Items()[2], Qt::LeftButton, {}, QPoint(6, 8));

    QVERIFY(SessionRunning());
    QCOMPARE(Form1->ComboBox1->currentText(), QString("F"));

    // A real change by the user's click does stop.
    QTest::mouseClick(Form3->RadioGroup1->Items()[1], Qt::LeftButton, {}, QPoint(6, 8));
    ExpectIdle();
    QCOMPARE(Form1->ComboBox1->currentText(), QString("C"));
    Form3->hide();
}

void SettingsTest::defaultsClearTheReminderAndSignal()
{
    // CheckBox4 is left out of this list and checked further down, after CheckBox3 has made it
    // available.
    for (QCheckBox* box : {Form3->CheckBox1, Form3->CheckBox2, Form3->CheckBox3, Form3->CheckBox5, Form3->CheckBox6})
        box->setChecked(true);
    // The journal is the learner's choice about the program, not a drill option.
    Form3->CheckBox9->setChecked(true);
    Form3->CheckBox4->setChecked(true);
    Form3->RadioGroup2->SetItemIndex(0);
    Form3->RadioGroup3->SetItemIndex(1);

    Form3->Button1->click();

    for (QCheckBox* box :
         {Form3->CheckBox1, Form3->CheckBox2, Form3->CheckBox3, Form3->CheckBox4, Form3->CheckBox5, Form3->CheckBox6})
        QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
    QVERIFY(!Form3->CheckBox4->isEnabled());
    // The defaults are item 2 for the tonic names, item 1 for the degrees and item 3 for the
    // question's notes. The first group was not touched in this test, so for it the check means
    // that the button leaves a default as it is.
    QCOMPARE(Form3->RadioGroup1->ItemIndex(), 2);
    QCOMPARE(Form3->RadioGroup2->ItemIndex(), 1);
    QCOMPARE(Form3->RadioGroup3->ItemIndex(), 3);
    QVERIFY(Form3->CheckBox9->isChecked());
}

void SettingsTest::defaultsClearBothEarOptions()
{
    Form3->CheckBox7->setChecked(true);
    Form3->CheckBox8->setChecked(true);

    Form3->Button1->click();

    QVERIFY(!Form3->CheckBox7->isChecked());
    QVERIFY(!Form3->CheckBox8->isChecked());
    // CheckBox8 ends up disabled too, because the box it depends on has been cleared.
    QVERIFY(!Form3->CheckBox8->isEnabled());

    // Checked without the other, as only code could, it is cleared all the same.
    Form3->CheckBox8->setChecked(true);
    Form3->Button1->click();
    QVERIFY(!Form3->CheckBox8->isChecked());
}

void SettingsTest::defaultsResetHowTheQuestionSounds()
{
    Form3->CheckBox7->setChecked(true);
    // None of these is a default: items 2 and 1 and a checked box. A group the button forgot would
    // therefore show up below.
    Form3->RadioGroup4->SetItemIndex(2);
    Form3->RadioGroup5->SetItemIndex(1);
    Form3->CheckBox11->setChecked(true);

    Form3->Button1->click();

    QCOMPARE(Form3->BeforeQuestion(), Prelude::Tonic);
    QVERIFY(!Form3->QuestionInThreeOctaves());
    QVERIFY(!Form3->ResolvesAfterMiss());
    // The group is disabled because the defaults also turn off CheckBox7, which it follows.
    QVERIFY(!Form3->RadioGroup4->isEnabled());
}

void SettingsTest::defaultsWithBothNamesAlreadyChosenStopNothing()
{
    ModalCloser dialogs;
    // The notation is still the double names, the default. Pressing the button is then no change
    // of notation, so the session goes on and the tonic stays A.
    Form1->Button1->click();
    Form1->ComboBox1->SetItemIndex(9);

    Form3->Button1->click();

    QVERIFY(SessionRunning());
    QCOMPARE(Form1->ComboBox1->currentText(), QString("A"));
}

void SettingsTest::defaultsWithAnotherNotationStopWithoutStatistics()
{
    ModalCloser dialogs;
    // The flats are chosen while idle and before CheckBox1 is checked; the other way round, this
    // change would already open the statistics.
    Form3->RadioGroup1->SetItemIndex(1);
    Form1->Button1->click();
    Form1->ComboBox1->SetItemIndex(10);
    Form3->CheckBox1->setChecked(true);

    Form3->Button1->click();

    ExpectIdle();
    // CheckBox1 was on when the button was clicked, and a change of notation with it on shows the
    // statistics. So the button has to clear CheckBox1 before it resets the notation.
    QVERIFY(dialogs.shown.isEmpty());
    // Item 10 was Bb among the flats. The double name shows that the box was refilled on the way
    // back to the defaults.
    QCOMPARE(TonicItems().value(10), QString("A#/Bb"));
    QCOMPARE(Form1->ComboBox1->currentText(), QString("C"));
}

void SettingsTest::defaultsKeepTheNumbersInTheEdits()
{
    Form3->Edit1->setText("45");
    Form3->Edit2->setText("120");
    Form3->Button1->click();
    // The button leaves both edits alone, although it resets the check boxes and groups around
    // them.
    QCOMPARE(Form3->Edit1->text(), QString("45"));
    QCOMPARE(Form3->Edit2->text(), QString("120"));

    // Nothing checks the range either.
    Form3->Edit1->clear();
    // Typed keys pass through any validator or input mask the edit has, while setText skips a
    // validator. The edit is cleared first, or the digits would be added to the 45.
    QTest::keyClicks(Form3->Edit1, "75");
    QCOMPARE(Form3->Edit1->text(), QString("75"));
}

void SettingsTest::okAndTheCloseButtonBothCloseKeepingChanges()
{
    ModalCloser dialogs;
    dialogs.whileOpen = [](QDialog& dialog) {
        // The same function serves both openings. In the first the box goes on and OK closes the
        // dialog; in the second it goes off and the dialog is closed without OK. Each change must
        // last after its own way of closing.
        Form3->CheckBox5->setChecked(!Form3->CheckBox5->isChecked());
        if (Form3->CheckBox5->isChecked())
            Form3->Button2->click();
        else
            dialog.close();   // what the title bar's close button does
    };
    // The call returns after the dialog has closed, since whileOpen runs inside it. The checks can
    // follow directly.
    Form1->N1->trigger();
    QVERIFY(!Form3->isVisible());
    QVERIFY(Form3->CheckBox5->isChecked());
    Form1->N1->trigger();
    QVERIFY(!Form3->isVisible());
    QVERIFY(!Form3->CheckBox5->isChecked());
    QCOMPARE(dialogs.shown, QStringList({"Настройки", "Настройки"}));
}

void SettingsTest::firstShowingIsCentredLaterOnesKeepThePlace()
{
    // Low enough that the dialog, centred over the drill window, stays clear of the top edge.
    Form1->move(120, 190);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    // The frame, not the inner area, is measured, because the dialog is centred by outer edges,
    // title bar included.
    const QRect drill = Form1->frameGeometry();

    ModalCloser dialogs;
    QList<QPoint> places;
    QSize outer;
    dialogs.whileOpen = [&](QDialog& dialog) {
        // The place is noted before the move below, so places[0] is where the first opening put
        // the dialog and places[1] where the second did.
        places << dialog.pos();
        outer = dialog.frameGeometry().size();
        dialog.move(30, 40);   // the user drags it away
    };
    Form1->N1->trigger();
    Form1->N1->trigger();

    QCOMPARE(places.size(), 2);
    // Centred over the drill window. The headless screen (800 x 800) is
    // narrower than the dialog, which Qt leaves centred across it, and lower
    // than the drill window's middle allows, where Qt keeps its top on the screen.
    const QRect screen = Form1->screen()->availableGeometry();
    const QPoint centred(drill.x() + (drill.width() - outer.width()) / 2,
                         drill.y() + (drill.height() - outer.height()) / 2);
    // Secures the condition the comment above relies on: the dialog is wider than the screen.
    QVERIFY(outer.width() > screen.width());
    // One pixel of difference is allowed for rounding when an odd width is halved.
    QVERIFY(qAbs(places[0].x() - centred.x()) <= 1);
    // The wanted top is held between the top of the screen and the lowest place where the dialog
    // still fits. bottom() is the last row inside the rectangle, so for rows 0 to 799 adding 1
    // gives the height of 800.
    QCOMPARE(places[0].y(), std::max(screen.top(), std::min(centred.y(), screen.bottom() + 1 - outer.height())));
    // The second opening finds the dialog where it was dragged and does not centre it again.
    QCOMPARE(places[1], QPoint(30, 40));
}

void SettingsTest::enterClicksTheFocusedDialogButton()
{
    Form1->show();
    Form3->CheckBox1->setChecked(true);
    ModalCloser dialogs;
    // Stays false unless whileOpen runs to its end, so a dialog that never became active fails the
    // last check too.
    bool closedByEnter = false;
    dialogs.whileOpen = [&](QDialog& dialog) {
        // Keys and focus need an active window. A failure here leaves the lambda alone, not the
        // test around it.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        Form3->Button1->setFocus();
        QTest::keyClick(Form3->Button1, Qt::Key_Return);   // "По умолчанию"
        Form3->Button2->setFocus();
        // Enter on the number pad is a key of its own in Qt, apart from Return, so the two buttons
        // are tried with one key each.
        QTest::keyClick(Form3->Button2, Qt::Key_Enter, Qt::KeypadModifier);   // "OK"
        closedByEnter = !dialog.isVisible();
    };
    Form1->N1->trigger();
    // Only the first button clears CheckBox1, so this shows that Return clicked the focused button
    // and not OK.
    QVERIFY(!Form3->CheckBox1->isChecked());
    QVERIFY(closedByEnter);
}

// The decorations are the drill window's frame minus its inner size, and the dialog is taken to
// have the same. In the first row they are 2 x 25, so 442 x 408 becomes 444 x 433. The corner is
// 100 + 351 / 2 = 275 across and 300 - 168 / 2 = 216 down.
void SettingsTest::dialogFrameIsCentredOnTheDrillWindowsFrame_data()
{
    QTest::addColumn<QRect>("mainFrame");
    QTest::addColumn<QSize>("dialogInner");
    QTest::addColumn<QRect>("desktop");
    QTest::addColumn<QPoint>("corner");
    const QRect screen(0, 0, 1920, 1080);
    // The drill window's inner size is 793 x 240 in every row; a frame of 795 x 265
    // is a 24-pixel title bar and 1-pixel borders.
    QTest::newRow("title bar and borders")
        << QRect(100, 300, 795, 265) << QSize(442, 408) << screen << QPoint(275, 216);
    // Frame and inner size are equal, so nothing is added: 100 + 504 / 2 = 352 and 300 + 127 / 2 =
    // 363.
    QTest::newRow("no decorations") << QRect(100, 300, 793, 240) << QSize(289, 113) << screen << QPoint(352, 363);
    // The dialog's outer height is 434, so the difference is 265 - 434 = -169. Halved toward zero
    // it is -84, which gives 416; rounding down would give 415.
    QTest::newRow("odd difference rounds toward zero")
        << QRect(0, 500, 795, 265) << QSize(211, 409) << screen << QPoint(291, 416);
    // Plain centring would give -125 and -94, and both are raised to the corner of the desktop.
    QTest::newRow("kept off the left and top edges")
        << QRect(-300, -10, 795, 265) << QSize(442, 408) << screen << QPoint(0, 0);
    // The limit is the top of the usable desktop, not zero: 40 - 84 = -44 is raised to 32, just
    // under the panel, while 400 + 175 = 575 needs no change.
    QTest::newRow("desktop below a top panel")
        << QRect(400, 40, 795, 265) << QSize(442, 408) << QRect(0, 32, 1920, 1048) << QPoint(575, 32);
}

void SettingsTest::dialogFrameIsCentredOnTheDrillWindowsFrame()
{
    QFETCH(QRect, mainFrame);
    QFETCH(QSize, dialogInner);
    QFETCH(QRect, desktop);
    QFETCH(QPoint, corner);
    // The geometry is computed from plain rectangles without any window, so screens and frames can
    // be tried that the test machine does not have.
    QCOMPARE(CentredCorner(mainFrame, QSize(793, 240), dialogInner, desktop), corner);
}

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(SettingsTest)
#include "tst_settings.moc"
