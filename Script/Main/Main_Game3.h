// The listening quiz: ten timed questions, each a word's voice and three
// picture cards; the player taps the picture of the word heard. Ends on the
// result page.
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

class Main_Game3 : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  Main_Game3();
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
  int selectId = 0;
  int AnsResult = 0;
  int OtherAnswerCount = 0;
  int WrongDataId = 0;
  int WrongDataId2 = 0;
  std::string OtherAnswer1;
  std::string OtherAnswer2;
  int NowCatId = 0;
  int CurDecoNum = 0;
  Vec3 sizeM{1, 1, 1};
  Vec3 sizeS{0, 0, 1};
  Vec3 size0{0, 0, 0};
  Vec3 PicFrom{0, 476, 0};
  Vec3 PicTo{-340, -70, 0};
  Vec3 PicTo2{0, -70, 0};
  Vec3 PicTo3{340, -70, 0};
  Vec3 OX_POstion1{-342, 50, 0};
  Vec3 OX_POstion2{0, 50, 0};
  Vec3 OX_POstion3{342, 50, 0};
  std::shared_ptr<AudioClip> SE_WordVoice;

 private:
  // Start-up and set-up
  void ScreenFit();
  void SetBG();
  void AudioPlayerSet();
  void SetCatDeco();
  void QuestionSet();
  void TimeBarSet();
  void CatActionSet(int mode);
  void LoadReviewWordData();
  void PlaySE(const std::string& name);
  void PlayVoice2();
  void SetIdle(bool on);  // the pictures' idle animation, all three together
  // Timed sequences
  Seq InScene();
  Seq QuestionIN();
  void QuestionOUT();
  Seq AnswerResultShow(int InputID);
  Seq QuestionResetShow();
  Seq QuestionToResult();
  Seq OpenOneToFront(int id);
  Seq LastFlipToBack(int id);

  // Scene widgets and settings
  AudioPlayer* SE_AudioPlayer = nullptr;
  AudioPlayer* BG_AudioPlayer = nullptr;
  AudioPlayer* Voice_AudioPlayer = nullptr;
  std::shared_ptr<AudioClip> SE_NoTime;
  UI_BlackFadeInOut* Black = nullptr;
  Widget* StartShow = nullptr;
  Widget* StartSatgeNum = nullptr;
  Widget* Count321 = nullptr;
  Widget* CountText = nullptr;
  std::array<Widget*, 3> Q_Areas{};  // Q_Area, Q_Area2, Q_Area3
  std::array<Widget*, 3> Q_Pics{};   // Q_Pic, Q_Pic2, Q_Pic3
  std::array<Widget*, 3> Q_PicWords{};  // Q_PicWord..3: the word where it has no picture
  std::array<Widget*, 3> Pics{};     // Pic1..Pic3
  std::array<Widget*, 3> AnswerBtn{};
  std::array<Widget*, 3> AnswerText{};
  std::vector<std::shared_ptr<Sprite>> AnswerImage;
  Widget* QAreaAll = nullptr;
  Widget* ProgressNum = nullptr;
  Widget* Question = nullptr;
  Widget* CorrectAnswerText = nullptr;
  Widget* FinalAnswer = nullptr;
  Widget* FinalAnswerEngText = nullptr;
  Widget* Btn_Voice = nullptr;
  Widget* PauseBtn = nullptr;
  std::shared_ptr<AudioClip> SE_WordVoiceSlow;
  Widget* TimeBar = nullptr;
  std::vector<std::shared_ptr<Sprite>> TimeBarSprite;
  Widget* TimeText = nullptr;
  UI_ScoreRun* GameScore = nullptr;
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
  Widget* AllCats = nullptr;
  bool ready_ = false;
};
