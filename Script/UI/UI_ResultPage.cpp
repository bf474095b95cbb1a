#include "Script/UI/UI_ResultPage.h"

#include <algorithm>
#include <cstdint>
#include "Script/Tool/Tool_Voice.h"
#include "Script/UI/UI_GameSetting.h"

#include "Engine/Audio/Audio.h"
#include "Engine/Core/ContentStream.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Device/Device.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Store/DataFolder.h"
#include "Engine/Store/SettingsStore.h"
#include "Engine/Tween/Tween.h"
#include "Script/Data/AnsResultData.h"
#include "Script/Data/GameData.h"
#include "Script/Data/PlayHistory.h"
#include "Script/Data/StoredValues.h"
#include "Script/Data/WrongWordData.h"
#include "Script/Main/Main_Empty.h"
#include "Script/Text/Text_GameMessage.h"
#include "Script/Text/Text_Screens.h"
#include "Script/UI/UI_BlackFadeInOut.h"
#include "Script/UI/UI_ChestGetMoney.h"
#include "Script/UI/UI_Keyboard.h"
#include "Script/UI/UI_Money.h"
#include "Script/UI/UI_ParentGate.h"
#include "Script/UI/UI_ScoreRun.h"
#include "Script/UI/UI_YesNoView.h"

REGISTER_BEHAVIOUR(UI_ResultPage)

const char* UI_ResultPage::ProcessName(Process p) {
  switch (p) {
    case Process::Ready:
      return "Ready";
    case Process::Result:
      return "Result";
    case Process::WordReview:
      return "WordReview";
    case Process::wait:
      return "wait";
  }
  return "?";
}

UI_ResultPage::UI_ResultPage() {
  Bind("TapToWordReview", &UI_ResultPage::TapToWordReview);
  Bind("TapReviewWordPLayVoice", &UI_ResultPage::TapReviewWordPLayVoice);
  Bind("ExitGame", &UI_ResultPage::ExitGame);
  Bind("TapYES", &UI_ResultPage::TapYES);
  Bind("TapGetRewardMoney", &UI_ResultPage::TapGetRewardMoney);
}

void UI_ResultPage::Configure(Config& c) {
  const std::string failed = c.String("FailedBGImage", "UI/Result/FailPicture");
  FailedBGImage = Resources::LoadSprite(failed);
  failedPath_ = failed;
  if (!FailedBGImage && !ContentStream::Arriving(failed))
    c.errors.push_back(c.Where() + ": missing sprite '" + failed + "'");
}

void UI_ResultPage::Awake() {
  ready_ = AllFound() && (FailedBGImage || ContentStream::Arriving(failedPath_));
  startedAt_ = Time::time();  // the page comes with its round's scene
  if (ButToReview) ButToReview->SetInteractable(false);
}

void UI_ResultPage::PlaySE(const std::string& name) {
  if (auto clip = Resources::LoadClip("Sound/SE/" + name)) SE_AudioPlayer->PlayOneShot(clip);
}

void UI_ResultPage::PlayMusicOnce(const std::string& name) {
  BG_AudioPlayer->clip = Resources::LoadClip("Sound/BG/" + name);
  BG_AudioPlayer->loop = false;
  if (BG_AudioPlayer->clip) BG_AudioPlayer->Play();
}

// Exactly one pose is visible at a time: the old one is hidden before shownPose_ changes. The id
// must be 0 to 4, the size of ResultCats.
void UI_ResultPage::ShowPose(int id) {
  ResultCats[shownPose_]->SetActive(false);
  shownPose_ = id;
  ResultCats[shownPose_]->SetActive(true);
}

// ---- Evaluation -------------------------------------------------------------

// Enter goes on: from the score to the word review, from the review out of the round.
void UI_ResultPage::Update() {
  if (revealAskedAt_ >= 0) Reveal();
  if (!ResultPage || !ResultPage->ActiveInHierarchy()) return;
  if (WordReviewPage && WordReviewPage->ActiveInHierarchy())
    UI_Keyboard::PressOnEnter(ReviewExit);
  else
    UI_Keyboard::PressOnEnter(ButToReview);
}

