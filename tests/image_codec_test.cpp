// Picture decoding: PNG and WebP bytes to ARGB8888 pixels, bad bytes refused
// with a reason, halving, and PNG writing. The fixtures are made with libpng
// and libwebp's own encoders from straight RGBA bytes, so a channel mix-up in
// our decoder cannot cancel out against one in our encoder.
#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <png.h>
#include <unistd.h>
#include <webp/encode.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "Engine/Res/ImageCodec.h"
#include "Engine/Res/Resources.h"

namespace fs = std::filesystem;

namespace {

// 3x2: red, green, blue / white, transparent, half-transparent grey.
const uint8_t kRgba[] = {255, 0,   0,   255, 0, 255, 0, 255, 0,   0,   255, 255,
                         255, 255, 255, 255, 0, 0,   0, 0,   128, 128, 128, 128};
// The same six pixels as packed 0xAARRGGBB values with straight alpha. The last one tells straight
// from premultiplied: grey 128 at alpha 128 must stay 0x80808080, where premultiplying would give
// about 0x80404040.
const uint32_t kArgb[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu, 0x00000000u, 0x80808080u};

// Encodes tightly packed RGBA rows, w * 4 bytes each; the row stride of 0 in both calls tells
// libpng so.
std::string PngOf(const uint8_t* rgba, int w, int h) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = w;
  img.height = h;
  img.format = PNG_FORMAT_RGBA;
  png_alloc_size_t n = 0;
  // With a null buffer libpng writes no picture and stores the size needed in n, which sizes the
  // string for the second call.
  EXPECT_TRUE(png_image_write_to_memory(&img, nullptr, &n, 0, rgba, 0, nullptr));
  std::string out(n, '\0');
  EXPECT_TRUE(png_image_write_to_memory(&img, out.data(), &n, 0, rgba, 0, nullptr));
  out.resize(n);
  return out;
}

// Lossless, so the decoded pixels can be compared exactly. The encoder allocates the buffer
// itself, hence the copy into a string before WebPFree.
std::string WebpOf(const uint8_t* rgba, int w, int h) {
  uint8_t* out = nullptr;
  size_t n = WebPEncodeLosslessRGBA(rgba, w, h, w * 4, &out);
  std::string s(reinterpret_cast<char*>(out), n);
  WebPFree(out);
  return s;
}

// Reads one packed pixel of a 4-byte format. Rows are stepped by pitch, which counts bytes and may
// be larger than w * 4. x and y must lie inside the surface.
uint32_t At(SDL_Surface* s, int x, int y) {
  return *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4);
}

using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;
// Takes ownership. A null surface is fine: unique_ptr skips its deleter for null, so a failed
// decode can be wrapped and then checked.
Surface Own(SDL_Surface* s) { return Surface(s, SDL_FreeSurface); }

