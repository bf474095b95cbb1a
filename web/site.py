#!/usr/bin/env python3
"""Puts the web page's static folder together.

    site.py WEB_DIR OUT_DIR GAME_DIR PACKAGES_DIR VERSION

Copies the page's files, the game's JavaScript and WebAssembly and the
content packages into OUT_DIR, and writes into the service worker the list
of everything it keeps for offline play, under a cache name that changes
whenever any of those files does.
"""
import hashlib
import json
import os
import shutil
import sys

PAGE = ["index.html", "pimo-web.js", "manifest.webmanifest", "icon-192.png", "icon-512.png", "icon.svg"]
GAME = ["pimo.js", "pimo.wasm"]


def copy(src, dst):
    tmp = dst + ".tmp"
    shutil.copyfile(src, tmp)
    os.replace(tmp, dst)


def main():
    web, out, game, packages, version = sys.argv[1:6]
    os.makedirs(out, exist_ok=True)
    keep = []
    for name in PAGE:
        copy(os.path.join(web, name), os.path.join(out, name))
        keep.append(name)
    for name in GAME:
        copy(os.path.join(game, name), os.path.join(out, name))
        keep.append(name)
    os.makedirs(os.path.join(out, "packages"), exist_ok=True)
    with open(os.path.join(packages, "packages.json")) as f:
        index = json.load(f)
    wanted = {"packages.json"} | {p["file"] for p in index["packages"]}
    for name in os.listdir(os.path.join(out, "packages")):
        if name not in wanted:
            os.remove(os.path.join(out, "packages", name))
    for name in sorted(wanted - {"packages.json"}):
        copy(os.path.join(packages, name), os.path.join(out, "packages", name))
        keep.append("packages/" + name)
    # The WebAssembly's size and digest beside the packages', for the page's
    # progress bar and its check of what arrived.
    with open(os.path.join(out, "pimo.wasm"), "rb") as f:
        wasm = f.read()
    index["wasm"] = {"file": "pimo.wasm", "bytes": len(wasm), "sha256": hashlib.sha256(wasm).hexdigest()}
    with open(os.path.join(out, "packages", "packages.json.tmp"), "w") as f:
        json.dump(index, f, separators=(",", ":"))
    os.replace(os.path.join(out, "packages", "packages.json.tmp"), os.path.join(out, "packages", "packages.json"))
    keep.append("packages/packages.json")
    digest = hashlib.sha256()
    for name in sorted(keep):
        with open(os.path.join(out, name), "rb") as f:
            digest.update(name.encode() + b"\0" + hashlib.sha256(f.read()).digest())
    with open(os.path.join(web, "sw.js")) as f:
        sw = f.read()
    sw = sw.replace('"@CACHE@"', json.dumps(f"pimo-{version}-{digest.hexdigest()[:16]}"))
    sw = sw.replace("[/*@FILES@*/]", json.dumps(["./"] + sorted(keep)))
    with open(os.path.join(out, "sw.js.tmp"), "w") as f:
        f.write(sw)
    os.replace(os.path.join(out, "sw.js.tmp"), os.path.join(out, "sw.js"))


if __name__ == "__main__":
    main()
