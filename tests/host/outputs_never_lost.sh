#!/usr/bin/env bash
# What the tools write never costs a user a file: an output that is the input
# is refused, a run that fails leaves an earlier output as it was, a killed
# run's WAV reads as the sound it holds, and a full disk is said for in full
# with no truncated file left under a final name.
#   outputs_never_lost.sh INVITE GUSPLAY MODULE WORK
set -euo pipefail
invite=$1 gusplay=$2 module=$3 work=$4
. "$(dirname "$0")/../support/checks.sh"
rm -rf "$work" && mkdir -p "$work" && cd "$work"

# The sound a WAV's header counts, in whole seconds, after checking it against the file's size.
wav_seconds() {
  local size riff data
  size=$(stat -c %s "$1")
  riff=$(od -An -tu4 -j4 -N4 "$1" | tr -d ' ')
  data=$(od -An -tu4 -j40 -N4 "$1" | tr -d ' ')
  [ $((riff + 8)) -le "$size" ] && [ $((data + 44)) -le "$size" ] || fail "$1: header past the file's end"
  echo $((data / 192000))
}

# An output that is the input.
cp "$module" song.mod
for output in "-o song.mod" "-o x.wav --trace song.mod" "-o x.wav --trace-channels song.mod"; do
  # shellcheck disable=SC2086 # the options are words
  expect 1 "song.mod is the module it would play" -- "$gusplay" song.mod $output --seconds 1
done
expect 1 "is the module this run plays" -- "$invite" --headless --module song.mod --video song.mod --seconds 1
cmp -s song.mod "$module" || fail "song.mod was changed"

# A run that fails leaves what was there.
echo "an earlier render" > song.wav
echo "an earlier trace" > rows.tsv
expect 2 "typo.mod: File or path not found!" -- "$gusplay" typo.mod -o song.wav --trace rows.tsv
[ "$(cat song.wav)" = "an earlier render" ] && [ "$(cat rows.tsv)" = "an earlier trace" ] ||
  fail "a failed run changed song.wav or rows.tsv"
ls ./*partial* > /dev/null 2>&1 && fail "a partial file was left: $(ls ./*partial*)"

# A pipe nobody writes to, given as the module, is refused at once, never waited on.
mkfifo pipe.mod
expect 2 "pipe.mod: not a MOD file (not a file but a pipe or a device)" -- "$gusplay" pipe.mod -o pipe.wav
expect 2 "pipe.mod: File or path not found!" -- "$invite" --headless --module pipe.mod --seconds 1

# Standard output on a full device: the end screen is lost, and said.
expect 4 "cannot write the end screen to standard output" -- sh -c '"$0" --headless --keys 1:Escape > /dev/full' "$invite"

# A killed recording: its partial WAV reads as the sound it held, to within a second.
"$invite" --headless --record killed --seconds 3000 > /dev/null 2>&1 &
pid=$!
sleep 3
kill -KILL "$pid"
wait "$pid" 2> /dev/null || true
partial=$(ls killed/audio.wav.partial-* 2> /dev/null | head -n 1)
if [ -z "$partial" ]; then
  fail "the killed run left no partial WAV"
elif [ "$(wav_seconds "$partial")" -lt 2 ]; then
  fail "the killed run's WAV reads $(wav_seconds "$partial") s after 3 s of recording"
fi
[ ! -e killed/audio.wav ] || fail "the killed run left audio.wav under its final name"

# A full disk: a 1 MB tmpfs in a mount namespace of its own (where this
# machine allows one). Every kind of loss is named, exit 4, no truncated
# file under a final name, no partial file left.
if unshare -m true 2> /dev/null; then
  mkdir -p small
  status=0
  unshare -m sh -c '
    mount -t tmpfs -o size=1m none small || exit 99
    timeout -k 2 60 "$1" --headless --record small/rec --seconds 10 > out.txt 2> err.txt
    echo $? > status.txt
    find small/rec -type f > files.txt
    for png in $(grep "\.png$" files.txt); do
      identify "$png" > /dev/null 2>&1 || echo "$png" >> broken.txt
    done
    cp small/rec/audio.wav audio.wav 2> /dev/null || true' sh "$invite" || status=$?
  if [ "$status" -eq 99 ]; then
    echo "no tmpfs here: the full-disk case is skipped"
  else
    [ "$(cat status.txt)" = 4 ] || fail "a full disk: status $(cat status.txt), not 4: $(cat err.txt)"
    for words in "the frames from retrace" "the sound from" "the text screen is missing"; do
      grep -q "$words" err.txt || fail "a full disk did not say \"$words\": $(cat err.txt)"
    done
    [ ! -s broken.txt ] || fail "truncated pictures were left: $(cat broken.txt)"
    grep -q partial files.txt && fail "partial files were left: $(grep partial files.txt)"
    [ -f audio.wav ] && wav_seconds audio.wav > /dev/null
  fi
fi

[ "$failed" -eq 0 ] && echo "nothing was lost"
exit "$failed"
