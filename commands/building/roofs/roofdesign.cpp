// The roof designer's host side: binding, outline, the roof over it and its
// slabs and plan lines in the drawing.
#include "commands/building/roofs/roofdesign.h"

#include "commands/building/designs/storedform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <numbers>

#include "kernel/base/measures.h"
#include "kernel/base/shortstr.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/geometry/planeside.h"
#include "kernel/geometry/polyvert.h"
#include "libs/designvis/include/designvis.h"
#include "platform/sys/dynlib.h"
#include "platform/sys/paths.h"

namespace {

constexpr int16_t kMsgOutlineOpen = 9461, kMsgOutlineFew = 9462, kMsgOutlineMany = 9463,
                  kMsgOutlineCrossing = 9464, kMsgOutlineNotPline = 9465;

TRoofEditorRun g_editor = nullptr;

template <typename F>
bool BindOne(plat::LibHandle lib, F& field, const char* name) {
  field = plat::GetProc<F>(lib, name);
  return field != nullptr;
}

double Cross(const TRoofPoint& o, const TRoofPoint& a, const TRoofPoint& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool OnSegment(const TRoofPoint& p, const TRoofPoint& a, const TRoofPoint& b) {
  return std::min(a.x, b.x) - 1e-9 <= p.x && p.x <= std::max(a.x, b.x) + 1e-9 && std::min(a.y, b.y) - 1e-9 <= p.y &&
         p.y <= std::max(a.y, b.y) + 1e-9;
}

// Whether the segments a-b and c-d meet (touching counts).
bool SegmentsMeet(const TRoofPoint& a, const TRoofPoint& b, const TRoofPoint& c, const TRoofPoint& d) {
  const double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  const double eps = 1e-9 * (1 + std::fabs(a.x) + std::fabs(a.y) + std::fabs(c.x) + std::fabs(c.y));
  if (((d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps)) && ((d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps)))
    return true;
  if (std::fabs(d1) <= eps && OnSegment(a, c, d)) return true;
  if (std::fabs(d2) <= eps && OnSegment(b, c, d)) return true;
  if (std::fabs(d3) <= eps && OnSegment(c, a, b)) return true;
  if (std::fabs(d4) <= eps && OnSegment(d, a, b)) return true;
  return false;
}

// The corners of a polyline's vertex chain (drawing units).
std::vector<TRoofPoint> ChainCorners(const TEntRec& pline) {
  std::vector<TRoofPoint> pts;
  TPolyvertRec v;
  for (TLglAddr va = pline.pln.firstVert;
       !IsNil(va) && pts.size() <= size_t(kRoofMaxCorners) * 4 && PolyvertGet(v, va, pline.pln.firstVert);
       va = v.next) {
    pts.push_back({v.point.x, v.point.y});
    if (v.last) break;
  }
  return pts;
}

// The ring through the context's setters (r 0 the contour, else courtyard r).
bool SetRing(const TRoofLib& lib, DachOcxKontext* ctx, int32_t r, const std::vector<TRoofPoint>& ring,
             const TRoofSides& s) {
  // The contour's corners are the roof's own (as the handle made them); a
  // courtyard's are given here.
  int32_t n = int32_t(ring.size());
  bool ok = r == 0 ? lib.DachOcxHoleAnzahlKonturPunkte(ctx, &n) == 1 : lib.DachOcxSetzeAnzahlHofPunkte(ctx, r, n) == 1;
  const double eaves = RoofUnitsToMetres(s.eaves), overhang = RoofUnitsToMetres(s.overhang);
  for (int32_t i = 1; ok && i <= n; ++i) {
    if (r == 0) {
      ok = lib.DachOcxSetzeUeberstand(ctx, i, overhang) == 1 &&
           lib.DachOcxSetzeAnzahlKnicke(ctx, i, 1) == 1 && lib.DachOcxSetzeKnickNeigung(ctx, i, 1, s.slope) == 1 &&
           lib.DachOcxSetzeKnickHoehe(ctx, i, 1, eaves) == 1;
    } else {
      const double x = RoofUnitsToMetres(ring[size_t(i - 1)].x), y = RoofUnitsToMetres(ring[size_t(i - 1)].y);
      ok = lib.DachOcxSetzeHofPunkt(ctx, r, i, x, y) == 1 && lib.DachOcxSetzeHofUeberstand(ctx, r, i, overhang) == 1 &&
           lib.DachOcxSetzeHofAnzahlKnicke(ctx, r, i, 1) == 1 &&
           lib.DachOcxSetzeHofKnickNeigung(ctx, r, i, 1, s.slope) == 1 &&
           lib.DachOcxSetzeHofKnickHoehe(ctx, r, i, 1, eaves) == 1;
    }
  }
  return ok;
}

struct TSlabSink {
  std::vector<TRoofSlab>* slabs;
  int stage;
};

int32_t KeepSlab(void* user, const void* given) {
  auto* sink = static_cast<TSlabSink*>(user);
  const auto* s = static_cast<const DachSlap*>(given);
  if (!sink || !s || s->count <= 0 || !s->corners) return 1;
  TRoofSlab& c = sink->slabs->emplace_back();
  c.stage = sink->stage;
  c.material = s->material;
  c.flags = s->flags;
  for (int32_t i = 0; i < s->count; ++i) {
    const SlapEcke& e = s->corners[i];
    c.a.push_back({e.a[0], e.a[1], e.a[2]});
    c.b.push_back({e.b[0], e.b[1], e.b[2]});
  }
  return 1;
}

TVec3 ToUnits(const TVec3& m) {
  return {float(RoofMetresToUnits(m.x)), float(RoofMetresToUnits(m.y)), float(RoofMetresToUnits(m.z))};
}

// Corners that repeat their neighbour are dropped from both faces alike.
void DropRepeats(std::vector<TVec3>& a, std::vector<TVec3>& b) {
  for (size_t i = 0; a.size() > 2 && i < a.size();) {
    const size_t j = (i + 1) % a.size();
    const double dx = a[i].x - a[j].x, dy = a[i].y - a[j].y, dz = a[i].z - a[j].z;
    const double ex = b[i].x - b[j].x, ey = b[i].y - b[j].y, ez = b[i].z - b[j].z;
    if (dx * dx + dy * dy + dz * dz < 0.01 && ex * ex + ey * ey + ez * ez < 0.01) {
      a.erase(a.begin() + long(j));
      b.erase(b.begin() + long(j));
      continue;
    }
    ++i;
  }
}

// A face with a dormer's hole comes from the library as one outline that
// walks from a corner of the face to the hole and back along the same
// edge. That bridge is no edge of the roof: drawn, it is a line from the
// eaves to the dormer in the plan. Both of its edges are left undrawn (and
// with them their side walls).
void HideBridges(TEntRec& e) {
  const int n = e.ply.npnts;
  auto same = [](const TVec3& p, const TVec3& q) {
    return std::fabs(p.x - q.x) < 0.1f && std::fabs(p.y - q.y) < 0.1f && std::fabs(p.z - q.z) < 0.1f;
  };
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (j != i && same(e.ply.poly[i], e.ply.poly[(j + 1) % n]) && same(e.ply.poly[(i + 1) % n], e.ply.poly[j]))
        e.ply.isln[i] = e.ply.isln[j] = 0;
}

// A piece of a library slab as the drawing holds it: a polygon moved by one
// vector (zero: a face without thickness).
struct TPrism {
  std::vector<TVec3> poly;
  TVec3 move{};
};

TVec3 Minus(const TVec3& p, const TVec3& q) { return {p.x - q.x, p.y - q.y, p.z - q.z}; }
bool Same(const TVec3& p, const TVec3& q, float tol) {
  return std::fabs(p.x - q.x) <= tol && std::fabs(p.y - q.y) <= tol && std::fabs(p.z - q.z) <= tol;
}

// The library's slab (face A, face B, corner by corner) as the drawing's
// slabs. The drawing's slab is face A moved by one vector, and most of the
// library's slabs are such prisms; but the mitred pieces at the eaves
// corners (the eaves boxes' boards, the gutters) end in planes at an angle
// to their length, so that their face B is face A moved by a different
// length at each corner. Face A moved by its first corner's vector made the
// inner edges of such a piece run on past the corner (a soffit board 0.46 m
// beyond the eaves, hanging below them). Such a piece goes in as the prism
// between two of its opposite sides when it is one (a four-cornered board:
// its top moved to its bottom), else as its faces, each without thickness.
std::vector<TPrism> SlabPrisms(const std::vector<TVec3>& a, const std::vector<TVec3>& b) {
  constexpr float kTol = 0.5f;  // units
  const size_t n = a.size();
  const TVec3 t = Minus(b[0], a[0]);
  bool uniform = true;
  for (size_t i = 1; uniform && i < n; ++i) uniform = Same(Minus(b[i], a[i]), t, kTol);
  if (uniform) return {{a, t}};
  if (n == 4)
    for (size_t k = 0; k < 2; ++k) {
      const size_t k1 = k + 1, k2 = k + 2, k3 = (k + 3) % 4;
      const TVec3 d = Minus(a[k3], a[k]);
      if (Same(Minus(a[k2], a[k1]), d, kTol) && Same(Minus(b[k2], b[k1]), d, kTol) && Same(Minus(b[k3], b[k]), d, kTol))
        return {{{a[k], a[k1], b[k1], b[k]}, d}};
    }
  std::vector<TPrism> faces;
  faces.push_back({a, {}});
  faces.push_back({std::vector<TVec3>(b.rbegin(), b.rend()), {}});
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    faces.push_back({{a[i], b[i], b[j], a[j]}, {}});
  }
  return faces;
}

bool AddNoted(TEntRec& e, const TLineAttr& pen, const TLglAddr& layer, int16_t user0, int16_t user3, int16_t id) {
  if (!EntAdd(e, pen, layer)) return false;
  e.user0 = user0, e.user1 = id, e.user2 = kRoofDesignTag, e.user3 = user3;
  EntUpdate(e);
  UndoNoteAdded(e);
  if (LyrIsOnAt(layer)) DrawEnt(e, 1, 0);
  return true;
}

}  // namespace

