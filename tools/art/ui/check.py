#!/usr/bin/python3
"""Checks Resources/UI/manifest.json against the pictures on disk: every path
exists and decodes, its pixel size is the one listed, nine-slice borders fit
inside the picture, and the map points lie inside the 4:3 middle of the map.
Exits non-zero on the first kind of fault found (all faults are printed)."""
import json
import os
import sys

from PIL import Image

RES = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "..", "Resources"))


def find(path):
    for ext in (".png", ".webp"):
        p = os.path.join(RES, path + ext)
        if os.path.exists(p):
            return p
    return None


def main():
    man = json.load(open(os.path.join(RES, "UI", "manifest.json"), encoding="utf-8"))
    faults = []
    for e in man["sprites"] + man["maps"]:
        f = find(e["path"])
        if not f:
            faults.append(f"{e['path']}: no file")
            continue
        try:
            im = Image.open(f)
            im.load()
        except Exception as ex:  # noqa: BLE001
            faults.append(f"{e['path']}: does not decode ({ex})")
            continue
        if list(im.size) != e["px"]:
            faults.append(f"{e['path']}: {im.size} px on disk, manifest says {e['px']}")
        if f.endswith(".png") and im.mode != "RGBA":
            faults.append(f"{e['path']}: PNG without alpha ({im.mode})")
        if "slice" in e:
            l, t, r, b = e["slice"]
            if min(e["slice"]) < 0 or l + r >= im.width or t + b >= im.height:
                faults.append(f"{e['path']}: slice {e['slice']} does not fit {im.size}")
    for page, pts in man["mapPoints"].items():
        if len(pts) != 5:
            faults.append(f"mapPoints {page}: {len(pts)} points")
        for x, y in pts:
            if abs(x) > 420 or abs(y) > 300:
                faults.append(f"mapPoints {page}: ({x}, {y}) outside the 4:3 middle")
    for key in ("TW", "CN", "icons"):
        for p in man["mapCaptions"][key]:
            if not find(p):
                faults.append(f"mapCaptions: {p} missing")
    for line in faults:
        print(line)
    print(f"{len(man['sprites']) + len(man['maps'])} pictures checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
