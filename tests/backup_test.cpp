// Kept versions of the settings file and the notebook: every save rotates
// the file it replaces into NAME.1 .. NAME.5, and a file found unreadable
// at start-up is replaced by the newest good copy.
#include <signal.h>
#include <sys/resource.h>

#include "Engine/Store/DataFolder.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/WrongWordData.h"
#include "support/Checks.h"
#include "support/data_fixture.h"

namespace {

// Expected contents come from the stores' own Serialise functions, so each comparison covers the
// whole text of a file, not one value read back from it.
class BackupTest : public DataTest {
 protected:
  std::string SettingsPath() const { return DataPath("settings.json").string(); }
  std::string Backup(const std::string& name, int n) const { return ReadData(name + "." + std::to_string(n)); }
  bool HasBackup(const std::string& name, int n) const {
    return std::filesystem::exists(DataPath(name + "." + std::to_string(n)));
  }

  // Saves version v of the settings: {"Money": v}.
  void SaveMoney(SettingsStore& s, int v) {
    s.SetInt("Money", v);
    // ASSERT_TRUE returns from this helper only; after a failed save the calling test is marked
    // failed but still runs on.
    ASSERT_TRUE(s.Save());
  }
  static std::string MoneyText(int v) { return SettingsStore::Serialise({{"Money", v}}); }

  static std::string NotebookText(const std::string& word) { return WrongWordData::Serialise({{word}, {"意思"}, {1}}); }

