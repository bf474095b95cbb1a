#include "Engine/Store/DataFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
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

#include <nlohmann/json.hpp>

#include "Engine/Core/Log.h"
#include "Engine/Core/Services.h"

struct DataFolderState {
  std::string root, home, lastError;
  // Files whose last save failed, by path, to be written with the next save.
  std::map<std::string, DataFolder::SaveItem> unsaved;
  // The crash tests' kill point (see KillAfterWrites); 0 = off.
  // PIMO_KILL_AFTER_WRITES sets it from the start.
  int killAfterWrites = 0;
  long writesDone = 0;
  // The full-disk tests' failure point: writes from this attempt on fail (0 = off).
  // PIMO_FAIL_WRITES_FROM sets it from the start.
  long writeAttempts = 0;
  long failFromAttempt = 0;
  unsigned tempSerial = 0;  // the next temporary file's number
  // Whether progress is reaching the disk: saves come from several stores,
  // the game shows one notice for all.
  bool savesFailing = false;
  unsigned saveHealthChanges = 0;
};
DataFolderState* NewPart(DataFolderState*) {
  auto* s = new DataFolderState;
  if (const char* k = std::getenv("PIMO_KILL_AFTER_WRITES"); k && *k) s->killAfterWrites = std::atoi(k);
  if (const char* f = std::getenv("PIMO_FAIL_WRITES_FROM"); f && *f && std::atoi(f) > 0) s->failFromAttempt = std::atoi(f);
  return s;
}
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

// The platform's ear for changes, set once at start (a web page's; the
// desktop has none).
DataFolder::Watcher& TheWatcher() {
  static DataFolder::Watcher watcher;
  return watcher;
}

// Reports a change of the folder when the function that made it returns,
// however it returns: a failed write has still removed its temporary file.
struct ChangeNotice {
  ChangeNotice() = default;
  ChangeNotice(const ChangeNotice&) = delete;
  ChangeNotice& operator=(const ChangeNotice&) = delete;
  ~ChangeNotice() { DataFolder::NoteChanged(); }
};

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
  const ChangeNotice notice;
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
  const ChangeNotice notice;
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
  const ChangeNotice notice;
  if (path.empty()) {
    LastErrorText() = "empty path";
    return false;
  }
  // A writer killed mid-write left its temporary file behind; each save
  // sweeps those of its own file, so they never pile up.
  RemoveStaleTemps(path);
  DataFolderState& state = *Services::Current().dataFolder;
  // A name no other writer uses: the process, then a number this writer has
  // not yet used (another game in this process may have taken it: skip on).
  std::string temp;
  int fd = -1;
  for (int tries = 0; tries < 100 && fd < 0; ++tries) {
    temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(state.tempSerial++);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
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
  ++state.writeAttempts;
  if (state.failFromAttempt > 0 && state.writeAttempts >= state.failFromAttempt) {
    errno = ENOSPC;
    return abandon("write " + temp);
  }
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
  ++state.writesDone;
  if (state.killAfterWrites > 0 && --state.killAfterWrites == 0) ::raise(SIGKILL);
  return true;
}

void DataFolder::KillAfterWrites(int n) { Services::Current().dataFolder->killAfterWrites = n; }
void DataFolder::FailWritesFrom(int n) {
  DataFolderState& s = *Services::Current().dataFolder;
  s.failFromAttempt = n > 0 ? s.writeAttempts + n : 0;
}
long DataFolder::WritesDone() { return Services::Current().dataFolder->writesDone; }

