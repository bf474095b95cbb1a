// The resource loader: paths that try to leave the root are refused (and
// logged once), extensions are found on disk, sprites decode to one pixel
// format, and the caches let go of what nobody holds.
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Log.h"
#include "Engine/Res/Resources.h"

namespace fs = std::filesystem;

namespace {

std::string Wav(uint32_t rate, uint32_t frames) {
  auto le = [](std::string& s, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  std::string s = "RIFF";
  le(s, 36 + frames * 2, 4);
  s += "WAVEfmt ";
  for (uint32_t v : {16u, 1u | (1u << 16), rate, rate * 2, 2u | (16u << 16)}) le(s, v, 4);
  s += "data";
  le(s, frames * 2, 4);
  s.append(frames * 2, '\0');
  return s;
}

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/pimo-res-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    oldRoot = Resources::Root();
    Resources::SetRoot(root);
    Audio::Init(true);
    Log::SetEcho(false);
    Log::Take();
  }
  void TearDown() override {
    Resources::SetRoot(oldRoot);
    fs::remove_all(root);
    Log::SetEcho(true);
  }
  void Put(const std::string& rel, const std::string& bytes) {
    fs::path p = fs::path(root) / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  // A 3x2 picture: red, green, blue / white, black, half-transparent grey.
  void PutPng(const std::string& rel) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    const Uint8 px[6][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255},
                            {255, 255, 255, 255}, {0, 0, 0, 255}, {128, 128, 128, 128}};
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        std::memcpy(row + x * 4, px[y * 3 + x], 4);
      }
    fs::path p = fs::path(root) / rel;
    fs::create_directories(p.parent_path());
    ASSERT_EQ(IMG_SavePNG(s, p.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
  }

  std::string root, oldRoot;
};

TEST_F(ResourcesTest, PathsLeavingTheRootAreRefusedAndLoggedOnce) {
  Put("Texts/secret.txt", "inside");
  fs::create_directories(root + "/a");
  const std::string refused[] = {
      "",
      "/etc/passwd",
      "//etc/passwd",
      "..",
      "../secret",
      "a/../Texts/secret",
      "a/..",
      "Texts\\secret",
      std::string("Texts/secret\0.png", 17),
      std::string("\0", 1),
  };
  for (const auto& path : refused) {
    SCOPED_TRACE(testing::PrintToString(path));
    EXPECT_FALSE(Resources::IsSafePath(path));
    for (int twice = 0; twice < 2; ++twice) {
      EXPECT_EQ(Resources::Find(path), "");
      EXPECT_FALSE(Resources::Text(path));
      EXPECT_EQ(Resources::LoadSprite(path), nullptr);
      EXPECT_EQ(Resources::LoadClip(path), nullptr);
    }
    auto lines = Log::Take();
    ASSERT_EQ(lines.size(), 1u) << "one line per distinct path, however often it is asked for: " << testing::PrintToString(lines);
    EXPECT_EQ(lines[0].rfind("Refused resource path: ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[0].find('\0'), std::string::npos);
  }
  // Dots that are not a ".." component are ordinary names.
  for (const char* ok : {"Texts/secret", "a..b/c", "Texts/..secret", "./Texts/secret", "Texts/secret..txt"})
    EXPECT_TRUE(Resources::IsSafePath(ok)) << ok;
  EXPECT_NE(Resources::Find("./Texts/secret"), "");
}

TEST_F(ResourcesTest, FindsTheExtensionOnDisk) {
  struct Case {
    const char* file;  // as stored
    const char* path;  // as asked for
  };
  const Case cases[] = {
      {"VocabularyData/stage7", "VocabularyData/stage7"},
      {"Texts/hello.txt", "Texts/hello"},
      {"Scenes/Scene_Demo.json", "Scenes/Scene_Demo"},
      {"LoadImage/word/apple.png", "LoadImage/word/apple"},
      {"LoadImage/word/pear.webp", "LoadImage/word/pear"},
      {"LoadImage/word/kiwi.jpg", "LoadImage/word/kiwi"},
      {"Sound/SE/SE_coin.ogg", "Sound/SE/SE_coin"},
      {"Sound/Voice/apple.wav", "Sound/Voice/apple"},
      {"Fonts/word.ttf", "Fonts/word"},
      {"Fonts/ui_tc.otf", "Fonts/ui_tc"},
      {"Fonts/ui_tc.otf", "Fonts/ui_tc.otf"},
  };
  for (const auto& c : cases) Put(c.file, "x");
  for (const auto& c : cases) EXPECT_EQ(Resources::Find(c.path), root + "/" + c.file) << c.path;

  // Text wins over a bare file of the same name; a folder is not a resource.
  Put("Texts/both", "bare");
  Put("Texts/both.txt", "txt");
  EXPECT_EQ(Resources::Text("Texts/both"), "txt");
  EXPECT_EQ(Resources::Find("LoadImage/word"), "");
  EXPECT_TRUE(Log::Take().empty());
}

TEST_F(ResourcesTest, MissingResourcesGiveNothingAndLogNothing) {
  Put("LoadImage/word/apple.png", "not read");
  for (const char* path : {"LoadImage/word/zebra", "Sound/Voice/zebra", "VocabularyData/stage99", "Nowhere/at/all"}) {
    EXPECT_EQ(Resources::Find(path), "") << path;
    EXPECT_FALSE(Resources::Text(path)) << path;
    EXPECT_EQ(Resources::LoadSprite(path), nullptr) << path;
    EXPECT_EQ(Resources::LoadClip(path), nullptr) << path;
  }
  // Each loader looks only for its own kind of file.
  EXPECT_FALSE(Resources::Text("LoadImage/word/apple"));
  EXPECT_EQ(Resources::LoadClip("LoadImage/word/apple"), nullptr);
  EXPECT_TRUE(Log::Take().empty());
}

TEST_F(ResourcesTest, TextIsReadWholeAndBounded) {
  const std::string stage = "apple\t蘋果\t苹果\tりんご\r\nbanana\t香蕉\t香蕉\tバナナ\n";
  Put("VocabularyData/stage1", stage);
  Put("Texts/empty.txt", "");
  EXPECT_EQ(Resources::Text("VocabularyData/stage1"), stage);
  EXPECT_EQ(Resources::Text("Texts/empty"), "");

  Put("Texts/huge.txt", std::string((4u << 20) + 1, 'a'));
  EXPECT_FALSE(Resources::Text("Texts/huge"));
  EXPECT_EQ(Log::Take().size(), 1u);
}

TEST_F(ResourcesTest, SpritesDecodeToArgb8888) {
  PutPng("LoadImage/word/apple.png");
  auto s = Resources::LoadSprite("LoadImage/word/apple");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Path(), "LoadImage/word/apple");
  EXPECT_EQ(s->Width(), 3);
  EXPECT_EQ(s->Height(), 2);
  ASSERT_EQ(s->Surface()->format->format, SDL_PIXELFORMAT_ARGB8888);
  auto at = [&](int x, int y) {
    return *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->Surface()->pixels) + y * s->Surface()->pitch + x * 4);
  };
  EXPECT_EQ(at(0, 0), 0xFFFF0000u);
  EXPECT_EQ(at(1, 0), 0xFF00FF00u);
  EXPECT_EQ(at(2, 0), 0xFF0000FFu);
  EXPECT_EQ(at(0, 1), 0xFFFFFFFFu);
  EXPECT_EQ(at(2, 1), 0x80808080u) << "alpha survives";

  // A JPEG goes through the same conversion.
  SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 24, SDL_PIXELFORMAT_RGB24);
  SDL_FillRect(rgb, nullptr, SDL_MapRGB(rgb->format, 10, 200, 30));
  ASSERT_EQ(IMG_SaveJPG(rgb, (root + "/LoadImage/word/kiwi.jpg").c_str(), 90), 0) << IMG_GetError();
  SDL_FreeSurface(rgb);
  auto k = Resources::LoadSprite("LoadImage/word/kiwi");
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->Width(), 8);
  EXPECT_EQ(k->Surface()->format->format, SDL_PIXELFORMAT_ARGB8888);
}

