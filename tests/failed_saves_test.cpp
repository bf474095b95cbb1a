// When a save fails (a full disk, a folder made read-only, a cap on file
// sizes), nothing the child played is lost: what did not reach the disk is
// written with the next save that works, the folder is never left half new
// and half old, and the player is told "saved again" only once all of it is
// on disk.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Engine/Core/Log.h"
#include "Engine/Store/DataFolder.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/PlayHistory.h"
#include "Script/Data/Profiles.h"
#include "Script/Data/WrongWordData.h"
#include "Script/UI/SaveNotice.h"
#include "support/Child.h"
#include "support/Files.h"
#include "support/Moments.h"
#include "support/data_fixture.h"
#include "support/play_Rounds.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::vector<std::string> LeftOver(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string n = e.path().filename().string();
    if (n.find(".tmp-") != std::string::npos || (n.size() > 4 && n.substr(n.size() - 4) == ".old")) names.push_back(n);
  }
  return names;
}

// Every write from the n-th on fails, in this process, for the scope.
struct WritesFailFrom {
  explicit WritesFailFrom(int n) { DataFolder::FailWritesFrom(n); }
  ~WritesFailFrom() { DataFolder::FailWritesFrom(0); }
};

// ---- A round's save fails, then space comes back -------------------------------------------

// The round's last answer is played with every write failing from the k-th
// on; space is given back on the result page's way out, and the game is quit
// normally. The folder must then hold all of the round: coins, stars, next
// stage and the missed words. Returns the notice the player saw once saving
// worked again, and whether the notebook was on disk at that moment.
struct AfterFailure {
  Outcome outcome;
  std::string notice;
  bool notebookOnDiskWhenTold = false;
  size_t notebookShown = 0;  // words on the notebook screen while saves failed
  long writes = 0;
};

AfterFailure PlayWithFailingWrites(const Moment& m, const fs::path& dir, int k) {
  FreshFolder(m, dir);
  // A word missed in an earlier round: the notebook is on disk already.
  WriteAll(dir / "WrongWords.txt", WrongWordData::Serialise({{"zebra"}, {"斑馬"}, {1}}));
  AfterFailure r;
  {
    ChildGame game(dir);
    PlayRounds& p = game.Player();
    EXPECT_TRUE(m.lead(p)) << p.LastError();
    const long before = p.Cmd("fail-writes " + std::to_string(k)).value("writes", 0L);
    m.act(p, [&](const std::string& line) {
      p.Cmd(line);
      p.Cmd("frames 240");
    });
    // The notebook screen, still on a full disk: it reads the notebook
    // again, and must still show the words that are not on disk yet.
    EXPECT_TRUE(p.MapReady());
    p.Cmd("tap BtnWrongWord");
    EXPECT_TRUE(p.Until([&] { return p.Scene() == "Scene_WrongWord"; }, 5));
    r.notebookShown = p.Cmd("state")["WrongWord"]["EnglishList"].size();
    p.Cmd("wait 0.8");
    p.Cmd("tap BackBtn");
    EXPECT_TRUE(p.Until([&] { return p.Scene() == "Scene_Menu"; }, 5));
    r.writes = p.Cmd("fail-writes 0").value("writes", 0L) - before;
    // A setting changed once there is space again: this save must carry
    // everything the failed one did not get down.
    p.Cmd("setpref VolBG 3");
    p.Cmd("frames 30");
    r.notice = p.Cmd("get SaveNoticeText").value("text", "");
    r.notebookOnDiskWhenTold = !OutcomeIn(dir, m.keys).words.empty();
    game.Quit();
  }
  r.outcome = OutcomeIn(dir, m.keys);
  return r;
}

TEST(ARoundsSaveFails, EverythingUnsavedIsWrittenWithTheNextSave) {
  const Moment m = Moment::LastAnswer();
  TempDir work("pimo-failsave");
  const fs::path dir = work / "d";
  const AfterFailure clean = PlayWithFailingWrites(m, dir, 1000000);  // nothing fails
  ASSERT_FALSE(clean.outcome.words.empty()) << "the round must miss some words: " << Describe(clean.outcome);
  ASSERT_GT(clean.writes, 0);
  for (int k = 1; k <= clean.writes + 1; ++k) {
    const AfterFailure r = PlayWithFailingWrites(m, dir, k);
    EXPECT_EQ(r.outcome, clean.outcome) << "writes failing from " << k << " of " << clean.writes << ":\n  got    "
                                        << Describe(r.outcome) << "\n  played " << Describe(clean.outcome);
    EXPECT_EQ(r.notebookShown, clean.outcome.words.size()) << "the notebook screen lost words, from " << k;
    if (k <= clean.writes) {
      EXPECT_EQ(r.notice, SaveNotice::Message(false, false)) << "told that saving works again, from " << k;
      EXPECT_TRUE(r.notebookOnDiskWhenTold) << "told before the notebook was on disk, from " << k;
    }
    EXPECT_EQ(LeftOver(dir), std::vector<std::string>{}) << k;
  }
}

