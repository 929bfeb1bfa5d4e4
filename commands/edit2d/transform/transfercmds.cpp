// Move and copy onto a layer (576, 577), copy by vector (501) and the
// rectangular and polar arrays (513, 514).
#include <cmath>
#include <new>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/dbstubs.h"
#include "shell/fnkeys.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/select/selectcmds.h"
#include "commands/edit2d/select/selfilter.h"
#include "commands/edit2d/transform/transformcmds.h"
#include "commands/edit2d/transform/transfertrace.h"
#include "commands/edit2d/transform/xformkit.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/database/transfer.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/transform.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/walljoin.h"

namespace {
// Numbers of selection sets shared by the commands here, so each run clears the ones it fills
// before use. The set kSetWalls can outlive a run: 501 leaves its walls there and offers a key
// while the set is not empty.
constexpr int16_t kSetSources = 9, kSetWalls = 12, kSetWork = 14, kSetOne = 15;

// Returns a reference, so the same call reads the stored vector and, on the left of an assignment,
// replaces it in the current drawing. With no drawing, reads and writes go to the function's own
// static, which starts as zero but keeps whatever is written to it.
TVec3& LastVector() {
  static TVec3 none{0, 0, 0};
  return Dwg() ? Dwg()->LastMoveVector : none;
}

void WallsOfSetInto(int16_t from, int16_t to) {
  ForEachInSet(from, [&](TEntRec& e) {
    if (e.kind == VXEntWall) SelSetAdd(to, e);
  });
}

void RedrawWallsOf(int16_t set, int16_t mode) {
  ForEachInSet(set, [&](TEntRec& e) {
    if (e.kind == VXEntWall) DrawEnt(e, mode, 0);
  });
}

// The count in its Czech forms: 1 prvek vytvořen, 2 to 4 prvky vytvořeny,
// 0 and 5 or more prvků vytvořeno.
std::string CountWord(int32_t n) { return EditMsg(PluralMsg(n, 132, 8931, 133)); }

void ShowCopyCount(int32_t n) {
  EditInfoText(std::to_string(n) + CountWord(n) + " " + EditMsg(PluralMsg(n, 8996, 8997, 1600)));
}

// Counts as one layer when no drawing is open, so keys guarded by a count above 1 stay hidden.
int LayerCount() { return Dwg() ? Dwg()->layerCount : 1; }
}  // namespace

// ---- 576, 577 ------------------------------------------------------------------------------

