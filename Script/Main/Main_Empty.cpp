#include "Script/Main/Main_Empty.h"

#include "Engine/Scene/Scene.h"
#include "Script/Data/GameData.h"

REGISTER_BEHAVIOUR(Main_Empty)

const char* Main_Empty::Route() { return GameData::Current().IfPLayWrongWord ? "Scene_WrongWord" : "Scene_Menu"; }

void Main_Empty::Start() { SceneManager::Get().LoadScene(Route()); }
