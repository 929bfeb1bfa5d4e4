// The kernel's sequential file layer.
#include "kernel/base/fileio.h"

#include <climits>
#include <cstring>

#include "kernel/base/keys.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "platform/sys/errors.h"

namespace {

// Reads and writes text and binary files sequentially through a control record, and works on
// files, folders and directory searches by name. Reads through the record come down to
// FileCtlReadChar, which takes the put-back character, a buffered byte or a byte from the file;
// its writes come down to WriteRaw. Those calls share f.status, so the first error stops later
// reads and writes until the record is opened, created or closed. The handle operations from
// FOpenHandle on use only the record's handle and report by their result. The directory search
// keeps its position in one global, so FindPrepare must precede FindNextEntry, and a second search
// started meanwhile takes over from the first.
const TResourceString kFileResources[] = {
    {64796, "Chyba %d v %s"},
};

// The directory search's text is a resource of the program.
struct RegisterFileResources {
  // Runs during static initialization, so the text is registered before main starts. The 1 is the
  // number of entries in kFileResources and must grow with the table.
  RegisterFileResources() { RegisterResourceStrings(kFileResources, 1); }
} gRegisterFileResources;

std::string Name(PCStr s) { return StrStd(s); }

bool IsBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Stores a platform handle as descriptor + 1; one that does not fit the
// 16-bit field is closed again and the open fails.
bool StoreHandle(FileCtl& f, plat::FileHandle h) {
  f.handle = kFcNoHandle;
  if (h < 0) return false;
  // The largest descriptor kept is 0xFFFD, stored as 0xFFFE; one more would be stored as 0xFFFF,
  // which means "no handle".
  if (h > 0xFFFD) {
    plat::CloseHandle(h);
    // Set after CloseHandle, so that closing cannot replace the error code the caller may ask for.
    plat::SetLastError(plat::ERROR_TOO_MANY_OPEN_FILES);
    return false;
  }
  f.handle = static_cast<uint16_t>(h + 1);
  return true;
}

// Forgets the handle without closing it, so a record with an open file must be closed before it is
// opened again. The buffer's old bytes stay but cannot be read, as bufCount is 0.
void ResetRecord(FileCtl& f, bool text) {
  f.handle = kFcNoHandle;
  f.status = 0;
  f.putBack = 0;
  f.hasPutBack = 0;
  f.text = text ? 1 : 0;
  f.recLen = 1;
  f.bufPos = 0;
  f.bufCount = 0;
  f.openMode = 0;
}

// Mode 0x22, for example, gives read and write access (0x22 & 3 is 2) and lets others only read
// ((0x22 >> 4) & 7 is 2). Mode 0x10 gives read access and denies all sharing.
void ModeToAccess(uint16_t mode, uint32_t& access, uint32_t& share) {
  if (mode == 0) {
    access = plat::kAccessRead;
    share = plat::kShareReadWrite;
    return;
  }
  switch (mode & 3) {
    case 0: access = plat::kAccessRead; break;
    case 1: access = plat::kAccessWrite; break;
    default: access = plat::kAccessReadWrite; break;
  }
  switch ((mode >> 4) & 7) {
    case 1: share = plat::kShareNone; break;
    case 2: share = plat::kShareRead; break;
    case 3: share = plat::kShareWrite; break;
    default: share = plat::kShareReadWrite; break;
  }
}

plat::FileHandle OpenExisting(std::string_view name, uint16_t mode) {
  uint32_t access, share;
  ModeToAccess(mode, access, share);
  return plat::CreateFile(std::string(name), access, share, plat::Disposition::OpenExisting);
}

plat::FileHandle CreateTruncate(std::string_view name) {
  // Others may open the file for reading while it is being written, but not for writing.
  return plat::CreateFile(std::string(name), plat::kAccessReadWrite, plat::kShareRead,
                          plat::Disposition::CreateAlways);
}

// Writes n bytes after emptying the read buffer (the file position moves).
int16_t WriteRaw(FileCtl& f, const void* data, size_t n) {
  if (f.status) return f.status;
  f.bufCount = 0;
  f.bufPos = 0;
  if (n == 0) return 0;
  uint32_t done = 0;
  // A short write counts as a failure too. The status then stays 1, and FileCtlClose still reports
  // it.
  if (!plat::WriteFile(FileCtlOsHandle(f), data, static_cast<uint32_t>(n), &done) || done != n)
    f.status = kFcWriteFailed;
  return f.status;
}

// Writes a text: character 30 becomes CR LF.
int16_t WriteText(FileCtl& f, std::string_view s) {
  std::string out;
  // Each character 30 adds one byte to the output, so the extra 8 cover eight line ends before the
  // string has to grow. The three characters A, 30, B go out as four bytes in a single write.
  out.reserve(s.size() + 8);
  for (char c : s) {
    if (static_cast<unsigned char>(c) == 30)
      out += "\r\n";
    else
      out += c;
  }
  return WriteRaw(f, out.data(), out.size());
}

// Reads a word of a text file into w (capacity 255; characters beyond it are
// dropped); count is the word's full length. A word that ends at the end of
// the file is read without error; the end is kept for the next read.
int16_t ReadWord(FileCtl& f, Str255& w, int& count) {
  w.b[0] = 0;
  count = 0;
  unsigned char c = 0;
  do {
    // When only blanks are left, the end of the file is a real error here: the status stays -1 and
    // count is 0.
    if (FileCtlReadChar(f, c)) return f.status;
  } while (IsBlank(c));
  for (;;) {
    ++count;
    // count goes on past the capacity: a word of 300 characters stores 255 and gives count 300,
    // which lets the callers refuse it by length.
    if (w.b[0] < 255) w.b[++w.b[0]] = c;
    if (FileCtlReadChar(f, c)) {
      if (f.status == kFcEof) {
        f.status = 0;
        // The given-back 26 stands for the end of the file. The next FileCtlReadChar on a text
        // file takes it from the put-back slot and sets the status to -1 again.
        FileCtlPutBack(f, 26);
      }
      break;
    }
    if (IsBlank(c)) {
      // The blank that ends the word is given back because it may be a line end, which a following
      // FileCtlSkipLine must still find.
      FileCtlPutBack(f, c);
      break;
    }
  }
  return f.status;
}

// FileCtlReadStr on a text file; atEnd tells that the end of the file ended
// a non-empty line.
int16_t ReadTextStr(FileCtl& f, PStr dst, int cap, bool& atEnd) {
  atEnd = false;
  if (cap > 255) cap = 255;
  dst[0] = 0;
  if (f.status) return f.status;
  int count = 0;
  unsigned char c = 0;
  for (;;) {
    if (FileCtlReadChar(f, c)) {
      // With count 0 there was no line at all, and the status stays -1. That is how a caller
      // looping over lines learns that the file is finished.
      if (f.status == kFcEof && count > 0) {
        f.status = 0;
        FileCtlPutBack(f, 26);
        atEnd = true;
      }
      break;
    }
    if (c == '\r' || c == '\n') {
      FileCtlPutBack(f, c);
      break;
    }
    // Counts dropped characters as well, so a last line read with capacity 0 still counts as a
    // line and not as the end of the file.
    ++count;
    if (dst[0] < cap) dst[++dst[0]] = c;
  }
  return f.status;
}

int16_t ReadLe(FileCtl& f, unsigned char* bytes, int n) {
  return FileCtlReadBytes(f, bytes, n);
}

}  // namespace

