#!/usr/bin/env python3
"""Packs Resources/ into the web page's content packages, by need.

A package is its files' bytes one after another; packages.json lists each
package (file name with its digest, size, SHA-256, where each file lies in
it), in the order a child needs them:

- "start": what the title opens in every language (web/title-files.txt);
  the game starts once it is in;
- "start-tw", "start-cn": what only some languages' title opens (the logo
  and the caption in their script, its first glyphs), each with the
  languages it serves ("langs"): the page fetches the player's with "start"
  and the others later;
- "route": the screen the title's tap opens first; the title takes its
  touch once it and "start" are in;
- "map": what the stage map shows and plays, up to stage 1's start menu
  (web/need-files.txt, "[map-shown]"), what its controllers are set up
  with, and every small file code may open at any moment (scenes, prefabs,
  texts), first in line behind the title; what else it opens by then
  ("[map]") comes as "map-soon", right behind the round's screen;
- "face-tc-round", "face-sc-round": the interface faces cut to what the map
  and a first round draw (FILE_round), right behind the map: the loading
  screen waits for these, and for the whole cut only when a round's
  meanings need more;
- "face-tc", "face-sc": the interface faces (until they are in, the title's
  and the map's few glyphs come with "start" as FILE_first);
- "map-music", "hats", "title-music": what the title and the map open but
  can do without for a moment (the title's music is heard only after the
  first touch; a new player has no hat);
- "loading", "quiz", "room", "notebook", "userdata", "parents": each
  screen's own scene, art and music;
- "quiz": the round's screen: what its opening (the fade, the banner, the
  count-in) shows and plays ("[intro]") and its small files; "quiz-round",
  right behind it, the rest of what the round opens up to its first
  question ("[round]"), which the round waits for before that question
  (the loading screen opens the round early when it will be in by then);
- "quiz-late": what a round does without until its end (the result page's
  art and music) or only in the spelling rounds (the letters' sounds), and
  its music, which starts once it is in: right behind "quiz-round";
- "map-late": the rest of what every screen shares, which neither the map
  nor the first round opens (art and sounds of panels, rewards, later
  screens): right behind the round, and put in place wherever it shows
  once it is in;
- "map-N": the stage map's page N, before the first stage on it;
- "stage-N": the pictures and voices of the words stage N brings first;
- "pool-NAME": the pictures and voices of distractors no stage brings;
- "rest": big pictures nothing names, last;
- "face-tc-full", "face-sc-full": the whole interface faces, fetched only
  for a word pack whose words need a character the cut faces lack.

Pictures go as lossless WebP (the same pixels, about half the bytes of the
PNG); the engine finds a picture by its path without the extension. Voices
go re-encoded for speech (mono, 22.05 kHz, Vorbis quality 1); the desktop
keeps the files as they are.

"scenes" says which packages a scene needs before it opens, so the game can
hold a scene change until they are in and the page can fetch them first;
"playing" which more its screen needs once its opening is over (the round's
first question);
"meanwhile" which packages hold what a screen opens without and shows or
starts once it is in (a hat, the map's music or its other pages).

The interface faces go as subsets of every character the game's texts and
word files use (a face holds some 30 000 glyphs; the game draws a few
thousand). A face listed in the title's list as "FILE | GLYPHS" comes first
as FILE_first with only those glyphs and those the title's and the map's
scenes write; the glyphs of the map and a first round (their screens'
texts, the code's texts those show, stage 1's meanings) come next as
FILE_round, small enough not to keep a child waiting before the first
question. A line
"FILE -> PACKAGE" puts a file the title opens into that later package
instead: the title does not wait for it.

The map's and the first round's lists (need-files.txt) are read from
beside the title's.

    pack.py RESOURCES_DIR OUT_DIR [TITLE_FILES [TEXT_DIR ...]]

TEXT_DIR: further folders whose sources hold texts the game draws (Script/).
"""
import concurrent.futures
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading

