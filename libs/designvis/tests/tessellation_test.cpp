// Tessellation of plan polygons with holes, checked against Clipper's area
// and outline of the same region.
#include <gtest/gtest.h>

#include <clipper.hpp>
#include <cmath>
#include <vector>

#include "libs/designvis/include/designvis.h"

namespace {

using Ring = std::vector<std::pair<double, double>>;

// What one tessellation yields, reduced to the figures that can be compared with Oracle.
// wordsRight starts true and stays true only while each output point agrees with the input points
// its user pointers lead back to.
struct Outcome {
  bool ok = false;
  double area = 0;       // sum of the triangles
  double outline = 0;    // length of the flagged edges
  int made = 0;          // points the tessellator made
  bool wordsRight = true;
};

// Input point i of contour c carries the address of its entry in `words`.
Outcome Tessellate(const std::vector<Ring>& contours, std::vector<std::vector<int>>* words) {
  Outcome o;
  words->assign(contours.size(), {});
  // One buffer, sized for the longest contour, serves every contour in turn. That works only
  // because BeginPolygon and AddHolePolygon read the points during the call, which
  // ContoursAreReadDuringTheCall checks.
  TesselPunkt* buf = nullptr;
  size_t most = 0;
  for (const Ring& r : contours) most = std::max(most, r.size());
  EXPECT_NE(AllocateTesselPol(int32_t(most), &buf), 0);
  for (size_t c = 0; c < contours.size(); ++c) {
    (*words)[c].resize(contours[c].size());
    // The entries must have their final number before their addresses are handed out, since a
    // later resize could move them and leave the user pointers dangling.
    for (size_t i = 0; i < contours[c].size(); ++i) {
      // The entry's value, set next, packs contour and index as c * 1000 + i, so a contour must
      // stay below 1000 points. Point 3 of contour 2 becomes 2003.
      buf[i] = {float(contours[c][i].first), float(contours[c][i].second), 0, &(*words)[c][i]};
      (*words)[c][i] = int(c * 1000 + i);
    }
    int32_t n = int32_t(contours[c].size());
    // Contour 0 is the outline and has to be begun before a hole can be added to it.
    if (c == 0)
      EXPECT_NE(BeginPolygon(n, 0, 0, buf), 0);
    else
      EXPECT_NE(AddHolePolygon(n, buf), 0);
  }
  int32_t np = 0, nt = 0;
  TesselAusgabePunkt* pts = nullptr;
  TesselDreieck* tris = nullptr;
  o.ok = EndPolygon(&np, &pts, &nt, &tris) != 0;
  // Undoes the packing: 2003 gives 2003 / 1000 = 2 and 2003 % 1000 = 3, hence contours[2][3].
  auto word = [&](const void* w) {
    const int v = *static_cast<const int*>(w);
    return contours[size_t(v / 1000)][size_t(v % 1000)];
  };
  for (int32_t i = 0; i < np; ++i) {
    const TesselAusgabePunkt& p = pts[i];
    if (p.user) {
      auto q = word(p.user);
      o.wordsRight = o.wordsRight && std::fabs(q.first - p.x) < 1e-4 && std::fabs(q.second - p.y) < 1e-4;
    } else {
      ++o.made;
      // A made point lies at p1 + t (p2 - p1) of its edge's ends.
      auto a = word(p.user1), b = word(p.user2);
      double x = a.first + p.t * (b.first - a.first), y = a.second + p.t * (b.second - a.second);
      o.wordsRight = o.wordsRight && std::fabs(x - p.x) < 1e-3 && std::fabs(y - p.y) < 1e-3;
    }
  }
  for (int32_t t = 0; t < nt; ++t) {
    const TesselAusgabePunkt* v[3];
    for (int k = 0; k < 3; ++k) v[k] = &pts[tris[t].vertex[k]];
    // Half the cross product of two sides, positive for counter-clockwise order: (0,0), (10,0),
    // (10,10) gives (10 * 10 - 10 * 0) / 2 = 50.
    double a = ((v[1]->x - v[0]->x) * (v[2]->y - v[0]->y) - (v[2]->x - v[0]->x) * (v[1]->y - v[0]->y)) / 2;
    EXPECT_GE(a, -1e-6) << "triangles are counter-clockwise";
    o.area += a;
    // Edge k runs from vertex k to vertex (k + 1) % 3, so edge 2 closes the triangle. An inner
    // edge flagged by mistake would make the sum longer than Clipper's outline.
    for (int k = 0; k < 3; ++k)
      if (tris[t].edge[k]) o.outline += std::hypot(v[(k + 1) % 3]->x - v[k]->x, v[(k + 1) % 3]->y - v[k]->y);
  }
  DeallocateTesselPntsAndTris(&pts, &tris);
  EXPECT_EQ(pts, nullptr);
  EXPECT_EQ(tris, nullptr);
  DeallocateTesselPol(&buf);
  EXPECT_EQ(buf, nullptr);
  return o;
}

// Clipper's region: the outline less the union of the holes.
void Oracle(const std::vector<Ring>& contours, double* area, double* outline) {
  // Clipper works on integers, so coordinates are scaled to steps of 0.0001. Lengths are divided
  // by s afterwards and areas by s * s.
  const double s = 1e4;
  auto path = [&](const Ring& r) {
    ClipperLib::Path p;
    for (auto [x, y] : r) p.push_back({ClipperLib::cInt(std::llround(x * s)), ClipperLib::cInt(std::llround(y * s))});
    return p;
  };
  ClipperLib::Clipper c;
  c.AddPath(path(contours[0]), ClipperLib::ptSubject, true);
  for (size_t i = 1; i < contours.size(); ++i) c.AddPath(path(contours[i]), ClipperLib::ptClip, true);
  ClipperLib::Paths out;
  // With the non-zero rule, holes of the same direction that overlap act as their union. The
  // "overlapping holes" case removes 16 + 16 - 4 = 28 and leaves 72; an even-odd rule would give
  // the shared 4 back.
  c.Execute(ClipperLib::ctDifference, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  *area = 0;
  *outline = 0;
  // Clipper gives hole rings a negative area, so the sum is the net area, while the lengths of all
  // rings add up. "hole inside" gives 100 - 4 = 96 and 40 + 8 = 48.
  for (const auto& p : out) {
    *area += ClipperLib::Area(p) / (s * s);
    for (size_t i = 0; i < p.size(); ++i) {
      const auto& a = p[i];
      const auto& b = p[(i + 1) % p.size()];
      *outline += std::hypot(double(b.X - a.X), double(b.Y - a.Y)) / s;
    }
  }
}

Ring Rect(double x0, double y0, double x1, double y1, bool clockwise = false) {
  Ring r{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  if (clockwise) std::reverse(r.begin(), r.end());
  return r;
}

// Gives 2n points counter-clockwise, pi / n apart, with r1 at even and r0 at odd indexes.
Ring Star(double cx, double cy, double r0, double r1, int n) {
  Ring r;
  for (int i = 0; i < 2 * n; ++i) {
    double a = 3.14159265358979 * i / n, rr = i % 2 ? r0 : r1;
    r.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
  }
  return r;
}

TEST(DesignVisTessellation, RegionAndOutlineMatchClipper) {
  struct Case {
    const char* name;
    std::vector<Ring> contours;
    bool makesPoints;
  } cases[] = {
      {"square", {Rect(0, 0, 10, 10)}, false},
      {"clockwise outline", {Rect(0, 0, 10, 10, true)}, false},
      {"hole inside", {Rect(0, 0, 10, 10), Rect(2, 2, 4, 4, true)}, false},
      {"hole given counter-clockwise", {Rect(0, 0, 10, 10), Rect(2, 2, 4, 4, false)}, false},
      {"two holes", {Rect(0, 0, 10, 10), Rect(1, 1, 3, 3, true), Rect(6, 6, 9, 8, true)}, false},
      {"hole crossing the outline", {Rect(0, 0, 10, 10), Rect(8, 2, 12, 4)}, true},
      {"hole across the whole outline", {Rect(0, 0, 10, 10), Rect(-1, 4, 11, 6)}, true},
      {"overlapping holes", {Rect(0, 0, 10, 10), Rect(2, 2, 6, 6), Rect(4, 4, 8, 8)}, true},
      {"hole covering everything", {Rect(0, 0, 10, 10), Rect(-1, -1, 11, 11)}, false},
      {"star with a star hole", {Star(0, 0, 4, 10, 7), Star(0.5, 0, 1, 3, 5)}, false},
      {"L shape with a crossing hole", {{{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}, Rect(2, 3, 6, 5)}, true},
  };
  for (const Case& c : cases) {
    std::vector<std::vector<int>> words;
    Outcome o = Tessellate(c.contours, &words);
    double area = 0, outline = 0;
    Oracle(c.contours, &area, &outline);
    EXPECT_TRUE(o.ok) << c.name;
    // The added 1 keeps a usable tolerance when the expected area is 0, as with the hole covering
    // everything.
    EXPECT_NEAR(o.area, area, 1e-3 * (1 + area)) << c.name;
    EXPECT_NEAR(o.outline, outline, 1e-3 * (1 + outline)) << c.name;
    EXPECT_TRUE(o.wordsRight) << c.name;
    EXPECT_EQ(o.made > 0, c.makesPoints) << c.name;
  }
}

TEST(DesignVisTessellation, ContoursAreReadDuringTheCall) {
  TesselPunkt* buf = nullptr;
  ASSERT_NE(AllocateTesselPol(4, &buf), 0);
  Ring outline = Rect(0, 0, 10, 10), hole = Rect(2, 2, 4, 4, true);
  for (int i = 0; i < 4; ++i) buf[i] = {float(outline[size_t(i)].first), float(outline[size_t(i)].second), 0, nullptr};
  ASSERT_NE(BeginPolygon(4, 0, 0, buf), 0);
  for (int i = 0; i < 4; ++i) buf[i] = {float(hole[size_t(i)].first), float(hole[size_t(i)].second), 0, nullptr};
  ASSERT_NE(AddHolePolygon(4, buf), 0);
  for (int i = 0; i < 4; ++i) buf[i] = {1e6f, 1e6f, 0, nullptr};  // overwritten afterwards
  int32_t np = 0, nt = 0;
  TesselAusgabePunkt* pts = nullptr;
  TesselDreieck* tris = nullptr;
  ASSERT_NE(EndPolygon(&np, &pts, &nt, &tris), 0);
  // No point is made, so the 4 + 4 input points come back. A region of 8 corners with one hole
  // splits into 8 + 2 * 1 - 2 = 8 triangles.
  EXPECT_EQ(np, 8);
  EXPECT_EQ(nt, 8);
  DeallocateTesselPntsAndTris(&pts, &tris);
  DeallocateTesselPol(&buf);
}

TEST(DesignVisTessellation, FailuresAndNullsAreSafe) {
  // Starting at 1 shows that the failing EndPolygon really resets np.
  int32_t np = 1, nt = 1;
  TesselAusgabePunkt* pts = nullptr;
  TesselDreieck* tris = nullptr;
  EXPECT_EQ(EndPolygon(&np, &pts, &nt, &tris), 0);  // nothing begun
  EXPECT_EQ(np, 0);
  EXPECT_EQ(AddHolePolygon(3, nullptr), 0);
  TesselPunkt two[2] = {};
  EXPECT_EQ(BeginPolygon(2, 0, 0, two), 0);
  TesselPunkt bad[3] = {{0, 0, 0, nullptr}, {NAN, 0, 0, nullptr}, {1, 1, 0, nullptr}};
  // BeginPolygon accepts the NaN coordinate; the failure only shows in EndPolygon, which must
  // leave pts null.
  ASSERT_NE(BeginPolygon(3, 0, 0, bad), 0);
  EXPECT_EQ(EndPolygon(&np, &pts, &nt, &tris), 0);
  EXPECT_EQ(pts, nullptr);
  DeallocateTesselPntsAndTris(nullptr, nullptr);
  DeallocateTesselPntsAndTris(&pts, &tris);
  DeallocateTesselPol(nullptr);
  TesselPunkt* none = nullptr;
  DeallocateTesselPol(&none);
  EXPECT_EQ(AllocateTesselPol(0, &none), 0);
  EXPECT_EQ(none, nullptr);
}

}  // namespace
