// The entity selection sub-commands 503, 502 and 1136.
#include "commands/edit2d/select/selectcmds.h"

#include <cstring>
#include <new>
#include <string>

#include "shell/cmdframe.h"
#include "shell/dbstubs.h"
#include "shell/fnkeys.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/editorvariant.h"
#include "commands/edit2d/select/selfilter.h"
#include "kernel/base/bits.h"
#include "kernel/base/globals.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/selsets.h"
#include "kernel/database/transfer.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/geometry/plangeom.h"

namespace {

// The three commands run as state machines nested in one another: the outer ones hand a record
// down, and the innermost picks an entity or a group, takes an area, or takes everything. Each
// step function reads the result of the last sub-command, changes the state and calls the display
// function, which starts the next sub-command or ends. Results climb back through the record:
// result kind 0 means a selection was made, 2 means a key is handed up. The caller's scan and
// fence are worked on directly, and selection set 8 collects what passes the filter. Function keys
// are saved on the first display and put back on later ones, because the inner states overwrite
// them.
constexpr int16_t kKeySF7 = 346, kKeySF8 = 347;
constexpr int kFenceMax = 36;


// The first byte of the text is its length, so length plus one bytes are copied: a prompt of 5
// characters copies 6 bytes.
void CopyPrompt(Str255& dst, PCStr src) { std::memcpy(dst.b, src, size_t(src[0]) + 1); }

}  // namespace

TSelectionFlags& SelectionFlags() {
  static TSelectionFlags f;
  return f;
}

// ---- 503 -------------------------------------------------------------------------------

namespace {
struct TSel503 {
  int32_t state;
  TSelectArgRec rec;
};

// Turns the message number into text and passes on the caller's own scan and fence. The option
// bytes are copied after the call, so they have the last word on what s.rec.option holds.
int16_t ShowEntities(TSel503& s, TSelectMsgArgRec* caller) {
  Str255 prompt;
  MsgClear(prompt, 255);
  MsgAdd(prompt, 255, caller->prompt);
  int16_t result = kResultDone;
  CallSelectEntsText(prompt, caller->scan, caller->fence, result, s.rec);
  std::memcpy(s.rec.option, caller->option, 4);
  return result;
}
}  // namespace

int16_t CmdSelectEntities(uint8_t mode, void* state, void* arg) {
  // The entries are, in order: entry, the step after a sub-command has answered, leaving, and the
  // test of the argument. This command has nothing to undo on leaving, hence the null.
  static constexpr TCmdArgPrompts<TSel503, TSelectMsgArgRec> kPrompts{
      [](TSel503& s, TSelectMsgArgRec* caller) -> int16_t {
        s.state = 1;
        caller->x = caller->y = caller->z = 0;
        return ShowEntities(s, caller);
      },
      [](TSel503& s, TSelectMsgArgRec* caller) -> int16_t {
        // Just the result kind, the key and the point are copied back. The scan and the fence were
        // handed down themselves and already hold the result.
        caller->resultKind = s.rec.resultKind;
        caller->key = s.rec.key;
        caller->x = s.rec.x;
        caller->y = s.rec.y;
        caller->z = s.rec.z;
        return kResultDone;
      },
      nullptr, [](const TSelectMsgArgRec* caller) { return caller != nullptr; }};
  return RunCmdArgPrompts(kPrompts, mode, state, arg);
}

// ---- 502 -------------------------------------------------------------------------------

