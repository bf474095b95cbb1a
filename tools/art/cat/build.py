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
POSES["Run"] = (P.run, (260, 220), 1.2, (0.0, -22.0))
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
    return {"x": round(x, 2) + 0.0, "y": round(y, 2) + 0.0, "rot": round(ccw, 2) + 0.0, "scale": round(scale, 4)}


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

    layout = layout_notes(info)
    write_json(os.path.join(CAT_DIR, "anchors.json"), anchors)
    write_json(os.path.join(CAT_DIR, "layout.json"), layout)
    write_readme(info, anchors, layout)
    return anchors, warnings


def write_json(path, data):
    """One entry a line: easy to read and to diff."""
    lines = []
    for k, v in data.items():
        lines.append(f"  {json.dumps(k)}: {json.dumps(v, ensure_ascii=False)}")
    with open(path, "w") as fh:
        fh.write("{\n" + ",\n".join(lines) + "\n}\n")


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
    notes["MapZOnMapSleep"] = centre_units("MapSleep", (head[0] + 132, head[1] - 150))
    notes["MapWaitOnMapAwake"] = [0, 0]
    return notes


USES = {
    "Quiz0": "quiz rounds: resting", "Quiz1": "right answer: cheering", "Quiz2": "right answer: hop and wink",
    "Quiz3": "right answer: sparkly eyes, hearts", "Quiz4": "right answer: laughing, arms wide",
    "Quiz5": "wrong answer: sad", "Quiz6": "wrong answer: never mind, a paw raised to cheer on", "Quiz7": "wrong answer: surprised",
    "Quiz8": "wrong answer: oops, a sheepish smile", "Quiz9": "time running short: alarmed",
    "Run": "end of a round: running off to the left (side view, faces left)",
    "Result0": "result page: entering, waving", "Result1": "one star", "Result2": "two stars",
    "Result3": "three stars: jumping with stars", "ResultFail": "failed round",
    "MapAwake": "map: awake (CatNormal)", "MapSleep": "map: asleep, eyes closed (CatSleep), without its z",
    "MapJump": "map: jumping at a page turn (CatJump)", "MapStartled": "map: startled on waking (CatShock)",
    "MapWait": "map: the cushion under the cat (CatWait), no cat in it",
    "MapZ": "map: the sleeping cat's Zz, its own sprite so it can float",
    "RoomBody": "cat room: the body without a head (catNormal)", "RoomPose1": "cat room: whole cat, delighted twirl (catChange1)",
    "RoomPose2": "cat room: whole cat, showing off the hat (catChange2)",
    "RoomHead1": "cat room: normal head for RoomBody (catHead1)", "RoomHead2": "cat room: beaming head for RoomBody (catHead2)",
    "TeachBody": "teaching panel: the cat without its raised arm", "Title": "title screen: big waving cat",
    "Avatar": "head only, for profile pictures (player info)",
}


