// The hatch command (351).
#include "commands/draw2d/hatch/hatchcmd.h"

#include "commands/draw2d/input/plineentity.h"
#include "commands/draw2d/hoststep.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>

#include "shell/cmdframe.h"
#include "shell/heapframe.h"
#include "shell/callstubs.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/msgnumbers.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/hatchfile.h"
#include "kernel/database/layerops.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/hatch/hatching.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/geometry/polyvert.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"

// Runs the hatch command as a state machine. Enter prepares a run, SetUp shows the keys of the
// current state and asks for input, and Step takes the answer, changes the state and calls SetUp
// again until the state is kEnd. Boundaries gather in selection set 15 together with their merged
// extents, and RunPattern hatches that set once for each line of the pattern. The settings
// returned here outlive a run, while THatchState is cleared at the start of each. Finish releases
// the temporary layer and puts back the hatch display switch that Enter changed.
THatchSettings& HatchSettings() {
  static THatchSettings s;
  return s;
}

namespace {

// Pattern names as the pattern files have them: ASCII.
std::string Upper(const std::string& s) { return plat::UpperText(plat::kAsciiCase, plat::TrimTextRight(s)); }

std::string CurrentPattern() { return Dwg() ? Dwg()->hatchPattern.str() : std::string(); }

// A pattern name as the file's header field holds it: 8 characters, blank-padded.
Str255 Field(std::string name) {
  // Shorter names gain blanks and longer ones are cut, so the field is 8 characters in either
  // case.
  name.resize(8, ' ');
  return Str255(name);
}

}  // namespace

bool HatchPatternExists(FileCtl& f, bool& open) {
  if (open) {
    HatchFileClose(f);
    open = false;
  }
  Str255 path;
  HatchFileName(path, 255);
  if (HatchFileOpen(f) != 0) {
    ShowIoError(f.status, path);
    return false;
  }
  // The flag is true while the names are being read; on each return it is false again, so a caller
  // can pass the same pair to the next call.
  open = true;
  const std::string want = Upper(CurrentPattern());
  // The name fills all 8 characters with no closing zero, which is why the string below is built
  // with an explicit length.
  char name[8];
  bool found = false;
  while (!found && HatchFileNextName(f, name)) found = Upper(std::string(name, 8)) == want;
  HatchFileClose(f);
  open = false;
  return found;
}

// A file that cannot be opened gives false without a message, so a caller cannot tell it from a
// missing pattern.
bool HatchPatternInFile(const char* name) {
  FileCtl f;
  if (HatchFileOpen(f) != 0) return false;
  const bool found = HatchFileFind(f, Field(name));
  HatchFileClose(f);
  return found;
}

