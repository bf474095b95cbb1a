"""Small helpers for writing the interface art as SVG.

Everything is drawn in pixel coordinates of the final PNG (art is authored at
2x the size it is shown on the 720-unit canvas).  Shapes follow the house
style: flat fill, one soft shade at the bottom, one gentle highlight at the
top, a warm brown outline and a soft drop shadow under raised things.
"""
import itertools
import math

from PIL import ImageFont

OUT = "#5B3A29"          # outline and dark text
SW = 6                   # outline width in 2x pixels

PAL = {
    "cream": "#FFF6E5", "yellow": "#FFD45C", "tangerine": "#FF9F43",
    "coral": "#FF6F61", "sky": "#6EC6FF", "mint": "#7ED7A7",
    "lilac": "#B69CFF", "pink": "#FF9EC4", "leaf": "#5DBB63",
    "wood": "#C98B5A", "white": "#FFFFFF", "grey": "#C9BFB4",
}

FONT_LATIN = "Quicksand"
FONT_TW = "Noto Sans CJK TC"
FONT_CN = "Noto Sans CJK SC"
FONT_JP = "Noto Sans CJK JP"

_LATIN_TTF = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"
_CJK_TTC = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
_CJK_INDEX = {FONT_JP: 0, FONT_CN: 2, FONT_TW: 3}

_ids = itertools.count(1)


def uid(prefix="i"):
    return f"{prefix}{next(_ids)}"


def _rgb(c):
    c = c.lstrip("#")
    return [int(c[i:i + 2], 16) for i in (0, 2, 4)]


def _hex(v):
    return "#" + "".join(f"{max(0, min(255, round(x))):02X}" for x in v)


def mix(a, b, t):
    """Colour between a (t=0) and b (t=1)."""
    ra, rb = _rgb(a), _rgb(b)
    return _hex([x + (y - x) * t for x, y in zip(ra, rb)])


def light(c, t=0.45):
    return mix(c, "#FFFFFF", t)


def shade(c, t=0.18):
    return mix(c, OUT, t)


def col(name):
    return PAL.get(name, name)


# ----------------------------------------------------------------- document

