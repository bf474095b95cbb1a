// Pimo's dressing room: a shelf of 33 hat slots (0 = no hat) with names,
// prices and lock covers. Owned hats are tried on at once; the others can be
// bought with coins. The worn hat is stored when the player leaves.
#pragma once
#include <array>

#include "Script/Main/Screen.h"
#include "Script/UI/UI_Message.h"
#include "Script/UI/UI_Money.h"

class AudioPlayer;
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
  void Update() override;

  // Controls
  void TapItem(int ItemNum);
  void TapYesToBuy();
  void TapNO();
  void AutoChangeClothAfterBought();
  void ExitToMenu();
  // A shelf in pages (a phone's larger tiles): the next or the last page.
  void ShelfNext();
  void ShelfPrev();

  int CurDecoNum = 0;
  int CurTapNum = 0;
  bool IsBoutght = false;
  // A purchase says "bought" once its save is where it lasts (a frame or two
  // on the web), never before: -1 when no message is waiting.
  double BoughtSaidAt = -1;
  std::array<int, kHats> ItemPrice{};

  Ref<AudioPlayer> BG_AudioPlayer{this, "BG_AudioPlayer"};
  Refs<kHats> LockItems{this, "LockItems"};
  Refs<kHats> ItemNames{this, "ItemNames"};
  Refs<kHats> Slots{this, "Slot"};
  Refs<5> Planks{this, "Plank"};
  Ref<UI_Money> MoneyUI{this, "MoneyUI"};
  Ref<UI_Message> MessageBox{this, "MessageBox"};
  Ref<> CurUse{this, "CurUse"};
  Ref<> CurDecoName{this, "CurDecoName"};
  Ref<> TileStore{this, "TileStore"};
  Ref<> ChangeEffect{this, "ChangeEffect"};
  Ref<> CatDeco1{this, "CatDeco1"};
  Ref<> CatDeco2{this, "CatDeco2"};
  Ref<> CatDeco3{this, "CatDeco3"};
  Ref<> CatDeco4{this, "CatDeco4"};
  Ref<> catNormal{this, "catNormal"};
  Ref<> catChange1{this, "catChange1"};
  Ref<> catChange2{this, "catChange2"};
  Ref<> catHead1{this, "catHead1"};
  Ref<> catHead2{this, "catHead2"};
  Ref<> BackMenuBtn{this, "BackMenuBtn"};
  Ref<> ShelfNextBtn{this, "ShelfNext"};
  Ref<> ShelfPrevBtn{this, "ShelfPrev"};
  Ref<> ShelfPageText{this, "ShelfPageText"};
  int ShelfPage = 0;  // the page shown, when the shelf goes in pages
  int ShelfPages = 1;

 private:
  ByClass<float> BackFromLeft;  // per screen class; 0 leaves the button where the layout puts it
  // Per screen class: [columns, rows a page, tile scale]; 0 columns is the
  // whole shelf at once, nine or seven hats a row by the width.
  ByClass<Vec3> ShelfGrid;
  void KeepBackButtonInItsCorner();
  void LayOutShelf();
  void ShopInit();
  void ShowCatDeco();
  void StoreWornHat();
  void PutOn(int hat);
  void SetDecoName();
  void RestartReaction();
  Seq CatReaction();
};
