// Draws the widget tree with SDL_Renderer, into a window or (headless) an
// offscreen surface, and writes screenshots.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "Engine/Core/Types.h"

class Scene;
class Widget;
class Sprite;

// One draw call of the frame: a textured triangle list, or a plain
// (possibly rotated or mirrored) rectangle copy, which is exact on every
// renderer, the software one included.
struct DrawItem {
  SDL_Texture* texture = nullptr;
  bool copy = false;
  int first = 0;   // geometry: into the vertex array
  int count = 0;
  SDL_Rect src{};  // copy
  SDL_FRect dst{};
  double angle = 0;
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  SDL_Color color{255, 255, 255, 255};
  std::weak_ptr<Sprite> sprite;  // the picture a copy shows (none for text)
};

class Renderer {
 public:
  ~Renderer();
  bool InitWindow(SDL_Window* window, bool vsync);
  bool InitHeadless(int width, int height);
  void Resize(int width, int height);  // headless surface size
  int Width() const { return width_; }
  int Height() const { return height_; }
  SDL_Renderer* Sdl() const { return renderer_; }
  // Canvas size in units for the current pixel size (height 720).
  Vec2 Canvas() const;
  float PixelScale() const { return height_ / 720.0f; }

  // Builds the frame's geometry (engine work) and then submits it.
  void BuildDrawList(Scene* scene);
  void Submit(bool present = true);
  // True when the draw list just built differs from the last one submitted
  // (an idle screen is then not drawn again, so it does not spin a core).
  bool FrameChanged() const;
  void ForceRedraw() { forceRedraw_ = true; }
  // Frees what the renderer keeps for the current screen (a new screen
  // starts).
  void SceneChanged() {
    DropPrescaled();
    preparing_ = true;
    prepared_ = 0;
  }
  // A new screen's first frames: the pictures it shows are decoded and
  // handed to the GPU, and its labels made, a few milliseconds a frame.
  // True while that goes on (a second's worth of frames at most): the frame
  // loop holds the screen's time meanwhile, so it opens on a finished
  // picture instead of one long frame that makes it all at once.
  bool Preparing(Scene* scene);
  // Whether the new screen is still being readied and, with no opaque
  // fade over it all to show meanwhile, should not be drawn yet: the last
  // frame stays on screen (the old screen's, faded out as it left).
  bool Unready(Scene* scene);
  void Draw(Scene* scene) {
    BuildDrawList(scene);
    Submit();
  }
  // Draws the scene and writes the frame as a PNG.
  bool SavePNG(Scene* scene, const std::string& file);
  size_t VertexCount() const { return verts_.size(); }
  size_t ItemCount() const { return items_.size(); }
  void Shutdown();
  // True when a window is drawn by the CPU (no GPU, or a software GL
  // driver): frames then redraw and send only the parts that changed.
  bool Partial() const { return partial_; }
  // The pixel rectangles the last Submit redrew (the whole frame when it
  // redrew everything).
  const std::vector<SDL_Rect>& LastDirty() const { return dirty_; }
  // Which widget hides everything drawn before it this frame (an opaque
  // picture over the whole canvas, such as a screen fade at its start), or
  // null. Nothing under it is drawn, decoded or rendered as text.
  Widget* Cover() const { return cover_; }

 private:
  void Walk(Widget* w);
  bool Prepare(Widget* w, Uint64 end);
  void FindCover(Widget* w);
  bool Covers(Widget* w, float minAlpha);
  void ComputeDirty();
  void DrawItems(const std::vector<SDL_Rect>* clips);
  void AddImage(Widget* w);
  bool OnCanvas(Widget* w) const;  // some of its box lies on the canvas
  void AddText(Widget* w);
  void Quad(SDL_Texture* t, Vec2 o, Vec2 u, Vec2 v, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
            float v1, Color c);
  void Poly(SDL_Texture* t, const std::vector<Vec2>& pts, const std::vector<Vec2>& uvs, Color c);  // triangle fan
  SDL_Texture* TextureOf(Sprite* s);
  SDL_Texture* Prescaled(const DrawItem& it);
  void DropPrescaled();
  Vec2 ToPixels(Vec2 p) const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  int width_ = 1280, height_ = 720;
  std::vector<SDL_Vertex> verts_;
  std::vector<DrawItem> items_;
  std::vector<SDL_Vertex> lastVerts_;
  std::vector<DrawItem> lastItems_;
  bool forceRedraw_ = true;
  bool partial_ = false;
  Widget* cover_ = nullptr;
  bool covered_ = false;
  // A nearly opaque fade over the whole canvas (a screen fading in): a
  // picture under it still decoding on a worker is left out for a frame or
  // two instead of making the frame wait for it.
  Widget* veil_ = nullptr;
  bool veiled_ = false;
  bool preparing_ = false;
  int prepared_ = 0;         // frames held so far
  double textSpent_ = 0;     // seconds spent making labels this frame
  double pictureSpent_ = 0;  // and making pictures' textures
  std::vector<SDL_Rect> dirty_;
  const std::shared_ptr<Sprite>* quadSprite_ = nullptr;  // the picture AddImage is adding
  // Big pictures drawn at another size, kept scaled to that size (software
  // windows only): SDL's software renderer scales a picture that reaches
  // past the frame's edge through a temporary copy of the whole of it, on
  // every redraw however small.
  struct Scaled {
    std::weak_ptr<Sprite> sprite;
    SDL_Texture* source = nullptr;
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
  };
  std::unordered_map<Sprite*, Scaled> scaled_;
};
