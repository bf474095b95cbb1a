/*
 * Worker threads take jobs from one mutex-guarded queue, oldest first. Enqueue starts them when
 * none exist. Shutdown raises `stopping`, empties the queue and joins them.
 */
#include "Engine/Core/Jobs.h"

#ifndef __EMSCRIPTEN__  // the web build has its own, without threads: JobsWeb.cpp

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "Engine/Core/Services.h"

struct JobsState {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> queue;
  std::vector<std::thread> threads;
  bool stopping = false;

  void Work() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return stopping || !queue.empty(); });
        // Tested before the queue is read, so a stopping worker takes no further job.
        if (stopping) return;
        job = std::move(queue.front());
        queue.pop_front();
      }
      // Runs unlocked, so a job may itself submit more.
      job();
    }
  }
};
JobsState* NewPart(JobsState*) { return new JobsState; }
void FreePart(JobsState* p) {
  // Workers hold a reference to the pool, so they are joined before it is freed.
  Jobs::Shutdown(*p);
  delete p;
}

namespace {
JobsState& ThePool() { return *Services::Current().jobs; }
}  // namespace

int Jobs::Threads() {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  // hardware_concurrency may return 0 when unknown: 0 - 1 = -1 becomes 1, while 8 cores give 4.
  return std::clamp(cores - 1, 1, 4);
}

void Jobs::Enqueue(std::function<void()> job) {
  JobsState& p = ThePool();
  std::lock_guard lock(p.mutex);
  if (p.threads.empty()) {
    p.stopping = false;
    for (int i = 0; i < Threads(); ++i) p.threads.emplace_back([&p] { p.Work(); });
  }
  p.queue.push_back(std::move(job));
  p.wake.notify_one();
}

void Jobs::Shutdown() { Shutdown(ThePool()); }

void Jobs::Shutdown(JobsState& p) {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(p.mutex);
    p.stopping = true;
    // Dropping a packaged task breaks its promise: a waiter gets an error, never a hang.
    p.queue.clear();
    threads.swap(p.threads);
  }
  p.wake.notify_all();
  // Joined with the mutex released: a worker needs it to wake and see `stopping`.
  for (auto& t : threads) t.join();
}

void Jobs::RunQueued(double) {}

void Jobs::SubmitSliced(std::function<bool()> step) {
  Enqueue([step = std::move(step)] {
    // Holds one worker until the step is done, and Shutdown waits that long.
    while (!step()) {
    }
  });
}

bool Jobs::SliceOver() { return false; }

#endif
