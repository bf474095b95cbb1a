#!/usr/bin/python3
"""Rebuilds Pimo's sprites, the 32 hats, anchors.json and the sprite notes.

  tools/art/cat/build            (everything)
  tools/art/cat/build --keep-svg (also leaves the SVG sources in tools/art/out/svg)

Needs rsvg-convert (Debian librsvg2-bin) and python3-pil.
"""

import json
import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
CAT_DIR = os.path.join(ROOT, "Resources", "UI", "Cat")
HAT_DIR = os.path.join(ROOT, "Resources", "LoadImage", "Clothes")
SVG_OUT = os.path.join(ROOT, "tools", "art", "out", "svg")

from PIL import Image  # noqa: E402

import svg  # noqa: E402
from svg import Pen, svg_doc, f  # noqa: E402
import cat  # noqa: E402
import poses as P  # noqa: E402
import hats  # noqa: E402

# Hat sprites: 512 px square, shown 256 x 256 units at scale 1. They are drawn
# for a reference head HAT_HEAD_PX pixels wide whose crown is at HAT_SIT.
HAT_PX = hats.SIZE
HAT_SIT = hats.SIT
HAT_K = hats.K  # pixels per head unit in the hat drawings

# name: (pose function, shown size in units (w, h), pixels per pose unit k,
#        pose point at the sprite centre (cx, cy))
QUIZ = (1.2, (0.0, -34.0))
RESULT = (1.3, (0.0, -44.0))
MAP = (1.1, (0.0, -34.0))
ROOM = (1.55, (0.0, -40.0))
TEACH = (1.3, (0.0, -36.0))
TITLE = (1.95, (0.0, -42.0))

POSES = {}
for i, fn in enumerate([P.quiz0, P.quiz1, P.quiz2, P.quiz3, P.quiz4, P.quiz5,
                        P.quiz6, P.quiz7, P.quiz8, P.quiz9]):
    POSES[f"Quiz{i}"] = (fn, (220, 220)) + QUIZ
POSES["Run"] = (P.run, (240, 180), 1.2, (10.0, 18.0))
for i, fn in enumerate([P.result0, P.result1, P.result2, P.result3]):
    POSES[f"Result{i}"] = (fn, (240, 240)) + RESULT
POSES["ResultFail"] = (P.result_fail, (240, 240)) + RESULT
POSES["MapAwake"] = (P.map_awake, (200, 200)) + MAP
POSES["MapSleep"] = (P.map_sleep, (200, 200)) + MAP
POSES["MapJump"] = (P.map_jump, (200, 200)) + MAP
POSES["MapStartled"] = (P.map_startled, (200, 200)) + MAP
POSES["MapWait"] = (P.map_wait, (200, 200)) + MAP
POSES["MapZ"] = (P.map_z, (80, 80), 1.0, (10.0, -10.0))
POSES["RoomBody"] = (P.room_body, (280, 320)) + ROOM
POSES["RoomPose1"] = (P.room_pose1, (280, 320)) + ROOM
POSES["RoomPose2"] = (P.room_pose2, (280, 320)) + ROOM
POSES["RoomHead1"] = (lambda: P.room_head(1), (200, 180), ROOM[0], (0.0, P.HEAD_AT[1] - 24.0))
POSES["RoomHead2"] = (lambda: P.room_head(2), (200, 180), ROOM[0], (0.0, P.HEAD_AT[1] - 24.0))
POSES["TeachBody"] = (P.teach_body, (240, 240)) + TEACH
POSES["Title"] = (P.title, (360, 360)) + TITLE
POSES["Avatar"] = (P.avatar, (160, 160), 1.35, (0.0, -24.0))

# The paw: shoulder at PAW_SHOULDER_PX of a PAW_PX image, drawn at the teaching scale.
PAW_PX = (160, 112)
PAW_SHOULDER_PX = (124, 68)
# Blink: drawn at the title's scale about the point between the eyes.
BLINK_PX = (280, 120)
BLINK_EYES = (0.0, -6.0)  # head units, the centre of the closed-eyes picture

# Poses that carry no hat of their own.
NO_HAT = {"MapWait", "MapZ", "RoomBody"}


