#include "Engine/Render/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <type_traits>
#include <list>
#include <map>
#include <set>
#include <unordered_map>

#include "Engine/Core/Log.h"
#include "Engine/Core/ContentStream.h"
#include "Engine/Core/Services.h"
#include "Engine/Device/Device.h"
#include "Engine/Render/LineBreak.h"
#include "LibraryNames.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Widget.h"

namespace {

// SDL_ttf (with FreeType and HarfBuzz behind it) is loaded when the first
// label is drawn, not when the game starts: a screen's first frame is its
// opening fade, and mapping those libraries would only delay it.
struct TtfLibrary {
  decltype(&TTF_Init) Init = nullptr;
  decltype(&TTF_WasInit) WasInit = nullptr;
  decltype(&TTF_Quit) Quit = nullptr;
  decltype(&TTF_OpenFont) OpenFont = nullptr;
  decltype(&TTF_CloseFont) CloseFont = nullptr;
  decltype(&TTF_SetFontHinting) SetFontHinting = nullptr;
  decltype(&TTF_SetFontOutline) SetFontOutline = nullptr;
  decltype(&TTF_SetFontWrappedAlign) SetFontWrappedAlign = nullptr;
  // Optional (SDL_ttf 2.0.18 on): one open face serves every size.
  decltype(&TTF_SetFontSize) SetFontSize = nullptr;
  decltype(&TTF_RenderUTF8_Blended) RenderUTF8_Blended = nullptr;
  decltype(&TTF_RenderUTF8_Blended_Wrapped) RenderUTF8_Blended_Wrapped = nullptr;
  decltype(&TTF_SizeUTF8) SizeUTF8 = nullptr;
  bool loaded = false;
  // Optional (SDL_ttf 2.0.18 on): whether a stand-in face has a label's glyphs.
  decltype(&TTF_GlyphIsProvided32) GlyphIsProvided32 = nullptr;
};

// Loaded once for the process, like the library itself, and only read after.
const TtfLibrary& Ttf() {
  static const TtfLibrary lib = [] {
    TtfLibrary l;
#ifdef __EMSCRIPTEN__
    // Linked in on the web, where nothing can be loaded by name.
    l = {&TTF_Init,
         &TTF_WasInit,
         &TTF_Quit,
         &TTF_OpenFont,
         &TTF_CloseFont,
         &TTF_SetFontHinting,
         &TTF_SetFontOutline,
         &TTF_SetFontWrappedAlign,
         &TTF_SetFontSize,
         &TTF_RenderUTF8_Blended,
         &TTF_RenderUTF8_Blended_Wrapped,
         &TTF_SizeUTF8,
         true,
         &TTF_GlyphIsProvided32};
    return l;
#endif
    void* so = Device::LoadLibrary(PIMO_SDL2_TTF_SONAME);  // kept to exit: fonts may be closed late
    if (!so) {
      Log::Write(std::string("Text cannot be drawn: ") + SDL_GetError());
      return l;
    }
    bool all = true;
    auto get = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(Device::LibrarySymbol(so, name));
      all = all && fn != nullptr;
    };
    get(l.Init, "TTF_Init");
    get(l.WasInit, "TTF_WasInit");
    get(l.Quit, "TTF_Quit");
    get(l.OpenFont, "TTF_OpenFont");
    get(l.CloseFont, "TTF_CloseFont");
    get(l.SetFontHinting, "TTF_SetFontHinting");
    get(l.SetFontOutline, "TTF_SetFontOutline");
    get(l.SetFontWrappedAlign, "TTF_SetFontWrappedAlign");
    get(l.RenderUTF8_Blended, "TTF_RenderUTF8_Blended");
    get(l.RenderUTF8_Blended_Wrapped, "TTF_RenderUTF8_Blended_Wrapped");
    get(l.SizeUTF8, "TTF_SizeUTF8");
    l.loaded = all;
    l.SetFontSize = reinterpret_cast<decltype(l.SetFontSize)>(Device::LibrarySymbol(so, "TTF_SetFontSize"));
    l.GlyphIsProvided32 =
        reinterpret_cast<decltype(l.GlyphIsProvided32)>(Device::LibrarySymbol(so, "TTF_GlyphIsProvided32"));
    return l;
  }();
  return lib;
}

