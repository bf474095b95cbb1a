#include "Script/Main/Main_Game3.h"
#include "Script/UI/UI_CountIn.h"
#include "Script/Tool/Tool_Voice.h"

#include <cstdio>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Res/Resources.h"
#include "Engine/Store/SettingsStore.h"
#include "Engine/Tween/Tween.h"
#include "Script/Data/AnsResultData.h"
#include "Script/Data/GameData.h"
#include "Script/UI/UI_BlackFadeInOut.h"
#include "Script/UI/UI_Keyboard.h"
#include "Script/UI/UI_ResultPage.h"
#include "Script/UI/UI_ScoreRun.h"
#include "Script/UI/UI_WordReview.h"

REGISTER_BEHAVIOUR(Main_Game3)

namespace {
const char* ProcessName(Main_Game3::Process p) {
  switch (p) {
    case Main_Game3::Process::Ready: return "Ready";
    case Main_Game3::Process::Question: return "Question";
    case Main_Game3::Process::wait: return "wait";
  }
  return "?";
}

std::vector<std::shared_ptr<Sprite>> LoadSprites(Config& c, const std::string& key, size_t count) {
  std::vector<std::shared_ptr<Sprite>> out;
  for (const std::string& path : c.Strings(key)) {
    auto s = Resources::LoadSprite(path);
    if (!s) c.errors.push_back(c.Where() + ": '" + key + "': missing sprite '" + path + "'");
    out.push_back(std::move(s));
  }
  if (out.size() != count)
    c.errors.push_back(c.Where() + ": '" + key + "' needs " + std::to_string(count) + " sprites");
  return out;
}

AudioPlayer* PlayerOf(Widget* w) { return w ? w->audio.get() : nullptr; }

// Far more draws than a sane pool ever needs; past it the pool cannot give
// two different distractors and the round goes on with what it has.
constexpr int kMaxDraws = 1000;

// The pictures' idle sway: a few degrees each way, each card on its own beat.
constexpr float kIdleAngle = 4.0f;
constexpr float kIdleHalfPeriod = 0.9f;
}  // namespace

Main_Game3::Main_Game3() {
  Bind("AnswerCheck", &Main_Game3::AnswerCheck);
  Bind("PlayVoice", &Main_Game3::PlayVoice);
  Bind("PlayVoiceSlow", &Main_Game3::PlayVoiceSlow);
  Bind("TapPause", &Main_Game3::TapPause);
  Bind("TapResume", &Main_Game3::TapResume);
  Bind("ExitGame", &Main_Game3::ExitGame);
}

void Main_Game3::Configure(Config& c) {
  TimeBarSprite = LoadSprites(c, "TimeBarSprite", 3);
  AnswerImage = LoadSprites(c, "AnswerImage", 2);
  OorX = LoadSprites(c, "OorX", 2);
  const std::string noTime = c.String("SE_NoTime", "Sound/SE/SE_NoTime");
  SE_NoTime = Resources::LoadClip(noTime);
  if (!SE_NoTime) c.errors.push_back(c.Where() + ": missing clip '" + noTime + "'");
}

