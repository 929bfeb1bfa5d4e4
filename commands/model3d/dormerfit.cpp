// Fitting a dormer outline to the roof faces under it.
#include "commands/model3d/dormerfit.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "commands/model3d/roofwork.h"
#include "commands/model3d/setfaces.h"
#include "kernel/base/shortstr.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/geometry/planeside.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/pointinpline.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/vecmath.h"
#include "platform/text/codepage.h"

namespace {

constexpr int16_t kRoofFaceMarkerB = 5136;
constexpr float kVerticalTol = 0.0001f;
constexpr int kProfileChunk = 9;

float Tol() { return std::sqrt(ViewScaleSquared()); }
bool IsFace(const TEntRec& e) { return e.kind == VXEntPly || e.kind == VXEntSlb; }

float RawF(const TAtrRec& a, int at) {
  float v;
  std::memcpy(&v, a.s.str + 1 + at, 4);
  return v;
}
void PutRawF(TAtrRec& a, int at, float v) { std::memcpy(a.s.str + 1 + at, &v, 4); }

template <class F>
void ForEachAttr(const TEntRec& e, F f) {
  TAtrRec a;
  TLglAddr at = e.firstAtr;
  for (int guard = 0; !IsNil(at) && guard < 65536 && AtrGetFrom(a, at, e.file); ++guard) {
    if (!f(a)) return;
    at = a.next;
  }
}

template <class F>
void ForFaces(int16_t set, F f) {
  ForSetFaces(set, false, f);
}

std::string Upper(const unsigned char* s) {
  ShortStr<255> u;
  StrAssign(s, u.b, 255);
  StrUpperOem(u.b);
  return std::string(reinterpret_cast<const char*>(u.b + 1), u.b[0]);
}

bool ReadList(const TEntRec& e, const TLglAddr& first, std::vector<TPolyvertRec>& out, size_t limit) {
  out.clear();
  TPolyvertRec v;
  for (TLglAddr a = first; !IsNil(a); a = v.next) {
    if (!PolyvertGetFrom(v, a, first, e.file)) return false;
    out.push_back(v);
    if (out.size() > limit) break;
  }
  return true;
}

struct TCorner {
  TVec3 p;
  float height = -1e15f;
  int16_t group = 0;
};

struct TFitWork {
  float t = 0;
  int16_t orientation = 1;
  float eaves = 0;
  TVec3 mid{};
  TCorner c[kDormerMaxCorners];
  int n = 0;
  TDormerProfileEntry profile[kDormerMaxProfile];
  int nProfile = 0;
};

int16_t Orientation(const TFitWork& w) {
  float s = 0;
  for (int i = 0; i < w.n; ++i) {
    const TVec3 &cur = w.c[i].p, &next = w.c[(i + 1) % w.n].p;
    s += next.x * cur.y - cur.x * next.y;
  }
  return s >= 0 ? 1 : -1;
}

int16_t FaceGroup(const TEntRec& f, int n) {
  if (n < 1) return 0;
  const int m = ((int(f.user3) - 1) % n + n) % n;
  return int16_t(m + 1);
}

// The corner search: heights and groups from the faces under each corner,
// or from a gable its side edges run into at eaves height.
int CornerSearch(TFitWork& w, const TEntRec& roof, int roofN) {
  int counted = 0;
  for (int i = 0; i < w.n; ++i) {
    TCorner& c = w.c[i];
    if (PlinePointInside(roof, c.p, false) < 0) continue;
    const TVec3 at{c.p.x, c.p.y, w.eaves};
    const TVec3 prev{w.c[(i + w.n - 1) % w.n].p.x, w.c[(i + w.n - 1) % w.n].p.y, w.eaves};
    const TVec3 next{w.c[(i + 1) % w.n].p.x, w.c[(i + 1) % w.n].p.y, w.eaves};
    bool got = false;
    ForFaces(kDormerFitSet, [&](const TEntRec& f) {
      float z;
      if (PolygonContainsPoint(f, c.p, true, 3) >= 0) {
        if (c.group == 0 && PolygonZAt(f, c.p, z)) c.height = z, c.group = FaceGroup(f, roofN), got = true;
      } else if (PolygonNearVertical(f, kVerticalTol)) {
        TVec3 hit;
        if (SegmentHitsPolygon(f, at, prev, 0, hit) || SegmentHitsPolygon(f, at, next, 0, hit))
          c.height = w.eaves, c.group = FaceGroup(f, roofN), got = true;
      }
      return true;
    });
    counted += got;
  }
  return counted;
}

// The top edge's first corner, or -1 when its two highest corners are no neighbours.
int TopEdge(const TFitWork& w) {
  int c = -1, f = -1;
  for (int i = 0; i < w.n; ++i)
    if (w.c[i].group != 0 && (c < 0 || w.c[i].height > w.c[c].height)) c = i;
  for (int i = 0; i < w.n; ++i)
    if (i != c && w.c[i].group != 0 && (f < 0 || w.c[i].height > w.c[f].height)) f = i;
  if (c < 0 || f < 0) return -1;
  if (f == (c + 1) % w.n) return c;
  if (c == (f + 1) % w.n) return f;
  return -1;
}

// Where the line from the corner towards its neighbour, both at eaves
// height, meets the first face of the set.
bool MoveCorner(TFitWork& w, int corner, int towards, TVec3& hit) {
  const TVec3 a{w.c[corner].p.x, w.c[corner].p.y, w.eaves};
  const TVec3 b{w.c[towards].p.x, w.c[towards].p.y, w.eaves};
  bool found = false;
  ForFaces(kDormerFitSet, [&](const TEntRec& f) {
    found = LineHitsPolygon(f, a, b, 0, hit);
    return !found;
  });
  return found;
}

bool OutlineCrosses(const TFitWork& w) {
  for (int i = 0; i < w.n; ++i)
    for (int j = i + 2; j < w.n; ++j) {
      if (i == 0 && j == w.n - 1) continue;
      TVec3 x;
      if (IntersectSegments(w.c[i].p, w.c[(i + 1) % w.n].p, w.c[j].p, w.c[(j + 1) % w.n].p, x)) return true;
    }
  return false;
}

// The roof's profile in the vertical plane through the fitted top edge's
// mid point along the fall line; false when none can be formed.
bool Profile(TFitWork& w) {
  float plane[4] = {0, 0, 0, 0};
  bool found = false;
  ForFaces(kDormerFitSet, [&](const TEntRec& f) {
    float p[4];
    if (PolygonPlaneFit(f, p) != 0 || PlaneNearHorizontal(p, 1e-4f)) return true;
    plane[0] = -p[1], plane[1] = p[0], plane[2] = 0;
    plane[3] = -(plane[0] * w.mid.x + plane[1] * w.mid.y);
    found = std::hypot(plane[0], plane[1]) > 0;
    return !found;
  });
  if (!found) return false;
  float top = -1e15f;
  w.nProfile = 0;
  ForFaces(kDormerFitSet, [&](const TEntRec& f) {
    TVec3 hi, lo;
    if (!PolygonCutZRange(f, plane, hi, lo)) return true;
    top = std::max(top, hi.z);
    float slope;
    if (PolygonSlopeAngle(f, slope) && w.nProfile < kDormerMaxProfile - 1)
      w.profile[w.nProfile++] = TDormerProfileEntry{lo.z, kPiF - slope};
    return true;
  });
  if (w.nProfile == 0) return false;
  int eave = -1;
  for (int i = 0; i < w.nProfile; ++i)
    if (w.profile[i].height < w.eaves + w.t && (eave < 0 || w.profile[i].height > w.profile[eave].height)) eave = i;
  if (eave < 0) return false;
  w.profile[eave].height = w.eaves;
  std::stable_sort(w.profile, w.profile + w.nProfile,
                   [](const TDormerProfileEntry& a, const TDormerProfileEntry& b) { return a.height < b.height; });
  w.profile[w.nProfile] = TDormerProfileEntry{top, std::fabs(kPiF - w.profile[w.nProfile - 1].angle)};
  ++w.nProfile;
  return true;
}

std::string ProfileChunkName(const std::string& def, int k) {
  return k == 0 ? "%" + def : "%" + def + "." + char('0' + k);
}

void FillChunk(TAtrRec& a, const TDormerProfileEntry* e, int m) {
  std::memset(a.s.str + 1, 0, sizeof a.s.str - 1);
  const int16_t count = int16_t(m);
  std::memcpy(a.s.str + 1, &count, 2);
  for (int i = 0; i < m; ++i) {
    PutRawF(a, 2 + 4 * i, e[i].height);
    PutRawF(a, 38 + 4 * i, e[i].angle);
  }
}

// Updates the attribute of that name, or adds a new string attribute and
// writes the entity back; false when neither can be done.
bool PutAttr(TEntRec& e, const std::string& name, TAtrRec& a, bool exists) {
  if (exists) return AtrUpdate(a);
  AtrSetName(a, name.data(), int(name.size()));
  if (!AtrAddTo(e.file, a, e.firstAtr, e.lastAtr)) return false;
  return EntUpdate(e);
}

bool FindNamed(const TEntRec& e, const std::string& name, TAtrRec& a) {
  ShortStr<12> key;
  key.b[0] = uint8_t(std::min<size_t>(name.size(), 12));
  std::memcpy(key.b + 1, name.data(), key.b[0]);
  return AtrFindFrom(e.file, e.firstAtr, key.b, a);
}

bool WriteProfile(TEntRec& e, const std::string& def, const TDormerProfileEntry* entries, int count) {
  const int chunks = int(std::trunc((count - 0.5) / kProfileChunk)) + 1;
  for (int k = 0; k < chunks; ++k) {
    const int m = std::min(kProfileChunk, count - k * kProfileChunk);
    const std::string name = ProfileChunkName(def, k);
    TAtrRec a;
    const bool exists = FindNamed(e, name, a);
    if (!exists) AtrInit(a, 2);
    FillChunk(a, entries + k * kProfileChunk, m);
    if (!PutAttr(e, name, a, exists)) return false;
  }
  return true;
}

// Writes the fitted corners into the outline's vertices (and its inner
// polyline's), rewrites every vertex data record and marks the top edge.
bool WriteCorners(const TFitWork& w, const TEntRec& e, int top) {
  std::vector<TPolyvertRec> own;
  if (!ReadList(e, e.pln.firstVert, own, kDormerMaxCorners)) return false;
  for (size_t k = 0; k < own.size() && k < size_t(w.n); ++k) {
    own[k].point.x = w.c[k].p.x, own[k].point.y = w.c[k].p.y;
    if (int(k) == top) own[k].bulge = kDormerTopMark, own[k].kind = kVertStraight;
    if (!PolyvertUpdate(own[k])) return false;
  }
  if (!IsNil(e.pln.firstHole)) {
    TEntRec inner;
    std::vector<TPolyvertRec> in;
    if (!PlineGetFrom(inner, e.pln.firstHole, e.file) || !ReadList(inner, inner.pln.firstVert, in, kDormerMaxCorners))
      return false;
    for (size_t k = 0; k < in.size() && k < size_t(w.n); ++k) {
      in[k].point.x = w.c[k].p.x, in[k].point.y = w.c[k].p.y;
      if (!PolyvertUpdate(in[k])) return false;
    }
  }
  for (const TPolyvertRec& v : own) {
    TAtrRec a;
    if (!DormerFindVertexData(e, DormerVertexKey(v.point.z), a)) continue;
    DormerVertexDataWrite(DormerVertexDataRead(a), a);
    if (!AtrUpdate(a)) return false;
  }
  return true;
}

int16_t Fit(TFitWork& w, const TLglAddr& layer, const TEntRec& roofOutline, const TEntRec& dormerOutline) {
  TEntRec roof, dormer;
  if (!EntGetFrom(roof, roofOutline.own, roofOutline.file) || roof.kind != VXEntPln) return kDormerNoRoof;
  if (!EntGetFrom(dormer, dormerOutline.own, dormerOutline.file) || dormer.kind != VXEntPln) return kDormerNoOutline;
  const int roofN = PolyvertCountIn(roof.file, roof.pln.firstVert);

  // The roof's faces on the layer into set 15.
  SelSetClear(kDormerFitSet);
  if (roof.user1 <= 0 || roof.user2 <= 0) return kDormerNoRoofFace;
  TEntScan scan{};
  ScanInit(scan);
  ScanSetLayer(scan, LglAddrOrCurrentLyr(layer));
  TEntRec f{};
  int faces = 0;
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(f, scan)) {
    if (!EntGet(f, a)) break;
    if (IsFace(f) && (f.user0 == kRoofMarker || f.user0 == kRoofFaceMarkerB) && f.user1 == roof.user1 &&
        f.user2 == roof.user2 && SelSetAdd(kDormerFitSet, f))
      ++faces;
  }
  if (faces == 0) return kDormerNoRoofFace;

