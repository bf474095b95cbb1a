/*
 * Runs the map screen: eight pages of five stage points each, the menu that starts a round, the
 * panels over the map and the sleeping cat. Start draws the page from GameData and the saved
 * values, then plays a stage opening, a star gain or nothing, depending on the flags left there.
 * MyProcess is the gate: handlers ask Standby() first, set it to wait while they work, and the
 * handler or the sequence it started puts it back to Standby. Leaving for a round or another room
 * goes through OutScene, which fades the map before loading the next scene.
 */
#include "Script/Main/Main_Menu.h"
#include "Script/UI/UI_ParentGate.h"

#include <algorithm>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/ContentStream.h"
#include "Engine/Core/Log.h"
#include "Engine/Device/Device.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Store/SettingsStore.h"
#include "Engine/Tween/Tween.h"
#include "Script/Data/GameData.h"
#include "Script/Data/StoredValues.h"
#include "Script/Data/WrongWordData.h"
#include "Script/Text/Text_GameMessage.h"
#include "Script/Text/Text_Screens.h"
#include "Script/UI/UI_GameSetting.h"
#include "Script/UI/UI_Keyboard.h"
#include "Script/UI/UI_Money.h"
#include "Script/UI/UI_Talk.h"
#include "Script/UI/UI_TeachView.h"
#include "Script/UI/UI_YesNoView.h"

REGISTER_BEHAVIOUR(Main_Menu)

namespace {

const char* const kPointOpen = "LoadImage/StagePoint/StagePoint1";
const char* const kPointClosed = "LoadImage/StagePoint/StagePointX";

// The ways of playing in the order of TapLevel's argument 1..4.
struct ModeRow {
  // The number kept in GameData's GameMode, and what RowOfMode searches by.
  int gameMode;
  int button;  // index into BtnMode (BtnMode1..BtnMode4)
  Text_Screens::Id saying;
};
// Row order and button order differ, so both are needed: TapLevel(2) reads row 1, which is Normal
// and lights BtnMode[2], while TapLevel(4) reads row 3, Listening, and lights BtnMode[1].
const ModeRow kModes[4] = {
    {GameModes::Easy, 0, Text_Screens::Id::ModeEasy},
    {GameModes::Normal, 2, Text_Screens::Id::ModeNormal},
    {GameModes::Hard, 3, Text_Screens::Id::ModeHard},
    {GameModes::Listening, 1, Text_Screens::Id::ModeListening},
};
// Gives null for a mode that has no row, such as 0 before a choice is made, so callers test the
// result before using it.
const ModeRow* RowOfMode(int gameMode) {
  for (const ModeRow& r : kModes)
    if (r.gameMode == gameMode) return &r;
  return nullptr;
}

}  // namespace

Main_Menu::Main_Menu() : Screen("blackfade") {
  Bind("tapMapR", &Main_Menu::tapMapR);
  Bind("tapMapL", &Main_Menu::tapMapL);
  Bind("OpenStartMenu", &Main_Menu::OpenStartMenu);
  Bind("TapLevel", &Main_Menu::TapLevel);
  Bind("PlayGame", &Main_Menu::PlayGame);
  Bind("CloseStartMenu", &Main_Menu::CloseStartMenu);
  Bind("TapToPlayerData", &Main_Menu::TapToPlayerData);
  Bind("TapToCatRoom", &Main_Menu::TapToCatRoom);
  Bind("TapToWrongBook", &Main_Menu::TapToWrongBook);
  Bind("TapTeachView", &Main_Menu::TapTeachView);
  Bind("StopCatSleep", &Main_Menu::StopCatSleep);
  Bind("OpenGameOption", &Main_Menu::OpenGameOption);
  Bind("CloseGameOption", &Main_Menu::CloseGameOption);
  Bind("TapFBReward", &Main_Menu::TapFBReward);
  Bind("TapYes", &Main_Menu::TapYes);
  Bind("CloseReward", &Main_Menu::CloseReward);
  Bind("TapSound", &Main_Menu::TapSound);
  Bind("ShowExitView", &Main_Menu::ShowExitView);
  Bind("closeExitView", &Main_Menu::closeExitView);
  Bind("ExitApp", &Main_Menu::ExitApp);
}

// Reads the pictures and the two page tables from the scene's settings. Both tables may be absent;
// one of the wrong shape is reported in c.errors.
void Main_Menu::Configure(Config& c) {
  LittleStars = c.Sprites("LittleStars", 13);
  Star0to3 = c.Sprites("Star0to3", 4);
  BtnNameCN = c.Sprites("BtnNameCN", 5);
  PointsInARow = c.BoolByClass("PointsInARow", false);
  // Where the five points stand on each page, following the page's path.
  if (const nlohmann::json* pages = c.Raw("PagePoints")) {
    // ok sits in both loop conditions, so the first bad row or point ends the reading.
    bool ok = pages->is_array() && pages->size() == 8;
    for (size_t p = 0; ok && p < pages->size(); ++p) {
      const auto& row = (*pages)[p];
      ok = row.is_array() && row.size() == 5;
      std::array<Vec3, 5> pts{};
      for (size_t k = 0; ok && k < 5; ++k) {
        ok = row[k].is_array() && row[k].size() == 2 && row[k][0].is_number() && row[k][1].is_number();
        if (ok) pts[k] = {row[k][0].get<float>(), row[k][1].get<float>(), 0};
      }
      if (ok) pagePoints_.push_back(pts);
    }
    if (!ok) {
      // All eight pages or none: PlacePoints works with exactly 8 entries, and with an empty list
      // it leaves the points where they stand.
      pagePoints_.clear();
      c.errors.push_back(c.Where() + ": 'PagePoints' needs 8 pages of 5 [x, y] points");
    }
  }
  // How far the cat stands lower on each page, so that it is on the ground
  // of that page's picture (the beach's sea comes down to the middle).
  if (const nlohmann::json* ground = c.Raw("CatGround")) {
    bool ok = ground->is_array() && ground->size() == 8;
    for (size_t p = 0; ok && p < 8; ++p) {
      // PlaceCat subtracts this number from the cat's resting height, so a larger value puts the
      // cat lower.
      ok = (*ground)[p].is_number();
      if (ok) catGround_[p] = (*ground)[p].get<float>();
    }
    if (!ok) c.errors.push_back(c.Where() + ": 'CatGround' needs 8 numbers");
  }
}

