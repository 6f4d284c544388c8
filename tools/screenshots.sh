#!/usr/bin/env bash
# Makes the docs' pictures from a scripted headless run: the title, the main
# part with the logo, a page turning, and the end screen, each scaled with
# sharp pixels to 960 x 720 (4:3).  Usage: tools/screenshots.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: screenshots.sh BUILD_DIR}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Retraces: the title holding (150), the first page under the logo (400),
# the page turn after Right at 6 s (425); the end screen is the last text frame.
"$build/invite" --headless --record "$work" --keys "6:Right 10:Escape" > /dev/null
# No metadata, so that the same run makes the same files.
shot() { convert "$1" -filter point -resize 960x720\! -strip "$here/docs/$2.png"; }
mkdir -p "$here/docs"
shot "$work/frames/00000150.png" title
shot "$work/frames/00000400.png" main-part
shot "$work/frames/00000425.png" page-turn
shot "$(ls "$work"/textframes/*.png | tail -n 1)" end-screen
echo "docs/: title, main-part, page-turn, end-screen"

# The show in a real terminal: xterm under Xvfb at 160 x 50 cells in
# truecolour, a live run taken at 5 s (the title) and 11.5 s (the main part,
# a page turned at 9 s).
if command -v xterm > /dev/null; then
  xvfb-run -a -s "-screen 0 1600x1200x24" bash -c '
    xterm -xrm "XTerm*directColor: true" -fa "DejaVu Sans Mono" -fs 7 -geometry 160x50+0+0 \
      -e env COLORTERM=truecolor "$1" --terminal --mute --seconds 14 --keys "9:Right" &
    sleep 5; import -window "$(xdotool search --sync --class xterm | head -n 1)" -strip "$2/docs/terminal-title.png"
    sleep 6.5; import -window "$(xdotool search --class xterm | head -n 1)" -strip "$2/docs/terminal-main-part.png"
    wait
  ' screenshots "$build/invite" "$here"
  # Sixels: xterm as a VT340 with 256 colour registers answers that it takes them.
  xvfb-run -a -s "-screen 0 1600x1200x24" bash -c '
    xterm -ti vt340 -xrm "XTerm*numColorRegisters: 256" -fa "DejaVu Sans Mono" -fs 7 -geometry 160x50+0+0 \
      -e "$1" --terminal --mute --seconds 14 --keys "9:Right" &
    sleep 11.5; import -window "$(xdotool search --sync --class xterm | head -n 1)" -strip "$2/docs/terminal-sixel.png"
    wait
  ' screenshots "$build/invite" "$here"
  echo "docs/: terminal-title, terminal-main-part, terminal-sixel"
fi
# The kitty graphics protocol, where kitty is installed (it draws with
# OpenGL: Mesa's software renderer under Xvfb).
if command -v kitty > /dev/null; then
  xvfb-run -a -s "-screen 0 1400x1000x24" bash -c '
    LIBGL_ALWAYS_SOFTWARE=1 kitty -o font_size=7 -o initial_window_width=1100 -o initial_window_height=800 \
      -o remember_window_size=no "$1" --terminal --mute --seconds 14 --keys "9:Right" 2> /dev/null &
    sleep 11.5; import -window root -crop 1100x800+0+0 +repage -strip "$2/docs/terminal-kitty.png"
    wait
  ' screenshots "$build/invite" "$here"
  echo "docs/: terminal-kitty"
fi
