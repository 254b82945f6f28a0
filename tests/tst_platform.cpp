/*
 * Exercises the widgets and application services under platform/ by driving each as a user or its
 * calling code would, then reading back its state, its signals or what the desktop was asked to
 * show. The widget tests build small forms in code and send real key and mouse events, so they
 * depend on exposure, window activation and focus. The tests of failures, styles and window hiding
 * put a fake desktop in place for their own scope and inspect the errors it collected. Some tests
 * touch process-wide state, such as the application's style sheet and the style folder, and put it
 * back before they end.
 */
#include "platform/Application.h"
#include "platform/ComboBox.h"
#include "platform/Exception.h"
#include "platform/NumericEdit.h"
#include "platform/RadioGroup.h"
#include "platform/StyleManager.h"
#include "platform/TrayIcon.h"
#include "platform/UpDown.h"
#include "platform/WholeNumber.h"
#include "platform/WindowState.h"
#include "support/FakeDesktop.h"

#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A radio group built as the designs build it: the items are created after the
// group, and one of them is checked while the design loads.
std::unique_ptr<RadioGroup> MakeGroup(int items, int checked)
{
    // The group owns its items as their parent, so a caller holds and frees only the group.
    auto group = std::make_unique<RadioGroup>();
    for (int i = 0; i < items; ++i) {
        auto* item = new QRadioButton(QString("item %1").arg(i), group.get());
        item->setGeometry(8, 16 + 20 * i, 150, 18);
        // An index outside the items, such as -1, leaves every button unchecked.
        item->setChecked(i == checked);
    }
    // Tall enough for the last item: with three, it starts at 16 + 40 = 56 and ends at 74, inside
    // a height of 80.
    group->resize(170, 20 + 20 * items);
    return group;
}

} // namespace

// Qt Test runs the private slots in the order declared; a slot ending in _data is not a test
// itself but supplies the rows for the slot it is named after, so the two names must be changed
// together.
class PlatformTest : public QObject {
    Q_OBJECT

private slots:
    void wholeNumberConversion_data();
    void wholeNumberConversion();

    void radioGroupFiresOnEveryChangeOnly();
    void radioGroupFiresOnUserClickButNotOnReclick();
    void radioGroupDoesNotFireWhileTheDesignLoads();
    void radioGroupArrowKeysSelect_data();
    void radioGroupArrowKeysSelect();
    void radioGroupTabLandsOnTheSelectedItem();
    void enterClicksTheFocusedButton_data();
    void enterClicksTheFocusedButton();

    void numericEditTakesOnlyDigitsFromTheKeyboard();
    void numericEditTakesPastedTextUnfiltered();
    void upDownSteps_data();
    void upDownSteps();
    void upDownArrowKeysInTheEdit();

    void comboBoxSelectsOnlyTheItemItsTextNames_data();
    void comboBoxSelectsOnlyTheItemItsTextNames();

    void exceptionTextGetsAFullStop_data();
    void exceptionTextGetsAFullStop();
    void handlerFailureIsReportedOncePerSourceUntilItRunsCleanly();
    void unknownThrowIsReportedWithAnEmptyMessage();

    void styleIsFoundIgnoringCase();
    void missingStyleShowsItsBoxOnce();

    void hidingWithANotificationAreaHidesTheWindow();
    void hidingWithoutANotificationAreaMinimises();
    void restoringFromTheTaskbarCountsAsATrayClick();
};

