// Cold start to the title's first frame, side by side with a bare SDL
// program that only initialises SDL, makes the same renderer and draws one
// frame (bench/bare_sdl.cpp). Target: the game at most 1.5 times the bare
// program. Both are timed from the moment they are spawned until they say
// "first frame" on stderr (PIMO_TRACE_STARTUP), so what the game does after
// its first frame (saving, shutting down) is not counted.
//   build/default/bench/startup_bench                 headless
//   xvfb-run -a build/default/bench/startup_bench     headless and in a window
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Seconds from spawning the program to its "first frame" line; < 0 on failure.
double TimeToFirstFrame(std::vector<std::string> args) {
  setenv("PIMO_TRACE_STARTUP", "1", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, out[1], 2);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&fa, out[0]);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(out[1]);
  double seconds = -1;
  if (rc == 0) {
    std::string seen;
    char buf[512];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) {
      seen.append(buf, static_cast<size_t>(n));
      if (seen.find("first frame") != std::string::npos) {
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        break;
      }
    }
    while (read(out[0], buf, sizeof buf) > 0) {
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) seconds = -1;
  }
  close(out[0]);
  return seconds;
}

void Measure(benchmark::State& state, std::vector<std::string> args, bool window) {
  if (window && !std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY: run under xvfb-run for the window figures");
    return;
  }
  for (auto _ : state) {
    double s = TimeToFirstFrame(args);
    if (s < 0) {
      state.SkipWithError(("failed: " + args[0]).c_str());
      return;
    }
    state.SetIterationTime(s);
  }
}

const std::vector<std::string> kGame = {PIMO_BINARY, "--frames", "0", "--scene", "Scene_Title", "--data-dir",
                                        "/tmp/pimo-startup-bench"};

void BM_BareSdlFirstFrame(benchmark::State& state) { Measure(state, {PIMO_BARE_SDL}, false); }
void BM_PimoTitleFirstFrame(benchmark::State& state) {
  auto args = kGame;
  args.insert(args.begin() + 1, "--headless");
  Measure(state, args, false);
}
void BM_BareSdlWindowFirstFrame(benchmark::State& state) { Measure(state, {PIMO_BARE_SDL, "--window"}, true); }
void BM_PimoTitleWindowFirstFrame(benchmark::State& state) { Measure(state, kGame, true); }

BENCHMARK(BM_BareSdlFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_PimoTitleFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_BareSdlWindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PimoTitleWindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
