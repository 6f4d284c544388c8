#!/usr/bin/env bash
# gusplay's renders begin on the first note and end without a click: on
# korvo2.mod and busy modules of 4, 6 and 8 channels, the first sample above
# -60 dBFS lies within 100 ms of the file's start, --seconds 5 gives 5 s of
# music, the last 10 ms stay under -60 dBFS, and -o - into a pipe reads whole.
#   render_edges.sh GUSPLAY MAKE_MODULE KORVO2 WORK
set -euo pipefail
gusplay=$1 make_module=$2 korvo2=$3 work=$4
. "$(dirname "$0")/../support/checks.sh"
rm -rf "$work" && mkdir -p "$work" && cd "$work"
peak() { sox "$1" -n trim "$2" "$3" stat 2>&1 | sed -n 's/^Maximum amplitude: *//p'; }
above() { [ "$(echo "$1 > $2" | bc -l)" -eq 1 ]; }

modules=("$korvo2")
for channels in 4 6 8; do
  "$make_module" "$channels" "busy$channels.mod" > /dev/null
  modules+=("busy$channels.mod")
done
for module in "${modules[@]}"; do
  name=$(basename "$module" .mod)
  "$gusplay" -o "$name.wav" --seconds 5 "$module" > /dev/null 2> err.txt || fail "$name: $(cat err.txt)"
  length=$(soxi -D "$name.wav")
  above "$length" 4.99 && ! above "$length" 5.01 || fail "$name: --seconds 5 gave $length s"
  above "$(peak "$name.wav" 0 0.1)" 0.001 || fail "$name: silence in the first 100 ms"
  above "$(peak "$name.wav" -0.01 0.01)" 0.001 && fail "$name: the last 10 ms reach $(peak "$name.wav" -0.01 0.01)"
  piped=$("$gusplay" -o - --seconds 5 "$module" 2> /dev/null | sox -t wav - -n stat 2>&1 | sed -n 's/^Length (seconds): *//p')
  above "$piped" 4.99 || fail "$name: -o - read $piped s through a pipe"
done
# --mute: the muted channels fall silent and the song goes on the same; the
# rest of the mix stays what it was (all minus channel 1 is channels 2-4).
"$gusplay" -o all.wav --seconds 4 --trace-channels all.tsv "$korvo2" > /dev/null 2>&1
"$gusplay" -o none.wav --seconds 4 --mute 1,2,3,4 --trace-channels none.tsv "$korvo2" > /dev/null 2>&1
"$gusplay" -o one.wav --seconds 4 --mute 1 "$korvo2" > /dev/null 2>&1
"$gusplay" -o rest.wav --seconds 4 --mute 2,3,4 "$korvo2" > /dev/null 2>&1
above "$(peak none.wav 0 4)" 0.001 && fail "--mute 1,2,3,4 is not silent: $(peak none.wav 0 4)"
cmp -s all.tsv none.tsv || fail "muting changed the song's logic (the channel trace)"
sox -m -v 1 all.wav -v -1 one.wav alone.wav
sox -m -v 1 alone.wav -v -1 rest.wav off.wav
above "$(peak off.wav 0 4)" 0.02 && fail "all minus channel 1 is not channels 2-4: off by $(peak off.wav 0 4)"

[ "$failed" -eq 0 ] && echo "every render starts on its first note and ends quietly"
exit "$failed"
