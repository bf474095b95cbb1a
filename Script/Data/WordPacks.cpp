#include "Script/Data/WordPacks.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "Engine/Core/Log.h"
#include "Engine/Store/DataFolder.h"
#include "Engine/Store/SettingsStore.h"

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
  if (dir.empty()) return {{name, 0, "not a pack name", "不是字詞包的名稱", "不是词包的名称"}};
  return WordPackCheck::Shared().CheckFolder(dir);
}

std::string WordPacks::Chosen() {
  int index = Prefs::GetInt(kSettingKey, 0);
  if (index <= 0) return "";
  auto names = List();
  return index <= static_cast<int>(names.size()) ? names[index - 1] : std::string();
}

void WordPacks::Choose(const std::string& name) {
  auto names = List();
  auto it = std::find(names.begin(), names.end(), name);
  if (name.empty() || it == names.end())
    Prefs::DeleteKey(kSettingKey);
  else
    Prefs::SetInt(kSettingKey, static_cast<int>(it - names.begin()) + 1);
}

std::optional<std::string> WordPacks::StageText(int stage) {
  if (!Prefs::HasKey(kSettingKey)) return std::nullopt;  // the usual case: no pack, no disk access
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
    Log::Write("Word pack " + name + ": " + file + " has problems (pimo --check-words tells which); the built-in stage stays");
    return std::nullopt;
  }
  auto text = DataFolder::ReadFile(path, WordPackCheck::kMaxFileBytes);
  if (!text) return std::nullopt;
  return text;
}
