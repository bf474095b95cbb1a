#include "Engine/Res/ImageCodec.h"

#include <SDL.h>
#include <fcntl.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include <webp/decode.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "Engine/Res/Resources.h"
#include "Engine/Store/DataFolder.h"

namespace {

// ARGB8888 is a packed 32-bit format: its bytes in memory are B, G, R, A on a
// little-endian machine and A, R, G, B on a big-endian one.
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
constexpr png_uint_32 kPngFormat = PNG_FORMAT_BGRA;
#else
constexpr png_uint_32 kPngFormat = PNG_FORMAT_ARGB;
#endif

SDL_Surface* Fail(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return nullptr;
}

// Checks the size a header claims before anything that large is allocated.
bool SizeAllowed(uint64_t w, uint64_t h, const char* kind, std::string* why) {
  if (w == 0 || h == 0) {
    Fail(why, std::string(kind) + ": empty picture");
    return false;
  }
  if (w > ImageCodec::kMaxSide || h > ImageCodec::kMaxSide || w * h * 4 > ImageCodec::kMaxPixelBytes) {
    Fail(why, std::string(kind) + ": " + std::to_string(w) + "x" + std::to_string(h) + " is too large");
    return false;
  }
  return true;
}

SDL_Surface* NewSurface(int w, int h, std::string* why) {
  // Pictures are big, short-lived and mostly made on the worker threads.
  // glibc's moving threshold soon serves buffers this size from the
  // thread's own heap, which keeps them after they are freed: a few full
  // pictures per worker, tens of MB. A fixed threshold gives each one pages
  // of its own that go back to the system when it is freed.
#ifdef __GLIBC__
  static const bool fixedThreshold = mallopt(M_MMAP_THRESHOLD, 512 << 10) == 1;
  (void)fixedThreshold;
#endif
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, Sprite::kPixelFormat);
  if (!s) return Fail(why, std::string("no memory for the pixels: ") + SDL_GetError());
  return s;
}

SDL_Surface* DecodePng(std::string_view bytes, std::string* why) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) {
    std::string message = img.message;
    png_image_free(&img);
    return Fail(why, "PNG: " + message);
  }
  if (!SizeAllowed(img.width, img.height, "PNG", why)) {
    png_image_free(&img);
    return nullptr;
  }
  // Deflate expands at most 1032 times, and a row holds at least a filter
  // byte and one bit a pixel: a file too short for that is cut short, and
  // is refused before its pixels are allocated.
  const uint64_t leastRowBytes = 1 + (uint64_t{img.width} + 7) / 8;
  if (uint64_t{bytes.size()} * 1032 < leastRowBytes * img.height) {
    png_image_free(&img);
    return Fail(why, "PNG: truncated");
  }
  img.format = kPngFormat;  // 8-bit sRGB, straight (not premultiplied) alpha
  SDL_Surface* s = NewSurface(static_cast<int>(img.width), static_cast<int>(img.height), why);
  if (!s) {
    png_image_free(&img);
    return nullptr;
  }
  // The stride counts components, which are bytes at 8 bits.
  if (!png_image_finish_read(&img, nullptr, s->pixels, s->pitch, nullptr)) {
    std::string message = img.message;
    png_image_free(&img);
    SDL_FreeSurface(s);
    return Fail(why, "PNG: " + message);
  }
  png_image_free(&img);
  return s;
}

