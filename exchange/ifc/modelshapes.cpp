// The shapes of the building model's elements (see modelshapes.h).
#include "exchange/ifc/modelshapes.h"

#include <numbers>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "kernel/base/messages.h"
#include "kernel/base/shortstr.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dataquery.h"
#include "kernel/database/dblinkquery.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/walls/walllines.h"
#include "kernel/geometry/waco.h"
#include "platform/sys/files.h"

// A plan loop without repeated points; false when fewer than three are left
// or it encloses nothing.
bool CleanLoop(std::vector<TVec3>& pts) {
  std::vector<TVec3> out;
  for (const TVec3& p : pts) {
    // A NaN has to be caught here, since the later comparisons with it would be false and let the
    // point through.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    if (!out.empty() && std::hypot(p.x - out.back().x, p.y - out.back().y) < kTinyUnits) continue;
    out.push_back(p);
  }
  while (out.size() > 1 && std::hypot(out[0].x - out.back().x, out[0].y - out.back().y) < kTinyUnits) out.pop_back();
  if (out.size() < 3) return false;
  // The shoelace sum is twice the signed area: a 10 by 5 rectangle gives 100, or -100 when it runs
  // clockwise. A sum below 1, half a square unit, counts as nothing enclosed.
  double a = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const TVec3& p = out[i];
    const TVec3& q = out[(i + 1) % out.size()];
    a += double(p.x) * q.y - double(q.x) * p.y;
  }
  if (std::fabs(a) < 1.0) return false;
  if (a < 0) std::reverse(out.begin(), out.end());  // counter-clockwise, as profiles want
  pts = out;
  return true;
}

// The plan rectangle of a wall system between across offsets -half and +half.
std::vector<TVec3> WaCoPlanBox(const TWaCo& w, float half) {
  TWaCo l, r;
  WaCoMoveSidewards(w, l, -half);
  WaCoMoveSidewards(w, r, half);
  TVec3 a, b, c, d;
  WaCoGetLine(l, a, b);
  WaCoGetLine(r, c, d);
  // The right side is taken from its far end; in the order a, b, c, d the loop would cross itself.
  return {a, b, d, c};
}

// The wall's outline as the plan shows it (corners cut at its joints), or
// its plain rectangle when the outline does not come out whole.
std::vector<TVec3> WallPlanOutline(const TEntRec& w) {
  if (w.wall.Bound.IsArc) {
    // A curved wall keeps its plain band: the plan's cut corners at its
    // joints are arcs and lines the band would need merged.
    const TWaCo& W = w.wall.Bound;
    std::vector<TVec3> band = WaCoBand(W, std::fabs(W.Width) / 2, W.Back, W.Front);
    if (!CleanLoop(band)) band.clear();
    return band;
  }
  TWallLines r;
  WallLinesInit(w, r);
  std::vector<TVec3> pts;
  TEntRec e;
  // The outline serves only when six lines come, each giving its start point as a corner. With
  // fewer lines, or a loop that CleanLoop refuses, the plain rectangle is used.
  int n = 0;
  while (n < 6 && WallOutlineNext(w, r, e)) {
    ++n;
    pts.push_back(e.lin.pt1);
  }
  if (n == 6 && CleanLoop(pts)) return pts;
  pts = WaCoPlanBox(w.wall.Bound, std::fabs(w.wall.Bound.Width) / 2);
  if (!CleanLoop(pts)) pts.clear();
  return pts;
}

namespace {
// Steps of an arc between two along-positions (1 for a straight system).
int ArcSteps(const TWaCo& w, float from, float to) {
  if (!w.IsArc || std::fabs(w.Axis) < kTinyUnits) return 1;
  // On an arc the axis offset is the radius, so length over radius is the turn. A radius of 1000
  // and a run of 1500 turn 85.9 degrees, which makes 18 steps; a run of no length still gives 1.
  const double turn = std::fabs(double(to) - from) / std::fabs(w.Axis) * 180.0 / std::numbers::pi;
  return std::clamp(int(std::ceil(turn / kArcStepDeg)), 1, 720);
}
TVec3 LocalToPlan(const TWaCo& w, double across, double along) {
  TVec3 p;
  WaCo2Wrld(w, TVec3{float(across), float(along), 0}, p);
  return p;
}
}  // namespace

