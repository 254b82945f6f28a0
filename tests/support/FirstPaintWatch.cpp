// SPDX-License-Identifier: GPL-3.0-or-later
#include "FirstPaintWatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

// Filters the events of the whole application, because the first paint may go to a child widget.
// The filter runs before the widget gets the event, so `state` is asked before anything is drawn,
// and returning false lets the event pass.
FirstPaintWatch::FirstPaintWatch(const QWidget& window, std::function<bool()> state)
    : window_(window)
    , state_(std::move(state))
{
    QCoreApplication::instance()->installEventFilter(this);
}

FirstPaintWatch::~FirstPaintWatch()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool FirstPaintWatch::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!painted && event->type() == QEvent::Paint && widget && widget->window() == &window_) {
        painted = true;
        stateAtFirstPaint = state_();
    }
    return false;
}
