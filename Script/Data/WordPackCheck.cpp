/*
 * Checks a folder of stage files before it is used as a word pack, and words each problem in
 * English and Chinese. CheckFolder sorts the files into stages and strangers, then passes each
 * stage's text to CheckStage in stage order, along with a shared map of the words seen so far.
 * CheckStage goes from the whole file to lines, then columns, and stops early where later steps
 * could not work. The script checks convert a meaning with OpenCC and report the characters that
 * change. OpenCC is loaded at run time, so Ready must hold for those checks to find anything.
 */
#include "Script/Data/WordPackCheck.h"

#include <opencc/opencc.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "Engine/Device/Device.h"
#include "Engine/Store/DataFolder.h"
#include "LibraryNames.h"
#include "Script/Text/Text_Messages.h"

namespace {

// OpenCC's own failure value for opencc_open, which is not null. Open returns it for a missing
// library too, so one comparison covers both.
const opencc_t kNoConverter = reinterpret_cast<opencc_t>(-1);

// OpenCC is loaded the first time a word pack is checked, not when the game
// starts: most sessions never check one, and its libraries would otherwise
// be mapped before the first frame.
struct OpenCC {
  // The types come from OpenCC's header, so each pointer matches the declared function without
  // linking to the library.
  decltype(&opencc_open) open = nullptr;
  decltype(&opencc_close) close = nullptr;
  decltype(&opencc_convert_utf8) convert = nullptr;
  decltype(&opencc_convert_utf8_free) free = nullptr;
  bool loaded = false;
};

const OpenCC& Library() {
  // Runs once, on the first call, and the outcome is kept: a failed load is not tried again.
  static const OpenCC lib = [] {
    OpenCC l;
    void* so = Device::LoadLibrary(PIMO_OPENCC_SONAME);  // never unloaded: the converters live to exit
    if (!so) return l;
    l.open = reinterpret_cast<decltype(l.open)>(Device::LibrarySymbol(so, "opencc_open"));
    l.close = reinterpret_cast<decltype(l.close)>(Device::LibrarySymbol(so, "opencc_close"));
    l.convert = reinterpret_cast<decltype(l.convert)>(Device::LibrarySymbol(so, "opencc_convert_utf8"));
    l.free = reinterpret_cast<decltype(l.free)>(Device::LibrarySymbol(so, "opencc_convert_utf8_free"));
    // All four functions are needed, since a converter that is opened must also be used, have its
    // results freed and be closed.
    l.loaded = l.open && l.close && l.convert && l.free;
    return l;
  }();
  return lib;
}

opencc_t Open(const char* config) { return Library().loaded ? Library().open(config) : kNoConverter; }

using Msg = Text_Messages::Id;

// A stage file's column, by its index, as messages name it.
Text_Messages::Said Column(int c) {
  // Indexed directly, so `c` must be 0..3, the order of the columns in the file.
  static constexpr Msg kColumns[4] = {Msg::ColumnEnglish, Msg::ColumnTraditional, Msg::ColumnSimplified,
                                      Msg::ColumnJapanese};
  return Text_Messages::Get(kColumns[c]);
}

WordProblem Problem(std::string file, int line, Text_Messages::Said said) {
  return {std::move(file), line, std::move(said.en), std::move(said.tw), std::move(said.cn)};
}

// More than this many problems in one file means it is not a word file at
// all; the rest would only bury the first ones.
constexpr size_t kMaxProblemsPerFile = 30;

// Keeps empty pieces: two separators in a row give an empty one between them, and an empty string
// gives one empty piece. The column count relies on this.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t end = s.find(sep, start);
    out.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return out;
    start = end + 1;
  }
}

