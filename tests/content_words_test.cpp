// Content lint for the words: the stage lists, the distractor pools, the word
// pictures, the word voices and the letter names that ship in Resources/.
//
// The game reads these files without any checking (a short stage file or a
// missing picture shows up only in the middle of a round), so every rule the
// loader and the quiz screens rely on is checked here.

#include <SDL.h>
#include <gtest/gtest.h>
#include <opencc/opencc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Audio/Audio.h"
#include "Engine/Audio/Mixer.h"
#include "Engine/Res/ImageCodec.h"

#include "support/word_files.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRes = fs::path(PIMO_SOURCE_DIR) / "Resources";
constexpr int kStages = 40;
constexpr int kPools = 18;



// Returns an empty string when `text` is a well-formed word file: line feeds
// only, no empty line, no line feed after the last line.
std::string LineFormatError(const std::string& text) {
  if (text.empty()) return "file is empty";
  if (text.find('\r') != std::string::npos) return "carriage return (lines must end in a line feed alone)";
  if (text.back() == '\n') return "line feed after the last line";
  if (text.find("\n\n") != std::string::npos || text.front() == '\n') return "empty line";
  return "";
}

// English word as the quiz screens and the spelling modes take it: letters
// as the word is written, words joined by one space or hyphen, at most as
// long as the spelling quiz's row of slots.
bool IsValidEnglish(const std::string& w) {
  static const std::regex re("[A-Za-z]+([ -][A-Za-z]+)*");
  return w.size() >= 2 && w.size() <= 14 && std::regex_match(w, re);
}

std::vector<char32_t> CodePoints(const std::string& s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

bool IsHanOrKana(char32_t c) {
  return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF);
}

// Finds characters of the wrong script with OpenCC: converting a traditional
// meaning to traditional (s2t) must leave it as it is, and so must converting
// a simplified meaning to simplified (t2s). A character that changes is from
// the other script, unless it is one of the few where OpenCC's tables prefer a
// rarer variant over the form both regions write.
class ScriptChecker {
 public:
  ScriptChecker() : s2t_(opencc_open("s2t.json")), t2s_(opencc_open("t2s.json")) {}
  ~ScriptChecker() {
    if (s2t_ != reinterpret_cast<opencc_t>(-1)) opencc_close(s2t_);
    if (t2s_ != reinterpret_cast<opencc_t>(-1)) opencc_close(t2s_);
  }
  bool Ready() const {
    return s2t_ != reinterpret_cast<opencc_t>(-1) && t2s_ != reinterpret_cast<opencc_t>(-1);
  }
  // Characters of `text` that do not belong in a traditional (TW) column.
  std::string NotTraditional(const std::string& text) const {
    // s2t gives the old variants 牀 and 喫; Taiwan writes 床 and 吃
    return Diff(s2t_, text, {U'床', U'吃'});
  }
  // Characters of `text` that do not belong in a simplified (CN) column.
  std::string NotSimplified(const std::string& text) const { return Diff(t2s_, text, {}); }

 private:
  static std::string Diff(opencc_t cc, const std::string& text, const std::set<char32_t>& allowed) {
    char* raw = opencc_convert_utf8(cc, text.c_str(), text.size());
    if (raw == nullptr) return "(conversion failed)";
    std::string converted(raw);
    opencc_convert_utf8_free(raw);
    if (converted == text) return "";
    auto a = CodePoints(text), b = CodePoints(converted);
    if (a.size() != b.size()) return converted;
    std::string bad;
    for (size_t i = 0; i < a.size(); ++i) {
      if (a[i] != b[i] && !allowed.count(a[i])) {
        char32_t c = a[i];
        if (c < 0x800) {
          bad += static_cast<char>(0xC0 | (c >> 6));
          bad += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
          bad += static_cast<char>(0xE0 | (c >> 12));
          bad += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
          bad += static_cast<char>(0x80 | (c & 0x3F));
        } else {
          bad += static_cast<char>(0xF0 | (c >> 18));
          bad += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
          bad += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
          bad += static_cast<char>(0x80 | (c & 0x3F));
        }
      }
    }
    return bad;
  }
  opencc_t s2t_;
  opencc_t t2s_;
};

struct StageLine {
  int stage;
  std::string en, tw, cn, jp;
};

