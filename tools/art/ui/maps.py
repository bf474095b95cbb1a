"""Map pages (LoadImage/map/map1..map8), the quiz background map0, the notebook
replay background map10 and the full-screen backgrounds of the title, cat room
and player-info screens.

Canvas 1560x720 units drawn at 1.5 px per unit (2340x1080 px).  Canvas
coordinates have the origin at the centre and y up; px() converts.
"""
import math
import random

from svglib import OUT, SW, PAL, col, light, shade, mix, circle_d, star_d, shaded, hl_band, hl_ellipse, rbox, rcircle, rstar, uid

K = 1.5
WPX, HPX = 2340, 1080

Y, T, C, S, M, L, P, G, W_ = (PAL["yellow"], PAL["tangerine"], PAL["coral"], PAL["sky"],
                              PAL["mint"], PAL["lilac"], PAL["pink"], PAL["leaf"], PAL["wood"])
CREAM = PAL["cream"]
OSW = 4.5  # outline width on map pictures (3 units at 1.5x)


def px(x, y):
    return (WPX / 2 + x * K, HPX / 2 - y * K)


# Suggested stage-point positions per page, canvas units (centre origin, y up).
# The band of the path also covers the row y = -208 .. -217 between x = -300
# and 380, where narrow screens line the points up.
POINTS = {
    1: [(-380, -190), (-190, -236), (0, -196), (190, -238), (380, -196)],
    2: [(-380, -236), (-190, -192), (0, -232), (190, -190), (380, -230)],
    3: [(-380, -200), (-190, -240), (0, -200), (190, -236), (380, -188)],
    4: [(-380, -234), (-190, -196), (0, -238), (190, -196), (380, -232)],
    5: [(-380, -188), (-190, -232), (0, -192), (190, -240), (380, -200)],
    6: [(-380, -232), (-190, -190), (0, -236), (190, -194), (380, -236)],
    7: [(-380, -196), (-190, -238), (0, -198), (190, -234), (380, -190)],
    8: [(-380, -238), (-190, -194), (0, -232), (190, -190), (380, -226)],
}


# ----------------------------------------------------------------- helpers

def smooth_path(pts):
    """Catmull-Rom through pixel points -> cubic path."""
    d = f"M{pts[0][0]:.1f},{pts[0][1]:.1f} "
    for i in range(len(pts) - 1):
        p0 = pts[i - 1] if i else pts[i]
        p1, p2 = pts[i], pts[i + 1]
        p3 = pts[i + 2] if i + 2 < len(pts) else p2
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f"C{c1[0]:.1f},{c1[1]:.1f} {c2[0]:.1f},{c2[1]:.1f} {p2[0]:.1f},{p2[1]:.1f} "
    return d


def sky(top, bottom, gid=None):
    gid = gid or uid("sky")
    return (f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>'
            f'<rect width="{WPX}" height="{HPX}" fill="url(#{gid})"/>')


def hill_pts(y_canvas, amp, waves, phase=0.0):
    pts = []
    n = 40
    for i in range(n + 1):
        x = -WPX * 0.02 + i * WPX * 1.04 / n
        cx = (x - WPX / 2) / K
        yy = y_canvas + amp * math.sin(cx / 780 * math.pi * waves + phase) + amp * 0.35 * math.sin(cx / 300 + phase * 2)
        pts.append((x, HPX / 2 - yy * K))
    return pts


def hill_d(y_canvas, amp, waves, phase=0.0):
    return smooth_path(hill_pts(y_canvas, amp, waves, phase)) + f"L{WPX + 40},{HPX + 40} L-40,{HPX + 40} Z"


def hill(y_canvas, amp, waves, fill, phase=0.0, outline=True, sw=OSW, hl=True):
    """A band of rolling hills whose top line is around y_canvas."""
    pts = []
    n = 40
    for i in range(n + 1):
        x = -WPX * 0.02 + i * WPX * 1.04 / n
        cx = (x - WPX / 2) / K
        yy = y_canvas + amp * math.sin(cx / 780 * math.pi * waves + phase) + amp * 0.35 * math.sin(cx / 300 + phase * 2)
        pts.append((x, HPX / 2 - yy * K))
    d = smooth_path(pts) + f"L{WPX + 40},{HPX + 40} L-40,{HPX + 40} Z"
    fill = col(fill)
    body = f'<path d="{d}" fill="{fill}"/>'
    if hl:
        body += f'<path d="{smooth_path(pts)}" fill="none" stroke="{light(fill, 0.35)}" stroke-width="14" transform="translate(0,12)" opacity="0.8"/>'
    if outline:
        body += f'<path d="{smooth_path(pts)}" fill="none" stroke="{OUT}" stroke-width="{sw}" stroke-linejoin="round"/>'
    return body


# The scenery each picture draws that an edge of the screen must not cut
# (trees and the props standing on the ground, wholly in or wholly out;
# clouds, not by the top edge): boxes in
# canvas units about the picture's centre, y up, kept in the manifest for the
# layout test. Each picture's drawing starts a new list.
SCENERY = []


def scenery(kind, x0, y0, x1, y1):
    SCENERY.append({"kind": kind, "box": [round(x0, 1), round(y0, 1), round(x1, 1), round(y1, 1)]})


def drawn(fn, *args):
    """The picture's drawing and the scenery it placed."""
    SCENERY.clear()
    body = fn(*args)
    return body, list(SCENERY)


def cloud(x, y, s, op=1.0, record=True):
    if record:
        scenery("cloud", x - 126 * s / K, y - 40 * s / K, x + 126 * s / K, y + 90 * s / K)
    cx, cy = px(x, y)
    d = (f"M{cx - 90 * s},{cy + 30 * s} Q{cx - 120 * s},{cy + 30 * s} {cx - 116 * s},{cy} "
         f"Q{cx - 110 * s},{cy - 30 * s} {cx - 70 * s},{cy - 26 * s} Q{cx - 56 * s},{cy - 70 * s} {cx - 6 * s},{cy - 62 * s} "
         f"Q{cx + 30 * s},{cy - 90 * s} {cx + 66 * s},{cy - 48 * s} Q{cx + 116 * s},{cy - 50 * s} {cx + 116 * s},{cy - 4 * s} "
         f"Q{cx + 126 * s},{cy + 30 * s} {cx + 90 * s},{cy + 30 * s} Z")
    return f'<g opacity="{op}">' + shaded(d, "#FFFFFF", hl="", shade_dy=10 * s, shade_t=0.06, sw=OSW) + "</g>"


def tree(x, y, s, fill=G, trunk=W_):
    scenery("tree", x - 56 * s / K, y, x + 56 * s / K, y + 152 * s / K)
    cx, cy = px(x, y)
    b = shaded(f"M{cx - 12 * s},{cy} L{cx - 9 * s},{cy - 60 * s} L{cx + 9 * s},{cy - 60 * s} L{cx + 12 * s},{cy} Z",
               trunk, hl="", shade_dy=0, sw=OSW)
    b += rcircle(cx, cy - 96 * s, 56 * s, fill, sw=OSW, shade_dy=12 * s)
    return b


