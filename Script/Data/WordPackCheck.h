// The rules a stage word file must follow, for a teacher's word pack (and
// the same rules the shipped stages are held to): exactly 10 lines with line
// feeds only and none after the last, four non-empty tab-separated columns
// (English, traditional Chinese, simplified Chinese, Japanese), the English
// word 2..14 letters as it is written (capitals where it has them), words
// joined by one space or hyphen, not repeated anywhere in the pack, each
// Chinese column in its own script.
#pragma once
#include <map>
#include <string>
#include <vector>

struct WordProblem {
  std::string file;  // "stage3"
  int line = 0;      // 1..; 0 = the file as a whole
  std::string english, traditional, simplified;
  // "stage3 line 4: <English>" and the Chinese on a second, indented line.
  std::string Describe(bool useSimplified) const;
  // The same with every field's control characters escaped (EscapeControls),
  // for a terminal.
  std::string DescribePrintable(bool useSimplified) const;
};

// Text from a pack made safe to print: control characters (C0, DEL, C1) and
// bytes that are not UTF-8 become "\xNN" ("\x1b", "\x00"); everything else,
// Chinese included, stays as it is.
std::string EscapeControls(const std::string& text);

class WordPackCheck {
 public:
  static constexpr int kStages = 40;
  static constexpr int kLines = 10;
  static constexpr size_t kMaxFileBytes = 64u << 10;
  static constexpr size_t kMaxWordLength = 14;  // the spelling quiz's slots

  // The checker opens its script tables once; share it.
  static const WordPackCheck& Shared();

  // Problems of one stage file. `seen` holds the English words of the files
  // checked before it (word -> file name); this file's words are added.
  std::vector<WordProblem> CheckStage(const std::string& file, const std::string& text,
                                      std::map<std::string, std::string>& seen) const;
  // Every file of a pack folder, stage1 before stage2 and so on. An empty
  // result means the pack is valid.
  std::vector<WordProblem> CheckFolder(const std::string& dir) const;

  // "stage1" .. "stage40" -> 1..40, anything else 0.
  static int StageOfFileName(const std::string& name);
  static bool IsValidEnglish(const std::string& word);
  // The characters of `text` from the other script ("" when none).
  std::string NotTraditional(const std::string& text) const;
  std::string NotSimplified(const std::string& text) const;
  bool Ready() const;

  WordPackCheck();
  ~WordPackCheck();
  WordPackCheck(const WordPackCheck&) = delete;
  WordPackCheck& operator=(const WordPackCheck&) = delete;

 private:
  void* s2t_;
  void* t2s_;
};
