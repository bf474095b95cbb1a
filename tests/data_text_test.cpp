// The text tables: rows that must read exactly so, language choice, shapes,
// and no Chinese text outside them.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Script/Text/Text_GameMessage.h"
#include "Script/Text/Text_ItemName.h"
#include "Script/Text/Text_MainCatTalk.h"
#include "Script/Text/Text_Messages.h"
#include "support/data_fixture.h"

// Holds the text tables to their exact rows and keeps Chinese text from spreading outside them.
// The first tests read the traditional and simplified tables directly by row number, and later
// ones go through GetMessage and Name, which choose a table by the player's language. The second
// half is a small scanner of C++ source: it walks the code, skips comments, collects literals and
// decodes them in search of Chinese characters. It is first tried on short samples and then run
// over the game's own folders with a list of permitted literals.
class TextTest : public DataTest {};

TEST_F(TextTest, TablesHaveMatchingRows) {
  // Rows are found by number, so adding or removing one shifts all rows after it; the fixed sizes
  // make such a change show up here.
  EXPECT_EQ(Text_GameMessage::TextTW.size(), 29u);
  EXPECT_EQ(Text_ItemName::TextTW.size(), 33u);
  EXPECT_EQ(Text_MainCatTalk::TextTW.size(), 72u);
  EXPECT_EQ(Text_GameMessage::TextCN.size(), Text_GameMessage::TextTW.size());
  EXPECT_EQ(Text_ItemName::TextCN.size(), Text_ItemName::TextTW.size());
  EXPECT_EQ(Text_MainCatTalk::TextCN.size(), Text_MainCatTalk::TextTW.size());
  // An empty row could not be told from a row number outside the table, which also reads as empty.
  for (const auto* t : {&Text_GameMessage::TextTW, &Text_GameMessage::TextCN, &Text_ItemName::TextTW,
                        &Text_ItemName::TextCN, &Text_MainCatTalk::TextTW, &Text_MainCatTalk::TextCN})
    for (const auto& row : *t) EXPECT_FALSE(row.empty());
}

TEST_F(TextTest, MessageRowsThatMustReadExactly) {
  struct Row {
    int n;
    const char* tw;
    const char* cn;
  };
  const Row rows[] = {
      {0, "確認購買", "确认购买"},
      {1, "貓金幣不足!", "猫金币不足!"},
      {3, "《 感謝您的遊玩 》\n是否願意給我們5星評價鼓勵呢？\n\n(將贈送                   貓金幣！)",
       "《 感谢您的游玩 》\n是否愿意给我们5星评价鼓励呢？\n\n(将赠送                   猫金币！)"},
      {5, "進行挑戰須至少10個單字!", "进行挑战须至少10个单词!"},
      {16, "PimoLINE貼圖", "PimoLINE贴图"},
      {20, "Easy完成度", "Easy完成度"},
      {24, "Pimo的更衣間", "Pimo的更衣间"},
      {25, "無錯誤單字紀錄", "无错误单词纪录"},
      {27, "《感謝您的支持》\nFB按讚獲得貓金幣，是否前往?", "《感谢您的支持》\nFB按赞获得猫金币，是否前往?"},
      {28, "遊戲支援&建議", "游戏支援&建议"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.n);
    EXPECT_EQ(Text_GameMessage::TextTW[r.n], r.tw);
    EXPECT_EQ(Text_GameMessage::TextCN[r.n], r.cn);
  }
  // The gap the question box fills with the coin amount.
  const std::string& row3 = Text_GameMessage::TextTW[3];
  // The gap is built from its width, 19 spaces, so the number is visible here and does not hide
  // inside a literal.
  EXPECT_NE(row3.find("(將贈送" + std::string(19, ' ') + "貓金幣！)"), std::string::npos);
  EXPECT_NE(row3.find("\n\n"), std::string::npos);
}

