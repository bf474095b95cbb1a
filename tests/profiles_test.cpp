// Player profiles: a single player's folder is the first profile as it is,
// every other profile keeps its own store and notebook.
#include "Script/Data/Profiles.h"
#include "Script/Data/WrongWordData.h"
#include "support/data_fixture.h"

namespace {

namespace fs = std::filesystem;

// Leaves a lone player's files on disk but opens no profile, so each test calls Restart() before
// it reads Prefs or the notebook.
class ProfilesTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    // A single player's folder from before profiles existed.
    WriteData("settings.json", SettingsStore::Serialise({{"Money", 300}, {"CatDeco", 4}}));
    // Kept as text so that a test can later compare the file on disk with it byte for byte.
    notebook = WrongWordData::Serialise({{"cat"}, {"貓"}, {2}});
    WriteData(WrongWordData::kFileName, notebook);
    // The notebook in memory is shared by all tests and outlives each one. It is emptied so that
    // words can only come from this test's files.
    WrongWordData::WrongWord() = {};
  }

  // As at the next start of the game.
  void Restart() {
    // A fresh store drops values that were never saved, so what a test reads after this came from
    // disk. OpenLast must run before LoadData, because the profile in use decides which notebook
    // is read.
    mine = std::make_unique<SettingsStore>();
    WrongWordData::WrongWord() = {};
    Profiles::OpenLast(*mine);
    WrongWordData::LoadData();
  }

  std::unique_ptr<SettingsStore> mine = std::make_unique<SettingsStore>();
  std::string notebook;
};

TEST_F(ProfilesTest, ASinglePlayersFolderIsTheFirstProfileUntouched) {
  // Listed before Restart(), so that opening the folder is held to writing nothing, as well as the
  // switch to the profile already in use.
  const auto before = DataFiles();
  Restart();
  ASSERT_EQ(Profiles::List().size(), 1u);
  EXPECT_EQ(Profiles::Current(), 1);
  EXPECT_EQ(mine->Path(), DataPath("settings.json").string());
  EXPECT_EQ(Prefs::GetInt("Money"), 300);
  EXPECT_EQ(WrongWordData::WrongWord().EnglishList, std::vector<std::string>{"cat"});
  ASSERT_TRUE(Profiles::Switch(1, *mine));
  EXPECT_EQ(DataFiles(), before) << "no list, no folder: nothing new for a single player";
}

TEST_F(ProfilesTest, TwoProfilesKeepTheirOwnCoinsAndNotebooks) {
  Restart();
  const int mia = Profiles::Add("Mia 小美", 7);
  ASSERT_EQ(mia, 2);
  ASSERT_TRUE(Profiles::Switch(mia, *mine));
  EXPECT_EQ(Prefs::GetInt("Money"), 0) << "a new child starts from nothing";
  EXPECT_TRUE(WrongWordData::WrongWord().EnglishList.empty());
  Prefs::SetInt("Money", 50);
  ASSERT_TRUE(Prefs::Save());
  WrongWordData::AddWrongWord("dog", "狗");
  WrongWordData::SaveData();
  EXPECT_TRUE(fs::exists(DataPath("profiles/2/settings.json")));
  EXPECT_TRUE(fs::exists(DataPath("profiles/2/" + std::string(WrongWordData::kFileName))));

  // No LoadData() follows, so the switch itself has to bring back both the coins and the word
  // list.
  ASSERT_TRUE(Profiles::Switch(1, *mine));
  EXPECT_EQ(Prefs::GetInt("Money"), 300);
  EXPECT_EQ(WrongWordData::WrongWord().EnglishList, std::vector<std::string>{"cat"});
  EXPECT_EQ(ReadData(WrongWordData::kFileName), notebook) << "the first profile's notebook is untouched";

  ASSERT_TRUE(Profiles::Switch(mia, *mine));
  Restart();  // the last chosen profile opens again
  EXPECT_EQ(Profiles::Current(), mia);
  EXPECT_EQ(Prefs::GetInt("Money"), 50);
  EXPECT_EQ(WrongWordData::WrongWord().EnglishList, std::vector<std::string>{"dog"});
  ASSERT_EQ(Profiles::List().size(), 2u);
  EXPECT_EQ(Profiles::List()[1], (ProfileInfo{2, "Mia 小美", 7}));
}

