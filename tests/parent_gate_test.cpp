// The parents' gate before the settings panel's export: wrong orders and
// the back button close it without a word and without exporting, the right
// order lets the export through once, and the numbers change each time.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "Script/UI/UI_ParentGate.h"
#include "support/Harness.h"

namespace fs = std::filesystem;

namespace {

struct ParentGate : ::testing::TestWithParam<const char*> {
  Harness h{[] {
    Harness::Setup s;
    s.lang = GetParam();
    return s;
  }()};
  UI_ParentGate* gate = nullptr;

  void SetUp() override {
    // The player's script as the title would have chosen it from the device.
    h.Cmd(std::string(GetParam()) == "cn" ? "setpref UserLan 1" : "setpref UserLan 0");
    ASSERT_TRUE(h.Start("Scene_Menu"));
    h.Frames(1);
    ASSERT_TRUE(h.Errors().empty()) << h.Errors().front();
    h.Wait(0.6);
    ASSERT_EQ(h.Tap("BtnSetting"), "BtnSetting");
    h.Wait(0.3);
    gate = h.W("ParentGate")->Get<UI_ParentGate>();
    ASSERT_NE(gate, nullptr);
  }
  bool Exported() {
    for (const auto& e : fs::directory_iterator(h.DataDir()))
      if (e.path().filename().string().rfind("pimo-progress-", 0) == 0) return true;
    return false;
  }
  bool MessageShown() { return h.W("Msg.MessageView")->ActiveInHierarchy(); }
  void AskForExport() {
    ASSERT_EQ(h.Tap("Set.Export"), "Set.Export");
    ASSERT_TRUE(gate->IsOpen());
    h.Wait(0.35);
  }
  std::string Num(int n) { return "Gate.Num" + std::to_string(n); }
};

TEST_P(ParentGate, WrongOrdersSayNothingAndTheRightOneLetsThrough) {
  // Each wrong answer, as the numbers asked make it.
  using Wrong = std::vector<int> (*)(const std::array<int, 3>&);
  const std::pair<const char*, Wrong> wrongs[] = {
      {"another number first", [](const std::array<int, 3>& a) { return std::vector<int>{a[0] % 9 + 1}; }},
      {"the second number first", [](const std::array<int, 3>& a) { return std::vector<int>{a[1]}; }},
      {"the last number first", [](const std::array<int, 3>& a) { return std::vector<int>{a[2]}; }},
      {"the first number twice",
       [](const std::array<int, 3>& a) {
         return std::vector<int>{a[0], a[0]};
       }},
      {"the last two swapped",
       [](const std::array<int, 3>& a) {
         return std::vector<int>{a[0], a[2]};
       }},
  };
  std::set<std::array<int, 3>> seen;
  for (const auto& [what, taps] : wrongs) {
    SCOPED_TRACE(what);
    AskForExport();
    seen.insert(gate->asked);
    for (int n : taps(gate->asked)) EXPECT_EQ(h.Tap(Num(n)), Num(n));
    EXPECT_FALSE(gate->IsOpen());
    h.Wait(0.5);
    EXPECT_FALSE(Exported());
    EXPECT_FALSE(MessageShown()) << "a wrong answer says nothing";
    EXPECT_TRUE(h.W("GameOption")->ActiveSelf()) << "back where the tap came from";
  }
  EXPECT_GT(seen.size(), 1u) << "new numbers each time";

  // The back button: closed, nothing done.
  AskForExport();
  EXPECT_EQ(h.Tap("Gate.Back"), "Gate.Back");
  EXPECT_FALSE(gate->IsOpen());
  EXPECT_FALSE(Exported());

  // The question names the numbers as words, in the player's script and in English.
  AskForExport();
  const std::string q = h.W("Gate.Question")->Text();
  EXPECT_NE(q.find(UI_ParentGate::ChineseNumbers(gate->asked)), std::string::npos) << q;
  EXPECT_NE(q.find(std::string(GetParam()) == "cn" ? "请依次" : "請依序"), std::string::npos) << q;
  EXPECT_NE(h.W("Gate.English")->Text().find(UI_ParentGate::EnglishNumbers(gate->asked)), std::string::npos);
  for (int n : gate->asked) EXPECT_EQ(h.Tap(Num(n)), Num(n));
  EXPECT_FALSE(gate->IsOpen());
  h.Wait(0.5);
  EXPECT_TRUE(Exported());
  EXPECT_TRUE(MessageShown());
}

INSTANTIATE_TEST_SUITE_P(Scripts, ParentGate, ::testing::Values("tw", "cn"));

TEST(ParentGateWords, NumbersAreWrittenAsWords) {
  EXPECT_EQ(UI_ParentGate::ChineseNumbers({7, 2, 5}), "七、二、五");
  EXPECT_EQ(UI_ParentGate::EnglishNumbers({7, 2, 5}), "seven, two, five");
}

}  // namespace
