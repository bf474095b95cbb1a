"""Pimo, drawn from parts: head (with expressions), body, arms, feet, tail.

Model units, y down. The head is drawn about its own centre: 200 units wide,
its crown (where a hat sits) at (0, HEAD_TOP). Poses place the head, body and
limbs in a pose space and the build script scales that to pixels.
"""

import math
import re
from svg import (Pen, shape, ellipse_d, line, thick_line, sparkle, f, OUT, CREAM,
                 CREAM_SH, TANGERINE, TANG_LIGHT, TANG_SH, STRIPE, PINK, PINK_SH,
                 EYE, WHITE, SKY, SKY_SH, CORAL, BUTTER, star_d, lighten)

HEAD_TOP = -82.0
HEAD_W = 200.0

HEAD_D = ("M0,-82 C60,-82 98,-54 100,-10 C103,40 64,78 0,78 "
          "C-64,78 -103,40 -100,-10 C-98,-54 -60,-82 0,-82 Z")
MUZZLE_D = ("M-52,34 C-52,10 -24,6 0,16 C24,6 52,10 52,34 "
            "C52,58 26,70 0,68 C-26,70 -52,58 -52,34 Z")


def _ear(side, droop=0.0):
    """side -1 = viewer's left. droop in degrees tips the ear outwards."""
    s = side
    outer = (f"M{f(s * 96)},-34 C{f(s * 102)},-76 {f(s * 98)},-108 {f(s * 88)},-120 "
             f"C{f(s * 80)},-128 {f(s * 58)},-110 {f(s * 28)},-76 Z")
    inner = (f"M{f(s * 84)},-50 C{f(s * 88)},-78 {f(s * 86)},-98 {f(s * 82)},-104 "
             f"C{f(s * 76)},-108 {f(s * 60)},-96 {f(s * 44)},-76 Z")
    body = shape(outer, TANGERINE, TANG_SH, off=(s * -3, 4)) + \
        f'<path d="{inner}" fill="{PINK}"/>'
    if droop:
        return f'<g transform="rotate({f(s * droop)} {f(s * 70)} -60)">{body}</g>'
    return body


def _eye_open(x, y, rx=15, ry=19, look=(0, 0), sparkle_eye=False):
    s = (f'<ellipse cx="{f(x)}" cy="{f(y)}" rx="{f(rx)}" ry="{f(ry)}" fill="{EYE}"/>'
         f'<circle cx="{f(x - rx * 0.3 + look[0])}" cy="{f(y - ry * 0.36 + look[1])}" r="{f(rx * 0.42)}" fill="{WHITE}"/>'
         f'<circle cx="{f(x + rx * 0.35 + look[0])}" cy="{f(y + ry * 0.35 + look[1])}" r="{f(rx * 0.18)}" fill="{WHITE}"/>')
    if sparkle_eye:
        s += f'<path d="{star_d(x + rx * 0.25, y + ry * 0.15, rx * 0.45, rx * 0.2, rounded=0)}" fill="{WHITE}" opacity="0.9"/>'
    return s


