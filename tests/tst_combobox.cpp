// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ComboBox.h"

#include <QLineEdit>
#include <QtTest>

class ComboBoxTest : public QObject {
    Q_OBJECT

private slots:
    void comboBoxSelectsOnlyTheItemItsTextNames_data();
    void comboBoxSelectsOnlyTheItemItsTextNames();
};

void ComboBoxTest::comboBoxSelectsOnlyTheItemItsTextNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("shown");
    QTest::newRow("an item") << "D" << 2 << "D";
    QTest::newRow("an item in lower case") << "d" << 2 << "D";
    QTest::newRow("two names in mixed case") << "c#/dB" << 1 << "C#/Db";
    QTest::newRow("half a name") << "C#" << -1 << "C#";
    QTest::newRow("a name with a blank") << " d" << -1 << " d";
    QTest::newRow("empty") << "" << -1 << "";
}

void ComboBoxTest::comboBoxSelectsOnlyTheItemItsTextNames()
{
    QFETCH(QString, typed);
    QFETCH(int, index);
    QFETCH(QString, shown);
    ComboBox box;
    box.setEditable(true);
    box.setInsertPolicy(QComboBox::NoInsert);
    box.addItems({"C", "C#/Db", "D"});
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

QTEST_MAIN(ComboBoxTest)
#include "tst_combobox.moc"
