"""Rough screen mock-ups built from the manifest, to judge sizes and how the
pieces look together (written to /tmp/pimo_ui_sheets/mock_*.png)."""
import json
import os
import sys

from PIL import Image, ImageDraw, ImageFont

from gallery import _load, nine_slice

RES = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "..", "Resources"))
OUT = "/tmp/pimo_ui_sheets"
MAN = {e["path"]: e for e in json.load(open(os.path.join(RES, "UI", "manifest.json")))["sprites"]}
LAT = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"
CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"


class Canvas:
    def __init__(self, w=1280, h=720):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w, h), (0, 0, 0, 255))
        self.d = ImageDraw.Draw(self.img)

    def put(self, path, x, y, size=None, scale=1.0):
        im = _load(RES, path)
        if im is None:
            print("missing", path)
            return
        e = MAN.get(path)
        if size is None:
            size = e["size"] if e else (im.width / 2, im.height / 2)
        w, h = int(size[0] * scale), int(size[1] * scale)
        if e and "slice" in e and (w * 2 != im.width or h * 2 != im.height):
            im = nine_slice(im, e["slice"], w * 2, h * 2)
        im = im.resize((max(1, w), max(1, h)), Image.LANCZOS)
        self.img.alpha_composite(im, (int(self.w / 2 + x - w / 2), int(self.h / 2 - y - h / 2)))

    def text(self, s, x, y, size, fill=(91, 58, 41), cjk=False, stroke=0):
        f = ImageFont.truetype(CJK, size, index=3) if cjk else ImageFont.truetype(LAT, size)
        self.d.text((self.w / 2 + x, self.h / 2 - y), s, font=f, fill=fill, anchor="mm",
                    stroke_width=stroke, stroke_fill=(91, 58, 41))

    def save(self, name):
        self.img.convert("RGB").save(os.path.join(OUT, name))


def mock_map():
    c = Canvas()
    c.put("LoadImage/map/map1", 0, 0, (1560, 720))
    pts = json.load(open(os.path.join(RES, "UI", "manifest.json")))["mapPoints"]["map1"]
    for i, (x, y) in enumerate(pts):
        c.put("UI/Map/StarSum%d" % [12, 7, 3, 0, 0][i], x, y - 62, scale=0.7)
        c.put("LoadImage/StagePoint/StagePoint1" if i < 3 else "LoadImage/StagePoint/StagePointX", x, y)
        c.text(str(i + 1), x, y + 4, 44)
    c.put("UI/Map/Shine", pts[2][0], pts[2][1] + 66 + 30)
    c.put("UI/Map/TopBar", 0, 300, (1240, 100))
    for i, name in enumerate(["UserData", "WrongWord", "CatRoom"]):
        c.put(f"UI/Map/Icon{name}", -560 + i * 120, 305, scale=0.8)
        c.put(f"UI/Map/Btn{name}_TW", -560 + i * 120, 258, scale=0.7)
    for i, name in enumerate(["FB", "Setting"]):
        c.put(f"UI/Map/Icon{name}", 440 + i * 120, 305, scale=0.8)
        c.put(f"UI/Map/Btn{name}_TW", 440 + i * 120, 258, scale=0.7)
    c.put("UI/Map/ArrowL", -580, 18)
    c.put("UI/Map/ArrowR", 580, 18)
    c.put("UI/Cat/MapAwake", -250, -72)
    c.put("UI/Panel/Bubble", -60, 40, (300, 110))
    c.text("Hello！你好阿！", -50, 48, 26, cjk=True)
    c.put("UI/Quiz/CoinArea", 480, -300, scale=0.8)
    c.text("1200", 500, -300, 30)
    c.save("mock_map.png")


def mock_start_menu():
    c = Canvas()
    c.put("LoadImage/map/map2", 0, 0, (1560, 720))
    c.put("UI/Panel/Dim", 0, 0, (1280, 720))
    c.put("UI/Panel/Panel", 0, -10, (860, 560))
    c.put("UI/Panel/Ribbon", 0, 250, (420, 100))
    c.text("Stage 6", 0, 258, 44, fill=(255, 255, 255), stroke=3)
    for i, name in enumerate(["ModePicture", "ModeFill", "ModeSpell", "ModeListen"]):
        x = -300 + i * 200
        c.put(f"UI/Map/{name}_TW", x, 90, scale=1.0 if i == 0 else 0.85)
        c.put(f"UI/Star/Star{3 - i if i < 3 else 0}", x, -30, scale=0.8)
        c.text(str([980, 640, 310, 0][i]), x, -80, 30)
    c.put("UI/Panel/PanelLight", 0, -150, (640, 60))
    c.text("選出對應圖片的單字", 0, -150, 28, cjk=True)
    c.put("UI/Map/BtnStart", 120, -235)
    c.put("UI/Map/IconTeach", -120, -235, scale=0.8)
    c.put("UI/Button/BtnClose", 400, 240)
    c.save("mock_startmenu.png")


