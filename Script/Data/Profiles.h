// Player profiles: up to four children on one device, each with a name, an
// avatar (Pimo wearing hat 0..32) and their own settings store and notebook.
//
// Profile 1 is the data folder's own files, exactly as a single player has
// them, so an existing save is the first profile as it is. Profiles 2..4
// keep theirs in profiles/N/ of the data folder. The list lives in
// profiles.json beside the first profile's files; without that file there is
// one profile and nothing else changes. Removing a profile never deletes a
// file: its folder is renamed to profiles/N.removed-YYYYMMDD-HHMMSS.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class SettingsStore;

struct ProfileInfo {
  int id = 1;        // 1..4, also its folder
  std::string name;  // "" until a grown-up names it
  int hat = 0;       // avatar: the hat Pimo wears, 0 = none
  bool operator==(const ProfileInfo&) const = default;
};

class Profiles {
 public:
  static constexpr int kMax = 4;
  static constexpr size_t kMaxNameBytes = 40;
  static constexpr const char* kIndexFile = "profiles.json";
  static constexpr const char* kFolder = "profiles";

  // Reads the list from the data folder's home (DataFolder::Home()). A
  // missing or damaged list is put back from its backups, and profile
  // folders with progress that the list misses are added to it.
  static void Load();
  // The same without changing any file, for a reader beside a running game.
  static void LoadToRead();
  static const std::vector<ProfileInfo>& List();
  static const ProfileInfo* Find(int id);
  // The profile whose files are in use, and the one last chosen.
  static int Current();
  static int Last();
  // Folder of a profile's files below the home ("" for profile 1).
  static std::string SubfolderOf(int id);

  // Each returns false (and changes nothing) for a refused name, hat or id.
  // Add gives the new profile the lowest free id; 0 when four exist.
  static int Add(const std::string& name, int hat);
  static bool Rename(int id, const std::string& name);
  static bool SetHat(int id, int hat);
  // Profile 1 cannot be removed. Removing the profile in use switches to 1.
  static bool Remove(int id, SettingsStore& store);
  // Saves the store in use, opens the profile's store into `store` (through
  // Prefs) and its notebook; the caller then reloads the map.
  static bool Switch(int id, SettingsStore& store);
  // Opens the last chosen profile at start-up, before anything reads Prefs.
  static void OpenLast(SettingsStore& store);
  // Opens one profile's store (and points the notebook at its folder)
  // without making it the last chosen: for the command-line tasks.
  static bool Open(int id, SettingsStore& store);
  // Opens a profile's store to read only (an export): nothing on disk is
  // changed, and a save still being written counts as written. 0 = the
  // last chosen.
  static bool OpenToRead(int id, SettingsStore& store);
  // The files a profile's unfinished save may name, and their checks.
  static std::map<std::string, std::function<bool(const std::string&)>> SaveChecks();

  static bool IsValidName(const std::string& name);
};
