// Drawing: where a sprite's pixels land for plain, mirrored, rotated,
// filled and nine-sliced widgets, on the headless renderer.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "Engine/Render/Renderer.h"
#include "Engine/Res/ImageCodec.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Scene.h"

namespace fs = std::filesystem;

namespace {

// Every test draws with its own headless renderer and reads pictures from a scratch folder that
// TearDown deletes. The two-coloured picture makes a mirrored, turned or cut sprite tell itself
// apart by the colour found at a single point.
struct RenderFixture : ::testing::Test {
  fs::path root;
  Renderer r;
  void SetUp() override {
    SDL_Init(0);
    root = fs::temp_directory_path() / ("pimo-render-" + std::to_string(::getpid()));
    fs::create_directories(root / "UI");
    // 40x20 picture: left half red, right half blue.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect left{0, 0, 20, 20}, right{20, 0, 20, 20};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    ASSERT_TRUE(ImageCodec::WritePNG(s, (root / "UI" / "Halves.png").string()));
    SDL_FreeSurface(s);
    Resources::SetRoot(root.string());
    ASSERT_TRUE(r.InitHeadless(1280, 720));
  }
  void TearDown() override {
    r.Shutdown();
    fs::remove_all(root);
  }
  // Colour at a canvas point after drawing the scene.
  SDL_Color At(Scene& scene, Vec2 canvas) {
    // Each probe draws the whole scene again and copies the whole 1280x720 frame, so a colour
    // never comes from an earlier scene.
    r.Draw(&scene);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_RenderReadPixels(r.Sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch);
    // Canvas points have their origin in the middle of the screen and y going up, while pixels
    // start at the top left with y going down: (-50, 0) is pixel (590, 360), and (300, 100) is
    // pixel (940, 260).
    int x = static_cast<int>(canvas.x + 640), y = static_cast<int>(360 - canvas.y);
    // The pitch is in bytes and a pixel takes four, so pitch / 4 is the length of a row in pixels.
    Uint32 px = static_cast<Uint32*>(shot->pixels)[y * shot->pitch / 4 + x];
    SDL_Color c;
    SDL_GetRGBA(px, shot->format, &c.r, &c.g, &c.b, &c.a);
    SDL_FreeSurface(shot);
    return c;
  }
  std::string Colour(Scene& s, Vec2 p) {
    SDL_Color c = At(s, p);
    // The limits are loose enough to forgive rounding or blending, yet a mix of both colours, or a
    // background with neither, falls through to "none".
    if (c.r > 200 && c.b < 60) return "red";
    if (c.b > 200 && c.r < 60) return "blue";
    return "none";
  }
};

TEST_F(RenderFixture, SpritesLandWhereTheirTransformSays) {
  // Probes sit well inside the area they test. A fill of 0.25 on a 200-wide widget covers x from
  // -100 to -50, so -80 is red and -20 empty; filled from the end it covers 50 to 100. A turn of
  // 90 degrees is counter-clockwise, taking the red left half to the bottom.
  struct Case {
    const char* widget;
    Vec2 probeA, probeB;
    const char *a, *b;
  } cases[] = {
      {R"({"name":"W","size":[200,100],"image":"UI/Halves"})", {-50, 0}, {50, 0}, "red", "blue"},
      {R"({"name":"W","size":[200,100],"scale":[-1,1],"image":"UI/Halves"})", {-50, 0}, {50, 0}, "blue", "red"},
      {R"({"name":"W","size":[200,100],"image":{"sprite":"UI/Halves","flipX":true}})", {-50, 0}, {50, 0}, "blue", "red"},
      {R"({"name":"W","size":[200,100],"rot":90,"image":"UI/Halves"})", {0, -50}, {0, 50}, "red", "blue"},
      {R"({"name":"W","size":[200,100],"pos":[300,100],"image":"UI/Halves"})", {250, 100}, {350, 100}, "red", "blue"},
      {R"({"name":"W","size":[200,100],"image":{"sprite":"UI/Halves","fill":0.25,"fillMethod":"horizontal"}})", {-80, 0}, {-20, 0}, "red", "none"},
      {R"({"name":"W","size":[200,100],"image":{"sprite":"UI/Halves","fill":0.25,"fillMethod":"horizontal","fillFromEnd":true}})", {80, 0}, {20, 0}, "blue", "none"},
      {R"({"name":"W","size":[200,100],"alpha":0,"image":"UI/Halves"})", {-50, 0}, {50, 0}, "none", "none"},
      {R"({"name":"W","size":[200,100],"active":false,"image":"UI/Halves"})", {-50, 0}, {50, 0}, "none", "none"},
      {R"({"name":"W","size":[400,100],"image":{"sprite":"UI/Halves","slice":[10,0,10,0],"sliceScale":1}})", {-195, 0}, {195, 0}, "red", "blue"},
  };
  for (auto& c : cases) {
    auto scene = SceneLoader::FromJson("T", std::string(R"({"widgets":[)") + c.widget + "]}");
    // The message is built only when the check fails, so errors[0] is not touched while the list
    // is empty.
    ASSERT_TRUE(scene->errors.empty()) << scene->errors[0];
    EXPECT_EQ(Colour(*scene, c.probeA), c.a) << c.widget;
    EXPECT_EQ(Colour(*scene, c.probeB), c.b) << c.widget;
  }
}

TEST_F(RenderFixture, ChildrenDrawOverTheirParent) {
  auto scene = SceneLoader::FromJson("T", R"({"widgets":[
    {"name":"P","size":[200,100],"image":"UI/Halves","children":[
      {"name":"C","size":[200,100],"scale":[-1,1],"image":"UI/Halves"}]}]})");
  ASSERT_TRUE(scene->errors.empty());
  // Parent and mirrored child cover the same area. The parent alone would show red here, so blue
  // means the child was drawn later.
  EXPECT_EQ(Colour(*scene, {-50, 0}), "blue");
}

