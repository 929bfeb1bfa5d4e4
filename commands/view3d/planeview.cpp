// The plane view (command 1059): three points give a plane, and the 3D
// parallel view turns to look straight onto it. Its keys reset the 3D view
// to the plan orientation and store the working view under a name.
#include "commands/view3d/planeview.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/libstubs.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/view3d/viewcompass.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/vecmath.h"
#include "libs/vxformat/le.h"
#include "libs/vxformat/settings.h"

namespace {

// Turns three picked points into a view matrix whose depth axis is the normal of their plane. Show
// starts the input for the current state; the answer goes to OnKey or OnPoint, which change the
// state and call Show again. The third point leads to PlaneView, which puts the matrix from
// PlaneViewMatrix into the working view. The exclusive-or point marks must come off before the
// view changes, so the state counts those on the screen.
constexpr double kPi = std::numbers::pi;
constexpr int16_t kCmdPlaneView = 1059, kMenuName = -242;
constexpr int16_t kInfoCollinear = 5017, kInfoViewSaved = 5335, kInfoViewSavedEnd = 5405, kInfoPlan = 5560;

// The cross product is not normalised, so the limit depends on size as well as shape: legs of
// 0.001 and 0.0005 at a right angle give 5e-7 and count as collinear.
bool Collinear(const TVec3& p1, const TVec3& p2, const TVec3& p3) {
  TVec3 n;
  CrossProd(p1, p2, p3, n);
  return std::fabs(n.x) < 1e-6f && std::fabs(n.y) < 1e-6f && std::fabs(n.z) < 1e-6f;
}

void MapAll(const TMat4& m, const TVec3 (&in)[3], TVec3 (&out)[3]) {
  for (int i = 0; i < 3; ++i) {
    out[i] = in[i];
    MatrixTransformCopy(out[i], m);
  }
}

}  // namespace

bool PlaneViewMatrix(const TVec3& p1, const TVec3& p2, const TVec3& p3, const TVec3& origin, TMat4& m) {
  if (Collinear(p1, p2, p3)) return false;
  float a = 0, b = 0, c = 0, d = 0;
  // Either sign of the normal will do: if p3 ends up below the axis, the half turn further down
  // brings it above.
  PlaneFrom3Points(p2, p1, p3, a, b, c, d);
  // Turn the plane's normal onto the view axis about p1: first into the
  // x-z plane, then onto z.
  const double h = std::sqrt(double(a) * a + double(b) * b);
  MatrixSetTrans(m, -p1.x, -p1.y, -p1.z);
  // With a = b = 0, atan2(0, 0) gives 0 and this turn vanishes; the next one is then 0 for c > 0
  // and a half turn for c < 0.
  MatrixCatRotate(m, 2, float(-std::atan2(double(b), double(a))));
  MatrixCatRotate(m, 1, float(-std::atan2(h, double(c))));
  MatrixCatTrans(m, origin.x, origin.y, origin.z);
  // p1 -> p2 to the right on the screen, p3 above it.
  const TVec3 p[3] = {p1, p2, p3};
  TVec3 q[3];
  MapAll(m, p, q);
  MatrixCatRotate(m, 2, float(-std::atan2(double(q[1].y) - q[0].y, double(q[1].x) - q[0].x)));
  MapAll(m, p, q);
  // A half turn about x keeps p1 -> p2 pointing right and brings p3 to the upper side by viewing
  // the plane from behind, without mirroring it. It also negates z.
  if (CrossZ(q[0], q[1], q[2]) < 0) MatrixCatRotate(m, 0, float(kPi));
  // The middle of the points onto the origin.
  MapAll(m, p, q);
  const TVec3 centre{MidValue(q[0].x, q[1].x), MidValue(q[0].y, q[2].y), q[0].z};
  // The last two turns run about the coordinate origin, not about p1, so the points have moved
  // away and their depth may have changed sign. Mapped points (0,0), (10,0), (4,6) have their
  // middle at (5,3); an origin of (50,40) then gives a shift of (45,37).
  MatrixCatTrans(m, origin.x - centre.x, origin.y - centre.y, origin.z - centre.z);
  return true;
}

bool PlaneView(const TVec3& p1, const TVec3& p2, const TVec3& p3) {
  // Tested before anything is applied, so a refusal leaves the view alone; it also lets the result
  // of PlaneViewMatrix go unread below.
  if (!Dwg() || Collinear(p1, p2, p3)) return false;
  TViewRec v{};
  TVec3 centre;
  if (WorkingParallel(v, centre)) {
    // The plan's pan and zoom first: the window's middle is then the one shown.
    ViewApply(v, false);
    ViewGetWorking(v);
  }
  TVec3 origin;
  WindowPoint({0.5f, 0.5f, 0}, origin);
  TMat4 m;
  PlaneViewMatrix(p1, p2, p3, origin, m);
  ViewSetMatrix(v, m);
  v.target = p1;
  TLyrRec l{};
  if (GetLyr(DwgCurLayer(), l)) {
    l.refpnt = p1;
    PutLyr(l);
  }
  ViewApply(v, true);
  return true;
}

void ViewResetToPlan() {
  if (!Dwg()) return;
  TViewRec v{};
  TVec3 centre;
  WorkingParallel(v, centre);
  ViewTakeZoom(v);
  MatrixUnit(v.M1);
  MatrixUnit(v.M2);
  MatrixUnit(v.M3);
  MatrixUnit(v.M4);
  ViewApply(v, true);
}

