// The screens' own words that are not numbered messages (Text_GameMessage):
// each in traditional and in simplified Chinese, chosen by the player's
// script.
#pragma once
#include <string>

class Text_Screens {
 public:
  enum class Id {
    Loading,         // the title's and the loading screen's bar, before "… N%"
    NotebookReplay,  // a replay's stage label, in the round and on the result page
    HatLabel,        // the cat room's worn hat, before its name
    ModeEasy,        // the start menu's description of each way of playing
    ModeNormal,
    ModeHard,
    ModeListening,
    SavesFailing,     // the save notice: progress cannot be written
    SavesWorking,     // ... and can again
    ComingSoon,       // a settings tab with no addresses set
    NoWordPack,       // the settings panel's word pack: none chosen
    NoProgressFiles,  // the import found no progress file in the folder
    PackRejected,     // after a pack's name: it has problems and was not chosen
    ImportAskBefore,  // the import's question, before and after the file's name
    ImportAskAfter,
    ProfileNameHint,         // the profile editor, on a device that types on screen
    ProfileNew,              // the slot after the last child: a new one
    ProfileOnly,             // the panel's title while there is one child only
    ProfileAddChild,         // the button that goes to the new one
    ProfileAdd,              // its button
    ProfileSave,             // the button for a child already there
    ProfileDefaultName,      // a child not named yet, before its number
    ProfileRemoveAskBefore,  // the first question before removing, around the name
    ProfileRemoveAskAfter,
    ProfileRemoveAgainBefore,  // ... and the second
    ProfileRemoveAgainAfter,
    NameKitten,  // the animal names a tap on the name goes through, in order
    NameBunny,
    NameBear,
    NameFox,
    NameTiger,
    NamePanda,
    NameDuckling,
    NameDolphin,
    ReviewContinue,  // under the word review's way out
    VideoForCoins,   // the offers of a video for coins: the result page's and the chick's
    ParentsTitle,    // the parents' page: its title
    ParentsChild,    // a child with no profile
    ParentsMet,      // the four figures
    ParentsKnown,
    ParentsToPractise,
    ParentsLearned,
    ParentsPlayedToday,      // the time played: today, before its minutes
    ParentsMinutesThisWeek,  // ... and this week, after its minutes
    ParentsMinutes,
    ParentsSavePicture,  // the page's picture: the button, and how its saving went
    ParentsNotSaved,
    ParentsSaved,
    ParentsLast30Days,  // the chart and its key
    ParentsRoundsADay,
    ParentsModePicture,  // the star table's ways of playing, and its key
    ParentsModeLetters,
    ParentsModeSpelling,
    ParentsModeListening,
    ParentsStars,
    ParentsMissedMost,  // the words missed most
    ParentsNoMissed,
    ParentsNotebookKeeps,  // the notebook option: words stay, or leave after N right replays
    ParentsNotebookLetGoBefore,
    ParentsNotebookLetGoAfter,
    GateAsk,     // the parents' gate: its question, before the three numbers
    GateDigit0,  // ... written as these (the same in both scripts)
    GateDigit1,
    GateDigit2,
    GateDigit3,
    GateDigit4,
    GateDigit5,
    GateDigit6,
    GateDigit7,
    GateDigit8,
    GateDigit9,
    DownloadedBefore,  // the web page's export: around the file's name
    DownloadedAfter,
    LanguageTW,  // the settings panel's current language, in its own script
    LanguageCN,
    LanguageJP,
    OfflineReady,    // the settings panel: the whole game is on this device
    OfflineFilling,  // ... or the rest is still arriving
  };
  // In the player's script (GameData::IsSimplified).
  static const char* Get(Id id);
  static const char* Get(Id id, bool simplified);
};