// Undoes the shift made by StoreHandle: a stored 1 is descriptor 0, a stored 4 is descriptor 3.
plat::FileHandle FileCtlOsHandle(const FileCtl& f) {
  if (f.handle == kFcNoHandle || f.handle == kFcClosedHandle) return plat::kInvalidHandle;
  return static_cast<plat::FileHandle>(f.handle) - 1;
}

// ---- Opening and closing --------------------------------------------------------

int16_t FileCtlOpen(FileCtl& f, PCStr name, bool text, uint16_t mode) {
  // Resetting before the mode check leaves a refused open with no handle, so a later FileCtlClose
  // closes nothing and keeps the error.
  ResetRecord(f, text);
  if (text && mode != 0) {
    f.status = kFcTextMode;
    return f.status;
  }
  f.openMode = mode;
  if (!StoreHandle(f, OpenExisting(StrView(name), mode))) f.status = kFcEof;
  return f.status;
}

int16_t FileCtlCreate(FileCtl& f, std::string_view name, bool text) {
  ResetRecord(f, text);
  // A non-zero mode makes FileCtlReadChar bypass the buffer. Reading ahead would move the file
  // position past what the caller has consumed, and a following write would land in the wrong
  // place.
  f.openMode = text ? 1 : 2;
  if (!StoreHandle(f, CreateTruncate(name))) f.status = kFcEof;
  return f.status;
}

