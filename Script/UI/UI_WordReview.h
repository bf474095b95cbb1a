// One row of a round's review list: the right/wrong mark, the English word
// and its meaning. The quiz screen fills it; the row itself does nothing.
#pragma once
#include "Engine/Scene/Behaviour.h"

class UI_WordReview : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  void Awake() override { Resolve(); }
  // The row may still be hidden (asleep) when the quiz fills it.
  void Resolve();

  Widget* OorX = nullptr;
  Widget* Eng = nullptr;
  Widget* UserLan = nullptr;
};
