// The control points of the photo pictures (command 1087) and the picture
// plane (command 3007).
//
// 1087: 1 the menu, 2/3 a standpoint taken from its table and clicked in a
// picture, 4/5 a control point taken from its table and clicked in one or
// more pictures, 6 the pictures solved, 7 a picture's photo data deleted,
// 8 a picture's last control point removed, 9 the plane command.
// 3007: 1 the menu, 10/11 plane points taken from the control-point table
// and clicked in one picture, 20 the plane from a 3D polygon of the drawing.

#include "pictures/photo/controlpts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/curves/curveunit.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/entscan.h"
#include "kernel/database/entities.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/auxgeom.h"
#include "kernel/expansion/entstore.h"
#include "pictures/photo.h"
#include "pictures/photo/photocommon.h"
#include "pictures/photo/pointtables.h"
#include "pictures/placecmd.h"

namespace {

// Collects the photo data of the picture slots in two commands, each a state machine over its own
// state block. In the first, a table supplies a world point, the next click supplies the picture
// and the point in it, and the pair goes into the slots from PhotoSlots(). Changing a slot's data
// clears its bit in the caller's mask, and solving writes the mask anew. The second gathers points
// for a plane, one by one in the same way or from a picked polygon, and hands them to FitPlane.
constexpr int16_t kKeyExit = 349;
constexpr int16_t kMenuControl = 856, kMenuPlane = 1058;
constexpr int16_t kPromptMenu = 2006, kPromptStandpoint = 2007, kPromptControl = 2010, kPromptDelete = 2017,
                  kPromptRemoveLast = 2425, kPromptPlanePoint = 2570, kPromptPolygon = 2569,
                  kPromptPolygonPlain = 2575;
constexpr int16_t kMsgStandpointSet = 2009, kMsgControlAdded = 2011, kMsgSlotFull = 2012,
                  kMsgDataDeleted = 2018, kMsgOtherPicture = 2568, kMsgNoPolygon = 2567,
                  kMsgPolygonOutside = 2522, kMsgPlaneFull = 8585;
constexpr int16_t kMsgOpt1On = 8583, kMsgOpt1Off = 2615, kMsgOpt2On = 2616, kMsgOpt2Off = 2617;
// GroupPolygon writes up to this many points, so the list handed to it must be at least this long.
constexpr int kMaxPlanePoints = 36;

// The world point from the table has to survive here until the click that pairs it with a picture
// point arrives in a later call.
struct TControlState {
  int16_t state;
  TVec3 world;
  TVec3 picture;
  int32_t values[2];
  int16_t slot;
  int16_t planeMask;
  TPointArgRec point;
  TCmdInputRec in;
  TPointTableArgRec table;
  TPlaneArgRec plane;
};

struct TPlaneState {
  int16_t state;
  TVec3 world;
  TVec3 picture;
  // While count is above 0, the points gathered by clicks all belong to this one slot.
  int16_t slot, count;
  TVec3 points[kMaxPlanePoints];
  uint8_t option1;
  float height;
  uint8_t option2;
  // Remembered so that Exit can redraw the group; read only while havePicked is set.
  TEntRec picked;
  uint8_t havePicked;
  TPointArgRec point;
  TCmdInputRec in;
  TPointTableArgRec table;
};

// Takes the mask writes of a run whose caller gave no mask. One byte serves all such runs.
uint8_t Dummy;

// Bit n stands for slot n, so bit 0 belongs to no slot. Mask 14 (slots 1 to 3) with n = 2 gives 14
// & ~4 = 10, slots 1 and 3.
void ClearBit(uint8_t* mask, int n) {
  if (mask) *mask = uint8_t(*mask & ~(1u << n));
}

int16_t Menu(TControlState& s) {
  s.state = 1;
  ClearFunctionKeys();
  ShowMenuName(kMenuControl);
  SetFunctionKeyMsg(1, 4094, true);
  SetFunctionKeyMsg(2, 4095, true);
  SetFunctionKeyMsg(5, 4096, true);
  SetFunctionKeyMsg(6, 4097, true);
  SetFunctionKeyMsg(10, 8586, true);
  SetExitKey();
  PictureCommandPrompt(kPromptMenu);
  int16_t r = kResultWait;
  WaitInput(0, s.in, r);
  return r;
}

// The state is set before the call because the answer is handled under it in the next step. f1 is
// true only for state 5, where the key leads to removing last points.
int16_t AskPoint(TControlState& s, int16_t state, int16_t prompt, bool f1) {
  s.state = state;
  ClearFunctionKeys();
  if (f1) SetFunctionKeyMsg(1, 4173, true);
  SetExitKey();
  PictureCommandPrompt(prompt);
  int16_t r = kResultDone;
  CallGetPoint(0, s.point, r);
  return r;
}

int16_t PushTable(TControlState& s, bool standpoints) {
  s.state = standpoints ? 2 : 4;
  // Preset to something other than 0, so a table that ends without writing an answer counts as
  // nothing chosen.
  s.table.answer = 2;
  int16_t r = kResultDone;
  if (standpoints) CallCmd1085(1, s.table, r);
  else CallCmd1086(1, s.table, r);
  return r;
}

// The picture under the clicked point; info 2008 when there is none.
bool HitSlot(const TVec3& p, int& n) {
  // Without a slot table the message is the same as for a click beside the pictures. n may be used
  // only after true.
  PictureSlots* t = PhotoSlots();
  if (t && PictureSlotAt(*t, p, n)) return true;
  PhotoInfo(kMsgOutsidePictures);
  return false;
}

bool HaveMarkerLayer() {
  TLglAddr at;
  return PhotoMarkerLayer(at);
}

int16_t ControlStep(TControlState& s, uint8_t* mask) {
  PictureSlots* t = PhotoSlots();
  const int16_t key = s.in.kind == 0 ? s.in.key : 0;
  int n = 0;
  switch (s.state) {
    case 1:
      if (key == kKeyF1) return PushTable(s, true);
      if (key == kKeyF1 + 1) return PushTable(s, false);
      if (key == kKeyF1 + 4) {
        uint8_t m = 0;
        const bool solved = SolveShownPictures(m, false);
        if (mask) *mask = m;
        if (!solved) {
          s.state = 0;
          return kResultDone;
        }
        return Menu(s);
      }
      if (key == kKeyF1 + 5) return AskPoint(s, 7, kPromptDelete, false);
      if (key == kKeyF10) {
        s.state = 9;
        int16_t r = kResultDone;
        // The mask goes by value: the plane command can test its bits but not change them.
        CallCmd3007(mask ? *mask : 0, s.plane, r);
        return r;
      }
      if (key == kKeyExit) {
        s.state = 0;
        return kResultDone;
      }
      return Menu(s);
    case 2:
    case 4:
      if (s.table.answer != 0) return Menu(s);
      s.world = TVec3{s.table.x, s.table.y, s.table.z};
      // State 2 leads to 3 and 4 to 5. The arguments are worked out before AskPoint overwrites the
      // state, so state 4 gives state 5, the control-point prompt and the F1 key.
      return AskPoint(s, int16_t(s.state + 1), s.state == 2 ? kPromptStandpoint : kPromptControl, s.state == 4);
    case 3:
      if (s.point.resultKind != 0) return PushTable(s, true);
      if (!t || !HitSlot(s.point.point, n)) return AskPoint(s, 3, kPromptStandpoint, false);
      // The old mark goes while the slot still has the old standpoint, since the mark routine is
      // given the slot number alone.
      RemoveStandpointMark(n);
      SetPhotoStandpoint(*t, n, s.world);
      // The data has changed, so an earlier solution no longer fits it; within this command only
      // solving can set the bit again.
      ClearBit(mask, n);
      PhotoInfo(kMsgStandpointSet);
      if (HaveMarkerLayer()) AddStandpointMark(n);
      return PushTable(s, true);
    case 5:
      if (s.point.resultKind != 0)
        return s.point.keyCode == kKeyF1 ? AskPoint(s, 8, kPromptRemoveLast, false) : PushTable(s, false);
      if (t && HitSlot(s.point.point, n)) {
        if (t->At(n)->controlCount >= kMaxControlPoints) {
          PhotoInfo(kMsgSlotFull);
        } else {
          // Slot n is left out, so only other pictures count. A world point they already use gets
          // no further marks from AddControlPointMarks, though the click itself is still marked in
          // the picture.
          const bool elsewhere = WorldPointUsedElsewhere(*t, s.world, n);
          if (AddControlPoint(*t, n, s.values[0], s.values[1], s.world, s.point.point)) {
            MarkPicturePoint(n, s.point.point);
            ClearBit(mask, n);
            PhotoInfo(kMsgControlAdded);
            if (!elsewhere) AddControlPointMarks(n);
          }
        }
      }
      // Stays on the same world point, so it can be clicked in several pictures in turn until a
      // key ends it.
      return AskPoint(s, 5, kPromptControl, true);
    case 7:
      if (s.point.resultKind != 0) return Menu(s);
      if (t && HitSlot(s.point.point, n)) {
        ClearBit(mask, n);
        // Both kinds of mark go before the data is cleared, for the same reason as in state 3.
        RemoveControlPointMarks(n);
        RemoveStandpointMark(n);
        ClearPhotoData(*t, n);
        PhotoInfo(kMsgDataDeleted);
      }
      return AskPoint(s, 7, kPromptDelete, false);
    case 8:
      // world is unchanged, so clicking goes on with the table point chosen before.
      if (s.point.resultKind != 0) return AskPoint(s, 5, kPromptControl, true);
      if (t && HitSlot(s.point.point, n)) {
        RemoveControlPointMarks(n);
        RemoveLastControlPoint(*t, n);
        ClearBit(mask, n);
      }
      return AskPoint(s, 8, kPromptRemoveLast, false);
    case 9: return Menu(s);
    default: return kResultDone;
  }
}

// ---- The picture plane ----

int16_t PlaneMenu(TPlaneState& s) {
  s.state = 1;
  ClearFunctionKeys();
  SetFunctionKeyMsg(1, 4237, true);
  SetFunctionKeyMsg(2, 4236, true);
  SetExitKey();
  ShowMenuName(kMenuPlane);
  PictureCommandPrompt(kPromptMenu);
  int16_t r = kResultWait;
  WaitInput(0, s.in, r);
  return r;
}

int16_t PlaneTable(TPlaneState& s) {
  s.state = 10;
  s.table.answer = 2;
  int16_t r = kResultDone;
  CallCmd1086(1, s.table, r);
  return r;
}

int16_t PlanePoint(TPlaneState& s) {
  s.state = 11;
  ClearFunctionKeys();
  SetExitKey();
  PictureCommandPrompt(kPromptPlanePoint);
  int16_t r = kResultDone;
  CallGetPoint(0, s.point, r);
  return r;
}

// Called again after an option key, which brings the toggle marks and the prompt up to date.
int16_t PolygonPick(TPlaneState& s) {
  s.state = 20;
  ClearFunctionKeys();
  SetToggleKeyMsg(1, 4238, s.option1 != 0, true);
  SetToggleKeyMsg(2, 4239, s.option2 != 0, true);
  SetExitKey();
  PictureCommandPrompt(s.option2 ? kPromptPolygonPlain : kPromptPolygon);
  int16_t r = kResultDone;
  CallGetPoint(0, s.point, r);
  return r;
}

// The plane through the points: the points brought to the largest
// coordinate, then handed to the plane fit, which this system has not.
void FitPlane(int, int count, const TVec3* points) {
  float m = 1.0f;
  for (int i = 0; i < count && i < kMaxPlanePoints; ++i)
    m = std::max({m, std::fabs(points[i].x), std::fabs(points[i].y), std::fabs(points[i].z)});
  (void)m;
  // The message is the only effect: no slot is changed, and both callers end the command right
  // after it.
  PhotoInfo(kMsgSolverMissing);
}

void RedrawPickedGroup(TPlaneState& s) {
  if (!s.havePicked) return;
  TEntScan scan;
  ScanSetGroup(scan, s.picked);
  TEntRec e;
  for (TLglAddr at = ScanFirst(scan); !IsNil(at); at = ScanNext(e, scan)) {
    // ScanNext goes on from the record in e, so the entity has to be read first; a failed read
    // ends the walk.
    if (!EntGet(e, at)) break;
    DrawEnt(e, 1, 0);
  }
}

// The first polygon of the picked entity's group with a point off the plan
// (z not 0).
bool GroupPolygon(const TEntRec& picked, int& count, TVec3* out) {
  TEntScan scan;
  ScanSetGroup(scan, picked);
  TEntRec e;
  for (TLglAddr at = ScanFirst(scan); !IsNil(at); at = ScanNext(e, scan)) {
    if (!EntGet(e, at)) break;
    if (e.kind != VXEntPly) continue;
    // Of a polygon with 40 points only the first 36 are used, for the z test as well as for the
    // result.
    const int n = std::min<int>(e.ply.npnts, kMaxPlanePoints);
    bool raised = false;
    for (int i = 0; i < n; ++i) raised = raised || e.ply.poly[i].z != 0;
    // A polygon lying flat at z 0 is passed over and the search goes on. count and out are written
    // only on success.
    if (!raised) continue;
    count = n;
    for (int i = 0; i < n; ++i) out[i] = e.ply.poly[i];
    return true;
  }
  return false;
}

int16_t PlaneStep(TPlaneState& s, const TPlaneArgRec* arg) {
  PictureSlots* t = PhotoSlots();
  const int16_t key = s.in.kind == 0 ? s.in.key : 0;
  // Without an argument the mask is 0, and state 11 then refuses each click in a picture as not
  // shown.
  const int16_t mask = arg ? arg->mask : 0;
  int n = 0;
  switch (s.state) {
    case 1:
      if (key == kKeyF1) {
        // Emptying the list also frees the choice of picture for the new points.
        s.slot = 0, s.count = 0;
        return PlaneTable(s);
      }
      if (key == kKeyF1 + 1) {
        s.havePicked = 0;
        return PolygonPick(s);
      }
      if (key == kKeyExit) {
        RemoveAllPictureMarks();
        if (IEntityStore* st = EntStore()) AuxLinesDelete(st->CurrentLayer(), kAuxAllSets);
        s.state = 0;
        return kResultDone;
      }
      return PlaneMenu(s);
    case 10:
      if (s.table.answer != 0) {
        // Three points are the least that fix a plane. With fewer, leaving the table returns to
        // the menu, where F1 starts again from none.
        if (s.count > 2) {
          RemoveAllPictureMarks();
          FitPlane(s.slot, s.count, s.points);
          s.state = 0;
          return kResultDone;
        }
        return PlaneMenu(s);
      }
      s.world = TVec3{s.table.x, s.table.y, s.table.z};
      return PlanePoint(s);
    case 11:
      if (s.point.resultKind != 0) return PlaneTable(s);
      if (!t || !HitSlot(s.point.point, n)) return PlanePoint(s);
      // The shift binds before the &. Mask 12 covers slots 2 and 3: n = 3 gives 1 and passes, n =
      // 1 gives 6 & 1 = 0 and is refused.
      if (!(mask >> n & 1)) {
        PhotoInfo(kMsgNotShown);
        return PlanePoint(s);
      }
      // The first point fixes the picture; later ones have to be clicked in the same one.
      if (s.count > 0 && s.slot != n) {
        PhotoInfo(kMsgOtherPicture);
        return PlanePoint(s);
      }
      // The list holds 36 points: a further one is refused, never written past it.
      if (s.count >= kMaxPlanePoints) {
        PhotoInfo(kMsgPlaneFull);
        return PlaneTable(s);
      }
      s.slot = int16_t(n);
      // The list takes the world point from the table; the click only tells the picture and where
      // the mark goes.
      s.points[s.count++] = s.world;
      MarkPicturePoint(n, s.point.point);
      return PlaneTable(s);
    case 20: {
      if (s.point.resultKind != 0) {
        const int16_t k = s.point.keyCode;
        if (k == kKeyF1) {
          s.option1 = !s.option1;
          // The options exclude each other but may both be off: with option1 on, F2 turns option2
          // on and option1 off, and F2 again leaves neither.
          if (s.option1) s.option2 = 0;
          PhotoInfo(s.option1 ? kMsgOpt1On : kMsgOpt1Off);
        } else if (k == kKeyF1 + 1) {
          s.option2 = !s.option2;
          if (s.option2) s.option1 = 0;
          PhotoInfo(s.option2 ? kMsgOpt2On : kMsgOpt2Off);
        } else if (k == kKeyExit) {
          HighlightClearAll(true, true);
          if (IEntityStore* st = EntStore()) AuxLinesDelete(st->CurrentLayer(), kAuxAllSets);
          RedrawPickedGroup(s);
          return PlaneMenu(s);
        }
        return PolygonPick(s);
      }
      TEntRec e;
      TEntScan scan;
      ScanInitDefault(scan);
      if (!EntPick(e, s.point.point, scan, false, false)) return PolygonPick(s);
      // Tested before anything changes, so a click outside the pictures leaves the earlier pick
      // and its highlight alone.
      if (!t || !PictureSlotAt(*t, s.point.point, n)) {
        PhotoInfo(kMsgPolygonOutside);
        return PolygonPick(s);
      }
      if (IEntityStore* st = EntStore()) AuxLinesDelete(st->CurrentLayer(), kAuxAllSets);
      s.picked = e;
      s.havePicked = 1;
      // The previous highlight goes first; with option2 on the new pick gets none.
      HighlightClearAll(true, true);
      if (!s.option2) EntHighlight(true, e, false, false);
      int count = 0;
      // On failure the pick stays remembered, so Exit still redraws its group.
      if (!GroupPolygon(e, count, s.points)) {
        PhotoInfo(kMsgNoPolygon);
        return PolygonPick(s);
      }
      s.count = int16_t(count);
      // The picture is the one under the click; it is not worked out from the polygon's points.
      s.slot = int16_t(n);
      FitPlane(n, count, s.points);
      s.state = 0;
      return kResultDone;
    }
    default: return kResultDone;
  }
}

}  // namespace

