// A small scene that shows what the platform layer does (a developer aid,
// not part of the game): a picture, both Chinese scripts beside English, a
// button that answers a tap and a tween.
#include "Engine/Scene/Behaviour.h"
#include "Engine/Tween/Tween.h"

class Demo_Scene : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  Demo_Scene() { Bind("TapButton", &Demo_Scene::TapButton); }
  void Start() override {
    if (cat_) Tween::MoveTo(cat_, {cat_->localPosition.x + 360, cat_->localPosition.y, 0}, 2.0f)
        .Local()
        .SetEase(Ease::easeInOutSine)
        .Loop(LoopType::pingPong);
  }
  void TapButton() {
    ++taps_;
    if (counter_) counter_->SetText("taps: " + std::to_string(taps_));
    if (button_) Tween::PunchScale(button_, {0.2f, 0.2f, 0}, 0.4f);
  }
  void DescribeState(nlohmann::json& j) const override { j["taps"] = taps_; }

 private:
  Ref<> cat_{this, "DemoCat"};
  Ref<> counter_{this, "DemoCounter"};
  OptionalRef<> button_{this, "DemoButton"};
  int taps_ = 0;
};
REGISTER_BEHAVIOUR(Demo_Scene)
