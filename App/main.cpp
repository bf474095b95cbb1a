#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "App/Application.h"
#include "App/GameBridge.h"
#include "Engine/Core/Services.h"
#include "Engine/Core/StartTrace.h"
#include "Engine/Store/DataFolder.h"

namespace {

// The same folder the game itself uses.
std::string DataDirOf(const Options& o) {
  if (!o.dataDir.empty()) return o.dataDir;
  // SDL allocates this string, so it is copied before being freed; a null result falls through to
  // a folder under the working directory.
  if (char* pref = SDL_GetPrefPath("Pimo", "PimoWords")) {
    std::string p = pref;
    SDL_free(pref);
    return p;
  }
  return "./pimo-data";
}

}  // namespace

int main(int argc, char** argv) {
  StartTrace("main");
  Options o = ParseOptions(argc, argv);
  // A cap on file sizes (ulimit -f) must fail a save, not end the game:
  // the write then comes back short and is told and retried like a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  if (o.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (!o.error.empty()) {
    std::fprintf(stderr, "pimo: %s\n%s", o.error.c_str(), UsageText().c_str());
    return 2;
  }
  if (!o.checkWordsDir.empty()) {
    Services services;
    return GameBridge::CheckWords(o.checkWordsDir, o.lang == "cn");
  }
  if (!o.exportFile.empty() || !o.importFile.empty()) {
    Services services;
    DataFolder::SetRoot(DataDirOf(o));
    return GameBridge::Transfer(o.profile, o.exportFile, o.importFile, o.lang == "cn");
  }
  Application app(o);
  if (!app.Init()) return app.AlreadyRunning() ? 3 : 1;
  return app.Run();
}
