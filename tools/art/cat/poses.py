"""Every pose of Pimo: what it looks like and where its head (and so its hat) is.

A pose function returns a dict:
  svg   - the drawing in pose units (y down; the neck is at 0,0 for sitting poses)
  head  - (x, y, rot) of the head centre in pose units and its clockwise turn
          in degrees, or None for poses without a head
The build script chooses the pixel scale and placement of each pose.
"""

import math
from svg import (Pen, shape, ellipse_d, line, f, sparkle, OUT, CREAM, CREAM_SH,
                 TANGERINE, TANG_SH, STRIPE, PINK, SKY, SKY_SH, LILAC, LILAC_SH,
                 BUTTER, BUTTER_SH, CORAL, CORAL_SH, WHITE, MINT, MINT_SH, star_d, rrect_d, lighten)
import cat
from cat import head, body, foot, arm, tail, sparkles, note, heart, shadow, HEAD_TOP

HEAD_AT = (0.0, -64.0)
TAIL_R = "M52,96 C96,104 118,80 112,44 C108,22 118,8 132,6"
TAIL_R_UP = "M52,96 C100,100 124,60 110,20 C102,-4 116,-22 134,-20"
TAIL_L = "M-52,96 C-96,104 -118,80 -112,44 C-108,22 -118,8 -132,6"


def _head_group(x, y, rot, art):
    return f'<g transform="translate({f(x)},{f(y)}) rotate({f(rot)})">{art}</g>'


def sitting(face, la=14, ra=-14, hx=0.0, hy=None, hrot=0.0, tail_d=TAIL_R,
            lift=0.0, feet=None, back="", front="", arms_front=True, la_len=54, ra_len=54,
            shadow_w=88, body_art=None, show_head=True, show_la=True, show_ra=True):
    """The usual sitting Pimo. la/ra: arm angles (0 = down; left arm out is
    positive, right arm out negative). lift raises the whole cat (jumps)."""
    hy = HEAD_AT[1] if hy is None else hy
    parts = [shadow(0, 122, shadow_w), f'<g transform="translate(0,{f(-lift)})">', back]
    if tail_d:
        parts.append(tail(tail_d))
    arms = ""
    if show_la:
        arms += arm(-42, 22, la, la_len)
    if show_ra:
        arms += arm(42, 22, ra, ra_len)
    if not arms_front:
        parts.append(arms)
    parts.append(body_art if body_art is not None else body())
    for fx, fy, rot in (feet or ((-30, 112, 0), (30, 112, 0))):
        parts.append(foot(fx, fy, rot))
    if show_head:
        parts.append(_head_group(hx, hy, hrot, head(**face)))
    if arms_front:
        parts.append(arms)
    parts.append(front)
    parts.append("</g>")
    return {"svg": "".join(parts), "head": (hx, hy - lift, hrot) if show_head else None}


def exclaim(x, y, s=1.0, fill=CORAL):
    d = rrect_d(-7, -40, 14, 30, 7)
    return (f'<g transform="translate({f(x)},{f(y)}) scale({f(s)})">' + shape(d, fill, sw=5) +
            shape(ellipse_d(0, 0, 8, 8), fill, sw=5) + "</g>")


def motion_lines(x, y, n=3, gap=14, length=26, angle=0):
    out = ""
    for i in range(n):
        out += line(f"M{f(x)},{f(y + i * gap)} l{f(length)},0", 5, OUT)
    return f'<g transform="rotate({f(angle)} {f(x)} {f(y)})" opacity="0.6">{out}</g>'


# ------------------------------------------------------------------ quiz

def quiz0():
    return sitting(dict(eyes="open", mouth="smile"), la=10, ra=-10)


def quiz1():  # cheering, both arms up
    return sitting(dict(eyes="happy", mouth="big", blush=0.8), la=155, ra=-155, hrot=0,
                   front=sparkles([(-118, -150, 16), (122, -160, 13), (-140, -40, 10), (136, -52, 11)]))


def quiz2():  # a little hop with a fist pump and a wink
    return sitting(dict(eyes="wink", mouth="open", blush=0.7), la=40, ra=-160, hrot=-8, lift=16,
                   feet=((-34, 112, -16), (34, 112, 16)), tail_d=TAIL_R_UP,
                   front=sparkles([(-126, -130, 14), (120, -166, 11)]))


