// The room command (1109).
#include "commands/edit2d/roomcmd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "app/shell/callstubs.h"
#include "app/shell/dbstubs.h"
#include "app/shell/fnkeys.h"
#include "app/shell/libstubs.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/polyedit.h"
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

namespace {
// Message numbers that double as undo step names: a caller passes one of them to UndoEndStep when
// it closes its step.
constexpr int16_t kLabelRoom = 2907, kLabelRelabel = 3128, kLabelHoles = 5891, kLabelRenew = 5917;
// Drawing units in one metre. Enter sets the two cut heights to 1 and 2 times this value, so
// 1259.8425 and 2519.685 units.
constexpr float kMetre = 1259.8425f;
// Selection set that holds the single room whose holes are being edited. The hole pick step fills
// it, HolesAdd and HoleTakeOut read it, and leaving the hole steps or ending the command clears
// it.
constexpr int16_t kSetRoom = 9;
constexpr uint8_t kNotAnswered = 0xFE;  // the contour input's status before it answers

// The states of the command. Display starts the input that belongs to the current step, and Answer
// reads that input and chooses the next step. A value without a case in Display, kStepEnd among
// them, lands in its default branch and finishes the command, so a new step needs a case in both
// switches.
enum : int16_t {
  kStepEnd = 0,
  kStepMain = 1,
  kStepLabel = 2,
  kStepPoints = 3,
  kStepSettings = 4,
  kStepSizeStep = 7,
  kStepEditPick = 8,
  kStepEditPoint = 9,
  kStepAreaTemplate = 11,
  kStepPerimeterTemplate = 12,
  kStepHolePick = 13,
  kStepHoleAdd = 14,
  kStepHoleTake = 15,
  kStepRenew = 16,
  kStepVolume = 20,
  kStepTopOffset = 21,
  kStepBaseOffset = 22,
  kStepCut = 30,
  kStepCutHeight1 = 31,
  kStepCutHeight2 = 32,
  kStepDbLink = 33,
  kStepZone = 50,
  kStepEdge = 76,
};

// Everything the command remembers between two calls of CmdRoom. It is built with placement new in
// memory supplied by the caller and no destructor is run on it, so a member that owned heap memory
// would leak it.
struct TRoomState {
  // returnStep tells the label step where to go once the label is placed or given up: the main
  // step, point input, settings or the edit pick, depending on where the room came from. The zone
  // step uses it in the same way.
  int16_t step, returnStep;
  uint8_t savedDbLinkSwitch;
  TVec3 picked;
  // The room that the label and edit steps work on. It is kept as an address, so each user reads
  // the record afresh and copes with a failed read.
  TLglAddr room;
  TEntScan scan;
  TVec3 fence[36];
  // Name of the database link that was current on entry; Finish selects it again if it is not
  // empty.
  ShortStr<8> savedLink;
  TRoomSettings r;
  TEntRec pickedRoom;
  int16_t holeCount, holeMode;  // hole mode: 0 add holes, 1 take one out
  // Measures of the current room, set by Measure and used by the label preview. The preview takes
  // the absolute value of the area.
  float perimeter, area;
  // Worked out anew by Display each time the volume or cut step is shown; VolumeAt and CutKey
  // refuse to run while it is set.
  uint8_t roofMissing;
  float volArea, volume;
  uint8_t roof, topOffsetOn, baseOffsetOn, clearResults;
  // In radians, as it goes straight into cos and sin.
  float labelAngle;
  float topOffset, baseOffset;
  uint8_t zoneCmd;
  uint8_t roomMade;  // the room being labelled was made in this run (step 1 or 3)
  // Point-by-point outlines.
  uint8_t closed, newContour;
  TLglAddr first, last;
  // Editing.
  ShortStr<80> line1;
  // Working copy of a tag template. It goes back into the settings only after it has been expanded
  // without an error.
  ShortStr<65> edit;
  // Roof cut lines.
  uint8_t cut1On, cut2On, cutClear;
  // Heights above the base of the zone's room layer, not absolute levels; RoofCutLinesMake adds
  // that base.
  float cut1, cut2;
  // Bit 1 stands for the first cut and bit 2 for the second, so 3 means both.
  int16_t cutSelection;
  // Number of lines made, or -1 when there are more than 63999; the message then leaves the number
  // out.
  int32_t cutCount;
  uint8_t tagFormatBefore;  // the tag-format switch when F4 of the label settings last flipped it
  TPointArgRec pt;
  TContourArgRec contour;
  TEditStringArgs editArg;
  TSelectMsgArgRec sel;
  TGetLengthKeysArgs len;
  TZoneArgRec zone;
};

// ---- Settings --------------------------------------------------------------------------

float F32(const uint8_t* p) {
  // The settings are packed byte blocks in which a float may start at an offset such as 58, which
  // is not a multiple of four. Copying the bytes avoids a misaligned read; PutF32 does the same
  // for writing.
  float v;
  std::memcpy(&v, p, 4);
  return v;
}
void PutF32(uint8_t* p, float v) { std::memcpy(p, &v, 4); }
// Strings in the blocks are length-prefixed: byte 0 holds the count and the characters follow,
// with no terminator to rely on.
std::string Str(const uint8_t* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }
// The tracing method, 1 or 2, sits in the last two bytes of the 76-byte block b9.
int16_t Method(const TRoomSettings& r) {
  int16_t m;
  std::memcpy(&m, r.b9 + 74, 2);
  return m;
}
void SetMethod(TRoomSettings& r, int16_t m) { std::memcpy(r.b9 + 74, &m, 2); }
// Switches kept in the settings use 255 for on, while tests accept any nonzero value. The switches
// held only in TRoomState are plain 0 and 1.
void Flip(uint8_t& b) { b = b ? 0 : 255; }
// The tag format is a choice for metric unit systems only (not 0, 1 and 4).
bool TagFormatOffered() {
  const int16_t f = KernelGlobals ? KernelGlobals->UnitFormat : 0;
  return KernelGlobals && f != 0 && f != 1 && f != 4;
}

// ---- Outlines --------------------------------------------------------------------------

using TLoop = std::vector<TVec3>;

// The points of an arc segment between its ends, chords of at most 10 degrees.
void ArcPoints(const TVec3& P, const TVec3& N, float bulge, TLoop& out) {
  // The bulge is the tangent of a quarter of the arc's angle, so theta carries the sign of the
  // turn. A bulge of 1 gives pi, a half circle.
  const double theta = 4 * std::atan(double(bulge));
  const double dx = N.x - P.x, dy = N.y - P.y, d = std::hypot(dx, dy);
  // A chord without length has no direction, and the divisions by d below would fail.
  if (d == 0) return;
  // Signed distance from the middle of the chord to the centre. For a half circle it is
  // practically zero, and a negative bulge puts the centre on the other side. A bulge of 0 would
  // divide by zero, so the function must be called for arc segments only.
  const double h = d / 2 / std::tan(theta / 2);
  const double cx = (P.x + N.x) / 2 - dy / d * h, cy = (P.y + N.y) / 2 + dx / d * h;
  const double r = std::hypot(P.x - cx, P.y - cy), a0 = std::atan2(P.y - cy, P.x - cx);
  // An arc of 45 degrees gives ceil(4.5) = 5 chords of 9 degrees, and the loop adds the 4 points
  // between them. The end points are left out because the caller adds them as vertices.
  const int n = std::max(1, int(std::ceil(std::fabs(theta) / (M_PI / 18))));
  for (int k = 1; k < n; ++k) {
    const double a = a0 + theta * k / n;
    out.push_back({float(cx + r * std::cos(a)), float(cy + r * std::sin(a)), P.z});
  }
}

// The plan outline of each loop of a polyline (the outer one first).
void PlineLoops(const TEntRec& pl, std::vector<TLoop>& loops) {
  // The result list is emptied first, so an entity that is not a polyline gives no loops rather
  // than those of an earlier call.
  loops.clear();
  if (pl.kind != VXEntPln) return;
  TLglAddr cursor = pl.own, first, last;
  // The guard counts here and in the vertex walk bound the work if a damaged chain runs in a
  // circle.
  for (int guard = 0; guard < 10000 && PlineNextLoop(pl, cursor, first, last); ++guard) {
    TLoop l;
    TPolyvertRec v{};
    int n = 0;
    for (TLglAddr a = first; !IsNil(a) && n < 100000 && PolyvertGet(v, a, first); ++n) {
      // Each vertex adds only its own start point plus the inner points of its arc. The end of the
      // segment comes with the next vertex, so no corner is stored twice.
      l.push_back(v.point);
      if (PolyvertIsArc(v)) ArcPoints(v.point, v.nextPoint, v.bulge, l);
      // Checked before the step to v.next, so that the walk ends after one round and still
      // includes an arc on the closing segment.
      if (v.last) break;
      a = v.next;
    }
    // Fewer than three points enclose no area, so such a loop is dropped and callers can divide by
    // the size of a loop they get.
    if (l.size() >= 3) loops.push_back(std::move(l));
  }
}

// ---- Zone layers -----------------------------------------------------------------------

bool GroupCurrent(void (*group)(PStr)) {
  // The argument is a function that writes a group name, such as ZoneGroupCON or ZoneGroupROM.
  // Callers check the result before they use DwgCurLayer, since on failure the current layer is
  // not the one they asked for.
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
  // Hatch display is off only while the pick runs. The result is kept in a variable so that the
  // old setting comes back whether or not something was found.
  const uint8_t hatch = Dwg()->hatchDisplay;
  Dwg()->hatchDisplay = 0;
  const bool found = EntPick(e, p, scan, true, false);
  Dwg()->hatchDisplay = hatch;
  return found && e.kind == VXEntPln;
}

// Area comes first and perimeter second here, while InfoLengthArea takes them the other way round.
// Both are floats, so the compiler does not notice a swap.
void Measure(const TEntRec& room, float& area, float& perimeter) {
  PlineArea(room, area, true);
  PlineLength(room, perimeter, true);
}


// ---- Rooms around a point --------------------------------------------------------------

void RoomAround(TRoomState& s, const TVec3& p) {
  s.picked = p;
  // The scan is set up while the CON group is current, and only then does ROM become current, so
  // that DwgCurLayer below names the ROM layer that receives the outline. EditAt and RoomRetrace
  // keep the same order.
  if (!GroupCurrent(ZoneGroupCON)) return;
  TEntScan scan;
  ScanInit(scan);
  if (!GroupCurrent(ZoneGroupROM)) return;
  // Begun only after the early returns, so that each step begun here is also ended at the bottom,
  // even when nothing could be traced.
  UndoBeginStep();
  TLglAddr addr{};
  float area = 0, perimeter = 0;
  const TLglAddr layer = DwgCurLayer();
  if (BoundaryPolyline(Method(s.r), p, scan, DwgGetF32(kS1BaseHeight), DwgGetF32(kS1TopHeight), addr, layer, area,
                       perimeter)) {
    LyrEndLastGroup(layer);
    TEntRec e{};
    if (EntGet(e, addr)) {
      EntAssignCadid(e);
      // Type 1 marks a polyline as a room. RenewSelection skips polylines without it, and HolesAdd
      // uses it to tell a room from an ordinary outline.
      e.pln.Typ = 1;
      // With the switch on the outline gets linetype 1 and factor 0, otherwise linetype 2 with a
      // factor of 400 metres in drawing units.
      e.linetype = s.r.b9[0] ? 1 : 2;
      e.factor = s.r.b9[0] ? 0 : 400 * kMetre;
      EntUpdate(e);
      // The record is read again after each call that may change the stored entity, so that
      // drawing and undo work with its present state and not with an older copy.
      EntGet(e, addr);
      Str255 t1, t2;
      EntDbLinkApply(e, t1, t2, 255);
      EntGet(e, addr);
      EditDraw(e, 1);
      UndoNoteAdded(e);
      Measure(e, s.area, s.perimeter);
      InfoLengthArea(s.perimeter, s.area);
      s.room = addr;
      // Lets the exit key in the label step delete this room again.
      s.roomMade = 1;
      s.returnStep = kStepMain;
      s.labelAngle = 0;
      s.step = kStepLabel;
    }
  }
  UndoEndStep(kLabelRoom);
}

// ---- Label placement -------------------------------------------------------------------

void LineFlip(TRoomState& s, uint8_t& on, int16_t msg) {
  // Shared by the main and label steps. The message is made of the line's name, text 2800 only
  // when the line is now off, and text 2801 as the ending.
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
  texts[0] = StrStd(t);
  DbLinkAtrText6065(s.room, t, 255);
  texts[3] = StrStd(t);
  // An earlier label keeps its first and fourth lines.
  for (int n : {1, 4}) {
    TAtrRec a{};
    // The stored text is used only when the link gave none; a link text wins over what the label
    // said before.
    if (texts[n - 1].empty() && AtrFindNumbered(room, int16_t(n), a)) texts[n - 1] = StrStd(a.s.str);
  }
  RoomMeasureTexts(room, s.r, texts[1], texts[2]);
  UndoBeginStep();
  // The room is noted before RoomLabelWrite deletes and adds attributes, so that undo has the
  // state with the old label.
  UndoNoteChanged(room);
  RoomLabelWrite(s.room, s.r, texts, s.labelAngle, base);
  UndoEndStep(kLabelRoom);
}

// The texts the label of the current room would get now: lines 2 and 3
// show the templates filled with its measures, lines 1 and 4 its link texts.
void LabelPreviewTexts(const TRoomState& s, std::string texts[4]) {
  // Both templates start at byte 8 of their block, behind two floats. This preview uses the simple
  // fill of TagPreviewFill, while the label itself goes through the full expansion in
  // RoomMeasureTexts.
  texts[1] = TagPreviewFill(Str(s.r.b10 + 8), true, std::fabs(s.area));
  texts[2] = TagPreviewFill(Str(s.r.b11 + 8), false, s.perimeter);
  Str255 t;
  DbLinkAtrText2796(s.room, t, 255);
  texts[0] = StrStd(t);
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
  // The first corner is the pivot and is copied, because the loop overwrites the box in place. At
  // 90 degrees an offset of (5, 0) from it becomes (0, 5).
  const TVec3 o = box[0];
  for (TVec3& p : box) {
    const float dx = p.x - o.x, dy = p.y - o.y;
    p = TVec3{o.x + c * dx - sn * dy, o.y + sn * dx + c * dy, 0};
  }
  DragPolyline(box, 1, 4, TVec3{0, 0, 0}, true, false, Dwg()->pen.color);
}

// A point places the label and leaves the step. The line and size keys change only the settings
// and keep the step, so Display runs again and LabelDrag shows the block with the new values.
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
    // F7 and F8 change a common offset by the size step, and RoomLineValues adds that offset to
    // the height of each line. It stops at zero: with an offset of 10 and a step of 4, F7 gives 6,
    // 2 and then 0.
    case kKeyF7: PutF32(s.r.b11 + 4, std::max(0.0f, F32(s.r.b11 + 4) - F32(s.r.b11))); break;
    case kKeyF8: PutF32(s.r.b11 + 4, F32(s.r.b11 + 4) + F32(s.r.b11)); break;
    // The edge step takes an angle from a picked room edge and comes back here, with returnStep
    // untouched.
    case kKeyF10: s.step = kStepEdge; break;
    case kKeyExit: {
      TEntRec e{};
      // Only a room made in this run goes; a relabelled or re-traced one stays.
      if (s.roomMade && EntGet(e, s.room)) {
        UndoBeginStep();
        // The room is noted and erased while its record still exists; deletion comes last.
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
  // Erased with the old label still attached, because the attributes are gone afterwards and could
  // no longer be cleared from the screen.
  EditDraw(e, 0);
  AtrNumberedAngle(e, 1, s.labelAngle);
  TAtrRec a{};
  std::string keep1, keep4;
  if (AtrFindNumbered(e, 1, a)) keep1 = StrStd(a.s.str);
  if (AtrFindNumbered(e, 4, a)) keep4 = StrStd(a.s.str);
  for (int16_t n = 1; n <= 4; ++n) AtrNumberedDelete(e.own, n);
  // The deletions change the stored attribute chain, so the copy in e has to be refreshed before
  // it is drawn.
  EntGet(e, e.own);
  EditDraw(e, 1);
  UndoEndStep(kLabelRelabel);
  Measure(e, s.area, s.perimeter);
  InfoLengthArea(s.perimeter, s.area);
  s.room = e.own;
  // The room existed before, so giving up the new label must not delete it.
  s.roomMade = 0;
  s.returnStep = kStepSettings;
  s.step = kStepLabel;
}

void RenewSelection(TRoomState& s) {
  UndoBeginStep();
  // The walk runs on a copy of the scan, so the selection in the state stays as the input left it.
  TEntScan walk = s.scan;
  TEntRec e{};
  int32_t n = 0;
  for (TLglAddr a = ScanFirst(walk); !IsNil(a); a = ScanNext(e, walk)) {
    if (!EntGet(e, a)) break;
    // Only rooms are renewed; other polylines in the selection are passed over without a message
    // and are not counted.
    if (e.kind != VXEntPln || e.pln.Typ != 1) continue;
    // RoomRetrace rewrites its argument. It gets a copy, so that e still holds the record as it
    // was read when ScanNext goes on from it.
    TEntRec r = e;
    // False means that a group layer or a starting point was not to be had. A room whose outline
    // just could not be traced again returns true, so its label is still renewed and it counts.
    if (!RoomRetrace(r, s.r)) continue;
    RoomLabelsRenew(r, s.r);
    EditDraw(r, 1);
    ++n;
    // Tested after the count, so a break keeps and reports the rooms already done within the same
    // undo step.
    if (CheckUserBreak()) break;
  }
  UndoEndStep(kLabelRenew);
  ShowCountMsg(n);
}

// The selected closed polylines inside the room become its holes; an
// ordinary polyline stays, a room is taken in whole.
void HolesAdd(TRoomState& s) {
  TEntRec room{};
  // The room comes from the selection set and not from pickedRoom, so the record is current even
  // after earlier holes changed it.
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
    // The room itself may be part of the selection and must not become its own hole.
    if (c.kind != VXEntPln || LglAddrEqual(c.own, room.own)) continue;
    // A hole has to be closed and cannot bring holes of its own. A refused candidate gives a
    // message and the loop goes on with the next one.
    if (!IsNil(c.pln.firstHole) || !c.pln.pclos) {
      EditInfo(5867);
      continue;
    }
    // Both tests return 0 when the candidate may be used: first that the room does not have this
    // outline as a hole already, then that it fits.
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
    // The vertices are copied and not handed over, because an ordinary polyline keeps its own. If
    // the copy fails, the hole just appended is taken out again and the room is stored without it.
    if (!PolyvertCopyList(c.pln.firstVert, c.pln.lastVert, hole.pln.firstVert, hole.pln.lastVert, c.file,
                          room.file)) {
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
      // An outline that was not a room has no room identity to carry over, so it gets a new CADID
      // on the layer of the room.
      hole.index = LyrNewCadid(room.layer);
    }
    // The hole was appended before its outline and attributes were filled in; this stores the
    // finished record.
    PlinePut(hole);
    ++s.holeCount;
    if (c.pln.Typ == 1) {
      UndoNoteDeleted(c);
      EditDraw(c, 0);
      EntDelete(c);
    }
    // The next candidate must be tested against the room with the hole just added, so two equal
    // outlines in one selection are not both taken.
    EntGet(room, room.own);
    if (CheckUserBreak()) break;
  }
  // The area has changed, so the label texts are worked out again, once for all holes together.
  // When none was added, the room is left alone.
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
  // No undo step is open yet, so finding no hole can simply return.
  if (!PlineHoleNearest(room, hole, p)) {
    SignalAlert(4);
    EditInfo(5870);
    return;
  }
  UndoBeginStep();
  if (IsNil(hole.firstAtr)) PlineHoleRemove(room, hole, true);
  else PlineHoleRelease(room, hole, true, 0, false);
  EditInfo(5864);
  // Taking out the hole changed the stored room. The label must be renewed from the new record, or
  // it would show the old area.
  EntGet(room, room.own);
  RoomLabelsRenew(room, s.r);
  UndoEndStep(5892);
  // Renewing the label erases and redraws the room, so the highlight is set again while the step
  // goes on.
  EntHighlight(true, room, true, true);
}

// The hole keys of steps 14 and 15; false for another key.
bool HoleKey(TRoomState& s, int16_t key) {
  switch (key) {
    // The mode outlives the step: the next picked room goes straight to adding or taking out,
    // whichever was used last.
    case kKeyF7: s.holeMode = 0, s.step = kStepHoleAdd; return true;
    case kKeyF8: s.holeMode = 1, s.step = kStepHoleTake; return true;
    case kKeyExit:
      // The highlight and the selection set belong to the picked room, so both are dropped
      // together when the hole steps are left.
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
  // With the roof switched off nothing is needed, so nothing is missing. The cut step asks here
  // too; in that case RoofCutAllFaces reports an empty roof itself.
  if (!s.roof) return false;
  ShortStr<kZoneNameLen> zone;
  ShortStr<kZoneGroupLen> g, rofName;
  // A failure to find the zone or its roof layer counts as missing roof faces.
  if (!CurLyrZoneParts(zone, g)) return true;
  ZoneGroupROF(rofName);
  TLyrRec rof;
  if (!ZoneLyrGet(zone, rofName, true, rof)) return true;
  LyrSetOn(rof.own, true, false);
  TEntRec e{};
  // One polygon or slab is enough, so the walk along the layer's entity chain ends at the first.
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
  // The order matters: ROM must be current before the pick, which looks only at the current layer,
  // and pclos may be read only after a successful pick.
  if (!GroupCurrent(ZoneGroupROM) || !PickPolyline(p, s.pickedRoom) || !s.pickedRoom.pln.pclos) {
    EditInfo(6406);
    return;
  }
  // An offset that is switched off counts as zero, while its value stays in the state for the next
  // time.
  const float t = s.topOffsetOn ? s.topOffset : 0, b = s.baseOffsetOn ? s.baseOffset : 0;
  // Checked before the undo step begins. The base offset is passed before the top offset, here and
  // in both volume calls.
  if (!ZoneCheck(s.pickedRoom, s.roof != 0, false, b, t)) {
    EditInfo(6026);
    return;
  }
  UndoBeginStep();
  const bool done = s.roof ? ZoneVolumeRoof(s.clearResults, s.pickedRoom, s.volume, s.volArea, b, t)
                           : ZoneVolumeFlat(s.clearResults, s.pickedRoom, s.volume, s.volArea, b, t);
  UndoEndStep(5983);
  if (done) InfoVolumeArea(s.volArea, s.volume);
}

// ---- Rooms point by point ----------------------------------------------------------------

void RoomFromPoints(TRoomState& s) {
  if (!GroupCurrent(ZoneGroupROM)) return;
  UndoBeginStep();
  TEntRec e;
  EntInit(e, VXEntPln);
  // The vertices made by the point input are handed to the new entity by their two ends; they are
  // not copied.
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
    s.roomMade = 1;
    // After the label the command returns to point input, so several rooms can be drawn one after
    // another.
    s.returnStep = kStepPoints;
    s.labelAngle = 0;
    s.step = kStepLabel;
  } else {
    // The vertices the input made belong to no entity: they go.
    PolyvertDeleteAll(CurDwgFile(), s.first, s.last);
  }
  UndoEndStep(kLabelRoom);
  // On either path the ends no longer belong to the state: the room owns the vertices or they are
  // deleted. Clearing both stops a later outline from picking them up.
  SetNil(s.first);
  SetNil(s.last);
}

// ---- Editing rooms -----------------------------------------------------------------------

// A rectangle around the line 1 text at the point becomes the room's outline.
void RoomFrameOutline(TEntRec& room, const TRoomSettings& r, const TVec3& base, const std::string& text1) {
  // The room must arrive with an empty vertex list, as PolyvertAdd appends to it. Four vertices
  // are enough, since the closed flag supplies the side back to the first corner.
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

// Carries out the edit chosen in the pick step, testing the flags in order: b9[6] traces the room
// again at the point, b9[5] moves it, and otherwise it is replaced by a frame around its first
// label line.
void EditAt(TRoomState& s, const TVec3& p) {
  // Taken before the re-trace branch overwrites s.picked. A pick at (10, 10) and a point at (25,
  // 12) move the room by (15, 2).
  const TVec3 v{p.x - s.picked.x, p.y - s.picked.y, 0};
  TEntRec room{};
  if (!EntGet(room, s.room) || room.kind != VXEntPln) return;
  UndoBeginStep();
  if (s.r.b9[6]) {  // re-trace
    // The step to return to if the trace fails. Only a complete new room changes it to the label
    // step further down.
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
            // The labels are copied while the old room still exists. It is deleted only at the
            // end, so a failed trace leaves it untouched.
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
            // The new outline stands in for a room that was there before, so the exit key in the
            // label step must keep it.
            s.roomMade = 0;
            s.returnStep = kStepEditPick;
            s.labelAngle = 0;
            s.step = kStepLabel;
            UndoNoteDeleted(room);
            EditDraw(room, 0);
            EntDelete(room);
          }
        }
      }
    }
  } else if (s.r.b9[5]) {  // move
    UndoNoteChanged(room);
    EditDraw(room, 0);
    EntMove(room, v);
    EntUpdate(room);
    if (EntGet(room, room.own)) EditDraw(room, 1);
    s.step = kStepEditPick;
  } else {  // frame
    UndoNoteChanged(room);
    EditDraw(room, 0);
    // The frame replaces all of the room's geometry. The emptied record is stored before the
    // attributes are deleted, because those calls work on the stored room by its address.
    PlineDeleteAll(room);
    PolyvertDeleteAll(room.file, room.pln.firstVert, room.pln.lastVert);
    EntUpdate(room);
    for (int16_t n = 1; n <= 4; ++n) AtrNumberedDelete(room.own, n);
    EntGet(room, room.own);
    const TRoomLine l1 = RoomLineValues(s.r, 1);
    if (l1.on) {
      RoomLabelPut(room.own, 1, StrStd(s.line1), 0, p, l1.style, 0, l1.aspect, l1.slant, l1.height);
      // RoomLabelPut stores the new attribute through its own copy of the record. Without this
      // read, the EntUpdate in RoomFrameOutline would write the older attribute ends back over it.
      EntGet(room, room.own);
    }
    RoomFrameOutline(room, s.r, p, StrStd(s.line1));
    if (EntGet(room, room.own)) EditDraw(room, 1);
    s.step = kStepEditPick;
  }
  UndoEndStep(3137);
}

