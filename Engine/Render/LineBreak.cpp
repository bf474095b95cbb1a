#include "Engine/Render/LineBreak.h"

#include <cstdint>

namespace {

struct Char {
  std::string bytes;
  char32_t cp;
};

std::vector<Char> Decode(const std::string& s) {
  std::vector<Char> out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (i + n > s.size()) n = 1;
    char32_t cp = n == 1 ? c : c & (0x7f >> n);
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    out.push_back({s.substr(i, n), cp});
    i += n;
  }
  return out;
}

// Scripts written without spaces: a line may break on either side.
bool Ideographic(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool Closing(char32_t c) {
  static const std::u32string kClosing = U"，。、；：！？」』）》〉】〕…～,.;:!?)]}%";
  return kClosing.find(c) != std::u32string::npos;
}

bool Opening(char32_t c) {
  static const std::u32string kOpening = U"「『（《〈【〔([{";
  return kOpening.find(c) != std::u32string::npos;
}

// May a line break between a and b?
bool BreakBetween(char32_t a, char32_t b) {
  if (b == U' ' || a == U' ') return false;  // spaces are handled as their own places
  // A file name, a number or an address stays whole: "a.json", "3.5", "1,000".
  const bool alnum = (b >= U'0' && b <= U'9') || (b >= U'a' && b <= U'z') || (b >= U'A' && b <= U'Z');
  if (alnum && (a == U'.' || a == U',' || a == U':' || a == U'/')) return false;
  if (Closing(b) || Opening(a)) return false;
  return Ideographic(a) || Ideographic(b) || Opening(b) || Closing(a);
}

std::string Join(const std::vector<Char>& cs, size_t from, size_t to) {
  std::string s;
  for (size_t i = from; i < to; ++i) s += cs[i].bytes;
  return s;
}

// Characters of a line that are not punctuation or spaces.
size_t Letters(const std::vector<Char>& cs, size_t from, size_t to) {
  size_t n = 0;
  for (size_t i = from; i < to; ++i) n += cs[i].cp != U' ' && !Closing(cs[i].cp) && !Opening(cs[i].cp);
  return n;
}

void BreakParagraph(const std::vector<Char>& cs, int width, const std::function<int(const std::string&)>& measure,
                    std::vector<std::string>& lines) {
  struct Span {
    size_t start, end, next;  // the line's text, and where the next one may start
  };
  std::vector<Span> spans;
  size_t start = 0;
  const size_t n = cs.size();
  while (start < n) {
    while (start < n && cs[start].cp == U' ') ++start;  // a wrapped line starts with its first word
    if (start >= n) break;
    // Grow the line one breaking place at a time while it fits.
    size_t fit = start;  // end of the longest line that fits so far
    for (size_t i = start + 1; i <= n; ++i) {
      const bool place = i == n || cs[i].cp == U' ' || BreakBetween(cs[i - 1].cp, cs[i].cp);
      if (!place) continue;
      if (measure(Join(cs, start, i)) <= width) {
        fit = i;
        if (i == n) break;
      } else {
        break;
      }
    }
    if (fit == start) {
      // Not even the first word fits: cut it where the line is full.
      fit = start + 1;
      while (fit < n && cs[fit].cp != U' ' && measure(Join(cs, start, fit + 1)) <= width) ++fit;
    }
    size_t end = fit;
    while (end > start && cs[end - 1].cp == U' ') --end;
    spans.push_back({start, end, fit});
    start = fit;
  }
  // A Chinese sentence never ends on a line of one character ("了！"):
  // the line above hands it one more, where it may break and it still fits.
  if (spans.size() >= 2) {
    Span& last = spans.back();
    Span& above = spans[spans.size() - 2];
    if (Letters(cs, last.start, last.end) == 1 && Ideographic(cs[last.start].cp) && above.next == last.start) {
      for (size_t b = above.end - 1; b > above.start + 1; --b) {
        if (!BreakBetween(cs[b - 1].cp, cs[b].cp)) continue;
        if (measure(Join(cs, b, last.end)) > width) break;
        above.end = above.next = b;
        last.start = b;
        break;
      }
    }
  }
  for (const auto& sp : spans) lines.push_back(Join(cs, sp.start, sp.end));
}

}  // namespace

std::vector<std::string> BreakLines(const std::string& text, int width,
                                    const std::function<int(const std::string&)>& measure) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (;;) {
    const size_t nl = text.find('\n', from);
    const std::string para = text.substr(from, nl == std::string::npos ? std::string::npos : nl - from);
    const size_t before = lines.size();
    BreakParagraph(Decode(para), width, measure, lines);
    if (lines.size() == before) lines.emplace_back();  // an empty paragraph keeps its line
    if (nl == std::string::npos) break;
    from = nl + 1;
  }
  return lines;
}
