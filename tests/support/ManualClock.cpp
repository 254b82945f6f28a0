// SPDX-License-Identifier: GPL-3.0-or-later
#include "ManualClock.h"

#include <QCoreApplication>

#include <algorithm>

// A source registers itself with its clock, and Advance repeatedly takes the earliest one due,
// moves the time to it, arms it again and runs its tick. Clock and source may die in either order:
// a source removes itself from the list, and a dying clock clears the sources' pointers to it.
class ManualClock::Source : public TickSource {
public:
    // An interval below 1 is raised to 1; with 0, Advance would find the source due again at the
    // same moment without end.
    Source(ManualClock& clock, int intervalMs, std::function<void()> tick)
        : clock_(&clock)
        , interval_(std::max(intervalMs, 1))
        , tick_(std::move(tick))
    {
        clock.sources_.push_back(this);
    }

    ~Source() override
    {
        if (clock_) {
            auto& sources = clock_->sources_;
            sources.erase(std::find(sources.begin(), sources.end(), this));
        }
    }

    void Start() override
    {
        active_ = true;
        Arm(clock_ ? clock_->now_ + interval_ : 0);
    }

    void Stop() override { active_ = false; }
    bool IsActive() const override { return active_; }

    // The running number of the arming settles ties between equal due times.
    void Arm(qint64 due)
    {
        due_ = due;
        order_ = clock_ ? ++clock_->armings_ : 0;
    }

    bool DueBefore(const Source& other) const { return due_ != other.due_ ? due_ < other.due_ : order_ < other.order_; }

    ManualClock* clock_;
    const int interval_;
    const std::function<void()> tick_;
    bool active_ = false;
    bool ticking_ = false;
    qint64 due_ = 0;
    quint64 order_ = 0;
};

ManualClock::~ManualClock()
{
    for (Source* source : sources_)
        source->clock_ = nullptr;
}

std::unique_ptr<TickSource> ManualClock::CreateTickSource(int intervalMs, std::function<void()> tick)
{
    return std::make_unique<Source>(*this, intervalMs, std::move(tick));
}

ManualClock::Source* ManualClock::NextDue(qint64 until) const
{
    Source* next = nullptr;
    for (Source* source : sources_)
        if (source->active_ && source->due_ <= until && (!next || source->DueBefore(*next)))
            next = source;
    return next;
}

void ManualClock::Advance(qint64 ms)
{
    const qint64 until = now_ + ms;
    while (Source* source = NextDue(until)) {
        // A nested Advance may already have moved the time past this due time, and the clock must
        // not go back.
        now_ = std::max(now_, source->due_);
        // Armed before the tick, which may stop, restart or destroy the source. Counting from the
        // due time avoids drift: with interval 10, Advance(25) from 0 ticks at 10 and 20 and
        // leaves 30 due.
        source->Arm(source->due_ + source->interval_);
        if (source->ticking_)
            continue;
        source->ticking_ = true;
        source->tick_();
        // The tick may have destroyed its own source.
        if (std::find(sources_.begin(), sources_.end(), source) != sources_.end())
            source->ticking_ = false;
        QCoreApplication::sendPostedEvents();
    }
    now_ = std::max(now_, until);
}

ManualClockScope::ManualClockScope()
    : clock_(new ManualClock)
    , previous_(InstallClock(std::unique_ptr<Clock>(clock_)))
{
}

// Scopes must end in the reverse order of their making.
ManualClockScope::~ManualClockScope()
{
    InstallClock(std::move(previous_));
}
