/*
 * Runs a timed lesson over the current stage's words as one named sequence, StartTeach.
 * ShowTeachView requests the words and resets the panel before starting it; the sequence then
 * waits for the load and walks the list, sharing its position with the state report through i_.
 * Replay stops and restarts that sequence without loading again, while closing stops every
 * sequence before hiding the panel. PlaySlow works beside the lesson, taking its word from the
 * label the lesson last filled.
 */
#include "Script/UI/UI_TeachView.h"
#include "Script/Tool/Tool_Voice.h"

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Log.h"
#include "Engine/Res/Resources.h"
#include "Engine/Tween/Tween.h"
#include "Script/Data/GameData.h"

REGISTER_BEHAVIOUR(UI_TeachView)

UI_TeachView::UI_TeachView() {
  Bind("Replay", &UI_TeachView::Replay);
  Bind("CloseTeachView", &UI_TeachView::CloseTeachView);
  Bind("PlaySlow", &UI_TeachView::PlaySlow);
}

void UI_TeachView::PlaySE(const std::string& name) {
  if (!SE_AudioPlayer) return;
  if (auto clip = Resources::LoadClip("Sound/SE/" + name)) SE_AudioPlayer->PlayOneShot(clip);
}

void UI_TeachView::ShowTeachView() {
  if (!TeachView || !ImagePos || !EngText || !ULanText || !Cat) return;
  GameData::Current().QuestionData.TeachLoad(GameData::Current().CurStage);
  ImagePos->localPosition = ImagePosHide;
  EngText->SetText("");
  ULanText->SetText("");
  if (PicWord) PicWord->SetActive(false);
  TeachView->SetActive(true);
  // The cat starts at y -509 so that StartTeach can raise it to -308. Replay leaves it where it
  // stands.
  Cat->SetPosition({437, -509, 0});
  if (CatHat) GameData::SetCatDeco({CatHat});
  StopSequence("StartTeach");
  StartSequence("StartTeach", StartTeach());
}

Seq UI_TeachView::StartTeach() {
  Tween::MoveTo(Cat, {437, -308, 0}, 0.4f).Local().SetEase(Ease::easeOutBack);
  PlaySE("SE_Jump");
  co_await Wait(0.3);
  // The word list is read only after LoadComplete turns true, checked every 0.2 seconds.
  while (!GameData::Current().LoadComplete) {
    co_await Wait(0.2);
    Log::Write("Wait...");
  }
  const VocabularyData& data = GameData::Current().QuestionData;
  for (i_ = 0; i_ < static_cast<int>(data.EnglishList.size()); ++i_) {
    const std::string& word = data.EnglishList[i_];
    EngText->SetText(word);
    // The meanings may be fewer than the words; a word without one gets an empty label.
    ULanText->SetText(i_ < static_cast<int>(data.UserLanList.size()) ? data.UserLanList[i_] : std::string());
    ShowPicture(word);
    Tween::RotateTo(CatHand, HandDown, 0.3f);
    PlaySE("SE_Flip");
    Tween::MoveTo(ImagePos, ImagePosShow, 0.8f).Local();
    EngText->SetActive(true);
    ULanText->SetActive(true);
    WordNum->SetText(std::to_string(i_ + 1) + "/10");
    co_await Wait(0.3);
    if (Voice_AudioPlayer) {
      if (auto voice = Tool_Voice::Load(EngText->Text())) {
        Voice_AudioPlayer->clip = voice;
        Voice_AudioPlayer->Play();
      }
    }
    Tween::ScaleTo(EngText, WordSpeak, 0.2f);
    co_await Wait(0.2);
    Tween::ScaleTo(EngText, GameData::Size1, 0.2f);
    co_await Wait(1.8);
    // Indexes 0 to 8 are cleared away for the next word, taking 2.9 seconds each (0.3 + 0.2 + 1.8
    // + 0.6). The tenth, index 9, stays on show.
    if (i_ <= 8) {
      Tween::RotateTo(CatHand, HandUp, 0.2f);
      Tween::MoveTo(ImagePos, ImagePosHide, 0.6f).Local();
      EngText->SetActive(false);
      ULanText->SetActive(false);
      if (PicWord) PicWord->SetActive(false);
      co_await Wait(0.6);
    }
  }
  Log::Write("Teach_Finish!");
}

// A word of a teacher's pack may come without a picture: the word itself
// fills the frame in large type.
void UI_TeachView::ShowPicture(const std::string& word) {
  auto sprite = Resources::LoadSprite("LoadImage/word/" + word);
  WordImage->SetSprite(sprite);
  WordImage->SetActive(sprite != nullptr);
  if (PicWord) {
    PicWord->SetText(sprite ? std::string() : word);
    PicWord->SetActive(sprite == nullptr);
    if (!sprite) {
      PicWord->SetAlpha(0);
      // The delay and fade add up to 0.8 seconds, so the word is fully visible just as the frame
      // finishes sliding down.
      Tween::FadeTo(PicWord, 1.0f, 0.5f).Delay(0.3f);
    }
  }
}

// Between words the label is hidden but keeps its text, so a tap then repeats the previous word.
// Before the first word it is empty and nothing plays.
void UI_TeachView::PlaySlow() {
  if (!TeachView || !TeachView->ActiveSelf() || !Voice_AudioPlayer || !EngText) return;
  const std::string word = EngText->Text();
  if (word.empty()) return;
  auto voice = Tool_Voice::LoadSlow(word);
  if (!voice) return;
  Voice_AudioPlayer->clip = voice;
  Voice_AudioPlayer->Play();
  Tween::ScaleTo(EngText, WordSpeak, 0.2f);
  Invoke("SlowWordBack", 0.2f, [this] { Tween::ScaleTo(EngText, GameData::Size1, 0.3f); });
}

void UI_TeachView::Replay() {
  if (!TeachView) return;
  StopSequence("StartTeach");
  Tween::RotateTo(CatHand, HandUp, 0.2f);
  Tween::MoveTo(ImagePos, ImagePosHide, 0.5f).Local();
  EngText->SetActive(false);
  ULanText->SetActive(false);
  if (PicWord) PicWord->SetActive(false);
  StartSequence("StartTeach", StartTeach());
}

void UI_TeachView::CloseTeachView() {
  if (!TeachView) return;
  StopSequence("StartTeach");
  if (BG_AudioPlayer && BG_AudioPlayer->VolumeIs(0.4f)) BG_AudioPlayer->SetVolume(0.8f);
  // This must come before ExitToMenu starts, or it would stop that sequence too.
  StopAllSequences();
  StartSequence("ExitToMenu", ExitToMenu());
}

Seq UI_TeachView::ExitToMenu() {
  PlaySE("SE_close");
  co_await Wait(0.1);
  TeachView->SetActive(false);
}

void UI_TeachView::DescribeState(nlohmann::json& j) const {
  j["i"] = i_;
  j["Teaching"] = IsRunning("StartTeach");
}
