#include "Script/UI/UI_BlackFadeInOut.h"

#include "Engine/Tween/Tween.h"

REGISTER_BEHAVIOUR(UI_BlackFadeInOut)

namespace {
// Below this opacity a fading-in overlay no longer reads as covering anything.
constexpr float kSeeThrough = 0.1f;
}  // namespace

void UI_BlackFadeInOut::Configure(Config& c) {
  // A second fade in a scene (the result page's) starts clear and hidden.
  startHidden_ = c.Bool("StartHidden", false);
}

void UI_BlackFadeInOut::Resolve() {
  if (FadeInOut) return;
  FadeInOut = widget;
  blocks_ = FadeInOut->blocksTaps;
  for (auto& c : widget->Children())
    if (c->image) {
      Black = c.get();
      break;
    }
  if (!Black) Black = widget;
}

void UI_BlackFadeInOut::Awake() {
  Resolve();
  if (startHidden_) {
    Black->SetAlpha(0);
    FadeInOut->SetActive(false);
  }
}

void UI_BlackFadeInOut::Update() {
  if (fadingIn_ && Black->Alpha() <= kSeeThrough) FadeInOut->blocksTaps = false;
}

void UI_BlackFadeInOut::FadeIn(float time) {
  Resolve();
  FadeInOut->SetActive(true);
  fadingIn_ = true;
  Tween::FadeTo(Black, 0.0f, time);
  StopSequence("FadeIn");
  StartSequence("FadeIn", FadeInSeq(time));
}

Seq UI_BlackFadeInOut::FadeInSeq(float time) {
  co_await Wait(time);
  fadingIn_ = false;
  FadeInOut->SetActive(false);
  FadeInOut->blocksTaps = blocks_;
}

void UI_BlackFadeInOut::FadeOut(float time) {
  Resolve();
  // A fade-in still under way must not switch the overlay off mid-cover.
  StopSequence("FadeIn");
  fadingIn_ = false;
  FadeInOut->blocksTaps = blocks_;
  FadeInOut->SetActive(true);
  Black->SetAlpha(0);
  Tween::FadeTo(Black, 1.0f, time);
}
