// The barrel vault's covering drawn in one fixed axonometric view against a
// reviewed picture (renewed with AD_UPDATE_REFERENCES=1: then look at it).
#include <QImage>
#include <QString>
#include <vector>

#include "dach_modell.h"
#include "faces.h"
#include "form_defaults.h"
#include "form_setup.h"
#include "ini_fixture.h"
#include "libs/designvis/include/designvis.h"
#include "roofgen.h"
#include "slaps.h"
#include "testing/imagecompare.h"
#include "testing/tempdir.h"

namespace {

// Computes a barrel roof over a rectangle, turns its covering faces into thin slabs, projects them
// to a PNG and compares that with the stored picture. Corner arrays, slabs, object and instance
// build on one another, so each must outlive the step that reads it.
class BarrelImageTest : public OlderIniTest {};

TEST_F(BarrelImageTest, CoveringInAxonometricView) {
  const float xy[8] = {0, 0, 10, 0, 10, 8, 0, 8};
  DACH_Struktur* d = nullptr;
  ASSERT_EQ(Dach32CreateHandle(4, xy, &d), 1);
  d->Dachform = FORM_TONNE;
  // The form is set up from Dachform, so this follows the assignment and precedes the computation
  // that fills the covering.
  ASSERT_EQ(DachFormEinrichten(d), 1);
  ASSERT_EQ(BerechneDasDachNeu(d, 0), 1);
  // Each covering face as a 5 cm slab below its plane (metres).
  const DachGeometrie& g = *d->Eindeckung;
  std::vector<std::vector<SlapEcke>> ecken;
  for (int32_t f = 0; f < g.AnzahlFlaechen; ++f) {
    const Dachflaeche& fl = g.Flaechen[f];
    std::vector<SlapEcke> e(size_t(fl.AnzahlKanten));
    for (int32_t k = 0; k < fl.AnzahlKanten; ++k) {
      // Each edge gives just its start point; round the closed face that yields every corner once.
      const Dachpunkt& p = g.Punkte[g.Kanten[fl.ErsteKante + k].Anfang];
      SlapEcke& s = e[size_t(k)];
      s.a[0] = s.b[0] = float(p.X / 100);
      s.a[1] = s.b[1] = float(p.Y / 100);
      s.a[2] = float(p.Z / 100);
      // The underside lies straight below: Z = 300 gives 3.00 above and 2.95 here.
      s.b[2] = float(p.Z / 100 - 0.05);
      s.material = 0;
    }
    ecken.push_back(e);
  }
  std::vector<DachSlap> slaps;
  // By reference, since the slab keeps a pointer into the corner array.
  for (const auto& e : ecken) {
    DachSlap s{};
    s.count = int32_t(e.size());
    s.corners = e.data();
    s.flags = 0x33;
    slaps.push_back(s);
  }
  LmMaterial m[SLAP_MATERIALIEN];
  SlapMaterialListe l{SLAP_MATERIALIEN, m, nullptr};
  DaecherGetMaterials(0, &l);
  char namen[8] = {};
  lmobjtyp* o = nullptr;
  ASSERT_NE(lmGenSlapsObjExt(int32_t(slaps.size()), slaps.data(), SLAP_MATERIALIEN, m, namen, &o, nullptr), 0);
  lmiobjtyp* i = nullptr;
  ASSERT_NE(lmMakeIObj(o, 0, nullptr, 0, 0, 1, 0, nullptr, &i), 0);
  // The list ends with a null entry.
  lmiobjtyp* liste[] = {i, nullptr};
  TestTempDir dir("barrel");
  const std::string out = dir / "barrel_axonometric.png";
  // Success is 0 here, unlike the two object calls above.
  ASSERT_EQ(dvis_project_png(liste, DV_VIEW_AXONOMETRIC, DV_DRAW_OUTLINED, 480, 320, out.c_str()), 0);
  QImage bild(QString::fromStdString(out));
  ASSERT_FALSE(bild.isNull());
  EXPECT_TRUE(testimage::ImageMatchesReference(bild, std::string(AD_TEST_DATA_DIR) + "/barrel_axonometric.png"));
  // The instance was made from the object, so it goes first.
  lmDelIObj(&i, nullptr);
  lmDelObj(&o);
  Dach32FreeHandle(&d);
}

}  // namespace