// Characters that are not text to show: C0 and C1 controls, DEL, and the
// marks that turn the direction of the text around it (or break its line),
// which would make a meaning read other than it is.
bool IsUnprintable(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool DecodeUtf8(const std::string& s, std::vector<char32_t>* out) {
  // The lead byte sets the length and the smallest value that length may encode. For 床, bytes E5
  // BA 8A, the value grows from 5 to 0x17A to 0x5E8A. On failure `out` keeps what was decoded
  // before the bad byte.
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int n;
    char32_t cp, min;
    if (c < 0x80)
      n = 1, cp = c, min = 0;
    else if (c >= 0xC2 && c <= 0xDF)
      n = 2, cp = c & 0x1F, min = 0x80;
    else if (c >= 0xE0 && c <= 0xEF)
      n = 3, cp = c & 0x0F, min = 0x800;
    else if (c >= 0xF0 && c <= 0xF4)
      n = 4, cp = c & 0x07, min = 0x10000;
    else
      return false;
    // Checked before the continuation bytes are read, so a sequence cut off by the end of the text
    // is refused.
    if (i + n > s.size()) return false;
    for (int k = 1; k < n; ++k) {
      unsigned char b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (b & 0x3F);
    }
    // E0 80 80 decodes to 0, below the 0x800 that three bytes require, and F4 90 80 80 gives
    // 0x110000, past the last code point.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    if (out) out->push_back(cp);
    i += n;
  }
  return true;
}

// The reverse of DecodeUtf8, for code points it has accepted; there is no check of its own.
std::string Encode(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// Hiragana and katakana, then the Han blocks: the main ones, the compatibility forms and the
// supplementary planes.
bool IsHanOrKana(char32_t c) {
  return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0x20000 && c <= 0x3FFFF);
}

// The characters that `cc` changes, except the allowed ones.
std::string Diff(opencc_t cc, const std::string& text, const std::set<char32_t>& allowed) {
  // An empty result means nothing to report, so without a converter every text passes. CheckFolder
  // asks Ready first for this reason.
  if (cc == kNoConverter) return "";
  char* raw = Library().convert(cc, text.c_str(), text.size());
  // A failed conversion must not look like a clean result, so it returns a mark that is not empty.
  if (raw == nullptr) return "?";
  std::string converted(raw);
  // The buffer belongs to OpenCC and must go back through its own free function; the text was
  // copied above.
  Library().free(raw);
  if (converted == text) return "";
  std::vector<char32_t> a, b;
  DecodeUtf8(text, &a);
  DecodeUtf8(converted, &b);
  // Characters are compared by position, which needs equal lengths; otherwise the whole converted
  // text is returned. At equal length only the originals that changed are listed: 门 becomes 門
  // under s2t, so 门 is reported.
  if (a.size() != b.size()) return converted;
  std::string bad;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && !allowed.count(a[i])) bad += Encode(a[i]);
  return bad;
}

// Keeps a file's list short and says so once when it is cut.
class Problems {
 public:
  Problems(std::vector<WordProblem>& out, std::string file) : out_(out), file_(std::move(file)) {}
  bool Full() const { return count_ >= kMaxProblemsPerFile; }
  void Add(int line, Text_Messages::Said said) {
    // The 31st call adds the notice that there are more. The count then moves past the limit, so
    // later calls add nothing and the notice appears once.
    if (count_ == kMaxProblemsPerFile) {
      out_.push_back(Problem(file_, 0, Text_Messages::Get(Msg::MoreProblems)));
    }
    if (count_++ >= kMaxProblemsPerFile) return;
    out_.push_back(Problem(file_, line, std::move(said)));
  }

 private:
  // Refers to the caller's list, which must outlive this object.
  std::vector<WordProblem>& out_;
  std::string file_;
  size_t count_ = 0;
};

}  // namespace

std::string WordProblem::Describe(bool useSimplified) const {
  const Text_Messages::Said where =
      line > 0 ? Text_Messages::Get(Msg::FileLine, {file, std::to_string(line)}) : Text_Messages::Said(file);
  const Text_Messages::Said said = Text_Messages::Get(Msg::Problem, {where, {english, traditional, simplified}});
  return said.en + "\n  " + said.Chinese(useSimplified);
}

std::string WordProblem::DescribePrintable(bool useSimplified) const {
  // The parts are escaped in a copy before the message is put together; escaping the finished text
  // would also turn its own line feed into \x0a.
  WordProblem p = *this;
  for (std::string* text : {&p.file, &p.english, &p.traditional, &p.simplified}) *text = EscapeControls(*text);
  return p.Describe(useSimplified);
}

