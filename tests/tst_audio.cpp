// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Application.h"
#include "app/RealDesktop.h"
#include "dialogs/Settings.h"
#include "drill/Gp.h"
#include "startup/Startup.h"
#include "support/Pitch.h"
#include "support/PrivatePulseServer.h"
#include "support/ScriptedDrawsDesktop.h"
#include "support/SoundMatch.h"
#include "tables/NameTables.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>

// Plays notes through the program's own sound layer into a real audio server
// (a private PulseAudio daemon with a null sink) and records the sink; then a
// question played by ear, from the program itself.
class AudioTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void noteAskedForWhileTheSoundsArePreparedStillSounds();
    void preparedNotesReachTheAudioServer();
    void newSoundCutsOffTheOneStillPlaying();
    void cutsFadeOutWithoutAClickOrAGap();
    void cancelledPhraseLeavesItsRestUnheard();
    void streamIsCorkedOnceTheSoundIsOver();
    void streamKeptReadyStaysUpUntilItsTime();
    void questionIsPlayedByEar();
    void cadenceThenTheQuestionAboveTheTonic_data();
    void cadenceThenTheQuestionAboveTheTonic();

private:
    static constexpr int Rate = PrivatePulseServer::Rate;

    qsizetype Recorded() const { return recorder_->Frames(); }
    qint16 Sample(qsizetype i) const { return recorder_->Sample(i); }
    qsizetype FirstAudibleFrom(qsizetype from) const;
    double Rms(qsizetype from, qsizetype count) const;
    // Plays, waits for the sound and reports when it began; -1 if it never did.
    qsizetype PlayAndFindOnset(const QString& path, const char* what);
    QStringList ProgramSounds() const;

    std::optional<PrivatePulseServer> server_;
    std::optional<MonitorRecorder> recorder_;
    RealDesktop desktop_{QStringLiteral(LADOVIK_SOUND_MODULE)};
};

void AudioTest::initTestCase()
{
    server_.emplace();
    if (!server_->Failure().isEmpty())
        QSKIP(qPrintable(server_->Failure()));
    recorder_.emplace(*server_, 10);
    if (!recorder_->Failure().isEmpty())
        QSKIP(qPrintable(recorder_->Failure()));
    QTRY_VERIFY_WITH_TIMEOUT(Recorded() > Rate / 5, 5000);   // the stream runs
}

void AudioTest::cleanupTestCase()
{
    recorder_.reset();
    server_.reset();
}

qsizetype AudioTest::FirstAudibleFrom(qsizetype from) const
{
    for (qsizetype i = from; i < Recorded(); ++i)
        if (std::abs(Sample(i)) > 300)
            return i;
    return -1;
}

double AudioTest::Rms(qsizetype from, qsizetype count) const
{
    double energy = 0;
    for (qsizetype i = from; i < from + count; ++i)
        energy += double(Sample(i)) * Sample(i);
    return std::sqrt(energy / double(count));
}

qsizetype AudioTest::PlayAndFindOnset(const QString& path, const char* what)
{
    const qsizetype samplesAtCall = Recorded();
    desktop_.PlaySound(path);
    const bool heard = QTest::qWaitFor([&] { return FirstAudibleFrom(samplesAtCall) >= 0; }, 5000);
    const qsizetype onset = heard ? FirstAudibleFrom(samplesAtCall) : -1;
    if (heard)
        qInfo("%s: first audible sample %.1f ms after the call", what, 1000.0 * double(onset - samplesAtCall) / Rate);
    return onset;
}

QStringList AudioTest::ProgramSounds() const
{
    QStringList paths;
    for (const char* name : {"c1", "c_1", "d1", "d_1", "e1", "f1", "f_1", "g1", "g_1", "a1", "a_1", "b1"})
        paths << QString(LADOVIK_SOUND_ASSETS_DIR "/Sounds/%1.wav").arg(name);
    return paths << LADOVIK_SOUND_ASSETS_DIR "/Sound.wav";
}

