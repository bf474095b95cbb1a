// What the content lints read: whole files, split fields, and the game's
// fixed table of which stages use which distractor pool.
#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t end = s.find(sep, start);
    out.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return out;
    start = end + 1;
  }
}

// Distractor pool number -> the stages that use it (the game's fixed table).
inline const std::map<int, std::vector<int>> kPoolStages = {
    {1, {1, 7, 12, 21, 31}}, {2, {2, 14, 23}},  {3, {3, 11}},     {4, {4, 9, 13, 22, 27}},
    {5, {5, 10, 17, 33}},    {6, {8, 15, 25}},  {7, {16, 24, 32}}, {8, {18, 29, 34}},
    {9, {26}},               {10, {37}},        {11, {28}},        {12, {35}},
    {13, {6, 19}},           {14, {20, 40}},    {15, {38}},        {16, {39}},
    {17, {36}},              {18, {30}},
};
