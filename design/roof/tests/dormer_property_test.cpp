// Dormers at random places on generated roofs (gable, hip, an L with a
// valley; slopes 15 to 75 degrees): each dormer either fits, and then its
// faces are planar and its opening is cut into the parent face inside the
// face's outline, or it carries a rejection code with its text, or it lies
// partly outside its face; an unfit dormer leaves nothing of itself in the
// roof and its parent face whole.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "dormer_fixture.h"
#include "gaube_poly.h"
#include "gtest/gtest.h"
#include "libs/designcore/include/designcore.h"
#include "recompute.h"
#include "roof_checks.h"
#include "roof_fixture.h"
#include "roofgenx.h"

namespace {

// Checks the roof recompute with seeded random input: each seed fixes a roof form, a slope and one
// to three dormers. The roof is computed once without dormers and its faces are copied into Umriss
// records; these place the random dormers and later serve as the state to compare with. After the
// dormers are set and the roof is computed again, each dormer is judged fit or unfit and the edge
// counts of the parent faces are added up. Faces are matched by index between the two runs, so a
// record's position in the vector must stay its face's index in the covering.
struct Umriss {
  std::vector<std::array<double, 2>> ecken;  // plan, cm
  double ebene[3], normale[3];
  int32_t kanten;
};

// The covering faces of the roof without dormers.
std::vector<Umriss> flaechen(DACH_Struktur* d) {
  // One record per face, in face order and without a filter, because lVaterFlaeche and the
  // covering's face indexes are used directly as indexes into this vector.
  std::vector<Umriss> r;
  const DachGeometrie& g = *d->Eindeckung;
  for (int32_t i = 0; i < g.AnzahlFlaechen; ++i) {
    const Dachflaeche& f = g.Flaechen[i];
    Umriss u{};
    u.kanten = f.AnzahlKanten;
    for (int32_t k = 0; k < f.AnzahlKanten; ++k) {
      // A face's edges lie one after another from ErsteKante, and corner k is the start point of
      // edge k.
      const Dachpunkt& p = g.Punkte[g.Kanten[f.ErsteKante + k].Anfang];
      u.ecken.push_back({p.X, p.Y});
      // The first corner serves as the plane's point; together with the normal it gives heights
      // and distances later.
      if (k == 0) u.ebene[0] = p.X, u.ebene[1] = p.Y, u.ebene[2] = p.Z;
    }
    for (int k = 0; k < 3; ++k) u.normale[k] = f.Normale[k];
    r.push_back(u);
  }
  return r;
}

// Tests in plan only: corners and point get z = 0. A point on the outline counts as inside, and
// the list made here is released before returning.
bool innen(const Umriss& u, double x, double y, double toleranz) {
  tPolyListe l{};
  bPolyListeAnlegen(int32_t(u.ecken.size()), &l);
  for (size_t k = 0; k < u.ecken.size(); ++k) l.pPunkte[k] = {u.ecken[k][0], u.ecken[k][1], 0, 0};
  l.lAnzahl = int32_t(u.ecken.size());
  const double p[3] = {x, y, 0};
  const bool r = bPunktInOderAufPoly(p, &l, toleranz) != 0;
  PolyListeFreigeben(&l);
  return r;
}

// Gable (two verges), hip or an L, in metres.
void dachAnlegen(int form, std::mt19937& z, DachHandle& h, double neigung) {
  // Draws of 16 to 30 give sides of 8 to 15 m. The input contour is in metres, while the computed
  // faces are in centimetres.
  std::uniform_int_distribution<int> mass(16, 30);  // half metres
  const float w = mass(z) * 0.5f, t = mass(z) * 0.5f;
  if (form == 2) {
    // The L keeps the full width up to half the depth, then half the width: w = 10 and t = 12 put
    // the inner corner at (5, 6).
    const float xy[] = {0, 0, w, 0, w, t * 0.5f, w * 0.5f, t * 0.5f, w * 0.5f, t, 0, t};
    ASSERT_EQ(Dach32CreateHandle(6, xy, &h.d), 1);
  } else {
    const float xy[] = {0, 0, w, 0, w, t, 0, t};
    ASSERT_EQ(Dach32CreateHandle(4, xy, &h.d), 1);
  }
  h.d->Generelles.Neigung = neigung;
  for (int32_t i = 0; i < h.d->AnzahlKonturseiten; ++i) {
    Konturseite& s = h.d->Konturseiten[i];
    // Sides 1 and 3 lie opposite each other in the rectangle; at 90 degrees they become the
    // verges, and the other two keep the slope.
    const bool ortgang = form == 0 && (i == 1 || i == 3);
    for (int32_t k = 0; k < s.AnzahlKnicke; ++k) s.Knicke[k].Neigung = ortgang ? 90 : neigung;
  }
}

// u and g must come from the same computed roof, with at least one covering face, since u is
// indexed by g's face numbers. The order of the draws is part of a seed's meaning: one draw more
// or less changes all that follows for that seed.
GAUBE zufallsGaube(std::mt19937& z, const std::vector<Umriss>& u, const DachGeometrie& g) {
  std::uniform_int_distribution<int> art(0, 7), fenster(0, 4);
  std::uniform_real_distribution<double> eins(0, 1);
  // A covering face, then a point inside it or near one of its edges.
  std::vector<int32_t> deck;
  for (int32_t i = 0; i < g.AnzahlFlaechen; ++i)
    if (g.Flaechen[i].Typ == EINDECKUNG) deck.push_back(i);
  const Umriss& f = u[size_t(deck[std::uniform_int_distribution<size_t>(0, deck.size() - 1)(z)])];
  double x = 0, y = 0;
  // Half of the placements start on an edge and move up to 30 % towards the mean of the corners.
  // On the edge (0, 0) to (1000, 0) with t = 0.25, mean (500, 300) and s = 0.2, the point goes
  // from (250, 0) to (300, 60).
  if (eins(z) < 0.5) {
    const size_t k = std::uniform_int_distribution<size_t>(0, f.ecken.size() - 1)(z);
    const auto& a = f.ecken[k];
    const auto& b = f.ecken[(k + 1) % f.ecken.size()];
    const double t = eins(z);
    double cx = 0, cy = 0;
    for (const auto& e : f.ecken) cx += e[0] / double(f.ecken.size()), cy += e[1] / double(f.ecken.size());
    const double s = eins(z) * 0.3;
    x = a[0] + t * (b[0] - a[0]);
    y = a[1] + t * (b[1] - a[1]);
    x += s * (cx - x);
    y += s * (cy - y);
  } else {
    double x0 = 1e30, x1 = -1e30, y0 = 1e30, y1 = -1e30;
    for (const auto& e : f.ecken) x0 = std::min(x0, e[0]), x1 = std::max(x1, e[0]), y0 = std::min(y0, e[1]), y1 = std::max(y1, e[1]);
    // Draws in the bounding box until a point falls in the face, as an L roof's faces needn't fill
    // their box. After 100 misses the last draw stands.
    for (int versuch = 0; versuch < 100; ++versuch) {
      x = x0 + eins(z) * (x1 - x0);
      y = y0 + eins(z) * (y1 - y0);
      if (innen(f, x, y, 0)) break;
    }
  }
  const int32_t arten[] = {GAUBE_SCHLEPP, GAUBE_STEHEND, GAUBE_TERRASSE, GAUBE_WALM,
                           GAUBE_TRAPEZ,  GAUBE_DREIECK, GAUBE_RUND,     GAUBE_FLEDERMAUS};
  const int32_t typ = arten[art(z)];
  GAUBE g0 = GaubeNeu(typ, x, y);
  // Mostly widths that take their windows, now and then one too narrow.
  g0.lAnzahlFenster = fenster(z);
  // Two windows need 40 + 220 + 18 = 278, so the usual width is then 288 to 488; the narrow case
  // draws 150 to 450 whatever the window count.
  const double noetig = 40 + g0.lAnzahlFenster * 110 + (g0.lAnzahlFenster + 1) * 6.0;
  g0.dBreite = eins(z) < 0.15 ? 150 + eins(z) * 300 : noetig + 10 + eins(z) * 200;
  g0.dNeigung = 5 + eins(z) * 40;
  g0.dAbstand = -20 + eins(z) * 40;
  g0.dHoehe = 220 + eins(z) * 80;
  // The storey floor some 40 to 100 cm under the roof at the placement.
  const double zDach = f.ebene[2] - ((x - f.ebene[0]) * f.normale[0] + (y - f.ebene[1]) * f.normale[1]) /
                                        (std::fabs(f.normale[2]) > 1e-9 ? f.normale[2] : 1e-9);
  // zDach solves the face's plane for z. With the normal (0, -0.707, 0.707), a point 100 further
  // in y than the plane's point lies 100 higher. The lower bound on the divisor keeps a vertical
  // face from dividing by 0.
  g0.dBasishoehe = zDach - 40 - eins(z) * 60;
  // Derived from the record, so it comes after the fields above; the bat-wing draws a new slope
  // below and derives it again.
  g0.dTraufhoehe = dGaubeTraufhoehe(&g0);
  // The slope here is the hip's and may pass 90 degrees. All three eaves heights are equal,
  // because side eaves above the hip's are rejected with code 13.
  if (typ == GAUBE_WALM) {
    g0.dNeigung = 20 + eins(z) * 100;
    g0.dTraufhoehe = g0.dTraufhoeheLinks = g0.dTraufhoeheRechts = 210 + eins(z) * 30;
  }
  if (typ == GAUBE_TRAPEZ) {
    g0.dBreiteOben = g0.dBreite * (0.3 + eins(z) * 0.7);
    g0.dNeigungLinks = g0.dNeigungRechts = 30 + eins(z) * 50;
    g0.bFluegelAufgesetzt = eins(z) < 0.5 ? 1 : 0;
  }
  if (typ == GAUBE_DREIECK) g0.dNeigungLinks = g0.dNeigungRechts = 20 + eins(z) * 50;
  if (typ == GAUBE_RUND) {
    g0.dStich = 20 + eins(z) * (g0.dBreite / 2);
    g0.bAussenblende = eins(z) < 0.5 ? 1 : 0;
  }
  if (typ == GAUBE_FLEDERMAUS) {
    g0.dFluegelbreite = 80 + eins(z) * 200;
    g0.dBreiteOben = g0.dBreite * (0.5 + eins(z) * 0.5);
    g0.bFluegelAufgesetzt = eins(z) < 0.5 ? 1 : 0;
    g0.dNeigung = 10 + eins(z) * 20;
    g0.dTraufhoehe = dGaubeTraufhoehe(&g0);
  }
  // Each taper takes up to 60 % of the width, so both together can exceed it: 180 + 180 on a width
  // of 320 leaves a back edge of -40, which is rejected with code 17.
  if (typ == GAUBE_TERRASSE) {
    g0.dTiefe = 50 + eins(z) * 300;
    g0.dVerjuengungLinks = eins(z) * g0.dBreite * 0.6;
    g0.dVerjuengungRechts = eins(z) * g0.dBreite * 0.6;
    g0.dUeberstand = eins(z) * 30;
    g0.dUeberstandUnten = eins(z) * 30;
  }
  return g0;
}

TEST(GaubenEigenschaften, RandomDormersOnGeneratedRoofs) {
#if defined(__SANITIZE_ADDRESS__)
  constexpr uint32_t kVorgabe = 20;
#else
  constexpr uint32_t kVorgabe = 100;
#endif
  // The variable sets how many seeds run, counted from 1. A value that reads as 0 runs none, and
  // the closing check then fails with 0 > 0.
  const uint32_t kAnzahl =
      getenv("AD_DORMER_SEEDS") ? uint32_t(std::atoi(getenv("AD_DORMER_SEEDS"))) : kVorgabe;
  std::map<std::string, int> ausgang;
  Dach sammler;  // takes the messages
  for (uint32_t saat = 1; saat <= kAnzahl; ++saat) {
    // The generator starts afresh for each seed, so a failing seed gives the same roof and dormers
    // without the ones before it, given the same standard library's distributions.
    std::mt19937 z(saat);
    const int form = int(saat % 3);
    const double neigung = std::uniform_real_distribution<double>(15, 75)(z);
    const std::string was = "seed " + std::to_string(saat) + " form " + std::to_string(form);
    DachHandle h;
    dachAnlegen(form, z, h, neigung);
    // The first run makes the faces the dormers are placed on; it must come before the copy in
    // vorher.
    ASSERT_EQ(BerechneDasDachNeu(h.d, 0), 1) << was;
    const std::vector<Umriss> vorher = flaechen(h.d);
    const int32_t n = std::uniform_int_distribution<int32_t>(1, 3)(z);
    std::vector<GAUBE> gauben;
    for (int32_t i = 0; i < n; ++i) gauben.push_back(zufallsGaube(z, vorher, *h.d->Eindeckung));
    GaubenSetzen(h.d, gauben);
    ASSERT_EQ(BerechneDasDachNeu(h.d, 0), 1) << was;
    const DachGeometrie& geo = *h.d->Eindeckung;
    // Edge counts the parent faces must have: their own plus each cut hole
    // with the bridge's two ends.
    std::map<int32_t, int32_t> kanten;
    for (int32_t i = 0; i < n; ++i) {
      const GAUBE& g = Gaube(h.d, i);
      const std::string wer = was + " dormer " + std::to_string(i) + " kind " + std::to_string(g.lTyp);
      ASSERT_GE(g.lVaterFlaeche, 0) << wer;
      ASSERT_LT(size_t(g.lVaterFlaeche), vorher.size()) << wer;
      // emplace leaves an existing entry alone, so a second dormer on the same parent doesn't wipe
      // out the edges the first one added.
      kanten.emplace(g.lVaterFlaeche, vorher[size_t(g.lVaterFlaeche)].kanten);
      const auto oeffnung = GaubenFlaechen(h.d, OEFFNUNG_KONSTRUKTION, i);
      bool eigene = false;
      for (int32_t f = 0; f < geo.AnzahlFlaechen; ++f) eigene = eigene || geo.Flaechen[f].Gaube == i;
      // A dormer fits only if it has no code, its faces are accepted and an opening is really in
      // the roof; otherwise none of its faces may be there.
      if (g.lFehler == 0 && g.bFlaechenOk == 1 && !oeffnung.empty()) {
        ++ausgang["fits"];
        for (int32_t f = 0; f < geo.AnzahlFlaechen; ++f) {
          if (geo.Flaechen[f].Gaube == i) {
            EXPECT_EQ(FlaecheEben(h.d, f), "") << wer << " face " << f;
          }
        }
        // Its 3D elements: closed slabs with finite corners.
        GAUBE kopie = g;
        Pools p;
        int32_t err = 0;
        // Works on the copy, as the call takes a record it may change and g is a const reference
        // into the roof.
        GaubenPolygoneErzeugen(&kopie, 0, h.d, &p.nk, &p.k, &p.ne, &p.e, &err);
        EXPECT_EQ(err, 0) << wer;
        for (int32_t e = 0; e < p.ne; ++e) EXPECT_EQ(ElementGeschlossen(p, e), "") << wer << " element " << e;
        const Umriss& vater = vorher[size_t(g.lVaterFlaeche)];
        const Dachflaeche& o = geo.Flaechen[oeffnung[0]];
        // Scales the plane tolerance with the face: a farthest corner 1250 cm away allows 0.00125
        // cm.
        double groesse = 0;
        for (const auto& e : vater.ecken)
          groesse = std::max(groesse, std::hypot(e[0] - vater.ebene[0], e[1] - vater.ebene[1]));
        for (int32_t k = 0; k < o.AnzahlKanten; ++k) {
          const Dachpunkt& p = geo.Punkte[geo.Kanten[o.ErsteKante + k].Anfang];
          const double ab = (p.X - vater.ebene[0]) * vater.normale[0] + (p.Y - vater.ebene[1]) * vater.normale[1] +
                            (p.Z - vater.ebene[2]) * vater.normale[2];
          EXPECT_LT(std::fabs(ab), 1e-6 * groesse) << wer << " opening corner " << k;
          EXPECT_TRUE(innen(vater, p.X, p.Y, 1e-6)) << wer << " opening corner " << k;
        }
        // The terrace cuts its overhang outline (the hole face), the others
        // their opening.
        const auto loch = GaubenFlaechen(h.d, OEFFNUNG_EINDECKUNG, i);
        const int32_t geschnitten = g.lTyp == GAUBE_TERRASSE && !loch.empty() ? geo.Flaechen[loch[0]].AnzahlKanten
                                                                              : o.AnzahlKanten;
        // The cuts add up per parent: a four-cornered face with two four-cornered holes must end
        // with 4 + 6 + 6 = 16 edges.
        kanten[g.lVaterFlaeche] += geschnitten + 2;
      } else {
        EXPECT_FALSE(eigene) << wer << ": an unfit dormer left faces in the roof";
        // Code 1 is the hard failure without a parent face and must not occur here, as the parent
        // was checked above.
        if (g.lFehler != 0) {
          EXPECT_GE(g.lFehler, 2) << wer;
          EXPECT_LE(g.lFehler, 17) << wer;
          EXPECT_NE(cGaubenFehlerText(g.lFehler, g.lAnzahlFenster), nullptr) << wer << " code " << g.lFehler;
          ++ausgang["code " + std::to_string(g.lFehler)];
        } else {
          // Takes every unfit dormer without a code, whatever kept it out.
          ++ausgang["outside its face"];
        }
      }
    }
    // Compared only after all dormers of the seed are counted. Parents with only unfit dormers are
    // in the map too, with their old count, which proves them whole.
    for (auto [f, k] : kanten) EXPECT_EQ(geo.Flaechen[f].AnzahlKanten, k) << was << " parent " << f;
    // The EXPECT checks let a seed run to its end; the first failing seed then ends the loop. The
    // fit count below is still compared with the full number of seeds.
    if (::testing::Test::HasFailure()) break;
  }
  // With 100 seeds there are 100 to 300 dormers, and at least 21 must fit; with 20 seeds, at least
  // 5.
  for (auto& [w, n] : ausgang) std::printf("%s: %d\n", w.c_str(), n);
  // Most placements near edges or across hips don't fit; still a good share must.
  EXPECT_GT(ausgang["fits"], int(kAnzahl) / 5);
}

}  // namespace