std::vector<TVec3> WaCoBand(const TWaCo& w, float half, float from, float to) {
  const int n = ArcSteps(w, from, to);
  std::vector<TVec3> pts;
  // n steps give n + 1 points a side: 4 points in all for a straight band, 38 for an arc of 18
  // steps.
  for (int i = 0; i <= n; ++i) pts.push_back(LocalToPlan(w, w.Axis - half, from + (double(to) - from) * i / n));
  for (int i = n; i >= 0; --i) pts.push_back(LocalToPlan(w, w.Axis + half, from + (double(to) - from) * i / n));
  return pts;
}

std::vector<TVec3> WaCoAxisPoints(const TWaCo& w) {
  const int n = ArcSteps(w, w.Back, w.Front);
  std::vector<TVec3> pts;
  for (int i = 0; i <= n; ++i) pts.push_back(LocalToPlan(w, w.Axis, w.Back + (double(w.Front) - w.Back) * i / n));
  return pts;
}

bool WallHasBody(const TEntRec& w) {
  const TWaCo& W = w.wall.Bound;
  if (!std::isfinite(W.Axis) || !std::isfinite(W.Back) || !std::isfinite(W.Front) || !std::isfinite(W.Width))
    return false;
  // At or below this radius the inner side would shrink to the centre or pass it: with a width of
  // 300, an axis of 150 is refused and one of 152 accepted.
  if (W.IsArc && std::fabs(W.Axis) <= std::fabs(W.Width) / 2 + kTinyUnits) return false;
  return std::fabs(W.Front - W.Back) >= kTinyUnits && std::fabs(W.Width) >= kTinyUnits &&
         W.Hite - W.Base >= kTinyUnits;
}

bool OpeningFitsWall(const TEntRec& w, const TEntRec& o) {
  const TWaCo& W = w.wall.Bound;
  const TWaCo& B = o.wopen.Bound;
  const float width = B.Front - B.Back, height = B.Hite - B.Base;
  // The wall's ends may come in either order, but the opening's Front must lie beyond its Back.
  // The limits give way by one unit: in a wall from 0 to 4000 an opening may start at -1 but not
  // at -2.
  const float lo = std::min(W.Back, W.Front), hi = std::max(W.Back, W.Front);
  return width >= kTinyUnits && height >= kTinyUnits && B.Back >= lo - kTinyUnits && B.Front <= hi + kTinyUnits &&
         B.Base >= W.Base - kTinyUnits && B.Hite <= W.Hite + kTinyUnits;
}

bool OpeningFramePlace(const TEntRec& wall, const TEntRec& o, TFramePlace& place) {
  const TWaCo& W = wall.wall.Bound;
  const TWaCo& B = o.wopen.Bound;
  // Both ends are placed on the axis in the wall's own system. On a curved wall the width is the
  // straight distance between them: 1000 units along a radius of 1000 give about 959.
  const TVec3 a = LocalToPlan(W, W.Axis, B.Back), b = LocalToPlan(W, W.Axis, B.Front);
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, len = std::hypot(dx, dy);
  // Written as a negated test so that a NaN length fails as well.
  if (!(len >= kTinyUnits) || !std::isfinite(len)) return false;
  place.origin = a;
  place.along[0] = dx / len, place.along[1] = dy / len;
  // The across vector is the along vector turned a quarter clockwise in plan: (1, 0) gives (0,
  // -1). Along, up and across thus form a right-handed set, in keeping with the x and y of
  // FrameOutline.
  place.across[0] = place.along[1], place.across[1] = -place.along[0];
  place.width = len;
  place.depth = std::min(double(kFrameDepth), double(std::fabs(W.Width)));
  return place.depth >= kTinyUnits;
}

