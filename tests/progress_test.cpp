// What a child has earned is never lost: one game per data folder, saves
// that merge over a newer file, a purchase and a round's result as one save,
// an import all or nothing, missing or empty files brought back from their
// backups, and a player told when saving fails.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "Engine/Store/DataFolder.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/WrongWordData.h"
#include "Script/UI/SaveNotice.h"
#include "support/Child.h"
#include "support/Files.h"
#include "support/Harness.h"
#include "support/Moments.h"
#include "support/play_Rounds.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::map<std::string, int32_t> SettingsIn(const fs::path& file) {
  std::map<std::string, int32_t> v;
  SettingsStore::Parse(ReadAll(file), v);
  return v;
}

std::vector<std::string> NotebookIn(const fs::path& file) {
  _WrongWordData d;
  WrongWordData::Parse(ReadAll(file), d);
  return d.EnglishList;
}

// The game's command line, run to its end: exit status and everything it printed.
std::pair<int, std::string> RunPimo(const std::string& args, const std::string& input = "quit\n") {
  TempDir out("pimo-progress");
  WriteAll(out / "in", input);
  const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(PIMO_BINARY) + " " + args +
                          " < " + (out / "in").string() + " > " + (out / "out").string() + " 2>&1";
  const int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(out / "out")};
}

// ---- One game per folder -------------------------------------------------------------

TEST(OneGamePerFolder, ASecondGameIsTurnedAwayAndTheFirstLosesNothing) {
  TempDir dir("pimo-progress");
  Child first(dir.path.string());
  ASSERT_TRUE(first.Running());
  first.Send("start Scene_Title");
  ASSERT_EQ(first.Read()["scene"], "Scene_Title");

  // The second start says so in words and touches nothing.
  const std::string before = ReadAll(dir / "settings.json");
  auto [status, printed] = RunPimo("--headless --data-dir " + dir.path.string() + " --lang tw --script -",
                                   "setpref Money 450\nsetpref LastStage 7\nquit\n");
  EXPECT_EQ(status, 3);
  EXPECT_NE(printed.find("已經開著了"), std::string::npos) << printed;
  EXPECT_EQ(ReadAll(dir / "settings.json"), before);

  // Nor can an import replace the files under the running game.
  WriteAll(dir / "progress.json",
           R"({"format": "pimo-progress", "version": 1, "settings": {"Money": 9}, "notebook": ""})");
  auto [importStatus, importSaid] =
      RunPimo("--data-dir " + dir.path.string() + " --lang cn --import " + (dir / "progress.json").string());
  EXPECT_EQ(importStatus, 1);
  EXPECT_NE(importSaid.find("请先关掉游戏"), std::string::npos) << importSaid;

  // The first game's own progress is saved as usual and nothing of the
  // second one's got in.
  first.Send("setpref Money 120");
  first.Read();
  first.Send("quit");
  first.Read();
  EXPECT_EQ(first.Wait(), 0);
  auto saved = SettingsIn(dir / "settings.json");
  EXPECT_EQ(saved["Money"], 120);
  EXPECT_EQ(saved.count("LastStage"), 0u);

  // Once it is closed, the folder is free again.
  auto [again, _] = RunPimo("--headless --data-dir " + dir.path.string() + " --script -");
  EXPECT_EQ(again, 0);
}

// Two stores that read one file: each save writes only its own changes over
// what the other saved since.
TEST(SettingsMerge, ASaveNeverWritesBackKeysItDidNotChange) {
  TempDir dir("pimo-progress");
  const std::string file = (dir / "settings.json").string();
  WriteAll(file, R"({"Money": 10, "LastStage": 2, "Old": 1})");
  SettingsStore idle, playing;
  idle.Open(file);
  playing.Open(file);

  playing.SetInt("Money", 450);
  playing.SetInt("LastStage", 7);
  playing.DeleteKey("Old");
  ASSERT_TRUE(playing.Save());
  idle.SetInt("VolBG", 0);  // a settings change in the other copy
  ASSERT_TRUE(idle.Save());
  EXPECT_EQ(SettingsIn(file), (std::map<std::string, int32_t>{{"Money", 450}, {"LastStage", 7}, {"VolBG", 0}}));
  EXPECT_EQ(idle.GetInt("Money"), 450);  // and it sees the other's values now

  // Clearing a store means to replace the file, not to merge into it.
  idle.DeleteAll();
  idle.SetInt("Fresh", 1);
  ASSERT_TRUE(idle.Save());
  EXPECT_EQ(SettingsIn(file), (std::map<std::string, int32_t>{{"Fresh", 1}}));
}

// ---- Missing, dangling and empty files ---------------------------------------------------

