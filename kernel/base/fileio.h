#pragma once
// The kernel's sequential file layer: the FileCtl control record with its
// text and binary readers and writers, handle operations, file operations on
// names, directory search, free-space checks and temporary names.
//
// A FileCtl file is a text file, whose numbers are decimal words separated by
// blanks, tabs or line ends (byte 26 ends the file), or a binary file, whose
// values are raw little-endian bytes. The same calls serve both.
//
// Status codes (every FileCtl operation returns the status after the call):
//    0  no error
//   -1  end of file (no more bytes, or byte 26 in a text file), or the open
//       or create failed
//   -2  a second character was given back before the first was read again
//   -3  a 16-bit integer or boolean word was not a number or over 80 characters
//   -4  a real word was not a number or over 80 characters, or an 8-byte real
//       was read from a binary file
//   -5  a text file was opened with a non-zero open mode
//    1  a write failed, or closing the handle failed
//  255  an unbuffered read got no byte
// Once the status is non-zero every further read or write does nothing and
// returns it.
//
// Handles: the record keeps the platform handle in 16 bits as descriptor + 1,
// so that 0 (and 0xFFFF) mean "no handle": a zero-filled record, a record
// whose open failed and a closed record never refer to a real descriptor,
// and closing them never closes the process's standard input.
//
// Names are platform texts (ANSI code page, "\" or "/" separators, found
// without regard to case; see platform/sys/paths.h).

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "kernel/base/shortstr.h"
#include "platform/sys/files.h"

// FileCtl status values.
enum : int16_t {
  kFcOk = 0,
  kFcEof = -1,
  kFcPutBackTwice = -2,
  kFcBadInt = -3,
  kFcBadReal = -4,
  kFcTextMode = -5,
  kFcWriteFailed = 1,
  kFcNoByte = 255,
};

constexpr uint16_t kFcNoHandle = 0;         // no file open in the record
constexpr uint16_t kFcClosedHandle = 0xFFFF;  // also "no handle" (never closed)
constexpr int kFcBufferSize = 128;

struct FileCtl {
  uint16_t handle = kFcNoHandle;   // descriptor + 1; 0 or 0xFFFF: none
  int16_t status = 0;
  unsigned char putBack = 0;       // character read ahead and given back
  uint8_t hasPutBack = 0;          // the put-back character is waiting
  uint8_t text = 0;                // text file (else binary)
  int16_t recLen = 1;              // bytes per record for FileCtlSeek
  unsigned char buffer[kFcBufferSize] = {};
  uint16_t bufPos = 0;             // index of the next buffered byte
  uint16_t bufCount = 0;           // bytes left in the buffer
  uint16_t openMode = 0;           // 0: buffered reads; else one byte at a time
};

// The platform handle behind a record, or plat::kInvalidHandle.
plat::FileHandle FileCtlOsHandle(const FileCtl& f);

// ---- Opening and closing ----------------------------------------------------
// Opens an existing file. Mode 0: read-only, others may read and write, reads
// buffered. Other modes (binary files only; a text file gives -5): bits 0-1
// the access (0 read, 1 write, 2 read and write), bits 4-6 the sharing
// (0x10 deny all, 0x20 deny write, 0x30 deny read, 0 or 0x40 deny none);
// reads then take one byte at a time. Failure: -1.
int16_t FileCtlOpen(FileCtl& f, PCStr name, bool text, uint16_t mode);
// Creates or truncates a file for reading and writing; open mode 1 (text) or
// 2 (binary), so reads are unbuffered. Failure: -1.
int16_t FileCtlCreate(FileCtl& f, std::string_view name, bool text);
// Closes the file. With no file open (a failed open) nothing is closed and
// the status is kept. Otherwise the status becomes 1 when closing fails or a
// write had failed, else 0 (a read status such as end of file is replaced).
// The handle becomes 0.
int16_t FileCtlClose(FileCtl& f);
// Unless the status is set: moves to byte n x record length; status 0 or -1.
// Empties the buffer and drops a put-back character.
int16_t FileCtlSeek(FileCtl& f, int16_t n);
int16_t FileCtlSetRecLen(FileCtl& f, int16_t len);

// ---- Reading ----------------------------------------------------------------
// One character: the put-back character, then the buffer, then the file.
// With the status set the character is 0 and nothing changes.
int16_t FileCtlReadChar(FileCtl& f, unsigned char& c);
// Gives a character back; -2 when one is already waiting.
int16_t FileCtlPutBack(FileCtl& f, unsigned char c);
// Text: the characters up to CR or LF (given back, not consumed), cut at the
// capacity; a last line that ends at the end of the file is read with status
// 0 (the next read gives -1). Binary: size + 1 raw bytes, a length byte and
// size characters; the length is cut at size and at the capacity.
int16_t FileCtlReadStr(FileCtl& f, PStr dst, int cap, int size);
// FileCtlReadStr, then FileCtlSkipLine.
int16_t FileCtlReadLine(FileCtl& f, PStr dst, int cap, int size);
// Consumes up to and including the next line end (CR LF, CR or LF).
int16_t FileCtlSkipLine(FileCtl& f);
// Text: the next word as a number; binary: 2 bytes, least significant first.
int16_t FileCtlReadShort(FileCtl& f, int16_t& v);
int16_t FileCtlReadReal(FileCtl& f, float& v);
// Text only; a binary file gives -4 without reading.
int16_t FileCtlReadDouble(FileCtl& f, double& v);
// Text: a number word, odd is true; binary: one byte, odd is true. Stores 255
// for true and 0 for false.
int16_t FileCtlReadBool(FileCtl& f, uint8_t& v);
// Raw bytes (binary files), byte by byte, stopping at the first status.
int16_t FileCtlReadBytes(FileCtl& f, void* buf, int n);
// True when the status is set or no further character can be read.
bool FileCtlEof(FileCtl& f);