namespace {
enum : int32_t { kLtDone = 0, kLtLayer = 1, kLtSelect = 2, kLtFirst = 3, kLtSecond = 4 };

// Kept between steps of 576 and 577. The field start stays 1 until a layer has been accepted and
// decides where leaving the layer choice leads. The layer and v are reused for each further
// selection until they are changed.
struct TLayerXferState {
  int32_t state;
  TVec3 first;
  TVec3 v;
  TLglAddr layer;
  TEntScan scan;
  TVec3 fence[36];
  uint8_t start;
  TSelectLayerArgRec lyr;
  TSelectMsgArgRec sel;
  TPointArgRec pt;
};

// All that differs between the two commands: the copy flag, the message numbers of the four
// prompts, and the label under which the undo step is closed.
struct TLayerXferKind {
  bool copy;
  int16_t layerPrompt, selPrompt, firstPrompt, secondPrompt, label;
};
constexpr TLayerXferKind kMove{false, 353, 356, 350, 351, 3415};
constexpr TLayerXferKind kCopy{true, 352, 355, 344, 345, 3423};

// The copy takes the selection again as it was made, through the filter's
// transfer test when the filter is active.
void RescanForCopy(TEntScan& scan) {
  // Works on the scan already filled by the selection and adds the flags that match how it was
  // made. A selection from a set drops the area, group and single flags, so the set alone decides
  // what is walked.
  const TEditSettings es = EditSettingsGet();
  const TSelectionFlags& f = SelectionFlags();
  if (f.fromSet) {
    scan.window = scan.polygon = scan.group = scan.single = 0;
  } else if (es.selMode == 1) {
    scan.single = 1;
  } else if (es.selMode == 0) {
    scan.group = 1;
  } else if (!f.all) {
    // A polygon needs at least three points; with two the flag becomes 0. Any other area kind is
    // taken as a window, but not while the axes are rotated, when window is set to 0.
    if (SelAreaKindGet() == 3) scan.polygon = scan.polyCount >= 3;
    else scan.window = !(KernelGlobals && KernelGlobals->AxesRotated);
  }
  // Crossing is added if the settings ask for it and is not cleared here otherwise.
  if (es.crossing) scan.crossing = 1;
}

// Works in two passes: the selection is first gathered into kSetOne, and then that set is scanned
// for the transfer. The walk over the drawing is therefore finished before any entity is moved or
// copied. The filter applies to copying alone.
void TransferSelection(TLayerXferState& s, const TLayerXferKind& k) {
  SelSetClear(kSetOne);
  SelSetClear(kSetWalls);
  TSelFilter f;
  const bool filter = k.copy && SelFilterActiveGet();
  if (filter) SelFilterGet(f);
  // Iterates on a copy, so the scan in the state keeps its starting position.
  TEntScan walk = s.scan;
  TEntRec e{};
  for (TLglAddr a = ScanFirst(walk); !IsNil(a); a = ScanNext(e, walk)) {
    // ScanNext goes on from the entity just read into e, so the walk has to stop when a read
    // fails.
    if (!EntGet(e, a)) break;
    if (!filter || SelFilterTestTransfer(e, f)) SelSetAdd(kSetOne, e);
  }
  // Counted before the transfer, so the message and the trace give the number of entities
  // gathered, not the done counter that the transfer fills.
  const int32_t n = SelSetCount(kSetOne);
  // Everything up to UndoEndStep, the repair of wall junctions included, falls into one undo step.
  UndoBeginStep();
  // For a move the selected walls are noted beforehand, so that their junctions are among those
  // repaired afterwards.
  if (!k.copy) WallsOfSetInto(kSetOne, kSetWalls);
  TEntScan set15;
  ScanInit(set15);
  ScanSetSelection(set15, kSetOne);
  int32_t done = 0;
  int16_t brk = 0;
  uint8_t lone = 0;
  ScanTransferEnts(set15, s.v, s.layer, k.copy ? 1 : 0, kSetWalls, done, brk, lone);
  EditEndLastGroups();
  WallsFixJunctionsInSet(kSetWalls);
  // Copying to a layer that is switched off needs the walls redrawn: first the collected ones in
  // mode 0, then the sources in mode 1. The order matters where a wall is in both sets, since the
  // sources must be drawn last.
  if (k.copy && !LyrIsOn(s.layer)) {
    RedrawWallsOf(kSetWalls, 0);
    RedrawWallsOf(kSetOne, 1);
  }
  UndoEndStep(k.label);
  TransferTrace(k.copy ? kCmdLayerCopy : kCmdLayerMove, s.v, n);
  ShowCountMsg(n);
  SelSetClear(kSetOne);
  SelSetClear(kSetWalls);
}

// Prepares keys, prompt and drag preview for the current state and asks for its input. The result
// is filled in by the call that requests the input; a finished state returns kResultDone instead.
// It runs on entry and again after each answer.
int16_t LayerXferShow(const TLayerXferKind& k, TLayerXferState& s) {
  int16_t result = kResultDone;
  switch (s.state) {
    case kLtLayer:
      EditMenuName(168);
      CallSelectLayer(k.layerPrompt, 0, s.lyr, result);
      s.lyr.status = 2;  // a layer choice that is not in this build leaves the record so
      s.lyr.key = kKeyExit;
      return result;
    case kLtSelect:
      ClearFunctionKeys();
      SetFunctionKeyMsg(8, 3870, true);
      SetFunctionKeyMsg(9, 3414, true);
      SetFunctionKeyMsg(10, 3468, true);
      SetExitKey();
      // The scan is reset each time the selection is offered, so nothing from the previous one
      // carries over.
      ScanInitDefault(s.scan);
      CallSelectEntities(k.selPrompt, &s.scan, s.fence, result, s.sel);
      return result;
    case kLtFirst:
    case kLtSecond:
      ClearFunctionKeys();
      SetFunctionKeyMsg(8, 3870, true);
      SetExitKey();
      EditPrompt(s.state == kLtFirst ? k.firstPrompt : k.secondPrompt);
      DragClear();
      if (s.state == kLtSecond) {
        // The preview is anchored at the first point, which only the second prompt has; DragClear
        // above removes what an earlier prompt left.
        DragState().DragMode = -51;
        DragState().DragBase = s.first;
      }
      CallGetPoint(4, s.pt, result);
      return result;
    default: break;
  }
  DragClear();
  return kResultDone;
}

// Turns the answer to the last request into the next state. A key that a state does not know
// leaves the state as it is, so the same question is asked again.
void LayerXferAnswer(const TLayerXferKind& k, TLayerXferState& s) {
  const bool point = s.pt.resultKind == 0;
  switch (s.state) {
    case kLtLayer:
      if (s.lyr.status == 0 && !IsNil(s.lyr.layer)) {
        TLyrRec l;
        // The copy also demands that the layer can be read and is usable. If not, a message
        // appears and the state stays at the layer choice; a move takes any layer that is not nil.
        if (k.copy && (!GetLyr(s.lyr.layer, l) || !LyrIsUsable(l))) {
          EditInfo(4863);
        } else {
          s.layer = s.lyr.layer;
          s.start = 0;
          s.state = kLtSelect;
          EditShowVector(1477, s.v);
        }
      } else {
        // Leaving before any layer was accepted ends the command. Later it returns to the
        // selection with the earlier layer still in force.
        s.state = s.start ? kLtDone : kLtSelect;
      }
      break;
    case kLtSelect:
      // The state does not change after a transfer, so several selections can follow with the same
      // layer and vector.
      if (s.sel.resultKind == 0) {
        if (k.copy) RescanForCopy(s.scan);
        TransferSelection(s, k);
      } else if (s.sel.key == kKeyF8) {
        s.v = LastVector();
        EditShowVector(1477, s.v);
      } else if (s.sel.key == kKeyF9) {
        s.state = kLtFirst;
      } else if (s.sel.key == kKeyF10) {
        s.state = kLtLayer;
      } else if (s.sel.key == kKeyExit) {
        s.state = kLtDone;
      }
      break;
    case kLtFirst:
      if (point) {
        s.first = s.pt.point;
        s.state = kLtSecond;
      } else if (s.pt.keyCode == kKeyF8) {
        s.v = LastVector();
        EditShowVector(1477, s.v);
        s.state = kLtSelect;
      } else if (s.pt.keyCode == kKeyExit) {
        s.state = kLtSelect;
      }
      break;
    case kLtSecond:
      if (point) {
        // The height difference is dropped. From (10, 5, 2) to (30, 20, 9) the vector is (20, 15,
        // 0).
        s.v = TVec3{s.pt.point.x - s.first.x, s.pt.point.y - s.first.y, 0};
        // Stored in the drawing, where F8 here and F5 in 501 pick it up again.
        LastVector() = s.v;
        EditShowVector(1477, s.v);
        s.state = kLtSelect;
      } else if (s.pt.keyCode == kKeyExit) {
        s.state = kLtFirst;
      }
      break;
    default: s.state = kLtDone; break;
  }
}

// Moving and copying to a layer: one frame, told which by the kind.
template <const TLayerXferKind& K>
constexpr TCmdPrompts<TLayerXferState> kLayerXfer{
    [](TLayerXferState& s, void* arg) -> int16_t {
      s.state = kLtLayer;
      SetNil(s.layer);
      // A caller may hand over a starting vector. Without one, v is left as the state was set up.
      if (arg) s.v = static_cast<TVectorArgRec*>(arg)->v;
      s.start = 1;
      return LayerXferShow(K, s);
    },
    [](TLayerXferState& s) -> int16_t {
      LayerXferAnswer(K, s);
      return LayerXferShow(K, s);
    }};
}  // namespace

