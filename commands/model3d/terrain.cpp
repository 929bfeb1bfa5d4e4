// The terrain model: gathering the input points, the inverse-distance node
// heights, the section refinement, the triangle grid and the skirt.
#include "commands/model3d/terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

#include "commands/draw2d/curves/curvecmds.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/vecmath.h"
#include "libs/vxformat/le.h"
#include "platform/text/trim.h"
#include "platform/text/numtext.h"

namespace {
// Turns scattered heights into a grid of triangles stored in the drawing. TerrainBuild gathers the
// input once through TerrainAddPoint, which keeps the points in the search record, may then add
// more points along section lines, and finally replays the stored list for each grid node with a
// fresh neighbourhood. The record's pass, store and gathered fields decide what TerrainAddPoint
// does with a point, so TerrainSearchReset comes before each gathering. Entities take the same
// path through the line expansion, with two globals naming the record being fed and marking its
// first segment.
constexpr float kSqrt2 = 1.41421356f;
constexpr int16_t kUndoLabel = 1076;  // "Terén"
constexpr int kSkirtPiece = 35;      // vertices of a skirt piece before its closing vertex
}  // namespace

// ---- Settings ---------------------------------------------------------------------

TTerrainSettings TerrainSettingsRead(const uint8_t* v) {
  // The 16-bit counts and the depth go through little-endian helpers, the other settings are
  // single bytes. TerrainSettingsWrite uses the same offsets, so the two functions must change
  // together.
  TTerrainSettings t;
  t.rows = GetLeI16(v + kVsTerrainRows);
  t.cols = GetLeI16(v + kVsTerrainCols);
  t.sections = v[kVsTerrainSections];
  t.diagonals = v[kVsTerrainDiagonals];
  t.base = v[kVsTerrainBase];
  t.depth = GetLeF32(v + kVsTerrainDepth);
  t.smooth = v[kVsTerrainSmooth];
  t.sectionMode = v[kVsTerrainSectionMode];
  return t;
}

void TerrainSettingsWrite(uint8_t* v, const TTerrainSettings& t) {
  PutLeI16(v + kVsTerrainRows, t.rows);
  PutLeI16(v + kVsTerrainCols, t.cols);
  v[kVsTerrainSections] = t.sections;
  v[kVsTerrainDiagonals] = t.diagonals;
  v[kVsTerrainBase] = t.base;
  PutLeF32(v + kVsTerrainDepth, t.depth);
  v[kVsTerrainSmooth] = t.smooth;
  v[kVsTerrainSectionMode] = t.sectionMode;
}

// ---- The neighbourhood ------------------------------------------------------------

float TerrainExponent(int smooth) {
  // Two straight pieces with a small jump between them: 5 gives 3 - 0.25 * 4 = 2.0, and 6 gives 3
  // - 0.2 * 6 = 1.8.
  const float s = float(smooth);
  if (smooth <= 5) {
    const float step = 0.25f * (s - 1.0f);
    return 3.0f - step;
  }
  const float step = 0.2f * s;
  return 3.0f - step;
}

// Without store the kept points and the gathered count survive, which lets one input serve all
// nodes. The node, the radius and the pass are cleared either way, so a caller sets those it needs
// after this call, not before.
void TerrainSearchReset(TTerrainSearch& s, int smooth, bool store) {
  s.error = 0;
  s.counter = 0;
  s.linePoints = s.pass = 0;
  s.node = TVec3{};
  s.radius = 0;
  for (int32_t& c : s.sectorCount) c = 0;
  // The box starts inside out, so the first point added sets both corners.
  s.boxMin = TVec3{1e20f, 1e20f, 1e20f};
  s.boxMax = TVec3{-1e20f, -1e20f, -1e20f};
  s.p = TerrainExponent(smooth);
  if (store) {
    s.stored = TTerrainPoints{};
    s.stored.p.reserve(500);
    s.stored.line.reserve(500);
    s.gathered = 0;
  }
  s.store = store ? 1 : 0;
}

