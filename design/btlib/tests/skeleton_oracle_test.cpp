// Generated one-slope outlines, with and without courtyards, against CGAL's
// straight skeleton: at 45 degrees a skeleton node at offset time t is a roof
// point at height t, so every ridge and hip end must be found in both.
#include <gtest/gtest.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_with_holes_2.h>
#include <CGAL/create_straight_skeleton_from_polygon_with_holes_2.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "btlib.h"
#include "layout_builder.h"

namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Punkt2 = K::Point_2;
using Polygon = CGAL::Polygon_2<K>;
using MitLoechern = CGAL::Polygon_with_holes_2<K>;

struct P3 {
  double x, y, z;
};

// A star-shaped outline with n corners and radii between 0.6 and 1 times r.
RingEcken sternUmriss(std::mt19937& g, int n, double r) {
  std::uniform_real_distribution<double> rad(0.6 * r, r), jitter(-0.3, 0.3);
  RingEcken ring;
  for (int i = 0; i < n; ++i) {
    double w = (i + 0.5 + jitter(g)) * 2 * M_PI / n;
    double q = rad(g);
    ring.push_back(eck(q * std::cos(w), q * std::sin(w)));
  }
  return ring;
}

RingEcken hofRing(double cx, double cy, double r, int n, double phase) {
  RingEcken ring;
  for (int i = n - 1; i >= 0; --i) {  // clockwise
    double w = phase + 2 * M_PI * i / n;
    ring.push_back(eck(cx + r * std::cos(w), cy + r * std::sin(w)));
  }
  return ring;
}

std::vector<P3> skelett(const RingEcken& aussen, const std::vector<RingEcken>& hoefe) {
  Polygon o;
  for (auto& c : aussen) o.push_back(Punkt2(c.x, c.y));
  MitLoechern pwh(o);
  for (auto& h : hoefe) {
    Polygon p;
    for (auto& c : h) p.push_back(Punkt2(c.x, c.y));
    pwh.add_hole(p);
  }
  auto ss = CGAL::create_interior_straight_skeleton_2(pwh);
  std::vector<P3> out;
  for (auto v = ss->vertices_begin(); v != ss->vertices_end(); ++v)
    if (v->is_skeleton())
      out.push_back({CGAL::to_double(v->point().x()), CGAL::to_double(v->point().y()),
                     CGAL::to_double(v->time())});
  return out;
}

std::vector<P3> dachpunkte(const tAusmittlungErgebnis& out) {
  std::vector<P3> p;
  for (int32_t i = 0; i < out.lAnzahl; ++i)
    for (int32_t c = 0; c < out.pFlaechen[i].lAnzahl; ++c) {
      const double* q = out.pFlaechen[i].pPunkte[c];
      if (q[2] > 1e-6) p.push_back({q[0], q[1], q[2]});
    }
  return p;
}

bool gefunden(const P3& a, const std::vector<P3>& in, double scale) {
  for (auto& b : in)
    if (std::fabs(a.x - b.x) <= 1e-6 * scale && std::fabs(a.y - b.y) <= 1e-6 * scale &&
        std::fabs(a.z - b.z) <= 1e-6 * scale)
      return true;
  return false;
}

void vergleichen(const RingEcken& aussen, const std::vector<RingEcken>& hoefe, int fall) {
  const double scale = 1000;
  tAusmittlungEingabe in = eingabeBauen(aussen, hoefe);
  tAusmittlungErgebnis out{};
  ASSERT_EQ(bDachflaechenAusmitteln(&in, &out), 1) << "case " << fall;
  // The layout cuts where the skeleton has an event, and nowhere else: each
  // corner of the outline and of the courtyards starts at most two.
  size_t ecken = aussen.size();
  for (auto& h : hoefe) ecken += h.size();
  EXPECT_LE(size_t(lAusmittlungEbenenLetzterLauf()), 2 * ecken) << "case " << fall;
  std::vector<P3> ours = dachpunkte(out), theirs = skelett(aussen, hoefe);
  ASSERT_FALSE(theirs.empty());
  for (auto& s : theirs)
    EXPECT_TRUE(gefunden(s, ours, scale))
        << "case " << fall << ": skeleton node " << s.x << " " << s.y << " t " << s.z;
  for (auto& s : ours)
    EXPECT_TRUE(gefunden(s, theirs, scale))
        << "case " << fall << ": roof point " << s.x << " " << s.y << " z " << s.z;
  AusmittlungErgebnisFreigeben(&out);
  AusmittlungEingabeFreigeben(&in);
}

