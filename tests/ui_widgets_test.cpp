// The shared round and box widgets on a small scene of their prefabs:
// coin counter, counting score, fade, message boxes and the chest panel.
#include <gtest/gtest.h>

#include <climits>

#include <filesystem>
#include <fstream>

#include "Engine/Device/Device.h"
#include "Engine/Render/TextRenderer.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Input.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Main/Main_Menu.h"
#include "Script/UI/BoxFit.h"
#include "Script/UI/UI_ADSASK.h"
#include "Script/UI/UI_BlackFadeInOut.h"
#include "Script/UI/UI_ChestGetMoney.h"
#include "Script/UI/UI_CloseAPP.h"
#include "Script/UI/UI_Message.h"
#include "Script/UI/UI_Money.h"
#include "Script/UI/UI_ScoreRun.h"
#include "Script/UI/UI_YesNoView.h"
#include "support/Harness.h"

namespace fs = std::filesystem;

namespace {

// A resources folder that is the game's own plus one extra scene of the
// prefabs under test.
const char* kScene = R"({
  "widgets": [
    {"name": "Fade", "prefab": "BlackFade"},
    {"name": "Money", "prefab": "Money", "anchor": ["right", "top"], "pos": [-140, -50]},
    {"name": "Score", "size": [200, 60], "text": {"value": "120", "font": "title"}, "behaviours": [{"type": "UI_ScoreRun"}]},
    {"name": "Percent", "size": [200, 60], "pos": [0, -80], "text": {"value": "0", "font": "title"}, "behaviours": [{"type": "UI_ScoreRun"}]},
    {"name": "MyMessage", "prefab": "MessageBox"},
    {"name": "YesNoView", "prefab": "YesNoBox", "behaviours": [{"type": "UI_YesNoView", "Coins": "500", "CoinsPos": [40, -60]}]},
    {"name": "ADSASK", "prefab": "AdsAsk"},
    {"name": "RewardView", "prefab": "ChestReward"},
    {"name": "CloseAPP", "prefab": "CloseApp"},
    {"name": "Badge", "active": false, "size": [150, 90], "image": "UI/Result/StarSlot",
     "behaviours": [{"type": "UI_NewScore", "Images": ["UI/Result/NewBest0", "UI/Result/NewBest1", "UI/Result/NewBest2", "UI/Result/NewBest3"]}]}
  ]
})";

// Builds a throwaway resources folder for each test and runs the harness on it, so the test scene
// never touches the game's own files.
struct Widgets : ::testing::Test {
  std::string resDir;
  std::unique_ptr<Harness> h;
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folders.
    resDir = (fs::temp_directory_path() / ("pimo-widgets-" + std::to_string(::getpid()))).string();
    fs::create_directories(resDir + "/Scenes");
    // Everything except Scenes is linked rather than copied. Scenes must be a real folder here,
    // because writing through a link would put the test scene into the source tree. Links left by
    // an earlier run are kept.
    for (auto& e : fs::directory_iterator(std::string(PIMO_SOURCE_DIR) + "/Resources"))
      if (e.path().filename() != "Scenes" && !fs::exists(resDir + "/" + e.path().filename().string()))
        fs::create_directory_symlink(e.path(), resDir + "/" + e.path().filename().string());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the harness can read it.
    std::ofstream(resDir + "/Scenes/Scene_WidgetTest.json") << kScene;
    Harness::Setup s;
    s.resourcesDir = resDir;
    h = std::make_unique<Harness>(s);
  }
  void TearDown() override {
    // The harness goes first, as it works from this folder. remove_all deletes the links
    // themselves and does not follow them into the real resources.
    h.reset();
    fs::remove_all(resDir);
  }
  // Returns void because the ASSERT macros need that. Tests call it again after changing the store
  // to get a freshly loaded scene.
  void StartScene() {
    ASSERT_TRUE(h->Start("Scene_WidgetTest"));
    h->Frames(1);
    ASSERT_TRUE(h->Errors().empty()) << h->Errors().front();
  }
  template <typename T>
  T* Get(const std::string& name) {
    Widget* w = h->W(name);
    return w ? w->Get<T>() : nullptr;
  }
  // The label's distinct values frame by frame over `seconds`.
  std::vector<std::string> Watch(const std::string& label, double seconds) {
    // Starts with the text already on the label, so a value shown by the call just before is
    // included. A text that stays for several frames is recorded once.
    std::vector<std::string> seen{h->W(label)->Text()};
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      h->Frames(1);
      if (h->W(label)->Text() != seen.back()) seen.push_back(h->W(label)->Text());
    }
    return seen;
  }
};

