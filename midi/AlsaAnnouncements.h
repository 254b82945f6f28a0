// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSocketNotifier>

#include <functional>
#include <memory>
#include <string>
#include <vector>

typedef struct _snd_seq snd_seq_t;

// The ALSA sequencer's own word of ports made, changed and gone, read from its
// announce port on the thread that opened the listener, whenever its event
// loop finds some waiting.
class AlsaAnnouncements {
public:
    struct Listener {
        std::function<void()> portsChanged;
        std::function<void()> sequencerGone;
    };

    // Null where the sequencer cannot be opened or does not announce.
    static std::unique_ptr<AlsaAnnouncements> Open(const std::string& clientName, Listener listener);
    ~AlsaAnnouncements();

    AlsaAnnouncements(const AlsaAnnouncements&) = delete;
    AlsaAnnouncements& operator=(const AlsaAnnouncements&) = delete;

private:
    AlsaAnnouncements(snd_seq_t* sequencer, Listener listener);

    void Read();

    snd_seq_t* const sequencer_;
    const Listener listener_;
    std::vector<std::unique_ptr<QSocketNotifier>> waiting_;
};
