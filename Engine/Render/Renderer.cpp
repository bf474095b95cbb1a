#include "Engine/Render/Renderer.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Engine/Core/Log.h"
#include "Engine/Core/Services.h"
#include "Engine/Render/TextRenderer.h"
#include "Engine/Res/ImageCodec.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Input.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Widget.h"

Renderer::~Renderer() { Shutdown(); }

Renderer* NewPart(Renderer*) { return new Renderer; }
void FreePart(Renderer* p) { delete p; }

void Renderer::Shutdown() {
  DropPrescaled();
  TextRenderer::ClearCache();
  Resources::ClearCache();
  // Sprites still held elsewhere must not keep textures of a dead renderer.
  if (renderer_) Sprite::ReleaseTextures(renderer_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = nullptr;
}

namespace {

// How dark a fade must be for pictures under it to wait for their decode.
constexpr float kVeilAlpha = 0.85f;
// How long a frame under such a fade may spend making label textures, and
// pictures' textures (decoding a picture nobody decoded ahead, handing its
// pixels to the GPU): the rest waits for the next frame.
constexpr double kVeiledTextBudget = 0.006;  // seconds
constexpr double kVeiledPictureBudget = 0.006;

// A GL driver that rasterises on the CPU (Mesa's llvmpipe and friends, as
// under Xvfb or in a virtual machine). Filling whole frames through it costs
// far more than SDL's own software renderer with a shared-memory window.
bool SoftwareGl(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const char* name = getString ? reinterpret_cast<const char*>(getString(0x1F01 /* GL_RENDERER */)) : nullptr;
  if (!name) return false;
  std::string n = name;
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (n.find(soft) != std::string::npos) return true;
  return false;
}

}  // namespace

bool Renderer::InitWindow(SDL_Window* window, bool vsync) {
  window_ = window;
  // PIMO_RENDERER=software or gpu overrides the choice (for measuring both).
  const char* want = std::getenv("PIMO_RENDERER");
  const std::string choice = want ? want : "";
  if (choice != "software") {
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer_ = SDL_CreateRenderer(window, -1, flags);
    if (renderer_ && choice != "gpu" && SoftwareGl(renderer_)) {
      Log::Write("The GPU driver draws on the CPU: using the software renderer");
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
    }
  }
  if (!renderer_) {
    // The window's pixels then live in shared memory, not in a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    partial_ = renderer_ != nullptr;
  }
  if (!renderer_) {
    Log::Write(std::string("SDL_CreateRenderer failed: ") + SDL_GetError());
    return false;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_GetRendererOutputSize(renderer_, &width_, &height_);
  Sprite::SetHalfSize(PixelScale() <= 1.0f);
  // A window shows every screen from its first frame: decode pictures ahead.
  Resources::SetDecodeScenesAhead(true);
  return true;
}

bool Renderer::InitHeadless(int width, int height) {
  width_ = width;
  height_ = height;
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) return false;
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    Log::Write(std::string("SDL_CreateSoftwareRenderer failed: ") + SDL_GetError());
    return false;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  Sprite::SetHalfSize(PixelScale() <= 1.0f);
  return true;
}

void Renderer::Resize(int width, int height) {
  forceRedraw_ = true;
  DropPrescaled();
  if (window_) {
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    const bool half = PixelScale() <= 1.0f;
    if (half != Sprite::HalfSize()) {
      // Pictures made for the other side of 720 pixels would look soft or
      // waste memory: make them again.
      Sprite::SetHalfSize(half);
      Sprite::ReleaseTextures(renderer_);
    }
    TextRenderer::ClearCache();
    return;
  }
  if (width == width_ && height == height_) return;
  Shutdown();
  InitHeadless(width, height);
}

Vec2 Renderer::Canvas() const { return {720.0f * width_ / std::max(1, height_), 720.0f}; }

Vec2 Renderer::ToPixels(Vec2 p) const {
  float s = PixelScale();
  Vec2 c = Canvas();
  return {(p.x + c.x * 0.5f) * s, (c.y * 0.5f - p.y) * s};
}

namespace {

// What the renderer knows of a small picture's pixels, kept in the texture's
// user data as plain bits (no allocation that would outlive the texture):
// fully opaque, and of one colour throughout (a screen fade is a small white
// square stretched over the screen: it is then drawn as a plain fill, which
// the software renderer does many times faster than a stretched copy).
constexpr uintptr_t kOpaqueBit = uintptr_t{1} << 24, kUniformBit = uintptr_t{1} << 25;
void TagPixels(SDL_Texture* t, SDL_Surface* px) {
  if (!t || !px || px->format->format != SDL_PIXELFORMAT_ARGB8888 || px->w * px->h > 64 * 64 || SDL_MUSTLOCK(px)) return;
  const Uint32 first = *static_cast<const Uint32*>(px->pixels);
  bool opaque = true, uniform = true;
  for (int y = 0; y < px->h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(px->pixels) + y * px->pitch);
    for (int x = 0; x < px->w; ++x) {
      opaque = opaque && (row[x] >> 24) == 0xff;
      uniform = uniform && row[x] == first;
    }
  }
  if (!opaque) return;
  SDL_SetTextureUserData(t, reinterpret_cast<void*>(kOpaqueBit | (uniform ? kUniformBit | (first & 0xffffff) : 0)));
}
uintptr_t TagOf(SDL_Texture* t) { return t ? reinterpret_cast<uintptr_t>(SDL_GetTextureUserData(t)) : 0; }
bool IsOpaque(SDL_Texture* t) { return TagOf(t) & kOpaqueBit; }

}  // namespace