void Main_Game3::Awake() {
  SE_AudioPlayer = PlayerOf(Find("SE_AudioPlayer"));
  BG_AudioPlayer = PlayerOf(Find("BG_AudioPlayer"));
  Voice_AudioPlayer = PlayerOf(Find("Voice_AudioPlayer"));
  Black = FindBehaviour<UI_BlackFadeInOut>("Black");
  StartShow = Find("StartShow");
  StartSatgeNum = Find("StartSatgeNum");
  Count321 = Find("Count321");
  CountText = Find("CountText");
  static const char* kArea[] = {"Q_Area", "Q_Area2", "Q_Area3"};
  static const char* kPic[] = {"Q_Pic", "Q_Pic2", "Q_Pic3"};
  static const char* kPicWord[] = {"Q_PicWord", "Q_PicWord2", "Q_PicWord3"};
  for (int i = 0; i < 3; ++i) {
    Q_Areas[i] = Find(kArea[i]);
    Q_Pics[i] = Find(kPic[i]);
    Q_PicWords[i] = Find(kPicWord[i]);
    Pics[i] = Find("Pic" + std::to_string(i + 1));
    AnswerBtn[i] = Find("AnswerBtn" + std::to_string(i));
    AnswerText[i] = Find("AnswerText" + std::to_string(i));
  }
  QAreaAll = Find("QAreaAll");
  ProgressNum = Find("ProgressNum");
  Question = Find("Question");
  CorrectAnswerText = Find("CorrectAnswerText");
  FinalAnswer = Find("FinalAnswer");
  FinalAnswerEngText = Find("FinalAnswerEngText");
  Btn_Voice = Find("Btn_Voice");
  PauseBtn = Find("PauseBtn");
  TimeBar = Find("TimeBar");
  TimeText = Find("TimeText");
  GameScore = FindBehaviour<UI_ScoreRun>("GameScore");
  CorrectImage = Find("CorrectImage");
  WrongImage = Find("WrongImage");
  AddScore = Find("AddScore");
  ScoreAddNum = Find("ScoreAddNum");
  for (int i = 0; i < 10; ++i) Cats[i] = Find("Cats" + std::to_string(i));
  CatRun = Find("CatRun");
  for (int i = 1; i <= 11; ++i) CatDeco.push_back(Find("CatDeco" + std::to_string(i)));
  Finish = Find("Finish");
  FinishBlack = Find("FinishBlack");
  for (int i = 0; i < 10; ++i) MyWord[i] = FindBehaviour<UI_WordReview>("MyWord" + std::to_string(i));
  ResultPageObj = FindBehaviour<UI_ResultPage>("ResultPageObj");
  PauseView = Find("PauseView");
  BG = Find("BG");
  DownBG = Find("DownBG");
  TimeArea = Find("TimeArea");
  ScoreArea = Find("ScoreArea");
  Money = Find("Money");
  AllCats = Find("AllCats");
  ready_ = SE_AudioPlayer && BG_AudioPlayer && Voice_AudioPlayer && Black && StartShow && StartSatgeNum && Count321 &&
           CountText && QAreaAll && ProgressNum && Question && CorrectAnswerText && FinalAnswer && FinalAnswerEngText &&
           Btn_Voice && PauseBtn && TimeBar && TimeText && GameScore && CorrectImage && WrongImage && AddScore && ScoreAddNum &&
           CatRun && Finish && FinishBlack && ResultPageObj && PauseView && BG && DownBG && TimeArea && ScoreArea &&
           Money && AllCats && TimeBarSprite.size() == 3 && AnswerImage.size() == 2 && OorX.size() == 2;
  for (int i = 0; i < 3; ++i) ready_ = ready_ && Q_Areas[i] && Q_Pics[i] && Q_PicWords[i] && Pics[i] && AnswerBtn[i] && AnswerText[i];
  for (int i = 0; i < 10; ++i) ready_ = ready_ && Cats[i] && MyWord[i];
  for (Widget* w : CatDeco) ready_ = ready_ && w;
}

void Main_Game3::Start() {
  if (!ready_) return;  // the scene's errors say what is missing
  GameData::GameMode = 4;
  if (!GameData::IfLoadStageData) {
    Log::Write("無關卡資料,預設為第一關");
    GameData::QuestionData.LoadData(GameData::CurStage);
  }
  ScreenFit();
  // Hidden above the screen whatever the layout scaled around them.
  for (Widget* card : Q_Areas) card->SetPosition(PicFrom);
  SetBG();
  OtherAnswerCount = static_cast<int>(GameData::QuestionData.OtherAnswerList.size());
  QuestionSet();
  AudioPlayerSet();
  SetCatDeco();
  AnsResultData::ResetData();
  StartSequence("InScene", InScene());
}

// ---- Start-up -------------------------------------------------------------

