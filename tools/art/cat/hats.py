"""The 32 hats of the cat room, one drawing each, in hat pixels.

Every hat is a SIZE x SIZE picture drawn for the same reference head: a head
HEAD_PX pixels wide whose crown (the top of the head, where a hat rests) is at
SIT. So one anchor per pose places any hat. Hats overlap the crown a little,
as a worn hat does; the halo floats above it.
"""

import math
from svg import (Pen, shape, ellipse_d, rrect_d, poly_d, round_poly_d, star_d, line,
                 thick_line, sparkle, f, lighten, OUT, CREAM, CREAM_SH, BUTTER, BUTTER_SH,
                 TANGERINE, TANG_SH, CORAL, CORAL_SH, SKY, SKY_SH, MINT, MINT_SH,
                 LILAC, LILAC_SH, PINK, PINK_SH, LEAF, LEAF_SH, WOOD, WOOD_SH, WHITE,
                 GOLD, GOLD_SH, GOLD_LIGHT, SILVER, SILVER_SH, SILVER_LIGHT)

SIZE = 512
SIT = (256.0, 340.0)
K = 1.8               # hat pixels per head unit
HEAD_PX = 200 * K     # 360
C, S = SIT

NAVY = "#44507A"
NAVY_SH = "#343E63"
PLUM = "#5E4B73"
PLUM_SH = "#4A3A5C"
RED = "#F0524A"
RED_SH = "#D33F3A"
STRAW = "#F4CF7A"
STRAW_SH = "#DDB15A"
PUMPKIN = "#FF8A2A"
PUMPKIN_SH = "#E8741C"
BROWN_HAIR = "#8A5A3C"
BROWN_HAIR_SH = "#734730"


def dome(cx, yb, w, h, fill, sh, curve=14, hl=True, extra=""):
    """A rounded crown from y = yb (its lower edge, slightly curved) up h."""
    x0, x1 = cx - w / 2, cx + w / 2
    d = (f"M{f(x0)},{f(yb)} C{f(x0)},{f(yb - h * 1.32)} {f(x1)},{f(yb - h * 1.32)} {f(x1)},{f(yb)} "
         f"Q{f(cx)},{f(yb + curve)} {f(x0)},{f(yb)} Z")
    return shape(d, fill, sh, off=(w * 0.05, h * 0.07),
                 hl=(cx - w * 0.22, yb - h * 0.72, w * 0.12, h * 0.14, -30) if hl else None, extra=extra)


def band(cx, y, w, h, fill, sh, curve=12, extra=""):
    """A band that wraps round the head: its top and bottom edges bow downwards."""
    x0, x1 = cx - w / 2, cx + w / 2
    d = (f"M{f(x0)},{f(y)} Q{f(cx)},{f(y + curve)} {f(x1)},{f(y)} L{f(x1)},{f(y + h)} "
         f"Q{f(cx)},{f(y + h + curve)} {f(x0)},{f(y + h)} Z")
    return shape(d, fill, sh, off=(3, 4), extra=extra)


def brim(cx, cy, rx, ry, fill, sh, hl=False):
    return shape(ellipse_d(cx, cy, rx, ry), fill, sh, off=(rx * 0.04, ry * 0.22),
                 hl=(cx - rx * 0.5, cy - ry * 0.3, rx * 0.22, ry * 0.2) if hl else None)


def gem(cx, cy, r, fill, sh, kind="round"):
    if kind == "diamond":
        d = poly_d([(cx, cy - r * 1.25), (cx + r, cy), (cx, cy + r * 1.25), (cx - r, cy)])
    else:
        d = ellipse_d(cx, cy, r, r * 1.1)
    return shape(d, fill, sh, WHITE, off=(r * 0.2, r * 0.25), hl=(cx - r * 0.35, cy - r * 0.4, r * 0.3, r * 0.22, -30), sw=5)


def twinkles(points, fill=WHITE):
    return "".join(sparkle(x, y, r, fill, sw=4) for x, y, r in points)


def flower(cx, cy, r, petal, petal_sh, centre=BUTTER):
    out = ""
    for i in range(5):
        a = math.radians(-90 + i * 72)
        out += shape(ellipse_d(cx + r * 0.62 * math.cos(a), cy + r * 0.62 * math.sin(a), r * 0.5, r * 0.5), petal, petal_sh, off=(2, 3), sw=5)
    out += shape(ellipse_d(cx, cy, r * 0.36, r * 0.36), centre, BUTTER_SH, off=(2, 2), sw=5)
    return out


def leaf(cx, cy, length, angle, fill=LEAF, sh=LEAF_SH):
    d = f"M0,0 C{f(length * 0.3)},{f(-length * 0.3)} {f(length * 0.8)},{f(-length * 0.25)} {f(length)},0 C{f(length * 0.8)},{f(length * 0.25)} {f(length * 0.3)},{f(length * 0.3)} 0,0 Z"
    return (f'<g transform="translate({f(cx)},{f(cy)}) rotate({f(angle)})">' + shape(d, fill, sh, off=(2, 3), sw=5)
            + line(f"M4,0 L{f(length * 0.8)},0", 3.5, sh) + "</g>")


# ------------------------------------------------------------------ the hats

def h1():  # student cap
    out = brim(C, S + 30, 130, 26, NAVY, NAVY_SH)  # visor seen from the front
    out += dome(C, S + 22, 280, 140, SKY, SKY_SH, curve=20)
    out += band(C, S - 4, 278, 28, WHITE, "#E8EEF5", curve=18)
    out += shape(star_d(C, S - 70, 26, 12, rounded=3), BUTTER, BUTTER_SH, off=(1, 2), sw=5)
    out += shape(f"M{C - 110},{S + 24} Q{C},{S + 60} {C + 110},{S + 24} Q{C + 80},{S + 72} {C},{S + 74} Q{C - 80},{S + 72} {C - 110},{S + 24} Z",
                 NAVY, NAVY_SH, off=(2, 4), hl=(C - 40, S + 50, 30, 6))
    return out


def h2():  # little red flower
    out = leaf(C + 70, S + 10, 84, 160) + leaf(C + 96, S + 4, 76, 30)
    out += flower(C + 82, S - 24, 72, RED, RED_SH)
    return out


