#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Write a tiny single-track Standard MIDI File (format 0).

Usage:
    make-midi.py OUTPUT.mid PROGRAM TOTAL_MS NOTE:START_MS:LENGTH_MS[:VELOCITY] ...

PROGRAM is a General MIDI program number counted from 0 (0 = Acoustic Grand
Piano, 8 = Celesta). All notes go to channel 1. The timing is set up so that
one tick equals one millisecond, and the track ends at TOTAL_MS, which leaves
room for the release of the last note.

Only the Python standard library is used, and the output depends on nothing
but the arguments, so the same arguments always give the same bytes.
"""

import struct
import sys

TICKS_PER_QUARTER = 1000
MICROSECONDS_PER_QUARTER = 1_000_000  # with 1000 ticks per quarter: 1 tick = 1 ms
CHANNEL = 0


def variable_length(value: int) -> bytes:
    """Encode a non-negative integer as a MIDI variable-length quantity."""
    if value < 0:
        raise ValueError("negative delta time")
    groups = [value & 0x7F]
    value >>= 7
    while value:
        groups.append((value & 0x7F) | 0x80)
        value >>= 7
    return bytes(reversed(groups))


def parse_note(text: str):
    parts = text.split(":")
    if len(parts) not in (3, 4):
        raise ValueError(f"bad note '{text}', expected NOTE:START_MS:LENGTH_MS[:VELOCITY]")
    key, start, length = (int(p) for p in parts[:3])
    velocity = int(parts[3]) if len(parts) == 4 else 100
    if not (0 <= key <= 127 and 1 <= velocity <= 127 and start >= 0 and length > 0):
        raise ValueError(f"note out of range: '{text}'")
    return key, start, length, velocity


def build_track(program: int, total_ms: int, notes) -> bytes:
    # (time, order, bytes): note-offs sort before note-ons at the same time.
    events = []
    for key, start, length, velocity in notes:
        events.append((start, 1, bytes([0x90 | CHANNEL, key, velocity])))
        events.append((start + length, 0, bytes([0x80 | CHANNEL, key, 0])))
    events.sort(key=lambda e: (e[0], e[1], e[2]))

    last_event = max(t for t, _, _ in events)
    if total_ms < last_event:
        raise ValueError("TOTAL_MS ends before the last note-off")

    data = bytearray()
    # Tempo, then the instrument, both at time zero.
    data += variable_length(0) + b"\xFF\x51\x03" + MICROSECONDS_PER_QUARTER.to_bytes(3, "big")
    data += variable_length(0) + bytes([0xC0 | CHANNEL, program])
    now = 0
    for time, _, message in events:
        data += variable_length(time - now) + message
        now = time
    data += variable_length(total_ms - now) + b"\xFF\x2F\x00"  # end of track
    return bytes(data)


def main(argv) -> int:
    if len(argv) < 5:
        sys.stderr.write(__doc__)
        return 2
    output = argv[1]
    program = int(argv[2])
    total_ms = int(argv[3])
    if not 0 <= program <= 127:
        sys.stderr.write("PROGRAM must be 0..127\n")
        return 2
    notes = [parse_note(n) for n in argv[4:]]
    track = build_track(program, total_ms, notes)
    header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS_PER_QUARTER)
    with open(output, "wb") as f:
        f.write(header + b"MTrk" + struct.pack(">I", len(track)) + track)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
