#include "Script/Main/Main_Loading.h"

#include "Engine/Scene/Scene.h"
#include "Script/Data/GameData.h"
#include "Script/Text/Text_Screens.h"

REGISTER_BEHAVIOUR(Main_Loading)

void Main_Loading::Start() {
  if (!LoadingText) return;
  if (LoadingHat) GameData::SetCatDeco({LoadingHat});
  StartSequence("textAnimation", textAnimation());
  if (GameData::Current().isChangeLan) {
    StartSequence("ChangeLan", ChangeLan());
    return;
  }
  if (GameData::Current().IfPLayWrongWord)
    GameData::Current().QuestionData.LoadData_WrongWord();
  else
    GameData::Current().QuestionData.LoadData(GameData::Current().CurStage);
  StartSequence("WaitToGame", WaitToGame());
}

Seq Main_Loading::textAnimation() {
  // In the player's script, the dots growing one by one. The word shows from
  // the first frame; the places of dots still to come are full-width spaces,
  // so the centred word never moves.
  const std::string word = Text_Screens::Get(Text_Screens::Id::Loading);
  LoadingText->SetText(word + "　　　");
  co_await Wait(0.3);
  for (;;) {
    for (const char* dots : {"　　　", "．　　", "．．　", "．．．"}) {
      LoadingText->SetText(word + dots);
      co_await Wait(0.3);
    }
  }
}

Seq Main_Loading::WaitToGame() {
  co_await Wait(1.2);
  StopSequence("textAnimation");
  GameData& game = GameData::Current();
  if (game.IfPLayWrongWord) {
    // The notebook's replay buttons 1..3: pictures, whole-word spelling, the first letters.
    constexpr int kReplayModes[] = {GameModes::Easy, GameModes::Hard, GameModes::Normal};
    const int button = game.WWGameMode;
    const bool known = button >= 1 && button <= 3;
    if (known) game.GameMode = kReplayModes[button - 1];
    next_ = known ? GameData::QuizSceneOf(game.GameMode) : "Scene_GameMode1";
  } else {
    next_ = GameData::QuizSceneOf(game.GameMode);
  }
  SceneManager::Get().LoadScene(next_);
}

Seq Main_Loading::ChangeLan() {
  GameData::Current().isChangeLan = false;
  co_await Wait(1.0);
  StopSequence("textAnimation");
  next_ = "Scene_Menu";
  SceneManager::Get().LoadScene(next_);
}

void Main_Loading::DescribeState(nlohmann::json& j) const { j["Next"] = next_; }