void Main_Menu::Awake() {
  // The picture lists are indexed by fixed ranges further on, for instance LittleStars by 0 to 12
  // and BtnNameCN by 0 to 4, so their sizes are checked once here. Start, Update, OnBack and
  // OnCanvasChanged do nothing while ready_ is false.
  ready_ = AllFound() && LittleStars.size() == 13 && Star0to3.size() == 4 && BtnNameCN.size() == 5;
}

// ---- Entering the map -------------------------------------------------------

void Main_Menu::Start() {
  if (!ready_) return;  // the scene's errors say what is missing
  // The gate stays shut through the entrance. ReadyTimer opens it, or OpenStageAni when a new
  // stage is shown.
  MyProcess = Process::wait;
  LastStage = StoredValues::LastStage();  // 1..41: stage 1 is always open
  // The lambda copies i, since it is called long after this loop has ended.
  for (int i = 0; i < 5; ++i)
    if (StageBtns[i]->button) StageBtns[i]->button->onRefused = [this, i] { TapLockedStage(i); };
  // Has to come before SetStageNum, which places the points and the cat from the scale and height
  // recorded here.
  ScreenFit();
  checkFBReward();
  Fade->FadeIn(0.5f);
  StartSequence("FadeIn", FadeInWait());
  // After a passed stage CurMap is left alone, because OpenStageAni starts from the page that was
  // played and turns it itself if need be. Otherwise the page last played is shown, or, when that
  // is 0, the page of the furthest open stage.
  if (!GameData::Current().ifPassStage)
    GameData::Current().CurMap = GameData::Current().PlayerLastPlayMap != 0
                                     ? GameData::Current().PlayerLastPlayMap
                                     : GameData::MapOfStage(StoredValues::LastStage());
  // PlacePoints reads pagePoints_ at CurMap - 1 and the map picture's name ends in CurMap, so the
  // page must lie in 1 to 8 from here on.
  GameData::Current().CurMap = std::clamp(GameData::Current().CurMap, 1, 8);
  BG1->SetSprite("LoadImage/map/map" + std::to_string(GameData::Current().CurMap));
  PageWhenIn();
  // Goes before LoadMapStageData, whose ShowShine takes the marker's place from the points as they
  // stand at that moment.
  SetStageNum();
  LoadMapStageData();
  checkArrow();
  AudioPlayerSet();
  if (BG_AudioPlayer->clip) {
    BG_AudioPlayer->loop = true;
    BG_AudioPlayer->Play();
  } else if (ContentStream::Arriving(kMapMusic)) {
    // Not asked for first: on a slow link it would share the line with what
    // the child's first round waits for. It comes in its turn.
    StartSequence("MusicArriving", MusicArriving());
  }
  SetCatDeco();
  UpButtonsShow();
  MoneyUI->SetMoney();
  CatTalk->StartTalk();
  Log::Write("ifGetNewStar=" + std::string(GameData::Current().ifGetNewStar ? "True" : "False"));
  // The old sum was stored by PlayGame before the round. The difference between the two is what
  // StarSteps plays.
  if (GameData::Current().ifGetNewStar)
    GameData::Current().TempNewStageStar = GameData::StageStarSum(GameData::Current().CurStage);
  Log::Write("OldStar=" + std::to_string(GameData::Current().TempOldStageStar));
  Log::Write("NewStar=" + std::to_string(GameData::Current().TempNewStageStar));
  // A newly opened stage comes first, and its sequence also plays any star gain. Each branch sees
  // to it that the gate opens in the end: the two sequences do it when they are done, the last
  // branch after 0.3 s.
  if (GameData::Current().ifPassStage) {
    StartSequence("OpenStageAni", OpenStageAni());
  } else if (GameData::Current().ifGetNewStar &&
             GameData::Current().TempOldStageStar < GameData::Current().TempNewStageStar) {
    StartSequence("GetStarAni", GetStarAni());
  } else {
    StartReadyTimer();
    CatGoSleep();
  }
  if (!GameData::Current().IfLoadWrongBook) WrongWordData::LoadData();
  LanguageSet();
  // Small life on the map: the marker bobs over its point, the Zz drifts.
  if (Widget* bob = ShineBob)
    Tween::MoveTo(bob, {0, 12, 0}, 0.6f).Local().SetEase(Ease::easeInOutSine).Loop(LoopType::pingPong);
  if (Widget* z = CatZ)
    Tween::MoveTo(z, z->localPosition + Vec3{6, 14, 0}, 1.18f)
        .Local()
        .SetEase(Ease::easeInOutSine)
        .Loop(LoopType::pingPong);
}

Seq Main_Menu::FadeInWait() { co_await Wait(0.5); }

void Main_Menu::StartReadyTimer() { StartSequence("ReadyTimer", ReadyTimer()); }

// A short pause before taps count, so that the map does not answer at the very moment it appears.
Seq Main_Menu::ReadyTimer() {
  co_await Wait(0.3);
  MyProcess = Process::Standby;
}

