// Rewarded advertisements with the test-mode service: starting the service,
// the result page's every-third-round offer, the character offer's 2nd, 5th
// ... start, paying 500 coins once for a video watched to the end and
// nothing for a skipped one, and the failure lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "Engine/Device/Device.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/ADS/ADS_TestOverlay.h"
#include "Script/ADS/ADS_TestService.h"
#include "Script/ADS/AdServiceInit.h"
#include "Script/ADS/RewardAD.h"
#include "Script/ADS/RewardADRURU.h"
#include "Script/Data/GameData.h"
#include "support/Checks.h"
#include "support/Harness.h"

namespace fs = std::filesystem;

namespace {

// The game's resources with three small host scenes of our own beside them.
const std::string& HostResources() {
  // Built by the first test that asks and then shared by the whole process, since a static's
  // initializer runs once.
  static std::string dir = [] {
    // A fresh folder of its own: a process id can come round again.
    std::string tmpl = (fs::temp_directory_path() / "pimo-ads-res-XXXXXX").string();
    const char* made = mkdtemp(tmpl.data());
    if (!made) throw std::runtime_error("no temporary folder");
    fs::path d = made;
    fs::create_directories(d / "Scenes");
    // Links every entry except Scenes to the real resources, so prefabs, images and sounds are
    // found as usual. Scenes is a real folder here, which keeps the files written below out of the
    // source tree.
    for (auto& e : fs::directory_iterator(fs::path(PIMO_SOURCE_DIR) / "Resources"))
      if (e.path().filename() != "Scenes") fs::create_directory_symlink(e.path(), d / e.path().filename());
    auto write = [&](const char* name, const char* text) { std::ofstream(d / "Scenes" / name) << text; };
    write("Scene_AdInit.json",
          R"({"widgets": [{"name": "Init", "size": [10, 10], "behaviours": [{"type": "AdServiceInit"}]}]})");
    // The button starts with interactable false, so a test that finds it enabled knows that the
    // loaded placement did it.
    write("Scene_ResultHost.json", R"({"widgets": [
      {"name": "SE_AudioPlayer", "size": [1, 1], "audio": {}},
      {"name": "Page", "size": [10, 10], "behaviours": [{"type": "RewardAD"}], "children": [
        {"name": "RewardADSButton", "pos": [300, -160], "size": [240, 90], "image": "UI/Ads/BtnRewardAd", "button": {"interactable": false}},
        {"name": "Money", "anchor": ["right", "top"], "pos": [-150, -50], "size": [240, 70], "children": [{"name": "MyMoney", "prefab": "Money"}]},
        {"name": "RewardView", "prefab": "ChestReward"}]}]})");
    write("Scene_RuruHost.json", R"({"widgets": [
      {"name": "SE_AudioPlayer", "size": [1, 1], "audio": {}},
      {"name": "MoneyPos", "anchor": ["right", "top"], "pos": [-150, -50], "size": [10, 10], "children": [{"name": "MoneyUI", "prefab": "Money"}]},
      {"name": "RuruOffer", "prefab": "RuruOffer"}]})");
    return d.string();
  }();
  return dir;
}

// Each test gets a new fixture, and with it a new harness and service. The fixture owns the
// service; AdService only receives a raw pointer, which has to be withdrawn before the service is
// freed.
struct Ads : ::testing::Test {
  std::unique_ptr<Harness> h;
  std::unique_ptr<ADS_TestService> service;

  void SetUp() override {
    Harness::Setup s;
    s.resourcesDir = HostResources();
    h = std::make_unique<Harness>(s);
    AdConfig c;
    c._androidGameId = "test-android";
    c._iOsGameId = "test-ios";
    service = std::make_unique<ADS_TestService>(c);
    AdService::Use(service.get());
  }
  // The harness goes first, while the service is still registered, so behaviours that are torn
  // down with their scene can still reach it. The service itself is freed later, with the fixture.
  void TearDown() override {
    h.reset();
    AdService::Use(nullptr);
  }
  // Has to return void because it uses ASSERT macros. It runs one frame before looking at the
  // errors, so faults from the scene's first update are caught here too.
  void Start(const std::string& scene) {
    ASSERT_TRUE(h->Start(scene)) << scene;
    h->Frames(1);
    ASSERT_TRUE(h->Errors().empty()) << h->Errors().front();
  }
  // The service up and running, as after the title screen.
  void InitService() {
    Start("Scene_AdInit");
    // Start-up is not immediate: the flag is still false after the first frame and is expected
    // within 0.6 seconds.
    h->Wait(0.6);
    ASSERT_TRUE(GameData::Current().IfAdsInit);
  }
  // A widget that doesn't exist counts as not shown, and so does one under an inactive parent.
  // EXPECT_FALSE(Shown(...)) therefore also passes for a wrong name.
  bool Shown(const std::string& name) { return h->W(name) && h->W(name)->ActiveInHierarchy(); }
  ADS_TestOverlay* Overlay() {
    Widget* w = h->W("AdOverlay");
    return w ? w->Get<ADS_TestOverlay>() : nullptr;
  }
};