def h3():  # children's cap with a propeller
    segs = [CORAL, BUTTER, SKY, MINT]
    x0 = C - 140
    w = 280
    h = 150
    d = (f"M{x0},{S + 24} C{x0},{S + 24 - h * 1.3} {x0 + w},{S + 24 - h * 1.3} {x0 + w},{S + 24} "
         f"Q{C},{S + 44} {x0},{S + 24} Z")
    stripes = ""
    for i, col in enumerate(segs):
        xa = x0 + i * w / 4
        stripes += f'<path d="M{f(C)},{S - 180} L{f(xa - 30)},{S + 60} L{f(xa + w / 4 + 30 - 60)},{S + 60} Z" fill="{col}"/>'
    # segments fan out from the top
    stripes = ""
    for i, col in enumerate(segs):
        a0 = x0 + i * w / 4 - (30 if i == 0 else 0)
        a1 = x0 + (i + 1) * w / 4 + (30 if i == 3 else 0)
        stripes += f'<path d="M{f(C)},{S - 150} L{f(a0)},{S + 60} L{f(a1)},{S + 60} Z" fill="{col}"/>'
    stripes += f'<path d="{d}" fill="#000" opacity="0.0"/>'
    out = shape(d, CORAL, None, extra=stripes)
    out += shape(f"M{x0 + 10},{S + 20} Q{C},{S + 62} {x0 + w - 10},{S + 20} L{x0 + w + 60},{S + 46} Q{C + 80},{S + 92} {C + 20},{S + 78} Z",
                 NAVY, NAVY_SH, off=(2, 4))  # the peak, turned a little to the side
    out += line(f"M{C},{S - 150} L{C},{S - 184}", 8)
    out += shape(f"M{C},{S - 190} C{C - 40},{S - 226} {C - 100},{S - 210} {C - 100},{S - 190} C{C - 100},{S - 176} {C - 40},{S - 176} {C},{S - 190} Z",
                 BUTTER, BUTTER_SH, off=(2, 3), sw=5)
    out += shape(f"M{C},{S - 190} C{C + 40},{S - 204} {C + 100},{S - 206} {C + 100},{S - 190} C{C + 100},{S - 172} {C + 40},{S - 160} {C},{S - 190} Z",
                 SKY, SKY_SH, off=(2, 3), sw=5)
    out += shape(ellipse_d(C, S - 190, 12, 12), CORAL, CORAL_SH, off=(1, 2), sw=5)
    return out


def _top_hat(body, body_sh, band_col, band_sh, w=170, h=210, brim_rx=150, extra=""):
    out = brim(C, S + 14, brim_rx, 36, body, body_sh)
    x0, x1 = C - w / 2, C + w / 2
    top = S + 4 - h
    d = (f"M{x0},{S + 8} L{x0 - 6},{top + 10} Q{x0 - 6},{top} {x0 + 10},{top} L{x1 - 10},{top} "
         f"Q{x1 + 6},{top} {x1 + 6},{top + 10} L{x1},{S + 8} Q{C},{S + 30} {x0},{S + 8} Z")
    out += shape(d, body, body_sh, off=(12, 0), hl=(x0 + 26, top + 80, 10, 60), light=lighten(body, 0.25), extra=extra)
    out += shape(ellipse_d(C, top + 4, w / 2 + 6, 18), lighten(body, 0.12), body_sh, off=(3, -4))
    out += band(C, S - 52, w + 2, 34, band_col, band_sh, curve=16)
    return out


def h4():  # top hat
    return _top_hat(PLUM, PLUM_SH, CORAL, CORAL_SH)


def h5():  # totem hat
    x0, x1, top = C - 110, C + 110, S - 230
    d = (f"M{x0},{S + 20} L{x0 + 14},{top + 40} Q{x0 + 20},{top} {C},{top - 6} Q{x1 - 20},{top} {x1 - 14},{top + 40} "
         f"L{x1},{S + 20} Q{C},{S + 44} {x0},{S + 20} Z")
    deco = ""
    # zigzag bands
    for y, col in ((S - 10, CORAL), (S - 170, MINT)):
        pts = [(x0 - 20 + i * 24, y + (0 if i % 2 == 0 else -22)) for i in range(12)]
        deco += line(poly_d(pts, close=False), 12, col)
    # the totem face
    deco += shape(poly_d([(C - 70, S - 120), (C - 20, S - 120), (C - 45, S - 80)]), BUTTER, BUTTER_SH, off=(1, 2), sw=5)
    deco += shape(poly_d([(C + 20, S - 120), (C + 70, S - 120), (C + 45, S - 80)]), BUTTER, BUTTER_SH, off=(1, 2), sw=5)
    deco += f'<circle cx="{C - 45}" cy="{S - 108}" r="7" fill="{OUT}"/><circle cx="{C + 45}" cy="{S - 108}" r="7" fill="{OUT}"/>'
    deco += shape(rrect_d(C - 40, S - 66, 80, 22, 10), RED, RED_SH, off=(1, 2), sw=5)
    out = ""
    # feathers behind
    for ang, col, sh in ((-28, SKY, SKY_SH), (0, CORAL, CORAL_SH), (28, MINT, MINT_SH)):
        out += (f'<g transform="rotate({ang} {C} {top + 20})">' +
                shape(f"M{C},{top + 20} C{C - 34},{top - 20} {C - 26},{top - 80} {C},{top - 100} C{C + 26},{top - 80} {C + 34},{top - 20} {C},{top + 20} Z",
                      col, sh, off=(3, 3), sw=5) + line(f"M{C},{top + 10} L{C},{top - 80}", 4, sh) + "</g>")
    out += shape(d, WOOD, WOOD_SH, off=(8, 6), hl=(x0 + 40, top + 60, 12, 40), extra=deco)
    return out


