// Scene change: from a request (SceneManager::LoadScene) to the first frame
// of the next scene drawn, in a headless game with the real scenes. The
// scene is built at the end of the requesting frame and has its first frame
// on the next, so a change costs two frames at most; the time of both is
// what must fit in two frames (33 ms). The scenes' own fades and waits are
// not counted: the clock stops at the new scene's first frame.
//   build/default/bench/scene_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "App/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/Scene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

Application& Game() {
  static Application* app = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pimo-bench-XXXXXX").string();
    Options o;
    o.headless = true;
    o.dataDir = mkdtemp(tmpl.data()) ? tmpl : "/tmp/pimo-bench";
    o.resourcesDir = std::string(PIMO_SOURCE_DIR) + "/Resources";
    o.seed = 1;
    Log::SetEcho(false);
    auto* a = new Application(o);  // lives for the whole program
    if (!a->Init()) std::abort();
    return a;
  }();
  return *app;
}

const char* const kScenes[] = {"Scene_Title",     "Scene_Menu",      "Scene_Loading",   "Scene_GameMode1",
                               "Scene_GameMode2", "Scene_GameMode3", "Scene_WrongWord", "Scene_CatRoom",
                               "Scene_UserData"};

// From the map to the scene of the first argument, and back (untimed) each
// time; with the second argument 1 the new scene's first frame is also drawn
// (software renderer: decoding its pictures and pushing the pixels).
void BM_SceneChange(benchmark::State& state) {
  Application& app = Game();
  auto& sm = SceneManager::Get();
  const std::string target = kScenes[state.range(0)];
  const std::string from = target == "Scene_Menu" ? "Scene_Title" : "Scene_Menu";
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    app.StartScene(from);
    for (int i = 0; i < 3; ++i) app.Step(kFrame);
    Log::Take();
    state.ResumeTiming();
    sm.LoadScene(target);
    frames = 0;
    do {
      app.Step(kFrame);
      ++frames;
    } while (sm.CurrentName() != target && frames < 600);
    app.Step(kFrame);  // the new scene's first frame
    ++frames;
    if (state.range(1)) app.GetRenderer().Draw(sm.Current());
  }
  if (sm.CurrentName() != target) state.SkipWithError("the scene never came");
  state.counters["frames"] = frames;
  state.SetLabel(target);
}
BENCHMARK(BM_SceneChange)->ArgsProduct({benchmark::CreateDenseRange(0, 8, 1), {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