std::string DataFolder::MoveAsidePath(const std::string& path) {
  const ChangeNotice notice;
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
  const ChangeNotice notice;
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

namespace {

// Makes room for a new PATH.1: every kept copy moves down one, and the
// oldest is dropped.
void ShiftBackups(const std::string& path) {
  ::unlink(DataFolder::BackupPath(path, DataFolder::kBackupCount).c_str());
  for (int n = DataFolder::kBackupCount - 1; n >= 1; --n) {
    if (::rename(DataFolder::BackupPath(path, n).c_str(), DataFolder::BackupPath(path, n + 1).c_str()) != 0 &&
        errno != ENOENT)
      Log::Write("Could not keep " + DataFolder::BackupPath(path, n) + " as " + DataFolder::BackupPath(path, n + 1) +
                 ": " + std::strerror(errno));
  }
}

// The file a new save replaced becomes PATH.1 and the older copies move
// down one (the fifth is dropped).
void PushBackup(const std::string& path, const std::string& previous) {
  ShiftBackups(path);
  if (!DataFolder::WriteFileAtomic(DataFolder::BackupPath(path, 1), previous))
    Log::Write("Could not keep a backup of " + path + " (" + DataFolder::LastError() + ")");
}

bool WorthKeeping(const std::optional<std::string>& previous, const std::string& now,
                  const DataFolder::TextCheck& isGood) {
  return previous && *previous != now && !previous->empty() && (!isGood || isGood(*previous));
}

}  // namespace

bool DataFolder::WriteFileKeepingBackups(const std::string& path, const std::string& text, const TextCheck& isGood,
                                         size_t maxBytes) {
  const ChangeNotice notice;
  // What the new file replaces, read before it is gone.
  std::optional<std::string> previous;
  if (PathExists(path)) previous = ReadFile(path, maxBytes);
  if (!WriteFileAtomic(path, text)) return false;
  if (!WorthKeeping(previous, text, isGood)) return true;
  std::string error = LastErrorText();  // the write worked: keep no stale reason
  PushBackup(path, *previous);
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
  const ChangeNotice notice;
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

std::string DataFolder::RestoreIfMissing(const std::string& path, const TextCheck& isGood, size_t maxBytes) {
  const ChangeNotice notice;
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 || errno != ENOENT) return "";
  return RestoreNewestBackup(path, isGood, maxBytes);
}

// ---- Files the user names ---------------------------------------------------------------

// A file the user names (an export, a screenshot) replaces only a regular file: a device, a fifo, a folder or a
// link at that name (perhaps /dev/null, perhaps a link into someone else's
// files) is never renamed over.
bool DataFolder::IsReplaceableFile(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  return S_ISREG(st.st_mode);
}

// Writes it durably next to its target and renames it into place.
// Only the temporary file made here is ever removed: the target's folder
// belongs to the user, and files there that look like ours are not.
bool DataFolder::WriteUserFile(const std::string& path, const std::string& text, std::string& error) {
  const ChangeNotice notice;
  std::string temp = path + ".tmp-XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    error = "create " + temp + ": " + std::strerror(errno);
    return false;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  bool ok = ::fchmod(fd, 0644 & ~mask) == 0;
  for (size_t done = 0; ok && done < text.size();) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  if (ok) ok = ::fsync(fd) == 0;
  if (!ok) error = "write " + temp + ": " + std::strerror(errno);
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = "close " + temp + ": " + std::strerror(errno);
  }
  if (ok && !IsReplaceableFile(path)) {  // something else was put there meanwhile
    ok = false;
    error = path + ": not a regular file";
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = "rename " + temp + ": " + std::strerror(errno);
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  const std::string folder = std::filesystem::path(path).parent_path().string();
  int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}


// ---- Files written together ---------------------------------------------------

namespace {

std::string JournalPathFor(const std::string& dir) { return dir + "/" + DataFolder::kJournalName; }

std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

void SyncDir(const std::string& dir) {
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

constexpr size_t kMaxJournalBytes = 40u << 20;

}  // namespace

namespace {

// The old file kept beside its replacement until a save of several files is
// whole: a hard link, so keeping it needs no space and putting it back is a
// rename, which works on a full disk too.
std::string OldPath(const std::string& path) { return path + ".old"; }

bool KeepOld(const std::string& path, const std::optional<std::string>& previous) {
  const std::string old = OldPath(path);
  ::unlink(old.c_str());
  if (::link(path.c_str(), old.c_str()) == 0) return true;
  // Filesystems without hard links: a copy, which does need space.
  return previous && DataFolder::WriteFileAtomic(old, *previous);
}

// The kept old file becomes PATH.1 and the older copies move down one.
void PromoteOld(const std::string& path) {
  const std::string old = OldPath(path);
  ShiftBackups(path);
  if (::rename(old.c_str(), DataFolder::BackupPath(path, 1).c_str()) != 0)
    Log::Write("Could not keep a backup of " + path + ": " + std::strerror(errno));
}

}  // namespace

bool DataFolder::WriteTogether(const std::vector<FileWrite>& files) {
  const ChangeNotice notice;
  if (files.empty()) return true;
  // The journal lives beside the first file; the start-up check finishes
  // only files of that same folder (the game's are all in one).
  const std::string dir = ParentDir(files.front().path);
  std::vector<std::optional<std::string>> previous;
  std::vector<bool> existed;
  for (const auto& f : files) {
    existed.push_back(PathExists(f.path));
    previous.push_back(existed.back() ? ReadFile(f.path, f.maxBytes) : std::nullopt);
  }

  // The journal first: once it is on disk, the new texts survive a crash.
  nlohmann::json j;
  j["files"] = nlohmann::json::array();
  for (size_t i = 0; i < files.size(); ++i) {
    nlohmann::json e;
    if (ParentDir(files[i].path) == dir) e["name"] = BaseName(files[i].path);
    else e["path"] = files[i].path;
    e["text"] = files[i].text;
    if (previous[i]) e["previous"] = *previous[i];
    j["files"].push_back(std::move(e));
  }
  std::string journal;
  try {
    journal = j.dump();
  } catch (const std::exception&) {
    LastErrorText() = "text that is not UTF-8 cannot be journalled";
    return false;
  }
  const std::string journalPath = JournalPathFor(dir);
  if (!WriteFileAtomic(journalPath, journal)) return false;

  auto dropOld = [&](size_t from) {
    for (size_t k = from; k < files.size(); ++k)
      if (existed[k]) ::unlink(OldPath(files[k].path).c_str());
  };
  for (size_t i = 0; i < files.size(); ++i) {
    if (!existed[i] || KeepOld(files[i].path, previous[i])) continue;
    const std::string error = "keep " + files[i].path + ": " + std::strerror(errno);
    dropOld(0);
    ::unlink(journalPath.c_str());
    SyncDir(dir);
    LastErrorText() = error;
    return false;
  }

  for (size_t i = 0; i < files.size(); ++i) {
    if (WriteFileAtomic(files[i].path, files[i].text)) continue;
    // Undo: what was replaced goes back, no backup moved. Renames and
    // removals only, so a full disk cannot stop it.
    const std::string error = LastErrorText();
    bool whole = true;
    for (size_t k = 0; k < i; ++k) {
      const bool back = existed[k] ? ::rename(OldPath(files[k].path).c_str(), files[k].path.c_str()) == 0
                                   : (::unlink(files[k].path.c_str()) == 0 || errno == ENOENT);
      if (!back) {
        whole = false;
        Log::Write("Could not put " + files[k].path + " back: " + std::strerror(errno));
      }
    }
    dropOld(i);
    // Half new, half old: the journal stays, and the next start finishes
    // or undoes the save.
    if (whole) ::unlink(journalPath.c_str());
    SyncDir(dir);
    LastErrorText() = error;
    return false;
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (!existed[i]) continue;
    if (WorthKeeping(previous[i], files[i].text, files[i].isGood)) {
      PromoteOld(files[i].path);
    } else {
      ::unlink(OldPath(files[i].path).c_str());
    }
  }
  ::unlink(journalPath.c_str());
  SyncDir(dir);
  return true;
}

namespace {

// The journal of `dir` when it is one we wrote whole and names only files
// `checks` allows, with good texts; null otherwise (and `found` says
// whether there was one at all).
nlohmann::json ReadJournal(const std::string& dir, const std::map<std::string, DataFolder::TextCheck>& checks,
                           bool& found) {
  const std::string journalPath = JournalPathFor(dir);
  found = PathExists(journalPath);
  if (!found) return nullptr;
  auto text = DataFolder::ReadFile(journalPath, kMaxJournalBytes);
  nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!j.is_object() || !j.contains("files") || !j["files"].is_array()) return nullptr;
  for (const auto& e : j["files"]) {
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("text") ||
        !e["text"].is_string() || (e.contains("previous") && !e["previous"].is_string()))
      return nullptr;
    auto check = checks.find(e["name"].get<std::string>());
    if (check == checks.end() || (check->second && !check->second(e["text"].get<std::string>()))) return nullptr;
  }
  return j;
}

}  // namespace