void FrameOutline(const TEntRec& o, double width, std::vector<TVec3>& outer, std::vector<TVec3>& inner) {
  const TWaCo& B = o.wopen.Bound;
  const float w = float(width);
  const float h = B.Hite - B.Base;
  // The quarter limits keep at least half the width and height of a small window open: 100 units
  // of width allow a frame of at most 25.
  const float f = std::min({kFrameWidth, w / 4, h / 4});
  outer.clear(), inner.clear();
  if (OpeningIsDoor(o)) {
    outer = {{0, 0, 0}, {f, 0, 0}, {f, h - f, 0}, {w - f, h - f, 0}, {w - f, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}};
  } else {
    outer = {{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}};
    // The inner loop runs counter-clockwise like the outer one; it is not reversed for being a
    // hole.
    inner = {{f, f, 0}, {w - f, f, 0}, {w - f, h - f, 0}, {f, h - f, 0}};
  }
}

bool OpeningCatalogueItem(const TEntRec& o, TCatalogueItem& item) {
  item = TCatalogueItem{};
  Str255 link;
  EntSubtypeName(o, link, 255);
  TAtrRec atr;
  if (link.empty() || !EntGetDbLink(o, link, atr) || atr.kind != 7) return false;
  item.table = TrimBlanks(std::string(StrFieldView(atr.db.dbName)));
  item.key = TrimBlanks(std::string(StrFieldView(atr.db.artName)));
  if (item.key.empty()) return false;
  // The record's fields by their names in the catalogue tables.
  const int16_t named[] = {6298, 5907};
  std::vector<std::string> fields;
  for (int16_t m : named) {
    Str255 t;
    GetMsgText16(m, t, 255);
    if (!t.empty()) fields.push_back(t.str());
  }
  fields.push_back("HINT");
  for (const std::string& name : fields) {
    ShortStr<22> field(name);
    Str255 answer;
    if (DbLinkQuery(o.firstAtr, o.file, link, 255, answer, field)) {
      const std::string v = TrimBlanks(answer.str());
      if (!v.empty()) item.texts.push_back({name, v});
    }
  }
  float v = 0;
  // Metres per drawing unit. A length of zero or less leaves its flag unset, so it is not taken
  // for a real size.
  const double m = double(kMmPerUnit) / 1000.0;
  if (DbLinkLen5910(o.firstAtr, v) && v > 0) item.hasWidth = true, item.width = v * m;
  if (DbLinkLen5911(o.firstAtr, v) && v > 0) item.hasHeight = true, item.height = v * m;
  return true;
}

bool SlabShape(const TEntRec& e, std::vector<TVec3>& pts, TVec3& thickness) {
  thickness = TVec3{0, 0, 0};
  if (!RoofFacePoints(e, pts)) return false;
  if (e.kind != VXEntSlb) return true;
  // The stored thickness is a point, so the first corner is taken off it: a corner at height 0 and
  // a point straight above at 200 give (0, 0, 200). RoofFacePoints keeps poly[0] as the first
  // point of pts, so both start at the same corner.
  const TVec3& t = e.ply.thick;
  if (!std::isfinite(t.x) || !std::isfinite(t.y) || !std::isfinite(t.z)) return false;
  const TVec3 d{t.x - e.ply.poly[0].x, t.y - e.ply.poly[0].y, t.z - e.ply.poly[0].z};
  if (std::hypot(d.x, d.y, d.z) >= kTinyUnits) thickness = d;
  return true;
}

