// The text tables: rows that must read exactly so, language choice, shapes.
#include <map>
#include <set>

#include "Script/Text/Text_GameMessage.h"
#include "Script/Text/Text_ItemName.h"
#include "Script/Text/Text_MainCatTalk.h"
#include "support/data_fixture.h"

class TextTest : public DataTest {};

TEST_F(TextTest, TablesHaveMatchingRows) {
  EXPECT_EQ(Text_GameMessage::TextTW.size(), 29u);
  EXPECT_EQ(Text_ItemName::TextTW.size(), 33u);
  EXPECT_EQ(Text_MainCatTalk::TextTW.size(), 72u);
  EXPECT_EQ(Text_GameMessage::TextCN.size(), Text_GameMessage::TextTW.size());
  EXPECT_EQ(Text_ItemName::TextCN.size(), Text_ItemName::TextTW.size());
  EXPECT_EQ(Text_MainCatTalk::TextCN.size(), Text_MainCatTalk::TextTW.size());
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
  EXPECT_NE(row3.find("(將贈送" + std::string(19, ' ') + "貓金幣！)"), std::string::npos);
  EXPECT_NE(row3.find("\n\n"), std::string::npos);
}

TEST_F(TextTest, HatNames) {
  EXPECT_EQ(Text_ItemName::TextTW[0], "無");
  EXPECT_EQ(Text_ItemName::TextCN[0], "无");
  EXPECT_EQ(Text_ItemName::TextTW[19], "航海帽");
  EXPECT_EQ(Text_ItemName::TextCN[19], Text_ItemName::TextTW[19]);
  EXPECT_EQ(Text_ItemName::TextTW[32], "王者皇冠");
  EXPECT_EQ(Text_ItemName::TextCN[25], "假发");
  Prefs::SetInt("UserLan", 1);
  EXPECT_EQ(Text_ItemName::Name(17), "圣诞帽");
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
  for (const auto& [n, text] : quoted) EXPECT_EQ(Text_MainCatTalk::TextTW[n], text) << n;
}

TEST_F(TextTest, CatLinesTrailingSpacesAndDoubles) {
  const auto& tw = Text_MainCatTalk::TextTW;
  const auto& cn = Text_MainCatTalk::TextCN;
  for (size_t i = 0; i < tw.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(tw[i].back(), ' ');
    EXPECT_EQ(cn[i].back() == ' ', i == 20 || i == 22 || i == 58);
  }
  // Exactly these rows repeat the row before them, in both tables.
  const std::set<size_t> doubles = {36, 63, 66, 68, 70};
  for (const auto* t : {&tw, &cn}) {
    std::map<std::string, std::vector<size_t>> seen;
    for (size_t i = 0; i < t->size(); ++i) seen[(*t)[i]].push_back(i);
    std::set<size_t> repeats;
    for (const auto& [text, at] : seen) {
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
    GameData::Current().UserLanguage.reset();
    Prefs::SetInt("UserLan", c.userLan);
    const auto& gm = c.simplified ? Text_GameMessage::TextCN : Text_GameMessage::TextTW;
    const auto& ct = c.simplified ? Text_MainCatTalk::TextCN : Text_MainCatTalk::TextTW;
    for (int i = 0; i < 29; ++i) EXPECT_EQ(Text_GameMessage::GetMessage(i), gm[i]);
    for (int i = 0; i < 72; ++i) EXPECT_EQ(Text_MainCatTalk::GetMessage(i), ct[i]);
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
  EXPECT_EQ(Log::Take().size(), 5u);
}

TEST_F(TextTest, DoubledCatLinesComeUpTwiceAsOften) {
  const int draws = 72000;
  std::map<std::string, int> count;
  for (int i = 0; i < draws; ++i)
    ++count[Text_MainCatTalk::GetMessage(Random::Range(0, static_cast<int>(Text_MainCatTalk::TextTW.size())))];
  double once = count[Text_MainCatTalk::TextTW[61]];
  double twice = count[Text_MainCatTalk::TextTW[62]];
  // Expected 1000 and 2000; five standard deviations either way.
  EXPECT_NEAR(once, 1000, 160);
  EXPECT_NEAR(twice, 2000, 220);
}
