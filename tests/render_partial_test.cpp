// A window drawn by the CPU redraws only what changed, and what it shows is
// the same, pixel for pixel, as a whole redraw. A screen under an opaque
// fade draws nothing but the fade.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <cstring>
#include <functional>
#include <vector>

#include "Engine/Core/Jobs.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Scene.h"

namespace {

// Each test gets its own window and renderer on SDL's dummy video driver, so no display is needed,
// and the pixels can be read back and compared exactly.
struct PartialFixture : ::testing::Test {
  SDL_Window* window = nullptr;
  Renderer r;
  void SetUp() override {
    // Set before the window and renderer exist; TearDown clears it again so that later tests in
    // the same process do not inherit it.
    setenv("PIMO_RENDERER", "software", 1);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("t", 0, 0, 1280, 720, 0);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(r.InitWindow(window, false));
    // Stops the test here if the renderer is not in partial mode, where the dirty rectangles would
    // prove nothing.
    ASSERT_TRUE(r.Partial());
    Resources::SetRoot(PIMO_SOURCE_DIR "/Resources");
  }
  void TearDown() override {
    // The renderer goes before the window it draws to, and SDL itself last.
    r.Shutdown();
    SDL_DestroyWindow(window);
    SDL_Quit();
    unsetenv("PIMO_RENDERER");
  }
  // Reads the whole 1280 by 720 output at 4 bytes a pixel, hence a pitch of 5120 bytes.
  std::vector<Uint32> Pixels() {
    std::vector<Uint32> px(1280 * 720);
    SDL_RenderReadPixels(r.Sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), 1280 * 4);
    return px;
  }
  // Builds the draw list and puts it on the window. Tests that ask only what would be drawn call
  // BuildDrawList alone.
  void Frame(Scene& s) {
    r.BuildDrawList(&s);
    r.Submit();
  }
};

// The background reaches past the frame and is drawn at another size than
// its picture, the case the software renderer handles specially.
const char* kScene = R"({"widgets":[
  {"name":"BG","size":[1600,760],"image":"UI/Title/Background"},
  {"name":"Button","size":[320,120],"pos":[0,-188],"image":"UI/Title/StartButton"},
  {"name":"Mover","size":[100,60],"pos":[-400,100],"image":"UI/Title/StartButton"}
]})";

TEST_F(PartialFixture, RedrawsOnlyWhatChangedAndMatchesAWholeRedraw) {
  auto scene = SceneLoader::FromJson("T", kScene);
  ASSERT_TRUE(scene->errors.empty()) << scene->errors[0];
  scene->SetCanvas(r.Canvas());
  Frame(*scene);
  ASSERT_EQ(r.LastDirty().size(), 1u);
  EXPECT_EQ(r.LastDirty()[0].w, 1280);  // the first frame is whole

  // Nothing was touched since the last frame, so a second build must find no change.
  r.BuildDrawList(scene.get());
  EXPECT_FALSE(r.FrameChanged());

  struct Step {
    const char* what;
    std::function<void(Scene&)> change;
  } steps[] = {
      {"move", [](Scene& s) { s.Find("Mover")->localPosition = {-380, 90, 0}; }},
      {"scale", [](Scene& s) { s.Find("Button")->localScale = {1.08f, 1.08f, 1}; }},
      {"fade", [](Scene& s) { s.Find("Mover")->color.a = 0.5f; }},
      {"hide", [](Scene& s) { s.Find("Mover")->SetActive(false); }},
      {"background moves", [](Scene& s) { s.Find("BG")->localPosition = {0, 10, 0}; }},
  };
  // The changes add up, since no step is undone: Mover is already hidden when the background
  // moves.
  for (auto& step : steps) {
    step.change(*scene);
    Frame(*scene);
    auto partial = Pixels();
    // Copied now, because the forced frame below replaces the renderer's own list.
    const auto dirty = r.LastDirty();
    ASSERT_FALSE(dirty.empty()) << step.what;
    r.ForceRedraw();
    Frame(*scene);
    EXPECT_TRUE(partial == Pixels()) << step.what << ": the partial redraw differs from a whole one";
    // The background fills the screen, so moving it may rightly redraw everything. The other steps
    // must stay under a quarter of the frame, 230400 pixels, with overlapping rectangles counted
    // twice.
    if (std::strcmp(step.what, "background moves") != 0) {
      long area = 0;
      for (const auto& d : dirty) area += static_cast<long>(d.w) * d.h;
      EXPECT_LT(area, 1280L * 720 / 4) << step.what << ": redrew far more than changed";
    }
  }
}

