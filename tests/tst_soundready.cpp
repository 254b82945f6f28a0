// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Settings.h"
#include "drill/Gp.h"
#include "support/DrillDriver.h"
#include "support/FirstPaintWatch.h"
#include "support/NoteFiles.h"
#include "support/ProgramTest.h"

#include <QtTest>

// The notes and the reminder's chime are made ready once the drill window is
// up, so that the first answer sounds as soon as any later one.
class SoundReadyTest : public ProgramTest {
    Q_OBJECT

public:
    SoundReadyTest()
        : ProgramTest(Styled::No, DrillWindow::Hidden)
    {
    }

private slots:
    void soundsArePreparedOnceAfterTheFirstFrame();
    void preparationAsksForEveryNoteAndTheChime();
    void aPressBeforeThePreparationPlaysTheSameFile();
    void theAnswersNoteIsKeptReadyWhileAnAnswerIsAwaited();
};


void SoundReadyTest::soundsArePreparedOnceAfterTheFirstFrame()
{
    FakeDesktop& desktop = this->desktop();
    const FirstPaintWatch paints(*Form1, [&desktop] { return !desktop.preparedSounds.isEmpty(); });
    QTest::qWait(100);
    QVERIFY(desktop.preparedSounds.isEmpty());   // the window is built but not shown

    Form1->show();
    QVERIFY(desktop.preparedSounds.isEmpty());   // showing asks for nothing by itself
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QTRY_COMPARE(desktop.preparedSounds.size(), 1);
    QVERIFY(paints.painted);
    QVERIFY(!paints.stateAtFirstPaint);   // the first frame was painted before

    Form1->hide();
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QTest::qWait(100);
    QCOMPARE(desktop.preparedSounds.size(), 1);
}

void SoundReadyTest::preparationAsksForEveryNoteAndTheChime()
{
    Form1->show();
    QTRY_COMPARE(desktop().preparedSounds.size(), 1);

    QStringList expected;
    for (int answer = 0; answer < NoteFileNames.size(); ++answer)
        expected << NotePath(answer);
    expected << "Sound.wav";   // the reminder's, from the working folder
    QCOMPARE(desktop().preparedSounds.first(), expected);
}

// The press goes the one way whether the preparation has been asked for, is
// under way or is done; the real desktop's side of it is in tst_audio.
void SoundReadyTest::aPressBeforeThePreparationPlaysTheSameFile()
{
    FakeDesktop& desktop = this->desktop();
    Form3->CheckBox6->setChecked(true);
    Form1->show();
    Form1->Button1->click();
    Press(9);
    QVERIFY(desktop.preparedSounds.isEmpty());
    QCOMPARE(desktop.sounds, QStringList{NotePath(9)});

    QTRY_COMPARE(desktop.preparedSounds.size(), 1);
    Press(9);
    QCOMPARE(desktop.sounds.size(), 2);
    QCOMPARE(desktop.sounds.last(), desktop.sounds.first());
    QVERIFY(desktop.preparedSounds.first().contains(desktop.sounds.first()));
}

// From the start of a session and after each answer, right or wrong, the next
// answer's note is to sound at once; with the notes off nothing is kept ready.
void SoundReadyTest::theAnswersNoteIsKeptReadyWhileAnAnswerIsAwaited()
{
    FakeDesktop& desktop = this->desktop();
    Form1->show();
    Form1->Button1->click();
    Press(RightAnswerToShownQuestion());
    Press((RightAnswerToShownQuestion() + 1) % 12);
    Form1->Button1->click();
    QCOMPARE(desktop.soundReadyMs, QList<int>{0});   // the end of a session lets it close

    desktop.soundReadyMs.clear();
    Form3->CheckBox6->setChecked(true);
    Form1->Button1->click();
    QCOMPARE(desktop.soundReadyMs.size(), 1);
    QVERIFY(desktop.soundReadyMs.first() >= 10000);   // a learner's thinking, not the note's length
    Press(RightAnswerToShownQuestion());
    Press((RightAnswerToShownQuestion() + 1) % 12);
    QCOMPARE(desktop.soundReadyMs.size(), 3);
    QCOMPARE(desktop.sounds.size(), 2);
    Form1->Button1->click();
    QCOMPARE(desktop.soundReadyMs.last(), 0);
}

QTEST_MAIN(SoundReadyTest)
#include "tst_soundready.moc"