// ---- Two files written as one, on a disk that fills up ---------------------------------------

// Whatever write fails first, the folder is the old one or the new one --
// at once, or once the next start has finished or undone the save -- even
// when the disk is still full at that start.
TEST(WriteTogetherOnAFullDisk, TheFolderIsNeverLeftHalfNew) {
  struct Case {
    const char* what;
    bool notebookExisted;
    bool fullAtNextStart;
  };
  const Case cases[] = {
      {"a first round", false, false},
      {"a later round", true, false},
      {"a first round, still full at the next start", false, true},
      {"a later round, still full at the next start", true, true},
  };
  const std::string oldSettings = SettingsStore::Serialise({{"Money", 40}});
  const std::string newSettings = SettingsStore::Serialise({{"Money", 55}});
  const std::string oldBook = WrongWordData::Serialise({{"cat"}, {"貓"}, {1}});
  const std::string newBook = WrongWordData::Serialise({{"cat", "dog"}, {"貓", "狗"}, {1, 1}});
  for (const Case& c : cases) {
    for (int k = 1; k <= 4; ++k) {
      SCOPED_TRACE(std::string(c.what) + ", writes failing from " + std::to_string(k));
      TempDir dir("pimo-failsave");
      WriteAll(dir / "settings.json", oldSettings);
      if (c.notebookExisted) WriteAll(dir / "WrongWords.txt", oldBook);
      const std::string settingsPath = (dir / "settings.json").string();
      const std::string bookPath = (dir / "WrongWords.txt").string();
      bool ok;
      {
        WritesFailFrom full(k);
        ok = DataFolder::WriteTogether({{settingsPath, newSettings, SettingsStore::IsValidText},
                                        {bookPath, newBook, WrongWordData::IsNotebookText}});
      }
      {
        WritesFailFrom full(c.fullAtNextStart ? 1 : 0);
        DataFolder::FinishPendingWrites(dir.path.string(), {{"settings.json", SettingsStore::IsValidText},
                                                            {"WrongWords.txt", WrongWordData::IsNotebookText}});
      }
      const std::string settings = ReadAll(dir / "settings.json");
      const bool hasBook = fs::exists(dir / "WrongWords.txt");
      const std::string book = hasBook ? ReadAll(dir / "WrongWords.txt") : "";
      if (ok || settings == newSettings) {
        EXPECT_EQ(settings, newSettings);
        EXPECT_EQ(book, newBook);
      } else {
        EXPECT_EQ(settings, oldSettings);
        EXPECT_EQ(hasBook, c.notebookExisted);
        if (c.notebookExisted) {
          EXPECT_EQ(book, oldBook);
        }
        EXPECT_FALSE(fs::exists(dir / "settings.json.1")) << "a save that did not happen keeps no backup";
      }
      EXPECT_FALSE(fs::exists(dir / DataFolder::kJournalName));
      EXPECT_EQ(LeftOver(dir.path), std::vector<std::string>{});
    }
  }
}

