/*
 * Keeps a flat set of integer settings in memory and moves it to and from a small JSON file.
 * Opening a store reads the file, or a backup if the file is missing or bad, and remembers the
 * exact text as a baseline. Later edits record which keys they touched, so that a save can lay
 * just those keys over a file that another writer has changed meanwhile. Saving goes through
 * DataFolder, which calls back into the store once the text is on disk, and only then are the edit
 * marks dropped. The last part picks the store that the Prefs functions work on.
 */
#include "Engine/Store/SettingsStore.h"

#include <sys/stat.h>

#include <cerrno>
#include <limits>
#include <nlohmann/json.hpp>

#include "Engine/Core/Log.h"
#include "Engine/Core/Services.h"
#include "Engine/Store/DataFolder.h"

namespace {

constexpr size_t kMaxFileBytes = SettingsStore::kMaxFileBytes;

bool IsSettingsText(const std::string& text) { return SettingsStore::IsValidText(text); }

// Reads a flat object of integers straight into the map, refusing anything
// else as soon as it shows up (so a deeply nested file costs nothing).
struct FlatIntReader {
  using json = nlohmann::json;
  std::map<std::string, int32_t>& out;
  std::string currentKey;
  // Values count only at depth 1, so a bare number such as 5 as the whole text is refused, and a
  // nested object stops the parse when depth reaches 2.
  int depth = 0;

  bool null() { return false; }
  bool boolean(bool) { return false; }
  // The parser sends negative numbers here and non-negative ones to number_unsigned, so each
  // handler checks its own range. A repeated key keeps its last value.
  bool number_integer(json::number_integer_t v) {
    if (depth != 1 || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    out[currentKey] = static_cast<int32_t>(v);
    return true;
  }
  // 2147483647 is accepted and 2147483648 refused. The limit is cast to the unsigned type so that
  // both sides compare as unsigned.
  bool number_unsigned(json::number_unsigned_t v) {
    if (depth != 1 || v > static_cast<json::number_unsigned_t>(std::numeric_limits<int32_t>::max())) return false;
    out[currentKey] = static_cast<int32_t>(v);
    return true;
  }
  bool number_float(json::number_float_t, const std::string&) { return false; }
  bool string(std::string&) { return false; }
  bool binary(json::binary_t&) { return false; }
  bool start_object(size_t) { return ++depth == 1; }
  bool key(std::string& k) {
    currentKey = k;
    return true;
  }
  bool end_object() {
    --depth;
    return true;
  }
  bool start_array(size_t) { return false; }
  bool end_array() { return false; }
  bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
};

}  // namespace

// Replaces `out` as a whole on success and leaves it untouched on failure, because the reader
// fills a local map first.
bool SettingsStore::Parse(const std::string& text, std::map<std::string, int32_t>& out) {
  std::map<std::string, int32_t> values;
  FlatIntReader reader{values, {}, 0};
  bool ok = false;
  // Syntax errors come back as false through parse_error; the catch is for what can still throw,
  // such as a failed allocation.
  try {
    ok = nlohmann::json::sax_parse(text, &reader);
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok) return false;
  out = std::move(values);
  return true;
}

bool SettingsStore::IsValidText(const std::string& text) {
  std::map<std::string, int32_t> values;
  return Parse(text, values);
}

// The JSON object keeps its keys sorted, so equal maps give identical text. An empty map gives
// "{}" and a newline.
std::string SettingsStore::Serialise(const std::map<std::string, int32_t>& values) {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [k, v] : values) j[k] = v;
  // Keys come from the game's code; replace rather than throw should one
  // ever hold bytes that are not UTF-8.
  return j.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
}

SettingsStore::~SettingsStore() { DataFolder::ForgetUnsaved(this); }

// Whatever the store held belongs to the file it had open before.
void SettingsStore::StartOver(const std::string& path) {
  // A kept save reads path_ when it is asked for its text again, so it must be dropped before
  // path_ names another file.
  DataFolder::ForgetUnsaved(this);
  path_ = path;
  values_.clear();
  dirty_ = false;
  baseline_.reset();
  changed_.clear();
  cleared_ = false;
}

void SettingsStore::Open(const std::string& path) {
  StartOver(path);
  DataFolder::RemoveStaleTemps(path);
  for (int n = 1; n <= DataFolder::kBackupCount; ++n) DataFolder::RemoveStaleTemps(DataFolder::BackupPath(path, n));
  struct stat st;
  // lstat looks at the link itself, so a link whose target is gone does not count as missing here
  // and goes on to the read below.
  if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) {
    // No file: a first start, unless a backup says otherwise (a crash
    // between moving a bad file aside and restoring its backup, or a file
    // deleted by hand).
    std::string restored = DataFolder::RestoreIfMissing(path, IsSettingsText, kMaxFileBytes);
    auto text = restored.empty() ? std::nullopt : DataFolder::ReadFile(path, kMaxFileBytes);
    if (text && Parse(*text, values_)) {
      baseline_ = text;
      Log::Write("Settings file " + path + " is missing; restored from " + restored);
    }
    return;
  }

  auto text = DataFolder::ReadFile(path, kMaxFileBytes);
  if (text && Parse(*text, values_)) {
    baseline_ = text;
    return;
  }
  values_.clear();
  std::string moved = DataFolder::MoveAsidePath(path);
  if (moved.empty()) {
    Log::Write("Settings file " + path + " is unreadable and could not be moved aside; starting from defaults");
    return;
  }
  // The newest good copy of an earlier save takes its place.
  std::string restored = DataFolder::RestoreNewestBackup(path, IsSettingsText, kMaxFileBytes);
  auto again = restored.empty() ? std::nullopt : DataFolder::ReadFile(path, kMaxFileBytes);
  if (again && Parse(*again, values_)) {
    baseline_ = again;
    Log::Write("Settings file " + path + " is unreadable; moved to " + moved + ", restored from " + restored);
    return;
  }
  values_.clear();
  Log::Write("Settings file " + path + " is unreadable; moved to " + moved + ", starting from defaults");
}

