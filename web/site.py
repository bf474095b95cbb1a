#!/usr/bin/env python3
"""Puts the web page's static folder together.

    site.py WEB_DIR OUT_DIR GAME_DIR PACKAGES_DIR VERSION

Copies the page's files, the game's JavaScript and WebAssembly (under names
with their digest, so an update fetches them only when they changed) and the
content packages into OUT_DIR; writes Brotli and gzip copies beside every
file that shrinks (the server sends them with Content-Encoding); and writes
into the service worker the list of everything it keeps for offline play,
with each file's digest, under a cache name that changes whenever any of
those files does.
"""
import base64
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

PAGE = ["index.html", "manifest.webmanifest", "icon-192.png", "icon-512.png", "icon-maskable-512.png", "icon.svg",
        "screenshot-title.webp", "screenshot-map.webp"]
# Compressed on the wire: what shrinks. Pictures and sounds in the packages
# are compressed already; the faces and texts among them are not.
SQUEEZE = (".html", ".js", ".wasm", ".json", ".webmanifest", ".svg", ".pkg")
# A copy is kept only when it saves this much.
WORTH = 0.9


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def write(path, data):
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def copy(src, dst):
    shutil.copyfile(src, dst + ".tmp")
    os.replace(dst + ".tmp", dst)


def brotli_bytes(data):
    try:
        import brotli  # Debian's python3-brotli
        return brotli.compress(data, quality=11)
    except ImportError:
        # The build's Python may be another than Debian's.
        run = subprocess.run(["/usr/bin/python3", "-c",
                              "import brotli,sys;sys.stdout.buffer.write(brotli.compress(sys.stdin.buffer.read(),quality=11))"],
                             input=data, capture_output=True)
        if run.returncode != 0:
            sys.exit("site.py: no Brotli (python3-brotli is needed; scripts/setup-web installs it)")
        return run.stdout


def squeeze(path):
    """PATH.br and PATH.gz beside PATH where they are worth it; made again only when PATH changed."""
    with open(path, "rb") as f:
        data = f.read()
    for ext, pack in ((".br", brotli_bytes), (".gz", lambda d: gzip.compress(d, 9, mtime=0))):
        out = path + ext
        if os.path.isfile(out) and os.path.getmtime(out) >= os.path.getmtime(path):
            continue
        small = pack(data)
        if len(small) < WORTH * len(data):
            write(out, small)
        elif os.path.isfile(out):
            os.remove(out)


def main():
    web, out, game, packages, version = sys.argv[1:6]
    os.makedirs(os.path.join(out, "js"), exist_ok=True)
    os.makedirs(os.path.join(out, "packages"), exist_ok=True)
    keep = []
    for name in PAGE:
        copy(os.path.join(web, name), os.path.join(out, name))
        keep.append(name)
    # The loading screen's picture inside the page: it paints with the page's
    # first bytes, and no request for it competes with the game's.
    with open(os.path.join(web, "icon.svg"), "rb") as f:
        icon = "data:image/svg+xml;base64," + base64.b64encode(f.read()).decode()
    with open(os.path.join(web, "index.html"), encoding="utf-8") as f:
        page = f.read().replace('src="icon.svg"', f'src="{icon}"').replace('href="icon.svg"', f'href="{icon}"')
    write(os.path.join(out, "index.html"), page.encode())
    for name in sorted(os.listdir(os.path.join(web, "js"))):
        if name.endswith(".js"):
            copy(os.path.join(web, "js", name), os.path.join(out, "js", name))
            keep.append("js/" + name)
    # The game's script and WebAssembly under names with their digest.
    named = {}
    for name in ("pimo.js", "pimo.wasm"):
        src = os.path.join(game, name)
        root, ext = os.path.splitext(name)
        named[name] = f"{root}-{sha256(src)[:12]}{ext}"
        dst = os.path.join(out, named[name])
        if not os.path.isfile(dst):
            copy(src, dst)
        keep.append(named[name])
    with open(os.path.join(packages, "packages.json")) as f:
        index = json.load(f)
    wanted = {p["file"] for p in index["packages"]}
    for name in sorted(wanted):
        dst = os.path.join(out, "packages", name)
        if not os.path.isfile(dst):
            copy(os.path.join(packages, name), dst)
        keep.append("packages/" + name)
    wasm = os.path.join(out, named["pimo.wasm"])
    # The WebAssembly's size and digest beside the packages', for the page's
    # progress bar and its check of what arrived.
    index["wasm"] = {"file": named["pimo.wasm"], "bytes": os.path.getsize(wasm), "sha256": sha256(wasm)}
    index["game"] = {"file": named["pimo.js"]}
    write(os.path.join(out, "packages", "packages.json"), json.dumps(index, separators=(",", ":")).encode())
    keep.append("packages/packages.json")
    # What an older build left behind.
    current = set(keep) | {"sw.js"}
    for dirpath, _, names in os.walk(out):
        for n in names:
            rel = os.path.relpath(os.path.join(dirpath, n), out).replace(os.sep, "/")
            plain = rel[:-3] if rel.endswith((".br", ".gz")) else rel
            if plain not in current:
                os.remove(os.path.join(dirpath, n))
    files = []
    digest = hashlib.sha256()
    # What the game fetches only when it asks for it is not filled in for offline play.
    on_demand = {"packages/" + p["file"] for p in index["packages"] if p.get("onDemand")}
    for name in sorted(set(keep) - on_demand):
        d = sha256(os.path.join(out, name))
        digest.update(name.encode() + b"\0" + bytes.fromhex(d))
        # The page itself is kept as the folder it is served as.
        files.append(["./" if name == "index.html" else name, d[:16]])
    build = {"cache": f"pimo-{version}-{digest.hexdigest()[:16]}", "files": files}
    with open(os.path.join(web, "sw.js")) as f:
        sw = f.read()
    marker = '/*@BUILD@*/ { cache: "pimo-dev", files: [] }'
    if marker not in sw:
        sys.exit("site.py: sw.js has no place for the file list")
    sw = sw.replace(marker, json.dumps(build, separators=(",", ":")))
    write(os.path.join(out, "sw.js"), sw.encode())
    for name in keep + ["sw.js"]:
        if name.endswith(SQUEEZE):
            squeeze(os.path.join(out, name))


if __name__ == "__main__":
    main()
