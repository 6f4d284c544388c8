#!/usr/bin/env bash
# gusplay against the command-line players of the MOD libraries, as whole
# processes: 60 s of each module rendered to a 48 kHz 16-bit WAV (on
# /dev/shm, so that the disk does not count), PAIRS interleaved rounds
# (7 by default), the median CPU (user + system) of each, and gusplay's ratio
# to each peer. The peers loop the song as gusplay does under --seconds.
#   bench/gusplay_peers.sh GUSPLAY FOLDER_OF_MODULES [PAIRS]
# make bench-peers installs the peers (openmpt123, xmp) and takes the real
# modules from Debian's tecnoballz-data.
set -euo pipefail
gusplay=${1:?usage: gusplay_peers.sh GUSPLAY FOLDER [PAIRS]}
folder=${2:?usage: gusplay_peers.sh GUSPLAY FOLDER [PAIRS]}
pairs=${3:-7}
work=$(mktemp -d -p /dev/shm)
trap 'rm -rf "$work"' EXIT
# CPU seconds (user and system, to the microsecond) of a whole process.
cpu() { perf stat -x, -e task-clock -o "$work/time" "$@" > /dev/null 2>&1 || true; awk -F, '/task-clock/ { print $1 / 1000 }' "$work/time"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg); $pairs rounds a module"
printf '%-34s %8s %8s %8s %9s %9s\n' module gusplay openmpt xmp /openmpt /xmp
ahead=0 count=0 sum_o=0 sum_x=0
for module in "$folder"/*.mod; do
  : > "$work/g" && : > "$work/o" && : > "$work/x"
  for _ in $(seq "$pairs"); do
    cpu "$gusplay" -q -o "$work/g.wav" --seconds 60 "$module" >> "$work/g"
    cpu openmpt123 --batch --quiet --no-float --samplerate 48000 --repeat -1 --end-time 60 --force -o "$work/o.wav" "$module" >> "$work/o"
    cpu xmp -q -l -f 48000 -t 60 -o "$work/x.wav" "$module" >> "$work/x"
  done
  g=$(median < "$work/g") o=$(median < "$work/o") x=$(median < "$work/x")
  ro=$(echo "$g / $o" | bc -l) rx=$(echo "$g / $x" | bc -l)
  printf '%-34s %8.3f %8.3f %8.3f %9.2f %9.2f\n' "$(basename "$module")" "$g" "$o" "$x" "$ro" "$rx"
  count=$((count + 1))
  [ "$(echo "$g < $o" | bc -l)" = 1 ] && ahead=$((ahead + 1))
  sum_o=$(echo "$sum_o + l($ro)" | bc -l) sum_x=$(echo "$sum_x + l($rx)" | bc -l)
done
printf 'gusplay below openmpt123 on %d of %d modules; geometric mean ratio %.2f to openmpt123, %.2f to xmp\n' \
  "$ahead" "$count" "$(echo "e($sum_o / $count)" | bc -l)" "$(echo "e($sum_x / $count)" | bc -l)"