// On the web the page's art and music come behind the round's: a round
// that ends before they are in waits for them here, saying how far they are.
std::vector<std::string> UI_ResultPage::StillToCome() const {
  std::vector<std::string> files;
  widget->ArrivingSprites(files);
  if (!FailedBGImage) files.push_back(failedPath_);
  for (const char* music : {"Sound/BG/MU_Result_Win", "Sound/BG/MU_Result_Lose"})
    if (ContentStream::Arriving(music)) files.emplace_back(music);
  // And the sounds of its stars and coins: a page that shows them silently
  // would look broken.
  for (const char* se : {"SE_FailHit", "SE_Star1", "SE_Star2", "SE_Star3", "SE_ClearNormal", "SE_coin"})
    if (const std::string path = std::string("Sound/SE/") + se; ContentStream::Arriving(path)) files.push_back(path);
  return files;
}

Seq UI_ResultPage::ArtArriving(std::vector<std::string> files) {
  const std::string word = Text_Screens::Get(Text_Screens::Id::Loading);
  auto label = std::make_unique<Widget>("ArtArrivingText");
  label->localPosition = {0, -300, 0};
  label->size = {900, 60};
  label->SetText(word + "… 0%");
  label->text->size = 40;
  label->text->outline = 3;
  label->text->outlineColor = {0, 0, 0, 0.6f};
  Widget* shown = widget->AddChild(std::move(label));
  for (float got; (got = ContentStream::Need(files)) < 1.0f;) {
    shown->SetText(word + "… " + std::to_string(static_cast<int>(got * 100)) + "%");
    co_await Wait(0.1);
  }
  shown->SetActive(false);
  Open();
}

void UI_ResultPage::Show() {
  if (!ready_) return;
  CurDecoNum = GameData::SetCatDeco(CatDeco.Vector());
  ReviewExitLabel->SetText(Text_Screens::Get(Text_Screens::Id::ReviewContinue));
  RewardADSLabel->SetText(Text_Screens::Get(Text_Screens::Id::VideoForCoins));
  ResultCal();
  MyMoney->SetMoney();
  MoneyCount();
  // Everything the page is about to show as earned is stored now, with the
  // round's misses in one save: the coin animation only shows it.
  MoneyBefore = StoredValues::Money();
  if (CurGetMoney > 0) StoredValues::Set("Money", int64_t{MoneyBefore} + CurGetMoney);
  // The round's record goes into the child's history in that same save.
  const int seconds = static_cast<int>(Time::time() - startedAt_ + 0.5);
  const bool letGo = PlayHistory::RecordThisRound(result_star, seconds);
  PlayHistory::SaveRound(Prefs::Store(), isAddWrongWord || letGo);
  revealAskedAt_ = Time::realtime();
  Reveal();
}

// The page comes up once the save is where it lasts (at once on the desktop,
// a frame or two later on the web); storage that does not answer keeps it
// back for a moment at most.
void UI_ResultPage::Reveal() {
  constexpr double kLongestWait = 2.0;
  if (!DataFolder::Settled() && Time::realtime() - revealAskedAt_ < kLongestWait) return;
  revealAskedAt_ = -1;
  if (const auto files = StillToCome(); !files.empty() && ContentStream::Need(files) < 1.0f) {
    StartSequence("ArtArriving", ArtArriving(files));
    return;
  }
  Open();
}

void UI_ResultPage::Open() {
  widget->FillArrived();
  if (!FailedBGImage) FailedBGImage = Resources::LoadSprite(failedPath_);
  ResultPage->SetActive(true);
  StartSequence("ResultPageShow", ResultPageShow());
}

