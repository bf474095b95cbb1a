#include "Engine/Res/Resources.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Jobs.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Services.h"
#include "Engine/Res/ImageCodec.h"
#include "Engine/Store/DataFolder.h"

#ifndef PIMO_RESOURCES_DIR
#define PIMO_RESOURCES_DIR "Resources"
#endif

static_assert(Sprite::kPixelFormat == SDL_PIXELFORMAT_ARGB8888);

namespace {

constexpr size_t kMaxTextBytes = 4u << 20;
constexpr size_t kMaxRemembered = 1000;  // refusals and decode failures we stay quiet about

// Searched in this order; the bare name covers files that carry their
// extension in the path already.
const char* const kAnyExt[] = {".txt", "", ".json", ".png", ".webp", ".jpg", ".ogg", ".wav", ".ttf", ".otf"};
const char* const kTextExt[] = {".txt", "", ".json"};
const char* const kImageExt[] = {".png", ".webp", ".jpg"};
const char* const kClipExt[] = {".ogg", ".wav"};

}  // namespace

struct ResourcesState {
  std::string root = PIMO_RESOURCES_DIR;
  std::map<std::string, std::shared_ptr<Sprite>> sprites;
  std::map<std::string, std::shared_ptr<AudioClip>> clips;
  // Paths already logged, so that each is logged once.
  std::set<std::string> refused, unreadable, undecodable;
  bool halfSize = false;
  // A renderer that draws decodes a new scene's pictures while it loads.
  bool decodeScenesAhead = false;
  // Requests seen, when recording (see Resources::RecordRequests).
  bool recording = std::getenv("PIMO_TRACE_RESOURCES") != nullptr;
  std::set<std::string> asked;
  std::vector<Resources::Request> requests;
  // Sprites drawn and clips played, when tracing them (see Resources::NoteShown).
  std::string shownTrace = [] {
    const char* f = std::getenv("PIMO_TRACE_SHOWN");
    return std::string(f ? f : "");
  }();
  std::set<std::string> shown;
};
ResourcesState* NewPart(ResourcesState*) { return new ResourcesState; }
void FreePart(ResourcesState* p) { delete p; }

