// The stage map's controller. The star sums outlive scene changes: the
// result page and the pause panel read and clear them.
#pragma once
#include "Engine/Scene/Behaviour.h"

class Main_Menu : public Behaviour {
 public:
  static inline int TempOldStageStar = 0;
  static inline int TempNewStageStar = 0;
};