// Each row is a text and whether it converts. Where valid is false the value is not looked at, as
// the test then expects an exception.
void PlatformTest::wholeNumberConversion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("one") << "1" << true << 1;
    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("minus") << "-1" << true << -1;
    QTest::newRow("plus") << "+5" << true << 5;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    // 2147483648 does not fit an int, so the literal is a long long, negated first and only then
    // narrowed to the smallest int.
    QTest::newRow("smallest") << "-2147483648" << true << int(-2147483648LL);
    QTest::newRow("one past largest") << "2147483648" << false << 0;
    QTest::newRow("twenty digits") << "99999999999999999999" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("blank") << " " << false << 0;
    QTest::newRow("blank before") << " 5" << false << 0;
    QTest::newRow("letters") << "abc" << false << 0;
    QTest::newRow("sign alone") << "-" << false << 0;
    // QChar::isDigit() accepts this character and the next one, so a conversion that relied on it
    // would let both through; only the ASCII digits count.
    QTest::newRow("arabic-indic digit") << QString(QChar(0x0663)) << false << 0;
    QTest::newRow("fullwidth digit") << QString(QChar(0xFF15)) << false << 0;
    QTest::newRow("two lines") << "12\n34" << false << 0;
}

void PlatformTest::wholeNumberConversion()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    if (valid) {
        QCOMPARE(StrToInt(text), value);
        return;
    }
    // QFAIL leaves the function when nothing is thrown, so a rejected text passes only through the
    // catch below. An exception of another type is not caught here.
    try {
        StrToInt(text);
        QFAIL("no conversion error");
    } catch (const EConvertError& error) {
        QVERIFY(!error.Message().isEmpty());
    }
}

// The spy's count runs on through the test, so each step is judged by how much it grows: setting 2
// again adds nothing, while 0, 1 and -1 add one each. A change made by code fires like a click,
// and so does clearing the selection.
void PlatformTest::radioGroupFiresOnEveryChangeOnly()
{
    auto group = MakeGroup(3, 2);
    QSignalSpy clicks(group.get(), &RadioGroup::ItemClick);
    QCOMPARE(group->ItemIndex(), 2);

    group->SetItemIndex(2);
    QCOMPARE(clicks.count(), 0);
    group->SetItemIndex(0);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(group->ItemIndex(), 0);
    group->SetItemIndex(1);
    QCOMPARE(clicks.count(), 2);
    group->SetItemIndex(-1);
    QCOMPARE(clicks.count(), 3);
    QCOMPARE(group->ItemIndex(), -1);
}

void PlatformTest::radioGroupFiresOnUserClickButNotOnReclick()
{
    auto group = MakeGroup(2, 0);
    group->show();
    QVERIFY(QTest::qWaitForWindowExposed(group.get()));
    QSignalSpy clicks(group.get(), &RadioGroup::ItemClick);

    // On the indicator: a radio button takes clicks on its indicator and text only.
    const QPoint indicator(6, 9);
    // The items are 18 high, so y = 9 is the middle of the indicator. Item 0 is selected already,
    // so this click changes nothing and must stay silent.
    QTest::mouseClick(group->Items()[0], Qt::LeftButton, {}, indicator);
    QCOMPARE(clicks.count(), 0);
    QTest::mouseClick(group->Items()[1], Qt::LeftButton, {}, indicator);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(group->ItemIndex(), 1);
}

void PlatformTest::radioGroupDoesNotFireWhileTheDesignLoads()
{
    // Built by hand instead of with MakeGroup because the spy has to listen before the first item
    // exists. Checking the second button unchecks the first, a real change of selection that must
    // still go unreported, both then and when the group is shown.
    auto group = std::make_unique<RadioGroup>();
    QSignalSpy clicks(group.get(), &RadioGroup::ItemClick);
    auto* first = new QRadioButton("a", group.get());
    auto* second = new QRadioButton("b", group.get());
    first->setChecked(true);
    second->setChecked(true);
    group->show();
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(group->ItemIndex(), 1);
}

void PlatformTest::radioGroupArrowKeysSelect_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("disabledItem");
    QTest::addColumn<int>("selectedAfter");
    // Stands in the disabledItem column for rows that leave all three items enabled.
    const int none = -1;
    const int plain = Qt::NoModifier;
    QTest::newRow("down") << 0 << int(Qt::Key_Down) << plain << none << 1;
    QTest::newRow("right") << 0 << int(Qt::Key_Right) << plain << none << 1;
    QTest::newRow("up") << 1 << int(Qt::Key_Up) << plain << none << 0;
    QTest::newRow("left") << 1 << int(Qt::Key_Left) << plain << none << 0;
    // With three items the step wraps: down from 2 gives 0, and up from 0 gives 2.
    QTest::newRow("down from the last goes round") << 2 << int(Qt::Key_Down) << plain << none << 0;
    QTest::newRow("up from the first goes round") << 0 << int(Qt::Key_Up) << plain << none << 2;
    // Item 1 is disabled, so one press of Down from 0 has to arrive at 2 and still count as a
    // single change.
    QTest::newRow("a disabled item is passed over") << 0 << int(Qt::Key_Down) << plain << 1 << 2;
}

