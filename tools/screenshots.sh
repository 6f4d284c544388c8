#!/usr/bin/env bash
# Makes README's pictures from a scripted headless run: the title, the main
# part with the logo, a page turning, and the end screen, each scaled with
# sharp pixels to 960 x 720 (4:3).  Usage: tools/screenshots.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: screenshots.sh BUILD_DIR}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Retraces: the title holding (150), the first page under the logo (400),
# the page turn after Right at 6 s (425), the logo turned by right Shift (620).
"$build/invite" --headless --record "$work" --frames 150,400,425,620,0-5000 \
  --keys "6:Right 8:+RShift 9:-RShift 10:Escape" > /dev/null
shot() { convert "$1" -filter point -resize 960x720\! "$here/docs/$2.png"; }
mkdir -p "$here/docs"
shot "$work/frames/000150.png" title
shot "$work/frames/000400.png" main-part
shot "$work/frames/000425.png" page-turn
shot "$work/frames/000620.png" logo-turned
shot "$(ls "$work"/textframes/*.png | tail -n 1)" end-screen
echo "docs/: title, main-part, page-turn, logo-turned, end-screen"
