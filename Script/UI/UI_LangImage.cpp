/*
 * Picks one of two configured sprite paths by the player's script, shows it on waking, and lists
 * the same choice for a whole widget tree through Pictures.
 */
#include "Script/UI/UI_LangImage.h"

#include "Engine/Core/ContentStream.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Widget.h"
#include "Script/Data/GameData.h"

REGISTER_BEHAVIOUR(UI_LangImage)

void UI_LangImage::Configure(Config& c) {
  tw_ = c.String("TW", "");
  // Without a CN setting both scripts share the TW picture.
  cn_ = c.String("CN", tw_);
  // Both checked, neither opened here: the player's script's one opens in Awake.
  for (const std::string* p : {&tw_, &cn_})
    if (!Resources::HasPicture(*p) && !ContentStream::Arriving(*p))
      c.errors.push_back(c.Where() + ": missing sprite '" + *p + "'");
}

const std::string& UI_LangImage::Mine() const { return GameData::IsSimplified() ? cn_ : tw_; }

void UI_LangImage::Pictures(const Widget& root, std::vector<std::string>& out) {
  if (auto* b = root.Get<UI_LangImage>()) out.push_back(b->Mine());
  for (auto& c : root.Children()) Pictures(*c, out);
}

void UI_LangImage::Awake() {
  const std::string& path = Mine();
  widget->SetSprite(path);
  // Only a picture that SetSprite left marked as arriving is asked for.
  if (!widget->image->arriving.empty()) ContentStream::Need({path});
}
