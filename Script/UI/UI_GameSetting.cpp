/*
 * Drives the settings panel: music and sound switches, the language list, outside links, progress
 * export and import, and the choice of word pack. OnEnable refreshes what is shown from the stored
 * settings; the tap handlers store a change and then update the matching picture or text.
 * MyProcess guards the language, link, transfer and word-pack handlers, which return unless it is
 * Standby. A language change and a successful import leave it at wait, because both go on to load
 * Scene_Loading. Links, export and import also pass the parent gate before they act.
 */
#include "Script/UI/UI_GameSetting.h"
#include "Script/UI/UI_ParentGate.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/ContentStream.h"
#include "Engine/Core/Log.h"
#include "Engine/Device/Device.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Store/DataFolder.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/GameData.h"
#include "Script/Data/ProgressTransfer.h"
#include "Script/Data/WordPacks.h"
#include "Script/Data/WrongWordData.h"
#include "Script/Text/Text_GameMessage.h"
#include "Script/Text/Text_Screens.h"
#include "Script/UI/UI_Message.h"

REGISTER_BEHAVIOUR(UI_GameSetting)

namespace {

namespace fs = std::filesystem;

// Traditional or simplified by the player's language.
const char* const kLanCodes[3] = {"TW", "CN", "JP"};
// Indexed by the stored UserLan number, in the order of kLanCodes; the LanImage sprites and kNames
// in ShowLanguage follow the same order, so a new language needs its place in each of them.
const float kLanY[3] = {58, -22, -103};
const float kLabelX[3] = {-205, 0, 205};
}  // namespace

UI_GameSetting::UI_GameSetting() : UI_GameSetting(true) {}

// Without links the tab and link handlers stay unbound and ShowLinks returns at once; sound,
// language, transfer and word-pack handlers are bound for both kinds of panel.
UI_GameSetting::UI_GameSetting(bool withLinks) : withLinks_(withLinks) {
  // Only the full panel has the tabs.
  if (withLinks_)
    for (Ref<>* tab : {&LabelON, &LabelItems1, &LabelItems2, &LabelItems3}) tab->Require();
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
  Bind("TapExport", &UI_GameSetting::TapExport);
  Bind("TapImport", &UI_GameSetting::TapImport);
  Bind("ImportYes", &UI_GameSetting::ImportYes);
  Bind("TapWordPack", &UI_GameSetting::TapWordPack);
}

void UI_GameSetting::Configure(Config& c) {
  SetttingIcons = c.Sprites("SetttingIcons", 2);
  LanImage = c.Sprites("LanImage", 3);
}

void UI_GameSetting::OnEnable() {
  // The size is checked wherever these icons are indexed, so a short list leaves the pictures as
  // they are instead of reading past its end. Icon 1 means on and icon 0 off, and a setting never
  // stored counts as on.
  if (SetttingIcons.size() == 2) {
    if (ImageSetMU) ImageSetMU->SetSprite(SetttingIcons[Prefs::GetInt("VolBG", 1) == 1 ? 1 : 0]);
    if (ImageSetSE) ImageSetSE->SetSprite(SetttingIcons[Prefs::GetInt("VolSE", 1) == 1 ? 1 : 0]);
  }
  ShowLanguage();
  // Titles come from messages 13 to 15 and their texts from 16 to 18: the last pass, i = 2, reads
  // 15 and 18.
  for (int i = 0; i < 3; ++i) {
    if (SettingTitle[i]) SettingTitle[i]->SetText(Text_GameMessage::GetMessage(13 + i));
    if (SettingContent[i]) SettingContent[i]->SetText(Text_GameMessage::GetMessage(16 + i));
  }
  const std::string chosen = WordPacks::Chosen();
  const auto packs = WordPacks::List();
  auto it = std::find(packs.begin(), packs.end(), chosen);
  // Position 0 stands for no pack and position n for packs[n - 1], so the second pack in the list
  // gives 2. A chosen pack that is no longer listed also gives 0, and the next tap then tries the
  // first pack.
  packCursor_ = chosen.empty() || it == packs.end() ? 0 : static_cast<size_t>(it - packs.begin()) + 1;
  ShowWordPack();
  ShowLinks();
  ShowOffline();
}

void UI_GameSetting::Update() { ShowOffline(); }

