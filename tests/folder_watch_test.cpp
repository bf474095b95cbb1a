// The platform hears of every change of the data folder (a web page stores
// the folder only when told; a change it misses is progress lost on the next
// reload), and of every file made for the player to take away.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Script/Data/ProgressTransfer.h"
#include "Script/Data/WrongWordData.h"
#include "support/data_fixture.h"

namespace {

// Counts the data folder's change notices and collects the paths offered to the player, through a
// watcher that lives as long as one test. The tests then make changes or exports and read the two
// members back.
class FolderWatchTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    // Set after the base set-up, so only what the test itself does is counted.
    DataFolder::SetWatcher({[this] { ++changes; }, [this](const std::string& p) { offered.push_back(p); }});
  }
  void TearDown() override {
    // Both callbacks hold this fixture's address, so they are taken out before the fixture goes
    // away.
    DataFolder::SetWatcher({});
    DataTest::TearDown();
  }

  int changes = 0;
  std::vector<std::string> offered;
};

TEST_F(FolderWatchTest, EveryWayOfChangingTheFolderIsHeard) {
  const auto isText = [](const std::string&) { return true; };
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // The order matters for a.txt: it is written, replaced so that a backup exists, moved aside, and
  // only then is it missing and able to be restored.
  const std::vector<Case> cases = {
      {"a file written", [] { DataFolder::WriteText("a.txt", "one"); }},
      {"a file replaced, keeping backups", [&] { DataFolder::WriteTextKeepingBackups("a.txt", "two", isText); }},
      {"a bad file moved aside", [] { DataFolder::MoveAside("a.txt"); }},
      {"a backup brought back", [&] { DataFolder::RestoreIfMissing(DataFolder::PathOf("a.txt"), isText); }},
      {"files written together",
       [&] {
         DataFolder::WriteTogether(
             {{DataFolder::PathOf("b.txt"), "b", isText}, {DataFolder::PathOf("c.txt"), "c", isText}});
       }},
      {"the notebook saved",
       [] {
         WrongWordData::AddWrongWord("dog", "狗");
         WrongWordData::SaveData();
       }},
      {"the settings saved",
       [] {
         Prefs::SetInt("Money", 5);
         Prefs::Save();
       }},
      {"a subfolder made", [] { DataFolder::UseSubfolder("profiles/2"); }},
  };
  for (const Case& c : cases) {
    // Reset for each case, so an earlier change cannot pass for a later one.
    changes = 0;
    c.change();
    EXPECT_GT(changes, 0) << c.what;
  }
  // The list is never cleared in the loop, so this one check covers every case above.
  EXPECT_TRUE(offered.empty()) << "saves are not the player's to take";
}

TEST_F(FolderWatchTest, AnExportIsOfferedToThePlayerOnlyWhenWritten) {
  const std::string file = DataFolder::PathOf("pimo-progress-1.json");
  ASSERT_TRUE(ProgressTransfer::Export(file).ok);
  EXPECT_EQ(offered, std::vector<std::string>{file});
  EXPECT_GT(changes, 0);

  offered.clear();
  const std::string folder = DataFolder::PathOf("pimo-progress-2.json");
  // A folder already standing under the target name makes the export fail, since no file can be
  // written there.
  std::filesystem::create_directories(folder);
  EXPECT_FALSE(ProgressTransfer::Export(folder).ok);
  EXPECT_TRUE(offered.empty()) << "nothing to take from a failed export";
}

}  // namespace
