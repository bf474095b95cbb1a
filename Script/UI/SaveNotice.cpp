#include "Script/UI/SaveNotice.h"

#include <algorithm>
#include <memory>

#include "Engine/Device/Device.h"
#include "Engine/Render/TextRenderer.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Store/DataFolder.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/GameData.h"
#include "Script/Data/Session.h"
#include "Script/Text/Text_Screens.h"
#include "Script/UI/UI_ADSASK.h"
#include "Script/UI/UI_CloseAPP.h"
#include "Script/UI/UI_Message.h"
#include "Script/UI/UI_YesNoView.h"

namespace {

constexpr const char* kName = "SaveNotice";
constexpr double kFade = 0.3;

// Which change of save health is on screen, and since when.
struct Showing {
  unsigned seen = 0;
  bool failing = false;
  // Negative while no notice is due.
  double since = -1;
};
Showing& Now() { return Session::Current().Part<Showing>(); }

// The player's script as the game would choose it, even before the title
// has settled it.
bool Simplified() {
  if (GameData::Current().UserLanguage) return *GameData::Current().UserLanguage == "CN";
  if (Prefs::HasKey("UserLan")) return Prefs::GetInt("UserLan", 0) == 1;
  return Device::IsSimplifiedChinese();
}

constexpr float kHeight = 92;

// A box of the game's is open: the notice waits for it, never showing over
// or under another message.
bool BoxOpen(const Widget* w) {
  if (!w->ActiveSelf()) return false;
  auto open = [](const Widget* view) { return view && view->ActiveInHierarchy(); };
  if (auto* m = w->Get<UI_Message>(); m && open(m->MessageView)) return true;
  if (auto* m = w->Get<UI_YesNoView>(); m && open(m->MessageView)) return true;
  if (auto* m = w->Get<UI_ADSASK>(); m && open(m->MessageView)) return true;
  if (auto* m = w->Get<UI_CloseAPP>(); m && open(m->ThisView)) return true;
  for (auto& c : w->Children())
    if (BoxOpen(c.get())) return true;
  return false;
}

struct Rect4 {
  float x0, y0, x1, y1;
};

// The screen's controls, and with `labels` its words too.
void Obstacles(const Widget* w, bool labels, std::vector<Rect4>& out) {
  if (!w->ActiveSelf() || w->name == kName || w->color.a < 0.05f) return;
  if ((w->button && w->button->interactable) || (labels && w->text && !w->text->text.empty())) {
    const Vec2 a = w->LocalToWorld({-w->size.x * w->pivot.x, -w->size.y * w->pivot.y});
    const Vec2 b = w->LocalToWorld({w->size.x * (1 - w->pivot.x), w->size.y * (1 - w->pivot.y)});
    out.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
  }
  for (auto& c : w->Children()) Obstacles(c.get(), labels, out);
}

// Where the band covers none of the screen's controls (and, where it can,
// none of its words): one line from the top down and from the bottom up,
// across the width, then in two, three or four lines; where it covers the
// least of them when every place covers one.
void Place(Scene* scene, Widget* band, Widget* label, float oneLine) {
  const Vec2 half = scene->canvas * 0.5f;
  struct Shape {
    float w, h;
  } const shapes[] = {{oneLine + 80, kHeight},
                      {oneLine / 2 + 100, kHeight + 44},
                      {oneLine / 3 + 100, kHeight + 88},
                      {oneLine / 4 + 100, kHeight + 132}};
  float bestCover = -1;
  Shape bestShape{};
  Vec2 best{};
  for (bool labels : {true, false}) {
    std::vector<Rect4> obstacles;
    Obstacles(scene->Root(), labels, obstacles);
    for (const Shape& sh : shapes) {
      if (sh.w > scene->canvas.x - 40) continue;
      auto freeAt = [&](float x, float y) {
        float cover = 0;
        for (const Rect4& r : obstacles) {
          const float ox = std::min(r.x1, x + sh.w / 2 + 6) - std::max(r.x0, x - sh.w / 2 - 6);
          const float oy = std::min(r.y1, y + sh.h / 2 + 6) - std::max(r.y0, y - sh.h / 2 - 6);
          if (ox > 0 && oy > 0) cover += ox * oy;
        }
        if (!labels && (bestCover < 0 || cover < bestCover)) {
          bestCover = cover;
          bestShape = sh;
          best = {x, y};
        }
        return cover == 0;
      };
      const float top = half.y - sh.h / 2 - 14;
      const float side = half.x - sh.w / 2 - 20;
      for (float d = 0; d <= 2 * top; d += 10)
        for (float y : {top - d, -top + d})
          for (float dx = 0; dx <= side; dx += 20)
            for (float x : {dx, -dx})
              if (freeAt(x, y)) {
                band->size = {sh.w, sh.h};
                label->size = {sh.w - 60, sh.h - 22};
                band->localPosition = {x, y, 0};
                return;
              }
    }
  }
  if (bestCover < 0)
    bestShape = {std::min(oneLine + 80, scene->canvas.x - 40), kHeight}, best = {0, half.y - kHeight / 2 - 14};
  band->size = {bestShape.w, bestShape.h};
  label->size = {bestShape.w - 60, bestShape.h - 22};
  band->localPosition = {best.x, best.y, 0};
}

Widget* Build(Scene* scene, const std::string& text) {
  auto band = std::make_unique<Widget>(kName);
  band->size = {std::min(980.0f, scene->canvas.x - 40), kHeight};
  band->image.emplace();
  band->SetSprite("UI/Panel/Pill");
  band->image->slice[0] = band->image->slice[1] = band->image->slice[2] = 48;
  band->image->slice[3] = 58;
  auto label = std::make_unique<Widget>("SaveNoticeText");
  label->size = {band->size.x - 80, 70};
  label->localPosition = {0, 6, 0};
  label->text.emplace();
  label->text->text = text;
  label->text->size = 28;
  label->text->wrap = true;
  label->color = {0.36f, 0.22f, 0.13f, 1};
  band->AddChild(std::move(label));
  return scene->Root()->AddChild(std::move(band));
}

// The words, and the band as wide as they need (a narrow band finds room
// between the controls), placed clear of them.
void Show(Scene* scene, Widget* band, const std::string& text) {
  Widget* label = band->FindChild("SaveNoticeText");
  if (!label) return;
  label->SetText(text);
  label->size = {2000, kHeight};
  float tw = 0, th = 0;
  TextRenderer::Measure(label, tw, th);
  Place(scene, band, label, std::max(tw, 200.0f) + 4);
}

}  // namespace

