// Keyboard play through the script driver's `key`: number keys choose a card,
// typed letters press the first free letter button, Backspace, Space replays,
// P / Escape pause, Enter presses a panel's default control. Every key goes
// through the control's own handler, so the screens' input gates hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Script/Data/AnsResultData.h"
#include "Script/Data/GameData.h"
#include "Script/Data/WrongWordData.h"
#include "Script/Main/Main_Game1.h"
#include "Script/Main/Main_Game2.h"
#include "Script/Main/Main_Game3.h"
#include "support/Checks.h"
#include "support/Harness.h"

namespace {

// The round's ten words (the list repeated to ten), meanings m0..m9.
void HandOver(int gameMode, const std::vector<std::string>& words, std::vector<std::string> pool = {}) {
  auto& q = GameData::Current().QuestionData;
  q.EnglishList.clear();
  q.UserLanList.clear();
  for (int i = 0; i < 10; ++i) {
    q.EnglishList.push_back(words[i % words.size()]);
    q.UserLanList.push_back("m" + std::to_string(i));
  }
  q.OtherAnswerList = std::move(pool);
  GameData::Current().GameMode = gameMode;
  GameData::Current().IfLoadStageData = true;
}

template <typename Game>
struct Keys : ::testing::Test {
  Harness h;
  Game* game = nullptr;

  void Start(const std::string& scene) {
    ASSERT_TRUE(h.Start(scene));
    h.Frames(1);
    ASSERT_TRUE(h.Errors().empty()) << h.Errors().front();
    game = dynamic_cast<Game*>(h.CurrentScene()->Controller());
    ASSERT_NE(game, nullptr);
  }
  void UntilQuestion(double limit = 12) {
    for (int i = 0; i < limit * 60 && game->MyProcess != Game::Process::Question; ++i) h.Frames(1);
    ASSERT_EQ(game->MyProcess, Game::Process::Question);
  }
  void Key(const std::string& k) { ASSERT_FALSE(h.Cmd("key " + k).contains("error")) << k; }
};

using PictureKeys = Keys<Main_Game1>;
using SpellingKeys = Keys<Main_Game2>;
using ListeningKeys = Keys<Main_Game3>;

const std::vector<std::string> kPool = {"cat", "dog", "pig", "cow", "ant", "bee"};

TEST_F(PictureKeys, TheIntroIgnoresEveryKey) {
  HandOver(1, {"apple"}, kPool);
  Start("Scene_GameMode1");
  h.Sounds();
  for (const char* k : {"1", "2", "3", "4", "space", "p", "back", "enter"}) Key(k);
  EXPECT_EQ(game->MyProcess, Main_Game1::Process::Ready);
  EXPECT_FALSE(h.W("PauseView")->ActiveSelf());
  EXPECT_EQ(game->AnsResult, 0);
  EXPECT_FALSE(Has(h.Sounds(), "Sound/Voice/apple"));
  // The keys were not kept for later either.
  UntilQuestion();
  h.Wait(0.2);
  EXPECT_EQ(game->MyProcess, Main_Game1::Process::Question);
}

TEST_F(PictureKeys, NumberKeysChooseTheCardsInSlotOrderOnce) {
  HandOver(1, {"apple", "banana"}, kPool);
  Start("Scene_GameMode1");
  UntilQuestion();
  Key("5");  // no fifth card
  Key("0");
  EXPECT_EQ(game->MyProcess, Main_Game1::Process::Question);
  h.Sounds();
  Key("space");
  EXPECT_TRUE(Has(h.Sounds(), "Sound/Voice/apple"));

  Key(std::to_string(game->AnswerId + 1));
  EXPECT_EQ(game->MyProcess, Main_Game1::Process::wait);
  EXPECT_GT(game->AnsResult, 0);
  // While the answer shows, more keys change nothing.
  Key(std::to_string((game->AnswerId + 1) % 4 + 1));
  EXPECT_EQ(AnsResultData::Current().CorrectCount, 1);

  UntilQuestion();
  EXPECT_EQ(game->QuestionProgress, 2);
  Key(std::to_string((game->AnswerId + 2) % 4 + 1));  // a wrong card
  EXPECT_EQ(game->AnsResult, -1);
  EXPECT_FALSE(AnsResultData::Current().AnsCorrect[1]);
}

TEST_F(PictureKeys, POrEscapePausesEnterOrEscapeResumes) {
  HandOver(1, {"apple"}, kPool);
  Start("Scene_GameMode1");
  struct Case {
    const char* pause;
    const char* resume;
  } cases[] = {{"p", "enter"}, {"P", "back"}, {"back", "enter"}, {"back", "back"}};
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.pause) + " then " + c.resume);
    UntilQuestion();
    Key(c.pause);
    EXPECT_TRUE(h.W("PauseView")->ActiveSelf());
    EXPECT_EQ(game->MyProcess, Main_Game1::Process::wait);
    const float left = game->NowTime;
    Key(std::to_string(game->AnswerId + 1));  // the panel covers the cards
    Key("space");
    h.Wait(0.5);
    EXPECT_EQ(game->NowTime, left);
    EXPECT_EQ(game->AnsResult, 0);
    h.Sounds();
    Key(c.resume);
    EXPECT_TRUE(Has(h.Sounds(), "Sound/SE/SE_Tap"));
    EXPECT_FALSE(h.W("PauseView")->ActiveSelf());  // one Escape resumes and does not pause again
    EXPECT_EQ(game->MyProcess, Main_Game1::Process::Question);
  }
}

