// The settings store and the data folder: defaults, round trips, bad files
// moved aside, failed writes that keep the old file, and saves that survive
// being killed at any moment.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "Engine/Core/Log.h"
#include "Engine/Store/DataFolder.h"
#include "Engine/Store/SettingsStore.h"
#include "support/Checks.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own empty folder, and `file` names a settings file in it that does not exist
// yet, so a test starts from a missing file unless it writes one. The log is emptied and its echo
// turned off in SetUp, so a later Log::Take() holds only what the test itself caused.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/pimo-store-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    file = dir + "/settings.json";
    Log::SetEcho(false);
    Log::Take();
  }
  void TearDown() override {
    std::error_code ec;
    // Rights come back before the removal: a test that stopped early with the folder read-only
    // would otherwise leave files that cannot be deleted. The error_code forms keep a failure here
    // from throwing out of the teardown.
    fs::permissions(dir, fs::perms::owner_all, ec);
    fs::remove_all(dir, ec);
    Log::SetEcho(true);
  }

  // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
  // before the caller's next line opens it.
  void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  // A file that is missing reads as an empty string, the same as an empty file; use Files() to
  // tell the two apart.
  std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Lists whatever is in the folder, temporary and moved-aside files included, so comparing the
  // whole list also catches leftovers. Directory order is unspecified, hence the sort.
  std::vector<std::string> Files() {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string dir, file;
};

// all_of is true for an empty range, so without the empty check a name ending in a bare "-" would
// pass as numbered.
bool AllDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// NAME.bad-YYYYMMDD-HHMMSS or NAME.bad-YYYYMMDD-HHMMSS-N
bool IsAsideName(const std::string& name, const std::string& original) {
  // With the prefix cut off, a rest such as 00000000-000000-2 has 17 characters: 8 digits, a dash
  // at index 8, 6 digits from index 9, a dash at index 15, then the number. Only the shape is
  // checked, not whether the digits form a real date.
  const std::string prefix = original + ".bad-";
  if (name.rfind(prefix, 0) != 0) return false;
  std::string rest = name.substr(prefix.size());
  // The length is tested first because rest[8] and substr(9, 6) rely on it; substr throws when its
  // start lies past the end.
  if (rest.size() < 15 || rest[8] != '-' || !AllDigits(rest.substr(0, 8)) || !AllDigits(rest.substr(9, 6)))
    return false;
  if (rest.size() == 15) return true;
  // More than 15 characters are left here, so index 15 exists. If the dash is the last one,
  // substr(16) is empty and AllDigits refuses it.
  return rest[15] == '-' && AllDigits(rest.substr(16));
}

TEST_F(StoreTest, MissingFileStartsEmptyAndReadsDefaults) {
  SettingsStore s;
  s.Open(file);
  EXPECT_TRUE(s.All().empty());
  EXPECT_FALSE(s.HasKey("Money"));
  EXPECT_EQ(s.GetInt("Money"), 0);
  EXPECT_EQ(s.GetInt("VolBG", 1), 1);
  EXPECT_FALSE(s.Dirty());
  // A missing file is the normal first start and logs nothing, unlike a bad file, which logs one
  // entry.
  EXPECT_TRUE(Log::Take().empty());
  EXPECT_TRUE(Files().empty()) << "opening must not create the file";
}

TEST_F(StoreTest, SetGetDeleteAndDirtyFlag) {
  SettingsStore s;
  s.Open(file);
  s.SetInt("Money", 0);
  EXPECT_TRUE(s.HasKey("Money")) << "a stored zero is still a key";
  // The fallback 7 must not appear: it stands in for an absent key, not for a zero.
  EXPECT_EQ(s.GetInt("Money", 7), 0);
  EXPECT_TRUE(s.Dirty());
  ASSERT_TRUE(s.Save());
  EXPECT_FALSE(s.Dirty());

  // The save above cleared the flag, so this shows whether storing an equal value sets it again.
  s.SetInt("Money", 0);
  EXPECT_FALSE(s.Dirty()) << "writing the same value changes nothing";
  s.SetInt("Money", -5);
  EXPECT_EQ(s.GetInt("Money"), -5);
  EXPECT_TRUE(s.Dirty());

  s.DeleteKey("Money");
  EXPECT_FALSE(s.HasKey("Money"));
  EXPECT_EQ(s.GetInt("Money", 3), 3);
  s.DeleteKey("NeverThere");  // harmless

  s.SetInt("a", 1);
  s.SetInt("b", 2);
  s.DeleteAll();
  EXPECT_TRUE(s.All().empty());
}

