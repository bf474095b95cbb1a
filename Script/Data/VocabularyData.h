// The word lists a round, the result page and the teaching panel work on:
// ten questions with their meanings and a shuffled pool of distractors.
// The game has one instance, GameData::Current().QuestionData.
#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// A word file split into lines and tab-separated columns. Empty lines (a
// stray final line feed) are dropped and a carriage return before the line
// feed is ignored, so files saved on another system still read the same.
struct WordTable {
  std::vector<std::vector<std::string>> lines;
};

// The words of a stage file paired with the meanings of one language column.
struct StageWords {
  std::vector<std::string> english;
  std::vector<std::string> meaning;
  int skipped = 0;  // lines without a word or without that column
};

class VocabularyData {
 public:
  int OtherNum = 0;
  std::vector<std::string> EnglishList;
  std::vector<std::string> UserLanList;
  std::vector<std::string> OtherAnswerList;

  static constexpr int kRoundSize = 10;

  // A round of stage 1..40: ten questions and the distractor pool. A stage
  // file with fewer usable words repeats some; a missing or empty pool
  // falls back to the round's own words.
  void LoadData(int stage);
  // A replay round from the wrong-word notebook with a 30-word pool.
  void LoadData_WrongWord();
  // Every word of a stage in file order, for the teaching panel.
  void TeachLoad(int stage);

  // How many different pool words differ from both given words: a round
  // that needs two distractors must check for two before drawing.
  int DistinctOthers(const std::string& except1, const std::string& except2 = std::string()) const;

  // Meanings recorded in another script (the player has switched since)
  // become the current script's: each word's meaning is looked up in the
  // stage lists, preferring the line whose meanings hold the recorded one.
  // A word no list holds keeps what was recorded.
  static void MeaningsInCurrentScript(const std::vector<std::string>& english, std::vector<std::string>& meanings);

  // Whether `other` may be offered beside the question's word `answer`: not
  // the word itself, nor a word the content keeps apart from it (two words a
  // child could both take for right, "sad" and "cry": "VocabularyData/apart",
  // read with every pool).
  bool MayOffer(const std::string& answer, const std::string& other) const;
  // The index of the first pool entry from `from` on, wrapping, that may stand
  // beside `answer` and is not `besides`; `from` itself when none may.
  int NextOffer(const std::string& answer, int from, const std::string& besides = std::string()) const;
  // A random pool entry that may stand beside `answer` and is not `besides`;
  // after a few unlucky draws, the next such entry after the last one drawn.
  int DrawOffer(const std::string& answer, const std::string& besides = std::string()) const;

  // Distractor file number for a stage (1..18), 0 outside 1..40.
  static int DistractorFileOf(int stage);

  // Pure parsing, shared with the fuzzer.
  static WordTable ParseWordText(std::string_view text);
  // Column 0 of every line with the meaning of `column` (1..3).
  static StageWords ParseStageText(std::string_view text, int column);
  // Column 0 of every line.
  static std::vector<std::string> ParseOtherText(std::string_view text);

 private:
  void _LoadData(const std::string& text);
  void checkUseWhichData(int stage);
  void LoadOtherData(int stage, int otherNum);
  void _LoadOtherData(const std::string& text);
  void _TeachLoad(const std::string& text);
  void FallBackPool(const std::string& what);
  void LoadApart();

  // word -> the words never offered beside it
  std::map<std::string, std::set<std::string>> apart_;
};
