// Drawing files: open and close them, the drawing header in the open-file
// table, and the window record.
//
// Page 0 of a drawing (libs/vxformat/page0.h) is read and written directly,
// outside the page cache: the banner and version at 32-69, the layer chain
// at 224, the settings blocks at 256 and 1696 (the view chain lies in the
// second at 1998, the file attributes in the first at 1192), the symbol
// chain at 2784 and the window record at 3072.

#include <cstring>

#include "libs/drawdir/src/internal.h"
#include "libs/vxformat/page0.h"
#include "platform/sys/files.h"

namespace drawdir {

namespace {

constexpr int kLayersAt = 224;
constexpr int kViewsAt = kSettingsBlock2At + kS2FirstView;  // 1998
constexpr int kSymbolsAt = 2784;
constexpr int kFileAttrsAt = kSettingsBlock1At + kS1FirstFileAttr;  // 1192
constexpr int kWindowAt = 3072;
constexpr int kBlocksEnd = kSettingsBlock2At + kSettingsBlock2Size;  // 2392

bool g_templateReplace = false;

// A chain triple on page 0: first and last address, count.
bool ReadTriple(int fd, int at, TLglAddr& first, TLglAddr& last, int16_t& count) {
  uint8_t b[10];
  if (!ReadAt(fd, at, b, sizeof b)) return false;
  first = GetLeAddr(b);
  last = GetLeAddr(b + 4);
  count = GetLeI16(b + 8);
  return true;
}

bool WriteTriple(int fd, int at, const TLglAddr& first, const TLglAddr& last, int16_t count) {
  uint8_t b[10];
  PutLeAddr(b, first);
  PutLeAddr(b + 4, last);
  PutLeI16(b + 8, count);
  return WriteAt(fd, at, b, sizeof b);
}

bool BlocksReadable(int fd) { return FileLength(fd) >= kBlocksEnd; }

// An address from the header is nil or names a chunk of the file.
bool HeaderAddrOk(const TLglAddr& a, int fd) { return IsNilExact(a) || ChunkAddrValid(a, fd); }

// Reads the drawing header from page 0 ("ReadVx3Info"); the error is
// reported when it cannot be.
bool ReadVx3Info(int fd, VXVx3Info& h) {
  std::memset(&h, 0, sizeof h);
  if (!ReadTriple(fd, kLayersAt, h.firstLayer, h.lastLayer, h.layerCount) ||
      !ReadTriple(fd, kViewsAt, h.firstView, h.lastView, h.viewCount) ||
      !ReadTriple(fd, kSymbolsAt, h.firstSym, h.lastSym, h.symCount)) {
    Fatal(5, "ReadVx3Info", fd);
    return false;
  }
  SetNil(h.firstAtr);
  SetNil(h.lastAtr);
  if (BlocksReadable(fd)) {
    uint8_t b[8];
    if (ReadAt(fd, kFileAttrsAt, b, sizeof b)) {
      h.firstAtr = GetLeAddr(b);
      h.lastAtr = GetLeAddr(b + 4);
    }
  }
  const TLglAddr* addrs[] = {&h.firstLayer, &h.lastLayer, &h.firstView, &h.lastView,
                             &h.firstSym,   &h.lastSym,   &h.firstAtr,  &h.lastAtr};
  for (const TLglAddr* a : addrs)
    if (!HeaderAddrOk(*a, fd)) {
      Fatal(38, "ReadVx3Info", fd);
      return false;
    }
  if (h.layerCount < 0 || h.viewCount < 0 || h.symCount < 0) {
    Fatal(5, "ReadVx3Info", fd);
    return false;
  }
  // The current layer is the first one; a drawing without layers has a
  // default record without an address. The listed steps read the record at
  // the first-layer address and fail with 33; a nil address names no record
  // to read, and a drawing whose layers were all deleted is still sound, so
  // it opens with the default record instead.
  if (IsNilExact(h.firstLayer)) {
    LayerInit(h.curLayer, "");
  } else if (!LayerRead(h.firstLayer, h.curLayer, fd)) {
    Fatal(33, "ReadVx3Info", fd);
    return false;
  }
  return true;
}

// Writes the header to page 0 and the current layer into its chunks
// ("WriteVx3Info"); false when any part could not be written.
bool WriteVx3Info(int fd, const VXVx3Info& h) {
  bool ok = true;
  if (BlocksReadable(fd)) {
    uint8_t b[8];
    PutLeAddr(b, h.firstAtr);
    PutLeAddr(b + 4, h.lastAtr);
    ok = WriteAt(fd, kFileAttrsAt, b, sizeof b);
  }
  if (!WriteTriple(fd, kLayersAt, h.firstLayer, h.lastLayer, h.layerCount) ||
      !WriteTriple(fd, kViewsAt, h.firstView, h.lastView, h.viewCount) ||
      !WriteTriple(fd, kSymbolsAt, h.firstSym, h.lastSym, h.symCount))
    ok = false;
  if (!ok) Fatal(6, "WriteVx3Info", fd);
  if (!IsNilExact(h.curLayer.own) && !LayerWriteInPlace(h.curLayer, fd)) ok = false;
  return ok;
}

// A new drawing from the template: copied beside the target and renamed
// over it when complete, never over an existing file unless asked.
bool MakeFromTemplate(const char* name) {
  char tpl[1024];
  VXGetVorlaufName(tpl, sizeof tpl);
  if (!g_templateReplace && NamedFileExists(name)) {
    Fatal(36, "VXOpenVx3");
    return false;
  }
  if (!plat::CopyFile(tpl, name, !g_templateReplace)) {
    Fatal(plat::FileExists(name) && !g_templateReplace ? 36 : 4, "VXOpenVx3");
    return false;
  }
  return true;
}

}  // namespace

}  // namespace drawdir

