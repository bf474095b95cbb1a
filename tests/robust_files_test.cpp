// The whole game against damaged save files and failing writes: a settings
// file or notebook that is empty, cut short, noise, the wrong shape or huge
// must not stop the game, must not be lost, and must not be read into memory
// whole; a save that cannot be written leaves the good file as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "App/GameBridge.h"
#include "Engine/Core/Log.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/WrongWordData.h"
#include "support/Checks.h"
#include "support/Harness.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSettings = "settings.json";
constexpr const char* kNotebook = "WrongWords.txt";
constexpr off_t kHuge = 100 << 20;

// A 64-bit FNV-1a digest of a file, read in pieces (files here reach 100 MB).
uint64_t Digest(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  uint64_t h = 1469598103934665603ull;
  std::vector<char> buf(1 << 16);
  while (in) {
    in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
    for (std::streamsize i = 0; i < in.gcount(); ++i) h = (h ^ static_cast<unsigned char>(buf[i])) * 1099511628211ull;
  }
  return h;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteAll(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A file of `size` bytes that starts like a real one and goes on with zeros
// (sparse, so making it is cheap; reading it whole would still cost 100 MB).
void WriteHuge(const std::string& path, const std::string& prefix, off_t size) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, prefix.data(), prefix.size()), static_cast<ssize_t>(prefix.size()));
  ASSERT_EQ(::ftruncate(fd, size), 0);
  ::close(fd);
}

std::string Noise(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(rng() & 0xFF);
  return s;
}

long PeakRssKb() {
  struct rusage ru {};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss;
}

// Runs fn in a child process; its answer ("" = all well) comes back through
// a pipe. A crash shows up as a signal in the parent.
std::string InChild(const std::function<std::string()>& fn) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  pid_t pid = fork();
  if (pid < 0) return "fork failed";
  if (pid == 0) {
    close(fds[0]);
    std::string answer = fn();
    if (answer.empty()) answer = "ok";
    (void)!write(fds[1], answer.data(), answer.size());
    close(fds[1]);
    _exit(0);
  }
  close(fds[1]);
  std::string answer;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) answer.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return "child died of signal " + std::to_string(WTERMSIG(status));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child exited with " + std::to_string(WEXITSTATUS(status));
  return answer == "ok" ? "" : answer;
}

std::string FirstScene() {
  std::string first = GameBridge::FirstScene();
  return fs::exists(std::string(PIMO_SOURCE_DIR) + "/Resources/Scenes/" + first + ".json") ? first : "Scene_Demo";
}

class RobustFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/pimo-robust-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    WrongWordData::WrongWord() = _WrongWordData{};
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, ec);
    fs::remove_all(dir, ec);
    WrongWordData::WrongWord() = _WrongWordData{};
  }
  std::string P(const std::string& name) const { return dir + "/" + name; }
  Harness::Setup InDir() const {
    Harness::Setup s;
    s.dataDir = dir;
    return s;
  }
  // Names in the data folder (or a folder inside it) that are bad copies of `name`.
  std::vector<std::string> Aside(const std::string& name, const std::string& sub = "") const {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(sub.empty() ? dir : dir + "/" + sub)) {
      std::string n = e.path().filename().string();
      if (n.rfind(name + ".bad-", 0) == 0) out.push_back(n);
    }
    return out;
  }
  std::vector<std::string> Temps() const {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir)) {
      std::string n = e.path().filename().string();
      if (n.find(".tmp") != std::string::npos) out.push_back(n);
    }
    return out;
  }

  std::string dir;
};

struct BadFile {
  const char* what;
  std::string bytes;
  bool huge = false;  // bytes is only the start of a 100 MB file
};

std::vector<BadFile> BadSettings() {
  return {
      {"empty", ""},
      {"truncated", "{\n\t\"Money\": 120,\n\t\"M1Star1\": 3,\n\t\"Vol"},
      {"random bytes", Noise(4096, 11)},
      {"a list", "[1, 2, 3]"},
      {"a bare number", "42"},
      {"a string value", "{\"Money\": \"lots\"}"},
      {"a nested object", "{\"Money\": {\"value\": 5}}"},
      {"a fraction", "{\"Money\": 1.5}"},
      {"a value past 32 bits", "{\"Money\": 4294967296}"},
      {"100 MB", "{\"Money\": 77, \"Pad\": \"", true},
  };
}

