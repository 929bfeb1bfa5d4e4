// The global keys (sub-command 6).
//
// Entry saves the prompt, the menu name and the function keys, raises the
// escape level from 1 to 2 and acts on the key: an immediate action (state
// 0: the saved texts and keys are put back and the dispatcher ends), a key
// sequence put back for the command below, or a pushed command or input
// with its own state, after whose answer the dispatcher ends.
#include "shell/cmdframe.h"
#include "shell/globalescape.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "shell/autoclient.h"
#include "shell/callstubs.h"
#include "shell/cmdloop.h"
#include "shell/cmdstate.h"
#include "shell/cmdtext.h"
#include "shell/dispatch.h"
#include "shell/dwgstart.h"
#include "shell/elemdata.h"
#include "shell/fnkeys.h"
#include "shell/kernelcmds.h"
#include "shell/shadelib.h"
#include "shell/shelltexts.h"
#include "shell/velmarpd.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/debuglog.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/messages.h"
#include "kernel/base/msgnumbers.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwgswitch.h"
#include "kernel/database/journal.h"
#include "kernel/database/layers.h"
#include "kernel/database/linetypes.h"
#include "kernel/database/save.h"
#include "kernel/database/undo.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/dwgcheck.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/redraw/quickview.h"
#include "kernel/expansion/redraw/redraw.h"
#include "kernel/expansion/redraw/redrawreq.h"
#include "kernel/expansion/redraw/screenport.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/viewsteps.h"
#include "platform/ui/msgbox.h"

namespace {

constexpr int16_t kBreakKey = 3, kKeyExit = 349;
constexpr int16_t kKeyBarStop = 183, kKeyBarFollow = 184, kMacroOn = 200, kMacroOff = 201;

// One number handed to a pushed command (395 with 9, 3003 with the stored
// number).
struct TNumberArgRec {
  int16_t value;
};

// The stored number of the menu codes (8000 to 8999 set it, 6198 and 6300
// to 6399 use it): it lasts from one global key to the next.
int16_t g_storedNumber = 0;

struct TEscState {
  int32_t state;        // 0 done; see Step for the others
  int32_t returnState;  // the state a nested dispatcher returns to
  int32_t key;
  Str255 prompt;
  char menuName[8];
  TSavedKeys keys;
  TVec3 anchor1, anchor2;  // the reference point's anchor and the saved snap point
  uint8_t parallel, perpendicular;
  uint8_t handled;
  float value;           // the length inputs' value
  int16_t savedCursorInfo;
  TPointArgRec point;
  TEscapeArgRec nested;
  TGetLengthKeysArgs length;
  TYesNoFlagArgRec yesNo;
  TViewArgRec view;
  TZoomArgRec zoom;
  TNumberArgRec number;
  TIdentEntityArgRec ident;  // the identify pick asks for the entity itself
  int16_t result;
};

TKernelGlobals& G() { return *KernelGlobals; }

bool Below2() { return G().EscLevel < 2; }
bool Is3D() { return CurrentViewKind() != 0; }
bool DrawingOpen() { return Dwg() && Dwg()->open; }

// ---- Key injection --------------------------------------------------------------

// Puts keys back so that they are read in the order given.
void PutBackRead(std::initializer_list<int16_t> keys) {
  for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) KeyBufUnget(*it);
}

// A bracketed injection of keys in their reading order, with `after` read
// after the closing keys (0: none). Only below escape level 2.
void Inject(std::initializer_list<int16_t> payload, int16_t after = 0) {
  if (!Below2()) return;
  if (after) KeyBufUnget(after);
  KeysBracketOpen();
  PutBackRead(payload);
  KeysBracketClose();
}

// ---- Immediate actions ----------------------------------------------------------

ISwitchBarPort* Bar() { return DbSwitchBarPort(); }
void ShowSwitchesBar() {
  if (ISwitchBarPort* b = Bar()) b->ShowSwitches();
}

