// A teacher's stage file on arbitrary bytes: the pack checker reports its
// problems and never crashes or reads out of bounds.
#include <cstdint>
#include <map>
#include <string>

#include "Script/Data/WordPackCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > WordPackCheck::kMaxFileBytes) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  std::map<std::string, std::string> seen;
  const WordPackCheck& check = WordPackCheck::Shared();
  auto problems = check.CheckStage("stage1", text, seen);
  for (auto& p : problems) (void)p.Describe(false);
  return 0;
}
