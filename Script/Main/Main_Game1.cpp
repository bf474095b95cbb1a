#include "Script/Main/Main_Game1.h"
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

REGISTER_BEHAVIOUR(Main_Game1)

namespace {
const char* ProcessName(Main_Game1::Process p) {
  switch (p) {
    case Main_Game1::Process::Ready: return "Ready";
    case Main_Game1::Process::Question: return "Question";
    case Main_Game1::Process::wait: return "wait";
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
  if (out.size() != count) c.errors.push_back(c.Where() + ": '" + key + "' needs " + std::to_string(count) + " sprites");
  return out;
}

AudioPlayer* PlayerOf(Widget* w) { return w ? w->audio.get() : nullptr; }
}  // namespace

Main_Game1::Main_Game1() {
  Bind("AnswerCheck", &Main_Game1::AnswerCheck);
  Bind("PlayVoice", &Main_Game1::PlayVoice);
  Bind("PlayVoiceSlow", &Main_Game1::PlayVoiceSlow);
  Bind("TapPause", &Main_Game1::TapPause);
  Bind("TapResume", &Main_Game1::TapResume);
  Bind("ExitGame", &Main_Game1::ExitGame);
}

void Main_Game1::Configure(Config& c) {
  TimeBarSprite = LoadSprites(c, "TimeBarSprite", 3);
  AnswerImage = LoadSprites(c, "AnswerImage", 2);
  OorX = LoadSprites(c, "OorX", 2);
  const std::string noTime = c.String("SE_NoTime", "Sound/SE/SE_NoTime");
  SE_NoTime = Resources::LoadClip(noTime);
  if (!SE_NoTime) c.errors.push_back(c.Where() + ": missing clip '" + noTime + "'");
}

void Main_Game1::Awake() {
  SE_AudioPlayer = PlayerOf(Find("SE_AudioPlayer"));
  BG_AudioPlayer = PlayerOf(Find("BG_AudioPlayer"));
  Voice_AudioPlayer = PlayerOf(Find("Voice_AudioPlayer"));
  Black = FindBehaviour<UI_BlackFadeInOut>("Black");
  StartShow = Find("StartShow");
  StartSatgeNum = Find("StartSatgeNum");
  Count321 = Find("Count321");
  CountText = Find("CountText");
  Q_Area = Find("Q_Area");
  Q_Pic = Find("Q_Pic");
  Q_PicWord = Find("Q_PicWord");
  Question = Find("Question");
  ProgressNum = Find("ProgressNum");
  CorrectAnswerText = Find("CorrectAnswerText");
  TimeBar = Find("TimeBar");
  TimeText = Find("TimeText");
  GameScore = FindBehaviour<UI_ScoreRun>("GameScore");
  for (int i = 0; i < 4; ++i) {
    AnswerBtn[i] = Find("AnswerBtn" + std::to_string(i));
    AnswerText[i] = Find("AnswerText" + std::to_string(i));
    Answer[i] = Find("Answer" + std::to_string(i + 1));
  }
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
  SoundBtn = Find("SoundBtn");
  PauseBtn = Find("PauseBtn");
  AnswerArea = Find("AnswerArea");
  AllCats = Find("AllCats");
  QuesArea = Find("QuesArea");
  ready_ = SE_AudioPlayer && BG_AudioPlayer && Voice_AudioPlayer && Black && StartShow && StartSatgeNum && Count321 &&
           CountText && Q_Area && Q_Pic && Q_PicWord && Question && ProgressNum && CorrectAnswerText && TimeBar && TimeText &&
           GameScore && CorrectImage && WrongImage && AddScore && ScoreAddNum && CatRun && Finish && FinishBlack &&
           ResultPageObj && PauseView && BG && DownBG && TimeArea && ScoreArea && Money && SoundBtn && PauseBtn && AnswerArea &&
           AllCats && QuesArea && TimeBarSprite.size() == 3 && AnswerImage.size() == 2 && OorX.size() == 2;
  for (int i = 0; i < 4; ++i) ready_ = ready_ && AnswerBtn[i] && AnswerText[i] && Answer[i];
  for (int i = 0; i < 10; ++i) ready_ = ready_ && Cats[i] && MyWord[i];
}

void Main_Game1::Start() {
  if (!ready_) return;  // the scene's errors say what is missing
  if (!GameData::IfLoadStageData) {
    Log::Write("無關卡資料,預設為第一關");
    GameData::QuestionData.LoadData(GameData::CurStage);
  }
  FitLayout();
  // Hidden above the screen whatever the layout scaled around it.
  Q_Area->SetPosition(PicFrom);
  if (GameData::IfPLayWrongWord) BG->SetSprite("LoadImage/map/map10");
  else if (GameData::CurMap == 1) BG->SetSprite("LoadImage/map/map0");
  else BG->SetSprite("LoadImage/map/map" + std::to_string(GameData::CurMap));
  OtherAnswerCount = static_cast<int>(GameData::QuestionData.OtherAnswerList.size());
  SetQuestion();
  BG_AudioPlayer->SetVolume(Prefs::GetInt("VolBG", 1) != 0 ? 0.8f : 0.0f);
  SE_AudioPlayer->SetVolume(Prefs::GetInt("VolSE", 1) != 0 ? 1.0f : 0.0f);
  CurDecoNum = GameData::SetCatDeco(CatDeco);
  AnsResultData::ResetData();
  StartSequence("InScene", InScene());
}

void Main_Game1::FitLayout() {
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
    case ScreenClass::W16_9:
      break;
    case ScreenClass::W16_10:
      TimeArea->localPosition = {56, 0, 0};
      ScoreArea->localPosition = {-56, 0, 0};
      Money->localPosition = {775, 14, 0};
      break;
    case ScreenClass::W3_2:
      scale(BG, 0.9f, 0.9f);
      TimeArea->localPosition = {84, 0, 0};
      ScoreArea->localPosition = {-84, 0, 0};
      Money->localPosition = {745, 14, 0};
      SoundBtn->localPosition = {412, -91, 0};
      scale(AnswerArea, 0.93f, 0.93f);
      AnswerArea->localPosition = {0, -30, 0};
      AllCats->localPosition = {34, -19, 0};
      scale(QuesArea, 0.95f, 0.95f);
      PicTo = {0, -5, 0};
      break;
    case ScreenClass::W4_3:
      scale(BG, 0.9f, 0.9f);
      scale(QuesArea, 0.9f, 0.9f);
      TimeArea->localPosition = {84, 26, 0};
      scale(TimeArea, 0.9f, 0.9f);
      ScoreArea->localPosition = {-61, 41, 0};
      scale(ScoreArea, 0.85f, 0.85f);
      AllCats->localPosition = {86, -19, 0};
      SoundBtn->localPosition = {360, -91, 0};
      scale(AnswerArea, 0.93f, 0.93f);
      AnswerArea->localPosition = {0, -30, 0};
      Answer[0]->localPosition = {-343, -230, 0};
      Answer[1]->localPosition = {-114, -230, 0};
      Answer[2]->localPosition = {114, -230, 0};
      Answer[3]->localPosition = {343, -230, 0};
      Money->localPosition = {698, 30, 0};
      PicTo = {0, -10, 0};
      break;
  }
}