// Step k shows 100 * k / 16 without its fraction: 6.25 gives 6, 93.75 gives 93, and the sixteenth
// gives 100. The first step appears within the call itself, so 15 intervals of 0.05 s remain,
// which makes 0.75 s.
TEST_F(Widgets, CoinCounterStoresFirstThenCountsInSixteenSteps) {
  StartScene();
  auto* money = Get<UI_Money>("Money");
  ASSERT_NE(money, nullptr);
  money->SetMoney();
  EXPECT_EQ(h->W("Money.MoneyText")->Text(), "0");
  money->AddMoney(100);
  // Stored and saved before a single step has been shown.
  EXPECT_EQ(Prefs::GetInt("Money"), 100);
  EXPECT_FALSE(Prefs::Store().Dirty());
  std::vector<std::string> steps;
  double reachedAt = -1;
  steps.push_back(h->W("Money.MoneyText")->Text());
  for (int f = 1; f <= 60; ++f) {
    h->Frames(1);
    const std::string t = h->W("Money.MoneyText")->Text();
    if (t != steps.back()) steps.push_back(t);
    if (t == "100" && reachedAt < 0) reachedAt = f / 60.0;
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"6", "12", "18", "25", "31", "37", "43", "50", "56", "62", "68", "75",
                                             "81", "87", "93", "100"}));
  EXPECT_NEAR(reachedAt, 0.75, 0.02);
}

// An income of 0 leaves the number alone but still plays the pop: the label is clearly larger
// after 0.15 s and back to its normal size by 0.65 s.
TEST_F(Widgets, CoinCounterPopsAndZeroIncomeRewritesOnce) {
  Prefs::SetInt("Money", 40);
  StartScene();
  auto* money = Get<UI_Money>("Money");
  money->AddMoney(0);
  EXPECT_EQ(h->W("Money.MoneyText")->Text(), "40");
  h->Wait(0.15);
  EXPECT_GT(h->W("Money.MoneyText")->localScale.x, 1.1f);
  h->Wait(0.5);
  EXPECT_NEAR(h->W("Money.MoneyText")->localScale.x, 1.0f, 0.01f);
  EXPECT_EQ(h->W("Money.MoneyText")->Text(), "40");
}

TEST_F(Widgets, CostMoneySpendsOnlyWhatIsCovered) {
  struct Case {
    int balance, price;
    bool spent;
    int after;
  };
  // A price equal to the balance is covered, one coin more is refused, and paying 0 from 0
  // succeeds.
  for (Case c : {Case{300, 300, true, 0}, Case{300, 301, false, 300}, Case{0, 0, true, 0}, Case{50, 10, true, 40}}) {
    SCOPED_TRACE(std::to_string(c.balance) + " - " + std::to_string(c.price));
    Prefs::SetInt("Money", c.balance);
    StartScene();
    auto* money = Get<UI_Money>("Money");
    money->SetMoney();
    EXPECT_EQ(money->CostMoney(c.price), c.spent);
    EXPECT_EQ(Prefs::GetInt("Money"), c.after);
    // Spending shows the new balance at once, unlike income, which counts up to it.
    EXPECT_EQ(h->W("Money.MoneyText")->Text(), std::to_string(c.after));
    h->Wait(0.1);
    if (c.spent) {
      EXPECT_GT(h->W("Money.MoneyText")->localScale.x, 1.05f);
    } else {
      // A refused purchase must not pop, so the scale has to be exactly 1 and not merely near it.
      EXPECT_EQ(h->W("Money.MoneyText")->localScale.x, 1.0f);
    }
  }
}

