// The player-info screen: stars and completion per way of playing, the
// grand totals, the coins, and Pimo in its hat.
#pragma once
#include "Engine/Scene/Behaviour.h"
#include "Script/Main/ScreenLayout.h"

class AudioPlayer;
class UI_BlackFadeInOut;
class UI_Money;

class Main_UserData : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  enum class Process { wait = 0, Standby = 1 };

  Main_UserData();
  void Awake() override;
  void Start() override;
  void OnCanvasChanged() override;
  void DescribeState(nlohmann::json& j) const override;

  void ExitToMenu();

  // "0%" and "100%" without decimals, everything between with one.
  static std::string CompleteText(int stars);

  Process MyProcess = Process::wait;
  int CurDecoNum = 0;
  Widget* StarNumM1 = nullptr;
  Widget* StarNumM2 = nullptr;
  Widget* StarNumNewNor = nullptr;
  Widget* StarNumMode4 = nullptr;
  Widget* CompeleteM1 = nullptr;
  Widget* CompeleteM2 = nullptr;
  Widget* CompeleteNewNor = nullptr;
  Widget* CompeleteMode4 = nullptr;
  Widget* AllStars = nullptr;
  Widget* AllScores = nullptr;
  Widget* DataTitle = nullptr;
  Widget* DataName3 = nullptr;
  Widget* DataName4 = nullptr;
  Widget* CatDeco1 = nullptr;
  Widget* CatDeco2 = nullptr;
  UI_Money* MoneyUI = nullptr;
  UI_BlackFadeInOut* blackfade = nullptr;
  Widget* CatAreaPos = nullptr;
  AudioPlayer* BG_AudioPlayer = nullptr;
  AudioPlayer* SE_AudioPlayer = nullptr;

 private:
  ScreenLayout layout_;
  void ScreenFit();
  void SetScore();
  Seq InScene();
  Seq OutScene();
  bool ready_ = false;
};
