// The script driver through the real executable: one JSON answer a line,
// errors answered without stopping, a PNG written on request.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Engine/Res/ImageCodec.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// One parsed answer for each output line, and the status from pclose. The status stays -1 when the
// program could not be started, so checking it for 0 also covers that.
struct Outcome {
  std::vector<json> answers;
  int status = -1;
};

Outcome Drive(const std::string& script, const std::string& extra = "") {
  fs::path dir = fs::temp_directory_path() / ("pimo-driver-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path file = dir / "script.txt";
  std::ofstream(file) << script;
  std::string cmd = std::string(PIMO_BINARY) + " --headless --seed 3 --data-dir " + (dir / "data").string() + " " +
                    extra + " --script " + file.string() + " 2>/dev/null";
  Outcome r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  r.status = pclose(p);
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) r.answers.push_back(json::parse(line, nullptr, false));
  return r;
}

TEST(ScriptDriver, AnswersEachCommandWithOneJsonLine) {
  std::string png = (fs::temp_directory_path() / "pimo-driver-shot.png").string();
  Outcome r = Drive(
      "start Scene_Demo\n"
      "get DemoCounter\n"
      "tap DemoButton\n"
      "get DemoCounter\n"
      "wait 0.5\n"
      "frames 30\n"
      "setpref Money 42\n"
      "pref Money\n"
      "pref Nothing\n"
      "tap NoSuchWidget\n"
      "dance\n"
      "wait soon\n"
      "scene\n"
      "shot " +
      png +
      "\n"
      "quit\n"
      "get DemoCounter\n");
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.answers.size(), 15u);  // nothing after quit
  EXPECT_EQ(r.answers[0]["scene"], "Scene_Demo");
  EXPECT_EQ(r.answers[1]["text"], "taps: 0");
  EXPECT_EQ(r.answers[2]["hit"], "DemoButton");
  EXPECT_EQ(r.answers[3]["text"], "taps: 1");
  EXPECT_NEAR(r.answers[4]["time"].get<double>(), 31.0 / 60, 1e-4);  // start ran one frame
  EXPECT_NEAR(r.answers[5]["time"].get<double>(), 61.0 / 60, 1e-4);
  EXPECT_EQ(r.answers[6]["prefs"]["Money"], 42);
  EXPECT_EQ(r.answers[7]["value"], 42);
  EXPECT_TRUE(r.answers[8]["value"].is_null());
  EXPECT_TRUE(r.answers[9].contains("error"));
  EXPECT_TRUE(r.answers[10].contains("error"));
  EXPECT_TRUE(r.answers[11].contains("error"));
  EXPECT_EQ(r.answers[12]["scene"], "Scene_Demo");
  EXPECT_EQ(r.answers[13]["shot"], png);
  EXPECT_EQ(r.answers[14]["quit"], true);
  SDL_Surface* s = ImageCodec::DecodeFile(png);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 1280);
  EXPECT_EQ(s->h, 720);
  SDL_FreeSurface(s);
}

// A tap says whether a handler took it, and if not why: the screen's input
// gate (the title before its opening has played), or nothing there.
TEST(ScriptDriver, ATapSaysWhetherAHandlerTookIt) {
  Outcome r = Drive(
      "start Scene_Title\n"
      "tap StartButton\n"
      "wait 3\n"
      "tap StartButton\n"
      "start Scene_Demo\n"
      "tap DemoCounter\n"
      "tap DemoButton\n");
  ASSERT_EQ(r.status, 0);
  struct Case {
    size_t answer;
    json hit;
    bool handled;
    std::string why;
  };
  const Case cases[] = {
      {1, "StartButton", false, "the input gate"},
      {3, "StartButton", true, ""},
      {5, nullptr, false, "nothing takes taps there"},
      {6, "DemoButton", true, ""},
  };
  ASSERT_EQ(r.answers.size(), 7u);
  for (const Case& c : cases) {
    const json& a = r.answers[c.answer];
    SCOPED_TRACE(a.dump());
    EXPECT_EQ(a["hit"], c.hit);
    EXPECT_EQ(a["handled"], c.handled);
    if (c.handled)
      EXPECT_FALSE(a.contains("why"));
    else
      EXPECT_EQ(a.value("why", "").rfind(c.why, 0), 0u);
  }
}

TEST(ScriptDriver, KeepsSettingsAcrossRunsInTheDataFolder) {
  Outcome a = Drive("start Scene_Demo\nsetpref Money 7\nquit\n");
  ASSERT_EQ(a.status, 0);
  // A second process on the same data folder, so the 7 can only come from what was stored there.
  Outcome b = Drive("start Scene_Demo\npref Money\nquit\n");
  ASSERT_GE(b.answers.size(), 2u);
  EXPECT_EQ(b.answers[1]["value"], 7);
}

TEST(ScriptDriver, ShotsFollowTheFrameSize) {
  std::string png = (fs::temp_directory_path() / "pimo-driver-43.png").string();
  Outcome r = Drive("start Scene_Demo\nshot " + png + "\nquit\n", "--size 960x720");
  ASSERT_EQ(r.status, 0);
  SDL_Surface* s = ImageCodec::DecodeFile(png);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 960);
  SDL_FreeSurface(s);
}