TEST_F(ListeningKeys, OneToThreeChooseACardFourIsNone) {
  HandOver(3, {"apple"}, kPool);
  Start("Scene_GameMode3");
  UntilQuestion();
  Key("4");
  EXPECT_EQ(game->MyProcess, Main_Game3::Process::Question);
  h.Sounds();
  Key("space");
  EXPECT_TRUE(Has(h.Sounds(), "Sound/Voice/apple"));
  Key(std::to_string(game->AnswerId + 1));
  EXPECT_EQ(game->MyProcess, Main_Game3::Process::wait);
  EXPECT_GT(game->AnsResult, 0);
}

// The letter buttons carrying c that are still free, in button order.
std::vector<int> FreeButtons(Harness& h, Main_Game2* g, char c) {
  std::vector<int> out;
  for (int i = 0; i < g->DownCharNum; ++i)
    if (g->AnsListCopy[i] == c && h.W("AnswerBtns" + std::to_string(i))->Interactable()) out.push_back(i);
  return out;
}

TEST_F(SpellingKeys, ARepeatedLetterTakesTheFirstFreeButtonAndBackspaceGivesItBack) {
  HandOver(2, {"apple"});
  Start("Scene_GameMode2");
  UntilQuestion();
  const std::vector<int> ps = FreeButtons(h, game, 'p');
  ASSERT_EQ(ps.size(), 2u);
  Key("A");  // capitals type the letter
  Key("p");  // in the spelling quizzes P is a letter, not pause
  EXPECT_FALSE(h.W("PauseView")->ActiveSelf());
  EXPECT_EQ(game->userEnterResult, "ap");
  EXPECT_EQ(FreeButtons(h, game, 'p'), std::vector<int>{ps[1]});
  Key("z");  // no such letter: nothing
  EXPECT_EQ(game->userEnterResult, "ap");
  Key("backspace");
  EXPECT_EQ(game->userEnterResult, "a");
  EXPECT_EQ(FreeButtons(h, game, 'p'), ps);
  Key("back");  // Escape pauses
  EXPECT_TRUE(h.W("PauseView")->ActiveSelf());
  Key("l");
  EXPECT_EQ(game->userEnterResult, "a");
  Key("enter");
  EXPECT_FALSE(h.W("PauseView")->ActiveSelf());
  Key("pple");
  EXPECT_EQ(game->userEnterResult, "apple");
  EXPECT_GT(game->AnsResult, 0);
}

