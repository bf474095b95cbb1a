// The title, loading and routing screens: the intro and its loading bar,
// the start gate, the back key, the move of old progress, the hidden test
// panel, the layout per width, the choice of quiz scene and the return to
// the map after a language change.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "Engine/Device/Device.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/GameData.h"
#include "Script/Data/WrongWordData.h"
#include "Script/Main/Main_Title.h"
#include "support/Checks.h"
#include "support/Harness.h"

namespace {

using P = Main_Title::Process;

// The title pointer belongs to the scene that is running. Whoever replaces h has to call Start()
// again before using it.
struct Title : ::testing::Test {
  std::unique_ptr<Harness> h;
  Main_Title* title = nullptr;
  void SetUp() override { h = std::make_unique<Harness>(); }
  // The width is fixed when the harness is made, so another width needs a new harness.
  void Fresh(int width) {
    Harness::Setup s;
    s.width = width;
    h = std::make_unique<Harness>(s);
  }
  void Start() {
    ASSERT_TRUE(h->Start("Scene_Title"));
    h->Frames(1);
    // The message after << is evaluated only on failure, so front() is not called on an empty
    // list.
    ASSERT_TRUE(h->Errors().empty()) << h->Errors().front();
    title = dynamic_cast<Main_Title*>(h->CurrentScene()->Controller());
    ASSERT_NE(title, nullptr);
  }
  Widget* W(const std::string& n) { return h->W(n); }
};

TEST_F(Title, IntroCountsTheBarUpThenShowsTheStart) {
  Start();
  EXPECT_EQ(Device::TargetFrameRate(), 60);
  EXPECT_TRUE(GameData::Current().InitialLoad);
  EXPECT_EQ(W("VerNum")->Text(), "V " + Device::Version());
  std::vector<std::string> labels;
  std::vector<float> bar;
  // The loop ends as soon as the loading group is hidden, or after one second if it never is.
  for (int f = 0; f < 60 && W("LoadingObj")->ActiveSelf(); ++f) {
    // A label is stored only when it changes, together with the bar's length in the same frame, so
    // the two lists keep matching indexes.
    if (labels.empty() || labels.back() != W("LoadText")->Text()) {
      labels.push_back(W("LoadText")->Text());
      bar.push_back(W("LoadBar")->localScale.x);
    }
    h->Frames(1);
  }
  ASSERT_EQ(labels.size(), 17u);
  for (size_t k = 0; k < labels.size(); ++k) {
    // The label runs one per cent ahead of the bar: index 0 gives 1% with length 0, index 16 gives
    // 97% with length 0.96.
    EXPECT_EQ(labels[k], "載入中… " + std::to_string(1 + 6 * k) + "%");
    EXPECT_NEAR(bar[k], 0.06f * k, 1e-5);
  }
  // The last label is set as the group is hidden, so it is not among the 17 collected above.
  EXPECT_EQ(W("LoadText")->Text(), "載入中… 100%");
  EXPECT_FALSE(W("LoadingObj")->ActiveSelf());
  EXPECT_EQ(title->MyProcess, P::wait);
  EXPECT_FALSE(W("PressStart")->ActiveSelf());

  // Taps and the back key during the intro do nothing.
  title->StartToMenu();
  h->Cmd("key back");
  h->Frames(2);
  EXPECT_FALSE(Device::QuitRequested());
  EXPECT_EQ(title->MyProcess, P::wait);

  // Process stays at wait while the pieces move in; Standby is what opens the gate for the start
  // button and the back key.
  h->Wait(1.85);
  EXPECT_EQ(title->MyProcess, P::Standby);
  EXPECT_TRUE(W("PressStart")->ActiveSelf());
  h->Wait(1.0);  // the last moves end after the gate opens
  EXPECT_NEAR(W("Logo")->Position().y, 150, 0.5);
  EXPECT_NEAR(W("Cat")->Position().x, -420, 0.5);
  EXPECT_NEAR(W("Cat")->Position().y, -200, 0.5);
  EXPECT_NEAR(W("StartButton")->Position().y, -188, 0.5);
  EXPECT_NEAR(W("BG")->Position().y, 246, 0.5);
}

TEST_F(Title, ATapHurriesTheIntroToItsEnd) {
  // Under the opening fade, while the bar counts, while the pieces move in.
  for (double at : {0.05, 0.4, 1.2, 1.9}) {
    SCOPED_TRACE(at);
    // A new harness for each moment, since a hurried intro cannot be taken back.
    h = std::make_unique<Harness>();
    Start();
    h->Wait(at);
    // Makes sure the tap really falls inside the intro; even 1.9 seconds is before the gate opens.
    ASSERT_EQ(title->MyProcess, P::wait);
    // Tap returns the name of the widget that took the tap, which shows that IntroSkip lies over
    // everything else.
    EXPECT_EQ(h->Tap("IntroSkip"), "IntroSkip");  // a tap anywhere, the incoming start button too
    EXPECT_EQ(h->SceneName(), "Scene_Title");
    h->Wait(Main_Title::kHurriedFade + 0.1);
    EXPECT_EQ(title->MyProcess, P::Standby);
    EXPECT_FALSE(W("LoadingObj")->ActiveSelf());
    EXPECT_FALSE(W("IntroSkip")->ActiveSelf());
    EXPECT_TRUE(W("PressStart")->ActiveSelf());
    EXPECT_TRUE(W("ProfileBtn")->ActiveSelf());
    EXPECT_NEAR(W("BG")->Position().y, 246, 0.5);
    EXPECT_NEAR(W("Logo")->Position().y, 150, 0.5);
    EXPECT_NEAR(W("Cat")->Position().x, -420, 0.5);
    EXPECT_NEAR(W("StartButton")->Position().y, -188, 0.5);
    // Nothing of the intro comes back afterwards, and the start now starts.
    h->Wait(2.5);
    // The 2.5 seconds outlast an intro that is not hurried, so a move or a delayed step still
    // running would have shifted something by now.
    EXPECT_NEAR(W("StartButton")->Position().y, -188, 0.5);
    EXPECT_FALSE(W("LoadingObj")->ActiveSelf());
    // The same place now reaches the button itself, because IntroSkip is inactive.
    EXPECT_EQ(h->Tap("StartButton"), "StartButton");
    h->Wait(1.0);
    EXPECT_EQ(h->SceneName(), "Scene_Menu");
  }
}

TEST_F(Title, StartLeadsThroughTheRoutingScreenToTheMap) {
  Start();
  h->Wait(2.4);
  ASSERT_EQ(title->MyProcess, P::Standby);
  h->Sounds();
  EXPECT_EQ(h->Tap("StartButton"), "StartButton");
  EXPECT_TRUE(Has(h->Sounds(), "Sound/SE/SE_PressStart"));
  // Leaving Standby at once closes the gate again while the scene fades out.
  EXPECT_EQ(title->MyProcess, P::wait);
  h->Wait(0.75);
  EXPECT_EQ(h->SceneName(), "Scene_Title");
  std::vector<std::string> seen;
  // The title is still there after 0.75 seconds and the map must follow within 30 more frames.
  // Only the last name is compared, so the number of frames spent on the routing screen does not
  // matter.
  for (int f = 0; f < 30; ++f) {
    h->Frames(1);
    if (seen.empty() || seen.back() != h->SceneName()) seen.push_back(h->SceneName());
  }
  EXPECT_EQ(seen.back(), "Scene_Menu");
  EXPECT_TRUE(h->Errors().empty());
}

// Once the intro has ended the back key asks whether to leave: back again or
// no stays, yes (or Enter, never the start button under the question) quits.
TEST_F(Title, BackKeyAsksBeforeLeavingOnceTheIntroHasEnded) {
  Start();
  h->Wait(2.4);
  h->Cmd("key back");
  // The key is handled by the running frames, not by the command itself.
  h->Frames(2);
  EXPECT_TRUE(W("Exit.ThisView")->ActiveInHierarchy());
  EXPECT_FALSE(Device::QuitRequested());
  h->Cmd("key back");
  h->Frames(2);
  EXPECT_FALSE(W("Exit.ThisView")->ActiveInHierarchy()) << "back again: stay";
  h->Cmd("key back");
  h->Frames(2);
  EXPECT_EQ(h->Tap("Exit.No"), "Exit.No");
  EXPECT_FALSE(W("Exit.ThisView")->ActiveInHierarchy());
  EXPECT_FALSE(Device::QuitRequested());
  EXPECT_EQ(h->SceneName(), "Scene_Title");
  h->Cmd("key back");
  h->Frames(2);
  h->Cmd("key enter");  // the question's yes, not the start button under it
  h->Frames(2);
  EXPECT_TRUE(Device::QuitRequested());
  // One second is enough for a start to reach the map, so staying on the title proves that Enter
  // did not also press the button underneath.
  h->Wait(1);
  EXPECT_EQ(h->SceneName(), "Scene_Title");
  // The request is held by Device and not by this fixture, so it is cleared before other tests
  // look at it.
  Device::ResetQuit();
}

// The larger of the two old values wins, whichever key holds it: 7 and 12 give 12 both ways round.
// A stored LastStage of 1 counts as no progress and gives way to 5, while a stored 3 stays even
// against 12.
TEST_F(Title, OldProgressMovesIntoLastStageOnce) {
  struct Case {
    int lastStage, m1, m2, expected;  // lastStage 0: absent
  } cases[] = {{0, 7, 12, 12}, {0, 12, 7, 12}, {1, 0, 5, 5}, {0, 0, 0, 1}, {3, 7, 12, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.m1) + "/" + std::to_string(c.m2));
    h = std::make_unique<Harness>();
    // A zero is not written, so the key is really absent and not stored as 0.
    if (c.lastStage) Prefs::SetInt("LastStage", c.lastStage);
    if (c.m1) Prefs::SetInt("M1LastStage", c.m1);
    if (c.m2) Prefs::SetInt("M2LastStage", c.m2);
    Start();
    EXPECT_EQ(Prefs::GetInt("LastStage", 1), c.expected);
    // With no old progress at all nothing is written: GetInt returns its default 1 and the key
    // stays absent. In the other four cases it exists.
    EXPECT_EQ(Prefs::HasKey("LastStage"), c.lastStage != 0 || c.expected != 1);
  }
}

