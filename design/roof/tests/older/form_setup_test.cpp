// The roof form set-up: form defaults turned into the sides of a roof.
#include <cmath>
#include <vector>

#include "contour.h"
#include "dach_modell.h"
#include "form_defaults.h"
#include "form_setup.h"
#include "ini_fixture.h"
#include "roofgen.h"

namespace {

class FormSetupTest : public OlderIniTest {
 protected:
  void TearDown() override {
    if (roof_) Dach32FreeHandle(&roof_);
    OlderIniTest::TearDown();
  }
  DACH_Struktur* Roof(int32_t form, std::vector<float> xy = {0, 0, 10, 0, 10, 8, 0, 8}) {
    if (roof_) Dach32FreeHandle(&roof_);
    EXPECT_EQ(Dach32CreateHandle(int32_t(xy.size() / 2), xy.data(), &roof_), 1);
    roof_->Dachform = form;
    return roof_;
  }
  const Knick& K(int side, int k = 0) const { return roof_->Konturseiten[side].Knicke[k]; }
  // The eaves height the general settings give every side.
  double GeneralEaves() {
    DACH_Struktur* d = roof_;
    int32_t err = 0;
    TraufhoehenInitialisieren(d, &err);
    return K(0).Hoehe;
  }
  // Eaves height for knee wall k on a side of slope a, wall w, overhang u.
  double Expected(double a, double w, double u, double k) const {
    const double r = a * M_PI / 180;
    return roof_->Generelles.DickeKonstruktion / std::cos(r) + k - (w + u) * std::tan(r);
  }
  DACH_Struktur* roof_ = nullptr;
};

TEST_F(FormSetupTest, NewGableRoofWithoutIniFile) {
  DACH_Struktur* d = Roof(FORM_SATTEL);
  ASSERT_EQ(DachFormEinrichten(d), 1);
  EXPECT_DOUBLE_EQ(double(d->Konturseiten[0].Ueberstand), 50);
  EXPECT_DOUBLE_EQ(double(K(0).Neigung), 45);
  EXPECT_DOUBLE_EQ(double(K(0).Wanddicke), 36.5);
  EXPECT_NEAR(double(K(0).Hoehe), Expected(45, 36.5, 50, 80), 1e-9);
  EXPECT_DOUBLE_EQ(double(K(1).Neigung), 90);
  EXPECT_DOUBLE_EQ(double(K(1).Hoehe), 0);
  EXPECT_DOUBLE_EQ(double(K(2).Neigung), 45);
  EXPECT_DOUBLE_EQ(double(d->Formwerte.StandardGeladen), 1.0);
}

TEST_F(FormSetupTest, IniFileIsReadOnlyForTheFirstSetUp) {
  Double(T(62141), TN(61724, 1), 33);
  DACH_Struktur* d = Roof(FORM_SATTEL);
  ASSERT_EQ(DachFormEinrichten(d), 1);
  EXPECT_DOUBLE_EQ(double(K(0).Neigung), 33);
  EXPECT_DOUBLE_EQ(double(K(2).Neigung), 45);
  // A marker of 0.5 takes the built-in values every time and never the file.
  d->Formwerte.StandardGeladen = 0.5;
  ASSERT_EQ(DachFormEinrichten(d), 1);
  EXPECT_DOUBLE_EQ(double(K(0).Neigung), 45);
  EXPECT_DOUBLE_EQ(double(d->Formwerte.StandardGeladen), 0.5);
}

TEST_F(FormSetupTest, MansardSlopesOnTwoKinks) {
  DACH_Struktur* d = Roof(FORM_MANSARDWALM);
  ASSERT_EQ(DachFormEinrichten(d), 1);
  for (int side = 0; side < 4; ++side) {
    ASSERT_EQ(int(d->Konturseiten[side].AnzahlKnicke), 2);
    EXPECT_DOUBLE_EQ(double(K(side, 0).Neigung), 60);
    EXPECT_DOUBLE_EQ(double(K(side, 1).Neigung), 30);
    EXPECT_GT(double(K(side, 1).Hoehe), double(K(side, 0).Hoehe));
  }
  // A later form change keeps the slopes the record holds.
  d->Formwerte.Seiten[0].Neigung = 70;
  d->Dachform = FORM_MANSARD;
  ASSERT_EQ(DachFormEinrichten(d), 1);
  EXPECT_DOUBLE_EQ(double(K(0, 0).Neigung), 70);
  EXPECT_DOUBLE_EQ(double(K(1).Neigung), 90);
}

TEST_F(FormSetupTest, HipRoofKeepsAllEavesAtSideZerosHeight) {
  Double(T(62142), TN(61724, 2), 30);
  Double(T(62142), TN(61726, 3), 200);
  DACH_Struktur* d = Roof(FORM_WALM);
  ASSERT_EQ(DachFormEinrichten(d), 1);
  EXPECT_DOUBLE_EQ(double(K(2).Neigung), 30);
  for (int side = 1; side < 4; ++side) EXPECT_DOUBLE_EQ(double(K(side).Hoehe), double(K(0).Hoehe));
  // The half-hip roof's hip ends start higher.
  d = Roof(FORM_KRUEPPELWALM);
  ASSERT_EQ(DachFormEinrichten(d), 1);
  EXPECT_GT(double(K(1).Hoehe), double(K(0).Hoehe));
}

TEST_F(FormSetupTest, FormsWithoutSideRulesAndOtherContours) {
  for (int32_t form : {4, 8, 9, 10}) {
    DACH_Struktur* d = Roof(form);
    const double general = GeneralEaves();
    for (int side = 0; side < 4; ++side) d->Konturseiten[side].Knicke[0].Hoehe = -1;
    ASSERT_EQ(DachFormEinrichten(d), 1) << form;
    for (int side = 0; side < 4; ++side) EXPECT_DOUBLE_EQ(double(K(side).Hoehe), general) << form;
  }
  // Six sides: sides 0 to 3 are the gable roof's, 4 and 5 keep the general height.
  DACH_Struktur* d = Roof(FORM_SATTEL, {0, 0, 10, 0, 10, 4, 6, 4, 6, 8, 0, 8});
  ASSERT_EQ(int(d->AnzahlKonturseiten), 6);
  const double general = GeneralEaves();
  ASSERT_EQ(DachFormEinrichten(d), 1);
  EXPECT_DOUBLE_EQ(double(K(1).Neigung), 90);
  EXPECT_DOUBLE_EQ(double(K(4).Hoehe), general);
  EXPECT_DOUBLE_EQ(double(K(5).Hoehe), general);
}

TEST_F(FormSetupTest, FailuresLeaveTheMarker) {
  DACH_Struktur* d = Roof(FORM_TONNE);
  d->Generelles.DickeKonstruktion = 1e6;  // thicker than the vault's radius
  EXPECT_EQ(DachFormEinrichten(d), 0);
  EXPECT_DOUBLE_EQ(double(d->Formwerte.StandardGeladen), 0);
  EXPECT_EQ(DachFormEinrichten(nullptr), 0);
}

TEST_F(FormSetupTest, KinkHeightFallsBackForEqualSlopes) {
  DACH_Struktur* d = Roof(FORM_MANSARD);
  ASSERT_EQ(DachFormEinrichten(d), 1);
  d->Konturseiten[0].Knicke[1].Neigung = double(K(0, 0).Neigung);
  EXPECT_DOUBLE_EQ(dDach32KnickhoeheFuerHoehe2(d, 0, 80, 280), dDach32GetTraufhoehe(d, 0, 80));
  EXPECT_DOUBLE_EQ(dDach32KnickhoeheFuerHoehe2(d, 1, 80, 280), 0);  // one kink only
  EXPECT_DOUBLE_EQ(dDach32GetTraufhoehe(d, 7, 80), 0);
}

// A side read from a record written before the kink had a wall thickness
// of its own (0 in its byte) stands on the roof's general wall thickness.
TEST_F(FormSetupTest, AKinkWithoutItsOwnWallStandsOnTheRoofsWall) {
  DACH_Struktur* d = Roof(FORM_SATTEL);
  ASSERT_EQ(DachFormEinrichten(d), 1);
  d->Generelles.Laenge96 = 36.5;
  d->Konturseiten[0].Knicke[0].Wanddicke = 36.5;
  const double own = dDach32GetTraufhoehe(d, 0, 80), knee = dDach32GetKniestockhoehe(d, 0);
  d->Konturseiten[0].Knicke[0].Wanddicke = 0;
  EXPECT_DOUBLE_EQ(dDach32GetTraufhoehe(d, 0, 80), own);
  EXPECT_DOUBLE_EQ(dDach32GetKniestockhoehe(d, 0), knee);
  EXPECT_DOUBLE_EQ(dDach32GetTraufhoehe(d, 0, 80),
                   Expected(K(0).Neigung, 36.5, d->Konturseiten[0].Ueberstand, 80));
}

}  // namespace

