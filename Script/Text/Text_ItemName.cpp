/*
 * Picks a hat name by language; a bad number gives "" unlogged.
 */
#include "Script/Text/Text_ItemName.h"

#include "Script/Data/GameData.h"

std::string Text_ItemName::Name(int hat) {
  const auto& table = GameData::IsSimplified() ? TextCN : TextTW;
  if (hat < 0 || hat >= static_cast<int>(table.size())) return "";
  return table[hat];
}
