#!/usr/bin/env bash
# Clang's source-based coverage of the music player (loader, rows, effects,
# the player and its card layer), the start-up and gusplay's DOS program:
# first by the module fuzz corpus alone (fuzz/corpus/module and every saved
# crash input, through replay_module), then with the whole test suite too.
# Writes BUILD/coverage/: summary.txt (lines and branches, file by file) and
# unreached-corpus.txt, unreached-all.txt (every line not reached, with its
# text). A build made with -DCOVERAGE=ON (make coverage).
#   tools/coverage.sh BUILD
set -euo pipefail
build=$(cd "${1:?usage: coverage.sh BUILD}" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
out=$build/coverage
rm -rf "$out" && mkdir -p "$out/raw"
profdata=$(command -v llvm-profdata || command -v llvm-profdata-14)
cov=$(command -v llvm-cov || command -v llvm-cov-14)
mapfile -t sources < <(find "$here/src/program/music" "$here/src/program/control" "$here/src/program/modplayer" \
  -name '*.cpp' | sort)

LLVM_PROFILE_FILE="$out/raw/corpus-%p.profraw" "$build/fuzz/replay_module" \
  "$here/fuzz/corpus/module" "$here/fuzz/crashes/module" > /dev/null
"$profdata" merge -sparse "$out"/raw/corpus-*.profraw -o "$out/corpus.profdata"
(cd "$build" && LLVM_PROFILE_FILE="$out/raw/tests-%p-%m.profraw" ctest -j "$(nproc)" -LE sound > "$out/ctest.log" 2>&1) ||
  echo "coverage: some tests failed under coverage (see $out/ctest.log)"
# A run killed on purpose (the tests of interrupted runs) leaves a broken profile: merged without it.
"$profdata" merge -sparse -failure-mode=all "$out"/raw/*.profraw -o "$out/all.profdata" 2> "$out/merge.log"

objects=("$build/fuzz/replay_module")
for binary in tests/unit_tests tests/thread_tests invite gusplay; do
  [ -x "$build/$binary" ] && objects+=(-object "$build/$binary")
done
# Lines a run did not reach: FILE:LINE: TEXT.
unreached() {
  "$cov" show "$@" -format=text -show-line-counts "${sources[@]}" |
    awk -v root="$here/" '/^\/.*:$/ { file = substr($0, 1, length($0) - 1); sub(root, "", file); next }
      match($0, /^ *[0-9]+\| *0\|/) { split($0, part, "|"); text = substr($0, index($0, part[3]));
        sub(/^\|/, "", text); printf "%s:%d:%s\n", file, part[1], text }'
}
{
  echo "== the module fuzz corpus alone ($(ls "$here/fuzz/corpus/module" | wc -l) inputs)"
  "$cov" report "$build/fuzz/replay_module" -instr-profile="$out/corpus.profdata" -show-branch-summary "${sources[@]}" |
    sed "s|$here/||"
  echo
  echo "== the corpus and the test suite"
  "$cov" report "${objects[@]}" -instr-profile="$out/all.profdata" -show-branch-summary "${sources[@]}" | sed "s|$here/||"
} > "$out/summary.txt"
unreached "$build/fuzz/replay_module" -instr-profile="$out/corpus.profdata" > "$out/unreached-corpus.txt"
unreached "${objects[@]}" -instr-profile="$out/all.profdata" > "$out/unreached-all.txt"
cat "$out/summary.txt"
echo "lines not reached: $(wc -l < "$out/unreached-corpus.txt") by the corpus alone ($out/unreached-corpus.txt)," \
  "$(wc -l < "$out/unreached-all.txt") with the tests ($out/unreached-all.txt)"
