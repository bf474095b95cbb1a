/*
 * Loads the badge's pictures while configuring, then cycles through them in a sequence begun by
 * Start.
 */
#include "Script/UI/UI_NewScore.h"

#include "Engine/Res/Resources.h"

REGISTER_BEHAVIOUR(UI_NewScore)

void UI_NewScore::Configure(Config& c) {
  for (const std::string& path : c.Strings("Images")) {
    auto s = Resources::LoadSprite(path);
    if (!s) c.errors.push_back(c.Where() + ": missing sprite '" + path + "'");
    Images.push_back(std::move(s));
  }
  if (Images.size() != 4) c.errors.push_back(c.Where() + ": 'Images' needs the badge's 4 pictures");
}

void UI_NewScore::Start() {
  ThisImage = widget;
  StartSequence("Flip", Flip());
}

Seq UI_NewScore::Flip() {
  co_await Wait(0.1);
  // Without pictures the loop below would never reach a Wait, and would spin without giving
  // control back.
  if (Images.empty()) co_return;
  while (true) {
    for (auto& img : Images) {
      ThisImage->SetSprite(img);
      co_await Wait(0.1);
    }
  }
}