TEST_F(Title, TheTestPanelOpensOnlyAfterTheHiddenTap) {
  Harness::Setup testing;
  testing.testTools = true;
  h = std::make_unique<Harness>(testing);
  Start();
  // Called directly, without going through the corner widgets, to reach both handlers while the
  // intro runs.
  title->TapTest();  // during the intro: remembered, but the panel waits
  title->OpenSview();
  EXPECT_FALSE(W("Sview")->ActiveSelf());
  h->Wait(2.4);
  // The hidden tap made during the intro still counts, so this corner is enough by itself.
  h->Cmd("tap SviewCorner");
  EXPECT_TRUE(W("Sview")->ActiveSelf());
  EXPECT_EQ(h->Tap("SviewOpenAll"), "SviewOpenAll");
  EXPECT_EQ(Prefs::GetInt("LastStage", 1), 40);
  EXPECT_NE(W("SviewInfo")->Text().find("LastStage 40"), std::string::npos);
  EXPECT_EQ(h->Tap("SviewClose"), "SviewClose");
  EXPECT_FALSE(W("Sview")->ActiveSelf());

  // A new harness forgets the hidden tap, so the second half starts without it.
  h = std::make_unique<Harness>(testing);
  Start();
  h->Wait(2.4);
  h->Cmd("tap SviewCorner");  // without the hidden tap first
  EXPECT_FALSE(W("Sview")->ActiveSelf());
  h->Cmd("tap TestCorner");
  h->Cmd("tap SviewCorner");
  EXPECT_TRUE(W("Sview")->ActiveSelf());
}

