/*
 * Holds the tap back until the gate replays it, then notes the current scene's name for the way
 * back and only then loads the parents' page.
 */
#include "Script/UI/UI_ParentsLink.h"

#include "Engine/Scene/Scene.h"
#include "Script/Main/Main_Parents.h"
#include "Script/UI/UI_ParentGate.h"

REGISTER_BEHAVIOUR(UI_ParentsLink)

UI_ParentsLink::UI_ParentsLink() { Bind("OpenParents", &UI_ParentsLink::OpenParents); }

void UI_ParentsLink::OpenParents() {
  if (UI_ParentGate::Stops(this, [this] { OpenParents(); })) return;
  Main_Parents::ReturnScene = SceneManager::Get().CurrentName();
  SceneManager::Get().LoadScene("Scene_Parents");
}
