// Project fields, work times, key tables, settings-block defaults and the
// held work file.
#include "kernel/database/dwginfo.h"

#include <cstdio>
#include <cstring>

#include "kernel/base/fileio.h"
#include "kernel/base/messages.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/journal.h"
#include "kernel/database/entops.h"
#include "kernel/database/pagestore.h"
#include "libs/vxformat/le.h"
#include "platform/sys/clock.h"

namespace {

constexpr uint16_t kReadWrite = 2;  // FileCtl open mode: read and write, shared
constexpr int16_t kMsgSizeUnit = 7500;
constexpr int16_t kMsgAreaTemplate = 5959;
constexpr int16_t kMsgPerimeterTemplate = 5960;
constexpr float kTwentiethMetre = 50.0f / 0.79375f;

const char* const kKeyTableNames[kKeyTableCount] = {"PENNUM1", "PENNUM2", "PENNUM3",
                                                    "PENNUM4", "PENNUM5", "PENNUM6"};

// A default label template: the message's words followed by its measure
// tag. The message file cannot hold the tag's "|" (its record separator), so
// a message without a tag gets one: the area or length of the labelled
// entity through the expression functions PLOCHA and DELKA.
void TemplateFromMsg(int16_t msg, const char* tag, uint8_t* out) {
  Str255 text;
  GetMsgText16(msg, text, 65);
  std::string t = StrStd(text);
  if (t.find("{area:") == std::string::npos && t.find("{dis:") == std::string::npos) t += tag;
  StrFromView(out, 65, t);
}

int16_t Clamp99(int v) { return int16_t(v < 0 ? 0 : v > 99 ? 99 : v); }

void PutStr(uint8_t* at, int cap, std::string_view s) {
  std::memset(at, 0, size_t(cap) + 1);
  StrFromView(at, cap, s);
}

std::string_view GetStr(const uint8_t* at, int cap) {
  int n = at[0] > cap ? cap : at[0];
  return {reinterpret_cast<const char*>(at + 1), size_t(n)};
}

void Pack(const TDwgProject& p, uint8_t* b) {
  std::memset(b, 0, kProjectBlockSize);
  PutStr(b, 8, p.number.view());
  PutStr(b + 9, 7, p.employee.view());
  PutLeI16(b + 17, p.hourRate);
  PutLeI16(b + 19, p.department);
  PutLeI16(b + 21, p.workPhase);
  PutLeI16(b + 23, p.serviceType);
  PutLeI32(b + 25, p.printSeconds);
  PutLeI32(b + 29, p.hiddenSeconds);
  PutLeI32(b + 33, p.designerSeconds);
}

void Unpack(const uint8_t* b, TDwgProject& p) {
  p.number = GetStr(b, 8);
  p.employee = GetStr(b + 9, 7);
  p.hourRate = GetLeI16(b + 17);
  p.department = GetLeI16(b + 19);
  p.workPhase = GetLeI16(b + 21);
  p.serviceType = GetLeI16(b + 23);
  p.printSeconds = GetLeI32(b + 25);
  p.hiddenSeconds = GetLeI32(b + 29);
  p.designerSeconds = GetLeI32(b + 33);
}

template <typename F>
bool Change(F f) {
  TDwgProject p;
  DwgProjectGet(p);
  f(p);
  return DwgProjectPut(p);
}

// The drawing's text settings for the room label defaults: the plain text's set.
struct TTextDefaults {
  float size, slant, aspect;
  ShortStr<8> font;
};
TTextDefaults TextDefaults() {
  const TTextParamSet& p = DwgTextParams(0);
  return TTextDefaults{p.size, p.slant, p.aspect, p.font};
}

}  // namespace

// ---- Times --------------------------------------------------------------------------------

int32_t TimeTicks() {
  const plat::CalendarTime local = plat::LocalNow();
  const int64_t ms = int64_t(local.hour * 3600 + local.minute * 60 + local.second) * 1000 + local.millisecond;
  return int32_t(ms * 18 / 100);
}

void SecondsToHMS(PStr out, int cap, int32_t seconds) {
  if (seconds < 0) seconds = 0;
  char t[24];
  int n = std::snprintf(t, sizeof t, "%03d:%02d:%02d", int(seconds / 3600), int(seconds / 60 % 60),
                        int(seconds % 60));
  StrFromView(out, cap, std::string_view(t, size_t(n)));
}