void UI_ResultPage::ResultCal() {
  const int correct = AnsResultData::Current().CorrectCount;
  const int score = AnsResultData::Current().score;
  result_CorrectRate = correct * 10;
  if (score >= 850 && correct == 10)
    result_star = 3;
  else if (score >= 700)
    result_star = 2;
  else if (score >= 550)
    result_star = 1;
  else
    result_star = 0;
  ResultSave();
  CheckWrongWord();
}

void UI_ResultPage::ResultSave() {
  const int stage = GameData::Current().CurStage;
  if (GameData::Current().IfPLayWrongWord) {
    Log::Write("錯誤單字模式不紀錄");
  } else {
    const std::string scoreKey = GameData::ScoreKey(GameData::Current().GameMode, stage);
    const std::string starKey = GameData::StarKey(GameData::Current().GameMode, stage);
    if (StoredValues::Get(scoreKey, 0) < AnsResultData::Current().score) {
      Prefs::SetInt(scoreKey, AnsResultData::Current().score);
      NewScore = true;
      GameData::Current().IfCountScore = false;
    }
    if (StoredValues::Get(starKey, 0) < result_star) {
      Prefs::SetInt(starKey, result_star);
      GameData::Current().IfCountScore = false;
      GameData::Current().ifGetNewStar = true;
    }
  }
  if (result_star == 0) {
    GameData::Current().TempOldStageStar = 0;
    GameData::Current().TempNewStageStar = 0;
    GameData::Current().ifPassStage = false;
    return;
  }
  if (GameData::Current().IfPLayWrongWord) return;
  if (StoredValues::LastStage() == stage) {
    StoredValues::Set("LastStage", int64_t{stage} + 1);
    GameData::Current().ifPassStage = true;
  }
  // The last stage opens nothing, though "LastStage" still moves past it.
  if (stage == GameData::MaxStage) GameData::Current().ifPassStage = false;
}

void UI_ResultPage::CheckWrongWord() {
  const VocabularyData& data = GameData::Current().QuestionData;
  for (int i = 0; i < 10; ++i) {
    if (AnsResultData::Current().AnsCorrect[i]) continue;
    if (i >= static_cast<int>(data.EnglishList.size()) || i >= static_cast<int>(data.UserLanList.size())) continue;
    WrongWordData::AddWrongWord(data.EnglishList[i], data.UserLanList[i]);
    isAddWrongWord = true;
  }
  // Saved in Show(), with the rest of the round's result.
}

void UI_ResultPage::MoneyCount() {
  CurGetMoney = AnsResultData::Current().score / 10;
  if (GameData::Current().GameMode == GameModes::Hard) CurGetMoney *= 2;
  if (GameData::Current().ifPassStage) CurGetMoney += 100;
  if (GameData::Current().IfPLayWrongWord) CurGetMoney /= 2;
}

// ---- Presentation -----------------------------------------------------------

