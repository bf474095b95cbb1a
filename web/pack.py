#!/usr/bin/env python3
"""Packs Resources/ into the web page's content packages.

A package is its files' bytes one after another; packages.json lists, for
each package in the order the page wants them, its file name, size, SHA-256
and where each file lies in it. The page checks size and digest before it
unpacks anything, so a damaged download is fetched again, never half used.

    pack.py RESOURCES_DIR OUT_DIR [TITLE_FILES]

TITLE_FILES (web/title-files.txt) lists what the title opens: that is the
first package, and the game starts as soon as it is in. A face listed as
"FILE | GLYPHS" is too big to come first: the first package holds only those
glyphs of it, as FILE_first (the engine draws with that until the face is
in), and the whole face streams with the rest.
"""
import hashlib
import json
import os
import subprocess
import sys
import tempfile

# What the title opens goes first (the list); the rest streams behind it, the
# biggest last. Any other file goes to the first group whose prefix matches.
GROUPS = [
    # The title draws its labels with its own small face; the two interface
    # faces (11 MiB) are needed only from the map on.
    ("fonts", ["Fonts/ui_"]),
    ("words", ["LoadImage/word/"]),
    ("voices", ["Sound/Voice/", "Sound/VoiceSlow/", "Sound/Alphabet/"]),
    ("music", ["Sound/BG/"]),
    ("screens", [""]),
]
ORDER = ["start", "screens", "music", "fonts", "words", "voices"]
# The game starts once this is in; the title's loading bar waits for the rest.
FIRST = {"start"}
SKIP = {"README.md"}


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
        args = ["-m", "fontTools.subset", face, "--text=" + glyphs, "--output-file=" + out,
                "--layout-features=*", "--no-hinting", "--desubroutinize"]
        # Whichever Python has it: the build's own may be another than Debian's.
        for python in dict.fromkeys([sys.executable, "/usr/bin/python3"]):
            if subprocess.run([python, *args], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0:
                with open(out, "rb") as f:
                    return f.read()
        sys.exit("pack.py: cannot cut %s down (python3-fonttools is needed; scripts/setup-web installs it)" % face)


def main():
    src, out = sys.argv[1], sys.argv[2]
    title = read_list(sys.argv[3]) if len(sys.argv) > 3 else []
    # A listed file that is gone would leave the title short: stop the build.
    gone = [f for f, _ in title if not os.path.isfile(os.path.join(src, f))]
    if gone:
        sys.exit("pack.py: the title's files are not all in %s: %s" % (src, ", ".join(gone)))
    os.makedirs(out, exist_ok=True)
    files = {name: [] for name in ORDER}
    made = {}  # the cut-down faces' bytes, by the name they go under
    for rel, glyphs in title:
        if glyphs:
            made[first_name(rel)] = subset(os.path.join(src, rel), glyphs)
            files["start"].append(first_name(rel))
        else:
            files["start"].append(rel)
    first = {rel for rel, glyphs in title if not glyphs}
    for root, dirs, names in os.walk(src):
        dirs.sort()
        for n in sorted(names):
            full = os.path.join(root, n)
            rel = os.path.relpath(full, src).replace(os.sep, "/")
            if n in SKIP or rel in first:
                continue
            for name, prefixes in GROUPS:
                if any(rel.startswith(p) for p in prefixes):
                    files[name].append(rel)
                    break
    index = []
    for name in ORDER:
        blob = bytearray()
        entries = []
        for rel in files[name]:
            if rel in made:
                data = made[rel]
            else:
                with open(os.path.join(src, rel), "rb") as f:
                    data = f.read()
            entries.append([rel, len(blob), len(data)])
            blob += data
        digest = hashlib.sha256(blob).hexdigest()
        # The digest in the name: a changed package is a new URL, so no cache
        # anywhere can hand out an old one under the new index.
        file = f"{name}-{digest[:12]}.pkg"
        for old in os.listdir(out):
            if old.startswith(name + "-") and old.endswith(".pkg") and old != file:
                os.remove(os.path.join(out, old))
        with open(os.path.join(out, file), "wb") as f:
            f.write(blob)
        index.append({"name": name, "file": file, "bytes": len(blob), "sha256": digest, "first": name in FIRST,
                      "files": entries})
    tmp = os.path.join(out, "packages.json.tmp")
    with open(tmp, "w") as f:
        json.dump({"packages": index}, f, separators=(",", ":"))
    os.replace(tmp, os.path.join(out, "packages.json"))


if __name__ == "__main__":
    main()
