// The settings panel on the stage map: music and sound switches, the
// interface language, and three tabs of links to the game's pages.
#pragma once
#include <memory>
#include <vector>

#include "Engine/Scene/Behaviour.h"
#include "Script/UI/UI_Message.h"
#include "Script/UI/UI_YesNoView.h"

class AudioPlayer;
class Sprite;

class UI_GameSetting : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  UI_GameSetting();
  void Configure(Config& c) override;
  void OnEnable() override;
  void Update() override;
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
  // The newest pimo-progress-*.json in the data folder by the time each
  // records (a file without one by the time it was written); "" for none.
  static std::string NewestProgressFile();
  static std::string NewestProgressFile(long long* madeAt);
  static std::string ExportFileName();  // pimo-progress-YYYYMMDD.json, today

  // An address of Config/links ("FanPage", "Sticker", "Comic", "OtherAppIPhone",
  // "OtherAppAndroid", "RateIPhone", "RateAndroid"); "" when not configured.
  // Every address the game opens comes from there; a control whose address
  // is not set is hidden.
  static std::string Link(const std::string& key);
  static std::string OtherAppKey();  // the other app's store page for this platform

  Process MyProcess = Process::Standby;
  Ref<AudioPlayer> SE_AudioPlayer{this, "SE_AudioPlayer"};
  Ref<AudioPlayer> BG_AudioPlayer{this, "BG_AudioPlayer"};
  std::vector<std::shared_ptr<Sprite>> SetttingIcons;
  std::vector<std::shared_ptr<Sprite>> LanImage;
  Ref<> ImageSetMU{this, PanelPart("ImageSetMU")};
  Ref<> ImageSetSE{this, PanelPart("ImageSetSE")};
  Ref<> ImageCurLan{this, PanelPart("ImageCurLan")};
  OptionalRef<> CurLanName{this, PanelPart("CurLanName")};  // its words, at the rows' size
  // Whether the whole game is on the device, for play without a network
  // (on the web the rest arrives after the first stages).
  OptionalRef<> OfflineText{this, PanelPart("OfflineText")};
  Ref<> LanView{this, PanelPart("LanView")};
  Ref<> CurLanON{this, PanelPart("CurLanON")};
  OptionalRef<> LabelON{this, PanelPart("LabelON")};  // the full panel's tabs
  OptionalRef<> LabelItems1{this, PanelPart("LabelItems1")};
  OptionalRef<> LabelItems2{this, PanelPart("LabelItems2")};
  OptionalRef<> LabelItems3{this, PanelPart("LabelItems3")};
  Refs<3> SettingTitle{this, PanelPart("SettingTitle"), 1, Need::Optional};
  Refs<3> SettingContent{this, PanelPart("SettingContent"), 1, Need::Optional};
  // The link tab's controls and the notes that stand in for them when no
  // address is set.
  OptionalRef<> LinkSticker{this, PanelPart("LinkSticker")};
  OptionalRef<> LinkComic{this, PanelPart("LinkComic")};
  OptionalRef<> LinkSupport{this, PanelPart("LinkSupport")};
  OptionalRef<> NoLinks2{this, PanelPart("NoLinks2")};
  OptionalRef<> LinksNote{this, PanelPart("LinksNote")};  // under the links, while there are any
  OptionalRef<> Download{this, PanelPart("Download")};
  OptionalRef<> NoLinks3{this, PanelPart("NoLinks3")};
  Ref<> WordPackName{this, PanelPart("WordPackName")};
  Ref<UI_Message> Message{this, PanelPart("Message")};
  // "Replace the progress with this file's?" before an import.
  OptionalRef<UI_YesNoView> ImportAsk{this, PanelPart("ImportAsk")};

 protected:
  // The reduced panel has no tabs and no links.
  explicit UI_GameSetting(bool withLinks);
  void PlaySE(const std::string& name);
  void ApplyVolumes();
  void OpenLink(const std::string& key);
  void ShowWordPack();
  void ShowLinks();
  void ShowLanguage();
  void ShowOffline();
  void ShowMessage(const std::string& text);
  Seq ReloadAfterMessage();
  void ImportYes();
  void ImportFile(const std::string& path);
  std::string importPath_;  // the file the question names
  bool withLinks_ = true;
  size_t packCursor_ = 0;  // place in {none, packs...} of the row's last tap
};
