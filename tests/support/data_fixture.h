// A clean world for the game-data tests: a temporary resources root with
// only the files a test writes, an empty data folder, a fresh settings store,
// every game-data field back at its start-up value, a seeded generator and
// a quiet log.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Res/Resources.h"
#include "Engine/Store/DataFolder.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/GameData.h"

class DataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pimo-data-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    std::filesystem::create_directories(dir / "res");
    std::filesystem::create_directories(dir / "data");
    Resources::SetRoot((dir / "res").string());
    DataFolder::SetRoot((dir / "data").string());
    OpenStore();
    Log::SetEcho(false);
    Log::Take();
    Random::Seed(20240601);
  }

  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // A new store object over the same file, as at the next application start.
  void OpenStore() {
    store = std::make_unique<SettingsStore>();
    store->Open((dir / "prefs.json").string());
    Prefs::Use(store.get());
  }

  void WriteResource(const std::string& rel, const std::string& text) {
    std::filesystem::path p = dir / "res" / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }

  std::filesystem::path DataPath(const std::string& name) const { return dir / "data" / name; }

  void WriteData(const std::string& name, const std::string& text) {
    std::ofstream(DataPath(name), std::ios::binary) << text;
  }

  std::string ReadData(const std::string& name) const {
    std::ifstream in(DataPath(name), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  std::vector<std::string> DataFiles() const {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir / "data")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  static bool Logged(const std::vector<std::string>& lines, const std::string& part) {
    for (auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  std::filesystem::path dir;
  std::unique_ptr<SettingsStore> store;
};
