#include "Engine/Core/Services.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {
// What the engine keeps at file scope: which services the static entry
// points act on (atomic: worker threads log through it), and the newest of
// those alive, the top of their list.
std::atomic<Services*> g_current{nullptr};
Services* g_newest = nullptr;
}  // namespace

Services::Install::Install(Services* s) : self(s), below(g_newest) {
  if (below) below->install_.above = self;
  g_newest = self;
  g_current.store(self);
}

Services::Install::~Install() {
  if (above) above->install_.below = below;
  if (below) below->install_.above = above;
  if (g_newest == self) g_newest = below;
  g_current.store(g_newest);
}

Services::Services() = default;

// The parts go after this body, each through the static entry points: they
// must reach these services, even when newer ones are alive.
Services::~Services() { g_current.store(this); }

Services& Services::Current() {
  Services* s = g_current.load();
  if (!s) {
    std::fputs("pimo: an engine service was used with no Services object alive\n", stderr);
    std::abort();
  }
  return *s;
}

bool Services::Any() { return g_current.load() != nullptr; }