def mock_quiz():
    c = Canvas()
    c.put("LoadImage/map/map0", 0, 0, (1560, 720))
    c.put("UI/Quiz/DownBG", 0, -262, (1400, 196))
    c.put("UI/Quiz/PicFrame", 0, 110, scale=0.8)
    c.put("LoadImage/word/apple", 0, 113, (200, 200))
    c.put("UI/Quiz/MeaningPlate", 0, -50, (320, 64))
    c.text("蘋果", 0, -52, 34, cjk=True)
    for i, x in enumerate((-343, -114, 114, 343)):
        c.put("UI/Quiz/CardFront" if i != 1 else "UI/Quiz/CardBack", x, -230)
        if i != 1:
            c.text(["apple", "", "banana", "grape"][i], x, -226, 40)
    c.put("UI/Quiz/TimeBarFrame", 0, 318)
    c.put("UI/Quiz/TimeBar0", 0 - 420 * 0.2, 320, (420 * 0.6, 32))
    c.put("UI/Quiz/Clock", -240, 318)
    c.put("UI/Quiz/ScoreArea", -500, 310)
    c.text("320", -470, 312, 34)
    c.put("UI/Quiz/CoinArea", 500, 310)
    c.text("1200", 530, 312, 34)
    c.put("UI/Quiz/ProgressBadge", -500, 230)
    c.text("3/10", -500, 232, 32, fill=(255, 255, 255), stroke=2)
    c.put("UI/Button/BtnPause", 590, 230)
    c.put("UI/Button/BtnSound", 230, 110)
    c.put("UI/Cat/Quiz0", -420, 40)
    c.put("UI/Quiz/MarkO", 200, 60, scale=0.7)
    c.put("UI/Quiz/AddScore", 330, 150)
    c.text("+100", 330, 152, 34, fill=(255, 255, 255), stroke=3)
    c.save("mock_quiz.png")


def mock_spell():
    c = Canvas()
    c.put("LoadImage/map/map5", 0, 0, (1560, 720))
    c.put("UI/Quiz/DownBG", 0, -262, (1400, 196))
    c.put("UI/Quiz/PicFrame", 0, 150, scale=0.6)
    c.put("UI/Quiz/ReplyBG", 0, -10, (420, 120))
    for i, ch in enumerate("ca?"):
        c.put("UI/Quiz/LetterSlot" if i < 2 else "UI/Quiz/LetterSlotOn", -100 + i * 90, -10)
        if i < 2:
            c.text(ch, -100 + i * 90, -8, 50)
    c.put("UI/Quiz/Cursor", 80, 60)
    c.put("UI/Quiz/Backspace", 200, -10, scale=0.8)
    for i, ch in enumerate("tbcaxmoegd"):
        x = -450 + i * 100
        c.put("UI/Quiz/LetterBtn" if i not in (2, 3) else "UI/Quiz/LetterBtnUsed", x, -250)
        c.text(ch, x, -246, 50)
    c.put("UI/Quiz/StartBanner", 0, 88 + 140)
    c.text("Stage 21", 0, 238, 50, fill=(255, 255, 255), stroke=3)
    c.put("UI/Quiz/CountCircle", 0, 110)
    c.text("3", 0, 112, 80)
    c.save("mock_spell.png")


def mock_result():
    c = Canvas()
    c.put("LoadImage/map/map3", 0, 0, (1560, 720))
    c.put("UI/Panel/Dim", 0, 0, (1280, 720))
    c.put("UI/Result/Panel", 80, -20, (760, 600))
    c.put("UI/Panel/Ribbon", 80, 260, (440, 100))
    c.text("Stage 12", 80, 268, 44, fill=(255, 255, 255), stroke=3)
    c.put("UI/Result/Glow", 80, 150, (420, 420), 0.8)
    for i, x in enumerate((-60, 80, 220)):
        c.put("UI/Result/Star" if i < 2 else "UI/Result/StarSlot", x, 150 + (20 if i == 1 else 0))
    c.put("UI/Result/NewBest1", 260, 40)
    c.text("2360", 80, 40, 60)
    c.put("UI/Quiz/CoinArea", 80, -60)
    c.text("+120", 110, -58, 32)
    c.put("UI/Result/BtnReview_TW", -80, -160)
    c.put("UI/Ads/BtnRewardAd", 240, -160)
    for i, n in enumerate(("BtnMap", "BtnRetry", "BtnNext")):
        c.put(f"UI/Result/{n}", -40 + i * 130, -260, scale=0.8)
    c.put("UI/Cat/Result2", -440, -100)
    c.save("mock_result.png")


