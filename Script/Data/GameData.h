// The state of one run of the game that outlives scene changes (one per
// session), the one-time start-up step, screen classes, stage numbering and
// the store keys.
// Nothing here is saved: progress lives in the settings store.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Engine/Core/Types.h"
#include "Engine/Scene/ScreenClass.h"
#include "Script/Data/VocabularyData.h"

class AudioPlayer;
class Widget;

// The four ways of playing, by the numbers the game has always kept them
// under (GameData::GameMode, the stored keys' families, the logs).
namespace GameModes {
enum : int { Easy = 1, Hard = 2, Listening = 4, Normal = 22 };
// In the order stars and scores are summed over them.
constexpr int kAll[] = {Easy, Normal, Hard, Listening};
}  // namespace GameModes

// The six width classes; layouts are drawn for W16_9.
enum class ScreenClass { Over18_9, W18_9, W16_9, W16_10, W3_2, W4_3 };

class GameData {
 public:
  // The running game's (Session.h). The static functions below act on it.
  static GameData& Current();

  int CurMap = 1;
  int CurStage = 1;
  int GameMode = 1;
  // "TW", "CN" or "JP"; unset until resolved from "UserLan".
  std::optional<std::string> UserLanguage;
  bool isChangeLan = false;
  bool IfCountScore = false;
  bool IfPLayWrongWord = false;
  bool IfLoadStageData = false;
  bool IfLoadWrongBook = false;
  int PlayerLastPlayMap = 0;
  int WWGameMode = 0;
  bool ifGetNewStar = false;
  // The open stage's star count before and after the last round: the map
  // animates from one to the other; pausing out or a finished round clears them.
  int TempOldStageStar = 0;
  int TempNewStageStar = 0;
  int RuruCount = 1;
  bool ifPassStage = false;
  bool IfAdsInit = false;
  VocabularyData QuestionData;
  bool LoadComplete = false;
  float UserScreenRatio = 0;
  bool InitialLoad = false;

  static constexpr int MaxWrongBookCount = 120;
  static constexpr int MaxStage = 40;
  static constexpr Color ColorON{1, 1, 1, 1};
  static constexpr Color ColorOFF{0.6f, 0.6f, 0.6f, 1};
  static constexpr Color ColorNO{0, 0, 0, 0};
  static constexpr Vec3 Size0{0, 0, 0};
  static constexpr Vec3 Size1{1, 1, 1};
  static constexpr Vec3 Size08{0.85f, 0.85f, 0.85f};

  // Start-up of the run (frame rate, first-start language, screen ratio).
  // Only the first call does anything.
  static void DataInitialLoad();

  // Classifies UserScreenRatio (measuring it first if still 0) and logs the label.
  static ScreenClass GetScreenClass();
  static const char* ScreenClassLabel(ScreenClass c);
  // The class of a ratio, without logging or storing anything.
  static ScreenClass ClassOfRatio(float ratio);
  // UserScreenRatio, measured first if still 0.
  static float ScreenRatio();
  // A phone: a touch screen whose short side is under kPhoneSide CSS pixels
  // (a tablet's is 700 or more). Its layout is laid over its width class's
  // (a widget's "phone" entry), with every control at least a finger wide.
  static constexpr float kPhoneSide = 500;
  // A child's fingertip, in CSS pixels: about 10 mm on any phone.
  static constexpr float kFinger = 60;
  static bool IsPhone();
  // The least touch area each way, in canvas units: a finger on a touch
  // screen (111 units on a phone 390 CSS pixels tall), never under the
  // engine's 80.
  static float MinTouch();
  // The same classes for the scene files' layouts: the scene measures and
  // logs its class as GetScreenClass does.
  static ScreenClasses ScreenClassesForScenes();

  // UserLanguage, filled from "UserLan" on first use.
  static const std::optional<std::string>& ResolveUserLanguage();
  static bool IsSimplified();  // the resolved language is "CN"
  // "UserLan" as a column index 0..2; anything else reads as 0.
  static int UserLanIndex();

  // The player's sound switches ("VolBG", "VolSE") on a screen's players:
  // the music at 0.8 or silent, the effects at full or silent. Either may be null.
  static void ApplyVolumes(AudioPlayer* music, AudioPlayer* effects);

  // The worn hat: 0 hides every hat image, n shows them all with
  // "LoadImage/Clothes/C<n>". Null entries are skipped.
  static void SetCatDeco(const std::vector<Widget*>& hats, int decoNum);
  // The same with the stored "CatDeco"; returns the hat number used.
  static int SetCatDeco(const std::vector<Widget*>& hats);
  // "CatDeco" as a hat number 0..32; anything else reads as 0.
  static int CurrentCatDeco();
  static constexpr int kHatCount = 33;

  // Stage numbering: 8 map pages of 5 stages.
  static int StageOf(int map, int num) { return num + map * 5 - 5; }
  static int MapOfStage(int stage);

  // Of a way of playing (GameModes); an unknown one gives "" (its scene: the picture quiz's).
  static std::string StarKeyPrefix(int gameMode);
  static std::string ScoreKeyPrefix(int gameMode);
  static std::string StarKey(int gameMode, int stage) { return StarKeyPrefix(gameMode) + std::to_string(stage); }
  static std::string ScoreKey(int gameMode, int stage) { return ScoreKeyPrefix(gameMode) + std::to_string(stage); }
  static std::string GameModeLogName(int gameMode);
  static std::string QuizSceneOf(int gameMode);
  // What the round's questions show and say, beyond its screen: its words'
  // pictures and voices, the listening round's distractor pictures and the
  // interface face of the player's script, last (on the web they may still
  // be on their way).
  static std::vector<std::string> RoundFiles();
  // The star sum (0..12) of a stage over its four ways of playing.
  static int StageStarSum(int stage);

  // Everything the script driver reports about the game-wide state.
  static nlohmann::json DescribeState();
};
