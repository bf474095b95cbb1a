// Run state: start-up, language, screen classes, stage numbering, hats.
#include <SDL.h>

#include <set>

#include "Engine/Core/Services.h"
#include "Engine/Device/Device.h"
#include "Engine/Res/ImageCodec.h"
#include "Engine/Scene/Widget.h"
#include "Script/Data/AnsResultData.h"
#include "Script/Data/CountScore.h"
#include "Script/Data/WrongWordData.h"
#include "Script/Main/Main_Menu.h"
#include "support/data_fixture.h"

// Tests the static GameData calls against a preference store and a simulated device. Before the
// test body, the fixture sets the device to zh_TW and 1280x720, so a test states only what
// differs. The tests put values into Prefs or the fields of GameData::Current(), call a function
// and compare the result, the stored keys or the log lines. GameData keeps some answers once found
// (language, screen ratio, the loaded flag), so loops clear the kept value before the next case.
class GameDataTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    Device::SetLanguage("zh_TW");
    Device::SetScreenSize(1280, 720);
  }
};

TEST_F(GameDataTest, FirstStartPicksTheLanguageFromTheDevice) {
  struct Case {
    const char* device;
    int userLan;
    const char* code;
  };
  const Case cases[] = {
      {"zh_CN", 1, "CN"}, {"zh_Hans", 1, "CN"}, {"zh_TW", 0, "TW"},
      {"zh_HK", 0, "TW"}, {"en_US", 0, "TW"},   {"ja_JP", 0, "TW"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    // The saved file goes before the store is reopened, so the case begins with no FirstLanDetect
    // key and counts as a first start.
    std::filesystem::remove(dir / "prefs.json");
    OpenStore();
    // The load runs once in a game, so without this reset the second case would find it already
    // done and detect nothing.
    Services::Current().game.reset();  // a new run of the game
    Device::SetLanguage(c.device);
    GameData::DataInitialLoad();
    EXPECT_EQ(GameData::Current().UserLanguage, std::optional<std::string>(c.code));
    // Durable at once: a new store over the same file sees the choice.
    OpenStore();
    // The default of -1 tells a missing key from a stored 0, which is what the traditional cases
    // expect.
    EXPECT_EQ(Prefs::GetInt("UserLan", -1), c.userLan);
    EXPECT_EQ(Prefs::GetInt("FirstLanDetect", -1), 1);
    // The first start writes nothing else.
    std::set<std::string> keys;
    for (auto& [k, v] : store->All()) keys.insert(k);
    EXPECT_EQ(keys, (std::set<std::string>{"FirstLanDetect", "UserLan"}));
  }
}

TEST_F(GameDataTest, LaterStartKeepsTheStoredLanguageAndResolvesItLazily) {
  // The mark says the language was already chosen. An en_US device would be detected as 0, so the
  // 1 that survives the load shows that detection did not run.
  Prefs::SetInt("FirstLanDetect", 1);
  Prefs::SetInt("UserLan", 1);
  Device::SetLanguage("en_US");
  GameData::DataInitialLoad();
  EXPECT_EQ(Prefs::GetInt("UserLan"), 1);
  // With a stored choice the load leaves UserLanguage unset; the resolve call on the next line
  // reads UserLan and fills it in.
  EXPECT_FALSE(GameData::Current().UserLanguage.has_value());
  EXPECT_EQ(GameData::ResolveUserLanguage(), std::optional<std::string>("CN"));
  EXPECT_TRUE(GameData::IsSimplified());
}

TEST_F(GameDataTest, LanguageResolutionReadsUserLan) {
  // Out-of-range values read as the default 0 instead of indexing past the table.
  const std::pair<int, const char*> cases[] = {{0, "TW"}, {1, "CN"}, {2, "JP"}, {3, "TW"}, {-1, "TW"}, {99, "TW"}};
  for (auto [lan, code] : cases) {
    SCOPED_TRACE(lan);
    // A resolved language is kept, so it has to be cleared or the first case's "TW" would answer
    // for the others.
    GameData::Current().UserLanguage.reset();
    Prefs::SetInt("UserLan", lan);
    EXPECT_EQ(GameData::ResolveUserLanguage(), std::optional<std::string>(code));
    // The index follows the same rule as the code: 2 stays 2, while 3, -1 and 99 become 0.
    EXPECT_EQ(GameData::UserLanIndex(), (lan >= 0 && lan <= 2) ? lan : 0);
  }
  // Once set it is not read again.
  Prefs::SetInt("UserLan", 1);
  // The last case, 99, left "TW" resolved. The stored 1 would mean "CN", so "TW" here shows that
  // the store was not consulted.
  EXPECT_EQ(GameData::ResolveUserLanguage(), std::optional<std::string>("TW"));
}

TEST_F(GameDataTest, DataInitialLoadRunsOnce) {
  Device::SetScreenSize(1600, 1000);
  GameData::DataInitialLoad();
  // Taking the log also empties it, so the later check sees only what the second call wrote.
  auto first = Log::Take();
  EXPECT_EQ(first, (std::vector<std::string>{"UserScreenRatio=1.6", "初始化完畢!"}));
  EXPECT_TRUE(GameData::Current().InitialLoad);
  EXPECT_FLOAT_EQ(GameData::Current().UserScreenRatio, 1.6f);
  EXPECT_EQ(Device::TargetFrameRate(), 60);

  // A second call in the same run changes and logs nothing, even when the
  // device would now answer differently.
  Device::SetScreenSize(1280, 720);
  Device::SetLanguage("zh_CN");
  // With the mark back at 0 and a zh_CN device, a second detection would store UserLan 1. The 0
  // expected at the end proves there was none.
  Prefs::SetInt("FirstLanDetect", 0);
  // The snapshot is taken after the device has changed, so a difference could come only from the
  // second load.
  auto before = GameData::DescribeState();
  GameData::DataInitialLoad();
  EXPECT_TRUE(Log::Take().empty());
  EXPECT_EQ(GameData::DescribeState(), before);
  EXPECT_EQ(Prefs::GetInt("UserLan"), 0);
}

TEST_F(GameDataTest, ScreenClassesCompareSinglePrecisionThresholdsStrictly) {
  // A ratio equal to a limit belongs to the lower class: 1.85 is 16:9 and 1.86 is 18:9. The limits
  // must be float: 1.85f is about 1.85000002, so against a double 1.85 it would count as greater
  // and move up a class. The same holds for 1.7f and 1.46f.
  const std::pair<float, const char*> cases[] = {
      {2.34f, "Over 18:9"}, {2.0001f, "Over 18:9"}, {2.0f, "18:9"},  {1.86f, "18:9"},  {1.85f, "16:9"},
      {1.7778f, "16:9"},    {1.71f, "16:9"},        {1.7f, "16:10"}, {1.6f, "16:10"},  {1.58f, "3:2"},
      {1.5f, "3:2"},        {1.47f, "3:2"},         {1.46f, "4:3"},  {1.3333f, "4:3"}, {1.0f, "4:3"},
  };
  for (auto [ratio, label] : cases) {
    SCOPED_TRACE(ratio);
    GameData::Current().UserScreenRatio = ratio;
    EXPECT_STREQ(GameData::ScreenClassLabel(GameData::GetScreenClass()), label);
    EXPECT_EQ(Log::Take(), std::vector<std::string>{label});
  }
}

TEST_F(GameDataTest, ScreenClassMeasuresTheScreenWhenNotYetKnown) {
  // Pixel sizes whose float ratio lands exactly on a threshold.
  const std::tuple<int, int, const char*> cases[] = {
      {1280, 720, "16:9"}, {2160, 1080, "18:9"}, {1850, 1000, "16:9"},      {1700, 1000, "16:10"},
      {1460, 1000, "4:3"}, {1024, 768, "4:3"},   {2532, 1170, "Over 18:9"},
  };
  for (auto [w, h, label] : cases) {
    SCOPED_TRACE(label);
    // Zero stands for a screen not measured yet; any other value would be used as it is and the
    // new size ignored.
    GameData::Current().UserScreenRatio = 0;
    Device::SetScreenSize(w, h);
    EXPECT_STREQ(GameData::ScreenClassLabel(GameData::GetScreenClass()), label);
    // Exact equality is right here because both sides are the same float division: 1850 / 1000
    // gives 1.85f itself.
    EXPECT_EQ(GameData::Current().UserScreenRatio, static_cast<float>(w) / static_cast<float>(h));
  }
  // Measured once: a later size change does not reclassify.
  Device::SetScreenSize(1024, 768);
  // The last case, 2532 x 1170, left a ratio of about 2.16. Measuring 1024 x 768 again would give
  // 4:3.
  EXPECT_EQ(GameData::GetScreenClass(), ScreenClass::Over18_9);
}

TEST_F(GameDataTest, StageNumberingAndPages) {
  // Pages hold five stages, and both the page and the place on it count from 1: (3 - 1) * 5 + 2 =
  // 12.
  EXPECT_EQ(GameData::StageOf(3, 2), 12);
  EXPECT_EQ(GameData::StageOf(1, 1), 1);
  EXPECT_EQ(GameData::StageOf(8, 5), 40);
  const std::pair<int, int> pages[] = {{1, 1},  {5, 1},  {6, 2},  {10, 2}, {11, 3}, {15, 3}, {16, 4}, {20, 4}, {21, 5},
                                       {25, 5}, {26, 6}, {30, 6}, {31, 7}, {35, 7}, {36, 8}, {40, 8}, {41, 8}};
  // Stage 41, one past the last, stays on page 8, where plain division by five would give 9.
  for (auto [stage, page] : pages) EXPECT_EQ(GameData::MapOfStage(stage), page) << "stage " << stage;
  // Every stage maps back onto its own page position.
  for (int s = 1; s <= 40; ++s) {
    int map = GameData::MapOfStage(s);
    // For stage 12 the page is 3 and the place is 12 - 10 = 2, which StageOf turns back into 12.
    EXPECT_EQ(GameData::StageOf(map, s - (map - 1) * 5), s);
  }
}

TEST_F(GameDataTest, ResultKeysPerWayOfPlaying) {
  // The prefix depends on the way of playing: 22 uses the "_Nor" keys, the others shown here "M"
  // and their number. The scene numbers further down follow their own order, with way 4 opening
  // Scene_GameMode3.
  EXPECT_EQ(GameData::StarKey(1, 7), "M1Star7");
  EXPECT_EQ(GameData::ScoreKey(22, 12), "Score_Nor12");
  EXPECT_EQ(GameData::StarKey(2, 40), "M2Star40");
  EXPECT_EQ(GameData::ScoreKey(4, 1), "M4Score1");
  EXPECT_EQ(GameData::GameModeLogName(4), "聽力");
  EXPECT_EQ(GameData::QuizSceneOf(22), "Scene_GameMode2");
  EXPECT_EQ(GameData::QuizSceneOf(4), "Scene_GameMode3");
  Prefs::SetInt("M1Star3", 3);
  Prefs::SetInt("Star_Nor3", 2);
  Prefs::SetInt("M2Star3", 1);
  Prefs::SetInt("M4Star3", 3);
  Prefs::SetInt("M1Star4", 3);
  // Stage 3 adds up to 3 + 2 + 1 + 3 = 9. The three stars of stage 4 are there to be left out.
  EXPECT_EQ(GameData::StageStarSum(3), 9);
}

namespace {

// A one-pixel picture the real loader can decode.
void WritePicture(const std::filesystem::path& p) {
  // A failed ASSERT in this helper returns from the helper only; the calling test goes on.
  std::filesystem::create_directories(p.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(ImageCodec::WritePNG(s, p.string()));
  SDL_FreeSurface(s);
}

}  // namespace

TEST_F(GameDataTest, WornHatRule) {
  WritePicture(dir / "res/LoadImage/Clothes/C7.png");
  WritePicture(dir / "res/LoadImage/Clothes/C32.png");
  Widget a("CatDeco1"), b("CatDeco2");
  // The list may hold null entries; SetCatDeco has to pass over them and still reach the widget
  // behind.
  std::vector<Widget*> hats{&a, nullptr, &b};

  GameData::SetCatDeco(hats, 7);
  for (Widget* w : {&a, &b}) {
    EXPECT_TRUE(w->ActiveSelf());
    // This is an ASSERT because the next line reads through image.
    ASSERT_TRUE(w->image);
    EXPECT_EQ(w->image->SpritePath(), "LoadImage/Clothes/C7");
  }
  // Hat 0 means none, and the widgets are switched off.
  GameData::SetCatDeco(hats, 0);
  EXPECT_FALSE(a.ActiveSelf());
  EXPECT_FALSE(b.ActiveSelf());

  // From the store; values outside the hats read as no hat.
  const std::pair<int, int> stored[] = {{32, 32}, {33, 0}, {-4, 0}, {7, 7}};
  for (auto [value, used] : stored) {
    SCOPED_TRACE(value);
    Prefs::SetInt("CatDeco", value);
    // Without a number the hat comes from the "CatDeco" key, and the number really used is
    // returned: 33 and -4 give 0. Only C7 and C32 have pictures here, so the valid cases use those
    // two.
    EXPECT_EQ(GameData::SetCatDeco(hats), used);
    EXPECT_EQ(a.ActiveSelf(), used != 0);
    if (used) {
      EXPECT_EQ(a.image->SpritePath(), "LoadImage/Clothes/C" + std::to_string(used));
    }
  }
}

TEST_F(GameDataTest, EachGameHasItsOwnState) {
  auto fresh = GameData::DescribeState();
  // g is a const reference, and nlohmann's const operator[] adds no missing key, so the names read
  // through it must exist.
  const auto& g = fresh["GameData"];
  EXPECT_EQ(g["CurMap"], 1);
  EXPECT_EQ(g["MaxWrongBookCount"], 120);
  EXPECT_EQ(g["MaxStage"], 40);
  EXPECT_EQ(g["RuruCount"], 1);
  EXPECT_TRUE(g["UserLanguage"].is_null());
  // The expected numbers need the f suffix: 0.6f widened to double is not equal to 0.6.
  EXPECT_EQ(g["ColorOFF"], nlohmann::json({0.6f, 0.6f, 0.6f, 1.0f}));
  EXPECT_EQ(g["Size08"], nlohmann::json({0.85f, 0.85f, 0.85f}));
  EXPECT_EQ(fresh["AnsResultData"]["AnsCorrect"].size(), 10u);
  for (const char* part : {"QuestionData", "WrongWord", "Main_Menu", "CountScore"}) EXPECT_TRUE(fresh.contains(part));
  EXPECT_EQ(fresh["Main_Menu"], nlohmann::json({{"TempOldStageStar", 0}, {"TempNewStageStar", 0}}));

  // A game inside this one (a test's game) changes everything of its own:
  // the one outside never sees it, and the next game starts fresh.
  {
    // While it lives, this object is the current game, so the reference d below belongs to it and
    // must not be used after the block.
    Services inner;
    GameData& d = GameData::Current();
    d.CurMap = 3;
    d.CurStage = 12;
    d.GameMode = 22;
    d.UserLanguage = "CN";
    d.isChangeLan = d.IfCountScore = d.IfPLayWrongWord = d.IfLoadStageData = d.IfLoadWrongBook = true;
    d.ifGetNewStar = d.ifPassStage = d.IfAdsInit = d.LoadComplete = d.InitialLoad = true;
    d.PlayerLastPlayMap = 3;
    d.WWGameMode = 2;
    d.RuruCount = 5;
    d.UserScreenRatio = 1.5f;
    d.QuestionData.OtherNum = 4;
    d.QuestionData.EnglishList = {"cat"};
    d.QuestionData.UserLanList = {"貓"};
    d.QuestionData.OtherAnswerList = {"dog"};
    d.TempOldStageStar = 4;
    d.TempNewStageStar = 5;
    AnsResultData::Current().score = 300;
    CountScore::Current().AllStar_M2 = 7;
    WrongWordData::AddWrongWord("cat", "貓");
    auto changed = GameData::DescribeState();
    EXPECT_EQ(changed["GameData"]["UserLanguage"], "CN");
    EXPECT_EQ(changed["QuestionData"]["EnglishList"], nlohmann::json({"cat"}));
    EXPECT_EQ(changed["Main_Menu"]["TempNewStageStar"], 5);
    EXPECT_EQ(changed["WrongWord"]["EnglishList"], nlohmann::json({"cat"}));
  }
  // With the inner game gone, Current() means the fixture's game again, which must still match its
  // first snapshot.
  EXPECT_EQ(GameData::DescribeState(), fresh);
  Services next;
  EXPECT_EQ(GameData::DescribeState(), fresh);
}