std::vector<StageLine> ReadStage(int n) {
  std::vector<StageLine> out;
  std::string text = ReadFile(kRes / "VocabularyData" / ("stage" + std::to_string(n)));
  if (text.empty()) return out;
  for (const auto& line : Split(text, '\n')) {
    auto cols = Split(line, '\t');
    cols.resize(4);
    out.push_back({n, cols[0], cols[1], cols[2], cols[3]});
  }
  return out;
}

std::vector<std::string> ReadPool(const std::string& name) {
  std::vector<std::string> out;
  std::string text = ReadFile(kRes / "VocabularyData" / name);
  if (text.empty()) return out;
  for (const auto& line : Split(text, '\n')) out.push_back(Split(line, '\t')[0]);
  return out;
}

// The resource loader looks a path up without its extension, so exactly one
// file may carry the name. Folder listings are read once.
std::vector<fs::path> FilesNamed(const fs::path& dir, const std::string& stem) {
  static std::map<fs::path, std::multimap<std::string, fs::path>> listings;
  auto it = listings.find(dir);
  if (it == listings.end()) {
    std::multimap<std::string, fs::path> byStem;
    if (fs::is_directory(dir))
      for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) byStem.emplace(e.path().stem().string(), e.path());
    it = listings.emplace(dir, std::move(byStem)).first;
  }
  std::vector<fs::path> out;
  auto [lo, hi] = it->second.equal_range(stem);
  for (auto i = lo; i != hi; ++i) out.push_back(i->second);
  return out;
}

// --- checks of the checkers, on small cases that must fail ---

TEST(WordLintSelfCheck, LineFormatRules) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {"cat\t貓\t猫\tねこ\ndog\t狗\t狗\tいぬ", true},
      {"cat\t貓\t猫\tねこ\n", false},               // line feed after the last line
      {"cat\t貓\t猫\tねこ\r\ndog\t狗\t狗\tいぬ", false},  // CRLF
      {"cat\t貓\t猫\tねこ\n\ndog\t狗\t狗\tいぬ", false},  // empty line
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(LineFormatError(c.text).empty(), c.ok) << c.text;
}

TEST(WordLintSelfCheck, EnglishRules) {
  for (const char* good : {"ox", "ice cream", "strawberry", "teddy bear", "TV", "yo-yo", "police officer"})
    EXPECT_TRUE(IsValidEnglish(good)) << good;
  for (const char* bad : {"a", "ice  cream", "yo--yo", "yo- yo", "-cat", "cat-", "police officers", " cat", "cat ",
                          "T_shirt", "caf\xc3\xa9"})
    EXPECT_FALSE(IsValidEnglish(bad)) << bad;
}

TEST(WordLintSelfCheck, ScriptCheckerTellsTheScriptsApart) {
  ScriptChecker cc;
  ASSERT_TRUE(cc.Ready()) << opencc_error();
  EXPECT_EQ(cc.NotTraditional("馬鈴薯"), "");
  EXPECT_EQ(cc.NotTraditional("床"), "");  // allowed variants
  EXPECT_EQ(cc.NotTraditional("吃東西"), "");
  EXPECT_EQ(cc.NotTraditional("西红柿"), "红");
  EXPECT_EQ(cc.NotTraditional("面包"), "面");
  EXPECT_EQ(cc.NotSimplified("土豆"), "");
  EXPECT_EQ(cc.NotSimplified("公車"), "車");
}

// --- the shipped files ---

TEST(StageFiles, ExactFormatTenLinesFourColumns) {
  for (int n = 1; n <= kStages; ++n) {
    const fs::path p = kRes / "VocabularyData" / ("stage" + std::to_string(n));
    ASSERT_TRUE(fs::is_regular_file(p)) << p;
    EXPECT_TRUE(FilesNamed(p.parent_path(), p.filename().string()).size() == 1) << p;
    const std::string text = ReadFile(p);
    EXPECT_EQ(LineFormatError(text), "") << p;
    const auto lines = Split(text, '\n');
    EXPECT_EQ(lines.size(), 10u) << p;
    for (size_t i = 0; i < lines.size(); ++i) {
      const auto cols = Split(lines[i], '\t');
      ASSERT_EQ(cols.size(), 4u) << p << " line " << i + 1 << ": " << lines[i];
      for (const auto& c : cols) {
        EXPECT_FALSE(c.empty()) << p << " line " << i + 1;
        EXPECT_TRUE(c.empty() || (c.front() != ' ' && c.back() != ' '))
            << p << " line " << i + 1 << ": stray space in '" << c << "'";
      }
    }
  }
}

