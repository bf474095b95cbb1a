#include "Script/Data/GameData.h"

#include <charconv>

#include "Engine/Core/Log.h"
#include "Engine/Device/Device.h"
#include "Engine/Scene/Widget.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/AnsResultData.h"
#include "Script/Data/CountScore.h"
#include "Script/Data/WrongWordData.h"
#include "Script/Data/StoredValues.h"

namespace {

std::string FloatText(float v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

float MeasureRatio() {
  int w = Device::ScreenWidth();
  int h = Device::ScreenHeight();
  if (h <= 0) return 0;
  return static_cast<float>(w) / static_cast<float>(h);
}

nlohmann::json ColorJson(const Color& c) { return {c.r, c.g, c.b, c.a}; }
nlohmann::json VecJson(const Vec3& v) { return {v.x, v.y, v.z}; }

}  // namespace

void GameData::DataInitialLoad() {
  if (InitialLoad) return;
  Device::SetTargetFrameRate(60);
  if (Prefs::GetInt("FirstLanDetect", 0) == 0) {
    if (Device::IsSimplifiedChinese()) {
      UserLanguage = "CN";
      Prefs::SetInt("UserLan", 1);
    } else {
      UserLanguage = "TW";
      Prefs::SetInt("UserLan", 0);
    }
    Prefs::SetInt("FirstLanDetect", 1);
  }
  Prefs::Save();
  UserScreenRatio = MeasureRatio();
  Log::Write("UserScreenRatio=" + FloatText(UserScreenRatio));
  InitialLoad = true;
  Log::Write("初始化完畢!");
}

namespace {

struct ClassBand {
  ScreenClass screenClass;
  const char* label;
  float above;
};
// Widest first. Single-precision thresholds, all strictly greater: a ratio
// of exactly 1.85f is still "16:9"; the last band takes every other ratio.
constexpr ClassBand kClassBands[] = {
    {ScreenClass::Over18_9, "Over 18:9", 2.0f}, {ScreenClass::W18_9, "18:9", 1.85f},
    {ScreenClass::W16_9, "16:9", 1.7f},         {ScreenClass::W16_10, "16:10", 1.58f},
    {ScreenClass::W3_2, "3:2", 1.46f},          {ScreenClass::W4_3, "4:3", 0.0f},
};

}  // namespace

ScreenClass GameData::ClassOfRatio(float r) {
  for (const ClassBand& b : kClassBands)
    if (r > b.above) return b.screenClass;
  return ScreenClass::W4_3;
}

const char* GameData::ScreenClassLabel(ScreenClass c) {
  for (const ClassBand& b : kClassBands)
    if (b.screenClass == c) return b.label;
  return "4:3";
}

float GameData::ScreenRatio() {
  if (UserScreenRatio == 0) UserScreenRatio = MeasureRatio();
  return UserScreenRatio;
}

ScreenClasses GameData::ScreenClassesForScenes() {
  ScreenClasses out;
  for (const ClassBand& b : kClassBands) out.table.bands.push_back({b.label, b.above, true});
  out.ratio = &GameData::ScreenRatio;
  return out;
}

ScreenClass GameData::GetScreenClass() {
  ScreenClass c = ClassOfRatio(ScreenRatio());
  Log::Write(ScreenClassLabel(c));
  return c;
}

int GameData::UserLanIndex() {
  int lan = Prefs::GetInt("UserLan", 0);
  return (lan >= 0 && lan <= 2) ? lan : 0;
}

const std::optional<std::string>& GameData::ResolveUserLanguage() {
  if (!UserLanguage) {
    static const char* const kCodes[] = {"TW", "CN", "JP"};
    // Before the first start has looked at the device, the device's script is
    // the player's: pictures set up before that (the title's logo) must not
    // show the other one.
    if (!Prefs::HasKey("UserLan") && Prefs::GetInt("FirstLanDetect", 0) == 0)
      UserLanguage = Device::IsSimplifiedChinese() ? "CN" : "TW";
    else
      UserLanguage = kCodes[UserLanIndex()];
  }
  return UserLanguage;
}

bool GameData::IsSimplified() {
  const auto& lan = ResolveUserLanguage();
  return lan && *lan == "CN";
}

int GameData::CurrentCatDeco() {
  int deco = Prefs::GetInt("CatDeco", 0);
  return (deco >= 0 && deco < kHatCount) ? deco : 0;  // an unknown hat is none, not the nearest
}

void GameData::SetCatDeco(const std::vector<Widget*>& hats, int decoNum) {
  if (decoNum < 0 || decoNum >= kHatCount) decoNum = 0;
  for (Widget* hat : hats) {
    if (!hat) continue;
    if (decoNum == 0) {
      hat->SetActive(false);
    } else {
      hat->SetActive(true);
      hat->SetSprite("LoadImage/Clothes/C" + std::to_string(decoNum));
    }
  }
}

int GameData::SetCatDeco(const std::vector<Widget*>& hats) {
  int deco = CurrentCatDeco();
  SetCatDeco(hats, deco);
  return deco;
}

int GameData::MapOfStage(int stage) {
  if (stage <= 5) return 1;
  if (stage >= 36) return 8;
  return (stage - 1) / 5 + 1;
}

std::string GameData::StarKeyPrefix(int gameMode) {
  switch (gameMode) {
    case 1: return "M1Star";
    case 22: return "Star_Nor";
    case 2: return "M2Star";
    case 4: return "M4Star";
  }
  return "";
}

std::string GameData::ScoreKeyPrefix(int gameMode) {
  switch (gameMode) {
    case 1: return "M1Score";
    case 22: return "Score_Nor";
    case 2: return "M2Score";
    case 4: return "M4Score";
  }
  return "";
}

std::string GameData::GameModeLogName(int gameMode) {
  switch (gameMode) {
    case 1: return "EASY";
    case 22: return "Normal";
    case 2: return "HARD";
    case 4: return "聽力";
  }
  return "";
}

std::string GameData::QuizSceneOf(int gameMode) {
  switch (gameMode) {
    case 22:
    case 2: return "Scene_GameMode2";
    case 4: return "Scene_GameMode3";
  }
  return "Scene_GameMode1";
}

int GameData::StageStarSum(int stage) {
  int sum = 0;
  for (int mode : {1, 22, 2, 4}) sum += StoredValues::Get(StarKey(mode, stage), 0);  // 0..3 each
  return sum;
}

nlohmann::json GameData::DescribeState() {
  nlohmann::json g;
  g["CurMap"] = CurMap;
  g["CurStage"] = CurStage;
  g["GameMode"] = GameMode;
  g["UserLanguage"] = UserLanguage ? nlohmann::json(*UserLanguage) : nlohmann::json(nullptr);
  g["MaxWrongBookCount"] = MaxWrongBookCount;
  g["isChangeLan"] = isChangeLan;
  g["MaxStage"] = MaxStage;
  g["IfCountScore"] = IfCountScore;
  g["IfPLayWrongWord"] = IfPLayWrongWord;
  g["IfLoadStageData"] = IfLoadStageData;
  g["IfLoadWrongBook"] = IfLoadWrongBook;
  g["PlayerLastPlayMap"] = PlayerLastPlayMap;
  g["WWGameMode"] = WWGameMode;
  g["ifGetNewStar"] = ifGetNewStar;
  g["RuruCount"] = RuruCount;
  g["ColorON"] = ColorJson(ColorON);
  g["ColorOFF"] = ColorJson(ColorOFF);
  g["ColorNO"] = ColorJson(ColorNO);
  g["Size0"] = VecJson(Size0);
  g["Size1"] = VecJson(Size1);
  g["Size08"] = VecJson(Size08);
  g["ifPassStage"] = ifPassStage;
  g["IfAdsInit"] = IfAdsInit;
  g["LoadComplete"] = LoadComplete;
  g["UserScreenRatio"] = UserScreenRatio;
  g["InitialLoad"] = InitialLoad;

  nlohmann::json a;
  a["AnsCorrect"] = AnsResultData::AnsCorrect;
  a["CorrectCount"] = AnsResultData::CorrectCount;
  a["score"] = AnsResultData::score;
  a["AnsScore"] = AnsResultData::AnsScore;

  nlohmann::json q;
  q["OtherNum"] = QuestionData.OtherNum;
  q["EnglishList"] = QuestionData.EnglishList;
  q["UserLanList"] = QuestionData.UserLanList;
  q["OtherAnswerList"] = QuestionData.OtherAnswerList;

  nlohmann::json w;
  w["EnglishList"] = WrongWordData::WrongWord.EnglishList;
  w["UserLanList"] = WrongWordData::WrongWord.UserLanList;
  w["WrongCount"] = WrongWordData::WrongWord.WrongCount;

  nlohmann::json c;
  c["AllStar_M1"] = CountScore::AllStar_M1;
  c["AllScore_M1"] = CountScore::AllScore_M1;
  c["AllStar_NewNormal"] = CountScore::AllStar_NewNormal;
  c["AllScore_NewNormal"] = CountScore::AllScore_NewNormal;
  c["AllStar_M2"] = CountScore::AllStar_M2;
  c["AllScore_M2"] = CountScore::AllScore_M2;
  c["AllStar_Mode4"] = CountScore::AllStar_Mode4;
  c["AllScore_Mode4"] = CountScore::AllScore_Mode4;

  nlohmann::json m;
  m["TempOldStageStar"] = GameData::TempOldStageStar;
  m["TempNewStageStar"] = GameData::TempNewStageStar;

  return {{"GameData", g}, {"AnsResultData", a}, {"QuestionData", q},
          {"WrongWord", w}, {"CountScore", c},   {"Main_Menu", m}};
}

void GameData::ResetForTests() {
  CurMap = 1;
  CurStage = 1;
  GameMode = 1;
  UserLanguage.reset();
  MaxWrongBookCount = 120;
  isChangeLan = false;
  MaxStage = 40;
  IfCountScore = false;
  IfPLayWrongWord = false;
  IfLoadStageData = false;
  IfLoadWrongBook = false;
  PlayerLastPlayMap = 0;
  WWGameMode = 0;
  ifGetNewStar = false;
  RuruCount = 1;
  ColorON = Color{1, 1, 1, 1};
  ColorOFF = Color{0.6f, 0.6f, 0.6f, 1};
  ColorNO = Color{0, 0, 0, 0};
  Size0 = Vec3{0, 0, 0};
  Size1 = Vec3{1, 1, 1};
  Size08 = Vec3{0.85f, 0.85f, 0.85f};
  ifPassStage = false;
  IfAdsInit = false;
  // Emptied in place: screens may hold references to the lists.
  QuestionData.OtherNum = 0;
  QuestionData.EnglishList.clear();
  QuestionData.UserLanList.clear();
  QuestionData.OtherAnswerList.clear();
  LoadComplete = false;
  UserScreenRatio = 0;
  InitialLoad = false;

  AnsResultData::AnsCorrect.fill(false);
  AnsResultData::CorrectCount = 0;
  AnsResultData::score = 0;
  AnsResultData::AnsScore = 0;

  CountScore::AllStar_M1 = CountScore::AllScore_M1 = 0;
  CountScore::AllStar_NewNormal = CountScore::AllScore_NewNormal = 0;
  CountScore::AllStar_M2 = CountScore::AllScore_M2 = 0;
  CountScore::AllStar_Mode4 = CountScore::AllScore_Mode4 = 0;

  WrongWordData::WrongWord.EnglishList.clear();
  WrongWordData::WrongWord.UserLanList.clear();
  WrongWordData::WrongWord.WrongCount.clear();

  GameData::TempOldStageStar = 0;
  GameData::TempNewStageStar = 0;
}
