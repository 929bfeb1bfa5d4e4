#pragma once
// File utilities on platform names: create and open with chosen access and
// sharing, block copy with progress and file times, CRC-32 and content
// comparison, temporary names, folder clean-up, drive type, and the file
// information object of the file dialogs.
//
// Results are the platform's error codes (platform/sys/errors.h), 0 meaning
// success, unless stated otherwise. A closed or missing handle is -1.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/sys/files.h"

using TFileHandle = plat::FileHandle;

// Access and share indices of FileCreateWin and FileOpenWin:
//   0 none (query only) / none, 1 read / read, 2 write / write,
//   3 read and write / read and write.
enum : int { kFileNone = 0, kFileRead = 1, kFileWrite = 2, kFileReadWrite = 3 };

// Block size of copies and checksums.
constexpr uint32_t kFileBlockSize = 32768;

// The temporary-files folder; empty when it is longer than 260 characters.
void GetTempDir(std::string& out);
// Deletes the files of folder (ending in a separator) matching the pattern
// that no process holds open (plat::FileHeldOpen): scratch files whose owner
// has ended. The count deleted.
int RemoveFilesNoOneHolds(const std::string& folder, const std::string& pattern);
// The path with "\" appended when its last character is not one ("" gives "\").
void AddBackslash(const std::string& path, std::string& out);
// True when sound can be played: a system sound player is present.
bool SoundAvailable();
// The system sound player (paplay, pw-play or aplay, searched on $PATH);
// false when there is none.
bool SoundPlayerProgram(std::string& program);

// CRC-32 (IEEE 802.3, reflected, initial all ones, final complement).
uint32_t Crc32(const void* buffer, uint16_t count);
// The running form: start with crc = 0xFFFFFFFF, complement at the end.
uint32_t Crc32Update(uint32_t crc, const void* buffer, size_t count);

// Creates a file (always with overwrite, only a new one otherwise).
uint32_t FileCreateWin(const std::string& name, int access, int share, bool overwrite,
                       TFileHandle& handle);
// Opens an existing file.
uint32_t FileOpenWin(const std::string& name, int access, int share, TFileHandle& handle);
// Closes the handle unless it holds -1, and sets it to -1. A failing close,
// or a handle already -1, gives the platform's last error.
uint32_t CloseHandleErr(TFileHandle& handle);
uint32_t SeekStartErr(TFileHandle handle);
// Size in bytes; -1 when the file cannot be opened.
int64_t FileSizeWin(const std::string& name);

// Progress of a copy: total bytes written so far; answer true to stop it.
using TCopyCallback = std::function<bool(uint32_t written)>;

// Copies the whole source into the target (file times first, then blocks
// of 32,768 bytes, then a flush). A copy stopped by the callback empties the
// target again and gives ERROR_REQUEST_ABORTED, so a cancelled copy never
// looks like a finished one.
uint32_t FileCopyHandles(TFileHandle source, TFileHandle target, const TCopyCallback& progress);
// Copies by name (the target new or overwritten as the flag says). A copy
// that fails or is stopped removes the target it created.
uint32_t FileCopyBlocks(const std::string& source, const std::string& target, bool overwrite);
uint32_t FileCopyBlocks(const std::string& source, const std::string& target, bool overwrite,
                        const TCopyCallback& progress);

// CRC-32 of the whole file from its start; 0 with the error on a failing read.
uint32_t FileCrc32Handle(TFileHandle handle, uint32_t& checksum);
// True when both files have the same size and the same bytes. err is the
// error that stopped the comparison, 0 otherwise.
bool SameContentHandles(TFileHandle a, TFileHandle b, uint32_t& err);
bool SameFileContent(const std::string& nameA, const std::string& nameB, uint32_t& err);

uint32_t FileDeleteErr(const std::string& name);
// Renames or moves a file; fails when the new name exists.
uint32_t FileMoveErr(const std::string& oldName, const std::string& newName);

// A unique file in folder (empty: the temporary-files folder, else ".")
// named from prefix (empty: "QX"). The file is created empty and kept, so no
// one else can take the name between this call and the caller's use of it;
// keep is accepted for the callers that asked for the name only, who now
// find an empty file there.
uint32_t MakeTempFileName(const std::string& folder, const std::string& prefix, bool keep,
                          std::string& name);

// True when the path lies on a fixed disk or a RAM disk.
bool IsLocalDiskDrive(const std::string& path);
// Deletes the folder's files, then the folder. True when the folder was
// removed or did not exist. An empty path or the root folder is refused.
bool DeleteDirFiles(const std::string& folder);
// Clears the read-only attribute; true on success.
bool ClearReadOnly(const std::string& name);

// A point in time in local time, as the file dialogs show it.
struct TLocalDateTime {
  int16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
};

// What the file dialogs show of one file.
class TFileInfo {
 public:
  TFileInfo() = default;
  // Stores the name; a non-empty name is opened (read-only, others may read)
  // and its information read. Valid tells whether that worked.
  void SetFileName(const std::string& name);
  // Fills the times, serial text and size from an open handle.
  void ReadInfo(TFileHandle handle);
  // Stores the unit; the size in kilobytes is size / 1024 for every unit.
  void SetSizeUnit(uint8_t unit);

  const std::string& FileName() const { return name_; }
  bool Valid() const { return valid_; }
  const TLocalDateTime& Created() const { return created_; }
  const TLocalDateTime& LastAccess() const { return lastAccess_; }
  const TLocalDateTime& LastWrite() const { return lastWrite_; }
  const std::string& VolumeSerial() const { return serial_; }  // "HHHH-LLLL"
  uint32_t Size() const { return size_; }                      // low 32 bits
  double SizeKB() const { return sizeKB_; }
  uint8_t SizeUnit() const { return unit_; }

 private:
  std::string name_;
  bool valid_ = false;
  TLocalDateTime created_, lastAccess_, lastWrite_;
  std::string serial_;
  uint32_t size_ = 0;
  double sizeKB_ = 0;
  uint8_t unit_ = 0;
};