// Whatever the store holds, coins stay within 0..999,999,999: an income
// stops at the top, a balance below 0 pays for nothing, and the label ends
// on the exact balance.
TEST_F(Widgets, CoinsStayWithinTheirRange) {
  struct Income {
    int balance, income, after;
  };
  // INT_MAX + 1000 does not fit an int, so the sum must be limited without overflowing. A balance
  // below 0 counts as 0, so INT_MIN plus 100 is 100. The last row ends on 123457789, which a float
  // cannot hold, so counting in floats would show a wrong final number.
  for (Income c : {Income{INT_MAX, 1000, 999'999'999}, Income{999'999'000, 3000, 999'999'999},
                   Income{INT_MIN, 100, 100}, Income{-1, 0, 0}, Income{123'456'789, 1000, 123'457'789}}) {
    SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.income));
    Prefs::SetInt("Money", c.balance);
    StartScene();
    Get<UI_Money>("Money")->AddMoney(c.income);
    EXPECT_EQ(Prefs::GetInt("Money"), c.after);
    h->Wait(1.0);
    EXPECT_EQ(h->W("Money.MoneyText")->Text(), std::to_string(c.after));
  }
  struct Cost {
    int balance, price;
  };
  // A price below 0 would add coins if it were simply subtracted, so it is refused. A refusal also
  // leaves a stored balance that is out of range as it was.
  for (Cost c : {Cost{INT_MIN, 500}, Cost{-1, 1}, Cost{INT_MIN, INT_MAX}, Cost{1000, -100}, Cost{1000, INT_MIN}}) {
    SCOPED_TRACE(std::to_string(c.balance) + " - " + std::to_string(c.price));
    Prefs::SetInt("Money", c.balance);
    StartScene();
    EXPECT_FALSE(Get<UI_Money>("Money")->CostMoney(c.price));
    EXPECT_EQ(Prefs::GetInt("Money"), c.balance) << "nothing changes";
  }
}

TEST_F(Widgets, ScoreCountsInStepsOfThreeHundredths) {
  StartScene();
  auto* score = Get<UI_ScoreRun>("Score");
  score->NumberTo(0.4f, 220);
  auto seen = Watch("Score", 0.6);
  EXPECT_EQ(seen, (std::vector<std::string>{"127", "135", "142", "150", "157", "165", "172", "180", "187", "195", "202",
                                            "210", "217", "220"}));

  // A new count starts from whatever the label shows at that moment.
  score->NumberTo(0.4f, 320);
  h->Wait(0.1);
  const int shown = std::stoi(h->W("Score")->Text());
  EXPECT_GT(shown, 220);
  EXPECT_LT(shown, 320);
  score->NumberTo(0.4f, shown);
  EXPECT_EQ(h->W("Score")->Text(), std::to_string(shown));
  h->Wait(0.5);
  EXPECT_EQ(h->W("Score")->Text(), std::to_string(shown));

  auto* percent = Get<UI_ScoreRun>("Percent");
  percent->NumberToPercent(0.4f, 80);
  h->Wait(0.5);
  EXPECT_EQ(h->W("Percent")->Text(), "80%");
}

TEST_F(Widgets, FadeCoversAndUncovers) {
  StartScene();
  auto* fade = Get<UI_BlackFadeInOut>("Fade");
  ASSERT_NE(fade, nullptr);
  EXPECT_TRUE(h->W("Fade")->ActiveSelf());
  // It swallows taps while it covers, and lets them through once the screen
  // shows through it, before its time is up.
  const Vec2 corner{-600, -300};  // nothing else of the scene is there
  auto swallows = [&] { return Input::HitTest(h->CurrentScene(), corner) == h->W("Fade"); };
  EXPECT_TRUE(swallows());
  fade->FadeIn(0.6f);
  h->Frames(2);
  EXPECT_TRUE(swallows());
  h->Wait(0.3);
  EXPECT_TRUE(h->W("Fade")->ActiveSelf());
  EXPECT_LT(fade->Black->Alpha(), 0.1f);
  EXPECT_FALSE(swallows());
  h->Wait(0.32);
  EXPECT_FALSE(h->W("Fade")->ActiveSelf());
  EXPECT_EQ(fade->Black->Alpha(), 0.0f);

  // Already clear: nothing to see, and it gets out of the way after the time.
  fade->FadeIn(0.5f);
  EXPECT_TRUE(h->W("Fade")->ActiveSelf());
  h->Wait(0.52);
  EXPECT_FALSE(h->W("Fade")->ActiveSelf());

  fade->FadeOut(0.7f);
  EXPECT_TRUE(h->W("Fade")->ActiveSelf());
  EXPECT_EQ(fade->Black->Alpha(), 0.0f);
  EXPECT_TRUE(swallows()) << "a screen that is leaving takes no more taps";
  // A fade-out cutting a fade-in short covers and swallows from its start.
  fade->FadeIn(0.6f);
  h->Wait(0.4);
  ASSERT_FALSE(swallows());
  fade->FadeOut(0.7f);
  EXPECT_TRUE(swallows());
  h->Wait(0.72);
  EXPECT_EQ(fade->Black->Alpha(), 1.0f);
  EXPECT_TRUE(h->W("Fade")->ActiveSelf());
}

