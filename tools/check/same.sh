#!/usr/bin/env bash
# What a change that should change nothing a player sees is compared by:
# every state of the layout test at the six widths by 720 (and 1920x1080) in
# both scripts, and the fixed playthrough's driver answers and stored files.
#   tools/check/same.sh OUT [BUILD_DIR]      then  diff -r BEFORE AFTER
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="$1"
build="${2:-$here/build/default}"
rm -rf "$out" && mkdir -p "$out/frames"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
PIMO_LAYOUT_SHOTS="$out/frames" "$build/tests/layout_test" >"$out/layout_test.log" 2>&1 || echo "layout_test failed: see $out/layout_test.log" >&2
rm -f "$out/layout_test.log"
for lang in tw cn; do
  for size in 960x720 1280x720 1560x720; do
    python3 "$here/tools/check/playthrough.py" "$build/pimo" "$out/play_${size}_$lang" "$size" "$lang"
  done
done
echo "compared set in $out"