void SetWallSwitch(bool on) {
  TOpenDrawing* d = Dwg();
  if (!d) return;
  d->doubleLineMode = on ? 1 : 0;
  if (ISwitchBarPort* b = Bar()) b->SetWall(on);
}

void DrawingCheck() {
  PromptMsg(kMsgDrawingCheck);
  const int32_t code = DwgCheck();
  Str255 t, r;
  GetMsgText(6443, t, 255);
  CheckErrorText(code, r, 255);
  ShowPromptText(ShortStr<255>(t.str() + r.str()));
}

void ShowInfoNumber(int16_t n) { InfoMsg(n); }

void SetDisplayStyle(int16_t value, int16_t msg) {
  G().DisplayStyle = value;
  ShowInfoNumber(msg);
}

// Key 376..383: set bit b becomes the only chosen set (bit 15 is kept);
// pressing the chosen one clears the choice.
void ChooseSet(int16_t bit) {
  uint16_t& w = G().ActiveSets;
  const uint16_t mask = uint16_t(1u << bit);
  const uint16_t keep = w & 0x8000u;
  w = (w & 0x7FFFu) == mask ? keep : uint16_t(keep | mask);
  if (ISwitchBarPort* b = Bar()) b->ShowSetName();
}

void ToggleLayerSnap() {
  TLyrRec l;
  if (!DrawingOpen() || !GetCurrentLyr(l)) return;
  l.snapgrid = l.snapgrid ? 0 : 1;
  if (PutLyr(l)) {
    ShowSnapSwitch();
    ShowSwitchesBar();
  }
}

void ToggleLayerGrid(int16_t g) {
  TLyrRec l;
  if (!DrawingOpen() || !GetCurrentLyr(l)) return;
  int16_t& on = g == 0 ? l.lyrFlagB : l.lyrFlagC;
  on = on ? 0 : 1;
  if (!PutLyr(l)) return;
  if (on) DrawGrid(0, g);
  else RequestRedraw(kRedrawWindow);
}

void StepRedrawLevel() {
  int16_t& level = G().RedrawLevel;
  if (level == 2) {
    level = 0;
    ShowInfoNumber(567);
  } else if (level == 1) {
    level = 2;
    ShowInfoNumber(566);
  } else {
    SignalAlert(4);
    ShowInfoNumber(565);
    level = 1;
  }
}

TDoubleLineKeys g_doubleLine;

void SetCentred(uint8_t on) {
  if (g_doubleLine.centred) *g_doubleLine.centred = on;
}

// The open-end mode goes between `mode` and 0.
void ToggleOpenEnd(int16_t mode, int16_t msgOn, int16_t msgOff) {
  int16_t scratch = 0;
  int16_t& v = g_doubleLine.openEnd ? *g_doubleLine.openEnd : scratch;
  v = v == mode ? 0 : mode;
  ShowInfoNumber(v ? msgOn : msgOff);
}

void ToggleAllSetsBit() {
  uint16_t& w = G().ActiveSets;
  if (w & 0x8000u) {
    w &= 0x7FFFu;
    ShowInfoNumber(1379);
  } else if (w & 0x00FFu) {
    w |= 0x8000u;
    ShowInfoNumber(1378);
  } else {
    ShowInfoNumber(1380);
  }
}

std::string DrawingFileName() {
  TOpenDrawing* d = Dwg();
  return (d ? d->name.str() : std::string()) + ".VX6";
}

void SaveKey() {
  TOpenDrawing* d = Dwg();
  if (!DrawingOpen()) return;
  if (d->readOnly) {
    std::string text;
    GetResourceString(kResReadOnlyFile, text);
    plat::MessageBox(FormatResText(text, {ReadOnlyFileShown(DrawingFileName())}), "",
                     plat::MB_OK | plat::MB_ICONINFORMATION);
    return;
  }
  if (ICmdLoopHost* h = CmdLoop().host) h->SetNewDrawing(false);
  const int16_t r = StartSaveThread(false);
  if (r != 0) {
    ReportSaveError(ShortStr<255>(DrawingFileName()), r);
    return;
  }
  // The journal tells of the save once the drawing is really saved.
  SaveThreadOnSuccess([] { JournalAddEntry(ShortStr<8>("J")); });
}

