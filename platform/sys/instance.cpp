// The single-instance guard over an advisory lock on a lock file.
#include "platform/sys/instance.h"

#include <fcntl.h>
#include <sys/file.h>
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
  int fd = open(native.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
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
    close(fd_);  // drops the lock; the file stays so no one races on its creation
    fd_ = -1;
  }
}

}  // namespace plat
