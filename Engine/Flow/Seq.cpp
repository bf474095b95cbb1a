/*
 * Joins waits to the scheduler: a wait stores its frame and wake time in the outermost promise,
 * where Resume finds the frame.
 */
#include "Engine/Flow/Seq.h"

#include "Engine/Core/Time.h"

void Seq::Resume() {
  if (!h_ || h_.promise().done) return;
  auto& root = h_.promise();
  std::coroutine_handle<> next = root.leaf ? root.leaf : std::coroutine_handle<>(h_);
  // Cleared before resuming, because the next wait sets it again.
  root.leaf = {};
  next.resume();
}

void WaitAwaiter::await_suspend(std::coroutine_handle<Seq::promise_type> h) noexcept {
  auto& p = h.promise();
  SeqPromiseBase* root = p.root;
  root->leaf = h;
  root->kind = kind;
  if (kind == WaitKind::GameTime)
    root->resumeAt = Time::time() + seconds;
  else if (kind == WaitKind::RealTime)
    root->resumeAt = Time::realtime() + seconds;
  else
    root->resumeAt = static_cast<double>(Time::frameCount());
}