struct FontKey {
  std::string file;
  int px;
  int outline;
  bool operator<(const FontKey& o) const { return std::tie(file, px, outline) < std::tie(o.file, o.px, o.outline); }
};
struct CacheEntry {
  std::string key;
  TextImage img;
  SDL_Renderer* owner;
};
constexpr size_t kMaxCached = 400;
constexpr size_t kMaxCachedBytes = 32u << 20;  // texture memory the labels may hold
}  // namespace

struct TextState {
  bool simplified = false;
  bool ready = false;
  std::map<FontKey, TTF_Font*> fonts;
  std::map<TTF_Font*, std::pair<int, int>> faceSizes;  // size and outline a shared face is set to
  std::list<CacheEntry> lru;
  std::unordered_map<std::string, std::list<CacheEntry>::iterator> index;
  size_t bytes = 0;
  std::map<std::string, std::string> roleFiles;  // font files by role and glyph form, looked up once
  std::unordered_map<std::string, float> widths;  // measured: a label that shrinks to fit asks every frame
  std::set<std::string> unopenable;               // font files already logged
  bool wholeFaces = false;                        // a whole interface face came for a word pack
};
TextState* NewPart(TextState*) { return new TextState; }
void FreePart(TextState* p) {
  TextRenderer::Shutdown();
  delete p;
}

