// Contour input (sub-command 18).
//
// Every step first takes the answer of the state's input (a point, or a key
// with its slot), then shows the state's prompt and keys and asks for the
// next point. The contour is the caller's vertex list: appending a line
// makes the last vertex straight and adds a vertex at the new point;
// appending an arc stores the arc as the last vertex's bulge first.
#include "commands/draw2d/input/contourinput.h"

#include "commands/draw2d/hoststep.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/msgnumbers.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/expansion/areas/contour.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/geometry/planeisect.h"
#include "kernel/geometry/plinecross.h"
#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/polyvert.h"

namespace {

constexpr int16_t kKeyExit = 349, kKeyCrossCheck = 341, kKeyClose = 340, kKeyPickOption = 320;
// Numbers of the preview routines. Preview() stores one in DragMode, and RegisterContourInput
// binds each to its routine, so a new number needs both.
constexpr int16_t kDragArc3P = 60, kDragArcCentre = 61, kDragTangentArc = 62, kDragRectAlong = 63;

// End() sets the state to 0, which is not listed here. kEscape, kCmd20 and kCmd19 wait for another
// command and not for a point.
enum : int32_t {
  kMain = 1, kEscape = 2, kArcMiddle = 3, kArcEnd = 4, kCentre = 5, kCentreEnd = 6, kTangent = 7,
  kTakeOver = 8, kTrace = 10, kRectFirst = 11, kRectSecond = 12, kCmd20 = 13, kCmd19 = 30,
};

// Step() lets Answer() handle the reply according to state, then Show() reads the end point again
// and asks for the next point. The vertices themselves live in the caller's list. Only the count
// and the two end points are mirrored here, so code that changes the list has to keep them in
// step.
struct TContourState {
  int32_t state;
  int32_t count;         // vertices entered so far
  // The key handed to the global keys, and below it the state to return to. Step() looks at the
  // key again when that command is over.
  int16_t pendingKey;
  int32_t returnState;
  uint8_t noCrossCheck;  // crossings are not looked for
  uint8_t ccw;           // arcs around a centre run counter-clockwise
  // first and end are the contour's two end points. c1 holds the point already given for the
  // figure being built: the arc's middle point, its centre, or the rectangle's first corner.
  TVec3 first, end, c1, c2, c3;
  // Tells Step() that End() has run, so it asks for nothing more.
  uint8_t ended;
  TPointArgRec point;
  TEscapeArgRec escape;
  int16_t result;
};

TKernelGlobals& G() { return *KernelGlobals; }
// First() and Last() give references into the caller's list head, so assigning to them changes the
// caller's contour.
TLglAddr& First(TContourArgRec& a) { return *static_cast<TLglAddr*>(a.first); }
TLglAddr& Last(TContourArgRec& a) { return *static_cast<TLglAddr*>(a.last); }
// A caller that passes no closed flag has an open contour.
bool Closed(const TContourArgRec& a) { return a.closed && *a.closed; }

// The tolerance is the square of the pixel size, capped at 1: a pixel of 0.1 gives 0.01 and one of
// 3 gives 1. Without globals it is 1.
float MinLength() {
  const float px = KernelGlobals ? KernelGlobals->PixelSize : 1.0f;
  return std::min(px * px, 1.0f);
}

// Compares x and y only. Points that differ just in z count as the same.
bool Same(const TVec3& a, const TVec3& b) {
  return std::hypot(double(a.x) - b.x, double(a.y) - b.y) <= MinLength();
}

// ---- The vertex list ------------------------------------------------------------

bool ReadLast(TContourArgRec& a, TPolyvertRec& v) {
  return !IsNil(Last(a)) && PolyvertGet(v, Last(a), First(a));
}

// Draws (1) or erases (0) the segment that starts at vertex v.
void DrawSegment(const TContourArgRec& a, const TPolyvertRec& v, int16_t mode) {
  // The last vertex starts no drawn segment, so the closing side of a closed contour is not drawn
  // here.
  if (!a.draw || v.last) return;
  TEntRec e{};
  PolyvertToEnt(v, e);
  e.lin.pt1.z = e.lin.pt2.z = 0;
  DrawEntPlain(e, mode);
}

void DrawContour(TContourArgRec& a, int16_t mode) {
  if (!a.draw) return;
  TPolyvertRec v;
  for (TLglAddr at = First(a); !IsNil(at) && PolyvertGet(v, at, First(a)); at = v.next) DrawSegment(a, v, mode);
}

// Appends the end vertex of a segment that starts at the current last
// vertex with the given kind and bulge.
TContourEdgeHook g_edgeHook = nullptr;
// Asked by End() when the contour has at least two vertices. An answer of false throws the contour
// away. With no hook set it is kept.
TContourKeepHook g_keepHook = nullptr;
TContourVertexLimit g_vertexLimit = nullptr;

bool AtVertexLimit(const TContourState& s) {
  // Without the callback, or with a limit of 0 or less, the number of vertices is not limited.
  const int32_t limit = g_vertexLimit ? g_vertexLimit() : 0;
  return limit > 0 && s.count >= limit;
}

bool AppendVertex(TContourState& s, TContourArgRec& a, TVec3 p, int16_t kind, float bulge) {
  // A count above 0 with a nil list end means that the two no longer agree. Appending would start
  // a second list, so it is refused.
  if (s.count > 0 && IsNil(Last(a))) return false;
  // Only the first vertex is moved by the hook on entry. The last one is moved when the input
  // ends, in LastVertexToEdge.
  if (s.count == 0 && g_edgeHook) {
    float y = p.y;
    if (g_edgeHook(y)) p.y = y;
  }
  TPolyvertRec n;
  if (!ContourAppendVertex(a, p, kind, bulge, n)) return false;
  // The count and the end points change only after the list has taken the vertex, so a failed
  // append leaves them valid.
  if (++s.count == 1) s.first = p;
  s.end = p;
  if (s.count > 1) {
    TPolyvertRec v;
    // The previous vertex is read again because the append has just given it the new segment's
    // kind and bulge.
    if (PolyvertGet(v, n.prev, First(a))) DrawSegment(a, v, 1);
  }
  return true;
}

// Removes the last vertex and its segment.
void RemoveLast(TContourState& s, TContourArgRec& a) {
  TPolyvertRec v;
  if (!ReadLast(a, v)) return;
  TPolyvertRec before;
  // Erased before the delete, while the previous vertex still describes the segment.
  if (!IsNil(v.prev) && PolyvertGet(before, v.prev, First(a))) DrawSegment(a, before, 0);
  --s.count;
  if (ContourDeleteLastVertex(a, v, before)) s.end = before.point;
}

void DeleteAll(TContourState& s, TContourArgRec& a) {
  // Drawing walks the list, so the contour has to be erased before its vertices are deleted.
  DrawContour(a, 0);
  ContourDeleteVertices(a);
  s.count = 0;
}

// The crossing check after an appended segment; a crossing removes it.
void CheckCrossing(TContourState& s, TContourArgRec& a) {
  if (s.noCrossCheck || s.count < 2) return;
  // A segment shorter than MinLength() is reported as crossing too, so it is removed in the same
  // way.
  if (!ContourLastSegmentCrosses(First(a), Last(a), MinLength())) return;
  InfoMsg(kMsgContourPieceRemoved);
  RemoveLast(s, a);
}

void AppendLine(TContourState& s, TContourArgRec& a, const TVec3& p) {
  // A point on the current end would make a segment without length, so it is ignored silently.
  if (s.count > 0 && Same(p, s.end)) return;
  if (AppendVertex(s, a, p, kVertStraight, 0)) CheckCrossing(s, a);
}

// The hook moves the last vertex: it is taken off and placed again.
void LastVertexToEdge(TContourState& s, TContourArgRec& a) {
  TPolyvertRec v{}, before{};
  // Only a straight last segment is moved. An arc's bulge was computed for its old end point and
  // would no longer fit.
  if (!g_edgeHook || s.count < 2 || !ReadLast(a, v) || IsNil(v.prev) || !PolyvertGet(before, v.prev, First(a)) ||
      before.kind != kVertStraight)
    return;
  TVec3 p = v.point;
  float y = p.y;
  if (!g_edgeHook(y) || y == p.y) return;
  p.y = y;
  DrawSegment(a, before, 0);
  // At least one vertex is left, so the AppendVertex below does not run the hook a second time. It
  // also skips the crossing check, which belongs to AppendLine and AppendArc.
  --s.count;
  if (ContourDeleteLastVertex(a, v, before)) {
    s.end = before.point;
    AppendVertex(s, a, p, kVertStraight, 0);
  }
}

double Angle(const TVec3& c, const TVec3& p) { return std::atan2(double(p.y) - c.y, double(p.x) - c.x); }

// The bulge of the arc about c from p to n, counter-clockwise or not.
float BulgeOf(const TVec3& c, const TVec3& p, const TVec3& n, bool ccw) {
  // The sweep is brought to the wanted sign, and the bulge is the tangent of its quarter. About
  // (0,0) from (1,0) to (0,1), counter-clockwise gives 90 degrees and 0.414, clockwise gives -270
  // degrees and -2.414.
  double sweep = Angle(c, n) - Angle(c, p);
  if (ccw) {
    while (sweep <= 0) sweep += 2 * std::numbers::pi;
  } else {
    while (sweep >= 0) sweep -= 2 * std::numbers::pi;
  }
  return float(std::tan(sweep / 4));
}

void AppendArc(TContourState& s, TContourArgRec& a, const TVec3& c, const TVec3& n, bool ccw) {
  // With equal ends BulgeOf would make a full turn of the sweep, and the tangent of its quarter
  // has no usable value.
  if (Same(n, s.end)) return;
  if (AppendVertex(s, a, n, kVertArc, BulgeOf(c, s.end, n, ccw))) CheckCrossing(s, a);
}

// The direction in which the contour leaves its current end.
bool EndTangent(TContourArgRec& a, double& tx, double& ty) { return ContourEndTangent(First(a), Last(a), tx, ty); }

}  // namespace

