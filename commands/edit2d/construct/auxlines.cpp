// Auxiliary lines (598): endless construction lines along picked segments,
// parallel to them at a distance or through points, or through two points,
// on an auxiliary-line layer of the user's choice; and the construction menu
// (560) that starts the construction commands.
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "shell/callstubs.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"
#include "shell/cmdframe.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/libstubs.h"
#include "commands/edit2d/construct/constructcmds.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/trim/trimcmds.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawopts.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/pick/selecttests.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"

// ---- The auxiliary-line layer ------------------------------------------------------------

TLglAddr& AuxLayer() {
  // One address shared by the whole program, so the chosen layer outlasts a run of the command. It
  // starts as nil, which stands for no auxiliary layer chosen.
  static TLglAddr layer = [] {
    TLglAddr a;
    SetNil(a);
    return a;
  }();
  return layer;
}

// Run before the shared address is relied on: the layer may be gone or the drawing closed since it
// was chosen, and then the choice falls back to nil. A layer that was switched off meanwhile is
// switched on again, so new lines do not land on a hidden layer.
void AuxLayerCheck() {
  TLglAddr& a = AuxLayer();
  if (IsNil(a)) return;
  TLyrRec l;
  if (!Dwg() || !GetLyr(a, l)) {
    SetNil(a);
    return;
  }
  if (!LyrIsOn(a)) LyrSetOn(a, true, false);
}

namespace {
constexpr int16_t kLabelAux = 4251, kLabelClear = 6079;
constexpr int16_t kAxF1 = 315, kKeySF8 = 347;

// Without a chosen layer the lines go to the drawing's current layer, and clearing without layer
// search works on that layer too.
TLglAddr TargetLayer() { return IsNil(AuxLayer()) ? DwgCurLayer() : AuxLayer(); }

// The plane of views of kind 1 and elevations and the drawing; in the plan
// both are one.
bool ViewPlane() { return IsViewKindOne(CurrentViewKind()); }
// Counterpart of ToView. Both leave the point unchanged unless the current view is of kind one, so
// callers need not test the view themselves.
void ToDrawing(TVec3& p) {
  if (ViewPlane()) MatrixTransformCopy(p, WorkingView().inverse);
}
void ToView(TVec3& p) {
  if (ViewPlane()) MatrixTransformCopy(p, WorkingView().active);
}

// Every entity of the layer drawn (1) or erased (0) when the automatic
// redraw is on.
void DrawLayer(const TLglAddr& layer, int16_t mode) {
  if (!KernelGlobals || KernelGlobals->RedrawLevel == 0) return;
  TEntScan scan;
  ScanInit(scan);
  ScanSetLayer(scan, layer);
  TEntRec e{};
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    EditDraw(e, mode);
  }
}

// Adds one line with the drawing's current pen. The caller opens and closes the undo step around
// it; when the entity cannot be added, nothing is drawn or noted.
void AuxLinePut(const TVec3& a, const TVec3& b) {
  AuxLayerCheck();
  if (!Dwg()) return;
  TEntRec e;
  EntInit(e, VXEntAuxLine);
  e.lin.pt1 = a;
  e.lin.pt2 = b;
  if (!EntAdd(e, Dwg()->pen, TargetLayer())) return;
  EditDraw(e, 1);
  UndoNoteAdded(e);
}

// Deletes auxiliary lines only, whatever else lies on the layers. With layer search on it reaches
// all usable layers that are on, otherwise just the target layer. The caller supplies the undo
// step.
void AuxLinesClear() {
  AuxLayerCheck();
  TEntScan scan;
  ScanInit(scan);
  if (ScanLayerSearchOn()) {
    ScanSetKind(scan, kScanLayersOn);
    ScanUsableLayersOnly(scan);
  } else {
    ScanSetLayer(scan, TargetLayer());
  }
  ScanAddType(scan, VXEntAuxLine);
  TEntRec e{};
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    // Noted and erased while the record still exists; the deletion has to come last.
    UndoNoteDeleted(e);
    EditDraw(e, 0);
    EntDelete(e);
    // A user break keeps the remaining lines; those already deleted are noted in the caller's undo
    // step.
    if (CheckUserBreak()) break;
  }
}

