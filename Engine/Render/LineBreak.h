// Where a label wraps. Chinese and Japanese may break between any two
// characters, English only at spaces: an English word inside a Chinese
// sentence ("點心的英文是「Snack」") stays whole. Closing punctuation never
// starts a line and opening brackets never end one. A word wider than the
// whole line is the only thing ever cut.
#pragma once
#include <functional>
#include <string>
#include <vector>

// measure(s) is the width of s in the same unit as width. Paragraphs split
// at '\n' stay apart; spaces where a line breaks are dropped.
std::vector<std::string> BreakLines(const std::string& text, int width,
                                    const std::function<int(const std::string&)>& measure);
