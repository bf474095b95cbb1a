#!/usr/bin/env bash
# Screenshots of the cat room, the notebook, the player info and the test
# advertisement at every screen class and in both scripts, for looking at.
#   tools/shots/room.sh [OUTDIR]     (default /tmp/shots-room)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
bin="$root/build/default/pimo"
out="${1:-/tmp/shots-room}"
mkdir -p "$out"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

notebook() {  # DIR COUNT: a notebook file with COUNT words of the first stages
  /usr/bin/python3 - "$1" "$2" "$root" <<'P'
import json, sys
d, n, root = sys.argv[1], int(sys.argv[2]), sys.argv[3]
rows = []
for s in range(1, 6):
    rows += [l.split("\t") for l in open(f"{root}/Resources/VocabularyData/stage{s}", encoding="utf-8").read().splitlines() if l.strip()]
rows = rows[:n]
json.dump({"EnglishList": [r[0] for r in rows], "UserLanList": [r[1] for r in rows],
           "WrongCount": [i % 5 + 1 for i in range(len(rows))]}, open(f"{d}/WrongWords.txt", "w"))
P
}

# The advertisement needs a screen that hosts an offer: a small scene of its
# own beside the game's resources.
res=$(mktemp -d)
trap 'rm -rf "$res"' EXIT
mkdir "$res/Scenes"
for e in "$root"/Resources/*; do [ "$(basename "$e")" = Scenes ] || ln -s "$e" "$res/"; done
cp "$root"/Resources/Scenes/*.json "$res/Scenes/"
cat >"$res/Scenes/Scene_AdShot.json" <<'J'
{"widgets": [
  {"name": "BG", "size": [1560, 720], "image": "LoadImage/map/map1"},
  {"name": "SE_AudioPlayer", "size": [1, 1], "audio": {}},
  {"name": "Init", "size": [10, 10], "behaviours": [{"type": "AdServiceInit"}]},
  {"name": "MoneyPos", "anchor": ["right", "top"], "pos": [-150, -50], "size": [10, 10], "children": [{"name": "MoneyUI", "prefab": "Money"}]},
  {"name": "RuruOffer", "prefab": "RuruOffer"}]}
J

run() {  # NAME SIZE LANG SETUP-FN SCRIPT
  local name=$1 size=$2 lang=$3 setup=$4 script=$5 dir
  dir=$(mktemp -d)
  $setup "$dir"
  # Straight into a screen, the title has not chosen the script yet: do it here.
  /usr/bin/python3 - "$dir/settings.json" "$lang" <<'P'
import json, os, sys
path, lang = sys.argv[1], sys.argv[2]
p = json.load(open(path)) if os.path.exists(path) else {}
p["UserLan"] = 1 if lang == "cn" else 0
json.dump(p, open(path, "w"))
P
  printf '%s\n' "$script" | sed "s#@#$out/${name}_${size}_${lang}#g" |
    "$bin" --headless --resources "$res" --size "$size" --lang "$lang" --data-dir "$dir" --script - >/dev/null 2>&1 || echo "failed: $name $size $lang"
  rm -rf "$dir"
}

none() { :; }
rich() { printf '{"Money": 3000, "BuyItem4": 1, "BuyItem17": 1, "CatDeco": 4}' >"$1/settings.json"; }
words0() { :; }
words5() { notebook "$1" 5; }
words13() { notebook "$1" 13; }
played() {
  /usr/bin/python3 - "$1" <<'P'
import json, sys
p = {"LastStage": 21, "Money": 1234}
for s in range(1, 21):
    p[f"M1Star{s}"] = 3; p[f"M1Score{s}"] = 900
    p[f"M2Star{s}"] = 1 + s % 3; p[f"M2Score{s}"] = 500
for s in range(1, 4):
    p[f"Star_Nor{s}"] = 2; p[f"Score_Nor{s}"] = 700
json.dump(p, open(sys.argv[1] + "/settings.json", "w"))
P
}

for size in 960x720 1080x720 1152x720 1280x720 1440x720 1560x720; do
  for lang in tw cn; do
    run room "$size" "$lang" rich $'start Scene_CatRoom\nwait 1\nshot @_shelf.png\ntap Slot9\nwait 0.5\nshot @_question.png\ntap Msg.No\nwait 0.5\ntap Slot2\nwait 0.4\ntap Msg.Yes\nwait 0.4\nshot @_bought.png\ntap Msg.OK\nwait 0.3\nshot @_worn.png\ntap Slot30\nwait 0.4\ntap Msg.Yes\nwait 0.4\nshot @_nocoins.png'
    run notebook0 "$size" "$lang" words0 $'start Scene_WrongWord\nwait 1\nshot @.png\ntap ReplayBtn\nwait 0.4\nshot @_too_few.png'
    run notebook5 "$size" "$lang" words5 $'start Scene_WrongWord\nwait 1\nshot @.png'
    run notebook13 "$size" "$lang" words13 $'start Scene_WrongWord\nwait 1\nshot @_p1.png\ntap ButtonR\ntap ButtonR\nwait 0.2\nshot @_p3.png\ntap WrongWords0\nwait 0.6\nshot @_big.png\nwait 1.2\ntap ReplayBtn\nwait 0.4\nshot @_chooser.png'
    run userdata "$size" "$lang" played $'start Scene_UserData\nwait 1\nshot @.png'
    run advert "$size" "$lang" none $'start Scene_AdShot\nwait 0.7\nstart Scene_AdShot\nwait 1.7\nshot @_offer.png\ntap RuruAdButton\nwait 1.2\nshot @_playing.png\nwait 4.5\nshot @_paid.png'
  done
done
echo "$out"