// The CRC-32 that PNG chunks carry, worked out bit by bit without a table.
uint32_t Crc32(const std::string& bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    // 0u - (c & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in just for a set bit, without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

// Overwrites four bytes in place, highest first, as PNG stores its integers: 3 becomes 00 00 00
// 03. The string must already reach at + 4.
void PutBe32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

// A PNG whose header claims another size (with a valid checksum, so only
// the size can be what is refused).
std::string PngClaiming(std::string png, uint32_t w, uint32_t h) {
  // Width is at 16 because the 8-byte signature, the 4-byte chunk length and the 4-byte type
  // "IHDR" come before it.
  PutBe32(png, 16, w);
  PutBe32(png, 20, h);
  // The checksum covers the chunk type and its 13 data bytes, 17 in total from offset 12, and sits
  // right behind them at 29. It must be computed after both sizes are written.
  PutBe32(png, 29, Crc32(png.substr(12, 17)));
  return png;
}

// A lossless WebP whose header claims another size.
std::string WebpClaiming(std::string webp, uint32_t w, uint32_t h) {
  // Each side is stored minus one in 14 bits, so 1 to 16384 fit. For 16384 x 16384 both fields are
  // 0x3FFF and the word is 0x1FFFFFFF.
  uint32_t bits = (w - 1) | (h - 1) << 14 | 1u << 28;  // alpha used, version 0
  // Little-endian, from offset 21: 12 bytes of RIFF header, 8 of chunk header and one signature
  // byte come first.
  for (int i = 0; i < 4; ++i) webp[21 + i] = static_cast<char>(bits >> (8 * i));
  return webp;
}

TEST(ImageCodec, PngAndWebpDecodeToTheSamePixels) {
  const struct {
    const char* kind;
    std::string bytes;
  } cases[] = {{"PNG", PngOf(kRgba, 3, 2)}, {"lossless WebP", WebpOf(kRgba, 3, 2)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    std::string why;
    Surface s = Own(ImageCodec::Decode(c.bytes, &why));
    ASSERT_NE(s, nullptr) << why;
    EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_EQ(s->w, 3);
    ASSERT_EQ(s->h, 2);
    // i runs row by row over the 3-pixel-wide picture: i = 5 is x 2, y 1, the half-transparent
    // grey.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(At(s.get(), i % 3, i / 3), kArgb[i]) << "pixel " << i << " (straight alpha)";
  }
}

TEST(ImageCodec, LossyWebpKeepsItsColoursRoughly) {
  std::vector<uint8_t> rgba;
  // One flat opaque colour, so compression has no edges to blur. Its channels lie at least 50
  // apart, far beyond the tolerance of 6, so swapped channels would still fail.
  for (int i = 0; i < 32 * 32; ++i) rgba.insert(rgba.end(), {200, 40, 90, 255});
  uint8_t* out = nullptr;
  size_t n = WebPEncodeRGBA(rgba.data(), 32, 32, 32 * 4, 90, &out);
  std::string webp(reinterpret_cast<char*>(out), n);
  WebPFree(out);
  Surface s = Own(ImageCodec::Decode(webp));
  ASSERT_NE(s, nullptr);
  uint32_t px = At(s.get(), 16, 16);
  EXPECT_EQ(px >> 24, 255u);
  EXPECT_NEAR(static_cast<int>((px >> 16) & 255), 200, 6);
  EXPECT_NEAR(static_cast<int>((px >> 8) & 255), 40, 6);
  EXPECT_NEAR(static_cast<int>(px & 255), 90, 6);
}

TEST(ImageCodec, GamePicturesDecodeAtTheirSize) {
  const struct {
    const char* file;
    int w, h;
  } cases[] = {{"UI/Title/Background.webp", 2340, 1080}, {"UI/Title/Logo_TW.png", 1600, 760}};
  for (const auto& c : cases) {
    std::string why;
    // Reads the real pictures from the source tree, so replacing one with another size means
    // changing the table above.
    Surface s = Own(ImageCodec::DecodeFile((fs::path(PIMO_SOURCE_DIR) / "Resources" / c.file).string(), &why));
    ASSERT_NE(s, nullptr) << c.file << ": " << why;
    EXPECT_EQ(s->w, c.w) << c.file;
    EXPECT_EQ(s->h, c.h) << c.file;
  }
}

TEST(ImageCodec, BadBytesAreRefusedWithAReason) {
  const std::string png = PngOf(kRgba, 3, 2), webp = WebpOf(kRgba, 3, 2);
  std::string random(512, '\0');
  // A fixed seed gives the same 512 bytes on every run.
  std::mt19937 rng(7);
  for (char& c : random) c = static_cast<char>(rng());
  std::string corruptData = png;
  // "IDAT" is the chunk type and its data starts 4 bytes later, so + 6 hits the third data byte,
  // just past the two-byte zlib header. The stored checksum no longer matches either.
  corruptData[corruptData.find("IDAT") + 6] ^= 0x55;
  // Keeps the 12-byte RIFF/WEBP header and the total length, so the length in the header still
  // fits and the contents alone are bad.
  std::string riffGarbage = webp.substr(0, 12) + std::string(webp.size() - 12, '\x5a');

  // At 4 bytes a pixel, 16384 x 16384 would need 1 GiB, while 4000 x 4000 needs 64,000,000 bytes
  // and is expected to get past the size check and fail for lack of data. The JPEG string has an
  // explicit length because it contains zero bytes.
  const struct {
    const char* what;
    std::string bytes;
    const char* reason;  // a piece of the reason
  } cases[] = {
      {"nothing", "", "not a PNG or WebP"},
      {"random bytes", random, "not a PNG or WebP"},
      {"a GIF", "GIF89a\x01\x00\x01\x00", "not a PNG or WebP"},
      {"a JPEG", std::string("\xff\xd8\xff\xe0\x00\x10JFIF\x00", 11), "JPEG"},
      {"a PNG signature alone", png.substr(0, 8), "PNG"},
      {"a PNG cut in half", png.substr(0, png.size() / 2), "PNG"},
      {"a PNG with damaged picture data", corruptData, "PNG"},
      {"a PNG wider than the limit", PngClaiming(png, 16385, 2), "too large"},
      {"a PNG within the side limit but over the byte limit", PngClaiming(png, 16384, 16384), "too large"},
      {"a large PNG in a few bytes", PngClaiming(png, 4000, 4000), "truncated"},
      {"a WebP cut short", webp.substr(0, webp.size() - 4), "truncated"},
      {"a WebP header over garbage", riffGarbage, "WebP"},
      {"a WebP over the byte limit", WebpClaiming(webp, 16384, 16384), "too large"},
  };
  for (const auto& c : cases) {
    std::string why;
    SDL_Surface* s = ImageCodec::Decode(c.bytes, &why);
    EXPECT_EQ(s, nullptr) << c.what;
    if (s) SDL_FreeSurface(s);
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
  }
}

TEST(ImageCodec, FilesThatCannotBePicturesAreRefused) {
  // A writable array, since mkdtemp replaces the X's in place.
  char tmpl[] = "/tmp/pimo-codec-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  // Sparse: over the file bound without writing 64 MiB.
  const std::string huge = dir + "/huge.png";
  int fd = ::open(huge.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  // One byte over the bound, the smallest size that has to be refused.
  ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(ImageCodec::kMaxFileBytes) + 1), 0);
  ::close(fd);
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {{dir + "/missing.png", "cannot open"}, {dir, "not a regular file"}, {huge, "too large"}};
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(ImageCodec::DecodeFile(c.path, &why), nullptr) << c.path;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.path << ": " << why;
  }
  fs::remove_all(dir);
}