def h6():  # pink knit hat
    out = ""
    d = (f"M{C - 150},{S + 10} C{C - 160},{S - 200} {C + 160},{S - 200} {C + 150},{S + 10} Z")
    ribs = "".join(line(f"M{C + x},{S - 160} Q{C + x * 1.25},{S - 60} {C + x * 1.3},{S + 10}", 5, PINK_SH) for x in range(-100, 101, 40))
    out += shape(d, PINK, PINK_SH, off=(8, 8), hl=(C - 70, S - 110, 24, 34, -20), extra=ribs)
    fold = band(C, S - 32, 320, 64, lighten(PINK, 0.2), PINK_SH, curve=18,
                extra="".join(line(f"M{C + x},{S - 26 + abs(x) * 0.02} L{C + x},{S + 30 + abs(x) * 0.02}", 6, PINK_SH) for x in range(-140, 141, 28)))
    out += fold
    # pompom
    pom = ""
    for i in range(10):
        a = math.radians(i * 36)
        pom += f"{'M' if i == 0 else 'L'}{f(C + 50 * math.cos(a))},{f(S - 190 + 46 * math.sin(a))} "
    out += shape(ellipse_d(C, S - 192, 48, 44), CREAM, CREAM_SH, off=(5, 6), hl=(C - 16, S - 208, 12, 9))
    out += line(f"M{C - 20},{S - 196} l8,8 M{C + 10},{S - 210} l8,8 M{C + 14},{S - 180} l8,8", 4, CREAM_SH)
    return out


def h7():  # hard hat
    out = shape(f"M{C - 176},{S + 22} Q{C - 170},{S + 2} {C - 130},{S} L{C + 130},{S} Q{C + 170},{S + 2} {C + 176},{S + 22} "
                f"Q{C + 170},{S + 44} {C + 130},{S + 42} L{C - 130},{S + 42} Q{C - 170},{S + 44} {C - 176},{S + 22} Z",
                BUTTER, BUTTER_SH, off=(6, 6))
    out += dome(C, S + 14, 270, 150, BUTTER, BUTTER_SH, curve=12)
    out += shape(rrect_d(C - 26, S - 190, 52, 204, 24), lighten(BUTTER, 0.35), BUTTER_SH, off=(4, 0))
    out += shape(rrect_d(C - 40, S - 76, 80, 40, 10), WHITE, "#E6E6E6", off=(2, 3), sw=5)
    out += line(f"M{C - 18},{S - 56} L{C + 18},{S - 56}", 6, CORAL)
    return out


def h8():  # gentleman's hat (bowler)
    out = shape(f"M{C - 160},{S + 6} Q{C - 168},{S - 20} {C - 130},{S - 10} Q{C},{S + 16} {C + 130},{S - 10} "
                f"Q{C + 168},{S - 20} {C + 160},{S + 6} Q{C + 120},{S + 46} {C},{S + 44} Q{C - 120},{S + 46} {C - 160},{S + 6} Z",
                "#7A5238", "#61402B", off=(4, 6))
    out += dome(C, S + 6, 220, 150, "#8C6042", "#6E4A32", curve=20)
    out += band(C, S - 40, 220, 32, CREAM, CREAM_SH, curve=20)
    out += shape(ellipse_d(C + 70, S - 26, 14, 14), CORAL, CORAL_SH, off=(1, 2), sw=5)
    return out


def h9():  # vintage newsboy cap
    d = (f"M{C - 160},{S + 20} C{C - 190},{S - 70} {C - 90},{S - 150} {C + 20},{S - 140} "
         f"C{C + 150},{S - 130} {C + 190},{S - 60} {C + 160},{S + 20} Q{C},{S + 50} {C - 160},{S + 20} Z")
    checks = "".join(line(f"M{C + x},{S - 160} L{C + x + 40},{S + 60}", 5, WOOD_SH) for x in range(-200, 201, 40))
    checks += "".join(line(f"M{C - 200},{S + y} L{C + 200},{S + y - 20}", 5, "#E0A77A") for y in range(-130, 61, 40))
    out = shape(d, WOOD, WOOD_SH, off=(8, 8), hl=(C - 70, S - 90, 26, 20, -20), extra=checks)
    out += shape(f"M{C - 120},{S + 24} Q{C},{S + 56} {C + 120},{S + 24} Q{C + 100},{S + 76} {C},{S + 80} Q{C - 100},{S + 76} {C - 120},{S + 24} Z",
                 WOOD_SH, "#8E5A36", off=(3, 4))
    out += shape(ellipse_d(C + 10, S - 140, 16, 12), CORAL, CORAL_SH, off=(1, 2), sw=5)
    out += leaf(C - 120, S - 30, 60, -70, MINT, MINT_SH)
    return out


def h10():  # cowboy hat
    brimd = (f"M{C - 210},{S - 40} Q{C - 200},{S + 10} {C - 120},{S + 20} Q{C},{S + 40} {C + 120},{S + 20} "
             f"Q{C + 200},{S + 10} {C + 210},{S - 40} Q{C + 222},{S + 60} {C},{S + 62} Q{C - 222},{S + 60} {C - 210},{S - 40} Z")
    out = shape(brimd, WOOD, WOOD_SH, off=(4, 8), hl=(C - 110, S + 36, 40, 6))
    crown = (f"M{C - 110},{S + 16} C{C - 130},{S - 80} {C - 110},{S - 160} {C - 60},{S - 150} "
             f"Q{C},{S - 120} {C + 60},{S - 150} C{C + 110},{S - 160} {C + 130},{S - 80} {C + 110},{S + 16} "
             f"Q{C},{S + 36} {C - 110},{S + 16} Z")
    out += shape(crown, "#D89A66", WOOD_SH, off=(8, 6), hl=(C - 70, S - 100, 14, 30))
    out += line(f"M{C},{S - 126} Q{C - 6},{S - 90} {C},{S - 60}", 5, WOOD_SH)
    out += band(C, S - 30, 236, 28, CORAL, CORAL_SH, curve=18)
    out += shape(star_d(C, S - 14, 20, 9, rounded=2), BUTTER, BUTTER_SH, off=(1, 2), sw=5)
    return out


