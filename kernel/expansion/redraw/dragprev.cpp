// The cursor drag display: the drag state, the preview block and the
// dispatcher that draws each drag mode's figure in exclusive-or.
#include "kernel/expansion/redraw/dragprev.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "kernel/database/drawing.h"
#include "kernel/database/selsets.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/drawsink.h"
#include "kernel/expansion/entstore.h"
#include "kernel/expansion/expand.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/lengthtol.h"
#include "kernel/geometry/planeisect.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/vecmath.h"

namespace {

TDragState gState{};
TDragPreviewBlock gBlock{};

constexpr int16_t kModeMax = 120;
constexpr int16_t kArrowColour = 8;      // mode 50

TDragPreviewProc gRoutines[kModeMax + 1] = {};

int16_t CurrentColour() { return EntStore()->CurrentPen().color; }

void Line(const TVec3& a, const TVec3& b, int16_t colour) {
  DrawSink().ScreenLine(colour, -1, a.x, a.y, b.x, b.y);
}

TVec3 At(float x, float y) { return TVec3{x, y, 0}; }

float PlanLen(float dx, float dy) { return std::sqrt(dx * dx + dy * dy); }

void SetMode(int16_t mode, bool negate) { gState.DragMode = negate ? int16_t(-mode) : mode; }

// A fresh block: no points, no scan, the colour given.
void ResetBlock(int16_t colour) {
  DragFigureCacheClear();
  std::memset(static_cast<void*>(&gBlock), 0, sizeof gBlock);
  gBlock.colour = colour;
}

// Points first..last (numbered from 1) of pts into the block, at most max.
void StorePoints(const TVec3* pts, int16_t first, int16_t last, int max, const TVec3& minus) {
  if (!pts) return;
  if (first < 1) first = 1;
  int n = 0;
  for (int i = first; i <= last && n < max; ++i, ++n) {
    const TVec3& p = pts[i - 1];
    gBlock.pts[n] = TVec3{p.x - minus.x, p.y - minus.y, p.z - minus.z};
  }
  gBlock.count = int16_t(n);
}

// Segments of a preview circle: chords of about four pixels when the pixel
// size is known, 16 to 720 of them; 64 otherwise.
int CircleSegments(float radius) {
  float pixel = PixelSize();
  if (!(pixel > 0)) return 64;
  double n = std::ceil(kTwoPiD * radius / (4.0 * pixel));
  return int(std::clamp(n, 16.0, 720.0));
}

void Circle(const TVec3& c, float r, int16_t colour) {
  if (!(r > LengthTolerance())) return;
  const int n = CircleSegments(r);
  TVec3 prev = At(c.x + r, c.y);
  for (int i = 1; i <= n; ++i) {
    double a = kTwoPiD * i / n;
    TVec3 p = i == n ? At(c.x + r, c.y) : At(float(c.x + r * std::cos(a)), float(c.y + r * std::sin(a)));
    Line(prev, p, colour);
    prev = p;
  }
}

// The polyline of n points, closed when asked (and at least three points).
void Polyline(const TVec3* p, int n, bool closed, int16_t colour) {
  for (int i = 1; i < n; ++i) Line(p[i - 1], p[i], colour);
  if (closed && n > 2) Line(p[n - 1], p[0], colour);
}

// ---- preview routines -------------------------------------------------------------------

// Mode 50: from DragBase towards the DragAux point, as long as the cursor's
// distance from DragBase; head strokes 0.4 of the length back, 0.1 sideways.
void PreviewDirectionArrow(const TVec3& cur, uint8_t) {
  const TVec3& b = gState.DragBase;
  float ux = gState.DragAux.x - b.x, uy = gState.DragAux.y - b.y;
  float ul = PlanLen(ux, uy);
  float len = PlanLen(cur.x - b.x, cur.y - b.y);
  if (!(ul > LengthTolerance()) || !(len > LengthTolerance())) return;
  ux /= ul, uy /= ul;
  TVec3 tip = At(b.x + len * ux, b.y + len * uy);
  float bx = tip.x - 0.4f * len * ux, by = tip.y - 0.4f * len * uy;
  float sx = -uy * 0.1f * len, sy = ux * 0.1f * len;
  Line(b, tip, kArrowColour);
  Line(tip, At(bx + sx, by + sy), kArrowColour);
  Line(tip, At(bx - sx, by - sy), kArrowColour);
}

// Mode 54: the cursor's offset from the base split along the angle and across it.
void PreviewOrthoAxes(const TVec3& cur, uint8_t) {
  const TVec3& b = gBlock.base;
  float ux = std::cos(gBlock.angle), uy = std::sin(gBlock.angle);
  float dx = cur.x - b.x, dy = cur.y - b.y;
  float along = dx * ux + dy * uy, across = -dx * uy + dy * ux;
  if (std::fabs(along) > LengthTolerance()) Line(b, At(b.x + along * ux, b.y + along * uy), gBlock.colour);
  if (std::fabs(across) > LengthTolerance()) Line(b, At(b.x - across * uy, b.y + across * ux), gBlock.colour);
}

void PreviewScan(const TMat4& t) { DragDrawScan(gBlock.scan, t); }

void PreviewScanMoved(const TVec3& cur, uint8_t) {
  TMat4 t;
  MatrixSetTrans(t, cur.x - gBlock.base.x, cur.y - gBlock.base.y, 0);
  PreviewScan(t);
}

float TurnAngle(const TVec3& cur) { return Angle(gBlock.base, cur) - gBlock.angle; }

void PreviewScanRotated(const TVec3& cur, uint8_t) {
  TMat4 t;
  MatrixSetRotateAbout(t, gBlock.centre, 2, TurnAngle(cur));
  MatrixCatTrans(t, gBlock.offset.x, gBlock.offset.y, gBlock.offset.z);
  PreviewScan(t);
}

void PreviewTwoLines(const TVec3& cur, uint8_t) {
  Line(cur, gBlock.p1, gBlock.colour);
  Line(cur, gBlock.p2, gBlock.colour);
}

void PreviewCircleDiam(const TVec3& cur, uint8_t) {
  const TVec3& p = gBlock.p1;
  Circle(At((p.x + cur.x) / 2, (p.y + cur.y) / 2), PlanLen(cur.x - p.x, cur.y - p.y) / 2, gBlock.colour);
  if (gBlock.withLine) Line(p, cur, gBlock.colour);
}

void PreviewCircleCentre(const TVec3& cur, uint8_t) {
  const TVec3& c = gBlock.p1;
  Circle(c, PlanLen(cur.x - c.x, cur.y - c.y), gBlock.colour);
  if (gBlock.withLine) Line(c, cur, gBlock.colour);
}

void PreviewCircle3P(const TVec3& cur, uint8_t) {
  float r = 0;
  TVec3 c{};
  TVec3 p3 = At(cur.x, cur.y);
  if (CircleFrom3Points(At(gBlock.p1.x, gBlock.p1.y), At(gBlock.p2.x, gBlock.p2.y), p3, r, c) == 1)
    Circle(c, r, gBlock.colour);
  if (gBlock.withLine) Line(gBlock.p1, gBlock.p2, gBlock.colour);
}

void PreviewPolylineMoved(const TVec3& cur, uint8_t) {
  TVec3 p[kDragPolyMax];
  for (int i = 0; i < gBlock.count; ++i) p[i] = At(cur.x + gBlock.pts[i].x, cur.y + gBlock.pts[i].y);
  Polyline(p, gBlock.count, gBlock.closed, gBlock.colour);
}

void PreviewPolylineRotated(const TVec3& cur, uint8_t) {
  TMat4 t;
  MatrixSetRotateAbout(t, gBlock.centre, 2, TurnAngle(cur));
  MatrixCatTrans(t, gBlock.offset.x, gBlock.offset.y, 0);
  TVec3 p[kDragRotPolyMax];
  int n = std::min<int>(gBlock.count, kDragRotPolyMax);
  for (int i = 0; i < n; ++i) MatrixTransformPoint2D(gBlock.pts[i], p[i], t);
  Polyline(p, n, gBlock.closed, gBlock.colour);
  if (gBlock.withLine) Line(gBlock.base, cur, gBlock.colour);
}

void PreviewRotatedRect(const TVec3& cur, uint8_t) {
  const TVec3& b = gBlock.p1;
  float dx = cur.x - b.x, dy = cur.y - b.y, len = PlanLen(dx, dy);
  // Nothing while the cursor lies within the kernel's length tolerance of the base.
  if (!(len > LengthTolerance())) return;
  float ux = dx / len, uy = dy / len, nx = -uy, ny = ux;  // n: to the left of base-cursor
  float sx = b.x - gBlock.behind * ux, sy = b.y - gBlock.behind * uy;
  float ex = cur.x + gBlock.beyond * ux, ey = cur.y + gBlock.beyond * uy;
  float l = gBlock.left, r = gBlock.right;
  TVec3 p[4] = {At(sx + l * nx, sy + l * ny), At(ex + l * nx, ey + l * ny), At(ex - r * nx, ey - r * ny),
                At(sx - r * nx, sy - r * ny)};
  Polyline(p, 4, true, gBlock.colour);
}

bool OwnMode(int16_t mode) {
  return mode == 50 || mode == 54 || mode == 101 || (mode >= 103 && mode <= 110);
}

TDragPreviewProc OwnRoutine(int16_t mode) {
  switch (mode) {
    case 50: return PreviewDirectionArrow;
    case 54: return PreviewOrthoAxes;
    case 101: return PreviewScanMoved;
    case 103: return PreviewScanRotated;
    case 104: return PreviewTwoLines;
    case 105: return PreviewCircleDiam;
    case 106: return PreviewCircleCentre;
    case 107: return PreviewCircle3P;
    case 108: return PreviewPolylineMoved;
    case 109: return PreviewPolylineRotated;
    case 110: return PreviewRotatedRect;
    default: return nullptr;
  }
}

}  // namespace

