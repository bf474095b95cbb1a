// The engine's work of one frame on the picture quiz while an answer is on
// show (the card flips, the cat's pose, the score counting up, the marks
// flying in): behaviour updates, sequences, tweens and building the draw
// list, in a headless game with the real scene. Budget: 0.5 ms.
// Each batch of timed frames starts a few frames after a tapped answer;
// getting there (and restarting the round when it ends) is not timed.
//   build/default/bench/quiz_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "App/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/Input.h"
#include "Engine/Scene/Scene.h"
#include "Script/Main/Main_Game1.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTimedFrames = 20;  // of the answer display's first second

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

Main_Game1* Quiz() {
  Scene* s = SceneManager::Get().Current();
  return s ? dynamic_cast<Main_Game1*>(s->Controller()) : nullptr;
}

// Steps (untimed) to the next question, taps its right card and lets the
// answer display begin. False when the round could not be brought there.
bool ToAnswerDisplay(Application& app) {
  for (int i = 0; i < 60 * 30; ++i) {
    Main_Game1* q = Quiz();
    if (!q) {
      app.StartScene("Scene_GameMode1");
    } else if (q->MyProcess == Main_Game1::Process::Question) {
      Scene* s = SceneManager::Get().Current();
      Widget* card = s->Find("AnswerBtn" + std::to_string(q->AnswerId));
      if (!card) return false;
      Input::Tap(s, card->WorldCentre());
      for (int f = 0; f < 3; ++f) app.Step(kFrame);
      return Quiz() && Quiz()->MyProcess != Main_Game1::Process::Question;
    } else if (q->QuestionProgress >= 10) {
      app.StartScene("Scene_GameMode1");  // the tenth answer was shown: another round
    }
    app.Step(kFrame);
    Log::Take();
  }
  return false;
}

void BM_PictureQuizAnswerFrame(benchmark::State& state) {
  Application& app = Game();
  int left = 0;
  for (auto _ : state) {
    if (left == 0) {
      state.PauseTiming();
      if (!ToAnswerDisplay(app)) {
        state.ResumeTiming();
        state.SkipWithError("the quiz never showed an answer");
        break;
      }
      left = kTimedFrames;
      state.ResumeTiming();
    }
    app.Step(kFrame);
    app.GetRenderer().BuildDrawList(SceneManager::Get().Current());
    --left;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PictureQuizAnswerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
