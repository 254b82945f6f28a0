// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Tag.h"
#include "dialogs/About.h"
#include "dialogs/Settings.h"
#include "dialogs/Stat.h"
#include "drill/Gp.h"
#include "platform/Timer.h"
#include "platform/TrayIcon.h"
#include "support/ProgramTest.h"
#include "widgets/Label.h"

#include <QMenuBar>
#include <QRadioButton>
#include <QtTest>


// Compares the windows Form1 to Form4 with their designed look and their state before use:
// geometry, texts, captions, fonts, tab order, menus and defaults. The table-driven checks come in
// pairs: a _data slot fills the rows, and its partner runs once for each row, in most cases
// getting the window by name from ProgramWindow and the control by its object name. The other
// slots mainly read the members of Form1, Form2 and Form3 directly, and the label check builds a
// window of its own. Object names are therefore part of what is tested, and renaming a control
// breaks its rows.
class WindowsTest : public ProgramTest {
    Q_OBJECT

public:
    // The drill window is asked for hidden because windowsHaveTheirCaptionsSizesAndBorders first
    // verifies that a window is not visible and only then shows it.
    WindowsTest()
        : ProgramTest(Styled::Yes, DrillWindow::Hidden)
    {
    }

private slots:
    void controlsStandWhereDesigned_data();
    void controlsStandWhereDesigned();
    void labelsFitTheirTextHoweverItIsSet_data();
    void labelsFitTheirTextHoweverItIsSet();
    void windowsHaveTheirCaptionsSizesAndBorders_data();
    void windowsHaveTheirCaptionsSizesAndBorders();
    void fontsAreTheDesignedOnes_data();
    void fontsAreTheDesignedOnes();

    void drillWindowStartsIdle();
    void keypadCarriesAnswerNumbersAndSounds();
    void drillWindowTabOrder();
    void settingsTabOrder();
    void drillWindowMenusAndComponents();
    void radioGroupsHoldTheirItems_data();
    void radioGroupsHoldTheirItems();
    void settingsStartAtTheirDefaults();
    void settingsFitASmallScreen();
    void aboutBoxNamesTheReleaseAndAContact();
};