// The scan's entities under the matrix, in exclusive-or, in the current
// pen's colour, expanded from the drawing on every call (modes 101 and 103,
// and the move preview).
namespace {

// The figures of a dragged scan, kept between the frames of one drag: the
// segments and points the expansion gives for the entities in their own
// coordinates (they do not depend on where the drag puts them), drawn again
// under each frame's matrix. Entities whose figures may depend on the place
// (texts left out outside the window, attributes, hatches, instances) are
// expanded anew in every frame.
struct TDragFigure {
  bool point;
  TVec3 a, b;
  TVec3 sa, sb;   // a and b on the screen under the matrix they were recorded under
  int16_t value;  // the line's mode, or the point's marker
  int16_t mode;   // points: their mode
  TLineAttr pen;
};
struct TDragItem {
  TLglAddr live;       // nil: figures[first, first + count) are the entity's
  uint32_t first = 0, count = 0;
};
struct TDragCache {
  bool valid = false, on = true;
  TEntScan scan{};
  uint32_t changes = 0, selChanges = 0;
  TMat4 view{};
  float pixel = 0;
  TLineAttr pen{};
  std::vector<TDragFigure> figures;
  std::vector<TDragItem> items;
  // While one entity is recorded: the matrix it is expanded under, and
  // whether every figure came under it.
  TMat4 recordMatrix{};
  bool recordOk = true;
  // The frame recorded was a plain move: later moves shift its screen points.
  bool recordMove = false;
  TMat4 recordFrame{};
};
TDragCache gCache;

bool SameMatrix(const TMat4& a, const TMat4& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; }

// The linear part of t turns without scaling (a move or a turn).
bool RigidMatrix(const TMat4& t) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      float dot = 0;
      for (int k = 0; k < 3; ++k) dot += t.m[i * 4 + k] * t.m[j * 4 + k];
      if (std::fabs(dot - (i == j ? 1.0f : 0.0f)) > 1e-5f) return false;
    }
  return true;
}