// Gives the unit direction in which the last segment arrives at the end vertex. It fails when
// there is no such segment, when a vertex cannot be read, or when the direction has no length.
bool ContourEndTangent(const TLglAddr& first, const TLglAddr& last, double& tx, double& ty) {
  TPolyvertRec v, before;
  if (IsNil(last) || !PolyvertGet(v, last, first) || IsNil(v.prev) || !PolyvertGet(before, v.prev, first))
    return false;
  if (PolyvertIsArc(before)) {
    TVec3 c;
    float r, a0, a1;
    bool ccw;
    BulgeToArc(before.point, v.point, before.bulge, c, r, a0, a1, ccw);
    // The tangent is the radius to the end point turned by 90 degrees, to the left for a
    // counter-clockwise arc. About (0,0) with the end at (0,1) it is (-1,0).
    const double rx = double(v.point.x) - c.x, ry = double(v.point.y) - c.y;
    tx = ccw ? -ry : ry;
    ty = ccw ? rx : -rx;
  } else {
    tx = double(v.point.x) - before.point.x;
    ty = double(v.point.y) - before.point.y;
  }
  const double l = std::hypot(tx, ty);
  if (l == 0) return false;
  tx /= l, ty /= l;
  return true;
}

// Expects (tx, ty) to be a unit vector. The centre lies on the normal at e, equally far from e and
// p. For e (0,0), direction (1,0) and p (1,1), r is 2 / 2 = 1, the centre is (0,1) and the arc
// runs counter-clockwise.
bool ContourTangentArc(const TVec3& e, double tx, double ty, const TVec3& p, TVec3& centre, bool& ccw) {
  const double dx = double(p.x) - e.x, dy = double(p.y) - e.y;
  const double nx = -ty, ny = tx;  // left normal
  const double dn = dx * nx + dy * ny;
  // A point on the tangent line itself would need an infinite radius. The limit grows with the
  // distance so that far points are judged alike.
  if (std::fabs(dn) < 1e-9 * (1 + std::hypot(dx, dy))) return false;
  const double r = (dx * dx + dy * dy) / (2 * dn);  // signed: left of t when positive
  centre = TVec3{float(e.x + nx * r), float(e.y + ny * r), e.z};
  ccw = r > 0;
  return true;
}