def render(svg_text, out_png, name):
    if "--keep-svg" in sys.argv:
        os.makedirs(SVG_OUT, exist_ok=True)
        with open(os.path.join(SVG_OUT, name + ".svg"), "w") as fh:
            fh.write(svg_text)
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as tmp:
        tmp.write(svg_text)
        path = tmp.name
    try:
        subprocess.run(["rsvg-convert", "-f", "png", "-o", out_png, path], check=True)
    finally:
        os.unlink(path)
    # Keep files small and deterministic: plain RGBA, maximum compression.
    im = Image.open(out_png).convert("RGBA")
    im.save(out_png, optimize=True)
    return im


def touches_edge(im):
    a = im.getchannel("A")
    w, h = im.size
    edges = [a.crop((0, 0, w, 1)), a.crop((0, h - 1, w, h)), a.crop((0, 0, 1, h)), a.crop((w - 1, 0, w, h))]
    return any(e.getextrema()[1] > 8 for e in edges)


def pose_px(point, k, centre, W, H):
    return (W / 2 + (point[0] - centre[0]) * k, H / 2 + (point[1] - centre[1]) * k)


def to_units(px, W, H):
    """Pixel position in a 2x sprite -> canvas units from its centre, y up."""
    return ((px[0] - W / 2) / 2, -(px[1] - H / 2) / 2)


def hat_anchor(head, k, centre, W, H):
    hx, hy, rot = head
    a = math.radians(rot)
    # the crown of the head, turned with the head (rot is clockwise on screen)
    sx = hx + (-cat.HEAD_TOP) * math.sin(a)
    sy = hy + cat.HEAD_TOP * math.cos(a)
    sit = to_units(pose_px((sx, sy), k, centre, W, H), W, H)
    scale = k / HAT_K
    # the hat sprite's centre lies (HAT_SIT below its centre) above the sit point
    d = (HAT_SIT[1] - HAT_PX / 2) / 2 * scale
    ccw = -rot
    c = math.radians(ccw)
    x = sit[0] - d * math.sin(c)
    y = sit[1] + d * math.cos(c)
    return {"x": round(x, 2), "y": round(y, 2), "rot": round(ccw, 2), "scale": round(scale, 4)}