def quiz3():  # sparkly eyes, paw up by the cheek, hearts
    return sitting(dict(eyes="sparkle", mouth="open", blush=0.9), la=20, ra=-128, ra_len=50, hrot=8,
                   front=heart(-112, -120, 1.3) + heart(124, -150, 1.0) + heart(-134, -40, 0.8))


def quiz4():  # laughing, arms wide
    return sitting(dict(eyes="happy", mouth="open", blush=0.8), la=100, ra=-100, hrot=-6,
                   tail_d=TAIL_R_UP,
                   front=note(-118, -110, 1.2, OUT) + note(118, -128, 1.0, OUT) +
                   sparkle(132, -40, 10))


def quiz5():  # sad, ears down
    return sitting(dict(eyes="sad", mouth="frown", brows="sad", blush=0.3, droop=22), la=4, ra=-4,
                   hy=-58, hrot=6, tail_d="M52,100 C90,112 120,112 140,104")


def quiz6():  # never mind: a gentle smile and a paw raised to cheer the child on
    return sitting(dict(eyes="open", mouth="smile", brows="sad", blush=0.7), la=10, ra=-128, ra_len=50, hrot=-6,
                   front=heart(124, -150, 1.0) + sparkle(-126, -120, 11))


def quiz7():  # surprised
    return sitting(dict(eyes="wide", mouth="o", brows="up", blush=0.3), la=130, ra=-130, la_len=46, ra_len=46,
                   hy=-70, front=exclaim(118, -130, 1.1) +
                   line("M-118,-120 l-16,-14 M-124,-96 l-22,-4 M-112,-142 l-6,-20", 6, OUT))


def quiz8():  # oops: a sheepish smile, a paw scratching the head, a drop of sweat
    return sitting(dict(eyes="happy", mouth="wavy", blush=0.6, extras=("sweat",)), la=10, ra=-168, ra_len=58,
                   hrot=6)


def quiz9():  # time is running out: paws on cheeks, sweat
    return sitting(dict(eyes="wide", mouth="wavy", brows="sad", blush=0.2, extras=("sweat",)),
                   la=150, ra=-150, la_len=48, ra_len=48,
                   front=alarm_clock(-124, 56) + line("M130,-150 l14,-16 M140,-120 l20,-4", 6, OUT))


def alarm_clock(x, y, r=26):
    """A little ringing alarm clock: the time is nearly up."""
    out = ""
    for s in (-1, 1):
        out += shape(ellipse_d(x + s * r * 0.72, y - r * 0.86, r * 0.38, r * 0.3), BUTTER, BUTTER_SH, off=(1, 2), sw=5)
    out += line(f"M{f(x - r * 0.6)},{f(y + r * 0.8)} l-6,10 M{f(x + r * 0.6)},{f(y + r * 0.8)} l6,10", 6, OUT)
    out += shape(ellipse_d(x, y, r, r), CORAL, CORAL_SH, off=(3, 3))
    out += shape(ellipse_d(x, y, r * 0.7, r * 0.7), WHITE, None, sw=4)
    out += line(f"M{f(x)},{f(y)} L{f(x)},{f(y - r * 0.5)} M{f(x)},{f(y)} L{f(x + r * 0.38)},{f(y + r * 0.1)}", 5, OUT)
    out += line(f"M{f(x - r * 1.4)},{f(y - r * 0.9)} l-10,-8 M{f(x - r * 1.5)},{f(y - r * 0.2)} l-13,0 "
                f"M{f(x + r * 1.3)},{f(y - r * 1.0)} l9,-9", 5, OUT)
    return out


# ------------------------------------------------------------------ run (side view, facing left)

def run():
    parts = [shadow(0, 118, 120, 14)]
    # tail streaming behind (to the right)
    parts.append(tail("M70,40 C110,30 130,0 150,-20 C160,-30 172,-30 180,-24", 24))
    # far legs
    parts.append(arm(40, 60, -60, 56, 28))
    parts.append(arm(-40, 48, 70, 56, 28))
    body_d = "M-80,30 C-80,-4 -40,-14 10,-12 C60,-10 92,8 92,42 C92,76 56,86 6,86 C-44,86 -80,66 -80,30 Z"
    belly = '<path d="M-60,58 C-40,80 30,84 60,72 C40,94 -40,96 -60,58 Z" fill="' + CREAM + '"/>'
    stripes = line("M-10,-12 L-6,8 M20,-11 L22,8 M50,-6 L48,12", 9, STRIPE)
    parts.append(shape(body_d, TANGERINE, TANG_SH, off=(5, 6), hl=(-30, 4, 26, 10, -8), extra=belly + stripes))
    # near legs
    parts.append(arm(50, 66, -30, 58, 30))
    parts.append(arm(-52, 54, 40, 58, 30))
    face = head(eyes="look_left", mouth="open", fx=-26, blush=0.7)
    hx, hy, rot = -74.0, -40.0, -10.0
    parts.append(_head_group(hx, hy, rot, face))
    parts.append(motion_lines(150, 50, 3, 16, 40))
    parts.append(f'<ellipse cx="150" cy="104" rx="16" ry="10" fill="{CREAM_SH}" opacity="0.9"/>'
                 f'<ellipse cx="182" cy="110" rx="10" ry="7" fill="{CREAM_SH}" opacity="0.8"/>')
    return {"svg": "".join(parts), "head": (hx, hy, rot)}