using namespace drawdir;

extern "C" {

int32_t VXOpenVx3(const char* name, int32_t mode) {
  if (OpenFileCount() >= kMaxOpenFiles) {
    Fatal(2, "VXOpenVx3");
    return -1;
  }
  int fd = -1;
  switch (mode) {
    case 3: fd = OpenNamed(name, OpenHow::Read); break;
    case 4: fd = OpenNamed(name, OpenHow::ReadWrite); break;
    case 5:
    case 12:
      if (!MakeFromTemplate(name)) return -1;
      fd = OpenNamed(name, OpenHow::ReadWrite);
      if (fd >= 0 && mode == 12 && !WriteAt(fd, kDwgVersionAt, "05.00", kVersionTextLen)) {
        Fatal(6, "VXOpenVx3");
        plat::CloseHandle(fd);
        return -1;
      }
      break;
    default: Fatal(3, "VXOpenVx3"); return -1;
  }
  if (fd < 0) {
    Fatal(4, "VXOpenVx3");
    return -1;
  }
  uint8_t page0[kPageSize];
  std::memset(page0, 0, sizeof page0);
  if (!ReadAt(fd, 0, page0, 70) || DwgBannerCheck(*DwgPage0Of(page0)) < 0) {
    Fatal(35, "VXOpenVx3");
    plat::CloseHandle(fd);
    return -1;
  }
  if (!VXStartPageManage(fd)) {
    // Error 2 is the full table; a failure of another cause keeps the
    // error it reported, so that the caller can say why.
    if (PageManageTableFull()) Fatal(2, "VXOpenVx3");
    plat::CloseHandle(fd);
    return -1;
  }
  OpenFile* e = RegisterFile(fd);
  VXVx3Info info;
  if (!e || !ReadVx3Info(fd, info)) {
    if (!e) Fatal(2, "VXOpenVx3");
    RemoveFile(fd);
    StopPageManage(fd);
    plat::CloseHandle(fd);
    return -1;
  }
  e->kind = kKindDrawing;
  e->headerKind = kKindDrawing;
  e->entCount = 0;
  e->mode = mode;
  e->header.dwg = info;
  return fd;
}

VXBool VXCloseVx3(int32_t file) {
  OpenFile* e = FindFile(file);
  bool ok = true;
  if (e && e->kind == kKindDrawing && e->mode != 3) ok = WriteVx3Info(file, e->header.dwg);
  bool removed = RemoveFile(file);
  if (IsManaged(file)) ok = StopPageManage(file) && ok;
  if (!removed) return 0;
  return plat::CloseHandle(file) && ok ? 1 : 0;
}

VXBool VXGetVx3Info(VXVx3Info* info, int32_t file) {
  OpenFile* e = FindFile(file);
  if (!info || !e || e->kind != kKindDrawing) return 0;
  *info = e->header.dwg;
  return 1;
}

VXBool VXPutVx3Info(const VXVx3Info* info, int32_t file) {
  OpenFile* e = FindFile(file);
  if (!info || !e || e->kind != kKindDrawing) return 0;
  e->header.dwg = *info;
  return 1;
}

VXBool VXGetVx3WindowRec(VXWindowRec* rec, int32_t file) {
  TWindowRec w;
  if (!rec || file < 0 || !ReadAt(file, kWindowAt, &w, sizeof w)) return 0;
  for (int i = 0; i < 3; ++i) rec->values[i] = w.values[i].get();
  rec->value12 = w.zoomStep.get();
  for (int i = 0; i < 18; ++i) {
    rec->table1[i] = w.zoomFactors[i].get();
    rec->table2[i] = w.scaleTable[i].get();
  }
  std::memcpy(rec->names, w.names, sizeof rec->names);
  rec->value302 = w.historyCount.get();
  for (int i = 0; i < 5; ++i) {
    rec->entries[i].a = w.entries[i].step.get();
    rec->entries[i].b = w.entries[i].x.get();
    rec->entries[i].c = w.entries[i].y.get();
  }
  return 1;
}

VXBool VXPutVx3WindowRec(const VXWindowRec* rec, int32_t file) {
  if (!rec || file < 0) return 0;
  TWindowRec w;
  for (int i = 0; i < 3; ++i) w.values[i].set(rec->values[i]);
  w.zoomStep.set(rec->value12);
  for (int i = 0; i < 18; ++i) {
    w.zoomFactors[i].set(rec->table1[i]);
    w.scaleTable[i].set(rec->table2[i]);
  }
  std::memcpy(w.names, rec->names, sizeof w.names);
  w.historyCount.set(rec->value302);
  for (int i = 0; i < 5; ++i) {
    w.entries[i].step.set(rec->entries[i].a);
    w.entries[i].x.set(rec->entries[i].b);
    w.entries[i].y.set(rec->entries[i].c);
  }
  return WriteAt(file, kWindowAt, &w, sizeof w) ? 1 : 0;
}

void VXSetTemplateReplace(VXBool on) { g_templateReplace = on != 0; }

}  // extern "C"