void PlatformTest::radioGroupArrowKeysSelect()
{
    QFETCH(int, selected);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, disabledItem);
    QFETCH(int, selectedAfter);
    auto group = MakeGroup(3, selected);
    if (disabledItem >= 0)
        group->Items()[disabledItem]->setEnabled(false);
    group->show();
    // Qt reports a focus widget only in the active window, so being exposed is not enough for the
    // focus check at the end.
    QVERIFY(QTest::qWaitForWindowActive(group.get()));
    group->Items()[selected]->setFocus();
    // Attached after the focus is set, so that only what the key press causes is counted.
    QSignalSpy clicks(group.get(), &RadioGroup::ItemClick);

    QTest::keyClick(group->Items()[selected], Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(group->ItemIndex(), selectedAfter);
    QCOMPARE(clicks.count(), selectedAfter == selected ? 0 : 1);
    if (selectedAfter != selected)
        QCOMPARE(QApplication::focusWidget(), group->Items()[selectedAfter]);
}

// Tab enters a group at its selected item and leaves it from there, both ways.
void PlatformTest::radioGroupTabLandsOnTheSelectedItem()
{
    QWidget window;
    auto* before = new QPushButton("before", &window);
    // Until release() at the end, this pointer owns the group as well as the window. Being
    // declared after the window it is destroyed first, and a dying child takes itself off its
    // parent, so a check that returns early does not delete the group twice.
    auto group = MakeGroup(3, 1);
    // Done before the window is shown, so that the group appears with it; Qt hides a widget that
    // is given a new parent.
    group->setParent(&window);
    auto* after = new QPushButton("after", &window);
    // The chain runs from "before" through the three items to "after". Tab must nevertheless stop
    // once within it, at the selected item, passing over item 0 on the way in and item 2 on the
    // way out.
    QWidget::setTabOrder(before, group->Items()[0]);
    QWidget::setTabOrder(group->Items()[2], after);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), group->Items()[1]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), after);
    QTest::keyClick(after, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), group->Items()[1]);

    group->SetItemIndex(2);   // the tab stop follows the selection, also when code moves it
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), group->Items()[2]);
    group.release();   // the window owns it now
}

void PlatformTest::enterClicksTheFocusedButton_data()
{
    QTest::addColumn<bool>("inDialog");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("clicks");
    for (const bool inDialog : {false, true}) {
        const char* where = inDialog ? "in a dialog" : "in a window";
        QTest::addRow("Return, %s", where) << inDialog << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
        // The Enter key of the number pad arrives with KeypadModifier set, so a handler that
        // accepted only an empty set of modifiers would miss it.
        QTest::addRow("Enter, %s", where) << inDialog << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
        QTest::addRow("Space, %s", where) << inDialog << int(Qt::Key_Space) << int(Qt::NoModifier) << 1;
        QTest::addRow("Ctrl+Return, %s", where) << inDialog << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0;
    }
}

void PlatformTest::enterClicksTheFocusedButton()
{
    QFETCH(bool, inDialog);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, clicks);
    Application::Initialize();
    std::unique_ptr<QWidget> window(inDialog ? new QDialog : new QWidget);
    auto* other = new QPushButton("other", window.get());
    auto* button = new QPushButton("button", window.get());
    // Set before show(), when a QDialog chooses its default button among the autoDefault ones.
    // With none to choose, a click can come only from the focused button and not through the
    // dialog.
    other->setAutoDefault(false);   // as the designs have it: no default button
    button->setAutoDefault(false);
    button->move(0, 40);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    button->setFocus();
    QSignalSpy clicked(button, &QPushButton::clicked);
    QSignalSpy otherClicked(other, &QPushButton::clicked);

    QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(clicked.count(), clicks);
    QCOMPARE(otherClicked.count(), 0);

    // The count must stay where it was, at 1 or at 0: a disabled button takes no key.
    button->setEnabled(false);
    QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(clicked.count(), clicks);
}