TEST(ImageCodec, HalvingKeepsTheLayout) {
  // Left half red, right half blue; odd sizes round down.
  for (auto [w, h] : {std::pair{8, 4}, std::pair{9, 5}}) {
    Surface s = Own(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, Sprite::kPixelFormat));
    // For width 9 the left part is 4 wide and the right 5. In both sizes the border is at x = 4,
    // so a 2x2 block starting on an even column holds one colour.
    SDL_Rect left{0, 0, w / 2, h}, right{w / 2, 0, w - w / 2, h};
    SDL_FillRect(s.get(), &left, 0xFFFF0000u);
    SDL_FillRect(s.get(), &right, 0xFF0000FFu);
    Surface half = Own(ImageCodec::Halve(s.get()));
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->w, w / 2);
    EXPECT_EQ(half->h, h / 2);
    EXPECT_EQ(half->format->format, Sprite::kPixelFormat);
    EXPECT_EQ(At(half.get(), 0, 0), 0xFFFF0000u);
    EXPECT_EQ(At(half.get(), half->w - 1, 0), 0xFF0000FFu);
  }
  // Height 1 halves to 0, which must give null instead of an empty surface.
  Surface line = Own(SDL_CreateRGBSurfaceWithFormat(0, 8, 1, 32, Sprite::kPixelFormat));
  EXPECT_EQ(ImageCodec::Halve(line.get()), nullptr) << "no picture of height 0";
}

TEST(ImageCodec, WrittenPngsHoldTheSurfacesPixels) {
  // An RGBA32 surface: the writer converts it first.
  Surface rgba = Own(SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32));
  // RGBA32 means bytes in R, G, B, A order on any machine, so kRgba can be copied as it is, 12
  // bytes a row, stepping the target by its pitch.
  for (int y = 0; y < 2; ++y) std::memcpy(static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch, kRgba + y * 12, 12);
  std::string why;
  std::string png = ImageCodec::EncodePNG(rgba.get(), &why);
  ASSERT_FALSE(png.empty()) << why;
  // Read back by libpng itself, as straight RGBA bytes.
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&img, png.data(), png.size()));
  EXPECT_EQ(img.width, 3u);
  EXPECT_EQ(img.height, 2u);
  // Set between the two read calls: the first fills in the header fields, the second converts to
  // the format asked for here.
  img.format = PNG_FORMAT_RGBA;
  uint8_t back[sizeof kRgba];
  ASSERT_TRUE(png_image_finish_read(&img, nullptr, back, 0, nullptr));
  EXPECT_EQ(std::memcmp(back, kRgba, sizeof kRgba), 0);

  char tmpl[] = "/tmp/pimo-codec-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string file = std::string(tmpl) + "/shot.png";
  ASSERT_TRUE(ImageCodec::WritePNG(rgba.get(), file, &why)) << why;
  Surface again = Own(ImageCodec::DecodeFile(file));
  ASSERT_NE(again, nullptr);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(At(again.get(), i % 3, i / 3), kArgb[i]);
  // Exactly one directory entry, shot.png itself, may remain after the write.
  EXPECT_EQ(std::distance(fs::directory_iterator(tmpl), fs::directory_iterator()), 1) << "no temporary file left";

  // The parent folders do not exist, and the writer is expected to fail with a reason, not to
  // create them.
  EXPECT_FALSE(ImageCodec::WritePNG(rgba.get(), std::string(tmpl) + "/no/such/folder/shot.png", &why));
  EXPECT_FALSE(why.empty());
  fs::remove_all(tmpl);
}

}  // namespace
