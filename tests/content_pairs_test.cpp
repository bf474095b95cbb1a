// Content lint: every question has exactly one right answer.
//
// A question's word meets, on one question,
//   - in the picture quiz, every word of its stage's picture pool (otherK),
//   - in the listening quiz, every word of its stage's listening pool (LotherK),
//   - in a notebook replay, every word of stages 1..29 (a replay asks notebook
//     words of any stage beside the words of three of the first 29 stages);
//     a notebook may also hold a word that has left the lists
//     (tools/words/retired.tsv), which the replay keeps away from the words
//     Resources/VocabularyData/apart names for it.
// No such pair may be two names for one thing or a thing and its kind
// (WordNet: shared sense, or one sense above the other among broader terms),
// nor two pictures a child reads as each other (tools/words/confusables.tsv),
// unless tools/words/reviewed.tsv accepts the pair with a reason.
//
// tools/words/pairs.py applies the same rule and lists the pairs to decide;
// tools/words/make_pools.py uses it to keep such words out of the pools.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/word_files.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = fs::path(PIMO_SOURCE_DIR);
const fs::path kData = kRoot / "Resources" / "VocabularyData";
const fs::path kTools = kRoot / "tools" / "words";

constexpr int kLastReplayStage = 29;

// Words of these stages and pools are actions or feelings: looked up as verbs
// or adjectives; every other word as a noun.
const std::set<int> kVerbStages = {20, 40}, kVerbPools = {14};
const std::set<int> kAdjStages = {38}, kAdjPools = {15};


std::vector<std::string> FirstColumn(const fs::path& p) {
  std::vector<std::string> out;
  const std::string text = ReadFile(p);
  if (text.empty()) return out;
  for (const auto& line : Split(text, '\n')) out.push_back(Split(line, '\t')[0]);
  return out;
}

std::vector<std::string> Stage(int n) { return FirstColumn(kData / ("stage" + std::to_string(n))); }
std::vector<std::string> Pool(const std::string& name) { return FirstColumn(kData / name); }

// Words that left the lists, with the part of speech they are looked up in.
std::map<std::string, std::string> Retired() {
  std::map<std::string, std::string> out;
  for (const auto& line : Split(ReadFile(kTools / "retired.tsv"), '\n')) {
    if (line.empty() || line[0] == '#') continue;
    const auto cols = Split(line, '\t');
    out[cols[0]] = cols.size() > 1 && !cols[1].empty() ? cols[1] : "n";
  }
  return out;
}

// The replay's table: a retired word -> the words it must never stand beside.
std::map<std::string, std::set<std::string>> Apart() {
  std::map<std::string, std::set<std::string>> out;
  const std::string text = ReadFile(kData / "apart");
  if (text.empty()) return out;
  for (const auto& line : Split(text, '\n')) {
    const auto cols = Split(line, '\t');
    out[cols[0]].insert(cols.begin() + 1, cols.end());
  }
  return out;
}

using Pair = std::pair<std::string, std::string>;  // ordered: first < second
Pair Key(const std::string& a, const std::string& b) { return a < b ? Pair{a, b} : Pair{b, a}; }

// word<TAB>word<TAB>reason lines; '#' starts a comment line.
std::map<Pair, std::string> ReadPairTable(const fs::path& p, std::vector<std::string>* errors) {
  std::map<Pair, std::string> out;
  std::istringstream in(ReadFile(p));
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (line.empty() || line[0] == '#') continue;
    const auto cols = Split(line, '\t');
    if (cols.size() < 3 || cols[0].empty() || cols[1].empty() || cols[2].empty() || cols[0] == cols[1]) {
      errors->push_back(p.filename().string() + " line " + std::to_string(n) + ": want word, word, reason");
      continue;
    }
    if (!out.emplace(Key(cols[0], cols[1]), cols[2]).second)
      errors->push_back(p.filename().string() + " line " + std::to_string(n) + ": pair listed twice");
  }
  return out;
}

