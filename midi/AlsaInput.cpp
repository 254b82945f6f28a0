// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlsaInput.h"

#include <RtMidi.h>

#include <algorithm>

namespace {

void IgnoreError(RtMidiError::Type, const std::string&, void*)
{
}

// A client of the sequencer whose errors are dropped instead of printed and
// thrown: a source may vanish between any two calls.
std::unique_ptr<RtMidiIn> NewClient(const std::string& name)
{
    auto client = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, name);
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

}   // namespace

std::unique_ptr<AlsaInput> AlsaInput::Open(const std::string& clientName, const std::string& portName,
                                           MidiModule::Receiver receiver, AlsaAnnouncements::Listener listener)
{
    std::unique_ptr<AlsaInput> input(new AlsaInput(clientName, portName, std::move(receiver)));
    try {
        input->lister_ = NewClient(clientName);
    } catch (const RtMidiError&) {
        return nullptr;
    }
    // Without its announcements the sources there now are still heard.
    input->announcements_ = AlsaAnnouncements::Open(clientName, std::move(listener));
    return input;
}

AlsaInput::AlsaInput(const std::string& clientName, const std::string& portName, MidiModule::Receiver receiver)
    : clientName_(clientName)
    , portName_(portName)
    , receiver_(std::move(receiver))
{
}

// No RtMidi thread hands on a message once the object starts going away.
AlsaInput::~AlsaInput()
{
    listened_.clear();
}

// On RtMidi's thread of the source.
void AlsaInput::Receive(double, std::vector<unsigned char>* message, void* input)
{
    if (message)
        static_cast<AlsaInput*>(input)->receiver_(*message);
}

std::vector<MidiSource> AlsaInput::Sources()
{
    std::vector<MidiSource> sources;
    for (std::string& name : SourceNames(*lister_))
        sources.push_back({std::move(name)});
    return sources;
}

MidiSystemInput::Opened AlsaInput::Listen(const MidiSource& source)
{
    std::unique_ptr<RtMidiIn> input;
    try {
        input = NewClient(clientName_);
    } catch (const RtMidiError&) {
        return Opened::Refused;
    }
    // The new client's own list: a port may have come or gone since the lister read its list.
    const std::vector<std::string> names = SourceNames(*input);
    const auto found = std::find(names.begin(), names.end(), source.name);
    if (found == names.end())
        return Opened::Gone;
    input->setCallback(&Receive, this);
    input->openPort(unsigned(found - names.begin()), portName_);
    if (!input->isPortOpen())
        return Opened::Refused;
    listened_.emplace(source, std::move(input));
    return Opened::Listening;
}

void AlsaInput::LetGo(const MidiSource& source)
{
    listened_.erase(source);
}
