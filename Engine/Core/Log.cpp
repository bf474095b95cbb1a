#include "Engine/Core/Log.h"

#include <cstdio>
#include <deque>

namespace {
std::deque<std::string>& Buffer() {
  static std::deque<std::string> lines;
  return lines;
}
bool g_echo = true;
}  // namespace

void Log::Write(const std::string& line) {
  if (g_echo) std::fprintf(stderr, "%s\n", line.c_str());
  auto& b = Buffer();
  b.push_back(line);
  while (b.size() > kMaxKept) b.pop_front();
}

std::vector<std::string> Log::Take() {
  auto& b = Buffer();
  std::vector<std::string> out(b.begin(), b.end());
  b.clear();
  return out;
}

void Log::SetEcho(bool echo) { g_echo = echo; }
