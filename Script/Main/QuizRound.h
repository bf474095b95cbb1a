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
#include "Script/UI/UI_BlackFadeInOut.h"
#include "Script/UI/UI_ResultPage.h"
#include "Script/UI/UI_ScoreRun.h"
#include "Script/UI/UI_WordReview.h"

class AudioClip;
class AudioPlayer;
class Sprite;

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
  int OtherAnswerCount = 0;  // the stage's other words, for the cards that are not the answer
  std::shared_ptr<AudioClip> SE_WordVoice;

 protected:
  // The input gate of the round's controls: a question is open (a tap it
  // turns away says so to the script driver).
  bool Asking() const;
  // Each screen's own part of the round.
  virtual void KeyboardPlay() = 0;  // its keys, every frame
  virtual void TimeUp() = 0;        // the countdown reached zero
  virtual void SetQuestion() = 0;   // question QuestionProgress + 1
  // The question's parts: hidden above the screen before the first one,
  // on their way in, landing (as the flip is heard), open (its word heard),
  // and on their way out.
  virtual void HideQuestion() = 0;
  virtual void BringQuestionIn() = 0;
  virtual void QuestionLanding() {}
  virtual void QuestionOpened() {}
  virtual void TakeQuestionAway() = 0;
  // Brings the question in; ends with it open.
  Seq QuestionIN();
  // Takes it away.
  void QuestionOUT();
  // After the count-in: the first question comes in.
  virtual void FirstQuestionIn() { StartSequence("QuestionIN", QuestionIN()); }
  // Between two questions: out, the next one set, in.
  virtual Seq QuestionResetShow();

  // A screen's Start: the stage loaded when the screen was opened without
  // the loading screen (`note` is logged then), the screen's layout, the
  // question hidden, the page's ground, the stage's other words counted, the
  // first question set and the round begun.
  void StartRound(const std::string& note);
  // Start-up, in the order StartRound calls them.
  void LoadStageIfMissing(const std::string& note);  // opened without the loading screen
  void SetBG();
  // The page's ground under the round: the picture raised where its ground
  // lies low (so Pimo stands on it, not on its sea or wall) and the strip
  // along the bottom in the page's own kind of ground.
  void PlaceGround();
  // The screen's own settings for its screen class (where its cards go), at
  // the start and after the scene has laid itself out for a new size.
  virtual void FitScreen() = 0;
  void BeginRound();  // volumes, the cat's hat, a fresh result, the intro

  // The k-th (1-based) word of the round and its meaning; empty past the lists.
  static std::string WordOf(int k);
  static std::string MeaningOf(int k);
  // The next question's word: its number shown, its meaning on `meaning`, its voices loaded.
  std::string NextWord(Widget* meaning);
  // The word's picture on `pic`; a word of a teacher's pack may come without
  // one, and then the word itself stands on `word` instead.
  static void ShowWordPicture(Widget* pic, Widget* word, const std::string& w);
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
  // ShowRight, then the word heard and the mark shrinking away.
  Seq ShowRightAndSay();
  // The end of every answer display: the result after the last question,
  // else the next question.
  Seq NextOrFinish();
  Seq QuestionToResult();
  void LoadReviewWordData();

  Ref<AudioPlayer> SE_AudioPlayer{this, "SE_AudioPlayer"};
  Ref<AudioPlayer> BG_AudioPlayer{this, "BG_AudioPlayer"};
  Ref<AudioPlayer> Voice_AudioPlayer{this, "Voice_AudioPlayer"};
  std::shared_ptr<AudioClip> SE_NoTime;
  std::shared_ptr<AudioClip> SE_WordVoiceSlow;
  Ref<UI_BlackFadeInOut> Fade{this, "Black"};  // the screen fade, as every screen calls it
  Ref<> StartShow{this, "StartShow"};
  Ref<> QuestionsArrivingText{this, "QuestionsArrivingText"};
  Ref<> StartSatgeNum{this, "StartSatgeNum"};
  Ref<> Count321{this, "Count321"};
  Ref<> CountText{this, "CountText"};
  Ref<> ProgressNum{this, "ProgressNum"};
  Ref<> TimeBar{this, "TimeBar"};
  std::vector<std::shared_ptr<Sprite>> TimeBarSprite;
  Ref<> TimeText{this, "TimeText"};
  Ref<UI_ScoreRun> GameScore{this, "GameScore"};
  Ref<> CorrectImage{this, "CorrectImage"};
  Ref<> WrongImage{this, "WrongImage"};
  Ref<> AddScore{this, "AddScore"};
  Ref<> ScoreAddNum{this, "ScoreAddNum"};
  Refs<10> Cats{this, "Cats"};
  Ref<> CatRun{this, "CatRun"};
  Refs<11> CatDeco{this, "CatDeco", 1};  // CatDeco1..CatDeco11
  Ref<> Finish{this, "Finish"};
  Ref<> FinishBlack{this, "FinishBlack"};
  Refs<10, UI_WordReview> MyWord{this, "MyWord"};
  std::vector<std::shared_ptr<Sprite>> OorX;
  Ref<UI_ResultPage> ResultPageObj{this, "ResultPageObj"};
  Ref<> PauseView{this, "PauseView"};
  Ref<> PauseBtn{this, "PauseBtn"};
  Ref<> BG{this, "BG"};
  OptionalRef<> DownBG{this, "DownBG"};
  // Every widget and setting found; a screen's Awake adds its own settings.
  bool ready_ = false;

 private:
  Seq InScene();
  Seq QuestionsArriving();
  Seq MusicArriving();
  bool intro_ = true;  // from the screen's first frame until the first question starts coming in
  bool musicOver_ = false;  // the round has ended: music that arrives now stays quiet
  float countInY_;
  Vec3 catRunTo_;
  float catRunTime_;
};
