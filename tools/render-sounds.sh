#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the program's sounds from the General MIDI sound font that Debian
# ships (FluidR3_GM, package fluid-soundfont-gm):
#
#   resources/sounds/Sounds/c1.wav ... b1.wav   Acoustic Grand Piano (GM program 0),
#                                               MIDI notes 60 (middle C) .. 71
#   resources/sounds/Sound.wav                  a short two-note celesta chime
#   resources/sounds/EarSounds/note41.wav ...    the same piano, MIDI notes 41 (F2) .. 95 (B6)
#     note95.wav                                but for the keypad's octave: the ear mode's
#                                               wider register and the notes of its cadences
#
# Every file is mono, 44.1 kHz, 16-bit PCM WAV, starts right at the attack (no
# leading silence), fades out at the end, and the keypad's notes and the chime
# share one RMS level, chosen so that none peaks above -3 dBFS.
#
# The ear mode plays its notes one after another, a resolution walk each for
# 350 ms, so they must sound even as heard there, not as whole files: each is
# set to the keypad's notes' mean level as heard (K-weighted as in ITU-R
# BS.1770, over the first HEARD_SECONDS after the attack), or less where that
# would make it peak above -3 dBFS. A note so held down would drop out of a
# walk, so its neighbours are lowered towards it, by at most STEP_DB a
# semitone. (B6 is such a note: the font's sample there dies away in a tenth
# of a second, so its attack peaks high for its level.)
#
# Under many notes the font's piano has the hammer's thud, at some 60-130 Hz,
# from G3 up as loud as -14 dB of the note in its first 400 ms. Nothing of a
# note's own sound lies below its fundamental, so every piano note is
# high-passed half an octave below its fundamental (THUD_CUT), which takes the
# thud and leaves the note (its fundamental is lowered by a quarter of a dB).
#
# The sound font's piano is not quite in tune away from the middle of the
# keyboard (up to some 15 cents at B6), which a drill for the ear cannot have.
# Each of the ear mode's notes is therefore measured once rendered
# (tools/measure-pitch.py) and resampled by the offset (sox "speed", before the
# length is cut, so the length and level rules still hold), then measured
# again, until its fundamental lies within TUNE_CENTS of equal temperament
# (A4 = 440 Hz). The keypad's notes come out of the font within about a cent
# and stay as rendered.
#
# Usage: tools/render-sounds.sh        (works from any directory)
#
# Needs fluidsynth, fluid-soundfont-gm, sox and python3, which
# "tools/setup.sh assets" installs where they are missing.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
SOUND_DIR="$repo_root/resources/sounds"
NOTE_DIR="$SOUND_DIR/Sounds"
EAR_DIR="$SOUND_DIR/EarSounds"
MAKE_MIDI="$repo_root/tools/make-midi.py"
MEASURE_PITCH="$repo_root/tools/measure-pitch.py"
SF2="/usr/share/sounds/sf2/FluidR3_GM.sf2"

RATE=44100
SYNTH_GAIN=0.5        # fluidsynth master gain; the level is set later by sox
PEAK_DB=-3            # no file peaks above this, in dBFS
SILENCE_DB=-80d       # leading samples below this (after normalising) are cut

NOTE_LENGTH=1.5       # seconds, after trimming the leading silence
NOTE_FADE=0.3         # seconds of fade-out at the end of each note
NOTE_HOLD_MS=1600     # how long the key is held in the MIDI file
NOTE_VELOCITY=100

THUD_CUT=0.7071       # the notes' high-pass, times the fundamental (4th-order Butterworth)
HEARD_SECONDS=0.4     # how much of a note after its attack its level is judged by
STEP_DB=1.0           # the most an ear mode's note is lowered per semitone towards a held-down one

TUNE_CENTS=0.5        # an ear mode's note further off than this is corrected
TUNE_PASSES=3         # measure-and-correct rounds before giving up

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

# shape RAW_WAV SHAPED_WAV LENGTH FADE [CENTS [HIGHPASS_HZ]]: mono mix, raised
# by CENTS (resampled: a little shorter when raised), high-passed at
# HIGHPASS_HZ, cut the silence before the attack, keep LENGTH seconds and fade
# out over the last FADE seconds. The result stays 32-bit float; its level is
# set in a second pass below. The high-pass is two biquads, a 4th-order
# Butterworth: minimum phase, so nothing rings before the attack.
shape() {
    local retune=() highpass=()
    if [ -n "${5:-}" ]; then retune=(speed "${5}c" rate -v "$RATE"); fi
    if [ -n "${6:-}" ]; then highpass=(highpass "$6" 0.5412q highpass "$6" 1.3066q); fi
    sox -V1 "$1" -r "$RATE" -c 1 -e floating-point -b 32 "$2" \
        remix - \
        "${retune[@]}" \
        "${highpass[@]}" \
        gain -n "$PEAK_DB" \
        silence 1 1s "$SILENCE_DB" \
        trim 0 "$3" \
        fade t 0 "$3" "$4"
}

# sox_stat WAV FIELD [EFFECT...]: one figure (in dB) from sox's "stats" report
# of the file passed through the effects.
sox_stat() {
    sox -V1 "$1" -n "${@:3}" stats 2>&1 | awk -v field="$2" '!found && $0 ~ "^" field { print $NF; found = 1 }'
}

# heard_level WAV: the level of the file's first HEARD_SECONDS, K-weighted (a
# shelf of +4 dB from 1.5 kHz, where the ear is keenest, and a high-pass at
# 38 Hz), in dB. The file starts at the attack.
heard_level() {
    sox_stat "$1" "RMS lev dB" treble 4 1500 0.7071q highpass 38 0.5q trim 0 "$HEARD_SECONDS"
}