int16_t CmdLayerMove(uint8_t mode, void* state, void* arg) {
  return RunCmdPrompts(kLayerXfer<kMove>, mode, state, arg);
}
int16_t CmdLayerCopy(uint8_t mode, void* state, void* arg) {
  return RunCmdPrompts(kLayerXfer<kCopy>, mode, state, arg);
}

// ---- 501 -----------------------------------------------------------------------------------

namespace {
// The layer choice has two states because it can be reached from the first point and from the
// selection; both lead on to the selection.
enum : int32_t {
  kCvDone = 0, kCvFirst = 1, kCvSecond = 2, kCvRect = 3, kCvPolar = 4, kCvSelect = 5, kCvLayer = 6,
  kCvLayerSel = 7, kCvCount = 8, kCv601 = 9, kCv601Sel = 10, kCvWalls = 20, kCv3010 = 100, kCv3021 = 101,
};

// The count includes the original and matters only while countOn is set. The field start is 1
// until a vector is known; until then, leaving the first point ends the command.
struct TCopyVectorState {
  int32_t state;
  int16_t count;
  TEntScan scan;
  TVec3 fence[36];
  uint8_t countOn;
  TVec3 p1, p2;
  TVec3 v;
  TSelectMsgArgRec sel;
  TPointArgRec pt;
  uint8_t start;
  TVectorArgRec vec;
  TIntegerKeysArgRec num;
  TSetNumberArgRec set;
};

// Copies the selection at 1, 2, up to n - 1 times the vector. With a count of 4 and v = (10, 0, 0)
// the copies lie at 10, 20 and 30. A count of 1 makes none, and with the count switched off n is
// 2, which makes one.
void CopyVectorScan(TCopyVectorState& s) {
  const int n = s.countOn ? s.count : 2;
  // Cleared at the start and not at the end: the walls of this run stay in the set for Shift+F7,
  // which passes them to 1117.
  SelSetClear(kSetWalls);
  UndoBeginStep();
  EditEndLastGroups();
  int32_t copies = 0;
  for (int k = 1; k < n; ++k) {
    // Each offset is multiplied from the original vector, so rounding errors do not add up from
    // copy to copy.
    const TVec3 kv{s.v.x * float(k), s.v.y * float(k), s.v.z * float(k)};
    int32_t done = 0;
    int16_t brk = 0;
    uint8_t lone = 0;
    const bool ok = ScanTransferEnts(s.scan, kv, kNilAddr, 1, kSetWalls, done, brk, lone);
    copies += done;
    // A second pass for openings, run when the transfer succeeded, raised lone and was not broken
    // off. What it reports is added to the total.
    if (ok && lone && !brk) {
      int32_t moved = 0;
      ScanMoveOpenings(s.scan, kv, 1, moved, brk);
      copies += moved;
    }
    EditEndLastGroups();
    // A failure or break ends the repetition, but copies already made remain: they are counted,
    // their junctions are repaired and the undo step is closed as usual.
    if (!ok || brk) break;
  }
  WallsFixJunctionsInSet(kSetWalls);
  ShowCopyCount(copies);
  UndoEndStep(3271);
}

// Key numbers above 10 stand for shifted keys: 11 is answered as Shift+F1, and in the selection 13
// to 17 as Shift+F3 to Shift+F7.
void VectorKeys() {
  SetFunctionKeyMsg(1, 3416, true);
  SetFunctionKeyMsg(2, 3461, true);
  if (LayerCount() > 1) SetFunctionKeyMsg(3, 3415, true);
  SetFunctionKeyMsg(10, 6600, true);
  SetFunctionKeyMsg(11, 6782, true);
}

// Points and keys come from s.pt in the two point states and from s.sel in the selection. The
// other states are commands called from here, and their return is handled just by choosing the
// next state.
void AnswerCopyVector(TCopyVectorState& s) {
  const bool point = s.pt.resultKind == 0;
  const int16_t key = s.pt.keyCode;
  switch (s.state) {
    case kCvFirst:
      if (point) {
        s.p1 = s.pt.point;
        s.state = kCvSecond;
      } else if (key == kKeyF1) {
        s.state = kCvRect;
      } else if (key == kKeyF2) {
        s.state = kCvPolar;
      } else if (key == kKeyF3 && LayerCount() > 1) {
        // The layer count is tested again here, because hiding the key does not by itself keep the
        // state from being entered.
        s.state = kCvLayer;
      } else if (key == kKeyF5) {
        s.v = LastVector();
        EditShowVector(1477, s.v);
        s.start = 0;
        s.state = kCvSelect;
      } else if (key == kKeyF10) {
        s.state = kCv3010;
      } else if (key == kKeyShiftF1) {
        s.state = kCv3021;
      } else if (key == kKeyExit) {
        s.state = s.start ? kCvDone : kCvSelect;
      }
      break;
    case kCvSecond:
      if (point) {
        // Height is kept here, unlike in 576 and 577, so copies can also climb.
        s.v = TVec3{s.pt.point.x - s.p1.x, s.pt.point.y - s.p1.y, s.pt.point.z - s.p1.z};
        LastVector() = s.v;
        EditShowVector(1477, s.v);
        s.start = 0;
        s.state = kCvSelect;
      } else if (key == kKeyF1) {
        s.state = kCvRect;
      } else if (key == kKeyF2) {
        s.state = kCvPolar;
      } else if (key == kKeyExit) {
        s.state = kCvFirst;
      }
      break;
    case kCvRect:
    // When an array command started from here returns, this command ends as well.
    case kCvPolar: s.state = kCvDone; break;
    case kCvSelect:
      if (s.sel.resultKind == 0) {
        CopyVectorScan(s);
      } else {
        switch (s.sel.key) {
          case kKeyF8: s.state = kCvFirst; break;
          case kKeyF9:
            // Reverses the vector in place, so a second press restores it. The last vector stored
            // in the drawing is not touched.
            s.v = TVec3{-s.v.x, -s.v.y, -s.v.z};
            EditShowVector(1477, s.v);
            break;
          case kKeyF10: if (LayerCount() > 1) s.state = kCvLayerSel; break;
          case kKeyShiftF3:
            // Switching the count on asks for the number at once; switching it off returns to a
            // single copy.
            s.countOn = s.countOn ? 0 : 1;
            if (s.countOn) s.state = kCvCount;
            break;
          case kKeyShiftF4: s.state = kCvRect; break;
          case kKeyShiftF5: s.state = kCvPolar; break;
          case kKeyShiftF7: if (SelSetCount(kSetWalls) > 0) s.state = kCvWalls; break;
          case kKeyExit: s.state = kCvDone; break;
          default: break;
        }
      }
      break;
    case kCv3010:
    case kCv3021: s.state = kCvFirst; break;
    // Returning from the layer command, the count or the wall command leads back to the selection.
    default: s.state = kCvSelect; break;
  }
}

int16_t ShowCopyVector(TCopyVectorState& s) {
  EditMenuName(24);
  int16_t result = kResultDone;
  switch (s.state) {
    case kCvFirst:
    case kCvSecond:
      ClearFunctionKeys();
      // The keys for the other ways of copying are shown only until a vector has been given.
      if (s.start) VectorKeys();
      if (s.state == kCvFirst) SetFunctionKeyMsg(5, 3870, true);
      SetExitKey();
      EditPrompt(s.state == kCvFirst ? 357 : 358);
      DragClear();
      if (s.state == kCvSecond) {
        DragState().DragMode = -51;
        DragState().DragBase = s.p1;
      }
      CallGetPoint(0, s.pt, result);
      return result;
    case kCvRect: CallCmd(513, result); return result;
    case kCvPolar: CallCmd(514, result); return result;
    case kCvSelect:
      DragClear();
      ClearFunctionKeys();
      SetFunctionKeyMsg(8, 3417, true);
      SetFunctionKeyMsg(9, 3418, true);
      if (LayerCount() > 1) SetFunctionKeyMsg(10, 3415, true);
      SetToggleKeyMsg(13, 3757, s.countOn != 0, true);
      SetFunctionKeyMsg(14, 3416, true);
      SetFunctionKeyMsg(15, 3461, true);
      if (SelSetCount(kSetWalls) > 0) SetFunctionKeyMsg(17, 3081, true);
      SetExitKey();
      ScanInitDefault(s.scan);
      CallSelectEntities(359, &s.scan, s.fence, result, s.sel);
      return result;
    case kCvLayer:
    case kCvLayerSel: CallCmd577(s.v, s.vec, result); return result;
    case kCvCount: CallGetIntegerKeys(549, &s.count, 4, 1, s.num, result); return result;
    case kCv601:
    case kCv601Sel: CallCmd601(s.v, s.vec, result); return result;
    case kCvWalls: CallCmd1117(kSetWalls, s.set, result); return result;
    case kCv3010: CallCmd3010(result); return result;
    case kCv3021: CallCmd3021(result); return result;
    default: break;
  }
  DragClear();
  return kResultDone;
}
}  // namespace

