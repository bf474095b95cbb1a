// The result page that closes every quiz round: stars, correct-answer rate,
// coins, better scores and stars stored, the next stage opened, missed words
// put in the notebook; then the review page with the round's ten words, the
// advertisement offer and, now and then, a rating request.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "Engine/Scene/Behaviour.h"
#include "Script/UI/UI_BlackFadeInOut.h"
#include "Script/UI/UI_ChestGetMoney.h"
#include "Script/UI/UI_Money.h"
#include "Script/UI/UI_ScoreRun.h"
#include "Script/UI/UI_YesNoView.h"

class AudioPlayer;
class Sprite;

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
  double startedAt_ = 0;  // game time when the round's scene started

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
  std::vector<std::string> StillToCome() const;
  Seq ArtArriving(std::vector<std::string> files);
  Seq StarShow(Widget* star, Widget* effect, const std::string& se, double after);
  Seq GetMoney();
  Seq Leave();

  Ref<> ResultPage{this, "ResultPage"};
  Ref<> ScorePage{this, "ScorePage"};
  Ref<> WordReviewPage{this, "WordReviewPage"};
  Ref<> CurrentScore{this, "CurrentScore"};
  Ref<> StageNumber{this, "StageNumber"};
  Ref<> GetMoneyText{this, "GetMoneyText"};
  Ref<UI_ScoreRun> CorrectRun{this, "CorrectRun"};
  Ref<> CorrectRateNumber{this, "CorrectRateNumber"};
  Refs<3> Star{this, "Star", 1};
  Refs<3> StarEffect{this, "StarEffect", 1};
  Ref<> Shine{this, "Shine"};
  Ref<> NewScoreIcon{this, "NewScoreIcon"};
  Ref<> FailedBG{this, "FailedBG"};
  std::shared_ptr<Sprite> FailedBGImage;
  std::string failedPath_;
  Ref<> FailedWord{this, "FailedWord"};
  Refs<5> ResultCats{this, "ResultCats"};
  // The page's hats are its own: the quiz screen's poses have CatDeco1.. too.
  Refs<5> CatDeco{this, PanelPart("CatDeco"), 1};
  Ref<> GameCamera{this, "GameCamera"};
  Ref<> coin{this, "coin"};
  Ref<UI_Money> MyMoney{this, "MyMoney"};
  Ref<> ButtonToWordReview{this, "ButtonToWordReview"};
  Ref<> ButToReview{this, "ButToReview"};
  Ref<> ReviewExit{this, "ReviewExit"};
  Ref<> RewardADSButton{this, "RewardADSButton"};
  Ref<> ReviewExitLabel{this, "ReviewExitLabel"};
  Ref<> RewardADSLabel{this, "RewardADSLabel"};
  Ref<UI_YesNoView> YesNoView{this, "YesNoView"};
  Ref<UI_ChestGetMoney> RewardView{this, "RewardView"};
  Ref<UI_BlackFadeInOut> BlackNew{this, "BlackNew"};
  Ref<AudioPlayer> SE_AudioPlayer{this, "SE_AudioPlayer"};
  Ref<AudioPlayer> BG_AudioPlayer{this, "BG_AudioPlayer"};
  Ref<AudioPlayer> Voice_AudioPlayer{this, "Voice_AudioPlayer"};
  std::vector<std::string> catDecoNames_;
  int shownPose_ = 0;
  bool ready_ = false;
  double revealAskedAt_ = -1;  // the page waits for its save, from then (-1: not waiting)
  void Reveal();
  void Open();
};
