// Files through handles and by name.
//
// Share modes: each open handle holds read locks (open-file-description
// locks, so they belong to the handle, not to the process) on four bytes far
// beyond any real data: "has read access", "has write access", "denies
// read", "denies write". An open first asks whether another handle denies
// what it wants or wants what it denies, then takes its own bytes. The locks
// vanish with the handle, also when a process dies.
#include "platform/sys/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/statvfs.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <random>
#include <unordered_map>
#include <vector>

#include "platform/sys/errors.h"
#include "platform/sys/native_io.h"
#include "platform/sys/paths.h"

namespace plat {

namespace {

// The offsets sit near the top of the signed 64-bit range, so off_t must be 64 bits wide. A lock
// may lie past the end of a file and does not make it grow. Each fact has a byte of its own, so
// each can be locked and asked about apart from the others.
constexpr off_t kLockBase = 0x7FFFFFFF00000000LL;
constexpr off_t kHasRead = kLockBase + 0, kHasWrite = kLockBase + 1;
constexpr off_t kDenyRead = kLockBase + 2, kDenyWrite = kLockBase + 3;

// Makes the conflict check and the taking of the bytes one step among the threads of this process.
// It also guards gLockFds.
std::mutex gLockMutex;
// Handles opened write-only hold their share locks through a second,
// read-only descriptor of the same file.
std::unordered_map<int, int> gLockFds;

// Asks whether a write lock on the byte could be had; a write lock collides even with a shared
// one, so any holder shows up. The kernel sets l_type to F_UNLCK when nothing is in the way. Locks
// of fd's own open file description never count. A query that fails reads as "not held". The
// struct must start zeroed, because the F_OFD commands demand l_pid 0.
bool LockHeldByOther(int fd, off_t at) {
  struct flock fl{};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = at;
  fl.l_len = 1;
  if (fcntl(fd, F_OFD_GETLK, &fl) != 0) return false;
  return fl.l_type != F_UNLCK;
}

// A shared lock, so any number of handles can hold the same byte at once, for instance many
// readers on kHasRead. The kernel grants it only on a descriptor open for reading, and F_OFD_SETLK
// does not wait.
bool TakeByte(int fd, off_t at) {
  struct flock fl{};
  fl.l_type = F_RDLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = at;
  fl.l_len = 1;
  return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// True when another handle's share mode forbids access, or another handle
// holds access that deny forbids. fd must be readable.
bool ShareConflict(int fd, uint32_t access, uint32_t deny) {
  // The first two lines test the wanted access against what others deny, the last two what this
  // open denies against the access others have. Example: a handle opened with deny = kShareWrite
  // holds kDenyWrite, so a later open with kAccessWrite stops at the second line.
  if ((access & kAccessRead) && LockHeldByOther(fd, kDenyRead)) return true;
  if ((access & kAccessWrite) && LockHeldByOther(fd, kDenyWrite)) return true;
  if ((deny & kShareRead) && LockHeldByOther(fd, kHasRead)) return true;
  if ((deny & kShareWrite) && LockHeldByOther(fd, kHasWrite)) return true;
  return false;
}

// Checks the share modes and takes this handle's locks. False with
// ERROR_SHARING_VIOLATION on a conflict.
bool ApplyShare(int fd, int accmode, uint32_t access, uint32_t share) {
  // What the caller does not share it denies: share = kShareRead gives deny = kShareWrite, and
  // share = 0 denies both.
  uint32_t deny = ~share & kShareReadWrite;
  if (access == kAccessNone && deny == 0) return true;
  int lockFd = fd;
  // Opening the /proc entry makes a new open file description of the same file, even if its name
  // has changed or gone by now. Its locks are therefore separate from fd's and last until lockFd
  // is closed.
  if (accmode == O_WRONLY) {
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    lockFd = open(self.c_str(), O_RDONLY | O_CLOEXEC);
    if (lockFd < 0) return true;  // cannot take read locks: the handle goes unguarded
  }
  // Held from the check through the last TakeByte; otherwise two threads could both find no
  // conflict and then both take contradicting bytes.
  std::lock_guard<std::mutex> g(gLockMutex);
  if (ShareConflict(lockFd, access, deny)) {
    if (lockFd != fd) close(lockFd);
    SetLastError(ERROR_SHARING_VIOLATION);
    return false;
  }
  if (access & kAccessRead) TakeByte(lockFd, kHasRead);
  if (access & kAccessWrite) TakeByte(lockFd, kHasWrite);
  if (deny & kShareRead) TakeByte(lockFd, kDenyRead);
  if (deny & kShareWrite) TakeByte(lockFd, kDenyWrite);
  // CloseHandle looks this entry up. Without it the second descriptor would stay open and its
  // share locks would outlive the handle.
  if (lockFd != fd) gLockFds[fd] = lockFd;
  return true;
}

// True when an open of an existing file for access (sharing everything)
// would meet a sharing violation.
bool PathShareConflict(const std::string& native, uint32_t access) {
  // O_NONBLOCK keeps the open from hanging on a pipe that has no writer. A file that cannot be
  // opened for reading counts as free of conflict.
  int fd = open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  bool c;
  {
    std::lock_guard<std::mutex> g(gLockMutex);
    c = ShareConflict(fd, access, 0);
  }
  // Closing this probe leaves the locks of other handles alone, since they belong to their own
  // open file descriptions. Classic per-process record locks would be lost here.
  close(fd);
  return c;
}

// Times travel through this layer as nanoseconds since the Unix epoch in a signed 64-bit value; Ts
// is the inverse.
int64_t Ns(const struct timespec& t) { return int64_t(t.tv_sec) * 1000000000LL + t.tv_nsec; }
struct timespec Ts(int64_t ns) {
  struct timespec t;
  t.tv_sec = static_cast<time_t>(ns / 1000000000LL);
  t.tv_nsec = static_cast<long>(ns % 1000000000LL);
  // Division rounds toward zero, so a time before 1970 leaves a negative remainder, which the
  // kernel rejects. For ns = -1 the parts are 0 s and -1 ns; the correction makes them -1 s and
  // 999999999 ns.
  if (t.tv_nsec < 0) {
    t.tv_nsec += 1000000000L;
    t.tv_sec -= 1;
  }
  return t;
}

// Ignores trailing slashes: "/a/b/" gives "b". For "/" and for an empty text the result is empty,
// which SweepScratchSiblingsNative relies on.
std::string BaseName(const std::string& native) {
  size_t end = native.size();
  while (end > 1 && native[end - 1] == '/') --end;
  size_t s = native.rfind('/', end - 1);
  return native.substr(s == std::string::npos ? 0 : s + 1, end - (s == std::string::npos ? 0 : s + 1));
}

// Unlike BaseName it does not skip trailing slashes: "/a/b/" gives "/a/b", not "/a". Callers that
// may get such a name strip the slashes first. A bare name gives "." and "/name" gives "/".
std::string DirName(const std::string& native) {
  size_t s = native.rfind('/');
  if (s == std::string::npos) return ".";
  if (s == 0) return "/";
  return native.substr(0, s);
}

// Attributes are derived, not stored: the kind comes from the mode, read-only means that nobody
// has a write bit, and hidden means a name with a leading dot. Sockets, pipes, devices and
// unresolved links count as system.
uint32_t AttributesOf(const std::string& native, const struct stat& st) {
  uint32_t a = 0;
  std::string base = BaseName(native);
  if (S_ISDIR(st.st_mode))
    a |= kAttrDirectory;
  else if (S_ISREG(st.st_mode))
    a |= kAttrArchive;
  else
    a |= kAttrSystem;
  if ((st.st_mode & 0222) == 0) a |= kAttrReadOnly;
  if (!base.empty() && base[0] == '.' && base != "." && base != "..") a |= kAttrHidden;
  return a ? a : kAttrNormal;
}

// The change time stands in as the creation time and is replaced when the file system can tell the
// real birth time.
FileTimes TimesOf(int fd, const struct stat& st) {
  FileTimes t;
  t.lastAccess = Ns(st.st_atim);
  t.lastWrite = Ns(st.st_mtim);
  t.creation = Ns(st.st_ctim);
  struct statx sx;
  // AT_EMPTY_PATH makes statx describe fd itself, which works on an O_PATH descriptor too. The
  // mask has to be tested because statx succeeds even where no birth time is recorded.
  if (fd >= 0 && statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME))
    t.creation = int64_t(sx.stx_btime.tv_sec) * 1000000000LL + sx.stx_btime.tv_nsec;
  return t;
}

// A write may take fewer bytes than asked, so the loop goes on from where it stopped. On failure
// errno holds the cause for the caller to translate; a write that takes nothing is turned into
// ENOSPC, which also keeps the loop from spinning.
bool WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (w == 0) {
      errno = ENOSPC;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// A fresh name beside target for writing a replacement (see
// CreateScratchSiblingNative).
int CreateSibling(const std::string& target, mode_t mode, std::string* tmp) {
  return CreateScratchSiblingNative(target, mode, tmp);
}

// Leaves the cause in errno, with EEXIST whenever the new name is taken; CopyFileEx and MoveFile
// test for that value. link refuses an existing name by itself, which is why it is tried before a
// plain rename.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // The file system cannot refuse a replace by itself: link, then unlink.
  if (link(from.c_str(), to.c_str()) != 0) {
    if (errno == EEXIST) return false;
    // lstat rather than stat, so that a symbolic link pointing nowhere also counts as a taken
    // name.
    struct stat st;
    if (lstat(to.c_str(), &st) == 0) {
      errno = EEXIST;
      return false;
    }
    return rename(from.c_str(), to.c_str()) == 0;
  }
  unlink(from.c_str());
  return true;
}

}  // namespace

// Looks at the name, opens it, takes the share locks, and only then empties the file if the
// disposition asks for it. The handle returned is the plain descriptor, but it has to be given
// back through CloseHandle, which knows about the extra lock descriptor. A folder is refused with
// ERROR_ACCESS_DENIED.
FileHandle CreateFile(const std::string& name, uint32_t access, uint32_t share, Disposition disp) {
  if (name.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return kInvalidHandle;
  }
  access &= kAccessReadWrite;
  std::string native = OsPath(name);
  struct stat st;
  // Remembered from before the open, since O_CREAT would hide whether the file was there already.
  // The clean-up after a conflict and the last error on success depend on it.
  bool existed = stat(native.c_str(), &st) == 0;
  if (existed && S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return kInvalidHandle;
  }
  int accmode = access == kAccessReadWrite ? O_RDWR : access == kAccessWrite ? O_WRONLY : O_RDONLY;
  int flags = O_CLOEXEC;
  // Emptying waits until the share check has passed. O_TRUNC would wipe the file during the open,
  // even when another handle denies writing and this call then fails.
  bool truncate = false;
  switch (disp) {
    case Disposition::CreateNew: flags |= O_CREAT | O_EXCL; break;
    case Disposition::CreateAlways: flags |= O_CREAT; truncate = true; break;
    case Disposition::OpenExisting: break;
    case Disposition::OpenAlways: flags |= O_CREAT; break;
    case Disposition::TruncateExisting:
      if (!(access & kAccessWrite)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return kInvalidHandle;
      }
      truncate = true;
      break;
  }
  if (truncate && !(access & kAccessWrite)) accmode = O_RDWR;  // truncation needs write access
  int fd;
  // With no access wanted and nothing to create or empty, O_PATH opens the file without needing
  // any permission on the file itself. Such a handle can be asked for size and times but neither
  // read nor written.
  if (access == kAccessNone && !(flags & O_CREAT) && !truncate)
    fd = open(native.c_str(), O_PATH | O_CLOEXEC);
  else
    fd = open(native.c_str(), flags | accmode, 0666);
  if (fd < 0) {
    int e = errno;
    // EEXIST arises here from O_EXCL, that is from CreateNew on a name that exists.
    if (e == EEXIST)
      SetLastError(ERROR_FILE_EXISTS);
    else if (e == ENOENT && (flags & O_CREAT))
      SetLastError(ERROR_PATH_NOT_FOUND);  // the folder is missing
    else
      SetLastErrorFromErrno(e);
    return kInvalidHandle;
  }
  if (access != kAccessNone || (~share & kShareReadWrite)) {
    int lockMode = accmode;
    if (!ApplyShare(fd, lockMode, access, share & kShareReadWrite)) {
      // A plain close is enough: ApplyShare closes its second descriptor itself on a conflict and
      // has recorded nothing in gLockFds.
      close(fd);
      if (!existed) unlink(native.c_str());
      SetLastError(ERROR_SHARING_VIOLATION);
      return kInvalidHandle;
    }
  }
  if (truncate && ftruncate(fd, 0) != 0) {
    uint32_t e = SetLastErrorFromErrno();
    // The share locks are in place by now, perhaps through a second descriptor, so CloseHandle is
    // needed. The error is set again afterwards because CloseHandle may set its own.
    CloseHandle(fd);
    SetLastError(e);
    return kInvalidHandle;
  }
  // A success sets the last error as well: ERROR_ALREADY_EXISTS tells a caller of CreateAlways or
  // OpenAlways that the file was there before, ERROR_SUCCESS that it was not.
  bool reportsExisting = existed && (disp == Disposition::CreateAlways || disp == Disposition::OpenAlways);
  SetLastError(reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return fd;
}

// Takes no share locks and checks none, so a stream is invisible to the share modes of CreateFile.
// The caller closes the result with fclose.
std::FILE* OpenFileStreamNative(const std::string& native, const char* mode) {
  if (native.empty() || !mode || !*mode) {
    SetLastError(native.empty() ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::string m = mode;
  if (m.find('e') == std::string::npos) m += 'e';  // close-on-exec
  std::FILE* f = std::fopen(native.c_str(), m.c_str());
  if (!f) {
    const int e = errno;
    // As CreateFile: a name to be made whose folder is missing.
    if (e == ENOENT && (m.find('w') != std::string::npos || m.find('a') != std::string::npos))
      SetLastError(ERROR_PATH_NOT_FOUND);
    else
      SetLastErrorFromErrno(e);
    return nullptr;
  }
  // As CreateFile: a folder is no file (the C library would open one for reading).
  struct stat st;
  if (fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(f);
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return f;
}

std::FILE* OpenFileStream(const std::string& name, const char* mode) {
  if (name.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return nullptr;
  }
  return OpenFileStreamNative(OsPath(name), mode);
}

bool CloseHandle(FileHandle h) {
  if (h < 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  {
    // The entry goes before h itself is closed. Once h is closed another thread may get the same
    // number from an open and record its own lock descriptor under it, which this code would then
    // close by mistake.
    std::lock_guard<std::mutex> g(gLockMutex);
    auto it = gLockFds.find(h);
    if (it != gLockFds.end()) {
      close(it->second);
      gLockFds.erase(it);
    }
  }
  if (close(h) != 0) {
    SetLastErrorFromErrno();
    return false;
  }
  return true;
}

// Makes one read, so fewer bytes than n may arrive before the end of the file. True with *done = 0
// means the end, if n was not 0.
bool ReadFile(FileHandle h, void* buf, uint32_t n, uint32_t* done) {
  if (done) *done = 0;
  ssize_t r;
  do r = read(h, buf, n);
  while (r < 0 && errno == EINTR);
  if (r < 0) {
    // The kernel answers EBADF when the handle was not opened for reading, so it is reported as
    // denied access. The write functions below treat EBADF the same way.
    SetLastError(errno == EBADF ? ERROR_ACCESS_DENIED : ErrorFromErrno(errno));
    return false;
  }
  if (done) *done = static_cast<uint32_t>(r);
  return true;
}

// Unlike ReadFile it repeats until all n bytes are out. On failure *done says how many were
// written before it, so the file may hold part of the data.
bool WriteFile(FileHandle h, const void* buf, uint32_t n, uint32_t* done) {
  if (done) *done = 0;
  const char* p = static_cast<const char*>(buf);
  uint32_t total = 0;
  while (total < n) {
    ssize_t w = write(h, p + total, n - total);
    if (w < 0) {
      if (errno == EINTR) continue;
      SetLastError(errno == EBADF ? ERROR_ACCESS_DENIED : ErrorFromErrno(errno));
      if (done) *done = total;
      return false;
    }
    if (w == 0) {
      SetLastError(ERROR_DISK_FULL);
      if (done) *done = total;
      return false;
    }
    total += static_cast<uint32_t>(w);
  }
  if (done) *done = total;
  return true;
}

// Fills the pieces in order from one stretch of the file that starts at pos, without using or
// moving the file pointer. It goes on after short reads, so a true result with *done below the sum
// of the sizes means the file ended first.
bool ReadFileAtV(FileHandle h, int64_t pos, const IoPiece* pieces, int count, uint32_t* done) {
  if (done) *done = 0;
  if (pos < 0 || count < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // Well under the limit Linux sets for one call (1024); a longer list is handled in several
  // rounds.
  constexpr int kMaxPieces = 64;
  uint32_t total = 0;
  int first = 0;       // the piece being filled
  uint32_t into = 0;   // bytes of it filled already
  while (first < count) {
    struct iovec iov[kMaxPieces];
    int n = 0;
    for (int i = first; i < count && n < kMaxPieces; ++i, ++n) {
      // Only the first piece of a round can be partly filled, so it alone starts at an offset.
      uint32_t skip = i == first ? into : 0;
      iov[n].iov_base = static_cast<char*>(pieces[i].buf) + skip;
      iov[n].iov_len = pieces[i].size - skip;
    }
    ssize_t r = preadv(h, iov, n, static_cast<off_t>(pos + total));
    if (r < 0) {
      if (errno == EINTR) continue;
      SetLastError(errno == EBADF ? ERROR_ACCESS_DENIED : ErrorFromErrno(errno));
      if (done) *done = total;
      return false;
    }
    if (r == 0) break;  // the end of the file
    total += static_cast<uint32_t>(r);
    // Moves first and into past the r bytes just read. Example: pieces of 100 and 50 bytes and r =
    // 120: the first is full, left becomes 20, and the second starts at into = 20, so the next
    // round asks for 30 bytes at pos + 120. Empty pieces that follow are stepped over afterwards,
    // since a round made of nothing else would return 0 and pass for the end of the file.
    for (uint32_t left = static_cast<uint32_t>(r); left > 0 && first < count;) {
      uint32_t room = pieces[first].size - into;
      if (left < room) {
        into += left;
        left = 0;
      } else {
        left -= room;
        ++first;
        into = 0;
      }
    }
    while (first < count && pieces[first].size == 0) ++first;
  }
  if (done) *done = total;
  return true;
}

// A true result with fewer than n bytes means that the file ended, because ReadFileAtV goes on
// after short reads.
bool ReadFileAt(FileHandle h, int64_t pos, void* buf, uint32_t n, uint32_t* done) {
  IoPiece piece{buf, n};
  return ReadFileAtV(h, pos, &piece, 1, done);
}

// Leaves the file pointer alone. A failure does not tell how much was written; the bytes before it
// may already be in the file.
bool WriteFileAt(FileHandle h, int64_t pos, const void* buf, uint32_t n) {
  if (pos < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  const char* p = static_cast<const char*>(buf);
  uint32_t total = 0;
  while (total < n) {
    ssize_t w = pwrite(h, p + total, n - total, static_cast<off_t>(pos + total));
    if (w < 0) {
      if (errno == EINTR) continue;
      SetLastError(errno == EBADF ? ERROR_ACCESS_DENIED : ErrorFromErrno(errno));
      return false;
    }
    if (w == 0) {
      SetLastError(ERROR_DISK_FULL);
      return false;
    }
    total += static_cast<uint32_t>(w);
  }
  return true;
}

// distance may be negative for Current and End. A result before the start of the file gives
// ERROR_INVALID_PARAMETER. A position past the end is allowed and does not change the size until
// something is written there.
int64_t SetFilePointer(FileHandle h, int64_t distance, SeekFrom from) {
  int whence = from == SeekFrom::Begin ? SEEK_SET : from == SeekFrom::Current ? SEEK_CUR : SEEK_END;
  off_t r = lseek(h, static_cast<off_t>(distance), whence);
  if (r < 0) {
    SetLastError(errno == EINVAL ? ERROR_INVALID_PARAMETER : ErrorFromErrno(errno));
    return -1;
  }
  return r;
}

int64_t GetFileSize(FileHandle h) {
  struct stat st;
  if (fstat(h, &st) != 0) {
    SetLastErrorFromErrno();
    return -1;
  }
  return st.st_size;
}

// Cuts the file at the file pointer, or extends it to there with zero bytes when the pointer lies
// past the end.
bool SetEndOfFile(FileHandle h) {
  off_t pos = lseek(h, 0, SEEK_CUR);
  if (pos < 0 || ftruncate(h, pos) != 0) {
    // ftruncate answers EINVAL or EBADF for a descriptor that is not open for writing, hence the
    // denied access.
    SetLastError(errno == EINVAL || errno == EBADF ? ERROR_ACCESS_DENIED : ErrorFromErrno(errno));
    return false;
  }
  return true;
}

// As SetEndOfFile, but the size is given and the file pointer stays where it is, even if it then
// lies past the end.
bool SetFileSize(FileHandle h, int64_t size) {
  if (size < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (ftruncate(h, off_t(size)) != 0) {
    SetLastError(errno == EINVAL || errno == EBADF ? ERROR_ACCESS_DENIED : ErrorFromErrno(errno));
    return false;
  }
  return true;
}

// flock locks belong to the open file description, so they are apart from
// the share-mode byte locks and conflict between handles of one process.
bool LockFileExclusive(FileHandle h) {
  // LOCK_NB makes this a single try: a lock held elsewhere gives ERROR_LOCK_VIOLATION at once, and
  // a caller that wants to wait has to call again. The lock is advisory and does not stop reads or
  // writes.
  int r;
  do r = flock(h, LOCK_EX | LOCK_NB);
  while (r != 0 && errno == EINTR);
  if (r != 0) {
    SetLastError(errno == EWOULDBLOCK ? ERROR_LOCK_VIOLATION : ErrorFromErrno(errno));
    return false;
  }
  return true;
}

bool UnlockFile(FileHandle h) {
  if (flock(h, LOCK_UN) != 0) {
    SetLastErrorFromErrno();
    return false;
  }
  return true;
}

// Tells whether some handle guards the file at this moment, by share bytes or by flock. Handles
// opened for no access that share everything hold no byte and are not noticed, and a file that
// cannot be opened for reading counts as not held. The answer may be outdated as soon as it is
// returned.
bool FileHeldOpen(const std::string& name) {
  std::string native = OsPath(name);
  int fd = native.empty() ? -1 : open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  bool held;
  {
    std::lock_guard<std::mutex> g(gLockMutex);
    // Asks for all access and denies all sharing, so any one of the four bytes held by another
    // handle is a conflict. Nothing is taken.
    held = ShareConflict(fd, kAccessReadWrite, kShareReadWrite);
  }
  if (!held) {
    int r;
    do r = flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    held = r != 0 && errno == EWOULDBLOCK;
    // The lock was taken only to see whether it could be had, so it is given back at once.
    if (r == 0) flock(fd, LOCK_UN);
  }
  close(fd);
  return held;
}

// Without O_CREAT a missing device is an error and does not leave an ordinary file under its name.
// O_NOCTTY keeps a terminal from becoming the controlling terminal of the process. No share locks
// are taken.
FileHandle OpenDeviceForWriting(const std::string& name) {
  if (name.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return kInvalidHandle;
  }
  // Opening a slow device can block and be interrupted by a signal, so the open is repeated on
  // EINTR.
  int fd;
  do fd = open(OsPath(name).c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    SetLastErrorFromErrno();
    return kInvalidHandle;
  }
  SetLastError(ERROR_SUCCESS);
  return fd;
}

// Gives a write-only scratch file in the folder of target, already locked with flock by
// CreateScratchSiblingNative. The lock lasts until the handle is closed and keeps sweeps from
// removing the file meanwhile. target itself is not touched.
FileHandle CreateReplacementFile(const std::string& target, std::string* tempName) {
  if (target.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return kInvalidHandle;
  }
  std::string tmp;
  int fd = CreateSibling(OsPath(target), 0666, &tmp);
  if (fd < 0) {
    SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
    return kInvalidHandle;
  }
  if (tempName) *tempName = FromNativePath(tmp);
  SetLastError(ERROR_SUCCESS);
  return fd;
}

std::string ReplacementFilePattern(const std::string& target) {
  size_t slash = target.find_last_of("/\\");
  size_t at = slash == std::string::npos ? 0 : slash + 1;
  return target.substr(0, at) + "." + target.substr(at) + ".????????????.tmp";
}

// Covers the contents of the file, not its name: after a create or rename the folder needs
// SyncFolder as well.
bool FlushFileBuffers(FileHandle h) {
  if (fsync(h) != 0) {
    SetLastErrorFromErrno();
    return false;
  }
  return true;
}

bool GetFileTime(FileHandle h, FileTimes* times) {
  struct stat st;
  if (fstat(h, &st) != 0) {
    SetLastErrorFromErrno();
    return false;
  }
  if (times) *times = TimesOf(h, st);
  return true;
}

// A time of 0 means "leave as it is", so the epoch itself cannot be set. The creation time is
// ignored, since futimens has no way to set it.
bool SetFileTime(FileHandle h, const FileTimes& times) {
  struct timespec ts[2];
  ts[0] = times.lastAccess ? Ts(times.lastAccess) : timespec{0, UTIME_OMIT};
  ts[1] = times.lastWrite ? Ts(times.lastWrite) : timespec{0, UTIME_OMIT};
  if (futimens(h, ts) != 0) {
    SetLastError(errno == EBADF ? ERROR_ACCESS_DENIED : ErrorFromErrno(errno));
    return false;
  }
  return true;
}

bool GetFileInformationByHandle(FileHandle h, FileInformation* info) {
  struct stat st;
  if (fstat(h, &st) != 0) {
    SetLastErrorFromErrno();
    return false;
  }
  if (!info) return true;
  // The hidden attribute depends on the name, which a descriptor does not carry, so it is read
  // from the /proc link. If that fails the name is empty and the file is not reported as hidden.
  std::string self = "/proc/self/fd/" + std::to_string(h), target(4096, '\0');
  ssize_t n = readlink(self.c_str(), target.data(), target.size() - 1);
  target.resize(n > 0 ? size_t(n) : 0);
  info->attributes = AttributesOf(target, st);
  info->times = TimesOf(h, st);
  uint64_t dev = st.st_dev;
  // Folds a 64-bit device number into 32 bits: 0x0000000100000002 becomes 2 ^ 1 = 3. Two devices
  // can therefore get the same serial.
  info->volumeSerial = static_cast<uint32_t>(dev ^ (dev >> 32));
  info->size = static_cast<uint64_t>(st.st_size);
  info->fileIndex = st.st_ino;
  info->links = static_cast<uint32_t>(st.st_nlink);
  return true;
}

uint32_t GetFileAttributes(const std::string& name) {
  std::string native = OsPath(name);
  struct stat st;
  // stat follows a link to what it names. When that is gone, lstat still finds the link, so a
  // broken link gets attributes instead of an error.
  if (native.empty() || (stat(native.c_str(), &st) != 0 && lstat(native.c_str(), &st) != 0)) {
    SetLastError(errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND);
    return kInvalidFileAttributes;
  }
  return AttributesOf(native, st);
}

// Only kAttrReadOnly has an effect; the other bits are ignored.
bool SetFileAttributes(const std::string& name, uint32_t attributes) {
  std::string native = OsPath(name);
  struct stat st;
  if (native.empty() || stat(native.c_str(), &st) != 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  mode_t mode = st.st_mode & 07777;
  // Setting read-only removes every write bit; clearing it gives one back to the owner if nobody
  // has any. So 0664 becomes 0444 and then 0644: the group's bit does not return. A file that
  // somebody may already write keeps its mode.
  mode_t want = (attributes & kAttrReadOnly) ? (mode & ~mode_t(0222)) : ((mode & 0222) ? mode : (mode | S_IWUSR));
  if (want != mode && chmod(native.c_str(), want) != 0) {
    SetLastErrorFromErrno();
    return false;
  }
  return true;
}

// Anything that is not a folder counts, devices and pipes included. Links are followed, so a
// broken link does not exist here. The result is not explained in the last error.
bool FileExists(const std::string& name) {
  struct stat st;
  std::string native = OsPath(name);
  return !native.empty() && stat(native.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& name) {
  struct stat st;
  std::string native = OsPath(name);
  return !native.empty() && stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int64_t FileSizeByName(const std::string& name) {
  struct stat st;
  std::string native = OsPath(name);
  if (native.empty() || stat(native.c_str(), &st) != 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return -1;
  }
  if (S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return -1;
  }
  return st.st_size;
}

// O_PATH needs no read permission on the file, and the descriptor lets TimesOf ask for the birth
// time of the same file that fstat looked at.
bool GetFileTimesByName(const std::string& name, FileTimes* times) {
  std::string native = OsPath(name);
  int fd = open(native.c_str(), O_PATH | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    if (fd >= 0) close(fd);
    return false;
  }
  if (times) *times = TimesOf(fd, st);
  close(fd);
  return true;
}

// Works on the name itself: a symbolic link is removed, not what it points to. unlink heeds the
// permissions of the folder and not those of the file, so the protection of read-only files has to
// be enforced here.
bool DeleteFile(const std::string& name) {
  std::string native = OsPath(name);
  struct stat st;
  if (native.empty() || lstat(native.c_str(), &st) != 0) {
    SetLastError(errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND);
    return false;
  }
  // Directories are not files; read-only files are protected from deletion.
  if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  if (unlink(native.c_str()) != 0) {
    SetLastErrorFromErrno();
    return false;
  }
  return true;
}

// Makes one level only; a missing parent gives ERROR_PATH_NOT_FOUND. The umask reduces the mode
// 0777.
bool CreateDirectory(const std::string& name) {
  std::string native = OsPath(name);
  if (native.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  if (mkdir(native.c_str(), 0777) != 0) {
    SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
    return false;
  }
  return true;
}

// Removes an empty folder only. rmdir may report a folder with contents as EEXIST, which must not
// come out as "already exists", hence the separate case.
bool RemoveDirectory(const std::string& name) {
  std::string native = OsPath(name);
  if (native.empty() || rmdir(native.c_str()) != 0) {
    SetLastError(native.empty() ? ERROR_PATH_NOT_FOUND
                 : errno == ENOTDIR ? ERROR_DIRECTORY
                 : errno == EEXIST  ? ERROR_DIR_NOT_EMPTY
                                    : ErrorFromErrno(errno));
    return false;
  }
  return true;
}

// The current folder belongs to the whole process: relative names used by other threads change
// their meaning as well.
bool SetCurrentDirectory(const std::string& name) {
  std::string native = OsPath(name);
  if (native.empty() || chdir(native.c_str()) != 0) {
    SetLastError(errno == ENOENT || native.empty() ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
    return false;
  }
  return true;
}

// A path that does not fit into 4096 bytes fails and gives an empty text, as other errors do.
std::string GetCurrentDirectory() {
  std::string buf(4096, '\0');
  if (!getcwd(buf.data(), buf.size())) {
    SetLastErrorFromErrno();
    return {};
  }
  buf.resize(strlen(buf.c_str()));
  return FromNativePath(buf);
}

bool CopyFile(const std::string& from, const std::string& to, bool failIfExists) {
  return CopyFileEx(from, to, failIfExists, nullptr, nullptr);
}

// Copies into a scratch file beside the target and renames it into place at the end, so the target
// is at no time seen half written and stays as it was on failure or cancelling. Each exit after
// the source is open goes through fail, except the successful one.
bool CopyFileEx(const std::string& from, const std::string& to, bool failIfExists,
                const CopyProgress& progress, const bool* cancel) {
  std::string src = OsPath(from), dst = OsPath(to);
  if (src.empty() || dst.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  // Sharing only reads denies writing while the copy runs: the call fails if a handle with write
  // access is open, and CreateFile refuses a new one until in is closed.
  FileHandle in = CreateFile(from, kAccessRead, kShareRead, Disposition::OpenExisting);
  if (in == kInvalidHandle) return false;
  struct stat sst, dstSt;
  fstat(in, &sst);
  // Undoes whatever exists so far: an outFd of -1 or an empty tmp means there is nothing of that
  // kind. code is worked out from errno before the clean-up calls can change it, and the last
  // error is set at the end because CloseHandle may set its own.
  auto fail = [&](uint32_t code, const std::string& tmp, int outFd) {
    if (outFd >= 0) close(outFd);
    if (!tmp.empty()) unlink(tmp.c_str());
    CloseHandle(in);
    SetLastError(code);
    return false;
  };
  if (stat(dst.c_str(), &dstSt) == 0) {
    if (failIfExists) return fail(ERROR_FILE_EXISTS, {}, -1);
    // A rename would replace a read-only file without complaint, as it needs only write access to
    // the folder, so the protection is checked here.
    if (S_ISDIR(dstSt.st_mode) || (dstSt.st_mode & 0222) == 0) return fail(ERROR_ACCESS_DENIED, {}, -1);
    // The same device and inode mean one file, even under two names, so a copy onto itself is
    // refused.
    if (dstSt.st_dev == sst.st_dev && dstSt.st_ino == sst.st_ino) return fail(ERROR_SHARING_VIOLATION, {}, -1);
    // The rename would not notice open handles either, so a handle that denies writing is looked
    // for first.
    if (PathShareConflict(dst, kAccessWrite)) return fail(ERROR_SHARING_VIOLATION, {}, -1);
  }
  std::string tmp;
  int out = CreateSibling(dst, 0666, &tmp);
  if (out < 0) return fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno), {}, -1);
  flock(out, LOCK_EX | LOCK_NB);  // held while it is written; a scratch copy nobody holds was left by a crash

  // The size when the copy began, given to progress as the goal. The loop itself runs to the end
  // of the file and not to this number.
  const uint64_t total = static_cast<uint64_t>(sst.st_size);
  uint64_t copied = 0;
  std::vector<char> buf(65536);
  for (;;) {
    // Looked at once per block of up to 64 KiB, and once more after the loop, so a request during
    // the last block still counts.
    if (cancel && *cancel) return fail(ERROR_REQUEST_ABORTED, tmp, out);
    ssize_t r = read(in, buf.data(), buf.size());
    if (r < 0) {
      if (errno == EINTR) continue;
      return fail(ErrorFromErrno(errno), tmp, out);
    }
    if (r == 0) break;
    if (!WriteAll(out, buf.data(), static_cast<size_t>(r))) return fail(ErrorFromErrno(errno), tmp, out);
    copied += static_cast<uint64_t>(r);
    // A true result from progress stops the copy, just as *cancel does.
    if (progress && progress(copied, total)) return fail(ERROR_REQUEST_ABORTED, tmp, out);
  }
  if (cancel && *cancel) return fail(ERROR_REQUEST_ABORTED, tmp, out);
  // Sets the mode of the source exactly; the mode at creation was reduced by the umask.
  fchmod(out, sst.st_mode & 07777);
  // Has to come after the last write, which would set the modification time anew. The access time
  // is the one from before the source was read.
  struct timespec ts[2] = {sst.st_atim, sst.st_mtim};
  futimens(out, ts);
  // The data must be on disk before the rename. Otherwise a crash could leave the target's name on
  // a file with missing contents.
  if (fsync(out) != 0) return fail(ErrorFromErrno(errno), tmp, out);
  close(out);
  // With failIfExists the target may have appeared since the check at the start, so the rename
  // itself has to refuse to replace it.
  bool placed = failIfExists ? RenameNoReplace(tmp, dst) : rename(tmp.c_str(), dst.c_str()) == 0;
  if (!placed) return fail(errno == EEXIST ? ERROR_FILE_EXISTS : ErrorFromErrno(errno), tmp, -1);
  // Makes the new name durable. Its result is ignored: the copy is already in place.
  SyncFolderNative(DirName(dst));
  CloseHandle(in);
  SetLastError(ERROR_SUCCESS);
  return true;
}

namespace {

// ".<base>." + 12 hex digits + ".tmp": the names CreateScratchSiblingNative gives.
bool IsScratchOf(const std::string& name, const std::string& base) {
  const std::string head = "." + base + ".";
  // The length is compared first, which fixes where the digits are. For base "a.txt" the head
  // ".a.txt." has 7 characters, so a match has 7 + 12 + 4 = 23.
  if (name.size() != head.size() + 12 + 4 || name.compare(0, head.size(), head) != 0 ||
      name.compare(name.size() - 4, 4, ".tmp") != 0)
    return false;
  for (size_t i = head.size(); i < head.size() + 12; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// ".<any base>." + 12 hex digits + ".tmp".
bool IsScratchName(const std::string& name) {
  // The shortest match has 19 characters: a dot, one character of base, a dot, 12 digits and
  // ".tmp". Testing the size first keeps size() - 17, the place of the dot before the digits, from
  // wrapping around.
  if (name.size() < 1 + 1 + 1 + 12 + 4 || name[0] != '.' || name.compare(name.size() - 4, 4, ".tmp") != 0 ||
      name[name.size() - 17] != '.')
    return false;
  for (size_t i = name.size() - 16; i < name.size() - 4; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

int SweepScratchNamed(const std::string& dir, const std::string& base, int minAgeSeconds);

}  // namespace

int SweepScratchSiblingsNative(const std::string& target, int minAgeSeconds) {
  const std::string base = BaseName(target);
  // An empty base, as from "/", must stop here: SweepScratchNamed would take it to mean the
  // scratch files of every base.
  if (base.empty()) return 0;
  return SweepScratchNamed(DirName(target), base, minAgeSeconds);
}

// Removes abandoned scratch files of any target in this one folder, without going into subfolders,
// and returns how many went.
int SweepScratchFiles(const std::string& folder, int minAgeSeconds) {
  if (folder.empty()) return 0;
  std::string native = OsPath(folder);
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  return SweepScratchNamed(native, std::string(), minAgeSeconds);
}

namespace {

// The scratch files of base (every base when empty) in dir.
int SweepScratchNamed(const std::string& dir, const std::string& base, int minAgeSeconds) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return 0;
  struct timespec now;
  // The same clock that file times come from. With minAgeSeconds = 60 a file changed 59 seconds
  // ago is left alone and one changed 60 seconds ago is considered.
  clock_gettime(CLOCK_REALTIME, &now);
  // The names are gathered first and the files removed after closedir, so the folder does not
  // change while it is being read.
  std::vector<std::string> names;
  while (struct dirent* e = readdir(d))
    if (base.empty() ? IsScratchName(e->d_name) : IsScratchOf(e->d_name, base)) names.emplace_back(e->d_name);
  closedir(d);
  int removed = 0;
  for (const std::string& n : names) {
    const std::string path = (dir == "/" ? "" : dir) + "/" + n;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // A file this young may be one a writer has just made and not yet locked.
    if (st.st_mtim.tv_sec > now.tv_sec - minAgeSeconds) continue;
    // O_NOFOLLOW and O_NONBLOCK cover a name that has turned into a link or a pipe since lstat:
    // the open does not follow the one or wait on the other.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    int r;
    do r = flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    // Between the listing and the lock the writer may have renamed its file away and the name may
    // belong to another file. Comparing device and inode of the descriptor and of the name keeps
    // that other file from being unlinked.
    struct stat held, named;
    // Locked by no one, and still the file of that name: its writer is gone.
    if (r == 0 && fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino && unlink(path.c_str()) == 0)
      ++removed;
    close(fd);
  }
  return removed;
}

}  // namespace

// Returns a write-only descriptor, or -1 with the cause in errno, and puts the name into *tmp. The
// file lies in the folder of target, so a later rename stays within one file system. Example:
// "/x/a.cfg" may give "/x/.a.cfg.0123456789ab.tmp".
int CreateScratchSiblingNative(const std::string& target, mode_t mode, std::string* tmp) {
  // What a writer of this file left when it was killed goes first.
  SweepScratchSiblingsNative(target);
  // Seeded again in a forked child: a child that inherited its parent's
  // sequence would try the names its killed brothers left, one after another.
  static thread_local std::mt19937_64 rng;
  static thread_local pid_t seededFor = 0;
  if (seededFor != getpid()) {
    seededFor = getpid();
    rng.seed(std::random_device{}() ^ uint64_t(seededFor));
  }
  std::string dir = DirName(target), base = BaseName(target);
  for (int i = 0; i < 100; ++i) {
    char suffix[24];
    // Keeps 48 bits and pads with zeros, so there are always twelve hex digits, the exact count
    // IsScratchOf and IsScratchName require.
    snprintf(suffix, sizeof suffix, ".%012llx", static_cast<unsigned long long>(rng() & 0xFFFFFFFFFFFFULL));
    *tmp = (dir == "/" ? "" : dir) + "/." + base + suffix + ".tmp";
    int fd = open(tmp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    // O_EXCL refuses a name that exists, and another random one is tried, up to 100 times. Any
    // other error goes back to the caller through the return below.
    if (fd < 0 && errno == EEXIST) continue;
    // Held while it is written: a sweep never takes a scratch file a live
    // writer holds.
    if (fd >= 0) flock(fd, LOCK_EX | LOCK_NB);
    return fd;
  }
  errno = EEXIST;
  return -1;
}

// A new, renamed or removed name is an entry in its folder, so the folder has to be synced for the
// change to outlast a crash.
bool SyncFolderNative(const std::string& nativeFolder) {
  int fd = open(nativeFolder.empty() ? "." : nativeFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    SetLastErrorFromErrno();
    return false;
  }
  int r = fsync(fd);
  // Saved at once, because close may overwrite errno.
  int e = errno;
  close(fd);
  // Some file systems cannot sync a folder; their names are as durable as they get.
  if (r != 0 && e != EINVAL && e != ENOTSUP && e != EROFS) {
    SetLastErrorFromErrno(e);
    return false;
  }
  return true;
}

bool SyncFolder(const std::string& folder) {
  std::string native = OsPath(folder);
  if (native.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  return SyncFolderNative(native);
}

// The file need not exist: only its folder is resolved and synced. Trailing slashes are removed
// first, since DirName would take "/a/b/" for something inside "/a/b".
bool SyncFolderOf(const std::string& file) {
  std::string literal = NativePath(file);
  if (literal.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  while (literal.size() > 1 && literal.back() == '/') literal.pop_back();
  return SyncFolderNative(ResolveNoCase(DirName(literal)));
}

bool CreateHardLink(const std::string& linkName, const std::string& existing) {
  std::string src = OsPath(existing), literal = NativePath(linkName);
  if (src.empty() || literal.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  // Only the folder goes through ResolveNoCase; the last part of the new name stays as the caller
  // wrote it.
  std::string dir = ResolveNoCase(DirName(literal));
  std::string target = (dir == "/" ? "" : dir) + "/" + BaseName(literal);
  struct stat st;
  // Finds a name that ResolveNoCase takes for the same one, which link would not notice because it
  // compares names exactly.
  if (lstat(ResolveNoCase(target).c_str(), &st) == 0) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return false;
  }
  if (link(src.c_str(), target.c_str()) != 0) {
    int e = errno;
    // Hard links cannot cross file systems. The next case covers file systems without hard links
    // and files that already have the most links allowed.
    if (e == EXDEV) SetLastError(ERROR_NOT_SAME_DEVICE);
    else if (e == EPERM || e == EOPNOTSUPP || e == EMLINK) SetLastError(ERROR_NOT_SUPPORTED);
    else if (e == ENOENT) SetLastError(ERROR_FILE_NOT_FOUND);
    else SetLastErrorFromErrno(e);
    return false;
  }
  SyncFolderNative(dir);
  return true;
}

// Renames where it can and falls back to copy and delete between file systems. lstat is used
// throughout, so a symbolic link counts as itself and not as what it points to.
bool MoveFile(const std::string& from, const std::string& to, bool replaceExisting) {
  std::string src = OsPath(from);
  struct stat sst, dst;
  if (src.empty() || lstat(src.c_str(), &sst) != 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  std::string literal = NativePath(to);
  if (literal.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  while (literal.size() > 1 && literal.back() == '/') literal.pop_back();
  std::string dir = ResolveNoCase(DirName(literal));
  std::string target = (dir == "/" ? "" : dir) + "/" + BaseName(literal);
  // target has the last name as the caller wrote it; existing is what ResolveNoCase finds for it,
  // perhaps in another spelling.
  std::string existing = ResolveNoCase(target);
  if (lstat(existing.c_str(), &dst) == 0) {
    // Example: moving "Readme" to "README" finds "Readme" itself as the existing file. That must
    // not fail as a taken name, so it comes before the replaceExisting test.
    if (dst.st_dev == sst.st_dev && dst.st_ino == sst.st_ino) {
      // The same file under another case of its name: a plain rename.
      if (rename(src.c_str(), target.c_str()) != 0) {
        SetLastErrorFromErrno();
        return false;
      }
      SyncFolderNative(dir);
      return true;
    }
    if (!replaceExisting) {
      SetLastError(ERROR_ALREADY_EXISTS);
      return false;
    }
    if (S_ISDIR(dst.st_mode)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return false;
    }
    // Replaces the file under the spelling it already has. A rename to the caller's spelling would
    // leave two files that differ only in case.
    target = existing;
  }
  bool ok = replaceExisting ? rename(src.c_str(), target.c_str()) == 0 : RenameNoReplace(src, target);
  if (ok) {
    // Both names are durable: the new one in its folder, the old one gone from its own.
    SyncFolderNative(dir);
    std::string srcDir = DirName(src);
    if (srcDir != dir) SyncFolderNative(srcDir);
    return true;
  }
  if (errno == EEXIST) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return false;
  }
  // What remains is EXDEV: the two names lie on different file systems and rename cannot join
  // them.
  if (errno != EXDEV) {
    SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
    return false;
  }
  // Another file system: files are copied and the source removed.
  if (S_ISDIR(sst.st_mode)) {
    SetLastError(ERROR_NOT_SAME_DEVICE);
    return false;
  }
  // CopyFile takes platform texts, so the native paths are turned back. It sets the last error
  // itself when it fails.
  if (!CopyFile(FromNativePath(src), FromNativePath(target), !replaceExisting)) return false;
  // The source goes only after the copy is complete and in place. If this fails both files exist
  // and the call reports failure.
  if (unlink(src.c_str()) != 0) {
    SetLastErrorFromErrno();
    return false;
  }
  return true;
}

// Works on the text alone, apart from asking for the current folder: nothing has to exist and
// links are not followed. In "/a/b" the name "../c/./d" becomes "/a/c/d".
std::string GetFullPathName(const std::string& name) {
  std::string p = NativePath(name);
  if (p.empty()) {
    SetLastError(ERROR_INVALID_NAME);
    return {};
  }
  if (p[0] != '/') {
    std::string cwd(4096, '\0');
    if (!getcwd(cwd.data(), cwd.size())) {
      SetLastErrorFromErrno();
      return {};
    }
    cwd.resize(strlen(cwd.c_str()));
    p = cwd + "/" + p;
  }
  // Taken before the split, which drops empty parts, so that a slash at the end can be put back.
  const bool trailing = p.back() == '/';
  std::vector<std::string> parts;
  for (size_t i = 0; i < p.size();) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    std::string part = p.substr(i, j - i);
    if (part == "..") {
      // A ".." at the root has nothing to remove and is dropped, so "/../x" gives "/x".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  std::string r;
  for (const std::string& part : parts) r += "/" + part;
  if (r.empty() || trailing) r += "/";
  return FromNativePath(r);
}

// Unlike GetFullPathName this follows links and needs every part to exist. realpath allocates the
// result when given no buffer, hence the free.
std::string GetFinalPathName(const std::string& name) {
  char* r = realpath(OsPath(name).c_str(), nullptr);
  if (!r) {
    SetLastErrorFromErrno();
    return {};
  }
  std::string out = FromNativePath(r);
  free(r);
  return out;
}

// TMPDIR counts only when it is an absolute path to an existing folder; otherwise "/tmp" is used.
// The result ends in exactly one slash: "/var/tmp//" gives "/var/tmp/".
std::string GetTempPath() {
  const char* t = std::getenv("TMPDIR");
  struct stat st;
  std::string dir = (t && t[0] == '/' && stat(t, &st) == 0 && S_ISDIR(st.st_mode)) ? t : "/tmp";
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return FromNativePath(dir == "/" ? dir : dir + "/");
}

// With a nonzero unique it only builds a name, without looking at the disk. With 0 it finds a free
// number, creates an empty file under that name and returns the number; 0 then means failure.
uint32_t GetTempFileName(const std::string& dir, const std::string& prefix, uint32_t unique,
                         std::string* name) {
  std::string base = dir.empty() ? "." : dir;
  if (base.back() != '/' && base.back() != '\\') base += '/';
  std::string pre = prefix.substr(0, 3);
  // Uses the low 16 bits as four hex digits: folder "d", prefix "report" and 0x12345 give
  // "d/rep2345.TMP".
  auto make = [&](uint32_t n) {
    char hex[16];
    snprintf(hex, sizeof hex, "%04X", n & 0xFFFF);
    return base + pre + hex + ".TMP";
  };
  if (unique != 0) {
    if (name) *name = make(unique);
    return unique & 0xFFFF ? unique & 0xFFFF : 0;
  }
  struct stat st;
  std::string nativeDir = OsPath(base);
  if (stat(nativeDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_DIRECTORY);
    return 0;
  }
  // Shared by all threads and not protected by itself, hence the mutex around its use.
  static std::mt19937 rng{std::random_device{}() ^ static_cast<unsigned>(getpid())};
  static std::mutex m;
  uint32_t start;
  {
    std::lock_guard<std::mutex> g(m);
    start = rng() & 0xFFFF;
  }
  // Tries each number once from a random start, wrapping at 16 bits: after 0xFFFF comes 0, which
  // is skipped because it means failure, then 1.
  for (uint32_t i = 0; i < 0x10000; ++i) {
    uint32_t n = ((start + i) & 0xFFFF);
    if (n == 0) continue;
    std::string candidate = make(n);
    // O_EXCL makes the check and the creation one step, so two callers cannot get the same name.
    // The file stays behind, empty, to keep the name reserved.
    int fd = open(OsPath(candidate).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      close(fd);
      if (name) *name = candidate;
      SetLastError(ERROR_SUCCESS);
      return n;
    }
    // Any other error, such as a folder without write access, would most likely meet the next
    // names too, so the search ends.
    if (errno != EEXIST) {
      SetLastErrorFromErrno();
      return 0;
    }
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}

// mkdtemp replaces the six X in place with characters that make the name unique and creates the
// folder for this user alone. The result ends in a slash, so a file name can be appended directly.
std::string MakeTempFolder(const std::string& dir, const std::string& prefix) {
  std::string base = dir.empty() ? "." : dir;
  if (base.back() != '/' && base.back() != '\\') base += '/';
  std::string pattern = OsPath(base + prefix) + "XXXXXX";
  if (!mkdtemp(pattern.data())) {
    SetLastErrorFromErrno();
    return {};
  }
  SetLastError(ERROR_SUCCESS);
  return FromNativePath(pattern) + "/";
}

namespace {
// Keeps one temporary folder, made on first use, and deletes it with its contents when the object
// ends. The mutex lets several threads ask for it.
class TOwnTempFolder {
 public:
  ~TOwnTempFolder() { Remove(); }
  std::string In(const std::string& temp) {
    std::lock_guard<std::mutex> g(m_);
    // Makes a new folder when the temporary path has changed or the old folder was deleted from
    // outside. If making it fails folder_ stays empty, so the next call tries again.
    if (temp != temp_ || folder_.empty() || !DirectoryExists(folder_)) {
      Remove();
      temp_ = temp;
      folder_ = MakeTempFolder(temp, "archdesk.");
    }
    return folder_;
  }

 private:
  // Takes no lock itself: In calls it with m_ held, and locking again would hang. The error code
  // form keeps remove_all from reporting a failure by an exception, which must not leave the
  // destructor.
  void Remove() {
    if (folder_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(OsPath(folder_), ec);
    folder_.clear();
  }
  std::mutex m_;
  std::string temp_, folder_;
};
}  // namespace

std::string OwnTempFolder() {
  // Made at the first call and destroyed at a normal exit of the process, which removes the
  // folder; a killed process leaves it behind.
  static TOwnTempFolder folder;
  return folder.In(GetTempPath());
}

bool GetDiskFreeSpace(const std::string& path, uint64_t* freeBytesForUser, uint64_t* totalBytes,
                      uint64_t* freeBytesTotal) {
  std::string p = OsPath(path.empty() ? std::string(".") : path);
  struct statvfs vf;
  // A name that does not exist yet is measured by its nearest existing folder.
  while (statvfs(p.c_str(), &vf) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) {
      SetLastErrorFromErrno();
      return false;
    }
    std::string up = DirName(p);
    // DirName gives "/" for "/" and "." for ".", so an unchanged name means there is nothing
    // further up and the loop must end.
    if (up == p) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return false;
    }
    p = up;
  }
  // Block counts are in units of f_frsize; f_bsize serves where a file system leaves that at 0.
  uint64_t unit = vf.f_frsize ? vf.f_frsize : vf.f_bsize;
  // f_bavail leaves out the blocks reserved for the superuser, while f_bfree below includes them,
  // so the total free space can be larger than what the user may fill.
  if (freeBytesForUser) *freeBytesForUser = uint64_t(vf.f_bavail) * unit;
  if (totalBytes) *totalBytes = uint64_t(vf.f_blocks) * unit;
  if (freeBytesTotal) *freeBytesTotal = uint64_t(vf.f_bfree) * unit;
  return true;
}

uint32_t GetDriveType(const std::string& path) {
  std::string p = OsPath(path.empty() ? std::string(".") : path);
  struct statfs fs;
  if (statfs(p.c_str(), &fs) != 0) return kDriveNoRootDir;
  // Cut to 32 bits because f_type may be signed: a value such as 0xFF534D42 could otherwise be
  // widened with leading ones and miss its case. A type not listed counts as a fixed drive.
  switch (static_cast<uint64_t>(fs.f_type) & 0xFFFFFFFFu) {
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x73757245:  // Coda
    case 0x5346414F:  // AFS
    case 0x00C36400:  // Ceph
    case 0x01021997:  // 9P
      return kDriveRemote;
    case 0x01021994:  // tmpfs
    case 0x858458F6:  // ramfs
      return kDriveRamDisk;
    case 0x9660:      // ISO 9660
    case 0x15013346:  // UDF
      return kDriveCdRom;
    default:
      return kDriveFixed;
  }
}

}  // namespace plat
