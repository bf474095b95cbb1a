// Scene files on arbitrary bytes: the loader reports errors, never crashes
// or loops, and a scene it builds can be started, stepped and torn down.
#include <cstdint>
#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Scene.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Log::SetEcho(false);
  Resources::SetRoot(PIMO_RESOURCES_DIR);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  auto scene = SceneLoader::FromJson("Fuzz", text);
  scene->AwakeAll();
  for (int i = 0; i < 3; ++i) {
    Time::Advance(1.0f / 60, Time::realtime() + 1.0 / 60);
    scene->UpdateAll();
    scene->EndOfFrameAll();
  }
  scene.reset();
  Log::Take();
  return 0;
}
