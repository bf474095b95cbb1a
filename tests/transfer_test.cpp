// A profile's progress exported as one file and imported again.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "Script/Data/PlayHistory.h"
#include "Script/Data/ProgressTransfer.h"
#include "Script/Data/WrongWordData.h"
#include "support/Checks.h"
#include "support/data_fixture.h"

namespace {

// Checks that a profile's settings, word notebook and play history survive a trip through one
// export file, and that a refused or failed import leaves everything as it was. The fixture seeds
// all three on disk, then the tests export, alter the state or the file, import, and compare raw
// file bytes. Prefs, WrongWordData and PlayHistory are shared by the whole process and hold data
// in memory, so a test that writes files directly or changes folder has to reset them as well.
// Later tests run the game's binary on a data folder, aim the export at targets that are not
// regular files, and pin the exact text Compose produces.
class TransferTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    Prefs::SetInt("Money", 1234);
    Prefs::SetInt("Stage12_Mode3_Best", 2);
    Prefs::SetInt("Negative", -7);
    // The largest signed 32-bit value, so the round trip covers the upper edge as well as a
    // negative number.
    Prefs::SetInt("Big", 2147483647);
    ASSERT_TRUE(Prefs::Save());
    // Three parallel lists: entries at the same index belong to one word, so they must stay
    // equally long.
    WrongWordData::WrongWord() = {{"cat", "ice cream"}, {"貓", "冰淇淋"}, {3, 1}};
    WrongWordData::SaveData();
    _PlayHistory h;
    h.rounds.push_back({"2026-12-30 18:04:11", 3, 1, false, 870, 3, 75, {"cat", "ice cream"}, {true, false}, {}});
    h.days.push_back({"2026-11-02", 4, 300, 40, 31, 12});
    h.words["dog"] = {5, 4, 2, 0, false};
    ASSERT_TRUE(DataFolder::WriteText(PlayHistory::kFileName, PlayHistory::Serialise(h)));
    // The history went straight to disk, behind PlayHistory's back; forgetting makes the next
    // Get() work from that file.
    PlayHistory::Forget();
    exportFile = (dir / "progress.json").string();
  }

  static std::string ReadAll(const std::filesystem::path& p) {
    // Binary mode keeps the comparison exact to the byte. A file that cannot be opened reads as
    // "", the same as an empty one.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static void WriteAll(const std::filesystem::path& p, const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the next line reads it. Existing content is replaced.
    std::ofstream(p, std::ios::binary) << text;
  }

  // A second, empty data folder with its own store, as on another device.
  void MoveToEmptyFolder() {
    DataFolder::SetRoot((dir / "other").string());
    store = std::make_unique<SettingsStore>();
    store->Open((dir / "other" / "settings.json").string());
    // Prefs works through a plain pointer, and the store it used has just been replaced, so it
    // must be given the new one before its next use.
    Prefs::Use(store.get());
    // The notebook and history in memory do not follow the folder. Emptying them means that
    // whatever is found after an import came from the import.
    WrongWordData::WrongWord() = {};
    PlayHistory::Forget();
  }

  // Every file of the data folder and the store, for "nothing changed".
  std::map<std::string, std::string> Snapshot() const {
    // Maps path to content, so comparing two snapshots catches a changed file, a vanished one and
    // an extra one such as a stray backup or temporary file. The export file is skipped because
    // tests rewrite it between snapshots.
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
      if (e.is_regular_file() && e.path() != exportFile) files[e.path().string()] = ReadAll(e.path());
    return files;
  }

  std::string exportFile;
};

TEST_F(TransferTest, ExportThenImportIntoAnEmptyFolderIsByteForByte) {
  const std::string settings = ReadAll(dir / "prefs.json");
  const std::string notebook = ReadData(WrongWordData::kFileName);
  const std::string history = ReadData(PlayHistory::kFileName);
  TransferResult out = ProgressTransfer::Export(exportFile);
  ASSERT_TRUE(out.ok) << out.english;
  EXPECT_FALSE(out.traditional.empty());
  EXPECT_FALSE(out.simplified.empty());

  MoveToEmptyFolder();
  TransferResult in = ProgressTransfer::Import(exportFile);
  ASSERT_TRUE(in.ok) << in.english;
  // The two stores have different file names, but the import must reproduce the content exactly,
  // formatting included.
  EXPECT_EQ(ReadAll(dir / "other" / "settings.json"), settings);
  EXPECT_EQ(ReadAll(dir / "other" / WrongWordData::kFileName), notebook);
  EXPECT_EQ(ReadAll(dir / "other" / PlayHistory::kFileName), history);
  EXPECT_EQ(PlayHistory::Get().rounds.size(), 1u);
  // And the game sees it at once.
  EXPECT_EQ(Prefs::GetInt("Money"), 1234);
  EXPECT_EQ(Prefs::GetInt("Negative"), -7);
  EXPECT_EQ(WrongWordData::WrongWord().EnglishList, (std::vector<std::string>{"cat", "ice cream"}));
}