TEST(SkeletonOracle, StarOutlines) {
  std::mt19937 g(4711);
  for (int fall = 0; fall < 20; ++fall) {
    BtlibZuruecksetzen();
    vergleichen(sternUmriss(g, 5 + fall % 9, 1000), {}, fall);
  }
}

TEST(SkeletonOracle, StarOutlinesWithCourtyards) {
  std::mt19937 g(815);
  for (int fall = 0; fall < 12; ++fall) {
    BtlibZuruecksetzen();
    std::vector<RingEcken> hoefe = {hofRing(0, 0, 180 + 10 * fall, 4 + fall % 3, 0.1 * fall)};
    vergleichen(sternUmriss(g, 7 + fall % 6, 1000), hoefe, fall);
  }
}

// Large stars, the radius growing with the corners (10 cm a corner), so that
// the spikes keep one shape: every skeleton node is found at 400 and 1,000
// corners too.
TEST(SkeletonOracle, LargeStarOutlines) {
  std::mt19937 g(2027);
  for (int n : {400, 1000}) {
    BtlibZuruecksetzen();
    vergleichen(sternUmriss(g, n, 10.0 * n), {}, n);
  }
}

}  // namespace

namespace {

// An ellipse of 40 by 25 m whose n corners lie up to 2 cm off it.
RingEcken glatterUmriss(int n, unsigned saat) {
  std::mt19937 g(saat);
  std::uniform_real_distribution<double> zittern(-2, 2);
  RingEcken ring;
  for (int i = 0; i < n; ++i) {
    const double w = 2 * M_PI * i / n;
    ring.push_back(eck((4000 + zittern(g)) * std::cos(w), (2500 + zittern(g)) * std::sin(w)));
  }
  return ring;
}

double planFlaeche(const double (*p)[3], int n) {
  double s = 0;
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    s += p[i][0] * p[j][1] - p[j][0] * p[i][1];
  }
  return s / 2;
}

// Smooth outlines of 400 and 1,000 short sides: the faces cover the plan
// without a gap or an overlap (their plan areas sum to the outline's).
TEST(SkeletonOracle, SmoothOutlinesLoseNothing) {
  for (int n : {400, 1000}) {
    BtlibZuruecksetzen();
    const RingEcken u = glatterUmriss(n, unsigned(n));
    tAusmittlungEingabe in = eingabeBauen(u);
    tAusmittlungErgebnis out{};
    ASSERT_EQ(bDachflaechenAusmitteln(&in, &out), 1) << n;
    double soll = 0;
    for (size_t i = 0; i < u.size(); ++i) {
      const auto& a = u[i];
      const auto& b = u[(i + 1) % u.size()];
      soll += (a.x * b.y - b.x * a.y) / 2;
    }
    double ist = 0;
    for (int32_t f = 0; f < out.lAnzahl; ++f)
      ist += planFlaeche(out.pFlaechen[f].pPunkte, out.pFlaechen[f].lAnzahl);
    EXPECT_NEAR(ist, soll, 1e-6 * soll) << n;
    AusmittlungErgebnisFreigeben(&out);
    AusmittlungEingabeFreigeben(&in);
  }
}

}  // namespace

