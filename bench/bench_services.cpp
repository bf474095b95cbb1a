// The services a benchmark program runs in, from before main to its exit.
// A benchmark that starts a game gets the game's own on top of these.
#include "Engine/Core/Services.h"

namespace {
Services* const g_benchServices = new Services;  // never destroyed: workers may outlive main
}  // namespace