// Octants run counterclockwise from the positive x axis, 45 degrees each. An offset of (3, 1)
// gives 1, (-1, 3) gives 3 and (-3, 1) gives 4. The caller subtracts 1 to index the sectors.
int TerrainOctant(const TVec3& node, const TVec3& point) {
  const float vx = point.x - node.x, vy = point.y - node.y;
  const bool zx = std::fabs(vx) < 1e-10f, zy = std::fabs(vy) < 1e-10f;
  // A point on the node itself has no direction and counts as octant 1.
  if (zx && zy) return 1;
  if (zx) return vy > 0 ? 3 : 7;
  if (zy) return vx > 0 ? 1 : 5;
  const float ax = std::fabs(vx), ay = std::fabs(vy);
  if (vx > 0 && vy > 0) return ay < ax ? 1 : 2;
  if (vx <= 0 && vy > 0) return ay > ax ? 3 : 4;
  if (vx <= 0 && vy <= 0) return ay < ax ? 5 : 6;
  return ay > ax ? 7 : 8;
}

// Records the point if storing is on, then offers it to the neighbourhood of the current node.
// Each octant keeps its three nearest points sorted by rank, so a dense cluster on one side cannot
// crowd out the other directions.
void TerrainAddPoint(const TVec3& pt, bool lineFlag, TTerrainSearch& s) {
  ++s.counter;
  if (s.store) {
    s.stored.Add(pt, lineFlag);
    // Only pass 0 moves the gathered count. Points added during the section pass land behind it in
    // the stored list, and TerrainSection therefore never intersects its own results.
    if (s.pass == 0) {
      s.gathered = s.counter;
      if (lineFlag) s.linePoints = 1;
    }
  }
  // Section points do not widen the box either; it describes the input alone while sections are
  // being added.
  if (s.pass == 0) {
    s.boxMin.x = std::min(s.boxMin.x, pt.x), s.boxMax.x = std::max(s.boxMax.x, pt.x);
    s.boxMin.y = std::min(s.boxMin.y, pt.y), s.boxMax.y = std::max(s.boxMax.y, pt.y);
    s.boxMin.z = std::min(s.boxMin.z, pt.z), s.boxMax.z = std::max(s.boxMax.z, pt.z);
  }
  const float dx = pt.x - s.node.x, dy = pt.y - s.node.y;
  const float d = std::sqrt(dx * dx + dy * dy);
  // During the first gathering the radius is still 0, so practically every point stops here after
  // being stored.
  if (d > s.radius) return;
  const int k = TerrainOctant(s.node, pt) - 1;
  // The floor of 0.1 keeps the distance, and so the rank, above zero for a point lying on the
  // node.
  const double dd = std::max(double(d), 0.1);
  TTerrainEntry* sec = s.sector[k];
  int32_t& count = s.sectorCount[k];
  // The rank grows with the distance: a full sector is passed by before the power is taken.
  if (count == 3 && dd > sec[2].dist) return;
  // The rank is the distance raised to p: with p = 2 a point 10 away ranks 100.
  const double r = std::pow(dd, double(s.p));
  if (count == 3 && r > sec[2].rank) return;
  int i = 0;
  while (i < 3 && !(i >= count || r < sec[i].rank)) ++i;
  if (i == 3) return;
  // Insertion into a list of at most three: with ranks 10, 20, 30 and a new 15, i is 1, 20 moves
  // to the last place and 30 drops out.
  count = std::min(count + 1, 3);
  for (int j = 2; j > i; --j) sec[j] = sec[j - 1];
  sec[i] = TTerrainEntry{r, dd, pt, s.pass};
}

// Weighted mean of the up to 24 points kept by TerrainAddPoint, each weighted by 1 / c. It has to
// run after all points were offered for this node.
void TerrainNodeValue(TTerrainSearch& s) {
  double sum = 0, weight = 0;
  for (int k = 0; k < 8; ++k)
    for (int i = 0; i < s.sectorCount[k]; ++i) {
      const TTerrainEntry& e = s.sector[k][i];
      const double r = std::max(e.rank, 1.0);
      // The power is applied to the rank, which already is a power of the distance. With p = 2 and
      // distance 10 the rank is 100 and c is 10000.
      const double c = std::pow(r, double(s.p));
      // c is exactly 1 when the rank is 1 or less, that is for a point within 1 unit in plan. Such
      // a point gives its height directly and ends the search, so the first one in octant order
      // wins. A marked entry, one added during the section pass, is averaged instead.
      if (std::fabs(c) > 1.0 || e.mark) {
        sum += e.p.z / c;
        weight += 1.0 / c;
      } else {
        s.node.z = e.p.z;
        return;
      }
    }
  // With no point in reach the node falls to the lowest height in the box.
  s.node.z = weight > 0 ? float(sum / weight) : s.boxMin.z;
}

