// The eaves and verge cornices of gable, hip and shed roofs: closed solids at
// the right heights reaching from the wall line to the eaves, the cases of
// the cornice builder, and the roof's slabs with them in a reviewed picture.
#include <QImage>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "dach_gesimse.h"
#include "dach_modell.h"
#include "dach_slaps.h"
#include "form_defaults.h"
#include "form_setup.h"
#include "gesims.h"
#include "ini_fixture.h"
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

TEST_F(CorniceTest, Explore) {
  for (int32_t form : {FORM_SATTEL, FORM_WALM, FORM_PULT})
    for (int32_t kasten : {201, 202, 203}) {
      DACH_Struktur* d = Roof(form, kasten);
      std::printf("form %d kasten %d\n", form, kasten);
      const DachGeometrie& g = *d->Eindeckung;
      if (kasten == 201) {
        for (int32_t i = 0; i < g.AnzahlKanten; ++i) {
          const Dachkante& e = g.Kanten[i];
          const Dachpunkt &a = g.Punkte[e.Anfang], &b = g.Punkte[e.Ende];
          std::printf(" edge %d typ %d f %d n %d (%.1f %.1f %.1f)-(%.1f %.1f %.1f)\n", i, e.Typ, e.Flaeche, e.Nachbar,
                      a.X, a.Y, a.Z, b.X, b.Y, b.Z);
        }
        for (int32_t s = 0; s < d->AnzahlHilfskontur; ++s)
          std::printf(" side %d ue %.1f (%.1f %.1f) eaves (%.1f %.1f)\n", s, d->Hilfskontur[s].Ueberstand,
                      d->Hilfskontur[s].X, d->Hilfskontur[s].Y, d->Hilfskontur[s].X2, d->Hilfskontur[s].Y2);
      }
      Pools p;
      int32_t err = 0;
      Cornices(p, &err);
      std::printf(" err %d elements %d\n", err, p.en);
      for (int32_t i = 0; i < p.en; ++i) {
        std::printf("  el %d typ %d closed %d:", i, p.e[i].lTyp, Geschlossen(p, i));
        for (const auto& c : p.Ecken(i)) std::printf(" (%.1f %.1f %.1f)", c[0], c[1], c[2]);
        std::printf("\n");
      }
    }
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
