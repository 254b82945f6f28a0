// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>

// Notes the moment a window has shown its first frame: the expose event has
// been handled (widgets paint synchronously on it), and then calls back.
class FirstFrame : public QObject {
public:
    // `window` is asked for at every event: the window may not exist yet when
    // the probe is installed.
    FirstFrame(std::function<QWidget*()> window, std::function<void()> then)
        : window_(std::move(window))
        , then_(std::move(then))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (seen_ || event->type() != QEvent::Expose)
            return false;
        QWidget* window = window_();
        if (window && watched == window->windowHandle() && window->windowHandle()->isExposed()) {
            seen_ = true;
            QMetaObject::invokeMethod(
                this, [this] { then_(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<QWidget*()> window_;
    std::function<void()> then_;
    bool seen_ = false;
};

inline long long RealtimeNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

inline long PeakRssKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The memory resident now, not the peak.
inline long ResidentKilobytes()
{
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

inline long long MonotonicNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// One line the runner reads: when the first frame was up, and the peak memory.
inline void ReportFirstFrame(int widgets)
{
    std::printf("first-frame-ns %lld peak-rss-kb %ld widgets %d\n", RealtimeNanoseconds(), PeakRssKilobytes(), widgets);
    std::fflush(stdout);
}

// Prints the processor time of the process left alone for `seconds` as
// "idle-cpu-percent", a percentage of one core, then calls `done`. The time
// counts from SettleMs after the call: what a start leaves for after its first
// frame (the sounds decoded, the MIDI system looked for) is done by then, and
// only the steady cost of running counts.
inline void ReportIdleCpu(int seconds, std::function<void()> done)
{
    constexpr int SettleMs = 3000;
    QTimer::singleShot(SettleMs, [seconds, done = std::move(done)] {
        const double before = CpuSeconds();
        QTimer::singleShot(seconds * 1000, [seconds, before, done] {
            std::printf("idle-cpu-percent %.4f\n", 100.0 * (CpuSeconds() - before) / seconds);
            done();
        });
    });
}