namespace {

ResourcesState& S() { return *Services::Current().resources; }
std::string& RootDir() { return S().root; }
std::map<std::string, std::shared_ptr<Sprite>>& Sprites() { return S().sprites; }
std::map<std::string, std::shared_ptr<AudioClip>>& Clips() { return S().clips; }

// Logs a line the first time a key is seen; past the bound it just logs.
void LogOnce(std::set<std::string>& seen, const std::string& key, const std::string& line) {
  if (seen.count(key)) return;
  if (seen.size() < kMaxRemembered) seen.insert(key);
  Log::Write(line);
}

// Control bytes (NUL above all) would garble the log line.
std::string Printable(const std::string& s) {
  std::string out;
  for (unsigned char c : s.substr(0, 200)) {
    if (c < 0x20 || c == 0x7f) {
      static const char hex[] = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::set<std::string>& Refused() { return S().refused; }  // one set for every loader

bool IsFile(const std::string& full) {
  struct stat st;
  return ::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void Remember(const std::string& path, const std::string& full) {
  ResourcesState& s = S();
  if (!s.recording || !s.asked.insert(path).second) return;
  std::string file = full.empty() ? "" : full.substr(s.root.size() + 1);
  if (const char* trace = std::getenv("PIMO_TRACE_RESOURCES"); trace && *trace)
    if (FILE* f = std::fopen(trace, "a")) {
      std::fprintf(f, "%s\t%s\n", Printable(path).c_str(), file.c_str());
      std::fclose(f);
    }
  s.requests.push_back({path, std::move(file)});
}

template <size_t N>
std::string FindWith(const std::string& path, const char* const (&exts)[N], bool asked = true) {
  if (!Resources::IsSafePath(path)) {
    LogOnce(Refused(), path, "Refused resource path: " + Printable(path));
    return "";
  }
  std::string base = RootDir() + "/" + path;
  for (const char* ext : exts) {
    std::string full = base + ext;
    if (IsFile(full)) {
      if (asked) Remember(path, full);
      return full;
    }
  }
  if (asked) Remember(path, "");
  return "";
}

}  // namespace

void Resources::SetRoot(const std::string& dir) {
  RootDir() = dir;
  while (RootDir().size() > 1 && RootDir().back() == '/') RootDir().pop_back();
  ClearCache();
}

const std::string& Resources::Root() { return RootDir(); }

bool Resources::IsSafePath(const std::string& path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos) return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

std::string Resources::Find(const std::string& path) { return FindWith(path, kAnyExt); }

bool Resources::HasPicture(const std::string& path) { return !FindWith(path, kImageExt, false).empty(); }

std::optional<std::string> Resources::Text(const std::string& path) {
  std::string full = FindWith(path, kTextExt);
  if (full.empty()) return std::nullopt;
  auto text = DataFolder::ReadFile(full, kMaxTextBytes);
  if (!text) {
    LogOnce(S().unreadable, full, "Could not read resource " + path + " (" + DataFolder::LastError() + ")");
  }
  return text;
}

namespace {
uint32_t Be32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint32_t Le24(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16; }

// Width and height from a PNG or WebP header, without decoding the pixels.
bool ReadImageSize(const std::string& file, int& w, int& h) {
  unsigned char b[32] = {};
  FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return false;
  size_t n = std::fread(b, 1, sizeof b, f);
  std::fclose(f);
  if (n >= 24 && std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) == 0 && std::memcmp(b + 12, "IHDR", 4) == 0) {
    w = static_cast<int>(Be32(b + 16));
    h = static_cast<int>(Be32(b + 20));
  } else if (n >= 30 && std::memcmp(b, "RIFF", 4) == 0 && std::memcmp(b + 8, "WEBP", 4) == 0) {
    if (std::memcmp(b + 12, "VP8 ", 4) == 0 && b[23] == 0x9d && b[24] == 0x01 && b[25] == 0x2a) {
      w = (b[26] | b[27] << 8) & 0x3fff;
      h = (b[28] | b[29] << 8) & 0x3fff;
    } else if (std::memcmp(b + 12, "VP8L", 4) == 0 && b[20] == 0x2f) {
      uint32_t bits = uint32_t(b[21]) | uint32_t(b[22]) << 8 | uint32_t(b[23]) << 16 | uint32_t(b[24]) << 24;
      w = static_cast<int>((bits & 0x3fff) + 1);
      h = static_cast<int>(((bits >> 14) & 0x3fff) + 1);
    } else if (std::memcmp(b + 12, "VP8X", 4) == 0) {
      w = static_cast<int>(Le24(b + 24) + 1);
      h = static_cast<int>(Le24(b + 27) + 1);
    } else {
      return false;
    }
  } else {
    return false;
  }
  return w > 0 && h > 0 && w <= 16384 && h <= 16384;
}
}  // namespace

std::shared_ptr<Sprite> Resources::LoadSprite(const std::string& path) {
  auto& cache = Sprites();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::string full = FindWith(path, kImageExt);
  if (full.empty()) return nullptr;

  std::set<std::string>& failed = S().undecodable;
  if (failed.count(full)) return nullptr;  // known broken: do not decode it every frame
  int w = 0, h = 0;
  if (ReadImageSize(full, w, h)) {
    auto lazy = std::make_shared<Sprite>(path, full, w, h);
    cache[path] = lazy;
    return lazy;
  }
  // A header we do not know: the decoder says why (a JPEG, a broken file).
  std::string why;
  SDL_Surface* pixels = ImageCodec::DecodeFile(full, &why);
  if (!pixels) {
    LogOnce(failed, full, "Could not decode sprite " + path + ": " + why);
    return nullptr;
  }
  auto sprite = std::make_shared<Sprite>(path, pixels);
  cache[path] = sprite;
  return sprite;
}

void Resources::Prefetch(const std::vector<std::shared_ptr<Sprite>>& sprites) {
  for (const auto& s : sprites)
    if (s) s->Prefetch();
}

void Resources::SetDecodeScenesAhead(bool on) { S().decodeScenesAhead = on; }
bool Resources::DecodeScenesAhead() { return S().decodeScenesAhead; }

std::shared_ptr<AudioClip> Resources::LoadClip(const std::string& path) {
  auto& cache = Clips();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::string full = FindWith(path, kClipExt);
  if (full.empty()) return nullptr;
  auto clip = Audio::Decode(path, full);
  if (clip) cache[path] = clip;
  return clip;
}

void Resources::ReleaseUnused() {
  std::erase_if(Sprites(), [](const auto& e) { return e.second.use_count() == 1; });
  std::erase_if(Clips(), [](const auto& e) { return e.second.use_count() == 1; });
}

void Resources::ClearCache() {
  Sprites().clear();
  Clips().clear();
}

void Resources::RecordRequests(bool on) { S().recording = on; }
const std::vector<Resources::Request>& Resources::Requests() { return S().requests; }

bool Resources::TracingShown() { return !S().shownTrace.empty(); }

void Resources::NoteShown(const std::string& path) {
  ResourcesState& s = S();
  if (s.shownTrace.empty() || path.empty() || !IsSafePath(path) || !s.shown.insert(path).second) return;
  // The file as it lies on disk, found without counting as a request.
  std::string file;
  for (const char* ext : kAnyExt)
    if (IsFile(s.root + "/" + path + ext)) {
      file = path + ext;
      break;
    }
  if (FILE* f = std::fopen(s.shownTrace.c_str(), "a")) {
    std::fprintf(f, "%s\t%s\n", Printable(path).c_str(), file.c_str());
    std::fclose(f);
  }
}

namespace {
// Every sprite alive, so that a renderer going away can take its textures
// back. Kept apart from the services and never destroyed: a sprite may be
// held by a test or a static past its services and its own end.
std::set<Sprite*>& LiveSprites() {
  static auto* live = new std::set<Sprite*>;
  return *live;
}
}  // namespace

Sprite::Sprite(std::string path, SDL_Surface* surface) : path_(std::move(path)), surface_(surface) {
  if (surface_) {
    width_ = surface_->w;
    height_ = surface_->h;
  }
  LiveSprites().insert(this);
}

Sprite::Sprite(std::string path, std::string file, int width, int height)
    : path_(std::move(path)), file_(std::move(file)), surface_(nullptr), width_(width), height_(height) {
  LiveSprites().insert(this);
}

namespace {
// Who has a decode started by Prefetch.
enum : int { kQueued, kRunning, kClaimed };
}  // namespace

void Sprite::SetHalfSize(bool on) { S().halfSize = on; }
bool Sprite::HalfSize() { return Services::Any() && S().halfSize; }

// A decode's result. Whoever drops the last reference frees the pixels: the
// sprite after taking them, or the worker when nobody wants them any more.
struct Sprite::Decoded {
  SDL_Surface* surface = nullptr;
  bool half = false;
  std::string why;
  ~Decoded() {
    if (surface) SDL_FreeSurface(surface);
  }
};

// Runs on a worker or the main thread: touches only the file and its own result.
std::shared_ptr<Sprite::Decoded> Sprite::Decode(const std::string& file, bool half) {
  auto d = std::make_shared<Decoded>();
  d->surface = ImageCodec::DecodeFile(file, &d->why);
  HalveIfWorth(*d, half);
  return d;
}

void Sprite::HalveIfWorth(Decoded& d, bool half) {
  if (d.surface && half && ImageCodec::WorthHalving(d.surface->w, d.surface->h)) {
    // Should halving fail, the full picture still draws (the renderer halves it).
    if (SDL_Surface* small = ImageCodec::Halve(d.surface)) {
      SDL_FreeSurface(d.surface);
      d.surface = small;
      d.half = true;
    }
  }
}

// Without threads (the web) a picture decodes ahead a piece at a time, a
// slice each turn of the job queue, so that no frame holds a whole decode;
// whoever wants it before it is done finishes it there and then.
struct Sprite::Slices {
  ImageCodec::Pieces pieces;
  bool half;
  bool done = false;
  std::promise<std::shared_ptr<Decoded>> result;

  Slices(std::string file, bool h) : pieces(std::move(file)), half(h) {}

  // Decodes until the slice is over, or to the end; true when done.
  bool Run(bool toEnd) {
    if (done) return true;
    while (!pieces.Step())
      if (!toEnd && Jobs::SliceOver()) return false;
    auto d = std::make_shared<Decoded>();
    d->surface = pieces.Take(&d->why);
    HalveIfWorth(*d, half);
    done = true;
    result.set_value(std::move(d));
    return true;
  }
};

void Sprite::Prefetch() {
  if (file_.empty() || failed_ || texture || ahead_.valid()) return;
  if (surface_ && !(half_ && !HalfSize())) return;
  auto state = std::make_shared<std::atomic<int>>(kQueued);
  if (Jobs::Threads() == 0) {
    auto slices = std::make_shared<Slices>(file_, HalfSize());
    ahead_ = slices->result.get_future().share();
    Jobs::SubmitSliced([slices, state] {
      int queued = kQueued;
      // Drawn or dropped before we got to it (or while we were at it).
      if (!state->compare_exchange_strong(queued, kRunning) && queued == kClaimed) return true;
      return slices->Run(false);
    });
    slices_ = std::move(slices);
    aheadState_ = std::move(state);
    return;
  }
  ahead_ = Jobs::Submit([file = file_, half = HalfSize(), state]() -> std::shared_ptr<Decoded> {
    int queued = kQueued;
    if (!state->compare_exchange_strong(queued, kRunning)) return nullptr;  // drawn or dropped before we got to it
    return Decode(file, half);
  });
  aheadState_ = std::move(state);
}

bool Sprite::Pending() const {
  return !surface_ && !texture && ahead_.valid() &&
         ahead_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

std::shared_ptr<Sprite::Decoded> Sprite::TakeAhead() const {
  if (!ahead_.valid()) return nullptr;
  std::shared_ptr<Decoded> d;
  // Still queued (behind other pictures, or dropped by Jobs::Shutdown):
  // decoding it here costs one decode, waiting could cost several.
  int queued = kQueued;
  if (!aheadState_->compare_exchange_strong(queued, kClaimed)) {
    if (slices_) slices_->Run(true);  // no other thread will finish it
    try {
      d = ahead_.get();
    } catch (const std::exception&) {  // out of memory on the worker: try again here
    }
  }
  ahead_ = {};
  aheadState_.reset();
  slices_.reset();
  return d;
}

SDL_Surface* Sprite::Surface() const {
  if (surface_ && half_ && !HalfSize() && !file_.empty()) {
    // Decoded half for a small window that has since grown.
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
    half_ = false;
  }
  if (surface_ || failed_ || file_.empty()) return surface_;
  std::shared_ptr<Decoded> d = TakeAhead();
  if (!d || (d->half && !HalfSize())) d = Decode(file_, HalfSize());
  surface_ = std::exchange(d->surface, nullptr);
  half_ = d->half;
  if (!surface_) {
    failed_ = true;
    Log::Write("Could not decode sprite " + path_ + ": " + d->why);
  }
  return surface_;
}

Sprite::~Sprite() {
  LiveSprites().erase(this);
  if (aheadState_) {
    int queued = kQueued;
    aheadState_->compare_exchange_strong(queued, kClaimed);  // a queued decode nobody will take is skipped
    if (slices_) aheadState_->store(kClaimed);               // and a sliced one stops at its next turn
  }
  if (texture) SDL_DestroyTexture(static_cast<SDL_Texture*>(texture));
  if (surface_) SDL_FreeSurface(surface_);
}

void Sprite::ReleaseTextures(void* owner) {
  for (Sprite* s : LiveSprites()) {
    if (!s->texture || s->textureOwner != owner) continue;
    SDL_DestroyTexture(static_cast<SDL_Texture*>(s->texture));
    s->texture = nullptr;
    s->textureOwner = nullptr;
  }
}

void Sprite::DropPixels() {
  if (file_.empty() || !surface_) return;
  SDL_FreeSurface(surface_);
  surface_ = nullptr;
  half_ = false;
}

int Sprite::Width() const { return width_; }
int Sprite::Height() const { return height_; }
