// Command 603: reference drawings. Its menu attaches a drawing as a
// reference (kind 12: the name typed, the drawing opened, the instance
// placed with a point and turned by the direction to a second point; it
// lists every layer of the referenced drawing in "XREF-LAYER" attributes so
// that all of them are shown), detaches a picked instance, and reloads every
// reference drawing from its file. Attaching and detaching are undo steps.
// While the instance is placed the box of the referenced drawing follows the
// cursor (drag mode 108), and turns about the placement point while the
// direction is given (drag mode 109).
#include <cmath>
#include <new>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "platform/text/trim.h"
#include "shell/officelink.h"
#include "commands/database/misccmds.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dbui.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/undo.h"
#include "kernel/database/xref.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/extents.h"
#include "kernel/geometry/dwgport.h"
#include "kernel/geometry/matrix.h"

namespace {

enum : int16_t { kXrefMenu = 1, kXrefName = 2, kXrefPlace = 3, kXrefTurn = 4, kXrefPick = 5 };
constexpr int kXrefNameMax = 63;
constexpr float kTurnMinDist = 1e-3f;

struct TXrefState {
  uint8_t boxed;  // the referenced drawing has a box to drag
  TVec3 min, max;  // its box
  int16_t step;
  TMenuKeyArgRec key;
  TEditStringArgs edit;
  unsigned char text[133];  // the line editor's buffer (capacity 132)
  TPointArgRec point;
  ShortStr<kXrefNameMax> name;  // the drawing being attached
  int32_t handle;               // its open file (0 none)
  TVec3 at;                     // its placement point
};

const unsigned char kNoFolder[1] = {0};

// An instance record of the drawing being attached (not stored).
TEntRec PendingInstance(const TXrefState& s) {
  TEntRec e;
  EntInit(e, VXEntXref);
  StrFromView(e.sym.symname, kXrefNameMax, s.name.view());
  e.sym.handle = s.handle;
  return e;
}

// Closes the drawing opened for an attachment that was not placed.
void DropPending(TXrefState& s) {
  if (s.handle == 0) return;
  TEntRec e = PendingInstance(s);
  XrefCloseFile(e);
  s.handle = 0;
}

// The box of the referenced drawing's entities; false when it has none.
bool RefBox(const TXrefState& s, TVec3& min, TVec3& max) {
  TEntRec e = PendingInstance(s);
  TPageFile* ref = XrefFile(e);
  if (!ref) return false;
  TLglAddr first = ScanFirstLayer(ref);
  if (IsNil(first)) return false;
  TEntScan scan;
  ScanInitFile(scan, ref, first);
  ScanSetKindFile(scan, kScanAllLayers, first);
  LyrExtents(scan, min, max);
  return min.x < max.x || min.y < max.y;
}

// The drag preview of the step about to wait for its point.
void SetDrag(const TXrefState& s) {
  const int16_t colour = Dwg()->pen.color;
  if (!s.boxed || (s.step != kXrefPlace && s.step != kXrefTurn)) {
    DragClear();
  } else if (s.step == kXrefPlace) {
    DragRect(TVec3{0, 0, 0}, s.min, s.max, colour);
  } else {
    DragRectRotated(s.at, TVec3{s.at.x + s.min.x, s.at.y + s.min.y, s.at.z},
                    TVec3{s.at.x + s.max.x, s.at.y + s.max.y, s.at.z}, colour);
  }
}

// Lists every layer of the referenced drawing on the instance.
bool AddLayerAtrs(TEntRec& e) {
  TPageFile* ref = XrefFile(e);
  if (!ref) return true;
  TLyrRec l;
  int guard = 0;
  for (TLglAddr at = ScanFirstLayer(ref); !IsNil(at) && guard < 65536 && ScanReadLayer(ref, at, l);
       at = l.next, ++guard) {
    TAtrRec a;
    AtrInit(a, kAtrString);
    StrFromView(a.name, 12, "XREF-LAYER");
    std::string_view name(l.name, 8);
    StrFromView(a.s.str, 80, plat::TrimTextRightOf(name, " "));
    if (!AtrAdd(a, e.firstAtr, e.lastAtr)) return false;
  }
  return true;
}

// Stores the instance of the pending drawing turned by angle about the
// placement point, as one undo step.
void StoreInstance(TXrefState& s, float angle) {
  TEntRec e = PendingInstance(s);
  TMat4 m;
  MatrixSetRotate(m, 2, angle);
  MatrixCatTrans(m, s.at.x, s.at.y, s.at.z);
  e.sym.modmat = m;
  UndoBeginStep();
  TLineAttr pen = Dwg()->pen;
  if (!EntAdd(e, pen, DwgCurLayer())) {
    UndoEndStep(kMsgXrefUndo);
    ReportAddFailed();
    DropPending(s);
    return;
  }
  e.sym.handle = s.handle;
  bool listed = AddLayerAtrs(e);
  EntUpdate(e);
  e.sym.handle = s.handle;
  UndoNoteAdded(e);
  UndoEndStep(kMsgXrefUndo);
  if (!listed) ReportAddFailed();
  DwgPort()->DrawEnt(e, 1, false);
  s.handle = 0;  // the drawing now belongs to the instance
  DbCmdInfo(kMsgXrefAttached);
  if (OfficeLinkActive()) OfficeLinkQueueXref(std::string(s.name.view()), 1);
}

// Takes the name typed; false when nothing is to be placed.
bool OpenNamed(TXrefState& s) {
  if (s.edit.endedByKey) return false;
  std::string_view typed = StrView(s.text);
  typed = plat::TrimTextRightOf(plat::TrimTextLeftOf(typed, " "), " ");
  if (typed.empty()) return false;
  if (typed.size() > size_t(kXrefNameMax)) {
    DbCmdInfo(kMsgXrefNameLong);
    return false;
  }
  s.name = typed;
  s.handle = 0;
  TEntRec e = PendingInstance(s);
  if (!XrefOpenFile(e, kNoFolder, true)) return false;
  s.handle = e.sym.handle;
  s.boxed = RefBox(s, s.min, s.max);
  return true;
}

// Detaches the instance picked at the point as one undo step; false when
// nothing was picked.
bool DetachAt(const TVec3& p) {
  TEntScan scan;
  ScanInitDefault(scan);
  ScanAddType(scan, VXEntXref);
  TEntRec e;
  if (!EntPick(e, p, scan, true, false)) return false;
  XrefOpenFile(e, kNoFolder, false);  // its slot, so that the file can be let go
  UndoBeginStep();
  UndoNoteDeleted(e);
  DwgPort()->DrawEnt(e, 0, false);
  bool gone = EntDelete(e);
  UndoEndStep(kMsgXrefUndo);
  XrefCloseFile(e);
  if (gone) DbCmdInfo(kMsgXrefDetached);
  if (gone && OfficeLinkActive()) OfficeLinkQueueXref(StrStd(e.sym.symname), 2);
  return gone;
}

// Reopens every reference drawing from its file and opens those of
// instances that have none; missing drawings are reported.
void ReloadAll() {
  int failed = XrefReloadAll(true);
  bool all = XrefOpenAll(true);
  if (IDbUiPort* ui = DbUi()) ui->Redraw();
  DbCmdInfo(failed > 0 || !all ? kMsgXrefReloadFailed : kMsgXrefReloaded);
}

// Handles the answer of the step that ran; false when the command ends.
bool XrefStep(TXrefState& s) {
  switch (s.step) {
    case kXrefMenu:
      switch (s.key.key) {
        case kKeyF1: s.step = kXrefName; break;
        case kKeyF1 + 1: s.step = kXrefPick; break;
        case kKeyF1 + 2: ReloadAll(); break;
        case kKeyExit: return false;
        default: break;
      }
      return true;
    case kXrefName:
      s.step = OpenNamed(s) ? kXrefPlace : kXrefMenu;
      return true;
    case kXrefPlace:
      if (s.point.resultKind == 0) {
        s.at = s.point.point;
        s.step = kXrefTurn;
      } else if (s.point.keyCode == kKeyExit) {
        DropPending(s);
        s.step = kXrefMenu;
      }
      return true;
    case kXrefTurn:
      if (s.point.resultKind == 0) {
        float dx = s.point.point.x - s.at.x, dy = s.point.point.y - s.at.y;
        StoreInstance(s, std::hypot(dx, dy) < kTurnMinDist ? 0.0f : std::atan2(dy, dx));
        s.step = kXrefMenu;
      } else if (s.point.keyCode == kKeyExit) {
        StoreInstance(s, 0);
        s.step = kXrefMenu;
      }
      return true;
    case kXrefPick:
      if (s.point.resultKind == 0) {
        if (DetachAt(s.point.point)) s.step = kXrefMenu;
      } else if (s.point.keyCode == kKeyExit) {
        s.step = kXrefMenu;
      }
      return true;
    default:
      return false;
  }
}

int16_t XrefDisplay(TXrefState& s) {
  int16_t result = kResultDone;
  if (s.step != kXrefPlace && s.step != kXrefTurn) DragClear();
  switch (s.step) {
    case kXrefMenu:
      DbCmdKeysClear();
      DbCmdKeyMsg(1, kMsgXrefAttachKey);
      DbCmdKeyMsg(2, kMsgXrefDetachKey);
      DbCmdKeyMsg(3, kMsgXrefReloadKey);
      DbCmdKeyExit();
      DbCmdPrompt(kMsgXrefPrompt);
      CallMenuKey(s.key, result);
      break;
    case kXrefName:
      s.text[0] = 0;
      DbCmdKeysClear();
      DbCmdKeyExit();
      DbCmdPrompt(kMsgXrefNamePrompt);
      CallEditString(s.text, kXrefNameMax, s.edit, result);
      break;
    case kXrefPlace:
    case kXrefTurn:
    case kXrefPick:
      DbCmdKeysClear();
      DbCmdKeyExit();
      DbCmdPrompt(s.step == kXrefPlace ? kMsgXrefPlacePrompt
                  : s.step == kXrefTurn ? kMsgXrefTurnPrompt
                                        : kMsgXrefPickPrompt);
      SetDrag(s);
      CallGetPoint(0, s.point, result);
      break;
    default:
      break;
  }
  return result;
}

}  // namespace

int16_t CmdXref(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TXrefState> kPrompts{
      [](TXrefState& s, void*) -> int16_t {
        s.step = kXrefMenu;
        return XrefDisplay(s);
      },
      [](TXrefState& s) -> int16_t {
        if (!XrefStep(s)) {
          DropPending(s);
          DragClear();
          return kResultDone;
        }
        return XrefDisplay(s);
      },
      [](TXrefState& s) {
        DropPending(s);
        DragClear();
      },
      [] { return Dwg() && CurDwgFile(); }};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}