Seq UI_ResultPage::ResultPageShow() {
  CurrentScore->SetText(std::to_string(AnsResultData::Current().score));
  // A replay's words come from the notebook, not from one stage.
  if (GameData::Current().IfPLayWrongWord && StageNumber->text) StageNumber->text->font = "ui";
  StageNumber->SetText(GameData::Current().IfPLayWrongWord
                           ? std::string(Text_Screens::Get(Text_Screens::Id::NotebookReplay))
                           : "Stage " + std::to_string(GameData::Current().CurStage));
  CorrectRateNumber->SetText("0");
  Tween::MoveTo(ResultCats[0], {-376, -100, 0}, 0.8f).SetEase(Ease::easeOutExpo);

  if (result_star == 0) {
    FailedBG->SetSprite(FailedBGImage);
    co_await Wait(0.4);
    CorrectRun->NumberToPercent(0.4f, result_CorrectRate);
    co_await Wait(0.15);
    FailedWord->SetActive(true);
    FailedWord->SetAlpha(0);
    Tween::ScaleTo(FailedWord, {1, 1, 1}, 0.6f).SetEase(Ease::easeOutBounce);
    Tween::ColorTo(FailedWord, {1, 1, 1, 1}, 0.3f);
    co_await Wait(0.2);
    PlaySE("SE_FailHit");
    co_await Wait(0.1);
    ShowPose(4);
    Tween::ShakePosition(GameCamera, {8, 8, 0}, 0.6f);
    Tween::ShakeRotation(GameCamera, {0, 0, 3}, 0.6f);
    PlayMusicOnce("MU_Result_Lose");
    co_await Wait(0.6);
    if (NewScore) NewScoreIcon->SetActive(true);
    StartSequence("GetMoney", GetMoney());
    co_return;
  }

  if (result_star == 3) {
    if (BG_AudioPlayer->VolumeIs(0.4f)) BG_AudioPlayer->SetVolume(0.7f);
    PlayMusicOnce("MU_Result_Win");
  }
  co_await Wait(0.5);
  CorrectRun->NumberToPercent(0.5f, result_CorrectRate);
  co_await Wait(0.4);
  Shine->SetActive(true);
  ShowPose(1);
  co_await StarShow(Star[0], StarEffect[0], "SE_Star1", 0.3);
  if (result_star >= 2) {
    ShowPose(2);
    co_await StarShow(Star[1], StarEffect[1], "SE_Star2", 0.3);
  }
  if (AnsResultData::Current().CorrectCount != 10) {
    PlaySE("SE_ClearNormal");
  } else if (result_star == 3) {
    co_await StarShow(Star[2], StarEffect[2], "SE_Star3", 0.6);
    ShowPose(3);
  }
  Tween::ScaleTo(Shine, {1, 1, 1}, 0.3f);
  if (NewScore) NewScoreIcon->SetActive(true);
  StartSequence("GetMoney", GetMoney());
}

// Grows the star past its size for 0.3 seconds, then settles it to 1. The caller resumes 0.3 +
// after seconds from the start, so 0.6 seconds for the first two stars.
Seq UI_ResultPage::StarShow(Widget* star, Widget* effect, const std::string& se, double after) {
  Tween::ScaleTo(star, {1.3f, 1.3f, 0}, 0.3f);
  PlaySE(se);
  effect->SetActive(true);
  co_await Wait(0.3);
  Tween::ScaleTo(star, {1, 1, 0}, 0.1f);
  co_await Wait(after);
}

Seq UI_ResultPage::GetMoney() {
  GetMoneyText->SetText(std::to_string(CurGetMoney));
  if (CurGetMoney > 0) {
    Tween::ScaleTo(GetMoneyText, {1.2f, 1.2f, 1.2f}, 0.2f);
    coin->SetActive(true);
    Tween::MoveTo(coin, {316, 162, 0}, 0.8f).SetEase(Ease::easeInSine).Local();
    Tween::ScaleTo(coin, {88, 88, 1}, 0.8f).SetEase(Ease::easeInSine);
    co_await Wait(0.2);
    Tween::ScaleTo(GetMoneyText, {1, 1, 1}, 0.2f);
    // With the 0.2 above this makes 0.8 seconds, the length of the coin's flight, so the coin
    // disappears as it arrives.
    co_await Wait(0.6);
    coin->SetActive(false);
    PlaySE("SE_coin");
    // Show() has already stored the new balance; nothing is added here, the two numbers only feed
    // the display.
    MyMoney->ShowIncome(MoneyBefore, StoredValues::Money());
  }
  Tween::ScaleTo(ButtonToWordReview, {1, 1, 1}, 0.3f);
  co_await Wait(0.3);
  // The button and the state open together at the very end, so neither a tap nor Enter can skip
  // the coin animation.
  ButToReview->SetInteractable(true);
  MyProcess = Process::Result;
}

// ---- Review page ------------------------------------------------------------

