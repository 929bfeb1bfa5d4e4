// The vector font store: loading ".chr" files into the definitions store,
// reading glyphs back in pieces, widths and heights, and damaged files.

#include "kernel/database/fontstore.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/base/paths.h"
#include "kernel/database/defstore.h"
#include "kernel/database/entops.h"
#include "platform/sys/paths.h"
#include "scratch_dwg_fixture.h"

namespace {

// Writes small font files byte by byte into a scratch folder and checks what the store gives back
// for them. SetUp builds the path tables, the definitions store and the font table in that order.
// A test calls WriteFont before Index, because looking up a name is what loads its file, and the
// index returned is the key for the glyph, width and height calls. Index 0 is also the answer for
// a name that fails, so the tests of failing names load a good font first.
constexpr const char* kSig = "TEST FONT SIGNATURE";

// One character record of a font file.
struct Rec {
  int code;
  std::vector<uint8_t> bytes;
  // In hundredths of a font unit: 1000 reads back as a width of 10.
  int width100;
  // The default lies outside the 16 bits written to the file, so small negative counts such as -3
  // stay usable as test values.
  int countOverride = -99999;  // written instead of the byte count when set
};

class FontStoreTest : public ScratchDwgTest {
 protected:
  void SetUp() override {
    ScratchDwgTest::SetUp();
    ASSERT_TRUE(PathTablesAlloc());
    std::filesystem::create_directories(dir_ / "fonts");
    SetConfigPath(5, (dir_ / "fonts").string() + "/");
    ASSERT_TRUE(DefStoreCreate(Path("defs.tmp")));
    ASSERT_TRUE(FontTableAlloc());
    ASSERT_TRUE(FontTableReset());
  }
  void TearDown() override {
    // This also gives up the definitions store, so the store needs no call of its own here.
    FontTableFree();
    PathTablesFree();
    ScratchDwgTest::TearDown();
  }
  std::map<int, std::string> Messages() const override {
    // The loader compares a file's signature with message 1224 and takes the extension from 1325,
    // so these texts decide what counts as a font.
    return {{278, " ..."}, {1224, kSig}, {1325, ".chr"}, {1327, "Font "}, {2970, "TEST FONT SCRAMBLED!!"}};
  }

  void WriteFont(const std::string& name, const std::vector<Rec>& recs, const std::string& sig = kSig) {
    std::string f = sig + " ";
    for (const Rec& r : recs) {
      const int n = r.countOverride != -99999 ? r.countOverride : int(r.bytes.size());
      // Each record has a five-byte head: code, count and width, both low byte first. 'A' with 600
      // bytes and width 1600 gives 41 58 02 40 06 in hex.
      f.push_back(char(r.code));
      f.push_back(char(n & 0xFF));
      f.push_back(char((n >> 8) & 0xFF));
      f.push_back(char(r.width100 & 0xFF));
      f.push_back(char((r.width100 >> 8) & 0xFF));
      f.append(r.bytes.begin(), r.bytes.end());
    }
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // test loads it.
    std::ofstream(dir_ / "fonts" / (name + ".chr"), std::ios::binary) << f;
  }

  // All stroke bytes of a character, read the way the interpreter reads them.
  static std::vector<uint8_t> ReadAll(uint8_t c, int16_t font, std::vector<int>* firstBytes = nullptr) {
    std::vector<uint8_t> out;
    // Carries the reading position from one call to the next, so it has to outlive the loop.
    TGlyphRead g;
    bool start = true;
    while (FontReadGlyph(c, font, g, start, false) == 1) {
      start = false;
      if (firstBytes) firstBytes->push_back(g.buf[0]);
      // buf[0] counts itself, so the stroke bytes are buf[1] to buf[buf[0] - 1].
      for (int i = 1; i < g.buf[0]; ++i) out.push_back(g.buf[i]);
      // A piece without stroke bytes ends the loop even if the call keeps returning 1.
      if (g.buf[0] <= 1) break;
    }
    return out;
  }

  static std::vector<uint8_t> Pattern(int n, int seed) {
    std::vector<uint8_t> v(static_cast<size_t>(n), uint8_t{0});
    // Neighbouring bytes differ by 7 and the run repeats only after 256, so a lost or shifted byte
    // shows. Seed 1 starts 1, 8, 15.
    for (int i = 0; i < n; ++i) v[size_t(i)] = uint8_t((i * 7 + seed) & 0xFF);
    return v;
  }

