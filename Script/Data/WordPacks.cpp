#include "Script/Data/WordPacks.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>

#include "Engine/Core/Log.h"
#include "Engine/Store/DataFolder.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Text/Text_Messages.h"

namespace fs = std::filesystem;

std::string WordPacks::Root() { return DataFolder::Home() + "/" + kFolder; }

std::vector<std::string> WordPacks::List() {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(Root(), ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (!name.empty() && name[0] != '.' && DataFolder::IsValidName(name) && it->is_directory(ec)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string WordPacks::FolderOf(const std::string& name) {
  return DataFolder::IsValidName(name) ? Root() + "/" + name : std::string();
}

std::vector<WordProblem> WordPacks::Check(const std::string& name) {
  std::string dir = FolderOf(name);
  if (dir.empty()) {
    Text_Messages::Said said = Text_Messages::Get(Text_Messages::Id::NotAPackName);
    return {{name, 0, std::move(said.en), std::move(said.tw), std::move(said.cn)}};
  }
  return WordPackCheck::Shared().CheckFolder(dir);
}

namespace {

// The chosen pack's folder name lives in the integer store as its length
// under "WordPackName" and its bytes, four to a key, under "WordPackName1",
// "WordPackName2", ... (the first byte lowest). The name then travels with
// the settings file, its backups and a progress export like any other key.
constexpr int32_t kMaxNameBytes = 255;
constexpr int kMaxNameKeys = (kMaxNameBytes + 3) / 4;

std::string ChunkKey(int n) { return std::string(WordPacks::kNameKey) + std::to_string(n); }

std::string StoredName() {
  const int32_t length = Prefs::GetInt(WordPacks::kNameKey, 0);
  if (length <= 0 || length > kMaxNameBytes) return "";
  std::string name;
  for (int n = 1; static_cast<int32_t>(name.size()) < length; ++n) {
    const auto bytes = static_cast<uint32_t>(Prefs::GetInt(ChunkKey(n), 0));
    for (int b = 0; b < 4 && static_cast<int32_t>(name.size()) < length; ++b)
      name += static_cast<char>((bytes >> (8 * b)) & 0xff);
  }
  return name[0] != '.' && DataFolder::IsValidName(name) ? name : "";
}

void ForgetName() {
  Prefs::DeleteKey(WordPacks::kNameKey);
  for (int n = 1; n <= kMaxNameKeys; ++n) Prefs::DeleteKey(ChunkKey(n));
}

void StoreName(const std::string& name) {
  ForgetName();
  Prefs::SetInt(WordPacks::kNameKey, static_cast<int32_t>(name.size()));
  for (size_t at = 0, n = 1; at < name.size(); at += 4, ++n) {
    uint32_t bytes = 0;
    for (size_t b = 0; b < 4 && at + b < name.size(); ++b)
      bytes |= static_cast<uint32_t>(static_cast<unsigned char>(name[at + b])) << (8 * b);
    Prefs::SetInt(ChunkKey(static_cast<int>(n)), static_cast<int32_t>(bytes));
  }
}

// An earlier version kept the pack's place in the sorted list ("WordPack").
// It is read once, as the pack at that place now, and kept by name instead.
void ConvertOldPosition() {
  if (!Prefs::HasKey(WordPacks::kSettingKey)) return;
  const int32_t index = Prefs::GetInt(WordPacks::kSettingKey, 0);
  Prefs::DeleteKey(WordPacks::kSettingKey);
  const auto names = WordPacks::List();
  if (index >= 1 && index <= static_cast<int32_t>(names.size()) && names[index - 1].size() <= kMaxNameBytes)
    StoreName(names[index - 1]);
  Prefs::Save();
}

}  // namespace

std::string WordPacks::Chosen() {
  ConvertOldPosition();
  const std::string name = StoredName();
  if (name.empty()) return "";
  std::error_code ec;
  return fs::is_directory(FolderOf(name), ec) ? name : std::string();
}

void WordPacks::Choose(const std::string& name) {
  Prefs::DeleteKey(kSettingKey);
  auto names = List();
  if (name.empty() || name.size() > kMaxNameBytes || std::find(names.begin(), names.end(), name) == names.end())
    ForgetName();
  else
    StoreName(name);
}

std::optional<std::string> WordPacks::StageText(int stage) {
  // The usual case: no pack, no disk access.
  if (!Prefs::HasKey(kNameKey) && !Prefs::HasKey(kSettingKey)) return std::nullopt;
  const std::string name = Chosen();
  if (name.empty()) return std::nullopt;
  const std::string file = "stage" + std::to_string(stage);
  const std::string path = FolderOf(name) + "/" + file;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;  // the pack leaves this stage alone
  // The whole pack is checked, since a word may clash with another file's.
  std::set<std::string> bad;
  for (const auto& p : Check(name)) bad.insert(p.line == 0 && p.file == name ? std::string("*") : p.file);
  if (bad.count(file) || bad.count("*")) {
    Log::Write("Word pack " + name + ": " + file +
               " has problems (pimo --check-words tells which); the built-in stage stays");
    return std::nullopt;
  }
  auto text = DataFolder::ReadFile(path, WordPackCheck::kMaxFileBytes);
  if (!text) return std::nullopt;
  return text;
}