// ---- Roof cut lines ----------------------------------------------------------------------

constexpr int kCutMax = 300;

// Never above 1 unit, and smaller when the view scale is: a squared scale of 0.25 gives 0.5, one
// of 9 gives 1.
float ViewTolerance() { return std::sqrt(std::min(1.0f, ViewScaleSquared())); }

// Gives 1 above the cutting height, -1 below it and 0 within the tolerance. With a height of 1000
// and a tolerance of 0.5, 1000.4 counts as on the plane and 1000.6 as above.
int CutSide(const TVec3& p, float h) {
  if (std::fabs(p.z - h) > ViewTolerance()) return p.z > h ? 1 : -1;
  return 0;
}

// Linear interpolation along the edge: from z 0 to z 10 with h 4, t is 0.4. A level edge would
// divide by zero and gives its start instead. CutLinesAdd sets the final height, so z stays 0.
TVec3 CutEdgePoint(const TVec3& a, const TVec3& b, float h) {
  const float t = a.z != b.z ? (h - a.z) / (b.z - a.z) : 0;
  return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), 0};
}

void CutCrossings(const TEntRec& face, std::vector<TVec3>& pts, bool& ok, float h) {
  const int n = face.ply.npnts;
  if (n < 2) return;
  int sPrev = CutSide(face.ply.poly[0], h);
  for (int i = 0; i < n; ++i) {
    const TVec3& a = face.ply.poly[i];
    // The index wraps round, so the edge from the last point to the first is tested as well.
    const TVec3& b = face.ply.poly[(i + 1) % n];
    const int c = CutSide(b, h);
    // An edge counts when its ends lie on opposite sides, or when one is on the plane and the
    // other above. So a boundary passing through the plane at a vertex gives one point, one
    // touching it from above gives two and one touching from below gives none, which keeps the
    // count even for a closed outline.
    if (sPrev * c < 0 || sPrev + c == 1) {
      const TVec3 x = CutEdgePoint(a, b, h);
      // At the limit of 300 points the last one is overwritten and ok turns false, on which
      // RoofFaceCut gives up the face.
      if (int(pts.size()) >= kCutMax) {
        ok = false;
        pts.back() = x;
      } else {
        pts.push_back(x);
      }
    }
    sPrev = c;
  }
}

