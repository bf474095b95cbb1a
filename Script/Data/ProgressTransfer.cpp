/*
 * Carries the progress of the profile in use out as one JSON text, and back in. Export gathers
 * settings, notebook and history and Compose turns them into the text; Read is the gate through
 * which such a text returns, for Import and ExportedTime alike. Import checks the whole text
 * before it touches the child's files, replaces the three of them in one joint write, and then
 * brings the copies in memory into line. Both directions need the profile to be open, since they
 * ask Prefs and the data folder for its files.
 */
#include "Script/Data/ProgressTransfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "Engine/Core/Log.h"
#include "Engine/Store/DataFolder.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/PlayHistory.h"
#include "Script/Data/Profiles.h"
#include "Script/Data/WrongWordData.h"
#include "Script/Text/Text_Messages.h"

namespace {

// The settings store reads files up to this size, and the notebook this one.
constexpr size_t kMaxSettingsBytes = 1u << 20;
constexpr size_t kMaxNotebookBytes = 8u << 20;
// Also the length to which a refused key is cut in the message about it.
constexpr size_t kMaxKeyBytes = 256;

using Msg = Text_Messages::Id;

TransferResult Say(bool ok, Msg id, std::initializer_list<Text_Messages::Said> values = {}) {
  Text_Messages::Said said = Text_Messages::Get(id, values);
  return TransferResult{ok, std::move(said.en), std::move(said.tw), std::move(said.cn)};
}

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// Blank text passes as a notebook without words; Import writes a proper empty notebook in its
// place.
bool IsNotebookText(const std::string& text) {
  _WrongWordData ignored;
  return IsBlank(text) || WrongWordData::Parse(text, ignored) != WrongWordData::ParseResult::Invalid;
}

bool IsSettingsText(const std::string& text) {
  std::map<std::string, int32_t> ignored;
  return SettingsStore::Parse(text, ignored);
}

TransferResult NotOurs() { return Say(false, Msg::ProgressNotOurs); }

TransferResult TooLarge() { return Say(false, Msg::ProgressTooLarge); }

TransferResult NotARegularFile(const std::string& path) { return Say(false, Msg::NotARegularFile, {path}); }

}  // namespace

std::string ProgressTransfer::Compose(const ProgressFile& progress) {
  // Written out in one pass over the keys, already in order: an object built
  // key by key would search its keys at every insertion.
  using nlohmann::json;
  std::string out = "{\n\t\"format\": " + json(kFormat).dump() + ",\n\t\"version\": " + std::to_string(kVersion) +
                    ",\n\t\"settings\": {";
  // Put before each key: a bare line break for the first, a comma and a line break from the second
  // on, so no comma is left over at the end.
  const char* between = "\n\t\t";
  for (const auto& [k, v] : progress.settings) {
    out += between;
    out += json(k).dump();  // throws for text that is not UTF-8
    out += ": ";
    out += std::to_string(v);
    between = ",\n\t\t";
  }
  out += progress.settings.empty() ? "}" : "\n\t}";
  out += ",\n\t\"notebook\": " + json(progress.notebook).dump();
  // Written even when empty, since Read takes a file of version kVersion only with this member.
  out += ",\n\t\"history\": " + json(progress.history).dump();
  if (progress.exported > 0) out += ",\n\t\"exported\": " + std::to_string(progress.exported);
  out += "\n}\n";
  return out;
}