// Runs first, on a module nobody has used: the preparation has only been asked for.
void AudioTest::noteAskedForWhileTheSoundsArePreparedStillSounds()
{
    desktop_.PrepareSounds(ProgramSounds());
    const qsizetype onset = PlayAndFindOnset(ProgramSounds().at(9), "while preparing");
    QVERIFY2(onset >= 0, "nothing was heard");
    QTRY_VERIFY_WITH_TIMEOUT(Recorded() > onset + Rate / 2, 5000);
    QVERIFY2(Rms(onset, Rate / 2) > 500, "the recording is nearly silent");

    // The next press cuts that first note at once, as on a stream long under way.
    const qsizetype call = Recorded();
    desktop_.PlaySound(ProgramSounds().at(2));
    QTRY_VERIFY_WITH_TIMEOUT(Recorded() > call + Rate, 5000);
    const SoundMatch next
        = FindSound(recorder_->From(0), SamplesOf(ProgramSounds().at(2)), call, call + Rate / 2, Rate / 100, Rate / 50);
    QVERIFY2(next.correlation > 0.9, "the next press was not heard");
    qInfo("the next press: heard %.1f ms after its call", 1000.0 * double(next.at - call) / Rate);
    QVERIFY2(next.at - call < Rate / 20, "the next press waited for the first note");
}

void AudioTest::preparedNotesReachTheAudioServer()
{
    for (const int note : {0, 5, 11}) {
        QTest::qWait(1800);   // the previous note has died away
        const qsizetype onset
            = PlayAndFindOnset(ProgramSounds().at(note), qPrintable(ProgramSounds().at(note).section('/', -1)));
        QVERIFY2(onset >= 0, "nothing was heard");
        QTRY_VERIFY_WITH_TIMEOUT(Recorded() > onset + Rate / 2, 5000);
        const double rms = Rms(onset, Rate / 2);
        qInfo("RMS over the next 0.5 s: %.0f", rms);
        QVERIFY2(rms > 500, "the recording is nearly silent");
    }
}

// Even a sound that cannot be played (it gives the alert sound, which does not
// go to this server) silences the note before it.
void AudioTest::newSoundCutsOffTheOneStillPlaying()
{
    QTest::qWait(1800);
    const qsizetype onset = PlayAndFindOnset(ProgramSounds().at(9), "a1.wav");
    QVERIFY2(onset >= 0, "nothing was heard");
    QTest::qWait(300);
    const qsizetype cut = Recorded();
    desktop_.PlaySound(LADOVIK_SOUND_ASSETS_DIR "/Sounds/none.wav");
    QTRY_VERIFY_WITH_TIMEOUT(Recorded() > cut + Rate / 2, 5000);
    const double before = Rms(onset, Rate / 4);
    const double after = Rms(cut + Rate / 10, Rate / 2 - Rate / 10);
    qInfo("RMS before the cut %.0f, from 0.1 s after it %.0f", before, after);
    QVERIFY(before > 500);
    QVERIFY2(after < 20, "the note played on");
}

