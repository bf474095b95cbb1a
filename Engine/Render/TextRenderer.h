// Text rasterisation with SDL2_ttf. Labels name a font role ("ui", "word",
// "title"); for Chinese the ui role picks the traditional or simplified
// glyph forms. Text is rasterised at the window's real pixel size and kept
// in a bounded cache.
#pragma once
#include <string>

struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;
class Widget;
struct TextPart;

struct TextImage {
  SDL_Texture* texture = nullptr;
  SDL_Texture* outline = nullptr;
  int w = 0, h = 0;      // pixels of the main texture
  int ow = 0, oh = 0;    // pixels of the outline texture
  int outlinePx = 0;
};

class TextRenderer {
 public:
  static bool Init();
  static void Shutdown();
  static void SetSimplified(bool simplified);
  static bool Simplified();
  // Test seam: the font file of a role (after fallbacks).
  static std::string FontFile(const std::string& role);
  // Where the interface faces are cut to the game's own characters (the
  // web): the interface face of this script, its cut to what a first round
  // draws (which comes first), the whole face, and whether the face in use
  // (the best of them present) lacks a character of `text` (a round's
  // meanings). Once the whole face has arrived, FacesArrived draws with it
  // from then on.
  static std::string Face(bool simplified);
  static std::string RoundFace(bool simplified);
  static std::string WholeFace(bool simplified);
  static bool FaceLacks(const std::string& text);
  static void FacesArrived();
  // Width in canvas units of the text on one line, unwrapped.
  static float PreferredWidth(const TextPart& t);
  static float PreferredWidth(const Widget* w);
  // Size in canvas units of the text as it would be laid out in the widget
  // (a best-fit line at the size it is drawn).
  static void Measure(const Widget* w, float& width, float& height);
  // A texture for the label at pixelScale pixels per canvas unit.
  static const TextImage* Get(SDL_Renderer* r, const Widget* w, float pixelScale, float& usedSize);
  static void ClearCache();
  static size_t CacheSize();
};