// `out` is filled at the very end, so a refused file leaves it as it was; `why` is set only on
// refusal.
bool ProgressTransfer::Read(const std::string& text, ProgressFile& out, TransferResult& why) {
  if (text.size() > kMaxFileBytes) {
    why = TooLarge();
    return false;
  }
  // Text that does not parse gives a discarded value instead of an exception. That is no object,
  // so both flags below are false and the large check refuses it.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  // Version 1 files (before the history) have no "history" member.
  const bool withHistory = j.is_object() && j.contains("history");
  const bool timed = j.is_object() && j.contains("exported");
  if (timed && (!j["exported"].is_number_integer() || j["exported"].get<int64_t>() < 0)) {
    why = NotOurs();
    return false;
  }
  // The count keeps out unknown members: four are required, so a file with both a history and a
  // time must have exactly six. The order of the tests counts too, because a member is looked for
  // and its type checked before its value is read.
  if (j.is_discarded() || !j.is_object() || j.size() != 4u + withHistory + timed || !j.contains("format") ||
      !j["format"].is_string() || j["format"].get<std::string>() != kFormat || !j.contains("version") ||
      !j["version"].is_number_integer() || !j.contains("settings") || !j["settings"].is_object() ||
      !j.contains("notebook") || !j["notebook"].is_string() || (withHistory && !j["history"].is_string())) {
    why = NotOurs();
    return false;
  }
  const int64_t version = j["version"].get<int64_t>();
  // The second half is true when version and history disagree: version 1 with a history, or a
  // later version without one.
  if ((version != kVersion && version != 1) || (version == 1) == withHistory) {
    why = Say(false, Msg::ProgressOtherVersion);
    return false;
  }
  ProgressFile p;
  for (const auto& [key, value] : j["settings"].items()) {
    bool whole = value.is_number_integer();
    int64_t v = 0;
    // Large positive numbers are caught while still unsigned: 18446744073709551615 read as int64_t
    // would become -1 and pass the range check below.
    if (whole && value.is_number_unsigned())
      whole = value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    if (whole) v = value.get<int64_t>();
    if (!whole || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max() || key.empty() ||
        key.size() > kMaxKeyBytes) {
      why = Say(false, Msg::SettingNotANumber, {key.substr(0, kMaxKeyBytes)});
      return false;
    }
    p.settings[key] = static_cast<int32_t>(v);
  }
  // Measured in the store's own form, because that is what Import writes, under the same limit.
  if (SettingsStore::Serialise(p.settings).size() > kMaxSettingsBytes) {
    why = Say(false, Msg::TooManySettings);
    return false;
  }
  p.notebook = j["notebook"].get<std::string>();
  if (timed) p.exported = j["exported"].get<int64_t>();
  if (p.notebook.size() > kMaxNotebookBytes || !IsNotebookText(p.notebook)) {
    why = Say(false, Msg::NotebookDamaged);
    return false;
  }
  if (withHistory) {
    p.history = j["history"].get<std::string>();
    if (!p.history.empty() && !PlayHistory::IsHistoryText(p.history)) {
      why = Say(false, Msg::HistoryDamaged);
      return false;
    }
  }
  out = std::move(p);
  return true;
}

// Gives nothing for a file that cannot be read, that Read refuses or that carries no time.
std::optional<long long> ProgressTransfer::ExportedTime(const std::string& path) {
  auto text = DataFolder::ReadFile(path, kMaxFileBytes);
  ProgressFile p;
  TransferResult why;
  if (!text || !Read(*text, p, why) || p.exported <= 0) return std::nullopt;
  return p.exported;
}

TransferResult ProgressTransfer::Export(const std::string& path, long long notBefore) {
  if (!DataFolder::IsReplaceableFile(path)) return NotARegularFile(path);
  ProgressFile p;
  // A clock that runs behind cannot give a time before `notBefore`: with the clock at 400 and a
  // bound of 500, the file says 500.
  p.exported = std::max<long long>(static_cast<long long>(std::time(nullptr)), notBefore);
  p.settings = Prefs::Store().All();
  // A save still being written counts as written: its journal holds the
  // notebook it is putting in place.
  const auto pending = DataFolder::PendingTexts(DataFolder::Root(), Profiles::SaveChecks());
  if (auto it = pending.find(WrongWordData::kFileName); it != pending.end()) {
    p.notebook = it->second;
  } else if (DataFolder::Exists(WrongWordData::kFileName)) {
    // A missing notebook is exported as empty text, but one that is there and cannot be used stops
    // the export, or the file would pass for complete without it. The history below follows the
    // same rule.
    auto text = DataFolder::ReadText(WrongWordData::kFileName, kMaxNotebookBytes);
    if (!text || !IsNotebookText(*text)) {
      return Say(false, Msg::NotebookUnreadable);
    }
    p.notebook = std::move(*text);
  }
  if (auto it = pending.find(PlayHistory::kFileName); it != pending.end()) {
    p.history = it->second;
  } else if (DataFolder::Exists(PlayHistory::kFileName)) {
    auto text = DataFolder::ReadText(PlayHistory::kFileName, PlayHistory::kMaxBytes);
    if (!text || !PlayHistory::IsHistoryText(*text)) {
      return Say(false, Msg::HistoryUnreadable);
    }
    p.history = std::move(*text);
  }
  std::string text;
  try {
    text = Compose(p);
  } catch (const std::exception&) {
    return Say(false, Msg::TextNotStorable);
  }
  std::string error;
  if (!DataFolder::WriteUserFile(path, text, error)) {
    Log::Write("ProgressTransfer: could not write " + path + " (" + error + ")");
    // Asked again because the path may have changed since the first check; the player then gets
    // the more exact message.
    if (!DataFolder::IsReplaceableFile(path)) return NotARegularFile(path);
    return Say(false, Msg::CannotWriteProgress, {path});
  }
  DataFolder::NoteMadeForPlayer(path);
  return Say(true, Msg::ProgressSaved, {path});
}

