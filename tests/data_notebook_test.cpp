// The wrong-word notebook in memory and in "WrongWords.txt".
#include "Script/Data/WrongWordData.h"
#include "Script/Tool/Tool_TextData.h"
#include "support/data_fixture.h"

// Checks the wrong-word notebook, which is three lists kept in step by index, and its JSON form on
// disk. Adding and deleting change the lists in memory only, while SaveData and LoadData move them
// to and from the file. The tests look at the live lists through one reference and often fill them
// with stale entries first, to see whether a load replaces them. Loading has several outcomes that
// must stay apart: a readable file replaces the lists, a missing one leaves them alone, and a
// damaged one is set aside and gives way to a backup or an empty notebook.
class NotebookTest : public DataTest {
 protected:
  // The reference is bound while the fixture is constructed, before SetUp runs, so it relies on
  // the same notebook staying in place for the whole test. Assigning to book overwrites the live
  // notebook; it does not point the reference elsewhere.
  _WrongWordData& book = WrongWordData::WrongWord();
  static constexpr const char* kFile = "WrongWords.txt";
};

TEST_F(NotebookTest, RepeatedMissesCountUpInPlace) {
  WrongWordData::AddWrongWord("cat", "貓");
  WrongWordData::AddWrongWord("dog", "狗");
  WrongWordData::AddWrongWord("cat", "猫");  // the first meaning stays
  WrongWordData::AddWrongWord("cat", "貓");
  WrongWordData::AddWrongWord("Cat", "貓");  // case matters
  EXPECT_EQ(book.EnglishList, (std::vector<std::string>{"cat", "dog", "Cat"}));
  EXPECT_EQ(book.UserLanList, (std::vector<std::string>{"貓", "狗", "貓"}));
  // "cat" was missed three times, once with another meaning. Entries are matched by the English
  // word alone, so that miss counts too.
  EXPECT_EQ(book.WrongCount, (std::vector<int>{3, 1, 1}));
}

TEST_F(NotebookTest, FullNotebookDropsTheOldest) {
  // 120 entries fill the notebook exactly, so nothing has been dropped yet.
  for (int i = 0; i < 120; ++i) WrongWordData::AddWrongWord("w" + std::to_string(i), "m" + std::to_string(i));
  // The oldest, missed again, keeps its place and is still the first to go.
  WrongWordData::AddWrongWord("w0", "x");
  WrongWordData::AddWrongWord("w0", "x");
  ASSERT_EQ(book.EnglishList.size(), 120u);
  EXPECT_EQ(book.EnglishList.front(), "w0");
  // One miss from the loop and two more make 3.
  EXPECT_EQ(book.WrongCount.front(), 3);

  // A new word in a full notebook pushes out the front entry. w0 goes although it has the most
  // misses, since age decides and not the count.
  WrongWordData::AddWrongWord("new", "新");
  ASSERT_EQ(book.EnglishList.size(), 120u);
  EXPECT_EQ(book.EnglishList.front(), "w1");
  EXPECT_EQ(book.EnglishList.back(), "new");
  EXPECT_EQ(book.UserLanList.back(), "新");
  EXPECT_EQ(book.WrongCount.back(), 1);
  // The front has to leave all three lists, or later entries would show the meaning and count of
  // their neighbours.
  EXPECT_EQ(book.UserLanList.size(), 120u);
  EXPECT_EQ(book.WrongCount.size(), 120u);
}