uint32_t Le32(const char* p) {
  auto b = reinterpret_cast<const unsigned char*>(p);
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

SDL_Surface* DecodeWebp(std::string_view bytes, std::string* why) {
  // The RIFF header says how long the file is: a shorter one was cut off.
  if (uint64_t{Le32(bytes.data() + 4)} + 8 > bytes.size()) return Fail(why, "WebP: truncated");
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  WebPBitstreamFeatures f;
  if (WebPGetFeatures(data, bytes.size(), &f) != VP8_STATUS_OK) return Fail(why, "WebP: unreadable header");
  if (f.has_animation) return Fail(why, "WebP: animated pictures are not supported");
  const int w = f.width, h = f.height;
  if (!SizeAllowed(static_cast<uint64_t>(w), static_cast<uint64_t>(h), "WebP", why)) return nullptr;
  SDL_Surface* s = NewSurface(w, h, why);
  if (!s) return nullptr;
  const size_t total = static_cast<size_t>(s->pitch) * static_cast<size_t>(h);
  auto* out = static_cast<uint8_t*>(s->pixels);
  // Straight alpha, straight into the surface: no copy, no swizzle.
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
  const bool ok = WebPDecodeBGRAInto(data, bytes.size(), out, total, s->pitch) != nullptr;
#else
  const bool ok = WebPDecodeARGBInto(data, bytes.size(), out, total, s->pitch) != nullptr;
#endif
  if (!ok) {
    SDL_FreeSurface(s);
    return Fail(why, "WebP: corrupt or truncated data");
  }
  return s;
}

}  // namespace

SDL_Surface* ImageCodec::Decode(std::string_view bytes, std::string* why) {
  if (bytes.size() > kMaxFileBytes) return Fail(why, "file too large");
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0) return DecodePng(bytes, why);
  if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WEBP", 4) == 0)
    return DecodeWebp(bytes, why);
  if (bytes.size() >= 3 && std::memcmp(bytes.data(), "\xff\xd8\xff", 3) == 0)
    return Fail(why, "JPEG pictures are not supported (use PNG or WebP)");
  return Fail(why, "not a PNG or WebP picture");
}

namespace {
// The whole file into bytes; false and why when it cannot be read.
bool ReadAll(const std::string& path, std::string& bytes, std::string* why) {
  auto fail = [why](std::string text) { return Fail(why, std::move(text)) != nullptr; };
  // O_NONBLOCK: a FIFO put in place of a picture must not hang a worker.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(std::string("cannot open: ") + std::strerror(errno));
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail("not a regular file");
  }
  if (static_cast<unsigned long long>(st.st_size) > ImageCodec::kMaxFileBytes) {
    ::close(fd);
    return fail("file too large");
  }
  bytes.assign(static_cast<size_t>(st.st_size), '\0');
  size_t got = 0;
  while (got < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      return fail(std::string("cannot read: ") + std::strerror(err));
    }
    if (n == 0) break;  // shrank meanwhile: decode what is there
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  bytes.resize(got);
  return true;
}

bool IsWebp(std::string_view b) {
  return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WEBP", 4) == 0;
}
}  // namespace

SDL_Surface* ImageCodec::DecodeFile(const std::string& path, std::string* why) {
  std::string bytes;
  if (!ReadAll(path, bytes, why)) return nullptr;
  return Decode(bytes, why);
}

// libwebp's incremental decoder, writing straight into the surface.
struct ImageCodec::Pieces::Webp {
  WebPIDecoder* dec = nullptr;
  size_t at = 0;
  ~Webp() {
    if (dec) WebPIDelete(dec);
  }
};

// A plain PNG inflated and unfiltered a row at a time, straight into the
// surface. Anything it is not sure of goes to libpng's whole decode, so the
// result is always the whole decode's.
struct ImageCodec::Pieces::Png {
  z_stream zs{};
  bool zOpen = false;
  uint32_t w = 0, h = 0;
  size_t at = 0;                   // the next byte of the current chunk's data to inflate
  size_t chunk = 0;                // where the current chunk starts (its length field)
  size_t chunkEnd = 0;             // where its data ends (its CRC follows)
  std::vector<uint8_t> prev, cur;  // a filter byte and a row of RGBA each
  size_t fill = 0;
  uint32_t row = 0;
  bool streamEnded = false;
  ~Png() {
    if (zOpen) inflateEnd(&zs);
  }
};

namespace {
uint32_t Be32(const std::string& b, size_t at) {
  auto p = reinterpret_cast<const unsigned char*>(b.data() + at);
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
// The chunk at `at` lies within the bytes and its CRC is right.
bool ChunkOk(const std::string& b, size_t at) {
  if (at + 12 > b.size()) return false;
  const uint32_t len = Be32(b, at);
  if (len > b.size() - at - 12) return false;
  const uint32_t crc = static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(b.data() + at + 4), len + 4));
  return crc == Be32(b, at + 8 + len);
}
int Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}
}  // namespace