SKIP = {"README.md", "manifest.json", "LICENSES.md"}
FACES = {"Fonts/ui_tc.otf": "face-tc", "Fonts/ui_sc.otf": "face-sc"}
# Cut to the characters the game draws like the interface faces, but small
# enough to come with the title and the map.
SMALL_FACES = ("Fonts/word.ttf", "Fonts/title.ttf")
# Scenes whose written texts the early faces cover.
EARLY_SCENES = ("Scene_Title", "Scene_Menu")
# The screens on the way to a first round and the round's own (their scenes,
# the prefabs they show), and the code's texts they write: the game's
# messages, the cat's talk on the map, and of the screens' words those the
# map's start menu and settings panel, the loading screen, the round and its
# result page show.
ROUND_SCREENS = ("map", "loading", "quiz")
ROUND_TEXT_FILES = ("Text_GameMessage.h", "Text_GameMessage.cpp", "Text_MainCatTalk.h", "Text_MainCatTalk.cpp")
ROUND_SCREEN_WORDS = ("ModeEasy", "ModeNormal", "ModeHard", "ModeListening", "HatLabel", "ComingSoon",
                      "LanguageTW", "LanguageCN", "LanguageJP", "OfflineReady", "OfflineFilling", "NoWordPack",
                      "Loading", "NotebookReplay", "ReviewContinue", "VideoForCoins", "SavesFailing", "SavesWorking")
ROUND_STAGE = 1
# A picture this big that no scene, prefab or code names comes last.
UNNAMED_BIG = 40000

# Which scenes each screen package serves, the prefabs those scenes show,
# and the music each plays. A file referenced by several goes to the first.
SCREENS = [
    ("map", ["Scene_Menu"], None, []),
    # The routing screen the title's tap opens: it says how far the map is.
    ("route", ["Scene_Empty"], [], []),
    ("loading", ["Scene_Loading"], [], []),
    ("quiz", ["Scene_GameMode1", "Scene_GameMode2", "Scene_GameMode3"],
     ["QuizHUD", "ResultPage", "ChestReward", "Teach", "PauseView"], ["MU_Game", "MU_Result_Win", "MU_Result_Lose"]),
    ("room", ["Scene_CatRoom"], [], ["MU_CatRoom"]),
    ("notebook", ["Scene_WrongWord"], [], ["MU_WrongWord"]),
    ("userdata", ["Scene_UserData"], [], ["MU_UserData"]),
    ("parents", ["Scene_Parents"], [], []),
]
# What a round's first question does without: the result page (its art and
# music), the letters' sounds and the round's music. Only the rounds that say
# letters wait for them; the others' result page waits at the round's end if
# they are not in by then.
QUIZ_LATE = ("quiz-late", ["ResultPage", "ChestReward"], ["MU_Game", "MU_Result_Win", "MU_Result_Lose"],
             ["Sound/Alphabet/", "UI/Result/"])
QUIZ_LATE_WAITED_BY = ["Scene_GameMode2"]
# The rest of the round's screen, behind what its opening shows: no scene
# waits for it; the round plays its first question once it is in.
QUIZ_ROUND = "quiz-round"
# What the title waits for before it takes its touch: its own package and
# the screen its tap opens first. The map itself comes right behind.
TITLE = ("start", "route")
# What every screen shares that neither the map nor the first round opens.
MAP_LATE = "map-late"
# What the map opens but does not show until a child taps on it (its panels,
# the cat's other poses): right behind the round's screen.
MAP_SOON = "map-soon"
# Small files that are not pictures, sounds or faces: code may open any of
# them at any moment, so they all come with the map.
MEDIA = (".png", ".webp", ".jpg", ".ogg", ".wav", ".ttf", ".otf")
# The map plays its music once it is in, rather than wait for it.
LATER_MUSIC = {"map-music": ["MU_Menu"]}
# Whole folders a screen loads by name in code rather than through its scene.
FOLDERS = {"quiz": ["UI/Quiz/", "UI/Teach/", "UI/Notebook/EmptyPicture"],
           "room": ["UI/Room/"], "notebook": ["UI/Notebook/"], "userdata": ["UI/UserData/"]}
WORD_FOLDERS = ["LoadImage/word/", "Sound/Voice/", "Sound/VoiceSlow/"]


def read_list(path):
    """[(file, glyphs or None, later package or None, languages or None)] of
    the title's list ("[tw jp] FILE": only those languages' title opens it)."""
    out = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            langs = None
            m = re.fullmatch(r"\[([a-z ]+)\] (.*)", line)
            if m:
                langs, line = tuple(m.group(1).split()), m.group(2)
            line, _, later = line.partition(" -> ")
            name, _, glyphs = line.partition(" | ")
            out.append((name.strip(), glyphs or None, later.strip() or None, langs))
    return out