double RoofUnitsToMetres(double units) { return units * double(kMmPerUnit) / 1000.0; }
double RoofMetresToUnits(double metres) { return metres * 1000.0 / double(kMmPerUnit); }

bool RoofLibLoad(TRoofLib& l, const std::string& path) {
  l = TRoofLib{};
  plat::LibHandle lib = plat::LoadLibrary(path);
  if (!lib) return false;
  static constexpr const char* kStages[5] = {
      "DachMitOeffnungenErzeugenEindeckung", "DachMitOeffnungenErzeugenHolzkonstruktion",
      "DachMitOeffnungenErzeugenGesimskasten", "DachMitOeffnungenErzeugenRinne",
      "DachMitOeffnungenErzeugenFensterLaibung"};
  bool ok = BindOne(lib, l.Dach32CreateHandle, "Dach32CreateHandle") & BindOne(lib, l.DachOcxOeffnen, "DachOcxOeffnen") &
            BindOne(lib, l.DachOcxHoleAnzahlKonturPunkte, "DachOcxHoleAnzahlKonturPunkte") & BindOne(lib, l.DachOcxSchliessen, "DachOcxSchliessen") &
            BindOne(lib, l.DachOcxError, "DachOcxError") &
            BindOne(lib, l.DachOcxSetzeAnzahlKonturPunkte, "DachOcxSetzeAnzahlKonturPunkte") &
            BindOne(lib, l.DachOcxSetzeKonturPunkt, "DachOcxSetzeKonturPunkt") &
            BindOne(lib, l.DachOcxSetzeUeberstand, "DachOcxSetzeUeberstand") &
            BindOne(lib, l.DachOcxSetzeAnzahlKnicke, "DachOcxSetzeAnzahlKnicke") &
            BindOne(lib, l.DachOcxSetzeKnickNeigung, "DachOcxSetzeKnickNeigung") &
            BindOne(lib, l.DachOcxSetzeKnickHoehe, "DachOcxSetzeKnickHoehe") &
            BindOne(lib, l.DachOcxSetzeAnzahlInnenhoefe, "DachOcxSetzeAnzahlInnenhoefe") &
            BindOne(lib, l.DachOcxSetzeAnzahlHofPunkte, "DachOcxSetzeAnzahlHofPunkte") &
            BindOne(lib, l.DachOcxSetzeHofPunkt, "DachOcxSetzeHofPunkt") &
            BindOne(lib, l.DachOcxSetzeHofUeberstand, "DachOcxSetzeHofUeberstand") &
            BindOne(lib, l.DachOcxSetzeHofAnzahlKnicke, "DachOcxSetzeHofAnzahlKnicke") &
            BindOne(lib, l.DachOcxSetzeHofKnickNeigung, "DachOcxSetzeHofKnickNeigung") &
            BindOne(lib, l.DachOcxSetzeHofKnickHoehe, "DachOcxSetzeHofKnickHoehe") &
            BindOne(lib, l.Dach32FreeHandle, "Dach32FreeHandle") & BindOne(lib, l.Dach32CopyHandle, "Dach32CopyHandle") &
            BindOne(lib, l.Dach32FromHandle, "Dach32FromHandle") & BindOne(lib, l.Dach32MakeHandle, "Dach32MakeHandle") &
            BindOne(lib, l.Dach32HoleGenerelles, "Dach32HoleGenerelles") &
            BindOne(lib, l.BerechneDasDachNeu, "BerechneDasDachNeu") &
            BindOne(lib, l.DachSetSlapCallback, "DachSetSlapCallback") &
            BindOne(lib, l.DachMitOeffnungenErzeugenStart, "DachMitOeffnungenErzeugenStart") &
            BindOne(lib, l.DachMitOeffnungenErzeugenEnde, "DachMitOeffnungenErzeugenEnde") &
            BindOne(lib, l.DachErsatz2D_Erzeugen, "DachErsatz2D_Erzeugen") &
            BindOne(lib, l.DachErsatz2D_HeapFree, "DachErsatz2D_HeapFree");
  ok = BindOne(lib, l.GaubenCreateHandle, "GaubenCreateHandle") & BindOne(lib, l.GaubenFreeHandle, "GaubenFreeHandle") &
       BindOne(lib, l.GaubenFromHandle, "GaubenFromHandle") & BindOne(lib, l.GaubenMakeHandle, "GaubenMakeHandle") &
       BindOne(lib, l.bGaubenFehler, "bGaubenFehler") & BindOne(lib, l.GaubeErsatz2D_Erzeugen, "GaubeErsatz2D_Erzeugen") &
       BindOne(lib, l.Dach32SetzeGauben, "Dach32SetzeGauben") & BindOne(lib, l.Dach32HoleGaube, "Dach32HoleGaube") &
       BindOne(lib, l.Dach32lVaterFlaechenAktualisieren, "Dach32lVaterFlaechenAktualisieren") &
       BindOne(lib, l.Dach32bTestGaubeAnpassen, "Dach32bTestGaubeAnpassen") &
       BindOne(lib, l.DachOcxOeffnenFaces, "DachOcxOeffnen") &
       BindOne(lib, l.DachOcxGetAnzahlFlaechen, "DachOcxGetAnzahlFlaechen") &
       BindOne(lib, l.DachOcxGetFlaechenTyp, "DachOcxGetFlaechenTyp") &
       BindOne(lib, l.DachOcxGetFlaechenRichtung, "DachOcxGetFlaechenRichtung") &
       BindOne(lib, l.DachOcxGetAnzahlKanten, "DachOcxGetAnzahlKanten") &
       BindOne(lib, l.DachOcxGetDachkantenPunktAnfang, "DachOcxGetDachkantenPunktAnfang") && ok;
  for (size_t i = 0; i < std::size(kStages); ++i) ok = BindOne(lib, l.stages[i], kStages[i]) && ok;
  if (!ok) {
    l = TRoofLib{};
    return false;
  }
  l.loaded = true;
  return true;
}