int16_t FileCtlClose(FileCtl& f) {
  const plat::FileHandle h = FileCtlOsHandle(f);
  // Cleared before the platform call, so even a failed close leaves no handle behind and a second
  // close does nothing.
  f.handle = kFcNoHandle;
  if (h == plat::kInvalidHandle) return f.status;  // nothing open: keep the first error
  const bool closed = plat::CloseHandle(h);
  f.bufCount = 0;
  f.bufPos = 0;
  f.hasPutBack = 0;
  f.status = (!closed || f.status == kFcWriteFailed) ? kFcWriteFailed : 0;
  return f.status;
}

int16_t FileCtlSeek(FileCtl& f, int16_t n) {
  if (f.status) return f.status;
  // Two 16-bit factors cannot overflow the 32-bit product. Record 3 with length 128 starts at byte
  // 384; a negative product fails without moving the file.
  const int32_t pos = int32_t(n) * int32_t(f.recLen);
  f.bufCount = 0;
  f.bufPos = 0;
  f.hasPutBack = 0;
  if (pos < 0 || plat::SetFilePointer(FileCtlOsHandle(f), pos, plat::SeekFrom::Begin) < 0)
    f.status = kFcEof;
  return f.status;
}

// Takes effect only from the next FileCtlSeek. With the initial length 1, that call counts in
// bytes.
int16_t FileCtlSetRecLen(FileCtl& f, int16_t len) {
  if (f.status == 0) f.recLen = len;
  return f.status;
}

// ---- Reading ----------------------------------------------------------------------

int16_t FileCtlReadChar(FileCtl& f, unsigned char& c) {
  c = 0;
  if (f.status) return f.status;
  // The put-back character goes through the end check at the bottom like any other byte; the text
  // readers depend on this when they give back 26.
  if (f.hasPutBack) {
    c = f.putBack;
    f.hasPutBack = 0;
  } else if (f.openMode != 0) {
    unsigned char b = 0;
    uint32_t done = 0;
    // One platform read per byte keeps the file position exactly at the next unread byte. Failure
    // and end of file both give 255 here, not -1.
    if (!plat::ReadFile(FileCtlOsHandle(f), &b, 1, &done) || done == 0) {
      f.status = kFcNoByte;
      return f.status;
    }
    c = b;
  } else {
    if (f.bufCount == 0) {
      uint32_t done = 0;
      // A failed read and the end of the file look the same: status -1 and character 26. A short
      // read is fine, as bufCount takes the number of bytes that arrived.
      if (!plat::ReadFile(FileCtlOsHandle(f), f.buffer, kFcBufferSize, &done) || done == 0) {
        f.status = kFcEof;
        c = 26;
        return f.status;
      }
      f.bufPos = 0;
      f.bufCount = static_cast<uint16_t>(done);
    }
    c = f.buffer[f.bufPos++];
    --f.bufCount;
  }
  // Only text files end at byte 26; in a binary file it is ordinary data.
  if (f.text && c == 26) f.status = kFcEof;
  return f.status;
}

// There is one slot. A second character sets the status to -2 and leaves the waiting one in place.
// A status already set is not cleared, so callers that give back 26 after an end of file reset it
// to 0 first.
int16_t FileCtlPutBack(FileCtl& f, unsigned char c) {
  if (f.hasPutBack) {
    f.status = kFcPutBackTwice;
  } else {
    f.putBack = c;
    f.hasPutBack = 1;
  }
  return f.status;
}

int16_t FileCtlReadBytes(FileCtl& f, void* buf, int n) {
  auto* p = static_cast<unsigned char*>(buf);
  // Going through FileCtlReadChar keeps the put-back character and the buffer in step with the
  // other readers. After an error the rest of buf is left as it was.
  for (int i = 0; i < n && f.status == 0; ++i) FileCtlReadChar(f, p[i]);
  return f.status;
}

