// The DWF writer: one file open at a time, written beside its name.
#include "libs/qxdwf/qxdwf.h"

#include <cstdio>
#include <string>

#include "platform/sys/files.h"
#include "platform/sys/path.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"

// Writes a DWF stream as text into one file held in file-level variables, so a second open is
// refused until the first stream is closed. An open call sets the target name and its ".part"
// name, the write calls format a line and hand it to Put, and DwfClose ends the stream and renames
// the part file. A short write sets a flag that lasts until the next open, so one failed line is
// enough to make DwfClose discard the file.
#define QXDWF_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::FILE* g_file = nullptr;
std::string g_target, g_part;
bool g_failed = false;
// Last index written; -1 matches no valid index, so the first colour of a stream is not skipped as
// a repeat.
int32_t g_colour = -1;

bool Put(const std::string& s) {
  if (!g_file) return false;
  if (std::fwrite(s.data(), 1, s.size(), g_file) != s.size()) g_failed = true;
  return !g_failed;
}

std::string Quoted(const char* ansi) {
  const std::string utf8 = plat::AnsiToUtf8(ansi ? ansi : "");
  std::string out = "\"";
  for (char c : utf8) {
    // The text is already UTF-8 here, and the bytes of its multi-byte characters are above 127, so
    // none is taken for a quote or a backslash.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

int32_t OpenStream(const char* fileName) {
  if (g_file || !fileName || !*fileName) return 0;
  g_target = plat::OsPath(plat::SlashPath(fileName));
  g_part = g_target + ".part";
  g_file = plat::OpenFileStreamNative(g_part, "wb");
  g_failed = false;
  g_colour = -1;
  if (!g_file) return 0;
  return Put("(DWF V00.55)\n") ? 1 : 0;
}

}  // namespace

QXDWF_EXPORT int32_t DwfOpen(const char* fileName, const char* author, const char* creator, const char* source) {
  if (!OpenStream(fileName)) return 0;
  Put("(Author " + Quoted(author) + ")\n");
  Put("(Creator " + Quoted(creator) + ")\n");
  return Put("(Source " + Quoted(source) + ")\n") ? 1 : 0;
}

QXDWF_EXPORT int32_t DwfOpen1(const char* fileName) { return OpenStream(fileName); }

QXDWF_EXPORT int32_t DwfClose(void) {
  if (!g_file) return 0;
  Put("(EndOfDWF)\n");
  const bool written = std::fflush(g_file) == 0 && !g_failed;
  // The stream is closed even after a failed flush, and before its part file is renamed or
  // removed.
  const bool closed = std::fclose(g_file) == 0;
  g_file = nullptr;
  if (!written || !closed || !plat::Path(g_part).RenameTo(plat::Path(g_target))) {
    plat::Path(g_part).Remove();
    return 0;
  }
  return 1;
}

QXDWF_EXPORT int32_t DwfWriteColorMap(TDwfColorMap map) {
  if (map.count != 256) return 0;
  std::string s = "(ColorMap 256";
  char e[24];
  for (int i = 0; i < 256; ++i) {
    std::snprintf(e, sizeof e, " %u,%u,%u,%u", map.rgba[i][0], map.rgba[i][1], map.rgba[i][2], map.rgba[i][3]);
    s += e;
  }
  return Put(s + ")\n") ? 1 : 0;
}

QXDWF_EXPORT int32_t DwfWriteColorIndex(int32_t index) {
  if (index < 0 || index > 255) index = 0;
  if (index == g_colour) return g_file ? 1 : 0;
  g_colour = index;
  return Put("C " + std::to_string(index) + "\n") ? 1 : 0;
}

QXDWF_EXPORT int32_t DwfLineWriteAttributes(int32_t weight) {
  return Put("(LineWeight " + std::to_string(weight < 0 ? 0 : weight) + ")\n") ? 1 : 0;
}

QXDWF_EXPORT int32_t DwfWriteLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // The longest line, with -2147483648 four times, takes 50 characters and its zero.
  char s[64];
  std::snprintf(s, sizeof s, "L %d,%d %d,%d\n", x1, y1, x2, y2);
  return Put(s) ? 1 : 0;
}

QXDWF_EXPORT int32_t DwfWriteKeywords(const char* keywords) {
  return Put("(Keywords " + Quoted(keywords) + ")\n") ? 1 : 0;
}

QXDWF_EXPORT int32_t DwfWriteBackground(int32_t index) {
  return Put("(Background " + std::to_string(index < 0 || index > 255 ? 0 : index) + ")\n") ? 1 : 0;
}
