// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Settings.h"
#include "drill/AnswerInputs.h"
#include "drill/Gp.h"
#include "drill/PianoKeys.h"
#include "support/DrillDriver.h"
#include "support/KeypadClicks.h"
#include "support/NoteFiles.h"
#include "support/ProgramTest.h"

#include <QDialog>
#include <QLineEdit>
#include <QtTest>

#include <tuple>

namespace {

// Checks that a row of computer keys answers the drill as the twelve keypad buttons do. The three
// tables run in parallel: one index, 0 to 11, gives the Latin letter, the Russian letter and the
// X11 scan code of the same answer. The helpers send a key with its place on the keyboard or
// without one. One table-driven test asks PianoKeyOf directly; the others work on the program's
// main window, and those that press keys compare the recorded button clicks, several of them the
// counters and sounds too.
const char LatinRow[] = "AWSEDFTGYHUJ";
const QString CyrillicRow = QStringLiteral("ФЦЫУВАЕПНРГО");
// A to J on the home row are 38 to 44, W to U above them 25 to 30. 27, the R, is left out: a piano
// has no black key between answers 4 and 5.
const quint32 ScanCodes[] = {38, 25, 39, 26, 40, 41, 28, 42, 29, 43, 30, 44};

int LatinKey(int answer)
{
    // Qt numbers its letter keys in the order of the Latin capitals, so answer 1, the W, is Key_A
    // + 22.
    return Qt::Key_A + (LatinRow[answer] - 'A');
}

int CyrillicKey(int answer)
{
    // A Cyrillic letter's key code is the Unicode value of its capital: 0x424 for Ф, as in the
    // table of pianoKeyOfAnEvent.
    return CyrillicRow[answer].unicode();
}

QString LatinText(int answer)
{
    // Without Shift a key types a small letter, although its key code is that of the capital.
    return QString(QChar(LatinRow[answer]).toLower());
}

QString CyrillicText(int answer)
{
    return CyrillicRow[answer].toLower();
}

// A key as a keyboard sends it under X11: with its place on the keyboard, to
// the widget holding the keyboard focus (the active window where none does).
// The window system delivers it the same way. The tests run on the offscreen
// platform, whose scan codes are not X11's, so there the letter decides; the
// place is read as on X11 in pianoKeyOfAnEvent.
void PressPlacedKey(quint32 scanCode, int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                    bool autoRepeat = false)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    // By default a failed check returns from this helper only; the test is marked as failed, but
    // the calling function goes on.
    QVERIFY(target);
    SendKeyClick(target, key, text, modifiers, scanCode, autoRepeat);
}

// A key made by a program: no place on a keyboard, only its key and text,
// through the window system's path into the window with the focus.
void PressLetter(int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWindow* window = QGuiApplication::focusWindow();
    QVERIFY(window);
    QTest::sendKeyEvent(QTest::Click, window, Qt::Key(key), text, modifiers);
}

void PressKey(quint32 scanCode, int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // A scan code of 0 stands for a key without a place, so one table column chooses between the
    // two ways of sending.
    if (scanCode != 0)
        PressPlacedKey(scanCode, key, text, modifiers);
    else
        PressLetter(key, text, modifiers);
}

}   // namespace

class AnswerKeysTest : public ProgramTest {
    Q_OBJECT

private slots:
    // Qt Test runs a slot once for each row that the slot of the same name ending in _data has
    // added.
    void pianoKeyOfAnEvent_data();
    void pianoKeyOfAnEvent();
    void eachKeyClicksItsButton_data();
    void eachKeyClicksItsButton();
    void keyShowsTheButtonPressedForAMoment();
    void typingInTheTonicBoxStaysTyping_data();
    void typingInTheTonicBoxStaysTyping();
    void keysAnswerNothingWithoutASession();
    void keysWithAModifierAnswerNothing_data();
    void keysWithAModifierAnswerNothing();
    void aHeldKeyActsOnce_data();
    void aHeldKeyActsOnce();
    void keysInADialogAnswerNothing();
    void keysAnswerOnlyInTheActiveWindow();
    void tooltipsNameTheKeys();
};