struct LostFile {
  const char* what;
  bool danglingLink;
};

class MissingMainFile : public ::testing::TestWithParam<LostFile> {};

// A kill between moving a bad file aside and putting its backup in place
// leaves exactly this: no main file (or a link to nothing), good backups.
TEST_P(MissingMainFile, TheNewestGoodBackupComesBack) {
  TempDir dir("pimo-progress");
  auto lose = [&](const std::string& name) {
    if (GetParam().danglingLink) fs::create_symlink(dir / "nowhere", dir / name);
  };
  WriteAll(dir / "settings.json.1", R"({"Money": 300, "LastStage": 5})");
  WriteAll(dir / "WrongWords.txt.1", "");  // 0 bytes is never a good backup
  WriteAll(dir / "WrongWords.txt.2", R"({"EnglishList":["owl"],"UserLanList":["貓頭鷹"],"WrongCount":[1]})");
  lose("settings.json");
  lose("WrongWords.txt");
  {
    Harness::Setup s;
    s.dataDir = dir.path.string();
    Harness h(s);
    ASSERT_TRUE(h.Start("Scene_Menu"));
    h.Frames(5);
    EXPECT_EQ(h.Cmd("pref Money")["value"], 300);
    EXPECT_EQ(h.Cmd("pref LastStage")["value"], 5);
    EXPECT_EQ(WrongWordData::WrongWord().EnglishList, std::vector<std::string>{"owl"});
  }
  WrongWordData::WrongWord() = _WrongWordData{};
}

INSTANTIATE_TEST_SUITE_P(Progress, MissingMainFile,
                         ::testing::Values(LostFile{"missing", false}, LostFile{"a link to nothing", true}),
                         [](const auto& info) { return info.param.danglingLink ? "DanglingLink" : "Missing"; });

TEST(MissingMainFile, TheProfileListComesBackToo) {
  TempDir dir("pimo-progress");
  fs::create_directories(dir / "profiles/2");
  WriteAll(
      dir / "profiles.json.1",
      R"({"version": 1, "last": 2, "profiles": [{"id": 1, "name": "Mei", "hat": 0}, {"id": 2, "name": "Bo", "hat": 3}]})");
  Harness::Setup s;
  s.dataDir = dir.path.string();
  Harness h(s);
  ASSERT_TRUE(h.Start("Scene_Title"));
  EXPECT_EQ(ReadAll(dir / "profiles.json"), ReadAll(dir / "profiles.json.1"));
}

// ---- Writes that go together ----------------------------------------------------------------

// What WriteTogether leaves behind when it is killed after its journal and
// the first file: the next start finishes the rest.
TEST(WriteTogether, AnInterruptedSaveIsFinishedAtTheNextStart) {
  TempDir dir("pimo-progress");
  const std::string oldBook = R"({"EnglishList":["cat"],"UserLanList":["貓"],"WrongCount":[1]})";
  const std::string newBook = R"({"EnglishList":["dog"],"UserLanList":["狗"],"WrongCount":[2]})";
  WriteAll(dir / "settings.json", "{\"Money\": 80}");
  WriteAll(dir / "WrongWords.txt", oldBook);
  json journal = {{"files",
                   {{{"name", "settings.json"}, {"text", "{\"Money\": 95}"}, {"previous", "{\"Money\": 80}"}},
                    {{"name", "WrongWords.txt"}, {"text", newBook}, {"previous", oldBook}}}}};
  WriteAll(dir / DataFolder::kJournalName, journal.dump());
  WriteAll(dir / "settings.json", "{\"Money\": 95}");  // the first file was in place

  Harness::Setup s;
  s.dataDir = dir.path.string();
  Harness h(s);
  ASSERT_TRUE(h.Start("Scene_Menu"));
  EXPECT_EQ(h.Cmd("pref Money")["value"], 95);
  EXPECT_EQ(NotebookIn(dir / "WrongWords.txt"), std::vector<std::string>{"dog"});
  EXPECT_EQ(ReadAll(dir / "settings.json.1"), "{\"Money\": 80}");
  EXPECT_EQ(ReadAll(dir / "WrongWords.txt.1"), oldBook);
  EXPECT_FALSE(fs::exists(dir / DataFolder::kJournalName));
  WrongWordData::WrongWord() = _WrongWordData{};
}

