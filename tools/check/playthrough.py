#!/usr/bin/env python3
"""A fixed playthrough through the script driver, for comparing two builds.

Plays stage 1 and 2 in the four ways of playing (some answers wrong), a
notebook replay, buys a hat in the cat room, visits the player info, and
writes every driver answer to OUT/transcript.jsonl and the data folder's
stored files to OUT/data. Two builds that behave the same give the same
folder byte for byte:
    tools/check/playthrough.py BIN OUT [SIZE] [LANG]
"""
import json, os, random, shutil, subprocess, sys, tempfile

bin_, out = sys.argv[1], sys.argv[2]
size = sys.argv[3] if len(sys.argv) > 3 else "1280x720"
lang = sys.argv[4] if len(sys.argv) > 4 else "tw"
os.makedirs(out, exist_ok=True)
data = tempfile.mkdtemp(prefix="pimo-playthrough-")
p = subprocess.Popen([bin_, "--headless", "--size", size, "--lang", lang, "--seed", "5", "--data-dir", data,
                      "--script", "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                     text=True, cwd=out)
log = open(os.path.join(out, "transcript.jsonl"), "w")
rng = random.Random(7)


def cmd(line):
    p.stdin.write(line + "\n")
    p.stdin.flush()
    answer = p.stdout.readline()
    log.write(line + "\t" + answer)
    return json.loads(answer)


def scene():
    return cmd("scene").get("scene")


def screen():
    return cmd("state").get("Screen", {})


def until(done, limit):
    t = 0.0
    while t < limit:
        if done():
            return True
        cmd("wait 0.1")
        t += 0.1
    return done()


def map_ready():
    assert until(lambda: scene() == "Scene_Menu" and screen().get("MyProcess") == "Standby", 10), scene()
    cmd("wait 1")


ROUNDS = ("Scene_GameMode1", "Scene_GameMode2", "Scene_GameMode3")


def answer(s, round_, mode, right):
    if round_ in ("Scene_GameMode1", "Scene_GameMode3"):
        cards = 4 if round_ == "Scene_GameMode1" else 3
        pick = s.get("AnswerId", 0)
        if not right:
            pick = (pick + 1 + rng.randrange(cards - 1)) % cards
        cmd(f"tap AnswerBtn{pick}")
        return
    word, up = s.get("Question", ""), s.get("UpCharNum", 0)
    keys = [k[0] if k else " " for k in s.get("AnsListCopy", [])]
    if mode == 22:
        want = word[: 2 if up <= 4 else 3 if up <= 7 else 4]
    else:
        want = word[:10].replace(" ", "")
    used, taps = [False] * len(keys), []
    for c in want:
        at = next((i for i, k in enumerate(keys) if not used[i] and k == c), -1)
        if at < 0:
            break
        used[at] = True
        taps.append(at)
    if not right:
        taps = list(reversed(taps)) if len(taps) >= 2 else []
    for i in taps:
        cmd(f"tap AnswerBtns{i}")


def leave_result(round_):
    for _ in range(120):
        cmd("wait 0.25")
        r = screen().get("ResultPage", {})
        if r.get("MyProcess") == "WordReview":
            break
        if r.get("MyProcess") == "Result":
            cmd("tap ButToReview")
    cmd("wait 0.5")
    for _ in range(100):
        if scene() != round_:
            return
        hit = cmd("tap ReviewExit").get("hit")
        if isinstance(hit, str) and hit.startswith("YesNo."):
            cmd("tap YesNo.No")
        cmd("wait 0.1")
    raise SystemExit("stuck on the result page")


def play_round(share):
    round_ = scene()
    assert round_ in ROUNDS, round_
    last = -1
    for _ in range(1200):
        st = cmd("state")
        s = st.get("Screen", {})
        mode = st.get("GameData", {}).get("GameMode", 1)
        page = s.get("ResultPage", {}).get("MyProcess", "")
        if page in ("Result", "WordReview"):
            return leave_result(round_)
        if s.get("MyProcess") == "Question" and s.get("QuestionProgress", 0) != last:
            last = s.get("QuestionProgress", 0)
            answer(s, round_, mode, rng.random() < share)
        cmd("frames 6")
    raise SystemExit("a round did not end")


def start_stage(stage, button):
    map_ready()
    cmd(f"tap StageBtns{(stage - 1) % 5}")
    cmd("wait 0.6")
    cmd(f"tap BtnMode{button}")
    cmd("wait 0.6")
    cmd("tap StartBtn")
    assert until(lambda: scene() in ROUNDS, 8)


cmd("start")
cmd("wait 3")
cmd("shot " + "title.png")
cmd("tap StartButton")
assert until(lambda: scene() == "Scene_Menu", 15)
for stage in (1, 2):
    for button in (1, 2, 3, 4):
        start_stage(stage, button)
        play_round(0.7)
map_ready()
cmd("tap BtnWrongWord")
if until(lambda: scene() == "Scene_WrongWord", 5):
    cmd("wait 0.8")
    cmd("shot " + "notebook.png")
    cmd("tap ReplayBtn")
    cmd("wait 0.5")
    cmd("tap ModeBtn1")
    if until(lambda: scene() in ROUNDS, 8):
        play_round(0.5)
        until(lambda: scene() == "Scene_WrongWord", 8)
    cmd("wait 0.8")
    cmd("tap BackBtn")
map_ready()
cmd("setpref Money 5000")
cmd("start Scene_Menu")
map_ready()
cmd("tap BtnCatRoom")
cmd("wait 1.5")
cmd("tap Slot4")
cmd("wait 0.4")
cmd("tap Msg.Yes")
cmd("wait 0.4")
cmd("tap Msg.OK")
cmd("wait 0.4")
cmd("shot " + "room.png")
cmd("state")
cmd("prefs")
cmd("quit")
p.wait()
log.close()
shutil.rmtree(os.path.join(out, "data"), ignore_errors=True)
shutil.copytree(data, os.path.join(out, "data"), ignore=shutil.ignore_patterns(".pimo.lock"))
shutil.rmtree(data)
