#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "App/Application.h"
#include "Engine/Core/StartTrace.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Services.h"
#include "Engine/Store/DataFolder.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/ProgressTransfer.h"
#include "Script/Data/Profiles.h"
#include "Script/Data/WordPackCheck.h"

namespace {

// The same folder the game itself uses.
std::string DataDirOf(const Options& o) {
  if (!o.dataDir.empty()) return o.dataDir;
  if (char* pref = SDL_GetPrefPath("Pimo", "PimoWords")) {
    std::string p = pref;
    SDL_free(pref);
    return p;
  }
  return "./pimo-data";
}

int Transfer(const Options& o) {
  Services services;
  DataFolder::SetRoot(DataDirOf(o));
  // An import replaces the files a running game would save over again.
  FolderLock lock;
  // A folder that cannot be locked at all may have a game on it too.
  if (!o.importFile.empty() && lock.Acquire(DataFolder::Home()) != FolderLock::Result::Locked) {
    std::fprintf(stderr, "%s\n%s\n", "The game is open with this progress. Close it first, then import again. Nothing was changed.",
                 o.lang == "cn" ? "游戏正开着这份进度。请先关掉游戏，再导入一次。进度没有任何改变。"
                                : "遊戲正開著這份進度。請先關掉遊戲，再匯入一次。進度沒有任何改變。");
    return 1;
  }
  SettingsStore store;
  // An export only reads: a game may be running on the folder, in the
  // middle of a save of its own.
  if (!o.exportFile.empty()) {
    if (!Profiles::OpenToRead(o.profile, store)) {
      std::fprintf(stderr, "pimo: there is no profile %d\n", o.profile);
      return 2;
    }
  } else if (o.profile == 0) {
    Profiles::OpenLast(store);
  } else if (!Profiles::Open(o.profile, store)) {
    std::fprintf(stderr, "pimo: there is no profile %d\n", o.profile);
    return 2;
  }
  TransferResult r = o.exportFile.empty() ? ProgressTransfer::Import(o.importFile) : ProgressTransfer::Export(o.exportFile);
  std::fprintf(r.ok ? stdout : stderr, "%s\n%s\n", r.english.c_str(), r.Chinese(o.lang == "cn").c_str());
  Prefs::Use(nullptr);
  return r.ok ? 0 : 1;
}

int CheckWords(const Options& o) {
  Services services;
  const bool simplified = o.lang == "cn";
  auto problems = WordPackCheck::Shared().CheckFolder(o.checkWordsDir);
  // A pack's bytes go to a terminal: its control characters are shown, not sent.
  for (const auto& p : problems) std::printf("%s\n", p.DescribePrintable(simplified).c_str());
  if (problems.empty()) {
    const std::string dir = EscapeControls(o.checkWordsDir);
    std::printf("The word pack %s is valid.\n%s\n", dir.c_str(),
                (simplified ? "词包 " + dir + " 没有问题。" : "字詞包 " + dir + " 沒有問題。").c_str());
    return 0;
  }
  const std::string n = std::to_string(problems.size());
  std::printf("%s problem(s): the game keeps its own words for these stages until they are fixed.\n%s\n", n.c_str(),
              (simplified ? "共 " + n + " 个问题：修正之前，这些关卡会继续用游戏自带的单词。"
                          : "共 " + n + " 個問題：修正之前，這些關卡會繼續用遊戲內建的單字。")
                  .c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  StartTrace("main");
  Options o = ParseOptions(argc, argv);
  // A cap on file sizes (ulimit -f) must fail a save, not end the game:
  // the write then comes back short and is told and retried like a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  // Crash tests kill the process at a chosen write (the driver has a command for it too).
  if (const char* k = std::getenv("PIMO_KILL_AFTER_WRITES"); k && *k) DataFolder::KillAfterWrites(std::atoi(k));
  // Full-disk tests fail every write from a chosen one on.
  if (const char* f = std::getenv("PIMO_FAIL_WRITES_FROM"); f && *f) DataFolder::FailWritesFrom(std::atoi(f));
  if (o.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (!o.error.empty()) {
    std::fprintf(stderr, "pimo: %s\n%s", o.error.c_str(), UsageText().c_str());
    return 2;
  }
  if (!o.checkWordsDir.empty()) return CheckWords(o);
  if (!o.exportFile.empty() || !o.importFile.empty()) return Transfer(o);
  Application app(o);
  if (!app.Init()) return app.AlreadyRunning() ? 3 : 1;
  return app.Run();
}
