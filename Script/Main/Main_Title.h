// The title screen: the run's one-time start-up, the move of an older
// version's progress, an intro with a loading bar, and the way to the map.
#pragma once
#include "Script/Main/Screen.h"
#include "Script/UI/UI_CloseAPP.h"
#include "Script/UI/UI_ProfileChooser.h"
#include "Script/UI/UI_ProfileEdit.h"

class AudioPlayer;

class Main_Title : public Screen {
 public:
  BEHAVIOUR_CLASS;
  Main_Title();
  void Configure(Config& c) override;
  void Start() override;
  void OnCanvasChanged() override;
  void Update() override;
  void OnBack() override;
  void DescribeState(nlohmann::json& j) const override;

  void StartToMenu();
  // A tap during the intro: the rest of it at once (once the content it
  // waits for is in), so a child who knows the title need not sit through it.
  void HurryIntro();
  static constexpr float kHurriedFade = 0.2f;  // a fade still under way and all dark clears this quickly
  void TapTest();
  void OpenSview();
  void CloseSview();
  // Profiles: with more than one, the start button first asks who plays.
  void OpenProfileEdit();
  void ChooseProfile(int id);
  void CloseProfileChooser();  // back to the title, the chooser's close control and back key

  // Test panel: puts the progress a tester asks for in the store.
  void TestOpenAll();
  void TestAddMoney();
  void TestResetAll();  // asks first
  void TestResetYes();
  void TestResetNo();

  // The places the intro brings the cat and the background to, for the
  // screen class (the scene lays out everything else).
  void ScreenFit();
  void GetOldVersionLastStage();

  Ref<AudioPlayer> BG_AudioPlayer{this, "BG_AudioPlayer"};
  Ref<> BG{this, "BG"};
  Ref<> Logo{this, "Logo"};
  Ref<> Cat{this, "Cat"};
  Ref<> StartButton{this, "StartButton"};
  Ref<> PressStart{this, "PressStart"};
  Ref<> LoadingObj{this, "LoadingObj"};
  Ref<> LoadText{this, "LoadText"};
  Ref<> LoadBar{this, "LoadBar"};
  Ref<> VerNum{this, "VerNum"};
  Ref<> IntroSkip{this, "IntroSkip"};  // takes a tap anywhere while the intro runs
  Ref<> Sview{this, "Sview"};
  Ref<> SviewInfo{this, "SviewInfo"};
  Ref<> SviewButtons{this, "SviewButtons"};  // the three test buttons
  Ref<> SviewAsk{this, "SviewAsk"};          // "clear everything?" with yes and no
  Ref<> TestCorner{this, "TestCorner"};
  Ref<> SviewCorner{this, "SviewCorner"};
  Ref<> ProfileBtn{this, "ProfileBtn"};
  Ref<UI_ProfileChooser> ProfileChooser{this, "ProfileChooser"};
  Ref<UI_ProfileEdit> ProfileEdit{this, "ProfileEdit"};
  OptionalRef<UI_CloseAPP> LeaveAsk{this, "CloseAPP"};  // "leave the game?" before the back key quits
  OptionalRef<> CatHat{this, "CatHat"};                 // Pimo's hat, where the scene dresses it
  Vec3 CatPosFix{0, 0, 0};
  Vec3 BGPosFix{0, 0, 0};
  ByClass<Vec3> CatPosFixOfClass, BGPosFixOfClass;  // the scene's, per screen class
  bool Test = false;

 private:
  // How many of the intro's pieces (background, logo, cat, start button) have
  // begun moving in: a new size puts those at their new places at once.
  int introMoved_ = 0;
  bool hurried_ = false;
  bool barDone_ = false;
  Seq Hurried();
  float ContentIn() const;
  void EndBar();
  void EndIntro();
  void PlaceIntroPieces(int count);
  void ShowTestInfo();
  Seq InScene();
  Seq ToMenu();
};