void UI_ResultPage::TapToWordReview() {
  if (MyProcess != Process::Result) return;
  WordReviewPage->SetActive(true);
  Shine->SetActive(false);
  ScorePage->SetActive(false);
  PlaySE("SE_Flip");
  // Leaving Result makes a second tap return early, so GoADS() counts the round once.
  MyProcess = Process::WordReview;
  GoADS();
}

void UI_ResultPage::GoADS() {
  const int p = StoredValues::Get("PlayTimes", 1);
  if (p % RewardTimes == 0) {
    RewardADSButton->SetActive(true);
    // Clear of the words and of the way out: under the panel on the narrowest
    // screens, where the page is scaled down most, else above the way out.
    // A phone's way out is raised clear of the home bar, so the offer goes
    // higher still, a finger's touch above it.
    const Vec2 at = GameData::Current().UserScreenRatio < 1.45f ? Vec2{-90, -352}
                    : GameData::IsPhone()                       ? Vec2{514, -58}
                                                                : Vec2{514, -95};
    RewardADSButton->localPosition.y = at.y;
    const Vec2 world = RewardADSButton->Parent() ? RewardADSButton->Parent()->LocalToWorld(at) : at;
    const Vec3 to{world.x, world.y, 0};
    Tween::MoveTo(RewardADSButton, to, 0.8f);
  }
  const LocalDate d = Device::Today();
  const bool afterLaunch = d.year > 2018 || (d.year == 2018 && (d.month > 10 || (d.month == 10 && d.day >= 25)));
  // The question leads to the store page: without its address it is not asked.
  const bool canRate = !UI_GameSetting::Link(Device::Platform() == "iPhone" ? "RateIPhone" : "RateAndroid").empty();
  if (Prefs::GetInt("IfGoReview", 0) == 0 && p % ReviewTimes == 0 && afterLaunch && canRate)
    YesNoView->ShowMessage(Text_GameMessage::GetMessage(3));
  StoredValues::Set("PlayTimes", int64_t{p} + 1);
  Log::Write("PlayTimes=" + std::to_string(StoredValues::Get("PlayTimes", 1)));
}

void UI_ResultPage::TapYES() {
  if (UI_ParentGate::Stops(this, [this] { TapYES(); })) return;
  // The game's own store page, from the same configuration as the other links.
  const std::string url = UI_GameSetting::Link(Device::Platform() == "iPhone" ? "RateIPhone" : "RateAndroid");
  if (!url.empty()) Device::OpenURL(url);
  YesNoView->CloseMessage();
  RewardView->ShowBox(Text_GameMessage::GetMessage(4));
}

void UI_ResultPage::TapGetRewardMoney() {
  // The chest hides itself when it opens, so this pays once.
  RewardView->OpenChest(3000);
  Prefs::SetInt("IfGoReview", 1);
  // The amount is given separately to the chest and to the balance, so the two must be changed
  // together.
  MyMoney->AddMoney(3000);
  PlaySE("SE_coin");
}

void UI_ResultPage::TapReviewWordPLayVoice(int num) {
  if (MyProcess != Process::WordReview) return;
  const auto& list = GameData::Current().QuestionData.EnglishList;
  if (num < 0 || num >= static_cast<int>(list.size())) return;
  if (auto clip = Tool_Voice::Load(list[num])) Voice_AudioPlayer->PlayOneShot(clip);
}

void UI_ResultPage::ExitGame() {
  if (MyProcess != Process::WordReview) return;
  // Changed first, so a repeated tap cannot start a second exit.
  MyProcess = Process::wait;
  PlaySE("SE_Press2");
  // Must come before Leave() is started, or it would stop that sequence as well.
  StopAllSequences();
  StartSequence("Leave", Leave());
}

Seq UI_ResultPage::Leave() {
  SceneManager::Get().BuildAhead(Main_Empty::Route());  // made while the page fades out
  BlackNew->FadeOut(0.7f);
  co_await Wait(0.7);
  SceneManager::Get().LoadScene("Scene_Empty");
}
