// Small helpers the tests share.
#pragma once
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

inline bool Has(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

inline int CountOf(const std::vector<std::string>& v, const std::string& s) {
  return static_cast<int>(std::count(v.begin(), v.end(), s));
}

// Runs fn with writes capped at `limit` bytes per file, as a full disk would.
template <typename Fn>
void WithFileSizeLimit(rlim_t limit, Fn fn) {
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit capped = old;
  capped.rlim_cur = limit;
  setrlimit(RLIMIT_FSIZE, &capped);
  fn();
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
}