// The first source that parses wins: `pending`, then the file, then the backups from newest to
// oldest. baseline_ stays unset whichever is used.
void SettingsStore::OpenToRead(const std::string& path, const std::optional<std::string>& pending) {
  StartOver(path);
  if (pending && Parse(*pending, values_)) return;
  values_.clear();
  if (auto text = DataFolder::ReadFile(path, kMaxFileBytes); text && Parse(*text, values_)) return;
  for (int n = 1; n <= DataFolder::kBackupCount; ++n) {
    values_.clear();
    auto text = DataFolder::ReadFile(DataFolder::BackupPath(path, n), kMaxFileBytes);
    if (text && Parse(*text, values_)) return;
  }
  values_.clear();
}

bool SettingsStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

int32_t SettingsStore::GetInt(const std::string& key, int32_t defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void SettingsStore::SetInt(const std::string& key, int32_t value) {
  auto [it, inserted] = values_.try_emplace(key, value);
  // Setting the value a key already has marks nothing, while a new key is always a change.
  if (!inserted && it->second == value) return;
  it->second = value;
  dirty_ = true;
  changed_.insert(key);
}

void SettingsStore::DeleteKey(const std::string& key) {
  if (values_.erase(key)) {
    dirty_ = true;
    // A key that is in changed_ but no longer in values_ is how TextToSave knows to erase it from
    // the other writer's map.
    changed_.insert(key);
  }
}

void SettingsStore::DeleteAll() {
  if (!values_.empty()) dirty_ = true;
  values_.clear();
  changed_.clear();
  // Set even when the store was already empty, so that the next save replaces the file's keys
  // instead of merging with them.
  cleared_ = true;
}

// Can change values_ as well as return text. Say the store read a=1, b=2 and then set a=5, while
// the file became a=1, b=3: the result is a=5, b=3, and the store now holds b=3 too. baseline_ and
// changed_ stay as they are until MarkSaved, so after a failed save the merge can be done again.
std::string SettingsStore::TextToSave() {
  // Someone else wrote the file since we last saw it: theirs is the base,
  // our own changes go on top. (A store that was cleared means to replace.)
  if (!cleared_ && !path_.empty()) {
    struct stat st;
    if (::lstat(path_.c_str(), &st) == 0) {
      auto onDisk = DataFolder::ReadFile(path_, kMaxFileBytes);
      std::map<std::string, int32_t> theirs;
      if (onDisk && onDisk != baseline_ && Parse(*onDisk, theirs)) {
        for (const auto& key : changed_) {
          auto mine = values_.find(key);
          if (mine == values_.end()) theirs.erase(key);
          else theirs[key] = mine->second;
        }
        if (theirs != values_) Log::Write("Settings file " + path_ + " changed since it was read; saved over it only the keys changed here");
        values_ = std::move(theirs);
      }
    }
  }
  return Serialise(values_);
}

// `text` must match what the store holds now, since every change mark is dropped here.
void SettingsStore::MarkSaved(const std::string& text) {
  baseline_ = text;
  changed_.clear();
  cleared_ = false;
  dirty_ = false;
}

bool SettingsStore::Save() {
  if (path_.empty()) {
    Log::Write("Settings not saved: the store has no file");
    return false;
  }
  // The `saved` callback from ToSave clears the dirty state on success, so nothing is left to
  // reset here.
  if (!DataFolder::SaveProgress({ToSave()})) {
    Log::Write("Settings not saved to " + path_ + " (" + DataFolder::LastError() + ")");
    return false;
  }
  return true;
}

bool SettingsStore::AdoptUnsaved(const std::string& text) {
  std::map<std::string, int32_t> values;
  if (path_.empty() || !Parse(text, values)) return false;
  // Keys the new text lacks are marked too, so a merge removes them. With a=1, b=2 held and a=1,
  // c=3 adopted, all three are marked and b is erased from the file's map.
  for (const auto& [key, value] : values_)
    if (!values.count(key)) changed_.insert(key);
  for (const auto& [key, value] : values) changed_.insert(key);
  values_ = std::move(values);
  dirty_ = true;
  DataFolder::KeepUnsaved(ToSave());
  return true;
}

// Both callbacks hold `this`, so the item must not outlive the store; `owner` lets the destructor
// have DataFolder drop a kept one.
DataFolder::SaveItem SettingsStore::ToSave() {
  DataFolder::SaveItem item;
  item.file = {path_, TextToSave(), IsSettingsText, kMaxFileBytes};
  item.owner = this;
  item.again = [this] { return DataFolder::FileWrite{path_, TextToSave(), IsSettingsText, kMaxFileBytes}; };
  item.saved = [this](const std::string& text) { MarkSaved(text); };
  return item;
}

struct PrefsState {
  SettingsStore builtin;
  SettingsStore* current = nullptr;
};
// The argument's value is never read. The result belongs to the caller and is released with
// FreePart, which also runs the built-in store's destructor and so calls into DataFolder.
PrefsState* NewPart(PrefsState*) { return new PrefsState; }
void FreePart(PrefsState* p) { delete p; }

SettingsStore& Prefs::Store() {
  PrefsState& s = *Services::Current().prefs;
  return s.current ? *s.current : s.builtin;
}

// The store is not owned: it must stay alive until another one, or nullptr, is set.
void Prefs::Use(SettingsStore* store) { Services::Current().prefs->current = store; }