void Main_Game3::ScreenFit() {
  auto scale = [](Widget* w, float x, float y) { w->localScale = {x, y, 0}; };
  switch (GameData::GetScreenClass()) {
    case ScreenClass::Over18_9:
      scale(BG, 1.21f, 1.21f);
      DownBG->size = {1400, 196};
      break;
    case ScreenClass::W18_9:
      scale(BG, 1.13f, 1.1f);
      DownBG->size = {1320, 196};
      break;
    case ScreenClass::W16_9: scale(BG, 1.1f, 1.1f); break;
    case ScreenClass::W16_10:
      TimeArea->localPosition = {56, 0, 0};
      ScoreArea->localPosition = {-56, 0, 0};
      Money->localPosition = {775, 14, 0};
      break;
    case ScreenClass::W3_2:
    case ScreenClass::W4_3:
      scale(BG, 0.9f, 0.9f);
      TimeArea->localPosition = {84, 26, 0};
      scale(TimeArea, 0.9f, 0.9f);
      ScoreArea->localPosition = {-61, 41, 0};
      scale(ScoreArea, 0.85f, 0.85f);
      // Our cat stands above the cards rather than under them: it moves in
      // only as far as keeps it clear of the left edge and of the mark over
      // the first card, and keeps its size.
      AllCats->localPosition = {60, 0, 0};
      Money->localPosition = {698, 30, 0};
      scale(QAreaAll, 0.9f, 0.9f);
      PicTo = {-290, -70, 0};
      PicTo2 = {0, -70, 0};
      PicTo3 = {290, -70, 0};
      OX_POstion1 = {-290, 50, 0};
      OX_POstion2 = {0, 50, 0};
      OX_POstion3 = {290, 50, 0};
      break;
  }
}

void Main_Game3::SetBG() {
  if (GameData::IfPLayWrongWord)
    BG->SetSprite("LoadImage/map/map10");
  else if (GameData::CurMap == 1)
    BG->SetSprite("LoadImage/map/map0");
  else
    BG->SetSprite("LoadImage/map/map" + std::to_string(GameData::CurMap));
}

void Main_Game3::AudioPlayerSet() {
  BG_AudioPlayer->SetVolume(Prefs::GetInt("VolBG", 1) != 0 ? 0.8f : 0.0f);
  SE_AudioPlayer->SetVolume(Prefs::GetInt("VolSE", 1) != 0 ? 1.0f : 0.0f);
}

void Main_Game3::SetCatDeco() { CurDecoNum = GameData::SetCatDeco(CatDeco); }

// ---- Question set-up ------------------------------------------------------

void Main_Game3::QuestionSet() {
  const VocabularyData& data = GameData::QuestionData;
  const std::vector<std::string>& P = data.OtherAnswerList;
  const int c = OtherAnswerCount;
  const int k = QuestionProgress + 1;
  const std::string w = k - 1 < static_cast<int>(data.EnglishList.size()) ? data.EnglishList[k - 1] : std::string();
  ProgressNum->SetText(std::to_string(k) + "/10");
  Question->SetText(k - 1 < static_cast<int>(data.UserLanList.size()) ? data.UserLanList[k - 1] : std::string());
  FinalAnswerEngText->SetText(w);
  SE_WordVoice = Tool_Voice::Load(w);
  SE_WordVoiceSlow = Resources::LoadClip("Sound/VoiceSlow/" + w);

  AnswerId = Random::Range(0, 3);
  CorrectAnswerText->SetText(w);
  AnswerText[AnswerId]->SetText(w);

  OtherAnswer1.clear();
  OtherAnswer2.clear();
  int used1 = 0;
  if (c > 0) {
    WrongDataId = Random::Range(0, c);
    if (P[WrongDataId] != w) {
      OtherAnswer1 = P[WrongDataId];
      used1 = WrongDataId;
    } else if (WrongDataId + 1 <= c - 1) {
      OtherAnswer1 = P[WrongDataId + 1];
      used1 = WrongDataId + 1;
    } else {
      WrongDataId = 0;
      OtherAnswer1 = P[0];
      used1 = 0;
    }
    WrongDataId2 = Random::Range(0, c);
    int draws = 1;
    while ((P[WrongDataId2] == OtherAnswer1 || P[WrongDataId2] == w) && draws < kMaxDraws) {
      WrongDataId2 = Random::Range(0, c);
      ++draws;
    }
    if (draws >= kMaxDraws) Log::Write("聽力選項不足: " + w);
    OtherAnswer2 = P[WrongDataId2];
  }
  Log::Write(w + ",ID=" + std::to_string(used1) + " " + OtherAnswer1 + ",ID=" + std::to_string(WrongDataId2) + " " +
             OtherAnswer2);

  // Which word goes on which card, by the right card's slot.
  std::array<std::string, 3> shown;
  switch (AnswerId) {
    case 0: shown = {w, OtherAnswer1, OtherAnswer2}; break;
    case 1: shown = {OtherAnswer1, w, OtherAnswer2}; break;
    default: shown = {OtherAnswer2, OtherAnswer1, w}; break;
  }
  for (int i = 0; i < 3; ++i) {
    Q_Pics[i]->SetSprite("LoadImage/word/" + shown[i]);
    // A word of a teacher's pack may come without a picture: its word stands on the card instead.
    const bool hasPic = Q_Pics[i]->image && Q_Pics[i]->image->sprite;
    Q_PicWords[i]->SetText(hasPic ? std::string() : shown[i]);
    Q_PicWords[i]->SetActive(!hasPic);
  }

  NowTime = 10;
  QuestionProgress = k;
  TimeBarSet();
}

