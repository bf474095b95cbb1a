// Keyboard play on a computer. A key presses a control exactly as a tap on
// its centre would: only a shown, usable control that is the top-most one
// there (a panel over it takes the key, as it would take the tap), through
// the control's own handler, so every screen's input gates apply unchanged.
#pragma once
#include <string>
#include <vector>

class Widget;

class UI_Keyboard {
 public:
  // This frame's keys, one each: a character (UTF-8), "\b" Backspace,
  // "\n" Enter, " " Space.
  static std::vector<std::string> Keys();
  // The key lower-cased when it is a single ASCII letter.
  static std::string Lower(const std::string& key);
  // Presses the control as a tap on its centre; false when it would not take it.
  static bool Press(Widget* button);
  // A key that presses one control even when several panels listen for it:
  // the first control that takes it uses it up for the frame. `key` is a
  // typed key ("\n" for Enter) or "back" for Escape / the back key.
  static bool PressOnKey(const std::string& key, Widget* button);
  // Enter presses a panel's default control.
  static bool PressOnEnter(Widget* button) { return PressOnKey("\n", button); }
  // The quiz screens' common keys: 1..N press cards[0..N-1], Space replays
  // (sound; nullptr where space is a letter), P or Escape press pause.
  static void QuizKeys(const std::vector<Widget*>& cards, Widget* sound, Widget* pause);
};