SDL_Texture* Renderer::TextureOf(Sprite* s) {
  if (!s) return nullptr;
  // The texture first: once it is made the picture's pixels are let go, and
  // asking for them would decode the file again.
  if (s->texture && s->textureOwner == renderer_) return static_cast<SDL_Texture*>(s->texture);
  if (!s->Surface()) return nullptr;
  if (s->texture) SDL_DestroyTexture(static_cast<SDL_Texture*>(s->texture));
  SDL_Surface* pixels = s->Surface();
  SDL_Surface* half = nullptr;
  // Art is drawn at twice the canvas size for sharp large windows; at 720
  // pixels high or less a half-size texture looks the same and holds a
  // quarter of the memory (backgrounds are the big ones). Pictures decoded
  // with the half-size setting on come halved already.
  if (PixelScale() <= 1.0f && !s->IsHalf() && ImageCodec::WorthHalving(pixels->w, pixels->h))
    half = ImageCodec::Halve(pixels);
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, half ? half : pixels);
  TagPixels(t, half ? half : pixels);
  if (half) SDL_FreeSurface(half);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeBest);
  }
  s->texture = t;
  s->textureOwner = renderer_;
  if (t) s->DropPixels();  // the texture has its own copy
  return t;
}

namespace {
SDL_Color ToSdl(Color c) {
  auto b = [](float f) { return static_cast<Uint8>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}
}  // namespace

void Renderer::Quad(SDL_Texture* t, Vec2 o, Vec2 u, Vec2 v, float x0, float y0, float x1, float y1, float u0, float v0,
                    float u1, float v1, Color c) {
  if (x1 <= x0 || y1 <= y0) return;
  SDL_Color col = ToSdl(c);
  float lu = std::hypot(u.x, u.y), lv = std::hypot(v.x, v.y);
  if (lu < 1e-6f || lv < 1e-6f) return;  // scaled to nothing
  if (std::abs(u.x * v.x + u.y * v.y) < 1e-4f * lu * lv) {
    // A rectangle (rotated at most): a copy with a source rectangle.
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    DrawItem d;
    d.texture = t;
    d.copy = true;
    if (quadSprite_) d.sprite = *quadSprite_;
    d.color = col;
    int flip = SDL_FLIP_NONE;
    if (u1 < u0) {
      std::swap(u0, u1);
      flip |= SDL_FLIP_HORIZONTAL;
    }
    if (v1 < v0) {
      std::swap(v0, v1);
      flip |= SDL_FLIP_VERTICAL;
    }
    if (u.x * v.y - u.y * v.x < 0) flip ^= SDL_FLIP_HORIZONTAL;  // mirrored by a negative scale
    d.flip = static_cast<SDL_RendererFlip>(flip);
    int sx0 = static_cast<int>(std::lround(u0 * tw)), sx1 = static_cast<int>(std::lround(u1 * tw));
    int sy0 = static_cast<int>(std::lround(v0 * th)), sy1 = static_cast<int>(std::lround(v1 * th));
    if (sx1 <= sx0 || sy1 <= sy0) return;
    d.src = {sx0, sy0, sx1 - sx0, sy1 - sy0};
    float s = PixelScale();
    float w = lu * (x1 - x0) * s, h = lv * (y1 - y0) * s;
    Vec2 centre = ToPixels(o + u * ((x0 + x1) * 0.5f) + v * ((y0 + y1) * 0.5f));
    d.dst = {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    double ang = std::atan2(u.y, u.x) * 180.0 / 3.14159265358979;
    if (d.flip & SDL_FLIP_HORIZONTAL && u.x * v.y - u.y * v.x < 0) ang += 180.0;
    d.angle = -ang;  // SDL turns clockwise on screen
    if (std::abs(d.angle) < 1e-3) {
      // Unturned: snap the edges to whole pixels, so the pieces of a
      // nine-slice (and neighbouring tiles) meet without hairline gaps.
      d.angle = 0;
      float l = std::round(d.dst.x), t = std::round(d.dst.y);
      float r = std::round(d.dst.x + d.dst.w), b = std::round(d.dst.y + d.dst.h);
      d.dst = {l, t, r - l, b - t};
      if (d.dst.w <= 0 || d.dst.h <= 0) return;
    }
    items_.push_back(d);
    return;
  }
  auto vert = [&](float x, float y, float tu, float tv) {
    Vec2 p = ToPixels(o + u * x + v * y);
    SDL_Vertex sv;
    sv.position = {p.x, p.y};
    sv.color = col;
    sv.tex_coord = {tu, tv};
    return sv;
  };
  // v is the sprite's top at v0: canvas y grows upwards, texture v downwards.
  SDL_Vertex a = vert(x0, y0, u0, v1), b = vert(x1, y0, u1, v1), cc = vert(x1, y1, u1, v0), d = vert(x0, y1, u0, v0);
  if (items_.empty() || items_.back().copy || items_.back().texture != t) {
    DrawItem g;
    g.texture = t;
    g.first = static_cast<int>(verts_.size());
    items_.push_back(g);
  }
  verts_.insert(verts_.end(), {a, b, cc, a, cc, d});
  items_.back().count += 6;
}

void Renderer::Poly(SDL_Texture* t, const std::vector<Vec2>& pts, const std::vector<Vec2>& uvs, Color c) {
  if (pts.size() < 3) return;
  SDL_Color col = ToSdl(c);
  if (items_.empty() || items_.back().copy || items_.back().texture != t) {
    DrawItem g;
    g.texture = t;
    g.first = static_cast<int>(verts_.size());
    items_.push_back(g);
  }
  for (size_t i = 1; i + 1 < pts.size(); ++i) {
    for (size_t k : {size_t(0), i, i + 1}) {
      Vec2 p = ToPixels(pts[k]);
      SDL_Vertex sv;
      sv.position = {p.x, p.y};
      sv.color = col;
      sv.tex_coord = {uvs[k].x, uvs[k].y};
      verts_.push_back(sv);
    }
    items_.back().count += 3;
  }
}

bool Renderer::OnCanvas(Widget* w) const {
  // The widget's box in the world, against the canvas: a part waiting above
  // the screen or shrunk to nothing is not seen.
  const Vec2 o = w->LocalToWorld({0, 0});
  const Vec2 u = w->LocalToWorld({1, 0}) - o;
  const Vec2 v = w->LocalToWorld({0, 1}) - o;
  const float x0 = -w->size.x * w->pivot.x, y0 = -w->size.y * w->pivot.y;
  float l = 1e30f, r = -1e30f, b = 1e30f, t = -1e30f;
  for (float x : {x0, x0 + w->size.x})
    for (float y : {y0, y0 + w->size.y}) {
      const Vec2 p = o + u * x + v * y;
      l = std::min(l, p.x), r = std::max(r, p.x), b = std::min(b, p.y), t = std::max(t, p.y);
    }
  const Vec2 c = Canvas() * 0.5f;
  return r - l > 0.5f && t - b > 0.5f && r > -c.x && l < c.x && t > -c.y && b < c.y;
}

void Renderer::AddImage(Widget* w) {
  ImagePart& img = *w->image;
  Sprite* sp = img.sprite.get();
  if (!sp) return;
  if (w->color.a <= 0.001f) return;
  if (Resources::TracingShown() && OnCanvas(w)) Resources::NoteShown(sp->Path());
  const bool made = sp->texture && sp->textureOwner == renderer_;
  // A picture a screen set after loading was not decoded ahead: under the
  // fade it starts now, like the others.
  if (veiled_ && !made && Resources::DecodeScenesAhead()) sp->Prefetch();
  if (veiled_ && sp->Pending()) return;  // hardly visible yet: drawn once decoded
  if (veiled_ && !made && pictureSpent_ > kVeiledPictureBudget) return;
  const Uint64 t0 = made ? 0 : SDL_GetPerformanceCounter();
  SDL_Texture* tex = TextureOf(sp);
  if (!made) pictureSpent_ += static_cast<double>(SDL_GetPerformanceCounter() - t0) / SDL_GetPerformanceFrequency();
  if (!tex) return;
  quadSprite_ = &img.sprite;
  struct Done {
    const std::shared_ptr<Sprite>** p;
    ~Done() { *p = nullptr; }
  } done{&quadSprite_};
  Vec2 o = w->LocalToWorld({0, 0});
  Vec2 u = w->LocalToWorld({1, 0}) - o;
  Vec2 v = w->LocalToWorld({0, 1}) - o;
  float x0 = -w->size.x * w->pivot.x, y0 = -w->size.y * w->pivot.y;
  float x1 = x0 + w->size.x, y1 = y0 + w->size.y;
  float su0 = 0, su1 = 1;
  if (img.flipX) std::swap(su0, su1);
  if (img.preserveAspect && sp->Height() > 0 && w->size.y > 0) {
    float ar = static_cast<float>(sp->Width()) / sp->Height();
    float rw = w->size.x, rh = w->size.y;
    if (rw / rh > ar) {
      float nw = rh * ar;
      x0 += (rw - nw) * 0.5f;
      x1 = x0 + nw;
    } else {
      float nh = rw / ar;
      y0 += (rh - nh) * 0.5f;
      y1 = y0 + nh;
    }
  }
  float fill = std::clamp(img.fillAmount, 0.0f, 1.0f);
  if (img.fillMethod == FillMethod::Horizontal || img.fillMethod == FillMethod::Vertical) {
    if (fill <= 0) return;
    if (img.fillMethod == FillMethod::Horizontal) {
      float span = (x1 - x0) * fill;
      if (img.fillFromEnd) {
        Quad(tex, o, u, v, x1 - span, y0, x1, y1, su0 + (su1 - su0) * (1 - fill), 0, su1, 1, w->color);
      } else {
        Quad(tex, o, u, v, x0, y0, x0 + span, y1, su0, 0, su0 + (su1 - su0) * fill, 1, w->color);
      }
    } else {
      float span = (y1 - y0) * fill;
      if (img.fillFromEnd)
        Quad(tex, o, u, v, x0, y1 - span, x1, y1, su0, 0, su1, fill, w->color);
      else
        Quad(tex, o, u, v, x0, y0, x1, y0 + span, su0, 1 - fill, su1, 1, w->color);
    }
    return;
  }
  if (img.fillMethod == FillMethod::Radial) {
    if (fill <= 0) return;
    // Clockwise from the top, as a fan from the centre to the rectangle's edge.
    float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f, hw = (x1 - x0) * 0.5f, hh = (y1 - y0) * 0.5f;
    std::vector<float> angles;
    const float kPi = 3.14159265f;
    float end = fill * 2 * kPi;
    for (float a = 0; a < end; a += kPi / 36) angles.push_back(a);
    angles.push_back(end);
    std::vector<Vec2> pts{o + u * cx + v * cy}, uvs{{0.5f, 0.5f}};
    for (float a : angles) {
      float dx = std::sin(a), dy = std::cos(a);
      float t = std::min(std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e9f, std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e9f);
      float px = cx + dx * t, py = cy + dy * t;
      pts.push_back(o + u * px + v * py);
      uvs.push_back({(px - x0) / (x1 - x0), 1 - (py - y0) / (y1 - y0)});
    }
    Poly(tex, pts, uvs, w->color);
    return;
  }
  bool sliced = img.slice[0] || img.slice[1] || img.slice[2] || img.slice[3];
  if (!sliced) {
    Quad(tex, o, u, v, x0, y0, x1, y1, su0, 0, su1, 1, w->color);
    return;
  }
  // Nine-slice: borders keep their size, the middle stretches.
  float W = static_cast<float>(sp->Width()), H = static_cast<float>(sp->Height());
  float l = img.slice[0] * img.sliceScale, t = img.slice[1] * img.sliceScale, r = img.slice[2] * img.sliceScale,
        b = img.slice[3] * img.sliceScale;
  float fw = x1 - x0, fh = y1 - y0;
  if (l + r > fw && l + r > 0) {
    float k = fw / (l + r);
    l *= k;
    r *= k;
  }
  if (t + b > fh && t + b > 0) {
    float k = fh / (t + b);
    t *= k;
    b *= k;
  }
  float xs[4] = {x0, x0 + l, x1 - r, x1};
  float ys[4] = {y0, y0 + b, y1 - t, y1};
  float us[4] = {0, img.slice[0] / W, 1 - img.slice[2] / W, 1};
  float vs[4] = {1, 1 - img.slice[3] / H, img.slice[1] / H, 0};  // texture v at canvas ys
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      Quad(tex, o, u, v, xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j + 1], us[i + 1], vs[j], w->color);
}

void Renderer::AddText(Widget* w) {
  if (w->color.a <= 0.001f) return;
  // Under a dark fade the labels of a new screen are made a few per frame:
  // what is left out this frame is hardly visible and comes the next.
  if (veiled_ && textSpent_ > kVeiledTextBudget) return;
  float used = 0;
  const Uint64 t0 = SDL_GetPerformanceCounter();
  const TextImage* ti = TextRenderer::Get(renderer_, w, PixelScale(), used);
  textSpent_ += static_cast<double>(SDL_GetPerformanceCounter() - t0) / SDL_GetPerformanceFrequency();
  if (!ti || !ti->texture) return;
  if (Resources::TracingShown() && OnCanvas(w)) Resources::NoteShown(TextRenderer::FaceOf(w->text->font));
  float s = PixelScale();
  Vec2 o = w->LocalToWorld({0, 0});
  Vec2 u = w->LocalToWorld({1, 0}) - o;
  Vec2 v = w->LocalToWorld({0, 1}) - o;
  float x0 = -w->size.x * w->pivot.x, y0 = -w->size.y * w->pivot.y;
  float tw = ti->w / s, th = ti->h / s;
  float left;
  switch (w->text->align) {
    case TextAlign::Left: left = x0; break;
    case TextAlign::Right: left = x0 + w->size.x - tw; break;
    default: left = x0 + (w->size.x - tw) * 0.5f; break;
  }
  float bottom = y0 + (w->size.y - th) * 0.5f;
  if (ti->outline) {
    float ow = ti->ow / s, oh = ti->oh / s, op = ti->outlinePx / s;
    Color oc = w->text->outlineColor;
    oc.a *= w->color.a;
    Quad(ti->outline, o, u, v, left - op, bottom - (oh - th) + op, left - op + ow, bottom + op + th, 0, 0, 1, 1, oc);
    (void)oh;
  }
  Quad(ti->texture, o, u, v, left, bottom, left + tw, bottom + th, 0, 0, 1, 1, w->color);
}

bool Renderer::Preparing(Scene* scene) {
  constexpr int kMostHeld = 60;
  constexpr double kBudget = 0.006;  // seconds a frame
  if (!preparing_) return false;
  if (!scene || !renderer_ || ++prepared_ > kMostHeld) {
    preparing_ = false;
    return false;
  }
  const Uint64 end = SDL_GetPerformanceCounter() + static_cast<Uint64>(kBudget * SDL_GetPerformanceFrequency());
  if (Prepare(scene->Root(), end)) preparing_ = false;
  return preparing_;
}

bool Renderer::Unready(Scene* scene) {
  if (!preparing_ || !scene) return false;
  cover_ = veil_ = nullptr;
  FindCover(scene->Root());
  return cover_ == nullptr;
}

// True when everything active under w is ready to draw (what is see-through
// now is readied too: it is most often about to fade in).
bool Renderer::Prepare(Widget* w, Uint64 end) {
  if (!w->ActiveSelf()) return true;
  bool ready = true;
  if (w->image && w->image->sprite) {
    Sprite* sp = w->image->sprite.get();
    if (!(sp->texture && sp->textureOwner == renderer_)) {
      sp->Prefetch();
      if (sp->Pending() || SDL_GetPerformanceCounter() >= end) ready = false;
      else TextureOf(sp);
    }
  }
  if (w->text && !w->text->text.empty()) {
    if (SDL_GetPerformanceCounter() >= end) {
      ready = false;
    } else {
      float used = 0;
      TextRenderer::Get(renderer_, w, PixelScale(), used);
    }
  }
  for (auto& c : w->Children()) ready = Prepare(c.get(), end) && ready;
  return ready;
}

void Renderer::Walk(Widget* w) {
  if (!w->ActiveSelf()) return;
  if (w == cover_) covered_ = false;
  if (w == veil_) veiled_ = false;
  if (!covered_) {
    const bool held = w == Input::Pressed() && w->button && w->button->interactable && w->button->pressTint;
    Color keep = w->color;
    if (held) w->color = Color(keep.r * 0.8f, keep.g * 0.8f, keep.b * 0.8f, keep.a);
    if (w->image) AddImage(w);
    if (w->text) AddText(w);
    w->color = keep;
  }
  for (auto& c : w->Children()) Walk(c.get());
}

bool Renderer::Covers(Widget* w, float minAlpha) {
  if (!w->image || !w->image->sprite || w->color.a < minAlpha || w->image->preserveAspect) return false;
  const ImagePart& img = *w->image;
  if (img.fillMethod != FillMethod::None && img.fillAmount < 1.0f) return false;
  if (img.fillMethod == FillMethod::Radial) return false;
  // A big picture still decoding ahead is no cover this frame, rather than a
  // frame that waits for it (or, without threads, decodes it there and
  // then). A fade's small plain picture is quick to take now.
  const Sprite& sp = *img.sprite;
  if (sp.Pending() && static_cast<long>(sp.Width()) * sp.Height() > 64L * 64) return false;
  // Axis-aligned and over the whole canvas.
  Vec2 o = w->LocalToWorld({0, 0});
  Vec2 u = w->LocalToWorld({1, 0}) - o;
  Vec2 v = w->LocalToWorld({0, 1}) - o;
  if (std::abs(u.y) > 1e-4f || std::abs(v.x) > 1e-4f) return false;
  float x0 = -w->size.x * w->pivot.x, y0 = -w->size.y * w->pivot.y;
  Vec2 a = o + u * x0 + v * y0, b = o + u * (x0 + w->size.x) + v * (y0 + w->size.y);
  Vec2 c = Canvas() * 0.5f;
  if (std::min(a.x, b.x) > -c.x || std::max(a.x, b.x) < c.x) return false;
  if (std::min(a.y, b.y) > -c.y || std::max(a.y, b.y) < c.y) return false;
  return IsOpaque(TextureOf(img.sprite.get()));
}

void Renderer::FindCover(Widget* w) {
  if (!w->ActiveSelf()) return;
  if (Covers(w, 0.999f)) cover_ = w;
  else if (Covers(w, kVeilAlpha)) veil_ = w;
  for (auto& c : w->Children()) FindCover(c.get());
}

void Renderer::BuildDrawList(Scene* scene) {
  verts_.clear();
  items_.clear();
  cover_ = veil_ = nullptr;
  textSpent_ = pictureSpent_ = 0;
  if (!scene) return;
  FindCover(scene->Root());
  covered_ = cover_ != nullptr;
  veiled_ = veil_ != nullptr;
  Walk(scene->Root());
}

namespace {
bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
  return a.position.x == b.position.x && a.position.y == b.position.y && a.tex_coord.x == b.tex_coord.x &&
         a.tex_coord.y == b.tex_coord.y && a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
         a.color.a == b.color.a;
}
bool SameItem(const DrawItem& a, const DrawItem& b) {
  return a.texture == b.texture && a.copy == b.copy && a.first == b.first && a.count == b.count && a.src.x == b.src.x &&
         a.src.y == b.src.y && a.src.w == b.src.w && a.src.h == b.src.h && a.dst.x == b.dst.x && a.dst.y == b.dst.y &&
         a.dst.w == b.dst.w && a.dst.h == b.dst.h && a.angle == b.angle && a.flip == b.flip && a.color.r == b.color.r &&
         a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a;
}
}  // namespace

