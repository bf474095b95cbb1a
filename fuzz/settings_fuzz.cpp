// The settings file parser on arbitrary bytes: never crashes, and whatever
// it accepts survives a write and a second read unchanged.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "Engine/Store/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::map<std::string, int32_t> values;
  if (!SettingsStore::Parse(text, values)) return 0;
  std::map<std::string, int32_t> again;
  if (!SettingsStore::Parse(SettingsStore::Serialise(values), again) || again != values) std::abort();
  return 0;
}
