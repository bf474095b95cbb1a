/*
 * Keeps the log of played rounds, in memory and as JSON text, and works out from it how well each
 * word is known. Recent rounds are kept whole, while older ones are folded into word tallies and
 * day totals, so the present standing is the stored tallies with the kept rounds applied on top,
 * oldest first. The in-game functions reach the history through Loaded(), which reads the file
 * again when the data path changes. RecordThisRound has to run before SaveRound, which writes what
 * memory holds at that moment.
 */
#include "Script/Data/PlayHistory.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "Engine/Core/Log.h"
#include "Engine/Store/DataFolder.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/AnsResultData.h"
#include "Script/Data/GameData.h"
#include "Script/Data/Profiles.h"
#include "Script/Data/WrongWordData.h"

namespace {

using nlohmann::json;

constexpr size_t kMaxWordBytes = 64;
constexpr size_t kMaxWordsPerRound = 20;

// Totals stop at a billion: a hand-made file must not overflow them.
constexpr int kTotalCap = 1 << 30;
// The sum is made in 64 bits: two totals at the cap add up to 2^31, which an int cannot hold, and
// come out as 2^30 again.
void Add(int& total, int more) { total = static_cast<int>(std::min<int64_t>(int64_t{total} + more, kTotalCap)); }

struct State {
  _PlayHistory history;
  bool loaded = false;
  std::string path;  // the file the history in memory belongs to
};
State& S() {
  static State s;
  return s;
}

// Applies one round to the tallies; rounds must come in the order played, because a miss wipes the
// streak built before it. Words that left the notebook are handled after the answers: a word at
// replayRight 2, answered right in a replay and let go, goes to 3, then back to 0 with learned
// set. Should it return to the notebook, it has to earn its way out afresh.
void Apply(std::map<std::string, WordTally>& words, const RoundRecord& r) {
  for (size_t i = 0; i < r.words.size() && i < r.right.size(); ++i) {
    WordTally& t = words[r.words[i]];
    Add(t.asked, 1);
    if (r.right[i]) {
      Add(t.right, 1);
      t.streak = std::min(t.streak + 1, 1000);
      if (r.replay) t.replayRight = std::min(t.replayRight + 1, 1000);
    } else {
      t.streak = 0;
      t.replayRight = 0;
      t.learned = false;
    }
  }
  for (const std::string& w : r.left) {
    WordTally& t = words[w];
    t.learned = true;
    t.replayRight = 0;
  }
}

// A word counts as known after two right answers in a row, the same test Summarise uses for its
// total.
int KnownIn(const std::map<std::string, WordTally>& words) {
  int n = 0;
  for (const auto& [w, t] : words) n += t.streak >= 2;
  return n;
}

// Works on a copy, since h.words must hold the folded rounds alone; storing the result there would
// count the kept rounds twice.
std::map<std::string, WordTally> Standing(const _PlayHistory& h) {
  std::map<std::string, WordTally> words = h.words;
  for (const RoundRecord& r : h.rounds) Apply(words, r);
  return words;
}

// The limit is in bytes, not characters, so accented or Chinese text reaches it sooner.
bool IsWord(const json& j) {
  return j.is_string() && !j.get_ref<const std::string&>().empty() &&
         j.get_ref<const std::string&>().size() <= kMaxWordBytes;
}

// Leaves out unchanged on failure. A missing key, a value out of range and a fraction are all
// refused, even 3.0, which the JSON library reads as a float.
bool ReadInt(const json& o, const char* key, int lo, int hi, int& out) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_number_integer()) return false;
  const int64_t v = it->get<int64_t>();
  if (v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

// An absent key is accepted when the list is optional, as Serialise leaves out an empty "left".
bool ReadWords(const json& o, const char* key, std::vector<std::string>& out, bool required) {
  auto it = o.find(key);
  if (it == o.end()) return !required;
  if (!it->is_array() || it->size() > kMaxWordsPerRound) return false;
  for (const auto& w : *it) {
    if (!IsWord(w)) return false;
    out.push_back(w.get<std::string>());
  }
  return true;
}

bool ReadRound(const json& o, RoundRecord& r) {
  if (!o.is_object()) return false;
  auto when = o.find("when");
  // ParseDate looks at the first ten characters, so the clock part after the date is not checked
  // beyond the length limit below.
  if (when == o.end() || !when->is_string() || !PlayHistory::ParseDate(when->get<std::string>())) return false;
  r.when = when->get<std::string>();
  if (r.when.size() > 19) return false;
  auto replay = o.find("replay");
  if (replay == o.end() || !replay->is_boolean()) return false;
  r.replay = replay->get<bool>();
  if (!ReadInt(o, "stage", 0, 40, r.stage) || !ReadInt(o, "mode", 0, 99, r.mode) ||
      !ReadInt(o, "score", 0, 100000, r.score) || !ReadInt(o, "stars", 0, 3, r.stars) ||
      !ReadInt(o, "seconds", 0, 86400, r.seconds))
    return false;
  if (!ReadWords(o, "words", r.words, true) || !ReadWords(o, "left", r.left, false)) return false;
  auto right = o.find("right");
  if (right == o.end() || !right->is_string()) return false;
  const std::string& marks = right->get_ref<const std::string&>();
  // One mark per word, in the same order: three words with "101" mean right, wrong, right. A
  // different length would pair answers with the wrong words.
  if (marks.size() != r.words.size()) return false;
  for (char c : marks) {
    if (c != '0' && c != '1') return false;
    r.right.push_back(c == '1');
  }
  return true;
}

// Unlike a round's "when", the date must be exactly ten characters, because Fold compares it as
// text with the first ten characters of a round's time.
bool ReadDay(const json& o, DayTotal& d) {
  if (!o.is_object()) return false;
  auto date = o.find("date");
  if (date == o.end() || !date->is_string() || date->get_ref<const std::string&>().size() != 10 ||
      !PlayHistory::ParseDate(date->get<std::string>()))
    return false;
  d.date = date->get<std::string>();
  constexpr int kBig = 1 << 30;
  return ReadInt(o, "rounds", 0, kBig, d.rounds) && ReadInt(o, "seconds", 0, kBig, d.seconds) &&
         ReadInt(o, "asked", 0, kBig, d.asked) && ReadInt(o, "right", 0, kBig, d.right) &&
         ReadInt(o, "known", 0, kBig, d.known) && d.right <= d.asked;
}

// The array holds asked, right, streak, replayRight and learned, in the order Serialise writes
// them; both sides must change together.
bool ReadTally(const json& o, WordTally& t) {
  if (!o.is_array() || o.size() != 5) return false;
  constexpr int64_t kBig = 1 << 30;
  for (size_t i = 0; i < 4; ++i)
    if (!o[i].is_number_integer() || o[i].get<int64_t>() < 0 || o[i].get<int64_t>() > kBig) return false;
  if (!o[4].is_boolean()) return false;
  t.asked = o[0].get<int>();
  t.right = o[1].get<int>();
  t.streak = o[2].get<int>();
  t.replayRight = o[3].get<int>();
  t.learned = o[4].get<bool>();
  return t.right <= t.asked;
}

// Writes compactly with non-ASCII characters escaped. Invalid UTF-8 is replaced, where the
// library's default would throw in the middle of a save.
std::string Dump(const json& j) { return j.dump(-1, ' ', true, json::error_handler_t::replace); }

// The history's part of a save. Made again from the history in memory
// should it have to wait for a later save; should another child's files be
// in use by then, from what it was now.
DataFolder::SaveItem HistoryToSave(const State& s) {
  DataFolder::SaveItem item;
  const std::string path = s.path, text = PlayHistory::Serialise(s.history);
  item.file = {path, text, PlayHistory::IsHistoryText, PlayHistory::kMaxBytes};
  // The address serves as the owner's identity. The state is a static that is assigned in place,
  // so the address stays the same across reloads and Forget can name the same owner.
  item.owner = &s.history;
  // Path and text are captured by value, so the retry does not depend on the State passed in still
  // holding this child's history.
  item.again = [path, text] {
    const State& now = S();
    return DataFolder::FileWrite{path, now.loaded && now.path == path ? PlayHistory::Serialise(now.history) : text,
                                 PlayHistory::IsHistoryText, PlayHistory::kMaxBytes};
  };
  return item;
}

State& Loaded() {
  State& s = S();
  const std::string path = DataFolder::PathOf(PlayHistory::kFileName);
  // The path is compared as well as the flag: when another child's folder comes into use, the
  // history in memory belongs to the wrong file and is read anew.
  if (s.loaded && s.path == path) return s;
  s = State{};
  s.loaded = true;
  s.path = path;
  // Without a path the history stays empty and lives in memory.
  if (path.empty()) return s;
  const std::string name = PlayHistory::kFileName;
  std::string restored = DataFolder::RestoreIfMissing(path, PlayHistory::IsHistoryText, PlayHistory::kMaxBytes);
  if (!restored.empty()) Log::Write("PlayHistory: " + name + " is missing; restored from " + restored);
  // A save that could be neither finished nor undone when the folder was
  // opened: its history is the one the child last played.
  const auto pending = DataFolder::PendingTexts(DataFolder::Root(), Profiles::SaveChecks());
  // Comes before the normal read, so that a readable pending history wins over the file on disk.
  // It is handed back to be saved later and the save is reported as failed, since it has not
  // reached its file yet.
  if (auto it = pending.find(name); it != pending.end() && PlayHistory::Parse(it->second, s.history)) {
    DataFolder::KeepUnsaved(HistoryToSave(s));
    DataFolder::ReportSave(false);
    Log::Write("PlayHistory: the history is taken from the unfinished save in " + DataFolder::Root());
    return s;
  }
  if (!DataFolder::Exists(name)) return s;  // none yet: the first round starts it
  auto text = DataFolder::ReadText(name, PlayHistory::kMaxBytes);
  if (text && PlayHistory::Parse(*text, s.history)) return s;
  // Damaged: kept aside, never written over, and the newest good copy used.
  const std::string moved = DataFolder::MoveAside(name);
  restored =
      moved.empty() ? "" : DataFolder::RestoreNewestBackup(path, PlayHistory::IsHistoryText, PlayHistory::kMaxBytes);
  auto again = restored.empty() ? std::nullopt : DataFolder::ReadText(name, PlayHistory::kMaxBytes);
  // The restored copy is parsed as well. When that fails, restored is cleared so that the log line
  // tells of a new history.
  if (!again || !PlayHistory::Parse(*again, s.history)) {
    s.history = _PlayHistory{};
    restored.clear();
  }
  Log::Write("PlayHistory: " + name + " is unreadable, moved aside as " +
             (moved.empty() ? "(failed: " + DataFolder::LastError() + ")" : moved) +
             (restored.empty() ? "; starting a new history" : "; restored from " + restored));
  return s;
}

}  // namespace