// ---- Input ------------------------------------------------------------------------

int16_t TerrainEntityKind(TEntRec& e, bool adjust) {
  switch (e.kind) {
    case VXEntMrk: return 5;
    case VXEntLin:
      if (adjust) e.lin.pt1.z = e.lin.pt2.z;
      return -998;
    case VXEntCrc:
    case VXEntArc:
      if (adjust) e.arc.base = e.arc.hite;
      return -998;
    case VXEntEll:
      if (adjust) e.ell.base = e.ell.hite;
      return -998;
    case VXEntPln:
      if (adjust) e.pln.base = e.pln.hite;
      return -998;
    case VXEntBez:
    case VXEntLn3:
    case VXEntBsp:
    case VXEntPly:
    case VXEntCnt: return -998;
    default: return -999;
  }
}

namespace {

// The expansion's line procedure has no context of its own.
TTerrainSearch* g_feed = nullptr;
// True until the first segment of an entity has arrived; it decides whether the start point is
// added too.
bool g_firstSegment = false;

// A start point is added once per entity and without the line flag, then each segment adds its end
// with the flag. Three joined segments give four points flagged 0, 1, 1, 1, so neighbouring
// entities are never taken for one line.
void FeedLine(TDrawOpts&, const TVec3& from, const TVec3& to, int16_t, const TLineAttr&, const TMat4&) {
  if (!g_feed) return;
  if (g_firstSegment) TerrainAddPoint(from, false, *g_feed);
  g_firstSegment = false;
  TerrainAddPoint(to, true, *g_feed);
}
// Points produced by the expansion are dropped; point marks are added by TerrainGather itself.
void FeedNoPoint(TDrawOpts&, const TVec3&, int16_t, int16_t, const TLineAttr&, const TMat4&) {}

// Expands the entity into segments that FeedLine passes to s. The record is reached through
// g_feed, so expansions must not be nested; the pointer is cleared again to keep a later call of
// FeedLine from touching a record that is gone.
void FeedExpanded(TEntRec& e, TTerrainSearch& s) {
  TDrawOpts o;
  DrawOptsInitExtents(o);
  o.noRecording = 1;
  TMat4 unit;
  MatrixUnit(unit);
  g_feed = &s;
  g_firstSegment = true;
  EntExpand(o, e, 0, 0, unit, FeedLine, FeedNoPoint);
  g_feed = nullptr;
}

// Everything else separates numbers, the comma and the exponent letter included: "1,5" is read as
// the two numbers 1 and 5.
bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.'; }

}  // namespace

int16_t TerrainParsePointLine(std::string_view line, int16_t format, TVec3& point, float unit) {
  line = plat::TrimTextLeftOf(line, " ");
  line = plat::TrimTextRightOf(line, " ");
  // A line that does not begin with a number, such as a heading or an empty line, is skipped.
  if (line.empty() || !IsNumberChar(line.front())) return 1;
  // The decimal digits of the format say what each column holds: 1, 2, 3 for x, y, z and 4, 5, 6
  // for angle, radius, height. With 213, unit 384 and the line "12 -5.5 3", y is 4608, x is -2112
  // and z is 1152.
  const int digits[3] = {format / 100 % 10, format / 10 % 10, format % 10};
  const bool cylindrical = format >= 322 && format <= 654;
  float x = 0, y = 0, z = 0, angle = 0, radius = 0;
  int n = 0;
  size_t i = 0;
  while (n < 3 && i < line.size()) {
    while (i < line.size() && !IsNumberChar(line[i])) ++i;
    if (i >= line.size()) break;
    size_t j = i;
    while (j < line.size() && IsNumberChar(line[j])) ++j;
    const std::string word(line.substr(i, j - i));
    char* end = nullptr;
    const float v = float(plat::NumStrtod(word.c_str(), &end));  // the file's point, whatever the locale
    // A run such as "1-2" consists of number characters but is not one number; the whole line is
    // then skipped.
    if (end != word.c_str() + word.size()) return 1;
    const int d = digits[n];
    if (!cylindrical) {
      if (d == 1) x = v;
      else if (d == 2) y = v;
      else if (d == 3) z = v;
    } else {
      if (d == 4) angle = v;
      else if (d == 5) radius = v;
      else if (d == 6) z = v;
    }
    ++n;
    i = j;
  }
  // Fewer than three numbers leave point untouched; a fourth and later ones are ignored.
  if (n < 3) return 1;
  if (cylindrical) {
    // The angle is in degrees, and only the radius and the height are scaled by the unit.
    const float a = angle * std::numbers::pi_v<float> / 180.0f;
    x = radius * std::cos(a);
    y = radius * std::sin(a);
  }
  point = TVec3{x * unit, y * unit, z * unit};
  return 0;
}