float ContourArcBulge(const TVec3& c, const TVec3& p, const TVec3& n, bool ccw) { return BulgeOf(c, p, n, ccw); }

bool ContourArcThroughCcw(const TVec3& start, const TVec3& on, const TVec3& end) {
  // The arc runs counter-clockwise when the middle point lies to the right of the chord. From
  // (1,0) through (0,1) to (-1,0) the product is -2, so the result is true. Three points on one
  // line also give true.
  const double cross = (double(end.x) - start.x) * (double(on.y) - start.y) -
                       (double(end.y) - start.y) * (double(on.x) - start.x);
  return cross <= 0;
}

// A segment's kind and bulge are kept in the vertex where it starts. The old last vertex therefore
// takes them, and the new one is added as straight. An empty list has no such vertex, and the kind
// and bulge are then not used.
bool ContourAppendVertex(TContourArgRec& a, const TVec3& p, int16_t kind, float bulge, TPolyvertRec& added) {
  TPolyvertRec v;
  if (ReadLast(a, v)) {
    v.kind = kind;
    v.bulge = bulge;
    if (!PolyvertUpdate(v)) return false;
  } else if (!IsNil(Last(a))) {
    // The list has an end that cannot be read. Adding to it could break the chain, so nothing is
    // added.
    return false;
  }
  PolyvertInit(added);
  added.point = p;
  added.kind = kVertStraight;
  return PolyvertAdd(added, First(a), Last(a));
}

bool ContourDeleteLastVertex(TContourArgRec& a, TPolyvertRec& v, TPolyvertRec& before) {
  // Copied first, because the delete below is handed v itself.
  const TLglAddr prev = v.prev;
  PolyvertDelete(v, First(a), Last(a));
  // Read again: the delete changed its link.
  if (IsNil(prev) || !PolyvertGet(before, prev, First(a))) return false;
  // The previous vertex is now the last one and starts no segment, so the old arc data must not
  // stay in it for the next append.
  before.kind = kVertStraight;
  before.bulge = 0;
  PolyvertUpdate(before);
  return true;
}

void ContourDeleteVertices(TContourArgRec& a) {
  PolyvertDeleteAll(CurDwgFile(), First(a), Last(a));
  // Both addresses go back to nil, which is how the other functions here recognise an empty
  // contour.
  First(a) = kNilAddr;
  Last(a) = kNilAddr;
}