void Main_Menu::Update() {
  if (!ready_) return;
  // The chick steps aside while a panel is open, so it never takes a tap meant for the panel.
  if (Ruru) Ruru->SetActive(!AnyPanelOpen());
  // Enter starts the round, as it presses the main button of every panel
  // (one laid over the start menu takes it instead).
  if (StartMenu->ActiveInHierarchy()) UI_Keyboard::PressOnEnter(StartBtn);
}

void Main_Menu::OnBack() {
  // isMenu is true while the start menu or the options panel is open, so Back does not leave the
  // map from under them.
  if (!ready_ || isMenu || !Standby()) return;
  MyProcess = Process::wait;
  SceneManager::Get().LoadScene("Scene_Title");
}

// A panel counts as open when it and its parents are active. A null widget counts as closed.
bool Main_Menu::AnyPanelOpen() const {
  auto shown = [](const Widget* w) { return w && w->ActiveInHierarchy(); };
  return shown(StartMenu) || shown(GameOption) || shown(TeachViewPanel) || shown(MyMessage->MessageView) ||
         shown(RewardView) || shown(IfExitView);
}

// Ends the running sequences and the pending timers alike, the cat's nap and snoring included.
// Call it before starting OutScene, or it would stop that too.
void Main_Menu::StopMapSequences() {
  StopAllSequences();
  CancelInvoke();
}

// ---- Points -----------------------------------------------------------------

void Main_Menu::PlaceCat() {
  const int page = std::clamp(GameData::Current().CurMap, 1, 8);
  // Counted from the recorded resting height and not from where the cat stands now, so calling
  // this again for another page does not add up the offsets.
  MenuCat->localPosition.y = catY_ - catGround_[page - 1];
}

void Main_Menu::PlacePoints() {
  // The points keep their places when the screen uses the fixed row or when the page table was not
  // accepted.
  if (fixedRow_ || pagePoints_.size() != 8) return;
  const auto& pts = pagePoints_[GameData::Current().CurMap - 1];
  // A widened background is stretched about its rest line: the points follow its path.
  for (int i = 0; i < 5; ++i)
    StagePoint[i]->localPosition = {pts[i].x * bgScale_.x, -247 + (pts[i].y + 247) * bgScale_.y, 0};
}

void Main_Menu::SetStageNum() {
  PlacePoints();
  PlaceCat();
  // Page n holds stages 5n - 4 to 5n, so page 3 shows 11 to 15.
  for (int i = 0; i < 5; ++i) StageNum[i]->SetText(std::to_string(5 * GameData::Current().CurMap - 4 + i));
}

void Main_Menu::LoadMapStageData() {
  for (int i = 0; i < 5; ++i) {
    const int s = 5 * GameData::Current().CurMap - 4 + i;
    // Stages are opened in order, so one number, the furthest open stage, decides for each point.
    // LastStage is read in Start and holds for the whole visit.
    const bool open = s <= LastStage;
    PointImage[i]->SetSprite(open ? kPointOpen : kPointClosed);
    StageBtns[i]->SetInteractable(open);
    PointStarImage[i]->SetActive(open);
    // LittleStars has one picture for each sum from 0 to 12. The clamp keeps an odd stored sum
    // inside the list.
    PointStarImage[i]->SetSprite(LittleStars[std::clamp(GameData::StageStarSum(s), 0, 12)]);
    // Stage 1 is opened whatever LastStage says as long as no M2Star1 value has been saved.
    if (s == 1 && !Prefs::HasKey("M2Star1")) {
      PointImage[i]->SetSprite(kPointOpen);
      StageBtns[i]->SetInteractable(true);
      PointStarImage[i]->SetActive(true);
    }
  }
  // While a new stage waits for its burst, the marker is left alone here. OpenStageAni calls
  // ShowShine itself once the stage is open.
  if (!GameData::Current().ifPassStage) ShowShine();
}

void Main_Menu::ShowShine() {
  const int L = StoredValues::LastStage();
  // A stored value outside 1..39 (hand-edited or from an old file) shows no shine.
  if (L >= 1 && L <= 39 && GameData::MapOfStage(L) == GameData::Current().CurMap) {
    // Place on the page, from 0: stage 13 gives (13 - 1) % 5 = 2, the third point. The button is
    // offset within its point, so the two local positions are added, and the marker goes 66 above
    // them.
    const int k = (L - 1) % 5;
    const Vec3 at = StagePoint[k]->localPosition + StageBtns[k]->localPosition;
    ShineObj->localPosition = {at.x, at.y + 66, 0};
    ShineObj->SetActive(true);
  } else {
    ShineObj->SetActive(false);
  }
}

void Main_Menu::checkArrow() {
  // Only the pages at and next to the ends change an arrow. This is enough because pages turn one
  // at a time: an arrow hidden on page 1 comes back on page 2, and pages 3 to 6 have nothing to
  // alter.
  switch (GameData::Current().CurMap) {
    case 1:
      ArrowL->SetActive(false);
      break;
    case 2:
      ArrowL->SetActive(true);
      break;
    case 7:
      ArrowR->SetActive(true);
      break;
    case 8:
      ArrowR->SetActive(false);
      break;
    default:
      break;
  }
}

// ---- Page change ------------------------------------------------------------

void Main_Menu::tapMapR() {
  // CurMap and RorL must be set before the sequences start, because ChangeBGAni and MovePoints
  // read the new page and the direction from them. The gate shut here is opened again by
  // ChangeBGAni.
  if (!Standby() || GameData::Current().CurMap >= 8) return;
  MyProcess = Process::wait;
  ShineObj->SetActive(false);
  GameData::Current().CurMap += 1;
  checkArrow();
  RorL = true;
  StopCatSleep();
  StartSequence("ChangeBGAni", ChangeBGAni());
  // Comes after StopCatSleep on purpose: the jump takes the place of the wake-up that call may
  // just have started.
  CatJumpAni();
  StartSequence("MovePoints", MovePoints());
  CatTalk->StartTalk();
}

