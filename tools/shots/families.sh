#!/usr/bin/env bash
# Screenshots of the controls for families and teachers at the six screen
# widths, in both scripts: the title with its profile control, the profile
# chooser with four children, the profile panel and its removal question,
# the settings panel's game tab with a chosen word pack, a refused pack's
# message, the export message, and the teaching panel's slow control and a
# word without a picture.
# Usage: tools/shots/families.sh [OUT_DIR] [PIMO_BINARY]
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:-/tmp/shots/families}"
pimo="${2:-$here/build/default/pimo}"
mkdir -p "$out"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

fruit=$'apple\t蘋果\t苹果\tりんご\npear\t梨子\t梨子\tなし\ngrape\t葡萄\t葡萄\tぶどう\nlemon\t檸檬\t柠檬\tレモン\npeach\t桃子\t桃子\tもも\nmelon\t甜瓜\t甜瓜\tメロン\ncherry\t櫻桃\t樱桃\tさくらんぼ\nbanana\t香蕉\t香蕉\tバナナ\nmango\t芒果\t芒果\tマンゴー\nkiwi\t奇異果\t奇异果\tキウイ'

# A data folder with four children (names and hats) and two word packs.
family() {
  local data="$1"
  mkdir -p "$data/profiles/2" "$data/profiles/3" "$data/profiles/4" "$data/WordPacks/Class 2B" "$data/WordPacks/Home"
  cat >"$data/profiles.json" <<'JSON'
{"last": 1, "profiles": [{"id": 1, "name": "", "hat": 3}, {"id": 2, "name": "Mia", "hat": 7},
 {"id": 3, "name": "小明", "hat": 0}, {"id": 4, "name": "Alexandra", "hat": 12}]}
JSON
  printf '%s' "$fruit" >"$data/WordPacks/Class 2B/stage1"
  printf '%s\n' "$fruit" >"$data/WordPacks/Home/stage1"
  # A word without a picture or a voice: the teaching panel shows the word.
  mkdir -p "$data/WordPacks/Zoo"
  printf 'quokka\t短尾矮袋鼠\t短尾矮袋鼠\tクオッカ\n%s' "$(printf '%s' "$fruit" | tail -n 9)" >"$data/WordPacks/Zoo/stage1"
}

run() {  # size lang name script
  local data
  data="$(mktemp -d)"
  family "$data"
  "$pimo" --headless --size "$1" --lang "$2" --data-dir "$data" --script - <<<"$4" >"$out/$3.log" 2>&1 || true
  rm -rf "$data"
}

for size in ${SIZES:-960x720 1080x720 1152x720 1280x720 1440x720 1560x720}; do
  for lang in tw cn; do
    lan=0; [ "$lang" = cn ] && lan=1
    tag="${size}_${lang}"
    run "$size" "$lang" "title_$tag" "setpref UserLan $lan
setpref FirstLanDetect 1
start Scene_Title
wait 3.6
shot $out/title_$tag.png
tap StartButton
wait 1.0
shot $out/chooser_$tag.png
key back
wait 0.3
tap ProfileBtn
wait 0.4
tap ProfEdit.NextProfile
wait 0.2
shot $out/profile_edit_$tag.png
tap ProfEdit.NextProfile
tap ProfEdit.NextProfile
tap ProfEdit.NextProfile
key Lily
wait 0.2
shot $out/profile_new_$tag.png
tap ProfEdit.PrevProfile
tap ProfEdit.Remove
wait 0.5
shot $out/profile_remove_$tag.png
quit"
    run "$size" "$lang" "setting_$tag" "setpref UserLan $lan
setpref FirstLanDetect 1
start Scene_Menu
wait 3.4
tap BtnSetting
wait 0.8
tap Set.WordPack
wait 0.2
shot $out/setting_$tag.png
tap Set.WordPack
wait 0.6
shot $out/setting_badpack_$tag.png
tap Msg.OK
wait 0.5
tap Set.Export
wait 0.6
shot $out/setting_export_$tag.png
tap Msg.OK
wait 0.5
tap Set.Close
wait 0.5
tap StageBtns0
wait 0.8
tap TeachBtn
wait 2.0
shot $out/teach_$tag.png
quit"
    run "$size" "$lang" "nopic_$tag" "setpref UserLan $lan
setpref FirstLanDetect 1
setpref WordPack 3
start Scene_Menu
wait 3.4
tap StageBtns0
wait 0.8
tap TeachBtn
wait 2.0
shot $out/teach_nopic_$tag.png
quit"
  done
done
echo "shots in $out"
