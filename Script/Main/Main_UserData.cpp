/*
 * Fills a page of statistics once, as the screen starts, and then leaves it alone. Start first
 * brings the tallies in CountScore up to date, since SetScore only copies them into the labels and
 * counts nothing itself. The one control, ExitToMenu, acts in Standby and hands over to the next
 * scene.
 */
#include "Script/Main/Main_UserData.h"

#include <cstdio>

#include "Engine/Audio/Audio.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/CountScore.h"
#include "Script/Data/GameData.h"
#include "Script/Text/Text_GameMessage.h"
#include "Script/UI/UI_Money.h"

REGISTER_BEHAVIOUR(Main_UserData)

Main_UserData::Main_UserData() : Screen("blackfade") { Bind("ExitToMenu", &Main_UserData::ExitToMenu); }

void Main_UserData::Start() {
  if (!AllFound()) return;
  // Counts only while the flag is off; otherwise the tallies CountScore already holds are shown as
  // they stand.
  if (!GameData::Current().IfCountScore) {
    CountScore::CountAllStar_M1();
    CountScore::CountAllStar_M2();
    CountScore::CountAllStar_NewNormal();
    CountScore::CountAllStar_M4();
  }
  MoneyUI->SetMoney();
  // Written only when the key is absent, so a stored value, even 0, is kept.
  if (!Prefs::HasKey("BuyItem0")) Prefs::SetInt("BuyItem0", 1);
  CurDecoNum = GameData::CurrentCatDeco();
  GameData::SetCatDeco({CatDeco1, CatDeco2}, CurDecoNum);
  SetScore();
  StartMusic(BG_AudioPlayer);
  DataTitle->SetText(Text_GameMessage::GetMessage(19));
  DataName3->SetText(Text_GameMessage::GetMessage(22));
  DataName4->SetText(Text_GameMessage::GetMessage(23));
  StartSequence("InScene", OpenAfterFade(0.3));
}

// Full marks are three stars a stage. If MaxStage were 100, 45 stars would give 45 / 300 =
// "15.0%".
std::string Main_UserData::CompleteText(int stars) {
  const float c = static_cast<float>(stars) / static_cast<float>(GameData::MaxStage * 3);
  const float p = c * 100.0f;
  // Decided on the star count, not the rounded figure: 1 star of 3000 reads "0.0%", which still
  // differs from the "0%" of none.
  char buf[32];
  // None or all of them reads 0% or 100%, without a decimal.
  const bool whole = stars == 0 || stars == GameData::MaxStage * 3;
  std::snprintf(buf, sizeof buf, whole ? "%.0f%%" : "%.1f%%", static_cast<double>(p));
  return buf;
}

void Main_UserData::SetScore() {
  StarNumM1->SetText(std::to_string(CountScore::Current().AllStar_M1));
  StarNumM2->SetText(std::to_string(CountScore::Current().AllStar_M2));
  StarNumNewNor->SetText(std::to_string(CountScore::Current().AllStar_NewNormal));
  StarNumMode4->SetText(std::to_string(CountScore::Current().AllStar_Mode4));
  CompeleteM1->SetText(CompleteText(CountScore::Current().AllStar_M1));
  CompeleteM2->SetText(CompleteText(CountScore::Current().AllStar_M2));
  CompeleteNewNor->SetText(CompleteText(CountScore::Current().AllStar_NewNormal));
  CompeleteMode4->SetText(CompleteText(CountScore::Current().AllStar_Mode4));
  AllStars->SetText(std::to_string(CountScore::Current().AllStar_M1 + CountScore::Current().AllStar_M2 +
                                   CountScore::Current().AllStar_NewNormal + CountScore::Current().AllStar_Mode4));
  AllScores->SetText(std::to_string(CountScore::Current().AllScore_M1 + CountScore::Current().AllScore_M2 +
                                    CountScore::Current().AllScore_NewNormal + CountScore::Current().AllScore_Mode4));
}

void Main_UserData::ExitToMenu() {
  if (!Standby()) return;
  LeaveWithSound("SE_Flip", 0.5, "Scene_Empty");
}

void Main_UserData::DescribeState(nlohmann::json& j) const {
  j["MyProcess"] = ProcessName(MyProcess);
  j["CurDecoNum"] = CurDecoNum;
}
