// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RealDesktop.h"
#include "dialogs/Settings.h"
#include "drill/Gp.h"
#include "support/DrillDriver.h"
#include "support/FakeDesktop.h"
#include "support/PrivatePulseServer.h"
#include "support/ProgramTest.h"
#include "support/SinkFeeder.h"
#include "support/SungSounds.h"
#include "voice/VoiceInput.h"
#include "widgets/VoiceIndicator.h"

#include <QSignalSpy>
#include <QtTest>

#include <optional>

// Sung answers through a real audio server: a private PulseAudio daemon whose
// null sink's monitor is the default source, the program's microphone. The
// test sings into that sink (made-up voices: a strong second harmonic,
// vibrato of ±30 cents, breath at -20 dB) while the drill runs with the
// option on, on the real voice module.
class VoiceTest : public ProgramTest {
    Q_OBJECT

public:
    VoiceTest()
        : ProgramTest(Styled::No, DrillWindow::Shown)
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void rightPitchClassAnswersRight_data();
    void rightPitchClassAnswersRight();
    void wrongPitchClassAnswersWrongOnce();
    void soundsWithNoNoteHeldAnswerNothing_data();
    void soundsWithNoNoteHeldAnswerNothing();
    void noteUnderTheGateAnswersNothing();
    void degreeDrillTakesTheNoteAsMidiDoes();
    void theProgramsOwnSoundAnswersNothing();
    void noSourceAtStartThenOnePluggedIn();
    void sourceRemovedAndBackDuringASession();
    void serverRestartedDuringASession();

private:
    // Starts a session over C in the note drill asking `degree`, the option on.
    void SessionAsking(int degree, bool noteDrill = true);
    // Sings and waits for it to be over, and the answer's way to the drill with it.
    void Sing(const std::vector<float>& sound);
    std::vector<float> SungClass(int pitchClass, double nearHz, double ms = 700, double levelDb = -18) const;
    void LoadMicrophone();
    void UnloadMicrophone();

    std::optional<PrivatePulseServer> server_;
    std::optional<SinkFeeder> singer_;
    unsigned seed_ = 1;
};

Q_DECLARE_METATYPE(std::vector<float>)

namespace {

constexpr int Rate = SinkFeeder::Rate;
// Once the sound is over: the hold, the tracker's window, the capture's
// fragment and the way to the drill, with room to spare on a busy machine.
constexpr int SettleMs = 700;
constexpr int StateTimeoutMs = 5000;

QString Modules()
{
    return QStringLiteral("set-default-source capture.monitor");
}

}   // namespace

void VoiceTest::initTestCase()
{
    server_.emplace(QStringList{Modules()});
    if (!server_->Failure().isEmpty())
        QSKIP(qPrintable(server_->Failure()));
    singer_.emplace(server_->Address(), QStringLiteral("capture"));
    if (!singer_->Failure().isEmpty())
        QSKIP(qPrintable(singer_->Failure()));
}

void VoiceTest::cleanupTestCase()
{
    singer_.reset();
    server_.reset();
}

void VoiceTest::init()
{
    ProgramTest::init();
    desktop().voiceModule = QStringLiteral(LADOVIK_VOICE_MODULE);
    Form3->CheckBox12->setChecked(true);
    Form3->ComboBox3->SetItemIndex(int(VoiceRange::Any));
}

void VoiceTest::SessionAsking(int degree, bool noteDrill)
{
    PoseOverC(noteDrill, degree);
    QVERIFY(desktop().voice);
    QTRY_COMPARE_WITH_TIMEOUT(desktop().voice->State(), CaptureState::Listening, StateTimeoutMs);
    QVERIFY(Form1->VoiceMark->isVisible());
}

void VoiceTest::Sing(const std::vector<float>& sound)
{
    singer_->Play(sound);
    QVERIFY(QTest::qWaitFor([this] { return singer_->Drained(); }, 30000));
    QTest::qWait(SettleMs);
}

std::vector<float> VoiceTest::SungClass(int pitchClass, double nearHz, double ms, double levelDb) const
{
    SungSounds::Note note;
    note.hz = SungSounds::NoteHz(SungSounds::NearestOfClass(pitchClass, nearHz));
    note.ms = ms;
    note.levelDb = levelDb;
    return SungSounds::Sung(note, Rate, seed_ + unsigned(pitchClass));
}