namespace {
std::string g_libPath;
}

void SetRoofLibPath(const std::string& path) { g_libPath = path; }

const TRoofLib* RoofLib() {
  static TRoofLib lib;
  static std::string tried;
  const std::string path = g_libPath.empty() ? plat::ProgramFolder() + "libroofgenx.so" : g_libPath;
  if (tried != path) {
    tried = path;
    RoofLibLoad(lib, path);
  }
  return lib.loaded ? &lib : nullptr;
}

int16_t RoofOutlineFaultMsg(int16_t fault) {
  switch (fault) {
    case kRoofOutlineOpen: return kMsgOutlineOpen;
    case kRoofOutlineFew: return kMsgOutlineFew;
    case kRoofOutlineMany: return kMsgOutlineMany;
    case kRoofOutlineCrossing: return kMsgOutlineCrossing;
    case kRoofOutlineNotPline: return kMsgOutlineNotPline;
    default: return 0;
  }
}

void RoofOutlineTidy(std::vector<TRoofPoint>& ring) {
  for (size_t i = 0; ring.size() > 1 && i < ring.size();) {
    const TRoofPoint& a = ring[i];
    const TRoofPoint& b = ring[(i + 1) % ring.size()];
    if (std::fabs(a.x - b.x) < 0.01 && std::fabs(a.y - b.y) < 0.01) {
      ring.erase(ring.begin() + long((i + 1) % ring.size()));
      continue;
    }
    ++i;
  }
}