# ------------------------------------------------------------------ result page

def result0():  # walking in, waving hello
    return sitting(dict(eyes="open", mouth="open", blush=0.6), la=12, ra=-150, hrot=-6)


def result1():  # one star: paws together, pleased
    star = shape(star_d(146, -96, 20, 9.5, rounded=3), BUTTER, BUTTER_SH, off=(1, 2), sw=5)
    return sitting(dict(eyes="open", mouth="cat", blush=0.85), la=-38, ra=38, la_len=46, ra_len=46, hrot=6,
                   front=star + sparkles([(-122, -120, 10)]))


def result2():
    return sitting(dict(eyes="happy", mouth="open", blush=0.8), la=150, ra=-150,
                   front=sparkles([(-126, -150, 14), (126, -150, 14), (-140, -50, 9)]))


def result3():
    st = "".join(shape(star_d(x, y, r, r * 0.48, rounded=3), BUTTER, BUTTER_SH, off=(1, 2), sw=5)
                 for x, y, r in ((-130, -150, 20), (132, -172, 24), (-150, -50, 14), (150, -60, 12)))
    return sitting(dict(eyes="sparkle", mouth="big", blush=0.9), la=160, ra=-160, lift=18,
                   feet=((-36, 112, -18), (36, 112, 18)), tail_d=TAIL_R_UP,
                   front=st + sparkles([(-100, -184, 8), (84, -196, 9)]))


def result_fail():
    return sitting(dict(eyes="sad", mouth="frown", brows="sad", blush=0.3, droop=24,
                        extras=("tear1",)), la=2, ra=-2, hy=-56, hrot=-8,
                   tail_d="M52,100 C90,112 120,112 140,104",
                   front=sigh(-118, -40))


def sigh(x, y):
    """A small puff of a sigh."""
    d = (f"M{f(x)},{f(y)} C{f(x - 20)},{f(y)} {f(x - 26)},{f(y - 22)} {f(x - 10)},{f(y - 28)} "
         f"C{f(x - 8)},{f(y - 46)} {f(x + 18)},{f(y - 46)} {f(x + 20)},{f(y - 30)} "
         f"C{f(x + 36)},{f(y - 26)} {f(x + 32)},{f(y)} {f(x + 14)},{f(y)} Z")
    return shape(d, WHITE, "#E6E9F2", off=(2, 3), sw=5) + \
        shape(ellipse_d(x + 30, y + 14, 7, 7), WHITE, None, sw=4)


# ------------------------------------------------------------------ map

def map_awake():
    return sitting(dict(eyes="open", mouth="smile", blush=0.6), la=8, ra=-8, tail_d=TAIL_R_UP)


def map_sleep():
    return sitting(dict(eyes="closed", mouth="small", blush=0.7, droop=10), la=4, ra=-4,
                   hy=-54, hrot=-12, tail_d="M52,100 C90,116 130,108 136,88")


def map_jump():
    return sitting(dict(eyes="happy", mouth="open", blush=0.7), la=150, ra=-150, lift=0,
                   feet=((-28, 104, -30), (28, 104, 30)), tail_d=TAIL_R_UP, shadow_w=0)


def map_startled():
    return sitting(dict(eyes="wide", mouth="bigo", brows="up", blush=0.2), la=140, ra=-140,
                   la_len=48, ra_len=48, hy=-74, tail_d="M52,96 C100,100 112,40 118,0",
                   front=exclaim(128, -128, 1.1) + line("M-96,-170 l-16,-16 M96,-170 l16,-16 M-120,-130 l-22,-4 M120,-130 l22,-4", 6, OUT))