void VoiceTest::rightPitchClassAnswersRight_data()
{
    QTest::addColumn<int>("pitchClass");
    QTest::addColumn<double>("nearHz");

    // From a low male voice to a high soprano, every pitch class once.
    QTest::newRow("F2, 87 Hz") << 5 << 87.0;
    QTest::newRow("A#2, 117 Hz") << 10 << 117.0;
    QTest::newRow("D3, 147 Hz") << 2 << 147.0;
    QTest::newRow("G#3, 208 Hz") << 8 << 208.0;
    QTest::newRow("C4, 262 Hz") << 0 << 262.0;
    QTest::newRow("E4, 330 Hz") << 4 << 330.0;
    QTest::newRow("G4, 392 Hz") << 7 << 392.0;
    QTest::newRow("B4, 494 Hz") << 11 << 494.0;
    QTest::newRow("C#5, 554 Hz") << 1 << 554.0;
    QTest::newRow("D#5, 622 Hz") << 3 << 622.0;
    QTest::newRow("F#5, 740 Hz") << 6 << 740.0;
    QTest::newRow("A5, 880 Hz") << 9 << 880.0;
}

void VoiceTest::rightPitchClassAnswersRight()
{
    QFETCH(int, pitchClass);
    QFETCH(double, nearHz);
    SessionAsking(pitchClass);
    QList<JudgedAnswer> judged;
    connect(Form1, &TForm1::AnswerJudged, this, [&judged](const JudgedAnswer& answer) { judged << answer; });
    Sing(SungClass(pitchClass, nearHz));
    QCOMPARE(Form1->CorrectCount, 1);
    QCOMPARE(Form1->WrongCount, 0);
    QCOMPARE(judged.size(), 1);
    const JudgedAnswer answer = judged.at(0);
    QCOMPARE(answer.input, AnswerInput::Voice);
    QVERIFY(answer.cents);
    QVERIFY2(std::abs(*answer.cents) <= 40, qPrintable(QString::number(*answer.cents)));
    QVERIFY2(Form1->VoiceMark->Status().startsWith(QStringLiteral("слышу ")), qPrintable(Form1->VoiceMark->Status()));
}

// Held for two seconds, a wrong note is one wrong answer.
void VoiceTest::wrongPitchClassAnswersWrongOnce()
{
    SessionAsking(4);
    Sing(SungClass(5, 300, 2000));
    QCOMPARE(Form1->WrongCount, 1);
    QCOMPARE(Form1->CorrectCount, 0);
    // The question stands: the right note, sung next, answers it.
    Sing(SungClass(4, 300));
    QCOMPARE(Form1->CorrectCount, 1);
    QCOMPARE(Form1->WrongCount, 1);
}

void VoiceTest::soundsWithNoNoteHeldAnswerNothing_data()
{
    QTest::addColumn<std::vector<float>>("sound");

    QTest::newRow("a glide up an octave") << SungSounds::Glide(150, 300, 1000, Rate, 7);
    QTest::newRow("a glide down a fifth") << SungSounds::Glide(660, 440, 600, Rate, 8);
    QTest::newRow("talk") << SungSounds::SpeechLike(3000, Rate, 9);
    QTest::newRow("silence") << SungSounds::Silence(1500, Rate);
}

void VoiceTest::soundsWithNoNoteHeldAnswerNothing()
{
    QFETCH(std::vector<float>, sound);
    SessionAsking(0);
    Sing(sound);
    QCOMPARE(Form1->CorrectCount + Form1->WrongCount, 0);
}

// The same note answers over the gate, and not under it.
void VoiceTest::noteUnderTheGateAnswersNothing()
{
    QVERIFY(Form3->SetVoiceGate(-30));
    SessionAsking(7);
    Sing(SungClass(7, 200, 700, -42));
    QCOMPARE(Form1->WrongCount + Form1->CorrectCount, 0);
    Sing(SungClass(7, 200, 700, -20));
    QCOMPARE(Form1->CorrectCount, 1);
}

// As a MIDI note-on does: the pitch class answers the button of that pitch class.
void VoiceTest::degreeDrillTakesTheNoteAsMidiDoes()
{
    SessionAsking(9, false);
    Sing(SungClass(9, 220));
    QCOMPARE(Form1->CorrectCount, 1);
}