void WindowsTest::controlsStandWhereDesigned_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("sizedToText");

    // Names each row after its window and control, such as "Form1.Label1", so that a failure tells
    // which control is off. Rows passing true for the last argument are the labels whose size
    // follows their text.
    auto row = [](const char* window, const char* control, QRect geometry, const QString& text, bool sized = false) {
        QTest::addRow("%s.%s", window, control) << QString(window) << QString(control) << geometry << text << sized;
    };
    row("Form1", "RadioGroup1", {8, 8, 185, 97}, "Какая тоника?");
    row("Form1", "RadioGroup2", {8, 111, 185, 97}, "Что отгадываем?");
    row("Form1", "Label1", {216, 16, 51, 16}, "Тоника:", true);
    row("Form1", "ComboBox1", {273, 15, 65, 21}, "C");
    row("Form1", "Label2", {402, 16, 59, 16}, "Ступень:", true);
    row("Form1", "Label10", {467, 18, 6, 13}, "_", true);
    row("Form1", "Label7", {559, 18, 60, 23}, "_____", true);
    row("Form1", "Image1", {715, 0, 60, 53}, "");
    row("Form1", "Bevel2", {199, 59, 570, 14}, "");
    const QStringList notes = {"C", "C#/Db", "D", "D#/Eb", "E", "F", "F#/Gb", "G", "G#/Ab", "A", "A#/Bb", "B"};
    // The keypad runs from Button2 to Button13 in semitone order. Each button is 42 px wide and
    // they start 48 px apart, so k = 3 gives Button5 at x = 199 + 144 = 343 with the text "D#/Eb".
    // The last one ends at 199 + 528 + 42 = 769, level with the right end of both bevels.
    for (int k = 0; k < 12; ++k) {
        // The array has to be a named variable that outlives the call, since constData() only
        // points into it; the lambda copies the characters into a QString.
        const QByteArray name = "Button" + QByteArray::number(k + 2);
        row("Form1", name.constData(), {199 + 48 * k, 92, 42, 30}, notes[k]);
    }
    row("Form1", "Bevel1", {199, 136, 570, 9}, "");
    row("Form1", "Label4", {199, 159, 88, 13}, "Прошло времени:", true);
    row("Form1", "Label3", {293, 159, 28, 13}, "00:00", true);
    row("Form1", "Label8", {369, 159, 112, 13}, "Правильных ответов:", true);
    row("Form1", "Label5", {495, 159, 6, 13}, "0", true);
    row("Form1", "Label9", {583, 159, 124, 13}, "Неправильных ответов:", true);
    row("Form1", "Label6", {720, 159, 6, 13}, "0", true);
    row("Form1", "Button1", {199, 185, 576, 21}, "Start");
    // At x = 1950 this button lies far outside the 793 px wide client area, so it is never seen,
    // yet it still takes part in the tab order.
    row("Form1", "Button14", {1950, 136, 75, 25}, "Button14");

    row("Form3", "CheckBox1", {16, 20, 337, 17}, "Показывать окно статистики по окончанию сессии");
    row("Form3", "CheckBox2", {16, 53, 233, 17}, "Продолжительность сессии (в минутах):");
    row("Form3", "Edit1", {259, 51, 48, 21}, "1");
    row("Form3", "UpDown1", {305, 51, 16, 21}, "");
    row("Form3", "Edit2", {259, 84, 48, 21}, "60");
    row("Form3", "UpDown2", {305, 84, 16, 21}, "");
    row("Form3", "CheckBox3", {16, 84, 233, 17}, "Предлагать ответить (в секундах):");
    row("Form3", "CheckBox4", {351, 84, 58, 17}, "Сигнал");
    row("Form3", "CheckBox5", {16, 117, 265, 17}, "Прятать в трей после правильного ответа");
    row("Form3", "CheckBox6", {16, 148, 177, 17}, "Звуковое сопровождение");
    row("Form3", "GroupBox1", {8, 184, 417, 193}, "Отображение энгармонизмов");
    // Positions count from the parent widget, not from the dialog. This group is a child of
    // GroupBox1, which stands at (8, 184), so its corner (16, 24) is at (24, 208) in the
    // coordinates that GroupBox1 itself uses.
    row("Form3", "RadioGroup1", {16, 24, 169, 81}, "Тоника");
    row("Form3", "RadioGroup2", {16, 111, 169, 66}, "Номера ступеней");
    row("Form3", "RadioGroup3", {200, 24, 201, 153}, "Ноты");
    row("Form3", "GroupBox2", {8, 383, 417, 183}, "На слух");
    row("Form3", "CheckBox7", {16, 20, 233, 17}, "Проигрывать тонику и ноту вопроса");
    row("Form3", "CheckBox8", {16, 44, 233, 17}, "Только на слух (скрывать вопрос)");
    row("Form3", "RadioGroup4", {16, 68, 177, 81}, "Перед вопросом");
    row("Form3", "RadioGroup5", {200, 68, 209, 81}, "Нота вопроса");
    row("Form3", "CheckBox11", {16, 157, 297, 17}, "После ошибки — разрешение в тонику");
    row("Form3", "GroupBox3", {433, 144, 417, 46}, "Дневник");
    row("Form3", "CheckBox9", {16, 20, 297, 17}, "Запоминать настройки и вести дневник занятий");
    row("Form3", "GroupBox4", {433, 8, 417, 128}, "Что спрашивать");
    // The degree boxes lie as on a keyboard: the altered ones above, between the naturals.
    const QStringList degrees = {"1", "1#/2b", "2", "2#/3b", "3", "4", "4#/5b", "5", "5#/6b", "6", "6#/7b", "7"};
    // Left edges of the natural degrees, 58 px apart; a zero marks an altered degree. Two zeros
    // never stand side by side and the first entry is not zero, so the entry before a zero is
    // always a usable natural.
    const int naturalX[] = {16, 0, 74, 0, 132, 190, 0, 248, 0, 306, 0, 364};
    for (int k = 0; k < 12; ++k) {
        const QByteArray name = "DegreeBox" + QByteArray::number(k);
        const bool natural = naturalX[k] != 0;
        // An altered degree starts 29 px, half a step, to the right of the natural before it and
        // one line higher. For k = 3 the natural before it is at 74, so the box "2#/3b" stands at
        // x = 103, y = 20 and is 56 px wide.
        row("Form3", name.constData(),
            natural ? QRect(naturalX[k], 44, 44, 17) : QRect(naturalX[k - 1] + 29, 20, 56, 17), degrees[k]);
    }
    row("Form3", "Button3", {16, 72, 75, 20}, "Все");
    row("Form3", "Button4", {99, 72, 105, 20}, "Ступени лада");
    row("Form3", "Label1", {222, 74, 30, 16}, "Лад:");
    row("Form3", "ComboBox2", {256, 71, 152, 21}, "мажор");
    row("Form3", "CheckBox10", {16, 102, 297, 17}, "Повторять ошибки");
    row("Form3", "Button1", {232, 574, 105, 20}, "По умолчанию");
    row("Form3", "Button2", {350, 574, 75, 20}, "OK");

    // Right-aligned captions ending at x = 195 and wide enough for the longest.
    row("Form4", "Label1", {4, 8, 191, 18}, "Время сессии:");
    row("Form4", "Label2", {4, 32, 191, 18}, "Всего ответов:");
    row("Form4", "Label3", {4, 56, 191, 18}, "Правильных ответов:");
    row("Form4", "Label4", {4, 80, 191, 18}, "Неправильных ответов:");
    // The values Label5 to Label8 share the rows of the captions Label1 to Label4: i = 3 gives
    // Label8 at y = 8 + 72 = 80, beside "Неправильных ответов:". Starting at x = 210, they leave
    // 15 px after the captions' right edge.
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = "Label" + QByteArray::number(5 + i);
        row("Form4", name.constData(), {210, 8 + 24 * i, 10, 18}, "0", true);
    }
}

