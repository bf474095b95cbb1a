/*
 * Wraps whole-file access to the data folder and logs failures. A missing file gives nothing
 * silently, an unreadable one gives nothing with a log entry, so the return value alone does not
 * tell them apart.
 */
#include "Script/Tool/Tool_TextData.h"

#include "Engine/Core/Log.h"
#include "Engine/Store/DataFolder.h"

std::optional<std::string> Tool_TextData::LoadTextFile(const std::string& FilePath) {
  if (!DataFolder::Exists(FilePath)) return std::nullopt;
  auto text = DataFolder::ReadText(FilePath);
  if (!text) Log::Write("Tool_TextData: cannot read " + FilePath + ": " + DataFolder::LastError());
  return text;
}

bool Tool_TextData::SaveTextFile(const std::string& FilePath, const std::string& savetext) {
  if (DataFolder::WriteText(FilePath, savetext)) return true;
  Log::Write("Tool_TextData: cannot write " + FilePath + ": " + DataFolder::LastError());
  return false;
}