// ---- Dates ------------------------------------------------------------------------------

// Civil dates to day numbers and back (proleptic Gregorian calendar).
int64_t PlayHistory::DayNumber(LocalDate d) {
  // Years are counted from March, which puts the leap day last, and grouped into eras of 400 years
  // or 146097 days. For 1970-01-01: y is 1969, era 4, yoe 369, doy 306 and doe 135080, so 4 *
  // 146097 + 135080 - 719468 = 0.
  const int64_t y = d.year - (d.month <= 2);
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (d.month + (d.month > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

LocalDate PlayHistory::FromDayNumber(int64_t z) {
  z += 719468;
  // Division truncates toward zero, so negative values are shifted first to land in the era below.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // mp counts months from March as 0. Day number 0 gives doy 306 and mp 10, which is January, and
  // the year goes up by one because January and February belong to the March year before.
  const int64_t mp = (5 * doy + 2) / 153;
  LocalDate d;
  d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  d.year = static_cast<int>(yoe + era * 400 + (d.month <= 2));
  return d;
}

std::string PlayHistory::DateText(LocalDate d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return buf;
}

// Reads the first ten characters and ignores what follows, so it takes both a plain date and a
// round's date with its clock.
std::optional<LocalDate> PlayHistory::ParseDate(std::string_view text) {
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto num = [&](size_t at, size_t n, int& out) {
    out = 0;
    for (size_t i = at; i < at + n; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      out = out * 10 + (text[i] - '0');
    }
    return true;
  };
  LocalDate d;
  if (!num(0, 4, d.year) || !num(5, 2, d.month) || !num(8, 2, d.day)) return std::nullopt;
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) return std::nullopt;
  // Day numbers run on past a month's end, so a day that does not exist comes back as another: 31
  // April returns as 1 May and is refused.
  const LocalDate back = FromDayNumber(DayNumber(d));
  if (back.month != d.month || back.day != d.day) return std::nullopt;  // 31 April
  return d;
}

std::string PlayHistory::Now() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&now, &tm);
  char clock[16];
  std::strftime(clock, sizeof clock, "%H:%M:%S", &tm);
  return DateText(Device::Today()) + " " + clock;
}

