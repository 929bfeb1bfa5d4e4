// Mirror-tag attributes and the partner update of the editor's mirror mode.
#include "sketchsrv/mirrorpartner.h"

#include <cstring>

#include "kernel/base/shortstr.h"
#include "kernel/database/attributes.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/undo.h"
#include "kernel/geometry/dwgport.h"
#include "sketchsrv/editmain.h"

namespace sketch {
namespace {

constexpr int16_t kAtrInteger = 0;

bool SameAddr(const TLglAddr& a, const TLglAddr& b) { return a.page == b.page && a.offset == b.offset; }

bool IntAttr(const TEntRec& e, const char* name, TAtrRec& atr) {
  return AtrFind(e.firstAtr, ShortStr<12>(name), atr) && atr.kind == kAtrInteger;
}

bool TagAttr(const TEntRec& e, TAtrRec& atr) { return IntAttr(e, kEditorMirrorTag, atr); }

}  // namespace

bool EntIntAttrGet(const TEntRec& e, const char* name, int16_t& value) {
  TAtrRec atr{};
  if (!IntAttr(e, name, atr)) return false;
  value = atr.ival;
  return true;
}

bool EntIntAttrSet(TEntRec& e, const char* name, int16_t value) {
  TAtrRec atr{};
  if (IntAttr(e, name, atr)) {
    atr.ival = value;
    return AtrUpdate(atr);
  }
  AtrInit(atr, kAtrInteger);
  StrFromView(atr.name, 12, name);
  atr.ival = value;
  return AtrAdd(atr, e.firstAtr, e.lastAtr) && EntUpdate(e);
}

bool MirrorTagGet(const TEntRec& e, int16_t& number) { return EntIntAttrGet(e, kEditorMirrorTag, number); }

bool MirrorTagSet(TEntRec& e, int16_t number) { return EntIntAttrSet(e, kEditorMirrorTag, number); }

bool MirrorTagRemove(TEntRec& e) {
  TAtrRec atr{};
  if (!TagAttr(e, atr)) return false;
  return AtrDelete(atr, e.firstAtr, e.lastAtr) && EntUpdate(e);
}

void TMirrorTagIndex::Build() {
  byNumber_.clear();
  TEntScan scan{};
  ScanInit(scan);
  scan.kind = kScanLayersOn;
  ScanSetAtrName(scan, ShortStr<12>(kEditorMirrorTag));
  TEntRec e{};
  for (TLglAddr at = ScanFirst(scan); !IsNil(at); at = ScanNext(e, scan)) {
    if (!EntGet(e, at)) break;
    int16_t number = 0;
    if (MirrorTagGet(e, number)) byNumber_.emplace(number, at);
  }
}

bool TMirrorTagIndex::Find(int16_t number, const TLglAddr& self, TLglAddr& partner) const {
  const auto [first, last] = byNumber_.equal_range(number);
  for (auto it = first; it != last; ++it)
    if (!SameAddr(it->second, self)) {
      partner = it->second;
      return true;
    }
  return false;
}

void MirrorPartnerUpdate(TEntRec& e, bool copy, bool report, const TMirrorTagIndex* index) {
  TEdit2DMain* editor = CurrentEdit2D();
  if (!editor || !editor->DoMirror() || !editor->MirrorNextStep()) return;
  const uint32_t address = uint32_t(e.own.page) << 16 | e.own.offset;
  if (copy) {
    MirrorTagRemove(e);
    if (report) editor->EditorNoteNewEntity(address);
    return;
  }
  int16_t number = 0;
  if (MirrorTagGet(e, number)) {
    TMirrorTagIndex own;
    if (!index) {
      own.Build();
      index = &own;
    }
    TLglAddr at{};
    TEntRec partner{};
    if (index->Find(number, e.own, at) && EntGet(partner, at)) {
      UndoNoteDeleted(partner);
      EntEraseDelete(partner, true);
    }
  }
  if (report) editor->EditorNoteNewEntity(address);
}

}  // namespace sketch
