/*
 * Looks up a cat line by row in the table for the player's script; a bad row is logged and gives
 * "".
 */
#include "Script/Text/Text_MainCatTalk.h"

#include "Engine/Core/Log.h"
#include "Script/Data/GameData.h"

std::string Text_MainCatTalk::GetMessage(int TextNum) {
  const auto& table = GameData::IsSimplified() ? TextCN : TextTW;
  if (TextNum < 0 || TextNum >= static_cast<int>(table.size())) {
    Log::Write("Text_MainCatTalk: no row " + std::to_string(TextNum));
    return "";
  }
  return table[TextNum];
}
