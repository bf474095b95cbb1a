/*
 * Edits one profile at a time on a working copy: Load fills the name, hat and buttons from the
 * list, the arrows, name button and keyboard change only that copy, and SaveProfile writes it back
 * and loads the page again. The slot just past the last profile stands for a new one. Removal is
 * tracked in askStep_, through a first and a second question; while it is not 0, typing and saving
 * are held off. Paging away or closing drops unsaved changes.
 */
#include "Script/UI/UI_ProfileEdit.h"
#include "Script/UI/UI_ParentGate.h"

#include "Engine/Device/Device.h"

#include <algorithm>
#include <iterator>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Log.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Input.h"
#include "Engine/Store/SettingsStore.h"
#include "Engine/Tween/Tween.h"
#include "Script/Data/Profiles.h"
#include "Script/Text/Text_Screens.h"
#include "Script/UI/UI_Keyboard.h"
#include "Script/UI/UI_ProfileChooser.h"
#include "Script/UI/UI_YesNoView.h"

REGISTER_BEHAVIOUR(UI_ProfileEdit)

namespace {
constexpr int kHatChoices = static_cast<int>(sizeof(UI_ProfileEdit::kHats) / sizeof(UI_ProfileEdit::kHats[0]));

using Words = Text_Screens::Id;
const char* Say(Words id) { return Text_Screens::Get(id); }

// Drops the last UTF-8 character.
void EraseLast(std::string& s) {
  while (!s.empty()) {
    const unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    // Bytes of the form 10xxxxxx continue a character, so the loop goes on until it has removed
    // the lead byte. For C3 A9 it drops A9, goes on, drops C3 and stops.
    if ((c & 0xC0) != 0x80) break;
  }
}
}  // namespace

UI_ProfileEdit::UI_ProfileEdit() {
  Bind("CloseProfileEdit", &UI_ProfileEdit::Close);
  Bind("PrevProfile", &UI_ProfileEdit::PrevProfile);
  Bind("NextProfile", &UI_ProfileEdit::NextProfile);
  Bind("AddProfile", &UI_ProfileEdit::AddProfile);
  Bind("PrevHat", &UI_ProfileEdit::PrevHat);
  Bind("NextHat", &UI_ProfileEdit::NextHat);
  Bind("SaveProfile", &UI_ProfileEdit::SaveProfile);
  Bind("NextName", &UI_ProfileEdit::NextName);
  Bind("AskRemoveProfile", &UI_ProfileEdit::AskRemove);
  Bind("RemoveProfileYes", &UI_ProfileEdit::RemoveYes);
}

void UI_ProfileEdit::PlaySE(const std::string& name) {
  if (!SE_AudioPlayer) return;
  if (auto clip = Resources::LoadClip("Sound/SE/" + name)) SE_AudioPlayer->PlayOneShot(clip);
}

bool UI_ProfileEdit::Shown() const { return EditView && EditView->ActiveInHierarchy(); }

// With two profiles, slots 0 and 1 are theirs and slot 2 is the new page. When the list is full,
// Load never yields such a slot.
bool UI_ProfileEdit::IsNew() const { return slot_ >= static_cast<int>(Profiles::List().size()); }

void UI_ProfileEdit::Open() {
  if (!EditView) return;
  PlaySE("SE_Press2");
  askStep_ = 0;
  EditView->SetActive(true);
  // On a phone or tablet a tap on the name also brings up the device's
  // keyboard (the web page does it): the hint says that keyboard, not one
  // the child does not have.
  if (NameHint && Device::TypesOnScreen()) NameHint->SetText(Say(Words::ProfileNameHint));
  const auto& list = Profiles::List();
  auto it = std::find_if(list.begin(), list.end(), [](const ProfileInfo& p) { return p.id == Profiles::Current(); });
  // If the current id is not in the list, the first page opens.
  Load(it == list.end() ? 0 : static_cast<int>(it - list.begin()));
}

void UI_ProfileEdit::Close() {
  if (!EditView) return;
  PlaySE("SE_close");
  EditView->SetActive(false);
}

void UI_ProfileEdit::Back() {
  if (askStep_ != 0 && Ask) {
    askStep_ = 0;
    // Without this, backing out between the two questions would still bring up the second one 0.35
    // s later.
    CancelInvoke("AskAgain");
    Ask->CloseMessage();
    return;
  }
  Close();
}