bool RoofFacePoints(const TEntRec& e, std::vector<TVec3>& pts) {
  const int n = e.ply.npnts;
  pts.clear();
  // The count comes from the record and is held against the array's size before any corner is
  // read.
  if (n < 3 || n > int(sizeof e.ply.poly / sizeof e.ply.poly[0])) return false;
  for (int i = 0; i < n; ++i) {
    const TVec3& p = e.ply.poly[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    if (!pts.empty() && std::hypot(p.x - pts.back().x, p.y - pts.back().y, p.z - pts.back().z) < kTinyUnits) continue;
    pts.push_back(p);
  }
  while (pts.size() > 1 &&
         std::hypot(pts[0].x - pts.back().x, pts[0].y - pts.back().y, pts[0].z - pts.back().z) < kTinyUnits)
    pts.pop_back();
  if (pts.size() < 3) return false;
  // Newell's normal: no area, no face.
  double nx = 0, ny = 0, nz = 0;
  // The summed vector is twice the area long whatever the tilt, so an upright face counts too.
  // Unlike CleanLoop, the order of the points is left as drawn.
  for (size_t i = 0; i < pts.size(); ++i) {
    const TVec3& a = pts[i];
    const TVec3& b = pts[(i + 1) % pts.size()];
    nx += (double(a.y) - b.y) * (double(a.z) + b.z);
    ny += (double(a.z) - b.z) * (double(a.x) + b.x);
    nz += (double(a.x) - b.x) * (double(a.y) + b.y);
  }
  return std::sqrt(nx * nx + ny * ny + nz * nz) >= 1.0;
}

TLayerInfo LayerInfoOf(const TLglAddr& at, TLayerCache& cache) {
  const auto key = std::make_pair(uint16_t(at.page), uint16_t(at.offset));
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  TLayerInfo info;
  TLyrRec l;
  if (GetLyr(at, l)) {
    info.name = TrimBlanks(std::string_view(l.name, strnlen(l.name, sizeof l.name)));
    ShortStr<kZoneNameLen> zone;
    ShortStr<kZoneGroupLen> group;
    ShortStr<kZoneSuffixLen> suffix;
    if (LyrZoneParts(l, zone, group, suffix)) info.zone = zone.str(), info.group = group.str();
  }
  // A layer that could not be read is remembered too, with empty texts, and is not tried again
  // while the cache lives.
  cache[key] = info;
  return info;
}

int32_t DrawingEntityCount() {
  if (!Dwg() || !Dwg()->file) return 0;
  int32_t total = 0;
  TLyrRec l;
  TLglAddr at = ScanFirstLayer(Dwg()->file);
  // The step limit ends the walk even if the chain of layers leads back into itself.
  for (int g = 0; !IsNil(at) && g < 100000 && ScanReadLayer(Dwg()->file, at, l); ++g, at = l.next) total += l.cnt;
  return total;
}

bool WriteFileWhole(const std::string& target, const std::string& text) {
  std::string temp;
  const plat::FileHandle h = plat::CreateReplacementFile(target, &temp);
  if (h == plat::kInvalidHandle) return false;
  uint32_t done = 0;
  bool ok = true;
  // Each pass writes at most 1 MiB and moves on by what was really written: 2500000 bytes go as
  // 1048576, 1048576 and 402848 when no pass falls short. A pass of 0 bytes counts as a failure,
  // or the loop would not end.
  for (size_t at = 0; ok && at < text.size(); at += done) {
    const uint32_t n = uint32_t(std::min<size_t>(text.size() - at, 1u << 20));
    ok = plat::WriteFile(h, text.data() + at, n, &done) && done > 0;
  }
  // Flushing and closing come before the move, so the old file gives way only to a finished one.
  // After any failure the temporary file is deleted.
  ok = ok && plat::FlushFileBuffers(h);
  plat::CloseHandle(h);
  if (ok) ok = plat::MoveFile(temp, target, true);
  if (!ok) plat::DeleteFile(temp);
  return ok;
}


std::string PluralList(std::initializer_list<std::pair<int, int16_t>> items, bool all) {
  std::string t;
  for (const auto& [count, one] : items) {
    if (!all && count == 0) continue;
    if (!t.empty()) t += ", ";
    Str255 form;
    GetMsgText16(PluralMsg(count, one, int16_t(one + 1), int16_t(one + 2)), form, 255);
    t += std::to_string(count) + " " + form.str();
  }
  return t;
}

TStairPartKind StairPartOf(const TEntRec& e) {
  TAtrRec a;
  if (IsNil(e.firstAtr) || !AtrFind(e.firstAtr, ShortStr<12>("@SCHDIL").b, a) || a.kind != 2) return TStairPartKind::kNone;
  // The text is a length-prefixed string: byte 0 holds the length and the characters start at byte
  // 1. The words must match whole and in upper case.
  const std::string_view w(reinterpret_cast<const char*>(a.s.str + 1), a.s.str[0]);
  if (w == "STUPNE" || w == "SCHODNICE") return TStairPartKind::kFlight;
  if (w == "PODESTA") return TStairPartKind::kLanding;
  if (w == "ZABRADLI") return TStairPartKind::kRailing;
  return TStairPartKind::kNone;
}
