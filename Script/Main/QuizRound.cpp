#include "Script/Main/QuizRound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/ContentStream.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Input.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Store/SettingsStore.h"
#include "Engine/Tween/Tween.h"
#include "Script/Data/AnsResultData.h"
#include "Script/Data/GameData.h"
#include "Script/Text/Text_Screens.h"
#include "Script/Tool/Tool_Voice.h"
#include "Script/UI/UI_BlackFadeInOut.h"
#include "Script/UI/UI_CountIn.h"
#include "Script/UI/UI_ResultPage.h"
#include "Script/UI/UI_ScoreRun.h"
#include "Script/UI/UI_WordReview.h"

QuizRound::QuizRound(float countInY, Vec3 catRunTo, float catRunTime)
    : countInY_(countInY), catRunTo_(catRunTo), catRunTime_(catRunTime) {
  Bind("PlayVoice", &QuizRound::PlayVoice);
  Bind("PlayVoiceSlow", &QuizRound::PlayVoiceSlow);
  Bind("TapPause", &QuizRound::TapPause);
  Bind("TapResume", &QuizRound::TapResume);
  Bind("ExitGame", &QuizRound::ExitGame);
}

const char* QuizRound::ProcessName(Process p) {
  switch (p) {
    case Process::Ready:
      return "Ready";
    case Process::Question:
      return "Question";
    case Process::wait:
      return "wait";
  }
  return "?";
}

void QuizRound::Configure(Config& c) {
  TimeBarSprite = c.Sprites("TimeBarSprite", 3);
  OorX = c.Sprites("OorX", 2);
  const std::string noTime = c.String("SE_NoTime", "Sound/SE/SE_NoTime");
  SE_NoTime = Resources::LoadClip(noTime);
  // A missing clip is reported through the config's errors, and loading goes on with SE_NoTime
  // null.
  if (!SE_NoTime) c.errors.push_back(c.Where() + ": missing clip '" + noTime + "'");
}

// The sizes matter because RefreshTimeBar and the review marks index these sprites without
// checking. Update and OnCanvasChanged do nothing until this holds.
void QuizRound::Awake() { ready_ = AllFound() && TimeBarSprite.size() == 3 && OorX.size() == 2; }

// ---- Start-up -------------------------------------------------------------

void QuizRound::StartRound(const std::string& note) {
  LoadStageIfMissing(note);
  FitScreen();
  HideQuestion();
  SetBG();
  OtherAnswerCount = static_cast<int>(GameData::Current().QuestionData.OtherAnswerList.size());
  SetQuestion();
  BeginRound();
}

void QuizRound::LoadStageIfMissing(const std::string& note) {
  if (GameData::Current().IfLoadStageData) return;
  Log::Write(note);
  GameData::Current().QuestionData.LoadData(GameData::Current().CurStage);
}

void QuizRound::SetBG() {
  if (GameData::Current().IfPLayWrongWord)
    BG->SetSprite("LoadImage/map/map10");
  else if (GameData::Current().CurMap == 1)
    BG->SetSprite("LoadImage/map/map0");
  else
    BG->SetSprite("LoadImage/map/map" + std::to_string(GameData::Current().CurMap));
  PlaceGround();
}

namespace {
// Per background: where its ground ends (a fraction of its height from the
// bottom; above are the sky, the sea, the wall) and the strip along the
// bottom (none where the page's own sand, snow or moon shows best).
struct PageGround {
  const char* sprite;
  float groundTop;
  const char* strip;
};
constexpr PageGround kPageGrounds[] = {
    {"LoadImage/map/map0", 0.34f, "UI/Quiz/DownBGMeadow"},
    {"LoadImage/map/map2", 0.37f, "UI/Quiz/DownBGMeadow"},
    {"LoadImage/map/map3", 0.36f, nullptr},
    {"LoadImage/map/map4", 0.43f, "UI/Quiz/DownBGMeadow"},
    {"LoadImage/map/map5", 0.50f, "UI/Quiz/DownBGMeadow"},
    {"LoadImage/map/map6", 0.50f, nullptr},
    {"LoadImage/map/map7", 0.45f, nullptr},
    {"LoadImage/map/map8", 0.47f, nullptr},
    {"LoadImage/map/map10", 0.28f, "UI/Quiz/DownBGWood"},
};
// The height the ground reaches at least, so the cats (whose feet are below
// it on every screen class) never stand on a page's sky or wall.
constexpr float kGroundLine = -105;
}  // namespace

