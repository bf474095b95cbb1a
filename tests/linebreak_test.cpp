// Line breaking for mixed Chinese and English labels, with every character
// one unit wide.
#include <gtest/gtest.h>

#include "Engine/Render/LineBreak.h"

namespace {

int Width(const std::string& s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;  // code points
  return n;
}

std::string Lines(const std::string& text, int width) {
  std::string out;
  for (const auto& l : BreakLines(text, width, Width)) out += "[" + l + "]";
  return out;
}

TEST(LineBreak, WordsStayWholeAndPunctuationStaysPut) {
  struct Case {
    const char* text;
    int width;
    const char* lines;
  } cases[] = {
      {"點心的英文是「Snack」。", 8, "[點心的英文是][「Snack」。]"},
      // The last line is never one lone character with its punctuation.
      {"每天学几个单词，英文就会越来越好哦！", 8, "[每天学几个单词，][英文就会越来越][好哦！]"},
      {"我最喜歡跟你一起學英文了！", 11, "[我最喜歡跟你一起學英][文了！]"},
      {"一二三！", 2, "[一二][三！]"},  // nothing the line above could give that still fits
      {"How's going?", 8, "[How's][going?]"},
      {"Nice to meet you !", 12, "[Nice to meet][you !]"},
      {"我最喜歡 sunny days", 10, "[我最喜歡 sunny][days]"},
      {"短句", 10, "[短句]"},
      {"abcdefghijkl", 5, "[abcde][fghij][kl]"},                              // only a word wider than the line is cut
      {"存到 pimo-progress-1.json。", 22, "[存到][pimo-progress-1.json。]"},  // a file name stays whole
      {"已存到pimo.json裡", 10, "[已存到][pimo.json裡]"},
      {"一二\n三四五六", 3, "[一二][三四][五六]"},
      {"", 5, "[]"},
  };
  for (const auto& c : cases) EXPECT_EQ(Lines(c.text, c.width), c.lines) << c.text;
}

}  // namespace
