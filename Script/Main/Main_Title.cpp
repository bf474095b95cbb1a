#include "Script/Main/Main_Title.h"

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
#include "Script/Data/Profiles.h"
#include "Script/Data/Session.h"
#include "Script/Data/StoredValues.h"
#include "Script/Text/Text_Screens.h"
#include "Script/UI/UI_Keyboard.h"
#include "Script/UI/UI_LangImage.h"
#include "Script/UI/UI_ProfileChooser.h"
#include "Script/UI/UI_ProfileEdit.h"

REGISTER_BEHAVIOUR(Main_Title)

Main_Title::Main_Title() : Screen("BlackFade") {
  Bind("StartToMenu", &Main_Title::StartToMenu);
  Bind("HurryIntro", &Main_Title::HurryIntro);
  Bind("TapTest", &Main_Title::TapTest);
  Bind("OpenSview", &Main_Title::OpenSview);
  Bind("CloseSview", &Main_Title::CloseSview);
  Bind("TestOpenAll", &Main_Title::TestOpenAll);
  Bind("TestAddMoney", &Main_Title::TestAddMoney);
  Bind("TestResetAll", &Main_Title::TestResetAll);
  Bind("TestResetYes", &Main_Title::TestResetYes);
  Bind("TestResetNo", &Main_Title::TestResetNo);
  Bind("OpenProfileEdit", &Main_Title::OpenProfileEdit);
}

void Main_Title::Start() {
  if (!AllFound()) return;
  Device::SetTargetFrameRate(60);
  // A child finds two corners soon enough: the test panel exists only when the game was started for testing.
  TestCorner->SetActive(Session::Current().testToolsAllowed);
  SviewCorner->SetActive(Session::Current().testToolsAllowed);
  ScreenFit();
  GetOldVersionLastStage();
  GameData::DataInitialLoad();
  VerNum->SetText("V " + Device::Version());
  if (CatHat) GameData::SetCatDeco({CatHat});
  GameData::ApplyVolumes(BG_AudioPlayer, SE_AudioPlayer);
  if (BG_AudioPlayer->clip) {
    BG_AudioPlayer->loop = true;
    BG_AudioPlayer->Play();
  }
  StartSequence("InScene", InScene());
}

void Main_Title::Configure(Config& c) {
  CatPosFixOfClass = c.VectorByClass("CatPosFix", CatPosFix);
  BGPosFixOfClass = c.VectorByClass("BGPosFix", BGPosFix);
}

// Picks from the per-class values and not from the last result, so repeated calls on size changes
// do not add up.
void Main_Title::ScreenFit() {
  CatPosFix = ForScreen(CatPosFixOfClass);
  BGPosFix = ForScreen(BGPosFixOfClass);
}

void Main_Title::OnCanvasChanged() {
  if (!AllFound()) return;
  ScreenFit();
  // Pieces the intro has already brought in (or is bringing in) go straight
  // to their places for the new size; the rest move in to them later.
  PlaceIntroPieces(introMoved_);
}

void Main_Title::PlaceIntroPieces(int count) {
  Widget* pieces[] = {BG.get(), Logo.get(), Cat.get(), StartButton.get()};
  const Vec3 places[] = {BGPosFix + Vec3{0, 246, 0}, {0, 150, 0}, CatPosFix + Vec3{-420, -200, 0}, {0, -188, 0}};
  for (int i = 0; i < count && i < 4; ++i) {
    Tween::Stop(pieces[i]);
    pieces[i]->SetPosition(places[i]);
  }
}

// Moves the two separate stage records into LastStage, but only while LastStage is still 1, so
// later progress is not overwritten. With 12 and 7 stored, LastStage becomes 12; with both at 0
// nothing is written.
void Main_Title::GetOldVersionLastStage() {
  if (StoredValues::LastStage() != 1) return;
  const int m1 = StoredValues::Get("M1LastStage", 0);
  const int m2 = StoredValues::Get("M2LastStage", 0);
  if (m1 > 0 || m2 > 0) Prefs::SetInt("LastStage", std::max(m1, m2));
}