int16_t CmdCopyVector(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TCopyVectorState> kSteps{[](TCopyVectorState& s) {
                                                        s.state = kCvFirst;
                                                        s.count = 1;
                                                        s.start = 1;
                                                      },
                                                      AnswerCopyVector, ShowCopyVector};
  return RunCmdSteps(kSteps, mode, state);
}

// ---- 513, 514 ---------------------------------------------------------------------------------

namespace {
// One copy of an array: made on the source's layer, turned, moved by the
// offset, noted as added, collected; false when it cannot be made.
bool CopyAt(const TEntRec& src, bool turn, const TRotateRec& r, bool collect, TVec3 offset, float z,
            int32_t& copies) {
  // The order of steps counts. The turn uses a centre given at the source's position, so it must
  // come before the move; after it, the copy would swing round a point it has already left.
  // EntUpdate follows once the geometry is final, then the copy is noted for undo and drawn.
  TEntRec c{};
  if (!EntCopy(src, c, 0)) return false;
  if (turn) EntRotate(c, r);
  // The height comes separately and replaces any z in the offset, which is a local copy.
  offset.z = z;
  EntMove(c, offset);
  EntUpdate(c);
  EntInheritCadid(c, src);
  UndoNoteAdded(c);
  if (collect) SelSetAdd(kSetOne, c);
  DrawEnt(c, 1, 0);
  // Every 20 copies the gauge changes colour as a sign of life: on at 20, off at 40, on again at
  // 60.
  if (++copies % 20 == 0) SetGaugeUsedColour((copies / 20) % 2 != 0);
  return true;
}

// Shared by both arrays from ArrayBegin to ArrayEnd. A negative named means that the copies are
// not collected into a set.
struct TArrayRun {
  TEntScan sources;
  bool collect;
  int16_t named;
  int32_t copies = 0;
};

// Opens the undo step that ArrayEnd closes, so the two must be called as a pair. It also fixes the
// sources in a set before the first copy exists; otherwise entities added by the array could
// themselves be met and copied again.
void ArrayBegin(TArrayRun& run, const TEntScan& scan) {
  UndoBeginStep();
  EditEndLastGroups();
  EditPrompt(1270);
  SetGaugeUsedColour(true);
  SelSetClear(kSetWork);
  SelSetClear(kSetOne);
  const TEditSettings es = EditSettingsGet();
  run.named = EditCollectSet(es);
  run.collect = run.named >= 0;
  SelSetClear(kSetSources);
  TEntScan walk = scan;
  ScanSkipAppended(walk);
  TEntRec e{};
  for (TLglAddr a = ScanFirst(walk); !IsNil(a); a = ScanNext(e, walk))
    if (EntGet(e, a)) SelSetAdd(kSetSources, e);
  ScanInit(run.sources);
  ScanSetSelection(run.sources, kSetSources);
}

// Runs after a break or failed copy too. Copies made until then are collected, counted and kept in
// the undo step.
void ArrayEnd(TArrayRun& run, int16_t label) {
  SelSetClear(kSetSources);
  if (run.collect) {
    EditPrompt(1389);
    CollectInto(kSetOne, run.named);
  }
  ShowCopyCount(run.copies);
  SetGaugeUsedColour(false);
  EditEndLastGroups();
  UndoEndStep(label);
}

// Every source entity copied at one position; false at a failed copy or a break.
template <typename F>
bool EachSource(TArrayRun& run, F copyOne) {
  // Each position starts from a fresh copy of the scan, so the whole set of sources is walked
  // again.
  TEntScan walk = run.sources;
  TEntRec e{};
  for (TLglAddr a = ScanFirst(walk); !IsNil(a); a = ScanNext(e, walk)) {
    // A source that cannot be read ends this position but still returns true, so the array goes on
    // with the next one.
    if (!EntGet(e, a)) break;
    if (!copyOne(e)) return false;
    // Asked after each copy, so a break can leave a position partly filled.
    if (CheckUserBreak() != 0) return false;
  }
  return true;
}

enum : int32_t {
  kArDone = 0, kArBase = 1, kArSpacing = 2, kArCountX = 4, kArCountY = 5, kArSelect = 6, kArHeightX = 7,
  kArHeightY = 8, kArTurnBase = 9, kArDir = 10, kArTurnSpacing = 11,
};

// The counts include the source's own column and row. The steps dx and dy are measured along the
// array's axes, which are turned by angle when turned is set; hx and hy are the rise per column
// and per row.
struct TArrayRectState {
  int32_t state;
  float hx, hy;
  int16_t nx, ny;
  float dx, dy, dz;
  TVec3 base;
  float angle;
  uint8_t turned, start;
  TEntScan scan;
  TVec3 fence[36];
  TSelectMsgArgRec sel;
  TPointArgRec pt;
  TIntegerKeysArgRec num;
  TGetLengthKeysArgs len;
};

// Goes row by row through nx times ny positions: 3 by 2 gives 5 copies of each source. The sign of
// a count is ignored, as the direction comes from dx and dy, and a count of 0 makes no copies.
void ArrayRectScan(TArrayRectState& s) {
  TArrayRun run;
  ArrayBegin(run, s.scan);
  const TEditSettings es = EditSettingsGet();
  TMat4 turn;
  MatrixSetRotate(turn, 2, s.angle);
  TRotateRec none{};
  const int nx = std::abs(s.nx), ny = std::abs(s.ny);
  bool go = true;
  for (int j = 1; j <= ny && go; ++j) {
    for (int i = 1; i <= nx && go; ++i) {
      // The first position is the source itself.
      if (i == 1 && j == 1) continue;
      TVec3 off{float(i - 1) * s.dx, float(j - 1) * s.dy, 0};
      // The offset is turned, not the entities. With an angle of 90 degrees, (10, 0) becomes (0,
      // 10), while each copy keeps its source's orientation.
      if (s.turned) MatrixTransformTo2D(TVec3{off.x, off.y, 0}, turn, off);
      // Column and row rises add up: in column 3 of row 2, with hx = 0.5 and hy = 1, the copy is
      // raised by 2.
      const float z = float(i - 1) * s.hx + float(j - 1) * s.hy;
      if (es.progress)
        EditInfoText(EditMsg(946) + std::to_string(i) + EditMsg(948) + std::to_string(nx) + EditMsg(947) +
                     std::to_string(j) + EditMsg(948) + std::to_string(ny));
      go = EachSource(run, [&](const TEntRec& e) { return CopyAt(e, false, none, run.collect, off, z, run.copies); });
    }
  }
  ArrayEnd(run, 3416);
}

int16_t ShowRect(TArrayRectState& s, TEditSettings& es) {
  EditMenuName(169);
  int16_t result = kResultDone;
  DragClear();
  switch (s.state) {
    case kArBase:
    case kArTurnBase:
      ClearFunctionKeys();
      if (s.state == kArBase) SetFunctionKeyMsg(1, 3756, true);
      SetExitKey();
      EditPrompt(344);
      // Coming back to the plain base point cancels a turned grid, also after leaving one of its
      // prompts.
      if (s.state == kArBase) s.turned = 0;
      CallGetPoint(0, s.pt, result);
      return result;
    case kArSpacing:
      ResetFunctionKeys();
      EditPrompt(358);
      DragState().DragMode = 9;
      DragState().DragBase = s.base;
      CallGetPoint(0, s.pt, result);
      return result;
    case kArCountX: CallGetIntegerKeys(342, &s.nx, 4, 0, s.num, result); return result;
    case kArCountY: CallGetIntegerKeys(343, &s.ny, 4, 0, s.num, result); return result;
    case kArSelect:
      ClearFunctionKeys();
      SetFunctionKeyMsg(8, 3413, true);
      SetFunctionKeyMsg(9, 3658, true);
      SetFunctionKeyMsg(10, 3659, true);
      SetToggleKeyMsg(12, 3933, es.progress != 0, true);
      SetExitKey();
      ScanInitDefault(s.scan);
      CallSelectEntities(349, &s.scan, s.fence, result, s.sel);
      return result;
    case kArHeightX: CallGetLengthKeys(966, &s.hx, 0, s.len, result); return result;
    case kArHeightY: CallGetLengthKeys(967, &s.hy, 0, s.len, result); return result;
    case kArDir:
      ClearFunctionKeys();
      SetExitKey();
      EditPrompt(531);
      DragState().DragMode = -51;
      DragState().DragBase = s.base;
      DragState().DragRubberLine = 1;
      CallGetPoint(0, s.pt, result);
      return result;
    case kArTurnSpacing:
      ClearFunctionKeys();
      SetExitKey();
      // The preview follows the turned axes, matching the way the answer to this prompt is
      // measured.
      DragOrthoAxes(s.base, s.angle);
      EditPrompt(532);
      CallGetPoint(0, s.pt, result);
      return result;
    default: break;
  }
  return kResultDone;
}

// One column by one row is just the source, so nothing is copied until a larger count is entered.
void EnterRect(TArrayRectState& s, TEditSettings&) {
  s.state = kArBase;
  s.nx = s.ny = 1;
  s.start = 1;
}

// Two routes lead to the counts: base and spacing, or through F1 a base, a direction and a spacing
// measured in the turned axes. Both then pass through the two counts to the selection, which can
// be repeated.
void StepRect(TArrayRectState& s, TEditSettings& es) {
  const bool point = s.pt.resultKind == 0;
  const int16_t key = s.pt.keyCode;
  switch (s.state) {
    case kArBase:
      if (point) {
        s.base = s.pt.point;
        s.state = kArSpacing;
      } else if (key == kKeyF1) {
        s.state = kArTurnBase;
      } else if (key == kKeyExit) {
        s.state = s.start ? kArDone : kArSelect;
      }
      break;
    case kArSpacing:
      if (point) {
        s.dx = s.pt.point.x - s.base.x;
        s.dy = s.pt.point.y - s.base.y;
        s.dz = s.pt.point.z - s.base.z;
        s.start = 0;
        s.state = kArCountX;
      } else if (key == kKeyExit) {
        s.state = kArBase;
      }
      break;
    case kArCountX: s.state = kArCountY; break;
    case kArCountY: s.state = kArSelect; break;
    case kArSelect:
      if (s.sel.resultKind == 0) {
        ArrayRectScan(s);
      } else {
        switch (s.sel.key) {
          case kKeyF8: s.state = kArBase; s.turned = 0; break;
          case kKeyF9: s.state = kArHeightX; break;
          case kKeyF10: s.state = kArHeightY; break;
          case kKeyShiftF2: EditToggle(es.progress, 1826, 1827); break;
          case kKeyExit: s.state = kArDone; break;
          default: break;
        }
      }
      break;
    case kArHeightX:
    case kArHeightY: s.state = kArSelect; break;
    case kArTurnBase:
      if (point) {
        s.base = s.pt.point;
        s.state = kArDir;
      } else if (key == kKeyExit) {
        s.state = kArBase;
      }
      break;
    case kArDir:
      if (point) {
        // In radians, from the base to the picked point: a point straight above the base gives pi
        // / 2.
        s.angle = std::atan2(s.pt.point.y - s.base.y, s.pt.point.x - s.base.x);
        s.state = kArTurnSpacing;
      } else if (key == kKeyExit) {
        s.state = kArBase;
      }
      break;
    case kArTurnSpacing:
      if (point) {
        TMat4 back;
        // The picked point is turned back about the base to read the spacing along the turned
        // axes. With the base at (0, 0), an angle of 90 degrees and a pick at (0, 10), it becomes
        // (10, 0), so dx = 10 and dy = 0. ArrayRectScan turns the offsets forward again; the two
        // angles must stay opposite.
        MatrixSetRotateAbout(back, s.base, 2, -s.angle);
        TVec3 p;
        MatrixTransform(s.pt.point, back, p);
        s.dx = p.x - s.base.x;
        s.dy = p.y - s.base.y;
        s.dz = p.z - s.base.z;
        // Set only once the spacing is known, so an abandoned turned grid has no effect.
        s.turned = 1;
        s.start = 0;
        s.state = kArCountX;
      } else if (key == kKeyExit) {
        s.state = kArBase;
      }
      break;
    default: s.state = kArDone; break;
  }
}

constexpr TEditSettingsSteps<TArrayRectState> kArrayRect{EnterRect, StepRect, ShowRect};
}  // namespace

