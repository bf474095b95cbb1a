// The job pool of the web build, which has no threads: jobs wait in a queue
// and run on the main thread in the time a frame has left (Jobs::RunQueued).
// A long job runs in slices (Jobs::SubmitSliced), a few milliseconds a
// frame, taking turns with the others. A picture still queued when it is
// wanted is decoded by whoever wants it (see Sprite::TakeAhead), so nothing
// ever waits on a job that cannot run.
#ifdef __EMSCRIPTEN__
#include "Engine/Core/Jobs.h"

#include <SDL.h>

#include <algorithm>
#include <deque>

#include "Engine/Core/Services.h"

struct JobsState {
  // A step returns true when its job is done.
  std::deque<std::function<bool()>> queue;
  Uint64 sliceEnd = 0;  // while a step runs: when it should hand back
};
JobsState* NewPart(JobsState*) { return new JobsState; }
void FreePart(JobsState* p) { delete p; }

namespace {
JobsState& Pool() { return *Services::Current().jobs; }

// The most a frame gives the queue, and one slice of a long job: the browser
// still has to draw the frame after us, and on a slow phone that is most of it.
constexpr double kMostAFrame = 0.008;  // seconds
constexpr double kSlice = 0.004;
}  // namespace

int Jobs::Threads() { return 0; }

void Jobs::Enqueue(std::function<void()> job) {
  Pool().queue.push_back([job = std::move(job)] {
    job();
    return true;
  });
}

void Jobs::SubmitSliced(std::function<bool()> step) { Pool().queue.push_back(std::move(step)); }

bool Jobs::SliceOver() {
  const Uint64 end = Services::Any() ? Pool().sliceEnd : 0;
  return end != 0 && SDL_GetPerformanceCounter() >= end;
}

void Jobs::RunQueued(double seconds) {
  if (seconds <= 0) return;
  seconds = std::min(seconds, kMostAFrame);
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  const Uint64 end = SDL_GetPerformanceCounter() + static_cast<Uint64>(seconds * freq);
  JobsState& pool = Pool();
  // At least one turn a frame, so a queue is not starved by busy frames.
  bool first = true;
  while (!pool.queue.empty() && (first || SDL_GetPerformanceCounter() < end)) {
    first = false;
    auto step = std::move(pool.queue.front());
    pool.queue.pop_front();
    const Uint64 now = SDL_GetPerformanceCounter();
    pool.sliceEnd = std::max(std::min(end, now + static_cast<Uint64>(kSlice * freq)), now + 1);
    const bool done = step();
    pool.sliceEnd = 0;
    if (!done) pool.queue.push_back(std::move(step));
  }
}

void Jobs::Shutdown() { Pool().queue.clear(); }
void Jobs::Shutdown(JobsState& pool) { pool.queue.clear(); }
#endif