// The WordNet database as Debian's wordnet-base installs it. A word's first
// three senses in its part of speech count (WordNet lists senses by how often
// they are met in text); broader terms are followed through hypernym links,
// not through instance links (a painter named Wood is no kind of artist).
class WordNet {
 public:
  static constexpr size_t kSenses = 3;
  using Synset = std::pair<char, long>;  // part of speech, offset in its data file

  bool Open(const fs::path& dir) {
    static const std::pair<char, const char*> kFiles[] = {{'n', "noun"}, {'v', "verb"}, {'a', "adj"}};
    for (auto [pos, name] : kFiles) {
      std::ifstream index(dir / (std::string("index.") + name));
      if (!index) return false;
      std::string line;
      while (std::getline(index, line)) {
        if (line.empty() || line[0] == ' ') continue;  // the licence at the top
        std::istringstream f(line);
        std::string lemma, p;
        int synsets = 0, pointers = 0;
        f >> lemma >> p >> synsets >> pointers;
        std::string skip;
        for (int i = 0; i < pointers + 2; ++i) f >> skip;  // pointer kinds, sense and tagged counts
        std::vector<long>& offsets = index_[{pos, lemma}];
        long off;
        while (offsets.size() < static_cast<size_t>(synsets) && f >> off) offsets.push_back(off);
      }
      std::ifstream exc(dir / (std::string(name) + ".exc"));
      while (std::getline(exc, line)) {
        std::istringstream f(line);
        std::string form, base;
        if (f >> form >> base) exceptions_.emplace(std::pair{pos, form}, base);
      }
      data_[pos] = dir / (std::string("data.") + name);
      if (!fs::is_regular_file(data_[pos])) return false;
    }
    return true;
  }

  // The senses of a game word ("ice cream", "shoes") in the given parts of speech.
  std::vector<Synset> Senses(const std::string& word, const std::string& parts) const {
    std::vector<Synset> out;
    for (char pos : parts)
      for (const std::string& lemma : Lemmas(pos, word)) {
        const auto& offsets = index_.at({pos, lemma});
        for (size_t i = 0; i < offsets.size() && i < kSenses; ++i)
          if (std::find(out.begin(), out.end(), Synset{pos, offsets[i]}) == out.end()) out.push_back({pos, offsets[i]});
      }
    return out;
  }

  // Every synset above `s` among broader terms.
  const std::set<Synset>& Above(const Synset& s) {
    auto it = above_.find(s);
    if (it != above_.end()) return it->second;
    std::set<Synset> seen;
    std::vector<Synset> todo = {s};
    while (!todo.empty()) {
      Synset cur = todo.back();
      todo.pop_back();
      for (const Synset& h : Hypernyms(cur))
        if (seen.insert(h).second) todo.push_back(h);
    }
    return above_[s] = std::move(seen);
  }

  // "synonyms", "<a> is a broader term for <b>" or the reverse; empty when unrelated.
  std::string Relation(const std::string& a, const std::string& aParts, const std::string& b,
                       const std::string& bParts) {
    const auto sa = Senses(a, aParts), sb = Senses(b, bParts);
    const std::set<Synset> setA(sa.begin(), sa.end()), setB(sb.begin(), sb.end());
    for (const auto& s : sb)
      if (setA.count(s)) return "synonyms";
    for (const auto& s : sb)
      for (const auto& up : Above(s))
        if (setA.count(up)) return a + " is a broader term for " + b;
    for (const auto& s : sa)
      for (const auto& up : Above(s))
        if (setB.count(up)) return b + " is a broader term for " + a;
    return "";
  }

