// The 3D creation commands of the 3D entity menu: 3D lines, rectangles and
// faces along a line (as polygon faces or slabs), cylinders and cones. Each
// element is one undo step; in a 3D view the picked points are view
// coordinates and go back to the world through the inverse view matrix.
#include "commands/draw3d/create3d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/libstubs.h"
#include "commands/draw3d/bezsurf.h"
#include "commands/draw3d/polygon3d.h"
#include "commands/draw3d/settings3d.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "commands/draw2d/curves/curveunit.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/display3d.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/vecmath.h"

// Builds 3D lines, faces, slabs and round solids from picked points or arcs, and runs the commands
// that ask for them. The builders fill a record from the points, the shared settings and the base
// and top heights; they work in view coordinates and apply the inverse view matrix last. The
// commands check the result where needed and pass it to StoreElement3D. Line, rectangle, wall and
// lying cylinder share TwoPointStep through a table of functions, torus and dome share
// RoundSolidStep, and the upright cylinder and the cone have their own steps around the arc input.
// The settings are one static object, so a change in one command holds in the next.
TCreate3DSettings& Create3DSettings() {
  static TCreate3DSettings k;
  return k;
}

// ---- Builders ---------------------------------------------------------------------------

namespace {

// A null matrix means the plan, where view and world coordinates are the same and the point stays
// as it is.
void ToWorld(TVec3& p, const TMat4* inverse) {
  if (inverse) MatrixTransformCopy(p, *inverse);
}

// The modes 0 to 3 stand for base, first free height, second free height and top, the order in
// which the height texts and the key labels list them too.
float FreeOrFixed(int16_t mode, const TCreate3DSettings& k, float base, float top) {
  return HeightOfSource(mode, base, k.free1, k.free2, top);
}

// The field thick takes a point and not a distance: for a slab it is the first corner moved to the
// opposite side, so it has to go through the same matrix as the corners. For a plain face the
// callers pass a zero vector.
void PolyInit(TEntRec& e, bool slab, const TVec3 (&v)[4], const TVec3& extra) {
  EntInit(e, slab ? VXEntSlb : VXEntPly);
  e.ply.npnts = 4;
  for (int i = 0; i < 4; ++i) {
    e.ply.poly[i] = v[i];
    e.ply.isln[i] = 1;
  }
  e.ply.slab = slab ? 1 : 0;
  e.ply.thick = extra;
}

// With both set, the points are too close when x and y are both within s; otherwise one of them is
// enough. From (0,0) to (10,0) with s 0.5 a rectangle is refused, as it would have no area, while
// a wall along that line is accepted.
bool TooClose(const TVec3& a, const TVec3& b, float s, bool both) {
  const bool x = std::fabs(b.x - a.x) < s, y = std::fabs(b.y - a.y) < s;
  return both ? (x && y) : (x || y);
}

}  // namespace

// Mode 5 keeps the points as full 3D input and returns before the matrix is applied. Mode 4 runs
// from base to top: with base 0 and top 300, a line picked from (0,0) to (400,0) ends at
// (400,0,300). The other modes put both ends on one height.
void Line3DBuild(const TVec3& p1, const TVec3& p2, const TCreate3DSettings& k, float base, float top,
                 const TMat4* inverse, TEntRec& e) {
  EntInit(e, VXEntLn3);
  e.lin.pt1 = p1;
  e.lin.pt2 = p2;
  if (k.lineMode == 5) return;
  if (k.lineMode == 4) {
    e.lin.pt1.z = base;
    e.lin.pt2.z = top;
  } else {
    e.lin.pt1.z = e.lin.pt2.z = FreeOrFixed(k.lineMode, k, base, top);
  }
  ToWorld(e.lin.pt1, inverse);
  ToWorld(e.lin.pt2, inverse);
}

// Gives false, with the record untouched, when the corners are too close in x or in y. RectMake
// then leaves the step alone, so the second corner is asked again.
bool Rect3DBuild(const TVec3& c1, const TVec3& c2, const TCreate3DSettings& k, float base, float top, float s,
                 const TMat4* inverse, TEntRec& e) {
  if (TooClose(c1, c2, s, false)) return false;
  const bool slab = k.shape == 2;
  float z = FreeOrFixed(k.rectMode, k, base, top);
  TVec3 extra{};
  if (slab) {
    // A slab ignores rectMode. With base 0, top 300 and thickness 20, slab mode 1 lies at 0 with
    // its far side at 20, mode 2 at 300 with the far side at 320, and mode 3 fills 0 to 300
    // without using the thickness.
    z = k.slabMode == 2 ? top : base;
    extra = TVec3{c1.x, c1.y, z + (k.slabMode == 3 ? top - base : k.thickness)};
  }
  // The corners run round the outline, so that neighbours in the array share an edge. The height
  // is set in view coordinates, before the matrix takes the corners to the world.
  TVec3 v[4] = {{c1.x, c1.y, z}, {c2.x, c1.y, z}, {c2.x, c2.y, z}, {c1.x, c2.y, z}};
  for (TVec3& p : v) ToWorld(p, inverse);
  if (slab) ToWorld(extra, inverse);
  PolyInit(e, slab, v, extra);
  return true;
}

namespace {
// The footprint's reach along n (to the right of p1..p2) and against it.
void SlabSides(int16_t align, float w, float& sa, float& sb) {
  // Alignment 1 puts the whole width on the left of the line, 3 on the right, and other values
  // split it evenly. A width of 20 gives 0 right and 20 left for alignment 1.
  sa = sb = w / 2;
  if (align == 1) sa = 0, sb = w;
  if (align == 3) sa = w, sb = 0;
}
}  // namespace

// SlabSides gives the right side first, so the two results are passed in swapped order.
void SlabDragWidths(int16_t align, float w, float& left, float& right) { SlabSides(align, w, right, left); }

// The normal is the line's direction turned a quarter to the right. For (0,0) to (100,0), width 20
// and centred alignment it is (0,-1), and the corners are (0,-10), (100,-10), (100,10) and (0,10).
// The first two thus lie on the right side and the last two on the left, which Wall3DBuild relies
// on.
void SlabCorners(const TVec3& p1, const TVec3& p2, float w, int16_t align, TVec3 out[4]) {
  const float a = std::atan2(p2.y - p1.y, p2.x - p1.x);
  const float nx = std::cos(a - std::numbers::pi_v<float> / 2), ny = std::sin(a - std::numbers::pi_v<float> / 2);
  float sa = 0, sb = 0;
  SlabSides(align, w, sa, sb);
  out[0] = TVec3{p1.x + sa * nx, p1.y + sa * ny, p1.z};
  out[1] = TVec3{p2.x + sa * nx, p2.y + sa * ny, p2.z};
  out[2] = TVec3{p2.x - sb * nx, p2.y - sb * ny, p2.z};
  out[3] = TVec3{p1.x - sb * nx, p1.y - sb * ny, p1.z};
}

bool Wall3DBuild(const TVec3& p1, const TVec3& p2, const TCreate3DSettings& k, float base, float top, float s,
                 const TMat4* inverse, TEntRec& e) {
  if (TooClose(p1, p2, s, true)) return false;
  // Face mode 1 stands between the two free heights, whichever is larger; otherwise the wall runs
  // from base to top.
  const float zb = k.faceMode == 1 ? k.free1 : base, zt = k.faceMode == 1 ? k.free2 : top;
  const bool slab = k.shape == 2;
  TVec3 a = p1, b = p2, extra{};
  if (slab) {
    // The upright face is moved to the right side of the footprint, and the corner across from its
    // start becomes the thickness point. In the example of SlabCorners the face runs along y -10
    // and the thickness point is (0,10) at the lower height.
    TVec3 c[4];
    SlabCorners(p1, p2, k.thickness, k.align, c);
    a = c[0];
    b = c[1];
    extra = TVec3{c[3].x, c[3].y, zb};
  }
  TVec3 v[4] = {{a.x, a.y, zb}, {b.x, b.y, zb}, {b.x, b.y, zt}, {a.x, a.y, zt}};
  for (TVec3& p : v) ToWorld(p, inverse);
  if (slab) ToWorld(extra, inverse);
  PolyInit(e, slab, v, extra);
  return true;
}

