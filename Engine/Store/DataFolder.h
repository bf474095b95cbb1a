// The persistent data folder: whole-file text reads and durable writes.
// Names are plain file names inside the folder (no separators, no "..").
// Until SetRoot is called the folder is $XDG_DATA_HOME/PimoWords (or
// ~/.local/share/PimoWords). Writes go to a temporary file beside the
// target, are synced and then renamed over it; a failed or short write
// (a full disk) removes the temporary file and leaves the old one alone.
#pragma once
#include <functional>
#include <map>
#include <vector>
#include <optional>
#include <string>

class DataFolder {
 public:
  static void SetRoot(const std::string& dir);  // created if missing; also the home folder
  static const std::string& Root();
  // The folder SetRoot chose, whatever subfolder is in use.
  static const std::string& Home();
  // Names resolve inside Home()/rel from now on ("" = Home() itself); the
  // subfolder is created if missing. Each player profile has its own.
  static void UseSubfolder(const std::string& rel);
  static std::string PathOf(const std::string& name);  // "" for a refused name

  // True when anything stands at the name (a file, or a folder or link in its
  // place); ReadText then says whether it can be read.
  static bool Exists(const std::string& name);
  // The whole file, or nothing when it is missing, unreadable or larger than maxBytes.
  static std::optional<std::string> ReadText(const std::string& name, size_t maxBytes = 8u << 20);
  // Temporary file, flush, rename: the old file stays intact on any failure.
  // Logs nothing: on false, LastError() says why, for the caller's one line.
  static bool WriteText(const std::string& name, const std::string& text);
  // Moves a bad file aside as NAME.bad-YYYYMMDD-HHMMSS[-n]; returns the new name or "".
  static std::string MoveAside(const std::string& name);

  // The same for any path (used by the settings store).
  static bool WriteFileAtomic(const std::string& path, const std::string& text);
  static std::string MoveAsidePath(const std::string& path);
  static std::optional<std::string> ReadFile(const std::string& path, size_t maxBytes = 8u << 20);

  // False for "", ".", and names holding '/', '\\', ".." or NUL.
  static bool IsValidName(const std::string& name);
  // Deletes PATH.tmp-* files left by writers that were killed mid-write
  // (their process is gone); the real file is never touched.
  static void RemoveStaleTemps(const std::string& path);
  // Kept versions of a file: PATH.1 (the newest) .. PATH.5 (the oldest).
  static constexpr int kBackupCount = 5;
  using TextCheck = std::function<bool(const std::string& text)>;
  static std::string BackupPath(const std::string& path, int n);
  // WriteFileAtomic, then, only when the new file is in place, the file it
  // replaced becomes PATH.1 and the older copies move down one (the fifth is
  // dropped) -- unless that file is missing, fails `isGood` or holds the
  // same text (then the backups stay as they are). A failed write touches no
  // backup. Like WriteText, the name form leaves logging a failure to its caller.
  static bool WriteFileKeepingBackups(const std::string& path, const std::string& text, const TextCheck& isGood,
                                      size_t maxBytes = 8u << 20);
  static bool WriteTextKeepingBackups(const std::string& name, const std::string& text, const TextCheck& isGood,
                                      size_t maxBytes = 8u << 20);
  // For a current file that was found unreadable and moved aside: copies the
  // newest backup that `isGood` accepts back to PATH (backups that fail it
  // are skipped) and returns that backup's path, or "" when none would do.
  static std::string RestoreNewestBackup(const std::string& path, const TextCheck& isGood,
                                         size_t maxBytes = 8u << 20);

  // A file at a path the user chose, outside the data folder (an export, a
  // screenshot): written through a temporary file of its own, which is the
  // only file ever removed there, and renamed only over a regular file or
  // nothing (never over a device, a fifo, a folder or a link).
  static bool WriteUserFile(const std::string& path, const std::string& text, std::string& error);
  static bool IsReplaceableFile(const std::string& path);

  // Several files of one folder replaced as one: after a crash at any
  // point either all of them hold their new text or, once the folder is
  // opened again (FinishPendingWrites), they are brought there. A journal
  // (`kJournalName` in the folder of the first file) holds the new texts
  // until every file is in place. Each replaced file becomes its newest
  // backup, as WriteFileKeepingBackups does, but only once all are written:
  // a write that fails puts back what it already replaced and leaves the
  // backups as they were.
  struct FileWrite {
    std::string path;
    std::string text;
    TextCheck isGood;
    size_t maxBytes = 8u << 20;
  };
  static bool WriteTogether(const std::vector<FileWrite>& files);
  // Completes an interrupted WriteTogether in `dir`: `checks` names the
  // files it may write and how to tell their text is good. Returns false
  // when there was nothing to finish.
  static bool FinishPendingWrites(const std::string& dir, const std::map<std::string, TextCheck>& checks);
  static constexpr const char* kJournalName = "pending-save.json";

  // A main file that is missing (or a link to nothing) while a good backup
  // exists: the newest good backup is put in its place. Returns the backup
  // used, "" when there was nothing to restore (a first start).
  static std::string RestoreIfMissing(const std::string& path, const TextCheck& isGood, size_t maxBytes = 8u << 20);

  // Whether the player's progress reached the disk at the last save. Every
  // save of progress reports here; the game tells the player when this
  // turns bad and again when it is good again.
  static void ReportSave(bool ok);
  static bool SavesFailing();
  static unsigned SaveHealthChanges();  // goes up each time SavesFailing() flips
  // Whether every write so far is where it lasts. On the desktop a write is
  // durable when it returns; in a web page the folder lives in memory and is
  // copied to the browser's storage a moment later, and a screen that says
  // "done" (a purchase, a round's result) waits for that copy.
  static bool Settled();
  static void SetSettledCheck(std::function<bool()> check);

  // For crash tests: the process kills itself (SIGKILL) right after the
  // n-th durable write from now is in place (0 = never).
  static void KillAfterWrites(int n);
  static long WritesDone();  // durable writes completed since start

  // Why the last read, write or move failed, for the caller's log line.
  static const std::string& LastError();
};

// One running game per data folder: an advisory lock on a file in it,
// held for as long as the object lives (and dropped by the system when the
// process dies, however it dies).
class FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  // False when another process holds the folder (or the lock file cannot be
  // made: then the game still runs, as it did before locks).
  enum class Result { Locked, Busy, Unavailable };
  Result Acquire(const std::string& dir);
  void Release();
  bool Held() const { return fd_ >= 0; }
  // A second start asks the running game to show itself: it touches the
  // wake file, which the running game watches.
  static void AskToWake(const std::string& dir);
  // True once each time the wake file was touched since the last call.
  bool WakeAsked();
  static constexpr const char* kLockName = ".pimo.lock";
  static constexpr const char* kWakeName = ".pimo.wake";

 private:
  int fd_ = -1;
  std::string dir_;
  long long wakeSeen_ = 0;
};