namespace {

constexpr int16_t kSetBoundaries = 15, kSetCollect = 14;
constexpr int16_t kKeyExit = 349, kKeyPageUp = 329, kKeyPageDown = 337;
constexpr int kMaxNames = 200, kPageNames = 15;

// kRemove, kAtOnce and kCollect are the menus. Scale, angle, origin and pattern go back to the
// menu held in returnState, colour goes back to kAtOnce, and the two drawing states go back to
// their own menu.
enum : int16_t {
  kEnd = 0, kRemove = 20, kAtOnce = 21, kCollect = 22, kScale = 26, kAngle = 27, kOrigin = 28,
  kPattern = 29, kColour = 30, kDrawCollect = 31, kDrawAtOnce = 32,
};

struct THatchState {
  int16_t state, returnState;
  TLyrRec temp;
  uint8_t tempMade;
  int16_t collected, shown;
  // The box means something only while collected is above zero; the first entity collected starts
  // it afresh.
  TVec3 boxMin, boxMax;
  char names[kMaxNames][8];
  int16_t pageStart, nameCount;
  // hatched marks a collection that has already been hatched. It stays available for another run
  // with other values, but the next boundary added starts a new collection.
  uint8_t savedHatch, highlighted, cleared, hatched;
  Str255 edit;
  TEntScan scan;
  TVec3 fence[36];
  int16_t stop;
  uint8_t closed, restart, drawBoundary;
  // The ends of the vertex list of the polyline being drawn, nil when there is none. Vertices not
  // yet made into an entity must be deleted before these addresses are dropped.
  TLglAddr first, last;
  int16_t colour;
  float value;
  TSelectMsgArgRec select;
  TRealKeysArgRec real;
  TAngleKeysArgRec angle;
  TPointArgRec point;
  TEditStringArgs editRec;
  TColorArgRec colourRec;
  TContourArgRec contour;
  int16_t result;
};

THatchSettings& H() { return HatchSettings(); }

// ---- The collection ---------------------------------------------------------------

bool Collectable(const TEntRec& e) {
  switch (e.kind) {
    case 1: case 2: case 4: case 6: case 7: case 8: case 14: case 23: case 25: case 32: return e.attr != 1;
    default: return false;
  }
}

// False when the set is full (the collection stops).
bool Collect(THatchState& s, TEntRec& e, bool highlight) {
  // An unsuitable entity is skipped with true, so that the caller's walk goes on to the next one.
  if (!Collectable(e)) return true;
  if (!SelSetAdd(kSetBoundaries, e)) {
    InfoMsg(kMsgBoundaryListFull);
    return false;
  }
  if (highlight) {
    EntHighlight(true, e, true, false);
    s.highlighted = 1;
  }
  // The last argument is 1 for the first entity, which starts the box, and 0 for later ones, which
  // widen it.
  EntExtentsMerge(e, s.boxMin, s.boxMax, s.collected == 0 ? 1 : 0);
  ++s.collected;
  return true;
}

void DropCollection(THatchState& s) {
  if (s.highlighted) HighlightClearAll(true, true);
  SelSetClear(kSetBoundaries);
  s.collected = s.shown = 0;
  s.highlighted = s.cleared = s.hatched = 0;
}

// Every entity of the selection; with undo, each noted as changed first.
void CollectSelection(THatchState& s, bool highlight, bool noteChanged) {
  TEntRec e{};
  for (TLglAddr at = ScanFirst(s.scan); !IsNil(at); at = ScanNext(e, s.scan)) {
    if (!EntGet(e, at)) break;
    // Noted before the entity joins the set, so undo has its state from before the hatching.
    if (noteChanged && Collectable(e)) UndoNoteChanged(e);
    if (!Collect(s, e, highlight)) break;
  }
}

// Every line of the current pattern over set 15; false when the pattern is
// not in the file.
bool RunPattern(THatchState& s, int16_t kind) {
  FileCtl f;
  if (HatchFileOpen(f) != 0) {
    Str255 path;
    HatchFileName(path, 255);
    ShowIoError(f.status, path);
    return false;
  }
  if (!HatchFileFind(f, Field(CurrentPattern()))) {
    HatchFileClose(f);
    InfoMsg(kMsgHatchPatternMissing);
    SignalAlert(4);
    return false;
  }
  PromptMsg(kMsgHatching);
  HighlightClearAll(true, true);
  // Cleared along with the highlights, so DropCollection and Finish do not clear them a second
  // time.
  s.highlighted = 0;
  THatchLineBlock block{};
  block.store = 1;
  s.stop = 0;
  const THatchSettings& h = H();
  // Each pass reads one line of the pattern and scans all of set 15 again, so a pattern of three
  // lines passes over the boundaries three times. A nonzero stop ends the loop early.
  while (s.stop == 0 && HatchFileReadLine(f, block.line)) {
    TEntScan scan{};
    ScanInit(scan);
    ScanSetSelection(scan, kSetBoundaries);
    // A copy, so that forcing the width to 1 leaves the drawing's own pen alone.
    TLineAttr pen = Dwg()->pen;
    pen.width = 1;
    // The style goes in inverted: style 0 passes 1 and style 1 passes 0. kind is 4 for hatching at
    // once and the collect mode, 1 to 3, otherwise.
    HatchBoundary(pen, scan, block, KernelGlobals->CurBase, KernelGlobals->CurHite, h.origin, h.angle, h.scale,
                  h.style ? 0 : 1, s.colour, kind, DwgCurLayer(), s.boxMin, s.boxMax, 1, s.stop, 1);
  }
  HatchFileClose(f);
  // A stopped run also returns true, so the callers treat it like a completed one.
  return true;
}

void RunSelected(THatchState& s) {
  if (RunPattern(s, 4)) {
    TSelSetIter it{};
    TEntRec e;
    for (TLglAddr at = SelSetFirst(kSetBoundaries, it); !IsNil(at); at = SelSetNext(it)) {
      // Read again from the database after the hatching, so that the entity is drawn as it now
      // stands. One that cannot be read is passed over.
      if (!EntGet(e, at)) continue;
      DrawEnt(e, 1, 0);
      HostEntityChanged(e, false);  // hatched: the editor's mirror partner follows
    }
    Str255 t;
    GetMsgText(5972, t, 255);
    ShowInfoText(Str255(t.str() + std::to_string(s.collected)));
  }
  // The collection goes whether or not the pattern ran, so the next selection starts empty.
  DropCollection(s);
}

void RunCollected(THatchState& s) {
  // The collection is kept here, unlike in RunSelected, so the same boundaries can be hatched
  // again with another pattern or scale.
  if (RunPattern(s, H().mode)) s.hatched = 1;
}

// A polyline boundary from the vertex list; false when it cannot be stored.
bool AddBoundary(THatchState& s, const TLglAddr& layer, TEntRec& e) {
  return PolylineEntityAdd(s.first, s.last, s.closed, layer, e);
}

// Forgets the list without deleting vertices. DrawAnswer calls it after the vertices went to
// PolylineEntityAdd or were deleted.
void ResetPolyline(THatchState& s) {
  s.first = s.last = kNilAddr;
  s.restart = 1;
}

// ---- Menus ------------------------------------------------------------------------

void MenuKeys(int16_t state) {
  // Keys 8 to 10 come back in MenuKey as kKeyF1 + 7 to kKeyF1 + 9; the two must stay in step.
  SetToggleKeyMsg(8, 4054, state == kRemove, true);
  SetToggleKeyMsg(9, 4050, state == kAtOnce, true);
  SetToggleKeyMsg(10, 4051, state == kCollect, true);
}

void ValueKeys() {
  // Keys 11 to 14 come back in ValueKey as kKeyShiftF1 to kKeyShiftF1 + 3.
  SetFunctionKeyMsg(11, 3369, true);
  SetFunctionKeyMsg(12, 3370, true);
  SetFunctionKeyMsg(13, 3371, true);
  SetFunctionKeyMsg(14, 3585, true);
}

int16_t Select(THatchState& s, int16_t prompt) {
  s.select = TSelectMsgArgRec{};
  ScanInitDefault(s.scan);
  CallSelectEntities(prompt, &s.scan, s.fence, s.result, s.select);
  return s.result;
}

bool ReadNames(THatchState& s) {
  FileCtl f;
  if (HatchFileOpen(f) != 0) return false;
  // Reset after the file has opened, so a failed open leaves the names read earlier. Names beyond
  // kMaxNames are not listed.
  s.nameCount = 0;
  while (s.nameCount < kMaxNames && HatchFileNextName(f, s.names[s.nameCount])) ++s.nameCount;
  HatchFileClose(f);
  s.pageStart = 0;
  return true;
}

std::string Number(float v) {
  char b[32];
  // Four significant digits: 0.333333 shows as 0.3333 and 12346 as 1.235e+04.
  std::snprintf(b, sizeof b, "%.4g", double(v));
  return b;
}

void ShowValue(int16_t msg, const std::string& value) {
  Str255 t;
  GetMsgText(msg, t, 255);
  ShowInfoText(Str255(t.str() + value));
}

int16_t SetUp(THatchState& s) {
  // The keys of the previous state go first, so that a state without a key of its own does not
  // show an old label.
  ClearFunctionKeys();
  switch (s.state) {
    case kRemove:
      MenuKeys(kRemove);
      SetExitKey();
      RedrawFunctionKeys();
      return Select(s, 5970);
    case kAtOnce:
      // Entering the menu sets the mode, and because the settings outlive the run, the next hatch
      // command opens in this menu again.
      H().mode = 4;
      MenuKeys(kAtOnce);
      ValueKeys();
      SetToggleKeyMsg(15, 5961, s.colour != 0, true);
      SetToggleKeyMsg(16, 4056, H().style == 0, true);
      SetToggleKeyMsg(17, 4057, H().style != 0, true);
      SetFunctionKeyMsg(18, 5963, true);
      SetFunctionKeyMsg(20, 3480, true);
      ShowMenuName(7);
      RedrawFunctionKeys();
      return Select(s, 5971);
    case kCollect:
      // Mode 4 belongs to hatching at once, so coming from there falls back to mode 1.
      if (H().mode < 1 || H().mode > 3) H().mode = 1;
      MenuKeys(kCollect);
      ValueKeys();
      SetToggleKeyMsg(15, 3364, H().mode == 1, true);
      SetToggleKeyMsg(16, 3365, H().mode == 2, true);
      SetToggleKeyMsg(17, 3366, H().mode == 3, true);
      SetFunctionKeyMsg(18, 3741, true);
      if (s.collected > 0) SetFunctionKeyMsg(19, 5962, true);
      SetFunctionKeyMsg(20, 3480, true);
      ShowMenuName(7);
      RedrawFunctionKeys();
      return Select(s, 439);
    case kScale:
      ShowMenuName(123);
      // The prompt edits a copy; the setting itself changes when Step takes the answer.
      s.value = H().scale;
      s.real = TRealKeysArgRec{};
      CallGetRealKeys(434, 0, &s.value, 1, s.real, s.result);
      return s.result;
    case kAngle:
      ShowMenuName(124);
      s.value = H().angle;
      s.angle = TAngleKeysArgRec{};
      CallGetAngleKeys(435, &s.value, 0, s.angle, s.result);
      return s.result;
    case kOrigin:
      SetExitKey();
      RedrawFunctionKeys();
      ShowMenuName(338);
      PromptMsg(kMsgHatchOriginPoint);
      s.point = TPointArgRec{};
      CallGetPoint(0, s.point, s.result);
      return s.result;
    case kPattern: {
      s.edit = CurrentPattern();
      ShowMenuName(122);
      for (int i = 0; i < kPageNames && s.pageStart + i < s.nameCount; ++i) {
        // One byte longer than a name and zero-filled, which gives the label its closing zero.
        char label[9] = {};
        std::memcpy(label, s.names[s.pageStart + i], 8);
        SetFunctionKeyLabel(int16_t(i + 1), label);
      }
      if (s.pageStart + kPageNames < s.nameCount) SetFunctionKeyMsg(17, 3299, true);
      if (s.pageStart > 0) SetFunctionKeyMsg(16, 3300, true);
      SetFunctionKeyMsg(20, 3301, true);
      RedrawFunctionKeys();
      InfoMsg(kMsgChooseHatchPattern);
      s.editRec = TEditStringArgs{};
      CallEditString(s.edit, 8, s.editRec, s.result);
      return s.result;
    }
    case kColour:
      if (!HasCommand(508)) {
        ShowCommandUnavailable(508);
        // Without the colour command the choice is undone and the menu is shown instead. The call
        // to itself ends there, as kAtOnce does not lead back here.
        s.colour = 0;
        s.state = kAtOnce;
        return SetUp(s);
      }
      s.colourRec = TColorArgRec{};
      CallGetColor(3043, &s.colour, s.colourRec, s.result);
      return s.result;
    case kDrawCollect:
    case kDrawAtOnce:
      ShowMenuName(628);
      s.closed = 1;
      s.contour = TContourArgRec{};
      CallGetPoint3(s.state == kDrawCollect ? 1678 : 5969, 0, s.drawBoundary, 0, &s.restart, &s.closed, &s.first,
                    &s.last, s.contour, s.result);
      // The request holds for one prompt; DrawAnswer sets it again when its key is pressed.
      s.drawBoundary = 0;
      return s.result;
    default: return kResultDone;
  }
}

// ---- Answers ------------------------------------------------------------------------

// The keys of both hatch menus; true when taken.
bool ValueKey(THatchState& s, int16_t key) {
  switch (key) {
    case kKeyShiftF1:
      // With an unreadable pattern file the key still counts as taken and the menu stays as it
      // was.
      if (!ReadNames(s)) return true;
      s.returnState = s.state;
      s.state = kPattern;
      return true;
    case kKeyShiftF1 + 1: s.returnState = s.state, s.state = kScale; return true;
    case kKeyShiftF1 + 2: s.returnState = s.state, s.state = kAngle; return true;
    case kKeyShiftF1 + 3: s.returnState = s.state, s.state = kOrigin; return true;
    default: return false;
  }
}

bool MenuKey(THatchState& s, int16_t key) {
  if (key == kKeyF1 + 7) return s.state = kRemove, true;
  if (key == kKeyF1 + 8) return s.state = kAtOnce, true;
  if (key == kKeyF1 + 9) return s.state = kCollect, true;
  return false;
}

void RemoveAnswer(THatchState& s) {
  if (s.select.resultKind != 0) {
    // A host's hatch command stays in its menu.
    if (!MenuKey(s, s.select.key) && s.select.key == kKeyExit && !HostStepActive()) s.state = kEnd;
    return;
  }
  UndoBeginStep();
  int32_t count = 0;
  TEntRec e{};
  TAtrRec a;
  for (TLglAddr at = ScanFirst(s.scan); !IsNil(at); at = ScanNext(e, s.scan)) {
    if (!EntGet(e, at)) break;
    if (!SelSetAdd(kSetBoundaries, e)) break;
    // Entities without a hatch are neither noted nor counted, although they stay in the set handed
    // to the removal.
    if (EntGetHatch(e, a)) {
      UndoNoteChanged(e);
      ++count;
    }
  }
  Str255 t;
  MsgAddLongInt(t, 255, count);
  MsgAddPlural(t, 255, count, 8940, 5973, 5973);  // 1 prvku, other counts prvkům
  ShowInfoText(t);
  TEntScan scan{};
  ScanInit(scan);
  ScanSetSelection(scan, kSetBoundaries);
  EntListRemoveHatch(scan, true);
  SelSetClear(kSetBoundaries);
  UndoEndStep(4054);
}

void AtOnceAnswer(THatchState& s) {
  if (s.select.resultKind == 0) {
    UndoBeginStep();
    // Anything collected earlier is dropped first, so the hatch covers this selection and nothing
    // else.
    DropCollection(s);
    // The entities are noted as changed because mode 4 hatches the boundaries themselves.
    CollectSelection(s, false, true);
    ShowCountMsg(s.collected);
    RunSelected(s);
    UndoEndStep(3254);
    return;
  }
  const int16_t key = s.select.key;
  if (MenuKey(s, key) || ValueKey(s, key)) return;
  switch (key) {
    case kKeyShiftF1 + 4:
      // The key works as a toggle. Switching off sets 0, the boundary's own colour; switching on
      // starts from the pen's colour and then asks for one.
      if (s.colour) {
        s.colour = 0;
        InfoMsg(kMsgHatchNoOwnColour);
      } else {
        s.colour = Dwg()->pen.color;
        s.returnState = kAtOnce;
        s.state = kColour;
      }
      break;
    case kKeyShiftF1 + 5: H().style = 0, InfoMsg(kMsgHatchWithBoundary); break;
    case kKeyShiftF1 + 6: H().style = 1, InfoMsg(kMsgHatchWithoutBoundary); break;
    case kKeyShiftF1 + 7: s.state = kDrawAtOnce, ResetPolyline(s); break;
    case kKeyExit:
      if (!HostStepActive()) s.state = kEnd;
      break;
    default: break;
  }
}

void CollectAnswer(THatchState& s) {
  if (s.select.resultKind == 0) {
    if (s.hatched) DropCollection(s);
    SelSetClear(kSetCollect);
    // Nothing is noted for undo at this point, since collecting merely highlights; the undo step
    // opens when the hatch key runs.
    CollectSelection(s, true, false);
    ShowCountMsg(s.collected);
    return;
  }
  const int16_t key = s.select.key;
  if (MenuKey(s, key) || ValueKey(s, key)) return;
  switch (key) {
    case kKeyShiftF1 + 4: H().mode = 1, InfoMsg(kMsgHatchAllPairs); break;
    case kKeyShiftF1 + 5: H().mode = 2, InfoMsg(kMsgHatchFirstLastPair); break;
    case kKeyShiftF1 + 6: H().mode = 3, InfoMsg(kMsgHatchFirstToLast); break;
    case kKeyShiftF1 + 7: s.state = kDrawCollect, ResetPolyline(s); break;
    case kKeyShiftF1 + 8:
      if (s.collected > 0) {
        UndoBeginStep();
        RunCollected(s);
        UndoEndStep(3254);
      }
      break;
    case kKeyExit:
      // With boundaries collected, the first exit drops them and stays in the menu; the next one
      // leaves the command.
      if (s.collected == 0) s.state = kEnd;
      else DropCollection(s);
      break;
    default: break;
  }
}

void PatternAnswer(THatchState& s) {
  const int16_t key = s.editRec.key;
  const int16_t slot = FnKeyIndex(key);
  if (s.editRec.endedByKey) {
    // The slot counts from 1 within the page. With 17 names and pageStart 15, keys 1 and 2 pick
    // names 15 and 16 and keys 3 to 15 do nothing.
    if (slot >= 1 && slot <= kPageNames && s.pageStart + slot - 1 < s.nameCount) {
      std::string name(s.names[s.pageStart + slot - 1], 8);
      // The blank padding is taken off for the drawing's setting; Field puts it back for a search.
      name.resize(plat::TrimTextRightOf(name, " ").size());
      Dwg()->hatchPattern = name;
      ShowValue(5967, name);
      s.state = s.returnState;
    } else if (slot == 16 || key == kKeyPageUp) {
      // Stops at the first page instead of going below zero.
      s.pageStart = int16_t(std::max(0, s.pageStart - kPageNames));
    } else if (slot == 17 || key == kKeyPageDown) {
      if (s.pageStart + kPageNames < s.nameCount) s.pageStart = int16_t(s.pageStart + kPageNames);
    } else if (slot == 20) {
      s.state = s.returnState;
    }
    return;
  }
  std::string typed = s.edit.str();
  typed.resize(plat::TrimTextRightOf(typed, " ").size());
  // An unknown or empty name keeps the current pattern, and the menu returns all the same.
  if (!typed.empty() && HatchPatternInFile(typed.c_str())) {
    Dwg()->hatchPattern = typed;
    ShowValue(5967, typed);
  } else {
    InfoMsg(kMsgHatchPatternMissing);
  }
  s.state = s.returnState;
}

void DrawAnswer(THatchState& s) {
  const TContourArgRec& a = s.contour;
  if (a.status == 0 && !IsNil(s.first) && !IsNil(s.last)) {
    TEntRec e;
    if (s.state == kDrawCollect) {
      // The polyline goes to the temporary layer, which Finish clears, so a boundary drawn for
      // collecting does not remain in the drawing.
      if (AddBoundary(s, s.temp.own, e)) {
        if (s.hatched) DropCollection(s);
        Collect(s, e, true);
      }
    } else {
      UndoBeginStep();
      // Here the polyline goes to the current layer and stays, so its creation is noted in the
      // same undo step as its hatch.
      if (AddBoundary(s, DwgCurLayer(), e)) {
        UndoNoteAdded(e);
        DropCollection(s);
        Collect(s, e, false);
        RunSelected(s);
      }
      UndoEndStep(4050);
    }
    ResetPolyline(s);
    return;
  }
  // An abandoned outline's vertices belong to no entity, and once the addresses are reset nothing
  // could reach them for deletion.
  if (!IsNil(s.first)) PolyvertDeleteAll(CurDwgFile(), s.first, s.last);
  ResetPolyline(s);
  if (a.status == 2 && a.endKey == kKeyShiftF1 + 8) s.drawBoundary = 1;
  else if (a.status == 2 && a.endKey == kKeyExit) s.state = s.state == kDrawCollect ? kCollect : kAtOnce;
}

void Finish(THatchState& s) {
  if (s.tempMade) {
    // The layer's entities are cleared while its record still exists.
    LyrClearEntities(s.temp.own);
    LyrFreeRecord(s.temp);
    s.tempMade = 0;
  }
  if (!IsNil(s.first) && CurDwgFile()) PolyvertDeleteAll(CurDwgFile(), s.first, s.last);
  if (s.highlighted) HighlightClearAll(true, true);
  SelSetClear(10);
  SelSetClear(kSetBoundaries);
  if (Dwg()) Dwg()->hatchDisplay = s.savedHatch;
  s.state = kEnd;
}

int16_t Step(THatchState& s) {
  switch (s.state) {
    case kRemove: RemoveAnswer(s); break;
    case kAtOnce: AtOnceAnswer(s); break;
    case kCollect: CollectAnswer(s); break;
    case kScale:
      // A scale of nearly zero is replaced by 1; negative values pass unchanged.
      if (std::fabs(s.value) < 1e-6f) s.value = 1.0f;
      H().scale = s.value;
      ShowValue(5964, Number(s.value));
      s.state = s.returnState;
      break;
    case kAngle:
      H().angle = s.value;
      // Stored in radians and shown in degrees: 0.785398 appears as 45.
      ShowValue(5965, Number(float(s.value * 180 / std::numbers::pi)));
      s.state = s.returnState;
      break;
    case kOrigin:
      if (s.point.resultKind == 0) {
        H().origin = s.point.point;
        InfoMsg(kMsgHatchOriginSet);
        s.state = s.returnState;
      } else if (s.point.keyCode == kKeyExit) {
        s.state = s.returnState;
      }
      break;
    case kPattern: PatternAnswer(s); break;
    case kColour:
      ShowValue(5968, std::to_string(s.colour));
      s.state = kAtOnce;
      break;
    case kDrawCollect:
    case kDrawAtOnce: DrawAnswer(s); break;
    default: s.state = kEnd; break;
  }
  if (s.state == kEnd) {
    Finish(s);
    return kResultDone;
  }
  return SetUp(s);
}

int16_t Enter(THatchState& s) {
  s = THatchState{};
  // The colour starts from the setting, but later changes stay in this run's state.
  s.colour = H().colour;
  s.savedHatch = Dwg()->hatchDisplay;
  Dwg()->hatchDisplay = 1;
  if (!LyrCreate(s.temp)) {
    Str255 t;
    GetMsgText(4711, t, 255);
    ShowIoError(3, t);
    // The state is still kEnd at this point, so Finish will not run and the display switch must be
    // put back here.
    Dwg()->hatchDisplay = s.savedHatch;
    return kResultDone;
  }
  s.tempMade = 1;
  LyrEndLastGroup(DwgCurLayer());
  SelSetClear(kSetBoundaries);
  ResetPolyline(s);
  s.state = H().mode == 4 ? kAtOnce : kCollect;
  return SetUp(s);
}

}  // namespace

int16_t CmdHatch(uint8_t mode, void* state, void*) {
  static constexpr TCmdModes<THatchState> kFrame{
      [](THatchState& s, void*) { return Enter(s); }, [](THatchState& s, void*) { return Step(s); },
      [](THatchState& s, void*) -> int16_t {
        // Step has already called Finish when the state is kEnd; the test keeps the clean-up from
        // running twice.
        if (s.state != kEnd) Finish(s);
        return kResultDone;
      },
      [] { return Dwg() && CurDwgFile(); }, true};
  return RunCmdModes(kFrame, mode, state, nullptr);
}

void RegisterHatchCommand() { RegisterCommand(kCmdHatchDialogue, OnHeap<CmdHatch>); }