TEST_F(Ads, ServiceStartsFromItsConfiguration) {
  AdConfig c = AdConfig::Load();
  EXPECT_FALSE(c._androidGameId.empty());
  EXPECT_FALSE(c._iOsGameId.empty());
  EXPECT_TRUE(c._testMode);

  Start("Scene_AdInit");
  auto* init = h->W("Init")->Get<AdServiceInit>();
  EXPECT_EQ(init->_gameId, init->_androidGameId);
  EXPECT_FALSE(GameData::Current().IfAdsInit);
  h->Wait(0.6);
  EXPECT_TRUE(GameData::Current().IfAdsInit);
  EXPECT_TRUE(Has(h->Log(), "Ads initialization complete."));
}

TEST_F(Ads, TheIPhoneUsesItsOwnIdentifiers) {
  // Must come before Start, because the identifier has already been chosen when the scene's first
  // frame is over.
  Device::SetPlatform("iPhone");
  Start("Scene_AdInit");
  auto* init = h->W("Init")->Get<AdServiceInit>();
  EXPECT_EQ(init->_gameId, init->_iOsGameId);
  h->Wait(0.6);
  GameData::Current().RuruCount = 2;
  Start("Scene_RuruHost");
  EXPECT_EQ(h->W("RuruOffer")->Get<RewardADRURU>()->_adUnitId, "iOS_Rewarded");
  // The platform is static state that outlives the fixture, so it is set back for the tests that
  // follow.
  Device::SetPlatform("");
}

TEST_F(Ads, WithoutTestModeTheServiceRefusesAndSaysWhy) {
  Start("Scene_AdInit");
  auto* init = h->W("Init")->Get<AdServiceInit>();
  // Throws away the lines of the scene's own successful start, so the check below sees only the
  // second attempt, made by hand with test mode off.
  h->Log();
  init->_testMode = false;
  init->InitializeAds();
  h->Frames(2);
  auto log = h->Log();
  EXPECT_TRUE(Has(log, "Ads initialization failed: INVALID_ARGUMENT - this build shows test advertisements only"))
      << (log.empty() ? "" : log.back());
}

TEST_F(Ads, ResultPageLoadsEveryThirdRound) {
  InitService();
  for (int times : {1, 2, 3, 4, 5, 6, 9}) {
    Prefs::SetInt("PlayTimes", times);
    Start("Scene_ResultHost");
    // Taken once and kept, because reading the log empties it and two checks need the same lines.
    auto log = h->Log();
    const bool offered = times % 3 == 0;
    EXPECT_EQ(Has(log, "Loading RewardAd: Android_Rewarded"), offered) << times;
    EXPECT_EQ(Has(log, "讀取獎勵廣告!"), offered) << times;
    // Off right after the start even in an offered round; only the wait below, long enough for the
    // placement to load, may turn it on.
    EXPECT_FALSE(h->W("RewardADSButton")->Interactable());
    h->Wait(1.1);
    EXPECT_EQ(h->W("RewardADSButton")->Interactable(), offered) << times;
    EXPECT_EQ(Has(h->Log(), "Ad Loaded: Android_Rewarded"), offered) << times;
  }
}

