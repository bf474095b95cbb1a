/*
 * Holds back an action until three numbers, asked in words, are tapped in order. Stops hands the
 * caller's action to the scene's gate, and Ask stores it and opens the view. TapGateNumber checks
 * each tap: a wrong one closes the gate, and the last right one closes it and runs the action. A
 * flag shared by all gates is set during that run, so an action that calls Stops again gets
 * through.
 */
#include "Script/UI/UI_ParentGate.h"

#include <algorithm>

#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Scene/Input.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Tween/Tween.h"
#include "Script/Data/GameData.h"
#include "Script/Text/Text_Screens.h"

REGISTER_BEHAVIOUR(UI_ParentGate)

namespace {
// Set while the gate runs the action it let through.
bool passing = false;
}  // namespace

UI_ParentGate::UI_ParentGate() {
  Bind("TapGateNumber", &UI_ParentGate::TapGateNumber);
  Bind("CloseGate", &UI_ParentGate::CloseGate);
}

// True tells the caller to do nothing more now: the action went to the gate, or was dropped
// because the scene has none. False comes only while a passed action is running.
bool UI_ParentGate::Stops(Behaviour* owner, std::function<void()> action) {
  if (passing) return false;
  Scene* scene = owner ? owner->GetScene() : nullptr;
  Widget* w = scene ? scene->Find("ParentGate") : nullptr;
  UI_ParentGate* gate = w ? w->Get<UI_ParentGate>() : nullptr;
  if (!gate) {
    Log::Write("ParentGate: this screen has no gate, so nothing for grown-ups opens here");
    return true;
  }
  gate->Ask(std::move(action));
  return true;
}

std::string UI_ParentGate::ChineseNumbers(const std::array<int, 3>& n) {  // the same in both scripts
  std::string out;
  for (size_t i = 0; i < n.size(); ++i) {
    // The digit texts are looked up by offset, so their ids must run in order from GateDigit0.
    const auto digit = static_cast<Text_Screens::Id>(static_cast<int>(Text_Screens::Id::GateDigit0) + n[i] % 10);
    out += (i ? "、" : "") + std::string(Text_Screens::Get(digit));
  }
  return out;
}

std::string UI_ParentGate::EnglishNumbers(const std::array<int, 3>& n) {
  static const char* const kWords[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
  std::string out;
  for (size_t i = 0; i < n.size(); ++i) out += (i ? ", " : "") + std::string(kWords[n[i] % 10]);
  return out;
}

void UI_ParentGate::Ask(std::function<void()> action) {
  if (!AllFound()) return;  // the scene's errors say what is missing
  action_ = std::move(action);
  // Three different numbers from 1 to 9, new each time.
  for (size_t i = 0; i < asked.size(); ++i) {
    int n = 0;
    do n = Random::Range(1, 10);
    // Only the places already filled are searched; numbers left from the last question do not
    // count.
    while (std::find(asked.begin(), asked.begin() + static_cast<std::ptrdiff_t>(i), n) !=
           asked.begin() + static_cast<std::ptrdiff_t>(i));
    asked[i] = n;
  }
  answered = 0;
  Question->SetText(Text_Screens::Get(Text_Screens::Id::GateAsk) + ChineseNumbers(asked));
  English->SetText("Grown-ups: tap " + EnglishNumbers(asked) + " in order");
  StopAllSequences();
  Box->localScale = GameData::Size0;
  GateView->SetActive(true);
  StartSequence("Open", OpenSeq());
}

Seq UI_ParentGate::OpenSeq() {
  Tween::ScaleTo(Box, GameData::Size1, 0.3f).SetEase(Ease::easeOutExpo);
  co_await Wait(0.3);
}

void UI_ParentGate::Update() {
  if (IsOpen() && Input::BackPressed()) CloseGate();
}

bool UI_ParentGate::IsOpen() const { return GateView && GateView->ActiveSelf(); }

void UI_ParentGate::TapGateNumber(int n) {
  if (!IsOpen()) return;
  if (n != asked[static_cast<size_t>(answered)]) {
    CloseGate();  // says nothing: back where the tap came from
    return;
  }
  // For 3, 7, 1 the taps 3 and 7 return here with answered at 1 and 2; the tap on 1 goes on.
  if (++answered < static_cast<int>(asked.size())) return;
  // Taken out first, because CloseGate clears action_.
  std::function<void()> action = std::move(action_);
  CloseGate();
  if (!action) return;
  passing = true;
  action();
  passing = false;
}

void UI_ParentGate::CloseGate() {
  // Dropping the action here means a gate closed by a wrong tap or the back key cannot run it
  // later.
  action_ = nullptr;
  answered = 0;
  StopAllSequences();
  if (GateView) GateView->SetActive(false);
}

void UI_ParentGate::DescribeState(nlohmann::json& j) const { j["ParentGateOpen"] = IsOpen(); }
