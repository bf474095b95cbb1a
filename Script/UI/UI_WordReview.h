// One row of a round's review list: the right/wrong mark, the English word
// and its meaning. The quiz screen fills it; the row itself does nothing.
#pragma once
#include "Engine/Scene/Behaviour.h"

class UI_WordReview : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  Ref<> OorX{this, PanelPart("OorX")};
  Ref<> Eng{this, PanelPart("Eng")};
  Ref<> UserLan{this, PanelPart("UserLan")};
};