// A file from before the history: the imported child starts a new one, and
// the history it replaced is kept as a backup.
TEST_F(TransferTest, AFileWithoutAHistoryStartsANewOne) {
  const std::string history = ReadData(PlayHistory::kFileName);
  // Besides checking the seed, this loads the old history into memory, so the empty list expected
  // below also shows that the import replaced the loaded copy.
  ASSERT_EQ(PlayHistory::Get().rounds.size(), 1u);
  WriteAll(exportFile, R"({"format": "pimo-progress", "version": 1, "settings": {"Money": 9}, "notebook": ""})");
  TransferResult in = ProgressTransfer::Import(exportFile);
  ASSERT_TRUE(in.ok) << in.english;
  EXPECT_TRUE(PlayHistory::Get().rounds.empty());
  EXPECT_TRUE(PlayHistory::IsHistoryText(ReadData(PlayHistory::kFileName)));
  EXPECT_EQ(ReadData(std::string(PlayHistory::kFileName) + ".1"), history);
}

TEST_F(TransferTest, ImportKeepsTheReplacedFilesAsBackups) {
  ASSERT_TRUE(ProgressTransfer::Export(exportFile).ok);
  const std::string settings = ReadAll(dir / "prefs.json");
  const std::string notebook = ReadData(WrongWordData::kFileName);
  // The export holds the first state, with 1234 coins; from here a second state with 5 coins is
  // built. After the import the first must be in use and the second must sit in the ".1" files.
  Prefs::SetInt("Money", 5);
  ASSERT_TRUE(Prefs::Save());
  WrongWordData::WrongWord() = {{"dog"}, {"狗"}, {1}};
  WrongWordData::SaveData();
  const std::string newerSettings = ReadAll(dir / "prefs.json");
  const std::string newerNotebook = ReadData(WrongWordData::kFileName);

  ASSERT_TRUE(ProgressTransfer::Import(exportFile).ok);
  EXPECT_EQ(ReadAll(dir / "prefs.json"), settings);
  EXPECT_EQ(ReadData(WrongWordData::kFileName), notebook);
  EXPECT_EQ(ReadAll(dir / "prefs.json.1"), newerSettings);
  EXPECT_EQ(ReadData(std::string(WrongWordData::kFileName) + ".1"), newerNotebook);
}

