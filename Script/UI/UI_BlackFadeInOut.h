// The black full-screen overlay every screen fades in from when it starts
// and fades out to before it changes scene. The behaviour sits on the
// overlay itself (FadeInOut); its first child with a picture is the black
// image whose opacity is faded.
#pragma once
#include "Engine/Scene/Behaviour.h"

class UI_BlackFadeInOut : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  void Configure(Config& c) override;
  void Awake() override;
  void Update() override;

  // Fades from the current opacity to clear, then gets out of the way of taps.
  // Taps go through as soon as the screen shows through it: a screen may open
  // its controls before the fade has quite gone (the map does at 0.3 s of its
  // 0.5 s), and a child taps what they can see.
  void FadeIn(float time);
  // Covers the screen from clear to opaque and stays covered.
  void FadeOut(float time);

  Widget* Black = nullptr;
  Widget* FadeInOut = nullptr;

 private:
  void Resolve();
  Seq FadeInSeq(float time);
  bool startHidden_ = false;
  bool fadingIn_ = false;
  bool blocks_ = true;  // the overlay's own setting, while it covers
};
