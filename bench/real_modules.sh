#!/usr/bin/env bash
# Real modules for the benchmarks: the MODs that Debian's game data packages
# tecnoballz-data and ri-li-data carry (15 with the "M.K." signature; their
# XM files are left out), fetched with apt-get download into FOLDER.
#   bench/real_modules.sh FOLDER
set -euo pipefail
folder=${1:?usage: real_modules.sh FOLDER}
[ "$(ls "$folder"/*.mod 2> /dev/null | wc -l)" -ge 15 ] && exit 0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$folder"
(cd "$work" && apt-get download tecnoballz-data ri-li-data > /dev/null)
for package in "$work"/*.deb; do dpkg -x "$package" "$work/files"; done
find "$work/files" -iname '*.mod' -print0 | while IFS= read -r -d '' module; do
  [ "$(dd if="$module" bs=1 skip=1080 count=4 2> /dev/null)" = M.K. ] && cp "$module" "$folder/"
done
echo "real modules: $(ls "$folder"/*.mod | wc -l) in $folder"