namespace {

// The longest run of samples within `count` from `from` too quiet to be a note.
qsizetype LongestSilence(const std::vector<double>& samples, qsizetype from, qsizetype count)
{
    qsizetype longest = 0;
    qsizetype run = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        run = std::abs(samples[size_t(i)]) < 1e-4 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}   // namespace

// Keypad notes cut off at a learner's pace and quicker, then a cadence: every
// cut fades the old note out under the new one. Around each new note's onset
// what is left of the old note holds no more energy above 6 kHz than the old
// note's own samples there (a note stopped dead adds a click's broad band),
// and the recording no silence; and the new note is heard at once.
void AudioTest::cutsFadeOutWithoutAClickOrAGap()
{
    const QString chords = QCoreApplication::applicationDirPath() + "/EarSounds/chord-%1.wav";
    QVERIFY2(QFileInfo(chords.arg("48-55-60-64")).isFile(), "the ear mode's sounds are not beside the test program");
    QTest::qWait(1800);

    // The keypad's notes, each pressed this long after the one before.
    const QList<QPair<int, int>> presses
        = {{0, 0}, {4, 250}, {7, 180}, {9, 400}, {2, 120}, {5, 300}, {11, 220}, {1, 350}, {8, 160}, {3, 90}};
    const SoundPhrase cadence = {{0, chords.arg("48-55-60-64")},
                                 {600, chords.arg("41-57-60-65")},
                                 {1200, chords.arg("43-55-59-62")},
                                 {1800, chords.arg("48-55-60-64")},
                                 {2500, ProgramSounds().at(4)}};
    const qsizetype atStart = Recorded();
    QList<qsizetype> calls;
    for (const auto& [note, afterMs] : presses) {
        QTest::qWait(afterMs);
        calls << Recorded() - atStart;
        desktop_.PlaySound(ProgramSounds().at(note));
    }
    QTest::qWait(400);
    desktop_.PlayPhrase(cadence);
    QTest::qWait(3300);
#ifdef __SANITIZE_ADDRESS__
    // Played through, for the sanitizers; but a sanitized build's writes reach
    // the server milliseconds late, so only an optimised one is measured.
    QSKIP("the cuts are measured in an optimised build");
#endif

    const std::vector<double> recording = recorder_->From(atStart);
    QList<std::vector<double>> sounds;
    for (const auto& [note, afterMs] : presses)
        sounds << SamplesOf(ProgramSounds().at(note));
    for (const TimedSound& sound : cadence)
        sounds << SamplesOf(sound.file);

    // Each onset where 20 ms of the sound match, from where the one it cuts off
    // has faded under it: a press from its call on, the phrase's first sound after
    // the last press, each later one up to a second after the one before.
    const qsizetype skip = Rate / 100;
    const qsizetype matched = Rate / 50;
    QList<qsizetype> onsets;
    for (qsizetype k = 0; k < sounds.size(); ++k) {
        const qsizetype from = k < presses.size() ? calls[k] : onsets.last() + Rate / 20;
        const SoundMatch match = FindSound(recording, sounds[k], from, from + Rate, skip, matched);
        QVERIFY2(match.correlation > 0.9,
                 qPrintable(QString("sound %1 was not heard (best match %2)").arg(k + 1).arg(match.correlation)));
        onsets << match.at;
    }

    std::vector<double> excess;
    std::vector<double> delays;
    qsizetype longestSilence = 0;
    for (qsizetype k = 1; k < sounds.size(); ++k) {
        // What the old note leaves there, the new one's own samples taken out,
        // against the old note's own samples: from 10 ms before the new onset,
        // where a note stopped dead stops, to 10 ms after, where a faded one is gone.
        const qsizetype from = onsets[k] - Rate / 50;
        const qsizetype count = Rate / 25;
        std::vector<double> left(recording.begin() + from, recording.begin() + from + count);
        std::vector<double> old(size_t(count), 0.0);
        for (qsizetype i = 0; i < count; ++i) {
            const qsizetype inNew = from + i - onsets[k];
            const qsizetype inOld = from + i - onsets[k - 1];
            if (inNew >= 0 && inNew < qsizetype(sounds[k].size()))
                left[size_t(i)] -= sounds[k][size_t(inNew)];
            if (inOld >= 0 && inOld < qsizetype(sounds[k - 1].size()))
                old[size_t(i)] = sounds[k - 1][size_t(inOld)];
        }
        const double above = PowerDb(HighPassed(left, Rate, 6000), Rate / 100, Rate / 50)
            - PowerDb(HighPassed(old, Rate, 6000), Rate / 100, Rate / 50);
        const qsizetype silence = LongestSilence(recording, onsets[k] - Rate / 50, Rate / 25);
        qInfo("cut %lld: energy above 6 kHz %+.1f dB against the old note's own; longest silence %.2f ms", k, above,
              1000.0 * double(silence) / Rate);
        excess.push_back(above);
        longestSilence = std::max(longestSilence, silence);
        if (k < presses.size())
            delays.push_back(1000.0 * double(onsets[k] - calls[k]) / Rate);
    }
    const double median = Median(excess);
    const double most = *std::max_element(excess.begin(), excess.end());
    qInfo("energy above 6 kHz around the cuts: median %+.1f dB, most %+.1f dB", median, most);
    qInfo("a press heard %.1f ms after its call at the median, %.1f ms at most", Median(delays),
          *std::max_element(delays.begin(), delays.end()));
    QVERIFY2(median < 3, "the cuts click");
    QVERIFY2(most < 6, "a cut clicks");
    QVERIFY2(longestSilence < Rate / 2000, "silence at a cut");
    QVERIFY2(Median(delays) < 25, "a press is heard late");
}

// Cancelled while its tonic sounds, a phrase plays nothing more, and the tonic
// plays on to its end as it is.
void AudioTest::cancelledPhraseLeavesItsRestUnheard()
{
    QTest::qWait(1800);
    const QString tonic = ProgramSounds().at(0);
    const qsizetype atStart = Recorded();
    desktop_.PlayPhrase({{0, tonic}, {700, ProgramSounds().at(4)}});
    QTest::qWait(300);
    desktop_.PlayPhrase({});
    QTest::qWait(2000);

    const std::vector<double> recording = recorder_->From(atStart);
    const std::vector<double> own = SamplesOf(tonic);
    const SoundMatch match = FindSound(recording, own, 0, Rate, Rate / 100, Rate / 50);
    QVERIFY2(match.correlation > 0.9,
             qPrintable(QString("the tonic was not heard (best match %1)").arg(match.correlation)));
    QVERIFY(match.at + qsizetype(own.size()) + Rate / 10 <= qsizetype(recording.size()));
    double most = 0;
    for (qsizetype i = 0; i < qsizetype(own.size()) + Rate / 10; ++i) {
        const double ownSample = i < qsizetype(own.size()) ? own[size_t(i)] : 0.0;
        most = std::max(most, std::abs(recording[size_t(match.at + i)] - ownSample));
    }
    qInfo("the recording differs from the tonic's own samples by %.5f at most", most);
    QVERIFY2(most < 0.002, "the tonic did not play on alone");
}

// An idle program keeps no stream running at the server.
void AudioTest::streamIsCorkedOnceTheSoundIsOver()
{
    if (QStandardPaths::findExecutable("pactl").isEmpty())
        QSKIP("pactl is not installed");
    auto corked = [&] {
        const QString listed = server_->Control({"list", "sink-inputs"});
        return QPair<int, int>(int(listed.count("Sink Input #")), int(listed.count("Corked: yes")));
    };
    QTest::qWait(1800);
    QVERIFY(PlayAndFindOnset(ProgramSounds().at(0), "c1.wav") >= 0);
    const auto playing = corked();
    QVERIFY(playing.first >= 1);
    QCOMPARE(playing.second, 0);
    QTRY_COMPARE_WITH_TIMEOUT(corked().second, playing.first, 4000);
}

// Kept ready, a stream stays up with nothing to play, and a sound asked for
// then is heard whole; once the time is over it rests, and at once when the
// time is taken back. Asked before the module has loaded, the request waits for it.
void AudioTest::streamKeptReadyStaysUpUntilItsTime()
{
    if (QStandardPaths::findExecutable("pactl").isEmpty())
        QSKIP("pactl is not installed");
    auto running = [&] {
        const QString listed = server_->Control({"list", "sink-inputs"});
        return int(listed.count("Corked: no"));
    };
    QTRY_COMPARE_WITH_TIMEOUT(running(), 0, 4000);
    RealDesktop fresh(QStringLiteral(LADOVIK_SOUND_MODULE));
    const qsizetype atStart = Recorded();
    fresh.KeepSoundReady(3000);
    fresh.PrepareSounds(ProgramSounds());
    QTRY_COMPARE_WITH_TIMEOUT(running(), 1, 2000);
    QTest::qWait(1000);   // far longer than a sound alone keeps it up
    QCOMPARE(running(), 1);
    QCOMPARE(FirstAudibleFrom(atStart), -1);

    const QString note = ProgramSounds().at(7);
    const qsizetype call = Recorded();
    fresh.PlaySound(note);
    QTRY_VERIFY_WITH_TIMEOUT(Recorded() > call + Rate, 5000);
    const std::vector<double> recording = recorder_->From(0);
    const std::vector<double> own = SamplesOf(note);
    const SoundMatch match = FindSound(recording, own, call, call + Rate / 2, 0, Rate / 50);
    QVERIFY2(match.correlation > 0.9,
             qPrintable(QString("the note was not heard (best match %1)").arg(match.correlation)));
    double most = 0;
    for (qsizetype i = 0; i < Rate / 10; ++i)
        most = std::max(most, std::abs(recording[size_t(match.at + i)] - own[size_t(i)]));
    QVERIFY2(most < 0.002, qPrintable(QString("the note's attack differs by %1").arg(most)));
    QTRY_COMPARE_WITH_TIMEOUT(running(), 0, 4000);

    fresh.KeepSoundReady(60000);
    QTRY_COMPARE_WITH_TIMEOUT(running(), 1, 2000);
    fresh.KeepSoundReady(0);
    QTRY_COMPARE_WITH_TIMEOUT(running(), 0, 2000);
}

namespace {

// The level of 10 ms frames of a recording.
std::vector<double> FrameLevels(const std::vector<double>& samples, int frame)
{
    std::vector<double> levels;
    for (size_t start = 0; start + frame <= samples.size(); start += frame) {
        double energy = 0;
        for (size_t i = start; i < start + frame; ++i)
            energy += samples[i] * samples[i];
        levels.push_back(std::sqrt(energy / frame));
    }
    return levels;
}

// The program on the real desktop with scripted draws, through the real sound
// module, gone again with the object whatever the checks found.
class ProgramOnScriptedDesktop {
public:
    explicit ProgramOnScriptedDesktop(std::deque<int> draws)
        : previous_(InstallDesktop(
            std::make_unique<ScriptedDrawsDesktop>(std::move(draws), QStringLiteral(LADOVIK_SOUND_MODULE))))
    {
        StartUp(false);
    }
    ~ProgramOnScriptedDesktop()
    {
        Application::DestroyForms();
        InstallDesktop(std::move(previous_));
    }

private:
    std::unique_ptr<Desktop> previous_;
};

}   // namespace

void AudioTest::questionIsPlayedByEar()
{
    constexpr int frame = Rate / 100;
    const QString notes = QCoreApplication::applicationDirPath() + "/Sounds";
    QVERIFY2(QFileInfo(notes + "/c1.wav").isFile(), "the note files are not beside the test program");

    QTest::qWait(1800);   // what an earlier test played has died away

    // A random tonic drawn as A, and degree 3 asked: the note C#/Db, above A.
    const int tonic = 9;
    const int note = 73;
    std::optional<ProgramOnScriptedDesktop> program(std::in_place, std::deque<int>{tonic, 4});
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    Form1->RadioGroup1->SetItemIndex(1);
    Form3->CheckBox7->setChecked(true);

    const qsizetype atStart = Recorded();
    Form1->Button1->click();
    QCOMPARE(Form1->ComboBox1->ItemIndex(), tonic);
    QCOMPARE(Form1->Label7->text(), QString("A : 3 = ?"));
    QTest::qWait(2500);
    Form1->Button1->click();
    program.reset();

    std::vector<double> samples;
    for (qsizetype i = atStart; i < Recorded(); ++i)
        samples.push_back(Sample(i) / 32768.0);
    const std::vector<double> levels = FrameLevels(samples, frame);

    // A note begins where the level first rises well above silence, the next
    // where it jumps well above what it was just before: a new sound replaces
    // the decaying one at once, with no silence between.
    size_t first = 0;
    while (first < levels.size() && levels[first] < 0.01)
        ++first;
    QVERIFY2(first < levels.size(), "nothing was heard");
    size_t second = first + 30;
    auto jumps = [&](size_t k) { return levels[k] > 0.01 && levels[k] > 1.6 * std::max(levels[k - 2], levels[k - 3]); };
    while (second < levels.size() && !jumps(second))
        ++second;
    QVERIFY2(second < levels.size(), "only one note was heard");
    size_t third = second + 30;
    while (third < levels.size() && !jumps(third))
        ++third;
    QVERIFY2(third == levels.size(), "more than two notes were heard");

    const double gapMs = 10.0 * double(second - first);
    auto pitchAt = [&](size_t frameIndex) {
        const size_t start = (frameIndex + 5) * frame;   // past the attack
        return EstimateFundamental(std::vector<double>(samples.begin() + start, samples.begin() + start + 8192), Rate);
    };
    const double tonicHz = pitchAt(first);
    const double noteHz = pitchAt(second);
    const double tonicCents = CentsBetween(tonicHz, FrequencyOfMidiNote(60 + tonic));
    const double noteCents = CentsBetween(noteHz, FrequencyOfMidiNote(note));
    qInfo("tonic %s: %.2f Hz (%+.1f cents); question's note %s: %.2f Hz (%+.1f cents), %.0f ms after the tonic",
          qPrintable(BothNames[tonic]), tonicHz, tonicCents, qPrintable(BothNames[note % 12]), noteHz, noteCents,
          gapMs);
    QVERIFY2(std::abs(tonicCents) < 50, "the first note is not the tonic");
    QVERIFY2(std::abs(noteCents) < 50, "the second note is not the question's note");
    QVERIFY2(gapMs >= 600 && gapMs <= 900, "the second note does not follow the first by about 0.7 s");
}

void AudioTest::cadenceThenTheQuestionAboveTheTonic_data()
{
    QTest::addColumn<ScaleMode>("mode");
    QTest::addColumn<int>("tonic");
    QTest::addColumn<int>("degree");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QList<QList<int>>>("triads");   // pitch classes of each chord
    QTest::addColumn<int>("note");
    // E major's I, IV, V and I, then degree 7, D#5.
    QTest::newRow("E major") << ScaleMode::Major << 4 << 11 << "E : 7 = ?"
                             << QList<QList<int>>{{4, 8, 11}, {9, 1, 4}, {11, 3, 6}, {4, 8, 11}} << 75;
    // C minor's i, iv, V (major, with the leading tone B) and i, then degree 5, G4.
    QTest::newRow("C harmonic minor") << ScaleMode::HarmonicMinor << 0 << 7 << "C : 5 = ?"
                                      << QList<QList<int>>{{0, 3, 7}, {5, 8, 0}, {7, 11, 2}, {0, 3, 7}} << 67;
    // D dorian's i, IV (G major, with the sixth B) and i, then degree 6, B4.
    QTest::newRow("D dorian") << ScaleMode::Dorian << 2 << 9 << "D : 6 = ?"
                              << QList<QList<int>>{{2, 5, 9}, {7, 11, 2}, {2, 5, 9}} << 71;
}

// A question asked with the cadence of its mode before it: each chord heard
// in turn 600 ms apart, then the question's note above the tonic, in tune,
// 700 ms after the last chord; nothing at full scale.
void AudioTest::cadenceThenTheQuestionAboveTheTonic()
{
    QFETCH(ScaleMode, mode);
    QFETCH(int, tonic);
    QFETCH(int, degree);
    QFETCH(QString, line);
    QFETCH(QList<QList<int>>, triads);
    QFETCH(int, note);
    constexpr int frame = Rate / 100;
    QVERIFY2(QFileInfo(QCoreApplication::applicationDirPath() + "/EarSounds/note75.wav").isFile(),
             "the ear mode's sounds are not beside the test program");
    QTest::qWait(1800);

    // The tonic fixed in the tonic box; the draw that goes with the question is not used.
    std::optional<ProgramOnScriptedDesktop> program(std::in_place, std::deque<int>{11, degree});
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    Form1->RadioGroup1->SetItemIndex(0);
    Form1->ComboBox1->SetItemIndex(tonic);
    Form3->CheckBox7->setChecked(true);
    Form3->RadioGroup4->SetItemIndex(1);
    Form3->ComboBox2->SetItemIndex(int(mode));

    const int noteAfterMs = 600 * int(triads.size() - 1) + 700;
    const qsizetype atStart = Recorded();
    Form1->Button1->click();
    QCOMPARE(Form1->Label7->text(), line);
    QTest::qWait(noteAfterMs + 1100);
    Form1->Button1->click();
    program.reset();

    std::vector<double> samples;
    int peak = 0;
    for (qsizetype i = atStart; i < Recorded(); ++i) {
        samples.push_back(Sample(i) / 32768.0);
        peak = std::max(peak, std::abs(int(Sample(i))));
    }
    qInfo("peak of the recording: %d (%.1f dBFS)", peak, 20 * std::log10(peak / 32768.0));
    QVERIFY2(peak < 32767, "a sample reached full scale");

    const std::vector<double> levels = FrameLevels(samples, frame);
    size_t first = 0;
    while (first < levels.size() && levels[first] < 0.01)
        ++first;
    QVERIFY2(first < levels.size(), "nothing was heard");

    auto jumps = [&](size_t k) { return levels[k] > 0.01 && levels[k] > 1.6 * std::max(levels[k - 2], levels[k - 3]); };
    // Each chord where the level rises most, within 50 ms of 600 ms after the
    // one before; its pitch classes from 60 ms after its start, for 8192
    // samples (186 ms).
    auto rise = [&](size_t k) { return levels[k] / std::max({levels[k - 2], levels[k - 3], 1e-6}); };
    for (int k = 0; k < triads.size(); ++k) {
        size_t onset = first + size_t(60 * k);
        if (k > 0) {
            const size_t due = onset;
            for (size_t at = due - 5; at <= due + 5; ++at)
                if (rise(at) > rise(onset))
                    onset = at;
            qInfo("chord %d begins %.0f ms after the first, the level rising %.1f times", k + 1,
                  10.0 * double(onset - first), rise(onset));
            QVERIFY2(rise(onset) > 1.2, "no chord begins 600 ms after the one before");
        }
        const size_t start = (onset + 6) * frame;
        QList<int> found = StrongestPitchClasses(
            std::vector<double>(samples.begin() + start, samples.begin() + start + 8192), Rate, 3);
        QList<int> expected = triads[k];
        qInfo("chord %d: pitch classes %d %d %d", k + 1, found[0], found[1], found[2]);
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(found, expected);
    }

    // The question's note: where the level jumps, about 0.7 s after the last chord.
    size_t heard = first + size_t(noteAfterMs / 10 - 20);
    while (heard < levels.size() && !jumps(heard))
        ++heard;
    QVERIFY2(heard < levels.size(), "the question's note was not heard");
    const size_t start = (heard + 5) * frame;
    const double hz
        = EstimateFundamental(std::vector<double>(samples.begin() + start, samples.begin() + start + 8192), Rate);
    const double cents = CentsBetween(hz, FrequencyOfMidiNote(note));
    qInfo("question's note, MIDI %d: %.2f Hz (%+.2f cents), %.0f ms after the first chord (due at %d ms); the tonic "
          "is %.2f Hz",
          note, hz, cents, 10.0 * double(heard - first), noteAfterMs, FrequencyOfMidiNote(60 + tonic));
    QVERIFY(hz > FrequencyOfMidiNote(60 + tonic));
    QVERIFY2(std::abs(cents) < 5, "the question's note is out of tune");
    QVERIFY2(std::abs(10.0 * double(heard - first) - noteAfterMs) <= 100,
             "the note does not come 0.7 s after the last chord");
}

QTEST_MAIN(AudioTest)
#include "tst_audio.moc"
