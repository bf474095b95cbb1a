// What the parents' page shows about one child, gathered from that child's
// files: the play history, the notebook and the stars of every stage. The
// child in play is read from memory; a brother's or sister's files are only
// read, never changed (but for the notebook option, which is theirs).
#pragma once
#include <array>
#include <map>
#include <string>

#include "Engine/Device/Device.h"
#include "Script/Data/PlayHistory.h"

class Scene;

struct ChildReport {
  int id = 1;
  std::string name;  // "" for a single player nobody named
  HistorySummary summary;
  int toPractise = 0;  // words in the notebook
  int letGo = 0;       // the notebook option: 0 off, else 2, 3 or 5
  // Stars by way of playing (the order of kModes) and stage 1..40.
  std::array<std::array<int, 40>, 4> stars{};
  int lastStage = 1;
  std::map<std::string, std::string> meanings;  // from the notebook, for the missed words
};

class ParentsReport {
 public:
  // The ways of playing in the order the page lists them.
  static constexpr std::array<int, 4> kModes{1, 22, 2, 4};
  static ChildReport For(int profileId, LocalDate today);
  // The notebook option of that child, stored with their settings.
  static bool SetLetGo(int profileId, int after);
  // The next value of the option: off, 2, 3, 5, off...
  static int NextLetGo(int current);
  // The page as drawn now, as a PNG: on the web into the data folder (the
  // page hands it over as a download), on the desktop beside the data
  // folder, or into PIMO_PICTURES when that names a folder. Returns the
  // file, or "" when it could not be written.
  static std::string SavePicture(Scene* scene, int profileId);
  static std::string PictureFolder();
};