// Kinds whose figures depend on nothing but the entity and the scale.
bool Keepable(const TEntRec& e) {
  if (!IsNil(e.firstAtr)) return false;
  return e.kind == 1 || e.kind == 2 || e.kind == 4 || e.kind == 8;
}

// The linear part of t is the identity (a plain move).
bool MoveMatrix(const TMat4& t) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j)
      if (t.m[i * 4 + j] != (i == j ? 1.0f : 0.0f)) return false;
  return true;
}

void RecordLine(TDrawOpts& o, const TVec3& a, const TVec3& b, int16_t value, const TLineAttr& pen, const TMat4& m) {
  if (!SameMatrix(m, gCache.recordMatrix)) gCache.recordOk = false;
  TVec3 sa{}, sb{};
  MatrixTransformTo2D(a, m, sa);
  MatrixTransformTo2D(b, m, sb);
  gCache.figures.push_back({false, a, b, sa, sb, value, 0, pen});
  DrawLineSeg(o, a, b, value, pen, m);
}

void RecordPoint(TDrawOpts& o, const TVec3& p, int16_t marker, int16_t value, const TLineAttr& pen,
                 const TMat4& m) {
  if (!SameMatrix(m, gCache.recordMatrix)) gCache.recordOk = false;
  gCache.figures.push_back({true, p, p, p, p, marker, value, pen});
  DrawPointMark(o, p, marker, value, pen, m);
}