namespace {

TEST_F(FormSetupTest, ChoosingAFormMakesTheContourARectangle) {
  DACH_Struktur* d = Roof(8, {0, 0, 10, 0, 10, 4, 6, 4, 6, 8, 0, 8});
  Dach32SetFormTyp(1, d);  // gable roof
  EXPECT_EQ(int(d->Dachform), FORM_SATTEL);
  ASSERT_EQ(int(d->AnzahlKonturseiten), 4);
  EXPECT_DOUBLE_EQ(double(K(1).Neigung), 90);
  EXPECT_DOUBLE_EQ(double(K(0).Wanddicke), 36.5);
  // Out of range, or the same form again, changes nothing.
  Dach32SetFormTyp(7, d);
  Dach32SetFormTyp(-1, d);
  EXPECT_EQ(int(d->Dachform), FORM_SATTEL);
  Dach32SetFormTyp(6, d);  // barrel
  EXPECT_EQ(int(d->Dachform), FORM_TONNE);
  // A form that cannot be set up falls back to the free form.
  d->Generelles.DickeKonstruktion = 1e6;
  Dach32SetFormTyp(5, d);
  Dach32SetFormTyp(6, d);
  EXPECT_EQ(int(d->Dachform), FORM_FREI);
}

TEST_F(FormSetupTest, NewContourIsSetUpForTheForm) {
  DACH_Struktur* d = Roof(8);
  Dach32SetFormTyp(2, d);  // hip roof
  const float xy[8] = {0, 0, 12, 0, 12, 9, 0, 9};
  ASSERT_EQ(Dach32SetKontur(4, xy, d), 1);
  EXPECT_DOUBLE_EQ(double(K(1).Neigung), 45);
  EXPECT_DOUBLE_EQ(double(K(3).Hoehe), double(K(0).Hoehe));
  EXPECT_EQ(Dach32SetKontur(2, xy, d), 0);
  EXPECT_EQ(Dach32SetKontur(4, xy, nullptr), 0);
  EXPECT_EQ(int(d->AnzahlKonturseiten), 4);
}

}  // namespace
