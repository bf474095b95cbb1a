/*
 * Turns tab-separated word files into the questions of a round and a shuffled pool of wrong
 * answers to put beside them. A stage round takes its questions from the stage file and its pool
 * from a numbered distractor file, while a replay takes them from the notebook and from three
 * random stages. Questions are drawn before the pool, because an empty pool is refilled from them.
 * Each pool load also reads the pairs of words to keep apart, which the offer methods consult when
 * a quiz picks a distractor. The teaching panel's load skips the drawing and keeps file order.
 */
#include "Script/Data/VocabularyData.h"

#include <algorithm>
#include <set>

#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Res/Resources.h"
#include "Script/Data/GameData.h"
#include "Script/Data/WordPacks.h"
#include "Script/Data/WrongWordData.h"

namespace {

// Moves `count` random entries (fewer if the list is shorter) from the
// working list to the target, each pick from what is left.
void Draw(std::vector<std::string>& from, std::vector<std::string>& to, size_t count) {
  // Limiting the count first means the list cannot run empty inside the loop, so the random index
  // has an entry to hit.
  count = std::min(count, from.size());
  for (size_t k = 0; k < count; ++k) {
    int i = Random::Range(0, static_cast<int>(from.size()));
    // The move leaves a hollow string behind, so the same index must be erased before the next
    // pick.
    to.push_back(std::move(from[i]));
    from.erase(from.begin() + i);
  }
}

// The same for word and meaning lists that must stay paired.
void DrawPairs(std::vector<std::string>& words, std::vector<std::string>& meanings, std::vector<std::string>& toWords,
               std::vector<std::string>& toMeanings, size_t count) {
  // Both lists use one index for each pick and lose that index together; this is what keeps a word
  // with its meaning.
  count = std::min({count, words.size(), meanings.size()});
  for (size_t k = 0; k < count; ++k) {
    int i = Random::Range(0, static_cast<int>(std::min(words.size(), meanings.size())));
    toWords.push_back(std::move(words[i]));
    toMeanings.push_back(std::move(meanings[i]));
    words.erase(words.begin() + i);
    meanings.erase(meanings.begin() + i);
  }
}

// A round always has ten questions when there is anything to ask: a list
// shorter than ten is drawn whole, then drawn again for the remaining
// questions, so a damaged word file repeats words instead of leaving the
// quiz screens short of questions.
void DrawRound(std::vector<std::string> words, std::vector<std::string> meanings, std::vector<std::string>& toWords,
               std::vector<std::string>& toMeanings, size_t count) {
  // Each pass draws from fresh copies, so a list entry comes back only after the whole list has
  // been used. With 4 words and a count of 10 the passes add 4, 4 and 2. With no words the loop is
  // skipped, as it could never reach the count.
  size_t n = std::min(words.size(), meanings.size());
  words.resize(n);
  meanings.resize(n);
  while (n > 0 && toWords.size() < count) {
    auto w = words;
    auto m = meanings;
    DrawPairs(w, m, toWords, toMeanings, count - toWords.size());
  }
}

std::string StagePath(int stage) { return "VocabularyData/stage" + std::to_string(stage); }

// A stage's word file: the chosen word pack's when it has a valid one.
std::optional<std::string> StageText(int stage) {
  if (auto text = WordPacks::StageText(stage)) return text;
  return Resources::Text(StagePath(stage));
}

void LogSkipped(const StageWords& w, const std::string& what) {
  if (w.skipped > 0)
    Log::Write("VocabularyData: " + std::to_string(w.skipped) + " line(s) of " + what +
               " lack a word or the meaning column, left out");
}

}  // namespace

WordTable VocabularyData::ParseWordText(std::string_view text) {
  WordTable table;
  size_t start = 0;
  // A text ending in a line feed gives one last empty line here, which is dropped. At the end of
  // the text, end becomes the size and start one more than that, which stops the loop.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) {
      std::vector<std::string> cols;
      size_t c = 0;
      // A line with n tabs gives n + 1 columns, empty ones included, so column 0 exists in every
      // stored line and callers read cols[0] without a size check.
      while (true) {
        size_t tab = line.find('\t', c);
        if (tab == std::string_view::npos) {
          cols.emplace_back(line.substr(c));
          break;
        }
        cols.emplace_back(line.substr(c, tab - c));
        c = tab + 1;
      }
      table.lines.push_back(std::move(cols));
    }
    start = end + 1;
  }
  return table;
}