void QuizRound::PlaceGround() {
  const std::string sprite = BG->image ? BG->image->SpritePath() : std::string();
  const PageGround* page = nullptr;
  for (const PageGround& g : kPageGrounds)
    if (sprite == g.sprite) page = &g;
  // Wider than the widest class was drawn for (a phone with its browser's
  // bars showing), the picture and the strip grow to the screen's edges.
  const float wide = GetScene() ? GetScene()->canvas.x + 4 : 0;
  if (const float w = BG->size.x * BG->localScale.x; w > 0 && w < wide) {
    BG->localScale.x *= wide / w;
    BG->localScale.y *= wide / w;
  }
  if (DownBG && DownBG->Parent()) {
    const float sx = std::abs(DownBG->Parent()->localScale.x * DownBG->localScale.x);
    if (sx > 0) DownBG->size.x = std::max(DownBG->size.x, wide / sx);
  }
  // The scene lays the picture out at y 0 for every class; where its ground
  // lies lower than the line, the picture is raised to it (the strip or the
  // picture's own bottom still covers the screen's bottom edge).
  const float h = BG->size.y * BG->localScale.y;
  const float ground = page ? -h / 2 + page->groundTop * h : 0;
  BG->localPosition.y = page ? std::max(0.0f, kGroundLine - ground) : 0;
  if (!DownBG) return;
  const char* strip = page ? page->strip : "UI/Quiz/DownBGMeadow";
  DownBG->SetActive(strip != nullptr);
  if (!strip || (DownBG->image && DownBG->image->SpritePath() == strip)) return;
  DownBG->SetSprite(strip);
  if (DownBG->image && std::string(strip) == "UI/Quiz/DownBGWood") {
    // the wooden floor is drawn to be stretched between its ends
    const int wood[4] = {60, 100, 60, 60};
    std::copy(std::begin(wood), std::end(wood), DownBG->image->slice);
  }
}

void QuizRound::OnCanvasChanged() {
  if (!ready_) return;
  PlaceGround();
  FitScreen();
}

void QuizRound::BeginRound() {
  GameData::ApplyVolumes(BG_AudioPlayer, SE_AudioPlayer);
  CurDecoNum = GameData::SetCatDeco(CatDeco.Vector());
  AnsResultData::ResetData();
  Tool_Voice::Prepare(
      GameData::Current().QuestionData.EnglishList);  // a synthesiser takes a while: not on a question's frame
  StartSequence("InScene", InScene());
}

// ---- Question helpers -----------------------------------------------------

std::string QuizRound::WordOf(int k) {
  const auto& list = GameData::Current().QuestionData.EnglishList;
  return k >= 1 && k <= static_cast<int>(list.size()) ? list[k - 1] : std::string();
}

std::string QuizRound::MeaningOf(int k) {
  const auto& list = GameData::Current().QuestionData.UserLanList;
  return k >= 1 && k <= static_cast<int>(list.size()) ? list[k - 1] : std::string();
}

std::string QuizRound::NextWord(Widget* meaning) {
  const int k = QuestionProgress + 1;
  const std::string w = WordOf(k);
  ProgressNum->SetText(std::to_string(k) + "/10");
  meaning->SetText(MeaningOf(k));
  LoadVoices(w);
  return w;
}

void QuizRound::ShowWordPicture(Widget* pic, Widget* word, const std::string& w) {
  pic->SetSprite("LoadImage/word/" + w);
  const bool hasPic = pic->image && pic->image->sprite;
  word->SetText(hasPic ? std::string() : w);
  word->SetActive(!hasPic);
}