void FormatHMS(PStr out, int cap) {
  TDwgProject p;
  DwgProjectGet(p);
  SecondsToHMS(out, cap, p.printSeconds);
}

void FormatHMS2(PStr out, int cap) {
  TDwgProject p;
  DwgProjectGet(p);
  SecondsToHMS(out, cap, p.hiddenSeconds);
}

void FormatPauseHMS(PStr out, int cap) {
  TDwgProject p;
  DwgProjectGet(p);
  SecondsToHMS(out, cap, p.designerSeconds);
}

// ---- Project fields -------------------------------------------------------------------------

bool DwgProjectGet(TDwgProject& p) {
  uint8_t b[kProjectBlockSize] = {};
  uint8_t version = 0;
  const bool ok = CurDwgFile() && IdBlockGet(kProjectBlock, b, sizeof b, version) && version == 1;
  if (!ok) std::memset(b, 0, sizeof b);
  Unpack(b, p);
  return ok;
}

bool DwgProjectPut(const TDwgProject& p) {
  uint8_t b[kProjectBlockSize];
  Pack(p, b);
  return IdBlockPut(kProjectBlock, b, sizeof b, 1);
}

int16_t GetHourRate() {
  TDwgProject p;
  DwgProjectGet(p);
  return Clamp99(p.hourRate);
}
int16_t GetDepartment() {
  TDwgProject p;
  DwgProjectGet(p);
  return Clamp99(p.department);
}
int16_t GetWorkPhase() {
  TDwgProject p;
  DwgProjectGet(p);
  return Clamp99(p.workPhase);
}
int16_t GetServiceType() {
  TDwgProject p;
  DwgProjectGet(p);
  return Clamp99(p.serviceType);
}

bool SetHourRate(int16_t v) {
  return Change([v](TDwgProject& p) { p.hourRate = Clamp99(v); });
}
bool SetDepartment(int16_t v) {
  return Change([v](TDwgProject& p) { p.department = Clamp99(v); });
}
bool SetWorkPhase(int16_t v) {
  return Change([v](TDwgProject& p) { p.workPhase = Clamp99(v); });
}
bool SetServiceType(int16_t v) {
  return Change([v](TDwgProject& p) { p.serviceType = Clamp99(v); });
}
bool SetUserName(PCStr text) {
  return Change([text](TDwgProject& p) { p.number = StrView(text); });
}
bool SetEmployee(PCStr text) {
  return Change([text](TDwgProject& p) { p.employee = StrView(text); });
}

void DwgInfoTexts(TDwgInfoTexts& t) {
  TDwgProject p;
  DwgProjectGet(p);
  t.number = p.number.view();
  t.employee = p.employee.view();
  TOpenDrawing* d = Dwg();
  t.file = d ? d->dwgFile.view() : std::string_view();
  // While the drawing is open its file carries the locked name.
  const int32_t bytes = d ? FSize(d->locked ? d->lockedFile.view() : d->dwgFile.view()) : 0;
  MsgClear(t.size, t.size.cap);
  MsgAddInt(t.size, t.size.cap, int32_t((int64_t(bytes) + 1023) / 1024));
  MsgAdd(t.size, t.size.cap, kMsgSizeUnit);
  const int32_t run = JournalRunSeconds();
  SecondsToHMS(t.runTime, t.runTime.cap, run);
  SecondsToHMS(t.totalTime, t.totalTime.cap, p.designerSeconds + run);
}

// ---- Key tables -------------------------------------------------------------------------------

bool GetKeyTableAtrs() {
  TOpenDrawing* d = Dwg();
  if (!d) return false;
  bool all = true;
  for (int t = 0; t < kKeyTableCount; ++t) {
    int16_t* table = d->keyValues + t * kKeyTableEntries;
    std::memset(table, 0, sizeof(int16_t) * kKeyTableEntries);
    TAtrRec a;
    if (!CurDwgFile() || !AtrFind(DwgFileAttrFirst(), ShortStr<kAtrNameLen>(kKeyTableNames[t]), a) ||
        a.kind != kAtrString || a.s.str[0] != 2 * kKeyTableEntries) {
      all = false;
      continue;
    }
    for (int i = 0; i < kKeyTableEntries; ++i) table[i] = GetLeI16(a.s.str + 1 + 2 * i);
  }
  return all;
}

