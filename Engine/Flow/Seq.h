// Timed sequences as C++20 coroutines.
//
//   Seq InScene() { Black->FadeIn(0.6f); co_await Wait(0.2f); ... }
//
// A Seq is started by a Behaviour (StartSequence), which owns it; it runs at
// once until its first wait and is resumed by the behaviour's scheduler on
// the first frame at or after the wait's end. A Seq may co_await another Seq
// to run it inline. Destroying a Seq (stopping it) destroys any inner Seq it
// is waiting on.
#pragma once
#include <coroutine>
#include <exception>
#include <utility>

enum class WaitKind { GameTime, RealTime, EndOfFrame, NextFrame };

struct SeqPromiseBase {
  SeqPromiseBase* root = this;              // outermost sequence of the chain
  std::coroutine_handle<> leaf;             // innermost suspended frame of the chain
  std::coroutine_handle<> continuation;     // who awaits us (inner sequences only)
  WaitKind kind = WaitKind::NextFrame;
  double resumeAt = 0;                      // for GameTime / RealTime
  bool done = false;
};

class Seq {
 public:
  struct promise_type : SeqPromiseBase {
    Seq get_return_object() { return Seq(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        p.done = true;
        if (p.continuation) return p.continuation;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  Seq() = default;
  explicit Seq(std::coroutine_handle<promise_type> h) : h_(h) {}
  Seq(Seq&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Seq& operator=(Seq&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Seq() { Reset(); }

  bool Valid() const { return bool(h_); }
  bool Done() const { return !h_ || h_.promise().done; }
  SeqPromiseBase& State() { return h_.promise(); }
  // Runs the sequence until its next wait (used by the scheduler).
  void Resume();
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }

  // co_await of an inner sequence: runs it inline.
  bool await_ready() const noexcept { return !h_ || h_.promise().done; }
  template <typename P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    auto& inner = h_.promise();
    inner.root = parent.promise().root;
    inner.continuation = parent;
    inner.root->leaf = h_;
    return h_;
  }
  void await_resume() noexcept {}

 private:
  std::coroutine_handle<promise_type> h_;
};

// Awaitable waits.
struct WaitAwaiter {
  WaitKind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Seq::promise_type> h) noexcept;
  void await_resume() const noexcept {}
};

// Game seconds (the clock); resumes on the first frame at or after the end.
inline WaitAwaiter Wait(double seconds) { return {WaitKind::GameTime, seconds}; }
// Wall-clock seconds.
inline WaitAwaiter WaitRealtime(double seconds) { return {WaitKind::RealTime, seconds}; }
// Later in this frame, after every Update and before drawing.
inline WaitAwaiter WaitEndOfFrame() { return {WaitKind::EndOfFrame, 0}; }
// The next frame.
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0}; }
