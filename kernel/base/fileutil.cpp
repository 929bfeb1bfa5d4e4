// File utilities and CRC-32.
#include "kernel/base/fileutil.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/sys/clock.h"
#include "platform/sys/errors.h"
#include "platform/sys/paths.h"
#include "platform/sys/process.h"

namespace {

// Entry n is the remainder left after byte n passes through the reflected polynomial bit by bit,
// low bit first. For n = 128, seven steps only shift it down to 1, and the eighth finds the low
// bit set, so entry 128 is the polynomial 0xEDB88320 itself.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> t{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[n] = c;
  }
  return t;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// Tables of slicing by eight: kCrcSlices[k][b] is the CRC of byte b followed
// by k zero bytes, so eight bytes are taken with eight independent look-ups.
constexpr std::array<std::array<uint32_t, 256>, 8> kCrcSlices = [] {
  std::array<std::array<uint32_t, 256>, 8> t{};
  t[0] = kCrcTable;
  // Each table is built from the finished one before it: feeding one more zero byte is the
  // ordinary one-byte step with no data mixed in. The rows must therefore be filled in rising k.
  for (int k = 1; k < 8; ++k)
    for (int b = 0; b < 256; ++b) t[k][b] = (t[k - 1][b] >> 8) ^ kCrcTable[t[k - 1][b] & 0xFF];
  return t;
}();

// An index outside 1 to 3 gives no access, just as kFileNone does; ShareBits treats its index the
// same way.
uint32_t AccessBits(int index) {
  switch (index) {
    case kFileRead: return plat::kAccessRead;
    case kFileWrite: return plat::kAccessWrite;
    case kFileReadWrite: return plat::kAccessReadWrite;
    default: return plat::kAccessNone;
  }
}

uint32_t ShareBits(int index) {
  switch (index) {
    case kFileRead: return plat::kShareRead;
    case kFileWrite: return plat::kShareWrite;
    case kFileReadWrite: return plat::kShareReadWrite;
    default: return plat::kShareNone;
  }
}

// Callers use 0 for success, so a call that failed without leaving an error code must still yield
// something else. The fallback has to be non-zero for that.
uint32_t LastErrorOr(uint32_t fallback) {
  uint32_t e = plat::GetLastError();
  return e ? e : fallback;
}

// Reads up to n bytes, going on after short reads until n or the end.
bool ReadFull(TFileHandle h, uint8_t* buf, uint32_t n, uint32_t& got) {
  got = 0;
  while (got < n) {
    uint32_t done = 0;
    if (!plat::ReadFile(h, buf + got, n - got, &done)) return false;
    // A successful read of zero bytes marks the end of the file; without this exit the loop would
    // never finish. Callers rely on it: got below n with a true result means the end was reached.
    if (done == 0) break;
    got += done;
  }
  return true;
}

TLocalDateTime LocalTime(int64_t ns) {
  TLocalDateTime d;
  plat::CalendarTime lt;
  // When the conversion fails, the caller gets a record with every field 0, which is recognisable
  // because no real date has month 0.
  if (!plat::LocalTime(ns, &lt)) return d;
  d.year = int16_t(lt.year);
  d.month = int16_t(lt.month);
  d.day = int16_t(lt.day);
  d.hour = int16_t(lt.hour);
  d.minute = int16_t(lt.minute);
  d.second = int16_t(lt.second);
  d.msec = int16_t(lt.millisecond);
  return d;
}

}  // namespace

void GetTempDir(std::string& out) {
  out = plat::GetTempPath();
  if (out.size() > 260) out.clear();
}

void AddBackslash(const std::string& path, std::string& out) {
  out = path;
  // The empty test must come first, because back() on an empty string is undefined.
  if (out.empty() || out.back() != '\\') out += '\\';
}

bool SoundPlayerProgram(std::string& program) {
  // The order of the names is the order of preference. program is written only when a player is
  // found, so it keeps its old value on false.
  for (const char* player : {"paplay", "pw-play", "aplay"}) {
    std::string found = plat::FindProgramOnPath(player);
    if (!found.empty()) {
      program = found;
      return true;
    }
  }
  return false;
}

bool SoundAvailable() {
  std::string program;
  return SoundPlayerProgram(program);
}

