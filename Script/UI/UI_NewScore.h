// The new-best badge: once shown it flips through its four pictures for ever.
#pragma once
#include <memory>
#include <vector>

#include "Engine/Scene/Behaviour.h"

class Sprite;

class UI_NewScore : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  void Configure(Config& c) override;
  void Start() override;

  std::vector<std::shared_ptr<Sprite>> Images;
  Widget* ThisImage = nullptr;

 private:
  Seq Flip();
};