namespace {
// Start and end are copies, so bringing them in order here changes neither the settings nor the
// arc they came from. The two angle calls run as a pair and in this order, as in FullTurnFix.
void SolidInit(TEntRec& e, int16_t kind, const TCreate3DSettings& k, float radius, float start, float end) {
  EntInit(e, kind);
  e.sol.division = k.segments;
  e.sol.rad = radius;
  FixAngs(start, end);
  AngRangeFix(start, end);
  e.sol.bang = start;
  e.sol.eang = end;
  e.sol.clos = k.endOption;
}
}  // namespace

void CylinderOnArcBuild(const TVec3& centre, float radius, float start, float end, const TCreate3DSettings& k,
                        float base, float top, const TMat4* inverse, TEntRec& e) {
  SolidInit(e, VXEntCyl, k, radius, start, end);
  // With base 0, top 300 and a height of 50, mode 1 starts at 0, mode 2 starts at 300 and both are
  // 50 long, while mode 3 starts at 0 and is 300 long. A negative height makes the cylinder run
  // downwards from its level.
  const float z = k.cylMode == 2 ? top : base;
  e.sol.len = k.cylMode == 3 ? top - base : k.cylHeight;
  MatrixSetTrans(e.sol.modmat, centre.x, centre.y, z);
  // The solid is first placed in view coordinates and then taken to the world as a whole, so the
  // matrices must be combined in this order.
  if (inverse) MatrixConcat(e.sol.modmat, *inverse);
}

// The length is the plan distance of the two points; their z is ignored and the level comes from
// the settings. Equal points give length 0, which CylinderValid refuses later.
void CylinderAlongLineBuild(const TVec3& p1, const TVec3& p2, const TCreate3DSettings& k, float base, float top,
                            const TMat4* inverse, TEntRec& e) {
  SolidInit(e, VXEntCyl, k, k.lyingRadius, k.lyingStart, k.lyingEnd);
  const float a = std::atan2(p2.y - p1.y, p2.x - p1.x);
  e.sol.len = std::hypot(p2.x - p1.x, p2.y - p1.y);
  // A cylinder is built along its own z axis. For a line along +x the first quarter turn lays that
  // axis along -y and the second turn, here a quarter as well, brings it to +x; for other lines
  // the angle a is added. The move to p1 comes last, since the turns are about the origin.
  MatrixSetRotate(e.sol.modmat, 0, std::numbers::pi_v<float> / 2);
  MatrixCatRotate(e.sol.modmat, 2, a + std::numbers::pi_v<float> / 2);
  MatrixCatTrans(e.sol.modmat, p1.x, p1.y, k.lyingLevel == 2 ? top : base);
  if (inverse) MatrixConcat(e.sol.modmat, *inverse);
}

// The apex is an offset from the circle's centre and not a point in the drawing: the matrix moves
// the centre and the apex together. A caller with a picked apex has to subtract the centre first,
// as ConeOnArcCmd does.
void ConeBuild(const TVec3& centre, float radius, float start, float end, const TVec3& apex,
               const TCreate3DSettings& k, const TMat4* inverse, TEntRec& e) {
  SolidInit(e, VXEntCon, k, radius, start, end);
  e.sol.cent = apex;
  MatrixSetTrans(e.sol.modmat, centre.x, centre.y, centre.z);
  if (inverse) MatrixConcat(e.sol.modmat, *inverse);
}

// The length may be negative but not zero, so mode 3 with base and top at the same height is
// refused. At least four segments are needed.
bool CylinderValid(const TEntRec& e) {
  return e.sol.rad != 0 && e.sol.len != 0 && e.sol.eang != e.sol.bang && e.sol.division > 3;
}

// An apex on the circle's centre is refused, but one moved sideways in the circle's plane passes,
// since a single coordinate other than 0 is enough.
bool ConeValid(const TEntRec& e) {
  const TVec3& c = e.sol.cent;
  return e.kind == VXEntCon && e.sol.rad > 0 && (c.x != 0 || c.y != 0 || c.z != 0) && e.sol.eang != e.sol.bang;
}

namespace {
// The placement of a round solid: the circle centre at the chosen elevation,
// then the view plane.
void SolidPlace(TEntRec& e, const TVec3& centre, const TCreate3DSettings& k, float base, float top,
                const TMat4* inverse) {
  MatrixSetTrans(e.sol.modmat, centre.x, centre.y, k.elevation == 1 ? base : top);
  if (inverse) MatrixConcat(e.sol.modmat, *inverse);
}
void FullTurnFix(float& start, float& end) {
  FixAngs(start, end);
  AngRangeFix(start, end);
}
}  // namespace

namespace {
// What the torus and the dome share: the segments, the circle's angles (equal
// ones a full turn), the second pair (the tube's, or the latitudes that get
// FixAngs only) and the placement.
struct TRoundPair {
  float start, end;
  bool fullTurn;
};
// Writes neither the kind nor the radii. The callers run EntInit first and set the radii
// themselves; running EntInit afterwards would lose what is filled in here. Both angle pairs
// arrive as copies, so the settings keep their values.
void RoundSolidFill(TEntRec& e, int16_t segments2, float start, float end, TRoundPair second, const TVec3& centre,
                    const TCreate3DSettings& k, float base, float top, const TMat4* inverse) {
  e.sol.division1 = k.segments;
  e.sol.division2 = segments2;
  FullTurnFix(start, end);
  if (second.fullTurn) FullTurnFix(second.start, second.end);
  else FixAngs(second.start, second.end);
  e.sol.bang1 = start;
  e.sol.eang1 = end;
  e.sol.bang2 = second.start;
  e.sol.eang2 = second.end;
  SolidPlace(e, centre, k, base, top, inverse);
}
}  // namespace

void TorusBuild(const TVec3& centre, float radius, float start, float end, const TCreate3DSettings& k,
                float base, float top, const TMat4* inverse, TEntRec& e) {
  EntInit(e, VXEntTor);
  e.sol.rad1 = radius;
  e.sol.rad2 = std::fabs(k.tubeRadius);
  RoundSolidFill(e, k.segments2, start, end, {k.tubeStart, k.tubeEnd, true}, centre, k, base, top, inverse);
}

void DomeBuild(const TVec3& centre, float radius, float start, float end, const TCreate3DSettings& k,
               float base, float top, const TMat4* inverse, TEntRec& e) {
  EntInit(e, VXEntDom);
  e.sol.rad = radius;
  // The second segment count is raised to the current minimum for this dome alone; the setting
  // itself stays.
  RoundSolidFill(e, std::max(k.segments2, InfoViewState().MinCount), start, end, {k.latStart, k.latEnd, false},
                 centre, k, base, top, inverse);
}

// The ring must be larger than the tube, so a ring radius of 50 with a tube radius of 50 is
// refused. Both angle ranges must be open as well.
bool TorusValid(const TEntRec& e) {
  const TEntSolidPart& s = e.sol;
  return e.kind == VXEntTor && s.rad1 > 0 && s.rad2 > 0 && s.rad1 > s.rad2 && std::fabs(s.eang1 - s.bang1) > 0 &&
         std::fabs(s.eang2 - s.bang2) > 0;
}

bool DomeValid(const TEntRec& e) {
  const TEntSolidPart& s = e.sol;
  return e.kind == VXEntDom && s.rad > 0 && std::fabs(s.eang1 - s.bang1) > 0 && std::fabs(s.eang2 - s.bang2) > 0;
}