int16_t FileCtlReadStr(FileCtl& f, PStr dst, int cap, int size) {
  if (cap > 255) cap = 255;
  if (cap < 0) cap = 0;
  if (f.text) {
    bool atEnd;
    return ReadTextStr(f, dst, cap, atEnd);
  }
  dst[0] = 0;
  if (f.status) return f.status;
  if (size < 0) size = 0;
  // The limit keeps size + 1 within the 256 bytes of raw.
  if (size > 255) size = 255;
  unsigned char raw[256];
  // The whole field is consumed whatever its length byte says, so the next read starts at the next
  // field. With size 10 and length byte 4, 11 bytes are read and 4 characters kept; a length byte
  // of 200 is cut to 10.
  if (FileCtlReadBytes(f, raw, size + 1)) return f.status;
  int len = raw[0];
  if (len > size) len = size;
  if (len > cap) len = cap;
  std::memcpy(dst + 1, raw + 1, size_t(len));
  dst[0] = static_cast<unsigned char>(len);
  return f.status;
}

int16_t FileCtlSkipLine(FileCtl& f) {
  unsigned char c = 0;
  for (;;) {
    if (FileCtlReadChar(f, c)) return f.status;
    if (c == '\n') return f.status;
    if (c == '\r') break;
  }
  // CR: an LF after it belongs to the same line end.
  if (FileCtlReadChar(f, c) == 0) {
    // The character belongs to the next line. In CR CR LF the second CR is given back, so the next
    // line is read as empty.
    if (c != '\n') FileCtlPutBack(f, c);
  } else if (f.status == kFcEof && f.text) {
    f.status = 0;  // the file ends after CR: the line end is complete
    // The next read then reports the end of the file, not this call.
    FileCtlPutBack(f, 26);
  }
  return f.status;
}

int16_t FileCtlReadLine(FileCtl& f, PStr dst, int cap, int size) {
  if (!f.text) {
    // In a binary file the fixed-size field is followed by a line end, which is skipped
    // separately.
    if (FileCtlReadStr(f, dst, cap, size)) return f.status;
    return FileCtlSkipLine(f);
  }
  bool atEnd;
  if (ReadTextStr(f, dst, cap, atEnd)) return f.status;
  // Skipping a line here would take the given-back 26 and return -1 for a line that was read
  // correctly.
  if (atEnd) return f.status;  // the last line ends with the file
  return FileCtlSkipLine(f);
}

// A number read as the next word of a text file: words longer than 80
// characters and texts the parser refuses give the error status bad.
template <class T, class Parse>
int16_t ReadTextNumber(FileCtl& f, T& v, int16_t bad, Parse parse) {
  Str255 w;
  int count;
  if (ReadWord(f, w, count)) return f.status;
  T x = 0;
  // parse returns true when it refuses the word. v is assigned only after success, so on an error
  // it keeps the 0 its callers stored first. The refused word has been consumed all the same.
  if (count > 80 || parse(w, x)) {
    f.status = bad;
    return f.status;
  }
  v = x;
  return f.status;
}

int16_t FileCtlReadShort(FileCtl& f, int16_t& v) {
  v = 0;
  if (f.status) return f.status;
  if (!f.text) {
    unsigned char b[2];
    // Bytes 34 12 (hex) give 0x1234; FF FF gives -1 through the cast to 16 bits.
    if (ReadLe(f, b, 2) == 0) v = static_cast<int16_t>(b[0] | (b[1] << 8));
    return f.status;
  }
  return ReadTextNumber(f, v, kFcBadInt, [](PCStr w, int16_t& x) { return StrToShort(w, x) != 0; });
}

int16_t FileCtlReadReal(FileCtl& f, float& v) {
  v = 0;
  if (f.status) return f.status;
  if (!f.text) {
    unsigned char b[4];
    if (ReadLe(f, b, 4) == 0) {
      const uint32_t u = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                         uint32_t(b[3]) << 24;
      // Copies the bit pattern without converting the number: bytes 00 00 80 3F form 0x3F800000,
      // which is 1.0.
      std::memcpy(&v, &u, 4);
    }
    return f.status;
  }
  return ReadTextNumber(f, v, kFcBadReal, [](PCStr w, float& x) { return StrToReal(w, x) != 0; });
}

