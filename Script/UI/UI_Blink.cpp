/*
 * Keeps a random running total in actNum and shows Item when it passes 8. OnEnable starts the
 * endless Blink sequence; a low total waits a second, a higher one sets how long Item shows and
 * then goes back to zero.
 */
#include "Script/UI/UI_Blink.h"

#include "Engine/Core/Random.h"

REGISTER_BEHAVIOUR(UI_Blink)

void UI_Blink::Configure(Config& c) {
  Item.Rename(c.String("Item", ""));
  if (Item.Name().empty()) c.errors.push_back(c.Where() + ": 'Item' names the closed-eyes picture");
}

void UI_Blink::OnEnable() {
  if (!Item) return;
  // Stopping first keeps a repeated enable from leaving two loops adding to one total.
  StopSequence("Blink");
  StartSequence("Blink", Blink());
}

Seq UI_Blink::Blink() {
  for (;;) {
    // Draws of 3, 4 and 3 give 3 and 7, which wait, then 10, which shows Item for 0.1 seconds.
    actNum += Random::Range(1, 5);
    if (actNum <= 8) {
      Item->SetActive(false);
      co_await Wait(1.0);
      continue;
    }
    Item->SetActive(true);
    switch (actNum) {
      case 10:
        co_await Wait(0.1);
        break;
      case 11:
        co_await Wait(0.2);
        break;
      case 12:
        co_await Wait(0.2);
        Item->SetActive(false);
        co_await Wait(0.2);
        Item->SetActive(true);
        co_await Wait(0.2);
        break;
      default:
        co_await Wait(0.15);
        break;  // 9, and anything a hidden spell left above 12
    }
    actNum = 0;
    Item->SetActive(false);
    co_await Wait(1.0);
  }
}

void UI_Blink::DescribeState(nlohmann::json& j) const { j["actNum"] = actNum; }