void Main_Menu::tapMapL() {
  if (!Standby() || GameData::Current().CurMap <= 1) return;
  MyProcess = Process::wait;
  ShineObj->SetActive(false);
  GameData::Current().CurMap -= 1;
  checkArrow();
  RorL = false;
  StopCatSleep();
  StartSequence("ChangeBGAni", ChangeBGAni());
  CatJumpAni();
  StartSequence("MovePoints", MovePoints());
  CatTalk->StartTalk();
}

Seq Main_Menu::ChangeBGAni() {
  BG2->SetSprite("LoadImage/map/map" + std::to_string(GameData::Current().CurMap));
  PageWhenIn();
  Tween::ColorTo(BG1, GameData::ColorNO, 0.4f).Realtime();
  // Going right, the old page leaves to the left, and the other way round.
  Tween::MoveTo(BG1, {RorL ? -1138.0f : 1138.0f, -247, 0}, 0.35f).Local().SetEase(Ease::easeInOutSine);
  co_await Wait(0.4);
  if (BG2->image) BG1->SetSprite(BG2->image->sprite);
  BG1->color = GameData::ColorON;
  BG1->SetPosition({0, -247, 0});
  // The stage-opening burst keeps the gate shut until it has played.
  if (!IsRunning("OpenStageAni")) MyProcess = Process::Standby;
}

// The points shrink to nothing, get the new page's numbers, places and pictures while they can't
// be seen, and grow back.
Seq Main_Menu::MovePoints() {
  for (Widget* p : StagePoint) Tween::ScaleTo(p, GameData::Size0, 0.2f).SetEase(Ease::easeOutExpo);
  CatTalk->StartTalk();
  co_await Wait(0.2);
  SetStageNum();
  LoadMapStageData();
  for (Widget* p : StagePoint) Tween::ScaleTo(p, GameData::Size1, 0.3f).SetEase(Ease::easeOutBack);
}

// Like MovePoints, but the new page comes up with its five points closed and without
// LoadMapStageData. OpenStageAni makes that call later, before the burst.
Seq Main_Menu::MovePointsOpenNew() {
  for (Widget* p : StagePoint) Tween::ScaleTo(p, GameData::Size0, 0.2f).SetEase(Ease::easeOutExpo);
  CatTalk->StartTalk();
  co_await Wait(0.2);
  for (int i = 0; i < 5; ++i) {
    PointImage[i]->SetSprite(kPointClosed);
    PointStarImage[i]->SetSprite(LittleStars[0]);
    StageBtns[i]->SetInteractable(false);
  }
  SetStageNum();
  for (Widget* p : StagePoint) Tween::ScaleTo(p, GameData::Size1, 0.3f).SetEase(Ease::easeOutBack);
}

// ---- Start menu -------------------------------------------------------------

// A locked stage answers a tap with a little wiggle and a soft "not yet",
// and nothing else happens.
void Main_Menu::TapLockedStage(int i) {
  if (!Standby()) return;
  PlaySE("SE_BuyFail");
  Tween::PunchPosition(PointImage[i], {14, 0, 0}, 0.45f);
}

// Num is the point on the page, counted from 1: on page 3, Num 2 gives stage 2 + 15 - 5 = 12.
void Main_Menu::OpenStartMenu(int Num) {
  if (!Standby()) return;
  MyProcess = Process::wait;
  PlaySE("SE_Press2");
  GameData::Current().CurStage = Num + 5 * GameData::Current().CurMap - 5;
  const int s = GameData::Current().CurStage;
  StageNumText->SetText("Stage " + std::to_string(s));
  // Scores and stars are stored per mode and stage; the mode numbers 1, 22, 2 and 4 used below are
  // part of the key.
  auto score = [s](int mode) { return std::to_string(StoredValues::Get(GameData::ScoreKey(mode, s), 0)); };
  auto stars = [this, s](int mode) { return Star0to3[StoredValues::Get(GameData::StarKey(mode, s), 0)]; };
  StageScore_Easy->SetText(score(1));
  StageScore_Normal->SetText(score(22));
  StageScore_Hard->SetText(score(2));
  StageScore_Mode4->SetText(score(4));
  Star_Easy->SetSprite(stars(1));
  Star_Normal->SetSprite(stars(22));
  Star_Hard->SetSprite(stars(2));
  Star_Mode4->SetSprite(stars(4));
  // On the web a stage's pictures and voices may still be on their way:
  // asking puts them first in line, and the menu shows how far they are.
  std::vector<std::string> files;
  // When all content is already in, the word list is not read and nothing is asked for.
  const auto text =
      ContentStream::Everything() ? std::nullopt : Resources::Text("VocabularyData/stage" + std::to_string(s));
  if (text) {
    size_t at = 0;
    while (at < text->size()) {
      size_t end = text->find('\n', at);
      if (end == std::string::npos) end = text->size();
      // The word is what stands before the first tab. If the line has no tab, find gives npos or a
      // tab of a later line, both beyond end, and min keeps the whole line.
      const std::string word = text->substr(at, std::min(end, text->find('\t', at)) - at);
      // A line of only "\r" is an empty line in a text with Windows line ends. Each real word
      // stands for three files: its picture and its normal and slow voice.
      if (!word.empty() && word != "\r")
        for (const char* folder : {"LoadImage/word/", "Sound/Voice/", "Sound/VoiceSlow/"})
          files.push_back(folder + word);
      at = end + 1;
    }
  }
  if (ContentStream::Need(files) < 1.0f) StartSequence("StageArriving", StageArriving(std::move(files)));
  StartMenu->SetActive(true);
  Tween::ScaleTo(StartObj, size1, 0.3f).SetEase(Ease::easeOutBack);
  isMenu = true;
  UpButtonsHide();
  StopCatSleep();
  CatTalk->StopTalk();
  // The gate opens again while the menu is up, since TapLevel, PlayGame and CloseStartMenu ask for
  // Standby too. isMenu is what holds off Back meanwhile.
  MyProcess = Process::Standby;
  SetDiffcultUI();
}

