#include "Engine/Store/SettingsStore.h"

#include <sys/stat.h>

#include <cerrno>
#include <limits>
#include <nlohmann/json.hpp>

#include "Engine/Core/Log.h"
#include "Engine/Core/Services.h"
#include "Engine/Store/DataFolder.h"

namespace {

// A settings file is a handful of keys; anything past this is not ours.
constexpr size_t kMaxFileBytes = 1u << 20;

bool IsSettingsText(const std::string& text) {
  std::map<std::string, int32_t> values;
  return SettingsStore::Parse(text, values);
}

// Reads a flat object of integers straight into the map, refusing anything
// else as soon as it shows up (so a deeply nested file costs nothing).
struct FlatIntReader {
  using json = nlohmann::json;
  std::map<std::string, int32_t>& out;
  std::string currentKey;
  int depth = 0;

  bool null() { return false; }
  bool boolean(bool) { return false; }
  bool number_integer(json::number_integer_t v) {
    if (depth != 1 || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    out[currentKey] = static_cast<int32_t>(v);
    return true;
  }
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

bool SettingsStore::Parse(const std::string& text, std::map<std::string, int32_t>& out) {
  std::map<std::string, int32_t> values;
  FlatIntReader reader{values, {}, 0};
  bool ok = false;
  try {
    ok = nlohmann::json::sax_parse(text, &reader);
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok) return false;
  out = std::move(values);
  return true;
}

std::string SettingsStore::Serialise(const std::map<std::string, int32_t>& values) {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [k, v] : values) j[k] = v;
  // Keys come from the game's code; replace rather than throw should one
  // ever hold bytes that are not UTF-8.
  return j.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
}

void SettingsStore::Open(const std::string& path) {
  path_ = path;
  values_.clear();
  dirty_ = false;
  DataFolder::RemoveStaleTemps(path);
  for (int n = 1; n <= DataFolder::kBackupCount; ++n) DataFolder::RemoveStaleTemps(DataFolder::BackupPath(path, n));
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) return;  // first run

  auto text = DataFolder::ReadFile(path, kMaxFileBytes);
  if (text && Parse(*text, values_)) return;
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
    Log::Write("Settings file " + path + " is unreadable; moved to " + moved + ", restored from " + restored);
    return;
  }
  values_.clear();
  Log::Write("Settings file " + path + " is unreadable; moved to " + moved + ", starting from defaults");
}

bool SettingsStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

int32_t SettingsStore::GetInt(const std::string& key, int32_t defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void SettingsStore::SetInt(const std::string& key, int32_t value) {
  auto [it, inserted] = values_.try_emplace(key, value);
  if (!inserted && it->second == value) return;
  it->second = value;
  dirty_ = true;
}

void SettingsStore::DeleteKey(const std::string& key) {
  if (values_.erase(key)) dirty_ = true;
}

void SettingsStore::DeleteAll() {
  if (!values_.empty()) dirty_ = true;
  values_.clear();
}

bool SettingsStore::Save() {
  if (path_.empty()) {
    Log::Write("Settings not saved: the store has no file");
    return false;
  }
  if (!DataFolder::WriteFileKeepingBackups(path_, Serialise(values_), IsSettingsText, kMaxFileBytes)) {
    Log::Write("Settings not saved to " + path_ + " (" + DataFolder::LastError() + ")");
    return false;
  }
  dirty_ = false;
  return true;
}

struct PrefsState {
  SettingsStore builtin;
  SettingsStore* current = nullptr;
};
PrefsState* NewPart(PrefsState*) { return new PrefsState; }
void FreePart(PrefsState* p) { delete p; }

SettingsStore& Prefs::Store() {
  PrefsState& s = *Services::Current().prefs;
  return s.current ? *s.current : s.builtin;
}

void Prefs::Use(SettingsStore* store) { Services::Current().prefs->current = store; }
