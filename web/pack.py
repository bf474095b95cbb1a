#!/usr/bin/env python3
"""Packs Resources/ into the web page's content packages, by need.

A package is its files' bytes one after another; packages.json lists each
package (file name with its digest, size, SHA-256, where each file lies in
it), in the order a child needs them:

- "start": what the title opens (web/title-files.txt); the game starts once
  it is in;
- "map": the stage map, the loading screen and everything shared; the title
  takes its touch once it is in;
- "quiz", "room", "notebook", "userdata": each screen's own art and music;
- "stage-N": the pictures and voices of the words stage N brings first;
- "pool-NAME": the pictures and voices of distractors no stage brings.

"scenes" says which packages a scene needs before it opens, so the game can
hold a scene change until they are in and the page can fetch them first.

The interface faces go as subsets of every character the game's texts and
word files use (a face holds some 30 000 glyphs; the game draws a few
thousand). A face listed in the title's list as "FILE | GLYPHS" comes first
as FILE_first with only those glyphs.

    pack.py RESOURCES_DIR OUT_DIR [TITLE_FILES [TEXT_DIR ...]]

TEXT_DIR: further folders whose sources hold texts the game draws (Script/).
"""
import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile

SKIP = {"README.md", "manifest.json", "LICENSES.md"}
FACES = ("Fonts/ui_tc.otf", "Fonts/ui_sc.otf")

# Which scenes each screen package serves, the prefabs those scenes show,
# and the music each plays. A file referenced by several goes to the first.
SCREENS = [
    ("map", ["Scene_Menu", "Scene_Loading", "Scene_Empty"], None, ["MU_Menu", "MU_Title"]),
    ("quiz", ["Scene_GameMode1", "Scene_GameMode2", "Scene_GameMode3"],
     ["QuizHUD", "ResultPage", "Teach", "PauseView"], ["MU_Game", "MU_Result_Win", "MU_Result_Lose"]),
    ("room", ["Scene_CatRoom"], [], ["MU_CatRoom"]),
    ("notebook", ["Scene_WrongWord"], [], ["MU_WrongWord"]),
    ("userdata", ["Scene_UserData"], [], ["MU_UserData"]),
]
# Whole folders a screen loads by name in code rather than through its scene.
FOLDERS = {"quiz": ["Sound/Alphabet/", "UI/Result/", "UI/Quiz/", "UI/Teach/", "UI/Notebook/EmptyPicture"],
           "room": ["UI/Room/"], "notebook": ["UI/Notebook/"], "userdata": ["UI/UserData/"]}
WORD_FOLDERS = ["LoadImage/word/", "Sound/Voice/", "Sound/VoiceSlow/"]


def read_list(path):
    """[(file, glyphs or None)] of the title's list."""
    out = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            name, _, glyphs = line.partition(" | ")
            out.append((name.strip(), glyphs or None))
    return out


def first_name(rel):
    root, ext = os.path.splitext(rel)
    return root + "_first" + ext