// A shot goes only over a regular file or nothing: never renamed over a
// fifo or a link (as root, over a device), and it leaves lookalike
// temporary files of other programs alone.
TEST(ScriptDriver, AShotNeverReplacesWhatIsNotAPicturesFile) {
  const fs::path dir = fs::temp_directory_path() / ("pimo-driver-special-" + std::to_string(::getpid()));
  // Clears what an earlier run may have left, since mkfifo fails if the path exists.
  fs::remove_all(dir);
  fs::create_directories(dir);
  ASSERT_EQ(::mkfifo((dir / "fifo.png").c_str(), 0600), 0);
  std::ofstream(dir / "target") << "keep";
  fs::create_symlink(dir / "target", dir / "link.png");
  // Looks like a temporary file for x.png, the very picture that the script below writes.
  std::ofstream(dir / "x.png.tmp-4194000-0") << "someone else's";
  Outcome r = Drive("start Scene_Demo\nshot " + (dir / "fifo.png").string() + "\nshot " + (dir / "link.png").string() +
                    "\nshot " + (dir / "x.png").string() + "\nquit\n");
  ASSERT_EQ(r.status, 0);
  // Answer 0 belongs to start, so the fifo is 1 and the link 2.
  EXPECT_TRUE(r.answers[1].contains("error")) << r.answers[1].dump();
  EXPECT_TRUE(r.answers[2].contains("error")) << r.answers[2].dump();
  EXPECT_TRUE(fs::is_fifo(dir / "fifo.png"));
  EXPECT_TRUE(fs::is_symlink(dir / "link.png"));
  EXPECT_TRUE(fs::exists(dir / "x.png.tmp-4194000-0"));
  // The ordinary shot still succeeds beside the foreign temporary file.
  EXPECT_TRUE(fs::is_regular_file(dir / "x.png"));
  std::ifstream t(dir / "target");
  std::string kept;
  t >> kept;
  // The link's target must keep its text too: writing through the link would leave the link itself
  // in place and pass the check above.
  EXPECT_EQ(kept, "keep");
  fs::remove_all(dir);
}

TEST(ScriptDriver, RefusesBadOptions) {
  for (const char* bad : {"--size 12", "--seed x", "--frobnicate", "--viewport 844x390", "--viewport 844x390@0",
                          "--viewport 844x390@9", "--viewport 8000x390@3", "--pixel-ratio 0", "--insets 10,0,10",
                          "--insets -5,0,0,0"}) {
    std::string cmd = std::string(PIMO_BINARY) + " --headless " + bad + " >/dev/null 2>&1";
    int st = std::system(cmd.c_str());
    EXPECT_NE(st, 0) << bad;
  }
}

// --viewport plays as a touch screen of that many CSS pixels: a phone's frame
// at its pixel ratio, with the phone's layout (the cat room's shelf in
// pages); turned into a tablet by resize, the shelf is whole again.
TEST(ScriptDriver, PlaysAsAPhoneByItsCssSizeAndPixelRatio) {
  std::string png = (fs::temp_directory_path() / "pimo-driver-phone.png").string();
  Outcome r = Drive("start Scene_CatRoom\nwait 1.5\nshot " + png +
                        "\nstate\ntap ShelfNext\nstate\nresize 1024x768@2\nstate\nresize 800x600@x\nquit\n",
                    "--viewport 844x390@3");
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.answers.size(), 10u);
  SDL_Surface* s = ImageCodec::DecodeFile(png);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 2532);
  EXPECT_EQ(s->h, 1170);
  SDL_FreeSurface(s);
  EXPECT_EQ(r.answers[3]["Screen"]["ShelfPages"], 3) << r.answers[3].dump();
  EXPECT_EQ(r.answers[4]["handled"], true) << r.answers[4].dump();
  EXPECT_EQ(r.answers[5]["Screen"]["ShelfPage"], 1);
  EXPECT_EQ(r.answers[6]["size"], json({2048, 1536}));
  EXPECT_EQ(r.answers[7]["Screen"]["ShelfPages"], 1);
  EXPECT_TRUE(r.answers[8].contains("error"));
}

// The safe area a phone's page gives, from the start or later: a corner
// control moves in by it; what is not a safe area is an error.
TEST(ScriptDriver, InsetsMoveCornerControlsInAndBadOnesAreErrors) {
  Outcome r = Drive(
      "start Scene_Title\nget TestCorner\ninsets 99 0 99 36\nget TestCorner\n"
      "insets 1 2\ninsets -1 0 0 0\ninsets 400 0 400 0\ninsets 0 0 0 0 5\nget TestCorner\nquit\n",
      "--insets 20,0,0,0");
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.answers.size(), 10u);
  EXPECT_FLOAT_EQ(r.answers[1]["pos"][0].get<float>(), -580);
  EXPECT_TRUE(r.answers[2].contains("insets")) << r.answers[2].dump();
  EXPECT_FLOAT_EQ(r.answers[3]["pos"][0].get<float>(), -501);
  for (size_t i = 4; i <= 7; ++i) EXPECT_TRUE(r.answers[i].contains("error")) << i << ": " << r.answers[i].dump();
  EXPECT_FLOAT_EQ(r.answers[8]["pos"][0].get<float>(), -501) << "a refused safe area changes nothing";
}

// A wait the driver cannot do (too long, not a number) is an error and
// changes nothing; the game goes on.
TEST(ScriptDriver, AWaitItCannotDoIsAnError) {
  Outcome r = Drive(
      "start Scene_Demo\n"
      "wait 1e307\nwait nan\nwait -1\nwait inf\nwait 3600.1\nframes 216001\nframes -1\n"
      "wait 0.5\nquit\n");
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.answers.size(), 10u);
  for (size_t i = 1; i <= 7; ++i) EXPECT_TRUE(r.answers[i].contains("error")) << i << ": " << r.answers[i].dump();
  EXPECT_NEAR(r.answers[8]["time"].get<double>(), 31.0 / 60, 1e-4);
}

}  // namespace
