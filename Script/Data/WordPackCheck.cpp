#include "Script/Data/WordPackCheck.h"

#include <opencc/opencc.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "Engine/Device/Device.h"
#include "Engine/Store/DataFolder.h"
#include "LibraryNames.h"

namespace {

const opencc_t kNoConverter = reinterpret_cast<opencc_t>(-1);

// OpenCC is loaded the first time a word pack is checked, not when the game
// starts: most sessions never check one, and its libraries would otherwise
// be mapped before the first frame.
struct OpenCC {
  decltype(&opencc_open) open = nullptr;
  decltype(&opencc_close) close = nullptr;
  decltype(&opencc_convert_utf8) convert = nullptr;
  decltype(&opencc_convert_utf8_free) free = nullptr;
  bool loaded = false;
};

const OpenCC& Library() {
  static const OpenCC lib = [] {
    OpenCC l;
    void* so = Device::LoadLibrary(PIMO_OPENCC_SONAME);  // never unloaded: the converters live to exit
    if (!so) return l;
    l.open = reinterpret_cast<decltype(l.open)>(Device::LibrarySymbol(so, "opencc_open"));
    l.close = reinterpret_cast<decltype(l.close)>(Device::LibrarySymbol(so, "opencc_close"));
    l.convert = reinterpret_cast<decltype(l.convert)>(Device::LibrarySymbol(so, "opencc_convert_utf8"));
    l.free = reinterpret_cast<decltype(l.free)>(Device::LibrarySymbol(so, "opencc_convert_utf8_free"));
    l.loaded = l.open && l.close && l.convert && l.free;
    return l;
  }();
  return lib;
}

opencc_t Open(const char* config) { return Library().loaded ? Library().open(config) : kNoConverter; }

const char* const kColumnEn[4] = {"English", "traditional Chinese", "simplified Chinese", "Japanese"};
const char* const kColumnTw[4] = {"英文", "繁體中文", "簡體中文", "日文"};
const char* const kColumnCn[4] = {"英文", "繁体中文", "简体中文", "日文"};

// More than this many problems in one file means it is not a word file at
// all; the rest would only bury the first ones.
constexpr size_t kMaxProblemsPerFile = 30;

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
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int n;
    char32_t cp, min;
    if (c < 0x80) n = 1, cp = c, min = 0;
    else if (c >= 0xC2 && c <= 0xDF) n = 2, cp = c & 0x1F, min = 0x80;
    else if (c >= 0xE0 && c <= 0xEF) n = 3, cp = c & 0x0F, min = 0x800;
    else if (c >= 0xF0 && c <= 0xF4) n = 4, cp = c & 0x07, min = 0x10000;
    else return false;
    if (i + n > s.size()) return false;
    for (int k = 1; k < n; ++k) {
      unsigned char b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    if (out) out->push_back(cp);
    i += n;
  }
  return true;
}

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

bool IsHanOrKana(char32_t c) {
  return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0x20000 && c <= 0x3FFFF);
}

// The characters that `cc` changes, except the allowed ones.
std::string Diff(opencc_t cc, const std::string& text, const std::set<char32_t>& allowed) {
  if (cc == kNoConverter) return "";
  char* raw = Library().convert(cc, text.c_str(), text.size());
  if (raw == nullptr) return "?";
  std::string converted(raw);
  Library().free(raw);
  if (converted == text) return "";
  std::vector<char32_t> a, b;
  DecodeUtf8(text, &a);
  DecodeUtf8(converted, &b);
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
  void Add(int line, std::string en, std::string tw, std::string cn) {
    if (count_ == kMaxProblemsPerFile) {
      out_.push_back({file_, 0, "more problems not shown: fix these first", "還有更多問題沒有列出：請先修正上面這些",
                      "还有更多问题没有列出：请先修正上面这些"});
    }
    if (count_++ >= kMaxProblemsPerFile) return;
    out_.push_back({file_, line, std::move(en), std::move(tw), std::move(cn)});
  }

 private:
  std::vector<WordProblem>& out_;
  std::string file_;
  size_t count_ = 0;
};

}  // namespace

std::string WordProblem::Describe(bool useSimplified) const {
  std::string where = file + (line > 0 ? " line " + std::to_string(line) : std::string());
  std::string whereZh = file + (line > 0 ? " 第 " + std::to_string(line) + " 行" : std::string());
  return where + ": " + english + "\n  " + whereZh + "：" + (useSimplified ? simplified : traditional);
}

std::string WordProblem::DescribePrintable(bool useSimplified) const {
  WordProblem p = *this;
  for (std::string* text : {&p.file, &p.english, &p.traditional, &p.simplified}) *text = EscapeControls(*text);
  return p.Describe(useSimplified);
}