def h11():  # police cap
    top = (f"M{C - 180},{S - 90} Q{C - 180},{S - 150} {C},{S - 156} Q{C + 180},{S - 150} {C + 180},{S - 90} "
           f"Q{C + 150},{S - 60} {C + 120},{S - 30} L{C - 120},{S - 30} Q{C - 150},{S - 60} {C - 180},{S - 90} Z")
    out = shape(rrect_d(C - 130, S - 60, 260, 90, 30), NAVY, NAVY_SH, off=(4, 4))
    out += shape(top, NAVY, NAVY_SH, off=(6, 8), hl=(C - 90, S - 128, 40, 10))
    out += band(C, S - 34, 256, 34, "#2B3352", "#20263E", curve=16)
    out += shape(f"M{C - 130},{S + 16} Q{C},{S + 44} {C + 130},{S + 16} Q{C + 110},{S + 70} {C},{S + 74} Q{C - 110},{S + 70} {C - 130},{S + 16} Z",
                 "#2B3352", "#20263E", off=(2, 4), hl=(C - 50, S + 46, 30, 6), light="#56618A")
    # badge
    out += shape(f"M{C},{S - 130} L{C + 34},{S - 116} Q{C + 34},{S - 70} {C},{S - 52} Q{C - 34},{S - 70} {C - 34},{S - 116} Z",
                 GOLD, GOLD_SH, GOLD_LIGHT, off=(2, 3), hl=(C - 12, S - 110, 6, 10), sw=5)
    out += shape(star_d(C, S - 94, 16, 7, rounded=2), WHITE, None, sw=4)
    out += line(f"M{C - 120},{S + 2} Q{C},{S + 26} {C + 120},{S + 2}", 5, GOLD)
    return out


def h12():  # casual cap, its bill turned a little to the side
    out = dome(C - 4, S + 22, 286, 156, MINT, MINT_SH, curve=18,
               extra=line(f"M{C - 4},{S - 178} Q{C - 60},{S - 80} {C - 76},{S + 30}", 5, MINT_SH) +
               line(f"M{C - 4},{S - 178} Q{C + 50},{S - 80} {C + 68},{S + 30}", 5, MINT_SH))
    out += shape(ellipse_d(C - 4, S - 182, 18, 12), MINT, MINT_SH, off=(1, 2), sw=5)
    out += shape(star_d(C - 10, S - 70, 32, 15, rounded=3), WHITE, "#E6F4EC", off=(1, 2), sw=5)
    bill = (f"M{C - 120},{S + 16} Q{C + 30},{S + 46} {C + 180},{S + 4} Q{C + 226},{S + 20} {C + 196},{S + 52} "
            f"Q{C + 60},{S + 96} {C - 112},{S + 50} Q{C - 130},{S + 32} {C - 120},{S + 16} Z")
    out += shape(bill, SKY, SKY_SH, off=(4, 8), hl=(C + 40, S + 50, 60, 8, -10))
    return out


def h13():  # Chinese skullcap with a knot
    segs = "".join(line(f"M{C},{S - 150} Q{C + x * 0.7},{S - 100} {C + x},{S + 20}", 5, RED_SH) for x in (-110, -40, 40, 110))
    out = dome(C, S + 20, 286, 140, RED, RED_SH, curve=22, extra=segs)
    out += band(C, S - 6, 286, 30, GOLD, GOLD_SH, curve=22,
                extra="".join(f'<circle cx="{C + x}" cy="{S + 14 + 22 * (1 - (x / 143) ** 2) * 0.9:.1f}" r="5" fill="{RED}"/>' for x in range(-120, 121, 40)))
    out += shape(ellipse_d(C, S - 176, 24, 22), RED, RED_SH, off=(2, 3), hl=(C - 8, S - 184, 6, 5), sw=6)
    out += line(f"M{C - 8},{S - 160} Q{C - 20},{S - 130} {C - 40},{S - 110} M{C + 8},{S - 160} Q{C + 20},{S - 130} {C + 36},{S - 112}", 7, RED_SH)
    return out


def h14():  # feather hat
    out = ""
    # the plume
    plume = (f"M{C + 60},{S - 70} C{C + 20},{S - 170} {C + 60},{S - 280} {C + 150},{S - 310} "
             f"C{C + 150},{S - 240} {C + 140},{S - 150} {C + 90},{S - 60} Z")
    barbs = "".join(line(f"M{C + 70 + i * 6},{S - 90 - i * 26} l{30 + i * 2},-{14 + i}", 4, PINK_SH) for i in range(8))
    out += shape(plume, PINK, PINK_SH, off=(4, 4), hl=(C + 90, S - 220, 10, 40, 20), extra=barbs)
    out += line(f"M{C + 80},{S - 60} C{C + 70},{S - 150} {C + 90},{S - 240} {C + 148},{S - 304}", 5, PINK_SH)
    out += brim(C, S + 16, 190, 42, LILAC, LILAC_SH, hl=True)
    out += dome(C, S + 10, 230, 130, LILAC, LILAC_SH, curve=18)
    out += band(C, S - 28, 230, 30, PLUM, PLUM_SH, curve=18)
    out += gem(C + 70, S - 12, 14, SKY, SKY_SH)
    return out


def h15():  # jewel headband
    d = (f"M{C - 170},{S + 70} C{C - 170},{S - 70} {C + 170},{S - 70} {C + 170},{S + 70} "
         f"L{C + 146},{S + 74} C{C + 146},{S - 40} {C - 146},{S - 40} {C - 146},{S + 74} Z")
    out = shape(d, GOLD, GOLD_SH, GOLD_LIGHT, off=(3, 5), hl=(C - 80, S - 20, 40, 6, -20))
    out += shape(f"M{C - 60},{S - 18} Q{C},{S - 60} {C + 60},{S - 18} L{C + 40},{S - 10} Q{C},{S - 36} {C - 40},{S - 10} Z", GOLD, GOLD_SH, sw=5)
    out += gem(C, S - 70, 30, PINK, PINK_SH, "diamond")
    out += gem(C - 92, S - 16, 16, SKY, SKY_SH)
    out += gem(C + 92, S - 16, 16, MINT, MINT_SH)
    out += gem(C - 140, S + 30, 11, LILAC, LILAC_SH)
    out += gem(C + 140, S + 30, 11, LILAC, LILAC_SH)
    out += twinkles([(C + 52, S - 112, 14), (C - 60, S - 96, 10)])
    return out


