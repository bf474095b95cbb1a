// The longest frame of a scene change in the real frame loop, drawing
// included: the game in a window (SDL's dummy video and the software
// renderer, which is what a window without a GPU gets), real time, the
// player's taps through the script driver. Each change is timed from the tap
// until 1.5 s after the new scene came, every frame's whole turn (events,
// step, drawing, queued work). The browser's side of the same is measured
// by tests-web/bench.mjs.
//   build/default/bench/scene_frames_bench [--benchmark_format=json]
//   PIMO_BENCH_SIZE=WxH (default 1280x720)
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "App/Application.h"
#include "App/ScriptDriver.h"
#include "Engine/Core/Log.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Game {
  Application app;
  ScriptDriver driver{app};
  std::vector<double> frames;  // ms, every turn since the last Take

  explicit Game(Options o) : app(std::move(o)) {}
  nlohmann::json Do(const std::string& line) {
    bool quit = false;
    return driver.Execute(line, quit);
  }
  // Real time passes, one turn of the loop after another.
  void Run(double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
      double rest = 0;
      const auto t0 = Clock::now();
      app.WindowFrame(rest);
      frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      if (rest > 0) std::this_thread::sleep_for(std::chrono::duration<double>(rest));
    }
  }
  bool RunUntil(const std::string& scene, double limit) {
    for (double t = 0; t < limit; t += 0.05) {
      if (Do("scene")["scene"] == scene) return true;
      Run(0.05);
    }
    return false;
  }
  double Longest() {
    const double m = frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
    frames.clear();
    return m;
  }
};

void BM_SceneChangeFrames(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("PIMO_RENDERER", "software", 1);
  std::string tmpl = (std::filesystem::temp_directory_path() / "pimo-bench-XXXXXX").string();
  Options o;
  o.dataDir = mkdtemp(tmpl.data()) ? tmpl : "/tmp/pimo-bench";
  o.resourcesDir = std::string(PIMO_SOURCE_DIR) + "/Resources";
  o.seed = 7;
  if (const char* size = std::getenv("PIMO_BENCH_SIZE")) std::sscanf(size, "%dx%d", &o.width, &o.height);
  Log::SetEcho(false);
  double toMap = 0, toQuiz = 0;
  for (auto _ : state) {
    Game g(o);
    if (!g.app.Init() || !g.app.BeginWindowLoop()) {
      state.SkipWithError("the game did not start");
      return;
    }
    for (int i = 0; i < 200 && g.Do("state")["Screen"]["MyProcess"] != "Standby"; ++i) g.Run(0.05);
    g.Run(1.0);
    g.Longest();
    g.Do("tap StartButton");
    if (!g.RunUntil("Scene_Menu", 10)) state.SkipWithError("the map never came");
    g.Run(1.5);
    toMap = g.Longest();
    g.Do("tap StageBtns0");
    g.Run(0.4);
    g.Do("tap BtnMode1");
    g.Run(0.6);
    g.Longest();
    g.Do("tap StartBtn");
    if (!g.RunUntil("Scene_GameMode1", 10)) state.SkipWithError("the quiz never came");
    g.Run(1.5);
    toQuiz = g.Longest();
  }
  state.counters["title_to_map_ms"] = toMap;
  state.counters["map_to_quiz_ms"] = toQuiz;
  std::filesystem::remove_all(o.dataDir);
}
BENCHMARK(BM_SceneChangeFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
