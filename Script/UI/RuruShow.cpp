#include "Script/UI/RuruShow.h"

#include "Engine/Tween/Tween.h"

REGISTER_BEHAVIOUR(RuruShow)

void RuruShow::Configure(Config& c) { ruru_ = c.String("Ruru", ruru_); }

void RuruShow::Start() {
  Ruru = Find(ruru_);
  if (Ruru) Tween::MoveTo(Ruru, {460, 150, 0}, 1.5f).SetEase(Ease::easeInOutSine).Local();
}
