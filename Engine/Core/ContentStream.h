// Content that may still be arriving after the game has started: the web
// page starts the game with what the title needs and streams the rest
// behind it. Everywhere else everything is there from the start.
#pragma once

class ContentStream {
 public:
  // How much of the content has arrived, 0..1 (1 on the desktop).
  static float Progress();
  static bool Complete() { return Progress() >= 1.0f; }
};
