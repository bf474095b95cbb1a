// The game as a child process, spoken to through its script driver: for
// tests that kill it, or run two at once on one data folder.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class Child {
 public:
  explicit Child(const std::string& dataDir, std::vector<std::string> extra = {}) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      const int devnull = open("/dev/null", O_WRONLY);
      if (devnull >= 0) dup2(devnull, 2);
      close(in[1]);
      close(out[0]);
      setenv("SDL_VIDEODRIVER", "dummy", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      std::vector<std::string> args = {PIMO_BINARY, "--headless", "--data-dir", dataDir, "--resources",
                                       PIMO_SOURCE_DIR "/Resources", "--script", "-"};
      args.insert(args.end(), extra.begin(), extra.end());
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(PIMO_BINARY, argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
  }
  ~Child() {
    Kill();
    if (to_) fclose(to_);
    if (from_) fclose(from_);
  }
  bool Running() const { return pid_ > 0 && to_ && from_; }
  void Send(const std::string& line) {
    std::fputs((line + "\n").c_str(), to_);
    std::fflush(to_);
  }
  // The next JSON answer (log lines the game echoes are skipped); null at end of output.
  nlohmann::json Read() {
    char* buf = nullptr;
    size_t cap = 0;
    nlohmann::json j;
    while (getline(&buf, &cap, from_) > 0) {
      if (buf[0] != '{') continue;
      j = nlohmann::json::parse(buf, nullptr, false);
      break;
    }
    std::free(buf);
    return j;
  }
  // True when an answer is waiting to be read: the game has finished the last command.
  bool AnswerWaiting() const {
    pollfd p{fileno(from_), POLLIN, 0};
    return poll(&p, 1, 0) > 0;
  }
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    Reap();
  }
  // Waits for the child to end by itself; its exit status (128 + signal
  // number when a signal ended it).
  int Wait() {
    if (to_) {
      fclose(to_);
      to_ = nullptr;
    }
    return Reap();
  }

 private:
  int Reap() {
    if (pid_ <= 0) return status_;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    status_ = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    return status_;
  }
  int status_ = -1;
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};

