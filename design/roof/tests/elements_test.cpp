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
#include <string>
#include <vector>

#include "details.h"
#include "dormer_fixture.h"
#include "elemente.h"
#include "gesims.h"
#include "gesims_kasten.h"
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
    Pools gaube;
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