void Main_Game3::TimeBarSet() {
  if (NowTime <= 3)
    TimeBar->SetSprite(TimeBarSprite[2]);
  else if (NowTime <= 6)
    TimeBar->SetSprite(TimeBarSprite[1]);
  else
    TimeBar->SetSprite(TimeBarSprite[0]);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", NowTime);
  TimeText->SetText(buf);
  if (TimeBar->image) TimeBar->image->fillAmount = NowTime / MaxTime;
}

void Main_Game3::CatActionSet(int mode) {
  int id = NowCatId;
  switch (mode) {
    case 0: id = Random::Range(5, 9); break;
    case 1: id = Random::Range(1, 5); break;
    case -1: id = 0; break;
    case -2: id = 9; break;
    default: return;
  }
  Cats[NowCatId]->SetActive(false);
  NowCatId = id;
  Cats[NowCatId]->SetActive(true);
}

void Main_Game3::PlaySE(const std::string& name) {
  if (auto clip = Resources::LoadClip("Sound/SE/" + name)) SE_AudioPlayer->PlayOneShot(clip);
}

void Main_Game3::PlayVoice2() {
  if (SE_WordVoice) Voice_AudioPlayer->PlayOneShot(SE_WordVoice);
}

void Main_Game3::SetIdle(bool on) {
  for (int i = 0; i < 3; ++i) {
    Widget* p = Pics[i];
    Tween::Stop(p, TweenKind::Rotate);
    if (on) {
      // Neighbouring cards sway against each other.
      const float a = i % 2 == 0 ? kIdleAngle : -kIdleAngle;
      p->localEuler = {0, 0, -a};
      Tween::RotateTo(p, {0, 0, a}, kIdleHalfPeriod)
          .SetEase(Ease::easeInOutSine)
          .Local()
          .Loop(LoopType::pingPong)
          .Delay(0.15f * i);
    } else {
      Tween::RotateTo(p, {0, 0, 0}, 0.2f).Local();
    }
  }
}

// ---- Per frame ------------------------------------------------------------

void Main_Game3::Update() {
  if (!ready_) return;
  UI_Keyboard::QuizKeys({AnswerBtn.begin(), AnswerBtn.end()}, Btn_Voice, PauseBtn);
  if (MyProcess != Process::Question) return;
  NowTime -= Time::deltaTime * TimeRate;
  if (NowTime < 0) {
    NowTime = 0;
    AnswerCheck(-1);  // a timeout is a wrong answer
  } else if (NowTime < 3 && !isPlayNoTime) {
    isPlayNoTime = true;
    SE_AudioPlayer->clip = SE_NoTime;
    SE_AudioPlayer->Play();
    CatActionSet(-2);
  }
  TimeBarSet();
}

// ---- Intro ----------------------------------------------------------------

Seq Main_Game3::InScene() {
  Black->FadeIn(0.6f);
  StartSatgeNum->SetText("STAGE " + std::to_string(GameData::CurStage));
  co_await Wait(0.2);
  co_await UI_CountIn(StartShow, CountText, Count321, 68, [this](const std::string& n) { PlaySE(n); });
  StartSequence("QuestionIN", QuestionIN());
  co_await Wait(0.2);
  StartShow->SetActive(false);
  BG_AudioPlayer->Play();
}

// ---- Question in and out --------------------------------------------------