// The segment at the point: a picked auxiliary line (or, in the plan, a
// line), else the nearest expanded segment of the default scan.
bool PickSegment(const TVec3& p, TVec3& A, TVec3& B) {
  TEntScan scan;
  ScanInitDefault(scan);
  ScanAddType(scan, VXEntAuxLine);
  if (CurrentViewKind() == 0) ScanAddType(scan, VXEntLin);
  TEntRec e{};
  if (EntPick(e, p, scan, false, false)) {
    A = e.lin.pt1;
    B = e.lin.pt2;
    // The end points of a line carry its lower and upper level in z, so a line at 0 and 250 would
    // give a sloping construction line. Both ends take the first z instead.
    if (e.kind == VXEntLin) B.z = A.z;
    return true;
  }
  TEntScan all;
  ScanInitDefault(all);
  TNearSegSearch search;
  search.point = p;
  return NearestSegment(search, all, A, B);
}

// The name of message n blank-padded to 8 characters, upper-cased.
void Name8(int16_t n, char out[8]) {
  const std::string t = EditMsg(n);
  // Fills exactly 8 characters and adds no terminating zero, so out has to be used with its
  // length, as the memcpy and memcmp calls here do. Longer texts are cut off.
  for (int i = 0; i < 8; ++i) {
    const char c = i < int(t.size()) ? t[size_t(i)] : ' ';
    out[i] = char(plat::CharUpper(plat::kAsciiCase, uint8_t(c)));
  }
}

// The layer named by message 2722, made when there is none.
TLglAddr OfferedAuxLayer() {
  char name[8];
  Name8(2722, name);
  // The search takes the name without its padding, while a new layer record stores all 8
  // characters.
  int len = 8;
  while (len > 0 && name[len - 1] == ' ') --len;
  TLglAddr at;
  if (LyrFind(ShortStr<8>(std::string_view(name, size_t(len))), at)) return at;
  TLyrRec l;
  if (LyrAddNew(-1, l) != kLyrAddOk) {
    // Nil tells ShowAux that there is no layer to offer, which it turns into a status that
    // AuxLayerChosen ignores.
    SetNil(at);
    return at;
  }
  std::memcpy(l.name, name, 8);
  PutLyr(l);
  return l.own;
}

// ---- 598 -------------------------------------------------------------------------------

enum : int16_t {
  // The step says what was asked last: ShowAux asks by it, AuxStep then reads the answer by it and
  // sets the next one. The two escape steps differ in where they return to, the main prompt or the
  // second point with the first one kept.
  kAxDone = 0, kAxMain = 1, kAxParallel = 2, kAxSecond = 3, kAxSecondEscape = 4, kAxLayer = 5,
  kAxDistance = 6, kAxEscape = 7,
};
enum : int16_t { kAxModeParallel = 1, kAxModeTwoPoints = 2, kAxModeAlong = 3 };

struct TAuxState {
  int16_t step;
  int16_t layerData;
  // The picked segment in the parallel and along modes; in two-point mode A is the first point,
  // held in drawing coordinates until B arrives.
  TVec3 A, B;
  TVec3 v;
  // On only in two-point mode with command 1043 present; AuxMainKey clears it after any key that
  // breaks this.
  uint8_t coordInput;
  int16_t mode;
  // 0 means that parallels run through a point still to be given; any other value places them at
  // once on the picked side.
  float distance;
  // The layer list's filter from before the command, since the layer step overwrites the shared
  // settings.
  uint8_t savedFilterOn;
  char savedFilter[8];
  TPointArgRec pt;
  TSelectLayerArgRec lyr;
  TGetLengthKeysArgs len;
  TEscapeArgRec esc;
};

bool CoordInputThere() { return HasCommand(1043); }

// The keys shown follow the mode under the same conditions that AuxMainKey tests, so a change to
// one needs the same change in the other.
void AuxKeys(const TAuxState& s) {
  ClearFunctionKeys();
  SetToggleKeyMsg(1, 6076, s.mode == kAxModeParallel, true);
  SetToggleKeyMsg(2, 6077, s.mode == kAxModeAlong, true);
  SetToggleKeyMsg(3, 6080, s.mode == kAxModeTwoPoints, true);
  if (s.mode == kAxModeTwoPoints && CoordInputThere()) SetToggleKeyMsg(4, 4499, s.coordInput != 0, true);
  SetToggleKeyMsg(6, 3262, ScanLayerSearchOn(), true);
  if (s.mode == kAxModeParallel) {
    SetToggleKeyMsg(7, 6081, s.distance == 0, true);
    SetToggleKeyMsg(8, 6083, s.distance != 0, true);
  }
  SetToggleKeyMsg(10, 6078, !IsNil(AuxLayer()), true);
  SetFunctionKeyMsg(18, 6079, true);
  SetExitKey();
}