namespace {

// Large outlines: jagged stars whose radius grows with the corners (1,000
// and 2,000 corners with a courtyard) and stars of 40 m whose spikes grow
// sharp (400 corners, 1,000 with a courtyard): every skeleton node is found,
// and no roof point beside them. AD_BTLIB_ORACLE_CASE runs one case alone
// (its number). About 10 s in all.
TEST(SkeletonOracle, VeryLargeStarOutlines) {
  struct Fall {
    int nummer, ecken;
    double radius, hof;  // centimetres; no courtyard when 0
  };
  const Fall faelle[] = {
      {401, 400, 4000, 0}, {1001, 1000, 10000, 2000}, {1003, 1000, 4000, 800}, {2001, 2000, 20000, 4000}};
  const char* nur = getenv("AD_BTLIB_ORACLE_CASE");
  for (const Fall& f : faelle) {
    if (nur && std::to_string(f.nummer) != nur) continue;
    std::mt19937 g(unsigned(f.nummer));
    BtlibZuruecksetzen();
    std::vector<RingEcken> hoefe;
    if (f.hof > 0) hoefe.push_back(hofRing(0, 0, f.hof, 6, 0.3));
    vergleichen(sternUmriss(g, f.ecken, f.radius), hoefe, f.nummer);
  }
}

}  // namespace

namespace {

// Stars of 40 m with 2,000 corners and a courtyard: their spikes end in
// nodes where three planes meet at a flat angle, and a level cut for an
// event elsewhere may pass just below such a node, leaving corners of two
// faces within 0.01 beside the node of three (case 2005 lost its node to
// one of them; 2004 bent a hip by 0.02 mm while every level cut the whole
// piece). About 10 s.
// Under the address sanitizer each of these outlines takes a minute or more
// (the skeleton's own computation with it): the sanitized build keeps the one
// case that showed the fault, the plain build runs both.
#if defined(__SANITIZE_ADDRESS__)
constexpr unsigned kGrosseSterne[] = {2005u};
#else
constexpr unsigned kGrosseSterne[] = {2003u, 2004u, 2005u};
#endif
TEST(SkeletonOracle, SharpLargeStarsWithCourtyards) {
  for (unsigned saat : kGrosseSterne) {
    std::mt19937 g(saat);
    BtlibZuruecksetzen();
    vergleichen(sternUmriss(g, 2000, 4000), {hofRing(0, 0, 800, 6, 0.3)}, int(saat));
  }
}

}  // namespace
namespace {

// Smooth ellipses of 1,000 sides (corners up to 2 cm off the curve): three
// sides in a row meet with a determinant of about 1e-7, and a short side
// between them must still run out where its neighbours meet. Seed 1001 was
// refused (a side turned round past its end and the faces over it
// overlapped); 1002 and 1003 match the skeleton node for node. About 5 s.
TEST(SkeletonOracle, SmoothLargeOutlinesRunTheirShortSidesOut) {
  {
    BtlibZuruecksetzen();
    const RingEcken u = glatterUmriss(1000, 1001);
    tAusmittlungEingabe in = eingabeBauen(u);
    tAusmittlungErgebnis out{};
    ASSERT_EQ(bDachflaechenAusmitteln(&in, &out), 1);
    double soll = 0, ist = 0;
    for (size_t i = 0; i < u.size(); ++i) {
      const auto &a = u[i], &b = u[(i + 1) % u.size()];
      soll += (a.x * b.y - b.x * a.y) / 2;
    }
    for (int32_t f = 0; f < out.lAnzahl; ++f)
      ist += planFlaeche(out.pFlaechen[f].pPunkte, out.pFlaechen[f].lAnzahl);
    EXPECT_NEAR(ist, soll, 1e-6 * soll);
    EXPECT_EQ(out.lAnzahl, 1000);
    AusmittlungErgebnisFreigeben(&out);
    AusmittlungEingabeFreigeben(&in);
  }
  // The node-for-node comparisons of four ellipses, the one above among
  // them (1000 left two hips 0.3 and 0.4 mm off the skeleton and 1001 one
  // while every level cut the whole piece and placed its nearly straight
  // corners along their bisectors anew): the plain build only (under the
  // address sanitizer they take minutes; the ellipse above runs the same
  // code).
#if !defined(__SANITIZE_ADDRESS__)
  for (unsigned saat : {1000u, 1001u, 1002u, 1003u}) {
    BtlibZuruecksetzen();
    vergleichen(glatterUmriss(1000, saat), {}, int(saat));
  }
#endif
}

}  // namespace
