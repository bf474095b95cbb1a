/*
 * Holds the rules that turn device facts, stored settings and the current round into answers for
 * the screens: language, screen class, hats, volumes, maps, keys and files to wait for. Most state
 * sits in the running game's GameData, reached through Current, while lasting choices are read
 * from Prefs. Language and screen ratio are worked out on first need and then cached, so callers
 * needn't wait for DataInitialLoad. Two constant tables, for screen bands and game modes, drive
 * the lookups, and DescribeState reports the whole as JSON.
 */
#include "Script/Data/GameData.h"

#include <algorithm>
#include <charconv>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/ContentStream.h"
#include "Engine/Core/Log.h"
#include "Engine/Device/Device.h"
#include "Engine/Render/TextRenderer.h"
#include "Engine/Scene/Widget.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/AnsResultData.h"
#include "Script/Data/CountScore.h"
#include "Script/Data/StoredValues.h"
#include "Script/Data/WrongWordData.h"

namespace {

// to_chars writes the shortest text that reads back as the same float, whatever the locale; 32
// characters are ample for it. It adds no terminating zero, so the string is built from the end
// pointer.
std::string FloatText(float v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

float MeasureRatio() {
  int w = Device::ScreenWidth();
  int h = Device::ScreenHeight();
  // Zero stands for not measured: ScreenRatio tries again when it finds it.
  if (h <= 0) return 0;
  return static_cast<float>(w) / static_cast<float>(h);
}

// A braced list of plain numbers becomes a JSON array, here red, green, blue, alpha.
nlohmann::json ColorJson(const Color& c) { return {c.r, c.g, c.b, c.a}; }
nlohmann::json VecJson(const Vec3& v) { return {v.x, v.y, v.z}; }

}  // namespace

// Runs once per game, guarded by InitialLoad. The language is taken from the device only while
// FirstLanDetect is 0; on later starts UserLanguage is left alone here and ResolveUserLanguage
// fills it from the stored UserLan.
void GameData::DataInitialLoad() {
  GameData& d = Current();
  if (d.InitialLoad) return;
  Device::SetTargetFrameRate(60);
  if (Prefs::GetInt("FirstLanDetect", 0) == 0) {
    if (Device::IsSimplifiedChinese()) {
      d.UserLanguage = "CN";
      // The number is the index into the codes of ResolveUserLanguage: 0 TW, 1 CN, 2 JP. Text and
      // number must be changed together.
      Prefs::SetInt("UserLan", 1);
    } else {
      d.UserLanguage = "TW";
      Prefs::SetInt("UserLan", 0);
    }
    Prefs::SetInt("FirstLanDetect", 1);
  }
  Prefs::Save();
  d.UserScreenRatio = MeasureRatio();
  Log::Write("UserScreenRatio=" + FloatText(d.UserScreenRatio));
  d.InitialLoad = true;
  Log::Write("初始化完畢!");
}

namespace {

// One band of width to height ratios; above is its exclusive lower limit, and the band before it
// in the table sets its upper one.
struct ClassBand {
  ScreenClass screenClass;
  const char* label;
  float above;
};
// Widest first. Single-precision thresholds, all strictly greater: a ratio
// of exactly 1.85f is still "16:9"; the last band takes every other ratio.
constexpr ClassBand kClassBands[] = {
    {ScreenClass::Over18_9, "Over 18:9", 2.0f}, {ScreenClass::W18_9, "18:9", 1.85f}, {ScreenClass::W16_9, "16:9", 1.7f},
    {ScreenClass::W16_10, "16:10", 1.58f},      {ScreenClass::W3_2, "3:2", 1.46f},   {ScreenClass::W4_3, "4:3", 0.0f},
};

}  // namespace

// The first match wins, so the table must stay sorted from wide to narrow. A 1920 by 1080 screen
// gives about 1.78: not above 2.0 or 1.85, but above 1.7, so 16:9. Zero and NaN pass no test and
// fall through to 4:3.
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

// Measured once and cached, so a later change of window size doesn't alter the result while the
// stored ratio is nonzero.
float GameData::ScreenRatio() {
  GameData& d = Current();
  if (d.UserScreenRatio == 0) d.UserScreenRatio = MeasureRatio();
  return d.UserScreenRatio;
}

bool GameData::IsPhone() {
  // The shorter side makes the result independent of rotation. Dividing by the pixel ratio removes
  // the display density: 1170 by 2532 pixels at ratio 3 gives 390, which is compared with
  // kPhoneSide.
  const float side = static_cast<float>(std::min(Device::ScreenWidth(), Device::ScreenHeight())) / Device::PixelRatio();
  return Device::TouchScreen() && side > 0 && side < kPhoneSide;
}

float GameData::MinTouch() {
  const float h = static_cast<float>(Device::ScreenHeight());
  // The finger size grows with pixel density and shrinks with screen height: at ratio 3 and height
  // 1080 it is kFinger times 2. Without touch or a valid height it is 0, and the minimum of 80
  // applies.
  const float finger = Device::TouchScreen() && h > 0 ? kFinger * Device::PixelRatio() * 720 / h : 0;
  return std::max(80.0f, finger);
}

// Copies the bands in table order, and passes ratio, overlays and touch size as functions, so they
// are evaluated when called and not fixed here.
ScreenClasses GameData::ScreenClassesForScenes() {
  ScreenClasses out;
  for (const ClassBand& b : kClassBands) out.table.bands.push_back({b.label, b.above, true});
  out.table.overlays = {"phone"};
  out.ratio = &GameData::ScreenRatio;
  out.overlaysNow = [] { return IsPhone() ? std::vector<std::string>{"phone"} : std::vector<std::string>{}; };
  out.minTouch = &GameData::MinTouch;
  return out;
}

ScreenClass GameData::GetScreenClass() {
  ScreenClass c = ClassOfRatio(ScreenRatio());
  Log::Write(ScreenClassLabel(c));
  return c;
}

int GameData::UserLanIndex() {
  int lan = Prefs::GetInt("UserLan", 0);
  // A stored value outside 0 to 2 counts as 0, which also keeps the index into kCodes in range.
  return (lan >= 0 && lan <= 2) ? lan : 0;
}

// Works the language out once and caches it in UserLanguage; a changed UserLan setting shows only
// after that field is cleared or set as well. The reference points into the running game's data,
// so it follows later changes.
const std::optional<std::string>& GameData::ResolveUserLanguage() {
  GameData& d = Current();
  if (!d.UserLanguage) {
    static const char* const kCodes[] = {"TW", "CN", "JP"};
    // Before the first start has looked at the device, the device's script is
    // the player's: pictures set up before that (the title's logo) must not
    // show the other one.
    if (!Prefs::HasKey("UserLan") && Prefs::GetInt("FirstLanDetect", 0) == 0)
      d.UserLanguage = Device::IsSimplifiedChinese() ? "CN" : "TW";
    else
      d.UserLanguage = kCodes[UserLanIndex()];
  }
  return d.UserLanguage;
}

bool GameData::IsSimplified() {
  const auto& lan = ResolveUserLanguage();
  // Only CN counts; both TW and JP give false.
  return lan && *lan == "CN";
}

int GameData::CurrentCatDeco() {
  int deco = Prefs::GetInt("CatDeco", 0);
  return (deco >= 0 && deco < kHatCount) ? deco : 0;  // an unknown hat is none, not the nearest
}

void GameData::ApplyVolumes(AudioPlayer* music, AudioPlayer* effects) {
  // A missing setting counts as on, as does any value but 0. Music plays at 0.8 so that it stays
  // below the effects at 1.0.
  if (music) music->SetVolume(Prefs::GetInt("VolBG", 1) != 0 ? 0.8f : 0.0f);
  if (effects) effects->SetVolume(Prefs::GetInt("VolSE", 1) != 0 ? 1.0f : 0.0f);
}

// Gives all the listed widgets the same hat. Number 0, or one outside the known range, hides them;
// 3 shows them with the sprite C3. Null entries are skipped.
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

// Uses the stored hat and returns the number applied, after the range check.
int GameData::SetCatDeco(const std::vector<Widget*>& hats) {
  int deco = CurrentCatDeco();
  SetCatDeco(hats, deco);
  return deco;
}

// Five stages share a map: stage 5 is on map 1, stage 6 gives 5 / 5 + 1 = 2, and stage 35 gives 34
// / 5 + 1 = 7. The upper limit matters from stage 41, which the formula would put on map 9.
int GameData::MapOfStage(int stage) {
  if (stage <= 5) return 1;
  if (stage >= 36) return 8;
  return (stage - 1) / 5 + 1;
}

namespace {

// Ties a mode to its storage key prefixes, log name and quiz scene. The prefixes name saved data:
// changing one would leave existing stars or scores unread.
struct ModeNames {
  int mode;
  const char* starKey;
  const char* scoreKey;
  const char* logName;
  const char* scene;
};
constexpr ModeNames kModes[] = {
    {GameModes::Easy, "M1Star", "M1Score", "EASY", "Scene_GameMode1"},
    {GameModes::Normal, "Star_Nor", "Score_Nor", "Normal", "Scene_GameMode2"},
    {GameModes::Hard, "M2Star", "M2Score", "HARD", "Scene_GameMode2"},
    {GameModes::Listening, "M4Star", "M4Score", "聽力", "Scene_GameMode3"},
};
// An unknown mode gets empty key prefixes and the first quiz scene, so callers still have a scene
// to open.
constexpr ModeNames kUnknownMode{0, "", "", "", "Scene_GameMode1"};

// The reference is to a constant table entry, so it stays valid for the whole run.
const ModeNames& NamesOf(int gameMode) {
  for (const ModeNames& m : kModes)
    if (m.mode == gameMode) return m;
  return kUnknownMode;
}

}  // namespace

std::string GameData::StarKeyPrefix(int gameMode) { return NamesOf(gameMode).starKey; }
std::string GameData::ScoreKeyPrefix(int gameMode) { return NamesOf(gameMode).scoreKey; }
std::string GameData::GameModeLogName(int gameMode) { return NamesOf(gameMode).logName; }
std::string GameData::QuizSceneOf(int gameMode) { return NamesOf(gameMode).scene; }

// Lists what must have arrived before the round starts. Ten question words give 30 entries, a
// picture and two voices each; the font comes last. The listening round adds one picture per
// distractor.
std::vector<std::string> GameData::RoundFiles() {
  const GameData& game = Current();
  std::vector<std::string> files;
  for (const auto& w : game.QuestionData.EnglishList)
    for (const char* folder : {"LoadImage/word/", "Sound/Voice/", "Sound/VoiceSlow/"}) files.push_back(folder + w);
  // The distractors are words on cards, except in the listening round, whose
  // cards are pictures; no round says a distractor. Waiting for their voices
  // (or, elsewhere, their pictures) would fetch a whole stage's package per
  // distractor before the round could start.
  if (game.GameMode == GameModes::Listening)
    for (const auto& w : game.QuestionData.OtherAnswerList) files.push_back("LoadImage/word/" + w);
  // The round's meanings are drawn with the interface face of the player's
  // script. While that is on its way, its cut to what a first round draws
  // comes first, and that is what is waited for.
  const bool simplified = TextRenderer::Simplified();
  const std::string face = TextRenderer::Face(simplified);
  // If the full font has already arrived, or isn't on its way, the full face itself is listed.
  files.push_back(ContentStream::Arriving(face) ? TextRenderer::RoundFace(simplified) : face);
  return files;
}

int GameData::StageStarSum(int stage) {
  int sum = 0;
  // A stage not yet played in a mode has no stored value and adds 0.
  for (int mode : GameModes::kAll) sum += StoredValues::Get(StarKey(mode, stage), 0);  // 0..3 each
  return sum;
}

// Reads the fields as they are and avoids the getters that fill caches, so taking a snapshot
// doesn't change the language or ratio it reports.
nlohmann::json GameData::DescribeState() {
  const GameData& d = Current();
  nlohmann::json g;
  g["CurMap"] = d.CurMap;
  g["CurStage"] = d.CurStage;
  g["GameMode"] = d.GameMode;
  // Null until something has resolved the language.
  g["UserLanguage"] = d.UserLanguage ? nlohmann::json(*d.UserLanguage) : nlohmann::json(nullptr);
  g["MaxWrongBookCount"] = MaxWrongBookCount;
  g["isChangeLan"] = d.isChangeLan;
  g["MaxStage"] = MaxStage;
  g["IfCountScore"] = d.IfCountScore;
  g["IfPLayWrongWord"] = d.IfPLayWrongWord;
  g["IfLoadStageData"] = d.IfLoadStageData;
  g["IfLoadWrongBook"] = d.IfLoadWrongBook;
  g["PlayerLastPlayMap"] = d.PlayerLastPlayMap;
  g["WWGameMode"] = d.WWGameMode;
  g["ifGetNewStar"] = d.ifGetNewStar;
  g["RuruCount"] = d.RuruCount;
  g["ColorON"] = ColorJson(ColorON);
  g["ColorOFF"] = ColorJson(ColorOFF);
  g["ColorNO"] = ColorJson(ColorNO);
  g["Size0"] = VecJson(Size0);
  g["Size1"] = VecJson(Size1);
  g["Size08"] = VecJson(Size08);
  g["ifPassStage"] = d.ifPassStage;
  g["IfAdsInit"] = d.IfAdsInit;
  g["LoadComplete"] = d.LoadComplete;
  g["UserScreenRatio"] = d.UserScreenRatio;
  g["InitialLoad"] = d.InitialLoad;

  nlohmann::json a;
  a["AnsCorrect"] = AnsResultData::Current().AnsCorrect;
  a["CorrectCount"] = AnsResultData::Current().CorrectCount;
  a["score"] = AnsResultData::Current().score;
  a["AnsScore"] = AnsResultData::Current().AnsScore;

  nlohmann::json q;
  q["OtherNum"] = d.QuestionData.OtherNum;
  q["EnglishList"] = d.QuestionData.EnglishList;
  q["UserLanList"] = d.QuestionData.UserLanList;
  q["OtherAnswerList"] = d.QuestionData.OtherAnswerList;

  nlohmann::json w;
  w["EnglishList"] = WrongWordData::WrongWord().EnglishList;
  w["UserLanList"] = WrongWordData::WrongWord().UserLanList;
  w["WrongCount"] = WrongWordData::WrongWord().WrongCount;

  nlohmann::json c;
  c["AllStar_M1"] = CountScore::Current().AllStar_M1;
  c["AllScore_M1"] = CountScore::Current().AllScore_M1;
  c["AllStar_NewNormal"] = CountScore::Current().AllStar_NewNormal;
  c["AllScore_NewNormal"] = CountScore::Current().AllScore_NewNormal;
  c["AllStar_M2"] = CountScore::Current().AllStar_M2;
  c["AllScore_M2"] = CountScore::Current().AllScore_M2;
  c["AllStar_Mode4"] = CountScore::Current().AllStar_Mode4;
  c["AllScore_Mode4"] = CountScore::Current().AllScore_Mode4;

  nlohmann::json m;
  // These two are fields of GameData, though the result lists them under Main_Menu.
  m["TempOldStageStar"] = GameData::Current().TempOldStageStar;
  m["TempNewStageStar"] = GameData::Current().TempNewStageStar;

  // Each inner pair starts with a string, so the JSON library builds an object here, not an array.
  return {{"GameData", g},  {"AnsResultData", a}, {"QuestionData", q},
          {"WrongWord", w}, {"CountScore", c},    {"Main_Menu", m}};
}
