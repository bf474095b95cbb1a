// The stage map: eight pages of five stage points, the start menu of a
// stage, the star and stage-opening animations after a round, and the map's
// cat, top bar, settings panel, fan-page reward and exit box.
// The star sums outlive scene changes: the result page and the pause panel
// read and clear them.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "Script/Data/GameData.h"
#include "Script/Main/Screen.h"
#include "Script/UI/UI_Money.h"
#include "Script/UI/UI_Talk.h"
#include "Script/UI/UI_TeachView.h"
#include "Script/UI/UI_YesNoView.h"

class AudioPlayer;
class Sprite;

class Main_Menu : public Screen {
 public:
  BEHAVIOUR_CLASS;
  Main_Menu();
  void Configure(Config& c) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnBack() override;
  void OnCanvasChanged() override;
  void DescribeState(nlohmann::json& j) const override;

  // Stage map controls
  void tapMapR();
  void tapMapL();
  void OpenStartMenu(int Num);
  void TapLevel(int Level);
  void PlayGame();
  void CloseStartMenu();
  void TapToPlayerData();
  void TapToCatRoom();
  void TapToWrongBook();
  void TapTeachView();
  void TapLockedStage(int i);  // point index 0..4, closed
  // Cat and extras
  void StopCatSleep();
  void OpenGameOption();
  void CloseGameOption();
  void TapFBReward();
  void TapYes();
  void CloseReward();
  void TapSound();
  void ShowExitView();
  void closeExitView();
  void ExitApp();

  // Called on entering the map (and by the parts above)
  void SetCatDeco();
  void AudioPlayerSet();
  void ScreenFit();
  void checkFBReward();
  void LanguageSet();
  void UpButtonsShow();
  float UpButtonsX() const;
  void UpButtonsHide();
  void CatGoSleep();      // (re)starts the idle timer
  void StopCatGoSleep();  // cancels it
  void CatJumpAni();

  // Where the leaving transition goes, by the numbers the map has always used.
  enum class Destination { None = 0, Round = 1, Notebook = 2, PlayerInfo = 3, CatRoom = 5 };
  Destination WhereToGo = Destination::None;
  int LastStage = 1;
  bool RorL = true;
  bool isMenu = false;
  bool isSleep = false;
  int CurDecoNum = 0;
  Vec3 size0{0, 0, 0};
  Vec3 size1{1, 1, 1};
  Vec3 JumpFrom{0, 0, 0};
  Vec3 JumpTo{0, 188, 0};

  Ref<AudioPlayer> BG_AudioPlayer{this, "BG_AudioPlayer"};
  Ref<UI_TeachView> TeachView{this, "TeachPanel"};
  Ref<UI_Talk> CatTalk{this, "TalkBub"};
  Ref<UI_Money> MoneyUI{this, "MoneyUI"};
  Ref<UI_YesNoView> MyMessage{this, "MyMessage"};

  Ref<> BG1{this, "BG1"};
  Ref<> BG2{this, "BG2"};
  Refs<5> StageNum{this, "StageNum", 1};  // StageNum1..StageNum5
  Refs<5> PointImage{this, "PointImage"};
  Refs<5> StageBtns{this, "StageBtns"};
  Refs<5> PointStarImage{this, "PointStarImage"};
  Refs<5> StagePoint{this, "StagePoint", 1};  // StagePoint1..StagePoint5
  std::vector<std::shared_ptr<Sprite>> LittleStars;
  Ref<> ArrowR{this, "ArrowR"};
  Ref<> ArrowL{this, "ArrowL"};
  Ref<> ShineObj{this, "ShineObj"};
  Ref<> BoomEffect{this, "BoomEffect"};