// Each row is one key event with the name of a platform, which lets X11's and Wayland's scan codes
// be checked while the tests run on another platform. An answer of -1 means that the key belongs
// to no button.
void AnswerKeysTest::pianoKeyOfAnEvent_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<quint32>("scanCode");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<int>("answer");
    const int none = Qt::NoModifier;
    QTest::newRow("A, Latin layout") << "xcb" << 38u << int(Qt::Key_A) << "a" << none << false << 0;
    // The text is a capital, as with Shift+A below, but no modifier is held, so the key still
    // answers.
    QTest::newRow("A with Caps Lock") << "xcb" << 38u << int(Qt::Key_A) << "A" << none << false << 0;
    // Where the place is known it decides, and the letter of the layout does not matter.
    QTest::newRow("Ф on the place of A") << "xcb" << 38u << 0x424 << "ф" << none << false << 0;
    QTest::newRow("J, Latin layout") << "xcb" << 44u << int(Qt::Key_J) << "j" << none << false << 11;
    QTest::newRow("О on the place of J") << "xcb" << 44u << 0x41e << "о" << none << false << 11;
    QTest::newRow("AZERTY: Q on the place of A") << "xcb" << 38u << int(Qt::Key_Q) << "q" << none << false << 0;
    // The letter A alone is not enough: on this layout it sits at 24, which is not in the row.
    QTest::newRow("AZERTY: A on the place of Q") << "xcb" << 24u << int(Qt::Key_A) << "a" << none << false << -1;
    QTest::newRow("R between the black keys") << "xcb" << 27u << int(Qt::Key_R) << "r" << none << false << -1;
    QTest::newRow("K past the row") << "xcb" << 45u << int(Qt::Key_K) << "k" << none << false << -1;
    QTest::newRow("Z below the row") << "xcb" << 52u << int(Qt::Key_Z) << "z" << none << false << -1;
    QTest::newRow("space bar") << "xcb" << 65u << int(Qt::Key_Space) << " " << none << false << -1;
    // With no place the letter decides: G is at index 7 of the Latin row, as П is of the Russian
    // one.
    QTest::newRow("no place: key G") << "xcb" << 0u << int(Qt::Key_G) << "g" << none << false << 7;
    QTest::newRow("no place: key П") << "xcb" << 0u << 0x41f << "п" << none << false << 7;
    // With neither place nor key code the typed text is all that is left; a small letter has to
    // match too.
    QTest::newRow("no place: text only, latin") << "xcb" << 0u << 0 << "h" << none << false << 9;
    QTest::newRow("no place: text only, Cyrillic") << "xcb" << 0u << 0 << "р" << none << false << 9;
    QTest::newRow("no place: key Z") << "xcb" << 0u << int(Qt::Key_Z) << "z" << none << false << -1;
    QTest::newRow("no place: key Я") << "xcb" << 0u << 0x42f << "я" << none << false << -1;
    QTest::newRow("no place, no key, no text") << "xcb" << 0u << 0 << "" << none << false << -1;
    QTest::newRow("Shift+A") << "xcb" << 38u << int(Qt::Key_A) << "A" << int(Qt::ShiftModifier) << false << -1;
    // With Ctrl held the text is a control character, not a letter.
    QTest::newRow("Ctrl+S") << "xcb" << 39u << int(Qt::Key_S) << "\x13" << int(Qt::ControlModifier) << false << -1;
    QTest::newRow("Alt+D") << "xcb" << 40u << int(Qt::Key_D) << "d" << int(Qt::AltModifier) << false << -1;
    QTest::newRow("Meta+F") << "xcb" << 41u << int(Qt::Key_F) << "f" << int(Qt::MetaModifier) << false << -1;
    QTest::newRow("Wayland: Ф on the place of A") << "wayland" << 38u << 0x424 << "ф" << none << false << 0;
    // Scan codes of another kind (evdev's on the Linux console): the letter decides.
    QTest::newRow("console: L, numbered as X11's A") << "eglfs" << 38u << int(Qt::Key_L) << "l" << none << false << -1;
    // 30 is the place of U in the X11 table, answer 10; the expected 0 shows that the letter was
    // used and not the number.
    QTest::newRow("console: A") << "eglfs" << 30u << int(Qt::Key_A) << "a" << none << false << 0;
    QTest::newRow("held A repeating") << "xcb" << 38u << int(Qt::Key_A) << "a" << none << true << -1;
}

