#!/usr/bin/env bash
# The web page in Debian's Chromium, headless, against the native build:
# tries the sound worklet alone in node, records the headless runs the page
# must match, serves the page from a server of this test's own (stopped by
# its PID at the end), and runs web_test.mjs through playwright-core
# (installed from the lockfile), which leaves pictures of the page in
# WORKDIR/screenshots. The page is also opened as the one file,
# site/invite.html, from the disk.
#   run.sh SITE INVITE WORKDIR
set -euo pipefail
site=$1 invite=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work"
server=""
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
}
trap cleanup EXIT

mkdir -p "$work/npm"
cp "$here/package.json" "$here/package-lock.json" "$here/web_test.mjs" "$work/npm/"
(cd "$work/npm" && npm ci --no-audit --no-fund --silent > npm.log 2>&1) || { cat "$work/npm/npm.log"; exit 1; }

node "$here/worklet_test.mjs" "$site/sound-worklet.js"

# The runs the page must show pixel for pixel, and the two the keys are judged against.
record() { "$invite" --headless --record "$work/native/$1" --keys "$2" --seconds "${3:-16}" > /dev/null 2>&1 || true; }
record right "6:Right 10:Escape"
record plain "15:Escape"
record turned "8.56:Right 15:Escape"
record turned-shift "8.56:Right 11.41:+RShift 12.41:-RShift 15:Escape"

cp -r "$site" "$work/site"
cp "$here/idle.html" "$work/site/"   # the yardstick for the page's CPU a frame
ln -s ../native "$work/site/native"   # relative: WORKDIR may be given relative
python3 -u -m http.server --bind 127.0.0.1 0 --directory "$work/site" > "$work/server.log" 2>&1 &
server=$!
for _ in $(seq 50); do grep -qs "port" "$work/server.log" && break; sleep 0.1; done
port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$work/server.log" | head -1)
[ -n "$port" ] || { echo "the test's web server did not start"; cat "$work/server.log"; exit 1; }
node "$work/npm/web_test.mjs" "http://127.0.0.1:$port" "$work/screenshots" "$(cd "$work/site" && pwd)/invite.html"
