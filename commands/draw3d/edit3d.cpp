// The 3D erase, move, copy, rotate and enlarge commands. Move and copy take
// two points (or a typed, a vertical, a z-only or the last displacement), rotate and
// enlarge a centre, then each repeats on selections with the same matrix
// until the user leaves. A copy array that would
// make more than 10,000 copies asks first; the break key stops any walk
// after the current entity, what was done staying as one undo step.
#include "commands/draw3d/edit3d.h"

#include "commands/draw2d/input/coordinput.h"
#include "commands/draw2d/curves/curveunit.h"

#include <cmath>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/libstubs.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/angletext.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/transfer.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/expansion/transform.h"
#include "kernel/database/viewhelp.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/vecmath.h"

// Moves, copies, turns, scales, mirrors and erases selected 3D entities through function-key
// commands built as step machines. A show routine paints the keys and starts an input call, and
// the next run reads the answer from the state according to its step. Apart from erasing, the
// commands reduce the input to a matrix and pass it with the selection to the shared walk, which
// applies it as one undo step and returns a result to report. Points picked in a 3D view are view
// coordinates, so their matrix must go through MatrixIntoView before it touches an entity. The
// settings record is shared by the commands and carries values such as the last displacement from
// one run to the next.
TEdit3DSettings& Edit3DSettings() {
  static TEdit3DSettings k;
  return k;
}

// Replaces m by view, m, inverse view, multiplied in this order: a drawing point is taken into the
// view, changed there and brought back. The product needs the temporary t because m is both input
// and output.
void MatrixIntoView(const TMat4& v, TMat4& m) {
  TMat4 inverse;
  MatrixUnit(inverse);
  MatrixSetInverse(inverse, v);
  TMat4 t;
  MatrixMultiply(v, m, t);
  MatrixMultiply(t, inverse, m);
}

