// A picture with lettering drawn in both scripts: the "TW" sprite, or the
// "CN" one when the player reads simplified Chinese. Only that one is opened
// (the web page brings the other script's title art later); one still on its
// way is asked for first (the scene puts it in once it is in).
#pragma once
#include <string>
#include <vector>

#include "Engine/Scene/Behaviour.h"

class UI_LangImage : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  void Configure(Config& c) override;
  void Awake() override;
  // The pictures of every such widget under this one, in the player's script.
  static void Pictures(const Widget& root, std::vector<std::string>& out);

 private:
  const std::string& Mine() const;
  std::string tw_, cn_;
};