// A slab or void whose outline lies above its first height is taken at it.
TEntRec FaceLoweredCopy(const TEntRec& face) {
  TEntRec c = face;
  if ((c.kind == VXEntSlb || c.kind == VXEntVod) && c.ply.npnts > 0) {
    // The shift comes from the first point alone and is applied to all of them, so the slope is
    // kept. If that point is at 3000 and thick.z is 2800, all points go down by 200. Only the copy
    // changes.
    const float d = c.ply.poly[0].z - c.ply.thick.z;
    if (d > 0)
      for (int i = 0; i < c.ply.npnts; ++i) c.ply.poly[i].z -= d;
  }
  return c;
}

// Finds an end of the row of crossings, which lie on one line when the face is flat. The smallest
// x is taken, unless the first two points hardly differ in x; then the line runs along y and the
// smallest y decides. The list must not be empty.
size_t CutStartIndex(const std::vector<TVec3>& p) {
  size_t best = 0;
  const bool byX = p.size() >= 2 && std::fabs(p[0].x - p[1].x) >= ViewTolerance();
  for (size_t i = 1; i < p.size(); ++i)
    if (byX ? p[i].x < p[best].x : p[i].y < p[best].y) best = i;
  return best;
}

void CutSortByDistance(std::vector<TVec3>& p, size_t start) {
  // Copied, because the swaps below move the start point's slot. Ordered by distance from an end,
  // the points follow one another along the cut line.
  const TVec3 s = p[start];
  std::vector<float> d(p.size());
  for (size_t i = 0; i < p.size(); ++i) d[i] = std::hypot(p[i].x - s.x, p[i].y - s.y);
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (size_t i = 0; i + 1 < p.size(); ++i)
      if (d[i] > d[i + 1]) {
        std::swap(d[i], d[i + 1]);
        std::swap(p[i], p[i + 1]);
        swapped = true;
      }
  }
}