namespace {
TextState& S() { return *Services::Current().text; }
size_t BytesOf(const TextImage& img) { return static_cast<size_t>(img.w) * img.h * 4 + static_cast<size_t>(img.ow) * img.oh * 4; }

std::string FindRoleFile(const std::string& role, bool& final) {
  final = true;
  std::string name;
  if (role == "word") name = "Fonts/word";
  else if (role == "title") name = "Fonts/title";
  else if (role == "tc") name = "Fonts/ui_tc";  // fixed glyph forms, whatever the language
  else if (role == "sc") name = "Fonts/ui_sc";
  else name = S().simplified ? "Fonts/ui_sc" : "Fonts/ui_tc";
  // The whole face, where a word pack needed it (the web ships a cut one).
  std::string f = S().wholeFaces && name.starts_with("Fonts/ui_") ? Resources::Find(name + "_full") : "";
  if (!f.empty()) return f;
  f = Resources::Find(name);
  if (!f.empty()) return f;
  // The face is still on its way (the web page streams it): what a first
  // round draws comes before it under NAME_round, and the few glyphs the
  // title and the map show before that under NAME_first; a label the one
  // present does not cover waits (see Covers). Looked up again until the
  // face is here, so a stand-in never stays.
  final = ContentStream::Everything();
  for (const char* cut : {"_round", "_first"}) {
    f = Resources::Find(name + cut);
    if (!f.empty()) return f;
  }
  if (!ContentStream::Complete()) return f;
  // Fall back to whatever bundled face exists.
  for (const char* alt : {"Fonts/ui_tc", "Fonts/ui_sc", "Fonts/word", "Fonts/title"}) {
    f = Resources::Find(alt);
    if (!f.empty()) return f;
  }
  return "";
}

// Font files by role and glyph form, looked up on disk once (once they are all there).
std::string RoleFile(const std::string& role) {
  auto& known = S().roleFiles;
  std::string key = Resources::Root() + '\x1f' + (S().simplified ? "sc" : "tc") + '\x1f' + role;
  auto it = known.find(key);
  if (it != known.end()) return it->second;
  bool final = true;
  std::string file = FindRoleFile(role, final);
  if (final) known.emplace(key, file);  // not kept while a stand-in face is all there is
  return file;
}

// A face at a size and outline, valid until the next call. Opening one of
// the big interface faces costs some 10 ms (its tables are parsed), so where
// the library can, one open face per file is set to the size asked for.
TTF_Font* OpenFont(const std::string& file, int px, int outline) {
  if (Ttf().SetFontSize) {
    auto it = S().fonts.find(FontKey{file, 0, 0});
    TTF_Font* f = nullptr;
    if (it != S().fonts.end()) {
      f = it->second;
    } else {
      f = Ttf().OpenFont(file.c_str(), px);
      if (!f) {
        if (S().unopenable.insert(file).second) Log::Write("Font failed to open: " + file);
      } else {
        Ttf().SetFontHinting(f, TTF_HINTING_LIGHT);
      }
      S().fonts[FontKey{file, 0, 0}] = f;
      S().faceSizes[f] = {px, 0};
    }
    if (!f) return nullptr;
    auto& [atPx, atOutline] = S().faceSizes[f];
    if (atPx != px && Ttf().SetFontSize(f, px) == 0) atPx = px;
    if (atPx != px) return nullptr;
    if (atOutline != outline) {
      Ttf().SetFontOutline(f, outline);
      atOutline = outline;
    }
    return f;
  }
  FontKey k{file, px, outline};
  auto it = S().fonts.find(k);
  if (it != S().fonts.end()) return it->second;
  TTF_Font* f = Ttf().OpenFont(file.c_str(), px);
  if (!f) {
    if (S().unopenable.insert(file).second) Log::Write("Font failed to open: " + file);
  } else {
    Ttf().SetFontHinting(f, TTF_HINTING_LIGHT);
    if (outline > 0) Ttf().SetFontOutline(f, outline);
  }
  S().fonts[k] = f;
  return f;
}

void Destroy(TextImage& img) {
  S().bytes -= std::min(S().bytes, BytesOf(img));
  if (img.texture) SDL_DestroyTexture(img.texture);
  if (img.outline) SDL_DestroyTexture(img.outline);
  img = {};
}

int AlignOf(TextAlign a) {
  switch (a) {
    case TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    default: return TTF_WRAPPED_ALIGN_CENTER;
  }
}

SDL_Surface* RenderSurface(TTF_Font* f, const std::string& text, int wrapPx, TextAlign align) {
  SDL_Color white{255, 255, 255, 255};
  Ttf().SetFontWrappedAlign(f, AlignOf(align));
  if (wrapPx > 0) {
    // Our own line breaks (SDL_ttf would cut an English word in a Chinese
    // sentence), then SDL_ttf only breaks at them.
    auto width = [f](const std::string& s) {
      int w = 0, h = 0;
      return s.empty() || Ttf().SizeUTF8(f, s.c_str(), &w, &h) != 0 ? 0 : w;
    };
    std::string broken;
    for (const auto& line : BreakLines(text, wrapPx, width)) broken += (broken.empty() ? "" : "\n") + line;
    if (broken.empty()) broken = " ";
    return Ttf().RenderUTF8_Blended_Wrapped(f, broken.c_str(), white, 0);
  }
  if (text.find('\n') != std::string::npos) return Ttf().RenderUTF8_Blended_Wrapped(f, text.c_str(), white, 0);
  return Ttf().RenderUTF8_Blended(f, text.c_str(), white);
}

}  // namespace

bool TextRenderer::Init() {
  if (S().ready) return true;
  if (!Ttf().loaded) return false;
  if (Ttf().WasInit() == 0 && Ttf().Init() != 0) {
    Log::Write(std::string("TTF_Init failed: ") + TTF_GetError());
    return false;
  }
  S().ready = true;
  return true;
}

void TextRenderer::Shutdown() {
  ClearCache();
  for (auto& [k, f] : S().fonts)
    if (f) Ttf().CloseFont(f);  // a font exists only if the library loaded
  S().fonts.clear();
  S().faceSizes.clear();
  if (S().ready) Ttf().Quit();
  S().ready = false;
}