void PlatformTest::numericEditTakesOnlyDigitsFromTheKeyboard()
{
    NumericEdit edit;
    // Letters, the blank, the minus and the full stop are all dropped, so no negative number can
    // be typed. Backspace below must still get past the filter.
    QTest::keyClicks(&edit, "1a2 -3.");
    QCOMPARE(edit.text(), QString("123"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), QString("12"));
}

void PlatformTest::numericEditTakesPastedTextUnfiltered()
{
    NumericEdit edit;
    // insert() changes the text without key events. A validator on the edit would refuse this
    // text, so the filter has to sit at the keys, and code reading the edit must expect more than
    // digits.
    edit.insert("7 minutes");
    QCOMPARE(edit.text(), QString("7 minutes"));
}

void PlatformTest::upDownSteps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("delta");
    QTest::addColumn<QString>("expected");
    QTest::newRow("up") << "1" << +1 << "2";
    QTest::newRow("down") << "2" << -1 << "1";
    QTest::newRow("stops at the bottom") << "1" << -1 << "1";
    QTest::newRow("stops at the top") << "60" << +1 << "60";
    // A number out of range is first brought to the nearest limit and then stepped: 75 becomes 60,
    // then 59. Upwards, 60 + 1 is cut back to 60.
    QTest::newRow("typed beyond the top, down") << "75" << -1 << "59";
    QTest::newRow("typed beyond the top, up") << "75" << +1 << "60";
    // Text that is no number gives way to the position set in the test, 5, so up gives 6 and down
    // gives 4.
    QTest::newRow("empty steps from the position") << "" << +1 << "6";
    QTest::newRow("garbage steps from the position") << "abc" << -1 << "4";
}

void PlatformTest::upDownSteps()
{
    QFETCH(QString, text);
    QFETCH(int, delta);
    QFETCH(QString, expected);
    QWidget form;
    auto* edit = new NumericEdit(&form);
    // SetAssociateName refers to the edit by this object name, so the name is given first.
    edit->setObjectName("Edit1");
    auto* upDown = new UpDown(&form);
    upDown->SetMinimum(1);
    upDown->SetMaximum(60);
    upDown->SetPosition(5);
    upDown->SetAssociateName("Edit1");
    // Written last, so that the step starts from this text and not from anything the set-up above
    // may have put into the edit.
    edit->setText(text);
    upDown->Step(delta);
    QCOMPARE(edit->text(), expected);
}

void PlatformTest::upDownArrowKeysInTheEdit()
{
    QWidget form;
    auto* edit = new NumericEdit(&form);
    edit->setObjectName("Edit2");
    auto* upDown = new UpDown(&form);
    upDown->SetMinimum(60);
    upDown->SetMaximum(300);
    upDown->SetPosition(60);
    upDown->SetAssociateName("Edit2");
    edit->setText("299");
    form.show();
    // The keys go to the edit, not to the UpDown, which has to react to them on its behalf. They
    // step from the text, 299, and not from the position, 60, which would have given 61.
    QTest::keyClick(edit, Qt::Key_Up);
    QCOMPARE(edit->text(), QString("300"));
    QTest::keyClick(edit, Qt::Key_Up);
    QCOMPARE(edit->text(), QString("300"));
    QTest::keyClick(edit, Qt::Key_Down);
    QCOMPARE(edit->text(), QString("299"));
    // The arrow is a child widget found by its object name, and it must step from the same text as
    // the keys.
    QTest::mouseClick(upDown->findChild<QWidget*>("UpArrow"), Qt::LeftButton);
    QCOMPARE(edit->text(), QString("300"));
}