TEST_F(StoreTest, SaveAndReopenKeepsEveryValue) {
  SettingsStore s;
  s.Open(file);
  s.SetInt("Money", 1234);
  // Both ends of the int32 range, a zero, a non-ASCII name and a name with quotes and a line
  // break: the last needs escaping on the way out and undoing on the way in for the maps to
  // compare equal.
  s.SetInt("Min", INT32_MIN);
  s.SetInt("Max", INT32_MAX);
  s.SetInt("Stage1", 0);
  s.SetInt("名字", -1);
  s.SetInt("with \"quote\"\n", 9);
  ASSERT_TRUE(s.Save());

  SettingsStore again;
  again.Open(file);
  EXPECT_EQ(again.All(), s.All());
  EXPECT_TRUE(Log::Take().empty());
  EXPECT_EQ(Files(), std::vector<std::string>{"settings.json"}) << "no temporary file is left behind";

  // A second save replaces the file rather than appending to it.
  again.DeleteKey("Money");
  ASSERT_TRUE(again.Save());
  SettingsStore third;
  third.Open(file);
  EXPECT_FALSE(third.HasKey("Money"));
  EXPECT_EQ(third.GetInt("Max"), INT32_MAX);
}

TEST_F(StoreTest, ParseAcceptsOnlyFlatObjectsOfInt32) {
  struct Case {
    const char* text;
    bool ok;
  };
  // 2147483647 is the greatest int32 and passes; one more fails. 18446744073709551615 is 2^64 - 1,
  // which would turn into -1 if merely cut to 32 bits. 1.0 and 1e3 are whole in value but still
  // refused, so it is the way a number is written that counts. The last rows refuse text after a
  // complete object.
  const Case cases[] = {
      {"{}", true},
      {" \n{ \"a\" : 1 ,\"b\":-2 }\n", true},
      {"{\"a\":2147483647,\"b\":-2147483648}", true},
      {"{\"a\":2147483648}", false},
      {"{\"a\":-2147483649}", false},
      {"{\"a\":18446744073709551615}", false},
      {"{\"a\":1.5}", false},
      {"{\"a\":1.0}", false},
      {"{\"a\":1e3}", false},
      {"{\"a\":\"1\"}", false},
      {"{\"a\":true}", false},
      {"{\"a\":null}", false},
      {"{\"a\":{\"b\":1}}", false},
      {"{\"a\":[1]}", false},
      {"[1,2]", false},
      {"7", false},
      {"", false},
      {"{\"a\":1", false},
      {"{\"a\":1} trailing", false},
      {"{\"a\":1}{\"b\":2}", false},
  };
  for (const auto& c : cases) {
    // The entry put in beforehand makes a half-done parse visible. It is checked only for refused
    // texts; what a successful parse does with old entries is not tested here.
    std::map<std::string, int32_t> out{{"old", 1}};
    EXPECT_EQ(SettingsStore::Parse(c.text, out), c.ok) << c.text;
    if (!c.ok) {
      EXPECT_EQ(out.count("old"), 1u) << "a failed parse leaves the output alone: " << c.text;
    }
  }
  std::map<std::string, int32_t> out;
  ASSERT_TRUE(SettingsStore::Parse("{\"a\":2147483647,\"b\":-2147483648}", out));
  EXPECT_EQ(out["a"], INT32_MAX);
  EXPECT_EQ(out["b"], INT32_MIN);

  // Deep nesting is refused at once instead of recursing.
  EXPECT_FALSE(SettingsStore::Parse(std::string(200000, '['), out));
  // Here the nesting starts inside a value, so looking at the first character alone would not be
  // enough to refuse it.
  EXPECT_FALSE(SettingsStore::Parse("{\"a\":" + std::string(200000, '{'), out));
}

