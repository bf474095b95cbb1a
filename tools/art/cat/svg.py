"""Small SVG helpers shared by the cat and hat drawings.

Everything is drawn as flat shapes with a warm brown outline, one soft shade
(a crescent on the lower right) and one gentle highlight (upper left).
Stroke widths are given in output pixels and converted to the drawing's own
units through `Pen.k` (pixels per drawing unit), so every sprite gets the same
outline weight whatever scale it is drawn at.
"""

import math

OUT = "#5B3A29"
CREAM = "#FFF6E5"
CREAM_SH = "#F3DDBD"
BUTTER = "#FFD45C"
BUTTER_SH = "#F2B93B"
TANGERINE = "#FF9F43"
TANG_LIGHT = "#FFBE78"
TANG_SH = "#EE8632"
STRIPE = "#DD7428"
CORAL = "#FF6F61"
CORAL_SH = "#E85A4E"
SKY = "#6EC6FF"
SKY_SH = "#4FAEEB"
MINT = "#7ED7A7"
MINT_SH = "#5FC08B"
LILAC = "#B69CFF"
LILAC_SH = "#987BEE"
PINK = "#FF9EC4"
PINK_SH = "#F27FAB"
LEAF = "#5DBB63"
LEAF_SH = "#479F4E"
WOOD = "#C98B5A"
WOOD_SH = "#AD7044"
EYE = "#4A2C1E"
WHITE = "#FFFFFF"
GOLD = "#FFC933"
GOLD_SH = "#E9A81C"
GOLD_LIGHT = "#FFE58A"
SILVER = "#DCE3EC"
SILVER_SH = "#B3BECC"
SILVER_LIGHT = "#F6F9FC"


def lighten(hex_colour, amount):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    r, g, b = (round(c + (255 - c) * amount) for c in (r, g, b))
    return f"#{r:02X}{g:02X}{b:02X}"


class Pen:
    """Holds the pixel scale of the drawing being written and hands out ids."""

    k = 1.0
    _next = 0

    @classmethod
    def sw(cls, px=6.0):
        return px / cls.k

    @classmethod
    def uid(cls):
        cls._next += 1
        return f"i{cls._next}"


