// The single-instance guard over an advisory lock on a lock file.
#include "platform/sys/instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/sys/errors.h"
#include "platform/sys/paths.h"

namespace plat {

InstanceGuard::~InstanceGuard() { Release(); }

bool InstanceGuard::Acquire(const std::string& name, bool* alreadyRunning, const std::string& folder) {
  if (alreadyRunning) *alreadyRunning = false;
  Release();
  std::string dir = folder.empty() ? RuntimeDir() : folder;
  if (dir.empty() || name.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  // The guard's name becomes a file name: anything but letters, digits and
  // "_-." is replaced, so a name can never reach outside the folder.
  std::string file;
  for (char c : name) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                 c == '-' || c == '.';
    file += plain ? c : '_';
  }
  if (file[0] == '.') file[0] = '_';
  std::string native = NativePath(dir);
  if (native.back() != '/') native += '/';
  native += file + ".lock";
  // The holder removes the file as it gives the guard up: a taker that
  // locked a file the name no longer names (removed meanwhile) takes the
  // new one instead, so two takers never hold two files of one name.
  int fd = -1;
  for (int attempt = 0;; ++attempt) {
    fd = open(native.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
      SetLastErrorFromErrno();
      return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      bool busy = errno == EWOULDBLOCK;
      if (busy) {
        SetLastError(ERROR_ALREADY_EXISTS);
      } else {
        SetLastErrorFromErrno();
      }
      close(fd);
      if (alreadyRunning) *alreadyRunning = busy;
      return false;
    }
    struct stat locked, named;
    if (fstat(fd, &locked) == 0 && stat(native.c_str(), &named) == 0 && locked.st_dev == named.st_dev &&
        locked.st_ino == named.st_ino)
      break;
    close(fd);
    if (attempt >= 8) {
      SetLastError(ERROR_ALREADY_EXISTS);
      if (alreadyRunning) *alreadyRunning = true;
      return false;
    }
  }
  // The holder's process id, for whoever looks at the file.
  std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(fd, 0) == 0) {
    ssize_t w = write(fd, pid.data(), pid.size());
    (void)w;
  }
  fd_ = fd;
  path_ = FromNativePath(native);
  SetLastError(ERROR_SUCCESS);
  return true;
}

void InstanceGuard::Release() {
  if (fd_ >= 0) {
    // The file goes while it is still locked (a taker checks that the file
    // it locked still carries the name), then the lock.
    unlink(NativePath(path_).c_str());
    close(fd_);
    fd_ = -1;
  }
}

}  // namespace plat
