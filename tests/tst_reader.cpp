// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/About.h"
#include "dialogs/Settings.h"
#include "dialogs/Stat.h"
#include "drill/Gp.h"
#include "drill/PianoKeys.h"
#include "support/DrillDriver.h"
#include "support/ProgramTest.h"
#include "support/ReaderEars.h"
#include "tables/SpokenNames.h"
#include "widgets/SpokenTextChanges.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

namespace {

// A piano-row key as a key made by a program sends it: its letter decides.
void PressKey(int key, const QString& letter)
{
    QWidget* focus = QApplication::focusWidget();
    SendKeyClick(focus ? focus : Form1, key, letter);
}

QString Relations(QAccessibleInterface& iface)
{
    QStringList labels;
    for (const auto& [other, relation] : iface.relations(QAccessible::Label))
        labels << other->object()->objectName();
    return labels.join(u',');
}

struct Control {
    QString window;
    QString object;
    QAccessible::Role role;
    QString name;
    QString description;
    QString labelledBy;
    bool shown;
};

// Every accessible object of a window that stands for a control of the design,
// depth first, as a reader walks the window.
void CollectControls(const QString& window, QAccessibleInterface* iface, QList<Control>& controls)
{
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        if (!child)
            continue;
        const QObject* object = child->object();
        if (object && !object->objectName().isEmpty() && !object->objectName().startsWith(u"qt_"))
            controls << Control{window,
                                object->objectName(),
                                child->role(),
                                child->text(QAccessible::Name),
                                child->text(QAccessible::Description),
                                Relations(*child),
                                !child->state().invisible};
        CollectControls(window, child, controls);
    }
}

// The roles a reader stops at, as against the panes and frames between them.
bool IsReachable(QAccessible::Role role)
{
    return role != QAccessible::Client && role != QAccessible::Pane && role != QAccessible::Border
        && role != QAccessible::Separator && role != QAccessible::Window && role != QAccessible::Dialog
        && role != QAccessible::MenuBar && role != QAccessible::PopupMenu;
}

// A reader follows the focus, which only the active window has.
bool ActivateDrillWindow(ReaderEars& ears)
{
    Form1->activateWindow();
    const bool active = QTest::qWaitForWindowActive(Form1);
    ears.heard.clear();
    return active;
}

// A session started with the drill window active, on C, asking degree 5.
bool StartSessionHeard(ReaderEars& ears)
{
    if (!ears.bridgeActive || !ActivateDrillWindow(ears))
        return false;
    ScriptNextDraws(3, 7);
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    return true;
}

QList<Control> ControlsOfTheFourWindows()
{
    QList<Control> controls;
    for (const auto& [name, window] : ProgramWindows())
        CollectControls(name, QAccessible::queryAccessibleInterface(window), controls);
    return controls;
}

}   // namespace

class ReaderTest : public ProgramTest {
    Q_OBJECT

private slots:
    void everyControlHasASpokenName();
    void namesAReaderSays_data();
    void namesAReaderSays();
    void captionsLabelWhatTheyCaption_data();
    void captionsLabelWhatTheyCaption();
    void readerHearsQuestionJudgementAndCountsButNoTick();
    void readerHearsTheJournalStopAndResume();
    void readerHearsTenAnswersAskedByEar();
    void readerHearsTheTimeWithTheFocusOnStop();
    void statisticsSayTheirSummaryOnOk();
    void readerHearsEachValueOfASpinBox();
    void replacedTextIsToldInWords();
    void focusComesBackFromADialog_data();
    void focusComesBackFromADialog();
};

// The table of every control of the four windows, as a reader finds them;
// none is nameless, named by its object name or by a bare number.
void ReaderTest::everyControlHasASpokenName()
{
    const QRegularExpression objectName(QStringLiteral("^(Button|Label|Edit|CheckBox|ComboBox|RadioGroup|Image)\\d"));
    const QRegularExpression aWord(QStringLiteral("\\p{L}"));
    QStringList table;
    for (const Control& control : ControlsOfTheFourWindows()) {
        if (!IsReachable(control.role))
            continue;
        table << QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6")
                     .arg(control.window, control.object, QString::number(control.role, 16), control.name,
                          control.labelledBy, control.description);
        QVERIFY2(control.name.contains(aWord) && !control.name.contains(objectName),
                 qPrintable(control.window + u' ' + control.object + QStringLiteral(": \"") + control.name + u'"'));
    }
    qInfo().noquote() << "window | control | role | name | labelled by | description\n" + table.join(u'\n');
}

