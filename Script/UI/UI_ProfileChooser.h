// The profile chooser on the title: a card per child (Pimo wearing their hat,
// and their name). A tap on a card hands its profile to the owner; the close
// control (a phone may have no back key) hands the screen back.
#pragma once
#include <functional>
#include <vector>

#include "Engine/Scene/Behaviour.h"

struct ProfileInfo;

class UI_ProfileChooser : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  UI_ProfileChooser();
  void Update() override;  // number keys 1..4 pick a card
  void DescribeState(nlohmann::json& j) const override;

  static constexpr int kCards = 4;
  // Shows one card per profile of the list (at most four), centred.
  void Show();
  void Hide();
  bool Shown() const;
  void TapCard(int index);

  // The name a card shows: the profile's, or "小朋友 N" until it has one.
  static std::string NameOf(const ProfileInfo& p);
  // Puts Pimo's hat on an avatar's hat widget (0 hides it).
  static void DressAvatar(Widget* hat, int hatNum);

  std::function<void(int id)> OnChosen;
  // The close control: nobody is chosen and the owner takes the screen back.
  std::function<void()> OnClosed;
  void TapClose();
  Ref<> ChooserView{this, PanelPart("ChooserView")};
  Refs<kCards> Cards{this, PanelPart("Card")};
  Refs<kCards> CardHats{this, PanelPart("CardHat")};
  Refs<kCards> CardNames{this, PanelPart("CardName")};

 private:
  std::vector<int> ids_;
  bool chosen_ = false;
};
