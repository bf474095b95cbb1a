/*
 * Parses hex colour strings; a refused string leaves out untouched.
 */
#include "Engine/Core/Types.h"

#include <cstdlib>

bool Color::Parse(const std::string& hex, Color& out) {
  if (hex.size() != 7 && hex.size() != 9) return false;
  if (hex[0] != '#') return false;
  for (size_t i = 1; i < hex.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(hex[i]))) return false;
  // Two hex digits become 0 to 1: "80" is 128 / 255, about 0.502.
  auto byte = [&](size_t at) { return std::strtol(hex.substr(at, 2).c_str(), nullptr, 16) / 255.0f; };
  out = Color(byte(1), byte(3), byte(5), hex.size() == 9 ? byte(7) : 1.0f);
  return true;
}
