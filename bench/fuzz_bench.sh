#!/usr/bin/env bash
# Executions a second of the fuzz targets, one process on one core each,
# SECONDS (30 by default) over the seed corpus and what the run adds (kept
# apart from the tree's corpus). Built by make fuzz (clang, ASan and UBSan):
#   bench/fuzz_bench.sh build-fuzz [SECONDS]
set -euo pipefail
build=${1:?usage: fuzz_bench.sh FUZZ_BUILD [SECONDS]}
seconds=${2:-30}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for target in module song options polygon; do
  mkdir -p "$work/$target"
  seeds=$target
  [ "$target" = song ] && seeds=module  # the same modules, on the bare PC
  dict=()
  [ -f "$here/fuzz/$seeds.dict" ] && dict=(-dict="$here/fuzz/$seeds.dict")
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=4096 \
    "${dict[@]}" -artifact_prefix="$work/" "$work/$target" "$here/fuzz/corpus/$seeds" \
    > "$work/$target.log" 2>&1 || { tail -n 30 "$work/$target.log"; exit 1; }
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target.log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/$target.log")
  coverage=$(grep -o 'cov: [0-9]*' "$work/$target.log" | tail -n 1)
  printf '%-22s %8s executions in %s s: %6s a second, %s\n' "fuzz_$target" "$runs" "$seconds" "$rate" "$coverage"
done
