// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "progress/JournalFigures.h"

#include <QtPlugin>

#include <memory>
#include <vector>

class QWidget;

// A chart of each day's per cent right and median answer time.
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