void PlatformTest::comboBoxSelectsOnlyTheItemItsTextNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("shown");
    QTest::newRow("an item") << "D" << 2 << "D";
    QTest::newRow("an item in lower case") << "d" << 2 << "D";
    // On the way the first key, "c", already names item 0; "#" then makes the text name nothing
    // until the last key completes item 1. A match must therefore leave the cursor at the end, or
    // the following keys would land in the wrong place.
    QTest::newRow("two names in mixed case") << "c#/dB" << 1 << "C#/Db";
    QTest::newRow("half a name") << "C#" << -1 << "C#";
    // Blanks are not trimmed before comparing, and text that names no item is left as typed.
    QTest::newRow("a name with a blank") << " d" << -1 << " d";
    QTest::newRow("empty") << "" << -1 << "";
}

void PlatformTest::comboBoxSelectsOnlyTheItemItsTextNames()
{
    QFETCH(QString, typed);
    QFETCH(int, index);
    QFETCH(QString, shown);
    ComboBox box;
    // lineEdit() is null until the box is editable, so this precedes its use below.
    box.setEditable(true);
    box.setInsertPolicy(QComboBox::NoInsert);
    box.addItems({"C", "C#/Db", "D"});
    // Qt selects the first item added to an empty box, so every row starts from index 0 and has to
    // lose or change it.
    QCOMPARE(box.ItemIndex(), 0);

    // Typed key by key, as the user types, and the box judged at every key.
    box.lineEdit()->clear();
    QTest::keyClicks(box.lineEdit(), typed);
    QCOMPARE(box.ItemIndex(), index);
    QCOMPARE(box.currentText(), shown);

    box.SetItemIndex(0);   // the index may not change, the typed text must go all the same
    QCOMPARE(box.currentText(), QString("C"));
    QCOMPARE(box.ItemIndex(), 0);
}

void PlatformTest::exceptionTextGetsAFullStop_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty stays empty") << "" << "";
    QTest::newRow("letter") << "boom" << "boom.";
    QTest::newRow("full stop kept") << "boom." << "boom.";
    QTest::newRow("exclamation kept") << "boom!" << "boom!";
    // What counts is the last character: a closing quote is not the end of a sentence, so the full
    // stop goes after it.
    QTest::newRow("closing quote") << "«x»" << "«x».";
}

void PlatformTest::exceptionTextGetsAFullStop()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ExceptionText(message), shown);
}

void PlatformTest::handlerFailureIsReportedOncePerSourceUntilItRunsCleanly()
{
    FakeDesktopScope desktop;
    QObject ticking;
    QObject other;
    // The inner lambda copies the text, since it runs after the outer one has returned and its
    // argument is gone.
    auto fail = [](const QString& text) { return [text] { throw EConvertError(text); }; };
    // The box opens once the handler has returned.
    auto Run = [](QObject* source, const std::function<void()>& handler) {
        // RunHandler catches what the handler throws and leaves the box to a posted event, which
        // the next line delivers; without it nothing would have been recorded yet.
        RunHandler(source, handler);
        QCoreApplication::sendPostedEvents();
    };

    Run(&ticking, fail("bad"));
    Run(&ticking, fail("bad"));
    Run(&ticking, fail("bad"));
    QCOMPARE(desktop->errors.size(), 1);
    QCOMPARE(desktop->errors[0].text, QString("bad."));
    QCOMPARE(desktop->errors[0].title, ApplicationTitle());

    // Silence is kept per source and message: "bad" from another object is reported, and so is
    // "worse" from the first.
    Run(&other, fail("bad"));
    QCOMPARE(desktop->errors.size(), 2);
    Run(&ticking, fail("worse"));
    QCOMPARE(desktop->errors.size(), 3);
    // A run without a failure makes the source forget its last message, so the same "worse" is
    // reported again and the total goes from 3 to 4.
    Run(&ticking, [] {});
    Run(&ticking, fail("worse"));
    QCOMPARE(desktop->errors.size(), 4);
}