TEST_F(Title, WithoutTheTestOptionTheCornersDoNothing) {
  Start();
  h->Wait(2.4);
  EXPECT_FALSE(W("TestCorner")->ActiveInHierarchy());
  EXPECT_FALSE(W("SviewCorner")->ActiveInHierarchy());
  // The handlers check the option themselves; hiding the corners is not the only barrier.
  title->TapTest();  // even when called directly
  title->OpenSview();
  EXPECT_FALSE(W("Sview")->ActiveSelf());
}

TEST_F(Title, ATestResetAsksFirstAndKeepsTheOldSettingsAsABackup) {
  Harness::Setup testing;
  testing.testTools = true;
  h = std::make_unique<Harness>(testing);
  Prefs::SetInt("LastStage", 12);
  Prefs::SetInt("Money", 345);
  // Writes the values to disk before the scene starts, so that the reset has settings to keep as a
  // backup.
  Prefs::Save();
  Start();
  h->Wait(2.4);
  h->Cmd("tap TestCorner");
  h->Cmd("tap SviewCorner");
  ASSERT_TRUE(W("Sview")->ActiveSelf());

  EXPECT_EQ(h->Tap("SviewReset"), "SviewReset");  // asks, clears nothing
  EXPECT_TRUE(W("SviewAsk")->ActiveInHierarchy());
  EXPECT_EQ(Prefs::GetInt("LastStage", 1), 12);
  EXPECT_EQ(h->Tap("SviewResetNo"), "SviewResetNo");
  EXPECT_FALSE(W("SviewAsk")->ActiveInHierarchy());
  EXPECT_EQ(Prefs::GetInt("Money", 0), 345);

  h->Tap("SviewReset");
  EXPECT_EQ(h->Tap("SviewResetYes"), "SviewResetYes");
  EXPECT_FALSE(Prefs::HasKey("LastStage"));
  EXPECT_FALSE(Prefs::HasKey("Money"));
  // The settings from before the reset are the newest backup.
  std::ifstream backup(h->DataDir() + "/settings.json.1");
  // Reads the whole file as text, and the checks below look for the exact spelling with one space
  // after the colon. On failure the text is printed.
  std::string text((std::istreambuf_iterator<char>(backup)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\"Money\": 345"), std::string::npos) << text;
  EXPECT_NE(text.find("\"LastStage\": 12"), std::string::npos) << text;
}