def map_wait():
    """The cushion the map cat sits and sleeps on (its own sprite, drawn under the cat)."""
    d = "M-118,108 C-124,90 -100,80 -60,80 L60,80 C100,80 124,90 118,108 C124,132 100,140 60,140 L-60,140 C-100,140 -124,132 -118,108 Z"
    pip = "".join(f'<circle cx="{x}" cy="110" r="6" fill="{lighten(LILAC, 0.45)}"/>' for x in (-80, -40, 0, 40, 80))
    tassels = "".join(shape(ellipse_d(x, 94 + (0 if abs(x) > 100 else 0), 10, 10), BUTTER, BUTTER_SH, off=(1, 2), sw=5)
                      for x in (-116, 116))
    return {"svg": shape(d, LILAC, LILAC_SH, off=(6, 8), hl=(-60, 92, 40, 6), extra=pip) + tassels, "head": None}


def map_z():
    def zpath(x, y, s):
        pts = [(-1, -1), (1, -1), (1, -0.55), (-0.25, 0.55), (1, 0.55), (1, 1), (-1, 1), (-1, 0.55), (0.25, -0.55), (-1, -0.55)]
        from svg import round_poly_d
        return round_poly_d([(x + px * s, y + py * s) for px, py in pts], s * 0.18)
    return {"svg": shape(zpath(-22, 28, 26), WHITE, "#E3EEFF", off=(2, 3), sw=6) +
            shape(zpath(30, -26, 17), WHITE, "#E3EEFF", off=(2, 3), sw=6) +
            shape(zpath(58, -64, 10), WHITE, "#E3EEFF", off=(1, 2), sw=5), "head": None}


# ------------------------------------------------------------------ cat room

def room_body():
    return sitting({}, la=12, ra=-12, tail_d=TAIL_R_UP, show_head=False)


def room_head(n):
    if n == 1:
        face = dict(eyes="open", mouth="smile", blush=0.6)
    else:
        face = dict(eyes="happy", mouth="open", blush=0.9, extras=("blushlines",))
    return {"svg": _head_group(HEAD_AT[0], HEAD_AT[1], 0, head(**face)), "head": (HEAD_AT[0], HEAD_AT[1], 0.0)}


def room_pose1():  # delighted twirl
    return sitting(dict(eyes="happy", mouth="big", blush=0.9), la=160, ra=-160, hrot=-10, lift=10,
                   feet=((-34, 112, -12), (34, 112, 12)), tail_d=TAIL_R_UP,
                   front=sparkles([(-130, -150, 14), (128, -166, 12), (-150, -40, 9), (146, -60, 10)]))


def room_pose2():  # showing off the hat: paw at the brim, wink
    return sitting(dict(eyes="wink", mouth="open", blush=0.8), la=30, ra=-165, ra_len=64, hrot=10,
                   front=sparkles([(-128, -140, 12), (150, -30, 10)]) + heart(-140, -60, 1.0))


# ------------------------------------------------------------------ teaching panel

TEACH_SHOULDER = (-42.0, 22.0)


def teach_body():
    return sitting(dict(eyes="open", mouth="open", blush=0.6, fx=-8), show_la=False, ra=-10,
                   hrot=-4, tail_d=TAIL_R_UP)


def teach_paw():
    """The arm pointing left from the shoulder, slightly raised. The shoulder is at (0, 0)."""
    return {"svg": arm(0, 0, 105, 62, 30), "head": None}


# ------------------------------------------------------------------ title, avatar

def title():
    return sitting(dict(eyes="open", mouth="open", blush=0.7), la=12, ra=-152, ra_len=60,
                   tail_d=TAIL_R_UP,
                   front=line("M120,-196 q12,-10 22,-2 M134,-150 q16,-4 22,8", 6, OUT) +
                   sparkles([(-132, -150, 14), (-150, -60, 9)]))


def avatar():
    return {"svg": _head_group(0, 0, 0, head(eyes="open", mouth="smile", blush=0.7)), "head": (0.0, 0.0, 0.0)}


def blink_patch():
    """Closed eyes drawn over the open ones: the head's fur covers each eye and
    a gentle closed line sits on it. Drawn in head units about the head centre."""
    out = ""
    for x in (-40, 40):
        out += f'<ellipse cx="{x}" cy="-6" rx="20" ry="23" fill="{TANGERINE}"/>'
        out += line(f"M{x - 15},-4 Q{x},8 {x + 15},-4", 7)
    return out
