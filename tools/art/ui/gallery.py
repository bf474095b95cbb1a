"""Contact sheets of the interface art, labelled with resource paths, and a
sheet of every nine-slice sprite stretched to other sizes (to see that the
borders hold)."""
import json
import os

from PIL import Image, ImageDraw, ImageFont

FONT = ImageFont.truetype("/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf", 13)
BG = (138, 127, 116, 255)


def _load(res, path):
    for ext in (".png", ".webp"):
        p = os.path.join(res, path + ext)
        if os.path.exists(p):
            return Image.open(p).convert("RGBA")
    return None


def nine_slice(img, slc, w, h):
    l, t, r, b = slc
    W, H = img.size
    out = Image.new("RGBA", (w, h))
    xs = [(0, l, 0, l), (l, W - r, l, w - r), (W - r, W, w - r, w)]
    ys = [(0, t, 0, t), (t, H - b, t, h - b), (H - b, H, h - b, h)]
    for sx0, sx1, dx0, dx1 in xs:
        for sy0, sy1, dy0, dy1 in ys:
            if sx1 <= sx0 or sy1 <= sy0 or dx1 <= dx0 or dy1 <= dy0:
                continue
            part = img.crop((sx0, sy0, sx1, sy1)).resize((dx1 - dx0, dy1 - dy0), Image.LANCZOS)
            out.alpha_composite(part, (dx0, dy0))
    return out


def sheet(items, out, tile=(250, 190), cols=6):
    rows = (len(items) + cols - 1) // cols
    tw, th = tile
    img = Image.new("RGBA", (cols * tw, rows * th), BG)
    d = ImageDraw.Draw(img)
    for i, (label, im) in enumerate(items):
        x, y = (i % cols) * tw, (i // cols) * th
        if im is not None:
            k = min((tw - 12) / im.width, (th - 32) / im.height, 1.0)
            sm = im.resize((max(1, int(im.width * k)), max(1, int(im.height * k))), Image.LANCZOS)
            img.alpha_composite(sm, (x + (tw - sm.width) // 2, y + 6 + (th - 32 - sm.height) // 2))
        d.text((x + tw // 2, y + th - 14), label, font=FONT, fill=(255, 255, 255, 255), anchor="mm")
    img.convert("RGB").save(out)


def build(res, outdir):
    os.makedirs(outdir, exist_ok=True)
    man = json.load(open(os.path.join(res, "UI", "manifest.json"), encoding="utf-8"))
    groups = {}
    for e in man["sprites"]:
        parts = e["path"].split("/")
        g = parts[1] if len(parts) > 2 else "Top"
        groups.setdefault(g, []).append(e)
    for g, es in groups.items():
        sheet([(e["path"], _load(res, e["path"])) for e in es], os.path.join(outdir, f"{g}.png"))
    items = []
    for e in man["sprites"]:
        if "slice" not in e:
            continue
        im = _load(res, e["path"])
        w, h = im.size
        items.append((e["path"] + " x2.2,x0.8", nine_slice(im, e["slice"], int(w * 2.2), int(h * 0.8) if h * 0.8 > sum(e["slice"][1::2]) else h)))
        items.append((e["path"] + " x0.8,x1.8", nine_slice(im, e["slice"], max(int(w * 0.8), e["slice"][0] + e["slice"][2]), int(h * 1.8))))
    sheet(items, os.path.join(outdir, "nineslice.png"), tile=(330, 240), cols=6)
    maps = [(m["path"], _load(res, m["path"])) for m in man["maps"]]
    sheet(maps, os.path.join(outdir, "maps.png"), tile=(800, 400), cols=2)


def anchors(res, outdir):
    """Every sprite that lists a label or content point, with the point marked."""
    man = json.load(open(os.path.join(res, "UI", "manifest.json"), encoding="utf-8"))
    items = []
    for e in man["sprites"]:
        pts = {k: v for k, v in e.items() if isinstance(v, list) and len(v) == 2 and
               k.endswith(("Centre", "At"))}
        if not pts:
            continue
        im = _load(res, e["path"]).copy()
        d = ImageDraw.Draw(im)
        sx, sy = im.width / e["size"][0], im.height / e["size"][1]
        for k, (x, y) in pts.items():
            cx, cy = im.width / 2 + x * sx, im.height / 2 - y * sy
            d.line((cx - 14, cy, cx + 14, cy), fill=(255, 0, 0, 255), width=3)
            d.line((cx, cy - 14, cx, cy + 14), fill=(255, 0, 0, 255), width=3)
            if "labelWidth" in e:
                w = e["labelWidth"] * sx / 2
                d.rectangle((cx - w, cy - 20, cx + w, cy + 20), outline=(255, 0, 0, 255), width=2)
        items.append((e["path"], im))
    sheet(items, os.path.join(outdir, "anchors.png"))
