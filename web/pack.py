#!/usr/bin/env python3
"""Packs Resources/ into the web page's content packages.

A package is its files' bytes one after another; packages.json lists, for
each package in the order the page wants them, its file name, size, SHA-256
and where each file lies in it. The page checks size and digest before it
unpacks anything, so a damaged download is fetched again, never half used.

    pack.py RESOURCES_DIR OUT_DIR
"""
import hashlib
import json
import os
import sys

# First what the title needs to show; the rest streams behind it, the biggest
# last. A file goes to the first group whose prefix matches.
GROUPS = [
    # The title draws its labels with its own small face; the two interface
    # faces (11 MiB) are needed only from the map on.
    ("fonts", ["Fonts/ui_"]),
    ("words", ["LoadImage/word/"]),
    ("voices", ["Sound/Voice/", "Sound/VoiceSlow/", "Sound/Alphabet/"]),
    ("music", ["Sound/BG/"]),
    ("start", [""]),
]
ORDER = ["start", "music", "fonts", "words", "voices"]
# The game starts once these are in; the title's loading bar waits for the rest.
FIRST = {"start", "music"}
SKIP = {"README.md"}


def main():
    src, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    files = {name: [] for name, _ in GROUPS}
    for root, dirs, names in os.walk(src):
        dirs.sort()
        for n in sorted(names):
            full = os.path.join(root, n)
            rel = os.path.relpath(full, src).replace(os.sep, "/")
            if n in SKIP:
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
