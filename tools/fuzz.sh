#!/usr/bin/env bash
# Runs each libFuzzer target for SECONDS (60 by default) on both cores: the
# seed corpus in fuzz/corpus is read, new inputs go to BUILD/corpus, and a
# crash input is saved in fuzz/crashes/TARGET/ (replayed by make test from then on).
#   tools/fuzz.sh BUILD [SECONDS] [TARGET...]
set -euo pipefail
build=${1:?usage: fuzz.sh BUILD [SECONDS] [TARGET...]}
seconds=${2:-60}
shift $(( $# >= 2 ? 2 : 1 ))
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(module song options polygon)
here=$(cd "$(dirname "$0")/.." && pwd)
status=0
for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target" "$here/fuzz/crashes/$target"
  seeds=$target
  [ "$target" = song ] && seeds=module  # the same modules, on the bare PC
  dict=()
  [ -f "$here/fuzz/$seeds.dict" ] && dict=(-dict="$here/fuzz/$seeds.dict")
  echo "== fuzz_$target for ${seconds} s"
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -fork=2 -print_final_stats=1 -timeout=10 -rss_limit_mb=4096 \
    -artifact_prefix="$here/fuzz/crashes/$target/" "${dict[@]}" "$build/corpus/$target" "$here/fuzz/corpus/$seeds" \
    2>&1 | tail -n 25 || status=1
done
exit $status
