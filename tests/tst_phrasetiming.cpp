// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RealDesktop.h"
#include "support/PrivatePulseServer.h"
#include "support/SoundMatch.h"

#include <QtTest>

#include <algorithm>

// The ear mode's phrases through the program's own sound layer, into a private
// audio server whose sink a recorder of high latency holds at a high latency,
// as a desktop's other programs do: each phrase keeps every sound and its
// timing, however long the stream takes to start.
class PhraseTimingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void phrasesKeepTheirTimingAtAHighLatency();

private:
    static constexpr int Rate = PrivatePulseServer::Rate;

    std::optional<PrivatePulseServer> server_;
    RealDesktop desktop_{QStringLiteral(LADOVIK_SOUND_MODULE)};
};

namespace {

const QStringList Notes = {"c1", "c_1", "d1", "d_1", "e1", "f1", "f_1", "g1", "g_1", "a1", "a_1", "b1"};

QString NoteFile(int note)
{
    return QString(LADOVIK_SOUND_ASSETS_DIR "/Sounds/%1.wav").arg(Notes[note % 12]);
}

QString ChordFile(const char* notes)
{
    return QString(LADOVIK_EAR_SOUNDS_DIR "/chord-%1.wav").arg(notes);
}

// Every fifth a cadence in C or G, I–IV–V–I 600 ms apart, then its note 700 ms
// after the last chord; the others a tonic, then its note 700 ms later. No
// phrase begins with the sound the one before it ends with.
SoundPhrase PhraseNumber(int k)
{
    if (k % 5 == 2) {
        const bool inC = k % 2 == 0;
        const char* tonic = inC ? "48-55-60-64" : "43-55-59-62";
        return {{0, ChordFile(tonic)},
                {600, ChordFile(inC ? "41-57-60-65" : "48-55-60-64")},
                {1200, ChordFile(inC ? "43-55-59-62" : "50-54-57-62")},
                {1800, ChordFile(tonic)},
                {2500, NoteFile(inC ? 4 : 11)}};
    }
    return {{0, NoteFile(k)}, {700, NoteFile(k + 3 + k % 4)}};
}

}   // namespace

void PhraseTimingTest::initTestCase()
{
    QVERIFY2(QFileInfo(ChordFile("48-55-60-64")).isFile(), "the ear mode's chords are not built");
    server_.emplace(QStringList{"load-module module-suspend-on-idle timeout=1"});
    if (!server_->Failure().isEmpty())
        QSKIP(qPrintable(server_->Failure()));
    if (QStandardPaths::findExecutable("pactl").isEmpty())
        QSKIP("pactl is not installed");
    // As after the program's start-up: the sounds read and their stream open.
    QStringList files;
    for (int note = 0; note < 12; ++note)
        files << NoteFile(note);
    desktop_.PrepareSounds(files);
}

// Thirty phrases, each stopped once its last sound has begun and followed by
// the next at once or once the stream has come to rest, the first meeting a
// sink just woken from suspension; the recording shows every sound, each
// where its phrase puts it after the one before, within 20 ms.
void PhraseTimingTest::phrasesKeepTheirTimingAtAHighLatency()
{
    QTRY_VERIFY_WITH_TIMEOUT(server_->Control({"list", "short", "sinks"}).contains("SUSPENDED"), 5000);
    MonitorRecorder recorder(*server_, 500);
    if (!recorder.Failure().isEmpty())
        QSKIP(qPrintable(recorder.Failure()));
    // The first sound meets the sink just woken by the recorder, and at its latency.
    QTRY_VERIFY_WITH_TIMEOUT(recorder.Frames() > 0, 5000);

    constexpr int Phrases = 30;
    QList<qsizetype> calls;
    bool fromRest = true;
    for (int k = 0; k < Phrases; ++k) {
        const SoundPhrase phrase = PhraseNumber(k);
        calls << recorder.Frames();
        desktop_.PlayPhrase(phrase);
        // Stopped late enough for a stream that starts from rest 0.7 s late.
        QTest::qWait(phrase.last().atMs + (fromRest ? 700 : 300));
        desktop_.PlayPhrase({});
        // Now and then the stream comes to rest, its note over, and a cadence
        // or a tonic starts from there.
        fromRest = k % 10 == 1 || k % 10 == 8;
        QTest::qWait(150);
        if (fromRest)
            QTRY_VERIFY_WITH_TIMEOUT(server_->Control({"list", "sink-inputs"}).contains("Corked: yes"), 3000);
    }
    // The recorder hands over what it has in pieces of its latency.
    QTest::qWait(2000);

    const std::vector<double> recording = recorder.From(0);
    // 20 ms of each, from where the sound it cuts off has faded under it.
    const qsizetype skip = Rate / 100;
    const qsizetype matched = Rate / 50;
    QStringList faults;
    std::vector<double> toTheNote;
    qsizetype previous = -Rate;
    for (int k = 0; k < Phrases; ++k) {
        const SoundPhrase phrase = PhraseNumber(k);
        qsizetype onset = -1;
        for (qsizetype i = 0; i < phrase.size(); ++i) {
            // The first where its call put it, the others up to a second after the one before.
            const qsizetype from = i == 0 ? std::max(calls[k], previous + Rate / 10) : onset + Rate / 20;
            const qsizetype to = i == 0 ? from + 6 * Rate / 5 : onset + Rate;
            const SoundMatch match = FindSound(recording, SamplesOf(phrase[i].file), from, to, skip, matched);
            if (match.correlation < 0.9) {
                faults << QString("phrase %1 lacks its sound %2").arg(k + 1).arg(i + 1);
                break;
            }
            if (i > 0) {
                const double gapMs = 1000.0 * double(match.at - onset) / Rate;
                const int expectedMs = phrase[i].atMs - phrase[i - 1].atMs;
                if (i + 1 == phrase.size())
                    toTheNote.push_back(gapMs);
                if (std::abs(gapMs - expectedMs) > 20)
                    faults << QString("phrase %1: its sound %2 came %3 ms after the one before, not %4 ms")
                                  .arg(k + 1)
                                  .arg(i + 1)
                                  .arg(gapMs, 0, 'f', 1)
                                  .arg(expectedMs);
            }
            onset = match.at;
        }
        previous = onset;
    }
    if (!toTheNote.empty())
        qInfo("%zu of %d phrases heard whole: their note %.1f ms to %.1f ms after the tonic", toTheNote.size(), Phrases,
              *std::min_element(toTheNote.begin(), toTheNote.end()),
              *std::max_element(toTheNote.begin(), toTheNote.end()));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
}

QTEST_MAIN(PhraseTimingTest)
#include "tst_phrasetiming.moc"