namespace {
struct TSel502 {
  int32_t state;  // 1 selecting, 10 filter menu, 0 done
  // Nonzero until the first display has saved the function keys; after that the saved keys are
  // restored instead.
  uint8_t firstDisplay;
  TSavedKeys saved;
  // Working copy of the filter switch. It is read from the drawing on entry and after the filter
  // menu, and written back at the end, on leaving and before the menu opens.
  uint8_t filterActive;
  TSelectArgRec rec;
};

// Prepares the record for a sub-command. Preset to kind 2 with kKeyExit, an untouched record reads
// as Exit: state 1 then ends the command, and state 10 goes back to state 1.
void HandOn(const TSelectArgRec& caller, TSelectArgRec& rec) {
  CopyPrompt(rec.prompt, caller.prompt);
  rec.scan = caller.scan;
  rec.fence = caller.fence;
  std::memcpy(rec.option, caller.option, 4);
  rec.resultKind = 2;  // a sub-command that is not in this build leaves the record as it is
  rec.key = kKeyExit;
  rec.x = rec.y = rec.z = 0;
}

// Set 8 through the filter from the scan; the scan then walks set 8 and keeps
// the area the user gave.
void FinishSelection(TSel502& s, TSelectArgRec& caller) {
  // The filter has to run first, while the scan still describes what the user picked. The area is
  // then copied out, because ScanInit starts the scan afresh, and it is put back once the scan
  // points at set 8.
  TEntScan& scan = *caller.scan;
  SelFilterApply(scan, s.filterActive != 0, kSelResultSet);
  const TVec3 winMin = scan.winMin, winMax = scan.winMax, polyMin = scan.polyMin, polyMax = scan.polyMax;
  const int16_t polyCount = scan.polyCount;
  TVec3 poly[kScanPolyMax];
  std::memcpy(poly, scan.poly, sizeof poly);
  ScanInit(scan);
  ScanSetSelection(scan, kSelResultSet);
  scan.winMin = winMin;
  scan.winMax = winMax;
  scan.polyMin = polyMin;
  scan.polyMax = polyMax;
  scan.polyCount = polyCount;
  std::memcpy(scan.poly, poly, sizeof poly);
  caller.resultKind = 0;
  caller.x = s.rec.x;
  caller.y = s.rec.y;
  caller.z = s.rec.z;
  s.state = 0;
}

void TakeNamedSet(TSel502& s, TSelectArgRec& caller) {
  const TEditSettings es = EditSettingsGet();
  // The low byte of activeSet is a bit mask for sets 0 to 7. A value such as 0x0300 masks to 0 and
  // counts as no set: message 1380 appears, the state stays 1 and the selection prompt comes up
  // again.
  const int16_t n = BitNumber(uint16_t(es.activeSet & 0xFF));
  if ((es.activeSet & 0xFF) == 0 || n < 0 || n > 7) {
    EditInfo(1380);
    return;
  }
  // Marked here, past the test, so a refused F5 leaves the flag as it was.
  SelectionFlags().fromSet = true;
  SelSetClear(kSelResultSet);
  // The scan is first pointed at the named set as the source, then filtered into set 8, then
  // pointed at set 8. The source number is at most 7, so clearing set 8 cannot empty the source.
  TEntScan& scan = *caller.scan;
  ScanInit(scan);
  ScanSetSelection(scan, n);
  SelFilterApply(scan, s.filterActive != 0, kSelResultSet);
  ScanInit(scan);
  ScanSetSelection(scan, kSelResultSet);
  caller.resultKind = 0;
  s.state = 0;
}

// Starts the sub-command that belongs to the state. State 0 starts none: it stores the filter
// switch in the drawing and reports the command done.
int16_t ShowEntsText(TSel502& s, TSelectArgRec* caller) {
  int16_t result = kResultDone;
  if (s.state == 1) {
    // The labels for F4 and F5 must be set before command 1136 is called. It saves the keys as it
    // finds them and sets only keys 1, 2, 3 and 6 over them in its first state, so these two stay
    // visible there.
    if (s.firstDisplay) SaveFunctionKeys(s.saved);
    else RestoreFunctionKeys(s.saved, false);
    s.firstDisplay = 0;
    SetToggleKeyMsg(4, 3172, s.filterActive != 0, true);
    SetFunctionKeyMsg(5, 3225, true);
    HandOn(*caller, s.rec);
    CallCmd1136(s.rec, result);
    return result;
  }
  if (s.state == 10) {
    SelFilterActivePut(s.filterActive != 0);  // the menu starts from the flag as it stands
    HandOn(*caller, s.rec);
    CallCmd1137(s.rec, result);
    return result;
  }
  SelFilterActivePut(s.filterActive != 0);
  return kResultDone;
}

// Clears fromSet only; the flag for everything is cleared by command 1136 on its own entry.
int16_t EnterEntsText(TSel502& s, TSelectArgRec* caller) {
  s.state = 1;
  s.firstDisplay = 1;
  s.filterActive = SelFilterActiveGet() ? 1 : 0;
  caller->x = caller->y = caller->z = 0;
  SelectionFlags().fromSet = false;
  return ShowEntsText(s, caller);
}

// Handles the answer for the state, then displays again. A key that matches no branch leaves the
// state alone, so the same sub-command is simply called once more.
int16_t StepEntsText(TSel502& s, TSelectArgRec* caller) {
  if (s.state == 1) {
    const int16_t key = s.rec.key;
    if (s.rec.resultKind == 0) {
      FinishSelection(s, *caller);
    } else if (key == kKeyExit) {
      caller->resultKind = 2;
      caller->key = kKeyExit;
      s.state = 0;
    } else if (key == kKeyF4) {
      // F4 switches an active filter off at once, but an inactive one opens the menu. What the
      // menu stored decides whether the filter is on afterwards.
      if (s.filterActive) s.filterActive = 0;
      else s.state = 10;
    } else if (key == kKeyF5) {
      TakeNamedSet(s, *caller);
    } else if (key >= kKeyF7 && key <= kKeyShiftF9 && IsFnKey(key)) {
      // These function keys belong to the caller, so they end the command and are handed up.
      caller->resultKind = 2;
      caller->key = key;
      s.state = 0;
    } else if (!IsFnKey(key) && !caller->option[0]) {
      // A typed key goes up to the caller when option[0] is zero. With option[0] set, command 1136
      // has already passed it to the global escape, so it is dropped here.
      caller->resultKind = 2;
      caller->key = key;
      s.state = 0;
    }
  } else if (s.state == 10) {
    SelectionFlags().fromSet = false;
    // The menu may have changed the switch in the drawing, so the working copy is read again
    // before it is used or written back.
    s.filterActive = SelFilterActiveGet() ? 1 : 0;
    if (s.rec.resultKind == 0) {
      TEntScan& scan = *caller->scan;
      // The menu can return a selection itself. It is filtered into set 8 like the others, but the
      // area held in the scan is not kept here.
      SelFilterApply(scan, s.filterActive != 0, kSelResultSet);
      ScanInit(scan);
      ScanSetSelection(scan, kSelResultSet);
      caller->resultKind = 0;
      caller->x = s.rec.x;
      caller->y = s.rec.y;
      caller->z = s.rec.z;
      s.state = 0;
    } else if (s.rec.key == kKeyExit) {
      // Exit in the menu leads back to selecting and does not end the command.
      s.state = 1;
    } else if (!IsFnKey(s.rec.key) && !caller->option[0]) {
      caller->resultKind = 2;
      caller->key = s.rec.key;
      s.state = 0;
    }
  }
  return ShowEntsText(s, caller);
}
}  // namespace

