/*
 * Fills in the parts of a card round that differ for a spoken word and three pictures, as
 * overrides of CardQuiz. SetQuestion picks the right card's slot and two other words, and fills
 * the cards. Short overrides then place the cards, slide them in, start their sway and clear them
 * away. AnswerResultShow plays out the hit or the miss and hands over to NextOrFinish. AnswerId,
 * set with each question, ties these together, and so do the card and mark places FitScreen
 * chooses, which the animations read when they run.
 */
#include "Script/Main/Main_Game3.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Tween/Tween.h"
#include "Script/Data/GameData.h"
#include "Script/UI/UI_Keyboard.h"

REGISTER_BEHAVIOUR(Main_Game3)

namespace {
// The pictures' idle sway: a few degrees each way, each card on its own beat.
constexpr float kIdleAngle = 4.0f;
constexpr float kIdleHalfPeriod = 0.9f;
}  // namespace

Main_Game3::Main_Game3() : CardQuiz(68, {-888, -246, 0}, 1.8f) {}

void Main_Game3::Configure(Config& c) {
  CardQuiz::Configure(c);
  PicToOfClass = c.VectorByClass("PicTo", PicTo);
  PicTo2OfClass = c.VectorByClass("PicTo2", PicTo2);
  PicTo3OfClass = c.VectorByClass("PicTo3", PicTo3);
  OX_POstion1OfClass = c.VectorByClass("OX_POstion1", OX_POstion1);
  OX_POstion2OfClass = c.VectorByClass("OX_POstion2", OX_POstion2);
  OX_POstion3OfClass = c.VectorByClass("OX_POstion3", OX_POstion3);
}

void Main_Game3::Start() {
  if (!ready_) return;  // the scene's errors say what is missing
  GameData::Current().GameMode = GameModes::Listening;
  StartRound("無關卡資料,預設為第一關");
}

// ---- Start-up -------------------------------------------------------------

void Main_Game3::FitScreen() {
  // Overwrites the working places from the per-class sets, which stay untouched so that the choice
  // can be made again. Cards and marks must change together, or a mark would land beside its card.
  // Cards already on screen are not moved here.
  PicTo = ForScreen(PicToOfClass);
  PicTo2 = ForScreen(PicTo2OfClass);
  PicTo3 = ForScreen(PicTo3OfClass);
  OX_POstion1 = ForScreen(OX_POstion1OfClass);
  OX_POstion2 = ForScreen(OX_POstion2OfClass);
  OX_POstion3 = ForScreen(OX_POstion3OfClass);
}

// ---- Question set-up ------------------------------------------------------

void Main_Game3::SetQuestion() {
  const std::vector<std::string>& P = GameData::Current().QuestionData.OtherAnswerList;
  const int c = OtherAnswerCount;
  const std::string w = NextWord(Question);
  FinalAnswerEngText->SetText(w);

  AnswerId = Random::Range(0, 3);
  CorrectAnswerText->SetText(w);
  AnswerText[AnswerId]->SetText(w);

  // Cleared first because an empty offer list skips the block below: the other two cards then get
  // empty words, not those of the last question.
  OtherAnswer1.clear();
  OtherAnswer2.clear();
  int used1 = 0;
  if (c > 0) {
    // Neither the heard word nor one a child could take for it ("cry" for
    // "sad") goes on another card.
    const VocabularyData& data = GameData::Current().QuestionData;
    // WrongDataId is only where the search starts; the word shown is P[used1]. Starting at 3 and
    // finding 4 leaves WrongDataId at 3, while finding 1 means the search wrapped, and it becomes
    // 0.
    WrongDataId = Random::Range(0, c);
    used1 = data.NextOffer(w, WrongDataId);
    if (used1 < WrongDataId) WrongDataId = 0;  // passed the end: the walk started over
    OtherAnswer1 = P[used1];
    WrongDataId2 = data.DrawOffer(w, OtherAnswer1);
    OtherAnswer2 = P[WrongDataId2];
    // A second word that is unfit or equals the first is only logged; it still goes on its card.
    if (!data.MayOffer(w, OtherAnswer2) || OtherAnswer2 == OtherAnswer1) Log::Write("聽力選項不足: " + w);
  }
  Log::Write(w + ",ID=" + std::to_string(used1) + " " + OtherAnswer1 + ",ID=" + std::to_string(WrongDataId2) + " " +
             OtherAnswer2);

  // Which word goes on which card, by the right card's slot.
  std::array<std::string, 3> shown;
  switch (AnswerId) {
    case 0:
      shown = {w, OtherAnswer1, OtherAnswer2};
      break;
    case 1:
      shown = {OtherAnswer1, w, OtherAnswer2};
      break;
    default:
      shown = {OtherAnswer2, OtherAnswer1, w};
      break;
  }
  for (int i = 0; i < 3; ++i) ShowWordPicture(Q_Pics[i], Q_PicWords[i], shown[i]);

  NowTime = 10;
  ++QuestionProgress;
  RefreshTimeBar();
}

void Main_Game3::SetIdle(bool on) {
  for (int i = 0; i < 3; ++i) {
    Widget* p = Pics[i];
    // Ends the endless sway first, so that two rotations never pull at one card.
    Tween::Stop(p, TweenKind::Rotate);
    if (on) {
      // Neighbouring cards sway against each other.
      const float a = i % 2 == 0 ? kIdleAngle : -kIdleAngle;
      // The card starts at one end of its swing: the first goes from -4 to 4 degrees, the second
      // from 4 to -4 and 0.15 seconds later.
      p->localEuler = {0, 0, -a};
      Tween::RotateTo(p, {0, 0, a}, kIdleHalfPeriod)
          .SetEase(Ease::easeInOutSine)
          .Local()
          .Loop(LoopType::pingPong)
          .Delay(0.15f * i);
    } else {
      Tween::RotateTo(p, {0, 0, 0}, 0.2f).Local();
    }
  }
}

