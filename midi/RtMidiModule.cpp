// SPDX-License-Identifier: GPL-3.0-or-later
#include "RtMidiModule.h"

#include <RtMidi.h>
#include <jack/jack.h>

#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

const std::string ClientName = "Ладовик";
const std::string PortName = "Ответы";

void Quiet(const char*)
{
}

void IgnoreError(RtMidiError::Type, const std::string&, void*)
{
}

bool JackServerRuns()
{
    // libjack reports a missing server on standard error; the program just
    // does without one.
    jack_set_error_function(&Quiet);
    jack_set_info_function(&Quiet);
    jack_client_t* probe = jack_client_open(ClientName.c_str(), JackNoStartServer, nullptr);
    if (!probe)
        return false;
    jack_client_close(probe);
    return true;
}

bool AlsaSequencerPresent()
{
    return access("/dev/snd/seq", R_OK | W_OK) == 0;
}

RtMidi::Api ApiOf(MidiSystem system)
{
    return system == MidiSystem::Jack ? RtMidi::UNIX_JACK : RtMidi::LINUX_ALSA;
}

// A client of the MIDI system whose errors are dropped instead of printed and
// thrown: a source may vanish between any two calls.
std::unique_ptr<RtMidiIn> NewClient(MidiSystem system)
{
    auto client = std::make_unique<RtMidiIn>(ApiOf(system), ClientName);
    client->setErrorCallback(&IgnoreError, nullptr);
    return client;
}

std::vector<std::string> SourceNames(RtMidiIn& client)
{
    std::vector<std::string> names;
    const unsigned count = client.getPortCount();
    for (unsigned i = 0; i < count; ++i) {
        std::string name = client.getPortName(i);
        if (!name.empty())
            names.push_back(std::move(name));
    }
    return names;
}

// Asked quietly: nothing goes to standard error.
MidiSystem RunningMidiSystem()
{
    if (JackServerRuns())
        return MidiSystem::Jack;
    if (AlsaSequencerPresent())
        return MidiSystem::Alsa;
    return MidiSystem::None;
}

}   // namespace

std::unique_ptr<MidiKeyboards> RtMidiModule::Listen(Receiver receiver)
{
    return std::make_unique<RtMidiKeyboards>(std::move(receiver));
}

RtMidiKeyboards::RtMidiKeyboards(MidiModule::Receiver receiver)
    : receiver_(std::move(receiver))
{
    scan_.setInterval(ScanIntervalMs);
    QObject::connect(&scan_, &QTimer::timeout, &scan_, [this] { Scan(); });
    scan_.start();
    Scan();
}

RtMidiKeyboards::~RtMidiKeyboards()
{
    // No MIDI thread may hand on a message once the receiver starts going away.
    sources_.clear();
    lister_.reset();
}

// Runs on the MIDI system's own thread.
void RtMidiKeyboards::Receive(double, std::vector<unsigned char>* message, void* keyboards)
{
    if (message)
        static_cast<RtMidiKeyboards*>(keyboards)->receiver_(*message);
}

// The list of sources, read again on every tick, is compared with the ports open.
void RtMidiKeyboards::Scan()
{
    try {
        if (!lister_) {
            system_ = RunningMidiSystem();
            if (system_ == MidiSystem::None)
                return;
            lister_ = NewClient(system_);
        }
        const std::vector<std::string> present = SourceNames(*lister_);
        auto gone = [&present](const std::string& name) {
            return std::find(present.begin(), present.end(), name) == present.end();
        };
        for (auto source = sources_.begin(); source != sources_.end();)
            source = gone(source->first) ? sources_.erase(source) : std::next(source);
        for (auto name = refused_.begin(); name != refused_.end();)
            name = gone(*name) ? refused_.erase(name) : std::next(name);

        for (const std::string& name : present)
            if (!sources_.count(name) && !refused_.count(name))
                Listen(name);
    } catch (const RtMidiError&) {
        // The MIDI system failed under us; the next tick starts over.
        sources_.clear();
        lister_.reset();
    }
}

void RtMidiKeyboards::Listen(const std::string& source)
{
    auto input = NewClient(system_);
    // The new client's own list: a port may have come or gone since the lister read its list.
    const std::vector<std::string> names = SourceNames(*input);
    const auto found = std::find(names.begin(), names.end(), source);
    if (found == names.end())
        return;
    input->setCallback(&Receive, this);
    input->openPort(unsigned(found - names.begin()), PortName);
    if (!input->isPortOpen()) {
        refused_.insert(source);
        return;
    }
    sources_.emplace(source, std::move(input));
}