def _eyes(kind, fx):
    L, R = -40 + fx, 40 + fx
    y = -6
    if kind == "open":
        return _eye_open(L, y) + _eye_open(R, y)
    if kind == "look_left":
        return _eye_open(L, y, look=(-3, 0)) + _eye_open(R, y, look=(-3, 0))
    if kind == "sparkle":
        return _eye_open(L, y, 17, 21, sparkle_eye=True) + _eye_open(R, y, 17, 21, sparkle_eye=True)
    if kind == "happy":  # ^ ^
        return (line(f"M{f(L - 15)},{f(y + 6)} Q{f(L)},{f(y - 18)} {f(L + 15)},{f(y + 6)}", 7) +
                line(f"M{f(R - 15)},{f(y + 6)} Q{f(R)},{f(y - 18)} {f(R + 15)},{f(y + 6)}", 7))
    if kind == "closed":  # peaceful, sleeping
        return (line(f"M{f(L - 15)},{f(y)} Q{f(L)},{f(y + 12)} {f(L + 15)},{f(y)}", 7) +
                line(f"M{f(R - 15)},{f(y)} Q{f(R)},{f(y + 12)} {f(R + 15)},{f(y)}", 7))
    if kind == "wink":
        return (_eye_open(L, y) +
                line(f"M{f(R - 15)},{f(y + 4)} Q{f(R)},{f(y - 14)} {f(R + 15)},{f(y + 4)}", 7))
    if kind == "squeeze":  # > <
        return (line(f"M{f(L - 14)},{f(y - 12)} L{f(L + 12)},{f(y)} L{f(L - 14)},{f(y + 12)}", 7) +
                line(f"M{f(R + 14)},{f(y - 12)} L{f(R - 12)},{f(y)} L{f(R + 14)},{f(y + 12)}", 7))
    if kind == "wide":  # white round eyes, small pupils
        out = ""
        for x in (L, R):
            out += shape(ellipse_d(x, y - 2, 21, 24), WHITE, sw=5)
            out += f'<circle cx="{f(x)}" cy="{f(y)}" r="9" fill="{EYE}"/>'
            out += f'<circle cx="{f(x - 3)}" cy="{f(y - 4)}" r="3.5" fill="{WHITE}"/>'
        return out
    if kind == "sad":  # glossy, half-lidded from above
        out = ""
        for x in (L, R):
            out += _eye_open(x, y + 2, 15, 17)
            out += f'<ellipse cx="{f(x)}" cy="{f(y + 14)}" rx="11" ry="3" fill="{SKY}" opacity="0.85"/>'
        return out
    if kind == "cross":  # annoyed: heavy lids slanting down towards the nose
        out = ""
        for s in (-1, 1):
            x = s * 40 + fx
            yo, yi = y - 14, y - 1   # outer and inner end of the lid's edge
            lid = (f"M{f(x + 26 * s)},{f(y - 40)} L{f(x - 26 * s)},{f(y - 40)} "
                   f"L{f(x - 26 * s)},{f(yi - 4)} L{f(x + 26 * s)},{f(yo - 4)} Z")
            cid = Pen.uid()
            out += (f'<clipPath id="{cid}"><rect x="{f(x - 30)}" y="{f(y - 40)}" width="60" height="80"/></clipPath>'
                    f'<g clip-path="url(#{cid})">{_eye_open(x, y + 3, 15, 17, look=(0, 4))}'
                    f'<path d="{lid}" fill="{TANGERINE}"/></g>')
            out += line(f"M{f(x + 19 * s)},{f(yo - 6)} L{f(x - 17 * s)},{f(yi - 2)}", 7)
        return out
    raise ValueError(kind)


def _brows(kind, fx):
    L, R = -40 + fx, 40 + fx
    if kind == "sad":
        return (line(f"M{f(L - 14)},-34 Q{f(L)},-42 {f(L + 14)},-46", 6) +
                line(f"M{f(R + 14)},-34 Q{f(R)},-42 {f(R - 14)},-46", 6))
    if kind == "angry":
        return (line(f"M{f(L - 16)},-46 L{f(L + 14)},-34", 7) +
                line(f"M{f(R + 16)},-46 L{f(R - 14)},-34", 7))
    if kind == "up":
        return (line(f"M{f(L - 14)},-44 Q{f(L)},-54 {f(L + 14)},-46", 6) +
                line(f"M{f(R + 14)},-44 Q{f(R)},-54 {f(R - 14)},-46", 6))
    return ""


