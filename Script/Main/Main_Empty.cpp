#include "Script/Main/Main_Empty.h"

#include "Engine/Core/ContentStream.h"
#include "Engine/Scene/Scene.h"
#include "Script/Data/GameData.h"
#include "Script/Text/Text_Screens.h"

REGISTER_BEHAVIOUR(Main_Empty)

const char* Main_Empty::Route() { return GameData::Current().IfPLayWrongWord ? "Scene_WrongWord" : "Scene_Menu"; }

void Main_Empty::Start() {
  next_ = Route();
  if (LoadingText) LoadingText->SetActive(false);
  // Asking puts the next screen's art first in line; the scene change itself
  // waits for it in any case.
  if (ContentStream::Need({}, next_) < 1.0f && LoadingText) StartSequence("Arriving", Arriving());
  SceneManager::Get().LoadScene(next_);
}

Seq Main_Empty::Arriving() {
  // A moment first: on a fast link the map is in before anything could be read.
  co_await Wait(0.5);
  const std::string word = Text_Screens::Get(Text_Screens::Id::Loading);
  for (;;) {
    const float got = ContentStream::Need({}, next_);
    LoadingText->SetActive(true);
    LoadingText->SetText(word + "… " + std::to_string(static_cast<int>(got * 100)) + "%");
    co_await Wait(0.1);
  }
}