// On the web the map's other pages and its music may still be on their way
// (the map opens without them rather than wait): asking puts them first in
// line, and each shows or starts once it is in.
void Main_Menu::PageWhenIn() {
  const std::string page = "LoadImage/map/map" + std::to_string(GameData::Current().CurMap);
  if (ContentStream::Need({page}) < 1.0f) StartSequence("PageArriving", PageArriving(page));
}

// The path is taken by value because the sequence goes on after PageWhenIn has returned and its
// own string is gone.
Seq Main_Menu::PageArriving(std::string page) {
  while (ContentStream::Need({page}) < 1.0f) co_await Wait(0.1);
  // The child may have turned to another page during the wait; this picture must not then cover
  // that one.
  if (page != "LoadImage/map/map" + std::to_string(GameData::Current().CurMap)) co_return;
  co_await Wait(0.4);  // a page turn under way ends first
  BG1->SetSprite(page);
  BG1->color = GameData::ColorON;
}

Seq Main_Menu::MusicArriving() {
  while (ContentStream::Arriving(kMapMusic)) co_await Wait(0.2);
  // A clip that is already there is left as it is, and if the load gives none the map simply stays
  // without music.
  if (BG_AudioPlayer->clip) co_return;
  BG_AudioPlayer->clip = Resources::LoadClip(kMapMusic);
  if (!BG_AudioPlayer->clip) co_return;
  BG_AudioPlayer->loop = true;
  BG_AudioPlayer->Play();
}

// Asks every 0.1 s how much is in and shows it after the stage's name, rounded down: 0.379 reads
// 37%. The plain name returns at the end. CloseStartMenu stops this sequence, so it does not
// outlive the menu.
Seq Main_Menu::StageArriving(std::vector<std::string> files) {
  const std::string stage = "Stage " + std::to_string(GameData::Current().CurStage);
  for (float got; (got = ContentStream::Need(files)) < 1.0f;) {
    StageNumText->SetText(stage + " · " + std::to_string(static_cast<int>(got * 100)) + "%");
    co_await Wait(0.1);
  }
  StageNumText->SetText(stage);
}

void Main_Menu::ShowModeDescription() {
  if (const ModeRow* r = RowOfMode(GameData::Current().GameMode)) DifcultSaying->SetText(Text_Screens::Get(r->saying));
}

void Main_Menu::SetDiffcultUI() {
  // 0 means no way of playing has been chosen yet; the menu then starts on Easy.
  if (GameData::Current().GameMode == 0) GameData::Current().GameMode = GameModes::Easy;
  const ModeRow* r = RowOfMode(GameData::Current().GameMode);
  if (!r) return;
  for (int b = 0; b < 4; ++b) {
    // Set at once, without a tween, since the menu is only now opening; TapLevel animates the same
    // change.
    BtnMode[b]->localScale = b == r->button ? GameData::Size1 : GameData::Size08;
    BtnMode[b]->color = b == r->button ? GameData::ColorON : GameData::ColorOFF;
  }
  ShowModeDescription();
}

// Level is a place in kModes, 1 to 4, and not a mode number. Any other value plays the tap sound
// and leaves the choice as it was.
void Main_Menu::TapLevel(int Level) {
  if (!Standby()) return;
  PlaySE("SE_Tap");
  MyProcess = Process::wait;
  if (Level >= 1 && Level <= 4) {
    const ModeRow& r = kModes[Level - 1];
    GameData::Current().GameMode = r.gameMode;
    for (int b = 0; b < 4; ++b) {
      Tween::ScaleTo(BtnMode[b], b == r.button ? GameData::Size1 : GameData::Size08, 0.5f).SetEase(Ease::easeOutExpo);
      BtnMode[b]->color = b == r.button ? GameData::ColorON : GameData::ColorOFF;
    }
    ShowModeDescription();
  }
  MyProcess = Process::Standby;
}

void Main_Menu::CloseStartMenu() {
  if (!Standby()) return;
  MyProcess = Process::wait;
  PlaySE("SE_close");
  // If the menu is closed while its opening tween still runs, that tween would go on scaling
  // StartObj after it has been set to size0.
  Tween::Stop(StartObj, TweenKind::Scale);
  StartObj->localScale = size0;
  for (Widget* s : Stars) s->SetActive(false);
  StartMenu->SetActive(false);
  StopSequence("StageArriving");
  StopCatSleep();
  isMenu = false;
  CatGoSleep();
  CatTalk->StartTalk();
  UpButtonsShow();
  MyProcess = Process::Standby;
}

// ---- Leaving ----------------------------------------------------------------

void Main_Menu::PlayGame() {
  if (!Standby()) return;
  MyProcess = Process::wait;
  GameData::Current().ifGetNewStar = false;
  // Taken before the round changes the stored stars, so that Start can tell on return how many
  // were gained.
  GameData::Current().TempOldStageStar = GameData::StageStarSum(GameData::Current().CurStage);
  GameData::Current().IfPLayWrongWord = false;
  WhereToGo = Destination::Round;
  PlaySE("SE_PressStart");
  GameData::Current().PlayerLastPlayMap = GameData::Current().CurMap;
  // Also ends timers that would open the gate or wake the cat while the map fades. The gate stays
  // shut from here on, so a second tap can't start another departure.
  StopMapSequences();
  StartSequence("OutScene", OutScene());
}