# thud_cut MIDI: where a note's high-pass lies, in Hz.
thud_cut() {
    awk -v m="$1" -v k="$THUD_CUT" 'BEGIN { printf "%.2f", k * 440 * 2 ^ ((m - 69) / 12) }'
}

# render_note MIDI NAME: one piano note, shaped like the keypad's.
render_note() {
    python3 "$MAKE_MIDI" "$WORK_DIR/$2.mid" 0 $((NOTE_HOLD_MS + 400)) "$1:0:$NOTE_HOLD_MS:$NOTE_VELOCITY"
    render_midi "$WORK_DIR/$2.mid" "$WORK_DIR/$2.raw.wav"
    shape "$WORK_DIR/$2.raw.wav" "$WORK_DIR/$2.wav" "$NOTE_LENGTH" "$NOTE_FADE" "" "$(thud_cut "$1")"
}

mkdir -p "$NOTE_DIR" "$EAR_DIR"

NAMES=(c1 c_1 d1 d_1 e1 f1 f_1 g1 g_1 a1 a_1 b1)
SHAPED=()
TARGETS=()
for i in "${!NAMES[@]}"; do
    midi=$((60 + i))
    name="${NAMES[$i]}"
    render_note "$midi" "$name"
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
# repeatable, so re-running the script gives the same bytes. The keypad's
# notes' mean level as heard is what the ear mode's are set to.
HEARD_SUM=0
for i in "${!SHAPED[@]}"; do
    gain="$(awk -v t="$COMMON_RMS" -v r="${RMS[$i]}" 'BEGIN { printf "%.2f", t - r }')"
    sox -V1 -R "${SHAPED[$i]}" -r "$RATE" -c 1 -b 16 -e signed-integer "${TARGETS[$i]}" gain "$gain"
    echo "${TARGETS[$i]#"$SOUND_DIR/"}  (gain $gain dB)"
    if [ "$i" -lt "${#NAMES[@]}" ]; then
        HEARD_SUM="$(awk -v s="$HEARD_SUM" -v h="$(heard_level "${SHAPED[$i]}")" -v g="$gain" \
            'BEGIN { printf "%.4f", s + h + g }')"
    fi
done
HEARD_LEVEL="$(awk -v s="$HEARD_SUM" -v n="${#NAMES[@]}" 'BEGIN { printf "%.2f", s / n }')"
echo "The keypad's notes as heard: $HEARD_LEVEL dB on average"

# tune_note MIDI NAME: measures the shaped note and shapes it again from the
# synthesis, raised or lowered by what it was off in all, until it is in tune.
tune_note() {
    local offset correction="0" pass
    offset="$(python3 "$MEASURE_PITCH" "$WORK_DIR/$2.wav" "$1")"
    local rendered="$offset"
    for ((pass = 0; pass < TUNE_PASSES; ++pass)); do
        if awk -v o="$offset" -v t="$TUNE_CENTS" 'BEGIN { exit !(o <= t && o >= -t) }'; then
            break
        fi
        correction="$(awk -v c="$correction" -v o="$offset" 'BEGIN { printf "%.2f", c - o }')"
        shape "$WORK_DIR/$2.raw.wav" "$WORK_DIR/$2.wav" "$NOTE_LENGTH" "$NOTE_FADE" "$correction" "$(thud_cut "$1")"
        offset="$(python3 "$MEASURE_PITCH" "$WORK_DIR/$2.wav" "$1")"
    done
    if ! awk -v o="$offset" -v t="$TUNE_CENTS" 'BEGIN { exit !(o <= t && o >= -t) }'; then
        echo "render-sounds: $2 is still $offset cents off after $TUNE_PASSES corrections" >&2
        exit 1
    fi
    TUNING="rendered $rendered cents, corrected by $correction, now $offset"
}

# The ear mode's notes, outside the keypad's octave: each in tune, then all
# set to the keypad's level as heard, a note held down by its peak lowering its
# neighbours by at most STEP_DB a semitone.
mapfile -t EAR_NOTES < <(seq 41 59; seq 72 95)
declare -A TUNINGS
FIGURES=""
for midi in "${EAR_NOTES[@]}"; do
    name="note$midi"
    render_note "$midi" "$name"
    tune_note "$midi" "$name"
    TUNINGS[$midi]="$TUNING"
    FIGURES+="$midi $(heard_level "$WORK_DIR/$name.wav") $(sox_stat "$WORK_DIR/$name.wav" "Pk lev dB")"$'\n'
done
# Each note's ceiling is the level as heard at which it peaks at PEAK_DB; its
# level is the lowest of the target, its own ceiling and every other note's
# ceiling raised by STEP_DB for each semitone between them.
GAINS="$(printf '%s' "$FIGURES" | awk -v t="$HEARD_LEVEL" -v p="$PEAK_DB" -v s="$STEP_DB" '
    { midi[NR] = $1; heard[NR] = $2; ceiling[NR] = $2 + p - $3 }
    END {
        for (i = 1; i <= NR; ++i) {
            level = t
            for (j = 1; j <= NR; ++j) {
                d = midi[i] - midi[j]
                bound = ceiling[j] + s * (d < 0 ? -d : d)
                if (bound < level) level = bound
            }
            printf "%d %.2f %.2f\n", midi[i], level - heard[i], level
        }
    }')"
while read -r midi gain level; do
    name="note$midi"
    sox -V1 -R "$WORK_DIR/$name.wav" -r "$RATE" -c 1 -b 16 -e signed-integer "$EAR_DIR/$name.wav" gain "$gain"
    echo "EarSounds/$name.wav  (gain $gain dB, heard at $level dB; ${TUNINGS[$midi]})"
done <<<"$GAINS"
