#!/usr/bin/python3
"""Rebuilds the interface sprites, the map pictures and Resources/UI/manifest.json.

    /usr/bin/python3 tools/art/ui/build.py            # everything
    /usr/bin/python3 tools/art/ui/build.py Quiz Map   # only groups whose path contains a word
    /usr/bin/python3 tools/art/ui/build.py --sheet    # also write contact sheets to /tmp/pimo_ui_sheets

SVG is written to /tmp/pimo_ui_svg, rendered with rsvg-convert; map pictures and
full-screen backgrounds are converted to WebP with cwebp.
"""
import json
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
RES = os.path.join(ROOT, "Resources")
SVG_DIR = "/tmp/pimo_ui_svg"
SHEET_DIR = "/tmp/pimo_ui_sheets"

import svglib  # noqa: E402


class Sprite:
    def __init__(self, path, size, body, use, slice_=None, scale=2.0,
                 webp=False, defs="", extra=None):
        self.path = path            # resource path without extension, e.g. "UI/Quiz/CardBack"
        self.size = size            # shown size in canvas units
        self.body = body            # svg body (pixel coordinates)
        self.use = use
        self.slice = slice_
        self.scale = scale          # pixels per canvas unit
        self.webp = webp
        self.defs = defs
        self.extra = extra or {}

    @property
    def px(self):
        return (round(self.size[0] * self.scale), round(self.size[1] * self.scale))


REGISTRY = []


def add(path, size, body, use, slice_=None, **kw):
    REGISTRY.append(Sprite(path, size, body, use, slice_, **kw))


def render(sp):
    w, h = sp.px
    svg = svglib.svg_doc(w, h, sp.body, sp.defs)
    svg_path = os.path.join(SVG_DIR, sp.path + ".svg")
    os.makedirs(os.path.dirname(svg_path), exist_ok=True)
    with open(svg_path, "w", encoding="utf-8") as f:
        f.write(svg)
    out_base = os.path.join(RES, sp.path)
    os.makedirs(os.path.dirname(out_base), exist_ok=True)
    png = out_base + ".png" if not sp.webp else svg_path[:-4] + ".png"
    subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-o", png, svg_path],
                   check=True)
    if sp.webp:
        for ext in (".png",):
            if os.path.exists(out_base + ext):
                os.remove(out_base + ext)
        subprocess.run(["cwebp", "-quiet", "-q", "88", "-m", "6", png, "-o", out_base + ".webp"],
                       check=True)
    else:
        if os.path.exists(out_base + ".webp"):
            os.remove(out_base + ".webp")
        # drop the metadata chunks rsvg leaves, keep alpha
        subprocess.run(["convert", png, "-strip", "-define", "png:compression-level=9", "PNG32:" + png],
                       check=True)
    return sp.path


def write_manifest(points):
    import sprites
    entries = []
    for sp in sorted(REGISTRY, key=lambda s: s.path):
        if sp.path.startswith("LoadImage/map/"):
            continue
        e = {"path": sp.path, "size": list(sp.size), "px": list(sp.px)}
        if sp.slice:
            e["slice"] = list(sp.slice)
        e["use"] = sp.use
        e.update(sp.extra)
        entries.append(e)
    maps = []
    for sp in sorted(REGISTRY, key=lambda s: s.path):
        if sp.path.startswith("LoadImage/map/"):
            e = {"path": sp.path, "size": list(sp.size), "px": list(sp.px), "use": sp.use}
            e.update(sp.extra)
            maps.append(e)
    doc = {
        "about": ("Interface sprites. size = shown size in canvas units (720 high, centre "
                  "origin, y up); px = the picture's pixel size (2x art; map pages and full-screen "
                  "backgrounds 1.5x). slice = nine-slice borders [left, top, right, bottom] in PNG "
                  "pixels. labelCentre / contentCentre = where a label or inner picture goes, as an "
                  "offset in units from the sprite's centre. Paths have no extension. Map pictures "
                  "cover the whole 1560x720 canvas centred on (0, 0); mapPoints are canvas positions "
                  "for the 16:9 layout, and every page's path also passes through the straight row "
                  "y = -208..-217 used on narrow screens. The map screen rests its background at "
                  "(0, -247): with the pivot pivotForRestAtMinus247 (fraction of width, height "
                  "from the bottom-left) the picture then still covers the screen centred. scenery = "
                  "what a full-screen picture draws that a screen's edge must not cut (trees wholly "
                  "in or out, clouds not by the top edge): boxes [x0, y0, x1, y1] in units about "
                  "the picture's centre, y up."),
        "sprites": entries,
        "maps": maps,
        "mapPoints": points,
        "mapCaptions": {
            "about": "BtnName1..BtnName5 take the _TW pictures, BtnNameCN[0..4] the _CN ones, in this "
                     "order; each caption sits under its round Map/Icon<name> button",
            "order": list(sprites.MAP_CAPTIONS),
            "TW": [f"UI/Map/Btn{n}_TW" for n in sprites.MAP_CAPTIONS],
            "CN": [f"UI/Map/Btn{n}_CN" for n in sprites.MAP_CAPTIONS],
            "icons": [f"UI/Map/Icon{n}" for n in sprites.MAP_CAPTIONS],
        },
    }
    with open(os.path.join(RES, "UI", "manifest.json"), "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def contact_sheets():
    import gallery
    gallery.build(RES, SHEET_DIR)
    gallery.anchors(RES, SHEET_DIR)


def check_fonts():
    """Lettering falls back silently to another face when a font is missing:
    refuse to build instead."""
    for fam in (svglib.FONT_LATIN, svglib.FONT_TW, svglib.FONT_CN, svglib.FONT_JP):
        got = subprocess.run(["fc-match", "-f", "%{family}", f"{fam}:bold"], capture_output=True,
                             text=True).stdout
        if fam not in got.split(","):
            sys.exit(f"font '{fam}' is not installed (fc-match gives '{got}'); "
                     "install fonts-quicksand and fonts-noto-cjk")


def main(argv):
    check_fonts()
    sheet = "--sheet" in argv
    words = [a for a in argv if not a.startswith("--")]
    import sprites
    import maps
    sprites.define(add)
    points = maps.define(add)
    selected = [s for s in REGISTRY if not words or any(w in s.path for w in words)]
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as ex:
        for p in ex.map(render, selected):
            pass
    write_manifest(points)
    print(f"rendered {len(selected)} of {len(REGISTRY)} pictures")
    import check
    if check.main() != 0:
        sys.exit(1)
    if sheet:
        contact_sheets()
        print("sheets in", SHEET_DIR)


if __name__ == "__main__":
    main(sys.argv[1:])
