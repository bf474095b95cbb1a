// Picture decoding on arbitrary bytes: a picture the decoder accepts is
// ARGB8888 within the size bounds and survives halving and a PNG round trip
// pixel for pixel; anything else is refused with a reason. The same bytes
// then go through the sprite loader as a file, decoded ahead and taken.
#include <SDL.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "Engine/Core/Log.h"
#include "Engine/Res/ImageCodec.h"
#include "Engine/Res/Resources.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

std::filesystem::path& Root() {
  static std::filesystem::path root;
  return root;
}

bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
  if (a->w != b->w || a->h != b->h) return false;
  for (int y = 0; y < a->h; ++y)
    if (std::memcmp(static_cast<uint8_t*>(a->pixels) + y * a->pitch, static_cast<uint8_t*>(b->pixels) + y * b->pitch,
                    static_cast<size_t>(a->w) * 4) != 0)
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
                                   ? std::filesystem::path("/dev/shm")
                                   : std::filesystem::temp_directory_path();
  std::string tmpl = (base / "pimo-imagefuzz-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) std::abort();
  Root() = tmpl;
  Resources::SetRoot(Root().string());
  Log::SetEcho(false);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(Root(), ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string why;
  SDL_Surface* s = ImageCodec::Decode(bytes, &why);
  if (!s) {
    Check(!why.empty());
  } else {
    Check(s->format->format == Sprite::kPixelFormat);
    Check(s->w > 0 && s->h > 0 && s->w <= ImageCodec::kMaxSide && s->h <= ImageCodec::kMaxSide);
    if (SDL_Surface* half = ImageCodec::Halve(s)) {
      Check(half->w == s->w / 2 && half->h == s->h / 2);
      SDL_FreeSurface(half);
    }
    std::string png = ImageCodec::EncodePNG(s, &why);
    Check(!png.empty());
    SDL_Surface* again = ImageCodec::Decode(png, &why);
    Check(again && SamePixels(s, again));
    SDL_FreeSurface(again);
  }

  // Through the loader: the header reader, a decode ahead (at half size for
  // the big ones) and the sprite taking it. A new name each time: the loader
  // remembers files that failed to decode.
  static unsigned run = 0;
  const std::string name = "pic" + std::to_string(run++);
  std::ofstream(Root() / (name + ".png"), std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Resources::ClearCache();
  Sprite::SetHalfSize(size % 2 == 1);
  if (auto sprite = Resources::LoadSprite(name)) {
    sprite->Prefetch();
    SDL_Surface* pixels = sprite->Surface();
    Check(!pixels == !s);
    if (pixels && s) {
      Check(sprite->Width() == s->w && sprite->Height() == s->h);
      Check(pixels->w == (sprite->IsHalf() ? s->w / 2 : s->w));
    }
  }
  Resources::ClearCache();
  std::filesystem::remove(Root() / (name + ".png"));
  if (s) SDL_FreeSurface(s);
  Log::Take();
  return 0;
}