TEST_F(Ads, WatchedToTheEndPaysFiveHundredOnce) {
  InitService();
  Prefs::SetInt("PlayTimes", 3);
  Prefs::SetInt("Money", 40);
  Start("Scene_ResultHost");
  h->Wait(1.1);
  h->Sounds();
  h->Tap("RewardADSButton");
  EXPECT_FALSE(Shown("RewardADSButton"));
  EXPECT_FALSE(h->W("RewardADSButton")->Interactable());
  EXPECT_TRUE(Has(h->Log(), "Ad Show!"));
  ASSERT_TRUE(Shown("AdOverlay"));
  EXPECT_EQ(h->W("AdOverlay.Countdown")->Text(), "5");
  EXPECT_EQ(h->W("AdOverlay.Title")->Text(), "測試廣告") << "marked as a test, in the player's script only";
  // Taps on the screen below cannot get through while it plays.
  EXPECT_EQ(h->Tap("RewardADSButton").rfind("AdOverlay.", 0), 0u);
  h->Wait(2.5);
  // The countdown rounds up: 2.5 of 5 seconds are left, shown as 3. The next wait brings the total
  // to 5.1 seconds, just past the end, and only then does the balance go from 40 to 540.
  EXPECT_EQ(h->W("AdOverlay.Countdown")->Text(), "3");
  EXPECT_EQ(Prefs::GetInt("Money", 0), 40);
  h->Wait(2.6);
  EXPECT_FALSE(Shown("AdOverlay"));
  EXPECT_EQ(Prefs::GetInt("Money", 0), 540);
  EXPECT_FALSE(Prefs::Store().Dirty());
  EXPECT_TRUE(Has(h->Sounds(), "Sound/SE/SE_coin"));
  EXPECT_TRUE(Shown("Chest.MessageView"));
  EXPECT_EQ(h->W("Chest.MessageText")->Text(), "《 獲得貓金幣 》");
  // The button is gone and the placement used up: no second payment.
  h->W("Page")->Get<RewardAD>()->ShowAd();
  // Longer than a whole 5-second video, so a second showing would have ended and paid before the
  // balance is read again.
  h->Wait(6);
  EXPECT_EQ(Prefs::GetInt("Money", 0), 540);
  EXPECT_TRUE(Has(h->Log(), "Error showing Ad Unit Android_Rewarded: NOT_READY - the placement has not loaded"));
}

TEST_F(Ads, SkippedPaysNothing) {
  InitService();
  Prefs::SetInt("PlayTimes", 6);
  Start("Scene_ResultHost");
  h->Wait(1.1);
  h->Tap("RewardADSButton");
  h->Wait(1.0);
  // The returned name proves that the tap landed on Skip. The 5 seconds waited afterwards run past
  // the video's normal end, so a late payment would show up.
  EXPECT_EQ(h->Tap("AdOverlay.Skip"), "AdOverlay.Skip");
  EXPECT_FALSE(Shown("AdOverlay"));
  h->Wait(5);
  EXPECT_EQ(Prefs::GetInt("Money", 0), 0);
  EXPECT_FALSE(Shown("Chest.MessageView"));
}

TEST_F(Ads, FailuresAreLoggedAndTheButtonStaysOff) {
  InitService();
  Prefs::SetInt("PlayTimes", 3);
  service->failLoad = Advertisements::LoadError::NO_FILL;
  Start("Scene_ResultHost");
  h->Wait(1.1);
  EXPECT_TRUE(Has(h->Log(), "Error loading Ad Unit Android_Rewarded: NO_FILL - test mode was asked to fail"));
  EXPECT_FALSE(h->W("RewardADSButton")->Interactable());

  // The load has to succeed this time, or the button would stay off and the show failure could not
  // be reached. PlayTimes is still 3, so the page makes its offer again.
  service->failLoad.reset();
  service->failShow = Advertisements::ShowError::NO_CONNECTION;
  Start("Scene_ResultHost");
  h->Wait(1.1);
  h->Tap("RewardADSButton");
  h->Frames(2);
  EXPECT_TRUE(Has(h->Log(), "Error showing Ad Unit Android_Rewarded: NO_CONNECTION - test mode was asked to fail"));
  EXPECT_FALSE(Shown("AdOverlay"));
  EXPECT_EQ(Prefs::GetInt("Money", 0), 0);
}

TEST_F(Ads, LeavingTheScreenDropsTheOfferCleanly) {
  InitService();
  Prefs::SetInt("PlayTimes", 3);
  Start("Scene_ResultHost");
  h->Log();
  Start("Scene_AdInit");  // before the placement has loaded
  auto log = h->Log();
  EXPECT_TRUE(Has(log, "DestoryButton~"));
  // Runs past the time a load takes, so an answer delivered to the page that was left would appear
  // in the log.
  h->Wait(1.5);
  EXPECT_FALSE(Has(h->Log(), "Ad Loaded: Android_Rewarded"));
}

