// The settings panel on the stage map: tabs, the music and effect switches,
// the language list and choice (stored, saved, the map reloaded through the
// loading screen), and the links opening the configured addresses.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/ContentStream.h"
#include "Engine/Device/Device.h"
#include "Engine/Res/Resources.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/GameData.h"
#include "Script/Main/Main_Menu.h"
#include "Script/Text/Text_GameMessage.h"
#include "Script/Text/Text_Screens.h"
#include "Script/UI/UI_GameSetting.h"
#include "Script/UI/UI_GameSetting_iOS.h"
#include "support/Checks.h"
#include "support/Harness.h"

namespace {

// Drives the settings panel by taps and direct handler calls and compares sprites, texts, volumes
// and stored values with what each control should leave behind. SetUp only builds the harness; a
// test then seeds Prefs or the content state and calls Open, which starts the map, taps the
// settings button and fetches the panel. Open ends by emptying the sound and log records, so a
// test's first read holds only its own actions. Expected addresses come from the same links text
// the harness was given. Tests that need another setup replace the harness and call Open again.
std::string SpriteOf(Widget* w) { return w && w->image ? w->image->SpritePath() : std::string(); }

// The addresses as the configuration file has them.
std::string LinkOf(const std::string& key) {
  // A key that is not there gives an empty string, so a caller comparing addresses also has to
  // check that the expected one is not empty.
  auto j = nlohmann::json::parse(Harness::Setup::WithLinks().links);
  return j.is_object() && j.contains(key) ? j[key].get<std::string>() : std::string();
}

struct Setting : ::testing::Test {
  std::unique_ptr<Harness> h;
  // Both pointers are set by Open and belong to the scene it started; once the map is reloaded,
  // widgets must be looked up by name again.
  Main_Menu* menu = nullptr;
  UI_GameSetting* set = nullptr;

  void SetUp() override { h = std::make_unique<Harness>(Harness::Setup::WithLinks()); }
  Widget* W(const std::string& n) { return h->W(n); }
  AudioPlayer* Music() { return W("BG_AudioPlayer")->audio.get(); }
  AudioPlayer* Effects() { return W("SE_AudioPlayer")->audio.get(); }