 private:
  // The index entries of a game word: the word itself and its base form, both
  // where both exist ("shoes" is also a word of its own, a situation).
  std::vector<std::string> Lemmas(char pos, const std::string& word) const {
    std::string w = word;
    std::replace(w.begin(), w.end(), ' ', '_');
    // WordNet's index is in lower case ("tv", "t-shirt").
    std::transform(w.begin(), w.end(), w.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::vector<std::string> candidates = {w};
    if (auto e = exceptions_.find({pos, w}); e != exceptions_.end()) candidates.push_back(e->second);
    if (pos == 'n') {
      if (w.size() > 2 && w.compare(w.size() - 2, 2, "es") == 0) candidates.push_back(w.substr(0, w.size() - 2));
      if (w.size() > 1 && w.back() == 's') candidates.push_back(w.substr(0, w.size() - 1));
    }
    std::vector<std::string> out;
    for (const auto& c : candidates)
      if (index_.count({pos, c}) && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    return out;
  }

  std::vector<Synset> Hypernyms(const Synset& s) {
    std::ifstream f(data_.at(s.first), std::ios::binary);
    f.seekg(s.second);
    std::string line;
    std::getline(f, line);
    std::istringstream in(line);
    std::string offset, lexFile, type, hexCount;
    in >> offset >> lexFile >> type >> hexCount;
    const int words = static_cast<int>(std::strtol(hexCount.c_str(), nullptr, 16));
    std::string skip;
    for (int i = 0; i < 2 * words; ++i) in >> skip;
    int pointers = 0;
    in >> pointers;
    std::vector<Synset> out;
    for (int i = 0; i < pointers; ++i) {
      std::string symbol, pos, sourceTarget;
      long target = 0;
      in >> symbol >> target >> pos >> sourceTarget;
      if (symbol == "@") out.push_back({pos[0] == 's' ? 'a' : pos[0], target});
    }
    return out;
  }

  std::map<std::pair<char, std::string>, std::vector<long>> index_;
  std::map<std::pair<char, std::string>, std::string> exceptions_;
  std::map<char, fs::path> data_;
  std::map<Synset, std::set<Synset>> above_;
};

fs::path WordNetDir() {
  const char* env = std::getenv("WNSEARCHDIR");
  return env && *env ? fs::path(env) : fs::path("/usr/share/wordnet");
}

// Decides whether two words may stand on one question.
class Judge {
 public:
  Judge(WordNet* wn, std::map<Pair, std::string> confusables, std::map<std::string, std::string> parts)
      : wn_(wn), confusables_(std::move(confusables)), parts_(std::move(parts)) {}

  // Why a and b could both be right on one question; empty when they cannot.
  std::string Problem(const std::string& a, const std::string& b) {
    const Pair key = Key(a, b);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    std::string why;
    if (auto c = confusables_.find(key); c != confusables_.end()) {
      why = "looks alike: " + c->second;
    } else {
      std::string rel = wn_->Relation(a, Parts(a), b, Parts(b));
      if (!rel.empty()) why = "WordNet: " + rel;
    }
    return cache_[key] = why;
  }

 private:
  std::string Parts(const std::string& w) const {
    auto it = parts_.find(w);
    std::string p = it == parts_.end() ? "n" : it->second;
    return wn_->Senses(w, p).empty() ? "nva" : p;  // "yoga" is no verb: any sense it has
  }

  WordNet* wn_;
  std::map<Pair, std::string> confusables_;
  std::map<std::string, std::string> parts_;
  std::map<Pair, std::string> cache_;
};

std::map<std::string, std::string> PartsOfSpeech() {
  std::map<std::string, std::string> parts;
  for (int n = 1; n <= 40; ++n)
    for (const auto& w : Stage(n)) parts[w] = kVerbStages.count(n) ? "v" : kAdjStages.count(n) ? "a" : "n";
  for (const auto& [k, stages] : kPoolStages)
    for (const char* prefix : {"other", "Lother"})
      for (const auto& w : Pool(prefix + std::to_string(k)))
        parts.emplace(w, kVerbPools.count(k) ? "v" : kAdjPools.count(k) ? "a" : "n");
  for (const auto& [w, p] : Retired()) parts.emplace(w, p);
  return parts;
}

// Every (question word, distractor) pair the rounds can show, with the first
// place they meet.
std::map<Pair, std::string> Meetings() {
  std::map<Pair, std::string> out;
  auto add = [&](const std::string& a, const std::string& d, const std::string& where) {
    if (a != d) out.emplace(Key(a, d), a + " / " + d + " (" + where + ")");
  };
  for (const auto& [k, stages] : kPoolStages)
    for (const char* prefix : {"other", "Lother"}) {
      const std::string name = prefix + std::to_string(k);
      const auto pool = Pool(name);
      for (int s : stages)
        for (const auto& a : Stage(s))
          for (const auto& d : pool) add(a, d, "stage" + std::to_string(s) + " with " + name);
    }
  for (int r = 1; r <= kLastReplayStage; ++r) {
    const auto replay = Stage(r);
    for (int n = 1; n <= 40; ++n)
      for (const auto& a : Stage(n))
        for (const auto& d : replay)
          add(a, d, "replay of stage" + std::to_string(n) + " beside stage" + std::to_string(r));
    for (const auto& [a, part] : Retired())
      for (const auto& d : replay) add(a, d, "replay of the retired " + a + " beside stage" + std::to_string(r));
  }
  return out;
}

class OneRightAnswer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    wn_ = new WordNet;
    ready_ = wn_->Open(WordNetDir());
  }
  static void TearDownTestSuite() { delete wn_; }
  void SetUp() override {
    ASSERT_TRUE(ready_) << "the WordNet database is missing from " << WordNetDir()
                        << ": install Debian's wordnet-base (scripts/setup does)";
  }
  static WordNet* wn_;
  static bool ready_;
};
WordNet* OneRightAnswer::wn_ = nullptr;
bool OneRightAnswer::ready_ = false;

