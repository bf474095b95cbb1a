#include "Script/Tool/Tool_Voice.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <vector>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Jobs.h"
#include "Engine/Core/Log.h"
#include "Engine/Device/Device.h"
#include "Engine/Res/Resources.h"
#include "Engine/Store/DataFolder.h"

namespace fs = std::filesystem;

namespace {

using EngineList = std::array<std::string, 2>;

// Writes dir/word.wav with the first synthesiser that manages it. Touches
// only the files and programs it is given: it runs on a worker.
bool MakeWav(const fs::path& dir, const std::string& word, const EngineList& engines) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  fs::path wav = dir / (word + ".wav");
  if (fs::exists(wav, ec)) return true;
  for (const std::string& engine : engines) {
    std::string program = Device::FindProgram(engine);
    if (program.empty()) continue;
    fs::path tmp = dir / (word + ".part.wav");
    bool ok = false;
    if (engine.find("text2wave") != std::string::npos) {
      fs::path text = dir / (word + ".txt");
      std::ofstream(text) << word << "\n";
      ok = Device::RunProgram({program, "-o", tmp.string(), text.string()});
      fs::remove(text, ec);
    } else {
      ok = Device::RunProgram({program, "-s", "140", "-w", tmp.string(), "--", word});
    }
    if (ok && fs::exists(tmp, ec) && fs::file_size(tmp, ec) > 44) {
      fs::rename(tmp, wav, ec);
      Log::Write("Voice made by " + engine + ": " + word);
      return true;
    }
    fs::remove(tmp, ec);
  }
  return false;
}

fs::path CacheDir() { return fs::path(DataFolder::Home()) / "VoiceCache"; }

// Voices being made on a worker, by word.
std::map<std::string, std::shared_future<bool>>& Making() {
  static std::map<std::string, std::shared_future<bool>> m;
  return m;
}

std::shared_ptr<AudioClip> Synthesise(const std::string& word) {
  static std::map<std::string, std::shared_ptr<AudioClip>> made;
  if (auto it = made.find(word); it != made.end()) return it->second;
  const fs::path dir = CacheDir();
  bool ready = false;
  if (auto it = Making().find(word); it != Making().end()) {
    try {
      ready = it->second.get();
    } catch (const std::exception&) {  // the pool was shut down before it ran
    }
    Making().erase(it);
  }
  if (!ready) MakeWav(dir, word, {Tool_Voice::Engines[0], Tool_Voice::Engines[1]});
  std::shared_ptr<AudioClip> clip;
  std::error_code ec;
  fs::path wav = dir / (word + ".wav");
  if (fs::exists(wav, ec)) clip = Audio::Decode("VoiceCache/" + word, wav.string());
  made[word] = clip;  // a word without any voice stays silent, and is not tried again
  return clip;
}

}  // namespace

void Tool_Voice::Prepare(const std::vector<std::string>& words) {
  const fs::path dir = CacheDir();
  const EngineList engines{Engines[0], Engines[1]};
  for (const std::string& word : words) {
    if (!Speakable(word) || Making().count(word) || !Resources::Find("Sound/Voice/" + word).empty()) continue;
    std::error_code ec;
    if (fs::exists(dir / (word + ".wav"), ec)) continue;
    Making()[word] = Jobs::Submit([dir, word, engines] { return MakeWav(dir, word, engines); });
  }
}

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
