/*
 * Loads the configured pictures and swaps them on its own widget every 0.1 seconds, so four make a
 * 0.4 second round.
 */
#include "Script/UI/UI_NewScore.h"

#include "Engine/Core/ContentStream.h"
#include "Engine/Res/Resources.h"

REGISTER_BEHAVIOUR(UI_NewScore)

void UI_NewScore::Configure(Config& c) {
  for (const std::string& path : c.Strings("Images")) {
    auto s = Resources::LoadSprite(path);
    if (!s && !ContentStream::Arriving(path)) c.errors.push_back(c.Where() + ": missing sprite '" + path + "'");
    // A picture still arriving keeps a null slot, so Images and paths_ share indices and Flip can
    // load it later.
    Images.push_back(std::move(s));
    paths_.push_back(path);
  }
  if (Images.size() != 4) c.errors.push_back(c.Where() + ": 'Images' needs the badge's 4 pictures");
}

void UI_NewScore::Start() {
  ThisImage = widget;
  StartSequence("Flip", Flip());
}

Seq UI_NewScore::Flip() {
  co_await Wait(0.1);
  // With no pictures the endless loop below would never reach a Wait.
  if (Images.empty()) co_return;
  while (true) {
    for (size_t i = 0; i < Images.size(); ++i) {
      if (!Images[i]) Images[i] = Resources::LoadSprite(paths_[i]);
      ThisImage->SetSprite(Images[i]);
      co_await Wait(0.1);
    }
  }
}
