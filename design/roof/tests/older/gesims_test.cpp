// The eaves and verge cornices of gable, hip and shed roofs: closed solids at
// the right heights reaching from the wall line to the eaves, the cases of
// the cornice builder, and the roof's slabs with them in a reviewed picture.
#include <QImage>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "dach_gesimse.h"
#include "dach_modell.h"
#include "dach_slaps.h"
#include "form_defaults.h"
#include "form_setup.h"
#include "gaube_schnittstelle.h"
#include "gesims.h"
#include "host_fake.h"
#include "ini_fixture.h"
#include "libs/designcore/include/designlibs.h"
#include "libs/designvis/include/designvis.h"
#include "recompute.h"
#include "roofgen.h"
#include "slaps.h"
#include "testing/imagecompare.h"
#include "testing/tempdir.h"

namespace {

using Punkt = std::array<double, 3>;

struct Pools {
  int32_t en = 0, kn = 0;
  tPolyElement* e = nullptr;
  tPolyKoor* k = nullptr;
  ~Pools() { PolyElementeFreigeben(&kn, &k, &en, &e); }
  // The near (tPunkt2) or far (tPunkt1) cap of element i in world coordinates.
  std::vector<Punkt> Kappe(int32_t i, bool fern) const {
    std::vector<Punkt> v;
    const tPolyElement& el = e[i];
    for (int32_t j = 0; j < el.lAnzahlPunkte; ++j) {
      Punkt w{};
      GeoPunktTransformieren(fern ? k[el.lErsterPunkt + j].tPunkt1 : k[el.lErsterPunkt + j].tPunkt2, &el.tTrans,
                             w.data());
      v.push_back(w);
    }
    return v;
  }
  std::vector<Punkt> Ecken(int32_t i) const {
    auto a = Kappe(i, false), b = Kappe(i, true);
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
  int32_t Anzahl(int32_t typ) const {
    return int32_t(std::count_if(e, e + en, [&](const tPolyElement& x) { return x.lTyp == typ; }));
  }
};

// Area of a 3D polygon (Newell).
double Flaeche(const std::vector<Punkt>& p) {
  double n[3] = {0, 0, 0};
  for (size_t i = 0; i < p.size(); ++i) {
    const Punkt& a = p[i];
    const Punkt& b = p[(i + 1) % p.size()];
    n[0] += (a[1] - b[1]) * (a[2] + b[2]);
    n[1] += (a[2] - b[2]) * (a[0] + b[0]);
    n[2] += (a[0] - b[0]) * (a[1] + b[1]);
  }
  return 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
}

// A solid: both caps are proper polygons and lie apart.
bool Geschlossen(const Pools& p, int32_t i) {
  const auto a = p.Kappe(i, false), b = p.Kappe(i, true);
  if (a.size() < 3 || Flaeche(a) < 1e-3 || Flaeche(b) < 1e-3) return false;
  double abstand = 0;
  for (size_t j = 0; j < a.size(); ++j)
    abstand = std::max(abstand, std::hypot(a[j][0] - b[j][0], a[j][1] - b[j][1], a[j][2] - b[j][2]));
  return abstand > 1e-3;
}

class CorniceTest : public OlderIniTest {
 protected:
  void TearDown() override {
    if (roof_) Dach32FreeHandle(&roof_);
    OlderIniTest::TearDown();
  }
  // A 10 x 8 m roof of a standard form, computed, with the box shape given.
  DACH_Struktur* Roof(int32_t form, int32_t kasten) {
    if (roof_) Dach32FreeHandle(&roof_);
    const float xy[8] = {0, 0, 10, 0, 10, 8, 0, 8};
    EXPECT_EQ(Dach32CreateHandle(4, xy, &roof_), 1);
    roof_->Dachform = form;
    EXPECT_EQ(DachFormEinrichten(roof_), 1);
    EXPECT_EQ(BerechneDasDachNeu(roof_, 0), 1);
    roof_->Generelles.TraufdetailArt = kasten;
    roof_->Generelles.GesimsHoeheStirn = 12;
    roof_->Generelles.GesimsNeigungStirn = 45;
    return roof_;
  }
  void Cornices(Pools& p, int32_t* err) {
    DachPolyElementErzeugen(GESIMS_ELEMENT, 0, 0, roof_, &p.en, &p.e, &p.kn, &p.k, err);
  }
  DACH_Struktur* roof_ = nullptr;
};

struct Zaehlung {
  int32_t traufe = 0, platten = 0, ortgang = 0;
};

// Cornice elements by role: end plates, rising verge parts, level eaves parts.
Zaehlung Zaehlen(const Pools& p) {
  Zaehlung z;
  for (int32_t i = 0; i < p.en; ++i) {
    double lo = 1e30, hi = -1e30;
    for (const auto& c : p.Ecken(i)) lo = std::min(lo, c[2]), hi = std::max(hi, c[2]);
    if (p.e[i].lTyp == 26) ++z.platten;
    else if (hi - lo > 100) ++z.ortgang;
    else ++z.traufe;
  }
  return z;
}

// Every form and box shape: closed solids, the eaves boxes at the eaves
// height with the fascia's drop, inside the overhang from the wall line to
// the eaves, end plates only at free eaves ends and not for shape 203,
// verge cornices only for shapes 202 and 203.
TEST_F(CorniceTest, GableHipAndShedRoofs) {
  struct Fall {
    int32_t form, kasten;
    Zaehlung erwartet;
  } faelle[] = {
      {FORM_SATTEL, 201, {4, 4, 0}}, {FORM_SATTEL, 202, {4, 4, 8}}, {FORM_SATTEL, 203, {4, 0, 8}},
      {FORM_SATTEL, 0, {4, 4, 0}},   {FORM_SATTEL, 204, {4, 4, 0}}, {FORM_WALM, 201, {8, 0, 0}},
      {FORM_WALM, 202, {8, 0, 0}},   {FORM_WALM, 203, {8, 0, 0}},   {FORM_PULT, 201, {2, 2, 0}},
      {FORM_PULT, 202, {2, 2, 4}},   {FORM_PULT, 203, {2, 0, 4}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(testing::Message() << "form " << f.form << " box " << f.kasten);
    DACH_Struktur* d = Roof(f.form, f.kasten);
    const double zTraufe = d->Eindeckung->Punkte[d->Eindeckung->Kanten[0].Anfang].Z;
    Pools p;
    int32_t err = 0;
    Cornices(p, &err);
    ASSERT_EQ(err, 0);
    const Zaehlung z = Zaehlen(p);
    EXPECT_EQ(z.traufe, f.erwartet.traufe);
    EXPECT_EQ(z.platten, f.erwartet.platten);
    EXPECT_EQ(z.ortgang, f.erwartet.ortgang);
    const bool schraeg = f.kasten == 202 || f.kasten == 203;
    const double fuss = zTraufe - 12 * std::sin((schraeg ? 45 : 90) * 3.14159265358979 / 180);
    double tiefst = 1e30, aussen = 1e30, innen = -1e30;
    for (int32_t i = 0; i < p.en; ++i) {
      EXPECT_TRUE(Geschlossen(p, i)) << i;
      double lo = 1e30, hi = -1e30;
      for (const auto& c : p.Ecken(i)) lo = std::min(lo, c[2]), hi = std::max(hi, c[2]);
      if (p.e[i].lTyp != 24 || hi - lo > 100) continue;
      tiefst = std::min(tiefst, lo);
      for (const auto& c : p.Ecken(i)) {
        // In the overhang: within the eaves outline, not inside the walls.
        EXPECT_TRUE(c[0] > -50 - 1e-6 && c[0] < 1050 + 1e-6 && c[1] > -50 - 1e-6 && c[1] < 850 + 1e-6);
        EXPECT_FALSE(c[0] > 1e-6 && c[0] < 1000 - 1e-6 && c[1] > 1e-6 && c[1] < 800 - 1e-6);
        if (c[1] < 400) aussen = std::min(aussen, c[1]), innen = std::max(innen, c[1]);
      }
    }
    EXPECT_NEAR(tiefst, fuss, 1e-6);
    EXPECT_NEAR(aussen, -50, 1e-6);  // the fascia stands at the eaves
    EXPECT_NEAR(innen, 0, 1e-6);     // the soffit reaches the wall line
    // The fascia of the first eaves box hangs from the eaves height.
    double hoch = -1e30;
    for (const auto& c : p.Ecken(0)) hoch = std::max(hoch, c[2]);
    EXPECT_NEAR(hoch, zTraufe, 1e-6);
  }
}

// The plates of a vertical fascia: 12 high at the eaves, rising with the
// roof by the overhang's 50 cm at 45 degrees towards the wall.
TEST_F(CorniceTest, EndPlatesFollowTheRoof) {
  DACH_Struktur* d = Roof(FORM_SATTEL, 201);
  const double zTraufe = d->Eindeckung->Punkte[d->Eindeckung->Kanten[0].Anfang].Z;
  Pools p;
  int32_t err = 0;
  Cornices(p, &err);
  ASSERT_EQ(err, 0);
  int32_t platten = 0;
  for (int32_t i = 0; i < p.en; ++i) {
    if (p.e[i].lTyp != 26) continue;
    ++platten;
    double lo = 1e30, hi = -1e30, breite = 0;
    for (const auto& c : p.Ecken(i)) lo = std::min(lo, c[2]), hi = std::max(hi, c[2]);
    const auto a = p.Kappe(i, false), b = p.Kappe(i, true);
    breite = std::hypot(a[0][0] - b[0][0], a[0][1] - b[0][1]);
    EXPECT_NEAR(breite, 2.0, 1e-6);
    EXPECT_NEAR(hi - lo, 12 + 50, 1e-6);
    // The plate's corner at the eaves stands 12 high: x of the first section
    // corner is cos 90 * r * h, i.e. 0.
    EXPECT_NEAR(lo, zTraufe - 12, 1e-6);
  }
  EXPECT_EQ(platten, 4);
}

// The fascia slope is clamped to 30..90 and kept, unless the fascia is too
// low to be built at all.
TEST_F(CorniceTest, FasciaHeightAndSlopeLimits) {
  struct Fall {
    double hoehe, neigung, gespeichert;
    bool gebaut;
  } faelle[] = {{0.05, 20, 20, false}, {0.1, 20, 30, true}, {0.1, 120, 90, true}, {12, 60, 60, true}};
  for (const Fall& f : faelle) {
    DACH_Struktur* d = Roof(FORM_WALM, 202);
    d->Generelles.GesimsHoeheStirn = f.hoehe;
    d->Generelles.GesimsNeigungStirn = f.neigung;
    Pools p;
    int32_t err = 0;
    Cornices(p, &err);
    EXPECT_EQ(err, 0);
    EXPECT_DOUBLE_EQ(d->Generelles.GesimsNeigungStirn, f.gespeichert) << f.hoehe << " " << f.neigung;
    EXPECT_EQ(p.en > 0, f.gebaut) << f.hoehe << " " << f.neigung;
  }
}

// The half-hip's short eaves between a verge and a hip at each end: a plumb
// fascia of sin(45) * 12 instead of the slanted one.
TEST_F(CorniceTest, HalfHipEavesBetweenVergesAndHips) {
  DACH_Struktur* d = Roof(FORM_KRUEPPELWALM, 202);
  double zOben = -1e30;
  for (int32_t i = 0; i < d->Eindeckung->AnzahlKanten; ++i) {
    const Dachkante& e = d->Eindeckung->Kanten[i];
    if (e.Typ == TRAUFE) zOben = std::max(zOben, d->Eindeckung->Punkte[e.Anfang].Z);
  }
  Pools p;
  int32_t err = 0;
  Cornices(p, &err);
  ASSERT_EQ(err, 0);
  int32_t faszien = 0;
  for (int32_t i = 0; i < p.en; ++i) {
    const auto a = p.Kappe(i, false);
    // A fascia: its first corner at the eaves height, its second below it.
    if (p.e[i].lTyp != GESIMS_ELEMENT || std::fabs(a[0][2] - zOben) > 1e-6 || a[1][2] > a[0][2] - 1) continue;
    ++faszien;
    EXPECT_NEAR(a[0][2] - a[1][2], 12 * std::sqrt(0.5), 1e-6);
    EXPECT_NEAR(std::hypot(a[1][0] - a[0][0], a[1][1] - a[0][1]), 0, 1e-6);  // plumb
  }
  EXPECT_EQ(faszien, 2);
}

// A mansard's verge cornices over the kink: the upper one takes the lower
// one's depth, and both are mitred on one line through the kink.
TEST_F(CorniceTest, MansardVergesMeetAtTheKink) {
  Roof(FORM_MANSARD, 202);
  Pools p;
  int32_t err = 0;
  Cornices(p, &err);
  ASSERT_EQ(err, 0);
  int32_t stoesse = 0;
  for (int32_t i = 0; i < p.en; ++i)
    for (int32_t j = 0; j < p.en; ++j) {
      if (i == j) continue;
      const auto oben = p.Kappe(i, true), unten = p.Kappe(j, false);
      // Board i's upper end on board j's lower end: the same top and foot.
      if (std::hypot(oben[0][0] - unten[0][0], oben[0][1] - unten[0][1], oben[0][2] - unten[0][2]) > 1e-6) continue;
      if (std::fabs(oben[0][2] - oben[1][2]) < 1) continue;  // soffits
      ++stoesse;
      EXPECT_NEAR(std::hypot(oben[1][0] - unten[1][0], oben[1][1] - unten[1][1], oben[1][2] - unten[1][2]), 0, 1e-6);
      EXPECT_LT(oben[1][2], oben[0][2]);
    }
  EXPECT_EQ(stoesse, 4);
}

// An eaves edge shorter than 2 cm in 3D gets no box (fascia and soffit).
TEST_F(CorniceTest, ShortEavesEdge) {
  for (const auto& [laenge, elemente] : {std::pair{1.5, 0}, std::pair{2.0, 2}}) {
    DACH_Struktur* d = Roof(FORM_PULT, 201);
    DachGeometrie& g = *d->Eindeckung;
    const Dachpunkt a = g.Punkte[g.Kanten[0].Anfang];
    g.Punkte[g.Kanten[0].Ende] = {a.X + laenge, a.Y, a.Z};
    Pools p;
    int32_t err = 0;
    Cornices(p, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(p.Anzahl(GESIMS_ELEMENT), elemente) << laenge;
  }
}

// A negative overhang puts the wall corners to the right of the eaves: the
// free end B then drops the whole eaves edge.
TEST_F(CorniceTest, NegativeOverhangDropsTheFreeEaves) {
  for (const auto& [ueberstand, boxen] : {std::pair{30.0, 2}, std::pair{-30.0, 0}}) {
    DACH_Struktur* d = Roof(FORM_PULT, 201);
    d->Konturseiten[0].Ueberstand = ueberstand;
    d->NeuBerechnen = 1;
    ASSERT_EQ(BerechneDasDachNeu(d, 0), 1);
    d->Generelles.TraufdetailArt = 201;
    Pools p;
    int32_t err = 0;
    Cornices(p, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(p.Anzahl(GESIMS_ELEMENT), boxen) << ueberstand;
  }
}

// The sides under cornice edges and the verge cornice's depth and angles on
// the gable roof (eaves edge 0 over side 0, verge edge 1 over side 1, ridge
// edge 2).
TEST_F(CorniceTest, SidesDepthsAndAngles) {
  DACH_Struktur* d = Roof(FORM_SATTEL, 202);
  int32_t i = -1, err = 0;
  Konturseite *V, *S, *N, *NN;
  DACH_Struktur* R = d;
  TraufkantenSeitenSuchen(0, 0, d, &i, &V, &S, &N, &NN, &R, &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(i, 0);
  EXPECT_EQ(R, nullptr);
  EXPECT_EQ(V, &d->Hilfskontur[3]);
  EXPECT_EQ(N, &d->Hilfskontur[1]);
  EXPECT_EQ(NN, &d->Hilfskontur[2]);
  OrtgangkantenSeitenSuchen(1, 0, d, &i, &V, &S, &N, &NN, &R, &err);
  EXPECT_EQ(i, 1);
  EXPECT_EQ(S, &d->Hilfskontur[1]);
  EXPECT_EQ(lSeiteZuOrtgangkante(0, d, d, &err), -1);  // an eaves edge
  const double richtung[] = {0, 90, 180, 270};
  for (int32_t s = 0; s < 4; ++s) EXPECT_NEAR(dSeitenRichtung(s, 0, d), richtung[s], 1e-9);
  double tiefe = 0, winkel = 0;
  ASSERT_EQ(bOrtgangTiefeWinkel(1, -1, d, &tiefe, &winkel, &err), 1);
  EXPECT_NEAR(tiefe, 12, 1e-9);  // sin(180 - 45 - 45) * 12
  EXPECT_NEAR(winkel, 45, 1e-9);
  // Across the ridge to the equal face the cornices meet plumb.
  ASSERT_EQ(bOrtgangTiefeWinkel(1, 2, d, &tiefe, &winkel, &err), 1);
  EXPECT_NEAR(winkel, 90, 1e-6);
  EXPECT_EQ(bOrtgangStossWinkel(1, -1, d, 12, 12, &winkel, &err), 0);
  EXPECT_EQ(err, 0);
}

// The verge boards of the gable: their top on the verge, their foot 12 cm
// square below it (17 cm plumb), meeting the slanted eaves fascia's foot at
// the lower end and cut plumb at the ridge.
TEST_F(CorniceTest, VergeBoardsOfTheGable) {
  DACH_Struktur* d = Roof(FORM_SATTEL, 202);
  const double zTraufe = d->Eindeckung->Punkte[d->Eindeckung->Kanten[0].Anfang].Z;
  Pools p;
  int32_t err = 0;
  Cornices(p, &err);
  ASSERT_EQ(err, 0);
  int32_t bretter = 0;
  for (int32_t i = 0; i < p.en; ++i) {
    const auto a = p.Kappe(i, false), b = p.Kappe(i, true);
    if (std::fabs(b[0][2] - a[0][2]) < 100) continue;
    if (std::fabs(std::fabs(a[0][0] - 500) - 550) > 1e-6) continue;  // the board at the verge line
    ++bretter;
    // Lower end: the top at the eaves corner, the foot where the eaves
    // fascia's foot is.
    EXPECT_NEAR(a[0][2], zTraufe, 1e-6);
    EXPECT_NEAR(a[1][2], zTraufe - 12 * std::sqrt(0.5), 1e-6);
    EXPECT_NEAR(std::fabs(a[1][1] - 400), 450 - 12 * std::sqrt(0.5), 1e-3);
    // Upper end: plumb under the ridge.
    EXPECT_NEAR(b[0][1], 400, 1e-6);
    EXPECT_NEAR(b[1][1], 400, 1e-6);
    EXPECT_NEAR(b[0][2] - b[1][2], 12 * std::sqrt(2.0), 1e-6);
  }
  EXPECT_EQ(bretter, 4);
}

// The roof's slab output: the kinds' values of the older library.
TEST_F(CorniceTest, RoofSlabValues) {
  struct Fall {
    int32_t typ, flags, modus, material, umgekehrt;
    float su, sv;
  } faelle[] = {{21, 0x11, 3, 0, 0, 0.025f, -0.015f}, {24, 3, 3, 2, 1, 0.01f, 0.01f}, {25, 0x33, 2, 0, 0, -0.03f, 0.02f},
                {31, 3, 3, 6, 1, 0.01f, 0.01f},       {52, 3, 3, 5, 0, 0.01f, 0.01f}, {4711, 3, 3, 0, 0, 0.01f, 0.01f}};
  for (const Fall& f : faelle) {
    tPolyElement e{};
    e.lTyp = f.typ;
    SlapWerte v;
    DachSlapWerte(&e, nullptr, &v);
    EXPECT_EQ(v.lFlags, f.flags) << f.typ;
    EXPECT_EQ(v.lModus, f.modus) << f.typ;
    EXPECT_EQ(v.lMaterial, f.material) << f.typ;
    EXPECT_EQ(v.bUmgekehrt, f.umgekehrt) << f.typ;
    EXPECT_FLOAT_EQ(v.fSu, f.su) << f.typ;
    EXPECT_FLOAT_EQ(v.fSv, f.sv) << f.typ;
  }
  // Kind 57's edge mode follows the corner; kind 91 takes its own scales.
  tPolyElement e{};
  e.lTyp = 57;
  tPolyKoor c{};
  SlapWerte v;
  DachSlapWerte(&e, &c, &v);
  EXPECT_EQ(v.lModus, 2);
  c.lMerkmal1 = 1;
  DachSlapWerte(&e, &c, &v);
  EXPECT_EQ(v.lModus, 3);
  e.lTyp = 91;
  e.fFaktor1 = 0.5f;
  e.fFaktor2 = 0.25f;
  DachSlapWerte(&e, nullptr, &v);
  EXPECT_FLOAT_EQ(v.fSu, 0.5f);
  EXPECT_FLOAT_EQ(v.fSv, 0.25f);
  // Layer numbers: 21 and 56 in one series, 22 and 34 in their own.
  const int32_t typen[] = {21, 22, 56, 24, 34, 21, 22, 34};
  const int32_t nummern[] = {0, 0, 1, -1, 0, 2, 1, 1};
  tPolyElement el[8] = {};
  for (int k = 0; k < 8; ++k) el[k].lTyp = typen[k];
  DachElementeNummerieren(8, el);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(el[k].lNummer, nummern[k]) << k;
}

}  // namespace

namespace {

// A gable roof's covering with its eaves and verge cornices, as the older
// library's roof slabs, in one fixed axonometric view against a reviewed
// picture (renewed with AD_UPDATE_REFERENCES=1: then look at it).
TEST_F(CorniceTest, GableRoofWithCornicesInAxonometricView) {
  DACH_Struktur* d = Roof(FORM_SATTEL, 202);
  Pools p;
  int32_t err = 0;
  for (int32_t f = 0; f < d->Eindeckung->AnzahlFlaechen; ++f)
    DachFlaecheSchichtElement(f, 21, 5, 0, d, &p.en, &p.e, &p.kn, &p.k, &err);
  ASSERT_EQ(err, 0);
  const int32_t flaechen = p.en;
  Cornices(p, &err);
  ASSERT_EQ(err, 0);
  ASSERT_GT(p.en, flaechen);
  lmobjtyp* o = nullptr;
  DachSlapsErzeugen(&p.en, &p.e, &p.kn, &p.k, 0, nullptr, d, &o, nullptr, &err);
  ASSERT_EQ(err, 0);
  ASSERT_NE(o, nullptr);
  lmiobjtyp* i = nullptr;
  ASSERT_NE(lmMakeIObj(o, 0, nullptr, 0, 0, 1, 0, nullptr, &i), 0);
  lmiobjtyp* liste[] = {i, nullptr};
  TestTempDir dir("cornices");
  const std::string out = dir / "cornices_axonometric.png";
  ASSERT_EQ(dvis_project_png(liste, DV_VIEW_AXONOMETRIC, DV_DRAW_OUTLINED, 480, 320, out.c_str()), 0);
  QImage bild(QString::fromStdString(out));
  ASSERT_FALSE(bild.isNull());
  EXPECT_TRUE(testimage::ImageMatchesReference(bild, std::string(AD_TEST_DATA_DIR) + "/cornices_axonometric.png"));
  lmDelIObj(&i, nullptr);
  lmDelObj(&o);
}

}  // namespace

namespace {

using Wirt = HostMaterialFake;

// The roof's slabs in the host's roof materials: a list of 7 has its marks
// cleared and set for the materials used (the cornices' 2 only), and its
// registration ends with the output.
TEST_F(CorniceTest, RoofSlabsMarkTheHostsMaterials) {
  dc_bind_override(dclib::kFitout, "Slap32MatGetDaecherListPtr", reinterpret_cast<void*>(&Wirt::Holen));
  dc_bind_override(dclib::kFitout, "Slap32MatDaecherSetMaterials", reinterpret_cast<void*>(&Wirt::Setzen));
  DACH_Struktur* d = Roof(FORM_SATTEL, 201);
  std::vector<LmMaterial> m(SLAP_MATERIALIEN);
  std::vector<int32_t> marken(SLAP_MATERIALIEN, 1);
  SlapMaterialListe l{SLAP_MATERIALIEN, m.data(), marken.data()};
  Wirt::liste = &l;
  Pools p;
  int32_t err = 0;
  Cornices(p, &err);
  ASSERT_EQ(err, 0);
  lmobjtyp* o = nullptr;
  DachSlapsErzeugen(&p.en, &p.e, &p.kn, &p.k, 0, nullptr, d, &o, nullptr, &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(marken, (std::vector<int32_t>{0, 0, 1, 0, 0, 0, 0}));
  ASSERT_FALSE(Wirt::gesetzt.empty());
  EXPECT_EQ(Wirt::gesetzt.back(), nullptr);
  if (o) lmDelObj(&o);
  dc_bind_override(dclib::kFitout, "Slap32MatGetDaecherListPtr", nullptr);
  dc_bind_override(dclib::kFitout, "Slap32MatDaecherSetMaterials", nullptr);
  Wirt::liste = nullptr;
  Wirt::gesetzt.clear();
}

}  // namespace

namespace {

// A roof with a gabled dormer: the dormer's own verges get their cornices,
// all closed; a dormer marked to have no verge cornice gets none there.
TEST_F(CorniceTest, RoofWithADormer) {
  Zaehlung mit[2];
  for (int32_t ohne : {0, 1}) {
    DACH_Struktur* d = Roof(FORM_SATTEL, 202);
    tGaubenSetup s = GaubenSetup(2, 0, 3.0f, 6.2f, 0.5f, d);  // gabled dormer
    GAUBE* g = nullptr;
    ASSERT_EQ(GaubenCreateHandle(&s, &g), 1);
    g->bOhneOrtgangGesims = ohne;
    ASSERT_EQ(Dach32SetzeGauben(d, 1, &g), 1);
    GaubenFreeHandle(g);
    d->NeuBerechnen = 1;
    ASSERT_EQ(BerechneDasDachNeu(d, 0), 1);
    ASSERT_EQ(d->Gauben->Anzahl, 1);
    ASSERT_EQ(d->Gauben->Gauben[0]->lFehler, 0);
    const DachGeometrie& geo = *d->Eindeckung;
    // The gabled dormer's two verges lie over a side of its own small roof,
    // unless it is marked.
    int32_t gefunden = 0;
    for (int32_t k = 0; k < geo.AnzahlKanten; ++k) {
      const Dachkante& e = geo.Kanten[k];
      if (e.Flaeche < 0 || geo.Flaechen[e.Flaeche].Typ != GAUBE_FLAECHE || e.Typ != ORTGANG) continue;
      int32_t i = -1, err = 0;
      Konturseite *V, *S, *N, *NN;
      DACH_Struktur* R = nullptr;
      OrtgangkantenSeitenSuchen(k, e.Flaeche, d, &i, &V, &S, &N, &NN, &R, &err);
      EXPECT_EQ(err, 0);
      EXPECT_EQ(R != nullptr, ohne == 0);
      gefunden += i >= 0;
    }
    EXPECT_EQ(gefunden, ohne ? 0 : 2);
    Pools p;
    int32_t err = 0;
    Cornices(p, &err);
    EXPECT_EQ(err, 0);
    // Only what lies over the dormer (its plan 3.0 .. 6.2 m from x, up to
    // 3 m deep) counts.
    for (int32_t i = 0; i < p.en; ++i) {
      EXPECT_TRUE(Geschlossen(p, i)) << i;
      bool ueber = true;
      for (const auto& c : p.Ecken(i)) ueber = ueber && c[0] > 250 && c[0] < 670 && c[1] > -10 && c[1] < 330;
      if (!ueber) continue;
      double lo = 1e30, hi = -1e30;
      for (const auto& c : p.Ecken(i)) lo = std::min(lo, c[2]), hi = std::max(hi, c[2]);
      if (p.e[i].lTyp == 26) ++mit[ohne].platten;
      else if (hi - lo > 50) ++mit[ohne].ortgang;
      else ++mit[ohne].traufe;
    }
  }
  EXPECT_EQ(mit[0].ortgang, 4);  // two verges, board and soffit each
  EXPECT_EQ(mit[1].ortgang, 0);
  EXPECT_EQ(mit[1].traufe, mit[0].traufe);
}

}  // namespace

namespace {

int32_t gKastenSlabs = 0;
int32_t kastenZaehlen(void*, const void* p) {
  const auto* s = static_cast<const DachSlap*>(p);
  if (s->material == 2) ++gKastenSlabs;
  return 1;
}

// The roof's staged output reaches the older library's own cornices: with
// the eaves detail on, the eaves box stage hands their slabs (material 2)
// to the host's callback.
TEST_F(CorniceTest, StagedOutputHandsOverTheCornices) {
  DACH_Struktur* d = Roof(FORM_SATTEL, 202);
  d->Generelles.TraufdetailSchalter = 2;
  d->Generelles.TraufdetailArt1 = 0;
  int32_t gesimse = 0;
  {
    // The base library holds one pool pair at a time.
    Pools p;
    int32_t err = 0;
    Cornices(p, &err);
    ASSERT_EQ(err, 0);
    gesimse = p.Anzahl(GESIMS_ELEMENT) + p.Anzahl(26);  // boxes and their end boards
  }
  gKastenSlabs = 0;
  DachSetSlapCallback(nullptr, kastenZaehlen);
  int32_t kopiert = 0;
  uint32_t flags = 0;
  ASSERT_EQ(DachMitOeffnungenErzeugenStart(d, 0, nullptr, 0, nullptr, &kopiert, 0, 0, &flags), 1)
      << ::testing::PrintToString(messages_);
  EXPECT_EQ(DachMitOeffnungenErzeugenGesimskasten(d, 0, nullptr), 1);
  EXPECT_EQ(DachMitOeffnungenErzeugenEnde(d, kopiert, 0, nullptr), 1);
  DachSetSlapCallback(nullptr, nullptr);
  EXPECT_EQ(gKastenSlabs, gesimse);
  EXPECT_GT(gKastenSlabs, 0);
}

}  // namespace
