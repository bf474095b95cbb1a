// Every scene and prefab file the game ships loads without an error: a new
// screen or panel is covered here before it has a test of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Scene/Scene.h"
#include "support/Harness.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(fs::path(PIMO_SOURCE_DIR) / "Resources" / folder))
    if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string Joined(const std::vector<std::string>& errors) {
  std::string all;
  for (const auto& e : errors) all += "\n  " + e;
  return all;
}

}  // namespace

// Each scene as the game starts it: the tree, its prefabs, its controller's
// widgets and every button's handler.
TEST(SceneFiles, EverySceneStartsWithoutErrors) {
  const auto scenes = NamesIn("Scenes");
  ASSERT_FALSE(scenes.empty());
  for (const std::string& name : scenes) {
    SCOPED_TRACE(name);
    Harness h;
    ASSERT_TRUE(h.Start(name));
    h.Frames(1);
    EXPECT_TRUE(h.Errors().empty()) << name << ":" << Joined(h.Errors());
  }
}

// Each prefab on its own, as a scene of one widget: its fields, pictures and
// the prefabs inside it (its buttons' handlers belong to the screens that use it).
TEST(SceneFiles, EveryPrefabBuildsWithoutErrors) {
  const auto prefabs = NamesIn("Prefabs");
  ASSERT_FALSE(prefabs.empty());
  Harness h;
  for (const std::string& name : prefabs) {
    SCOPED_TRACE(name);
    auto scene =
        SceneLoader::FromJson("Prefab_" + name, R"({"widgets": [{"name": "Under", "prefab": ")" + name + R"("}]})");
    ASSERT_NE(scene, nullptr);
    std::vector<std::string> errors = scene->errors;
    std::erase_if(errors, [](const std::string& e) { return e.find("no behaviour handles") != std::string::npos; });
    EXPECT_TRUE(errors.empty()) << name << ":" << Joined(errors);
  }
}
