#include "Script/Main/Main_Empty.h"

#include "Engine/Scene/Scene.h"
#include "Script/Data/GameData.h"

REGISTER_BEHAVIOUR(Main_Empty)

void Main_Empty::Start() {
  SceneManager::Get().LoadScene(GameData::Current().IfPLayWrongWord ? "Scene_WrongWord" : "Scene_Menu");
}