// --- the rule itself, on words whose relations are known ---

TEST_F(OneRightAnswer, WordNetFindsSynonymsAndKindsButNotMereNeighbours) {
  struct Case {
    const char* a;
    const char* aParts;
    const char* b;
    const char* bParts;
    bool related;
  };
  const Case cases[] = {
      {"bird", "n", "owl", "n", true},         // a kind of
      {"chicken", "n", "bird", "n", true},     // through its second sense (the fowl, not the meat)
      {"plant", "n", "cactus", "n", true},     // many steps up
      {"car", "n", "taxi", "n", true},
      {"bike", "n", "bicycle", "n", true},     // one sense shared
      {"shoes", "n", "shoe", "n", true},       // plural looked up by its base form
      {"teeth", "n", "bone", "n", true},       // irregular plural
      {"glasses", "n", "spectacles", "n", true},
      {"ice cream", "n", "dessert", "n", true},
      {"run", "v", "walk", "v", false},
      {"cat", "n", "dog", "n", false},          // siblings are not flagged
      {"apple", "n", "pear", "n", false},
      {"cat", "n", "tiger", "n", false},        // only through cat's eighth sense, the big cats
      {"wood", "n", "artist", "n", false},      // only through a person named Wood
  };
  for (const auto& c : cases)
    EXPECT_EQ(!wn_->Relation(c.a, c.aParts, c.b, c.bParts).empty(), c.related) << c.a << " / " << c.b;
  EXPECT_EQ(wn_->Relation("bird", "n", "owl", "n"), "bird is a broader term for owl");
  EXPECT_EQ(wn_->Relation("owl", "n", "bird", "n"), "bird is a broader term for owl");
}

TEST_F(OneRightAnswer, ConfusablesAndReviewedPairsAreWellFormed) {
  std::vector<std::string> errors;
  const auto confusables = ReadPairTable(kTools / "confusables.tsv", &errors);
  const auto reviewed = ReadPairTable(kTools / "reviewed.tsv", &errors);
  for (const auto& e : errors) ADD_FAILURE() << e;
  EXPECT_FALSE(confusables.empty());
  for (const auto& [pair, why] : reviewed)
    EXPECT_FALSE(confusables.count(pair)) << pair.first << " / " << pair.second
                                          << " is both a confusable and an accepted pair";
}

// --- the shipped words ---

