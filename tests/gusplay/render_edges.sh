#!/usr/bin/env bash
# gusplay's renders begin on the first note and end without a click: on
# korvo2.mod and 21 busy modules (7 songs each of 4, 6 and 8 channels at
# their own speeds), the first sample above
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
  for variant in 0 1 2 3 4 5 6; do
    "$make_module" "$channels" "busy$channels-$variant.mod" "$variant" > /dev/null
    modules+=("busy$channels-$variant.mod")
  done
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

# --loop 1: the song comes back to its restart position twice and ends 2 s
# after the second return; --loop-forever goes on past its end to --seconds.
"$gusplay" -q -o loop.wav --loop 1 --trace loop.tsv "$korvo2" || fail "--loop 1 failed"
returns=$(awk -F'\t' '$3 == 2 && $5 == 0 { print $2 }' loop.tsv)
[ "$(echo "$returns" | wc -l)" = 3 ] || fail "--loop 1 began position 2 $(echo "$returns" | wc -l) times, not 3"
tail=$(echo "$(soxi -D loop.wav) - $(echo "$returns" | tail -1) / 1000" | bc -l)
above "$tail" 1.9 && ! above "$tail" 2.2 || fail "--loop 1 ended $tail s after its last return, not 2 s"
"$gusplay" -q -o forever.wav --loop-forever --seconds 150 "$korvo2" || fail "--loop-forever failed"
above "$(soxi -D forever.wav)" 149.99 || fail "--loop-forever --seconds 150 gave $(soxi -D forever.wav) s"
# --start 5: the first row played is position 5's row 0.
"$gusplay" -q -o start.wav --start 5 --seconds 2 --trace start.tsv "$korvo2" || fail "--start 5 failed"
[ "$(awk -F'\t' 'NR == 2 { print $3, $5 }' start.tsv)" = "5 0" ] || fail "--start 5 began at $(sed -n 2p start.tsv)"
# The program's switches carry these numbers; their digits are not the card's port digit.
"$gusplay" -q -o port.wav --card-port 200 --start 6 --loop 5 "$korvo2" 2> err.txt || fail "--start 6 --loop 5 at 200h: $(cat err.txt)"
expect 2 "the song has 18 positions (0 to 17)" -- "$gusplay" --start 18 -o x.wav "$korvo2"
# --gain -6: the same sound at half the amplitude.
"$gusplay" -q -o soft.wav --gain -6 --seconds 4 "$korvo2" || fail "--gain -6 failed"
sox -m -v 0.5012 all.wav -v -1 soft.wav gain-off.wav
above "$(peak gain-off.wav 0 4)" 0.002 && fail "--gain -6 is not the render at half amplitude: off by $(peak gain-off.wav 0 4)"
# Several modules into a folder, each into its own WAV.
mkdir -p folder
"$gusplay" -q -o folder --seconds 1 busy4-1.mod busy6-1.mod || fail "-o folder failed"
[ -s folder/busy4-1.wav ] && [ -s folder/busy6-1.wav ] || fail "-o folder made $(ls folder)"

[ "$failed" -eq 0 ] && echo "every render starts on its first note and ends quietly; loops, start and gain as asked"
exit "$failed"