void AuxPrompt(const TAuxState& s) {
  if (s.mode == kAxModeParallel && s.distance != 0) {
    SetPromptText(Str255(EditMsg(6085) + EditDisText(s.distance)));
  } else {
    EditPrompt(s.mode == kAxModeParallel ? 2647 : s.mode == kAxModeTwoPoints ? 2648 : 2646);
  }
}

// Expects a chosen layer. The address is a reference to the shared choice and is set to nil last,
// because switching off and erasing still need it.
void AuxLayerOff() {
  TLglAddr& a = AuxLayer();
  EditInfo(2651);
  if (LyrIsOn(a)) {
    LyrSetOn(a, false, false);
    DrawLayer(a, 0);
  }
  SetNil(a);
}

void AuxPoint(TAuxState& s, TVec3 p) {
  switch (s.mode) {
    case kAxModeParallel: {
      if (!PickSegment(p, s.A, s.B)) return;
      if (s.distance == 0) {
        // The step stays at kAxParallel after each line, so one picked segment serves any number
        // of parallels until the exit key.
        s.step = kAxParallel;
        return;
      }
      const float dx = s.A.x - s.B.x, dy = s.A.y - s.B.y;
      // Segments no longer than the view scale give no dependable direction and are ignored; this
      // also keeps the division by len away from zero.
      if (!(dx * dx + dy * dy > ViewScaleSquared())) return;
      const float len = std::hypot(dx, dy);
      const float nx = -dy / len, ny = dx / len;
      // The sign puts the parallel on the side of the pick. With A (0,0), B (10,0) and distance 2
      // the normal is (0,-1); a pick at (5,3) gives the product -3, so k is -2 and the line lies
      // at y = 2.
      const float k = ((p.x - s.A.x) * nx + (p.y - s.A.y) * ny) > 0 ? s.distance : -s.distance;
      TVec3 a = s.A, b = s.B;
      a.x += nx * k, a.y += ny * k;
      b.x += nx * k, b.y += ny * k;
      UndoBeginStep();
      AuxLinePut(a, b);
      UndoEndStep(kLabelAux);
      return;
    }
    case kAxModeTwoPoints:
      // A picked point is in view coordinates, while one from the coordinate input is taken as a
      // drawing point already.
      if (!s.coordInput) ToDrawing(p);
      s.A = p;
      s.step = kAxSecond;
      return;
    default:
      if (!PickSegment(p, s.A, s.B)) return;
      UndoBeginStep();
      AuxLinePut(s.A, s.B);
      UndoEndStep(kLabelAux);
      return;
  }
}

void AuxMainKey(TAuxState& s, int16_t key) {
  switch (key) {
    case kAxF1: s.mode = kAxModeParallel; break;
    case kKeyF2: s.mode = kAxModeAlong; break;
    case kKeyF3: s.mode = kAxModeTwoPoints; break;
    case kKeyF4:
      if (s.mode == kAxModeTwoPoints && CoordInputThere()) s.coordInput = !s.coordInput;
      break;
    // Layer search decides here not only what can be picked but also how far clearing with kKeySF8
    // reaches.
    case kKeyF6: TrimFlipLayerSearch(); break;
    case kKeyF7:
      if (s.mode == kAxModeParallel) s.distance = 0;
      break;
    case kKeyF8:
      if (s.mode == kAxModeParallel) s.step = kAxDistance;
      break;
    case kKeyF10:
      // The key works as a switch: without a layer it starts the choice, with one it gives that
      // layer up.
      if (IsNil(AuxLayer())) s.step = kAxLayer;
      else AuxLayerOff();
      break;
    case kKeySF8:
      UndoBeginStep();
      AuxLinesClear();
      UndoEndStep(kLabelClear);
      break;
    case kKeyExit: s.step = kAxDone; break;
    // Keys not handled here go on to the global escape, which ShowAux calls with the same key
    // code; the main prompt follows after it.
    default: s.step = kAxEscape; break;
  }
  if (s.mode != kAxModeTwoPoints || !CoordInputThere()) s.coordInput = 0;
}