TEST(StageFiles, EnglishWordsFollowTheRulesAndAreUnique) {
  std::map<std::string, int> firstStage;
  int total = 0;
  for (int n = 1; n <= kStages; ++n) {
    for (const auto& l : ReadStage(n)) {
      ++total;
      EXPECT_TRUE(IsValidEnglish(l.en)) << "stage" << n << ": '" << l.en << "'";
      auto [it, fresh] = firstStage.emplace(l.en, n);
      EXPECT_TRUE(fresh) << "'" << l.en << "' is in stage" << it->second << " and stage" << n;
    }
  }
  EXPECT_EQ(total, kStages * 10);
}

TEST(StageFiles, MeaningsAreInTheScriptOfTheirColumn) {
  ScriptChecker cc;
  ASSERT_TRUE(cc.Ready()) << opencc_error();
  for (int n = 1; n <= kStages; ++n) {
    for (const auto& l : ReadStage(n)) {
      EXPECT_EQ(cc.NotTraditional(l.tw), "") << "stage" << n << " " << l.en << " TW " << l.tw;
      EXPECT_EQ(cc.NotSimplified(l.cn), "") << "stage" << n << " " << l.en << " CN " << l.cn;
      for (const auto* col : {&l.tw, &l.cn, &l.jp}) {
        bool hasCjk = false;
        for (char32_t c : CodePoints(*col)) hasCjk = hasCjk || IsHanOrKana(c);
        EXPECT_TRUE(hasCjk) << "stage" << n << " " << l.en << ": meaning '" << *col
                            << "' has no Chinese or Japanese character";
      }
    }
  }
}

TEST(PoolFiles, FormatAndSize) {
  for (const char* prefix : {"other", "Lother"}) {
    for (int k = 1; k <= kPools; ++k) {
      const std::string name = prefix + std::to_string(k);
      const fs::path p = kRes / "VocabularyData" / name;
      ASSERT_TRUE(fs::is_regular_file(p)) << p;
      EXPECT_EQ(LineFormatError(ReadFile(p)), "") << p;
      const auto words = ReadPool(name);
      EXPECT_GE(words.size(), 20u) << name;
      EXPECT_LE(words.size(), 40u) << name;
      for (const auto& w : words) EXPECT_TRUE(IsValidEnglish(w)) << name << ": '" << w << "'";
    }
  }
}

// The listening quiz draws two distractors that differ from the answer, so
// each pool needs at least three different words besides any word of the
// stages that use it.
TEST(PoolFiles, EnoughDistractorsForEveryStageWord) {
  for (const char* prefix : {"other", "Lother"}) {
    for (const auto& [k, stages] : kPoolStages) {
      const auto pool = ReadPool(prefix + std::to_string(k));
      const std::set<std::string> distinct(pool.begin(), pool.end());
      for (int s : stages) {
        for (const auto& l : ReadStage(s)) {
          const size_t others = distinct.size() - distinct.count(l.en);
          EXPECT_GE(others, 3u) << prefix << k << " for stage" << s << " word " << l.en;
        }
      }
    }
  }
}

class SdlMedia : public ::testing::Test {
 protected:
  // Per test: the mixer belongs to the test's own services.
  void SetUp() override {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_TRUE(AudioMixer::OpenWithoutDevice(44100, 2));
  }
  void TearDown() override {
    Audio::Shutdown();
    SDL_Quit();
  }

  static void ExpectPicture(const std::string& word) {
    const auto files = FilesNamed(kRes / "LoadImage" / "word", word);
    ASSERT_EQ(files.size(), 1u) << "picture of '" << word << "'";
    std::string why;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> img(ImageCodec::DecodeFile(files[0].string(), &why),
                                                              SDL_FreeSurface);
    ASSERT_NE(img, nullptr) << files[0] << ": " << why;
    EXPECT_EQ(img->w, 256) << files[0];
    EXPECT_EQ(img->h, 256) << files[0];
  }

  static void ExpectClip(const fs::path& dir, const std::string& name) {
    const auto files = FilesNamed(dir, name);
    ASSERT_EQ(files.size(), 1u) << "clip '" << name << "' in " << dir;
    const auto clip = Audio::Decode(name, files[0].string());
    ASSERT_NE(clip, nullptr) << files[0];
    ASSERT_TRUE(clip->Decoded()) << files[0];
    const double seconds = clip->Length();
    EXPECT_GE(seconds, 0.2) << files[0];
    EXPECT_LE(seconds, 3.0) << files[0];
  }

