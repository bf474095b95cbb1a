// The parents' page against a history written out by hand: the numbers, the
// chart and the stars it shows; reached only through the gate; a second
// child's own figures; the picture it saves; and the notebook option.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "Engine/Device/Device.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/PlayHistory.h"
#include "Script/Main/Main_Parents.h"
#include "support/Harness.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Goes through day numbers, so the subtraction crosses month ends correctly: 10 days before 5 May
// gives 25 April.
std::string Day(int daysAgo) {
  return PlayHistory::DateText(PlayHistory::FromDayNumber(PlayHistory::DayNumber(Device::Today()) - daysAgo));
}

// One round as a line of JSON. marks holds one character per word, in the same order: {"cat",
// "egg"} with "10" means cat was right and egg was missed. The time of day is fixed, so only the
// date tells rounds apart.
std::string Round(int daysAgo, const std::vector<std::string>& words, const std::string& marks, int seconds,
                  bool replay = false) {
  json r = {{"when", Day(daysAgo) + " 10:00:00"},
            {"stage", replay ? 0 : 1},
            {"mode", 1},
            {"replay", replay},
            {"score", 500},
            {"stars", 1},
            {"seconds", seconds},
            {"words", words},
            {"right", marks}};
  return r.dump();
}

// Makes the parent folders first, because ofstream does not create them and profiles/2 starts out
// absent. A file already there is replaced.
void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// cat and dog asked 40 days ago (before the chart), then over the month:
//   10 days ago  3 rounds: cat right twice -> known; egg missed twice
//    1 day ago   1 round:  dog right, egg right
//    today       2 rounds: dog right -> known; egg missed
std::string History() {
  // Rounds run from oldest to newest. Changing one moves several expected figures at once: egg's
  // marks are 0, 0, 1, 0, which gives its 3 misses and keeps it from being known.
  std::string rounds = Round(40, {"cat", "dog"}, "10", 100) + ",\n" +  //
                       Round(10, {"cat", "egg"}, "10", 50) + ",\n" + Round(10, {"cat", "egg"}, "10", 50) + ",\n" +
                       Round(10, {"fish"}, "1", 50) + ",\n" +  //
                       Round(1, {"dog", "egg"}, "11", 70) + ",\n" + Round(0, {"dog"}, "1", 60) + ",\n" +
                       Round(0, {"egg"}, "0", 75);
  // The days and words sections stay empty, so the figures expected from this history come from
  // its rounds alone.
  return "{\"format\":\"pimo-history\",\"version\":1,\n\"rounds\":[\n" + rounds + "],\n\"days\":[],\n\"words\":{}}\n";
}

// Each test gets its own data folder. SetUp only writes files, and h stays null until Start, so a
// test can add or replace files in between and the harness opens with them in place.
struct ParentsPage : ::testing::Test {
  fs::path dir;
  std::unique_ptr<Harness> h;

