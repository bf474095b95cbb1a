#include "Script/Tool/Tool_Voice.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

std::shared_ptr<AudioClip> Synthesise(const std::string& word) {
  static std::map<std::string, std::shared_ptr<AudioClip>> made;
  if (auto it = made.find(word); it != made.end()) return it->second;
  std::shared_ptr<AudioClip> clip;
  fs::path dir = fs::path(DataFolder::Home()) / "VoiceCache";
  std::error_code ec;
  fs::create_directories(dir, ec);
  fs::path wav = dir / (word + ".wav");
  if (!fs::exists(wav, ec)) {
    for (const std::string& engine : Tool_Voice::Engines) {
      std::string program = OnPath(engine);
      if (program.empty()) continue;
      fs::path tmp = dir / (word + ".part.wav");
      bool ok = false;
      if (engine.find("text2wave") != std::string::npos) {
        fs::path text = dir / (word + ".txt");
        std::ofstream(text) << word << "\n";
        ok = Run({program, "-o", tmp.string(), text.string()});
        fs::remove(text, ec);
      } else {
        ok = Run({program, "-s", "140", "-w", tmp.string(), "--", word});
      }
      if (ok && fs::exists(tmp, ec) && fs::file_size(tmp, ec) > 44) {
        fs::rename(tmp, wav, ec);
        Log::Write("Voice made by " + engine + ": " + word);
        break;
      }
      fs::remove(tmp, ec);
    }
  }
  if (fs::exists(wav, ec)) clip = Audio::Decode("VoiceCache/" + word, wav.string());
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
