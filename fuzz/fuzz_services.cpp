// The services a fuzz target runs in, from before main to its exit.
// A target that starts a game gets the game's own on top of these.
#include "Engine/Core/Services.h"

namespace {
Services* const g_fuzzServices = new Services;  // never destroyed: workers may outlive main
}  // namespace
