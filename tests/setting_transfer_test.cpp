// The settings panel's controls for families and teachers: the progress file
// written and read back through the panel, a damaged file refused, and the
// choice of a teacher's word pack.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>

#include "Engine/Device/Device.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/GameData.h"
#include "Script/Data/WordPacks.h"
#include "Script/Data/WrongWordData.h"
#include "Script/UI/UI_GameSetting.h"
#include "support/Harness.h"

namespace fs = std::filesystem;

namespace {

// Works the settings panel as a player would, then compares messages, settings, the notebook and
// the files on disk. A test prepares its data, calls Open to reach the panel from the map, and
// taps a row. Export and import then pass the parent gate, and an import with a file to read also
// asks for a yes before it replaces anything. Messages have to be closed before the next step.
// Expected names and file contents are worked out here, apart from the panel's own code.
const std::vector<std::string> kFruit = {
    "apple\t蘋果\t苹果\tりんご",      "pear\t梨子\t梨子\tなし",     "grape\t葡萄\t葡萄\tぶどう",
    "lemon\t檸檬\t柠檬\tレモン",      "peach\t桃子\t桃子\tもも",    "melon\t甜瓜\t甜瓜\tメロン",
    "cherry\t櫻桃\t樱桃\tさくらんぼ", "banana\t香蕉\t香蕉\tバナナ", "mango\t芒果\t芒果\tマンゴー",
    "kiwi\t奇異果\t奇异果\tキウイ",
};

// Puts a newline between lines and none at the end: "a" and "b" give "a\nb". The separator depends
// on out already holding text, so the first line must not be empty.
std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += (out.empty() ? "" : "\n") + l;
  return out;
}

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// gtest builds a new fixture for each test, and the Harness is a plain member, so every test
// begins with its own game.
struct SettingTransfer : ::testing::Test {
  Harness h;

  Widget* W(const std::string& n) { return h.W(n); }
  fs::path Data(const std::string& name) { return fs::path(h.DataDir()) / name; }

  void Open() {
    ASSERT_TRUE(h.Start("Scene_Menu"));
    h.Frames(1);
    ASSERT_TRUE(h.Errors().empty()) << h.Errors().front();
    h.Wait(0.6);
    // Tap returns the name of what was hit, so comparing it with the name asked for also catches
    // another widget lying on top.
    ASSERT_EQ(h.Tap("BtnSetting"), "BtnSetting");
    ASSERT_TRUE(W("GameOption")->ActiveSelf());
    h.Wait(0.3);
    // Empties the log, so that later reads hold only what the panel caused.
    h.Log();
  }
  bool MessageShown() {
    Widget* m = W("Msg.MessageView");
    // The lookup may give null, which counts as not shown.
    return m && m->ActiveInHierarchy();
  }
  std::string MessageText() { return W("Msg.NormalMessageText")->Text(); }
  bool AskShown() {
    Widget* m = W("SetAsk.MessageView");
    return m && m->ActiveInHierarchy();
  }
  void CloseMessage() {
    ASSERT_EQ(h.Tap("Msg.OK"), "Msg.OK");
    h.Wait(0.5);
    ASSERT_FALSE(MessageShown());
  }
  // Runs frame by frame at 60 a second, so a limit of 1 allows 60 frames. It stops on the first
  // frame in the wanted scene, so a scene that passes quickly, such as the loading screen, is not
  // missed.
  bool UntilScene(const std::string& name, double limit) {
    for (int f = 0; f < limit * 60 && h.SceneName() != name; ++f) h.Frames(1);
    return h.SceneName() == name;
  }
  void WritePack(const std::string& pack, const std::string& file, const std::string& text) {
    fs::create_directories(Data("WordPacks") / pack);
    // The stream is a temporary: it is flushed and closed at the end of the statement, before the
    // panel looks for packs.
    std::ofstream(Data("WordPacks") / pack / file, std::ios::binary) << text;
  }
};

// Builds the expected name from today's date with padded fields, so month 3 becomes 03 and the
// date part has eight digits.
std::string ExportName() {
  const LocalDate d = Device::Today();
  char name[64];
  std::snprintf(name, sizeof name, "pimo-progress-%04d%02d%02d.json", d.year, d.month, d.day);
  return name;
}

