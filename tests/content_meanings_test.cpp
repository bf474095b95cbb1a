// Content lint: the meanings. A question shows a word's picture with its
// meaning, so two stage words with one meaning in a language leave the child
// guessing between them. Whether two words may stand on one question at all
// is the pair check's (tools/words/pairs.py --check, run by ctest beside this).

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/word_files.h"

namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(PIMO_SOURCE_DIR) / "Resources" / "VocabularyData";

// The meaning is shown with the picture: two stage words with one meaning in
// a language leave the child guessing between them ("leg" and "foot" both あし).
TEST(Meanings, EveryMeaningNamesOneWord) {
  const char* kColumns[] = {"", "TW", "CN", "JP"};
  for (int col = 1; col <= 3; ++col) {
    std::map<std::string, std::string> seen;
    for (int n = 1; n <= 40; ++n) {
      const std::string text = ReadFile(kData / ("stage" + std::to_string(n)));
      for (const auto& line : Split(text, '\n')) {
        const auto cols = Split(line, '\t');
        if (cols.size() <= static_cast<size_t>(col)) continue;
        auto [it, fresh] = seen.emplace(cols[col], cols[0]);
        EXPECT_TRUE(fresh) << kColumns[col] << " meaning " << cols[col] << " is given to both " << it->second << " and "
                           << cols[0];
      }
    }
  }
}

}  // namespace
