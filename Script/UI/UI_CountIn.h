// The intro banner every quiz round opens with: it drops in to restY, counts
// 3, 2, 1 with a tick each, and flies off above the screen. Run inline from a
// screen's intro sequence (co_await), so the round's own waits stay in order.
#pragma once
#include <functional>
#include <string>

#include "Engine/Flow/Seq.h"

class Widget;

Seq UI_CountIn(Widget* StartShow, Widget* CountText, Widget* Count321, float restY,
               std::function<void(const std::string&)> playSE);