// False when the file is not one this reader is sure of.
bool ImageCodec::Pieces::StartPng() {
  const std::string& b = bytes_;
  if (b.size() < 33 || std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) != 0) return false;
  if (Be32(b, 8) != 13 || std::memcmp(b.data() + 12, "IHDR", 4) != 0 || !ChunkOk(b, 8)) return false;
  auto p = std::make_unique<Png>();
  p->w = Be32(b, 16);
  p->h = Be32(b, 20);
  const auto* hdr = reinterpret_cast<const unsigned char*>(b.data() + 24);
  // 8-bit RGBA, deflate, adaptive filters, not interlaced.
  if (hdr[0] != 8 || hdr[1] != 6 || hdr[2] != 0 || hdr[3] != 0 || hdr[4] != 0) return false;
  if (!SizeAllowed(p->w, p->h, "PNG", nullptr)) return false;
  if (uint64_t{b.size()} * 1032 < (1 + (uint64_t{p->w} + 7) / 8) * p->h) return false;  // as the whole decode checks
  // To the first picture data; colour-space chunks would make libpng convert.
  size_t at = 33;
  for (;;) {
    if (!ChunkOk(b, at)) return false;
    const std::string type = b.substr(at + 4, 4);
    if (type == "gAMA" || type == "cHRM" || type == "iCCP" || type == "sBIT" || type == "IEND") return false;
    if (type == "IDAT") break;
    at += 12 + Be32(b, at);
  }
  if (inflateInit(&p->zs) != Z_OK) return false;
  p->zOpen = true;
  p->chunk = at;
  p->at = at + 8;
  p->chunkEnd = at + 8 + Be32(b, at);
  p->cur.assign(1 + size_t{p->w} * 4, 0);
  p->prev.assign(p->cur.size(), 0);
  SDL_Surface* s = NewSurface(static_cast<int>(p->w), static_cast<int>(p->h), nullptr);
  if (!s) return false;
  surface_ = s;
  png_ = std::move(p);
  return true;
}

