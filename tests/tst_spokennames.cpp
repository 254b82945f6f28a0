// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/SpokenNames.h"

#include <QtTest>

// What a speech synthesiser is given for the drill's symbols and figures,
// spelled out here word for word.
class SpokenNamesTest : public QObject {
    Q_OBJECT

private slots:
    void spoken_data();
    void spoken();
};

// `kind` chooses the function under test, `shown` is its argument and `said` the exact text
// expected back.
void SpokenNamesTest::spoken_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("said");
    QTest::newRow("note") << "note"
                          << "C"
                          << "до";
    QTest::newRow("note with both spellings") << "note"
                                              << "C#/Db"
                                              << "до-диез или ре-бемоль";
    QTest::newRow("flat note") << "note"
                               << "Bb"
                               << "си-бемоль";
    // Text that cannot be read as a note comes back unchanged instead of failing or turning empty.
    QTest::newRow("typed text that is no note") << "note"
                                                << "Cx"
                                                << "Cx";
    // This form keeps the figures and only puts the signs into words; "degree words" below turns
    // the same text into ordinals.
    QTest::newRow("degree on the keypad") << "degree"
                                          << "2#/3b"
                                          << "2 диез или 3 бемоль";
    QTest::newRow("natural degree in words") << "degree words"
                                             << "4"
                                             << "четвёртая ступень";
    // The sign becomes an adjective before the ordinal, and the noun is said once, after both
    // spellings.
    QTest::newRow("altered degree in words") << "degree words"
                                             << "2#/3b"
                                             << "повышенная вторая или пониженная третья ступень";
    QTest::newRow("flat degree in words") << "degree words"
                                          << "7b"
                                          << "пониженная седьмая ступень";
    QTest::newRow("no degree") << "degree words"
                               << "8"
                               << "8";
    // Minutes of zero are left out, and figures lose their leading zeros.
    QTest::newRow("seconds alone") << "clock"
                                   << "00:38"
                                   << "38 секунд";
    // Zero seconds are dropped after whole minutes, but not here, where nothing would be left to
    // say.
    QTest::newRow("no time at all") << "clock"
                                    << "00:00"
                                    << "0 секунд";
    QTest::newRow("one second") << "clock"
                                << "00:01"
                                << "1 секунда";
    QTest::newRow("whole minutes") << "clock"
                                   << "02:00"
                                   << "2 минуты";
    // Russian nouns agree with the last digit: 21 takes the singular and 22 the form for two to
    // four.
    QTest::newRow("minutes and seconds") << "clock"
                                         << "21:22"
                                         << "21 минута 22 секунды";
    QTest::newRow("more than two digits of minutes") << "clock"
                                                     << "125:05"
                                                     << "125 минут 5 секунд";
    // Eleven to fourteen are the exception to the last-digit rule: 11 and 14 take the same form as
    // 5.
    QTest::newRow("eleven minutes") << "clock"
                                    << "11:14"
                                    << "11 минут 14 секунд";
    // Seconds above 59 make the text no clock time, so it is returned as it came.
    QTest::newRow("not a clock") << "clock"
                                 << "1:75"
                                 << "1:75";
    QTest::newRow("no colon") << "clock"
                              << "0"
                              << "0";
    QTest::newRow("question by ear") << "by ear"
                                     << "D"
                                     << "Вопрос 3 на слух, тоника ре";
    // The argument is a count of seconds: 65 is 60 + 5. The counts 3 and 1 are fixed in spoken().
    QTest::newRow("time key") << "time and counts"
                              << "65"
                              << "Прошло времени: 1 минута 5 секунд. Правильных ответов: 3. Неправильных ответов: 1.";
}

// A kind not named in the chain falls to the last branch, so a misspelt one would be read as a
// number of seconds, and toLongLong() gives 0 for text that is no number. A new kind needs its own
// branch before that.
void SpokenNamesTest::spoken()
{
    QFETCH(QString, kind);
    QFETCH(QString, shown);
    QFETCH(QString, said);
    const QString spoken = kind == "note" ? SpokenNoteName(shown)
        : kind == "degree"                ? SpokenDegreeName(shown)
        : kind == "degree words"          ? SpokenDegreeWords(shown)
        : kind == "clock"                 ? SpokenClockText(shown)
        : kind == "by ear"                ? SpokenQuestionByEar(shown, 3)
                                          : SpokenTimeAndCounts(shown.toLongLong(), 3, 1);
    QCOMPARE(spoken, said);
}

QTEST_MAIN(SpokenNamesTest)
#include "tst_spokennames.moc"
