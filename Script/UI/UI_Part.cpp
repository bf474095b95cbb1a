/*
 * Finds the behaviour that handles a panel's answer by searching outward from the panel, and
 * animates the panel's box in and out. Each sequence starts a tween and waits just as long, so
 * whoever awaits it goes on when the box is still.
 */
#include "Script/UI/UI_Part.h"

#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Tween/Tween.h"
#include "Script/Data/GameData.h"

bool UI_Part::CallOwner(Behaviour* from, const std::string& handler) {
  if (handler.empty()) return false;
  // The nearest ancestor wins. Leaving out the caller here and below keeps a panel with a handler
  // of the same name from calling itself.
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

Seq UI_Part::PopIn(Widget* box) {
  Tween::ScaleTo(box, GameData::Size1, 0.3f).SetEase(Ease::easeOutExpo);
  co_await Wait(0.3);
}

Seq UI_Part::PopOut(Widget* box, Widget* view) {
  Tween::ScaleTo(box, GameData::Size0, 0.2f).SetEase(Ease::easeOutExpo);
  co_await Wait(0.2);
  view->SetActive(false);
}
