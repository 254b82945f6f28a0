// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <tuple>
#include <vector>

// A source of MIDI messages as a MIDI system lists it.
struct MidiSource {
    std::string name;
    // Tells apart two ports of one name, one gone and the next come: a keyboard
    // unplugged and plugged in again at once. 0 where the system has no such word.
    unsigned long long instance = 0;

    bool operator<(const MidiSource& other) const
    {
        return std::tie(name, instance) < std::tie(other.name, other.instance);
    }
    bool operator==(const MidiSource& other) const { return name == other.name && instance == other.instance; }
};

// One MIDI system as the module listens to it: the sources it lists, and a port
// of the program's own for each source listened to. Used on the thread that
// started listening.
class MidiSystemInput {
public:
    enum class Opened { Listening, Gone, Refused };

    virtual ~MidiSystemInput() = default;

    virtual std::vector<MidiSource> Sources() = 0;

    // Opens a port for the source and connects the two. Gone where the source
    // went in the meantime; Refused where the system would not.
    virtual Opened Listen(const MidiSource& source) = 0;

    // Closes the port of a source listened to.
    virtual void LetGo(const MidiSource& source) = 0;
};
