// Symbol and layer files: open, make and close them, their headers in the
// open-file table, and the version text every kind of file carries.

#include <cstring>

#include "libs/drawdir/src/internal.h"
#include "libs/vxformat/filehdr.h"
#include "libs/vxformat/page0.h"
#include "platform/sys/files.h"

namespace drawdir {

namespace {

TVec3 GetVec(const LeVec3& v) { return TVec3{v.x.get(), v.y.get(), v.z.get()}; }
void PutVec(LeVec3& v, const TVec3& p) {
  v.x.set(p.x);
  v.y.set(p.y);
  v.z.set(p.z);
}

// Must stay the mirror of ToFile below: a field carried in one direction only would be lost when
// the header is written back at close. The same goes for the layer pair.
void FromFile(const TSymFileHeader& f, VXSm3Header& h) {
  h.firstEnt = f.firstEntity.get();
  h.lastEnt = f.lastEntity.get();
  h.firstAtr = f.firstAttr.get();
  h.lastAtr = f.lastAttr.get();
  h.firstSym = f.firstSymbol.get();
  h.lastSym = f.lastSymbol.get();
  h.numEnt = f.entityCount.get();
  std::memcpy(h.flags, f.flags, 4);
  h.min = GetVec(f.min);
  h.max = GetVec(f.max);
  std::memcpy(h.flags2, f.flags2, 8);
}

void ToFile(const VXSm3Header& h, TSymFileHeader& f) {
  f.firstEntity.set(h.firstEnt);
  f.lastEntity.set(h.lastEnt);
  f.firstAttr.set(h.firstAtr);
  f.lastAttr.set(h.lastAtr);
  f.firstSymbol.set(h.firstSym);
  f.lastSymbol.set(h.lastSym);
  f.entityCount.set(h.numEnt);
  std::memcpy(f.flags, h.flags, 4);
  PutVec(f.min, h.min);
  PutVec(f.max, h.max);
  std::memcpy(f.flags2, h.flags2, 8);
}

void FromFile(const TLyrFileHeader& f, VXLyrHeader& h) {
  // All 8 bytes are copied as they are, and a name that fills them has no terminator.
  std::memcpy(h.name, f.name, 8);
  h.setting8 = f.setting8.get();
  h.setting10 = f.setting10.get();
  h.setting12 = f.setting12.get();
  std::memcpy(h.flags, f.flags, 4);
  h.point1 = GetVec(f.point1);
  h.point2 = GetVec(f.point2);
  h.point3 = GetVec(f.point3);
  h.point4 = GetVec(f.point4);
  h.extMin = GetVec(f.extentsMin);
  h.extMax = GetVec(f.extentsMax);
  h.value92 = f.value92.get();
  h.point7 = GetVec(f.point7);
  h.firstEnt = f.firstEntity.get();
  h.lastEnt = f.lastEntity.get();
  h.firstSym = f.firstSymbol.get();
  h.lastSym = f.lastSymbol.get();
  h.carried124 = f.carried124.get();
  h.firstAtr = f.firstAttr.get();
  h.lastAtr = f.lastAttr.get();
  h.flag136 = f.flag136;
}

void ToFile(const VXLyrHeader& h, TLyrFileHeader& f) {
  // Bytes that no field below sets are written to the file as zeros rather than as stack contents.
  std::memset(&f, 0, sizeof f);
  std::memcpy(f.name, h.name, 8);
  f.setting8.set(h.setting8);
  f.setting10.set(h.setting10);
  f.setting12.set(h.setting12);
  std::memcpy(f.flags, h.flags, 4);
  PutVec(f.point1, h.point1);
  PutVec(f.point2, h.point2);
  PutVec(f.point3, h.point3);
  PutVec(f.point4, h.point4);
  PutVec(f.extentsMin, h.extMin);
  PutVec(f.extentsMax, h.extMax);
  f.value92.set(h.value92);
  PutVec(f.point7, h.point7);
  f.firstEntity.set(h.firstEnt);
  f.lastEntity.set(h.lastEnt);
  f.firstSymbol.set(h.firstSym);
  f.lastSymbol.set(h.lastSym);
  f.carried124.set(h.carried124);
  f.firstAttr.set(h.firstAtr);
  f.lastAttr.set(h.lastAtr);
  f.flag136 = h.flag136;
}

// The first 224 bytes of page 0: banner and any of the headers.
bool ReadFirstBytes(int fd, uint8_t* page) {
  // Zeroing the whole page first gives the bytes past 224 a defined value for the code that looks
  // at the buffer.
  std::memset(page, 0, kPageSize);
  return ReadAt(fd, 0, page, 224);
}

// The place of the header depends on the version found in the banner. A failed read, an unknown
// banner and a version without a header place all end in message 7, with h untouched.
bool ReadSymHeaderFromFile(int fd, VXSm3Header& h) {
  uint8_t page[kPageSize];
  int version = ReadFirstBytes(fd, page) ? SymFileBannerCheck(page) : -1;
  TSymFileHeader* f = version < 0 ? nullptr : SymFileHeaderOf(page, version);
  if (!f) {
    Fatal(7, "ReadSymbolHeader", fd);
    return false;
  }
  FromFile(*f, h);
  return true;
}

bool ReadLyrHeaderFromFile(int fd, VXLyrHeader& h) {
  uint8_t page[kPageSize];
  if (!ReadFirstBytes(fd, page) || LyrFileBannerCheck(page) < 0) {
    Fatal(9, "ReadLyrHeader", fd);
    return false;
  }
  // No version is needed to find this header, unlike that of symbol files; WriteHeaderAtClose puts
  // it back at byte 64.
  FromFile(*LyrFileHeaderOf(page), h);
  return true;
}

// Gives -1 for a kind without version text, which VXGetVersion and VXSetVersion take as a refusal.
int VersionOffset(int32_t kind) {
  switch (kind) {
    case kKindLayer: return kLyrVersionAt;
    case kKindDrawing: return kDwgVersionAt;
    case kKindSymbol: return kSymVersionAt;
  }
  return -1;
}

int ReadVersionAt(int fd, int at) {
  char text[kVersionTextLen];
  if (!ReadAt(fd, at, text, sizeof text)) return -1;
  return VersionTextParse(text);
}

// The entry of a file holding (or able to hold) a header of the kind;
// registers an unknown file number. Null when the table is full or the
// entry holds another kind of header.
OpenFile* EntryFor(int32_t file, int32_t headerKind, bool& fresh) {
  // Set only when this call registered the file. The caller can then take the entry out again if
  // reading the header fails, without removing one that was there before.
  fresh = false;
  OpenFile* e = FindFile(file);
  if (e) return (e->headerKind == kKindNone || e->headerKind == headerKind) ? e : nullptr;
  if (file < 0) return nullptr;
  e = RegisterFile(file);
  if (!e) {
    Fatal(2, "register");
    return nullptr;
  }
  fresh = true;
  return e;
}

// Common tail of the open exports: management, header, table entry. On any
// failure everything done so far is undone and the handle closed.
int32_t FinishOpen(int fd, int32_t kind, int32_t mode) {
  // Page management has to start before the header is read through the table. A full table gets
  // message 2; other failures here return -1 without one from this routine.
  if (!VXStartPageManage(fd)) {
    if (PageManageTableFull()) Fatal(2, kind == kKindSymbol ? "VXOpenSm3" : "VXOpenLayer");
    plat::CloseHandle(fd);
    return -1;
  }
  // The header copies are thrown away. The calls are made for their effect: they register the
  // handle in the open-file table and load its header there.
  bool ok = kind == kKindSymbol ? [&] { VXSm3Header h; return VXGetSymbolHeader(&h, fd) != 0; }()
                                : [&] { VXLyrHeader h; return VXGetLyrHeader(&h, fd) != 0; }();
  OpenFile* e = ok ? FindFile(fd) : nullptr;
  if (!e) {
    // May find nothing to remove, because the header routines already take out an entry they made
    // when the read fails.
    RemoveFile(fd);
    StopPageManage(fd);
    plat::CloseHandle(fd);
    return -1;
  }
  e->kind = kind;
  e->mode = mode;
  // From here on the table's own count is the one that matters for symbol files;
  // WriteHeaderAtClose puts it back into numEnt.
  e->entCount = kind == kKindSymbol ? e->header.sym.numEnt : 0;
  return fd;
}

bool WriteHeaderAtClose(OpenFile& e) {
  if (e.headerKind == kKindSymbol) {
    VXSm3Header h = e.header.sym;
    // For a file opened as a symbol file the running count replaces numEnt, even one set through
    // VXPutSymbolHeader. If the table holds 12 and the header says 10, 12 is written.
    if (e.kind == kKindSymbol) h.numEnt = e.entCount;
    // The place is worked out from the version text as it stands in the file now; a negative
    // result ends in message 8.
    int at = SymFileHeaderAt(ReadVersionAt(e.file, kSymVersionAt));
    TSymFileHeader f;
    ToFile(h, f);
    if (at < 0 || !WriteAt(e.file, at, &f, sizeof f)) {
      Fatal(8, "write_SM3_header", e.file);
      return false;
    }
    return true;
  }
  if (e.headerKind == kKindLayer) {
    TLyrFileHeader f;
    ToFile(e.header.lyr, f);
    if (!WriteAt(e.file, 64, &f, sizeof f)) {
      Fatal(10, "write_lyr_header", e.file);
      return false;
    }
  }
  // An entry that holds no symbol or layer header has nothing to write and counts as success.
  return true;
}

}  // namespace

// Closing a symbol or layer file: header back (unless read only), entry out,
// pages back, handle closed.
bool CloseSymLyr(int32_t file, int32_t readOnlyMode) {
  // The header goes back first, while the entry that holds it still exists; RemoveFile then ends
  // the use of e. A failure on the way does not stop the later steps, it only makes the result
  // false.
  OpenFile* e = FindFile(file);
  bool ok = true;
  if (e && e->mode != readOnlyMode) ok = WriteHeaderAtClose(*e);
  bool removed = RemoveFile(file);
  // StopPageManage stands before ok so that && can't skip it after a failed header write.
  // CloseHandle is placed first below for the same reason.
  if (IsManaged(file)) ok = StopPageManage(file) && ok;
  // A number that was not in the table is not closed here, as it was not opened through it.
  if (!removed) return false;
  return plat::CloseHandle(file) && ok;
}

}  // namespace drawdir

