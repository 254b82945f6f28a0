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
        percent_->setLabelFormat(QStringLiteral("%d"));
        percent_->setTitleText(QStringLiteral("Верно, %"));
        seconds_->setLabelFormat(QStringLiteral("%.1f"));
        seconds_->setTitleText(QStringLiteral("Время, с"));
        chart->addAxis(days_, Qt::AlignBottom);
        chart->addAxis(percent_, Qt::AlignLeft);
        chart->addAxis(seconds_, Qt::AlignRight);
        for (QLineSeries* series : {right_, time_})
            series->attachAxis(days_);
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
        double slowest = 1;
        for (const DayTally& day : days) {
            const double at = QDateTime(day.day, QTime(12, 0)).toMSecsSinceEpoch();
            right << QPointF(at, day.tally.PercentRight());
            time << QPointF(at, day.tally.medianMs / 1000.0);
            slowest = std::max(slowest, day.tally.medianMs / 1000.0);
        }
        right_->replace(right);
        time_->replace(time);
        // One point is still a day to show: a day either side of it.
        const QDate first = days.empty() ? QDate::currentDate() : days.front().day;
        const QDate last = days.empty() ? QDate::currentDate() : days.back().day;
        days_->setRange(QDateTime(first.addDays(-1), QTime(0, 0)), QDateTime(last.addDays(1), QTime(0, 0)));
        seconds_->setRange(0, slowest * 1.1);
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