void ReaderTest::namesAReaderSays_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("name");
    QTest::newRow("keypad C") << "Form1"
                              << "Button2"
                              << "до";
    QTest::newRow("keypad C#/Db") << "Form1"
                                  << "Button3"
                                  << "до-диез или ре-бемоль";
    QTest::newRow("keypad B") << "Form1"
                              << "Button13"
                              << "си";
    QTest::newRow("the focus target") << "Form1"
                                      << "Button14"
                                      << "Вопрос не задан";
    QTest::newRow("the focus target's twin") << "Form1"
                                             << "Button14Twin"
                                             << "Вопрос не задан";
    QTest::newRow("the tonic's caption, with the tonic in words") << "Form1"
                                                                  << "Label1"
                                                                  << "Тоника: до";
    QTest::newRow("the statistics' OK") << "Form4"
                                        << "Button1"
                                        << "OK";
    QTest::newRow("the wrong-answer mark") << "Form1"
                                           << "Image1"
                                           << "Неверно";
    QTest::newRow("the clock") << "Form1"
                               << "Label3"
                               << "Прошло времени: 00:00";
    QTest::newRow("right answers") << "Form1"
                                   << "Label5"
                                   << "Правильных ответов: 0";
    QTest::newRow("wrong answers") << "Form1"
                                   << "Label6"
                                   << "Неправильных ответов: 0";
    QTest::newRow("the asked item") << "Form1"
                                    << "Label10"
                                    << "Ступень: _";
    QTest::newRow("the question line") << "Form1"
                                       << "Label7"
                                       << "Вопрос не задан";
    QTest::newRow("session time") << "Form4"
                                  << "Label5"
                                  << "Время сессии: 0";
    QTest::newRow("all answers") << "Form4"
                                 << "Label6"
                                 << "Всего ответов: 0";
    QTest::newRow("minutes") << "Form3"
                             << "Edit1"
                             << "Продолжительность сессии, минут";
    QTest::newRow("seconds") << "Form3"
                             << "Edit2"
                             << "Предлагать ответить через, секунд";
    QTest::newRow("a step up") << "Form3"
                               << "UpArrow"
                               << "Больше";
}

void ReaderTest::namesAReaderSays()
{
    QFETCH(QString, window);
    QFETCH(QString, object);
    QFETCH(QString, name);
    QWidget* control = ProgramWindow(window)->findChild<QWidget*>(object);
    QVERIFY(control);
    QCOMPARE(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name), name);
}

void ReaderTest::captionsLabelWhatTheyCaption_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("labelled");
    QTest::addColumn<QString>("caption");
    QTest::newRow("tonic box") << "Form1"
                               << "ComboBox1"
                               << "Label1";
    QTest::newRow("clock") << "Form1"
                           << "Label3"
                           << "Label4";
    QTest::newRow("right answers") << "Form1"
                                   << "Label5"
                                   << "Label8";
    QTest::newRow("wrong answers") << "Form1"
                                   << "Label6"
                                   << "Label9";
    QTest::newRow("asked item") << "Form1"
                                << "Label10"
                                << "Label2";
    QTest::newRow("session time") << "Form4"
                                  << "Label5"
                                  << "Label1";
    QTest::newRow("all answers") << "Form4"
                                 << "Label6"
                                 << "Label2";
    QTest::newRow("right answers in the statistics") << "Form4"
                                                     << "Label7"
                                                     << "Label3";
    QTest::newRow("wrong answers in the statistics") << "Form4"
                                                     << "Label8"
                                                     << "Label4";
}

void ReaderTest::captionsLabelWhatTheyCaption()
{
    QFETCH(QString, window);
    QFETCH(QString, labelled);
    QFETCH(QString, caption);
    QWidget* control = ProgramWindow(window)->findChild<QWidget*>(labelled);
    QCOMPARE(Relations(*QAccessible::queryAccessibleInterface(control)), caption);
}