def pine(x, y, s, fill="#3F9E5A", snow=False):
    cx, cy = px(x, y)
    b = f'<rect x="{cx - 10 * s}" y="{cy - 30 * s}" width="{20 * s}" height="{30 * s}" fill="{W_}" stroke="{OUT}" stroke-width="{OSW}"/>'
    for k, (w, h, top) in enumerate(((70, 70, 30), (56, 64, 80), (40, 56, 124))):
        d = f"M{cx - w * s},{cy - top * s} Q{cx},{cy - (top - 14) * s} {cx + w * s},{cy - top * s} L{cx},{cy - (top + h + 20) * s} Z"
        b += shaded(d, fill, hl="", shade_dy=8 * s, sw=OSW)
        if snow:
            b += (f'<path d="M{cx - w * 0.45 * s},{cy - (top + h * 0.55) * s} L{cx},{cy - (top + h + 20) * s} '
                  f'L{cx + w * 0.45 * s},{cy - (top + h * 0.55) * s} Q{cx},{cy - (top + h * 0.4) * s} {cx - w * 0.45 * s},{cy - (top + h * 0.55) * s} Z" '
                  f'fill="#FFFFFF" stroke="{OUT}" stroke-width="3"/>')
    return b


def flower(x, y, s, petal):
    cx, cy = px(x, y)
    b = f'<path d="M{cx},{cy} V{cy - 26 * s}" stroke="{shade(G, 0.2)}" stroke-width="{5 * s}" stroke-linecap="round"/>'
    for k in range(5):
        a = math.radians(k * 72)
        b += f'<circle cx="{cx + 9 * s * math.cos(a):.1f}" cy="{cy - 30 * s + 9 * s * math.sin(a):.1f}" r="{7 * s}" fill="{petal}" stroke="{OUT}" stroke-width="2.5"/>'
    b += f'<circle cx="{cx}" cy="{cy - 30 * s}" r="{5 * s}" fill="{Y}" stroke="{OUT}" stroke-width="2.5"/>'
    return b


# Where a map page's sun shines: under the top bar's pills and left of the
# middle, where no pill, arrow or offer covers it at any screen width.
SUN_X, SUN_Y = -200, 160


def sun(x, y, r):
    cx, cy = px(x, y)
    b = f'<circle cx="{cx}" cy="{cy}" r="{r * 1.6}" fill="#FFF3B0" opacity="0.55"/>'
    b += rcircle(cx, cy, r, Y, sw=OSW)
    return b


def path_band(points, fill, edge=None, y_in=-120, y_out=-110, width=96, dash=True):
    """Winding path through the five points, entering from the far left and
    leaving to the far right."""
    pts = [(-820, y_in), (-600, (y_in + points[0][1]) / 2 - 10)] + list(points) + \
          [(600, (y_out + points[-1][1]) / 2 - 10), (820, y_out)]
    pp = [px(x, y) for x, y in pts]
    d = smooth_path(pp)
    edge = edge or shade(fill, 0.18)
    wpx = width * K
    b = (f'<path d="{d}" fill="none" stroke="{OUT}" stroke-width="{wpx + 2 * OSW}" stroke-linecap="round" stroke-linejoin="round"/>'
         f'<path d="{d}" fill="none" stroke="{edge}" stroke-width="{wpx}" stroke-linecap="round"/>'
         f'<path d="{d}" fill="none" stroke="{fill}" stroke-width="{wpx - 16}" stroke-linecap="round" transform="translate(0,-5)"/>')
    if dash:
        b += (f'<path d="{d}" fill="none" stroke="#FFFFFF" stroke-width="8" stroke-linecap="round" '
              f'stroke-dasharray="2 34" opacity="0.75" transform="translate(0,-5)"/>')
    return b


def sheep(x, y, s, flip=1):
    scenery("sheep", x + (-72 if flip > 0 else -80) * s / K, y - 8 * s / K, x + (80 if flip > 0 else 72) * s / K,
            y + 93 * s / K)
    cx, cy = px(x, y)
    b = ""
    for dx in (-34, -12, 14, 34):
        b += f'<rect x="{cx + dx * s - 6 * s}" y="{cy - 20 * s}" width="{12 * s}" height="{26 * s}" rx="{5 * s}" fill="{OUT}"/>'
    wool = ""
    for (dx, dy, r) in ((-40, -44, 26), (-14, -58, 30), (16, -56, 30), (40, -42, 26), (0, -34, 34), (-28, -26, 22), (28, -26, 22)):
        wool += f'<circle cx="{cx + dx * s}" cy="{cy + dy * s}" r="{r * s}"/>'
    b += f'<g fill="none" stroke="{OUT}" stroke-width="{OSW * 2}">{wool}</g><g fill="#FFFFFF">{wool}</g>'
    hx = cx + 58 * s * flip
    b += f'<ellipse cx="{hx}" cy="{cy - 48 * s}" rx="{20 * s}" ry="{24 * s}" fill="{mix(OUT, W_, 0.3)}" stroke="{OUT}" stroke-width="{OSW}"/>'
    b += f'<circle cx="{hx + 7 * s * flip}" cy="{cy - 54 * s}" r="{4 * s}" fill="#FFFFFF"/>'
    b += f'<ellipse cx="{hx - 12 * s * flip}" cy="{cy - 66 * s}" rx="{12 * s}" ry="{6 * s}" fill="{mix(OUT, W_, 0.3)}" stroke="{OUT}" stroke-width="3"/>'
    return b


def butterfly(x, y, s, c):
    cx, cy = px(x, y)
    b = (f'<ellipse cx="{cx - 12 * s}" cy="{cy - 8 * s}" rx="{14 * s}" ry="{11 * s}" fill="{c}" stroke="{OUT}" stroke-width="3" transform="rotate(-20 {cx} {cy})"/>'
         f'<ellipse cx="{cx + 12 * s}" cy="{cy - 8 * s}" rx="{14 * s}" ry="{11 * s}" fill="{c}" stroke="{OUT}" stroke-width="3" transform="rotate(20 {cx} {cy})"/>'
         f'<ellipse cx="{cx - 9 * s}" cy="{cy + 8 * s}" rx="{9 * s}" ry="{7 * s}" fill="{c}" stroke="{OUT}" stroke-width="3"/>'
         f'<ellipse cx="{cx + 9 * s}" cy="{cy + 8 * s}" rx="{9 * s}" ry="{7 * s}" fill="{c}" stroke="{OUT}" stroke-width="3"/>'
         f'<rect x="{cx - 3 * s}" y="{cy - 16 * s}" width="{6 * s}" height="{30 * s}" rx="{3 * s}" fill="{OUT}"/>')
    return b