std::string EscapeControls(const std::string& text) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  // Writes one byte as a backslash, an x and two hex digits: 0x1B becomes \x1b.
  auto escape = [&](unsigned char b) {
    out += "\\x";
    out += hex[b >> 4];
    out += hex[b & 15];
  };
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const unsigned char b = s[i];
    if (b < 0x20 || b == 0x7f) {
      escape(b);
      ++i;
      continue;
    }
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    // A whole, shortest-form UTF-8 sequence passes; C1 controls (U+0080..U+009F) do not.
    size_t len = b >= 0xc2 && b <= 0xdf ? 2 : b >= 0xe0 && b <= 0xef ? 3 : b >= 0xf0 && b <= 0xf4 ? 4 : 0;
    bool whole = len > 0 && i + len <= n;
    // Testing `whole` first keeps the loop from reading past the end when the sequence is cut off.
    for (size_t k = 1; whole && k < len; ++k) whole = (s[i + k] & 0xc0) == 0x80;
    // After E0 a second byte below A0 is an overlong form; after ED one from A0 up is a surrogate.
    if (whole && len == 3) whole = !(b == 0xe0 && s[i + 1] < 0xa0) && !(b == 0xed && s[i + 1] >= 0xa0);
    // After F0 a second byte below 90 is an overlong form; after F4 one from 90 up lies past
    // U+10FFFF.
    if (whole && len == 4) whole = !(b == 0xf0 && s[i + 1] < 0x90) && !(b == 0xf4 && s[i + 1] >= 0x90);
    if (whole && len == 2 && b == 0xc2 && s[i + 1] < 0xa0) {
      escape(b);
      escape(s[i + 1]);
      i += 2;
      continue;
    }
    // Only the lead byte is escaped and reading resumes at the next one, so E5 followed by "A"
    // gives \xe5A and the letter survives.
    if (!whole) {
      escape(b);
      ++i;
      continue;
    }
    out.append(text, i, len);
    i += len;
  }
  return out;
}

// If either table cannot be opened its member holds kNoConverter, which Ready reports and the
// destructor skips.
WordPackCheck::WordPackCheck() : s2t_(Open("s2t.json")), t2s_(Open("t2s.json")) {}

WordPackCheck::~WordPackCheck() {
  if (static_cast<opencc_t>(s2t_) != kNoConverter) Library().close(static_cast<opencc_t>(s2t_));
  if (static_cast<opencc_t>(t2s_) != kNoConverter) Library().close(static_cast<opencc_t>(t2s_));
}

const WordPackCheck& WordPackCheck::Shared() {
  static const WordPackCheck* shared = new WordPackCheck();  // kept to exit: other statics may still check
  return *shared;
}

bool WordPackCheck::Ready() const {
  return static_cast<opencc_t>(s2t_) != kNoConverter && static_cast<opencc_t>(t2s_) != kNoConverter;
}

std::string WordPackCheck::NotTraditional(const std::string& text) const {
  // s2t prefers the old variants 牀 and 喫; Taiwan writes 床 and 吃
  return Diff(static_cast<opencc_t>(s2t_), text, {U'床', U'吃'});
}

std::string WordPackCheck::NotSimplified(const std::string& text) const {
  return Diff(static_cast<opencc_t>(t2s_), text, {});
}

int WordPackCheck::StageOfFileName(const std::string& name) {
  // The length leaves one or two characters after "stage", so stoi cannot overflow. "stage7" gives
  // 7; "stage07", "stage0" and "stage7a" give 0, which means not a stage file.
  if (name.size() < 6 || name.size() > 7 || name.rfind("stage", 0) != 0) return 0;
  std::string digits = name.substr(5);
  if (digits.find_first_not_of("0123456789") != std::string::npos || digits[0] == '0') return 0;
  int n = std::stoi(digits);
  return n >= 1 && n <= kStages ? n : 0;
}