namespace {

bool TangentArc(const TVec3& e, double tx, double ty, const TVec3& p, TVec3& centre, bool& ccw) {
  return ContourTangentArc(e, tx, ty, p, centre, ccw);
}

void ContourInfo(TContourArgRec& a, int16_t msg) {
  float length = 0, area = 0;
  TPolyvertRec v;
  for (TLglAddr at = First(a); !IsNil(at) && PolyvertGet(v, at, First(a)); at = v.next) {
    // The last vertex's segment is the closing side, counted only for a closed contour. Four
    // corners of a 10 by 10 square give 40 when closed and 30 when open.
    if (v.last && !Closed(a)) break;
    float l = 0;
    PolyvertSegLength(v, l);
    length += l;
  }
  if (Closed(a)) PolyvertArea(First(a), Last(a), area);
  Str255 t, part;
  GetMsgText(msg, t, 255);
  std::string text = t.str();
  GetMsgText(483, part, 255);
  Str255 num;
  LenToStr(num, length);
  text += part.str() + num.str();
  if (Closed(a)) {
    GetMsgText(6153, part, 255);
    // The sign of the area is dropped for the display.
    AreaToStr(num, std::fabs(area));
    text += part.str() + num.str();
  }
  ShowInfoText(Str255(text));
}

// ---- Ending ----------------------------------------------------------------------

int16_t End(TContourState& s, TContourArgRec& a, uint8_t status, int16_t key = 0, int16_t slot = 0) {
  // Status 0 is a finished contour, 1 means the list could not be read, and 2 is an end by a key
  // or an unsuitable view. With 1 the list is not touched again, here or by the keep hook below.
  if (status != 1) LastVertexToEdge(s, a);
  if (status != 1 && s.count >= 2 && g_keepHook && !g_keepHook()) {
    DrawContour(a, 0);
    ContourDeleteVertices(a);
    s.count = 0;
  }
  a.status = status;
  a.endKey = key;
  a.endSlot = slot;
  s.state = 0;
  s.ended = 1;
  DragClear();
  return kResultDone;
}

int16_t Finish(TContourState& s, TContourArgRec& a) {
  DrawContour(a, 1);
  ContourInfo(a, Closed(a) ? 5894 : 5895);
  return End(s, a, 0);
}

// These keys go to the global keys even when the caller has not asked for keys to be passed on.
// Step() draws the contour again after them.
bool IsRedrawKey(int16_t key) {
  switch (key) {
    case 27: case kKeyUp: case kKeyPgUp: case kKeyLeft: case kKeyRight: case kKeyDown: case kKeyPgDn: case 517: return true;
    default: return false;
  }
}

// A key the contour input does not take: to the global keys, or the end.
int16_t PassOrEnd(TContourState& s, TContourArgRec& a, int16_t key, int16_t slot) {
  if (a.passKeysOn || IsRedrawKey(key)) {
    s.pendingKey = key;
    // Saved before the state is overwritten, because Step() returns to it. The -1 leads Step() on
    // to its kEscape test, where the global command is called.
    s.returnState = s.state;
    s.state = kEscape;
    return -1;
  }
  return End(s, a, 2, key, slot);
}

// ---- Ways of building --------------------------------------------------------------

void TakeOver(TContourState& s, TContourArgRec& a, const TVec3& p) {
  TEntScan scan{};
  ScanInitDefault(scan);
  ScanAddType(scan, 1);
  ScanAddType(scan, 4);
  ScanAddType(scan, 2);
  TEntRec e{};
  // The element is joined at the end nearer to the picked point, see below. A miss leaves the
  // contour as it was, and the next point is asked.
  if (!EntPick(e, p, scan, true, G().PickAllLayers != 0)) return;
  TVec3 from, to, centre{};
  bool arc = false, ccw = true;
  if (e.kind == 1) {
    from = e.lin.pt1;
    to = e.lin.pt2;
  } else if (e.kind == 4) {
    arc = true;
    centre = e.arc.Center;
    ccw = e.arc.CCW != 0;
    const float r = e.arc.Radius;
    from = TVec3{float(centre.x + r * std::cos(e.arc.Startang)), float(centre.y + r * std::sin(e.arc.Startang)), 0};
    to = TVec3{float(centre.x + r * std::cos(e.arc.Endang)), float(centre.y + r * std::sin(e.arc.Endang)), 0};
  } else {
    InfoMsg(kMsgContourPieceRemoved);  // a full circle has no ends to join
    return;
  }
  const auto d2 = [](const TVec3& u, const TVec3& v) {
    return (double(u.x) - v.x) * (double(u.x) - v.x) + (double(u.y) - v.y) * (double(u.y) - v.y);
  };
  // A line from (0,0) to (10,0) picked at (9,0) is entered from (10,0) to (0,0). Reversing an arc
  // also reverses its direction, otherwise the other part of its circle would be built.
  if (d2(to, p) < d2(from, p)) {
    std::swap(from, to);
    ccw = !ccw;
  }
  from.z = to.z = 0;
  // The first element brings its own start vertex. A later one that does not begin at the
  // contour's end is reached by a straight line.
  if (s.count == 0) {
    AppendVertex(s, a, from, kVertStraight, 0);
  } else if (!Same(s.end, from)) {
    AppendLine(s, a, from);
  }
  if (arc) AppendArc(s, a, centre, to, ccw);
  else AppendLine(s, a, to);
}

int16_t Trace(TContourState& s, TContourArgRec& a, const TVec3& p) {
  if (CurrentViewKind() == 2) {
    InfoMsg(kMsgContourNotInView);
    return End(s, a, 2);
  }
  TEntScan scan{};
  ScanInitDefault(scan);
  for (int16_t k : {1, 2, 4, 8, 14, 23, 25, 26}) ScanAddType(scan, k);
  TLglAddr first = kNilAddr, last = kNilAddr;
  const int16_t r = ContourTrace(p, first, last, scan);
  // The contour entered so far is deleted only after a successful trace. Otherwise the reason is
  // shown and another point is asked.
  if (r != kTraceClosed) {
    InfoMsg(r == kTraceOpen ? 3097 : r == kTraceBreak ? 3159 : 3028);
    return -1;
  }
  DeleteAll(s, a);
  First(a) = first;
  Last(a) = last;
  // The traced list replaces the caller's, so the count is taken from it.
  s.count = PolyvertCount(first);
  if (a.closed) *a.closed = 1;
  DrawContour(a, 1);
  ContourInfo(a, 3096);
  return End(s, a, 0);
}

// Gives a unit vector along the user direction if that is on, otherwise along x.
// ContourRectCorners relies on the unit length.
void AxisDirection(float& ux, float& uy) {
  double x = 1, y = 0;
  if (G().UserDirOn) {
    x = std::cos(G().UserDirAngle);
    y = std::sin(G().UserDirAngle);
  }
  const double l = std::hypot(x, y);
  ux = float(x / (l > 0 ? l : 1));
  uy = float(y / (l > 0 ? l : 1));
}

int16_t Rectangle(TContourState& s, TContourArgRec& a, const TVec3& c) {
  float ux, uy;
  AxisDirection(ux, uy);
  TVec3 b, d;
  ContourRectCorners(s.c1, c, ux, uy, b, d);
  DeleteAll(s, a);
  const uint8_t check = s.noCrossCheck;
  s.noCrossCheck = 1;
  // The corners go round the rectangle, c1, b, c, d. Listing c before b would make the sides
  // cross. The fourth side has no vertex of its own and comes from the closed flag.
  for (const TVec3& p : {s.c1, b, c, d}) AppendVertex(s, a, p, kVertStraight, 0);
  s.noCrossCheck = check;
  if (a.closed) *a.closed = 1;
  ContourInfo(a, 3144);
  return End(s, a, 0);
}

// ---- Previews -------------------------------------------------------------------------

TContourState* g_preview = nullptr;  // the contour whose preview is shown

void PreviewArc3P(const TVec3& cursor, uint8_t) {
  if (!g_preview) return;
  TVec3 c;
  float r;
  // Three points on one line have no circle, so a plain line from the contour's end is shown
  // instead.
  if (!CircleFrom3Points(g_preview->end, g_preview->c1, cursor, r, c)) return DrawRubberLine(g_preview->end, cursor);
  TPolyvertRec v{};
  v.kind = kVertArc;
  v.point = g_preview->end;
  v.nextPoint = cursor;
  // The direction comes from the same test as in Answer(), so the arc shown is the one that the
  // point will give.
  v.bulge = BulgeOf(c, g_preview->end, cursor, ContourArcThroughCcw(g_preview->end, g_preview->c1, cursor));
  TEntRec e{};
  PolyvertToEnt(v, e);
  DrawEntPlain(e, -1);
}

void PreviewArcCentre(const TVec3& cursor, uint8_t) {
  if (!g_preview || Same(cursor, g_preview->c1)) return;
  const TVec3& c = g_preview->c1;
  const double r = std::hypot(double(g_preview->end.x) - c.x, double(g_preview->end.y) - c.y);
  const double ang = Angle(c, cursor);
  // The cursor gives only the angle, and the radius is the distance from the centre to the
  // contour's end. With centre (0,0), end (5,0) and the cursor at (0,9), the arc ends at (0,5).
  const TVec3 n{float(c.x + r * std::cos(ang)), float(c.y + r * std::sin(ang)), 0};
  TPolyvertRec v{};
  v.kind = kVertArc;
  v.point = g_preview->end;
  v.nextPoint = n;
  v.bulge = BulgeOf(c, g_preview->end, n, g_preview->ccw != 0);
  TEntRec e{};
  PolyvertToEnt(v, e);
  DrawEntPlain(e, -1);
  DrawRubberLine(c, cursor);
}

// Set by Show() before the preview starts. The values (1,0) also serve when the contour has no end
// direction.
double g_tx = 1, g_ty = 0;  // the tangent of the preview's tangent arc
void PreviewTangentArc(const TVec3& cursor, uint8_t) {
  if (!g_preview) return;
  TVec3 c;
  bool ccw;
  if (!TangentArc(g_preview->end, g_tx, g_ty, cursor, c, ccw)) return DrawRubberLine(g_preview->end, cursor);
  TPolyvertRec v{};
  v.kind = kVertArc;
  v.point = g_preview->end;
  v.nextPoint = cursor;
  v.bulge = BulgeOf(c, g_preview->end, cursor, ccw);
  TEntRec e{};
  PolyvertToEnt(v, e);
  DrawEntPlain(e, -1);
}

void PreviewRectAlong(const TVec3& cursor, uint8_t) {
  if (!g_preview) return;
  float ux, uy;
  AxisDirection(ux, uy);
  TVec3 b, d;
  ContourRectCorners(g_preview->c1, cursor, ux, uy, b, d);
  DrawRubberLine(g_preview->c1, b);
  DrawRubberLine(b, cursor);
  DrawRubberLine(cursor, d);
  DrawRubberLine(d, g_preview->c1);
}

void Preview(TContourState& s, TContourArgRec& a, int16_t mode) {
  DragClear();
  // The preview routines have no argument for the contour, so they find it through this pointer.
  // It must be cleared before the state goes away, which ContourMode and the last handler of
  // ContourInput do.
  g_preview = &s;
  DragState().DragBase = s.end;
  DragState().DragMode = mode;
  DragState().DragRubberLine = 0;
  if (mode == kDragRectAlong) DragState().DragBase = s.c1;
  if (mode == kDragArcCentre) DragState().DragBase = s.c1;
  // From here on only the plain preview is set up. The other modes draw everything in their
  // registered routine.
  if (mode != 0) return;
  if (s.state == kCentre) {
    DragState().DragRubberLine = 1;
  } else if (Closed(a) && s.count >= 2) {
    // A closed contour shows the lines from the cursor to both of its ends, that is the new side
    // and the closing one.
    DragTwoLines(s.end, s.first, false, 15);
  } else if (s.count > 0 || s.state != kTakeOver) {
    DragState().DragRubberLine = s.count > 0 ? 1 : 0;
  }
}

// ---- Showing a state ---------------------------------------------------------------

void MainKeys(TContourState& s, TContourArgRec& a) {
  // The labels have to match the slots handled in MainAnswer(). Slots 1 and 2 change meaning with
  // the first vertex: rectangle and trace before it, arcs after it.
  ClearFunctionKeys();
  if (s.count > 0) {
    SetFunctionKeyMsg(1, 3288, true);
    SetFunctionKeyMsg(2, 3289, true);
  }
  if (s.count >= 2) {
    SetFunctionKeyMsg(3, 3565, true);
    SetFunctionKeyMsg(17, 4383, true);
    SetFunctionKeyMsg(18, 3478, true);
  }
  if (s.count == 0) {
    SetFunctionKeyMsg(1, 4774, true);
    if (a.emptyOptions) SetFunctionKeyMsg(2, 3095, true);
    if (a.extendedOptions) {
      SetFunctionKeyMsg(5, 4385, true);
      SetFunctionKeyMsg(6, 4292, true);
    }
  }
  if (a.extendedOptions) SetFunctionKeyMsg(4, 5885, true);
  if (a.closable) SetToggleKeyMsg(11, 4696, Closed(a), true);
  if (a.extendedOptions && a.closable) SetToggleKeyMsg(12, 3079, !s.noCrossCheck, true);
  SetFunctionKeyMsg(20, Closed(a) && s.count >= 2 ? 3504 : 3480, true);
  RedrawFunctionKeys();
}

void ArcKeys(TContourState& s, int16_t menu, int16_t prompt) {
  ClearFunctionKeys();
  SetMenuTitleMsg(menu);
  SetToggleKeyMsg(12, 3079, !s.noCrossCheck, true);
  if (s.state == kCentreEnd) SetToggleKeyMsg(1, 4600, s.ccw == 0, true);  // on: clockwise
  SetExitKey();
  PromptMsg(prompt);
}

int16_t AskPoint(TContourState& s, TContourArgRec& a) {
  // Cleared so that a key or a point from the previous answer cannot be taken for the new one.
  s.point = TPointArgRec{};
  CallGetPoint(a.pointMode, s.point, s.result);
  return s.result;
}

int16_t Show(TContourState& s, TContourArgRec& a) {
  // The end point is read from the list at each showing. A contour continued from an earlier input
  // gets its end only here, since Enter() sets just the first point and the count.
  if (s.count > 0) {
    TPolyvertRec v;
    if (!ReadLast(a, v)) return End(s, a, 1);
    s.end = v.point;
  }
  switch (s.state) {
    case kMain: {
      MainKeys(s, a);
      ShowPromptText(Str255(ContourStepPrompt(s.count > 0 ? 1551 : 1550, a.prompt)));
      Preview(s, a, 0);
      break;
    }
    case kArcMiddle: ArcKeys(s, 1078, 458); Preview(s, a, 0); break;
    case kArcEnd: ArcKeys(s, 1078, 459); Preview(s, a, kDragArc3P); break;
    case kCentre: ArcKeys(s, 1078, 454); Preview(s, a, 0); break;
    case kCentreEnd: ArcKeys(s, 1078, 456); Preview(s, a, kDragArcCentre); break;
    case kTangent:
      ArcKeys(s, 1078, 734);
      if (!EndTangent(a, g_tx, g_ty)) g_tx = 1, g_ty = 0;
      Preview(s, a, kDragTangentArc);
      break;
    case kTakeOver:
    case kTrace:
      ClearFunctionKeys();
      SetMenuTitleMsg(s.state == kTakeOver ? 3053 : 3095);
      SetToggleKeyMsg(6, 3262, G().PickAllLayers != 0, true);
      SetExitKey();
      if (s.state == kTrace) PromptMsg(kMsgPointInsideContour);
      Preview(s, a, 0);
      break;
    case kRectFirst:
    case kRectSecond:
      ClearFunctionKeys();
      SetMenuTitleMsg(4194);
      SetExitKey();
      PromptMsg(s.state == kRectFirst ? 444 : 445);
      Preview(s, a, s.state == kRectSecond ? kDragRectAlong : 0);
      break;
    default: break;
  }
  return AskPoint(s, a);
}

// ---- Taking an answer ----------------------------------------------------------------

// The answer of state 1; -1: show the (possibly new) state.
int16_t MainAnswer(TContourState& s, TContourArgRec& a) {
  if (s.point.resultKind == 0) {
    if (s.count == 0) AppendVertex(s, a, s.point.point, kVertStraight, 0);
    else AppendLine(s, a, s.point.point);
    // The vertex that reaches the limit is kept, and the input finishes with it.
    if (AtVertexLimit(s)) return Finish(s, a);
    return -1;
  }
  const int16_t key = s.point.keyCode, slot = s.point.keySlot;
  // The comma expression flips the flag and returns -1, which makes Step() show the state again.
  if (key == kKeyCrossCheck && a.extendedOptions) return s.noCrossCheck ^= 1, -1;
  // Closing only flips the caller's flag. No vertex is added, and the state is shown again so that
  // the keys and the preview follow.
  if ((key == kKeyClose || slot == 11) && a.closable && a.closed) {
    *a.closed = *a.closed ? 0 : 1;
    InfoMsg(*a.closed ? 1553 : 1554);
    return -1;
  }
  if (slot == 12 && a.extendedOptions && a.closable) return s.noCrossCheck ^= 1, -1;
  switch (slot) {
    case 1: s.state = s.count > 0 ? kCentre : kRectFirst; return -1;
    case 2:
      if (s.count > 0) s.state = kArcMiddle;
      else if (a.emptyOptions) s.state = kTrace;
      return -1;
    case 3:
      // A tangent arc needs the direction of an earlier segment, hence two vertices.
      if (s.count >= 2) s.state = kTangent;
      return -1;
    case 4:
      if (a.extendedOptions) s.state = kTakeOver;
      else return End(s, a, 2, key, slot);
      return -1;
    case 5:
      if (s.count == 0 && a.extendedOptions) {
        // The state is set before the call, because the next step arrives when that command is
        // over and Answer() then goes back to kMain.
        s.state = kCmd20;
        CallDrawCommand20(s.result);
        return s.result;
      }
      return -1;
    case 6:
      if (s.count == 0 && a.extendedOptions) {
        s.state = kCmd19;
        CallDrawCommand19(s.result);
        return s.result;
      }
      return End(s, a, 2, key, slot);
    case 17:
      // The first vertex cannot be taken back with this slot. Slot 20 deletes it when it is the
      // only one.
      if (s.count >= 2) {
        RemoveLast(s, a);
        DrawContour(a, 1);
      }
      return -1;
    case 18:
      if (s.count >= 2) DeleteAll(s, a);
      return -1;
    case 20:
      // The exit slot works in stages: two or more vertices finish the contour, a single one is
      // deleted and the input goes on, and with none the input ends with status 2, unless a host
      // step is active.
      if (s.count > 1) return Finish(s, a);
      if (s.count == 1) {
        DeleteAll(s, a);
        return -1;
      }
      if (HostStepActive()) return -1;
      return End(s, a, 2, key, slot);
    default:
      // Slots without a function here end the input, and the caller gets the key and slot. Slots
      // 11 and 12 come this far when the caller has not enabled them.
      if ((slot >= 6 && slot <= 16) || slot == 19) return End(s, a, 2, key, slot);
      return PassOrEnd(s, a, key, slot);
  }
}

int16_t Answer(TContourState& s, TContourArgRec& a) {
  const bool isPoint = s.point.resultKind == 0;
  const TVec3 p = s.point.point;
  const int16_t slot = s.point.keySlot, key = s.point.keyCode;
  switch (s.state) {
    case kMain: return MainAnswer(s, a);
    case kArcMiddle:
      if (isPoint) s.c1 = p, s.state = kArcEnd;
      else if (slot == 20) s.state = kMain;
      else if (slot == 12) s.noCrossCheck ^= 1;
      return -1;
    case kArcEnd:
      if (isPoint) {
        TVec3 c;
        float r;
        // The state stays at kArcEnd, so another end point can be given for the same middle point.
        if (!CircleFrom3Points(s.end, s.c1, p, r, c)) {
          InfoMsg(kMsgArcImpossible);
        } else {
          AppendArc(s, a, c, TVec3{p.x, p.y, 0}, ContourArcThroughCcw(s.end, s.c1, p));
          // Back to the middle point of the next arc, so arcs can be chained until slot 20 leaves
          // for the main state.
          s.state = kArcMiddle;
        }
      } else if (slot == 20) {
        s.state = kArcMiddle;
      } else if (slot == 12) {
        s.noCrossCheck ^= 1;
      }
      return -1;
    case kCentre:
      if (isPoint) s.c1 = p, s.state = kCentreEnd;
      else if (slot == 20) s.state = kMain;
      else if (slot == 12) s.noCrossCheck ^= 1;
      return -1;
    case kCentreEnd:
      if (isPoint) {
        if (Same(p, s.c1)) {
          InfoMsg(kMsgEndPointAtCentre);
          return -1;
        }
        const double r = std::hypot(double(s.end.x) - s.c1.x, double(s.end.y) - s.c1.y);
        // An arc about a centre on the contour's end would have no radius. The state is kept and
        // another point is asked.
        if (r <= MinLength()) {
          InfoMsg(kMsgArcImpossible);
          return -1;
        }
        const double ang = Angle(s.c1, p);
        AppendArc(s, a, s.c1, TVec3{float(s.c1.x + r * std::cos(ang)), float(s.c1.y + r * std::sin(ang)), 0},
                  s.ccw != 0);
        s.state = kCentre;
      } else if (slot == 1) {
        s.ccw ^= 1;
      } else if (slot == 20) {
        s.state = kCentre;
      } else if (slot == 12) {
        s.noCrossCheck ^= 1;
      }
      return -1;
    case kTangent:
      if (isPoint) {
        double tx, ty;
        TVec3 c;
        bool ccw;
        // The state stays at kTangent after an arc. Show() then takes the direction from the new
        // segment, so the next arc continues smoothly.
        if (!EndTangent(a, tx, ty) || !TangentArc(s.end, tx, ty, p, c, ccw)) InfoMsg(kMsgArcImpossible);
        else AppendArc(s, a, c, TVec3{p.x, p.y, 0}, ccw);
      } else if (key == kKeyExit || slot == 20) {
        s.state = kMain;
      } else if (slot == 12) {
        s.noCrossCheck ^= 1;
      }
      return -1;
    case kTakeOver:
    case kTrace:
      if (isPoint) {
        if (s.state == kTakeOver) TakeOver(s, a, p);
        else return Trace(s, a, p);
      } else if (key == kKeyPickOption || slot == 6) {
        ToggleInfoMsg(G().PickAllLayers, 542, 543);
      } else if (slot == 20) {
        s.state = kMain;
      }
      return -1;
    case kRectFirst:
      // With a host step active, the exit slot does not lead back to the main state, and the first
      // corner is asked again.
      if (isPoint) s.c1 = p, s.state = kRectSecond;
      else if (slot == 20 && !HostStepActive()) s.state = kMain;
      return -1;
    case kRectSecond:
      if (isPoint) return Rectangle(s, a, p);
      if (slot == 20) s.state = kRectFirst;
      return -1;
    case kCmd20:
    case kCmd19:
      s.state = kMain;
      return -1;
    default: return -1;
  }
}

int16_t Enter(TContourState& s, TContourArgRec& a) {
  // A fresh state for each start. Arcs about a centre therefore begin counter-clockwise, and the
  // crossing check is on.
  s = TContourState{};
  s.ccw = 1;
  a.status = 0;
  s.state = kMain;
  // With the flag set, the input starts from an empty list, and the flag is cleared so that a
  // later call continues the contour. restartKind 1 starts with the rectangle and 2 with the
  // trace.
  if (a.newContour && *a.newContour) {
    First(a) = kNilAddr;
    Last(a) = kNilAddr;
    *a.newContour = 0;
    s.state = a.restartKind == 1 ? kRectFirst : a.restartKind == 2 ? kTrace : kMain;
  } else {
    TPolyvertRec v;
    if (!IsNil(First(a)) && PolyvertGet(v, First(a), First(a))) {
      s.first = v.point;
      s.count = PolyvertCount(First(a));
    }
  }
  return Show(s, a);
}

int16_t Step(TContourState& s, TContourArgRec& a) {
  // The global command has ended. Its key may still concern the contour, so it is handled before
  // the saved state is shown again.
  if (s.state == kEscape) {
    if (s.pendingKey == kKeyCrossCheck) s.noCrossCheck ^= 1;
    if (IsRedrawKey(s.pendingKey)) DrawContour(a, 1);
    s.state = s.returnState;
    return Show(s, a);
  }
  const int16_t r = Answer(s, a);
  // Tested before anything else, because End() has reset the state and nothing more may be shown.
  if (s.ended) return kResultDone;
  if (s.state == kEscape) {
    s.escape = TEscapeArgRec{};
    CallGlobalEscape(s.pendingKey, s.escape, s.result);
    return s.result;
  }
  // A result of 0 or more comes from a nested command that was just started, and its answer
  // arrives with the next step. With -1 the current state is shown.
  if (r >= 0) return r;
  return Show(s, a);
}

}  // namespace