bool CutLinesAdd(const std::vector<TVec3>& p, int16_t set, const TLglAddr& layer, float h) {
  // Points are joined in pairs: with four crossings, lines run from 0 to 1 and from 2 to 3, and
  // the gap between 1 and 2 is a hole or a notch. The caller passes an even number.
  for (size_t i = 0; i + 1 < p.size(); i += 2) {
    TEntRec l;
    EntInit(l, VXEntLn3);
    l.lin.pt1 = {p[i].x, p[i].y, h};
    l.lin.pt2 = {p[i + 1].x, p[i + 1].y, h};
    // Lines added before a failure remain in the drawing and in the undo step.
    if (!EntAdd(l, Dwg()->pen, layer)) return false;
    UndoNoteAdded(l);
    // The two sets keep the lines of the first and second height apart, so that they can be
    // counted afterwards.
    SelSetAdd(set == 12 ? 12 : 15, l);
    EditDraw(l, 1);
  }
  return true;
}

// 0 cut; -1 in the plane, -2 wholly above, -3 wholly below, -4 an odd
// count or a line not added, -5 no face, -7 too many crossings.
int16_t RoofFaceCut(const TEntRec& face, int16_t set, const TLglAddr& layer, float h) {
  if (face.kind != VXEntPly && face.kind != VXEntSlb) return -5;
  const TEntRec f = FaceLoweredCopy(face);
  // Sorts out faces the plane does not pass through before any crossing is calculated; beyond this
  // point there are vertices on both sides.
  bool below = false, above = false;
  for (int i = 0; i < f.ply.npnts; ++i) {
    const int c = CutSide(f.ply.poly[i], h);
    below = below || c < 0;
    above = above || c > 0;
  }
  if (!below && !above) return -1;
  if (!below) return -2;
  if (!above) return -3;
  std::vector<TVec3> pts;
  bool ok = true;
  CutCrossings(f, pts, ok, h);
  TEntRec hole{};
  int guard = 0;
  // Crossings of the holes go into the same list as those of the outline, so the sorting puts them
  // in between and the cut line is interrupted across each hole.
  for (TLglAddr a = face.ply.firstHole; !IsNil(a) && guard < 10000 && HoleGetFrom(hole, a, face.file); ++guard) {
    CutCrossings(FaceLoweredCopy(hole), pts, ok, h);
    a = hole.next;
  }
  if (!ok) return -7;
  // Pairing needs an even number of points; an odd one would join the wrong sides.
  if (pts.empty() || pts.size() % 2) return -4;
  CutSortByDistance(pts, CutStartIndex(pts));
  return CutLinesAdd(pts, set, layer, h) ? 0 : -4;
}

bool RoofCutAllFaces(const TLyrRec& roof, int16_t set, const TLglAddr& layer, float h) {
  bool done = false, any = false;
  TEntRec e{};
  // The face addresses are gathered before the first cut, so the walk along the layer is over by
  // the time lines are added.
  std::vector<TLglAddr> faces;
  for (TLglAddr a = roof.firstEnt; !IsNil(a) && EntGet(e, a); a = e.next)
    if (e.kind == VXEntPly || e.kind == VXEntSlb) faces.push_back(a);
  for (const TLglAddr& a : faces) {
    if (!EntGet(e, a)) continue;
    any = true;
    // One cut face is enough for success; faces wholly above or below the height are normal and
    // are not reported.
    if (RoofFaceCut(e, set, layer, h) == 0) done = true;
    if (CheckUserBreak()) break;
  }
  if (!any) EditInfo(6027);
  return done;
}

// Cuts the roof of the current zone at one or both heights and puts the lines on its cut layer.
// All checks and layer lookups come before the undo step, so a false from one of them has added no
// lines.
bool RoofCutLinesMake(TRoomState& s) {
  s.cutSelection = int16_t((s.cut1On ? 1 : 0) + (s.cut2On ? 2 : 0));
  if (s.cutSelection == 0) return false;
  // Both heights must be above zero, also the one whose cut is switched off.
  if (s.cut1 <= 0 || s.cut2 <= 0) return false;
  ShortStr<kZoneNameLen> zone;
  ShortStr<kZoneGroupLen> g, name;
  if (!CurLyrZoneParts(zone, g)) return false;
  TLyrRec rom, rof, cut;
  ZoneGroupROM(name);
  // Without a room layer the base stays 0 and the cut heights count from zero. With a base of 500,
  // a cut height of 1000 lies at 1500.
  float base = 0, hite = 0;
  if (ZoneLyrGet(zone, name, true, rom)) LyrGetWorkspace(rom, base, hite);
  ZoneGroupROF(name);
  if (!ZoneLyrGet(zone, name, true, rof)) return false;
  LyrSetOn(rof.own, true, true);
  ZoneGroup12M(name);
  if (!ZoneLyrGet(zone, name, true, cut)) return false;
  if (!cut.Visible) LyrSetOn(cut.own, true, false);
  UndoBeginStep();
  if (s.cutClear) {
    // The old lines are erased from the screen first, since after LyrEmpty there is nothing left
    // to draw.
    LyrDraw(cut, 0);
    LyrEmpty(cut.own);
  }
  // The record was fetched before the layer was switched on, so it is read again to start the walk
  // from its present state.
  GetLyr(rof.own, rof);
  bool done = false;
  if (s.cutSelection & 1) {
    // Emptied before the cut, so the count below covers this run only.
    SelSetClear(12);
    done = RoofCutAllFaces(rof, 12, cut.own, s.cut1 + base) || done;
  }
  if (s.cutSelection & 2) {
    SelSetClear(15);
    // The call stands to the left of the "or" on purpose. The other way round, a successful first
    // cut would skip the second one.
    done = RoofCutAllFaces(rof, 15, cut.own, s.cut2 + base) || done;
  }
  UndoEndStep(6034);
  // A set whose cut is off may still hold lines of an earlier run, so it is multiplied by zero.
  const int32_t n = SelSetCount(12) * ((s.cutSelection & 1) ? 1 : 0) + SelSetCount(15) * ((s.cutSelection & 2) ? 1 : 0);
  s.cutCount = n > 63999 ? -1 : n;
  return done;
}

void CutKey(TRoomState& s) {
  if (s.roofMissing) {
    EditInfo(6027);
    return;
  }
  if (RoofCutLinesMake(s)) {
    Str255 t;
    MsgClear(t, 255);
    if (s.cutCount >= 0) MsgAddInt(t, 255, s.cutCount);
    MsgAddPlural(t, 255, s.cutCount, 8973, 8974, 6066);  // 1 řezná čára, 2 to 4 řezné čáry, else řezných čar
    ShowInfoText(t);
  } else {
    EditInfo(6067);
  }
}

