// The persistent data folder: whole-file text reads and durable writes.
// Names are plain file names inside the folder (no separators, no "..").
// Until SetRoot is called the folder is $XDG_DATA_HOME/PimoWords (or
// ~/.local/share/PimoWords). Writes go to a temporary file beside the
// target, are synced and then renamed over it; a failed or short write
// (a full disk) removes the temporary file and leaves the old one alone.
#pragma once
#include <functional>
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

  // Why the last read, write or move failed, for the caller's log line.
  static const std::string& LastError();
};
