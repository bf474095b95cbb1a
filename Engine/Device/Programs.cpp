// Loading libraries at run time and starting programs: desktop Linux has
// both; a platform without them answers "not here" from this one file.
#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "Engine/Device/Device.h"

extern char** environ;

void* Device::LoadLibrary(const char* soname) { return SDL_LoadObject(soname); }

void* Device::LibrarySymbol(void* library, const char* name) { return library ? SDL_LoadFunction(library, name) : nullptr; }

std::string Device::FindProgram(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return "";
  std::string all = path;
  size_t start = 0;
  // After a trailing colon start equals the size: that last round sees an empty entry and ends the
  // loop.
  while (start <= all.size()) {
    size_t colon = all.find(':', start);
    std::string dir = all.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (!dir.empty()) {
      std::filesystem::path candidate = std::filesystem::path(dir) / program;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return "";
}

bool Device::RunProgram(const std::vector<std::string>& args) {
  if (args.empty()) return false;
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so args must stay unchanged until the spawn has
  // returned.
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // posix_spawn does not search PATH, so args[0] has to be a path, such as FindProgram returns.
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  // A signal can interrupt the wait with EINTR; giving up then would leave the child unreaped and
  // its result unknown.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return false;
  // A program ended by a signal has no exit status and counts as failed.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
