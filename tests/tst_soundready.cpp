// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Settings.h"
#include "drill/Gp.h"
#include "support/DrillDriver.h"
#include "support/ProgramFixture.h"

#include <QtTest>

// The notes and the reminder's chime are made ready once the drill window is
// up, so that the first answer sounds as soon as any later one.
class SoundReadyTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void soundsArePreparedOnceAfterTheFirstFrame();
    void preparationAsksForEveryNoteAndTheChime();
    void aPressBeforeThePreparationPlaysTheSameFile();

private:
    std::unique_ptr<ProgramFixture> program_;
};

namespace {

// Notes, at every paint of a window, how many preparations had been asked for.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget& window, const FakeDesktop& desktop)
        : desktop_(desktop)
    {
        window.installEventFilter(this);
    }

    QList<qsizetype> preparedAtPaint;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            preparedAtPaint.append(desktop_.preparedSounds.size());
        return false;
    }

private:
    const FakeDesktop& desktop_;
};

}   // namespace

void SoundReadyTest::init()
{
    program_ = std::make_unique<ProgramFixture>();
}

void SoundReadyTest::cleanup()
{
    program_.reset();
}

void SoundReadyTest::soundsArePreparedOnceAfterTheFirstFrame()
{
    FakeDesktop& desktop = program_->desktop();
    PaintWatch paints(*Form1, desktop);
    QTest::qWait(100);
    QVERIFY(desktop.preparedSounds.isEmpty());   // the window is built but not shown

    Form1->show();
    QVERIFY(desktop.preparedSounds.isEmpty());   // showing asks for nothing by itself
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QTRY_COMPARE(desktop.preparedSounds.size(), 1);
    QVERIFY(!paints.preparedAtPaint.isEmpty());
    QCOMPARE(paints.preparedAtPaint.first(), 0);   // the first frame was painted before

    Form1->hide();
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QTest::qWait(100);
    QCOMPARE(desktop.preparedSounds.size(), 1);
}

void SoundReadyTest::preparationAsksForEveryNoteAndTheChime()
{
    Form1->show();
    QTRY_COMPARE(program_->desktop().preparedSounds.size(), 1);

    const QString notes = QCoreApplication::applicationDirPath() + "/Sounds/";
    QStringList expected;
    for (const char* name : {"c1", "c_1", "d1", "d_1", "e1", "f1", "f_1", "g1", "g_1", "a1", "a_1", "b1"})
        expected << notes + name + ".wav";
    expected << "Sound.wav";   // the reminder's, from the working folder
    QCOMPARE(program_->desktop().preparedSounds.first(), expected);
}

// The press goes the one way whether the preparation has been asked for, is
// under way or is done; the real desktop's side of it is in tst_audio.
void SoundReadyTest::aPressBeforeThePreparationPlaysTheSameFile()
{
    FakeDesktop& desktop = program_->desktop();
    Form3->CheckBox6->setChecked(true);
    Form1->show();
    Form1->Button1->click();
    Press(9);
    QVERIFY(desktop.preparedSounds.isEmpty());
    QCOMPARE(desktop.sounds, QStringList{QCoreApplication::applicationDirPath() + "/Sounds/a1.wav"});

    QTRY_COMPARE(desktop.preparedSounds.size(), 1);
    Press(9);
    QCOMPARE(desktop.sounds.size(), 2);
    QCOMPARE(desktop.sounds.last(), desktop.sounds.first());
    QVERIFY(desktop.preparedSounds.first().contains(desktop.sounds.first()));
}

QTEST_MAIN(SoundReadyTest)
#include "tst_soundready.moc"
