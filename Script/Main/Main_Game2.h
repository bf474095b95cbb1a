// The spelling quiz: Hard spells the whole word letter by letter (a space
// gets a hidden slot and no button), Normal fills in the first two to four
// missing letters from four buttons. Ten timed questions, then the result page.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Script/Main/QuizRound.h"

class Main_Game2 : public QuizRound {
 public:
  BEHAVIOUR_CLASS;
  Main_Game2();
  void Configure(Config& c) override;
  void Awake() override;
  void Start() override;
  void DescribeState(nlohmann::json& j) const override;

  // Bound to the scene's letter buttons and backspace.
  void InputAnswer(int Input);
  void TapWordBack();

  std::string Question;
  Vec3 sizeL{0.88f, 0.88f, 1};
  Vec3 sizeM{1, 1, 1};
  Vec3 sizeS{0, 0, 1};
  Vec3 PicFrom{0, 476, 0};
  Vec3 PicTo{0, 45, 0};
  Vec3 AnsPos0{0, -244, 0};
  std::shared_ptr<AudioClip> SE_Alphabet;

  // Letter model, reset at every question.
  int UpCharNum = 0;
  int DownCharNum = 0;
  std::vector<char> AnsList;
  std::vector<char> AnsListCopy;
  std::vector<char> NewAnsList;
  std::array<char, 26> Alphabet{};
  std::vector<int> PlayerTapNumList;
  std::string userEnterResult;
  int InputPos = 0;
  bool IfHasSpace = false;
  int WordSpacePos = 99;

 private:
  bool IsNormal() const;
  int BlankCount() const;  // Normal: letters the player fills in
  // The round's own part
  void KeyboardPlay() override;
  void TimeUp() override;
  void SetQuestion() override;
  Seq QuestionIN() override;
  void QuestionOUT() override;
  void FirstQuestionIn() override;
  Seq QuestionResetShow() override;
  void ScreenFit();
  void FitScreen() override { ScreenFit(); }
  void SetToEasy();
  void arrangeReplyBG();
  void MoveCurArrow();
  void PlayLetter(char c);
  void SetSlotText(int i, const std::string& t);
  void SetButtonUsed(int i, bool used);
  void AnswerCheck();
  Seq OpenAnserAni();
  Seq CloseAnserAni();
  Seq AnswerResultShow();

  // Scene widgets and settings
  Ref<> Q_Area{this, "Q_Area"};
  Ref<> Q_Pic{this, "Q_Pic"};
  Ref<> QuestionUserLan{this, "QuestionUserLan"};
  Refs<10> ReplyBGs{this, "ReplyBGs"};
  Refs<10> ReplyTexts{this, "ReplyTexts"};
  Ref<> ReplyBG{this, "ReplyBG"};
  Ref<> CurWordArrow{this, "CurWordArrow"};
  Refs<10> AnswerBtns{this, "AnswerBtns"};
  Refs<10> AnswerText{this, "AnswerText"};
  Ref<> BackBtnPos{this, "BackBtnPos"};
  // Slot faces: [0] a slot to type into, [1] a letter given away (Normal).
  std::vector<std::shared_ptr<Sprite>> SlotSprite;
  // Letter button faces: [0] ready, [1] its letter used.
  std::vector<std::shared_ptr<Sprite>> LetterSprite;
  Ref<> SoundBtn{this, "SoundBtn"};
  Ref<> AnswerArea{this, "AnswerArea"};
  Ref<> QuesArea{this, "QuesArea"};
};
