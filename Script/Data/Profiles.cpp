/*
 * Keeps the list of children and opens the files of the one who plays. The list is a small JSON
 * text, checked as a whole, put back from a backup when it is missing or damaged, and made up from
 * the folders on disk when no backup helps. Changes are made on a copy of the shared state and
 * written out before the copy takes its place; removing and switching go on even if that write
 * fails. The list has to be loaded before a profile is opened, and opening points the data folder,
 * the store and Prefs at the same child.
 */
#include "Script/Data/Profiles.h"

#include <algorithm>
#include <ctime>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "Engine/Core/Log.h"
#include "Engine/Store/DataFolder.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/GameData.h"
#include "Script/Data/PlayHistory.h"
#include "Script/Data/Session.h"
#include "Script/Data/WrongWordData.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxIndexBytes = 64u << 10;

// The list has profile 1 in it from the start, no id twice, and stays sorted by id. `current` says
// whose files are open and is not stored in the index, so a reload has to carry it over. `last` is
// stored and decides who is opened at the next start.
struct State {
  std::vector<ProfileInfo> list{ProfileInfo{}};
  int current = 1;
  int last = 1;
};

State& S() { return Session::Current().Part<State>(); }

std::string IndexPath() { return DataFolder::Home() + "/" + Profiles::kIndexFile; }

bool ValidHat(int hat) { return hat >= 0 && hat < GameData::kHatCount; }

// Fills a fresh State and hands it over at the end, so a refused text leaves `out` as it was. One
// bad entry refuses the whole list, which sends Load to a backup rather than on with a child
// missing. On success `current` in `out` becomes 1, and the callers that need it set it again.
bool ParseIndex(const std::string& text, State& out) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("profiles") || !j["profiles"].is_array()) return false;
  State s;
  s.list.clear();
  for (const auto& p : j["profiles"]) {
    if (!p.is_object() || !p.contains("id") || !p["id"].is_number_integer()) return false;
    ProfileInfo info;
    int64_t id = p["id"].get<int64_t>();
    // Compared in 64 bits before the cast: 4294967297 would otherwise be cut to 1 and pass for the
    // first profile.
    if (id < 1 || id > Profiles::kMax) return false;
    info.id = static_cast<int>(id);
    if (p.contains("name")) {
      if (!p["name"].is_string()) return false;
      info.name = p["name"].get<std::string>();
      if (!info.name.empty() && !Profiles::IsValidName(info.name)) return false;
    }
    if (p.contains("hat")) {
      if (!p["hat"].is_number_integer() || !ValidHat(static_cast<int>(p["hat"].get<int64_t>()))) return false;
      info.hat = static_cast<int>(p["hat"].get<int64_t>());
    }
    for (const auto& other : s.list)
      if (other.id == info.id) return false;
    s.list.push_back(info);
  }
  // The data folder's own files are always a profile.
  if (std::none_of(s.list.begin(), s.list.end(), [](const ProfileInfo& p) { return p.id == 1; }))
    s.list.insert(s.list.begin(), ProfileInfo{});
  std::sort(s.list.begin(), s.list.end(), [](const ProfileInfo& a, const ProfileInfo& b) { return a.id < b.id; });
  // A wrong `last` does not refuse the list: with profiles 1 and 2 and a `last` of 3 nothing
  // matches, and it stays 1.
  if (j.contains("last") && j["last"].is_number_integer()) {
    int64_t last = j["last"].get<int64_t>();
    for (const auto& p : s.list)
      if (p.id == last) s.last = p.id;
  }
  out = std::move(s);
  return true;
}

bool IsIndexText(const std::string& text) {
  State ignored;
  return ParseIndex(text, ignored);
}

std::string Serialise(const State& s) {
  nlohmann::ordered_json j;
  j["version"] = 1;
  j["last"] = s.last;
  j["profiles"] = nlohmann::ordered_json::array();
  for (const auto& p : s.list) j["profiles"].push_back({{"id", p.id}, {"name", p.name}, {"hat", p.hat}});
  return j.dump(1, '\t') + "\n";
}

bool SaveIndex(const State& s) {
  if (!DataFolder::WriteFileKeepingBackups(IndexPath(), Serialise(s), IsIndexText, kMaxIndexBytes)) {
    Log::Write("Profiles: could not write " + IndexPath() + " (" + DataFolder::LastError() + ")");
    DataFolder::ReportSave(false);
    return false;
  }
  DataFolder::ReportSave(true);
  return true;
}