  int BadCopies(const std::string& name) const {
    int n = 0;
    // rfind with position 0 can match only at the start of the name, so this is a prefix test, and
    // each true adds 1 to n.
    for (const auto& f : DataFiles()) n += f.rfind(name + ".bad-", 0) == 0;
    return n;
  }
};

TEST_F(BackupTest, RotationKeepsTheFiveVersionsBeforeTheCurrentOne) {
  SettingsStore s;
  s.Open(SettingsPath());
  SaveMoney(s, 0);
  EXPECT_FALSE(HasBackup("settings.json", 1)) << "a first save has nothing to keep";
  // Together with version 0 this makes eight saves: 7 is current, 6 down to 2 fill the five
  // backups, and 0 and 1 have dropped off the end.
  for (int v = 1; v <= 7; ++v) SaveMoney(s, v);
  EXPECT_EQ(ReadData("settings.json"), MoneyText(7));
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(Backup("settings.json", n), MoneyText(7 - n)) << "backup " << n;
  EXPECT_FALSE(HasBackup("settings.json", 6)) << "the oldest is dropped";

  // Saving the same values again is no new version.
  ASSERT_TRUE(s.Save());
  // Had the unchanged save rotated, .1 would now hold version 7 instead of 6.
  EXPECT_EQ(Backup("settings.json", 1), MoneyText(6));
}

TEST_F(BackupTest, ABadCurrentFileIsNeverRotatedIn) {
  SettingsStore s;
  s.Open(SettingsPath());
  SaveMoney(s, 1);
  SaveMoney(s, 2);
  // This is well-formed JSON with a fractional number, so a check of the syntax alone would let it
  // into the backups.
  WriteData("settings.json", "{\"Money\": 2.5}");  // damaged behind the game's back
  SaveMoney(s, 3);
  // Before the damage .1 held version 1. Rotating the damaged file would have put it in .1 and
  // pushed version 1 to .2; version 2 survives nowhere.
  EXPECT_EQ(Backup("settings.json", 1), MoneyText(1));
  EXPECT_FALSE(HasBackup("settings.json", 2));
}

TEST_F(BackupTest, UnreadableSettingsComeBackFromTheNewestGoodBackup) {
  struct Case {
    const char* what;
    std::vector<int> damagedBackups;  // besides the current file
    int expectMoney;                  // 0 = defaults
    const char* expectFrom;
  };
  // Six saves leave version 6 current and version 6 - n in backup n, so with .1 damaged the answer
  // is .2, which holds 4.
  const Case cases[] = {
      {"newest backup good", {}, 5, "settings.json.1"},
      {"newest backup damaged too", {1}, 4, "settings.json.2"},
      {"all but the oldest damaged", {1, 2, 3, 4}, 1, "settings.json.5"},
      {"every backup damaged", {1, 2, 3, 4, 5}, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs an empty folder: a .bad- copy left by the previous case would break the
    // count of one below.
    std::filesystem::remove_all(dir / "data");
    std::filesystem::create_directories(dir / "data");
    {
      SettingsStore s;
      s.Open(SettingsPath());
      for (int v = 1; v <= 6; ++v) SaveMoney(s, v);
    }
    WriteData("settings.json", "{\"Money\": 6");  // cut short
    for (int n : c.damagedBackups) WriteData("settings.json." + std::to_string(n), "garbage");
    // Drops the lines logged so far, so that the single line expected below can only come from the
    // reopening.
    Log::Take();
    SettingsStore again;
    again.Open(SettingsPath());
    EXPECT_EQ(again.GetInt("Money", 0), c.expectMoney);
    auto lines = Log::Take();
    // Must stop the test on failure, because the messages below read lines[0].
    ASSERT_EQ(lines.size(), 1u);
    if (c.expectFrom) {
      EXPECT_TRUE(Logged(lines, "restored from " + DataPath(c.expectFrom).string())) << lines[0];
      EXPECT_EQ(ReadData("settings.json"), MoneyText(c.expectMoney)) << "the restored copy is the current file";
    } else {
      EXPECT_TRUE(Logged(lines, "starting from defaults")) << lines[0];
      // With no good copy left the damaged file is moved aside and nothing is written in its
      // place.
      EXPECT_FALSE(std::filesystem::exists(DataPath("settings.json")));
    }
    EXPECT_EQ(BadCopies("settings.json"), 1) << "the damaged file is kept aside";
  }
}

TEST_F(BackupTest, FailedSaveLeavesFileAndBackupsUntouched) {
  SettingsStore s;
  s.Open(SettingsPath());
  for (int v = 1; v <= 3; ++v) SaveMoney(s, v);
  // Comparing the whole listing also catches a partly written file left behind by the failed save.
  const auto before = DataFiles();
  const std::string current = ReadData("settings.json");
  for (int i = 0; i < 200; ++i) s.SetInt("Stage" + std::to_string(i), i);
  // Starts as true so that the check below also fails if the lambda never runs.
  bool saved = true;
  // The old text would fit under this limit, but the 200 added keys need far more than 64 extra
  // bytes, so the write fails.
  WithFileSizeLimit(current.size() + 64, [&] { saved = s.Save(); });
  EXPECT_FALSE(saved);
  EXPECT_EQ(DataFiles(), before);
  EXPECT_EQ(ReadData("settings.json"), current);
  EXPECT_EQ(Backup("settings.json", 1), MoneyText(2));
  EXPECT_EQ(Backup("settings.json", 2), MoneyText(1));
}

TEST_F(BackupTest, NotebookKeepsVersionsAndComesBackFromThem) {
  const std::string file = WrongWordData::kFileName;
  for (const char* w : {"cat", "dog", "fish"}) {
    WrongWordData::WrongWord() = {{w}, {"意思"}, {1}};
    WrongWordData::SaveData();
  }
  EXPECT_EQ(Backup(file, 1), NotebookText("dog"));
  EXPECT_EQ(Backup(file, 2), NotebookText("cat"));

  // Emptying the notebook is a version too: the words can still come back.
  WrongWordData::deleteAllWordData();
  EXPECT_EQ(ReadData(file), WrongWordData::Serialise(_WrongWordData{}));
  // Three saves and the emptying make four versions: fish is now in .1, dog in .2 and cat in .3.
  EXPECT_EQ(Backup(file, 1), NotebookText("fish"));

  // The current file and the newest backup damaged: the next good one is used.
  WriteData(file, "{\"EnglishList\":[\"cat\"");
  // Valid JSON but an array rather than an object, so it must be passed over as well, leaving dog
  // in .2 as the newest good copy.
  WriteData(file + ".1", "[1,2,3]");
  Log::Take();
  WrongWordData::LoadData();
  EXPECT_EQ(WrongWordData::WrongWord(), (_WrongWordData{{"dog"}, {"意思"}, {1}}));
  auto lines = Log::Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(Logged(lines, "restored from " + DataPath(file + ".2").string())) << lines[0];
  EXPECT_EQ(BadCopies(file), 1);
}

TEST_F(BackupTest, NotebookWriteFailureLeavesBackupsUntouched) {
  const std::string file = WrongWordData::kFileName;
  for (const char* w : {"cat", "dog"}) {
    WrongWordData::WrongWord() = {{w}, {"意思"}, {1}};
    WrongWordData::SaveData();
  }
  const auto before = DataFiles();
  WrongWordData::WrongWord() = {std::vector<std::string>(50, "elephant"), std::vector<std::string>(50, "大象"),
                                std::vector<int>(50, 1)};
  // The words alone take 400 bytes, well past the limit. No result is taken from SaveData here, so
  // the files on disk are the evidence.
  WithFileSizeLimit(NotebookText("dog").size() + 16, [] { WrongWordData::SaveData(); });
  EXPECT_EQ(DataFiles(), before);
  EXPECT_EQ(ReadData(file), NotebookText("dog"));
  EXPECT_EQ(Backup(file, 1), NotebookText("cat"));
}

}  // namespace