std::map<std::string, std::string> DataFolder::PendingTexts(const std::string& dir,
                                                            const std::map<std::string, TextCheck>& checks) {
  bool found = false;
  const nlohmann::json j = ReadJournal(dir, checks, found);
  std::map<std::string, std::string> out;
  if (j.is_null()) return out;
  for (const auto& e : j["files"]) out[e["name"].get<std::string>()] = e["text"].get<std::string>();
  return out;
}

bool DataFolder::FinishPendingWrites(const std::string& dir, const std::map<std::string, TextCheck>& checks) {
  const ChangeNotice notice;
  const std::string journalPath = JournalPathFor(dir);
  bool found = false;
  RemoveStaleTemps(journalPath);
  const nlohmann::json j = ReadJournal(dir, checks, found);
  if (!found) return false;
  if (j.is_null()) {
    // Not one we wrote whole: leave every file as it is.
    std::string moved = MoveAsidePath(journalPath);
    Log::Write("Unfinished save " + journalPath + " cannot be read; moved to " + (moved.empty() ? "(nowhere)" : moved));
    return false;
  }
  bool all = true;
  for (const auto& e : j["files"]) {
    const std::string path = dir + "/" + e["name"].get<std::string>();
    const std::string now = e["text"].get<std::string>();
    auto current = PathExists(path) ? ReadFile(path, kMaxJournalBytes) : std::nullopt;
    if ((!current || *current != now) && !WriteFileAtomic(path, now)) all = false;
  }
  if (!all) {
    // The new texts do not fit: the old ones go back instead, from the
    // copies kept beside them or from the journal.
    const std::string error = LastErrorText();
    bool undone = true;
    for (const auto& e : j["files"]) {
      const std::string path = dir + "/" + e["name"].get<std::string>();
      bool back;
      if (PathExists(OldPath(path))) {
        back = ::rename(OldPath(path).c_str(), path.c_str()) == 0;
      } else if (e.contains("previous")) {
        auto current = PathExists(path) ? ReadFile(path, kMaxJournalBytes) : std::nullopt;
        const std::string prev = e["previous"].get<std::string>();
        back = (current && *current == prev) || WriteFileAtomic(path, prev);
      } else {
        back = ::unlink(path.c_str()) == 0 || errno == ENOENT;
      }
      undone = undone && back;
    }
    if (!undone) {
      Log::Write("Unfinished save " + journalPath + " could not be completed (" + error + "); kept for the next start");
      return true;
    }
    ::unlink(journalPath.c_str());
    SyncDir(dir);
    Log::Write("Undid an interrupted save in " + dir + " (" + error + ")");
    return true;
  }
  for (const auto& e : j["files"]) {
    const std::string path = dir + "/" + e["name"].get<std::string>();
    const std::string now = e["text"].get<std::string>();
    const bool kept = PathExists(OldPath(path));
    if (e.contains("previous")) {
      const std::string prev = e["previous"].get<std::string>();
      auto newest = ReadFile(BackupPath(path, 1), kMaxJournalBytes);
      const auto& check = checks.find(e["name"].get<std::string>())->second;
      if ((!newest || *newest != prev) && WorthKeeping(prev, now, check)) {
        if (kept) {
          PromoteOld(path);
        } else {
          PushBackup(path, prev);
        }
      }
    }
    ::unlink(OldPath(path).c_str());
  }
  ::unlink(journalPath.c_str());
  SyncDir(dir);
  Log::Write("Finished an interrupted save in " + dir);
  return true;
}

