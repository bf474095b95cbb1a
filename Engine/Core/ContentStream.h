// Content that may still be arriving after the game has started: the web
// page starts the game with what the title needs and fetches the rest by
// need, then in the order a child plays. Everywhere else everything is
// there from the start.
#pragma once

#include <optional>
#include <string>
#include <vector>

class ContentStream {
 public:
  // How much of what the title waits for (the map and what it shares with
  // every screen) has arrived, 0..1 (1 on the desktop).
  static float Progress();
  static bool Complete() { return Progress() >= 1.0f; }
  // How much of what these resources (paths as the game asks for them) and
  // this scene need has arrived, 0..1. Asking puts them first in line.
  static float Need(const std::vector<std::string>& paths, const std::string& scene = "");
  // Whether the whole game is on the device, for play without a network.
  static bool Everything();
  // Whether this resource is on its way but not here yet (never on the
  // desktop): a scene that names it opens without it instead of calling it
  // missing. Asking does not put it first in line.
  static bool Arriving(const std::string& path);
  // Moves on each time content arrives (the page has unpacked a package;
  // never on the desktop): a screen showing something still to come looks
  // again when it has moved.
  static int Arrivals();
  // For the desktop's tests, which stand in for the page: what Everything
  // answers until it is reset with nullopt; which paths are on their way
  // (Arriving answers true for them); and their arrival, which empties that
  // list and moves Arrivals on.
  static void PretendEverything(std::optional<bool> everything);
  static void PretendArriving(std::vector<std::string> paths);
  static void PretendArrived();
};
