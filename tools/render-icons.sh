#!/usr/bin/env bash
# Re-render the PNG icons in resources/icons from their SVG sources.
# Usage: tools/render-icons.sh   (may be run from any directory)
set -euo pipefail

script_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo_root="$(cd "$script_dir/.." && pwd)"
icons_dir="$repo_root/resources/icons"

if ! command -v rsvg-convert >/dev/null 2>&1; then
    echo "rsvg-convert not found, installing librsvg2-bin..." >&2
    sudo_cmd=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo_cmd="sudo"
    fi
    $sudo_cmd apt-get update
    $sudo_cmd apt-get install -y librsvg2-bin
fi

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