std::string EscapeControls(const std::string& text) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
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
    for (size_t k = 1; whole && k < len; ++k) whole = (s[i + k] & 0xc0) == 0x80;
    if (whole && len == 3) whole = !(b == 0xe0 && s[i + 1] < 0xa0) && !(b == 0xed && s[i + 1] >= 0xa0);
    if (whole && len == 4) whole = !(b == 0xf0 && s[i + 1] < 0x90) && !(b == 0xf4 && s[i + 1] >= 0x90);
    if (whole && len == 2 && b == 0xc2 && s[i + 1] < 0xa0) {
      escape(b);
      escape(s[i + 1]);
      i += 2;
      continue;
    }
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
    if (i == 0 || i + 1 == w.size() || !letter(w[i - 1]) || !letter(w[i + 1])) return false;
  }
  return true;
}

std::vector<WordProblem> WordPackCheck::CheckStage(const std::string& file, const std::string& text,
                                                   std::map<std::string, std::string>& seen) const {
  std::vector<WordProblem> out;
  Problems p(out, file);
  if (text.size() > kMaxFileBytes) {
    p.Add(0, "the file is too large to be a stage file (" + std::to_string(text.size()) + " bytes)",
          "檔案太大，不是關卡檔（" + std::to_string(text.size()) + " 位元組）",
          "文件太大，不是关卡文件（" + std::to_string(text.size()) + " 字节）");
    return out;
  }
  if (text.empty()) {
    p.Add(0, "the file is empty", "檔案是空的", "文件是空的");
    return out;
  }
  if (!DecodeUtf8(text, nullptr)) {
    p.Add(0, "the file is not UTF-8 text: save it as UTF-8", "檔案不是 UTF-8 文字：請用 UTF-8 存檔",
          "文件不是 UTF-8 文字：请用 UTF-8 保存");
    return out;
  }
  if (text.find('\r') != std::string::npos)
    p.Add(0, "lines end in a carriage return: save the file with line feeds (LF) only",
          "行尾有 CR 字元：請只用 LF 換行存檔", "行尾有 CR 字符：请只用 LF 换行保存");
  if (text.back() == '\n')
    p.Add(0, "the file ends with a line feed: remove the empty line at the end", "檔案最後多了一個換行：請刪掉檔尾的空行",
          "文件最后多了一个换行：请删掉文件末尾的空行");

  std::string body = text;
  if (!body.empty() && body.back() == '\n') body.pop_back();  // said once above
  std::vector<std::string> lines = Split(body, '\n');
  if (lines.size() != static_cast<size_t>(kLines)) {
    const std::string n = std::to_string(lines.size());
    p.Add(0, "the file has " + n + " lines; a stage has exactly 10", "檔案有 " + n + " 行；每一關必須剛好 10 行",
          "文件有 " + n + " 行；每一关必须刚好 10 行");
  }
  std::map<std::string, int> here;  // English word -> line, within this file
  for (size_t i = 0; i < lines.size() && !p.Full(); ++i) {
    const int line = static_cast<int>(i) + 1;
    std::string l = lines[i];
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (l.empty()) {
      p.Add(line, "the line is empty", "這一行是空的", "这一行是空的");
      continue;
    }
    auto cols = Split(l, '\t');
    if (cols.size() != 4) {
      const std::string n = std::to_string(cols.size());
      p.Add(line,
            "the line has " + n +
                " column(s); it needs 4, separated by tabs: English, traditional Chinese, simplified Chinese, Japanese",
            "這一行有 " + n + " 欄；需要用 Tab 分隔的 4 欄：英文、繁體中文、簡體中文、日文",
            "这一行有 " + n + " 栏；需要用 Tab 分隔的 4 栏：英文、繁体中文、简体中文、日文");
      if (cols.size() < 4) continue;
    }
    bool columnsOk = true;
    for (int c = 0; c < 4; ++c) {
      const std::string& v = cols[c];
      const std::string k = std::to_string(c + 1);
      if (v.empty()) {
        p.Add(line, "column " + k + " (" + kColumnEn[c] + ") is empty", "第 " + k + " 欄（" + kColumnTw[c] + "）是空的",
              "第 " + k + " 栏（" + kColumnCn[c] + "）是空的");
        columnsOk = false;
      } else if (v.front() == ' ' || v.back() == ' ') {
        p.Add(line, "column " + k + " (" + kColumnEn[c] + ") begins or ends with a space",
              "第 " + k + " 欄（" + kColumnTw[c] + "）的開頭或結尾有空格",
              "第 " + k + " 栏（" + kColumnCn[c] + "）的开头或结尾有空格");
        columnsOk = false;
      } else if (std::vector<char32_t> cps;  // the English word has its own, stricter rule
                 c > 0 && DecodeUtf8(v, &cps) && std::any_of(cps.begin(), cps.end(), IsUnprintable)) {
        p.Add(line,
              "column " + k + " (" + kColumnEn[c] +
                  ") holds a character that is not printable (a control or text-direction character)",
              "第 " + k + " 欄（" + kColumnTw[c] + "）裡有不能顯示的控制字元",
              "第 " + k + " 栏（" + kColumnCn[c] + "）里有不能显示的控制字符");
        columnsOk = false;
      }
    }
    const std::string& en = cols[0];
    if (!en.empty() && !IsValidEnglish(en)) {
      const std::string most = std::to_string(kMaxWordLength);
      p.Add(line,
            "the English word \"" + en + "\" must be 2 to " + most +
                " characters: letters a-z or A-Z, words joined by one space or one hyphen",
            "英文單字「" + en + "」必須是 2 到 " + most + " 個字元：字母 a-z 或 A-Z，單字之間只用一個空格或一個連字號",
            "英文单词「" + en + "」必须是 2 到 " + most + " 个字符：字母 a-z 或 A-Z，单词之间只用一个空格或一个连字符");
    } else if (!en.empty()) {
      if (auto it = here.find(en); it != here.end()) {
        const std::string at = std::to_string(it->second);
        p.Add(line, "the English word \"" + en + "\" is already on line " + at,
              "英文單字「" + en + "」已經在第 " + at + " 行了", "英文单词「" + en + "」已经在第 " + at + " 行了");
      } else if (auto s = seen.find(en); s != seen.end()) {
        p.Add(line, "the English word \"" + en + "\" is already in " + s->second,
              "英文單字「" + en + "」已經在 " + s->second + " 裡了", "英文单词「" + en + "」已经在 " + s->second + " 里了");
      } else {
        here[en] = line;
      }
    }
    if (!columnsOk) continue;
    if (std::string bad = NotTraditional(cols[1]); !bad.empty())
      p.Add(line, "the traditional Chinese meaning \"" + cols[1] + "\" has simplified characters: " + bad,
            "繁體中文「" + cols[1] + "」裡有簡體字：" + bad, "繁体中文「" + cols[1] + "」里有简体字：" + bad);
    if (std::string bad = NotSimplified(cols[2]); !bad.empty())
      p.Add(line, "the simplified Chinese meaning \"" + cols[2] + "\" has traditional characters: " + bad,
            "簡體中文「" + cols[2] + "」裡有繁體字：" + bad, "简体中文「" + cols[2] + "」里有繁体字：" + bad);
    for (int c = 1; c < 4; ++c) {
      std::vector<char32_t> cps;
      DecodeUtf8(cols[c], &cps);
      if (std::none_of(cps.begin(), cps.end(), IsHanOrKana))
        p.Add(line, std::string("the ") + kColumnEn[c] + " meaning \"" + cols[c] + "\" has no Chinese or Japanese character",
              std::string(kColumnTw[c]) + "「" + cols[c] + "」裡沒有中文或日文字",
              std::string(kColumnCn[c]) + "「" + cols[c] + "」里没有中文或日文字");
    }
  }
  for (const auto& [word, line] : here) seen.emplace(word, file);
  return out;
}

