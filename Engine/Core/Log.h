// The platform log: one line per call, no levels. Lines are echoed to stderr
// (unless muted) and kept in a bounded buffer that the script driver drains.
#pragma once
#include <string>
#include <vector>

class Log {
 public:
  static void Write(const std::string& line);
  // Lines written since the last call (at most the newest kMaxKept).
  static std::vector<std::string> Take();
  static void SetEcho(bool echo);
  static constexpr size_t kMaxKept = 2000;
};