int16_t CmdArrayRect(uint8_t mode, void* state, void* arg) {
  return EditSettingsStepsHandler<kArrayRect>(mode, state, arg);
}

namespace {
enum : int32_t { kPoDone = 0, kPoCentre = 1, kPoRef = 2, kPoAngle = 3, kPoCount = 4, kPoSelect = 6, kPoHeight = 7 };

// The step is in radians and signed. The count includes the source, and 0 asks for as many
// positions as fill the circle. The flag rotate tells whether copies turn with the array or keep
// their orientation.
struct TArrayPolarState {
  int32_t state;
  float hz;
  float step;
  int16_t count;
  uint8_t rotate;
  TVec3 centre, ref;
  uint8_t start;
  TEntScan scan;
  TVec3 fence[36];
  TSelectMsgArgRec sel;
  TPointArgRec pt;
  TAngleKeysArgRec angle;
  TIntegerKeysArgRec num;
  TGetLengthKeysArgs len;
};

void ArrayPolarScan(TArrayPolarState& s) {
  TArrayRun run;
  ArrayBegin(run, s.scan);
  int n = s.count;
  // Fills the circle: a step of pi / 2 gives 4 positions, thus 3 copies. A step that does not
  // divide it is rounded, so 100 degrees gives 3.6 and then 4. With a step of 0 the count stays 0
  // and nothing is copied; this test also prevents a division by zero.
  if (n == 0 && s.step != 0) n = int(std::lround(2 * std::numbers::pi / std::abs(s.step)));
  bool go = true;
  for (int k = 2; k <= n && go; ++k) {
    const float theta = float(k - 1) * s.step;
    TRotateRec about;
    RotateRecInit(about, s.centre.x, s.centre.y, theta);
    const float c = std::cos(theta), sn = std::sin(theta);
    // The reference point is turned about the centre and its displacement becomes the offset. With
    // the centre at (0, 0), the reference at (10, 0) and theta at 90 degrees it lands at (0, 10),
    // so the offset is (-10, 10).
    const TVec3 r2{s.centre.x + (s.ref.x - s.centre.x) * c - (s.ref.y - s.centre.y) * sn,
                   s.centre.y + (s.ref.x - s.centre.x) * sn + (s.ref.y - s.centre.y) * c, s.ref.z};
    TRotateRec turn;
    // Turning about the reference point and then moving by the offset equals a turn about the
    // centre. Without the turn, the same offset carries the copy round unrotated.
    RotateRecInit(turn, s.ref.x, s.ref.y, theta);
    const TVec3 off{r2.x - s.ref.x, r2.y - s.ref.y, 0};
    const float z = float(k - 1) * s.hz;
    go = EachSource(run, [&](const TEntRec& e) { return CopyAt(e, s.rotate != 0, turn, run.collect, off, z, run.copies); });
  }
  ArrayEnd(run, 3461);
}

// While start is 1 the questions follow one another: centre, reference, angle, count. Afterwards
// each can be asked again by its key from the selection and returns straight there, leaving the
// other values alone.
void AnswerPolar(TArrayPolarState& s) {
  const bool point = s.pt.resultKind == 0;
  switch (s.state) {
    case kPoCentre:
      if (point) {
        s.centre = s.pt.point;
        s.state = s.start ? kPoRef : kPoSelect;
      } else if (s.pt.keyCode == kKeyExit) {
        s.state = s.start ? kPoDone : kPoSelect;
      }
      break;
    case kPoRef:
      if (point) {
        s.ref = s.pt.point;
        s.state = s.start ? kPoAngle : kPoSelect;
      } else if (s.pt.keyCode == kKeyExit) {
        s.state = s.start ? kPoDone : kPoSelect;
      }
      break;
    case kPoAngle: s.state = s.start ? kPoCount : kPoSelect; break;
    // The count is the last of the opening questions, so the chain ends here.
    case kPoCount: s.start = 0; s.state = kPoSelect; break;
    case kPoSelect:
      if (s.sel.resultKind == 0) {
        ArrayPolarScan(s);
      } else {
        switch (s.sel.key) {
          case kKeyF8: s.state = kPoCentre; break;
          case kKeyF9: s.state = kPoRef; break;
          case kKeyF10: s.state = kPoAngle; break;
          case kKeyShiftF1: s.state = kPoCount; break;
          case kKeyShiftF2: s.state = kPoHeight; break;
          case kKeyShiftF3: EditToggle(s.rotate, 800, 801); break;
          case kKeyExit: s.state = kPoDone; break;
          default: break;
        }
      }
      break;
    case kPoHeight: s.state = kPoSelect; break;
    default: s.state = kPoDone; break;
  }
}

int16_t ShowPolar(TArrayPolarState& s) {
  EditMenuName(214);
  int16_t result = kResultDone;
  DragClear();
  switch (s.state) {
    case kPoCentre:
    case kPoRef:
      ResetFunctionKeys();
      EditPrompt(s.state == kPoCentre ? 795 : 799);
      // The rubber line runs from the centre, which is known by the time the reference point is
      // asked.
      if (s.state == kPoRef) {
        DragState().DragBase = s.centre;
        DragState().DragRubberLine = 1;
      }
      CallGetPoint(0, s.pt, result);
      return result;
    case kPoAngle: CallGetAngleKeys(796, &s.step, 1, s.angle, result); return result;
    case kPoCount: CallGetIntegerKeys(802, &s.count, 4, 1, s.num, result); return result;
    case kPoSelect:
      ClearFunctionKeys();
      SetFunctionKeyMsg(8, 3464, true);
      SetFunctionKeyMsg(9, 3589, true);
      SetFunctionKeyMsg(10, 3462, true);
      SetFunctionKeyMsg(11, 3591, true);
      SetFunctionKeyMsg(12, 3592, true);
      SetToggleKeyMsg(13, 3463, s.rotate != 0, true);
      SetExitKey();
      ScanInitDefault(s.scan);
      CallSelectEntities(348, &s.scan, s.fence, result, s.sel);
      return result;
    case kPoHeight: CallGetLengthKeys(803, &s.hz, 0, s.len, result); return result;
    default: break;
  }
  return kResultDone;
}
}  // namespace

// Starts with a quarter turn as the step and with copies that turn along; the prompt for the angle
// can change the former and Shift+F3 the latter.
int16_t CmdArrayPolar(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TArrayPolarState> kSteps{[](TArrayPolarState& s) {
                                                        s.state = kPoCentre;
                                                        s.step = float(std::numbers::pi / 2);
                                                        s.rotate = 1;
                                                        s.start = 1;
                                                      },
                                                      AnswerPolar, ShowPolar};
  return RunCmdSteps(kSteps, mode, state);
}