def sandcastle(x, y, s):
    scenery("sandcastle", x - 80 * s / K, y, x + 80 * s / K, y + 186 * s / K)
    cx, cy = px(x, y)
    sand = "#F2CF86"
    b = rbox(cx - 80 * s, cy - 70 * s, 160 * s, 70 * s, 8 * s, sand, sw=OSW, hl=False)
    for dx in (-80, -20, 40):
        b += rbox(cx + dx * s, cy - 130 * s, 40 * s, 62 * s, 6 * s, sand, sw=OSW, hl=False)
        for k in range(3):
            b += f'<rect x="{cx + (dx + k * 14) * s}" y="{cy - 142 * s}" width="{10 * s}" height="{14 * s}" fill="{sand}" stroke="{OUT}" stroke-width="3"/>'
    b += rbox(cx - 16 * s, cy - 40 * s, 32 * s, 40 * s, 14 * s, shade(sand, 0.3), sw=3, hl=False)
    b += f'<path d="M{cx + 20 * s},{cy - 142 * s} V{cy - 186 * s}" stroke="{OUT}" stroke-width="4"/>'
    b += f'<path d="M{cx + 20 * s},{cy - 186 * s} L{cx + 56 * s},{cy - 176 * s} L{cx + 20 * s},{cy - 164 * s} Z" fill="{C}" stroke="{OUT}" stroke-width="3"/>'
    return b


def crab(x, y, s):
    scenery("crab", x - 56 * s / K, y - 20 * s / K, x + 56 * s / K, y + 62 * s / K)
    cx, cy = px(x, y)
    b = ""
    for sgn in (-1, 1):
        for k in range(3):
            b += f'<path d="M{cx + sgn * 20 * s},{cy - 10 * s + k * 8 * s} L{cx + sgn * 44 * s},{cy + k * 8 * s}" stroke="{OUT}" stroke-width="{5 * s}" stroke-linecap="round"/>'
        b += f'<path d="M{cx + sgn * 26 * s},{cy - 20 * s} L{cx + sgn * 40 * s},{cy - 44 * s}" stroke="{OUT}" stroke-width="{5 * s}" stroke-linecap="round"/>'
        b += f'<circle cx="{cx + sgn * 42 * s}" cy="{cy - 50 * s}" r="{12 * s}" fill="{C}" stroke="{OUT}" stroke-width="3"/>'
    b += f'<ellipse cx="{cx}" cy="{cy - 12 * s}" rx="{34 * s}" ry="{22 * s}" fill="{C}" stroke="{OUT}" stroke-width="{OSW}"/>'
    for sgn in (-1, 1):
        b += f'<circle cx="{cx + sgn * 10 * s}" cy="{cy - 40 * s}" r="{7 * s}" fill="#FFFFFF" stroke="{OUT}" stroke-width="3"/><circle cx="{cx + sgn * 10 * s}" cy="{cy - 40 * s}" r="{3 * s}" fill="{OUT}"/>'
    return b


def ufo(x, y, s):
    scenery("ufo", x - 92 * s / K, y - 110 * s / K, x + 92 * s / K, y + 52 * s / K)
    cx, cy = px(x, y)
    b = f'<path d="M{cx - 30 * s},{cy + 20 * s} L{cx - 60 * s},{cy + 110 * s} L{cx + 60 * s},{cy + 110 * s} L{cx + 30 * s},{cy + 20 * s} Z" fill="{Y}" opacity="0.25"/>'
    b += f'<ellipse cx="{cx}" cy="{cy - 14 * s}" rx="{40 * s}" ry="{36 * s}" fill="#CFF3FF" stroke="{OUT}" stroke-width="{OSW}"/>'
    b += f'<ellipse cx="{cx}" cy="{cy + 8 * s}" rx="{90 * s}" ry="{24 * s}" fill="{M}" stroke="{OUT}" stroke-width="{OSW}"/>'
    for k in range(5):
        b += f'<circle cx="{cx - 60 * s + k * 30 * s}" cy="{cy + 10 * s}" r="{6 * s}" fill="{Y}" stroke="{OUT}" stroke-width="2.5"/>'
    b += f'<circle cx="{cx - 8 * s}" cy="{cy - 20 * s}" r="{5 * s}" fill="{OUT}"/><circle cx="{cx + 10 * s}" cy="{cy - 20 * s}" r="{5 * s}" fill="{OUT}"/>'
    return b


# ----------------------------------------------------------------- pages

def page_meadow(points, with_path=True):
    rnd = random.Random(1)
    b = sky("#8FD6FF", "#E6F7FF")
    b += sun(SUN_X, SUN_Y, 54)
    b += cloud(-560, 205, 1.1) + cloud(-120, 225, 0.8) + cloud(300, 230, 0.7) + cloud(700, 215, 0.9)
    b += hill(30, 40, 2.2, light(M, 0.2), 0.6)
    b += tree(-700, 40, 1.0) + tree(-690, 20, 0.8, M) + tree(700, 34, 1.1) + tree(-440, 10, 0.7, M)
    b += hill(-60, 34, 1.6, M, 2.0)
    b += hill(-130, 24, 1.2, G, 0.4)
    # The pond lies right of the middle, under the arrow's height and above
    # the path: every width shows it whole.
    pond_x, pond_y = 240, -60
    scenery("pond", pond_x - 152 / K, pond_y - 42 / K, pond_x + 152 / K, pond_y + 42 / K)
    px_, py_ = px(pond_x, pond_y)
    b += f'<ellipse cx="{px_}" cy="{py_}" rx="150" ry="40" fill="{S}" stroke="{OUT}" stroke-width="{OSW}"/>'
    b += f'<ellipse cx="{px_ - 30}" cy="{py_ - 8}" rx="70" ry="12" fill="#FFFFFF" opacity="0.5"/>'
    if with_path:
        b += path_band(points, "#F6E2B3")
        b += butterfly(-620, 60, 1.2, P) + butterfly(560, 120, 1.0, Y) + butterfly(-520, -40, 0.9, L)
    for _ in range(40):
        x = rnd.uniform(-760, 760)
        y = rnd.uniform(-340, -140)
        if with_path and any(abs(x - qx) < 110 and abs(y - qy) < 80 for qx, qy in points):
            continue
        if with_path and -480 < x < 480 and -260 < y < -160:
            continue
        b += flower(x, y, rnd.uniform(0.9, 1.3), rnd.choice([P, "#FFFFFF", Y, L, C]))
    return b