int16_t CmdSelectEntsText(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdArgPrompts<TSel502, TSelectArgRec> kPrompts{EnterEntsText, StepEntsText,
                                                                   [](TSel502& s, TSelectArgRec*) {
                                                                     s.state = 0;
                                                                     // Leaving part-way stores the switch too, just as
                                                                     // the normal end does in ShowEntsText.
                                                                     SelFilterActivePut(s.filterActive != 0);
                                                                   },
                                                                   [](const TSelectArgRec* caller) {
                                                                     // The scan is dereferenced without further tests, so
                                                                     // it must be given. The fence is checked by command
                                                                     // 1136 itself.
                                                                     return caller && caller->scan;
                                                                   }};
  return RunCmdArgPrompts(kPrompts, mode, state, arg);
}

// ---- 1136 ------------------------------------------------------------------------------

namespace {
enum : int16_t { kStDone = 0, kStFirst = 1, kStEscape = 2, kStCorner = 3, kStFence = 4 };

// The first point is kept in c1 for a window and in rec.fence[0] for a fence, and count is the
// number of fence vertices held. savedKey and returnState serve the global escape: the key it gets
// and the state to resume. areaKind is 3 for a fence, otherwise a window.
struct TSel1136 {
  int16_t state;
  int16_t savedKey;
  int16_t returnState;
  uint8_t saveKeys;
  TSavedKeys saved;
  TVec3 c1, c2;
  int16_t count;
  int16_t areaKind;
  TPointArgRec pt;
  TEscapeArgRec esc;
};

// Draws count - 1 edges, plus the closing edge if asked: 4 vertices give 3 lines and a fourth back
// to the start. With two vertices the closing edge would only retrace the first, so it is left
// out. Callers pass mode 1 to show the fence and 0 when it is given up, shortened or closed.
void DrawFence(const TVec3* v, int16_t count, bool closing, int16_t mode) {
  for (int i = 1; i < count; ++i) DrawLineDefault(v[i - 1], v[i], mode);
  if (closing && count > 2) DrawLineDefault(v[count - 1], v[0], mode);
}

// The teens are caught before the last digit is looked at: 12 gives "th", 22 gives "nd". The
// numbers used here run from 1 to 36.
std::string Ordinal(int n) {
  if (n >= 10 && n <= 20) return "th";
  switch (n % 10) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
  }
}

