#!/usr/bin/env bash
# Remakes the seed corpus: korvo2.mod, the busy modules of 4, 6 and 8
# channels, every other signature, a 15-instrument module, odd lengths; a few
# command lines; a few triangles.  Usage: fuzz/make_seeds.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: make_seeds.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
m=$here/corpus/module o=$here/corpus/options p=$here/corpus/polygon
# The module inputs named by their SHA-1 are what fuzzing added (merged and
# minimised with -merge=1): they stay.
find "$m" -type f ! -regex '.*/[0-9a-f]\{40\}' -delete
rm -f "$o"/* "$p"/*
cp "$here/../assets/korvo2.mod" "$m/korvo2.mod"
for c in 4 6 8; do "$build/bench/make_busy_module" $c "$m/busy$c.mod"; done
python3 "$here/make_effect_seeds.py" "$m"
resign() { { head -c 1080 "$1"; printf '%s' "$2"; tail -c +1085 "$1"; } > "$3"; }
resign "$m/busy4.mod" FLT4 "$m/flt4.mod"
resign "$m/busy8.mod" OCTA "$m/octa.mod"
resign "$m/busy4.mod" 'M!K!' "$m/unknown-signature.mod"
# 15 instruments: the title and the first 15 headers, the song, no signature.
{ head -c 470 "$m/busy4.mod"; tail -c +951 "$m/busy4.mod" | head -c 130; tail -c +1085 "$m/busy4.mod"; } > "$m/fifteen.mod"
: > "$m/empty.mod"
printf 'M' > "$m/one-byte.mod"
head -c 599 "$m/busy4.mod" > "$m/599-bytes.mod"
head -c 1083 "$m/busy4.mod" > "$m/1083-bytes.mod"
head -c 3000 "$m/busy6.mod" > "$m/cut-in-patterns.mod"
head -c 12000 "$m/busy4.mod" > "$m/cut-in-samples.mod"
printf -- '--headless\0--record\0out\0--keys\0006:Right 7:+RShift 8:-RShift 12:Escape\0' > "$o/invite"
printf -- '--seconds\0002.5\0--frames=0-70,300\0--card-port\0x240\0003' > "$o/limits"
printf -- '-o\0x.wav\0--trace\0rows.tsv\0--trace-channels=c.tsv\0song.mod' > "$o/gusplay"
printf '\x10\x00\x10\x00\x05\x30\x01\x20\x00\x40\x00\x00\xb0\x00\x7f' > "$p/on-screen"
printf '\x00\x80\x00\x80\x01\xff\x7f\x00\x80\x02\x00\x00\xff\x7f\x7f' > "$p/full-range"
