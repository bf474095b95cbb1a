// The spelling quiz: Hard spells the whole word letter by letter (a space
// gets a hidden slot and no button), Normal fills in the first two to four
// missing letters from four buttons. Ten timed questions, then the result page.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Scene/Behaviour.h"

class AudioClip;
class AudioPlayer;
class Sprite;
class UI_BlackFadeInOut;
class UI_ScoreRun;
class UI_ResultPage;
class UI_WordReview;

class Main_Game2 : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  Main_Game2();
  void Configure(Config& c) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void DescribeState(nlohmann::json& j) const override;

  enum class Process { Ready = 0, Question = 1, wait = 2 };

  // Bound to the scene's controls.
  void InputAnswer(int Input);
  void TapWordBack();
  void PlayVoice();
  void PlayVoiceSlow();  // a long press on the sound button
  void TapPause();
  void TapResume();
  void ExitGame();

  Process MyProcess = Process::Ready;
  int Qnum = 10;
  int QuestionProgress = 0;
  float MaxTime = 10;
  float NowTime = 10;
  float TimeRate = 1;
  bool isPlayNoTime = false;
  std::string Question;
  int AnsResult = 0;
  int NowCatId = 0;
  int CurDecoNum = 0;
  Vec3 sizeL{0.88f, 0.88f, 1};
  Vec3 sizeM{1, 1, 1};
  Vec3 sizeS{0, 0, 1};
  Vec3 PicFrom{0, 476, 0};
  Vec3 PicTo{0, 45, 0};
  Vec3 AnsPos0{0, -244, 0};
  std::shared_ptr<AudioClip> SE_WordVoice;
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
  // Start-up and set-up
  void ScreenFit();
  void SetBG();
  void AudioPlayerSet();
  void SetCatDeco();
  void QuestionSet();
  void SetToEasy();
  void arrangeReplyBG();
  void MoveCurArrow();
  void TimeBarSet();
  void CatActionSet(int mode);
  void ShowPose(int id);
  void LoadReviewWordData();
  void PlaySE(const std::string& name);
  void PlayVoice2();
  void PlayLetter(char c);
  void SetSlotText(int i, const std::string& t);
  void SetButtonUsed(int i, bool used);
  void AnswerCheck();
  void KeyboardPlay();
  // Timed sequences
  Seq InScene();
  Seq QuestionIN();
  void QuestionOUT();
  Seq OpenAnserAni();
  Seq CloseAnserAni();
  Seq AnswerResultShow();
  Seq QuestionResetShow();
  Seq QuestionToResult();

  // Scene widgets and settings
  AudioPlayer* SE_AudioPlayer = nullptr;
  AudioPlayer* BG_AudioPlayer = nullptr;
  AudioPlayer* Voice_AudioPlayer = nullptr;
  std::shared_ptr<AudioClip> SE_NoTime;
  std::shared_ptr<AudioClip> SE_WordVoiceSlow;
  UI_BlackFadeInOut* Black = nullptr;
  Widget* StartShow = nullptr;
  Widget* StartSatgeNum = nullptr;
  Widget* Count321 = nullptr;
  Widget* CountText = nullptr;
  Widget* Q_Area = nullptr;
  Widget* Q_Pic = nullptr;
  Widget* QuestionUserLan = nullptr;
  Widget* ProgressNum = nullptr;
  Widget* TimeBar = nullptr;
  std::vector<std::shared_ptr<Sprite>> TimeBarSprite;
  Widget* TimeText = nullptr;
  UI_ScoreRun* GameScore = nullptr;
  std::array<Widget*, 10> ReplyBGs{};
  std::array<Widget*, 10> ReplyTexts{};
  Widget* ReplyBG = nullptr;
  Widget* CurWordArrow = nullptr;
  std::array<Widget*, 10> AnswerBtns{};
  std::array<Widget*, 10> AnswerText{};
  Widget* BackBtnPos = nullptr;
  // Slot faces: [0] a slot to type into, [1] a letter given away (Normal).
  std::vector<std::shared_ptr<Sprite>> SlotSprite;
  // Letter button faces: [0] ready, [1] its letter used.
  std::vector<std::shared_ptr<Sprite>> LetterSprite;
  Widget* CorrectImage = nullptr;
  Widget* WrongImage = nullptr;
  Widget* AddScore = nullptr;
  Widget* ScoreAddNum = nullptr;
  std::array<Widget*, 10> Cats{};
  Widget* CatRun = nullptr;
  std::vector<Widget*> CatDeco;  // CatDeco1..CatDeco11
  Widget* Finish = nullptr;
  Widget* FinishBlack = nullptr;
  std::array<UI_WordReview*, 10> MyWord{};
  std::vector<std::shared_ptr<Sprite>> OorX;
  UI_ResultPage* ResultPageObj = nullptr;
  Widget* PauseView = nullptr;
  Widget* BG = nullptr;
  Widget* DownBG = nullptr;
  Widget* TimeArea = nullptr;
  Widget* ScoreArea = nullptr;
  Widget* Money = nullptr;
  Widget* SoundBtn = nullptr;
  Widget* PauseBtn = nullptr;
  Widget* AnswerArea = nullptr;
  Widget* AllCats = nullptr;
  Widget* QuesArea = nullptr;
  bool ready_ = false;
};
