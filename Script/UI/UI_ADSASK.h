// The box that asks whether to watch an advertisement; its content is fixed
// in the scene. The yes control calls the handler named by "OnYes".
#pragma once
#include "Engine/Scene/Behaviour.h"

class UI_ADSASK : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  UI_ADSASK();
  void Configure(Config& c) override;

  void ShowMessage();
  void CloseMessage();

  Ref<> MessageView{this, PanelPart("MessageView")};
  Ref<> Box{this, PanelPart("Box")};
  OptionalRef<> MessageText{this, PanelPart("MessageText")};
  OptionalRef<> Tag{this, PanelPart("Tag")};

 private:
  void TapYes();
  std::string onYes_;
};