// ---- Question set-up ------------------------------------------------------

void Main_Game1::SetQuestion() {
  const VocabularyData& data = GameData::QuestionData;
  const int k = QuestionProgress + 1;
  const std::string w = k - 1 < static_cast<int>(data.EnglishList.size()) ? data.EnglishList[k - 1] : std::string();
  ProgressNum->SetText(std::to_string(k) + "/10");
  Question->SetText(k - 1 < static_cast<int>(data.UserLanList.size()) ? data.UserLanList[k - 1] : std::string());
  SE_WordVoice = Tool_Voice::Load(w);
  SE_WordVoiceSlow = Resources::LoadClip("Sound/VoiceSlow/" + w);
  Q_Pic->SetSprite("LoadImage/word/" + w);
  // A word of a teacher's pack may come without a picture: its word stands there instead.
  const bool hasPic = Q_Pic->image && Q_Pic->image->sprite;
  Q_PicWord->SetText(hasPic ? std::string() : w);
  Q_PicWord->SetActive(!hasPic);

  AnswerId = Random::Range(0, 4);
  CorrectAnswerText->SetText(w);
  AnswerText[AnswerId]->SetText(w);
  for (int n = 1; n <= 3; ++n) {
    const int slot = (AnswerId + n) % 4;
    if (OtherAnswerCount <= 0) {
      AnswerText[slot]->SetText("");
      continue;
    }
    if (data.OtherAnswerList[WrongDataId] == w) {
      Log::Write(std::to_string(slot) + "選項與答案相同!選下個!" + data.OtherAnswerList[WrongDataId] + "," + w);
      WrongDataId = (WrongDataId + 1) % OtherAnswerCount;
    }
    AnswerText[slot]->SetText(data.OtherAnswerList[WrongDataId]);
    ++WrongDataId;
    if (WrongDataId >= OtherAnswerCount) {
      Log::Write("選項已用完，從頭開始用");
      WrongDataId = 0;
    }
  }
  NowTime = 10;
  QuestionProgress = k;
  RefreshTimeBar();
}

