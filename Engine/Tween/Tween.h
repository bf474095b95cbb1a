// The tween runner. Tweens belong to a widget; a new tween of the same kind
// (move, scale, rotate, colour, value, shake of one channel, punch of one
// channel) on the same widget replaces one still running, at the moment the
// new one starts (after its delay). The additive forms (MoveAdd, ScaleAdd,
// RotateAdd) neither replace nor get replaced. They, the shakes and the
// punches lay an offset on the value and follow changes that others make
// meanwhile (code, other offsets); an absolute tween of the same value
// (MoveTo while a MoveAdd runs) overrides the offset each frame.
// Default curve easeOutExpo, no delay, no loop. Positions are world unless
// Local(); scales are always local.
//
// Start values are taken when a tween starts (its first step after the
// delay), except for the From forms, which jump to their from value at once
// and go back to the value the widget had when the tween was made.
//
// A tween steps with the time it is given and hands leftover time on: a pass
// that ends inside a frame goes on into the next pass, so loops never drift.
// Tweens belong to the runner of the widget's scene; a destroyed widget
// tells its scene, and its tweens end silently.
// Callbacks may start and stop tweens, on any widget, while the runner steps.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Engine/Core/Types.h"
#include "Engine/Tween/Ease.h"

class Widget;

enum class LoopType { none, loop, pingPong };

enum class TweenKind { Move, Scale, Rotate, Color, Value, ShakePosition, ShakeRotation, ShakeScale, PunchPosition, PunchRotation, PunchScale };

class TweenRef;

// The tweens of one scene (Scene::Tweens()), or of widgets outside any scene
// and values with no owner (Tween::Loose()). Ending a runner ends its tweens
// without callbacks; handles to them then read as ended.
class TweenRunner {
 public:
  TweenRunner();
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  // Steps every tween by dt game seconds, Realtime() ones by unscaledDt.
  void Update(float dt, float unscaledDt);
  void Update(float dt) { Update(dt, dt); }
  // The widget's tweens end where they are, without callbacks (also what a
  // widget being destroyed asks of its scene's runner).
  void Stop(Widget* w);
  void StopByName(const std::string& name);
  void StopAll();
  bool IsRunning(const Widget* w) const;
  int Count() const;  // tweens not yet ended

  struct Record;
  struct State;
  State& Internals() { return *state_; }  // for the tween functions

 private:
  friend class TweenRef;
  std::shared_ptr<State> state_;  // handles hold it weakly
};