// ---- The file ---------------------------------------------------------------------------

bool PlayHistory::Parse(std::string_view text, _PlayHistory& out) {
  // Emptied first, so a refused text leaves an empty history and not the old one. Entries gather
  // in h and are moved out at the end: one bad round, day or word refuses the whole text.
  out = _PlayHistory{};
  if (text.size() > kMaxBytes) return false;
  // The last argument turns exceptions off; broken JSON comes back as a discarded value.
  json j = json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  auto format = j.find("format");
  auto version = j.find("version");
  if (format == j.end() || *format != kFormat || version == j.end() || !version->is_number_integer() ||
      version->get<int64_t>() != kVersion)
    return false;
  _PlayHistory h;
  auto rounds = j.find("rounds");
  auto days = j.find("days");
  auto words = j.find("words");
  if (rounds == j.end() || !rounds->is_array() || days == j.end() || !days->is_array() || words == j.end() ||
      !words->is_object())
    return false;
  for (const auto& o : *rounds) {
    RoundRecord r;
    if (!ReadRound(o, r)) return false;
    h.rounds.push_back(std::move(r));
  }
  for (const auto& o : *days) {
    DayTotal d;
    if (!ReadDay(o, d)) return false;
    h.days.push_back(std::move(d));
  }
  for (const auto& [w, o] : words->items()) {
    WordTally t;
    if (w.empty() || w.size() > kMaxWordBytes || !ReadTally(o, t)) return false;
    h.words[w] = t;
  }
  Fold(h);  // a file from a game with a larger bound
  out = std::move(h);
  return true;
}

