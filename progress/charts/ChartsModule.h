// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "progress/DayChart.h"

#include <QObject>

// The day chart on Qt Charts.
class ChartsModule : public QObject, public DayChartModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID DayChartModule_iid)
    Q_INTERFACES(DayChartModule)

public:
    std::unique_ptr<DayChart> Create(QWidget* parent) override;
};
