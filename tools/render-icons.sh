#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Re-render the PNG icons in resources/icons from their SVG sources.
# Usage: tools/render-icons.sh   (may be run from any directory)
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
icons_dir="$repo_root/resources/icons"

bash "$repo_root/tools/setup.sh" assets

# render <svg> <size> <png>
render() {
    local svg="$1" size="$2" png="$3"
    rsvg-convert --format=png --width="$size" --height="$size" \
        --output="$icons_dir/$png" "$icons_dir/$svg"
    echo "  $png (${size}x${size})"
}

echo "Rendering icons into $icons_dir"
for size in 128 64 48 32 16; do
    render ladovik.svg "$size" "ladovik-$size.png"
done
render wrong-answer.svg 48 wrong-answer.png

# The style's small drawings, at 1x and 2x for high-density screens.
for drawing in check arrow-down; do
    rsvg-convert --format=png --output="$icons_dir/$drawing.png" "$icons_dir/$drawing.svg"
    rsvg-convert --format=png --zoom=2 --output="$icons_dir/$drawing@2x.png" "$icons_dir/$drawing.svg"
    echo "  $drawing.png, $drawing@2x.png"
done
