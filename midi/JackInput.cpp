// SPDX-License-Identifier: GPL-3.0-or-later
#include "JackInput.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <set>
#include <thread>

namespace {

// A cycle takes microseconds; one still not over after this long never ends
// (a server stopped mid-cycle), and what it reads is left to it.
constexpr auto CycleEndWithin = std::chrono::milliseconds(200);
// A message no longer than this is handed on without taking memory on the
// process thread.
constexpr std::size_t ShortMessage = 1024;

void Quiet(const char*)
{
}

}   // namespace

std::unique_ptr<JackInput> JackInput::Open(const std::string& clientName, const std::string& portName,
                                           MidiModule::Receiver receiver, Listener listener)
{
    // libjack reports a missing server on standard error; the program just does
    // without one.
    jack_set_error_function(&Quiet);
    jack_set_info_function(&Quiet);
    jack_client_t* client = jack_client_open(clientName.c_str(), JackNoStartServer, nullptr);
    if (!client)
        return nullptr;
    const int wakeUp = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeUp < 0) {
        jack_client_close(client);
        return nullptr;
    }
    std::unique_ptr<JackInput> input(new JackInput(client, wakeUp, portName, std::move(receiver), std::move(listener)));
    // All in place before the client is active. It has no process callback
    // until it has a port to read.
    if (jack_set_port_registration_callback(client, &PortRegistered, input.get()) != 0
        || jack_set_port_rename_callback(client, &PortRenamed, input.get()) != 0)
        return nullptr;
    jack_on_info_shutdown(client, &ServerEnded, input.get());
    if (jack_activate(client) != 0)
        return nullptr;
    return input;
}

JackInput::JackInput(jack_client_t* client, int wakeUp, const std::string& portName, MidiModule::Receiver receiver,
                     Listener listener)
    : client_(client)
    , wakeUp_(wakeUp)
    , portName_(portName)
    , receiver_(std::move(receiver))
    , listener_(std::move(listener))
    , woken_(wakeUp, QSocketNotifier::Read)
    , ports_(new Ports)
{
    message_.reserve(ShortMessage);
    QObject::connect(&woken_, &QSocketNotifier::activated, [this] { Woken(); });
}

JackInput::~JackInput()
{
    // Closing the client cancels its process thread wherever it is: it is
    // left with no port first, so that it is not stopped inside the receiver.
    listened_.clear();
    Publish();
    // Once the client is closed JACK calls back no more: no cycle reads the
    // ports, and the descriptor can go.
    jack_client_close(client_);
    woken_.setEnabled(false);
    close(wakeUp_);
    delete ports_.load();
}

std::vector<MidiSource> JackInput::Sources()
{
    std::vector<MidiSource> sources;
    if (ended_)
        return sources;
    const char** names = jack_get_ports(client_, nullptr, JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput);
    for (int i = 0; names && names[i]; ++i)
        sources.push_back({names[i], Instance(names[i])});
    jack_free(names);
    return sources;
}