void AnswerKeysTest::pianoKeyOfAnEvent()
{
    QFETCH(QString, platform);
    QFETCH(quint32, scanCode);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(bool, autoRepeat);
    QFETCH(int, answer);
    const QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), scanCode, 0, 0, text, autoRepeat);
    QCOMPARE(PianoKeyOf(press, platform), answer);
    // The same key let go must give nothing, or one stroke would answer twice.
    const QKeyEvent release(QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers), scanCode, 0, 0, text,
                            autoRepeat);
    QCOMPARE(PianoKeyOf(release, platform), -1);
}

void AnswerKeysTest::eachKeyClicksItsButton_data()
{
    QTest::addColumn<bool>("noteMode");
    QTest::addColumn<quint32>("scanCode");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("answer");
    // Two modes, twelve keys and four ways to send each make 96 rows.
    for (const bool noteMode : {true, false}) {
        const char* mode = noteMode ? "notes" : "degrees";
        for (int k = 0; k < 12; ++k) {
            QTest::addRow("%s: %c, Latin layout", mode, LatinRow[k])
                << noteMode << ScanCodes[k] << LatinKey(k) << LatinText(k) << k;
            QTest::addRow("%s: %c, Russian layout", mode, LatinRow[k])
                << noteMode << ScanCodes[k] << CyrillicKey(k) << CyrillicText(k) << k;
            QTest::addRow("%s: %c, no place", mode, LatinRow[k]) << noteMode << 0u << LatinKey(k) << LatinText(k) << k;
            // The Russian letter goes in as a string, since it does not fit the single char that
            // %c takes.
            QTest::addRow("%s: %s, no place", mode, qPrintable(CyrillicRow.mid(k, 1)))
                << noteMode << 0u << CyrillicKey(k) << CyrillicText(k) << k;
        }
    }
}

void AnswerKeysTest::eachKeyClicksItsButton()
{
    QFETCH(bool, noteMode);
    QFETCH(quint32, scanCode);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, answer);
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    // The question is posed so that `answer` is right; a key that reached another button would
    // show up in WrongCount.
    PoseOverC(noteMode, answer);
    const KeypadClicks clicks;

    PressKey(scanCode, key, text);

    // Comparing the whole list catches a second click as well as a click on the wrong button.
    QCOMPARE(clicks.answers, QList<int>{answer});
    QCOMPARE(Form1->CorrectCount, 1);
    QCOMPARE(Form1->WrongCount, 0);
    // Exactly one sound, the note of the answer: the key must not play it twice.
    QCOMPARE(desktop().sounds, QStringList{NotePath(answer)});
    QCOMPARE(QApplication::focusWidget(), Form1->Button14);   // the answer moved the focus on, as a click does
}

void AnswerKeysTest::keyShowsTheButtonPressedForAMoment()
{
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    // The right answer is 0 and the key pressed is 7, so the press is judged wrong on purpose.
    PoseOverC(true, 0);
    QPushButton* g = Form1->Keypad()[7];
    PressPlacedKey(ScanCodes[7], Qt::Key_G, "g");
    QCOMPARE(Form1->WrongCount, 1);   // judged at once, not when the look ends
    QVERIFY(g->isDown());
    // The test moves the clock by hand: one millisecond before the time is up the button is still
    // down, and the next one lets it go.
    clock().Advance(AnswerInputs::PressedLookMs - 1);
    QVERIFY(g->isDown());
    clock().Advance(1);
    QVERIFY(!g->isDown());
}

