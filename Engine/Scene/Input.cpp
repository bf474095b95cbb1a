/*
 * Turns pointer, back key and typed input into clicks and per-frame state, all kept in file-level
 * variables shared by the static methods. PointerDown remembers the widget that was hit, and
 * PointerUp clicks it only if the release hits the same one. EndFrame, run once a frame, fires
 * long presses and publishes the back key and text gathered since its last call.
 */
#include "Engine/Scene/Input.h"

#include "Engine/Core/Time.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Widget.h"

namespace {
// Borrowed from the scene's tree; SceneChanged clears it so that a press does not outlast its
// widgets.
Widget* g_pressed = nullptr;
double g_pressedAt = 0;
bool g_longFired = false;
unsigned long g_frameSerial = 0;  // the held press has fired its long press
bool g_backPending = false;
bool g_backThisFrame = false;
std::string g_typedPending, g_typedThisFrame;

bool TakesTaps(const Widget* w) { return w->button || w->blocksTaps; }

// Children are tried before their parent and the last child first, so later siblings win. An
// inactive widget hides its whole subtree from taps.
Widget* Hit(Widget* w, Vec2 p) {
  if (!w->ActiveSelf()) return nullptr;
  const auto& kids = w->Children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (Widget* h = Hit(it->get(), p)) return h;
  // A button takes taps over at least kMinTouch units each way, however small its art.
  if (TakesTaps(w) && w->ContainsWorldPoint(p, w->button ? Input::kMinTouch : 0)) return w;
  return nullptr;
}

}  // namespace

Widget* Input::HitTest(Scene* scene, Vec2 p) { return scene ? Hit(scene->Root(), p) : nullptr; }

Widget* Input::Tap(Scene* scene, Vec2 p) {
  Widget* w = HitTest(scene, p);
  if (w && w->button && w->button->interactable) {
    w->Click();
  } else if (w && w->button && w->button->onRefused) {
    // Copied because the handler may destroy the button that holds it.
    auto refused = w->button->onRefused;
    refused();
  }
  return w;
}

void Input::PointerDown(Scene* scene, Vec2 p) {
  g_pressed = HitTest(scene, p);
  g_pressedAt = Time::time;
  g_longFired = false;
}

void Input::PointerUp(Scene* scene, Vec2 p) {
  Widget* w = HitTest(scene, p);
  Widget* pressed = g_pressed;
  // Cleared before any handler runs, so the press is already over for it.
  g_pressed = nullptr;
  if (g_longFired) {
    g_longFired = false;
    return;
  }
  if (w && w == pressed && w->button && w->button->interactable) {
    w->Click();
  } else if (w && w == pressed && w->button && w->button->onRefused) {
    auto refused = w->button->onRefused;
    refused();
  }
}

void Input::SceneChanged() {
  g_pressed = nullptr;
  g_longFired = false;
}

const Widget* Input::Pressed() { return g_pressed; }

void Input::PressBack() { g_backPending = true; }
bool Input::BackPressed() { return g_backThisFrame; }

unsigned long Input::FrameSerial() { return g_frameSerial; }

void Input::EndFrame() {
  ++g_frameSerial;
  if (g_pressed && !g_longFired && g_pressed->button && g_pressed->button->onLongPress &&
      Time::time - g_pressedAt >= kLongPress) {
    g_longFired = true;
    // Held but no longer shown or usable: the press just ends with nothing.
    if (g_pressed->ActiveInHierarchy() && g_pressed->button->interactable) {
      auto fire = g_pressed->button->onLongPress;  // the handler may change the scene
      fire();
    }
  }
  // True from this call until the next, so one PressBack is seen for exactly one frame.
  g_backThisFrame = g_backPending;
  g_backPending = false;
  g_typedThisFrame = std::move(g_typedPending);
  // A moved-from string has no guaranteed content, so it is emptied explicitly.
  g_typedPending.clear();
}

void Input::TypeText(const std::string& text) { g_typedPending += text; }
const std::string& Input::TypedText() { return g_typedThisFrame; }