// Start, a right answer, a wrong one, the time key, Stop; the clock ticking
// meanwhile says nothing.
void ReaderTest::readerHearsQuestionJudgementAndCountsButNoTick()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("Qt passes accessibility events on only with a display's bridge: tst_reader_on_bus runs this");
    ReaderEars ears;
    QVERIFY(StartSessionHeard(ears));
    const QString keys = "Ответ: клавиши A S D F G H J и W E T Y U; R: вопрос ещё раз; I: время и счёт";
    QCOMPARE(ears.heard, QStringList({"Start — " + keys, "до: ступень 5?"}));

    ears.heard.clear();
    ScriptNextDraws(5, 4);
    PressKey(Qt::Key_G, "g");   // G: the 5th degree over C
    QCOMPARE(Form1->CorrectCount, 1);
    QCOMPARE(ears.heard, QStringList({"Верно. до: ступень 3?"}));

    ears.heard.clear();
    PressKey(Qt::Key_A, "a");   // C, not E
    PressKey(Qt::Key_S, "s");   // D, not E
    QCOMPARE(ears.heard, QStringList({"Неверно, ошибок: 1. до: ступень 3?", "Неверно, ошибок: 2. до: ступень 3?"}));

    ears.heard.clear();
    ears.events.clear();
    Tick(65);
    QCOMPARE(ears.events, QStringList());
    QCOMPARE(Form1->Label3->text(), QString("01:05"));
    QCOMPARE(QAccessible::queryAccessibleInterface(Form1->Label3)->text(QAccessible::Name),
             QString("Прошло времени: 01:05"));

    PressKey(Qt::Key_I, "i");
    QCOMPARE(ears.heard,
             QStringList({"Прошло времени: 1 минута 5 секунд. Правильных ответов: 1. Неправильных ответов: 2."}));
}

// The mark "Дневник не ведётся" is said as it comes and goes, with the
// question after it, and once: another cause meanwhile says nothing more.
void ReaderTest::readerHearsTheJournalStopAndResume()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("Qt passes accessibility events on only with a display's bridge: tst_reader_on_bus runs this");
    ReaderEars ears;
    QVERIFY(StartSessionHeard(ears));
    ScriptNextDraws(5, 4);
    PressKey(Qt::Key_G, "g");   // the journal meets the fault with an answer, which leaves the focus as it is
    ears.heard.clear();
    Form1->ShowJournalTrouble("диск заполнен");
    Form1->ShowJournalTrouble("ошибка записи на диск");
    Form1->ShowJournalTrouble(QString());
    QCOMPARE(ears.heard,
             QStringList({"Дневник занятий не ведётся: диск заполнен. Ответы ждут в памяти и будут "
                          "записаны, как только это станет возможно. до: ступень 3?",
                          "Дневник снова ведётся. до: ступень 3?"}));
}

// Ten answers of a session asked only by ear, with a random tonic: the reader
// says each judgement and the question after it, and the time key the counts.
void ReaderTest::readerHearsTenAnswersAskedByEar()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("Qt passes accessibility events on only with a display's bridge: tst_reader_on_bus runs this");
    Form3->CheckBox7->setChecked(true);
    Form3->CheckBox8->setChecked(true);
    Form1->RadioGroup1->SetItemIndex(1);
    ReaderEars ears;
    QVERIFY(ears.bridgeActive);
    QVERIFY(ActivateDrillWindow(ears));
    ScriptNextDraws(2, 7);
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    const QList<bool> answersRight = {true, false, true, true, false, false, true, true, false, true};
    for (int i = 0; i < answersRight.size(); ++i) {
        Tick(4);
        const qsizetype before = ears.heard.size();
        ScriptNextDraws((i * 5 + 1) % 12, (i * 7 + 3) % 12);
        const int right = RightAnswerTo(Form1->ComboBox1->ItemIndex(), Form1->Question, true);
        const QString key = PianoKeyLetter(answersRight[i] ? right : (right + 1) % 12);
        PressKey(Qt::Key_A + (key.front().unicode() - u'A'), key.toLower());
        QCOMPARE(ears.heard.size(), before + 1);
        QVERIFY(ears.heard.last().startsWith(answersRight[i] ? "Верно. Вопрос " : "Неверно, ошибок: "));
    }
    PressKey(Qt::Key_I, "i");
    QCOMPARE(ears.heard.last(), QString("Прошло времени: 40 секунд. Правильных ответов: 6. Неправильных ответов: 4."));
    qInfo().noquote() << "What a reader says over ten answers asked only by ear:\n" + ears.heard.join(u'\n');
}