bool CacheFits(const TEntScan& scan, const TMat4& view, const TDrawOpts& o) {
  return gCache.valid && std::memcmp(&gCache.scan, &scan, sizeof scan) == 0 &&
         gCache.changes == DwgChangeCount() && gCache.selChanges == SelSetChangeCount() &&
         SameMatrix(gCache.view, view) && gCache.pixel == o.pixelX &&
         std::memcmp(&gCache.pen, &o.pen, sizeof o.pen) == 0;
}

}  // namespace

void DragFigureCacheClear() {
  gCache.valid = false;
  gCache.figures.clear();
  gCache.items.clear();
}

void DragFigureCacheEnable(bool on) {
  gCache.on = on;
  DragFigureCacheClear();
}

void DragDrawScan(const TEntScan& scanIn, const TMat4& t) {
  TDrawOpts o;
  DrawSink().DrawOptsInitView(o);
  o.entMatrixSwitch = 1;
  o.pollBreak = 0;
  o.noRecording = 1;
  o.fixedPen = 1;
  o.pen = EntStore()->CurrentPen();
  o.pen.linetype = 1;
  TMat4 view, m;
  DrawSink().ViewMatrix(view);
  MatrixMultiply(t, view, m);
  TEntScan scan = scanIn;  // each walk starts from a fresh copy
  if (!scan.file) return;
  TEntRec e;
  // Sets and chains are kept; walks over layers depend on their switches.
  const bool keep = gCache.on && RigidMatrix(t) && (scan.kind == kScanSelSet || scan.kind == kScanChain);
  if (keep && CacheFits(scanIn, view, o)) {
    // In the plan a move shifts the recorded screen points by the screen
    // offset of the two frames (lines drawn as DrawLineSeg would draw them).
    const bool shift = gCache.recordMove && MoveMatrix(t) && o.viewKind == 0 && !o.clipSwitch && !o.plotSink &&
                       !o.colourFilter;
    TVec3 now{}, then{};
    MatrixTransformTo2D(TVec3{0, 0, 0}, m, now);
    MatrixTransformTo2D(TVec3{0, 0, 0}, gCache.recordFrame, then);
    const float dx = now.x - then.x, dy = now.y - then.y;
    for (const TDragItem& it : gCache.items) {
      if (!IsNil(it.live)) {
        if (!EntStore()->EntGet(it.live, e)) break;
        EntExpand(o, e, -1, 0, m, DrawLineSeg, DrawPointMark);
        if (o.breakResult) break;
        continue;
      }
      for (uint32_t k = it.first; k < it.first + it.count; ++k) {
        const TDragFigure& f = gCache.figures[k];
        if (f.point) {
          DrawPointMark(o, f.a, f.value, f.mode, f.pen, m);
        } else if (shift) {
          DrawSegOut(o, TVec3{f.sa.x + dx, f.sa.y + dy, f.sa.z}, TVec3{f.sb.x + dx, f.sb.y + dy, f.sb.z}, f.value,
                     f.pen.color);
        } else {
          DrawLineSeg(o, f.a, f.b, f.value, f.pen, m);
        }
      }
    }
    return;
  }
  DragFigureCacheClear();
  // The figures are recorded in the entities' coordinates as the expansion
  // hands them on under m, and drawn under the next frame's matrix.
  bool complete = true;
  for (TLglAddr at = ScanFirst(scan); !IsNil(at); at = ScanNext(e, scan)) {
    if (!EntStore()->EntGet(at, e)) {
      complete = false;
      break;
    }
    if (!keep || !Keepable(e)) {
      if (keep) gCache.items.push_back({at, 0, 0});
      EntExpand(o, e, -1, 0, m, DrawLineSeg, DrawPointMark);
    } else {
      TDragItem it{kNilAddr, uint32_t(gCache.figures.size()), 0};
      gCache.recordMatrix = m;
      gCache.recordOk = true;
      EntExpand(o, e, -1, 0, m, RecordLine, RecordPoint);
      it.count = uint32_t(gCache.figures.size()) - it.first;
      if (!gCache.recordOk) {
        // Figures under another matrix: this entity is expanded every time.
        gCache.figures.resize(it.first);
        it = TDragItem{at, 0, 0};
      }
      gCache.items.push_back(it);
    }
    if (o.breakResult) {
      complete = false;
      break;
    }
  }
  if (!keep || !complete) {
    DragFigureCacheClear();
    return;
  }
  gCache.valid = true;
  gCache.recordMove = MoveMatrix(t);
  gCache.recordFrame = m;
  gCache.scan = scanIn;
  gCache.changes = DwgChangeCount();
  gCache.selChanges = SelSetChangeCount();
  gCache.view = view;
  gCache.pixel = o.pixelX;
  gCache.pen = o.pen;
}

