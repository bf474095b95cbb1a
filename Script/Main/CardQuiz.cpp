#include "Script/Main/CardQuiz.h"

CardQuiz::CardQuiz(float countInY, Vec3 catRunTo, float catRunTime) : QuizRound(countInY, catRunTo, catRunTime) {
  Bind("AnswerCheck", &CardQuiz::AnswerCheck);
}

void CardQuiz::Configure(Config& c) {
  QuizRound::Configure(c);
  AnswerImage = c.Sprites("AnswerImage", 2);
}

void CardQuiz::Awake() {
  QuizRound::Awake();
  ready_ = ready_ && AnswerImage.size() == 2;
}

void CardQuiz::TimeUp() { AnswerCheck(-1); }

void CardQuiz::AnswerCheck(int InputId) {
  if (!ready_ || !Asking()) return;
  CloseQuestion();  // the hurry ticking is cut before the press sound, so the press is heard
  PlaySE("SE_Press2");
  selectId = InputId;
  Grade(InputId == AnswerId);
  StartSequence("AnswerResultShow", AnswerResultShow(InputId));
}
