#include "Script/UI/UI_GameSetting.h"

#include <map>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Log.h"
#include "Engine/Device/Device.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/GameData.h"
#include "Script/Text/Text_GameMessage.h"
#include "Script/UI/UI_Part.h"

REGISTER_BEHAVIOUR(UI_GameSetting)

namespace {
AudioPlayer* PlayerOf(Widget* w) { return w ? w->audio.get() : nullptr; }

std::vector<std::shared_ptr<Sprite>> LoadSprites(Config& c, const std::string& key, size_t count) {
  std::vector<std::shared_ptr<Sprite>> out;
  for (const std::string& path : c.Strings(key)) {
    auto s = Resources::LoadSprite(path);
    if (!s) c.errors.push_back(c.Where() + ": '" + key + "': missing sprite '" + path + "'");
    out.push_back(std::move(s));
  }
  if (out.size() != count)
    c.errors.push_back(c.Where() + ": '" + key + "' needs " + std::to_string(count) + " sprites");
  return out;
}

const char* const kLanCodes[3] = {"TW", "CN", "JP"};
const float kLanY[3] = {58, -22, -103};
const float kLabelX[3] = {-205, 0, 205};
}  // namespace

UI_GameSetting::UI_GameSetting() : UI_GameSetting(true) {}

UI_GameSetting::UI_GameSetting(bool withLinks) : withLinks_(withLinks) {
  Bind("SettiingMusic", &UI_GameSetting::SettiingMusic);
  Bind("SettiingSE", &UI_GameSetting::SettiingSE);
  Bind("OpenLanView", &UI_GameSetting::OpenLanView);
  Bind("CloseLanView", &UI_GameSetting::CloseLanView);
  Bind("TapLanguage", &UI_GameSetting::TapLanguage);
  if (withLinks_) {
    Bind("TapLabel", &UI_GameSetting::TapLabel);
    Bind("TapFaceBook", &UI_GameSetting::TapFaceBook);
    Bind("TapLine", &UI_GameSetting::TapLine);
    Bind("TapComic", &UI_GameSetting::TapComic);
    Bind("TapSuper", &UI_GameSetting::TapSuper);
  }
}

void UI_GameSetting::Configure(Config& c) {
  SetttingIcons = LoadSprites(c, "SetttingIcons", 2);
  LanImage = LoadSprites(c, "LanImage", 3);
}

void UI_GameSetting::Resolve() {
  if (resolved_) return;
  resolved_ = true;
  SE_AudioPlayer = PlayerOf(Find("SE_AudioPlayer"));
  BG_AudioPlayer = PlayerOf(Find("BG_AudioPlayer"));
  ImageSetMU = UI_Part::Find(this, "ImageSetMU");
  ImageSetSE = UI_Part::Find(this, "ImageSetSE");
  ImageCurLan = UI_Part::Find(this, "ImageCurLan");
  LanView = UI_Part::Find(this, "LanView");
  CurLanON = UI_Part::Find(this, "CurLanON");
  if (withLinks_) {
    LabelON = UI_Part::Find(this, "LabelON");
    LabelItems1 = UI_Part::Find(this, "LabelItems1");
    LabelItems2 = UI_Part::Find(this, "LabelItems2");
    LabelItems3 = UI_Part::Find(this, "LabelItems3");
  }
  for (int i = 0; i < 3; ++i) {
    SettingTitle[i] = UI_Part::FindOptional(widget, "SettingTitle" + std::to_string(i + 1));
    SettingContent[i] = UI_Part::FindOptional(widget, "SettingContent" + std::to_string(i + 1));
  }
}

void UI_GameSetting::Awake() { Resolve(); }

void UI_GameSetting::OnEnable() {
  Resolve();
  if (SetttingIcons.size() == 2) {
    if (ImageSetMU) ImageSetMU->SetSprite(SetttingIcons[Prefs::GetInt("VolBG", 1) == 1 ? 1 : 0]);
    if (ImageSetSE) ImageSetSE->SetSprite(SetttingIcons[Prefs::GetInt("VolSE", 1) == 1 ? 1 : 0]);
  }
  const int lan = Prefs::GetInt("UserLan", 0);
  if (ImageCurLan && lan >= 0 && lan < static_cast<int>(LanImage.size())) ImageCurLan->SetSprite(LanImage[lan]);
  for (int i = 0; i < 3; ++i) {
    if (SettingTitle[i]) SettingTitle[i]->SetText(Text_GameMessage::GetMessage(13 + i));
    if (SettingContent[i]) SettingContent[i]->SetText(Text_GameMessage::GetMessage(16 + i));
  }
}

void UI_GameSetting::PlaySE(const std::string& name) {
  if (!SE_AudioPlayer) return;
  if (auto clip = Resources::LoadClip("Sound/SE/" + name)) SE_AudioPlayer->PlayOneShot(clip);
}

void UI_GameSetting::ApplyVolumes() {
  if (BG_AudioPlayer) BG_AudioPlayer->SetVolume(Prefs::GetInt("VolBG", 1) != 0 ? 0.8f : 0.0f);
  if (SE_AudioPlayer) SE_AudioPlayer->SetVolume(Prefs::GetInt("VolSE", 1) != 0 ? 1.0f : 0.0f);
}