std::vector<BadFile> BadNotebooks() {
  return {
      {"truncated", "{\"EnglishList\":[\"apple\",\"ban"},
      {"random bytes", Noise(4096, 12)},
      {"a list", "[\"apple\", \"banana\"]"},
      {"numbers for words", "{\"EnglishList\":[1,2],\"UserLanList\":[3,4],\"WrongCount\":[1,1]}"},
      {"words for counts", "{\"EnglishList\":[\"apple\"],\"UserLanList\":[\"蘋果\"],\"WrongCount\":[\"one\"]}"},
      {"a string", "\"apple\""},
      {"100 MB", "{\"EnglishList\":[\"apple\"],\"UserLanList\":[\"", true},
  };
}

void Put(const std::string& path, const BadFile& f) {
  if (f.huge)
    WriteHuge(path, f.bytes, kHuge);
  else
    WriteAll(path, f.bytes);
}

// Every damaged settings file: the game starts on defaults, the bad bytes
// are kept aside untouched, and the next save writes a good file beside them.
TEST_F(RobustFilesTest, DamagedSettingsFileStartsOnDefaultsAndIsKeptAside) {
  for (const auto& bad : BadSettings()) {
    SCOPED_TRACE(bad.what);
    for (auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    Put(P(kSettings), bad);
    const uint64_t digest = Digest(P(kSettings));
    const auto size = fs::file_size(P(kSettings));
    {
      Harness h(InDir());
      ASSERT_TRUE(h.Start(FirstScene()));
      h.Frames(30);
      EXPECT_TRUE(h.Errors().empty());
      EXPECT_FALSE(Prefs::HasKey("Money")) << "nothing of an unreadable file is used";
      EXPECT_EQ(Prefs::GetInt("Money", 5), 5);

      auto aside = Aside(kSettings);
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(fs::file_size(P(aside[0])), size);
      EXPECT_EQ(Digest(P(aside[0])), digest) << "the bad copy holds the original bytes";
      if (fs::exists(P(kSettings))) {  // the game may have saved already: then a good file
        std::map<std::string, int32_t> values;
        EXPECT_TRUE(SettingsStore::Parse(ReadAll(P(kSettings)), values));
      }

      Prefs::SetInt("Money", 9);
      EXPECT_TRUE(Prefs::Save());
    }
    SettingsStore again;
    again.Open(P(kSettings));
    EXPECT_EQ(again.GetInt("Money"), 9);
    EXPECT_EQ(Aside(kSettings).size(), 1u);
  }
}

// The notebook is read when its screen opens. A damaged one opens empty and
// is kept aside; the first new miss is saved as a good notebook.
TEST_F(RobustFilesTest, DamagedNotebookOpensEmptyAndIsKeptAside) {
  for (const auto& bad : BadNotebooks()) {
    SCOPED_TRACE(bad.what);
    for (auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    Put(P(kNotebook), bad);
    const uint64_t digest = Digest(P(kNotebook));
    const auto size = fs::file_size(P(kNotebook));
    {
      Harness h(InDir());
      ASSERT_TRUE(h.Start(FirstScene()));
      h.Frames(10);
      ASSERT_TRUE(h.Start("Scene_WrongWord"));
      h.Frames(30);
      EXPECT_TRUE(h.Errors().empty());
      EXPECT_TRUE(WrongWordData::WrongWord().EnglishList.empty());

      auto aside = Aside(kNotebook);
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(fs::file_size(P(aside[0])), size);
      EXPECT_EQ(Digest(P(aside[0])), digest);

      WrongWordData::AddWrongWord("zebra", "斑馬");
      WrongWordData::SaveData();
    }
    _WrongWordData back;
    ASSERT_EQ(WrongWordData::Parse(ReadAll(P(kNotebook)), back), WrongWordData::ParseResult::Ok);
    EXPECT_EQ(back.EnglishList, std::vector<std::string>{"zebra"});
    EXPECT_EQ(Aside(kNotebook).size(), 1u);
  }
}

// The game never writes an empty notebook file (clearing writes an empty
// notebook), so 0 bytes is damage: moved aside, and the newest backup that
// holds a notebook comes back, never an empty "backup".
TEST_F(RobustFilesTest, ZeroByteNotebookIsDamageAndItsBackupComesBack) {
  WriteAll(P(kNotebook) + ".1", "");
  WriteAll(P(kNotebook) + ".2", R"({"EnglishList":["zebra"],"UserLanList":["斑馬"],"WrongCount":[2]})");
  WriteAll(P(kNotebook), "");
  Harness h(InDir());
  ASSERT_TRUE(h.Start("Scene_WrongWord"));
  h.Frames(10);
  EXPECT_EQ(WrongWordData::WrongWord().EnglishList, std::vector<std::string>{"zebra"});
  EXPECT_EQ(Aside(kNotebook).size(), 1u);
  EXPECT_TRUE(h.Errors().empty());
}

// A folder where a file should be (a copy gone wrong): it is moved aside
// whole, the game starts on defaults, and both files can be saved again.
TEST_F(RobustFilesTest, FolderInPlaceOfEitherFile) {
  for (const char* name : {kSettings, kNotebook}) {
    fs::create_directories(P(name));
    WriteAll(P(name) + "/inside", "kept");
  }
  {
    Harness h(InDir());
    ASSERT_TRUE(h.Start(FirstScene()));
    h.Frames(10);
    ASSERT_TRUE(h.Start("Scene_WrongWord"));
    h.Frames(10);
    EXPECT_TRUE(h.Errors().empty());
    EXPECT_TRUE(WrongWordData::WrongWord().EnglishList.empty());
    Prefs::SetInt("Money", 3);
    EXPECT_TRUE(Prefs::Save());
    WrongWordData::AddWrongWord("zebra", "斑馬");
    WrongWordData::SaveData();
  }
  for (const char* name : {kSettings, kNotebook}) {
    SCOPED_TRACE(name);
    auto aside = Aside(name);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadAll(P(aside[0]) + "/inside"), "kept");
    EXPECT_TRUE(fs::is_regular_file(P(name)));
  }
  SettingsStore again;
  again.Open(P(kSettings));
  EXPECT_EQ(again.GetInt("Money"), 3);
}

// Both files 100 MB at once: the game's peak memory grows by far less than
// the files' size. Measured in a child, against a warm-up run of the same
// game on good files, so that the engine's own first-use costs cancel out.
TEST_F(RobustFilesTest, HugeFilesAreNotReadIntoMemory) {
  const std::string warm = dir + "/warm";
  const std::string bad = dir + "/bad";
  fs::create_directories(warm);
  fs::create_directories(bad);
  WriteAll(warm + "/" + kSettings, "{\"Money\": 1}\n");
  WriteAll(warm + "/" + kNotebook, "{\"EnglishList\":[],\"UserLanList\":[],\"WrongCount\":[]}");
  WriteHuge(bad + "/" + kSettings, "{\"Money\": 1, \"Pad\": \"", kHuge);
  WriteHuge(bad + "/" + kNotebook, "{\"EnglishList\":[\"", kHuge);

  auto run = [](const std::string& data) {
    Harness::Setup s;
    s.dataDir = data;
    Harness h(s);
    h.Start(FirstScene());
    h.Frames(10);
    h.Start("Scene_WrongWord");
    h.Frames(10);
  };
  std::string answer = InChild([&]() -> std::string {
    run(warm);
    long before = PeakRssKb();
    run(bad);
    long grown = PeakRssKb() - before;
    if (grown > 24 * 1024) return "peak memory grew by " + std::to_string(grown / 1024) + " MB";
    return "";
  });
  EXPECT_EQ(answer, "");
  EXPECT_EQ(Aside(kSettings, "bad").size(), 1u);
  EXPECT_EQ(Aside(kNotebook, "bad").size(), 1u);
}

// A data folder the game may read but not write: every save fails with one
// log line, the files on disk stay as they were, and play goes on.
TEST_F(RobustFilesTest, ReadOnlyDataFolderKeepsFilesAndGameRuns) {
  WriteAll(P(kSettings), "{\n\t\"Money\": 10\n}\n");
  WriteAll(P(kNotebook), "{\"EnglishList\":[\"apple\"],\"UserLanList\":[\"蘋果\"],\"WrongCount\":[2]}");
  const std::string goodSettings = ReadAll(P(kSettings));
  const std::string goodNotebook = ReadAll(P(kNotebook));
  fs::permissions(P(kSettings),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(P(kNotebook),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);

  // Root ignores permissions: the game runs in a child that gives root up.
  std::string answer = InChild([&]() -> std::string {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return "could not drop root";
    Harness h(InDir());
    if (!h.Start(FirstScene())) return "the first scene did not start";
    h.Frames(10);
    if (Prefs::GetInt("Money") != 10) return "settings not read";
    Prefs::SetInt("Money", 99);
    h.Log();
    if (Prefs::Save()) return "a settings save into a read-only folder succeeded";
    if (auto log = h.Log(); log.size() != 1)
      return "a failed settings save logged " + std::to_string(log.size()) + " lines";
    if (Prefs::GetInt("Money") != 99) return "the value in memory was lost";

    if (!h.Start("Scene_WrongWord")) return "the notebook did not start";
    h.Frames(10);
    if (WrongWordData::WrongWord().EnglishList != std::vector<std::string>{"apple"}) return "notebook not read";
    h.Log();
    WrongWordData::AddWrongWord("zebra", "斑馬");
    WrongWordData::SaveData();
    if (auto log = h.Log(); log.size() != 1)
      return "a failed notebook save logged " + std::to_string(log.size()) + " lines";
    if (WrongWordData::WrongWord().EnglishList.size() != 2) return "the notebook in memory was lost";

    if (!h.Start(FirstScene())) return "the game stopped after failed saves";
    h.Frames(30);
    if (!h.Errors().empty()) return "scene errors: " + h.Errors()[0];
    return "";
  });
  fs::permissions(dir, fs::perms::owner_all);
  EXPECT_EQ(answer, "");
  EXPECT_EQ(ReadAll(P(kSettings)), goodSettings);
  EXPECT_EQ(ReadAll(P(kNotebook)), goodNotebook);
  EXPECT_TRUE(Temps().empty());
}

// A full disk: the new file does not fit. The old one stays whole, the
// half-written copy is gone, one line is logged, and once there is room
// the same data saves.
TEST_F(RobustFilesTest, FullDiskKeepsTheOldFileWhole) {
  WriteAll(P(kSettings), "{\n\t\"Money\": 10\n}\n");
  WriteAll(P(kNotebook), "{\"EnglishList\":[\"apple\"],\"UserLanList\":[\"蘋果\"],\"WrongCount\":[2]}");

  Harness h(InDir());
  ASSERT_TRUE(h.Start(FirstScene()));
  h.Frames(10);
  ASSERT_EQ(Prefs::GetInt("Money"), 10);
  ASSERT_TRUE(Prefs::Save());
  // What is on disk once the game is up (its first screen may save on its own).
  const std::string goodSettings = ReadAll(P(kSettings));
  const std::string goodNotebook = ReadAll(P(kNotebook));
  for (int i = 1; i <= 40; ++i) Prefs::SetInt("M1Star" + std::to_string(i), 3);
  ASSERT_TRUE(h.Start("Scene_WrongWord"));
  h.Frames(10);
  ASSERT_EQ(WrongWordData::WrongWord().EnglishList.size(), 1u);
  for (int i = 0; i < 60; ++i) WrongWordData::AddWrongWord("word" + std::to_string(i), "字");

  h.Log();
  bool saved = true;
  std::vector<std::string> settingsLog, notebookLog;
  WithFileSizeLimit(std::max(goodSettings.size(), goodNotebook.size()) + 32, [&] {
    saved = Prefs::Save();
    settingsLog = h.Log();
    WrongWordData::SaveData();
    notebookLog = h.Log();
  });
  EXPECT_FALSE(saved);
  EXPECT_EQ(settingsLog.size(), 1u);
  EXPECT_EQ(notebookLog.size(), 1u);
  EXPECT_EQ(ReadAll(P(kSettings)), goodSettings);
  EXPECT_EQ(ReadAll(P(kNotebook)), goodNotebook);
  EXPECT_TRUE(Temps().empty()) << "the half-written copy is removed";

  h.Frames(30);
  EXPECT_TRUE(h.Errors().empty());
  EXPECT_TRUE(Prefs::Save());
  WrongWordData::SaveData();
  SettingsStore again;
  again.Open(P(kSettings));
  EXPECT_EQ(again.GetInt("M1Star40"), 3);
  _WrongWordData back;
  ASSERT_EQ(WrongWordData::Parse(ReadAll(P(kNotebook)), back), WrongWordData::ParseResult::Ok);
  EXPECT_EQ(back.EnglishList.size(), 61u);
}

}  // namespace