// Without a readable list, the profile folders on disk are still profiles.
State FromFolders() {
  State s;
  // Starts at 2 because a new State already holds profile 1. A folder tells neither name nor hat,
  // so both get the values of an unnamed child.
  for (int id = 2; id <= Profiles::kMax; ++id) {
    std::error_code ec;
    if (fs::is_directory(DataFolder::Home() + "/" + Profiles::SubfolderOf(id), ec)) s.list.push_back({id, "", 0});
  }
  return s;
}

// A profile folder with a child's progress in it: a settings file, a
// notebook, a backup of either or a save still to be finished.
bool HoldsProgress(int id) {
  // SubfolderOf gives "" for profile 1, so without this the home folder itself would be searched.
  if (id <= 1) return false;
  const std::string dir = DataFolder::Home() + "/" + Profiles::SubfolderOf(id);
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return false;
  for (const char* base : {"settings.json", WrongWordData::kFileName, PlayHistory::kFileName}) {
    // symlink_status looks at the link itself, so a link whose target is gone still counts and
    // keeps the id from going to a new child.
    if (fs::exists(fs::symlink_status(dir + "/" + base, ec))) return true;
    for (int n = 1; n <= DataFolder::kBackupCount; ++n)
      if (fs::exists(fs::symlink_status(DataFolder::BackupPath(dir + "/" + base, n), ec))) return true;
  }
  return fs::exists(fs::symlink_status(dir + "/" + DataFolder::kJournalName, ec));
}

// Profile folders with progress that the list does not name (a list put
// back from an older backup, say) go back on it, under the name the
// chooser gives an unnamed child.
bool AddHiddenProfiles(State& s) {
  // Changes the given state but writes nothing; the result says whether the list on disk is now
  // behind. Load saves it then, LoadToRead does not.
  bool added = false;
  for (int id = 2; id <= Profiles::kMax; ++id) {
    if (std::any_of(s.list.begin(), s.list.end(), [&](const ProfileInfo& p) { return p.id == id; })) continue;
    if (!HoldsProgress(id)) continue;
    s.list.push_back({id, "", 0});
    added = true;
    Log::Write("Profiles: profile " + std::to_string(id) + " has progress but was not on the list; put back");
  }
  std::sort(s.list.begin(), s.list.end(), [](const ProfileInfo& a, const ProfileInfo& b) { return a.id < b.id; });
  return added;
}

std::string Stamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  return stamp;
}

bool IsStoreText(const std::string& text) {
  std::map<std::string, int32_t> ignored;
  return SettingsStore::Parse(text, ignored);
}

// The order matters: the subfolder is set first because the paths below are asked for this child,
// and an interrupted save is finished before the store reads the settings it may replace. The
// notebook is not loaded here; Switch does that itself. What the earlier store still had to save
// must be saved before this call.
void OpenFilesOf(int id, SettingsStore& store) {
  DataFolder::UseSubfolder(Profiles::SubfolderOf(id));
  // A save of several files that a crash interrupted is finished first.
  DataFolder::FinishPendingWrites(DataFolder::Root(), Profiles::SaveChecks());
  store.Open(DataFolder::PathOf("settings.json"));
  // One that could be neither finished nor undone (the folder cannot be
  // written): the files are half old, half new, and the save's own texts
  // are what the child last saw. They are played on, and written whole
  // with the next save that works.
  const auto pending = DataFolder::PendingTexts(DataFolder::Root(), Profiles::SaveChecks());
  if (auto it = pending.find("settings.json"); it != pending.end() && store.AdoptUnsaved(it->second)) {
    Log::Write("Profiles: the settings are taken from the unfinished save in " + DataFolder::Root());
    DataFolder::ReportSave(false);
  }
  // The history is read now too, before any save can drop the journal.
  if (pending.count(PlayHistory::kFileName)) PlayHistory::Get();
  Prefs::Use(&store);
  S().current = id;
}

}  // namespace

bool Profiles::IsValidName(const std::string& name) {
  if (name.empty() || name.size() > kMaxNameBytes) return false;
  if (name.find_first_not_of(' ') == std::string::npos) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F) return false;
  // Well-formed UTF-8: the name is drawn on screen.
  nlohmann::json j = nlohmann::json::parse("\"" + name + "\"", nullptr, false);
  // The name must also come back unchanged. A double quote ends the JSON string early and a
  // backslash starts an escape, so a name with either is refused, just as broken UTF-8 is.
  return !j.is_discarded() && j.is_string() && j.get<std::string>() == name;
}