TEST(WriteTogether, AJournalThatIsNotOursChangesNothing) {
  TempDir dir("pimo-progress");
  WriteAll(dir / "settings.json", "{\"Money\": 80}");
  for (const std::string& bad : {std::string("{\"files\": [{\"name\": \"../escape\", \"text\": \"x\"}]}"),
                                 std::string("{\"files\": [{\"name\": \"settings.json\", \"text\": \"not json\"}]}"),
                                 std::string("truncated {\"files\": [")}) {
    WriteAll(dir / DataFolder::kJournalName, bad);
    EXPECT_FALSE(DataFolder::FinishPendingWrites(dir.path.string(), {{"settings.json", SettingsStore::IsValidText}}));
    EXPECT_EQ(ReadAll(dir / "settings.json"), "{\"Money\": 80}") << bad;
    EXPECT_FALSE(fs::exists(dir / DataFolder::kJournalName)) << bad;
    EXPECT_FALSE(fs::exists(dir.path.parent_path() / "escape"));
  }
}

// A write that fails halfway puts back what it replaced and moves no backup.
TEST(WriteTogether, AFailedWriteLeavesFilesAndBackupsAsTheyWere) {
  TempDir dir("pimo-progress");
  WriteAll(dir / "a", "old a");
  WriteAll(dir / "a.1", "older a");
  fs::create_directories(dir / "b");  // a folder where a file should go: its write fails
  EXPECT_FALSE(
      DataFolder::WriteTogether({{(dir / "a").string(), "new a", nullptr}, {(dir / "b").string(), "new b", nullptr}}));
  EXPECT_EQ(ReadAll(dir / "a"), "old a");
  EXPECT_EQ(ReadAll(dir / "a.1"), "older a");
  EXPECT_FALSE(fs::exists(dir / "a.2"));
  EXPECT_FALSE(fs::exists(dir / DataFolder::kJournalName));
}

// ---- Kills at every write --------------------------------------------------------------------

// The moment played from its start with a kill right after its k-th file
// write (0: none), then the game started again. Returns the number of
// writes the moment made when it was not killed.
long PlayAndKill(const Moment& m, const fs::path& dir, int k) {
  FreshFolder(m, dir);
  long writes = 0;
  {
    ChildGame game(dir);
    PlayRounds& p = game.Player();
    EXPECT_TRUE(m.lead(p)) << p.LastError();
    const long before = p.Cmd("crash-after-writes " + std::to_string(k)).value("writes", 0L);
    m.act(p, [&](const std::string& line) {
      p.Cmd(line);
      p.Cmd("frames 240");
    });
    if (!game.Dead()) writes = p.Cmd("crash-after-writes 0").value("writes", 0L) - before;
    game.Quit();
  }
  StartAgain(dir);
  return writes;
}

Outcome EveryKillKeepsAllOfIt(const Moment& m) {
  TempDir work("pimo-progress");
  const fs::path dir = work / "d";
  FreshFolder(m, dir);
  const Outcome before = OutcomeIn(dir, m.keys);
  const long writes = PlayAndKill(m, dir, 0);
  const Outcome after = OutcomeIn(dir, m.keys);
  EXPECT_NE(after, before) << m.name << " changed nothing";
  EXPECT_GT(writes, 0);
  for (int k = 1; k <= writes; ++k) {
    PlayAndKill(m, dir, k);
    // Once its first write is down (which is before the screen shows
    // anything of it), all of the moment is kept.
    const Outcome now = OutcomeIn(dir, m.keys);
    EXPECT_EQ(now, after) << m.name << ", killed after write " << k << " of " << writes << ":\n  now    "
                          << Describe(now) << "\n  before " << Describe(before) << "\n  after  " << Describe(after);
  }
  return after;
}

TEST(KilledAtAWrite, APurchaseIsPaidAndOwnedTogether) { EveryKillKeepsAllOfIt(Moment::Purchase()); }

TEST(KilledAtAWrite, ARoundsResultAndItsMissesAreSavedTogether) {
  // The round's record in the child's history is part of the same save.
  EXPECT_EQ(EveryKillKeepsAllOfIt(Moment::LastAnswer()).rounds, 1);
}

// ---- Saves that fail ------------------------------------------------------------------------

// A full disk, as a cap on the size of any file written (root ignores
// folder permissions, not this).
struct FullDisk {
  rlimit old{};
  void (*oldHandler)(int) = nullptr;
  bool on = true;
  FullDisk() {
    getrlimit(RLIMIT_FSIZE, &old);
    oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit capped = old;
    capped.rlim_cur = 8;
    setrlimit(RLIMIT_FSIZE, &capped);
  }
  ~FullDisk() { End(); }
  void End() {
    if (!on) return;
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    on = false;
  }
};