TEST_F(ResourcesTest, BrokenPictureLogsOnceAndGivesNothing) {
  Put("LoadImage/word/broken.png", "\x89PNG\r\n\x1a\n but the rest is missing");
  EXPECT_EQ(Resources::LoadSprite("LoadImage/word/broken"), nullptr);
  EXPECT_EQ(Resources::LoadSprite("LoadImage/word/broken"), nullptr);
  EXPECT_EQ(Log::Take().size(), 1u);
}

TEST_F(ResourcesTest, CachesHoldUntilNobodyUsesThem) {
  PutPng("UI/held.png");
  PutPng("UI/dropped.png");
  Put("Sound/SE/SE_coin.wav", Wav(8000, 4000));

  auto held = Resources::LoadSprite("UI/held");
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(Resources::LoadSprite("UI/held"), held) << "a second load is the cached sprite";
  std::weak_ptr<Sprite> dropped = Resources::LoadSprite("UI/dropped");
  auto clip = Resources::LoadClip("Sound/SE/SE_coin");
  ASSERT_NE(clip, nullptr);
  EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
  EXPECT_EQ(Resources::LoadClip("Sound/SE/SE_coin"), clip);
  std::weak_ptr<AudioClip> clipRef = clip;

  EXPECT_FALSE(dropped.expired()) << "the cache keeps it until released";
  Resources::ReleaseUnused();
  EXPECT_TRUE(dropped.expired());
  EXPECT_EQ(Resources::LoadSprite("UI/held"), held) << "a sprite still in use stays cached";
  EXPECT_EQ(Resources::LoadClip("Sound/SE/SE_coin"), clip);

  clip.reset();
  Resources::ReleaseUnused();
  EXPECT_TRUE(clipRef.expired());

  Resources::ClearCache();
  auto again = Resources::LoadSprite("UI/held");
  EXPECT_NE(again, held) << "after ClearCache the file is decoded again";
  EXPECT_EQ(held->Width(), 3) << "holders keep their sprite";
}

TEST_F(ResourcesTest, TexturesGoWithTheirSpriteOrTheirRenderer) {
  PutPng("UI/tex.png");
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(r, nullptr) << SDL_GetError();
  auto attach = [&](Sprite& s) {
    s.texture = SDL_CreateTextureFromSurface(r, s.Surface());
    s.textureOwner = r;
    return s.texture != nullptr;
  };
  {
    auto s = Resources::LoadSprite("UI/tex");
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(attach(*s));
    Resources::ClearCache();
  }  // the sprite destroys its texture here

  // A sprite a widget still holds when its renderer goes away.
  auto held = Resources::LoadSprite("UI/tex");
  ASSERT_TRUE(attach(*held));
  int otherOwner = 0;
  auto other = std::make_shared<Sprite>("other", SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, Sprite::kPixelFormat));
  other->textureOwner = &otherOwner;  // made by some other renderer: left alone
  other->texture = nullptr;
  Sprite::ReleaseTextures(r);
  EXPECT_EQ(held->texture, nullptr);
  EXPECT_EQ(held->textureOwner, nullptr);
  EXPECT_EQ(other->textureOwner, &otherOwner);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
  held.reset();
  Resources::ClearCache();  // nothing left to destroy twice (a sanitiser build checks)
}

}  // namespace
