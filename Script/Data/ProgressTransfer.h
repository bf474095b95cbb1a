// A profile's whole progress as one file, to move it to another device or
// keep it safe: the settings store's keys, the wrong-word notebook and
// the play history.
//
// The file is one JSON object:
//   {"format": "pimo-progress", "version": 2,
//    "settings": {"KEY": 32-bit integer, ...},
//    "notebook": "<the notebook file's exact text>",
//    "history": "<the play history file's exact text>",   (from version 2)
//    "exported": seconds since 1970 (optional: files of earlier builds lack it)}
// Import checks all of it before it replaces anything, keeps the files it
// replaces as their newest backups and never leaves one file new and the
// other old.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

struct TransferResult {
  bool ok = false;
  // What happened, in plain words, for the player or a grown-up.
  std::string english;
  std::string traditional;  // Chinese, traditional characters
  std::string simplified;   // Chinese, simplified characters
  const std::string& Chinese(bool useSimplified) const { return useSimplified ? simplified : traditional; }
};

struct ProgressFile {
  std::map<std::string, int32_t> settings;
  std::string notebook;
  std::string history;  // the play history file's exact text ("" = none)
  // When it was exported, by the device's clock, but never before an export
  // it follows: the newest file is the one with the highest time even after
  // the clock went back. 0 = not recorded.
  long long exported = 0;
};

class ProgressTransfer {
 public:
  static constexpr const char* kFormat = "pimo-progress";
  static constexpr int kVersion = 2;  // 1: without the history
  static constexpr size_t kMaxFileBytes = 16u << 20;

  // Acts on the profile in use: the store Prefs uses and the notebook file
  // in the data folder. Export writes the store's values as they are in
  // memory and the notebook as it is on disk.
  // The file records the time of the export, or `notBefore` when the clock
  // says earlier.
  static TransferResult Export(const std::string& path, long long notBefore = 0);
  // The time a progress file records, if it is one and records it.
  static std::optional<long long> ExportedTime(const std::string& path);
  // On success the store in use holds the imported values and the notebook
  // in memory is reloaded; the caller shows the map again.
  static TransferResult Import(const std::string& path);

  // The format alone.
  static std::string Compose(const ProgressFile& progress);
  // False (with the reason in `why`) for anything Import would refuse.
  static bool Read(const std::string& text, ProgressFile& out, TransferResult& why);
};