def h16():  # straw hat
    weave = "".join(line(f"M{C - 230},{S + y} Q{C},{S + y + 24} {C + 230},{S + y}", 4, STRAW_SH) for y in range(-30, 60, 16))
    out = shape(ellipse_d(C, S + 16, 224, 50), STRAW, STRAW_SH, off=(4, 8), extra=weave)
    cw = "".join(line(f"M{C - 150},{S + y} Q{C},{S + y + 18} {C + 150},{S + y}", 4, STRAW_SH) for y in range(-120, 10, 18))
    out += dome(C, S + 6, 230, 120, STRAW, STRAW_SH, curve=16, extra=cw)
    out += band(C, S - 30, 230, 30, CORAL, CORAL_SH, curve=16)
    out += flower(C + 86, S - 18, 30, WHITE, "#EDEDED")
    return out


def h17():  # Christmas hat
    body = (f"M{C - 150},{S + 10} C{C - 150},{S - 130} {C - 60},{S - 190} {C + 40},{S - 200} "
            f"C{C + 120},{S - 206} {C + 170},{S - 150} {C + 190},{S - 90} "
            f"C{C + 150},{S - 120} {C + 120},{S - 120} {C + 110},{S - 90} C{C + 140},{S - 40} {C + 150},{S - 10} {C + 150},{S + 10} Z")
    out = shape(body, RED, RED_SH, off=(8, 8), hl=(C - 50, S - 120, 26, 40, -40))
    out += shape(f"M{C - 168},{S - 10} Q{C},{S - 40} {C + 168},{S - 10} Q{C + 184},{S + 28} {C + 160},{S + 46} Q{C},{S + 20} {C - 160},{S + 46} Q{C - 184},{S + 28} {C - 168},{S - 10} Z",
                 WHITE, CREAM_SH, off=(4, 6), hl=(C - 90, S - 6, 40, 8))
    out += shape(ellipse_d(C + 194, S - 88, 34, 32), WHITE, CREAM_SH, off=(4, 5), hl=(C + 184, S - 100, 10, 8))
    out += twinkles([(C - 40, S - 100, 10), (C + 50, S - 150, 8)], BUTTER)
    return out


def h18():  # chef's hat
    puff = ""
    for x, y, r in ((C - 90, S - 130, 62), (C + 90, S - 130, 62), (C - 40, S - 176, 66), (C + 44, S - 176, 64), (C, S - 130, 70)):
        puff += shape(ellipse_d(x, y, r, r * 0.95), WHITE, "#E8E8EE", off=(5, 7), hl=(x - r * 0.35, y - r * 0.35, r * 0.2, r * 0.14))
    out = puff
    out += shape(f"M{C - 130},{S - 90} L{C + 130},{S - 90} L{C + 126},{S + 14} Q{C},{S + 36} {C - 126},{S + 14} Z",
                 WHITE, "#E8E8EE", off=(6, 0),
                 extra="".join(line(f"M{C + x},{S - 86} L{C + x * 1.02},{S + 40}", 5, "#DADAE4") for x in range(-100, 101, 40)))
    return out


def h19():  # sailor hat
    out = dome(C, S + 10, 246, 110, WHITE, "#E4EAF2", curve=18)
    out += band(C, S - 26, 246, 30, SKY, SKY_SH, curve=18)
    upturn = (f"M{C - 170},{S - 20} Q{C},{S + 20} {C + 170},{S - 20} Q{C + 176},{S + 30} {C + 130},{S + 40} "
              f"Q{C},{S + 66} {C - 130},{S + 40} Q{C - 176},{S + 30} {C - 170},{S - 20} Z")
    out += shape(upturn, WHITE, "#E4EAF2", off=(4, 6), hl=(C - 90, S + 18, 40, 6))
    # anchor
    a = (f"M{C},{S - 110} L{C},{S - 56} M{C - 16},{S - 96} L{C + 16},{S - 96} "
         f"M{C - 26},{S - 74} Q{C - 22},{S - 52} {C},{S - 52} Q{C + 22},{S - 52} {C + 26},{S - 74}")
    out += line(a, 8, NAVY) + f'<circle cx="{C}" cy="{S - 116}" r="8" fill="none" stroke="{NAVY}" stroke-width="{f(Pen.sw(6))}"/>'
    return out


def h20():  # horned helmet
    out = ""
    for s in (-1, 1):
        horn = (f"M{C + s * 120},{S - 50} C{C + s * 180},{S - 70} {C + s * 210},{S - 130} {C + s * 196},{S - 210} "
                f"C{C + s * 170},{S - 150} {C + s * 150},{S - 120} {C + s * 100},{S - 110} Z")
        out += shape(horn, CREAM, CREAM_SH, off=(-s * 3, 4),
                     extra=line(f"M{C + s * 150},{S - 66} l{s * 24},-30 M{C + s * 172},{S - 100} l{s * 22},-24", 5, CREAM_SH))
    out += dome(C, S + 20, 272, 150, SILVER, SILVER_SH, curve=18)
    out += band(C, S - 10, 272, 34, WOOD, WOOD_SH, curve=18,
                extra="".join(f'<circle cx="{C + x}" cy="{S + 8 + 18 * (1 - (x / 136) ** 2):.1f}" r="6" fill="{GOLD}"/>' for x in range(-110, 111, 44)))
    out += shape(rrect_d(C - 14, S - 170, 28, 160, 14), SILVER_LIGHT, SILVER_SH, off=(3, 0), sw=5)
    return out


def h21():  # magician's hat
    stars = "".join(shape(star_d(x, y, r, r * 0.45, rounded=2), BUTTER, None, stroke=False)
                    for x, y, r in ((C - 40, S - 150, 14), (C + 44, S - 110, 11), (C - 10, S - 90, 8), (C + 30, S - 176, 9)))
    out = _top_hat("#3E3A78", "#2F2B60", LILAC, LILAC_SH, w=176, h=230, brim_rx=160, extra=stars)
    out += shape(f"M{C + 130},{S - 150} L{C + 200},{S - 250}", "none", None, stroke=False)
    out += thick_line(f"M{C + 120},{S + 30} L{C + 196},{S - 120}", 16, "#3B3333")
    out += thick_line(f"M{C + 184},{S - 96} L{C + 196},{S - 120}", 16, WHITE)
    out += twinkles([(C + 204, S - 150, 18), (C + 176, S - 180, 10)], BUTTER)
    return out


