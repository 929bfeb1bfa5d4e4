// Numbered texts of the library's message file and of the dialog error
// file: records of 84 bytes from byte 4, each text ended by 0xAA within its
// first 77 bytes. A message text is built in the caller's buffer, whose
// size every entry takes.
#include <cstring>
#include <string>

#include "libs/drawdir/src/internal.h"
#include "platform/sys/files.h"

using namespace drawdir;

namespace {

constexpr int kRecord = 84, kTextBytes = 77, kOverride = 80;
constexpr int kMessageFolder = 6;

char g_msgName[kOverride + 1];
char g_errName[kOverride + 1];

void PutText(const std::string& s, char* buf, int32_t size) {
  if (!buf || size <= 0) return;
  size_t n = s.size() < size_t(size - 1) ? s.size() : size_t(size - 1);
  std::memcpy(buf, s.data(), n);
  buf[n] = 0;
}

std::string FileName(const char* over, const char* file) {
  if (over[0]) return over;
  char folder[1024];
  if (!VXcfgGetPath(kMessageFolder, folder, sizeof folder)) folder[0] = 0;
  return std::string(folder) + file;
}

void SetName(char* over, const char* name) {
  over[0] = 0;
  if (name) std::strncat(over, name, kOverride);
}

// Message n of the file: false when it cannot be opened or the record is
// cut off. A record without 0xAA ends after its 77 bytes.
bool ReadMessage(const std::string& file, int32_t n, std::string& text) {
  text.clear();
  if (n < 0) return false;
  int fd = OpenNamed(file.c_str(), OpenHow::Read);
  if (fd < 0) return false;
  char rec[kTextBytes];
  bool ok = ReadAt(fd, 4 + int64_t(kRecord) * n, rec, kTextBytes);
  plat::CloseHandle(fd);
  if (!ok) return false;
  const void* end = std::memchr(rec, 0xAA, kTextBytes);
  text.assign(rec, end ? size_t(static_cast<const char*>(end) - rec) : size_t(kTextBytes));
  return true;
}

void Append(char* buf, int32_t size, const std::string& s) {
  if (!buf || size <= 0) return;
  size_t have = strnlen(buf, size_t(size));
  if (have >= size_t(size)) have = size_t(size - 1);
  PutText(s, buf + have, int32_t(size_t(size) - have));
}

}  // namespace

extern "C" {

void VXGetMessageFileName(char* name, int32_t size) { PutText(FileName(g_msgName, "vxdirekt.msg"), name, size); }
void VXSetMessageFileName(const char* name) { SetName(g_msgName, name); }
void VXGetErrorFileName(char* name, int32_t size) { PutText(FileName(g_errName, "dlg-err.msg"), name, size); }
void VXSetErrorFileName(const char* name) { SetName(g_errName, name); }

void VXMsgStart(char* buf, int32_t size) {
  if (buf && size > 0) buf[0] = 0;
}

void VXMsgStr(char* buf, int32_t size, const char* text) { Append(buf, size, text ? text : ""); }

void VXMsgStr1(char* buf, int32_t size, int32_t number) {
  std::string t;
  ReadMessage(FileName(g_msgName, "vxdirekt.msg"), number, t);
  PutText(t, buf, size);
}

void VXMsgStrI(char* buf, int32_t size, int32_t number) {
  std::string t;
  if (ReadMessage(FileName(g_msgName, "vxdirekt.msg"), number, t)) Append(buf, size, t);
}

void VXErrorMessage(int32_t number, char* buf, int32_t size) {
  std::string t;
  ReadMessage(FileName(g_errName, "dlg-err.msg"), number, t);
  PutText(t, buf, size);
}

}  // extern "C"