// Runs the full Parse and drops the result, so the check on saves and backups cannot drift from
// what loading accepts.
bool PlayHistory::IsHistoryText(const std::string& text) {
  _PlayHistory ignored;
  return Parse(text, ignored);
}

std::string PlayHistory::Serialise(const _PlayHistory& h) {
  // A round a line: the file stays readable, and a diff of two saves small.
  std::string out =
      "{\"format\":\"" + std::string(kFormat) + "\",\"version\":" + std::to_string(kVersion) + ",\n\"rounds\":[";
  // The first entry gets a bare line break and later ones a comma before it, so the array has no
  // trailing comma.
  const char* sep = "\n";
  for (const RoundRecord& r : h.rounds) {
    json o = json::object();
    std::string marks;
    for (bool b : r.right) marks += b ? '1' : '0';
    o["when"] = r.when;
    o["stage"] = r.stage;
    o["mode"] = r.mode;
    o["replay"] = r.replay;
    o["score"] = r.score;
    o["stars"] = r.stars;
    o["seconds"] = r.seconds;
    o["words"] = r.words;
    o["right"] = marks;
    if (!r.left.empty()) o["left"] = r.left;
    out += sep + Dump(o);
    sep = ",\n";
  }
  out += "],\n\"days\":[";
  sep = "\n";
  for (const DayTotal& d : h.days) {
    json o = {{"date", d.date},   {"rounds", d.rounds}, {"seconds", d.seconds},
              {"asked", d.asked}, {"right", d.right},   {"known", d.known}};
    out += sep + Dump(o);
    sep = ",\n";
  }
  json words = json::object();
  for (const auto& [w, t] : h.words) words[w] = json::array({t.asked, t.right, t.streak, t.replayRight, t.learned});
  out += "],\n\"words\":" + Dump(words) + "}\n";
  return out;
}

