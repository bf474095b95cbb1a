// The job pool of the web build, which has no threads: jobs wait in a queue
// and run on the main thread in the time a frame has left (Jobs::RunQueued).
// A picture still queued when it is wanted is decoded by whoever wants it (see
// Sprite::TakeAhead), so nothing ever waits on a job that cannot run.
#ifdef __EMSCRIPTEN__
#include "Engine/Core/Jobs.h"

#include <SDL.h>

#include <deque>

#include "Engine/Core/Services.h"

struct JobsState {
  std::deque<std::function<void()>> queue;
};
JobsState* NewPart(JobsState*) { return new JobsState; }
void FreePart(JobsState* p) { delete p; }

namespace {
std::deque<std::function<void()>>& Queue() { return Services::Current().jobs->queue; }
}  // namespace

int Jobs::Threads() { return 0; }

void Jobs::Enqueue(std::function<void()> job) { Queue().push_back(std::move(job)); }

void Jobs::RunQueued(double seconds) {
  if (seconds <= 0) return;
  const Uint64 freq = SDL_GetPerformanceFrequency();
  const Uint64 end = SDL_GetPerformanceCounter() + static_cast<Uint64>(seconds * static_cast<double>(freq));
  // At least one job a frame, so a long one is not starved by busy frames.
  bool first = true;
  while (!Queue().empty() && (first || SDL_GetPerformanceCounter() < end)) {
    first = false;
    auto job = std::move(Queue().front());
    Queue().pop_front();
    job();
  }
}

void Jobs::Shutdown() { Queue().clear(); }
void Jobs::Shutdown(JobsState& pool) { pool.queue.clear(); }
#endif
