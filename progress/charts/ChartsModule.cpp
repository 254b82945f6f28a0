// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartsModule.h"

#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QHash>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>

namespace {

// 0, 25, 50, 75, 100 per cent.
constexpr int ValueIntervals = 4;

// An axis in its series' colour, so that each line reads against its own scale.
void Colour(QValueAxis& axis, const QLineSeries& series)
{
    axis.setLabelsColor(series.color());
    axis.setTitleBrush(series.color());
    axis.setLinePenColor(series.color());
}

class QtDayChart : public DayChart {
public:
    explicit QtDayChart(QWidget* parent)
        : view_(new QChartView(parent))
    {
        auto* chart = new QChart;
        chart->legend()->setAlignment(Qt::AlignBottom);
        chart->setMargins(QMargins(4, 4, 4, 4));
        right_->setName(QStringLiteral("Верно с первого раза, %"));
        time_->setName(QStringLiteral("Медиана времени до верного ответа, с"));
        minutes_->setName(QStringLiteral("Минут занятий"));
        for (QLineSeries* series : {right_, time_, minutes_})
            chart->addSeries(series);
        days_->setFormat(QStringLiteral("dd.MM"));
        days_->setTitleText(QStringLiteral("День"));
        percent_->setRange(0, 100);
        percent_->setLabelFormat(QStringLiteral("%d"));
        percent_->setTitleText(QStringLiteral("С первого раза, %"));
        seconds_->setTitleText(QStringLiteral("Время, с"));
        spent_->setTitleText(QStringLiteral("Минут"));
        chart->addAxis(days_, Qt::AlignBottom);
        chart->addAxis(percent_, Qt::AlignLeft);
        chart->addAxis(seconds_, Qt::AlignRight);
        chart->addAxis(spent_, Qt::AlignRight);
        for (QLineSeries* series : {right_, time_, minutes_}) {
            series->attachAxis(days_);
            // A day is a point of its own: one day of practice shows as one.
            series->setPointsVisible(true);
        }
        const std::pair<QLineSeries*, QValueAxis*> scales[]
            = {{right_, percent_}, {time_, seconds_}, {minutes_, spent_}};
        for (const auto& [series, axis] : scales) {
            series->attachAxis(axis);
            axis->setTickCount(ValueIntervals + 1);
            Colour(*axis, *series);
        }
        // The grid is the per cent's; the other axes share its lines by their round steps.
        for (QValueAxis* axis : {seconds_, spent_})
            axis->setGridLineVisible(false);
        view_->setChart(chart);
        view_->setRenderHint(QPainter::Antialiasing);
    }

    QWidget* Widget() override { return view_; }

    void Show(const std::vector<DayTally>& days) override
    {
        QList<QPointF> right;
        QList<QPointF> time;
        QList<QPointF> minutes;
        double slowest = 0;
        double longest = 0;
        for (const DayTally& day : days) {
            const double at = Midnight(day.day);
            right << QPointF(at, day.tally.PercentFirstTry());
            time << QPointF(at, day.tally.medianMs / 1000.0);
            minutes << QPointF(at, day.tally.spentMs / 60000.0);
            slowest = std::max(slowest, day.tally.medianMs / 1000.0);
            longest = std::max(longest, day.tally.spentMs / 60000.0);
        }
        Replace(*right_, right);
        Replace(*time_, time);
        Replace(*minutes_, minutes);
        const QDate today = QDate::currentDate();
        const DayAxis axis
            = DayAxisFor(days.empty() ? today : days.front().day, days.empty() ? today : days.back().day);
        const QDateTime from(axis.from, QTime(0, 0));
        const QDateTime to(axis.to, QTime(0, 0));
        if (days_->min() != from || days_->max() != to)
            days_->setRange(from, to);
        days_->setTickCount(axis.tickCount);
        // The value axes share the grid: the same number of round steps.
        Scale(*seconds_, slowest);
        Scale(*spent_, longest);
    }

private:
    // After an answer only today's point moves, or a new day's is added: the
    // others stay, and the chart draws again only what changed.
    static void Replace(QLineSeries& series, const QList<QPointF>& points)
    {
        const QList<QPointF> shown = series.points();
        const qsizetype last = shown.size() - 1;   // the only point that may move
        if (shown.isEmpty() || shown.size() > points.size()
            || !std::equal(shown.begin(), shown.begin() + last, points.begin())) {
            series.replace(points);
            return;
        }
        if (shown[last] != points[last])
            series.replace(last, points[last]);
        for (qsizetype i = shown.size(); i < points.size(); ++i)
            series.append(points[i]);
    }

    // A local midnight costs a look into the time zone's rules: each is
    // looked up once, not for every day at every answer.
    double Midnight(const QDate& day)
    {
        auto found = midnights_.find(day);
        if (found == midnights_.end())
            found = midnights_.insert(day, double(QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch()));
        return *found;
    }

    static void Scale(QValueAxis& axis, double largest)
    {
        const ValueAxis scale = ValueAxisFor(std::max(largest, 1.0), ValueIntervals);
        const QString format = QStringLiteral("%.%1f").arg(scale.decimals);
        if (axis.max() != scale.maximum)
            axis.setRange(0, scale.maximum);
        if (axis.labelFormat() != format)
            axis.setLabelFormat(format);
    }

    QChartView* view_;
    QLineSeries* right_ = new QLineSeries;
    QLineSeries* time_ = new QLineSeries;
    QLineSeries* minutes_ = new QLineSeries;
    QDateTimeAxis* days_ = new QDateTimeAxis;
    QValueAxis* percent_ = new QValueAxis;
    QValueAxis* seconds_ = new QValueAxis;
    QValueAxis* spent_ = new QValueAxis;
    QHash<QDate, double> midnights_;
};

}   // namespace

std::unique_ptr<DayChart> ChartsModule::Create(QWidget* parent)
{
    return std::make_unique<QtDayChart>(parent);
}