def _mouth(kind, fx):
    x = fx
    top = 24
    if kind == "smile":
        return line(f"M{f(x)},{top} L{f(x)},30 M{f(x - 17)},30 Q{f(x - 8)},40 {f(x)},30 Q{f(x + 8)},40 {f(x + 17)},30", 5)
    if kind in ("open", "big"):
        w = 20 if kind == "open" else 26
        h = 26 if kind == "open" else 34
        d = f"M{f(x - w)},29 Q{f(x)},35 {f(x + w)},29 Q{f(x + w * 0.9)},{29 + h} {f(x)},{29 + h} Q{f(x - w * 0.9)},{29 + h} {f(x - w)},29 Z"
        cid = Pen.uid()
        tongue = f'<ellipse cx="{f(x)}" cy="{f(29 + h)}" rx="{f(w * 0.62)}" ry="{f(h * 0.42)}" fill="{PINK}"/>'
        return (f'<clipPath id="{cid}"><path d="{d}"/></clipPath>'
                f'<path d="{d}" fill="#8A3B2E"/><g clip-path="url(#{cid})">{tongue}</g>'
                + line(d, 5) + line(f"M{f(x)},{top} L{f(x)},31", 5))
    if kind == "frown":
        return line(f"M{f(x)},{top} L{f(x)},31 M{f(x - 15)},44 Q{f(x)},30 {f(x + 15)},44", 5)
    if kind == "o":
        return line(f"M{f(x)},{top} L{f(x)},30", 5) + shape(ellipse_d(x, 42, 9, 11), "#8A3B2E", sw=5)
    if kind == "bigo":
        return shape(ellipse_d(x, 46, 14, 17), "#8A3B2E", sw=5) + \
            f'<ellipse cx="{f(x)}" cy="{54}" rx="8" ry="5" fill="{PINK}"/>'
    if kind == "wavy":
        return line(f"M{f(x - 20)},40 Q{f(x - 13)},32 {f(x - 7)},40 Q{f(x)},48 {f(x + 7)},40 Q{f(x + 13)},32 {f(x + 20)},40", 5)
    if kind == "pout":
        return line(f"M{f(x - 10)},40 Q{f(x)},34 {f(x + 10)},40", 5)
    if kind == "cry":
        d = f"M{f(x - 22)},44 Q{f(x)},28 {f(x + 22)},44 Q{f(x + 18)},56 {f(x)},56 Q{f(x - 18)},56 {f(x - 22)},44 Z"
        return f'<path d="{d}" fill="#8A3B2E"/>' + line(d, 5) + \
            f'<path d="M{f(x - 10)},53 Q{f(x)},47 {f(x + 10)},53 Q{f(x)},57 {f(x - 10)},53 Z" fill="{PINK}"/>'
    if kind == "cat":  # closed contented smile
        return line(f"M{f(x)},{top} L{f(x)},30 M{f(x - 20)},28 Q{f(x - 10)},42 {f(x)},30 Q{f(x + 10)},42 {f(x + 20)},28", 5)
    if kind == "small":
        return line(f"M{f(x)},{top} L{f(x)},29 M{f(x - 9)},31 Q{f(x - 4)},35 {f(x)},30 Q{f(x + 4)},35 {f(x + 9)},31", 4.5)
    raise ValueError(kind)


def head(eyes="open", mouth="smile", brows="", blush=0.55, fx=0.0, droop=0.0,
         extras=(), whiskers=True):
    """The head about its centre. fx shifts the face sideways for a turned head."""
    parts = [_ear(-1, droop), _ear(1, droop)]
    stripes = "".join(
        line(d, 9, STRIPE) for d in (
            f"M{f(fx * 0.4)},-80 L{f(fx * 0.4)},-58",
            f"M{f(-24 + fx * 0.4)},-76 L{f(-20 + fx * 0.4)},-60",
            f"M{f(24 + fx * 0.4)},-76 L{f(20 + fx * 0.4)},-60",
            "M-101,0 L-86,2", "M-100,16 L-87,15",
            "M101,0 L86,2", "M100,16 L87,15"))
    muzzle = f'<path d="{MUZZLE_D}" fill="{CREAM}" transform="translate({f(fx)},0)"/>'
    parts.append(shape(HEAD_D, TANGERINE, TANG_SH, TANG_LIGHT, off=(7, 8),
                       hl=(-52, -50, 26, 16, -30), extra=muzzle + stripes))
    if blush:
        bx = fx * 0.5  # a turned face keeps its far cheek inside the head
        parts.append(f'<ellipse cx="{f(-66 + bx)}" cy="24" rx="15" ry="9" fill="{PINK}" opacity="{blush}"/>'
                     f'<ellipse cx="{f(66 + bx)}" cy="24" rx="15" ry="9" fill="{PINK}" opacity="{blush}"/>')
    parts.append(_eyes(eyes, fx))
    parts.append(_brows(brows, fx))
    nose = f"M{f(fx - 10)},13 Q{f(fx)},9 {f(fx + 10)},13 Q{f(fx + 9)},22 {f(fx)},25 Q{f(fx - 9)},22 {f(fx - 10)},13 Z"
    parts.append(f'<path d="{nose}" fill="{PINK_SH}" stroke="{OUT}" stroke-width="{f(Pen.sw(4))}" stroke-linejoin="round"/>')
    parts.append(_mouth(mouth, fx))
    if whiskers:
        w = Pen.sw(4)
        for s in (-1, 1):
            x0 = s * 78 + fx * 0.6
            parts.append(f'<path d="M{f(x0)},26 L{f(x0 + s * 34)},20 M{f(x0)},34 L{f(x0 + s * 34)},38" '
                         f'stroke="{OUT}" stroke-width="{f(w)}" stroke-linecap="round" fill="none" opacity="0.75"/>')
    for e in extras:
        parts.append(_extra(e, fx))
    return "".join(parts)


