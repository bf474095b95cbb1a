// One row of a round's review list: the right/wrong mark, the English word
// and its meaning. The quiz screen fills it; the row itself does nothing.
#pragma once
#include "Engine/Scene/Behaviour.h"

class UI_WordReview : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  Ref<> OorX{this, Child("OorX")};
  Ref<> Eng{this, Child("Eng")};
  Ref<> UserLan{this, Child("UserLan")};
};