// Until the joint write the old progress is left alone, so a refused file costs the child nothing.
// After it, settings, notebook and history in memory are dropped or read again, or a later save
// could put the old progress over the imported one.
TransferResult ProgressTransfer::Import(const std::string& path) {
  struct stat st {};
  // Turns a huge file away before it is read into memory. If stat fails, the read below decides.
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > kMaxFileBytes)
    return TooLarge();
  auto text = DataFolder::ReadFile(path, kMaxFileBytes + 1);  // one byte more: Read names a file too large
  if (!text) {
    return Say(false, Msg::CannotReadFile, {path});
  }
  ProgressFile p;
  TransferResult why;
  if (!Read(*text, p, why)) return why;

  SettingsStore& store = Prefs::Store();
  const std::string settingsPath = store.Path();
  const std::string notebookPath = DataFolder::PathOf(WrongWordData::kFileName);
  const std::string historyPath = DataFolder::PathOf(PlayHistory::kFileName);
  if (settingsPath.empty() || notebookPath.empty() || historyPath.empty()) {
    return Say(false, Msg::NoPlaceForProgress);
  }
  // A fresh install may have no folder yet.
  std::error_code ec;
  // The error is not looked at here: without its folder the write below fails, and that is
  // reported.
  std::filesystem::create_directories(std::filesystem::path(settingsPath).parent_path(), ec);
  std::filesystem::create_directories(DataFolder::Root(), ec);
  auto failed = [&] {
    Log::Write("ProgressTransfer: import of " + path + " not applied (" + DataFolder::LastError() + ")");
    return Say(false, Msg::ImportNotSaved);
  };
  // Both files go in as one (a crash in between is finished at the next
  // start), the old ones kept as their newest backups. An empty notebook is
  // written as an empty notebook, never as an empty file.
  const std::string notebook = IsBlank(p.notebook) ? WrongWordData::Serialise(_WrongWordData{}) : p.notebook;
  // The history is the imported child's too: a file without one starts a new one.
  const std::string history = p.history.empty() ? PlayHistory::Serialise(_PlayHistory{}) : p.history;
  if (!DataFolder::WriteTogether(
          {{settingsPath, SettingsStore::Serialise(p.settings), IsSettingsText, kMaxSettingsBytes},
           {notebookPath, notebook, WrongWordData::IsNotebookText, kMaxNotebookBytes},
           {historyPath, history, PlayHistory::IsHistoryText, PlayHistory::kMaxBytes}}))
    return failed();
  // What was waiting to be saved is replaced by what was imported.
  DataFolder::ForgetUnsaved(&WrongWordData::WrongWord());
  PlayHistory::Forget();
  store.Open(settingsPath);
  DataFolder::ReportSave(true);
  // Emptied first, as in Profiles::Switch, so that loading starts from a notebook without the
  // earlier words.
  WrongWordData::WrongWord() = _WrongWordData{};
  WrongWordData::LoadData();
  return Say(true, Msg::ProgressLoaded, {path});
}