// Letters as the word is written (capitals where it has them: TV), words
// joined by one space or one hyphen (ice cream, yo-yo); as long as the
// spelling quiz's row of slots.
bool WordPackCheck::IsValidEnglish(const std::string& w) {
  if (w.size() < 2 || w.size() > kMaxWordLength) return false;
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  for (size_t i = 0; i < w.size(); ++i) {
    if (letter(w[i])) continue;
    if (w[i] != ' ' && w[i] != '-') return false;
    // A separator needs a letter on both sides, so "ice cream" passes while two spaces in a row or
    // a hyphen at the end fail. The position tests come first and keep both neighbours inside the
    // string.
    if (i == 0 || i + 1 == w.size() || !letter(w[i - 1]) || !letter(w[i + 1])) return false;
  }
  return true;
}

std::vector<WordProblem> WordPackCheck::CheckStage(const std::string& file, const std::string& text,
                                                   std::map<std::string, std::string>& seen) const {
  std::vector<WordProblem> out;
  Problems p(out, file);
  if (text.size() > kMaxFileBytes) {
    p.Add(0, Text_Messages::Get(Msg::StageTooLarge, {std::to_string(text.size())}));
    return out;
  }
  if (text.empty()) {
    p.Add(0, Text_Messages::Get(Msg::StageEmpty));
    return out;
  }
  // Everything below decodes parts of this text without looking at the result, so malformed UTF-8
  // ends the check here. Cutting at tabs and line feeds cannot split a character.
  if (!DecodeUtf8(text, nullptr)) {
    p.Add(0, Text_Messages::Get(Msg::StageNotUtf8));
    return out;
  }
  // Reported once for the file; the loop strips the carriage return from each line so that it does
  // not cause further problems.
  if (text.find('\r') != std::string::npos) p.Add(0, Text_Messages::Get(Msg::StageCarriageReturns));
  if (text.back() == '\n') p.Add(0, Text_Messages::Get(Msg::StageEndsWithLineFeed));

  std::string body = text;
  // Without this the final line feed would add an empty last line, giving a wrong line count and
  // an empty-line problem as well.
  if (!body.empty() && body.back() == '\n') body.pop_back();  // said once above
  std::vector<std::string> lines = Split(body, '\n');
  if (lines.size() != static_cast<size_t>(kLines)) {
    const std::string n = std::to_string(lines.size());
    p.Add(0, Text_Messages::Get(Msg::StageLineCount, {n}));
  }
  std::map<std::string, int> here;  // English word -> line, within this file
  for (size_t i = 0; i < lines.size() && !p.Full(); ++i) {
    const int line = static_cast<int>(i) + 1;
    std::string l = lines[i];
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (l.empty()) {
      p.Add(line, Text_Messages::Get(Msg::LineEmpty));
      continue;
    }
    auto cols = Split(l, '\t');
    if (cols.size() != 4) {
      const std::string n = std::to_string(cols.size());
      p.Add(line, Text_Messages::Get(Msg::LineColumnCount, {n}));
      // The code below reads columns 0 to 3, so a shorter line ends here; a longer one is still
      // checked on its first four.
      if (cols.size() < 4) continue;
    }
    // Holds back only the script checks; the English word is judged even when another column is
    // bad.
    bool columnsOk = true;
    for (int c = 0; c < 4; ++c) {
      const std::string& v = cols[c];
      const std::string k = std::to_string(c + 1);
      if (v.empty()) {
        p.Add(line, Text_Messages::Get(Msg::ColumnEmpty, {k, Column(c)}));
        columnsOk = false;
      } else if (v.front() == ' ' || v.back() == ' ') {
        p.Add(line, Text_Messages::Get(Msg::ColumnSpaces, {k, Column(c)}));
        columnsOk = false;
      } else if (std::vector<char32_t> cps;  // the English word has its own, stricter rule
                 c > 0 && DecodeUtf8(v, &cps) && std::any_of(cps.begin(), cps.end(), IsUnprintable)) {
        p.Add(line, Text_Messages::Get(Msg::ColumnUnprintable, {k, Column(c)}));
        columnsOk = false;
      }
    }
    const std::string& en = cols[0];
    if (!en.empty() && !IsValidEnglish(en)) {
      const std::string most = std::to_string(kMaxWordLength);
      p.Add(line, Text_Messages::Get(Msg::EnglishInvalid, {en, most}));
    } else if (!en.empty()) {
      // Only the first occurrence is stored, so each repeat names that line. A word from an
      // earlier file is not stored here, and each occurrence is reported against that file.
      if (auto it = here.find(en); it != here.end()) {
        const std::string at = std::to_string(it->second);
        p.Add(line, Text_Messages::Get(Msg::EnglishAgainInFile, {en, at}));
      } else if (auto s = seen.find(en); s != seen.end()) {
        p.Add(line, Text_Messages::Get(Msg::EnglishAgainInPack, {en, s->second}));
      } else {
        here[en] = line;
      }
    }
    if (!columnsOk) continue;
    if (std::string bad = NotTraditional(cols[1]); !bad.empty())
      p.Add(line, Text_Messages::Get(Msg::TraditionalHasSimplified, {cols[1], bad}));
    if (std::string bad = NotSimplified(cols[2]); !bad.empty())
      p.Add(line, Text_Messages::Get(Msg::SimplifiedHasTraditional, {cols[2], bad}));
    // One Han or kana character is enough in each meaning, so a mix with Latin letters or digits
    // passes.
    for (int c = 1; c < 4; ++c) {
      std::vector<char32_t> cps;
      DecodeUtf8(cols[c], &cps);
      if (std::none_of(cps.begin(), cps.end(), IsHanOrKana))
        p.Add(line, Text_Messages::Get(Msg::MeaningNotChinese, {Column(c), cols[c]}));
    }
  }
  // Merged after the loop, so a repeat within this file is reported with its line and not as a
  // clash in the pack. emplace leaves an existing entry alone.
  for (const auto& [word, line] : here) seen.emplace(word, file);
  return out;
}