// Inflates a piece; false while there is more. Whatever goes wrong is left
// to the whole decode to say.
bool ImageCodec::Pieces::StepPng() {
  constexpr size_t kPiece = 4096;  // compressed bytes: a few rows, a millisecond or so on a slow phone
  Png& p = *png_;
  const std::string& b = bytes_;
  auto whole = [&] {
    SDL_FreeSurface(std::exchange(surface_, nullptr));
    png_.reset();
    surface_ = Decode(bytes_, &why_);
    return true;
  };
  size_t budget = kPiece;
  while (budget > 0) {
    if (p.at == p.chunkEnd) {
      // The next chunk: more picture data, or the end of it.
      const size_t next = p.chunkEnd + 4;
      if (!ChunkOk(b, next)) return whole();
      if (std::memcmp(b.data() + next + 4, "IDAT", 4) != 0) {
        if (!p.streamEnded || p.row < p.h) return whole();
        // The rest of the file as libpng reads it: whole chunks up to the end.
        for (size_t at = next;; at += 12 + Be32(b, at)) {
          if (!ChunkOk(b, at)) return whole();
          if (std::memcmp(b.data() + at + 4, "IDAT", 4) == 0) return whole();
          if (std::memcmp(b.data() + at + 4, "IEND", 4) == 0) break;
        }
        png_.reset();
        return true;
      }
      p.chunk = next;
      p.at = next + 8;
      p.chunkEnd = p.at + Be32(b, next);
      continue;
    }
    if (p.streamEnded) return whole();  // picture data after the stream's end
    const size_t n = std::min(budget, p.chunkEnd - p.at);
    p.zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(b.data() + p.at));
    p.zs.avail_in = static_cast<uInt>(n);
    while (p.zs.avail_in > 0 && !p.streamEnded) {
      if (p.row >= p.h) {
        // Every row is in: what is left is the stream's own end, no more pixels.
        uint8_t spare = 0;
        p.zs.next_out = &spare;
        p.zs.avail_out = 1;
        const int z = inflate(&p.zs, Z_NO_FLUSH);
        if (p.zs.avail_out != 1 || (z != Z_OK && z != Z_STREAM_END)) return whole();
        if (z == Z_STREAM_END) p.streamEnded = true;
        continue;
      }
      p.zs.next_out = p.cur.data() + p.fill;
      p.zs.avail_out = static_cast<uInt>(p.cur.size() - p.fill);
      const int z = inflate(&p.zs, Z_NO_FLUSH);
      if (z != Z_OK && z != Z_STREAM_END) return whole();
      p.fill = p.cur.size() - p.zs.avail_out;
      if (z == Z_STREAM_END) p.streamEnded = true;
      if (p.fill < p.cur.size()) {
        if (p.streamEnded) return whole();  // the stream ends inside a row
        continue;
      }
      // A whole row: undo its filter, then into the surface.
      uint8_t* r = p.cur.data() + 1;
      const uint8_t* up = p.prev.data() + 1;
      const size_t len = p.cur.size() - 1;
      switch (p.cur[0]) {
        case 0:
          break;
        case 1:
          for (size_t i = 4; i < len; ++i) r[i] = static_cast<uint8_t>(r[i] + r[i - 4]);
          break;
        case 2:
          for (size_t i = 0; i < len; ++i) r[i] = static_cast<uint8_t>(r[i] + up[i]);
          break;
        case 3:
          for (size_t i = 0; i < len; ++i) r[i] = static_cast<uint8_t>(r[i] + ((i >= 4 ? r[i - 4] : 0) + up[i]) / 2);
          break;
        case 4:
          for (size_t i = 0; i < len; ++i)
            r[i] = static_cast<uint8_t>(r[i] + Paeth(i >= 4 ? r[i - 4] : 0, up[i], i >= 4 ? up[i - 4] : 0));
          break;
        default:
          return whole();
      }
      auto* out = static_cast<uint8_t*>(surface_->pixels) + size_t{p.row} * surface_->pitch;
      for (size_t i = 0; i < len; i += 4) {
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
        out[i] = r[i + 2], out[i + 1] = r[i + 1], out[i + 2] = r[i], out[i + 3] = r[i + 3];
#else
        out[i] = r[i + 3], out[i + 1] = r[i], out[i + 2] = r[i + 1], out[i + 3] = r[i + 2];
#endif
      }
      std::swap(p.cur, p.prev);
      p.fill = 0;
      ++p.row;
    }
    if (p.zs.avail_in > 0) return whole();  // picture data after the stream's end
    p.at += n;
    budget -= n;
  }
  return false;
}

ImageCodec::Pieces::Pieces(std::string path) : path_(std::move(path)) {}

ImageCodec::Pieces::~Pieces() {
  if (surface_) SDL_FreeSurface(surface_);
}