// Tries the file, then its backups, then the folders on disk. A list made from the folders stays
// in memory until a later change saves it, so a single player without an index gets none here.
void Profiles::Load() {
  State& s = S();
  int current = s.current;
  s = State{};
  s.current = current;
  const std::string path = IndexPath();
  std::error_code ec;
  if (std::string restored = DataFolder::RestoreIfMissing(path, IsIndexText, kMaxIndexBytes); !restored.empty())
    Log::Write("Profiles: " + path + " is missing; restored from " + restored);
  // symlink_status: a link to nothing is a bad file, not an absent one.
  if (!fs::exists(fs::symlink_status(path, ec))) {
    s = FromFolders();
    s.current = current;
    return;
  }
  auto text = DataFolder::ReadFile(path, kMaxIndexBytes);
  if (text && ParseIndex(*text, s)) {
    s.current = current;
    if (AddHiddenProfiles(s)) SaveIndex(s);
    return;
  }
  // The unreadable file goes aside before a backup takes its place. If it cannot be moved, no
  // backup is restored over it and the folders are used.
  std::string moved = DataFolder::MoveAsidePath(path);
  std::string restored = moved.empty() ? "" : DataFolder::RestoreNewestBackup(path, IsIndexText, kMaxIndexBytes);
  auto again = restored.empty() ? std::nullopt : DataFolder::ReadFile(path, kMaxIndexBytes);
  if (again && ParseIndex(*again, s)) {
    Log::Write("Profiles: " + path + " is unreadable; moved to " + moved + ", restored from " + restored);
    if (AddHiddenProfiles(s)) SaveIndex(s);
  } else {
    s = FromFolders();
    Log::Write("Profiles: " + path + " is unreadable; moved to " + (moved.empty() ? "(nowhere)" : moved) +
               ", found " + std::to_string(s.list.size()) + " profile(s) by their folders");
  }
  s.current = current;
}

const std::vector<ProfileInfo>& Profiles::List() { return S().list; }

// The pointer leads into the live list and may dangle once Load, Add, Rename, SetHat, Remove or
// Switch has replaced that list.
const ProfileInfo* Profiles::Find(int id) {
  for (const auto& p : S().list)
    if (p.id == id) return &p;
  return nullptr;
}

int Profiles::Current() { return S().current; }
int Profiles::Last() { return S().last; }

// 3 gives "profiles/3". An id outside 2..4 gives "", which is the first child's folder, so an id
// has to be checked before its path is used.
std::string Profiles::SubfolderOf(int id) {
  if (id <= 1 || id > kMax) return "";
  return std::string(kFolder) + "/" + std::to_string(id);
}

int Profiles::Add(const std::string& name, int hat) {
  if (!IsValidName(name) || !ValidHat(hat)) return 0;
  State next = S();
  int id = 0;
  // An id is free when it is not on the list and its folder holds no progress. With 1 and 3 listed
  // the new child gets 2, or 4 if folder 2 still holds progress.
  for (int k = 2; k <= kMax && id == 0; ++k)
    if (!Find(k) && !HoldsProgress(k)) id = k;
  if (id == 0) return 0;
  // A folder left at this id with nothing of a child's in it is moved aside
  // first: a new child starts from nothing.
  const std::string dir = DataFolder::Home() + "/" + SubfolderOf(id);
  std::error_code ec;
  if (fs::exists(dir, ec)) {
    fs::rename(dir, dir + ".removed-" + Stamp(), ec);
    DataFolder::NoteChanged();
    if (ec) return 0;
  }
  next.list.push_back({id, name, hat});
  std::sort(next.list.begin(), next.list.end(), [](const ProfileInfo& a, const ProfileInfo& b) { return a.id < b.id; });
  if (!SaveIndex(next)) return 0;
  S() = std::move(next);
  return id;
}

bool Profiles::Rename(int id, const std::string& name) {
  if (!IsValidName(name) || !Find(id)) return false;
  State next = S();
  for (auto& p : next.list)
    if (p.id == id) p.name = name;
  if (!SaveIndex(next)) return false;
  S() = std::move(next);
  return true;
}

bool Profiles::SetHat(int id, int hat) {
  if (!ValidHat(hat) || !Find(id)) return false;
  State next = S();
  for (auto& p : next.list)
    if (p.id == id) p.hat = hat;
  if (!SaveIndex(next)) return false;
  S() = std::move(next);
  return true;
}