void Main_Game1::RefreshTimeBar() {
  if (NowTime <= 3) TimeBar->SetSprite(TimeBarSprite[2]);
  else if (NowTime <= 6) TimeBar->SetSprite(TimeBarSprite[1]);
  else TimeBar->SetSprite(TimeBarSprite[0]);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", NowTime);
  TimeText->SetText(buf);
  if (TimeBar->image) TimeBar->image->fillAmount = NowTime / MaxTime;
}

void Main_Game1::ShowPose(int id) {
  Cats[NowCatId]->SetActive(false);
  NowCatId = id;
  Cats[NowCatId]->SetActive(true);
}

void Main_Game1::PlaySE(const std::string& name) {
  if (auto clip = Resources::LoadClip("Sound/SE/" + name)) SE_AudioPlayer->PlayOneShot(clip);
}

void Main_Game1::PlayWordVoice() {
  if (SE_WordVoice) Voice_AudioPlayer->PlayOneShot(SE_WordVoice);
}

// ---- Per frame ------------------------------------------------------------

void Main_Game1::Update() {
  if (!ready_) return;
  UI_Keyboard::QuizKeys({AnswerBtn.begin(), AnswerBtn.end()}, SoundBtn, PauseBtn);
  if (MyProcess != Process::Question) return;
  NowTime -= Time::deltaTime * TimeRate;
  if (NowTime < 0) {
    NowTime = 0;
    AnswerCheck(-1);  // a timeout is a wrong answer
  } else if (NowTime < 3 && !isPlayNoTime) {
    isPlayNoTime = true;
    SE_AudioPlayer->clip = SE_NoTime;
    SE_AudioPlayer->Play();
    ShowPose(9);
  }
  RefreshTimeBar();
}

// ---- Intro ----------------------------------------------------------------

Seq Main_Game1::InScene() {
  Black->FadeIn(0.6f);
  StartSatgeNum->SetText("STAGE " + std::to_string(GameData::CurStage));
  co_await Wait(0.2);
  co_await UI_CountIn(StartShow, CountText, Count321, 88, [this](const std::string& n) { PlaySE(n); });
  StartSequence("QuestionIN", QuestionIN());
  co_await Wait(0.2);
  StartShow->SetActive(false);
  BG_AudioPlayer->Play();
}

// ---- Question in and out --------------------------------------------------

Seq Main_Game1::QuestionIN() {
  Tween::MoveTo(Q_Area, PicTo, 0.6f);
  co_await Wait(0.2);
  PlaySE("SE_Flip");
  StartCardTurn("FlipToFrontAni", FlipToFrontAni());
  co_await Wait(0.2);
  MyProcess = Process::Question;
  PlayWordVoice();
}

void Main_Game1::QuestionOUT() {
  MyProcess = Process::wait;
  Tween::MoveTo(Q_Area, PicFrom, 0.6f);
  PlaySE("SE_turn");
}

Seq Main_Game1::QuestionResetShow() {
  ShowPose(0);
  QuestionOUT();
  co_await Wait(0.2);
  SetQuestion();
  co_await Wait(0.2);
  StartSequence("QuestionIN", QuestionIN());
}

