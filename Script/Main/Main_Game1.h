// The picture quiz (Easy): ten timed questions, each a word's picture and
// meaning with four face-down word cards that turn over; the player taps the
// right word. Ends on the result page.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "Script/Main/QuizRound.h"

class Main_Game1 : public QuizRound {
 public:
  BEHAVIOUR_CLASS;
  Main_Game1();
  void Configure(Config& c) override;
  void Awake() override;
  void Start() override;
  void DescribeState(nlohmann::json& j) const override;

  // Bound to the scene's cards.
  void AnswerCheck(int InputId);

  int AnswerId = 0;
  int WrongDataId = 0;
  int OtherAnswerCount = 0;
  Vec3 sizeL{1.2f, 1.2f, 1};
  Vec3 sizeM{1, 1, 1};
  Vec3 sizeS{0, 0, 1};
  Vec3 PicFrom{0, 476, 0};
  Vec3 PicTo{0, 0, 0};

 private:
  // The round's own part
  void KeyboardPlay() override;
  void TimeUp() override;
  void SetQuestion() override;
  Seq QuestionIN() override;
  void QuestionOUT() override;
  void FitLayout();
  void FitScreen() override { FitLayout(); }
  Seq AnswerResultShow(int InputID);
  // Card turns
  void StartCardTurn(const std::string& name, Seq seq);
  Seq FlipToFrontAni();
  Seq FlipToBackAni();
  Seq AnsewerFlip(int id);
  Seq LastFlipToBack(int id);
  Seq OpenOneToFront(int id);
  void SetCardFace(int id, bool front);

  // Scene widgets
  Widget* Q_Area = nullptr;
  Widget* Q_Pic = nullptr;
  Widget* Q_PicWord = nullptr;  // the word in large type where it has no picture
  Widget* Question = nullptr;
  Widget* CorrectAnswerText = nullptr;
  std::array<Widget*, 4> AnswerBtn{};
  std::array<Widget*, 4> AnswerText{};
  std::vector<std::shared_ptr<Sprite>> AnswerImage;
  std::array<Widget*, 4> Answer{};  // Answer1..Answer4
  Widget* SoundBtn = nullptr;
  Widget* AnswerArea = nullptr;
  Widget* QuesArea = nullptr;
};
