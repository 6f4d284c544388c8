#!/usr/bin/env bash
# gusplay live on a terminal (a tmux pane of 100 x 40, the sound through
# SDL's dummy driver): the module's info block, the tracker view whose marked
# row is the row the status line names, meters that move, Right moving the
# song on a position (the row trace shows position 1 begun at row 0 well
# before position 0's 7.7 s are over), and q ending it with status 0.
#   live_view.sh GUSPLAY MODULE WORK
set -euo pipefail
gusplay=$1 module=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
socket="$work/tmux"
fail() {
  echo "FAIL: $*" >&2
  tmux -S "$socket" kill-server 2> /dev/null || true
  exit 1
}
tmux -S "$socket" new-session -d -x 100 -y 40 \
  "SDL_AUDIODRIVER=dummy '$gusplay' --trace '$work/rows.tsv' '$module'; echo \$? > '$work/status'; sleep 30"
sleep 4
tmux -S "$socket" capture-pane -p -J > "$work/first.txt"
sleep 0.5
tmux -S "$socket" capture-pane -p -J > "$work/second.txt"
tmux -S "$socket" send-keys Right
sleep 1
tmux -S "$socket" send-keys q
for _ in $(seq 50); do [ -s "$work/status" ] && break; sleep 0.1; done
tmux -S "$socket" kill-server 2> /dev/null || true

grep -q 'signature M.K.: 4 channels, 31 instruments' "$work/first.txt" || fail "no info block: $(cat "$work/first.txt")"
marked=$(sed -n 's/^>\([0-9][0-9]\) .*/\1/p' "$work/first.txt")
named=$(sed -n 's/.*  row \+\([0-9]\+\)  .*/\1/p' "$work/first.txt")
[ -n "$marked" ] && [ "$((10#$marked))" = "$named" ] || fail "the marked row ($marked) is not the status line's ($named)"
grep -q '|' "$work/first.txt" || fail "no channel columns"
meters() { grep -E '^ +#' "$1" || true; }
[ -n "$(meters "$work/first.txt")" ] || fail "no meter moves: $(cat "$work/first.txt")"
[ "$(meters "$work/first.txt")" != "$(meters "$work/second.txt")" ] || \
  [ "$(grep row "$work/first.txt")" != "$(grep row "$work/second.txt")" ] || fail "the view stood still"
[ "$(cat "$work/status" 2> /dev/null)" = 0 ] || fail "q ended gusplay with status $(cat "$work/status" 2> /dev/null)"
seek=$(awk -F'\t' 'NR > 1 && $3 == 1 { print $2, $5; exit }' "$work/rows.tsv")
read -r ms row <<< "$seek"
[ -n "$seek" ] && [ "$row" = 0 ] && [ "$(echo "$ms < 6500" | bc)" = 1 ] || fail "Right did not move the song on: '$seek'"
echo "the live view follows the song, Right seeks and q ends it"