  void SetUp() override {
    // mkdtemp replaces the six X characters inside the string itself, so dir can be set only after
    // the call.
    std::string tmpl = (fs::temp_directory_path() / "pimo-parents-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    Write(dir / "History.json", History());
    Write(dir / "settings.json", R"({"FirstLanDetect": 1, "UserLan": 0, "LastStage": 3, "M1Star1": 3, "M4Star2": 1})");
    Write(dir / "WrongWords.txt",
          R"({"EnglishList":["egg","sun"],"UserLanList":["\u86CB","\u592A\u967D"],"WrongCount":[3,1]})");
  }
  void TearDown() override {
    // The harness goes before the folder it was given as its data directory. The error code keeps
    // a failed removal from throwing out of the teardown.
    h.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void Start(const std::string& scene = "Scene_Parents") {
    Harness::Setup s;
    s.dataDir = dir.string();
    h = std::make_unique<Harness>(s);
    ASSERT_TRUE(h->Start(scene));
    h->Frames(1);
    ASSERT_TRUE(h->Errors().empty()) << h->Errors().front();
    h->Wait(0.5);
  }
  // A fresh snapshot on each call, so ask again after a tap; a json kept from before does not
  // change.
  json Page() { return h->Cmd("state")["Screen"]; }
};

TEST_F(ParentsPage, ShowsWhatTheHistorySays) {
  Start();
  const json p = Page();
  ASSERT_EQ(p["class"], "Main_Parents");
  EXPECT_EQ(p["Met"], 4);         // cat, dog, egg, fish
  EXPECT_EQ(p["Known"], 2);       // cat and dog: right the last two times
  EXPECT_EQ(p["ToPractise"], 2);  // the notebook
  // Thirty days with today last, so the index is 29 minus the days ago: 10 days ago is 19,
  // yesterday is 28. The round from 40 days ago has no place here, yet it still counts in the
  // totals: dog's single miss comes from it.
  std::vector<int> rounds(30, 0), known(30, 0);
  rounds[19] = 3, rounds[28] = 1, rounds[29] = 2;
  // cat is known from index 19 on, and dog joins it today, so the line goes 0, then 1, then 2.
  for (int i = 19; i < 30; ++i) known[i] = i < 29 ? 1 : 2;
  EXPECT_EQ(p["RoundsPerDay"].get<std::vector<int>>(), rounds);
  EXPECT_EQ(p["KnownPerDay"].get<std::vector<int>>(), known);
  EXPECT_EQ(p["Dates"].back(), Day(0));
  EXPECT_EQ(p["Dates"].front(), Day(29));
  EXPECT_EQ(p["SecondsToday"], 135);
  EXPECT_EQ(p["MostMissed"], json::parse(R"([["egg", 3], ["dog", 1]])"));

  // And as drawn: the numbers, bars by their day's share of the busiest
  // day, days without play left out, the stars as their colours.
  EXPECT_EQ(h->W("NumMet")->Text(), "4");
  EXPECT_EQ(h->W("NumKnown")->Text(), "2");
  // Today's 60 + 75 = 135 seconds are two and a quarter minutes and show as 3, so a started minute
  // counts as whole. Position 0 means the text begins with this.
  EXPECT_EQ(h->W("TimeText")->Text().find("今天玩了 3 分鐘"), 0u) << h->W("TimeText")->Text();
  EXPECT_FALSE(h->W("DayBar0")->ActiveSelf());
  EXPECT_NEAR(h->W("DayBar19")->size.y, 3 * h->W("DayBar28")->size.y, 0.01);
  EXPECT_NEAR(h->W("DayBar29")->size.y, 2 * h->W("DayBar28")->size.y, 0.01);
  EXPECT_GT(h->W("KnownDot29")->localPosition.y, h->W("KnownDot28")->localPosition.y);
  // Nothing is known yet on either day, so both dots sit at the same height.
  EXPECT_EQ(h->W("KnownDot0")->localPosition.y, h->W("KnownDot18")->localPosition.y);
  EXPECT_EQ(h->W("MissedWord0")->Text(), "egg");
  EXPECT_TRUE(h->W("Missed1")->ActiveSelf());
  EXPECT_FALSE(h->W("Missed2")->ActiveSelf());
  EXPECT_NE(h->W("StarCell0_0")->color, h->W("StarCell0_1")->color);  // 3 stars, none
  EXPECT_EQ(h->W("StarCell0_1")->color, h->W("StarCell1_0")->color);
  EXPECT_NE(h->W("StarCell3_1")->color, h->W("StarCell0_0")->color);  // 1 star, 3 stars

  // A missed word speaks when tapped.
  h->Sounds();
  EXPECT_EQ(h->Tap("Missed0"), "Missed0");
  // The whole list is compared, so a second sound on the tap would fail as well.
  EXPECT_EQ(h->Sounds(), std::vector<std::string>{"Sound/Voice/egg"});
}

TEST_F(ParentsPage, OnlyAGrownUpGetsInAndBackGoesWhereItCameFrom) {
  // Starts one scene earlier than the other tests, since the way in and the way back are what is
  // tested here.
  Start("Scene_UserData");
  EXPECT_EQ(h->Tap("ParentsBtn"), "ParentsBtn");
  h->Wait(0.4);
  EXPECT_EQ(h->Tap("Gate.Back"), "Gate.Back");
  h->Frames(2);
  EXPECT_EQ(h->SceneName(), "Scene_UserData");
  EXPECT_EQ(h->Tap("ParentsBtn"), "ParentsBtn");
  ASSERT_TRUE(h->PassParentGate());
  h->Frames(2);
  ASSERT_EQ(h->SceneName(), "Scene_Parents");
  h->Wait(0.5);
  EXPECT_EQ(h->Tap("BackBtn"), "BackBtn");
  h->Wait(0.7);
  EXPECT_EQ(h->SceneName(), "Scene_UserData");
}

TEST_F(ParentsPage, EachChildHasTheirOwnPage) {
  // Child 1 uses the files at the top of the data folder, and child 2 those under profiles/2.
  Write(
      dir / "profiles.json",
      R"({"version": 1, "last": 1, "profiles": [{"id": 1, "name": "Mei", "hat": 0}, {"id": 2, "name": "Bo", "hat": 3}]})");
  Write(dir / "profiles/2/History.json", "{\"format\":\"pimo-history\",\"version\":1,\"rounds\":[" +
                                             Round(0, {"sun", "moon", "star"}, "111", 30) +
                                             "],\"days\":[],\"words\":{}}");
  Write(dir / "profiles/2/settings.json", R"({"M2Star5": 2})");
  Start();
  EXPECT_EQ(h->W("ChildName")->Text(), "Mei");
  EXPECT_EQ(Page()["Met"], 4);
  EXPECT_EQ(h->Tap("ChildNext"), "ChildNext");
  const json p = Page();
  EXPECT_EQ(p["ChildId"], 2);
  EXPECT_EQ(h->W("ChildName")->Text(), "Bo");
  EXPECT_EQ(p["Met"], 3);
  // Each word was asked only once, and being known takes two right answers in a row.
  EXPECT_EQ(p["Known"], 0);
  EXPECT_EQ(p["ToPractise"], 0);
  EXPECT_EQ(p["SecondsToday"], 30);
  // The column is the star's number less one, but the row is not the mode's number less one:
  // M2Star5 lights StarCell2_4, while M1Star1 is StarCell0_0 and M4Star2 is StarCell3_1.
  EXPECT_NE(h->W("StarCell2_4")->color, h->W("StarCell2_3")->color);
  // The option is that child's, in their own settings.
  EXPECT_EQ(h->Tap("LetGoBtn"), "LetGoBtn");
  std::map<std::string, int32_t> theirs;
  std::ifstream in(dir / "profiles/2/settings.json");
  // Read from disk straight after the tap, so the choice must already be written. The older
  // M2Star5 entry has to survive that write.
  ASSERT_TRUE(SettingsStore::Parse(std::string(std::istreambuf_iterator<char>(in), {}), theirs));
  EXPECT_EQ(theirs[PlayHistory::kLetGoKey], 2);
  EXPECT_EQ(theirs["M2Star5"], 2);
  EXPECT_FALSE(Prefs::HasKey(PlayHistory::kLetGoKey)) << "the child in play is unchanged";
  EXPECT_EQ(h->Tap("ChildPrev"), "ChildPrev");
  EXPECT_EQ(Page()["ChildId"], 1);
}

TEST_F(ParentsPage, TheOptionGoesRoundOffTwoThreeFive) {
  Start();
  for (int want : {2, 3, 5, 0}) {
    EXPECT_EQ(h->Tap("LetGoBtn"), "LetGoBtn");
    EXPECT_EQ(Page()["LetGo"], want);
    // The fallback of -1 tells a stored 0 from a missing key: switching the option off stores 0.
    EXPECT_EQ(Prefs::GetInt(PlayHistory::kLetGoKey, -1), want);
  }
  EXPECT_FALSE(Prefs::Store().Dirty()) << "saved at once";
}

TEST_F(ParentsPage, SavesThePageAsAPicture) {
  const fs::path pictures = dir / "pictures";
  // Set before Start and cleared after the tap, because the environment belongs to the whole
  // process and would carry over into later tests. The folder does not exist yet, so saving has to
  // create it.
  setenv("PIMO_PICTURES", pictures.c_str(), 1);
  Start();
  EXPECT_EQ(h->Tap("SavePicture"), "SavePicture");
  unsetenv("PIMO_PICTURES");
  const std::string path = Page()["LastPicture"];
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(fs::path(path).parent_path(), pictures);
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // A PNG opens with an 8-byte signature, then the header chunk's length and type at 4 bytes each.
  // Width therefore sits at bytes 16 to 19 and height at 20 to 23, and reading both needs 24
  // bytes.
  ASSERT_GT(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  // PNG numbers have their high byte first. Each char passes through uint8_t so that a byte above
  // 127 is not sign-extended: 720 is stored as 00 02 D0 in its low bytes, and D0 as a signed char
  // would spoil the sum 512 + 208.
  auto be32 = [&](size_t at) {
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
           (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
  };
  EXPECT_EQ(be32(16), 1280u);  // the window's own pixels
  EXPECT_EQ(be32(20), 720u);
  EXPECT_TRUE(h->W("BackBtn")->ActiveSelf()) << "the page's buttons come back after the picture";
}

}  // namespace
