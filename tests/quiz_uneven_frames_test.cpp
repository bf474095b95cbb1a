// The quiz rounds on frames that do not fall on round times, as on a real
// screen: between two questions nothing may open the next one before it has
// come in, or a pause taken in that gap leaves its countdown running under
// the pause panel.
#include <gtest/gtest.h>

#include <string>

#include "Script/Data/GameData.h"
#include "Script/Main/QuizRound.h"
#include "support/Harness.h"

namespace {

using P = QuizRound::Process;

TEST(UnevenFrames, APauseBetweenTwoQuestionsHoldsTheNextOnesTime) {
  struct Case {
    const char* scene;
    int gameMode;
  };
  for (const Case& c : {Case{"Scene_GameMode1", 1}, Case{"Scene_GameMode2", 2}, Case{"Scene_GameMode2", 22},
                        Case{"Scene_GameMode3", 4}}) {
    SCOPED_TRACE(std::string(c.scene) + " mode " + std::to_string(c.gameMode));
    Harness h;
    GameData::Current().GameMode = c.gameMode;
    ASSERT_TRUE(h.Start(c.scene));
    h.Frames(1);
    ASSERT_TRUE(h.Errors().empty()) << h.Errors().front();
    auto* game = dynamic_cast<QuizRound*>(h.CurrentScene()->Controller());
    ASSERT_NE(game, nullptr);

    // The first question runs out; step on to the moment the second starts coming in.
    int f = 0;
    for (; f < 60 * 60 && game->QuestionProgress < 2; ++f) h.Frames(1);
    for (; f < 60 * 60 && !game->IsRunning("QuestionIN"); ++f) h.Frames(1);
    ASSERT_TRUE(game->IsRunning("QuestionIN"));
    ASSERT_NE(game->MyProcess, P::Question);

    // Frames that land just past the question's first step, so its second
    // ends a frame after a flat 0.4 s.
    for (float dt : {0.1f, 0.09f, 0.02f, 0.1f, 0.09f}) h.App().Step(dt);
    if (game->IsRunning("QuestionIN")) {
      EXPECT_NE(game->MyProcess, P::Question) << "open before it has come in";
    }

    h.Tap("PauseBtn");
    const bool paused = h.W("PauseView")->ActiveSelf();
    const float left = game->NowTime;
    h.Wait(1.0);
    if (paused) {
      EXPECT_EQ(game->MyProcess, P::wait);
      EXPECT_EQ(game->NowTime, left);
    } else {
      EXPECT_EQ(game->MyProcess, P::Question);
    }
  }
}

}  // namespace
