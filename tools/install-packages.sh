#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running need, when
# any is missing. Uses sudo when not root. With "bench", also the MOD players
# the music benchmark measures side by side; with "fuzz", clang and libFuzzer;
# with "clang", clang; with "coverage", clang and LLVM's coverage tools; with
# "package", what building and checking the Debian package takes; with
# "format", clang-format.
set -euo pipefail

packages=(
  g++ make cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libx11-dev libpng-dev libfreetype-dev fonts-dejavu-core fonts-dejavu-extra libsdl2-dev libsoxr-dev
  sox xvfb xauth xdotool x11-apps imagemagick pulseaudio console-setup-linux zlib1g-dev ffmpeg tmux python3-pyte
  libavcodec-dev libavformat-dev libavutil-dev
  emscripten chromium
)
# The web page's browser tests take playwright-core from npm; a node that
# came with its own npm needs no Debian one.
command -v npm > /dev/null || packages+=(npm)
[ "${1:-}" = bench ] && packages+=(libopenmpt-dev libxmp-dev libsamplerate0-dev libspeexdsp-dev time bc openmpt123 xmp libchafa-dev xterm)
[ "${1:-}" = fuzz ] && packages+=(clang libfuzzer-14-dev)
[ "${1:-}" = clang ] && packages+=(clang)
[ "${1:-}" = coverage ] && packages+=(clang llvm)
[ "${1:-}" = package ] && packages+=(dpkg-dev fakeroot lintian appstream desktop-file-utils man-db)
[ "${1:-}" = format ] && packages+=(clang-format)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -o DPkg::Lock::Timeout=600
$sudo apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
