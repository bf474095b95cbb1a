// Writing and reading a progress file as the profile grows: both should
// grow in step with the number of keys (the Complexity line says O(N)).
#include <benchmark/benchmark.h>

#include <string>

#include "Script/Data/ProgressTransfer.h"

namespace {

ProgressFile WithKeys(int64_t n) {
  ProgressFile p;
  for (int64_t i = 0; i < n; ++i) p.settings["Key" + std::to_string(i)] = static_cast<int32_t>(i);
  p.notebook = "{\"EnglishList\":[\"cat\"]}";
  return p;
}

void BM_ComposeProgress(benchmark::State& state) {
  const ProgressFile p = WithKeys(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(ProgressTransfer::Compose(p));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ComposeProgress)->Arg(1000)->Arg(5000)->Arg(25000)->Arg(50000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_ReadProgress(benchmark::State& state) {
  const std::string text = ProgressTransfer::Compose(WithKeys(state.range(0)));
  for (auto _ : state) {
    ProgressFile out;
    TransferResult why;
    benchmark::DoNotOptimize(ProgressTransfer::Read(text, out, why));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadProgress)->Arg(1000)->Arg(5000)->Arg(25000)->Arg(50000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