def title_packages(title):
    """{languages: package name} for the title's files only some languages
    open: named after the first of them ("start-tw" for tw and jp), or after
    all of them where that name is taken."""
    names = {}
    order = ("tw", "cn", "jp")
    tags = dict.fromkeys(l for _, _, pkg, l in title if l and not pkg)
    for langs in sorted(tags, key=lambda t: [order.index(x) if x in order else len(order) for x in t]):
        name = "start-" + langs[0]
        names[langs] = name if name not in names.values() else "start-" + "-".join(langs)
    return names


def read_needs(path):
    """{phase: {file}} of the map's and the first round's list ("[PHASE]" then its files)."""
    out = {}
    phase = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("[") and line.endswith("]"):
                phase = out.setdefault(line[1:-1], set())
            elif phase is not None:
                phase.add(line)
    return out


def first_name(rel, cut="_first"):
    root, ext = os.path.splitext(rel)
    return root + cut + ext


def round_name(rel):
    return first_name(rel, "_round")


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


PUNCTUATION = "，。、！？：；「」『』（）《》〈〉…—－～・．％＋＝／　“”‘’·×÷★☆♪♥●○◎▲▼←→↑↓"


def drawn_characters(src, text_dirs):
    """Every character the game may draw with an interface face: its texts
    (word files, scenes, the code's tables), printable ASCII and the usual
    full-width punctuation, so a label never shows an empty box."""
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars |= set(PUNCTUATION)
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


def configured(src, kind, names):
    """Resource paths (no extension) the behaviours of these scene or prefab
    files are set up with: a controller takes them as its scene starts."""
    out = set()

    def walk(node, inside):
        if isinstance(node, dict):
            for k, v in node.items():
                walk(v, inside or k == "behaviours")
        elif isinstance(node, list):
            for v in node:
                walk(v, inside)
        elif inside and isinstance(node, str) and re.match(r"(?:UI|LoadImage|Sound|Fonts)/", node):
            out.add(node)

    for n in names:
        path = os.path.join(src, kind, n + ".json")
        if os.path.isfile(path):
            with open(path, encoding="utf-8") as f:
                walk(json.load(f), False)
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


def scene_texts(src, names, kind="Scenes"):
    """The characters the texts of these scene (or prefab) files write, in
    either script (a label's own text, and the two a UI_LangText sets)."""
    out = set()
    for n in names:
        path = os.path.join(src, kind, n + ".json")
        if os.path.isfile(path):
            with open(path, encoding="utf-8") as f:
                for m in re.finditer(r'"(?:value|TW|CN)"\s*:\s*"((?:[^"\\]|\\.)*)"', f.read()):
                    out |= set(json.loads('"%s"' % m.group(1)))
    return out


def round_characters(src, text_dirs):
    """What the map and a first round draw with an interface face: their
    screens' texts, the code's texts they show, stage 1's meanings (every
    script's), ASCII and the usual punctuation. A label it misses waits for
    the whole cut."""
    chars = set(chr(c) for c in range(0x20, 0x7F)) | set(PUNCTUATION)
    every_prefab = [os.path.splitext(n)[0] for n in sorted(os.listdir(os.path.join(src, "Prefabs")))]
    quiz_prefabs = next(p for n, _, p, _ in SCREENS if n == "quiz")
    for name, scene_names, prefabs, _ in SCREENS:
        if name in ROUND_SCREENS:
            if prefabs is None:  # the map's: every prefab the quiz does not own
                prefabs = [p for p in every_prefab if p not in quiz_prefabs]
            shown = set(prefabs) | prefabs_in(src, scene_names)
            chars |= scene_texts(src, scene_names) | scene_texts(src, sorted(shown), "Prefabs")
    row = re.compile(r'\{Text_Screens::Id::(\w+),\s*("(?:[^"\\]|\\.)*"),\s*("(?:[^"\\]|\\.)*")\}')
    for root in text_dirs:
        for dirpath, _, names in os.walk(root):
            for n in names:
                if n in ROUND_TEXT_FILES:
                    with open(os.path.join(dirpath, n), encoding="utf-8") as f:
                        chars |= set(f.read())
                elif n == "Text_Screens.cpp":
                    with open(os.path.join(dirpath, n), encoding="utf-8") as f:
                        for m in row.finditer(f.read()):
                            if m.group(1) in ROUND_SCREEN_WORDS:
                                chars |= set(json.loads(m.group(2)) + json.loads(m.group(3)))
    stage = os.path.join(src, "VocabularyData", "stage%d" % ROUND_STAGE)
    if os.path.isfile(stage):
        with open(stage, encoding="utf-8-sig") as f:
            chars |= set(f.read())
    return {c for c in chars if c >= " "}