// Moves the oldest rounds into the tallies and day totals through the same Apply that Standing
// uses, so what is known about a word does not change when its rounds are folded.
void PlayHistory::Fold(_PlayHistory& h, size_t maxRounds, size_t maxDays) {
  if (h.rounds.size() > maxRounds) {
    const size_t fold = h.rounds.size() - maxRounds;
    for (size_t i = 0; i < fold; ++i) {
      const RoundRecord& r = h.rounds[i];
      Apply(h.words, r);
      const std::string date = r.when.substr(0, 10);
      // Compared with the last day alone, to keep days in the order played. If the clock is set
      // back, a date can therefore appear twice.
      if (h.days.empty() || h.days.back().date != date) h.days.push_back(DayTotal{date});
      DayTotal& d = h.days.back();
      Add(d.rounds, 1);
      Add(d.seconds, r.seconds);
      Add(d.asked, static_cast<int>(r.words.size()));
      for (bool b : r.right) Add(d.right, b);
      // Overwritten by each folded round of the day, so it ends as the count after the day's last
      // folded one.
      d.known = KnownIn(h.words);
    }
    h.rounds.erase(h.rounds.begin(), h.rounds.begin() + static_cast<std::ptrdiff_t>(fold));
  }
  // Years of days: the oldest merge into the day after them, totals kept.
  while (h.days.size() > maxDays && h.days.size() >= 2) {
    // The known count is not added: it is a standing at the day's end, not a sum, and the later
    // day's figure already holds it.
    DayTotal& next = h.days[1];
    const DayTotal& old = h.days[0];
    Add(next.rounds, old.rounds);
    Add(next.seconds, old.seconds);
    Add(next.asked, old.asked);
    Add(next.right, old.right);
    h.days.erase(h.days.begin());
  }
}

// ---- In the game ------------------------------------------------------------------------

const _PlayHistory& PlayHistory::Get() { return Loaded().history; }

void PlayHistory::Record(RoundRecord r) {
  _PlayHistory& h = Loaded().history;
  h.rounds.push_back(std::move(r));
  Fold(h);
}

// Builds the record of the round just played and, for a replay, takes the words that have earned
// it out of the notebook. Returns whether the notebook changed, in which case SaveRound has to be
// asked to save it too. Nothing is written to disk here.
bool PlayHistory::RecordThisRound(int stars, int seconds) {
  const GameData& game = GameData::Current();
  const AnsResultData& answers = AnsResultData::Current();
  RoundRecord r;
  r.when = Now();
  r.replay = game.IfPLayWrongWord;
  // A replay of the notebook belongs to no stage and is stored as 0. The clamps here and below
  // keep to the ranges ReadRound accepts, as a single number outside them would make Parse refuse
  // the whole file.
  r.stage = r.replay ? 0 : std::clamp(game.CurStage, 0, 40);
  r.mode = std::clamp(game.GameMode, 0, 99);
  r.score = std::clamp(answers.score, 0, 100000);
  r.stars = std::clamp(stars, 0, 3);
  r.seconds = std::clamp(seconds, 0, 86400);
  const auto& words = game.QuestionData.EnglishList;
  for (size_t i = 0; i < words.size() && i < answers.AnsCorrect.size(); ++i) {
    // Parse refuses a file with an empty or overlong word, so such a word is left out together
    // with its answer, which keeps the two lists in step.
    if (words[i].empty() || words[i].size() > kMaxWordBytes) continue;
    r.words.push_back(words[i]);
    r.right.push_back(answers.AnsCorrect[i]);
  }
  bool notebookChanged = false;
  if (r.replay) {
    // Counted with this round in: the record names the words that leave.
    _PlayHistory with = Get();
    with.rounds.push_back(r);
    // The words come as a separate list, so deleting from the notebook inside the loop does not
    // disturb the iteration. With the option at 3, a word at replayRight 2 that was right this
    // time reaches 3 in the copy and leaves now.
    for (const std::string& w : WordsToLetGo(with, WrongWordData::WrongWord().EnglishList, LetGoAfter())) {
      WrongWordData::DelWrongWord(w);
      r.left.push_back(w);
      notebookChanged = true;
    }
  }
  Record(std::move(r));
  return notebookChanged;
}

void PlayHistory::Forget() {
  DataFolder::ForgetUnsaved(&S().history);  // replaced (an import): nothing of it waits to be saved
  // With loaded false again, the next use reads the file from disk.
  S() = State{};
}

bool PlayHistory::SaveRound(SettingsStore& store, bool withNotebook) {
  State& s = Loaded();
  if (store.Path().empty() || s.path.empty() || DataFolder::PathOf(WrongWordData::kFileName).empty()) {
    // No data folder to speak of (a test's store in memory): each on its own.
    bool ok = !withNotebook || WrongWordData::SaveData();
    // Save stands first so that the settings are still written when the notebook could not be.
    return store.Save() && ok;
  }
  std::error_code ec;
  std::filesystem::create_directories(DataFolder::Root(), ec);
  // Settings, notebook and history go into one SaveProgress call, so that stars, words and rounds
  // are handed over together as one round's progress.
  std::vector<DataFolder::SaveItem> items{store.ToSave()};
  if (withNotebook) items.push_back(WrongWordData::ToSave());
  DataFolder::SaveItem history = HistoryToSave(s);
  items.push_back(std::move(history));
  if (DataFolder::SaveProgress(std::move(items))) return true;
  Log::Write("PlayHistory: the round could not be saved: " + DataFolder::LastError());
  return false;
}

