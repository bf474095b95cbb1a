// The picture quiz (Easy): ten timed questions, each a word's picture and
// meaning with four face-down word cards that turn over; the player taps the
// right word. Ends on the result page.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "Engine/Scene/Behaviour.h"

class AudioClip;
class AudioPlayer;
class Sprite;
class UI_BlackFadeInOut;
class UI_ScoreRun;
class UI_ResultPage;
class UI_WordReview;

class Main_Game1 : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  Main_Game1();
  void Configure(Config& c) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void DescribeState(nlohmann::json& j) const override;

  enum class Process { Ready = 0, Question = 1, wait = 2 };

  // Bound to the scene's controls.
  void AnswerCheck(int InputId);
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
  int AnswerId = 0;
  int AnsResult = 0;
  int WrongDataId = 0;
  int OtherAnswerCount = 0;
  int NowCatId = 0;
  int CurDecoNum = 0;
  Vec3 sizeL{1.2f, 1.2f, 1};
  Vec3 sizeM{1, 1, 1};
  Vec3 sizeS{0, 0, 1};
  Vec3 PicFrom{0, 476, 0};
  Vec3 PicTo{0, 0, 0};
  std::shared_ptr<AudioClip> SE_WordVoice;

 private:
  // Start-up and set-up
  void FitLayout();
  void SetQuestion();
  void RefreshTimeBar();
  void ShowPose(int id);
  void PlaySE(const std::string& name);
  void PlayWordVoice();
  // Timed sequences
  Seq InScene();
  Seq QuestionIN();
  void QuestionOUT();
  Seq AnswerResultShow(int InputID);
  Seq QuestionResetShow();
  Seq QuestionToResult();
  // Card turns
  void StartCardTurn(const std::string& name, Seq seq);
  Seq FlipToFrontAni();
  Seq FlipToBackAni();
  Seq AnsewerFlip(int id);
  Seq LastFlipToBack(int id);
  Seq OpenOneToFront(int id);
  void SetCardFace(int id, bool front);

  // Scene widgets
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
  Widget* Q_PicWord = nullptr;  // the word in large type where it has no picture
  Widget* Question = nullptr;
  Widget* ProgressNum = nullptr;
  Widget* CorrectAnswerText = nullptr;
  Widget* TimeBar = nullptr;
  std::vector<std::shared_ptr<Sprite>> TimeBarSprite;
  Widget* TimeText = nullptr;
  UI_ScoreRun* GameScore = nullptr;
  std::array<Widget*, 4> AnswerBtn{};
  std::array<Widget*, 4> AnswerText{};
  std::vector<std::shared_ptr<Sprite>> AnswerImage;
  std::array<Widget*, 4> Answer{};  // Answer1..Answer4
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
