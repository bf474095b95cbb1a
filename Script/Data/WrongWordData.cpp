#include "Script/Data/WrongWordData.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <utility>

#include <nlohmann/json.hpp>

#include "Engine/Core/Log.h"
#include "Engine/Store/DataFolder.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/GameData.h"
#include "Script/Data/Profiles.h"
#include "Script/Tool/Tool_TextData.h"

namespace {

// Keeps the three lists the same length whatever a caller did to them.
void TrimToShortest(_WrongWordData& d) {
  // Lists of 5, 5 and 4 entries all become 4; whatever stands past the shortest is dropped,
  // because it has no complete partner.
  size_t n = std::min({d.EnglishList.size(), d.UserLanList.size(), d.WrongCount.size()});
  d.EnglishList.resize(n);
  d.UserLanList.resize(n);
  d.WrongCount.resize(n);
}

// Words whose spelling changed in the word lists, old spelling first. A
// notebook saved before the change names the word as it was then; it is read
// as the new word, with the new word's picture and voice. Should the notebook
// hold both spellings, the entries become one: the first keeps its place and
// meaning and the misses are added up.
constexpr std::pair<const char*, const char*> kRenamedWords[] = {
    {"wood", "log"},
    {"ufo", "UFO"},
    {"spaceship", "UFO"},
    {"ping pong", "ping-pong"},
    {"pepper", "chili"},
    {"footprint", "footprints"},
    {"artist", "painter"},
    {"police", "police officer"},
    {"tv", "TV"},
    {"yoyo", "yo-yo"},
    {"red packet", "red envelope"},
    {"santa", "Santa"},
    {"christmas", "Christmas"},
};

// Works in two passes: the first rewrites old spellings in place, the second joins entries that
// now share a new spelling. The lists must already be equally long, since one index is used on all
// three.
void MapRenamedWords(_WrongWordData& d) {
  for (size_t i = 0; i < d.EnglishList.size(); ++i)
    for (const auto& [old, now] : kRenamedWords)
      if (d.EnglishList[i] == old) d.EnglishList[i] = now;
  // Only the new spellings in the table are searched for doubles; a repeated word that is not in
  // the table stays as it is.
  for (const auto& [old, now] : kRenamedWords) {
    (void)old;
    // The list's size stands for "not found yet". Nothing is erased before the first match is set,
    // and later erasures lie behind it, so the mark cannot be mistaken for a real index.
    size_t first = d.EnglishList.size();
    for (size_t i = 0; i < d.EnglishList.size();) {
      if (d.EnglishList[i] != now) {
        ++i;
      } else if (first == d.EnglishList.size()) {
        first = i++;
      } else {
        // Added in 64 bits because two large int counts could overflow; the sum is then clamped
        // back into int.
        const long long sum = static_cast<long long>(d.WrongCount[first]) + d.WrongCount[i];
        d.WrongCount[first] = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
        // i stays put after the erasure, because the next entry has slid into its place and must
        // be looked at too.
        d.EnglishList.erase(d.EnglishList.begin() + static_cast<long>(i));
        d.UserLanList.erase(d.UserLanList.begin() + static_cast<long>(i));
        d.WrongCount.erase(d.WrongCount.begin() + static_cast<long>(i));
      }
    }
  }
}

int FindWord(const std::string& English) {
  const auto& list = WrongWordData::WrongWord().EnglishList;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == English) return static_cast<int>(i);
  return -1;
}

// On failure out may hold the strings read so far, so the caller must discard it, as Parse does
// with its local copy.
bool ReadStrings(const nlohmann::json& j, std::vector<std::string>& out) {
  if (!j.is_array()) return false;
  out.clear();
  out.reserve(j.size());
  for (const auto& e : j) {
    if (!e.is_string()) return false;
    out.push_back(e.get<std::string>());
  }
  return true;
}

