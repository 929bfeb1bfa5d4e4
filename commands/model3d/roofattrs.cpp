// Reading a roof outline's edge attributes into the slope table.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "commands/model3d/roofwork.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/planeside.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/vecmath.h"

namespace {

// The packed value of an attribute: the bytes after its text's length byte,
// padded with zeros to 256.
struct Packed {
  uint8_t b[256];
  explicit Packed(const TAtrRec& a) {
    std::memset(b, 0, sizeof b);
    std::memcpy(b, a.s.str + 1, sizeof a.s.str - 1);
  }
  float F(int at) const {
    float v;
    std::memcpy(&v, b + at, 4);
    return v;
  }
  // Low byte first: bytes 5, 1 give 261.
  int16_t I(int at) const { return int16_t(b[at] | (b[at + 1] << 8)); }
};

// Fetches the stored record by its own address, so firstAtr comes from the drawing and not from
// the caller's copy.
bool Reread(const TEntRec& outline, TEntRec& e) { return EntGetFrom(e, outline.own, outline.file); }

bool FindOn(const TEntRec& outline, const char* name, TAtrRec& a) {
  TEntRec e;
  if (!Reread(outline, e)) return false;
  const ShortStr<12> key(name);
  return AtrFindFrom(e.file, e.firstAtr, key, a);
}

// Walks the outline's attributes; f returns false to stop. A damaged chain
// that loops is cut off well beyond any real attribute count.
template <class F>
void ForEachAttr(const TEntRec& outline, F f) {
  TEntRec e;
  if (!Reread(outline, e)) return;
  TAtrRec a;
  TLglAddr at = e.firstAtr;
  for (int guard = 0; !IsNil(at) && guard < 65536 && AtrGetFrom(a, at, e.file); ++guard) {
    f(a);
    at = a.next;
  }
}

void Upper(PCStr s, ShortStr<255>& out) {
  StrAssign(s, out, 255);
  StrUpperOem(out);
}

int16_t ReadEdges(const TEntRec& outline, TRoofWork& w, bool adjust) {
  bool seen = false, warnedEdge = false;
  ForEachAttr(outline, [&](const TAtrRec& a) {
    // Byte 0 is the name's length, so its first character sits at index 1.
    if (a.name[0] == 0 || a.name[1] != '~') return;
    const int16_t edge = EdgeNumberFromName(a.name);
    if (edge <= 0) return;
    seen = true;
    // Such an edge still counts as seen, and the message is shown once per read however many there
    // are.
    if (edge > kRoofMaxEdges) {
      if (!warnedEdge) ShowInfoMsg(kMsgRoofEdgeBeyond - kMsgOffset5000);
      warnedEdge = true;
      return;
    }
    const Packed p(a);
    // Byte 12 above zero means the slopes are in step tables; a length-prefixed key at byte 16
    // names them.
    if (p.b[12] > 0) {
      unsigned char key[256] = {0};
      // At most 239 characters plus the length byte are copied: 16 + 240 ends exactly at the
      // buffer's 256.
      std::memcpy(key, p.b + 16, std::min<int>(p.b[16], 255 - 16) + 1);
      key[0] = uint8_t(std::min<int>(key[0], 255 - 17));
      RoofReadStepTables(w, edge, key, outline);
      w.source[edge] = kRoofSlopeTable;
    } else if (std::fabs(p.F(0)) < 1000) {
      TRoofStep& s = w.step[edge][1];
      // The angle is set first because the height correction on the next line reads it. A NaN
      // fails the magnitude test above and leaves the edge at its defaults.
      s.angle = p.F(0);
      s.height = adjust ? EaveHeightAdjust(w, s.angle, p.F(4)) : p.F(4);
      s.defined = 1;
      w.source[edge] = kRoofSlopeSingle;
    }
  });
  // With no numbered edge attribute the result is 1, on which RoofBuild puts faces and lines on
  // the current layer.
  if (!seen) return 1;
  // Runs after the whole walk, since the lowest eave is known only once every edge has its height.
  if (adjust) RoofLevelEaves(w);
  return 0;
}

}  // namespace