TEST_F(SettingTransfer, ExportThenImportThroughThePanelBringsEverythingBack) {
  Prefs::SetInt("Money", 1234);
  Prefs::SetInt("LastStage", 8);
  Prefs::SetInt("M1Star3", 3);
  Prefs::Save();
  WrongWordData::AddWrongWord("apple", "蘋果");
  WrongWordData::AddWrongWord("dog", "狗");
  Open();
  EXPECT_EQ(UI_GameSetting::ExportFileName(), ExportName());

  ASSERT_EQ(h.Tap("Set.Export"), "Set.Export");
  ASSERT_TRUE(h.PassParentGate());
  h.Wait(0.5);
  ASSERT_TRUE(fs::exists(Data(ExportName())));
  EXPECT_TRUE(MessageShown());
  EXPECT_TRUE(Contains(MessageText(), ExportName())) << MessageText();
  EXPECT_FALSE(Contains(MessageText(), h.DataDir())) << "the file by its name, without the folder";
  // Snapshots taken right after the export; at the end the settings and the notebook must equal
  // them.
  const std::map<std::string, int32_t> before = Prefs::Store().All();
  const std::string notebook = ReadAll(Data(WrongWordData::kFileName));
  ASSERT_TRUE(Contains(notebook, "dog")) << "the notebook is saved before the export";
  CloseMessage();

  // Play goes on and changes things...
  Prefs::SetInt("Money", 5);
  Prefs::DeleteKey("M1Star3");
  Prefs::Save();
  WrongWordData::DelWrongWord("dog");
  // Saved, so the file on disk really differs from the snapshot before the import.
  WrongWordData::SaveData();

  // ...and the file brings the exported progress back once a grown-up says
  // yes, then the map is built again.
  ASSERT_EQ(h.Tap("Set.Import"), "Set.Import");
  ASSERT_TRUE(h.PassParentGate());
  h.Wait(0.5);
  ASSERT_TRUE(AskShown());
  ASSERT_EQ(h.Tap("SetAsk.Yes"), "SetAsk.Yes");
  h.Wait(0.5);
  ASSERT_TRUE(MessageShown());
  EXPECT_TRUE(Contains(MessageText(), ExportName()) && !Contains(MessageText(), "/")) << MessageText();
  h.Wait(1);
  EXPECT_EQ(h.SceneName(), "Scene_Menu") << "the map waits until the message is read";
  // Reading the message is what releases the rebuild: the game goes through the loading screen and
  // returns to the map.
  ASSERT_EQ(h.Tap("Msg.OK"), "Msg.OK");
  ASSERT_TRUE(UntilScene("Scene_Loading", 1));
  ASSERT_TRUE(UntilScene("Scene_Menu", 5));
  EXPECT_TRUE(h.Errors().empty());
  // Compares the whole store, so a key left over or missing fails as well as a wrong value.
  EXPECT_EQ(Prefs::Store().All(), before);
  EXPECT_EQ(ReadAll(Data(WrongWordData::kFileName)), notebook);
  // The notebook in memory has to be replaced too, not just its file.
  EXPECT_EQ(WrongWordData::WrongWord().EnglishList.size(), 2u);
}

TEST_F(SettingTransfer, ADamagedOrMissingFileIsRefusedWithNothingChanged) {
  Prefs::SetInt("Money", 77);
  Prefs::Save();
  WrongWordData::AddWrongWord("apple", "蘋果");
  Open();

  // No file at all: said so, nothing else happens.
  ASSERT_EQ(h.Tap("Set.Import"), "Set.Import");
  ASSERT_TRUE(h.PassParentGate());
  h.Wait(0.5);
  ASSERT_TRUE(MessageShown());
  EXPECT_TRUE(Contains(MessageText(), "pimo-progress")) << MessageText();
  CloseMessage();

  // An older good export and a newer damaged one: the newest is the one read.
  ASSERT_EQ(h.Tap("Set.Export"), "Set.Export");
  ASSERT_TRUE(h.PassParentGate());
  h.Wait(0.3);
  CloseMessage();
  // Both the name and the file time, 48 hours back, make the good export the older one.
  fs::rename(Data(ExportName()), Data("pimo-progress-20200101.json"));
  fs::last_write_time(Data("pimo-progress-20200101.json"), fs::file_time_type::clock::now() - std::chrono::hours(48));
  // The good export holds 77. With 88 stored now, falling back to that file would show.
  Prefs::SetInt("Money", 88);
  Prefs::Save();
  const std::string settings = ReadAll(Data("settings.json"));
  const std::string notebook = ReadAll(Data(WrongWordData::kFileName));
  // The JSON breaks off before its closing braces, so it cannot be parsed as a whole.
  std::ofstream(Data("pimo-progress-20991231.json"), std::ios::binary)
      << R"({"format": "pimo-progress", "version": 1, "settings": {"Money": 5)";

  h.Log();
  ASSERT_EQ(h.Tap("Set.Import"), "Set.Import");
  ASSERT_TRUE(h.PassParentGate());
  h.Wait(0.5);
  // The question comes up for the damaged file too; the refusal follows the yes.
  ASSERT_TRUE(AskShown());
  ASSERT_EQ(h.Tap("SetAsk.Yes"), "SetAsk.Yes");
  h.Wait(0.5);
  ASSERT_TRUE(MessageShown());
  EXPECT_FALSE(MessageText().empty());
  const auto log = h.Log();
  // One log line must report the refusal without naming the older export.
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
    return Contains(l, "Import refused") && !Contains(l, "20200101");
  }));
  CloseMessage();
  h.Wait(1);
  // A refused import must not rebuild the map, even after its message is closed.
  EXPECT_EQ(h.SceneName(), "Scene_Menu");
  EXPECT_EQ(Prefs::GetInt("Money"), 88);
  EXPECT_EQ(ReadAll(Data("settings.json")), settings);
  EXPECT_EQ(ReadAll(Data(WrongWordData::kFileName)), notebook);
  EXPECT_EQ(WrongWordData::WrongWord().EnglishList.size(), 1u);
}

