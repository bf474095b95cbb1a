/*
 * Shows a test advertisement as an overlay with a countdown and reports its start, taps and end to
 * a listener. Open finds or builds the hidden overlay, Begin arms and shows it, and Update or a
 * skip leads to Finish. A non-null listener_ marks a running show; without one, ticks, skips and
 * taps do nothing.
 */
#include "Script/ADS/ADS_TestOverlay.h"

#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Scene/Scene.h"

REGISTER_BEHAVIOUR(ADS_TestOverlay)

ADS_TestOverlay::ADS_TestOverlay() {
  Bind("SkipAdvert", &ADS_TestOverlay::SkipAdvert);
  Bind("TapAdvert", &ADS_TestOverlay::TapAdvert);
}

ADS_TestOverlay* ADS_TestOverlay::Open() {
  Scene* s = SceneManager::Get().Current();
  if (!s) return nullptr;
  // An overlay already in the scene is reused, so repeated calls don't stack copies.
  if (Widget* w = s->Find("AdOverlay")) return w->Get<ADS_TestOverlay>();
  // Built in a scratch scene from the prefab, then moved on top of the running one.
  auto scratch = SceneLoader::FromJson("AdOverlay", R"({"widgets": [{"name": "AdOverlay", "prefab": "AdOverlay"}]})");
  for (auto& e : scratch->errors) s->Error(e);
  auto built = scratch->Root()->DetachChildren();
  if (built.empty()) return nullptr;
  Widget* w = s->Root()->AddChild(std::move(built.front()));
  w->SetActive(false);
  return w->Get<ADS_TestOverlay>();
}

void ADS_TestOverlay::Begin(const std::string& placementId, float seconds, Advertisements::ShowListener* listener) {
  placement_ = placementId;
  remaining_ = seconds;
  listener_ = listener;
  widget->SetActive(true);
  widget->SetAsLastSibling();  // shown above everything; showing it woke its behaviour
  ShowCount();
  Log::Write("Test advertisement: " + placementId);
  if (listener_) listener_->OnShowStart(placementId);
}

void ADS_TestOverlay::ShowCount() {
  // Rounds up, so 2.1 seconds left reads 3 and 0 appears only once time is up; the clamp hides a
  // last frame's overshoot.
  if (Countdown) Countdown->SetText(std::to_string(static_cast<int>(std::ceil(std::max(0.0f, remaining_)))));
}

void ADS_TestOverlay::Update() {
  if (!listener_) return;
  remaining_ -= Time::deltaTime();
  ShowCount();
  if (remaining_ <= 0) Finish(Advertisements::ShowCompletionState::COMPLETED);
}

void ADS_TestOverlay::SkipAdvert() {
  if (listener_) Finish(Advertisements::ShowCompletionState::SKIPPED);
}

void ADS_TestOverlay::TapAdvert() {
  if (listener_) listener_->OnShowClick(placement_);
}

void ADS_TestOverlay::Finish(Advertisements::ShowCompletionState state) {
  auto* l = listener_;
  // Cleared before the callback, so a Begin made from OnShowComplete keeps its new listener and no
  // show completes twice.
  listener_ = nullptr;
  widget->SetActive(false);
  if (l) l->OnShowComplete(placement_, state);
}