Seq Main_Title::InScene() {
  Fade->FadeIn(1.0f);
  IntroSkip->SetActive(true);
  int i = 0;
  const std::string word = Text_Screens::Get(Text_Screens::Id::Loading);
  while (i < 100) {
    LoadText->SetText(word + "… " + std::to_string(i + 1) + "%");
    LoadBar->localScale = {i * 0.01f, 1, 0};
    // A tap while the screen was still being readied hurries it from the start.
    if (!hurried_ || ContentIn() < 1.0f) co_await Wait(0.03);
    // Where content is still arriving (the web), the bar never runs ahead of
    // it; hurried, it goes straight to what has arrived.
    i = std::min(hurried_ ? 100 : i + 6, static_cast<int>(ContentIn() * 100));
  }
  EndBar();
  if (hurried_) {
    co_await Hurried();
    co_return;
  }
  introMoved_ = 1;
  Tween::MoveTo(BG, BGPosFix + Vec3{0, 246, 0}, 2.0f).SetEase(Ease::easeOutSine);
  co_await Wait(0.8);
  introMoved_ = 2;
  Tween::MoveTo(Logo, {0, 150, 0}, 1.0f).SetEase(Ease::easeOutBack);
  co_await Wait(0.3);
  introMoved_ = 3;
  Tween::MoveTo(Cat, CatPosFix + Vec3{-420, -200, 0}, 1.0f).SetEase(Ease::easeOutExpo);
  co_await Wait(0.3);
  introMoved_ = 4;
  Tween::MoveTo(StartButton, {0, -188, 0}, 1.0f).SetEase(Ease::easeOutExpo);
  co_await Wait(0.4);
  EndIntro();
}

// What the title waits for, and its logo and caption in the player's script:
// the web page brings the other script's later, so where the language
// changed since the page last knew it they are asked for first, and the bar
// waits for them too.
float Main_Title::ContentIn() const {
  std::vector<std::string> art;
  UI_LangImage::Pictures(*Logo, art);
  UI_LangImage::Pictures(*PressStart, art);
  return std::min(ContentStream::Progress(), ContentStream::Need(art));
}

void Main_Title::EndBar() {
  LoadText->SetText(std::string(Text_Screens::Get(Text_Screens::Id::Loading)) + "… 100%");
  LoadingObj->SetActive(false);
  barDone_ = true;
}

void Main_Title::HurryIntro() {
  if (MyProcess != Process::wait || hurried_ || IsRunning("ToMenu")) return;
  hurried_ = true;
  // Still waiting for its content, the bar finishes the intro itself once
  // that is in; with everything in, it ends now rather than a frame later.
  if (!barDone_ && ContentIn() < 1.0f) return;
  if (!barDone_) EndBar();
  StopSequence("InScene");
  StartSequence("Hurried", Hurried());
}

// Everything the intro would still bring in goes to its place, and a fade
// still under way clears quickly before the start takes taps.
Seq Main_Title::Hurried() {
  introMoved_ = 4;
  PlaceIntroPieces(introMoved_);
  IntroSkip->SetActive(false);
  if (Fade->FadeInOut && Fade->FadeInOut->ActiveSelf()) {
    // At the quick fade's pace: a veil that is nearly clear already does not
    // hold the start back for a whole quick fade.
    const float dark = Fade->Black ? std::clamp(Fade->Black->Alpha(), 0.0f, 1.0f) : 1.0f;
    Fade->FadeIn(kHurriedFade * dark);
    co_await Wait(kHurriedFade * dark);
  }
  EndIntro();
}

void Main_Title::EndIntro() {
  IntroSkip->SetActive(false);
  PressStart->SetActive(true);
  // The caption breathes so it reads as "tap me".
  Tween::ScaleTo(PressStart, {1.08f, 1.08f, 1}, 0.7f).SetEase(Ease::easeInOutSine).Loop(LoopType::pingPong);
  ProfileBtn->SetActive(true);
  MyProcess = Process::Standby;
}

void Main_Title::StartToMenu() {
  if (!Standby() || !GameData::Current().InitialLoad) return;
  MyProcess = Process::wait;
  PlaySE("SE_PressStart");
  if (Profiles::List().size() > 1) {
    ProfileBtn->SetActive(false);
    ProfileChooser->OnChosen = [this](int id) { ChooseProfile(id); };
    ProfileChooser->OnClosed = [this] { CloseProfileChooser(); };
    ProfileChooser->Show();
    return;
  }
  StopAllSequences();
  StartSequence("ToMenu", ToMenu());
}

