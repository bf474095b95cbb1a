// The new-best badge: once shown it flips through its four pictures for ever.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Engine/Scene/Behaviour.h"

class Sprite;

class UI_NewScore : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  void Configure(Config& c) override;
  void Start() override;

  std::vector<std::shared_ptr<Sprite>> Images;
  std::vector<std::string> paths_;  // to look again for one still on its way
  Widget* ThisImage = nullptr;

 private:
  Seq Flip();
};