bool ReadCounts(const nlohmann::json& j, std::vector<int>& out) {
  if (!j.is_array()) return false;
  out.clear();
  out.reserve(j.size());
  for (const auto& e : j) {
    // The JSON library counts unsigned numbers as integers too, and its parser stores non-negative
    // ones as unsigned. This branch therefore takes -3, while 3 goes to the next one.
    if (e.is_number_integer() && !e.is_number_unsigned()) {
      int64_t v = e.get<int64_t>();
      if (v < INT_MIN || v > INT_MAX) return false;
      out.push_back(static_cast<int>(v));
    } else if (e.is_number_unsigned()) {
      uint64_t v = e.get<uint64_t>();
      if (v > static_cast<uint64_t>(INT_MAX)) return false;
      out.push_back(static_cast<int>(v));
    } else if (e.is_number_float()) {
      // A hand-edited "3.0" is still a count.
      double v = e.get<double>();
      // The range is tested before the cast, since converting a double that does not fit an int is
      // undefined. 3.5 is refused, and so is an integer too long for 64 bits, which the parser
      // delivers as a double.
      if (!std::isfinite(v) || v != std::floor(v) || v < INT_MIN || v > INT_MAX) return false;
      out.push_back(static_cast<int>(v));
    } else {
      return false;
    }
  }
  return true;
}

// Zero-length text counts as blank here as well, so callers that treat 0 bytes as damage must test
// for that first.
bool IsBlank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Decodes one UTF-8 sequence at text[i]; returns the code point and moves i
// past it, or returns U+FFFD and moves one byte for anything ill-formed.
uint32_t NextCodePoint(std::string_view text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int len;
  uint32_t cp;
  uint32_t min;
  // Bytes 0x80 to 0xC1 cannot start a sequence: they are continuation bytes or could only begin an
  // overlong form. Those above 0xF4 would pass U+10FFFF.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    ++i;
    return 0xFFFD;
  }
  if (i + len > text.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k < len; ++k) {
    unsigned char b = byte(i + k);
    // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh: C3 41
    // gives U+FFFD and then "A".
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Refuses overlong forms, such as E0 80 80 with value 0 below the minimum 0x800, as well as
  // surrogates and values past the Unicode range.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += len;
  return cp;
}

// Takes one 16-bit unit, high digit first, so 0x4E2D ends in 4E2D. Code points above 0xFFFF must
// be split before they come here.
void AppendUnit(std::string& out, uint32_t unit) {
  static const char kHex[] = "0123456789ABCDEF";
  out += "\\u";
  out += kHex[(unit >> 12) & 0xF];
  out += kHex[(unit >> 8) & 0xF];
  out += kHex[(unit >> 4) & 0xF];
  out += kHex[unit & 0xF];
}

// The notebook's part of a save: written from the words in memory, and
// made again from them should it have to wait for the next save.
DataFolder::SaveItem NotebookToSave(const std::string& path) {
  DataFolder::SaveItem item;
  item.file = {path, WrongWordData::Serialise(WrongWordData::WrongWord()), WrongWordData::IsNotebookText};
  item.owner = &WrongWordData::WrongWord();
  item.again = [path] {
    return DataFolder::FileWrite{path, WrongWordData::Serialise(WrongWordData::WrongWord()),
                                 WrongWordData::IsNotebookText};
  };
  return item;
}

}  // namespace

void WrongWordData::AddWrongWord(const std::string& English, const std::string& UserLan) {
  TrimToShortest(WrongWord());
  int at = FindWord(English);
  if (at >= 0) {
    int& count = WrongWord().WrongCount[at];
    if (count < INT_MAX) ++count;
    return;
  }
  if (static_cast<int>(WrongWord().EnglishList.size()) >= GameData::MaxWrongBookCount && !WrongWord().EnglishList.empty())
    DelWrongWord(0);
  WrongWord().EnglishList.push_back(English);
  WrongWord().UserLanList.push_back(UserLan);
  WrongWord().WrongCount.push_back(1);
}

void WrongWordData::DelWrongWord(int index) {
  TrimToShortest(WrongWord());
  if (index < 0 || index >= static_cast<int>(WrongWord().EnglishList.size())) {
    Log::Write("WrongWordData: no entry " + std::to_string(index) + " to delete");
    return;
  }
  WrongWord().EnglishList.erase(WrongWord().EnglishList.begin() + index);
  WrongWord().UserLanList.erase(WrongWord().UserLanList.begin() + index);
  WrongWord().WrongCount.erase(WrongWord().WrongCount.begin() + index);
}

void WrongWordData::DelWrongWord(const std::string& English) {
  int at = FindWord(English);
  if (at >= 0) DelWrongWord(at);
}