def build_poses():
    os.makedirs(CAT_DIR, exist_ok=True)
    anchors = {"hatSize": [HAT_PX // 2, HAT_PX // 2]}
    info = {}
    warnings = []
    for name, (fn, size, k, centre) in POSES.items():
        W, H = size[0] * 2, size[1] * 2
        Pen.k = k
        pose = fn()
        ox, oy = pose_px((0, 0), k, centre, W, H)
        body = f'<g transform="translate({f(ox)},{f(oy)}) scale({f(k)})">{pose["svg"]}</g>'
        im = render(svg_doc(W, H, body), os.path.join(CAT_DIR, name + ".png"), name)
        if touches_edge(im):
            warnings.append(f"{name}: drawing touches the sprite edge")
        info[name] = (size, k, centre, pose["head"])
        if pose["head"] is not None and name not in NO_HAT:
            a = hat_anchor(pose["head"], k, centre, W, H)
            a["size"] = list(size)
            anchors[name] = a
        elif name in NO_HAT or pose["head"] is None:
            anchors.setdefault("_noHat", []).append(name)

    # the teaching paw
    k = TEACH[0]
    Pen.k = k
    paw = P.teach_paw()
    body = f'<g transform="translate({PAW_SHOULDER_PX[0]},{PAW_SHOULDER_PX[1]}) scale({f(k)})">{paw["svg"]}</g>'
    im = render(svg_doc(*PAW_PX, body), os.path.join(CAT_DIR, "TeachPaw.png"), "TeachPaw")
    if touches_edge(im):
        warnings.append("TeachPaw: drawing touches the sprite edge")

    # blink, at the title's scale
    k = TITLE[0]
    Pen.k = k
    bx, by = BLINK_PX[0] / 2 - BLINK_EYES[0] * k, BLINK_PX[1] / 2 - BLINK_EYES[1] * k
    body = f'<g transform="translate({f(bx)},{f(by)}) scale({f(k)})">{P.blink_patch()}</g>'
    im = render(svg_doc(*BLINK_PX, body), os.path.join(CAT_DIR, "Blink.png"), "Blink")
    if touches_edge(im):
        warnings.append("Blink: drawing touches the sprite edge")

    anchors["_noHat"] = sorted(set(anchors.get("_noHat", [])) | {"TeachPaw", "Blink"})
    extras = layout_notes(info)
    anchors["_layout"] = extras
    with open(os.path.join(CAT_DIR, "anchors.json"), "w") as fh:
        json.dump(anchors, fh, indent=2, ensure_ascii=False)
        fh.write("\n")
    return anchors, warnings


def layout_notes(info):
    """Offsets of the sprites that go together (all in units, y up, at the
    recommended shown sizes), written into anchors.json and the README."""
    notes = {}

    def centre_units(name, point):
        size, k, centre, _ = info[name]
        W, H = size[0] * 2, size[1] * 2
        u = to_units(pose_px(point, k, centre, W, H), W, H)
        return [round(u[0], 2), round(u[1], 2)]

    # heads on the room body: the head sprite's centre relative to the body's centre
    size_b, k_b, c_b, _ = info["RoomBody"]
    size_h, k_h, c_h, _ = info["RoomHead1"]
    head_centre_pose = c_h  # pose point at the head sprite's centre
    notes["RoomHeadOnRoomBody"] = centre_units("RoomBody", head_centre_pose)

    # paw on the teaching body: where the shoulder (the paw's pivot) goes
    notes["TeachPawShoulderOnTeachBody"] = centre_units("TeachBody", P.TEACH_SHOULDER)
    notes["TeachPawPivot"] = [round(PAW_SHOULDER_PX[0] / PAW_PX[0], 4), round(1 - PAW_SHOULDER_PX[1] / PAW_PX[1], 4)]
    notes["TeachPawSize"] = [PAW_PX[0] // 2, PAW_PX[1] // 2]
    # paw centre relative to the body centre, for a paw whose pivot is its centre
    sh = notes["TeachPawShoulderOnTeachBody"]
    notes["TeachPawCentreOnTeachBody"] = [round(sh[0] + (PAW_PX[0] / 2 - PAW_SHOULDER_PX[0]) / 2, 2),
                                          round(sh[1] - (PAW_PX[1] / 2 - PAW_SHOULDER_PX[1]) / 2, 2)]

    # blink: its centre relative to Title (scale 1) and MapAwake (scale k_map / k_title)
    for pose in ("Title", "MapAwake"):
        size, k, centre, head = info[pose]
        hx, hy, rot = head
        assert rot == 0, f"{pose} must face straight ahead for the blink"
        notes[f"BlinkOn{pose}"] = {"pos": centre_units(pose, (hx + BLINK_EYES[0], hy + BLINK_EYES[1])),
                                   "scale": round(k / TITLE[0], 4)}
    notes["BlinkSize"] = [BLINK_PX[0] // 2, BLINK_PX[1] // 2]

    # the z of the sleeping cat: a pleasant spot above its head, right side
    size, k, centre, head = info["MapSleep"]
    notes["MapZOnMapSleep"] = centre_units("MapSleep", (head[0] + 104, head[1] - 118))
    notes["MapWaitOnMapAwake"] = [0, 0]
    return notes


def build_hats():
    os.makedirs(HAT_DIR, exist_ok=True)
    warnings = []
    for n in range(1, 33):
        Pen.k = 1.0
        art = hats.draw(n)
        im = render(svg_doc(HAT_PX, HAT_PX, art), os.path.join(HAT_DIR, f"C{n}.png"), f"C{n}")
        if touches_edge(im):
            warnings.append(f"C{n}: drawing touches the sprite edge")
    return warnings


def main():
    anchors, w1 = build_poses()
    w2 = build_hats()
    for w in w1 + w2:
        print("warning:", w)
    print(f"wrote {len(POSES) + 2} cat sprites, 32 hats, anchors.json")


if __name__ == "__main__":
    main()