// ---- Saves that wait for the disk ----------------------------------------------------

bool DataFolder::SaveProgress(std::vector<SaveItem> items) {
  auto& unsaved = Services::Current().dataFolder->unsaved;
  std::vector<SaveItem> all = items;
  for (const auto& [path, kept] : unsaved) {
    bool given = false;
    for (const auto& item : items) given = given || item.file.path == path;
    if (given) continue;
    SaveItem again = kept;
    if (again.again) again.file = again.again();
    all.push_back(std::move(again));
  }
  bool ok;
  if (all.size() == 1) {
    ok = WriteFileKeepingBackups(all[0].file.path, all[0].file.text, all[0].file.isGood, all[0].file.maxBytes);
  } else {
    std::vector<FileWrite> files;
    for (const auto& item : all) files.push_back(item.file);
    ok = WriteTogether(files);
  }
  if (!ok) {
    for (auto& item : items) unsaved[item.file.path] = std::move(item);
    ReportSave(false);
    return false;
  }
  for (const auto& item : all) {
    unsaved.erase(item.file.path);
    if (item.saved) item.saved(item.file.text);
  }
  ReportSave(true);
  return true;
}

void DataFolder::KeepUnsaved(SaveItem item) {
  auto& unsaved = Services::Current().dataFolder->unsaved;
  const std::string path = item.file.path;
  unsaved[path] = std::move(item);
}

