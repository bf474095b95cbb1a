#include "App/GameBridge.h"

#include <cstdio>

#include "Engine/Store/DataFolder.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/GameData.h"
#include "Script/Data/Profiles.h"
#include "Script/Data/ProgressTransfer.h"
#include "Script/Data/Session.h"
#include "Script/Data/WordPackCheck.h"
#include "Script/Text/Text_Messages.h"
#include "Script/UI/SaveNotice.h"

std::string GameBridge::FirstScene() { return "Scene_Title"; }

bool GameBridge::UsesSimplified() {
  // Peek without resolving: the language stays unresolved until the game first uses it.
  if (GameData::Current().UserLanguage) return *GameData::Current().UserLanguage == "CN";
  return Prefs::GetInt("UserLan", 0) == 1;
}

void GameBridge::OpenStores(SettingsStore& store) {
  // The last chosen profile's store; a single player's is the data folder's
  // own settings.json, as always.
  Profiles::OpenLast(store);
}

void GameBridge::AllowTestTools(bool on) { Session::Current().testToolsAllowed = on; }

ScreenClasses GameBridge::ScreenClasses() { return GameData::ScreenClassesForScenes(); }

// Measured again by the next fitting, so a screen without a fitting of its
// own (the loading screen) does not hand the old class to the next one.
void GameBridge::ScreenChanged() { GameData::Current().UserScreenRatio = 0; }

void GameBridge::AfterFrame(Scene* scene, double realtime) { SaveNotice::Frame(scene, realtime); }

void GameBridge::SaveOnExit(SettingsStore& store) { store.Save(); }

nlohmann::json GameBridge::State() { return GameData::DescribeState(); }

int GameBridge::Transfer(int profile, const std::string& exportFile, const std::string& importFile, bool simplified) {
  // An import replaces the files a running game would save over again.
  FolderLock lock;
  // A folder that cannot be locked at all may have a game on it too.
  if (!importFile.empty() && lock.Acquire(DataFolder::Home()) != FolderLock::Result::Locked) {
    const Text_Messages::Said said = Text_Messages::Get(Text_Messages::Id::GameIsOpen);
    std::fprintf(stderr, "%s\n%s\n", said.en.c_str(), said.Chinese(simplified).c_str());
    return 1;
  }
  SettingsStore store;
  // An export only reads: a game may be running on the folder, in the
  // middle of a save of its own.
  if (!exportFile.empty()) {
    if (!Profiles::OpenToRead(profile, store)) {
      std::fprintf(stderr, "pimo: there is no profile %d\n", profile);
      return 2;
    }
  } else if (profile == 0) {
    Profiles::OpenLast(store);
  } else if (!Profiles::Open(profile, store)) {
    std::fprintf(stderr, "pimo: there is no profile %d\n", profile);
    return 2;
  }
  TransferResult r = exportFile.empty() ? ProgressTransfer::Import(importFile) : ProgressTransfer::Export(exportFile);
  std::fprintf(r.ok ? stdout : stderr, "%s\n%s\n", r.english.c_str(), r.Chinese(simplified).c_str());
  Prefs::Use(nullptr);
  return r.ok ? 0 : 1;
}

int GameBridge::CheckWords(const std::string& folder, bool simplified) {
  auto problems = WordPackCheck::Shared().CheckFolder(folder);
  // A pack's bytes go to a terminal: its control characters are shown, not sent.
  for (const auto& p : problems) std::printf("%s\n", p.DescribePrintable(simplified).c_str());
  if (problems.empty()) {
    const Text_Messages::Said said = Text_Messages::Get(Text_Messages::Id::PackValid, {EscapeControls(folder)});
    std::printf("%s\n%s\n", said.en.c_str(), said.Chinese(simplified).c_str());
    return 0;
  }
  const Text_Messages::Said said =
      Text_Messages::Get(Text_Messages::Id::PackProblems, {std::to_string(problems.size())});
  std::printf("%s\n%s\n", said.en.c_str(), said.Chinese(simplified).c_str());
  return 1;
}

std::string GameBridge::AlreadyRunningMessage(bool simplified) {
  const Text_Messages::Said said = Text_Messages::Get(Text_Messages::Id::AlreadyRunning);
  return said.en + "\n" + said.Chinese(simplified);
}

std::string GameBridge::CannotLockMessage(const std::string& dir, bool simplified) {
  const Text_Messages::Said said = Text_Messages::Get(Text_Messages::Id::CannotLock, {dir});
  return said.en + "\n" + said.Chinese(simplified);
}
