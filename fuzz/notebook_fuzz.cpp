// The notebook reader on arbitrary bytes: it never crashes, keeps the three
// lists in step, and whatever it accepts is written back as pure ASCII that
// reads back to the same notebook.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Script/Data/WrongWordData.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  _WrongWordData book;
  auto result = WrongWordData::Parse(text, book);
  Check(book.EnglishList.size() == book.UserLanList.size());
  Check(book.UserLanList.size() == book.WrongCount.size());
  if (result == WrongWordData::ParseResult::Invalid) Check(book == _WrongWordData{});

  std::string file = WrongWordData::Serialise(book);
  for (unsigned char c : file) Check(c >= 0x20 && c < 0x7F);
  _WrongWordData back;
  Check(WrongWordData::Parse(file, back) == WrongWordData::ParseResult::Ok);
  Check(back == book);

  // Any bytes as a word: the writer always produces a string JSON can read.
  std::string quoted;
  WrongWordData::AppendJsonString(quoted, text);
  auto parsed = nlohmann::json::parse(quoted, nullptr, false);
  Check(parsed.is_string());
  return 0;
}
