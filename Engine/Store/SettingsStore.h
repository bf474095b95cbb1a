// The persistent key-to-integer settings store.
//
// Values live in memory; Save() makes them durable: it writes a temporary
// file, flushes it to disk and renames it over the old one, so a crash never
// leaves a half-written file. A file that does not parse (or holds a value
// that is not a 32-bit integer) is moved aside under a timestamped name,
// never deleted, and the store starts from defaults.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "Engine/Store/DataFolder.h"

class SettingsStore {
 public:
  SettingsStore() = default;
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;
  // Binds the store to a file and reads it. A missing file is an empty store.
  void Open(const std::string& path);
  // Reads the values without changing a file: no bad file moved aside, no
  // backup put back (a damaged file reads as its newest good backup). For
  // a reader beside a running game. `pending` is the text an unfinished
  // save is bringing the file to; it counts as the file's.
  void OpenToRead(const std::string& path, const std::optional<std::string>& pending = std::nullopt);
  const std::string& Path() const { return path_; }

  bool HasKey(const std::string& key) const;
  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
  void SetInt(const std::string& key, int32_t value);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Writes the file durably, together with any other file whose own save
  // failed earlier (DataFolder::SaveProgress). Returns false (and logs one
  // line) when the write failed; the old file is then left as it was, and
  // the store's values are written with the next save of anything. Should
  // the file have changed on disk since it was read (another writer), only
  // the keys this store changed are written over it: nothing anyone else
  // saved is lost.
  bool Save();
  // Takes `text` (the file's text an unfinished save was putting in place)
  // as the store's values, to be written with the next save.
  bool AdoptUnsaved(const std::string& text);
  // This store's part of a save of several files: its text now (merged as
  // Save would), and how to make it again and mark it saved.
  DataFolder::SaveItem ToSave();
  std::string TextToSave();
  void MarkSaved(const std::string& text);
  const std::map<std::string, int32_t>& All() const { return values_; }
  bool Dirty() const { return dirty_; }

  // File format helpers (also used by the fuzzer): a JSON object of
  // key -> integer. Parse returns false for anything else.
  static bool Parse(const std::string& text, std::map<std::string, int32_t>& out);
  static bool IsValidText(const std::string& text);
  static constexpr size_t kMaxFileBytes = 1u << 20;  // a handful of keys; anything past this is not ours
  static std::string Serialise(const std::map<std::string, int32_t>& values);

 private:
  void StartOver(const std::string& path);
  std::string path_;
  std::map<std::string, int32_t> values_;
  bool dirty_ = false;
  // The file as this store last read or wrote it, and what changed since.
  std::optional<std::string> baseline_;
  std::set<std::string> changed_;
  bool cleared_ = false;
};

// The store the game uses. The application owns the instance; tests may
// point it at their own.
class Prefs {
 public:
  static SettingsStore& Store();
  static void Use(SettingsStore* store);  // nullptr goes back to the built-in one
  static bool HasKey(const std::string& key) { return Store().HasKey(key); }
  static int32_t GetInt(const std::string& key, int32_t def = 0) { return Store().GetInt(key, def); }
  static void SetInt(const std::string& key, int32_t v) { Store().SetInt(key, v); }
  static void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
  static bool Save() { return Store().Save(); }
};
