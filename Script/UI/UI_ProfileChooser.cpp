/*
 * Lays out a card per profile and reports the one picked, by tap or number key, through OnChosen.
 * Show pairs each card with a profile id in ids_ and clears chosen_, which lets a single pick
 * through per showing.
 */
#include "Script/UI/UI_ProfileChooser.h"

#include "Engine/Scene/Input.h"
#include "Engine/Tween/Tween.h"
#include "Script/Data/GameData.h"
#include "Script/Data/Profiles.h"
#include "Script/Text/Text_Screens.h"

REGISTER_BEHAVIOUR(UI_ProfileChooser)

namespace {
constexpr float kCardStep = 220;
}  // namespace

UI_ProfileChooser::UI_ProfileChooser() {
  Bind("TapProfileCard", &UI_ProfileChooser::TapCard);
  Bind("CloseProfileChooser", &UI_ProfileChooser::TapClose);
}

std::string UI_ProfileChooser::NameOf(const ProfileInfo& p) {
  return p.name.empty() ? Text_Screens::Get(Text_Screens::Id::ProfileDefaultName) + std::to_string(p.id) : p.name;
}

void UI_ProfileChooser::DressAvatar(Widget* hat, int hatNum) { GameData::SetCatDeco({hat}, hatNum); }

void UI_ProfileChooser::Show() {
  if (!ChooserView) return;
  ids_.clear();
  const auto& list = Profiles::List();
  const int n = std::min<int>(static_cast<int>(list.size()), kCards);
  for (int i = 0; i < kCards; ++i) {
    if (!Cards[i]) continue;
    Cards[i]->SetActive(i < n);
    if (i >= n) continue;
    ids_.push_back(list[i].id);
    // Centres the row on x = 0 whatever its length: two cards stand at -110 and 110, four at -330,
    // -110, 110 and 330.
    Cards[i]->localPosition = {(i - (n - 1) * 0.5f) * kCardStep, Cards[i]->localPosition.y, 0};
    Cards[i]->localScale = GameData::Size0;
    Tween::ScaleTo(Cards[i], GameData::Size1, 0.4f).SetEase(Ease::easeOutBack).Delay(0.08f * i);
    if (CardNames[i]) CardNames[i]->SetText(NameOf(list[i]));
    DressAvatar(CardHats[i], list[i].hat);
  }
  chosen_ = false;
  ChooserView->SetActive(true);
}

void UI_ProfileChooser::Hide() {
  if (ChooserView) ChooserView->SetActive(false);
}

bool UI_ProfileChooser::Shown() const { return ChooserView && ChooserView->ActiveInHierarchy(); }

void UI_ProfileChooser::TapCard(int index) {
  if (!Shown() || chosen_ || index < 0 || index >= static_cast<int>(ids_.size())) return;
  // Set before OnChosen runs, so further taps, keys and the close control are ignored until the
  // next Show.
  chosen_ = true;
  Tween::PunchScale(Cards[index], {0.12f, 0.12f, 0}, 0.3f);
  if (OnChosen) OnChosen(ids_[index]);
}

void UI_ProfileChooser::TapClose() {
  if (!Shown() || chosen_) return;
  // An owner that sets OnClosed must hide the chooser itself; without one it just hides.
  if (OnClosed)
    OnClosed();
  else
    Hide();
}

void UI_ProfileChooser::Update() {
  if (!Shown() || chosen_) return;
  for (char c : Input::TypedText())
    if (c >= '1' && c <= '4') {
      // Key '3' gives index 2; TapCard ignores a number that has no card.
      TapCard(c - '1');
      return;
    }
}

void UI_ProfileChooser::DescribeState(nlohmann::json& j) const {
  j["Shown"] = Shown();
  j["Profiles"] = ids_;
}
