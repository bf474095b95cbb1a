// The teaching panel on the stage map: shows the chosen stage's words one by
// one (picture, English word, meaning, voice), with a cat that jumps in and
// waves its paw at every word. Replay starts over, close ends it at any time.
#pragma once
#include "Engine/Scene/Behaviour.h"

class AudioPlayer;

class UI_TeachView : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  UI_TeachView();
  void DescribeState(nlohmann::json& j) const override;

  void ShowTeachView();
  void Replay();
  void CloseTeachView();
  // The slow control beside the word: the word's slowed voice (its normal
  // voice when the slowed one is missing).
  void PlaySlow();

  Vec3 ImagePosShow{0, 17, 0};
  Vec3 ImagePosHide{0, 313, 0};
  Vec3 WordSpeak{1, 1.3f, 1};
  Vec3 HandUp{0, 0, -10};
  Vec3 HandDown{0, 0, 10};

  Ref<AudioPlayer> BG_AudioPlayer{this, "BG_AudioPlayer"};
  Ref<AudioPlayer> Voice_AudioPlayer{this, "Voice_AudioPlayer"};
  Ref<AudioPlayer> SE_AudioPlayer{this, "SE_AudioPlayer"};
  Ref<> TeachView{this, PanelPart("TeachView")};
  Ref<> EngText{this, PanelPart("EngText")};
  Ref<> ULanText{this, PanelPart("ULanText")};
  Ref<> WordImage{this, PanelPart("WordImage")};
  Ref<> ImagePos{this, PanelPart("ImagePos")};
  Ref<> Cat{this, PanelPart("Cat")};
  Ref<> CatHand{this, PanelPart("CatHand")};
  Ref<> WordNum{this, PanelPart("WordNum")};
  Ref<> PicWord{this, PanelPart("PicWord")};
  OptionalRef<> CatHat{this, PanelPart("CatHat")};

 private:
  void PlaySE(const std::string& name);
  void ShowPicture(const std::string& word);
  Seq StartTeach();
  Seq ExitToMenu();
  int i_ = 0;
};