void QuizRound::LoadVoices(const std::string& word) {
  SE_WordVoice = Tool_Voice::Load(word);
  SE_WordVoiceSlow = Resources::LoadClip("Sound/VoiceSlow/" + word);
}

void QuizRound::RefreshTimeBar() {
  // Both limits are inclusive: 3.0 s left already shows the last sprite, 5 s the middle one, 6.5 s
  // the first.
  if (NowTime <= 3)
    TimeBar->SetSprite(TimeBarSprite[2]);
  else if (NowTime <= 6)
    TimeBar->SetSprite(TimeBarSprite[1]);
  else
    TimeBar->SetSprite(TimeBarSprite[0]);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", NowTime);
  TimeText->SetText(buf);
  // The share of time left, so 4.5 s of 15 fills 0.3 of the bar. A MaxTime of 0 gives an empty bar
  // instead of a division by zero.
  if (TimeBar->image) TimeBar->image->fillAmount = MaxTime > 0 ? NowTime / MaxTime : 0;
}

void QuizRound::ShowPose(int id) {
  // The old pose is hidden while NowCatId still names it; changing the id first would leave two
  // cats showing.
  Cats[NowCatId]->SetActive(false);
  NowCatId = id;
  Cats[NowCatId]->SetActive(true);
}

void QuizRound::PlaySE(const std::string& name) {
  if (auto clip = Resources::LoadClip("Sound/SE/" + name)) SE_AudioPlayer->PlayOneShot(clip);
}

void QuizRound::PlayWordVoice() {
  if (SE_WordVoice) Voice_AudioPlayer->PlayOneShot(SE_WordVoice);
}

// ---- Per frame ------------------------------------------------------------

void QuizRound::Update() {
  if (!ready_) return;
  KeyboardPlay();
  if (MyProcess != Process::Question) return;
  // TimeRate scales the clock: at 0.5 a question lasts twice as long as its seconds say.
  NowTime -= Time::deltaTime() * TimeRate;
  if (NowTime < 0) {
    // Set to exactly 0 before TimeUp, so neither grading nor the bar sees a negative time.
    NowTime = 0;
    TimeUp();
  } else if (NowTime < 3 && !isPlayNoTime) {
    // The flag lets the warning start once per question. It is played as the player's own clip, so
    // that CloseQuestion can end it with Stop.
    isPlayNoTime = true;
    SE_AudioPlayer->clip = SE_NoTime;
    SE_AudioPlayer->Play();
    ShowPose(9);
  }
  RefreshTimeBar();
}

// ---- The round's course ---------------------------------------------------

Seq QuizRound::InScene() {
  Fade->FadeIn(0.6f);
  if (GameData::Current().IfPLayWrongWord) {
    // A replay's words come from the notebook, not from one stage.
    if (StartSatgeNum->text) StartSatgeNum->text->font = "ui";
    StartSatgeNum->SetText(Text_Screens::Get(Text_Screens::Id::NotebookReplay));
  } else {
    StartSatgeNum->SetText("Stage " + std::to_string(GameData::Current().CurStage));
  }
  co_await Wait(0.2);
  co_await UI_CountIn(StartShow, CountText, Count321, countInY_, [this](const std::string& n) { PlaySE(n); });
  co_await QuestionsArriving();
  intro_ = false;
  FirstQuestionIn();
  co_await Wait(0.2);
  StartShow->SetActive(false);
  BG_AudioPlayer->Play();
  if (!BG_AudioPlayer->clip) StartSequence("MusicArriving", MusicArriving());
}