// Turns WhereToGo into a scene name. With Destination::None the map fades out but no scene is
// built or loaded.
Seq Main_Menu::OutScene() {
  const char* next = nullptr;
  switch (WhereToGo) {
    case Destination::Round:
      next = "Scene_Loading";
      break;
    case Destination::Notebook:
      next = "Scene_WrongWord";
      break;
    case Destination::PlayerInfo:
      next = "Scene_UserData";
      break;
    case Destination::CatRoom:
      next = "Scene_CatRoom";
      break;
    case Destination::None:
      break;
  }
  if (next) SceneManager::Get().BuildAhead(next);  // made while the map fades out
  co_await FadeAway(0.5);
  if (next) SceneManager::Get().LoadScene(next);
}

// The shared way out for the rooms reached from the map. PlayGame does the same steps itself, as
// it has a round to prepare in between.
void Main_Menu::GoTo(Destination where) {
  if (!Standby()) return;
  MyProcess = Process::wait;
  WhereToGo = where;
  PlaySE("SE_Press2");
  StopMapSequences();
  StartSequence("OutScene", OutScene());
}

void Main_Menu::TapToPlayerData() { GoTo(Destination::PlayerInfo); }
void Main_Menu::TapToCatRoom() { GoTo(Destination::CatRoom); }
void Main_Menu::TapToWrongBook() { GoTo(Destination::Notebook); }

void Main_Menu::TapTeachView() {
  if (!Standby()) return;
  MyProcess = Process::wait;
  // Puts the cat awake at once, without the startled face: the countdown, the snoring and a
  // wake-up under way are all ended before the poses are set.
  StopCatGoSleep();
  CancelInvoke("Snore");
  StopSequence("StopCatSleepAni");
  CatSleep->SetActive(false);
  CatShock->SetActive(false);
  CatNormal->SetActive(true);
  isSleep = false;
  // Halves the music only when it stands at 0.8, so music that was turned off is not raised to
  // 0.4.
  if (BG_AudioPlayer->VolumeIs(0.8f)) BG_AudioPlayer->SetVolume(0.4f);
  TeachView->ShowTeachView();
  MyProcess = Process::Standby;
}

// ---- After a round ----------------------------------------------------------

Seq Main_Menu::StarSteps() {
  // The point of the stage just played; the page on show must still be that stage's, which is why
  // OpenStageAni runs this before turning the page.
  const int k = (GameData::Current().CurStage - 1) % 5;
  Widget* star = PointStarImage[k];
  Log::Write("舊的星級" + std::to_string(GameData::Current().TempOldStageStar));
  Log::Write("新的星級" + std::to_string(GameData::Current().TempNewStageStar));
  Log::Write("CurPoint=" + std::to_string(k + 1));
  star->SetSprite(LittleStars[std::clamp(GameData::Current().TempOldStageStar, 0, 12)]);
  co_await Wait(0.3);
  for (int j = 1; j <= 3; ++j) {
    Tween::ScaleTo(star, {0.85f, 0.85f, 1}, 0.2f).SetEase(Ease::easeOutExpo);
    star->SetSprite(LittleStars[std::clamp(GameData::Current().TempOldStageStar + j, 0, 12)]);
    PlaySE("SE_AddStar");
    co_await Wait(0.2);
    Tween::ScaleTo(star, {0.7f, 0.7f, 1}, 0.2f).SetEase(Ease::easeOutExpo);
    co_await Wait(0.1);
    // One step for each star gained, three at most. From 4 to 6 it shows 5, then 6, and stops at j
    // = 2. At least one step is played, so callers make sure first that the sum has grown.
    if (GameData::Current().TempOldStageStar + j >= GameData::Current().TempNewStageStar || j == 3) break;
    co_await Wait(0.3);
  }
}

Seq Main_Menu::GetStarAni() {
  co_await StarSteps();
  // With the sums made equal and the flag cleared, coming back to the map does not play the same
  // gain again.
  GameData::Current().TempOldStageStar = GameData::Current().TempNewStageStar;
  GameData::Current().ifGetNewStar = false;
  StartReadyTimer();
  CatGoSleep();
}