bool Renderer::FrameChanged() const {
  if (forceRedraw_ || items_.size() != lastItems_.size() || verts_.size() != lastVerts_.size()) return true;
  for (size_t i = 0; i < items_.size(); ++i)
    if (!SameItem(items_[i], lastItems_[i])) return true;
  for (size_t i = 0; i < verts_.size(); ++i)
    if (!SameVertex(verts_[i], lastVerts_[i])) return true;
  return false;
}

namespace {

SDL_Rect Bounds(const DrawItem& it, const std::vector<SDL_Vertex>& verts) {
  float l, t, r, b;
  if (it.copy) {
    l = it.dst.x, t = it.dst.y, r = it.dst.x + it.dst.w, b = it.dst.y + it.dst.h;
    if (it.angle != 0) {
      // The corners turned about the centre.
      float cx = (l + r) * 0.5f, cy = (t + b) * 0.5f, hw = (r - l) * 0.5f, hh = (b - t) * 0.5f;
      double rad = it.angle * 3.14159265358979 / 180;
      float ex = static_cast<float>(std::abs(hw * std::cos(rad)) + std::abs(hh * std::sin(rad)));
      float ey = static_cast<float>(std::abs(hw * std::sin(rad)) + std::abs(hh * std::cos(rad)));
      l = cx - ex, r = cx + ex, t = cy - ey, b = cy + ey;
    }
  } else {
    if (it.count <= 0) return {0, 0, 0, 0};
    l = t = 1e30f;
    r = b = -1e30f;
    for (int i = it.first; i < it.first + it.count; ++i) {
      l = std::min(l, verts[i].position.x), r = std::max(r, verts[i].position.x);
      t = std::min(t, verts[i].position.y), b = std::max(b, verts[i].position.y);
    }
  }
  // A pixel of margin for filtering and rounding at the edges.
  int x0 = static_cast<int>(std::floor(l)) - 1, y0 = static_cast<int>(std::floor(t)) - 1;
  int x1 = static_cast<int>(std::ceil(r)) + 1, y1 = static_cast<int>(std::ceil(b)) + 1;
  return {x0, y0, x1 - x0, y1 - y0};
}

bool SameDraw(const DrawItem& a, const std::vector<SDL_Vertex>& av, const DrawItem& b,
              const std::vector<SDL_Vertex>& bv) {
  if (!SameItem(a, b)) return false;
  for (int i = 0; i < a.count && !a.copy; ++i)
    if (!SameVertex(av[a.first + i], bv[b.first + i])) return false;
  return true;
}

void AddDirty(std::vector<SDL_Rect>& rects, SDL_Rect r, const SDL_Rect& frame) {
  if (!SDL_IntersectRect(&r, &frame, &r)) return;
  // Merge with any rectangle it touches, until none does.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < rects.size(); ++i) {
      if (SDL_HasIntersection(&rects[i], &r)) {
        SDL_UnionRect(&rects[i], &r, &r);
        rects.erase(rects.begin() + static_cast<long>(i));
        merged = true;
        break;
      }
    }
  }
  rects.push_back(r);
}

}  // namespace