def _extra(kind, fx):
    if kind == "tears":
        out = ""
        for s in (-1, 1):
            x = s * 40 + fx
            d = (f"M{f(x - 8)},8 C{f(x - 10)},30 {f(x - 14)},56 {f(x - 8 + s * 6)},74 "
                 f"L{f(x + 8 + s * 6)},74 C{f(x + 10)},54 {f(x + 8)},30 {f(x + 8)},8 Z")
            out += f'<path d="{d}" fill="{SKY}" opacity="0.9"/>'
            out += shape(f"M{f(x + s * 6)},62 C{f(x + s * 6 - 14)},82 {f(x + s * 6 + 14)},82 {f(x + s * 6)},62 Z", SKY, sw=4)
        return out
    if kind == "tear1":
        x = -48 + fx
        return shape(f"M{f(x)},6 C{f(x - 16)},30 {f(x + 16)},30 {f(x)},6 Z", SKY, light=WHITE, hl=(x - 3, 20, 3, 4), sw=4)
    if kind == "sweat":
        x = 92 + fx
        return shape(f"M{f(x)},-70 C{f(x - 20)},-40 {f(x + 20)},-40 {f(x)},-70 Z", SKY, SKY_SH, WHITE,
                     off=(2, 2), hl=(x - 4, -50, 3, 5), sw=4) + \
            shape(f"M{f(x - 190)},-40 C{f(x - 204)},-18 {f(x - 176)},-18 {f(x - 190)},-40 Z", SKY, sw=4)
    if kind == "anger":  # the little cross vein mark
        cx, cy = 68 + fx, -56
        d = ""
        for a in (45, 135, 225, 315):
            r = math.radians(a)
            x1, y1 = cx + 7 * math.cos(r), cy + 7 * math.sin(r)
            x2, y2 = cx + 24 * math.cos(r), cy + 24 * math.sin(r)
            d += f"M{f(x1 + 5 * math.cos(r + 1.57))},{f(y1 + 5 * math.sin(r + 1.57))} Q{f(x2)},{f(y2)} {f(x1 + 5 * math.cos(r - 1.57))},{f(y1 + 5 * math.sin(r - 1.57))} "
        return line(d, 8, CORAL)
    if kind == "blushlines":
        out = ""
        for s in (-1, 1):
            x = s * 66 + fx
            out += line(f"M{f(x - 8)},18 L{f(x - 12)},28 M{f(x)},18 L{f(x - 4)},28 M{f(x + 8)},18 L{f(x + 4)},28", 3.5, "#E8708F")
        return out
    raise ValueError(kind)


# ---------------------------------------------------------------- body parts

BODY_D = ("M-50,-6 C-66,18 -74,66 -64,98 C-56,120 56,120 64,98 "
          "C74,66 66,18 50,-6 Q0,-26 -50,-6 Z")
BELLY_D = "M-34,58 C-36,30 -18,22 0,22 C18,22 36,30 34,58 C34,90 18,104 0,104 C-18,104 -34,90 -34,58 Z"


def body(belly=True):
    extra = f'<path d="{BELLY_D}" fill="{CREAM}"/>' if belly else ""
    extra += line("M-66,60 L-50,62 M-68,78 L-52,78 M66,60 L50,62 M68,78 L52,78", 8, STRIPE)
    return shape(BODY_D, TANGERINE, TANG_SH, off=(6, 6), hl=(-34, 20, 12, 22, 20), extra=extra)


