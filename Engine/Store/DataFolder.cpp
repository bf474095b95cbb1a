#include "Engine/Store/DataFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Core/Services.h"

struct DataFolderState {
  std::string root, home, lastError;
};
DataFolderState* NewPart(DataFolderState*) { return new DataFolderState; }
void FreePart(DataFolderState* p) { delete p; }

namespace {

std::string& RootDir() { return Services::Current().dataFolder->root; }
std::string& HomeDir() { return Services::Current().dataFolder->home; }
std::string& LastErrorText() { return Services::Current().dataFolder->lastError; }

void Fail(const std::string& what, int err) {
  LastErrorText() = what + ": " + std::strerror(err);
}

// Where progress lives when the shell has not chosen a folder: the usual
// per-user data directory on desktop Linux.
std::string DefaultRoot() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/PimoWords";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/PimoWords";
  return "PimoWordsData";
}

bool EnsureDir(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return !ec;
}

std::string ParentDir(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Writes all of text, retrying interrupted and short writes. A write that
// makes no progress (a full disk) is a failure.
bool WriteAll(int fd, const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

bool PathExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Moves from -> to without ever replacing an existing file.
bool MoveNoReplace(const std::string& from, const std::string& to) {
  if (::link(from.c_str(), to.c_str()) == 0) {
    if (::unlink(from.c_str()) == 0) return true;
    ::unlink(to.c_str());  // keep exactly one copy, under the old name
    return false;
  }
  if (errno == EEXIST) return false;
  // Filesystems without hard links: check, then rename.
  if (PathExists(to)) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

void DataFolder::SetRoot(const std::string& dir) {
  RootDir() = dir;
  while (RootDir().size() > 1 && RootDir().back() == '/') RootDir().pop_back();
  HomeDir() = RootDir();
  if (!dir.empty() && !EnsureDir(RootDir())) Log::Write("Could not create the data folder " + RootDir());
}

const std::string& DataFolder::Root() {
  if (RootDir().empty()) RootDir() = Home();
  return RootDir();
}

const std::string& DataFolder::Home() {
  if (HomeDir().empty()) HomeDir() = DefaultRoot();
  return HomeDir();
}

void DataFolder::UseSubfolder(const std::string& rel) {
  RootDir() = rel.empty() ? Home() : Home() + "/" + rel;
  if (!rel.empty() && !EnsureDir(RootDir())) Log::Write("Could not create the data folder " + RootDir());
}

bool DataFolder::IsValidName(const std::string& name) {
  if (name.empty() || name == ".") return false;
  if (name.find('\0') != std::string::npos) return false;
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return false;
  if (name.find("..") != std::string::npos) return false;
  return true;
}

std::string DataFolder::PathOf(const std::string& name) {
  if (!IsValidName(name)) return "";
  return Root() + "/" + name;
}

bool DataFolder::Exists(const std::string& name) {
  std::string path = PathOf(name);
  if (path.empty()) return false;
  // Anything standing at the name counts, not only a regular file: a folder
  // or a dangling link there is a bad file to move aside, not an absent one
  // (the next save could never replace it).
  return PathExists(path);
}

std::optional<std::string> DataFolder::ReadText(const std::string& name, size_t maxBytes) {
  std::string path = PathOf(name);
  if (path.empty()) return std::nullopt;
  return ReadFile(path, maxBytes);
}

bool DataFolder::WriteText(const std::string& name, const std::string& text) {
  std::string path = PathOf(name);
  if (path.empty()) {
    LastErrorText() = "refused file name";
    return false;
  }
  EnsureDir(Root());
  // The caller logs the failure: one line, in its own words.
  return WriteFileAtomic(path, text);
}

std::string DataFolder::MoveAside(const std::string& name) {
  std::string path = PathOf(name);
  if (path.empty()) return "";
  std::string moved = MoveAsidePath(path);
  if (moved.empty()) return "";
  return moved.substr(moved.find_last_of('/') + 1);
}

std::optional<std::string> DataFolder::ReadFile(const std::string& path, size_t maxBytes) {
  // O_NONBLOCK so that a FIFO put in place of a file cannot hang the game.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    Fail("open " + path, errno);
    return std::nullopt;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<unsigned long long>(st.st_size) > maxBytes) {
    LastErrorText() = path + ": not a regular file or too large";
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  out.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  // Read until end of file, not just st_size: the file may grow meanwhile,
  // and the bound must still hold.
  for (;;) {
    if (got == out.size()) {
      if (out.size() > maxBytes) break;
      out.resize(std::min(maxBytes + 1, out.size() + 4096));
      if (got == out.size()) break;
    }
    ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("read " + path, errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (got > maxBytes) {
    LastErrorText() = path + ": too large";
    return std::nullopt;
  }
  out.resize(got);
  return out;
}

bool DataFolder::WriteFileAtomic(const std::string& path, const std::string& text) {
  if (path.empty()) {
    LastErrorText() = "empty path";
    return false;
  }
  // A writer killed mid-write left its temporary file behind; each save
  // sweeps those of its own file, so they never pile up.
  RemoveStaleTemps(path);
  static std::atomic<unsigned> counter{0};  // process-wide: temporary names never repeat within a process
  std::string temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    Fail("create " + temp, errno);
    return false;
  }
  auto abandon = [&](const std::string& what) {
    Fail(what, errno);
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  };
  if (!WriteAll(fd, text)) return abandon("write " + temp);
  if (::fsync(fd) != 0) return abandon("sync " + temp);
  if (::close(fd) != 0) {
    Fail("close " + temp, errno);
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    Fail("rename " + temp, errno);
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself must reach the disk too, or a power cut could bring
  // back the old directory entry.
  int dfd = ::open(ParentDir(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

std::string DataFolder::MoveAsidePath(const std::string& path) {
  if (path.empty() || !PathExists(path)) return "";
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string base = path + ".bad-" + stamp;
  for (int n = 0; n < 1000; ++n) {
    std::string target = n == 0 ? base : base + "-" + std::to_string(n);
    if (MoveNoReplace(path, target)) return target;
    if (errno != EEXIST) {
      Fail("move aside " + path, errno);
      return "";
    }
  }
  LastErrorText() = "move aside " + path + ": too many bad copies";
  return "";
}

void DataFolder::RemoveStaleTemps(const std::string& path) {
  std::string dir = ParentDir(path);
  std::string prefix = path.substr(path.find_last_of('/') + 1) + ".tmp-";
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  std::vector<std::string> stale;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name.rfind(prefix, 0) != 0) continue;
    // NAME.tmp-PID-N: only a writer that no longer runs can have left it.
    std::string rest = name.substr(prefix.size());
    auto dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || dash > 9) continue;
    if (rest.find_first_not_of("0123456789-") != std::string::npos) continue;
    long pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
    if (pid <= 0 || pid == ::getpid()) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    stale.push_back(dir + "/" + name);
  }
  ::closedir(d);
  for (const auto& f : stale) ::unlink(f.c_str());
}

std::string DataFolder::BackupPath(const std::string& path, int n) { return path + "." + std::to_string(n); }

bool DataFolder::WriteFileKeepingBackups(const std::string& path, const std::string& text, const TextCheck& isGood,
                                         size_t maxBytes) {
  // What the new file replaces, read before it is gone.
  std::optional<std::string> previous;
  if (PathExists(path)) previous = ReadFile(path, maxBytes);
  if (!WriteFileAtomic(path, text)) return false;
  if (!previous || *previous == text || (isGood && !isGood(*previous))) return true;
  std::string error = LastErrorText();  // the write worked: keep no stale reason
  ::unlink(BackupPath(path, kBackupCount).c_str());
  for (int n = kBackupCount - 1; n >= 1; --n) {
    if (::rename(BackupPath(path, n).c_str(), BackupPath(path, n + 1).c_str()) != 0 && errno != ENOENT)
      Log::Write("Could not keep " + BackupPath(path, n) + " as " + BackupPath(path, n + 1) + ": " +
                 std::strerror(errno));
  }
  if (!WriteFileAtomic(BackupPath(path, 1), *previous))
    Log::Write("Could not keep a backup of " + path + " (" + LastError() + ")");
  LastErrorText() = error;
  return true;
}

bool DataFolder::WriteTextKeepingBackups(const std::string& name, const std::string& text, const TextCheck& isGood,
                                         size_t maxBytes) {
  std::string path = PathOf(name);
  if (path.empty()) {
    LastErrorText() = "refused file name";
    return false;
  }
  EnsureDir(Root());
  // The caller logs the failure: one line, in its own words.
  return WriteFileKeepingBackups(path, text, isGood, maxBytes);
}

std::string DataFolder::RestoreNewestBackup(const std::string& path, const TextCheck& isGood, size_t maxBytes) {
  for (int n = 1; n <= kBackupCount; ++n) {
    std::string backup = BackupPath(path, n);
    if (!PathExists(backup)) continue;
    auto text = ReadFile(backup, maxBytes);
    if (!text || (isGood && !isGood(*text))) continue;
    if (!WriteFileAtomic(path, *text)) return "";
    return backup;
  }
  return "";
}

const std::string& DataFolder::LastError() { return LastErrorText(); }
