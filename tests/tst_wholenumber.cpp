// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Exception.h"
#include "app/WholeNumber.h"

#include <QtTest>

// Checks StrToInt against a table of texts: the _data slot fills the rows, and Qt Test calls the
// slot of the same name without the suffix once for each row. A valid row must give its expected
// int, while an invalid one must throw EConvertError with a message that is not empty.
class WholeNumberTest : public QObject {
    Q_OBJECT

private slots:
    void wholeNumberConversion_data();
    void wholeNumberConversion();
};

void WholeNumberTest::wholeNumberConversion_data()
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
    // The minus sign is applied to 2147483648, which is one more than a 32-bit int holds, so the
    // literal is a long long and is narrowed afterwards.
    QTest::newRow("smallest") << "-2147483648" << true << int(-2147483648LL);
    // In the rows marked false the last column is only a filler: the checking slot fetches it but
    // does not compare it.
    QTest::newRow("one past largest") << "2147483648" << false << 0;
    QTest::newRow("twenty digits") << "99999999999999999999" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("blank") << " " << false << 0;
    QTest::newRow("blank before") << " 5" << false << 0;
    QTest::newRow("letters") << "abc" << false << 0;
    QTest::newRow("sign alone") << "-" << false << 0;
    QTest::newRow("arabic-indic digit") << QString(QChar(0x0663)) << false << 0;
    QTest::newRow("fullwidth digit") << QString(QChar(0xFF15)) << false << 0;
    QTest::newRow("two lines") << "12\n34" << false << 0;
}

void WholeNumberTest::wholeNumberConversion()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    if (valid) {
        QCOMPARE(StrToInt(text), value);
        return;
    }
    try {
        StrToInt(text);
        // Reached only when StrToInt returned normally, that is, when it accepted a text that the
        // row marks as invalid.
        QFAIL("no conversion error");
    } catch (const EConvertError& error) {
        QVERIFY(!error.Message().isEmpty());
    }
}

QTEST_MAIN(WholeNumberTest)
#include "tst_wholenumber.moc"