// Labels sized to their text keep their top-left corner; everything else keeps
// its whole box.
void WindowsTest::controlsStandWhereDesigned()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(bool, sizedToText);

    // The search by object name goes through all levels of children, so controls inside group
    // boxes are found too. Names such as Label1 occur in several windows, which is why the window
    // is chosen first.
    auto* widget = ProgramWindow(window)->findChild<QWidget*>(control);
    QVERIFY2(widget, "no such control");
    if (sizedToText) {
        QCOMPARE(widget->pos(), geometry.topLeft());
        // The width and height in the table are not compared for these labels, because they depend
        // on how the font is measured; the label must instead be exactly as large as it asks to
        // be.
        QCOMPARE(widget->size(), widget->sizeHint());
    } else {
        QCOMPARE(widget->geometry(), geometry);
        // A fixed box could hide the end of a longer text, so labels and all kinds of buttons,
        // check boxes included, must also ask for no more width than the box gives them.
        if (qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget))
            QVERIFY2(widget->sizeHint().width() <= geometry.width(), "text cut off");
    }
    // Controls without a text, such as the bevels and the image, are listed with an empty string,
    // so ShownText has to return an empty text for them.
    QCOMPARE(ShownText(widget), text);
}

// Through the label's own type or through QLabel, on a shown window or on one
// shown later: the label grows to the right from its corner.
void WindowsTest::labelsFitTheirTextHoweverItIsSet_data()
{
    QTest::addColumn<bool>("windowShown");
    QTest::newRow("on a shown window") << true;
    QTest::newRow("on a window shown later") << false;
}

void WindowsTest::labelsFitTheirTextHoweverItIsSet()
{
    QFETCH(bool, windowShown);
    QWidget window;
    window.resize(400, 100);
    // The window owns the label through the parent link and deletes it when the function ends, so
    // it needs no delete of its own.
    auto* label = new Label(&window);
    label->move(12, 20);
    label->setText("0");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The window is shown first in both cases, so that the short size is taken from a label that
    // has really been on screen; only then is it hidden for the second row.
    const QSize shortSize = label->size();
    if (!windowShown)
        window.hide();

    // QLabel::setText is not virtual, so calling it through the base type passes by any setText
    // that Label declares. The label has to follow the new text even then.
    static_cast<QLabel*>(label)->setText("Правильных ответов: 12345");
    if (!windowShown)
        window.show();
    // The new size may come only with a later event, so this comparison is repeated while events
    // are processed, until it holds or times out. The two checks after it rely on the resizing
    // being finished.
    QTRY_COMPARE(label->size(), label->sizeHint());
    QVERIFY(label->width() > shortSize.width());
    QCOMPARE(label->pos(), QPoint(12, 20));
}

