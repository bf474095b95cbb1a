#include "Script/UI/UI_BlackFadeInOut.h"

#include "Engine/Tween/Tween.h"

REGISTER_BEHAVIOUR(UI_BlackFadeInOut)

void UI_BlackFadeInOut::Configure(Config& c) {
  // A second fade in a scene (the result page's) starts clear and hidden.
  startHidden_ = c.Bool("StartHidden", false);
}

void UI_BlackFadeInOut::Resolve() {
  if (FadeInOut) return;
  FadeInOut = widget;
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

void UI_BlackFadeInOut::FadeIn(float time) {
  Resolve();
  FadeInOut->SetActive(true);
  Tween::FadeTo(Black, 0.0f, time);
  StopSequence("FadeIn");
  StartSequence("FadeIn", FadeInSeq(time));
}

Seq UI_BlackFadeInOut::FadeInSeq(float time) {
  co_await Wait(time);
  FadeInOut->SetActive(false);
}

void UI_BlackFadeInOut::FadeOut(float time) {
  Resolve();
  // A fade-in still under way must not switch the overlay off mid-cover.
  StopSequence("FadeIn");
  FadeInOut->SetActive(true);
  Black->SetAlpha(0);
  Tween::FadeTo(Black, 1.0f, time);
}
