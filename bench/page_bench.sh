#!/usr/bin/env bash
# The page's CPU a frame against an idle page's, in Debian's Chromium: each
# SITE (a built site/ folder; two or more to set builds side by side) served
# by a server of its own, measured in interleaved rounds by page_bench.mjs.
#   SECONDS_EACH=5 BY_NAME=0 bench/page_bench.sh ROUNDS SITE...
# SECONDS_EACH: each measure's length; BY_NAME=1: each site also opened by a
# name that is not localhost, where the sound takes the buffers path.
set -euo pipefail
rounds=${1:?usage: page_bench.sh ROUNDS SITE...}
shift
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
servers=()
cleanup() {
  for server in "${servers[@]}"; do kill "$server" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/npm"
cp "$here/../tests/web/package.json" "$here/../tests/web/package-lock.json" "$here/page_bench.mjs" "$work/npm/"
(cd "$work/npm" && npm ci --no-audit --no-fund --silent > npm.log 2>&1) || { cat "$work/npm/npm.log"; exit 1; }

urls=()
for i in $(seq $#); do
  site=${!i}
  cp -r "$site" "$work/site$i"
  cp "$here/../tests/web/idle.html" "$work/site$i/"
  python3 -u -m http.server --bind 127.0.0.1 0 --directory "$work/site$i" > "$work/server$i.log" 2>&1 &
  servers+=($!)
  for _ in $(seq 50); do grep -qs "port" "$work/server$i.log" && break; sleep 0.1; done
  port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$work/server$i.log" | head -1)
  [ -n "$port" ] || { echo "a web server did not start"; cat "$work/server$i.log"; exit 1; }
  urls+=("http://127.0.0.1:$port")
  if [ "${BY_NAME:-0}" = 1 ]; then urls+=("http://invite.test:$port"); fi
done
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
node "$work/npm/page_bench.mjs" "$rounds" "${SECONDS_EACH:-5}" "${urls[@]}"