def named_somewhere(src, text_dirs):
    """Every file's base name (no extension) that a scene, prefab or the code mentions."""
    words = set()
    for root in [os.path.join(src, "Scenes"), os.path.join(src, "Prefabs"), *text_dirs]:
        for dirpath, _, names in os.walk(root):
            for n in names:
                if n.endswith((".json", ".cpp", ".h")):
                    with open(os.path.join(dirpath, n), encoding="utf-8", errors="replace") as f:
                        words |= set(re.findall(r"[A-Za-z_][A-Za-z0-9_]*", f.read()))
    return words


def plan(src, title, text_dirs=(), needs=None):
    """{package: [rel]} in need order, the scene table and the packages screens open without.

    needs: {"map": {rel}, "round": {rel}}, what the map and the first round
    open; without it the map holds everything every screen shares."""
    taken = {rel for rel, _, _, _ in title}
    packages = {"start": []}
    by_lang = title_packages(title)
    packages.update((name, []) for name in by_lang.values())
    later = {}
    for rel, glyphs, pkg, langs in title:
        if pkg:
            later.setdefault(pkg, []).append(rel)
        else:
            packages[by_lang[langs] if langs else "start"].append(first_name(rel) if glyphs else rel)
    every = []
    for root, dirs, names in os.walk(src):
        dirs.sort()
        for n in sorted(names):
            rel = os.path.relpath(os.path.join(root, n), src).replace(os.sep, "/")
            if n not in SKIP and not n.startswith("LICENSE"):
                every.append(rel)
    stem = {rel: os.path.splitext(rel)[0] for rel in every}
    prefabs = sorted(os.path.splitext(n)[0] for n in os.listdir(os.path.join(src, "Prefabs")))
    quiz_prefabs = set(next(p for n, _, p, _ in SCREENS if n == "quiz"))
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
    # The faces, the map's other pages and the music the map can start late.
    for face, name in FACES.items():
        if face in every:
            later[name] = [face]
            later[name + "-round"] = [round_name(face)]
            taken.add(face)
    pages = {}
    for rel in every:
        m = re.fullmatch(r"LoadImage/map/map(\d+)\.[a-z]+", rel)
        if m and int(m.group(1)) > 1 and rel not in taken:
            pages[int(m.group(1))] = [rel]
            taken.add(rel)
    for name, music in LATER_MUSIC.items():
        got = [rel for rel in every if rel not in taken and stem[rel] in {"Sound/BG/" + m for m in music}]
        taken.update(got)
        later[name] = later.get(name, []) + got
    # Then each screen's scene, art and music.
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
        # Its scene files (a prefab's file stays with the map: scenes of several screens show some).
        refs |= {"Scenes/" + s for s in scene_names}
        own = FOLDERS.get(name, [])
        late_name, late_prefabs, late_music, late_folders = QUIZ_LATE
        if name == "quiz":
            # The round's core is what its scenes and other prefabs name; the
            # rest of the result page's and the late music go behind it.
            core = referenced(src, "Scenes", scene_names) | referenced(src, "Prefabs", [p for p in shown if p not in late_prefabs])
            core = (core | {"Sound/BG/" + m for m in music}) - {"Sound/BG/" + m for m in late_music}
            late_refs = (referenced(src, "Prefabs", late_prefabs) | {"Sound/BG/" + m for m in late_music}) - core
            refs |= late_refs
            own = own + late_folders
        got = [rel for rel in every if rel not in taken and
               (stem[rel] in refs or any(rel.startswith(f) for f in own))]
        taken.update(got)
        if name == "quiz":
            late = [rel for rel in got if stem[rel] in late_refs or any(rel.startswith(f) for f in late_folders)]
            screen_files[late_name] = late
            got = [rel for rel in got if rel not in late]
        screen_files[name] = got
        wants[name] = (scene_names, {stem[rel] for rel in every if stem[rel] in refs or any(rel.startswith(f) for f in own)})
    # Whatever no scene names (loaded by code, shared, small) goes with the
    # map, but a big picture nothing names at all comes last.
    named = named_somewhere(src, text_dirs)
    rest = [rel for rel in every if rel not in taken and rel.endswith((".png", ".webp")) and
            os.path.getsize(os.path.join(src, rel)) > UNNAMED_BIG and os.path.basename(stem[rel]) not in named]
    taken.update(rest)
    shared = [rel for rel in every if rel not in taken]
    screen_files["map"] += shared
    if needs is not None:
        # The map holds what it opens and the small files; what the round
        # opens of the rest goes with the round, and the rest behind it.
        opened_map = needs.get("map", set()) | needs.get("map-shown", set())
        opened_round = needs.get("round", set()) | needs.get("intro", set())
        keep = [rel for rel in screen_files["map"] if rel in opened_map or not rel.endswith(MEDIA)]
        to_quiz = [rel for rel in screen_files["map"] if rel not in keep and rel in opened_round]
        screen_files[MAP_LATE] = [rel for rel in screen_files["map"] if rel not in keep and rel not in to_quiz]
        screen_files["map"] = keep
        if "map-shown" in needs:
            # What the map opens without showing it comes behind the round's
            # screen (and what its controllers are set up with stays: they
            # take it as the map starts).
            setup = configured(src, "Scenes", ["Scene_Menu"]) | configured(src, "Prefabs", sorted(prefabs_in(src, ["Scene_Menu"])))
            shown = needs["map-shown"]
            screen_files[MAP_SOON] = [rel for rel in keep if rel.endswith(MEDIA) and rel not in shown and stem[rel] not in setup]
            screen_files["map"] = [rel for rel in keep if rel not in screen_files[MAP_SOON]]
        screen_files["quiz"] += to_quiz
        if "intro" in needs:
            # The round's screen holds what its opening shows and its small
            # files; the rest of it comes right behind.
            # (and what its controllers are set up with, which they take as the screen starts).
            quiz_scenes = next(sc for n, sc, _, _ in SCREENS if n == "quiz")
            setup = configured(src, "Scenes", quiz_scenes)
            intro = needs["intro"]
            quiz = screen_files["quiz"]
            screen_files[QUIZ_ROUND] = [rel for rel in quiz if rel.endswith(MEDIA) and rel not in intro and
                                        stem[rel] not in setup]
            screen_files["quiz"] = [rel for rel in quiz if rel not in screen_files[QUIZ_ROUND]]
    # A scene needs every package holding a file it names, wherever it went
    # (not the packages it can do without for a moment).
    home = {stem[rel]: name for name, rels in screen_files.items() for rel in rels}
    playing = {}  # what a scene's screen plays on once its opening is over
    for name, (scene_names, stems) in wants.items():
        base = [] if name in TITLE else ["map"]
        # What every screen shares behind the round is put in once it is in.
        wait = base + sorted({home[x] for x in stems if x in home} - {"map", MAP_LATE, MAP_SOON, QUIZ_ROUND})
        for sc in scene_names:
            scenes[sc] = [n for n in wait if n != QUIZ_LATE[0] or sc in QUIZ_LATE_WAITED_BY]
            if name == "quiz" and screen_files.get(QUIZ_ROUND):
                playing[sc] = [QUIZ_ROUND]
    # In the order a child needs them: the title (its art per script right
    # behind what every language opens), the map, the first round's cut of
    # the face of the player's script (the page puts the simplified ones here
    # for its players), stage 1 and its screens, the whole cut face, the
    # map's music, the other faces, the other screens, then the stages in
    # turn with each map page before its first stage.
    ordered = {"start": packages.pop("start")}
    for name in by_lang.values():
        ordered[name] = packages.pop(name)
    ordered.update({"route": screen_files["route"], "map": screen_files["map"]})
    if "face-tc-round" in later:
        ordered["face-tc-round"] = later.pop("face-tc-round")
    for name in ("loading", "stage-1", "quiz", QUIZ_ROUND, MAP_SOON, QUIZ_LATE[0], MAP_LATE):
        ordered[name] = packages.pop(name, None) or screen_files.get(name, [])
    for name in ("face-tc", "map-music", "face-sc-round", "face-sc"):
        if name in later:
            ordered[name] = later.pop(name)
    ordered.update(later)
    later = {n: [] for n in later}  # (only their names from here on)
    for name in ("room", "notebook", "userdata", "parents"):
        ordered[name] = screen_files[name]
    for name, rels in packages.items():
        m = re.fullmatch(r"stage-(\d+)", name)
        page = (int(m.group(1)) + 4) // 5 if m else None
        if page in pages:
            ordered["map-%d" % page] = pages.pop(page)
        ordered[name] = rels
    for page, rels in sorted(pages.items()):
        ordered["map-%d" % page] = rels
    ordered["rest"] = rest
    # What a screen opens without, showing or starting it once it is in.
    meanwhile = [n for n in ordered if n in LATER_MUSIC or n in later or n in (QUIZ_ROUND, MAP_SOON, QUIZ_LATE[0], MAP_LATE) or
                 re.fullmatch(r"map-\d+", n)]
    return {k: v for k, v in ordered.items() if v}, scenes, meanwhile, playing


