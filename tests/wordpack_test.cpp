// Word packs: the checker's rules, and a chosen pack's stages in a round.
#include <sys/wait.h>

#include <cstdio>
#include <set>

#include "Script/Data/VocabularyData.h"
#include "Script/Data/WordPackCheck.h"
#include "Script/Data/WordPacks.h"
#include "support/data_fixture.h"

namespace {

const std::vector<std::string> kAnimals = {
    "cat\t貓\t猫\tねこ",       "dog\t狗\t狗\tいぬ",     "fish\t魚\t鱼\tさかな",     "bird\t鳥\t鸟\tとり",
    "horse\t馬\t马\tうま",     "cow\t牛\t牛\tうし",     "pig\t豬\t猪\tぶた",        "sheep\t綿羊\t绵羊\tひつじ",
    "duck\t鴨子\t鸭子\tアヒル", "rabbit\t兔子\t兔子\tうさぎ",
};
const std::vector<std::string> kFruit = {
    "apple\t蘋果\t苹果\tりんご",  "pear\t梨子\t梨子\tなし",   "grape\t葡萄\t葡萄\tぶどう", "lemon\t檸檬\t柠檬\tレモン",
    "peach\t桃子\t桃子\tもも",    "melon\t甜瓜\t甜瓜\tメロン", "cherry\t櫻桃\t樱桃\tさくらんぼ",
    "banana\t香蕉\t香蕉\tバナナ", "mango\t芒果\t芒果\tマンゴー", "ice cream\t冰淇淋\t冰淇淋\tアイス",
};

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += (out.empty() ? "" : "\n") + l;
  return out;
}

