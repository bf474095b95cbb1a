// What the three quiz screens do alike, for every way of playing: opened
// without the loading screen they load their stage, and the tenth answer
// fills the review and opens the result page.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/ContentStream.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Widget.h"
#include "Script/Data/AnsResultData.h"
#include "Script/Data/GameData.h"
#include "Script/Text/Text_Screens.h"
#include "Script/UI/UI_WordReview.h"
#include "support/Checks.h"
#include "support/Harness.h"
#include "support/play_Rounds.h"

namespace {

struct Way {
  const char* name;
  const char* scene;
  int modeBefore;  // GameMode when the scene opens
  int modeAfter;   // what the scene plays
  const char* noStageLog;
};

const Way kWays[] = {
    {"Pictures", "Scene_GameMode1", GameModes::Easy, GameModes::Easy, "無關卡資料,預設為第一關"},
    {"Spelling", "Scene_GameMode2", GameModes::Hard, GameModes::Hard, "NotLoad"},
    {"FirstLetters", "Scene_GameMode2", GameModes::Normal, GameModes::Normal, "NotLoad"},
    {"Listening", "Scene_GameMode3", GameModes::Easy, GameModes::Listening, "無關卡資料,預設為第一關"},
};

struct Quiz : ::testing::TestWithParam<Way> {
  std::unique_ptr<Harness> h = std::make_unique<Harness>();
  PlayRounds player{[this](const std::string& line) { return h->Cmd(line); }, 1};

  void Start() {
    GameData::Current().GameMode = GetParam().modeBefore;
    ASSERT_TRUE(h->Start(GetParam().scene));
    h->Frames(1);
    ASSERT_TRUE(h->Errors().empty()) << h->Errors().front();
  }
  std::string Process() { return h->Cmd("state")["Screen"].value("MyProcess", ""); }
  void UntilQuestion() {
    for (int i = 0; i < 20 * 60 && Process() != "Question"; ++i) h->Frames(1);
    ASSERT_EQ(Process(), "Question");
  }
};

TEST_P(Quiz, OpenedWithoutTheLoadingScreenLoadsItsStage) {
  Start();
  EXPECT_EQ(GameData::Current().GameMode, GetParam().modeAfter);
  EXPECT_TRUE(Has(h->Log(), GetParam().noStageLog));
  EXPECT_EQ(GameData::Current().QuestionData.EnglishList.size(), 10u);
  EXPECT_EQ(GameData::Current().QuestionData.UserLanList.size(), 10u);
  EXPECT_EQ(h->W("ProgressNum")->Text(), "1/10");
}

TEST_P(Quiz, TenthAnswerFillsTheReviewAndOpensTheResultPage) {
  Start();
  for (int q = 0; q < 10; ++q) {
    UntilQuestion();
    const int progress = h->Cmd("state")["Screen"].value("QuestionProgress", 0);
    player.AnswerQuestion(q % 3 != 0);
    // A wrong spelling left to run out, or the answer's display: on to the next.
    for (int i = 0;
         i < 25 * 60 && Process() == "Question" && h->Cmd("state")["Screen"].value("QuestionProgress", 0) == progress;
         ++i)
      h->Frames(1);
  }
  ASSERT_TRUE(player.LastError().empty()) << player.LastError();
  // The finish banner grows, then 0.8 s later the result page opens.
  int f = 0;
  for (; f < 25 * 60 && h->W("Finish")->localScale.x == 0; ++f) h->Frames(1);
  ASSERT_LT(f, 25 * 60);
  EXPECT_TRUE(Has(h->Log(), "進入結算流程"));
  EXPECT_TRUE(h->W("FinishBlack")->ActiveSelf());
  EXPECT_TRUE(h->W("CatRun")->ActiveSelf());
  h->Wait(0.75);
  EXPECT_FALSE(h->W("ResultPage")->ActiveSelf());
  h->Wait(0.05);
  EXPECT_TRUE(h->W("ResultPage")->ActiveSelf());
  EXPECT_FALSE(h->W("CatRun")->ActiveSelf());
  const AudioPlayer* music = h->W("BG_AudioPlayer")->audio.get();
  EXPECT_FALSE(music->IsPlaying() && music->clip->Path() == "Sound/BG/MU_Game");
  EXPECT_EQ(GameData::Current().GameMode, GetParam().modeAfter);
  const auto& q = GameData::Current().QuestionData;
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    auto* row = h->W("MyWord" + std::to_string(i))->Get<UI_WordReview>();
    EXPECT_EQ(row->Eng->Text(), q.EnglishList[i]);
    EXPECT_EQ(row->UserLan->Text(), q.UserLanList[i]);
    EXPECT_EQ(row->OorX->image->sprite->Path(), i % 3 == 0 ? "UI/Quiz/MarkXSmall" : "UI/Quiz/MarkOSmall");
    EXPECT_EQ(AnsResultData::Current().AnsCorrect[i], i % 3 != 0);
  }
  EXPECT_EQ(AnsResultData::Current().CorrectCount, 6);
}

// On the web the loading screen may open the round while its questions'
// pictures and voices are still coming: the opening plays as always, and
// the first question waits for them, saying so, and comes once they are in.
TEST_P(Quiz, FirstQuestionWaitsForItsWordsAfterTheOpening) {
  Start();
  struct Reset {
    ~Reset() { ContentStream::PretendArriving({}); }
  } reset;
  // One file of the round's own (the last word's slow voice) and, where the
  // cards are pictures, a distractor's picture: either holds the round.
  std::vector<std::string> coming = {"Sound/VoiceSlow/" + GameData::Current().QuestionData.EnglishList.back()};
  if (GetParam().modeAfter == GameModes::Listening)
    coming.push_back("LoadImage/word/" + GameData::Current().QuestionData.OtherAnswerList.front());
  ContentStream::PretendArriving(coming);
  h->Frames(6 * 60);
  EXPECT_EQ(Process(), "Ready");
  EXPECT_TRUE(h->Cmd("state")["Screen"].value("Intro", false));
  Widget* label = h->W("QuestionsArrivingText");
  ASSERT_TRUE(label->ActiveInHierarchy());
  EXPECT_EQ(label->Text(), std::string(Text_Screens::Get(Text_Screens::Id::Loading)) + "… 0%");

  ContentStream::PretendArrived();
  h->Frames(1);
  int f = 0;
  for (; f < 2 * 60 && Process() != "Question"; ++f) h->Frames(1);
  EXPECT_LE(f, 40) << "the question came in slowly once its words were in";
  EXPECT_FALSE(label->ActiveInHierarchy());
  EXPECT_EQ(h->W("ProgressNum")->Text(), "1/10");
  EXPECT_TRUE(h->Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(EveryWayOfPlaying, Quiz, ::testing::ValuesIn(kWays),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
