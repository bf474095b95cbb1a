// The tween runner. Tweens belong to a widget; a new tween of the same kind
// (move, scale, rotate, colour, value, shake of one channel, punch of one
// channel) on the same widget replaces one still running. Default curve
// easeOutExpo, no delay, no loop. Positions are world unless Local().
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

class Tween {
 public:
  // Move
  static TweenRef MoveTo(Widget* w, Vec3 to, float time);
  static TweenRef MoveFrom(Widget* w, Vec3 from, float time);   // jumps to from, goes back to where it was
  static TweenRef MoveBy(Widget* w, Vec3 amount, float time);   // relative, from the current position
  static TweenRef MoveAdd(Widget* w, Vec3 amount, float time);  // additive: composes with other motion
  // Scale (always local)
  static TweenRef ScaleTo(Widget* w, Vec3 to, float time);
  static TweenRef ScaleFrom(Widget* w, Vec3 from, float time);
  static TweenRef ScaleBy(Widget* w, Vec3 factor, float time);  // multiplies
  static TweenRef ScaleAdd(Widget* w, Vec3 amount, float time);
  // Rotate (Euler degrees)
  static TweenRef RotateTo(Widget* w, Vec3 to, float time);
  static TweenRef RotateFrom(Widget* w, Vec3 from, float time);
  static TweenRef RotateBy(Widget* w, Vec3 turns, float time);   // in whole turns: (0,0,1) = 360 degrees
  static TweenRef RotateAdd(Widget* w, Vec3 degrees, float time);
  // Colour of the widget (image and text); ColorTo also drives alpha.
  static TweenRef ColorTo(Widget* w, Color to, float time);
  static TweenRef ColorFrom(Widget* w, Color from, float time);
  static TweenRef FadeTo(Widget* w, float alpha, float time);
  // A value with an update callback (owner w; nullptr = unowned).
  static TweenRef Value(Widget* w, float from, float to, float time, std::function<void(float)> onUpdate);
  static TweenRef ValueColor(Widget* w, Color from, Color to, float time, std::function<void(Color)> onUpdate);
  static TweenRef ValueVec(Widget* w, Vec3 from, Vec3 to, float time, std::function<void(Vec3)> onUpdate);
  // Shakes: random offsets of the given amount, decaying to nothing; ends where it began.
  static TweenRef ShakePosition(Widget* w, Vec3 amount, float time);
  static TweenRef ShakeRotation(Widget* w, Vec3 amount, float time);
  static TweenRef ShakeScale(Widget* w, Vec3 amount, float time);
  // Punch: a springy offset that decays back (the punch curve).
  static TweenRef PunchPosition(Widget* w, Vec3 amount, float time);
  static TweenRef PunchRotation(Widget* w, Vec3 amount, float time);
  static TweenRef PunchScale(Widget* w, Vec3 amount, float time);

  static void Stop(Widget* w);                              // every tween of the widget
  static void Stop(Widget* w, TweenKind kind);
  static void StopByName(const std::string& name);
  static void StopByName(Widget* w, const std::string& name);
  static void StopAll();
  static bool IsRunning(Widget* w);
  static int Count();

  // Steps every tween by dt game seconds (the engine calls this once a frame).
  static void Update(float dt);
  // The widget is being destroyed: forget its tweens without callbacks.
  static void Forget(Widget* w);
};

// A handle to set up a tween right after creating it. Setters return the
// handle, so they chain: Tween::ScaleTo(w, {1,1,1}, 0.5f).Ease(Ease::easeOutBack);
class TweenRef {
 public:
  TweenRef() = default;
  explicit TweenRef(long id) : id_(id) {}
  TweenRef& SetEase(Ease e);
  TweenRef& Delay(float seconds);
  TweenRef& Loop(LoopType type, int count = -1);  // count -1: for ever; pingPong counts one way as one
  TweenRef& Local(bool local = true);
  TweenRef& Name(const std::string& name);
  TweenRef& OnComplete(std::function<void()> fn);
  TweenRef& OnUpdate(std::function<void(float)> fn);  // eased progress 0..1
  TweenRef& Realtime(bool on = true);
  bool Valid() const;
  long Id() const { return id_; }

 private:
  long id_ = 0;
};