// The box closes itself about a second after the call and takes a moment to shrink. Each wait is
// chosen so that a timer left from an earlier call would have closed the box before the check.
TEST_F(Widgets, MessageSelfCloseIsCancelledOrRetimed) {
  StartScene();
  auto* box = Get<UI_Message>("MyMessage");
  Widget* view = h->W("Msg.MessageView");

  // Shown again as a plain message within the second: it stays.
  box->ShowMessageAutoClose("a");
  h->Wait(0.5);
  box->ShowMessage("b");
  h->Wait(2.0);
  EXPECT_TRUE(view->ActiveSelf());
  EXPECT_EQ(h->W("Msg.NormalMessageText")->Text(), "b");

  // Twice in a row: one self-close, timed from the second call.
  box->ShowMessageAutoClose("c");
  h->Wait(0.6);
  box->ShowMessageAutoClose("d");
  h->Wait(0.9);  // 1.5 s after the first call
  EXPECT_TRUE(view->ActiveSelf());
  h->Wait(0.35);  // 1.25 s after the second: closed
  EXPECT_FALSE(view->ActiveSelf());

  // Closed by hand while the self-close waits: it closes now, and only once.
  box->ShowMessageAutoClose("e");
  h->Wait(0.4);
  box->CloseMessage();
  // Only 0.65 s after the automatic message was shown, so the box can be gone by now only because
  // of the call to CloseMessage.
  h->Wait(0.25);
  EXPECT_FALSE(view->ActiveSelf());
  box->ShowMessage("f");  // would be closed by a leftover self-close
  h->Wait(1.0);
  EXPECT_TRUE(view->ActiveSelf());
}

TEST_F(Widgets, MessageBackdropFadesWithTheBox) {
  StartScene();
  auto* box = Get<UI_Message>("MyMessage");
  Widget* black = h->W("Msg.Black");
  // A purchase question uses its own box with a price, and the plain message box must be hidden
  // meanwhile.
  box->ShowBuyMessage("hat?", 250);
  EXPECT_TRUE(h->W("Msg.BuyItemBox")->ActiveSelf());
  EXPECT_FALSE(h->W("Msg.MessageBox")->ActiveSelf());
  EXPECT_EQ(h->W("Msg.MessagePrice")->Text(), "250");
  h->Wait(0.15);
  EXPECT_GT(black->Alpha(), 0.0f);
  EXPECT_LT(black->Alpha(), 1.0f);
  h->Wait(0.2);
  EXPECT_EQ(black->Alpha(), 1.0f);
  EXPECT_NEAR(h->W("Msg.Box")->localScale.x, 1.0f, 0.001f);
  // Closing fades the backdrop out over about 0.2 s: it is partly clear after 0.1 s, and the view
  // is switched off by 0.25 s.
  box->CloseMessage();
  h->Wait(0.1);
  EXPECT_LT(black->Alpha(), 1.0f);
  h->Wait(0.15);
  EXPECT_EQ(black->Alpha(), 0.0f);
  EXPECT_FALSE(h->W("Msg.MessageView")->ActiveSelf());
  // The purchase answers go to the owner; none is wired here, so they close.
  box->ShowBuyMessage("hat?", 250);
  h->Wait(0.4);
  EXPECT_EQ(h->Tap("Msg.No"), "Msg.No");
  h->Wait(0.3);
  EXPECT_FALSE(h->W("Msg.MessageView")->ActiveSelf());
}

