// SPDX-License-Identifier: GPL-3.0-or-later
// A MIDI keyboard on the default JACK server, in a process of its own, as a
// real one is: a client NAME with one MIDI output "keys". It says "ready" once
// the output is there, then sends each line of standard input as one message
// (bytes in hexadecimal, "90 3c 40"), and goes with the end of its input.
// Usage: ladovik_jack_keyboard NAME
#include <RtMidi.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s NAME\n", argv[0]);
        return 2;
    }
    try {
        RtMidiOut out(RtMidi::UNIX_JACK, argv[1]);
        out.openVirtualPort("keys");   // throws where the server does not take the port
        std::printf("ready\n");
        std::fflush(stdout);
        std::string line;
        while (std::getline(std::cin, line)) {
            std::istringstream bytes(line);
            std::vector<unsigned char> message;
            unsigned value = 0;
            while (bytes >> std::hex >> value)
                message.push_back(static_cast<unsigned char>(value));
            if (!message.empty())
                out.sendMessage(&message);
        }
    } catch (const RtMidiError& error) {
        std::fprintf(stderr, "%s\n", error.getMessage().c_str());
        return 1;
    }
    return 0;
}
