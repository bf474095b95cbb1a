// The slowed voice: a long press on a sound control plays
// Sound/VoiceSlow/<word> (the normal voice where there is no slowed one), a
// tap still plays the normal voice, and the input gates of the screen apply.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Script/Data/GameData.h"
#include "Script/Data/WrongWordData.h"
#include "Script/Main/Main_Game1.h"
#include "Script/Main/Main_Game2.h"
#include "Script/Main/Main_Game3.h"
#include "support/Checks.h"
#include "support/Harness.h"

namespace fs = std::filesystem;

namespace {

void HandOver(int gameMode, const std::string& word) {
  auto& q = GameData::Current().QuestionData;
  q.EnglishList.assign(10, word);
  q.UserLanList.assign(10, "m");
  q.OtherAnswerList = {"cat", "dog", "pig", "cow"};
  GameData::Current().GameMode = gameMode;
  GameData::Current().IfLoadStageData = true;
}

// The screen's controller reports "MyProcess" by name.
bool Waits(Harness& h) { return h.Cmd("state")["Screen"]["MyProcess"] == "Question"; }

void UntilQuestion(Harness& h) {
  for (int i = 0; i < 12 * 60 && !Waits(h); ++i) h.Frames(1);
  ASSERT_TRUE(Waits(h));
}

struct Quiz {
  const char* scene;
  int gameMode;
  const char* soundButton;
};
const Quiz kQuizzes[] = {
    {"Scene_GameMode1", 1, "SoundBtn"},
    {"Scene_GameMode2", 2, "SoundBtn"},
    {"Scene_GameMode2", 22, "SoundBtn"},
    {"Scene_GameMode3", 3, "Btn_Voice"},
};

TEST(SlowVoice, AHoldOnEveryQuizSoundButtonPlaysTheSlowedRecording) {
  for (const Quiz& q : kQuizzes) {
    SCOPED_TRACE(std::string(q.scene) + " mode " + std::to_string(q.gameMode));
    Harness h;
    HandOver(q.gameMode, "apple");
    ASSERT_TRUE(h.Start(q.scene));
    ASSERT_TRUE(h.Errors().empty()) << h.Errors().front();
    // In the intro a hold does nothing, as a tap does nothing.
    h.Sounds();
    h.Cmd(std::string("hold ") + q.soundButton);
    EXPECT_EQ(CountOf(h.Sounds(), "Sound/VoiceSlow/apple"), 0);

    UntilQuestion(h);
    h.Wait(1.0);  // the cards have turned over
    h.Sounds();
    auto r = h.Cmd(std::string("hold ") + q.soundButton);
    EXPECT_EQ(r["hit"], q.soundButton);
    auto held = h.Sounds();
    EXPECT_EQ(CountOf(held, "Sound/VoiceSlow/apple"), 1);
    EXPECT_EQ(CountOf(held, "Sound/Voice/apple"), 0);  // the release plays nothing more

    h.Tap(q.soundButton);
    auto tapped = h.Sounds();
    EXPECT_EQ(CountOf(tapped, "Sound/Voice/apple"), 1);
    EXPECT_EQ(CountOf(tapped, "Sound/VoiceSlow/apple"), 0);
    EXPECT_TRUE(h.Errors().empty());
  }
}

// A resources folder like the game's, without any slowed recordings.
struct NoSlowFiles : ::testing::Test {
  fs::path root;
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("pimo_noslow_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::remove_all(root);
    const fs::path src = fs::path(PIMO_SOURCE_DIR) / "Resources";
    fs::create_directories(root / "Sound");
    for (auto& e : fs::directory_iterator(src))
      if (e.path().filename() != "Sound") fs::create_directory_symlink(e.path(), root / e.path().filename());
    for (auto& e : fs::directory_iterator(src / "Sound"))
      if (e.path().filename() != "VoiceSlow")
        fs::create_directory_symlink(e.path(), root / "Sound" / e.path().filename());
  }
  void TearDown() override { fs::remove_all(root); }
};

TEST_F(NoSlowFiles, AHoldPlaysTheNormalVoiceWhereNoSlowedOneExists) {
  Harness::Setup s;
  s.resourcesDir = root.string();
  Harness h(s);
  HandOver(1, "apple");
  ASSERT_TRUE(h.Start("Scene_GameMode1"));
  ASSERT_TRUE(h.Errors().empty()) << h.Errors().front();
  UntilQuestion(h);
  h.Wait(1.0);  // the cards have turned over
  h.Sounds();
  h.Cmd("hold SoundBtn");
  EXPECT_EQ(CountOf(h.Sounds(), "Sound/Voice/apple"), 1);
}

TEST(SlowVoice, TheNotebookPlaysItOnARowHeldAndFromTheSlowControl) {
  Harness h;
  WrongWordData::WrongWord() = _WrongWordData{{"cat", "dog"}, {"貓", "狗"}, {2, 1}};
  WrongWordData::SaveData();
  ASSERT_TRUE(h.Start("Scene_WrongWord"));
  ASSERT_TRUE(h.Errors().empty()) << h.Errors().front();
  h.Wait(0.6);
  h.Sounds();
  h.Cmd("hold WrongWords1");
  EXPECT_TRUE(h.W("WordBig")->ActiveInHierarchy());
  h.Wait(0.3);  // the word grows, then speaks
  EXPECT_EQ(h.W("WordBigText")->Text(), "dog");
  auto held = h.Sounds();
  EXPECT_EQ(CountOf(held, "Sound/VoiceSlow/dog"), 1);
  EXPECT_EQ(CountOf(held, "Sound/Voice/dog"), 0);

  // The slow control beside the enlarged word says it again and keeps it open.
  h.Wait(0.7);
  EXPECT_EQ(h.Tap("WordBigSlow"), "WordBigSlow");
  h.Wait(0.2);
  EXPECT_EQ(CountOf(h.Sounds(), "Sound/VoiceSlow/dog"), 1);
  h.Wait(1.2);
  EXPECT_TRUE(h.W("WordBig")->ActiveInHierarchy());
  h.Wait(1.2);
  EXPECT_FALSE(h.W("WordBig")->ActiveInHierarchy());
  EXPECT_EQ(h.Cmd("state")["Screen"]["MyProcess"], "Standby");

  // A tap on a row is still the normal voice.
  h.Tap("WrongWords0");
  h.Wait(0.4);
  auto tapped = h.Sounds();
  EXPECT_EQ(CountOf(tapped, "Sound/Voice/cat"), 1);
  EXPECT_EQ(CountOf(tapped, "Sound/VoiceSlow/cat"), 0);
}

}  // namespace
