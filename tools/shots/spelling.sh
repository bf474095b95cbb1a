#!/usr/bin/env bash
# Screenshots of the spelling rounds (whole word and missing letters) and the
# listening round, at every screen class and in both Chinese scripts, for
# looking at by eye. Each round is entered from the map like a player would,
# and played by reading the round's state.
#   tools/shots/spelling.sh [OUT_DIR] [SIZES] [LANGS]
# e.g. tools/shots/spelling.sh /tmp/spelling "1280x720 960x720" "tw"
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
OUT="${1:-/tmp/spelling}"
SIZES="${2:-960x720 1080x720 1152x720 1280x720 1440x720 1560x720}"
LANGS="${3:-tw cn}"
BIN="${PIMO_BIN:-$ROOT/build/default/pimo}"
mkdir -p "$OUT"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for size in $SIZES; do
  for lang in $LANGS; do
    /usr/bin/python3 - "$BIN" "$OUT" "$size" "$lang" <<'PY'
import json, shutil, subprocess, sys, tempfile
bin_, out, size, lang = sys.argv[1:5]
tag = f"{size}_{lang}"


class Game:
    def __init__(self):
        self.data = tempfile.mkdtemp(prefix="pimo-shots-")
        self.p = subprocess.Popen([bin_, "--headless", "--size", size, "--lang", lang, "--data-dir", self.data,
                                   "--script", "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True)

    def cmd(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()
        return json.loads(self.p.stdout.readline())

    def screen(self):
        return self.cmd("state").get("Screen", {})

    def until_question(self, limit=20):
        for _ in range(int(limit * 10)):
            if self.screen().get("MyProcess") == "Question":
                return True
            self.cmd("wait 0.1")
        return False

    def shot(self, name):
        self.cmd(f"shot {out}/{name}_{tag}.png")

    def close(self):
        self.cmd("quit")
        self.p.wait()
        shutil.rmtree(self.data, ignore_errors=True)


def enter(g, stage, mode_button, hat=0):
    """From the map into a round of `stage` (on page 1..8) with a mode button."""
    g.cmd(f"setpref UserLan {1 if lang == 'cn' else 0}")
    g.cmd(f"setpref LastStage {stage}")
    if hat:
        g.cmd(f"setpref BuyItem{hat} 1")
        g.cmd(f"setpref CatDeco {hat}")
    g.cmd("start Scene_Menu")
    g.cmd("wait 1.5")
    page = (stage - 1) // 5 + 1
    for _ in range(8):
        cur = g.cmd("state")["GameData"]["CurMap"]
        if cur == page:
            break
        g.cmd("tap ArrowR" if cur < page else "tap ArrowL")
        g.cmd("wait 1.2")
    g.cmd(f"tap StageBtns{(stage - 1) % 5}")
    g.cmd("wait 0.8")
    g.cmd(f"tap {mode_button}")
    g.cmd("wait 0.6")
    g.cmd("tap StartBtn")
    for _ in range(60):
        if g.cmd("scene")["scene"] in ("Scene_GameMode2", "Scene_GameMode3"):
            return True
        g.cmd("wait 0.1")
    return False


def type_letters(g, letters):
    for c in letters:
        s = g.screen()
        for i, b in enumerate(s["AnsListCopy"]):
            if b == c and g.cmd(f"get AnswerBtns{i}").get("interactable"):
                g.cmd(f"tap AnswerBtns{i}")
                break


def spelling(name, stage, mode_button, hat):
    g = Game()
    if not enter(g, stage, mode_button, hat):
        print(f"{name}: no round", file=sys.stderr)
        return g.close()
    g.cmd("wait 1.6")
    g.shot(f"{name}_intro")
    for q in range(10):
        g.until_question()
        s = g.screen()
        word = s["Question"]
        if mode_button == "BtnMode3":  # missing letters: the blanks at the front
            n = s["UpCharNum"]
            word = word[:2 if n <= 4 else 3 if n <= 7 else 4]
        # a space has a button only when the word is shown with its blanks
        letters = [c for c in word if c != " " or mode_button == "BtnMode3"]
        if q == 0:
            type_letters(g, letters[:1])
            g.cmd("wait 0.3")
            g.shot(f"{name}_question")
            type_letters(g, letters[1:])
            g.cmd("wait 0.5")
            g.shot(f"{name}_right")
        elif q == 1:
            type_letters(g, list(reversed(letters)))
            g.cmd("wait 0.5")
            g.shot(f"{name}_wrong")
            g.cmd("wait 1.2")
            g.shot(f"{name}_spelling")
        elif q == 2:
            g.cmd("tap PauseBtn")
            g.cmd("wait 0.3")
            g.shot(f"{name}_pause")
            g.cmd("tap Pause.Resume")
            type_letters(g, letters)
        else:
            type_letters(g, letters)
    for _ in range(80):
        if g.cmd("get Finish")["scale"][0] > 0.9:
            break
        g.cmd("wait 0.1")
    g.shot(f"{name}_finish")
    g.cmd("wait 4")
    g.shot(f"{name}_result")
    g.close()


def listening(hat):
    g = Game()
    if not enter(g, 1, "BtnMode2", hat):
        print("listening: no round", file=sys.stderr)
        return g.close()
    g.cmd("wait 1.6")
    g.shot("listen_intro")
    for q in range(10):
        g.until_question()
        s = g.screen()
        right = s["AnswerId"]
        if q == 0:
            g.cmd("wait 0.5")
            g.shot("listen_question")
            g.cmd(f"tap AnswerBtn{right}")
            g.cmd("wait 0.5")
            g.shot("listen_right")
        elif q == 1:
            g.cmd(f"tap AnswerBtn{(right + 1) % 3}")
            g.cmd("wait 0.35")
            g.shot("listen_wrong")
            g.cmd("wait 1.0")
            g.shot("listen_slide")
        elif q == 2:
            g.cmd("tap PauseBtn")
            g.cmd("wait 0.3")
            g.shot("listen_pause")
            g.cmd("tap Pause.Resume")
            g.cmd(f"tap AnswerBtn{right}")
        else:
            g.cmd(f"tap AnswerBtn{right}")
    for _ in range(80):
        if g.cmd("get Finish")["scale"][0] > 0.9:
            break
        g.cmd("wait 0.1")
    g.shot("listen_finish")
    g.cmd("wait 4")
    g.shot("listen_result")
    g.close()


spelling("hard", 13, "BtnMode4", 7)      # stage 13 has "ice cream" and "hot dog"
spelling("normal", 13, "BtnMode3", 0)
listening(21)
PY
  done
done
echo "shots in $OUT"
