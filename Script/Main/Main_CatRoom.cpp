#include "Script/Main/Main_CatRoom.h"

#include <algorithm>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Store/DataFolder.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/GameData.h"
#include "Script/Text/Text_GameMessage.h"
#include "Script/Text/Text_ItemName.h"
#include "Script/Text/Text_Screens.h"
#include "Script/UI/UI_Message.h"
#include "Script/UI/UI_Money.h"

REGISTER_BEHAVIOUR(Main_CatRoom)

namespace {
// BuyKey(3) is "BuyItem3"; a stored 1 means the hat is owned.
std::string BuyKey(int n) { return "BuyItem" + std::to_string(n); }
}  // namespace

Main_CatRoom::Main_CatRoom()
    : Screen("blackfade"), ItemPrice{0,    500,  800,  1000, 1200, 1500, 1800, 2000, 2300, 2500, 2800,
                                     3000, 3200, 3500, 3800, 4000, 4200, 4500, 4800, 5000, 5200, 5500,
                                     5800, 6000, 6300, 6600, 7000, 7500, 8000, 8500, 9000, 9500, 9999} {
  Bind("TapItem", &Main_CatRoom::TapItem);
  Bind("TapYesToBuy", &Main_CatRoom::TapYesToBuy);
  Bind("TapNO", &Main_CatRoom::TapNO);
  Bind("AutoChangeClothAfterBought", &Main_CatRoom::AutoChangeClothAfterBought);
  Bind("ExitToMenu", &Main_CatRoom::ExitToMenu);
  Bind("ShelfNext", &Main_CatRoom::ShelfNext);
  Bind("ShelfPrev", &Main_CatRoom::ShelfPrev);
}

void Main_CatRoom::Awake() {
  // The success message's OK both closes the box and puts the new hat on.
  if (Widget* ok = MessageBox ? MessageBox->OK.get() : nullptr; ok && ok->button) {
    // The box's own handler is copied before it is replaced, or closing would be lost. The hat
    // call may follow every OK, because it does nothing unless a purchase has just succeeded.
    auto close = ok->button->onClick;
    ok->button->onClick = [this, close] {
      if (close) close();
      AutoChangeClothAfterBought();
    };
  }
}

void Main_CatRoom::Configure(Config& c) {
  BackFromLeft = c.FloatByClass("BackFromLeft", 0);
  ShelfGrid = c.VectorByClass("ShelfGrid", {0, 0, 1});
}

void Main_CatRoom::Start() {
  if (!AllFound()) return;
  KeepBackButtonInItsCorner();
  LayOutShelf();
  ShopInit();
  MoneyUI->SetMoney();
  if (!Prefs::HasKey("BuyItem0")) Prefs::SetInt("BuyItem0", 1);
  CurDecoNum = GameData::CurrentCatDeco();
  ShowCatDeco();
  StartMusic(BG_AudioPlayer);
  TileStore->SetText(Text_GameMessage::GetMessage(24));
  SetDecoName();
  StartSequence("InScene", OpenAfterFade(0.3));
}

void Main_CatRoom::OnCanvasChanged() {
  if (!AllFound()) return;
  KeepBackButtonInItsCorner();
  LayOutShelf();
  ShowCatDeco();
}