  // The corners, the orientation and the eaves height.
  std::vector<TPolyvertRec> pts;
  TEntRec inner;
  const bool hasInner = !IsNil(dormer.pln.firstHole);
  if (hasInner && !PlineGetFrom(inner, dormer.pln.firstHole, dormer.file)) return kDormerCorners;
  if (!ReadList(hasInner ? inner : dormer, hasInner ? inner.pln.firstVert : dormer.pln.firstVert, pts,
                kDormerMaxCorners))
    return kDormerCorners;
  if (pts.size() < 3 || pts.size() > size_t(kDormerMaxCorners)) return kDormerCorners;
  w.n = int(pts.size());
  for (int i = 0; i < w.n; ++i) w.c[i] = TCorner{TVec3{pts[size_t(i)].point.x, pts[size_t(i)].point.y, 0}};
  w.orientation = Orientation(w);
  if (!DormerEavesHeight(dormer, w.eaves)) return kDormerNoEaves;

  if (CornerSearch(w, roof, roofN) < 2) return kDormerNotOverRoof;
  int16_t g = 0;
  for (int i = 0; i < w.n; ++i) {
    if (w.c[i].group == 0) continue;
    if (g != 0 && w.c[i].group != g) return kDormerTwoPlanes;
    g = w.c[i].group;
  }
  for (const TLglAddr& a : SelSetMemberList(kDormerFitSet)) {
    TEntRec m;
    if (EntGet(m, a) && FaceGroup(m, roofN) != g) SelSetRemove(kDormerFitSet, m);
  }

