#!/usr/bin/env bash
# Screenshots of the word-in-place-of-a-missing-picture labels and the
# notebook's slow control, at every screen class and in both scripts:
#   tools/shots/keys.sh [OUT_DIR] [SIZES] [LANGS]
# The quizzes run on a copy of the resources without word pictures, so every
# card shows its word; the notebook holds one word without a picture.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
OUT="${1:-/tmp/keys}"
SIZES="${2:-960x720 1080x720 1152x720 1280x720 1440x720 1560x720}"
LANGS="${3:-tw cn}"
BIN="${PIMO_BIN:-$ROOT/build/default/pimo}"
mkdir -p "$OUT"
NOPIC="$(mktemp -d /tmp/pimo-nopic-XXXXXX)"
trap 'rm -rf "$NOPIC"' EXIT
for e in "$ROOT"/Resources/*; do [ "$(basename "$e")" = LoadImage ] || ln -s "$e" "$NOPIC/"; done
mkdir -p "$NOPIC/LoadImage/word"
for e in "$ROOT"/Resources/LoadImage/*; do [ "$(basename "$e")" = word ] || ln -s "$e" "$NOPIC/LoadImage/"; done
for size in $SIZES; do
  for lang in $LANGS; do
    /usr/bin/python3 - "$BIN" "$OUT" "$size" "$lang" "$NOPIC" <<'PY'
import json, os, subprocess, sys, tempfile
bin_, out, size, lang, nopic = sys.argv[1:6]
tag = f"{size}_{lang}"

def run(steps, resources=None, notebook=None):
    data = tempfile.mkdtemp(prefix="pimo-shots-")
    if notebook:
        with open(os.path.join(data, "WrongWords.txt"), "w") as f:
            json.dump(notebook, f, ensure_ascii=False)
    args = [bin_, "--headless", "--size", size, "--lang", lang, "--data-dir", data, "--script", "-"]
    if resources:
        args += ["--resources", resources]
    p = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    def cmd(line):
        p.stdin.write(line + "\n"); p.stdin.flush()
        return json.loads(p.stdout.readline())
    steps(cmd)
    cmd("quit")
    p.wait()

def quiz(scene, name):
    def steps(cmd):
        cmd("start " + scene)
        for _ in range(200):
            if cmd("state").get("Screen", {}).get("MyProcess") == "Question":
                break
            cmd("wait 0.1")
        cmd("wait 1.0")
        cmd(f"shot {out}/{name}_{tag}.png")
    run(steps, resources=nopic)

quiz("Scene_GameMode1", "picture_nopic")
quiz("Scene_GameMode3", "listening_nopic")
quiz("Scene_GameMode2", "spelling_nopic")

def notebook(cmd):
    cmd("start Scene_WrongWord")
    cmd("wait 0.8")
    cmd(f"shot {out}/notebook_{tag}.png")
    cmd("hold WrongWords0")
    cmd("wait 0.3")
    cmd(f"shot {out}/notebook_big_nopic_{tag}.png")
    cmd("wait 2.5")
    cmd("tap WrongWords1")
    cmd("wait 0.6")
    cmd(f"shot {out}/notebook_big_{tag}.png")
run(notebook, notebook={"EnglishList": ["quillwort", "elephant", "cat"], "UserLanList": ["水韭", "大象", "貓"],
                        "WrongCount": [3, 2, 1]})
PY
  done
done
echo "shots in $OUT"