int16_t TerrainReadPointLine(FileCtl& f, int16_t format, TVec3& point, float unit) {
  if (FileCtlEof(f)) return f.status == kFcEof || f.status == kFcOk ? 2 : 3;
  Str255 line;
  // Reaching the end while reading still counts as a line, so a last line without a line end is
  // parsed.
  if (FileCtlReadLine(f, line, 255, 255) != kFcOk && f.status != kFcEof) return 3;
  return TerrainParsePointLine(line.view(), format, point, unit);
}

bool TerrainGather(TTerrainSearch& s, TTerrainParams& params) {
  switch (params.source) {
    case kTerrainFromSet: {
      TEntScan scan{};
      ScanInit(scan);
      ScanSetSelection(scan, params.set);
      TEntRec e{};
      for (TLglAddr a = ScanFirst(scan); !IsNil(a) && s.error == 0; a = ScanNext(e, scan)) {
        if (!EntGet(e, a)) break;
        // The flattening goes into a copy because ScanNext continues from e.
        TEntRec copy = e;
        const int16_t k = TerrainEntityKind(copy, true);
        if (k == 5) TerrainAddPoint(copy.mrk.mrkpnt, false, s);
        else if (k == -998) FeedExpanded(copy, s);
      }
      break;
    }
    case kTerrainFromFile: {
      FileCtl f;
      if (FileCtlOpen(f, params.path, true, 0) != kFcOk) {
        s.error = kTerrainNoFile;
        return false;
      }
      for (;;) {
        TVec3 p{};
        const int16_t r = TerrainReadPointLine(f, params.format, p, params.unit);
        if (r >= 2 || s.error != 0) break;
        if (r == 0) TerrainAddPoint(p, false, s);
      }
      FileCtlClose(f);
      break;
    }
    default:
      // Replay needs a record reset without store. With store on, each replayed point would be
      // appended to the list being walked and the loop would not end.
      for (int32_t i = 0; i < s.stored.Count() && s.error == 0; ++i) {
        const TVec3 p = s.stored.p[size_t(i)];
        TerrainAddPoint(p, s.stored.line[size_t(i)] != 0, s);
      }
      break;
  }
  // From now on the points come from the record, so later calls neither scan the set nor open the
  // file again.
  params.source = kTerrainFromStored;
  return s.error == 0;
}

// ---- Sections ----------------------------------------------------------------------

