// What the picture quiz and the listening quiz have in common: the player
// answers by tapping one of the question's cards, a card turns between its
// back and its face, and running out of time is a wrong answer.
#pragma once
#include <memory>
#include <vector>

#include "Script/Main/QuizRound.h"

class CardQuiz : public QuizRound {
 public:
  void Configure(Config& c) override;
  void Awake() override;

  // Bound to the scene's cards; -1 when the time ran out.
  void AnswerCheck(int InputId);

  int AnswerId = 0;  // the card with the right word
  int selectId = 0;  // the card tapped last
  int WrongDataId = 0;
  Vec3 sizeM{1, 1, 1};
  Vec3 PicFrom{0, 476, 0};

 protected:
  CardQuiz(float countInY, Vec3 catRunTo, float catRunTime);
  void TimeUp() override;
  // How the answer tapped on card `InputID` is shown, to the next question.
  virtual Seq AnswerResultShow(int InputID) = 0;

  // A card's two faces: [0] its back, [1] its face.
  std::vector<std::shared_ptr<Sprite>> AnswerImage;
  Ref<> Question{this, "Question"};
  Ref<> CorrectAnswerText{this, "CorrectAnswerText"};
};