def subset(face, glyphs):
    """The bytes of a face cut down to these glyphs (Debian's python3-fonttools)."""
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "face")
        text = os.path.join(tmp, "glyphs.txt")
        with open(text, "w", encoding="utf-8") as f:
            f.write(glyphs)
        args = ["-m", "fontTools.subset", face, "--text-file=" + text, "--output-file=" + out,
                "--layout-features=*", "--no-hinting", "--desubroutinize"]
        # Whichever Python has it: the build's own may be another than Debian's.
        for python in dict.fromkeys([sys.executable, "/usr/bin/python3"]):
            if subprocess.run([python, *args], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0:
                with open(out, "rb") as f:
                    return f.read()
        sys.exit("pack.py: cannot cut %s down (python3-fonttools is needed; scripts/setup-web installs it)" % face)


def drawn_characters(src, text_dirs):
    """Every character the game may draw with an interface face: its texts
    (word files, scenes, the code's tables), printable ASCII and the usual
    full-width punctuation, so a label never shows an empty box."""
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars |= set("，。、！？：；「」『』（）《》〈〉…—－～・．％＋＝／　“”‘’·×÷★☆♪♥●○◎▲▼←→↑↓")
    chars |= set(chr(c) for c in range(0xFF01, 0xFF5F))  # full-width forms
    chars |= set(chr(c) for c in range(0x3041, 0x3097)) | set(chr(c) for c in range(0x30A1, 0x30FB))  # kana
    roots = [src] + list(text_dirs)
    for root in roots:
        for dirpath, _, names in os.walk(root):
            for n in names:
                if root != src and not n.endswith((".cpp", ".h")):
                    continue
                if root == src and not (n.endswith((".json", ".txt")) or "VocabularyData" in dirpath):
                    continue
                try:
                    with open(os.path.join(dirpath, n), encoding="utf-8") as f:
                        chars |= set(f.read())
                except (UnicodeDecodeError, OSError):
                    continue
    return "".join(sorted(c for c in chars if c >= " "))


def referenced(src, kind, names):
    """Resource paths (no extension) named in these scene or prefab files."""
    out = set()
    for n in names:
        path = os.path.join(src, kind, n + ".json")
        if not os.path.isfile(path):
            continue
        with open(path, encoding="utf-8") as f:
            out |= set(re.findall(r'"((?:UI|LoadImage|Sound|Fonts)/[^"]+)"', f.read()))
    return out


def prefabs_in(src, names):
    """The prefabs these scene files place."""
    out = set()
    for n in names:
        path = os.path.join(src, "Scenes", n + ".json")
        if os.path.isfile(path):
            with open(path, encoding="utf-8") as f:
                out |= set(re.findall(r'"prefab"\s*:\s*"([^"]+)"', f.read()))
    return out


def stage_numbers(src):
    vocab = os.path.join(src, "VocabularyData")
    found = [int(m.group(1)) for n in os.listdir(vocab) if (m := re.fullmatch(r"stage(\d+)", n))]
    return sorted(found)


def words_of(path):
    """The English words of a word or distractor file (first column)."""
    out = []
    with open(path, encoding="utf-8-sig") as f:
        for line in f:
            w = line.rstrip("\r\n").split("\t")[0].strip()
            if w:
                out.append(w)
    return out


def plan(src, title):
    """{package: [rel]} in need order, and the scene table."""
    first = [rel for rel, glyphs in title if not glyphs]
    taken = set(first)
    packages = {"start": []}
    for rel, glyphs in title:
        packages["start"].append(first_name(rel) if glyphs else rel)
    every = []
    for root, dirs, names in os.walk(src):
        dirs.sort()
        for n in sorted(names):
            rel = os.path.relpath(os.path.join(root, n), src).replace(os.sep, "/")
            if n not in SKIP and not n.startswith("LICENSE"):
                every.append(rel)
    stem = {rel: os.path.splitext(rel)[0] for rel in every}
    prefabs = sorted(os.path.splitext(n)[0] for n in os.listdir(os.path.join(src, "Prefabs")))
    quiz_prefabs = set(SCREENS[1][2])
    scenes = {}
    word_file = {}
    # Words first: by the stage that brings each, then by distractor pool.
    for rel in every:
        for folder in WORD_FOLDERS:
            if rel.startswith(folder):
                word_file.setdefault(rel[len(folder):].rsplit(".", 1)[0], []).append(rel)
    stages = stage_numbers(src)
    vocab = os.path.join(src, "VocabularyData")
    order = []
    for n in stages:
        order.append(("stage-%d" % n, words_of(os.path.join(vocab, "stage%d" % n))))
    pools = sorted((n for n in os.listdir(vocab) if re.fullmatch(r"L?other\d+", n)),
                   key=lambda n: (int(re.sub(r"\D", "", n)), n))
    for n in pools:
        order.append(("pool-" + n, words_of(os.path.join(vocab, n))))
    order.append(("pool-rest", sorted(word_file)))
    for name, words in order:
        got = []
        for w in words:
            for rel in word_file.get(w, []):
                if rel not in taken:
                    taken.add(rel)
                    got.append(rel)
        if got:
            packages[name] = got
    # Then each screen's art and music.
    screen_files = {}
    wants = {}
    for name, scene_names, own_prefabs, music in SCREENS:
        if own_prefabs is None:  # the map's: every prefab the quiz does not own
            own_prefabs = [p for p in prefabs if p not in quiz_prefabs]
        # What the screen's own scenes show of other screens' prefabs (the
        # map's teaching panel) is the screen's too: its scenes open with it.
        shown = sorted(set(own_prefabs) | prefabs_in(src, scene_names))
        refs = referenced(src, "Scenes", scene_names) | referenced(src, "Prefabs", shown)
        refs |= {"Sound/BG/" + m for m in music}
        own = FOLDERS.get(name, [])
        got = [rel for rel in every if rel not in taken and
               (stem[rel] in refs or any(rel.startswith(f) for f in own))]
        taken.update(got)
        screen_files[name] = got
        wants[name] = (scene_names, {stem[rel] for rel in every if stem[rel] in refs or any(rel.startswith(f) for f in own)})
    # Whatever no scene names (loaded by code, shared, small) goes with the map.
    screen_files["map"] += [rel for rel in every if rel not in taken]
    # A scene needs every package holding a file it names, wherever it went.
    home = {stem[rel]: name for name, rels in screen_files.items() for rel in rels}
    for name, (scene_names, stems) in wants.items():
        needs = ["map"] + sorted({home[x] for x in stems if x in home} - {"map"})
        for sc in scene_names:
            scenes[sc] = needs
    # Screens before words: the map, then stage 1 and the quiz, the other screens, the other stages.
    ordered = {"start": packages.pop("start"), "map": screen_files["map"]}
    if "stage-1" in packages:
        ordered["stage-1"] = packages.pop("stage-1")
    for name in ("quiz", "room", "notebook", "userdata"):
        ordered[name] = screen_files[name]
    ordered.update(packages)
    return {k: v for k, v in ordered.items() if v}, scenes


def main():
    src, out = sys.argv[1], sys.argv[2]
    title = read_list(sys.argv[3]) if len(sys.argv) > 3 else []
    text_dirs = sys.argv[4:]
    # A listed file that is gone would leave the title short: stop the build.
    gone = [f for f, _ in title if not os.path.isfile(os.path.join(src, f))]
    if gone:
        sys.exit("pack.py: the title's files are not all in %s: %s" % (src, ", ".join(gone)))
    os.makedirs(out, exist_ok=True)
    packages, scenes = plan(src, title)
    made = {}  # cut-down faces' bytes, by the name they go under
    for rel, glyphs in title:
        if glyphs:
            made[first_name(rel)] = subset(os.path.join(src, rel), glyphs)
    glyphs = drawn_characters(src, text_dirs)
    for face in FACES:
        if os.path.isfile(os.path.join(src, face)):
            made[face] = subset(os.path.join(src, face), glyphs)
    index = []
    wanted = set()
    for name, rels in packages.items():
        blob = bytearray()
        entries = []
        for rel in rels:
            if rel in made:
                data = made[rel]
            else:
                with open(os.path.join(src, rel), "rb") as f:
                    data = f.read()
            entries.append([rel, len(blob), len(data)])
            blob += data
        digest = hashlib.sha256(blob).hexdigest()
        # The digest in the name: a changed package is a new URL, so no cache
        # anywhere can hand out an old one under the new index, and an
        # update fetches only the packages that changed.
        file = f"{name}-{digest[:12]}.pkg"
        wanted.add(file)
        path = os.path.join(out, file)
        if not os.path.isfile(path):
            with open(path + ".tmp", "wb") as f:
                f.write(blob)
            os.replace(path + ".tmp", path)
        index.append({"name": name, "file": file, "bytes": len(blob), "sha256": digest,
                      "first": name == "start", "title": name in ("start", "map"), "files": entries})
    for old in os.listdir(out):
        if old.endswith(".pkg") and old not in wanted:
            os.remove(os.path.join(out, old))
    tmp = os.path.join(out, "packages.json.tmp")
    with open(tmp, "w") as f:
        json.dump({"packages": index, "scenes": scenes}, f, separators=(",", ":"))
    os.replace(tmp, os.path.join(out, "packages.json"))


if __name__ == "__main__":
    main()
