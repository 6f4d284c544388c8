#!/usr/bin/env bash
# The window's sound through a real PulseAudio server (a user daemon of this
# test with a null sink, as on a desktop without speakers), for 60 s of the
# invitation while two CPU burners keep both cores busy: no underrun once the
# first second has gone by. The burners run at the same priority as invite,
# so the scheduler shares the cores as on a loaded machine; the margin may
# grow to 50 ms to ride it out, and the test says what it reached.
#   sound_under_load.sh INVITE WORKDIR   (under xvfb-run)
set -u
invite=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done; }
trap cleanup EXIT
fail() { echo "sound under load: $*"; cat "$work/err.txt" 2>/dev/null; exit 1; }

cat > "$work/default.pa" <<PA
load-module module-native-protocol-unix auth-anonymous=1 socket=$work/native
load-module module-null-sink sink_name=nowhere
set-default-sink nowhere
PA
HOME=$work XDG_RUNTIME_DIR=$work pulseaudio -n -F "$work/default.pa" --daemonize=no --exit-idle-time=-1 \
  --disallow-exit --log-target=file:"$work/pulse.log" > /dev/null 2>&1 &
pids+=($!)
export PULSE_SERVER=unix:$work/native
for _ in $(seq 50); do pactl info > /dev/null 2>&1 && break; sleep 0.1; done
pactl info > /dev/null 2>&1 || fail "the PulseAudio server did not start"

for _ in 1 2; do sh -c 'while :; do :; done' & pids+=($!); done

SDL_AUDIODRIVER=pulseaudio SDL_VIDEODRIVER=x11 "$invite" --scale 1 --stats --seconds 60 > "$work/out.txt" 2> "$work/err.txt"
status=$?
[ "$status" -eq 3 ] || fail "status $status, not 3 after --seconds 60"
grep -q "no usable audio device" "$work/err.txt" && fail "SDL did not play through PulseAudio"
stats=$(grep "frames paced" "$work/err.txt") || fail "no --stats line"
echo "$stats"
late=$(echo "$stats" | sed -n 's/.*(\([0-9]*\) after the first second).*/\1/p')
[ "$late" = 0 ] || fail "$late underruns after the first second"
echo "sound under load passed"
