#!/usr/bin/env bash
# invite --video when things go wrong: each case ends within seconds with a
# message that names the cause, and leaves a valid video or none (never a
# partial file under the name asked for, never a file it did not make).
#   video_failures.sh INVITE WORK
set -euo pipefail
invite=$1 work=$2
. "$(dirname "$0")/../support/checks.sh"
rm -rf "$work" && mkdir -p "$work" && cd "$work"

# Nothing named like a temporary video is left in the folder.
no_partial() {
  if ls ./*partial* > /dev/null 2>&1; then fail "a partial file was left: $(ls ./*partial*)"; fi
}

# A video ffprobe reads, with both streams and at least SECONDS of them.
valid_video() {
  local probe duration
  probe=$(ffprobe -v error -show_entries stream=codec_type:format=duration -of default=nw=1 "$1" 2>&1) ||
    { fail "$1 does not read as a video: $probe"; return; }
  grep -q codec_type=video <<< "$probe" && grep -q codec_type=audio <<< "$probe" ||
    fail "$1 lacks a stream: $probe"
  duration=$(sed -n 's/^duration=//p' <<< "$probe")
  [ "$(echo "$duration >= $2" | bc)" -eq 1 ] || fail "$1 holds $duration s, less than $2"
}

run=(--headless --video-size 320x240)

# A name whose ending holds none of the codecs: the endings that do are listed.
expect 1 ".mp4 (H.264 and AAC), .mkv (H.264 and AAC), .webm (VP9 and Opus)" -- \
  "$invite" "${run[@]}" --video show.avi --seconds 1
[ ! -e show.avi ] || fail "show.avi was made"
# A folder that is not there.
expect 1 "cannot write nowhere/show.mp4: No such file or directory" -- \
  "$invite" "${run[@]}" --video nowhere/show.mp4 --seconds 1
# A name that is a folder, and one that is a pipe: left alone.
mkdir folder.mp4 && mkfifo pipe.mp4
expect 1 "folder.mp4 is there and is not a file" -- "$invite" "${run[@]}" --video folder.mp4 --seconds 1
expect 1 "pipe.mp4 is there and is not a file" -- "$invite" "${run[@]}" --video pipe.mp4 --seconds 1
[ -d folder.mp4 ] && [ -p pipe.mp4 ] || fail "the folder or the pipe was touched"
# A size the encoder cannot take.
expect 2 "even" -- "$invite" --headless --video odd.mp4 --video-size 321x241 --seconds 1

# A module that does not load: no video of the error, the earlier file kept.
echo "an earlier video" > earlier.mp4
expect 2 "no video was made: the program did not run" -- \
  "$invite" "${run[@]}" --video earlier.mp4 --module nowhere.mod --seconds 5
[ "$(cat earlier.mp4)" = "an earlier video" ] || fail "a failed run replaced earlier.mp4"

# The disk fills (a file size limit, its signal ignored so that the write
# fails as on a full disk): the run ends at once, exit 4, and the file that
# was there before is as it was.
echo "an earlier video" > full.mp4
status=0
(trap '' XFSZ && ulimit -f 200 && exec timeout -k 2 20 "$invite" "${run[@]}" --video full.mp4 --seconds 3000) \
  > out.txt 2> err.txt || status=$?
[ "$status" -eq 4 ] || fail "a full disk: status $status, not 4: $(cat err.txt)"
grep -q "cannot write the video full.mp4: File too large; nothing was left under that name" err.txt ||
  fail "a full disk was not named: $(cat err.txt)"
[ "$(cat full.mp4)" = "an earlier video" ] || fail "the earlier full.mp4 was changed"
no_partial

# Ctrl+C in a terminal (SIGINT to the whole process group) and SIGTERM: the
# run stops, the video holds the run until then, exit 130.
for signal in INT TERM; do
  status=0
  setsid "$invite" "${run[@]}" --video "$signal.mkv" --seconds 3000 > out.txt 2> err.txt &
  pid=$!
  sleep 3
  started=$(date +%s)
  if [ "$signal" = INT ]; then kill -INT -- "-$pid"; else kill -TERM "$pid"; fi
  wait "$pid" || status=$?
  [ $(($(date +%s) - started)) -le 5 ] || fail "SIG$signal took more than 5 s to end the run"
  [ "$status" -eq 130 ] || fail "SIG$signal: status $status, not 130: $(cat err.txt)"
  grep -q "stopped by a signal" err.txt || fail "SIG$signal was not said: $(cat err.txt)"
  valid_video "$signal.mkv" 1
done
no_partial

# A kill leaves the partial file, which plays to its last whole fragment.
"$invite" "${run[@]}" --video killed.mp4 --seconds 3000 > /dev/null 2>&1 &
pid=$!
sleep 6
kill -KILL "$pid"
wait "$pid" 2> /dev/null || true
partial=$(ls killed.mp4.partial-* 2> /dev/null | head -n 1)
if [ -z "$partial" ]; then fail "a killed video left no partial file"; else valid_video "$partial" 2; fi
[ ! -e killed.mp4 ] || fail "a killed video left a file under its final name"

[ "$failed" -eq 0 ] && echo "every failure ended cleanly"
exit "$failed"
