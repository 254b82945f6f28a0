// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Settings.h"
#include "drill/Gp.h"
#include "support/DrillDriver.h"
#include "support/ProgramFixture.h"

#include <QtTest>

#include <memory>

// A whole session as a user plays it: read the question line, work the answer
// out from the naming tables, click; now and then a wrong button.
class EndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void wholeSession_data();
    void wholeSession();
};

// Each row picks the drill, the tonic choice and two notation indices, so that both drills run
// with random tonics and the question line is read in several spellings.
void EndToEndTest::wholeSession_data()
{
    QTest::addColumn<bool>("noteMode");
    QTest::addColumn<bool>("randomTonic");
    QTest::addColumn<int>("tonicNotation");
    QTest::addColumn<int>("noteNotation");
    QTest::newRow("notes over a fixed tonic") << true << false << 2 << 3;
    QTest::newRow("notes over random tonics, flats") << true << true << 1 << 3;
    QTest::newRow("degrees over random tonics, by key") << false << true << 2 << 3;
    QTest::newRow("degrees over random tonics, sharps") << false << true << 0 << 0;
}

void EndToEndTest::wholeSession()
{
    QFETCH(bool, noteMode);
    QFETCH(bool, randomTonic);
    QFETCH(int, tonicNotation);
    QFETCH(int, noteNotation);
    ProgramFixture program;
    ModalCloser dialogs;
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));

    Form3->RadioGroup1->SetItemIndex(tonicNotation);
    Form3->RadioGroup3->SetItemIndex(noteNotation);
    Form3->CheckBox1->setChecked(true);
    // Item 1 is the note drill and item 0 the degree drill; in the next group, item 1 draws random
    // tonics and item 0 keeps one.
    QTest::mouseClick(Form1->RadioGroup2->Items()[noteMode ? 1 : 0], Qt::LeftButton, {}, QPoint(6, 9));
    QTest::mouseClick(Form1->RadioGroup1->Items()[randomTonic ? 1 : 0], Qt::LeftButton, {}, QPoint(6, 9));
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);

    int right = 0;
    int wrong = 0;
    QStringList lines;
    for (int step = 0; step < 40; ++step) {
        const QString line = Form1->Label7->text();
        lines << line;
        // The answer comes only from the text on screen, so a wrongly spelled question makes the
        // counts below fail; a negative result means the line could not be read.
        const int answer = RightAnswerForQuestionLine(line, noteMode);
        QVERIFY2(answer >= 0, qPrintable("unreadable question line: " + line));
        // Steps 3, 7, ... 39 miss, giving 10 wrong and 30 right. Adding 5 modulo 12 stays in 0 to
        // 11 and never hits the answer: 9 becomes 2.
        if (step % 4 == 3) {
            Press((answer + 5) % 12);
            ++wrong;
            // A miss leaves the question standing, so the next step answers the same line
            // correctly.
            QCOMPARE(Form1->Label7->text(), line);
        } else {
            Press(answer);
            ++right;
        }
        QCOMPARE(Form1->Label5->text(), QString::number(right));
        QCOMPARE(Form1->Label6->text(), QString::number(wrong));
        // Steps 0, 10, 20 and 30 tick 7 each, which makes the 00:28 expected in the statistics.
        if (step % 10 == 0)
            Tick(7);
    }
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);

    QCOMPARE(dialogs.statistics, QList<QStringList>({{"00:28", "40", "30", "10"}}));
    QSet<QString> tonics;
    for (const QString& line : lines)
        tonics.insert(line.section(' ', 0, 0));
    // The first word of a line is its tonic: a fixed tonic must leave one distinct value over the
    // 40 lines, random ones at least two.
    QCOMPARE(tonics.size() > 1, randomTonic);
}

QTEST_MAIN(EndToEndTest)
#include "tst_endtoend.moc"