bool WrongWordData::IsNotebookText(const std::string& text) {
  _WrongWordData ignored;
  return !IsBlank(text) && Parse(text, ignored) != ParseResult::Invalid;
}

void WrongWordData::LoadData() {
  const std::string path = DataFolder::PathOf(kFileName);
  // Words whose save failed are newer than the file: the file is read again
  // only once they are on disk.
  if (!path.empty() && DataFolder::IsUnsaved(path)) {
    GameData::Current().IfLoadWrongBook = true;
    return;
  }
  // A save that could be neither finished nor undone when the folder was
  // opened: its notebook is the one the child last saw.
  if (!path.empty()) {
    const auto pending = DataFolder::PendingTexts(DataFolder::Root(), Profiles::SaveChecks());
    _WrongWordData fresh;
    if (auto it = pending.find(kFileName); it != pending.end() && Parse(it->second, fresh) != ParseResult::Invalid) {
      WrongWord() = std::move(fresh);
      DataFolder::KeepUnsaved(NotebookToSave(path));
      DataFolder::ReportSave(false);
      Log::Write("WrongWordData: the notebook is taken from the unfinished save in " + DataFolder::Root());
      GameData::Current().IfLoadWrongBook = true;
      return;
    }
  }
  // No file, but a backup: the notebook was lost (a crash while a bad file
  // was being replaced, or a file deleted by hand), not never written.
  if (!path.empty()) {
    std::string restored = DataFolder::RestoreIfMissing(path, IsNotebookText);
    if (!restored.empty()) Log::Write("WrongWordData: " + std::string(kFileName) + " is missing; restored from " + restored);
  }
  auto text = Tool_TextData::LoadTextFile(kFileName);
  if (text && text->empty()) {
    MoveAsideAndStartEmpty("is empty");
  } else if (text && IsBlank(*text)) {
    MoveAsideAndStartEmpty("holds only white space");
  } else if (!text && DataFolder::Exists(kFileName)) {
    // There but unreadable (far too large, say): keep it out of the way of
    // the next save as well.
    MoveAsideAndStartEmpty("cannot be read");
  } else if (text) {
    _WrongWordData fresh;
    switch (Parse(*text, fresh)) {
      case ParseResult::Ok:
        WrongWord() = std::move(fresh);
        break;
      case ParseResult::Trimmed:
        Log::Write("WrongWordData: lists of different lengths in " + std::string(kFileName) + ", kept the first " +
                   std::to_string(fresh.EnglishList.size()) + " entries");
        WrongWord() = std::move(fresh);
        break;
      case ParseResult::Invalid:
        MoveAsideAndStartEmpty("is not a notebook");
        break;
    }
  }
  GameData::Current().IfLoadWrongBook = true;
}

void WrongWordData::MoveAsideAndStartEmpty(const std::string& why) {
  // Keep the player's file: the next save must not overwrite it.
  std::string moved = DataFolder::MoveAside(kFileName);
  WrongWord() = _WrongWordData{};
  // Then the newest good copy of an earlier save takes its place.
  std::string restored;
  if (!moved.empty()) {
    restored = DataFolder::RestoreNewestBackup(DataFolder::PathOf(kFileName), IsNotebookText);
    auto text = restored.empty() ? std::nullopt : DataFolder::ReadText(kFileName);
    _WrongWordData fresh;
    if (text && IsNotebookText(*text) && Parse(*text, fresh) != ParseResult::Invalid)
      WrongWord() = std::move(fresh);
    else
      restored.clear();
  }
  Log::Write("WrongWordData: " + std::string(kFileName) + " " + why + ", moved aside as " +
             (moved.empty() ? "(failed: " + DataFolder::LastError() + ")" : moved) +
             (restored.empty() ? "; starting with an empty notebook" : "; restored from " + restored));
}

bool WrongWordData::SaveData() {
  TrimToShortest(WrongWord());
  const std::string path = DataFolder::PathOf(kFileName);
  if (path.empty()) {
    Log::Write("WrongWordData: cannot write " + std::string(kFileName) + ": refused file name");
    DataFolder::ReportSave(false);
    return false;
  }
  DataFolder::SaveItem item = NotebookToSave(path);
  std::error_code ec;
  std::filesystem::create_directories(DataFolder::Root(), ec);
  if (DataFolder::SaveProgress({std::move(item)})) return true;
  Log::Write("WrongWordData: cannot write " + std::string(kFileName) + ": " + DataFolder::LastError());
  return false;
}

