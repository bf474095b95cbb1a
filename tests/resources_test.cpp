// The resource loader: paths that try to leave the root are refused (and
// logged once), extensions are found on disk, sprites decode to one pixel
// format (at half size when asked, ahead on the workers when asked), and the
// caches let go of what nobody holds, decodes in flight or not.
#include <gtest/gtest.h>
#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Jobs.h"
#include "Engine/Core/Log.h"
#include "Engine/Res/ImageCodec.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Scene.h"

namespace fs = std::filesystem;

namespace {

// Builds a mono, 16-bit PCM WAV file of silence. Each frame is one two-byte sample, hence frames *
// 2 bytes of data, and the length in seconds is frames / rate.
std::string Wav(uint32_t rate, uint32_t frames) {
  // Writes the low n bytes of v, lowest first, as WAV wants them whatever the byte order of the
  // machine.
  auto le = [](std::string& s, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  std::string s = "RIFF";
  // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk and 8 of the
  // data header make 36, plus the samples.
  le(s, 36 + frames * 2, 4);
  s += "WAVEfmt ";
  // Five 32-bit words hold the format chunk. Two of them pack a pair of 16-bit fields, low half
  // first: PCM with one channel, then two bytes per frame with 16 bits per sample.
  for (uint32_t v : {16u, 1u | (1u << 16), rate, rate * 2, 2u | (16u << 16)}) le(s, v, 4);
  s += "data";
  le(s, frames * 2, 4);
  s.append(frames * 2, '\0');
  return s;
}

// The root, the decode settings and the log belong to the whole process, not to a test. SetUp
// therefore remembers the old root and starts with an empty log, and TearDown puts the settings
// back before it deletes the folder.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name into this buffer, so it has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/pimo-res-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    oldRoot = Resources::Root();
    Resources::SetRoot(root);
    Audio::Init(true);
    Log::SetEcho(false);
    // Throws away lines logged before the test, since many tests count lines exactly.
    Log::Take();
  }
  void TearDown() override {
    Sprite::SetHalfSize(false);
    Resources::SetDecodeScenesAhead(false);
    Resources::SetRoot(oldRoot);
    fs::remove_all(root);
    Log::SetEcho(true);
  }
  void Put(const std::string& rel, const std::string& bytes) {
    fs::path p = fs::path(root) / rel;
    fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // Put returns.
    std::ofstream(p, std::ios::binary) << bytes;
  }
  // A 3x2 picture: red, green, blue / white, black, half-transparent grey.
  void PutPng(const std::string& rel) {
    // RGBA32 means the bytes lie in memory as r, g, b, a on every machine, so the table below can
    // be copied in as it stands.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    const Uint8 px[6][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255},
                            {255, 255, 255, 255}, {0, 0, 0, 255}, {128, 128, 128, 128}};
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        // Rows are found through the pitch because SDL may pad them beyond width * 4 bytes.
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        std::memcpy(row + x * 4, px[y * 3 + x], 4);
      }
    fs::path p = fs::path(root) / rel;
    fs::create_directories(p.parent_path());
    std::string why;
    ASSERT_TRUE(ImageCodec::WritePNG(s, p.string(), &why)) << why;
    SDL_FreeSurface(s);
  }
  // A w x h picture whose every pixel differs from its neighbours, so that a
  // wrong size, offset or halving shows.
  void PutPicture(const std::string& rel, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, Sprite::kPixelFormat);
    ASSERT_NE(s, nullptr);
    // Red grows by 7 with each x, green by 5 with each y and blue by 3 with either, all wrapping
    // at 256. Pixel (0, 0) is 0xFF000000 and pixel (1, 0) is 0xFF070003.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] =
            0xFF000000u | (x * 7 & 255) << 16 | (y * 5 & 255) << 8 | ((x + y) * 3 & 255);
    fs::path p = fs::path(root) / rel;
    fs::create_directories(p.parent_path());
    std::string why;
    ASSERT_TRUE(ImageCodec::WritePNG(s, p.string(), &why)) << why;
    SDL_FreeSurface(s);
  }
  // Every decode started so far has finished (or was dropped).
  static void SettleDecodes() {
    // The empty job returns once a worker has got to it, but another worker may still be decoding
    // at that moment, so the pool is stopped as well. Tests prefetch again after this call and so
    // rely on the pool starting anew when a job is submitted.
    Jobs::Submit([] {}).get();
    Jobs::Shutdown();
  }

  std::string root, oldRoot;
};

