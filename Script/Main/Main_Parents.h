// The parents' page, behind the parents' gate: per child, the words met,
// known and still to practise, a chart of the last 30 days, the stars of
// every stage, the words missed most (picture and voice on a tap), the time
// played, "save as picture", and the notebook option.
#pragma once
#include <array>
#include <string>

#include "Script/Data/ParentsReport.h"
#include "Script/Main/Screen.h"
#include "Script/Text/Text_Screens.h"
#include "Script/UI/UI_BlackFadeInOut.h"

class AudioPlayer;

class Main_Parents : public Screen {
 public:
  BEHAVIOUR_CLASS;
  Main_Parents();
  void Start() override;
  void OnCanvasChanged() override;
  void DescribeState(nlohmann::json& j) const override;

  void ExitParents();
  void TapMissed(int index);
  void TapChildPrev();
  void TapChildNext();
  void TapSavePicture();
  void TapLetGo();

  // Where the back button returns: the screen the page was opened from.
  static inline std::string ReturnScene = "Scene_Menu";
  // Minutes as the page shows them: a started minute counts.
  static int Minutes(int seconds);

  int ChildId = 1;
  std::string LastPicture;  // the last picture saved ("" = none)

  Ref<> PageTitle{this, "PageTitle"};
  Ref<> ChildName{this, "ChildName"};
  Ref<> ChildPrev{this, "ChildPrev"};
  Ref<> ChildNext{this, "ChildNext"};
  Ref<> BackBtn{this, "BackBtn"};
  Ref<> SavePicture{this, "SavePicture"};
  Ref<> NumMet{this, "NumMet"};
  Ref<> NumKnown{this, "NumKnown"};
  Ref<> NumPractise{this, "NumPractise"};
  Ref<> NumLearned{this, "NumLearned"};
  Ref<> CapMet{this, "CapMet"};
  Ref<> CapKnown{this, "CapKnown"};
  Ref<> CapPractise{this, "CapPractise"};
  Ref<> CapLearned{this, "CapLearned"};
  Ref<> WordBar{this, "WordBar"};
  Ref<> BarKnown{this, "BarKnown"};
  Ref<> BarPractise{this, "BarPractise"};
  Ref<> ChartTitle{this, "ChartTitle"};
  Ref<> ChartMaxRounds{this, "ChartMaxRounds"};
  Ref<> ChartMaxKnown{this, "ChartMaxKnown"};
  Ref<> ChartFrom{this, "ChartFrom"};
  Ref<> ChartTo{this, "ChartTo"};
  Ref<> LegendRoundsText{this, "LegendRoundsText"};
  Ref<> LegendKnownText{this, "LegendKnownText"};
  Ref<> ChartPlot{this, "ChartPlot"};
  Refs<30> DayBar{this, "DayBar"};
  Refs<29> KnownLine{this, "KnownLine"};
  Refs<30> KnownDot{this, "KnownDot"};
  Ref<> MissedTitle{this, "MissedTitle"};
  Ref<> NoMissed{this, "NoMissed"};
  Refs<10> Missed{this, "Missed"};
  Refs<10> MissedPic{this, "MissedPic"};
  Refs<10> MissedWord{this, "MissedWord"};
  Refs<10> MissedCount{this, "MissedCount"};
  Refs<4> ModeName{this, "ModeName"};
  Ref<> StarsKey{this, "StarsKey"};
  Ref<> TimeText{this, "TimeText"};
  Ref<> LetGoText{this, "LetGoText"};
  Ref<> LetGoBtn{this, "LetGoBtn"};
  Ref<> ChartPanel{this, "ChartPanel"};
  Ref<> MissedPanel{this, "MissedPanel"};
  Ref<> StarsPanel{this, "StarsPanel"};
  Ref<> LegendRounds{this, "LegendRounds"};
  Ref<> LegendKnown{this, "LegendKnown"};
  Ref<> SavePictureText{this, "SavePictureText"};
  Ref<AudioPlayer> BG_AudioPlayer{this, "BG_AudioPlayer"};
  Ref<AudioPlayer> Voice_AudioPlayer{this, "Voice_AudioPlayer"};

 private:
  void Fill();
  void FillChart();
  void FillStars();
  void FillMissed();
  void ShowLetGo();
  void KeepClearOfHomeBar();
  void SwitchChild(int step);
  // The page's words in the player's script.
  static std::string Say(Text_Screens::Id id);
  ChildReport report_;
  std::array<std::array<Widget*, 40>, 4> starCells_{};
};