Seq Main_Game3::QuestionIN() {
  const Vec3 to[3] = {PicTo, PicTo2, PicTo3};
  for (int i = 0; i < 3; ++i) {
    Tween::MoveTo(Q_Areas[i], to[i], 0.6f);
    Tween::ScaleTo(Q_Areas[i], sizeM, 0.3f);
  }
  co_await Wait(0.2);
  SetIdle(true);
  PlaySE("SE_Flip");
  co_await Wait(0.2);
  MyProcess = Process::Question;
  PlayVoice();
  Btn_Voice->SetActive(true);
}

void Main_Game3::QuestionOUT() {
  MyProcess = Process::wait;
  Btn_Voice->SetActive(false);
  Tween::ScaleTo(FinalAnswer, size0, 0.2f).SetEase(Ease::easeOutBack);
  for (Widget* card : Q_Areas) Tween::MoveTo(card, PicFrom, 0.6f);
  PlaySE("SE_turn");
}

Seq Main_Game3::QuestionResetShow() {
  CatActionSet(-1);
  QuestionOUT();
  co_await Wait(0.2);
  QuestionSet();
  co_await Wait(0.2);
  StartSequence("QuestionIN", QuestionIN());
}

// ---- Cards ----------------------------------------------------------------

Seq Main_Game3::OpenOneToFront(int id) {
  Tween::MoveTo(Q_Areas[id], PicTo2, 0.3f);
  for (int n = 1; n <= 2; ++n) Tween::ScaleTo(Q_Areas[(id + n) % 3], size0, 0.3f);
  co_await Wait(0.25);
  AnswerText[id]->SetActive(true);
}

Seq Main_Game3::LastFlipToBack(int id) {
  Tween::ScaleTo(AnswerBtn[id], {1, 0, 1}, 0.2f);
  co_await Wait(0.2);
  AnswerBtn[id]->SetSprite(AnswerImage[0]);
  AnswerText[id]->SetActive(false);
  Tween::ScaleTo(AnswerBtn[id], {1, 1, 1}, 0.2f);
}

// ---- Answers --------------------------------------------------------------

void Main_Game3::AnswerCheck(int InputId) {
  if (!ready_ || MyProcess != Process::Question) return;
  MyProcess = Process::wait;
  // The hurry ticking is cut before the press sound, so the press is heard.
  if (isPlayNoTime) {
    isPlayNoTime = false;
    SE_AudioPlayer->Stop();
  }
  PlaySE("SE_Press2");
  selectId = InputId;
  AnsResult = InputId == AnswerId ? AnsResultData::AnswerCheck(NowTime) : -1;
  GameScore->NumberTo(0.4f, AnsResultData::score);
  const bool right = AnsResult > 0;
  if (QuestionProgress >= 1 && QuestionProgress <= 10) AnsResultData::AnsCorrect[QuestionProgress - 1] = right;
  if (right) ++AnsResultData::CorrectCount;
  StartSequence("AnswerResultShow", AnswerResultShow(InputId));
}

