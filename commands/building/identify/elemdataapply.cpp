// Element data applied to building elements (1127). The data record holds
// the dialog's 33 entries; an entry counts when the user gave it (its
// changed flag). Walls: entry 26 the width (the wall keeps its side when its
// offset says so, and its openings move with it), entry 8 the offset, entry
// 10 the base (the height kept), entry 12 the height. Openings: entry 10 (14
// for windows) the sill above the wall's base, entry 12 the height, entry 16
// the floor offset, entry 8 the depth. Ceilings and columns: entries 10 and
// 12; a ceiling's voids follow it.
#include "commands/building/identify/elemdataapply.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/shell/cmdstate.h"
#include "app/shell/dispatch.h"
#include "app/shell/elemdata.h"
#include "commands/draw2d/curveunit.h"
#include "kernel/database/attributes.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/geometry/walljoin.h"
#include "kernel/geometry/waco.h"

namespace {

constexpr int16_t kCmdElemDataApply = 1127;
constexpr int16_t kUndoLabel = 2902;
constexpr int kEntryOffset = 8, kEntryBase = 10, kEntryHeight = 12, kEntryWindowSill = 14, kEntryFloorOffset = 16,
              kEntryWidth = 26;
constexpr float kMoveTolerance = 1e-6f;

float SignOf(float v) { return std::fabs(v) <= 1 ? 0.0f : (v < 0 ? -1.0f : 1.0f); }

bool Given(const TElemDefRec& d, int entry, float& v) { return ItemToLenIfSet(d, entry, v); }

// Base and height of an element whose height is kept when only the base is given.
void BaseAndTop(const TElemDefRec& d, float& base, float& top) {
  float v = 0;
  if (Given(d, kEntryBase, v)) {
    top = v + (top - base);
    base = v;
  }
  if (Given(d, kEntryHeight, v)) top = base + v;
}

}  // namespace

bool ElemDataSetLink(TEntRec& e, const TElemDefRec& d, int n) {
  static constexpr int kEntry[4] = {0, 2, 5, 32};
  if (n < 1 || n > 3) return false;
  TElemLinkRec l;
  ElemDefSideRecord(d, n, l);
  if (l.Removed) return EntDeleteDbLink(e, l.LinkName);
  if (!ElemListItemFlag(d, kEntry[n])) return false;
  // A link without a source keeps the entry's text as its key.
  if (l.SourceKind == 0) {
    ShortStr<80> text;
    ElemDefEntryName(d, kEntry[n], text.b, 80);
    return EntSetDbLink(e, ShortStr<8>(), ShortStr<8>(), 0, text, l.LinkName);
  }
  return EntSetDbLink(e, l.TableName, l.SecondName, l.SourceKind, l.Key, l.LinkName);
}

void ElemDataSetLinks(TEntRec& e, const TElemDefRec& d, bool second) {
  ElemDataSetLink(e, d, 1);
  if (second) ElemDataSetLink(e, d, 2);
  ElemDataSetLink(e, d, 3);
}

bool ElemDataUpdateWall(TEntRec& w, const TElemDefRec& d) {
  if (w.kind != VXEntWall) return false;
  TWaCo& b = w.wall.Bound;
  const float width = b.Width;
  float newWidth = width, v = 0;
  if (Given(d, kEntryWidth, v) && v >= 0 && std::fabs(v - width) > SizeTolerance(v, width)) newWidth = v;
  DrawEnt(w, 0, 0);
  UndoBeginStep();
  UndoNoteChanged(w);
  ElemDataSetLinks(w, d, false);
  const float s = SignOf(w.wall.ExCenter);
  if (FieldToLen(d, kEntryOffset, v)) w.wall.ExCenter = v;
  else if (std::fabs(newWidth - width) > 1) w.wall.ExCenter = w.wall.ExCenter - s * width / 2 + s * newWidth / 2;
  const bool widthChanged = std::fabs(newWidth - width) > kMoveTolerance;
  const float shift = -s * (width - newWidth) / 2;
  if (widthChanged) {
    TWaCo moved = b;
    WaCoMoveSidewards(b, moved, shift);
    b = moved;
    b.Width = newWidth;
  }
  BaseAndTop(d, b.Base, b.Hite);
  bool ok = EntUpdate(w);
  if (ok && widthChanged) {
    // The openings move with the wall and stay within its width.
    TEntRec o;
    int guard = 0;
    for (TLglAddr a = w.wall.firstChild; !IsNil(a) && guard < 10000 && EntGet(o, a); a = o.next, ++guard) {
      if (o.kind != VXEntWallOpen) continue;
      UndoNoteChanged(o);
      TWaCo m = o.wopen.Bound;
      WaCoMoveSidewards(o.wopen.Bound, m, shift);
      m.Width = newWidth;
      o.wopen.Bound = m;
      if (o.wopen.Kind != 4) o.wopen.Depth = std::fabs(o.wopen.Depth);
      o.wopen.Depth = std::min(o.wopen.Depth, newWidth);
      EntUpdateInPlace(o);  // a wall's part has no layer of its own
    }
    if (EntGet(w, w.own)) WallFixJunctions(w, 4, true, false);
  }
  UndoEndStep(kUndoLabel);
  if (EntGet(w, w.own)) DrawEnt(w, 1, 0);
  return ok;
}