TEST_F(ResourcesTest, PathsLeavingTheRootAreRefusedAndLoggedOnce) {
  // The file is really there, so a refused spelling of its name cannot pass just because nothing
  // was found.
  Put("Texts/secret.txt", "inside");
  // With this folder on disk, "a/.." and "a/../Texts/secret" would resolve if they were handed to
  // the file system.
  fs::create_directories(root + "/a");
  // The entries with a NUL are given a length, as a plain literal would end at the NUL:
  // "Texts/secret" is 12 characters, the NUL one and ".png" four, which makes 17.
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
    // Two passes through four calls ask for the path eight times, and the single line expected
    // below covers all of them.
    for (int twice = 0; twice < 2; ++twice) {
      EXPECT_EQ(Resources::Find(path), "");
      EXPECT_FALSE(Resources::Text(path));
      EXPECT_EQ(Resources::LoadSprite(path), nullptr);
      EXPECT_EQ(Resources::LoadClip(path), nullptr);
    }
    // Taking the lines also empties the log, so the count for the next path starts from zero.
    auto lines = Log::Take();
    ASSERT_EQ(lines.size(), 1u) << "one line per distinct path, however often it is asked for: " << testing::PrintToString(lines);
    // rfind with position 0 can match only at the start, which makes it a test for the prefix.
    EXPECT_EQ(lines[0].rfind("Refused resource path: ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[0].find('\0'), std::string::npos);
  }
  // Dots that are not a ".." component are ordinary names.
  for (const char* ok : {"Texts/secret", "a..b/c", "Texts/..secret", "./Texts/secret", "Texts/secret..txt"})
    EXPECT_TRUE(Resources::IsSafePath(ok)) << ok;
  // The list above checks the names alone; this one also has to reach the file on disk.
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
  // All files are written before the first lookup, so each name is searched for among its
  // neighbours. One byte of content is enough, because Find gives back a path without decoding
  // anything.
  for (const auto& c : cases) Put(c.file, "x");
  for (const auto& c : cases) EXPECT_EQ(Resources::Find(c.path), root + "/" + c.file) << c.path;

  // Text wins over a bare file of the same name; a folder is not a resource.
  Put("Texts/both", "bare");
  // Both "both" and "both.txt" now exist, and their different contents show which one was read.
  Put("Texts/both.txt", "txt");
  EXPECT_EQ(Resources::Text("Texts/both"), "txt");
  EXPECT_EQ(Resources::Find("LoadImage/word"), "");
  EXPECT_TRUE(Log::Take().empty());
}

TEST_F(ResourcesTest, MissingResourcesGiveNothingAndLogNothing) {
  // The picture exists so that the text and clip loaders below have something of the wrong kind to
  // pass over.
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
  // Tabs, a CRLF, a bare newline and multi-byte characters must all come back byte for byte, with
  // no line-end conversion.
  const std::string stage = "apple\t蘋果\t苹果\tりんご\r\nbanana\t香蕉\t香蕉\tバナナ\n";
  Put("VocabularyData/stage1", stage);
  Put("Texts/empty.txt", "");
  EXPECT_EQ(Resources::Text("VocabularyData/stage1"), stage);
  // An empty file gives an empty string, which differs from the missing value that an absent or
  // refused file gives.
  EXPECT_EQ(Resources::Text("Texts/empty"), "");

  // 4 << 20 is 4194304 bytes, so this file is one byte over 4 MiB. It is refused as a whole, not
  // cut short, and the refusal is logged.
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
  // Reads a whole 32-bit pixel, which in ARGB8888 has alpha in the top byte, then red, green and
  // blue.
  auto at = [&](int x, int y) {
    return *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->Surface()->pixels) + y * s->Surface()->pitch + x * 4);
  };
  EXPECT_EQ(at(0, 0), 0xFFFF0000u);
  EXPECT_EQ(at(1, 0), 0xFF00FF00u);
  EXPECT_EQ(at(2, 0), 0xFF0000FFu);
  EXPECT_EQ(at(0, 1), 0xFFFFFFFFu);
  // The colour stays 0x80 next to an alpha of 0x80. Premultiplied pixels would hold about 0x40
  // here.
  EXPECT_EQ(at(2, 1), 0x80808080u) << "alpha survives";

}

