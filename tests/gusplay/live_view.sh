#!/usr/bin/env bash
# gusplay live on a terminal (tmux panes of 100 x 40, the sound through SDL's
# dummy driver), as a musician uses it.
# korvo2.mod alone: the info block with the length to the loop, the tracker
# view whose marked row is the row the status line names, meters that move,
# Right twice moving the song on two positions (the row trace shows position
# 2 begun at row 0 well before position 0's 7.7 s are over), + raising the
# gain, and q ending it with status 0.
# A 6-channel module then korvo2.mod: six channel columns, n going on to the
# next file (its info block follows), q ending both with status 0.
#   live_view.sh GUSPLAY MAKE_MODULE KORVO2 WORK
set -euo pipefail
gusplay=$1 make_module=$2 korvo2=$3 work=$4
. "$(dirname "$0")/../support/checks.sh"
rm -rf "$work" && mkdir -p "$work"
"$make_module" 6 "$work/busy6.mod"
socket="$work/tmux"
# Reads the pane, wrapped lines joined.
pane() { tmux -S "$socket" capture-pane -p -J > "$work/$1.txt"; }
keys() { tmux -S "$socket" send-keys "$@"; }
# COMMAND: starts it in a fresh pane; its status goes to $work/status.
start() {
  rm -f "$work/status"
  tmux -S "$socket" new-session -d -x 100 -y 40 "SDL_AUDIODRIVER=dummy $1; echo \$? > '$work/status'; sleep 30"
}
finish() {
  for _ in $(seq 50); do [ -s "$work/status" ] && break; sleep 0.1; done
  tmux -S "$socket" kill-server 2> /dev/null || true
  [ "$(cat "$work/status" 2> /dev/null)" = 0 ] || fail "q ended gusplay with status $(cat "$work/status" 2> /dev/null)"
}

start "'$gusplay' --trace '$work/rows.tsv' '$korvo2'"
sleep 4
pane first
# Five looks 0.3 s apart: the intro has moments when every voice has died away.
for look in 1 2 3 4 5; do
  sleep 0.3
  pane "look$look"
done
keys Right Right + +
sleep 1
pane turned
keys q
finish

grep -q 'signature M.K.: 4 channels, 31 instruments' "$work/first.txt" || fail "no info block: $(cat "$work/first.txt")"
grep -q '18 positions, restart at 2, 13 patterns, 2:19.2 to its loop' "$work/first.txt" ||
  fail "no length to the loop: $(cat "$work/first.txt")"
marked=$(sed -n 's/^>\([0-9][0-9]\) .*/\1/p' "$work/first.txt")
named=$(sed -n 's/.*  row \+\([0-9]\+\)  .*/\1/p' "$work/first.txt")
[ -n "$marked" ] && [ "$((10#$marked))" = "$named" ] || fail "the marked row ($marked) is not the status line's ($named)"
grep -q '|' "$work/first.txt" || fail "no channel columns"
meters() { grep -E '^ +#' "$1" || true; }
lit=0 moved=0
for look in 1 2 3 4 5; do
  [ -n "$(meters "$work/look$look.txt")" ] && lit=1
  [ "$(meters "$work/look$look.txt")" != "$(meters "$work/first.txt")" ] && moved=1
  [ "$(grep row "$work/look$look.txt")" != "$(grep row "$work/first.txt")" ] || fail "the view stood still"
done
[ "$lit" = 1 ] && [ "$moved" = 1 ] || fail "no meter moves in five looks: $(cat "$work/look5.txt")"
grep -q 'gain +2 dB' "$work/turned.txt" || fail "+ twice did not say gain +2 dB: $(tail -1 "$work/turned.txt")"
seek=$(awk -F'\t' 'NR > 1 && $3 == 2 { print $2, $5; exit }' "$work/rows.tsv")
read -r ms row <<< "$seek"
[ -n "$seek" ] && [ "$row" = 0 ] && [ "$(echo "$ms < 6500" | bc)" = 1 ] ||
  fail "Right twice did not move the song on to position 2: '$seek'"

start "'$gusplay' '$work/busy6.mod' '$korvo2'"
sleep 3
pane six
keys n
sleep 3
pane next
keys q
finish
grep -q 'signature 6CHN: 6 channels' "$work/six.txt" || fail "no 6-channel info block: $(cat "$work/six.txt")"
[ "$(grep -E '^>[0-9]' "$work/six.txt" | tr -cd '|' | wc -c)" = 5 ] ||
  fail "the playing row has not six columns: $(grep -E '^>' "$work/six.txt")"
grep -q 'korvo2 - kymatic' "$work/next.txt" || fail "n did not go on to the next file: $(cat "$work/next.txt")"

[ "$failed" -eq 0 ] && echo "the live view follows the song, the keys do what they say, q ends it"
exit "$failed"