def page_farm(points):
    rnd = random.Random(2)
    b = sky("#9ED9FF", "#FFF3D6")
    b += cloud(-330, 110, 0.7) + cloud(40, 125, 0.7)
    b += hill(40, 30, 1.4, light(Y, 0.35), 0.3)
    # field rows, kept inside the field
    cid = uid("field")
    fx, fy = px(-780, 40)
    b += f'<clipPath id="{cid}"><path d="{hill_d(40, 30, 1.4, 0.3)}"/></clipPath><g clip-path="url(#{cid})">'
    for i in range(9):
        y = fy - 30 + i * 26
        b += f'<path d="M0,{y} Q{WPX / 2},{y - 20} {WPX},{y}" stroke="{shade(Y, 0.12)}" stroke-width="6" fill="none" opacity="0.6"/>'
    b += "</g>"
    # barn and silo stand between the arrows, where even the narrowest
    # screen shows them whole
    barn_x = -170
    scenery("barn", barn_x - 140 / K, -20, barn_x + 140 / K, -20 + 262 / K)
    bx, by = px(barn_x, -20)
    barn = (f"M{bx - 110},{by} L{bx - 110},{by - 150} L{bx},{by - 230} L{bx + 110},{by - 150} L{bx + 110},{by} Z")
    b += shaded(barn, C, hl="", shade_dy=12, sw=OSW)
    b += (f'<path d="M{bx - 130},{by - 140} L{bx},{by - 250} L{bx + 130},{by - 140}" fill="none" stroke="#FFFFFF" stroke-width="18" stroke-linejoin="round"/>'
          f'<path d="M{bx - 130},{by - 140} L{bx},{by - 250} L{bx + 130},{by - 140}" fill="none" stroke="{OUT}" stroke-width="{OSW}" stroke-linejoin="round" transform="translate(0,-9)"/>')
    b += rbox(bx - 45, by - 110, 90, 110, 10, "#FFFFFF", hl=False, shade_dy=0, sw=OSW)
    b += f'<path d="M{bx - 45},{by - 110} L{bx + 45},{by} M{bx + 45},{by - 110} L{bx - 45},{by}" stroke="{C}" stroke-width="10"/>'
    b += f'<circle cx="{bx}" cy="{by - 170}" r="24" fill="{Y}" stroke="{OUT}" stroke-width="{OSW}"/>'
    # silo + haystacks
    silo_x = 230
    scenery("silo", silo_x - 58 / K, -10, silo_x + 58 / K, -10 + 233 / K)
    sx, sy = px(silo_x, -10)
    b += rbox(sx - 50, sy - 220, 100, 220, 50, "#E8E1D8", hl=True, sw=OSW)
    b += shaded(f"M{sx - 56},{sy - 180} Q{sx},{sy - 280} {sx + 56},{sy - 180} Z", C, hl="", shade_dy=6, sw=OSW)
    for (x, y, s) in ((150, -40, 0.9), (-10, -34, 0.75)):
        scenery("haystack", x - 73 * s / K, y, x + 73 * s / K, y + 102 * s / K)
        hx, hy = px(x, y)
        b += shaded(f"M{hx - 70 * s},{hy} Q{hx - 70 * s},{hy - 100 * s} {hx},{hy - 100 * s} Q{hx + 70 * s},{hy - 100 * s} {hx + 70 * s},{hy} Z",
                    Y, hl=hl_band(hx - 40 * s, hy - 86 * s, 60 * s, 12 * s, op=0.4), shade_dy=10, sw=OSW)
    b += hill(-80, 26, 1.5, "#9ACD6A", 1.1)
    # fence
    fy2 = px(0, -86)[1]
    b += f'<path d="M0,{fy2} H{WPX}" stroke="{OUT}" stroke-width="{14 + 2 * OSW}"/><path d="M0,{fy2} H{WPX}" stroke="{light(W_, 0.3)}" stroke-width="14"/>'
    for i in range(0, WPX + 60, 90):
        b += rbox(i - 12, fy2 - 40, 24, 70, 8, light(W_, 0.3), hl=False, shade_dy=0, sw=OSW)
    b += sheep(-370, -60, 0.9) + sheep(330, -64, 0.8, -1)
    b += hill(-150, 18, 1.0, G, 0.2)
    b += path_band(points, "#E9C793")
    for _ in range(16):
        x, y = rnd.uniform(-760, 760), rnd.uniform(-350, -290)
        b += flower(x, y, 1.0, rnd.choice([Y, "#FFFFFF", P]))
    return b


def page_beach(points):
    rnd = random.Random(3)
    b = sky("#7FD0FF", "#E7F8FF")
    b += sun(SUN_X, SUN_Y, 50) + cloud(300, 105, 0.8) + cloud(-450, 100, 0.7)
    # sea
    sy = px(0, 40)[1]
    b += f'<rect x="0" y="{sy}" width="{WPX}" height="{HPX - sy}" fill="{S}"/>'
    b += f'<path d="M0,{sy} H{WPX}" stroke="{OUT}" stroke-width="{OSW}"/>'
    for i in range(5):
        y = sy + 30 + i * 34
        for j in range(-1, 14):
            x = j * 180 + (i % 2) * 90
            b += f'<path d="M{x},{y} q22,-14 44,0 t44,0" fill="none" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round" opacity="0.7"/>'
    # boat
    bx, by = px(420, 60)
    b += shaded(f"M{bx - 80},{by} L{bx + 80},{by} L{bx + 56},{by + 36} L{bx - 56},{by + 36} Z", C, hl="", shade_dy=6, sw=OSW)
    b += f'<path d="M{bx},{by} V{by - 120}" stroke="{OUT}" stroke-width="6"/>'
    b += shaded(f"M{bx + 6},{by - 116} L{bx + 70},{by - 14} L{bx + 6},{by - 14} Z", "#FFFFFF", hl="", shade_dy=4, sw=OSW)
    # sand
    b += hill(-90, 22, 1.3, "#F8E0A8", 0.8)
    # palm
    # the palms lean over the sand left and right of the middle, inside the
    # arrows and clear of the sun
    for (x, y, s, flip) in ((-250, -85, 0.9, 1), (250, -85, 1.0, -1)):
        tx_ = 58 * flip * s
        scenery("palm", x + min(-14 * s, tx_ - 120 * s) / K, y, x + max(16 * s, tx_ + 120 * s) / K, y + 330 * s / K)
        cx, cy = px(x, y)
        trunk = f"M{cx - 14 * s},{cy} Q{cx + 10 * flip * s},{cy - 120 * s} {cx + 50 * flip * s},{cy - 230 * s} L{cx + 66 * flip * s},{cy - 222 * s} Q{cx + 30 * flip * s},{cy - 110 * s} {cx + 16 * s},{cy} Z"
        b += shaded(trunk, W_, hl="", shade_dy=0, sw=OSW)
        tx, ty = cx + 58 * flip * s, cy - 232 * s
        for a in (-160, -120, -60, -20, 30, 200):
            ang = math.radians(a)
            ex, ey = tx + 120 * s * math.cos(ang), ty + 70 * s * math.sin(ang) + 30 * s
            mx, my = tx + 70 * s * math.cos(ang), ty - 40 * s + 60 * s * math.sin(ang)
            b += (f'<path d="M{tx},{ty} Q{mx},{my - 20 * s} {ex},{ey} Q{mx},{my + 16 * s} {tx},{ty} Z" fill="{G}" '
                  f'stroke="{OUT}" stroke-width="{OSW}" stroke-linejoin="round"/>')
        b += f'<circle cx="{tx - 8}" cy="{ty + 8}" r="{12 * s}" fill="{W_}" stroke="{OUT}" stroke-width="3"/><circle cx="{tx + 12}" cy="{ty + 12}" r="{12 * s}" fill="{W_}" stroke="{OUT}" stroke-width="3"/>'
    # umbrella
    scenery("umbrella", 30 - 112 / K, -75, 30 + 112 / K, -75 + 212 / K)
    ux, uy = px(30, -75)
    b += f'<path d="M{ux},{uy} V{uy - 150}" stroke="{OUT}" stroke-width="7"/>'
    b += shaded(f"M{ux - 110},{uy - 130} Q{ux},{uy - 240} {ux + 110},{uy - 130} Z", C, hl="", shade_dy=0, sw=OSW)
    b += f'<path d="M{ux - 36},{uy - 140} Q{ux},{uy - 236} {ux + 36},{uy - 140} Z" fill="#FFFFFF" stroke="{OUT}" stroke-width="3"/>'
    b += sandcastle(285, -85, 0.6)
    b += path_band(points, "#FFF0CC", edge="#E8C98C")
    b += crab(150, -100, 1.0)
    for _ in range(14):
        x, y = rnd.uniform(-760, 760), rnd.uniform(-350, -280)
        cx, cy = px(x, y)
        b += rstar(cx, cy, 14, rnd.choice([C, P, T]), sw=3, hl=False)
    return b