void QuickView(int16_t code) {
  if (TQuickView* q = QuickViewPanel()) ViewPanelCommand(*q, code);
}

// Pans and zooms of the view keys: done now, or (display-list mode 2 with
// the fast display on, leaving the list's picture) asked first.
bool ViewKeyNeedsAsking(int16_t key) {
  if (ScreenPort().DplMode() != 2 || !G().DplFastDisplay) return false;
  switch (key) {
    case 218: return ZoomLeavesPicture(1);
    case 219: return ZoomLeavesPicture(-1);
    case kKeyPgUp: return PanLeavesPicture(327) || ZoomLeavesPicture(1);
    case kKeyPgDn: return PanLeavesPicture(327) || ZoomLeavesPicture(-1);
    default: return PanLeavesPicture(key);
  }
}

int16_t PanKeyOf(int16_t key) {
  switch (key) {
    case 209: return 331;
    case 210: return 333;
    case 211: return 328;
    case 212: return 336;
    default: return key;
  }
}

void DoViewKey(int16_t key) {
  switch (key) {
    case 218: ZoomByStepDefault(1); return;
    case 219: ZoomByStepDefault(-1); return;
    case kKeyPgUp: PanByKeyDefault(327); ZoomByStepDefault(1); break;
    case kKeyPgDn: PanByKeyDefault(327); ZoomByStepDefault(-1); break;
    default: PanByKeyDefault(PanKeyOf(key)); break;
  }
  // The zoom and pan keys of the cursor block are told to a client.
  if (key >= kKeyHome) TellViewMoved();
}

bool IsViewKey(int16_t key) {
  switch (key) {
    case 209: case 210: case 211: case 212: case 218: case 219:
    case kKeyHome: case kKeyUp: case kKeyPgUp: case kKeyLeft: case kKeyRight: case kKeyDown: case kKeyPgDn:
      return true;
    default:
      return false;
  }
}

