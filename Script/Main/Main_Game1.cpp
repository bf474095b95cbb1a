/*
 * Supplies the steps of a quiz round that is answered on four word cards. SetQuestion deals the
 * right word and three others onto the cards, and QuestionLanding turns them face up. A tap, or
 * the time running out, goes through CardQuiz::AnswerCheck, which grades it against AnswerId and
 * starts AnswerResultShow; that plays the result and hands over to NextOrFinish. Card turns are
 * timed sequences running beside it, so its waits and their durations have to be changed together.
 */
#include "Script/Main/Main_Game1.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Tween/Tween.h"
#include "Script/Data/GameData.h"
#include "Script/UI/UI_Keyboard.h"

REGISTER_BEHAVIOUR(Main_Game1)

Main_Game1::Main_Game1() : CardQuiz(88, {-788, 14, 0}, 2.0f) {}

void Main_Game1::Configure(Config& c) {
  CardQuiz::Configure(c);
  PicToOfClass = c.VectorByClass("PicTo", PicTo);
}

void Main_Game1::Start() {
  if (!ready_) return;  // the scene's errors say what is missing
  StartRound("無關卡資料,預設為第一關");
}

void Main_Game1::FitScreen() { PicTo = ForScreen(PicToOfClass); }

// ---- Question set-up ------------------------------------------------------

void Main_Game1::SetQuestion() {
  const VocabularyData& data = GameData::Current().QuestionData;
  const std::string w = NextWord(Question);
  ShowWordPicture(Q_Pic, Q_PicWord, w);

  AnswerId = Random::Range(0, 4);
  CorrectAnswerText->SetText(w);
  AnswerText[AnswerId]->SetText(w);
  for (int n = 1; n <= 3; ++n) {
    // Counting on from the right card and wrapping reaches the other three once each: with
    // AnswerId 2 the slots are 3, 0 and 1.
    const int slot = (AnswerId + n) % 4;
    if (OtherAnswerCount <= 0) {
      AnswerText[slot]->SetText("");
      continue;
    }
    // The right word, or one a child could take for it, is passed over.
    const int next = data.NextOffer(w, WrongDataId);
    if (next != WrongDataId) {
      Log::Write(std::to_string(slot) + "選項與答案相同!選下個!" + data.OtherAnswerList[WrongDataId] + "," + w);
      WrongDataId = next;
    }
    AnswerText[slot]->SetText(data.OtherAnswerList[WrongDataId]);
    // The position is kept from one question to the next, so the wrong words rotate through the
    // list. With five words, using index 4 moves it to 5, which wraps to 0.
    ++WrongDataId;
    if (WrongDataId >= OtherAnswerCount) {
      Log::Write("選項已用完，從頭開始用");
      WrongDataId = 0;
    }
  }
  NowTime = 10;
  ++QuestionProgress;
  RefreshTimeBar();
}

// ---- Per frame ------------------------------------------------------------

void Main_Game1::KeyboardPlay() { UI_Keyboard::QuizKeys(AnswerBtn.Vector(), SoundBtn, PauseBtn); }

// ---- Question in and out --------------------------------------------------

// Hidden above the screen whatever the layout scaled around it.
void Main_Game1::HideQuestion() { Q_Area->SetPosition(PicFrom); }

void Main_Game1::BringQuestionIn() { Tween::MoveTo(Q_Area, PicTo, 0.6f); }

void Main_Game1::QuestionLanding() { StartCardTurn("FlipToFrontAni", TurnCards({0, 1, 2, 3}, true)); }

void Main_Game1::TakeQuestionAway() { Tween::MoveTo(Q_Area, PicFrom, 0.6f); }

// ---- Cards ----------------------------------------------------------------

void Main_Game1::SetCardFace(int id, bool front) {
  AnswerBtn[id]->SetSprite(AnswerImage[front ? 1 : 0]);
  AnswerText[id]->SetActive(front);
}

void Main_Game1::StartCardTurn(const std::string& name, Seq seq) {
  // A turn of all four cards overrides one still under way.
  StopSequence("FlipToFrontAni");
  StopSequence("FlipToBackAni");
  StartSequence(name, std::move(seq));
}

// A card turns by narrowing to its edge, showing its other face and widening
// back; these cards turn together.
Seq Main_Game1::TurnCards(std::vector<int> ids, bool front) {
  // The ids are taken by value because the coroutine still needs them after its wait. The face is
  // swapped at zero height, when the change cannot be seen.
  for (int i : ids) Tween::ScaleTo(AnswerBtn[i], {1, 0, 1}, 0.2f);
  co_await Wait(0.2);
  for (int i : ids) {
    SetCardFace(i, front);
    Tween::ScaleTo(AnswerBtn[i], {1, 1, 1}, 0.2f);
  }
}

// The tapped card stays face up while the other three swell and drop to their backs: for id 1
// these are 2, 3 and 0.
Seq Main_Game1::AnswerFlip(int id) {
  for (int n = 1; n <= 3; ++n) Tween::ScaleTo(AnswerBtn[(id + n) % 4], sizeL, 0.2f);
  co_await Wait(0.15);
  for (int n = 1; n <= 3; ++n) {
    const int slot = (id + n) % 4;
    Tween::ScaleTo(AnswerBtn[slot], sizeM, 0.15f);
    SetCardFace(slot, false);
  }
}

// ---- Answers --------------------------------------------------------------

Seq Main_Game1::AnswerResultShow(int InputID) {
  // Time left means a card was tapped. On a timeout InputID is -1 and names no card, so all four
  // turn back together.
  if (NowTime > 0)
    StartSequence("AnswerFlip", AnswerFlip(InputID));
  else
    StartCardTurn("FlipToBackAni", TurnCards({0, 1, 2, 3}, false));
  co_await Wait(0.3);
  if (AnsResult >= 1) {
    co_await ShowRightAndSay();
    StartSequence("LastFlipToBack", TurnCards({InputID}, false));
    AddScore->SetActive(false);
  } else {
    ShowWrong();
    co_await Wait(0.4);
    // After a timeout there is no tapped card to turn back, and -1 must not reach TurnCards as an
    // index.
    if (NowTime > 0) StartSequence("LastFlipToBack", TurnCards({InputID}, false));
    co_await Wait(0.3);
    Tween::ScaleTo(WrongImage, {0, 0, 1}, 0.3f);
    // The right card is face down by now on either path, so it is turned up again to show the
    // answer.
    StartSequence("OpenOneToFront", TurnCards({AnswerId}, true));
    co_await Wait(0.3);
    PlayWordVoice();
    Tween::ScaleTo(AnswerBtn[AnswerId], {1.1f, 1.1f, 1}, 0.2f);
    co_await Wait(0.2);
    Tween::ScaleTo(AnswerBtn[AnswerId], {1, 1, 1}, 0.2f);
    co_await Wait(1.0);
    StartSequence("LastFlipToBack", TurnCards({AnswerId}, false));
  }
  co_await NextOrFinish();
}

void Main_Game1::DescribeState(nlohmann::json& j) const {
  QuizRound::DescribeState(j);
  j["AnswerId"] = AnswerId;
  j["WrongDataId"] = WrongDataId;
  j["OtherAnswerCount"] = OtherAnswerCount;
  j["PicTo"] = {PicTo.x, PicTo.y, PicTo.z};
}