TEST(FailedSaves, ThePlayerIsToldOnceAndAgainWhenSavingWorks) {
  TempDir dir("pimo-progress");
  Harness::Setup s;
  s.dataDir = dir.path.string();
  Harness h(s);
  ASSERT_TRUE(h.Start("Scene_Menu"));
  h.Wait(1);
  FullDisk full;
  h.Cmd("setpref Money 77");
  h.Wait(0.5);
  json shown = h.Cmd("get SaveNoticeText");
  ASSERT_TRUE(shown.contains("text")) << shown.dump();
  EXPECT_EQ(shown["text"], SaveNotice::Message(true, false));
  EXPECT_TRUE(shown["active"].get<bool>());
  h.Wait(SaveNotice::kShowSeconds + 1);
  EXPECT_FALSE(h.Cmd("get SaveNotice")["active"].get<bool>());
  h.Cmd("setpref Money 78");  // still failing: not told again
  h.Wait(0.5);
  EXPECT_FALSE(h.Cmd("get SaveNotice")["active"].get<bool>());

  full.End();
  h.Cmd("setpref Money 79");
  h.Wait(0.5);
  EXPECT_EQ(h.Cmd("get SaveNoticeText")["text"], SaveNotice::Message(false, false));
  EXPECT_EQ(SettingsIn(dir / "settings.json")["Money"], 79);
  h.Wait(SaveNotice::kShowSeconds + 1);
}

// The notice covers none of the screen's controls, at the narrowest and the
// widest screen, and never shows together with a box: it waits for the
// "purchase done" box to close.
TEST(FailedSaves, TheNoticeCoversNoControlAndWaitsForAnOpenBox) {
  auto box = [](Widget* w) {
    const Vec2 a = w->LocalToWorld({-w->size.x * w->pivot.x, -w->size.y * w->pivot.y});
    const Vec2 b = w->LocalToWorld({w->size.x * (1 - w->pivot.x), w->size.y * (1 - w->pivot.y)});
    return std::array<float, 4>{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  };
  for (int width : {960, 1560})
    for (const char* scene : {"Scene_Menu", "Scene_CatRoom", "Scene_UserData"}) {
      SCOPED_TRACE(std::string(scene) + " at " + std::to_string(width));
      Harness::Setup s;
      s.width = width;
      Harness h(s);
      ASSERT_TRUE(h.Start(scene));
      h.Wait(2);
      h.Cmd("fail-writes 1");
      h.Cmd("setpref Money 77");
      h.Wait(0.5);
      Widget* notice = h.W("SaveNotice");
      ASSERT_NE(notice, nullptr);
      ASSERT_TRUE(notice->ActiveInHierarchy());
      const auto n = box(notice);
      std::vector<Widget*> all{h.CurrentScene()->Root()};
      for (size_t i = 0; i < all.size(); ++i) {
        Widget* w = all[i];
        if (!w->ActiveSelf()) continue;
        for (auto& c : w->Children()) all.push_back(c.get());
        if (!w->button || !w->button->interactable || !w->ActiveInHierarchy()) continue;
        const auto c = box(w);
        EXPECT_FALSE(c[0] < n[2] && n[0] < c[2] && c[1] < n[3] && n[1] < c[3]) << "covers " << w->name;
      }
      h.Cmd("fail-writes 0");
    }

  Harness h{Harness::Setup{}};
  h.Cmd("setpref Money 5000");
  ASSERT_TRUE(h.Start("Scene_CatRoom"));
  h.Wait(1.5);
  h.Cmd("tap Slot5");
  h.Wait(0.6);
  h.Cmd("fail-writes 1");
  h.Cmd("tap Msg.Yes");
  h.Wait(0.3);
  ASSERT_TRUE(h.W("Msg.MessageView")->ActiveInHierarchy()) << "purchase done";
  Widget* notice = h.W("SaveNotice");
  EXPECT_TRUE(!notice || !notice->ActiveInHierarchy()) << "shown over the box";
  h.Wait(1.5);
  if (h.W("Msg.MessageView")->ActiveInHierarchy()) h.Cmd("tap Msg.OK");  // a box that waits for its OK
  h.Wait(0.5);
  ASSERT_FALSE(h.W("Msg.MessageView")->ActiveInHierarchy());
  notice = h.W("SaveNotice");
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->ActiveInHierarchy()) << "told once the box has gone";
  h.Cmd("fail-writes 0");
}

TEST(FailedSaves, ExportAndImportSayWhenTheirWriteFails) {
  TempDir dir("pimo-progress");
  fs::create_directories(dir / "blocked");
  // Export to a path whose folder is a file: the write cannot happen.
  WriteAll(dir / "file", "x");
  auto [status, said] =
      RunPimo("--data-dir " + (dir / "data").string() + " --export " + (dir / "file" / "out.json").string());
  EXPECT_NE(status, 0) << said;
}

}  // namespace