// ---- Cards ----------------------------------------------------------------

void Main_Game1::SetCardFace(int id, bool front) {
  AnswerBtn[id]->SetSprite(AnswerImage[front ? 1 : 0]);
  AnswerText[id]->SetActive(front);
}

void Main_Game1::StartCardTurn(const std::string& name, Seq seq) {
  // A turn of all four cards overrides one still under way.
  StopSequence("FlipToFrontAni");
  StopSequence("FlipToBackAni");
  StartSequence(name, std::move(seq));
}

Seq Main_Game1::FlipToFrontAni() {
  for (Widget* card : AnswerBtn) Tween::ScaleTo(card, {1, 0, 1}, 0.2f);
  co_await Wait(0.2);
  for (int i = 0; i < 4; ++i) {
    SetCardFace(i, true);
    Tween::ScaleTo(AnswerBtn[i], {1, 1, 1}, 0.2f);
  }
}

Seq Main_Game1::FlipToBackAni() {
  for (Widget* card : AnswerBtn) Tween::ScaleTo(card, {1, 0, 1}, 0.2f);
  co_await Wait(0.2);
  for (int i = 0; i < 4; ++i) {
    SetCardFace(i, false);
    Tween::ScaleTo(AnswerBtn[i], {1, 1, 1}, 0.2f);
  }
}

Seq Main_Game1::AnsewerFlip(int id) {
  for (int n = 1; n <= 3; ++n) Tween::ScaleTo(AnswerBtn[(id + n) % 4], sizeL, 0.2f);
  co_await Wait(0.15);
  for (int n = 1; n <= 3; ++n) {
    const int slot = (id + n) % 4;
    Tween::ScaleTo(AnswerBtn[slot], sizeM, 0.15f);
    SetCardFace(slot, false);
  }
}

Seq Main_Game1::LastFlipToBack(int id) {
  Tween::ScaleTo(AnswerBtn[id], {1, 0, 1}, 0.2f);
  co_await Wait(0.2);
  SetCardFace(id, false);
  Tween::ScaleTo(AnswerBtn[id], {1, 1, 1}, 0.2f);
}

Seq Main_Game1::OpenOneToFront(int id) {
  Tween::ScaleTo(AnswerBtn[id], {1, 0, 1}, 0.2f);
  co_await Wait(0.2);
  SetCardFace(id, true);
  Tween::ScaleTo(AnswerBtn[id], {1, 1, 1}, 0.2f);
}

// ---- Answers --------------------------------------------------------------

void Main_Game1::AnswerCheck(int InputId) {
  if (!ready_ || MyProcess != Process::Question) return;
  MyProcess = Process::wait;
  // The hurry ticking is cut before the press sound, so the press is heard.
  if (isPlayNoTime) {
    isPlayNoTime = false;
    SE_AudioPlayer->Stop();
  }
  PlaySE("SE_Press2");
  AnsResult = InputId == AnswerId ? AnsResultData::AnswerCheck(NowTime) : -1;
  GameScore->NumberTo(0.4f, AnsResultData::score);
  const bool right = AnsResult > 0;
  AnsResultData::AnsCorrect[QuestionProgress - 1] = right;
  if (right) ++AnsResultData::CorrectCount;
  StartSequence("AnswerResultShow", AnswerResultShow(InputId));
}