int16_t CmdPhotoControlPoints(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<TControlState, TStatePlace::kAligned> kModes{
      [](TControlState& s, void*) -> int16_t {
        MakeStateAfresh(s);
        return Menu(s);
      },
      [](TControlState& s, void* arg) -> int16_t {
        auto* rec = static_cast<TPictureMaskArgRec*>(arg);
        // Looked up in each call, as the state block does not keep the pointer. A missing record
        // or mask falls back to Dummy.
        uint8_t* mask = rec && rec->mask ? rec->mask : &Dummy;
        return ControlStep(s, mask);
      },
      [](TControlState& s, void*) -> int16_t {
        s.state = 0;
        return kResultDone;
      }};
  return RunCmdModes(kModes, mode, state, arg);
}

int16_t CmdPicturePlane(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<TPlaneState, TStatePlace::kAligned> kModes{
      [](TPlaneState& s, void*) -> int16_t {
        MakeStateAfresh(s);
        return PlaneMenu(s);
      },
      [](TPlaneState& s, void* arg) -> int16_t { return PlaneStep(s, static_cast<TPlaneArgRec*>(arg)); },
      [](TPlaneState& s, void*) -> int16_t {
        // State 0 matches no case in PlaneStep, so a further step would only answer done.
        s.state = 0;
        return kResultDone;
      }};
  return RunCmdModes(kModes, mode, state, arg);
}
