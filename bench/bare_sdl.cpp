// The yardstick for start-up: a bare SDL program that initialises SDL,
// creates the same kind of renderer as the game and draws one frame.
//   bare_sdl            the headless game's renderer: software, into a surface
//   bare_sdl --window   a window with the renderer the game picks for one:
//                       the GPU's, or SDL's software renderer when the GPU
//                       driver draws on the CPU
// With PIMO_TRACE_STARTUP set it writes "first frame" to stderr once the
// frame is out, as the game does.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

auto g_start = std::chrono::steady_clock::now();

void Mark() {
  if (!std::getenv("PIMO_TRACE_STARTUP")) return;
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_start).count();
  std::fprintf(stderr, "[%7.2f ms] first frame\n", ms);
}

bool SoftwareGl(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(r, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const char* name = getString ? reinterpret_cast<const char*>(getString(0x1F01)) : nullptr;
  return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") || std::strstr(name, "swrast"));
}

}  // namespace

int main(int argc, char** argv) {
  const bool window = argc > 1 && std::strcmp(argv[1], "--window") == 0;
  if (!window) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER | (window ? SDL_INIT_VIDEO : 0)) != 0) return 1;
  SDL_Surface* s = nullptr;
  SDL_Window* w = nullptr;
  SDL_Renderer* r = nullptr;
  if (window) {
    w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, SDL_WINDOW_RESIZABLE);
    if (!w) return 1;
    r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (r && SoftwareGl(r)) {
      SDL_DestroyRenderer(r);
      r = nullptr;
    }
    if (!r) {
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    }
  } else {
    s = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    r = SDL_CreateSoftwareRenderer(s);
  }
  if (!r) return 1;
  SDL_SetRenderDrawColor(r, 24, 18, 14, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  Mark();
  SDL_DestroyRenderer(r);
  if (s) SDL_FreeSurface(s);
  if (w) SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