def svg_doc(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" '
            f'xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f'<defs>{SHADOW_DEFS}{defs}</defs>{body}</svg>')


# soft drop shadow: ~18% black, offset down
SHADOW_DEFS = (
    '<filter id="ds" x="-30%" y="-30%" width="160%" height="170%" '
    'color-interpolation-filters="sRGB">'
    '<feGaussianBlur in="SourceAlpha" stdDeviation="5"/>'
    '<feOffset dy="8" result="o"/>'
    '<feComponentTransfer><feFuncA type="linear" slope="0.18"/></feComponentTransfer>'
    '<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>'
    '<filter id="dsS" x="-30%" y="-30%" width="160%" height="170%" '
    'color-interpolation-filters="sRGB">'
    '<feGaussianBlur in="SourceAlpha" stdDeviation="3"/>'
    '<feOffset dy="5" result="o"/>'
    '<feComponentTransfer><feFuncA type="linear" slope="0.17"/></feComponentTransfer>'
    '<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>'
    '<filter id="blur8" x="-50%" y="-50%" width="200%" height="200%">'
    '<feGaussianBlur stdDeviation="8"/></filter>'
    '<filter id="blur16" x="-50%" y="-50%" width="200%" height="200%">'
    '<feGaussianBlur stdDeviation="16"/></filter>'
)


def shadow(body, small=False):
    return f'<g filter="url(#{"dsS" if small else "ds"})">{body}</g>'


# ----------------------------------------------------------------- shapes

def rrect_d(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return (f"M{x + r},{y} H{x + w - r} A{r},{r} 0 0 1 {x + w},{y + r} "
            f"V{y + h - r} A{r},{r} 0 0 1 {x + w - r},{y + h} H{x + r} "
            f"A{r},{r} 0 0 1 {x},{y + h - r} V{y + r} A{r},{r} 0 0 1 {x + r},{y} Z")


def circle_d(cx, cy, r):
    return (f"M{cx - r},{cy} A{r},{r} 0 1 0 {cx + r},{cy} "
            f"A{r},{r} 0 1 0 {cx - r},{cy} Z")


def star_d(cx, cy, ro, ri=None, n=5, rot=-90, round_=0.0):
    """A star; round_ > 0 softens the points with quadratic curves."""
    ri = ri if ri is not None else ro * 0.5
    pts = []
    for k in range(2 * n):
        r = ro if k % 2 == 0 else ri
        a = math.radians(rot + k * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    if round_ <= 0:
        return "M" + " L".join(f"{x:.2f},{y:.2f}" for x, y in pts) + " Z"
    # rounded: start half way along the first edge, curve through each vertex
    d = []
    m = len(pts)
    for k in range(m):
        p0, p1, p2 = pts[k - 1], pts[k], pts[(k + 1) % m]
        t = round_ if k % 2 == 0 else round_ * 0.6
        a = (p1[0] + (p0[0] - p1[0]) * t, p1[1] + (p0[1] - p1[1]) * t)
        b = (p1[0] + (p2[0] - p1[0]) * t, p1[1] + (p2[1] - p1[1]) * t)
        d.append((a, p1, b))
    s = f"M{d[0][0][0]:.2f},{d[0][0][1]:.2f} "
    for i, (a, p, b) in enumerate(d):
        if i:
            s += f"L{a[0]:.2f},{a[1]:.2f} "
        s += f"Q{p[0]:.2f},{p[1]:.2f} {b[0]:.2f},{b[1]:.2f} "
    return s + "Z"


def shaded(d, fill, outline=True, sw=SW, shade_dy=None, hl=None,
           shade_t=0.16, extra=""):
    """A filled shape with a soft shade along its bottom, an optional
    highlight (svg fragment drawn inside the clip), and the brown outline."""
    fill = col(fill)
    cid = uid("c")
    parts = [f'<clipPath id="{cid}"><path d="{d}"/></clipPath>',
             f'<path d="{d}" fill="{shade(fill, shade_t)}"/>']
    inner = ""
    if shade_dy is None:
        shade_dy = 10
    inner += f'<path d="{d}" fill="{fill}" transform="translate(0,{-shade_dy})"/>'
    if hl:
        inner += hl
    inner += extra
    parts.append(f'<g clip-path="url(#{cid})">{inner}</g>')
    if outline:
        parts.append(f'<path d="{d}" fill="none" stroke="{OUT}" stroke-width="{sw}" '
                     f'stroke-linejoin="round"/>')
    return "".join(parts)


def hl_band(x, y, w, h, color="#FFFFFF", op=0.45):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{h / 2}" '
            f'fill="{color}" opacity="{op}"/>')


def hl_ellipse(cx, cy, rx, ry, rot=-25, op=0.5):
    return (f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="#FFFFFF" '
            f'opacity="{op}" transform="rotate({rot} {cx} {cy})"/>')


def rbox(x, y, w, h, r, fill, hl=True, shade_dy=None, sw=SW, outline=True,
         hl_op=0.45):
    """Rounded box in the house style."""
    d = rrect_d(x, y, w, h, r)
    band = ""
    if hl:
        bh = max(8, min(h * 0.2, 28))
        inset = max(r * 0.55, 14)
        band = hl_band(x + inset, y + 9, w - 2 * inset, bh, op=hl_op)
    sd = shade_dy if shade_dy is not None else max(6, min(h * 0.1, 14))
    return shaded(d, fill, hl=band, shade_dy=sd, sw=sw, outline=outline)


def rcircle(cx, cy, r, fill, sw=SW, hl=True, shade_dy=None):
    d = circle_d(cx, cy, r)
    h = hl_ellipse(cx - r * 0.32, cy - r * 0.45, r * 0.38, r * 0.2) if hl else ""
    return shaded(d, fill, hl=h, shade_dy=shade_dy if shade_dy else max(5, r * 0.14), sw=sw)


def rstar(cx, cy, ro, fill="yellow", ri=None, sw=SW, hl=True, round_=0.18):
    d = star_d(cx, cy, ro, ri if ri else ro * 0.52, round_=round_)
    h = hl_ellipse(cx - ro * 0.18, cy - ro * 0.3, ro * 0.28, ro * 0.14, rot=-20, op=0.6) if hl else ""
    return shaded(d, fill, hl=h, shade_dy=max(4, ro * 0.14), sw=sw)


# ----------------------------------------------------------------- text

def _font(family, size):
    if family == FONT_LATIN:
        return ImageFont.truetype(_LATIN_TTF, size)
    return ImageFont.truetype(_CJK_TTC, size, index=_CJK_INDEX[family])


def text_width(s, family, size):
    f = _font(family, int(round(size)))
    return f.getlength(s)


def fit_size(s, family, size, maxw):
    """Largest size <= size at which s fits into maxw pixels."""
    w = text_width(s, family, size)
    if w <= maxw:
        return size
    return max(8, size * maxw / w)


def esc(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def text(x, y, s, size, family=FONT_LATIN, fill="#FFFFFF", stroke=OUT,
         sw=None, anchor="middle", maxw=None, weight="bold", spacing=0,
         baseline_center=True):
    """Text; y is the visual middle of the line when baseline_center."""
    if maxw:
        size = fit_size(s, family, size, maxw)
    if sw is None:
        sw = max(4, size * 0.16) if stroke else 0
    # Quicksand caps sit ~0.35 em above the baseline, CJK ~0.38 em.
    by = y + size * (0.36 if family == FONT_LATIN else 0.36) if baseline_center else y
    st = (f' stroke="{stroke}" stroke-width="{sw:.1f}" stroke-linejoin="round" '
          f'paint-order="stroke fill"') if stroke else ""
    ls = f' letter-spacing="{spacing}"' if spacing else ""
    return (f'<text x="{x}" y="{by:.1f}" font-family="{family}" font-weight="{weight}" '
            f'font-size="{size:.1f}" text-anchor="{anchor}" fill="{fill}"{st}{ls}>'
            f'{esc(s)}</text>')


# ----------------------------------------------------------------- icons
# Icons are drawn in a 100x100 box and placed with icon(name, cx, cy, size).

def _icon_paths(name):
    W = "#FFFFFF"
    if name == "close":
        d = ("M28,20 L50,42 L72,20 L80,28 L58,50 L80,72 L72,80 L50,58 L28,80 "
             "L20,72 L42,50 L20,28 Z")
        return [(d, W)]
    if name == "back":
        return [("M14,50 L46,18 L46,36 Q86,36 86,66 Q86,84 70,88 Q76,56 46,60 L46,80 Z", W)]
    if name == "arrowL":
        return [("M20,50 L58,14 L58,36 L84,36 L84,64 L58,64 L58,86 Z", W)]
    if name == "arrowR":
        return [("M80,50 L42,14 L42,36 L16,36 L16,64 L42,64 L42,86 Z", W)]
    if name == "play":
        return [("M34,18 Q30,16 30,22 L30,78 Q30,84 36,81 L80,54 Q86,50 80,46 Z", W)]
    if name == "pause":
        return [(rrect_d(24, 18, 18, 64, 7), W), (rrect_d(58, 18, 18, 64, 7), W)]
    if name == "speaker":
        return [("M14,38 L32,38 L54,18 L54,82 L32,62 L14,62 Z", W),
                ("M66,34 Q76,50 66,66", "none"), ("M76,24 Q94,50 76,76", "none")]
    if name == "speakerOff":
        return [("M14,38 L32,38 L54,18 L54,82 L32,62 L14,62 Z", W),
                ("M66,38 L88,62 M88,38 L66,62", "none")]
    if name == "music":
        return [("M36,70 L36,22 L80,12 L80,62", "none"),
                (circle_d(28, 72, 12), W), (circle_d(72, 64, 12), W)]
    if name == "musicOff":
        return [("M36,70 L36,22 L80,12 L80,62", "none"),
                (circle_d(28, 72, 12), W), (circle_d(72, 64, 12), W),
                ("M14,14 L88,88", "none")]
    if name == "home":
        return [("M50,14 L88,48 L76,48 L76,86 L58,86 L58,64 L42,64 L42,86 L24,86 "
                 "L24,48 L12,48 Z", W)]
    if name == "replay":
        return [("M50,18 A32,32 0 1 1 19,58", "none"),
                ("M4,46 L20,66 L36,44 Z", W)]
    if name == "next":
        return [("M22,20 L60,50 L22,80 Z", W), ("M52,20 L90,50 L52,80 Z", W)]
    if name == "gear":
        teeth = []
        for k in range(8):
            a = math.radians(k * 45)
            teeth.append((50 + 34 * math.cos(a), 50 + 34 * math.sin(a)))
        d = circle_d(50, 50, 28)
        parts = [(d, W)]
        for (tx, ty) in teeth:
            parts.insert(0, (circle_d(tx, ty, 10), W))
        parts.append((circle_d(50, 50, 11), "#FFD45C"))
        return parts
    if name == "book":
        return [("M50,26 Q32,16 12,20 L12,80 Q32,76 50,86 Q68,76 88,80 L88,20 Q68,16 50,26 Z", W),
                ("M50,26 L50,86", "none"),
                ("M22,34 Q32,32 40,36 M22,48 Q32,46 40,50 M60,36 Q68,32 78,34 M60,50 Q68,46 78,48", "none")]
    if name == "hat":
        return [("M16,72 Q50,84 84,72 Q88,62 76,62 L70,28 Q50,16 30,28 L24,62 Q12,62 16,72 Z", W),
                ("M26,56 Q50,64 74,56", "none")]
    if name == "person":
        return [(circle_d(50, 34, 18), W),
                ("M18,86 Q18,56 50,56 Q82,56 82,86 Z", W)]
    if name == "catface":
        return [("M18,40 L20,12 L42,28 Q50,26 58,28 L80,12 L82,40 Q90,54 86,66 Q78,88 50,88 "
                 "Q22,88 14,66 Q10,54 18,40 Z", W),
                (circle_d(36, 54, 7), OUT), (circle_d(64, 54, 7), OUT),
                (circle_d(34, 51, 2.5), "#FFFFFE"), (circle_d(62, 51, 2.5), "#FFFFFE"),
                ("M45,64 L55,64 L50,70 Z", OUT)]
    if name == "thumb":
        return [("M30,46 L44,18 Q52,12 56,22 L54,40 L78,40 Q88,42 84,54 L78,80 Q76,86 68,86 "
                 "L30,86 Z", W), (rrect_d(12, 44, 16, 44, 5), W)]
    if name == "bulb":
        return [("M50,12 Q80,12 80,42 Q80,56 66,66 L64,76 L36,76 L34,66 Q20,56 20,42 Q20,12 50,12 Z", W),
                (rrect_d(38, 78, 24, 12, 5), W)]
    if name == "check":
        return [("M14,52 L26,40 L42,56 L76,18 L88,30 L42,80 Z", W)]
    if name == "lock":
        return [("M32,44 L32,32 Q32,14 50,14 Q68,14 68,32 L68,44", "none"),
                (rrect_d(20, 42, 60, 46, 10), W), (circle_d(50, 62, 6), OUT)]
    if name == "trash":
        return [(rrect_d(16, 20, 68, 12, 5), W), ("M40,20 L42,12 L58,12 L60,20", "none"),
                ("M24,34 L76,34 L70,88 L30,88 Z", W), ("M42,44 L42,78 M58,44 L58,78", "none")]
    if name == "tv":
        return [(rrect_d(10, 26, 80, 58, 12), W), ("M34,10 L50,26 L66,10", "none"),
                ("M42,42 L62,55 L42,68 Z", "#FF6F61")]
    if name == "star":
        return [(star_d(50, 53, 42, 21, round_=0.15), "#FFD45C")]
    if name == "cards":
        return [(rrect_d(12, 22, 46, 60, 8), W), (rrect_d(42, 16, 46, 60, 8), W)]
    if name == "letters":
        return [(rrect_d(8, 30, 40, 40, 8), W), (rrect_d(52, 30, 40, 40, 8), W)]
    if name == "ear":
        return [("M28,40 Q28,12 54,12 Q80,12 80,38 Q80,54 64,62 Q58,66 58,76 Q56,90 42,88", "none"),
                ("M42,40 Q42,26 54,26 Q66,26 66,38", "none")]
    raise KeyError(name)


def icon(name, cx, cy, size, sw=SW, color=None):
    s = size / 100.0
    swi = sw / s
    g = []
    for d, fill in _icon_paths(name):
        if color and fill == "#FFFFFF":
            fill = color
        if fill == "none":
            # strokes drawn as a thick brown line under a thinner white line
            g.append(f'<path d="{d}" fill="none" stroke="{OUT}" stroke-width="{12 + 2 * swi:.2f}" '
                     f'stroke-linecap="round" stroke-linejoin="round"/>')
            g.append(f'<path d="{d}" fill="none" stroke="{color or "#FFFFFF"}" '
                     f'stroke-width="12" stroke-linecap="round" stroke-linejoin="round"/>')
        elif fill == "#FFFFFE":
            g.append(f'<path d="{d}" fill="#FFFFFF"/>')
        elif fill == OUT:
            g.append(f'<path d="{d}" fill="{OUT}"/>')
        else:
            g.append(f'<path d="{d}" fill="{fill}" stroke="{OUT}" stroke-width="{2 * swi:.2f}" '
                     f'stroke-linejoin="round" paint-order="stroke fill"/>')
    return (f'<g transform="translate({cx - 50 * s:.2f},{cy - 50 * s:.2f}) scale({s:.4f})">'
            + "".join(g) + "</g>")