TDragState& DragState() { return gState; }

void DragClear() {
  gState.DragMode = 0;
  gState.DragBoxOn = 0;
  gState.DragRubberLine = 0;
}

TDragPreviewBlock& DragPreviewBlock() { return gBlock; }

// ---- setters ----------------------------------------------------------------------------------

void DragTwoLines(const TVec3& a, const TVec3& b, bool negate, int16_t colour) {
  ResetBlock(colour);
  gBlock.p1 = a;
  gBlock.p2 = b;
  SetMode(104, negate);
}

void DragCircleDiam(const TVec3& p, bool withLine, bool negate, int16_t colour) {
  ResetBlock(colour);
  gBlock.p1 = p;
  gBlock.withLine = withLine;
  SetMode(105, negate);
}

void DragCircleCentre(const TVec3& c, bool withLine, bool negate, int16_t colour) {
  ResetBlock(colour);
  gBlock.p1 = c;
  gBlock.withLine = withLine;
  SetMode(106, negate);
}

void DragCircle3P(const TVec3& p1, const TVec3& p2, bool withLine, bool negate, int16_t colour) {
  ResetBlock(colour);
  gBlock.p1 = p1;
  gBlock.p2 = p2;
  gBlock.withLine = withLine;
  SetMode(107, negate);
}