void Renderer::ComputeDirty() {
  const SDL_Rect frame{0, 0, width_, height_};
  dirty_.clear();
  if (forceRedraw_ || !partial_) {
    dirty_.push_back(frame);
    return;
  }
  const size_t common = std::min(items_.size(), lastItems_.size());
  for (size_t i = 0; i < common; ++i) {
    if (SameDraw(items_[i], verts_, lastItems_[i], lastVerts_)) continue;
    AddDirty(dirty_, Bounds(items_[i], verts_), frame);
    AddDirty(dirty_, Bounds(lastItems_[i], lastVerts_), frame);
  }
  for (size_t i = common; i < items_.size(); ++i) AddDirty(dirty_, Bounds(items_[i], verts_), frame);
  for (size_t i = common; i < lastItems_.size(); ++i) AddDirty(dirty_, Bounds(lastItems_[i], lastVerts_), frame);
  // Many scattered changes: one redraw of their union is cheaper than many.
  if (dirty_.size() > 8) {
    SDL_Rect all = dirty_[0];
    for (const auto& r : dirty_) SDL_UnionRect(&all, &r, &all);
    dirty_.assign(1, all);
  }
}

void Renderer::DropPrescaled() {
  for (auto& [sprite, s] : scaled_)
    if (s.texture) SDL_DestroyTexture(s.texture);
  scaled_.clear();
}

