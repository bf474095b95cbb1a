// The title screen: the run's one-time start-up, the move of an older
// version's progress, an intro with a loading bar, and the way to the map.
#pragma once
#include "Script/Main/Screen.h"

class AudioPlayer;
class UI_BlackFadeInOut;
class UI_ProfileChooser;
class UI_ProfileEdit;

class Main_Title : public Screen {
 public:
  BEHAVIOUR_CLASS;
  Main_Title();
  void Configure(Config& c) override;
  void Awake() override;
  void Start() override;
  void OnCanvasChanged() override;
  void Update() override;
  void DescribeState(nlohmann::json& j) const override;

  // Set from the command line (--test-tools): the hidden test panel can open.
  static inline bool TestToolsAllowed = false;

  void StartToMenu();
  void TapTest();
  void OpenSview();
  void CloseSview();
  // Profiles: with more than one, the start button first asks who plays.
  void OpenProfileEdit();
  void ChooseProfile(int id);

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

  AudioPlayer* BG_AudioPlayer = nullptr;
  UI_BlackFadeInOut* BlackFade = nullptr;
  Widget* BG = nullptr;
  Widget* Logo = nullptr;
  Widget* Cat = nullptr;
  Widget* StartButton = nullptr;
  Widget* PressStart = nullptr;
  Widget* LoadingObj = nullptr;
  Widget* LoadText = nullptr;
  Widget* LoadBar = nullptr;
  Widget* VerNum = nullptr;
  Widget* Sview = nullptr;
  Widget* SviewInfo = nullptr;
  Widget* SviewButtons = nullptr;  // the three test buttons
  Widget* SviewAsk = nullptr;      // "clear everything?" with yes and no
  Widget* TestCorner = nullptr;
  Widget* SviewCorner = nullptr;
  Widget* ProfileBtn = nullptr;
  UI_ProfileChooser* ProfileChooser = nullptr;
  UI_ProfileEdit* ProfileEdit = nullptr;
  Vec3 CatPosFix{0, 0, 0};
  Vec3 BGPosFix{0, 0, 0};
  ByClass<Vec3> CatPosFixOfClass, BGPosFixOfClass;  // the scene's, per screen class
  bool Test = false;

 private:
  void ShowTestInfo();
  Seq InScene();
  Seq ToMenu();
  bool ready_ = false;
};