  const int top = TopEdge(w);
  if (top < 0) return kDormerNoTopEdge;
  const int second = (top + 1) % w.n;
  TVec3 h1, h2;
  if (!MoveCorner(w, top, (top + w.n - 1) % w.n, h1) || !MoveCorner(w, second, (second + 1) % w.n, h2))
    return kDormerCannotMove;
  w.c[top].p.x = h1.x, w.c[top].p.y = h1.y;
  w.c[second].p.x = h2.x, w.c[second].p.y = h2.y;
  w.mid = TVec3{(h1.x + h2.x) / 2, (h1.y + h2.y) / 2, w.eaves};
  if (Orientation(w) != w.orientation || OutlineCrosses(w)) return kDormerBadOutline;

  // Everything that will be written is worked out before the first write.
  if (!Profile(w)) return kDormerNotWritten;
  TAtrRec record;
  if (!DormerFindVertexData(dormer, DormerVertexKey(float(top + 1)), record)) return kDormerBadOutline;
  TDormerVertexData data = DormerVertexDataRead(record);
  data.name = DormerNewDefinitionName(dormer);
  TDormerProfileEntry kept[kDormerMaxProfile];
  int nKept = 0;
  for (int i = 0; i < w.nProfile; ++i)
    if (w.profile[i].height > w.eaves - w.t) kept[nKept++] = w.profile[i];

