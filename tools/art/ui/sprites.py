"""Definitions of every interface sprite (Resources/UI/...)."""
import math

from svglib import (OUT, SW, PAL, FONT_LATIN, FONT_TW, FONT_CN, FONT_JP, col, light,
                    shade, mix, rrect_d, circle_d, star_d, shaded, hl_band, hl_ellipse,
                    rbox, rcircle, rstar, text, icon, shadow, uid)

Y, T, C, S, M, L, P, G, W_ = (PAL["yellow"], PAL["tangerine"], PAL["coral"], PAL["sky"],
                              PAL["mint"], PAL["lilac"], PAL["pink"], PAL["leaf"], PAL["wood"])
CREAM = PAL["cream"]
GREY = PAL["grey"]


# ----------------------------------------------------------------- building blocks

def btn9_body(fill, W, H):
    return shadow(rbox(8, 6, W - 16, H - 30, 40, fill))


def round_btn(fill, ic, size, icon_scale=0.62, icon_color=None):
    """Round button of `size` pixels (square image) with an icon."""
    r = size / 2 - 12
    cx, cy = size / 2, size / 2 - 4
    body = shadow(rcircle(cx, cy, r, fill), small=True)
    if ic:
        body += icon(ic, cx, cy, r * 2 * icon_scale, color=icon_color)
    return body


def paw(cx, cy, s, color, op=1.0):
    """A little paw print (pad + four toes)."""
    g = [f'<ellipse cx="{cx}" cy="{cy + s * 0.25}" rx="{s * 0.42}" ry="{s * 0.34}"/>']
    for dx, dy, r in ((-0.46, -0.25, 0.17), (-0.17, -0.52, 0.18), (0.17, -0.52, 0.18), (0.46, -0.25, 0.17)):
        g.append(f'<circle cx="{cx + dx * s}" cy="{cy + dy * s}" r="{r * s}"/>')
    return f'<g fill="{color}" opacity="{op}">' + "".join(g) + "</g>"


def sparkle(cx, cy, r, fill="#FFFFFF", op=1.0, outline=False):
    d = (f"M{cx},{cy - r} Q{cx + r * 0.18},{cy - r * 0.18} {cx + r},{cy} "
         f"Q{cx + r * 0.18},{cy + r * 0.18} {cx},{cy + r} Q{cx - r * 0.18},{cy + r * 0.18} {cx - r},{cy} "
         f"Q{cx - r * 0.18},{cy - r * 0.18} {cx},{cy - r} Z")
    st = f' stroke="{OUT}" stroke-width="4" stroke-linejoin="round"' if outline else ""
    return f'<path d="{d}" fill="{fill}" opacity="{op}"{st}/>'


