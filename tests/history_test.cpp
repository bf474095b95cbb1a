// The play history: its file, its bound (old rounds folded, nothing the
// parents' page shows lost), what the page works out of it, and the
// notebook's let-go option that reads it.
#include "Script/Data/AnsResultData.h"
#include "Script/Data/PlayHistory.h"
#include "Script/Data/WrongWordData.h"
#include "support/data_fixture.h"

namespace {

// Builds one play record from a list of words and a string of marks, one mark per word: with cat
// and dog, "10" means cat right and dog wrong. The tests string such records into histories, which
// they fold, summarise, write out and parse again, first in memory and at the end through files in
// the data folder. A replay gets stage 0, a stage round stage 1.
RoundRecord Round(const std::string& when, std::vector<std::string> words, std::string marks, bool replay = false,
                  int seconds = 60) {
  RoundRecord r;
  r.when = when;
  r.stage = replay ? 0 : 1;
  r.mode = 1;
  r.replay = replay;
  r.score = 500;
  r.stars = 1;
  r.seconds = seconds;
  r.words = std::move(words);
  // Any character but '1' counts as a wrong answer. The length is not checked here, so the caller
  // must give as many marks as words.
  for (char c : marks) r.right.push_back(c == '1');
  return r;
}

// Three weeks of play over six words, some missed, some known.
_PlayHistory Weeks() {
  // Makes 25 rounds: one for each of 21 days, plus a replay on days 5, 10, 15 and 20. They are
  // added oldest first.
  _PlayHistory h;
  const std::vector<std::string> a{"cat", "dog", "egg"}, b{"dog", "fish", "hat"};
  for (int day = 1; day <= 21; ++day) {
    char date[32];
    std::snprintf(date, sizeof date, "2026-12-%02d 17:30:00", day);
    // Odd days use the first list and even days the second. On every third day the miss moves from
    // the last word to the first, so the words end up with different runs of right answers.
    h.rounds.push_back(Round(date, day % 2 ? a : b, day % 3 ? "110" : "011", false, 40 + day));
    if (day % 5 == 0) h.rounds.push_back(Round(date, {"egg", "hat"}, "10", true, 30));
  }
  return h;
}

// Fixed, so that the thirty-day chart and the week, which starts on Monday the 21st, do not depend
// on the day the tests are run.
constexpr LocalDate kToday{2026, 12, 24};  // a Thursday

// Compares field by field, so a failure names the figure that folding changed.
void ExpectSameSummary(const HistorySummary& a, const HistorySummary& b) {
  EXPECT_EQ(a.met, b.met);
  EXPECT_EQ(a.known, b.known);
  EXPECT_EQ(a.roundsPerDay, b.roundsPerDay);
  EXPECT_EQ(a.knownPerDay, b.knownPerDay);
  EXPECT_EQ(a.secondsToday, b.secondsToday);
  EXPECT_EQ(a.secondsThisWeek, b.secondsThisWeek);
  EXPECT_EQ(a.mostMissed, b.mostMissed);
  EXPECT_EQ(a.words, b.words);
}

TEST(PlayHistoryFold, FoldingOldRoundsChangesNothingThePageShows) {
  const _PlayHistory whole = Weeks();
  const HistorySummary expected = PlayHistory::Summarise(whole, kToday);
  // From folding everything, through keeping one or seven, to folding only the oldest of the 25
  // rounds.
  for (size_t keep : {size_t{0}, size_t{1}, size_t{7}, whole.rounds.size() - 1}) {
    SCOPED_TRACE(keep);
    _PlayHistory h = whole;
    PlayHistory::Fold(h, keep);
    EXPECT_EQ(h.rounds.size(), keep);
    // Folded rounds live on as counts in the day totals: with seven kept, the days must add up to
    // 18.
    int rounds = 0;
    for (const DayTotal& d : h.days) rounds += d.rounds;
    EXPECT_EQ(rounds + h.rounds.size(), whole.rounds.size()) << "no round dropped";
    ExpectSameSummary(PlayHistory::Summarise(h, kToday), expected);
    // And it survives the file.
    _PlayHistory back;
    ASSERT_TRUE(PlayHistory::Parse(PlayHistory::Serialise(h), back));
    EXPECT_EQ(back, h);
  }
}

TEST(PlayHistoryFold, TooManyDaysMergeAndKeepTheirTotals) {
  _PlayHistory h;
  for (int i = 0; i < 5; ++i)
    h.days.push_back({PlayHistory::DateText(PlayHistory::FromDayNumber(20000 + i)), 2, 100, 10, 7, i});
  // The day limit is passed as 3 here; five days must shrink to three.
  PlayHistory::Fold(h, PlayHistory::kMaxRounds, 3);
  ASSERT_EQ(h.days.size(), 3u);
  // The three oldest days became one: 3 x 2 rounds, 3 x 100 seconds and 3 x 7 right answers. The
  // two newer days fill the other places.
  EXPECT_EQ(h.days[0].rounds, 6);
  EXPECT_EQ(h.days[0].seconds, 300);
  EXPECT_EQ(h.days[0].right, 21);
  // The merged entry carries the date of the latest day in it, 20002, not the first.
  EXPECT_EQ(h.days[0].date, PlayHistory::DateText(PlayHistory::FromDayNumber(20002)));
}

TEST(PlayHistoryFile, DamagedTextsAreRefused) {
  _PlayHistory h;
  h.rounds.push_back(Round("2026-12-01 10:00:00", {"cat", "dog"}, "10"));
  const std::string good = PlayHistory::Serialise(h);
  // Gives the good text with the first match of one piece replaced. A piece that is not found
  // fails the test, so a change of the file's wording cannot leave a case testing nothing.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    size_t at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? t : t.replace(at, from.size(), to);
  };
  // The undamaged text must pass first, or the refusals below would prove nothing about the
  // damage.
  ASSERT_TRUE(PlayHistory::IsHistoryText(good));
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"cut off", good.substr(0, good.size() - 3)},
      {"another format", with("pimo-history", "pimo-progress")},
      {"another version", with("\"version\":1", "\"version\":2")},
      {"marks and words differ", with("\"right\":\"10\"", "\"right\":\"1\"")},
      {"a mark that is not one", with("\"right\":\"10\"", "\"right\":\"1x\"")},
      {"no such date", with("2026-12-01", "2026-04-31")},
      {"negative seconds", with("\"seconds\":60", "\"seconds\":-1")},
      {"stars past three", with("\"stars\":1", "\"stars\":4")},
      {"a settings file", "{\"Money\":5}"},
  };
  for (const auto& [what, text] : cases) EXPECT_FALSE(PlayHistory::IsHistoryText(text)) << what;
}

