#include "Script/Main/Main_Loading.h"

#include "Engine/Core/ContentStream.h"
#include "Engine/Scene/Scene.h"
#include "Script/Data/GameData.h"

REGISTER_BEHAVIOUR(Main_Loading)

void Main_Loading::Start() {
  if (!LoadingText) return;
  if (LoadingHat) GameData::SetCatDeco({LoadingHat});
  StartSequence("textAnimation", textAnimation());
  if (GameData::isChangeLan) {
    StartSequence("ChangeLan", ChangeLan());
    return;
  }
  if (GameData::IfPLayWrongWord)
    GameData::QuestionData.LoadData_WrongWord();
  else
    GameData::QuestionData.LoadData(GameData::CurStage);
  StartSequence("WaitToGame", WaitToGame());
}

Seq Main_Loading::textAnimation() {
  // In the player's script, the dots growing one by one. The word shows from
  // the first frame; the places of dots still to come are full-width spaces,
  // so the centred word never moves.
  const std::string word = GameData::IsSimplified() ? "载入中" : "載入中";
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
  if (GameData::IfPLayWrongWord) {
    switch (GameData::WWGameMode) {
      case 1:
        GameData::GameMode = 1;
        next_ = "Scene_GameMode1";
        break;
      case 2:
        GameData::GameMode = 2;
        next_ = "Scene_GameMode2";
        break;
      case 3:
        GameData::GameMode = 22;
        next_ = "Scene_GameMode2";
        break;
      default:
        next_ = "Scene_GameMode1";
        break;
    }
  } else {
    switch (GameData::GameMode) {
      case 2:
      case 22:
        next_ = "Scene_GameMode2";
        break;
      case 4:
        next_ = "Scene_GameMode3";
        break;
      default:
        next_ = "Scene_GameMode1";
        break;
    }
  }
  // On the web the round's pictures and voices, and the quiz screen's art,
  // may still be on their way: the page fetches them first, and this screen
  // shows how far they are until they are in.
  std::vector<std::string> files;
  for (const auto* list : {&GameData::QuestionData.EnglishList, &GameData::QuestionData.OtherAnswerList})
    for (const auto& w : *list)
      for (const char* folder : {"LoadImage/word/", "Sound/Voice/", "Sound/VoiceSlow/"}) files.push_back(folder + w);
  for (float got; (got = ContentStream::Need(files, next_)) < 1.0f;) {
    StopSequence("textAnimation");
    const std::string word = GameData::IsSimplified() ? "载入中" : "載入中";
    LoadingText->SetText(word + "… " + std::to_string(static_cast<int>(got * 100)) + "%");
    co_await Wait(0.1);
  }
  StopSequence("textAnimation");
  SceneManager::Get().LoadScene(next_);
}

Seq Main_Loading::ChangeLan() {
  GameData::isChangeLan = false;
  co_await Wait(1.0);
  StopSequence("textAnimation");
  next_ = "Scene_Menu";
  SceneManager::Get().LoadScene(next_);
}

void Main_Loading::DescribeState(nlohmann::json& j) const { j["Next"] = next_; }
