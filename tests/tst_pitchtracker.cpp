// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SungSounds.h"
#include "voice/PitchTracker.h"

#include <QtTest>

#include <vector>

namespace {

constexpr double HopMs = 1000.0 * PitchTracker::Hop / PitchTracker::Rate;

// One chunk of the recording as the server hands it over: how many samples,
// and when they arrive.
struct Arrival {
    std::size_t samples;
    double atMs;
};

// A second of a glide handed over in chunks of 10 ms of samples, each arriving
// as `late` says it is held up, in milliseconds.
std::vector<Arrival> Chunks(const std::vector<double>& late)
{
    std::vector<Arrival> arrivals;
    const std::size_t chunk = PitchTracker::Rate / 100;
    for (std::size_t k = 0; k < late.size(); ++k)
        arrivals.push_back({chunk, 1000.0 + 10.0 * double(k + 1) + late[k]});
    return arrivals;
}

}   // namespace

class PitchTrackerTest : public QObject {
    Q_OBJECT

private slots:
    void hopsAreTimedByTheirSamples_data();
    void hopsAreTimedByTheirSamples();
};

void PitchTrackerTest::hopsAreTimedByTheirSamples_data()
{
    QTest::addColumn<std::vector<double>>("late");
    std::vector<double> steady(100, 2.0);
    QTest::newRow("handed over steadily") << steady;
    // A busy server: 150 ms of samples held back, then handed over at once.
    std::vector<double> stalled = steady;
    for (int k = 40; k < 55; ++k)
        stalled[std::size_t(k)] = 2.0 + 10.0 * (55 - k);
    QTest::newRow("held back, then all at once") << stalled;
    // Every chunk a little late by its own amount.
    std::vector<double> jittery;
    for (int k = 0; k < 100; ++k)
        jittery.push_back(2.0 + (k * 37 % 23));
    QTest::newRow("each late by its own amount") << jittery;
}

// However the samples arrive, the hops are as far apart as their samples: a
// glide held up by the server must not seem to stay on a pitch meanwhile.
void PitchTrackerTest::hopsAreTimedByTheirSamples()
{
    QFETCH(std::vector<double>, late);
    PitchTracker tracker;
    QVERIFY(tracker.Ready());
    const std::vector<float> glide = SungSounds::Glide(150, 300, 1000, PitchTracker::Rate, 7);
    std::vector<double> times;
    std::size_t from = 0;
    for (const Arrival& arrival : Chunks(late)) {
        const std::size_t count = std::min(arrival.samples, glide.size() - from);
        tracker.Take(glide.data() + from, count, arrival.atMs,
                     [&](const PitchFrame& frame) { times.push_back(frame.atMs); });
        from += count;
    }
    QVERIFY(times.size() > 80);
    for (std::size_t k = 1; k < times.size(); ++k) {
        const double step = times[k] - times[k - 1];
        QVERIFY2(step >= 0 && step <= HopMs + 0.01,
                 qPrintable(QString("hop %1 came %2 ms after the one before").arg(k).arg(step, 0, 'f', 2)));
    }
    // On the recording's own clock: no later than its samples arrived.
    QVERIFY(times.back() <= Chunks(late).back().atMs + 0.01);
}

QTEST_GUILESS_MAIN(PitchTrackerTest)
#include "tst_pitchtracker.moc"