bool ImageCodec::Pieces::Step() {
  // About a millisecond of decoding on a slow phone.
  constexpr size_t kPiece = 4096;
  if (done_) return true;
  auto finish = [&](SDL_Surface* s) {
    surface_ = s;
    webp_.reset();
    std::string().swap(bytes_);
    done_ = true;
    return true;
  };
  if (!begun_) {
    begun_ = true;
    if (!ReadAll(path_, bytes_, &why_)) return finish(nullptr);
    if (bytes_.size() > kMaxFileBytes) return finish(Fail(&why_, "file too large"));
    if (StartPng()) return false;
    // Only a plain WebP goes in pieces; the checks are those of the whole decode.
    if (!IsWebp(bytes_) || uint64_t{Le32(bytes_.data() + 4)} + 8 > bytes_.size()) return finish(Decode(bytes_, &why_));
    const auto* data = reinterpret_cast<const uint8_t*>(bytes_.data());
    WebPBitstreamFeatures f;
    if (WebPGetFeatures(data, bytes_.size(), &f) != VP8_STATUS_OK || f.has_animation)
      return finish(Decode(bytes_, &why_));
    if (!SizeAllowed(static_cast<uint64_t>(f.width), static_cast<uint64_t>(f.height), "WebP", &why_))
      return finish(nullptr);
    SDL_Surface* s = NewSurface(f.width, f.height, &why_);
    if (!s) return finish(nullptr);
    surface_ = s;
    webp_ = std::make_unique<Webp>();
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
    const WEBP_CSP_MODE mode = MODE_BGRA;
#else
    const WEBP_CSP_MODE mode = MODE_ARGB;
#endif
    webp_->dec = WebPINewRGB(mode, static_cast<uint8_t*>(s->pixels), static_cast<size_t>(s->pitch) * s->h, s->pitch);
    if (!webp_->dec) {
      surface_ = nullptr;
      SDL_FreeSurface(s);
      return finish(Fail(&why_, "WebP: no memory for the decoder"));
    }
    return false;
  }
  if (png_) {
    if (!StepPng()) return false;
    SDL_Surface* s = std::exchange(surface_, nullptr);
    return finish(s);
  }
  const size_t n = std::min(kPiece, bytes_.size() - webp_->at);
  const VP8StatusCode status = WebPIAppend(webp_->dec, reinterpret_cast<const uint8_t*>(bytes_.data()) + webp_->at, n);
  webp_->at += n;
  if (status == VP8_STATUS_OK) {
    SDL_Surface* s = std::exchange(surface_, nullptr);
    return finish(s);
  }
  if (status != VP8_STATUS_SUSPENDED || webp_->at >= bytes_.size()) {
    SDL_FreeSurface(std::exchange(surface_, nullptr));
    return finish(Fail(&why_, "WebP: corrupt or truncated data"));
  }
  return false;
}

SDL_Surface* ImageCodec::Pieces::Take(std::string* why) {
  while (!Step()) {
  }
  if (!surface_ && why) *why = why_;
  return std::exchange(surface_, nullptr);
}

SDL_Surface* ImageCodec::Halve(SDL_Surface* s, std::string* why) {
  if (!s || s->w < 2 || s->h < 2) return Fail(why, "too small to halve");
  SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(0, s->w / 2, s->h / 2, 32, s->format->format);
  if (!half) return Fail(why, std::string("no memory for the pixels: ") + SDL_GetError());
  if (SDL_SoftStretchLinear(s, nullptr, half, nullptr) != 0) {
    SDL_FreeSurface(half);
    return Fail(why, std::string("cannot halve: ") + SDL_GetError());
  }
  return half;
}

std::string ImageCodec::EncodePNG(SDL_Surface* s, std::string* why) {
  if (!s) {
    Fail(why, "no picture");
    return "";
  }
  SDL_Surface* argb =
      s->format->format == Sprite::kPixelFormat ? s : SDL_ConvertSurfaceFormat(s, Sprite::kPixelFormat, 0);
  if (!argb) {
    Fail(why, std::string("cannot convert the pixels: ") + SDL_GetError());
    return "";
  }
  std::string out;
  if (SDL_LockSurface(argb) == 0) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(argb->w);
    img.height = static_cast<png_uint_32>(argb->h);
    img.format = kPngFormat;
    png_alloc_size_t size = 0;
    // First the size, then the bytes.
    if (png_image_write_to_memory(&img, nullptr, &size, 0, argb->pixels, argb->pitch, nullptr) && size > 0) {
      out.resize(size);
      const bool ok = png_image_write_to_memory(&img, out.data(), &size, 0, argb->pixels, argb->pitch, nullptr);
      out.resize(ok ? size : 0);
    }
    if (out.empty()) Fail(why, std::string("PNG: ") + img.message);
    png_image_free(&img);
    SDL_UnlockSurface(argb);
  } else {
    Fail(why, std::string("cannot lock the pixels: ") + SDL_GetError());
  }
  if (argb != s) SDL_FreeSurface(argb);
  return out;
}

bool ImageCodec::WritePNG(SDL_Surface* s, const std::string& path, std::string* why) {
  std::string png = EncodePNG(s, why);
  if (png.empty()) return false;
  // A screenshot goes where it is asked to, as a file of its own.
  std::string error;
  if (!DataFolder::WriteUserFile(path, png, error)) {
    Fail(why, error);
    return false;
  }
  return true;
}