TEST_F(TransferTest, DamagedFilesAreRefusedWithNothingChanged) {
  ASSERT_TRUE(ProgressTransfer::Export(exportFile).ok);
  const std::string good = ReadAll(exportFile);
  // Returns a copy of the good export with the first match replaced. The check on the match
  // matters: if the layout changed, a case would otherwise import an undamaged file.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    size_t at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? t : t.replace(at, from.size(), to);
  };
  // The export stores each data file as a JSON string, so the search needs the quoted and escaped
  // form: {"a":1} appears there as "{\"a\":1}".
  const std::string notebookJson = nlohmann::json(ReadData(WrongWordData::kFileName)).dump();
  const std::string historyJson = nlohmann::json(ReadData(PlayHistory::kFileName)).dump();
  struct Case {
    const char* what;
    std::string text;
    const char* reason;  // a part of the English message
  };
  // Each case spoils one thing in an otherwise good file. 4294967296 is 2^32, which would turn
  // into 0 if cut to 32 bits, and the first "too large" case is a single byte over the limit.
  const Case cases[] = {
      {"truncated", good.substr(0, good.size() / 2), "not a Pimo Words progress file"},
      {"empty", "", "not a Pimo Words progress file"},
      {"wrong format", with("pimo-progress", "pimo-settings"), "not a Pimo Words progress file"},
      {"newer version", with("\"version\": 2", "\"version\": 3"), "another version"},
      {"a first version with a history", with("\"version\": 2", "\"version\": 1"), "another version"},
      {"history does not parse", with(historyJson, "\"{\\\"rounds\\\":[\""), "play history"},
      {"history not a text", with(historyJson, "[]"), "not a Pimo Words progress file"},
      {"a float value", with("1234", "12.5"), "\"Money\" is not a whole number"},
      {"a value past 32 bits", with("1234", "4294967296"), "\"Money\" is not a whole number"},
      {"a string value", with("1234", "\"1234\""), "\"Money\" is not a whole number"},
      {"notebook does not parse", with(notebookJson, "\"{\\\"EnglishList\\\":[\\\"cat\\\"\""), "notebook"},
      {"notebook of the wrong shape", with(notebookJson, "\"[1,2,3]\""), "notebook"},
      {"notebook missing", with(",\n\t\"notebook\": " + notebookJson, ""), "not a Pimo Words progress file"},
      {"too large", std::string(ProgressTransfer::kMaxFileBytes + 1, ' '), "too large"},
      {"far too large", std::string(ProgressTransfer::kMaxFileBytes + (1u << 20), ' '), "too large"},
  };
  Prefs::SetInt("Money", 99);  // in memory only: an import that fails keeps it
  // The files still say 1234 while memory says 99. A failing import that saved the store would
  // show up in the snapshot, and one that reloaded it would show up in the coins.
  const auto before = Snapshot();
  const auto book = WrongWordData::WrongWord();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(exportFile, c.text);
    TransferResult r = ProgressTransfer::Import(exportFile);
    EXPECT_FALSE(r.ok);
    // Checking the reason proves the file was refused for the damage meant, not for some other
    // fault in the test data.
    EXPECT_NE(r.english.find(c.reason), std::string::npos) << r.english;
    EXPECT_NE(r.english.find("Nothing was changed"), std::string::npos) << r.english;
    EXPECT_FALSE(r.traditional.empty());
    EXPECT_FALSE(r.simplified.empty());
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Prefs::GetInt("Money"), 99);
    EXPECT_EQ(WrongWordData::WrongWord(), book);
  }
  EXPECT_FALSE(ProgressTransfer::Import((dir / "missing.json").string()).ok);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(TransferTest, AWriteFailureDuringImportLeavesTheOldFiles) {
  // The imported notebook is much larger than any settings file, so a cap
  // between the two fails the second write; a tiny cap fails the first.
  ProgressFile big;
  big.settings = {{"Money", 1}};
  // Builds "word0" to "word399" as a quoted, comma-separated list. With the wrapper added below,
  // that makes a notebook of 3907 bytes.
  for (int i = 0; i < 400; ++i) {
    big.notebook += big.notebook.empty() ? "" : ",";
    big.notebook += "\"word" + std::to_string(i) + "\"";
  }
  big.notebook = "{\"EnglishList\":[" + big.notebook + "]}";
  WriteAll(exportFile, ProgressTransfer::Compose(big));
  const auto before = Snapshot();
  // 8 bytes is too little even for {"Money":1}, which has 11; 2048 leaves room for the settings
  // but not for the 3907-byte notebook.
  for (rlim_t cap : {rlim_t{8}, rlim_t{2048}}) {
    SCOPED_TRACE(cap);
    TransferResult r;
    WithFileSizeLimit(cap, [&] { r = ProgressTransfer::Import(exportFile); });
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.english.find("old progress is unchanged"), std::string::npos) << r.english;
    // The files in use are as they were, and no backup moved.
    EXPECT_EQ(Snapshot(), before);
    // The file carries 1 coin, so 1234 shows that the values in memory were not taken over from
    // the half-done import either.
    EXPECT_EQ(Prefs::GetInt("Money"), 1234);
  }
}

TEST_F(TransferTest, CommandLineActsOnTheDataFolderGiven) {
  const std::string from = (dir / "data").string(), to = (dir / "fresh").string();
  // The first profile's store is the data folder's settings.json.
  std::filesystem::copy_file(dir / "prefs.json", dir / "data" / "settings.json");
  // std::system gives 0 only if the command ran and exited with 0, so any failure counts as
  // non-zero. The callers put paths in single quotes for the shell, so a path must not contain one
  // itself.
  auto pimo = [&](const std::string& args) {
    return std::system((std::string(PIMO_BINARY) + " " + args + " >/dev/null 2>&1").c_str());
  };
  ASSERT_EQ(pimo("--data-dir '" + from + "' --export '" + exportFile + "'"), 0);
  // This test does not create the target folder; the import is expected to manage with a new one.
  ASSERT_EQ(pimo("--data-dir '" + to + "' --import '" + exportFile + "'"), 0);
  EXPECT_EQ(ReadAll(dir / "fresh" / "settings.json"), ReadAll(dir / "prefs.json"));
  EXPECT_EQ(ReadAll(dir / "fresh" / WrongWordData::kFileName), ReadData(WrongWordData::kFileName));
  WriteAll(exportFile, "{}");
  EXPECT_NE(pimo("--data-dir '" + to + "' --import '" + exportFile + "'"), 0);
  EXPECT_NE(pimo("--data-dir '" + to + "' --import '" + exportFile + "' --export x"), 0) << "one task at a time";
}

