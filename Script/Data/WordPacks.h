// Word packs: a teacher's own stage files in WordPacks/NAME/ of the data
// folder (shared by every profile), named stage1 .. stage40 and written like
// the game's own word files. A profile keeps the chosen pack's folder name in
// its settings (under "WordPackName" and the keys after it), so packs added
// or removed beside it never switch the words; no name means none.
// A stage file of the chosen pack replaces the built-in stage only when the
// whole pack's check finds nothing wrong with that file.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "Script/Data/WordPackCheck.h"

class WordPacks {
 public:
  static constexpr const char* kFolder = "WordPacks";
  static constexpr const char* kNameKey = "WordPackName";
  // An earlier version's choice: the pack's place in List() from 1. Read
  // once and turned into the name.
  static constexpr const char* kSettingKey = "WordPack";

  static std::string Root();
  // Pack folder names, sorted.
  static std::vector<std::string> List();
  static std::string FolderOf(const std::string& name);
  // Everything wrong with a pack (empty: valid).
  static std::vector<WordProblem> Check(const std::string& name);
  // The chosen pack's name, or "" when none is chosen or it is gone.
  static std::string Chosen();
  static void Choose(const std::string& name);  // "" = none
  // The chosen pack's text for stage 1..40, when it has a valid file for it.
  static std::optional<std::string> StageText(int stage);
};
