// The standard roof forms' defaults: built-in values and the form sections.
#include <cstring>
#include <vector>

#include "dach_modell.h"
#include "form_defaults.h"
#include "ini_fixture.h"
#include "platform/text/codepage.h"
#include "roofgen.h"

namespace {

// Checks the default values of the standard roof forms in three stages: the built-in ones, those
// read from a form's INI section, and those carried in a stored roof. Most tests write keys, call
// DachFormStandardSetzen to fill the record and then run one form's reader through Read. That
// order matters because a reader replaces just the values it finds, leaving the built-in ones
// elsewhere. The marker Formwerte.StandardGeladen decides whether a reader runs at all.
class FormDefaultsTest : public OlderIniTest {
 protected:
  void SetUp() override {
    OlderIniTest::SetUp();
    // This also sets StandardGeladen to 0, which lets the readers run.
    std::memset(&dach_, 0, sizeof dach_);
  }
  // Reads the form's section with a fresh marker; the reader's result.
  int32_t Read(int32_t (*reader)(DcIni*, DACH_Struktur*)) {
    // The marker is passed on as it stands in dach_, so a test can set it beforehand.
    DcIni* h = mini_open(nullptr, ini_.c_str(), DC_INI_READ);
    const int32_t r = reader(h, &dach_);
    if (h) mini_close(&h);
    return r;
  }
  // Sides count from 1 here, as in the numbered INI keys, while the array starts at 0.
  double U(int i) const { return dach_.Formwerte.Seiten[i - 1].Ueberstand; }
  double N(int i) const { return dach_.Formwerte.Seiten[i - 1].Neigung; }
  double D(int i) const { return dach_.Formwerte.Seiten[i - 1].Drempelhoehe; }
  DACH_Struktur dach_;
};

TEST_F(FormDefaultsTest, BuiltInValuesPerForm) {
  struct Fall {
    int32_t form;
    double n[4], d[4];
  };
  // In the mansard forms entries 1 and 3 hold the steep lower slope, 2 and 4 the flatter upper
  // one. The barrel's second height, 400, is its rise.
  const Fall faelle[] = {
      {FORM_SATTEL, {45, 45, 45, 45}, {80, 80, 280, 280}},
      {FORM_KRUEPPELWALM, {45, 45, 45, 45}, {80, 80, 280, 280}},
      {FORM_MANSARD, {60, 30, 60, 30}, {80, 280, 80, 280}},
      {FORM_MANSARDWALM, {60, 30, 60, 30}, {80, 280, 80, 280}},
      {FORM_TONNE, {45, 45, 45, 45}, {80, 400, 280, 280}},
  };
  for (const Fall& f : faelle) {
    dach_.Dachform = f.form;
    // Both flags start at 1, so the zeros checked below prove that the call resets them.
    dach_.Formwerte.Ausrichtung = dach_.Formwerte.Gespiegelt = 1;
    DachFormStandardSetzen(&dach_);
    for (int i = 1; i <= 4; ++i) {
      EXPECT_DOUBLE_EQ(U(i), 50);
      EXPECT_DOUBLE_EQ(N(i), f.n[i - 1]) << f.form << " side " << i;
      EXPECT_DOUBLE_EQ(D(i), f.d[i - 1]) << f.form << " side " << i;
    }
    EXPECT_DOUBLE_EQ(double(dach_.Formwerte.Wanddicke1), 36.5);
    EXPECT_DOUBLE_EQ(double(dach_.Formwerte.Wanddicke2), 36.5);
    EXPECT_EQ(int(dach_.Formwerte.Ausrichtung), 0);
    EXPECT_EQ(int(dach_.Formwerte.Gespiegelt), 0);
  }
}

TEST_F(FormDefaultsTest, HipRoofSectionFillsAllFourSides) {
  const std::string s = T(62142);
  Long(s, T(62151), 1);
  for (int n = 1; n <= 4; ++n) {
    // Each side gets its own numbers, side 3 for example 30, 23 and 103, and none equals a
    // built-in value. A mixed-up side or a skipped key therefore shows.
    Double(s, TN(61725, n), 10 * n);
    Double(s, TN(61724, n), 20 + n);
    Double(s, TN(61726, n), 100 + n);
  }
  Double(s, TN(62152, 1), 30);
  Double(s, TN(62152, 2), 44);
  dach_.Dachform = FORM_WALM;
  DachFormStandardSetzen(&dach_);
  ASSERT_EQ(Read(DachLiesStandardWalmdach), 1);
  for (int n = 1; n <= 4; ++n) {
    EXPECT_DOUBLE_EQ(U(n), 10 * n);
    EXPECT_DOUBLE_EQ(N(n), 20 + n);
    EXPECT_DOUBLE_EQ(D(n), 100 + n);
  }
  EXPECT_DOUBLE_EQ(double(dach_.Formwerte.Wanddicke2), 44);
  EXPECT_EQ(int(dach_.Formwerte.Ausrichtung), 1);
  // The half-hip roof has a section of its own.
  DachFormStandardSetzen(&dach_);
  // The file has no half-hip section, yet the reader succeeds and changes nothing: side 4 keeps
  // 280 instead of the hip roof's 104.
  ASSERT_EQ(Read(DachLiesStandardKrueppelwalmdach), 1);
  EXPECT_DOUBLE_EQ(D(4), 280);
}

TEST_F(FormDefaultsTest, MansardHipSectionAsTheDialogWritesIt) {
  const std::string s = T(62145);
  for (const char* k : {"Neigung1", "Neigung3"}) Double(s, k, 70);
  Double(s, T(61726) + "1", 90);
  Double(s, T(61726) + "2", 300);
  dach_.Dachform = FORM_MANSARDWALM;
  DachFormStandardSetzen(&dach_);
  ASSERT_EQ(Read(DachLiesStandardMansardwalmdach), 1);
  EXPECT_DOUBLE_EQ(N(1), 70);
  // Slopes 1 and 3 alone were stored, so the second keeps its built-in 30.
  EXPECT_DOUBLE_EQ(N(2), 30);
  EXPECT_DOUBLE_EQ(D(1), 90);
  EXPECT_DOUBLE_EQ(D(2), 300);
  EXPECT_DOUBLE_EQ(D(3), 80);   // not written by the dialog: built-in
  EXPECT_DOUBLE_EQ(D(4), 280);
}

TEST_F(FormDefaultsTest, BarrelRoofReadsKneeWallAndRise) {
  const std::string s = T(62163);
  // Pins the label behind this id in code page 1250, since it serves as the key for the rise
  // below.
  EXPECT_EQ(T(61765), plat::Utf8ToSingleByte(1250, "Převýšení nahoře"));
  Double(s, T(61726), 95);
  Double(s, T(61765), 350);
  // If this key were read, the second height would become 1 instead of 350.
  Double(s, T(61726) + "2", 1);  // a numbered key is not the barrel's
  dach_.Dachform = FORM_TONNE;
  DachFormStandardSetzen(&dach_);
  ASSERT_EQ(Read(DachLiesStandardTonnendach), 1);
  EXPECT_DOUBLE_EQ(D(1), 95);
  EXPECT_DOUBLE_EQ(D(2), 350);
}

TEST_F(FormDefaultsTest, MonoPitchReadsItsMirrorFlagAndDamagedValuesStay) {
  // Written as raw text to get values that are not plain numbers: abc leaves the overhang at 50,
  // while the decimal comma in 12,5 is accepted as 12.5.
  Raw("[" + T(62140) + "]\n" + T(61784) + "=1\n" + TN(61725, 1) + "=abc\n" + TN(61724, 1) + "=12,5\n");
  dach_.Dachform = FORM_PULT;
  DachFormStandardSetzen(&dach_);
  ASSERT_EQ(Read(DachLiesStandardPultdach), 1);
  EXPECT_EQ(int(dach_.Formwerte.Gespiegelt), 1);
  EXPECT_DOUBLE_EQ(U(1), 50);
  EXPECT_DOUBLE_EQ(N(1), 12.5);
}

TEST_F(FormDefaultsTest, ReadersRefuseWithoutFileOrAfterTheFirstSetUp) {
  Double(T(62141), TN(61724, 1), 33);
  EXPECT_EQ(DachLiesStandardSatteldach(nullptr, &dach_), 0);
  dach_.Formwerte.StandardGeladen = 1.0;
  // Setting the built-in values leaves the marker at 1.0, so the reader below still refuses and
  // the slope stays 45 rather than the stored 33.
  DachFormStandardSetzen(&dach_);
  EXPECT_EQ(Read(DachLiesStandardSatteldach), 0);
  EXPECT_DOUBLE_EQ(N(1), 45);
  // The marker is a number, not a plain flag: 0.1 does not yet count as loaded.
  dach_.Formwerte.StandardGeladen = 0.1;
  EXPECT_EQ(Read(DachLiesStandardSatteldach), 1);
  EXPECT_DOUBLE_EQ(N(1), 33);
}

TEST_F(FormDefaultsTest, FormDefaultsTravelWithTheStoredRoof) {
  const float xy[8] = {0, 0, 10, 0, 10, 8, 0, 8};
  DACH_Struktur* roof = nullptr;
  ASSERT_EQ(Dach32CreateHandle(4, xy, &roof), 1);
  roof->Formwerte.Seiten[2].Neigung = 52;
  roof->Formwerte.Wanddicke2 = 17;
  roof->Formwerte.StandardGeladen = 1;
  uint32_t size = 0;
  // The first call, without a buffer, just reports the size; the second fills the buffer.
  ASSERT_EQ(Dach32FromHandle(roof, nullptr, &size), 1);
  std::vector<uint8_t> buffer(size);
  ASSERT_EQ(Dach32FromHandle(roof, buffer.data(), &size), 1);
  DACH_Struktur* back = nullptr;
  ASSERT_EQ(Dach32MakeHandle(&back, buffer.data(), size), 1);
  // 52, 17 and 1 differ from the built-in 45 and 36.5 and from a cleared marker, so they must have
  // come out of the buffer.
  EXPECT_DOUBLE_EQ(double(back->Formwerte.Seiten[2].Neigung), 52);
  EXPECT_DOUBLE_EQ(double(back->Formwerte.Wanddicke2), 17);
  EXPECT_DOUBLE_EQ(double(back->Formwerte.StandardGeladen), 1);
  // The restored roof is a handle of its own and is freed separately.
  Dach32FreeHandle(&back);
  Dach32FreeHandle(&roof);
}

}  // namespace