  UndoNoteChanged(dormer);
  if (!WriteCorners(w, dormer, top)) return kDormerNotWritten;
  if (!DormerFindVertexData(dormer, DormerVertexKey(float(top + 1)), record)) return kDormerBadOutline;
  DormerVertexDataWrite(data, record);
  if (!AtrUpdate(record)) return kDormerBadOutline;
  TEntRec now;
  if (!EntGetFrom(now, dormer.own, dormer.file)) return kDormerBadOutline;
  if (!WriteProfile(now, data.name, kept, nKept)) return kDormerBadOutline;
  return kDormerFitted;
}

}  // namespace

std::string DormerVertexKey(float number) {
  char b[24];
  std::snprintf(b, sizeof b, "~%05ld", std::lrint(double(number)));
  return b;
}

bool DormerFindVertexData(const TEntRec& e, const std::string& key, TAtrRec& atr) {
  bool found = false;
  std::string k = key;
  k = plat::UpperText(plat::kAsciiCase, k);
  ForEachAttr(e, [&](const TAtrRec& a) {
    if (a.name[0] >= 1 && a.name[1] == '~' && Upper(a.name).compare(0, k.size(), k) == 0) {
      atr = a;
      found = true;
    }
    return !found;
  });
  return found;
}

TDormerVertexData DormerVertexDataRead(const TAtrRec& atr) {
  TDormerVertexData d;
  d.angle = RawF(atr, 0);
  d.height = RawF(atr, 4);
  d.distance = RawF(atr, 8);
  const int len = std::min<int>(atr.s.str[1 + 12], 8);
  d.name.assign(reinterpret_cast<const char*>(atr.s.str + 1 + 13), size_t(len));
  if (d.angle < Radians(89.9f)) d.height = d.height + std::tan(d.angle) * d.distance;
  return d;
}