def page_town(points):
    rnd = random.Random(4)
    b = sky("#A5DBFF", "#FFF0E0")
    b += cloud(-300, 130, 0.8) + cloud(380, 125, 0.7)
    b += hill(30, 20, 1.0, light(M, 0.3), 0.3)
    colors = [C, Y, S, P, L, T, M]
    x = -800
    i = 0
    while x < 800:
        w = rnd.choice((120, 140, 160))
        h = rnd.choice((150, 190, 230))
        middle = -470 < x < 470
        if middle:
            h *= 0.62
        cx, cy = px(x, -40)
        fill = colors[i % len(colors)]
        if middle:
            fill = mix(fill, "#FFFFFF", 0.3)
        b += rbox(cx, cy - h, w, h, 10, fill, sw=OSW)
        rfill = shade(C, 0.25) if fill != C else shade(T, 0.2)
        b += shaded(f"M{cx - 12},{cy - h + 4} L{cx + w / 2},{cy - h - 70} L{cx + w + 12},{cy - h + 4} Z", rfill, hl="", shade_dy=6, sw=OSW)
        for wy in range(int(cy - h + 30), int(cy - 60), 60):
            b += rbox(cx + 22, wy, 34, 36, 8, "#FFFFFF" if rnd.random() < 0.6 else "#FFF3B0", hl=False, shade_dy=0, sw=3)
            b += rbox(cx + w - 56, wy, 34, 36, 8, "#FFFFFF", hl=False, shade_dy=0, sw=3)
        b += rbox(cx + w / 2 - 18, cy - 56, 36, 56, 12, W_, hl=False, shade_dy=0, sw=3)
        x += w / K + 16
        i += 1
    b += hill(-80, 6, 1.0, "#9BCF7A", 0.2)
    b += path_band(points, "#EBDDD0", edge="#CDB8A6")
    return b


def page_forest(points):
    rnd = random.Random(5)
    b = sky("#9CDCC6", "#EFFAE8")
    b += sun(SUN_X, SUN_Y, 46)
    b += hill(60, 40, 1.8, light(G, 0.4), 0.9)
    for i in range(16):
        x = -780 + i * 104 + rnd.uniform(-20, 20)
        b += pine(x, 20 + rnd.uniform(-20, 20), rnd.uniform(0.9, 1.2), mix("#3F9E5A", "#FFFFFF", 0.25))
    b += hill(-30, 30, 1.4, "#6CC47B", 2.2)
    for i in range(9):
        x = -780 + i * 190 + rnd.uniform(-30, 30)
        if abs(x) < 700:  # beyond every width's edge only, where none is cut
            continue
        b += tree(x, -50, rnd.uniform(1.0, 1.3), G)
    b += hill(-120, 18, 1.0, G, 0.7)
    b += path_band(points, "#E7CFA2")
    for (x, y) in ((-700, -300), (-520, -330), (560, -310), (700, -280), (-110, -320), (120, -330)):
        cx, cy = px(x, y)
        b += f'<rect x="{cx - 8}" y="{cy - 26}" width="16" height="26" rx="6" fill="#FFFFFF" stroke="{OUT}" stroke-width="3"/>'
        b += shaded(f"M{cx - 30},{cy - 22} Q{cx},{cy - 64} {cx + 30},{cy - 22} Z", C, hl="", shade_dy=4, sw=3.5)
        b += f'<circle cx="{cx - 10}" cy="{cy - 36}" r="5" fill="#FFFFFF"/><circle cx="{cx + 9}" cy="{cy - 32}" r="4" fill="#FFFFFF"/>'
    return b