TEST_F(StoreTest, BadFileIsMovedAsideAndTheStoreStartsEmpty) {
  // With a fixed seed mt19937 gives the same sequence everywhere, so the 512 noise bytes are the
  // same in each run and a failure can be repeated.
  std::mt19937 rng(42);
  std::string noise(512, '\0');
  for (auto& ch : noise) ch = static_cast<char>(rng());
  // Well-formed JSON with one valid key, padded by 1 MiB and 16 spaces, so its size is the only
  // ground for refusing it.
  std::string huge = "{\"a\":1" + std::string((1u << 20) + 16, ' ') + "}";

  struct Case {
    const char* what;
    std::string bytes;
  };
  // 4294967296 is 2^32, which would pass as 0 if it were cut to 32 bits.
  const Case cases[] = {
      {"not JSON", "Money=10"},
      {"JSON array", "[1,2,3]"},
      {"float value", "{\"Money\":10.5}"},
      {"value over int32", "{\"Money\":4294967296}"},
      {"string value", "{\"Money\":\"10\"}"},
      {"empty file", ""},
      {"truncated file", "{\"Money\":10,\"Stage1\":"},
      {"random bytes", noise},
      {"huge file", huge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the previous case's moved-aside copy and saved file, as the count of names below must
    // be 1.
    for (auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    Write(file, c.bytes);
    Log::Take();

    SettingsStore s;
    s.Open(file);
    EXPECT_TRUE(s.All().empty());
    EXPECT_EQ(s.GetInt("Money", -1), -1);
    EXPECT_EQ(Log::Take().size(), 1u);

    // A single name means the file was renamed and not copied: settings.json itself must be gone.
    auto names = Files();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(IsAsideName(names[0], "settings.json")) << names[0];
    EXPECT_EQ(Read(dir + "/" + names[0]), c.bytes) << "the bad file is kept as it was";

    // The fresh store saves normally over the now empty name.
    s.SetInt("Money", 3);
    ASSERT_TRUE(s.Save());
    SettingsStore again;
    again.Open(file);
    EXPECT_EQ(again.GetInt("Money"), 3);
  }
}

TEST_F(StoreTest, RepeatedBadFilesAreAllKept) {
  // The three opens can fall within one second and so get the same time stamp; the -N ending that
  // IsAsideName allows is what can keep such names apart.
  for (int i = 0; i < 3; ++i) {
    Write(file, "broken " + std::to_string(i));
    SettingsStore s;
    s.Open(file);
  }
  auto names = Files();
  ASSERT_EQ(names.size(), 3u) << "moving aside never overwrites an earlier bad copy";
  // Compared as a set, so it does not matter which copy got which name.
  std::set<std::string> contents;
  for (auto& n : names) contents.insert(Read(dir + "/" + n));
  EXPECT_EQ(contents, (std::set<std::string>{"broken 0", "broken 1", "broken 2"}));
}

TEST_F(StoreTest, FailedSaveKeepsOldFileAndValuesInMemory) {
  SettingsStore s;
  s.Open(file);
  s.SetInt("Money", 10);
  ASSERT_TRUE(s.Save());
  const std::string good = Read(file);

  // Enough new keys that the file no longer fits in the space left.
  for (int i = 0; i < 200; ++i) s.SetInt("Stage" + std::to_string(i), i);
  Log::Take();
  // Starts as true, so the check below passes only if Save ran and reported the failure.
  bool saved = true;
  // The cap is the old file's size plus 64 bytes. The 200 new keys take at least 10 bytes each
  // ("Stage0":0), over 2000 in all, so the write must hit the cap. WithFileSizeLimit ignores
  // SIGXFSZ meanwhile; otherwise the signal would end the test process instead of making the write
  // fail.
  WithFileSizeLimit(good.size() + 64, [&] { saved = s.Save(); });
  EXPECT_FALSE(saved);
  EXPECT_EQ(Log::Take().size(), 1u);
  EXPECT_EQ(Read(file), good) << "the old file is untouched";
  EXPECT_EQ(Files(), std::vector<std::string>{"settings.json"}) << "the partial temporary file is removed";
  // The flag has to stay set, as it is the sign that memory and disk still differ.
  EXPECT_TRUE(s.Dirty());
  EXPECT_EQ(s.GetInt("Stage199"), 199);

  // Once there is room again the same store saves everything.
  ASSERT_TRUE(s.Save());
  SettingsStore again;
  again.Open(file);
  EXPECT_EQ(again.All(), s.All());
}

TEST_F(StoreTest, SaveIntoMissingDirectoryFails) {
  SettingsStore s;
  s.Open(dir + "/missing/settings.json");
  s.SetInt("Money", 1);
  EXPECT_FALSE(s.Save());
  // The log was last emptied in SetUp, so this one entry covers Open, SetInt and Save together.
  EXPECT_EQ(Log::Take().size(), 1u);
  EXPECT_EQ(s.GetInt("Money"), 1);
  EXPECT_TRUE(s.Dirty());
}

TEST_F(StoreTest, SaveIntoReadOnlyDirectoryKeepsOldFile) {
  SettingsStore first;
  first.Open(file);
  first.SetInt("Money", 1);
  ASSERT_TRUE(first.Save());
  const std::string good = Read(file);
  // Without write permission on the folder, no file can be created or renamed in it. Reading and
  // searching stay allowed for others too, because the child may run as user 65534, who does not
  // own the folder.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);

  // Root ignores directory permissions, so the save runs in a child that
  // has given them up. Exit code: 0 = refused as expected.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  // The child leaves through _exit on every path. Returning would run the rest of the test and
  // TearDown a second time, removing the folder under the parent.
  if (pid == 0) {
    // The group goes first: once setuid has given up root, setgid would no longer be permitted.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    SettingsStore ro;
    ro.Open(file);
    if (ro.GetInt("Money") != 1) _exit(3);
    ro.SetInt("Money", 2);
    bool saved = ro.Save();
    _exit(!saved && ro.GetInt("Money") == 2 && ro.Dirty() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  fs::permissions(dir, fs::perms::owner_all);
  // WEXITSTATUS means something only if the child exited by itself, so a crash is ruled out first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save did not fail cleanly, 2: could not drop root, 3: could not read";
  EXPECT_EQ(Read(file), good);
  EXPECT_EQ(Files(), std::vector<std::string>{"settings.json"});
}

// A child saves in a loop, writing the same counter to every key; it is
// killed at random moments. Whatever is on disk afterwards must load, hold
// one consistent counter, and never go backwards.
TEST_F(StoreTest, SavesSurviveSigkillAtAnyMoment) {
  constexpr int kKeys = 12;
  auto keyName = [](int k) { return "Key" + std::to_string(k); };
  {
    // Puts a complete file with counter 0 on disk, so a child killed before its first save still
    // leaves something valid to load.
    SettingsStore s;
    s.Open(file);
    for (int k = 0; k < kKeys; ++k) s.SetInt(keyName(k), 0);
    ASSERT_TRUE(s.Save());
  }
  std::mt19937 rng(7);
  int32_t last = 0;
  for (int round = 0; round < 30; ++round) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      SettingsStore s;
      s.Open(file);
      // Each child carries on from the value on disk: if that is 40, it saves 41, 42 and so on.
      // That is what lets the parent demand that the value never falls from round to round.
      int32_t counter = s.GetInt(keyName(0));
      for (;;) {
        ++counter;
        for (int k = 0; k < kKeys; ++k) s.SetInt(keyName(k), counter);
        if (!s.Save()) _exit(3);
      }
    }
    // 0.2 to 15 ms, to spread the kills from before the first save to the middle of a later one.
    // The delays are seeded, but where the child is when killed still varies with scheduling.
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(200, 15000)(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // A failed save leaves the loop through _exit(3), which is an exit and not a signal, and so is
    // caught here.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: status " << status;

    Log::Take();
    SettingsStore s;
    s.Open(file);
    // Open logs an entry when it moves a bad file aside, so an empty log shows that the file was
    // accepted.
    ASSERT_TRUE(Log::Take().empty()) << "round " << round << ": the file did not load";
    ASSERT_EQ(s.All().size(), static_cast<size_t>(kKeys));
    int32_t value = s.GetInt(keyName(0), -1);
    // Key0 at 41 beside Key1 at 40 would mean that parts of two saves were mixed.
    for (int k = 1; k < kKeys; ++k) ASSERT_EQ(s.GetInt(keyName(k), -1), value) << "round " << round << ": mixed saves";
    // Equal is allowed: the child may have been killed before finishing a save of its own.
    ASSERT_GE(value, last) << "a completed save was lost";
    last = value;
  }
  EXPECT_GT(last, 0) << "the child never completed a save";
  // Kept versions (settings.json.1 .. .5) aside, only the file itself is left.
  std::vector<std::string> files;
  const std::set<std::string> kept = {"settings.json.1", "settings.json.2", "settings.json.3", "settings.json.4",
                                      "settings.json.5"};
  // How many kept versions exist depends on how far the children got, so they are filtered out
  // rather than expected. A temporary or moved-aside name is not in the set and would fail the
  // comparison.
  for (const auto& f : Files())
    if (!kept.count(f)) files.push_back(f);
  EXPECT_EQ(files, std::vector<std::string>{"settings.json"})
      << "nothing was moved aside, and opening cleared the killed writers' temporary files";
}

TEST_F(StoreTest, PrefsFollowsTheStoreInUse) {
  SettingsStore mine;
  mine.Open(file);
  Prefs::Use(&mine);
  Prefs::SetInt("VolBG", 1);
  EXPECT_EQ(mine.GetInt("VolBG"), 1);
  EXPECT_TRUE(Prefs::HasKey("VolBG"));
  EXPECT_TRUE(Prefs::Save());
  // Has to run before `mine` goes out of scope, or Prefs would be left with a destroyed store. The
  // checks above are EXPECTs, which do not return early and skip this.
  Prefs::Use(nullptr);
  EXPECT_NE(&Prefs::Store(), &mine);
  EXPECT_FALSE(Prefs::HasKey("VolBG"));
}

TEST_F(StoreTest, DataFolderRefusesNamesThatLeaveIt) {
  DataFolder::SetRoot(dir);
  // The length given with "a\0b" keeps the NUL inside the name; built from the literal alone it
  // would be just "a". "..hidden" is refused as well, though it does not name the parent folder.
  const std::string refused[] = {
      "", ".", "..", "../x", "a/b", "/etc/passwd", "a\\b", "..hidden", std::string("a\0b", 3)};
  for (const auto& name : refused) {
    EXPECT_EQ(DataFolder::PathOf(name), "") << name;
    EXPECT_FALSE(DataFolder::WriteText(name, "x")) << name;
    EXPECT_FALSE(DataFolder::Exists(name)) << name;
    EXPECT_FALSE(DataFolder::ReadText(name)) << name;
  }
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(DataFolder::PathOf("WrongWords.txt"), dir + "/WrongWords.txt");
}

TEST_F(StoreTest, DataFolderReadsWritesAndMovesAside) {
  // The root is given with a trailing slash on purpose; the folder must still be found without it.
  DataFolder::SetRoot(dir + "/sub/");
  EXPECT_TRUE(fs::is_directory(dir + "/sub")) << "SetRoot creates the folder";
  EXPECT_FALSE(DataFolder::Exists("WrongWords.txt"));
  EXPECT_FALSE(DataFolder::ReadText("WrongWords.txt"));

  const std::string text = "{\"EnglishList\":[\"apple\"],\"UserLanList\":[\"蘋果\"]}";
  ASSERT_TRUE(DataFolder::WriteText("WrongWords.txt", text));
  EXPECT_TRUE(DataFolder::Exists("WrongWords.txt"));
  EXPECT_EQ(DataFolder::ReadText("WrongWords.txt"), text);
  ASSERT_TRUE(DataFolder::WriteText("WrongWords.txt", "short"));
  EXPECT_EQ(DataFolder::ReadText("WrongWords.txt"), "short") << "a rewrite replaces the whole file";

  // The size bound: exactly at the bound reads, one byte over does not.
  EXPECT_EQ(DataFolder::ReadText("WrongWords.txt", 5), "short");
  EXPECT_FALSE(DataFolder::ReadText("WrongWords.txt", 4));

  // MoveAside returns a bare name, not a path, so it can be handed straight back to ReadText.
  std::string moved = DataFolder::MoveAside("WrongWords.txt");
  EXPECT_TRUE(IsAsideName(moved, "WrongWords.txt")) << moved;
  EXPECT_FALSE(DataFolder::Exists("WrongWords.txt"));
  EXPECT_EQ(DataFolder::ReadText(moved), "short");
  EXPECT_EQ(DataFolder::MoveAside("WrongWords.txt"), "") << "nothing to move";

  // A directory or a FIFO in place of the file is not read (and does not hang).
  fs::create_directory(dir + "/sub/adir");
  EXPECT_FALSE(DataFolder::ReadText("adir"));
  // Opening a FIFO for reading normally blocks until a writer opens it, and none does here, so a
  // plain open would hang the test.
  ASSERT_EQ(mkfifo((dir + "/sub/fifo").c_str(), 0644), 0);
  EXPECT_FALSE(DataFolder::ReadText("fifo"));
}

}  // namespace