// The focus still on Start/Stop, as where a learner tabbed back to it: the key
// I moves the focus, and with it what is said, off the button.
void ReaderTest::readerHearsTheTimeWithTheFocusOnStop()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("Qt passes accessibility events on only with a display's bridge: tst_reader_on_bus runs this");
    ReaderEars ears;
    QVERIFY(StartSessionHeard(ears));
    ears.heard.clear();
    Form1->Button1->setFocus();
    Tick(7);
    PressKey(Qt::Key_I, "i");
    Tick(1);
    PressKey(Qt::Key_I, "i");
    QCOMPARE(ears.heard,
             QStringList({"Stop", "Прошло времени: 7 секунд. Правильных ответов: 0. Неправильных ответов: 0.",
                          "Прошло времени: 8 секунд. Правильных ответов: 0. Неправильных ответов: 0."}));
}

// The statistics window opens on its OK, which says the figures, each caption
// once and the time in words; OK closes it.
void ReaderTest::statisticsSayTheirSummaryOnOk()
{
    Form4->WriteFigures("01:32", {7, 3});
    QCOMPARE(QAccessible::queryAccessibleInterface(Form4->Button1)->text(QAccessible::Description),
             QString("Время сессии: 1 минута 32 секунды. Всего ответов: 10. Правильных ответов: 7. "
                     "Неправильных ответов: 3."));
    QVERIFY(Form4->Button1->isDefault());
    Form4->show();
    QTest::mouseClick(Form4->Button1, Qt::LeftButton);
    QVERIFY(!Form4->isVisible());
}

// Orca says a spin box's value as it changes: each step of the Up key is told.
void ReaderTest::readerHearsEachValueOfASpinBox()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("Qt passes accessibility events on only with a display's bridge: tst_reader_on_bus runs this");
    ReaderEars ears;
    QVERIFY(ears.bridgeActive);
    Form3->show();
    Form3->Edit1->setText("1");
    ears.events.clear();
    QTest::keyClick(Form3->Edit1, Qt::Key_Up);
    QTest::keyClick(Form3->Edit1, Qt::Key_Up);
    QCOMPARE(ears.events.filter("ValueChanged"),
             QStringList({"ValueChanged Edit1: Продолжительность сессии, минут",
                          "ValueChanged Edit1: Продолжительность сессии, минут"}));
    QCOMPARE(QAccessible::queryAccessibleInterface(Form3->Edit1)->valueInterface()->currentValue().toInt(), 3);
}

// A text that fills a field at once, as an item chosen by the arrows in the
// tonic box does, is told in words; a letter typed is told as typed.
void ReaderTest::replacedTextIsToldInWords()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("Qt passes accessibility events on only with a display's bridge: tst_reader_on_bus runs this");
    ReaderEars ears;
    QVERIFY(ears.bridgeActive);
    QLineEdit field;
    SpeakReplacedTextAs(field, SpokenNoteName);
    field.show();

    field.setText(QStringLiteral("C#/Db"));
    field.setText(QStringLiteral("D"));
    field.clear();
    QTest::keyClicks(&field, QStringLiteral("C#"));

    QCOMPARE(ears.texts, QStringList({"до-диез или ре-бемоль", "ре", "C", "#"}));
}

void ReaderTest::focusComesBackFromADialog_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("Настройки") << "N1";
    QTest::newRow("О программе") << "N2";
}

// Opened from the menu bar, which holds the focus meanwhile: closed, the focus
// is back on the control that had it before, where a reader says it.
void ReaderTest::focusComesBackFromADialog()
{
    QFETCH(QString, item);
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    Form1->Button1->setFocus();
    Form1->MainMenu1->setFocus();
    QCOMPARE(QApplication::focusWidget(), Form1->MainMenu1);
    ModalCloser closer;
    Form1->findChild<QAction*>(item)->trigger();
    QCOMPARE(closer.shown.size(), 1);
    QCOMPARE(Form1->focusWidget(), Form1->Button1);
}

QTEST_MAIN(ReaderTest)
#include "tst_reader.moc"