def h22():  # painted egg
    shell = (f"M{C - 150},{S + 20} C{C - 160},{S - 110} {C - 80},{S - 230} {C},{S - 230} "
             f"C{C + 80},{S - 230} {C + 160},{S - 110} {C + 150},{S + 20} "
             + " ".join(f"L{f(C + 150 - i * 25)},{f(S + (40 if i % 2 else 14))}" for i in range(1, 12)) + " Z")
    deco = line(" ".join(f"{'M' if i == 0 else 'L'}{f(C - 170 + i * 34)},{f(S - 110 + (18 if i % 2 else -18))}" for i in range(11)), 12, CORAL)
    deco += line(f"M{C - 170},{S - 40} Q{C},{S - 10} {C + 170},{S - 40}", 14, SKY)
    deco += "".join(f'<circle cx="{C + x}" cy="{S - 170}" r="11" fill="{MINT}"/>' for x in (-60, -20, 20, 60))
    deco += "".join(f'<circle cx="{C + x}" cy="{S - 4}" r="9" fill="{LILAC}"/>' for x in (-100, -50, 0, 50, 100))
    out = shape(shell, "#FFF3D6", "#F1DDB8", off=(10, 10), hl=(C - 60, S - 160, 22, 34, -30), extra=deco)
    return out


def h23():  # pumpkin
    out = ""
    stem = f"M{C - 14},{S - 150} Q{C - 20},{S - 200} {C + 10},{S - 214} L{C + 24},{S - 204} Q{C + 8},{S - 190} {C + 14},{S - 150} Z"
    out += shape(stem, LEAF, LEAF_SH, off=(2, 2), sw=5)
    out += leaf(C + 20, S - 180, 70, -20)
    lobes = ""
    for x, w, col, sh in ((C - 90, 120, PUMPKIN_SH, PUMPKIN_SH), (C + 90, 120, PUMPKIN_SH, PUMPKIN_SH)):
        pass
    body = (f"M{C - 170},{S + 20} C{C - 190},{S - 60} {C - 150},{S - 160} {C - 70},{S - 164} "
            f"Q{C},{S - 178} {C + 70},{S - 164} C{C + 150},{S - 160} {C + 190},{S - 60} {C + 170},{S + 20} "
            f"Q{C},{S + 48} {C - 170},{S + 20} Z")
    ribs = (line(f"M{C - 70},{S - 160} Q{C - 110},{S - 70} {C - 84},{S + 34}", 6, PUMPKIN_SH) +
            line(f"M{C + 70},{S - 160} Q{C + 110},{S - 70} {C + 84},{S + 34}", 6, PUMPKIN_SH) +
            line(f"M{C},{S - 172} L{C},{S - 140}", 6, PUMPKIN_SH))
    face = (shape(poly_d([(C - 80, S - 60), (C - 40, S - 60), (C - 60, S - 96)]), "#7A3A1A", None, sw=4) +
            shape(poly_d([(C + 40, S - 60), (C + 80, S - 60), (C + 60, S - 96)]), "#7A3A1A", None, sw=4) +
            shape(f"M{C - 70},{S - 34} Q{C},{S - 4} {C + 70},{S - 34} L{C + 40},{S - 30} L{C + 28},{S - 16} L{C + 12},{S - 26} L{C - 4},{S - 14} L{C - 20},{S - 26} L{C - 34},{S - 14} L{C - 46},{S - 30} Z",
                  "#7A3A1A", None, sw=4))
    out += shape(body, PUMPKIN, PUMPKIN_SH, off=(8, 8), hl=(C - 110, S - 100, 16, 30, 20), extra=ribs)
    out += face
    return out


def h24():  # a chick sitting on the head
    out = ""
    # eggshell nest
    shell = (f"M{C - 110},{S - 30} L{C - 90},{S - 54} L{C - 66},{S - 30} L{C - 40},{S - 56} L{C - 14},{S - 30} "
             f"L{C + 12},{S - 56} L{C + 38},{S - 30} L{C + 64},{S - 56} L{C + 90},{S - 30} L{C + 110},{S - 52} "
             f"C{C + 116},{S + 10} {C + 60},{S + 36} {C},{S + 36} C{C - 60},{S + 36} {C - 116},{S + 10} {C - 110},{S - 30} Z")
    body = f"M{C - 100},{S - 40} C{C - 110},{S - 150} {C - 60},{S - 210} {C},{S - 210} C{C + 70},{S - 210} {C + 110},{S - 150} {C + 100},{S - 40} Z"
    out += shape(body, BUTTER, BUTTER_SH, off=(8, 8), hl=(C - 40, S - 170, 18, 14, -20))
    # tuft
    out += line(f"M{C - 6},{S - 206} Q{C - 20},{S - 240} {C - 40},{S - 236} M{C + 4},{S - 206} Q{C + 10},{S - 244} {C + 30},{S - 244}", 7)
    out += shape(f"M{C - 100},{S - 110} C{C - 140},{S - 110} {C - 150},{S - 70} {C - 130},{S - 50} C{C - 110},{S - 60} {C - 96},{S - 80} {C - 90},{S - 94} Z", BUTTER, BUTTER_SH, off=(2, 3), sw=5)
    out += shape(f"M{C + 100},{S - 110} C{C + 140},{S - 110} {C + 150},{S - 70} {C + 130},{S - 50} C{C + 110},{S - 60} {C + 96},{S - 80} {C + 90},{S - 94} Z", BUTTER, BUTTER_SH, off=(2, 3), sw=5)
    for x in (C - 36, C + 36):
        out += f'<ellipse cx="{x}" cy="{S - 150}" rx="11" ry="14" fill="#4A2C1E"/><circle cx="{x - 4}" cy="{S - 156}" r="4.5" fill="{WHITE}"/>'
    out += shape(f"M{C - 22},{S - 126} L{C + 22},{S - 126} L{C},{S - 100} Z", TANGERINE, TANG_SH, off=(1, 2), sw=5)
    out += f'<ellipse cx="{C - 62}" cy="{S - 118}" rx="13" ry="8" fill="{PINK}" opacity="0.7"/><ellipse cx="{C + 62}" cy="{S - 118}" rx="13" ry="8" fill="{PINK}" opacity="0.7"/>'
    out += shape(shell, "#FFF8EC", "#EBDDC8", off=(4, 6), hl=(C - 60, S - 10, 20, 8))
    return out