  Ref<> StartMenu{this, "StartMenu"};
  Ref<> StartObj{this, "StartObj"};
  Ref<> StartBtn{this, "StartBtn"};      // Enter presses it
  Ref<> StageNumText{this, "StageNum"};  // the start menu's "Stage n"
  Ref<> StageScore_Easy{this, "StageScore_Easy"};
  Ref<> StageScore_Normal{this, "StageScore_Normal"};
  Ref<> StageScore_Hard{this, "StageScore_Hard"};
  Ref<> StageScore_Mode4{this, "StageScore_Mode4"};
  Ref<> Star_Easy{this, "Star_Easy"};
  Ref<> Star_Normal{this, "Star_Normal"};
  Ref<> Star_Hard{this, "Star_Hard"};
  Ref<> Star_Mode4{this, "Star_Mode4"};
  std::vector<std::shared_ptr<Sprite>> Star0to3;
  Refs<4> BtnMode{this, "BtnMode", 1};  // BtnMode1..BtnMode4
  Ref<> DifcultSaying{this, "DifcultSaying"};
  Refs<3> Stars{this, "Star", 1};  // Star1..Star3

  Ref<> CatNormal{this, "CatNormal"};
  Ref<> CatSleep{this, "CatSleep"};
  Ref<> CatJump{this, "CatJump"};
  Ref<> CatWait{this, "CatWait"};
  Ref<> CatShock{this, "CatShock"};
  Refs<4> CatDeco{this, "CatDeco", 1};  // CatDeco1..CatDeco4
  Ref<> UpButtons{this, "UpButtons"};
  Ref<> GameOption{this, "GameOption"};
  Refs<5> BtnName{this, "BtnName", 1};  // BtnName1..BtnName5
  std::vector<std::shared_ptr<Sprite>> BtnNameCN;
  Ref<> GameSupportText{this, "GameSupportText"};
  Ref<> FBRewardBtn{this, "FBRewardBtn"};
  Ref<> FBRedHint{this, "FBRedHint"};
  Ref<> RewardView{this, "RewardView"};
  Ref<> MoneyText{this, "MoneyText"};
  Ref<> IfExitView{this, "IfExitView"};
  Ref<> TeachViewPanel{this, "TeachView"};
  Ref<> MenuCat{this, "MenuCat"};
  OptionalRef<> Ruru{this, "Ruru"};          // the chick's coin offer (optional: not every build shows advertisements)
  OptionalRef<> ShineBob{this, "ShineBob"};  // small life on the map, where the scene has it
  OptionalRef<> CatZ{this, "CatZ"};

  // True while any of the map's panels is open (start menu, settings, teaching, a question, a reward, the exit box).
  bool AnyPanelOpen() const;

 private:
  void SetStageNum();
  void LoadMapStageData();
  void PlacePoints();
  void PlaceCat();
  void ShowShine();
  void checkArrow();
  void SetDiffcultUI();
  void ShowModeDescription();
  void StartReadyTimer();
  void StopMapSequences();
  // The buttons to the other screens: stop taking taps, a sound, then the leaving transition.
  void GoTo(Destination where);
  void Snore();
  Seq ReadyTimer();
  Seq FadeInWait();
  Seq ChangeBGAni();
  Seq MovePoints();
  Seq MovePointsOpenNew();
  Seq CatJumpSeq();
  Seq StopCatSleepAni();
  Seq GetStarAni();
  Seq StarSteps();
  Seq OpenStageAni();
  Seq OutScene();
  Seq StageArriving(std::vector<std::string> files);
  void PageWhenIn();
  Seq PageArriving(std::string page);
  Seq MusicArriving();
  static constexpr const char* kMapMusic = "Sound/BG/MU_Menu";
  bool ready_ = false;
  ByClass<bool> PointsInARow;  // per screen class: the points keep the scene's straight row
  bool fixedRow_ = false;      // the screen class's PointsInARow
  Vec3 bgScale_{1, 1, 1};
  float catY_ = 0;                    // the cat's height for the screen class
  std::array<float, 8> catGround_{};  // and how much lower it stands on each page
  std::vector<std::array<Vec3, 5>> pagePoints_;
};
