// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/NameTables.h"

#include <QtTest>

// The names are spelled out here, not taken from the tables, so that a changed
// character in the program's tables shows up as a failure.
namespace {

// The index is the number of semitones above the tonic: 0 is the tonic itself, 7 the fifth.
const QStringList ExpectedDegrees = {"1", "1#/2b", "2", "2#/3b", "3", "4", "4#/5b", "5", "5#/6b", "6", "6#/7b", "7"};

}   // namespace

class TablesTest : public QObject {
    Q_OBJECT

private slots:
    void noteListsAreSpelledExactly_data();
    void noteListsAreSpelledExactly();
    void degreeNamesAreSpelledExactly();
    void everyCellOfDegreeOfNoteFollowsTheRule();
    void namedCells_data();
    void namedCells();
    void rowCReadsDownTheDegrees();
    void eachRowAndColumnHoldsEveryDegreeOnce();
    void noteListByNotation();
    void noteListByKeySignature_data();
    void noteListByKeySignature();
};

// The three lists have the same twelve places from C up, and the index is the note's number in the
// rest of the program's tables.
void TablesTest::noteListsAreSpelledExactly_data()
{
    QTest::addColumn<QStringList>("actual");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("sharps") << SharpNames
                            << QStringList{"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    QTest::newRow("flats") << FlatNames << QStringList{"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
    QTest::newRow("both") << BothNames << QStringList{"C",     "C#/Db", "D",     "D#/Eb", "E",     "F",
                                                      "F#/Gb", "G",     "G#/Ab", "A",     "A#/Bb", "B"};
}

void TablesTest::noteListsAreSpelledExactly()
{
    QFETCH(QStringList, actual);
    QFETCH(QStringList, expected);
    QCOMPARE(actual, expected);
}

void TablesTest::degreeNamesAreSpelledExactly()
{
    QCOMPARE(DegreeNames, ExpectedDegrees);
}

// Works out all 144 cells by arithmetic and compares them with the names above, so neither side of
// the comparison comes from the table.
void TablesTest::everyCellOfDegreeOfNoteFollowsTheRule()
{
    for (int note = 0; note < 12; ++note)
        for (int tonic = 0; tonic < 12; ++tonic) {
            // In C++ the remainder of a negative number is negative. For C over B, 0 - 11 gives
            // -11, and adding 12 before the second remainder makes it 1, which is 1#/2b.
            const int degree = ((note - tonic) % 12 + 12) % 12;
            // The message names the cell, as a failure inside the loops would otherwise not show
            // where it was.
            QVERIFY2(
                DegreeOfNote[note][tonic] == ExpectedDegrees[degree],
                qPrintable(
                    QString("note %1 over tonic %2 reads %3").arg(note).arg(tonic).arg(DegreeOfNote[note][tonic])));
        }
}

void TablesTest::namedCells_data()
{
    QTest::addColumn<int>("note");
    QTest::addColumn<int>("tonic");
    QTest::addColumn<QString>("degree");
    // Three rows for each of the twelve notes, with addRow because their names are formatted; the
    // six after the loop are written out by hand.
    for (int n = 0; n < 12; ++n) {
        QTest::addRow("tonic itself %d", n) << n << n << "1";
        // The remainder wraps the last one: under n = 11 the tonic is 0, so B is a semitone below
        // C.
        QTest::addRow("a semitone below tonic %d", (n + 1) % 12) << n << (n + 1) % 12 << "7";
        QTest::addRow("tritone over %d", n) << (n + 6) % 12 << n << "4#/5b";
    }
    QTest::newRow("C over B") << 0 << 11 << "1#/2b";
    QTest::newRow("B over C") << 11 << 0 << "7";
    QTest::newRow("E over C") << 4 << 0 << "3";
    // 0 - 2 wraps to 10 semitones up, the minor seventh.
    QTest::newRow("C over D") << 0 << 2 << "6#/7b";
    // 7 - 10 wraps to 9 semitones, the sixth.
    QTest::newRow("G over A#/Bb") << 7 << 10 << "6";
    QTest::newRow("F#/Gb over D") << 6 << 2 << "3";
}

void TablesTest::namedCells()
{
    QFETCH(int, note);
    QFETCH(int, tonic);
    QFETCH(QString, degree);
    QCOMPARE(DegreeOfNote[note][tonic], degree);
}

// Fixes which index is which. Row 0 falls as the tonic rises (tonic 1 makes C a seventh), while
// column 0 rises with the note. With the indices swapped, both loops would fail.
void TablesTest::rowCReadsDownTheDegrees()
{
    const QStringList rowC = {"1", "7", "6#/7b", "6", "5#/6b", "5", "4#/5b", "4", "3", "2#/3b", "2", "1#/2b"};
    for (int tonic = 0; tonic < 12; ++tonic)
        QCOMPARE(DegreeOfNote[0][tonic], rowC[tonic]);
    for (int note = 0; note < 12; ++note)
        QCOMPARE(DegreeOfNote[note][0], ExpectedDegrees[note]);
}

// So a search of a column for a degree name finds exactly one note.
void TablesTest::eachRowAndColumnHoldsEveryDegreeOnce()
{
    for (int i = 0; i < 12; ++i) {
        QStringList row;
        QStringList column;
        for (int j = 0; j < 12; ++j) {
            row << DegreeOfNote[i][j];
            column << DegreeOfNote[j][i];
        }
        // Twelve names, each found once among twelve cells, leave no room for a missing or a
        // foreign name.
        for (const QString& degree : ExpectedDegrees) {
            QCOMPARE(row.count(degree), 1);
            QCOMPARE(column.count(degree), 1);
        }
    }
}

// Place 1 is the first where the three lists differ; at place 0 each has C.
void TablesTest::noteListByNotation()
{
    QCOMPARE(NoteNamesByNotation(NoteNotation::Sharps)[1], QString("C#"));
    QCOMPARE(NoteNamesByNotation(NoteNotation::Flats)[1], QString("Db"));
    QCOMPARE(NoteNamesByNotation(NoteNotation::Both)[1], QString("C#/Db"));
}

// Keys with flats take the flat names and keys with sharps the sharp ones. The tonics of the last
// group, C, F# and the double names among them, get both names at once.
void TablesTest::noteListByKeySignature_data()
{
    QTest::addColumn<QString>("tonic");
    QTest::addColumn<QString>("noteOne");
    for (const char* tonic : {"F", "Bb", "Eb", "Ab", "Db"})
        QTest::addRow("flat key %s", tonic) << tonic << "Db";
    for (const char* tonic : {"G", "D", "A", "E", "B"})
        QTest::addRow("sharp key %s", tonic) << tonic << "C#";
    for (const char* tonic : {"C", "F#", "Gb", "C#/Db", "A#/Bb", "Cb", ""})
        QTest::addRow("other tonic '%s'", tonic) << tonic << "C#/Db";
}

void TablesTest::noteListByKeySignature()
{
    QFETCH(QString, tonic);
    QFETCH(QString, noteOne);
    // One place is enough to tell which of the three lists came back.
    QCOMPARE(NoteNamesByNotation(NoteNotation::ByKeySignature, tonic)[1], noteOne);
}

QTEST_APPLESS_MAIN(TablesTest)
#include "tst_tables.moc"
