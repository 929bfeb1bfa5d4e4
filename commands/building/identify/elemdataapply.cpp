// Element data applied to building elements (1127). The data record holds
// the dialog's 33 entries; an entry counts when the user gave it (its
// changed flag). Walls: entry 26 the width (the wall keeps its side when its
// offset says so, and its openings move with it), entry 8 the offset, entry
// 10 the base (the height kept), entry 12 the height. Openings: entry 10 (14
// for windows) the sill above the wall's base, entry 12 the height, entry 16
// the floor offset, entry 8 the depth. Ceilings and columns: entries 10 and
// 12; a ceiling's voids follow it. Rooms: entries 2 and 32 the texts of
// labels 1 and 4, entries 12 and 18 the area and length labels. A door or
// window whose catalogue record fixes its size takes that record's width and
// height.
#include "commands/building/identify/elemdataapply.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/elemdata.h"
#include "shell/fnkeys.h"
#include "commands/building/columns/columncmd.h"
#include "commands/building/elements/elemcatalogue.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/edit2d/rooms/roomcmd.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/selsets.h"
#include "kernel/base/infoprompt.h"
#include "kernel/database/dblinkquery.h"
#include "kernel/database/undo.h"
#include "kernel/base/messages.h"
#include "kernel/expansion/extents.h"
#include "kernel/geometry/labels.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/geometry/walljoin.h"
#include "kernel/geometry/waco.h"

