// Word lists: parsing, round loads, distractor pools, replays, teaching loads.
#include <map>
#include <set>

#include "Script/Data/VocabularyData.h"
#include "Script/Data/WrongWordData.h"
#include "support/data_fixture.h"

namespace {

// "w1\tTW1\tCN1\tJP1\n..." with a prefix per stage so words can be traced.
std::string StageText(const std::string& prefix, int lines) {
  // For prefix "w" and two lines this gives "w0\t繁w0\t简w0\t日w0\nw1\t繁w1\t简w1\t日w1". Each meaning
  // is a mark for its column followed by the English word, so a test can tell both the column and
  // the row a meaning came from.
  std::string text;
  for (int i = 0; i < lines; ++i) {
    // The line feed goes between lines, not after the last, so a file of ten lines has no empty
    // eleventh one.
    if (i) text += '\n';
    std::string n = std::to_string(i);
    text += prefix + n + "\t" + "繁" + prefix + n + "\t" + "简" + prefix + n + "\t" + "日" + prefix + n;
  }
  return text;
}

// A pool file in which only the first column counts. The second column is there to prove that
// ParseOtherText drops it: if it leaked through, "ignored" would turn up in the pools.
std::string OtherText(const std::string& prefix, int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    if (i) text += '\n';
    text += prefix + std::to_string(i) + "\tignored";
  }
  return text;
}

// Compares lists whose order is random. A multiset keeps repeats, so a word drawn twice or lost
// still makes the comparison fail.
std::multiset<std::string> AsSet(const std::vector<std::string>& v) { return {v.begin(), v.end()}; }

}  // namespace

class VocabularyTest : public DataTest {
 protected:
  VocabularyData& q = GameData::Current().QuestionData;
};