int16_t FileCtlReadDouble(FileCtl& f, double& v) {
  v = 0;
  if (f.status) return f.status;
  if (!f.text) {
    f.status = kFcBadReal;
    return f.status;
  }
  return ReadTextNumber(f, v, kFcBadReal, [](PCStr w, double& x) { return StrToDouble(w, x); });
}

int16_t FileCtlReadBool(FileCtl& f, uint8_t& v) {
  v = 0;
  if (f.status) return f.status;
  if (!f.text) {
    unsigned char b = 0;
    if (FileCtlReadChar(f, b) == 0) v = (b & 1) ? 255 : 0;
    return f.status;
  }
  Str255 w;
  int count;
  if (ReadWord(f, w, count)) return f.status;
  int16_t x = 0;
  if (count > 80 || StrToShort(w, x) != 0) {
    f.status = kFcBadInt;
    return f.status;
  }
  // Only the lowest bit counts: 255, 1 and -1 give 255, while 2 gives 0.
  v = (x & 1) ? 255 : 0;
  return f.status;
}

// Looks ahead by reading one character and giving it back, so the next read gets it again. At the
// end the status itself becomes -1, not just the result true, and stays so until the file is
// closed or reopened.
bool FileCtlEof(FileCtl& f) {
  if (f.status == 0) {
    unsigned char c = 0;
    FileCtlReadChar(f, c);
    if (f.status != kFcEof) FileCtlPutBack(f, c);
  }
  return f.status != 0;
}

// ---- Writing ------------------------------------------------------------------------

int16_t FileCtlWriteStr(FileCtl& f, PCStr s, int size) {
  if (f.status) return f.status;
  if (f.text) return WriteText(f, StrView(s));
  if (size < 0) size = 0;
  // Writes the length byte and the full storage, including bytes beyond the string's length. This
  // is the field FileCtlReadStr reads back, provided both calls use the same size.
  return WriteRaw(f, s, size_t(size) + 1);
}

int16_t FileCtlWriteLine(FileCtl& f, PCStr s, int size) {
  if (FileCtlWriteStr(f, s, size)) return f.status;
  return FileCtlWriteLn(f);
}

int16_t FileCtlWriteLn(FileCtl& f) { return WriteRaw(f, "\r\n", 2); }

int16_t FileCtlWriteChar(FileCtl& f, unsigned char c) { return WriteRaw(f, &c, 1); }

int16_t FileCtlWriteShort(FileCtl& f, int16_t v) {
  if (f.status) return f.status;
  if (f.text) {
    Str255 t;
    ShortToStr(v, t);
    return WriteText(f, t.view());
  }
  // Least significant byte first, as FileCtlReadShort expects: -2 is written as FE FF.
  const unsigned char b[2] = {static_cast<unsigned char>(v & 0xFF),
                              static_cast<unsigned char>((uint16_t(v) >> 8) & 0xFF)};
  return WriteRaw(f, b, 2);
}

int16_t FileCtlWriteBool(FileCtl& f, uint8_t v) {
  if (f.status) return f.status;
  if (f.text) {
    Str255 t;
    // In text 255 is written as "255", which FileCtlReadBool reads back as true because it is odd.
    ShortToStr(static_cast<int16_t>(v), t);
    return WriteText(f, t.view());
  }
  return WriteRaw(f, &v, 1);
}

int16_t FileCtlWriteReal(FileCtl& f, float v) {
  if (f.status) return f.status;
  if (f.text) {
    Str255 t;
    RealToStr(t, v);
    return WriteText(f, t.view());
  }
  uint32_t u;
  // The shifts below fix the byte order whatever the machine's own order is; 1.0 is written as 00
  // 00 80 3F.
  std::memcpy(&u, &v, 4);
  const unsigned char b[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                              static_cast<unsigned char>(u >> 16),
                              static_cast<unsigned char>(u >> 24)};
  return WriteRaw(f, b, 4);
}