TEST_F(NotebookTest, Deleting) {
  for (const char* w : {"a", "b", "c", "d"}) WrongWordData::AddWrongWord(w, std::string("m") + w);
  // Deleting by index takes "b" and leaves a, c, d; the call with "d" then deletes by word, with
  // case counting.
  WrongWordData::DelWrongWord(1);
  WrongWordData::DelWrongWord(std::string("d"));
  WrongWordData::DelWrongWord(std::string("D"));  // not there: nothing happens
  // Two entries are left, so 7 and -1 are both outside the list and must change nothing.
  WrongWordData::DelWrongWord(7);
  WrongWordData::DelWrongWord(-1);
  EXPECT_EQ(book.EnglishList, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(book.UserLanList, (std::vector<std::string>{"ma", "mc"}));
  EXPECT_EQ(book.WrongCount.size(), 2u);
}

TEST_F(NotebookTest, FileBytes) {
  WrongWordData::AddWrongWord("cat", "貓");
  WrongWordData::AddWrongWord("cat", "貓");
  WrongWordData::AddWrongWord("cat", "貓");
  WrongWordData::SaveData();
  const std::string expected = R"({"EnglishList":["cat"],"UserLanList":["\u8C93"],"WrongCount":[3]})";
  EXPECT_EQ(expected.size(), 65u);
  EXPECT_EQ(ReadData(kFile), expected);
  // Nothing but the notebook is left in the folder (no temporary files).
  EXPECT_EQ(DataFiles(), std::vector<std::string>{kFile});

  book = {};
  WrongWordData::SaveData();
  // The three lists are written even when empty. Loading depends on that, since a bare "{}" is
  // treated as damage.
  EXPECT_EQ(ReadData(kFile), R"({"EnglishList":[],"UserLanList":[],"WrongCount":[]})");
}

TEST_F(NotebookTest, StringEscapes) {
  struct Case {
    const char* name;
    // This is a std::string and not a char pointer so that a case can hold a zero byte, with its
    // length given.
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"printable ASCII", "Ice cream ~!@#$%^&*()_+{}|:<>?/'`", "\"Ice cream ~!@#$%^&*()_+{}|:<>?/'`\""},
      {"quote and backslash", "say \"hi\" \\o/", R"("say \"hi\" \\o/")"},
      {"short escapes", "\n\r\t\f\b", R"("\n\r\t\f\b")"},
      {"other controls and DEL", std::string("\x01\x1f\x7f\0", 4), R"("\u0001\u001F\u007F\u0000")"},
      {"Latin and CJK", "café 單字", R"("caf\u00E9 \u55AE\u5B57")"},
      {"beyond U+FFFF", "\xF0\x9F\x98\xBA", R"("\uD83D\uDE3A")"},
      {"invalid UTF-8", "a\xFF" "b\xE5\x96", R"("a\uFFFDb\uFFFD\uFFFD")"},
      {"encoded surrogate", "\xED\xA0\x80", R"("\uFFFD\uFFFD\uFFFD")"},
      {"overlong", "\xC0\xAF", R"("\uFFFD\uFFFD")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    // The function adds to the end of out, so out starts empty for the case.
    WrongWordData::AppendJsonString(out, c.in);
    EXPECT_EQ(out, c.out);
  }
}

TEST_F(NotebookTest, SaveAndLoadRoundTrip) {
  const std::vector<std::string> words = {"ice cream", "T-shirt", "\"quoted\"", "emoji\xF0\x9F\x90\xB1", "tab\there"};
  for (const auto& w : words) WrongWordData::AddWrongWord(w, "意思" + w);
  // The second miss raises the count to 2 and must not replace the meaning with the empty one.
  WrongWordData::AddWrongWord("T-shirt", "");
  WrongWordData::SaveData();
  std::string text = ReadData(kFile);
  for (unsigned char ch : text) EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << int(ch);

  // auto drops the reference and makes a copy, which the next line's clearing does not touch.
  auto saved = book;
  book = {};
  WrongWordData::LoadData();
  EXPECT_EQ(book, saved);
  EXPECT_TRUE(GameData::Current().IfLoadWrongBook);
}

TEST_F(NotebookTest, ReadsHandWrittenFiles) {
  struct Case {
    const char* name;
    std::string text;
    _WrongWordData expected;
  };
  const _WrongWordData catDog{{"cat", "dog"}, {"貓", "狗"}, {3, 1}};
  // These differ from the game's own output but say the same: other spacing and order, small hex
  // digits, unescaped text, extra members. 3.0 is accepted as the whole number 3, while the broken
  // files below include 1.5.
  const Case cases[] = {
      {"spaced out",
       " {\n  \"EnglishList\" : [ \"cat\" , \"dog\" ],\n\t\"UserLanList\": [\"\\u8C93\", \"\\u72D7\"],\r\n "
       "\"WrongCount\": [3, 1]\n}\n",
       catDog},
      {"members reordered", R"({"WrongCount":[3,1],"UserLanList":["\u8c93","\u72d7"],"EnglishList":["cat","dog"]})",
       catDog},
      {"raw UTF-8", "{\"EnglishList\":[\"cat\",\"dog\"],\"UserLanList\":[\"貓\",\"狗\"],\"WrongCount\":[3,1]}", catDog},
      {"unknown members",
       R"({"Version":2,"EnglishList":["cat","dog"],"Extra":{"a":[1]},"UserLanList":["貓","狗"],"WrongCount":[3.0,1]})",
       catDog},
      {"byte-order mark",
       "\xEF\xBB\xBF{\"EnglishList\":[\"cat\",\"dog\"],\"UserLanList\":[\"貓\",\"狗\"],\"WrongCount\":[3,1]}", catDog},
      {"surrogate pair",
       R"({"EnglishList":["cat"],"UserLanList":["\ud83d\ude3a"],"WrongCount":[1]})",
       {{"cat"}, {"\xF0\x9F\x98\xBA"}, {1}}},
      {"empty lists", R"({"EnglishList":[],"UserLanList":[],"WrongCount":[]})", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteData(kFile, c.text);
    // The stale entry shows that a load replaces the notebook and does not add to it; the empty
    // lists have to clear it as well.
    book = {{"stale"}, {"舊"}, {1}};
    Log::Take();
    WrongWordData::LoadData();
    EXPECT_EQ(book, c.expected);
    // The file is still alone under its own name, so it was not taken for damage.
    EXPECT_EQ(DataFiles(), std::vector<std::string>{kFile});
  }
}

// Words renamed in the word lists since a notebook was saved are read under
// their new spelling, so their picture and voice are found again.
TEST_F(NotebookTest, OldSpellingsOfRenamedWordsAreReadAsTheNewWords) {
  // Entries that end up with the same word are merged into the first one's place, keep its meaning
  // and add their counts: spaceship 1 and ufo 3 become UFO 4. The sum stops at the largest int, so
  // 2147483647 + 1 + 1 stays 2147483647. Matching is exact, which is why "Wood" and "Tv" stay as
  // they are.
  const std::pair<const char*, _WrongWordData> cases[] = {
      {R"({"EnglishList":["cat","wood","ufo"],"UserLanList":["貓","木頭","幽浮"],"WrongCount":[1,2,3]})",
       {{"cat", "log", "UFO"}, {"貓", "木頭", "幽浮"}, {1, 2, 3}}},
      // a word renamed twice, and both its old spellings in one notebook
      {R"({"EnglishList":["spaceship","ping pong","ufo","pepper","footprint","artist"],"UserLanList":["a","b","c","d","e","f"],"WrongCount":[1,2,3,4,5,6]})",
       {{"UFO", "ping-pong", "chili", "footprints", "painter"}, {"a", "b", "d", "e", "f"}, {4, 2, 4, 5, 6}}},
      // both spellings: one entry, in the first one's place, misses added up
      {R"({"EnglishList":["log","cat","wood"],"UserLanList":["原木","貓","木頭"],"WrongCount":[2,1,5]})",
       {{"log", "cat"}, {"原木", "貓"}, {7, 1}}},
      {R"({"EnglishList":["wood","log","wood"],"UserLanList":["a","b","c"],"WrongCount":[2147483647,1,1]})",
       {{"log"}, {"a"}, {2147483647}}},
      // new spellings with capitals, a hyphen, a longer name
      {R"({"EnglishList":["tv","yoyo","police","red packet","TV","santa"],"UserLanList":["電視","溜溜球","警察","紅包","电视","聖誕老人"],"WrongCount":[1,2,3,4,5,1]})",
       {{"TV", "yo-yo", "police officer", "red envelope", "Santa"},
        {"電視", "溜溜球", "警察", "紅包", "聖誕老人"},
        {6, 2, 3, 4, 1}}},
      // only whole words are renamed
      {R"({"EnglishList":["woods","Wood","police car","Tv"],"UserLanList":["a","b","c","d"],"WrongCount":[1,1,1,1]})",
       {{"woods", "Wood", "police car", "Tv"}, {"a", "b", "c", "d"}, {1, 1, 1, 1}}},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    WriteData(kFile, text);
    WrongWordData::LoadData();
    EXPECT_EQ(book, expected);
  }
  // A miss of the renamed word after loading counts up the same entry.
  WriteData(kFile, R"({"EnglishList":["wood"],"UserLanList":["木頭"],"WrongCount":[1]})");
  // The entry is already called "log" in memory after this load, so the miss below finds it and
  // makes the count 1 + 1 = 2.
  WrongWordData::LoadData();
  WrongWordData::AddWrongWord("log", "木頭");
  EXPECT_EQ(book, (_WrongWordData{{"log"}, {"木頭"}, {2}}));
}

TEST_F(NotebookTest, UnevenListsKeepTheCompleteEntries) {
  // The shortest list decides: lengths 3, 2 and 4 keep two entries. A missing WrongCount counts as
  // length 0, so nothing is kept.
  const std::pair<const char*, _WrongWordData> cases[] = {
      {R"({"EnglishList":["a","b","c"],"UserLanList":["A","B"],"WrongCount":[1,2,3,4]})", {{"a", "b"}, {"A", "B"}, {1, 2}}},
      {R"({"EnglishList":["a","b"],"UserLanList":["A","B"]})", {}},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    WriteData(kFile, text);
    Log::Take();
    WrongWordData::LoadData();
    EXPECT_EQ(book, expected);
    EXPECT_TRUE(Logged(Log::Take(), "different lengths"));
    // Adding afterwards keeps the three lists in step.
    WrongWordData::AddWrongWord("z", "Z");
    // Had the load left the lists uneven, the new word's parts would land at different indexes.
    EXPECT_EQ(book.EnglishList.size(), book.WrongCount.size());
    EXPECT_EQ(book.UserLanList.size(), book.WrongCount.size());
  }
}

TEST_F(NotebookTest, BrokenFileIsMovedAsideAndTheNotebookStartsEmpty) {
  // Damage covers more than broken syntax: a wrong type, a count that is not whole or does not fit
  // an int, half a surrogate pair and invalid UTF-8 all condemn the whole file, even if other
  // parts could be read.
  const char* cases[] = {
      "not json",
      R"({"EnglishList":["cat"],"UserLanList":["貓"],"WrongCount":[3])",  // cut short
      R"(["cat","貓",3])", R"("cat")", R"({"EnglishList":"cat","UserLanList":["貓"],"WrongCount":[3]})",
      R"({"EnglishList":[7],"UserLanList":["貓"],"WrongCount":[3]})",
      R"({"EnglishList":["cat"],"UserLanList":["貓"],"WrongCount":["3"]})",
      R"({"EnglishList":["cat"],"UserLanList":["貓"],"WrongCount":[1.5]})",
      R"({"EnglishList":["cat"],"UserLanList":["貓"],"WrongCount":[99999999999]})",
      R"({"EnglishList":["cat"],"UserLanList":["\ud800"],"WrongCount":[3]})",
      "{\"EnglishList\":[\"c\xFFt\"],\"UserLanList\":[\"x\"],\"WrongCount\":[3]}", R"({"EnglishList":null})",
      // Nothing the game writes: an empty notebook is written with its lists.
      " \n\t ", "{}",
      R"({"Money": 300, "LastStage": 5})",  // a settings file copied over it
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    // The case before left two files behind, and the count of one below needs an empty folder.
    std::filesystem::remove_all(dir / "data");
    std::filesystem::create_directories(dir / "data");
    WriteData(kFile, text);
    book = {{"stale"}, {"舊"}, {1}};
    Log::Take();
    WrongWordData::LoadData();
    EXPECT_EQ(book, _WrongWordData{});
    EXPECT_TRUE(GameData::Current().IfLoadWrongBook);
    EXPECT_TRUE(Logged(Log::Take(), "moved aside"));
    // The player's file is kept, byte for byte, under another name; the
    // next save writes a fresh notebook beside it.
    auto files = DataFiles();
    ASSERT_EQ(files.size(), 1u);
    // The new name is left open; it only has to differ from the notebook's.
    EXPECT_NE(files[0], kFile);
    EXPECT_EQ(ReadData(files[0]), text);
    WrongWordData::AddWrongWord("dog", "狗");
    WrongWordData::SaveData();
    EXPECT_EQ(DataFiles().size(), 2u);
    // files was listed before the save, so files[0] still names the set-aside file, which the save
    // must not have touched.
    EXPECT_EQ(ReadData(files[0]), text);
  }
}

TEST_F(NotebookTest, FileTooLargeToReadIsMovedAsideToo) {
  // 9u << 20 is 9,437,184 bytes, all spaces.
  const std::string huge(9u << 20, ' ');
  WriteData(kFile, huge);
  book = {{"stale"}, {"舊"}, {1}};
  WrongWordData::LoadData();
  EXPECT_EQ(book, _WrongWordData{});
  auto files = DataFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_NE(files[0], kFile);
  // The full size shows that the file was moved whole and not cut off.
  EXPECT_EQ(std::filesystem::file_size(DataPath(files[0])), huge.size());
}

TEST_F(NotebookTest, MissingFileLeavesTheNotebookInMemory) {
  WrongWordData::AddWrongWord("cat", "貓");
  auto before = book;
  // No file is not damage: the words added since the start stay, and the notebook still counts as
  // loaded.
  WrongWordData::LoadData();  // no file yet
  EXPECT_EQ(book, before);
  EXPECT_TRUE(GameData::Current().IfLoadWrongBook);
}

// A notebook the game could not have written is damage, whatever it looks
// like: the good copy of an earlier save comes back, the file is kept aside.
TEST_F(NotebookTest, BlankOrForeignFileBringsBackTheBackup) {
  // Serialise turns a notebook given to it into text, so the backup can be written without
  // touching the live one.
  const std::string good = WrongWordData::Serialise({{"cat"}, {"貓"}, {2}});
  for (const char* text : {" \n", "{}", R"({"Money": 300, "UserLan": 1})"}) {
    SCOPED_TRACE(text);
    std::filesystem::remove_all(dir / "data");
    std::filesystem::create_directories(dir / "data");
    WriteData(kFile, text);
    // The backup is looked for under the notebook's name with ".1" added.
    WriteData(std::string(kFile) + ".1", good);
    WrongWordData::LoadData();
    EXPECT_EQ(book.EnglishList, std::vector<std::string>{"cat"});
    // The backup's text is put back under the main name as well, not only read into memory.
    EXPECT_EQ(ReadData(kFile), good);
    // The three are the restored notebook, its backup and the damaged file.
    EXPECT_EQ(DataFiles().size(), 3u) << "the damaged file is kept aside";
  }
}

TEST_F(NotebookTest, DeleteAllLeavesAnEmptyNotebook) {
  WrongWordData::AddWrongWord("cat", "貓");
  WrongWordData::SaveData();
  WrongWordData::deleteAllWordData();
  EXPECT_EQ(book, _WrongWordData{});
  ASSERT_TRUE(std::filesystem::exists(DataPath(kFile)));
  // Never an empty file: 0 bytes is what damage looks like.
  EXPECT_EQ(ReadData(kFile), WrongWordData::Serialise(_WrongWordData{}));
  WrongWordData::LoadData();
  EXPECT_EQ(book, _WrongWordData{});
}

TEST_F(NotebookTest, TextFilesInTheDataFolder) {
  // A missing file gives nullopt, while the empty file further down gives an empty string; callers
  // can tell the two apart.
  EXPECT_EQ(Tool_TextData::LoadTextFile("note.txt"), std::nullopt);
  EXPECT_TRUE(Tool_TextData::SaveTextFile("note.txt", "第一行\nsecond"));
  EXPECT_EQ(Tool_TextData::LoadTextFile("note.txt"), std::optional<std::string>("第一行\nsecond"));
  EXPECT_TRUE(Tool_TextData::SaveTextFile("note.txt", ""));
  EXPECT_EQ(Tool_TextData::LoadTextFile("note.txt"), std::optional<std::string>(""));
  // Names that would leave the folder are refused, not written.
  Log::Take();
  EXPECT_FALSE(Tool_TextData::SaveTextFile("../escape.txt", "x"));
  // This is where "../" would lead from the data folder, so the check looks at the very place a
  // stray write would land.
  EXPECT_FALSE(std::filesystem::exists(dir / "escape.txt"));
  EXPECT_FALSE(Log::Take().empty());
}
