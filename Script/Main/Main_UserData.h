// The player-info screen: stars and completion per way of playing, the
// grand totals, the coins, and Pimo in its hat.
#pragma once
#include "Script/Main/Screen.h"
#include "Script/UI/UI_Money.h"

class AudioPlayer;

class Main_UserData : public Screen {
 public:
  BEHAVIOUR_CLASS;

  Main_UserData();
  void Start() override;
  void DescribeState(nlohmann::json& j) const override;

  void ExitToMenu();

  // "0%" and "100%" without decimals, everything between with one.
  static std::string CompleteText(int stars);

  int CurDecoNum = 0;
  Ref<> StarNumM1{this, "StarNumM1"};
  Ref<> StarNumM2{this, "StarNumM2"};
  Ref<> StarNumNewNor{this, "StarNumNewNor"};
  Ref<> StarNumMode4{this, "StarNumMode4"};
  Ref<> CompeleteM1{this, "CompeleteM1"};
  Ref<> CompeleteM2{this, "CompeleteM2"};
  Ref<> CompeleteNewNor{this, "CompeleteNewNor"};
  Ref<> CompeleteMode4{this, "CompeleteMode4"};
  Ref<> AllStars{this, "AllStars"};
  Ref<> AllScores{this, "AllScores"};
  Ref<> DataTitle{this, "DataTitle"};
  Ref<> DataName3{this, "DataName3"};
  Ref<> DataName4{this, "DataName4"};
  Ref<> CatDeco1{this, "CatDeco1"};
  Ref<> CatDeco2{this, "CatDeco2"};
  Ref<UI_Money> MoneyUI{this, "MoneyUI"};
  Ref<AudioPlayer> BG_AudioPlayer{this, "BG_AudioPlayer"};

 private:
  void SetScore();
};
