#!/usr/bin/env bash
# Screenshots of the picture quiz and its result page at every screen class
# and in both Chinese scripts, for looking at by eye:
#   tools/shots/rounds.sh [OUT_DIR] [SIZES] [LANGS]
# e.g. tools/shots/rounds.sh /tmp/rounds "1280x720 960x720" "tw"
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
OUT="${1:-/tmp/rounds}"
SIZES="${2:-960x720 1080x720 1152x720 1280x720 1440x720 1560x720}"
LANGS="${3:-tw cn}"
BIN="${PIMO_BIN:-$ROOT/build/default/pimo}"
mkdir -p "$OUT"
for size in $SIZES; do
  for lang in $LANGS; do
    /usr/bin/python3 - "$BIN" "$OUT" "$size" "$lang" <<'PY'
import json, subprocess, sys, tempfile
bin_, out, size, lang = sys.argv[1:5]
tag = f"{size}_{lang}"

def run(name, steps):
    data = tempfile.mkdtemp(prefix="pimo-shots-")
    p = subprocess.Popen([bin_, "--headless", "--size", size, "--lang", lang, "--data-dir", data, "--script", "-"],
                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    def cmd(line):
        p.stdin.write(line + "\n"); p.stdin.flush()
        return json.loads(p.stdout.readline())
    def screen():
        return cmd("state").get("Screen", {})
    def until_question():
        for _ in range(200):
            if screen().get("MyProcess") == "Question": return
            cmd("wait 0.1")
    def shot(what):
        cmd(f"shot {out}/{name}_{what}_{tag}.png")
    steps(cmd, screen, until_question, shot)
    cmd("quit")
    p.wait()

def stars(cmd, screen, until_question, shot):
    cmd("setpref PlayTimes 17")
    if lang == "cn": cmd("setpref UserLan 1")
    cmd("setpref Money 1200")
    cmd("setpref CatDeco 5")
    cmd("start Scene_GameMode1")
    cmd("wait 1.6"); shot("intro")
    until_question(); cmd("wait 0.3"); shot("question")
    cmd(f"tap AnswerBtn{screen()['AnswerId']}"); cmd("wait 0.6"); shot("right")
    for q in range(9):
        until_question()
        cmd(f"tap AnswerBtn{screen()['AnswerId']}")
    cmd("wait 2.0"); shot("finish")
    cmd("wait 5.2"); shot("result3")
    cmd("tap ButToReview"); cmd("wait 1"); shot("review")
    cmd("tap YesNo.Yes"); cmd("wait 0.5"); shot("chest")
    cmd("tap Chest.ChestBtn"); cmd("wait 0.7"); shot("chest_open")

def fail(cmd, screen, until_question, shot):
    cmd("setpref PlayTimes 3")
    if lang == "cn": cmd("setpref UserLan 1")
    cmd("start Scene_GameMode1")
    until_question()
    cmd(f"tap AnswerBtn{(screen()['AnswerId'] + 1) % 4}"); cmd("wait 0.6"); shot("wrong")
    cmd("wait 0.7"); shot("wrong2")
    until_question(); cmd("tap PauseBtn"); cmd("wait 0.3"); shot("pause")
    cmd("tap Pause.Resume")
    for q in range(9):
        until_question()
        cmd(f"tap AnswerBtn{(screen()['AnswerId'] + 1) % 4}")
    cmd("wait 8"); shot("result0")
    cmd("tap ButToReview"); cmd("wait 1"); shot("review_ad")

run("game1", stars)
run("game1", fail)
PY
  done
done
echo "shots in $OUT"
