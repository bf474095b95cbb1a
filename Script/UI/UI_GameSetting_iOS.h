// The reduced settings panel: the same music, sound and language controls
// as UI_GameSetting, without tabs or links, for scenes built for it.
#pragma once
#include "Script/UI/UI_GameSetting.h"

class UI_GameSetting_iOS : public UI_GameSetting {
 public:
  BEHAVIOUR_CLASS;
  UI_GameSetting_iOS();
};
