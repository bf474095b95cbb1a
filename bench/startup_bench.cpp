// Cold start to the title's first drawn frame, side by side with a bare SDL
// program that only initialises SDL, makes the same renderer and draws one
// frame. Target: the game at most 1.5 times the bare program.
//   build/default/bench/startup_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

double RunOnce(const std::string& cmd) {
  auto t0 = std::chrono::steady_clock::now();
  int rc = std::system(cmd.c_str());
  auto t1 = std::chrono::steady_clock::now();
  if (rc != 0) return -1;
  return std::chrono::duration<double>(t1 - t0).count();
}

void Measure(benchmark::State& state, const std::string& cmd) {
  for (auto _ : state) {
    double s = RunOnce(cmd);
    if (s < 0) {
      state.SkipWithError(("failed: " + cmd).c_str());
      return;
    }
    state.SetIterationTime(s);
  }
}

void BM_BareSdlFirstFrame(benchmark::State& state) { Measure(state, PIMO_BARE_SDL " >/dev/null 2>&1"); }

void BM_PimoTitleFirstFrame(benchmark::State& state) {
  Measure(state, std::string(PIMO_BINARY) + " --headless --frames 1 --scene Scene_Title --data-dir /tmp/pimo-startup-bench >/dev/null 2>&1");
}

BENCHMARK(BM_BareSdlFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PimoTitleFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