int16_t RoofRingFault(const std::vector<TRoofPoint>& ring) {
  const size_t n = ring.size();
  if (n < 3) return kRoofOutlineFew;
  if (n > size_t(kRoofMaxCorners)) return kRoofOutlineMany;
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours through the closing side
      if (SegmentsMeet(ring[i], ring[(i + 1) % n], ring[j], ring[(j + 1) % n])) return kRoofOutlineCrossing;
    }
  double area = 0;
  for (size_t i = 0; i < n; ++i) area += ring[i].x * ring[(i + 1) % n].y - ring[(i + 1) % n].x * ring[i].y;
  if (std::fabs(area) < 1e-6) return kRoofOutlineCrossing;  // all corners on one line
  return kRoofOutlineOk;
}

int16_t RoofOutlineFromPolyline(const TEntRec& pline, TRoofOutline& out) {
  out = TRoofOutline{};
  if (pline.kind != VXEntPln) return kRoofOutlineNotPline;
  out.outer = ChainCorners(pline);
  RoofOutlineTidy(out.outer);
  if (!pline.pln.pclos) {
    // A polyline whose last corner comes back onto its first is closed in
    // all but its flag.
    const std::vector<TRoofPoint> raw = ChainCorners(pline);
    if (raw.size() < 2 || std::fabs(raw.front().x - raw.back().x) > 0.01 ||
        std::fabs(raw.front().y - raw.back().y) > 0.01)
      return kRoofOutlineOpen;
  }
  if (const int16_t f = RoofRingFault(out.outer)) return f;
  TEntRec hole;
  int guard = 0;
  for (TLglAddr h = pline.pln.firstHole; !IsNil(h) && guard < 100 && EntGet(hole, h); h = hole.next, ++guard) {
    if (hole.kind != VXEntPln) continue;
    std::vector<TRoofPoint> ring = ChainCorners(hole);
    RoofOutlineTidy(ring);
    if (const int16_t f = RoofRingFault(ring)) return f;
    out.courtyards.push_back(std::move(ring));
  }
  return kRoofOutlineOk;
}

bool RoofLibraryDefaults(const TRoofLib& lib, double& slope, double& overhangUnits) {
  // The general settings block: the slope (degrees) at byte 24, the
  // overhang (cm) at byte 32.
  alignas(8) uint8_t block[720] = {};
  if (lib.Dach32HoleGenerelles(block) != 1) return false;
  double s = 0, o = 0;
  std::memcpy(&s, block + 24, 8);
  std::memcpy(&o, block + 32, 8);
  if (!(s > 0 && s < 90) || !(o >= 0 && o < 1000)) return false;
  slope = s;
  overhangUnits = RoofMetresToUnits(o / 100.0);
  return true;
}