int16_t FileCtlWriteDouble(FileCtl& f, double v) {
  if (f.status || !f.text) return f.status;
  Str255 t;
  DoubleToStr(t, v);
  return WriteText(f, t.view());
}

int16_t FileCtlWriteBytes(FileCtl& f, const void* buf, int n) {
  // A negative n must stop here, since size_t would turn it into a huge count.
  if (n <= 0) return f.status;
  return WriteRaw(f, buf, size_t(n));
}

// ---- Handle operations -----------------------------------------------------------------

int16_t FOpenHandle(FileCtl& f, std::string_view name, uint16_t mode) {
  // Sets only the handle. Status, buffer and open mode keep their old values, and a handle already
  // in the record is overwritten without being closed.
  return StoreHandle(f, OpenExisting(name, mode)) ? 0 : -1;
}

int16_t FCreateHandle(FileCtl& f, PCStr name) {
  return StoreHandle(f, CreateTruncate(StrView(name))) ? 0 : -1;
}

int16_t FSeekAbs(FileCtl& f, int32_t pos) {
  if (pos < 0) return -1;
  // Moves the file position but does not empty the record's buffer, unlike FileCtlSeek.
  return plat::SetFilePointer(FileCtlOsHandle(f), pos, plat::SeekFrom::Begin) < 0 ? -1 : 0;
}

int16_t FCloseHandle(FileCtl& f) {
  const plat::FileHandle h = FileCtlOsHandle(f);
  f.handle = kFcNoHandle;
  if (h == plat::kInvalidHandle) return 0;
  return plat::CloseHandle(h) ? 0 : 1;
}

int16_t FWriteBlock(FileCtl& f, const void* buf, int32_t n) {
  if (n <= 0) return 0;
  uint32_t done = 0;
  const bool ok = plat::WriteFile(FileCtlOsHandle(f), buf, uint32_t(n), &done);
  return (ok && done == uint32_t(n)) ? 0 : -1;
}

int32_t FReadAvail(FileCtl& f, void* buf, int32_t n, bool& err) {
  err = false;
  if (n <= 0) return 0;
  uint32_t done = 0;
  // A result of 0 with err false means the end of the file, which FReadBlock has to tell apart
  // from progress.
  if (!plat::ReadFile(FileCtlOsHandle(f), buf, uint32_t(n), &done)) {
    err = true;
    return 0;
  }
  return int32_t(done);
}

int16_t FReadBlock(FileCtl& f, void* buf, int32_t n) {
  if (n <= 0) return 0;
  auto* p = static_cast<unsigned char*>(buf);
  int32_t got = 0;
  // A read may deliver less than was asked for, so the rest is requested again at p + got. When
  // the file ends early, the bytes that did arrive stay in buf although the result is -1.
  while (got < n) {
    bool err;
    const int32_t k = FReadAvail(f, p + got, n - got, err);
    if (err || k == 0) return -1;
    got += k;
  }
  return 0;
}

// ---- Name operations ---------------------------------------------------------------------

int16_t FCopy(PCStr from, PCStr to) {
  return plat::CopyFile(Name(from), Name(to), false) ? 0 : 1;
}

int32_t FSize(std::string_view name) {
  const int64_t n = plat::FileSizeByName(std::string(name));
  if (n < 0) return 0;
  // Sizes beyond 2147483647 are reported as that value, because the result has 32 bits. The result
  // 0 stands for a missing file as well as an empty one.
  return n > INT32_MAX ? INT32_MAX : int32_t(n);
}

int16_t FDelete(PCStr name) { return plat::DeleteFile(Name(name)) ? 0 : -1; }

int16_t FRename(PCStr from, PCStr to) {
  // The last argument is false: unlike FMove, this does not ask the platform to replace an
  // existing target.
  return plat::MoveFile(Name(from), Name(to), false) ? 0 : -1;
}

bool FExists(PCStr name) { return plat::FileExists(Name(name)); }

int16_t FMove(PCStr from, PCStr to) {
  // The platform's move replaces the target only once the source is safely
  // in place (and copies across file systems), so a failed move never costs
  // the existing target.
  return plat::MoveFile(Name(from), Name(to), true) ? 0 : -1;
}