void WindowsTest::windowsHaveTheirCaptionsSizesAndBorders_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("clientSize");
    QTest::newRow("drill window") << "Form1"
                                  << "Ладовик" << QSize(793, 218);
    QTest::newRow("about box") << "Form2"
                               << "О программе" << QSize(210, 98);
    QTest::newRow("settings") << "Form3"
                              << "Настройки" << QSize(858, 599);
    QTest::newRow("statistics") << "Form4"
                                << "Статистика" << QSize(289, 145);
}

void WindowsTest::windowsHaveTheirCaptionsSizesAndBorders()
{
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(QSize, clientSize);
    QWidget* form = ProgramWindow(window);
    QCOMPARE(form->windowTitle(), caption);
    // The drill window is a main window with a menu bar, so its designed size is that of the
    // central widget below the bar. The other windows have no such split and are measured whole.
    QWidget* client = window == "Form1" ? Form1->centralWidget() : form;
    // Equal minimum and maximum sizes pin the area to the designed size, and this can be checked
    // before the window has ever been shown.
    QCOMPARE(client->minimumSize(), clientSize);
    QCOMPARE(client->maximumSize(), clientSize);
    QVERIFY(!form->isVisible());

    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));
    // The drill window alone may be minimized. The cast to bool is needed because QCOMPARE wants
    // the same type on both sides.
    QCOMPARE(bool(flags & Qt::WindowMinimizeButtonHint), window == "Form1");

    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // The actual size is read only after the window is exposed, since a widget that was never
    // shown may not have been laid out yet.
    QCOMPARE(client->size(), clientSize);
    QCOMPARE(form->minimumSize(), form->maximumSize());   // not resizable
    // Puts the window back into the hidden state that this function requires at its start.
    form->hide();
}

void WindowsTest::fontsAreTheDesignedOnes_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::newRow("drill window") << "Form1"
                                  << "Label4" << 11 << false;
    QTest::newRow("keypad") << "Form1"
                            << "Button2" << 11 << false;
    QTest::newRow("tonic caption") << "Form1"
                                   << "Label1" << 13 << true;
    QTest::newRow("asked item caption") << "Form1"
                                        << "Label2" << 13 << true;
    QTest::newRow("question line") << "Form1"
                                   << "Label7" << 19 << true;
    QTest::newRow("settings") << "Form3"
                              << "CheckBox1" << 11 << false;
    QTest::newRow("settings group") << "Form3"
                                    << "RadioGroup3" << 11 << false;
    QTest::newRow("statistics caption") << "Form4"
                                        << "Label1" << 15 << true;
    QTest::newRow("statistics value") << "Form4"
                                      << "Label8" << 15 << true;
    QTest::newRow("about") << "Form2"
                           << "Label1" << 11 << false;
}

void WindowsTest::fontsAreTheDesignedOnes()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    auto* widget = ProgramWindow(window)->findChild<QWidget*>(control);
    QVERIFY(widget);
    // These windows may never have been shown, and a widget normally gets its final font from the
    // style when it is first shown. Without this call font() could still return the font from
    // before that step.
    widget->ensurePolished();
    // QFontInfo describes the font that is really used, not the one asked for. If Tahoma cannot be
    // found, the family of its substitute appears here and the check fails.
    const QFontInfo font(widget->font());
    QCOMPARE(font.family(), QString("Tahoma"));
    QCOMPARE(font.pixelSize(), pixelSize);
    QCOMPARE(font.bold(), bold);
}