void DormerVertexDataWrite(const TDormerVertexData& d, TAtrRec& atr) {
  float stored = d.height;
  if (d.angle < Radians(89.9f)) stored = d.height - std::tan(d.angle) * d.distance;
  PutRawF(atr, 0, d.angle);
  PutRawF(atr, 4, stored);
  PutRawF(atr, 8, d.distance);
  const size_t len = std::min<size_t>(d.name.size(), 8);
  std::memset(atr.s.str + 1 + 12, 0, 9);
  atr.s.str[1 + 12] = uint8_t(len);
  std::memcpy(atr.s.str + 1 + 13, d.name.data(), len);
}

std::vector<TDormerProfileEntry> DormerProfileRead(const TEntRec& e, const std::string& name) {
  std::vector<TDormerProfileEntry> out;
  for (int k = 0; k < kProfileChunk; ++k) {
    TAtrRec a;
    if (!FindNamed(e, ProfileChunkName(name, k), a)) break;
    int16_t m;
    std::memcpy(&m, a.s.str + 1, 2);
    for (int i = 0; i < std::clamp<int>(m, 0, kProfileChunk); ++i)
      out.push_back(TDormerProfileEntry{RawF(a, 2 + 4 * i), RawF(a, 38 + 4 * i)});
  }
  return out;
}

std::string DormerNewDefinitionName(const TEntRec& e) {
  int largest = 0;
  ForEachAttr(e, [&](const TAtrRec& a) {
    const std::string n(reinterpret_cast<const char*>(a.name + 1), a.name[0]);
    if (n.compare(0, 4, "%#DE") == 0 && n.size() >= 9) {
      int v = 0;
      bool digits = true;
      for (int i = 5; i < 9; ++i) {
        digits = digits && std::isdigit(static_cast<unsigned char>(n[size_t(i)]));
        v = v * 10 + (n[size_t(i)] - '0');
      }
      if (digits) largest = std::max(largest, v);
    }
    return true;
  });
  char b[16];
  std::snprintf(b, sizeof b, "#DEF%04d", std::min(largest + 1, 9999));
  return std::string(b).substr(0, 8);
}

bool DormerEavesHeight(const TEntRec& e, float& height) {
  TAtrRec a;
  if (!FindNamed(e, "&HghtEve", a)) return false;
  if (a.kind == 1) height = a.rl;
  else if (a.kind == 2) height = RawF(a, 0);
  else return false;
  return std::isfinite(height) && std::fabs(height) < 1e15f;
}

int16_t DormerFit(const TLglAddr& layer, const TEntRec& roofOutline, const TEntRec& dormerOutline) {
  std::unique_ptr<TFitWork> w(new (std::nothrow) TFitWork);
  if (!w) return kDormerNoStorage;
  w->t = Tol();
  const int16_t r = Fit(*w, layer, roofOutline, dormerOutline);
  SelSetClear(kDormerFitSet);
  return r;
}