// A star at the start of message 5046 chooses the wording with an ordinal, such as "3rd";
// otherwise the plain number stands between messages 5047 and 5058.
void FencePrompt(const TSelectArgRec& rec, int n) {
  const std::string tail = StrStd(rec.prompt);
  std::string p;
  if (EditMsg(5046).substr(0, 1) == "*")
    p = EditMsg(5036) + std::to_string(n) + Ordinal(n) + EditMsg(5344) + tail + EditMsg(5291);
  else
    p = EditMsg(5047) + std::to_string(n) + EditMsg(5058) + tail + EditMsg(5291);
  DbCmdPromptText(p);
}

// The window of two corners along the rotated drawing axes, as 4 vertices.
void SelRotatedWindow(const TVec3& p1, const TVec3& p2, TVec3* out) {
  // The diagonal is split along the axis and its normal, which needs an axis direction of length
  // 1. With axis (0,1) and corners (0,0) and (2,3), du is 3 and dn is -2, giving (0,0), (0,3),
  // (2,3), (2,0). The vertices follow the outline in order, so they can serve as a polygon.
  const float ux = KernelGlobals->AxisDirX, uy = KernelGlobals->AxisDirY;
  const float nx = -uy, ny = ux;
  const float dx = p2.x - p1.x, dy = p2.y - p1.y;
  const float du = dx * ux + dy * uy, dn = dx * nx + dy * ny;
  out[0] = p1;
  out[1] = TVec3{p1.x + du * ux, p1.y + du * uy, p1.z};
  out[2] = p2;
  out[3] = TVec3{p1.x + dn * nx, p1.y + dn * ny, p2.z};
}

void AddWallParts(TSelectArgRec& rec) {
  // The editor build never adds wall parts.
  if (EditorBuild() || (!rec.option[1] && !rec.option[2])) return;
  // The callers clear set 8 beforehand, so it holds just this selection. The scan must then walk
  // set 8; without either option it stays on the entity or area, and set 8 is filled later by the
  // filter step of command 502.
  SelSetAddScan(*rec.scan, kSelResultSet, rec.option[1] != 0, rec.option[2] != 0);
  ScanInit(*rec.scan);
  ScanSetSelection(*rec.scan, kSelResultSet);
}

void Done(TSel1136& s, TSelectArgRec& rec) {
  rec.resultKind = 0;
  s.state = kStDone;
  EditorReport(5);
}

// Two vertices followed by a click on the first one arrive here with a count of 2, and the result
// is a valid but empty selection.
void CloseFence(TSel1136& s, TSelectArgRec& rec, const TEditSettings& es) {
  DrawFence(rec.fence, s.count, true, 0);
  TEntScan& scan = *rec.scan;
  SelSetClear(kSelResultSet);
  if (s.count < 3) {
    // A fence of fewer than three vertices encloses nothing.
    ScanInit(scan);
    ScanSetSelection(scan, kSelResultSet);
    s.count = 0;
    Done(s, rec);
    return;
  }
  ScanInitDefault(scan);
  ScanSetPolygon(scan, rec.fence, s.count);
  if (es.crossing) ScanSetCrossing(scan);
  AddWallParts(rec);
  // Zeroed before the end so that ShowByMode does not draw the finished fence again.
  s.count = 0;
  Done(s, rec);
}

// The conditions for the labels mirror the tests in StepArea; change both together. Keys 17 and 18
// stand for kKeySF7 and kKeySF8, and the text on key 20 changes once three vertices let Exit close
// the fence.
void SetAreaKeys(const TSel1136& s, const TEditSettings& es) {
  ClearFunctionKeys();
  SetToggleKeyMsg(1, 3230, es.crossing != 0, true);
  SetToggleKeyMsg(3, 3173, s.state == kStCorner, true);
  SetToggleKeyMsg(4, 3174, s.state == kStFence, true);
  SetToggleKeyMsg(6, 3229, ScanLayerSearchOn(), true);
  if (s.state == kStCorner || s.count < 3) SetFunctionKeyMsg(8, 3224, true);
  if (s.state == kStFence) {
    SetFunctionKeyMsg(17, 3234, true);
    if (s.count >= 3) SetFunctionKeyMsg(18, 3232, true);
  }
  SetFunctionKeyMsg(20, (s.state == kStFence && s.count >= 3) ? 3233 : 3231, true);
  RedrawFunctionKeys();
}

