#pragma once
// Error codes of the platform layer.
//
// Failing platform calls set a per-thread last error, read with GetLastError(),
// as the program's code expects of the system it was written for. The codes
// keep the numbers of those system error codes, so message texts and checks
// such as "error above 2048" keep their meaning; POSIX errno values are mapped
// onto them.

#include <cstdint>
#include <string>

namespace plat {

enum : uint32_t {
  ERROR_SUCCESS = 0,
  ERROR_INVALID_FUNCTION = 1,
  ERROR_FILE_NOT_FOUND = 2,
  ERROR_PATH_NOT_FOUND = 3,
  ERROR_TOO_MANY_OPEN_FILES = 4,
  ERROR_ACCESS_DENIED = 5,
  ERROR_INVALID_HANDLE = 6,
  ERROR_NOT_ENOUGH_MEMORY = 8,
  ERROR_INVALID_DATA = 13,
  ERROR_INVALID_DRIVE = 15,
  ERROR_NOT_SAME_DEVICE = 17,
  ERROR_NO_MORE_FILES = 18,
  ERROR_WRITE_PROTECT = 19,
  ERROR_NOT_READY = 21,
  ERROR_WRITE_FAULT = 29,
  ERROR_READ_FAULT = 30,
  ERROR_GEN_FAILURE = 31,
  ERROR_SHARING_VIOLATION = 32,
  ERROR_LOCK_VIOLATION = 33,
  ERROR_HANDLE_EOF = 38,
  ERROR_HANDLE_DISK_FULL = 39,
  ERROR_NOT_SUPPORTED = 50,
  ERROR_FILE_EXISTS = 80,
  ERROR_INVALID_PARAMETER = 87,
  ERROR_BROKEN_PIPE = 109,
  ERROR_DISK_FULL = 112,
  ERROR_INVALID_NAME = 123,
  ERROR_MOD_NOT_FOUND = 126,
  ERROR_PROC_NOT_FOUND = 127,
  ERROR_DIR_NOT_EMPTY = 145,
  ERROR_BUSY = 170,
  ERROR_ALREADY_EXISTS = 183,
  ERROR_FILENAME_EXCED_RANGE = 206,
  ERROR_FILE_TOO_LARGE = 223,  // a file that would grow beyond what it may hold
  ERROR_DIRECTORY = 267,
  ERROR_NO_ASSOCIATION = 1155,
  ERROR_CANCELLED = 1223,
  ERROR_REQUEST_ABORTED = 1235,  // a copy stopped by its progress callback
};

// The calling thread's last error (0 after a call that succeeded and set it).
uint32_t GetLastError();
void SetLastError(uint32_t code);

// The code for a POSIX errno value (ERROR_GEN_FAILURE for unknown ones).
uint32_t ErrorFromErrno(int err);
// The reverse, for callers that report C run-time error numbers: the errno
// value of a code (EIO for codes without one of their own, 0 for success).
int ErrnoFromError(uint32_t code);
// Sets the last error from errno (or from err when given) and returns the code.
uint32_t SetLastErrorFromErrno();
uint32_t SetLastErrorFromErrno(int err);

// A short English description of a code, for logs ("file not found (2)").
std::string ErrorText(uint32_t code);

}  // namespace plat