// Export writes only a regular file: a device, a fifo, a folder or a link
// standing at the name is refused and left exactly as it was.
TEST_F(TransferTest, ExportRefusesATargetThatIsNotARegularFile) {
  namespace fs = std::filesystem;
  const fs::path target = dir / "target";
  WriteAll(dir / "elsewhere.json", "mine");
  struct Case {
    const char* what;
    std::function<bool()> make;  // false: cannot be made here
    // Uses symlink_status, which looks at the name itself. Following the link would report the
    // regular file behind it and hide whether the link is still there.
    std::function<bool()> intact;
  } cases[] = {
      {"a fifo", [&] { return ::mkfifo(target.c_str(), 0600) == 0; },
       [&] { return fs::is_fifo(fs::symlink_status(target)); }},
      {"a folder", [&] { return fs::create_directory(target); },
       [&] { return fs::is_directory(fs::symlink_status(target)) && fs::is_empty(target); }},
      {"a character device", [&] { return ::mknod(target.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
       [&] { return fs::is_character_file(fs::symlink_status(target)); }},
      {"a link to a file",
       [&] {
         // This call throws on failure instead of returning a result, hence the fixed true.
         fs::create_symlink(dir / "elsewhere.json", target);
         return true;
       },
       [&] { return fs::is_symlink(fs::symlink_status(target)) && ReadAll(dir / "elsewhere.json") == "mine"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the previous case so the next can be made at the same name. For a link only the link
    // goes, not the file it points to.
    fs::remove_all(target);
    if (!c.make()) continue;  // a device needs privileges the test may not have
    TransferResult r = ProgressTransfer::Export(target.string());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.english.find("not a regular file"), std::string::npos) << r.english;
    EXPECT_FALSE(r.traditional.empty());
    EXPECT_FALSE(r.simplified.empty());
    EXPECT_TRUE(c.intact());
    // A refused export must not leave a temporary file beside the target either.
    for (const auto& e : fs::directory_iterator(dir))
      EXPECT_EQ(e.path().filename().string().find("target.tmp"), std::string::npos) << e.path();
  }
  fs::remove_all(target);
  EXPECT_TRUE(ProgressTransfer::Export(target.string()).ok) << "a new file is fine";
  EXPECT_TRUE(ProgressTransfer::Export(target.string()).ok) << "and so is replacing it";
}

// Beside an export target, files that only look like an old temporary file
// (of a writer that has gone) belong to someone else and are left alone.
TEST_F(TransferTest, ExportLeavesOtherTemporaryFilesAlone) {
  pid_t gone = fork();
  // _exit ends the child at once, without running the exit handlers or flushing the buffers it
  // inherited from the test process.
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  // Until it is waited for, an ended child still occupies its process id; only after this does the
  // number belong to no process.
  waitpid(gone, nullptr, 0);
  const std::string other = exportFile + ".tmp-" + std::to_string(gone) + "-0";
  WriteAll(other, "not ours");
  ASSERT_TRUE(ProgressTransfer::Export(exportFile).ok);
  EXPECT_EQ(ReadAll(other), "not ours");
}

// The export is written in one pass over the keys in their order.
TEST_F(TransferTest, ComposeKeepsTheLayoutAndReadsBack) {
  ProgressFile p;
  // Given out of order on purpose: the output is sorted by bytes, so "Money" (M is 0x4D) comes
  // before "a\"quote" (a is 0x61), and the Chinese key, whose UTF-8 bytes are above 0x7F, comes
  // last.
  p.settings = {{"a\"quote", 1}, {"Money", -5}, {"中文", 2147483647}};
  p.notebook = "{\"EnglishList\":[\"cat\"]}";
  // The damaged-file cases search for pieces of this layout, such as the tab before "notebook" and
  // the space after a colon, so a change here affects them too.
  EXPECT_EQ(ProgressTransfer::Compose(p),
            "{\n\t\"format\": \"pimo-progress\",\n\t\"version\": 2,\n\t\"settings\": {\n"
            "\t\t\"Money\": -5,\n\t\t\"a\\\"quote\": 1,\n\t\t\"中文\": 2147483647\n\t},\n"
            "\t\"notebook\": \"{\\\"EnglishList\\\":[\\\"cat\\\"]}\",\n\t\"history\": \"\"\n}\n");
  ProgressFile back;
  TransferResult why;
  ASSERT_TRUE(ProgressTransfer::Read(ProgressTransfer::Compose(p), back, why)) << why.english;
  EXPECT_EQ(back.settings, p.settings);
  EXPECT_EQ(back.notebook, p.notebook);
  p.settings.clear();
  // With no settings the braces close on the same line, with no line break between them.
  EXPECT_NE(ProgressTransfer::Compose(p).find("\"settings\": {},"), std::string::npos);
}

}  // namespace