// ---- Per frame ------------------------------------------------------------

void Main_Game3::KeyboardPlay() { UI_Keyboard::QuizKeys(AnswerBtn.Vector(), Btn_Voice, PauseBtn); }

// ---- Question in and out --------------------------------------------------

// Hidden above the screen whatever the layout scaled around them.
void Main_Game3::HideQuestion() {
  for (Widget* card : Q_Areas) card->SetPosition(PicFrom);
}

void Main_Game3::BringQuestionIn() {
  const Vec3 to[3] = {PicTo, PicTo2, PicTo3};
  for (int i = 0; i < 3; ++i) {
    Tween::MoveTo(Q_Areas[i], to[i], 0.6f);
    // Needed after a miss, when OpenOneToFront has shrunk two of the cards to nothing.
    Tween::ScaleTo(Q_Areas[i], sizeM, 0.3f);
  }
}

void Main_Game3::QuestionLanding() { SetIdle(true); }

void Main_Game3::QuestionOpened() { Btn_Voice->SetActive(true); }

void Main_Game3::TakeQuestionAway() {
  Btn_Voice->SetActive(false);
  Tween::ScaleTo(FinalAnswer, size0, 0.2f).SetEase(Ease::easeOutBack);
  for (Widget* card : Q_Areas) Tween::MoveTo(card, PicFrom, 0.6f);
}

// ---- Cards ----------------------------------------------------------------

// The right card alone in the middle. Its word label stays down: the word
// panel above it already names the word, and a child would read it twice.
Seq Main_Game3::OpenOneToFront(int id) {
  Tween::MoveTo(Q_Areas[id], PicTo2, 0.3f);
  // Steps round to the other two cards: for id 1 these are 2 and 0.
  for (int n = 1; n <= 2; ++n) Tween::ScaleTo(Q_Areas[(id + n) % 3], size0, 0.3f);
  co_await Wait(0.25);
}

Seq Main_Game3::LastFlipToBack(int id) {
  Tween::ScaleTo(AnswerBtn[id], {1, 0, 1}, 0.2f);
  co_await Wait(0.2);
  // The face changes while the card is squashed to no height, so the swap isn't seen; the wait
  // above must match the squash time.
  AnswerBtn[id]->SetSprite(AnswerImage[0]);
  AnswerText[id]->SetActive(false);
  Tween::ScaleTo(AnswerBtn[id], {1, 1, 1}, 0.2f);
}

// ---- Answers --------------------------------------------------------------

Seq Main_Game3::AnswerResultShow(int InputID) {
  const Vec3 marks[3] = {OX_POstion1, OX_POstion2, OX_POstion3};
  auto pop = [this](Widget* w) { Tween::ScaleTo(w, sizeM, 0.3f).SetEase(Ease::easeOutBack); };
  if (AnsResult >= 1) {
    // An InputID outside 0 to 2 names no card: the mark stays where it was, and no card is flipped
    // back further down.
    if (InputID >= 0 && InputID < 3) CorrectImage->SetPosition(marks[InputID]);
    ShowRight();
    co_await Wait(0.1);
    pop(FinalAnswer);
    co_await Wait(0.2);
    PlayWordVoice();
    co_await Wait(0.5);
    Tween::ScaleTo(CorrectImage, sizeS, 0.3f);
    co_await Wait(0.1);
    // Started without being awaited, so the flip runs on while NextOrFinish begins, about 0.9
    // seconds into a hit. A miss takes about 2.1.
    if (InputID >= 0 && InputID < 3) StartSequence("LastFlipToBack", LastFlipToBack(InputID));
    AddScore->SetActive(false);
  } else {
    if (InputID >= 0 && InputID < 3) WrongImage->SetPosition(marks[InputID]);
    ShowWrong();
    co_await Wait(0.2);
    pop(FinalAnswer);
    co_await Wait(0.2);
    // The cards straighten in 0.2 seconds, which the next wait covers, so the right one is level
    // before it moves to the middle.
    SetIdle(false);
    co_await Wait(0.2);
    Tween::ScaleTo(WrongImage, sizeS, 0.3f);
    StartSequence("OpenOneToFront", OpenOneToFront(AnswerId));
    co_await Wait(0.3);
    PlayWordVoice();
    // A short pulse on the right card as its word is spoken. It is back to full size well before
    // the flip below, which scales the same widget.
    Tween::ScaleTo(AnswerBtn[AnswerId], {1.1f, 1.1f, 1}, 0.2f);
    co_await Wait(0.2);
    Tween::ScaleTo(AnswerBtn[AnswerId], sizeM, 0.2f);
    co_await Wait(1.0);
    StartSequence("LastFlipToBack", LastFlipToBack(AnswerId));
  }
  co_await NextOrFinish();
}

void Main_Game3::DescribeState(nlohmann::json& j) const {
  auto vec = [](Vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); };
  QuizRound::DescribeState(j);
  j["AnswerId"] = AnswerId;
  j["selectId"] = selectId;
  j["OtherAnswerCount"] = OtherAnswerCount;
  j["WrongDataId"] = WrongDataId;
  j["WrongDataId2"] = WrongDataId2;
  j["OtherAnswer1"] = OtherAnswer1;
  j["OtherAnswer2"] = OtherAnswer2;
  j["PicTo"] = vec(PicTo);
  j["PicTo2"] = vec(PicTo2);
  j["PicTo3"] = vec(PicTo3);
  j["OX_POstion1"] = vec(OX_POstion1);
  j["OX_POstion2"] = vec(OX_POstion2);
  j["OX_POstion3"] = vec(OX_POstion3);
}
