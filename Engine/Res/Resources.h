// The resource loader. Paths are relative to the Resources/ root and carry
// no extension: "Sound/SE/SE_coin" finds Sound/SE/SE_coin.ogg. Absolute
// paths, "..", backslashes and NUL bytes are refused like a missing
// resource (and logged once). A missing resource returns nothing and logs
// nothing.
//
// Extensions tried: Find any of .txt, bare, .json, .png, .webp, .jpg, .ogg,
// .wav, .ttf, .otf (in that order); Text only .txt, bare and .json (at most
// 4 MiB); LoadSprite .png, .webp, .jpg; LoadClip .ogg, .wav. Sprites and
// clips are cached by path until ReleaseUnused / ClearCache. The game ships
// PNG and WebP only: a .jpg is found, refused with one log line naming the
// reason, and treated as a missing sprite.
#pragma once
#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Surface;
class Sprite;
class AudioClip;

class Resources {
 public:
  static void SetRoot(const std::string& dir);
  static const std::string& Root();
  // Full path of the file for a resource path, or "" when missing/refused.
  static std::string Find(const std::string& path);
  static bool IsSafePath(const std::string& path);
  // Whether a picture is there, without opening it: not counted as asked
  // for (see RecordRequests), so a screen can check a picture it shows only
  // in another language.
  static bool HasPicture(const std::string& path);

  static std::optional<std::string> Text(const std::string& path);
  static std::shared_ptr<Sprite> LoadSprite(const std::string& path);
  static std::shared_ptr<AudioClip> LoadClip(const std::string& path);
  // Starts decoding these pictures on the worker threads, in this order
  // (see Sprite::Prefetch).
  static void Prefetch(const std::vector<std::shared_ptr<Sprite>>& sprites);
  // Whether the scene loader starts decoding a new scene's pictures ahead
  // (those on show first). Off until a window turns it on: a headless run
  // draws only the odd screenshot, and would hold the pictures' pixels
  // decoded for nothing.
  static void SetDecodeScenesAhead(bool on);
  static bool DecodeScenesAhead();
  // Drops cached entries nobody holds any more (called at scene changes).
  static void ReleaseUnused();
  static void ClearCache();

  // Every resource path asked for (by any loader), once each, in order, with
  // the file it found relative to the root ("" when none): the web page's
  // first content package is made from what the title asks for. Off unless
  // turned on here or by PIMO_TRACE_RESOURCES=FILE, which also appends each
  // new request to FILE as "PATH<TAB>FILE".
  struct Request {
    std::string path;
    std::string file;
  };
  static void RecordRequests(bool on);
  static const std::vector<Request>& Requests();
  // What a player sees and hears, rather than what screens load: with
  // PIMO_TRACE_SHOWN=FILE the renderer notes each sprite the first time it
  // draws it on screen and the audio players each clip the first time they
  // play it, appended to FILE as "PATH<TAB>FILE" (the web page's round
  // package holds what the round's opening shows; the rest comes behind).
  static bool TracingShown();
  static void NoteShown(const std::string& path);
};

// A decoded picture. Pixels stay on the CPU side; the renderer makes
// textures from them on first use. Every sprite's surface is
// SDL_PIXELFORMAT_ARGB8888 (the format SDL_Renderer textures prefer),
// whatever the file held. Sprites belong to the main thread; only the
// decoding runs on workers, and a decode in flight holds nothing of the
// sprite, so a sprite may be released or destroyed at any time.
class Sprite {
 public:
  static constexpr uint32_t kPixelFormat = 0x16362004u;  // SDL_PIXELFORMAT_ARGB8888
  explicit Sprite(std::string path, SDL_Surface* surface);
  // A picture decoded only when its pixels are first needed (drawing), or
  // ahead on a worker (Prefetch); the size comes from the file's header.
  Sprite(std::string path, std::string file, int width, int height);
  ~Sprite();
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;
  const std::string& Path() const { return path_; }
  // The pixels: those decoded ahead, or (still queued) decoded here and now,
  // or (a worker has started) waited for; nullptr when the file is broken.
  SDL_Surface* Surface() const;
  // Starts decoding on the worker pool so that Surface() finds the pixels
  // ready. Does nothing for a sprite that has them, a texture, a decode under
  // way, a broken file, or no file at all.
  void Prefetch();
  // True while a decode started by Prefetch has not finished: Surface()
  // would wait for it.
  bool Pending() const;
  // Frees the decoded pixels once a texture holds them (a sprite read from a
  // file decodes again if it is ever needed).
  void DropPixels();
  // The file's size, whatever size the pixels were decoded at.
  int Width() const;
  int Height() const;
  // True when Surface() holds the picture at half the file's width and
  // height (rounded down), so the renderer must not halve it again.
  bool IsHalf() const { return half_; }
  void* texture = nullptr;       // owned by the renderer's cache
  void* textureOwner = nullptr;  // which renderer made it

  // Process-wide, set by the renderer from its pixel scale: when on,
  // pictures of at least 256x256 px read from a file decode at half size
  // (art is drawn at twice the canvas size; at 720 px high or less the half
  // looks the same and holds a quarter of the memory). Pixels decoded half
  // before it went off are decoded again at full size by the next Surface().
  static void SetHalfSize(bool on);
  static bool HalfSize();

  // Destroys the textures that renderer made for every sprite still alive
  // (cached or held by widgets) and clears them. A renderer calls this
  // before SDL_DestroyRenderer, so no sprite outlives it holding a dangling
  // texture.
  static void ReleaseTextures(void* owner);

 private:
  struct Decoded;
  struct Slices;
  static std::shared_ptr<Decoded> Decode(const std::string& file, bool half);
  static void HalveIfWorth(Decoded& d, bool half);
  std::shared_ptr<Decoded> TakeAhead() const;

  std::string path_;
  std::string file_;
  mutable SDL_Surface* surface_;
  mutable bool failed_ = false;
  mutable bool half_ = false;
  int width_ = 0, height_ = 0;
  // The decode started by Prefetch, and who has it: queued, a worker, or
  // claimed (by Surface() decoding it itself, or a destructor) so that the
  // worker skips it.
  mutable std::shared_future<std::shared_ptr<Decoded>> ahead_;
  mutable std::shared_ptr<std::atomic<int>> aheadState_;
  // Without threads, the decode going on a slice at a time.
  mutable std::shared_ptr<Slices> slices_;
};
