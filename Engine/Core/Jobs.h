// A small pool of worker threads for work that must not hold up a frame:
// decoding pictures and sounds ahead of use. Jobs run in the order they were
// submitted. They must not touch the renderer, the window or the scene tree
// (those belong to the main thread); they get their inputs by value or by
// shared_ptr and hand back results through the returned future.
//
// The pool belongs to the services (Engine/Core/Services.h) and starts on first use with one thread fewer than the machine has
// cores (at least one, at most four). Shutdown() drops the jobs that have not
// started, waits for the running ones and joins the threads; a later Submit
// starts the pool again.
#pragma once
#include <functional>
#include <future>
#include <memory>
#include <type_traits>

struct JobsState;

class Jobs {
 public:
  template <class F>
  static auto Submit(F&& f) -> std::shared_future<std::invoke_result_t<F>> {
    using R = std::invoke_result_t<F>;
    auto task = std::make_shared<std::packaged_task<R()>>(std::forward<F>(f));
    std::shared_future<R> result = task->get_future().share();
    Enqueue([task] { (*task)(); });
    return result;
  }
  static void Shutdown();
  static void Shutdown(JobsState& pool);  // the services' teardown
  static int Threads();  // how many workers the pool runs (or would run)
  // Where there are no threads (the web build) jobs wait in the queue and the
  // frame loop calls this with what is left of its frame: queued jobs run
  // here, one after another, until that time is spent. Elsewhere it does nothing.
  static void RunQueued(double seconds);
  // A job done in slices: `step` is called until it returns true. A worker
  // calls it back to back; without threads each call is one turn of
  // RunQueued (after the jobs queued behind it have had theirs), and a step
  // that can stop part-way asks SliceOver() when to hand back, so a long
  // decode is spread over frames. SliceOver() is false outside such a turn
  // and wherever there are threads.
  static void SubmitSliced(std::function<bool()> step);
  static bool SliceOver();

 private:
  static void Enqueue(std::function<void()> job);
};
