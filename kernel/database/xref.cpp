// Reference drawings: the table of open referenced files, their instances'
// handles, opening, reloading and closing them, and their highlight and
// layer attributes.
#include "kernel/database/xref.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "kernel/database/attributes.h"
#include "kernel/database/dbui.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "libs/vxformat/page0.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"
#include "platform/text/numtext.h"

namespace {

struct TXrefSlot {
  TPageFile* file;   // nil: the slot is free
  std::string path;  // the file opened
  std::string name;  // the instance name it was opened for
};
TXrefSlot gSlots[kXrefSlots];

constexpr int kEntWalkLimit = 1 << 22;  // more entities than a drawing can hold

std::string InstanceName(const TEntRec& e) {
  std::string n(StrView(e.sym.symname));
  std::replace(n.begin(), n.end(), '\\', '/');
  return n;
}

// The file an instance name stands for.
std::string Resolve(const std::string& name, PCStr folder) {
  namespace fs = std::filesystem;
  if (name.empty()) return {};
  fs::path p(name);
  if (p.is_absolute()) return name;
  std::string f(StrView(folder));
  std::replace(f.begin(), f.end(), '\\', '/');
  if (!f.empty()) {
    fs::path c = fs::path(f) / p.filename();
    if (plat::FileExists(c.string())) return c.string();
  }
  if (TOpenDrawing* d = Dwg()) {
    if (d->open) {
      // Found as the file functions find names: whatever the case on disk.
      fs::path c = fs::path(std::string(StrView(d->dwgFile))).parent_path() / p;
      if (plat::FileExists(c.string())) return c.string();
    }
  }
  return name;
}

int FindSlot(const std::string& path) {
  for (int i = 0; i < kXrefSlots; ++i)
    if (gSlots[i].file && gSlots[i].path == path) return i;
  return -1;
}

// Opens a drawing file for reading; nil when it is missing or no drawing.
TPageFile* OpenDrawingFile(const std::string& path) {
  TPageFile* f = nullptr;
  if (!plat::FileExists(path) || !PageFileAlloc(f)) return nullptr;
  if (PageFileOpen(ShortStr<255>(path), f) != kPfOk) {
    PageFileFree(f);
    return nullptr;
  }
  uint8_t* page = nullptr;
  if (!PageFetch(f, 0, page, false) || DwgBannerCheck(*DwgPage0Of(page)) < 0) {
    PageFileClose(f, false);
    PageFileFree(f);
    return nullptr;
  }
  return f;
}

void CloseSlot(int i) {
  if (!gSlots[i].file) return;
  PageFileClose(gSlots[i].file, false);
  PageFileFree(gSlots[i].file);
  gSlots[i] = TXrefSlot{};
}

// Calls f for every reference-drawing instance of the open drawing.
template <class F>
void ForEachInstance(F f) {
  TPageFile* file = CurDwgFile();
  if (!file) return;
  int guard = 0;
  TLyrRec l;
  for (TLglAddr la = LyrFirst(file); !IsNil(la) && guard < kEntWalkLimit; ++guard) {
    if (!GetLyr(la, l)) return;
    TEntRec e;
    for (TLglAddr ea = l.firstEnt; !IsNil(ea) && guard < kEntWalkLimit; ++guard) {
      if (!EntGet(e, ea)) break;
      if (e.kind == VXEntXref) f(e);
      ea = e.next;
    }
    la = l.next;
  }
}

bool FindAtr(const TEntRec& e, const char* name, TLglAddr from, TAtrRec& a) {
  if (IsNil(from)) return false;
  return AtrFindFrom(e.file ? e.file : CurDwgFile(), from, ShortStr<12>(name), a);
}

float AtrNumber(const TAtrRec& a) {
  switch (a.kind) {
    case kAtrInt: return a.ival;
    case kAtrReal: return a.rl;
    case kAtrDistance: return a.Dis;
    case kAtrAngle: return a.Ang;
    case kAtrString:
    case kAtrDynString: return float(plat::NumStrtod(std::string(StrView(a.s.str)).c_str(), nullptr));
    default: return 0;
  }
}

std::string LayerKey(std::string_view s) {
  // Layer names are drawing texts (OEM).
  std::string k = plat::OemUpper(plat::TrimText(s));
  if (k.size() > 8) k.resize(8);
  return k;
}

}  // namespace