void AuxLayerChosen(TAuxState& s) {
  // Set before the tests, so a cancelled or failed choice also returns to the main prompt with the
  // old layer unchanged.
  s.step = kAxMain;
  if (s.lyr.status != 0 || IsNil(s.lyr.layer)) return;
  TLyrRec l;
  if (!GetLyr(s.lyr.layer, l)) return;
  AuxLayer() = s.lyr.layer;
  Str255 name;
  LyrDisplayName(l, name);
  std::string shown = name.str();
  // Drops the blank padding, which would otherwise leave a gap before the closing words of the
  // message.
  shown.resize(plat::TrimTextRightOf(shown, " ").size());
  EditInfoText(EditMsg(2653) + shown + EditMsg(2654));
  if (!LyrIsOn(s.lyr.layer)) {
    LyrSetOn(s.lyr.layer, true, false);
    DrawLayer(s.lyr.layer, 1);
  }
}

// Takes the answer to the step just shown. The point and key are read up front but count only in
// the steps that asked for a point; the others look at their own record or just move on.
void AuxStep(TAuxState& s) {
  const bool point = s.pt.resultKind == 0;
  const int16_t key = s.pt.keyCode;
  switch (s.step) {
    case kAxMain:
      if (point) AuxPoint(s, s.pt.point);
      else AuxMainKey(s, key);
      break;
    case kAxParallel:
      if (point) {
        TVec3 p = s.pt.point;
        ToDrawing(p);
        UndoBeginStep();
        // The segment's direction is carried to the new point: A (0,0), B (4,2) and a point at
        // (10,10) give a line through (10,10) and (14,12).
        AuxLinePut(p, TVec3{p.x + s.B.x - s.A.x, p.y + s.B.y - s.A.y, p.z + s.B.z - s.A.z});
        UndoEndStep(kLabelAux);
      } else if (key == kKeyF2) {
        // Further parallels run at right angles to the segment.
        TVec3 a = s.A, b = s.B;
        // The turn has to happen in the view plane, or the new direction would not look square to
        // the segment in an elevation; hence the way into the view and back.
        ToView(a);
        ToView(b);
        // A quarter turn about a: with a (0,0) and b (3,1) the new b is (-1,3). Pressing the key
        // again gives a line along the first direction once more.
        b = TVec3{a.x - (b.y - a.y), a.y + (b.x - a.x), b.z};
        ToDrawing(a);
        ToDrawing(b);
        s.A = a, s.B = b;
      } else if (key == kKeyExit) {
        s.step = kAxMain;
      }
      break;
    case kAxSecond:
      if (point) {
        TVec3 p = s.pt.point;
        if (!s.coordInput) ToDrawing(p);
        s.B = p;
        UndoBeginStep();
        AuxLinePut(s.A, s.B);
        UndoEndStep(kLabelAux);
        s.step = kAxMain;
      } else if (key == kKeyExit) {
        s.step = kAxMain;
      } else {
        // A is untouched by the escape, so the second point can still be given afterwards.
        s.step = kAxSecondEscape;
      }
      break;
    case kAxSecondEscape: s.step = kAxSecond; break;
    case kAxLayer: AuxLayerChosen(s); break;
    case kAxDistance:
    case kAxEscape: s.step = kAxMain; break;
    default: s.step = kAxDone; break;
  }
}

// The layer list's filter as the command found it.
void RestoreFilter(const TAuxState& s) {
  // Runs at the normal end and when the command is left early. A second call finds the filter
  // already restored and writes nothing.
  TConstructSettings cs = ConstructSettingsGet();
  if (cs.layerFilterOn == s.savedFilterOn && std::memcmp(cs.layerFilter, s.savedFilter, 8) == 0) return;
  cs.layerFilterOn = s.savedFilterOn;
  std::memcpy(cs.layerFilter, s.savedFilter, 8);
  ConstructSettingsPut(cs);
}

// ---- Previews and the drawing of auxiliary lines -------------------------------------------------

struct TAuxDrag {
  // The preview routines receive only the cursor, so the fixed point or the segment waits here.
  // Both previews share this one record; the init functions below must fill it before the drag
  // starts.
  TVec3 a, b;
};
TAuxDrag& AuxDrag() {
  static TAuxDrag d{};
  return d;
}

