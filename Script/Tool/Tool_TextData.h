// Whole-file text reads and writes in the persistent data folder.
#pragma once
#include <optional>
#include <string>

class Tool_TextData {
 public:
  // The file's whole content, or nothing when it does not exist.
  static std::optional<std::string> LoadTextFile(const std::string& FilePath);
  // Replaces the whole file (UTF-8, no byte-order mark). The old content
  // stays intact if the write fails; returns false then.
  static bool SaveTextFile(const std::string& FilePath, const std::string& savetext);
};
