// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyRepeats.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <map>

namespace {

// Longer than the pause before a held key starts repeating, and than any gap
// between its repeats: a press later than this after the last one of a key
// never seen let go (its release went to another program) is a new press.
constexpr quint64 RepeatGapMs = 1000;

class KeyWatch : public QObject {
public:
    using QObject::QObject;

    // The verdict on the press being delivered now, which this watch saw first.
    bool IsRepeat(const QKeyEvent& event) const
    {
        return event.isAutoRepeat()
            || (&event == lastPress_ && event.timestamp() == lastPressAt_ && Id(event) == lastId_ && lastWasRepeat_);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            Pressed(*static_cast<QKeyEvent*>(event));
            break;
        case QEvent::KeyRelease:
            Released(*static_cast<QKeyEvent*>(event));
            break;
        case QEvent::ApplicationDeactivate:
            // A key let go in another program is never seen let go here.
            keys_.clear();
            break;
        default:
            break;
        }
        return false;
    }

private:
    struct Key {
        bool down = false;
        quint64 lastAt = 0;   // its last press
        bool released = false;
        quint64 releasedAt = 0;
    };

    // A key's place where the platform tells it, else its code.
    static quint64 Id(const QKeyEvent& event)
    {
        return event.nativeScanCode() ? (quint64(1) << 32) | event.nativeScanCode() : quint64(quint32(event.key()));
    }

    void Pressed(const QKeyEvent& event)
    {
        // A press not taken by a widget goes on to its parent, and through
        // the application's filters again.
        if (&event == lastPress_ && event.timestamp() == lastPressAt_ && lastId_ == Id(event))
            return;
        lastId_ = Id(event);
        Key& key = keys_[lastId_];
        lastPress_ = &event;
        lastPressAt_ = event.timestamp();
        // An event made by a program carries no time, and says nothing by it.
        const quint64 at = event.timestamp();
        const bool stillHeld = key.down && at - key.lastAt <= RepeatGapMs;
        const bool atRelease = key.released && at == key.releasedAt;
        lastWasRepeat_ = event.isAutoRepeat() || (at != 0 && (stillHeld || atRelease));
        key.down = true;
        key.lastAt = at;
    }

    void Released(const QKeyEvent& event)
    {
        if (event.isAutoRepeat())
            return;
        Key& key = keys_[Id(event)];
        key.down = false;
        key.released = true;
        key.releasedAt = event.timestamp();
    }

    std::map<quint64, Key> keys_;
    const QKeyEvent* lastPress_ = nullptr;
    quint64 lastPressAt_ = 0;
    quint64 lastId_ = 0;
    bool lastWasRepeat_ = false;
};

KeyWatch* watch = nullptr;

}   // namespace

bool IsKeyRepeat(const QKeyEvent& event)
{
    return watch ? watch->IsRepeat(event) : event.isAutoRepeat();
}

void WatchKeyRepeats()
{
    if (watch)
        return;
    watch = new KeyWatch(qApp);
    qApp->installEventFilter(watch);
}
