// The wrong-word notebook: every missed word with its meaning and how often
// it was missed, kept in memory and in "WrongWords.txt".
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Store/DataFolder.h"

class SettingsStore;

struct _WrongWordData {
  std::vector<std::string> EnglishList;
  std::vector<std::string> UserLanList;
  std::vector<int> WrongCount;
  bool operator==(const _WrongWordData&) const = default;
};

class WrongWordData {
 public:
  // The running game's notebook (Session.h); the static functions act on it.
  static _WrongWordData& WrongWord();
  static constexpr const char* kFileName = "WrongWords.txt";

  // One miss: counts up a known word, or appends a new one (dropping the
  // oldest when the notebook is full).
  static void AddWrongWord(const std::string& English, const std::string& UserLan);
  static void DelWrongWord(int index);
  static void DelWrongWord(const std::string& English);
  // Replaces the notebook in memory with the file's content (unless the
  // notebook in memory is waiting to be saved: then it is the newer).
  static void LoadData();
  // False (logged, and reported as a failed save) when the file could not be written.
  static bool SaveData();
  // The notebook and the settings store as one save: a round's misses and
  // its stars, score and coins reach the disk together or not at all.
  static bool SaveDataWithSettings(SettingsStore& store);
  // The notebook's part of a save of several files (the file in the data
  // folder in use).
  static DataFolder::SaveItem ToSave();
  static void deleteAllWordData();
  // What may stand in the notebook's file: a notebook (an empty one is
  // written with its empty lists). The game never writes an empty or blank
  // file, so those are damage.
  static bool IsNotebookText(const std::string& text);

  // The file format, shared with the fuzzer.
  enum class ParseResult { Ok, Trimmed, Invalid };
  // A JSON object with at least one of the three lists; members matched by
  // name, unknown ones ignored. Lists of
  // different lengths are cut to the shortest (Trimmed). Anything that is not
  // an object of string / string / integer lists is Invalid and leaves `out` empty.
  static ParseResult Parse(std::string_view text, _WrongWordData& out);
  // Compact JSON, pure ASCII: members in order, \u escapes for everything
  // outside printable ASCII (upper-case hex, surrogate pairs above U+FFFF).
  // Invalid UTF-8 in a string is written as U+FFFD.
  static std::string Serialise(const _WrongWordData& data);
  static void AppendJsonString(std::string& out, std::string_view utf8);

 private:
  static void MoveAsideAndStartEmpty(const std::string& why);
};