TEST_F(RenderFixture, PicturesDecodedAtHalfSizeDrawLikeFullOnes) {
  // 512x512: left half red, right half blue.
  SDL_Surface* big = SDL_CreateRGBSurfaceWithFormat(0, 512, 512, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Rect left{0, 0, 256, 512}, right{256, 0, 256, 512};
  SDL_FillRect(big, &left, 0xFFFF0000u);
  SDL_FillRect(big, &right, 0xFF0000FFu);
  ASSERT_TRUE(ImageCodec::WritePNG(big, (root / "UI" / "Big.png").string()));
  SDL_FreeSurface(big);
  // The native-size picture is 512 / 2 = 256 units wide and ends at 128, so 120 is inside and 140
  // outside. Were the size taken from pixels decoded at half size, it would end at 64 and both
  // coloured probes would miss.
  const struct {
    const char* widget;
    Vec2 probeA, probeB, outside;
  } cases[] = {
      {R"({"name":"W","size":[400,200],"image":"UI/Big"})", {-150, 0}, {150, 0}, {250, 0}},
      // Slices are in the file's pixels, whatever size the pixels were decoded at.
      {R"({"name":"W","size":[800,100],"image":{"sprite":"UI/Big","slice":[20,0,20,0],"sliceScale":1}})", {-395, 0},
       {395, 0}, {405, 0}},
      // Native size is the file's size too (2x art: half of it in canvas units).
      {R"({"name":"W","image":{"sprite":"UI/Big","nativeSize":true}})", {-120, 0}, {120, 0}, {140, 0}},
  };
  for (bool half : {false, true}) {
    for (const auto& c : cases) {
      // A sprite still cached from the round before could keep the pixels of the other setting, so
      // the cache is emptied before the setting changes.
      Resources::ClearCache();
      Sprite::SetHalfSize(half);
      auto scene = SceneLoader::FromJson("T", std::string(R"({"widgets":[)") + c.widget + "]}");
      ASSERT_TRUE(scene->errors.empty()) << scene->errors[0];
      EXPECT_EQ(Colour(*scene, c.probeA), "red") << c.widget << (half ? " at half size" : "");
      EXPECT_EQ(Colour(*scene, c.probeB), "blue") << c.widget << (half ? " at half size" : "");
      EXPECT_EQ(Colour(*scene, c.outside), "none") << c.widget << (half ? " at half size" : "");
    }
  }
  // The setting is shared by the whole process and TearDown does not reset it, so it is put back
  // for the tests that follow.
  Sprite::SetHalfSize(false);
}

}  // namespace