std::vector<WordProblem> WordPackCheck::CheckFolder(const std::string& dir) const {
  namespace fs = std::filesystem;
  std::vector<WordProblem> out;
  const std::string name = fs::path(dir).filename().string();
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    out.push_back(Problem(name, 0, Text_Messages::Get(Msg::NoFolder, {dir})));
    return out;
  }
  // Without both converters the script checks would find nothing, so the folder gets this one
  // problem and no file is checked.
  if (!Ready()) {
    out.push_back(Problem(name, 0, Text_Messages::Get(Msg::NoScriptTables)));
    return out;
  }
  // Ordered by number, not by name, so stage2 is checked before stage10 and a word in both is
  // reported in the later stage.
  std::map<int, fs::path> stages;
  std::vector<std::string> strangers;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    if (file.empty() || file[0] == '.') continue;  // hidden files of the desktop
    int n = StageOfFileName(file);
    // A folder named like a stage counts as a stranger.
    if (n > 0 && it->is_regular_file(ec))
      stages[n] = it->path();
    else
      strangers.push_back(file);
  }
  // Directory order is unspecified; sorting gives the same report each time.
  std::sort(strangers.begin(), strangers.end());
  for (const auto& file : strangers) out.push_back(Problem(file, 0, Text_Messages::Get(Msg::NotAStageFile)));
  if (stages.empty()) out.push_back(Problem(name, 0, Text_Messages::Get(Msg::NoStageFiles)));
  std::map<std::string, std::string> seen;
  for (const auto& [n, path] : stages) {
    const std::string file = path.filename().string();
    auto text = DataFolder::ReadFile(path.string(), kMaxFileBytes);
    if (!text) {
      std::error_code sizeError;
      // On failure file_size returns the largest possible value, which would pass for a large
      // file; the error test after it rules that out.
      bool large = fs::file_size(path, sizeError) > kMaxFileBytes && !sizeError;
      out.push_back(Problem(file, 0, Text_Messages::Get(large ? Msg::StageTooLargeToRead : Msg::StageUnreadable)));
      continue;
    }
    auto problems = CheckStage(file, *text, seen);
    out.insert(out.end(), problems.begin(), problems.end());
  }
  return out;
}