// The immediate actions; false when the key is not one of them.
bool Immediate(int16_t key) {
  TOpenDrawing* d = Dwg();
  if (key >= 6000 && key <= 6016) return QuickView(key), true;
  if (key >= 179 && key <= 182) return SetCoordDisplayMode(int16_t(182 - key)), true;
  if (key >= 376 && key <= 383) return ChooseSet(int16_t(key - 376)), true;
  if (key >= 384 && key <= 390) {
    static const int16_t kinds[] = {1, 0, 3, 7, 8, 6, 5};
    SetViewKind(kinds[key - 384]);
    return true;
  }
  if (key >= 6199 && key <= 6299) return g_storedNumber = 0, true;
  if (key >= 1001 && key <= 1999) {
    if (Below2()) KeyMacroRun(static_cast<unsigned char>(key - 1000));
    return true;
  }
  switch (key) {
    case 6: QuickView(6000); return true;
    case 9: LyrCurrentNext(); return true;
    case 271: LyrCurrentPrev(); return true;
    case 10: DrawingCheck(); return true;
    case 17: ShadeSelection(); return true;
    case 18:
      if (ScreenPort().DplMode() == 2) ToggleInfoMsg(G().DplFastDisplay, 1053, 1054);
      return true;
    case 27: RequestRedraw(ScreenPort().DplMode() == 2 ? 320 : 384); return true;
    case 517:
      if (ScreenPort().DplMode() == 2) RequestRedraw(384);
      return true;
    case 176: SetDisplayStyle(1, 1082); return true;
    case 177: SetDisplayStyle(0, 1083); return true;
    case 178: SetDisplayStyle(2, 1084); return true;
    case 202: SetDisplayStyle(3, 1580); return true;
    case 183: KeyBarUpdateMode(0); return true;
    case 184: KeyBarUpdateMode(1); return true;
    case 189: KeyBarUpdateMode(2); return true;
    case 185: SetWallSwitch(true); ShowInfoNumber(151); return true;
    case 186: SetWallSwitch(false); ShowInfoNumber(152); return true;
    case 187: SetCentred(1); ShowInfoNumber(522); return true;
    case 188: SetCentred(0); ShowInfoNumber(523); return true;
    case 200: G().MacroRun = 1; return true;
    case 201: G().MacroRun = 0; return true;
    case 286: case 305: case 308: return true;
    case kKeyIns: case 402:
      if (d) SetCoordDisplayMode(int16_t((d->coordMode + 1) % 4));
      return true;
    case 514: ViewSetFromChoice(); return true;
    case 515: ToggleOMode(); ShowSwitchesBar(); return true;
    case 520: EntDeleteLastOnLayer(); return true;
    case 521: DeleteLastEntGroup(); return true;
    // The info line says what the key did: what it held before (the info of
    // the step now taken back, "Střecha je vložena") is no longer true.
    case 522: ShowInfoNumber(UndoStepGlobal() ? 6998 : 7000); return true;
    case 523: StepRedrawLevel(); return true;
    case 524: ToggleOpenEnd(1, 943, 944); return true;
    case 536: ToggleOpenEnd(2, 951, 950); return true;
    case 525: G().ShowCursorCoords ^= 1; return true;
    case 526: if (d) d->pen.linetype = LineTypeStep(d->pen.linetype, 1); return true;
    case 527: if (d) d->pen.linetype = LineTypeStep(d->pen.linetype, -1); return true;
    case 531: ToggleLayerSnap(); return true;
    case 537: ToggleInfoMsg(G().ConfirmDelete, 960, 961); return true;
    case 539: PenWeightStep(1); return true;
    case 540: PenWeightStep(-1); return true;
    case 543: LyrColourStep(true); return true;
    case 544: LyrColourStep(false); return true;
    case 569: ToggleLayerGrid(0); return true;
    case 570: ToggleLayerGrid(1); return true;
    case 571: ToggleInfoMsg(G().PickAllLayers, 542, 543); ShowSwitchesBar(); return true;
    case 574: ToggleAllSetsBit(); return true;
    case 578: SaveKey(); return true;
    case 582: case 6057: ShowInfoNumber(RedoStep() ? 6999 : 7001); return true;
    case 6056: ShowInfoNumber(UndoStepB() ? 6998 : 7000); return true;
    case 6100: HelpShowTopic(); return true;
    case 7000:
      // Digitizing or the system cursor; without a tablet nothing changes.
      if (TVelmarPD* t = ProgramTablet()) t->ToggleSystemCursor();
      return true;
    case 9000: ToggleHatchDisplay(); ShowSwitchesBar(); return true;
    case 9001: ToggleFillDisplay(); ShowSwitchesBar(); return true;
    default: return false;
  }
}

// Bracketed injections; false when the key is not one of them.
bool Injection(int16_t key) {
  const bool in3D = Is3D();
  switch (key) {
    case 518: Inject({349, 322}); return true;
    case 533: Inject({349, 319}); return true;
    case 541: Inject({347}); return true;
    case 542: Inject({347, 349}); return true;
    case 545: case 546: case 547: case 548: {
      static const int16_t slot[] = {315, 316, 317, 321};
      const int16_t k = slot[key - 545];
      if (in3D) Inject({347, k});
      else Inject({k});
      return true;
    }
    case 549: Inject({349, 340}); return true;
    case 550: Inject({342}); return true;
    case 551:
      if (in3D) Inject({347, 340});
      else Inject({349, 317});
      return true;
    case 554: Inject({201, 349}); return true;
    case 555: Inject({349}, 318); return true;
    case 575: Inject({347, 348}); return true;
    case 576: Inject({347, 344}); return true;
    case 580: Inject({}, 348); return true;
    case 553: KeyBufUnget(kBreakKey); return true;
    default: return false;
  }
}