  static int16_t Index(const std::string& name) {
    ShortStr<255> n(name);
    return FontIndex(n.b);
  }
};

TEST_F(FontStoreTest, GlyphsComeBackInPiecesOfAtMost254Bytes) {
  WriteFont("big", {{0, {20, 6}, 0}, {' ', {}, 1000}, {'A', Pattern(600, 1), 1600}});
  const int16_t f = Index("big");
  ASSERT_EQ(FontCount(), 1);
  std::vector<int> firsts;
  EXPECT_EQ(ReadAll('A', f, &firsts), Pattern(600, 1));
  // 600 = 254 + 254 + 92, and each length byte is one more than its piece.
  EXPECT_EQ(firsts, (std::vector<int>{255, 255, 93}));
  // The probe tells whether data remains without reading it.
  TGlyphRead g;
  ASSERT_EQ(FontReadGlyph('A', f, g, true, true), 1);
  EXPECT_EQ(g.read, 0);
}

TEST_F(FontStoreTest, StrokeBytesCrossingPageBoundariesReadBackUnchanged) {
  std::vector<Rec> recs{{0, {20, 6}, 0}, {' ', {}, 1000}};
  // Lengths run from 1065 for 'A' to 1080 for 'P', about 17 KB together, so the records start at
  // uneven offsets. Each has its own seed, which tells its bytes from a neighbour's.
  for (int c = 'A'; c <= 'P'; ++c) recs.push_back({c, Pattern(1000 + c, c), 1200});
  WriteFont("pages", recs);
  const int16_t f = Index("pages");
  for (int c = 'A'; c <= 'P'; ++c) EXPECT_EQ(ReadAll(uint8_t(c), f), Pattern(1000 + c, c)) << char(c);
}

TEST_F(FontStoreTest, MetricsWidthsAndNames) {
  WriteFont("roman", {{0, {21, 7}, 0}, {' ', {0}, 1000}, {'a', {0}, 250}, {'b', {0}, 350}, {'c', {0}, 1449}});
  const int16_t f = Index("Roman");
  EXPECT_EQ(Index("ROMAN"), f);  // one entry for both spellings
  EXPECT_EQ(FontCount(), 1);
  int16_t h = 0, space = 0;
  ASSERT_TRUE(FontGetHeights(f, h, space));
  // The record of code 0 holds two heights, and the full height is their sum: 21 + 7.
  EXPECT_EQ(h, 28);
  EXPECT_EQ(space, 10);
  EXPECT_EQ(FontUpperHeight(f), 21);
  int16_t w[256];
  ASSERT_TRUE(FontCharWidths(f, w));
  EXPECT_EQ(w['a'], 2);  // 2.5 rounds to even
  EXPECT_EQ(w['b'], 4);  // 3.5 rounds to even
  EXPECT_EQ(w['c'], 14);
  EXPECT_EQ(w['z'], 0);
  ShortStr<8> name;
  FontName(f, name.b, 8);
  EXPECT_EQ(name.view(), "roman");
  // The database's text measures go through the store once installed.
  FontStoreInstallPort();
  // The text height equals the font's 28, so the scale is 1 and the widths of a, b, space and c
  // simply add up to 30.
  EXPECT_NEAR(TextWidth(ShortStr<8>("ab c").b, f, 1.0f, 28.0f), 2 + 4 + 10 + 14, 1e-4f);
  // The port outlives the test, so it is taken out before TearDown frees the store behind it.
  TextFontSetPort(nullptr);
}

TEST_F(FontStoreTest, AMissingCharacterReadsAsTheSpace) {
  WriteFont("sp", {{0, {20, 6}, 0}, {' ', {0x40, 0}, 1000}, {'A', {0x14, 0}, 1000}});
  const int16_t f = Index("sp");
  EXPECT_EQ(ReadAll('Q', f), (std::vector<uint8_t>{0x40, 0}));
}

TEST_F(FontStoreTest, WithoutASpaceAMissingCharacterIsCompleteAtOnce) {
  WriteFont("nosp", {{0, {20, 6}, 0}, {'A', {0x14, 0}, 1000}});
  const int16_t f = Index("nosp");
  TGlyphRead g;
  EXPECT_EQ(FontReadGlyph('Q', f, g, true, false), 0);
  // A continued read gives 0 as well, so a caller looping while the result is 1 stops at once.
  EXPECT_EQ(FontReadGlyph('Q', f, g, false, false), 0);
}

TEST_F(FontStoreTest, ALaterRecordReplacesTheCharacter) {
  WriteFont("twice", {{0, {20, 6}, 0}, {'A', {1, 2, 3}, 1000}, {'A', {9, 9}, 1100}});
  const int16_t f = Index("twice");
  EXPECT_EQ(ReadAll('A', f), (std::vector<uint8_t>{9, 9}));
  int16_t w[256];
  ASSERT_TRUE(FontCharWidths(f, w));
  EXPECT_EQ(w['A'], 11);
}

TEST_F(FontStoreTest, DamagedRecordsEndTheFontAndKeepWhatCameBefore) {
  // A negative count, and a record that the file ends inside of.
  WriteFont("neg", {{0, {20, 6}, 0}, {'A', {5, 0}, 1000}, {'B', {}, 1000, -3}, {'C', {7, 0}, 1000}});
  WriteFont("cut", {{0, {20, 6}, 0}, {'A', {5, 0}, 1000}, {'B', {1, 2}, 1000, 30000}});
  for (const char* name : {"neg", "cut"}) {
    const int16_t f = Index(name);
    // Neither file has a space, so an absent character gives 0 below instead of the space's
    // strokes. In "neg" the record of 'C' is intact but lies behind the bad one, and is not
    // loaded.
    EXPECT_EQ(ReadAll('A', f), (std::vector<uint8_t>{5, 0})) << name;
    TGlyphRead g;
    EXPECT_EQ(FontReadGlyph('C', f, g, true, false), 0) << name;
    EXPECT_EQ(FontReadGlyph('B', f, g, true, false), 0) << name;
  }
}

TEST_F(FontStoreTest, WrongScrambledOrMissingFilesGiveFontZero) {
  WriteFont("first", {{0, {20, 6}, 0}, {'A', {1, 0}, 1000}});
  WriteFont("wrong", {{0, {20, 6}, 0}}, "NOT A FONT SIGNATURE!");
  // The scrambled form cannot be read: its key is not part of the program.
  WriteFont("coded", {{0, {20, 6}, 0}}, std::string("TEST FONT SCRAMBLED!!").substr(0, std::strlen(kSig)));
  EXPECT_EQ(Index("first"), 0);
  // Starts at a value other than 0, to show that a failed load sets it.
  int16_t index = 5;
  for (const char* name : {"wrong", "coded", "absent"}) {
    EXPECT_FALSE(FontLoad(ShortStr<8>(name).b, index)) << name;
    EXPECT_EQ(index, 0) << name;
    EXPECT_EQ(Index(name), 0) << name;
  }
  // Names that failed take no place in the table.
  EXPECT_EQ(FontCount(), 1);
}

// A name that failed is remembered; a font file added to the folder
// afterwards (or one removed and put back) loads at its next use.
TEST_F(FontStoreTest, AFontAddedAfterItFailedLoadsAtItsNextUse) {
  WriteFont("first", {{0, {20, 6}, 0}, {'A', {1, 0}, 1000}});
  EXPECT_EQ(Index("first"), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Index("later"), 0);
  EXPECT_EQ(FontCount(), 1);
  WriteFont("later", {{0, {20, 6}, 0}, {'B', {1, 0}, 900}});
  EXPECT_EQ(Index("later"), 1);
  EXPECT_EQ(Index("absent"), 0);
  EXPECT_EQ(FontCount(), 2);
  WriteFont("absent", {{0, {20, 6}, 0}});
  EXPECT_EQ(Index("ABSENT"), 2);
}

TEST_F(FontStoreTest, TheThirtyThirdFontFallsBackToFontZero) {
  for (int i = 0; i < kFontTableSize + 1; ++i)
    WriteFont("f" + std::to_string(i), {{0, {20, 6}, 0}, {'A', {1, 0}, 1000}});
  for (int i = 0; i < kFontTableSize; ++i) EXPECT_EQ(Index("f" + std::to_string(i)), i);
  // This file is well formed; only the full table makes it fall back.
  EXPECT_EQ(Index("f32"), 0);
  EXPECT_EQ(FontCount(), kFontTableSize);
}

TEST_F(FontStoreTest, TheFirstFontMakesTheTableAndTheStore) {
  FontTableFree();  // no table, no store
  std::filesystem::create_directories(dir_ / "tmp");
  const char* oldTmp = std::getenv("TMPDIR");
  // Copied, because setenv may invalidate the pointer from getenv.
  const std::string saved = oldTmp ? oldTmp : "";
  // Must come before the first Index, which creates the store and its scratch file.
  setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
  WriteFont("lazy", {{0, {20, 6}, 0}, {'A', {1, 0}, 1000}});
  EXPECT_EQ(Index("lazy"), 0);
  // Index 0 alone would not prove the load, since a failure gives 0 too; the count and the strokes
  // do.
  EXPECT_EQ(FontCount(), 1);
  EXPECT_EQ(ReadAll('A', 0), (std::vector<uint8_t>{1, 0}));
  EXPECT_FALSE(std::filesystem::is_empty(dir_ / "tmp"));  // the store's scratch file
  FontTableFree();
  EXPECT_TRUE(std::filesystem::is_empty(dir_ / "tmp"));
  if (oldTmp) setenv("TMPDIR", saved.c_str(), 1);
  else unsetenv("TMPDIR");
}

TEST_F(FontStoreTest, TheShippedDefaultFontLoads) {
  // The build puts the program's fonts beside the binaries (tests run there).
  SetConfigPath(5, plat::ProgramFolder() + "fonts/");
  // The shipped font carries the program's own signature.
  ASSERT_TRUE(LoadTestMessages(dir_ / "prog.msg", {{1224, "VOXTREL VECTOR FONT 1"}, {1325, ".chr"}}, 1325));
  const int16_t f = Index("ROMAN");
  ShortStr<8> name;
  FontName(f, name.b, 8);
  // A failed load would also give index 0, so the name shows which font is really there.
  ASSERT_EQ(name.view(), "roman");
  int16_t h = 0, space = 0;
  ASSERT_TRUE(FontGetHeights(f, h, space));
  EXPECT_EQ(h, 26);
  int16_t w[256];
  ASSERT_TRUE(FontCharWidths(f, w));
  // The casts give the list a single type, which the range-for needs to deduce it.
  for (int c : {int('0'), int('9'), int('A'), int('Z'), int('a'), int('z'), 127, 128, 130, 202, 221, 240, 0xA0, 0xE6})
    EXPECT_GT(w[c], 0) << "character " << c;
}

}  // namespace
