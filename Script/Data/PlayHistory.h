// What a child played: one record per finished round, kept per profile in
// "History.json" beside the settings and the notebook, and written in the
// same save as the round's stars, coins and misses. It is what the parents'
// page reads.
//
// The file stays small: past kMaxRounds records the oldest are folded into
// per-day totals and per-word tallies, so that nothing the page shows is
// ever lost, only the detail of old rounds.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Device/Device.h"

class SettingsStore;

struct RoundRecord {
  std::string when;  // local time, "YYYY-MM-DD HH:MM:SS"
  int stage = 0;     // 1..40; 0 for a notebook replay
  int mode = 0;      // the way of playing: 1, 22, 2 or 4
  bool replay = false;
  int score = 0;
  int stars = 0;
  int seconds = 0;
  std::vector<std::string> words;  // the round's words, in question order
  std::vector<bool> right;         // index for index
  std::vector<std::string> left;   // words that left the notebook after this round
  bool operator==(const RoundRecord&) const = default;
};

// Rounds of one day that were folded away.
struct DayTotal {
  std::string date;  // "YYYY-MM-DD"
  int rounds = 0;
  int seconds = 0;
  int asked = 0;
  int right = 0;
  int known = 0;  // words known at the end of that day
  bool operator==(const DayTotal&) const = default;
};

// One word's answers in folded rounds.
struct WordTally {
  int asked = 0;
  int right = 0;
  int streak = 0;        // right answers in a row at the end (known at 2)
  int replayRight = 0;   // right in notebook replays since it was last missed
  bool learned = false;  // left the notebook as mastered, not missed since
  bool operator==(const WordTally&) const = default;
};

struct _PlayHistory {
  std::vector<RoundRecord> rounds;  // oldest first
  std::vector<DayTotal> days;       // oldest first; all before the first round kept
  std::map<std::string, WordTally> words;
  bool operator==(const _PlayHistory&) const = default;
};

// What the parents' page shows, worked out from a history.
struct HistorySummary {
  int met = 0;      // different words asked at least once
  int known = 0;    // right the last two times they were asked
  int learned = 0;  // left the notebook as mastered
  // The last 30 days, oldest first, today last.
  std::vector<std::string> dates;
  std::vector<int> roundsPerDay;
  std::vector<int> knownPerDay;  // at the end of each day
  int secondsToday = 0;
  int secondsThisWeek = 0;  // since Monday
  // The words missed most often (at most ten), most first.
  std::vector<std::pair<std::string, int>> mostMissed;
  std::map<std::string, WordTally> words;  // every word's standing
};

class PlayHistory {
 public:
  static constexpr const char* kFileName = "History.json";
  static constexpr const char* kFormat = "pimo-history";
  static constexpr int kVersion = 1;
  static constexpr size_t kMaxRounds = 1000;
  static constexpr size_t kMaxDays = 2000;
  static constexpr size_t kMaxBytes = 4u << 20;
  static constexpr int kDays = 30;

  // The history of the profile in use, read on first use (and again once
  // another profile's files are in use).
  static const _PlayHistory& Get();
  // Appends a record (folding the oldest past the bound). Not saved yet.
  static void Record(RoundRecord r);
  // The round that just ended (GameData, AnsResultData), as the result page
  // sees it; with the parents' option on, a replay's mastered words leave
  // the notebook here. True when the notebook changed.
  static bool RecordThisRound(int stars, int seconds);
  // The round's save: the settings store, the notebook when it changed and
  // the history, as one. False when it could not be written (told as any
  // failed save is).
  static bool SaveRound(SettingsStore& store, bool withNotebook);
  // Forget what is in memory: the file is read again on next use (after an
  // import replaced it).
  static void Forget();

  // The parents' option: a word leaves the notebook once it was right in this
  // many notebook replays since it was last missed; 0 = never (the default).
  static constexpr const char* kLetGoKey = "NotebookLetGo";
  static int LetGoAfter();
  // The notebook's words that have now been right in enough replays.
  static std::vector<std::string> WordsToLetGo(const _PlayHistory& h, const std::vector<std::string>& notebook,
                                               int after);

  // Now, as the record wants it: the device's date and the local clock.
  static std::string Now();

  // The file format.
  static bool Parse(std::string_view text, _PlayHistory& out);
  static std::string Serialise(const _PlayHistory& h);
  static bool IsHistoryText(const std::string& text);
  // Folds the oldest rounds while there are more than `maxRounds`.
  static void Fold(_PlayHistory& h, size_t maxRounds = kMaxRounds, size_t maxDays = kMaxDays);
  static HistorySummary Summarise(const _PlayHistory& h, LocalDate today);

  // Dates as day numbers (days since 1970-01-01) and back.
  static int64_t DayNumber(LocalDate d);
  static LocalDate FromDayNumber(int64_t n);
  static std::string DateText(LocalDate d);
  static std::optional<LocalDate> ParseDate(std::string_view text);  // the first ten characters
};