def foot(x, y, rot=0, rx=26, ry=15):
    d = ellipse_d(0, 0, rx, ry)
    toes = line(f"M{-rx * 0.3:.1f},{-ry * 0.2:.1f} L{-rx * 0.3:.1f},{ry * 0.5:.1f} "
                f"M{rx * 0.3:.1f},{-ry * 0.2:.1f} L{rx * 0.3:.1f},{ry * 0.5:.1f}", 4, CREAM_SH)
    return (f'<g transform="translate({f(x)},{f(y)}) rotate({f(rot)})">'
            + shape(d, CREAM, CREAM_SH, off=(3, 4), extra=toes) + "</g>")


def arm(x, y, angle, length=54, width=28, paw=True):
    """An arm from the shoulder (x, y); angle 0 points straight down, positive turns clockwise."""
    r = width / 2
    d = f"M{f(-r)},0 L{f(-r)},{f(length)} A{f(r)},{f(r)} 0 0 0 {f(r)},{f(length)} L{f(r)},0 A{f(r)},{f(r)} 0 0 0 {f(-r)},0 Z"
    pawd = f"M{f(-r)},{f(length - r * 0.6)} L{f(-r)},{f(length)} A{f(r)},{f(r)} 0 0 0 {f(r)},{f(length)} L{f(r)},{f(length - r * 0.6)} Z"
    extra = f'<path d="{pawd}" fill="{CREAM}"/>' if paw else ""
    return (f'<g transform="translate({f(x)},{f(y)}) rotate({f(angle)})">'
            + shape(d, TANGERINE, TANG_SH, off=(4, 3), extra=extra) + "</g>")


def tail(d, width=24):
    """Striped tail along path d (drawn from the body outwards), with a cream tip."""
    dash = f'stroke-dasharray="{f(width * 0.55)} {f(width * 1.1)}"'
    nums = re.findall(r"-?\d+(?:\.\d+)?", d)
    ex, ey = float(nums[-2]), float(nums[-1])
    # a cream tip: two discs exactly as wide as the tail, the second a little back along it
    cx, cy = float(nums[-4]), float(nums[-3])
    L = math.hypot(ex - cx, ey - cy) or 1
    bx, by = ex - (ex - cx) / L * width * 0.45, ey - (ey - cy) / L * width * 0.45
    return (thick_line(d, width, TANGERINE) +
            f'<path d="{d}" fill="none" stroke="{STRIPE}" stroke-width="{f(width)}" {dash} stroke-dashoffset="-{f(width * 1.6)}"/>'
            + f'<circle cx="{f(bx)}" cy="{f(by)}" r="{f(width / 2)}" fill="{CREAM}"/>'
            + f'<circle cx="{f(ex)}" cy="{f(ey)}" r="{f(width / 2)}" fill="{CREAM}"/>')


def sparkles(points, fill=BUTTER):
    return "".join(sparkle(x, y, r, fill) for x, y, r in points)


def note(x, y, s=1.0, fill=OUT):
    """A music note."""
    return (f'<g transform="translate({f(x)},{f(y)}) scale({f(s)})">'
            f'<ellipse cx="0" cy="0" rx="9" ry="7" transform="rotate(-20)" fill="{fill}"/>'
            f'<path d="M7,-2 L7,-34 Q16,-28 20,-18" fill="none" stroke="{fill}" stroke-width="{f(Pen.sw(5) / s)}" stroke-linecap="round"/></g>')


def heart(x, y, s=1.0, fill=CORAL):
    d = "M0,8 C-14,-2 -16,-14 -8,-18 C-3,-20 0,-16 0,-12 C0,-16 3,-20 8,-18 C16,-14 14,-2 0,8 Z"
    return f'<g transform="translate({f(x)},{f(y)}) scale({f(s)})">' + shape(d, fill, sw=5 / s * 0 + 5) + "</g>"


def shadow(cx, cy, rx, ry=None):
    return f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry or rx * 0.16)}" fill="#000" opacity="0.16"/>'
