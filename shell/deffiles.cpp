// Scale lists, value lists and selection-criteria files.
#include "shell/deffiles.h"

#include <cstring>

#include "kernel/base/fileio.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwginfo.h"
#include "kernel/database/viewhelp.h"

namespace {

constexpr int kBlock4 = 42, kBlock5 = 78, kBlock6 = 78, kBlock8 = 35;
constexpr int kTitleMax = 132;

// Opens for reading; a failure is reported with the file's name.
bool OpenReport(FileCtl& f, PCStr path) {
  const int16_t st = FileCtlOpen(f, path, true, 0);
  if (st == 0) return true;
  ShowIoError(st, path);
  return false;
}

bool CreateReport(FileCtl& f, PCStr path) {
  const int16_t st = FileCtlCreate(f, StrView(path), true);
  if (st == 0) return true;
  ShowIoError(st, path);
  return false;
}

// A real, then the rest of its line; true while the file reads cleanly.
bool ReadRealLine(FileCtl& f, float& v) {
  if (FileCtlReadReal(f, v) != 0) return false;
  return FileCtlSkipLine(f) == 0 || FileCtlEof(f);
}

bool ReadShortLine(FileCtl& f, int16_t& v) {
  if (FileCtlReadShort(f, v) != 0) return false;
  FileCtlSkipLine(f);
  return true;
}

bool WriteRealLine(FileCtl& f, float v) {
  Str255 s;
  RealToStr(s, v);
  return FileCtlWriteLine(f, s, s.len()) == 0;
}

bool WriteShortLine(FileCtl& f, int16_t v) { return FileCtlWriteShort(f, v) == 0 && FileCtlWriteLn(f) == 0; }

bool CloseOk(FileCtl& f) { return FileCtlClose(f) == 0; }

// The shared reader of the value lists: limit values, stopping at -1 when
// terminated is set.
bool ValueListReadN(TValueList& list, PCStr path, int limit, bool terminated) {
  FileCtl f{};
  if (!OpenReport(f, path)) return false;
  FileCtlSkipLine(f);
  list.count = 0;
  while (list.count < limit && !FileCtlEof(f)) {
    float v = 0;
    if (FileCtlReadReal(f, v) != 0) break;
    FileCtlSkipLine(f);
    if (terminated && v == -1.0f) break;
    list.value[list.count++] = v;
  }
  return CloseOk(f);
}

// ---- Selection criteria: one field per line ------------------------------------------------
struct TCritBlocks {
  uint8_t b4[kBlock4], b5[kBlock5], b6[kBlock6], b8[kBlock8];
};

// The fields of block 4 after the title, in file order: kind 0 a boolean
// byte, 1 a 16-bit integer, 2 a 32-bit real, 3 a text of 3 characters
// (written only when byte 18 is set), 4 block 5's text (when byte 18 is
// set), 5 block 6's text (when byte 28 is set).
struct TCritField {
  uint8_t kind;
  uint8_t offset;
};
constexpr TCritField kCritFields[] = {
    {0, 0},  {0, 1},  {1, 2},  {1, 4},  {1, 6},  {0, 8},  {0, 9},  {0, 10}, {1, 12}, {0, 14},
    {1, 16}, {0, 18}, {0, 19}, {2, 20}, {2, 24}, {0, 28}, {1, 30}, {3, 32}, {3, 36}, {0, 40},
    {4, 0},  {5, 0},
};

bool WriteText(FileCtl& f, const uint8_t* s, int max, bool shown) {
  Str255 t;
  if (shown) StrFromView(t, Str255::cap, std::string_view(reinterpret_cast<const char*>(s + 1), std::min<int>(s[0], max)));
  return FileCtlWriteLine(f, t, t.len()) == 0;
}

bool ReadText(FileCtl& f, uint8_t* s, int max) {
  Str255 t;
  if (FileCtlReadLine(f, t, Str255::cap, 255) != 0) return false;
  const int n = std::min<int>(t.len(), max);
  s[0] = uint8_t(n);
  std::memcpy(s + 1, t.b + 1, size_t(n));
  return true;
}

}  // namespace

// ---- Scale lists -----------------------------------------------------------------------------

bool ScaleListRead(PCStr path, TScaleListEntry table[18], int16_t& count) {
  FileCtl f{};
  if (!OpenReport(f, path)) return false;
  bool clean = FileCtlSkipLine(f) == 0;
  if (clean) {
    count = 0;
    while (count < 18 && clean && !FileCtlEof(f)) {
      float v = 0;
      if (FileCtlReadReal(f, v) != 0) break;
      FileCtlSkipLine(f);
      if (v == -1.0f) break;
      Str255 name;
      FileCtlReadLine(f, name, Str255::cap, 255);
      TScaleListEntry& e = table[count++];
      e.value = v;
      std::memset(e.name, ' ', 8);
      std::memcpy(e.name, name.b + 1, std::min<size_t>(name.len(), 8));
    }
    for (int i = count; i < 18; ++i) {
      table[i].value = 0;
      std::memset(table[i].name, ' ', 8);
    }
  }
  return CloseOk(f);
}

bool ScaleListLoad(PCStr path) {
  TOpenDrawing* d = Dwg();
  TScaleListEntry table[18];
  int16_t count = d ? d->zoomStepCount : 0;
  if (!ScaleListRead(path, table, count)) return false;
  if (!d) return true;
  for (int16_t n = 1; n <= 18; ++n) {
    SetScaleEntry(n, table[n - 1].value / 12.0f);
    std::memcpy(d->window.names[n - 1], table[n - 1].name, 8);
  }
  d->zoomStepCount = count;
  return true;
}

