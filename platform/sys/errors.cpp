// Per-thread last error and the mapping of errno values onto it.
#include "platform/sys/errors.h"

#include <cerrno>

namespace plat {

namespace {
// Holds one error code for each thread and translates between these codes and errno values.
// Failing calls store a code through SetLastError or, straight from errno, through
// SetLastErrorFromErrno; GetLastError reads it back without clearing it. As the variable is
// thread-local, no locking is needed, but a failure must be read on the thread where it happened.
// ErrorFromErrno, ErrnoFromError and ErrorText are plain look-ups that leave the stored code
// alone.
thread_local uint32_t tLastError = 0;
}

uint32_t GetLastError() { return tLastError; }
void SetLastError(uint32_t code) { tLastError = code; }

uint32_t ErrorFromErrno(int err) {
  switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EIO: return ERROR_GEN_FAILURE;
    // On Linux EWOULDBLOCK has the same value as EAGAIN, so a refused non-blocking lock maps here
    // too, and a separate case for it would not compile.
    case EAGAIN: return ERROR_LOCK_VIOLATION;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EPIPE: return ERROR_BROKEN_PIPE;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EFBIG: return ERROR_FILE_TOO_LARGE;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EBUSY:
    case ETXTBSY: return ERROR_BUSY;
    case ELOOP: return ERROR_INVALID_NAME;
    case ENOTSUP: return ERROR_NOT_SUPPORTED;
    case ECANCELED: return ERROR_CANCELLED;
    // An errno value without a case, such as ECONNRESET, becomes the same code as EIO, so the two
    // can no longer be told apart.
    default: return ERROR_GEN_FAILURE;
  }
}

// Not an exact inverse of ErrorFromErrno, because several errno values share a code. EPERM becomes
// ERROR_ACCESS_DENIED and comes back as EACCES; ENOTDIR becomes ERROR_PATH_NOT_FOUND and comes
// back as ENOENT; ELOOP becomes ERROR_INVALID_NAME, which has no case here, and comes back as EIO.
int ErrnoFromError(uint32_t code) {
  switch (code) {
    case ERROR_SUCCESS: return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return EACCES;
    case ERROR_INVALID_HANDLE: return EBADF;
    case ERROR_NOT_ENOUGH_MEMORY: return ENOMEM;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_LOCK_VIOLATION: return EAGAIN;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: return ENOSPC;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_INVALID_PARAMETER: return EINVAL;
    case ERROR_BROKEN_PIPE: return EPIPE;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_FILE_TOO_LARGE: return EFBIG;
    case ERROR_DIR_NOT_EMPTY: return ENOTEMPTY;
    case ERROR_BUSY: return EBUSY;
    case ERROR_NOT_SUPPORTED: return ENOTSUP;
    case ERROR_CANCELLED:
    case ERROR_REQUEST_ABORTED: return ECANCELED;
    default: return EIO;
  }
}

// errno is read at this moment, so call it directly after the failing call. When a clean-up such
// as close comes between, save errno first and pass it to the overload below, as
// FileLock::AcquireNative does.
uint32_t SetLastErrorFromErrno() { return SetLastErrorFromErrno(errno); }
uint32_t SetLastErrorFromErrno(int err) {
  // An err of 0 stores ERROR_SUCCESS and so clears an earlier failure.
  tLastError = ErrorFromErrno(err);
  return tLastError;
}

std::string ErrorText(uint32_t code) {
  const char* t;
  switch (code) {
    case ERROR_SUCCESS: t = "no error"; break;
    case ERROR_INVALID_FUNCTION: t = "invalid function"; break;
    case ERROR_FILE_NOT_FOUND: t = "file not found"; break;
    case ERROR_PATH_NOT_FOUND: t = "path not found"; break;
    case ERROR_TOO_MANY_OPEN_FILES: t = "too many open files"; break;
    case ERROR_ACCESS_DENIED: t = "access denied"; break;
    case ERROR_INVALID_HANDLE: t = "invalid handle"; break;
    case ERROR_NOT_ENOUGH_MEMORY: t = "not enough memory"; break;
    case ERROR_INVALID_DATA: t = "invalid data"; break;
    case ERROR_INVALID_DRIVE: t = "invalid drive"; break;
    case ERROR_NOT_SAME_DEVICE: t = "not the same device"; break;
    case ERROR_NO_MORE_FILES: t = "no more files"; break;
    case ERROR_WRITE_PROTECT: t = "write protected"; break;
    case ERROR_NOT_READY: t = "device not ready"; break;
    case ERROR_WRITE_FAULT: t = "write fault"; break;
    case ERROR_READ_FAULT: t = "read fault"; break;
    case ERROR_GEN_FAILURE: t = "device error"; break;
    case ERROR_SHARING_VIOLATION: t = "file in use (sharing violation)"; break;
    case ERROR_LOCK_VIOLATION: t = "lock violation"; break;
    case ERROR_HANDLE_EOF: t = "end of file"; break;
    // Both codes share one text; the number added at the end keeps them apart, as "disk full (39)"
    // and "disk full (112)".
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: t = "disk full"; break;
    case ERROR_NOT_SUPPORTED: t = "not supported"; break;
    case ERROR_FILE_EXISTS: t = "file exists"; break;
    case ERROR_INVALID_PARAMETER: t = "invalid parameter"; break;
    case ERROR_BROKEN_PIPE: t = "broken pipe"; break;
    case ERROR_INVALID_NAME: t = "invalid name"; break;
    case ERROR_MOD_NOT_FOUND: t = "library not found"; break;
    case ERROR_PROC_NOT_FOUND: t = "entry not found"; break;
    case ERROR_DIR_NOT_EMPTY: t = "directory not empty"; break;
    case ERROR_BUSY: t = "busy"; break;
    case ERROR_ALREADY_EXISTS: t = "already exists"; break;
    case ERROR_FILENAME_EXCED_RANGE: t = "name too long"; break;
    case ERROR_FILE_TOO_LARGE: t = "file too large"; break;
    case ERROR_DIRECTORY: t = "not a directory"; break;
    case ERROR_NO_ASSOCIATION: t = "no program for the file"; break;
    case ERROR_CANCELLED: t = "cancelled"; break;
    case ERROR_REQUEST_ABORTED: t = "aborted"; break;
    // A code not listed still shows its number: 9999 gives "error (9999)".
    default: t = "error"; break;
  }
  std::string r = t;
  r += " (";
  r += std::to_string(code);
  r += ')';
  return r;
}

}  // namespace plat
