#!/usr/bin/env bash
# The window under Xvfb, its sound through PulseAudio: it appears, the title fades in, Right turns a page,
# right Shift turns the logo, F12 saves the screen, Pause holds the show, Escape ends it and the end screen stays
# in the window (its cells drawn in the VGA font) until a key ends invite
# with status 0 and the end screen on standard output; closing the window stops a second run at once,
# with status 0 and the text screen as it stands, and what that run recorded
# with --record while the window played is on disk. Timing checks stay loose.
#   window_smoke.sh INVITE SEND_CLOSE WORKDIR CHECK_TEXT_WINDOW
set -u
. "$(dirname "$0")/pulse_server.sh"
invite=$1
send_close=$2
work=$3
check_text=$4
rm -rf "$work" && mkdir -p "$work"
cd "$work" || exit 1

fail() { echo "window smoke test: $*"; cat err.txt 2>/dev/null; exit 1; }

export SDL_VIDEODRIVER=x11
start_pulse_server "$work" || fail "the PulseAudio server did not start"
"$invite" --scale 2 --stats > out.txt 2> err.txt &
pid=$!
window=$(timeout 10 xdotool search --sync --name '^KYMATIC 2027') || fail "no window appeared"
window=$(echo "$window" | head -n 1)

# Waits up to five seconds for the run to end by itself; fails with $1 if it
# does not, or if it ends with a status other than 0.
await_exit() {
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "$1"; }
  wait "$pid"
  local status=$?
  [ "$status" -eq 0 ] || fail "exit status $status: $1"
}

shot() { xwd -id "$window" -silent > "$1.xwd" && /usr/bin/convert "$1.xwd" "$1.png"; }
mean() { /usr/bin/convert "$1.png" -format '%[fx:mean]' info:; }

# The show starts once the sound device plays (PulseAudio's null sink takes
# up to 2 s), and the title fades in about a second after that.
for _ in $(seq 30); do
  sleep 0.25
  shot title
  awk -v m="$(mean title)" 'BEGIN { exit !(m > 0.02) }' && break
done
awk -v m="$(mean title)" 'BEGIN { exit !(m > 0.02) }' || fail "the title is black (mean $(mean title))"
grep -q "no usable audio device" err.txt && fail "SDL did not play through PulseAudio"

sleep 5.5                       # the main part has faded in
shot before
xdotool key Right
sleep 0.5
shot after
differ=$(/usr/bin/compare -metric AE before.png after.png null: 2>&1)
[ "${differ%% *}" -gt 500 ] 2>/dev/null || fail "Right did not change the picture ($differ pixels)"

xdotool keydown 62              # right Shift, by its X keycode
sleep 0.5
xdotool keyup 62
shot turned
differ=$(/usr/bin/compare -metric AE after.png turned.png null: 2>&1)
[ "${differ%% *}" -gt 500 ] 2>/dev/null || fail "right Shift did not turn the logo ($differ pixels)"

# F12 saves the screen beside the run; Pause holds the whole machine still.
xdotool key F12
sleep 0.5
[ -s invite-1.png ] && grep -q "the screen is in .*invite-1.png" err.txt || fail "F12 did not save the screen"
xdotool key Pause
sleep 0.3
shot paused1
sleep 0.6
shot paused2
differ=$(/usr/bin/compare -metric AE paused1.png paused2.png null: 2>&1)
[ "${differ%% *}" = 0 ] || fail "the picture moved during a pause ($differ pixels)"
xdotool key Pause
sleep 0.6
shot resumed
differ=$(/usr/bin/compare -metric AE paused2.png resumed.png null: 2>&1)
[ "${differ%% *}" -gt 0 ] 2>/dev/null || fail "the show did not go on after the pause"

xdotool key Escape
sleep 3                         # the fade-out, then the end screen
kill -0 "$pid" 2>/dev/null || fail "the window closed before a key was pressed on the end screen"
xdotool search --name 'a key closes the window' > /dev/null || fail "the window's title does not say a key closes it"
shot end
"$check_text" end.png || fail "the end screen in the window does not show the font's cells"
xdotool key Return
await_exit "a key on the end screen did not end invite"
grep -q "K Y M A T I C" out.txt || fail "no end screen on standard output"
cat err.txt

"$invite" --scale 1 --record rec > closed.txt 2> err.txt &
pid=$!
window=$(timeout 10 xdotool search --sync --name '^KYMATIC 2027' | head -n 1) || fail "no second window"
sleep 5
"$send_close" "$window"
await_exit "closing the window did not stop the run"
grep -q 'C:\\KYMATIC>invite' closed.txt || fail "the text screen as it stood was not printed"
[ "$(ls rec/frames | wc -l)" -gt 100 ] || fail "the window's run recorded $(ls rec/frames | wc -l) frames"
[ "$(stat -c %s rec/audio.wav)" -gt 400000 ] || fail "the window's run recorded no sound"
echo "window smoke test passed"
