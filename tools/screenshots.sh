#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Grabs every window of the program to PNG, headless.
# Usage: tools/screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
build="$(cd "${1:-$repo_root/build}" && pwd)"
mkdir -p "${2:-$repo_root/docs/screenshots}"
out="$(cd "${2:-$repo_root/docs/screenshots}" && pwd)"

cmake --build "$build" --target ladovik_screenshots
cd "$build/run"
QT_QPA_PLATFORM=offscreen "$build/tools/ladovik_screenshots" "$out"
ls "$out"