std::vector<WordProblem> WordPackCheck::CheckFolder(const std::string& dir) const {
  namespace fs = std::filesystem;
  std::vector<WordProblem> out;
  const std::string name = fs::path(dir).filename().string();
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    out.push_back({name, 0, "there is no folder " + dir, "找不到資料夾 " + dir, "找不到文件夹 " + dir});
    return out;
  }
  if (!Ready()) {
    out.push_back({name, 0, "the Chinese script tables (OpenCC) are not installed, so the pack cannot be checked",
                   "沒有安裝中文字體轉換表（OpenCC），無法檢查這個字詞包",
                   "没有安装中文字体转换表（OpenCC），无法检查这个词包"});
    return out;
  }
  std::map<int, fs::path> stages;
  std::vector<std::string> strangers;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    if (file.empty() || file[0] == '.') continue;  // hidden files of the desktop
    int n = StageOfFileName(file);
    if (n > 0 && it->is_regular_file(ec)) stages[n] = it->path();
    else strangers.push_back(file);
  }
  std::sort(strangers.begin(), strangers.end());
  for (const auto& file : strangers)
    out.push_back({file, 0, "this is not a stage file: name the word files stage1 to stage40, without an extension",
                   "這不是關卡檔：字詞檔的檔名要是 stage1 到 stage40，不加副檔名",
                   "这不是关卡文件：词语文件的文件名要是 stage1 到 stage40，不加扩展名"});
  if (stages.empty())
    out.push_back({name, 0, "the folder has no stage files (stage1 to stage40)", "資料夾裡沒有關卡檔（stage1 到 stage40）",
                   "文件夹里没有关卡文件（stage1 到 stage40）"});
  std::map<std::string, std::string> seen;
  for (const auto& [n, path] : stages) {
    const std::string file = path.filename().string();
    auto text = DataFolder::ReadFile(path.string(), kMaxFileBytes);
    if (!text) {
      std::error_code sizeError;
      bool large = fs::file_size(path, sizeError) > kMaxFileBytes && !sizeError;
      out.push_back({file, 0, large ? "the file is too large to be a stage file" : "the file cannot be read",
                     large ? "檔案太大，不是關卡檔" : "無法讀取檔案", large ? "文件太大，不是关卡文件" : "无法读取文件"});
      continue;
    }
    auto problems = CheckStage(file, *text, seen);
    out.insert(out.end(), problems.begin(), problems.end());
  }
  return out;
}
