// The parents' gate: a question a child who cannot read yet cannot answer
// and a grown-up answers at once ("tap seven, two, five in order", the
// numbers written as words, new ones each time). It stands before
// everything that leads out of the game or changes a child's progress as a
// whole: links, store pages, export and import, removing a profile, and the
// parents' page. A wrong tap closes it without a word; the back button too.
//
// A guarded handler starts with
//   if (UI_ParentGate::Stops(this, [this] { TapExport(); })) return;
// the gate then asks, and on the right answer calls the handler again,
// which this time goes on as it always did.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "Engine/Scene/Behaviour.h"

class UI_ParentGate : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  UI_ParentGate();
  void Update() override;  // the back key closes it
  void DescribeState(nlohmann::json& j) const override;

  // True when the gate took over (the caller returns; `action` runs once the
  // question is answered right). False only while the gate runs an action
  // it let through. A scene without a gate lets nothing through.
  static bool Stops(Behaviour* owner, std::function<void()> action);

  void Ask(std::function<void()> action);
  void TapGateNumber(int n);
  void CloseGate();
  bool IsOpen() const;

  // "七、二、五" for {7, 2, 5}; the English words for the grown-up's line.
  static std::string ChineseNumbers(const std::array<int, 3>& n);
  static std::string EnglishNumbers(const std::array<int, 3>& n);

  Ref<> GateView{this, PanelPart("View")};
  Ref<> Box{this, PanelPart("Box")};
  Ref<> Question{this, PanelPart("Question")};
  Ref<> English{this, PanelPart("English")};

  std::array<int, 3> asked{};  // the numbers, in the order asked
  int answered = 0;            // how many of them were tapped right so far

 private:
  Seq OpenSeq();
  std::function<void()> action_;
};