void WindowsTest::drillWindowStartsIdle()
{
    QCOMPARE(Tag(Form1->Button1), 0);
    // No answer can be given before a session starts, so the whole keypad is disabled, while the
    // controls that choose the drill stay enabled.
    for (QPushButton* button : Form1->Keypad())
        QVERIFY(!button->isEnabled());
    QVERIFY(Form1->RadioGroup1->isEnabled());
    QVERIFY(Form1->RadioGroup2->isEnabled());
    QCOMPARE(Form1->RadioGroup1->ItemIndex(), 0);
    QCOMPARE(Form1->RadioGroup2->ItemIndex(), 1);
    QVERIFY(Form1->ComboBox1->isEnabled());
    QVERIFY(Form1->ComboBox1->isEditable());
    QCOMPARE(Form1->ComboBox1->ItemIndex(), 0);
    QCOMPARE(Form1->ComboBox1->count(), 12);
    QCOMPARE(Form1->ComboBox1->itemText(11), QString("B"));
    QCOMPARE(Form1->ComboBox1->maxVisibleItems(), 8);
    // With the window itself hidden, isVisible() would be false for every child. isHidden() tells
    // whether the image itself is kept hidden, although its picture is already loaded.
    QVERIFY(Form1->Image1->isHidden());
    QVERIFY(!Form1->Image1->pixmap().isNull());
    QCOMPARE(Form1->Image1->pixmap().size(), QSize(48, 48));
    QVERIFY(!Form1->Timer1->Enabled());
    QVERIFY(!Form1->Timer2->Enabled());
    // The intervals are set in advance, so they can be checked while both timers are still off.
    QCOMPARE(Form1->Timer1->Interval(), 1000);
    QCOMPARE(Form1->Timer2->Interval(), 800);
    QVERIFY(!Form1->TrayIcon1->Visible());

    QCOMPARE(Form1->Question, 0);
    QCOMPARE(Form1->Minutes, 0);
    // QCOMPARE does not convert between integer types, so the zero has to be a qint64 like the
    // counter.
    QCOMPARE(Form1->Seconds, qint64(0));
    QCOMPARE(Form1->ReminderSeconds, qint64(0));
    QCOMPARE(Form1->CorrectCount, 0);
    QCOMPARE(Form1->WrongCount, 0);
    QVERIFY(Form1->ClockText.isEmpty());
    QCOMPARE(Form1->LastTonicDraw, 0);
    QCOMPARE(Form1->LastQuestionDraw, 0);
    QVERIFY(Form1->AskNote);
}

void WindowsTest::keypadCarriesAnswerNumbersAndSounds()
{
    const QStringList sounds = {"c1", "c_1", "d1", "d_1", "e1", "f1", "f_1", "g1", "g_1", "a1", "a_1", "b1"};
    const auto keypad = Form1->Keypad();
    QCOMPARE(keypad.size(), 12);
    // The index k ties together the object name, the tag and the sound, in the same semitone order
    // as the captions in controlsStandWhereDesigned_data. For k = 3 this is Button5 with tag 3 and
    // "d_1.wav", the button labelled "D#/Eb".
    for (int k = 0; k < 12; ++k) {
        QCOMPARE(keypad[k]->objectName(), QString("Button%1").arg(k + 2));
        QCOMPARE(Tag(keypad[k]), k);
        QCOMPARE(keypad[k]->property("SoundFile").toString(), sounds[k] + ".wav");
        QCOMPARE(keypad[k]->cursor().shape(), Qt::PointingHandCursor);
    }
}

void WindowsTest::drillWindowTabOrder()
{
    // The focus target follows Stop, so that a learner whose answer left the
    // focus there reaches Stop with one Shift+Tab; its twin is no stop of its own.
    QStringList expected = {"ComboBox1",        "RadioGroup1Item0", "RadioGroup1Item1", "RadioGroup2Item0",
                            "RadioGroup2Item1", "Button1",          "Button14"};
    for (int k = 2; k <= 13; ++k)
        expected << QString("Button%1").arg(k);

    QStringList chain;
    QWidget* widget = Form1->ComboBox1;
    // The focus chain is a ring, so the walk ends when it comes back to ComboBox1; the limit of 40
    // names is a second way out.
    do {
        // The focus policy is tested and not whether the widget is enabled, so the keypad buttons
        // are listed although they are disabled while the drill is idle.
        if (widget->focusPolicy() & Qt::TabFocus)
            chain << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != Form1->ComboBox1 && chain.size() < 40);
    // Widgets without a name and the line edit that Qt places inside a spin box are inner parts of
    // other controls, so they are dropped before comparing.
    chain.removeAll(QString());
    chain.removeAll("qt_spinbox_lineedit");
    // Only the first 19 names are compared, the seven listed above and the twelve keypad buttons;
    // whatever follows them in the chain is left open.
    QCOMPARE(chain.mid(0, expected.size()), expected);
}

