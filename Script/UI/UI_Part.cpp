#include "Script/UI/UI_Part.h"

#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Scene.h"

namespace {
bool Matches(const std::string& name, const std::string& part) {
  if (name == part) return true;
  return name.size() > part.size() + 1 && name.compare(name.size() - part.size(), part.size(), part) == 0 &&
         name[name.size() - part.size() - 1] == '.';
}
}  // namespace

Widget* UI_Part::FindOptional(Widget* root, const std::string& part) {
  if (!root) return nullptr;
  for (auto& c : root->Children()) {
    if (Matches(c->name, part)) return c.get();
  }
  for (auto& c : root->Children()) {
    if (Widget* w = FindOptional(c.get(), part)) return w;
  }
  return nullptr;
}

Widget* UI_Part::Find(Behaviour* b, const std::string& part) {
  Widget* w = FindOptional(b->widget, part);
  if (!w) {
    std::string msg = b->ClassName() + " on '" + (b->widget ? b->widget->name : std::string("?")) + "': missing part '" + part + "'";
    if (Scene* s = b->GetScene()) s->Error(msg);
  }
  return w;
}

bool UI_Part::CallOwner(Behaviour* from, const std::string& handler) {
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