DACH_Struktur* RoofMakeOverOutline(const TRoofLib& lib, const TRoofOutline& outline, const TRoofSides& sides,
                                   std::string& error) {
  error.clear();
  // The handle makes the roof's contour from the corners; its sides, the
  // courtyards and their sections then go in through the context opened on
  // it. (A roof written by a fresh context alone keeps its sides' defaults
  // and cannot be computed, so the contour comes from the handle.)
  std::vector<float> xy;
  for (const TRoofPoint& p : outline.outer)
    xy.push_back(float(RoofUnitsToMetres(p.x))), xy.push_back(float(RoofUnitsToMetres(p.y)));
  DACH_Struktur* roof = nullptr;
  if (lib.Dach32CreateHandle(int32_t(outline.outer.size()), xy.data(), &roof) != 1 || !roof) {
    error = "Dach32CreateHandle";
    return nullptr;
  }
  DachOcxKontext* ctx = lib.DachOcxOeffnen(roof);
  if (!ctx) {
    lib.Dach32FreeHandle(&roof);
    error = "DachOcxOeffnen";
    return nullptr;
  }
  bool ok = SetRing(lib, ctx, 0, outline.outer, sides);
  if (ok && !outline.courtyards.empty())
    ok = lib.DachOcxSetzeAnzahlInnenhoefe(ctx, int32_t(outline.courtyards.size())) == 1;
  for (size_t r = 0; ok && r < outline.courtyards.size(); ++r)
    ok = SetRing(lib, ctx, int32_t(r + 1), outline.courtyards[r], sides);
  char text[256] = {};
  if (!ok) lib.DachOcxError(ctx, text, sizeof text);
  DACH_Struktur* made = nullptr;  // set only when the close made another roof
  const int32_t closed = lib.DachOcxSchliessen(&ctx, &made);
  if (ok && closed != 1) lib.DachOcxError(nullptr, text, sizeof text), ok = false;
  if (made && made != roof) lib.Dach32FreeHandle(&roof), roof = made;
  if (!ok) {
    error = text[0] ? text : "DachOcxSchliessen";
    if (roof) lib.Dach32FreeHandle(&roof);
    return nullptr;
  }
  return roof;
}

bool RoofCollectSlabs(const TRoofLib& lib, DACH_Struktur* roof, std::vector<TRoofSlab>& slabs) {
  slabs.clear();
  TSlabSink sink{&slabs, 0};
  lib.DachSetSlapCallback(&sink, KeepSlab);
  int32_t copied = 0;
  uint32_t flags = 0;
  // The output cuts the dormers into the faces only when it is handed them.
  std::vector<GAUBE*> dormers = RoofDormers(lib, roof);
  const int32_t n = int32_t(dormers.size());
  // Mode -1: the roof as last computed, its output kinds as they stand.
  bool ok = lib.DachMitOeffnungenErzeugenStart(roof, 0, nullptr, n, n ? dormers.data() : nullptr, &copied, 0, -1,
                                               &flags) == 1;
  if (ok) {
    for (int i = 0; i < 5; ++i) {
      sink.stage = i;
      ok = lib.stages[i](roof, 0, nullptr) == 1 && ok;
    }
    lib.DachMitOeffnungenErzeugenEnde(roof, copied, n, n ? dormers.data() : nullptr);
  }
  lib.DachSetSlapCallback(nullptr, nullptr);
  if (!copied)
    for (GAUBE* g : dormers) lib.GaubenFreeHandle(g);
  return ok && !slabs.empty();
}

bool RoofCollectSymbol(const TRoofLib& lib, DACH_Struktur* roof, std::vector<float>& lines) {
  lines.clear();
  static const int32_t kOutlineAttr = 1;
  DachErsatz2D symbol{};
  symbol.lUmriss = 1;
  symbol.pUmrissAttribut = &kOutlineAttr;
  symbol.lAnzahlEbenen = 0;
  const bool ok = lib.DachErsatz2D_Erzeugen(roof, &symbol) == 1;
  if (ok && symbol.pLinien)
    lines.assign(symbol.pLinien, symbol.pLinien + 4 * std::max(symbol.lAnzahlLinien, 0));
  lib.DachErsatz2D_HeapFree(&symbol);
  return ok && !lines.empty();
}

bool RoofDesignLayer(TLglAddr& layer) {
  // The roof faces' layer is the one whose "@ZONE6" holds "@@ROF@", as the
  // timber command finds it; made when missing as "STRECHA" (the empty
  // zone's roof group) with the current layer's display settings.
  TPageFile* file = CurDwgFile();
  TLyrRec l;
  for (TLglAddr at = LyrFirst(file); !IsNil(at) && GetLyr(at, l); at = l.next) {
    TAtrRec a;
    if (AtrFind(l.firstAtr, ShortStr<12>("@ZONE6"), a) && (a.kind == 2 || a.kind == 8) &&
        StrView(a.s.str).find("@@ROF@") != std::string_view::npos) {
      layer = at;
      return true;
    }
  }
  ShortStr<kZoneGroupLen> rof;
  ZoneGroupROF(rof);
  const TLglAddr current = DwgCurLayer();
  if (LyrAddNew(-1, l) != 0) return false;
  LyrCopySettings(current, l);
  std::memcpy(l.name, "STRECHA ", 8);
  if (!PutLyr(l)) return false;
  if (!LyrSetZone(l, ShortStr<8>("").b, rof, ShortStr<8>("").b)) return false;
  layer = l.own;
  return !IsNil(layer);
}

