#!/usr/bin/env bash
# The window at rest: CPU over wall time of invite in its window against an
# idle SDL2 window presenting a texture at the same 70.086 Hz, in interleaved
# pairs under Xvfb with SDL's dummy sound; and invite's frame intervals from
# its --stats line. Run under xvfb-run:
#   xvfb-run -a -s "-screen 0 1280x1024x24" bench/window_bench.sh BUILD [SECONDS] [PAIRS]
set -euo pipefail
build=${1:?usage: window_bench.sh BUILD [SECONDS] [PAIRS]}
seconds=${2:-20}
pairs=${3:-5}
export SDL_AUDIODRIVER=dummy

# CPU seconds (user + system) and wall seconds of a command, as "cpu wall".
measure() {
  # invite ends with status 3 after --seconds: the time is what counts here.
  /usr/bin/time -o /tmp/window_bench.time -f "%U %S %e" "$@" > /dev/null 2> /tmp/window_bench.err || true
  tail -n 1 /tmp/window_bench.time | awk '{ printf "%.2f %.2f\n", $1 + $2, $3 }'
}

echo "run                 CPU s   wall s   CPU/wall"
ratios=()
for pair in $(seq "$pairs"); do
  read -r icpu iwall < <(measure "$build/invite" --stats --seconds "$seconds" --mute)
  stats=$(grep -o 'interval mean [^;]*' /tmp/window_bench.err || true)
  read -r pcpu pwall < <(measure "$build/bench/idle_window" "$seconds")
  printf "invite, pair %d      %6.2f  %6.2f   %.3f\n" "$pair" "$icpu" "$iwall" "$(echo "$icpu / $iwall" | bc -l)"
  printf "idle window, pair %d %6.2f  %6.2f   %.3f\n" "$pair" "$pcpu" "$pwall" "$(echo "$pcpu / $pwall" | bc -l)"
  echo "  invite's frames: $stats"
  ratios+=("$(echo "($icpu / $iwall) / ($pcpu / $pwall)" | bc -l)")
done
printf "invite's CPU over the idle window's, pair by pair:"
printf " %.2f" "${ratios[@]}"
printf "\n"