// The program plays through the same sink the microphone records: a note of
// its own, a note sung over it, and its tail, answer nothing; a note sung once
// it is over answers.
void VoiceTest::theProgramsOwnSoundAnswersNothing()
{
    RealDesktop real{QStringLiteral(LADOVIK_SOUND_MODULE), QStringLiteral(LADOVIK_VOICE_MODULE)};
    const std::unique_ptr<VoiceInput> voice = real.ListenToVoice();
    voice->SetRules({});
    QSignalSpy sung(voice.get(), &VoiceInput::Sung);
    QTRY_COMPARE_WITH_TIMEOUT(voice->State(), CaptureState::Listening, StateTimeoutMs);
    const QString note = QCoreApplication::applicationDirPath() + "/Sounds/e1.wav";
    QVERIFY2(QFileInfo(note).isFile(), "the program's notes are not beside the test");

    real.PlaySound(note);
    QTest::qWait(2000);
    QCOMPARE(sung.size(), 0);

    real.PlaySound(note);
    Sing(SungClass(9, 440, 1200));
    QCOMPARE(sung.size(), 0);

    QTest::qWait(1000);
    Sing(SungClass(9, 440));
    QCOMPARE(sung.size(), 1);
    QCOMPARE(sung.at(0).at(0).toInt(), 9);
}

// The microphone here is a sink of its own, "mic", whose monitor is the
// default source; without it the server has no source at all.
void VoiceTest::LoadMicrophone()
{
    server_->Control({"load-module", "module-null-sink", "sink_name=mic", "rate=48000", "channels=1"});
    server_->Control({"set-default-source", "mic.monitor"});
    singer_.emplace(server_->Address(), QStringLiteral("mic"));
    QVERIFY(singer_->Failure().isEmpty());
}

void VoiceTest::UnloadMicrophone()
{
    singer_.reset();
    for (const QString& module : server_->Control({"list", "short", "modules"}).split(u'\n'))
        if (module.contains(QStringLiteral("module-null-sink")))
            server_->Control({"unload-module", module.section(u'\t', 0, 0)});
}

void VoiceTest::noSourceAtStartThenOnePluggedIn()
{
    UnloadMicrophone();
    PoseOverC(true, 2);
    QTRY_COMPARE_WITH_TIMEOUT(desktop().voice->State(), CaptureState::NoSource, StateTimeoutMs);
    QCOMPARE(Form1->VoiceMark->Status(), QStringLiteral("микрофон не найден"));
    QVERIFY(Form1->VoiceMark->toolTip().startsWith(QStringLiteral("Микрофон не найден")));
    // The drill goes on with the other inputs.
    Press(2);
    QCOMPARE(Form1->CorrectCount, 1);

    LoadMicrophone();
    QTRY_COMPARE_WITH_TIMEOUT(desktop().voice->State(), CaptureState::Listening, StateTimeoutMs);
    QVERIFY(Form1->VoiceMark->toolTip().isEmpty());
    Form1->Question = 2;
    Sing(SungClass(2, 300));
    QCOMPARE(Form1->CorrectCount, 2);
}

void VoiceTest::sourceRemovedAndBackDuringASession()
{
    SessionAsking(11);
    UnloadMicrophone();
    QTRY_COMPARE_WITH_TIMEOUT(desktop().voice->State(), CaptureState::SourceLost, StateTimeoutMs);
    QCOMPARE(Form1->VoiceMark->Status(), QStringLiteral("микрофон отключён"));
    QCOMPARE(Form1->VoiceMark->toolTip(), CaptureTrouble(CaptureState::SourceLost));
    Press(11);
    QCOMPARE(Form1->CorrectCount, 1);

    LoadMicrophone();
    QTRY_COMPARE_WITH_TIMEOUT(desktop().voice->State(), CaptureState::Listening, StateTimeoutMs);
    Form1->Question = 11;
    Sing(SungClass(11, 250));
    QCOMPARE(Form1->CorrectCount, 2);
}

// Runs last: the server that comes back is another one, at another address.
void VoiceTest::serverRestartedDuringASession()
{
    SessionAsking(5);
    singer_.reset();
    server_.reset();
    QTRY_COMPARE_WITH_TIMEOUT(desktop().voice->State(), CaptureState::NoServer, StateTimeoutMs);
    QVERIFY(!Form1->VoiceMark->toolTip().isEmpty());
    Press(5);
    QCOMPARE(Form1->CorrectCount, 1);

    server_.emplace(QStringList{Modules()});
    QVERIFY(server_->Failure().isEmpty());
    singer_.emplace(server_->Address(), QStringLiteral("capture"));
    QTRY_COMPARE_WITH_TIMEOUT(desktop().voice->State(), CaptureState::Listening, StateTimeoutMs);
    Form1->Question = 5;
    Sing(SungClass(5, 350));
    QCOMPARE(Form1->CorrectCount, 2);
}

QTEST_MAIN(VoiceTest)
#include "tst_voice.moc"
