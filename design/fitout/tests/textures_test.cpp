// What a stair reads from outside its record: texture names per stair type
// from the family ini, the catalogue folders, the standard object folder and
// the stored defaults of new polygonal stairs.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "design/fitout/include/treppe.h"
#include "fitout_fixture.h"
#include "libs/designcore/include/designcore.h"
#include "stairs_intern.h"

using namespace fitout;

namespace {

// Runs each test between two resets of the stair module's state, because texture names and search
// paths outlast the call that set them and would leak into the next test. Tests write a family ini
// through the base fixture, call the stair functions, and check either the returned names or the
// ini's raw bytes.
class StairTextureTest : public FitoutTest {
 protected:
  void SetUp() override {
    FitoutTest::SetUp();
    TreppenZustandZuruecksetzen();
  }
  // Undoes SetUp in reverse, so the stair state is reset while the base fixture still stands.
  void TearDown() override {
    TreppenZustandZuruecksetzen();
    FitoutTest::TearDown();
  }
  // Returns the ini's bytes unconverted; a file that cannot be opened gives an empty string, not a
  // failure.
  std::string Ini() const {
    std::ifstream f(ini_, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
};

}  // namespace

TEST_F(StairTextureTest, SlotsPerTypeFromTheFamilyIni) {
  // Section and key names come from the string table, and one key is two texts joined by a space.
  // The Czech value checks that non-ASCII names come through unchanged.
  WriteIni("[" + Text(61838) + "]\n" + Text(61748) + "=beton.bmp\n" + Text(61750) + "=" +
           kCzech + "\n[" + Text(62087) + "]\n" + Text(62109) + " " + Text(62093) +
           "=huelse.bmp\n[" + Text(62044) + "]\n" + Text(62050) + "=wand.bmp\n");
  // An empty want means the slot must hold an empty string, not a null pointer. Types 16 and 17
  // both find huelse.bmp in slot 2 from a single ini entry.
  struct Case {
    int32_t typ, count;
    int32_t slot;
    std::string want;
  } cases[] = {
      {0, 3, 0, ""},           {1, 4, 1, "beton.bmp"}, {1, 4, 3, kCzech},
      {1, 4, 0, ""},           {12, 4, 0, ""},          {13, 4, 3, "wand.bmp"},
      {14, 3, 2, ""},          {16, 7, 2, "huelse.bmp"}, {17, 7, 2, "huelse.bmp"},
  };
  for (const Case& c : cases) {
    // Starting at -1 proves that the call writes the count itself.
    int32_t count = -1;
    char* names[8] = {};
    Treppen32GetTexture(c.typ, names, &count);
    ASSERT_EQ(count, c.count) << c.typ;
    // Must stop the test here, since comparing a null char pointer with a std::string is
    // undefined.
    ASSERT_NE(names[c.slot], nullptr) << c.typ;
    EXPECT_EQ(names[c.slot], c.want) << c.typ << " " << c.slot;
  }
  // Only the count, without a name array; none for an unknown type.
  int32_t count = -1;
  Treppen32GetTexture(12, nullptr, &count);
  EXPECT_EQ(count, 4);
  char* names[8] = {};
  // The count still holds 4 from the call above, so 0 shows that an unknown type resets it.
  Treppen32GetTexture(18, names, &count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(names[0], nullptr);
  Treppen32GetTexture(-1, names, &count);
  EXPECT_EQ(count, 0);
}

TEST_F(StairTextureTest, CacheKeptUntilFreed) {
  WriteIni("[" + Text(61837) + "]\n" + Text(61751) + "=alt.bmp\n");
  char* names[3] = {};
  int32_t count = 0;
  Treppen32GetTexture(0, names, &count);
  EXPECT_STREQ(names[0], "alt.bmp");
  // The temporary stream closes at the end of this statement, so the new content is on disk before
  // the next read; alt.bmp can then only come from the cache.
  std::ofstream(ini_, std::ios::binary) << "[" + Text(61837) + "]\n" + Text(61751) + "=neu.bmp\n";
  Treppen32GetTexture(0, names, &count);
  EXPECT_STREQ(names[0], "alt.bmp");
  Treppen32FreeTexture();
  Treppen32GetTexture(0, names, &count);
  EXPECT_STREQ(names[0], "neu.bmp");
}

TEST_F(StairTextureTest, WithoutIniEveryNameIsEmpty) {
  char* names[7] = {};
  int32_t count = 0;
  Treppen32GetTexture(16, names, &count);
  ASSERT_EQ(count, 7);
  for (int32_t i = 0; i < count; ++i) {
    ASSERT_NE(names[i], nullptr);
    EXPECT_STREQ(names[i], "");
  }
}

TEST_F(StairTextureTest, SearchPaths) {
  EXPECT_EQ(Treppen32GetKenngottTexturPath(), nullptr);
  EXPECT_EQ(Treppen32GetKenngottObjektPath(), nullptr);
  // An empty path counts as not set.
  Treppen32SetSearchPaths("", "/obj");
  EXPECT_EQ(Treppen32GetKenngottTexturPath(), nullptr);
  EXPECT_STREQ(Treppen32GetKenngottObjektPath(), "/obj");
  const std::string lang(400, 'a');
  // Both paths are replaced on every call: null clears the /obj set before, and the 400 characters
  // are cut to 255.
  Treppen32SetSearchPaths(lang.c_str(), nullptr);
  EXPECT_EQ(std::strlen(Treppen32GetKenngottTexturPath()), 255u);
  EXPECT_EQ(Treppen32GetKenngottObjektPath(), nullptr);
}

TEST_F(StairTextureTest, StandardObjectFolderAndPostFiles) {
  char* path = nullptr;
  ASSERT_EQ(Treppen32GetTreppenStandardObjektPath(62091, &path), 1);
  const std::string folder = dir_.path() + "/Standard/Schodiště/Pfosten";
  EXPECT_EQ(std::string(path), folder);
  // The caller owns the returned path and releases it with heap_free, after the comparison has
  // copied it.
  heap_free(path);
  // A post name from a stored stair names one file in that folder; a name
  // holding a separator is refused. The CP1250 name becomes a UTF-8 file.
  EXPECT_EQ(std::string(TreppenPfostenObjektPfad("Kugel")), folder + "/Kugel.OVO");
  EXPECT_EQ(std::string(TreppenPfostenObjektPfad("\xe8\x9e")), folder + "/čž.OVO");
  // The last two hold no separator and are refused as well.
  for (const char* bad : {"../../etc/x", "a\\b", "/abs", "..", ""})
    EXPECT_EQ(TreppenPfostenObjektPfad(bad), nullptr) << bad;
  EXPECT_EQ(TreppenPfostenObjektPfad(nullptr), nullptr);
}

TEST_F(StairTextureTest, StoredDefaultsReadBackByANewStair) {
  TREPPE stored{};
  // Only the right railing is set, yet the new stair gets form 2 on both sides.
  stored.GelaenderRechts.lStabForm = 2;
  // This and the numbers below are exact binary fractions, so they can be compared without a
  // tolerance after being stored.
  stored.dGesamtbreite = 123.5;
  stored.dNiveauAntritt = -12.25;
  TreppeSlotFloatSetzen(&stored, 464, 301.5f);
  TreppeSlotFloatSetzen(&stored, 436, 15.0f);
  TreppeSlotFloatSetzen(&stored, 440, -30.0f);
  char t0[] = "wange.bmp", t1[] = "stufe.bmp", t2[] = "sprosse.bmp";
  std::string czech = kCzech;
  char* textures[] = {t0, t1, czech.data(), t2};
  ASSERT_EQ(TreppenSchreibeStandard(15, &stored, textures, 4), 1);

  TREPPE neu{};
  // A value other than the stored one, so that 123.5 afterwards must come from the ini.
  neu.dGesamtbreite = 100;
  ASSERT_EQ(PolygonTreppeStandardLesen(&neu, 15), 1);
  EXPECT_EQ(neu.GelaenderLinks.lStabForm, 2);
  EXPECT_EQ(neu.GelaenderRechts.lStabForm, 2);
  EXPECT_EQ(neu.dGesamtbreite, 123.5);
  EXPECT_EQ(neu.dNiveauAntritt, -12.25);
  EXPECT_EQ(TreppeSlotFloat(&neu, 464), 301.5f);
  EXPECT_EQ(TreppeSlotFloat(&neu, 436), 15.0f);
  EXPECT_EQ(TreppeSlotFloat(&neu, 440), -30.0f);
  // The textures go to the type's own keys, read back by the texture reader.
  char* names[4] = {};
  int32_t count = 0;
  Treppen32GetTexture(15, names, &count);
  ASSERT_EQ(count, 4);
  EXPECT_STREQ(names[0], "wange.bmp");
  EXPECT_EQ(std::string(names[2]), kCzech);
  // The other polygonal type keeps its own section.
  TREPPE holz{};
  // Nothing was stored for type 14, so the read succeeds and leaves this 100 in place; type 1 is
  // refused with 0.
  holz.dGesamtbreite = 100;
  ASSERT_EQ(PolygonTreppeStandardLesen(&holz, 14), 1);
  EXPECT_EQ(holz.dGesamtbreite, 100);
  EXPECT_EQ(PolygonTreppeStandardLesen(&holz, 1), 0);
}

TEST_F(StairTextureTest, StoringOtherTypesWritesNothing) {
  TREPPE t{};
  // A type without stored defaults still reports success; only the null stair below gives 0.
  EXPECT_EQ(TreppenSchreibeStandard(0, &t, nullptr, 0), 1);
  // Without an opening bracket there is no section, which also holds if the ini was never created.
  EXPECT_EQ(Ini().find('['), std::string::npos);
  EXPECT_EQ(TreppenSchreibeStandard(14, nullptr, nullptr, 0), 0);
}

TEST_F(StairTextureTest, UsedMaterials) {
  int32_t count = 0;
  SLAP_MATERIAL* table = nullptr;
  EXPECT_EQ(TreppenGetUsedMaterial(&count, &table), 1);
  EXPECT_EQ(count, 7);
  EXPECT_NE(table, nullptr);
}