namespace {

float PlanDist(const TVec3& a, const TVec3& b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

// Adds points between neighbouring crossings of one run. Four or more go through a curve entity
// and its expansion, two or three are joined by straight lines, and a single one adds nothing.
void ProcessRun(const std::vector<TVec3>& run, TTerrainSearch& s, int divisions) {
  const int n = int(run.size());
  if (n >= 4) {
    TEntRec c{};
    EntInit(c, VXEntCnt);
    // TerrainSection hands over runs of at most 36 crossings, which bounds the knots written here.
    for (int i = 0; i < n; ++i) c.cnt.cknot[i] = run[size_t(i)];
    c.cnt.cnpnt = int16_t(n);
    c.cnt.cmode = 0;
    c.cnt.cdivs = int16_t(std::clamp(divisions, 4, 36));
    c.cnt.cstiff = 0.25f;
    FeedExpanded(c, s);
  } else if (n >= 2) {
    for (int i = 0; i + 1 < n; ++i) {
      const TVec3 a = run[size_t(i)], b = run[size_t(i + 1)];
      // Both ends are included, so the middle crossing of a run of three is added twice. The
      // divisor is at least 2 by TerrainSection's choice.
      for (int k = 0; k <= divisions; ++k) {
        const float t = float(k) / float(divisions);
        TerrainAddPoint(TVec3{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}, false, s);
      }
    }
  }
}

}  // namespace

// Finds where the section cuts the input lines, orders the cuts along it and fills the stretches
// between them with new points.
void TerrainSection(const TVec3& a, const TVec3& b, TTerrainSearch& s, float step) {
  std::vector<TVec3> cross;
  cross.reserve(10);
  for (int32_t i = 1; i < s.gathered && i < s.stored.Count(); ++i) {
    // The flag ties point i to the one before it; without it the two belong to different entities
    // and form no segment.
    if (!s.stored.line[size_t(i)]) continue;
    const TVec3 prev = s.stored.p[size_t(i - 1)], q = s.stored.p[size_t(i)];
    TVec3 x{};
    if (!IntersectSegments(prev, q, a, b, x)) continue;
    const float l = PlanDist(prev, q);
    // The height is interpolated by plan distance: three quarters of the way from 100 to 200 gives
    // 175. A segment with almost no plan length would divide by nearly zero and takes its start
    // height.
    x.z = l <= 0.001f ? prev.z : prev.z + (q.z - prev.z) * PlanDist(prev, x) / l;
    cross.push_back(x);
  }
  // Crossings are found in input order; sorting them by distance from a makes neighbours in the
  // list neighbours along the section.
  for (size_t i = 0; i < cross.size(); ++i) {
    size_t best = i;
    for (size_t j = i + 1; j < cross.size(); ++j)
      if (PlanDist(a, cross[j]) < PlanDist(a, cross[best])) best = j;
    std::swap(cross[i], cross[best]);
  }
  if (cross.size() < 2) return;
  float gap = 0;
  for (size_t i = 1; i < cross.size(); ++i) gap = std::max(gap, PlanDist(cross[i - 1], cross[i]));
  // The widest gap sets the count for all stretches: a gap of 1000 at step 200 gives 5.
  const int divisions = std::max(2, int(std::lround(gap / step)));
  std::vector<TVec3> run;
  for (size_t i = 0; i < cross.size(); ++i) {
    const TVec3& c = cross[i];
    // Two neighbours within 1 unit of height split the run, and no points are added between them.
    // Heights 100, 200, 200.5, 300 give the runs 100, 200 and 200.5, 300.
    if (!run.empty() && std::fabs(c.z - run.back().z) <= 1.0f) {
      ProcessRun(run, s, divisions);
      run.assign(1, c);
      continue;
    }
    run.push_back(c);
    if (run.size() == 36) {
      ProcessRun(run, s, divisions);
      run.clear();
    }
  }
  if (run.size() > 1) ProcessRun(run, s, divisions);
}

// ---- Output ------------------------------------------------------------------------

namespace {

// Flag k belongs to the edge from vertex k to the next one, so b to c must be the edge shared by
// the two triangles of a grid cell.
TEntRec Triangle(const TVec3& a, const TVec3& b, const TVec3& c, uint8_t diagonal) {
  TEntRec e{};
  EntInit(e, VXEntPly);
  e.ply.npnts = 3;
  e.ply.poly[0] = a, e.ply.poly[1] = b, e.ply.poly[2] = c;
  e.ply.isln[0] = 1, e.ply.isln[1] = diagonal, e.ply.isln[2] = 1;
  return e;
}

}  // namespace

// Cuts the side into polygons of at most 36 vertices: a foot point, up to 34 border points and a
// closing foot point. A border of 50 points gives one piece with points 0 to 33 and one with 33 to
// 49.
bool TerrainSkirt(const std::vector<TVec3>& border, bool reverse, float baseZ, uint8_t diagonals) {
  std::vector<TVec3> pts(border);
  if (reverse) std::reverse(pts.begin(), pts.end());
  if (pts.size() < 2) return true;
  size_t at = 0;
  bool first = true;
  while (at + 1 < pts.size()) {
    TEntRec e{};
    EntInit(e, VXEntPly);
    int n = 0;
    e.ply.poly[n++] = TVec3{pts[at].x, pts[at].y, baseZ};
    size_t i = at;
    for (; i < pts.size(); ++i) {
      e.ply.poly[n++] = pts[i];
      if (n == kSkirtPiece) break;
    }
    // When the border ran out, i stands past the end; it must name the last point used, both for
    // the closing vertex and for the next start.
    if (i == pts.size()) --i;
    e.ply.poly[n++] = TVec3{pts[i].x, pts[i].y, baseZ};
    e.ply.npnts = int16_t(n);
    for (int k = 0; k < n; ++k) e.ply.isln[k] = 1;
    const bool last = i + 1 >= pts.size();
    // The upright edges between two pieces follow the diagonals switch; those at the ends of the
    // side stay visible.
    if (!first) e.ply.isln[0] = diagonals;
    if (!last) e.ply.isln[n - 2] = diagonals;
    if (!StoreNewEntity(e, Dwg()->pen)) return false;
    first = false;
    // The next piece starts on the last border point of this one, so no gap opens between them.
    at = i;
  }
  return true;
}

namespace {

void ShowPercent(int32_t done, int32_t total, int32_t& shown) {
  // The product is taken in 64 bits so that a large count cannot overflow.
  const int32_t pct = total > 0 ? int32_t(int64_t(done) * 100 / total) : 100;
  if (pct == shown) return;
  shown = pct;
  Str255 t;
  MsgSet(t, 255, 6718);
  MsgAddInt(t, 255, pct);
  MsgAdd(t, 255, 6719);
  ShowInfoText(t);
}

// Pairs the undo step and the gauge colour with their ends on every way out, including the returns
// when the user breaks off a section.
struct TBuildGuard {
  TBuildGuard() {
    UndoBeginStep();
    SetGaugeUsedColour(true);
  }
  ~TBuildGuard() {
    SetGaugeUsedColour(false);
    UndoEndStep(kUndoLabel);
  }
};

}  // namespace

void TerrainBuild(TTerrainParams& params, bool& broken) {
  params.error = 0;
  broken = false;
  if (!Dwg()) return;
  const TTerrainSettings set = TerrainSettingsRead(Dwg()->view);
  PromptMsg(6722);
  const TLglAddr layer = DwgCurLayer();
  LyrEndLastGroup(layer);
  TTerrainSearch s;
  TerrainSearchReset(s, set.smooth, true);
  if (!TerrainGather(s, params)) {
    params.error = s.error;
    return;
  }
  // The corners are copied now because each reset for a node clears the box.
  const float x0 = s.boxMin.x, y0 = s.boxMin.y, z0 = s.boxMin.z;
  const float x1 = s.boxMax.x, y1 = s.boxMax.y, z1 = s.boxMax.z;
  if (s.gathered <= 3 || std::fabs(x1 - x0) < 384.0f || std::fabs(y1 - y0) < 384.0f) {
    params.error = kTerrainTooFew;
    return;
  }
  if (std::fabs(z1 - z0) < 1.0f) {
    params.error = kTerrainFlat;
    return;
  }
  const int nx = std::max<int>(1, set.cols), ny = std::max<int>(1, set.rows);
  const float dx = (x1 - x0) / float(nx), dy = (y1 - y0) / float(ny);
  // Diagonal sections start sp apart along an edge, which puts them max(dx, dy) apart across. At
  // 45 degrees len spans the full width or height of the box.
  const float sp = std::max(dx, dy) * kSqrt2;
  const float len = std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)) * kSqrt2;
  TBuildGuard guard;

  // linePoints is read before the node loop, whose resets clear it; isolated points alone have no
  // segments to intersect.
  if (s.linePoints && set.sections) {
    s.pass = 1;
    auto section = [&](const TVec3& a, const TVec3& b, float step) {
      TerrainSection(a, b, s, step);
      if (CheckUserBreak() != 0) broken = true;
      return !broken;
    };
    if (set.sectionMode > 1) {
      // Starts run past the right corner by the height of the box, so that lines going up to the
      // left also cover the upper right part.
      for (int i = 1; x0 + float(i - 1) * sp <= (y1 - y0) + x1; ++i) {
        const TVec3 a{x0 + float(i - 1) * sp, y0, 0};
        TVec3 b{0, 0, 0};
        PolarOffset(a, len, 0.75f * std::numbers::pi_v<float>, b.x, b.y);
        if (!section(a, b, sp * kSqrt2)) return;
      }
      for (int i = 1; y0 + float(i - 1) * sp <= (x1 - x0) + y1; ++i) {
        const TVec3 a{x1, y0 + float(i - 1) * sp, 0};
        TVec3 b{0, 0, 0};
        PolarOffset(a, len, 1.25f * std::numbers::pi_v<float>, b.x, b.y);
        if (!section(a, b, sp * kSqrt2)) return;
      }
    }
    // The first nx + 1 sections follow the grid columns, the rest the rows: with nx = 3 and ny =
    // 2, numbers 1 to 4 and 5 to 7.
    for (int i = 1; i <= nx + ny + 2; ++i) {
      bool go;
      if (i <= nx + 1) {
        const float x = x0 + float(i - 1) * dx;
        go = section(TVec3{x, y0, 0}, TVec3{x, y1, 0}, dy);
      } else {
        const float y = y0 + float(i - nx - 2) * dy;
        go = section(TVec3{x0, y, 0}, TVec3{x1, y, 0}, dx);
      }
      if (!go) return;
    }
  }

  {
    Str255 t;
    MsgSet(t, 255, 6716);
    MsgAddInt(t, 255, s.counter);
    MsgAdd(t, 255, 6717);
    ShowPromptText(t);
  }
  const float diag = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
  // Slightly more than the box diagonal, so each node can reach every input point wherever it
  // lies.
  const float radius = 1.01f * diag;
  const int32_t total = (ny + 1) * (nx + 1);
  int32_t done = 0, shown = -1;
  std::vector<TVec3> prev, cur, firstRow, lastRow, firstCol, lastCol;
  std::vector<TEntRec> pending;
  pending.reserve(size_t(2 * nx));
  bool failed = false;
  ShowPercent(0, total, shown);
  for (int i = 1; i <= ny + 1 && !broken && !failed; ++i) {
    const float y = y0 + float(i - 1) * dy;
    cur.clear();
    pending.clear();
    for (int j = 1; j <= nx + 1; ++j) {
      const float x = x0 + float(j - 1) * dx;
      TerrainSearchReset(s, set.smooth, false);
      // Node and radius follow the reset, which would clear them, and precede the gathering, which
      // measures against them.
      s.node = TVec3{x, y, 0};
      s.radius = radius;
      params.source = kTerrainFromStored;
      if (!TerrainGather(s, params)) break;
      if (j % 2 == 0 && CheckUserBreak() != 0) {
        broken = true;
        break;
      }
      TerrainNodeValue(s);
      const TVec3 node = s.node;
      cur.push_back(node);
      if (i == 1) firstRow.push_back(node);
      if (i == ny + 1) lastRow.push_back(node);
      if (j == 1) firstCol.push_back(node);
      if (j == nx + 1) lastCol.push_back(node);
      if (i >= 2 && j >= 2) {
        const size_t a = size_t(j - 2), b = size_t(j - 1);
        // Both triangles run counterclockwise seen from above and share the edge from prev[b] to
        // cur[a].
        pending.push_back(Triangle(prev[a], prev[b], cur[a], set.diagonals));
        pending.push_back(Triangle(cur[b], cur[a], prev[b], set.diagonals));
      }
      ++done;
      ShowPercent(done, total, shown);
    }
    if (broken) break;  // the row broken off is not stored
    for (TEntRec& e : pending)
      if (!StoreNewEntity(e, Dwg()->pen)) {
        failed = true;
        break;
      }
    // The finished row becomes the lower edge of the next cells; the old one is cleared and
    // reused.
    prev.swap(cur);
  }
  LyrEndLastGroup(layer);
  if (!broken && !failed && set.base) {
    const float baseZ = z0 - set.depth;
    // The reversed sides make all four walls turn the same way, with their right-hand normals
    // pointing out of the model.
    failed = !TerrainSkirt(firstRow, true, baseZ, set.diagonals) ||
             !TerrainSkirt(lastCol, true, baseZ, set.diagonals) ||
             !TerrainSkirt(lastRow, false, baseZ, set.diagonals) ||
             !TerrainSkirt(firstCol, false, baseZ, set.diagonals);
  }
  if (!broken && !failed) ShowPercent(total, total, shown);
  LyrEndLastGroup(layer);
}
