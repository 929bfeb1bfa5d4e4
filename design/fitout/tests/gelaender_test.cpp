// The railing object: class by style, the block's values, bands along the
// railing path with their mitres, posts, arc pieces and the railing path cut
// at the profile's kinks.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <cstring>
#include <string>

#include "design/fitout/include/treppe.h"
#include "fitout_fixture.h"
#include "gelaender.h"
#include "railing_fixture.h"
#include "stairs_intern.h"

using namespace fitout;

namespace {

constexpr double kPi = 3.141592653589793;

// A railing path of straight plan pieces (x, y) with the heights at their
// corners as the profile over the stations.
void Pfad(TreppenKurve* k, std::initializer_list<std::array<double, 3>> punkte) {
  const auto* p = punkte.begin();
  const int n = static_cast<int>(punkte.size());
  ASSERT_EQ(k->SegmenteAnlegen(n - 1), 1);
  for (int i = 0; i + 1 < n; ++i)
    ASSERT_EQ(k->GeradeSetzen(i, Strecke2D(p[i][0], p[i][1], p[i + 1][0], p[i + 1][1])), 1);
  ASSERT_EQ(k->StufenAnlegen(1), 1);
  ASSERT_EQ(k->ProfilAnlegen(n), 1);
  double s = 0;
  for (int i = 0; i < n; ++i) {
    if (i > 0) s += std::hypot(p[i][0] - p[i - 1][0], p[i][1] - p[i - 1][1]);
    k->ProfilPunktSetzen(i, s, p[i][2]);
  }
}

}  // namespace

TEST(RailingModel, ClassByStyle) {
  struct Case {
    int32_t stil, code;
    double sockel, knick;
  } cases[] = {{0, 8, 0, 0},   {8, 8, 0, 0},    {9, 9, 6, 20}, {10, 10, 6, 20},
               {11, 11, 6, 20}, {12, 0, 0, 0},  {-1, 0, 0, 0}};
  for (const Case& c : cases) {
    auto g = GelaenderAnlegen(Block(c.stil));
    ASSERT_TRUE(g) << c.stil;
    EXPECT_EQ(g->Klasse(), c.code) << c.stil;
    EXPECT_EQ(g->Sockel(), c.sockel) << c.stil;
    EXPECT_EQ(g->Knicktoleranz(), c.knick) << c.stil;
    EXPECT_EQ(g->Modus(), 1);
    g->SetzeKnickToleranz(3);
    EXPECT_EQ(g->Knicktoleranz(), c.knick > 0 ? 3 : c.knick) << c.stil;
  }
  // Style 12 builds nothing and reports success.
  auto g = GelaenderAnlegen(Block(12));
  Pool pool;
  EXPECT_EQ(g->ErzeugeGelaender(1, 4, 17.5, 28, pool.P()), 1);
  EXPECT_EQ(g->ErzeugeWange(1, 20, 5, 0, 17.5, 28, 1, pool.P()), 1);
  EXPECT_EQ(pool.elemCount, 0);
  g->SetzeMassivModus();
  EXPECT_EQ(g->Modus(), 0);
  // The block's own copy carries the class code.
  EXPECT_EQ(g->Block().lArt, 0);
}

class RailingPostTest : public FitoutTest {};