// Takes and returns the uncomplemented state, so a buffer may be fed in pieces of any length with
// the same result as in one go. A count of 0 returns crc unchanged.
uint32_t Crc32Update(uint32_t crc, const void* buffer, size_t count) {
  const uint8_t* p = static_cast<const uint8_t*>(buffer);
  size_t i = 0;
  // Whole groups of eight go through the slices and the rest byte by byte below: 20 bytes make two
  // rounds here and leave four for the tail loop.
  for (; i + 8 <= count; i += 8) {
    // The bytes in file order, whatever the machine's byte order.
    const uint32_t lo = crc ^ (uint32_t(p[i]) | uint32_t(p[i + 1]) << 8 | uint32_t(p[i + 2]) << 16 |
                               uint32_t(p[i + 3]) << 24);
    // A byte's table number is the count of bytes that follow it in the group: the first has seven
    // after it and uses table 7, the last uses table 0. The old crc is 32 bits wide, so it is
    // mixed into the first four bytes only.
    crc = kCrcSlices[7][lo & 0xFF] ^ kCrcSlices[6][(lo >> 8) & 0xFF] ^ kCrcSlices[5][(lo >> 16) & 0xFF] ^
          kCrcSlices[4][lo >> 24] ^ kCrcSlices[3][p[i + 4]] ^ kCrcSlices[2][p[i + 5]] ^
          kCrcSlices[1][p[i + 6]] ^ kCrcSlices[0][p[i + 7]];
  }
  for (; i < count; ++i) crc = kCrcTable[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

// The 16-bit count limits one call to 65,535 bytes; longer data goes through Crc32Update. A count
// of 0 gives 0, the complement of the untouched start value.
uint32_t Crc32(const void* buffer, uint16_t count) {
  return ~Crc32Update(0xFFFFFFFFu, buffer, count);
}

uint32_t FileCreateWin(const std::string& name, int access, int share, bool overwrite,
                       TFileHandle& handle) {
  // Clearing the last error keeps a code left by some earlier call from being reported as the
  // reason for this failure.
  plat::SetLastError(0);
  handle = plat::CreateFile(name, AccessBits(access), ShareBits(share),
                            overwrite ? plat::Disposition::CreateAlways
                                      : plat::Disposition::CreateNew);
  return handle == plat::kInvalidHandle ? LastErrorOr(plat::ERROR_GEN_FAILURE) : 0;
}

uint32_t FileOpenWin(const std::string& name, int access, int share, TFileHandle& handle) {
  plat::SetLastError(0);
  handle = plat::CreateFile(name, AccessBits(access), ShareBits(share),
                            plat::Disposition::OpenExisting);
  return handle == plat::kInvalidHandle ? LastErrorOr(plat::ERROR_GEN_FAILURE) : 0;
}

uint32_t CloseHandleErr(TFileHandle& handle) {
  if (handle == plat::kInvalidHandle) return LastErrorOr(plat::ERROR_INVALID_HANDLE);
  bool ok = plat::CloseHandle(handle);
  // The handle is dropped even when the close failed, so a second call cannot close a number that
  // may by then belong to another file.
  handle = plat::kInvalidHandle;
  return ok ? 0 : LastErrorOr(plat::ERROR_INVALID_HANDLE);
}

uint32_t SeekStartErr(TFileHandle handle) {
  if (plat::SetFilePointer(handle, 0, plat::SeekFrom::Begin) < 0)
    return LastErrorOr(plat::ERROR_INVALID_HANDLE);
  return 0;
}

int64_t FileSizeWin(const std::string& name) {
  TFileHandle h;
  if (FileOpenWin(name, kFileRead, kFileRead, h) != 0) return -1;
  int64_t size = plat::GetFileSize(h);
  CloseHandleErr(h);
  return size;
}

uint32_t FileCopyHandles(TFileHandle source, TFileHandle target, const TCopyCallback& progress) {
  plat::FileTimes times;
  // Failing to read or set the times does not fail the copy; only seeking, reading, writing,
  // flushing or a stop does.
  if (plat::GetFileTime(source, &times)) plat::SetFileTime(target, times);
  if (uint32_t e = SeekStartErr(source)) return e;
  if (uint32_t e = SeekStartErr(target)) return e;
  std::vector<uint8_t> buf(kFileBlockSize);
  uint32_t total = 0;
  for (;;) {
    uint32_t got = 0;
    if (!ReadFull(source, buf.data(), kFileBlockSize, got))
      return LastErrorOr(plat::ERROR_READ_FAULT);
    if (got > 0) {
      uint32_t done = 0;
      // A write that succeeds but takes fewer bytes than asked counts as a failure too; unlike
      // reads, it is not continued.
      if (!plat::WriteFile(target, buf.data(), got, &done) || done != got)
        return LastErrorOr(plat::ERROR_WRITE_FAULT);
    }
    total += got;
    // An empty callback is tested first because calling an empty std::function throws. The
    // callback also runs after an empty last read: a source of 32,768 bytes reports 32,768 twice,
    // and an empty source reports 0 once.
    if (progress && progress(total)) {
      // Stopped: the target must not pass for a complete copy.
      plat::SetFilePointer(target, 0, plat::SeekFrom::Begin);
      plat::SetEndOfFile(target);
      return plat::ERROR_REQUEST_ABORTED;
    }
    // ReadFull fills the block unless the file ends, so a short block is the last one. A source
    // that is an exact multiple of the block size needs one more round, which reads 0 bytes.
    if (got < kFileBlockSize) break;
  }
  // Writing the blocks moved the target's times; give it the source's again.
  if (plat::GetFileTime(source, &times)) plat::SetFileTime(target, times);
  if (!plat::FlushFileBuffers(target)) return LastErrorOr(plat::ERROR_WRITE_FAULT);
  return 0;
}

uint32_t FileCopyBlocks(const std::string& source, const std::string& target, bool overwrite) {
  return FileCopyBlocks(source, target, overwrite, nullptr);
}

uint32_t FileCopyBlocks(const std::string& source, const std::string& target, bool overwrite,
                        const TCopyCallback& progress) {
  TFileHandle src, dst;
  if (uint32_t e = FileOpenWin(source, kFileRead, kFileRead, src)) return e;
  // If the target cannot be created, it is not deleted: without overwrite, the name may belong to
  // a file that was there before.
  if (uint32_t e = FileCreateWin(target, kFileWrite, kFileRead, overwrite, dst)) {
    CloseHandleErr(src);
    return e;
  }
  uint32_t e = FileCopyHandles(src, dst, progress);
  CloseHandleErr(src);
  // The target's close counts towards the result, but an earlier copy error takes precedence. Both
  // handles are closed before the target is deleted. With overwrite, a failed copy also leaves
  // nothing of the former file.
  uint32_t ec = CloseHandleErr(dst);
  if (e == 0) e = ec;
  if (e != 0) plat::DeleteFile(target);
  return e;
}

uint32_t FileCrc32Handle(TFileHandle handle, uint32_t& checksum) {
  // The checksum stays 0 until the whole file has been read. Since 0 is also the checksum of an
  // empty file, callers must look at the returned error.
  checksum = 0;
  if (uint32_t e = SeekStartErr(handle)) return e;
  std::vector<uint8_t> buf(kFileBlockSize);
  uint32_t crc = 0xFFFFFFFFu;
  for (;;) {
    uint32_t got = 0;
    if (!ReadFull(handle, buf.data(), kFileBlockSize, got))
      return LastErrorOr(plat::ERROR_READ_FAULT);
    crc = Crc32Update(crc, buf.data(), got);
    if (got < kFileBlockSize) break;
  }
  checksum = ~crc;
  return 0;
}

// False has two meanings: with err 0 the files differ, with any other err the comparison could not
// be completed. Both handles are left open, with their positions moved.
bool SameContentHandles(TFileHandle a, TFileHandle b, uint32_t& err) {
  err = 0;
  int64_t sa = plat::GetFileSize(a), sb = plat::GetFileSize(b);
  if (sa < 0 || sb < 0) {
    err = LastErrorOr(plat::ERROR_INVALID_HANDLE);
    return false;
  }
  if (sa != sb) return false;
  if ((err = SeekStartErr(a)) || (err = SeekStartErr(b))) return false;
  std::vector<uint8_t> ba(kFileBlockSize), bb(kFileBlockSize);
  for (;;) {
    uint32_t ga = 0, gb = 0;
    if (!ReadFull(a, ba.data(), kFileBlockSize, ga) ||
        !ReadFull(b, bb.data(), kFileBlockSize, gb)) {
      err = LastErrorOr(plat::ERROR_READ_FAULT);
      return false;
    }
    // The lengths are compared first, so memcmp looks only at bytes that were read from both
    // files. With 0 bytes on both sides it finds them equal, and the next line ends the loop.
    if (ga != gb || std::memcmp(ba.data(), bb.data(), ga) != 0) return false;
    if (ga < kFileBlockSize) return true;
  }
}

bool SameFileContent(const std::string& nameA, const std::string& nameB, uint32_t& err) {
  TFileHandle a, b;
  if ((err = FileOpenWin(nameA, kFileRead, kFileRead, a))) return false;
  if ((err = FileOpenWin(nameB, kFileRead, kFileRead, b))) {
    CloseHandleErr(a);
    return false;
  }
  bool same = SameContentHandles(a, b, err);
  CloseHandleErr(a);
  CloseHandleErr(b);
  return same;
}

uint32_t FileDeleteErr(const std::string& name) {
  return plat::DeleteFile(name) ? 0 : LastErrorOr(plat::ERROR_ACCESS_DENIED);
}

uint32_t FileMoveErr(const std::string& oldName, const std::string& newName) {
  return plat::MoveFile(oldName, newName, false) ? 0 : LastErrorOr(plat::ERROR_ACCESS_DENIED);
}

uint32_t MakeTempFileName(const std::string& folder, const std::string& prefix, bool /*keep*/,
                          std::string& name) {
  std::string dir = folder;
  // The folder falls back in two steps, since GetTempDir itself may give an empty string.
  if (dir.empty()) GetTempDir(dir);
  if (dir.empty()) dir = ".";
  std::string pre = prefix.empty() ? "QX" : prefix;
  name.clear();
  plat::SetLastError(0);
  if (plat::GetTempFileName(dir, pre, 0, &name) == 0) {
    name.clear();
    return LastErrorOr(plat::ERROR_GEN_FAILURE);
  }
  return 0;
}

int RemoveFilesNoOneHolds(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> names;
  plat::SearchRec r;
  // The names are gathered before anything is deleted, so the deletions cannot disturb the search.
  // The folder is joined to pattern and names as it stands, hence its need for a closing
  // separator.
  for (uint32_t e = plat::FindFirst(folder + pattern, 0, &r); e == 0; e = plat::FindNext(&r)) names.push_back(r.name);
  plat::FindClose(&r);
  int removed = 0;
  for (const std::string& n : names)
    if (!plat::FileHeldOpen(folder + n) && plat::DeleteFile(folder + n)) ++removed;
  return removed;
}

bool IsLocalDiskDrive(const std::string& path) {
  uint32_t t = plat::GetDriveType(path);
  return t == plat::kDriveFixed || t == plat::kDriveRamDisk;
}

bool DeleteDirFiles(const std::string& folder) {
  if (folder.empty()) return false;
  // The check is made on the resolved path, so a relative path that leads to the root is refused
  // as well.
  std::string full = plat::GetFullPathName(folder);
  // Never clean the root: an empty or root path would name every file there.
  if (full.empty() || full == "/" || full.find_first_not_of('/') == std::string::npos)
    return false;
  if (!plat::DirectoryExists(folder)) return true;
  std::string dir;
  AddBackslash(folder, dir);
  plat::SearchRec rec;
  if (plat::FindFirst(dir + "*.*", plat::kAttrAnyFile, &rec) == 0) {
    do {
      // In a do-while loop, continue goes on to the condition, so FindNext still moves to the next
      // entry. Subfolders are left alone; nothing here descends into them.
      if (rec.attributes & (plat::kAttrDirectory | plat::kAttrVolumeId)) continue;
      if (!plat::DeleteFile(dir + rec.name)) break;
    } while (plat::FindNext(&rec) == 0);
    plat::FindClose(&rec);
  }
  // A file that could not be deleted ends the loop early without an error of its own; the answer
  // is that of removing the folder.
  return plat::RemoveDirectory(folder);
}

bool ClearReadOnly(const std::string& name) {
  uint32_t a = plat::GetFileAttributes(name);
  if (a == plat::kInvalidFileAttributes) return false;
  // Only the read-only bit is cleared; the other attributes are written back as read.
  return plat::SetFileAttributes(name, a & ~uint32_t(plat::kAttrReadOnly));
}

void TFileInfo::SetFileName(const std::string& name) {
  name_ = name;
  valid_ = false;
  if (name.empty()) return;
  TFileHandle h;
  if (FileOpenWin(name, kFileRead, kFileRead, h) != 0) return;
  // Set before ReadInfo, which only ever clears the flag. After a failure the times, serial and
  // size still hold the previous file's values, so Valid must be tested before they are used.
  valid_ = true;
  ReadInfo(h);
  CloseHandleErr(h);
}

void TFileInfo::ReadInfo(TFileHandle handle) {
  plat::FileInformation info;
  if (!plat::GetFileInformationByHandle(handle, &info)) {
    valid_ = false;
    return;
  }
  created_ = LocalTime(info.times.creation);
  lastAccess_ = LocalTime(info.times.lastAccess);
  lastWrite_ = LocalTime(info.times.lastWrite);
  char serial[16];
  // The high half comes first: serial 0x1234ABCD becomes "1234-ABCD", nine characters that fit the
  // buffer with room to spare.
  std::snprintf(serial, sizeof serial, "%04X-%04X", unsigned(info.volumeSerial >> 16),
                unsigned(info.volumeSerial & 0xFFFF));
  serial_ = serial;
  size_ = uint32_t(info.size);
  // Called with the unit unchanged, to recompute the kilobytes from the new size: 1,536 bytes give
  // 1.5.
  SetSizeUnit(unit_);
}

void TFileInfo::SetSizeUnit(uint8_t unit) {
  unit_ = unit;
  sizeKB_ = double(size_) / 1024;
}