// Runs `pimo --check-words DIR`; returns the exit status, the output in `out`.
int CheckWords(const std::string& dir, std::string& out) {
  std::string cmd = std::string(PIMO_BINARY) + " --check-words '" + dir + "' 2>&1";
  FILE* f = popen(cmd.c_str(), "r");
  char buf[4096];
  out.clear();
  while (size_t n = fread(buf, 1, sizeof buf, f)) out.append(buf, n);
  int status = pclose(f);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> With(std::vector<std::string> lines, size_t index, const std::string& line) {
  lines[index] = line;
  return lines;
}

TEST(WordPackCheckRules, EachBadLineIsNamedWithWhatIsWrong) {
  const WordPackCheck& check = WordPackCheck::Shared();
  ASSERT_TRUE(check.Ready());
  struct Case {
    const char* what;
    std::string text;
    int line;             // expected line of the first problem (0 = the whole file)
    const char* message;  // a part of its English text
  };
  const Case cases[] = {
      {"not a letter", Join(With(kAnimals, 2, "fi_sh\t魚\t鱼\tさかな")), 3, "letters a-z or A-Z"},
      {"too long", Join(With(kAnimals, 3, "red-headed finch\t紅頭雀\t红头雀\tとり")), 4, "2 to 14"},
      {"two spaces", Join(With(kAnimals, 3, "big  dog\t大狗\t大狗\tいぬ")), 4, "one space or one hyphen"},
      {"hyphen at the end", Join(With(kAnimals, 3, "yo-\t溜溜球\t悠悠球\tヨーヨー")), 4, "one space or one hyphen"},
      {"three columns", Join(With(kAnimals, 4, "horse\t馬\t马")), 5, "3 column(s)"},
      {"five columns", Join(With(kAnimals, 4, "horse\t馬\t马\tうま\tx")), 5, "5 column(s)"},
      {"empty column", Join(With(kAnimals, 5, "cow\t\t牛\tうし")), 6, "column 2 (traditional Chinese) is empty"},
      {"stray space", Join(With(kAnimals, 5, "cow\t牛 \t牛\tうし")), 6, "begins or ends with a space"},
      {"repeated word", Join(With(kAnimals, 9, "cat\t貓\t猫\tねこ")), 10, "already on line 1"},
      {"simplified in TW", Join(With(kAnimals, 6, "pig\t猪\t猪\tぶた")), 7, "has simplified characters: 猪"},
      {"traditional in CN", Join(With(kAnimals, 6, "pig\t豬\t豬\tぶた")), 7, "has traditional characters: 豬"},
      {"no CJK in JP", Join(With(kAnimals, 7, "sheep\t綿羊\t绵羊\tsheep")), 8, "Japanese meaning"},
      {"empty line", Join(With(kAnimals, 1, "")), 2, "empty"},
      {"nine lines", Join(std::vector<std::string>(kAnimals.begin(), kAnimals.end() - 1)), 0, "9 lines"},
      {"final line feed", Join(kAnimals) + "\n", 0, "ends with a line feed"},
      {"carriage returns", Join(kAnimals) + "\r", 0, "carriage return"},
      {"not UTF-8", Join(With(kAnimals, 0, "cat\t\xff\t猫\tねこ")), 0, "not UTF-8"},
      {"empty file", "", 0, "empty"},
      {"escape in a meaning", Join(With(kAnimals, 2, "fish\t魚\x1b[2J\t鱼\tさかな")), 3, "not printable"},
      {"bell in a meaning", Join(With(kAnimals, 2, "fish\t魚\t鱼\a\tさかな")), 3, "not printable"},
      {"C1 control", Join(With(kAnimals, 2, "fish\t魚\t鱼\tさか\xC2\x9Bな")), 3, "not printable"},
      {"right-to-left override", Join(With(kAnimals, 2, "fish\t\xE2\x80\xAE魚\t鱼\tさかな")), 3, "not printable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::map<std::string, std::string> seen;
    auto problems = check.CheckStage("stage2", c.text, seen);
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0].file, "stage2");
    EXPECT_EQ(problems[0].line, c.line);
    EXPECT_NE(problems[0].english.find(c.message), std::string::npos) << problems[0].english;
    EXPECT_FALSE(problems[0].traditional.empty());
    EXPECT_FALSE(problems[0].simplified.empty());
    const std::string shown = problems[0].Describe(false);
    if (c.line > 0) {
      EXPECT_NE(shown.find("stage2 line " + std::to_string(c.line) + ": "), std::string::npos) << shown;
      EXPECT_NE(shown.find("第 " + std::to_string(c.line) + " 行"), std::string::npos) << shown;
    }
  }
  std::map<std::string, std::string> seen, fresh;
  EXPECT_TRUE(check.CheckStage("stage2", Join(kFruit), fresh).empty());
  // Taiwan writes 床 and 吃, though OpenCC's s2t table turns them into 牀 and 喫.
  std::map<std::string, std::string> own;
  EXPECT_TRUE(check.CheckStage("stage4", Join(With(With(kFruit, 0, "eat\t吃東西\t吃东西\tたべる"), 1, "bed\t床\t床\tベッド")), own).empty());
  EXPECT_TRUE(check.CheckStage("stage1", Join(kAnimals), seen).empty());
  // A word of an earlier file of the pack.
  auto clash = check.CheckStage("stage3", Join(With(kFruit, 0, "dog\t狗\t狗\tいぬ")), seen);
  ASSERT_EQ(clash.size(), 1u);
  EXPECT_EQ(clash[0].line, 1);
  EXPECT_NE(clash[0].english.find("already in stage1"), std::string::npos) << clash[0].english;
}

// The game's own stages follow the rules a pack is held to (the pools
// beside them are no stage files).
TEST(WordPackCheckRules, TheShippedStagesPass) {
  auto problems = WordPackCheck::Shared().CheckFolder(std::string(PIMO_SOURCE_DIR) + "/Resources/VocabularyData");
  for (const auto& p : problems)
    EXPECT_TRUE(p.line == 0 && WordPackCheck::StageOfFileName(p.file) == 0 && p.file != "VocabularyData")
        << p.Describe(false);
}

