// The settings panel on the stage map: music and sound switches, the
// interface language, and three tabs of links to the game's pages.
#pragma once
#include <memory>
#include <vector>

#include "Engine/Scene/Behaviour.h"

class AudioPlayer;
class Sprite;

class UI_GameSetting : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  UI_GameSetting();
  void Configure(Config& c) override;
  void Awake() override;
  void OnEnable() override;
  void DescribeState(nlohmann::json& j) const override;

  // Standby first: the panel's order is the reverse of the screens' gates.
  enum class Process { Standby = 0, wait = 1 };

  void TapLabel(int LabelNum);
  void SettiingMusic();
  void SettiingSE();
  void OpenLanView();
  void CloseLanView();
  void TapLanguage(int LanNum);
  void TapFaceBook();
  void TapLine();
  void TapComic();
  void TapSuper();

  // An address of Config/links ("FanPage", "Sticker", "Comic", "OtherAppIPhone",
  // "OtherAppAndroid", "RateIPhone", "RateAndroid"); "" when not configured.
  static std::string Link(const std::string& key);

  Process MyProcess = Process::Standby;
  AudioPlayer* SE_AudioPlayer = nullptr;
  AudioPlayer* BG_AudioPlayer = nullptr;
  std::vector<std::shared_ptr<Sprite>> SetttingIcons;
  std::vector<std::shared_ptr<Sprite>> LanImage;
  Widget* ImageSetMU = nullptr;
  Widget* ImageSetSE = nullptr;
  Widget* ImageCurLan = nullptr;
  Widget* LanView = nullptr;
  Widget* CurLanON = nullptr;
  Widget* LabelON = nullptr;
  Widget* LabelItems1 = nullptr;
  Widget* LabelItems2 = nullptr;
  Widget* LabelItems3 = nullptr;
  Widget* SettingTitle[3] = {};
  Widget* SettingContent[3] = {};

 protected:
  // The reduced panel has no tabs and no links.
  explicit UI_GameSetting(bool withLinks);
  void PlaySE(const std::string& name);
  void ApplyVolumes();
  void Resolve();
  void OpenLink(const std::string& key);
  bool withLinks_ = true;
  bool resolved_ = false;
};
