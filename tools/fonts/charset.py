#!/usr/bin/python3
"""Writes the code points the game's CJK fonts must hold, one hex value a line.

Usage: charset.py REPO_ROOT simplified|traditional OUT_FILE

The set is the union of:
  - a base set broad enough for any text the game is likely to print
    (GB2312 and Big5 level 1 for the simplified font, Big5 levels 1 and 2 and
    GB2312 level 1 for the traditional one, kana, CJK punctuation, full-width
    forms, ASCII, Latin-1, a few signs);
  - every character actually used in the word files, the code, the scenes
    and the UI manifest, so rare characters outside the base set still show.
"""
import pathlib
import sys

ROOT = pathlib.Path(sys.argv[1])
FORM = sys.argv[2]
OUT = pathlib.Path(sys.argv[3])

cps = set()


def add_range(lo, hi):
    cps.update(range(lo, hi + 1))


def add_codec_table(codec, leads, trails):
    for a in leads:
        for b in trails:
            try:
                s = bytes([a, b]).decode(codec)
            except UnicodeDecodeError:
                continue
            cps.update(ord(c) for c in s)


BIG5_TRAILS = list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF))
if FORM == "simplified":
    add_codec_table("gb2312", range(0xA1, 0xF8), range(0xA1, 0xFF))
    # The text tables carry traditional rows too, and either font may be asked
    # for them: the common traditional characters (Big5 level 1) come along.
    add_codec_table("big5", range(0xA4, 0xC7), BIG5_TRAILS)
elif FORM == "traditional":
    # Big5: symbols A140-A3BF, level 1 A440-C67E, level 2 C940-F9D5.
    add_codec_table("big5", list(range(0xA1, 0xC7)) + list(range(0xC9, 0xFA)), BIG5_TRAILS)
    # Likewise the common simplified characters (GB2312 level 1, rows 16-55).
    add_codec_table("gb2312", range(0xB0, 0xD8), range(0xA1, 0xFF))
else:
    sys.exit("form must be simplified or traditional")

add_range(0x20, 0x7E)        # ASCII
add_range(0xA0, 0xFF)        # Latin-1
add_range(0x2000, 0x206F)    # general punctuation: … · ‧ “ ” ‘ ’ — ‰
add_range(0x2100, 0x218F)    # letterlike symbols and number forms: ℃ № Ⅰ Ⅱ
add_range(0x2190, 0x21FF)    # arrows
add_range(0x2200, 0x22FF)    # maths: ≤ ≥ ≠ √ ∞
add_range(0x2460, 0x24FF)    # circled and bracketed numbers
add_range(0x25A0, 0x25FF)    # geometric shapes: ○ ● △ □ ◆
add_range(0x2600, 0x267F)    # misc symbols: ★ ☆ ♪ ♥ ☀
add_range(0x2700, 0x27BF)    # dingbats: ✓ ✕ ❤ (where the font has them)
add_range(0x2E80, 0x2EFF)    # CJK radicals supplement (rarely needed, cheap)
add_range(0x3000, 0x303F)    # CJK symbols and punctuation
add_range(0x3040, 0x309F)    # hiragana
add_range(0x30A0, 0x30FF)    # katakana
add_range(0x31F0, 0x31FF)    # katakana phonetic extensions
add_range(0xFF00, 0xFFEF)    # full-width and half-width forms
cps.update(map(ord, "×÷±‧•・～〜"))

used = set()
sources = []
for pattern in ("Resources/VocabularyData/**/*", "Script/**/*.cpp", "Script/**/*.h",
                "Resources/Scenes/**/*", "Resources/Prefabs/**/*", "Resources/UI/manifest.json"):
    sources.extend(p for p in ROOT.glob(pattern) if p.is_file())
for path in sources:
    try:
        text = path.read_text(encoding="utf-8")
    except (UnicodeDecodeError, OSError):
        continue
    used.update(ord(c) for c in text if ord(c) >= 0x20)
cps |= used

# Control characters and the BOM have no glyphs.
cps = {c for c in cps if c >= 0x20 and c != 0xFEFF and not (0x7F <= c < 0xA0)}
OUT.write_text("".join(f"{c:04X}\n" for c in sorted(cps)))
print(f"{FORM}: {len(cps)} code points ({len(used)} used by {len(sources)} files)")