SDL_Texture* Renderer::Prescaled(const DrawItem& it) {
  if (!partial_ || !it.copy || it.angle != 0 || it.flip != SDL_FLIP_NONE) return nullptr;
  auto sprite = it.sprite.lock();
  if (!sprite) return nullptr;
  const int w = static_cast<int>(std::lround(it.dst.w)), h = static_cast<int>(std::lround(it.dst.h));
  int tw = 0, th = 0;
  SDL_QueryTexture(it.texture, nullptr, nullptr, &tw, &th);
  if ((w == tw && h == th) || w * h < 256 * 256 || w > 4096 || h > 4096) return nullptr;
  if (it.src.x != 0 || it.src.y != 0 || it.src.w != tw || it.src.h != th) return nullptr;  // a part (fill amounts)
  Scaled& s = scaled_[sprite.get()];
  if (s.texture && s.source == it.texture && s.w == w && s.h == h && s.sprite.lock() == sprite) return s.texture;
  if (s.texture) SDL_DestroyTexture(s.texture);
  s = Scaled{sprite, it.texture, SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h),
             w, h};
  if (!s.texture) return nullptr;
  // The picture scaled once, exactly as a direct copy would scale it.
  SDL_SetRenderTarget(renderer_, s.texture);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(it.texture, &mode);
  SDL_SetTextureBlendMode(it.texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(it.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(it.texture, 255);
  SDL_RenderCopy(renderer_, it.texture, nullptr, nullptr);
  SDL_SetTextureBlendMode(it.texture, mode);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
  return s.texture;
}

void Renderer::DrawItems(const std::vector<SDL_Rect>* clips) {
  // Scale what needs it before any clipping is set.
  std::vector<SDL_Texture*> scaled(items_.size(), nullptr);
  if (partial_)
    for (size_t i = 0; i < items_.size(); ++i) scaled[i] = Prescaled(items_[i]);
  auto draw = [&](const SDL_Rect* clip) {
    SDL_RenderSetClipRect(renderer_, clip);
    SDL_SetRenderDrawColor(renderer_, 24, 18, 14, 255);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (clip) SDL_RenderFillRect(renderer_, clip);
    else SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (size_t i = 0; i < items_.size(); ++i) {
      const DrawItem& it = items_[i];
      if (clip) {
        SDL_Rect b = Bounds(it, verts_);
        if (!SDL_HasIntersection(&b, clip)) continue;
      }
      if (const uintptr_t tag = TagOf(it.texture); it.copy && it.angle == 0 && (tag & kUniformBit)) {
        auto mod = [](uintptr_t texel, Uint8 m) { return static_cast<Uint8>((texel & 0xff) * m / 255); };
        SDL_SetRenderDrawColor(renderer_, mod(tag >> 16, it.color.r), mod(tag >> 8, it.color.g), mod(tag, it.color.b),
                               it.color.a);
        // An opaque fill replaces what is under it: no need to blend each pixel.
        if (it.color.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectF(renderer_, &it.dst);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      } else if (SDL_Texture* pre = scaled[i]) {
        SDL_SetTextureColorMod(pre, it.color.r, it.color.g, it.color.b);
        SDL_SetTextureAlphaMod(pre, it.color.a);
        int w = 0, h = 0;
        SDL_QueryTexture(pre, nullptr, nullptr, &w, &h);
        SDL_Rect dst{static_cast<int>(std::lround(it.dst.x)), static_cast<int>(std::lround(it.dst.y)), w, h};
        SDL_RenderCopy(renderer_, pre, nullptr, &dst);
      } else if (it.copy) {
        SDL_SetTextureColorMod(it.texture, it.color.r, it.color.g, it.color.b);
        SDL_SetTextureAlphaMod(it.texture, it.color.a);
        // The plain copy: on the software renderer the turning one works
        // through a temporary picture the size of the whole destination.
        if (it.angle == 0 && it.flip == SDL_FLIP_NONE) SDL_RenderCopyF(renderer_, it.texture, &it.src, &it.dst);
        else SDL_RenderCopyExF(renderer_, it.texture, &it.src, &it.dst, it.angle, nullptr, it.flip);
      } else if (it.count > 0) {
        SDL_RenderGeometry(renderer_, it.texture, verts_.data() + it.first, it.count, nullptr, 0);
      }
    }
  };
  if (!clips) {
    draw(nullptr);
    return;
  }
  for (const auto& r : *clips) draw(&r);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void Renderer::Submit(bool present) {
  if (!renderer_) return;
  ComputeDirty();
  const bool whole = dirty_.size() == 1 && dirty_[0].w == width_ && dirty_[0].h == height_;
  lastItems_ = items_;
  lastVerts_ = verts_;
  forceRedraw_ = false;
  if (!present || whole || !window_) {
    // Screenshots and headless frames are always drawn whole.
    if (!whole) dirty_.assign(1, SDL_Rect{0, 0, width_, height_});
    DrawItems(nullptr);
    if (present) SDL_RenderPresent(renderer_);
    // A window drawn in place now holds a frame it has not shown.
    else if (partial_) forceRedraw_ = true;
    return;
  }
  if (dirty_.empty()) return;
  DrawItems(&dirty_);
  // The software renderer draws straight into the window's pixels: send
  // only the rectangles that changed.
  SDL_RenderFlush(renderer_);
  SDL_UpdateWindowSurfaceRects(window_, dirty_.data(), static_cast<int>(dirty_.size()));
}

bool Renderer::SavePNG(Scene* scene, const std::string& file) {
  if (!renderer_) return false;
  BuildDrawList(scene);
  Submit(false);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) return false;
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
  if (ok) ok = ImageCodec::WritePNG(shot, file);
  SDL_FreeSurface(shot);
  return ok;
}