void UI_ProfileEdit::Load(int slot) {
  const auto& list = Profiles::List();
  const int slots = static_cast<int>(list.size()) + (list.size() < static_cast<size_t>(Profiles::kMax) ? 1 : 0);
  // Wraps in both directions; the extra + slots is needed because % keeps the sign in C++. With
  // two profiles and room for another, slots is 3, so -1 becomes 2 (the new page) and 3 becomes 0.
  slot_ = (slot % slots + slots) % slots;
  int hat = 0;
  if (IsNew()) {
    name_.clear();
    SlotText->SetText(Say(Words::ProfileNew));
    SaveText->SetText(Say(Words::ProfileAdd));
  } else {
    name_ = list[slot_].name;
    hat = list[slot_].hat;
    // One child and no new one asked for: one page, no paging.
    SlotText->SetText(list.size() > 1 ? std::to_string(slot_ + 1) + " / " + std::to_string(list.size())
                                      : std::string(Say(Words::ProfileOnly)));
    SaveText->SetText(Say(Words::ProfileSave));
  }
  const bool paging = list.size() > 1 || IsNew();
  if (PrevProfileBtn) PrevProfileBtn->SetActive(paging);
  if (NextProfileBtn) NextProfileBtn->SetActive(paging);
  if (Add) Add->SetActive(!IsNew() && list.size() < static_cast<size_t>(Profiles::kMax));
  if (AddText) AddText->SetText(Say(Words::ProfileAddChild));
  const auto* found = std::find(std::begin(kHats), std::end(kHats), hat);
  // A stored hat that the arrows do not offer gives -1: NextHat then goes to the first choice,
  // PrevHat to the last, and SaveProfile keeps the stored hat if neither is used.
  hatIndex_ = found == std::end(kHats) ? -1 : static_cast<int>(found - std::begin(kHats));
  UI_ProfileChooser::DressAvatar(Hat, hat);
  // The first profile is the device's own save: it stays.
  Remove->SetActive(!IsNew() && list[slot_].id != 1);
  // Must follow the SetActive calls above, since the layout counts only the buttons that are
  // switched on.
  LayOutButtons();
  ShowName();
}

// Remove, add and keep, those that show, side by side across the bottom.
void UI_ProfileEdit::LayOutButtons() {
  std::vector<Widget*> shown;
  for (Widget* b : {static_cast<Widget*>(Remove), static_cast<Widget*>(Add), static_cast<Widget*>(Save)})
    if (b && b->ActiveSelf()) shown.push_back(b);
  constexpr float kSpread = 210;
  const float n = static_cast<float>(shown.size());
  // Centred on x = 0: three buttons stand at -210, 0 and 210, two at -105 and 105, and a single
  // one at 0.
  for (size_t i = 0; i < shown.size(); ++i) shown[i]->localPosition.x = (static_cast<float>(i) - (n - 1) / 2) * kSpread;
}

void UI_ProfileEdit::ShowName() {
  const bool empty = name_.empty();
  // The pale placeholder is only shown, never put into name_, so typing starts from an empty name.
  // SaveProfile builds the same default when the name is left empty.
  const int id = IsNew() ? static_cast<int>(Profiles::List().size()) + 1 : Profiles::List()[slot_].id;
  NameText->SetText(empty ? Say(Words::ProfileDefaultName) + std::to_string(id) : name_);
  NameText->SetAlpha(empty ? 0.5f : 1.0f);
}

// A phone has no keyboard: a tap on the name gives the next of a few animal
// names, in the player's script, that a child can keep or type over.
void UI_ProfileEdit::NextName() {
  static constexpr Words kNames[] = {Words::NameKitten, Words::NameBunny, Words::NameBear,     Words::NameFox,
                                     Words::NameTiger,  Words::NamePanda, Words::NameDuckling, Words::NameDolphin};
  constexpr int n = static_cast<int>(std::size(kNames));
  // A name that is not one of these starts at the first, and the last leads back to it. Both
  // variants of each name are compared, so a name kept in either one still moves on.
  int next = 0;
  for (int i = 0; i < n; ++i)
    if (name_ == Text_Screens::Get(kNames[i], false) || name_ == Text_Screens::Get(kNames[i], true)) next = (i + 1) % n;
  PlaySE("SE_turn");
  name_ = Say(kNames[next]);
  ShowName();
}

void UI_ProfileEdit::PrevProfile() {
  PlaySE("SE_turn");
  Load(slot_ - 1);
}
void UI_ProfileEdit::NextProfile() {
  PlaySE("SE_turn");
  Load(slot_ + 1);
}

void UI_ProfileEdit::AddProfile() {
  PlaySE("SE_turn");
  // One past the last profile is the new page. With a full list Load would wrap this to slot 0.
  Load(static_cast<int>(Profiles::List().size()));
}

void UI_ProfileEdit::PrevHat() {
  PlaySE("SE_turn");
  hatIndex_ = hatIndex_ <= 0 ? kHatChoices - 1 : hatIndex_ - 1;
  UI_ProfileChooser::DressAvatar(Hat, kHats[hatIndex_]);
}
void UI_ProfileEdit::NextHat() {
  PlaySE("SE_turn");
  hatIndex_ = (hatIndex_ + 1) % kHatChoices;
  UI_ProfileChooser::DressAvatar(Hat, kHats[hatIndex_]);
}