TEST_F(PartialFixture, AnOpaqueFadeHidesAndSkipsEverythingUnderIt) {
  auto scene = SceneLoader::FromJson("T", std::string(R"({"widgets":[
    {"name":"BG","size":[1600,760],"image":"UI/Title/Background"},
    {"name":"Button","size":[320,120],"image":"UI/Title/StartButton"},
    {"name":"Fade","size":[1600,800],"image":"UI/Panel/White","color":"#000000"},
    {"name":"OnTop","size":[100,100],"image":"UI/Title/StartButton"}
  ]})"));
  ASSERT_TRUE(scene->errors.empty()) << scene->errors[0];
  scene->SetCanvas(r.Canvas());
  r.BuildDrawList(scene.get());
  EXPECT_EQ(r.Cover(), scene->Find("Fade"));
  EXPECT_EQ(r.ItemCount(), 2u);  // the fade and what is above it

  // Each case breaks one condition for covering. On a 1280 by 720 canvas, the turned fade misses a
  // corner: (640, 360) lies about 466 along its tilted height, past the half height of 400.
  struct Case {
    const char* what;
    std::function<void(Widget&)> change;
  } notCovering[] = {
      {"see-through", [](Widget& f) { f.color.a = 0.98f; }},
      {"smaller than the screen", [](Widget& f) { f.size = {1000, 800}; }},
      {"turned", [](Widget& f) { f.localEuler = {0, 0, 10}; }},
      {"hidden", [](Widget& f) { f.SetActive(false); }},
  };
  // A fresh scene for each case keeps one change from hiding the effect of another.
  for (auto& c : notCovering) {
    auto s = SceneLoader::FromJson("T", std::string(R"({"widgets":[
      {"name":"BG","size":[1600,760],"image":"UI/Title/Background"},
      {"name":"Fade","size":[1600,800],"image":"UI/Panel/White","color":"#000000"}]})"));
    s->SetCanvas(r.Canvas());
    c.change(*s->Find("Fade"));
    r.BuildDrawList(s.get());
    EXPECT_EQ(r.Cover(), nullptr) << c.what;
  }
}

TEST_F(PartialFixture, UnderAFadeInAPictureStillDecodingIsLeftOutNotWaitedFor) {
  auto scene = SceneLoader::FromJson("T", std::string(R"({"widgets":[
    {"name":"Pic","size":[320,120],"image":"UI/Title/Logo_TW"},
    {"name":"Fade","size":[1600,800],"image":"UI/Panel/White","color":"#000000"}
  ]})"));
  ASSERT_TRUE(scene->errors.empty()) << scene->errors[0];
  scene->SetCanvas(r.Canvas());
  Widget* fade = scene->Find("Fade");
  // Below full alpha the fade is no cover, so if the picture is left out, its pending decode is
  // the reason.
  fade->color.a = 0.95f;  // a fade just begun
  // Every worker busy: the picture's decode waits in the queue.
  std::atomic<bool> release{false};
  std::vector<std::shared_future<void>> busy;
  // One blocking job for each worker thread, so none is free to take the decode.
  for (int i = 0; i < Jobs::Threads(); ++i)
    busy.push_back(Jobs::Submit([&] {
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }));
  Sprite* pic = scene->Find("Pic")->image->sprite.get();
  pic->Prefetch();
  // A picture already decoded would be drawn at once, and the count below would say nothing about
  // waiting.
  ASSERT_TRUE(pic->Pending());
  r.BuildDrawList(scene.get());
  EXPECT_EQ(r.ItemCount(), 1u) << "only the fade: the frame did not wait for the picture";

  fade->color.a = 0.5f;  // half way: nothing may be missing any more
  // The workers are still held here, so the picture has to be obtained without them; waiting for
  // the queue would hang the test.
  r.BuildDrawList(scene.get());
  EXPECT_EQ(r.ItemCount(), 2u);
  release = true;
  // The jobs refer to the local flag, so they must end before it goes out of scope.
  for (auto& b : busy) b.get();
}

}  // namespace
