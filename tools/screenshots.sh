#!/usr/bin/env bash
# Grabs every window of the program to PNG, headless.
# Usage: tools/screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
mkdir -p "${2:-$root/docs/screenshots}"
out="$(cd "${2:-$root/docs/screenshots}" && pwd)"

cmake --build "$build" --target ladovik_screenshots
cd "$build/run"
QT_QPA_PLATFORM=offscreen "$build/tools/ladovik_screenshots" "$out"
ls "$out"
