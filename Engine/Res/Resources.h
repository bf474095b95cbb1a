// The resource loader. Paths are relative to the Resources/ root and carry
// no extension: "Sound/SE/SE_coin" finds Sound/SE/SE_coin.ogg. Absolute
// paths, "..", backslashes and NUL bytes are refused like a missing
// resource (and logged once). A missing resource returns nothing and logs
// nothing.
#pragma once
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
// textures from them on first use.
class Sprite {
 public:
  explicit Sprite(std::string path, SDL_Surface* surface);
  ~Sprite();
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;
  const std::string& Path() const { return path_; }
  SDL_Surface* Surface() const { return surface_; }
  int Width() const;
  int Height() const;
  void* texture = nullptr;      // owned by the renderer's cache
  void* textureOwner = nullptr; // which renderer made it

 private:
  std::string path_;
  SDL_Surface* surface_;
};