// ---- Pushed commands and inputs -----------------------------------------------------

int16_t Push(TEscState& s, int32_t state, int16_t command) {
  s.state = state;
  return command;
}

int16_t PushWith(TEscState& s, int32_t state, int16_t command, int16_t value) {
  s.state = state;
  s.number.value = value;
  CallWithRecord(command, &s.number, s.result);
  return s.result;
}

int16_t AskLength(TEscState& s, int32_t state, int16_t prompt, float start) {
  s.state = state;
  s.value = start;
  s.length = TGetLengthKeysArgs{};
  CallGetLengthKeys(prompt, &s.value, 0, s.length, s.result);
  return s.result;
}

int16_t AskPoint(TEscState& s, int32_t state) {
  s.state = state;
  s.point = TPointArgRec{};
  CallGetPoint(5, s.point, s.result);
  return s.result;
}

int16_t Nested(TEscState& s, int32_t back, int16_t key) {
  s.returnState = back;
  s.state = 2;
  s.nested.key = key;
  CallGlobalEscape(key, s.nested, s.result);
  return s.result;
}

float LayerSpacing(bool y) {
  TLyrRec l;
  if (!GetCurrentLyr(l)) return 0;
  return y ? l.snapdivs.y : l.snapdivs.x;
}

// Writes a snap spacing to the current layer; below 1 the snap goes off.
void SetLayerSpacing(bool y, float v) {
  TLyrRec l;
  if (!GetCurrentLyr(l)) return;
  (y ? l.snapdivs.y : l.snapdivs.x) = v;
  if (v < 1) l.snapgrid = 0;
  PutLyr(l);
}

// The reference point's menu (state 9).
int16_t RefPointMenu(TEscState& s) {
  ClearFunctionKeys();
  SetToggleKeyMsg(1, 4228, G().ShowRefPoint != 0, true);
  SetToggleKeyMsg(3, 4231, s.parallel != 0, true);
  SetToggleKeyMsg(4, 4232, s.perpendicular != 0, true);
  SetExitKey();
  PromptMsg(kMsgReferencePoint);
  s.anchor1 = DragState().DragBase;
  return AskPoint(s, 9);
}

float ReferenceDirection() {
  if (G().UserDirOn) return G().UserDirAngle;
  TLyrRec l;
  return GetCurrentLyr(l) ? l.lyrReal : 0.0f;
}

// State 102: the snap position as the reference point.
int16_t SnapRefMenu(TEscState& s) {
  ClearFunctionKeys();
  SetExitKey();
  ShowMenuName(541);
  PromptMsg(kMsgGripReferencePoint);
  s.anchor1 = DragState().DragBase;
  s.anchor2 = G().RefPoint;
  s.point = TPointArgRec{};
  DragState().DragMode = 116;
  s.state = 102;
  CallGetPoint(5, s.point, s.result);
  return s.result;
}

void ZoomExtents(TEscState& s, bool symmetric) {
  TVec3 mn, mx, c;
  DwgExtents(mn, mx, c, 0);
  if (symmetric) {
    const float ax = std::max(std::fabs(mn.x), std::fabs(mx.x)), ay = std::max(std::fabs(mn.y), std::fabs(mx.y));
    mn = TVec3{-ax, -ay, mn.z};
    mx = TVec3{ax, ay, mx.z};
  }
  ExtentsWithMargin(mn, mx);
  s.zoom = TZoomArgRec{};
  CallZoomWindow(mn, mx, s.zoom, s.result);
  // The drawing's box is a 3D box: projected through the working view, as
  // the zoom window's own zoom all does. Taken as a box of the view (as the
  // key did before) it cut off whatever a 3D view lifts above the plan.
  s.zoom.project = 1;
}

