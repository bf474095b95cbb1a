// A control that opens the parents' page, through the parents' gate; the
// page's back button then returns to this screen.
#pragma once
#include "Engine/Scene/Behaviour.h"

class UI_ParentsLink : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  UI_ParentsLink();
  void OpenParents();
};