TEST_F(Title, NarrowScreensMoveTheCatTheBackgroundAndTheVersion) {
  Fresh(960);
  Start();
  // Sizes, scales and the version's place are set when the scene starts. The positions are read
  // only after three seconds, because the intro moves the pieces there.
  EXPECT_TRUE(W("Cat")->size == Vec2(230, 230));
  EXPECT_FLOAT_EQ(W("BG")->localScale.x, 0.8f);
  EXPECT_FLOAT_EQ(W("VerNum")->localPosition.x, 380);
  EXPECT_FLOAT_EQ(W("VerNum")->localPosition.y, -300);
  h->Wait(3);
  EXPECT_NEAR(W("BG")->Position().y, 131, 0.5);
  EXPECT_NEAR(W("Cat")->Position().x, -350, 0.5);
  EXPECT_NEAR(W("Cat")->Position().y, -212, 0.5);

  Fresh(1080);
  Start();
  EXPECT_FLOAT_EQ(W("VerNum")->localPosition.x, 405);
  h->Wait(3);
  // The cat stands further out as the screen widens: -350 at 960, -380 at 1080 and -420 at the
  // harness's normal width.
  EXPECT_NEAR(W("Cat")->Position().x, -380, 0.5);

  Fresh(1440);
  Start();
  // Wider screens enlarge the background, where the narrow one shrank it to 0.8.
  EXPECT_FLOAT_EQ(W("BG")->localScale.x, 1.22f);
}

// The very first start, before the game has looked at the device's
// language, already shows the logo in the device's script; so does a later
// start, from what the first one stored.
TEST_F(Title, TheLogoIsInTheDevicesScriptFromTheFirstStart) {
  for (auto [lang, logo] : {std::pair{"cn", "UI/Title/Logo_CN"}, std::pair{"tw", "UI/Title/Logo_TW"}}) {
    SCOPED_TRACE(lang);
    Harness::Setup s;
    s.lang = lang;
    h = std::make_unique<Harness>(s);
    // Both starts share one harness and so its stored settings: the first finds nothing stored,
    // the second finds what the first one left.
    for (int start = 0; start < 2; ++start) {
      SCOPED_TRACE(start);
      Start();
      EXPECT_EQ(W("Logo")->image->SpritePath(), logo);
      h->Wait(0.5);
    }
  }
}

TEST_F(Title, TheTitleAndLoadingCatsWearTheChosenHat) {
  Prefs::SetInt("CatDeco", 7);
  Start();
  EXPECT_TRUE(W("CatHat")->ActiveSelf());
  EXPECT_EQ(W("CatHat")->image->SpritePath(), "LoadImage/Clothes/C7");
  // The same harness goes on to the loading screen, so both cats read the one stored choice.
  ASSERT_TRUE(h->Start("Scene_Loading"));
  h->Frames(1);
  EXPECT_TRUE(W("LoadingHat")->ActiveSelf());
  EXPECT_EQ(W("LoadingHat")->image->SpritePath(), "LoadImage/Clothes/C7");
}

// ---- Loading and routing ----------------------------------------------------------

struct Loading : Title {
  void StartLoading() {
    ASSERT_TRUE(h->Start("Scene_Loading"));
    h->Frames(1);
    ASSERT_TRUE(h->Errors().empty()) << h->Errors().front();
  }
  // Twelve different entries, "w0" to "w11". Their form matters, because the quiz test tells
  // notebook words from stage words by it.
  void FillNotebook() {
    for (int i = 0; i < 12; ++i) WrongWordData::AddWrongWord("w" + std::to_string(i), "m" + std::to_string(i));
  }
};