TEST(PlayHistorySummary, CountsTheLastThirtyDaysAndThisWeek) {
  // Folded days and full rounds are mixed on purpose: the day totals add to the chart, while the
  // words come from the rounds alone.
  _PlayHistory h;
  h.days.push_back({"2026-11-24", 9, 900, 90, 80, 0});  // 30 days before: outside the chart
  h.days.push_back({"2026-11-25", 2, 200, 20, 20, 0});  // the chart's first day
  h.rounds.push_back(Round("2026-12-20 09:00:00", {"cat", "dog"}, "11", false, 100));  // Sunday: last week
  h.rounds.push_back(Round("2026-12-21 09:00:00", {"cat", "dog"}, "10", false, 50));   // Monday
  h.rounds.push_back(Round("2026-12-24 08:00:00", {"cat", "egg"}, "11", false, 20));
  h.rounds.push_back(Round("2026-12-24 19:00:00", {"egg", "dog"}, "11", false, 25));
  const HistorySummary s = PlayHistory::Summarise(h, kToday);
  // Index 0 is 25 November and index 29 is today, so 20 December is index 25.
  ASSERT_EQ(s.dates.size(), 30u);
  EXPECT_EQ(s.dates.front(), "2026-11-25");
  EXPECT_EQ(s.dates.back(), "2026-12-24");
  EXPECT_EQ(s.roundsPerDay.front(), 2);
  EXPECT_EQ(s.roundsPerDay[25], 1);  // 12-20
  EXPECT_EQ(s.roundsPerDay.back(), 2);
  // Today's two rounds, 20 + 25.
  EXPECT_EQ(s.secondsToday, 45);
  // Monday's 50 is added to today's 45; Sunday's 100 belongs to the week before.
  EXPECT_EQ(s.secondsThisWeek, 95);
  // cat: right, right, right -> known; dog: right, wrong, right -> not yet;
  // egg: right, right -> known.
  EXPECT_EQ(s.met, 3);
  // Two right answers in a row make a word known. Dog also has two, but with a miss between them.
  EXPECT_EQ(s.known, 2);
  EXPECT_EQ(s.knownPerDay[25], 0);  // one right answer each is not yet known
  EXPECT_EQ(s.knownPerDay[26], 1);  // cat
  // Nobody played on the 23rd, so the count is carried over from the days before.
  EXPECT_EQ(s.knownPerDay[28], 1);
  EXPECT_EQ(s.knownPerDay.back(), 2);
  // Only words with at least one miss are listed, so cat and egg do not appear.
  ASSERT_EQ(s.mostMissed.size(), 1u);
  EXPECT_EQ(s.mostMissed[0], (std::pair<std::string, int>{"dog", 1}));
}