std::string SaveNotice::Message(bool failing, bool simplified) {
  return Text_Screens::Get(failing ? Text_Screens::Id::SavesFailing : Text_Screens::Id::SavesWorking, simplified);
}

void SaveNotice::Frame(Scene* scene, double realtime) {
  Showing& s = Now();
  if (DataFolder::SaveHealthChanges() != s.seen) {
    s.seen = DataFolder::SaveHealthChanges();
    s.failing = DataFolder::SavesFailing();
    s.since = realtime;
  }
  if (!scene || s.since < 0) return;
  Widget* w = scene->Find(kName);
  if (BoxOpen(scene->Root())) {
    // Told in full once the box has gone.
    if (w) w->SetActive(false);
    s.since = realtime;
    return;
  }
  const double age = realtime - s.since;
  if (age > kShowSeconds) {
    if (w) w->SetActive(false);
    s.since = -1;
    return;
  }
  const std::string text = Message(s.failing, Simplified());
  const bool fresh = !w;
  if (fresh) w = Build(scene, text);
  // Laid out when it appears (the screen's controls are where they stay by then) and when its words change.
  if (Widget* label = w->FindChild("SaveNoticeText"); fresh || !w->ActiveSelf() || (label && label->Text() != text))
    Show(scene, w, text);
  w->SetActive(true);
  w->SetAsLastSibling();  // above any panel the screen opened since
  const float a = static_cast<float>(std::clamp(std::min(age, kShowSeconds - age) / kFade, 0.0, 1.0));
  w->SetAlpha(a);
  if (Widget* label = w->FindChild("SaveNoticeText")) label->SetAlpha(a);
}
