// SPDX-License-Identifier: GPL-3.0-or-later
#include "RtMidiModule.h"

#include "midi/AlsaInput.h"
#include "midi/JackInput.h"
#include "midi/MidiSystemWatch.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

const std::string ClientName = "Ладовик";
const std::string PortName = "Ответы";

// A new server's socket is there a moment before the server answers; it is
// asked again after 0.1 s, 0.2 s … 3.2 s, then no more until the next one.
constexpr int FirstJackRetryMs = 100;
constexpr int JackRetries = 6;

bool AlsaSequencerPresent()
{
    return access("/dev/snd/seq", R_OK | W_OK) == 0;
}

}   // namespace

std::unique_ptr<MidiKeyboards> RtMidiModule::Listen(Receiver receiver)
{
    return std::make_unique<ModuleKeyboards>(std::move(receiver));
}

ModuleKeyboards::ModuleKeyboards(MidiModule::Receiver receiver)
    : receiver_(std::move(receiver))
{
    jackRetry_.setSingleShot(true);
    QObject::connect(&jackRetry_, &QTimer::timeout, &context_, [this] { TryJackAgain(); });
    // Watched before anything is looked for, so that a system coming up in
    // between is told of all the same.
    watch_ = std::make_unique<MidiSystemWatch>(MidiSystemWatch::Listener{
        [this] { JackServerSocketMade(); },
        [this] {
            if (!system_)
                ListenOnAlsa();
        },
    });
    FindSystem();
    // A server whose socket is there but which does not answer yet, come up
    // with the program, is asked again as a new one would be.
    if (!jack_ && MidiSystemWatch::JackServerSocket() != 0)
        JackServerSocketMade();
}

ModuleKeyboards::~ModuleKeyboards()
{
    // No MIDI thread may hand on a message once the receiver starts going away.
    LetGo();
    watch_.reset();
}

// JACK where a server answers, else the ALSA sequencer where there is one, else
// nothing until one comes up.
void ModuleKeyboards::FindSystem()
{
    if (!ListenOnJack())
        ListenOnAlsa();
}

bool ModuleKeyboards::ListenOnJack()
{
    if (jack_)
        return true;
    // The server's end is answered once the word that brought it has been
    // handled: the client that told of it goes then.
    auto input = JackInput::Open(ClientName, PortName, receiver_,
                                 {
                                     [this] { ScanSoon(); },
                                     [this] {
                                         Later([this] {
                                             LetGo();
                                             FindSystem();
                                         });
                                     },
                                 });
    if (!input)
        return false;
    LetGo();   // the ALSA sequencer, where that was listened to until now
    jack_ = input.get();
    system_ = std::move(input);
    jackSocket_ = MidiSystemWatch::JackServerSocket();
    Scan();
    return true;
}

bool ModuleKeyboards::ListenOnAlsa()
{
    if (system_ || !AlsaSequencerPresent())
        return false;
    system_ = AlsaInput::Open(ClientName, PortName, receiver_,
                              {
                                  [this] { ScanSoon(); },
                                  [this] {
                                      Later([this] {
                                          LetGo();
                                          ListenOnJack();
                                      });
                                  },
                              });
    Scan();
    return system_ != nullptr;
}

// Every port and client of the system in use is closed.
void ModuleKeyboards::LetGo()
{
    listened_.clear();
    refused_.clear();
    jack_ = nullptr;
    system_.reset();
    jackSocket_ = 0;
    ++generation_;
    scanQueued_ = false;
}

// Done on the listening thread once it is back in its event loop, unless the
// system in use has been let go of by then.
void ModuleKeyboards::Later(std::function<void()> work)
{
    QMetaObject::invokeMethod(
        &context_,
        [this, generation = generation_, work = std::move(work)] {
            if (generation == generation_)
                work();
        },
        Qt::QueuedConnection);
}

// Ports often come several at once: they are read once for all.
void ModuleKeyboards::ScanSoon()
{
    if (scanQueued_)
        return;
    scanQueued_ = true;
    Later([this] {
        scanQueued_ = false;
        Scan();
    });
}

// The sources listed now are compared with those listened to.
void ModuleKeyboards::Scan()
{
    if (!system_ || (jack_ && jack_->Ended()))
        return;
    const std::vector<MidiSource> present = system_->Sources();
    auto gone = [&present](const MidiSource& source) {
        return std::find(present.begin(), present.end(), source) == present.end();
    };
    for (auto source = listened_.begin(); source != listened_.end();) {
        if (gone(*source)) {
            system_->LetGo(*source);
            source = listened_.erase(source);
        } else {
            ++source;
        }
    }
    for (auto source = refused_.begin(); source != refused_.end();)
        source = gone(*source) ? refused_.erase(source) : std::next(source);

    for (const MidiSource& source : present) {
        if (listened_.count(source) || refused_.count(source))
            continue;
        switch (system_->Listen(source)) {
        case MidiSystemInput::Opened::Listening:
            listened_.insert(source);
            break;
        case MidiSystemInput::Opened::Refused:
            refused_.insert(source);
            break;
        case MidiSystemInput::Opened::Gone:
            break;
        }
    }
}

// A new socket of the default server: a server started, or one took the place
// of the server listened to, which is then gone whether or not its end has
// been told yet.
void ModuleKeyboards::JackServerSocketMade()
{
    if (jack_) {
        if (!jack_->Ended() && MidiSystemWatch::JackServerSocket() == jackSocket_)
            return;   // the socket of the server listened to, told late
        LetGo();
    }
    jackRetries_ = 0;
    jackRetry_.stop();
    TryJackAgain();
}

void ModuleKeyboards::TryJackAgain()
{
    if (ListenOnJack())
        return;
    // The sequencer stands in meanwhile, where there is one.
    ListenOnAlsa();
    if (jackRetries_ < JackRetries)
        jackRetry_.start(FirstJackRetryMs << jackRetries_++);
}