// A save cut short on a folder that then could not be written at all (made
// read-only under it, say), and the game started again while it still
// cannot: half the files are new. The game plays on from the save's own
// texts, and the next save that works writes all of it, so that nothing
// saved later is undone by that old save at some later start.
TEST(AnUnfinishedSaveThatCannotBeFinished, IsPlayedOnAndWrittenWithTheNextSave) {
  TempDir dir("pimo-failsave");
  const std::string oldBook = WrongWordData::Serialise({{"cat"}, {"貓"}, {1}});
  const std::string newBook = WrongWordData::Serialise({{"cat", "dog"}, {"貓", "狗"}, {1, 1}});
  const std::string oldSettings = SettingsStore::Serialise({{"FirstLanDetect", 1}, {"Money", 80}});
  const std::string newSettings = SettingsStore::Serialise({{"FirstLanDetect", 1}, {"Money", 95}});
  _PlayHistory history;
  history.rounds.push_back({"2026-12-30 18:04:11", 1, 1, false, 150, 0, 60, {"cat", "dog"}, {true, false}, {}});
  const std::string newHistory = PlayHistory::Serialise(history);
  WriteAll(dir / "WrongWords.txt", oldBook);
  const json journal = {{"files",
                         {{{"name", "settings.json"}, {"text", newSettings}, {"previous", oldSettings}},
                          {{"name", "WrongWords.txt"}, {"text", newBook}, {"previous", oldBook}},
                          {{"name", PlayHistory::kFileName}, {"text", newHistory}}}}};
  WriteAll(dir / DataFolder::kJournalName, journal.dump());
  WriteAll(dir / "settings.json", newSettings);
  {
    ::setenv("PIMO_FAIL_WRITES_FROM", "1", 1);
    Child game(dir.path.string());
    ::unsetenv("PIMO_FAIL_WRITES_FROM");
    game.Send("start Scene_Menu");
    game.Read();
    ASSERT_TRUE(fs::exists(dir / DataFolder::kJournalName)) << "nothing could be written at the start";
    game.Send("state");
    EXPECT_EQ(game.Read()["WrongWord"]["EnglishList"], json({"cat", "dog"}));
    game.Send("fail-writes 0");
    game.Read();
    game.Send("setpref VolBG 2");  // the first save that works
    game.Read();
    EXPECT_FALSE(fs::exists(dir / DataFolder::kJournalName));
    game.Send("quit");
    game.Read();
    EXPECT_EQ(game.Wait(), 0);
  }
  // And a later start finds it all as it was left.
  {
    Child again(dir.path.string());
    again.Send("start Scene_Menu");
    again.Read();
    again.Send("quit");
    again.Read();
  }
  std::map<std::string, int32_t> settings;
  SettingsStore::Parse(ReadAll(dir / "settings.json"), settings);
  EXPECT_EQ(settings["Money"], 95);
  EXPECT_EQ(settings["VolBG"], 2);
  _WrongWordData book;
  WrongWordData::Parse(ReadAll(dir / "WrongWords.txt"), book);
  EXPECT_EQ(book.EnglishList, (std::vector<std::string>{"cat", "dog"}));
  EXPECT_EQ(ReadAll(dir / PlayHistory::kFileName), newHistory) << "the round's record is kept with it";
}

// ---- A profile switch while saves fail ------------------------------------------------------

class SwitchWhileFailing : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    WriteData("settings.json", SettingsStore::Serialise({{"Money", 40}}));
    WriteData(Profiles::kIndexFile,
              R"({"version": 1, "last": 1, "profiles": [{"id": 1, "name": "Mei"}, {"id": 2, "name": "Bo"}]})");
    fs::create_directories(DataPath("profiles/2"));
    WriteData("profiles/2/settings.json", SettingsStore::Serialise({{"Money", 7}}));
    WrongWordData::WrongWord() = {};
    Profiles::OpenLast(mine);
    WrongWordData::LoadData();
  }
  void TearDown() override {
    DataFolder::FailWritesFrom(0);
    Prefs::Use(nullptr);
    WrongWordData::WrongWord() = {};
    DataTest::TearDown();
  }
  SettingsStore mine;
};

TEST_F(SwitchWhileFailing, TheFirstChildsRoundIsKeptUntilItIsSaved) {
  // Mei's round, saved while nothing can be written.
  {
    WritesFailFrom full(1);
    mine.SetInt("Money", 95);
    WrongWordData::AddWrongWord("owl", "貓頭鷹");
    EXPECT_FALSE(WrongWordData::SaveDataWithSettings(mine));
    const unsigned told = DataFolder::SaveHealthChanges();
    // Bo's card: the switch waits, and the player is told again why.
    EXPECT_FALSE(Profiles::Switch(2, mine));
    EXPECT_EQ(Profiles::Current(), 1);
    EXPECT_GT(DataFolder::SaveHealthChanges(), told);
    EXPECT_TRUE(DataFolder::SavesFailing());
  }
  // Saving works again: the switch first writes all of Mei's round.
  ASSERT_TRUE(Profiles::Switch(2, mine));
  EXPECT_EQ(Prefs::GetInt("Money"), 7);
  EXPECT_FALSE(DataFolder::SavesFailing());
  std::map<std::string, int32_t> meis;
  ASSERT_TRUE(SettingsStore::Parse(ReadData("settings.json"), meis));
  EXPECT_EQ(meis["Money"], 95);
  _WrongWordData book;
  WrongWordData::Parse(ReadData(WrongWordData::kFileName), book);
  EXPECT_EQ(book.EnglishList, std::vector<std::string>{"owl"});
}

