#include "Script/Tool/Tool_Voice.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Log.h"
#include "Engine/Res/Resources.h"
#include "Engine/Store/DataFolder.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return "";
  std::string all = path;
  size_t start = 0;
  while (start <= all.size()) {
    size_t colon = all.find(':', start);
    std::string dir = all.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (!dir.empty()) {
      fs::path candidate = fs::path(dir) / program;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return "";
}

// Runs a program with its arguments as they are (no shell), waits for it.
bool Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The cache folder, made by the game for itself: a folder (not a link to one)
// owned by this user, which only this user may write to (a folder of ours
// that others could write to, say from an earlier version and a loose
// umask, is closed first). Anything else is refused, so no one can slip a
// link into it between our checks and the synthesiser's write. Returns ""
// when there is no such folder.
std::string CacheFolder() {
  const std::string dir = DataFolder::Home() + "/VoiceCache";
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return "";
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat st {};
  bool ours = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
  if (ours && (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) ours = ::fchmod(fd, 0700) == 0;
  if (fd >= 0) ::close(fd);
  if (!ours) {
    Log::Write("VoiceCache is not a folder of this game's own; no voices are made");
    return "";
  }
  return dir;
}

// A new regular file at path, made by us: whatever stood there (a file left
// by a killed run, or a planted link) is removed, never followed.
bool CreateFresh(const std::string& path, const std::string& content) {
  ::unlink(path.c_str());  // removes a link itself, not what it points to
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = true;
  for (size_t done = 0; ok && done < content.size();) {
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  return ::close(fd) == 0 && ok;
}

bool IsRegularFile(const std::string& path, off_t* size = nullptr) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (size) *size = st.st_size;
  return true;
}

std::shared_ptr<AudioClip> Synthesise(const std::string& word) {
  static std::map<std::string, std::shared_ptr<AudioClip>> made;
  if (auto it = made.find(word); it != made.end()) return it->second;
  std::shared_ptr<AudioClip> clip;
  const std::string dir = CacheFolder();
  if (dir.empty()) {
    made[word] = nullptr;
    return nullptr;
  }
  const std::string wav = dir + "/" + word + ".wav";
  if (!IsRegularFile(wav)) {
    for (const std::string& engine : Tool_Voice::Engines) {
      std::string program = OnPath(engine);
      if (program.empty()) continue;
      // The synthesiser writes into a file we made a moment ago in our own
      // folder, never through whatever someone left at that name.
      const std::string tmp = dir + "/" + word + ".part.wav";
      bool ok = CreateFresh(tmp, "");
      if (ok && engine.find("text2wave") != std::string::npos) {
        const std::string text = dir + "/" + word + ".txt";
        ok = CreateFresh(text, word + "\n") && Run({program, "-o", tmp, text});
        ::unlink(text.c_str());
      } else if (ok) {
        ok = Run({program, "-s", "140", "-w", tmp, "--", word});
      }
      off_t size = 0;
      if (ok && IsRegularFile(tmp, &size) && size > 44 && ::rename(tmp.c_str(), wav.c_str()) == 0) {
        Log::Write("Voice made by " + engine + ": " + word);
        break;
      }
      ::unlink(tmp.c_str());
    }
  }
  if (IsRegularFile(wav)) clip = Audio::Decode("VoiceCache/" + word, wav);
  made[word] = clip;  // a word without any voice stays silent, and is not tried again
  return clip;
}

}  // namespace

bool Tool_Voice::Speakable(const std::string& word) {
  if (word.empty() || word.size() > 24 || word.front() == ' ' || word.back() == ' ') return false;
  for (size_t i = 0; i < word.size(); ++i) {
    char c = word[i];
    if (c == ' ' && word[i - 1] != ' ') continue;
    if (c < 'a' || c > 'z') return false;
  }
  return true;
}

std::shared_ptr<AudioClip> Tool_Voice::Load(const std::string& word) {
  if (auto recorded = Resources::LoadClip("Sound/Voice/" + word)) return recorded;
  if (!Speakable(word)) return nullptr;
  return Synthesise(word);
}

std::shared_ptr<AudioClip> Tool_Voice::LoadSlow(const std::string& word) {
  if (auto slow = Resources::LoadClip("Sound/VoiceSlow/" + word)) return slow;
  return Load(word);
}
