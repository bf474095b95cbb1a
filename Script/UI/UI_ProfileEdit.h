// The grown-ups' profile panel on the title: page through the profiles (and
// a new one while fewer than four exist), pick Pimo's hat with the arrows,
// type a name on the keyboard (Backspace erases), then keep it; a profile
// other than the first can be removed, after two questions.
#pragma once
#include <string>

#include "Engine/Scene/Behaviour.h"
#include "Script/UI/UI_YesNoView.h"

class AudioPlayer;
class UI_YesNoView;

class UI_ProfileEdit : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  UI_ProfileEdit();
  void Update() override;  // typed name
  void DescribeState(nlohmann::json& j) const override;

  // The hats the avatar arrows go through (0: none).
  static constexpr int kHats[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

  void Open();
  void Close();
  // The back key: an open question first, then the panel.
  void Back();
  bool Shown() const;
  void PrevProfile();
  void NextProfile();
  void AddProfile();  // to the new one, without paging
  void PrevHat();
  void NextHat();
  void NextName();  // the next animal name, for a child without a keyboard
  void SaveProfile();
  void AskRemove();
  void RemoveYes();  // the yes of either question

  Ref<> EditView{this, PanelPart("EditView")};
  Ref<> SlotText{this, PanelPart("SlotText")};
  Ref<> NameText{this, PanelPart("NameText")};
  Ref<> Hat{this, PanelPart("AvatarHat")};
  Ref<> SaveText{this, PanelPart("SaveText")};
  Ref<> Remove{this, PanelPart("Remove")};
  Ref<UI_YesNoView> Ask{this, PanelPart("Ask")};
  OptionalRef<AudioPlayer> SE_AudioPlayer{this, "SE_AudioPlayer"};
  OptionalRef<> Save{this, PanelPart("Save")};  // Enter saves
  OptionalRef<> NameHint{this, PanelPart("NameHint")};
  // Paging shows only while there is more than one page; the bottom row's
  // buttons are laid out by which of them show.
  OptionalRef<> PrevProfileBtn{this, PanelPart("PrevProfile")};
  OptionalRef<> NextProfileBtn{this, PanelPart("NextProfile")};
  OptionalRef<> Add{this, PanelPart("Add")};
  OptionalRef<> AddText{this, PanelPart("AddText")};

 private:
  void PlaySE(const std::string& name);
  void Load(int slot);  // slot < List().size(): that profile; else a new one
  void ShowName();
  void LayOutButtons();
  bool IsNew() const;
  int slot_ = 0;
  int hatIndex_ = 0;
  std::string name_;
  int askStep_ = 0;  // 1: first question open, 2: the second
};
