// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplayKey.h"

#include "platform/Application.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

// Where the key R lies on a PC keyboard, as the X server and Wayland number keys.
constexpr quint32 XkbKeycodeOfR = 27;
// Qt gives a letter key the Unicode value of its capital, which for the Russian К is this one.
constexpr int CyrillicCapitalKa = 0x041A;

bool ScanCodesAreXkbKeycodes(const QString& platform)
{
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

// Watches one window for the replay key and lets the callback decide whether the press is used up.
// It is the window's child, so it lives no longer than the window it refers to.
class ReplayKeyFilter : public QObject {
public:
    ReplayKeyFilter(QWidget& window, std::function<bool()> replay)
        : QObject(&window)
        , window_(window)
        , replay_(std::move(replay))
    {
        window.installEventFilter(this);
    }

protected:
    // A key press the focused control ignored comes on to the window.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &window_ || event->type() != QEvent::KeyPress)
            return false;
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (!IsReplayKey(key, QGuiApplication::platformName()) || !window_.isActiveWindow())
            return false;
        // Starts as false, so the press goes on to the window unless replay_ has returned true.
        bool used = false;
        RunHandler(&window_, [this, &used] { used = replay_(); });
        return used;
    }

private:
    QWidget& window_;
    std::function<bool()> replay_;
};

}   // namespace

bool IsReplayKey(const QKeyEvent& key, const QString& platformName)
{
    // Shift is not among the modifiers refused, so Shift+R replays too.
    if (key.isAutoRepeat() || (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    // A usable scan code settles the matter alone; the letter is looked at only without one or on
    // other platforms.
    if (key.nativeScanCode() != 0 && ScanCodesAreXkbKeycodes(platformName))
        return key.nativeScanCode() == XkbKeycodeOfR;
    return key.key() == Qt::Key_R || key.key() == CyrillicCapitalKa;
}

void OnReplayKey(QWidget& window, std::function<bool()> replay)
{
    // The window owns the filter, so no pointer is kept. Each call adds another filter, so call it
    // once for a window.
    new ReplayKeyFilter(window, std::move(replay));
}