TEST(PlayHistorySummary, TheTenMostMissedComeMostFirst) {
  _PlayHistory h;
  // Word w is missed w + 1 times, from once for w0 to twelve times for w11. The ten places
  // therefore end at w2, and w0 and w1 fall off.
  for (int w = 0; w < 12; ++w)
    for (int miss = 0; miss <= w; ++miss)
      h.rounds.push_back(Round("2026-12-01 10:00:00", {"w" + std::to_string(w)}, "0"));
  const HistorySummary s = PlayHistory::Summarise(h, kToday);
  ASSERT_EQ(s.mostMissed.size(), 10u);
  EXPECT_EQ(s.mostMissed.front().first, "w11");
  EXPECT_EQ(s.mostMissed.front().second, 12);
  EXPECT_EQ(s.mostMissed.back().first, "w2");
}

// A word leaves the notebook after N right answers in replays counted since
// its last miss; stage rounds do not count, and a miss starts again.
TEST(PlayHistoryLetGo, RightInEnoughReplaysSinceTheLastMiss) {
  const std::vector<std::string> notebook{"cat"};
  struct Case {
    const char* what;
    std::vector<RoundRecord> rounds;
    int after;
    bool leaves;
  };
  const std::string t = "2026-12-01 10:00:00";
  // The number after the rounds is how many right replays are asked for; 0 turns the option off.
  const Case cases[] = {
      {"off", {Round(t, {"cat"}, "1", true), Round(t, {"cat"}, "1", true)}, 0, false},
      {"two replays", {Round(t, {"cat"}, "0"), Round(t, {"cat"}, "1", true), Round(t, {"cat"}, "1", true)}, 2, true},
      {"one replay", {Round(t, {"cat"}, "1", true)}, 2, false},
      {"stage rounds do not count",
       {Round(t, {"cat"}, "1"), Round(t, {"cat"}, "1"), Round(t, {"cat"}, "1", true)},
       2,
       false},
      {"a miss starts again",
       {Round(t, {"cat"}, "1", true), Round(t, {"cat"}, "0", true), Round(t, {"cat"}, "1", true)},
       2,
       false},
      {"five", {Round(t, {"cat"}, "1", true), Round(t, {"cat"}, "1", true), Round(t, {"cat"}, "1", true)}, 5, false},
  };
  for (const Case& c : cases) {
    _PlayHistory h;
    h.rounds = c.rounds;
    // The notebook holds one word, so the size is 1 if it leaves and 0 if it stays.
    EXPECT_EQ(PlayHistory::WordsToLetGo(h, notebook, c.after).size(), c.leaves ? 1u : 0u) << c.what;
  }
}