TEST_F(ResourcesTest, AJpegIsRefusedWithItsReason) {
  // The game ships PNG and WebP only: a JPEG is found, refused and named once.
  Put("LoadImage/word/kiwi.jpg", std::string("\xff\xd8\xff\xe0\x00\x10JFIF\x00", 11));
  EXPECT_EQ(Resources::LoadSprite("LoadImage/word/kiwi"), nullptr);
  EXPECT_EQ(Resources::LoadSprite("LoadImage/word/kiwi"), nullptr);
  // Two loads leave one line, so the failure is remembered and not reported again on the second
  // request.
  auto lines = Log::Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("JPEG"), std::string::npos) << lines[0];
}

TEST_F(ResourcesTest, BrokenPictureLogsOnceAndGivesNothing) {
  // The file begins with a proper PNG signature, so it is the decoding that fails and not the
  // recognition of its type.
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
  // Only a weak reference is kept. The shared pointer returned by the load dies with this
  // statement, which leaves the cache as the one holder.
  std::weak_ptr<Sprite> dropped = Resources::LoadSprite("UI/dropped");
  auto clip = Resources::LoadClip("Sound/SE/SE_coin");
  ASSERT_NE(clip, nullptr);
  // 4000 frames at 8000 per second last half a second.
  EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
  EXPECT_EQ(Resources::LoadClip("Sound/SE/SE_coin"), clip);
  std::weak_ptr<AudioClip> clipRef = clip;

  EXPECT_FALSE(dropped.expired()) << "the cache keeps it until released";
  Resources::ReleaseUnused();
  EXPECT_TRUE(dropped.expired());
  EXPECT_EQ(Resources::LoadSprite("UI/held"), held) << "a sprite still in use stays cached";
  EXPECT_EQ(Resources::LoadClip("Sound/SE/SE_coin"), clip);

  // The test's last strong reference goes, so the next release may drop the clip; clipRef watches
  // without holding it.
  clip.reset();
  Resources::ReleaseUnused();
  EXPECT_TRUE(clipRef.expired());

  // Unlike ReleaseUnused, this also forgets sprites that are in use. As held keeps the old sprite
  // alive, its address cannot be used again, and comparing the pointers below is a sound check for
  // a new object.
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
  // A texture is always stored together with the renderer that made it, because ReleaseTextures
  // picks the sprites to clear by that owner.
  auto attach = [&](Sprite& s) {
    s.texture = SDL_CreateTextureFromSurface(r, s.Surface());
    s.textureOwner = r;
    return s.texture != nullptr;
  };
  {
    auto s = Resources::LoadSprite("UI/tex");
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(attach(*s));
    // The cache lets go while s still holds the sprite, so the closing brace drops the last
    // reference. The renderer is still alive then, which destroying a texture requires.
    Resources::ClearCache();
  }  // the sprite destroys its texture here

  // A sprite a widget still holds when its renderer goes away.
  auto held = Resources::LoadSprite("UI/tex");
  ASSERT_TRUE(attach(*held));
  int otherOwner = 0;
  // This sprite is made directly and never enters the cache, and the address of a local variable
  // stands in for another renderer. It must come through the release below unchanged.
  auto other = std::make_shared<Sprite>("other", SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, Sprite::kPixelFormat));
  other->textureOwner = &otherOwner;  // made by some other renderer: left alone
  other->texture = nullptr;
  // This has to come before SDL_DestroyRenderer, which frees the renderer's textures itself. A
  // sprite that kept its pointer would destroy the same texture again later.
  Sprite::ReleaseTextures(r);
  EXPECT_EQ(held->texture, nullptr);
  EXPECT_EQ(held->textureOwner, nullptr);
  EXPECT_EQ(other->textureOwner, &otherOwner);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
  held.reset();
  Resources::ClearCache();  // nothing left to destroy twice (a sanitiser build checks)
}