def mock_title():
    c = Canvas()
    c.put("UI/Title/Background", 0, 0, (1560, 720))
    c.put("UI/Title/Logo_TW", 150, 150, scale=0.7)
    c.put("UI/Cat/Title", -380, -60)
    c.put("UI/Title/StartButton", 200, -180)
    c.put("UI/Title/PressStart_TW", 200, -260, scale=0.7)
    c.put("UI/Title/LoadingBarFrame", 200, -320, scale=0.7)
    c.put("UI/Title/LoadingBarFill", 200 - 210 * 0.3, -318, (600 * 0.7 * 0.4, 36 * 0.7))
    c.save("mock_title.png")


def mock_room():
    c = Canvas()
    c.put("UI/Room/Background", 0, 0, (1560, 720))
    c.put("UI/Room/Rug", -360, -260)
    c.put("UI/Cat/RoomPose2", -360, -100)
    c.put("UI/Panel/Panel", 250, -20, (700, 600))
    for r in range(3):
        c.put("UI/Room/Shelf", 250, 180 - r * 170 - 70, (620, 30))
        for k in range(4):
            x, y = 40 + k * 140, 180 - r * 170
            c.put("UI/Room/Slot", x, y)
            n = r * 4 + k
            if n == 0:
                c.put("UI/Room/NoHat", x, y)
            else:
                c.put(f"LoadImage/Clothes/C{n}", x, y - 10, (120, 120))
            if n > 5:
                c.put("UI/Room/Lock", x, y)
                c.put("UI/Room/PriceTag", x, y - 40, scale=0.8)
                c.text(str(n * 300), x + 12, y - 40, 22)
            if n == 3:
                c.put("UI/Room/CurUse", x + 48, y + 48)
    c.put("UI/Panel/Ribbon", 250, 300, (440, 100))
    c.text("Pimo的更衣間", 250, 308, 38, fill=(255, 255, 255), cjk=True, stroke=3)
    c.put("UI/Button/BtnBack", -580, 300)
    c.save("mock_room.png")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for f in (mock_map, mock_start_menu, mock_quiz, mock_spell, mock_result, mock_title, mock_room):
        f()


def mock_teach():
    c = Canvas()
    c.put("LoadImage/map/map1", 0, 0, (1560, 720))
    c.put("UI/Panel/Dim", 0, 0, (1280, 720))
    c.put("UI/Teach/Panel", 0, -10, (900, 600))
    c.put("UI/Teach/FrameBack", -150, 40)
    c.put("LoadImage/word/apple", -150, 47, (240, 240))
    c.put("UI/Teach/FrameFront", -150, 40)
    c.put("UI/Teach/WordCard", 200, 60, scale=0.8)
    c.text("apple", 200, 88, 56)
    c.text("蘋果", 200, 38, 36, cjk=True)
    c.put("UI/Teach/Counter", 200, 180)
    c.text("3/10", 200, 183, 30, fill=(255, 255, 255), stroke=2)
    c.put("UI/Cat/TeachBody", 200, -160, (200, 200))
    c.put("UI/Teach/BtnReplay", -250, -230, scale=0.9)
    c.put("UI/Button/BtnClose", 410, 250)
    c.save("mock_teach.png")


def mock_settings():
    c = Canvas()
    c.put("LoadImage/map/map4", 0, 0, (1560, 720))
    c.put("UI/Panel/Dim", 0, 0, (1280, 720))
    for i, (t, on) in enumerate((("遊戲設定", True), ("其他連結", False), ("更多遊戲", False))):
        x = -220 + i * 190
        c.put("UI/Panel/TabOn" if on else "UI/Panel/TabOff", x, 215)
        if on:
            c.put("UI/Panel/TabHighlight", x, 215)
        c.text(t, x, 212, 30, fill=(255, 255, 255) if on else (91, 58, 41), cjk=True, stroke=2 if on else 0)
    c.put("UI/Panel/Panel", 0, -40, (720, 460))
    for i, (ic, sw) in enumerate((("MusicOn", "SwitchOn"), ("SoundOff", "SwitchOff"))):
        y = 110 - i * 110
        c.put(f"UI/Panel/{ic}", -200, y)
        c.put(f"UI/Panel/{sw}", 60, y)
    c.put("UI/Panel/LangHighlight", -120, -130)
    c.put("UI/Panel/LangTW", -120, -130)
    c.put("UI/Panel/LangCN", 120, -130)
    c.put("UI/Button/BtnClose", 340, 170)
    c.save("mock_settings.png")


if __name__ == "__main__":
    mock_teach()
    mock_settings()