void WindowsTest::settingsTabOrder()
{
    // Radio items are listed one by one because the walk reads the focus policy of each button,
    // whatever the Tab key does inside a group.
    const QStringList expected = {"CheckBox1",
                                  "CheckBox2",
                                  "Edit1",
                                  "CheckBox3",
                                  "Edit2",
                                  "CheckBox4",
                                  "CheckBox5",
                                  "CheckBox6",
                                  "RadioGroup1Item0",
                                  "RadioGroup1Item1",
                                  "RadioGroup1Item2",
                                  "RadioGroup2Item0",
                                  "RadioGroup2Item1",
                                  "RadioGroup3Item0",
                                  "RadioGroup3Item1",
                                  "RadioGroup3Item2",
                                  "RadioGroup3Item3",
                                  "CheckBox7",
                                  "CheckBox8",
                                  "RadioGroup4Item0",
                                  "RadioGroup4Item1",
                                  "RadioGroup4Item2",
                                  "RadioGroup5Item0",
                                  "RadioGroup5Item1",
                                  "CheckBox11",
                                  "DegreeBox0",
                                  "DegreeBox1",
                                  "DegreeBox2",
                                  "DegreeBox3",
                                  "DegreeBox4",
                                  "DegreeBox5",
                                  "DegreeBox6",
                                  "DegreeBox7",
                                  "DegreeBox8",
                                  "DegreeBox9",
                                  "DegreeBox10",
                                  "DegreeBox11",
                                  "Button3",
                                  "Button4",
                                  "ComboBox2",
                                  "CheckBox10",
                                  "CheckBox9",
                                  "CheckBox12",
                                  "ComboBox3",
                                  "ComboBox4",
                                  "Button5",
                                  "Button1",
                                  "Button2"};
    QStringList chain;
    QWidget* widget = Form3->CheckBox1;
    // Unlike in drillWindowTabOrder, the whole chain is compared, so a new named control that
    // takes Tab must also be added to the list. The limit of 60 has to stay above the length of
    // that list, now 48, or the walk would stop early.
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) && !widget->objectName().isEmpty())
            chain << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != Form3->CheckBox1 && chain.size() < 60);
    QCOMPARE(chain, expected);
}

void WindowsTest::drillWindowMenusAndComponents()
{
    QCOMPARE(Form1->menuBar(), Form1->MainMenu1);
    QStringList bar;
    for (QAction* action : Form1->MainMenu1->actions()) {
        QVERIFY(!action->menu());   // commands on the bar itself
        QVERIFY(action->shortcut().isEmpty());
        // Joining name and text lets one comparison check which actions there are, what they say
        // and in which order they stand.
        bar << action->objectName() + " " + action->text();
    }
    QCOMPARE(
        bar,
        QStringList({"N2 О программе", "N4 Спрятать в трей", "N1 Настройки", "N3 Справка", "JournalItem Дневник"}));
    QCOMPARE(Form1->PopupMenu1->actions(), QList<QAction*>({Form1->N5}));
    QCOMPARE(Form1->N5->text(), QString("Развернуть"));
    QCOMPARE(Form1->TrayIcon1->PopupMenu(), Form1->PopupMenu1);
    QVERIFY(!Form1->windowIcon().isNull());
}

void WindowsTest::radioGroupsHoldTheirItems_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("selected");
    // The second text ends with a space and the comparison is exact, so trimming it here would
    // make the row fail.
    QTest::newRow("tonic kind") << "Form1"
                                << "RadioGroup1" << QStringList{"Фиксированная", "Случайное чередование "} << 0;
    QTest::newRow("drill kind") << "Form1"
                                << "RadioGroup2" << QStringList{"Номер ступени по ноте", "Ноту по номеру ступени"} << 1;
    QTest::newRow("tonic names") << "Form3"
                                 << "RadioGroup1" << QStringList{"с диезами", "с бемолями", "диезы и бемоли"} << 2;
    QTest::newRow("degree names") << "Form3"
                                  << "RadioGroup2" << QStringList{"все", "не использовать 1#, 6#"} << 1;
    QTest::newRow("note names") << "Form3"
                                << "RadioGroup3"
                                << QStringList{"с диезами", "с бемолями", "диезы и бемоли", "согласно ключевым знакам"}
                                << 3;
    QTest::newRow("before the question") << "Form3"
                                         << "RadioGroup4"
                                         << QStringList{"тоника", "каденция", "каденция, пока не освоено"} << 0;
    QTest::newRow("the question's note") << "Form3"
                                         << "RadioGroup5"
                                         << QStringList{"выше тоники, в пределах октавы", "в трёх октавах"} << 0;
}

