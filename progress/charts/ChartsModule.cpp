// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartsModule.h"

#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>

namespace {

// 0, 25, 50, 75, 100 per cent.
constexpr int ValueIntervals = 4;

class QtDayChart : public DayChart {
public:
    explicit QtDayChart(QWidget* parent)
        : view_(new QChartView(parent))
    {
        auto* chart = new QChart;
        chart->legend()->setAlignment(Qt::AlignBottom);
        chart->setMargins(QMargins(4, 4, 4, 4));
        right_->setName(QStringLiteral("Верно, %"));
        time_->setName(QStringLiteral("Медиана времени ответа, с"));
        chart->addSeries(right_);
        chart->addSeries(time_);
        days_->setFormat(QStringLiteral("dd.MM"));
        days_->setTitleText(QStringLiteral("День"));
        percent_->setRange(0, 100);
        percent_->setTickCount(ValueIntervals + 1);
        seconds_->setTickCount(ValueIntervals + 1);
        percent_->setLabelFormat(QStringLiteral("%d"));
        percent_->setTitleText(QStringLiteral("Верно, %"));
        seconds_->setTitleText(QStringLiteral("Время, с"));
        chart->addAxis(days_, Qt::AlignBottom);
        chart->addAxis(percent_, Qt::AlignLeft);
        chart->addAxis(seconds_, Qt::AlignRight);
        for (QLineSeries* series : {right_, time_}) {
            series->attachAxis(days_);
            // A day is a point of its own: one day of practice shows as one.
            series->setPointsVisible(true);
        }
        right_->attachAxis(percent_);
        time_->attachAxis(seconds_);
        view_->setChart(chart);
        view_->setRenderHint(QPainter::Antialiasing);
    }

    QWidget* Widget() override { return view_; }

    void Show(const std::vector<DayTally>& days) override
    {
        QList<QPointF> right;
        QList<QPointF> time;
        double slowest = 0;
        for (const DayTally& day : days) {
            const double at = QDateTime(day.day, QTime(0, 0)).toMSecsSinceEpoch();
            right << QPointF(at, day.tally.PercentRight());
            time << QPointF(at, day.tally.medianMs / 1000.0);
            slowest = std::max(slowest, day.tally.medianMs / 1000.0);
        }
        right_->replace(right);
        time_->replace(time);
        const QDate today = QDate::currentDate();
        const DayAxis axis
            = DayAxisFor(days.empty() ? today : days.front().day, days.empty() ? today : days.back().day);
        days_->setRange(QDateTime(axis.from, QTime(0, 0)), QDateTime(axis.to, QTime(0, 0)));
        days_->setTickCount(axis.tickCount);
        // Both value axes share the grid: the same number of round steps.
        const ValueAxis seconds = ValueAxisFor(std::max(slowest, 1.0), ValueIntervals);
        seconds_->setRange(0, seconds.maximum);
        seconds_->setLabelFormat(QStringLiteral("%.%1f").arg(seconds.decimals));
    }

private:
    QChartView* view_;
    QLineSeries* right_ = new QLineSeries;
    QLineSeries* time_ = new QLineSeries;
    QDateTimeAxis* days_ = new QDateTimeAxis;
    QValueAxis* percent_ = new QValueAxis;
    QValueAxis* seconds_ = new QValueAxis;
};

}   // namespace

std::unique_ptr<DayChart> ChartsModule::Create(QWidget* parent)
{
    return std::make_unique<QtDayChart>(parent);
}
