// Content lint: Chinese text the game writes itself uses full-width
// punctuation (，。！？：；（）) beside Chinese characters; English words and
// numbers keep their own. Checked in the text tables, the scenes' and
// prefabs' labels and the words' meanings.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "Script/Text/Text_GameMessage.h"
#include "Script/Text/Text_ItemName.h"
#include "Script/Text/Text_MainCatTalk.h"
#include "Script/Text/Text_Screens.h"
#include "support/word_files.h"

namespace fs = std::filesystem;

namespace {

const fs::path kResources = fs::path(PIMO_SOURCE_DIR) / "Resources";

// Lines whose wording, punctuation included, is kept letter for letter as
// the game has always shown them.
const std::set<std::string> kAsWritten = {
    "貓金幣不足!",
    "猫金币不足!",
    "購買成功!",
    "购买成功!",
    "《 感謝您的遊玩 》\n是否願意給我們5星評價鼓勵呢？\n\n(將贈送                   貓金幣！)",
    "《 感谢您的游玩 》\n是否愿意给我们5星评价鼓励呢？\n\n(将赠送                   猫金币！)",
    "進行挑戰須至少10個單字!",
    "进行挑战须至少10个单词!",
    "《感謝您的支持》\nFB按讚獲得貓金幣，是否前往?",
    "《感谢您的支持》\nFB按赞获得猫金币，是否前往?",
    "答錯的單字將會自動加入「錯誤單字本」中喔!",
    "答错的单词将会自动加入“错误单词本”中哦!",
};

// The code points of a UTF-8 string (bad bytes become U+FFFD).
std::u32string Decode(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

bool IsChinese(char32_t c) {
  return (c >= 0x3000 && c <= 0x303F) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF);
}
bool IsAsciiMark(char32_t c) {
  return c < 0x80 && std::string(",.!?:;()").find(static_cast<char>(c)) != std::string::npos;
}

// Empty when the text is right, else the first mark found with its neighbours.
std::string HalfWidthMark(const std::string& text) {
  if (kAsWritten.count(text)) return "";
  const std::u32string u = Decode(text);
  for (size_t i = 0; i < u.size(); ++i) {
    if (!IsAsciiMark(u[i])) continue;
    if ((i > 0 && IsChinese(u[i - 1])) || (i + 1 < u.size() && IsChinese(u[i + 1])))
      return std::string(1, static_cast<char>(u[i])) + " at " + std::to_string(i);
  }
  return "";
}

void Expect(const std::string& where, const std::string& text) {
  const std::string mark = HalfWidthMark(text);
  EXPECT_TRUE(mark.empty()) << where << ": \"" << text << "\" has a half-width " << mark;
}

// Every label's text in a scene or prefab file, wherever it hangs.
void Labels(const nlohmann::json& j, const std::string& where) {
  if (j.is_object()) {
    if (auto t = j.find("text"); t != j.end()) {
      if (t->is_string()) Expect(where, *t);
      if (t->is_object() && t->contains("value") && (*t)["value"].is_string()) Expect(where, (*t)["value"]);
    }
    for (const auto& [key, value] : j.items()) Labels(value, where);
  } else if (j.is_array()) {
    for (const auto& e : j) Labels(e, where);
  }
}

TEST(Punctuation, TheCheckTellsHalfWidthMarksBesideChinese) {
  struct Case {
    const char* text;
    bool right;
  } cases[] = {
      {"確定要離開遊戲嗎？", true},
      {"確定要離開遊戲嗎?", false},
      {"好,走吧", false},
      {"(將贈送)", false},
      {"「Cat」就是貓咪！", true},
      {"Hello, Pimo!", true},
      {"Bonjour是法文的你好喔！", true},
      {"3.5 秒", true},
      {"V 1.0.0", true},
  };
  for (const Case& c : cases) EXPECT_EQ(HalfWidthMark(c.text).empty(), c.right) << c.text;
}

TEST(Punctuation, TextTablesUseFullWidthMarks) {
  struct Table {
    const char* name;
    const std::vector<std::string>& tw;
    const std::vector<std::string>& cn;
  } tables[] = {{"Text_GameMessage", Text_GameMessage::TextTW, Text_GameMessage::TextCN},
                {"Text_ItemName", Text_ItemName::TextTW, Text_ItemName::TextCN},
                {"Text_MainCatTalk", Text_MainCatTalk::TextTW, Text_MainCatTalk::TextCN}};
  for (const Table& t : tables)
    for (const auto* rows : {&t.tw, &t.cn})
      for (size_t i = 0; i < rows->size(); ++i) Expect(std::string(t.name) + " row " + std::to_string(i), (*rows)[i]);
  for (int id = 0; id < 256; ++id)
    for (bool simplified : {false, true})
      Expect("Text_Screens " + std::to_string(id), Text_Screens::Get(static_cast<Text_Screens::Id>(id), simplified));
}

TEST(Punctuation, SceneAndPrefabLabelsUseFullWidthMarks) {
  for (const char* folder : {"Scenes", "Prefabs"})
    for (const auto& e : fs::directory_iterator(kResources / folder)) {
      if (e.path().extension() != ".json") continue;
      Labels(nlohmann::json::parse(ReadFile(e.path()), nullptr, true, true), e.path().filename().string());
    }
}

TEST(Punctuation, MeaningsUseFullWidthMarks) {
  for (const auto& e : fs::directory_iterator(kResources / "VocabularyData")) {
    const std::string text = ReadFile(e.path());
    for (const auto& line : Split(text, '\n')) {
      const auto cols = Split(line, '\t');
      for (size_t col = 1; col <= 2 && col < cols.size(); ++col)  // the traditional and simplified meanings
        Expect(e.path().filename().string() + " " + cols[0], cols[col]);
    }
  }
}

}  // namespace
