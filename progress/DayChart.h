// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "progress/JournalFigures.h"

#include <QDate>
#include <QtPlugin>

#include <cmath>

#include <memory>
#include <vector>

class QWidget;

// The day axis runs from the day before the first to the day after the last,
// in whole steps of days: every tick falls on a midnight and names its date
// once, and each day's point stands on its own date's tick.
struct DayAxis {
    QDate from;
    QDate to;
    int tickCount = 2;
};

inline DayAxis DayAxisFor(const QDate& first, const QDate& last, int mostTicks = 9)
{
    const QDate from = first.addDays(-1);
    const qint64 span = from.daysTo(last.addDays(1));
    qint64 step = 1;
    for (const qint64 days : {1, 2, 7, 14, 28, 56, 91, 182, 364}) {
        step = days;
        if ((span + step - 1) / step <= mostTicks - 1)
            break;
    }
    const qint64 steps = (span + step - 1) / step;
    return {from, from.addDays(steps * step), int(steps) + 1};
}

// A value axis from 0 in `intervals` round steps (1, 2, 2.5 or 5 times a power
// of ten) that reach `largest`.
struct ValueAxis {
    double maximum = 1;
    int decimals = 0;
};

inline ValueAxis ValueAxisFor(double largest, int intervals)
{
    for (double power = 0.01;; power *= 10)
        for (const double mantissa : {1.0, 2.0, 2.5, 5.0}) {
            const double step = mantissa * power;
            if (step * intervals < largest - 1e-9)
                continue;
            int decimals = 0;
            while (decimals < 2
                   && std::abs(step * std::pow(10, decimals) - std::round(step * std::pow(10, decimals))) > 1e-6)
                ++decimals;
            return {step * intervals, decimals};
        }
}

// A chart of each day's share of questions answered right at the first try,
// the median time to the right answer and the minutes practised.
class DayChart {
public:
    virtual ~DayChart() = default;
    virtual QWidget* Widget() = 0;
    virtual void Show(const std::vector<DayTally>& days) = 0;
};

// Qt Charts would add to every start-up, so the chart lives in a module that
// is loaded when the progress window first opens.
class DayChartModule {
public:
    virtual ~DayChartModule() = default;
    virtual std::unique_ptr<DayChart> Create(QWidget* parent) = 0;
};

#define DayChartModule_iid "org.example.Ladovik.DayChartModule/1.0"
Q_DECLARE_INTERFACE(DayChartModule, DayChartModule_iid)
