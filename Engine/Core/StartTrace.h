/*
 * Prints a message to stderr with the milliseconds since the first call, when PIMO_TRACE_STARTUP
 * is set.
 */
#pragma once
#include <chrono>
#include <cstdio>
#include <cstdlib>
inline void StartTrace(const char* what) {
  static auto t0 = std::chrono::steady_clock::now();
  static bool on = std::getenv("PIMO_TRACE_STARTUP") != nullptr;
  if (on) std::fprintf(stderr, "[%7.2f ms] %s\n", std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count(), what);
}