// ---- Steps -----------------------------------------------------------------------------

void MainAnswer(TRoomState& s) {
  // A point makes a room at once; keys either flip a setting, which keeps the step, or move on to
  // another step.
  if (s.pt.resultKind == 0) {
    RoomAround(s, s.pt.point);
    return;
  }
  switch (s.pt.keyCode) {
    case kKeyF1: {
      Flip(s.r.b9[0]);
      Str255 t;
      MsgClear(t, 255);
      MsgAdd(t, 255, 2813);
      if (!s.r.b9[0]) MsgAdd(t, 255, 2800);
      MsgAdd(t, 255, 2801);
      ShowInfoText(t);
      // The style switch is applied through PlineSetStyleAll and not only stored for the next
      // room.
      PlineSetStyleAll(s.r.b9[0] != 0);
      break;
    }
    case kKeyF2: LineFlip(s, s.r.b18[70], 6552); break;
    case kKeyF3: LineFlip(s, s.r.b9[1], 2797); break;
    case kKeyF4: LineFlip(s, s.r.b9[2], 2798); break;
    case kKeyF5: LineFlip(s, s.r.b9[3], 2799); break;
    case kKeyF6:
      SetMethod(s.r, 1);
      EditInfo(5947);
      break;
    case kKeyF7:
      SetMethod(s.r, 2);
      EditInfo(5948);
      break;
    case kKeyF8: s.step = kStepPoints; break;
    case kKeyF9: s.step = kStepEditPick; break;
    case kKeyF10: s.step = kStepHolePick; break;
    case kKeyShiftF1: s.step = kStepSettings; break;
    case kKeyShiftF2: s.step = kStepRenew; break;
    case kKeyShiftF4: s.step = kStepCut; break;
    case kKeyShiftF5: s.step = kStepVolume; break;
    case kKeyShiftF7: {
      // The second link can be chosen only while the database link switch is on, matching Display,
      // which shows the key only then.
      if (!Dwg()->view[kVsDbLinkAuto]) break;
      Str255 link;
      GetMsgText16(6065, link, 8);
      if (DbLinkSetCurrent(link)) s.step = kStepDbLink;
      break;
    }
    case kKeyExit: s.step = kStepEnd; break;
    default: break;
  }
}

// Takes the result of the input that Display started for this step, acts on it and sets the next
// step. If the step is left unchanged, Display asks for the same thing again.
void Answer(TRoomState& s) {
  switch (s.step) {
    case kStepMain: MainAnswer(s); break;
    case kStepLabel: LabelAnswer(s); break;
    case kStepSettings:
      if (s.pt.resultKind == 0) Relabel(s, s.pt.point);
      else if (s.pt.keyCode >= 315 && s.pt.keyCode <= 317) {
        TRoomSettings copy = s.r;
        // The form works on a copy, which is taken over only when it returns true, so a cancelled
        // form changes nothing. The pointer may be null, in which case the keys do nothing.
        if (RoomLabelStyleForm() && RoomLabelStyleForm()(int16_t(s.pt.keyCode - 314), copy)) s.r = copy;
      } else if (s.pt.keyCode == 318 && TagFormatOffered()) {
        // Kept before the flip, so the renew step can see that the format has changed.
        s.tagFormatBefore = KernelGlobals->TagDecimals2;
        TagDecimals2Set(KernelGlobals->TagDecimals2 ? 0 : 1);
      } else if (s.pt.keyCode == 320) s.step = kStepSizeStep;
      else if (s.pt.keyCode == 323) s.step = kStepAreaTemplate;
      else if (s.pt.keyCode == 324) s.step = kStepPerimeterTemplate;
      else if (s.pt.keyCode == kKeyExit) s.step = kStepMain;
      break;
    case kStepSizeStep: s.step = kStepSettings; break;
    case kStepPoints:
      // The input must have succeeded and left both ends of a vertex list. Other results either
      // return to the main step or ask for a new outline.
      if (s.contour.status == 0 && !IsNil(s.first) && !IsNil(s.last)) RoomFromPoints(s);
      else if (s.contour.status == kNotAnswered || (s.contour.status == 2 && s.contour.endKey == kKeyExit))
        s.step = kStepMain;  // Shift+F10, or no input that answered
      SetNil(s.first);
      SetNil(s.last);
      break;
    case kStepEditPick:
      if (s.pt.resultKind == 0) {
        s.picked = s.pt.point;
        TEntRec e{};
        if (PickPolyline(s.pt.point, e)) {
          AtrNumberedText(e, 1, s.line1, 80);
          s.room = e.own;
          s.step = kStepEditPoint;
        }
        break;
      }
      switch (s.pt.keyCode) {
        case kKeyF1:
        case kKeyF2:
        case kKeyF3: {
          const int m = s.pt.keyCode - 315;
          // Pressing the key of the active mode does nothing. Otherwise all three flags are
          // cleared and one is set, so the modes exclude each other; F2, for example, gives m = 1
          // and sets b9[5].
          if (s.r.b9[4 + m]) break;
          s.r.b9[4] = s.r.b9[5] = s.r.b9[6] = 0;
          s.r.b9[4 + m] = 255;
          EditInfo(int16_t(3139 + m));
          break;
        }
        case kKeyExit: s.step = kStepMain; break;
        default: break;
      }
      break;
    case kStepEditPoint:
      if (s.pt.resultKind == 0) EditAt(s, s.pt.point);
      else if (s.pt.keyCode == kKeyExit) s.step = kStepEditPick;
      break;
    case kStepAreaTemplate:
    case kStepPerimeterTemplate:
      if (s.editArg.endedByKey && s.editArg.key == kKeyExit) {
        s.step = kStepSettings;
      } else {
        Str255 out;
        if (ExpandDisAreaTag(s.edit, out) != 0) {
          // The step stays the same, and Display then loads the stored template again, so the
          // refused text is not kept.
          EditInfo(2166);
        } else {
          uint8_t* t = s.step == kStepAreaTemplate ? s.r.b10 + 8 : s.r.b11 + 8;
          // Length byte and 65 characters behind the first 8 bytes fill the 74 bytes of the block
          // exactly, so the limit must not grow.
          StrFromView(t, 65, StrView(s.edit));
          s.step = kStepSettings;
        }
      }
      break;
    case kStepEdge:
      if (s.pt.resultKind == 0) {
        s.picked = s.pt.point;
        TEntRec e{};
        // Without a closed room at the point the label keeps its angle; either way the command
        // goes back to placing it.
        if (GroupCurrent(ZoneGroupROM) && PickPolyline(s.pt.point, e) && e.pln.pclos) {
          TVec3 corners[4] = {};
          s.labelAngle = LabelAlignToSegment(e, s.pt.point, corners, 0);
        }
        s.step = kStepLabel;
      } else if (s.pt.keyCode == kKeyExit) {
        s.step = kStepLabel;
      }
      break;
    case kStepCut:
      EditMenuName(6069);
      if (s.pt.resultKind == 0) {
        s.picked = s.pt.point;
        break;
      }
      switch (s.pt.keyCode) {
        case kKeyF1:
          s.cut1On = !s.cut1On;
          // Only switching a cut on asks for its height. Switching it off goes on with the value
          // kept.
          if (s.cut1On) s.step = kStepCutHeight1;
          break;
        case kKeyF2:
          s.cut2On = !s.cut2On;
          if (s.cut2On) s.step = kStepCutHeight2;
          break;
        case kKeyF3: CutKey(s); break;
        case kKeyF5: s.cutClear = !s.cutClear; break;
        case kKeyExit: s.step = kStepMain; break;
        default: break;
      }
      break;
    case kStepCutHeight1:
    case kStepCutHeight2: s.step = kStepCut; break;
    case kStepDbLink: {
      Str255 link;
      // The other link was current only for its own step; the main step works with this one again.
      GetMsgText16(2796, link, 8);
      DbLinkSetCurrent(link);
      s.step = kStepMain;
      break;
    }
    case kStepHolePick:
      if (s.pt.resultKind == 0) {
        if (PickPolyline(s.pt.point, s.pickedRoom)) {
          EntHighlight(true, s.pickedRoom, true, true);
          SelSetClear(kSetRoom);
          // The hole steps rely on the set holding exactly this room, so it is cleared first and
          // the step changes only if the room was added.
          if (SelSetAdd(kSetRoom, s.pickedRoom)) s.step = s.holeMode == 1 ? kStepHoleTake : kStepHoleAdd;
        }
      } else if (s.pt.keyCode == kKeyExit) {
        s.step = kStepMain;
      }
      break;
    case kStepHoleAdd:
      if (s.sel.resultKind == 0) {
        ScanUsableLayersOnly(s.scan);
        HolesAdd(s);
      } else {
        HoleKey(s, s.sel.key);
      }
      break;
    case kStepHoleTake:
      if (s.pt.resultKind == 0) HoleTakeOut(s, s.pt.point);
      else HoleKey(s, s.pt.keyCode);
      break;
    case kStepRenew:
      if (s.sel.resultKind == 0) {
        RenewSelection(s);
        if (KernelGlobals->TagDecimals2 != s.tagFormatBefore) FlushDrawing();
      } else if (s.sel.key == kKeyExit) {
        s.step = kStepMain;
      }
      break;
    case kStepVolume:
      EditMenuName(5983);
      if (s.pt.resultKind == 0) {
        VolumeAt(s, s.pt.point);
        break;
      }
      switch (s.pt.keyCode) {
        case kKeyF1:
          s.roof = !s.roof;
          EditInfo(s.roof ? 5986 : 5985);
          break;
        case kKeyF2:
          s.topOffsetOn = !s.topOffsetOn;
          if (s.topOffsetOn) s.step = kStepTopOffset;
          break;
        case kKeyF3:
          s.baseOffsetOn = !s.baseOffsetOn;
          if (s.baseOffsetOn) s.step = kStepBaseOffset;
          break;
        case kKeyF5: s.clearResults = !s.clearResults; break;
        case kKeyExit: s.step = kStepMain; break;
        default: break;
      }
      break;
    case kStepTopOffset:
    case kStepBaseOffset: s.step = kStepVolume; break;
    case kStepZone:
      if (s.zone.answer != 0) {
        s.step = kStepEnd;
      } else if (ZoneLyrSetCurrentCON(s.zone.zone)) {
        // After the zone is chosen, its room layer is made current and the command goes on where
        // returnStep says. If the zone cannot be made current, the step stays and the question
        // comes again.
        ZoneLyrsHideOthers(true);
        GroupCurrent(ZoneGroupROM);
        s.step = s.returnStep;
      }
      break;
    default: s.step = kStepEnd; break;
  }
}