TRoofPlaced RoofPlaceInDrawing(const std::vector<TRoofSlab>& slabs, const std::vector<float>& symbol, double symbolZ,
                               const TLglAddr& layer, int16_t id) {
  TRoofPlaced r;
  TOpenDrawing* d = Dwg();
  if (!d) {
    r.failed = true;
    return r;
  }
  const TLineAttr pen = d->pen;
  LyrEndLastGroup(layer);
  for (const TRoofSlab& s : slabs) {
    std::vector<TVec3> a, b;
    for (size_t i = 0; i < s.a.size(); ++i) a.push_back(ToUnits(s.a[i])), b.push_back(ToUnits(s.b[i]));
    DropRepeats(a, b);
    if (a.size() < 3) continue;
    if (int(a.size()) > kPolyMaxPoints) {
      ++r.skipped;
      continue;
    }
    // The drawing's slab is face A moved by one vector (SlabPrisms).
    const int16_t marker = s.Covering() ? kRoofFaceMarker : 0;
    for (const TPrism& p : SlabPrisms(a, b)) {
      TEntRec e;
      EntInit(e, VXEntSlb);
      e.ply.npnts = int16_t(p.poly.size());
      for (size_t i = 0; i < p.poly.size(); ++i) e.ply.poly[i] = p.poly[i], e.ply.isln[i] = 1;
      HideBridges(e);
      e.ply.thick = TVec3{p.poly[0].x + p.move.x, p.poly[0].y + p.move.y, p.poly[0].z + p.move.z};
      if (!AddNoted(e, pen, layer, marker, int16_t(s.stage + 1), id)) {
        r.failed = true;
        return r;
      }
      if (IsNil(r.holder)) r.holder = e.own;
      ++r.slabs;
    }
    if (s.Covering()) ++r.faces;
  }
  LyrEndLastGroup(layer);
  const float z = float(symbolZ);
  for (size_t i = 0; i + 3 < symbol.size(); i += 4) {
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = TVec3{float(RoofMetresToUnits(symbol[i])), float(RoofMetresToUnits(symbol[i + 1])), z};
    e.lin.pt2 = TVec3{float(RoofMetresToUnits(symbol[i + 2])), float(RoofMetresToUnits(symbol[i + 3])), z};
    if (!AddNoted(e, pen, layer, 0, 0, id)) {
      r.failed = true;
      return r;
    }
    if (IsNil(r.holder)) r.holder = e.own;
    ++r.symbolLines;
  }
  LyrEndLastGroup(layer);
  return r;
}

namespace {

constexpr int kFormPiece = kStoredFormPiece;
constexpr size_t kDormerFormSize = 942;

void FormName(PStr name, int i) {
  char text[16];
  // Dormer d's piece k is number 10000 + 100 d + k.
  if (i < 0) std::snprintf(text, sizeof text, "@DACHL");
  else if (i >= 10000) std::snprintf(text, sizeof text, "@DACHG%02d%02d", (i - 10000) / 100, (i - 10000) % 100);
  else std::snprintf(text, sizeof text, "@DACH%04d", i);
  StrFromView(name, 12, text);
}

// The holder's roof attributes off its list.
void DropForm(TEntRec& holder) { StoredFormDrop(holder, "@DACH"); }

bool PutPiece(TEntRec& holder, int i, const uint8_t* bytes, int len) {
  Str255 name;
  FormName(name, i);
  return StoredFormPutPiece(holder, name.b, bytes, len);
}

}  // namespace

bool RoofFormOf(const TRoofLib& lib, DACH_Struktur* roof, std::vector<uint8_t>& form) {
  uint32_t size = 0;
  if (lib.Dach32FromHandle(roof, nullptr, &size) != 1 || size == 0) return false;
  form.assign(size, 0);
  if (lib.Dach32FromHandle(roof, form.data(), &size) != 1) return false;
  form.resize(size);
  return true;
}

bool RoofStoreForm(TEntRec& holder, const TRoofStored& stored) {
  DropForm(holder);
  uint8_t head[12];
  const uint32_t size = uint32_t(stored.form.size());
  std::memcpy(head, &size, 4);
  std::memcpy(head + 4, &stored.eaves, 4);
  std::memcpy(head + 8, &stored.id, 2);
  head[10] = 1, head[11] = uint8_t(std::min<size_t>(stored.dormers.size(), 99));  // version, dormers
  bool ok = PutPiece(holder, -1, head, sizeof head);
  for (size_t at = 0, i = 0; ok && at < stored.form.size(); at += kFormPiece, ++i)
    ok = PutPiece(holder, int(i), stored.form.data() + at, int(std::min<size_t>(kFormPiece, stored.form.size() - at)));
  for (size_t d = 0; ok && d < head[11]; ++d) {
    const std::vector<uint8_t>& f = stored.dormers[d];
    for (size_t at = 0, i = 0; ok && at < f.size(); at += kFormPiece, ++i)
      ok = PutPiece(holder, 10000 + int(d * 100 + i), f.data() + at, int(std::min<size_t>(kFormPiece, f.size() - at)));
  }
  if (!ok) DropForm(holder);
  return EntUpdate(holder) && ok;
}

bool RoofReadForm(const TEntRec& holder, TRoofStored& stored) {
  stored = TRoofStored{};
  Str255 name;
  FormName(name, -1);
  TAtrRec a;
  if (!AtrFind(holder.firstAtr, name.b, a) || a.kind != 2 || a.s.str[0] < 12) return false;
  uint32_t size = 0;
  std::memcpy(&size, a.s.str + 1, 4);
  std::memcpy(&stored.eaves, a.s.str + 5, 4);
  std::memcpy(&stored.id, a.s.str + 9, 2);
  if (size == 0 || size > 16u * 1024 * 1024) return false;
  stored.form.reserve(size);
  for (int i = 0; stored.form.size() < size; ++i) {
    FormName(name, i);
    if (!AtrFind(holder.firstAtr, name.b, a) || a.kind != 2 || a.s.str[0] == 0) return false;
    stored.form.insert(stored.form.end(), a.s.str + 1, a.s.str + 1 + a.s.str[0]);
  }
  stored.form.resize(size);
  // The dormers: 942 bytes each.
  Str255 head;
  FormName(head, -1);
  TAtrRec h;
  if (!AtrFind(holder.firstAtr, head.b, h)) return false;
  for (int d = 0; d < h.s.str[12]; ++d) {
    std::vector<uint8_t> f;
    for (int i = 0; f.size() < kDormerFormSize && i < 100; ++i) {
      FormName(name, 10000 + d * 100 + i);
      if (!AtrFind(holder.firstAtr, name.b, a) || a.kind != 2 || a.s.str[0] == 0) return false;
      f.insert(f.end(), a.s.str + 1, a.s.str + 1 + a.s.str[0]);
    }
    f.resize(kDormerFormSize);
    stored.dormers.push_back(std::move(f));
  }
  return true;
}

