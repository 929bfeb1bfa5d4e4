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

bool TagAttr(const TEntRec& e, TAtrRec& atr) {
  return AtrFind(e.firstAtr, ShortStr<12>(kEditorMirrorTag), atr) && atr.kind == kAtrInteger;
}

}  // namespace

bool MirrorTagGet(const TEntRec& e, int16_t& number) {
  TAtrRec atr{};
  if (!TagAttr(e, atr)) return false;
  number = atr.ival;
  return true;
}

bool MirrorTagSet(TEntRec& e, int16_t number) {
  TAtrRec atr{};
  if (TagAttr(e, atr)) {
    atr.ival = number;
    return AtrUpdate(atr);
  }
  AtrInit(atr, kAtrInteger);
  StrFromView(atr.name, 12, kEditorMirrorTag);
  atr.ival = number;
  return AtrAdd(atr, e.firstAtr, e.lastAtr) && EntUpdate(e);
}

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
    if (report) editor->NoteNewEntity(address);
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
  if (report) editor->NoteNewEntity(address);
}

}  // namespace sketch