bool SaveNamedView(std::string_view name) {
  TOpenDrawing* d = Dwg();
  if (!d) return false;
  TViewRec v;
  ViewInit(v);
  ViewFromWorking(v);
  // Byte 0 of the name is its length: "ELEVATION" is stored as 8 and "ELEVATIO", and the info line
  // shows the same cut name.
  const size_t n = name.size() < 8 ? name.size() : 8;
  v.name[0] = uint8_t(n);
  std::memcpy(v.name + 1, name.data(), n);
  v.flag1 = d->ViewsWithLayers ? 1 : 0;
  if (!ViewAdd(v, d->firstView, d->lastView)) return false;
  PutLeI16(d->view + kS2ViewCount, int16_t(GetLeI16(d->view + kS2ViewCount) + 1));
  Str255 head, tail;
  GetMsgText(kInfoViewSaved, head, Str255::cap);
  GetMsgText(kInfoViewSavedEnd, tail, Str255::cap);
  ShowInfoText(Str255(StrStd(head) + std::string(name.substr(0, n)) + StrStd(tail)));
  return true;
}

namespace {

// The values enter into sums: Show draws state - 1 marks and prompts with message 5553 + state, so
// state 2 shows one mark and message 5555.
enum : int32_t { kPoint1 = 1, kPoint2 = 2, kPoint3 = 3, kName = 4 };

struct TPlaneViewState {
  int32_t state, returnState;
  TVec3 p1, p2, p3;
  uint8_t marks;  // point marks shown: 0, 1 (p1) or 2 (p1 and p2)
  unsigned char name[133];
  // The two inputs share storage: state tells which one is live, edit for kName and point
  // otherwise.
  union {
    TPointArgRec point;
    TEditStringArgs edit;
  } arg;
};

// The point marks are drawn in exclusive-or: drawing them again removes them.
void Marks(TPlaneViewState& s, uint8_t count) {
  // Old marks are removed at the stored coordinates, so a point may change only while its mark is
  // off. OnPoint keeps to this: p1 is set with no marks shown, p2 with one.
  if (s.marks >= 1) DrawMarkAt(s.p1, -1, false);
  if (s.marks >= 2) DrawMarkAt(s.p2, -1, false);
  s.marks = count;
  if (s.marks >= 1) DrawMarkAt(s.p1, -1, false);
  if (s.marks >= 2) DrawMarkAt(s.p2, -1, false);
}

void MenuKeys(bool points) {
  ShowMenuName(kMenuName);
  ClearFunctionKeys();
  if (points) {
    SetFunctionKeyMsg(18, 3739, true);
    SetFunctionKeyMsg(19, 4363, true);
  }
  SetExitKey();
  RedrawFunctionKeys();
}

int16_t Show(TPlaneViewState& s) {
  int16_t result = 0;
  if (s.state == kName) {
    Marks(s, 0);
    MenuKeys(false);
    PromptMsg(5436);
    s.name[0] = 0;
    s.arg.edit = TEditStringArgs{};
    CallEditString(s.name, 8, s.arg.edit, result);
    return result;
  }
  MenuKeys(true);
  Marks(s, uint8_t(s.state - 1));
  PromptMsg(int16_t(5553 + s.state));
  s.arg.point = TPointArgRec{};
  CallCoordInput(s.arg.point, result);
  return result;
}

int16_t OnKey(TPlaneViewState& s, int16_t key) {
  switch (FnKeyIndex(key)) {
    case 18:
      Marks(s, 0);
      ViewResetToPlan();
      InfoMsg(kInfoPlan);
      break;
    case 19:
      s.returnState = s.state;
      s.state = kName;
      break;
    case 20: return kResultDone;
    default: break;
  }
  return Show(s);
}

int16_t OnPoint(TPlaneViewState& s) {
  const TVec3 p = s.arg.point.point;
  if (s.state == kPoint1) {
    s.p1 = p;
    s.state = kPoint2;
  } else if (s.state == kPoint2) {
    s.p2 = p;
    s.state = kPoint3;
  } else {
    s.p3 = p;
    // The marks come off in the old view; after the switch the same points would fall elsewhere on
    // the screen, and drawing them again would add marks instead of removing them.
    Marks(s, 0);
    if (!PlaneView(s.p1, s.p2, s.p3)) {
      SignalAlert(4);
      InfoMsg(kInfoCollinear);
    }
    s.state = kPoint1;
  }
  return Show(s);
}

int16_t CmdPlaneView(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TPlaneViewState, TStatePlace::kAligned> kPrompts{
      [](TPlaneViewState& s, void*) -> int16_t {
        s.state = kPoint1;
        return Show(s);
      },
      [](TPlaneViewState& s) -> int16_t {
        if (s.state == kName) {
          const TEditStringArgs& e = s.arg.edit;
          // Enter stores the view; the exit key leaves the name unused.
          if (!e.endedByKey) SaveNamedView(std::string_view(reinterpret_cast<const char*>(s.name + 1), s.name[0]));
          s.state = kPoint1;
          return Show(s);
        }
        if (s.arg.point.resultKind != 0) return OnKey(s, s.arg.point.keyCode);
        return OnPoint(s);
      },
      [](TPlaneViewState& s) {
        Marks(s, 0);
        s.state = 0;
      },
      CmdDrawingOpen, false, true};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

}  // namespace

void RegisterPlaneViewCommand() { RegisterCommand(kCmdPlaneView, CmdPlaneView); }