bool XrefOpenFile(TEntRec& e, PCStr folder, bool report) {
  e.sym.handle = 0;
  if (e.kind != VXEntXref) return false;
  std::string name = InstanceName(e);
  std::string path = Resolve(name, folder);
  int slot = path.empty() ? -1 : FindSlot(path);
  if (slot < 0 && !path.empty()) {
    int free = -1;
    for (int i = 0; i < kXrefSlots && free < 0; ++i)
      if (!gSlots[i].file) free = i;
    TPageFile* f = free < 0 ? nullptr : OpenDrawingFile(path);
    if (f) {
      gSlots[free] = TXrefSlot{f, path, name};
      slot = free;
    }
  }
  if (slot < 0) {
    if (report) ReportXrefMissing(ShortStr<255>(name));
    return false;
  }
  e.sym.handle = slot + 1;
  return true;
}

void XrefCloseFile(TEntRec& e) {
  int slot = e.sym.handle - 1;
  e.sym.handle = 0;
  if (slot < 0 || slot >= kXrefSlots || !gSlots[slot].file) return;
  // Still shown by another instance of the drawing?
  std::string path = gSlots[slot].path;
  bool used = false;
  ForEachInstance([&](const TEntRec& x) {
    if (!LglAddrEqual(x.own, e.own) && Resolve(InstanceName(x), ShortStr<1>()) == path) used = true;
  });
  if (!used) CloseSlot(slot);
}

TPageFile* XrefFile(const TEntRec& e) {
  if (e.kind != VXEntXref) return nullptr;
  int slot = e.sym.handle - 1;
  if (slot >= 0 && slot < kXrefSlots && gSlots[slot].file) return gSlots[slot].file;
  int s = FindSlot(Resolve(InstanceName(e), ShortStr<1>()));
  return s < 0 ? nullptr : gSlots[s].file;
}

bool XrefOpenAll(bool report) {
  std::string missing;
  ForEachInstance([&](const TEntRec& x) {
    TEntRec e = x;
    if (!XrefOpenFile(e, ShortStr<1>(), false)) {
      std::string n = InstanceName(x);
      if (missing.find(n + "\r") == std::string::npos) missing += n + "\r";
    }
  });
  if (!missing.empty() && report) {
    missing.pop_back();
    ReportXrefMissing(ShortStr<255>(missing));
  }
  return missing.empty();
}

int XrefReloadAll(bool keep) {
  int failed = 0;
  for (int i = 0; i < kXrefSlots; ++i) {
    if (!gSlots[i].file) continue;
    TPageFile* old = gSlots[i].file;
    // Drop the cached pages of the old copy before the new one is read.
    PageFileClose(old, false);
    TPageFile* f = OpenDrawingFile(gSlots[i].path);
    if (f) {
      PageFileFree(old);
      gSlots[i].file = f;
      continue;
    }
    ++failed;
    // The old copy cannot be kept once closed; with keep it is opened again
    // as it still stands on disk, else the slot is freed.
    if (keep && PageFileOpen(ShortStr<255>(gSlots[i].path), old) == kPfOk) continue;
    PageFileFree(old);
    gSlots[i] = TXrefSlot{};
  }
  return failed;
}

void XrefCloseAll() {
  for (int i = 0; i < kXrefSlots; ++i) CloseSlot(i);
}

int XrefOpenCount() {
  int n = 0;
  for (const TXrefSlot& s : gSlots) n += s.file != nullptr;
  return n;
}

void XrefGetHilite(const TEntRec& e, uint8_t& on, int16_t& color, float& spacing,
                   int16_t& linetype) {
  on = 0;
  color = 0;
  spacing = 0;
  linetype = 0;
  TAtrRec a;
  if (!FindAtr(e, "XREF-HILITE", e.firstAtr, a) || AtrNumber(a) == 0) return;
  on = 1;
  if (FindAtr(e, "XREF-COLOR", e.firstAtr, a)) color = int16_t(AtrNumber(a));
  if (FindAtr(e, "XREF-LTYPE", e.firstAtr, a)) linetype = int16_t(AtrNumber(a));
  if (FindAtr(e, "XREF-SPACING", e.firstAtr, a)) spacing = AtrNumber(a);
}

bool XrefHasLayerAtr(const TEntRec& e, PCStr layerName) {
  std::string want = LayerKey(StrView(layerName));
  TAtrRec a;
  for (TLglAddr at = e.firstAtr; FindAtr(e, "XREF-LAYER", at, a); at = a.next) {
    if ((a.kind == kAtrString || a.kind == kAtrDynString) && LayerKey(StrView(a.s.str)) == want)
      return true;
    if (IsNil(a.next)) break;
  }
  return false;
}

void ReportXrefMissing(PCStr names) {
  if (IDbUiPort* ui = DbUi()) ui->XrefMissingBox(names);
}

void PostXrefInsert() {
  if (IDbUiPort* ui = DbUi()) ui->PostKey(kXrefInsertKey);
}
