// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlsaAnnouncements.h"

#include <alsa/asoundlib.h>

#include <cerrno>

std::unique_ptr<AlsaAnnouncements> AlsaAnnouncements::Open(const std::string& clientName, Listener listener)
{
    snd_seq_t* sequencer = nullptr;
    if (snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0)
        return nullptr;
    std::unique_ptr<AlsaAnnouncements> announcements(new AlsaAnnouncements(sequencer, std::move(listener)));
    snd_seq_set_client_name(sequencer, clientName.c_str());
    // A port to take the announcements, which no one else may connect to, and
    // that no one takes for a source: it only receives.
    const int port = snd_seq_create_simple_port(
        sequencer, "Слежение", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT, SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0 || snd_seq_connect_from(sequencer, port, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE) < 0)
        return nullptr;

    const int count = snd_seq_poll_descriptors_count(sequencer, POLLIN);
    std::vector<pollfd> descriptors(count > 0 ? count : 0);
    const int filled = snd_seq_poll_descriptors(sequencer, descriptors.data(), descriptors.size(), POLLIN);
    if (filled <= 0)
        return nullptr;
    for (int i = 0; i < filled; ++i) {
        auto waiting = std::make_unique<QSocketNotifier>(descriptors[i].fd, QSocketNotifier::Read);
        QObject::connect(waiting.get(), &QSocketNotifier::activated, [self = announcements.get()] { self->Read(); });
        announcements->waiting_.push_back(std::move(waiting));
    }
    return announcements;
}

AlsaAnnouncements::AlsaAnnouncements(snd_seq_t* sequencer, Listener listener)
    : sequencer_(sequencer)
    , listener_(std::move(listener))
{
}

AlsaAnnouncements::~AlsaAnnouncements()
{
    waiting_.clear();
    snd_seq_close(sequencer_);
}

// Everything waiting is read at once and answered once.
void AlsaAnnouncements::Read()
{
    bool changed = false;
    for (;;) {
        snd_seq_event_t* event = nullptr;
        const int result = snd_seq_event_input(sequencer_, &event);
        if (result == -EAGAIN)
            break;
        if (result == -ENOSPC) {
            // Announcements were lost while the queue was full: the list is read again.
            changed = true;
            continue;
        }
        if (result < 0) {
            for (auto& waiting : waiting_)
                waiting->setEnabled(false);   // told once
            listener_.sequencerGone();
            return;
        }
        if (!event)
            continue;
        switch (event->type) {
        case SND_SEQ_EVENT_PORT_START:
        case SND_SEQ_EVENT_PORT_EXIT:
        case SND_SEQ_EVENT_PORT_CHANGE:
        case SND_SEQ_EVENT_CLIENT_EXIT:
        case SND_SEQ_EVENT_CLIENT_CHANGE:   // a renamed client renames its ports too
            changed = true;
            break;
        default:
            break;
        }
    }
    if (changed)
        listener_.portsChanged();
}