// ---- Writing ----------------------------------------------------------------
// Text: the string's characters, character 30 written as CR LF. Binary:
// size + 1 raw bytes from the string's storage (which must hold them).
int16_t FileCtlWriteStr(FileCtl& f, PCStr s, int size);
int16_t FileCtlWriteLine(FileCtl& f, PCStr s, int size);  // FileCtlWriteStr, CR LF
int16_t FileCtlWriteLn(FileCtl& f);                       // CR LF
int16_t FileCtlWriteChar(FileCtl& f, unsigned char c);    // the byte, unconverted
// Number writers add no separator.
int16_t FileCtlWriteShort(FileCtl& f, int16_t v);
int16_t FileCtlWriteBool(FileCtl& f, uint8_t v);  // the byte's value unchanged
int16_t FileCtlWriteReal(FileCtl& f, float v);
int16_t FileCtlWriteDouble(FileCtl& f, double v);  // text only; nothing for binary
int16_t FileCtlWriteBytes(FileCtl& f, const void* buf, int n);

// ---- Handle operations (0 success, -1 failure unless stated) -----------------
// Opens an existing file into the record's handle (mode as FileCtlOpen).
int16_t FOpenHandle(FileCtl& f, std::string_view name, uint16_t mode);
// Creates or truncates a file for reading and writing.
int16_t FCreateHandle(FileCtl& f, PCStr name);
int16_t FSeekAbs(FileCtl& f, int32_t pos);
// 0, or 1 when closing failed; the handle becomes 0. Nothing without a handle.
int16_t FCloseHandle(FileCtl& f);
// Writes n bytes (nothing for n <= 0): 0 on success, -1 on failure.
int16_t FWriteBlock(FileCtl& f, const void* buf, int32_t n);
// Reads up to n bytes; the count read; err is set when the read failed.
int32_t FReadAvail(FileCtl& f, void* buf, int32_t n, bool& err);
// Reads exactly n bytes; -1 when fewer arrive.
int16_t FReadBlock(FileCtl& f, void* buf, int32_t n);

// ---- Name operations ----------------------------------------------------------
int16_t FCopy(PCStr from, PCStr to);          // overwrites; 0 success, 1 failure
int32_t FSize(std::string_view name);         // 0 when it does not exist
int16_t FDelete(PCStr name);                  // 0 or -1
int16_t FRename(PCStr from, PCStr to);        // 0 or -1
bool FExists(PCStr name);
// Deletes an existing target, renames, and when renaming fails copies and
// then deletes the source; 0 on success, -1 on failure.
int16_t FMove(PCStr from, PCStr to);
// True when the file system of the target path (the program folder when the
// path names no existing folder) has room for the file's size, compared in
// kilobytes as free kilobytes >= bytes div 1024 + 1.
bool DiskHasRoomForFile(PCStr file, PCStr target);
bool DiskHasRoomForPath(PCStr path, int32_t bytes);
// 5 when the directory already exists, else the platform's error code (0 success).
int16_t MakeDirCode(PCStr name);
int16_t MakeDirShort(PCStr name);  // the whole name
int16_t ChDirShort(PCStr name);    // 0 or the platform's error code
int16_t RemoveDirShort(PCStr name);
int16_t DirExistsShort(PCStr name);  // 0 when it exists, -1 otherwise
// The current directory without its root ("/" itself for the root); the
// drive number is ignored. 0, or 15 when nothing is left.
int16_t GetCurDirStr(int16_t drive, PStr dst, int cap);
int16_t CurrentDrive();  // 0..25 (A = 0); this system has one, C
// The attributes (platform attribute bits); 0 or the platform's error code.
int16_t GetFileAttrShort(PCStr name, uint16_t& attr);
int16_t SetFileAttrShort(PCStr name, uint16_t attr);
// True when the file exists but cannot be opened for reading and writing.
bool IsFileLocked(PCStr name);
// Cuts a short string at its first "." (unchanged without one).
void StrCutExt(PStr s);
// "<milliseconds of the day>" padded with "_" to 8 characters, then ".TMP".
void TempNameFromTime(PStr dst, int cap);
// Path-table entry 11, the path's file name without its extension ("$" when
// nothing is left), ".TMP".
void TempPathFor(PCStr path, PStr dst, int cap);

// ---- Directory search (one search at a time for the whole program) ------------
struct TFindBuf {
  uint8_t started = 0;
  uint16_t attr = 0;
  char mask[77] = {};  // at most 76 characters, zero-terminated
};
void FindPrepare(PCStr mask, uint16_t attr, TFindBuf& buf);
// The first call starts the search, later calls continue it. True with the
// entry's name (at most 255 characters) and attribute. A start error above
// 2048 raises EFileError (FileErrorReport); any other failure ends the search.
bool FindNextEntry(PStr name, int cap, uint16_t& attr, TFindBuf& buf);
void FindEnd();

// The error the directory search raises: resource text 64796 "Chyba %d v %s".
class EFileError : public std::runtime_error {
 public:
  EFileError(const std::string& text, int code) : std::runtime_error(text), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};
[[noreturn]] void FileErrorReport(int code, std::string_view name);
