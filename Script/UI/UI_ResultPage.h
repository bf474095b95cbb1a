// The result page that closes every quiz round: stars, correct-answer rate,
// coins, better scores and stars stored, the next stage opened, missed words
// put in the notebook; then the review page with the round's ten words, the
// advertisement offer and, now and then, a rating request.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "Engine/Scene/Behaviour.h"

class AudioPlayer;
class Sprite;
class UI_BlackFadeInOut;
class UI_ChestGetMoney;
class UI_Money;
class UI_ScoreRun;
class UI_YesNoView;

class UI_ResultPage : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  UI_ResultPage();
  void Configure(Config& c) override;
  void Awake() override;
  void Update() override;  // Enter: the page's forward control

  enum class Process { Ready = 0, Result = 1, WordReview = 2, wait = 3 };

  // The round's hand-over: called once after the last answer.
  void Show();

  // Bound to the page's controls.
  void TapToWordReview();
  void TapReviewWordPLayVoice(int num);
  void ExitGame();
  void TapYES();
  void TapGetRewardMoney();

  // The game's own listing in the application stores (the rating request).
  static constexpr int RewardTimes = 3;  // the advertisement offer's play-count period
  static constexpr int ReviewTimes = 17;

  Process MyProcess = Process::Ready;
  int result_star = 0;
  int result_CorrectRate = 0;
  bool NewScore = false;
  bool isAddWrongWord = false;
  int CurGetMoney = 0;
  int MoneyBefore = 0;  // the balance before this round's coins were stored
  int CurDecoNum = 0;

  // Reached by the owning quiz screen's state report.
  static const char* ProcessName(Process p);

 private:
  void ResultCal();
  void ResultSave();
  void CheckWrongWord();
  void MoneyCount();
  void GoADS();
  void ShowPose(int id);
  void PlaySE(const std::string& name);
  void PlayMusicOnce(const std::string& name);
  Seq ResultPageShow();
  Seq StarShow(Widget* star, Widget* effect, const std::string& se, double after);
  Seq GetMoney();
  Seq Leave();

  Widget* ResultPage = nullptr;
  Widget* ScorePage = nullptr;
  Widget* WordReviewPage = nullptr;
  Widget* CurrentScore = nullptr;
  Widget* StageNumber = nullptr;
  Widget* GetMoneyText = nullptr;
  UI_ScoreRun* CorrectRun = nullptr;
  Widget* CorrectRateNumber = nullptr;
  std::array<Widget*, 3> Star{};
  std::array<Widget*, 3> StarEffect{};
  Widget* Shine = nullptr;
  Widget* NewScoreIcon = nullptr;
  Widget* FailedBG = nullptr;
  std::shared_ptr<Sprite> FailedBGImage;
  Widget* FailedWord = nullptr;
  std::array<Widget*, 5> ResultCats{};
  std::vector<Widget*> CatDeco;  // CatDeco1..CatDeco5 of the result page
  Widget* GameCamera = nullptr;
  Widget* coin = nullptr;
  UI_Money* MyMoney = nullptr;
  Widget* ButtonToWordReview = nullptr;
  Widget* ButToReview = nullptr;
  Widget* RewardADSButton = nullptr;
  UI_YesNoView* YesNoView = nullptr;
  UI_ChestGetMoney* RewardView = nullptr;
  UI_BlackFadeInOut* BlackNew = nullptr;
  AudioPlayer* SE_AudioPlayer = nullptr;
  AudioPlayer* BG_AudioPlayer = nullptr;
  AudioPlayer* Voice_AudioPlayer = nullptr;
  std::vector<std::string> catDecoNames_;
  int shownPose_ = 0;
  bool ready_ = false;
};