TEST_F(Ads, CharacterOfferComesOnTheSecondAndFifthStart) {
  InitService();
  std::vector<bool> offered;
  for (int start = 1; start <= 5; ++start) {
    Start("Scene_RuruHost");
    auto log = h->Log();
    // The count is 1 before the first start and goes up by one with each, so start 2 begins with 2
    // and ends with 3. Offers fall on starts that begin with 2 or 5, which is why other tests set
    // RuruCount to 2 to get one at once.
    EXPECT_TRUE(Has(log, "RuruCount=" + std::to_string(start + 1))) << start;
    EXPECT_FALSE(Shown("RuruAdButton"));
    h->Wait(1.6);
    offered.push_back(Shown("RuruAdButton"));
    // Ruru has slid to its place.
    EXPECT_EQ(h->W("Ruru")->localPosition, (Vec3{460, 150, 0}));
  }
  EXPECT_EQ(offered, (std::vector<bool>{false, true, false, false, true}));
}

TEST_F(Ads, CharacterOfferWaitsForTheService) {
  // Second start of the screen, but the service is not up yet: the next chance is the fifth.
  Start("Scene_RuruHost");
  Start("Scene_RuruHost");
  EXPECT_EQ(GameData::Current().RuruCount, 3);
  EXPECT_FALSE(Has(h->Log(), "Loading RewardAd: Android_Rewarded"));
  h->Wait(1.6);
  EXPECT_FALSE(Shown("RuruAdButton"));
  InitService();
  // The count goes from 3 to 6, and the last of these starts begins with 5, the next value that
  // brings an offer.
  for (int i = 0; i < 3; ++i) Start("Scene_RuruHost");
  EXPECT_EQ(GameData::Current().RuruCount, 6);
  EXPECT_TRUE(Has(h->Log(), "Loading RewardAd: Android_Rewarded"));
  h->Wait(1.1);
  EXPECT_TRUE(Shown("RuruAdButton"));
}

TEST_F(Ads, CharacterOfferPaysOnceAndCannotBeTappedTwice) {
  InitService();
  GameData::Current().RuruCount = 2;
  Prefs::SetInt("Money", 100);
  Start("Scene_RuruHost");
  h->Wait(1.6);
  ASSERT_TRUE(Shown("RuruAdButton"));
  // Its caption says what the chick offers, and goes with it.
  EXPECT_TRUE(Shown("RuruAdPlate"));
  EXPECT_EQ(h->W("RuruAdLabel")->text->text, "看影片拿金幣");
  h->Tap("RuruAdButton");
  EXPECT_FALSE(Shown("RuruAdButton"));
  EXPECT_FALSE(Shown("RuruAdPlate"));
  auto* offer = h->W("RuruOffer")->Get<RewardADRURU>();
  // Calls the behaviour directly, since the hidden button can no longer be tapped. The log must
  // still hold a single "Ad Show!".
  offer->ShowAd();  // a second tap finds nothing to press
  EXPECT_EQ(CountOf(h->Log(), "Ad Show!"), 1);
  h->Wait(5.2);
  EXPECT_FALSE(Shown("AdOverlay"));
  EXPECT_EQ(Prefs::GetInt("Money", 0), 600);
  EXPECT_TRUE(Shown("RuruGetMoney"));
  EXPECT_TRUE(Has(h->Sounds(), "Sound/SE/SE_coin"));
  h->Wait(0.5);
  h->Tap("RuruGetMoney.OK");
  EXPECT_FALSE(Shown("RuruGetMoney"));
  // Time enough for another full video, so a second payment would have raised the 600 (100 + 500)
  // by now.
  h->Wait(6);
  EXPECT_EQ(Prefs::GetInt("Money", 0), 600);
}

TEST_F(Ads, CharacterOfferSkippedPaysNothing) {
  InitService();
  GameData::Current().RuruCount = 2;
  Start("Scene_RuruHost");
  h->Wait(1.6);
  h->Tap("RuruAdButton");
  // Skips with only 0.1 of the 5 seconds left: even a nearly finished video pays nothing. The next
  // wait passes the moment it would have ended.
  h->Wait(4.9);
  h->Tap("AdOverlay.Skip");
  h->Wait(1);
  EXPECT_EQ(Prefs::GetInt("Money", 0), 0);
  EXPECT_FALSE(Shown("RuruGetMoney"));
}

}  // namespace
