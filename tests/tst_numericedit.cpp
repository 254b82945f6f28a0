// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/NumericEdit.h"
#include "widgets/UpDown.h"

#include <QAccessible>
#include <QtTest>

// Qt Test cases that drive a NumericEdit with simulated keys, clicks and direct text, alone and
// then paired with an UpDown. The paired cases build both widgets under one parent, which deletes
// them when the test returns, and link them by the edit's object name. The edit's text is then the
// shared state: steps, arrow keys and the accessibility interface are all judged against it.
class NumericEditTest : public QObject {
    Q_OBJECT

private slots:
    void numericEditTakesOnlyDigitsFromTheKeyboard();
    void numericEditTakesPastedTextUnfiltered();
    void upDownSteps_data();
    void upDownSteps();
    void upDownArrowKeysInTheEdit();
    void readerMeetsASpinBox();
};

void NumericEditTest::numericEditTakesOnlyDigitsFromTheKeyboard()
{
    NumericEdit edit;
    // The letter, space, minus and dot are dropped one by one while the digits around them are
    // kept, so no sign or decimal point can be typed.
    QTest::keyClicks(&edit, "1a2 -3.");
    QCOMPARE(edit.text(), QString("123"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), QString("12"));
}

void NumericEditTest::numericEditTakesPastedTextUnfiltered()
{
    NumericEdit edit;
    edit.insert("7 minutes");
    QCOMPARE(edit.text(), QString("7 minutes"));
}

void NumericEditTest::upDownSteps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("delta");
    QTest::addColumn<QString>("expected");
    QTest::newRow("up") << "1" << +1 << "2";
    QTest::newRow("down") << "2" << -1 << "1";
    QTest::newRow("stops at the bottom") << "1" << -1 << "1";
    QTest::newRow("stops at the top") << "60" << +1 << "60";
    // 75 is brought into 1..60 before the step is added: 60 - 1 = 59. Stepping first would give
    // 74, clamped to 60.
    QTest::newRow("typed beyond the top, down") << "75" << -1 << "59";
    QTest::newRow("typed beyond the top, up") << "75" << +1 << "60";
    // With no number in the text, the step starts from the position 5 set in upDownSteps: 5 + 1 =
    // 6 here, 5 - 1 = 4 below.
    QTest::newRow("empty steps from the position") << "" << +1 << "6";
    QTest::newRow("garbage steps from the position") << "abc" << -1 << "4";
}

void NumericEditTest::upDownSteps()
{
    QFETCH(QString, text);
    QFETCH(int, delta);
    QFETCH(QString, expected);
    QWidget form;
    auto* edit = new NumericEdit(&form);
    edit->setObjectName("Edit1");
    auto* upDown = new UpDown(&form);
    upDown->SetMinimum(1);
    upDown->SetMaximum(60);
    upDown->SetPosition(5);
    upDown->SetAssociateName("Edit1");
    // The text now differs from position 5, so the rows show which of the two a step starts from.
    edit->setText(text);
    upDown->Step(delta);
    QCOMPARE(edit->text(), expected);
}

void NumericEditTest::upDownArrowKeysInTheEdit()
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
    QTest::keyClick(edit, Qt::Key_Up);
    QCOMPARE(edit->text(), QString("300"));
    QTest::keyClick(edit, Qt::Key_Up);
    QCOMPARE(edit->text(), QString("300"));
    QTest::keyClick(edit, Qt::Key_Down);
    QCOMPARE(edit->text(), QString("299"));
    // The arrow is a child widget found by object name; its click must step the same text as the
    // keys, 299 to 300.
    QTest::mouseClick(upDown->findChild<QWidget*>("UpArrow"), Qt::LeftButton);
    QCOMPARE(edit->text(), QString("300"));
}

// Role, value and range as a reader asks for them, as the Up key steps it or a
// digit is typed; text that is no number has no value. The values told as they
// change are heard in tst_reader, over the accessibility bus.
void NumericEditTest::readerMeetsASpinBox()
{
    QWidget form;
    auto* edit = new NumericEdit(&form);
    edit->setObjectName("Edit1");
    auto* upDown = new UpDown(&form);
    upDown->SetMinimum(1);
    upDown->SetMaximum(999);
    upDown->SetAssociateName("Edit1");
    edit->setText("1");
    form.show();

    QAccessibleInterface* spin = QAccessible::queryAccessibleInterface(edit);
    QCOMPARE(spin->role(), QAccessible::SpinBox);
    QVERIFY(spin->state().editable);
    QAccessibleValueInterface* value = spin->valueInterface();
    // QVERIFY leaves the test on failure, so a null interface is not dereferenced below.
    QVERIFY(value);
    QCOMPARE(value->minimumValue().toInt(), 1);
    QCOMPARE(value->maximumValue().toInt(), 999);

    QTest::keyClick(edit, Qt::Key_Up);
    QTest::keyClick(edit, Qt::Key_5);
    // Up turns 1 into 2 and the typed 5 lands after it, giving 25; had the step left the text
    // selected, 5 would replace it.
    QCOMPARE(value->currentValue().toInt(), 25);
    QCOMPARE(spin->text(QAccessible::Value), QString("25"));

    edit->setText("");
    // An empty edit must report an invalid QVariant, since 0 would read as a real value.
    QVERIFY(!value->currentValue().isValid());
}

QTEST_MAIN(NumericEditTest)
#include "tst_numericedit.moc"
