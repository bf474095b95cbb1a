// A small driver for the fuzz targets when they are built without libFuzzer
// (gcc, the normal test build): it feeds every seed file, then random
// mutations of them for a bounded time. A fault ends the process the usual
// way (abort, signal, sanitizer report); the input that caused it is written
// to crash-<target>-<run> in the working folder first.
//
// An input that runs longer than -timeout seconds counts as a hang and is
// saved the same way.
//
//   <target> [-seconds=S] [-seed=N] [-max_len=N] [-timeout=S] DIR_OR_FILE...
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*callback)(void));

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

// The input being run, for the crash handlers (plain globals: they must be
// readable from a signal handler).
const uint8_t* g_data = nullptr;
size_t g_size = 0;
char g_crashPath[512] = "crash-input";

void SaveCurrentInput() {
  static volatile sig_atomic_t saved = 0;
  if (saved || !g_data) return;
  saved = 1;
  int fd = ::open(g_crashPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  size_t done = 0;
  while (done < g_size) {
    ssize_t n = ::write(fd, g_data + done, g_size - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  const char msg[] = "\nfuzz: the failing input was saved\n";
  (void)!::write(2, msg, sizeof msg - 1);
}

void OnFatalSignal(int sig) {
  SaveCurrentInput();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void OnHang(int) {
  const char msg[] = "\nfuzz: an input ran past the time limit (a hang)\n";
  (void)!::write(2, msg, sizeof msg - 1);
  SaveCurrentInput();
  ::signal(SIGABRT, SIG_DFL);
  ::abort();
}

Bytes ReadFileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Byte strings the game's parsers care about: JSON punctuation, number
// edges, escapes, UTF-8 lead bytes, the driver's words.
const std::vector<std::string>& Tokens() {
  static const std::vector<std::string> t = {
      "{", "}", "[", "]", ",", ":", "\"", "\\", "\\u", "\\uD800", "\\uDC00", "\\u0000", "null", "true", "false",
      "0", "-1", "1e999", "2147483647", "2147483648", "-2147483649", "4294967296", "9223372036854775808", "0.5",
      "\n", "\r\n", "\t", " ", std::string(1, '\0'), "\xFF", "\xC3\xA9", "\xE8\x98\x8B", "\xF0\x9F\x90\xB1", "\xED\xA0\x80",
      "start ", "tap ", "get ", "key back", "setpref ", "state", "Scene_", "EnglishList", "UserLanList", "WrongCount",
      "name", "children", "pos", "size", "image", "text", "behaviours", "type", "prefab", ".."};
  return t;
}

class Mutator {
 public:
  explicit Mutator(uint32_t seed, size_t maxLen) : rng_(seed), maxLen_(maxLen) {}

  size_t Below(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(rng_) : 0; }

  void Mutate(Bytes& b, const std::vector<Bytes>& pool) {
    int steps = 1 + static_cast<int>(Below(6));
    for (int i = 0; i < steps; ++i) Step(b, pool);
    if (b.size() > maxLen_) b.resize(maxLen_);
  }

 private:
  void Step(Bytes& b, const std::vector<Bytes>& pool) {
    switch (Below(8)) {
      case 0:  // flip a bit
        if (!b.empty()) b[Below(b.size())] ^= static_cast<uint8_t>(1u << Below(8));
        break;
      case 1:  // any byte
        if (!b.empty()) b[Below(b.size())] = static_cast<uint8_t>(Below(256));
        break;
      case 2:  // insert a byte
        b.insert(b.begin() + static_cast<long>(Below(b.size() + 1)), static_cast<uint8_t>(Below(256)));
        break;
      case 3: {  // erase a run
        if (b.empty()) break;
        size_t at = Below(b.size());
        size_t n = 1 + Below(std::min<size_t>(16, b.size() - at));
        b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
        break;
      }
      case 4: {  // repeat a run
        if (b.empty()) break;
        size_t at = Below(b.size());
        size_t n = 1 + Below(std::min<size_t>(32, b.size() - at));
        Bytes run(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
        size_t times = 1 + Below(4);
        for (size_t k = 0; k < times; ++k) b.insert(b.begin() + static_cast<long>(at), run.begin(), run.end());
        break;
      }
      case 5:
      case 6: {  // a token the parsers know
        const std::string& tok = Tokens()[Below(Tokens().size())];
        b.insert(b.begin() + static_cast<long>(Below(b.size() + 1)), tok.begin(), tok.end());
        break;
      }
      case 7: {  // a piece of another seed
        const Bytes& other = pool[Below(pool.size())];
        if (other.empty()) break;
        size_t from = Below(other.size());
        size_t n = 1 + Below(other.size() - from);
        b.insert(b.begin() + static_cast<long>(Below(b.size() + 1)), other.begin() + static_cast<long>(from),
                 other.begin() + static_cast<long>(from + n));
        break;
      }
    }
  }

  std::mt19937 rng_;
  size_t maxLen_;
};

}  // namespace

int main(int argc, char** argv) {
  double seconds = 3.0;
  uint32_t seed = 1;
  size_t maxLen = 4096;
  unsigned timeout = 10;
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a.rfind("-seconds=", 0) == 0) seconds = std::atof(a.c_str() + 9);
    else if (a.rfind("-seed=", 0) == 0) seed = static_cast<uint32_t>(std::strtoul(a.c_str() + 6, nullptr, 10));
    else if (a.rfind("-max_len=", 0) == 0) maxLen = std::strtoul(a.c_str() + 9, nullptr, 10);
    else if (a.rfind("-timeout=", 0) == 0) timeout = static_cast<unsigned>(std::strtoul(a.c_str() + 9, nullptr, 10));
    else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "unknown option %s\n", a.c_str());
      return 2;
    } else inputs.push_back(a);
  }

  std::string target = fs::path(argv[0]).filename().string();
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::signal(sig, OnFatalSignal);
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(SaveCurrentInput);
  ::signal(SIGALRM, OnHang);

  std::vector<Bytes> pool;
  for (const auto& in : inputs) {
    std::error_code ec;
    if (fs::is_directory(in, ec)) {
      std::vector<fs::path> files;
      for (auto& e : fs::directory_iterator(in)) if (e.is_regular_file()) files.push_back(e.path());
      std::sort(files.begin(), files.end());  // the same order on every machine
      for (auto& f : files) pool.push_back(ReadFileBytes(f));
    } else if (fs::is_regular_file(in, ec)) {
      pool.push_back(ReadFileBytes(in));
    } else {
      std::fprintf(stderr, "%s: no such seed file or folder: %s\n", target.c_str(), in.c_str());
      return 2;
    }
  }
  if (pool.empty()) pool.emplace_back();

  long runs = 0;
  auto run = [&](const Bytes& b) {
    std::snprintf(g_crashPath, sizeof g_crashPath, "crash-%s-%ld", target.c_str(), runs);
    // A copy of exactly b.size() bytes, so that reading past the end is caught.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[b.size() ? b.size() : 1]);
    if (!b.empty()) std::memcpy(copy.get(), b.data(), b.size());
    g_data = copy.get();
    g_size = b.size();
    ::alarm(timeout);
    LLVMFuzzerTestOneInput(copy.get(), b.size());
    ::alarm(0);
    g_data = nullptr;
    ++runs;
  };

  for (const auto& b : pool) run(b);
  run(Bytes{});

  Mutator mutator(seed, maxLen);
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  Bytes current;
  while (std::chrono::steady_clock::now() < until) {
    // Mostly a fresh mutation of a seed; sometimes keep mutating the last input.
    if (current.empty() || mutator.Below(4) != 0) current = pool[mutator.Below(pool.size())];
    mutator.Mutate(current, pool);
    run(current);
  }
  std::fprintf(stderr, "%s: %zu seeds, %ld runs in %.1f s, seed %u: no fault\n", target.c_str(), pool.size(), runs,
               seconds, seed);
  return 0;
}