def rays(cx, cy, r0, r1, n, color, op, width_deg=None, rot=0):
    width_deg = width_deg or 180 / n
    parts = []
    for k in range(n):
        a = math.radians(rot + k * 360 / n)
        a0, a1 = a - math.radians(width_deg / 2), a + math.radians(width_deg / 2)
        p = [(cx + r0 * math.cos(a), cy + r0 * math.sin(a)),
             (cx + r1 * math.cos(a0), cy + r1 * math.sin(a0)),
             (cx + r1 * math.cos(a1), cy + r1 * math.sin(a1))]
        parts.append("M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in p) + " Z")
    # rays fade out towards their ends
    gid, mid = uid("rg"), uid("rm")
    return (f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="{cx}" cy="{cy}" r="{r1}">'
            f'<stop offset="0" stop-color="#FFFFFF"/><stop offset="0.55" stop-color="#FFFFFF"/>'
            f'<stop offset="1" stop-color="#000000"/></radialGradient>'
            f'<mask id="{mid}" maskUnits="userSpaceOnUse" x="{cx - r1}" y="{cy - r1}" width="{2 * r1}" height="{2 * r1}">'
            f'<circle cx="{cx}" cy="{cy}" r="{r1}" fill="url(#{gid})"/></mask>'
            f'<path d="{" ".join(parts)}" fill="{color}" opacity="{op}" mask="url(#{mid})"/>')


def radial_glow(cx, cy, r, color, op=0.9, gid=None):
    gid = gid or uid("g")
    return (f'<radialGradient id="{gid}"><stop offset="0" stop-color="{color}" stop-opacity="{op}"/>'
            f'<stop offset="0.55" stop-color="{color}" stop-opacity="{op * 0.45}"/>'
            f'<stop offset="1" stop-color="{color}" stop-opacity="0"/></radialGradient>'
            f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#{gid})"/>')


def coin_art(cx, cy, r, sw=SW):
    body = rcircle(cx, cy, r, Y, sw=sw)
    body += (f'<circle cx="{cx}" cy="{cy}" r="{r * 0.7}" fill="none" stroke="{shade(Y, 0.3)}" '
             f'stroke-width="{max(3, r * 0.08):.1f}" opacity="0.8"/>')
    body += paw(cx, cy + r * 0.05, r * 0.62, shade(Y, 0.35), 0.9)
    return body


def lock_art(cx, cy, s):
    """Padlock, s = height in px."""
    w = s * 0.8
    body = (f'<path d="M{cx - w * 0.28},{cy - s * 0.05} V{cy - s * 0.22} '
            f'A{w * 0.28},{w * 0.28} 0 0 1 {cx + w * 0.28},{cy - s * 0.22} V{cy - s * 0.05}" '
            f'fill="none" stroke="{OUT}" stroke-width="{s * 0.16 + SW:.1f}" stroke-linecap="round"/>'
            f'<path d="M{cx - w * 0.28},{cy - s * 0.05} V{cy - s * 0.22} '
            f'A{w * 0.28},{w * 0.28} 0 0 1 {cx + w * 0.28},{cy - s * 0.22} V{cy - s * 0.05}" '
            f'fill="none" stroke="#E7E1DA" stroke-width="{s * 0.16:.1f}" stroke-linecap="round"/>')
    body += rbox(cx - w / 2, cy - s * 0.08, w, s * 0.58, s * 0.12, Y, hl_op=0.5)
    body += (f'<circle cx="{cx}" cy="{cy + s * 0.15}" r="{s * 0.07}" fill="{OUT}"/>'
             f'<rect x="{cx - s * 0.03}" y="{cy + s * 0.15}" width="{s * 0.06}" height="{s * 0.13}" '
             f'rx="{s * 0.03}" fill="{OUT}"/>')
    return body


def caption(W, H, s, family, fill="#FFFFFF", size=None, stroke_w=None):
    size = size or H * 0.62
    return text(W / 2, H / 2, s, size, family, fill=fill, maxw=W - 24, sw=stroke_w or size * 0.2)


def pill_text_btn(W, H, fill, label, family, ic=None, dark_text=False):
    body = btn9_body(fill, W, H)
    cy = (H - 30) / 2 + 6 - 2
    fg = OUT if dark_text else "#FFFFFF"
    stroke = None if dark_text else OUT
    if ic:
        isz = (H - 30) * 0.62
        body += icon(ic, 24 + isz / 2 + 14, cy, isz)
        tx = 24 + isz + 14 + (W - 24 - isz - 14 - 24) / 2
        body += text(tx, cy, label, (H - 30) * 0.42, family, fill=fg, stroke=stroke,
                     maxw=W - isz - 90)
    else:
        body += text(W / 2, cy, label, (H - 30) * 0.44, family, fill=fg, stroke=stroke,
                     maxw=W - 70)
    return body


def ribbon_body(W, H, fill):
    """Title ribbon with folded ends, drawn for nine-slice use."""
    fw = 70
    dark = shade(fill, 0.28)
    top, bot = 18, H - 40
    ends = (f'<path d="M10,{top + 22} L{fw + 14},{top + 22} L{fw + 14},{bot + 14} L10,{bot + 14} '
            f'L34,{(top + bot) / 2 + 18} Z" fill="{shade(fill, 0.12)}" stroke="{OUT}" '
            f'stroke-width="{SW}" stroke-linejoin="round"/>'
            f'<path d="M{W - 10},{top + 22} L{W - fw - 14},{top + 22} L{W - fw - 14},{bot + 14} '
            f'L{W - 10},{bot + 14} L{W - 34},{(top + bot) / 2 + 18} Z" fill="{shade(fill, 0.12)}" '
            f'stroke="{OUT}" stroke-width="{SW}" stroke-linejoin="round"/>'
            f'<path d="M{fw - 2},{bot + 14} L{fw + 30},{bot} L{fw + 30},{bot + 14} Z" fill="{dark}" '
            f'stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="M{W - fw + 2},{bot + 14} L{W - fw - 30},{bot} L{W - fw - 30},{bot + 14} Z" '
            f'fill="{dark}" stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>')
    band = rbox(fw - 10, top, W - 2 * fw + 20, bot - top, 22, fill)
    return shadow(ends + band)


# ----------------------------------------------------------------- groups

# The map's five button captions (BtnName1..BtnName5 and BtnNameCN[0..4]) in order.
MAP_CAPTIONS = ["UserData", "WrongWord", "CatRoom", "Setting", "FB"]

# Where a label (or an inner picture) goes, as an offset in canvas units from the
# sprite's centre, y up; measured from the drawings below (shadows sit under the
# bodies, so most bodies are a few units above the picture's centre).
LABELS = {
    "UI/Quiz/ScoreArea": {"labelCentre": [22, 3.5], "labelWidth": 160},
    "UI/Quiz/CoinArea": {"labelCentre": [22, 3.5], "labelWidth": 160},
    "UI/Coin/AmountPlate": {"labelCentre": [22, 4], "labelWidth": 140},
    "UI/Room/PriceTag": {"labelCentre": [13, 2.5], "labelWidth": 85},
    "UI/Quiz/ProgressBadge": {"labelCentre": [0, 3]},
    "UI/Teach/Counter": {"labelCentre": [0, 3]},
    "UI/Panel/Pill": {"labelCentre": [0, 3]},
    "UI/Panel/PillDark": {"labelCentre": [0, 3]},
    "UI/Quiz/CardFront": {"labelCentre": [0, 4]},
    "UI/Quiz/CardBack": {"labelCentre": [0, 4]},
    "UI/Quiz/LetterBtn": {"labelCentre": [0, 3.5]},
    "UI/Quiz/LetterBtnUsed": {"labelCentre": [0, 3.5]},
    "UI/Quiz/LetterSlot": {"labelCentre": [0, 3]},
    "UI/Quiz/LetterSlotOn": {"labelCentre": [0, 3]},
    "UI/Quiz/CountCircle": {"labelCentre": [0, 4]},
    "UI/Quiz/StartBanner": {"labelCentre": [0, 5.5]},
    "UI/Panel/Ribbon": {"labelCentre": [0, 5.5]},
    "UI/Panel/RibbonBlue": {"labelCentre": [0, 5.5]},
    "UI/Quiz/MeaningPlate": {"labelCentre": [0, 3.5]},
    "UI/Quiz/WordPanel": {"labelCentre": [0, 5]},
    "UI/Quiz/ReviewRow": {"labelCentre": [0, 0]},
    "UI/Quiz/AddScore": {"labelCentre": [0, 4]},
    "UI/Teach/WordCard": {"engTextCentre": [0, 35.5], "meaningCentre": [0, -27.5]},
    "UI/Teach/FrameFront": {"contentCentre": [0, 3.5], "window": [290, 285]},
    "UI/Teach/FrameBack": {"contentCentre": [0, 3.5]},
    "UI/Quiz/PicFrame": {"contentCentre": [0, 4], "window": [256, 252]},
    "UI/Panel/Panel": {"contentCentre": [0, 3.5]},
    "UI/Panel/Bubble": {"labelCentre": [0, 11]},
    "UI/Panel/BubbleR": {"labelCentre": [0, 11]},
    "UI/Panel/MessageBox": {"titleFromTop": 23},
    "UI/Result/Panel": {"contentCentre": [0, 4]},
    "UI/Teach/Panel": {"contentCentre": [0, 6]},
    "UI/UserData/StatPanel": {"contentCentre": [0, 3.5]},
    "UI/Map/StarSum0": {"contentCentre": [0, 2.5]},
    "UI/Room/Slot": {"contentCentre": [0, 1.5]},
    "UI/Room/Lock": {"priceTagCentre": [0, -38]},
    "UI/Room/CurUse": {"onSlotAt": [50, 50]},
    "UI/Notebook/Row": {"pictureFromLeft": 60, "pictureCentreY": 6},
}
for _b in ("BtnYellow", "BtnGreen", "BtnRed", "BtnBlue", "BtnOrange", "BtnLilac", "BtnPink", "BtnGrey"):
    LABELS[f"UI/Button/{_b}"] = {"labelCentre": [0, 4]}


def define(add):
    def add_(path, size, body, use, slice_=None, **kw):
        if path in LABELS:
            kw.setdefault("extra", {}).update(LABELS[path])
        add(path, size, body, use, slice_, **kw)
    _define(add_)


def app_icon():
    """Window icon: Pimo's face on a sky-blue tile (256 px)."""
    body = rbox(8, 8, 240, 240, 56, S, shade_dy=12)
    head = "M60,120 L52,52 Q54,44 62,48 L104,78 Q128,70 152,78 L194,48 Q202,44 204,52 L196,120 Q206,150 192,176 Q170,214 128,214 Q86,214 64,176 Q50,150 60,120 Z"
    body += shaded(head, T, hl=hl_ellipse(100, 96, 30, 12, rot=-10, op=0.45), shade_dy=10)
    body += (f'<path d="M66,66 L96,86 L70,104 Z" fill="{P}"/><path d="M190,66 L160,86 L186,104 Z" fill="{P}"/>'
             f'<path d="M118,84 L122,104 M128,80 V104 M138,84 L134,104" stroke="{shade(T, 0.35)}" stroke-width="7" stroke-linecap="round"/>'
             f'<ellipse cx="128" cy="176" rx="46" ry="32" fill="{CREAM}"/>')
    for x in (98, 158):
        body += (f'<ellipse cx="{x}" cy="138" rx="17" ry="20" fill="{OUT}"/>'
                 f'<circle cx="{x - 6}" cy="130" r="7" fill="#FFFFFF"/><circle cx="{x + 6}" cy="146" r="3" fill="#FFFFFF"/>')
    body += (f'<path d="M119,160 Q128,156 137,160 Q134,170 128,171 Q122,170 119,160 Z" fill="{P}" stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>'
             f'<path d="M128,171 Q122,184 112,180 M128,171 Q134,184 144,180" fill="none" stroke="{OUT}" stroke-width="5" stroke-linecap="round"/>'
             f'<ellipse cx="78" cy="170" rx="12" ry="7" fill="{P}" opacity="0.7"/><ellipse cx="178" cy="170" rx="12" ry="7" fill="{P}" opacity="0.7"/>')
    body += f'<path d="{rrect_d(8, 8, 240, 240, 56)}" fill="none" stroke="{OUT}" stroke-width="{SW}"/>'
    return body


def _define(add):
    add("UI/Icon", (128, 128), app_icon(), "window icon (256x256 px): Pimo's face on a sky-blue tile")
    define_buttons(add)
    define_panels(add)
    define_stars(add)
    define_map(add)
    define_quiz(add)
    define_result(add)
    define_coin(add)
    define_title(add)
    define_teach(add)
    define_notebook(add)
    define_room(add)
    define_userdata(add)
    define_ads(add)


BTN_COLORS = {"BtnYellow": Y, "BtnGreen": G, "BtnRed": C, "BtnBlue": S, "BtnOrange": T,
              "BtnLilac": L, "BtnPink": P}


def define_buttons(add):
    for name, c in BTN_COLORS.items():
        add(f"UI/Button/{name}", (200, 84), btn9_body(c, 400, 168),
            f"nine-slice pill button ({name[3:].lower()}); put a text label or icon on it. "
            "The body sits in the upper 146 px; the rest is its shadow.",
            slice_=(52, 50, 52, 64))
    grey = mix(GREY, "#FFFFFF", 0.2)
    add("UI/Button/BtnGrey", (200, 84), btn9_body(grey, 400, 168),
        "nine-slice pill button, disabled / not yet available look", slice_=(52, 50, 52, 64))
    rb = [("BtnClose", C, "close", "round close button (X)", 80),
          ("BtnBack", T, "back", "round back button (return arrow), top-left of screens", 96),
          ("BtnHome", S, "home", "round button back to the stage map", 96),
          ("BtnPlay", G, "play", "round play / resume button", 96),
          ("BtnReplay", Y, "replay", "round replay button (start again / hear again)", 96),
          ("BtnNext", G, "next", "round next button", 96),
          ("BtnYes", G, "check", "round yes / OK button", 96),
          ("BtnNo", C, "close", "round no button", 96),
          ("BtnSound", S, "speaker", "round speaker button: hear the word again", 96),
          ("BtnPause", T, "pause", "round pause button", 84)]
    for name, c, ic, use, sz in rb:
        add(f"UI/Button/{name}", (sz, sz), round_btn(c, ic, sz * 2), use)
    add("UI/Button/BtnArrowL", (84, 84), round_btn(Y, "arrowL", 168), "round page arrow, previous")
    add("UI/Button/BtnArrowR", (84, 84), round_btn(Y, "arrowR", 168), "round page arrow, next")


def define_panels(add):
    # big cream panel with an inner line
    W = H = 480
    body = shadow(rbox(10, 8, W - 20, H - 30, 48, CREAM, hl=False, shade_dy=10))
    body += (f'<path d="{rrect_d(26, 24, W - 52, H - 62, 34)}" fill="none" '
             f'stroke="{mix(CREAM, W_, 0.35)}" stroke-width="4" stroke-dasharray="2 12" '
             f'stroke-linecap="round"/>')
    add("UI/Panel/Panel", (240, 240), body,
        "nine-slice main panel (boxes, pause panel, start menu, settings)", slice_=(76, 76, 76, 88))
    body = rbox(6, 6, 308, 308, 30, "#FFFDF8", hl=False, shade_dy=0, sw=4)
    body = body.replace(f'stroke="{OUT}" stroke-width="4"', f'stroke="{mix(CREAM, W_, 0.45)}" stroke-width="4"')
    add("UI/Panel/PanelLight", (160, 160), body,
        "nine-slice light inset area inside a panel (lists, text areas)", slice_=(40, 40, 40, 40))
    # message box: panel with a butter header band
    W, H = 600, 480
    cid = uid("c")
    d = rrect_d(10, 8, W - 20, H - 30, 48)
    inner = (f'<clipPath id="{cid}"><path d="{d}"/></clipPath>'
             f'<path d="{d}" fill="{shade(CREAM, 0.08)}"/>'
             f'<g clip-path="url(#{cid})"><path d="{d}" fill="{CREAM}" transform="translate(0,-10)"/>'
             f'<rect x="0" y="0" width="{W}" height="84" fill="{Y}"/>'
             f'<rect x="0" y="70" width="{W}" height="14" fill="{shade(Y, 0.12)}"/>'
             f'{hl_band(40, 18, W - 80, 16, op=0.5)}</g>'
             f'<path d="M10,84 H{W - 10}" stroke="{OUT}" stroke-width="4"/>'
             f'<path d="{d}" fill="none" stroke="{OUT}" stroke-width="{SW}"/>')
    add("UI/Panel/MessageBox", (300, 240), shadow(inner),
        "nine-slice message / question box with a yellow header band (title text on the band, "
        "the band is the top 84 px)", slice_=(76, 100, 76, 88))
    # talk bubble with a tail at the lower left
    W, H = 480, 280
    d = (f"M60,8 H{W - 60} A50,50 0 0 1 {W - 10},58 V178 A50,50 0 0 1 {W - 60},228 "
         f"H118 Q96,252 40,270 Q70,246 64,228 H60 A50,50 0 0 1 10,178 V58 A50,50 0 0 1 60,8 Z")
    body = shadow(shaded(d, "#FFFFFF", shade_dy=8, shade_t=0.08,
                         hl=""), small=True)
    add("UI/Panel/Bubble", (240, 140), body,
        "nine-slice talk bubble, tail at the lower left (the cat stands below-left)",
        slice_=(130, 64, 70, 102))
    d2 = (f"M60,8 H{W - 60} A50,50 0 0 1 {W - 10},58 V178 A50,50 0 0 1 {W - 60},228 H{W - 64} "
          f"Q{W - 70},246 {W - 40},270 Q{W - 96},252 {W - 118},228 H60 A50,50 0 0 1 10,178 V58 "
          f"A50,50 0 0 1 60,8 Z")
    add("UI/Panel/BubbleR", (240, 140), shadow(shaded(d2, "#FFFFFF", shade_dy=8, shade_t=0.08), small=True),
        "nine-slice talk bubble, tail at the lower right", slice_=(70, 64, 130, 102))
    # tabs
    for name, fill, use in (("TabOn", T, "selected tab header"), ("TabOff", mix(CREAM, W_, 0.3), "unselected tab header")):
        W, H = 360, 140
        d = f"M10,{H - 6} V48 A40,40 0 0 1 50,8 H{W - 50} A40,40 0 0 1 {W - 10},48 V{H - 6} Z"
        body = shaded(d, fill, hl=hl_band(40, 18, W - 80, 16, op=0.45), shade_dy=6)
        add(f"UI/Panel/{name}", (180, 70), body, f"nine-slice {use}; its flat bottom meets the panel",
            slice_=(56, 56, 56, 40))
    add("UI/Panel/TabHighlight", (180, 70), (
        f'<path d="M14,{140 - 6} V52 A38,38 0 0 1 52,12 H{360 - 52} A38,38 0 0 1 {360 - 14},52 V{140 - 6}" '
        f'fill="none" stroke="#FFFFFF" stroke-width="10" stroke-linecap="round" opacity="0.95"/>'),
        "outline laid over the selected tab (LabelON)", slice_=(56, 56, 56, 40))
    # switches (the settings' on / off icons)
    for name, fill, on in (("SwitchOn", G, True), ("SwitchOff", GREY, False)):
        W, H = 260, 128
        body = shadow(rbox(8, 8, W - 16, H - 28, 50, fill, hl=False, shade_dy=0), small=True)
        body += (f'<path d="{rrect_d(20, 20, W - 40, H - 52, 38)}" fill="{shade(fill, 0.12)}" opacity="0.5"/>')
        kx = W - 58 if on else 58
        body += rcircle(kx, 56, 38, "#FFFFFF")
        body += text(88 if on else W - 88, 56, "ON" if on else "OFF", 34, fill="#FFFFFF")
        add(f"UI/Panel/{name}", (130, 64), body, f"switch, {'on' if on else 'off'} (music and effect switches)")
    for name, fill, ic, use in (("MusicOn", S, "music", "music on icon"), ("MusicOff", GREY, "musicOff", "music off icon"),
                                ("SoundOn", T, "speaker", "sound effects on icon"),
                                ("SoundOff", GREY, "speakerOff", "sound effects off icon")):
        add(f"UI/Panel/{name}", (84, 84), round_btn(fill, ic, 168, 0.6), use)
    # language pictures
    for name, fill, s, fam in (("LangTW", C, "繁體中文", FONT_TW), ("LangCN", T, "简体中文", FONT_CN),
                               ("LangJP", L, "日本語", FONT_JP)):
        W, H = 440, 140
        body = btn9_body(fill, W, H)
        body += text(W / 2, 60, s, 46, fam, maxw=W - 90)
        add(f"UI/Panel/{name}", (220, 70), body, f"language picture: {s}")
    W, H = 480, 180
    add("UI/Panel/LangHighlight", (240, 90), (
        f'<path d="{rrect_d(10, 10, W - 20, H - 20, 60)}" fill="{Y}" fill-opacity="0.25" '
        f'stroke="{Y}" stroke-width="10"/>'
        f'<path d="{rrect_d(10, 10, W - 20, H - 20, 60)}" fill="none" stroke="{OUT}" stroke-width="3" opacity="0.6"/>'),
        "highlight over the current language in the list (CurLanON), lay it centred on a 220x70 language picture")
    # title ribbon and small pill
    W, H = 800, 200
    add("UI/Panel/Ribbon", (400, 100), ribbon_body(W, H, C),
        "nine-slice title ribbon with folded ends (screen and panel titles; text label white)",
        slice_=(150, 80, 150, 90))
    add("UI/Panel/RibbonBlue", (400, 100), ribbon_body(W, H, S),
        "nine-slice title ribbon, blue", slice_=(150, 80, 150, 90))
    W, H = 240, 112
    add("UI/Panel/Pill", (120, 56), shadow(rbox(6, 6, W - 12, H - 24, 40, "#FFFFFF", shade_dy=6), small=True),
        "nine-slice small white pill behind a number or short label", slice_=(48, 48, 48, 58))
    add("UI/Panel/PillDark", (120, 56), rbox(6, 6, W - 12, H - 24, 40, mix(OUT, W_, 0.3), shade_dy=6, hl_op=0.2),
        "nine-slice dark pill (white text on it)", slice_=(48, 48, 48, 58))
    add("UI/Panel/White", (8, 8), '<rect width="16" height="16" fill="#FFFFFF"/>',
        "plain white square, tint it (fades, dimming backdrops, FinishBlack)")
    add("UI/Panel/Dim", (8, 8), '<rect width="16" height="16" fill="#2B1A10" fill-opacity="0.55"/>',
        "55% dark backdrop square, stretch over the screen behind boxes")
    add("UI/Panel/RedDot", (30, 30), rcircle(30, 30, 24, C, sw=5),
        "red dot: something is waiting (the fan-page reward hint)")
    # settings panel link entries
    body = shadow(rcircle(80, 76, 64, G), small=True)
    body += rbox(42, 38, 76, 76, 20, "#FFFFFF", hl=False, shade_dy=0, sw=5)
    body += (f'<circle cx="68" cy="70" r="6" fill="{OUT}"/><circle cx="92" cy="70" r="6" fill="{OUT}"/>'
             f'<path d="M66,88 Q80,100 94,88" fill="none" stroke="{OUT}" stroke-width="5" stroke-linecap="round"/>'
             f'<path d="M118,90 L96,114 L118,114 Z" fill="{light(G, 0.5)}" stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>')
    add("UI/Panel/LinkSticker", (80, 80), body, "settings link icon: the sticker set")
    body = shadow(rcircle(80, 76, 64, S), small=True)
    for i, c in enumerate((Y, P, M, L)):
        x, y = 46 + (i % 2) * 36, 42 + (i // 2) * 36
        body += f'<rect x="{x}" y="{y}" width="32" height="32" rx="6" fill="{c}" stroke="{OUT}" stroke-width="4"/>'
    add("UI/Panel/LinkComic", (80, 80), body, "settings link icon: four-panel comics")
    body = shadow(rcircle(80, 76, 64, T), small=True)
    pad = "M40,66 Q40,52 56,52 L104,52 Q120,52 120,66 L124,94 Q126,110 110,108 L98,98 L62,98 L50,108 Q34,110 36,94 Z"
    body += shaded(pad, "#FFFFFF", hl="", shade_dy=5, shade_t=0.08, sw=5)
    body += (f'<path d="M58,66 V84 M49,75 H67" stroke="{OUT}" stroke-width="6" stroke-linecap="round"/>'
             f'<circle cx="98" cy="70" r="6" fill="{C}"/><circle cx="108" cy="82" r="6" fill="{S}"/>')
    add("UI/Panel/LinkGame", (80, 80), body, "settings link icon: more games")


def star_row(W, H, n, big=True):
    body = ""
    pos = [(W * 0.2, H * 0.58, H * 0.34), (W * 0.5, H * 0.44, H * 0.42), (W * 0.8, H * 0.58, H * 0.34)]
    for k, (x, y, r) in enumerate(pos):
        if k < n:
            body += rstar(x, y, r, Y)
        else:
            body += empty_star(x, y, r)
    return body


def empty_star(x, y, r, sw=5):
    d = star_d(x, y, r, r * 0.52, round_=0.18)
    return (f'<path d="{d}" fill="{mix(CREAM, W_, 0.35)}" stroke="{mix(OUT, W_, 0.35)}" '
            f'stroke-width="{sw}" stroke-linejoin="round"/>'
            f'<path d="{star_d(x, y + r * 0.06, r * 0.72, r * 0.37, round_=0.18)}" fill="{mix(CREAM, W_, 0.5)}"/>')


def define_stars(add):
    add("UI/Star/Star", (100, 100), shadow(rstar(100, 100, 88), small=True), "one star (result page stars, effects)")
    add("UI/Star/StarEmpty", (100, 100), empty_star(100, 104, 86, sw=6), "empty star slot")
    add("UI/Star/StarSmall", (40, 40), rstar(40, 42, 34, sw=5), "small star icon for labels")
    for n in range(4):
        add(f"UI/Star/Star{n}", (200, 80), star_row(400, 160, n), f"row of three stars, {n} of them earned (start menu)")
    body = radial_glow(200, 200, 195, "#FFF3B0", 0.95) + rays(200, 200, 40, 196, 12, "#FFE27A", 0.45)
    add("UI/Star/StarGlow", (200, 200), body, "soft glow behind a star")
    body = ""
    for k in range(8):
        a = math.radians(k * 45 - 90)
        r = 150 if k % 2 == 0 else 120
        body += sparkle(220 + r * math.cos(a), 220 + r * math.sin(a), 34 if k % 2 == 0 else 22, Y, outline=True)
    for k in range(8):
        a = math.radians(k * 45 - 67)
        body += f'<circle cx="{220 + 178 * math.cos(a):.1f}" cy="{220 + 178 * math.sin(a):.1f}" r="10" fill="#FFFFFF" stroke="{OUT}" stroke-width="3"/>'
    add("UI/Star/StarBurst", (220, 220), body, "sparkle ring that pops around a star when it lands (StarEffect)")


def star_sum(n):
    """One bold star and the count, read at a glance: "7 /12"."""
    W, H = 340, 120
    body = shadow(rbox(6, 6, W - 12, H - 22, 40, mix(OUT, W_, 0.35), hl_op=0.2, shade_dy=6), small=True)
    if n > 0:
        body += rstar(70, 52, 38, Y, sw=5, hl=False)
    else:
        body += (f'<path d="{star_d(70, 52, 35, 17, round_=0.18)}" fill="{mix(OUT, W_, 0.55)}" '
                 f'stroke="{mix(OUT, W_, 0.1)}" stroke-width="4" stroke-linejoin="round"/>')
    body += text(172, 52, str(n), 66, fill="#FFFFFF" if n > 0 else mix(OUT, W_, 0.7))
    body += text(262, 58, "/12", 40, fill=mix(OUT, W_, 0.75))
    return body


def stage_point(open_):
    Wp = 240
    cx, cy = 120, 112
    outer = Y if open_ else GREY
    inner = "#FFFFFF" if open_ else mix(GREY, "#FFFFFF", 0.55)
    body = shadow(rcircle(cx, cy, 100, outer, shade_dy=12))
    body += (f'<circle cx="{cx}" cy="{cy - 2}" r="70" fill="{inner}" stroke="{OUT}" stroke-width="5"/>'
             f'<path d="M{cx - 52},{cy + 40} A70,70 0 0 0 {cx + 52},{cy + 40}" fill="none" '
             f'stroke="{shade(inner, 0.1)}" stroke-width="10" opacity="0.6"/>')
    if open_:
        for k in range(8):
            a = math.radians(k * 45 + 22.5)
            body += f'<circle cx="{cx + 86 * math.cos(a):.1f}" cy="{cy - 2 + 86 * math.sin(a):.1f}" r="5" fill="{light(T, 0.1)}"/>'
    else:
        body += shadow(rcircle(cx + 70, cy + 62, 34, mix(GREY, OUT, 0.25), sw=5), small=True)
        body += lock_art(cx + 70, cy + 62, 40)
    return body


def define_map(add):
    add("LoadImage/StagePoint/StagePoint1", (120, 120), stage_point(True),
        "stage point, open (PointImage); the stage number label goes in the white centre, "
        "4 units above the image centre", extra={"labelCentre": [0, 4]})
    add("LoadImage/StagePoint/StagePointX", (120, 120), stage_point(False),
        "stage point, locked (padlock at lower right); the number still fits in the centre",
        extra={"labelCentre": [0, 4]})
    for n in range(13):
        add(f"UI/Map/StarSum{n}", (170, 60), star_sum(n),
            f"star-sum plate under a stage point: {n} of 12 stars (LittleStars[{n}])")
    for name, ic in (("ArrowL", "arrowL"), ("ArrowR", "arrowR")):
        add(f"UI/Map/{name}", (100, 100), round_btn(T, ic, 200, 0.6),
            f"map page arrow ({'previous' if name == 'ArrowL' else 'next'} page)")
    # newest-stage marker: bobbing arrow with glow
    W, H = 180, 200
    body = radial_glow(90, 80, 80, "#FFF1A8", 0.9)
    d = "M40,40 Q40,26 54,26 L126,26 Q140,26 140,40 L140,78 Q140,88 130,88 L112,88 L96,122 Q90,132 84,122 L68,88 L50,88 Q40,88 40,78 Z"
    body += shadow(shaded(d, C, hl=hl_band(56, 34, 68, 12, op=0.5), shade_dy=8), small=True)
    body += text(90, 58, "GO!", 36)
    body += sparkle(32, 130, 16, Y, outline=True) + sparkle(154, 122, 12, Y, outline=True)
    add("UI/Map/Shine", (90, 100), body,
        "marker above the newest stage (ShineObj); its tip points down at the point; give it a bob")
    body = radial_glow(240, 240, 236, "#FFF3B0", 0.8) + rays(240, 240, 60, 238, 14, "#FFE27A", 0.4)
    add("UI/Map/ShineRays", (240, 240), body, "soft rotating rays, can sit behind the newest point")
    body = radial_glow(300, 300, 290, "#FFFFFF", 0.7)
    body += rays(300, 300, 70, 290, 16, Y, 0.7, rot=11)
    for k in range(10):
        a = math.radians(k * 36)
        body += sparkle(300 + 200 * math.cos(a), 300 + 200 * math.sin(a), 36 if k % 2 else 26, "#FFFFFF", outline=True)
    body += f'<circle cx="300" cy="300" r="92" fill="none" stroke="#FFFFFF" stroke-width="16" opacity="0.9"/>'
    add("UI/Map/Burst", (300, 300), body,
        "stage-opening burst (BoomEffect). The map scales it from 0 to 160: give its widget the "
        "size 2x2 units so the full scale shows it 320 wide", extra={"widgetSize": [2, 2]})
    W, H = 1200, 200
    body = shadow(rbox(10, 10, W - 20, H - 40, 60, mix(CREAM, "#FFFFFF", 0.3), shade_dy=10))
    body += (f'<path d="M50,{H - 44} H{W - 50}" stroke="{mix(CREAM, W_, 0.4)}" stroke-width="4" '
             f'stroke-dasharray="2 14" stroke-linecap="round"/>')
    add("UI/Map/TopBar", (600, 100), body, "nine-slice bar behind the map's top buttons (UpButtons)",
        slice_=(80, 74, 80, 90))
    icons = [("UserData", S, "catface", "player info"), ("CatRoom", P, "hat", "cat room (hat shop)"),
             ("WrongWord", C, "book", "wrong-word notebook"), ("Setting", L, "gear", "settings"),
             ("FB", S, "thumb", "fan-page reward"), ("Teach", M, "bulb", "teaching panel (preview the stage's words)")]
    for name, c, ic, use in icons:
        add(f"UI/Map/Icon{name}", (100, 100), round_btn(c, ic, 200, 0.56), f"map button: {use}")
    caps = {"UserData": ("玩家資訊", "玩家资讯"), "CatRoom": ("更衣間", "更衣间"),
            "WrongWord": ("錯誤單字本", "错误单词本"), "Setting": ("設定", "设定"),
            "FB": ("粉絲專頁", "粉丝专页"), "Teach": ("單字預習", "单词预习")}
    for name, (tw, cn) in caps.items():
        for lang, s, fam in (("TW", tw, FONT_TW), ("CN", cn, FONT_CN)):
            add(f"UI/Map/Btn{name}_{lang}", (160, 44), caption(320, 88, s, fam, size=52),
                f"caption picture under the {name} map button, {'traditional' if lang == 'TW' else 'simplified'} Chinese: {s}")
    # start-menu mode buttons
    modes = [("ModePicture", S, ("看圖選字", "看图选字"), "picture quiz (GameMode 1, BtnMode1)"),
             ("ModeFill", M, ("填空拼字", "填空拼字"), "fill in the missing letters (GameMode 22, BtnMode3)"),
             ("ModeSpell", T, ("拼出單字", "拼出单词"), "spell the whole word (GameMode 2, BtnMode4)"),
             ("ModeListen", L, ("聽音選字", "听音选字"), "listening quiz (GameMode 4, BtnMode2)")]
    for name, c, (tw, cn), use in modes:
        for lang, s, fam in (("TW", tw, FONT_TW), ("CN", cn, FONT_CN)):
            W, H = 360, 300
            body = shadow(rbox(10, 8, W - 20, H - 30, 44, c))
            body += mode_picture(name, W / 2, 112)
            body += text(W / 2, 222, s, 50, fam, maxw=W - 60)
            add(f"UI/Map/{name}_{lang}", (180, 150), body, f"start-menu mode button: {use}; caption {s}")
        add(f"UI/Map/{name}Icon", (80, 80), shadow(rcircle(80, 76, 66, c), small=True) + mode_picture(name, 80, 76, 0.62),
            f"small round icon of the mode: {use}")
    W, H = 480, 180
    add("UI/Map/BtnStart", (240, 90), pill_text_btn(W, H, G, "START", FONT_LATIN, ic="play"),
        "start-menu start button (PlayGame)")


def mode_picture(name, cx, cy, k=1.0):
    """Small picture for each way of playing, centred at (cx, cy)."""
    s = k
    if name == "ModePicture":
        b = (f'<g transform="translate({cx},{cy}) scale({s}) rotate(-6)">' +
             rbox(-62, -56, 124, 112, 18, "#FFFFFF", hl=False, shade_dy=0) +
             f'<circle cx="0" cy="6" r="30" fill="{C}" stroke="{OUT}" stroke-width="5"/>'
             f'<path d="M0,-22 Q6,-40 20,-40" fill="none" stroke="{OUT}" stroke-width="6" stroke-linecap="round"/>'
             f'<path d="M4,-28 Q22,-36 26,-22 Q10,-18 4,-28 Z" fill="{G}" stroke="{OUT}" stroke-width="4"/>'
             f'{hl_ellipse(-10, -6, 9, 5)}</g>')
        return b
    if name == "ModeFill":
        b = f'<g transform="translate({cx},{cy}) scale({s})">'
        for i, (ch, filled) in enumerate((("c", True), ("?", False), ("t", True))):
            x = -84 + i * 60
            b += rbox(x, -36, 48, 64, 12, "#FFFFFF" if filled else Y, hl=False, shade_dy=5, sw=5)
            b += text(x + 24, -4, ch, 42, fill=OUT, stroke=None)
        return b + "</g>"
    if name == "ModeSpell":
        b = f'<g transform="translate({cx},{cy}) scale({s})">'
        for i, ch in enumerate("ABC"):
            x = -84 + i * 60
            b += rbox(x, -36 + (i % 2) * -10, 48, 60, 12, "#FFFFFF", hl=False, shade_dy=5, sw=5)
            b += text(x + 24, -6 + (i % 2) * -10, ch, 40, fill=OUT, stroke=None)
        b += f'<path d="M-70,44 H70" stroke="{OUT}" stroke-width="6" stroke-linecap="round" stroke-dasharray="20 12"/>'
        return b + "</g>"
    if name == "ModeListen":
        return icon("speaker", cx, cy, 120 * s)
    raise KeyError(name)


def card(W, H, back):
    body = ""
    if back:
        inner = shadow(rbox(8, 6, W - 16, H - 28, 36, T))
        body += inner
        body += f'<path d="{rrect_d(26, 22, W - 52, H - 60, 24)}" fill="none" stroke="#FFFFFF" stroke-width="5" opacity="0.55" stroke-dasharray="3 12" stroke-linecap="round"/>'
        for (x, y, s_) in ((0.22, 0.32, 0.14), (0.8, 0.3, 0.12), (0.24, 0.74, 0.11), (0.78, 0.72, 0.14)):
            body += paw(W * x, H * y, H * s_, light(T, 0.35), 0.9)
        body += text(W / 2, (H - 28) / 2 + 4, "?", H * 0.42)
    else:
        body += shadow(rbox(8, 6, W - 16, H - 28, 36, "#FFFFFF", shade_dy=10))
        body += f'<path d="{rrect_d(24, 20, W - 48, H - 58, 24)}" fill="none" stroke="{mix(CREAM, T, 0.35)}" stroke-width="4"/>'
    return body


def define_quiz(add):
    add("UI/Quiz/CardBack", (210, 140), card(420, 280, True), "word card, back (picture quiz answers, AnswerImage[0])")
    add("UI/Quiz/CardFront", (210, 140), card(420, 280, False),
        "word card, front: white face for the word label (AnswerImage[1]); the card is the top 129 units, "
        "the rest its shadow")
    add("UI/Quiz/PicCardBack", (240, 240), card(480, 480, True), "square picture card, back (listening quiz)")
    add("UI/Quiz/PicCardFront", (240, 240), card(480, 480, False),
        "square picture card, front: put the word picture inside (about 190x190 units, centred 4 units above the centre)",
        extra={"contentCentre": [0, 4]})
    W, H = 600, 600
    body = shadow(rbox(10, 8, W - 20, H - 30, 56, W_, shade_dy=14))
    body += rbox(44, 40, W - 88, H - 96, 30, "#FFFFFF", hl=False, shade_dy=0, sw=5)
    for (x, y) in ((30, 26), (W - 30, 26), (30, H - 44), (W - 30, H - 44)):
        body += f'<circle cx="{x}" cy="{y}" r="7" fill="{shade(W_, 0.3)}"/>'
    add("UI/Quiz/PicFrame", (300, 300), body,
        "wooden frame for the question picture (Q_Pic); white window 256x252 units centred 4 units above the centre")
    W, H = 600, 140
    add("UI/Quiz/MeaningPlate", (300, 70), shadow(rbox(6, 6, W - 12, H - 26, 50, "#FFFFFF", shade_dy=8), small=True),
        "nine-slice plate behind the meaning text", slice_=(60, 58, 60, 72))
    add("UI/Quiz/LetterBtn", (92, 92), shadow(rbox(8, 6, 168, 158, 34, Y, shade_dy=14), small=True),
        "letter button of the spelling quiz (letter label dark brown on it)")
    add("UI/Quiz/LetterBtnUsed", (92, 92), shadow(rbox(8, 6, 168, 158, 34, GREY, shade_dy=14), small=True),
        "letter button after its letter was used")
    body = rbox(8, 8, 136, 164, 22, "#FFFFFF", hl=False, shade_dy=0, sw=5)
    body += f'<path d="M32,146 H120" stroke="{mix(OUT, W_, 0.4)}" stroke-width="8" stroke-linecap="round"/>'
    add("UI/Quiz/LetterSlot", (76, 90), body, "answer slot for one letter (ReplyBGs)")
    body = rbox(8, 8, 136, 164, 22, light(Y, 0.55), hl=False, shade_dy=0, sw=5)
    body += f'<path d="M32,146 H120" stroke="{T}" stroke-width="8" stroke-linecap="round"/>'
    add("UI/Quiz/LetterSlotOn", (76, 90), body, "answer slot, the one being filled")
    body = rbox(8, 8, 136, 164, 22, light(M, 0.55), hl=False, shade_dy=0, sw=5)
    body += f'<path d="M32,146 H120" stroke="{shade(M, 0.2)}" stroke-width="8" stroke-linecap="round"/>'
    add("UI/Quiz/LetterSlotGiven", (76, 90), body,
        "answer slot holding a letter the fill-in mode gives away (not to be typed)",
        extra={"labelCentre": [0, 3]})
    W, H = 400, 240
    body = rbox(6, 6, W - 12, H - 12, 50, mix(CREAM, W_, 0.25), hl=False, shade_dy=0, sw=5)
    body = body.replace(f'stroke="{OUT}" stroke-width="5"', f'stroke="{mix(OUT, W_, 0.3)}" stroke-width="5"')
    add("UI/Quiz/ReplyBG", (200, 120), body, "nine-slice backing behind the slot row (ReplyBG)", slice_=(60, 60, 60, 60))
    d = "M12,20 Q12,10 22,10 L66,10 Q76,10 76,20 Q76,26 70,32 L50,60 Q44,68 38,60 L18,32 Q12,26 12,20 Z"
    add("UI/Quiz/Cursor", (44, 40), shaded(d, C, hl=hl_band(24, 16, 40, 8, op=0.5), shade_dy=5, sw=5),
        "cursor arrow above the slot being filled (CurWordArrow), points down")
    W, H = 200, 168
    body = shadow(rbox(8, 6, W - 16, H - 28, 34, C, shade_dy=12), small=True)
    d = "M36,70 L70,36 L150,36 Q162,36 162,48 L162,92 Q162,104 150,104 L70,104 Z"
    body += (f'<path d="{d}" fill="#FFFFFF" stroke="{OUT}" stroke-width="{SW}" stroke-linejoin="round"/>'
             f'<path d="M96,56 L128,84 M128,56 L96,84" stroke="{C}" stroke-width="10" stroke-linecap="round"/>')
    add("UI/Quiz/Backspace", (100, 84), body, "backspace button at the end of the slot row (BackBtnPos)")
    W = H = 440
    body = f'<circle cx="220" cy="220" r="150" fill="none" stroke="#FFFFFF" stroke-width="{70 + 2 * SW + 36}" opacity="0.55"/>'
    body += (f'<circle cx="220" cy="224" r="150" fill="none" stroke="{shade(G, 0.2)}" stroke-width="{70 + 2 * SW}"/>'
             f'<circle cx="220" cy="220" r="150" fill="none" stroke="{OUT}" stroke-width="{70 + 2 * SW}"/>'
             f'<circle cx="220" cy="220" r="150" fill="none" stroke="{G}" stroke-width="70"/>'
             f'<path d="M116,150 A130,130 0 0 1 210,88" fill="none" stroke="#FFFFFF" stroke-width="16" '
             f'stroke-linecap="round" opacity="0.6"/>')
    add("UI/Quiz/MarkO", (220, 220), body, "big right-answer mark (CorrectImage)")
    dx0 = "M110,150 L150,110 L220,180 L290,110 L330,150 L260,220 L330,290 L290,330 L220,260 L150,330 L110,290 L180,220 Z"
    body = (f'<path d="{dx0}" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="{2 * SW + 36}" stroke-linejoin="round" '
            f'opacity="0.55"/>')
    dx = "M110,150 L150,110 L220,180 L290,110 L330,150 L260,220 L330,290 L290,330 L220,260 L150,330 L110,290 L180,220 Z"
    body += shaded(dx, C, hl="", shade_dy=12) + (
        f'<path d="{dx}" fill="none" stroke="{OUT}" stroke-width="{SW}" stroke-linejoin="round"/>')
    body = body.replace('stroke-linejoin="round"/>', 'stroke-linejoin="round"/>', 1)
    add("UI/Quiz/MarkX", (220, 220), body, "big wrong-answer mark (WrongImage)")
    add("UI/Quiz/MarkOSmall", (48, 48), (f'<circle cx="48" cy="48" r="32" fill="none" stroke="{OUT}" stroke-width="{18 + 10}"/>'
                                         f'<circle cx="48" cy="48" r="32" fill="none" stroke="{G}" stroke-width="18"/>'),
        "small right mark for review rows (OorX[1])")
    dxs = "M22,34 L34,22 L48,36 L62,22 L74,34 L60,48 L74,62 L62,74 L48,60 L34,74 L22,62 L36,48 Z"
    add("UI/Quiz/MarkXSmall", (48, 48), f'<path d="{dxs}" fill="{C}" stroke="{OUT}" stroke-width="5" stroke-linejoin="round"/>',
        "small wrong mark for review rows (OorX[0])")
    # time bar
    for k, c, use in ((0, G, "plenty of time"), (1, Y, "half the time"), (2, C, "little time")):
        W, H = 840, 64
        cid = uid("c")
        d = rrect_d(0, 0, W, H, 32)
        body = (f'<clipPath id="{cid}"><path d="{d}"/></clipPath><g clip-path="url(#{cid})">'
                f'<rect width="{W}" height="{H}" fill="{c}"/>'
                f'<rect y="{H - 16}" width="{W}" height="16" fill="{shade(c, 0.15)}"/>'
                f'<rect x="20" y="10" width="{W - 40}" height="14" rx="7" fill="#FFFFFF" opacity="0.45"/></g>')
        add(f"UI/Quiz/TimeBar{k}", (420, 32), body,
            f"time-bar fill, {use} (TimeBarSprite[{k}]); horizontal fill from the left, sits in TimeBarFrame")
    W, H = 920, 120
    body = shadow(rbox(6, 6, W - 12, H - 24, 44, "#FFFFFF", hl=False, shade_dy=6), small=True)
    body += f'<path d="{rrect_d(36, 22, 848, 68, 34)}" fill="{mix(CREAM, W_, 0.35)}" stroke="{mix(CREAM, W_, 0.6)}" stroke-width="3"/>'
    add("UI/Quiz/TimeBarFrame", (460, 60), body,
        "frame of the time bar; the 420x32 fill goes at offset (20, 12) units from its top-left, i.e. centred 2 units above its centre",
        extra={"contentCentre": [0, 2]})
    W = H = 140
    body = shadow(rcircle(70, 68, 56, "#FFFFFF"), small=True)
    body += (f'<circle cx="70" cy="68" r="40" fill="none" stroke="{mix(CREAM, T, 0.4)}" stroke-width="4"/>'
             f'<path d="M70,68 L70,40 M70,68 L90,78" stroke="{OUT}" stroke-width="8" stroke-linecap="round"/>'
             f'<circle cx="70" cy="68" r="6" fill="{C}"/>'
             f'<rect x="58" y="2" width="24" height="14" rx="6" fill="{C}" stroke="{OUT}" stroke-width="4"/>')
    add("UI/Quiz/Clock", (70, 70), body, "clock icon at the left end of the time bar")
    W, H = 1280, 260
    body = ribbon_body(W, H, C)
    body += sparkle(60, 40, 22, Y, outline=True) + sparkle(W - 60, 40, 22, Y, outline=True)
    add("UI/Quiz/StartBanner", (640, 130), body,
        "intro banner (StartShow); white stage label on it (StartSatgeNum), the countdown circle below it")
    W = H = 260
    body = radial_glow(130, 126, 126, "#FFF3B0", 0.9)
    body += shadow(rcircle(130, 122, 96, "#FFFFFF"), small=True)
    body += f'<circle cx="130" cy="120" r="78" fill="none" stroke="{Y}" stroke-width="12"/>'
    add("UI/Quiz/CountCircle", (130, 130), body, "countdown circle (Count321); the digit label (CountText) in its centre, dark brown")
    W, H = 1280, 440
    body = radial_glow(640, 220, 440, "#FFF3B0", 0.75)
    body += f'<g transform="translate(90,118)">{ribbon_body(1100, 220, T)}</g>'
    lay = lettering("FINISH!", 640, 214, 190, [C, Y, G, S, L, P, C], [-8, 5, -4, 6, -5, 4, 8],
                    spacing=1.02)
    body += "".join(lay)
    for (x, y, r) in ((90, 90, 40), (1190, 100, 34), (200, 400, 26), (1090, 396, 30)):
        body += rstar(x, y, r, Y, sw=5)
    add("UI/Quiz/FinishBanner", (640, 220), body, "finish banner with FINISH! lettering (Finish)")
    for name, ic_body, use in (("ScoreArea", rstar(58, 54, 34, Y, sw=5), "score plate (ScoreArea); number label right of the star"),
                               ("CoinArea", coin_art(58, 54, 34, sw=5), "coin plate (Money); number label right of the coin")):
        W, H = 480, 140
        body = shadow(rbox(36, 18, W - 48, H - 50, 45, "#FFFFFF", shade_dy=8), small=True)
        body += f'<g transform="translate(0,-7) scale(1.3)">{ic_body}</g>'
        add(f"UI/Quiz/{name}", (240, 70), body, use)
    W, H = 260, 120
    add("UI/Quiz/ProgressBadge", (130, 60), shadow(rbox(6, 6, W - 12, H - 24, 40, S, shade_dy=8), small=True),
        "badge behind the question counter (ProgressNum, white text)")
    W, H = 280, 140
    d = burst_d(140, 62, 126, 56, 14, 0.82)
    body = shadow(shaded(d, Y, hl=hl_band(70, 20, 140, 14, op=0.5), shade_dy=10), small=True)
    add("UI/Quiz/AddScore", (140, 70), body,
        "burst behind the points won (AddScore, white text with brown outline)")
    W, H = 840, 240
    body = shadow(rbox(8, 6, W - 16, H - 28, 50, Y, shade_dy=10))
    body += rbox(30, 26, W - 60, H - 72, 34, "#FFFFFF", hl=False, shade_dy=0, sw=4)
    add("UI/Quiz/WordPanel", (420, 120), body,
        "word panel of the listening quiz (FinalAnswer): English word in dark brown on the white face")
    W, H = 1120, 120
    add("UI/Quiz/ReviewRow", (560, 60), rbox(6, 6, W - 12, H - 12, 40, "#FFFFFF", hl=False, shade_dy=6, sw=4),
        "nine-slice review row (UI_WordReview: mark at left, English word, meaning)", slice_=(50, 50, 50, 50))
    W, H = 600, 392
    body = f'<path d="M0,60 Q0,30 40,30 H{W - 40} Q{W},30 {W},60 V{H} H0 Z" fill="{mix(M, "#FFFFFF", 0.15)}"/>'
    body += f'<rect x="0" y="72" width="{W}" height="{H - 72}" fill="{M}"/>'
    body += f'<rect x="0" y="{H - 100}" width="{W}" height="100" fill="{shade(M, 0.1)}"/>'
    body += f'<path d="M0,60 Q0,30 40,30 H{W - 40} Q{W},30 {W},60" fill="none" stroke="{OUT}" stroke-width="{SW}"/>'
    body += hl_band(60, 42, W - 120, 12, op=0.5)
    add("UI/Quiz/DownBG", (300, 196), body,
        "nine-slice grassy strip along the bottom of quiz screens (DownBG, set to 1400x196 etc.)",
        slice_=(60, 80, 60, 60))
    # The ground under the quiz cards, drawn whole (not sliced) so it can carry
    # depth and props: a wavy grass edge, a nearer darker rise, tufts, flowers.
    import random as _random
    rnd = _random.Random(21)
    W, H = 2800, 392
    top = "M0,64 " + " ".join(f"Q{x + 100},{40 if (x // 200) % 2 else 30} {x + 200},{56 + 8 * ((x // 200) % 3)}"
                              for x in range(0, W, 200))
    body = f'<path d="{top} V{H} H0 Z" fill="{mix(M, "#FFFFFF", 0.15)}"/>'
    body += f'<path d="M0,92 Q700,70 1400,90 T2800,88 V{H} H0 Z" fill="{M}"/>'
    body += f'<path d="M0,{H - 120} Q500,{H - 160} 1100,{H - 128} T2200,{H - 134} T2800,{H - 124} V{H} H0 Z" fill="{shade(M, 0.12)}"/>'
    body += f'<path d="{top}" fill="none" stroke="{OUT}" stroke-width="{SW}"/>'
    for _ in range(70):  # grass tufts
        x, y = rnd.uniform(20, W - 20), rnd.uniform(110, H - 30)
        g = shade(M, 0.22)
        body += (f'<path d="M{x - 10:.0f},{y:.0f} q4,-18 6,-22 M{x:.0f},{y:.0f} q0,-22 2,-28 M{x + 10:.0f},{y:.0f} q-2,-16 -6,-20" '
                 f'fill="none" stroke="{g}" stroke-width="5" stroke-linecap="round"/>')
    for _ in range(44):  # flowers
        x, y = rnd.uniform(30, W - 30), rnd.uniform(150, H - 40)
        r = rnd.uniform(9, 13) * (1.2 if y > H - 120 else 1.0)
        petal = rnd.choice([P, "#FFFFFF", Y, L, C])
        for k in range(5):
            a = math.radians(k * 72 - 90)
            body += f'<circle cx="{x + r * math.cos(a):.1f}" cy="{y + r * math.sin(a):.1f}" r="{r * 0.72:.1f}" fill="{petal}" stroke="{OUT}" stroke-width="2.5"/>'
        body += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r * 0.5:.1f}" fill="{Y}" stroke="{OUT}" stroke-width="2.5"/>'
    add("UI/Quiz/DownBGMeadow", (1400, 196), body,
        "the meadow ground along the bottom of quiz screens (DownBG), whole with its flowers; drawn 1400 wide")
    add("UI/Quiz/SoundBtn", (96, 96), round_btn(S, "speaker", 192),
        "quiz sound button: hear the word again (SoundBtn, Btn_Voice)")
    add("UI/Quiz/PauseBtn", (84, 84), round_btn(T, "pause", 168), "quiz pause button")
    W, H = 600, 392
    body = f'<path d="M0,60 Q0,30 40,30 H{W - 40} Q{W},30 {W},60 V{H} H0 Z" fill="{light(W_, 0.2)}"/>'
    body += f'<rect x="0" y="90" width="{W}" height="{H - 90}" fill="{W_}"/>'
    for y in (170, 250, 330):
        body += f'<rect x="0" y="{y}" width="{W}" height="5" fill="{shade(W_, 0.15)}" opacity="0.7"/>'
    body += f'<path d="M0,60 Q0,30 40,30 H{W - 40} Q{W},30 {W},60" fill="none" stroke="{OUT}" stroke-width="{SW}"/>'
    body += f'<rect x="0" y="84" width="{W}" height="6" fill="{shade(W_, 0.25)}"/>'
    body += hl_band(60, 42, W - 120, 12, op=0.45)
    add("UI/Quiz/DownBGWood", (300, 196), body,
        "nine-slice wooden table strip along the bottom (alternative to DownBG)", slice_=(60, 100, 60, 60))
    body = f'<path d="M0,60 Q0,30 40,30 H{W - 40} Q{W},30 {W},60 V{H} H0 Z" fill="#FFFFFF" fill-opacity="0.6"/>'
    body += f'<path d="M0,60 Q0,30 40,30 H{W - 40} Q{W},30 {W},60" fill="none" stroke="#FFFFFF" stroke-width="10"/>'
    add("UI/Quiz/DownBGSoft", (300, 196), body,
        "nine-slice soft see-through white strip along the bottom (alternative to DownBG, suits every page)",
        slice_=(60, 80, 60, 60))
    W, H = 600, 160
    body = text(300, 80, "PAUSE", 110, fill=Y, sw=22, spacing=6)
    add("UI/Quiz/PauseTitle", (300, 80), body, "PAUSE lettering for the pause panel")


def burst_d(cx, cy, rx, ry, n, k):
    """Wide scalloped burst: n points on an ellipse rx, ry, inner radius k."""
    pts = []
    for i in range(2 * n):
        a = math.radians(i * 180 / n)
        f = 1.0 if i % 2 == 0 else k
        pts.append((cx + rx * f * math.cos(a), cy + ry * f * math.sin(a)))
    d = f"M{(pts[0][0] + pts[1][0]) / 2:.1f},{(pts[0][1] + pts[1][1]) / 2:.1f} "
    for i in range(len(pts)):
        p, q = pts[(i + 1) % len(pts)], pts[(i + 2) % len(pts)]
        d += f"Q{p[0]:.1f},{p[1]:.1f} {(p[0] + q[0]) / 2:.1f},{(p[1] + q[1]) / 2:.1f} "
    return d + "Z"


def define_result(add):
    W = H = 800
    body = shadow(rbox(10, 8, W - 20, H - 30, 70, Y, shade_dy=14))
    body += rbox(50, 50, W - 100, H - 116, 44, CREAM, hl=False, shade_dy=0, sw=5)
    add("UI/Result/Panel", (400, 400), body,
        "nine-slice result page panel: butter frame, cream inside (content area is the panel less 25 units a side, "
        "33 units at the bottom)", slice_=(110, 110, 110, 124))
    frames = [(-8, 1.0, 0), (0, 1.08, 1), (8, 1.0, 2), (0, 0.94, 3)]
    for k, (rot, sc, sp) in enumerate(frames):
        W, H = 300, 180
        d = star_d(150, 90, 84, 70, n=14, round_=0.3)
        inner = shaded(d, C, hl=hl_band(104, 36, 90, 12, op=0.5), shade_dy=8)
        inner += text(150, 90, "NEW!", 52, sw=10)
        g = f'<g transform="translate(150,90) rotate({rot}) scale({sc}) translate(-150,-90)">{inner}</g>'
        spots = [(40, 40), (262, 50), (56, 150), (250, 146)]
        g += sparkle(*spots[sp], 18, Y, outline=True) + sparkle(*spots[(sp + 2) % 4], 11, "#FFFFFF", outline=True)
        add(f"UI/Result/NewBest{k}", (150, 90), g, f"new-best badge, animation frame {k} of 4 (every 0.1 s)")
    body = radial_glow(420, 420, 410, "#FFF3B0", 0.9) + rays(420, 420, 80, 416, 16, "#FFE27A", 0.45)
    add("UI/Result/Glow", (420, 420), body, "glow behind the stars (Shine); let it turn slowly")
    W = H = 320
    body = shadow(rcircle(160, 152, 140, S, shade_dy=14))
    body += f'<circle cx="160" cy="150" r="104" fill="#FFFFFF" stroke="{OUT}" stroke-width="5"/>'
    body += f'<circle cx="160" cy="150" r="88" fill="none" stroke="{light(S, 0.5)}" stroke-width="8" stroke-dasharray="3 16" stroke-linecap="round"/>'
    add("UI/Result/RateBadge", (160, 160), body,
        "round badge behind the correct-answer percentage (CorrectRun, dark brown number)",
        extra={"labelCentre": [0, 5]})
    add("UI/Result/StarSlot", (130, 130), empty_star(130, 136, 112, sw=6), "empty slot where a result star lands")
    add("UI/Result/Star", (130, 130), shadow(rstar(130, 128, 112), small=True), "result star (Star1..Star3)")
    # failure picture: a little rain cloud over a fallen star
    W, H = 640, 480
    body = f'<ellipse cx="320" cy="440" rx="220" ry="26" fill="{OUT}" opacity="0.12"/>'
    cloud = "M150,240 Q110,240 110,200 Q110,160 156,158 Q160,100 226,100 Q262,60 318,84 Q370,50 416,96 Q480,96 484,156 Q530,162 530,204 Q530,244 488,244 Z"
    body += shaded(cloud, mix(GREY, S, 0.25), hl=hl_band(200, 110, 200, 18, op=0.45), shade_dy=14)
    body += (f'<path d="M252,176 Q266,188 280,176 M360,176 Q374,188 388,176" fill="none" stroke="{OUT}" '
             f'stroke-width="7" stroke-linecap="round"/>'
             f'<path d="M300,214 Q320,202 340,214" fill="none" stroke="{OUT}" stroke-width="6" stroke-linecap="round"/>'
             f'<ellipse cx="238" cy="204" rx="16" ry="9" fill="{P}" opacity="0.7"/>'
             f'<ellipse cx="402" cy="204" rx="16" ry="9" fill="{P}" opacity="0.7"/>')
    for (x, y) in ((190, 290), (270, 320), (360, 300), (450, 286), (230, 372), (420, 360)):
        body += f'<path d="M{x},{y} Q{x + 12},{y + 22} {x},{y + 30} Q{x - 12},{y + 22} {x},{y} Z" fill="{S}" stroke="{OUT}" stroke-width="4"/>'
    body += f'<g transform="rotate(24 330 404)">{rstar(330, 404, 46, light(Y, 0.1), sw=5)}</g>'
    body += (f'<path d="M318,398 Q322,404 326,398 M338,396 Q342,402 346,396" stroke="{OUT}" stroke-width="4" '
             f'fill="none" stroke-linecap="round"/>')
    add("UI/Result/FailPicture", (320, 240), body, "failure picture: a sad little rain cloud over a fallen star (FailedBGImage)")
    W, H = 720, 480
    add("UI/Result/FailBG", (360, 240), f'<ellipse cx="360" cy="230" rx="350" ry="220" fill="{L}" opacity="0.35"/>'
        f'<ellipse cx="360" cy="230" rx="300" ry="180" fill="#FFFFFF" opacity="0.35"/>',
        "soft blob behind the failure picture (FailedBG)")
    for lang, s, fam in (("TW", "再接再厲！", FONT_TW), ("CN", "再接再厉！", FONT_CN), ("EN", "Try again!", FONT_LATIN)):
        add(f"UI/Result/FailCaption_{lang}", (360, 90), text(360, 90, s, 110, fam, fill=L, sw=22, maxw=680),
            f"failure caption (FailedWord): {s}")
    for lang, s, fam in (("TW", "單字複習", FONT_TW), ("CN", "单词复习", FONT_CN)):
        add(f"UI/Result/BtnReview_{lang}", (240, 90), pill_text_btn(480, 180, S, s, fam, ic="book"),
            f"button to the word review page (ButtonToWordReview): {s}")
    for lang, s, fam in (("TW", "成績", FONT_TW), ("CN", "成绩", FONT_CN)):
        add(f"UI/Result/BtnScorePage_{lang}", (200, 84), pill_text_btn(400, 168, T, s, fam, ic="star"),
            f"button back to the score page: {s}")
    add("UI/Result/BtnNext", (110, 110), round_btn(G, "next", 220), "result page: next / continue")
    add("UI/Result/BtnRetry", (110, 110), round_btn(Y, "replay", 220), "result page: play the stage again")
    add("UI/Result/BtnMap", (110, 110), round_btn(S, "home", 220), "result page: back to the stage map")


def chest(open_):
    W, H = 520, 520
    wood, band = W_, Y
    body = f'<ellipse cx="260" cy="486" rx="200" ry="22" fill="{OUT}" opacity="0.15"/>'
    if open_:
        body += radial_glow(260, 250, 230, "#FFF3B0", 0.9)
        # lid swung open behind the box: its inside faces us
        lid = "M96,250 L70,120 Q260,70 450,120 L424,250 Z"
        body += shaded(lid, shade(wood, 0.25), hl="", shade_dy=0)
        body += f'<path d="M84,184 Q260,150 436,184" fill="none" stroke="{shade(wood, 0.4)}" stroke-width="6" opacity="0.6"/>'
        body += f'<path d="M236,80 L284,80 L282,250 L238,250 Z" fill="{shade(band, 0.15)}" stroke="{OUT}" stroke-width="{SW}" stroke-linejoin="round"/>'
        body += f'<path d="M100,250 Q260,214 420,250 Z" fill="{mix(OUT, "#000000", 0.3)}"/>'
        for (x, y) in ((170, 240), (220, 222), (300, 222), (350, 240), (260, 212), (260, 244)):
            body += coin_art(x, y, 30, sw=5)
        body += sparkle(130, 90, 26, "#FFFFFF", outline=True) + sparkle(400, 70, 20, "#FFFFFF", outline=True)
    else:
        lid = "M100,210 Q100,110 260,110 Q420,110 420,210 L420,250 L100,250 Z"
        body += shaded(lid, wood, hl=hl_band(150, 130, 220, 18, op=0.4))
        body += f'<rect x="236" y="110" width="48" height="140" fill="{band}" stroke="{OUT}" stroke-width="{SW}"/>'
    box = "M90,250 L430,250 L420,440 Q420,460 400,460 L120,460 Q100,460 100,440 Z"
    body += shaded(box, shade(wood, 0.05), hl="", shade_dy=16)
    body += (f'<rect x="236" y="250" width="48" height="210" fill="{band}" stroke="{OUT}" stroke-width="{SW}"/>'
             f'<path d="M90,250 L430,250" stroke="{OUT}" stroke-width="{SW}"/>')
    for x in (130, 390):
        body += f'<path d="M{x - 18},256 V452" stroke="{shade(wood, 0.25)}" stroke-width="6" stroke-linecap="round" opacity="0.6"/>'
    body += rbox(226, 262, 68, 72, 16, band, sw=5)
    body += f'<circle cx="260" cy="290" r="9" fill="{OUT}"/><rect x="256" y="292" width="8" height="22" rx="4" fill="{OUT}"/>'
    return body


def define_coin(add):
    add("UI/Coin/Coin", (64, 64), coin_art(64, 62, 54), "cat coin (coin counter icon, flying coin)")
    add("UI/Coin/CoinBig", (128, 128), shadow(coin_art(128, 124, 108, sw=8), small=True), "big cat coin")
    add("UI/Coin/ChestClosed", (260, 260), chest(False), "closed treasure chest (ChestBtn, tap to open)")
    add("UI/Coin/ChestOpen", (260, 260), chest(True), "open treasure chest with coins (ChestOpen)")
    body = radial_glow(460, 460, 450, "#FFF3B0", 0.9) + rays(460, 460, 90, 456, 18, "#FFE27A", 0.5)
    add("UI/Coin/ChestShine", (460, 460), body, "shine behind the open chest (shine); let it turn")
    W, H = 440, 160
    body = shadow(rbox(10, 10, W - 20, H - 36, 56, "#FFFFFF", shade_dy=8), small=True)
    body += coin_art(76, 72, 44, sw=5)
    add("UI/Coin/AmountPlate", (220, 80), body,
        "plate of the coins won that flies out of the chest (MoneyMessage); amount label right of the coin")


def lettering(s, cx, cy, size, cols, rots, out_w=None, rim_w=None, spacing=0.96):
    """Big playful lettering: every letter its own colour and tilt, one shared
    brown outline and white rim so neighbouring letters never cut into each other."""
    from svglib import text_width
    widths = [text_width(ch, FONT_LATIN, size) * spacing for ch in s]
    x = cx - sum(widths) / 2
    layers = ["", "", ""]
    out_w = out_w or size * 0.13 + 14
    rim_w = rim_w or size * 0.07
    for i, ch in enumerate(s):
        lx = x + widths[i] / 2
        r = rots[i % len(rots)]
        tr = f'transform="rotate({r} {lx:.1f} {cy})"'
        layers[0] += f'<g {tr}>{text(lx, cy, ch, size, fill=OUT, stroke=OUT, sw=out_w + rim_w)}</g>'
        layers[1] += f'<g {tr}>{text(lx, cy, ch, size, fill="#FFFFFF", stroke="#FFFFFF", sw=rim_w)}</g>'
        layers[2] += f'<g {tr}>{text(lx, cy, ch, size, fill=cols[i % len(cols)], stroke=None)}'
        layers[2] += f'{text(lx - size * 0.05, cy - size * 0.12, ".", size * 0.5, fill="#FFFFFF", stroke=None)}</g>' if False else "</g>"
        x += widths[i]
    return layers


def logo(lang):
    W, H = 1600, 760
    body = radial_glow(800, 300, 760, "#FFFFFF", 0.5)
    l1 = lettering("Pimo", 620, 160, 250, [T, C, S, G], [-6, 4, -3, 6])
    l2 = lettering("Words", 900, 375, 230, [L, G, S, C, T], [5, -4, 6, -5, 3])
    body += f'<g filter="url(#ds)">{l1[0]}{l2[0]}</g>' + l1[1] + l2[1] + l1[2] + l2[2]
    rib = ribbon_body(1000, 220, C)
    body += f'<g transform="translate(300,520)">{rib}</g>'
    s, fam = ("皮莫單字", FONT_TW) if lang == "TW" else ("皮莫单字", FONT_CN)
    body += text(800, 520 + 92, s, 112, fam, sw=20, spacing=18)
    body += paw(180, 110, 90, T, 0.9) + paw(1420, 150, 70, P, 0.9)
    for (x, y, r) in ((130, 420, 36), (1490, 440, 44), (1300, 60, 28), (330, 330, 24)):
        body += rstar(x, y, r, Y, sw=5)
    return body


def define_title(add):
    for lang in ("TW", "CN"):
        add(f"UI/Title/Logo_{lang}", (800, 380), logo(lang),
            f"title logo: Pimo Words with the {'traditional' if lang == 'TW' else 'simplified'} Chinese title")
    add("UI/Title/StartButton", (320, 120), pill_text_btn(640, 240, G, "START", FONT_LATIN, ic="play"),
        "title screen start button (StartButton)")
    for lang, s, fam in (("TW", "點一下開始！", FONT_TW), ("CN", "点一下开始！", FONT_CN), ("EN", "Tap to start!", FONT_LATIN)):
        add(f"UI/Title/PressStart_{lang}", (400, 70), text(400, 70, s, 84, fam, sw=18, maxw=760),
            f"blinking 'tap to start' caption (PressStart): {s}")
    W, H = 1280, 128
    body = shadow(rbox(6, 6, W - 12, H - 24, 50, "#FFFFFF", hl=False, shade_dy=6), small=True)
    body += f'<path d="{rrect_d(36, 22, W - 72, H - 56, 36)}" fill="{mix(CREAM, W_, 0.35)}" stroke="{mix(CREAM, W_, 0.6)}" stroke-width="3"/>'
    add("UI/Title/LoadingBarFrame", (640, 64), body,
        "loading bar frame; the fill (600x36) sits centred 3 units above its centre", extra={"contentCentre": [0, 3]})
    W, H = 1200, 72
    cid = uid("c")
    d = rrect_d(0, 0, W, H, 36)
    body = (f'<clipPath id="{cid}"><path d="{d}"/></clipPath><g clip-path="url(#{cid})">'
            f'<rect width="{W}" height="{H}" fill="{T}"/>'
            + "".join(f'<path d="M{x},0 L{x + 36},0 L{x + 6},{H} L{x - 30},{H} Z" fill="{Y}" opacity="0.55"/>'
                      for x in range(0, W + 60, 72)) +
            f'<rect y="{H - 16}" width="{W}" height="16" fill="{shade(T, 0.15)}"/>'
            f'<rect x="24" y="10" width="{W - 48}" height="14" rx="7" fill="#FFFFFF" opacity="0.5"/></g>')
    add("UI/Title/LoadingBarFill", (600, 36), body,
        "loading bar fill (LoadBar): put its pivot at its left end, the title scales it along x 0..1")


def define_teach(add):
    W = H = 800
    body = shadow(rbox(10, 8, W - 20, H - 30, 64, W_, shade_dy=16))
    body += rbox(46, 44, W - 92, H - 120, 40, mix(CREAM, "#FFFFFF", 0.3), hl=False, shade_dy=0, sw=5)
    for (x, y) in ((30, 28), (W - 30, 28), (30, H - 50), (W - 30, H - 50)):
        body += f'<circle cx="{x}" cy="{y}" r="8" fill="{shade(W_, 0.3)}"/>'
    add("UI/Teach/Panel", (400, 400), body, "nine-slice teaching panel board (TeachView): wooden rim, cream inside",
        slice_=(110, 110, 110, 130))
    W = H = 680
    body = shadow(rbox(10, 8, W - 20, H - 30, 50, "#FFFFFF", shade_dy=0))
    add("UI/Teach/FrameBack", (340, 340), body, "back of the word picture frame (draw it under WordImage)")
    cid = uid("m")
    outer, inner_ = rrect_d(10, 8, W - 20, H - 30, 50), rrect_d(50, 48, W - 100, H - 110, 30)
    body = (f'<path d="{outer} {inner_}" fill-rule="evenodd" fill="{S}" stroke="{OUT}" stroke-width="{SW}"/>'
            f'<path d="{inner_}" fill="none" stroke="{shade(S, 0.3)}" stroke-width="8"/>'
            f'{hl_band(80, 18, W - 160, 16, op=0.5)}')
    for (x, y) in ((30, 28), (W - 30, 28), (30, H - 42), (W - 30, H - 42)):
        body += f'<circle cx="{x}" cy="{y}" r="9" fill="#FFFFFF" stroke="{OUT}" stroke-width="3"/>'
    add("UI/Teach/FrameFront", (340, 340), body,
        "front of the word picture frame: a blue rim with an empty window (290x285 units); draw it over WordImage "
        "and hide the picture outside the window with a mask")
    W, H = 840, 280
    body = shadow(rbox(8, 6, W - 16, H - 28, 50, "#FFFFFF", shade_dy=10))
    body += f'<path d="M60,{(H - 28) / 2 + 6} H{W - 60}" stroke="{mix(CREAM, T, 0.35)}" stroke-width="4" stroke-dasharray="2 14" stroke-linecap="round"/>'
    add("UI/Teach/WordCard", (420, 140), body,
        "card for the English word (upper half, EngText) and the meaning (lower half, ULanText)")
    add("UI/Teach/BtnReplay", (100, 100), round_btn(Y, "replay", 200), "teaching panel: start again from the first word")
    W, H = 240, 112
    add("UI/Teach/Counter", (120, 56), shadow(rbox(6, 6, W - 12, H - 24, 40, T, shade_dy=8), small=True),
        "badge behind the word counter (WordNum, white text)")


def define_notebook(add):
    W, H = 880, 260
    body = shadow(rbox(8, 6, W - 16, H - 28, 44, "#FFFFFF", shade_dy=10))
    body += f'<path d="{rrect_d(20, 18, 200, 200, 28)}" fill="{mix(CREAM, S, 0.15)}"/>'
    add("UI/Notebook/Row", (440, 130), body,
        "nine-slice row of the notebook list (UI_WrongWord): a tinted 100x100 spot for the word picture at the left "
        "(its centre 60 units from the row's left edge, 6 units above the row's middle), English word, meaning "
        "and miss count to the right of it", slice_=(240, 60, 60, 70))
    W = H = 240
    add("UI/Notebook/PicFrame", (120, 120), rbox(8, 8, W - 16, H - 16, 30, "#FFFFFF", hl=False, shade_dy=0, sw=5),
        "small white frame behind a word picture")
    W = H = 120
    body = shadow(rcircle(60, 56, 46, C, sw=5), small=True)
    add("UI/Notebook/CountBadge", (60, 60), body, "red badge behind the miss count (WrongNum, white text)")
    add("UI/Notebook/PageL", (84, 84), round_btn(T, "arrowL", 168, 0.6), "previous page (ButtonL)")
    add("UI/Notebook/PageR", (84, 84), round_btn(T, "arrowR", 168, 0.6), "next page (ButtonR)")
    add("UI/Notebook/BtnDelete", (84, 84), round_btn(C, "trash", 168, 0.58), "delete button")
    add("UI/Notebook/BtnReplay", (84, 84), round_btn(Y, "replay", 168, 0.58), "replay the enlarged word's voice")
    add("UI/Notebook/BtnVoice", (84, 84), round_btn(S, "speaker", 168, 0.58), "play the word's voice")
    for lang, s, fam in (("TW", "開始挑戰", FONT_TW), ("CN", "开始挑战", FONT_CN)):
        add(f"UI/Notebook/BtnPlay_{lang}", (300, 100), pill_text_btn(600, 200, G, s, fam, ic="play"),
            f"start a replay round of the notebook's words: {s}")
    W, H = 400, 300
    body = f'<ellipse cx="200" cy="270" rx="150" ry="18" fill="{OUT}" opacity="0.12"/>'
    book = "M200,70 Q140,40 60,54 L60,250 Q140,236 200,262 Q260,236 340,250 L340,54 Q260,40 200,70 Z"
    body += shaded(book, "#FFFFFF", hl="", shade_dy=8, shade_t=0.08)
    body += f'<path d="M200,70 V262" stroke="{OUT}" stroke-width="5"/>'
    body += rstar(130, 150, 40, Y, sw=5) + rstar(270, 150, 40, Y, sw=5)
    body += sparkle(80, 40, 20, Y, outline=True) + sparkle(330, 30, 16, Y, outline=True)
    add("UI/Notebook/EmptyPicture", (200, 150), body, "picture for an empty notebook (next to NoWordText)")


def define_room(add):
    W = H = 260
    body = rbox(8, 8, W - 16, H - 22, 36, "#FFFFFF", hl=False, shade_dy=10, sw=5)
    body += f'<path d="{rrect_d(24, 24, W - 48, H - 54, 24)}" fill="{mix(CREAM, P, 0.18)}"/>'
    add("UI/Room/Slot", (130, 130), body, "shelf slot for one hat (hat picture about 100 units wide inside)")
    body = f'<path d="{rrect_d(8, 8, W - 16, H - 22, 36)}" fill="{mix(L, OUT, 0.35)}" fill-opacity="0.72" stroke="{OUT}" stroke-width="5"/>'
    body += lock_art(130, 104, 96)
    add("UI/Room/Lock", (130, 130), body,
        "lock cover over a slot not yet owned (LockItems); the price tag goes on its lower part")
    W = H = 120
    body = shadow(rcircle(60, 58, 46, "#FFFFFF", sw=5), small=True) + lock_art(60, 62, 58)
    add("UI/Room/LockBadge", (60, 60), body,
        "small padlock badge at the top-right corner of a hat not yet owned: the hat itself stays in colour")
    W, H = 260, 96
    body = shadow(rbox(6, 6, W - 12, H - 22, 34, Y, shade_dy=6), small=True)
    body += coin_art(44, 42, 26, sw=4)
    add("UI/Room/PriceTag", (130, 48), body, "price tag (coin at left, price label to the right)")
    W = H = 120
    body = shadow(rcircle(60, 58, 46, G, sw=5), small=True) + icon("check", 60, 58, 60)
    add("UI/Room/CurUse", (60, 60), body, "marker on the slot of the worn hat (CurUse), top-right corner of the slot")
    W = H = 200
    body = (f'<circle cx="100" cy="100" r="70" fill="#FFFFFF" stroke="{C}" stroke-width="16"/>'
            f'<path d="M52,148 L148,52" stroke="{C}" stroke-width="16" stroke-linecap="round"/>'
            f'<circle cx="100" cy="100" r="79" fill="none" stroke="{OUT}" stroke-width="3"/>')
    add("UI/Room/NoHat", (100, 100), body, "slot 0 picture: no hat")
    W = H = 520
    body = ""
    for k in range(10):
        a = math.radians(k * 36 - 90)
        r = 190 if k % 2 == 0 else 140
        body += sparkle(260 + r * math.cos(a), 260 + r * math.sin(a), 40 if k % 2 == 0 else 26,
                        [Y, P, S, M, L][k % 5], outline=True)
    body += f'<circle cx="260" cy="260" r="110" fill="none" stroke="#FFFFFF" stroke-width="14" opacity="0.9" stroke-dasharray="4 28" stroke-linecap="round"/>'
    add("UI/Room/ChangeSparkle", (260, 260), body, "change effect when a hat is put on (ChangeEffect)")
    W, H = 800, 80
    body = shadow(rbox(6, 6, W - 12, H - 20, 18, W_, shade_dy=10), small=True)
    add("UI/Room/Shelf", (400, 40), body, "nine-slice wooden shelf plank under a row of slots", slice_=(30, 30, 30, 40))
    W, H = 840, 200
    body = f'<ellipse cx="420" cy="100" rx="410" ry="86" fill="{P}" stroke="{OUT}" stroke-width="{SW}"/>'
    body += f'<ellipse cx="420" cy="94" rx="340" ry="58" fill="none" stroke="#FFFFFF" stroke-width="8" stroke-dasharray="4 20" stroke-linecap="round" opacity="0.8"/>'
    add("UI/Room/Rug", (420, 100), body, "round rug the cat stands on")
    W, H = 280, 84
    add("UI/Room/NamePlate", (140, 42), rbox(4, 4, W - 8, H - 8, 30, "#FFFFFF", hl=False, shade_dy=4, sw=4),
        "nine-slice plate behind a hat name", slice_=(34, 34, 34, 34))


def define_userdata(add):
    W, H = 600, 400
    body = shadow(rbox(10, 8, W - 20, H - 30, 44, "#FFFFFF", shade_dy=10))
    body += f'<rect x="10" y="8" width="{W - 20}" height="0" />'
    add("UI/UserData/StatPanel", (300, 200), body, "nine-slice white panel for a group of stats", slice_=(60, 60, 60, 70))
    W, H = 1000, 140
    body = rbox(6, 6, W - 12, H - 12, 44, mix(CREAM, "#FFFFFF", 0.4), hl=False, shade_dy=6, sw=4)
    add("UI/UserData/StatRow", (500, 70), body,
        "nine-slice row for one way of playing (mode icon at left, star total, completion %)", slice_=(56, 56, 56, 56))
    W = H = 160
    body = shadow(rcircle(80, 76, 64, Y), small=True)
    cup = "M50,44 H110 V70 Q110,104 80,108 Q50,104 50,70 Z"
    body += (f'<path d="M50,54 Q30,54 32,72 Q34,88 54,88 M110,54 Q130,54 128,72 Q126,88 106,88" fill="none" '
             f'stroke="{OUT}" stroke-width="7" stroke-linecap="round"/>'
             + shaded(cup, "#FFFFFF", shade_dy=6, shade_t=0.1) +
             f'<rect x="66" y="108" width="28" height="10" fill="#FFFFFF" stroke="{OUT}" stroke-width="4"/>'
             f'<rect x="56" y="116" width="48" height="12" rx="4" fill="{W_}" stroke="{OUT}" stroke-width="4"/>')
    add("UI/UserData/IconScore", (80, 80), body, "trophy icon for the score total")
    add("UI/UserData/IconStar", (80, 80), shadow(rcircle(80, 76, 64, S), small=True) + rstar(80, 78, 44, Y, sw=5),
        "star icon for the star total")
    W = H = 200
    body = (f'<circle cx="100" cy="100" r="80" fill="none" stroke="{mix(CREAM, W_, 0.3)}" stroke-width="26"/>'
            f'<circle cx="100" cy="100" r="94" fill="none" stroke="{OUT}" stroke-width="4"/>'
            f'<circle cx="100" cy="100" r="66" fill="none" stroke="{OUT}" stroke-width="4"/>')
    add("UI/UserData/RingBack", (100, 100), body, "empty ring behind a completion percentage")


def define_ads(add):
    # the offer character: a round little chick holding a TV sign
    W = H = 440
    body = f'<ellipse cx="220" cy="420" rx="130" ry="16" fill="{OUT}" opacity="0.15"/>'
    body += shaded("M150,412 Q150,380 170,380 L200,380 Q214,380 214,396 L214,412 Z", T, hl="", shade_dy=4)
    body += shaded("M226,412 Q226,380 246,380 L276,380 Q290,380 290,396 L290,412 Z", T, hl="", shade_dy=4)
    body += rcircle(220, 300, 110, Y)
    body += (f'<path d="M140,300 Q92,280 88,320 Q116,330 140,318 Z" fill="{shade(Y, 0.1)}" stroke="{OUT}" stroke-width="5"/>'
             f'<circle cx="184" cy="270" r="14" fill="{OUT}"/><circle cx="256" cy="270" r="14" fill="{OUT}"/>'
             f'<circle cx="179" cy="265" r="5" fill="#FFFFFF"/><circle cx="251" cy="265" r="5" fill="#FFFFFF"/>'
             f'<path d="M204,300 L236,300 L220,322 Z" fill="{T}" stroke="{OUT}" stroke-width="5" stroke-linejoin="round"/>'
             f'<ellipse cx="160" cy="308" rx="16" ry="10" fill="{P}" opacity="0.8"/>'
             f'<ellipse cx="280" cy="308" rx="16" ry="10" fill="{P}" opacity="0.8"/>'
             f'<path d="M214,192 Q200,160 222,150 Q220,176 236,190" fill="{Y}" stroke="{OUT}" stroke-width="5"/>')
    # the chick holds up a sign on a stick with its wing
    sign = (f'<path d="M330,190 L336,306" stroke="{OUT}" stroke-width="{12 + 2 * 4}" stroke-linecap="round"/>'
            f'<path d="M330,190 L336,306" stroke="{W_}" stroke-width="12" stroke-linecap="round"/>'
            + shadow(rbox(220, 40, 210, 150, 28, S), small=True) +
            f'<rect x="242" y="60" width="166" height="96" rx="14" fill="#FFFFFF" stroke="{OUT}" stroke-width="4"/>'
            + coin_art(276, 108, 24, sw=4) + text(350, 108, "+500", 34, fill=OUT, stroke=None))
    body = body.replace("<!--sign-->", "")
    body = f'<g transform="translate(-34,4) rotate(4 325 190)">{sign}</g>' + body
    body += (f'<path d="M300,300 Q330,290 340,300 Q346,318 324,322 Q306,322 300,314 Z" fill="{shade(Y, 0.1)}" '
             f'stroke="{OUT}" stroke-width="5"/>')
    add("UI/Ads/AdOffer", (220, 220), body, "the character offer of a video for 500 coins (Ruru); tap to watch")
    W, H = 1920, 1080
    body = f'<rect width="{W}" height="{H}" fill="#2B1A10"/>'
    body += f'<rect x="40" y="40" width="{W - 80}" height="{H - 80}" rx="40" fill="{mix(L, OUT, 0.55)}" stroke="{L}" stroke-width="8" stroke-dasharray="30 20"/>'
    body += rcircle(960, 470, 150, C) + icon("play", 968, 470, 190)
    body += text(960, 720, "TEST AD", 120, fill=Y, sw=20, spacing=12)
    body += text(960, 840, "a pretend video for testing", 54, fill="#FFFFFF", stroke=None)
    add("UI/Ads/TestAdFrame", (960, 540), body, "full-screen stand-in shown while a test advertisement 'plays'")
    add("UI/Ads/SkipBtn", (200, 84), pill_text_btn(400, 168, "#FFFFFF", "SKIP", FONT_LATIN, ic="next", dark_text=True),
        "skip / close button of the test advertisement")
    W, H = 480, 180
    body = btn9_body(S, W, H)
    body += icon("tv", 92, 76, 96)
    body += coin_art(218, 76, 34, sw=5)
    body += text(340, 76, "+500", 60)
    add("UI/Ads/BtnRewardAd", (240, 90), body, "result page button: watch a video for 500 coins (RewardADSButton)")
    W, H = 480, 400
    body = f'<ellipse cx="240" cy="376" rx="170" ry="18" fill="{OUT}" opacity="0.14"/>'
    body += radial_glow(240, 190, 200, "#FFF3B0", 0.8)
    body += (f'<path d="M190,70 L150,24 M290,70 L330,24" stroke="{OUT}" stroke-width="10" stroke-linecap="round"/>'
             f'<circle cx="150" cy="24" r="10" fill="{C}" stroke="{OUT}" stroke-width="4"/>'
             f'<circle cx="330" cy="24" r="10" fill="{C}" stroke="{OUT}" stroke-width="4"/>')
    body += shadow(rbox(70, 70, 340, 250, 50, L))
    body += rbox(100, 98, 280, 180, 30, "#FFFFFF", hl=False, shade_dy=0, sw=5)
    body += rcircle(240, 188, 54, C) + icon("play", 246, 188, 66)
    for (x, y, r) in ((96, 330, 34), (150, 352, 30), (360, 340, 36), (410, 300, 28)):
        body += coin_art(x, y, r, sw=5)
    add("UI/Ads/AskPicture", (240, 200), body, "picture in the box that asks whether to watch a video for coins (UI_ADSASK)")
    W, H = 120, 72
    add("UI/Ads/AdTag", (60, 36), rbox(4, 4, W - 8, H - 12, 20, C, sw=4, shade_dy=4) + text(60, 32, "AD", 34, sw=6),
        "small AD tag for a button that plays an advertisement")
