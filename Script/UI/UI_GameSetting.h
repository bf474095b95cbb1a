// The settings panel on the stage map: music and sound switches, the
// interface language, and three tabs of links to the game's pages.
#pragma once
#include <memory>
#include <vector>

#include "Engine/Scene/Behaviour.h"

class AudioPlayer;
class Sprite;
class UI_Message;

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
  // Game tab, for families and teachers: the profile's progress to a file
  // and back, and the choice of a teacher's word pack.
  void TapExport();
  void TapImport();
  void TapWordPack();
  // The newest pimo-progress-*.json in the data folder's home ("" = none).
  static std::string NewestProgressFile();
  static std::string ExportFileName();  // pimo-progress-YYYYMMDD.json, today

  // An address of Config/links ("FanPage", "Sticker", "Comic", "OtherAppIPhone",
  // "OtherAppAndroid", "RateIPhone", "RateAndroid"); "" when not configured.
  // Every address the game opens comes from there; a control whose address
  // is not set is hidden.
  static std::string Link(const std::string& key);
  static std::string OtherAppKey();  // the other app's store page for this platform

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
  Widget* WordPackName = nullptr;
  UI_Message* Message = nullptr;

 protected:
  // The reduced panel has no tabs and no links.
  explicit UI_GameSetting(bool withLinks);
  void PlaySE(const std::string& name);
  void ApplyVolumes();
  void Resolve();
  void OpenLink(const std::string& key);
  void ShowWordPack();
  void ShowLinks();
  void ShowMessage(const std::string& text);
  Seq ReloadAfterMessage();
  bool withLinks_ = true;
  size_t packCursor_ = 0;  // place in {none, packs...} of the row's last tap
  bool resolved_ = false;
};