// Splits the diagonal from a to c into a part along u, ending at b, and a part across it, ending
// at d. With u (1,0), a (0,0) and c (4,3), b is (4,0) and d is (0,3). u must be a unit vector.
void ContourRectCorners(const TVec3& a, const TVec3& c, float ux, float uy, TVec3& b, TVec3& d) {
  const double dx = double(c.x) - a.x, dy = double(c.y) - a.y;
  b = TVec3{float(a.x + ux * ux * dx + ux * uy * dy), float(a.y + ux * uy * dx + uy * uy * dy), a.z};
  d = TVec3{float(a.x + uy * uy * dx - ux * uy * dy), float(a.y - ux * uy * dx + ux * ux * dy), a.z};
}

// Tests the last segment against the earlier ones, without changing the list. With fewer than two
// vertices there is no segment, and the result is false.
bool ContourLastSegmentCrosses(const TLglAddr& first, const TLglAddr& last, float minLength) {
  TPolyvertRec end, seg;
  if (IsNil(last) || !PolyvertGet(end, last, first) || IsNil(end.prev) || !PolyvertGet(seg, end.prev, first))
    return false;
  float len = 0;
  PolyvertSegLength(seg, len);
  if (len < minLength) return true;
  const auto near = [&](const TVec3& p, const TVec3& q) {
    return std::hypot(double(p.x) - q.x, double(p.y) - q.y) <= std::max<double>(minLength, 1e-4);
  };
  // Every earlier segment but the neighbour (the one ending at seg's start).
  TPolyvertRec v;
  for (TLglAddr at = first; !IsNil(at) && !LglAddrEqual(at, seg.own) && PolyvertGet(v, at, first); at = v.next) {
    // The neighbour shares its end with the start of seg, so comparing them would report that
    // common point as a crossing.
    if (LglAddrEqual(v.next, seg.own)) break;  // the neighbour
    TVec3 p1{}, p2{};
    const int n = PolyvertSegCrossings(seg, v, p1, p2);
    for (int i = 0; i < n; ++i) {
      const TVec3& p = i == 0 ? p1 : p2;
      // Meeting the contour's first point at its own end closes it.
      if (near(p, end.point) && LglAddrEqual(at, first) && near(p, v.point)) continue;
      return true;
    }
    // Collinear lines that overlap meet as well.
    if (!PolyvertIsArc(seg) && !PolyvertIsArc(v)) {
      const double ax = double(seg.nextPoint.x) - seg.point.x, ay = double(seg.nextPoint.y) - seg.point.y;
      const double bx = double(v.nextPoint.x) - v.point.x, by = double(v.nextPoint.y) - v.point.y;
      const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
      // Without a length there is no direction, and the divisions below would fail.
      if (la == 0 || lb == 0) continue;
      // The sine of the angle between the two lines. The next value is the distance of v's start
      // from the line through seg. Both must be close to 0 for the lines to coincide.
      const double cr = (ax * by - ay * bx) / (la * lb);
      const double off = ((double(v.point.x) - seg.point.x) * ay - (double(v.point.y) - seg.point.y) * ax) / la;
      if (std::fabs(cr) > 1e-6 || std::fabs(off) > std::max<double>(minLength, 1e-4)) continue;
      // Places both ends of v along seg, from 0 to la. If seg is 10 long and v covers 5 to 15,
      // they share 10 - 5 = 5 and the result is true. If v covers 10 to 15 they only touch, which
      // does not count.
      const double t0 = ((double(v.point.x) - seg.point.x) * ax + (double(v.point.y) - seg.point.y) * ay) / la;
      const double t1 = ((double(v.nextPoint.x) - seg.point.x) * ax + (double(v.nextPoint.y) - seg.point.y) * ay) / la;
      const double lo = std::min(t0, t1), hi = std::max(t0, t1);
      if (std::min(hi, la) - std::max(lo, 0.0) > std::max<double>(minLength, 1e-4)) return true;
    }
  }
  return false;
}