Seq Main_Game1::AnswerResultShow(int InputID) {
  if (NowTime > 0) StartSequence("AnsewerFlip", AnsewerFlip(InputID));
  else StartCardTurn("FlipToBackAni", FlipToBackAni());
  co_await Wait(0.3);
  if (AnsResult >= 1) {
    Tween::ScaleTo(CorrectImage, {1, 1, 1}, 0.3f).SetEase(Ease::easeOutBack);
    PlaySE("SE_AnswerO");
    ShowPose(Random::Range(1, 5));
    ScoreAddNum->SetText("+" + std::to_string(AnsResultData::AnsScore));
    AddScore->SetActive(true);
    co_await Wait(0.4);
    PlayWordVoice();
    co_await Wait(0.5);
    Tween::ScaleTo(CorrectImage, sizeS, 0.3f);
    co_await Wait(0.1);
    StartSequence("LastFlipToBack", LastFlipToBack(InputID));
    AddScore->SetActive(false);
  } else {
    Tween::ScaleTo(WrongImage, {1, 1, 1}, 0.3f).SetEase(Ease::easeOutBack);
    PlaySE("SE_AnswerX");
    ShowPose(Random::Range(5, 9));
    co_await Wait(0.4);
    if (NowTime > 0) StartSequence("LastFlipToBack", LastFlipToBack(InputID));
    co_await Wait(0.3);
    Tween::ScaleTo(WrongImage, {0, 0, 1}, 0.3f);
    StartSequence("OpenOneToFront", OpenOneToFront(AnswerId));
    co_await Wait(0.3);
    PlayWordVoice();
    Tween::ScaleTo(AnswerBtn[AnswerId], {1.1f, 1.1f, 1}, 0.2f);
    co_await Wait(0.2);
    Tween::ScaleTo(AnswerBtn[AnswerId], {1, 1, 1}, 0.2f);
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

Seq Main_Game1::QuestionToResult() {
  Cats[NowCatId]->SetActive(false);
  CatRun->SetActive(true);
  Tween::MoveTo(CatRun, {-788, 14, 0}, 2.0f);
  FinishBlack->SetActive(true);
  Tween::ScaleTo(Finish, {1, 1, 1}, 0.3f).SetEase(Ease::easeOutBack);
  PlaySE("SE_Finish");
  BG_AudioPlayer->Stop();
  co_await Wait(0.3);
  const VocabularyData& data = GameData::QuestionData;
  for (int i = 0; i < 10; ++i) {
    MyWord[i]->Resolve();
    if (!MyWord[i]->Eng || !MyWord[i]->UserLan || !MyWord[i]->OorX) continue;
    if (i < static_cast<int>(data.EnglishList.size())) MyWord[i]->Eng->SetText(data.EnglishList[i]);
    if (i < static_cast<int>(data.UserLanList.size())) MyWord[i]->UserLan->SetText(data.UserLanList[i]);
    MyWord[i]->OorX->SetSprite(OorX[AnsResultData::AnsCorrect[i] ? 1 : 0]);
  }
  co_await Wait(0.5);
  CatRun->SetActive(false);
  ResultPageObj->Show();
}

// ---- Buttons --------------------------------------------------------------

void Main_Game1::PlayVoice() {
  if (MyProcess == Process::Question) PlayWordVoice();
}

void Main_Game1::PlayVoiceSlow() {
  if (MyProcess != Process::Question) return;
  if (auto clip = SE_WordVoiceSlow ? SE_WordVoiceSlow : SE_WordVoice) Voice_AudioPlayer->PlayOneShot(clip);
}

void Main_Game1::TapPause() {
  if (MyProcess != Process::Question) return;
  MyProcess = Process::wait;
  PlaySE("SE_Press2");
  PauseView->SetActive(true);
}

void Main_Game1::TapResume() {
  PlaySE("SE_Tap");
  PauseView->SetActive(false);
  MyProcess = Process::Question;
}

void Main_Game1::ExitGame() {
  MyProcess = Process::wait;
  PlaySE("SE_Tap");
}

void Main_Game1::DescribeState(nlohmann::json& j) const {
  j["MyProcess"] = ProcessName(MyProcess);
  j["Qnum"] = Qnum;
  j["QuestionProgress"] = QuestionProgress;
  j["MaxTime"] = MaxTime;
  j["NowTime"] = NowTime;
  j["TimeRate"] = TimeRate;
  j["isPlayNoTime"] = isPlayNoTime;
  j["AnswerId"] = AnswerId;
  j["AnsResult"] = AnsResult;
  j["WrongDataId"] = WrongDataId;
  j["OtherAnswerCount"] = OtherAnswerCount;
  j["NowCatId"] = NowCatId;
  j["CurDecoNum"] = CurDecoNum;
  j["PicTo"] = {PicTo.x, PicTo.y, PicTo.z};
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