TEST_F(RailingPostTest, NewelPostNameBecomesAFileInThePostFolder) {
  TREPPE_GELAENDER g = Block(8, 5);
  std::memcpy(g.cPfostenName, "Kugel", 6);
  auto r = GelaenderAnlegen(g);
  ASSERT_NE(r->PfostenPfad(), nullptr);
  EXPECT_NE(std::string(r->PfostenPfad()).find("/Pfosten/Kugel.OVO"), std::string::npos);
  // A stored name holding a separator, or filling its 12 bytes without an
  // end, is never joined into a path outside the folder.
  std::memcpy(g.cPfostenName, "../../etc/x", 12);
  EXPECT_EQ(GelaenderAnlegen(g)->PfostenPfad(), nullptr);
  std::memset(g.cPfostenName, 'a', sizeof g.cPfostenName);
  auto voll = GelaenderAnlegen(g);
  ASSERT_NE(voll->PfostenPfad(), nullptr);
  EXPECT_NE(std::string(voll->PfostenPfad()).find("/aaaaaaaaaaaa.OVO"), std::string::npos);
  // An object post without a file makes no post and no failure.
  TreppenKurve k;
  Pfad(&k, {{0, 0, 0}, {200, 0, 100}});
  {
    Pool pool;
    EXPECT_EQ(GelaenderAnlegen(Block(8, 5))->ErzeugePfostenReihe(k, 1, 6, 0, pool.P()), 1);
    EXPECT_EQ(pool.elemCount, 0);
  }
  // With one, the object elements name it.
  Pool mit;
  std::memcpy(g.cPfostenName, "Kugel", 6);
  ASSERT_EQ(GelaenderAnlegen(g)->ErzeugePfostenReihe(k, 1, 6, 0, mit.P()), 1);
  ASSERT_EQ(mit.Count(145), 2);
  EXPECT_NE(std::string(mit.elems[0].cName).find("Kugel.OVO"), std::string::npos);
}

TEST(RailingModel, BandPiecesAndMitres) {
  // A flight rising 100 over 200, then a landing straight on in plan.
  TreppenKurve k;
  Pfad(&k, {{0, 0, 0}, {200, 0, 100}, {300, 0, 100}});
  GelaenderStuecke teile;
  ASSERT_EQ(GelaenderBase::HandlaufAbschnitte(0, k, 6, &teile), 1);
  ASSERT_EQ(teile.n, 2);
  const double pitch = std::atan2(100, 200) * 180 / kPi;
  EXPECT_NEAR(teile.p[0].neigung, -pitch, 1e-9);  // rising pieces count downward
  EXPECT_NEAR(teile.p[0].hoehe, 6 / std::cos(pitch * kPi / 180), 1e-9);
  EXPECT_NEAR(teile.p[0].a[2], -teile.p[0].hoehe / 2, 1e-9);
  EXPECT_EQ(teile.p[0].mitNaechstem, 1);
  EXPECT_EQ(teile.p[1].mitVorigem, 1);
  EXPECT_NEAR(teile.p[0].b[0], 200, 1e-9);
  // Mitred, the flight's end moves on along the flight by the half-angle
  // correction and the landing starts there.
  const double h0 = teile.p[0].hoehe;
  ASSERT_EQ(GelaenderBase::HandlaufAbschnitte(1, k, 6, &teile), 1);
  const double p = pitch * kPi / 180, shift = std::tan(p / 2) * 3;
  EXPECT_NEAR(teile.p[0].b[0], 200 + shift * std::cos(p), 1e-9);
  EXPECT_NEAR(teile.p[0].b[2], 100 - h0 / 2 + shift * std::sin(p), 1e-9);
  EXPECT_EQ(std::memcmp(teile.p[0].b, teile.p[1].a, sizeof teile.p[0].b), 0);

  // One band of two boxes with end cuts that follow each other.
  auto g = GelaenderAnlegen(Block());
  {
    Pool pool;
    GelaenderStuecke keep;
    ASSERT_EQ(g->ErzeugeHandlauf(k, 1, 5, 1, 5, 6, 90, 1, &keep, pool.P()), 1);
    EXPECT_EQ(pool.Count(5), 2);
    ASSERT_EQ(keep.n, 2);
    EXPECT_NEAR(keep.p[1].a[2], 90 + teile.p[1].a[2], 1e-9);  // kept at model heights
  }
  Pool rund;
  ASSERT_EQ(g->ErzeugeHandlauf(k, 1, 5, 2, 5, 6, 90, 0, nullptr, rund.P()), 1);
  EXPECT_EQ(rund.Count(5), 2);
}

