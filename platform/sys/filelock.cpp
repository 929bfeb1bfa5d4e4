// A writer's lock through an advisory lock on a companion lock file.
#include "platform/sys/filelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/sys/errors.h"
#include "platform/sys/paths.h"

namespace plat {

FileLock::~FileLock() { Release(); }

std::string FileLock::LockFileOf(const std::string& nativeTarget) {
  size_t slash = nativeTarget.rfind('/');
  std::string dir = slash == std::string::npos ? std::string() : nativeTarget.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? nativeTarget : nativeTarget.substr(slash + 1);
  return dir + "." + base + ".lock";
}

bool FileLock::Acquire(const std::string& target, int timeoutMs) {
  std::string native = OsPath(target);
  if (native.empty()) native = NativePath(target);
  return AcquireNative(native, timeoutMs);
}

bool FileLock::AcquireNative(const std::string& nativeTarget, int timeoutMs) {
  Release();
  if (nativeTarget.empty() || nativeTarget.back() == '/') {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  const std::string path = LockFileOf(nativeTarget);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  for (int wait = 1;; wait = wait < 50 ? wait * 2 : 50) {
    int fd;
    do fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
      return false;
    }
    int r;
    do r = flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r == 0) {
      // The holder before deletes the lock file as it gives the lock up: a
      // lock taken on a file that no longer has the name is no lock.
      struct stat held, named;
      if (fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
          held.st_ino == named.st_ino) {
        fd_ = fd;
        path_ = path;
        SetLastError(ERROR_SUCCESS);
        return true;
      }
      close(fd);
      continue;
    }
    int e = errno;
    close(fd);
    if (e != EWOULDBLOCK) {
      SetLastErrorFromErrno(e);
      return false;
    }
    if (std::chrono::steady_clock::now() >= until) {
      SetLastError(ERROR_LOCK_VIOLATION);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(wait));
  }
}

void FileLock::Release() {
  if (fd_ >= 0) {
    // Deleted while still held, so that no lock file is left beside the
    // file, and whoever waits on the old one tries again on a new one.
    unlink(path_.c_str());
    close(fd_);
    fd_ = -1;
    path_.clear();
  }
}

}  // namespace plat

namespace plat {

bool FileLock::StillNames(int fd, const std::string& nativeTarget) {
  struct stat open, named;
  return fd >= 0 && fstat(fd, &open) == 0 && stat(nativeTarget.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

}  // namespace plat