// The line through p along (dx, dy) across the working window: from the
// foot of the window's centre, half a diagonal and more each way.
bool AcrossWindow(const TVec3& p, float dx, float dy, TVec3& from, TVec3& to) {
  const float len = std::hypot(dx, dy);
  // Coinciding points have no direction; the callers then draw nothing or fall back to the stored
  // points.
  if (!(len > 0)) return false;
  const float ux = dx / len, uy = dy / len;
  const TWorkingView& w = WorkingView();
  const float cx = (w.winMin.x + w.winMax.x) / 2, cy = (w.winMin.y + w.winMax.y) / 2;
  const float reach = std::hypot(w.winMax.x - w.winMin.x, w.winMax.y - w.winMin.y);
  if (!(reach > 0)) {  // no window yet: the line's own stretch
    from = p;
    to = TVec3{p.x + dx, p.y + dy, p.z};
    return true;
  }
  // Projects the window's centre onto the line. For a window from (0,0) to (30,40), p at (0,10)
  // and a horizontal direction, t is 15, the foot is (15,10), reach is 50 and the line runs from x
  // = -35 to 65.
  const float t = (cx - p.x) * ux + (cy - p.y) * uy;
  const float fx = p.x + t * ux, fy = p.y + t * uy;
  from = TVec3{fx - reach * ux, fy - reach * uy, p.z};
  to = TVec3{fx + reach * ux, fy + reach * uy, p.z};
  return true;
}

// Turns about the fixed first point. With the cursor exactly on it there is no direction and no
// rubber line.
void PreviewThroughPoint(const TVec3& cursor, uint8_t) {
  TVec3 a, b;
  const TAuxDrag& d = AuxDrag();
  if (AcrossWindow(d.a, cursor.x - d.a.x, cursor.y - d.a.y, a, b)) DrawRubberLine(a, b);
}

// The reverse of the other preview: here the direction is fixed by the segment and the line
// follows the cursor.
void PreviewParallel(const TVec3& cursor, uint8_t) {
  TVec3 a, b;
  const TAuxDrag& d = AuxDrag();
  if (AcrossWindow(cursor, d.b.x - d.a.x, d.b.y - d.a.y, a, b)) DrawRubberLine(a, b);
}

void DragAuxLineInit(const TVec3& p, bool negate) {
  AuxDrag().a = p;
  DragState().DragBase = p;
  // The number has to match the one AuxLineDisplayInstall registers the preview under; the same
  // goes for 112 below.
  DragState().DragMode = int16_t(negate ? -111 : 111);
}

void DragParallelAuxLineInit(const TVec3& a, const TVec3& b, bool negate) {
  AuxDrag().a = a;
  AuxDrag().b = b;
  DragState().DragMode = int16_t(negate ? -112 : 112);
}

// The entity stores just two points; its endless look is made anew at each expansion from the
// working window, so panning or zooming needs no change to the record.
void ExpandAuxLine(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line, TExpPointProc) {
  TLineAttr pen;
  DrawGetPen(o, pen, e);
  TVec3 a, b;
  if (!AcrossWindow(e.lin.pt1, e.lin.pt2.x - e.lin.pt1.x, e.lin.pt2.y - e.lin.pt1.y, a, b)) {
    a = e.lin.pt1, b = e.lin.pt2;
  }
  line(o, a, b, value, pen, m);
}
}  // namespace

// Links the entity kind and the two drag modes to their routines. The other members of the record
// stay empty.
void AuxLineDisplayInstall() {
  TKindRoutines r{};
  r.expand = ExpandAuxLine;
  ExpandSetKindRoutines(VXEntAuxLine, r);
  DragPreviewSetRoutine(111, PreviewThroughPoint);
  DragPreviewSetRoutine(112, PreviewParallel);
}

namespace {
int16_t ShowAux(TAuxState& s) {
  int16_t result = kResultDone;
  // Removes the preview of the step before, so it has to run ahead of the drag set-up in the cases
  // below.
  DragClear();
  switch (s.step) {
    case kAxMain:
      // Comes before the keys and the prompt, so the layer key does not show a layer that has
      // since disappeared as chosen.
      AuxLayerCheck();
      EditMenuName(1004);
      AuxKeys(s);
      AuxPrompt(s);
      if (s.coordInput) CallCoordInput(s.pt, result);
      else CallGetPoint(4, s.pt, result);
      s.pt.defaultMode = 0;
      return result;
    case kAxParallel:
      ClearFunctionKeys();
      SetFunctionKeyMsg(2, 6084, true);
      SetExitKey();
      DragParallelAuxLineInit(s.A, s.B, false);
      EditPrompt(2650);
      CallGetPoint(4, s.pt, result);
      return result;
    case kAxSecond:
      ResetFunctionKeys();
      EditPrompt(2649);
      if (s.coordInput) {
        // A is kept in drawing coordinates, but the rubber line starts in the view, so a converted
        // copy is handed over and A itself stays as it is.
        TVec3 a = s.A;
        ToView(a);
        DragState().DragBase = a;
        DragState().DragRubberLine = 1;
        CallCoordInput(s.pt, result);
      } else {
        DragAuxLineInit(s.A, false);
        CallGetPoint(4, s.pt, result);
      }
      return result;
    case kAxSecondEscape:
    case kAxEscape:
      CallGlobalEscape(s.pt.keyCode, s.esc, result);
      return result;
    case kAxLayer: {
      // Looked up or created before the layer choice is called, so that the layer already exists
      // by then.
      const TLglAddr offered = OfferedAuxLayer();
      TConstructSettings cs = ConstructSettingsGet();
      // Changes the shared settings used beyond this command; the saved copy in the state is what
      // RestoreFilter puts back.
      Name8(2723, cs.layerFilter);
      cs.layerFilterOn = 1;
      ConstructSettingsPut(cs);
      CallSelectLayer(2652, s.layerData, s.lyr, result);
      // Without the layer choice in this build the offered layer is taken.
      s.lyr.status = IsNil(offered) ? 2 : 0;
      s.lyr.layer = offered;
      s.lyr.key = kKeyExit;
      return result;
    }
    case kAxDistance:
      // Writes straight into the state's distance. A result of 0 brings back parallels through a
      // point.
      CallGetLengthKeys(6082, &s.distance, 1, s.len, result);
      return result;
    default:
      RestoreFilter(s);
      return kResultDone;
  }
}
}  // namespace