// Code 250: up to 8 characters typed ahead name the command 538 starts with.
void NameTypedAhead() {
  if (!Below2()) {
    while (KeyBufWaiting()) KeyBufGet();
    return;
  }
  std::string name;
  while (name.size() < 8 && KeyBufWaiting()) {
    const int16_t k = KeyBufGet();
    if (k == 13) break;
    if (k >= 33 && k <= 254) name.push_back(char(k));
  }
  if (!name.empty()) NameStackPush(name);
}

// The keys that push something; -1 when the key is none of them.
int16_t Pushing(TEscState& s, int16_t key) {
  TOpenDrawing* d = Dwg();
  if (IsViewKey(key)) {
    if (!ViewKeyNeedsAsking(key)) {
      DoViewKey(key);
      s.state = 0;
      return kResultDone;
    }
    SignalAlert(4);
    ShowInfoNumber(1636);
    s.state = 29;
    s.yesNo = TYesNoFlagArgRec{};
    CallAskYesNoFlag(0, s.yesNo, s.result);
    return s.result;
  }
  if ((key >= 556 && key <= 565) || key == 21) {
    const int16_t view = key == 21 ? 3 : int16_t(key - 555);
    if (Is3D()) {
      ViewActivateNth(view);
      s.state = 0;
      return kResultDone;
    }
    s.state = 15;
    s.view = TViewArgRec{};
    CallGoToView(view, s.view, s.result);
    return s.result;
  }
  if (key >= 8000 && key <= 8999) {
    g_storedNumber = int16_t(key - 8000);
    if (key == 8000) return s.state = 0, kResultDone;
    return PushWith(s, 100, 3003, g_storedNumber);
  }
  if (key == 6198 || (key >= 6300 && key <= 6399)) {
    if (g_storedNumber <= 0) return s.state = 0, kResultDone;
    return PushWith(s, 100, 3003, g_storedNumber);
  }
  if (key >= 6144 && key <= 6197) return s.state = 49, kResultIdle;
  switch (key) {
    case 375:
      PromptMsg(kMsgCentreViewPoint);
      return AskPoint(s, 1);
    case 529: return AskLength(s, 3, 147, s.value);
    case 538: return AskLength(s, 4, 962, s.value);
    case 519: return AskLength(s, 5, 148, LayerSpacing(false));
    case 516:
      s.savedCursorInfo = G().CursorInfo;
      G().CursorInfo = 0;
      return AskLength(s, 7, 154, G().CurBase);
    case 528:
      if (d && d->doubleLineMode) {
        SetWallSwitch(false);
        ShowInfoNumber(152);
        ShowSwitchesBar();
        return s.state = 0, kResultDone;
      }
      SetWallSwitch(true);
      ShowSwitchesBar();
      return AskLength(s, 12, 150, d ? d->doubleLineWidth : 0.0f);
    case 203: return AskLength(s, 27, 867, s.value);
    case 534: return RefPointMenu(s);
    case 535: return Push(s, 10, 555);
    case 530: return Push(s, 13, 512);
    case 532: return Push(s, 14, 515);
    case 566: return Push(s, 16, 569);
    case 568: return Push(s, 17, 552);
    case 573: return Push(s, 18, 561);
    case 2: case 6052:
      s.state = 19;
      Call3DSave(s.result);
      return s.result;
    case 552:
      if (Is3D()) return Push(s, 28, 536);
      s.state = 19;
      Call3DSave(s.result);
      return s.result;
    case 572: return Push(s, 23, 425);
    case 577: return Push(s, 26, 1001);
    case 579:
      // The identify pick takes a record: a stale one would make it pick at
      // some point of its own.
      s.state = 31;
      s.ident = TIdentEntityArgRec{};
      CallWithRecord(1119, &s.ident, s.result);
      return s.result;
    case 581: return Push(s, 32, 107);
    case 422: return PushWith(s, 33, 395, 9);
    case 31: s.state = 35; ZoomExtents(s, false); return s.result;
    case 407: s.state = 46; ZoomExtents(s, true); return s.result;
    case 257: return Push(s, 38, 1091);
    case 270: return Push(s, 40, 591);
    case 8:
      if (!Below2()) return -1;
      return Push(s, 41, 602);
    case 6051:
      if (d && d->zak) EnsureZakOff();
      else EnsureZakOn();
      return s.state = 42, kResultIdle;
    case 6053:
      DbLinkAutoSet(DbLinkAuto() ? 0 : 1);
      ShowInfoNumber(DbLinkAuto() ? 2215 : 2216);
      RefreshDbLinkStatus();
      return s.state = 43, kResultIdle;
    case 6055: return AskPoint(s, 47);
    case 5: return Push(s, 48, 1103);
    case 22:
      if (Below2()) {
        KeyBufUnget(347);
        KeysBracketOpen();
        PutBackRead({349, 345, 318});
        KeysBracketClose();
        return s.state = 0, kResultDone;
      }
      KeyBufUnget(347);
      ShowMenuName(38);
      return Push(s, 50, 571);
    case 250:
      NameTypedAhead();
      return Push(s, 51, 538);
    case 14: return Push(s, 52, 401);
    case 24:
      s.state = 101;
      CallCmd598(s.result);
      return s.result;
    case 7: return SnapRefMenu(s);
    case 9002: return Push(s, 103, 526);
    case 9003: return Push(s, 104, 561);
    case 9004: return Push(s, 105, 535);
    case 9005: return Push(s, 106, 510);
    case 9010: return Push(s, 108, kCmdTitleBlock);  // our own key: the title block (mainmenu.cpp)
    case 127: return Push(s, 107, 592);
    default: return -1;
  }
}