void TextRenderer::SetSimplified(bool s) {
  if (s == S().simplified) return;
  S().simplified = s;
}

bool TextRenderer::Simplified() { return S().simplified; }

std::string TextRenderer::FontFile(const std::string& role) { return RoleFile(role); }

std::string TextRenderer::Face(bool simplified) { return simplified ? "Fonts/ui_sc" : "Fonts/ui_tc"; }

std::string TextRenderer::RoundFace(bool simplified) { return simplified ? "Fonts/ui_sc_round" : "Fonts/ui_tc_round"; }

std::string TextRenderer::WholeFace(bool simplified) { return simplified ? "Fonts/ui_sc_full" : "Fonts/ui_tc_full"; }

void TextRenderer::FacesArrived() {
  S().wholeFaces = true;
  S().roleFiles.clear();
  ClearCache();
}

namespace {

bool StandIn(const std::string& file) {
  return file.find("_first.") != std::string::npos || file.find("_round.") != std::string::npos;
}

// Whether a stand-in face has every glyph of the text: a label it does not
// cover is left out until the whole face is in, rather than drawn with boxes.
bool HasAll(TTF_Font* f, const std::string& text);
bool Covers(TTF_Font* f, const std::string& file, const std::string& text) { return !StandIn(file) || HasAll(f, text); }

// Every character of the text in this face (line breaks and spaces aside).
bool HasAll(TTF_Font* f, const std::string& text) {
  if (!Ttf().GlyphIsProvided32) return true;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const int n = c < 0x80 ? 1 : c >> 5 == 0x6 ? 2 : c >> 4 == 0xE ? 3 : c >> 3 == 0x1E ? 4 : 1;
    uint32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n && i + k < text.size(); ++k) cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += n;
    if (cp > 0x20 && !Ttf().GlyphIsProvided32(f, cp)) return false;
  }
  return true;
}

}  // namespace

bool TextRenderer::FaceLacks(const std::string& text) {
  if (!Init() || text.empty()) return false;
  // No face at all yet draws nothing of it.
  const std::string file = RoleFile("ui");
  TTF_Font* f = file.empty() ? nullptr : OpenFont(file, 16, 0);
  return !f || !HasAll(f, text);
}