void StepKeyFirst(TSel1136& s, TSelectArgRec& rec, TEditSettings& es, int16_t key) {
  switch (key) {
    // The settings are a local copy read anew at every step, so a new mode must be put back to
    // survive the next display. saveKeys makes that display save the keys as they stand instead of
    // restoring them.
    case kKeyF1: es.selMode = 1; s.count = 0; s.saveKeys = 1; EditSettingsPut(es); return;
    case kKeyF2: es.selMode = 0; s.count = 0; s.saveKeys = 1; EditSettingsPut(es); return;
    case kKeyF3:
      // The editor build takes the stored area kind once its command is under way.
      es.selMode = EditorBuild() && BtGetStep() > 0 ? SelAreaKindGet() : 2;
      s.count = 0;
      s.saveKeys = 1;
      EditSettingsPut(es);
      return;
    case kKeyF6: EditToggleLayerSearch(); return;
    default: break;
  }
  rec.resultKind = 2;
  rec.key = key;
  if (!IsFnKey(key) && rec.option[0]) {
    s.savedKey = key;
    // The key is already in the record, so the command ends once the escape returns. In StepArea
    // the interrupted state is resumed instead.
    s.returnState = kStDone;
    s.state = kStEscape;
    return;
  }
  s.state = kStDone;
  if (IsFnKey(key)) EditorReport(1);
}

void StepPointFirst(TSel1136& s, TSelectArgRec& rec, TEditSettings& es, const TVec3& p) {
  rec.x = p.x;
  rec.y = p.y;
  rec.z = p.z;
  if (es.selMode == 0 || es.selMode == 1) {
    TEntScan& scan = *rec.scan;
    ScanInitDefault(scan);
    TEntRec e{};
    // Nothing under the point: the state stays kStFirst and the prompt comes again.
    if (!EntPick(e, p, scan, true, false)) return;
    ScanInit(scan);
    if (es.selMode == 1) ScanSetEntity(scan, e.own);
    else ScanSetGroup(scan, e);
    // Set 8 must be emptied before the wall parts are added, or the previous selection would
    // remain in it.
    SelSetClear(kSelResultSet);
    AddWallParts(rec);
    Done(s, rec);
    return;
  }
  // Each new window or fence starts without crossing; F1 can switch it on while the area is being
  // given.
  es.crossing = 0;
  EditSettingsPut(es);
  if (s.areaKind == 3) {
    rec.fence[0] = p;
    s.count = 1;
    s.state = kStFence;
  } else {
    s.c1 = p;
    s.state = kStCorner;
  }
}

void TakeAll(TSel1136& s, TSelectArgRec& rec) {
  // A default scan with no area set takes in everything it allows. The flag is cleared when the
  // command is next entered.
  ScanInitDefault(*rec.scan);
  SelectionFlags().all = true;
  Done(s, rec);
}