void AnswerKeysTest::typingInTheTonicBoxStaysTyping_data()
{
    QTest::addColumn<quint32>("scanCode");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("A, Latin layout") << ScanCodes[0] << LatinKey(0) << LatinText(0);
    QTest::newRow("Ф, Russian layout") << ScanCodes[0] << CyrillicKey(0) << CyrillicText(0);
    // These two rows carry no scan code, so the letter path has to leave the box alone as well.
    QTest::newRow("H, no place") << 0u << LatinKey(9) << LatinText(9);
    QTest::newRow("Р, no place") << 0u << CyrillicKey(9) << CyrillicText(9);
}

void AnswerKeysTest::typingInTheTonicBoxStaysTyping()
{
    QFETCH(quint32, scanCode);
    QFETCH(int, key);
    QFETCH(QString, text);
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    PoseOverC(true, 0);
    // The box has to stay usable while a question is open, or there would be no typing to protect.
    QVERIFY(Form1->ComboBox1->isEnabled());
    QLineEdit* edit = Form1->ComboBox1->lineEdit();
    QVERIFY(edit);
    edit->setFocus();
    // With the cursor at the end and nothing selected, the typed letter is added after the old
    // text, which the comparison below relies on.
    edit->end(false);
    const QString before = edit->text();
    const KeypadClicks clicks;

    PressKey(scanCode, key, text);

    QCOMPARE(edit->text(), before + text);
    QVERIFY(clicks.answers.isEmpty());
    // The sum of both counters is 0 only if the letter was judged neither right nor wrong.
    QCOMPARE(Form1->CorrectCount + Form1->WrongCount, 0);
    QVERIFY(desktop().sounds.isEmpty());
}

void AnswerKeysTest::keysAnswerNothingWithoutASession()
{
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    // Gives the keys a button to go to, away from the tonic box, where they would be taken as
    // typing.
    Form1->Button1->setFocus();
    const KeypadClicks clicks;
    for (int k = 0; k < 12; ++k) {
        PressPlacedKey(ScanCodes[k], LatinKey(k), LatinText(k));
        PressLetter(CyrillicKey(k), CyrillicText(k));
        // The button must not even look pressed when its key has no question to answer.
        QVERIFY(!Form1->Keypad()[k]->isDown());
    }
    QVERIFY(clicks.answers.isEmpty());

    // The counter-check: once this click has started a session a key answers, so the empty list
    // above was not caused by keys that got lost on the way.
    Form1->Button1->click();
    PressPlacedKey(ScanCodes[3], LatinKey(3), LatinText(3));
    QCOMPARE(clicks.answers, QList<int>{3});
}

void AnswerKeysTest::keysWithAModifierAnswerNothing_data()
{
    QTest::addColumn<int>("modifier");
    QTest::addColumn<quint32>("scanCode");
    // Place 5 is the F, and the test poses a question whose answer is 5, so a key that slipped
    // through would count as right.
    QTest::newRow("Shift, placed") << int(Qt::ShiftModifier) << ScanCodes[5];
    QTest::newRow("Ctrl, placed") << int(Qt::ControlModifier) << ScanCodes[5];
    QTest::newRow("Alt, placed") << int(Qt::AltModifier) << ScanCodes[5];
    QTest::newRow("Meta, placed") << int(Qt::MetaModifier) << ScanCodes[5];
    QTest::newRow("Shift, no place") << int(Qt::ShiftModifier) << 0u;
    QTest::newRow("Ctrl, no place") << int(Qt::ControlModifier) << 0u;
    QTest::newRow("Alt, no place") << int(Qt::AltModifier) << 0u;
}