int16_t PointInput(TRoomState& s, int16_t mode) {
  int16_t result = kResultDone;
  CallGetPoint(mode, s.pt, result);
  return result;
}

// Reached by two ways, from Display when the step is kStepEnd and from CmdRoom when the command is
// left from outside. Settings are saved in both cases.
void Finish(TRoomState& s) {
  if (Dwg()->view[kVsDbLinkAuto] != s.savedDbLinkSwitch) {
    ToggleInfoMsg(Dwg()->view[kVsDbLinkAuto], 2215, 2216);
    RefreshDbLinkStatus();
  }
  RoomSettingsPut(s.r);
  if (s.savedLink[0]) DbLinkSelect(s.savedLink);
  HighlightClearAll(true, true);
  SelSetClear(kSetRoom);
}

// Sets up keys and prompt for the current step and starts its input. The keys are cleared before
// new ones are set, so none of the previous step remains. The result tells the caller how that
// input was started or ended.
int16_t Display(TRoomState& s) {
  int16_t result = kResultDone;
  switch (s.step) {
    case kStepMain:
      EditMenuName(2907);
      ClearFunctionKeys();
      SetToggleKeyMsg(1, 3154, s.r.b9[0] != 0, true);
      SetToggleKeyMsg(2, 6551, s.r.b18[70] != 0, true);
      SetToggleKeyMsg(3, 3155, s.r.b9[1] != 0, true);
      SetToggleKeyMsg(4, 3156, s.r.b9[2] != 0, true);
      SetToggleKeyMsg(5, 3157, s.r.b9[3] != 0, true);
      SetToggleKeyMsg(6, 5945, Method(s.r) == 1, true);
      SetToggleKeyMsg(7, 5946, Method(s.r) == 2, true);
      SetFunctionKeyMsg(8, 3136, true);
      SetFunctionKeyMsg(9, 3137, true);
      SetFunctionKeyMsg(10, 5888, true);
      SetFunctionKeyMsg(11, 3128, true);
      SetFunctionKeyMsg(12, 5917, true);
      SetFunctionKeyMsg(14, 6034, true);
      SetFunctionKeyMsg(15, 5983, true);
      if (Dwg()->view[kVsDbLinkAuto]) SetFunctionKeyMsg(17, 6064, true);
      SetExitKey();
      EditPrompt(2781);
      // The call is a toggle, so the state is tested first; without the test a second pass would
      // switch the layer search off again.
      if (Method(s.r) == 2 && !ScanLayerSearchOn()) EditToggleLayerSearch();
      return PointInput(s, 0);
    case kStepPoints:
      ClearFunctionKeys();
      s.closed = 1;
      s.newContour = 1;
      s.contour = TContourArgRec{};
      CallGetPoint3(1577, 0, 1, 1, &s.newContour, &s.closed, &s.first, &s.last, s.contour, result);
      // Marked after the input has been started, so the mark remains only if no answer replaces
      // it. Answer then returns to the main step.
      s.contour.status = kNotAnswered;
      return result;
    case kStepEditPick:
      ClearFunctionKeys();
      SetToggleKeyMsg(1, 3162, s.r.b9[4] != 0, true);
      SetToggleKeyMsg(2, 3163, s.r.b9[5] != 0, true);
      SetToggleKeyMsg(3, 3164, s.r.b9[6] != 0, true);
      SetExitKey();
      EditPrompt(3138);
      return PointInput(s, 0);
    case kStepEditPoint:
      EditPrompt(3142);
      ClearFunctionKeys();
      SetExitKey();
      ScanInit(s.scan);
      ScanSetEntity(s.scan, s.room);
      if (s.r.b9[5] && !s.r.b9[6]) {
        DragScanMove(s.scan, s.picked);
      } else {
        TVec3 box[4];
        RoomLineOneBox(box, s.r, StrStd(s.line1), TVec3{0, 0, 0});
        DragPolyline(box, 1, 4, TVec3{0, 0, 0}, true, false, Dwg()->pen.color);
      }
      return PointInput(s, 0);
    case kStepAreaTemplate:
    case kStepPerimeterTemplate:
      ClearFunctionKeys();
      SetExitKey();
      EditPrompt(5883);
      StrFromView(s.edit, 65, Str(s.step == kStepAreaTemplate ? s.r.b10 + 8 : s.r.b11 + 8));
      s.editArg = TEditStringArgs{};
      CallEditString(s.edit, 65, s.editArg, result);
      return result;
    case kStepEdge:
      ClearFunctionKeys();
      SetExitKey();
      EditPrompt(6575);
      return PointInput(s, 0);
    case kStepCut:
      EditMenuName(6069);
      ClearFunctionKeys();
      SetToggleKeyMsg(1, 6035, s.cut1On != 0, true);
      SetToggleKeyMsg(2, 6036, s.cut2On != 0, true);
      SetToggleKeyMsg(5, 6068, s.cutClear != 0, true);
      if (s.cut1On || s.cut2On) SetFunctionKeyMsg(3, 6037, true);
      SetExitKey();
      EditPrompt(6037);
      // Looked up on each pass, as roof faces may have come or gone since the step was last shown.
      s.roofMissing = RoofFacesMissing(s);
      return PointInput(s, 5);
    case kStepCutHeight1:
      CallGetLengthKeys(6038, &s.cut1, 1, s.len, result);
      return result;
    case kStepCutHeight2:
      CallGetLengthKeys(6039, &s.cut2, 1, s.len, result);
      return result;
    case kStepDbLink:
      CallCmd592(result);
      return result;
    case kStepLabel:
      EditPrompt(368);
      ClearFunctionKeys();
      SetToggleKeyMsg(2, 6551, s.r.b18[70] != 0, true);
      SetToggleKeyMsg(3, 3155, s.r.b9[1] != 0, true);
      SetToggleKeyMsg(4, 3156, s.r.b9[2] != 0, true);
      SetToggleKeyMsg(5, 3157, s.r.b9[3] != 0, true);
      SetFunctionKeyMsg(7, 3160, true);
      SetFunctionKeyMsg(8, 3161, true);
      SetFunctionKeyMsg(10, 6574, true);
      SetExitKey();
      // Drawn on each pass, so a size or line key is seen at the cursor at once.
      LabelDrag(s);
      return PointInput(s, 0);
    case kStepSettings:
      EditMenuName(3128);
      ClearFunctionKeys();
      SetFunctionKeyMsg(1, 6550, true);
      SetFunctionKeyMsg(2, 3087, true);
      SetFunctionKeyMsg(3, 3088, true);
      if (TagFormatOffered()) SetToggleKeyMsg(4, 4979, KernelGlobals->TagDecimals2 == 0, true);
      SetFunctionKeyMsg(6, 3153, true);
      SetFunctionKeyMsg(9, 5872, true);
      SetFunctionKeyMsg(10, 5873, true);
      SetExitKey();
      EditPrompt(2814);
      return PointInput(s, 0);
    case kStepSizeStep: {
      float step = F32(s.r.b11);
      CallGetLengthKeys(2812, &step, 1, s.len, result);
      PutF32(s.r.b11, step);
      return result;
    }
    case kStepHolePick:
      ClearFunctionKeys();
      SetExitKey();
      EditPrompt(5889);
      return PointInput(s, 0);
    case kStepHoleTake:
      HoleModeKeys(s);
      EditPrompt(5893);
      return PointInput(s, 0);
    case kStepHoleAdd:
      HoleModeKeys(s);
      // Started afresh on each pass, so a selection does not carry over. Only polylines of the
      // current layer are offered.
      ScanInit(s.scan);
      ScanSetKind(s.scan, kScanLayer);
      ScanAddType(s.scan, VXEntPln);
      CallSelectEntities(5890, &s.scan, s.fence, result, s.sel);
      s.sel.option[0] = 0;
      return result;
    case kStepRenew:
      ClearFunctionKeys();
      SetExitKey();
      ScanInit(s.scan);
      ScanSetKind(s.scan, kScanLayer);
      ScanAddType(s.scan, VXEntPln);
      CallSelectEntities(5918, &s.scan, s.fence, result, s.sel);
      s.sel.option[0] = 0;
      return result;
    case kStepVolume:
      EditMenuName(5983);
      ClearFunctionKeys();
      SetToggleKeyMsg(1, 5984, s.roof != 0, true);
      SetToggleKeyMsg(2, 5987, s.topOffsetOn != 0, true);
      SetToggleKeyMsg(3, 5988, s.baseOffsetOn != 0, true);
      SetToggleKeyMsg(5, 6032, s.clearResults != 0, true);
      SetExitKey();
      EditPrompt(5992);
      s.roofMissing = RoofFacesMissing(s);
      return PointInput(s, 5);
    case kStepTopOffset:
      CallGetLengthKeys(5990, &s.topOffset, 0, s.len, result);
      return result;
    case kStepBaseOffset:
      CallGetLengthKeys(5991, &s.baseOffset, 0, s.len, result);
      return result;
    case kStepZone:
      EditPrompt(3105);
      s.zoneCmd = 1;
      s.zone = TZoneArgRec{};
      StrFromView(s.zone.group, 3, "ROM");
      CallZoneCmd(s.zone, result);
      return result;
    default:
      Finish(s);
      return kResultDone;
  }
}