TEST_F(SpellingKeys, AWholeHardRoundTypedOnTheKeyboardEndsOnTheResultPage) {
  HandOver(2, {"banana", "ice cream", "apple", "cat", "mango"});
  Start("Scene_GameMode2");
  for (int q = 0; q < 10; ++q) {
    UntilQuestion();
    const std::string w = game->Question;
    if (q == 1) {
      // A slip, taken back, then the rest; the space is jumped over.
      Key("i");
      Key("e");
      Key("backspace");
      Key(w.substr(1));
    } else {
      Key(w);
    }
    EXPECT_EQ(game->userEnterResult, w) << q;
    EXPECT_GT(game->AnsResult, 0) << w;
  }
  EXPECT_EQ(AnsResultData::Current().CorrectCount, 10);
  for (int i = 0; i < 20 * 60 && !h.W("ResultPage")->ActiveInHierarchy(); ++i) h.Frames(1);
  ASSERT_TRUE(h.W("ResultPage")->ActiveInHierarchy());
  // Enter goes on once the page offers it: to the word review, then out.
  for (int i = 0; i < 20 * 60 && !h.W("WordReviewPage")->ActiveInHierarchy(); i += 6) {
    Key("enter");
    h.Frames(5);
  }
  ASSERT_TRUE(h.W("WordReviewPage")->ActiveInHierarchy());
  Key("enter");
  h.Wait(2);
  EXPECT_NE(h.SceneName(), "Scene_GameMode2");
  EXPECT_TRUE(h.Errors().empty());
}

}  // namespace

namespace {

TEST(PanelKeys, EnterClosesAMessageBoxBeforeItClosesItself) {
  Harness h;
  WrongWordData::WrongWord() = _WrongWordData{{"cat", "dog"}, {"貓", "狗"}, {2, 1}};
  WrongWordData::SaveData();
  ASSERT_TRUE(h.Start("Scene_WrongWord"));
  h.Frames(1);
  ASSERT_TRUE(h.Errors().empty()) << h.Errors().front();
  h.Wait(0.6);
  Widget* view = h.W("Msg.MessageView");
  ASSERT_NE(view, nullptr);
  // With fewer than ten words the replay button says so in a message.
  h.Tap("ReplayBtn");
  h.Wait(0.35);
  ASSERT_TRUE(view->ActiveInHierarchy());
  h.Cmd("key enter");
  h.Wait(0.4);
  EXPECT_FALSE(view->ActiveInHierarchy());
  // Enter with no panel open presses nothing on the screen behind.
  h.Cmd("key enter");
  h.Wait(0.4);
  EXPECT_FALSE(view->ActiveInHierarchy());
  EXPECT_FALSE(h.W("WordBig")->ActiveInHierarchy());
  EXPECT_EQ(h.SceneName(), "Scene_WrongWord");
}

}  // namespace

namespace {

// Enter presses the main button of the title and of the start menu, as it
// does on every panel, but not through a panel laid over it.
TEST(PanelKeys, EnterStartsFromTheTitleAndTheStartMenu) {
  Harness h;
  ASSERT_TRUE(h.Start("Scene_Title"));
  h.Wait(1);
  h.Cmd("key enter");  // during the intro: nothing
  h.Wait(0.5);
  EXPECT_EQ(h.SceneName(), "Scene_Title");
  h.Wait(2.5);
  h.Cmd("key enter");
  for (int i = 0; i < 5 * 60 && h.SceneName() != "Scene_Menu"; ++i) h.Frames(1);
  ASSERT_EQ(h.SceneName(), "Scene_Menu");
  h.Wait(2.5);

  h.Cmd("key enter");  // the map alone has no main button
  h.Wait(0.3);
  EXPECT_FALSE(h.W("StartMenu")->ActiveInHierarchy());
  ASSERT_EQ(h.Tap("StageBtns0"), "StageBtns0");
  h.Wait(0.8);
  ASSERT_TRUE(h.W("StartMenu")->ActiveInHierarchy());
  // The teaching panel over the start menu keeps Enter for itself.
  ASSERT_EQ(h.Tap("TeachBtn"), "TeachBtn");
  h.Wait(1);
  h.Cmd("key enter");
  h.Wait(0.3);
  EXPECT_EQ(h.SceneName(), "Scene_Menu");
  ASSERT_EQ(h.Tap("Teach.Close"), "Teach.Close");
  h.Wait(1);
  ASSERT_FALSE(h.W("TeachView")->ActiveInHierarchy());
  h.Cmd("key enter");
  for (int i = 0; i < 3 * 60 && h.SceneName() == "Scene_Menu"; ++i) h.Frames(1);
  EXPECT_EQ(h.SceneName(), "Scene_Loading");
  EXPECT_TRUE(h.Errors().empty());
}

}  // namespace
