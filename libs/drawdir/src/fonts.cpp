// Metrics of the vector fonts (".chr" files of the font folder): the
// character widths and the upper and lower heights of the one font read
// last. The character records are walked by the format core's reader; the
// library's header rule is: everything up to and including the first 0x1A.
#include <strings.h>

#include <cstring>
#include <string>

#include "libs/drawdir/src/internal.h"
#include "platform/sys/files.h"
#include "libs/vxformat/chrfont.h"
#include "platform/text/codepage.h"

using namespace drawdir;

namespace {

constexpr int kFontFolder = 5;

struct Font {
  char name[10] = "NoFont";
  int32_t widths[256] = {};
  int32_t up = 0, lo = 0;
};
Font g_font;

// The file through buffered reads, front to back.
struct FdSource final : TChrSource {
  int fd;
  int64_t pos = 0;
  uint8_t buf[4096];
  int have = 0, at = 0;
  explicit FdSource(int f) : fd(f) {}
  bool Byte(uint8_t& b) {
    if (at == have) {
      size_t n = ReadUpTo(fd, pos, buf, sizeof buf);
      if (n == 0) return false;
      pos += int64_t(n);
      have = int(n), at = 0;
    }
    b = buf[at++];
    return true;
  }
  bool Read(void* out, int n) override {
    auto* p = static_cast<uint8_t*>(out);
    for (int i = 0; i < n; ++i)
      if (!Byte(p[i])) return false;
    return true;
  }
};

// Reads the font into a fresh record; the held font changes only when the
// whole file was read. A record of negative length or one longer than the
// file is error 17, as is a file that cannot be opened.
bool Load(const char* name) {
  char folder[1024];
  if (!VXcfgGetPath(kFontFolder, folder, sizeof folder)) folder[0] = 0;
  std::string file = std::string(folder) + (name ? name : "") + ".chr";
  int fd = OpenNamed(file.c_str(), OpenHow::Read);
  if (fd < 0) {
    Fatal(17, "VXFontLoad");
    return false;
  }
  FdSource src(fd);
  Font f;
  f.name[0] = 0;
  std::strncat(f.name, name ? name : "", 9);
  uint8_t b = 0;
  bool header = false;
  while (src.Byte(b))
    if (b == 0x1A) {
      header = true;
      break;
    }
  auto take = [&](const TChrRecord& r) {
    if (r.code == 0 && r.length >= 2) f.up = r.data[0], f.lo = r.data[1];
    // (W + 50) div 100, the division cutting towards zero.
    f.widths[r.code] = (int32_t(r.width100) + 50) / 100;
    return true;
  };
  TChrWalkEnd end = header ? ChrWalkRecords(src, take) : kChrEnd;
  plat::CloseHandle(fd);
  if (end == kChrNegativeLength || end == kChrCutData) {
    Fatal(17, "VXFontLoad");
    return false;
  }
  g_font = f;
  return true;
}

// Loads the font unless it is the one held (names compared without case).
bool Hold(const char* name) {
  if (name && plat::AnsiSameText(name, g_font.name)) return true;
  return Load(name);
}

int32_t Height() { return g_font.up + g_font.lo; }

}  // namespace

extern "C" {

VXBool VXFontLoad(const char* name) { return Load(name) ? 1 : 0; }

VXBool VXFontGetDx(const char* name, int32_t* widths) {
  bool ok = Hold(name);
  if (widths) std::memcpy(widths, g_font.widths, sizeof g_font.widths);
  return ok ? 1 : 0;
}

int32_t VXFontGetHeight(const char* name) { return Hold(name) ? Height() : 0; }
int32_t VXFontGetUpHeight(const char* name) { return Hold(name) ? g_font.up : 0; }
int32_t VXFontGetLoHeight(const char* name) { return Hold(name) ? g_font.lo : 0; }

float VXTextLen(const char* text, const char* font, float size, float aspect) {
  if (!text || !Hold(font) || Height() == 0 || aspect == 0) return 0;
  int64_t sum = 0;
  for (const char* p = text; *p; ++p) sum += g_font.widths[static_cast<uint8_t>(*p)];
  return float(double(sum) * size / Height() / aspect);
}

float VXTextHeight(const char* font, float size) {
  (void)font;
  return size;
}

float VXTextUpHeight(const char* font, float size) {
  if (!Hold(font) || Height() == 0) return 0;
  return float(double(g_font.up) / Height() * size);
}

float VXTextLoHeight(const char* font, float size) {
  if (!Hold(font) || Height() == 0) return 0;
  return float(double(g_font.lo) / Height() * size);
}

VXBool VXGetFontInfo(const char* name, VXFontInfo* info) {
  if (!info) return 0;
  std::memset(info, 0, sizeof *info);
  if (!Load(name)) return 0;
  info->valid = 1;
  std::memcpy(info->widths, g_font.widths, sizeof info->widths);
  info->height = Height();
  return 1;
}

}  // extern "C"
