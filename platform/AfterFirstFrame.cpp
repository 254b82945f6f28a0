// SPDX-License-Identifier: GPL-3.0-or-later
#include "AfterFirstFrame.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// The native window exists from the widget's first show on; its first expose
// is handled by painting the widgets and flushing the frame to the screen.
class FirstExposeWatch : public QObject {
public:
    FirstExposeWatch(QWidget& window, std::function<void()> then)
        : QObject(&window)
        , window_(window)
        , then_(std::move(then))
    {
        window_.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && event->type() == QEvent::Show && window_.windowHandle()) {
            window_.removeEventFilter(this);
            window_.windowHandle()->installEventFilter(this);
        } else if (watched == window_.windowHandle() && event->type() == QEvent::Expose
                   && window_.windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            // Queued behind the handling of the expose, which draws the frame.
            QTimer::singleShot(0, &window_, std::move(then_));
            deleteLater();
        }
        return false;
    }

private:
    QWidget& window_;
    std::function<void()> then_;
};

}   // namespace

void AfterFirstFrame(QWidget& window, std::function<void()> then)
{
    new FirstExposeWatch(window, std::move(then));
}
