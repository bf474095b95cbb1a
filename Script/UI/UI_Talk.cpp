/*
 * Shows a random line in a speech bubble that pops up, meows and shrinks away. StartTalk() hides
 * the bubble and runs Talk(), which waits, fills and sizes it through ShowLine(), then starts
 * Close() to shrink it after ShowTime.
 */
#include "Script/UI/UI_Talk.h"

#include <algorithm>
#include <cmath>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Random.h"
#include "Engine/Render/TextRenderer.h"
#include "Engine/Res/Resources.h"
#include "Engine/Tween/Tween.h"
#include "Script/Data/GameData.h"
#include "Script/Text/Text_MainCatTalk.h"
#include "Script/UI/UI_Part.h"

REGISTER_BEHAVIOUR(UI_Talk)

void UI_Talk::Configure(Config& c) {
  const std::string clip = c.String("SE_meowTalk", "Sound/SE/SE_Meow");
  SE_meowTalk = Resources::LoadClip(clip);
  if (!SE_meowTalk) c.errors.push_back(c.Where() + ": missing clip '" + clip + "'");
  Player_SE.Rename(c.String("Player_SE", Player_SE.Name()));
}

void UI_Talk::StartTalk() {
  if (!TalkObj) return;
  StopSequence("Talk");
  // A Close() left from the previous line would shrink the new one too early.
  StopSequence("Close");
  // A grow still under way would bring the old line back.
  Tween::Stop(TalkObj, TweenKind::Scale);
  TalkObj->localScale = GameData::Size0;
  StartSequence("Talk", Talk());
}

void UI_Talk::StopTalk() {
  // Cancels what is still waiting; a bubble already on screen keeps its scale.
  StopSequence("Talk");
  StopSequence("Close");
}

Seq UI_Talk::Talk() {
  co_await Wait(TalkDelay);
  ShowLine(Random::Range(0, static_cast<int>(Text_MainCatTalk::TextTW.size())));
  Tween::ScaleTo(TalkObj, GameData::Size1, 0.5f).SetEase(Ease::easeOutBack);
  if (Player_SE && SE_meowTalk) Player_SE->PlayOneShot(SE_meowTalk);
  StartSequence("Close", Close());
}

void UI_Talk::ShowLine(int n) {
  if (!TalkText) return;
  lastLine_ = n;
  TalkText->SetText(Text_MainCatTalk::GetMessage(n));
  const float preferred = TextRenderer::PreferredWidth(TalkText);
  // Adds 86 for the margins and stops at 300: a text 100 wide gives 186, one 250 wide gives 300.
  // The height returns to 128, undoing an earlier tall line.
  if (preferred > 40) TalkBuble->size = {static_cast<float>(std::min(static_cast<int>(preferred) + 86, 300)), 128};
  // The line wraps inside the bubble's margins; a line of three rows makes
  // the bubble taller instead of spilling over its edge.
  TalkText->size.x = TalkBuble->size.x - kMarginX;
  TalkText->size.y = kTextHeight;
  float w = 0, h = 0;
  // Measured only after the width is set, because the width decides where the line wraps and so
  // how tall it is.
  TextRenderer::Measure(TalkText, w, h);
  if (h > kTextHeight) {
    TalkText->size.y = std::ceil(h);
    TalkBuble->size.y = std::max(TalkBuble->size.y, std::ceil(h) + kMarginY);
  }
}

Seq UI_Talk::Close() {
  co_await Wait(ShowTime);
  Tween::ScaleTo(TalkObj, GameData::Size0, 0.3f).SetEase(Ease::easeOutExpo);
}

void UI_Talk::DescribeState(nlohmann::json& j) const {
  j["TalkLine"] = lastLine_;
  j["Talking"] = IsRunning("Talk");
}