int PlayHistory::LetGoAfter() {
  const int v = Prefs::GetInt(kLetGoKey, 0);
  return v == 2 || v == 3 || v == 5 ? v : 0;
}

// Picks the notebook words whose right answers in replays, counted since their last miss or last
// leaving, have reached the limit. Right answers in ordinary stages do not count toward it. A
// limit of 0 lets nothing go.
std::vector<std::string> PlayHistory::WordsToLetGo(const _PlayHistory& h, const std::vector<std::string>& notebook,
                                                   int after) {
  std::vector<std::string> out;
  if (after <= 0) return out;
  const auto words = Standing(h);
  for (const std::string& w : notebook) {
    auto it = words.find(w);
    if (it != words.end() && it->second.replayRight >= after) out.push_back(w);
  }
  return out;
}

// ---- What the parents' page shows -------------------------------------------------------

HistorySummary PlayHistory::Summarise(const _PlayHistory& h, LocalDate today) {
  HistorySummary s;
  const int64_t last = DayNumber(today);
  // The window holds kDays days with today as the last, hence the + 1.
  const int64_t first = last - kDays + 1;
  s.roundsPerDay.assign(kDays, 0);
  s.knownPerDay.assign(kDays, 0);
  for (int i = 0; i < kDays; ++i) s.dates.push_back(DateText(FromDayNumber(first + i)));
  // Monday of this week (day 0, 1970-01-01, was a Thursday).
  const int64_t monday = last - ((last + 3) % 7 + 7) % 7;

  // Words known over time: (day, known after it) in the order things happened.
  std::vector<std::pair<int64_t, int>> knownAfter;
  auto count = [&](int64_t day, int rounds, int seconds) {
    // Days before the window or after today are left out, which also keeps the index within the
    // list.
    if (day >= first && day <= last) Add(s.roundsPerDay[day - first], rounds);
    if (day == last) Add(s.secondsToday, seconds);
    // For day 0, a Thursday, monday works out as -3, three days earlier.
    if (day >= monday && day <= last) Add(s.secondsThisWeek, seconds);
  };
  // Days come before rounds because they hold the older, folded play; knownAfter depends on that
  // order.
  for (const DayTotal& d : h.days) {
    const auto date = ParseDate(d.date);
    if (!date) continue;
    count(DayNumber(*date), d.rounds, d.seconds);
    knownAfter.push_back({DayNumber(*date), d.known});
  }
  std::map<std::string, WordTally> words = h.words;
  for (const RoundRecord& r : h.rounds) {
    // Applied before the date is looked at, so a round whose date cannot be read still counts for
    // its words.
    Apply(words, r);
    const auto date = ParseDate(r.when);
    if (!date) continue;
    count(DayNumber(*date), 1, r.seconds);
    knownAfter.push_back({DayNumber(*date), KnownIn(words)});
  }
  // A day shows what was known at its end: the last entry on or before it
  // (entries come in the order they happened, whatever the clock said).
  for (int i = 0; i < kDays; ++i) {
    // A day without play carries the earlier figure on: with entries of 3 on day 10 and 5 on day
    // 12, day 11 shows 3, and days before the first entry show 0.
    int known = 0;
    for (const auto& [day, k] : knownAfter)
      if (day <= first + i) known = k;
    s.knownPerDay[i] = known;
  }
  for (const auto& [w, t] : words) {
    s.met += t.asked > 0;
    s.known += t.streak >= 2;
    s.learned += t.learned;
    if (t.asked > t.right) s.mostMissed.push_back({w, t.asked - t.right});
  }
  // The map hands words over in sorted order and the stable sort keeps it, so equally missed words
  // stay alphabetical and the cut to ten gives the same list every time.
  std::stable_sort(s.mostMissed.begin(), s.mostMissed.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  if (s.mostMissed.size() > 10) s.mostMissed.resize(10);
  s.words = std::move(words);
  return s;
}