void UI_GameSetting::TapLabel(int LabelNum) {
  Resolve();
  if (LabelNum >= 1 && LabelNum <= 3 && LabelON) {
    LabelON->localPosition = {kLabelX[LabelNum - 1], 192, 0};
    LabelItems1->SetActive(LabelNum == 1);
    LabelItems2->SetActive(LabelNum == 2);
    LabelItems3->SetActive(LabelNum == 3);
  }
  PlaySE("SE_turn");
}

void UI_GameSetting::SettiingMusic() {
  Resolve();
  if (Prefs::GetInt("VolBG", 1) == 1) {
    Prefs::SetInt("VolBG", 0);
    PlaySE("SE_turn");
    // Off keeps the tune running silently; on again starts it from the top.
    if (BG_AudioPlayer) BG_AudioPlayer->Rewind();
    if (ImageSetMU && SetttingIcons.size() == 2) ImageSetMU->SetSprite(SetttingIcons[0]);
    Log::Write("BG-OFF");
  } else {
    Prefs::SetInt("VolBG", 1);
    PlaySE("SE_turn");
    if (ImageSetMU && SetttingIcons.size() == 2) ImageSetMU->SetSprite(SetttingIcons[1]);
    Log::Write("BG-ON");
  }
  ApplyVolumes();
}

void UI_GameSetting::SettiingSE() {
  Resolve();
  if (Prefs::GetInt("VolSE", 1) == 1) {
    Prefs::SetInt("VolSE", 0);
    if (ImageSetSE && SetttingIcons.size() == 2) ImageSetSE->SetSprite(SetttingIcons[0]);
    Log::Write("SE-OFF");
  } else {
    Prefs::SetInt("VolSE", 1);
    // Turned on first, so the switch is heard.
    if (SE_AudioPlayer) SE_AudioPlayer->SetVolume(1.0f);
    PlaySE("SE_turn");
    if (ImageSetSE && SetttingIcons.size() == 2) ImageSetSE->SetSprite(SetttingIcons[1]);
    Log::Write("SE-ON");
  }
  ApplyVolumes();
}

void UI_GameSetting::OpenLanView() {
  Resolve();
  if (MyProcess != Process::Standby) return;
  MyProcess = Process::wait;
  const int lan = Prefs::GetInt("UserLan", 0);
  if (lan >= 0 && lan <= 2 && CurLanON) CurLanON->localPosition = {0, kLanY[lan], 0};
  PlaySE("SE_Press2");
  if (LanView) LanView->SetActive(true);
  MyProcess = Process::Standby;
}

void UI_GameSetting::CloseLanView() {
  Resolve();
  if (MyProcess != Process::Standby) return;
  MyProcess = Process::wait;
  PlaySE("SE_Flip");
  if (LanView) LanView->SetActive(false);
  MyProcess = Process::Standby;
}

void UI_GameSetting::TapLanguage(int LanNum) {
  Resolve();
  if (MyProcess != Process::Standby) return;
  MyProcess = Process::wait;
  if (LanNum >= 0 && LanNum <= 2) {
    Prefs::SetInt("UserLan", LanNum);
    if (CurLanON) CurLanON->localPosition = {0, kLanY[LanNum], 0};
    GameData::UserLanguage = std::string(kLanCodes[LanNum]);
  }
  Prefs::Save();
  GameData::isChangeLan = true;
  // The gate stays shut: the scene is about to change.
  SceneManager::Get().LoadScene("Scene_Loading");
}

std::string UI_GameSetting::Link(const std::string& key) {
  static std::map<std::string, std::string> links;
  static bool loaded = false;
  if (!loaded) {
    loaded = true;
    if (auto text = Resources::Text("Config/links")) {
      auto j = nlohmann::json::parse(*text, nullptr, false, true);
      if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it)
          if (it.value().is_string()) links[it.key()] = it.value().get<std::string>();
    }
    if (links.empty()) Log::Write("Config/links: no addresses");
  }
  auto it = links.find(key);
  return it == links.end() ? std::string() : it->second;
}

void UI_GameSetting::OpenLink(const std::string& key) {
  if (MyProcess != Process::Standby) return;
  MyProcess = Process::wait;
  const std::string url = Link(key);
  if (!url.empty()) Device::OpenURL(url);
  MyProcess = Process::Standby;
}

void UI_GameSetting::TapFaceBook() { OpenLink("FanPage"); }
void UI_GameSetting::TapLine() { OpenLink("Sticker"); }
void UI_GameSetting::TapComic() { OpenLink("Comic"); }
void UI_GameSetting::TapSuper() { OpenLink(Device::Platform() == "iPhone" ? "OtherAppIPhone" : "OtherAppAndroid"); }

void UI_GameSetting::DescribeState(nlohmann::json& j) const {
  j["MyProcess"] = MyProcess == Process::Standby ? "Standby" : "wait";
}