bool DataFolder::AnyUnsaved() { return Services::Any() && !Services::Current().dataFolder->unsaved.empty(); }

bool DataFolder::IsUnsaved(const std::string& path) {
  return Services::Any() && Services::Current().dataFolder->unsaved.count(path) != 0;
}

void DataFolder::ForgetUnsaved(const void* owner) {
  if (!owner || !Services::Any()) return;
  auto& unsaved = Services::Current().dataFolder->unsaved;
  for (auto it = unsaved.begin(); it != unsaved.end();) {
    if (it->second.owner == owner)
      it = unsaved.erase(it);
    else
      ++it;
  }
}

// ---- Save health -----------------------------------------------------------------

void DataFolder::ReportSave(bool ok) {
  // A save that worked while another file still waits is no news yet.
  if (ok && AnyUnsaved()) ok = false;
  DataFolderState& s = *Services::Current().dataFolder;
  if (ok == !s.savesFailing) return;
  s.savesFailing = !ok;
  ++s.saveHealthChanges;
}
void DataFolder::RemindSavesFailing() {
  DataFolderState& s = *Services::Current().dataFolder;
  if (!s.savesFailing) return;
  ++s.saveHealthChanges;
}
bool DataFolder::SavesFailing() { return Services::Current().dataFolder->savesFailing; }
unsigned DataFolder::SaveHealthChanges() { return Services::Current().dataFolder->saveHealthChanges; }

namespace {
std::function<bool()> g_settled;
}

bool DataFolder::Settled() { return !g_settled || g_settled(); }
void DataFolder::SetSettledCheck(std::function<bool()> check) { g_settled = std::move(check); }

void DataFolder::SetWatcher(Watcher watcher) { TheWatcher() = std::move(watcher); }
void DataFolder::NoteChanged() {
  if (TheWatcher().changed) TheWatcher().changed();
}
void DataFolder::NoteMadeForPlayer(const std::string& path) {
  NoteChanged();
  if (TheWatcher().madeForPlayer) TheWatcher().madeForPlayer(path);
}

const std::string& DataFolder::LastError() { return LastErrorText(); }

// ---- One game per folder ------------------------------------------------------------

FolderLock::~FolderLock() { Release(); }

FolderLock::Result FolderLock::Acquire(const std::string& dir) {
  const ChangeNotice notice;
  Release();
  EnsureDir(dir);
  // The folder itself: it is there whenever there is progress to guard, and
  // nobody else's file can stand in its way.
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Result::Unavailable;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    return err == EWOULDBLOCK ? Result::Busy : Result::Unavailable;
  }
  // The lock file as well, for a game of an earlier version that locks only
  // that; one that cannot be opened (a folder in its place, a link) is left
  // alone.
  const std::string path = dir + "/" + kLockName;
  // Opened to read only: a lock needs no more, and a game that holds no file
  // open for writing lets its folder be made read-only under it.
  int file = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (file >= 0 && ::flock(file, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(file);
    file = -1;
    if (err == EWOULDBLOCK) {
      ::close(fd);
      return Result::Busy;
    }
  }
  fd_ = fd;
  fileFd_ = file;
  dir_ = dir;
  struct stat st;
  wakeSeen_ = ::stat((dir_ + "/" + kWakeName).c_str(), &st) == 0 ? static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec : 0;
  return Result::Locked;
}

void FolderLock::Release() {
  if (fileFd_ >= 0) {
    ::flock(fileFd_, LOCK_UN);
    ::close(fileFd_);
    fileFd_ = -1;
  }
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

void FolderLock::AskToWake(const std::string& dir) {
  const ChangeNotice notice;
  const std::string path = dir + "/" + kWakeName;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return;
  ::futimens(fd, nullptr);
  ::close(fd);
}

bool FolderLock::WakeAsked() {
  if (fd_ < 0) return false;
  struct stat st;
  if (::stat((dir_ + "/" + kWakeName).c_str(), &st) != 0) return false;
  const long long seen = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  if (seen == wakeSeen_) return false;
  wakeSeen_ = seen;
  return true;
}