// ---- A profile list that misses a child -----------------------------------------------------

class StaleProfileList : public DataTest {
 protected:
  void TearDown() override {
    Prefs::Use(nullptr);
    WrongWordData::WrongWord() = {};
    DataTest::TearDown();
  }
};

TEST_F(StaleProfileList, AChildWithProgressComesBackAndAddingNeverTakesHerFolder) {
  struct Case {
    const char* what;
    const char* file;  // what profiles/3 holds ("" = an empty folder)
    bool listed;
  };
  const Case cases[] = {
      {"her settings", "settings.json", true},
      {"only an old copy of her notebook", "WrongWords.txt.2", true},
      {"an unfinished save", "pending-save.json", true},
      {"nothing", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir / "data");
    fs::create_directories(DataPath("profiles/3"));
    // The list as an older backup had it: Bo, but not yet Lan.
    WriteData(Profiles::kIndexFile, R"({"version": 1, "last": 1, "profiles": [{"id": 1}, {"id": 2, "name": "Bo"}]})");
    fs::create_directories(DataPath("profiles/2"));
    if (*c.file) WriteData(std::string("profiles/3/") + c.file, "{\"Money\": 900}");
    Profiles::Load();
    EXPECT_EQ(Profiles::Find(3) != nullptr, c.listed);
    if (c.listed) {
      EXPECT_NE(ReadData(Profiles::kIndexFile).find("\"id\": 3"), std::string::npos) << "and the list says so on disk";
    }
    const int added = Profiles::Add("Ann", 0);
    EXPECT_EQ(added, c.listed ? 4 : 3);
    if (*c.file) {
      EXPECT_EQ(ReadData(std::string("profiles/3/") + c.file), "{\"Money\": 900}");
    }
  }
}

// ---- The one-game lock ------------------------------------------------------------------------

// The game's command line, run to its end: exit status and everything it printed.
std::pair<int, std::string> RunPimo(const std::string& args, const std::string& input = "quit\n",
                                    const std::string& before = "") {
  TempDir out("pimo-failsave");
  WriteAll(out / "in", input);
  const std::string cmd = before + "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(PIMO_BINARY) + " " +
                          args + " < " + (out / "in").string() + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  std::string printed;
  char buf[4096];
  for (size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;) printed.append(buf, n);
  const int status = p ? ::pclose(p) : -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0), printed};
}