def f(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


def shape(d, fill, shade=None, light=None, off=(6, 7), hl=None, stroke=True,
          sw=6.0, extra=""):
    """A filled outlined path with a shade crescent and an optional highlight.

    off: how far (drawing units) the lit fill is pulled up-left, leaving the
    shade showing on the lower right. hl: (cx, cy, rx, ry[, rot]) of a
    highlight ellipse, clipped to the shape.
    """
    out = []
    if shade or hl:
        cid = Pen.uid()
        out.append(f'<clipPath id="{cid}"><path d="{d}"/></clipPath>')
        out.append(f'<g clip-path="url(#{cid})">')
        if shade:
            out.append(f'<path d="{d}" fill="{shade}"/>')
            out.append(f'<path d="{d}" fill="{fill}" transform="translate({f(-off[0])},{f(-off[1])})"/>')
        else:
            out.append(f'<path d="{d}" fill="{fill}"/>')
        if hl:
            rot = hl[4] if len(hl) > 4 else 0
            out.append(f'<ellipse cx="{f(hl[0])}" cy="{f(hl[1])}" rx="{f(hl[2])}" ry="{f(hl[3])}" '
                       f'fill="{light or lighten(fill, 0.45)}" transform="rotate({f(rot)} {f(hl[0])} {f(hl[1])})"/>')
        out.append(extra)
        out.append("</g>")
    else:
        out.append(f'<path d="{d}" fill="{fill}"/>')
        if extra:
            cid = Pen.uid()
            out.append(f'<clipPath id="{cid}"><path d="{d}"/></clipPath><g clip-path="url(#{cid})">{extra}</g>')
    if stroke:
        out.append(f'<path d="{d}" fill="none" stroke="{OUT}" stroke-width="{f(Pen.sw(sw))}" '
                   f'stroke-linejoin="round" stroke-linecap="round"/>')
    return "".join(out)


def ellipse_d(cx, cy, rx, ry):
    return (f"M{f(cx - rx)},{f(cy)} A{f(rx)},{f(ry)} 0 1 0 {f(cx + rx)},{f(cy)} "
            f"A{f(rx)},{f(ry)} 0 1 0 {f(cx - rx)},{f(cy)} Z")


def rrect_d(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return (f"M{f(x + r)},{f(y)} H{f(x + w - r)} A{f(r)},{f(r)} 0 0 1 {f(x + w)},{f(y + r)} "
            f"V{f(y + h - r)} A{f(r)},{f(r)} 0 0 1 {f(x + w - r)},{f(y + h)} H{f(x + r)} "
            f"A{f(r)},{f(r)} 0 0 1 {f(x)},{f(y + h - r)} V{f(y + r)} A{f(r)},{f(r)} 0 0 1 {f(x + r)},{f(y)} Z")


def poly_d(points, close=True):
    s = "M" + " L".join(f"{f(x)},{f(y)}" for x, y in points)
    return s + (" Z" if close else "")


def round_poly_d(points, r):
    """Closed polygon with rounded corners (quadratic corners of radius ~r)."""
    n = len(points)
    segs = []
    for i in range(n):
        p0 = points[i - 1]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        a = _toward(p1, p0, r)
        b = _toward(p1, p2, r)
        segs.append((a, p1, b))
    d = f"M{f(segs[0][0][0])},{f(segs[0][0][1])}"
    for i, (a, p, b) in enumerate(segs):
        if i:
            d += f" L{f(a[0])},{f(a[1])}"
        d += f" Q{f(p[0])},{f(p[1])} {f(b[0])},{f(b[1])}"
    return d + " Z"


def _toward(p, q, r):
    dx, dy = q[0] - p[0], q[1] - p[1]
    L = math.hypot(dx, dy) or 1
    t = min(r, L / 2) / L
    return (p[0] + dx * t, p[1] + dy * t)


def star_d(cx, cy, r_out, r_in, n=5, rot=-90, rounded=0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    if rounded:
        return round_poly_d(pts, rounded)
    return poly_d(pts)


def sparkle_d(cx, cy, r, thin=0.28):
    """Four-pointed twinkle."""
    t = r * thin
    return (f"M{f(cx)},{f(cy - r)} Q{f(cx + t * 0.35)},{f(cy - t * 0.35)} {f(cx + r)},{f(cy)} "
            f"Q{f(cx + t * 0.35)},{f(cy + t * 0.35)} {f(cx)},{f(cy + r)} "
            f"Q{f(cx - t * 0.35)},{f(cy + t * 0.35)} {f(cx - r)},{f(cy)} "
            f"Q{f(cx - t * 0.35)},{f(cy - t * 0.35)} {f(cx)},{f(cy - r)} Z")


def sparkle(cx, cy, r, fill=BUTTER, outline=True, sw=4.0):
    d = sparkle_d(cx, cy, r)
    s = f'<path d="{d}" fill="{fill}"/>'
    if outline:
        s = f'<path d="{d}" fill="{fill}" stroke="{OUT}" stroke-width="{f(Pen.sw(sw))}" stroke-linejoin="round"/>'
    return s


def line(d, px=6.0, colour=OUT, cap="round"):
    return (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{f(Pen.sw(px))}" '
            f'stroke-linecap="{cap}" stroke-linejoin="round"/>')


def thick_line(d, width, fill, sw=6.0):
    """A stroke drawn as an outlined band (used for tails and straps)."""
    w = width + 2 * Pen.sw(sw)
    return (f'<path d="{d}" fill="none" stroke="{OUT}" stroke-width="{f(w)}" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="{d}" fill="none" stroke="{fill}" stroke-width="{f(width)}" stroke-linecap="round" stroke-linejoin="round"/>')


def svg_doc(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">{body}</svg>')