void StepArea(TSel1136& s, TSelectArgRec& rec, TEditSettings& es) {
  if (s.pt.resultKind == 0) {
    const TVec3 p = s.pt.point;
    if (s.state == kStCorner) {
      s.c2 = p;
      TEntScan& scan = *rec.scan;
      ScanInitDefault(scan);
      // With rotated axes the window is no longer upright, so it becomes a polygon of 4 vertices.
      // The caller's fence array is borrowed to hold them.
      if (KernelGlobals && KernelGlobals->AxesRotated) {
        SelRotatedWindow(s.c1, s.c2, rec.fence);
        ScanSetPolygon(scan, rec.fence, 4);
      } else {
        ScanSetWindow(scan, s.c1, s.c2);
      }
      if (es.crossing) ScanSetCrossing(scan);
      SelSetClear(kSelResultSet);
      AddWallParts(rec);
      Done(s, rec);
      return;
    }
    // A fence vertex.
    rec.fence[s.count++] = p;
    if (s.count >= 3) {
      // A click within the pick aperture of the first vertex closes the fence, and that click is
      // not kept as a vertex: a fourth one there takes the count from 4 back to 3. If the aperture
      // gives no positive length, 1e-6 is used.
      const float tol = PickApertureLength(ScanPickAperture());
      if (PointsNear2D(p, rec.fence[0], tol > 0 ? tol : 1e-6f)) {
        --s.count;
        CloseFence(s, rec, es);
      } else if (s.count >= kFenceMax) {
        // Vertex 36 closes the fence with a message, so the caller's array needs room for
        // kFenceMax vertices.
        EditInfo(5043);
        CloseFence(s, rec, es);
      }
    }
    return;
  }
  const int16_t key = s.pt.keyCode;
  switch (key) {
    case kKeyF1:
      es.crossing = es.crossing ? 0 : 1;
      EditSettingsPut(es);
      EditInfo(es.crossing ? 2304 : 2305);
      return;
    case kKeyF3:
      // Switching kinds keeps the first point: vertex 0 becomes the first corner here, and F4 does
      // the reverse. Further vertices are dropped.
      if (s.state == kStFence) {
        if (s.count > 1) DrawFence(rec.fence, s.count, false, 0);
        s.areaKind = 2;
        s.c1 = rec.fence[0];
        s.count = 0;
        s.state = kStCorner;
      }
      return;
    case kKeyF4:
      if (s.state == kStCorner) {
        s.areaKind = 3;
        rec.fence[0] = s.c1;
        s.count = 1;
        s.state = kStFence;
      }
      return;
    case kKeyF6: EditToggleLayerSearch(); return;
    case kKeyF8:
      if (s.state == kStCorner || s.count < 3) {
        if (s.state == kStFence && s.count > 1) DrawFence(rec.fence, s.count, false, 0);
        s.count = 0;
        TakeAll(s, rec);
      }
      return;
    case kKeySF7:
      if (s.state != kStFence) return;
      // Takes back one vertex. The old fence is drawn in mode 0 before the count drops, since the
      // next display draws the shorter one. From 4 vertices it goes to 3 with the drag starting at
      // fence[2]; from one to none, still in the fence state; from none back to the first prompt.
      if (s.count > 1) {
        DrawFence(rec.fence, s.count, false, 0);
        --s.count;
        DragState().DragBase = rec.fence[s.count - 1];
      } else if (s.count == 1) {
        s.count = 0;
      } else {
        s.state = kStFirst;
      }
      return;
    case kKeySF8:
      if (s.state == kStFence && s.count >= 3) {
        DrawFence(rec.fence, s.count, false, 0);
        s.count = 0;
        s.state = kStFirst;
      }
      return;
    case kKeyExit:
      // Exit steps back to the first prompt until there are three vertices; from then on it closes
      // the fence and finishes.
      if (s.state == kStCorner) {
        s.state = kStFirst;
      } else if (s.count < 3) {
        if (s.count > 1) DrawFence(rec.fence, s.count, false, 0);
        s.count = 0;
        s.state = kStFirst;
      } else {
        CloseFence(s, rec, es);
      }
      return;
    default: break;
  }
  if (!IsFnKey(key)) {
    rec.resultKind = 2;
    rec.key = key;
    s.savedKey = key;
    s.returnState = s.state;
    s.state = kStEscape;
  }
}