MidiSystemInput::Opened JackInput::Listen(const MidiSource& source)
{
    const jack_port_t* output = ended_ ? nullptr : jack_port_by_name(client_, source.name.c_str());
    if (!output || Instance(source.name) != source.instance)
        return Opened::Gone;
    if (!ReadEveryCycle(true))
        return Opened::Refused;
    jack_port_t* port = jack_port_register(client_, FreePortName().c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    if (!port)
        return Opened::Refused;
    listened_.emplace(source, Listened{port, output});
    Publish();
    const int connected = jack_connect(client_, source.name.c_str(), jack_port_name(port));
    if (connected == 0 || connected == EEXIST)
        return Opened::Listening;
    LetGo(source);
    return jack_port_by_name(client_, source.name.c_str()) ? Opened::Refused : Opened::Gone;
}

void JackInput::LetGo(const MidiSource& source)
{
    const auto listened = listened_.find(source);
    if (listened == listened_.end())
        return;
    jack_port_t* port = listened->second.own;
    listened_.erase(listened);
    // A port that a cycle may still be reading stays until the client closes.
    if (!Publish())
        return;
    jack_port_unregister(client_, port);
    if (listened_.empty())
        ReadEveryCycle(false);
}

// A client with a process callback is woken every period, and there is nothing
// to read without a port: the callback is there only while a port is. It is
// set only while the client is inactive, which drops no connection while the
// client has no port; registrations in the meantime go untold, so the sources
// are read again.
bool JackInput::ReadEveryCycle(bool read)
{
    if (reading_ == read)
        return true;
    jack_deactivate(client_);
    inCycle_ = false;   // the process thread stopped with the client
    const bool set = jack_set_process_callback(client_, read ? &Process : nullptr, this) == 0;
    if (jack_activate(client_) != 0) {
        // An inactive client hears nothing more: as good as a server gone.
        ServerEnded(JackFailure, nullptr, this);
        return false;
    }
    reading_ = read && set;
    portsChanged_ = true;
    WakeUp();
    return reading_ == read;
}

unsigned long long JackInput::Instance(const std::string& source) const
{
    const auto instance = instances_.find(source);
    return instance == instances_.end() ? 0 : instance->second;
}

// "Ответы", then "Ответы 2" and on: the first name none of the ports has.
std::string JackInput::FreePortName() const
{
    std::set<std::string> taken;
    for (const auto& listened : listened_)
        taken.insert(jack_port_short_name(listened.second.own));
    std::string name = portName_;
    for (int number = 2; taken.count(name); ++number)
        name = portName_ + " " + std::to_string(number);
    return name;
}

// The process thread is given the new list; the old one is freed once no cycle
// can still be reading it: a cycle marks itself before it takes the list, so
// one that took the old list is over once the mark is seen down. False where
// that was not seen: the old list is then left to the cycle.
bool JackInput::Publish()
{
    auto ports = std::make_unique<Ports>();
    for (const auto& listened : listened_)
        ports->push_back(listened.second.own);
    const Ports* old = ports_.exchange(ports.release());
    const auto deadline = std::chrono::steady_clock::now() + CycleEndWithin;
    while (inCycle_ && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    if (inCycle_)
        return false;
    delete old;
    return true;
}

// On JACK's process thread, once a period.
int JackInput::Process(jack_nframes_t frames, void* input)
{
    auto* self = static_cast<JackInput*>(input);
    self->inCycle_ = true;
    for (jack_port_t* port : *self->ports_.load()) {
        void* buffer = jack_port_get_buffer(port, frames);
        const std::uint32_t count = buffer ? jack_midi_get_event_count(buffer) : 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, i) != 0 || event.size == 0)
                continue;
            self->message_.assign(event.buffer, event.buffer + event.size);
            self->receiver_(self->message_);
        }
    }
    self->inCycle_ = false;
    return 0;
}

// On JACK's notification thread, where a lock may be taken.
void JackInput::PortRegistered(jack_port_id_t port, int registered, void* input)
{
    auto* self = static_cast<JackInput*>(input);
    if (!registered) {
        const std::lock_guard<std::mutex> lock(self->goneMutex_);
        self->gone_.push_back(port);
    }
    self->portsChanged_ = true;
    self->WakeUp();
}

void JackInput::PortRenamed(jack_port_id_t port, const char*, const char*, void* input)
{
    PortRegistered(port, 1, input);
}

// On a JACK thread, as a signal handler would run: an atomic store and a write.
void JackInput::ServerEnded(jack_status_t, const char*, void* input)
{
    auto* self = static_cast<JackInput*>(input);
    self->ended_ = true;
    self->WakeUp();
}

void JackInput::WakeUp()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wakeUp_, &one, sizeof one);
}

// On the thread that opened the client. Any number of registrations since the
// last wake-up come as one.
void JackInput::Woken()
{
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(wakeUp_, &count, sizeof count);
    if (ended_) {
        woken_.setEnabled(false);   // told once
        listener_.serverEnded();
        return;
    }
    if (!portsChanged_.exchange(false))
        return;
    std::vector<jack_port_id_t> gone;
    {
        const std::lock_guard<std::mutex> lock(goneMutex_);
        gone.swap(gone_);
    }
    for (const jack_port_id_t port : gone)
        for (const auto& listened : listened_)
            if (listened.second.source == jack_port_by_id(client_, port))
                ++instances_[listened.first.name];
    listener_.portsChanged();
}