void AnswerKeysTest::keysWithAModifierAnswerNothing()
{
    QFETCH(int, modifier);
    QFETCH(quint32, scanCode);
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    PoseOverC(true, 5);
    const KeypadClicks clicks;
    const Qt::KeyboardModifiers held(modifier);
    // Shift makes the text a capital; the other modifiers are sent with the small letter.
    const QString text = held == Qt::ShiftModifier ? QStringLiteral("F") : QStringLiteral("f");
    PressKey(scanCode, Qt::Key_F, text, held);
    QVERIFY(clicks.answers.isEmpty());
    QCOMPARE(Form1->CorrectCount + Form1->WrongCount, 0);

    // The same key without a modifier answers. The list holds this one click only, so none of the
    // earlier presses came through late.
    PressPlacedKey(ScanCodes[5], Qt::Key_F, "f");
    QCOMPARE(clicks.answers, QList<int>{5});
}

// Key events as the X server sends them while a key is held: Qt marks the
// repeats it recognises; on a busy machine the halves of a repeat (a release
// and a press at the same moment) reach it apart, or the presses come with no
// release between them. Pressed, released, at a time in milliseconds.
using KeyEvents = QList<std::tuple<QEvent::Type, ulong, bool>>;
// A table column needs the type registered. The alias is needed because the macro would take the
// commas inside the type for separate arguments.
Q_DECLARE_METATYPE(KeyEvents)

void AnswerKeysTest::aHeldKeyActsOnce_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<KeyEvents>("events");
    QTest::addColumn<int>("acts");
    const auto press = QEvent::KeyPress;
    const auto release = QEvent::KeyRelease;
    // The last value of each event says whether Qt has marked it as a repeat.
    const KeyEvents markedByQt{{press, 1000, false}, {press, 1500, true}, {press, 1533, true}, {release, 1600, false}};
    // Each release in the middle has the same time as the press after it, 1500 and then 1533; that
    // is how a repeat is told from a new stroke.
    const KeyEvents pairsAtOneMoment{{press, 1000, false},   {release, 1500, false}, {press, 1500, false},
                                     {release, 1533, false}, {press, 1533, false},   {release, 1600, false}};
    const KeyEvents pressesAlone{
        {press, 1000, false}, {press, 1500, false}, {press, 1533, false}, {release, 1600, false}};
    // Here 200 ms pass between the release at 1100 and the press at 1300, so the second press is a
    // stroke of its own.
    const KeyEvents struckTwice{
        {press, 1000, false}, {release, 1100, false}, {press, 1300, false}, {release, 1400, false}};
    // Both keys go through the same four sequences, which makes eight rows.
    for (const auto& [name, key] : {std::pair{"piano row", int(Qt::Key_D)}, std::pair{"Enter", int(Qt::Key_Return)}}) {
        QTest::addRow("%s, repeats marked by Qt", name) << key << markedByQt << 1;
        QTest::addRow("%s, releases and presses at one moment", name) << key << pairsAtOneMoment << 1;
        QTest::addRow("%s, presses with no release", name) << key << pressesAlone << 1;
        QTest::addRow("%s, struck twice", name) << key << struckTwice << 2;
    }
}

// The piano row answers once, and Enter clicks the focused button once (here
// Stop), for a key held down; a key struck again acts again.
void AnswerKeysTest::aHeldKeyActsOnce()
{
    QFETCH(int, key);
    QFETCH(KeyEvents, events);
    QFETCH(int, acts);
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    // The right answer is 3 while D is answer 4, so the question stays open and a second stroke
    // can be counted.
    PoseOverC(false, 3);
    const KeypadClicks clicks;
    // Enter may end a session with one stroke and start one with the next, so both signals are
    // watched and their counts added.
    QSignalSpy started(Form1, &TForm1::SessionStarted);
    QSignalSpy ended(Form1, &TForm1::SessionEnded);
    const bool enter = key == Qt::Key_Return;
    for (const auto& [type, at, marked] : events) {
        QKeyEvent event(type, key, Qt::NoModifier, enter ? 36 : ScanCodes[4], 0, 0, enter ? "\r" : "d", marked);
        // The time has to be set by hand, since an event built here does not carry one from the
        // window system.
        event.setTimestamp(at);
        // The focus is looked up again for each event, because the one before may have moved it.
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    }
    if (enter) {
        QCOMPARE(ended.count() + started.count(), acts);
        QVERIFY(clicks.answers.isEmpty());
    } else {
        // The round brackets matter: this is a list of `acts` fours, {4, 4} for two strokes,
        // whereas braces would list the two numbers.
        QCOMPARE(clicks.answers, QList<int>(acts, 4));   // a wrong answer, which keeps the question
        QCOMPARE(Form1->WrongCount, acts);
    }
}

