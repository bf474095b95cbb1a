/*
 * Runs delayed callbacks from one small widget that the current scene holds, created by the first
 * call and reused by later ones.
 */
#include "Script/ADS/ADS_Timer.h"

#include <memory>

#include "Engine/Scene/Scene.h"

REGISTER_BEHAVIOUR(ADS_Timer)

void ADS_Timer::After(float seconds, std::function<void()> fn) {
  Scene* s = SceneManager::Get().Current();
  if (!s) {
    fn();
    return;
  }
  ADS_Timer* t = nullptr;
  if (Widget* w = s->Find("ADS_Timer")) t = w->Get<ADS_Timer>();
  if (!t) {
    auto w = std::make_unique<Widget>("ADS_Timer");
    w->size = {1, 1};
    t = w->AddBehaviour<ADS_Timer>();
    s->AddWidget(std::move(w));
  }
  // The counter names calls after0, after1 and so on, so waiting callbacks don't share a name.
  t->Invoke("after" + std::to_string(t->next_++), seconds, std::move(fn));
}
