#include "Script/UI/UI_LangImage.h"

#include "Engine/Core/ContentStream.h"
#include "Engine/Res/Resources.h"
#include "Script/Data/GameData.h"

REGISTER_BEHAVIOUR(UI_LangImage)

void UI_LangImage::Configure(Config& c) {
  tw_ = c.String("TW", "");
  cn_ = c.String("CN", tw_);
  for (const std::string* p : {&tw_, &cn_})
    if (!Resources::LoadSprite(*p) && !ContentStream::Arriving(*p))
      c.errors.push_back(c.Where() + ": missing sprite '" + *p + "'");
}

void UI_LangImage::Awake() { widget->SetSprite(GameData::IsSimplified() ? cn_ : tw_); }