void AnswerKeysTest::keysInADialogAnswerNothing()
{
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    PoseOverC(true, 2);
    const KeypadClicks clicks;
    // Set at the end of the function below. A failed wait in there leaves only that function, so
    // without the flag the test could go on without having pressed anything.
    bool pressed = false;
    ModalCloser closer;
    closer.whileOpen = [&](QDialog& dialog) {
        // A dialog counts as active with its owner; it is the window with the input that matters.
        QTRY_COMPARE(QApplication::activeWindow(), &dialog);
        // Each key is tried in four ways: at the dialog's focused widget, at the window with the
        // focus, at the drill window through the window system, and straight at Form1.
        for (int k = 0; k < 12; ++k) {
            PressPlacedKey(ScanCodes[k], LatinKey(k), LatinText(k));   // into the dialog's focus
            PressLetter(CyrillicKey(k), CyrillicText(k));   // into the dialog's window
            QTest::sendKeyEvent(QTest::Click, Form1->windowHandle(), Qt::Key(LatinKey(k)), LatinText(k),
                                Qt::NoModifier);   // the drill window is blocked
            QKeyEvent press(QEvent::KeyPress, LatinKey(k), Qt::NoModifier, ScanCodes[k], 0, 0, LatinText(k));
            QApplication::sendEvent(Form1, &press);   // and not active
        }
        pressed = true;
    };
    // The closer is set up before this, since the checks that follow expect the dialog to have
    // been shown and dealt with.
    Form1->N1->trigger();
    QCOMPARE(closer.shown.size(), 1);
    QVERIFY(pressed);
    QVERIFY(clicks.answers.isEmpty());
    // No button was clicked, and nothing was judged by another way either.
    QCOMPARE(Form1->CorrectCount + Form1->WrongCount, 0);

    // Back in the drill window the same kind of key has to answer again, so the dialog has not
    // switched the keys off for good.
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    Form1->Button1->setFocus();
    PressPlacedKey(ScanCodes[2], Qt::Key_S, "s");
    QCOMPARE(clicks.answers, QList<int>{2});
}

void AnswerKeysTest::keysAnswerOnlyInTheActiveWindow()
{
    PoseOverC(true, 1);
    // A plain window of the same program, not a dialog: Form1 is not blocked by it, only inactive.
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!Form1->isActiveWindow());
    const KeypadClicks clicks;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_W, Qt::NoModifier, ScanCodes[1], 0, 0, "w");
    // Sent straight to a button of the drill window, past the usual choice by focus, so the
    // program itself has to notice that its window is not active.
    QApplication::sendEvent(Form1->Button1, &press);
    QVERIFY(clicks.answers.isEmpty());

    other.close();
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    // The very same event now answers. Only the active window has changed, so that alone decided.
    QApplication::sendEvent(Form1->Button1, &press);
    QCOMPARE(clicks.answers, QList<int>{1});
}

void AnswerKeysTest::tooltipsNameTheKeys()
{
    QStringList tips;
    for (QPushButton* button : Form1->Keypad())
        tips << button->toolTip();
    // The letters are written out in the order of the keypad, the same as in LatinRow, so a tip on
    // the wrong button fails here.
    QCOMPARE(tips,
             QStringList({"Клавиша A", "Клавиша W", "Клавиша S", "Клавиша E", "Клавиша D", "Клавиша F", "Клавиша T",
                          "Клавиша G", "Клавиша Y", "Клавиша H", "Клавиша U", "Клавиша J"}));
}

// Supplies a main function that creates the application object and runs the slots. The moc output
// is included after it because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_MAIN(AnswerKeysTest)
#include "tst_answerkeys.moc"