void Enter(TRoomState& s) {
  // The current link is remembered before the next lines change it; in the other order Finish
  // would restore the wrong one.
  DbLinkCurrentName(s.savedLink, 8);
  Str255 link;
  GetMsgText16(2796, link, 8);
  DbLinkSetCurrent(link);
  RoomSettingsGet(s.r);
  // The command starts with method 1, whatever the stored settings say.
  SetMethod(s.r, 1);
  s.roofMissing = 1;
  s.roof = 1;
  s.clearResults = 1;
  s.cut1On = s.cut2On = s.cutClear = 1;
  // In unit systems without a choice of tag format the F4 key is not offered, so a format left on
  // from before is put back here.
  if (!TagFormatOffered() && KernelGlobals->TagDecimals2) TagDecimals2Set(0);
  s.tagFormatBefore = KernelGlobals->TagDecimals2;
  s.cut1 = 1 * kMetre;
  s.cut2 = 2 * kMetre;
  SetNil(s.first);
  SetNil(s.last);
  // The database-link switch is on while the command runs.
  s.savedDbLinkSwitch = Dwg()->view[kVsDbLinkAuto];
  if (!s.savedDbLinkSwitch) {
    Dwg()->view[kVsDbLinkAuto] = 1;
    RefreshDbLinkStatus();
  }
  s.step = kStepMain;
  ShortStr<1> none;
  // If no zone can be made current, the command first asks for one and reaches the main step only
  // after that.
  if (ZoneLyrSetCurrentCON(none)) {
    GroupCurrent(ZoneGroupROM);
  } else {
    s.returnStep = kStepMain;
    s.step = kStepZone;
  }
}
}  // namespace

void RoomSettingsGet(TRoomSettings& r) {
  std::memset(&r, 0, sizeof r);
  uint8_t v9 = 0, v10 = 0, v11 = 0, v18 = 0;
  // All four blocks must be found and report 2. If one fails, all four are set to their defaults,
  // so old and new blocks are never mixed.
  const bool ok = IdBlockGet(kRoomBlock9, r.b9, 76, v9) && IdBlockGet(kRoomBlock10, r.b10, 74, v10) &&
                  IdBlockGet(kRoomBlock11, r.b11, 74, v11) &&
                  IdBlockGet(kRoomBlock18, r.b18, 72, v18) && v9 == 2 && v10 == 2 && v11 == 2 && v18 == 2;
  if (!ok) InitIdBlocks9to18(r.b9, r.b10, r.b11, r.b18);
}

bool RoomSettingsPut(const TRoomSettings& r) { return PutIdBlocks9to18(r.b9, r.b10, r.b11, r.b18); }

void RoomLabelPut(const TLglAddr& room, int16_t n, const std::string& text, uint8_t flag, const TVec3& position,
                  const std::string& style, float angle, float aspect, float slant, float size) {
  // Deleting first keeps one attribute per line number. The room is read only afterwards, so that
  // e has the attribute ends as they are after the deletion.
  AtrNumberedDelete(room, n);
  TEntRec e{};
  if (!EntGet(e, room)) return;
  TAtrRec atr{};
  atr.file = e.file;
  AtrNumberedBuild(atr, n, Str255(""), angle, e.color, position, Str255(style), aspect, slant, size);
  StrFromView(atr.s.str, kAtrStrLen, text);  // kept in the drawing's code page as it comes
  atr.state = flag;
  // AtrAdd changes the attribute ends in e, which takes effect only when the room is stored.
  if (AtrAdd(atr, e.firstAtr, e.lastAtr)) EntUpdateEx(e, 2);
}

TRoomLine RoomLineValues(const TRoomSettings& r, int n) {
  TRoomLine l{};
  const float offset = F32(r.b11 + 4);
  switch (n) {
    case 1:
      l = {r.b9[1] != 0, F32(r.b10), F32(r.b18), F32(r.b18 + 28), F32(r.b18 + 58), Str(r.b18 + 8)};
      break;
    case 2:
    case 3:
      l = {r.b9[n] != 0, F32(r.b10 + 4), F32(r.b18 + 4), F32(r.b18 + 32), F32(r.b18 + 62), Str(r.b18 + 18)};
      break;
    default:
      l = {r.b18[70] != 0, F32(r.b18 + 54), F32(r.b18 + 36), F32(r.b18 + 50), F32(r.b18 + 66), Str(r.b18 + 40)};
      break;
  }
  // The common offset applies to all lines: a stored height of 100 and an offset of 20 give 120.
  // Zero or negative spacing and aspect become 1, so the text does not collapse.
  l.height += offset;
  if (l.spacing <= 0) l.spacing = 1;
  if (l.aspect <= 0) l.aspect = 1;
  return l;
}

// For editing and storing again. Without the subtraction the offset would be written into the
// height, and added once more at the next read.
TRoomLine RoomLineStored(const TRoomSettings& r, int n) {
  TRoomLine l = RoomLineValues(r, n);
  l.height -= F32(r.b11 + 4);
  return l;
}

void RoomLineStore(TRoomSettings& r, int n, const TRoomLine& l) {
  auto style = [](uint8_t* p, const std::string& name) {
    // Names longer than 8 characters are cut, and the rest of the field is cleared so that no
    // letters of a longer earlier name remain.
    const size_t len = std::min<size_t>(name.size(), 8);
    p[0] = uint8_t(len);
    std::memset(p + 1, 0, 8);
    std::memcpy(p + 1, name.data(), len);
  };
  switch (n) {
    case 1:
      PutF32(r.b10, l.height), PutF32(r.b18, l.slant), PutF32(r.b18 + 28, l.aspect), PutF32(r.b18 + 58, l.spacing);
      style(r.b18 + 8, l.style);
      break;
    case 2:
    case 3:
      PutF32(r.b10 + 4, l.height), PutF32(r.b18 + 4, l.slant), PutF32(r.b18 + 32, l.aspect);
      PutF32(r.b18 + 62, l.spacing);
      style(r.b18 + 18, l.style);
      break;
    default:
      PutF32(r.b18 + 54, l.height), PutF32(r.b18 + 36, l.slant), PutF32(r.b18 + 50, l.aspect);
      PutF32(r.b18 + 66, l.spacing);
      style(r.b18 + 40, l.style);
      break;
  }
}

// Puts the value behind the bar of the template and removes the tag around it. With the value
// 12.50, "{A|} m2" becomes "{A|12.50} m2", then "12.50} m2" and at last "12.50 m2". A template
// without a bar is shown as it is.
std::string TagPreviewFill(const std::string& tmpl, bool area, float value) {
  std::string t = tmpl;
  const size_t bar = t.find('|');
  if (bar == std::string::npos) return t;
  Str255 v;
  if (area) AreaToStr(v, value);
  else LenToStr(v, value);
  t.insert(bar + 1, StrStd(v));
  const size_t open = t.find('{');
  // Only a brace before the bar opens the tag; one further on is ordinary text.
  if (open != std::string::npos && open <= bar) t.erase(open, bar + 1 - open);
  const size_t close = t.find('}');
  if (close != std::string::npos) t.erase(close, 1);
  return t;
}

int16_t RecordKindToStyle(int16_t kind) { return kind == 2 ? 5 : kind == 3 ? 6 : 4; }
int RecordKindToLine(int16_t kind) { return kind == 2 ? 1 : kind == 3 ? 2 : 4; }

// Returns a reference, so the form is installed by assigning to the result. It is null until then,
// and callers must test it.
TRoomLabelStyleForm& RoomLabelStyleForm() {
  static TRoomLabelStyleForm form = nullptr;
  return form;
}

namespace {
// The outline of a text at the zero point in a label line's values.
void LineTextBox(const TRoomLine& l, const std::string& text, TVec3 box[4]) {
  TEntRec t;
  EntInit(t, VXEntTxt);
  t.text.start = TVec3{0, 0, 0};
  t.text.ang = 0;
  t.text.txtsiz = l.height;
  t.text.aspect = l.aspect;
  t.text.slant = l.slant;
  ShortStr<8> font;
  // A line without a style of its own is measured in the font of the drawing's text settings.
  StrFromView(font, 8, l.style.empty() ? StrStd(DwgTextParams(0).font) : l.style);
  if (ITextFontPort* fonts = TextFontPort()) t.text.fontNum = fonts->FontIndex(font);
  StrFromView(t.text.txt, 255, text);
  EntTextBox(t, box);
}
}  // namespace

