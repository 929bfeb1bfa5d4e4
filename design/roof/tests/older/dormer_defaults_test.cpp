// The stored defaults of the dormer kinds: writer, reader, texture keys.
#include <cstring>

#include "gaube.h"
#include "gaube_arten.h"
#include "ini_fixture.h"
#include "roofgen.h"

namespace {

// Checks how the stored defaults of the dormer kinds pass through the INI file. Tests fill a
// record with Distinct or Empty, store it with GaubenSchreibeStandard, and then either look up
// single keys through the fixture's readers or load the section into a second record with
// GaubenLiesStandard. Section and key names come from string ids through T, with one section for
// each kind from 1 to 8. The last test goes one level up to GaubeStandardwerte, where stored
// values replace the built-in ones.
class DormerDefaultsTest : public OlderIniTest {
 protected:
  // A record of kind typ with a distinct value in every field the keys use.
  static GAUBE Distinct(int32_t typ) {
    GAUBE g;
    // Zeroing the whole record also clears its padding, which the memcmp checks further down
    // compare along with the fields.
    std::memset(&g, 0, sizeof g);
    g.lTyp = typ;
    // The fields count up from 11 in list order, so dKonstruktionsdicke is 11, dAbstand 13,
    // dBreite 21 and dBruestungshoehe 35. A value read into the wrong field therefore shows.
    double v = 11;
    for (double GAUBE::*f :
         {&GAUBE::dKonstruktionsdicke, &GAUBE::dEindeckungsdicke, &GAUBE::dAbstand, &GAUBE::dNeigung,
          &GAUBE::dHoehe, &GAUBE::dUeberstand, &GAUBE::dWanddicke, &GAUBE::dTraufhoehe, &GAUBE::dTiefe,
          &GAUBE::dUeberstandUnten, &GAUBE::dBreite, &GAUBE::dUeberstandLinks,
          &GAUBE::dUeberstandRechts, &GAUBE::dTraufhoeheLinks, &GAUBE::dTraufhoeheRechts,
          &GAUBE::dNeigungLinks, &GAUBE::dNeigungRechts, &GAUBE::dBreiteOben, &GAUBE::dStich,
          &GAUBE::dFluegelbreite, &GAUBE::dVerjuengungLinks, &GAUBE::dVerjuengungRechts,
          &GAUBE::dFensterBreite, &GAUBE::dFensterHoehe, &GAUBE::dBruestungshoehe})
      g.*f = v++;
    g.lAnzahlFenster = 3;
    g.bDetailsVomDach = 1;
    g.bEindeckungTransparent = 1;
    g.bAufgesetzt = 1;
    return g;
  }
  static GAUBE Empty(int32_t typ) {
    GAUBE g;
    std::memset(&g, 0, sizeof g);
    g.lTyp = typ;
    return g;
  }
  std::string Section(int32_t typ) {
    // Kinds start at 1, hence typ - 1: kind 3 gives 61873 and kind 8 gives 61883. A typ outside 1
    // to 8 would index past the table.
    static const int32_t kIds[8] = {61859, 61861, 61873, 61860, 61872, 61874, 61876, 61883};
    return T(kIds[typ - 1]);
  }
};

TEST_F(DormerDefaultsTest, RoofTerraceWritesItsElevenKeysAndReadsThemBack) {
  const GAUBE g = Distinct(8);
  const std::string czech = CzechCp1250();
  const char* names[1] = {czech.c_str()};
  ASSERT_EQ(GaubenSchreibeStandard(const_cast<GAUBE*>(&g), names, 1, 0), 1);
  const std::string s = Section(8);
  // Ten numbers here and the flag 61971 below make up the eleven keys; the texture name comes on
  // top.
  for (int32_t id : {61977, 61982, 61983, 61984, 61985, 61986, 61988, 61989, 62001, 62002}) {
    double v = 0;
    EXPECT_EQ(ReadDouble(s, T(id), &v), 0) << T(id);
  }
  int32_t flag = 0;
  EXPECT_EQ(ReadLong(s, T(61971), &flag), 0);
  double other = 0;
  // Status 2 instead of 0 is expected for keys that a terrace must not write.
  for (int32_t id : {61727, 61980, 61994, 61993}) EXPECT_EQ(ReadDouble(s, T(id), &other), 2) << id;
  EXPECT_EQ(ReadString(s, T(61970)), czech);
  EXPECT_EQ(ReadString(s, T(61969)), "<absent>");

  // Starting from an empty record, a value that matches g can only have come from the file.
  GAUBE r = Empty(8);
  ASSERT_EQ(GaubenLiesStandard(&r), 1);
  for (double GAUBE::*f : {&GAUBE::dAbstand, &GAUBE::dTraufhoehe, &GAUBE::dTiefe, &GAUBE::dUeberstand,
                           &GAUBE::dUeberstandUnten, &GAUBE::dBreite, &GAUBE::dUeberstandLinks,
                           &GAUBE::dUeberstandRechts, &GAUBE::dVerjuengungLinks,
                           &GAUBE::dVerjuengungRechts})
    EXPECT_DOUBLE_EQ(double(r.*f), double(g.*f));
  EXPECT_EQ(int(r.bDetailsVomDach), 1);
  EXPECT_DOUBLE_EQ(double(r.dKonstruktionsdicke), 0);  // not a terrace key
}

TEST_F(DormerDefaultsTest, EveryKindRoundTripsItsWrittenFields) {
  for (int32_t typ = 1; typ <= 8; ++typ) {
    GAUBE g = Distinct(typ);
    // Symmetric kinds keep one overhang, eaves height and slope.
    if (typ == 2 || typ == 5 || typ == 6) {
      // The reader fills both sides from the left value. Distinct gives 22 left and 23 right, so
      // without this the right side would come back as 22 and the memcmp would fail.
      g.dUeberstandRechts = g.dUeberstandLinks;
      g.dTraufhoeheRechts = g.dTraufhoeheLinks;
    }
    if (typ == 2 || typ == 3 || typ == 4 || typ == 5) g.dNeigungRechts = g.dNeigungLinks;
    if (typ == 8) g.dUeberstand = 14;  // "Überstand oben" is its overhang key
    ASSERT_EQ(GaubenSchreibeStandard(&g, nullptr, 0, 0), 1) << typ;
    // Starting from Distinct makes the fields a kind does not store agree beforehand. What is
    // cleared or differs must come from the file: dAbstand has to return to 13, dBreite to 21, and
    // a terrace's dUeberstand has to change from 16 to 14.
    GAUBE r = Distinct(typ);
    for (double GAUBE::*f : {&GAUBE::dAbstand, &GAUBE::dBreite}) r.*f = 0;
    if (typ <= 7) r.lAnzahlFenster = 0;
    ASSERT_EQ(GaubenLiesStandard(&r), 1);
    EXPECT_EQ(std::memcmp(&r, &g, sizeof g), 0) << typ;
  }
}

TEST_F(DormerDefaultsTest, GabledDormerReadsBothOverhangsFromTheLeftOne) {
  GAUBE g = Distinct(2);
  g.dUeberstandLinks = 20;
  g.dUeberstandRechts = 35;
  ASSERT_EQ(GaubenSchreibeStandard(&g, nullptr, 0, 0), 1);
  GAUBE r = Empty(2);
  ASSERT_EQ(GaubenLiesStandard(&r), 1);
  EXPECT_DOUBLE_EQ(double(r.dUeberstandLinks), 20);
  // The 35 on the right is lost: the left 20 serves for both sides.
  EXPECT_DOUBLE_EQ(double(r.dUeberstandRechts), 20);
}

TEST_F(DormerDefaultsTest, TextureKeysFollowTheKindAndTheCount) {
  struct Fall {
    int32_t typ, count;
    const char* gaube;
    const char* blende;
  };
  // Kind 6 puts the first name under 61969 and the second under 61970. Kind 1 ignores a second
  // name, and kind 8 puts its first one under 61970.
  const Fall faelle[] = {
      {6, 0, "<absent>", "<absent>"}, {6, 1, "A", "<absent>"}, {6, 2, "A", "B"},
      {1, 2, "A", "<absent>"},        {8, 1, "<absent>", "A"},
  };
  for (const Fall& f : faelle) {
    // The three cases of kind 6 share a section, so each case starts from an empty file and cannot
    // find a name left by the one before.
    Raw("");
    GAUBE g = Distinct(f.typ);
    const char* names[2] = {"A", "B"};
    ASSERT_EQ(GaubenSchreibeStandard(&g, names, f.count, 0), 1);
    EXPECT_EQ(ReadString(Section(f.typ), T(61969)), f.gaube) << f.typ << "/" << f.count;
    EXPECT_EQ(ReadString(Section(f.typ), T(61970)), f.blende) << f.typ << "/" << f.count;
    double v = 0;
    EXPECT_EQ(ReadDouble(Section(f.typ), T(61986), &v), 0);
  }
}

TEST_F(DormerDefaultsTest, TriangularRidgeHeightIsWrittenAndFillsNothing) {
  GAUBE g = Distinct(3);
  g.dNeigungRechts = g.dNeigungLinks;
  ASSERT_EQ(GaubenSchreibeStandard(&g, nullptr, 0, 275.5f), 1);
  double ridge = 0;
  ASSERT_EQ(ReadDouble(Section(3), T(61992), &ridge), 0);
  EXPECT_DOUBLE_EQ(ridge, 275.5);
  // The record starts as a copy of what was written, so a ridge height of 275.5 landing in a field
  // would break the memcmp.
  GAUBE r = g;
  ASSERT_EQ(GaubenLiesStandard(&r), 1);
  EXPECT_EQ(std::memcmp(&r, &g, sizeof g), 0);
}

TEST_F(DormerDefaultsTest, FlagsAreWrittenAsOneOrZero) {
  GAUBE g = Distinct(1);
  g.bEindeckungTransparent = 5;
  ASSERT_EQ(GaubenSchreibeStandard(&g, nullptr, 0, 0), 1);
  int32_t v = 0;
  ASSERT_EQ(ReadLong(Section(1), T(61972), &v), 0);
  EXPECT_EQ(v, 1);
}

TEST_F(DormerDefaultsTest, RefusedRecordsAndMissingFiles) {
  GAUBE g = Empty(0);
  EXPECT_EQ(GaubenLiesStandard(&g), 0);
  EXPECT_EQ(GaubenSchreibeStandard(&g, nullptr, 0, 0), 0);
  // A refused write must not leave an empty file behind either.
  EXPECT_FALSE(std::filesystem::exists(ini_));
  EXPECT_EQ(GaubenLiesStandard(nullptr), 0);
  g.lTyp = 9;
  EXPECT_EQ(GaubenSchreibeStandard(&g, nullptr, 0, 0), 0);
  g.lTyp = 1;
  EXPECT_EQ(GaubenLiesStandard(&g), 0);  // no file yet
}

TEST_F(DormerDefaultsTest, AFailedStoreIsNoSuccess) {
  UnwritableIni();
  GAUBE g = Distinct(1);
  EXPECT_EQ(GaubenSchreibeStandard(&g, nullptr, 0, 0), 0);
  EXPECT_FALSE(messages_.empty());
}

TEST_F(DormerDefaultsTest, StoredDetailsFlagReachesEveryNewDormerOfTheKind) {
  GAUBE g = Empty(1), s0 = Empty(2);
  int32_t err = 0;
  GaubeStandardwerte(&g, &err);
  // This reference is taken before the file has a section, so it holds the built-in values of kind
  // 2.
  GaubeStandardwerte(&s0, &err);
  EXPECT_EQ(int(g.bDetailsVomDach), 1);
  // A stored 0 must win over the built-in 1, so the reader has to tell a stored zero from a
  // missing key.
  Long(Section(1), T(61971), 0);
  Double(Section(1), T(61986), 180);
  GAUBE n = Empty(1);
  GaubeStandardwerte(&n, &err);
  EXPECT_EQ(int(n.bDetailsVomDach), 0);
  EXPECT_DOUBLE_EQ(double(n.dBreite), 180);
  // Another kind's built-in values stay.
  GAUBE s = Empty(2);
  GaubeStandardwerte(&s, &err);
  EXPECT_EQ(std::memcmp(&s, &s0, sizeof s), 0);
}

}  // namespace
