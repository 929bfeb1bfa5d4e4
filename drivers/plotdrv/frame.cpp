// The frame of the plotter driver library: answer buffers and handles, pen
// tables, driver selection by name and the exported entries.

#include "drivers/plotdrv/frame.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "platform/sys/dynlib.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"

#define PLOTDRV_EXPORT extern "C" __attribute__((visibility("default")))

namespace plotdrv {

// ---- answer builder ------------------------------------------------------

Out& Out::s(const char* t) {
  while (*t) c(static_cast<uint8_t>(*t++));
  return *this;
}

Out& Out::n(int64_t v) {
  char tmp[24];
  int k = 0;
  uint64_t u = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  do {
    tmp[k++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u);
  if (v < 0) c('-');
  while (k) c(static_cast<uint8_t>(tmp[--k]));
  return *this;
}

Out& Out::c(uint8_t ch) {
  if (n_ + 1 < cap_)
    b_[n_++] = ch;
  else
    dropped_ = true;
  return *this;
}

Out& Out::bytes(const uint8_t* p, size_t len) {
  for (size_t k = 0; k < len; ++k) c(p[k]);
  return *this;
}

Out& Out::be16(int32_t v) {
  uint16_t u = static_cast<uint16_t>(v);
  return c(static_cast<uint8_t>(u >> 8)).c(static_cast<uint8_t>(u));
}

Out& Out::be32(int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  return c(static_cast<uint8_t>(u >> 24))
      .c(static_cast<uint8_t>(u >> 16))
      .c(static_cast<uint8_t>(u >> 8))
      .c(static_cast<uint8_t>(u));
}

void Out::answer(TPlotCallRec* rec) {
  b_[n_] = 0;
  SetText(rec, b_);
  PlotAnswerCount(*rec) = static_cast<int16_t>(n_);
  rec->code = 0;
}

void Out::describe(TPlotCallRec* rec) {
  b_[n_] = 0;
  SetText(rec, b_);
  rec->code = 0;
}

// ---- answer handles ------------------------------------------------------

namespace {
uint32_t g_seq = 0;
const uint8_t* g_text = nullptr;
char g_penPath[512];
}  // namespace

void BeginCall() { g_text = nullptr; }

void SetText(TPlotCallRec* rec, const uint8_t* p) {
  if (++g_seq == 0) g_seq = 1;
  g_text = p;
  rec->text = g_seq;
}

void NullText(TPlotCallRec* rec) { rec->text = 0; }

void Query(TPlotCallRec* rec, int16_t resolution, int16_t pens) {
  PlotResolution(*rec) = resolution;
  PlotPenCount(*rec) = pens;
  PlotDeviceFlag(*rec) = 0;
  rec->code = 0;
}

void Describe(TPlotCallRec* rec, Out& o, const char* text, int16_t a, int16_t b,
              int16_t c) {
  o.clear();
  o.s(text);
  PlotDeviceFlag(*rec) = 0;
  PlotDescribe1(*rec) = a;
  PlotDescribe2(*rec) = b;
  PlotDescribe3(*rec) = c;
  o.describe(rec);
}

void HpglPen(Out& o, int n, const char* L, const char* end, bool widthOfPen) {
  o.s("SP").n(n).s(end).s("PW");
  Field(o, L, 4, 8);
  if (widthOfPen) {
    o.c(',');
    Field(o, L, 0, 2);
  }
  o.s(end).s("PC");
  Field(o, L, 0, 2);
  o.c(',');
  Field(o, L, 10, 12);
  o.c(',');
  Field(o, L, 14, 16);
  o.c(',');
  Field(o, L, 18, 20);
  o.s(end).s("LA1,");
  Field(o, L, 22, 22);
  o.s(",2,");
  Field(o, L, 24, 24);
  o.s(",3,");
  Field(o, L, 26, 27);
  o.s(end);
}

bool HpglMoves(TPlotCallRec* rec, Out& o, int64_t x0, int64_t y0, const char* end) {
  switch (rec->code) {
    case kPlotMove:
      o.s("PA").n(PlotTargetX(*rec) - x0).c(',').n(PlotTargetY(*rec) - y0).s(end);
      return true;
    case kPlotPenUp:
      o.s("PU").s(end);
      return true;
    case kPlotPenDown:
      o.s("PD").s(end);
      return true;
    case kPlotNewPen:
      o.s("SP").n(PlotPenNumber(*rec)).s(end);
      return true;
    default:
      return false;
  }
}

// ---- pen tables ----------------------------------------------------------

PenTable g_penTable;

bool ReadPenFile(const char* path, PenTable& t, PenCount rule, int maxCount) {
  if (!path || !*path) return false;
  plat::FileHandle fd = plat::CreateFile(path, plat::kAccessRead, plat::kShareReadWrite,
                                         plat::Disposition::OpenExisting);
  if (fd == plat::kInvalidHandle) return false;
  std::memset(t.rec, 0, sizeof t.rec);
  int line = 1;    // record being filled
  int col = 0;     // characters stored in it
  int feeds = 0;   // line feeds seen
  uint8_t buf[4096];
  for (;;) {
    uint32_t got = 0;
    if (!plat::ReadFile(fd, buf, sizeof buf, &got) || got == 0) break;
    for (uint32_t k = 0; k < got; ++k) {
      uint8_t ch = buf[k];
      if (ch == '\n') {
        ++feeds;
        ++line;
        col = 0;
      } else if (ch >= 32 && ch <= 127) {
        if (line <= PenTable::kRecords && col < PenTable::kLine - 1)
          t.rec[line][col++] = static_cast<char>(ch);
      }
    }
  }
  plat::CloseHandle(fd);
  int count = rule == PenCount::Lines ? feeds : feeds + 1;
  t.count = count < maxCount ? count : maxCount;
  t.loaded = true;
  return true;
}

const char* PenFilePath() { return g_penPath; }

void LoadPenTable() {
  ReadPenFile(g_penPath, g_penTable, PenCount::Lines, PenTable::kRecords);
}

int PenNumberOf(const char* line) { return static_cast<int>(FieldInt(line, 0, 2)); }

int FindPen(int pen) {
  if (!g_penTable.loaded) return 0;
  for (int k = 1; k <= g_penTable.count; ++k)
    if (PenNumberOf(g_penTable.rec[k]) == pen) return k;
  return 0;
}

void Field(Out& o, const char* line, int a, int b) {
  for (int k = 0; k < a; ++k)
    if (!line[k]) return;
  for (int k = a; k <= b && line[k]; ++k) o.c(static_cast<uint8_t>(line[k]));
}

int64_t FieldInt(const char* line, int a, int b) {
  char tmp[PenTable::kLine] = {0};
  int m = 0;
  for (int k = 0; k < a; ++k)
    if (!line[k]) return 0;
  for (int k = a; k <= b && line[k] && m < PenTable::kLine - 1; ++k) tmp[m++] = line[k];
  const char* p = tmp;
  while (*p == ' ') ++p;
  bool neg = false;
  if (*p == '-' || *p == '+') neg = *p++ == '-';
  int64_t v = 0;
  while (*p >= '0' && *p <= '9') v = v * 10 + (*p++ - '0');
  return neg ? -v : v;
}

// ---- pen file folders ----------------------------------------------------

namespace {

// Folder part of a path, with its closing "/"; false when it has none.
bool FolderOf(const char* path, char* out, size_t cap) {
  const char* slash = std::strrchr(path, '/');
  if (!slash) return false;
  size_t n = static_cast<size_t>(slash - path) + 1;
  if (n >= cap) return false;
  std::memcpy(out, path, n);
  out[n] = 0;
  return true;
}

// folder + name when it exists, else the entry of the folder whose name
// equals name apart from letter case.
bool Exists(const char* folder, const char* name, char* out, size_t cap) {
  std::string found;
  if (!plat::FindFileNoCase(std::string(folder) + name, &found) || found.size() + 1 > cap) return false;
  std::memcpy(out, found.c_str(), found.size() + 1);
  return true;
}

}  // namespace

bool FindOwnPenFile(const char* fileName, char* out, size_t cap) {
  char folder[512];
  if (g_penPath[0] == '/' && FolderOf(g_penPath, folder, sizeof folder) &&
      Exists(folder, fileName, out, cap))
    return true;
  // Else beside the driver library itself.
  const std::string own = plat::ModuleFolder(reinterpret_cast<const void*>(&FindOwnPenFile));
  return !own.empty() && Exists(own.c_str(), fileName, out, cap);
}

// ---- number formats of the PostScript drivers ----------------------------

namespace {
// n in hundredths: "ddd.dd", "0.dd" or "0.0d".
void Hundredths(Out& o, uint64_t n) {
  if (n >= 100) {
    o.n(static_cast<int64_t>(n / 100)).c('.');
    o.c(static_cast<uint8_t>('0' + n / 10 % 10)).c(static_cast<uint8_t>('0' + n % 10));
  } else if (n >= 10) {
    o.s("0.").n(static_cast<int64_t>(n));
  } else {
    o.s("0.0").n(static_cast<int64_t>(n));
  }
}
}  // namespace

void PsCoord(Out& o, int64_t v) {
  if (v == 0) {
    o.s("0.0");
    return;
  }
  if (v < 0) o.c('-');
  uint64_t a = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  Hundredths(o, a * 12);
}

void PsWidth(Out& o, int64_t w) {
  int64_t n = w * 720 / 254;
  if (n == 0) {
    o.s("0.0");
    return;
  }
  if (n < 0) {
    o.c('-');
    n = -n;
  }
  Hundredths(o, static_cast<uint64_t>(n));
}

// ---- driver selection ----------------------------------------------------

namespace {

struct NameEntry {
  const char* name;
  DriverFn fn;
};

// Searched in this order; longer names stand before their prefixes.
const NameEntry kNames[] = {
    {"HPGLL_X", DrvHpglLX},   {"WDRIVER", DrvWDriver},   {"HPGLL", DrvHpglL},
    {"HPGLS_F", DrvHpglSF},   {"HPGLS_W", DrvHpglSW},    {"HPGLS", DrvHpglS},
    {"HPGL2D", DrvHpgl2D},    {"HPGL2E", DrvHpgl2E},     {"HPGL2F", DrvHpgl2F},
    {"HPGLIII", DrvHpglIII},  {"HPGLIV", DrvHpglIV},     {"HPRTL", DrvHpRtl},
    {"PS", DrvPs},            {"EPS", DrvEps},           {"HPGLROLL", DrvHpglRoll},
    {"COMPAQPM", DrvCompaqPm}, {"BENSON0", DrvBenson0},  {"BENSON1", DrvBenson1},
    {"BENSON2", DrvBenson2},  {"BENSON3", DrvBenson3},   {"BENSON4", DrvBenson4},
    {"CALCOMPB", DrvCalcompB}, {"CALCOMP", DrvCalcomp},  {"CALELEC2", DrvCalElec2},
    {"CALELEC1", DrvCalElec1}, {"CALELEC", DrvCalElec},  {"ENTER", DrvEnter},
    {"HIMULTI", DrvHiMulti},  {"HISINGLE", DrvHiSingle}, {"MUTOH", DrvMutoh},
    {"NUMON", DrvNumon},      {"NUM1PEN", DrvNum1Pen},   {"PROTRACE", DrvProtrace},
    {"RIKADENK", DrvRikadenki}, {"VERSATEC", DrvVersatec}, {"VERSATE2", DrvVersate2},
    {"VERSATE4", DrvVersate4},
};

}  // namespace

DriverFn SelectDriver(const uint8_t* name) {
  if (!name) return nullptr;
  int len = static_cast<int8_t>(name[0]);  // 128 and more count as empty
  if (len < 0) len = 0;
  char given[128];
  std::memcpy(given, name + 1, static_cast<size_t>(len));
  given[len] = 0;
  for (const NameEntry& e : kNames) {
    size_t n = std::strlen(e.name);
    if (static_cast<size_t>(len) >= n && plat::SameText(plat::kAsciiCase, std::string_view(given, n), e.name)) return e.fn;
  }
  return nullptr;
}

}  // namespace plotdrv

using namespace plotdrv;

PLOTDRV_EXPORT void callDevice(TPlotCallRec* rec, const uint8_t* name, const char* penFile) {
  if (!rec) return;
  BeginCall();
  // The pen path of this call. A path that does not fit the buffer is not
  // cut (a cut path names another file): the call goes on without pen file.
  g_penPath[0] = 0;
  if (penFile) {
    size_t n = ::strnlen(penFile, sizeof g_penPath);
    if (n < sizeof g_penPath) {
      for (size_t k = 0; k < n; ++k) g_penPath[k] = penFile[k] == '\\' ? '/' : penFile[k];
      g_penPath[n] = 0;
    }
  }
  DriverFn fn = SelectDriver(name);
  if (!fn) {
    Nothing(rec);  // unknown driver: nothing to send, and no request
    return;
  }
  fn(rec);
}

PLOTDRV_EXPORT const uint8_t* deviceText(uint32_t handle) {
  return handle != 0 && handle == g_seq ? g_text : nullptr;
}