bool PutKeyTableAtrs() {
  TOpenDrawing* d = Dwg();
  if (!d || !CurDwgFile()) return false;
  bool all = true;
  for (int t = 0; t < kKeyTableCount; ++t) {
    uint8_t value[2 * kKeyTableEntries];
    for (int i = 0; i < kKeyTableEntries; ++i) PutLeI16(value + 2 * i, d->keyValues[t * kKeyTableEntries + i]);
    if (!DwgAttrPutBytes(ShortStr<kAtrNameLen>(kKeyTableNames[t]), value, int(sizeof value))) all = false;
  }
  return all;
}

// ---- Defaults of settings blocks ------------------------------------------------------------

void InitIdBlocks4to8(void* b4, void* b5, void* b6, void* b8) {
  uint8_t* p = static_cast<uint8_t*>(b4);
  std::memset(p, 0, 42);
  PutLeI16(p + 4, 16);
  PutLeI16(p + 6, 255);
  PutLeI16(p + 16, 1);
  const float spacing = Dwg() ? Dwg()->pen.spacing : 0.0f;
  PutLeF32(p + 20, spacing);
  PutLeF32(p + 24, spacing);
  PutLeI16(p + 30, 2);
  std::memset(b5, 0, 78);
  std::memset(b6, 0, 78);
  std::memset(b8, 0, 35);
}

void InitIdBlocks9to18(void* b9, void* b10, void* b11, void* b18) {
  const TTextDefaults td = TextDefaults();
  Str255 msg;

  uint8_t* p = static_cast<uint8_t*>(b9);
  std::memset(p, 0, 76);
  for (int i = 0; i <= 4; ++i) p[i] = 255;
  PutLeI16(p + 74, 1);

  p = static_cast<uint8_t*>(b10);
  std::memset(p, 0, 74);
  PutLeF32(p, td.size);
  PutLeF32(p + 4, td.size);
  TemplateFromMsg(kMsgAreaTemplate, "{area:PLOCHA|}", p + 8);

  p = static_cast<uint8_t*>(b11);
  std::memset(p, 0, 74);
  PutLeF32(p, kTwentiethMetre);
  PutLeF32(p + 4, 0.0f);
  TemplateFromMsg(kMsgPerimeterTemplate, "{dis:DELKA|}", p + 8);

  p = static_cast<uint8_t*>(b18);
  std::memset(p, 0, 72);
  PutLeF32(p, td.slant);
  PutLeF32(p + 4, td.slant);
  StrFromView(p + 8, 8, td.font.view());
  StrFromView(p + 18, 8, td.font.view());
  PutLeF32(p + 28, td.aspect);
  PutLeF32(p + 32, td.aspect);
  PutLeF32(p + 36, td.slant);
  StrFromView(p + 40, 8, td.font.view());
  PutLeF32(p + 50, td.aspect);
  PutLeF32(p + 54, td.size);
  PutLeF32(p + 58, 1.0f);
  PutLeF32(p + 62, 1.0f);
  PutLeF32(p + 66, 1.0f);
  p[70] = 255;
}

// ---- The held work file ------------------------------------------------------------------------

namespace {

bool IsWorkFile(TPageFile* f, PCStr name) {
  return f && (!name || name[0] == 0 || f->name.view() == StrView(name));
}

}  // namespace

bool DwgReleaseFile(PCStr name) {
  TPageFile* f = CurDwgFile();
  if (!IsWorkFile(f, name) || f->file.handle == kFcNoHandle || f->file.handle == kFcClosedHandle)
    return false;
  if (!PageCacheFlush(f)) return false;
  if (FCloseHandle(f->file) != 0) return false;
  f->file.handle = kFcNoHandle;
  return true;
}

bool DwgHoldFile(PCStr name) {
  TPageFile* f = CurDwgFile();
  if (!IsWorkFile(f, name)) return false;
  if (f->file.handle != kFcNoHandle && f->file.handle != kFcClosedHandle) return true;  // held
  FileCtl h{};
  if (FOpenHandle(h, f->name.view(), kReadWrite) != 0) return false;
  f->file = h;
  return true;
}
