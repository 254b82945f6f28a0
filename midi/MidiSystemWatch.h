// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSocketNotifier>

#include <functional>
#include <memory>
#include <string>

// Tells when a MIDI system may have come up, with no polling: the kernel's
// word (inotify) of an entry made where each one shows first. A JACK server
// (jackd2) binds its socket in /dev/shm as jack_SERVER_UID_0; the ALSA
// sequencer is /dev/snd/seq, in a /dev/snd that is itself made with the first
// sound device. Read on the thread that made the watch; where inotify cannot be
// had, nothing is told and what was there at the start is all there is.
class MidiSystemWatch {
public:
    struct Listener {
        // The default JACK server's socket was made: a server started, or another took its place.
        std::function<void()> jackServerSocketMade;
        // The sequencer's device was made, or may have been let open to the user.
        std::function<void()> alsaSequencerMayBeThere;
    };

    explicit MidiSystemWatch(Listener listener);
    ~MidiSystemWatch();

    MidiSystemWatch(const MidiSystemWatch&) = delete;
    MidiSystemWatch& operator=(const MidiSystemWatch&) = delete;

    // Which socket the default JACK server has now (its inode), 0 where there is
    // none: a server that takes the place of another binds a new one.
    static unsigned long JackServerSocket();

    // Whether the ALSA sequencer's device or the default JACK server's socket is
    // there now.
    static bool SystemMayBeThere();

private:
    void Read();
    void WatchSoundFolder();

    const Listener listener_;
    const std::string jackSocketName_;
    const std::string promiscuousJackSocketName_;
    int inotify_ = -1;
    int sharedMemory_ = -1;   // watch descriptors
    int devices_ = -1;
    int sound_ = -1;
    std::unique_ptr<QSocketNotifier> waiting_;
};
