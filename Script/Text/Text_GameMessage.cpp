/*
 * Looks up a message by row in the table for the player's script; a bad row is logged and gives
 * "".
 */
#include "Script/Text/Text_GameMessage.h"

#include "Engine/Core/Log.h"
#include "Script/Data/GameData.h"

std::string Text_GameMessage::GetMessage(int TextNum) {
  const auto& table = GameData::IsSimplified() ? TextCN : TextTW;
  if (TextNum < 0 || TextNum >= static_cast<int>(table.size())) {
    Log::Write("Text_GameMessage: no row " + std::to_string(TextNum));
    return "";
  }
  return table[TextNum];
}
