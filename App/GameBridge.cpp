#include "App/GameBridge.h"

#include "Engine/Store/DataFolder.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/GameData.h"
#include "Script/Data/Profiles.h"
#include "Script/Data/Session.h"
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
