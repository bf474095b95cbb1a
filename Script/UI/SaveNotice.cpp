#include "Script/UI/SaveNotice.h"

#include <algorithm>
#include <memory>

#include "Engine/Device/Device.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Store/DataFolder.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/GameData.h"
#include "Script/Data/Session.h"
#include "Script/Text/Text_Screens.h"

namespace {

constexpr const char* kName = "SaveNotice";
constexpr double kFade = 0.3;

// Which change of save health is on screen, and since when.
struct Showing {
  unsigned seen = 0;
  bool failing = false;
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

Widget* Build(Scene* scene, const std::string& text) {
  auto band = std::make_unique<Widget>(kName);
  const float width = std::min(980.0f, scene->canvas.x - 40);
  band->size = {width, 104};
  band->image.emplace();
  band->SetSprite("UI/Panel/Pill");
  band->image->slice[0] = band->image->slice[1] = band->image->slice[2] = 48;
  band->image->slice[3] = 58;
  auto label = std::make_unique<Widget>("SaveNoticeText");
  label->size = {width - 80, 80};
  label->localPosition = {0, 6, 0};
  label->text.emplace();
  label->text->text = text;
  label->text->size = 30;
  label->text->bestFit = true;
  label->color = {0.36f, 0.22f, 0.13f, 1};
  band->AddChild(std::move(label));
  Widget* raw = scene->Root()->AddChild(std::move(band));
  raw->localPosition = {0, scene->canvas.y * 0.5f - 78, 0};
  return raw;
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
  const double age = realtime - s.since;
  if (age > kShowSeconds) {
    if (w) w->SetActive(false);
    s.since = -1;
    return;
  }
  const std::string text = Message(s.failing, Simplified());
  if (!w) w = Build(scene, text);
  if (Widget* label = w->FindChild("SaveNoticeText"); label && label->Text() != text) label->SetText(text);
  w->SetActive(true);
  w->SetAsLastSibling();  // above any panel the screen opened since
  const float a = static_cast<float>(std::clamp(std::min(age, kShowSeconds - age) / kFade, 0.0, 1.0));
  w->SetAlpha(a);
  if (Widget* label = w->FindChild("SaveNoticeText")) label->SetAlpha(a);
}