// Unlike the tests above, these go through the stored history and real files, so they need the
// data folder fixture.
class PlayHistoryStore : public DataTest {};

TEST_F(PlayHistoryStore, ADamagedFileIsMovedAsideAndTheBackupUsed) {
  _PlayHistory h;
  h.rounds.push_back(Round("2026-12-01 10:00:00", {"cat"}, "1"));
  // The backup is written by hand, and the main file below is JSON cut short, so only the backup
  // can supply the round.
  WriteData(std::string(PlayHistory::kFileName) + ".1", PlayHistory::Serialise(h));
  WriteData(PlayHistory::kFileName, "{\"rounds\": [");
  // This read does the repair, so it must come before the checks of the files.
  EXPECT_EQ(PlayHistory::Get(), h);
  const auto files = DataFiles();
  EXPECT_TRUE(std::any_of(files.begin(), files.end(),
                          [](const std::string& f) { return f.rfind("History.json.bad-", 0) == 0; }));
  // The backup's text is back under the main name, not just loaded into memory.
  EXPECT_EQ(ReadData(PlayHistory::kFileName), PlayHistory::Serialise(h));
}

// The round's record, its settings and its misses go down in one save; with
// the option on, a replay's mastered word leaves the notebook in that save.
TEST_F(PlayHistoryStore, ARoundIsSavedWithItsResultAndLetsMasteredWordsGo) {
  // Two right replays since the last miss are now enough for a word to leave.
  Prefs::SetInt(PlayHistory::kLetGoKey, 2);
  WrongWordData::WrongWord() = {{"cat", "dog"}, {"貓", "狗"}, {1, 1}};
  // The first replay: cat has one right answer towards its two, and dog's miss sets it to none.
  PlayHistory::Record(Round("2026-12-01 10:00:00", {"cat", "dog"}, "10", true));
  // From here the game's own state is filled in, as RecordThisRound takes the words and marks from
  // there rather than as arguments.
  GameData::Current().IfPLayWrongWord = true;
  GameData::Current().GameMode = 1;
  GameData::Current().QuestionData.EnglishList = {"cat", "dog"};
  AnsResultData::Current().AnsCorrect = {true, true};
  // Cat reaches two and leaves, while dog has only one since its miss and stays. The result is
  // true when a word was let go.
  EXPECT_TRUE(PlayHistory::RecordThisRound(0, 42));
  ASSERT_TRUE(PlayHistory::SaveRound(Prefs::Store(), true));
  EXPECT_EQ(WrongWordData::WrongWord().EnglishList, std::vector<std::string>{"dog"});
  // Parsed from the disk, so the checks show what was saved and not what is still in memory.
  _PlayHistory onDisk;
  ASSERT_TRUE(PlayHistory::Parse(ReadData(PlayHistory::kFileName), onDisk));
  ASSERT_EQ(onDisk.rounds.size(), 2u);
  // The round itself names the words that left with it, and the summary's learned count comes to 1
  // from this.
  EXPECT_EQ(onDisk.rounds[1].left, std::vector<std::string>{"cat"});
  EXPECT_EQ(onDisk.rounds[1].seconds, 42);
  EXPECT_EQ(PlayHistory::Summarise(onDisk, kToday).learned, 1);
  // The notebook's file must already lack cat, though the test never saves the notebook
  // separately.
  _WrongWordData book;
  WrongWordData::Parse(ReadData(WrongWordData::kFileName), book);
  EXPECT_EQ(book.EnglishList, std::vector<std::string>{"dog"});
  // Off (the default): the notebook keeps every word, as it always did.
  Prefs::SetInt(PlayHistory::kLetGoKey, 0);
  // The same answers again give dog its second right replay since the miss, which would let it go
  // at a setting of 2. With 0 it stays and the result is false.
  EXPECT_FALSE(PlayHistory::RecordThisRound(0, 40));
  EXPECT_EQ(WrongWordData::WrongWord().EnglishList, std::vector<std::string>{"dog"});
}

}  // namespace
