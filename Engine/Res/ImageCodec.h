// Our own picture decoding: PNG (libpng) and WebP (libwebp) bytes into an
// SDL surface in Sprite::kPixelFormat (ARGB8888, straight alpha), and
// surfaces written back as PNG. Nothing here touches SDL video or a
// renderer, so every function may run on a worker thread.
//
// Bad input (truncated, corrupt, random, a JPEG, an animation, a picture
// wider or taller than kMaxSide or larger than kMaxPixelBytes decoded, a file
// over kMaxFileBytes) gives nullptr and, when `why` is given, the reason in
// one short line. Nothing is logged: callers log with the path they know.
//
// On glibc the first decode fixes malloc's mmap threshold at 512 KiB, so
// that the memory of freed pictures goes back to the system (see NewSurface).
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

struct SDL_Surface;

class ImageCodec {
 public:
  static constexpr int kMaxSide = 16384;
  static constexpr size_t kMaxPixelBytes = 256u << 20;  // 64 Mpx decoded
  static constexpr size_t kMaxFileBytes = 64u << 20;

  static SDL_Surface* Decode(std::string_view bytes, std::string* why = nullptr);
  static SDL_Surface* DecodeFile(const std::string& path, std::string* why = nullptr);

  // A file decoded a piece at a time, for where a decode must not take a
  // whole frame (the web, without threads): each Step() decodes a little
  // more and returns true once the picture is whole or found broken; then
  // Take() hands over what DecodeFile would have given, pixel for pixel. A
  // WebP goes in pieces of its bytes, and so does a plain PNG (8-bit RGBA,
  // not interlaced, no colour-space chunks: what the game's art is); anything
  // else in one step.
  class Pieces {
   public:
    explicit Pieces(std::string path);
    ~Pieces();
    Pieces(const Pieces&) = delete;
    Pieces& operator=(const Pieces&) = delete;
    bool Step();
    SDL_Surface* Take(std::string* why = nullptr);

   private:
    struct Webp;
    struct Png;
    bool StartPng();
    bool StepPng();
    std::string path_;
    std::string bytes_;
    bool begun_ = false;
    bool done_ = false;
    SDL_Surface* surface_ = nullptr;
    std::string why_;
    std::unique_ptr<Webp> webp_;
    std::unique_ptr<Png> png_;
  };

  // Half the width and height (rounded down), bilinear: what a picture drawn
  // for large windows needs at 720 pixels high or less. nullptr below 2x2.
  static SDL_Surface* Halve(SDL_Surface* s, std::string* why = nullptr);
  // Pictures big enough that halving them is worth it. Interface art is
  // drawn at twice its size on the canvas, but full-screen backgrounds and
  // map pages only at 1.5 times (2340x1080 for 1560x720): halved they would
  // be stretched back up, soft, on a 720-pixel screen. They stay whole.
  static constexpr int kBackgroundWidth = 2048;
  static bool WorthHalving(int w, int h) { return w >= 256 && h >= 256 && w < kBackgroundWidth; }

  // A PNG of any surface SDL can convert to ARGB8888; "" on failure.
  static std::string EncodePNG(SDL_Surface* s, std::string* why = nullptr);
  // EncodePNG, then written atomically (temporary file, rename) through
  // DataFolder, whose error text is shared: main thread only.
  static bool WritePNG(SDL_Surface* s, const std::string& path, std::string* why = nullptr);
};
