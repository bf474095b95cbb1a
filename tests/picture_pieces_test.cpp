// Decoding a picture a piece at a time (where there are no threads a frame
// must not hold a whole decode): the pixels are those of the whole decode,
// a WebP really goes in pieces, and a file the whole decode refuses is
// refused too, with a reason.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <zlib.h>

#include "Engine/Res/ImageCodec.h"

namespace fs = std::filesystem;

namespace {

using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;
Surface Own(SDL_Surface* s) { return Surface(s, SDL_FreeSurface); }

const fs::path kResources = fs::path(PIMO_SOURCE_DIR) / "Resources";

bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
  if (a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
  for (int y = 0; y < a->h; ++y)
    if (std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch,
                    static_cast<const char*>(b->pixels) + y * b->pitch, static_cast<size_t>(a->w) * 4) != 0)
      return false;
  return true;
}

TEST(PicturePieces, GivesThePixelsOfTheWholeDecode) {
  const struct {
    const char* file;
    int leastSteps;  // a big WebP must take several
  } cases[] = {
      {"UI/Title/Background.webp", 8},    // lossy, full screen
      {"LoadImage/map/map1.webp", 8},     // lossy, full screen
      {"LoadImage/word/abacus.webp", 2},  // lossy with an alpha channel
      {"UI/Title/Logo_TW.png", 4},        // a PNG: a few rows at a time
      {"UI/Panel/White.png", 1},
  };
  for (const auto& c : cases) {
    const std::string path = (kResources / c.file).string();
    std::string why;
    Surface whole = Own(ImageCodec::DecodeFile(path, &why));
    ASSERT_NE(whole, nullptr) << c.file << ": " << why;
    ImageCodec::Pieces pieces(path);
    int steps = 1;
    while (!pieces.Step()) ++steps;
    EXPECT_GE(steps, c.leastSteps) << c.file;
    Surface got = Own(pieces.Take(&why));
    ASSERT_NE(got, nullptr) << c.file << ": " << why;
    EXPECT_TRUE(SamePixels(whole.get(), got.get())) << c.file;
    EXPECT_EQ(pieces.Take(), nullptr) << c.file << ": handed over once";
  }
}

// Every PNG of the game's art, row by row, as libpng gives it whole.
TEST(PicturePieces, EveryPngOfTheArtComesOutAsTheWholeDecode) {
  int checked = 0;
  for (const auto& e : fs::recursive_directory_iterator(kResources)) {
    if (e.path().extension() != ".png") continue;
    const std::string path = e.path().string();
    Surface whole = Own(ImageCodec::DecodeFile(path));
    ASSERT_NE(whole, nullptr) << path;
    ImageCodec::Pieces pieces(path);
    Surface got = Own(pieces.Take());
    ASSERT_NE(got, nullptr) << path;
    ASSERT_TRUE(SamePixels(whole.get(), got.get())) << path;
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

TEST(PicturePieces, RefusesWhatTheWholeDecodeRefuses) {
  std::ifstream in(kResources / "LoadImage/map/map1.webp", std::ios::binary);
  const std::string webp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(webp.size(), 4096u);
  std::string damaged = webp;
  for (size_t i = webp.size() / 3; i < webp.size() / 3 + 2048; ++i) damaged[i] = static_cast<char>(damaged[i] ^ 0x5a);
  // The RIFF size says the whole file; the bytes stop half way.
  std::string cut = webp.substr(0, webp.size() / 2);
  // A header that claims all that is there, with the picture data cut off.
  std::string shortData = webp.substr(0, webp.size() / 2);
  const uint32_t riff = static_cast<uint32_t>(shortData.size() - 8);
  std::memcpy(shortData.data() + 4, &riff, 4);
  std::ifstream pin(kResources / "UI/Title/Logo_TW.png", std::ios::binary);
  const std::string png((std::istreambuf_iterator<char>(pin)), std::istreambuf_iterator<char>());
  ASSERT_GT(png.size(), 4096u);
  std::string pngDamaged = png;
  for (size_t i = png.size() / 2; i < png.size() / 2 + 64; ++i) pngDamaged[i] = static_cast<char>(pngDamaged[i] ^ 0x5a);
  // A gamma chunk after the header: libpng converts, so the whole decode decides.
  std::string pngGamma = png.substr(0, 33) + std::string("\0\0\0\4gAMA\0\0\x86\xa0", 12);
  const uLong gcrc = crc32(0L, reinterpret_cast<const Bytef*>(pngGamma.data() + 37), 8);
  for (int k = 3; k >= 0; --k) pngGamma.push_back(static_cast<char>((gcrc >> (8 * k)) & 0xff));
  pngGamma += png.substr(33);

  const fs::path dir = fs::temp_directory_path() / ("pimo-pieces-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"an empty file", ""},
      {"not a picture", "hello, this is not a picture at all"},
      {"a WebP cut in half", cut},
      {"a WebP whose data stops early", shortData},
      {"a WebP with damaged data", damaged},
      {"a PNG cut in half", png.substr(0, png.size() / 2)},
      {"a PNG with damaged data", pngDamaged},
      {"a PNG without its end", png.substr(0, png.size() - 12)},
      {"a PNG with its own gamma", pngGamma},
  };
  for (const auto& c : cases) {
    const std::string path = (dir / "picture").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    std::string wholeWhy, why;
    Surface whole = Own(ImageCodec::DecodeFile(path, &wholeWhy));
    ImageCodec::Pieces pieces(path);
    Surface got = Own(pieces.Take(&why));
    if (whole) {
      // libwebp may decode damaged data into wrong colours without noticing:
      // then both must give the same.
      ASSERT_NE(got, nullptr) << c.what << ": " << why;
      EXPECT_TRUE(SamePixels(whole.get(), got.get())) << c.what;
    } else {
      EXPECT_EQ(got, nullptr) << c.what;
      EXPECT_FALSE(why.empty()) << c.what;
    }
  }
  ImageCodec::Pieces missing((dir / "not-there.webp").string());
  std::string why;
  EXPECT_EQ(missing.Take(&why), nullptr);
  EXPECT_NE(why.find("cannot open"), std::string::npos) << why;
  fs::remove_all(dir);
}

}  // namespace