TEST(OneGamePerFolder, ALockFileThatCannotBeOpenedStillKeepsASecondGameOut) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> block;
  };
  const Case cases[] = {
      {"a folder in its place", [](const fs::path& lock) { fs::create_directories(lock / "x"); }},
      {"a link to nothing", [](const fs::path& lock) { fs::create_symlink("/nonexistent/pimo.lock", lock); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir("pimo-failsave");
    c.block(dir / FolderLock::kLockName);
    Child first(dir.path.string());
    ASSERT_TRUE(first.Running());
    first.Send("start Scene_Title");
    ASSERT_EQ(first.Read()["scene"], "Scene_Title") << "the first game runs";
    auto [status, said] =
        RunPimo("--headless --data-dir " + dir.path.string() + " --script -", "setpref Money 5\nquit\n");
    EXPECT_EQ(status, 3) << said;
    first.Send("quit");
    first.Read();
    EXPECT_EQ(first.Wait(), 0);
  }
}

// A lock file left by a game run as another user (root's, 0644): a second
// game as an ordinary user cannot open it to write, and must still be kept
// out while the first runs.
TEST(OneGamePerFolder, AnotherUsersLockFileStillKeepsASecondGameOut) {
  if (::geteuid() != 0 || std::system("command -v runuser >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "needs root and runuser, to start the second game as another user";
  TempDir dir("pimo-failsave");
  fs::permissions(dir.path, fs::perms::all);  // a folder both may use
  Child first(dir.path.string());
  ASSERT_TRUE(first.Running());
  first.Send("start Scene_Title");
  ASSERT_EQ(first.Read()["scene"], "Scene_Title");
  ASSERT_TRUE(fs::exists(dir / FolderLock::kLockName));
  auto [status, said] =
      RunPimo("--headless --data-dir " + dir.path.string() + " --resources " PIMO_SOURCE_DIR "/Resources --script -",
              "setpref Money 5\nquit\n", "runuser -u nobody -- ");
  EXPECT_EQ(status, 3) << said;
  first.Send("quit");
  first.Read();
  EXPECT_EQ(first.Wait(), 0);
}

// ---- Export beside a save in progress ---------------------------------------------------------

TEST(ExportDuringASave, ItOnlyReadsAndTakesTheSaveAsWritten) {
  TempDir dir("pimo-failsave");
  const std::string oldBook = WrongWordData::Serialise({{"cat"}, {"貓"}, {1}});
  const std::string newBook = WrongWordData::Serialise({{"cat", "dog"}, {"貓", "狗"}, {1, 1}});
  const std::string oldSettings = SettingsStore::Serialise({{"Money", 80}});
  const std::string newSettings = SettingsStore::Serialise({{"Money", 95}});
  WriteAll(dir / "WrongWords.txt", oldBook);
  // A running game's save, its journal down and its first file in place.
  const json journal = {{"files",
                         {{{"name", "settings.json"}, {"text", newSettings}, {"previous", oldSettings}},
                          {{"name", "WrongWords.txt"}, {"text", newBook}, {"previous", oldBook}}}}};
  WriteAll(dir / DataFolder::kJournalName, journal.dump());
  WriteAll(dir / "settings.json", newSettings);
  TempDir out("pimo-failsave");
  auto [status, said] = RunPimo("--data-dir " + dir.path.string() + " --export " + (out / "p.json").string());
  ASSERT_EQ(status, 0) << said;
  EXPECT_EQ(said.find("interrupted"), std::string::npos) << said;
  EXPECT_TRUE(fs::exists(dir / DataFolder::kJournalName)) << "the game finishes its own save";
  EXPECT_EQ(ReadAll(dir / "WrongWords.txt"), oldBook);
  EXPECT_FALSE(fs::exists(dir / "WrongWords.txt.1"));
  EXPECT_FALSE(fs::exists(dir / "settings.json.1"));
  const json exported = json::parse(ReadAll(out / "p.json"), nullptr, false);
  ASSERT_TRUE(exported.is_object()) << ReadAll(out / "p.json");
  EXPECT_EQ(exported["settings"]["Money"], 95);
  EXPECT_EQ(exported["notebook"], newBook);
}

// ---- A cap on file sizes ----------------------------------------------------------------------

TEST(FileSizeCap, ASaveThatHitsItFailsAndTheGameGoesOn) {
  TempDir dir("pimo-failsave");
  auto [status, said] =
      RunPimo("--headless --data-dir " + dir.path.string() + " --script -",
              "start Scene_Menu\nsetpref Money 5\nframes 30\nget SaveNoticeText\nquit\n", "ulimit -f 0; ");
  EXPECT_EQ(status, 0) << said;
  EXPECT_NE(said.find(SaveNotice::Message(true, false)), std::string::npos) << "the player is told: " << said;
  EXPECT_EQ(LeftOver(dir.path), std::vector<std::string>{});
}

// ---- An import on a disk that fills up --------------------------------------------------------

// Whichever write fails first, an import either reports success with the
// replaced files kept as backups, or fails and changes nothing.
TEST(ImportOnAFullDisk, ItKeepsWhatItReplacesOrChangesNothing) {
  const std::string oldSettings = SettingsStore::Serialise({{"Money", 900}, {"LastStage", 9}});
  const std::string oldBook = WrongWordData::Serialise({{"owl"}, {"貓頭鷹"}, {3}});
  TempDir files;
  WriteAll(files / "progress.json",
           R"({"format": "pimo-progress", "version": 1, "settings": {"Money": 100}, "notebook": ""})");
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE("writes failing from " + std::to_string(k));
    TempDir dir("pimo-failsave");
    WriteAll(dir / "settings.json", oldSettings);
    WriteAll(dir / "WrongWords.txt", oldBook);
    auto [status, said] = RunPimo("--data-dir " + dir.path.string() + " --import " + (files / "progress.json").string(),
                                  "", "PIMO_FAIL_WRITES_FROM=" + std::to_string(k) + " ");
    // What the next start makes of the folder.
    RunPimo("--headless --data-dir " + dir.path.string() + " --script -");
    if (status == 0) {
      EXPECT_EQ(ReadAll(dir / "settings.json.1"), oldSettings) << said;
      EXPECT_EQ(ReadAll(dir / "WrongWords.txt.1"), oldBook) << said;
    } else {
      std::map<std::string, int32_t> now;
      SettingsStore::Parse(ReadAll(dir / "settings.json"), now);
      EXPECT_EQ(now["Money"], 900) << said;
      EXPECT_EQ(ReadAll(dir / "WrongWords.txt"), oldBook) << said;
    }
  }
}

}  // namespace