// Angles past three quarters of a turn are read as negative ones, then the result is held between
// -90 and 90 degrees. An entry of 350 degrees becomes -10, and 200 degrees becomes 90.
float DomeLatitudeStart(float v) {
  constexpr float kPi = std::numbers::pi_v<float>;
  if (v > 1.5f * kPi) v -= 2 * kPi;
  if (v < -kPi / 2) v = -kPi / 2;
  if (v > kPi / 2) v = kPi / 2;
  return v;
}

// Folds large angles like DomeLatitudeStart, so 300 degrees becomes -60, but lets the end go on to
// 180 degrees: 120 stays 120, where the start would stop at 90.
float DomeLatitudeEnd(float v) {
  constexpr float kPi = std::numbers::pi_v<float>;
  if (v > 1.5f * kPi) v -= 2 * kPi;
  if (v < -kPi / 2) v = 0;
  if (v > kPi) v = kPi;
  return v;
}

// ---- Commands ---------------------------------------------------------------------------

bool StoreElement3D(TEntRec& e, int16_t label) {
  UndoBeginStep();
  LyrEndLastGroup(DwgCurLayer());
  const bool ok = StoreNewEntity(e, Dwg()->pen);
  LyrEndLastGroup(DwgCurLayer());
  UndoEndStep(label);
  return ok;
}

namespace {

float Base() { return KernelGlobals->CurBase; }
float Top() { return KernelGlobals->CurHite; }
bool InView() { return IsViewKindOne(CurrentViewKind()); }
// Null in the plan. Otherwise it points into the working view itself, so it is asked for anew at
// each build and not kept across steps, during which the view can change.
const TMat4* Inverse() { return InView() ? &WorkingView().inverse : nullptr; }
// The limit for points that are too close follows the view scale instead of being a fixed length.
float MinStep() { return std::sqrt(ViewScaleSquared()); }

void AddLen(ShortStr<255>& t, int16_t msg, float v, bool first) {
  if (first) MsgSet(t, 255, msg);
  else MsgAdd(t, 255, msg);
  MsgAddDis(t, 255, v);
}

// The common state of the point commands: step, previous step, the points,
// the point input and the sub-inputs.
enum : int16_t { kFirst = 1, kSecond = 2, kApex = 3, kFree1 = 10, kFree2 = 11, kLength = 12, kView = 13,
                 kSegments = 14, kAngleStart = 15, kAngleEnd = 16, kArcPick = 17, kSegments2 = 18,
                 kPresets = 19 };

// The inputs get pointers to value, count, firstUse and the argument records, and the answers are
// read in the next step, after the asking function has returned. They must therefore live here and
// not in local variables. In the two-point commands prev also tells that a sub-input is pending: 0
// means none.
struct TPointCmdState {
  int16_t step, prev;
  TVec3 p1, p2;
  float value;
  int16_t count;
  uint8_t firstUse;
  TPointArgRec point;
  TGetLengthKeysArgs length;
  TIntegerKeysArgRec integer;
  TAngleKeysArgRec angle;
  TArcInputArgRec arc;
};

// Sub-inputs shared by the commands: a length, a count, an angle, the view menu.
int16_t AskLength(TPointCmdState& s, int16_t step, int16_t prompt, float start) {
  s.prev = s.step;
  s.step = step;
  PromptMsg(prompt);
  s.value = start;
  s.length = TGetLengthKeysArgs{};
  int16_t result = 0;
  CallGetLengthKeys(0, &s.value, 0, s.length, result);
  return result;
}
int16_t AskCount(TPointCmdState& s, int16_t step, int16_t prompt, int16_t start) {
  s.prev = s.step;
  s.step = step;
  PromptMsg(prompt);
  s.count = start;
  s.integer = TIntegerKeysArgRec{};
  int16_t result = 0;
  CallGetIntegerKeys(0, &s.count, 4, 0, s.integer, result);
  return result;
}
int16_t AskSegments(TPointCmdState& s) { return AskCount(s, kSegments, 5011, Create3DSettings().segments); }
int16_t AskAngle(TPointCmdState& s, int16_t step, int16_t prompt, float start) {
  s.prev = s.step;
  s.step = step;
  s.value = start;
  s.angle = TAngleKeysArgRec{};
  int16_t result = 0;
  CallGetAngleKeys(prompt, &s.value, 0, s.angle, result);
  return result;
}
// Gives the command number for the caller to return, or -1 when the view command is not built. In
// that case step and prev are untouched, and the caller shows its menu again.
int16_t PushView(TPointCmdState& s) {
  if (!CommandBuilt(kCmdView)) {
    ShowCommandUnavailable(kCmdView);
    return -1;
  }
  s.prev = s.step;
  s.step = kView;
  return kCmdView;
}
// The keys the solid menus end with: Shift+F9 the view command (when it is
// built), Shift+F10 the end; -1 for any other key, or a view command not
// built: the menu shows again.
int16_t ViewOrEndKey(TPointCmdState& s, int16_t slot) {
  if (slot == 19) return PushView(s);
  if (slot == 20) return kResultDone;
  return -1;
}
// The drag is cleared first and set up again from p1 when a line or a box is wanted. A caller that
// needs another drag has to set it after this call, as LineShow and WallShow do. The coordinate
// input is used when asked for and built, else the plain point input.
int16_t AskPoint(TPointCmdState& s, int16_t prompt, bool rubber, bool box, bool coords = false) {
  TDragState& d = DragState();
  DragClear();
  if (rubber || box) {
    d.DragBase = KernelGlobals->RefPoint = s.p1;
    d.DragRubberLine = rubber ? 1 : 0;
    d.DragBoxOn = box ? 1 : 0;
  }
  RedrawFunctionKeys();
  PromptMsg(prompt);
  s.point = TPointArgRec{};
  int16_t result = 0;
  if (coords && CommandBuilt(kCmdCoordInput)) CallCoordInput(s.point, result);
  else CallGetPoint(4, s.point, result);
  return result;
}

// ---- 1008 ----

struct TMenuKey {
  int16_t slot, label, command;
};
// Pairs each key with its label and the command it starts. Keys 5, 13 and 18 have no entry, so
// pressing them shows the menu again; key 20 is the end and is handled apart from the table.
constexpr TMenuKey kEntityMenu[] = {
    {1, 4367, 1009},  {2, 4368, 1066},  {3, 4396, 1014},  {4, 4427, 1067},  {6, 4381, 1013},  {7, 4369, 1016},
    {8, 4505, 1017},  {9, 4370, 1036},  {10, 4371, 1019}, {11, 4372, 1021}, {12, 4373, 1020}, {14, 4528, 1041},
    {15, 4374, 1022}, {16, 4375, 1072}, {17, 4582, 1064}, {19, 4377, 1001},
};

struct TMenu1008State {
  int16_t step;
  TIdleDrawArgRec answer;
};

int16_t ShowEntityMenu(TMenu1008State& s) {
  s.step = 1;
  ShowMenuName(-33);
  ClearFunctionKeys();
  for (const TMenuKey& k : kEntityMenu) SetFunctionKeyMsg(k.slot, k.label, true);
  SetFunctionKeyMsg(20, 3480, true);
  RedrawFunctionKeys();
  PromptMsg(5435);
  s.answer = TIdleDrawArgRec{};
  int16_t result = 0;
  CallIdleDraw(0, s.answer, result);
  return result;
}

}  // namespace