// An import replaces everything the child has earned: it asks first, in the
// player's script, naming the file without its folder; no changes nothing.
TEST_F(SettingTransfer, ImportAsksFirstAndNoKeepsTheProgress) {
  for (auto [lan, says] : {std::pair{0, "換掉現在的進度嗎"}, std::pair{1, "换掉现在的进度吗"}}) {
    SCOPED_TRACE(lan);
    Prefs::SetInt("UserLan", lan);
    // Drops the language held in memory, so the second round follows the UserLan just stored.
    GameData::Current().UserLanguage.reset();
    Prefs::SetInt("Money", 10);
    Prefs::Save();
    Open();
    ASSERT_EQ(h.Tap("Set.Export"), "Set.Export");
    ASSERT_TRUE(h.PassParentGate());
    h.Wait(0.5);
    CloseMessage();
    // The export holds 10 and the game now has 20, so an import that ran in spite of the no would
    // be seen.
    Prefs::SetInt("Money", 20);
    Prefs::Save();
    const std::string settings = ReadAll(Data("settings.json"));

    ASSERT_EQ(h.Tap("Set.Import"), "Set.Import");
    ASSERT_TRUE(h.PassParentGate());
    h.Wait(0.5);
    ASSERT_TRUE(AskShown());
    const std::string asked = W("SetAsk.MessageText")->Text();
    EXPECT_TRUE(Contains(asked, says)) << asked;
    EXPECT_TRUE(Contains(asked, "「" + ExportName() + "」")) << asked;
    EXPECT_FALSE(Contains(asked, "/")) << asked;
    EXPECT_EQ(Prefs::GetInt("Money"), 20) << "nothing is replaced before the answer";
    ASSERT_EQ(h.Tap("SetAsk.No"), "SetAsk.No");
    h.Wait(1);
    EXPECT_FALSE(AskShown());
    EXPECT_FALSE(MessageShown());
    EXPECT_EQ(h.SceneName(), "Scene_Menu");
    EXPECT_EQ(Prefs::GetInt("Money"), 20);
    // Not a byte of the settings file may change after a no.
    EXPECT_EQ(ReadAll(Data("settings.json")), settings);
  }
}

// A clock that was set ahead once and then put right: the export made
// since is still the newest, whatever the files' times say.
TEST_F(SettingTransfer, ImportTakesTheNewestExportEvenAfterTheClockWentBack) {
  Open();
  // The planted file lies ten days ahead, and its name carries a far later date than the export's.
  const auto ahead = fs::file_time_type::clock::now() + std::chrono::hours(24 * 10);
  std::ofstream(Data("pimo-progress-20991231.json"), std::ios::binary)
      << R"({"format": "pimo-progress", "version": 1, "settings": {"Money": 100}, "notebook": ""})";
  fs::last_write_time(Data("pimo-progress-20991231.json"), ahead);
  // Three amounts tell the outcomes apart: 900 is the real export, 100 the planted file, and 5,
  // set later, means nothing was imported.
  Prefs::SetInt("Money", 900);
  Prefs::Save();
  ASSERT_EQ(h.Tap("Set.Export"), "Set.Export");
  ASSERT_TRUE(h.PassParentGate());
  h.Wait(0.3);
  CloseMessage();
  // One hour behind the planted file, so file time as well as name would put the export second.
  fs::last_write_time(Data(ExportName()), ahead - std::chrono::hours(1));  // as the clock had it
  Prefs::SetInt("Money", 5);
  Prefs::Save();

  ASSERT_EQ(h.Tap("Set.Import"), "Set.Import");
  ASSERT_TRUE(h.PassParentGate());
  h.Wait(0.5);
  ASSERT_TRUE(AskShown());
  EXPECT_TRUE(Contains(W("SetAsk.MessageText")->Text(), ExportName())) << "the question names the newest export";
  ASSERT_EQ(h.Tap("SetAsk.Yes"), "SetAsk.Yes");
  h.Wait(0.5);
  ASSERT_TRUE(MessageShown());
  EXPECT_EQ(Prefs::GetInt("Money"), 900);
}