def webp_of(png, cache):
    """The picture as lossless WebP, pixel for pixel (Debian's webp), made once per picture."""
    with open(png, "rb") as f:
        data = f.read()
    out = os.path.join(cache, hashlib.sha256(data).hexdigest()[:24] + ".webp")
    if not os.path.isfile(out):
        # Its own name per thread: two files with the same bytes convert at once.
        tmp = out + ".%d.%d.tmp" % (os.getpid(), threading.get_ident())
        run = subprocess.run([CWEBP, "-quiet", "-lossless", "-exact", "-z", "9", "-mt", png, "-o", tmp],
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        if run.returncode != 0:
            sys.exit("pack.py: cwebp could not convert %s: %s" % (png, run.stderr.decode(errors="replace")))
        os.replace(tmp, out)
    with open(out, "rb") as f:
        small = f.read()
    # Kept as it is where WebP does not win.
    return small if len(small) < len(data) else None


CWEBP = shutil.which("cwebp") or "/usr/bin/cwebp"
# Fetched only when the game asks: never in the background, nor kept for offline play unless asked.
ON_DEMAND = tuple(n + "-full" for n in FACES.values())
VOICE_FOLDERS = ("Sound/Voice/", "Sound/VoiceSlow/")
# Speech, in mono: 22.05 kHz keeps every sound of a word (the hiss of an
# "s" lies at 5-9 kHz) and Vorbis's quality 1 keeps its spectrum within some
# 3 dB of the recording where a plain re-encode keeps 1.3 (README, "Voices
# on the web"), at two thirds of the bytes.
VOICE_RATE = "22050"
VOICE_QUALITY = "1"


def voice_of(ogg, cache):
    """A voice re-encoded for speech (Debian's vorbis-tools and sox), made once per voice."""
    with open(ogg, "rb") as f:
        data = f.read()
    # The stream's serial number, which oggenc would pick at random, comes
    # from the voice, and the dither is seeded: the same voice packs to the
    # same bytes on any machine, so a package's name changes only when its
    # content does.
    key = hashlib.sha256(data + VOICE_RATE.encode() + VOICE_QUALITY.encode() + b"serial").hexdigest()[:24]
    serial = str(int(key[:7], 16))
    out = os.path.join(cache, key + ".ogg")
    if not os.path.isfile(out):
        tmp_out = out + ".%d.%d.tmp" % (os.getpid(), threading.get_ident())
        with tempfile.TemporaryDirectory() as tmp:
            wav, small = os.path.join(tmp, "in.wav"), os.path.join(tmp, "small.wav")
            steps = [["oggdec", "-Q", "-o", wav, ogg],
                     # -G: the resampler never clips; a voice too loud for it is turned down instead.
                     # -R: the dither's noise from a fixed seed, the same on every run.
                     ["sox", "-R", "-G", wav, "-c", "1", "-r", VOICE_RATE, small],
                     ["oggenc", "-Q", "-q", VOICE_QUALITY, "-s", serial, "-o", tmp_out, small]]
            for step in steps:
                run = subprocess.run(step, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                if run.returncode != 0:
                    sys.exit("pack.py: %s failed on %s: %s (vorbis-tools and sox are needed; scripts/setup-web "
                             "installs them)" % (step[0], ogg, run.stderr.decode(errors="replace")))
        os.replace(tmp_out, out)
    with open(out, "rb") as f:
        small = f.read()
    return small if len(small) < len(data) else None


def main():
    src, out = sys.argv[1], sys.argv[2]
    title = read_list(sys.argv[3]) if len(sys.argv) > 3 else []
    text_dirs = sys.argv[4:]
    need_list = os.path.join(os.path.dirname(os.path.abspath(sys.argv[3])), "need-files.txt") if len(sys.argv) > 3 else ""
    needs = read_needs(need_list) if os.path.isfile(need_list) else None
    # A listed file that is gone would leave the title short: stop the build.
    gone = [f for f, _, _, _ in title if not os.path.isfile(os.path.join(src, f))]
    if gone:
        sys.exit("pack.py: the title's files are not all in %s: %s" % (src, ", ".join(gone)))
    if not os.path.isfile(CWEBP):
        sys.exit("pack.py: cwebp is needed (Debian's webp; scripts/setup-web installs it)")
    os.makedirs(out, exist_ok=True)
    packages, scenes, meanwhile, playing = plan(src, title, text_dirs, needs)
    made = {}  # cut-down faces' bytes, by the name they go under
    early = scene_texts(src, EARLY_SCENES)
    for rel, glyphs, _, _ in title:
        if glyphs:
            made[first_name(rel)] = subset(os.path.join(src, rel), "".join(sorted(set(glyphs) | early)))
    # A first round's cut holds the early one's glyphs too: it stands in for it.
    first_glyphs = {rel: set(glyphs) for rel, glyphs, _, _ in title if glyphs}
    in_round = round_characters(src, text_dirs)
    for face in FACES:
        if os.path.isfile(os.path.join(src, face)):
            glyphs = in_round | early | first_glyphs.get(face, set())
            made[round_name(face)] = subset(os.path.join(src, face), "".join(sorted(glyphs)))
    glyphs = drawn_characters(src, text_dirs)
    # The word face keeps every Latin letter: a word pack's English may have any accent.
    latin = "".join(chr(c) for c in [*range(0x20, 0x250), *range(0x2010, 0x2030), 0x20AC])
    for face in (*FACES, *SMALL_FACES):
        if os.path.isfile(os.path.join(src, face)):
            made[face] = subset(os.path.join(src, face), glyphs + (latin if face == "Fonts/word.ttf" else ""))
    # Pictures as lossless WebP, several at once.
    cache = os.path.join(os.path.dirname(os.path.abspath(out)), "webp-cache")
    os.makedirs(cache, exist_ok=True)
    pngs = [rel for rels in packages.values() for rel in rels if rel.endswith(".png")]
    voices = [rel for rels in packages.values() for rel in rels if rel.endswith(".ogg") and rel.startswith(VOICE_FOLDERS)]
    voice_cache = os.path.join(os.path.dirname(os.path.abspath(out)), "voice-cache")
    os.makedirs(voice_cache, exist_ok=True)
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        webps = dict(zip(pngs, pool.map(lambda rel: webp_of(os.path.join(src, rel), cache), pngs)))
        spoken = dict(zip(voices, pool.map(lambda rel: voice_of(os.path.join(src, rel), voice_cache), voices)))
    # The whole faces, fetched only for a word pack that needs a character
    # the cut ones lack.
    for face, name in FACES.items():
        if os.path.isfile(os.path.join(src, face)):
            whole = face.replace(".", "_full.", 1)
            with open(os.path.join(src, face), "rb") as f:
                made[whole] = f.read()
            packages[name + "-full"] = [whole]
    index = []
    wanted = set()
    langs_of = {name: list(langs) for langs, name in title_packages(title).items()}
    for name, rels in packages.items():
        blob = bytearray()
        entries = []
        for rel in rels:
            if rel in made:
                data = made[rel]
            elif webps.get(rel):
                data = webps[rel]
                rel = rel[:-len(".png")] + ".webp"
            elif spoken.get(rel):
                data = spoken[rel]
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
        # A language's title package is first and waited for by the title
        # only for its languages: the page turns the flags off for the others.
        index.append({"name": name, "file": file, "bytes": len(blob), "sha256": digest,
                      "first": name == "start" or name in langs_of, "title": name in TITLE or name in langs_of,
                      "files": entries})
        if name in langs_of:
            index[-1]["langs"] = langs_of[name]
        if name in ON_DEMAND:
            index[-1]["onDemand"] = True
    for old in os.listdir(out):
        if old.endswith(".pkg") and old not in wanted:
            os.remove(os.path.join(out, old))
    tmp = os.path.join(out, "packages.json.tmp")
    with open(tmp, "w") as f:
        json.dump({"packages": index, "scenes": scenes, "meanwhile": meanwhile, "playing": playing}, f,
                  separators=(",", ":"))
    os.replace(tmp, os.path.join(out, "packages.json"))


if __name__ == "__main__":
    main()