TEST_F(TextTest, HatNames) {
  EXPECT_EQ(Text_ItemName::TextTW[0], "無");
  EXPECT_EQ(Text_ItemName::TextCN[0], "无");
  EXPECT_EQ(Text_ItemName::TextTW[19], "航海帽");
  // This name is written with the same characters in both scripts, so equal rows are right here.
  EXPECT_EQ(Text_ItemName::TextCN[19], Text_ItemName::TextTW[19]);
  EXPECT_EQ(Text_ItemName::TextTW[32], "王者皇冠");
  EXPECT_EQ(Text_ItemName::TextCN[25], "假发");
  // UserLanguage is still unset in this test, so Name resolves it from the store and reads the
  // simplified table.
  Prefs::SetInt("UserLan", 1);
  EXPECT_EQ(Text_ItemName::Name(17), "圣诞帽");
  // The table has rows 0 to 32, so 33 is the first number past its end.
  EXPECT_EQ(Text_ItemName::Name(33), "");
}

TEST_F(TextTest, CatLinesThatMustReadExactly) {
  const std::vector<std::string> greetings = {"HI！",
                                              "YO！",
                                              "ALOHA！",
                                              "Hello！",
                                              "Bonjour~",
                                              "Have fun!",
                                              "Hi, there!",
                                              "Konnichiwa.",
                                              "How's going?",
                                              "I feel GOOD!",
                                              "Anything new?",
                                              "Hey! Meow's up?",
                                              "How's your day?",
                                              "Nice to meet you！",
                                              "So Me Me, Fa Re Re~~",
                                              "Good to see you again!",
                                              "You look great today! =^..^=",
                                              "Hello！你好阿！"};
  // The 18 greetings fill rows 0 to 17 and read the same in both tables.
  for (size_t i = 0; i < greetings.size(); ++i) {
    EXPECT_EQ(Text_MainCatTalk::TextTW[i], greetings[i]) << i;
    EXPECT_EQ(Text_MainCatTalk::TextCN[i], greetings[i]) << i;
  }
  const std::map<int, std::string> quoted = {
      {19, "Hola~~是西班牙文的你好！"},
      {20, "我最愛吃小點心，點心的英文是「Snack」。"},
      {23, "喵！"},
      {24, "加油！"},
      {45, "記得到我Facebook粉絲頁按個讚喔！"},
      {50, "遊戲中越快答對，得到的分數越高呢！"},
      {53, "右上角的「設定」中可以調整聲音設定喔～"},
      {55, "答錯的單字將會自動加入「錯誤單字本」中喔!"},
      {56, "可以從左上角的「玩家資訊」中，看到目前的各項成績喔～"},
  };
  // These rows are compared in the traditional table only.
  for (const auto& [n, text] : quoted) EXPECT_EQ(Text_MainCatTalk::TextTW[n], text) << n;
}

TEST_F(TextTest, CatLinesTrailingSpacesAndDoubles) {
  const auto& tw = Text_MainCatTalk::TextTW;
  const auto& cn = Text_MainCatTalk::TextCN;
  for (size_t i = 0; i < tw.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(tw[i].back(), ' ');
    // In the simplified table exactly rows 20, 22 and 58 end in a space, and trimming them would
    // fail here. back() needs a row that is not empty.
    EXPECT_EQ(cn[i].back() == ' ', i == 20 || i == 22 || i == 58);
  }
  // Exactly these rows repeat the row before them, in both tables.
  const std::set<size_t> doubles = {36, 63, 66, 68, 70};
  for (const auto* t : {&tw, &cn}) {
    std::map<std::string, std::vector<size_t>> seen;
    // Row numbers are added in rising order, so at[0] is the earlier row of a pair.
    for (size_t i = 0; i < t->size(); ++i) seen[(*t)[i]].push_back(i);
    std::set<size_t> repeats;
    for (const auto& [text, at] : seen) {
      // A text may occur twice at most; a third copy would be drawn more often than the pairs.
      ASSERT_LE(at.size(), 2u) << text;
      if (at.size() == 2) {
        EXPECT_EQ(at[1], at[0] + 1) << text;
        repeats.insert(at[1]);
      }
    }
    EXPECT_EQ(repeats, doubles);
  }
}

