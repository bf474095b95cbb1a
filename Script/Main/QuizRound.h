// What the three quiz screens have in common: the ten timed questions of a
// round with their countdown, time bar and hurry tick, the count-in, grading
// and the score counter, the marks and the cat's poses, pause, resume and
// exit, the end of the round (review rows, finish banner, result page) and
// the state report. Each screen derives from it and keeps its own question,
// its cards or letters, its layout and its keys.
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

class QuizRound : public Behaviour {
 public:
  // countInY: where the count-in banner rests; catRunTo, catRunTime: where
  // the cat runs off to at the finish (world position) and how fast.
  QuizRound(float countInY, Vec3 catRunTo, float catRunTime);
  void Configure(Config& c) override;
  void Awake() override;
  void Update() override;
  void OnCanvasChanged() override;
  void DescribeState(nlohmann::json& j) const override;
  bool IsController() const override { return true; }

  enum class Process { Ready = 0, Question = 1, wait = 2 };
  static const char* ProcessName(Process p);

  // Bound to the scene's controls.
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
  int AnsResult = 0;
  int NowCatId = 0;
  int CurDecoNum = 0;
  std::shared_ptr<AudioClip> SE_WordVoice;

 protected:
  // Each screen's own part of the round.
  virtual void KeyboardPlay() = 0;  // its keys, every frame
  virtual void TimeUp() = 0;        // the countdown reached zero
  virtual void SetQuestion() = 0;   // question QuestionProgress + 1
  virtual Seq QuestionIN() = 0;     // brings the question in; ends in Question
  virtual void QuestionOUT() = 0;   // takes it away
  // After the count-in: the first question comes in.
  virtual void FirstQuestionIn() { StartSequence("QuestionIN", QuestionIN()); }
  // Between two questions: out, the next one set, in.
  virtual Seq QuestionResetShow();

  // Start-up, in the order each screen's Start calls them.
  void LoadStageIfMissing(const std::string& note);  // opened without the loading screen
  void SetBG();
  // The screen's own settings for its screen class (where its cards go), at
  // the start and after the scene has laid itself out for a new size.
  virtual void FitScreen() = 0;
  void BeginRound();                           // volumes, the cat's hat, a fresh result, the intro

  // The k-th (1-based) word of the round and its meaning; empty past the lists.
  static std::string WordOf(int k);
  static std::string MeaningOf(int k);
  void LoadVoices(const std::string& word);
  void RefreshTimeBar();
  void ShowPose(int id);
  void PlaySE(const std::string& name);
  void PlayWordVoice();

  // Answers: the countdown stops and the hurry tick is cut, then the answer
  // is graded and counted (a match with no time left counts as wrong).
  void CloseQuestion();
  void Grade(bool matched);
  void ShowRight();  // the mark, its sound, a happy cat and the points won
  void ShowWrong();
  // The end of every answer display: the result after the last question,
  // else the next question.
  Seq NextOrFinish();
  Seq QuestionToResult();
  void LoadReviewWordData();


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
  Widget* ProgressNum = nullptr;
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
  Widget* PauseBtn = nullptr;
  Widget* BG = nullptr;
  Widget* DownBG = nullptr;
  Widget* TimeArea = nullptr;
  Widget* ScoreArea = nullptr;
  Widget* Money = nullptr;
  Widget* AllCats = nullptr;
  // Every widget and setting found; a screen's Awake adds its own to it.
  bool ready_ = false;

 private:
  Seq InScene();
  float countInY_;
  Vec3 catRunTo_;
  float catRunTime_;
};
