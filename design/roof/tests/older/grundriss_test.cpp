// The plan look-ups of roof faces and the ground-plan body with its axis
// symbol, in world coordinates of the element pools.
#include <cmath>
#include <set>
#include <vector>

#include "dach_modell.h"
#include "grundriss.h"
#include "ini_fixture.h"
#include "roofgen.h"

namespace {

struct Pools;
bool AlongSide(const Pools& p, const DACH_Struktur* d, int32_t side);

struct Pools {
  int32_t en = 0, kn = 0;
  tPolyElement* e = nullptr;
  tPolyKoor* k = nullptr;
  ~Pools() { PolyElementeFreigeben(&kn, &k, &en, &e); }
  // The corners of element i in world coordinates (both ends of each entry).
  std::vector<std::array<double, 3>> Ecken(int32_t i) const {
    std::vector<std::array<double, 3>> v;
    const tPolyElement& el = e[i];
    for (int32_t j = 0; j < el.lAnzahlPunkte; ++j)
      for (const double* p : {k[el.lErsterPunkt + j].tPunkt1, k[el.lErsterPunkt + j].tPunkt2}) {
        std::array<double, 3> w{};
        GeoPunktTransformieren(p, &el.tTrans, w.data());
        v.push_back(w);
      }
    return v;
  }
};

// The marker: a 2 cm slab on the outer side of the side's wall line, the
// body's depth high.
bool AlongSide(const Pools& p, const DACH_Struktur* d, int32_t side) {
  const Konturseite& a = d->Konturseiten[side];
  const Konturseite& b = d->Konturseiten[(side + 1) % d->AnzahlKonturseiten];
  const double l = std::hypot(b.X - a.X, b.Y - a.Y), ux = (b.X - a.X) / l, uy = (b.Y - a.Y) / l;
  for (const auto& c : p.Ecken(1)) {
    const double t = (c[0] - a.X) * ux + (c[1] - a.Y) * uy;
    const double rechts = (c[0] - a.X) * uy - (c[1] - a.Y) * ux;
    if (t < -1e-6 || t > l + 1e-6 || rechts < -1e-6 || rechts > 2 + 1e-6 || c[2] > 1e-6 || c[2] < -300 - 1e-6)
      return false;
  }
  return true;
}

class GroundPlanTest : public OlderIniTest {
 protected:
  void TearDown() override {
    if (roof_) Dach32FreeHandle(&roof_);
    OlderIniTest::TearDown();
  }
  DACH_Struktur* Roof(std::vector<float> xy) {
    if (roof_) Dach32FreeHandle(&roof_);
    EXPECT_EQ(Dach32CreateHandle(int32_t(xy.size() / 2), xy.data(), &roof_), 1);
    return roof_;
  }
  DACH_Struktur* roof_ = nullptr;
};

TEST_F(GroundPlanTest, BodyMarkerAndAxisSymbol) {
  // Lowest corner (100, 200) cm.
  DACH_Struktur* d = Roof({1, 2, 11, 2, 11, 10, 1, 10});
  Pools p;
  int32_t err = 0;
  GrundrissKoerperErzeugen(300, -300, d, &p.kn, &p.k, &p.en, &p.e, &err);
  ASSERT_EQ(err, 0);
  ASSERT_EQ(p.en, 6);  // body, marker, two arrows, two letters
  // The body stands on the plan corners, 300 deep: from z = 0 down to -300.
  std::set<std::pair<long, long>> plan;
  for (const auto& c : p.Ecken(0)) {
    plan.insert({std::lround(c[0]), std::lround(c[1])});
    EXPECT_TRUE(std::fabs(c[2]) < 1e-6 || std::fabs(c[2] + 300) < 1e-6) << c[2];
  }
  EXPECT_EQ(plan, (std::set<std::pair<long, long>>{{100, 200}, {1100, 200}, {1100, 1000}, {100, 1000}}));
  EXPECT_TRUE(AlongSide(p, d, 0));
  // Arrows start at (-50, 50), letters at (200, 50) and (-50, 300), all at -300.
  const double ursprung[4][3] = {{-50, 50, -300}, {-50, 50, -300}, {200, 50, -300}, {-50, 300, -300}};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(p.e[2 + i].tTrans.dT[j], ursprung[i][j], 1e-9) << i << " " << j;
  // The arrows point along x and along y: their tips 200 from the origin.
  auto spitze = [&](int32_t i) {
    std::array<double, 3> best{};
    double weit = -1;
    for (const auto& c : p.Ecken(i))
      if (std::hypot(c[0] + 50, c[1] - 50) > weit) weit = std::hypot(c[0] + 50, c[1] - 50), best = c;
    return best;
  };
  EXPECT_NEAR(spitze(2)[0], 150, 1e-6);
  EXPECT_NEAR(spitze(2)[1], 50, 1e-6);
  EXPECT_NEAR(spitze(3)[0], -50, 1e-6);
  EXPECT_NEAR(spitze(3)[1], 250, 1e-6);
}

TEST_F(GroundPlanTest, CurrentSideIsClampedAndTwoSidesGiveNoBody) {
  DACH_Struktur* d = Roof({0, 0, 10, 0, 10, 8, 0, 8});
  struct Fall {
    int32_t seite, erwartet;
  } faelle[] = {{-3, 0}, {2, 2}, {4, 3}, {99, 3}};
  for (const Fall& f : faelle) {
    d->AktiveKonturseite = f.seite;
    Pools p;
    int32_t err = 0;
    GrundrissKoerperErzeugen(300, -300, d, &p.kn, &p.k, &p.en, &p.e, &err);
    ASSERT_EQ(err, 0);
    EXPECT_TRUE(AlongSide(p, d, f.erwartet)) << f.seite;
  }
  // Two sides: no body.
  d->AnzahlKonturseiten = 2;
  Pools p;
  int32_t err = 0;
  GrundrissKoerperErzeugen(300, -300, d, &p.kn, &p.k, &p.en, &p.e, &err);
  d->AnzahlKonturseiten = 4;
  EXPECT_EQ(err, 1);
  EXPECT_EQ(p.en, 0);
}

TEST_F(GroundPlanTest, LettersAndFaceLookUps) {
  Pools p;
  ASSERT_NE(pBuchstabenElement(51, 'x', 60, 60, 10, 15, &p.en, &p.e, &p.kn, &p.k), nullptr);
  ASSERT_NE(pBuchstabenElement(51, 'Q', 60, 60, 10, 15, &p.en, &p.e, &p.kn, &p.k), nullptr);
  EXPECT_EQ(p.e[0].lAnzahlPunkte, 12);
  EXPECT_EQ(p.e[1].lAnzahlPunkte, 8);  // anything but X is a Y

  // A hip roof: a point on a ridge belongs to the first face
  // holding it; heights straight above plan points.
  DACH_Struktur* d = Roof({0, 0, 10, 0, 10, 8, 0, 8});
  ASSERT_EQ(BerechneDasDachNeu(d, 0), 1);
  EXPECT_EQ(lDachflaecheZuPunkt(500, -40, d), 0);
  EXPECT_EQ(lDachflaecheZuPunkt(-5000, 0, d), -1);
  const int32_t f = lDachflaecheZuPunkt(500, 100, d);
  ASSERT_GE(f, 0);
  const double q[2] = {500, 100};
  double z[3] = {};
  ASSERT_EQ(bPunktAufDachflaecheSenkrecht(q, f, d, z), 1);
  const double q2[2] = {500, 200};
  double z2[3] = {};
  ASSERT_EQ(bPunktAufDachflaecheSenkrecht(q2, f, d, z2), 1);
  // 100 cm further up the slope.
  EXPECT_NEAR(z2[2] - z[2], 100 * std::tan(d->Eindeckung->Flaechen[f].Neigung * M_PI / 180), 1e-6);
  EXPECT_EQ(bPunktAufDachflaecheSenkrecht(q, 99, d, z), 0);
  // A point on an edge shared by two faces belongs to the lower index.
  std::vector<int32_t> bei;
  const int32_t n = d->Eindeckung->AnzahlFlaechen;
  for (int32_t i = 0; i < n; ++i) {
    tPolyListe l{};
    int32_t err = 0;
    DachFlaecheAlsPolyListe(i, d, &l, &err);
    const double m[2] = {500, 400};  // on the ridge
    if (bPunktInOderAufPoly(m, &l, 1e-6) == 1) bei.push_back(i);
    PolyListeFreigeben(&l);
  }
  ASSERT_EQ(bei.size(), 2u);
  EXPECT_EQ(lDachflaecheZuPunkt(500, 400, d), bei[0]);
}

}  // namespace