// The first test takes a hidden box as a "no", unless the second question is still due: without
// the IsInvoking check, the gap between the two questions would cancel the removal.
void UI_ProfileEdit::Update() {
  // A question answered "no" closes the box by itself.
  if (askStep_ != 0 && Ask && Ask->MessageView && !Ask->MessageView->ActiveInHierarchy() && !IsInvoking("AskAgain"))
    askStep_ = 0;
  if (!Shown() || askStep_ != 0) return;
  if (UI_Keyboard::PressOnEnter(Save)) return;
  const std::string& typed = Input::TypedText();
  if (typed.empty()) return;
  for (char c : typed) {
    if (c == '\b') {
      EraseLast(name_);
    } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
      // The limit counts bytes, not characters. The unsigned cast above lets through UTF-8 bytes
      // from 0x80 up, which a signed char would turn negative and drop like control characters.
      if (name_.size() < Profiles::kMaxNameBytes) name_ += c;
    }
  }
  // A character cut at the size limit is dropped whole.
  while (!name_.empty() && !Profiles::IsValidName(name_)) EraseLast(name_);
  ShowName();
}

void UI_ProfileEdit::SaveProfile() {
  if (!Shown() || askStep_ != 0) return;
  const int hat = hatIndex_ >= 0 ? kHats[hatIndex_] : (IsNew() ? 0 : Profiles::List()[slot_].hat);
  // Trimmed on a copy. A name of nothing but spaces ends up empty and gets the default name below.
  std::string name = name_;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (IsNew()) {
    if (name.empty()) name = Say(Words::ProfileDefaultName) + std::to_string(Profiles::List().size() + 1);
    const int id = Profiles::Add(name, hat);
    Log::Write(id > 0 ? "Profile added: " + std::to_string(id) : "Profile not added");
    if (id <= 0) return;
    PlaySE("SE_Press2");
    // Moves from the new page to the profile just added, taken to be the last in the list, so
    // another save edits it instead of adding a second one.
    Load(static_cast<int>(Profiles::List().size()) - 1);
    return;
  }
  const int id = Profiles::List()[slot_].id;
  if (name.empty()) name = Say(Words::ProfileDefaultName) + std::to_string(id);
  // The hat is written only if the rename went through.
  const bool ok = Profiles::Rename(id, name) && Profiles::SetHat(id, hat);
  Log::Write(std::string(ok ? "Profile saved: " : "Profile not saved: ") + std::to_string(id));
  PlaySE("SE_Press2");
  // Reads the page back from the list, so it shows the name as stored, trimmed or defaulted.
  Load(slot_);
}

void UI_ProfileEdit::AskRemove() {
  if (!Shown() || IsNew() || !Ask || askStep_ != 0) return;
  const ProfileInfo& p = Profiles::List()[slot_];
  if (p.id == 1) return;
  // Comes after the checks, so a tap that cannot remove anything does not raise the gate. On the
  // right answer the whole handler runs again, checks included, and askStep_ is set only then.
  if (UI_ParentGate::Stops(this, [this] { AskRemove(); })) return;
  askStep_ = 1;
  Ask->ShowMessageNOMoney(Say(Words::ProfileRemoveAskBefore) + UI_ProfileChooser::NameOf(p) +
                          Say(Words::ProfileRemoveAskAfter));
}

void UI_ProfileEdit::RemoveYes() {
  if (!Ask) return;
  // Both questions share this handler, and askStep_ tells which was answered. The first yes only
  // moves to step 2; the removal below needs another.
  if (askStep_ == 1) {
    askStep_ = 2;
    Ask->CloseMessage();
    // The second question comes once the first has gone.
    Invoke("AskAgain", 0.35f, [this] {
      // Checked again because the panel may have changed during the delay.
      if (askStep_ != 2 || IsNew()) return;
      Ask->ShowMessageNOMoney(Say(Words::ProfileRemoveAgainBefore) +
                              UI_ProfileChooser::NameOf(Profiles::List()[slot_]) + Say(Words::ProfileRemoveAgainAfter));
    });
    return;
  }
  if (askStep_ != 2) return;
  askStep_ = 0;
  Ask->CloseMessage();
  if (IsNew()) return;
  // Kept by value, as the log line needs it after the profile has left the list.
  const int id = Profiles::List()[slot_].id;
  const bool ok = Profiles::Remove(id, Prefs::Store());
  Log::Write(std::string(ok ? "Profile removed: " : "Profile not removed: ") + std::to_string(id));
  // The old slot may now lie past the end or belong to another child, so the panel returns to the
  // first page.
  Load(0);
}

void UI_ProfileEdit::DescribeState(nlohmann::json& j) const {
  j["Shown"] = Shown();
  j["Slot"] = slot_;
  j["Name"] = name_;
  j["AskStep"] = askStep_;
}
