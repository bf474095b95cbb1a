/*
 * Registers the reduced panel and builds its base without links.
 */
#include "Script/UI/UI_GameSetting_iOS.h"

REGISTER_BEHAVIOUR(UI_GameSetting_iOS)

UI_GameSetting_iOS::UI_GameSetting_iOS() : UI_GameSetting(false) {}