void WindowsTest::radioGroupsHoldTheirItems()
{
    QFETCH(QString, window);
    QFETCH(QString, group);
    QFETCH(QStringList, items);
    QFETCH(int, selected);
    auto* radioGroup = ProgramWindow(window)->findChild<RadioGroup*>(group);
    QVERIFY(radioGroup);
    QStringList texts;
    for (QRadioButton* item : radioGroup->Items()) {
        texts << item->text();
        // The item's geometry is relative to the group, but the group's geometry is relative to
        // the group's parent, so the corner is mapped first. In a group at (16, 24), an item
        // corner at (100, 30) becomes (116, 54). An item that runs out on the right or at the
        // bottom fails.
        QVERIFY(radioGroup->geometry().contains(radioGroup->mapToParent(item->geometry().bottomRight())));
    }
    QCOMPARE(texts, items);
    QCOMPARE(radioGroup->ItemIndex(), selected);
}

void WindowsTest::settingsStartAtTheirDefaults()
{
    for (QCheckBox* box : {Form3->CheckBox1, Form3->CheckBox2, Form3->CheckBox3, Form3->CheckBox4, Form3->CheckBox5,
                           Form3->CheckBox6, Form3->CheckBox9, Form3->CheckBox10})
        QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
    QVERIFY(Form3->ChosenDegrees() == AllDegrees());
    QCOMPARE(Form3->ChosenScaleMode(), ScaleMode::Major);
    QVERIFY(!Form3->CheckBox4->isEnabled());
    QVERIFY(Form3->CheckBox3->isEnabled());
    // The starting positions, 1 and 60, are the lower ends of the two ranges and match the texts
    // that controlsStandWhereDesigned_data expects in Edit1 and Edit2.
    QCOMPARE(Form3->UpDown1->Minimum(), 1);
    QCOMPARE(Form3->UpDown1->Maximum(), 60);
    QCOMPARE(Form3->UpDown1->Position(), 1);
    QCOMPARE(Form3->UpDown2->Minimum(), 60);
    QCOMPARE(Form3->UpDown2->Maximum(), 300);
    QCOMPARE(Form3->UpDown2->Position(), 60);
    // The rows for the groups inside GroupBox1 give positions relative to that box, so they hold
    // only with this parent.
    QCOMPARE(Form3->RadioGroup1->parentWidget(), Form3->GroupBox1);
    // In a QDialog, push buttons are autoDefault unless this is turned off, and Enter could then
    // press one of them. Both flags must be off on both buttons.
    QVERIFY(!Form3->Button1->isDefault() && !Form3->Button1->autoDefault());
    QVERIFY(!Form3->Button2->isDefault() && !Form3->Button2->autoDefault());
}

// 1366 × 768, the smallest screen of the laptops learners bring: the dialog
// with a window manager's frame (title bar and borders up to 40 px high,
// 16 px wide) and a desktop's panel (up to 48 px) fits it whole.
void WindowsTest::settingsFitASmallScreen()
{
    // The dialog has a fixed size, so its minimum is its real size. With the designed 858 × 599
    // the sums are 874 of 1366 px across and 687 of 768 px down, which leaves 81 px of height for
    // further rows.
    const QSize size = Form3->minimumSize();
    QCOMPARE(Form3->maximumSize(), size);
    QVERIFY2(size.width() + 16 <= 1366 && size.height() + 40 + 48 <= 768,
             qPrintable(QString("%1 × %2").arg(size.width()).arg(size.height())));
}

void WindowsTest::aboutBoxNamesTheReleaseAndAContact()
{
    // Looks for a separate four-digit number from 2000 to 2099. The word boundaries keep it from
    // matching inside a longer run of digits such as 12045.
    QVERIFY(Form2->Label1->text().contains(QRegularExpression("\\b20\\d\\d\\b")));
    QVERIFY(Form2->Label2->text().contains('@'));
    // The geometry table has no rows for Form2, so the places of its two labels are checked here.
    QCOMPARE(Form2->Label1->pos(), QPoint(16, 24));
    QCOMPARE(Form2->Label2->pos(), QPoint(16, 56));
}

// Creates the application object and runs the private slots in the order of their declaration. The
// .moc include after it is needed because a class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_MAIN(WindowsTest)
#include "tst_windows.moc"
