// A roof's polygon elements: gutters with their mitres and caps, ridge tiles
// and their run ends, edge boards, round bars, the ground-plan block; the
// eaves and verge boxes of the newer library (with a dormer's, and a
// reviewed picture of an L roof); the face layers with their thickness,
// openings and cutouts; the schematic set and the element build's steps.
#include <QImage>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "details.h"
#include "dormer_fixture.h"
#include "elemente.h"
#include "gesims.h"
#include "gesims_kasten.h"
#include "holz.h"
#include "libs/designcore/include/designcore.h"
#include "libs/designvis/include/designvis.h"
#include "slaps.h"
#include "testing/imagecompare.h"
#include "testing/tempdir.h"

namespace {

using Punkt = std::array<double, 3>;

Punkt welt(const tPolyElement& e, const double* p) {
  Punkt w{};
  GeoPunktTransformieren(p, &e.tTrans, w.data());
  return w;
}
// The near (B) or far (A) points of element i in world coordinates.
std::vector<Punkt> Seite(const Pools& p, int32_t i, bool fern) {
  std::vector<Punkt> v;
  const tPolyElement& e = p.e[i];
  for (int32_t j = 0; j < e.lAnzahlPunkte; ++j) {
    const tPolyKoor& c = p.k[e.lErsterPunkt + j];
    v.push_back(welt(e, fern ? c.tPunkt1 : c.tPunkt2));
  }
  return v;
}
std::vector<int32_t> Elemente(const Pools& p, int32_t typ) {
  std::vector<int32_t> r;
  for (int32_t i = 0; i < p.ne; ++i)
    if (p.e[i].lTyp == typ) r.push_back(i);
  return r;
}
double Abstand(const Punkt& a, const Punkt& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// A roof over the corners (m) with the slope of every side (90: a gable
// with a verge overhang of 30 cm), eaves overhang 50 cm.
struct Probedach {
  Dach meldungen;
  DachHandle h;
  Probedach(std::vector<float> xy, std::vector<double> neigungen) {
    EXPECT_EQ(Dach32CreateHandle(int32_t(xy.size() / 2), xy.data(), &h.d), 1);
    for (int32_t i = 0; i < h.d->AnzahlKonturseiten; ++i) {
      Konturseite& s = h.d->Konturseiten[i];
      const double n = neigungen[size_t(i) % neigungen.size()];
      s.Ueberstand = n >= 90 ? 30 : 50;
      for (int32_t k = 0; k < s.AnzahlKnicke; ++k) s.Knicke[k].Neigung = n;
    }
    h.d->NeuBerechnen = 1;
    EXPECT_EQ(BerechneDasDachNeu(h.d, 0), 1);
    h.d->Generelles.TraufdetailArt = 202;
    h.d->Generelles.GesimsHoeheStirn = 12;
    h.d->Generelles.GesimsNeigungStirn = 45;
  }
  DACH_Struktur* d() { return h.d; }
};

Probedach Satteldach() { return Probedach({0, 0, 10, 0, 10, 8, 0, 8}, {40, 90}); }
Probedach LDach() { return Probedach({0, 0, 10, 0, 10, 6, 4, 6, 4, 10, 0, 10}, {40, 90, 40, 40, 90, 40}); }

void Gesimse(DACH_Struktur* d, Pools& p, int32_t* err) {
  DachGesimsPolygoneErzeugen(0, 0, d, &p.nk, &p.k, &p.ne, &p.e, err);
}

// Cornice elements by role: end plates, verge parts (rising more than 1 m),
// eaves parts; other elements are not counted.
struct Rollen {
  int32_t traufe = 0, platten = 0, ortgang = 0;
};
Rollen Zaehlen(const Pools& p) {
  Rollen z;
  for (int32_t i = 0; i < p.ne; ++i) {
    if (p.e[i].lTyp != GESIMS_ELEMENT && p.e[i].lTyp != 26) continue;
    double lo = 1e30, hi = -1e30;
    for (bool fern : {false, true})
      for (const Punkt& c : Seite(p, i, fern)) lo = std::min(lo, c[2]), hi = std::max(hi, c[2]);
    if (p.e[i].lTyp == 26)
      ++z.platten;
    else if (hi - lo > 100)
      ++z.ortgang;
    else
      ++z.traufe;
  }
  return z;
}

// ---------------------------------------------------------------- cornices

// The box shapes and the fascia limits: nothing below a 0.1 high fascia (its
// slope untouched), the slope clamped to 30..90 and kept, verge boxes only
// for 202 and 203, end plates at the gable ends but not for 203; every
// element a closed solid.
TEST(RoofCornices, ShapesAndFasciaLimits) {
  struct Fall {
    int32_t art;
    double hoehe, neigung, gespeichert;
    bool etwas, ortgaenge;
    int32_t platten;
  } faelle[] = {
      {202, 0.05, 20, 20, false, false, 0}, {202, 0.1, 20, 30, true, true, 4}, {202, 12, 120, 90, true, true, 4},
      {201, 12, 45, 45, true, false, 4},    {203, 12, 45, 45, true, true, 0},
  };
  for (const Fall& c : faelle) {
    Probedach r = Satteldach();
    DachGenerelles& g = r.d()->Generelles;
    g.TraufdetailArt = c.art;
    g.GesimsHoeheStirn = c.hoehe;
    g.GesimsNeigungStirn = c.neigung;
    Pools p;
    int32_t err = 0;
    Gesimse(r.d(), p, &err);
    EXPECT_EQ(err, 0) << c.art << " " << c.hoehe;
    EXPECT_DOUBLE_EQ(g.GesimsNeigungStirn, c.gespeichert) << c.art << " " << c.hoehe;
    EXPECT_EQ(p.ne > 0, c.etwas) << c.art << " " << c.hoehe;
    const Rollen z = Zaehlen(p);
    EXPECT_EQ(z.ortgang > 0, c.ortgaenge) << c.art << " " << c.hoehe;
    EXPECT_EQ(z.platten, c.platten) << c.art << " " << c.hoehe;
    for (int32_t i = 0; i < p.ne; ++i) EXPECT_EQ(ElementGeschlossen(p, i), "") << c.art << " element " << i;
  }
}

// An end plate rises from the fascia's top by the overhang at the face's
// stored slope: tan(s) * 50 + sin(45) * 12.
TEST(RoofCornices, EndPlateFollowsTheFacesStoredSlope) {
  for (double s : {40.0, 30.0}) {
    Probedach r = Satteldach();
    for (int32_t f = 0; f < r.d()->Eindeckung->AnzahlFlaechen; ++f) r.d()->Eindeckung->Flaechen[f].Neigung = s;
    Pools p;
    int32_t err = 0;
    Gesimse(r.d(), p, &err);
    ASSERT_EQ(err, 0);
    const auto platten = Elemente(p, 26);
    ASSERT_EQ(platten.size(), 4u) << s;
    for (int32_t i : platten) {
      double lo = 1e30, hi = -1e30;
      for (const Punkt& c : Seite(p, i, false)) lo = std::min(lo, c[2]), hi = std::max(hi, c[2]);
      EXPECT_NEAR(hi - lo, std::tan(s * M_PI / 180) * 50 + std::sin(M_PI / 4) * 12, 1e-6) << s;
    }
  }
}

// A dormer's own faces get their eaves and verge boxes; marked, it keeps its
// verges out of the verge boxes, its eaves boxes stay.
TEST(RoofCornices, DormerFacesAndTheNoVergeMark) {
  auto imGaubenbereich = [](const Pools& p, int32_t i) {
    for (bool fern : {false, true})
      for (const Punkt& c : Seite(p, i, fern))
        if (c[0] < 1180 || c[0] > 1400 || c[1] < 360 || c[1] > 760) return false;
    return true;
  };
  Rollen mit[2];
  for (int32_t ohne : {0, 1}) {
    Dach meldungen;
    GAUBE g = GaubeNeu(GAUBE_STEHEND, 1350, 400);
    g.bOhneOrtgangGesims = ohne;
    DachMitGaube r(g);
    ASSERT_EQ(r.ok, 1);
    ASSERT_EQ(r.g().lFehler, 0);
    r.d()->Generelles.TraufdetailArt = 202;
    r.d()->Generelles.GesimsHoeheStirn = 12;
    Pools p;
    int32_t err = 0;
    Gesimse(r.d(), p, &err);
    ASSERT_EQ(err, 0);
    for (int32_t i = 0; i < p.ne; ++i) {
      if (!imGaubenbereich(p, i)) continue;
      EXPECT_EQ(ElementGeschlossen(p, i), "") << i;
      (p.e[i].lTyp == 26 ? mit[ohne].platten : mit[ohne].traufe) += 1;
    }
    for (int32_t i = 0; i < p.ne; ++i) {
      if (!imGaubenbereich(p, i)) continue;
      double lo = 1e30, hi = -1e30;
      for (bool fern : {false, true})
        for (const Punkt& c : Seite(p, i, fern)) lo = std::min(lo, c[2]), hi = std::max(hi, c[2]);
      if (hi - lo > 50) ++mit[ohne].ortgang;
    }
  }
  EXPECT_GT(mit[0].traufe, 0);
  EXPECT_GT(mit[0].ortgang, 0);
  EXPECT_EQ(mit[1].ortgang, 0);
  EXPECT_EQ(mit[1].traufe, mit[0].traufe - mit[0].ortgang);
}

// The slab values the picture takes: covering, boxes and plates.
void Werte(const tPolyElement* e, const tPolyKoor*, SlapWerte* v) {
  *v = {3, 3, 0, 0.01f, 0.01f, 0};
  if (e->lTyp == ELEMENT_EINDECKUNG) *v = {0x11, 3, 0, 0.025f, -0.015f, 0};
  if (e->lTyp == GESIMS_ELEMENT) *v = {3, 3, 2, 0.01f, 0.01f, 1};
  if (e->lTyp == 26) *v = {3, 3, 2, 0.01f, 0.01f, 0};
}

// An L roof with two gables: its eaves boxes round the outline, the end
// plates at the gables and the verge boxes up to the ridges, without the
// covering, in a fixed axonometric view, against a reviewed picture
// (renewed with AD_UPDATE_REFERENCES=1: then look at it).
TEST(RoofCornices, LRoofWithEavesAndVergeBoxesInAxonometricView) {
  Probedach r = LDach();
  Pools p;
  int32_t err = 0;
  Gesimse(r.d(), p, &err);
  ASSERT_EQ(err, 0);
  const Rollen z = Zaehlen(p);
  EXPECT_EQ(z.platten, 4);
  EXPECT_EQ(z.ortgang, 8);
  lmobjtyp* o = nullptr;
  SlapsAusElementen(&p.ne, &p.e, &p.nk, &p.k, 0, nullptr, false, false, Werte, &o, nullptr, &err);
  ASSERT_EQ(err, 0);
  ASSERT_NE(o, nullptr);
  lmiobjtyp* i = nullptr;
  ASSERT_NE(lmMakeIObj(o, 0, nullptr, 0, 0, 1, 0, nullptr, &i), 0);
  lmiobjtyp* liste[] = {i, nullptr};
  TestTempDir dir("roofboxes");
  const std::string out = dir / "roof_boxes_l_axonometric.png";
  ASSERT_EQ(dvis_project_png(liste, DV_VIEW_AXONOMETRIC, DV_DRAW_OUTLINED, 480, 320, out.c_str()), 0);
  QImage bild(QString::fromStdString(out));
  ASSERT_FALSE(bild.isNull());
  EXPECT_TRUE(testimage::ImageMatchesReference(bild, std::string(AD_TEST_DATA_DIR) + "/roof_boxes_l_axonometric.png"));
  lmDelIObj(&i, nullptr);
  lmDelObj(&o);
}

}  // namespace

namespace {

// ---------------------------------------------------------------- details

void Details(int32_t art, double V, double H, DACH_Struktur* d, Pools& p, int32_t* err) {
  DachElementErzeugen(art, V, H, d, &p.nk, &p.k, &p.ne, &p.e, err);
}

// Gutters need an eaves edge of 30; a roof without edges builds nothing and
// leaves the flag at 0.
TEST(RoofDetails, GutterLengthsAndAnEmptyRoof) {
  for (double l : {29.9, 30.0}) {
    Dach d;
    FlaecheAnhaengen(d.d, {{0, 0, 0}, {l, 0, 0}, {l, 300, 300}, {0, 300, 300}}, EINDECKUNG,
                     {TRAUFE, ORTGANG, FIRST, ORTGANG});
    Pools p;
    int32_t err = 0;
    DachrinnenErzeugen(15, -4, d.d, &p.nk, &p.k, &p.ne, &p.e, &err);
    EXPECT_EQ(err, 0) << l;
    EXPECT_EQ(Elemente(p, ELEMENT_DACHRINNE).size(), l < 30 ? 0u : 1u) << l;
    EXPECT_EQ(Elemente(p, ELEMENT_RINNENKAPPE).size(), l < 30 ? 0u : 2u) << l;
  }
  Dach leer;
  Pools p;
  int32_t err = 0;
  DachrinnenErzeugen(15, -4, leer.d, &p.nk, &p.k, &p.ne, &p.e, &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(p.ne, 0);
}

// Two eaves meeting at a right-angled outer corner: the two runs meet on the
// mitre through the axes' crossing, each cut at 45 degrees; each free end has
// a cap 0.5 long centred on the axis end.
TEST(RoofDetails, GuttersMitredAtAnOuterCornerWithCapsAtFreeEnds) {
  Dach d;
  d->Generelles.DickeEindeckung = 5;
  FlaecheAnhaengen(d.d, {{0, 0, 0}, {500, 0, 0}, {250, 250, 250}}, EINDECKUNG, {TRAUFE, GRAT, ORTGANG});
  FlaecheAnhaengen(d.d, {{500, 0, 0}, {500, 500, 0}, {250, 250, 250}}, EINDECKUNG, {TRAUFE, ORTGANG, GRAT});
  Pools p;
  int32_t err = 0;
  DachrinnenErzeugen(15, -4, d.d, &p.nk, &p.k, &p.ne, &p.e, &err);
  ASSERT_EQ(err, 0);
  const auto laeufe = Elemente(p, ELEMENT_DACHRINNE), kappen = Elemente(p, ELEMENT_RINNENKAPPE);
  ASSERT_EQ(laeufe.size(), 2u);
  ASSERT_EQ(kappen.size(), 2u);
  const double a = 7.5 + 1.0;  // axis distance from the eaves
  const double cx = 500 + a, cy = -a;
  // The first run's far end and the second's near end lie on the mitre
  // x - cx = -(y - cy), and both reach it.
  for (const auto& [i, fern] : {std::pair{laeufe[0], true}, std::pair{laeufe[1], false}})
    for (const Punkt& q : Seite(p, i, fern)) EXPECT_NEAR((q[0] - cx) + (q[1] - cy), 0, 1e-6);
  EXPECT_NEAR(std::fabs(p.k[p.e[laeufe[0]].lErsterPunkt].tPunkt1[0] - p.k[p.e[laeufe[0]].lErsterPunkt + 5].tPunkt1[0]),
              std::fabs(p.k[p.e[laeufe[0]].lErsterPunkt].tPunkt1[1] - p.k[p.e[laeufe[0]].lErsterPunkt + 5].tPunkt1[1]),
              1e-6);  // 45 degrees in the run's own frame
  // The axis height: eaves + covering - 4.
  for (const Punkt& q : Seite(p, laeufe[0], false)) EXPECT_LE(q[2], 1.0 + 1e-9);
  for (int32_t i : kappen) {
    double lo = 1e30, hi = -1e30;
    for (bool fern : {false, true})
      for (const Punkt& q : Seite(p, i, fern)) {
        const double t = std::fabs(q[0]) < 100 ? q[0] : q[1];  // along the free run
        lo = std::min(lo, t), hi = std::max(hi, t);
      }
    EXPECT_NEAR(hi - lo, 0.5, 1e-6);
    EXPECT_NEAR((hi + lo) / 2, std::fabs(lo) < 100 ? 0.0 : 500.0, 1e-6);
  }
}

// The centre line of a ridge tile (its profile's last point) in world
// coordinates, less the height it was raised by.
std::pair<Punkt, Punkt> Mittellinie(const Pools& p, int32_t i, double dz) {
  const tPolyElement& e = p.e[i];
  const tPolyKoor& c = p.k[e.lErsterPunkt + e.lAnzahlPunkte - 1];
  Punkt a = welt(e, c.tPunkt2), b = welt(e, c.tPunkt1);
  a[2] -= dz, b[2] -= dz;
  return {a, b};
}

// Ridge tiles: a hip from an eaves corner to a ridge end is shortened by r
// at both ends, a ridge meeting hips is extended by r, one meeting verges
// keeps its ends; partners get none, round bars go along both entries.
TEST(RoofDetails, RidgeTileRunEndsAndRoundBars) {
  const double r = 10;
  struct Fall {
    const char* was;
    std::vector<double> neigungen;
    size_t steine;
  } faelle[] = {{"hip roof", {45}, 5}, {"gable roof", {40, 90}, 1}};
  for (const Fall& c : faelle) {
    Probedach dach({0, 0, 14, 0, 14, 10, 0, 10}, c.neigungen);
    DACH_Struktur* d = dach.d();
    d->Generelles.DickeEindeckung = 4;
    // The base library keeps one pair of pools at a time.
    auto p = std::make_unique<Pools>();
    int32_t err = 0;
    Details(ELEMENT_FIRSTSTEINE, 2 * r, 0, d, *p, &err);
    ASSERT_EQ(err, 0) << c.was;
    const auto steine = Elemente(*p, ELEMENT_FIRSTSTEINE);
    ASSERT_EQ(steine.size(), c.steine) << c.was;
    const DachGeometrie& g = *d->Eindeckung;
    for (int32_t i : steine) {
      const auto [a, b] = Mittellinie(*p, i, 4);
      bool gefunden = false;
      for (int32_t k = 0; k < g.AnzahlKanten; ++k) {
        const Dachkante& e = g.Kanten[k];
        if (e.Typ != FIRST && e.Typ != GRAT) continue;
        Punkt L{g.Punkte[e.Anfang].X, g.Punkte[e.Anfang].Y, g.Punkte[e.Anfang].Z};
        Punkt U{g.Punkte[e.Ende].X, g.Punkte[e.Ende].Y, g.Punkte[e.Ende].Z};
        if (e.Typ == GRAT && U[2] < L[2]) std::swap(L, U);
        const double l = Abstand(L, U);
        // On this edge's line?
        auto aufLinie = [&](const Punkt& q) {
          Punkt v{q[0] - L[0], q[1] - L[1], q[2] - L[2]}, u{(U[0] - L[0]) / l, (U[1] - L[1]) / l, (U[2] - L[2]) / l};
          const double t = v[0] * u[0] + v[1] * u[1] + v[2] * u[2];
          return Abstand(q, {L[0] + t * u[0], L[1] + t * u[1], L[2] + t * u[2]}) < 1e-6;
        };
        if (!aufLinie(a) || !aufLinie(b)) continue;
        gefunden = true;
        const bool giebel = c.neigungen.size() > 1;
        const double soll = e.Typ == GRAT ? l - 2 * r : giebel ? l : l + 2 * r;
        EXPECT_NEAR(Abstand(a, b), soll, 1e-6) << c.was << " edge " << k;
        EXPECT_NEAR(Abstand(a, L), e.Typ == GRAT || !giebel ? r : 0, 1e-6) << c.was << " edge " << k;
      }
      EXPECT_TRUE(gefunden) << c.was << " element " << i;
    }
    // Round bars along every typed edge, both entries of a shared line.
    p.reset();
    int32_t getypt = 0;
    for (int32_t k = 0; k < g.AnzahlKanten; ++k) getypt += g.Kanten[k].Typ != 0;
    Pools staebe;
    Details(ELEMENT_KANTENSTAB, 10, 0, d, staebe, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(int32_t(Elemente(staebe, ELEMENT_KANTENSTAB).size()), getypt) << c.was;
  }
}

// Edge boards need a board width and height of at least 0.01.
TEST(RoofDetails, EdgeBoardsNeedASize) {
  struct Fall {
    double breite, hoehe;
    bool etwas;
  } faelle[] = {{0.009, 10, false}, {10, 0.009, false}, {0.01, 0.01, true}, {12, 4, true}};
  for (const Fall& c : faelle) {
    Probedach dach({0, 0, 14, 0, 14, 10, 0, 10}, {45});
    DACH_Struktur* d = dach.d();
    d->Generelles.OrtbrettBreite = c.breite;
    d->Generelles.OrtbrettHoehe = c.hoehe;
    Pools p;
    int32_t err = 0;
    Details(ELEMENT_KANTENBRETT, 0, 0, d, p, &err);
    EXPECT_EQ(err, 0);
    // Four eaves, four hips, one ridge.
    EXPECT_EQ(Elemente(p, ELEMENT_KANTENBRETT).size(), c.etwas ? 9u : 0u) << c.breite << " " << c.hoehe;
  }
}

// The ground-plan block stands on the contour's corners from H to H + V; the
// marker lies outside the active side, 2 wide, as high as the block.
TEST(RoofDetails, GroundPlanBlockAndActiveSideMarker) {
  Probedach dach({0, 0, 14, 0, 14, 10, 0, 10}, {45});
  DACH_Struktur* d = dach.d();
  d->AktiveKonturseite = 1;
  Pools p;
  int32_t err = 0;
  Details(ELEMENT_GRUNDRISSBLOCK, 300, -300, d, p, &err);
  ASSERT_EQ(err, 0);
  const auto block = Elemente(p, ELEMENT_GRUNDRISSBLOCK), marke = Elemente(p, ELEMENT_SEITENMARKE);
  ASSERT_EQ(block.size(), 1u);
  ASSERT_EQ(marke.size(), 1u);
  for (bool fern : {false, true}) {
    const auto q = Seite(p, block[0], fern);
    ASSERT_EQ(q.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
      EXPECT_NEAR(q[k][0], d->Konturseiten[k].X, 1e-6);
      EXPECT_NEAR(q[k][1], d->Konturseiten[k].Y, 1e-6);
      EXPECT_NEAR(q[k][2], fern ? 0 : -300, 1e-6);
    }
    for (const Punkt& m : Seite(p, marke[0], fern)) {
      EXPECT_GE(m[0], 1400 - 1e-6);
      EXPECT_LE(m[0], 1402 + 1e-6);
      EXPECT_GE(m[2], -300 - 1e-6);
      EXPECT_LE(m[2], 1e-6);
    }
  }
}

TEST(RoofDetails, GroundPlanBlockNeedsTwoSides) {
  Dach ohne;
  Pools q;
  int32_t err = 0;
  Details(ELEMENT_GRUNDRISSBLOCK, 300, -300, ohne.d, q, &err);
  EXPECT_EQ(err, 1);
}

// A dormer face without its dormer stops the details with the flag.
TEST(RoofDetails, DormerFaceWithoutItsDormer) {
  Dach d;
  const int32_t f = FlaecheAnhaengen(d.d, {{0, 0, 0}, {500, 0, 0}, {500, 300, 300}, {0, 300, 300}}, GAUBE_FLAECHE,
                                     {TRAUFE, ORTGANG, FIRST, ORTGANG});
  d->Eindeckung->Flaechen[f].Gaube = -1;
  Pools p;
  int32_t err = 0;
  DachrinnenErzeugen(15, -4, d.d, &p.nk, &p.k, &p.ne, &p.e, &err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(Meldungen().back(), "Chyba!");
}

}  // namespace

namespace {

// ---------------------------------------------------------- face layers

// Elements of the kinds, with the kind's count.
std::map<int32_t, int32_t> Arten(const Pools& p) {
  std::map<int32_t, int32_t> m;
  for (int32_t i = 0; i < p.ne; ++i) ++m[p.e[i].lTyp];
  return m;
}

// The covering lies on the battens: 5 gives a covering 3 thick 2 above the
// face on battens 2 thick; 2.5 gives 2.5 at 0.2 on 0.2; 0 gives neither.
// Thickness and offset are vertical, whatever the face's slope.
TEST(RoofLayers, CoveringAndBattensThicknesses) {
  struct Fall {
    double d, deckung, lattung;
  } faelle[] = {{5, 3, 2}, {2.5, 2.5, 0.2}, {1, 1, 0.2}, {0, 0, 0}};
  for (const Fall& c : faelle) {
    Probedach r({0, 0, 14, 0, 14, 10, 0, 10}, {45});
    DACH_Struktur* d = r.d();
    d->Generelles.DickeEindeckung = c.d;
    Pools p;
    int32_t err = 0;
    DachSchichtElementeErzeugen(d, &p.nk, &p.k, &p.ne, &p.e, &err);
    ASSERT_EQ(err, 0) << c.d;
    auto m = Arten(p);
    const int32_t n = c.d > 0 ? d->Eindeckung->AnzahlFlaechen : 0;
    EXPECT_EQ(m[ELEMENT_EINDECKUNG], n) << c.d;
    EXPECT_EQ(m[ELEMENT_LATTUNG], n) << c.d;
    for (int32_t i = 0; i < p.ne; ++i) {
      if (p.e[i].lTyp != ELEMENT_EINDECKUNG && p.e[i].lTyp != ELEMENT_LATTUNG) continue;
      const bool deckung = p.e[i].lTyp == ELEMENT_EINDECKUNG;
      const double dicke = deckung ? c.deckung : c.lattung, versatz = deckung ? c.lattung : 0;
      const Dachflaeche& f = d->Eindeckung->Flaechen[p.e[i].lNummer];
      const auto unten = Seite(p, i, false), oben = Seite(p, i, true);
      ASSERT_EQ(int32_t(unten.size()), f.AnzahlKanten);
      for (size_t k = 0; k < unten.size(); ++k) {
        const Dachpunkt& q = d->Eindeckung->Punkte[d->Eindeckung->Kanten[f.ErsteKante + int32_t(k)].Anfang];
        EXPECT_NEAR(Abstand(unten[k], {q.X, q.Y, q.Z + versatz}), 0, 1e-6) << c.d << " " << i;
        EXPECT_NEAR(Abstand(oben[k], {q.X, q.Y, q.Z + versatz + dicke}), 0, 1e-6) << c.d << " " << i;
      }
    }
  }
}

// Faces without an eaves or kink edge get no layer; a face steeper than
// about 84.3 degrees takes the thickness square to it.
TEST(RoofLayers, ReferenceEdgeAndSteepFaces) {
  Dach d;
  const int32_t ohne = FlaecheAnhaengen(d.d, {{0, 0, 0}, {500, 0, 0}, {500, 400, 400}, {0, 400, 400}}, EINDECKUNG,
                                        {ORTGANG, FIRST, ORTGANG, GRAT});
  const double h = 400 * std::tan(85 * M_PI / 180);
  const int32_t steil = FlaecheAnhaengen(d.d, {{0, 0, 0}, {500, 0, 0}, {500, 400, h}, {0, 400, h}}, EINDECKUNG,
                                         {TRAUFE, ORTGANG, FIRST, ORTGANG});
  const int32_t knick = FlaecheAnhaengen(d.d, {{0, 0, 0}, {500, 0, 0}, {500, 400, 400}, {0, 400, 400}}, EINDECKUNG,
                                         {-DACHBRUCH, ORTGANG, FIRST, ORTGANG});
  Pools p;
  int32_t err = 0;
  EXPECT_EQ(FlaechenSchichtElement(ohne, ELEMENT_EINDECKUNG, 3, 2, d.d, &p.nk, &p.k, &p.ne, &p.e, &err), -1);
  EXPECT_EQ(p.ne, 0);
  const int32_t i = FlaechenSchichtElement(steil, ELEMENT_EINDECKUNG, 3, 2, d.d, &p.nk, &p.k, &p.ne, &p.e, &err);
  ASSERT_GE(i, 0);
  const Punkt B = Seite(p, i, false)[0], A = Seite(p, i, true)[0];
  const double* n = d->Eindeckung->Flaechen[steil].Normale;
  EXPECT_NEAR(Abstand(A, B), 3, 1e-6);
  EXPECT_NEAR(std::fabs((A[0] - B[0]) * n[0] + (A[1] - B[1]) * n[1] + (A[2] - B[2]) * n[2]), 3, 1e-6);
  EXPECT_NEAR(std::hypot(B[0], B[1], B[2]), 2, 1e-6);
  EXPECT_GE(FlaechenSchichtElement(knick, ELEMENT_EINDECKUNG, 3, 2, d.d, &p.nk, &p.k, &p.ne, &p.e, &err), 0);
  EXPECT_EQ(err, 0);
}

// A covering opening inside the face is a cutout of the covering and battens
// only when it carries its other side's outline; one crossing the face's
// outline is cut out of the outline itself.
TEST(RoofLayers, OpeningsAsCutoutsOrCutOfTheOutline) {
  struct Fall {
    const char* was;
    std::vector<P3> ecken;
    bool daten;
    int32_t ausschnitte, umriss;
  } faelle[] = {
      {"inside with its outline", {{100, 100, 100}, {200, 100, 100}, {200, 200, 200}, {100, 200, 200}}, true, 1, 4},
      {"inside without", {{100, 100, 100}, {200, 100, 100}, {200, 200, 200}, {100, 200, 200}}, false, 0, 4},
      {"across the verge", {{400, 100, 100}, {600, 100, 100}, {600, 200, 200}, {400, 200, 200}}, true, 0, 8},
  };
  for (const Fall& c : faelle) {
    for (int32_t art : {ELEMENT_EINDECKUNG, ELEMENT_LATTUNG, ELEMENT_EINDECKUNG_TRANSPARENT}) {
      Dach d;
      const int32_t f = FlaecheAnhaengen(d.d, {{0, 0, 0}, {500, 0, 0}, {500, 400, 400}, {0, 400, 400}}, EINDECKUNG,
                                         {TRAUFE, ORTGANG, FIRST, ORTGANG});
      const int32_t o = FlaecheAnhaengen(d.d, c.ecken, OEFFNUNG_EINDECKUNG);
      Dachflaeche& of = d->Eindeckung->Flaechen[o];
      of.Vater = f;
      of.Gueltig = 1;
      if (c.daten) {
        auto* q = static_cast<double*>(heap_calloc(c.ecken.size() * 3, sizeof(double)));
        for (size_t k = 0; k < c.ecken.size(); ++k) {
          q[3 * k] = c.ecken[k].x;
          q[3 * k + 1] = c.ecken[k].y;
          q[3 * k + 2] = c.ecken[k].z - 10;
        }
        of.Daten = q;
      }
      Pools p;
      int32_t err = 0;
      const int32_t i = FlaechenSchichtElement(f, art, 3, 2, d.d, &p.nk, &p.k, &p.ne, &p.e, &err);
      ASSERT_GE(i, 0) << c.was;
      EXPECT_EQ(p.e[i].lAnzahlZusatz, c.ausschnitte) << c.was << " " << art;
      EXPECT_EQ(p.e[i].lAnzahlPunkte, c.umriss) << c.was << " " << art;
      EXPECT_EQ(p.nk, c.umriss + 4 * c.ausschnitte) << c.was;
      if (c.ausschnitte) {
        const auto* l = static_cast<const tGaubenLoch*>(p.e[i].pZusatz);
        const tPolyKoor& k = p.k[l[0].lErster];
        const Punkt B = welt(p.e[i], k.tPunkt2), A = welt(p.e[i], k.tPunkt1);
        EXPECT_NEAR(Abstand(B, {100, 100, 100}), 0, 1e-6);
        EXPECT_NEAR(Abstand(A, {100, 100, 90}), 0, 1e-6);
      }
    }
  }
}

// The schematic set: the block, the marker, face plates (54 on the active
// side, 53 elsewhere) and round bars, all turned by -60 degrees.
TEST(RoofLayers, SchematicSet) {
  Probedach r({0, 0, 14, 0, 14, 10, 0, 10}, {45});
  DACH_Struktur* d = r.d();
  d->OhneGaubenOeffnungen = 1;
  d->AktiveKonturseite = 0;
  Pools p;
  int32_t err = 0;
  DachElementeErzeugen(d, &p.nk, &p.k, &p.ne, &p.e, &err);
  ASSERT_EQ(err, 0);
  auto m = Arten(p);
  int32_t getypt = 0;
  for (int32_t k = 0; k < d->Eindeckung->AnzahlKanten; ++k) getypt += d->Eindeckung->Kanten[k].Typ != 0;
  EXPECT_EQ(m[ELEMENT_GRUNDRISSBLOCK], 1);
  EXPECT_EQ(m[ELEMENT_SEITENMARKE], 1);
  EXPECT_EQ(m[ELEMENT_SCHEMAPLATTE_AKTIV], 1);
  EXPECT_EQ(m[ELEMENT_SCHEMAPLATTE], d->Eindeckung->AnzahlFlaechen - 1);
  EXPECT_EQ(m[ELEMENT_KANTENSTAB], getypt);
  const int32_t block = Elemente(p, ELEMENT_GRUNDRISSBLOCK)[0];
  const auto q = Seite(p, block, false);
  EXPECT_NEAR(std::atan2(q[1][1] - q[0][1], q[1][0] - q[0][0]) * 180 / M_PI, -60, 1e-6);
  EXPECT_NEAR(Abstand(q[0], q[1]), 1400, 1e-6);
}

// The full build's steps by the settings: the cornices with the eaves
// detail, ridge tiles or edge boards, gutters, a transparent covering.
TEST(RoofLayers, FullBuildStepsBySettings) {
  struct Fall {
    const char* was;
    void (*setzen)(DachGenerelles&);
    int32_t art;
    bool da;
  } faelle[] = {
      {"eaves detail", [](DachGenerelles& g) { g.TraufdetailSchalter = 2; }, GESIMS_ELEMENT, true},
      {"eaves detail of kind 1", [](DachGenerelles& g) { g.TraufdetailSchalter = 2, g.TraufdetailArt1 = 201; },
       GESIMS_ELEMENT, false},
      {"ridge tiles", [](DachGenerelles& g) { g.FirstDetail = 3, g.FirstElementGroesse = 20; }, ELEMENT_FIRSTSTEINE,
       true},
      {"ridge tiles on a transparent covering",
       [](DachGenerelles& g) { g.FirstDetail = 3, g.FirstElementGroesse = 20, g.EindeckungTransparent = 1; },
       ELEMENT_FIRSTSTEINE, false},
      {"edge boards", [](DachGenerelles& g) { g.FirstDetail = 4, g.OrtbrettBreite = 10, g.OrtbrettHoehe = 4; },
       ELEMENT_KANTENBRETT, true},
      {"gutters", [](DachGenerelles& g) { g.MitDachrinne = 1, g.DachrinnenDurchmesser = 15; }, ELEMENT_DACHRINNE, true},
      {"transparent covering", [](DachGenerelles& g) { g.EindeckungTransparent = 1; }, ELEMENT_EINDECKUNG_TRANSPARENT,
       true},
      {"transparent covering without thickness",
       [](DachGenerelles& g) { g.EindeckungTransparent = 1, g.DickeEindeckung = 0; }, ELEMENT_EINDECKUNG_TRANSPARENT,
       false},
      {"timber only", [](DachGenerelles& g) { g.Ausgabeart = 1; }, ELEMENT_EINDECKUNG, false},
  };
  for (const Fall& c : faelle) {
    Probedach r({0, 0, 14, 0, 14, 10, 0, 10}, {45});
    DachGenerelles& g = r.d()->Generelles;
    g.TraufdetailSchalter = g.FirstDetail = g.MitDachrinne = g.EindeckungTransparent = 0;
    g.TraufdetailArt1 = 0;
    g.Ausgabeart = 0;
    g.DickeEindeckung = 5;
    c.setzen(g);
    Pools p;
    int32_t err = 0;
    DachElementeErzeugen(r.d(), &p.nk, &p.k, &p.ne, &p.e, &err);
    EXPECT_EQ(err, 0) << c.was;
    EXPECT_EQ(Arten(p)[c.art] > 0, c.da) << c.was;
  }
}

// With the construction switched on the timber is laid out again and each
// member's solid is built once.
TEST(RoofLayers, TimberMembersBuiltOnce) {
  Probedach r({0, 0, 12, 0, 12, 8, 0, 8}, {45});
  DACH_Struktur* d = r.d();
  DachGenerelles& g = d->Generelles;
  g.MitSparren = g.MitGratsparren = g.MitFusspfetten = g.MitFirstpfetten = 1;
  g.Ausgabeart = 2;
  g.TraufdetailSchalter = 0;
  d->MitKonstruktion = 1;
  std::map<int32_t, int32_t> gebaut, einmal;
  {
    Pools p;
    int32_t err = 0;
    DachElementeErzeugen(d, &p.nk, &p.k, &p.ne, &p.e, &err);
    ASSERT_EQ(err, 0);
    gebaut = Arten(p);
  }
  ASSERT_GT(d->AnzahlBalken, 10);
  {
    Pools p;
    int32_t err = 0;
    for (int32_t i = 0; i < d->AnzahlBalken; ++i) BalkenKoerperErzeugen(DACH_Balken(&d->Balken[i]), &p.nk, &p.k, &p.ne, &p.e, &err);
    ASSERT_EQ(err, 0);
    einmal = Arten(p);
  }
  ASSERT_GT(einmal[31], 10);
  for (int32_t art : {29, 31, 35, 36}) EXPECT_EQ(gebaut[art], einmal[art]) << art;
}

// An unknown element kind and a roof that is none set the flag.
TEST(RoofLayers, UnknownKindAndNoRoof) {
  Dach d;
  Pools p;
  int32_t err = 0;
  DachElementErzeugen(99, 0, 0, d.d, &p.nk, &p.k, &p.ne, &p.e, &err);
  EXPECT_EQ(err, 1);
  const auto m = Meldungen();
  ASSERT_GE(m.size(), 1u);
  EXPECT_EQ(m.front(), "Chyba");
  err = 0;
  DachElementeErzeugen(d.d, &p.nk, &p.k, &p.ne, &p.e, &err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(p.ne, 0);
}

}  // namespace

namespace {

// The lining layer (kind 22) is laid over the lining's faces only, the
// covering's layers over the covering's.
TEST(RoofLayers, LiningLayerOverTheLiningsFaces) {
  Dach d;
  FlaecheAnhaengen(d.d, {{0, 0, 0}, {500, 0, 0}, {500, 400, 400}, {0, 400, 400}}, EINDECKUNG,
                   {TRAUFE, ORTGANG, FIRST, ORTGANG});
  std::swap(d->Eindeckung, d->Innenausbau);
  FlaecheAnhaengen(d.d, {{0, 0, -20}, {500, 0, -20}, {500, 400, 380}, {0, 400, 380}}, INNENAUSBAU,
                   {TRAUFE, ORTGANG, FIRST, ORTGANG});
  std::swap(d->Eindeckung, d->Innenausbau);
  for (int32_t art : {ELEMENT_INNENAUSBAU, ELEMENT_EINDECKUNG}) {
    Pools p;
    int32_t err = 0;
    FlaechenSchichtErzeugen(art, 2, 0, d.d, &p.nk, &p.k, &p.ne, &p.e, &err);
    ASSERT_EQ(err, 0);
    ASSERT_EQ(p.ne, 1) << art;
    EXPECT_NEAR(Seite(p, 0, false)[0][2], art == ELEMENT_INNENAUSBAU ? -20 : 0, 1e-6) << art;
  }
}

}  // namespace