// ---- The end --------------------------------------------------------------------------

int16_t Finish(TEscState& s) {
  RestoreFunctionKeys(s.keys, true);
  ShowMenuNameText(ShortStr<8>(std::string_view(s.menuName, strnlen(s.menuName, 8))));
  ShowPromptText(s.prompt);
  if (s.handled && G().IconPageRequest != G().IconPageCurrent) {
    const int16_t savedPath = G().LastPathEntry;
    Str255 folder, name;
    GetPath(23, folder);
    GetMsgText(6130, name, 255);
    IconPageNameShow(folder.str() + name.str(), G().IconPageRequest, 0);
    G().LastPathEntry = savedPath;
  }
  s.state = 0;
  return kResultDone;
}

int16_t Enter(TEscState& s, int16_t key) {
  s.state = 0;
  s.key = key;
  GetInputText(s.prompt, 255);
  // The menu name as the key bar shows it; the tools toolbar's, when there
  // is one, takes its place.
  std::memset(s.menuName, 0, sizeof s.menuName);
  FnKeyBar().menuName.copy(s.menuName, sizeof s.menuName);
  GetToolName(s.menuName);
  SaveFunctionKeys(s.keys);
  if (G().EscLevel == 1) G().EscLevel = 2;
  if (DbgFlag(3)) DbgLogInt("GlobalEscape", key);
  if (Immediate(key) || Injection(key)) return Finish(s);
  const int16_t r = Pushing(s, key);
  if (r < 0 || s.state == 0) return Finish(s);
  return r;
}

// The reference point's answers (state 9).
int16_t RefPointStep(TEscState& s) {
  if (s.point.resultKind == 0) {
    if (!G().LockedAnchor)
      DragState().DragBase =
          RefPointProject(s.point.point, s.anchor1, ReferenceDirection(), s.parallel, s.perpendicular);
    return RefPointMenu(s);
  }
  switch (s.point.keyCode) {
    case kKeyF1: G().ShowRefPoint ^= 1; return RefPointMenu(s);
    case kKeyF3:
      s.parallel ^= 1;
      if (!s.parallel && !s.perpendicular) s.perpendicular = 1;
      return RefPointMenu(s);
    case kKeyF4:
      s.perpendicular ^= 1;
      if (!s.parallel && !s.perpendicular) s.parallel = 1;
      return RefPointMenu(s);
    case kKeyExit: return Finish(s);
    default: return Nested(s, 9, s.point.keyCode);
  }
}

