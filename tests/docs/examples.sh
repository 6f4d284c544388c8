#!/usr/bin/env bash
# Runs the examples README.md and docs/*.md show, so that they never go
# stale: each fenced block's commands that run without a window, a sound
# device or a network (invite --headless, invite --help, gusplay's renders
# and --info, the asset generators, with the shell lines around them), as
# one script in a scratch folder of its own holding ./build (the build),
# assets/ and tools/ (copies), song.mod (korvo2.mod) and renders/. Each must
# end with status 0, or 3 where --seconds or the headless limit stops a run.
# The window, real-time playing, make and apt commands are for people.
#   examples.sh SOURCE BUILD WORK
set -uo pipefail
source=$1 build=$2 work=$3
. "$source/tests/support/checks.sh"
rm -rf "$work" && mkdir -p "$work"
runnable() {
  [[ $1 =~ ^(F=|for\ ) ]] && return 0
  [[ $1 =~ ^\./build/make_ ]] && return 0
  [[ $1 =~ ^\./build/invite\ --(headless|help) ]] && return 0
  [[ $1 =~ ^\./build/gusplay\ .*(-o\ |--info|--help) ]] && return 0
  return 1
}
count=0 block=0
for document in "$source/README.md" "$source"/docs/*.md; do
  script="" inside=0
  while IFS= read -r line; do
    if [[ $line == '```'* ]]; then
      if [ "$inside" = 1 ] && [ -n "$script" ]; then
        block=$((block + 1))
        scratch="$work/$block"
        mkdir -p "$scratch/renders"
        ln -s "$(cd "$build" && pwd)" "$scratch/build"
        cp -r "$source/assets" "$source/tools" "$scratch/"
        cp "$source/assets/korvo2.mod" "$scratch/song.mod"
        printf '%s\n' "$script" > "$scratch/example.sh"
        (cd "$scratch" && timeout -k 5 300 bash -e example.sh > out.txt 2> err.txt)
        status=$?
        [ "$status" = 0 ] || [ "$status" = 3 ] ||
          fail "$(basename "$document"): the example ending \"${script##*$'\n'}\" ended with $status: $(tail -3 "$scratch/err.txt")"
        count=$((count + $(printf '%s\n' "$script" | grep -c '^\./build/')))
      fi
      inside=$((1 - inside)) script=""
      continue
    fi
    [ "$inside" = 1 ] && runnable "$line" && script+="$line"$'\n'
  done < "$document"
done
[ "$count" -ge 10 ] || fail "only $count examples found"
[ "$failed" -eq 0 ] && echo "$count documented commands ran as shown"
exit "$failed"
