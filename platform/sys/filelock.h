#pragma once
// A writer's lock on a file that is replaced whole (written to a scratch file
// and renamed over it): an advisory lock on a companion lock file beside it,
// ".<name>.lock", which outlives every replacement of the file itself. A
// writer holds it for its whole read-modify-write, so two processes (or two
// objects of one process) changing one file take turns instead of writing
// over each other's changes. The system drops the lock when the holder ends,
// even by a crash. The holder deletes the lock file as it gives the lock up
// (a taker checks that the file it locked still carries the name), so only a
// crashed holder leaves one, which the next taker uses.
//
// Readers take no lock: the file they see is always whole.

#include <string>

namespace plat {

class FileLock {
 public:
  FileLock() = default;
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock of target (a platform text), waiting up to timeoutMs for
  // another holder to give it up. False with ERROR_LOCK_VIOLATION when the
  // lock stayed held that long; false with the cause when the lock file
  // cannot be made (a folder without write access: there is then no one to
  // take turns with through it, and the caller decides).
  bool Acquire(const std::string& target, int timeoutMs = 15000);
  // The same on a file-system path.
  bool AcquireNative(const std::string& nativeTarget, int timeoutMs = 15000);
  void Release();
  bool Held() const { return fd_ >= 0; }

  // The lock file of a target (file-system path).
  static std::string LockFileOf(const std::string& nativeTarget);
  // True when the file-system path still names the file open as fd: no
  // writer has replaced it since it was opened. A writer that changes a file
  // in place checks this under the lock before it writes.
  static bool StillNames(int fd, const std::string& nativeTarget);

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace plat