namespace {

float MeasureWidth(const TextPart& t) {
  // Measure at a fixed resolution so the answer does not depend on the window.
  constexpr float kScale = 2.0f;
  int px = std::max(1, static_cast<int>(std::lround(t.size * kScale)));
  TTF_Font* f = OpenFont(RoleFile(t.font), px, 0);
  if (!f) return 0;
  float widest = 0;
  size_t start = 0;
  while (start <= t.text.size()) {
    size_t nl = t.text.find('\n', start);
    std::string line = t.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    int w = 0, h = 0;
    if (!line.empty() && Ttf().SizeUTF8(f, line.c_str(), &w, &h) == 0) widest = std::max(widest, w / kScale);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return widest;
}

std::unordered_map<std::string, float>& MeasuredWidths() { return S().widths; }

}  // namespace

float TextRenderer::PreferredWidth(const TextPart& t) {
  if (!Init() || t.text.empty()) return 0;
  const std::string key = RoleFile(t.font) + '\x1f' + std::to_string(t.size) + '\x1f' + t.text;
  auto& known = MeasuredWidths();
  if (auto it = known.find(key); it != known.end()) return it->second;
  if (known.size() >= 1024) known.clear();
  return known[key] = MeasureWidth(t);
}

float TextRenderer::PreferredWidth(const Widget* w) { return w && w->text ? PreferredWidth(*w->text) : 0; }

void TextRenderer::Measure(const Widget* w, float& width, float& height) {
  width = height = 0;
  if (!w || !w->text || w->text->text.empty() || !Init()) return;
  constexpr float kScale = 2.0f;
  const TextPart& t = *w->text;
  int px = std::max(1, static_cast<int>(std::lround(t.size * kScale)));
  TTF_Font* f = OpenFont(RoleFile(t.font), px, 0);
  if (!f) return;
  int wrap = t.wrap ? std::max(1, static_cast<int>(w->size.x * kScale)) : 0;
  SDL_Surface* s = RenderSurface(f, t.text, wrap, t.align);
  if (!s) return;
  width = s->w / kScale;
  height = s->h / kScale;
  SDL_FreeSurface(s);
  // A best-fit line is drawn smaller, as Get does.
  if (t.bestFit && !t.wrap && width > w->size.x && width > 0) {
    const float k = std::max(4.0f, t.size * w->size.x / width) / t.size;
    width *= k;
    height *= k;
  }
}

const TextImage* TextRenderer::Get(SDL_Renderer* r, const Widget* w, float pixelScale, float& usedSize) {
  if (!w->text || w->text->text.empty() || !Init()) return nullptr;
  const TextPart& t = *w->text;
  float size = t.size;
  if (t.bestFit && !t.wrap) {
    float pw = PreferredWidth(t);
    if (pw > w->size.x && pw > 0) size = std::max(4.0f, t.size * w->size.x / pw);
  }
  usedSize = size;
  int px = std::max(1, static_cast<int>(std::lround(size * pixelScale)));
  int outlinePx = t.outline > 0 && t.outlineColor.a > 0 ? std::max(1, static_cast<int>(std::lround(t.outline * pixelScale))) : 0;
  int wrap = t.wrap ? std::max(1, static_cast<int>(w->size.x * pixelScale)) : 0;
  const std::string& file = RoleFile(t.font);
  if (file.empty()) return nullptr;
  std::string key = file + '\x1f' + std::to_string(px) + '\x1f' + std::to_string(outlinePx) + '\x1f' + std::to_string(wrap) +
                    '\x1f' + std::to_string(static_cast<int>(t.align)) + '\x1f' + t.text;
  auto found = S().index.find(key);
  if (found != S().index.end() && found->second->owner == r) {
    S().lru.splice(S().lru.begin(), S().lru, found->second);
    return &found->second->img;
  }
  TTF_Font* f = OpenFont(file, px, 0);
  if (!f || !Covers(f, file, t.text)) return nullptr;
  CacheEntry e{key, {}, r};
  if (SDL_Surface* s = RenderSurface(f, t.text, wrap, t.align)) {
    e.img.texture = SDL_CreateTextureFromSurface(r, s);
    e.img.w = s->w;
    e.img.h = s->h;
    SDL_FreeSurface(s);
  }
  if (outlinePx > 0) {
    if (TTF_Font* of = OpenFont(file, px, outlinePx)) {
      if (SDL_Surface* s = RenderSurface(of, t.text, wrap > 0 ? wrap + 2 * outlinePx : 0, t.align)) {
        e.img.outline = SDL_CreateTextureFromSurface(r, s);
        e.img.ow = s->w;
        e.img.oh = s->h;
        e.img.outlinePx = outlinePx;
        SDL_FreeSurface(s);
      }
    }
  }
  if (found != S().index.end()) {
    Destroy(found->second->img);
    S().lru.erase(found->second);
    S().index.erase(found);
  }
  S().bytes += BytesOf(e.img);
  S().lru.push_front(std::move(e));
  S().index[key] = S().lru.begin();
  while (S().lru.size() > 1 && (S().lru.size() > kMaxCached || S().bytes > kMaxCachedBytes)) {
    Destroy(S().lru.back().img);
    S().index.erase(S().lru.back().key);
    S().lru.pop_back();
  }
  return &S().lru.front().img;
}

void TextRenderer::ClearCache() {
  for (auto& e : S().lru) Destroy(e.img);
  S().lru.clear();
  S().index.clear();
  MeasuredWidths().clear();
}

size_t TextRenderer::CacheSize() { return S().lru.size(); }