TEST(RailingModel, PostRows) {
  TreppenKurve gerade, knick;
  Pfad(&gerade, {{0, 0, 0}, {200, 0, 100}, {300, 0, 100}});
  Pfad(&knick, {{0, 0, 0}, {200, 0, 100}, {200, 100, 100}});
  struct Case {
    const char* what;
    TreppenKurve* path;
    int32_t kind;
    double width;
    int32_t code, posts;
  } cases[] = {
      {"collinear: start and end post", &gerade, 1, 6, 4, 2},
      {"bend in plan: a corner post", &knick, 1, 6, 4, 3},
      {"round posts", &knick, 2, 6, 144, 3},
      {"post kind 6: none", &knick, 6, 6, 4, 0},
      {"square post 0.05 wide: none", &knick, 1, 0.05, 4, 0},
  };
  for (const Case& c : cases) {
    TREPPE_GELAENDER b = Block(8, c.kind);
    b.dPfostenTiefe = c.width;
    auto g = GelaenderAnlegen(b);
    Pool pool;
    ASSERT_EQ(g->ErzeugePfostenReihe(*c.path, 1, 6, 0, pool.P()), 1) << c.what;
    EXPECT_EQ(pool.Count(c.code), c.posts) << c.what;
    EXPECT_EQ(pool.elemCount, c.posts) << c.what;
  }
  // The start post stands upright on the path, half its width forward.
  auto g = GelaenderAnlegen(Block());
  Pool pool;
  ASSERT_EQ(g->ErzeugePfostenReihe(gerade, 1, 6, 0, pool.P()), 1);
  double box[6];
  int32_t error = 0;
  int32_t one = 1;
  PolyElementeAusdehnung(&one, &pool.elems, &pool.koorCount, &pool.koor, box, &error);
  ASSERT_EQ(error, 0);
  EXPECT_NEAR((box[0] + box[3]) / 2, 3, 1e-9);
  // Its foot lies at the band's lowered start height.
  EXPECT_NEAR(box[2], -3 / std::cos(std::atan2(100, 200)), 1e-9);
  EXPECT_GT(box[5], 90);
}

TEST(RailingModel, JointPostsBetweenBands) {
  TreppenKurve k;
  Pfad(&k, {{0, 0, 0}, {200, 0, 100}, {300, 0, 100}});
  auto g = GelaenderAnlegen(Block());
  Pool pool;
  EXPECT_EQ(g->ErzeugeKnickpfosten(k, pool.P()), 1);  // no bands yet: nothing
  EXPECT_EQ(pool.elemCount, 0);
  GelaenderStuecke profil;
  ASSERT_EQ(GelaenderBase::HandlaufAbschnitte(0, k, 6, &profil), 1);
  TreppenKurve h;
  ASSERT_EQ(h.Kopieren(k), 1);
  ASSERT_EQ(GelaenderBase::HoehenProfil(profil.p, profil.n, 10, &h), 1);
  EXPECT_EQ(h.ProfilAnzahl(), 4);
  EXPECT_NEAR(h.ProfilPunkt(3)[0], 200 + 100 + 20, 1e-9);
  EXPECT_EQ(GelaenderBase::HoehenProfil(profil.p, 0, 10, &h), 0);
}

