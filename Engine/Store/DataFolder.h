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
  // until every file is in place. Before anything is replaced, each old
  // file is kept as PATH.old (a hard link, so it needs no space), which
  // makes undoing a rename: a write that fails puts back what it already
  // replaced and leaves the backups as they were. Once all are written each
  // replaced file becomes its newest backup, as WriteFileKeepingBackups
  // does. The journal goes only once the folder is whole, old or new.
  struct FileWrite {
    std::string path;
    std::string text;
    TextCheck isGood;
    size_t maxBytes = 8u << 20;
  };
  static bool WriteTogether(const std::vector<FileWrite>& files);
  // Completes an interrupted WriteTogether in `dir`: `checks` names the
  // files it may write and how to tell their text is good. When the new
  // texts cannot all be written (a full disk), the old files are put back
  // instead. Returns false when there was nothing to finish.
  static bool FinishPendingWrites(const std::string& dir, const std::map<std::string, TextCheck>& checks);
  // What FinishPendingWrites would bring the files of `dir` to, without
  // touching anything: file name -> new text. Empty when there is no
  // journal, or one that is not ours.
  static std::map<std::string, std::string> PendingTexts(const std::string& dir,
                                                         const std::map<std::string, TextCheck>& checks);
  static constexpr const char* kJournalName = "pending-save.json";

  // A main file that is missing (or a link to nothing) while a good backup
  // exists: the newest good backup is put in its place. Returns the backup
  // used, "" when there was nothing to restore (a first start).
  static std::string RestoreIfMissing(const std::string& path, const TextCheck& isGood, size_t maxBytes = 8u << 20);

  // One save of progress: the given files and every file whose own save
  // failed earlier, written as one (WriteTogether when there is more than
  // one, with backups). On success each file's `saved` is told the text
  // that is now on disk; on failure the given files are kept unsaved, and
  // the next save of anything writes them again with its own, until they
  // are on disk. `again` gives a kept file's text as it is by then.
  struct SaveItem {
    FileWrite file;
    const void* owner = nullptr;  // ForgetUnsaved(owner) drops what it kept
    std::function<FileWrite()> again;
    std::function<void(const std::string& text)> saved;
  };
  static bool SaveProgress(std::vector<SaveItem> items);
  // Marks a file unsaved without trying to write it (what is in memory is
  // known to be newer than the disk): the next save writes it.
  static void KeepUnsaved(SaveItem item);
  // True while some file's last save failed and no later one got it down.
  static bool AnyUnsaved();
  static bool IsUnsaved(const std::string& path);
  // For an owner that goes away (or points elsewhere): its kept files are
  // no longer saved for it.
  static void ForgetUnsaved(const void* owner);

  // Whether the player's progress reached the disk at the last save. Every
  // save of progress reports here; the game tells the player when this
  // turns bad and again when it is good again -- and it is good only once
  // nothing is left unsaved.
  static void ReportSave(bool ok);
  // Shows the "cannot save" notice again (a player asked for something
  // that has to wait until saving works).
  static void RemindSavesFailing();
  static bool SavesFailing();
  static unsigned SaveHealthChanges();  // goes up each time SavesFailing() flips
  // Whether every write so far is where it lasts. On the desktop a write is
  // durable when it returns; in a web page the folder lives in memory and is
  // copied to the browser's storage a moment later, and a screen that says
  // "done" (a purchase, a round's result) waits for that copy.
  static bool Settled();
  static void SetSettledCheck(std::function<bool()> check);

  // What the platform hears of the folder. In a web page the folder lives in
  // memory, and the page copies it to the browser's storage once it hears
  // that something changed; a file made for the player (a progress export, a
  // picture of the parents' page) is offered to them as a download, since a
  // file inside the page's storage helps nobody. The desktop sets neither.
  // Every write of this class reports itself; code that changes the folder
  // by other means (renaming a folder, a picture the renderer writes) calls
  // NoteChanged when it is done.
  struct Watcher {
    std::function<void()> changed;
    std::function<void(const std::string& path)> madeForPlayer;
  };
  static void SetWatcher(Watcher watcher);
  static void NoteChanged();
  // PATH was written for the player to take away (also a change).
  static void NoteMadeForPlayer(const std::string& path);

  // For crash tests: the process kills itself (SIGKILL) right after the
  // n-th durable write from now is in place (0 = never).
  static void KillAfterWrites(int n);
  static long WritesDone();  // durable writes completed since start
  // For tests of a full disk: the n-th durable write from now and every
  // one after it fail as on a full disk (renames and removals still work),
  // until this is called again with 0.
  static void FailWritesFrom(int n);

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
  // The lock is taken on the folder itself, which is always there, and on
  // the lock file beside it when that can be opened (games of earlier
  // versions lock only that). Busy when another process holds either;
  // Unavailable when the folder cannot be opened or locked at all: then
  // there is no telling whether another game runs, and none must start.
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
  int fd_ = -1;      // the folder
  int fileFd_ = -1;  // the lock file, when it could be opened
  std::string dir_;
  long long wakeSeen_ = 0;
};
