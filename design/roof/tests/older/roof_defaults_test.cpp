// The roof settings defaults: built-in values, and the ini file's over them.
#include <cstring>

#include "dach_modell.h"
#include "ini_fixture.h"
#include "roof_defaults.h"
#include "roofgen.h"

namespace {

// Checks how stored ini values and built-in values combine in a DachGenerelles. A typical test
// writes keys through the fixture's Double, Long or Raw, then calls Read, which goes back to the
// file on each call, so one test can change a key and read again. BuiltIn gives the same record
// from the two default setters alone and serves as the yardstick when no key is stored. The last
// test goes through Dach32HoleGenerelles instead, where a cache sits between file and caller.
class RoofDefaultsTest : public OlderIniTest {
 protected:
  static DachGenerelles BuiltIn() {
    DachGenerelles g;
    // Zeroing first gives padding and fields no setter touches a fixed content; the memcmp of
    // whole records depends on it here and in Read.
    std::memset(&g, 0, sizeof g);
    DachSetzeGrundwerteAllgemein(g);
    DachSetzeGrundwerteDetails(g);
    return g;
  }
  static DachGenerelles Read() {
    DachGenerelles g;
    std::memset(&g, 0, sizeof g);
    // Starts non-zero so that the check for 0 proves the reader itself reports success.
    int32_t err = 7;
    DachLiesStandard(&g, &err);
    EXPECT_EQ(err, 0);
    return g;
  }
  const std::string dach_ = T(61723);
};

// The byte comparison covers the whole record, including fields that have no check of their own;
// the three values below pin the defaults themselves, which a change made to both sides alike
// would slip past.
TEST_F(RoofDefaultsTest, WithoutFileTheBuiltInValuesStand) {
  const DachGenerelles a = BuiltIn(), b = Read();
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
  EXPECT_EQ(int(b.Pfettenkopftyp), 0);
  EXPECT_DOUBLE_EQ(double(b.Neigung), 38);
  EXPECT_EQ(int(b.TraufdetailArt), 201);
}

TEST_F(RoofDefaultsTest, EveryValueKeyOfTheRoofSectionsRoundTrips) {
  struct Fall {
    int32_t section, key;
    double value;
    // A member pointer lets one loop check every row; a row here must name a double field, and
    // whole-number flags have their own table in the next test.
    double DachGenerelles::*field;
  };
  // A row proves that its key is read only if its value differs from the built-in one, as slope
  // 31.5 does from 38 and overhang 61 from 50.
  const Fall faelle[] = {
      {61723, 61724, 31.5, &DachGenerelles::Neigung},
      {61723, 61725, 61, &DachGenerelles::Ueberstand},
      {61723, 61726, 33, &DachGenerelles::Drempelhoehe},
      {61723, 61727, 24, &DachGenerelles::DickeKonstruktion},
      {61723, 61728, 7, &DachGenerelles::DickeEindeckung},
      {61723, 61729, 14, &DachGenerelles::OrtbrettBreite},
      {61723, 61737, 26, &DachGenerelles::OrtbrettHoehe},
      {61723, 61889, 15, &DachGenerelles::DachrinnenDurchmesser},
      {61723, 61893, 250, &DachGenerelles::SchnittHoehe},
      {61797, 61800, 9, &DachGenerelles::SparrenBreite},
      {61797, 61801, 17, &DachGenerelles::SparrenDicke},
      {61797, 61899, 13, &DachGenerelles::FusspfettenBreite},
      {61797, 61900, 15, &DachGenerelles::FusspfettenDicke},
      {61797, 61802, 21, &DachGenerelles::MittelpfettenBreite},
      {61797, 61803, 27, &DachGenerelles::MittelpfettenDicke},
      {61797, 61804, 17, &DachGenerelles::FirstpfettenBreite},
      {61797, 61805, 23, &DachGenerelles::FirstpfettenDicke},
      {61797, 61806, 13, &DachGenerelles::GratsparrenBreite},
      {61797, 61807, 21, &DachGenerelles::GratsparrenDicke},
      {61797, 61808, 9, &DachGenerelles::KehlbalkenBreite},
      {61797, 61809, 19, &DachGenerelles::KehlbalkenDicke},
      {61797, 61901, 7, &DachGenerelles::KehlbohlenBreite},
      {61797, 61902, 15, &DachGenerelles::KehlbohlenDicke},
      {61797, 61810, 70, &DachGenerelles::MaxSparrenAbstand},
      {61797, 61811, 12, &DachGenerelles::AbstandOrtgangSparren},
      {61797, 61898, 45, &DachGenerelles::MaxUeberstandEindeckung},
      {61797, 61830, 240, &DachGenerelles::HoeheUKMittelpfetten},
      {61797, 61831, 120, &DachGenerelles::Laenge328},
      {61797, 62069, 230, &DachGenerelles::HoeheOKKehlbalken},
      {61735, 61813, 14, &DachGenerelles::GesimsHoeheStirn},
      {61735, 61832, 50, &DachGenerelles::GesimsNeigungStirn},
      {61814, 61815, 35, &DachGenerelles::SparrenKopfLaenge},
      {61814, 61816, 6, &DachGenerelles::SparrenKopfTiefe},
  };
  // All keys are stored before the single read, so a key that lands in another row's field shows
  // up as a wrong value there.
  for (const Fall& f : faelle) Double(T(f.section), T(f.key), f.value);
  const DachGenerelles g = Read();
  for (const Fall& f : faelle) EXPECT_DOUBLE_EQ(double(g.*f.field), f.value) << T(f.key);
}

TEST_F(RoofDefaultsTest, EveryFlagOfTheRoofSectionsRoundTrips) {
  struct Fall {
    int32_t section, key, value;
    int32_t DachGenerelles::*field;
    int32_t expected;
  };
  // The eaves detail switch can stand here only with 0, since any other value would not come back
  // unchanged.
  const Fall faelle[] = {
      {61723, 61730, 0, &DachGenerelles::MitDachrinne, 0},
      {61723, 61731, 0, &DachGenerelles::TraufdetailSchalter, 0},
      {61723, 61858, 1, &DachGenerelles::PfettenKoepfeSichtbar, 1},
      {61723, 61891, 1, &DachGenerelles::EindeckungTransparent, 1},
      {61723, 61892, 1, &DachGenerelles::DachHorizontalBegrenzen, 1},
      {61797, 61824, 0, &DachGenerelles::MitSparren, 0},
      {61797, 61825, 0, &DachGenerelles::MitGratsparren, 0},
      {61797, 61826, 0, &DachGenerelles::MitFusspfetten, 0},
      {61797, 61827, 0, &DachGenerelles::MitMittelpfetten, 0},
      {61797, 61828, 0, &DachGenerelles::MitFirstpfetten, 0},
      {61797, 61829, 0, &DachGenerelles::MitKehlbalken, 0},
  };
  for (const Fall& f : faelle) Long(T(f.section), T(f.key), f.value);
  const DachGenerelles g = Read();
  for (const Fall& f : faelle) EXPECT_EQ(int(g.*f.field), f.expected) << T(f.key);
  // A gutter flag of any non-zero value is stored as 1, the eaves detail as 2.
  Long(dach_, T(61730), 5);
  Long(dach_, T(61731), 9);
  const DachGenerelles h = Read();
  EXPECT_EQ(int(h.MitDachrinne), 1);
  EXPECT_EQ(int(h.TraufdetailSchalter), 2);
}

// With 61732 = 1 alone the finish is 4. That key stays in the file, yet 61890 = 0 turns the result
// to 0 and 61890 = 1 turns it to 3, so 61890 wins whenever it is present, even with 0.
TEST_F(RoofDefaultsTest, RidgeFinishTakesTheLaterKey) {
  Long(dach_, T(61732), 1);
  DachGenerelles g = Read();
  EXPECT_EQ(int(g.FirstDetail), 4);
  EXPECT_EQ(int(g.Modus628), 4);
  Long(dach_, T(61890), 0);
  g = Read();
  EXPECT_EQ(int(g.FirstDetail), 0);
  EXPECT_EQ(int(g.Modus628), 0);
  Long(dach_, T(61890), 1);
  g = Read();
  EXPECT_EQ(int(g.FirstDetail), 3);
}

TEST_F(RoofDefaultsTest, EavesBoxAndRafterHeadTypes) {
  struct Fall {
    int32_t kasten, kopf;
    int32_t traufform_kasten, traufform_kopf;
  };
  // In these rows a positive type n is stored as 200 + n, so box 3 gives 203 and head 2 gives 202,
  // while 0 and -1 both give 0. Box type 0 is a real setting: without the key TraufdetailArt would
  // be 201.
  const Fall faelle[] = {{0, 1, 0, 201}, {2, 0, 202, 0}, {3, 2, 203, 202}, {-1, -1, 0, 0}};
  for (const Fall& f : faelle) {
    Raw("");
    Long(T(61735), T(61812), f.kasten);
    Long(T(61814), T(61817), f.kopf);
    const DachGenerelles g = Read();
    EXPECT_EQ(int(g.TraufdetailArt), f.traufform_kasten) << f.kasten;
    EXPECT_EQ(int(g.TraufdetailArt1), f.traufform_kopf) << f.kopf;
  }
}

TEST_F(RoofDefaultsTest, PurlinHeadTypeOnlyThroughTheDetailsReader) {
  Long(dach_, T(62155), 2);
  DachGenerelles g;
  std::memset(&g, 0, sizeof g);
  int32_t err = 5;
  DachLiesStandardDetails(&g, &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(int(g.Pfettenkopftyp), 2);
  // The key is still in the file with 2, but the general reader leaves the built-in 0.
  EXPECT_EQ(int(Read().Pfettenkopftyp), 0);
}

TEST_F(RoofDefaultsTest, DamagedOrAbsentKeysKeepTheBuiltInValue) {
  // Three kinds of damage: letters for a number, nothing after the equals sign, and a digit behind
  // a letter. Taking any of them as 0 would show, since the defaults are 38, 50 and 1. The knee
  // wall key is left out altogether.
  Raw("[" + dach_ + "]\n" + T(61724) + "=abc\n" + T(61725) + "=\n" + T(61730) + "=x1\n");
  const DachGenerelles g = Read();
  EXPECT_DOUBLE_EQ(double(g.Neigung), 38);
  EXPECT_DOUBLE_EQ(double(g.Ueberstand), 50);
  EXPECT_EQ(int(g.MitDachrinne), 1);
  EXPECT_DOUBLE_EQ(double(g.Drempelhoehe), 20);
}

// The first check needs a cache without values from earlier calls. After that the file changes
// from 30 to 25, but the kernel keeps answering 30 until Dach32InvalidiereGenerelles makes the
// next call read the file again.
TEST_F(RoofDefaultsTest, TheKernelCachesTheStoredDefaultsUntilInvalidated) {
  Double(dach_, T(61724), 30);
  DachGenerelles g;
  ASSERT_EQ(Dach32HoleGenerelles(&g), 1);
  EXPECT_DOUBLE_EQ(double(g.Neigung), 30);
  Double(dach_, T(61724), 25);
  ASSERT_EQ(Dach32HoleGenerelles(&g), 1);
  EXPECT_DOUBLE_EQ(double(g.Neigung), 30);
  Dach32InvalidiereGenerelles();
  ASSERT_EQ(Dach32HoleGenerelles(&g), 1);
  EXPECT_DOUBLE_EQ(double(g.Neigung), 25);
}

}  // namespace
