/*
 * Gathers one child's settings, play history and notebook into a ChildReport, changes the notebook
 * option, and writes the parents' page out as a PNG. For the child in play it goes through the
 * live stores; for another child it parses the files in that child's folder into local objects, so
 * the running game's own history and notebook stay as they are.
 */
#include "Script/Data/ParentsReport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "Engine/Core/Log.h"
#include "Engine/Core/Services.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Store/DataFolder.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/GameData.h"
#include "Script/Data/Profiles.h"
#include "Script/Data/WrongWordData.h"

namespace {

std::string FolderOf(int id) {
  const std::string sub = Profiles::SubfolderOf(id);
  return sub.empty() ? DataFolder::Home() : DataFolder::Home() + "/" + sub;
}

}  // namespace

int ParentsReport::NextLetGo(int current) {
  switch (current) {
    case 0:
      return 2;
    case 2:
      return 3;
    case 3:
      return 5;
    default:
      return 0;
  }
}

ChildReport ParentsReport::For(int profileId, LocalDate today) {
  ChildReport r;
  r.id = profileId;
  if (const ProfileInfo* p = Profiles::Find(profileId)) r.name = p->name;
  const bool inPlay = profileId == Profiles::Current();
  std::map<std::string, int32_t> settings;
  _PlayHistory otherHistory;
  _WrongWordData otherBook;
  // Both pointers start at the empty locals, so a child without a history or notebook file yields
  // an empty report instead of a null pointer.
  const _PlayHistory* history = &otherHistory;
  const _WrongWordData* book = &otherBook;
  if (inPlay) {
    settings = Prefs::Store().All();
    history = &PlayHistory::Get();
    // The notebook in memory may not have been read yet in this run, so it is loaded before its
    // lists are used.
    if (!GameData::Current().IfLoadWrongBook) WrongWordData::LoadData();
    book = &WrongWordData::WrongWord();
  } else {
    const std::string dir = FolderOf(profileId);
    if (auto t = DataFolder::ReadFile(dir + "/settings.json", SettingsStore::kMaxFileBytes))
      SettingsStore::Parse(*t, settings);
    if (auto t = DataFolder::ReadFile(dir + "/" + PlayHistory::kFileName, PlayHistory::kMaxBytes))
      PlayHistory::Parse(*t, otherHistory);
    if (auto t = DataFolder::ReadFile(dir + "/" + WrongWordData::kFileName)) WrongWordData::Parse(*t, otherBook);
  }
  auto get = [&](const std::string& key, int def) {
    auto it = settings.find(key);
    return it == settings.end() ? def : it->second;
  };
  r.summary = PlayHistory::Summarise(*history, today);
  r.toPractise = static_cast<int>(book->EnglishList.size());
  // Stops at the shorter list. When a word is listed twice, emplace keeps the first meaning.
  for (size_t i = 0; i < book->EnglishList.size() && i < book->UserLanList.size(); ++i)
    r.meanings.emplace(book->EnglishList[i], book->UserLanList[i]);
  const int letGo = get(PlayHistory::kLetGoKey, 0);
  // A value outside the four settings, such as 4 from an edited file, counts as off.
  r.letGo = letGo == 2 || letGo == 3 || letGo == 5 ? letGo : 0;
  // Stage s sits at index s - 1, and m follows kModes, not the mode's own number: mode 22, stage 7
  // goes to stars[1][6].
  for (size_t m = 0; m < kModes.size(); ++m)
    for (int s = 1; s <= 40; ++s) r.stars[m][s - 1] = std::clamp(get(GameData::StarKey(kModes[m], s), 0), 0, 3);
  // Goes up to 41, one more than the 40 stages that have stars.
  r.lastStage = std::clamp(get("LastStage", 1), 1, 41);
  return r;
}

bool ParentsReport::SetLetGo(int profileId, int after) {
  after = after == 2 || after == 3 || after == 5 ? after : 0;
  if (profileId == Profiles::Current()) {
    Prefs::SetInt(PlayHistory::kLetGoKey, after);
    return Prefs::Save();
  }
  // Another child's settings: opened, changed and saved as their own game would.
  SettingsStore store;
  store.Open(FolderOf(profileId) + "/settings.json");
  store.SetInt(PlayHistory::kLetGoKey, after);
  return store.Save();
}

std::string ParentsReport::PictureFolder() {
  if (const char* chosen = std::getenv("PIMO_PICTURES"); chosen && *chosen) return chosen;
#ifdef __EMSCRIPTEN__
  return DataFolder::Home();
#else
  // Beside the data folder, where a parent finds it without digging.
  const std::filesystem::path home(DataFolder::Home());
  // A bare relative folder name has no parent path, so the folder itself is used then.
  return home.has_parent_path() ? home.parent_path().string() : home.string();
#endif
}

std::string ParentsReport::SavePicture(Scene* scene, int profileId) {
  if (!scene || !Services::Any()) return "";
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&now, &tm);
  char name[64];
  // tm_year counts from 1900 and tm_mon from 0. Profile 2 on 5 March 2024 at 09:07:02 gives
  // pimo-parents-2-20240305-090702.png; a second picture within that second gets the same name.
  std::snprintf(name, sizeof name, "pimo-parents-%d-%04d%02d%02d-%02d%02d%02d.png", profileId, tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  const std::string folder = PictureFolder();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string path = (std::filesystem::path(folder) / name).string();
  // Only ever a new file or a regular one: never through a link or onto a device.
  if (!DataFolder::IsReplaceableFile(path)) return "";
  Renderer* renderer = Services::Current().renderer.get();
  const bool saved = renderer && renderer->SavePNG(scene, path);
  DataFolder::NoteChanged();  // a failed save may have left part of a file
  if (!saved) return "";
  DataFolder::NoteMadeForPlayer(path);
  return path;
}