void DragPolyline(const TVec3* pts, int16_t first, int16_t last, const TVec3& ref, bool closed,
                  bool negate, int16_t colour) {
  ResetBlock(colour);
  StorePoints(pts, first, last, kDragPolyMax, ref);
  gBlock.closed = closed;
  SetMode(108, negate);
}

void DragRect(const TVec3& ref, const TVec3& c1, const TVec3& c2, int16_t colour) {
  const TVec3 corners[4] = {At(c1.x, c1.y), At(c2.x, c1.y), At(c2.x, c2.y), At(c1.x, c2.y)};
  DragPolyline(corners, 1, 4, At(ref.x, ref.y), true, false, colour);
}

void DragPolylineRotated(const TVec3* pts, int16_t first, int16_t last, const TVec3& centre,
                         const TVec3& base, float startAngle, const TVec3& offset, bool closed,
                         bool negate, bool withLine, int16_t colour) {
  ResetBlock(colour);
  StorePoints(pts, first, last, kDragRotPolyMax, TVec3{0, 0, 0});
  gBlock.centre = centre;
  gBlock.base = base;
  gBlock.angle = startAngle;
  gBlock.offset = offset;
  gBlock.closed = closed;
  gBlock.withLine = withLine;
  SetMode(109, negate);
}

void DragRectRotated(const TVec3& centre, const TVec3& a, const TVec3& b, int16_t colour) {
  const TVec3 corners[4] = {At(a.x, a.y), At(b.x, a.y), At(b.x, b.y), At(a.x, b.y)};
  DragPolylineRotated(corners, 1, 4, centre, centre, 0.0f, TVec3{0, 0, 0}, true, false, false, colour);
}

void DragRotatedRect(const TVec3& base, float left, float right, float behind, float beyond, bool negate,
                     int16_t colour) {
  ResetBlock(colour);
  gBlock.p1 = base;
  gBlock.left = left;
  gBlock.right = right;
  gBlock.behind = behind;
  gBlock.beyond = beyond;
  SetMode(110, negate);
}

void DragOrthoAxes(const TVec3& base, float angle) {
  ResetBlock(CurrentColour());
  gBlock.base = base;
  gBlock.angle = angle;
  SetMode(54, false);
}

void DragScanMove(const TEntScan& scan, const TVec3& base) {
  ResetBlock(CurrentColour());
  gBlock.scan = scan;
  gBlock.base = base;
  SetMode(101, true);
}

void DragScanRotate(const TEntScan& scan, const TVec3& centre, const TVec3& base, float startAngle,
                    const TVec3& offset) {
  ResetBlock(CurrentColour());
  gBlock.scan = scan;
  gBlock.centre = centre;
  gBlock.base = base;
  gBlock.angle = startAngle;
  gBlock.offset = offset;
  SetMode(103, true);
}

// ---- drawing ------------------------------------------------------------------------------------

void DrawRubberLine(const TVec3& a, const TVec3& b) { Line(a, b, CurrentColour()); }

bool DragPreviewSetRoutine(int16_t mode, TDragPreviewProc proc) {
  if (mode < 0 || mode > kModeMax || OwnMode(mode)) return false;
  gRoutines[mode] = proc;
  return true;
}

TDragPreviewProc DragPreviewRoutine(int16_t mode) {
  const int m = std::abs(int(mode));
  if (m > kModeMax) return nullptr;
  return OwnMode(int16_t(m)) ? OwnRoutine(int16_t(m)) : gRoutines[m];
}

void DragPreview(const TVec3& cursor, uint8_t draw) {
  if (gState.DragRubberLine) DrawRubberLine(cursor, gState.DragBase);
  if (TDragPreviewProc proc = DragPreviewRoutine(gState.DragMode)) proc(cursor, draw);
}