int16_t Entity3DMenuCmd(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TMenu1008State, TStatePlace::kAligned> kPrompts{
      [](TMenu1008State& s, void*) -> int16_t { return ShowEntityMenu(s); },
      [](TMenu1008State& s) -> int16_t {
        // Step 2 means that a command started from here has come back. The stored answer is then
        // still the old key, and reading it again would start the same command once more, so the
        // menu is shown first.
        if (s.step != 1) return ShowEntityMenu(s);
        const int16_t slot = FnKeyIndex(s.answer.key);
        if (slot == 20) return kResultDone;
        for (const TMenuKey& k : kEntityMenu) {
          if (k.slot != slot) continue;
          if (!CommandBuilt(k.command)) {
            ShowCommandUnavailable(k.command);
            break;
          }
          s.step = 2;  // back to the menu when the command returns
          return k.command;
        }
        return ShowEntityMenu(s);
      },
      nullptr, CmdDrawingOpen};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

// ---- The two-point commands (1009, 1010, 1011, 1017) ----

namespace {

// What one two-point command adds to the common steps: its keys and
// prompts, its height text (may be nil), the value inputs it takes back,
// and the element made from the first point and the second.
constexpr int16_t kKeyNotTaken = -32768;
struct TTwoPointCmd {
  int16_t (*show)(TPointCmdState&);
  // The command's own keys; kKeyNotTaken leaves the key to the common ones.
  int16_t (*key)(TPointCmdState&, int16_t slot);
  void (*heightText)();
  // A value input came back; false when the step is not one of its inputs.
  bool (*taken)(TPointCmdState&);
  // The element of the two points; the next step is set here.
  void (*make)(TPointCmdState&);
};

void NoHeightText() {}

// The answers are sorted in a fixed order: the command's own values, the shared free heights, a
// return from the view, keys, and last the point. The command sees a key before the common code
// does, so its own keys win over 19 and 20.
int16_t TwoPointStep(TPointCmdState& s, const TTwoPointCmd* cmd) {
  const TTwoPointCmd& c = *cmd;
  TCreate3DSettings& k = Create3DSettings();
  if (c.taken(s)) {
    s.step = s.prev;
    return c.show(s);
  }
  switch (s.step) {
    case kFree1: k.free1 = s.value; break;
    case kFree2: k.free2 = s.value; break;
    case kView: break;
    // After a value taken by the command itself, prev is still set. It is cleared here at the next
    // point step; otherwise the test below would take the new point or key for a returning value
    // and drop it.
    default: s.prev = 0; break;
  }
  if (s.prev != 0) {
    // A return from the view command changed no height, so no height text is shown.
    if (s.step != kView) c.heightText();
    s.step = s.prev;
    return c.show(s);
  }
  DragClear();
  if (s.point.resultKind != 0) {
    const int16_t slot = FnKeyIndex(s.point.keyCode);
    const int16_t r = c.key(s, slot);
    if (r != kKeyNotTaken) return r;
    if (slot == 19) {
      const int16_t v = PushView(s);
      if (v >= 0) return v;
    } else if (slot == 20) {
      // Key 20 at the second point goes back to the first and drops it; at the first point it ends
      // the command.
      if (s.step == kFirst) return kResultDone;
      s.step = kFirst;
    }
    return c.show(s);
  }
  if (s.step == kFirst) {
    s.p1 = s.point.point;
    s.step = kSecond;
  } else {
    // make decides what comes next. If it leaves the step alone, the second point is asked again,
    // either because the points were refused or because the chain goes on.
    c.make(s);
  }
  return c.show(s);
}

// The command's descriptor rides as the frame's argument record.
int16_t TwoPointCmd(const TTwoPointCmd& c, uint8_t mode, void* state) {
  static constexpr TCmdArgPrompts<TPointCmdState, const TTwoPointCmd, TStatePlace::kAligned> kPrompts{
      [](TPointCmdState& s, const TTwoPointCmd* c) -> int16_t {
        s.step = kFirst;
        c->heightText();
        return c->show(s);
      },
      TwoPointStep, [](TPointCmdState&, const TTwoPointCmd*) { DragClear(); },
      [](const TTwoPointCmd*) { return Dwg() != nullptr; }, true};
  // The frame takes a pointer that is not const, but the descriptors are constexpr objects, so the
  // functions receive them as const again and must not write to them.
  return RunCmdArgPrompts(kPrompts, mode, state, const_cast<TTwoPointCmd*>(&c));
}

// Claims just the length step, so that free heights and the view return go on to the common code
// in TwoPointStep.
bool TakeThickness(TPointCmdState& s) {
  if (s.step != kLength) return false;
  Create3DSettings().thickness = s.value;
  return true;
}

}  // namespace

// ---- 1009 ----

namespace {

void LineHeightText() {
  const TCreate3DSettings& k = Create3DSettings();
  ShortStr<255> t;
  switch (k.lineMode) {
    case 0: AddLen(t, 5064, Base(), true); break;
    case 1: AddLen(t, 5696, k.free1, true); break;
    case 2: AddLen(t, 5697, k.free2, true); break;
    case 3: AddLen(t, 5065, Top(), true); break;
    case 4: AddLen(t, 5201, Base(), true); AddLen(t, 5743, Top(), false); break;
    default: MsgSet(t, 255, 5202); break;
  }
  ShowInfoText(t);
}

void LineKeys() {
  const TCreate3DSettings& k = Create3DSettings();
  ShowMenuName(-39);
  ClearFunctionKeys();
  // The index is the line mode and the key is one higher, so key 5 is mode 4; LineKey subtracts
  // the one again. A new mode has to be added in both places.
  static constexpr int16_t kLabels[6] = {4831, 4833, 4834, 4832, 4830, 4499};
  for (int16_t m = 0; m < 6; ++m) SetToggleKeyMsg(int16_t(m + 1), kLabels[m], k.lineMode == m, true);
  SetToggleKeyMsg(8, 4522, k.chain != 0, true);
  SetFunctionKeyMsg(16, 4438, true);
  SetFunctionKeyMsg(17, 4442, true);
  SetFunctionKeyMsg(19, 4377, true);
  SetFunctionKeyMsg(20, 3480, true);
}

int16_t LineShow(TPointCmdState& s) {
  LineKeys();
  const bool coords = Create3DSettings().lineMode == 5;
  if (s.step == kSecond) {
    // With full 3D input p1 is a world point, while the rubber line needs it in the view. The copy
    // is converted and p1 stays as given for the builder. The drag base is replaced after
    // AskPoint, which sets it to p1 and would overwrite an earlier value.
    TPointCmdState anchor = s;
    if (coords && InView()) {
      MatrixTransformCopy(anchor.p1, WorkingView().active);
      anchor.p1.z = 0;
    }
    const int16_t r = AskPoint(s, 5340, true, false, coords);
    DragState().DragBase = anchor.p1;
    return r;
  }
  s.step = kFirst;
  return AskPoint(s, 5339, false, false, coords);
}

// Changing among the modes 0 to 4 after the first point keeps that point. Heights are applied when
// the line is made, so the mode in force at the second point rules both ends.
int16_t LineKey(TPointCmdState& s, int16_t slot) {
  TCreate3DSettings& k = Create3DSettings();
  if (slot >= 1 && slot <= 6) {
    k.lineMode = int16_t(slot - 1);
    LineHeightText();
  } else if (slot == 8) {
    ToggleInfoMsg(k.chain, 5385, 5386);
  } else if (slot == 16 || slot == 17) {
    return AskLength(s, slot == 16 ? kFree1 : kFree2, slot == 16 ? 5188 : 5195, slot == 16 ? k.free1 : k.free2);
  } else {
    return kKeyNotTaken;
  }
  return LineShow(s);
}

void LineMake(TPointCmdState& s) {
  const TCreate3DSettings& k = Create3DSettings();
  TEntRec e{};
  Line3DBuild(s.p1, s.point.point, k, Base(), Top(), k.lineMode == 5 ? nullptr : Inverse(), e);
  StoreElement3D(e, 4367);
  // With the chain on, the end becomes the next start and the step stays at the second point: four
  // picks give three lines. With it off the same four picks give two.
  if (k.chain) s.p1 = s.point.point;
  else s.step = kFirst;
}

bool NoValue(TPointCmdState&) { return false; }

}  // namespace

int16_t Line3DCmd(uint8_t mode, void* state, void*) {
  static constexpr TTwoPointCmd kLine{LineShow, LineKey, LineHeightText, NoValue, LineMake};
  return TwoPointCmd(kLine, mode, state);
}

// ---- 1010 ----

namespace {

void RectHeightText() {
  const TCreate3DSettings& k = Create3DSettings();
  ShortStr<255> t;
  if (k.shape == 2) {
    if (k.slabMode == 3) {
      AddLen(t, 5742, Base(), true);
      AddLen(t, 5743, Top(), false);
    } else {
      AddLen(t, k.slabMode == 2 ? 5745 : 5744, k.slabMode == 2 ? Top() : Base(), true);
      AddLen(t, 5746, k.thickness, false);
    }
  } else {
    // Listed in the order of the height sources: base, free 1, free 2, top. The mask keeps the
    // index within the four entries.
    static constexpr int16_t kMsg[4] = {5744, 5592, 5594, 5745};
    const int16_t m = k.rectMode;
    AddLen(t, kMsg[m & 3], FreeOrFixed(m, k, Base(), Top()), true);
  }
  ShowInfoText(t);
}

// Keys 1 to 4 mean different things for slabs and plain faces, so RectKey has to test the shape in
// the same way. Both shapes drag a box from the first corner.
int16_t RectShow(TPointCmdState& s) {
  const TCreate3DSettings& k = Create3DSettings();
  const bool slab = k.shape == 2;
  ShowMenuName(slab ? -260 : -151);
  ClearFunctionKeys();
  if (slab) {
    static constexpr int16_t kLabels[3] = {4544, 4545, 4709};
    for (int16_t m = 1; m <= 3; ++m) SetToggleKeyMsg(m, kLabels[m - 1], k.slabMode == m, true);
    SetFunctionKeyMsg(4, 4829, true);
  } else {
    static constexpr int16_t kLabels[4] = {4844, 4846, 4847, 4845};
    for (int16_t m = 0; m < 4; ++m) SetToggleKeyMsg(int16_t(m + 1), kLabels[m], k.rectMode == m, true);
    SetFunctionKeyMsg(14, 4438, true);
    SetFunctionKeyMsg(15, 4442, true);
  }
  SetFunctionKeyMsg(19, 4377, true);
  SetFunctionKeyMsg(20, 3480, true);
  if (s.step == kSecond) return AskPoint(s, slab ? 5597 : 5303, false, true);
  s.step = kFirst;
  return AskPoint(s, slab ? 5596 : 5302, false, false);
}

int16_t RectKey(TPointCmdState& s, int16_t slot) {
  TCreate3DSettings& k = Create3DSettings();
  const bool slab = k.shape == 2;
  if (slab && slot >= 1 && slot <= 3) {
    // Slab modes count from 1 and equal the key, while the rectangle modes below count from 0 and
    // are one less than the key.
    k.slabMode = slot;
    RectHeightText();
  } else if (slab && slot == 4) {
    return AskLength(s, kLength, 5177, k.thickness);
  } else if (!slab && slot >= 1 && slot <= 4) {
    k.rectMode = int16_t(slot - 1);
    RectHeightText();
  } else if (!slab && (slot == 14 || slot == 15)) {
    return AskLength(s, slot == 14 ? kFree1 : kFree2, slot == 14 ? 5188 : 5195, slot == 14 ? k.free1 : k.free2);
  } else {
    return kKeyNotTaken;
  }
  return RectShow(s);
}

void RectMake(TPointCmdState& s) {
  TEntRec e{};
  if (!Rect3DBuild(s.p1, s.point.point, Create3DSettings(), Base(), Top(), MinStep(), Inverse(), e)) return;
  if (StoreElement3D(e, 4748)) PolyAreaInfo(e);
  s.step = kFirst;
}

// The height text of a slab includes the thickness, so it is shown again after a new value. The
// wall command uses TakeThickness directly, as its text has no thickness.
bool RectThickness(TPointCmdState& s) {
  if (!TakeThickness(s)) return false;
  RectHeightText();
  return true;
}

}  // namespace

int16_t Rectangle3DCmd(uint8_t mode, void* state, void*) {
  static constexpr TTwoPointCmd kRect{RectShow, RectKey, RectHeightText, RectThickness, RectMake};
  return TwoPointCmd(kRect, mode, state);
}

// ---- 1011 ----

namespace {

void WallHeightText() {
  const TCreate3DSettings& k = Create3DSettings();
  ShortStr<255> t;
  if (k.faceMode == 1) {
    AddLen(t, 5747, k.free1, true);
    AddLen(t, 5748, k.free2, false);
  } else {
    AddLen(t, 5742, Base(), true);
    AddLen(t, 5743, Top(), false);
  }
  ShowInfoText(t);
}

int16_t WallShow(TPointCmdState& s) {
  const TCreate3DSettings& k = Create3DSettings();
  const bool slab = k.shape == 2;
  ShowMenuName(slab ? -261 : -150);
  ClearFunctionKeys();
  SetToggleKeyMsg(1, slab ? 4837 : 4835, k.faceMode == 0, true);
  SetToggleKeyMsg(2, slab ? 4838 : 4836, k.faceMode == 1, true);
  SetFunctionKeyMsg(3, 4438, true);
  SetFunctionKeyMsg(4, 4442, true);
  if (slab) {
    // Keys 6 to 8 are the three alignments for a slab, and WallKey subtracts 5 to get them back.
    // For a plain face key 6 switches the chain instead.
    for (int16_t a = 1; a <= 3; ++a) SetToggleKeyMsg(int16_t(5 + a), int16_t(4704 + a), k.align == a, true);
    SetFunctionKeyMsg(9, 4839, true);
    SetToggleKeyMsg(11, 4590, Display3DSwitches().slabMarks != 0, true);
  } else {
    SetToggleKeyMsg(6, 4522, k.chain != 0, true);
  }
  SetFunctionKeyMsg(19, 4377, true);
  SetFunctionKeyMsg(20, 3480, true);
  if (s.step == kSecond && slab) {
    // The slab's footprint follows the cursor: a rectangle along the line
    // with the width on the side(s) its alignment gives. The rule drags it
    // only when the drawing settings ask for it, but names no setting that
    // does; it is always dragged, the plain line telling less.
    KernelGlobals->RefPoint = s.p1;
    const int16_t r = AskPoint(s, 5599, false, false);
    float left = 0, right = 0;
    SlabDragWidths(k.align, k.thickness, left, right);
    DragRotatedRect(s.p1, left, right, 0, 0, false, Dwg()->pen.color);
    return r;
  }
  if (s.step == kSecond) return AskPoint(s, 5299, true, false);
  s.step = kFirst;
  return AskPoint(s, slab ? 5319 : 5298, false, false);
}

int16_t WallKey(TPointCmdState& s, int16_t slot) {
  TCreate3DSettings& k = Create3DSettings();
  const bool slab = k.shape == 2;
  if (slot == 1 || slot == 2) {
    k.faceMode = int16_t(slot - 1);
    WallHeightText();
  } else if (slot == 3 || slot == 4) {
    return AskLength(s, slot == 3 ? kFree1 : kFree2, slot == 3 ? 5188 : 5195, slot == 3 ? k.free1 : k.free2);
  } else if (!slab && slot == 6) {
    ToggleInfoMsg(k.chain, 5385, 5386);
  } else if (slab && slot >= 6 && slot <= 8) {
    k.align = int16_t(slot - 5);
  } else if (slab && slot == 9) {
    return AskLength(s, kLength, 5177, k.thickness);
  } else if (slab && slot == 11) {
    ToggleInfoMsg(Display3DSwitches().slabMarks, 5600, 5601);
    RedrawSlabMarks();
  } else {
    return kKeyNotTaken;
  }
  return WallShow(s);
}

// A line that is too short changes nothing, and its end is asked again. With the chain on, each
// plain face starts where the last one ended, so three picks give two faces. Slabs start afresh
// each time, whatever the chain says.
void WallMake(TPointCmdState& s) {
  const TCreate3DSettings& k = Create3DSettings();
  TEntRec e{};
  if (!Wall3DBuild(s.p1, s.point.point, k, Base(), Top(), MinStep(), Inverse(), e)) return;
  if (StoreElement3D(e, 4597)) PolyAreaInfo(e);
  s.p1 = s.point.point;
  if (k.shape == 2 || !k.chain) s.step = kFirst;
}

}  // namespace

int16_t Wall3DFaceCmd(uint8_t mode, void* state, void*) {
  static constexpr TTwoPointCmd kWall{WallShow, WallKey, WallHeightText, TakeThickness, WallMake};
  return TwoPointCmd(kWall, mode, state);
}

// ---- 1016, 1017, 1036 ----

namespace {

// A valid solid is stored, an invalid one told with its message.
void StoreSolid(TEntRec& e, int16_t label) {
  const bool ok = e.kind == VXEntCon ? ConeValid(e) : CylinderValid(e);
  if (!ok) {
    InfoMsg(e.kind == VXEntCon ? 5563 : 5547);
    SignalAlert(4);
    return;
  }
  StoreElement3D(e, label);
}

// The returns of the segments and the view menu; true when handled.
bool SolidSubReturn(TPointCmdState& s) {
  if (s.step == kSegments) {
    ClampCount36(s.count);
    Create3DSettings().segments = s.count;
  } else if (s.step != kView) {
    return false;
  }
  s.step = s.prev;
  return true;
}

// Sets the step itself, so showing the menu of an arc command also brings it back to picking. The
// arc input gets the address of firstUse in the state, and the commands set that to 1 again after
// each accepted arc.
int16_t AskArc(TPointCmdState& s, int16_t promptTail) {
  s.step = kArcPick;
  s.arc = TArcInputArgRec{};
  s.arc.promptTail = promptTail;
  s.arc.firstUse = &s.firstUse;
  int16_t result = 0;
  CallCmd1037(s.arc, result);
  return result;
}

void CylHeightText() {
  const TCreate3DSettings& k = Create3DSettings();
  ShortStr<255> t;
  if (k.cylMode == 3) {
    AddLen(t, 5742, Base(), true);
    AddLen(t, 5743, Top(), false);
  } else {
    AddLen(t, k.cylMode == 2 ? 5745 : 5744, k.cylMode == 2 ? Top() : Base(), true);
    MsgAdd(t, 255, 5746);
    MsgAddDisSigned(t, 255, true, k.cylHeight);
  }
  ShowInfoText(t);
}

int16_t CylShow(TPointCmdState& s) {
  const TCreate3DSettings& k = Create3DSettings();
  ShowMenuName(-41);
  ClearFunctionKeys();
  SetToggleKeyMsg(9, 4737, k.endOption != 0, true);
  SetToggleKeyMsg(11, 4823, k.cylMode == 1, true);
  SetToggleKeyMsg(12, 4824, k.cylMode == 2, true);
  SetToggleKeyMsg(13, 4738, k.cylMode == 3, true);
  SetFunctionKeyMsg(14, 4825, true);
  SetFunctionKeyMsg(17, 4734, true);
  SetFunctionKeyMsg(19, 4377, true);
  SetFunctionKeyMsg(20, 3480, true);
  return AskArc(s, 92);
}

}  // namespace

int16_t CylinderOnArcCmd(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TPointCmdState, TStatePlace::kAligned> kPrompts{
      [](TPointCmdState& s, void*) -> int16_t {
        s.firstUse = 1;
        return CylShow(s);
      },
      [](TPointCmdState& s) -> int16_t {
        TCreate3DSettings& k = Create3DSettings();
        if (s.step == kLength) {
          // An entry of practically zero keeps the old height, as a cylinder without length would
          // be refused. Negative entries are taken and build downwards.
          if (std::fabs(s.value) > 1e-6f) k.cylHeight = s.value;
          s.step = kArcPick;
          CylHeightText();
          return CylShow(s);
        }
        if (SolidSubReturn(s)) return CylShow(s);
        if (s.arc.resultKind == 0) {
          s.firstUse = 1;
          TEntRec e{};
          CylinderOnArcBuild(s.arc.centre, s.arc.radius, s.arc.startAngle, s.arc.endAngle, k, Base(), Top(), Inverse(), e);
          StoreSolid(e, 4369);
          return CylShow(s);
        }
        switch (FnKeyIndex(s.arc.key)) {
          case 9: ToggleInfoMsg(k.endOption, 5459, 5460); break;
          case 11:
          case 12:
          case 13:
            // Keys 11, 12 and 13 become modes 1, 2 and 3: up from the base, from the top, and from
            // base to top.
            k.cylMode = int16_t(FnKeyIndex(s.arc.key) - 10);
            CylHeightText();
            break;
          case 14: return AskLength(s, kLength, 5331, k.cylHeight);
          case 17: return AskSegments(s);
          default: {
            const int16_t r = ViewOrEndKey(s, FnKeyIndex(s.arc.key));
            if (r >= 0) return r;
            break;
          }
        }
        return CylShow(s);
      },
      nullptr, CmdDrawingOpen};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

namespace {

int16_t LyingShow(TPointCmdState& s) {
  const TCreate3DSettings& k = Create3DSettings();
  ShowMenuName(-177);
  ClearFunctionKeys();
  // The 0 leaves key 4 without a label, and LyingKey has no case for it either.
  static constexpr int16_t kLabels[] = {4739, 4740, 4741, 0, 4742, 4473, 4474, 4475};
  for (int16_t i = 0; i < 8; ++i)
    if (kLabels[i]) SetFunctionKeyMsg(int16_t(i + 1), kLabels[i], true);
  SetToggleKeyMsg(9, 4737, k.endOption != 0, true);
  SetToggleKeyMsg(12, 4743, k.lyingLevel == 1, true);
  SetToggleKeyMsg(13, 4744, k.lyingLevel == 2, true);
  SetFunctionKeyMsg(17, 4734, true);
  SetFunctionKeyMsg(19, 4377, true);
  SetFunctionKeyMsg(20, 3480, true);
  if (s.step == kSecond) return AskPoint(s, 5278, true, false);
  s.step = kFirst;
  return AskPoint(s, 5277, false, false);
}

// Both angles are brought in order together, so a change of one end passes the other in again. An
// info number of 0 stays silent, which is how typed angles are taken; the presets show their
// message.
void SetLyingAngles(float start, float end, int16_t info) {
  TCreate3DSettings& k = Create3DSettings();
  FixAngs(start, end);
  AngRangeFix(start, end);
  k.lyingStart = start;
  k.lyingEnd = end;
  if (info) InfoMsg(info);
}

int16_t LyingKey(TPointCmdState& s, int16_t slot) {
  TCreate3DSettings& k = Create3DSettings();
  constexpr float kPi = std::numbers::pi_v<float>;
  switch (slot) {
    case 1: return AskAngle(s, kAngleStart, 5279, k.lyingStart);
    case 2: return AskAngle(s, kAngleEnd, 5280, k.lyingEnd);
    case 3: return AskLength(s, kLength, 5281, k.lyingRadius);
    case 5: SetLyingAngles(0, 2 * kPi, 5282); break;
    case 6: SetLyingAngles(0, kPi, 5283); break;
    case 7: SetLyingAngles(kPi, 2 * kPi, 5284); break;
    case 8: SetLyingAngles(kPi / 2, -kPi / 2, 5285); break;
    case 9: ToggleInfoMsg(k.endOption, 5459, 5460); break;
    case 12:
    case 13: {
      k.lyingLevel = int16_t(slot - 11);
      ShortStr<255> t;
      AddLen(t, k.lyingLevel == 1 ? 5744 : 5745, k.lyingLevel == 1 ? Base() : Top(), true);
      ShowInfoText(t);
      break;
    }
    case 17: return AskSegments(s);
    default: return kKeyNotTaken;
  }
  return LyingShow(s);
}

// Runs at each step before the common code, so it must give false for the point steps, or a picked
// point would be lost. The view return is left to TwoPointStep too.
bool LyingValue(TPointCmdState& s) {
  TCreate3DSettings& k = Create3DSettings();
  switch (s.step) {
    case kAngleStart: SetLyingAngles(s.value, k.lyingEnd, 0); return true;
    case kAngleEnd: SetLyingAngles(k.lyingStart, s.value, 0); return true;
    case kLength: k.lyingRadius = s.value; return true;
    case kSegments: ClampCount36(s.count); k.segments = s.count; return true;
    default: return false;
  }
}

// Goes back to the first point whether or not the solid was stored. Two equal points give length
// 0, so the message appears and the line starts over.
void LyingMake(TPointCmdState& s) {
  TEntRec e{};
  CylinderAlongLineBuild(s.p1, s.point.point, Create3DSettings(), Base(), Top(), Inverse(), e);
  StoreSolid(e, 4505);
  s.step = kFirst;
}

}  // namespace

int16_t CylinderAlongLineCmd(uint8_t mode, void* state, void*) {
  static constexpr TTwoPointCmd kLying{LyingShow, LyingKey, NoHeightText, LyingValue, LyingMake};
  return TwoPointCmd(kLying, mode, state);
}

namespace {

// The picked arc drawn (on) or erased (off) as a plain 3D arc while the apex is asked.
void ArcPreview(const TPointCmdState& s, bool on) {
  TEntRec e{};
  EntInit(e, VXEntAr3);
  MatrixSetTrans(e.sol.modmat, s.p1.x, s.p1.y, s.p1.z);
  e.sol.division = Create3DSettings().segments;
  e.sol.rad = s.arc.radius;
  e.sol.bang = s.arc.startAngle;
  e.sol.eang = s.arc.endAngle;
  DrawEnt(e, on ? 1 : 0, 0);
}

int16_t ConeShow(TPointCmdState& s) {
  const TCreate3DSettings& k = Create3DSettings();
  ShowMenuName(-42);
  ClearFunctionKeys();
  SetToggleKeyMsg(9, 4735, k.endOption != 0, true);
  SetToggleKeyMsg(10, 4736, k.rightCone != 0, true);
  SetFunctionKeyMsg(17, 4734, true);
  SetFunctionKeyMsg(19, 4377, true);
  SetFunctionKeyMsg(20, 3480, true);
  if (s.step == kApex) return AskPoint(s, 5222, true, false);
  if (WorkingView().kind == 3) SetViewKind(4);
  return AskArc(s, 211);
}

// Serves both the arc step and the apex step, whose keys come from different records, so the key
// is passed in. At the apex, key 20 takes the preview off and goes back to the arc; at the arc it
// ends the command.
int16_t ConeKey(TPointCmdState& s, int16_t key) {
  TCreate3DSettings& k = Create3DSettings();
  switch (FnKeyIndex(key)) {
    case 9: ToggleInfoMsg(k.endOption, 5459, 5460); break;
    case 10: ToggleInfoMsg(k.rightCone, 5081, 5082); break;
    case 17: return AskSegments(s);
    case 19: {
      const int16_t r = PushView(s);
      if (r >= 0) return r;
      break;
    }
    case 20:
      if (s.step != kApex) return kResultDone;
      ArcPreview(s, false);
      s.step = kArcPick;
      break;
    default: break;
  }
  return ConeShow(s);
}

}  // namespace

int16_t ConeOnArcCmd(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TPointCmdState, TStatePlace::kAligned> kPrompts{
      [](TPointCmdState& s, void*) -> int16_t {
        s.firstUse = 1;
        s.step = kArcPick;
        return ConeShow(s);
      },
      [](TPointCmdState& s) -> int16_t {
        const TCreate3DSettings& k = Create3DSettings();
        if (SolidSubReturn(s)) return ConeShow(s);
        if (s.step == kArcPick) {
          if (s.arc.resultKind != 0) return ConeKey(s, s.arc.key);
          s.firstUse = 1;
          s.p1 = TVec3{s.arc.centre.x, s.arc.centre.y, Base()};
          // A right cone needs no apex point: its apex stands over the centre at the top height,
          // and it is built at once. Otherwise the arc stays visible while the apex is picked.
          if (!k.rightCone) {
            ArcPreview(s, true);
            s.step = kApex;
            return ConeShow(s);
          }
          TEntRec e{};
          ConeBuild(s.p1, s.arc.radius, s.arc.startAngle, s.arc.endAngle, TVec3{0, 0, Top() - Base()}, k, Inverse(), e);
          StoreSolid(e, 4370);
          return ConeShow(s);
        }
        DragClear();
        if (s.point.resultKind != 0) return ConeKey(s, s.point.keyCode);
        ArcPreview(s, false);
        // The pick gives just x and y, the height is the distance from base to top. With the
        // centre at (100,50), base 0, top 300 and a pick at (120,50), the offset is (20,0,300).
        const TVec3 apex{s.point.point.x - s.p1.x, s.point.point.y - s.p1.y, Top() - Base()};
        TEntRec e{};
        ConeBuild(s.p1, s.arc.radius, s.arc.startAngle, s.arc.endAngle, apex, k, Inverse(), e);
        StoreSolid(e, 4370);
        s.step = kArcPick;
        return ConeShow(s);
      },
      [](TPointCmdState&) { DragClear(); }, CmdDrawingOpen, true};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

// ---- 1020, 1021 ----

namespace {

// What the torus and the dome do differently.
struct TRoundSolid {
  bool dome;
  int16_t menuName, label, promptTail, invalid;
};
constexpr TRoundSolid kTorus{false, -45, 4373, 95, 5565};
constexpr TRoundSolid kDome{true, -44, 4372, 212, 5564};

void SolidElevationInfo() {
  const TCreate3DSettings& k = Create3DSettings();
  ShortStr<255> t;
  if (k.elevation == 1) AddLen(t, 5744, Base(), true);
  else if (k.elevation == 2) AddLen(t, 5745, Top(), true);
  ShowInfoText(t);
}

// The solid's keys; the arc input shows its own on F1 to F8.
int16_t RoundShow(const TRoundSolid& c, TPointCmdState& s) {
  const TCreate3DSettings& k = Create3DSettings();
  if (WorkingView().kind == 3) SetViewKind(4);
  ShowMenuName(c.menuName);
  ClearFunctionKeys();
  if (c.dome) {
    static constexpr int16_t kLabels[5] = {4728, 4729, 4730, 4473, 4474};
    for (int16_t i = 0; i < 5; ++i) SetFunctionKeyMsg(int16_t(9 + i), kLabels[i], true);
    SetToggleKeyMsg(15, 4731, k.elevation == 1, true);
    SetToggleKeyMsg(16, 4732, k.elevation == 2, true);
  } else {
    static constexpr int16_t kLabels[4] = {4451, 4449, 4450, 4397};
    for (int16_t i = 0; i < 4; ++i) SetFunctionKeyMsg(int16_t(9 + i), kLabels[i], true);
    SetToggleKeyMsg(14, 4726, k.elevation == 1, true);
    SetToggleKeyMsg(15, 4727, k.elevation == 2, true);
  }
  SetFunctionKeyMsg(17, 4470, true);
  SetFunctionKeyMsg(18, 4471, true);
  SetFunctionKeyMsg(19, 4377, true);
  SetFunctionKeyMsg(20, 3480, true);
  return AskArc(s, c.promptTail);
}

// The tube angle presets of the torus: keys only, a point changes nothing.
int16_t PresetShow(TPointCmdState& s) {
  s.step = kPresets;
  ShowMenuName(-45);
  ClearFunctionKeys();
  static constexpr int16_t kLabels[5] = {4725, 4473, 4474, 4520, 4521};
  for (int16_t i = 0; i < 5; ++i) SetFunctionKeyMsg(int16_t(i + 1), kLabels[i], true);
  SetFunctionKeyMsg(19, 4377, true);
  SetFunctionKeyMsg(20, 3480, true);
  RedrawFunctionKeys();
  PromptMsg(5289);
  s.point = TPointArgRec{};
  int16_t result = 0;
  CallGetPoint(5, s.point, result);
  return result;
}

void SetTubeAngles(float start, float end) {
  TCreate3DSettings& k = Create3DSettings();
  FullTurnFix(start, end);
  k.tubeStart = start;
  k.tubeEnd = end;
}

int16_t PresetAnswer(const TRoundSolid& c, TPointCmdState& s) {
  if (s.point.resultKind == 0) return PresetShow(s);
  constexpr float kPi = std::numbers::pi_v<float>;
  struct TPreset {
    float start, end;
    int16_t info;
  };
  static constexpr TPreset kPresetAngles[5] = {
      {0, 2 * kPi, 5381}, {0, kPi, 5377}, {kPi, 2 * kPi, 5378}, {kPi / 2, 1.5f * kPi, 5379}, {1.5f * kPi, kPi / 2, 5380}};
  const int16_t slot = FnKeyIndex(s.point.keyCode);
  // The table is in key order, so key 2 takes entry 1, from 0 to 180 degrees. The menu stays up
  // after a choice, until key 20 leads back to the arc.
  if (slot >= 1 && slot <= 5) {
    SetTubeAngles(kPresetAngles[slot - 1].start, kPresetAngles[slot - 1].end);
    InfoMsg(kPresetAngles[slot - 1].info);
  } else if (slot == 19) {
    const int16_t r = PushView(s);
    if (r >= 0) return r;
  } else if (slot == 20) {
    s.step = kArcPick;
    return RoundShow(c, s);
  }
  return PresetShow(s);
}

void SetLatitudes(float start, float end, int16_t info) {
  TCreate3DSettings& k = Create3DSettings();
  k.latStart = start;
  k.latEnd = end;
  InfoMsg(info);
}

int16_t RoundKey(const TRoundSolid& c, TPointCmdState& s) {
  TCreate3DSettings& k = Create3DSettings();
  constexpr float kPi = std::numbers::pi_v<float>;
  const int16_t slot = FnKeyIndex(s.arc.key);
  // The dome has one more key of its own before the elevations, so these sit at 15 and 16 instead
  // of 14 and 15. They are tested before the switch, and the first gives elevation 1, the base,
  // the second 2, the top.
  const int16_t firstElevation = c.dome ? 15 : 14;
  if (slot == firstElevation || slot == firstElevation + 1) {
    k.elevation = int16_t(slot - firstElevation + 1);
    SolidElevationInfo();
    return RoundShow(c, s);
  }
  switch (slot) {
    // Keys 9 to 13 are shared numbers with two meanings: angles and ranges of latitude for the
    // dome, tube radius, tube angles and presets for the torus. Key 13 does nothing for the torus,
    // which shows no label there.
    case 9:
      return c.dome ? AskAngle(s, kAngleStart, 5217, k.latStart) : AskLength(s, kLength, 5210, k.tubeRadius);
    case 10:
      return c.dome ? AskAngle(s, kAngleEnd, 5218, k.latEnd) : AskAngle(s, kAngleStart, 5208, k.tubeStart);
    case 11:
      if (c.dome) SetLatitudes(-kPi / 2, kPi / 2, 5102);
      else return AskAngle(s, kAngleEnd, 5209, k.tubeEnd);
      break;
    case 12:
      if (c.dome) SetLatitudes(0, kPi / 2, 5103);
      else return PresetShow(s);
      break;
    case 13:
      if (c.dome) SetLatitudes(-kPi / 2, 0, 5104);
      break;
    case 17: return AskCount(s, kSegments, 5264, k.segments);
    case 18: return AskCount(s, kSegments2, 5265, k.segments2);
    default: {
      const int16_t r = ViewOrEndKey(s, slot);
      if (r >= 0) return r;
      break;
    }
  }
  return RoundShow(c, s);
}

// A value input came back: it goes into the settings.
void RoundValue(const TRoundSolid& c, TPointCmdState& s) {
  TCreate3DSettings& k = Create3DSettings();
  switch (s.step) {
    case kLength: k.tubeRadius = std::fabs(s.value); break;
    case kAngleStart:
      if (c.dome) k.latStart = DomeLatitudeStart(s.value);
      else SetTubeAngles(s.value, k.tubeEnd);
      break;
    case kAngleEnd:
      if (c.dome) k.latEnd = DomeLatitudeEnd(s.value);
      else SetTubeAngles(k.tubeStart, s.value);
      break;
    case kSegments:
      ClampCount36(s.count);
      k.segments = s.count;
      break;
    case kSegments2:
      ClampCount36(s.count);
      k.segments2 = s.count;
      break;
    default: break;
  }
}

int16_t RoundSolidStep(TPointCmdState& s, const TRoundSolid* cmd) {
  const TRoundSolid& c = *cmd;
  const TCreate3DSettings& k = Create3DSettings();
  // The presets are tested first because they are answered by the point record and not by a value.
  // Any other step than the arc is a returning sub-input, which is stored before prev is restored.
  if (s.step == kPresets) return PresetAnswer(c, s);
  if (s.step != kArcPick) {
    RoundValue(c, s);
    s.step = s.prev;
    return s.step == kPresets ? PresetShow(s) : RoundShow(c, s);
  }
  if (s.arc.resultKind != 0) return RoundKey(c, s);
  s.firstUse = 1;
  TEntRec e{};
  if (c.dome) DomeBuild(s.arc.centre, s.arc.radius, s.arc.startAngle, s.arc.endAngle, k, Base(), Top(), Inverse(), e);
  else TorusBuild(s.arc.centre, s.arc.radius, s.arc.startAngle, s.arc.endAngle, k, Base(), Top(), Inverse(), e);
  // A refused solid gives its message and a signal, and nothing is stored. Either way the arc is
  // asked again with the settings unchanged, so several solids can be placed in a row.
  if (c.dome ? DomeValid(e) : TorusValid(e)) {
    StoreElement3D(e, c.label);
  } else {
    InfoMsg(c.invalid);
    SignalAlert(4);
  }
  return RoundShow(c, s);
}

// The command's descriptor rides as the frame's argument record.
int16_t RoundSolidCmd(const TRoundSolid& c, uint8_t mode, void* state) {
  static constexpr TCmdArgPrompts<TPointCmdState, const TRoundSolid, TStatePlace::kAligned> kPrompts{
      [](TPointCmdState& s, const TRoundSolid* c) -> int16_t {
        s.firstUse = 1;
        s.step = kArcPick;
        return RoundShow(*c, s);
      },
      RoundSolidStep, nullptr, [](const TRoundSolid*) { return Dwg() != nullptr; }};
  return RunCmdArgPrompts(kPrompts, mode, state, const_cast<TRoundSolid*>(&c));
}

}  // namespace

int16_t TorusCmd(uint8_t mode, void* state, void*) { return RoundSolidCmd(kTorus, mode, state); }
int16_t DomeCmd(uint8_t mode, void* state, void*) { return RoundSolidCmd(kDome, mode, state); }

void RegisterCreate3DCommands() {
  static const TCmdEntry kTable[] = {
      {1008, &Entity3DMenuCmd},  {1009, &Line3DCmd},         {1010, &Rectangle3DCmd}, {1011, &Wall3DFaceCmd},
      {1016, &CylinderOnArcCmd}, {1017, &CylinderAlongLineCmd}, {1036, &ConeOnArcCmd},
      {1020, &TorusCmd},         {1021, &DomeCmd}};
  RegisterCommands(kTable, int(sizeof kTable / sizeof kTable[0]));
}
