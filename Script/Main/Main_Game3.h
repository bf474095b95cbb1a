// The listening quiz: ten timed questions, each a word's voice and three
// picture cards; the player taps the picture of the word heard. Ends on the
// result page.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Script/Main/CardQuiz.h"

class Main_Game3 : public CardQuiz {
 public:
  BEHAVIOUR_CLASS;
  Main_Game3();
  void Configure(Config& c) override;
  void Start() override;
  void DescribeState(nlohmann::json& j) const override;

  int WrongDataId2 = 0;
  std::string OtherAnswer1;
  std::string OtherAnswer2;
  Vec3 sizeS{0, 0, 1};
  Vec3 size0{0, 0, 0};
  Vec3 PicTo{-340, -70, 0};
  Vec3 PicTo2{0, -70, 0};
  Vec3 PicTo3{340, -70, 0};
  Vec3 OX_POstion1{-342, 50, 0};
  Vec3 OX_POstion2{0, 50, 0};
  Vec3 OX_POstion3{342, 50, 0};
  // The scene's places of the cards and marks for each screen class.
  ByClass<Vec3> PicToOfClass, PicTo2OfClass, PicTo3OfClass, OX_POstion1OfClass, OX_POstion2OfClass, OX_POstion3OfClass;

 private:
  // The round's own part
  void KeyboardPlay() override;
  void SetQuestion() override;
  void HideQuestion() override;
  void BringQuestionIn() override;
  void QuestionLanding() override;
  void QuestionOpened() override;
  void TakeQuestionAway() override;
  void FitScreen() override;
  void SetIdle(bool on);  // the pictures' idle animation, all three together
  Seq AnswerResultShow(int InputID) override;
  Seq OpenOneToFront(int id);
  Seq LastFlipToBack(int id);

  // Scene widgets and settings
  Refs<3> Q_Areas{this, {"Q_Area", "Q_Area2", "Q_Area3"}};
  Refs<3> Q_Pics{this, {"Q_Pic", "Q_Pic2", "Q_Pic3"}};
  Refs<3> Q_PicWords{this, {"Q_PicWord", "Q_PicWord2", "Q_PicWord3"}};  // the word where it has no picture
  Refs<3> Pics{this, "Pic", 1};                                         // Pic1..Pic3
  Refs<3> AnswerBtn{this, "AnswerBtn"};
  Refs<3> AnswerText{this, "AnswerText"};
  Ref<> FinalAnswer{this, "FinalAnswer"};
  Ref<> FinalAnswerEngText{this, "FinalAnswerEngText"};
  Ref<> Btn_Voice{this, "Btn_Voice"};
};