def h25():  # curly wig
    out = ""
    curls = []
    # sides hanging down, then the top
    for s in (-1, 1):
        for i, (dx, dy) in enumerate(((150, 110), (170, 60), (170, 10), (160, -40))):
            curls.append((C + s * dx, S + dy, 40))
    for i in range(7):
        a = math.radians(200 + i * 140 / 6)
        curls.append((C + 150 * math.cos(a), S + 20 + 130 * math.sin(a), 46))
    curls.append((C, S - 80, 60))
    curls.append((C - 60, S - 60, 50))
    curls.append((C + 60, S - 60, 50))
    for x, y, r in curls:
        out += shape(ellipse_d(x, y, r, r * 0.92), BUTTER, BUTTER_SH, off=(r * 0.15, r * 0.18),
                     extra=line(f"M{f(x - r * 0.4)},{f(y + r * 0.1)} Q{f(x)},{f(y - r * 0.55)} {f(x + r * 0.4)},{f(y + r * 0.1)}", 4, BUTTER_SH))
    return out


def h26():  # bunny ears
    out = ""
    for s, rot in ((-1, -14), (1, 12)):
        cx = C + s * 70
        ear = f"M{cx - 36},{S - 20} C{cx - 60},{S - 160} {cx - 40},{S - 300} {cx},{S - 300} C{cx + 40},{S - 300} {cx + 60},{S - 160} {cx + 36},{S - 20} Z"
        inner = f"M{cx - 18},{S - 40} C{cx - 34},{S - 150} {cx - 22},{S - 260} {cx},{S - 262} C{cx + 22},{S - 260} {cx + 34},{S - 150} {cx + 18},{S - 40} Z"
        out += (f'<g transform="rotate({rot} {cx} {S - 20})">' + shape(ear, WHITE, "#EDE6EE", off=(4, 6)) +
                f'<path d="{inner}" fill="{PINK}"/></g>')
    d = (f"M{C - 170},{S + 60} C{C - 170},{S - 60} {C + 170},{S - 60} {C + 170},{S + 60} "
         f"L{C + 148},{S + 64} C{C + 148},{S - 32} {C - 148},{S - 32} {C - 148},{S + 64} Z")
    out += shape(d, PINK, PINK_SH, off=(3, 4))
    out += shape(f"M{C + 100},{S - 20} L{C + 60},{S - 50} L{C + 60},{S + 4} Z", CORAL, CORAL_SH, sw=5) + \
        shape(f"M{C + 100},{S - 20} L{C + 140},{S - 50} L{C + 140},{S + 4} Z", CORAL, CORAL_SH, sw=5) + \
        shape(ellipse_d(C + 100, S - 22, 13, 13), CORAL, CORAL_SH, sw=5)
    return out


def h27():  # double buns
    out = ""
    for s in (-1, 1):
        cx = C + s * 112
        out += shape(ellipse_d(cx, S - 116, 66, 62), BROWN_HAIR, BROWN_HAIR_SH, off=(6, 7),
                     hl=(cx - 24, S - 136, 14, 10, -30),
                     extra=line(f"M{cx - 40},{S - 100} Q{cx},{S - 150} {cx + 40},{S - 110}", 5, BROWN_HAIR_SH))
        for bs in (-1, 1):
            out += shape(f"M{cx},{S - 56} L{cx + bs * 44},{S - 78} L{cx + bs * 40},{S - 30} Z", PINK, PINK_SH, off=(1, 2), sw=5)
        out += shape(ellipse_d(cx, S - 54, 14, 14), PINK, PINK_SH, off=(1, 2), sw=5)
    hair = (f"M{C - 176},{S + 56} C{C - 196},{S - 120} {C + 196},{S - 120} {C + 176},{S + 56} "
            f"Q{C + 150},{S + 16} {C + 100},{S + 22} Q{C + 64},{S + 4} {C + 32},{S + 26} Q{C},{S + 6} {C - 32},{S + 26} "
            f"Q{C - 64},{S + 4} {C - 100},{S + 22} Q{C - 150},{S + 16} {C - 176},{S + 56} Z")
    out += shape(hair, BROWN_HAIR, BROWN_HAIR_SH, off=(6, 6), hl=(C - 70, S - 50, 40, 12, -20),
                 extra=line(f"M{C},{S - 80} Q{C - 4},{S - 40} {C},{S + 12}", 5, BROWN_HAIR_SH))
    return out


def h28():  # angel halo
    y = S - 100
    ring = (f"M{C - 150},{y} A150,46 0 1 0 {C + 150},{y} A150,46 0 1 0 {C - 150},{y} Z "
            f"M{C - 112},{y} A112,26 0 1 1 {C + 112},{y} A112,26 0 1 1 {C - 112},{y} Z")
    glow = f'<ellipse cx="{C}" cy="{y}" rx="180" ry="70" fill="{GOLD_LIGHT}" opacity="0.35"/>'
    cid = Pen.uid()
    out = glow
    out += (f'<path d="{ring}" fill="{GOLD}" fill-rule="evenodd"/>'
            f'<clipPath id="{cid}"><path d="{ring}" clip-rule="evenodd"/></clipPath>'
            f'<g clip-path="url(#{cid})"><ellipse cx="{C}" cy="{y + 30}" rx="160" ry="30" fill="{GOLD_SH}"/>'
            f'<ellipse cx="{C - 80}" cy="{y - 34}" rx="50" ry="8" fill="{GOLD_LIGHT}"/></g>'
            f'<path d="{ring}" fill="none" stroke="{OUT}" stroke-width="{f(Pen.sw(6))}" stroke-linejoin="round"/>')
    out += twinkles([(C - 180, y - 50, 18), (C + 176, y - 60, 14), (C + 40, y - 84, 12), (C - 30, y + 70, 9)], GOLD_LIGHT)
    return out