DACH_Struktur* RoofFromStored(const TRoofLib& lib, const TRoofStored& stored) {
  DACH_Struktur* roof = nullptr;
  if (lib.Dach32MakeHandle(&roof, stored.form.data(), uint32_t(stored.form.size())) != 1 || !roof) return nullptr;
  if (stored.dormers.empty()) return roof;
  std::vector<GAUBE*> dormers;
  bool ok = true;
  for (const std::vector<uint8_t>& f : stored.dormers) {
    GAUBE* g = nullptr;
    ok = lib.GaubenMakeHandle(&g, f.data(), uint32_t(f.size()), roof) == 1 && g && ok;
    if (g) dormers.push_back(g);
  }
  ok = ok && lib.Dach32SetzeGauben(roof, int32_t(dormers.size()), dormers.data()) == 1;
  for (GAUBE* g : dormers) lib.GaubenFreeHandle(g);
  if (!ok) lib.Dach32FreeHandle(&roof);
  return roof;
}

DACH_Struktur* RoofOwnCopy(const TRoofLib& lib, DACH_Struktur* roof) {
  TRoofStored stored;
  if (!roof || !RoofFormOf(lib, roof, stored.form) || !RoofDormerForms(lib, roof, stored.dormers)) return nullptr;
  return RoofFromStored(lib, stored);
}

std::vector<GAUBE*> RoofDormers(const TRoofLib& lib, DACH_Struktur* roof) {
  std::vector<GAUBE*> out;
  for (int32_t i = 0; i < 100; ++i) {
    GAUBE* g = nullptr;
    if (lib.Dach32HoleGaube(roof, i, &g) != 1 || !g) break;
    out.push_back(g);
  }
  return out;
}

bool RoofDormerForms(const TRoofLib& lib, DACH_Struktur* roof, std::vector<std::vector<uint8_t>>& forms) {
  forms.clear();
  bool ok = true;
  for (GAUBE* g : RoofDormers(lib, roof)) {
    std::vector<uint8_t> f(kDormerFormSize);
    uint32_t size = uint32_t(f.size());
    ok = lib.GaubenFromHandle(g, f.data(), &size) == 1 && size == kDormerFormSize && ok;
    forms.push_back(std::move(f));
    lib.GaubenFreeHandle(g);
  }
  return ok;
}

int32_t RoofFaceAt(const TRoofLib& lib, DACH_Struktur* computed, double x, double y, double* eavesDirection) {
  // The faces are read through a context on a copy: closing a context
  // writes it back into its roof.
  DACH_Struktur* roof = nullptr;
  if (lib.Dach32CopyHandle(computed, &roof) != 1 || !roof) return -1;
  if (lib.BerechneDasDachNeu(roof, 0) != 1) {
    lib.Dach32FreeHandle(&roof);
    return -1;
  }
  DachOcxKontext* ctx = lib.DachOcxOeffnenFaces(roof);
  if (!ctx) {
    lib.Dach32FreeHandle(&roof);
    return -1;
  }
  int32_t found = -1;
  const int32_t faces = lib.DachOcxGetAnzahlFlaechen(ctx);
  for (int32_t f = 1; f <= faces && found < 0; ++f) {
    if (lib.DachOcxGetFlaechenTyp(ctx, f) != 1) continue;  // the covering's faces
    const int32_t n = lib.DachOcxGetAnzahlKanten(ctx, f);
    std::vector<TRoofPoint> ring;
    for (int32_t e = 1; e <= n; ++e) {
      float p[3];
      if (lib.DachOcxGetDachkantenPunktAnfang(ctx, f, e, p) == 1) ring.push_back({p[0], p[1]});
    }
    bool inside = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
      if ((ring[i].y > y) != (ring[j].y > y) &&
          x < (ring[j].x - ring[i].x) * (y - ring[i].y) / (ring[j].y - ring[i].y) + ring[i].x)
        inside = !inside;
    if (inside) {
      found = f - 1;
      if (eavesDirection) *eavesDirection = lib.DachOcxGetFlaechenRichtung(ctx, f);
    }
  }
  DACH_Struktur* other = nullptr;
  lib.DachOcxSchliessen(&ctx, &other);
  if (other) lib.Dach32FreeHandle(&other);
  lib.Dach32FreeHandle(&roof);
  return found;
}