void PlatformTest::unknownThrowIsReportedWithAnEmptyMessage()
{
    FakeDesktopScope desktop;
    QObject source;
    // An int carries no message, so the text stays empty and gets no full stop. It must be caught
    // all the same.
    RunHandler(&source, [] { throw 42; });
    QVERIFY(desktop->errors.isEmpty());
    QCoreApplication::sendPostedEvents();
    QCOMPARE(desktop->errors.size(), 1);
    QCOMPARE(desktop->errors[0].text, QString());
}

void PlatformTest::styleIsFoundIgnoringCase()
{
    FakeDesktopScope desktop;
    QVERIFY(StyleManager::TrySetStyle("amethyst KAMRI", true));
    QVERIFY(qApp->styleSheet().contains("QPushButton"));
    QVERIFY(desktop->errors.isEmpty());
    // The style sheet belongs to the whole application, and would otherwise style the widgets of
    // the tests that follow.
    qApp->setStyleSheet(QString());
}

void PlatformTest::missingStyleShowsItsBoxOnce()
{
    FakeDesktopScope desktop;
    QTemporaryDir empty;
    const QString folder = StyleManager::Folder();
    StyleManager::SetFolder(empty.path());
    const bool found = StyleManager::TrySetStyle("Amethyst Kamri", true);
    const bool foundQuietly = StyleManager::TrySetStyle("Amethyst Kamri", false);
    // Put back before the checks, because a failing QVERIFY returns at once and would leave later
    // tests with the empty folder.
    StyleManager::SetFolder(folder);
    QVERIFY(!found);
    QVERIFY(!foundQuietly);
    // Both lookups fail, but only the one called with true may show a box.
    QCOMPARE(desktop->errors.size(), 1);
    QCOMPARE(desktop->errors[0].text, QString("Style 'Amethyst Kamri' not found"));
}

void PlatformTest::hidingWithANotificationAreaHidesTheWindow()
{
    FakeDesktopScope desktop;
    desktop->notificationArea = true;
    QWidget window;
    window.show();
    HideWindow(window);
    QVERIFY(!window.isVisible());
    QVERIFY(!IsShowing(window));
    ShowWindow(window);
    QVERIFY(window.isVisible());
    QVERIFY(IsShowing(window));
}

void PlatformTest::hidingWithoutANotificationAreaMinimises()
{
    FakeDesktopScope desktop;
    desktop->notificationArea = false;
    QWidget window;
    window.show();
    HideWindow(window);
    // Qt still calls a minimised window visible, so isVisible() alone cannot tell that it is out
    // of sight; IsShowing() has to take the minimised state into account.
    QVERIFY(window.isVisible());
    QVERIFY(window.isMinimized());
    QVERIFY(!IsShowing(window));
    ShowWindow(window);
    QVERIFY(!window.isMinimized());
    QVERIFY(IsShowing(window));
}

void PlatformTest::restoringFromTheTaskbarCountsAsATrayClick()
{
    FakeDesktopScope desktop;
    desktop->notificationArea = false;
    QWidget window;
    TrayIcon tray(window);
    QSignalSpy clicks(&tray, &TrayIcon::Click);
    window.show();
    // With no notification area this minimises the window, which leaves it a way back through the
    // taskbar. The icon is made visible only afterwards, and reports itself visible although the
    // desktop has nowhere to show it.
    HideWindow(window);
    tray.SetVisible(true);
    QVERIFY(tray.Visible());

    window.showNormal();   // what the taskbar button does
    QCOMPARE(clicks.count(), 1);

    // Once the icon is gone, restoring is no longer a click on it.
    tray.SetVisible(false);
    window.showMinimized();
    window.showNormal();
    QCOMPARE(clicks.count(), 1);
}

// The widgets, focus and style sheets used here need the full QApplication that QTEST_MAIN
// creates; the guiless variant would create only a QCoreApplication.
QTEST_MAIN(PlatformTest)
#include "tst_platform.moc"