void RoofSlopeTableInit(TRoofWork& w, int16_t n, float elevation) {
  w.n = std::clamp<int16_t>(n, 0, kRoofMaxEdges);
  // Fills rows past n as well, so each edge number the reader accepts lands on initialised steps.
  for (int e = 0; e <= kRoofMaxEdges; ++e) {
    for (int k = 0; k <= kRoofMaxSteps; ++k)
      w.step[e][k] = TRoofStep{k >= 1 && k <= 10 ? kRoofDefaultSlope : 0.0f, elevation, uint8_t(k == 1)};
    w.source[e] = kRoofSlopeNone;
    w.verticalFirst[e] = 0;
  }
}

bool RoofEaveBottom(const TEntRec& outline) {
  TAtrRec a;
  return FindOn(outline, "@EaveBot", a) && a.ival != 0;
}

float RoofThickness(const TEntRec& outline) {
  TAtrRec a;
  if (!FindOn(outline, "@ThickRoof", a)) return 0;
  const float v = std::fabs(a.rl);
  // An infinite or NaN thickness fails this comparison too and becomes 0.
  return v < HugeCoord() ? v : 0;
}

int16_t EdgeNumberFromName(PCStr name) {
  int32_t v = 0;
  const int len = name[0];
  for (int i = 2; i <= std::min(len, 6); ++i) {
    const unsigned char c = name[i];
    // Characters above '9', such as letters, are skipped, while those below '0' end the number:
    // "~A12.5" gives 12.
    if (c > '9') continue;
    if (c < '0') break;
    v = v * 10 + (c - '0');
  }
  // Five digits can reach 99999, so the value is capped before narrowing; 70000 would otherwise
  // wrap to 4464.
  return int16_t(std::min<int32_t>(v, 32767));
}

float RadiansB(float degrees) { return Radians(degrees); }

float EaveHeightAdjust(const TRoofWork& w, float angle, float height) {
  const double c = std::cos(double(angle));
  // Thickness is measured square to the slope, so its vertical share is thickness / cos: 0.2 at 60
  // degrees raises height 3 to 3.4. Within 0.1 degree of vertical the quotient would explode, so
  // the height stays.
  if (w.eaveBottom && std::fabs(c) > RadiansB(0.1f)) return float(height + w.thickness / c);
  return height;
}

int16_t RoofReadEdgeAttrs(const TEntRec& outline, TRoofWork& w) { return ReadEdges(outline, w, true); }

int16_t RoofReadEdgeAttrsRaw(const TEntRec& outline, TRoofWork& w) {
  ReadEdges(outline, w, false);
  return 0;
}

bool AttrNameStartsWith(PCStr name, PCStr key) {
  // The length test comes before the compare, which would otherwise run past the end of a short
  // name.
  if (name[0] < 1 || name[1] != '%' || name[0] - 1 < key[0]) return false;
  ShortStr<255> n, k;
  Upper(name, n);
  Upper(key, k);
  return std::memcmp(n.b + 2, k.b + 1, k[0]) == 0;
}

bool StepAttrNameMatch(PCStr name, PCStr key, int16_t& block) {
  block = 0;
  if (!AttrNameStartsWith(name, key)) return false;
  // For key "AB", "%ab" is block 0 and "%AB.2" is block 2; "%AB.0" is refused.
  if (name[0] == key[0] + 1) return true;
  if (name[0] == key[0] + 3 && name[key[0] + 2] == '.') {
    const unsigned char d = name[key[0] + 3];
    block = int16_t(d - '0');
    return d >= '1' && d <= '9';
  }
  return false;
}

void RoofReadStepTables(TRoofWork& w, int16_t edge, PCStr key, const TEntRec& outline) {
  ForEachAttr(outline, [&](const TAtrRec& a) {
    int16_t block;
    if (StepAttrNameMatch(a.name, key, block)) RoofStoreStepTable(w, edge, a, block);
  });
}

