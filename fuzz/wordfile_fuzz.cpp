// The word-file parser on arbitrary bytes, alone and through the real
// loads: no crash, no hang, words and meanings always in step.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Services.h"
#include "Engine/Res/Resources.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/GameData.h"
#include "Script/Data/VocabularyData.h"
#include "Script/Data/WrongWordData.h"

namespace {

// Aborts rather than using assert, so a broken rule still ends the process when NDEBUG is defined.
void Check(bool ok) {
  if (!ok) std::abort();
}

std::filesystem::path& Root() {
  static std::filesystem::path root;
  return root;
}

// Truncating keeps the tail of a longer earlier input out of this one, and binary mode leaves line
// endings as given. The temporary stream closes at the end of the statement, so the bytes are in
// the file before a load reads it.
void Write(const std::string& name, std::string_view text) {
  std::ofstream(Root() / "VocabularyData" / name, std::ios::binary | std::ios::trunc)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Every input is written as five files: a memory-backed folder keeps that fast.
  std::error_code ec;
  std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
                                   ? std::filesystem::path("/dev/shm")
                                   : std::filesystem::temp_directory_path();
  std::string tmpl = (base / "pimo-wordfuzz-XXXXXX").string();
  // mkdtemp replaces the X's inside tmpl itself, so the string holds the real folder name only
  // after this call.
  if (!mkdtemp(tmpl.data())) std::abort();
  Root() = tmpl;
  std::filesystem::create_directories(Root() / "VocabularyData");
  Resources::SetRoot(Root().string());
  // Static because Prefs is handed its address and is used long after this function returns.
  static SettingsStore store;  // never opened: nothing is written
  Prefs::Use(&store);
  Log::SetEcho(false);
  // Registered after the first call of Root(), so at exit this handler runs before the static path
  // is destroyed.
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(Root(), ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  WordTable table = VocabularyData::ParseWordText(text);
  for (const auto& cols : table.lines) {
    Check(!cols.empty());
    for (const auto& c : cols) Check(c.find('\n') == std::string::npos && c.find('\t') == std::string::npos);
  }
  for (int column = 0; column <= 4; ++column) {
    StageWords w = VocabularyData::ParseStageText(text, column);
    Check(w.english.size() == w.meaning.size());
    // No line may vanish uncounted: 12 table lines that give 9 pairs must report 3 as skipped,
    // whichever column is asked for.
    Check(w.english.size() + static_cast<size_t>(w.skipped) == table.lines.size());
  }
  Check(VocabularyData::ParseOtherText(text).size() <= table.lines.size());

  // The same bytes as every file a round can read.
  Services::Current().game.reset();  // a new run of the game
  // Seeding from the input's size makes the random choices repeat when a saved input is run again.
  Random::Seed(static_cast<uint32_t>(size));
  // Gives -1 to 3, so values on both sides of zero are tried: a first byte of 7 gives 7 % 5 - 1 =
  // 1. Empty input has no first byte to read and uses 0.
  Prefs::SetInt("UserLan", size > 0 ? static_cast<int>(data[0] % 5) - 1 : 0);
  GameData::Current().GameMode = (size % 2) ? 4 : 1;
  for (const char* name : {"stage1", "stage10", "stage20", "other1", "Lother1"}) Write(name, text);
  VocabularyData& q = GameData::Current().QuestionData;
  q.LoadData(1);
  Check(q.EnglishList.size() == q.UserLanList.size());
  Check(q.EnglishList.empty() || q.EnglishList.size() == 10);
  Check(q.EnglishList.empty() || !q.OtherAnswerList.empty());
  q.TeachLoad(1);
  Check(q.EnglishList.size() == q.UserLanList.size());
  WrongWordData::WrongWord() = {{"cat", "dog"}, {"貓", "狗"}, {1, 2}};
  q.LoadData_WrongWord();
  // Only two wrong words were stored, yet the round must still come out with ten questions and
  // between 1 and 30 other answers.
  Check(q.EnglishList.size() == 10 && !q.OtherAnswerList.empty() && q.OtherAnswerList.size() <= 30);
  Log::Take();
  return 0;
}