TEST_F(TextTest, LanguageChoosesTheTable) {
  struct Case {
    int userLan;
    bool simplified;
  };
  // Only "CN" reads the simplified rows; "JP" and unknown values read the traditional ones.
  const Case cases[] = {{0, false}, {1, true}, {2, false}, {5, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.userLan);
    // The language is kept once resolved, so without this the later cases would all read the first
    // one's table.
    GameData::Current().UserLanguage.reset();
    Prefs::SetInt("UserLan", c.userLan);
    const auto& gm = c.simplified ? Text_GameMessage::TextCN : Text_GameMessage::TextTW;
    const auto& ct = c.simplified ? Text_MainCatTalk::TextCN : Text_MainCatTalk::TextTW;
    for (int i = 0; i < 29; ++i) EXPECT_EQ(Text_GameMessage::GetMessage(i), gm[i]);
    for (int i = 0; i < 72; ++i) EXPECT_EQ(Text_MainCatTalk::GetMessage(i), ct[i]);
    // The first GetMessage above resolved the language as a side effect.
    EXPECT_TRUE(GameData::Current().UserLanguage.has_value());
  }
  // A language set by the settings panel wins over the store.
  GameData::Current().UserLanguage = "CN";
  Prefs::SetInt("UserLan", 0);
  EXPECT_EQ(Text_GameMessage::GetMessage(6), "答错单词一览");
}

TEST_F(TextTest, RowsOutsideTheTablesAreEmpty) {
  for (int n : {-1, 29, 1000}) EXPECT_EQ(Text_GameMessage::GetMessage(n), "") << n;
  for (int n : {-1, 72}) EXPECT_EQ(Text_MainCatTalk::GetMessage(n), "") << n;
  // Three refused rows in one table and two in the other: one log line for each.
  EXPECT_EQ(Log::Take().size(), 5u);
}

TEST_F(TextTest, DoubledCatLinesComeUpTwiceAsOften) {
  const int draws = 72000;
  std::map<std::string, int> count;
  // With 72 rows and 72000 draws a row is expected 1000 times. Counting by text puts rows 62 and
  // 63, which read the same, under one key with 2000.
  for (int i = 0; i < draws; ++i)
    ++count[Text_MainCatTalk::GetMessage(Random::Range(0, static_cast<int>(Text_MainCatTalk::TextTW.size())))];
  double once = count[Text_MainCatTalk::TextTW[61]];
  double twice = count[Text_MainCatTalk::TextTW[62]];
  // Expected 1000 and 2000; five standard deviations either way.
  EXPECT_NEAR(once, 1000, 160);
  // The standard deviation is about 44 for the doubled line and 31 for the single one, so five of
  // them make 220 and roughly 160.
  EXPECT_NEAR(twice, 2000, 220);
}

TEST(MessagesTest, ValuesGoInInOrderAndAsTheyAre) {
  // A folder's name may hold braces of its own: they are not places for values.
  const auto said = Text_Messages::Get(Text_Messages::Id::FileLine, {"st{}age", "4"});
  // Values fill the {} places from left to right, and inserted text is not searched again.
  // Otherwise the 4 would land inside the folder's name and give "st4age line {}".
  EXPECT_EQ(said.en, "st{}age line 4");
  EXPECT_EQ(said.tw, "st{}age 第 4 行");
  // A value in each language (a column's name) goes into each its own.
  const auto column = Text_Messages::Get(Text_Messages::Id::ColumnEmpty,
                                         {"2", Text_Messages::Get(Text_Messages::Id::ColumnTraditional)});
  // The plain "2" goes into all three languages, while the column's name is itself a message and
  // brings its own wording for each.
  EXPECT_EQ(column.en, "column 2 (traditional Chinese) is empty");
  EXPECT_EQ(column.tw, "第 2 欄（繁體中文）是空的");
  EXPECT_EQ(column.cn, "第 2 栏（繁体中文）是空的");
}

