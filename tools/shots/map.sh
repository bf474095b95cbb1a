#!/usr/bin/env bash
# Screenshots of the title, the stage map (pages, start menu, sleeping cat),
# the teaching panel and the settings panel at the six screen widths, in
# both scripts. Usage: tools/shots/map.sh [OUT_DIR] [PIMO_BINARY]
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:-/tmp/shots/map}"
pimo="${2:-$here/build/default/pimo}"
mkdir -p "$out"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

run() {  # size lang name script
  local data
  data="$(mktemp -d)"
  "$pimo" --headless --size "$1" --lang "$2" --data-dir "$data" --script - <<<"$4" >/dev/null 2>"$out/$3.log" || true
  rm -rf "$data"
}

for size in 960x720 1080x720 1152x720 1280x720 1440x720 1560x720; do
  for lang in tw cn; do
    lan=0; [ "$lang" = cn ] && lan=1
    tag="${size}_${lang}"
    run "$size" "$lang" "title_$tag" "start Scene_Title
wait 0.4
shot $out/title_intro_$tag.png
wait 3.2
shot $out/title_$tag.png
quit"
    run "$size" "$lang" "map_$tag" "setpref UserLan $lan
setpref LastStage 8
setpref M1Star3 3
setpref M2Star3 2
setpref Money 1234
start Scene_Menu
wait 3.4
shot $out/map_p2_$tag.png
tap ArrowL
wait 1.2
shot $out/map_p1_$tag.png
tap StageBtns2
wait 0.8
shot $out/map_menu_$tag.png
tap TeachBtn
wait 2.0
shot $out/map_teach_$tag.png
tap Teach.Close
wait 0.5
tap StartClose
wait 11
shot $out/map_sleep_$tag.png
tap BtnSetting
wait 0.8
shot $out/map_set1_$tag.png
tap Set.Tab2
wait 0.2
shot $out/map_set2_$tag.png
tap Set.Tab3
wait 0.2
shot $out/map_set3_$tag.png
tap Set.Tab1
tap Set.ImageCurLan
wait 0.2
shot $out/map_lan_$tag.png
quit"
  done
done
echo "shots in $out"