bool ScaleListWrite(PCStr path) {
  TOpenDrawing* d = Dwg();
  FileCtl f{};
  if (!CreateReport(f, path)) return false;
  bool ok = WriteShortLine(f, 0);
  const int count = d ? d->zoomStepCount : 0;
  for (int n = 0; ok && n < count && n < 18; ++n) {
    const float shown = d->window.scaleTable[n].get();
    ok = WriteRealLine(f, shown != 0 ? 32.0f / shown * 12.0f : 0.0f);
    for (int c = 0; ok && c < 8; ++c) ok = FileCtlWriteChar(f, uint8_t(d->window.names[n][c])) == 0;
    ok = ok && FileCtlWriteLn(f) == 0;
  }
  ok = ok && WriteShortLine(f, -1);
  return CloseOk(f) && ok;
}

// ---- Value lists ------------------------------------------------------------------------------

bool ValueListRead17(TValueList& list, PCStr path) { return ValueListReadN(list, path, 17, true); }
bool ValueListRead18(TValueList& list, PCStr path) { return ValueListReadN(list, path, 18, true); }
bool ValueListReadAll(TValueList& list, PCStr path) { return ValueListReadN(list, path, 18, false); }

bool ValueListWrite(const TValueList& list, PCStr path) {
  FileCtl f{};
  if (!CreateReport(f, path)) return false;
  bool ok = WriteShortLine(f, 0);
  for (int i = 0; ok && i < list.count && i < 18; ++i) ok = WriteRealLine(f, list.value[i]);
  ok = ok && WriteRealLine(f, -1.0f);
  return CloseOk(f) && ok;
}

// ---- Selection criteria -----------------------------------------------------------------------

bool SelCritSave(PCStr path, PCStr title) {
  TCritBlocks b{};
  if (!GetIdBlocks4to8(b.b4, b.b5, b.b6, b.b8)) InitIdBlocks4to8(b.b4, b.b5, b.b6, b.b8);
  FileCtl f{};
  if (FileCtlCreate(f, StrView(path), true) != 0) return false;
  std::string_view t = StrView(title).substr(0, kTitleMax);
  Str255 ts;
  StrFromView(ts, Str255::cap, t);
  bool ok = WriteShortLine(f, 1) && FileCtlWriteLine(f, ts, ts.len()) == 0;
  const bool texts = b.b4[18] != 0, text6 = b.b4[28] != 0;
  for (const TCritField& c : kCritFields) {
    if (!ok) break;
    switch (c.kind) {
      case 0: ok = WriteShortLine(f, b.b4[c.offset] & 1); break;
      case 1: {
        int16_t v;
        std::memcpy(&v, b.b4 + c.offset, 2);
        ok = WriteShortLine(f, v);
        break;
      }
      case 2: {
        float v;
        std::memcpy(&v, b.b4 + c.offset, 4);
        ok = WriteRealLine(f, v);
        break;
      }
      case 3: ok = WriteText(f, b.b4 + c.offset, 3, texts); break;
      case 4: ok = WriteText(f, b.b5, 77, texts); break;
      case 5: ok = WriteText(f, b.b6, 77, text6); break;
    }
  }
  for (int i = 0; ok && i < kBlock8; ++i) ok = WriteShortLine(f, b.b8[i] & 1);
  return CloseOk(f) && ok;
}

bool SelCritReadTitle(PCStr path, PStr title, int cap) {
  FileCtl f{};
  if (FileCtlOpen(f, path, true, 0) != 0) return false;
  int16_t version = 0;
  bool ok = ReadShortLine(f, version) && version == 1;
  Str255 t;
  ok = ok && FileCtlReadLine(f, t, Str255::cap, kTitleMax) == 0;
  FileCtlClose(f);
  if (ok) StrFromView(title, cap, t.view());
  return ok;
}

bool SelCritLoad(PCStr path, PStr title, int cap) {
  FileCtl f{};
  if (FileCtlOpen(f, path, true, 0) != 0) return false;
  TCritBlocks b{};
  if (!GetIdBlocks4to8(b.b4, b.b5, b.b6, b.b8)) InitIdBlocks4to8(b.b4, b.b5, b.b6, b.b8);
  int16_t version = 0;
  bool ok = ReadShortLine(f, version) && version == 1;
  Str255 t;
  ok = ok && FileCtlReadLine(f, t, Str255::cap, kTitleMax) == 0;
  for (const TCritField& c : kCritFields) {
    if (!ok) break;
    int16_t v = 0;
    float r = 0;
    switch (c.kind) {
      case 0:
        ok = ReadShortLine(f, v);
        b.b4[c.offset] = uint8_t(v & 1);
        break;
      case 1:
        ok = ReadShortLine(f, v);
        std::memcpy(b.b4 + c.offset, &v, 2);
        break;
      case 2:
        ok = ReadRealLine(f, r);
        std::memcpy(b.b4 + c.offset, &r, 4);
        break;
      case 3: ok = ReadText(f, b.b4 + c.offset, 3); break;
      case 4: ok = ReadText(f, b.b5, 77); break;
      case 5: ok = ReadText(f, b.b6, 77); break;
    }
  }
  for (int i = 0; ok && i < kBlock8; ++i) {
    int16_t v = 0;
    ok = ReadShortLine(f, v);
    b.b8[i] = uint8_t(v & 1);
  }
  FileCtlClose(f);
  if (!ok) return false;
  StrFromView(title, cap, t.view());
  return PutIdBlocks4to8(b.b4, b.b5, b.b6, b.b8);
}