StageWords VocabularyData::ParseStageText(std::string_view text, int column) {
  StageWords out;
  if (column < 1 || column > 3) column = 1;
  // The loop binds to a member of the returned table, which keeps the whole temporary alive until
  // the loop ends; the strings can therefore be moved out of it.
  for (auto& cols : ParseWordText(text).lines) {
    // Column 2 needs at least three columns in the line. A column that is present but empty is not
    // counted as skipped.
    if (cols[0].empty() || static_cast<int>(cols.size()) <= column) {
      ++out.skipped;
      continue;
    }
    out.english.push_back(std::move(cols[0]));
    out.meaning.push_back(std::move(cols[column]));
  }
  return out;
}

std::vector<std::string> VocabularyData::ParseOtherText(std::string_view text) {
  std::vector<std::string> out;
  for (auto& cols : ParseWordText(text).lines)
    if (!cols[0].empty()) out.push_back(std::move(cols[0]));
  return out;
}

int VocabularyData::DistractorFileOf(int stage) {
  // Entry 0 is a filler so that the stage number is the index: stage 6 uses file 13, stage 11 uses
  // file 3.
  static const int kTable[41] = {0, 1, 2, 3, 4,  5,  13, 1,  6,  4,  5,  // 1..10
                                 3, 1, 4, 2, 6,  7,  5,  8,  13, 14,     // 11..20
                                 1, 4, 2, 7, 6,  9,  4,  11, 8,  18,     // 21..30
                                 1, 7, 5, 8, 12, 17, 10, 15, 16, 14};    // 31..40
  if (stage < 1 || stage > 40) return 0;
  return kTable[stage];
}

// "VocabularyData/apart": a word, then tab-separated the words it must never
// stand beside on one question; the content lists each pair both ways.
void VocabularyData::LoadApart() {
  // Cleared before the file is looked up, so without the file no words are kept apart. Several
  // lines for one word add up in its set.
  apart_.clear();
  auto text = Resources::Text("VocabularyData/apart");
  if (!text) return;
  for (auto& cols : ParseWordText(*text).lines)
    if (cols.size() > 1) apart_[cols[0]].insert(cols.begin() + 1, cols.end());
}

bool VocabularyData::MayOffer(const std::string& answer, const std::string& other) const {
  if (other == answer) return false;
  // Only the answer's own entry is consulted, so a pair listed one way would be kept apart one
  // way.
  auto it = apart_.find(answer);
  return it == apart_.end() || !it->second.count(other);
}

int VocabularyData::NextOffer(const std::string& answer, int from, const std::string& besides) const {
  const int n = static_cast<int>(OtherAnswerList.size());
  // An empty pool or a start outside it returns `from` unchanged, so the result is an index only
  // if `from` was one.
  if (n == 0 || from < 0 || from >= n) return from;
  for (int k = 0; k < n; ++k) {
    // With 5 entries and from = 3 the order is 3, 4, 0, 1, 2: each entry is tried once.
    const int i = (from + k) % n;
    if (OtherAnswerList[i] != besides && MayOffer(answer, OtherAnswerList[i])) return i;
  }
  return from;
}

int VocabularyData::DrawOffer(const std::string& answer, const std::string& besides) const {
  const int n = static_cast<int>(OtherAnswerList.size());
  // The 0 returned here is no valid index; a caller must know the pool has entries before using
  // it.
  if (n == 0) return 0;
  constexpr int kDraws = 20;
  int i = 0;
  for (int k = 0; k < kDraws; ++k) {
    i = Random::Range(0, n);
    if (OtherAnswerList[i] != besides && MayOffer(answer, OtherAnswerList[i])) return i;
  }
  // The scan reaches every entry, so a permitted word is found if there is one. If there is none,
  // the result is the last entry drawn, which may be the answer itself or `besides`.
  return NextOffer(answer, i, besides);
}

int VocabularyData::DistinctOthers(const std::string& except1, const std::string& except2) const {
  // The set makes a word that occurs twice in the pool count once.
  std::set<std::string> seen;
  for (const auto& w : OtherAnswerList)
    if (w != except1 && w != except2) seen.insert(w);
  return static_cast<int>(seen.size());
}