void UI_GameSetting::ShowLanguage() {
  // An out-of-range number leaves the picture and name as they were. The picture is checked
  // against the sprites actually loaded, the name against the three fixed entries.
  const int lan = Prefs::GetInt("UserLan", 0);
  if (ImageCurLan && lan >= 0 && lan < static_cast<int>(LanImage.size())) ImageCurLan->SetSprite(LanImage[lan]);
  static constexpr Text_Screens::Id kNames[] = {Text_Screens::Id::LanguageTW, Text_Screens::Id::LanguageCN,
                                                Text_Screens::Id::LanguageJP};
  if (CurLanName && lan >= 0 && lan <= 2) CurLanName->SetText(Text_Screens::Get(kNames[lan]));
}

// Asked every frame while the panel shows: the web's background fill may
// finish while a parent is looking at it.
void UI_GameSetting::ShowOffline() {
  if (!OfflineText) return;
  const char* text = Text_Screens::Get(ContentStream::Everything() ? Text_Screens::Id::OfflineReady
                                                                   : Text_Screens::Id::OfflineFilling);
  // Compared first because this runs every frame: the widget's text is set only when the wording
  // differs.
  if (OfflineText->Text() != text) OfflineText->SetText(text);
}

void UI_GameSetting::PlaySE(const std::string& name) {
  if (!SE_AudioPlayer) return;
  if (auto clip = Resources::LoadClip("Sound/SE/" + name)) SE_AudioPlayer->PlayOneShot(clip);
}

void UI_GameSetting::ApplyVolumes() {
  GameData::ApplyVolumes(BG_AudioPlayer, SE_AudioPlayer);
}

void UI_GameSetting::TapLabel(int LabelNum) {
  // Tabs count from 1 and kLabelX from 0, so tab 3 puts the marker at x = 205 and shows only
  // LabelItems3. Any other number moves nothing, though the sound still plays.
  if (LabelNum >= 1 && LabelNum <= 3 && LabelON) {
    LabelON->localPosition = {kLabelX[LabelNum - 1], 192, 0};
    LabelItems1->SetActive(LabelNum == 1);
    LabelItems2->SetActive(LabelNum == 2);
    LabelItems3->SetActive(LabelNum == 3);
  }
  PlaySE("SE_turn");
}

