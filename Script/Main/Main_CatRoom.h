// Pimo's dressing room: a shelf of 33 hat slots (0 = no hat) with names,
// prices and lock covers. Owned hats are tried on at once; the others can be
// bought with coins. The worn hat is stored when the player leaves.
#pragma once
#include <array>

#include "Script/Main/Screen.h"

class AudioPlayer;
class UI_BlackFadeInOut;
class UI_Message;
class UI_Money;

class Main_CatRoom : public Screen {
 public:
  BEHAVIOUR_CLASS;
  static constexpr int kHats = 33;

  Main_CatRoom();
  void Configure(Config& c) override;
  void Awake() override;
  void Start() override;
  void OnCanvasChanged() override;
  void DescribeState(nlohmann::json& j) const override;

  // Controls
  void TapItem(int ItemNum);
  void TapYesToBuy();
  void TapNO();
  void AutoChangeClothAfterBought();
  void ExitToMenu();

  int CurDecoNum = 0;
  int CurTapNum = 0;
  bool IsBoutght = false;
  std::array<int, kHats> ItemPrice{};

  AudioPlayer* BG_AudioPlayer = nullptr;
  UI_BlackFadeInOut* blackfade = nullptr;
  std::array<Widget*, kHats> LockItems{};
  std::array<Widget*, kHats> ItemNames{};
  UI_Money* MoneyUI = nullptr;
  UI_Message* MessageBox = nullptr;
  Widget* CurUse = nullptr;
  Widget* CurDecoName = nullptr;
  Widget* TileStore = nullptr;
  Widget* ChangeEffect = nullptr;
  Widget* CatDeco1 = nullptr;
  Widget* CatDeco2 = nullptr;
  Widget* CatDeco3 = nullptr;
  Widget* CatDeco4 = nullptr;
  Widget* catNormal = nullptr;
  Widget* catChange1 = nullptr;
  Widget* catChange2 = nullptr;
  Widget* catHead1 = nullptr;
  Widget* catHead2 = nullptr;
  Widget* BackMenuBtn = nullptr;
  Widget* MoneyPos = nullptr;
  Widget* CatAreaPos = nullptr;

 private:
  ByClass<float> BackFromLeft;  // per screen class; 0 leaves the button where the layout puts it
  void KeepBackButtonInItsCorner();
  void ShopInit();
  void ShowCatDeco();
  void SetDecoName();
  void RestartReaction();
  Seq InScene();
  Seq CatReaction();
  Seq OutScene();
  bool ready_ = false;
};
