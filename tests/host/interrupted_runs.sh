#!/usr/bin/env bash
# Ctrl+C (SIGINT) and SIGTERM during a headless recording and during
# gusplay -o: the run stops at its next wait, says so, exits with 130, and
# leaves a WAV whose header matches its data.
#   interrupted_runs.sh INVITE GUSPLAY MODULE WORK
set -euo pipefail
invite=$1 gusplay=$2 module=$3 work=$4
rm -rf "$work" && mkdir -p "$work"

# The sizes a WAV's header states against the file's own size.
check_wav() {
  local size riff data
  size=$(stat -c %s "$1")
  riff=$(od -An -tu4 -j4 -N4 "$1" | tr -d ' ')
  data=$(od -An -tu4 -j40 -N4 "$1" | tr -d ' ')
  if [ "$riff" -ne $((size - 8)) ] || [ "$data" -ne $((size - 44)) ] || [ "$data" -eq 0 ]; then
    echo "$1: header says RIFF $riff, data $data for a file of $size bytes" >&2
    exit 1
  fi
}

interrupt() {  # SIGNAL LOG COMMAND...: starts the command, signals it once it has got going
  local signal=$1 log=$2 status=0
  shift 2
  "$@" > "$log.out" 2> "$log.err" &
  local pid=$!
  sleep 1
  kill "-$signal" "$pid"
  wait "$pid" || status=$?
  if [ "$status" -ne 130 ] || ! grep -q "stopped by a signal" "$log.err"; then
    echo "$* after SIG$signal: status $status, said: $(cat "$log.err")" >&2
    exit 1
  fi
}

interrupt INT "$work/invite" "$invite" --headless --record "$work/rec" --frames 1 --seconds 3000
check_wav "$work/rec/audio.wav"
interrupt TERM "$work/gusplay" "$gusplay" -o "$work/song.wav" --seconds 21000 "$module"
check_wav "$work/song.wav"
echo "both runs stopped cleanly"