bool RoofFindPlaced(const TEntRec& picked, TEntRec& holder, std::vector<TEntRec>& members) {
  members.clear();
  if (picked.user2 != kRoofDesignTag) return false;
  TLyrRec layer;
  if (!GetLyr(picked.layer, layer)) return false;
  bool found = false;
  TEntRec e;
  Str255 name;
  FormName(name, -1);
  for (TLglAddr at = layer.firstEnt; !IsNil(at) && EntGet(e, at); at = e.next) {
    if (e.user2 != kRoofDesignTag || e.user1 != picked.user1) continue;
    members.push_back(e);
    TAtrRec a;
    if (!found && AtrFind(e.firstAtr, name.b, a)) holder = e, found = true;
  }
  return found;
}

bool IsRoofEntity(const TEntRec& e) {
  return e.user2 == kRoofDesignTag && (e.kind == VXEntSlb || e.kind == VXEntLin);
}

int16_t RoofNextId(const TLglAddr& at) {
  TLyrRec layer;
  int16_t top = 0;
  if (!GetLyr(at, layer)) return 1;
  TEntRec e;
  for (TLglAddr a = layer.firstEnt; !IsNil(a) && EntGet(e, a); a = e.next)
    if (e.user2 == kRoofDesignTag) top = std::max(top, e.user1);
  return int16_t(top + 1);
}

GAUBE* RoofNewDormer(const TRoofLib& lib, DACH_Struktur* roof, int16_t kind, double x, double y, int16_t& msg) {
  constexpr int16_t kMsgNoFace = 9492, kMsgDormerMisfit = 9493;
  tGaubenSetup setup{};
  setup.lTyp = kind;
  double direction = 0;
  setup.lFlaeche = RoofFaceAt(lib, roof, x, y, &direction);
  msg = kMsgNoFace;
  if (setup.lFlaeche < 0) return nullptr;
  // The dormer's front from the two points its sides start at: the point
  // is its middle, the front along the face's eaves (the dialog then sets
  // its sizes).
  const double c = std::cos(direction * std::numbers::pi / 180) * kRoofDormerWidth / 2,
               sn = std::sin(direction * std::numbers::pi / 180) * kRoofDormerWidth / 2;
  setup.lAnzahlPunkte = 2;
  setup.fPunkte[0] = float(x - c), setup.fPunkte[1] = float(y - sn);
  setup.fPunkte[2] = float(x + c), setup.fPunkte[3] = float(y + sn);
  setup.pDach = roof;
  GAUBE* dormer = nullptr;
  msg = kMsgDormerMisfit;
  if (lib.GaubenCreateHandle(&setup, &dormer) != 1 || !dormer) return nullptr;
  char title[512] = {}, text[512] = {};
  if (lib.bGaubenFehler(dormer, 0, title, text)) {
    lib.GaubenFreeHandle(dormer);
    return nullptr;
  }
  msg = 0;
  return dormer;
}

int16_t RoofCutDormerIn(const TRoofLib& lib, DACH_Struktur*& roof, GAUBE* dormer) {
  constexpr int16_t kMsgComputeFailed = 9473, kMsgDormerMisfit = 9493;
  // Tried on a copy: a dormer that does not go in leaves the roof as it was.
  DACH_Struktur* trial = nullptr;
  if (!roof || !dormer || lib.Dach32CopyHandle(roof, &trial) != 1 || !trial) return kMsgDormerMisfit;
  struct TFree {
    const TRoofLib& lib;
    DACH_Struktur*& r;
    ~TFree() {
      if (r) lib.Dach32FreeHandle(&r);
    }
  } keep{lib, trial};
  if (lib.BerechneDasDachNeu(trial, 1) != 1) return kMsgComputeFailed;
  // A dormer the library cannot cut into its face leaves the roof's output
  // as it was: that is told, not placed.
  std::vector<TRoofSlab> without, with;
  RoofCollectSlabs(lib, trial, without);
  std::vector<GAUBE*> all = RoofDormers(lib, trial);
  all.push_back(dormer);
  const bool set = lib.Dach32SetzeGauben(trial, int32_t(all.size()), all.data()) == 1;
  for (size_t i = 0; i + 1 < all.size(); ++i) lib.GaubenFreeHandle(all[i]);
  if (!set || lib.Dach32lVaterFlaechenAktualisieren(trial) != 0 || lib.Dach32bTestGaubeAnpassen(trial))
    return kMsgDormerMisfit;
  if (lib.BerechneDasDachNeu(trial, 1) != 1) return kMsgComputeFailed;
  if (!RoofCollectSlabs(lib, trial, with) || with.size() <= without.size()) return kMsgDormerMisfit;
  std::swap(roof, trial);  // the old roof is freed with the trial
  return 0;
}

namespace {
std::vector<std::vector<uint8_t>> g_editorDormers;
}  // namespace

void RoofEditorAddDormer(const std::vector<uint8_t>& form) { g_editorDormers.push_back(form); }
std::vector<std::vector<uint8_t>> RoofEditorTakeDormers() {
  std::vector<std::vector<uint8_t>> taken;
  taken.swap(g_editorDormers);
  return taken;
}

TDormerEditorRun g_dormerEditor = nullptr;
void SetDormerEditorRun(TDormerEditorRun run) { g_dormerEditor = run; }
TDormerEditorRun DormerEditorRun() { return g_dormerEditor; }

void SetRoofEditorRun(TRoofEditorRun run) { g_editor = run; }
TRoofEditorRun RoofEditorRun() { return g_editor; }
