// A new screen: its pictures decode and go to the GPU, and its labels are
// made, before its time starts, under its opening fade or, without one,
// before it is drawn at all; and never for long.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>
#include <vector>

#include "Engine/Core/Jobs.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Scene.h"

namespace {

struct PrepareFixture : ::testing::Test {
  SDL_Window* window = nullptr;
  Renderer r;
  std::atomic<bool> release{false};
  std::vector<std::shared_future<void>> busy;
  void SetUp() override {
    setenv("PIMO_RENDERER", "software", 1);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("t", 0, 0, 1280, 720, 0);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(r.InitWindow(window, false));
    Resources::SetRoot(PIMO_SOURCE_DIR "/Resources");
  }
  void TearDown() override {
    Release();
    r.Shutdown();
    SDL_DestroyWindow(window);
    SDL_Quit();
    unsetenv("PIMO_RENDERER");
  }
  // Every worker busy until Release: decodes wait in the queue.
  void HoldWorkers() {
    for (int i = 0; i < Jobs::Threads(); ++i)
      busy.push_back(Jobs::Submit([this] {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }));
  }
  void Release() {
    release = true;
    for (auto& b : busy) b.get();
    busy.clear();
  }
  // A screen as the loader leaves it: built, its first frame drawn if it may be.
  std::unique_ptr<Scene> NewScreen(float fadeAlpha) {
    auto scene = SceneLoader::FromJson("T", R"({"widgets":[
      {"name":"BG","size":[1600,760],"image":"UI/Title/Background"},
      {"name":"Logo","size":[320,152],"image":"UI/Title/Logo_TW"},
      {"name":"Label","size":[400,60],"text":{"value":"Pimo","font":"title","size":40}},
      {"name":"Fade","size":[1600,800],"image":"UI/Panel/White","color":"#000000"}
    ]})");
    EXPECT_TRUE(scene->errors.empty());
    scene->SetCanvas(r.Canvas());
    scene->Find("Fade")->color.a = fadeAlpha;
    r.SceneChanged();
    if (!r.Unready(scene.get())) r.BuildDrawList(scene.get());  // as the frame loop does
    return scene;
  }
  bool HasTexture(Scene& s, const char* name) { return s.Find(name)->image->sprite->texture != nullptr; }
};

TEST_F(PrepareFixture, ANewScreenWaitsForItsPicturesThenGoes) {
  // Under its opening fade the screen is drawn (the fade alone) while it
  // waits; without one it is not drawn at all, so the last frame stays.
  for (float fade : {1.0f, 0.5f}) {
    Resources::ClearCache();
    HoldWorkers();
    auto scene = NewScreen(fade);
    EXPECT_TRUE(r.Preparing(scene.get())) << fade << ": the pictures are still queued";
    EXPECT_EQ(r.Unready(scene.get()), fade < 1.0f) << fade;
    EXPECT_FALSE(HasTexture(*scene, "BG")) << fade << ": nothing decoded in the frame itself";
    Release();
    int frames = 1;
    while (r.Preparing(scene.get()) && frames < 100) {
      ++frames;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_LE(frames, 60) << fade;
    EXPECT_TRUE(HasTexture(*scene, "BG")) << fade;
    EXPECT_TRUE(HasTexture(*scene, "Logo")) << fade;
    EXPECT_FALSE(r.Preparing(scene.get())) << fade << ": once ready, the screen runs";
    EXPECT_FALSE(r.Unready(scene.get())) << fade << ": and is drawn";
    release = false;
  }
}

TEST_F(PrepareFixture, NeverHoldsForLong) {
  HoldWorkers();  // decodes that never finish
  auto scene = NewScreen(0.5f);
  int held = 0;
  while (r.Preparing(scene.get()) && held < 1000) ++held;
  EXPECT_GT(held, 0);
  EXPECT_LE(held, 60);
  EXPECT_FALSE(r.Preparing(scene.get()));
  EXPECT_FALSE(r.Unready(scene.get()));
}

}  // namespace