def page_snow(points):
    rnd = random.Random(6)
    b = sky("#B6D9F7", "#F3F9FF")
    b += cloud(-560, 130, 0.7, 0.95) + cloud(420, 130, 0.7, 0.95)
    # mountains
    for (x, h, w) in ((-480, 330, 360), (-160, 260, 300), (300, 360, 380), (640, 260, 300)):
        cx, cy = px(x, 10)
        d = f"M{cx - w},{cy} Q{cx - w * 0.3},{cy - h * 0.7} {cx},{cy - h} Q{cx + w * 0.3},{cy - h * 0.7} {cx + w},{cy} Z"
        b += shaded(d, "#A9C7E8", hl="", shade_dy=0, sw=OSW)
        def qpt(t, sgn):
            p0, p1, p2 = (cx + sgn * w, cy), (cx + sgn * w * 0.3, cy - h * 0.7), (cx, cy - h)
            return ((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0],
                    (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1])
        lx, ly = qpt(0.6, -1)
        rx_, ry_ = qpt(0.6, 1)
        mx1, my1 = qpt(0.8, -1)
        mx2, my2 = qpt(0.8, 1)
        cap = (f"M{lx:.1f},{ly:.1f} Q{mx1:.1f},{my1 - 6:.1f} {cx},{cy - h} Q{mx2:.1f},{my2 - 6:.1f} {rx_:.1f},{ry_:.1f} "
               f"Q{cx + (rx_ - cx) * 0.6:.1f},{ry_ - 34:.1f} {cx + (rx_ - cx) * 0.3:.1f},{ry_ + 4:.1f} "
               f"Q{cx:.1f},{ry_ - 30:.1f} {cx - (cx - lx) * 0.3:.1f},{ly + 6:.1f} "
               f"Q{cx - (cx - lx) * 0.6:.1f},{ly - 32:.1f} {lx:.1f},{ly:.1f} Z")
        b += f'<path d="{cap}" fill="#FFFFFF" stroke="{OUT}" stroke-width="3.5" stroke-linejoin="round"/>'
    b += hill(-20, 36, 1.6, "#EAF4FF", 0.5)
    for x in (-740, -640, -560, 560, 660, 740):
        b += pine(x, -60 + rnd.uniform(-20, 20), rnd.uniform(0.9, 1.2), "#4FA56A", snow=True)
    b += hill(-110, 18, 1.2, "#FFFFFF", 1.4)
    # snowman
    snow_x = 255  # inside the arrows: the narrowest screen shows him whole
    scenery("snowman", snow_x - 58 / K, -90, snow_x + 58 / K, -90 + 182 / K)
    sx, sy = px(snow_x, -90)
    b += rcircle(sx, sy - 50, 56, "#FFFFFF", sw=OSW) + rcircle(sx, sy - 140, 40, "#FFFFFF", sw=OSW)
    b += (f'<circle cx="{sx - 14}" cy="{sy - 148}" r="6" fill="{OUT}"/><circle cx="{sx + 14}" cy="{sy - 148}" r="6" fill="{OUT}"/>'
          f'<path d="M{sx},{sy - 136} L{sx + 34},{sy - 130} L{sx},{sy - 126} Z" fill="{T}" stroke="{OUT}" stroke-width="3"/>'
          f'<path d="M{sx - 40},{sy - 104} Q{sx},{sy - 92} {sx + 40},{sy - 104}" stroke="{C}" stroke-width="16" fill="none" stroke-linecap="round"/>')
    b += path_band(points, "#D9ECFF", edge="#B3CDEB")
    for _ in range(90):
        x, y = rnd.uniform(0, WPX), rnd.uniform(0, HPX * 0.8)
        b += f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{rnd.uniform(3, 7):.1f}" fill="#FFFFFF" opacity="0.85"/>'
    return b


def page_desert(points):
    rnd = random.Random(7)
    b = sky("#FFD9A0", "#FFF4DC")
    b += sun(SUN_X, SUN_Y, 58)
    # pyramids
    for (x, s) in ((300, 1.0), (520, 0.7)):
        cx, cy = px(x, 20)
        d = f"M{cx - 200 * s},{cy} L{cx},{cy - 230 * s} L{cx + 200 * s},{cy} Z"
        b += shaded(d, "#F2C27B", hl="", shade_dy=0, sw=OSW)
        b += f'<path d="M{cx},{cy - 230 * s} L{cx + 200 * s},{cy} L{cx + 40 * s},{cy} Z" fill="{shade("#F2C27B", 0.12)}"/>'
        b += f'<path d="M{cx - 200 * s},{cy} L{cx},{cy - 230 * s} L{cx + 200 * s},{cy} Z" fill="none" stroke="{OUT}" stroke-width="{OSW}" stroke-linejoin="round"/>'
    b += hill(20, 30, 1.2, "#FFE1A0", 1.7)
    b += hill(-80, 26, 1.4, "#F9CE84", 0.4)
    for (x, y, s) in ((-60, -85, 1.1), (-360, -60, 0.8), (230, -85, 1.0)):
        scenery("cactus", x - 82 * s / K, y, x + 82 * s / K, y + 184 * s / K)
        cx, cy = px(x, y)
        b += rbox(cx - 26 * s, cy - 170 * s, 52 * s, 170 * s, 26 * s, G, sw=OSW)
        b += rbox(cx - 80 * s, cy - 120 * s, 34 * s, 70 * s, 17 * s, G, sw=OSW)
        b += rbox(cx - 80 * s, cy - 70 * s, 70 * s, 28 * s, 14 * s, G, sw=OSW, hl=False)
        b += rbox(cx + 46 * s, cy - 140 * s, 34 * s, 60 * s, 17 * s, G, sw=OSW)
        b += rbox(cx + 10 * s, cy - 100 * s, 70 * s, 26 * s, 13 * s, G, sw=OSW, hl=False)
        b += f'<circle cx="{cx}" cy="{cy - 172 * s}" r="{10 * s}" fill="{P}" stroke="{OUT}" stroke-width="3"/>'
    b += path_band(points, "#FFF0CF", edge="#E7C48E")
    for _ in range(12):
        x, y = rnd.uniform(-760, 760), rnd.uniform(-350, -290)
        cx, cy = px(x, y)
        b += f'<ellipse cx="{cx}" cy="{cy}" rx="{rnd.uniform(14, 26):.0f}" ry="12" fill="#E9B877" stroke="{OUT}" stroke-width="3"/>'
    return b


def page_space(points):
    rnd = random.Random(8)
    b = sky("#2C2A5E", "#6A5BB0")
    for _ in range(120):
        x, y = rnd.uniform(0, WPX), rnd.uniform(0, HPX * 0.75)
        r = rnd.uniform(1.5, 4)
        b += f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{r:.1f}" fill="#FFFFFF" opacity="{rnd.uniform(0.5, 1):.2f}"/>'
    for _ in range(10):
        x, y = rnd.uniform(100, WPX - 100), rnd.uniform(60, HPX * 0.5)
        b += rstar(x, y, rnd.uniform(10, 16), Y, sw=3, hl=False)
    # planets, in the open sky under the top bars' line and inside every width
    scenery("planet", -30 - 100, 175 - 60, -30 + 100, 175 + 60)
    cx, cy = px(-30, 175)
    b += rcircle(cx, cy, 90, P, sw=OSW)
    b += f'<ellipse cx="{cx}" cy="{cy}" rx="150" ry="30" fill="none" stroke="{OUT}" stroke-width="{14 + 2 * OSW}" transform="rotate(-16 {cx} {cy})"/>'
    b += f'<ellipse cx="{cx}" cy="{cy}" rx="150" ry="30" fill="none" stroke="{Y}" stroke-width="14" transform="rotate(-16 {cx} {cy})"/>'
    b += f'<path d="M{cx - 88},{cy - 10} A90,90 0 0 1 {cx + 88},{cy - 22}" fill="{P}" stroke="{OUT}" stroke-width="{OSW}"/>'
    scenery("planet", 170 - 40, 120 - 40, 170 + 40, 120 + 40)
    cx, cy = px(170, 120)
    b += rcircle(cx, cy, 60, S, sw=OSW)
    b += f'<path d="M{cx - 50},{cy + 10} Q{cx},{cy - 10} {cx + 54},{cy + 14}" stroke="{light(S, 0.4)}" stroke-width="10" fill="none"/>'
    # rocket
    rx, ry = px(380, 60)
    b += f'<g transform="rotate(30 {rx} {ry})">'
    b += shaded(f"M{rx},{ry - 110} Q{rx + 50},{ry - 60} {rx + 40},{ry + 40} L{rx - 40},{ry + 40} Q{rx - 50},{ry - 60} {rx},{ry - 110} Z", "#FFFFFF", hl="", shade_dy=0, sw=OSW)
    b += f'<circle cx="{rx}" cy="{ry - 30}" r="20" fill="{S}" stroke="{OUT}" stroke-width="{OSW}"/>'
    b += shaded(f"M{rx - 40},{ry + 40} L{rx - 66},{ry + 70} L{rx - 36},{ry} Z", C, hl="", shade_dy=0, sw=OSW)
    b += shaded(f"M{rx + 40},{ry + 40} L{rx + 66},{ry + 70} L{rx + 36},{ry} Z", C, hl="", shade_dy=0, sw=OSW)
    b += shaded(f"M{rx - 24},{ry + 44} Q{rx},{ry + 110} {rx + 24},{ry + 44} Z", T, hl="", shade_dy=0, sw=OSW)
    b += "</g>"
    # moon ground
    b += hill(-60, 30, 1.4, "#B7A9E8", 0.6)
    for (x, y, r) in ((-660, -130, 40), (-300, -110, 26), (560, -120, 36), (700, -200, 24), (-560, -300, 30), (620, -320, 34)):
        cx, cy = px(x, y)
        b += f'<ellipse cx="{cx}" cy="{cy}" rx="{r * K}" ry="{r * 0.45 * K}" fill="{shade("#B7A9E8", 0.15)}" stroke="{OUT}" stroke-width="3"/>'
    b += ufo(-250, 110, 0.9)  # over the moon's left, clear of the planet and the arrow
    b += path_band(points, "#E2DAFF", edge="#A99BDD")
    return b


