// Tap routing: the top-most active widget under the point that takes taps
// (a button, or a panel that blocks taps) gets it. A button that is not
// interactable still stops the tap, as players expect of a greyed control.
#pragma once
#include <string>

#include "Engine/Core/Types.h"

class Scene;
class Widget;

class Input {
 public:
  // The widget that takes a tap at a canvas point, or nullptr.
  static Widget* HitTest(Scene* scene, Vec2 canvasPoint);
  // Routes a tap; returns the widget that took it (nullptr: nothing).
  static Widget* Tap(Scene* scene, Vec2 canvasPoint);
  // What became of the last tap routed by Tap: the widget that took it ("":
  // none), whether a handler ran and took it, and if not, why not.
  struct TapOutcome {
    std::string hit;
    bool handled = false;
    std::string why;
  };
  static const TapOutcome& LastTap();
  // A handler turning the tap it is running for away says why (a screen's
  // input gate); outside a tap it does nothing.
  static void TurnAway(const char* why);
  // Press and release for a pointer: the click fires on release over the
  // widget that was pressed. A button with a long-press handler that is held
  // for kLongPress seconds fires it once (checked every frame in EndFrame)
  // and its release then clicks nothing.
  static constexpr double kLongPress = 0.6;
  // The smallest touch area of a button, in canvas units: a smaller
  // button's area grows about its centre. A screen may ask for more (a
  // finger on a phone is wider in canvas units): Scene::MinTouch.
  static constexpr float kMinTouch = 80;
  static void PointerDown(Scene* scene, Vec2 canvasPoint);
  static void PointerUp(Scene* scene, Vec2 canvasPoint);
  static void SceneChanged();
  // The button held down by the pointer (drawn a little darker).
  static const Widget* Pressed();
  // The back key (Escape / Android back) pressed this frame.
  static void PressBack();
  static bool BackPressed();  // true during the frame after PressBack
  static void EndFrame();
  // Counts EndFrame calls of these services (unlike the game clock, a scene
  // change does not reset it), for "already handled this frame" marks.
  static unsigned long FrameSerial();
  // Typed text this frame (keyboard play).
  static void TypeText(const std::string& text);
  static const std::string& TypedText();
};