TEST_F(Loading, TheDotsRunWhileTheScreenShows) {
  // The return to the map after a language change shows the screen longest.
  GameData::Current().isChangeLan = true;
  StartLoading();
  std::vector<std::string> seen;
  // The scene is checked before each read, since LoadingText belongs to the loading screen and the
  // loop may outlast it.
  for (int f = 0; f < 70 && h->SceneName() == "Scene_Loading"; ++f) {
    const std::string t = W("LoadingText")->Text();
    if (seen.empty() || seen.back() != t) seen.push_back(t);
    h->Frames(1);
  }
  // The word from the first frame, the dots' places kept by full-width spaces.
  const std::vector<std::string> expected = {"載入中　　　", "載入中．　　", "載入中．．　"};
  // The screen is left after about one second, before a step with three dots is reached. Each
  // string has six characters, so the centre of the text does not shift.
  EXPECT_EQ(seen, expected);
}

TEST_F(Loading, EachWayOfPlayingOpensItsQuizAfterTheWait) {
  // A stage opens the scene of its own mode and keeps that mode. A replay is translated:
  // WWGameMode 2 stays 2, 3 becomes GameMode 22 in the same scene, and the unlisted 9 falls back
  // to the first scene.
  struct Case {
    bool replay;
    int mode;  // GameMode, or WWGameMode for a replay
    const char* scene;
    int gameModeAfter;
  } cases[] = {{false, 1, "Scene_GameMode1", 1}, {false, 22, "Scene_GameMode2", 22}, {false, 2, "Scene_GameMode2", 2},
               {false, 4, "Scene_GameMode3", 4}, {false, 7, "Scene_GameMode1", 7},   {true, 1, "Scene_GameMode1", 1},
               {true, 2, "Scene_GameMode2", 2},  {true, 3, "Scene_GameMode2", 22},   {true, 9, "Scene_GameMode1", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.replay ? "replay " : "stage ") + std::to_string(c.mode));
    h = std::make_unique<Harness>();
    GameData::Current().CurStage = 2;
    GameData::Current().IfPLayWrongWord = c.replay;
    if (c.replay) {
      FillNotebook();
      GameData::Current().WWGameMode = c.mode;
      // A value that none of the replay modes 1 to 3 leads to, so it shows whether GameMode was
      // overwritten. With mode 9 it is still 4 afterwards.
      GameData::Current().GameMode = 4;
    } else {
      GameData::Current().GameMode = c.mode;
    }
    StartLoading();
    // The change of scene has to fall between this check and the one 0.1 seconds later, so a wait
    // that is too short fails as well as one that is too long.
    h->Wait(0.45);
    EXPECT_EQ(h->SceneName(), "Scene_Loading");
    h->Wait(0.1);
    EXPECT_EQ(h->SceneName(), c.scene);
    EXPECT_EQ(GameData::Current().GameMode, c.gameModeAfter);
    const auto& words = GameData::Current().QuestionData.EnglishList;
    ASSERT_FALSE(words.empty());
    // Notebook words start with w and have at most three characters. The comparison works both
    // ways: replays must show such a word first, stages must not.
    EXPECT_EQ(words[0][0] == 'w' && words[0].size() <= 3, c.replay) << words[0];
  }
}

TEST_F(Loading, ALanguageChangeGoesBackToTheMapWithoutLoadingWords) {
  GameData::Current().isChangeLan = true;
  // A valid stage, so an empty word list shows that loading was skipped and not that there was
  // nothing to load.
  GameData::Current().CurStage = 5;
  StartLoading();
  // The flag is used up by the first frame; left set, it would send the next quiz back to the map.
  EXPECT_FALSE(GameData::Current().isChangeLan);
  EXPECT_TRUE(GameData::Current().QuestionData.EnglishList.empty());
  // This wait is about twice as long as the one before a quiz.
  h->Wait(0.95);
  EXPECT_EQ(h->SceneName(), "Scene_Loading");
  h->Wait(0.1);
  EXPECT_EQ(h->SceneName(), "Scene_Menu");
  EXPECT_TRUE(GameData::Current().QuestionData.EnglishList.empty());
}

TEST_F(Loading, TheRoutingScreenSendsReplaysToTheNotebook) {
  for (bool replay : {false, true}) {
    h = std::make_unique<Harness>();
    // Has to be set before the scene starts, because the routing screen chooses its target within
    // the two frames that follow.
    GameData::Current().IfPLayWrongWord = replay;
    ASSERT_TRUE(h->Start("Scene_Empty"));
    h->Frames(2);
    EXPECT_EQ(h->SceneName(), replay ? "Scene_WrongWord" : "Scene_Menu");
  }
}

}  // namespace
