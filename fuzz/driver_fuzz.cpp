// Script-driver commands on arbitrary bytes, against the real game running
// headless: every line gets an answer, nothing crashes. Lines that would
// write files ("shot") are left out.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "App/Application.h"
#include "App/ScriptDriver.h"
#include "Engine/Core/Log.h"

namespace {
std::unique_ptr<Application> g_app;
std::unique_ptr<ScriptDriver> g_driver;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Log::SetEcho(false);
  Options o;
  o.headless = true;
  // A folder of this run's own: the game locks its data folder, and a
  // second fuzzing run (or a stale folder) must not meet this one.
  std::string dir = (std::filesystem::temp_directory_path() / "pimo-driver-fuzz-XXXXXX").string();
  if (!::mkdtemp(dir.data())) std::abort();
  o.dataDir = dir;
  static std::string folder = dir;
  o.resourcesDir = PIMO_RESOURCES_DIR;
  o.seed = 1;
  g_app = std::make_unique<Application>(o);
  Log::SetEcho(false);  // the game's own log
  if (!g_app->Init()) std::abort();
  g_driver = std::make_unique<ScriptDriver>(*g_app);
  // Shut the game down before the engine's own statics go at exit.
  std::atexit([] {
    g_driver.reset();
    g_app.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string line;
  int n = 0;
  while (std::getline(in, line) && n++ < 16) {
    if (line.rfind("shot", 0) == 0 || line.find("wait") != std::string::npos || line.find("frames") != std::string::npos ||
        line.find("crash") != std::string::npos)
      continue;  // no files written, no long waits, no kill on purpose
    bool quit = false;
    auto answer = g_driver->Execute(line, quit);
    (void)answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  Log::Take();
  return 0;
}
