#include "App/GameBridge.h"

#include "Engine/Store/DataFolder.h"
#include "Engine/Store/SettingsStore.h"

std::string GameBridge::FirstScene() { return "Scene_Demo"; }

bool GameBridge::UsesSimplified() { return false; }

void GameBridge::OpenStores(SettingsStore& store) {
  store.Open(DataFolder::PathOf("settings.json"));
  Prefs::Use(&store);
}

void GameBridge::SaveOnExit(SettingsStore& store) { store.Save(); }

nlohmann::json GameBridge::State() { return nlohmann::json::object(); }
