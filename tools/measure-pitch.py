#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Print how far a rendered note's fundamental lies from equal temperament.

Usage:
    measure-pitch.py SOUND MIDI_NOTE [DELAY_MS ...]

SOUND is any file sox reads (the renderer's 32-bit float WAVs, or the
finished 16-bit ones); MIDI_NOTE is the note it should be (A4 = 69 = 440 Hz).
The output is the offset in cents, positive when sharp, with two decimals.

A piano's unison strings beat, so the fundamental seen through one short
window wanders by a few cents as the note goes on. The figure printed is
therefore the median over windows of 8192 samples starting 50, 100, 150, 200
and 250 ms after the attack, as the sound assets' test measures it; given
DELAY_MS figures, it prints the offset in each such window instead.

The attack is the first sample above 1 % of the peak. In each window the
fundamental is the maximum of the Hann-windowed spectrum within half a
semitone of the expected frequency, found by evaluating the spectrum there
directly (Goertzel) and narrowing in, so no FFT library is needed: only the
Python standard library and sox.
"""

import array
import math
import statistics
import subprocess
import sys

RATE = 44100
WINDOW = 8192
DELAYS_MS = (50, 100, 150, 200, 250)
ONSET_FRACTION = 0.01
SEARCH_CENTS = 50.0


def read_samples(path: str):
    """The sound as mono floats at RATE, by way of sox."""
    raw = subprocess.run(
        ["sox", "-V1", path, "-t", "raw", "-e", "floating-point", "-b", "32",
         "-c", "1", "-r", str(RATE), "-"],
        check=True, stdout=subprocess.PIPE).stdout
    samples = array.array("f")
    samples.frombytes(raw)
    if sys.byteorder != "little":
        samples.byteswap()
    return samples


def magnitude(windowed, hz: float) -> float:
    """|X(hz)| of the windowed samples, by the Goertzel recurrence."""
    coefficient = 2.0 * math.cos(2.0 * math.pi * hz / RATE)
    s1 = s2 = 0.0
    for x in windowed:
        s1, s2 = x + coefficient * s1 - s2, s1
    return math.sqrt(max(s1 * s1 + s2 * s2 - coefficient * s1 * s2, 0.0))


def fundamental_cents(windowed, expected_hz: float) -> float:
    """The offset of the strongest component near expected_hz, in cents."""
    def at(cents):
        return magnitude(windowed, expected_hz * 2.0 ** (cents / 1200.0))

    # A coarse look every 5 cents, then golden-section search around the best.
    grid = [-SEARCH_CENTS + 5.0 * i for i in range(int(2 * SEARCH_CENTS / 5.0) + 1)]
    best = max(grid, key=at)
    lo, hi = best - 5.0, best + 5.0
    ratio = (math.sqrt(5.0) - 1.0) / 2.0
    a, b = hi - ratio * (hi - lo), lo + ratio * (hi - lo)
    fa, fb = at(a), at(b)
    while hi - lo > 0.005:
        if fa < fb:
            lo, a, fa = a, b, fb
            b = lo + ratio * (hi - lo)
            fb = at(b)
        else:
            hi, b, fb = b, a, fa
            a = hi - ratio * (hi - lo)
            fa = at(a)
    return (lo + hi) / 2.0


def main() -> int:
    if len(sys.argv) < 3:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    samples = read_samples(sys.argv[1])
    midi = int(sys.argv[2])
    delays = [float(d) for d in sys.argv[3:]] or DELAYS_MS
    peak = max(abs(x) for x in samples)
    onset = next(i for i, x in enumerate(samples) if abs(x) > ONSET_FRACTION * peak)
    expected_hz = 440.0 * 2.0 ** ((midi - 69) / 12.0)
    figures = []
    for delay in delays:
        start = onset + int(delay / 1000.0 * RATE)
        chunk = samples[start:start + WINDOW]
        if len(chunk) < WINDOW:
            print(f"measure-pitch: {sys.argv[1]} is too short for a window at {delay} ms",
                  file=sys.stderr)
            return 1
        windowed = [x * (0.5 - 0.5 * math.cos(2.0 * math.pi * i / (WINDOW - 1)))
                    for i, x in enumerate(chunk)]
        figures.append(fundamental_cents(windowed, expected_hz))
    if len(sys.argv) > 3:
        print(" ".join(f"{cents:+.2f}" for cents in figures))
    else:
        print(f"{statistics.median(figures):+.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