using namespace drawdir;

extern "C" {

// Mode 6 opens for reading, 7 for reading and writing, 8 creates a version 300 file and 10 a
// version 500 file. Other modes give message 3 before any file is touched.
int32_t VXOpenSm3(const char* name, int32_t mode) {
  int fd = -1;
  switch (mode) {
    case 6: fd = OpenNamed(name, OpenHow::Read); break;
    case 7: fd = OpenNamed(name, OpenHow::ReadWrite); break;
    case 8:
    case 10: {
      fd = OpenNamed(name, OpenHow::Create);
      if (fd < 0) break;
      uint8_t page[kPageSize];
      // A new file needs its page 0 before FinishOpen, which reads the header back from it like
      // that of an existing file.
      SymFilePage0Init(page, mode == 8 ? 300 : 500);
      if (!WriteAt(fd, 0, page, sizeof page)) {
        // Setting fd to -1 sends a failed first write to the same message 4 as a failed open.
        plat::CloseHandle(fd);
        fd = -1;
      }
      break;
    }
    default: Fatal(3, "VXOpenSm3"); return -1;
  }
  if (fd < 0) {
    Fatal(4, "VXOpenSm3");
    return -1;
  }
  return FinishOpen(fd, kKindSymbol, mode);
}

// 6 is the read mode of VXOpenSm3; a file opened in another mode gets its header written back.
VXBool VXCloseSm3(int32_t file) { return CloseSymLyr(file, 6) ? 1 : 0; }

// Works like VXOpenSm3 with its own mode numbers: 0 reads, 1 reads and writes, 2 creates version
// 400 and 11 version 500. The layer name is used only when a file is created.
int32_t VXOpenLayer(const char* name, const char* layerName, int32_t mode) {
  int fd = -1;
  switch (mode) {
    case 0: fd = OpenNamed(name, OpenHow::Read); break;
    case 1: fd = OpenNamed(name, OpenHow::ReadWrite); break;
    case 2:
    case 11: {
      fd = OpenNamed(name, OpenHow::Create);
      if (fd < 0) break;
      uint8_t page[kPageSize];
      const char* ln = layerName ? layerName : "";
      // At most 8 characters of the name are used: for GROUNDFLOOR the length passed is 8, which
      // covers GROUNDFL.
      LyrFilePage0Init(page, ln, int(strnlen(ln, 8)), mode == 2 ? 400 : 500);
      if (!WriteAt(fd, 0, page, sizeof page)) {
        plat::CloseHandle(fd);
        fd = -1;
      }
      break;
    }
    default: Fatal(3, "VXOpenLayer"); return -1;
  }
  if (fd < 0) {
    Fatal(4, "VXOpenLayer");
    return -1;
  }
  return FinishOpen(fd, kKindLayer, mode);
}

// 0 is the read mode of VXOpenLayer, in which no header is written back.
VXBool VXCloseLayer(int32_t file) { return CloseSymLyr(file, 0) ? 1 : 0; }

// The first call for a file reads the header from page 0, and later calls answer from the table,
// so they see what VXPutSymbolHeader or VXSetSymbolExtents changed. A null h just loads the
// header, and an unknown file number is registered on the way.
VXBool VXGetSymbolHeader(VXSm3Header* h, int32_t file) {
  bool fresh;
  OpenFile* e = EntryFor(file, kKindSymbol, fresh);
  if (!e) return 0;
  if (e->headerKind == kKindNone) {
    // Read into a local first, so a failed read leaves the entry without a header instead of with
    // a half-filled one.
    VXSm3Header read{};
    if (!ReadSymHeaderFromFile(file, read)) {
      if (fresh) RemoveFile(file);
      return 0;
    }
    e->header.sym = read;
    e->headerKind = kKindSymbol;
  }
  if (h) *h = e->header.sym;
  return 1;
}

// Changes the table only; the file gets the header when CloseSymLyr runs, and not at all in read
// mode. The header replaced need not have been read before.
VXBool VXPutSymbolHeader(const VXSm3Header* h, int32_t file) {
  bool fresh;
  OpenFile* e = h ? EntryFor(file, kKindSymbol, fresh) : nullptr;
  if (!e) return 0;
  e->header.sym = *h;
  e->headerKind = kKindSymbol;
  return 1;
}

// Same scheme as VXGetSymbolHeader. It fails for an entry that already holds a symbol header,
// since an entry keeps one kind of header.
VXBool VXGetLyrHeader(VXLyrHeader* h, int32_t file) {
  bool fresh;
  OpenFile* e = EntryFor(file, kKindLayer, fresh);
  if (!e) return 0;
  if (e->headerKind == kKindNone) {
    VXLyrHeader read{};
    if (!ReadLyrHeaderFromFile(file, read)) {
      if (fresh) RemoveFile(file);
      return 0;
    }
    e->header.lyr = read;
    e->headerKind = kKindLayer;
  }
  if (h) *h = e->header.lyr;
  return 1;
}

VXBool VXPutLyrHeader(const VXLyrHeader* h, int32_t file) {
  bool fresh;
  OpenFile* e = h ? EntryFor(file, kKindLayer, fresh) : nullptr;
  if (!e) return 0;
  e->header.lyr = *h;
  e->headerKind = kKindLayer;
  return 1;
}

// Answers from the table and does not load a header itself, so it returns 0 until one has been
// read or put. Either output pointer may be null.
VXBool VXGetSymbolExtents(TVec3* min, TVec3* max, int32_t file) {
  OpenFile* e = FindFile(file);
  if (!e || e->headerKind != kKindSymbol) return 0;
  if (min) *min = e->header.sym.min;
  if (max) *max = e->header.sym.max;
  return 1;
}

// Replaces both corners in the table without comparing them; the file follows at close.
VXBool VXSetSymbolExtents(float minX, float minY, float minZ, float maxX, float maxY, float maxZ,
                          int32_t file) {
  OpenFile* e = FindFile(file);
  if (!e || e->headerKind != kKindSymbol) return 0;
  e->header.sym.min = TVec3{minX, minY, minZ};
  e->header.sym.max = TVec3{maxX, maxY, maxZ};
  return 1;
}

// Reads the text from the file on each call, so it sees a version just written by VXSetVersion. An
// unknown file or a kind without version text gives -1 with no message.
int32_t VXGetVersion(int32_t file) {
  OpenFile* e = FindFile(file);
  int at = e ? VersionOffset(e->kind) : -1;
  if (at < 0) return -1;
  int v = ReadVersionAt(file, at);
  if (v < 0) {
    // Indexed by the file's kind, so the order depends on the numbering of the kinds. Slot 0 is a
    // filler.
    static const int kErr[] = {0, 9, 5, 7};
    Fatal(kErr[e->kind], "VXGetVersion", file);
    return -1;
  }
  return v;
}

// Returns 0 without a message for an unknown file or a version that can't be put into text; only a
// failed write reports one. Just the version text changes, and the rest of page 0 is not
// converted.
int32_t VXSetVersion(int32_t file, int32_t version) {
  OpenFile* e = FindFile(file);
  int at = e ? VersionOffset(e->kind) : -1;
  char text[kVersionTextLen];
  if (at < 0 || !VersionTextFormat(version, text)) return 0;
  if (!WriteAt(file, at, text, sizeof text)) {
    static const int kErr[] = {0, 10, 6, 8};
    Fatal(kErr[e->kind], "VXSetVersion", file);
    return 0;
  }
  return 1;
}

int32_t VXSetRohbauLyrBit(int32_t file, VXBool on) {
  // Only layer files carry the flag; in the other kinds byte 63 is part of
  // the banner or the version text.
  if (VXFileType(file) != kKindLayer) return 0;
  // The byte is read first so that its other bits survive; only the kLyrShellFlag bits are set or
  // cleared before it goes back.
  uint8_t b;
  if (!ReadAt(file, kLyrShellFlagAt, &b, 1)) return 0;
  b = on ? uint8_t(b | kLyrShellFlag) : uint8_t(b & ~kLyrShellFlag);
  return WriteAt(file, kLyrShellFlagAt, &b, 1) ? 1 : 0;
}

}  // extern "C"