// Without 3D entry the two points only give x and y, and the height typed earlier survives. With a
// previous z of 3, picks at (1,1) and (4,5) give (3,4,3).
TVec3 PickDisplacement(const TVec3& p1, const TVec3& p2, bool threeD, const TVec3& previous) {
  if (threeD) return TVec3{p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
  return TVec3{p2.x - p1.x, p2.y - p1.y, previous.z};
}

int64_t CopyArrayCount(int16_t nx, int16_t ny, int16_t nz, int64_t entities) {
  if (nx < 1 || ny < 1 || nz < 1) return 0;
  // One cell is the original itself, hence the minus one. A 10 by 10 by 10 array of 20 entities
  // makes 999 * 20 = 19980 copies. The cast comes before the product because three 16-bit counts
  // can exceed 32 bits.
  return (int64_t(nx) * ny * nz - 1) * entities;
}

namespace {

// One entity moved in place, or a copy of it made and moved.
// With `unhatch` the hatched flag is off during the transformation and the
// record is written back with it set again.
void TransformOne(TEntRec& e, const TMat4& m, bool unhatch) {
  if (!unhatch) {
    EntTransform(e, m, 1, 1);
    return;
  }
  const uint8_t hatched = e.hatched;
  e.hatched = 0;
  EntTransform(e, m, 0, 1);
  // The flag must be back before EntUpdate, or the entity would be stored as not hatched.
  e.hatched = hatched;
  EntUpdate(e);
}

// Applies the matrix to the entity, or to a fresh copy when keep is set, and leaves the original
// alone in that case. A copy that cannot be made sets failed and returns false, which ends the
// walk; copies made before it stay.
bool ApplyOne(TEntRec& e, const TMat4& m, bool keep, TWalk3DResult& r, bool unhatch = false) {
  if (keep) {
    TEntRec c{};
    if (!EntCopy(e, c, 0)) {
      r.failed = true;
      return false;
    }
    TransformOne(c, m, unhatch);
    EntInheritCadid(c, e);
    UndoNoteAdded(c);
    DrawEnt(c, 1, 0);
  } else {
    // The order matters: the old picture is erased and the old state noted for undo while the
    // record still holds the old geometry. After the transformation neither could be done from
    // this record.
    DrawEnt(e, 0, 0);
    UndoNoteChanged(e);
    TransformOne(e, m, unhatch);
    DrawEnt(e, 1, 0);
  }
  r.lastKind = e.kind;
  ++r.count;
  return true;
}

// Every 3D entity of the scan given to `each` (false ends the walk), the
// break key polled between entities; one undo step.
template <typename Each>
TWalk3DResult Walk(const TEntScan& scan, int16_t label, Each each) {
  TWalk3DResult r;
  UndoBeginStep();
  SetGaugeUsedColour(true);
  LyrsEndLastGroups();
  // Works on its own copy of the scan, so the caller's selection keeps its settings.
  TEntScan walk = scan;
  // Copies made during the walk are added to the same drawing; without this the walk could reach
  // them and copy its own copies.
  ScanSkipAppended(walk);
  ScanUsableLayersOnly(walk);
  TEntRec e{};
  for (TLglAddr a = ScanFirst(walk); !IsNil(a); a = ScanNext(e, walk)) {
    if (!EntGet(e, a)) break;
    // Other entities in the selection are passed over and do not enter the count.
    if (!EntIs3D(e.kind)) continue;
    if (!each(e, r)) break;
    // Polled after the entity is finished, so a break never leaves one half done and the count
    // includes the last one.
    if (CheckUserBreak() != 0) {
      r.stopped = true;
      break;
    }
  }
  // Each break out of the loop ends up here, so the gauge colour is reset and the undo step closed
  // also after a failure or a stop.
  LyrsEndLastGroups();
  SetGaugeUsedColour(false);
  UndoEndStep(label);
  return r;
}

}  // namespace

TWalk3DResult Walk3DTransform(const TEntScan& scan, const TMat4& m, bool keep, int16_t label, bool unhatch) {
  return Walk(scan, label, [&](TEntRec& e, TWalk3DResult& r) { return ApplyOne(e, m, keep, r, unhatch); });
}

void RotateMatrix(const TEdit3DSettings& k, const TVec3& centre, bool clockwise, TMat4& m) {
  // An axis outside 0 to 2 falls back to 2. TurnText uses the same rule, so the info line names
  // the axis that is really turned about.
  const int16_t axis = k.axis >= 0 && k.axis <= 2 ? k.axis : 2;
  const float a = clockwise ? -k.angles[axis] : k.angles[axis];
  MatrixSetRotateAbout(m, centre, axis, a);
}

void EnlargeMatrix(const TEdit3DSettings& k, const TVec3& centre, TMat4& m) {
  MatrixSetScaleAbout(m, centre, k.factors[0], k.factors[1], k.factors[2]);
}

void MirrorMatrix(const TVec3& p1, const TVec3& p2, const TMat4* view, TMat4& m) {
  // The line is turned onto the x axis, y is negated, and both steps are taken back in reverse
  // order. For the line (0,0) to (1,1) the point (1,0) turns by -45 degrees to (0.707,-0.707),
  // flips to (0.707,0.707) and turns back to (0,1). The shift in z cancels out, so heights do not
  // change. Both points at one place would give no direction, so callers rule that out first.
  const float a = float(ArcTan2(double(p2.y) - p1.y, double(p2.x) - p1.x));
  MatrixSetTrans(m, -p1.x, -p1.y, -p1.z);
  MatrixCatRotate(m, 2, -a);
  MatrixCatScale(m, 1, -1, 1);
  MatrixCatRotate(m, 2, a);
  MatrixCatTrans(m, p1.x, p1.y, p1.z);
  if (view) MatrixIntoView(*view, m);
}

bool MirrorLineValid(TEdit3DSettings& k) {
  // The check also changes the settings: the stored coordinates are clamped in place before they
  // are compared.
  for (float& v : k.mirror) v = ClampCoord(v);
  // Sums the distances in x and y, so a stored line whose ends coincide, such as one of all zeros,
  // is not valid and is not offered for reuse.
  return std::fabs(k.mirror[0] - k.mirror[2]) + std::fabs(k.mirror[1] - k.mirror[3]) >= 1e-6f;
}

void InvertFactors(float (&f)[3]) {
  // Turns an enlargement into its opposite, so 2 becomes 0.5 and 0.5 becomes 2. A factor too close
  // to zero to divide by becomes 1, which leaves that axis alone.
  for (float& v : f) v = std::fabs(v) < kMinFactor ? 1.0f : 1.0f / v;
}

TWalk3DResult Walk3DCopyArray(const TEntScan& scan, const TVec3& d, int16_t nx, int16_t ny, int16_t nz,
                              const TMat4* view) {
  return Walk(scan, 3271, [&](TEntRec& e, TWalk3DResult& r) {
    for (int16_t a = 0; a < nx; ++a)
      for (int16_t b = 0; b < ny; ++b)
        for (int16_t c = 0; c < nz; ++c) {
          // The cell 0, 0, 0 is the original, which stays where it is.
          if (a == 0 && b == 0 && c == 0) continue;
          TMat4 m;
          // Offsets are counted from the original and not from the previous copy: with d.x = 5 and
          // three columns the copies stand at 5 and 10. The multiples are taken along the view's
          // axes first and the result is then brought into the drawing.
          MatrixSetTrans(m, a * d.x, b * d.y, c * d.z);
          if (view) MatrixIntoView(*view, m);
          // ApplyOne takes a changeable record, so each cell gets its own duplicate and e stays as
          // it was read.
          TEntRec source = e;
          if (!ApplyOne(source, m, true, r)) return false;
          // Large arrays of one entity stop at the break key between copies too.
          if (CheckUserBreak() != 0) {
            r.stopped = true;
            return false;
          }
        }
    return true;
  });
}

// The selection is delivered into scan, fence and sel after this call has returned, so all three
// must belong to the command's state. Scan and answer are reset first, which drops the previous
// selection.
int16_t Select3D(int16_t prompt, TEntScan& scan, TVec3* fence, TSelectMsgArgRec& sel) {
  ScanInitDefault(scan);
  sel = TSelectMsgArgRec{};
  int16_t result = 0;
  CallSelectEntities(prompt, &scan, fence, result, sel);
  return result;
}

void ShowVectorLength(int16_t msg, const TVec3& d) {
  ShortStr<255> text;
  MsgSet(text, 255, msg);
  MsgAddDis(text, 255, std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
  ShowInfoText(text);
}

void ShowWalkStopped(int32_t count) {
  ShortStr<255> t;
  MsgSet(t, 255, 8751);
  MsgAddInt(t, 255, count);
  ShowInfoText(t);
}

namespace {

// The walk's end report: the kind word for one entity, else the count; a
// stopped walk tells how far it came.
void WalkReport(const TWalk3DResult& r, int16_t kindMsg, bool array) {
  // A failed array reports the failure and then no count, but a stop by the break key is still
  // told with the number reached.
  if (r.failed && array) ReportAddFailed();
  if (r.stopped) {
    ShowWalkStopped(r.count);
    return;
  }
  if (r.failed && array) return;
  // The kind text is passed as an offset from 5000, so 5096 goes in as 96. The count display takes
  // 16 bits, hence the limit of 32767 for larger results.
  if (r.count == 1) ShowEntTypeInfo(int16_t(kindMsg - 5000), r.lastKind);
  else ShowCountInfo(int16_t(r.count > 32767 ? 32767 : r.count));
}

// ---- 1026 ----

struct TErase3DState {
  int16_t step;
  TEntScan scan;
  TVec3 fence[36];
  TSelectMsgArgRec sel;
};

int16_t EraseShow(TErase3DState& s) {
  s.step = 1;
  ShowMenuName(32);
  ClearFunctionKeys();
  SetFunctionKeyMsg(19, 4377, true);
  SetFunctionKeyMsg(20, 3480, true);
  RedrawFunctionKeys();
  const int16_t result = Select3D(-155, s.scan, s.fence, s.sel);
  // Set after Select3D because that function clears the whole record; set earlier, the options
  // would be lost.
  s.sel.option[0] = s.sel.option[1] = 1;
  return result;
}

}  // namespace

int16_t Erase3DCmd(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TErase3DState, TStatePlace::kAligned> kPrompts{
      [](TErase3DState& s, void*) -> int16_t { return EraseShow(s); },
      [](TErase3DState& s) -> int16_t {
        // Coming back from the view command there is no selection to handle, so the prompt is
        // shown again.
        if (s.step != 1) return EraseShow(s);
        if (s.sel.resultKind == 0) {
          SelSetDeleteEnts(8);
          return EraseShow(s);
        }
        const int16_t slot = FnKeyIndex(s.sel.key);
        if (slot == 20) return kResultDone;
        if (slot == 19 && CommandBuilt(kCmdView)) {
          s.step = 2;
          return kCmdView;
        }
        return EraseShow(s);
      },
      nullptr, CmdDrawingOpen};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

// ---- 1027, 1028 ----

namespace {

// kCountX, kCountY and kCountZ must stay consecutive: the prompt number and the next step are
// computed from them.
enum : int16_t {
  kFirst = 1, kSecond = 2, kSelect = 3, kZ = 4, kView = 5, kCountX = 6, kCountY = 7, kCountZ = 8, kAskMany = 9,
  kTyped = 10,
};

// The message numbers in which moving and copying differ. Both commands run the same step machine,
// and the copy flag selects the behaviour that is not just text.
struct TMoveTexts {
  int16_t menu, arrayMenu, first, second, select, distance, reverseLabel, vertLabel, vertInfo, typedLabel, kindMsg,
      undo;
  bool copy;
};
constexpr TMoveTexts kMove{22, 22, 5084, 5085, 5346, 5693, 4697, 4857, 5574, 5669, 5096, 3269, false};
constexpr TMoveTexts kCopy{24, 169, 5153, 5154, 5088, 5694, 3418, 4581, 5575, 4858, 5097, 3271, true};

struct TMove3DState {
  int16_t step, prev;
  TEntScan scan;
  TVec3 fence[36];
  // The displacement stays in the state after a walk, so the next selection is moved by the same
  // amount.
  TVec3 p1, p2, d;
  // The view in which the displacement was given, kept as a copy. A change of view before the
  // entities are selected must not turn the displacement.
  int16_t viewKind;
  TMat4 view;
  uint8_t threeD, array;
  uint8_t typed;  // the displacement was typed: drawing coordinates, never taken into the view
  int16_t count;
  float z;
  TPointArgRec point;
  TSelectMsgArgRec sel;
  TGetLengthKeysArgs length;
  TIntegerKeysArgRec integer;
  TYesNoFlagArgRec yesNo;
};

void RememberView(TMove3DState& s) {
  s.viewKind = CurrentViewKind();
  s.view = WorkingView().active;
}

void DistanceInfo(const TMoveTexts& t, const TVec3& d) { ShowVectorLength(t.distance, d); }

// The remembered view the displacement is taken into; nil when it is in
// drawing coordinates (3D entry, typed, or not a 3D view).
const TMat4* DisplacementView(const TMove3DState& s) {
  // The pointer leads into the state record and is valid only as long as that record.
  return !s.threeD && !s.typed && IsViewKindOne(s.viewKind) ? &s.view : nullptr;
}

// The displacement in drawing coordinates: the start of its typed entry.
TVec3 DrawingDisplacement(const TMove3DState& s) {
  const TMat4* view = DisplacementView(s);
  if (!view) return s.d;
  TMat4 inverse;
  MatrixUnit(inverse);
  MatrixSetInverse(inverse, *view);
  // A vector: the image of its end less the image of the origin.
  TVec3 end = s.d, origin{};
  MatrixTransformCopy(end, inverse);
  MatrixTransformCopy(origin, inverse);
  return TVec3{end.x - origin.x, end.y - origin.y, end.z - origin.z};
}

// OnKey checks most of these conditions again, since a key can arrive without being offered. A
// change to when a key is shown usually needs the same change there.
void Keys(const TMoveTexts& t, TMove3DState& s) {
  ShowMenuName(s.array ? t.arrayMenu : t.menu);
  ClearFunctionKeys();
  const bool early = s.step == kFirst || s.step == kSecond;
  if (s.step != kFirst) SetFunctionKeyMsg(8, t.copy ? 3412 : 3412, true);
  if (s.step == kSelect) SetFunctionKeyMsg(9, t.reverseLabel, true);
  if (!t.copy) SetToggleKeyMsg(10, 3828, Edit3DSettings().keepOnMove != 0, true);
  if (t.copy && s.step == kFirst && CommandBuilt(3010)) SetFunctionKeyMsg(10, 6600, true);
  if (!s.threeD) SetFunctionKeyMsg(11, 4413, true);
  if (early && !s.threeD) SetFunctionKeyMsg(12, t.vertLabel, true);
  if (early) SetFunctionKeyMsg(13, 3870, true);
  // Shift+F4, the typed displacement, is offered whenever the input is
  // built: the rule shows it only under a kernel word that it does not name.
  // Its labels are 5669 and 4858; the listed 3423 is another text.
  if (CommandBuilt(kCmdCoordInput)) SetFunctionKeyMsg(14, t.typedLabel, true);
  if (t.copy && s.step == kFirst && !s.array) SetFunctionKeyMsg(15, 3416, true);
  if (s.step == kFirst) SetToggleKeyMsg(17, 4499, s.threeD != 0, true);
  SetFunctionKeyMsg(19, 4377, true);
  SetFunctionKeyMsg(20, 3480, true);
  RedrawFunctionKeys();
}

int16_t Show(const TMoveTexts& t, TMove3DState& s) {
  Keys(t, s);
  int16_t result = 0;
  switch (s.step) {
    case kFirst:
    case kSecond: {
      DragClear();
      if (s.step == kSecond) {
        DragState().DragRubberLine = 1;
        DragState().DragBase = KernelGlobals->RefPoint = s.p1;
      }
      PromptMsg(s.step == kFirst ? t.first : t.second);
      s.point = TPointArgRec{};
      // With 3D entry on, the point comes from the coordinate input when that command is built,
      // and otherwise from the ordinary point prompt.
      if (s.threeD && CommandBuilt(kCmdCoordInput)) CallCoordInput(s.point, result);
      else CallGetPoint(4, s.point, result);
      return result;
    }
    case kSelect:
      DragClear();
      // The selection prompt is passed as 5000 minus the message number, so 5346 becomes -346.
      return Select3D(int16_t(5000 - t.select), s.scan, s.fence, s.sel);
    case kTyped:
      DragClear();
      s.point = TPointArgRec{};
      // The typed entry starts from the current displacement, which is first turned from view into
      // drawing coordinates because the answer is taken as drawing coordinates.
      CallCoordVector(DrawingDisplacement(s), s.point, result);
      return result;
    case kZ:
      PromptMsg(5086);
      s.z = s.d.z;
      s.length = TGetLengthKeysArgs{};
      CallGetLengthKeys(0, &s.z, 0, s.length, result);
      return result;
    case kCountX:
    case kCountY:
    case kCountZ: {
      TEdit3DSettings& k = Edit3DSettings();
      PromptMsg(int16_t(5568 + s.step - kCountX));
      s.count = s.step == kCountX ? k.nx : s.step == kCountY ? k.ny : k.nz;
      s.integer = TIntegerKeysArgRec{};
      CallGetIntegerKeys(0, &s.count, 4, 1, s.integer, result);
      return result;
    }
    case kAskMany:
      PromptMsg(8750);
      // Cleared first, so that only an explicit yes starts the large array.
      s.yesNo.answer = 0;
      CallAskYesNoFlag(0, s.yesNo, result);
      return result;
    default: return kResultDone;
  }
}

// The matrix of the displacement, taken into the remembered view.
void DisplacementMatrix(const TMove3DState& s, TMat4& m) {
  MatrixSetTrans(m, s.d.x, s.d.y, s.d.z);
  if (const TMat4* view = DisplacementView(s)) MatrixIntoView(*view, m);
}

// Counts with the same layer and 3D rules as the walk, so the size compared with the limit matches
// what the walk would handle.
int64_t Count3D(const TEntScan& scan) {
  TEntScan walk = scan;
  ScanUsableLayersOnly(walk);
  int64_t n = 0;
  TEntRec e{};
  for (TLglAddr a = ScanFirst(walk); !IsNil(a); a = ScanNext(e, walk)) {
    if (!EntGet(e, a)) break;
    if (EntIs3D(e.kind)) ++n;
  }
  return n;
}

void RunWalk(const TMoveTexts& t, TMove3DState& s) {
  Edit3DSettings().lastMove = s.d;
  if (t.copy && s.array) {
    const TEdit3DSettings& k = Edit3DSettings();
    // The array gets the plain displacement and the view separately, because the multiples per
    // axis have to be formed before the view is applied.
    WalkReport(Walk3DCopyArray(s.scan, s.d, k.nx, k.ny, k.nz, DisplacementView(s)), t.kindMsg, true);
    return;
  }
  TMat4 m;
  DisplacementMatrix(s, m);
  // With the keep setting on, a move leaves the original in place and places a copy, still under
  // the undo label of the move.
  const bool keep = t.copy || Edit3DSettings().keepOnMove;
  WalkReport(Walk3DTransform(s.scan, m, keep, t.undo), t.kindMsg, false);
}

int16_t OnKey(const TMoveTexts& t, TMove3DState& s, int16_t key) {
  TEdit3DSettings& k = Edit3DSettings();
  const int16_t slot = FnKeyIndex(key);
  const bool early = s.step == kFirst || s.step == kSecond;
  switch (slot) {
    case 8:
      if (s.step != kFirst) s.step = kFirst;
      break;
    case 9:
      if (s.step == kSelect) {
        // The reversed displacement is also stored as the last one, so recalling it later gives
        // the new direction.
        s.d = TVec3{-s.d.x, -s.d.y, -s.d.z};
        k.lastMove = s.d;
        InfoMsg(5152);
      }
      break;
    case 10:
      if (!t.copy) ToggleInfoMsg(k.keepOnMove, 5603, 5604);
      else if (s.step == kFirst && CommandBuilt(3010)) {
        s.prev = s.step;
        // Marks the return from command 3010; the step function treats it like the return from the
        // view and restores the previous step.
        s.step = 100;
        return 3010;
      }
      break;
    case 11:
      if (!s.threeD) {
        s.prev = s.step;
        s.step = kZ;
      }
      break;
    case 12:
      if (early && !s.threeD) {
        // Only the height typed earlier remains, so the entities move along z of the view that is
        // remembered here.
        s.d.x = s.d.y = 0;
        s.typed = 0;
        RememberView(s);
        InfoMsg(t.vertInfo);
        s.step = kSelect;
      }
      break;
    case 13:
      if (early) {
        s.d = k.lastMove;
        s.typed = 0;
        DistanceInfo(t, s.d);
        s.step = kSelect;
      }
      break;
    case 14:
      if (CommandBuilt(kCmdCoordInput)) {
        s.prev = s.step;
        s.step = kTyped;
      }
      break;
    case 15:
      if (t.copy && s.step == kFirst && !s.array) s.array = 1;
      break;
    case 17:
      if (s.step == kFirst) ToggleInfoMsg(s.threeD, 5385, 5386);
      break;
    case 19:
      if (CommandBuilt(kCmdView)) {
        s.prev = s.step;
        s.step = kView;
        return kCmdView;
      }
      break;
    case 20:
      // At the first prompt this key leaves the command, and at the other prompts it goes back to
      // the first point.
      if (s.step == kFirst) return kResultDone;
      s.step = kFirst;
      break;
    default: break;
  }
  return Show(t, s);
}

int16_t MoveOrCopyStep(TMove3DState& s, const TMoveTexts* texts) {
  const TMoveTexts& t = *texts;
  TEdit3DSettings& k = Edit3DSettings();
  // The side inputs are handled before the point and selection records are read, because those
  // still hold the key that opened the side input.
  switch (s.step) {
    case kView:
    case 100: s.step = s.prev; return Show(t, s);
    case kZ:
      s.d.z = s.z;
      k.lastMove = s.d;
      DistanceInfo(t, s.d);
      s.step = s.prev;
      return Show(t, s);
    case kCountX:
    case kCountY:
    case kCountZ: {
      // Counts below 1 are raised to 1, which means a single layer along that axis, so the array
      // size never drops to zero cells.
      const int16_t n = s.count < 1 ? 1 : s.count;
      (s.step == kCountX ? k.nx : s.step == kCountY ? k.ny : k.nz) = n;
      // Runs from x through y to z and then on to the selection.
      s.step = int16_t(s.step == kCountZ ? int16_t(kSelect) : s.step + 1);
      return Show(t, s);
    }
    case kAskMany:
      // Any answer but 1 skips the walk; both ways the command asks for a new selection with the
      // same displacement.
      if (s.yesNo.answer == 1) RunWalk(t, s);
      s.step = kSelect;
      return Show(t, s);
    case kTyped:
      DragClear();
      if (s.point.resultKind != 0) {
        s.step = s.prev;  // left without a vector: back where it was
        return Show(t, s);
      }
      s.d = s.point.point;
      s.typed = 1;
      k.lastMove = s.d;
      DistanceInfo(t, s.d);
      s.step = t.copy && s.array ? kCountX : kSelect;
      return Show(t, s);
    default: break;
  }
  if (s.step == kSelect) {
    if (s.sel.resultKind != 0) return OnKey(t, s, s.sel.key);
    // The selection is counted before anything is changed, so the question comes ahead of the
    // first copy.
    if (t.copy && s.array &&
        CopyArrayCount(k.nx, k.ny, k.nz, Count3D(s.scan)) > kCopyArrayAskAbove) {
      ShortStr<255> text;
      MsgSet(text, 255, 8752);
      MsgAddInt(text, 255, int32_t(CopyArrayCount(k.nx, k.ny, k.nz, Count3D(s.scan))));
      ShowInfoText(text);
      s.step = kAskMany;
      return Show(t, s);
    }
    RunWalk(t, s);
    return Show(t, s);
  }
  DragClear();
  if (s.point.resultKind != 0) return OnKey(t, s, s.point.keyCode);
  if (s.step == kFirst) {
    s.p1 = s.point.point;
    s.step = kSecond;
    return Show(t, s);
  }
  s.p2 = s.point.point;
  s.d = PickDisplacement(s.p1, s.p2, s.threeD != 0, s.d);
  s.typed = 0;
  // With 3D entry the points are drawing coordinates already, so no view is needed for them.
  if (!s.threeD) RememberView(s);
  k.lastMove = s.d;
  DistanceInfo(t, s.d);
  s.step = t.copy && s.array ? kCountX : kSelect;
  return Show(t, s);
}

// The command's texts ride as the frame's argument record.
int16_t MoveOrCopy(const TMoveTexts& t, uint8_t mode, void* state) {
  static constexpr TCmdArgPrompts<TMove3DState, const TMoveTexts, TStatePlace::kAligned> kPrompts{
      [](TMove3DState& s, const TMoveTexts* t) -> int16_t {
        s.step = kFirst;
        RememberView(s);
        return Show(*t, s);
      },
      MoveOrCopyStep, [](TMove3DState&, const TMoveTexts*) { DragClear(); },
      [](const TMoveTexts*) { return Dwg() != nullptr; }, true};
  // The frame takes a changeable pointer, hence the cast. The tables are constants that live for
  // the whole run, and the callbacks read them through a pointer to const.
  return RunCmdArgPrompts(kPrompts, mode, state, const_cast<TMoveTexts*>(&t));
}

}  // namespace

int16_t Move3DCmd(uint8_t mode, void* state, void*) { return MoveOrCopy(kMove, mode, state); }
int16_t Copy3DCmd(uint8_t mode, void* state, void*) { return MoveOrCopy(kCopy, mode, state); }

// ---- 1029, 1030 ----

namespace {

// kValueX to kValueZ must follow each other: subtracting kValueX gives the index into the angles
// or factors, and keys 12 to 17 are mapped onto them by adding.
enum : int16_t { kCentre = 1, kPick = 2, kPickView = 3, kHeight = 4, kValueX = 5, kValueY = 6, kValueZ = 7 };

struct TTurnTexts {
  int16_t menu, centre, select, height, heightInfo, value, back, kindMsg, undo;
  bool enlarge;
};
constexpr TTurnTexts kRotate{26, 5157, 5136, 5156, 5107, 5158, 3407, 5099, 3273, false};
constexpr TTurnTexts kEnlarge{10, 5140, 5145, 5138, 5101, 5142, 3410, 5137, 3257, true};

struct TTurn3DState {
  int16_t step, prev;
  TEntScan scan;
  TVec3 fence[36];
  int16_t viewKind;
  TMat4 view;
  TVec3 centre;
  // One buffer for the height, the angle and the factor; the step tells which of them it holds
  // when the answer comes back.
  float value;
  uint8_t textShown;  // the angle or factor text is on the info line already
  TPointArgRec point;
  TSelectMsgArgRec sel;
  TGetLengthKeysArgs length;
  TAngleKeysArgRec angle;
  TRealKeysArgRec real;
};

// The angle of the chosen axis, or the three factors, on the info line.
void TurnText(const TTurnTexts& t, TTurn3DState& s) {
  const TEdit3DSettings& k = Edit3DSettings();
  ShortStr<255> text;
  if (t.enlarge) {
    MsgSet(text, 255, 5106);
    MsgAddReal(text, 255, k.factors[0]);
    MsgAdd(text, 255, 5320);
    MsgAddReal(text, 255, k.factors[1]);
    MsgAdd(text, 255, 5321);
    MsgAddReal(text, 255, k.factors[2]);
  } else {
    const int16_t axis = k.axis >= 0 && k.axis <= 2 ? k.axis : 2;
    MsgSet(text, 255, int16_t(5402 + axis));
    ShortStr<64> a;
    FormatAngle(a, 64, true, true, k.angles[axis]);
    MsgAddStr(text, 255, a.view());
  }
  ShowInfoText(text);
  s.textShown = 1;
}

void TurnKeys(const TTurnTexts& t, const TTurn3DState& s) {
  const TEdit3DSettings& k = Edit3DSettings();
  ShowMenuName(t.menu);
  ClearFunctionKeys();
  if (s.step != kCentre) SetFunctionKeyMsg(8, t.back, true);
  if (t.enlarge) {
    SetFunctionKeyMsg(9, 4699, true);
    SetToggleKeyMsg(10, 4856, k.keepOnEnlarge != 0, true);
    for (int16_t i = 0; i < 3; ++i) SetFunctionKeyMsg(int16_t(12 + i), int16_t(4424 + i), true);
    SetFunctionKeyMsg(15, 4859, true);
    SetFunctionKeyMsg(16, 4428, true);
    SetFunctionKeyMsg(17, 4429, true);
  } else {
    SetFunctionKeyMsg(9, 3411, true);
    SetToggleKeyMsg(10, 4854, k.keepOnRotate != 0, true);
    for (int16_t i = 0; i < 3; ++i) SetToggleKeyMsg(int16_t(12 + i), int16_t(4419 + i), k.axis == i, true);
    for (int16_t i = 0; i < 3; ++i) SetFunctionKeyMsg(int16_t(15 + i), int16_t(4416 + i), true);
  }
  SetFunctionKeyMsg(11, 4422, true);
  SetFunctionKeyMsg(19, 4377, true);
  SetFunctionKeyMsg(20, 3480, true);
  RedrawFunctionKeys();
}

int16_t TurnShow(const TTurnTexts& t, TTurn3DState& s) {
  TurnKeys(t, s);
  // Shown once when the command starts. Later changes of axis, angle or factor call TurnText
  // themselves, so repeated prompts do not overwrite other messages.
  if (!s.textShown && (s.step == kCentre || s.step == kPick)) TurnText(t, s);
  int16_t result = 0;
  const TEdit3DSettings& k = Edit3DSettings();
  switch (s.step) {
    case kCentre:
      DragClear();
      PromptMsg(t.centre);
      s.point = TPointArgRec{};
      CallGetPoint(4, s.point, result);
      return result;
    case kPick:
      DragClear();
      return Select3D(int16_t(5000 - t.select), s.scan, s.fence, s.sel);
    case kHeight:
      PromptMsg(t.height);
      s.value = s.centre.z;
      s.length = TGetLengthKeysArgs{};
      CallGetLengthKeys(0, &s.value, 0, s.length, result);
      return result;
    case kValueX:
    case kValueY:
    case kValueZ: {
      const int i = s.step - kValueX;
      if (t.enlarge) {
        PromptMsg(int16_t(t.value + i));
        s.value = k.factors[i];
        s.real = TRealKeysArgRec{};
        CallGetRealKeys(0, 0, &s.value, 0, s.real, result);
      } else {
        s.value = k.angles[i];
        s.angle = TAngleKeysArgRec{};
        CallGetAngleKeys(int16_t(t.value + i), &s.value, 1, s.angle, result);
      }
      return result;
    }
    default: return kResultDone;
  }
}

void TurnRememberView(TTurn3DState& s) {
  s.viewKind = CurrentViewKind();
  s.view = WorkingView().active;
}

void TurnWalk(const TTurnTexts& t, const TTurn3DState& s) {
  const TEdit3DSettings& k = Edit3DSettings();
  TMat4 m;
  if (t.enlarge) EnlargeMatrix(k, s.centre, m);
  else RotateMatrix(k, s.centre, KernelGlobals && KernelGlobals->AngleClockwise >= 1, m);
  // The centre was picked in the remembered view, so the turn or scaling is built in that view's
  // coordinates and then converted for the drawing.
  if (IsViewKindOne(s.viewKind)) MatrixIntoView(s.view, m);
  const bool keep = t.enlarge ? k.keepOnEnlarge != 0 : k.keepOnRotate != 0;
  WalkReport(Walk3DTransform(s.scan, m, keep, t.undo, t.enlarge), t.kindMsg, false);
}

int16_t TurnTo(TTurn3DState& s, int16_t step) {
  s.prev = s.step;
  s.step = step;
  return step;
}

// Keys 12 to 17 depend on the command: rotating uses 12 to 14 to choose the axis and 15 to 17 to
// enter an angle, enlarging uses 12 to 14 to enter a factor and 15 to 17 for presets.
int16_t TurnOnKey(const TTurnTexts& t, TTurn3DState& s, int16_t key) {
  TEdit3DSettings& k = Edit3DSettings();
  const int16_t slot = FnKeyIndex(key);
  switch (slot) {
    case 8: s.step = kCentre; break;
    case 9:
      if (t.enlarge) {
        InvertFactors(k.factors);
        TurnText(t, s);
      } else {
        // All three angles change sign, not only that of the chosen axis.
        for (float& a : k.angles) a = -a;
        InfoMsg(5141);
      }
      break;
    case 10:
      if (t.enlarge) ToggleInfoMsg(k.keepOnEnlarge, 5432, 5433);
      else ToggleInfoMsg(k.keepOnRotate, 5190, 5191);
      break;
    case 11: TurnTo(s, kHeight); break;
    case 12:
    case 13:
    case 14:
      if (t.enlarge) TurnTo(s, int16_t(kValueX + slot - 12));
      else {
        k.axis = int16_t(slot - 12);
        TurnText(t, s);
      }
      break;
    case 15:
    case 16:
    case 17:
      if (t.enlarge) {
        // The presets set the three factors together, to 1, 2 or 0.5.
        const float f = slot == 15 ? 1.0f : slot == 16 ? 2.0f : 0.5f;
        k.factors[0] = k.factors[1] = k.factors[2] = f;
        // An angle entered for another axis does not choose that axis; keys 12 to 14 alone do
        // this.
        TurnText(t, s);
      } else TurnTo(s, int16_t(kValueX + slot - 15));
      break;
    case 19:
      if (CommandBuilt(kCmdView)) {
        TurnTo(s, kPickView);
        return kCmdView;
      }
      ShowCommandUnavailable(kCmdView);
      break;
    case 20:
      if (s.step == kCentre) return kResultDone;
      s.step = kCentre;
      break;
    default: break;
  }
  return TurnShow(t, s);
}

int16_t RotateOrEnlargeStep(TTurn3DState& s, const TTurnTexts* texts) {
  const TTurnTexts& t = *texts;
  TEdit3DSettings& k = Edit3DSettings();
  switch (s.step) {
    case kPickView: s.step = s.prev; return TurnShow(t, s);
    case kHeight: {
      s.centre.z = s.value;
      ShortStr<255> text;
      MsgSet(text, 255, t.heightInfo);
      MsgAddDis(text, 255, s.centre.z);
      ShowInfoText(text);
      s.step = s.prev;
      return TurnShow(t, s);
    }
    case kValueX:
    case kValueY:
    case kValueZ: {
      const int i = s.step - kValueX;
      // Only the size is checked, so -2 is accepted while a factor near zero is refused with a
      // message and the old one stays.
      if (t.enlarge && std::fabs(s.value) < kMinFactor) InfoMsg(5139);
      else {
        (t.enlarge ? k.factors[i] : k.angles[i]) = s.value;
        TurnText(t, s);
      }
      s.step = s.prev;
      return TurnShow(t, s);
    }
    case kPick:
      if (s.sel.resultKind != 0) return TurnOnKey(t, s, s.sel.key);
      // The step stays at the selection, so further entities can be handled with the same centre
      // and values.
      TurnWalk(t, s);
      return TurnShow(t, s);
    default: break;
  }
  DragClear();
  if (s.point.resultKind != 0) return TurnOnKey(t, s, s.point.keyCode);
  // Only x and y come from the pick. The height stays at the current base set on entry or at the
  // value typed with key 11.
  s.centre.x = s.point.point.x;
  s.centre.y = s.point.point.y;
  TurnRememberView(s);
  s.step = kPick;
  return TurnShow(t, s);
}

// The command's texts ride as the frame's argument record.
int16_t RotateOrEnlarge(const TTurnTexts& t, uint8_t mode, void* state) {
  static constexpr TCmdArgPrompts<TTurn3DState, const TTurnTexts, TStatePlace::kAligned> kPrompts{
      [](TTurn3DState& s, const TTurnTexts* t) -> int16_t {
        s.step = kCentre;
        s.centre.z = KernelGlobals ? KernelGlobals->CurBase : 0;
        TurnRememberView(s);
        return TurnShow(*t, s);
      },
      RotateOrEnlargeStep, [](TTurn3DState&, const TTurnTexts*) { DragClear(); },
      [](const TTurnTexts*) { return Dwg() != nullptr; }, true};
  return RunCmdArgPrompts(kPrompts, mode, state, const_cast<TTurnTexts*>(&t));
}

}  // namespace

int16_t Rotate3DCmd(uint8_t mode, void* state, void*) { return RotateOrEnlarge(kRotate, mode, state); }
int16_t Enlarge3DCmd(uint8_t mode, void* state, void*) { return RotateOrEnlarge(kEnlarge, mode, state); }

// ---- 1044 ----

namespace {

enum : int16_t { kLine1 = 1, kLine2 = 2, kMirrorPick = 3, kMirrorView = 4 };

struct TMirror3DState {
  int16_t step, prev;
  TEntScan scan;
  TVec3 fence[36];
  TVec3 p1, p2;
  int16_t viewKind;
  TMat4 view;
  uint8_t lineShown;
  TPointArgRec point;
  TSelectMsgArgRec sel;
};

const TMat4* MirrorView(const TMirror3DState& s) { return IsViewKindOne(s.viewKind) ? &s.view : nullptr; }

// The mirror line as a dashed 3D line of the highlight colour, drawn (1) or
// erased (0).
void MirrorLineDraw(TMirror3DState& s, int16_t mode) {
  // Nothing is done when the line is already in the wanted state, so callers may ask for either
  // state at any time without drawing or erasing it twice.
  if (mode == (s.lineShown ? 1 : 0)) return;
  TEntRec e{};
  EntInit(e, VXEntLn3);
  e.lin.pt1 = s.p1;
  e.lin.pt2 = s.p2;
  // The two points are view coordinates in a 3D view, while DrawEnt gets drawing coordinates, so
  // they go through the inverse view first.
  if (MirrorView(s)) {
    TMat4 inverse;
    MatrixUnit(inverse);
    MatrixSetInverse(inverse, s.view);
    MatrixTransformCopy(e.lin.pt1, inverse);
    MatrixTransformCopy(e.lin.pt2, inverse);
  }
  e.color = 8;
  e.linetype = 3;
  e.width = 1;
  // The dash length is converted from screen size, so it follows the zoom in force at the moment
  // of drawing.
  e.factor = ScreenToDwgLen(16);
  e.ovrshut = 0;
  DrawEnt(e, mode, 0);
  s.lineShown = uint8_t(mode);
}

int16_t MirrorShow(TMirror3DState& s) {
  TEdit3DSettings& k = Edit3DSettings();
  ShowMenuName(28);
  ClearFunctionKeys();
  if (s.step == kLine1 && MirrorLineValid(k)) SetFunctionKeyMsg(5, 4290, true);
  if (s.step != kLine1) SetFunctionKeyMsg(8, 4862, true);
  SetToggleKeyMsg(10, 4855, k.keepOnMirror != 0, true);
  SetFunctionKeyMsg(19, 4377, true);
  SetFunctionKeyMsg(20, 3480, true);
  RedrawFunctionKeys();
  int16_t result = 0;
  DragClear();
  if (s.step == kMirrorPick) {
    MirrorLineDraw(s, 1);
    return Select3D(-443, s.scan, s.fence, s.sel);
  }
  if (s.step == kLine2) {
    DragState().DragRubberLine = 1;
    DragState().DragBase = KernelGlobals->RefPoint = s.p1;
  }
  PromptMsg(s.step == kLine1 ? 5439 : 5440);
  s.point = TPointArgRec{};
  CallGetPoint(4, s.point, result);
  return result;
}

// The line given: the view remembered and the line stored as the last one.
void MirrorLineGiven(TMirror3DState& s) {
  TEdit3DSettings& k = Edit3DSettings();
  s.viewKind = CurrentViewKind();
  s.view = WorkingView().active;
  // Only x and y of the line are kept for reuse; the height has no effect on the mirroring.
  k.mirror[0] = s.p1.x, k.mirror[1] = s.p1.y, k.mirror[2] = s.p2.x, k.mirror[3] = s.p2.y;
  s.step = kMirrorPick;
}

int16_t MirrorOnKey(TMirror3DState& s, int16_t key) {
  TEdit3DSettings& k = Edit3DSettings();
  switch (FnKeyIndex(key)) {
    case 5:
      if (s.step == kLine1 && MirrorLineValid(k)) {
        // Recalls the stored line at height 0 and takes it in the current view, not in the view
        // where it was first drawn.
        s.p1 = TVec3{k.mirror[0], k.mirror[1], 0};
        s.p2 = TVec3{k.mirror[2], k.mirror[3], 0};
        MirrorLineGiven(s);
      }
      break;
    case 8: s.step = kLine1; break;
    case 10: ToggleInfoMsg(k.keepOnMirror, 5441, 5442); break;
    case 19:
      if (CommandBuilt(kCmdView)) {
        s.prev = s.step;
        s.step = kMirrorView;
        return kCmdView;
      }
      ShowCommandUnavailable(kCmdView);
      break;
    case 20:
      if (s.step == kLine1) return kResultDone;
      s.step = kLine1;
      break;
    default: break;
  }
  return MirrorShow(s);
}

}  // namespace

// Without a drawing Enter and Step only clear the drag; Leave takes the
// mirror line away as well.
int16_t Mirror3DCmd(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TMirror3DState, TStatePlace::kAligned> kPrompts{
      [](TMirror3DState& s, void*) -> int16_t {
        if (!Dwg()) return DragClear(), kResultDone;
        s.step = kLine1;
        return MirrorShow(s);
      },
      [](TMirror3DState& s) -> int16_t {
        if (!Dwg()) return DragClear(), kResultDone;
        if (s.step == kMirrorView) {
          s.step = s.prev;
          return MirrorShow(s);
        }
        if (s.step == kMirrorPick) {
          // The line is erased before a key or the walk is handled, while its points and view are
          // still those it was drawn with. MirrorShow draws it again if the command stays at the
          // selection.
          MirrorLineDraw(s, 0);
          if (s.sel.resultKind != 0) return MirrorOnKey(s, s.sel.key);
          TMat4 m;
          MirrorMatrix(s.p1, s.p2, MirrorView(s), m);
          WalkReport(Walk3DTransform(s.scan, m, Edit3DSettings().keepOnMirror != 0, 3275), 5028, false);
          return MirrorShow(s);
        }
        DragClear();
        if (s.point.resultKind != 0) return MirrorOnKey(s, s.point.keyCode);
        if (s.step == kLine1) {
          s.p1 = s.point.point;
          s.step = kLine2;
          return MirrorShow(s);
        }
        s.p2 = s.point.point;
        // Two picks at one place give no line: the second point is asked again.
        if (std::fabs(s.p1.x - s.p2.x) + std::fabs(s.p1.y - s.p2.y) < 1e-6f) return MirrorShow(s);
        // From here the line is fixed, so later selections are mirrored in it until a key returns
        // to the first point.
        MirrorLineGiven(s);
        return MirrorShow(s);
      },
      [](TMirror3DState& s) {
        MirrorLineDraw(s, 0);
        DragClear();
      }};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

void RegisterEdit3DCommands() {
  static const TCmdEntry kTable[] = {{1026, &Erase3DCmd}, {1027, &Move3DCmd}, {1028, &Copy3DCmd},
                                     {1029, &Rotate3DCmd}, {1030, &Enlarge3DCmd}, {1044, &Mirror3DCmd}, {1045, &Stretch3DCmd}};
  // The number of entries is taken from the table itself, so a new command needs only its own line
  // there.
  RegisterCommands(kTable, int(sizeof kTable / sizeof kTable[0]));
}