int16_t CmdAuxLines(uint8_t mode, void* state, void*) {
  // The four routines start the command, take an answer, show the next question and clean up on
  // leaving. The table is constant; all that changes is in the state.
  static constexpr TCmdSteps<TAuxState> kSteps{[](TAuxState& s) {
                                                 s.step = kAxMain;
                                                 s.mode = kAxModeParallel;
                                                 const TConstructSettings cs = ConstructSettingsGet();
                                                 s.savedFilterOn = cs.layerFilterOn;
                                                 std::memcpy(s.savedFilter, cs.layerFilter, 8);
                                               },
                                               AuxStep, ShowAux,
                                               [](TAuxState& s) {
                                                 RestoreFilter(s);
                                                 DragClear();
                                                 s.step = kAxDone;
                                               }};
  return RunCmdSteps(kSteps, mode, state);
}

// ---- 560 -------------------------------------------------------------------------------

namespace {
struct TConstructMenuState {
  // 0 ends the menu, 1 shows it, and 2 to 6 run the command at index step - 2.
  int16_t step;
  TIdleDrawArgRec wait;
};
// Runs parallel to kMenuLabels. A new entry also needs the loop count of 5, the key range and the
// upper step 6 below changed.
constexpr int16_t kMenuCommands[] = {553, 554, 551, 569, 598};
constexpr int16_t kMenuLabels[] = {3314, 3316, 3830, 3788, 4251};
}  // namespace

int16_t CmdConstructionMenu(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TConstructMenuState> kSteps{
      [](TConstructMenuState& s) { s.step = 1; },
      [](TConstructMenuState& s) {
        if (s.step == 1) {
          const int16_t key = s.wait.key;
          // Key 317 is kAxF1 + 2, which gives step 4 and so entry 2, command 551. Other keys
          // except exit keep step 1 and show the menu again.
          if (key >= kAxF1 && key <= kAxF1 + 4) s.step = int16_t(2 + key - kAxF1);
          else if (key == kKeyExit) s.step = 0;
        } else {
          // The started command has come back, so the menu appears again instead of ending.
          s.step = 1;
        }
      },
      [](TConstructMenuState& s) -> int16_t {
        int16_t result = kResultDone;
        if (s.step == 1) {
          EditMenuName(616);
          ClearFunctionKeys();
          for (int16_t i = 0; i < 5; ++i) SetFunctionKeyMsg(int16_t(i + 1), kMenuLabels[i], true);
          SetExitKey();
          EditPrompt(1368);
          // Clears the last key, so an old choice is not read as a new one.
          s.wait.key = 0;
          CallIdleDraw(0, s.wait, result);
          return result;
        }
        if (s.step >= 2 && s.step <= 6) {
          CallCmd(kMenuCommands[s.step - 2], result);
          return result;
        }
        // Reset here at the normal end and again in the leave routine, so the switch does not stay
        // on whichever way the menu closes.
        if (Dwg()) Dwg()->View3DInput = 0;
        return kResultDone;
      },
      [](TConstructMenuState& s) {
        s.step = 0;
        if (Dwg()) Dwg()->View3DInput = 0;
      }};
  return RunCmdSteps(kSteps, mode, state);
}
