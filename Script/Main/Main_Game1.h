// The picture quiz (Easy): ten timed questions, each a word's picture and
// meaning with four face-down word cards that turn over; the player taps the
// right word. Ends on the result page.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "Script/Main/CardQuiz.h"

class Main_Game1 : public CardQuiz {
 public:
  BEHAVIOUR_CLASS;
  Main_Game1();
  void Configure(Config& c) override;
  void Start() override;
  void DescribeState(nlohmann::json& j) const override;

  Vec3 sizeL{1.2f, 1.2f, 1};
  Vec3 PicTo{0, 0, 0};
  ByClass<Vec3> PicToOfClass;  // the scene's PicTo for each screen class

 private:
  // The round's own part
  void KeyboardPlay() override;
  void SetQuestion() override;
  void HideQuestion() override;
  void BringQuestionIn() override;
  void QuestionLanding() override;
  void TakeQuestionAway() override;
  void FitScreen() override;
  Seq AnswerResultShow(int InputID) override;
  // Card turns
  void StartCardTurn(const std::string& name, Seq seq);
  Seq TurnCards(std::vector<int> ids, bool front);
  Seq AnswerFlip(int id);
  void SetCardFace(int id, bool front);

  // Scene widgets
  Ref<> Q_Area{this, "Q_Area"};
  Ref<> Q_Pic{this, "Q_Pic"};
  Ref<> Q_PicWord{this, "Q_PicWord"};  // the word in large type where it has no picture
  Refs<4> AnswerBtn{this, "AnswerBtn"};
  Refs<4> AnswerText{this, "AnswerText"};
  Ref<> SoundBtn{this, "SoundBtn"};
};