namespace {

constexpr int16_t kCmdElemDataApply = 1127;
constexpr int16_t kUndoLabel = 2902;
constexpr int kEntryLink1 = 2, kEntryOffset = 8, kEntryBase = 10, kEntryHeight = 12, kEntryWindowSill = 14,
              kEntryFloorOffset = 16, kEntryOpeningWidth = 18, kEntryWidth = 26;
constexpr float kMoveTolerance = 1e-6f;
constexpr int16_t kMsgDoubleDoor = 5909;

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

bool ElemDataOpeningNewWidth(const TEntRec& o, const TElemDefRec& d, float& span) {
  if (o.kind != VXEntWallOpen) return false;
  const TWaCo& b = o.wopen.Bound;
  const float now = std::fabs(b.Front - b.Back);
  float v = 0;
  if (!Given(d, kEntryOpeningWidth, v) || !(v > 0) || now <= 0) return false;
  // The dialog gives the chord; on an arc wall the span runs along the arc.
  span = b.IsArc ? WaCoSek2Len(b, v) : v;
  if (!std::isfinite(span) || std::fabs(span - now) <= SizeTolerance(span, now)) return false;
  return ElemListItemFlag(d, kEntryLink1) || !EntLinkFixesSize(o);
}

void ElemDataOpeningSpanAt(TWaCo& b, float span, const TVec3& fixed) {
  TVec3 q;
  Wrld2WaCo(b, fixed, q);
  const bool forward = b.Front >= b.Back;
  const float front = forward ? b.Front : b.Back, back = forward ? b.Back : b.Front;
  float f, k;
  if (q.y >= front) {
    f = front, k = front - span;  // the front side stays
  } else if (q.y <= back) {
    k = back, f = back + span;  // the back side stays
  } else {
    f = front + (span - (front - back)) / 2, k = f - span;  // the middle stays
  }
  if (forward) b.Front = f, b.Back = k;
  else b.Back = f, b.Front = k;
}

bool ElemDataOpeningCatalogueSize(const TEntRec& o, const TElemDefRec& d, float& width, float& height) {
  if (o.kind != VXEntWallOpen || o.wopen.Kind < 1 || o.wopen.Kind > 3) return false;
  TLglAddr atr = kNilAddr;
  ShortStr<80> entry;
  ElemDefEntryName(d, kEntryLink1, entry.b, 80);
  if (!entry.empty()) {
    TElemLinkRec l;
    ElemDefSideRecord(d, 1, l);
    atr = DbLinkFindAtr(o.firstAtr, o.file, l.LinkName);
    if (!DbLinkFixesSize(atr, o.file)) SetNil(atr);
  }
  if (IsNil(atr)) {
    ShortStr<8> link;
    EntSubtypeName(o, link, link.cap);
    atr = DbLinkFindAtr(o.firstAtr, o.file, link);
    if (!DbLinkFixesSize(atr, o.file)) return false;
  }
  return DbLinkLen5910(atr, width) && DbLinkLen5911(atr, height) && width > 0 && height > 0;
}

void ElemDataDoorKind(TEntRec& o) {
  if (o.kind != VXEntWallOpen || (o.wopen.Kind != 1 && o.wopen.Kind != 2)) return;
  ShortStr<8> link;
  EntSubtypeName(o, link, link.cap);
  const TLglAddr atr = DbLinkFindAtr(o.firstAtr, o.file, link);
  ShortStr<80> text;
  // A door whose record cannot be read keeps its kind.
  if (IsNil(atr) || !DbLinkText5907(atr, text.b, text.cap)) return;
  const std::string marker = GetMsgString(kMsgDoubleDoor);
  o.wopen.Kind = !marker.empty() && text.view().find(marker) != std::string_view::npos ? 2 : 1;
}

bool ElemDataUpdateOpening(TEntRec& o, const TElemDefRec& d, const TVec3* fixed) {
  if (o.kind != VXEntWallOpen) return false;
  TEntRec wall;
  if (IsNil(o.wopen.wall) || !EntGet(wall, o.wopen.wall) || wall.kind != VXEntWall) return false;
  DrawEnt(wall, 0, 0);
  UndoBeginStep();
  UndoNoteChanged(o);
  // The links first: the record they name may fix the opening's size.
  ElemDataSetLinks(o, d, true);
  const float wallBase = wall.wall.Bound.Base;
  float sill = o.wopen.Bound.Base - wallBase;
  float head = o.wopen.Bound.Hite - wallBase;
  float floorOffset = o.wopen.FloorOffset, depth = o.wopen.Depth, v = 0;
  float height = head - sill;
  if (Given(d, o.wopen.Kind == 3 ? kEntryWindowSill : kEntryBase, v)) sill = v;
  if (Given(d, kEntryFloorOffset, v)) floorOffset = v;
  if (Given(d, kEntryOffset, v) && v <= wall.wall.Bound.Width) depth = v;
  float span = 0, catWidth = 0, catHeight = 0;
  bool newSpan = false;
  if (ElemDataOpeningCatalogueSize(o, d, catWidth, catHeight)) {
    // A door stands on the higher of its sill and the floor offset.
    head = (o.wopen.Kind == 3 ? sill : std::max(sill, floorOffset)) + catHeight;
    const TWaCo& b = o.wopen.Bound;
    const float now = std::fabs(b.Front - b.Back);
    span = b.IsArc ? WaCoSek2Len(b, catWidth) : catWidth;
    newSpan = std::isfinite(span) && std::fabs(span - now) > SizeTolerance(span, now);
  } else {
    if (Given(d, kEntryHeight, v)) height = v;
    head = sill + height;
    newSpan = ElemDataOpeningNewWidth(o, d, span);
  }
  o.wopen.Bound.Base = wallBase + sill;
  o.wopen.Bound.Hite = wallBase + head;
  o.wopen.FloorOffset = floorOffset;
  o.wopen.Depth = std::min(depth, wall.wall.Bound.Width);
  if (newSpan) {
    if (fixed) ElemDataOpeningSpanAt(o.wopen.Bound, span, *fixed);
    else o.wopen.Bound.Front = o.wopen.Bound.Back + (o.wopen.Bound.Front >= o.wopen.Bound.Back ? span : -span);
  }
  ElemDataDoorKind(o);
  const bool ok = EntUpdateInPlace(o);
  UndoEndStep(kUndoLabel);
  if (EntGet(wall, wall.own)) DrawEnt(wall, 1, 0);
  return ok;
}

bool ElemDataUpdatePolyline(TEntRec& p, const TElemDefRec& d) {
  if (p.kind != VXEntPln || (p.pln.Typ != 2 && p.pln.Typ != 3) || IsNil(p.layer)) return false;
  const bool column = p.pln.Typ == 3;
  const TColumnShape shapeWas = column ? EntColumnShape(p) : TColumnShape{};
  DrawEnt(p, 0, 0);
  UndoBeginStep();
  UndoNoteChanged(p);
  ElemDataSetLinks(p, d, false);
  BaseAndTop(d, p.pln.base, p.pln.hite);
  bool ok = EntUpdate(p);
  if (ok && column && EntGet(p, p.own)) {
    // A new catalogue record of another shape or size: the outline anew
    // about the column's centre.
    const TColumnShape shape = EntColumnShape(p);
    if (shape.shape != 0 && !(shape == shapeWas)) ok = ColumnOutline(p, shape.shape, shape.a, shape.b);
  }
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

// The data entry each room label takes its text from.
constexpr int kRoomLabelEntry[5] = {0, kEntryLink1, kEntryHeight, kEntryOpeningWidth, 32};
constexpr int16_t kMsgCancelled = 3110, kMsgBadExpression = 6198;

bool RoomLabelTextGiven(const TEntRec& room, const TElemDefRec& d, int n, std::string& out) {
  const int entry = kRoomLabelEntry[n];
  if (!ElemListItemFlag(d, entry)) return false;
  ShortStr<80> text;
  ElemDefEntryName(d, entry, text.b, 80);
  if (n == 1 || n == 4) {
    // A link from a table shows its record's text.
    TElemLinkRec l;
    ElemDefSideRecord(d, n == 1 ? 1 : 3, l);
    if (l.SourceKind != 0 && !l.Key.empty()) text = l.Key;
  }
  // The dialog's texts, the messages and the labels are all in the drawing's
  // code page (OEM): the text goes through unconverted.
  const std::string t(text.view());
  for (int16_t m : {kMsgCancelled, kMsgBadExpression}) {
    const std::string mark = GetMsgString(m);
    if (!mark.empty() && t.compare(0, mark.size(), mark) == 0) return false;
  }
  if (t.empty()) return false;
  if (n == 2 || n == 3) {
    Str255 expanded;
    if (n == 2) PlineAreaLabel(room, Str255(t), expanded);
    else PlineLengthLabel(room, Str255(t), expanded);
    if (expanded.empty()) return false;
    out = StrStd(expanded);
  } else {
    out = t;
  }
  return true;
}

// Where a room's labels stand without a point: from its first label, else
// from the middle of its extents; angle is that label's (else 0).
TVec3 RoomLabelHome(const TEntRec& room, float& angle) {
  angle = 0;
  for (int16_t n = 1; n <= 4; ++n) {
    TAtrRec a{};
    if (AtrFindNumbered(room, n, a)) {
      angle = a.txtang;
      return a.positn;
    }
  }
  TVec3 lo{}, hi{};
  EntExtentsMerge(room, lo, hi, 1);
  return TVec3{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, 0};
}

}  // namespace

bool ElemDataRoomLabelTexts(const TEntRec& room, const TElemDefRec& d, std::string texts[4]) {
  bool any = false;
  for (int n = 1; n <= 4; ++n) {
    texts[n - 1].clear();
    if (RoomLabelTextGiven(room, d, n, texts[n - 1])) any = true;
  }
  return any;
}

bool RoomLabelsNeedPlacing(const TEntRec& room, const TElemDefRec& d) {
  if (room.kind != VXEntPln || room.pln.Typ != 1) return false;
  std::string texts[4];
  if (!ElemDataRoomLabelTexts(room, d, texts)) return false;
  for (int16_t n = 1; n <= 4; ++n) {
    TAtrRec a{};
    if (AtrFindNumbered(room, n, a) && a.visible && !(a.state & 1)) return false;
  }
  return true;
}

void ElemDataRoomLabelFrame(const TEntRec& room, const TElemDefRec& d, TVec3 box[4]) {
  std::string texts[4];
  ElemDataRoomLabelTexts(room, d, texts);
  TRoomSettings r;
  RoomSettingsGet(r);
  RoomLabelBox(box, r, texts);
}

bool ElemDataUpdateRoom(TEntRec& room, const TElemDefRec& d, const TVec3* at) {
  if (room.kind != VXEntPln || room.pln.Typ != 1) return false;
  TRoomSettings r;
  RoomSettingsGet(r);
  const bool undo = !IsNil(room.layer);
  DrawEnt(room, 0, 0);
  if (undo) {
    UndoBeginStep();
    UndoNoteChanged(room);
  }
  ElemDataSetLinks(room, d, false);
  bool ok = EntGet(room, room.own);
  std::string texts[4];
  ElemDataRoomLabelTexts(room, d, texts);
  float angle = 0;
  const TVec3 home = RoomLabelHome(room, angle);
  TVec3 pos[4];
  RoomLabelPositions(r, angle, at ? *at : home, pos);
  for (int16_t n : {4, 1, 2, 3}) {
    if (!ok || texts[n - 1].empty()) continue;
    const TRoomLine line = RoomLineValues(r, n);
    TAtrRec fresh{};
    fresh.file = room.file;
    AtrNumberedBuild(fresh, n, Str255(""), angle, room.color, pos[n - 1], Str255(line.style), line.aspect,
                     line.slant, line.height);
    StrFromView(fresh.s.str, kAtrStrLen, texts[n - 1]);
    TAtrRec a{};
    if (AtrFindNumbered(room, n, a)) {
      // The label keeps its look; it takes the text, and the place when one was shown.
      std::memcpy(a.s.str, fresh.s.str, sizeof a.s.str);
      if (at) a.positn = pos[n - 1];
      ok = AtrUpdate(a);
    } else if (line.on) {
      // A label switched off in the room settings is not made.
      ok = AtrAdd(fresh, room.firstAtr, room.lastAtr) && EntUpdateEx(room, 2);
    }
    ok = EntGet(room, room.own) && ok;
  }
  if (undo) UndoEndStep(kUndoLabel);
  if (EntGet(room, room.own)) DrawEnt(room, 1, 0);
  return ok;
}

const int kElemDefNamedEntry[kElemDefNamedEntries] = {2, 5, 8, 10, 12, 14, 16, 18, 20, 23, 26, 29, 32};

void ElemDefEntryNames(const TElemDefRec& def, TElemDefNames& out) {
  for (int i = 0; i < kElemDefNamedEntries; ++i) ElemDefEntryName(def, kElemDefNamedEntry[i], out.texts[i], 80);
}

bool ElemDataApplyNow(TEntRec& e, const TElemDefRec& data) {
  if (e.kind == VXEntWall) return ElemDataUpdateWall(e, data);
  if (e.kind == VXEntWallOpen) return ElemDataUpdateOpening(e, data, nullptr);
  if (e.kind == VXEntPln && e.pln.Typ == 1) return ElemDataUpdateRoom(e, data, nullptr);
  if (e.kind == VXEntPln) return ElemDataUpdatePolyline(e, data);
  return false;
}

int ElemDefApplyToSet(const TElemDefRec& def, const TElemDefNames& names, int16_t set) {
  auto* data = new (std::nothrow) TElemDefRec(def);
  if (!data) return 0;
  for (int i = 0; i < kElemDefNamedEntries; ++i)
    ElemFieldSetText(*data, kElemDefNamedEntry[i], names.texts[i]);
  const std::vector<TLglAddr> members = SelSetMemberList(set);
  SelSetClear(set);
  int updated = 0;
  for (const TLglAddr& at : members) {
    TEntRec e;
    if (!EntGet(e, at)) continue;
    updated += ElemDataApplyNow(e, *data);
    // The element as it is stored now (an update may have moved it).
    TEntRec now;
    if (EntGet(now, e.own)) SelSetAdd(set, now);
  }
  delete data;
  return updated;
}

namespace {

constexpr int16_t kPromptFixedSide = 3051, kMsgKeyEnd = 4679, kKeySkip = 4680;
constexpr int16_t kPromptLabelPlace = 368, kKeySmaller = 3160, kKeyLarger = 3161;
constexpr int kSlotSmaller = 7, kSlotLarger = 8, kSlotEnd = 18, kSlotSkip = 20;

enum : int16_t { kStEnd = 0, kStNext = 10, kStFixedSide = 21, kStRoomLabels = 30 };

struct TElemApplyState {
  int16_t state;
  const TElemDefRec* data;
  int16_t set;
  int32_t next;  // the member of the set to take next
  TEntRec ent;   // the member being worked on
  uint8_t highlighted;  // the whole set still shows highlighted
  TPointArgRec input;
};

// The member waits for input: of several, only it stays highlighted.
void Ask(TElemApplyState& s, int16_t state) {
  if (s.highlighted && SelSetCount(s.set) >= 2) {
    HighlightClearAll(true, true);
    s.highlighted = 0;
  }
  EntHighlight(true, s.ent, true, false);
  s.state = state;
}

// One member: an opening whose width changes asks for the side that stays,
// a room whose labels are still to be shown for their place; anything else
// is updated at once.
void Process(TElemApplyState& s) {
  TEntRec& e = s.ent;
  float span = 0;
  s.state = kStNext;
  if (e.kind == VXEntWallOpen && ElemDataOpeningNewWidth(e, *s.data, span)) return Ask(s, kStFixedSide);
  if (RoomLabelsNeedPlacing(e, *s.data)) return Ask(s, kStRoomLabels);
  ElemDataApplyNow(e, *s.data);
}

// The room label spacing (settings block 11) one step smaller or larger, not below 0.
void RoomLabelSpacingStep(int sign) {
  TRoomSettings r;
  RoomSettingsGet(r);
  float step = 0, value = 0;
  std::memcpy(&step, r.b11, 4);
  std::memcpy(&value, r.b11 + 4, 4);
  value = std::max(0.0f, value + float(sign) * step);
  std::memcpy(r.b11 + 4, &value, 4);
  RoomSettingsPut(r);
}

// The next member that can be read, processed; none left ends the command.
void Step(TElemApplyState& s) {
  const std::vector<TLglAddr> members = SelSetMemberList(s.set);
  while (s.next < int32_t(members.size())) {
    if (EntGet(s.ent, members[size_t(s.next++)])) {
      Process(s);
      return;
    }
  }
  s.state = kStEnd;
}

int16_t Finish(TElemApplyState& s) {
  if (s.highlighted) HighlightSelSet(s.set);
  s.state = kStEnd;
  return kResultDone;
}

int16_t ApplyShow(TElemApplyState& s) {
  if (s.state == kStEnd) return Finish(s);
  if (s.state == kStNext) return kResultIdle;
  ClearFunctionKeys();
  if (s.state == kStRoomLabels) {
    SetFunctionKeyMsg(kSlotSmaller, kKeySmaller, true);
    SetFunctionKeyMsg(kSlotLarger, kKeyLarger, true);
  }
  SetFunctionKeyMsg(kSlotEnd, kMsgKeyEnd, true);
  SetFunctionKeyMsg(kSlotSkip, kKeySkip, true);
  RedrawFunctionKeys();
  if (s.state == kStRoomLabels) {
    // The frame of the labels follows the cursor by its lower left corner.
    TVec3 box[4];
    ElemDataRoomLabelFrame(s.ent, *s.data, box);
    DragPolyline(box, 1, 4, TVec3{0, 0, 0}, true, false, Dwg()->pen.color);
    PromptMsg(kPromptLabelPlace);
  } else {
    PromptMsg(kPromptFixedSide);
  }
  int16_t result = kResultDone;
  s.input = TPointArgRec{};
  CallGetPoint(0, s.input, result);
  return result;
}

int16_t ApplyStep(TElemApplyState& s) {
  if (s.state == kStFixedSide || s.state == kStRoomLabels) {
    const int slot = s.input.resultKind == 0 ? 0 : s.input.keySlot;
    if (slot == 0) {
      if (s.state == kStFixedSide) ElemDataUpdateOpening(s.ent, *s.data, &s.input.point);
      else ElemDataUpdateRoom(s.ent, *s.data, &s.input.point);
      Step(s);
    } else if (s.state == kStRoomLabels && (slot == kSlotSmaller || slot == kSlotLarger)) {
      RoomLabelSpacingStep(slot == kSlotSmaller ? -1 : 1);
    } else if (slot == kSlotEnd) {
      s.state = kStEnd;
    } else if (slot == kSlotSkip) {
      EntHighlight(false, s.ent, true, true);
      Step(s);
    }
  } else if (s.state == kStNext) {
    Step(s);
  }
  return ApplyShow(s);
}

// Each member of the set in turn, one step each; an opening that changes
// its width waits for a point on the side that stays (Shift+F8 ends,
// Shift+F10 leaves that opening as it is).
int16_t CmdElemDataApply(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<TElemApplyState, TStatePlace::kAligned> kPrompts{
      [](TElemApplyState& s, void* arg) -> int16_t {
        const auto* a = static_cast<const TElemApplyArgRec*>(arg);
        if (!a || !a->rec) return kResultDone;
        s.data = a->rec;
        s.set = a->word;
        s.highlighted = 1;
        Step(s);
        return ApplyShow(s);
      },
      ApplyStep, [](TElemApplyState& s) { Finish(s); }};
  return RunCmdPrompts(kPrompts, mode, state, arg);
}

}  // namespace

void RegisterElemDataApply() { RegisterCommand(kCmdElemDataApply, CmdElemDataApply); }
