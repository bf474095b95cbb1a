// The cat room through the headless game: the first visit, buying (exact
// balance, too little, the dearest hat), when a bought hat goes on, the
// cat's reaction, leaving, and the layout per screen class.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "Engine/Scene/Scene.h"
#include "Engine/Store/DataFolder.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/GameData.h"
#include "Script/Main/Main_CatRoom.h"
#include "support/Checks.h"
#include "support/Harness.h"

namespace {

using P = Main_CatRoom::Process;

// Fixture for a visit to the cat room. SetUp has a harness ready before the test body, so a test
// first writes the stored values it needs through Prefs, then calls Start to stop during the entry
// fade, or Ready to stop once taps are accepted. The other helpers read widgets back or play a
// purchase in its two steps, Buy and Dismiss.
struct CatRoom : ::testing::Test {
  std::unique_ptr<Harness> h;
  Main_CatRoom* room = nullptr;

  void SetUp() override { h = std::make_unique<Harness>(); }
  void Fresh(Harness::Setup s) { h = std::make_unique<Harness>(s); }
  void Start() {
    ASSERT_TRUE(h->Start("Scene_CatRoom"));
    // One frame lets the scene start up, so that its errors are there to check and its controller
    // can be fetched.
    h->Frames(1);
    ASSERT_TRUE(h->Errors().empty()) << h->Errors().front();
    room = dynamic_cast<Main_CatRoom*>(h->CurrentScene()->Controller());
    ASSERT_NE(room, nullptr);
  }
  void Ready() {
    Start();
    h->Wait(0.4);
    ASSERT_EQ(room->MyProcess, P::Standby);
    // Reading the sounds also empties the list, so a test that starts from Ready hears just what
    // its own taps cause.
    h->Sounds();
  }
  bool Shown(const std::string& name) { return h->W(name)->ActiveInHierarchy(); }
  // Sprite path on one of the four copies of the worn hat, numbered 1 to 4. A hidden copy and a
  // copy without an image both read as empty, which the tests take as no hat.
  std::string Hat(int i) {
    Widget* w = h->W("CatDeco" + std::to_string(i));
    return w->ActiveSelf() && w->image ? w->image->SpritePath() : "";
  }
  // For a hat that is not owned yet: opens the question, gives it 0.35 s, then says yes. It checks
  // nothing itself and leaves the result message open, whether or not the coins were enough.
  void Buy(int hat) {
    h->Tap("Slot" + std::to_string(hat));
    h->Wait(0.35);
    h->Tap("Msg.Yes");
  }
  void Dismiss() {
    h->Wait(0.35);
    h->Tap("Msg.OK");
  }
  // The marker is on a hat when it lies over that hat's lock cover. The cover gives the place even
  // while it is hidden, as it is for an owned hat, and z is ignored.
  bool MarkerOn(int hat) {
    Vec3 m = h->W("CurUse")->Position(), l = h->W("LockItems" + std::to_string(hat))->Position();
    return std::abs(m.x - l.x) < 0.01f && std::abs(m.y - l.y) < 0.01f;
  }
};

TEST_F(CatRoom, FirstVisitOwnsOnlyNoHat) {
  Start();
  EXPECT_EQ(room->MyProcess, P::wait);  // during the entry fade
  room->TapItem(3);
  EXPECT_FALSE(Shown("Msg.MessageView"));
  EXPECT_TRUE(Has(h->Log(), "初始化商店..."));
  // Hat 0 stands for wearing nothing; it is stored as owned on the first visit, so taking a hat
  // off needs no purchase.
  EXPECT_EQ(Prefs::GetInt("BuyItem0", 0), 1);
  for (int n = 1; n <= 32; ++n) EXPECT_TRUE(Shown("LockItems" + std::to_string(n))) << n;
  EXPECT_TRUE(MarkerOn(0));
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(Hat(i), "") << i;
  EXPECT_EQ(h->W("TileStore")->Text(), "Pimo的更衣間");
  EXPECT_EQ(h->W("CurDecoName")->Text(), "裝飾：無");
  EXPECT_EQ(h->W("ItemNames15")->Text(), "珠寶頭環");
  EXPECT_EQ(h->W("ItemNames32")->Text(), "王者皇冠");
  EXPECT_EQ(h->W("Price32")->Text(), "9999");
  EXPECT_EQ(h->W("Money.MoneyText")->Text(), "0");
  h->Wait(0.3);
  EXPECT_EQ(room->MyProcess, P::Standby);
}

TEST_F(CatRoom, OwnedHatsShowUncoveredAndTheWornOneIsMarked) {
  Prefs::SetInt("BuyItem7", 1);
  Prefs::SetInt("BuyItem30", 1);
  Prefs::SetInt("BuyItem12", 2);  // anything but 1 is not owned
  Prefs::SetInt("CatDeco", 30);
  Start();
  EXPECT_FALSE(Shown("LockItems7"));
  EXPECT_FALSE(Shown("LockItems30"));
  EXPECT_TRUE(Shown("LockItems12"));
  EXPECT_TRUE(MarkerOn(30));
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(Hat(i), "LoadImage/Clothes/C30") << i;
  EXPECT_EQ(h->W("CurDecoName")->Text(), "裝飾：銀冠");
}

// The balance equals the price, 1200 - 1200 = 0, so a comparison that demanded more than the price
// would fail here.
TEST_F(CatRoom, BuyingWithExactlyThePriceLeavesNothing) {
  Prefs::SetInt("Money", 1200);
  Ready();
  h->Tap("Slot4");
  EXPECT_TRUE(Has(h->Sounds(), "Sound/SE/SE_OK"));
  EXPECT_EQ(room->CurTapNum, 4);
  EXPECT_TRUE(Shown("Msg.BuyItemBox"));
  EXPECT_EQ(h->W("Msg.BuyText")->Text(), "確認購買「禮帽」?");
  EXPECT_EQ(h->W("Msg.MessagePrice")->Text(), "1200");
  h->Wait(0.35);
  h->Tap("Msg.Yes");
  EXPECT_EQ(Prefs::GetInt("Money", -1), 0);
  EXPECT_EQ(Prefs::GetInt("BuyItem4", 0), 1);
  EXPECT_FALSE(Prefs::Store().Dirty());  // hat and payment saved together
  EXPECT_FALSE(Shown("LockItems4"));
  EXPECT_TRUE(Has(h->Sounds(), "Sound/SE/SE_Bought"));
  EXPECT_TRUE(room->IsBoutght);
  EXPECT_EQ(h->W("Msg.NormalMessageText")->Text(), "購買成功!");
  // Not worn until the message is dismissed.
  EXPECT_EQ(room->CurDecoNum, 0);
  EXPECT_EQ(Hat(1), "");
  Dismiss();
  EXPECT_TRUE(Has(h->Sounds(), "Sound/SE/SE_AutoChange"));
  EXPECT_FALSE(room->IsBoutght);
  EXPECT_EQ(room->CurDecoNum, 4);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(Hat(i), "LoadImage/Clothes/C4") << i;
  EXPECT_TRUE(MarkerOn(4));
  EXPECT_EQ(h->W("CurDecoName")->Text(), "裝飾：禮帽");
  EXPECT_TRUE(Shown("ChangeEffect"));
  h->Wait(0.4);
  EXPECT_FALSE(Shown("Msg.MessageView"));
  // Stored as it goes on, not only when the player leaves.
  EXPECT_EQ(Prefs::GetInt("CatDeco", 0), 4);
  EXPECT_FALSE(Prefs::Store().Dirty());
}

// The two balances lie on either side of the price: 9998 is one coin short and must stay
// untouched, 9999 is just enough and must end at 0.
TEST_F(CatRoom, TheDearestHatCostsNineThousandNineHundredNinetyNine) {
  for (int money : {9998, 9999}) {
    // A new harness for each balance, so the second purchase does not start from what the first
    // one stored.
    SetUp();
    Prefs::SetInt("Money", money);
    Ready();
    Buy(32);
    const bool enough = money == 9999;
    EXPECT_EQ(Prefs::GetInt("BuyItem32", 0), enough ? 1 : 0) << money;
    EXPECT_EQ(Prefs::GetInt("Money", -1), enough ? 0 : 9998);
    EXPECT_EQ(Shown("LockItems32"), !enough);
    EXPECT_EQ(h->W("Msg.NormalMessageText")->Text(), enough ? "購買成功!" : "貓金幣不足!");
    EXPECT_TRUE(Has(h->Sounds(), enough ? "Sound/SE/SE_Bought" : "Sound/SE/SE_BuyFail"));
    h->Wait(1.3);
    // Only the failure message closes by itself.
    EXPECT_EQ(Shown("Msg.MessageView"), enough);
  }
}

// The bought hat is remembered apart from the hat worn now: 17 goes on at once because it is
// owned, yet dismissing the message still puts on 4.
TEST_F(CatRoom, AnotherOwnedHatTriedMeanwhileGivesWayToTheBoughtOne) {
  Prefs::SetInt("Money", 3000);
  Prefs::SetInt("BuyItem17", 1);
  Ready();
  Buy(4);
  ASSERT_TRUE(room->IsBoutght);
  room->TapItem(17);  // the shelf is still live under the message
  EXPECT_EQ(room->CurDecoNum, 17);
  EXPECT_EQ(Hat(1), "LoadImage/Clothes/C17");
  Dismiss();
  EXPECT_EQ(room->CurDecoNum, 4);
  EXPECT_EQ(Hat(2), "LoadImage/Clothes/C4");
}

// 500 coins pay for hat 1, but what is left does not pay for hat 2. The refusal clears the pending
// change, so hat 1 does not go on afterwards either.
TEST_F(CatRoom, AFailedPurchaseForgetsTheUnwornOne) {
  Prefs::SetInt("Money", 500);
  Ready();
  Buy(1);
  ASSERT_TRUE(room->IsBoutght);
  room->TapItem(2);
  EXPECT_EQ(h->W("Msg.BuyText")->Text(), "確認購買「小紅花」?");
  room->TapYesToBuy();
  EXPECT_FALSE(room->IsBoutght);
  EXPECT_EQ(h->W("Msg.NormalMessageText")->Text(), "貓金幣不足!");
  // The step that would put a bought hat on, called directly; with nothing pending it must leave
  // the cat bare.
  room->AutoChangeClothAfterBought();
  EXPECT_EQ(room->CurDecoNum, 0);
  EXPECT_EQ(Hat(1), "");
}

TEST_F(CatRoom, DecliningClosesTheQuestion) {
  Prefs::SetInt("Money", 5000);
  Ready();
  h->Tap("Slot5");
  h->Wait(0.35);
  h->Tap("Msg.No");
  EXPECT_TRUE(Has(h->Sounds(), "Sound/SE/SE_Flip"));
  h->Wait(0.3);
  EXPECT_FALSE(Shown("Msg.MessageView"));
  EXPECT_EQ(Prefs::GetInt("Money", 0), 5000);
  EXPECT_EQ(Prefs::GetInt("BuyItem5", 0), 0);
}

TEST_F(CatRoom, TheWornHatTappedAgainReactsWithoutChange) {
  Prefs::SetInt("BuyItem9", 1);
  Prefs::SetInt("CatDeco", 9);
  Ready();
  // The sparkle also plays for the hat put on at entry. Waiting it out means that the one seen
  // after the tap belongs to the tap.
  h->Wait(1.0);
  EXPECT_FALSE(Shown("ChangeEffect"));  // the sparkle closed itself after playing
  h->Tap("Slot9");
  EXPECT_TRUE(Has(h->Sounds(), "Sound/SE/SE_OK"));
  EXPECT_TRUE(Shown("ChangeEffect"));
  EXPECT_EQ(room->CurDecoNum, 9);
  EXPECT_FALSE(Shown("Msg.MessageView"));
  EXPECT_EQ(room->MyProcess, P::Standby);
}

TEST_F(CatRoom, EveryReactionEndsOnTheNormalPose) {
  Prefs::SetInt("BuyItem3", 1);
  Ready();
  bool posed = false, beamed = false;
  // The test does not choose which reaction plays, so sixteen taps collect what was seen: odd
  // turns put on hat 3, even turns take it off.
  for (int i = 0; i < 16; ++i) {
    h->Tap(i % 2 ? "Slot3" : "Slot0");
    h->Frames(1);
    posed = posed || Shown("catChange1") || Shown("catChange2");
    beamed = beamed || Shown("catHead2");
    if (Shown("catChange1") || Shown("catChange2")) {
      EXPECT_FALSE(Shown("catNormal"));
      // Each changing pose has its own copy of the hat, CatDeco3 for catChange1 and CatDeco4 for
      // catChange2, and it must already show the new choice.
      EXPECT_EQ(Shown("catChange1") ? Hat(3) : Hat(4), i % 2 ? "LoadImage/Clothes/C3" : "");
    }
    h->Wait(0.85);
    EXPECT_TRUE(Shown("catNormal"));
    EXPECT_TRUE(Shown("catHead1"));
    EXPECT_FALSE(Shown("catHead2"));
    EXPECT_FALSE(Shown("catChange1"));
    EXPECT_FALSE(Shown("catChange2"));
  }
  EXPECT_TRUE(posed);
  EXPECT_TRUE(beamed);
}

TEST_F(CatRoom, LeavingStoresTheWornHat) {
  Prefs::SetInt("BuyItem6", 1);
  Ready();
  h->Tap("Slot6");
  h->Tap("BackMenuBtn");
  EXPECT_EQ(Prefs::GetInt("CatDeco", 0), 6);
  EXPECT_EQ(room->MyProcess, P::wait);
  EXPECT_TRUE(Has(h->Sounds(), "Sound/SE/SE_Flip"));
  room->TapItem(0);  // too late
  EXPECT_EQ(Prefs::GetInt("CatDeco", 0), 6);
  // At 0.45 s the room is still up; within the next 0.2 s the empty scene must follow it.
  h->Wait(0.45);
  EXPECT_EQ(h->SceneName(), "Scene_CatRoom");
  auto scenes = ScenesWithin(*h, 0.2);
  ASSERT_GE(scenes.size(), 2u);
  EXPECT_EQ(scenes[1], "Scene_Empty");
}

// What a kill leaves: the worn hat is on disk as soon as it is chosen, in
// one save, whether it was owned already or has just been bought.
TEST_F(CatRoom, TheChosenHatIsOnDiskAtOnce) {
  // Reads the settings file itself, since Prefs could answer from memory with a value not yet
  // saved. A missing entry gives 0.
  auto onDisk = [&] {
    std::map<std::string, int32_t> v;
    std::ifstream in(std::filesystem::path(h->DataDir()) / "settings.json");
    std::stringstream ss;
    ss << in.rdbuf();
    SettingsStore::Parse(ss.str(), v);
    return v.count("CatDeco") ? v["CatDeco"] : 0;
  };
  Prefs::SetInt("Money", 3000);
  Prefs::SetInt("BuyItem6", 1);
  Ready();
  // Counted after Ready, so saves made while the room opened do not enter the difference.
  const long writes = DataFolder::WritesDone();
  h->Tap("Slot6");
  EXPECT_EQ(onDisk(), 6);
  EXPECT_EQ(DataFolder::WritesDone() - writes, 1);
  Buy(4);
  Dismiss();
  EXPECT_EQ(onDisk(), 4);
}

TEST_F(CatRoom, SimplifiedPlayersReadSimplifiedNames) {
  Prefs::SetInt("UserLan", 1);
  Prefs::SetInt("BuyItem26", 1);
  Prefs::SetInt("CatDeco", 26);
  Ready();
  EXPECT_EQ(h->W("ItemNames18")->Text(), "厨师帽");
  EXPECT_EQ(h->W("CurDecoName")->Text(), "装饰：兔耳朵");
  EXPECT_EQ(h->W("TileStore")->Text(), "Pimo的更衣间");
  h->Tap("Slot24");
  EXPECT_EQ(h->W("Msg.BuyText")->Text(), "确认购买「小鸡」?");
}

// The tap is still recorded in CurTapNum, but no question opens for this language.
TEST_F(CatRoom, OtherLanguagesAskNothingAndKeepTheSceneNames) {
  Prefs::SetInt("UserLan", 2);
  Ready();
  EXPECT_EQ(h->W("CurDecoName")->Text(), "裝飾：無");  // as the scene has it
  h->Tap("Slot1");
  EXPECT_FALSE(Shown("Msg.MessageView"));
  EXPECT_EQ(room->CurTapNum, 1);
}

TEST_F(CatRoom, ScreenClassesMoveTheBackButtonAndTheCat) {
  // Expected local places for each window width. In four of the six cases the button sits 133 from
  // the left edge: at 1280, -640 + 133 = -507. The widths 1080 and 960 have places of their own,
  // and they alone shift the cat, by 30 and 59.
  struct Case {
    int w;
    Vec3 back, cat;
  } cases[] = {
      {1280, {-507, 271, 0}, {0, 0, 0}},       {1152, {-443, 271, 0}, {0, 0, 0}},
      {1080, {-408, 253, 0}, {30, 0, 0}},      {960, {-357, 265, 0}, {59, 0, 0}},
      {1440, {-720 + 133, 271, 0}, {0, 0, 0}}, {1560, {-780 + 133, 271, 0}, {0, 0, 0}},
  };
  for (auto& c : cases) {
    Harness::Setup s;
    s.width = c.w;
    Fresh(s);
    Start();
    EXPECT_EQ(h->W("BackMenuBtn")->localPosition, c.back) << c.w;
    EXPECT_EQ(h->W("CatAreaPos")->localPosition, c.cat) << c.w;
  }
}

}  // namespace