def write_readme(info, anchors, layout):
    rows = []
    for name, (size, k, centre, head) in info.items():
        hat = "yes" if name in anchors else "no"
        rows.append(f"| {name} | {size[0] * 2}x{size[1] * 2} | {size[0]}x{size[1]} | {hat} | {USES.get(name, '')} |")
    paw = layout["TeachPawSize"]
    rows.append(f"| TeachPaw | {PAW_PX[0]}x{PAW_PX[1]} | {paw[0]}x{paw[1]} | no | teaching panel: the arm that turns about its shoulder |")
    bl = layout["BlinkSize"]
    rows.append(f"| Blink | {BLINK_PX[0]}x{BLINK_PX[1]} | {bl[0]}x{bl[1]} | no | closed eyes laid over Title or MapAwake for a blink |")
    L = layout
    text = f"""# Pimo's sprites

Generated by `tools/art/cat/build` (do not edit the PNGs by hand; change the
drawing in `tools/art/cat/` and rebuild). Look at them with `tools/art/gallery`.

All numbers are canvas units (the canvas is 720 units high), y up, measured
from the centre of the sprite they refer to. Every PNG is drawn at twice its
shown size ("2x art"): a sprite shown 220 x 220 units is 440 x 440 pixels.

## The sprites

| Sprite | PNG px | Shown size (units) | Wears a hat | Used for |
|---|---|---|---|---|
""" + "\n".join(rows) + f"""

Within a group the cat is drawn at one scale, so swapping poses (Quiz0..Quiz9,
Result0..ResultFail, the Map poses, the Room poses) never changes its size or
where it stands: give every pose of a group the same position and size.

## Hats

`Resources/LoadImage/Clothes/C1` .. `C32` are all {HAT_PX} x {HAT_PX} pixels, shown
{HAT_PX // 2} x {HAT_PX // 2} units at scale 1 (`hatSize` in anchors.json). Every hat is drawn
for the same head: the point where it rests on the crown of the head is pixel
({HAT_SIT[0]:g}, {HAT_SIT[1]:g}) of the picture, {(HAT_SIT[1] - HAT_PX / 2) / 2:g} units below its centre.

## anchors.json

One entry per pose that wears a hat, plus `hatSize`:

    "Quiz0": {{"x": .., "y": .., "rot": .., "scale": .., "size": [w, h]}}

- `size`: the pose's shown size (the widget's rectangle).
- `x`, `y`: the local position of the hat widget's centre (its pivot at the
  middle, rectangle `hatSize`) inside the pose widget, from the pose's centre.
- `rot`: the hat widget's local z rotation in degrees, counter-clockwise
  positive (the head is tilted by the same amount).
- `scale`: the hat widget's uniform local scale.

So: make the hat a child of the pose widget (centre anchors, the defaults),
rectangle `hatSize`, pivot (0.5, 0.5), local position (x, y), local z
rotation rot, scale (scale, scale). Positions are from the pose's centre
whatever the pose widget's own pivot is. If the pose widget is
shown bigger or smaller (a scene scales `AllCats` or `MenuCat`), scale the pose
widget itself and the hat follows; if instead you change the pose's rectangle,
multiply x, y and scale by the same factor.

Poses without a hat entry: RoomBody (its head carries the hat), MapWait,
MapZ, TeachPaw, Blink.

## layout.json: sprites that go together

All offsets are the position of the second sprite's centre in the first one,
at both sprites' shown sizes.

- Room heads: `RoomHead1` / `RoomHead2` sit on `RoomBody` at
  {L["RoomHeadOnRoomBody"]} (`RoomHeadOnRoomBody`). The heads have their own hat
  anchors; `RoomPose1` / `RoomPose2` are whole cats that replace body and head.
- Teaching paw: `TeachPaw` turns about the shoulder at pixel
  ({PAW_SHOULDER_PX[0]}, {PAW_SHOULDER_PX[1]}) of its {PAW_PX[0]} x {PAW_PX[1]} picture, which is the pivot
  {L["TeachPawPivot"]} (0..1, from its left and from its bottom;
  `TeachPawPivot`). With that pivot, place the paw at {L["TeachPawShoulderOnTeachBody"]} on
  `TeachBody` (`TeachPawShoulderOnTeachBody`) and draw it in front of the body.
  (With a centred pivot the paw's centre goes at {L["TeachPawCentreOnTeachBody"]}, but then it
  does not turn about the shoulder.) At rotation 0 the arm points left, 15 degrees
  above the horizontal, towards a frame on the cat's left; a negative rotation
  (clockwise) raises the paw, a positive one lowers it.
- Blink: `Blink` is the pair of closed eyes drawn at the title cat's scale
  (rectangle {L["BlinkSize"]}, `BlinkSize`; make it a child of the pose).
  On `Title` its centre goes at {L["BlinkOnTitle"]["pos"]}, scale {L["BlinkOnTitle"]["scale"]};
  on `MapAwake` at {L["BlinkOnMapAwake"]["pos"]}, scale {L["BlinkOnMapAwake"]["scale"]}
  (`BlinkOnTitle`, `BlinkOnMapAwake`). Both poses look straight ahead so the
  patch covers the open eyes exactly; draw it above the pose and below the hat.
- Zz: `MapZ` (rectangle [80, 80]) goes at {L["MapZOnMapSleep"]} on `MapSleep` (`MapZOnMapSleep`), above the
  sleeping cat's right ear. It looks good drifting up 10-20 units while it
  grows from 0.6 to 1 and fades, over about the 2.36 s of a snore.
- Cushion: `MapWait` has the size and centre of `MapAwake` (offset
  {L["MapWaitOnMapAwake"]}); draw it behind the cat. It fits under MapAwake, MapSleep and
  MapStartled; it is hidden while the cat jumps.
- `MapJump` is drawn in the same frame as `MapAwake`; the scene moves it up
  and down for the jump.
"""
    with open(os.path.join(CAT_DIR, "README.md"), "w") as fh:
        fh.write(text)


def build_hats():
    os.makedirs(HAT_DIR, exist_ok=True)
    warnings = []
    for n in range(1, 33):
        # Hats are mostly shown at 0.6 to 0.8 of their size, so their outline is
        # drawn a third heavier to match the cat's.
        Pen.k = 0.75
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
