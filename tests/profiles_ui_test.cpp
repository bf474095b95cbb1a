// Profiles on the title: the chooser appears only with more than one
// profile and opens the child's own coins and notebook; the grown-ups' panel
// adds a profile with a typed name and a hat, and removes one only after two
// questions.
#include <gtest/gtest.h>

#include <algorithm>

#include "Engine/Scene/Input.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/GameData.h"
#include "Script/Data/Profiles.h"
#include "Script/Data/WrongWordData.h"
#include "Script/Text/Text_Screens.h"
#include "support/Checks.h"
#include "support/Harness.h"

namespace {

struct ProfilesUi : ::testing::Test {
  Harness h;

  Widget* W(const std::string& n) { return h.W(n); }
  bool Active(const std::string& n) {
    Widget* w = W(n);
    return w && w->ActiveInHierarchy();
  }
  bool UntilScene(const std::string& name, double limit) {
    for (int f = 0; f < limit * 60 && h.SceneName() != name; ++f) h.Frames(1);
    return h.SceneName() == name;
  }
  // A second child with her own coins and notebook; the first stays in use.
  void AddMia() {
    ASSERT_EQ(Profiles::Add("Mia", 5), 2);
    ASSERT_TRUE(Profiles::Switch(2, Prefs::Store()));
    Prefs::SetInt("Money", 500);
    Prefs::Save();
    WrongWordData::AddWrongWord("kite", "風箏");
    WrongWordData::SaveData();
    ASSERT_TRUE(Profiles::Switch(1, Prefs::Store()));
    Prefs::SetInt("Money", 7);
    Prefs::Save();
  }
  // The title up to its start button.
  void Title() {
    ASSERT_TRUE(h.Start("Scene_Title"));
    h.Frames(1);
    ASSERT_TRUE(h.Errors().empty()) << h.Errors().front();
    EXPECT_FALSE(Active("ProfileBtn")) << "the control waits for the intro";
    h.Wait(3.5);
    ASSERT_EQ(h.Cmd("state")["Screen"]["MyProcess"], "Standby");
    EXPECT_TRUE(Active("ProfileBtn"));
  }
  void Type(const std::string& text) {
    Input::TypeText(text);
    h.Frames(1);
  }
};

TEST_F(ProfilesUi, WithOneProfileTheTitleGoesStraightToTheMap) {
  Title();
  EXPECT_EQ(h.Tap("StartButton"), "StartButton");
  EXPECT_FALSE(Active("ProfPick.ChooserView"));
  ASSERT_TRUE(UntilScene("Scene_Menu", 4));
  EXPECT_TRUE(h.Errors().empty());
  EXPECT_EQ(Profiles::List().size(), 1u);
}

TEST_F(ProfilesUi, TwoProfilesShowTheChooserAndTheSecondOpensHerCoinsAndNotebook) {
  AddMia();
  Title();
  h.Sounds();
  EXPECT_EQ(h.Tap("StartButton"), "StartButton");
  EXPECT_TRUE(Has(h.Sounds(), "Sound/SE/SE_PressStart"));
  h.Wait(0.6);
  ASSERT_TRUE(Active("ProfPick.ChooserView"));
  EXPECT_TRUE(Active("ProfPick.Card0"));
  EXPECT_TRUE(Active("ProfPick.Card1"));
  EXPECT_FALSE(Active("ProfPick.Card2"));
  EXPECT_FALSE(Active("ProfileBtn"));
  EXPECT_EQ(W("ProfPick.CardName0")->Text(), "小朋友 1");
  EXPECT_EQ(W("ProfPick.CardName1")->Text(), "Mia");
  EXPECT_FALSE(W("ProfPick.CardHat0")->ActiveSelf());
  EXPECT_TRUE(W("ProfPick.CardHat1")->ActiveSelf());
  EXPECT_EQ(W("ProfPick.CardHat1")->image->SpritePath(), "LoadImage/Clothes/C5");
  // The two cards sit side by side, centred.
  EXPECT_NEAR(W("ProfPick.Card0")->localPosition.x, -W("ProfPick.Card1")->localPosition.x, 1e-3);
  h.Wait(2);
  EXPECT_EQ(h.SceneName(), "Scene_Title") << "the title waits for a child to choose";

  EXPECT_EQ(h.Tap("ProfPick.Card1"), "ProfPick.Card1");
  h.Tap("ProfPick.Card0");  // a second tap while leaving changes nothing
  ASSERT_TRUE(UntilScene("Scene_Menu", 4));
  EXPECT_TRUE(h.Errors().empty());
  EXPECT_EQ(Profiles::Current(), 2);
  EXPECT_EQ(Prefs::GetInt("Money"), 500);
  h.Wait(1);
  EXPECT_EQ(W("Money.MoneyText")->Text(), "500");
  ASSERT_EQ(WrongWordData::WrongWord().EnglishList.size(), 1u);
  EXPECT_EQ(WrongWordData::WrongWord().EnglishList[0], "kite");
}

// A phone or tablet may have no back key: the chooser's close control leaves
// it as the back key does.
TEST_F(ProfilesUi, TheCloseControlOrTheBackKeyLeavesTheChooserForTheTitle) {
  AddMia();
  Title();
  for (const char* way : {"tap ProfPick.Close", "key back"}) {
    SCOPED_TRACE(way);
    h.Tap("StartButton");
    h.Wait(0.5);
    ASSERT_TRUE(Active("ProfPick.ChooserView"));
    const auto answer = h.Cmd(way);
    if (answer.contains("hit")) {
      EXPECT_EQ(answer["hit"], "ProfPick.Close");
    }
    h.Frames(2);
    EXPECT_FALSE(Active("ProfPick.ChooserView"));
    EXPECT_TRUE(Active("ProfileBtn"));
    EXPECT_EQ(h.Cmd("state")["Screen"]["MyProcess"], "Standby");
    EXPECT_EQ(h.SceneName(), "Scene_Title");
    EXPECT_EQ(Profiles::Current(), 1);
  }
  // Number keys pick a card, as on the other screens.
  h.Tap("StartButton");
  h.Wait(0.5);
  Type("2");
  ASSERT_TRUE(UntilScene("Scene_Menu", 4));
  EXPECT_EQ(Profiles::Current(), 2);
}

TEST_F(ProfilesUi, ThePanelAddsAProfileWithATypedNameAndAHat) {
  Title();
  EXPECT_EQ(h.Tap("ProfileBtn"), "ProfileBtn");
  ASSERT_TRUE(Active("ProfEdit.EditView"));
  // One child: one page, no paging; the add button goes to the new one.
  EXPECT_EQ(W("ProfEdit.SlotText")->Text(), Text_Screens::Get(Text_Screens::Id::ProfileOnly, false));
  EXPECT_FALSE(Active("ProfEdit.NextProfile"));
  EXPECT_FALSE(Active("ProfEdit.PrevProfile"));
  EXPECT_FALSE(Active("ProfEdit.Remove")) << "the first profile cannot be removed";
  EXPECT_EQ(h.Tap("ProfEdit.Add"), "ProfEdit.Add");
  EXPECT_TRUE(Active("ProfEdit.PrevProfile")) << "the way back to the child";
  EXPECT_FALSE(Active("ProfEdit.Add"));
  EXPECT_EQ(W("ProfEdit.NameText")->Text(), "小朋友 2");
  Type("Leo");
  Type("n");
  Type("\b");
  Type("\n");  // Enter keeps it
  EXPECT_EQ(W("ProfEdit.NameText")->Text(), "Leo");
  h.Tap("ProfEdit.NextHat");
  h.Tap("ProfEdit.NextHat");
  EXPECT_EQ(W("ProfEdit.AvatarHat")->image->SpritePath(), "LoadImage/Clothes/C2");
  EXPECT_EQ(h.Tap("ProfEdit.Save"), "ProfEdit.Save");
  ASSERT_EQ(Profiles::List().size(), 2u);
  EXPECT_EQ(Profiles::List()[1], (ProfileInfo{2, "Leo", 2}));
  EXPECT_EQ(W("ProfEdit.SlotText")->Text(), "2 / 2");

  // Nothing typed: the default name. The hat arrows go round through "none".
  h.Tap("ProfEdit.NextProfile");
  h.Tap("ProfEdit.PrevHat");
  h.Tap("ProfEdit.NextHat");
  EXPECT_FALSE(W("ProfEdit.AvatarHat")->ActiveSelf());
  h.Tap("ProfEdit.Save");
  ASSERT_EQ(Profiles::List().size(), 3u);
  EXPECT_EQ(Profiles::List()[2], (ProfileInfo{3, "小朋友 3", 0}));

  // Renamed: erase all and type again.
  h.Tap("ProfEdit.PrevProfile");
  for (int i = 0; i < 4; ++i) Type("\b");
  Type("Max");
  h.Tap("ProfEdit.Save");
  EXPECT_EQ(Profiles::List()[1].name, "Max");
  EXPECT_EQ(Profiles::List()[1].hat, 2);
  h.Tap("ProfEdit.Close");
  h.Wait(0.2);
  EXPECT_FALSE(Active("ProfEdit.EditView"));
  EXPECT_EQ(h.Tap("StartButton"), "StartButton");
  h.Wait(0.5);
  EXPECT_TRUE(Active("ProfPick.Card2"));
  EXPECT_EQ(W("ProfPick.CardName1")->Text(), "Max");
}

// A phone has no keyboard: tapping the name plate goes through animal names.
TEST_F(ProfilesUi, ANameCanBeChosenByTouchAlone) {
  Title();
  h.Tap("ProfileBtn");
  h.Tap("ProfEdit.Add");  // the new one
  EXPECT_EQ(h.Tap("ProfEdit.NameBack"), "ProfEdit.NameBack");
  EXPECT_EQ(W("ProfEdit.NameText")->Text(), "小貓咪");
  h.Tap("ProfEdit.NameBack");
  EXPECT_EQ(W("ProfEdit.NameText")->Text(), "小兔子");
  Type("\b");  // and it can still be typed over
  Type("狗");
  EXPECT_EQ(W("ProfEdit.NameText")->Text(), "小兔狗");
  h.Tap("ProfEdit.Save");
  ASSERT_EQ(Profiles::List().size(), 2u);
  EXPECT_EQ(Profiles::List()[1].name, "小兔狗");
}

TEST_F(ProfilesUi, RemovalAsksTwice) {
  AddMia();
  Title();
  h.Tap("ProfileBtn");
  h.Tap("ProfEdit.NextProfile");
  ASSERT_TRUE(Active("ProfEdit.Remove"));

  // No to the first question: nothing happens.
  EXPECT_EQ(h.Tap("ProfEdit.Remove"), "ProfEdit.Remove");
  ASSERT_TRUE(h.PassParentGate());
  h.Wait(0.4);
  ASSERT_TRUE(Active("YesNo.MessageView"));
  EXPECT_NE(W("YesNo.MessageText")->Text().find("Mia"), std::string::npos);
  h.Tap("YesNo.No");
  h.Wait(0.4);
  EXPECT_FALSE(Active("YesNo.MessageView"));
  EXPECT_EQ(Profiles::List().size(), 2u);

  // Yes, then no to the second: still nothing.
  h.Tap("ProfEdit.Remove");
  ASSERT_TRUE(h.PassParentGate());
  h.Wait(0.4);
  h.Tap("YesNo.Yes");
  h.Wait(0.7);
  ASSERT_TRUE(Active("YesNo.MessageView"));
  EXPECT_EQ(Profiles::List().size(), 2u);
  h.Tap("YesNo.No");
  h.Wait(0.4);
  EXPECT_EQ(Profiles::List().size(), 2u);

  // The back key closes the question first, then the panel.
  h.Tap("ProfEdit.Remove");
  ASSERT_TRUE(h.PassParentGate());
  h.Wait(0.4);
  h.Cmd("key back");
  h.Wait(0.4);
  EXPECT_FALSE(Active("YesNo.MessageView"));
  EXPECT_TRUE(Active("ProfEdit.EditView"));
  EXPECT_EQ(Profiles::List().size(), 2u);

  // Yes twice: gone, and the title goes straight on again.
  h.Tap("ProfEdit.Remove");
  ASSERT_TRUE(h.PassParentGate());
  h.Wait(0.4);
  h.Tap("YesNo.Yes");
  h.Wait(0.7);
  h.Log();
  EXPECT_EQ(h.Tap("YesNo.Yes"), "YesNo.Yes");
  h.Wait(0.4);
  EXPECT_FALSE(Active("YesNo.MessageView"));
  EXPECT_EQ(Profiles::List().size(), 1u);
  EXPECT_TRUE(Has(h.Log(), "Profile removed: 2"));
  EXPECT_EQ(W("ProfEdit.SlotText")->Text(), Text_Screens::Get(Text_Screens::Id::ProfileOnly, false));
  h.Tap("ProfEdit.Close");
  h.Wait(0.2);
  h.Tap("StartButton");
  EXPECT_FALSE(Active("ProfPick.ChooserView"));
  ASSERT_TRUE(UntilScene("Scene_Menu", 4));
  EXPECT_EQ(Prefs::GetInt("Money"), 7);
}

}  // namespace
