#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the project needs; the only script that installs
# anything. Only what is missing is installed, so running it again is quick and
# harmless.
# Usage: tools/setup.sh [GROUP...]
#   build   (the default) building, running, testing, screenshots
#   bench   the benchmarks and the memory check besides (make bench, make memcheck)
#   assets  rendering the sounds and the icons (tools/render-*.sh)
set -euo pipefail

build_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libpulse-dev libaubio-dev libfftw3-dev qt6-tools-dev qt6-tools-dev-tools
  qt6-l10n-tools libgl-dev
  qt6-qpa-plugins libqt6sql6-sqlite qt6-charts-dev libqt6opengl6-dev qt6-translations-l10n
  fonts-wine fonts-dejavu-core xdg-utils
  fp-utils
  librtmidi-dev libjack-jackd2-dev libasound2-dev jackd2
  pulseaudio pulseaudio-utils desktop-file-utils appstream dpkg-dev
  python3
  xvfb xauth xdotool imagemagick x11-utils
  clang-format git
  at-spi2-core dbus-daemon python3-pyatspi
  orca speech-dispatcher
)
bench_packages=(libbenchmark-dev valgrind libxtst-dev qt6-multimedia-dev)
asset_packages=(fluidsynth fluid-soundfont-gm sox python3 librsvg2-bin)

packages=()
for group in "${@:-build}"; do
  case "$group" in
    build) packages+=("${build_packages[@]}") ;;
    bench) packages+=("${build_packages[@]}" "${bench_packages[@]}") ;;
    assets) packages+=("${asset_packages[@]}") ;;
    *) echo "setup: unknown group '$group' (build, bench, assets)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
"${sudo[@]}" apt-get update -qq
# jackd2 asks whether to let JACK run with real-time priority; the tests run it without.
echo "jackd2 jackd/tweak_rt_limits boolean false" | "${sudo[@]}" debconf-set-selections
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