class Tween {
 public:
  // Move. By and Add take the amount along world axes, or with Local() along
  // the widget's own axes (turned with its rotation) in its parent's units.
  static TweenRef MoveTo(Widget* w, Vec3 to, float time);
  static TweenRef MoveFrom(Widget* w, Vec3 from, float time);   // jumps to from, goes back to where it was
  static TweenRef MoveBy(Widget* w, Vec3 amount, float time);   // relative, from the current position
  static TweenRef MoveAdd(Widget* w, Vec3 amount, float time);  // additive: composes with other motion
  // Scale (always local)
  static TweenRef ScaleTo(Widget* w, Vec3 to, float time);
  static TweenRef ScaleFrom(Widget* w, Vec3 from, float time);
  static TweenRef ScaleBy(Widget* w, Vec3 factor, float time);  // multiplies
  static TweenRef ScaleAdd(Widget* w, Vec3 amount, float time);
  // Rotate (Euler degrees; world rotation unless Local()). To and From take
  // the short way round: RotateTo (0,0,350) from 0 turns by -10 and ends at -10.
  static TweenRef RotateTo(Widget* w, Vec3 to, float time);
  static TweenRef RotateFrom(Widget* w, Vec3 from, float time);
  static TweenRef RotateBy(Widget* w, Vec3 turns, float time);   // in whole turns: (0,0,1) = 360 degrees
  static TweenRef RotateAdd(Widget* w, Vec3 degrees, float time);
  // Colour of the widget (image and text); ColorTo also drives alpha.
  static TweenRef ColorTo(Widget* w, Color to, float time);
  static TweenRef ColorFrom(Widget* w, Color from, float time);
  static TweenRef FadeTo(Widget* w, float alpha, float time);   // alpha only
  // A value with an update callback (owner w; nullptr = unowned). The
  // callback gets the eased value every step and exactly `to` at the end.
  // Values of one owner replace each other; unowned ones never do.
  static TweenRef Value(Widget* w, float from, float to, float time, std::function<void(float)> onUpdate);
  static TweenRef ValueColor(Widget* w, Color from, Color to, float time, std::function<void(Color)> onUpdate);
  static TweenRef ValueVec(Widget* w, Vec3 from, Vec3 to, float time, std::function<void(Vec3)> onUpdate);
  // Shakes: random offsets of up to the given amount per axis, dying away
  // linearly over each pass (the curve is not used); ends where it began.
  static TweenRef ShakePosition(Widget* w, Vec3 amount, float time);
  static TweenRef ShakeRotation(Widget* w, Vec3 amount, float time);
  static TweenRef ShakeScale(Widget* w, Vec3 amount, float time);
  // Punch: a springy offset that decays back, Punch(amount.x, t) on x and so
  // on (the punch curve, whatever SetEase says); ends where it began.
  static TweenRef PunchPosition(Widget* w, Vec3 amount, float time);
  static TweenRef PunchRotation(Widget* w, Vec3 amount, float time);
  static TweenRef PunchScale(Widget* w, Vec3 amount, float time);

  // Stopping never calls OnComplete; the widget keeps the value it has.
  // A widget's tweens live in its scene's runner (Widget::Tweens()).
  static void Stop(Widget* w);                              // every tween of the widget
  static void Stop(Widget* w, TweenKind kind);
  static void StopByName(Widget* w, const std::string& name);
  static bool IsRunning(Widget* w);                         // also while a delay counts down

  // The runner of widgets outside any scene and of unowned values, and the
  // same operations on it (the scene manager steps it with the scene's own,
  // and empties it at a scene change).
  static TweenRunner& Loose();
  static void StopByName(const std::string& name);
  static void StopAll();
  static int Count();
  static void Update(float dt);
  static void Update(float dt, float unscaledDt);
};

// A handle to set up a tween right after creating it. Setters return the
// handle, so they chain: Tween::ScaleTo(w, {1,1,1}, 0.5f).SetEase(Ease::easeOutBack);
// A handle to a tween that has ended (or was never made) ignores its setters.
class TweenRef {
 public:
  TweenRef() = default;
  TweenRef(TweenRunner& runner, long id);
  TweenRef& SetEase(Ease e);
  TweenRef& Delay(float seconds);  // before the first pass only
  // count is the number of passes: Loop(loop, 3) plays three times;
  // Loop(pingPong, 2) goes there and back once. -1 (or any negative): for
  // ever; 0 counts as 1. A pass of a ping-pong back ends on the start value.
  TweenRef& Loop(LoopType type, int count = -1);
  TweenRef& Local(bool local = true);
  TweenRef& Name(const std::string& name);
  // Once, after the final value of the last pass is applied (never for
  // endless loops, never when stopped).
  TweenRef& OnComplete(std::function<void()> fn);
  // At the end of every pass, the last one included (before OnComplete).
  TweenRef& OnPass(std::function<void()> fn);
  // After each step's value: the eased progress (0..1 for most curves; the
  // plain progress for shakes and punches).
  TweenRef& OnUpdate(std::function<void(float)> fn);
  TweenRef& Realtime(bool on = true);
  bool Valid() const;  // still running (or waiting for its delay)
  long Id() const { return id_; }

 private:
  friend class Tween;
  TweenRunner::Record* Find() const;
  std::weak_ptr<TweenRunner::State> runner_;
  long id_ = 0;
};