bool ElemDataUpdateOpening(TEntRec& o, const TElemDefRec& d) {
  if (o.kind != VXEntWallOpen) return false;
  TEntRec wall;
  if (IsNil(o.wopen.wall) || !EntGet(wall, o.wopen.wall) || wall.kind != VXEntWall) return false;
  const float wallBase = wall.wall.Bound.Base;
  float sill = o.wopen.Bound.Base - wallBase;
  float head = o.wopen.Bound.Hite - wallBase;
  float floorOffset = o.wopen.FloorOffset, depth = o.wopen.Depth, v = 0;
  const float height = head - sill;
  if (Given(d, o.wopen.Kind == 3 ? kEntryWindowSill : kEntryBase, v)) sill = v;
  head = sill + (Given(d, kEntryHeight, v) ? v : height);
  if (Given(d, kEntryFloorOffset, v)) floorOffset = v;
  if (Given(d, kEntryOffset, v) && v <= wall.wall.Bound.Width) depth = v;
  DrawEnt(wall, 0, 0);
  UndoBeginStep();
  UndoNoteChanged(o);
  ElemDataSetLinks(o, d, true);
  o.wopen.Bound.Base = wallBase + sill;
  o.wopen.Bound.Hite = wallBase + head;
  o.wopen.FloorOffset = floorOffset;
  o.wopen.Depth = std::min(depth, wall.wall.Bound.Width);
  const bool ok = EntUpdateInPlace(o);
  UndoEndStep(kUndoLabel);
  if (EntGet(wall, wall.own)) DrawEnt(wall, 1, 0);
  return ok;
}

bool ElemDataUpdatePolyline(TEntRec& p, const TElemDefRec& d) {
  if (p.kind != VXEntPln || (p.pln.Typ != 2 && p.pln.Typ != 3) || IsNil(p.layer)) return false;
  DrawEnt(p, 0, 0);
  UndoBeginStep();
  UndoNoteChanged(p);
  ElemDataSetLinks(p, d, false);
  BaseAndTop(d, p.pln.base, p.pln.hite);
  const bool ok = EntUpdate(p);
  if (ok && p.pln.Typ == 2) {
    TEntRec h;
    int guard = 0;
    for (TLglAddr a = p.pln.firstHole; !IsNil(a) && guard < 10000 && EntGet(h, a); a = h.next, ++guard) {
      UndoNoteChanged(h);
      h.pln.base = p.pln.base;
      h.pln.hite = p.pln.hite;
      EntUpdateInPlace(h);
    }
  }
  UndoEndStep(kUndoLabel);
  if (EntGet(p, p.own)) DrawEnt(p, 1, 0);
  return ok;
}

namespace {

// The whole set is worked through on entry: each member read, updated and
// drawn, members that are no elements skipped.
int16_t CmdElemDataApply(uint8_t mode, void* state, void* arg) {
  if (mode == kModeQuery) return AnswerStateSize(0);
  if (mode != kModeEnter || !arg) return kResultDone;
  const auto* a = static_cast<const TElemApplyArgRec*>(arg);
  const TElemDefRec* data = a->rec;
  const int16_t set = a->word;
  if (!data) return kResultDone;
  TEntRec e;
  for (const TLglAddr& at : SelSetMemberList(set)) {
    if (!EntGet(e, at)) continue;
    if (e.kind == VXEntWall) ElemDataUpdateWall(e, *data);
    else if (e.kind == VXEntWallOpen) ElemDataUpdateOpening(e, *data);
    else if (e.kind == VXEntPln) ElemDataUpdatePolyline(e, *data);
  }
  (void)state;
  return kResultDone;
}

}  // namespace

void RegisterElemDataApply() { RegisterCommand(kCmdElemDataApply, CmdElemDataApply); }