// Sets keys, prompt and drag figure for the state before asking for a point. DragClear comes first
// each time so that nothing of the previous state's figure is left.
int16_t Display1136(TSel1136& s, TSelectArgRec& rec, const TEditSettings& es) {
  int16_t result = kResultDone;
  switch (s.state) {
    case kStFirst: {
      EditorReport(2);
      if (s.saveKeys) SaveFunctionKeys(s.saved);
      else RestoreFunctionKeys(s.saved, false);
      s.saveKeys = 0;
      SetToggleKeyMsg(1, 3226, es.selMode == 1, true);
      SetToggleKeyMsg(2, 3227, es.selMode == 0, true);
      SetToggleKeyMsg(3, 3228, es.selMode >= 2, true);
      SetToggleKeyMsg(6, 3229, ScanLayerSearchOn(), true);
      SetExitKey();
      // If the area kind is a fence, the first point is already its first vertex, so the prompt
      // asks for vertex 1.
      if (es.selMode >= 2 && s.areaKind == 3) {
        FencePrompt(rec, 1);
      } else {
        const int16_t m = es.selMode == 1 ? 123 : es.selMode == 0 ? 124 : 125;
        DbCmdPromptText(EditMsg(126) + EditMsg(m) + StrStd(rec.prompt) + EditMsg(924));
      }
      DragClear();
      CallGetPoint(5, s.pt, result);
      s.pt.defaultMode = 0;
      return result;
    }
    case kStEscape:
      CallGlobalEscape(s.savedKey, s.esc, result);
      return result;
    case kStCorner:
      EditorReport(3);
      SetAreaKeys(s, es);
      DbCmdPromptText(EditMsg(128) + StrStd(rec.prompt) + EditMsg(924));
      DragClear();
      DragState().DragBase = s.c1;
      if (KernelGlobals && KernelGlobals->AxesRotated) {
        DragState().DragMode = 56;  // a line along the axis from the first corner
        DragState().DragRubberLine = 1;
      } else {
        DragState().DragBoxOn = 1;
      }
      CallGetPoint(5, s.pt, result);
      s.pt.defaultMode = 0;
      return result;
    case kStFence:
      EditorReport(s.count < 3 ? 3 : 4);
      SetAreaKeys(s, es);
      DrawFence(rec.fence, s.count, false, 1);
      FencePrompt(rec, s.count + 1);
      DragClear();
      // One vertex gives a single rubber line. From two on, lines run from both the last and the
      // first vertex, showing the fence as it would close.
      if (s.count == 1) {
        DragState().DragBase = rec.fence[0];
        DragState().DragRubberLine = 1;
      } else if (s.count >= 2) {
        DragState().DragBase = rec.fence[s.count - 1];
        DragTwoLines(rec.fence[s.count - 1], rec.fence[0], false, Dwg() ? Dwg()->pen.color : 1);
      }
      CallGetPoint(5, s.pt, result);
      s.pt.defaultMode = 0;
      return result;
    default: break;
  }
  return kResultDone;
}

int16_t ShowByMode(TSel1136& s, TSelectArgRec* rec, TEditSettings& es) {
  if (s.state == kStDone) {
    if (es.selMode == 3 && s.count > 1) DrawFence(rec->fence, s.count, false, 0);
    // The area kind is stored in the drawing, so the next selection starts with the same kind.
    SelAreaKindPut(s.areaKind);
    DragClear();
    return kResultDone;
  }
  return Display1136(s, *rec, es);
}

int16_t EnterByMode(TSel1136& s, TSelectArgRec* rec) {
  TEditSettings es = EditSettingsGet();
  s.state = kStFirst;
  s.saveKeys = 1;
  s.areaKind = SelAreaKindGet();
  SelectionFlags().all = false;
  return ShowByMode(s, rec, es);
}

int16_t StepByMode(TSel1136& s, TSelectArgRec* rec) {
  TEditSettings es = EditSettingsGet();
  if (s.state == kStEscape) {
    // Resumes the interrupted state, or ends with the key in the record if returnState is kStDone.
    s.state = s.returnState;
  } else if (s.state == kStFirst) {
    if (s.pt.resultKind == 0) StepPointFirst(s, *rec, es, s.pt.point);
    else StepKeyFirst(s, *rec, es, s.pt.keyCode);
  } else if (s.state == kStCorner || s.state == kStFence) {
    StepArea(s, *rec, es);
  }
  return ShowByMode(s, rec, es);
}

// Leaving part-way also takes the fence off, stores the area kind and stops the drag, but unlike a
// normal end it zeroes the point.
void LeaveByMode(TSel1136& s, TSelectArgRec* rec) {
  const TEditSettings es = EditSettingsGet();
  if (es.selMode == 3 && s.count > 1) DrawFence(rec->fence, s.count, false, 0);
  s.state = kStDone;
  rec->x = rec->y = rec->z = 0;
  SelAreaKindPut(s.areaKind);
  DragClear();
}
}  // namespace

int16_t CmdSelectEntsByMode(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdArgPrompts<TSel1136, TSelectArgRec> kPrompts{
      EnterByMode, StepByMode, LeaveByMode, [](const TSelectArgRec* rec) { return rec && rec->scan && rec->fence; }};
  return RunCmdArgPrompts(kPrompts, mode, state, arg);
}