  void Open() {
    ASSERT_TRUE(h->Start("Scene_Menu"));
    h->Frames(1);
    ASSERT_TRUE(h->Errors().empty()) << h->Errors().front();
    menu = dynamic_cast<Main_Menu*>(h->CurrentScene()->Controller());
    ASSERT_NE(menu, nullptr);
    // The map needs this moment before it takes taps; the returned name on the next line proves
    // that the button got this one.
    h->Wait(0.6);
    ASSERT_EQ(h->Tap("BtnSetting"), "BtnSetting");
    set = W("GameOption")->Get<UI_GameSetting>();
    ASSERT_NE(set, nullptr);
    ASSERT_TRUE(W("GameOption")->ActiveSelf());
    h->Sounds();
    h->Log();
  }
};

TEST_F(Setting, OpeningShowsTheStoredSwitchesLanguageAndTexts) {
  Prefs::SetInt("VolSE", 0);
  Prefs::SetInt("UserLan", 1);
  Open();
  // VolBG was never stored, so this also shows that music counts as on by default.
  EXPECT_EQ(SpriteOf(W("Set.ImageSetMU")), "UI/Panel/SwitchOn");
  EXPECT_EQ(SpriteOf(W("Set.ImageSetSE")), "UI/Panel/SwitchOff");
  EXPECT_EQ(SpriteOf(W("Set.ImageCurLan")), "UI/Button/BtnOrange");
  EXPECT_EQ(W("Set.CurLanName")->Text(), "简体中文");
  EXPECT_EQ(W("Set.SettingTitle1")->Text(), Text_GameMessage::TextCN[13]);
  EXPECT_EQ(W("Set.SettingTitle3")->Text(), Text_GameMessage::TextCN[15]);
  EXPECT_EQ(W("Set.SettingContent2")->Text(), Text_GameMessage::TextCN[17]);
  EXPECT_TRUE(menu->isMenu);
}

// On the web the rest of the game arrives in the background: the game tab
// says whether it has all arrived, and changes its words when it does,
// also while the panel is open.
TEST_F(Setting, TheGameTabSaysWhetherTheWholeGameIsOnTheDevice) {
  struct Pretend {
    // Runs even when an assertion leaves the test early, so the pretended state cannot reach the
    // next test.
    ~Pretend() { ContentStream::PretendEverything(std::nullopt); }
  } reset;
  // Set before Open, so the panel is built while content is still on its way.
  ContentStream::PretendEverything(false);
  Prefs::SetInt("UserLan", 1);
  Open();
  EXPECT_EQ(W("Set.OfflineText")->Text(), Text_Screens::Get(Text_Screens::Id::OfflineFilling, true));
  ContentStream::PretendEverything(true);
  // No tap and no reopening in between: the open panel has to notice the change by itself.
  h->Frames(2);
  EXPECT_EQ(W("Set.OfflineText")->Text(), Text_Screens::Get(Text_Screens::Id::OfflineReady, true));
  EXPECT_TRUE(W("Set.OfflineText")->ActiveInHierarchy());
}

TEST_F(Setting, TabsShowOneContentAtATime) {
  Open();
  struct Case {
    int label;
    float x;
    bool items[3];
  } cases[] = {{2, 0, {false, true, false}}, {3, 205, {false, false, true}}, {1, -205, {true, false, false}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(h->Tap("Set.Tab" + std::to_string(c.label)), "Set.Tab" + std::to_string(c.label));
    EXPECT_FLOAT_EQ(W("Set.LabelON")->localPosition.x, c.x);
    EXPECT_FLOAT_EQ(W("Set.LabelON")->localPosition.y, 192);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(W("Set.LabelItems" + std::to_string(i + 1))->ActiveSelf(), c.items[i]) << i;
    EXPECT_EQ(CountOf(h->Sounds(), "Sound/SE/SE_turn"), 1);
  }
  // Called directly with a number that matches none of the three tabs: marker and content must
  // stay as tab 1 left them.
  set->TapLabel(4);  // only the sound
  EXPECT_FLOAT_EQ(W("Set.LabelON")->localPosition.x, -205);
  EXPECT_TRUE(W("Set.LabelItems1")->ActiveSelf());
  EXPECT_EQ(CountOf(h->Sounds(), "Sound/SE/SE_turn"), 1);
}

TEST_F(Setting, MusicOffKeepsTheTunePlayingSilently) {
  Open();
  ASSERT_TRUE(Music()->IsPlaying());
  EXPECT_EQ(h->Tap("Set.ImageSetMU"), "Set.ImageSetMU");
  // The fallback is the opposite of the expected value, so a key that was never written fails the
  // check. The other switch and language checks do the same.
  EXPECT_EQ(Prefs::GetInt("VolBG", 1), 0);
  EXPECT_FLOAT_EQ(Music()->Volume(), 0);
  // Off means volume 0, not stopped, so switching on again does not have to start the tune.
  EXPECT_TRUE(Music()->IsPlaying());
  EXPECT_EQ(SpriteOf(W("Set.ImageSetMU")), "UI/Panel/SwitchOff");
  // Comparing the whole list also proves that the tap logged exactly one line.
  EXPECT_EQ(h->Log(), std::vector<std::string>{"BG-OFF"});
  EXPECT_EQ(CountOf(h->Sounds(), "Sound/SE/SE_turn"), 1);
  h->Tap("Set.ImageSetMU");
  EXPECT_EQ(Prefs::GetInt("VolBG", 0), 1);
  EXPECT_FLOAT_EQ(Music()->Volume(), 0.8f);
  EXPECT_TRUE(Music()->IsPlaying());
  EXPECT_EQ(SpriteOf(W("Set.ImageSetMU")), "UI/Panel/SwitchOn");
  EXPECT_EQ(h->Log(), std::vector<std::string>{"BG-ON"});
  EXPECT_TRUE(Prefs::Store().Dirty());  // the switches do not save by themselves
}

TEST_F(Setting, EffectsSwitchSoundsOnlyWhenTurnedOn) {
  Open();
  h->Tap("Set.ImageSetSE");
  EXPECT_EQ(Prefs::GetInt("VolSE", 1), 0);
  EXPECT_FLOAT_EQ(Effects()->Volume(), 0);
  // Unlike the music switch, this one is silent when turned off and heard only when turned on.
  EXPECT_EQ(CountOf(h->Sounds(), "Sound/SE/SE_turn"), 0);
  EXPECT_EQ(h->Log(), std::vector<std::string>{"SE-OFF"});
  h->Tap("Set.ImageSetSE");
  EXPECT_EQ(Prefs::GetInt("VolSE", 0), 1);
  EXPECT_FLOAT_EQ(Effects()->Volume(), 1);
  EXPECT_EQ(CountOf(h->Sounds(), "Sound/SE/SE_turn"), 1);
  EXPECT_EQ(h->Log(), std::vector<std::string>{"SE-ON"});
  // The effects switch must leave the music's volume alone.
  EXPECT_FLOAT_EQ(Music()->Volume(), 0.8f);
}

TEST_F(Setting, TheLanguageListMarksTheCurrentLanguage) {
  // Height of the marker for each stored language number: 0 at 58, 1 at -22, 2 at -103.
  const float rows[] = {58, -22, -103};
  for (int lan : {0, 1, 2}) {
    SCOPED_TRACE(lan);
    // A new harness for each language, with UserLan stored before Open, because the panel is to be
    // seen as it first opens.
    h = std::make_unique<Harness>();
    Prefs::SetInt("UserLan", lan);
    Open();
    EXPECT_EQ(h->Tap("Set.ImageCurLan"), "Set.ImageCurLan");
    EXPECT_TRUE(W("Set.LanView")->ActiveSelf());
    EXPECT_FLOAT_EQ(W("Set.CurLanON")->localPosition.y, rows[lan]);
    EXPECT_EQ(CountOf(h->Sounds(), "Sound/SE/SE_Press2"), 1);
    EXPECT_EQ(h->Tap("Set.LanClose"), "Set.LanClose");
    EXPECT_FALSE(W("Set.LanView")->ActiveSelf());
    EXPECT_EQ(CountOf(h->Sounds(), "Sound/SE/SE_Flip"), 1);
  }
}

TEST_F(Setting, ChoosingALanguageStoresItAndReloadsTheMap) {
  Open();
  h->Tap("Set.ImageCurLan");
  EXPECT_EQ(h->Tap("Set.LanCN"), "Set.LanCN");
  EXPECT_EQ(Prefs::GetInt("UserLan", 0), 1);
  // Choosing a language saves at once, which the two switches do not.
  EXPECT_FALSE(Prefs::Store().Dirty());
  EXPECT_EQ(*GameData::Current().UserLanguage, "CN");
  EXPECT_TRUE(GameData::Current().isChangeLan);
  EXPECT_FLOAT_EQ(W("Set.CurLanON")->localPosition.y, -22);
  // A second choice before the scene changes must be ignored, so the stored value stays 1 and does
  // not become 2.
  set->TapLanguage(2);  // the gate stays shut until the scene changes
  EXPECT_EQ(Prefs::GetInt("UserLan", 0), 1);
  h->Frames(1);
  EXPECT_EQ(h->SceneName(), "Scene_Loading");
  h->Wait(1.05);
  ASSERT_EQ(h->SceneName(), "Scene_Menu");
  // From here on everything goes through names, since menu and set still point to the map that was
  // left.
  h->Frames(1);
  EXPECT_TRUE(h->Errors().empty());
  EXPECT_EQ(SpriteOf(W("BtnName1")), "UI/Map/BtnUserData_CN");
  h->Wait(0.6);
  h->Tap("StageBtns0");
  EXPECT_EQ(SpriteOf(W("BtnMode1")), "UI/Map/ModePicture_CN");
  EXPECT_EQ(W("DifcultSaying")->Text(), "选出对应图片的单词");
  h->Wait(0.4);
  // The stage window has to be closed, with time to go away, before the settings button can be
  // tapped.
  h->Tap("StartClose");
  h->Wait(0.6);
  h->Tap("BtnSetting");
  EXPECT_EQ(SpriteOf(W("Set.ImageCurLan")), "UI/Button/BtnOrange");
  EXPECT_EQ(W("Set.CurLanName")->Text(), "简体中文");
  EXPECT_EQ(W("Set.SettingTitle2")->Text(), Text_GameMessage::TextCN[14]);
}

TEST_F(Setting, ChoosingTheSameLanguageStillSavesAndReloads) {
  Open();
  // An unrelated unsaved value: a store that is no longer dirty after the choice shows that the
  // save took this along too.
  Prefs::SetInt("Money", 9);
  set->OpenLanView();
  h->Tap("Set.LanTW");
  // 0 is also the language in use, so the fallback of 5 proves that it was really written.
  EXPECT_EQ(Prefs::GetInt("UserLan", 5), 0);
  EXPECT_TRUE(Prefs::HasKey("UserLan"));
  EXPECT_FALSE(Prefs::Store().Dirty());
  h->Frames(1);
  EXPECT_EQ(h->SceneName(), "Scene_Loading");
}

TEST_F(Setting, LinksOpenTheConfiguredAddresses) {
  Open();
  struct Case {
    const char* tab;
    const char* control;
    const char* key;
  } cases[] = {{"Set.Tab2", "Set.LinkSticker", "Sticker"},
               {"Set.Tab2", "Set.LinkComic", "Comic"},
               {"Set.Tab2", "Set.LinkSupport", "FanPage"},
               {"Set.Tab3", "Set.Download", "OtherAppAndroid"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    // Each control lies on its own tab and can be tapped only while that tab is shown.
    h->Tap(c.tab);
    const std::string before = Device::LastOpenedURL();
    EXPECT_EQ(h->Tap(c.control), c.control);
    EXPECT_EQ(Device::LastOpenedURL(), before) << "the parents' gate comes first";
    EXPECT_TRUE(h->PassParentGate());
    EXPECT_FALSE(LinkOf(c.key).empty());
    EXPECT_EQ(Device::LastOpenedURL(), LinkOf(c.key));
    // Back at Standby the panel accepts the next link; otherwise the following case would do
    // nothing.
    EXPECT_EQ(set->MyProcess, UI_GameSetting::Process::Standby);
  }
  Device::SetPlatform("iPhone");
  // The same handler as the download button, which now has to pick the iPhone address instead of
  // the Android one.
  set->TapSuper();
  EXPECT_TRUE(h->PassParentGate());
  EXPECT_EQ(Device::LastOpenedURL(), LinkOf("OtherAppIPhone"));
  Device::SetPlatform("");
  set->TapFaceBook();
  EXPECT_TRUE(h->PassParentGate());
  EXPECT_EQ(Device::LastOpenedURL(), LinkOf("FanPage"));
}

// The shipped links file sets no address: no control may open a made-up page.
TEST_F(Setting, UnsetLinksHideTheirControlsAndTheMapAsksNothing) {
  // With no links at all, both tabs show their "no links" text. In the second case Comic has a web
  // address but Sticker a file address, which counts as unset: tab 2 shows one link and its note,
  // and tab 3 keeps the "no links" text.
  struct Case {
    const char* links;
    std::vector<const char*> shown, hidden;
  } cases[] = {
      {"",
       {"Set.NoLinks2", "Set.NoLinks3"},
       {"Set.LinkSticker", "Set.LinkComic", "Set.LinkSupport", "Set.Download", "Set.LinksNote"}},
      {R"({"Comic": "https://links.test/comics", "Sticker": "file:///etc/passwd"})",
       {"Set.LinkComic", "Set.LinksNote", "Set.NoLinks3"},
       {"Set.LinkSticker", "Set.LinkSupport", "Set.Download", "Set.NoLinks2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.links);
    Harness::Setup s;
    s.links = c.links;
    h = std::make_unique<Harness>(s);
    Open();
    EXPECT_FALSE(W("FBRewardBtn")->ActiveSelf());  // its question leads to the fan page
    for (const char* n : c.shown) EXPECT_TRUE(W(n)->ActiveSelf()) << n;
    for (const char* n : c.hidden) EXPECT_FALSE(W(n)->ActiveSelf()) << n;
    const std::string before = Device::LastOpenedURL();
    // The handlers are called directly because their controls are hidden; without an address they
    // must leave the last opened one unchanged.
    set->TapLine();
    set->TapFaceBook();
    set->TapSuper();
    EXPECT_EQ(Device::LastOpenedURL(), before);
  }
}

// The reduced panel has the switches and the languages but no tabs or links.
TEST_F(Setting, TheReducedPanelOnlySwitchesAndChoosesTheLanguage) {
  // No scene is needed, as only the table of handler names is asked. Names are matched as text, so
  // the spelling "Settiing" has to stay the same here and in the class.
  UI_GameSetting_iOS reduced;
  EXPECT_EQ(reduced.ClassName(), "UI_GameSetting_iOS");
  for (const char* name : {"SettiingMusic", "SettiingSE", "OpenLanView", "CloseLanView", "TapLanguage"})
    EXPECT_TRUE(reduced.HasHandler(name)) << name;
  for (const char* name : {"TapLabel", "TapFaceBook", "TapLine", "TapComic", "TapSuper"})
    EXPECT_FALSE(reduced.HasHandler(name)) << name;
}

}  // namespace