bool Profiles::Remove(int id, SettingsStore& store) {
  if (id == 1 || !Find(id)) return false;
  // The folder of the child in use must not be moved while its store is open, so profile 1 is
  // opened first. If Switch refuses because progress cannot be saved, nothing is removed.
  if (Current() == id && !Switch(1, store)) return false;
  const std::string dir = DataFolder::Home() + "/" + SubfolderOf(id);
  std::error_code ec;
  if (fs::exists(dir, ec)) {
    std::string target = dir + ".removed-" + Stamp();
    // A second removal of the same id within one second finds its name taken and gets "-1" at the
    // end, then "-2", up to "-99".
    for (int n = 1; fs::exists(target, ec) && n < 100; ++n) target = dir + ".removed-" + Stamp() + "-" + std::to_string(n);
    fs::rename(dir, target, ec);
    DataFolder::NoteChanged();
    if (ec) {
      Log::Write("Profiles: could not move " + dir + " aside: " + ec.message());
      return false;
    }
    Log::Write("Profiles: profile " + std::to_string(id) + " removed; its files are kept in " + target);
  }
  // Copied after Switch, which may have changed `last`; an earlier copy would bring the old value
  // back.
  State next = S();
  next.list.erase(std::remove_if(next.list.begin(), next.list.end(), [&](const ProfileInfo& p) { return p.id == id; }),
                  next.list.end());
  // Matters when the removed child was the last chosen but not the one in use, as can be after
  // Open.
  if (next.last == id) next.last = 1;
  SaveIndex(next);
  S() = std::move(next);
  return true;
}

bool Profiles::Switch(int id, SettingsStore& store) {
  if (!Find(id)) return false;
  // What this child played and is not on disk yet goes first; while it
  // cannot be saved, the switch waits, or it would never be saved.
  if (!store.Path().empty() && (store.Dirty() || DataFolder::AnyUnsaved()) && !store.Save()) {
    Log::Write("Profiles: profile " + std::to_string(Current()) + " has progress that cannot be saved yet; staying");
    DataFolder::RemindSavesFailing();
    return false;
  }
  OpenFilesOf(id, store);
  WrongWordData::WrongWord() = _WrongWordData{};
  WrongWordData::LoadData();
  GameData::Current().UserLanguage.reset();  // each child has their own "UserLan"
  if (S().last != id) {
    State next = S();
    next.last = id;
    // With one profile and no list yet, none is written: nothing changes
    // for a single player.
    if (next.list.size() > 1 || fs::exists(IndexPath())) SaveIndex(next);
    // Set even if the list could not be written, so the choice holds for this run.
    S().last = id;
  }
  return true;
}

// The keys are the names a journal's files are looked up by. A file added to the round's save
// needs its check here, and a place in HoldsProgress if it alone should mark a folder as a
// child's.
std::map<std::string, std::function<bool(const std::string&)>> Profiles::SaveChecks() {
  return {{"settings.json", IsStoreText},
          {WrongWordData::kFileName, WrongWordData::IsNotebookText},
          {PlayHistory::kFileName, PlayHistory::IsHistoryText}};
}

void Profiles::LoadToRead() {
  State& s = S();
  const int current = s.current;
  State read;
  auto text = DataFolder::ReadFile(IndexPath(), kMaxIndexBytes);
  bool ok = text && ParseIndex(*text, read);
  // Backups are tried from number 1 upwards and read where they lie; none is put back, because a
  // running game may be using these files.
  for (int n = 1; !ok && n <= DataFolder::kBackupCount; ++n) {
    text = DataFolder::ReadFile(DataFolder::BackupPath(IndexPath(), n), kMaxIndexBytes);
    ok = text && ParseIndex(*text, read);
  }
  if (!ok) read = FromFolders();
  AddHiddenProfiles(read);
  s = std::move(read);
  s.current = current;
}

bool Profiles::OpenToRead(int id, SettingsStore& store) {
  LoadToRead();
  if (id == 0) id = Find(Last()) ? Last() : 1;
  if (!Find(id)) return false;
  DataFolder::UseSubfolder(SubfolderOf(id));
  // The journal is read but not finished here. Its settings, if it has some, are handed to the
  // store along with the path.
  const auto pending = DataFolder::PendingTexts(DataFolder::Root(), SaveChecks());
  auto settings = pending.find("settings.json");
  store.OpenToRead(DataFolder::PathOf("settings.json"),
                   settings == pending.end() ? std::nullopt : std::optional<std::string>(settings->second));
  Prefs::Use(&store);
  S().current = id;
  return true;
}

void Profiles::OpenLast(SettingsStore& store) {
  Load();
  OpenFilesOf(Find(Last()) ? Last() : 1, store);
}

bool Profiles::Open(int id, SettingsStore& store) {
  Load();
  if (!Find(id)) return false;
  OpenFilesOf(id, store);
  return true;
}