void RoomLabelBox(TVec3 box[4], const TRoomSettings& r, const std::string texts[4]) {
  TVec3 a{0, 0, 0}, b{0, 0, 0};
  float widest = -1, total = 0;
  // Lines run from top to bottom: 4, 1, 2, 3. The longest one, measured by its diagonal, gives the
  // lower edge, and the heights add up to the sides.
  for (int n : {4, 1, 2, 3}) {
    const TRoomLine l = RoomLineValues(r, n);
    if (!l.on) continue;
    TVec3 t[4];
    LineTextBox(l, texts[n - 1], t);
    const float diag = std::hypot(t[2].x - t[0].x, t[2].y - t[0].y);
    if (diag > widest) widest = diag, a = t[0], b = t[1];
    // The bottom line adds its bare height because no line follows it. Four lines of height 10
    // with spacing 1.5 give 15 + 15 + 15 + 10 = 55. With no line on, the box shrinks to a point.
    total += n == 3 ? l.height : l.height * l.spacing;
  }
  box[0] = a;
  box[1] = b;
  box[2] = TVec3{b.x, b.y + total, 0};
  box[3] = TVec3{a.x, a.y + total, 0};
}

void RoomLineOneBox(TVec3 box[4], const TRoomSettings& r, const std::string& text1, const TVec3& base) {
  const TRoomLine l1 = RoomLineValues(r, 1);
  std::string padded = l1.on ? text1 : std::string();
  // Short or switched-off text is filled with blanks to 8 characters, so the frame keeps a usable
  // width even for a room without a name.
  if (padded.size() < 8) padded.resize(8, ' ');
  TVec3 t[4];
  LineTextBox(l1, padded, t);
  const TVec3 A = t[0];
  // The width of the frame is the diagonal of the text box, so it is a little wider than the text
  // itself.
  const float L = std::hypot(t[2].x - t[0].x, t[2].y - t[0].y);
  const float H = l1.height;
  box[0] = TVec3{base.x + A.x, base.y + A.y, 0};
  box[1] = TVec3{base.x + A.x + L, base.y + A.y, 0};
  box[2] = TVec3{base.x + A.x + L, base.y + A.y + H, 0};
  box[3] = TVec3{base.x + A.x, base.y + A.y + H, 0};
}

void RoomLabelPositions(const TRoomSettings& r, float angle, const TVec3& base, TVec3 at[4]) {
  const float c = std::cos(angle), sn = std::sin(angle);
  float up = 0;  // the running height above the base point in the block's frame
  static constexpr int kOrder[4] = {3, 2, 1, 4};
  for (int i = 0; i < 4; ++i) {
    const int n = kOrder[i];
    // Up is turned with the label, so at 90 degrees the lines stack towards negative x. Lines that
    // are off get a place too, but add no height.
    at[n - 1] = TVec3{base.x - sn * up, base.y + c * up, base.z};
    if (!RoomLineValues(r, n).on) continue;
    if (i < 3) {
      const TRoomLine next = RoomLineValues(r, kOrder[i + 1]);
      up += next.height * next.spacing;
    }
  }
}

void RoomLabelWrite(const TLglAddr& room, const TRoomSettings& r, const std::string texts[4], float angle,
                    const TVec3& base) {
  TEntRec e{};
  if (!EntGet(e, room)) return;
  // Erased before the attributes change, while the record still leads to the old label. No undo
  // step is opened here, so callers have to provide one.
  EditDraw(e, 0);
  TVec3 at[4];
  RoomLabelPositions(r, angle, base, at);
  for (int n = 1; n <= 4; ++n) {
    const TRoomLine l = RoomLineValues(r, n);
    if (!l.on) {
      // A line that was switched off loses its stored attribute, along with its text.
      AtrNumberedDelete(room, int16_t(n));
      continue;
    }
    RoomLabelPut(room, int16_t(n), texts[n - 1], 0, at[n - 1], l.style, angle, l.aspect, l.slant, l.height);
  }
  if (EntGet(e, room)) EditDraw(e, 1);
}

bool RoomMeasureTexts(const TEntRec& room, const TRoomSettings& r, std::string& areaText, std::string& perimeterText) {
  float area = 0, perimeter = 0;
  Measure(room, area, perimeter);
  // The templates read the measures as system values 6 and 7, so both must be set before either
  // template is expanded.
  ExprSetSysValue(6, std::fabs(area));
  ExprSetSysValue(7, perimeter);
  Str255 out;
  const bool a = ExpandDisAreaTag(Str255(Str(r.b10 + 8)), out) == 0;
  Str255 shown;
  BraceGroupStrip(out, shown);
  areaText = StrStd(shown);
  const bool p = ExpandDisAreaTag(Str255(Str(r.b11 + 8)), out) == 0;
  BraceGroupStrip(out, shown);
  perimeterText = StrStd(shown);
  // Both texts are filled in even if one expansion fails; the result only tells whether both
  // succeeded.
  return a && p;
}

bool RoomRetrace(TEntRec& room, const TRoomSettings& r) {
  if (!GroupCurrent(ZoneGroupCON)) return false;
  TEntScan scan;
  ScanInit(scan);
  // The anchor: line 1's place when it lies inside the room, else the mean
  // of the room's corners.
  TVec3 anchor{};
  TAtrRec a{};
  // The position is used only when the test is positive, since a label dragged out of its room
  // would trace the area next to it.
  if (AtrFindNumbered(room, 1, a) && PlinePointInside(room, a.positn, false) > 0) {
    anchor = a.positn;
  } else {
    std::vector<std::vector<TVec3>> loops;
    PlineLoops(room, loops);
    if (loops.empty()) return false;
    for (const TVec3& p : loops[0]) anchor.x += p.x, anchor.y += p.y;
    anchor.x /= float(loops[0].size());
    anchor.y /= float(loops[0].size());
  }
  if (!GroupCurrent(ZoneGroupROM)) return false;
  // The room is noted before its outline changes, so undo can bring the old one back. The caller
  // has to have an undo step open.
  UndoNoteChanged(room);
  EditDraw(room, 0);
  TLglAddr addr{};
  float area = 0, perimeter = 0;
  const TLglAddr layer = DwgCurLayer();
  if (!BoundaryPolyline(Method(r), anchor, scan, DwgGetF32(kS1BaseHeight), DwgGetF32(kS1TopHeight), addr, layer,
                        area, perimeter)) {
    EditDraw(room, 1);  // a room that cannot be traced again keeps its outline
    return true;
  }
  LyrEndLastGroup(layer);
  TEntRec fresh{};
  if (!EntGet(fresh, addr)) return true;
  // The room takes the new outline; it keeps its CADID, labels and holes.
  PolyvertDeleteAll(room.file, room.pln.firstVert, room.pln.lastVert);
  room.pln.firstVert = fresh.pln.firstVert;
  room.pln.lastVert = fresh.pln.lastVert;
  room.pln.pclos = 1;
  EntUpdate(room);
  // The room now owns the vertices. Emptying the ends in the new polyline, and storing that before
  // the deletion, keeps EntDelete from taking them along.
  SetNil(fresh.pln.firstVert);
  SetNil(fresh.pln.lastVert);
  EntUpdate(fresh);
  EntDelete(fresh);
  EntGet(room, room.own);
  return true;
}

void RoomLabelsRenew(TEntRec& room, const TRoomSettings& r) {
  std::string texts[4];
  TAtrRec a{};
  TVec3 base{};
  float angle = 0;
  bool placed = false;
  if (AtrFindNumbered(room, 3, a)) {
    base = a.positn, angle = a.txtang, placed = true;
  } else if (AtrFindNumbered(room, 2, a)) {
    base = a.positn, angle = a.txtang, placed = true;
  }
  if (!placed) {
    std::vector<std::vector<TVec3>> loops;
    PlineLoops(room, loops);
    if (!loops.empty()) {
      // Without either line the label goes to the mean of the outline's points, at angle 0. If
      // there is no outline, the base stays at zero.
      for (const TVec3& p : loops[0]) base.x += p.x, base.y += p.y;
      base.x /= float(loops[0].size());
      base.y /= float(loops[0].size());
    }
  }
  for (int n : {1, 4})
    if (AtrFindNumbered(room, int16_t(n), a)) texts[n - 1] = StrStd(a.s.str);
  RoomMeasureTexts(room, r, texts[1], texts[2]);
  RoomLabelWrite(room.own, r, texts, angle, base);
  // The caller's record is refreshed, because RoomLabelWrite changed the stored room through its
  // own copy.
  EntGet(room, room.own);
}

// Entry point, called again for each event. A query returns the size of the state, entering builds
// it and shows the first input, leaving only tidies up, and any other mode handles an answer and
// then shows the next input.
int16_t CmdRoom(uint8_t mode, void* state, void*) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TRoomState));
  if (!state) return kResultDone;
  if (mode == kModeEnter) {
    TRoomState& s = *new (state) TRoomState{};
    Enter(s);
  } else if (mode == kModeLeave) {
    TRoomState& s = *static_cast<TRoomState*>(state);
    // Set to the end step so that the state does not name an active step after Finish; Display is
    // not called on this path, as that would finish a second time.
    s.step = kStepEnd;
    Finish(s);
    return kResultDone;
  } else {
    Answer(*static_cast<TRoomState*>(state));
  }
  return Display(*static_cast<TRoomState*>(state));
}