// ---- Chinese outside the tables -------------------------------------------
//
// The words a child or a grown-up reads come from the tables in Script/Text.
// Elsewhere in the game's code a Chinese character may stand in a comment,
// in a log line, or in one of the few places listed below.

namespace {

// The line is the one the literal starts on, counted from 1. The text is kept as written in the
// source, with its escapes but without its quotes.
struct Finding {
  int line;
  std::string literal;
};

bool IsHan(char32_t c) {
  // Only ideographs count. Chinese punctuation and full-width signs lie outside these ranges, so a
  // literal with nothing else from Chinese passes.
  return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0x20000 && c <= 0x3FFFF);
}

// The code points of a literal's text, its \u and \U escapes decoded.
bool HasHan(const std::string& text) {
  // The loop has no step of its own: i moves by n, the length of the character or escape just
  // read.
  for (size_t i = 0; i < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    char32_t c = b;
    size_t n = 1;
    if (b == '\\' && i + 1 < text.size() && (text[i + 1] == 'u' || text[i + 1] == 'U')) {
      const size_t digits = text[i + 1] == 'u' ? 4 : 8;
      c = static_cast<char32_t>(std::strtoul(text.substr(i + 2, digits).c_str(), nullptr, 16));
      n = 2 + digits;
    } else if (b == '\\') {
      n = 2;
    } else if (b >= 0xF0) {
      // The first byte tells the length and gives the top bits. For E5 AE B6 that is 5, and the
      // two bytes after it bring c to 0x5BB6.
      n = 4, c = b & 0x07;
    } else if (b >= 0xE0) {
      n = 3, c = b & 0x0F;
    } else if (b >= 0xC0) {
      n = 2, c = b & 0x1F;
    }
    // Only real UTF-8 sequences take on following bytes. An escape also has n above 1, but its
    // code is already complete. The bound on i + k covers a sequence cut off by the end of the
    // text.
    if (b >= 0xC0)
      for (size_t k = 1; k < n && i + k < text.size(); ++k) c = (c << 6) | (text[i + k] & 0x3F);
    if (IsHan(c)) return true;
    i += n;
  }
  return false;
}

// The string and character literals of C++ source holding Chinese, but
// those in a statement that writes to the log.
std::vector<Finding> ChineseOutsideLogs(const std::string& src) {
  std::vector<Finding> out;
  std::string statement;  // the code of the statement so far, without comments or literals
  int line = 1;
  // The cast matters because isxdigit is undefined for negative values, which the bytes of UTF-8
  // text can be where char is signed.
  auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  for (size_t i = 0; i < src.size(); ++i) {
    const char c = src[i];
    if (c == '\n') ++line;
    if (src.compare(i, 2, "//") == 0) {
      while (i < src.size() && src[i] != '\n') ++i;
      // The inner loop stops on the newline and the for step then jumps over it, so it has to be
      // counted here.
      ++line;
      continue;
    }
    if (src.compare(i, 2, "/*") == 0) {
      const size_t end = src.find("*/", i + 2);
      line += static_cast<int>(
          std::count(src.begin() + i, src.begin() + (end == std::string::npos ? src.size() : end), '\n'));
      // i is left on the closing slash, and the loop's step moves past it. A comment that never
      // closes runs to the end of the source.
      i = end == std::string::npos ? src.size() : end + 1;
      continue;
    }
    // 999'999 is a number, u8'a' a character.
    const bool separator = c == '\'' && i > 0 && hex(src[i - 1]) && !(src[i - 1] == '8' && i > 1 && src[i - 2] == 'u');
    if ((c == '"' || c == '\'') && !separator) {
      // Remembered now, because line moves on below when a raw string spans several lines.
      const int at = line;
      std::string text;
      if (c == '"' && i > 0 && src[i - 1] == 'R') {  // R"delimiter( ... )delimiter"
        const size_t open = src.find('(', i);
        // The literal ends only at its own delimiter: for R"x( that is )x", so a plain )" inside
        // is part of the text.
        const std::string close = ")" + src.substr(i + 1, open - i - 1) + "\"";
        const size_t end = src.find(close, open);
        text = src.substr(open + 1, end - open - 1);
        i = end + close.size() - 1;
      } else {
        size_t j = i + 1;
        for (; j < src.size() && src[j] != c; ++j) {
          if (src[j] == '\\') text += src[j++];
          text += src[j];
        }
        i = j;
      }
      line += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
      // The statement is searched and not just the line, so a literal on a later line of the same
      // log call, or wrapped in std::string( ), is still recognised as logged.
      if (HasHan(text) && statement.find("Log::Write(") == std::string::npos) out.push_back({at, text});
      continue;
    }
    // The end of a statement forgets its Log::Write, or literals in the code after it would be
    // excused as well.
    if (c == ';' || c == '{' || c == '}')
      statement.clear();
    else
      statement += c;
  }
  return out;
}

}  // namespace