// Compares two 32-bit surfaces by size and then row by row, since each may have its own pitch and
// the padding bytes mean nothing. A null surface equals nothing, not even another null.
bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
  if (!a || !b || a->w != b->w || a->h != b->h) return false;
  for (int y = 0; y < a->h; ++y)
    if (std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch, static_cast<Uint8*>(b->pixels) + y * b->pitch,
                    static_cast<size_t>(a->w) * 4) != 0)
      return false;
  return true;
}

TEST_F(ResourcesTest, HalfSizeAppliesToBigPicturesDecodedNowOrAhead) {
  // Halving needs both sides to be at least 256: 256x256 is halved, while 255x300 and 300x255 stay
  // whole. A 301x257 picture keeps 150x128 pixels but still reports 301x257.
  const struct {
    bool halfSize;
    int w, h;
    bool halved;
  } cases[] = {
      {false, 300, 300, false}, {true, 300, 300, true},  {true, 256, 256, true},
      {true, 255, 300, false},  {true, 300, 255, false}, {true, 301, 257, true},  // odd sizes round down
  };
  for (const auto& c : cases) {
    const std::string rel = "UI/p" + std::to_string(c.w) + "x" + std::to_string(c.h);
    PutPicture(rel + ".png", c.w, c.h);
    SDL_Surface* full = ImageCodec::DecodeFile(root + "/" + rel + ".png");
    ASSERT_NE(full, nullptr);
    // When nothing is halved this is the same surface as full, which is why it is freed below only
    // if the two differ.
    SDL_Surface* expected = c.halved ? ImageCodec::Halve(full) : full;
    for (bool ahead : {false, true}) {
      SCOPED_TRACE(testing::Message() << rel << (c.halfSize ? " half size" : " full size")
                                      << (ahead ? " decoded ahead" : " decoded on use"));
      // Without this the second pass would get the sprite the first one had already decoded, and
      // decoding ahead would go untested.
      Resources::ClearCache();
      Sprite::SetHalfSize(c.halfSize);
      auto s = Resources::LoadSprite(rel);
      ASSERT_NE(s, nullptr);
      if (ahead) {
        s->Prefetch();
        // Waits until the decode has ended, so that Surface finds its result instead of racing
        // with it.
        SettleDecodes();
      }
      ASSERT_NE(s->Surface(), nullptr);
      EXPECT_EQ(s->IsHalf(), c.halved);
      EXPECT_EQ(s->Width(), c.w) << "the file's size, whatever the pixels";
      EXPECT_EQ(s->Height(), c.h);
      EXPECT_TRUE(SamePixels(s->Surface(), expected));
    }
    if (expected != full) SDL_FreeSurface(expected);
    SDL_FreeSurface(full);
  }
}