bool DiskHasRoomForPath(PCStr path, int32_t bytes) {
  const std::string_view given = StrView(path);
  // A drive letter means nothing here; such a path, like an empty one, is
  // checked on the program folder's file system.
  const bool useProgram = given.empty() || (given.size() >= 2 && given[1] == ':');
  // The current folder is the last resort when the program folder is not known.
  const std::string where = !useProgram              ? std::string(given)
                            : ProgramFolder().empty() ? std::string(".")
                                                      : ProgramFolder();
  uint64_t freeBytes = 0;
  if (!plat::GetDiskFreeSpace(where, &freeBytes, nullptr, nullptr)) return false;
  // Rounds up by always adding one kilobyte: 0 bytes need 1, 2048 bytes need 3. A negative size
  // counts as 0.
  const uint64_t need = uint64_t(bytes < 0 ? 0 : bytes) / 1024 + 1;
  return freeBytes / 1024 >= need;
}

bool DiskHasRoomForFile(PCStr file, PCStr target) {
  return DiskHasRoomForPath(target, FSize(StrView(file)));
}

int16_t MakeDirCode(PCStr name) {
  const std::string n = Name(name);
  if (plat::DirectoryExists(n)) return 5;
  if (plat::CreateDirectory(n)) return 0;
  const uint32_t e = plat::GetLastError();
  // The folder may have been created by someone else after the check above, and that gives 5 as
  // well. A failure without an error code becomes ERROR_GEN_FAILURE, so it is not taken for
  // success.
  return e == plat::ERROR_ALREADY_EXISTS ? 5 : static_cast<int16_t>(e ? e : plat::ERROR_GEN_FAILURE);
}

// The written behaviour cuts the names of `MakeDirShort`, `GetFileAttrShort`
// and `SetFileAttrShort` to 79 characters. Under a long folder the cut name
// is another file or folder (a file's parent read as the file, a folder
// made or a file's rights changed where nobody asked), so the whole name is
// used; no stored record holds these names.
int16_t MakeDirShort(PCStr name) { return MakeDirCode(name); }

namespace {
// Reads the last error, so it must directly follow the platform call whose result it gets.
int16_t IoResult(bool ok) {
  if (ok) return 0;
  const uint32_t e = plat::GetLastError();
  return static_cast<int16_t>(e ? e : plat::ERROR_GEN_FAILURE);
}
}  // namespace

int16_t ChDirShort(PCStr name) { return IoResult(plat::SetCurrentDirectory(Name(name))); }

int16_t RemoveDirShort(PCStr name) { return IoResult(plat::RemoveDirectory(Name(name))); }

int16_t DirExistsShort(PCStr name) { return plat::DirectoryExists(Name(name)) ? 0 : -1; }

int16_t GetCurDirStr(int16_t /*drive*/, PStr dst, int cap) {
  std::string cwd = plat::GetCurrentDirectory();
  // Removes one leading separator: "/data/x" becomes "data/x". The root alone has size 1 and stays
  // as it is.
  if (cwd.size() > 1 && (cwd[0] == '/' || cwd[0] == '\\')) cwd.erase(0, 1);
  StrFromView(dst, cap, cwd);
  return cwd.empty() ? 15 : 0;
}

int16_t CurrentDrive() { return 2; }

int16_t GetFileAttrShort(PCStr name, uint16_t& attr) {
  attr = 0;
  const uint32_t a = plat::GetFileAttributes(Name(name));
  if (a == plat::kInvalidFileAttributes) return IoResult(false);
  attr = static_cast<uint16_t>(a);
  return 0;
}

int16_t SetFileAttrShort(PCStr name, uint16_t attr) {
  return IoResult(plat::SetFileAttributes(Name(name), attr));
}

bool IsFileLocked(PCStr name) {
  const std::string n = Name(name);
  if (!plat::FileExists(n)) return false;
  // Tries to open the file with no sharing, which fails while another holder has it open and also
  // when the rights to write are missing. The answer holds only for the moment of the call, as the
  // handle is closed at once.
  const plat::FileHandle h = plat::CreateFile(n, plat::kAccessReadWrite, plat::kShareNone,
                                              plat::Disposition::OpenExisting);
  if (h == plat::kInvalidHandle) return true;
  plat::CloseHandle(h);
  return false;
}