// The shelf grows to the left on wide screens: nine hats a row in four rows
// there, seven a row in five rows on the narrow ones. Each row is a tile
// standing on its plank, its price on the plank's front and its name under
// that, clear of the tiles of the row below; on the narrow ones the fourth
// row's names sit below the wall's skirting line, on the floor, not across it.
// Where the scene asks for larger tiles (a phone: a finger wide) fewer go
// on a row and the shelf turns in pages, with arrows under it.
void Main_CatRoom::LayOutShelf() {
  Scene* s = GetScene();
  if (!s) return;
  const bool wide = s->canvas.x >= 1240;
  const Vec3 grid = ForScreen(ShelfGrid);
  const bool paged = grid.x >= 1 && grid.y >= 1;
  const float grow = paged && grid.z > 0 ? grid.z : 1;
  const int cols = paged ? static_cast<int>(grid.x) : wide ? 9 : 7;
  const int perPage = paged ? cols * static_cast<int>(grid.y) : kHats;
  ShelfPages = (kHats + perPage - 1) / perPage;
  ShelfPage = std::clamp(ShelfPage, 0, ShelfPages - 1);
  const int rows = paged ? static_cast<int>(grid.y) : (kHats + cols - 1) / cols;
  const float pitchX = 94 * grow * (paged ? 0.94f : 1), pitchY = paged ? 156 * grow : wide ? 146 : 124;
  // The rightmost column, its tile kept clear of the screen's edge.
  const float right = 282 - 40 * (grow - 1);
  // The first row's tile, under the coin pill.
  const float top = paged ? 290 - 40 * grow : wide ? 250 : 252;
  const float left = right - (cols - 1) * pitchX;
  for (int i = 0; i < kHats; ++i) {
    const int at = i % perPage;
    const float x = left + (at % cols) * pitchX, y = top - (at / cols) * pitchY;
    const bool shown = i / perPage == ShelfPage;
    Slots[i]->localPosition.x = x;
    Slots[i]->localPosition.y = y;
    Slots[i]->localScale = Vec3{grow, grow, 1};
    Slots[i]->SetActive(shown);
    ItemNames[i]->localPosition.x = x;
    ItemNames[i]->localPosition.y = y - 70 * grow;
    ItemNames[i]->localScale = Vec3{grow * 0.9f + 0.1f, grow * 0.9f + 0.1f, 1};
    ItemNames[i]->SetActive(shown);
  }
  const int onPage = std::min(perPage, kHats - ShelfPage * perPage);
  for (int r = 0; r < int(Planks.size()); ++r) {
    Widget* plank = Planks[r];
    plank->SetActive(r < rows && r * cols < onPage);
    plank->localPosition.x = (left + right) / 2;
    plank->localPosition.y = top - r * pitchY - 40 * grow;
    plank->size.x = (cols - 1) * pitchX + 98 * grow;
  }
  // The page arrows under the shelf, at its two ends, the page between them.
  const float arrowsY = top - rows * pitchY;
  ShelfPrevBtn->SetActive(paged && ShelfPages > 1);
  ShelfNextBtn->SetActive(paged && ShelfPages > 1);
  ShelfPageText->SetActive(paged && ShelfPages > 1);
  ShelfPrevBtn->localPosition = Vec3{left, arrowsY, 0};
  ShelfNextBtn->localPosition = Vec3{right, arrowsY, 0};
  ShelfPageText->localPosition = Vec3{(left + right) / 2, arrowsY, 0};
  ShelfPageText->SetText(std::to_string(ShelfPage + 1) + " / " + std::to_string(ShelfPages));
  if (ShelfPrevBtn->button) ShelfPrevBtn->button->interactable = ShelfPage > 0;
  if (ShelfNextBtn->button) ShelfNextBtn->button->interactable = ShelfPage + 1 < ShelfPages;
  ShelfPrevBtn->color.a = ShelfPage > 0 ? 1 : 0.35f;
  ShelfNextBtn->color.a = ShelfPage + 1 < ShelfPages ? 1 : 0.35f;
}

void Main_CatRoom::ShelfNext() {
  if (!Standby() || ShelfPage + 1 >= ShelfPages) return;
  ++ShelfPage;
  PlaySE("SE_Flip");
  LayOutShelf();
  ShowCatDeco();
}

void Main_CatRoom::ShelfPrev() {
  if (!Standby() || ShelfPage <= 0) return;
  --ShelfPage;
  PlaySE("SE_Flip");
  LayOutShelf();
  ShowCatDeco();
}

