#include "Script/UI/UI_WordReview.h"

#include "Script/UI/UI_Part.h"

REGISTER_BEHAVIOUR(UI_WordReview)

void UI_WordReview::Resolve() {
  if (OorX) return;
  OorX = UI_Part::Find(this, "OorX");
  Eng = UI_Part::Find(this, "Eng");
  UserLan = UI_Part::Find(this, "UserLan");
}