void UI_GameSetting::SettiingMusic() {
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
  if (Prefs::GetInt("VolSE", 1) == 1) {
    // Switching off plays no sound, while the branch below must raise the player's volume before
    // PlaySE can be heard. ApplyVolumes comes last in both cases, after the new setting has been
    // stored.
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
  if (MyProcess != Process::Standby) return;
  MyProcess = Process::wait;
  const int lan = Prefs::GetInt("UserLan", 0);
  if (lan >= 0 && lan <= 2 && CurLanON) CurLanON->localPosition = {0, kLanY[lan], 0};
  PlaySE("SE_Press2");
  if (LanView) LanView->SetActive(true);
  MyProcess = Process::Standby;
}

void UI_GameSetting::CloseLanView() {
  if (MyProcess != Process::Standby) return;
  MyProcess = Process::wait;
  PlaySE("SE_Flip");
  if (LanView) LanView->SetActive(false);
  MyProcess = Process::Standby;
}

void UI_GameSetting::TapLanguage(int LanNum) {
  if (MyProcess != Process::Standby) return;
  MyProcess = Process::wait;
  if (LanNum >= 0 && LanNum <= 2) {
    // The number is kept in the settings and its code in the running game's data, so both must
    // change together: 1 goes with CN. Save and the isChangeLan flag come before the scene load.
    Prefs::SetInt("UserLan", LanNum);
    if (CurLanON) CurLanON->localPosition = {0, kLanY[LanNum], 0};
    GameData::Current().UserLanguage = std::string(kLanCodes[LanNum]);
  }
  Prefs::Save();
  GameData::Current().isChangeLan = true;
  // The gate stays shut: the scene is about to change.
  SceneManager::Get().LoadScene("Scene_Loading");
}

// Returns the address stored under the key, or an empty string when the file, the key or a usable
// address is missing. Callers take empty to mean there is no link: ShowLinks hides the control and
// OpenLink opens nothing.
std::string UI_GameSetting::Link(const std::string& key) {
  // Read when asked (a few hundred bytes): the panel asks when it opens, a link when it is tapped.
  if (key == "comment") return "";
  auto text = Resources::Text("Config/links");
  if (!text) return "";
  // Parsing here throws nothing and accepts comments in the file; broken JSON gives a discarded
  // value, which fails the is_object test below.
  auto j = nlohmann::json::parse(*text, nullptr, false, true);
  if (!j.is_object() || !j.contains(key) || !j[key].is_string()) return "";
  const std::string url = j[key].get<std::string>();
  // Only web pages and store pages: never a file or a program.
  for (const char* scheme : {"https://", "http://", "itms-apps://", "market://"})
    if (url.rfind(scheme, 0) == 0) return url;
  // An address left empty is simply not set and passes silently; only one with a refused scheme is
  // logged.
  if (!url.empty()) Log::Write("Config/links: " + key + " is not a web address");
  return "";
}

std::string UI_GameSetting::OtherAppKey() {
  // Every platform but the iPhone takes the Android entry. ShowLinks and TapSuper both ask here,
  // so the button's visibility and the address it opens come from the same key.
  return Device::Platform() == "iPhone" ? "OtherAppIPhone" : "OtherAppAndroid";
}

// Shows a control only when Link accepts its address, using the same keys the tap handlers open.
// On the second tab, NoLinks2 and LinksNote are opposites: one accepted address among the three
// rows is enough to hide the first and show the second.
void UI_GameSetting::ShowLinks() {
  if (!withLinks_) return;
  struct Row {
    Widget* control;
    std::string key;
  } const rows[] = {{LinkSticker, "Sticker"}, {LinkComic, "Comic"}, {LinkSupport, "FanPage"}};
  bool any = false;
  for (const Row& r : rows) {
    const bool set = !Link(r.key).empty();
    if (r.control) r.control->SetActive(set);
    any = any || set;
  }
  // An empty tab says so instead of showing nothing.
  if (NoLinks2) {
    NoLinks2->SetActive(!any);
    NoLinks2->SetText(Text_Screens::Get(Text_Screens::Id::ComingSoon));
  }
  if (LinksNote) LinksNote->SetActive(any);
  const bool download = !Link(OtherAppKey()).empty();
  if (Download) Download->SetActive(download);
  if (NoLinks3) {
    NoLinks3->SetActive(!download);
    NoLinks3->SetText(Text_Screens::Get(Text_Screens::Id::ComingSoon));
  }
}

void UI_GameSetting::OpenLink(const std::string& key) {
  if (MyProcess != Process::Standby) return;
  // The gate is asked before MyProcess turns to wait. The lambda runs this method again from the
  // top, and it would be turned away by the guard above if the stopped call had left the state at
  // wait.
  if (UI_ParentGate::Stops(this, [this, key] { OpenLink(key); })) return;
  MyProcess = Process::wait;
  const std::string url = Link(key);
  if (!url.empty()) Device::OpenURL(url);
  MyProcess = Process::Standby;
}

void UI_GameSetting::TapFaceBook() { OpenLink("FanPage"); }
void UI_GameSetting::TapLine() { OpenLink("Sticker"); }
void UI_GameSetting::TapComic() { OpenLink("Comic"); }
void UI_GameSetting::TapSuper() { OpenLink(OtherAppKey()); }

// ---- Progress file and word packs ---------------------------------------------

void UI_GameSetting::ShowWordPack() {
  if (!WordPackName) return;
  const std::string chosen = WordPacks::Chosen();
  WordPackName->SetText(chosen.empty() ? std::string(Text_Screens::Get(Text_Screens::Id::NoWordPack)) : chosen);
}

void UI_GameSetting::ShowMessage(const std::string& text) {
  if (!Message) return;
  Message->ShowMessage(text);
}

std::string UI_GameSetting::ExportFileName() {
  const LocalDate d = Device::Today();
  char name[64];
  // Zero padding gives month and day two digits each, so names sort by date as plain text, which
  // NewestProgressFile uses to settle ties. A second export on the same day gets the same name.
  std::snprintf(name, sizeof name, "pimo-progress-%04d%02d%02d.json", d.year, d.month, d.day);
  return name;
}

namespace {

// When a progress file was made: the time it records, or for a file of an
// earlier build (or one that cannot be read) the time it was written.
std::optional<long long> MadeAt(const fs::directory_entry& e) {
  if (auto t = ProgressTransfer::ExportedTime(e.path().string())) return t;
  struct stat st {};
  // With neither a recorded time nor a file time there is nothing to compare, and
  // NewestProgressFile skips the file.
  if (::stat(e.path().c_str(), &st) != 0) return std::nullopt;
  return static_cast<long long>(st.st_mtime);
}

}  // namespace

std::string UI_GameSetting::NewestProgressFile() { return NewestProgressFile(nullptr); }

// Walks the data folder without entering subfolders and returns the full path of the latest
// progress file, or an empty string when there is none. A folder that cannot be read ends the walk
// without throwing, keeping what was found so far.
std::string UI_GameSetting::NewestProgressFile(long long* madeAt) {
  std::error_code ec;
  std::string best;
  long long bestTime = 0;
  for (fs::directory_iterator it(DataFolder::Home(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The prefix has 14 characters and the ending 5, so 19 is the shortest name that holds both
    // without overlap; the length test also keeps the substr start from wrapping below zero.
    if (name.rfind("pimo-progress-", 0) != 0 || name.size() < 19 || name.substr(name.size() - 5) != ".json") continue;
    // A separate error code, because a failure on one entry stored in ec would end the whole walk.
    std::error_code e2;
    if (!it->is_regular_file(e2)) continue;
    const auto t = MadeAt(*it);
    if (!t) continue;
    // The empty test lets the first file win whatever its time, even 0. With equal times the name
    // later in text order wins, so the result doesn't depend on the order the folder lists its
    // files.
    if (best.empty() || *t > bestTime || (*t == bestTime && name > fs::path(best).filename().string())) {
      best = it->path().string();
      bestTime = *t;
    }
  }
  // The time is 0 when nothing was found; callers tell that case by the empty path.
  if (madeAt) *madeAt = bestTime;
  return best;
}

namespace {
// A message names a file by its name: the folder's path means nothing to a
// child and splits the line anywhere.
std::string WithoutFolder(std::string text, const std::string& path) {
  const std::string name = fs::path(path).filename().string();
  // An empty path has to leave here: find would match it at the same spot forever.
  if (path.empty() || name == path) return text;
  // The search goes on after the name just put in, so replaced text is not searched again.
  for (size_t at = text.find(path); at != std::string::npos; at = text.find(path, at + name.size()))
    text.replace(at, path.size(), name);
  return text;
}
}  // namespace

void UI_GameSetting::TapExport() {
  if (MyProcess != Process::Standby) return;
  if (UI_ParentGate::Stops(this, [this] { TapExport(); })) return;
  PlaySE("SE_Press2");
  WrongWordData::SaveData();
  const std::string path = (fs::path(DataFolder::Home()) / ExportFileName()).string();
  // Never older than the newest export there: the clock may have gone back since.
  long long newest = 0;
  const bool any = !NewestProgressFile(&newest).empty();
  // With a newest export made at 1000 this passes 1001, and with none it passes 0. A strictly
  // later time lets the new file win in NewestProgressFile without relying on its name.
  const TransferResult r = ProgressTransfer::Export(path, any ? newest + 1 : 0);
  Log::Write(r.ok ? "Export: " + path : "Export failed: " + r.english);
  if (r.ok && Device::InBrowser()) {
    // The page hands the file to the browser's downloads: the path inside
    // the page would tell the player nothing.
    const std::string name = ExportFileName();
    ShowMessage(Text_Screens::Get(Text_Screens::Id::DownloadedBefore) + name +
                Text_Screens::Get(Text_Screens::Id::DownloadedAfter));
    return;
  }
  ShowMessage(WithoutFolder(r.Chinese(GameData::IsSimplified()), path));
}

void UI_GameSetting::TapImport() {
  if (MyProcess != Process::Standby) return;
  if (UI_ParentGate::Stops(this, [this] { TapImport(); })) return;
  PlaySE("SE_Press2");
  const std::string path = NewestProgressFile();
  if (path.empty()) {
    Log::Write("Import: no pimo-progress file in " + DataFolder::Home());
    ShowMessage(Text_Screens::Get(Text_Screens::Id::NoProgressFiles));
    return;
  }
  if (!ImportAsk) {
    ImportFile(path);
    return;
  }
  // Everything the child has earned is replaced: a grown-up says yes first.
  importPath_ = path;
  const std::string name = fs::path(path).filename().string();
  ImportAsk->ShowMessageNOMoney(Text_Screens::Get(Text_Screens::Id::ImportAskBefore) + name +
                                Text_Screens::Get(Text_Screens::Id::ImportAskAfter));
}

void UI_GameSetting::ImportYes() {
  // The question closes before the checks, so it goes away even when there is nothing to import.
  if (ImportAsk) ImportAsk->CloseMessage();
  if (MyProcess != Process::Standby || importPath_.empty()) return;
  const std::string path = importPath_;
  // Cleared before the import starts, so a second yes finds no path and does nothing.
  importPath_.clear();
  ImportFile(path);
}

void UI_GameSetting::ImportFile(const std::string& path) {
  const TransferResult r = ProgressTransfer::Import(path);
  Log::Write(r.ok ? "Import: " + path : "Import refused: " + r.english);
  // A refused file leaves MyProcess at Standby, so the panel stays usable and the player can try
  // again.
  if (!r.ok) {
    ShowMessage(WithoutFolder(r.Chinese(GameData::IsSimplified()), path));
    return;
  }
  // The imported progress may speak another language and hold another map:
  // the map is built again once the message is read, as a language change does.
  MyProcess = Process::wait;
  // The language held in memory is dropped so that it cannot outlive the progress it belonged to.
  GameData::Current().UserLanguage.reset();
  GameData::Current().isChangeLan = true;
  ShowMessage(WithoutFolder(r.Chinese(GameData::IsSimplified()), path));
  StartSequence("ReloadAfterMessage", ReloadAfterMessage());
}

// Looks first after 0.2 s and then every 0.1 s until the message is no longer showing. Without a
// message box the loop ends at once and the scene loads after the first wait.
Seq UI_GameSetting::ReloadAfterMessage() {
  co_await Wait(0.2);
  while (Message && Message->MessageView && Message->MessageView->ActiveInHierarchy()) co_await Wait(0.1);
  SceneManager::Get().LoadScene("Scene_Loading");
}

void UI_GameSetting::TapWordPack() {
  if (MyProcess != Process::Standby) return;
  PlaySE("SE_turn");
  const auto packs = WordPacks::List();
  // One position more than there are packs, for the choice of none: with 3 packs the cursor runs
  // 1, 2, 3 and back to 0. The list is read afresh on each tap, and the remainder keeps the cursor
  // inside it even if it has become shorter.
  packCursor_ = packs.empty() ? 0 : (packCursor_ + 1) % (packs.size() + 1);
  if (packCursor_ == 0) {
    WordPacks::Choose("");
    Prefs::Save();
    Log::Write("WordPack: none");
    ShowWordPack();
    return;
  }
  const std::string& name = packs[packCursor_ - 1];
  // The check comes before Choose, so a pack with problems is never stored. The cursor has already
  // moved on, which is why the next tap doesn't meet the same pack again.
  const auto problems = WordPacks::Check(name);
  if (!problems.empty()) {
    // Refused: the choice stays as it was, and the next tap tries the next pack.
    Log::Write("WordPack refused: " + problems.front().Describe(false));
    // The box shows the Chinese half of the description; the log keeps the English.
    std::string why = problems.front().Describe(GameData::IsSimplified());
    // The 3 skips the line break and the two spaces after it; a description without that separator
    // is shown whole.
    if (auto nl = why.find("\n  "); nl != std::string::npos) why = why.substr(nl + 3);
    ShowMessage("「" + name + Text_Screens::Get(Text_Screens::Id::PackRejected) + "\n" + why);
    ShowWordPack();
    return;
  }
  WordPacks::Choose(name);
  Prefs::Save();
  Log::Write("WordPack: " + name);
  ShowWordPack();
}

void UI_GameSetting::DescribeState(nlohmann::json& j) const {
  j["MyProcess"] = MyProcess == Process::Standby ? "Standby" : "wait";
  // Taken from the stored choice and not from packCursor_, which may stand on a pack that was
  // refused.
  j["WordPack"] = WordPacks::Chosen();
}
