#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program with neither module and no tests, then starts it: the
# optional parts must stay optional.
# Usage: tools/check-minimal-build.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: check-minimal-build.sh BUILD_DIR}
cd "$(dirname "$0")/.."

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DLADOVIK_SOUND=OFF -DLADOVIK_MIDI=OFF -DLADOVIK_VOICE=OFF -DLADOVIK_CHARTS=OFF -DBUILD_TESTING=OFF
cmake --build "$build"

fail() { echo "minimal build: $*" >&2; exit 1; }
if ninja -C "$build" -t targets all | grep -qE '^(tst_|ladovik_test_support|ladovik_bench|ladovik_sound|ladovik_midi|ladovik_voice|ladovik_charts)'; then
  fail "it has a test, a benchmark or a module"
fi
if ldd "$build/run/ladovik" | grep -q 'Qt6Test'; then
  fail "the program links Qt Test"
fi

# Started without a display of its own, the program must still be running
# after three seconds, its windows up.
status=0
(cd "$build/run" && timeout 3 ./ladovik -platform offscreen) || status=$?
[ "$status" -eq 124 ] || fail "the program ended with $status instead of running"
echo "minimal build: no module, no test, the program starts"
