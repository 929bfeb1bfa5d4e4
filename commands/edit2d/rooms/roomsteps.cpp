// The steps of the room command on rooms: finding the room around a point,
// placing and answering its label, relabelling and renewing, holes added
// and taken out, the volume under a roof, rooms point by point, editing.
#include "commands/edit2d/rooms/roomcmd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <numbers>
#include <vector>

#include "shell/callstubs.h"
#include "shell/dbstubs.h"
#include "shell/fnkeys.h"
#include "shell/libstubs.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/poly/polyedit.h"
#include "kernel/base/expr.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/measuretags.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwginfo.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/areas/boundary.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/expansion/areas/zonevolume.h"
#include "kernel/geometry/labels.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/expansion/transform.h"
#include "kernel/database/entops.h"
#include "kernel/database/layerops.h"
#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/pointinpline.h"
#include "kernel/geometry/polyvert.h"
#include "commands/edit2d/rooms/roomstate.h"
#include "platform/text/trim.h"

namespace room {

// ---- Settings --------------------------------------------------------------------------

float F32(const uint8_t* p) {
  // The settings are raw bytes, and a float in them need not be aligned; memcpy reads it without a
  // cast that relies on alignment.
  float v;
  std::memcpy(&v, p, 4);
  return v;
}
void PutF32(uint8_t* p, float v) { std::memcpy(p, &v, 4); }
// The first byte is the length and the characters follow: 3, 'a', 'b', 'c' gives "abc".
std::string Str(const uint8_t* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }
int16_t Method(const TRoomSettings& r) {
  int16_t m;
  // The method is a 16-bit value in bytes 74 and 75 of b9; SetMethod writes the same two bytes.
  std::memcpy(&m, r.b9 + 74, 2);
  return m;
}
void SetMethod(TRoomSettings& r, int16_t m) { std::memcpy(r.b9 + 74, &m, 2); }
// On is stored as 255, so these switches are to be tested for nonzero and not compared with 1.
void Flip(uint8_t& b) { b = b ? 0 : 255; }
// The tag format is a choice for metric unit systems only (not 0, 1 and 4).
bool TagFormatOffered() {
  const int16_t f = KernelGlobals ? KernelGlobals->UnitFormat : 0;
  return KernelGlobals && f != 0 && f != 1 && f != 4;
}

// ---- Outlines --------------------------------------------------------------------------


// The points of an arc segment between its ends, chords of at most 10 degrees.
void ArcPoints(const TVec3& P, const TVec3& N, float bulge, TLoop& out) {
  // The bulge is the tangent of a quarter of the arc's angle, and its sign gives the direction. A
  // bulge of 0.1989 is 45 degrees: five chords of 9 degrees, so four points are added.
  const double theta = 4 * std::atan(double(bulge));
  const double dx = N.x - P.x, dy = N.y - P.y, d = std::hypot(dx, dy);
  // Coinciding ends have no chord direction, and the centre below divides by d.
  if (d == 0) return;
  // h is the signed distance from the chord's middle to the centre, along the normal left of P to
  // N. For P (0,0), N (2,0) and a quarter circle h is 1 and the centre (1,1). A zero bulge would
  // divide by zero here, so the caller asks for arc segments alone.
  const double h = d / 2 / std::tan(theta / 2);
  const double cx = (P.x + N.x) / 2 - dy / d * h, cy = (P.y + N.y) / 2 + dx / d * h;
  const double r = std::hypot(P.x - cx, P.y - cy), a0 = std::atan2(P.y - cy, P.x - cx);
  const int n = std::max(1, int(std::ceil(std::fabs(theta) / (std::numbers::pi / 18))));
  // Both ends are left out: the caller has pushed P already, and N comes in as the next vertex.
  for (int k = 1; k < n; ++k) {
    const double a = a0 + theta * k / n;
    out.push_back({float(cx + r * std::cos(a)), float(cy + r * std::sin(a)), P.z});
  }
}

// The plan outline of each loop of a polyline (the outer one first).
void PlineLoops(const TEntRec& pl, std::vector<TLoop>& loops) {
  loops.clear();
  if (pl.kind != VXEntPln) return;
  TLglAddr cursor = pl.own, first, last;
  // PlineNextLoop moves the cursor and gives the vertex range of one loop. The limits here and on
  // the vertices end the walk on a damaged list that runs in a circle.
  for (int guard = 0; guard < 10000 && PlineNextLoop(pl, cursor, first, last); ++guard) {
    TLoop l;
    TPolyvertRec v{};
    int n = 0;
    for (TLglAddr a = first; !IsNil(a) && n < 100000 && PolyvertGet(v, a, first); ++n) {
      l.push_back(v.point);
      if (PolyvertIsArc(v)) ArcPoints(v.point, v.nextPoint, v.bulge, l);
      if (v.last) break;
      a = v.next;
    }
    // Fewer than three points enclose nothing. The arc points count too, so a circle made of two
    // half arcs passes.
    if (l.size() >= 3) loops.push_back(std::move(l));
  }
}

// ---- Zone layers -----------------------------------------------------------------------

bool GroupCurrent(void (*group)(PStr)) {
  // The group function writes its name into g, and the layer of that group becomes the current
  // one. It stays current afterwards, which the steps rely on when they pick from or add to the
  // current layer.
  ShortStr<kZoneGroupLen> g;
  group(g);
  return ZoneLyrSetCurrent(g);
}

// The polyline of the current layer at a point.
bool PickPolyline(const TVec3& p, TEntRec& e) {
  TEntScan scan;
  ScanInit(scan);
  ScanSetKind(scan, kScanLayer);
  ScanAddType(scan, VXEntPln);
  const uint8_t hatch = Dwg()->hatchDisplay;
  // Hatches are off during the pick and the old setting comes back whatever was found, so no
  // return may be put between these lines.
  Dwg()->hatchDisplay = 0;
  const bool found = EntPick(e, p, scan, true, false);
  Dwg()->hatchDisplay = hatch;
  return found && e.kind == VXEntPln;
}

// Area comes first here, while InfoLengthArea takes the perimeter first; both are floats, so a
// swap would compile unnoticed.
void Measure(const TEntRec& room, float& area, float& perimeter) {
  PlineArea(room, area, true);
  PlineLength(room, perimeter, true);
}


// ---- Rooms around a point --------------------------------------------------------------

void RoomAround(TRoomState& s, const TVec3& p) {
  s.picked = p;
  if (!GroupCurrent(ZoneGroupCON)) return;
  TEntScan scan;
  // The scan is set up while the CON layer is current. ROM becomes current after that, so that the
  // layer read below, which receives the new polyline, is the room layer.
  ScanInit(scan);
  if (!GroupCurrent(ZoneGroupROM)) return;
  UndoBeginStep();
  TLglAddr addr{};
  float area = 0, perimeter = 0;
  const TLglAddr layer = DwgCurLayer();
  if (BoundaryPolyline(Method(s.r), p, scan, DwgGetF32(kS1BaseHeight), DwgGetF32(kS1TopHeight), addr, layer, area,
                       perimeter)) {
    LyrEndLastGroup(layer);
    TEntRec e{};
    if (EntGet(e, addr)) {
      // The new polyline becomes a room: Typ 1 is what RenewSelection and HolesAdd test for.
      EntAssignCadid(e);
      e.pln.Typ = 1;
      e.linetype = s.r.b9[0] ? 1 : 2;
      e.factor = s.r.b9[0] ? 0 : 400 * kMetre;
      EntUpdate(e);
      EntGet(e, addr);
      Str255 t1, t2;
      EntDbLinkApply(e, t1, t2, 255);
      // The record is read again after the link was applied, so that drawing and undo work with
      // what is stored.
      EntGet(e, addr);
      EditDraw(e, 1);
      UndoNoteAdded(e);
      Measure(e, s.area, s.perimeter);
      InfoLengthArea(s.perimeter, s.area);
      s.room = addr;
      // This flag lets the exit key of the label step delete the room again.
      s.roomMade = 1;
      s.returnStep = kStepMain;
      s.labelAngle = 0;
      // The name is asked first; NameAnswer then leads on to the label, and the label's answer to
      // returnStep.
      s.step = kStepName;
    }
  }
  UndoEndStep(kLabelRoom);
}

// ---- The room's name -------------------------------------------------------------------

namespace {
// The last name given, offered for the next room (for the program's run).
ShortStr<kRoomNameLen>& LastRoomName() {
  // Handed out by reference, so NameAnswer stores the next offer by assigning to the result.
  static ShortStr<kRoomNameLen> name;
  return name;
}
}  // namespace

void NameShow(TRoomState& s, int16_t& result) {
  ClearFunctionKeys();
  SetExitKey();
  RedrawFunctionKeys();
  EditPrompt(kPromptRoomName);
  s.name = LastRoomName();
  // A fresh record, so that endedByKey from an earlier answer cannot pass for this one's.
  s.editArg = TEditStringArgs{};
  CallEditString(s.name, kRoomNameLen, s.editArg, result);
}

// A name ended by a key leaves the room unnamed; its label is placed next
// either way (the exit key there takes the new room away).
void NameAnswer(TRoomState& s) {
  if (s.editArg.endedByKey) {
    s.name = "";
  } else {
    // Spaces are trimmed, so an entry of nothing but spaces ends up empty and the label falls back
    // on the link text. The trimmed name also becomes the next offer; an entry ended by a key
    // leaves the old offer in place.
    const std::string n(plat::TrimTextOf(StrStd(s.name), " "));
    s.name = n;
    LastRoomName() = n;
  }
  s.step = kStepLabel;
}

// ---- Label placement -------------------------------------------------------------------

void LineFlip(TRoomState& s, uint8_t& on, int16_t msg) {
  // The switch is flipped before the message is built, so the text tells the new state: off puts
  // 2800 between msg and 2801.
  Flip(on);
  Str255 t;
  MsgClear(t, 255);
  MsgAdd(t, 255, msg);
  if (!on) MsgAdd(t, 255, 2800);
  MsgAdd(t, 255, 2801);
  ShowInfoText(t);
  (void)s;
}

void PlaceLabel(TRoomState& s, const TVec3& base) {
  TEntRec room{};
  if (!EntGet(room, s.room)) return;
  std::string texts[4];
  Str255 t;
  DbLinkAtrText2796(s.room, t, 255);
  texts[0] = s.name.empty() ? StrStd(t) : StrStd(s.name);
  DbLinkAtrText6065(s.room, t, 255);
  texts[3] = StrStd(t);
  // An earlier label keeps its first and fourth lines.
  for (int n : {1, 4}) {
    TAtrRec a{};
    if (texts[n - 1].empty() && AtrFindNumbered(room, int16_t(n), a)) texts[n - 1] = StrStd(a.s.str);
  }
  RoomMeasureTexts(room, s.r, texts[1], texts[2]);
  UndoBeginStep();
  // Noted before the label is written, so that undo has the room as it was.
  UndoNoteChanged(room);
  RoomLabelWrite(s.room, s.r, texts, s.labelAngle, base);
  UndoEndStep(kLabelRoom);
}

// The texts the label of the current room would get now: lines 2 and 3
// show the templates filled with its measures, lines 1 and 4 its link texts.
void LabelPreviewTexts(const TRoomState& s, std::string texts[4]) {
  // The area goes in without its sign. The templates start at byte 8 of b10 and b11, with their
  // length first.
  texts[1] = TagPreviewFill(Str(s.r.b10 + 8), true, std::fabs(s.area));
  texts[2] = TagPreviewFill(Str(s.r.b11 + 8), false, s.perimeter);
  Str255 t;
  DbLinkAtrText2796(s.room, t, 255);
  texts[0] = s.name.empty() ? StrStd(t) : StrStd(s.name);
  DbLinkAtrText6065(s.room, t, 255);
  texts[3] = StrStd(t);
}

// The outline of the label block follows the cursor, turned by the label angle.
void LabelDrag(const TRoomState& s) {
  std::string texts[4];
  LabelPreviewTexts(s, texts);
  TVec3 box[4];
  RoomLabelBox(box, s.r, texts);
  const float c = std::cos(s.labelAngle), sn = std::sin(s.labelAngle);
  // A copy, because the loop writes to box[0] as well and the other corners still turn about its
  // old place.
  const TVec3 o = box[0];
  for (TVec3& p : box) {
    const float dx = p.x - o.x, dy = p.y - o.y;
    // Rotation about the first corner: at 90 degrees a corner 4 to the right of it moves to 4
    // above it.
    p = TVec3{o.x + c * dx - sn * dy, o.y + sn * dx + c * dy, 0};
  }
  DragPolyline(box, 1, 4, TVec3{0, 0, 0}, true, false, Dwg()->pen.color);
}

// A point places the label and leaves the step. The setting keys change s.r and leave the step as
// it is, so the label is still waiting for its point.
void LabelAnswer(TRoomState& s) {
  if (s.pt.resultKind == 0) {
    PlaceLabel(s, s.pt.point);
    s.step = s.returnStep;
    return;
  }
  switch (s.pt.keyCode) {
    case kKeyF2: LineFlip(s, s.r.b18[70], 6552); break;
    case kKeyF3: LineFlip(s, s.r.b9[1], 2797); break;
    case kKeyF4: LineFlip(s, s.r.b9[2], 2798); break;
    case kKeyF5: LineFlip(s, s.r.b9[3], 2799); break;
    // F7 lowers the value at byte 4 of b11 by the amount at byte 0 and stops at zero: 10 with an
    // amount of 4 goes to 6, 2 and 0. F8 adds the same amount without an upper limit.
    case kKeyF7: PutF32(s.r.b11 + 4, std::max(0.0f, F32(s.r.b11 + 4) - F32(s.r.b11))); break;
    case kKeyF8: PutF32(s.r.b11 + 4, F32(s.r.b11 + 4) + F32(s.r.b11)); break;
    case kKeyF10: s.step = kStepEdge; break;
    case kKeyExit: {
      TEntRec e{};
      // Only a room made in this run goes; a relabelled or re-traced one stays.
      if (s.roomMade && EntGet(e, s.room)) {
        UndoBeginStep();
        // The deletion is noted and the room erased from the screen while its record still exists.
        UndoNoteDeleted(e);
        EditDraw(e, 0);
        EntDelete(e);
        UndoEndStep(kLabelRoom);
      }
      s.step = s.returnStep;
      break;
    }
    default: break;
  }
}

// ---- Relabel, renew, holes -------------------------------------------------------------

void Relabel(TRoomState& s, const TVec3& p) {
  TEntRec e{};
  if (!PickPolyline(p, e)) return;
  UndoBeginStep();
  UndoNoteChanged(e);
  EditDraw(e, 0);
  // The old label's angle is read before its attributes are deleted below, so that the new label
  // can start from it.
  AtrNumberedAngle(e, 1, s.labelAngle);
  TAtrRec a{};
  std::string keep1, keep4;
  if (AtrFindNumbered(e, 1, a)) keep1 = StrStd(a.s.str);
  if (AtrFindNumbered(e, 4, a)) keep4 = StrStd(a.s.str);
  for (int16_t n = 1; n <= 4; ++n) AtrNumberedDelete(e.own, n);
  // Deleting attributes by address leaves this copy of the record behind, so it is read again
  // before the redraw.
  EntGet(e, e.own);
  EditDraw(e, 1);
  UndoEndStep(kLabelRelabel);
  Measure(e, s.area, s.perimeter);
  InfoLengthArea(s.perimeter, s.area);
  s.room = e.own;
  // An existing room: the exit key of the label step must not delete it.
  s.roomMade = 0;
  s.returnStep = kStepSettings;
  s.step = kStepLabel;
}

void RenewSelection(TRoomState& s) {
  UndoBeginStep();
  // The walk runs on a copy, so s.scan keeps its starting state.
  TEntScan walk = s.scan;
  TEntRec e{};
  int32_t n = 0;
  for (TLglAddr a = ScanFirst(walk); !IsNil(a); a = ScanNext(e, walk)) {
    if (!EntGet(e, a)) break;
    if (e.kind != VXEntPln || e.pln.Typ != 1) continue;
    // The retrace changes a copy, because ScanNext still needs e as it was read to find the next
    // entity.
    TEntRec r = e;
    // A room that cannot be traced again keeps its labels and is not counted.
    if (!RoomRetrace(r, s.r)) continue;
    RoomLabelsRenew(r, s.r);
    EditDraw(r, 1);
    ++n;
    // A break comes after a finished room, and the rooms done so far stay in the one undo step.
    if (CheckUserBreak()) break;
  }
  UndoEndStep(kLabelRenew);
  ShowCountMsg(n);
}

// The selected closed polylines inside the room become its holes; an
// ordinary polyline stays, a room is taken in whole.
void HolesAdd(TRoomState& s) {
  TEntRec room{};
  if (!SelSetSingleEnt(kSetRoom, room)) {
    EditInfo(1602);
    return;
  }
  s.holeCount = 0;
  UndoBeginStep();
  TEntScan walk = s.scan;
  TEntRec c{};
  for (TLglAddr a = ScanFirst(walk); !IsNil(a); a = ScanNext(c, walk)) {
    if (!EntGet(c, a)) break;
    if (c.kind != VXEntPln || LglAddrEqual(c.own, room.own)) continue;
    // A hole cannot have holes itself and must be closed; other candidates are reported and passed
    // over, and the walk goes on.
    if (!IsNil(c.pln.firstHole) || !c.pln.pclos) {
      EditInfo(5867);
      continue;
    }
    // The two tests refuse with any nonzero result: first an outline the room already has as a
    // hole, then one that does not fit into it.
    if (PlineSameAsHole(room, c) != 0) {
      EditInfo(6518);
      continue;
    }
    if (PlineHoleFitTest(room, c) != 0) {
      EditInfo(6519);
      continue;
    }
    UndoNoteChanged(room);
    TEntRec hole{};
    if (!PlineAddTo(room, hole)) continue;  // a fresh record from the room, appended
    // The vertices are copied and not moved, so the candidate stays whole, whether it remains in
    // the drawing or is deleted with its own list.
    if (!PolyvertCopyList(c.pln.firstVert, c.pln.lastVert, hole.pln.firstVert, hole.pln.lastVert, c.file,
                          room.file)) {
      // The hole was appended before its vertices were copied, so a failed copy has to take it out
      // of the room again.
      PlineDelete(room, hole);
      EntUpdate(room);
      continue;
    }
    hole.pln.pclos = 1;
    hole.pln.Typ = 1;
    if (c.pln.Typ == 1) {
      // A room is taken in whole: its CADID and labels go with it (copies,
      // so that undo gives the room back as it was).
      hole.color = c.color;
      hole.index = c.index;
      if (!IsNil(c.firstAtr)) AtrCopyList(c.file, c.firstAtr, room.file, hole.firstAtr, hole.lastAtr);
    } else {
      hole.color = room.color;
      hole.index = LyrNewCadid(room.layer);
    }
    // Written once the outline, colour, index and attributes are set; until then these are in the
    // local record alone.
    PlinePut(hole);
    ++s.holeCount;
    if (c.pln.Typ == 1) {
      UndoNoteDeleted(c);
      EditDraw(c, 0);
      EntDelete(c);
    }
    // Read again so that the next candidate is tested against a room that has this hole.
    EntGet(room, room.own);
    if (CheckUserBreak()) break;
  }
  // The labels are renewed once after the walk, when the measures include all the new holes.
  if (s.holeCount > 0) {
    EditDraw(room, 0);
    RoomLabelsRenew(room, s.r);
    EditDraw(room, 1);
  }
  UndoEndStep(kLabelHoles);
  if (s.holeCount == 1) EditInfo(6526);
  else if (s.holeCount > 1) {
    Str255 t;
    MsgClear(t, 255);
    MsgAddInt(t, 255, s.holeCount);
    MsgAdd(t, 255, 6527);
    ShowInfoText(t);
  }
}

// The hole of the picked room nearest to the point goes: a hole without
// attributes is deleted, one with attributes becomes a polyline of its own.
void HoleTakeOut(TRoomState& s, const TVec3& p) {
  s.picked = p;
  TEntRec room{};
  if (!SelSetSingleEnt(kSetRoom, room)) {
    EditInfo(1602);
    return;
  }
  TEntRec hole{};
  // Without a hole to find, the step ends before an undo step is opened.
  if (!PlineHoleNearest(room, hole, p)) {
    SignalAlert(4);
    EditInfo(5870);
    return;
  }
  UndoBeginStep();
  if (IsNil(hole.firstAtr)) PlineHoleRemove(room, hole, true);
  else PlineHoleRelease(room, hole, true, 0, false);
  EditInfo(5864);
  // The hole list has changed, so the room is read again before its labels are renewed with the
  // new measures.
  EntGet(room, room.own);
  RoomLabelsRenew(room, s.r);
  UndoEndStep(5892);
  // The room remains the picked one, ready for another hole, so its highlight is put back.
  EntHighlight(true, room, true, true);
}

// The hole keys of steps 14 and 15; false for another key.
bool HoleKey(TRoomState& s, int16_t key) {
  switch (key) {
    // Mode and step change together: HoleModeKeys shows the active key by the mode, while the step
    // decides what the next answer does.
    case kKeyF7: s.holeMode = 0, s.step = kStepHoleAdd; return true;
    case kKeyF8: s.holeMode = 1, s.step = kStepHoleTake; return true;
    case kKeyExit:
      // Leaving drops the picked room too, so the next use of the hole steps has to pick one
      // again.
      HighlightClearAll(true, true);
      SelSetClear(kSetRoom);
      s.step = kStepMain;
      return true;
    default: return false;
  }
}

void HoleModeKeys(const TRoomState& s) {
  ClearFunctionKeys();
  SetToggleKeyMsg(7, 5891, s.holeMode == 0, true);
  SetToggleKeyMsg(8, 5892, s.holeMode == 1, true);
  SetExitKey();
}

// ---- Volume ----------------------------------------------------------------------------

bool RoofFacesMissing(TRoomState& s) {
  // Without the roof option nothing can be missing. Otherwise a missing zone, layer or face gives
  // true, and the first face or slab found settles it as false. The roof layer is turned on along
  // the way.
  if (!s.roof) return false;
  ShortStr<kZoneNameLen> zone;
  ShortStr<kZoneGroupLen> g, rofName;
  if (!CurLyrZoneParts(zone, g)) return true;
  ZoneGroupROF(rofName);
  TLyrRec rof;
  if (!ZoneLyrGet(zone, rofName, true, rof)) return true;
  LyrSetOn(rof.own, true, false);
  TEntRec e{};
  for (TLglAddr a = rof.firstEnt; !IsNil(a) && EntGet(e, a); a = e.next)
    if (e.kind == VXEntPly || e.kind == VXEntSlb) return false;
  return true;
}

void VolumeAt(TRoomState& s, const TVec3& p) {
  s.picked = p;
  if (s.roofMissing) {
    EditInfo(6027);
    return;
  }
  // The order matters: PickPolyline searches the current layer, so the room layer has to be made
  // current first. An open outline is refused, as it bounds no volume.
  if (!GroupCurrent(ZoneGroupROM) || !PickPolyline(p, s.pickedRoom) || !s.pickedRoom.pln.pclos) {
    EditInfo(6406);
    return;
  }
  // An offset that is switched off counts as 0, whatever value is still stored for it.
  const float t = s.topOffsetOn ? s.topOffset : 0, b = s.baseOffsetOn ? s.baseOffset : 0;
  if (!ZoneCheck(s.pickedRoom, s.roof != 0, false, b, t)) {
    EditInfo(6026);
    return;
  }
  UndoBeginStep();
  const bool done = s.roof ? ZoneVolumeRoof(s.clearResults, s.pickedRoom, s.volume, s.volArea, b, t)
                           : ZoneVolumeFlat(s.clearResults, s.pickedRoom, s.volume, s.volArea, b, t);
  UndoEndStep(5983);
  // The results are shown after a success alone.
  if (done) InfoVolumeArea(s.volArea, s.volume);
}

// ---- Rooms point by point ----------------------------------------------------------------

void RoomFromPoints(TRoomState& s) {
  if (!GroupCurrent(ZoneGroupROM)) return;
  UndoBeginStep();
  TEntRec e;
  EntInit(e, VXEntPln);
  // The room takes over the vertex list gathered in s.first and s.last.
  e.pln.firstVert = s.first;
  e.pln.lastVert = s.last;
  e.pln.pclos = 1;  // a room is always closed
  e.pln.base = DwgGetF32(kS1BaseHeight);
  e.pln.hite = DwgGetF32(kS1TopHeight);
  e.pln.Typ = 1;
  if (EntAdd(e, Dwg()->pen, DwgCurLayer())) {
    EntAssignCadid(e);
    EntUpdate(e);
    LyrEndLastGroup(DwgCurLayer());
    Str255 t1, t2;
    EntDbLinkApply(e, t1, t2, 255);
    EntGet(e, e.own);
    EditDraw(e, 1);
    UndoNoteAdded(e);
    Measure(e, s.area, s.perimeter);
    InfoLengthArea(s.perimeter, s.area);
    s.room = e.own;
    // As with a traced room, the exit key at the label may delete it; returnStep leads back to the
    // points for the next outline.
    s.roomMade = 1;
    s.returnStep = kStepPoints;
    s.labelAngle = 0;
    s.step = kStepName;
  } else {
    // The vertices the input made belong to no entity: they go.
    PolyvertDeleteAll(CurDwgFile(), s.first, s.last);
  }
  UndoEndStep(kLabelRoom);
  // The list now belongs to the room or is deleted, so the state must not keep pointing at it.
  SetNil(s.first);
  SetNil(s.last);
}

// ---- Editing rooms -----------------------------------------------------------------------

// A rectangle around the line 1 text at the point becomes the room's outline.
void RoomFrameOutline(TEntRec& room, const TRoomSettings& r, const TVec3& base, const std::string& text1) {
  // The room's vertex list must be empty on entry, because PolyvertAdd appends the four corners;
  // EditAt clears it first.
  TVec3 corners[4];
  RoomLineOneBox(corners, r, text1, base);
  for (const TVec3& c : corners) {
    TPolyvertRec v;
    PolyvertInit(v);
    v.point = c;
    PolyvertAdd(v, room.pln.firstVert, room.pln.lastVert);
  }
  room.pln.pclos = 1;
  room.pln.base = DwgGetF32(kS1BaseHeight);
  room.pln.hite = DwgGetF32(kS1TopHeight);
  EntUpdate(room);
}

void EditAt(TRoomState& s, const TVec3& p) {
  // The shift is taken here because the re-trace branch overwrites s.picked. A pick at (10,10) and
  // p at (25,5) give (15,-5).
  const TVec3 v{p.x - s.picked.x, p.y - s.picked.y, 0};
  TEntRec room{};
  if (!EntGet(room, s.room) || room.kind != VXEntPln) return;
  UndoBeginStep();
  if (s.r.b9[6]) {  // re-trace
    // The step to fall back on if no outline is found; a successful trace replaces it with the
    // label step.
    s.step = kStepEditPick;
    s.picked = p;
    if (GroupCurrent(ZoneGroupCON)) {
      TEntScan scan;
      ScanInit(scan);
      if (GroupCurrent(ZoneGroupROM)) {
        TLglAddr addr{};
        float area = 0, perimeter = 0;
        const TLglAddr layer = DwgCurLayer();
        if (BoundaryPolyline(Method(s.r), p, scan, DwgGetF32(kS1BaseHeight), DwgGetF32(kS1TopHeight), addr, layer,
                             area, perimeter)) {
          LyrEndLastGroup(layer);
          TEntRec fresh{};
          if (EntGet(fresh, addr)) {
            // The attributes are copied while the old room still exists; it is deleted further
            // down.
            if (!IsNil(room.firstAtr)) AtrCopyList(room.file, room.firstAtr, fresh.file, fresh.firstAtr, fresh.lastAtr);
            fresh.pln.Typ = 1;
            EntUpdate(fresh);
            EntAssignCadid(fresh);
            EntGet(fresh, addr);
            EditDraw(fresh, 1);
            UndoNoteAdded(fresh);
            Measure(fresh, s.area, s.perimeter);
            InfoLengthArea(s.perimeter, s.area);
            s.room = addr;
            // The new outline stands in for an existing room, so the exit key at the label must
            // not delete it.
            s.roomMade = 0;
            s.returnStep = kStepEditPick;
            s.labelAngle = 0;
            s.step = kStepLabel;
            // The old room goes after the new one is stored, so a failed trace leaves it
            // untouched.
            UndoNoteDeleted(room);
            EditDraw(room, 0);
            EntDelete(room);
          }
        }
      }
    }
  } else if (s.r.b9[5]) {  // move
    // The old state is noted and erased from the screen before the move; the record is then stored
    // and read again for drawing at the new place.
    UndoNoteChanged(room);
    EditDraw(room, 0);
    EntMove(room, v);
    EntUpdate(room);
    if (EntGet(room, room.own)) EditDraw(room, 1);
    s.step = kStepEditPick;
  } else {  // frame
    UndoNoteChanged(room);
    EditDraw(room, 0);
    PlineDeleteAll(room);
    PolyvertDeleteAll(room.file, room.pln.firstVert, room.pln.lastVert);
    // Stored without the old vertices before the labels are deleted by address, so the read below
    // does not bring the deleted outline back.
    EntUpdate(room);
    for (int16_t n = 1; n <= 4; ++n) AtrNumberedDelete(room.own, n);
    EntGet(room, room.own);
    const TRoomLine l1 = RoomLineValues(s.r, 1);
    if (l1.on) {
      RoomLabelPut(room.own, 1, StrStd(s.line1), 0, p, l1.style, 0, l1.aspect, l1.slant, l1.height);
      // Read again so that the EntUpdate in RoomFrameOutline writes a record that knows the new
      // label.
      EntGet(room, room.own);
    }
    RoomFrameOutline(room, s.r, p, StrStd(s.line1));
    if (EntGet(room, room.own)) EditDraw(room, 1);
    s.step = kStepEditPick;
  }
  UndoEndStep(3137);
}

}  // namespace room
