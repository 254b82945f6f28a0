#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the program's sounds from the General MIDI sound font that Debian
# ships (FluidR3_GM, package fluid-soundfont-gm):
#
#   resources/sounds/Sounds/c1.wav ... b1.wav   Acoustic Grand Piano (GM program 0),
#                                               MIDI notes 60 (middle C) .. 71
#   resources/sounds/Sound.wav                  a short two-note celesta chime
#
# Every file is mono, 44.1 kHz, 16-bit PCM WAV, starts right at the attack (no
# leading silence), fades out at the end, and all of them share one RMS
# level, chosen so that none peaks above -3 dBFS.
#
# Usage: tools/render-sounds.sh        (works from any directory)
#
# Needs fluidsynth, fluid-soundfont-gm, sox and python3, which
# "tools/setup.sh assets" installs where they are missing.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
SOUND_DIR="$repo_root/resources/sounds"
NOTE_DIR="$SOUND_DIR/Sounds"
MAKE_MIDI="$repo_root/tools/make-midi.py"
SF2="/usr/share/sounds/sf2/FluidR3_GM.sf2"

RATE=44100
SYNTH_GAIN=0.5        # fluidsynth master gain; the level is set later by sox
PEAK_DB=-3            # no file peaks above this, in dBFS
SILENCE_DB=-80d       # leading samples below this (after normalising) are cut

NOTE_LENGTH=1.5       # seconds, after trimming the leading silence
NOTE_FADE=0.3         # seconds of fade-out at the end of each note
NOTE_HOLD_MS=1600     # how long the key is held in the MIDI file
NOTE_VELOCITY=100

CHIME_LENGTH=1.0
CHIME_FADE=0.4
CHIME_PROGRAM=8       # GM Celesta
CHIME_VELOCITY=90

bash "$repo_root/tools/setup.sh" assets

WORK_DIR="$(mktemp -d)"
trap 'rm -rf "$WORK_DIR"' EXIT

# ------------------------------------------------------------ rendering ---
# render_midi MIDI_FILE RAW_WAV: dry synthesis (no reverb, no chorus) to a
# 32-bit float stereo WAV, so nothing clips before sox sets the level.
render_midi() {
    fluidsynth -q -n -i -R 0 -C 0 \
        -o synth.cpu-cores=1 \
        -T wav -O float -r "$RATE" -g "$SYNTH_GAIN" \
        -F "$2" "$SF2" "$1" >/dev/null
}

# shape RAW_WAV SHAPED_WAV LENGTH FADE: mono mix, cut the silence before the
# attack, keep LENGTH seconds and fade out over the last FADE seconds. The
# result stays 32-bit float; its level is set in a second pass below.
shape() {
    sox -V1 "$1" -r "$RATE" -c 1 -e floating-point -b 32 "$2" \
        remix - \
        gain -n "$PEAK_DB" \
        silence 1 1s "$SILENCE_DB" \
        trim 0 "$3" \
        fade t 0 "$3" "$4"
}

# sox_stat WAV FIELD: one figure (in dB) from sox's "stats" report.
sox_stat() {
    sox -V1 "$1" -n stats 2>&1 | awk -v field="$2" '!found && $0 ~ "^" field { print $NF; found = 1 }'
}

mkdir -p "$NOTE_DIR"

NAMES=(c1 c_1 d1 d_1 e1 f1 f_1 g1 g_1 a1 a_1 b1)
SHAPED=()
TARGETS=()
for i in "${!NAMES[@]}"; do
    midi=$((60 + i))
    name="${NAMES[$i]}"
    python3 "$MAKE_MIDI" "$WORK_DIR/$name.mid" 0 $((NOTE_HOLD_MS + 400)) \
        "$midi:0:$NOTE_HOLD_MS:$NOTE_VELOCITY"
    render_midi "$WORK_DIR/$name.mid" "$WORK_DIR/$name.raw.wav"
    shape "$WORK_DIR/$name.raw.wav" "$WORK_DIR/$name.wav" "$NOTE_LENGTH" "$NOTE_FADE"
    SHAPED+=("$WORK_DIR/$name.wav")
    TARGETS+=("$NOTE_DIR/$name.wav")
done

# Chime: a rising perfect fourth, E5 then A5, on the celesta.
python3 "$MAKE_MIDI" "$WORK_DIR/chime.mid" "$CHIME_PROGRAM" 1500 \
    "76:0:450:$CHIME_VELOCITY" "81:180:900:$CHIME_VELOCITY"
render_midi "$WORK_DIR/chime.mid" "$WORK_DIR/chime.raw.wav"
shape "$WORK_DIR/chime.raw.wav" "$WORK_DIR/chime.wav" "$CHIME_LENGTH" "$CHIME_FADE"
SHAPED+=("$WORK_DIR/chime.wav")
TARGETS+=("$SOUND_DIR/Sound.wav")

# Equal loudness: every file gets the same RMS level. That level is the
# highest one at which no file peaks above PEAK_DB, so the file with the
# largest crest factor ends up with its peak at PEAK_DB and the rest below.
RMS=()
COMMON_RMS=""
for i in "${!SHAPED[@]}"; do
    rms="$(sox_stat "${SHAPED[$i]}" "RMS lev dB")"
    peak="$(sox_stat "${SHAPED[$i]}" "Pk lev dB")"
    RMS+=("$rms")
    COMMON_RMS="$(awk -v cur="$COMMON_RMS" -v p="$PEAK_DB" -v pk="$peak" -v r="$rms" \
        'BEGIN { t = p - (pk - r); if (cur == "" || t < cur + 0) printf "%.2f", t; else print cur }')"
done
echo "Common RMS level: $COMMON_RMS dBFS"

# Final pass: set the level and write 16-bit PCM. -R keeps sox's dither
# repeatable, so re-running the script gives the same bytes.
for i in "${!SHAPED[@]}"; do
    gain="$(awk -v t="$COMMON_RMS" -v r="${RMS[$i]}" 'BEGIN { printf "%.2f", t - r }')"
    sox -V1 -R "${SHAPED[$i]}" -r "$RATE" -c 1 -b 16 -e signed-integer "${TARGETS[$i]}" gain "$gain"
    echo "${TARGETS[$i]#"$SOUND_DIR/"}  (gain $gain dB)"
done