def page_quiz_meadow():
    b = sky("#8FD6FF", "#EAF8FF")
    b += sun(-250, 140, 34)  # under the time bar, clear of the picture and the cat
    b += cloud(-560, 90, 0.6) + cloud(330, 95, 0.55, 0.9)
    b += hill(-120, 30, 1.4, light(M, 0.2), 0.6)
    b += tree(-700, -120, 0.9) + tree(700, -110, 1.0, M)
    b += hill(-200, 20, 1.1, M, 1.6)
    b += hill(-260, 14, 0.9, G, 0.3)
    # The ground under the cards: a nearer, darker rise with flowers and
    # butterflies, so the lower part of the screen has depth, not a flat band.
    rnd = random.Random(11)
    b += hill(-318, 10, 1.3, shade(G, 0.12), 1.1)
    for _ in range(46):
        x = rnd.uniform(-770, 770)
        y = rnd.uniform(-352, -236)
        b += flower(x, y, rnd.uniform(0.8, 1.25) * (1.15 if y < -300 else 1.0), rnd.choice([P, "#FFFFFF", Y, L, C]))
    b += butterfly(-640, -200, 1.0, P) + butterfly(650, -220, 0.9, Y)
    return b


def page_notebook():
    """Notebook replay: a calm study room."""
    b = f'<rect width="{WPX}" height="{HPX}" fill="{mix(CREAM, L, 0.12)}"/>'
    for i in range(0, WPX, 120):
        b += f'<rect x="{i}" y="0" width="60" height="{HPX}" fill="#FFFFFF" opacity="0.25"/>'
    fy = px(0, -170)[1]
    b += f'<rect x="0" y="{fy}" width="{WPX}" height="{HPX - fy}" fill="{W_}"/>'
    for i in range(-1, 12):
        b += f'<path d="M{i * 220},{fy} L{i * 220 - 80},{HPX}" stroke="{shade(W_, 0.15)}" stroke-width="5"/>'
    b += f'<rect x="0" y="{fy - 18}" width="{WPX}" height="22" fill="{light(W_, 0.3)}" stroke="{OUT}" stroke-width="{OSW}"/>'
    # window (upper centre, calm)
    wx, wy = px(0, 250)
    b += rbox(wx - 210, wy - 60, 420, 180, 30, "#CFEFFF", hl=False, shade_dy=0, sw=OSW)
    b += f'<path d="M{wx},{wy - 60} V{wy + 120} M{wx - 210},{wy + 30} H{wx + 210}" stroke="{OUT}" stroke-width="8"/>'
    b += cloud(-60, 250, 0.4, record=False) + cloud(90, 220, 0.3, record=False)  # in the window
    # bookshelves at the sides
    for sx in (-700, 560):
        x0, y0 = px(sx, 220)
        w, h = 210, 600
        b += rbox(x0, y0, w, h, 16, W_, hl=False, shade_dy=0, sw=OSW)
        for r in range(4):
            yy = y0 + 30 + r * 140
            b += f'<rect x="{x0 + 16}" y="{yy}" width="{w - 32}" height="112" fill="{shade(W_, 0.3)}"/>'
            xx = x0 + 22
            rnd = random.Random(sx * 10 + r)
            while xx < x0 + w - 40:
                bw = rnd.choice((22, 26, 30))
                bh = rnd.choice((80, 92, 104))
                b += f'<rect x="{xx}" y="{yy + 112 - bh}" width="{bw}" height="{bh}" rx="4" fill="{rnd.choice([C, Y, S, M, L, P, T])}" stroke="{OUT}" stroke-width="3"/>'
                xx += bw + 4
            b += f'<rect x="{x0 + 10}" y="{yy + 108}" width="{w - 20}" height="14" fill="{light(W_, 0.2)}" stroke="{OUT}" stroke-width="3"/>'
    # hanging letters garland
    gx0, gx1 = px(-460, 330)[0], px(460, 330)[0]
    gy = px(0, 330)[1]
    b += f'<path d="M{gx0},{gy} Q{(gx0 + gx1) / 2},{gy + 90} {gx1},{gy}" fill="none" stroke="{OUT}" stroke-width="4"/>'
    letters = "ABCDEFG"
    for i, ch in enumerate(letters):
        t = (i + 0.5) / len(letters)
        x = gx0 + (gx1 - gx0) * t
        y = gy + 90 * 2 * t * (1 - t) * 2 * 0.5 + 4
        b += shaded(f"M{x - 34},{y} L{x + 34},{y} L{x},{y + 70} Z", [C, Y, S, M, L, P, T][i], hl="", shade_dy=0, sw=3.5)
        b += f'<text x="{x}" y="{y + 36}" font-family="Quicksand" font-weight="bold" font-size="30" text-anchor="middle" fill="#FFFFFF" stroke="{OUT}" stroke-width="5" paint-order="stroke fill">{ch}</text>'
    return b


