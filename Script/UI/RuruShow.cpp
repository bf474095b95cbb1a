/*
 * On start, slides Ruru, if the scene has it, to local (460, 150) over 1.5 seconds.
 */
#include "Script/UI/RuruShow.h"

#include "Engine/Tween/Tween.h"

REGISTER_BEHAVIOUR(RuruShow)

void RuruShow::Configure(Config& c) { Ruru.Rename(c.String("Ruru", Ruru.Name())); }

void RuruShow::Start() {
  if (Ruru) Tween::MoveTo(Ruru, {460, 150, 0}, 1.5f).SetEase(Ease::easeInOutSine).Local();
}