// N is the point, 1 to 5, of the stage after CurStage: stage 12 gives 3, stage 14 gives 0 and so
// 5, and stage 15 gives 1, the first point of the next page.
Seq Main_Menu::OpenStageAni() {
  int N = (GameData::Current().CurStage + 1) % 5;
  if (N == 0) N = 5;
  // The points were drawn with the new stage already open.
  auto closeNew = [this, N] {
    PointImage[N - 1]->SetSprite(kPointClosed);
    PointStarImage[N - 1]->SetActive(false);
  };
  // Drawn closed again until the burst. For N = 1 the new stage is not on this page, so it is
  // closed after the turn instead.
  if (N != 1) closeNew();
  if (GameData::Current().TempOldStageStar < GameData::Current().TempNewStageStar) co_await StarSteps();
  if (N == 1) {
    if (GameData::Current().CurMap <= 7) {
      Log::Write("要換頁!");
      GameData::Current().CurMap += 1;
      checkArrow();
      RorL = true;
      StartSequence("ChangeBGAni", ChangeBGAni());
      CatJumpAni();
      StartSequence("MovePointsOpenNew", MovePointsOpenNew());
      for (Widget* s : PointStarImage) s->SetActive(false);
      closeNew();
    }
    // Long enough for the page turn (0.4 s) and the points' shrinking and growing (0.5 s) to end
    // before the points are drawn afresh.
    co_await Wait(0.8);
    SetStageNum();
    LoadMapStageData();
    closeNew();  // until its burst opens it
  }
  Widget* point = PointImage[N - 1];
  // Read only now, because a page turn above moves the points to the new page's path.
  BoomEffect->SetPosition(point->Position() + Vec3{0, 64, 0});
  Tween::ScaleTo(point, {0.8f, 0.8f, 1}, 0.2f).SetEase(Ease::easeOutExpo);
  co_await Wait(0.15);
  Tween::ScaleTo(point, {1.1f, 1.1f, 1}, 0.6f).SetEase(Ease::easeOutExpo);
  BoomEffect->localScale = GameData::Size0;
  BoomEffect->SetActive(true);
  Tween::ScaleTo(BoomEffect, {160, 160, 1}, 1.0f).SetEase(Ease::easeOutExpo);
  PointStarImage[N - 1]->SetActive(true);
  PlaySE("SE_Boom");
  co_await Wait(0.3);
  point->SetSprite(kPointOpen);
  PointStarImage[N - 1]->SetActive(true);
  co_await Wait(0.2);
  Tween::ScaleTo(point, {1, 1, 1}, 0.3f).SetEase(Ease::easeOutExpo);
  co_await Wait(0.2);
  BoomEffect->SetActive(false);
  // Cleared at the end and not earlier: while it is set, LoadMapStageData leaves the marker to
  // this sequence.
  GameData::Current().ifPassStage = false;
  GameData::Current().TempOldStageStar = GameData::Current().TempNewStageStar;
  GameData::Current().ifGetNewStar = false;
  ShowShine();
  MyProcess = Process::Standby;
}

// ---- The cat ----------------------------------------------------------------

void Main_Menu::CatGoSleep() {
  // The cat falls asleep 10 s after this call, snores at once and then every 2.36 s. isSleep is
  // what later tells StopCatSleep that there is a sleeper to wake.
  Invoke("CatGoSleep", 10.0f, [this] {
    CatNormal->SetActive(false);
    Snore();
    InvokeRepeating("Snore", 2.36f, 2.36f, [this] { Snore(); });
    CatSleep->SetActive(true);
    isSleep = true;
  });
}

void Main_Menu::Snore() { PlaySE("SE_Snore"); }

void Main_Menu::StopCatGoSleep() { CancelInvoke("CatGoSleep"); }

// Called when the child does something. A cat that is awake has its 10 s counted anew; a sleeping
// one is startled awake by StopCatSleepAni.
void Main_Menu::StopCatSleep() {
  StopCatGoSleep();
  CancelInvoke("Snore");
  if (!isSleep) {
    CatGoSleep();
  } else {
    StartSequence("StopCatSleepAni", StopCatSleepAni());
    isSleep = false;
  }
}

Seq Main_Menu::StopCatSleepAni() {
  CancelInvoke("Snore");
  CatSleep->SetActive(false);
  CatShock->SetActive(true);
  co_await Wait(0.2);
  CatShock->SetActive(false);
  CatNormal->SetActive(true);
  // No new countdown while the start menu or the options panel is open; closing either one starts
  // it.
  if (!isMenu) CatGoSleep();
}

void Main_Menu::CatJumpAni() {
  // A jump replaces a wake that is still showing the startled face.
  StopSequence("StopCatSleepAni");
  // The wake-up just stopped would have hidden this face itself, and now no longer can.
  CatShock->SetActive(false);
  StartSequence("CatJumpAni", CatJumpSeq());
}

// Swaps the cat's other poses for the jumping one, moves it up and back down in 0.2 s each, and
// restores them. The nap countdown is stopped first, so that the cat can't fall asleep in
// mid-jump, and begins again on landing.
Seq Main_Menu::CatJumpSeq() {
  StopCatGoSleep();
  CatNormal->SetActive(false);
  CatSleep->SetActive(false);
  CatWait->SetActive(false);
  CatJump->SetActive(true);
  PlaySE("SE_Jump");
  Tween::MoveTo(CatJump, JumpTo, 0.2f).Local().SetEase(Ease::easeOutExpo);
  co_await Wait(0.2);
  Tween::MoveTo(CatJump, JumpFrom, 0.2f).Local().SetEase(Ease::easeInQuint);
  co_await Wait(0.2);
  CatJump->SetActive(false);
  CatNormal->SetActive(true);
  CatWait->SetActive(true);
  CatGoSleep();
}

void Main_Menu::SetCatDeco() {
  CurDecoNum = GameData::CurrentCatDeco();
  GameData::SetCatDeco(CatDeco.Vector(), CurDecoNum);
}

// ---- Bar, panels, sound, language -------------------------------------------

void Main_Menu::UpButtonsShow() { Tween::MoveTo(UpButtons, {UpButtonsX(), 280, 0}, 0.5f).SetEase(Ease::easeOutExpo); }

void Main_Menu::UpButtonsHide() { Tween::MoveTo(UpButtons, {UpButtonsX(), 400, 0}, 0.5f).SetEase(Ease::easeOutExpo); }

// The top bar's middle: the safe area's, so that its ends keep clear of a notch.
float Main_Menu::UpButtonsX() const {
  const Scene* s = GetScene();
  // The middle of the safe area measured from the screen's middle: a left inset of 40 and a right
  // one of 0 give 20, a shift to the right.
  return s ? (s->insets.left - s->insets.right) / 2 : 0;
}

void Main_Menu::OpenGameOption() {
  if (!Standby()) return;
  MyProcess = Process::wait;
  PlaySE("SE_Press2");
  isMenu = true;
  StopCatSleep();
  GameOption->SetActive(true);
  UpButtonsHide();
  // Opened again at once, because CloseGameOption needs Standby to work.
  MyProcess = Process::Standby;
}