// Wider than the room was drawn for, the back button keeps a fixed way in
// from the left edge, and on a phone with a notch it keeps clear of it.
// Code, not an anchor: its local position is what the scene's own, centred
// one would be.
void Main_CatRoom::KeepBackButtonInItsCorner() {
  Scene* s = GetScene();
  if (!s) return;
  const float fromLeft = ForScreen(BackFromLeft);
  if (fromLeft > 0)
    BackMenuBtn->localPosition.x = s->SafeArea().x + fromLeft;
  else
    BackMenuBtn->localPosition.x += s->insets.left;
}

void Main_CatRoom::ShopInit() {
  Log::Write("初始化商店...");
  const int last = int(Text_ItemName::TextTW.size()) - 1;
  for (int n = 1; n <= last && n < kHats; ++n)
    if (Prefs::GetInt(BuyKey(n), 0) == 1) LockItems[n]->SetActive(false);
  // The resolved language, not the stored one: a first start has none stored yet.
  const auto& lang = GameData::ResolveUserLanguage();
  if (lang == "TW" || lang == "CN") {
    const auto& names = lang == "CN" ? Text_ItemName::TextCN : Text_ItemName::TextTW;
    for (int i = 0; i < kHats && i < int(names.size()); ++i) ItemNames[i]->SetText(names[i]);
  }
}

void Main_CatRoom::ShowCatDeco() {
  GameData::SetCatDeco({CatDeco1, CatDeco2, CatDeco3, CatDeco4}, CurDecoNum);
  if (CurDecoNum >= 0 && CurDecoNum < kHats) {
    // The worn hat's mark goes with its tile, and with it off the page shown.
    CurUse->SetPosition(LockItems[CurDecoNum]->Position());
    CurUse->localScale = Slots[CurDecoNum]->localScale;
    CurUse->SetActive(Slots[CurDecoNum]->ActiveSelf());
  }
}

void Main_CatRoom::SetDecoName() {
  const auto& lang = GameData::ResolveUserLanguage();
  if (CurDecoNum < 0 || CurDecoNum >= kHats) return;
  if (lang == "CN")
    CurDecoName->SetText(Text_Screens::Get(Text_Screens::Id::HatLabel, true) + Text_ItemName::TextCN[CurDecoNum]);
  else if (lang == "TW")
    CurDecoName->SetText(Text_Screens::Get(Text_Screens::Id::HatLabel, false) + Text_ItemName::TextTW[CurDecoNum]);
}

// The old reaction is stopped first, or it would wake from its wait and switch poses in the middle
// of the new one.
void Main_CatRoom::RestartReaction() {
  StopSequence("CatReaction");
  StartSequence("CatReaction", CatReaction());
}

Seq Main_CatRoom::CatReaction() {
  // A reaction stopped halfway may have left another pose or head showing, so each run begins from
  // the normal one.
  catNormal->SetActive(true);
  catChange1->SetActive(false);
  catChange2->SetActive(false);
  catHead2->SetActive(false);
  catHead1->SetActive(true);
  // 0 leaves the cat as it is, 1 swaps the head for 0.3 seconds, and 2 and 3 each show a different
  // pose for 0.8 seconds.
  const int outcome = Random::Range(0, 4);
  switch (outcome) {
    case 1:
      catHead1->SetActive(false);
      catHead2->SetActive(true);
      co_await Wait(0.3);
      catHead2->SetActive(false);
      catHead1->SetActive(true);
      break;
    case 2:
    case 3: {
      Widget* pose = outcome == 2 ? catChange1 : catChange2;
      catNormal->SetActive(false);
      pose->SetActive(true);
      co_await Wait(0.8);
      catNormal->SetActive(true);
      catHead1->SetActive(true);
      pose->SetActive(false);
      catHead2->SetActive(false);
      break;
    }
    default:
      break;
  }
}

