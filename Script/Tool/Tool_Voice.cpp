#include "Script/Tool/Tool_Voice.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <future>
#include <map>
#include <vector>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Jobs.h"
#include "Engine/Core/Log.h"
#include "Engine/Device/Device.h"
#include "Engine/Res/Resources.h"
#include "Engine/Store/DataFolder.h"
#include "Script/Data/Session.h"

namespace {

using EngineList = std::array<std::string, 2>;

// The cache folder, made by the game for itself: a folder (not a link to one)
// owned by this user, which only this user may write to (a folder of ours
// that others could write to, say from an earlier version and a loose
// umask, is closed first). Anything else is refused, so no one can slip a
// link into it between our checks and the synthesiser's write. Returns ""
// when there is no such folder.
std::string CacheFolder() {
  const std::string dir = DataFolder::Home() + "/VoiceCache";
  if (::mkdir(dir.c_str(), 0700) == 0) {
    DataFolder::NoteChanged();
  } else if (errno != EEXIST) {
    return "";
  }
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

// Makes dir/word.wav with the first synthesiser that manages it. Touches
// only the folder and programs it is given, so it may run on a worker.
bool MakeWav(const std::string& dir, const std::string& word, const EngineList& engines) {
  const std::string wav = dir + "/" + word + ".wav";
  if (IsRegularFile(wav)) return true;
  for (const std::string& engine : engines) {
    std::string program = Device::FindProgram(engine);
    if (program.empty()) continue;
    // The synthesiser writes into a file we made a moment ago in our own
    // folder, never through whatever someone left at that name.
    const std::string tmp = dir + "/" + word + ".part.wav";
    bool ok = CreateFresh(tmp, "");
    if (ok && engine.find("text2wave") != std::string::npos) {
      const std::string text = dir + "/" + word + ".txt";
      ok = CreateFresh(text, word + "\n") && Device::RunProgram({program, "-o", tmp, text});
      ::unlink(text.c_str());
    } else if (ok) {
      ok = Device::RunProgram({program, "-s", "140", "-w", tmp, "--", word});
    }
    off_t size = 0;
    if (ok && IsRegularFile(tmp, &size) && size > 44 && ::rename(tmp.c_str(), wav.c_str()) == 0) {
      Log::Write("Voice made by " + engine + ": " + word);
      return true;
    }
    ::unlink(tmp.c_str());
  }
  return false;
}

// What the running game knows of its synthesised voices.
struct Voices {
  EngineList engines{"espeak-ng", "text2wave"};
  std::map<std::string, std::shared_future<bool>> making;  // on a worker, by word
  std::map<std::string, std::shared_ptr<AudioClip>> made;
};
Voices& Known() { return Session::Current().Part<Voices>(); }

EngineList CurrentEngines() { return Known().engines; }

std::map<std::string, std::shared_future<bool>>& Making() { return Known().making; }

std::shared_ptr<AudioClip> Synthesise(const std::string& word) {
  auto& made = Known().made;
  if (auto it = made.find(word); it != made.end()) return it->second;
  bool ready = false;
  if (auto it = Making().find(word); it != Making().end()) {
    try {
      ready = it->second.get();
    } catch (const std::exception&) {  // the pool was shut down before it ran
    }
    Making().erase(it);
  }
  const std::string dir = CacheFolder();
  if (dir.empty()) {
    made[word] = nullptr;
    return nullptr;
  }
  if (!ready) MakeWav(dir, word, CurrentEngines());
  DataFolder::NoteChanged();  // here, on the game's thread, also for a voice a worker made
  std::shared_ptr<AudioClip> clip;
  const std::string wav = dir + "/" + word + ".wav";
  if (IsRegularFile(wav)) clip = Audio::Decode("VoiceCache/" + word, wav);
  made[word] = clip;  // a word without any voice stays silent, and is not tried again
  return clip;
}

}  // namespace

std::array<std::string, 2>& Tool_Voice::Engines() { return Known().engines; }

void Tool_Voice::Prepare(const std::vector<std::string>& words) {
  std::string dir;
  for (const std::string& word : words) {
    if (!Speakable(word) || Making().count(word) || !Resources::Find("Sound/Voice/" + word).empty()) continue;
    if (dir.empty() && (dir = CacheFolder()).empty()) return;
    if (IsRegularFile(dir + "/" + word + ".wav")) continue;
    Making()[word] = Jobs::Submit([dir, word, engines = CurrentEngines()] { return MakeWav(dir, word, engines); });
  }
}

bool Tool_Voice::Speakable(const std::string& word) {
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (word.empty() || word.size() > 24 || !letter(word.front()) || !letter(word.back())) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    if ((c == ' ' || c == '-') && letter(word[i - 1])) continue;
    if (!letter(c)) return false;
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
