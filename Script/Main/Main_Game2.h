// The spelling quiz: Hard spells the whole word letter by letter, Normal fills
// in its first two to four letters from four buttons. A space or a hyphen in a
// word is given, never asked: a space is a gap in the slot row, a hyphen a
// slot shown filled. Capitals are asked as they are written (the T of "TV"
// is a T button; typing t presses it). Ten timed questions, then the result
// page.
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

  // The longest word the slot row takes, and the most letters it asks.
  static constexpr int kSlots = 14;
  static constexpr int kButtons = 14;

  std::string Question;
  Vec3 sizeL{0.88f, 0.88f, 1};
  Vec3 sizeM{1, 1, 1};
  Vec3 PicFrom{0, 476, 0};
  Vec3 PicTo{0, 45, 0};
  ByClass<Vec3> PicToOfClass;  // the scene's PicTo for each screen class
  // From how many letters the buttons go in two rows, per screen class (a
  // phone's larger buttons need them sooner); 11 unless the scene says.
  ByClass<float> TwoRowsFromOfClass;
  bool TwoRows(int letters) const;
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
  int WordSpacePos = 99;  // the last space of the word; 99 when there is none

 private:
  bool IsNormal() const;
  int BlankCount() const;  // Normal: letters the player fills in
  bool Finished() const;   // every letter asked is typed
  void SkipGiven();        // the cursor steps over a given space or hyphen
  // The round's own part
  void KeyboardPlay() override;
  void TimeUp() override;
  void SetQuestion() override;
  void HideQuestion() override;
  void BringQuestionIn() override;
  void TakeQuestionAway() override;
  void FirstQuestionIn() override;
  Seq QuestionResetShow() override;
  void FitScreen() override;
  void SetToEasy();
  void arrangeReplyBG();
  void MoveCurArrow();
  void PlayLetter(char c);
  void SetSlotText(int i, const std::string& t);
  void ShowRightSpelling();  // after a miss: the right word in the slots at once
  void SetButtonUsed(int i, bool used);
  void AnswerCheck();
  Seq OpenAnserAni();
  Seq CloseAnserAni();
  Seq AnswerResultShow();

  // Scene widgets and settings
  Ref<> Q_Area{this, "Q_Area"};
  Ref<> Q_Pic{this, "Q_Pic"};
  Ref<> QuestionUserLan{this, "QuestionUserLan"};
  Refs<kSlots> ReplyBGs{this, "ReplyBGs"};
  Refs<kSlots> ReplyTexts{this, "ReplyTexts"};
  Ref<> ReplyBG{this, "ReplyBG"};
  Ref<> CurWordArrow{this, "CurWordArrow"};
  Refs<kButtons> AnswerBtns{this, "AnswerBtns"};
  Refs<kButtons> AnswerText{this, "AnswerText"};
  Ref<> BackBtnPos{this, "BackBtnPos"};
  // Slot faces: [0] a slot to type into, [1] a letter given away (Normal).
  std::vector<std::shared_ptr<Sprite>> SlotSprite;
  // Letter button faces: [0] ready, [1] its letter used.
  std::vector<std::shared_ptr<Sprite>> LetterSprite;
  Ref<> SoundBtn{this, "SoundBtn"};
  // Normal: the slot after the last blank; the word is given from there on.
  int GivenFrom = 0;
  Color SlotInk;  // the slots' letters as the scene draws them
};