TEST(ChineseOutsideTheTables, TheScanFindsLiteralsButNotCommentsOrLogLines) {
  const struct {
    const char* src;
    // The line numbers also test the counting across comments and literals. An empty list means
    // that nothing may be reported.
    std::vector<int> lines;  // where it must find Chinese
  } cases[] = {
      {"Say(\"家長\");", {1}},
      {"// 家長\n/* 家長\n */ int a = 999'999;", {}},
      {"Log::Write(\"讀取\" +\n  std::string(\"廣告\"));", {}},
      {"Log::Write(x);\nf(\"聽力\");", {2}},
      {"f(u8'a', U'\\u5E8A');\nf(R\"x(一)\" )x\");", {1, 2}},
      {"const char* s = \"a\\\"家\";", {1}},
  };
  for (const auto& c : cases) {
    std::vector<int> lines;
    for (const Finding& f : ChineseOutsideLogs(c.src)) lines.push_back(f.line);
    EXPECT_EQ(lines, c.lines) << c.src;
  }
}

TEST(ChineseOutsideTheTables, TheGamesCodeHoldsNone) {
  namespace fs = std::filesystem;
  // file -> its literals that may stay, and why
  const std::map<std::string, std::set<std::string>> allowed = {
      // Logged by the quizzes' start when the stage was not loaded.
      {"Script/Main/Main_Game1.cpp", {"無關卡資料,預設為第一關"}},
      {"Script/Main/Main_Game3.cpp", {"無關卡資料,預設為第一關"}},
      // A way of playing's name in the log.
      {"Script/Data/GameData.cpp", {"聽力"}},
      // Characters the script check lets through, not words to read.
      {"Script/Data/WordPackCheck.cpp", {"床", "吃"}},
  };
  const fs::path root = PIMO_SOURCE_DIR;
  // With a wrong root the test stops here with a clear failure, before the folder walk below could
  // throw.
  ASSERT_TRUE(fs::is_directory(root / "Script/Text"));
  for (const char* dir : {"App", "Engine", "Script"}) {
    for (const auto& e : fs::recursive_directory_iterator(root / dir)) {
      const std::string ext = e.path().extension().string();
      if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      // The generic form uses forward slashes on all platforms, which the keys of allowed and the
      // prefix test on the next line rely on.
      const std::string rel = fs::relative(e.path(), root).generic_string();
      if (rel.rfind("Script/Text/", 0) == 0) continue;
      std::ifstream in(e.path(), std::ios::binary);
      // The extra parentheses around the first iterator keep this from being parsed as a function
      // declaration.
      const std::string src((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // An entry excuses only the exact literals listed for that file; other Chinese text in the
      // same file is still reported. The failure does not stop the test, so one run lists all the
      // places.
      auto it = allowed.find(rel);
      for (const Finding& f : ChineseOutsideLogs(src))
        if (it == allowed.end() || !it->second.count(f.literal))
          ADD_FAILURE() << rel << ":" << f.line << ": \"" << f.literal
                        << "\" belongs in a text table in Script/Text (or in a log line)";
    }
  }
}