// The first half checks the raw split into lines and columns, the second the stage parser that
// picks one meaning column from them.
TEST(WordFileParsing, LinesAndColumns) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::vector<std::string>> lines;
  };
  // Empty lines vanish and a carriage return is cut off, but empty columns stay because the column
  // position decides the language. "\t\tx\t" has three tabs and so four columns, the last one
  // empty.
  const Case cases[] = {
      {"plain", "cat\t貓\t猫\tねこ\ndog\t狗", {{"cat", "貓", "猫", "ねこ"}, {"dog", "狗"}}},
      {"empty", "", {}},
      {"final line feed", "cat\n", {{"cat"}}},
      {"empty lines", "\n\ncat\n\n", {{"cat"}}},
      {"carriage returns", "cat\t貓\r\ndog\r\n", {{"cat", "貓"}, {"dog"}}},
      {"empty columns", "\t\tx\t", {{"", "", "x", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VocabularyData::ParseWordText(c.text).lines, c.lines);
  }
  // Lines too short for the language, or without a word, are left out whole.
  StageWords w = VocabularyData::ParseStageText("cat\t貓\t猫\ndog\t狗\n\t無\nfox\t狐\t狐\tきつね", 2);
  // Columns count from 0, so 2 asks for the third one. "dog\t狗" ends at column 1 and "\t無" has no
  // word, which leaves cat and fox with 猫 and 狐. The English and meaning lists must lose the same
  // lines, or every later pair would shift.
  EXPECT_EQ(w.english, (std::vector<std::string>{"cat", "fox"}));
  EXPECT_EQ(w.meaning, (std::vector<std::string>{"猫", "狐"}));
  EXPECT_EQ(w.skipped, 2);
}

TEST_F(VocabularyTest, RoundOfTenPairsWordsWithTheMeaningsOfTheLanguage) {
  WriteResource("VocabularyData/stage3.txt", StageText("w", 10));
  WriteResource("VocabularyData/other3.txt", OtherText("o", 5));
  const std::pair<int, const char*> lans[] = {{0, "繁"}, {1, "简"}, {2, "日"}, {7, "繁"}};
  for (auto [lan, mark] : lans) {
    SCOPED_TRACE(lan);
    Prefs::SetInt("UserLan", lan);
    q.LoadData(3);
    ASSERT_EQ(q.EnglishList.size(), 10u);
    ASSERT_EQ(q.UserLanList.size(), 10u);
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(q.UserLanList[i], mark + q.EnglishList[i]);
    EXPECT_EQ(AsSet(q.EnglishList), AsSet(VocabularyData::ParseOtherText(StageText("w", 10))));
  }
  EXPECT_TRUE(GameData::Current().IfLoadStageData);
}

// Thirty lines are more than a round needs, so this covers the choice of words as well as their
// order.
TEST_F(VocabularyTest, RoundDrawsTenDifferentWordsInRandomOrder) {
  WriteResource("VocabularyData/stage1.txt", StageText("w", 30));
  WriteResource("VocabularyData/other1.txt", OtherText("o", 5));
  std::set<std::vector<std::string>> orders;
  for (int seed = 0; seed < 20; ++seed) {
    // A fixed seed makes each of the twenty draws repeatable, so a failure can be run again.
    Random::Seed(seed);
    q.LoadData(1);
    ASSERT_EQ(q.EnglishList.size(), 10u);
    // A set drops repeats, so ten left means that the ten words differ.
    EXPECT_EQ(std::set<std::string>(q.EnglishList.begin(), q.EnglishList.end()).size(), 10u);
    orders.insert(q.EnglishList);
  }
  // The bound sits below twenty so that a few seeds may give the same list, while a draw that
  // ignores the generator gives one order and fails.
  EXPECT_GT(orders.size(), 15u);
}

TEST_F(VocabularyTest, DistractorFileOfEachStage) {
  const std::map<int, std::vector<int>> table = {
      {1, {1, 7, 12, 21, 31}},
      {2, {2, 14, 23}},
      {3, {3, 11}},
      {4, {4, 9, 13, 22, 27}},
      {5, {5, 10, 17, 33}},
      {6, {8, 15, 25}},
      {7, {16, 24, 32}},
      {8, {18, 29, 34}},
      {9, {26}},
      {10, {37}},
      {11, {28}},
      {12, {35}},
      {13, {6, 19}},
      {14, {20, 40}},
      {15, {38}},
      {16, {39}},
      {17, {36}},
      {18, {30}},
  };
  std::set<int> seen;
  for (const auto& [k, stages] : table)
    for (int s : stages) {
      EXPECT_EQ(VocabularyData::DistractorFileOf(s), k) << "stage " << s;
      seen.insert(s);
    }
  EXPECT_EQ(seen.size(), 40u);
  EXPECT_EQ(VocabularyData::DistractorFileOf(0), 0);
  EXPECT_EQ(VocabularyData::DistractorFileOf(41), 0);
}

TEST_F(VocabularyTest, ListeningRoundsUseTheListeningPools) {
  WriteResource("VocabularyData/stage6.txt", StageText("a", 10));
  WriteResource("VocabularyData/stage19.txt", StageText("b", 10));
  WriteResource("VocabularyData/other13.txt", OtherText("o", 4));
  WriteResource("VocabularyData/Lother13.txt", OtherText("L", 6));

  q.LoadData(19);
  EXPECT_EQ(q.OtherNum, 13);
  EXPECT_EQ(AsSet(q.OtherAnswerList), AsSet(VocabularyData::ParseOtherText(OtherText("o", 4))));

  Log::Take();
  GameData::Current().GameMode = 4;
  q.LoadData(6);
  EXPECT_EQ(q.OtherNum, 13);
  EXPECT_EQ(AsSet(q.OtherAnswerList), AsSet(VocabularyData::ParseOtherText(OtherText("L", 6))));
  EXPECT_TRUE(Logged(Log::Take(), "聽力模式"));
}

TEST_F(VocabularyTest, DistractorPoolIsAShuffleOfTheWholeFile) {
  WriteResource("VocabularyData/stage8.txt", StageText("w", 10));
  WriteResource("VocabularyData/other6.txt", OtherText("o", 25) + "\no3");  // a word twice stays twice
  q.LoadData(8);
  // No cut to ten here, unlike the questions: 25 lines and the extra "o3" make 26 entries.
  EXPECT_EQ(q.OtherAnswerList.size(), 26u);
  auto expected = AsSet(VocabularyData::ParseOtherText(OtherText("o", 25)));
  expected.insert("o3");
  EXPECT_EQ(AsSet(q.OtherAnswerList), expected);
  // Counts different words apart from those passed in. The 26 entries hold 25 different words;
  // without "o3" that is 24, and without "o4" as well it is 23.
  EXPECT_EQ(q.DistinctOthers("o3"), 24);
  EXPECT_EQ(q.DistinctOthers("o3", "o4"), 23);
}

TEST_F(VocabularyTest, ShortOrMissingFilesLoadWhatTheyCan) {
  // A stage that lost its file keeps the previous lists.
  WriteResource("VocabularyData/stage2.txt", StageText("w", 10));
  WriteResource("VocabularyData/other2.txt", OtherText("o", 5));
  // A good load first, so that there are lists to keep when the next stage turns out to have no
  // file.
  q.LoadData(2);
  auto before = q.EnglishList;
  Log::Take();
  // Stage 23 has no word file, yet its pool is still looked up and loaded. The questions and the
  // pool therefore succeed or fail independently.
  q.LoadData(23);
  EXPECT_EQ(q.EnglishList, before);
  auto lines = Log::Take();
  EXPECT_TRUE(Logged(lines, "無VocabularyData資料"));
  EXPECT_EQ(q.OtherNum, 2);  // stage 23 shares pool 2
  EXPECT_EQ(q.OtherAnswerList.size(), 5u);

  // Fewer than ten usable lines: the round asks those, some twice, so the
  // quiz screens still get ten questions.
  WriteResource("VocabularyData/stage4.txt", "cat\t貓\t猫\tねこ\ndog\nfish\t魚\t鱼\tさかな\n");
  // "dog" has no meaning column and is skipped, so cat and fish have to fill ten places.
  q.LoadData(4);
  ASSERT_EQ(q.EnglishList.size(), 10u);
  ASSERT_EQ(q.UserLanList.size(), 10u);
  EXPECT_EQ(std::set<std::string>(q.EnglishList.begin(), q.EnglishList.end()), (std::set<std::string>{"cat", "fish"}));
  // Repeated words must bring their own meaning along, so the pairing is checked at every place.
  for (size_t i = 0; i < q.EnglishList.size(); ++i)
    EXPECT_EQ(q.UserLanList[i], q.EnglishList[i] == "cat" ? "貓" : "魚");
  // Pool 4 is missing: the round's own words stand in, with a log line.
  EXPECT_EQ(AsSet(q.OtherAnswerList), AsSet(q.EnglishList));
  lines = Log::Take();
  EXPECT_TRUE(Logged(lines, "other4"));
  EXPECT_TRUE(Logged(lines, "only 2 usable words"));
  // The pool has ten entries but only two different words, so without "cat" just "fish" is left.
  // The size of the pool alone does not tell how many wrong answers it can supply.
  EXPECT_EQ(q.DistinctOthers("cat"), 1);

  // An empty pool file is no better than a missing one.
  WriteResource("VocabularyData/other4.txt", "\n\n");
  // Two line feeds parse to no words at all, so the ten words of the round stand in again.
  q.LoadData(4);
  EXPECT_EQ(q.OtherAnswerList.size(), 10u);

  // A stage number outside the table keeps the pool number in use.
  q.LoadData(99);
  EXPECT_EQ(q.OtherNum, 4);
}

TEST_F(VocabularyTest, ReplayAsksTheNotebookWithAPoolFromThreeStages) {
  for (int s = 1; s <= 29; ++s)
    WriteResource("VocabularyData/stage" + std::to_string(s), StageText("s" + std::to_string(s) + "_", 12));
  auto& book = WrongWordData::WrongWord();
  for (int i = 0; i < 10; ++i) WrongWordData::AddWrongWord("word" + std::to_string(i), "義" + std::to_string(i));
  book.WrongCount[3] = 5;

  for (int seed = 0; seed < 10; ++seed) {
    SCOPED_TRACE(seed);
    Random::Seed(seed);
    GameData::Current().GameMode = 4;  // replays never use listening pools
    q.LoadData_WrongWord();
    ASSERT_EQ(q.EnglishList.size(), 10u);
    EXPECT_EQ(AsSet(q.EnglishList), AsSet(book.EnglishList));
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ("義" + q.EnglishList[i].substr(4), q.UserLanList[i]);

    ASSERT_EQ(q.OtherAnswerList.size(), 30u);
    std::map<int, std::set<std::string>> byStage;
    for (const auto& w : q.OtherAnswerList) {
      int stage = std::stoi(w.substr(1, w.find('_') - 1));
      int line = std::stoi(w.substr(w.find('_') + 1));
      EXPECT_LT(line, 10) << w;  // the first ten lines only
      byStage[stage].insert(w);
    }
    ASSERT_EQ(byStage.size(), 3u);
    auto it = byStage.begin();
    const std::pair<int, int> ranges[] = {{1, 9}, {10, 19}, {20, 29}};
    for (auto [lo, hi] : ranges) {
      EXPECT_GE(it->first, lo);
      EXPECT_LE(it->first, hi);
      EXPECT_EQ(it->second.size(), 10u);
      ++it;
    }
  }
  EXPECT_TRUE(GameData::Current().IfLoadStageData);
}

// A notebook may hold words that left the lists; the replay keeps the words
// they could be taken for out of its pool and fills it from other stages.
TEST_F(VocabularyTest, ReplayKeepsRetiredWordsApartFromTheirLookAlikes) {
  for (int s = 1; s <= 29; ++s)
    WriteResource("VocabularyData/stage" + std::to_string(s), StageText("s" + std::to_string(s) + "_", 12));
  // "bird" looks like line 0 of every stage, "plant" like lines 1 to 4.
  std::string bird = "bird", plant = "plant";
  for (int s = 1; s <= 29; ++s) {
    const std::string p = "\ts" + std::to_string(s) + "_";
    bird += p + "0";
    for (int i = 1; i <= 4; ++i) plant += p + std::to_string(i);
  }
  WriteResource("VocabularyData/apart", bird + "\n" + plant + "\nzebra\ts1_5");
  auto line = [](const std::string& w) { return std::stoi(w.substr(w.find('_') + 1)); };

  for (bool retired : {true, false}) {
    SCOPED_TRACE(retired ? "bird and plant asked" : "no retired word asked");
    WrongWordData::WrongWord() = {};
    if (retired) {
      WrongWordData::AddWrongWord("bird", "鳥");
      WrongWordData::AddWrongWord("plant", "植物");
    }
    for (int i = static_cast<int>(WrongWordData::WrongWord().EnglishList.size()); i < 10; ++i)
      WrongWordData::AddWrongWord("word" + std::to_string(i), "義");
    for (int seed = 0; seed < 10; ++seed) {
      SCOPED_TRACE(seed);
      Random::Seed(seed);
      q.LoadData_WrongWord();
      ASSERT_EQ(q.OtherAnswerList.size(), 30u);
      EXPECT_EQ(std::set<std::string>(q.OtherAnswerList.begin(), q.OtherAnswerList.end()).size(), 30u);
      std::set<int> stages;
      for (const auto& w : q.OtherAnswerList) {
        EXPECT_LT(line(w), 10) << w;
        if (retired) {
          EXPECT_GE(line(w), 5) << w << " stands beside bird or plant";
        }
        stages.insert(std::stoi(w.substr(1, w.find('_') - 1)));
      }
      // The places left are filled from other stages; a table that does not
      // name the questions changes nothing.
      EXPECT_EQ(stages.size() > 3, retired) << stages.size();
    }
  }
}

// The rounds pass over the question's own word and the words kept apart from
// it, whichever way round the table names the pair.
TEST_F(VocabularyTest, OffersSkipTheAnswerAndWordsKeptApartFromIt) {
  WriteResource("VocabularyData/stage1", StageText("w", 10));
  WriteResource("VocabularyData/other1", "x");
  WriteResource("VocabularyData/apart", "sad\tcry\ttired\ncry\tsad");
  q.LoadData(1);
  q.OtherAnswerList = {"cry", "sad", "tired", "happy", "tired"};
  EXPECT_FALSE(q.MayOffer("sad", "sad"));
  EXPECT_FALSE(q.MayOffer("sad", "tired"));
  EXPECT_FALSE(q.MayOffer("cry", "sad"));
  EXPECT_TRUE(q.MayOffer("tired", "happy"));
  EXPECT_TRUE(q.MayOffer("tired", "sad"));  // the table keeps only the pairs it names
  struct Case {
    const char* answer;
    int from;
    const char* besides;
    int want;
  };
  const Case cases[] = {
      {"sad", 0, "", 3},                            // cry, sad and tired passed over
      {"sad", 4, "", 3},                            // wrapping round
      {"happy", 0, "", 0}, {"happy", 0, "cry", 1},  // the other card's word is passed over too
      {"cry", 1, "", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(q.NextOffer(c.answer, c.from, c.besides), c.want) << c.answer << " " << c.from;
  for (int i = 0; i < 50; ++i) EXPECT_EQ(q.OtherAnswerList[q.DrawOffer("sad")], "happy");
  // Nothing may stand there: the walk stays where it was and nothing breaks.
  q.OtherAnswerList = {"cry", "tired"};
  EXPECT_EQ(q.NextOffer("sad", 1), 1);
  const int drawn = q.DrawOffer("sad");
  EXPECT_TRUE(drawn == 0 || drawn == 1);
  q.OtherAnswerList.clear();
  EXPECT_EQ(q.NextOffer("sad", 0), 0);
  EXPECT_EQ(q.DrawOffer("sad"), 0);
  // A pool read without a table keeps nothing apart.
  std::filesystem::remove(dir / "res/VocabularyData/apart");
  q.LoadData(1);
  EXPECT_TRUE(q.MayOffer("sad", "cry"));
}

// The shipped table keeps a retired "plant" away from the plants of the lists.
TEST_F(VocabularyTest, ShippedReplayKeepsPlantAwayFromTrees) {
  Resources::SetRoot(std::string(PIMO_SOURCE_DIR) + "/Resources");
  // Without the table the test would have nothing to check, so it is skipped rather than failed.
  if (!Resources::Text("VocabularyData/apart")) GTEST_SKIP() << "no word files in this checkout";
  WrongWordData::AddWrongWord("plant", "植物");
  // Nine more words beside plant make a full notebook of ten.
  for (const char* w : {"cat", "dog", "one", "two", "red", "blue", "eye", "ear", "mom"})
    WrongWordData::AddWrongWord(w, "義");
  // The stages in the pool depend on the seed, and a single draw could miss these words by luck.
  for (int seed = 0; seed < 20; ++seed) {
    Random::Seed(seed);
    q.LoadData_WrongWord();
    EXPECT_EQ(q.OtherAnswerList.size(), 30u);
    for (const char* near : {"tree", "flower", "cactus", "apple", "carrot"})
      EXPECT_EQ(std::count(q.OtherAnswerList.begin(), q.OtherAnswerList.end(), near), 0) << near << ", seed " << seed;
  }
}

TEST_F(VocabularyTest, ReplayWithASmallNotebookOrShortStagesDoesNotOverrun) {
  for (int s = 1; s <= 29; ++s)
    WriteResource("VocabularyData/stage" + std::to_string(s), StageText("s" + std::to_string(s) + "_", 3));
  WrongWordData::AddWrongWord("cat", "貓");
  WrongWordData::AddWrongWord("dog", "狗");
  // Mismatched lists in memory: only complete entries take part.
  WrongWordData::WrongWord().EnglishList.push_back("orphan");
  q.LoadData_WrongWord();
  ASSERT_EQ(q.EnglishList.size(), 10u);
  ASSERT_EQ(q.UserLanList.size(), 10u);
  EXPECT_EQ(std::set<std::string>(q.EnglishList.begin(), q.EnglishList.end()), (std::set<std::string>{"cat", "dog"}));
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(q.UserLanList[i], q.EnglishList[i] == "cat" ? "貓" : "狗");
  EXPECT_EQ(q.OtherAnswerList.size(), 9u);
  EXPECT_TRUE(Logged(Log::Take(), "only 2 words"));

  // No stage files at all: the notebook's words make the pool.
  std::filesystem::remove_all(dir / "res/VocabularyData");
  q.LoadData_WrongWord();
  EXPECT_EQ(AsSet(q.OtherAnswerList), AsSet(q.EnglishList));

  WrongWordData::WrongWord() = {};
  q.LoadData_WrongWord();
  EXPECT_TRUE(q.EnglishList.empty());
  EXPECT_TRUE(q.OtherAnswerList.empty());
}

TEST_F(VocabularyTest, TeachingLoadKeepsFileOrderAndThePool) {
  WriteResource("VocabularyData/stage40.txt", StageText("t", 14));
  q.OtherAnswerList = {"keep", "me"};
  Prefs::SetInt("UserLan", 1);
  q.TeachLoad(40);
  auto expected = VocabularyData::ParseStageText(StageText("t", 14), 2);
  EXPECT_EQ(q.EnglishList, expected.english);
  EXPECT_EQ(q.UserLanList, expected.meaning);
  EXPECT_EQ(q.OtherAnswerList, (std::vector<std::string>{"keep", "me"}));
  EXPECT_TRUE(GameData::Current().LoadComplete);
  EXPECT_TRUE(Logged(Log::Take(), "Stage=40"));

  q.TeachLoad(12);
  EXPECT_FALSE(GameData::Current().LoadComplete);
  EXPECT_EQ(q.EnglishList, expected.english);
  EXPECT_EQ(Log::Take(), (std::vector<std::string>{"Stage=12", "無VocabularyData資料"}));
}

TEST_F(VocabularyTest, ShippedWordFilesLoadCompletely) {
  Resources::SetRoot(std::string(PIMO_SOURCE_DIR) + "/Resources");
  if (!Resources::Text("VocabularyData/stage1")) GTEST_SKIP() << "no word files in this checkout";
  for (int mode : {1, 4}) {
    GameData::Current().GameMode = mode;
    for (int s = 1; s <= 40; ++s) {
      SCOPED_TRACE(s);
      q.LoadData(s);
      EXPECT_EQ(q.EnglishList.size(), 10u);
      EXPECT_EQ(q.UserLanList.size(), 10u);
      EXPECT_GE(q.OtherAnswerList.size(), 3u);
    }
  }
  auto lines = Log::Take();
  for (const auto& l : lines) EXPECT_EQ(l, "聽力模式");
}