def h29():  # doctoral cap
    out = shape(f"M{C - 120},{S - 70} L{C + 120},{S - 70} L{C + 120},{S + 10} Q{C},{S + 40} {C - 120},{S + 10} Z",
                NAVY, NAVY_SH, off=(6, 0), hl=(C - 80, S - 30, 12, 30))
    board = poly_d([(C, S - 170), (C + 210, S - 100), (C, S - 40), (C - 210, S - 100)])
    out += shape(round_poly_d([(C, S - 168), (C + 210, S - 102), (C, S - 38), (C - 210, S - 102)], 10),
                 "#55639A", NAVY, off=(0, -10), hl=(C - 60, S - 124, 50, 10, -17))
    out += shape(ellipse_d(C, S - 102, 14, 10), GOLD, GOLD_SH, sw=5)
    out += line(f"M{C},{S - 102} Q{C + 120},{S - 90} {C + 150},{S - 70} L{C + 150},{S + 10}", 7, GOLD)
    out += shape(rrect_d(C + 134, S + 6, 32, 60, 10), GOLD, GOLD_SH, GOLD_LIGHT, off=(2, 3), hl=(C + 142, S + 24, 4, 12), sw=5,
                 extra=line(f"M{C + 142},{S + 40} L{C + 142},{S + 64} M{C + 150},{S + 40} L{C + 150},{S + 64} M{C + 158},{S + 40} L{C + 158},{S + 64}", 4, GOLD_SH))
    return out


def _crown(metal, metal_sh, metal_light, gems, base_y=S + 20, h=150, w=300, points=5, cap=None, extra_twinkles=()):
    out = ""
    if cap:
        out += dome(C, base_y - 30, w - 40, h * 0.75, cap[0], cap[1], curve=10)
    x0, x1 = C - w / 2, C + w / 2
    pts = [(x0, base_y)]
    n = points
    for i in range(n):
        xa = x0 + i * w / (n - 1)
        pts.append((xa, base_y - h))
        if i < n - 1:
            pts.append((xa + w / (n - 1) / 2, base_y - h * 0.52))
    pts.append((x1, base_y))
    # bow the lower edge a little
    d = round_poly_d(pts, 10)
    out += shape(d, metal, metal_sh, metal_light, off=(8, 6), hl=(x0 + 60, base_y - h * 0.5, 18, 40, 10))
    # balls on the points
    for i in range(n):
        xa = x0 + i * w / (n - 1)
        out += shape(ellipse_d(xa, base_y - h - 6, 14, 14), metal, metal_sh, metal_light, off=(2, 3), hl=(xa - 4, base_y - h - 10, 4, 3), sw=5)
    out += band(C, base_y - 44, w + 10, 50, metal, metal_sh, curve=14)
    for i, (col, sh) in enumerate(gems):
        gx = C + (i - (len(gems) - 1) / 2) * (w / len(gems))
        out += gem(gx, base_y - 14, 16 if i == len(gems) // 2 else 12, col, sh, "diamond" if i == len(gems) // 2 else "round")
    out += twinkles(extra_twinkles)
    return out


def h30():  # silver crown
    return _crown(SILVER, SILVER_SH, SILVER_LIGHT, [(SKY, SKY_SH), (PINK, PINK_SH), (LILAC, LILAC_SH), (PINK, PINK_SH), (SKY, SKY_SH)],
                  extra_twinkles=[(C - 170, S - 150, 16), (C + 174, S - 120, 12), (C + 40, S - 190, 10)])


def h31():  # wizard hat
    cone = (f"M{C - 130},{S + 10} C{C - 90},{S - 100} {C - 40},{S - 220} {C + 40},{S - 290} "
            f"C{C + 70},{S - 310} {C + 110},{S - 300} {C + 130},{S - 270} "
            f"C{C + 90},{S - 270} {C + 60},{S - 250} {C + 50},{S - 200} C{C + 70},{S - 110} {C + 110},{S - 40} {C + 130},{S + 10} Z")
    stars = "".join(shape(star_d(x, y, r, r * 0.45, rounded=2), GOLD, None, stroke=False)
                    for x, y, r in ((C - 30, S - 120, 18), (C + 40, S - 60, 13), (C + 20, S - 180, 11), (C - 60, S - 40, 9)))
    moon = f'<path d="M{C + 70},{S - 130} a30,30 0 1 0 0,50 a24,24 0 1 1 0,-50 Z" fill="{GOLD_LIGHT}"/>'
    out = shape(cone, "#4E5BB8", "#3B4696", off=(10, 6), hl=(C - 40, S - 100, 14, 60, 20), extra=stars + moon)
    out += brim(C, S + 14, 210, 42, "#4E5BB8", "#3B4696")
    out += band(C, S - 24, 264, 32, GOLD, GOLD_SH, curve=16)
    out += gem(C, S - 8, 14, PINK, PINK_SH, "diamond")
    out += shape(star_d(C + 134, S - 270, 22, 10, rounded=2), GOLD, GOLD_SH, off=(1, 2), sw=5)
    out += twinkles([(C - 150, S - 150, 14), (C + 180, S - 190, 12), (C - 100, S - 230, 9)], GOLD_LIGHT)
    return out


def h32():  # king's crown
    out = dome(C, S - 6, 250, 150, RED, RED_SH, curve=10)
    out += _crown(GOLD, GOLD_SH, GOLD_LIGHT, [(SKY, SKY_SH), (RED, RED_SH), (MINT, MINT_SH), (RED, RED_SH), (SKY, SKY_SH)],
                  base_y=S + 4, h=170, w=300)
    # ermine band
    erm = "".join(f'<path d="M{C + x},{S + 6 + 14 * (1 - (x / 160) ** 2):.1f} l-5,10 l5,-3 l5,3 Z" fill="{OUT}"/>' for x in range(-130, 131, 52))
    out += band(C, S - 8, 330, 40, CREAM, CREAM_SH, curve=16, extra=erm)
    out += shape(star_d(C, S - 210, 22, 10, rounded=2), GOLD, GOLD_SH, off=(1, 2), sw=5)
    out += line(f"M{C},{S - 186} L{C},{S - 160}", 8, GOLD_SH)
    out += twinkles([(C - 190, S - 160, 20), (C + 190, S - 130, 16), (C + 70, S - 230, 12), (C - 90, S - 220, 10)], GOLD_LIGHT)
    return out


HATS = [None, h1, h2, h3, h4, h5, h6, h7, h8, h9, h10, h11, h12, h13, h14, h15, h16,
        h17, h18, h19, h20, h21, h22, h23, h24, h25, h26, h27, h28, h29, h30, h31, h32]


def draw(n):
    return HATS[n]()