void Main_CatRoom::TapItem(int ItemNum) {
  if (!Standby() || ItemNum < 0 || ItemNum >= kHats) return;
  MyProcess = Process::wait;
  PlaySE("SE_OK");
  if (Prefs::GetInt(BuyKey(ItemNum), 0) == 1) {
    PutOn(ItemNum);
  } else {
    CurTapNum = ItemNum;
    const auto& lang = GameData::ResolveUserLanguage();
    if (lang == "TW" || lang == "CN") {
      const auto& names = lang == "CN" ? Text_ItemName::TextCN : Text_ItemName::TextTW;
      const auto& msgs = lang == "CN" ? Text_GameMessage::TextCN : Text_GameMessage::TextTW;
      MessageBox->ShowBuyMessage(msgs[0] + "「" + names[ItemNum] + "」?", ItemPrice[ItemNum]);
    }
  }
  MyProcess = Process::Standby;
}

void Main_CatRoom::TapYesToBuy() {
  if (!Standby()) return;
  MyProcess = Process::wait;
  if (MoneyUI->CostMoney(ItemPrice[CurTapNum], false)) {
    // The hat and its payment are one save: never coins paid for a hat
    // that stays locked.
    Prefs::SetInt(BuyKey(CurTapNum), 1);
    Prefs::Save();
    LockItems[CurTapNum]->SetActive(false);
    PlaySE("SE_Bought");
    IsBoutght = true;
    BoughtSaidAt = Time::realtime();
    Update();
    return;
  } else {
    IsBoutght = false;
    PlaySE("SE_BuyFail");
    MessageBox->ShowMessageAutoClose(Text_GameMessage::GetMessage(1));
  }
  MyProcess = Process::Standby;
}

void Main_CatRoom::Update() {
  if (BoughtSaidAt < 0) return;
  // Storage that does not answer must not keep the child waiting for long.
  constexpr double kLongestWait = 2.0;
  if (!DataFolder::Settled() && Time::realtime() - BoughtSaidAt < kLongestWait) return;
  BoughtSaidAt = -1;
  MessageBox->ShowMessage(Text_GameMessage::GetMessage(2));
  MyProcess = Process::Standby;
}

void Main_CatRoom::TapNO() {
  if (!Standby()) return;
  MyProcess = Process::wait;
  PlaySE("SE_Flip");
  MessageBox->CloseMessage();
  MyProcess = Process::Standby;
}

void Main_CatRoom::AutoChangeClothAfterBought() {
  if (!IsBoutght) return;
  IsBoutght = false;
  PlaySE("SE_AutoChange");
  PutOn(CurTapNum);
}

// The hat goes on: kept at once, shown on Pimo with its sparkle and named.
void Main_CatRoom::PutOn(int hat) {
  CurDecoNum = hat;
  StoreWornHat();
  ShowCatDeco();
  RestartReaction();
  ChangeEffect->SetActive(false);
  ChangeEffect->SetActive(true);
  SetDecoName();
}

// The hat is kept the moment it goes on: a game closed (or killed) in the
// room, or right after it, still wears it next time.
void Main_CatRoom::StoreWornHat() {
  if (Prefs::GetInt("CatDeco", 0) == CurDecoNum) return;
  Prefs::SetInt("CatDeco", CurDecoNum);
  Prefs::Save();
}

void Main_CatRoom::ExitToMenu() {
  if (!Standby()) return;
  Prefs::SetInt("CatDeco", CurDecoNum);
  LeaveWithSound("SE_Flip", 0.5, "Scene_Empty");
}

void Main_CatRoom::DescribeState(nlohmann::json& j) const {
  j["MyProcess"] = ProcessName(MyProcess);
  j["CurDecoNum"] = CurDecoNum;
  j["CurTapNum"] = CurTapNum;
  j["IsBoutght"] = IsBoutght;
  j["ShelfPage"] = ShelfPage;
  j["ShelfPages"] = ShelfPages;
}