TEST_F(ResourcesTest, ChangingHalfSizeAfterDecodingStillGivesTheRightPicture) {
  // Both sides are above 256, so the half-size setting does apply to this picture.
  PutPicture("UI/big.png", 400, 300);
  SDL_Surface* full = ImageCodec::DecodeFile(root + "/UI/big.png");
  SDL_Surface* half = ImageCodec::Halve(full);
  // A sprite decoded half for a small window that then grows is decoded
  // again in full; one decoded full when the window shrinks stays full (the
  // renderer halves it, as IsHalf tells it to).
  const struct {
    const char* how;
    bool before, after;
    bool prefetchAfter;  // ask for it ahead again after the change
    SDL_Surface* expected;
  } cases[] = {
      {"half, then full", true, false, false, full},
      {"half, then full, prefetched again", true, false, true, full},
      {"full, then half", false, true, false, full},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    Resources::ClearCache();
    Sprite::SetHalfSize(c.before);
    auto s = Resources::LoadSprite("UI/big");
    // Asking for the surface makes the sprite decode now, under the first setting, before the
    // setting changes.
    ASSERT_TRUE(SamePixels(s->Surface(), c.before ? half : full));
    Sprite::SetHalfSize(c.after);
    if (c.prefetchAfter) {
      s->Prefetch();
      SettleDecodes();
    }
    EXPECT_TRUE(SamePixels(s->Surface(), c.expected));
    // The expected surface is compared by address to learn which of the two it is. In the last
    // case the setting is on but the pixels are full size, so IsHalf has to describe the pixels
    // held and not the setting.
    EXPECT_EQ(s->IsHalf(), c.expected == half);
  }
  // A decode started before the change and taken after it.
  Resources::ClearCache();
  Sprite::SetHalfSize(true);
  auto s = Resources::LoadSprite("UI/big");
  s->Prefetch();
  Sprite::SetHalfSize(false);
  // The early decode may be queued, running or done by now. Whichever it is, its half-size result
  // must not be handed out.
  EXPECT_TRUE(SamePixels(s->Surface(), full));
  EXPECT_FALSE(s->IsHalf());
  SDL_FreeSurface(half);
  SDL_FreeSurface(full);
}

