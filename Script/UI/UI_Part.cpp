/*
 * Finds a handler by name in widening steps and runs the first match: the panel's ancestors from
 * the nearest up, then the scene's controller, then the rest of the scene. The calling behaviour
 * is skipped at each step, so it cannot answer itself.
 */
#include "Script/UI/UI_Part.h"

#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Scene.h"

bool UI_Part::CallOwner(Behaviour* from, const std::string& handler) {
  // An empty name means no handler was set, so it is not reported as an error.
  if (handler.empty()) return false;
  for (Widget* at = from->widget ? from->widget->Parent() : nullptr; at; at = at->Parent())
    for (auto& b : at->Behaviours())
      if (b.get() != from && b->HasHandler(handler)) return b->CallHandler(handler, std::nullopt), true;
  // Then the screen's controller, before any other panel that happens to
  // have a handler of the same name.
  if (Scene* s = from->GetScene())
    if (Behaviour* c = s->Controller(); c && c != from && c->HasHandler(handler))
      return c->CallHandler(handler, std::nullopt), true;
  if (Scene* s = from->GetScene())
    for (Behaviour* b : s->AllBehaviours())
      if (b != from && b->HasHandler(handler)) return b->CallHandler(handler, std::nullopt), true;
  if (Scene* s = from->GetScene()) s->Error(from->ClassName() + ": no behaviour handles '" + handler + "'");
  return false;
}