void VocabularyData::LoadData(int stage) {
  if (auto text = StageText(stage)) {
    _LoadData(*text);
  } else {
    Log::Write("無VocabularyData資料");
  }
  // Must follow the questions: if the distractor file yields nothing, the pool is filled from
  // EnglishList.
  checkUseWhichData(stage);
}

void VocabularyData::_LoadData(const std::string& text) {
  EnglishList.clear();
  UserLanList.clear();
  // Column 0 holds the English word, so language index 0 reads column 1.
  StageWords w = ParseStageText(text, GameData::UserLanIndex() + 1);
  LogSkipped(w, "the stage file");
  if (w.english.size() < static_cast<size_t>(kRoundSize))
    Log::Write("VocabularyData: the stage file has only " + std::to_string(w.english.size()) +
               " usable words, some are asked twice");
  DrawRound(std::move(w.english), std::move(w.meaning), EnglishList, UserLanList, kRoundSize);
}

void VocabularyData::checkUseWhichData(int stage) {
  int k = DistractorFileOf(stage);
  // A stage outside 1..40 gives 0, and the number set earlier stays in use.
  if (k > 0) OtherNum = k;
  LoadOtherData(stage, OtherNum);
}

void VocabularyData::LoadOtherData(int /*stage*/, int otherNum) {
  std::string base = "VocabularyData/other";
  if (GameData::Current().GameMode == GameModes::Listening) {
    Log::Write("聽力模式");
    base = "VocabularyData/Lother";
  }
  std::string path = base + std::to_string(otherNum);
  auto text = Resources::Text(path);
  // A missing file is passed on as empty text, so the pool of an earlier round is cleared and the
  // fallback below takes over.
  _LoadOtherData(text ? *text : std::string());
  LoadApart();
  if (OtherAnswerList.empty()) FallBackPool(path);
}

// Without distractors the quizzes have nothing to put beside the answer:
// the round's own words stand in (the quizzes skip the one being asked).
void VocabularyData::FallBackPool(const std::string& what) {
  Log::Write("VocabularyData: no distractors in " + what + ", using the round's words");
  // Draw empties the list it takes from, so it works on a copy and the questions stay in place.
  std::vector<std::string> work = EnglishList;
  OtherAnswerList.clear();
  Draw(work, OtherAnswerList, work.size());
}

void VocabularyData::_LoadOtherData(const std::string& text) {
  OtherAnswerList.clear();
  std::vector<std::string> work = ParseOtherText(text);
  // Drawing the whole list at random is the shuffle.
  Draw(work, OtherAnswerList, work.size());
  GameData::Current().IfLoadStageData = true;
}

void VocabularyData::MeaningsInCurrentScript(const std::vector<std::string>& english,
                                             std::vector<std::string>& meanings) {
  const size_t column = static_cast<size_t>(GameData::UserLanIndex() + 1);
  const size_t n = std::min(english.size(), meanings.size());
  // For each word, `found` holds the best meaning so far and `exact` marks it as final. If stage 3
  // lists the word with another meaning and stage 9 with the recorded one, stage 3's meaning is
  // noted first, then replaced by stage 9's and locked.
  std::vector<std::string> found(n);
  std::vector<bool> exact(n, false);
  for (int stage = 1; stage <= GameData::MaxStage; ++stage) {
    auto text = StageText(stage);
    if (!text) continue;
    for (const auto& cols : ParseWordText(*text).lines) {
      // Lines with no text in the wanted column are passed over, so a recorded meaning is not
      // replaced by an empty one.
      if (cols.size() <= column || cols[0].empty() || cols[column].empty()) continue;
      for (size_t i = 0; i < n; ++i) {
        if (exact[i] || english[i] != cols[0]) continue;
        // A word in two lists with two meanings keeps the one it was missed with.
        if (std::find(cols.begin() + 1, cols.end(), meanings[i]) != cols.end()) {
          found[i] = cols[column];
          exact[i] = true;
        } else if (found[i].empty()) {
          found[i] = cols[column];
        }
      }
    }
  }
  for (size_t i = 0; i < n; ++i)
    if (!found[i].empty()) meanings[i] = found[i];
}

