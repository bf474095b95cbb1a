// The resource loader. Paths are relative to the Resources/ root and carry
// no extension: "Sound/SE/SE_coin" finds Sound/SE/SE_coin.ogg. Absolute
// paths, "..", backslashes and NUL bytes are refused like a missing
// resource (and logged once). A missing resource returns nothing and logs
// nothing.
//
// Extensions tried: Find any of .txt, bare, .json, .png, .webp, .jpg, .ogg,
// .wav, .ttf, .otf (in that order); Text only .txt, bare and .json (at most
// 4 MiB); LoadSprite .png, .webp, .jpg; LoadClip .ogg, .wav. Sprites and
// clips are cached by path until ReleaseUnused / ClearCache.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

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

  static std::optional<std::string> Text(const std::string& path);
  static std::shared_ptr<Sprite> LoadSprite(const std::string& path);
  static std::shared_ptr<AudioClip> LoadClip(const std::string& path);
  // Drops cached entries nobody holds any more (called at scene changes).
  static void ReleaseUnused();
  static void ClearCache();
};

// A decoded picture. Pixels stay on the CPU side; the renderer makes
// textures from them on first use. Every sprite's surface is
// SDL_PIXELFORMAT_ARGB8888 (the format SDL_Renderer textures prefer),
// whatever the file held.
class Sprite {
 public:
  static constexpr uint32_t kPixelFormat = 0x16362004u;  // SDL_PIXELFORMAT_ARGB8888
  explicit Sprite(std::string path, SDL_Surface* surface);
  // A picture decoded only when its pixels are first needed (drawing), so
  // hidden panels cost nothing at scene start; the size comes from the
  // file's header.
  Sprite(std::string path, std::string file, int width, int height);
  ~Sprite();
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;
  const std::string& Path() const { return path_; }
  SDL_Surface* Surface() const;  // decodes on first use; nullptr when the file is broken
  // Frees the decoded pixels once a texture holds them (a sprite read from a
  // file decodes again if it is ever needed).
  void DropPixels();
  int Width() const;
  int Height() const;
  void* texture = nullptr;      // owned by the renderer's cache
  void* textureOwner = nullptr; // which renderer made it

  // Destroys the textures that renderer made for every sprite still alive
  // (cached or held by widgets) and clears them. A renderer calls this
  // before SDL_DestroyRenderer, so no sprite outlives it holding a dangling
  // texture.
  static void ReleaseTextures(void* owner);

 private:
  std::string path_;
  std::string file_;
  mutable SDL_Surface* surface_;
  mutable bool failed_ = false;
  int width_ = 0, height_ = 0;
};
