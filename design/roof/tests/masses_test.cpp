// Quantities of a small computed roof: a 45-degree face with an opening and
// a dormer face with a valley.
#include <cmath>

#include "gtest/gtest.h"
#include "roof_fixture.h"
#include "roofgenx.h"

namespace {

// Face 0: 10 m along x, rising 3 m in plan at 45 degrees; face 1: a dormer
// face with a valley; face 2: a 1 x 1 m (in plan) opening in face 0.
void dach(Dach& d) {
  FlaecheAnhaengen(d.d, {{0, 0, 0}, {1000, 0, 0}, {1000, 300, 300}, {0, 300, 300}}, EINDECKUNG,
                   {TRAUFE, ORTGANG, FIRST, ORTGANG});
  d->Eindeckung->Flaechen[0].Flaeche = 3 * std::sqrt(2.0) * 10;
  FlaecheAnhaengen(d.d, {{400, 100, 100}, {500, 100, 100}, {450, 150, 200}}, GAUBE_FLAECHE,
                   {TRAUFE, KEHLE, KEHLE});
  const int32_t o = FlaecheAnhaengen(
      d.d, {{200, 100, 100}, {300, 100, 100}, {300, 200, 200}, {200, 200, 200}},
      OEFFNUNG_EINDECKUNG, {OEFFNUNG, OEFFNUNG, OEFFNUNG, OEFFNUNG});
  d->Eindeckung->Flaechen[o].Vater = 0;
  d->Gauben->Anzahl = 1;  // a dormer is placed: openings count
}

TEST(DachMassen, LengthsAndAreasByGroup) {
  Dach d;
  dach(d);
  EXPECT_NEAR(DachFlaecheBruttoFlaeche(0, d.d), 30 * std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(DachFlaecheNettoFlaeche(0, d.d), 29 * std::sqrt(2.0), 1e-6);
  DachMassenSatz m;
  DachMassenInit(&m);
  ASSERT_EQ(DachMassenBerechnen(d.d, &m), 1);
  const double* w = m.Wert;
  EXPECT_NEAR(w[0], 30 * std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(w[1], 10, 1e-9);                        // eaves
  EXPECT_NEAR(w[2], 2 * 3 * std::sqrt(2.0), 1e-9);    // verges
  EXPECT_NEAR(w[3], 10, 1e-9);                        // ridge
  EXPECT_EQ(w[6], 0);                                 // no valley on the main faces
  EXPECT_NEAR(w[7], 29 * std::sqrt(2.0), 1e-6);       // net area
  EXPECT_NEAR(w[8], 1, 1e-9);                         // dormer eaves
  const double kehle = 2 * std::sqrt(50.0 * 50 + 50 * 50 + 100 * 100) * 0.01;
  EXPECT_NEAR(w[13], kehle, 1e-9) << "dormer valleys count with the dormers";
  EXPECT_NEAR(w[15 + 5], kehle, 1e-9);
  EXPECT_NEAR(w[15], 11, 1e-9);
  // Without init the values add up.
  ASSERT_EQ(DachMassenBerechnen(d.d, &m), 1);
  EXPECT_NEAR(w[1], 20, 1e-9);
  EXPECT_NEAR(w[13], 2 * kehle, 1e-9);
}

TEST(DachMassen, SeveralRoofs) {
  Dach d;
  dach(d);
  DachMassenSatz m;
  for (double& w : m.Wert) w = 7;
  EXPECT_EQ(DachMassenFuerNDaecher(0, nullptr, &m), 0);
  EXPECT_EQ(m.Wert[3], 7) << "untouched";
  DACH_Struktur* daecher[] = {nullptr, d.d};
  ASSERT_EQ(DachMassenFuerNDaecher(2, daecher, &m), 1);
  EXPECT_NEAR(m.Wert[1], 10, 1e-9);
}

}  // namespace