void VocabularyData::LoadData_WrongWord() {
  EnglishList.clear();
  UserLanList.clear();
  OtherAnswerList.clear();

  const auto& book = WrongWordData::WrongWord();
  size_t n = std::min(book.EnglishList.size(), book.UserLanList.size());
  if (n < static_cast<size_t>(kRoundSize))
    Log::Write("VocabularyData: the notebook holds only " + std::to_string(n) + " words for a replay");
  // DrawRound takes its lists by value, so the notebook's own lists are copied and stay whole.
  DrawRound(book.EnglishList, book.UserLanList, EnglishList, UserLanList, kRoundSize);

  // Ten distractors from each of three stages of the first 29.
  const int stages[3] = {Random::Range(1, 10), Random::Range(10, 20), Random::Range(20, 30)};
  std::vector<std::string> columns[3];
  for (int s = 0; s < 3; ++s) {
    auto text = StageText(stages[s]);
    if (!text) {
      Log::Write("無VocabularyData資料");
      continue;
    }
    columns[s] = ParseOtherText(*text);
    if (columns[s].size() < static_cast<size_t>(kRoundSize))
      Log::Write("VocabularyData: stage " + std::to_string(stages[s]) + " has only " +
                 std::to_string(columns[s].size()) + " words for the replay pool");
  }
  std::vector<std::string> work;
  // Takes at most ten words from each column, 30 in all. A short or missing column just adds
  // fewer.
  for (size_t i = 0; i < static_cast<size_t>(kRoundSize); ++i)
    for (const auto& col : columns)
      if (i < col.size()) work.push_back(col[i]);

  // A word the replay must keep away from a question leaves the pool; words
  // of the other stages of the first 29 take the places it leaves.
  LoadApart();
  // One set for all the questions: the pool is shared, so a word kept apart from a single question
  // leaves it for the whole round.
  std::set<std::string> apart;
  for (const auto& w : EnglishList)
    if (auto it = apart_.find(w); it != apart_.end()) apart.insert(it->second.begin(), it->second.end());
  // Measured before the removal, so the refill replaces only what was taken out: if 2 of 30 words
  // go, 2 are drawn. Places left by a short stage are not filled.
  const size_t want = work.size();
  std::erase_if(work, [&](const std::string& w) { return apart.count(w) > 0; });
  if (work.size() < want) {
    Log::Write("VocabularyData: the replay pool keeps " + std::to_string(want - work.size()) +
               " word(s) away from its questions");
    std::vector<std::string> spare, shuffled;
    for (int s = 1; s < 30; ++s) {
      // These three stages have already given their words.
      if (s == stages[0] || s == stages[1] || s == stages[2]) continue;
      if (auto text = StageText(s)) {
        auto words = ParseOtherText(*text);
        words.resize(std::min(words.size(), static_cast<size_t>(kRoundSize)));
        // Leaves out words that must stay apart and words already in the pool, so that a
        // replacement adds a new choice.
        for (auto& w : words)
          if (!apart.count(w) && std::find(work.begin(), work.end(), w) == work.end()) spare.push_back(std::move(w));
      }
    }
    Draw(spare, shuffled, want - work.size());
    for (auto& w : shuffled) work.push_back(std::move(w));
  }
  // Shuffled once more, or the replacements would all stand at the end and the rest in column
  // order.
  Draw(work, OtherAnswerList, work.size());
  if (OtherAnswerList.empty()) FallBackPool("the replay's stages");
  GameData::Current().IfLoadStageData = true;
}

void VocabularyData::TeachLoad(int stage) {
  // Goes back to true only in _TeachLoad, after the lists are filled. Without a stage file it
  // stays false and the lists are not touched.
  GameData::Current().LoadComplete = false;
  auto text = StageText(stage);
  Log::Write("Stage=" + std::to_string(stage));
  if (text) {
    _TeachLoad(*text);
  } else {
    Log::Write("無VocabularyData資料");
  }
}

void VocabularyData::_TeachLoad(const std::string& text) {
  EnglishList.clear();
  UserLanList.clear();
  StageWords w = ParseStageText(text, GameData::UserLanIndex() + 1);
  LogSkipped(w, "the stage file");
  EnglishList = std::move(w.english);
  UserLanList = std::move(w.meaning);
  GameData::Current().LoadComplete = true;
}
