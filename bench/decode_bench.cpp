// Picture decoding: the title screen's background (WebP) and logo (PNG),
// decoded whole, decoded and halved (what a worker does for a window 720
// pixels high or less), and what the main thread still pays on first draw
// when the decode was started ahead on the workers.
//   build/default/bench/decode_bench
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <string>

#include "Engine/Core/Jobs.h"
#include "Engine/Res/ImageCodec.h"
#include "Engine/Res/Resources.h"

namespace {

const char* const kPictures[] = {"UI/Title/Background.webp", "UI/Title/Logo_TW.png"};

std::string FileOf(int i) { return std::string(PIMO_SOURCE_DIR) + "/Resources/" + kPictures[i]; }

void Decode(benchmark::State& state) {
  const std::string file = FileOf(static_cast<int>(state.range(0)));
  state.SetLabel(kPictures[state.range(0)]);
  for (auto _ : state) {
    SDL_Surface* s = ImageCodec::DecodeFile(file);
    if (!s) state.SkipWithError("does not decode");
    SDL_FreeSurface(s);
  }
}
BENCHMARK(Decode)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

void DecodeAndHalve(benchmark::State& state) {
  const std::string file = FileOf(static_cast<int>(state.range(0)));
  state.SetLabel(kPictures[state.range(0)]);
  for (auto _ : state) {
    SDL_Surface* s = ImageCodec::DecodeFile(file);
    SDL_Surface* half = ImageCodec::Halve(s);
    if (!half) state.SkipWithError("does not decode");
    SDL_FreeSurface(half);
    SDL_FreeSurface(s);
  }
}
BENCHMARK(DecodeAndHalve)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// The main thread's share on first draw, at half size, once the workers
// have finished.
void FirstDrawAfterPrefetch(benchmark::State& state) {
  Resources::SetRoot(std::string(PIMO_SOURCE_DIR) + "/Resources");
  std::string path = kPictures[state.range(0)];
  state.SetLabel(path);
  path.erase(path.rfind('.'));
  Sprite::SetHalfSize(true);
  for (auto _ : state) {
    state.PauseTiming();
    Resources::ClearCache();
    auto sprite = Resources::LoadSprite(path);
    sprite->Prefetch();
    Jobs::Submit([] {}).get();
    Jobs::Shutdown();  // waits for the decode
    state.ResumeTiming();
    if (!sprite->Surface() || !sprite->IsHalf()) state.SkipWithError("not decoded ahead at half size");
  }
  Resources::ClearCache();
}
// A fixed count: each iteration waits out a whole decode untimed.
BENCHMARK(FirstDrawAfterPrefetch)->DenseRange(0, 1)->Iterations(30)->Unit(benchmark::kMicrosecond);

}  // namespace