void Main_Menu::CloseGameOption() {
  if (!Standby()) return;
  MyProcess = Process::wait;
  PlaySE("SE_Flip");
  GameOption->SetActive(false);
  StopCatSleep();
  isMenu = false;
  UpButtonsShow();
  CatGoSleep();
  MyProcess = Process::Standby;
}

void Main_Menu::AudioPlayerSet() {
  GameData::ApplyVolumes(BG_AudioPlayer, SE_AudioPlayer);
}

void Main_Menu::LanguageSet() {
  // Only the value 1 swaps the button names; with any other the pictures set in the scene stay.
  if (Prefs::GetInt("UserLan", 0) == 1)
    for (int i = 0; i < 5; ++i) BtnName[i]->SetSprite(BtnNameCN[i]);
  GameSupportText->SetText(Text_GameMessage::GetMessage(28));
}

void Main_Menu::TapSound() { PlaySE("SE_Press2"); }

// ---- Fan-page reward and exit box -------------------------------------------

void Main_Menu::checkFBReward() {
  // GotFBMoney goes through three values: 0 before the fan page was visited, 1 when the reward
  // waits to be collected, 2 once it is paid. At 2 the button is hidden.
  const int got = Prefs::GetInt("GotFBMoney", 0);
  if (got == 1) {
    FBRewardBtn->SetActive(true);
    FBRedHint->SetActive(true);
  } else {
    // The question leads to the fan page: without its address there is nothing to ask.
    FBRewardBtn->SetActive(got == 0 && !UI_GameSetting::Link("FanPage").empty());
  }
}

void Main_Menu::TapFBReward() {
  // The gate is handed a callback that runs this whole method again, the Standby check included.
  // That is why MyProcess is set to wait only after the gate has been asked.
  if (!Standby()) return;
  // The question sends whoever answers it to a social network: it is for a
  // grown-up, asked only once the parents' gate is answered. A reward that
  // waits is the child's, and is paid without it.
  if (Prefs::GetInt("GotFBMoney", 0) != 1 && UI_ParentGate::Stops(this, [this] { TapFBReward(); })) return;
  MyProcess = Process::wait;
  if (Prefs::GetInt("GotFBMoney", 0) == 1) {
    FBRewardBtn->SetActive(false);
    PlaySE("SE_coin");
    MoneyText->SetText("1000");
    MoneyUI->AddMoney(1000);
    // Stored and saved together with the payment, so that the 1000 is not paid again after a
    // restart.
    Prefs::SetInt("GotFBMoney", 2);
    Prefs::Save();
    RewardView->SetActive(true);  // the gate opens when the panel is closed
  } else {
    PlaySE("SE_Press2");
    StopMapSequences();
    MyMessage->ShowMessageNOMoney(Text_GameMessage::GetMessage(27));
    MyProcess = Process::Standby;
  }
}

void Main_Menu::TapYes() {
  if (!Standby()) return;  // the box only opens past the parents' gate
  MyProcess = Process::wait;
  // The visit earns the reward but does not pay it: the next TapFBReward sees the 1 and hands out
  // the money.
  Prefs::SetInt("GotFBMoney", 1);
  MyMessage->CloseMessage();
  Device::OpenURL(UI_GameSetting::Link("FanPage"));
  FBRedHint->SetActive(true);
  MyProcess = Process::Standby;
}

void Main_Menu::CloseReward() {
  // Opens the gate that TapFBReward left shut while the reward was on show.
  RewardView->SetActive(false);
  MyProcess = Process::Standby;
}

void Main_Menu::ShowExitView() {
  // Saved when the box appears, as ExitApp itself saves nothing before it quits.
  Prefs::Save();
  IfExitView->SetActive(true);
}

void Main_Menu::closeExitView() { IfExitView->SetActive(false); }

void Main_Menu::ExitApp() {
  if (!Standby()) return;
  MyProcess = Process::wait;
  Log::Write("ExitAPP");
  Device::Quit();
}

// ---- Layout -----------------------------------------------------------------

void Main_Menu::ScreenFit() {
  fixedRow_ = ForScreen(PointsInARow);
  bgScale_ = BG1->localScale;
  catY_ = MenuCat->localPosition.y;
  // The top bar spans the screen's safe area so its two ends stay in the corners.
  if (Scene* s = GetScene()) {
    // The bar's size is in its own units, so the safe width is divided by its scale: 1200 at a
    // scale of 0.8 needs 1500. A scale of 0 is taken as 1 to avoid dividing by zero.
    const float sx = UpButtons->localScale.x != 0 ? UpButtons->localScale.x : 1;
    UpButtons->size.x = s->SafeArea().w / sx;
    UpButtons->localPosition.x = UpButtonsX();
  }
}

void Main_Menu::OnCanvasChanged() {
  if (!ready_) return;
  // ScreenFit comes first because the two placing calls use what it records.
  ScreenFit();
  PlacePoints();
  PlaceCat();
  // The marker follows the moved points, but only if it was showing; one hidden during a page turn
  // or a stage opening stays hidden.
  if (ShineObj->ActiveSelf()) ShowShine();
}

void Main_Menu::DescribeState(nlohmann::json& j) const {
  j["MyProcess"] = ProcessName(MyProcess);
  j["WhereToGo"] = static_cast<int>(WhereToGo);
  j["LastStage"] = LastStage;
  j["RorL"] = RorL;
  j["isMenu"] = isMenu;
  j["isSleep"] = isSleep;
  j["CurDecoNum"] = CurDecoNum;
}