// "A.B.C" becomes "A", and ".X" becomes empty, a case TempPathFor covers with "$".
void StrCutExt(PStr s) {
  for (int i = 1; i <= s[0]; ++i) {
    if (s[i] == '.') {
      s[0] = static_cast<unsigned char>(i - 1);
      return;
    }
  }
}

void TempNameFromTime(PStr dst, int cap) {
  Str255 t;
  LongIntToStr(MsecOfDay(), t);
  std::string name = t.str();
  // 4521 gives "4521____.TMP". The last millisecond of a day, 86399999, has just 8 digits. Two
  // calls within one millisecond give the same name, and nothing here checks whether the file
  // exists.
  if (name.size() < 8) name.append(8 - name.size(), '_');
  name += ".TMP";
  StrFromView(dst, cap, name);
}

void TempPathFor(PCStr path, PStr dst, int cap) {
  Str255 folder;
  GetPathConfigured(kPathTemp, folder);
  Str255 name;
  ExtractFileNameStr(StrView(path), name);
  StrCutExt(name);
  // No separator is added, so the configured folder must end with one. Files that differ only
  // after the first "." share one temporary name.
  std::string out = folder.str();
  out += name.empty() ? std::string("$") : name.str();
  out += ".TMP";
  StrFromView(dst, cap, out);
}

// ---- Directory search ----------------------------------------------------------------------

namespace {
plat::SearchRec gSearch;  // the one search of the program
constexpr uint8_t kFindSpent = 2;  // a mask that did not fit: nothing to find
}

void FindPrepare(PCStr mask, uint16_t attr, TFindBuf& buf) {
  // started is 0 before the first call, 1 once the search has begun and kFindSpent when there is
  // nothing to search for.
  buf.started = 0;
  buf.attr = attr;
  // The buffer keeps a mask of at most 76 characters. The written behaviour
  // cuts a longer one, and the cut mask named other files (a folder on the
  // way, found as the answer); a mask that does not fit is kept empty, and
  // the search finds nothing (an empty mask alone would list the current
  // folder: the buffer is marked spent).
  const std::string m = StrStd(mask);
  const bool fits = m.size() <= sizeof buf.mask - 1;
  const size_t n = fits ? m.size() : 0;
  std::memcpy(buf.mask, m.data(), n);
  buf.mask[n] = 0;
  if (!fits) buf.started = kFindSpent;
}

bool FindNextEntry(PStr name, int cap, uint16_t& attr, TFindBuf& buf) {
  if (buf.started == kFindSpent) return false;
  uint32_t code;
  if (!buf.started) {
    buf.started = 1;
    code = plat::FindFirst(buf.mask, buf.attr, &gSearch);
    if (code > 2048) {
      // Closed before the report, because FileErrorReport throws and nothing after it would run.
      plat::FindClose(&gSearch);
      FileErrorReport(int(code), buf.mask);
    }
  } else {
    code = plat::FindNext(&gSearch);
  }
  if (code != 0) {
    // The end of the search closes it here; name and attr keep their old values. FindEnd is for
    // callers that stop before this point.
    plat::FindClose(&gSearch);
    return false;
  }
  if (cap > 255) cap = 255;
  StrFromView(name, cap, gSearch.name);
  attr = static_cast<uint16_t>(gSearch.attributes);
  return true;
}

void FindEnd() { plat::FindClose(&gSearch); }

void FileErrorReport(int code, std::string_view name) {
  std::string fmt;
  GetResourceString(64796, fmt);
  std::string text;
  // Fills in %d and %s by hand and copies any other "%" as it stands. Code 3000 and mask "*.DAT"
  // give "Chyba 3000 v *.DAT". Inserted text is not scanned again, so a "%" in the name does no
  // harm.
  for (size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] == '%' && i + 1 < fmt.size() && fmt[i + 1] == 'd') {
      text += std::to_string(code);
      ++i;
    } else if (fmt[i] == '%' && i + 1 < fmt.size() && fmt[i + 1] == 's') {
      text += name;
      ++i;
    } else {
      text += fmt[i];
    }
  }
  throw EFileError(text, code);
}
