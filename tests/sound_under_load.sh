#!/usr/bin/env bash
# The window's sound through a real PulseAudio server (a user daemon of this
# test with a null sink, as on a desktop without speakers), for 60 s of the
# invitation while CPU burners keep every core busy (one a core: two on a
# two-core machine): no underrun once the first second has gone by. The
# burners run at the same priority as invite, so the scheduler shares the
# cores as on a loaded machine; the margin may grow to 80 ms to ride it out,
# and the test says what it reached.
#   sound_under_load.sh INVITE WORKDIR   (under xvfb-run)
set -u
. "$(dirname "$0")/pulse_server.sh"
invite=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
fail() { echo "sound under load: $*"; cat "$work/err.txt" 2>/dev/null; exit 1; }

start_pulse_server "$work" || fail "the PulseAudio server did not start"

for _ in $(seq "$(nproc)"); do sh -c 'while :; do :; done' & pids+=($!); done

SDL_VIDEODRIVER=x11 "$invite" --scale 1 --stats --seconds 60 > "$work/out.txt" 2> "$work/err.txt"
status=$?
[ "$status" -eq 3 ] || fail "status $status, not 3 after --seconds 60"
grep -q "no usable audio device" "$work/err.txt" && fail "SDL did not play through PulseAudio"
stats=$(grep "frames paced" "$work/err.txt") || fail "no --stats line"
echo "$stats"
late=$(echo "$stats" | sed -n 's/.*(\([0-9]*\) after the first second).*/\1/p')
[ "$late" = 0 ] || fail "$late underruns after the first second"
echo "sound under load passed"