def title_bg():
    b = sky("#7FD0FF", "#E9F8FF")
    cx, cy = px(0, 120)
    for k in range(16):
        a0, a1 = math.radians(k * 22.5), math.radians(k * 22.5 + 11)
        r = 2000
        b += (f'<path d="M{cx},{cy} L{cx + r * math.cos(a0):.0f},{cy + r * math.sin(a0):.0f} '
              f'L{cx + r * math.cos(a1):.0f},{cy + r * math.sin(a1):.0f} Z" fill="#FFFFFF" opacity="0.18"/>')
    b += cloud(-600, 250, 1.1) + cloud(620, 262, 1.0) + cloud(-300, 150, 0.6, 0.9) + cloud(380, 130, 0.7, 0.9)
    b += hill(-150, 40, 1.6, light(M, 0.2), 0.9)
    # The trees stand on the right, wholly inside even the narrowest crop of
    # the title and of the loading screen (which shows this picture enlarged):
    # no screen cuts one at its edge. The cat stands on the left.
    b += tree(360, -150, 1.0) + tree(275, -188, 0.75, M)
    b += hill(-230, 28, 1.2, M, 2.4)
    b += hill(-290, 18, 0.9, G, 0.2)
    rnd = random.Random(11)
    for _ in range(30):
        b += flower(rnd.uniform(-760, 760), rnd.uniform(-350, -300), 1.1, rnd.choice([P, "#FFFFFF", Y, L]))
    return b


def room_bg():
    b = f'<rect width="{WPX}" height="{HPX}" fill="{mix(P, CREAM, 0.6)}"/>'
    for i in range(0, WPX, 90):
        b += f'<path d="M{i},0 V{HPX}" stroke="#FFFFFF" stroke-width="26" opacity="0.35"/>'
    fy = px(0, -200)[1]
    b += f'<rect x="0" y="{fy}" width="{WPX}" height="{HPX - fy}" fill="{light(W_, 0.15)}"/>'
    for i in range(0, WPX, 160):
        b += f'<path d="M{i},{fy} V{HPX}" stroke="{shade(W_, 0.1)}" stroke-width="5"/>'
    b += f'<rect x="0" y="{fy - 18}" width="{WPX}" height="22" fill="#FFFFFF" stroke="{OUT}" stroke-width="{OSW}"/>'
    # bunting along the top
    y0 = 40
    for i in range(-1, 30):
        x = i * 90
        b += shaded(f"M{x},{y0} L{x + 80},{y0} L{x + 40},{y0 + 70} Z", [C, Y, S, M, L][i % 5], hl="", shade_dy=0, sw=3.5)
    b += f'<path d="M0,{y0} H{WPX}" stroke="{OUT}" stroke-width="5"/>'
    # a mirror on the left
    mx, my = px(-560, 60)
    b += f'<ellipse cx="{mx}" cy="{my}" rx="130" ry="190" fill="{W_}" stroke="{OUT}" stroke-width="{OSW}"/>'
    b += f'<ellipse cx="{mx}" cy="{my}" rx="104" ry="164" fill="#DDF3FF" stroke="{OUT}" stroke-width="3.5"/>'
    b += f'<path d="M{mx - 60},{my - 90} L{mx - 20},{my - 130} M{mx - 66},{my - 40} L{mx + 10},{my - 116}" stroke="#FFFFFF" stroke-width="10" stroke-linecap="round"/>'
    return b


def userdata_bg():
    """Player info: a sunny hill-top with pennants, quiet in the middle."""
    b = sky("#9FDBFF", "#F2FAFF")
    cx, cy = px(0, -420)
    for k in range(18):
        a0, a1 = math.radians(180 + k * 10), math.radians(180 + k * 10 + 5)
        r = 2200
        b += (f'<path d="M{cx},{cy} L{cx + r * math.cos(a0):.0f},{cy + r * math.sin(a0):.0f} '
              f'L{cx + r * math.cos(a1):.0f},{cy + r * math.sin(a1):.0f} Z" fill="#FFFFFF" opacity="0.16"/>')
    b += cloud(-620, 250, 0.9, 0.95) + cloud(650, 210, 0.8, 0.95) + cloud(-300, 300, 0.5, 0.9)
    b += hill(-230, 30, 1.2, light(M, 0.25), 0.9)
    b += tree(-750, -230, 0.7) + tree(750, -220, 0.7, M)
    b += hill(-290, 18, 1.0, M, 2.0)
    # pennant garlands hanging in the upper corners
    for (x0, x1) in ((-800, -430), (430, 800)):
        gx0, gy0 = px(x0, 330)
        gx1, gy1 = px(x1, 330)
        b += f'<path d="M{gx0},{gy0} Q{(gx0 + gx1) / 2},{gy0 + 110} {gx1},{gy1}" fill="none" stroke="{OUT}" stroke-width="4"/>'
        for i in range(6):
            t = (i + 0.5) / 6
            x = gx0 + (gx1 - gx0) * t
            y = gy0 + 110 * 2 * t * (1 - t) + 2
            b += shaded(f"M{x - 30},{y} L{x + 30},{y} L{x},{y + 64} Z", [C, Y, S, M, L, P][i], hl="", shade_dy=0, sw=3.5)
    rnd = random.Random(12)
    for _ in range(16):
        x = rnd.choice([rnd.uniform(60, 600), rnd.uniform(WPX - 600, WPX - 60)])
        y = rnd.uniform(260, HPX * 0.6)
        b += rstar(x, y, rnd.uniform(12, 20), Y, sw=3, hl=False)
    return b


def define(add):
    pages = {1: ("meadow", page_meadow), 2: ("farm", page_farm), 3: ("beach", page_beach),
             4: ("town", page_town), 5: ("forest", page_forest), 6: ("snow", page_snow),
             7: ("desert", page_desert), 8: ("space", page_space)}
    for n, (name, fn) in pages.items():
        use = f"stage map page {n} ({name}); a path runs through the five stage points"
        if n >= 2:
            use += f"; also the quiz background on page {n}"
        body, props = drawn(fn, POINTS[n])
        add(f"LoadImage/map/map{n}", (1560, 720), body, use, scale=K, webp=True,
            extra={"pivotForRestAtMinus247": [0.5, 0.157], "scenery": props})

    def full(path, fn, use):
        body, props = drawn(fn)
        add(path, (1560, 720), body, use, scale=K, webp=True, extra={"scenery": props})

    full("LoadImage/map/map0", page_quiz_meadow, "quiz background on map page 1 (calm meadow)")
    full("LoadImage/map/map10", page_notebook, "background of a notebook replay round (study room)")
    full("UI/Title/Background", title_bg, "title screen background (full screen, WebP)")
    full("UI/Room/Background", room_bg, "cat room background (full screen, WebP)")
    full("UI/UserData/Background", userdata_bg, "player info background (full screen, WebP)")
    return {f"map{n}": [list(p) for p in POINTS[n]] for n in POINTS}