Seq Main_Game3::AnswerResultShow(int InputID) {
  const Vec3 marks[3] = {OX_POstion1, OX_POstion2, OX_POstion3};
  auto pop = [this](Widget* w) { Tween::ScaleTo(w, sizeM, 0.3f).SetEase(Ease::easeOutBack); };
  if (AnsResult >= 1) {
    if (InputID >= 0 && InputID < 3) CorrectImage->SetPosition(marks[InputID]);
    pop(CorrectImage);
    PlaySE("SE_AnswerO");
    CatActionSet(1);
    ScoreAddNum->SetText("+" + std::to_string(AnsResultData::AnsScore));
    AddScore->SetActive(true);
    co_await Wait(0.1);
    pop(FinalAnswer);
    co_await Wait(0.2);
    PlayVoice2();
    co_await Wait(0.5);
    Tween::ScaleTo(CorrectImage, sizeS, 0.3f);
    co_await Wait(0.1);
    if (InputID >= 0 && InputID < 3) StartSequence("LastFlipToBack", LastFlipToBack(InputID));
    AddScore->SetActive(false);
  } else {
    if (InputID >= 0 && InputID < 3) WrongImage->SetPosition(marks[InputID]);
    pop(WrongImage);
    PlaySE("SE_AnswerX");
    CatActionSet(0);
    co_await Wait(0.2);
    pop(FinalAnswer);
    co_await Wait(0.2);
    SetIdle(false);
    co_await Wait(0.2);
    Tween::ScaleTo(WrongImage, sizeS, 0.3f);
    StartSequence("OpenOneToFront", OpenOneToFront(AnswerId));
    co_await Wait(0.3);
    PlayVoice2();
    Tween::ScaleTo(AnswerBtn[AnswerId], {1.1f, 1.1f, 1}, 0.2f);
    co_await Wait(0.2);
    Tween::ScaleTo(AnswerBtn[AnswerId], sizeM, 0.2f);
    co_await Wait(1.0);
    StartSequence("LastFlipToBack", LastFlipToBack(AnswerId));
  }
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

void Main_Game3::LoadReviewWordData() {
  const VocabularyData& data = GameData::QuestionData;
  for (int i = 0; i < 10; ++i) {
    MyWord[i]->Resolve();  // the rows may still be asleep on the hidden result page
    if (!MyWord[i]->Eng || !MyWord[i]->UserLan || !MyWord[i]->OorX) continue;
    if (i < static_cast<int>(data.EnglishList.size())) MyWord[i]->Eng->SetText(data.EnglishList[i]);
    if (i < static_cast<int>(data.UserLanList.size())) MyWord[i]->UserLan->SetText(data.UserLanList[i]);
    MyWord[i]->OorX->SetSprite(OorX[AnsResultData::AnsCorrect[i] ? 1 : 0]);
  }
}

Seq Main_Game3::QuestionToResult() {
  Cats[NowCatId]->SetActive(false);
  CatRun->SetActive(true);
  Tween::MoveTo(CatRun, {-888, 88, 0}, 1.8f);
  FinishBlack->SetActive(true);
  Tween::ScaleTo(Finish, {1, 1, 1}, 0.3f).SetEase(Ease::easeOutBack);
  PlaySE("SE_Finish");
  BG_AudioPlayer->Stop();
  co_await Wait(0.3);
  LoadReviewWordData();
  co_await Wait(0.5);
  CatRun->SetActive(false);
  ResultPageObj->Show();
}

// ---- Buttons --------------------------------------------------------------

void Main_Game3::PlayVoice() {
  if (MyProcess == Process::Question) PlayVoice2();
}

void Main_Game3::PlayVoiceSlow() {
  if (MyProcess != Process::Question) return;
  if (auto clip = SE_WordVoiceSlow ? SE_WordVoiceSlow : SE_WordVoice) Voice_AudioPlayer->PlayOneShot(clip);
}

void Main_Game3::TapPause() {
  if (MyProcess != Process::Question) return;
  MyProcess = Process::wait;
  PlaySE("SE_Press2");
  PauseView->SetActive(true);
}

void Main_Game3::TapResume() {
  PlaySE("SE_Tap");
  PauseView->SetActive(false);
  MyProcess = Process::Question;
}

void Main_Game3::ExitGame() {
  MyProcess = Process::wait;
  PlaySE("SE_Tap");
}

void Main_Game3::DescribeState(nlohmann::json& j) const {
  auto vec = [](Vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); };
  j["MyProcess"] = ProcessName(MyProcess);
  j["Qnum"] = Qnum;
  j["QuestionProgress"] = QuestionProgress;
  j["MaxTime"] = MaxTime;
  j["NowTime"] = NowTime;
  j["TimeRate"] = TimeRate;
  j["isPlayNoTime"] = isPlayNoTime;
  j["AnswerId"] = AnswerId;
  j["selectId"] = selectId;
  j["AnsResult"] = AnsResult;
  j["OtherAnswerCount"] = OtherAnswerCount;
  j["WrongDataId"] = WrongDataId;
  j["WrongDataId2"] = WrongDataId2;
  j["OtherAnswer1"] = OtherAnswer1;
  j["OtherAnswer2"] = OtherAnswer2;
  j["NowCatId"] = NowCatId;
  j["CurDecoNum"] = CurDecoNum;
  j["PicTo"] = vec(PicTo);
  j["PicTo2"] = vec(PicTo2);
  j["PicTo3"] = vec(PicTo3);
  j["OX_POstion1"] = vec(OX_POstion1);
  j["OX_POstion2"] = vec(OX_POstion2);
  j["OX_POstion3"] = vec(OX_POstion3);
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