namespace {

// Enter and Step: without the caller's record, a drawing or its file
// nothing is asked (status 1); a finished input lets go of the preview.
int16_t ContourMode(TContourState& s, void* arg, int16_t (*run)(TContourState&, TContourArgRec&)) {
  if (!arg || !Dwg() || !CurDwgFile()) {
    if (arg) static_cast<TContourArgRec*>(arg)->status = 1;
    return kResultDone;
  }
  const int16_t r = run(s, *static_cast<TContourArgRec*>(arg));
  // Only this input's own preview is released, a pointer to another contour's state is left alone.
  if (r == kResultDone && g_preview == &s) g_preview = nullptr;
  return r;
}

}  // namespace

int16_t ContourInput(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<TContourState> kFrame{
      [](TContourState& s, void* arg) { return ContourMode(s, arg, Enter); },
      [](TContourState& s, void* arg) { return ContourMode(s, arg, Step); },
      [](TContourState& s, void*) -> int16_t {
        s.state = 0;
        // The preview must not keep a pointer to a state that is no longer in use. The caller's
        // vertices are left as they are.
        if (g_preview == &s) g_preview = nullptr;
        DragClear();
        return kResultDone;
      }};
  return RunCmdModes(kFrame, mode, state, arg);
}

// The three callbacks are shared by all contour inputs and stay in force until set again. A null
// pointer switches one off.
void ContourInputEdgeHookSet(TContourEdgeHook hook) { g_edgeHook = hook; }
void ContourInputKeepHookSet(TContourKeepHook hook) { g_keepHook = hook; }
void ContourInputVertexLimitSet(TContourVertexLimit limit) { g_vertexLimit = limit; }

std::string ContourStepPrompt(int16_t stepMsg, int16_t callerPrompt) {
  // The step's text ("Obrys, první bod. ") and then the caller's prompt
  // (what the points make), on one line. The step's texts end as a sentence
  // of their own, so that a caller's whole sentence ("Zadejte vrcholy
  // lomené čáry:") or a name ("Hranice šrafování") reads after them.
  Str255 t, p;
  GetMsgText(stepMsg, t, 255);
  // A caller prompt of 0 adds nothing, and the step's text stands alone.
  if (callerPrompt) GetMsgText(callerPrompt, p, 255);
  return t.str() + p.str();
}

void RegisterContourInput() {
  RegisterCommand(kCmdContourInput, ContourInput);
  DragPreviewSetRoutine(kDragArc3P, PreviewArc3P);
  DragPreviewSetRoutine(kDragArcCentre, PreviewArcCentre);
  DragPreviewSetRoutine(kDragTangentArc, PreviewTangentArc);
  DragPreviewSetRoutine(kDragRectAlong, PreviewRectAlong);
}
