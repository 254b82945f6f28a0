#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Grabs every window of the program to PNG, headless.
# Usage: tools/screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
build="$(build_folder "${1:-}")"
out="${2:-$repo_root/docs/screenshots}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

cmake --build "$build" --target ladovik_screenshots
cd "$build/run"
# A laptop's screen, on which the windows open as a learner sees them.
QT_QPA_PLATFORM="offscreen:configfile=$repo_root/tools/screenshots-screen.json" "$build/tools/ladovik_screenshots" "$out"
ls "$out"