// On the web the loading screen opens the round once what its questions
// need is expected in before the count-in ends; if it is not in yet, the
// round waits here, saying how far it is, and sets its first question again
// with the pictures and voices now in.
Seq QuizRound::QuestionsArriving() {
  const std::vector<std::string> files = GameData::RoundFiles();
  const std::string scene = GetScene() ? GetScene()->Name() : std::string();
  if (ContentStream::NeedToPlay(files, scene) >= 1.0f) co_return;
  const std::string word = Text_Screens::Get(Text_Screens::Id::Loading);
  QuestionsArrivingText->SetActive(true);
  for (float got; (got = ContentStream::NeedToPlay(files, scene)) < 1.0f;) {
    QuestionsArrivingText->SetText(word + "… " + std::to_string(static_cast<int>(got * 100)) + "%");
    co_await Wait(0.1);
  }
  QuestionsArrivingText->SetActive(false);
  QuestionProgress = 0;  // the first question, set again
  SetQuestion();
}

// On the web the round's music may come a little after its first question:
// it starts once it is in.
Seq QuizRound::MusicArriving() {
  static const std::string kMusic = "Sound/BG/MU_Game";
  while (ContentStream::Arriving(kMusic)) co_await Wait(0.2);
  if (musicOver_ || BG_AudioPlayer->clip) co_return;
  BG_AudioPlayer->clip = Resources::LoadClip(kMusic);
  if (!BG_AudioPlayer->clip) co_return;
  BG_AudioPlayer->loop = true;
  BG_AudioPlayer->Play();
}

Seq QuizRound::QuestionIN() {
  BringQuestionIn();
  co_await Wait(0.2);
  PlaySE("SE_Flip");
  QuestionLanding();
  co_await Wait(0.2);
  MyProcess = Process::Question;
  PlayWordVoice();
  QuestionOpened();
}

void QuizRound::QuestionOUT() {
  MyProcess = Process::wait;
  TakeQuestionAway();
  PlaySE("SE_turn");
}

Seq QuizRound::QuestionResetShow() {
  ShowPose(0);
  QuestionOUT();
  co_await Wait(0.2);
  // Placed between two waits, so the old question has 0.2 s to move out before its contents are
  // replaced.
  SetQuestion();
  co_await Wait(0.2);
  StartSequence("QuestionIN", QuestionIN());
}

void QuizRound::CloseQuestion() {
  MyProcess = Process::wait;
  // Stops the effects player only when the warning was started, so a question closed early does
  // not cut off another sound. Clearing the flag readies the warning for the next question.
  if (isPlayNoTime) {
    isPlayNoTime = false;
    SE_AudioPlayer->Stop();
  }
}

void QuizRound::Grade(bool matched) {
  AnsResult = matched ? AnsResultData::AnswerCheck(NowTime) : -1;
  GameScore->NumberTo(0.4f, AnsResultData::Current().score);
  const bool right = AnsResult > 0;
  if (QuestionProgress >= 1 && QuestionProgress <= static_cast<int>(AnsResultData::Current().AnsCorrect.size()))
    AnsResultData::Current().AnsCorrect[QuestionProgress - 1] = right;
  if (right) ++AnsResultData::Current().CorrectCount;
}

void QuizRound::ShowRight() {
  Tween::ScaleTo(CorrectImage, {1, 1, 1}, 0.3f).SetEase(Ease::easeOutBack);
  PlaySE("SE_AnswerO");
  ShowPose(Random::Range(1, 5));
  ScoreAddNum->SetText("+" + std::to_string(AnsResultData::Current().AnsScore));
  AddScore->SetActive(true);
}

Seq QuizRound::ShowRightAndSay() {
  ShowRight();
  co_await Wait(0.4);
  PlayWordVoice();
  co_await Wait(0.5);
  Tween::ScaleTo(CorrectImage, {0, 0, 1}, 0.3f);
  co_await Wait(0.1);
}

void QuizRound::ShowWrong() {
  Tween::ScaleTo(WrongImage, {1, 1, 1}, 0.3f).SetEase(Ease::easeOutBack);
  PlaySE("SE_AnswerX");
  ShowPose(Random::Range(5, 9));
}

Seq QuizRound::NextOrFinish() {
  // With Qnum at 10, question 9 leads to another question and question 10 to the result.
  if (QuestionProgress >= Qnum) {
    co_await Wait(0.3);
    Log::Write("進入結算流程");
    StartSequence("QuestionToResult", QuestionToResult());
  } else {
    co_await Wait(0.5);
    StartSequence("QuestionResetShow", QuestionResetShow());
  }
}

