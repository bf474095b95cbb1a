// The play history's reader on arbitrary bytes: it never crashes, whatever
// it accepts is written back as text that reads back to the same history,
// and folding it or working out the parents' page from it is safe.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Script/Data/PlayHistory.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  _PlayHistory h;
  if (!PlayHistory::Parse(text, h)) {
    Check(h == _PlayHistory{});
    return 0;
  }
  Check(h.rounds.size() <= PlayHistory::kMaxRounds);
  const std::string file = PlayHistory::Serialise(h);
  _PlayHistory back;
  Check(PlayHistory::Parse(file, back));
  Check(back == h);
  const HistorySummary s = PlayHistory::Summarise(h, {2026, 12, 24});
  Check(s.roundsPerDay.size() == 30 && s.knownPerDay.size() == 30 && s.mostMissed.size() <= 10);
  PlayHistory::Fold(h, 1, 2);
  Check(h.rounds.size() <= 1 && h.days.size() <= 2);
  return 0;
}