TEST(WordPackCheckRules, StageFileNames) {
  for (const char* good : {"stage1", "stage9", "stage10", "stage40"}) EXPECT_GT(WordPackCheck::StageOfFileName(good), 0) << good;
  for (const char* bad : {"stage0", "stage41", "stage01", "stage", "stage1.txt", "Stage1", "other1", "stage-1"})
    EXPECT_EQ(WordPackCheck::StageOfFileName(bad), 0) << bad;
}

class WordPackTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    WriteResource("VocabularyData/stage1", Join(kAnimals));
    WriteResource("VocabularyData/stage2", Join(kAnimals));
  }
  void WritePack(const std::string& name, const std::string& file, const std::string& text) {
    auto p = DataPath(std::string(WordPacks::kFolder)) / name / file;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  static std::set<std::string> RoundWords(int stage) {
    VocabularyData v;
    v.LoadData(stage);
    return {v.EnglishList.begin(), v.EnglishList.end()};
  }
  static std::set<std::string> Words(const std::vector<std::string>& lines) {
    std::set<std::string> out;
    for (const auto& l : lines) out.insert(l.substr(0, l.find('\t')));
    return out;
  }
};

TEST_F(WordPackTest, AGoodPacksStageIsPlayedAndOthersStayBuiltIn) {
  WritePack("Class 2B", "stage1", Join(kFruit));
  WritePack("Class 2B", "notes.txt", "for the parents' evening");  // named, but blocks no stage
  EXPECT_EQ(WordPacks::List(), std::vector<std::string>{"Class 2B"});
  WordPacks::Choose("Class 2B");
  EXPECT_EQ(WordPacks::Chosen(), "Class 2B");

  EXPECT_EQ(RoundWords(1), Words(kFruit));
  EXPECT_EQ(RoundWords(2), Words(kAnimals)) << "a stage the pack leaves out stays built in";
  VocabularyData teach;
  teach.TeachLoad(1);
  EXPECT_EQ(teach.EnglishList.front(), "apple");

  auto problems = WordPacks::Check("Class 2B");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].file, "notes.txt");
}

TEST_F(WordPackTest, AnInvalidPackFileIsNeverLoaded) {
  WritePack("mine", "stage1", Join(With(kFruit, 4, "pea_ch\t桃子\t桃子\tもも")));
  WritePack("mine", "stage2", Join(With(kFruit, 0, "cat\t貓\t猫\tねこ")) + "\n");
  WordPacks::Choose("mine");
  Log::Take();
  EXPECT_EQ(RoundWords(1), Words(kAnimals));
  EXPECT_TRUE(Logged(Log::Take(), "the built-in stage stays"));
  EXPECT_EQ(RoundWords(2), Words(kAnimals));
}

TEST_F(WordPackTest, WithoutAChosenPackNothingChanges) {
  WritePack("mine", "stage1", Join(kFruit));
  EXPECT_FALSE(Prefs::HasKey(WordPacks::kSettingKey));
  EXPECT_EQ(RoundWords(1), Words(kAnimals));
  for (int index : {0, 2, -1}) {  // none, a pack that is gone, nonsense
    Prefs::SetInt(WordPacks::kSettingKey, index);
    EXPECT_EQ(WordPacks::Chosen(), "") << index;
    EXPECT_EQ(RoundWords(1), Words(kAnimals)) << index;
  }
  WordPacks::Choose("");
  EXPECT_FALSE(Prefs::HasKey(WordPacks::kSettingKey));
}

// The command a teacher runs: every problem on its own line with the file
// and line, in English and Chinese, and the exit status says valid or not.
TEST_F(WordPackTest, CheckWordsCommand) {
  WritePack("mine", "stage1", Join(kAnimals));
  WritePack("mine", "stage2", Join(With(kFruit, 2, "grape!\t葡萄\t葡萄\tぶどう")));
  const std::string pack = (DataPath(WordPacks::kFolder) / "mine").string();
  auto run = [&](std::string& out) { return CheckWords(pack, out); };
  std::string out;
  EXPECT_EQ(run(out), 1);
  EXPECT_NE(out.find("stage2 line 3: the English word \"grape!\""), std::string::npos) << out;
  EXPECT_NE(out.find("stage2 第 3 行：英文單字「grape!」"), std::string::npos) << out;
  EXPECT_EQ(out.find("stage1"), std::string::npos) << out;
  WritePack("mine", "stage2", Join(kFruit));
  EXPECT_EQ(run(out), 0) << out;
}

