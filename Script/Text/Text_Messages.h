// The messages for grown-ups outside the child's screens: the command line's
// progress export and import, a word pack's check, and the game's start.
// Each is said in English and in traditional and simplified Chinese; "{}"
// in a message stands for the values given with it, in order.
#pragma once
#include <initializer_list>
#include <string>

class Text_Messages {
 public:
  enum class Id {
    // Progress files: export and import.
    ProgressNotOurs,
    ProgressTooLarge,
    NotARegularFile,
    ProgressOtherVersion,
    SettingNotANumber,
    TooManySettings,
    NotebookDamaged,
    HistoryDamaged,
    NotebookUnreadable,
    HistoryUnreadable,
    TextNotStorable,
    CannotWriteProgress,
    ProgressSaved,
    CannotReadFile,
    NoPlaceForProgress,
    ImportNotSaved,
    ProgressLoaded,
    // A word pack's stage files.
    StageTooLarge,
    StageEmpty,
    StageNotUtf8,
    StageCarriageReturns,
    StageEndsWithLineFeed,
    StageLineCount,
    LineEmpty,
    LineColumnCount,
    ColumnEmpty,
    ColumnSpaces,
    ColumnUnprintable,
    EnglishInvalid,
    EnglishAgainInFile,
    EnglishAgainInPack,
    TraditionalHasSimplified,
    SimplifiedHasTraditional,
    MeaningNotChinese,
    // A word pack's folder.
    MoreProblems,
    NoFolder,
    NoScriptTables,
    NotAStageFile,
    NoStageFiles,
    StageTooLargeToRead,
    StageUnreadable,
    NotAPackName,
    // The four columns of a stage file, named in messages.
    ColumnEnglish,
    ColumnTraditional,
    ColumnSimplified,
    ColumnJapanese,
    // A problem's place: a file, or a line of it.
    FileLine,
    Problem,
    // The check's last line.
    PackValid,
    PackProblems,
    // The game's start and the import beside a running game.
    GameIsOpen,
    AlreadyRunning,
    CannotLock,
  };
  // A message, or a value put into one, in the three languages.
  struct Said {
    std::string en, tw, cn;
    Said(std::string all) : en(all), tw(all), cn(std::move(all)) {}
    Said(const char* all) : Said(std::string(all)) {}
    Said(std::string english, std::string traditional, std::string simplified)
        : en(std::move(english)), tw(std::move(traditional)), cn(std::move(simplified)) {}
    const std::string& Chinese(bool simplified) const { return simplified ? cn : tw; }
  };
  static Said Get(Id id, std::initializer_list<Said> values = {});
};