// ---- End of the round -----------------------------------------------------

void QuizRound::LoadReviewWordData() {
  for (int i = 0; i < 10; ++i) {
    if (!MyWord[i]->Eng || !MyWord[i]->UserLan || !MyWord[i]->OorX) continue;
    const VocabularyData& data = GameData::Current().QuestionData;
    if (i < static_cast<int>(data.EnglishList.size())) MyWord[i]->Eng->SetText(data.EnglishList[i]);
    if (i < static_cast<int>(data.UserLanList.size())) MyWord[i]->UserLan->SetText(data.UserLanList[i]);
    MyWord[i]->OorX->SetSprite(OorX[AnsResultData::Current().AnsCorrect[i] ? 1 : 0]);
  }
}

Seq QuizRound::QuestionToResult() {
  Cats[NowCatId]->SetActive(false);
  CatRun->SetActive(true);
  Tween::MoveTo(CatRun, catRunTo_, catRunTime_);
  FinishBlack->SetActive(true);
  Tween::ScaleTo(Finish, {1, 1, 1}, 0.3f).SetEase(Ease::easeOutBack);
  PlaySE("SE_Finish");
  musicOver_ = true;
  BG_AudioPlayer->Stop();
  co_await Wait(0.3);
  LoadReviewWordData();
  co_await Wait(0.5);
  CatRun->SetActive(false);
  ResultPageObj->Show();
}

// ---- Buttons --------------------------------------------------------------

void QuizRound::PlayVoice() {
  if (Asking()) PlayWordVoice();
}

bool QuizRound::Asking() const {
  if (MyProcess == Process::Question) return true;
  Input::TurnAway("the input gate: no question is open");
  return false;
}

void QuizRound::PlayVoiceSlow() {
  if (!Asking()) return;
  if (auto clip = SE_WordVoiceSlow ? SE_WordVoiceSlow : SE_WordVoice) Voice_AudioPlayer->PlayOneShot(clip);
}

void QuizRound::TapPause() {
  if (!Asking()) return;
  MyProcess = Process::wait;
  PlaySE("SE_Press2");
  PauseView->SetActive(true);
}

void QuizRound::TapResume() {
  PlaySE("SE_Tap");
  PauseView->SetActive(false);
  MyProcess = Process::Question;
}

void QuizRound::ExitGame() {
  MyProcess = Process::wait;
  PlaySE("SE_Tap");
}

void QuizRound::DescribeState(nlohmann::json& j) const {
  j["MyProcess"] = ProcessName(MyProcess);
  // Still in its opening (the fade, the banner, the count-in, a wait for
  // what the questions need), before the first question comes in.
  j["Intro"] = intro_;
  j["Qnum"] = Qnum;
  j["QuestionProgress"] = QuestionProgress;
  j["MaxTime"] = MaxTime;
  j["NowTime"] = NowTime;
  j["TimeRate"] = TimeRate;
  j["isPlayNoTime"] = isPlayNoTime;
  j["AnsResult"] = AnsResult;
  j["NowCatId"] = NowCatId;
  j["CurDecoNum"] = CurDecoNum;
  // The round's result page, for scripts that play on through it.
  if (ResultPageObj) {
    nlohmann::json r;
    r["MyProcess"] = UI_ResultPage::ProcessName(ResultPageObj->MyProcess);
    r["result_star"] = ResultPageObj->result_star;
    r["result_CorrectRate"] = ResultPageObj->result_CorrectRate;
    r["NewScore"] = ResultPageObj->NewScore;
    r["isAddWrongWord"] = ResultPageObj->isAddWrongWord;
    r["CurGetMoney"] = ResultPageObj->CurGetMoney;
    r["CurDecoNum"] = ResultPageObj->CurDecoNum;
    j["ResultPage"] = r;
  }
}
