// Frame costs of the engine's own work, headless. Run the optimised build:
//   build/default/bench/engine_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Engine/Scene/Widget.h"
#include "Engine/Tween/Tween.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// 300 widgets: a root, 12 panels, 4 rows in each, 5 items in each row
// (1 + 12 + 48 + 240 = 301 with the root), spread out a little.
struct Tree {
  std::unique_ptr<Widget> root = std::make_unique<Widget>("Root");
  std::vector<Widget*> items;
  Tree() {
    for (int p = 0; p < 12; ++p) {
      Widget* panel = root->AddChild(std::make_unique<Widget>("Panel" + std::to_string(p)));
      panel->localPosition = {static_cast<float>(p * 40 - 240), 0, 0};
      for (int r = 0; r < 4; ++r) {
        Widget* row = panel->AddChild(std::make_unique<Widget>("Row" + std::to_string(p * 4 + r)));
        row->localPosition = {0, static_cast<float>(r * 60 - 90), 0};
        row->localScale = {0.9f, 0.9f, 1};
        for (int i = 0; i < 5; ++i) {
          Widget* item = row->AddChild(std::make_unique<Widget>("Item" + std::to_string(items.size())));
          item->localPosition = {static_cast<float>(i * 20), 0, 0};
          items.push_back(item);
        }
      }
    }
  }
};

// 50 endless tweens of every kind the screens use, on 50 different widgets.
void StartFifty(Tree& tree, bool worldMoves) {
  for (int i = 0; i < 50; ++i) {
    Widget* w = tree.items[static_cast<size_t>(i) * tree.items.size() / 50];
    switch (i % 10) {
      case 0:
      case 1: {
        TweenRef t = Tween::MoveTo(w, {w->localPosition.x + 50, 20, 0}, 0.8f);
        t.SetEase(Ease::easeInOutSine).Loop(LoopType::pingPong).Local(!worldMoves);
        break;
      }
      case 2: Tween::MoveBy(w, {0, 30, 0}, 0.6f).Loop(LoopType::loop).Local(!worldMoves); break;
      case 3: Tween::ScaleTo(w, {1.2f, 1.2f, 1}, 0.5f).SetEase(Ease::easeOutBack).Loop(LoopType::pingPong); break;
      case 4: Tween::RotateBy(w, {0, 0, 1}, 2.0f).SetEase(Ease::linear).Loop(LoopType::loop); break;
      case 5: Tween::ColorTo(w, {1, 0.5f, 0.5f, 0.5f}, 0.7f).Loop(LoopType::pingPong); break;
      case 6: Tween::FadeTo(w, 0, 0.9f).SetEase(Ease::easeInOutQuad).Loop(LoopType::pingPong); break;
      case 7: Tween::ShakePosition(w, {6, 6, 0}, 0.6f).Loop(LoopType::loop).Local(!worldMoves); break;
      case 8: Tween::PunchScale(w, {0.2f, 0.2f, 0}, 0.5f).Loop(LoopType::loop); break;
      case 9: Tween::Value(w, 0, 100, 1.0f, [w](float v) { w->localEuler.z = v * 0.1f; }).Loop(LoopType::pingPong); break;
    }
  }
}

void RunFrames(benchmark::State& state, bool worldMoves) {
  Tween::StopAll();
  Tree tree;
  StartFifty(tree, worldMoves);
  Tween::Update(kFrame);  // past the first step, where start values are taken
  for (auto _ : state) {
    Tween::Update(kFrame);
    benchmark::ClobberMemory();
  }
  state.counters["tweens"] = Tween::Count();
  Tween::StopAll();
}

// One frame of the tween runner with 50 running tweens, local moves.
void BM_TweenRunner50(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_TweenRunner50)->Unit(benchmark::kMicrosecond);

// The same with the moves in world space, through three parents each.
void BM_TweenRunner50World(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_TweenRunner50World)->Unit(benchmark::kMicrosecond);

// Screens start tweens in bursts: 50 short ones made, run out and swept away.
void BM_TweenBurst50(benchmark::State& state) {
  Tween::StopAll();
  Tree tree;
  for (auto _ : state) {
    for (int i = 0; i < 50; ++i) Tween::ScaleTo(tree.items[static_cast<size_t>(i)], {1.1f, 1.1f, 1}, 0.05f);
    for (int f = 0; f < 4; ++f) Tween::Update(kFrame);
  }
  state.counters["left"] = Tween::Count();
  Tween::StopAll();
}
BENCHMARK(BM_TweenBurst50)->Unit(benchmark::kMicrosecond);

}  // namespace
