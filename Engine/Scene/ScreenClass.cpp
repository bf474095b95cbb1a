/*
 * Finds the screen class of a ratio: bands are tried in table order and the first threshold
 * exceeded wins, the last unconditionally.
 */
#include "Engine/Scene/ScreenClass.h"

const ScreenClassTable::Band* ScreenClassTable::Classify(float ratio) const {
  for (const Band& b : bands)
    if (ratio > b.above || &b == &bands.back()) return &b;
  return nullptr;
}

bool ScreenClassTable::Has(const std::string& name) const {
  for (const Band& b : bands)
    if (b.name == name) return true;
  for (const std::string& o : overlays)
    if (o == name) return true;
  return false;
}
