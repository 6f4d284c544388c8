#!/usr/bin/env bash
# Makes the desktop's icon, packaging/kymatic-invite.png: the title picture
# as the machine shows it at retrace 210, at 4:3 in a 256 x 256 square
# (transparent above and below).  Usage: tools/make_icon.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: make_icon.sh BUILD_DIR}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/invite" --headless --record "$work/run" --frames 210 --keys 4:Escape > /dev/null
# Each pixel 1 x 1.2 first (320 x 240, sharp), then smoothly down to 256 x 192.
convert "$work/run/frames/00000210.png" -filter point -resize '320x240!' -filter Lanczos -resize 256x192 \
  -background none -gravity center -extent 256x256 -strip "PNG32:$here/packaging/kymatic-invite.png"
echo "packaging/kymatic-invite.png"
