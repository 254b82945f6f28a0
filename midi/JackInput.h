// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/MidiKeyboards.h"
#include "midi/MidiSystemInput.h"

#include <QSocketNotifier>

#include <jack/types.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The program on the JACK server: one client, with an input port for each
// source listened to, through which the server also tells of every port
// registered, renamed or gone and of its own end.
//
// One client and no more, opened only while the process holds no other: once
// a server is gone, libjack deletes every client of it still held by the
// process at the next jack_client_open, and keeps its view of the server (its
// shared memory) until the last of them is closed. A second client opened
// while the server ends could thus leave a handle to a deleted client behind,
// or one kept open could hide the next server's ports.
//
// JACK tells on its own threads, where a shutdown may only be noted as a
// signal handler would; the word is handed to the thread that opened the
// client through a descriptor its event loop watches, and is never handed on
// once the object is gone.
class JackInput : public MidiSystemInput {
public:
    struct Listener {
        std::function<void()> portsChanged;
        std::function<void()> serverEnded;
    };

    // Null where no JACK server answers; the server is never started for it.
    static std::unique_ptr<JackInput> Open(const std::string& clientName, const std::string& portName,
                                           MidiModule::Receiver receiver, Listener listener);
    ~JackInput() override;

    JackInput(const JackInput&) = delete;
    JackInput& operator=(const JackInput&) = delete;

    // The server's MIDI outputs by full name: the keyboards and the like.
    std::vector<MidiSource> Sources() override;
    Opened Listen(const MidiSource& source) override;
    void LetGo(const MidiSource& source) override;

    // True from the moment JACK tells of the server's end, on any thread.
    bool Ended() const { return ended_; }

private:
    using Ports = std::vector<jack_port_t*>;

    JackInput(jack_client_t* client, int wakeUp, const std::string& portName, MidiModule::Receiver receiver,
              Listener listener);

    static int Process(jack_nframes_t frames, void* input);
    static void PortRegistered(jack_port_id_t port, int registered, void* input);
    static void PortRenamed(jack_port_id_t port, const char* oldName, const char* newName, void* input);
    static void ServerEnded(jack_status_t status, const char* reason, void* input);
    void WakeUp();
    void Woken();
    unsigned long long Instance(const std::string& source) const;
    std::string FreePortName() const;
    bool Publish();
    bool ReadEveryCycle(bool read);

    jack_client_t* const client_;
    const int wakeUp_;   // an eventfd
    const std::string portName_;
    const MidiModule::Receiver receiver_;
    const Listener listener_;
    std::atomic<bool> portsChanged_{false};
    std::atomic<bool> ended_{false};
    QSocketNotifier woken_;

    struct Listened {
        jack_port_t* own;
        const jack_port_t* source;
    };
    std::map<MidiSource, Listened> listened_;
    // A source's name can come back with another port before the list is read
    // again: the source listened to is known gone by its port, and the name's
    // next port counts as another instance.
    std::map<std::string, unsigned long long> instances_;
    std::mutex goneMutex_;
    std::vector<jack_port_id_t> gone_;   // ports unregistered since the last wake-up
    // What the process thread reads, swapped whole: a list is freed, and its
    // ports closed, only once no cycle can be reading it.
    std::atomic<const Ports*> ports_{nullptr};
    std::atomic<bool> inCycle_{false};
    bool reading_ = false;   // whether the client has its process callback
    std::vector<unsigned char> message_;   // the process thread's, made big enough beforehand
};