  // RMS loudness of a decoded clip in dB of full scale.
  static double LoudnessDb(const fs::path& file) {
    const auto clip = Audio::Decode(file.stem().string(), file.string());
    if (!clip || !clip->Decoded() || !clip->Samples() || clip->Samples()->data.empty()) return -200;
    double sum = 0;
    for (int16_t v : clip->Samples()->data) sum += static_cast<double>(v) * v;
    const double rms = std::sqrt(sum / clip->Samples()->data.size()) / 32768.0;
    return 20 * std::log10(std::max(rms, 1e-10));
  }
};

TEST_F(SdlMedia, EveryStageAndListeningWordHasAPicture) {
  std::set<std::string> words;
  for (int n = 1; n <= kStages; ++n)
    for (const auto& l : ReadStage(n)) words.insert(l.en);
  for (int k = 1; k <= kPools; ++k)
    for (const auto& w : ReadPool("Lother" + std::to_string(k))) words.insert(w);
  for (const auto& w : words) ExpectPicture(w);
}

// Words that left the lists may still be in a player's notebook, which shows
// their picture and plays their voice. One that comes back into a stage is
// taken out of the table.
TEST_F(SdlMedia, RetiredWordsKeepTheirPicturesAndVoicesForOldNotebooks) {
  std::set<std::string> listed;
  for (int n = 1; n <= kStages; ++n)
    for (const auto& l : ReadStage(n)) listed.insert(l.en);
  std::istringstream in(ReadFile(fs::path(PIMO_SOURCE_DIR) / "tools" / "words" / "retired.tsv"));
  std::string w;
  int count = 0;
  while (std::getline(in, w)) {
    if (w.empty() || w[0] == '#') continue;
    w = w.substr(0, w.find('\t'));  // the word, before its part of speech
    ++count;
    EXPECT_FALSE(listed.count(w)) << w << " is a stage word again: take it out of retired.tsv";
    ExpectPicture(w);
    ExpectClip(kRes / "Sound" / "Voice", w);
    ExpectClip(kRes / "Sound" / "VoiceSlow", w);
  }
  EXPECT_GT(count, 0);
}

TEST_F(SdlMedia, EveryShippedPictureDecodes) {
  for (const auto& e : fs::directory_iterator(kRes / "LoadImage" / "word")) {
    ASSERT_GT(fs::file_size(e.path()), 0u) << e.path();
    ExpectPicture(e.path().stem().string());
  }
}

TEST_F(SdlMedia, EveryStageWordHasItsVoice) {
  for (int n = 1; n <= kStages; ++n)
    for (const auto& l : ReadStage(n)) ExpectClip(kRes / "Sound" / "Voice", l.en);
}

// The slow voice is the word's voice at 70% of its pace: a little longer,
// never missing, and it must decode like the voice.
TEST_F(SdlMedia, EveryStageWordHasItsSlowVoice) {
  for (int n = 1; n <= kStages; ++n)
    for (const auto& l : ReadStage(n)) ExpectClip(kRes / "Sound" / "VoiceSlow", l.en);
}

TEST_F(SdlMedia, EveryShippedVoiceDecodesAndHasASaneLength) {
  for (const auto& e : fs::directory_iterator(kRes / "Sound" / "Voice"))
    ExpectClip(e.path().parent_path(), e.path().stem().string());
}

// Every word sounds about as loud as the others: the voices are levelled to
// -18 dBFS unless a peak stops them a little short, so a clip far below
// that is quiet to a child beside its neighbours, or a click held it down.
TEST_F(SdlMedia, EveryVoiceIsAboutAsLoudAsTheOthers) {
  for (const char* folder : {"Voice", "VoiceSlow"})
    for (const auto& e : fs::directory_iterator(kRes / "Sound" / folder)) {
      const double db = LoudnessDb(e.path());
      EXPECT_GE(db, -24.0) << e.path() << " is too quiet";
      EXPECT_LE(db, -15.0) << e.path() << " is too loud";
    }
}

TEST_F(SdlMedia, EveryLetterHasItsName) {
  for (char c = 'a'; c <= 'z'; ++c) ExpectClip(kRes / "Sound" / "Alphabet", std::string(1, c));
}

}  // namespace