// The row steps through none, a-bad, b-good and back to none. A pack with a mistake is reported
// and left unchosen, yet the next tap moves past it.
TEST_F(SettingTransfer, WordPackRowRefusesABadPackAndPlaysAGoodOne) {
  std::vector<std::string> bad = kFruit;
  // Index 3 is the fourth line, the one the message must name. A digit stands in the English word;
  // the other nine lines stay good.
  bad[3] = "lem0n\t檸檬\t柠檬\tレモン";
  WritePack("a-bad", "stage1", Join(bad));
  WritePack("b-good", "stage1", Join(kFruit));
  Open();
  EXPECT_EQ(W("Set.WordPackName")->Text(), "無");

  // The bad pack: its first problem shown, line named, and not chosen.
  ASSERT_EQ(h.Tap("Set.WordPack"), "Set.WordPack");
  h.Wait(0.5);
  ASSERT_TRUE(MessageShown());
  EXPECT_TRUE(Contains(MessageText(), "a-bad")) << MessageText();
  EXPECT_TRUE(Contains(MessageText(), "stage1 第 4 行")) << MessageText();
  EXPECT_EQ(WordPacks::Chosen(), "");
  // Refusal must not write the setting at all; HasKey would reveal even a stored 0.
  EXPECT_FALSE(Prefs::HasKey(WordPacks::kSettingKey));
  EXPECT_EQ(W("Set.WordPackName")->Text(), "無");
  CloseMessage();

  // The next tap moves on to the good pack, the one after back to none.
  ASSERT_EQ(h.Tap("Set.WordPack"), "Set.WordPack");
  EXPECT_FALSE(MessageShown());
  EXPECT_EQ(WordPacks::Chosen(), "b-good");
  EXPECT_EQ(W("Set.WordPackName")->Text(), "b-good");
  ASSERT_EQ(h.Tap("Set.WordPack"), "Set.WordPack");
  EXPECT_EQ(WordPacks::Chosen(), "");
  // Back at none the setting reads 0, whether it is stored as 0 or absent.
  EXPECT_EQ(Prefs::GetInt(WordPacks::kSettingKey, 0), 0);
  h.Tap("Set.WordPack");  // the bad one again
  h.Wait(0.3);
  CloseMessage();
  h.Tap("Set.WordPack");
  ASSERT_EQ(WordPacks::Chosen(), "b-good");

  // Opened again, the row shows the chosen pack; a round of stage 1 plays its words.
  ASSERT_EQ(h.Tap("Set.Close"), "Set.Close");
  h.Wait(0.5);
  ASSERT_EQ(h.Tap("BtnSetting"), "BtnSetting");
  EXPECT_EQ(W("Set.WordPackName")->Text(), "b-good");
  ASSERT_EQ(h.Tap("Set.Close"), "Set.Close");
  h.Wait(0.5);
  // The stage buttons count from 0, so this is stage 1, the one stage the pack has a file for.
  ASSERT_EQ(h.Tap("StageBtns0"), "StageBtns0");
  h.Wait(0.4);
  ASSERT_EQ(h.Tap("BtnMode1"), "BtnMode1");
  h.Wait(0.6);
  ASSERT_EQ(h.Tap("StartBtn"), "StartBtn");
  ASSERT_TRUE(UntilScene("Scene_GameMode1", 4));
  h.Wait(0.5);
  EXPECT_TRUE(h.Errors().empty());
  // Sets, because the order of the questions does not matter here; the round has to use exactly
  // the ten words of the pack.
  std::set<std::string> words(GameData::Current().QuestionData.EnglishList.begin(),
                              GameData::Current().QuestionData.EnglishList.end());
  EXPECT_EQ(words, (std::set<std::string>{"apple", "pear", "grape", "lemon", "peach", "melon", "cherry", "banana",
                                          "mango", "kiwi"}));
}

}  // namespace