void RoofStoreStepTable(TRoofWork& w, int16_t edge, const TAtrRec& atr, int16_t block) {
  if (edge < 1 || edge > kRoofMaxEdges) return;
  const Packed p(atr);
  const int16_t c = p.I(0);
  if (c > kRoofStepsPerTable) {
    ShowInfoMsg(kMsgRoofStepCount - kMsgOffset5000);
    return;
  }
  // Angles start at byte 2 and heights at byte 38, four bytes each: row 3 reads bytes 10 and 46. A
  // count of zero or less stores nothing.
  for (int k = 1; k <= c; ++k) {
    const int s = block * kRoofStepsPerTable + k;
    // Rows already stored before the limit stay in force.
    if (s > kRoofMaxSteps) {
      ShowInfoMsg(kMsgRoofStepsBeyond - kMsgOffset5000);
      return;
    }
    TRoofStep& st = w.step[edge][s];
    st.angle = p.F(2 + 4 * (k - 1));
    st.height = EaveHeightAdjust(w, st.angle, p.F(38 + 4 * (k - 1)));
    st.defined = 1;
  }
}

// Brings all eaves to one starting level for the sweep. With eaves at 3 and 4.5, the second edge
// gets a vertical first step at 3, and its own slope begins as step 2 at 4.5.
void RoofLevelEaves(TRoofWork& w) {
  if (w.n < 1) return;
  float lowest = w.step[1][1].height;
  for (int e = 2; e <= w.n; ++e) lowest = std::min(lowest, w.step[e][1].height);
  const float t = std::sqrt(ViewScaleSquared());
  for (int e = 1; e <= w.n; ++e) {
    TRoofStep* s = w.step[e];
    if (s[1].height <= lowest + t) {
      if (w.source[e] == kRoofSlopeSingle) s[1].height = lowest, s[1].defined = 0;
      continue;
    }
    // Runs downward so each row is copied before it is overwritten; the last step drops out.
    for (int k = kRoofMaxSteps; k >= 2; --k) s[k] = s[k - 1];
    s[1] = TRoofStep{kHalfPiF, lowest, 1};
    // MakeFace reads this to leave out the slab of the edge's vertical faces.
    w.verticalFirst[e] = 1;
  }
}

// ---- The roof's identity and outline ------------------------------------------------------

TRoofIdentity RoofIdentityOf(const TEntRec& outline) {
  TRoofIdentity id;
  id.marker = outline.user0 == kRoofMarkerAlt ? kRoofMarkerAlt : kRoofMarker;
  // Only the low 16 bits are kept, so indexes 65536 apart give the same value.
  id.user1 = int16_t(uint16_t(outline.index & 0xFFFF));
  id.user2 = int16_t(uint16_t(2u * outline.layer.offset + outline.layer.page));
  return id;
}

bool RoofOutlineCheck(const TEntRec& outline, TEntRec& out, int16_t& vertices) {
  vertices = 0;
  if (!Reread(outline, out) || out.kind != VXEntPln) return false;
  const int n = PolyvertCountIn(out.file, out.pln.firstVert);
  // The reported count is capped for int16_t, but the range test below uses the full one.
  vertices = int16_t(std::min(n, 32767));
  return n >= 3 && n <= kRoofMaxOutline;
}

int16_t RoofMarkOutline(const TEntRec& outline, const TLglAddr& first, const TLglAddr& second, uint8_t) {
  TEntRec e;
  int16_t n;
  if (!RoofOutlineCheck(outline, e, n)) return 2;
  auto w = std::make_unique<TRoofWork>();
  RoofSlopeTableInit(*w, n, e.pln.base);
  // Thickness and the eave flag must be set before the attributes are read, because
  // EaveHeightAdjust uses both for step table heights.
  w->thickness = RoofThickness(e);
  w->eaveBottom = RoofEaveBottom(e);
  RoofReadEdgeAttrsRaw(e, *w);
  const TRoofIdentity id = RoofIdentityOf(e);
  e.user0 = id.marker, e.user1 = id.user1, e.user2 = id.user2;
  // An outline that cannot be rewritten (another station's layer) is not marked.
  if (!EntUpdate(e)) return 1;
  if (!IsNil(first)) LyrEndLastGroup(first);
  if (!IsNil(second)) LyrEndLastGroup(second);
  return 0;
}