TEST_F(OneRightAnswer, NoQuestionOffersASecondRightAnswer) {
  std::vector<std::string> errors;
  Judge judge(wn_, ReadPairTable(kTools / "confusables.tsv", &errors), PartsOfSpeech());
  const auto reviewed = ReadPairTable(kTools / "reviewed.tsv", &errors);
  const auto apart = Apart();
  auto keptApart = [&](const Pair& p) {
    for (const auto& [a, b] : {p, Pair{p.second, p.first}})
      if (auto it = apart.find(a); it != apart.end() && it->second.count(b)) return true;
    return false;
  };
  for (const auto& [pair, where] : Meetings()) {
    if (reviewed.count(pair) || keptApart(pair)) continue;
    const std::string why = judge.Problem(pair.first, pair.second);
    EXPECT_EQ(why, "") << where << "\n  mend the words or pools (tools/words/pairs.py lists them all),"
                       << " or accept the pair in tools/words/reviewed.tsv with a reason"
                       << " (a retired word: pairs.py --apart)";
  }
}

// The replay's table names retired words only, and for each only the words of
// stages 1..29 it could be taken for: nothing it lists is a pair that may meet.
TEST_F(OneRightAnswer, TheReplayKeepsRetiredWordsApartOnlyFromTheirLookAlikes) {
  std::vector<std::string> errors;
  Judge judge(wn_, ReadPairTable(kTools / "confusables.tsv", &errors), PartsOfSpeech());
  const auto reviewed = ReadPairTable(kTools / "reviewed.tsv", &errors);
  const auto retired = Retired();
  std::set<std::string> listed, replay;
  for (int n = 1; n <= 40; ++n)
    for (const auto& w : Stage(n)) {
      listed.insert(w);
      if (n <= kLastReplayStage) replay.insert(w);
    }
  for (const auto& [w, part] : retired) EXPECT_FALSE(listed.count(w)) << w << " is retired but in a stage";
  for (const auto& [word, near] : Apart()) {
    EXPECT_TRUE(retired.count(word)) << word << " is in VocabularyData/apart but not retired";
    for (const auto& d : near) {
      EXPECT_TRUE(replay.count(d)) << word << " / " << d << ": not a word of stages 1.." << kLastReplayStage;
      EXPECT_TRUE(!reviewed.count(Key(word, d)) && judge.Problem(word, d) != "")
          << word << " / " << d << " may meet: run tools/words/pairs.py --apart";
    }
  }
}

// A reviewed pair that no longer meets, or is no longer flagged, is taken out
// so the table stays a list of decisions that matter.
TEST_F(OneRightAnswer, EveryReviewedPairIsStillNeeded) {
  std::vector<std::string> errors;
  Judge judge(wn_, ReadPairTable(kTools / "confusables.tsv", &errors), PartsOfSpeech());
  const auto meetings = Meetings();
  for (const auto& [pair, why] : ReadPairTable(kTools / "reviewed.tsv", &errors)) {
    EXPECT_TRUE(meetings.count(pair)) << pair.first << " / " << pair.second << " never meet: drop it from reviewed.tsv";
    EXPECT_NE(judge.Problem(pair.first, pair.second), "")
        << pair.first << " / " << pair.second << " is no longer flagged: drop it from reviewed.tsv";
  }
}

// The meaning is shown with the picture: two stage words with one meaning in
// a language leave the child guessing between them ("leg" and "foot" both あし).
TEST(Meanings, EveryMeaningNamesOneWord) {
  const char* kColumns[] = {"", "TW", "CN", "JP"};
  for (int col = 1; col <= 3; ++col) {
    std::map<std::string, std::string> seen;
    for (int n = 1; n <= 40; ++n) {
      const std::string text = ReadFile(kData / ("stage" + std::to_string(n)));
      for (const auto& line : Split(text, '\n')) {
        const auto cols = Split(line, '\t');
        if (cols.size() <= static_cast<size_t>(col)) continue;
        auto [it, fresh] = seen.emplace(cols[col], cols[0]);
        EXPECT_TRUE(fresh) << kColumns[col] << " meaning " << cols[col] << " is given to both " << it->second
                           << " and " << cols[0];
      }
    }
  }
}

}  // namespace
