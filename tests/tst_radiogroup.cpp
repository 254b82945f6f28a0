// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/RadioGroup.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A radio group built as the designs build it: the items are created after the
// group, and one of them is checked while the design loads.
std::unique_ptr<RadioGroup> MakeGroup(int items, int checked)
{
    // The caller owns the group through the pointer, and the group, as the items' parent, deletes
    // them, so no item may be used after the group is gone.
    auto group = std::make_unique<RadioGroup>();
    for (int i = 0; i < items; ++i) {
        auto* item = new QRadioButton(QString("item %1").arg(i), group.get());
        item->setGeometry(8, 16 + 20 * i, 150, 18);
        // With checked at -1 no item matches and the group starts without a selection.
        item->setChecked(i == checked);
    }
    // Three items give a height of 80, and the last one ends at 16 + 40 + 18 = 74, so every item
    // lies inside the group and can be clicked.
    group->resize(170, 20 + 20 * items);
    return group;
}

}   // namespace

// Qt Test runs each private slot as a test, except that the slot ending in _data supplies the rows
// for the test of the same name. Each test builds its own group, so no selection carries over.
class RadioGroupTest : public QObject {
    Q_OBJECT

private slots:
    void radioGroupFiresOnEveryChangeOnly();
    void radioGroupFiresOnUserClickButNotOnReclick();
    void radioGroupDoesNotFireWhileTheDesignLoads();
    void radioGroupArrowKeysSelect_data();
    void radioGroupArrowKeysSelect();
    void radioGroupTabLandsOnTheSelectedItem();
};

void RadioGroupTest::radioGroupFiresOnEveryChangeOnly()
{
    auto group = MakeGroup(3, 2);
    // The spy is attached after MakeGroup, so the count starts at zero whatever the setup did.
    QSignalSpy clicks(group.get(), &RadioGroup::ItemClick);
    QCOMPARE(group->ItemIndex(), 2);

    group->SetItemIndex(2);
    QCOMPARE(clicks.count(), 0);
    group->SetItemIndex(0);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(group->ItemIndex(), 0);
    group->SetItemIndex(1);
    QCOMPARE(clicks.count(), 2);
    // Clearing the selection with -1 counts as a change too.
    group->SetItemIndex(-1);
    QCOMPARE(clicks.count(), 3);
    QCOMPARE(group->ItemIndex(), -1);
}

void RadioGroupTest::radioGroupFiresOnUserClickButNotOnReclick()
{
    auto group = MakeGroup(2, 0);
    group->show();
    QVERIFY(QTest::qWaitForWindowExposed(group.get()));
    QSignalSpy clicks(group.get(), &RadioGroup::ItemClick);

    // On the indicator: a radio button takes clicks on its indicator and text only.
    const QPoint indicator(6, 9);
    QTest::mouseClick(group->Items()[0], Qt::LeftButton, {}, indicator);
    QCOMPARE(clicks.count(), 0);
    QTest::mouseClick(group->Items()[1], Qt::LeftButton, {}, indicator);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(group->ItemIndex(), 1);
}

void RadioGroupTest::radioGroupDoesNotFireWhileTheDesignLoads()
{
    auto group = std::make_unique<RadioGroup>();
    // Here the spy comes before the items, so that a signal sent while they are created and
    // checked would be counted.
    QSignalSpy clicks(group.get(), &RadioGroup::ItemClick);
    auto* first = new QRadioButton("a", group.get());
    auto* second = new QRadioButton("b", group.get());
    first->setChecked(true);
    // Radio buttons with one parent exclude each other, so this also unchecks the first: the
    // selection moves from 0 to 1 and still no signal is expected.
    second->setChecked(true);
    group->show();
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(group->ItemIndex(), 1);
}

void RadioGroupTest::radioGroupArrowKeysSelect_data()
{
    // Every column is an int, and QFETCH must name that same type, so the key enumerators are cast
    // here and turned back when the key is sent.
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("disabledItem");
    QTest::addColumn<int>("selectedAfter");
    const int none = -1;
    const int plain = Qt::NoModifier;
    QTest::newRow("down") << 0 << int(Qt::Key_Down) << plain << none << 1;
    QTest::newRow("right") << 0 << int(Qt::Key_Right) << plain << none << 1;
    QTest::newRow("up") << 1 << int(Qt::Key_Up) << plain << none << 0;
    QTest::newRow("left") << 1 << int(Qt::Key_Left) << plain << none << 0;
    QTest::newRow("down from the last goes round") << 2 << int(Qt::Key_Down) << plain << none << 0;
    QTest::newRow("up from the first goes round") << 0 << int(Qt::Key_Up) << plain << none << 2;
    QTest::newRow("a disabled item is passed over") << 0 << int(Qt::Key_Down) << plain << 1 << 2;
}

void RadioGroupTest::radioGroupArrowKeysSelect()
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
    // Exposure is enough for mouse clicks, but keyboard focus needs an active window.
    QVERIFY(QTest::qWaitForWindowActive(group.get()));
    group->Items()[selected]->setFocus();
    QSignalSpy clicks(group.get(), &RadioGroup::ItemClick);

    QTest::keyClick(group->Items()[selected], Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(group->ItemIndex(), selectedAfter);
    // A move unchecks one item and checks another, yet must give a single signal, not two.
    QCOMPARE(clicks.count(), selectedAfter == selected ? 0 : 1);
    if (selectedAfter != selected)
        QCOMPARE(QApplication::focusWidget(), group->Items()[selectedAfter]);
}

// Tab enters a group at its selected item and leaves it from there, both ways.
void RadioGroupTest::radioGroupTabLandsOnTheSelectedItem()
{
    QWidget window;
    auto* before = new QPushButton("before", &window);
    auto group = MakeGroup(3, 1);
    // Reparented before the window is shown, so that showing the window shows the group as well.
    group->setParent(&window);
    auto* after = new QPushButton("after", &window);
    // Only the ends of the tab chain are tied to the buttons. Plain chain order would enter at
    // item 0 going forward and at item 2 going back; the test expects item 1 both ways.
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
    // The focus is still on item 1, so it goes back to the button to enter the group afresh.
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), group->Items()[2]);
    group.release();   // the window owns it now
}

// Supplies main() with a QApplication, which widgets need.
QTEST_MAIN(RadioGroupTest)
#include "tst_radiogroup.moc"