DataFolder::SaveItem WrongWordData::ToSave() {
  TrimToShortest(WrongWord());
  return NotebookToSave(DataFolder::PathOf(kFileName));
}

bool WrongWordData::SaveDataWithSettings(SettingsStore& store) {
  TrimToShortest(WrongWord());
  const std::string notebookPath = DataFolder::PathOf(kFileName);
  if (store.Path().empty() || notebookPath.empty()) {
    bool ok = SaveData();
    return store.Save() && ok;
  }
  std::error_code ec;
  std::filesystem::create_directories(DataFolder::Root(), ec);
  if (DataFolder::SaveProgress({store.ToSave(), NotebookToSave(notebookPath)})) return true;
  Log::Write("WrongWordData: the notebook and the settings could not be saved: " + DataFolder::LastError());
  return false;
}

void WrongWordData::deleteAllWordData() {
  WrongWord().EnglishList.clear();
  WrongWord().UserLanList.clear();
  WrongWord().WrongCount.clear();
  SaveData();
}

WrongWordData::ParseResult WrongWordData::Parse(std::string_view text, _WrongWordData& out) {
  out = _WrongWordData{};
  nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return ParseResult::Invalid;
  // An object with none of the notebook's lists is some other file (a
  // settings file copied over it), not an empty notebook.
  if (!j.contains("EnglishList") && !j.contains("UserLanList") && !j.contains("WrongCount"))
    return ParseResult::Invalid;
  _WrongWordData d;
  if (auto it = j.find("EnglishList"); it != j.end() && !ReadStrings(*it, d.EnglishList)) return ParseResult::Invalid;
  if (auto it = j.find("UserLanList"); it != j.end() && !ReadStrings(*it, d.UserLanList)) return ParseResult::Invalid;
  if (auto it = j.find("WrongCount"); it != j.end() && !ReadCounts(*it, d.WrongCount)) return ParseResult::Invalid;
  bool even = d.EnglishList.size() == d.UserLanList.size() && d.UserLanList.size() == d.WrongCount.size();
  TrimToShortest(d);
  MapRenamedWords(d);
  out = std::move(d);
  return even ? ParseResult::Ok : ParseResult::Trimmed;
}

void WrongWordData::AppendJsonString(std::string& out, std::string_view utf8) {
  out += '"';
  size_t i = 0;
  while (i < utf8.size()) {
    uint32_t cp = NextCodePoint(utf8, i);
    // Each continue goes on to the next character of the while loop; only characters without a
    // short escape reach the code below.
    switch (cp) {
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      case '\f': out += "\\f"; continue;
      case '\b': out += "\\b"; continue;
      default: break;
    }
    if (cp >= 0x20 && cp <= 0x7E) {
      out += static_cast<char>(cp);
    } else if (cp < 0x10000) {
      AppendUnit(out, cp);
    } else {
      // Example: U+1F600 leaves 0xF600, whose upper bits 0x3D and lower ten bits 0x200 give the
      // pair D83D and DE00.
      uint32_t v = cp - 0x10000;
      AppendUnit(out, 0xD800 + (v >> 10));
      AppendUnit(out, 0xDC00 + (v & 0x3FF));
    }
  }
  out += '"';
}

std::string WrongWordData::Serialise(const _WrongWordData& data) {
  // The data is const and cannot be trimmed here, so the shortest length bounds all three loops
  // and the written lists are equally long.
  size_t n = std::min({data.EnglishList.size(), data.UserLanList.size(), data.WrongCount.size()});
  std::string out = "{\"EnglishList\":[";
  for (size_t i = 0; i < n; ++i) {
    if (i) out += ',';
    AppendJsonString(out, data.EnglishList[i]);
  }
  out += "],\"UserLanList\":[";
  for (size_t i = 0; i < n; ++i) {
    if (i) out += ',';
    AppendJsonString(out, data.UserLanList[i]);
  }
  out += "],\"WrongCount\":[";
  for (size_t i = 0; i < n; ++i) {
    if (i) out += ',';
    out += std::to_string(data.WrongCount[i]);
  }
  out += "]}";
  return out;
}