TEST(RailingModel, ArcPieces) {
  // An arc 30 long (radius 30 / (pi / 2), a quarter) after a straight.
  TreppenKurve k;
  ASSERT_EQ(k.SegmenteAnlegen(2), 1);
  ASSERT_EQ(k.GeradeSetzen(0, Strecke2D(0, 0, 10, 0)), 1);
  ASSERT_EQ(k.BogenSetzenAus(1, Strecke2D(10, 0, 20, 0), 60 / kPi, 1.5 * kPi), 1);
  ASSERT_NEAR(k.dSegmentLaenge(1), 30, 1e-9);
  auto g = GelaenderAnlegen(Block());
  Pool pool;
  EXPECT_EQ(g->ErzeugeBogenstueck(1, 5, 5, 6, 1, k, 90, 20, pool.P()), 0);
  ASSERT_EQ(pool.Count(5), 11);
  EXPECT_EQ(pool.elems[0].lMerkmal2, 1);
  EXPECT_EQ(pool.elems[5].lMerkmal2, 0);
  EXPECT_EQ(pool.elems[10].lMerkmal2, 1);
  EXPECT_EQ(g->ErzeugeBogenstueck(1, 5, 5, 6, 0, k, 90, 20, pool.P()), 2);  // a straight
  EXPECT_EQ(g->ErzeugeBogenstueck(1, 5, 5, 6, 1, k, 90, 0, pool.P()), 2);   // no rise
}

TEST(RailingModel, RailingPathCutAtKinks) {
  // A path with an arc cannot be the path of the kinds that cut at kinks.
  TreppenKurve bogen;
  ASSERT_EQ(bogen.SegmenteAnlegen(2), 1);
  ASSERT_EQ(bogen.GeradeSetzen(0, Strecke2D(0, 0, 10, 0)), 1);
  ASSERT_EQ(bogen.BogenSetzenAus(1, Strecke2D(10, 0, 20, 0), 10, 1.5 * kPi), 1);
  ASSERT_EQ(bogen.StufenAnlegen(1), 1);
  ASSERT_EQ(bogen.ProfilAnlegen(2), 1);
  TreppenKurve out;
  EXPECT_EQ(GelaenderBase::GelaenderPfadAnlegen(20, bogen, &out), 0);
  auto klassisch = GelaenderAnlegen(Block(9));
  ASSERT_EQ(klassisch->TreppenPfadSetzen(bogen), 1);
  EXPECT_EQ(klassisch->Pfad(), nullptr);
  auto standard = GelaenderAnlegen(Block(8));
  ASSERT_EQ(standard->TreppenPfadSetzen(bogen), 1);
  ASSERT_NE(standard->Pfad(), nullptr);
  EXPECT_EQ(standard->Pfad()->SegmentAnzahl(), 2);

  // Without a tread record or a profile there is no path.
  TreppenKurve leer;
  ASSERT_EQ(leer.SegmenteAnlegen(1), 1);
  ASSERT_EQ(leer.GeradeSetzen(0, Strecke2D(0, 0, 10, 0)), 1);
  EXPECT_EQ(GelaenderBase::GelaenderPfadAnlegen(20, leer, &out), 0);

  // A zig-zag profile over one straight of one tread: every change of side
  // beyond the tolerance cuts it, more pieces than the treads + 2 allow.
  TreppenKurve zick;
  ASSERT_EQ(zick.SegmenteAnlegen(1), 1);
  ASSERT_EQ(zick.GeradeSetzen(0, Strecke2D(0, 0, 400, 0)), 1);
  ASSERT_EQ(zick.StufenAnlegen(1), 1);
  ASSERT_EQ(zick.ProfilAnlegen(9), 1);
  for (int i = 0; i <= 8; ++i) zick.ProfilPunktSetzen(i, i * 50, i % 2 || i == 8 ? 30 : -30);
  ASSERT_EQ(GelaenderBase::GelaenderPfadAnlegen(5, zick, &out), 1);
  EXPECT_GT(out.SegmentAnzahl(), 3);
  EXPECT_NEAR(out.length, 400, 1e-6);
  EXPECT_EQ(out.ProfilAnzahl(), 9);
  EXPECT_EQ(out.lStufenAnzahl(), 1);
  // A smooth flight stays one piece.
  TreppenKurve glatt;
  Pfad(&glatt, {{0, 0, 0}, {400, 0, 200}});
  ASSERT_EQ(GelaenderBase::GelaenderPfadAnlegen(20, glatt, &out), 1);
  EXPECT_EQ(out.SegmentAnzahl(), 1);
}