TEST_F(Widgets, YesNoCoinRowFollowsTheCall) {
  StartScene();
  auto* box = Get<UI_YesNoView>("YesNoView");
  box->ShowMessageNOMoney("q1");
  EXPECT_FALSE(h->W("YesNo.Money")->ActiveSelf());
  h->Wait(0.1);
  // Called while the box is still growing from the first question. The coin row has to come back
  // and the growth has to start over from 0, without the earlier animation carrying on.
  box->ShowMessage("q2");
  EXPECT_TRUE(h->W("YesNo.Money")->ActiveSelf());
  EXPECT_EQ(h->W("YesNo.MoneyAmount")->Text(), "500");  // the owner's amount and place
  EXPECT_EQ(h->W("YesNo.Money")->localPosition.x, 40);
  EXPECT_EQ(h->W("YesNo.Box")->localScale.x, 0.0f);  // restarted from nothing
  h->Wait(0.35);
  EXPECT_NEAR(h->W("YesNo.Box")->localScale.x, 1.0f, 0.001f);
  EXPECT_EQ(h->Tap("YesNo.No"), "YesNo.No");
  h->Wait(0.25);
  EXPECT_FALSE(h->W("YesNo.MessageView")->ActiveSelf());

  auto* ads = Get<UI_ADSASK>("ADSASK");
  ads->ShowMessage();
  h->Wait(0.35);
  EXPECT_FALSE(h->W("Ads.MessageText")->Text().empty());
  ads->CloseMessage();
  h->Wait(0.25);
  EXPECT_FALSE(h->W("Ads.MessageView")->ActiveSelf());
}

