#include "Engine/Scene/Input.h"

#include "Engine/Core/Services.h"
#include "Engine/Core/Time.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Widget.h"

struct InputState {
  Widget* pressed = nullptr;
  double pressedAt = 0;
  bool longFired = false;  // the held press has fired its long press
  bool backPending = false;
  bool backThisFrame = false;
  std::string typedPending, typedThisFrame;
  unsigned long frameSerial = 0;  // frames ended so far
  Input::TapOutcome lastTap;
  bool routingTap = false;  // a handler runs for Tap now
};
InputState* NewPart(InputState*) { return new InputState; }
void FreePart(InputState* p) { delete p; }

namespace {
InputState& S() { return *Services::Current().input; }

bool TakesTaps(const Widget* w) { return w->button || w->blocksTaps; }

Widget* Hit(Widget* w, Vec2 p, float minTouch) {
  if (!w->ActiveSelf()) return nullptr;
  const auto& kids = w->Children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (Widget* h = Hit(it->get(), p, minTouch)) return h;
  // A button takes taps over at least the screen's least touch area each
  // way, however small its art.
  if (TakesTaps(w) && w->ContainsWorldPoint(p, w->button ? minTouch : 0)) return w;
  return nullptr;
}

}  // namespace

Widget* Input::HitTest(Scene* scene, Vec2 p) { return scene ? Hit(scene->Root(), p, scene->MinTouch()) : nullptr; }

Widget* Input::Tap(Scene* scene, Vec2 p) {
  Widget* w = HitTest(scene, p);
  TapOutcome& t = S().lastTap;
  t = TapOutcome{};
  if (w) t.hit = w->name;
  if (!w) {
    t.why = "nothing takes taps there";
  } else if (!w->button) {
    t.why = "it only blocks taps";
  } else if (!w->button->interactable) {
    t.why = "not interactable";
    if (w->button->onRefused) {
      auto refused = w->button->onRefused;
      refused();
    }
  } else if (!w->button->onClick) {
    t.why = "no handler bound";
  } else {
    t.handled = true;
    S().routingTap = true;
    w->Click();  // may end this scene, never these services
    S().routingTap = false;
  }
  return w;
}

const Input::TapOutcome& Input::LastTap() { return S().lastTap; }

void Input::TurnAway(const char* why) {
  if (!S().routingTap || !S().lastTap.handled) return;
  S().lastTap.handled = false;
  S().lastTap.why = why;
}

void Input::PointerDown(Scene* scene, Vec2 p) {
  S().pressed = HitTest(scene, p);
  S().pressedAt = Time::time();
  S().longFired = false;
}

void Input::PointerUp(Scene* scene, Vec2 p) {
  Widget* w = HitTest(scene, p);
  Widget* pressed = S().pressed;
  S().pressed = nullptr;
  // Pressed on something that only swallowed taps (a fade clearing under the
  // finger) which is out of the way by the release: the press was meant for
  // what the finger is on now.
  if (pressed && w && pressed != w && !pressed->button && (!pressed->ActiveInHierarchy() || !pressed->blocksTaps))
    pressed = w;
  if (S().longFired) {
    S().longFired = false;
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
  S().pressed = nullptr;
  S().longFired = false;
}

const Widget* Input::Pressed() { return S().pressed; }

void Input::PressBack() { S().backPending = true; }
bool Input::BackPressed() { return S().backThisFrame; }

unsigned long Input::FrameSerial() { return S().frameSerial; }

void Input::EndFrame() {
  ++S().frameSerial;
  if (S().pressed && !S().longFired && S().pressed->button && S().pressed->button->onLongPress &&
      Time::time() - S().pressedAt >= kLongPress) {
    S().longFired = true;
    // Held but no longer shown or usable: the press just ends with nothing.
    if (S().pressed->ActiveInHierarchy() && S().pressed->button->interactable) {
      auto fire = S().pressed->button->onLongPress;  // the handler may change the scene
      fire();
    }
  }
  S().backThisFrame = S().backPending;
  S().backPending = false;
  S().typedThisFrame = std::move(S().typedPending);
  S().typedPending.clear();
}

void Input::TypeText(const std::string& text) { S().typedPending += text; }
const std::string& Input::TypedText() { return S().typedThisFrame; }
