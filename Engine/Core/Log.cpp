/*
 * Lines from several threads go to stderr, unless echo is off, and into a bounded buffer that Take
 * empties.
 */
#include "Engine/Core/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>

#include "Engine/Core/Services.h"

struct LogState {
  std::mutex mutex;  // workers log too
  std::deque<std::string> lines;
  bool echo = true;
};
LogState* NewPart(LogState*) { return new LogState; }
void FreePart(LogState* p) { delete p; }

void Log::Write(const std::string& line) {
  // A line written with no services alive (a worker outliving its game)
  // still reaches stderr.
  if (!Services::Any()) {
    std::fprintf(stderr, "%s\n", line.c_str());
    return;
  }
  LogState& s = *Services::Current().log;
  // Held over both the echo and the push, so stderr and the buffer keep the same order.
  std::lock_guard lock(s.mutex);
  if (s.echo) std::fprintf(stderr, "%s\n", line.c_str());
  s.lines.push_back(line);
  while (s.lines.size() > kMaxKept) s.lines.pop_front();
}

std::vector<std::string> Log::Take() {
  LogState& s = *Services::Current().log;
  // Copy and clear share one lock, so a line written meanwhile is kept for the next Take.
  std::lock_guard lock(s.mutex);
  std::vector<std::string> out(s.lines.begin(), s.lines.end());
  s.lines.clear();
  return out;
}

void Log::SetEcho(bool echo) {
  LogState& s = *Services::Current().log;
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}