// One family of boxes: the smallest size the words fit in, a wider one for
// a word the lines may not break, and the buttons on the bottom band inside
// the border, whatever the words.
TEST_F(Widgets, BoxesTakeTheSmallestSizeTheirWordsFitInWithTheirButtonsInside) {
  StartScene();
  auto* box = Get<UI_Message>("MyMessage");
  struct Case {
    const char* text;
    bool wider, taller;  // than the smallest size
  } cases[] = {
      {"購買成功！", false, false},
      {"進度已經存到 pimo-progress-20270103.json。", true, false},
      {"要用「進度檔」裡的進度換掉現在的進度嗎？\n現在的星星、金幣、帽子和答錯的單字都會被換掉。\n"
       "換掉以後就不能回到現在的進度了，請家長先想一想。",
       true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    box->ShowMessage(c.text);
    h->Wait(0.4);
    Widget* panel = h->W("Msg.Box");
    Widget* text = h->W("Msg.NormalMessageText");
    Widget* ok = h->W("Msg.OK");
    EXPECT_EQ(panel->size.x > BoxFit::kSizes[0].width, c.wider) << panel->size.x;
    EXPECT_EQ(panel->size.y > BoxFit::kSizes[0].height, c.taller) << panel->size.y;
    float tw = 0, th = 0;
    TextRenderer::Measure(text, tw, th);
    EXPECT_LE(th, text->size.y) << "the words fit their place";
    EXPECT_LE(tw, text->size.x);
    EXPECT_GE(text->localPosition.y - text->size.y / 2, ok->localPosition.y + ok->size.y / 2) << "over the button";
    EXPECT_GE(ok->localPosition.y - ok->size.y / 2, -panel->size.y / 2 + 12) << "on the border";
    EXPECT_LE(text->localPosition.y + text->size.y / 2, panel->size.y / 2 - 12);
  }

  // The coins offered sit in the gap the question leaves on its last line.
  auto* ask = Get<UI_YesNoView>("YesNoView");
  ask->ShowMessage("要給我們評分嗎？\n\n(將贈送        貓金幣！)");
  h->Wait(0.4);
  Widget* q = h->W("YesNo.MessageText");
  float tw = 0, th = 0;
  TextRenderer::Measure(q, tw, th);
  const float lastLine = q->localPosition.y - th / 2;
  EXPECT_GT(h->W("YesNo.Money")->localPosition.y, lastLine);
  EXPECT_LT(h->W("YesNo.Money")->localPosition.y, lastLine + th / 3);
}

// The whole run is timed from OpenChest: full size by 0.35 s, unchanged at 0.95 s, shrinking at
// 1.1 s and hidden by 1.22 s, with no tap in between.
TEST_F(Widgets, ChestOpensAndClosesByItself) {
  StartScene();
  auto* chest = Get<UI_ChestGetMoney>("RewardView");
  chest->ShowBox("got coins");
  chest->OpenChest(3000);
  EXPECT_FALSE(h->W("Chest.MessageText")->ActiveSelf());
  EXPECT_FALSE(h->W("Chest.ChestBtn")->ActiveSelf());
  EXPECT_EQ(h->W("Chest.MoneyGet")->Text(), "3000");
  h->Wait(0.35);
  EXPECT_NEAR(h->W("Chest.Box")->localScale.x, 1.0f, 0.001f);
  h->Wait(0.6);  // 0.95 s: still open, the amount has flown to its place
  EXPECT_NEAR(h->W("Chest.Box")->localScale.x, 1.0f, 0.001f);
  // The amount has to reach its resting place before the box starts to shrink, so it is checked
  // while the box still has its full size.
  EXPECT_NEAR(h->W("Chest.MoneyMessage")->Position().x, -41, 0.5);
  EXPECT_NEAR(h->W("Chest.MoneyMessage")->Position().y, 88, 0.5);
  h->Wait(0.15);  // 1.1 s: shrinking
  EXPECT_LT(h->W("Chest.Box")->localScale.x, 1.0f);
  EXPECT_TRUE(h->W("Chest.MessageView")->ActiveSelf());
  h->Wait(0.12);  // 1.22 s: gone
  EXPECT_FALSE(h->W("Chest.MessageView")->ActiveSelf());

  // Nothing puts the chest back: a second showing shows it opened, no message.
  chest->ShowBox("again");
  EXPECT_TRUE(h->W("Chest.ChestOpen")->ActiveSelf());
  EXPECT_FALSE(h->W("Chest.ChestBtn")->ActiveSelf());
  EXPECT_FALSE(h->W("Chest.MessageText")->ActiveSelf());
}

// No must only hide the box. The quit request is checked after each answer, so a button wired to
// the wrong action fails right where it was tapped.
TEST_F(Widgets, ExitBoxQuitsOnlyOnYes) {
  StartScene();
  auto* exitBox = Get<UI_CloseAPP>("CloseAPP");
  exitBox->ShowView();
  EXPECT_TRUE(h->W("Exit.ThisView")->ActiveSelf());
  EXPECT_EQ(h->Tap("Exit.No"), "Exit.No");
  EXPECT_FALSE(h->W("Exit.ThisView")->ActiveSelf());
  EXPECT_FALSE(Device::QuitRequested());
  h->Log();
  exitBox->ShowView();
  EXPECT_EQ(h->Tap("Exit.Yes"), "Exit.Yes");
  EXPECT_TRUE(Device::QuitRequested());
  auto log = h->Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "ExitAPP"), log.end());
  // The request is kept by Device and not by the scene, so it would otherwise still be set for
  // later tests in the same process.
  Device::ResetQuit();
}

// Time spent hidden must not advance the animation, so the half second before SetActive leaves the
// first picture in place.
TEST_F(Widgets, NewBestBadgeFlipsForEverOnceShown) {
  StartScene();
  Widget* badge = h->W("Badge");
  h->Wait(0.5);  // hidden: nothing moves
  EXPECT_EQ(badge->image->sprite->Path(), "UI/Result/StarSlot");
  badge->SetActive(true);
  // This shifts the later checks to 0.15 s, 0.25 s and so on, halfway between the picture changes
  // at every 0.1 s, so a frame of rounding cannot alter the result.
  h->Frames(3);  // 0.05 s: still the picture it had
  EXPECT_EQ(badge->image->sprite->Path(), "UI/Result/StarSlot");
  std::vector<std::string> frames;
  for (int i = 0; i < 9; ++i) {
    h->Wait(0.1);
    // Cuts off the common path and keeps the picture's number. Nine samples go through the four
    // pictures twice and show the step from the last back to the first.
    frames.push_back(badge->image->sprite->Path().substr(std::string("UI/Result/NewBest").size()));
  }
  EXPECT_EQ(frames, (std::vector<std::string>{"0", "1", "2", "3", "0", "1", "2", "3", "0"}));
}

}  // namespace
