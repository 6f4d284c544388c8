#!/usr/bin/env bash
# The layers' seam: program code (control, display, gusplay, music, render3d, text)
# includes only its own folders and pc/; the machine never calls the program's
# free functions of pc:: (it implements them); render3d and text do not reach
# up into display. Usage: check-layers.sh SRC_DIR. Prints each breach, exits 1.
set -euo pipefail
src=${1:?usage: check-layers.sh SRC_DIR}
status=0

breach() {
  echo "layer breach: $1" >&2
  status=1
}

for dir in control display gusplay music render3d text; do
  [ -d "$src/$dir" ] || continue
  while IFS= read -r hit; do breach "$hit"; done < <(
    grep -HnE '#include *[<"](machine|host|app)/|#include *[<"](SDL|emscripten)' -r "$src/$dir" || true)
done
for dir in render3d text; do
  [ -d "$src/$dir" ] || continue
  while IFS= read -r hit; do breach "$hit (reaches up into display)"; done < <(
    grep -HnE '#include *"display/' -r "$src/$dir" || true)
done
if [ -d "$src/machine" ]; then
  while IFS= read -r hit; do breach "$hit (the machine calls up through pc::)"; done < <(
    grep -HnE '\bpc::(In8|Out8|In16|Out16|Segment|DisableInterrupts|EnableInterrupts|GetVector|SetVector|ChainInterrupt|Bios[A-Za-z]+|Dos[A-Za-z]+)\(' -r "$src/machine" || true)
  while IFS= read -r hit; do breach "$hit"; done < <(
    grep -HnE '#include *[<"](control|display|gusplay|music|render3d|text|host|app)/|#include *[<"](SDL|emscripten)' -r "$src/machine" "$src/pc" || true)
fi
exit $status