TEST_F(ResourcesTest, ADrawnPictureDoesNotWaitForTheQueueAheadOfIt) {
  PutPicture("UI/now.png", 64, 64);
  auto s = Resources::LoadSprite("UI/now");
  // Every worker busy until released (or until the watchdog gives up).
  std::atomic<bool> release{false}, watchdogFired{false};
  // Counts the jobs that have begun. The test goes on only when every worker is inside one, so the
  // decode asked for later cannot find a free worker.
  std::atomic<int> started{0};
  std::vector<std::shared_future<void>> busy;
  for (int i = 0; i < Jobs::Threads(); ++i)
    busy.push_back(Jobs::Submit([&] {
      ++started;
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }));
  while (started < Jobs::Threads()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Sleeps up to 5000 times for a millisecond, then frees the workers itself. If Surface did wait
  // for them, the test would fail after some five seconds instead of hanging.
  std::thread watchdog([&] {
    for (int i = 0; i < 5000 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // exchange gives the value from before: false means nobody had released the workers yet, so it
    // was the watchdog that did.
    watchdogFired = !release.exchange(true);
  });
  s->Prefetch();  // queued behind the busy workers
  SDL_Surface* pixels = s->Surface();
  // True here means the watchdog let the workers go before Surface came back, so the picture had
  // been waiting for them.
  const bool waited = release.exchange(true);
  // The watchdog and the jobs use local variables by reference, so all of them must end before the
  // test returns.
  watchdog.join();
  for (auto& b : busy) b.get();
  EXPECT_FALSE(waited || watchdogFired) << "Surface() waited for the busy workers";
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(pixels->w, 64);
  SettleDecodes();  // the claimed job runs and does nothing
  // The same pointer as before shows that the late job neither replaced nor decoded the pixels
  // anew.
  EXPECT_EQ(s->Surface(), pixels);
}

// Run under the asan preset: a decode that outlives its sprite must touch
// nothing of it.
TEST_F(ResourcesTest, ReleasingAndDestroyingSpritesWhileTheyDecodeIsSafe) {
  const int kPictures = 12;
  // 512x384 is large enough to be halved, so a finished picture is 256 wide; the checks below look
  // for that width.
  for (int i = 0; i < kPictures; ++i) PutPicture("UI/n" + std::to_string(i) + ".png", 512, 384);
  Sprite::SetHalfSize(true);
  for (int round = 0; round < 24; ++round) {
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (int i = 0; i < kPictures; ++i) sprites.push_back(Resources::LoadSprite("UI/n" + std::to_string(i)));
    Resources::Prefetch(sprites);
    // Catch the decodes queued, running or finished.
    std::this_thread::sleep_for(std::chrono::microseconds(round * 250));
    switch (round % 4) {
      case 0:  // the scene goes: the cache lets go, then the widgets
        // The vector still holds every sprite, so this finds nothing to drop. ClearCache then
        // takes the cache's references, and clearing the vector destroys the sprites.
        Resources::ReleaseUnused();
        Resources::ClearCache();
        sprites.clear();
        break;
      case 1:  // the widgets go first, then the cache
        // The cache is left holding the sprites, and ReleaseUnused is what lets go of them,
        // perhaps in the middle of a decode.
        sprites.clear();
        Resources::ReleaseUnused();
        break;
      case 2:  // some are drawn meanwhile
        // Draws pictures 0, 3, 6 and 9, whose decodes may be at any stage; each must still come
        // out whole and halved.
        for (int i = 0; i < kPictures; i += 3) EXPECT_EQ(sprites[i]->Surface()->w, 256);
        Resources::ClearCache();
        // With the cache empty, cutting the vector to six destroys the other six sprites at once.
        // The rest go when the round ends.
        sprites.resize(kPictures / 2);
        break;
      case 3:  // the pool stops with decodes queued
        Jobs::Shutdown();
        // The decode of this sprite may have been dropped with the pool, in which case Surface has
        // to do the work itself.
        EXPECT_EQ(sprites.back()->Surface()->w, 256);
        Resources::ClearCache();
        break;
    }
  }
  // No decode may still be reading files when TearDown deletes them.
  SettleDecodes();
  // The last round ended with an empty cache, so this is a fresh sprite and shows that loading
  // still works after all the stops.
  auto again = Resources::LoadSprite("UI/n0");
  EXPECT_EQ(again->Surface()->w, 256);
}

TEST_F(ResourcesTest, AScenesPicturesDecodeAheadShownOrHiddenWhenTurnedOn) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(r, nullptr) << SDL_GetError();
  for (bool ahead : {false, true}) {
    SCOPED_TRACE(ahead ? "decoding ahead" : "not decoding ahead");
    // The files are written anew on each pass because the pass deletes them further down.
    for (const char* name : {"shown", "hidden", "under_hidden", "uploaded"})
      PutPicture(std::string("UI/") + name + ".png", 8, 8);
    // A picture the last scene already made a texture of.
    auto uploaded = Resources::LoadSprite("UI/uploaded");
    uploaded->texture = SDL_CreateTextureFromSurface(r, uploaded->Surface());
    uploaded->textureOwner = r;
    // Only the texture is left now, as for a picture already handed to the renderer. The cached
    // sprite is the one the scene will find by the same path.
    uploaded->DropPixels();

    // Must be set before the scene is loaded, as loading is what starts the decodes.
    Resources::SetDecodeScenesAhead(ahead);
    auto scene = SceneLoader::FromJson("T", R"({"widgets":[
        {"name":"Shown","image":"UI/shown"},
        {"name":"Uploaded","image":"UI/uploaded"},
        {"name":"Panel","active":false,"image":"UI/hidden","children":[{"name":"Inside","image":"UI/under_hidden"}]}]})");
    ASSERT_TRUE(scene->errors.empty()) << scene->errors[0];
    SettleDecodes();
    // Gone from disk: only pixels decoded ahead can be there now.
    fs::remove_all(root + "/UI");
    for (const char* name : {"Shown", "Panel", "Inside"}) {
      // Without decoding ahead, Surface would read the file on this call. The file is gone, so it
      // gives null, and pixels can be here only if they were decoded earlier, even for the
      // inactive panel and its child.
      SDL_Surface* pixels = scene->Find(name)->image->sprite->Surface();
      EXPECT_EQ(pixels != nullptr, ahead) << name;
      if (pixels) {
        EXPECT_EQ(pixels->w, 8) << name;
      }
    }
    EXPECT_EQ(uploaded->Surface(), nullptr) << "its texture holds the pixels: not decoded again";
    // The scene, the local pointer and the cache let go in turn, so the uploaded sprite and its
    // texture are destroyed while the renderer still exists. The next pass then starts with
    // sprites that have no pixels.
    scene.reset();
    uploaded.reset();
    Resources::ClearCache();
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
}

}  // namespace