int16_t Step(TEscState& s) {
  TOpenDrawing* d = Dwg();
  switch (s.state) {
    case 1:
      if (s.point.resultKind == 0) {
        G().CursorRaw[0] = s.point.point.x;
        G().CursorRaw[1] = s.point.point.y;
        PanByKeyDefault(327);
        return Finish(s);
      }
      if (s.point.keyCode == 375) return AskPoint(s, 1);
      if (s.point.keyCode == kKeyExit) return Finish(s);
      return Nested(s, 1, s.point.keyCode);
    case 2:
      if (s.returnState == 9) return RefPointMenu(s);
      if (s.returnState == 1) {
        PromptMsg(kMsgCentreViewPoint);
        return AskPoint(s, 1);
      }
      return Finish(s);
    case 5:
      SetLayerSpacing(false, s.value);
      return AskLength(s, 6, 149, s.value);
    case 6:
      SetLayerSpacing(true, s.value);
      return Finish(s);
    case 7:
      DwgSetWorkHeights(s.value, G().CurHite);
      return AskLength(s, 8, 155, G().CurHite);
    case 8:
      DwgSetWorkHeights(G().CurBase, s.value);
      G().CursorInfo = s.savedCursorInfo;
      if (ISwitchBarPort* b = Bar()) b->ShowBaseHeight();
      return Finish(s);
    case 9: return RefPointStep(s);
    case 12:
      if (d && s.value > 0) d->doubleLineWidth = s.value;
      if (ISwitchBarPort* b = Bar(); b && d) b->SetWall(d->doubleLineMode != 0);
      return Finish(s);
    case 29:
      if (s.yesNo.answer) DoViewKey(int16_t(s.key));
      return Finish(s);
    case 100:
      s.handled = 1;
      return Finish(s);
    case 102:
      if (s.point.resultKind == 0) {
        DragState().DragBase = s.anchor1;
        G().RefPoint = s.anchor2;
        return Finish(s);
      }
      if (s.point.keyCode == kKeyExit) return Finish(s);
      return SnapRefMenu(s);
    default: return Finish(s);
  }
}

}  // namespace

void KeysBracketOpen() {
  KeyBufUnget(kMacroOff);
  KeyBufUnget(kKeyBarFollow);
}

void KeysBracketClose() {
  KeyBufUnget(kBreakKey);
  KeyBufUnget(kMacroOn);
  KeyBufUnget(kKeyBarStop);
}

TVec3 RefPointProject(const TVec3& point, const TVec3& anchor, float direction, bool parallel,
                      bool perpendicular) {
  if (parallel && perpendicular) return point;
  if (!parallel && !perpendicular) return TVec3{0, 0, 0};
  const double ux = std::cos(direction), uy = std::sin(direction);
  // Parallel: along the direction through the anchor; perpendicular: along
  // its normal.
  const double dx = parallel ? ux : -uy, dy = parallel ? uy : ux;
  const double t = (point.x - anchor.x) * dx + (point.y - anchor.y) * dy;
  return TVec3{float(anchor.x + t * dx), float(anchor.y + t * dy), anchor.z};
}

int16_t GlobalEscape(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<TEscState> kEscape{
      [](TEscState& s, void* arg) -> int16_t { return Enter(s, arg ? static_cast<TEscapeArgRec*>(arg)->key : 0); },
      Step};
  return RunCmdPrompts(kEscape, mode, state, arg);
}

TDoubleLineKeys& GlobalKeyDoubleLine() { return g_doubleLine; }

void RegisterGlobalEscape() { RegisterCommand(kCmdGlobalEscape, GlobalEscape); }
