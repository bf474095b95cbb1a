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

class AudioPlayer;
class Sprite;
class UI_BlackFadeInOut;
class UI_Money;
class UI_Talk;
class UI_TeachView;
class UI_YesNoView;

class Main_Menu : public Screen {
 public:
  BEHAVIOUR_CLASS;
  Main_Menu();
  void Configure(Config& c) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCanvasChanged() override;
  void DescribeState(nlohmann::json& j) const override;

  // The map's names for the star counts GameData keeps across screens.
  static inline int& TempOldStageStar = GameData::TempOldStageStar;
  static inline int& TempNewStageStar = GameData::TempNewStageStar;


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
  void UpButtonsHide();
  void CatGoSleep();      // (re)starts the idle timer
  void StopCatGoSleep();  // cancels it
  void CatJumpAni();

  int WhereToGo = 0;
  int LastStage = 1;
  bool RorL = true;
  bool isMenu = false;
  bool isSleep = false;
  int CurDecoNum = 0;
  Vec3 size0{0, 0, 0};
  Vec3 size1{1, 1, 1};
  Vec3 JumpFrom{0, 0, 0};
  Vec3 JumpTo{0, 188, 0};

  AudioPlayer* BG_AudioPlayer = nullptr;
  UI_BlackFadeInOut* blackfade = nullptr;
  UI_TeachView* TeachView = nullptr;
  UI_Talk* CatTalk = nullptr;
  UI_Money* MoneyUI = nullptr;
  UI_YesNoView* MyMessage = nullptr;

  Widget* BG1 = nullptr;
  Widget* BG2 = nullptr;
  std::array<Widget*, 5> StageNum{};  // StageNum1..StageNum5
  std::array<Widget*, 5> PointImage{};
  std::array<Widget*, 5> StageBtns{};
  std::array<Widget*, 5> PointStarImage{};
  std::array<Widget*, 5> StagePoint{};  // StagePoint1..StagePoint5
  std::vector<std::shared_ptr<Sprite>> LittleStars;
  Widget* ArrowR = nullptr;
  Widget* ArrowL = nullptr;
  Widget* ShineObj = nullptr;
  Widget* BoomEffect = nullptr;

  Widget* StartMenu = nullptr;
  Widget* StartObj = nullptr;
  Widget* StageNumText = nullptr;  // the start menu's "Stage n"
  Widget* StageScore_Easy = nullptr;
  Widget* StageScore_Normal = nullptr;
  Widget* StageScore_Hard = nullptr;
  Widget* StageScore_Mode4 = nullptr;
  Widget* Star_Easy = nullptr;
  Widget* Star_Normal = nullptr;
  Widget* Star_Hard = nullptr;
  Widget* Star_Mode4 = nullptr;
  std::vector<std::shared_ptr<Sprite>> Star0to3;
  std::array<Widget*, 4> BtnMode{};  // BtnMode1..BtnMode4
  Widget* DifcultSaying = nullptr;
  std::array<Widget*, 3> Stars{};  // Star1..Star3

  Widget* CatNormal = nullptr;
  Widget* CatSleep = nullptr;
  Widget* CatJump = nullptr;
  Widget* CatWait = nullptr;
  Widget* CatShock = nullptr;
  std::array<Widget*, 4> CatDeco{};  // CatDeco1..CatDeco4
  Widget* UpButtons = nullptr;
  Widget* GameOption = nullptr;
  std::array<Widget*, 5> BtnName{};  // BtnName1..BtnName5
  std::vector<std::shared_ptr<Sprite>> BtnNameCN;
  Widget* GameSupportText = nullptr;
  Widget* FBRewardBtn = nullptr;
  Widget* FBRedHint = nullptr;
  Widget* RewardView = nullptr;
  Widget* MoneyText = nullptr;
  Widget* IfExitView = nullptr;
  Widget* TeachViewPanel = nullptr;
  Widget* MenuCat = nullptr;
  Widget* TalkBub = nullptr;
  Widget* FBGiftPos = nullptr;
  Widget* MoneyPos = nullptr;
  Widget* NewDownBtnAll = nullptr;
  Widget* RuruOffer = nullptr;  // its frame, placed by ScreenFit
  Widget* Ruru = nullptr;  // the chick's coin offer (optional: not every build shows advertisements)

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
  bool ready_ = false;
  ByClass<bool> PointsInARow;  // per screen class: the points keep the scene's straight row
  bool fixedRow_ = false;      // the screen class's PointsInARow
  Vec3 bgScale_{1, 1, 1};
  float catY_ = 0;                   // the cat's height for the screen class
  std::array<float, 8> catGround_{};  // and how much lower it stands on each page
  std::vector<std::array<Vec3, 5>> pagePoints_;
};