// A failed switch puts the screen back as it was before the start tap, so the player can try
// again. A successful one leaves MyProcess at wait, which keeps the buttons shut while the screen
// leaves.
void Main_Title::ChooseProfile(int id) {
  if (!Profiles::Switch(id, Prefs::Store())) {
    Log::Write("Profile " + std::to_string(id) + ": cannot open");
    ProfileChooser->Hide();
    ProfileBtn->SetActive(true);
    MyProcess = Process::Standby;
    return;
  }
  Log::Write("Profile " + std::to_string(id));
  PlaySE("SE_Press2");
  StopAllSequences();
  StartSequence("ToMenu", ToMenu());
}

void Main_Title::CloseProfileChooser() {
  if (!ProfileChooser->Shown() || MyProcess != Process::wait || IsRunning("ToMenu")) return;
  PlaySE("SE_Press2");
  ProfileChooser->Hide();
  ProfileBtn->SetActive(true);
  MyProcess = Process::Standby;
}

void Main_Title::OpenProfileEdit() {
  if (!Standby() || ProfileEdit->Shown()) return;
  ProfileEdit->Open();
}

Seq Main_Title::ToMenu() { co_await Leave(0.8, "Scene_Empty"); }

void Main_Title::Update() {
  if (!AllFound()) return;
  // Enter starts, as it presses the main button of every panel; a panel over
  // the start button takes the press itself.
  // Over the question whether to leave, Enter answers it.
  if (LeaveAsk && LeaveAsk->ThisView && LeaveAsk->ThisView->ActiveInHierarchy()) {
    if (Widget* yes = GetScene()->Find("Exit.Yes")) UI_Keyboard::PressOnEnter(yes);
  } else if (Standby() && !ProfileEdit->Shown() && !Sview->ActiveInHierarchy()) {
    UI_Keyboard::PressOnEnter(StartButton);
  }
}

void Main_Title::OnBack() {
  if (!AllFound()) return;
  if (ProfileEdit->Shown()) {
    ProfileEdit->Back();
  } else if (ProfileChooser->Shown()) {
    CloseProfileChooser();
  } else if (LeaveAsk && LeaveAsk->ThisView && LeaveAsk->ThisView->ActiveInHierarchy()) {
    LeaveAsk->CloseView();  // back again: stay
  } else if (Standby()) {
    // A back swipe on a phone or an Escape comes easily: leaving the game
    // asks first, in a window as in a web page.
    if (LeaveAsk)
      LeaveAsk->ShowView();
    else
      Device::Quit();
  }
}

// ---- The hidden test panel ----------------------------------------------------

void Main_Title::TapTest() {
  if (Session::Current().testToolsAllowed) Test = true;
}

void Main_Title::OpenSview() {
  if (!Standby() || !Test || !Session::Current().testToolsAllowed) return;
  ShowTestInfo();
  TestResetNo();
  Sview->SetActive(true);
}

void Main_Title::CloseSview() { Sview->SetActive(false); }

void Main_Title::ShowTestInfo() {
  SviewInfo->SetText("V " + Device::Version() + "  " + Device::Platform() + "\nLastStage " +
                     std::to_string(StoredValues::LastStage()) + "   Money " + std::to_string(StoredValues::Money()) +
                     "\nPlayTimes " + std::to_string(Prefs::GetInt("PlayTimes", 0)));
}

void Main_Title::TestOpenAll() {
  Prefs::SetInt("LastStage", GameData::MaxStage);
  Prefs::Save();
  Log::Write("Test: all stages open");
  ShowTestInfo();
}

void Main_Title::TestAddMoney() {
  // Widened to 64 bits before adding, so a balance near the top of a 32-bit int does not overflow
  // in the sum.
  StoredValues::Set("Money", int64_t{StoredValues::Money()} + 10000);
  Prefs::Save();
  Log::Write("Test: +10000 coins");
  ShowTestInfo();
}

// Clearing everything asks first. The save keeps the file before it as the
// newest backup (settings.json.1), so a reset by mistake can be undone.
void Main_Title::TestResetAll() {
  SviewButtons->SetActive(false);
  SviewAsk->SetActive(true);
}

void Main_Title::TestResetNo() {
  SviewAsk->SetActive(false);
  SviewButtons->SetActive(true);
}

void Main_Title::TestResetYes() {
  Prefs::Store().DeleteAll();
  Prefs::Save();
  Log::Write("Test: progress cleared (the old settings are the newest backup)");
  TestResetNo();
  ShowTestInfo();
}

void Main_Title::DescribeState(nlohmann::json& j) const {
  j["MyProcess"] = ProcessName(MyProcess);
  j["Test"] = Test;
  j["Profiles"] = Profiles::List().size();
}
