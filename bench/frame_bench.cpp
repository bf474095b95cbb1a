// One frame of the engine's own work on a busy screen, headless: behaviour
// updates, 20 running sequences, 50 running tweens and building the draw
// list of a 300-widget tree with pictures and labels. Budget: 0.5 ms.
//   build/default/bench/frame_bench
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "Engine/Core/Time.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/TextRenderer.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Tween/Tween.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The counter that Update raises also sets the pace of Loop, so the sequence depends on UpdateAll
// having run.
class Busy : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  int ticks = 0;
  void Update() override { ++ticks; }
  Seq Loop() {
    for (;;) {
      // ticks is read afresh on each pass, so waits vary from 0.05 to 0.11 s: with ticks at 10, 10
      // % 7 = 3 gives 0.08 s. The loop has no exit, which keeps the sequence load constant.
      co_await Wait(0.05 + 0.01 * (ticks % 7));
      widget->localEuler.z += 1;
    }
  }
};
std::string Busy::ClassName() const { return "Busy"; }

// The tree owns its widgets through unique_ptr; items only borrows pointers to the 240 leaves and
// is valid as long as scene lives.
struct Screen {
  std::unique_ptr<Scene> scene = std::make_unique<Scene>("Bench");
  std::vector<Widget*> items;
  Screen() {
    auto sprite = Resources::LoadSprite("UI/Quiz/CardFront");
    Widget* root = scene->Root();
    for (int p = 0; p < 12; ++p) {
      Widget* panel = root->AddChild(std::make_unique<Widget>("Panel" + std::to_string(p)));
      panel->localPosition = {static_cast<float>(p * 90 - 540), 0, 0};
      panel->size = {80, 600};
      panel->SetSprite(sprite);
      for (int r = 0; r < 4; ++r) {
        Widget* row = panel->AddChild(std::make_unique<Widget>("Row" + std::to_string(p * 4 + r)));
        row->localPosition = {0, static_cast<float>(r * 140 - 210), 0};
        row->size = {80, 120};
        for (int i = 0; i < 5; ++i) {
          Widget* item = row->AddChild(std::make_unique<Widget>("Item" + std::to_string(items.size())));
          item->localPosition = {0, static_cast<float>(i * 22 - 44), 0};
          item->size = {70, 20};
          // Slots 0, 2 and 4 of a row get pictures, 1 and 3 labels: 144 pictures and 96 labels in
          // all.
          if (i % 2 == 0)
            item->SetSprite(sprite);
          else
            item->SetText("word " + std::to_string(i));
          items.push_back(item);
        }
      }
    }
    // Indices run 0, 11, ... 209, within the 240 items; a step of 11 reaches all five row slots,
    // so pictures and labels both take part.
    for (int i = 0; i < 20; ++i) items[static_cast<size_t>(i) * 11]->AddBehaviour<Busy>();
    scene->AwakeAll();
    for (Behaviour* b : scene->AllBehaviours())
      if (auto* busy = dynamic_cast<Busy*>(b)) busy->StartSequence("loop", busy->Loop());
    // Indices 1, 5, ... 197 are distinct, so no widget gets two of these tweens. All of them loop,
    // so none runs out during timing.
    for (int i = 0; i < 50; ++i) {
      Widget* w = items[static_cast<size_t>(i) * 4 + 1];
      switch (i % 5) {
        case 0:
          // The target comes from localPosition, so Local() must stay with it.
          Tween::MoveTo(w, {w->localPosition.x + 20, w->localPosition.y, 0}, 0.8f).Local().Loop(LoopType::pingPong);
          break;
        case 1:
          Tween::ScaleTo(w, {1.2f, 1.2f, 1}, 0.5f).SetEase(Ease::easeOutBack).Loop(LoopType::pingPong);
          break;
        case 2:
          Tween::RotateBy(w, {0, 0, 1}, 2.0f).SetEase(Ease::linear).Loop(LoopType::loop);
          break;
        case 3:
          Tween::FadeTo(w, 0.3f, 0.9f).Loop(LoopType::pingPong);
          break;
        case 4:
          Tween::PunchScale(w, {0.2f, 0.2f, 0}, 0.5f).Loop(LoopType::loop);
          break;
      }
    }
  }
};

struct Env {
  Renderer renderer;
  Env() {
    SDL_Init(0);
    TextRenderer::Init();
    Resources::SetRoot(std::string(PIMO_SOURCE_DIR) + "/Resources");
    renderer.InitHeadless(1280, 720);
  }
};

// Call this before building a Screen, whose constructor loads a sprite from the root set here.
Env& Environment() {
  static Env* e = new Env();  // lives for the whole program
  return *e;
}

// The draw list comes last so that it reflects what updates, tweens and sequences changed in this
// same frame.
void Frame(Screen& s, Renderer& r) {
  Time::Advance(kFrame, Time::realtime() + kFrame);
  s.scene->UpdateAll();
  s.scene->Tweens().Update(kFrame);
  s.scene->RunSchedulesAll();
  s.scene->EndOfFrameAll();
  r.BuildDrawList(s.scene.get());
}

// The engine's work of one frame (no pixels pushed).
void BM_BusyFrame(benchmark::State& state) {
  Env& env = Environment();
  // The library may call this function several times, so clock and tweens start afresh. StopAll
  // must precede Screen, or it would stop the new tweens.
  Time::Reset();
  Tween::StopAll();
  Screen s;
  for (int i = 0; i < 5; ++i) Frame(s, env.renderer);  // warm caches: textures, text
  for (auto _ : state) {
    Frame(s, env.renderer);
    benchmark::ClobberMemory();
  }
  // The 61 are the root, 12 panels and 48 rows, giving 301 with the items.
  state.counters["widgets"] = static_cast<double>(s.items.size() + 61);
  state.counters["tweens"] = s.scene->Tweens().Count();
  // Runs while s still owns the tweened widgets, and after the count is taken.
  Tween::StopAll();
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond);

// For reference: the same frame pushed through the software renderer.
void BM_BusyFrameSoftwareDraw(benchmark::State& state) {
  Env& env = Environment();
  Time::Reset();
  Tween::StopAll();
  Screen s;
  for (int i = 0; i < 5; ++i) Frame(s, env.renderer);
  for (auto _ : state) {
    Frame(s, env.renderer);
    // Submitting is timed along with Frame, so the difference from BM_BusyFrame is roughly the
    // drawing cost.
    env.renderer.Submit(false);
  }
  Tween::StopAll();
}
BENCHMARK(BM_BusyFrameSoftwareDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