// A pack's bytes never reach the terminal as they are: control characters
// (an escape sequence, a NUL) are shown escaped, and the message goes on.
TEST_F(WordPackTest, CheckWordsShowsControlCharactersEscaped) {
  const std::string word = std::string("gr\x1b[2Jap") + '\0' + "e\x7f";
  WritePack("mine", "stage2", Join(With(kFruit, 2, word + "\t葡萄\t葡萄\tぶどう")));
  std::string out;
  EXPECT_EQ(CheckWords((DataPath(WordPacks::kFolder) / "mine").string(), out), 1);
  EXPECT_NE(out.find("\"gr\\x1b[2Jap\\x00e\\x7f\""), std::string::npos) << out;
  EXPECT_NE(out.find("「gr\\x1b[2Jap\\x00e\\x7f」"), std::string::npos) << out;  // the Chinese line too
  EXPECT_NE(out.find("1 problem(s)"), std::string::npos) << out;
  for (char c : out) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << out;
}

// The chosen pack is kept by its folder's name: packs added or removed
// around it never switch a child to other words.
TEST_F(WordPackTest, ThePackIsKeptByNameWhenOthersComeAndGo) {
  WritePack("mine", "stage1", Join(kFruit));
  WordPacks::Choose("mine");
  ASSERT_EQ(WordPacks::Chosen(), "mine");
  WritePack("aaa", "stage1", Join(kAnimals));  // sorts first
  EXPECT_EQ(WordPacks::Chosen(), "mine");
  EXPECT_EQ(RoundWords(1), Words(kFruit));
  std::filesystem::remove_all(DataPath(WordPacks::kFolder) / "aaa");
  EXPECT_EQ(WordPacks::Chosen(), "mine");
  // Saved and read back, the name is still there.
  ASSERT_TRUE(Prefs::Save());
  OpenStore();
  EXPECT_EQ(WordPacks::Chosen(), "mine");
  // A pack that is gone is none; choosing none forgets the name.
  std::filesystem::remove_all(DataPath(WordPacks::kFolder) / "mine");
  EXPECT_EQ(WordPacks::Chosen(), "");
  WordPacks::Choose("");
  for (const auto& [key, value] : Prefs::Store().All()) EXPECT_EQ(key.rfind("WordPack", 0), std::string::npos) << key;
}

// A position stored by an earlier version is read once, as the pack at that
// place, and kept by name from then on.
TEST_F(WordPackTest, AnOldPositionIsConvertedToTheName) {
  WritePack("first", "stage1", Join(kAnimals));
  WritePack("second", "stage1", Join(kFruit));
  Prefs::SetInt("WordPack", 2);
  EXPECT_EQ(WordPacks::Chosen(), "second");
  EXPECT_FALSE(Prefs::HasKey("WordPack"));
  WritePack("aaa", "stage1", Join(kAnimals));
  EXPECT_EQ(WordPacks::Chosen(), "second");
  EXPECT_EQ(RoundWords(1), Words(kFruit));
}

// Names stored that are not a pack name (edited by hand, damaged) read as none.
TEST_F(WordPackTest, ADamagedStoredNameIsNone) {
  WritePack("mine", "stage1", Join(kFruit));
  WordPacks::Choose("mine");
  for (int len : {0, -1, 100000, 2147483647}) {
    Prefs::SetInt(std::string(WordPacks::kNameKey), len);
    EXPECT_EQ(WordPacks::Chosen(), "") << len;
    EXPECT_EQ(RoundWords(1), Words(kAnimals)) << len;
  }
}

}  // namespace
