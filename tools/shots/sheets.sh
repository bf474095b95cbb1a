#!/usr/bin/env bash
# A contact sheet per screen and panel: every state of the layout test at the
# six widths by 720 and at 1920x1080, in both scripts, one sheet each, for
# looking at one by one. Usage: tools/shots/sheets.sh [OUT_DIR] [BUILD_DIR]
# (needs ImageMagick's montage; the sheets are not committed; SKIP_SHOTS=1 only
# makes the sheets again from the frames already taken).
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:-/tmp/shots/sheets}"
build="${2:-$here/build/default}"
mkdir -p "$out/frames"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
[ "${SKIP_SHOTS:-}" = 1 ] || PIMO_LAYOUT_SHOTS="$out/frames" "$build/tests/layout_test" --gtest_filter='*Label*' >"$out/layout_test.log" || {
  echo "layout_test failed: see $out/layout_test.log" >&2
}
font="$(fc-match -f '%{file}' sans 2>/dev/null || true)"
cd "$out/frames"
for state in $(ls *.png | sed -E 's/_[0-9]+x[0-9]+_(tw|cn)\.png$//' | sort -u); do
  files=()
  for lang in tw cn; do
    for size in 960x720 1080x720 1152x720 1280x720 1440x720 1560x720 1920x1080; do
      f="${state}_${size}_${lang}.png"
      [ -f "$f" ] && files+=(-label "$size $lang" "$f")
    done
  done
  montage ${font:+-font "$font"} "${files[@]}" -geometry 480x270+6+6 -tile 7x -background '#333' -fill white "$out/$state.png"
done
echo "sheets in $out"