TEST_F(ProfilesTest, RemovingKeepsTheFilesAside) {
  Restart();
  const int mia = Profiles::Add("Mia", 1);
  ASSERT_TRUE(Profiles::Switch(mia, *mine));
  Prefs::SetInt("Money", 50);
  ASSERT_TRUE(Prefs::Save());

  EXPECT_FALSE(Profiles::Remove(1, *mine)) << "the data folder's own files are not a folder to move";
  ASSERT_TRUE(Profiles::Remove(mia, *mine));
  EXPECT_EQ(Profiles::Current(), 1) << "removing the profile in use goes back to the first";
  EXPECT_EQ(Prefs::GetInt("Money"), 300);
  EXPECT_FALSE(fs::exists(DataPath("profiles/2")));
  // The end of the new folder name varies, so it is found by its beginning: rfind from position 0
  // can match only at the start.
  std::vector<fs::path> aside;
  for (const auto& e : fs::directory_iterator(DataPath("profiles")))
    if (e.path().filename().string().rfind("2.removed-", 0) == 0) aside.push_back(e.path());
  ASSERT_EQ(aside.size(), 1u);
  // ReadData takes a path inside the data folder, so the full path found above is made relative to
  // it first.
  EXPECT_EQ(SettingsStore::Serialise({{"Money", 50}}),
            ReadData(fs::relative(aside[0], dir / "data") / "settings.json"));

  // The id is free again, and a new child there starts from nothing.
  ASSERT_EQ(Profiles::Add("Leo", 0), 2);
  ASSERT_TRUE(Profiles::Switch(2, *mine));
  EXPECT_EQ(Prefs::GetInt("Money"), 0);
  Restart();
  EXPECT_EQ(Profiles::List().size(), 2u);
  EXPECT_EQ(Profiles::Find(2)->name, "Leo");
}

TEST_F(ProfilesTest, LimitsNamesAndHats) {
  Restart();
  EXPECT_EQ(Profiles::Add("A", 0), 2);
  // 32 is the highest hat accepted; 33 and -1 are refused below.
  EXPECT_EQ(Profiles::Add("B", 32), 3);
  EXPECT_EQ(Profiles::Add("C", 1), 4);
  EXPECT_EQ(Profiles::Add("D", 1), 0) << "four at most";
  // Brings the list down to three. With four, every Add below would fail for lack of room and
  // prove nothing about names or hats.
  ASSERT_TRUE(Profiles::Remove(3, *mine));
  // In order: empty, only blanks, 41 bytes long, a line break, a UTF-8 lead byte with nothing
  // after it, and a byte that UTF-8 never uses.
  for (const std::string& bad : {std::string(""), std::string("   "), std::string(41, 'x'), std::string("a\nb"),
                                 std::string("caf\xc3"), std::string("\xff")}) {
    EXPECT_EQ(Profiles::Add(bad, 0), 0) << bad;
    EXPECT_FALSE(Profiles::Rename(2, bad)) << bad;
  }
  EXPECT_EQ(Profiles::Add("E", 33), 0) << "no such hat";
  EXPECT_EQ(Profiles::Add("E", -1), 0);
  EXPECT_FALSE(Profiles::SetHat(2, 33));
  EXPECT_FALSE(Profiles::Rename(3, "gone"));
  ASSERT_TRUE(Profiles::Rename(1, "大哥"));
  ASSERT_TRUE(Profiles::SetHat(4, 9));
  // Reads the list from disk again, so the new name and hat must already have been saved. The ids
  // stay 1, 2 and 4: the gap left by 3 is not closed up.
  Profiles::Load();
  ASSERT_EQ(Profiles::List().size(), 3u);
  EXPECT_EQ(Profiles::List()[0], (ProfileInfo{1, "大哥", 0}));
  EXPECT_EQ(Profiles::List()[1], (ProfileInfo{2, "A", 0}));
  EXPECT_EQ(Profiles::List()[2], (ProfileInfo{4, "C", 9}));
}

TEST_F(ProfilesTest, ADamagedListComesBackFromABackupOrFromTheFolders) {
  Restart();
  ASSERT_EQ(Profiles::Add("Mia", 2), 2);
  ASSERT_EQ(Profiles::Add("Leo", 3), 3);  // the list's second save keeps the first as a backup
  // Gives Leo a folder with settings in it, which the last part of this test needs. Mia is never
  // switched to and gets none.
  ASSERT_TRUE(Profiles::Switch(3, *mine));
  ASSERT_TRUE(Prefs::Save());

  WriteData(Profiles::kIndexFile, "{\"profiles\": [");
  // Takes out earlier messages, so that the one found next comes from this Load().
  Log::Take();
  Profiles::Load();
  EXPECT_TRUE(Logged(Log::Take(), "restored from"));
  EXPECT_EQ(Profiles::List().size(), 3u);

  // With every numbered backup gone, the folders are the only source left. Removing a file that
  // does not exist is no error here.
  for (int n = 1; n <= DataFolder::kBackupCount; ++n)
    fs::remove(DataPath(std::string(Profiles::kIndexFile) + "." + std::to_string(n)));
  WriteData(Profiles::kIndexFile, "garbage");
  Profiles::Load();
  ASSERT_EQ(Profiles::List().size(), 2u) << "Mia never played: only Leo's folder is there";
  EXPECT_EQ(Profiles::List()[1].id, 3);
}

}  // namespace
