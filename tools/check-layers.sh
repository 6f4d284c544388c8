#!/usr/bin/env bash
# The layers' rules that the compiler cannot hold, read from every source
# under SRC, whatever folder it is in. Prints each breach as FILE:LINE: what,
# and exits 1 if there is any. Usage: check-layers.sh SRC
#
#   layer     root            may include
#   program   SRC/program     program, pc
#   pc        SRC/seam        pc
#   machine   SRC/emulator    machine, pc
#   host      SRC/host        host, machine, pc
#   apps      SRC/apps        everything
#
# A quoted #include is resolved as the compiler would resolve it (beside the
# file, then under each root), so a path spelled with ".." is judged by where
# it lands. SDL belongs to host/sdl alone and emscripten to host/web alone.
# The program, pc and the machine have no threads, no wall clock and never
# sleep: the machine's one clock moves only while the program waits. The
# machine implements pc's free functions and never calls them.
set -euo pipefail
src=$(cd "${1:?usage: check-layers.sh SRC}" && pwd)
roots=(program seam emulator host apps)
status=0

breach() {
  echo "$1: layer breach: $2" >&2
  status=1
}

layer_of() {  # the layer root a path under SRC lies in, or nothing
  local path=$1
  for root in "${roots[@]}"; do
    if [[ $path == "$src/$root/"* ]]; then echo "$root"; fi
  done
  return 0
}

may_see() {  # may a file of layer $1 include a file of layer $2?
  case "$1:$2" in
    program:program|program:seam|seam:seam|emulator:emulator|emulator:seam) return 0 ;;
    host:host|host:emulator|host:seam|apps:*) return 0 ;;
  esac
  return 1
}

resolve() {  # where the compiler finds quoted include $2 of file $1, or nothing
  local candidate
  for candidate in "${1%/*}/$2" "${roots[@]/%//$2}"; do
    [[ $candidate == /* ]] || candidate="$src/$candidate"
    if [ -f "$candidate" ]; then realpath -m "$candidate"; return 0; fi
  done
  return 0
}

unsleeping='#include *<(thread|mutex|shared_mutex|condition_variable|future|chrono|ctime|time\.h|unistd\.h|pthread\.h|semaphore|stop_token|latch|barrier)>|std::this_thread|std::chrono|\b(sleep|usleep|nanosleep|clock_gettime|gettimeofday)\('
calls_up='\bpc::(In8|Out8|In16|Out16|Segment|DisableInterrupts|EnableInterrupts|GetVector|SetVector|ChainInterrupt|Bios[A-Za-z]+|Dos[A-Za-z]+)\('

while IFS= read -r -d '' file; do
  name=${file#"$src/"}
  layer=$(layer_of "$file")
  if [ -z "$layer" ]; then
    breach "$name:1" "in no layer (the layers are ${roots[*]}); held to the program's rules"
    layer=program
  fi
  while IFS=: read -r line text; do
    if [[ $text =~ \#include\ *\"([^\"]+)\" ]]; then
      target=$(resolve "$file" "${BASH_REMATCH[1]}")
      if [ -z "$target" ]; then
        breach "$name:$line" "includes \"${BASH_REMATCH[1]}\", which is no file of the layers"
      elif ! may_see "$layer" "$(layer_of "$target")"; then
        breach "$name:$line" "a $layer file includes ${target#"$src/"}"
      fi
    fi
    if [[ $text =~ \#include\ *[\<\"](SDL|SDL2/) && $name != host/sdl/* ]]; then
      breach "$name:$line" "SDL outside host/sdl"
    fi
    if [[ $text =~ \#include\ *[\<\"]emscripten && $name != host/web/* ]]; then
      breach "$name:$line" "emscripten outside host/web"
    fi
  done < <(grep -nE '^\s*#\s*include' "$file" || true)
  case $layer in
    program|seam|emulator)
      while IFS=: read -r line _; do breach "$name:$line" "threads, the wall clock or sleeping under the hosts"; done < <(
        grep -nE "$unsleeping" "$file" || true) ;;
  esac
  if [ "$layer" = emulator ]; then
    while IFS=: read -r line _; do breach "$name:$line" "the machine calls up through pc::"; done < <(
      grep -nE "$calls_up" "$file" || true)
  fi
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.hpp' -o -name '*.cc' -o -name '*.c' \) -print0 | sort -z)
exit $status
