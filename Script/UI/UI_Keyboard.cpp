/*
 * Splits the frame's typed text into single keys and turns them into clicks on widgets. Press
 * decides whether a control takes a click, and both PressOnKey and QuizKeys go through it.
 * PressOnKey also keeps the frame's used keys in the session, so separate callers see each other's
 * presses; QuizKeys relies on that only for the back key.
 */
#include "Script/UI/UI_Keyboard.h"

#include <algorithm>

#include "Engine/Scene/Input.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Widget.h"
#include "Script/Data/Session.h"

namespace {
struct UsedKeys {
  unsigned long frame = 0;        // the frame (Input::FrameSerial) of `keys`
  std::vector<std::string> keys;  // keys that have pressed a control this frame
};
}  // namespace

std::vector<std::string> UI_Keyboard::Keys() {
  std::vector<std::string> keys;
  const std::string& t = Input::TypedText();
  for (size_t i = 0; i < t.size();) {
    const auto c = static_cast<unsigned char>(t[i]);
    // The lead byte gives the length: 0xE4 >> 4 is 14, so three bytes. A stray continuation byte
    // counts as one, so the loop still moves on.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    n = std::min(n, t.size() - i);
    keys.push_back(t.substr(i, n));
    i += n;
  }
  return keys;
}

std::string UI_Keyboard::Lower(const std::string& key) {
  if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') return std::string(1, static_cast<char>(key[0] - 'A' + 'a'));
  return key;
}

bool UI_Keyboard::Press(Widget* button) {
  if (!button || !button->button || !button->button->interactable || !button->ActiveInHierarchy()) return false;
  Scene* scene = button->OwnerScene();
  if (!scene || Input::HitTest(scene, button->WorldCentre()) != button) return false;
  button->Click();
  return true;
}

bool UI_Keyboard::PressOnKey(const std::string& key, Widget* button) {
  UsedKeys& used = Session::Current().Part<UsedKeys>();
  if (used.frame != Input::FrameSerial()) {
    used.frame = Input::FrameSerial();
    used.keys.clear();
  }
  if (std::find(used.keys.begin(), used.keys.end(), key) != used.keys.end()) return false;
  const std::vector<std::string> keys = Keys();
  const bool typed = key == "back" ? Input::BackPressed() : std::find(keys.begin(), keys.end(), key) != keys.end();
  // A refused press leaves the key unrecorded, so the next panel asking in this frame can still
  // take it.
  if (!typed || !Press(button)) return false;
  used.keys.push_back(key);
  return true;
}

void UI_Keyboard::QuizKeys(const std::vector<Widget*>& cards, Widget* sound, Widget* pause) {
  for (const std::string& k : Keys()) {
    // With four cards '1' to '4' pass, and '3' presses cards[2].
    if (k.size() == 1 && k[0] >= '1' && k[0] < '1' + static_cast<int>(cards.size()))
      Press(cards[k[0] - '1']);
    else if (k == " " && sound)
      Press(sound);
    else if (Lower(k) == "p")
      Press(pause);
  }
  PressOnKey("back", pause);
}
