// Picture description, photo settings and point table files written and
// read back: corners, flags and control points of three pictures with slot
// 4 cleared, the unit line, incomplete pictures, cut and overlong point
// tables.

#include <gtest/gtest.h>

#include "kernel/base/paths.h"
#include "kernel/database/attributes.h"
#include "pictures/picsets.h"
#include "pictures/tests/picture_fixture.h"

namespace {

// Gives each test an open drawing and a folder of its own. Files are written from slots_ and
// usually read back into a second table, so that values left in the first cannot hide a failed
// read.
class PictureSetTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    SetConfigPath(20, dir_.string() + "/");
    // The unit type is global state reached through a reference. Some tests set it to 3, so it is
    // put back to -1 both here and in TearDown; otherwise the next test would write its files in
    // metres.
    FileUnitType() = -1;
    ASSERT_EQ(Open("Sets"), kDwgOk);
  }
  void TearDown() override {
    FileUnitType() = -1;
    PictureTest::TearDown();
  }
  // Binary mode keeps the line ends and the \x15 byte as they are in the file, since the tests
  // look for both.
  std::string Read(const std::string& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
};

TEST_F(PictureSetTest, ThreePicturesRoundTripAndTheFourthIsCleared) {
  const std::string names[3] = {Make("Příliš žluťoučký.bmp", Bmp(2, 2)), Make("b.bmp", Bmp(3, 3)),
                                Make("c.pof", PaletteRaster(4, 4))};
  for (int n = 1; n <= 3; ++n) {
    // Each picture has exactly one of the flags invert, transparent and own palette, so two flags
    // swapped in the file would show up.
    SetPictureSlot(*slots_, n, Str255(names[n - 1]), n == 2, n == 3, n == 1, 0, 0);
    // The coordinates are exact binary fractions, such as 300.25, so they can be compared with
    // EXPECT_EQ after passing through text.
    MoveDrawingPicture(*slots_, n, {float(n), 2.5f, 0}, {float(n) * 100, 300.25f, 0});
  }
  PictureSlot& a = slots_->slot[0];
  a.standpointGiven = true;
  a.standpoint = {1.5f, -2, 3};
  a.controlCount = 2;
  a.control[0].picture = {1, 2, 0}, a.control[0].world = {10, 20, 30};
  a.control[1].picture = {3, 4, 0}, a.control[1].world = {-1, -2, -3.75f};
  a.planeGiven = true;
  a.planeValues[0] = 0, a.planeValues[1] = 1, a.planeValues[3] = 64;
  const std::string file = dir_.string() + "/set.txt";
  ASSERT_TRUE(WritePictureSet(*slots_, file));
  EXPECT_EQ(Read(file).find('\x15'), std::string::npos);  // no unit line with factor 1
  EXPECT_NE(Read(file).find("\r\n"), std::string::npos);

  PictureSlots back;
  // Slot 4 is filled and stored first, so the read has something to clear. The file holds three
  // pictures; the fourth must vanish both from the table and from the drawing's attributes.
  SetPictureSlot(back, 4, Str255(Make("d.bmp", Bmp(1, 1))), false, false, false, 0, 0);
  ASSERT_TRUE(StorePictureSlot(back, 4));
  std::string missing;
  ASSERT_TRUE(ReadPictureSet(back, file, &missing));
  EXPECT_TRUE(missing.empty());
  for (int n = 1; n <= 3; ++n) {
    const PictureSlot& s = back.slot[size_t(n - 1)];
    EXPECT_TRUE(s.used) << n;
    EXPECT_EQ(s.fileName.str(), names[n - 1]);
    EXPECT_EQ(s.lowerLeft.x, float(n));
    EXPECT_EQ(s.upperRight.y, 300.25f);
    EXPECT_EQ(s.invert, n == 2);
    EXPECT_EQ(s.transparent, n == 3);
    EXPECT_EQ(s.ownPalette, n == 1);
  }
  EXPECT_TRUE(back.slot[0].standpointGiven);
  EXPECT_EQ(back.slot[0].standpoint.x, 1.5f);
  ASSERT_EQ(back.slot[0].controlCount, 2);
  EXPECT_EQ(back.slot[0].control[1].world.z, -3.75f);
  EXPECT_TRUE(back.slot[0].planeGiven);
  EXPECT_EQ(back.slot[0].planeValues[3], 64);
  EXPECT_FALSE(back.slot[3].used);
  TAtrRec atr;
  // IMG4 is gone while IMG2 exists: reading a set also updates the drawing, not just the table
  // passed in.
  EXPECT_FALSE(AtrFind(DwgFileAttrFirst(), ShortStr<12>("IMG4"), atr));
  EXPECT_TRUE(AtrFind(DwgFileAttrFirst(), ShortStr<12>("IMG2"), atr));
  EXPECT_EQ(PictureState().picturesShown, 1);
}

TEST_F(PictureSetTest, UnitLineScalesAndIncompletePicturesStayEmpty) {
  const std::string bmp = Make("u.bmp", Bmp(2, 2));
  // Slot 2 held a picture before: an incomplete one replaces it in the drawing too.
  SetPictureSlot(*slots_, 2, Str255(bmp), false, false, false, 0, 0);
  ASSERT_TRUE(StorePictureSlot(*slots_, 2));
  const std::string file = dir_.string() + "/units.txt";
  // The first picture is complete, the second has no "G" line, and the third names a file that
  // does not exist. A picture that falls out still takes its slot number, so the later ones do not
  // move up.
  std::ofstream(file, std::ios::binary) << "\x15 palec\r\n* " << bmp << "\r\nD  \r\nG \r\nW 1 2 0 3 4 0\r\n"
                                        << "* " << bmp << "\r\nW 1 1 1 2 2 2\r\n"
                                        << "* " << Ansi("chybí.bmp") << "\r\nG \r\nW 1 1 1 2 2 2\r\n";
  std::string missing;
  ASSERT_TRUE(ReadPictureSet(*slots_, file, &missing));
  EXPECT_TRUE(slots_->slot[0].used);
  // The file gives 4 inches and an inch is 32 drawing units, so the corner lies at 128.
  EXPECT_EQ(slots_->slot[0].upperRight.y, 4 * 32);  // inches
  EXPECT_FALSE(slots_->slot[1].used);  // no "G" line
  TAtrRec atr;
  EXPECT_FALSE(AtrFind(DwgFileAttrFirst(), ShortStr<12>("IMG2"), atr));
  EXPECT_FALSE(slots_->slot[2].used);  // its file is missing
  EXPECT_EQ(missing, Ansi("chybí.bmp"));
  // An unknown unit name is not an error; it gets the factor of unit 9.
  EXPECT_EQ(UnitFactorByName("neznámá"), UnitFactor(9));
  EXPECT_FALSE(ReadPictureSet(*slots_, dir_.string() + "/none.txt"));
}

TEST_F(PictureSetTest, WrittenInMetresReadsBack) {
  FileUnitType() = 3;
  const std::string bmp = Make("m.bmp", Bmp(2, 2));
  SetPictureSlot(*slots_, 1, Str255(bmp), false, false, false, 0, 0);
  // A metre is 1259.84251969 drawing units, so the corners lie at 1 m and 2 m. They pass through
  // text and float, hence the tolerance in the checks below.
  MoveDrawingPicture(*slots_, 1, {1259.84251969f, 0, 0}, {2519.68503938f, 100, 0});
  const std::string file = dir_.string() + "/m.txt";
  ASSERT_TRUE(WritePictureSet(*slots_, file));
  // rfind with position 0 matches only at the start, so this checks that the unit line comes
  // first.
  EXPECT_EQ(Read(file).rfind("\x15 m\r\n", 0), 0u);
  PictureSlots back;
  ASSERT_TRUE(ReadPictureSet(back, file));
  EXPECT_NEAR(back.slot[0].lowerLeft.x, 1259.84251969, 1e-3);
  EXPECT_NEAR(back.slot[0].upperRight.y, 100, 1e-3);
}

TEST_F(PictureSetTest, PhotoSettingsRoundTripAndDefaults) {
  TPhotoSettings s;
  s.value[0] = 12, s.value[1] = 3, s.value[2] = -4, s.value[3] = 200;
  const std::string file = dir_.string() + "/MOJEFOTONASTAVENI.FOT";
  ASSERT_TRUE(WritePhotoSettingsFile(file, s));
  TPhotoSettings back;
  ASSERT_TRUE(ReadPhotoSettingsFile(file, back));
  EXPECT_EQ(back.value[2], -4);
  EXPECT_EQ(back.value[3], 200);
  // The name is taken from the file name and cut to 8 characters.
  EXPECT_EQ(back.name.str(), "MOJEFOTO");
  // The first line is valid and the second has an unknown key. The whole file is refused and the
  // earlier values stay, so the 5 from the first line must not reach the caller.
  std::ofstream(dir_.string() + "/bad.FOT", std::ios::binary) << "MK 5\r\nXX 6\r\n";
  EXPECT_FALSE(ReadPhotoSettingsFile(dir_.string() + "/bad.FOT", back));
  EXPECT_EQ(back.value[0], 12);  // kept
  LoadDefaultPhotoSettings();
  EXPECT_TRUE(PhotoSettings().valid);
  EXPECT_EQ(PhotoSettings().value[1], 1);
  EXPECT_EQ(PhotoSettings().name.str(), "VYCHOZI");
}

TEST_F(PictureSetTest, PointTablesRoundTripCutAndCapped) {
  // 75 entries are more than the 60 a control point table takes. Writing keeps them all; reading
  // stops at the size passed in and still succeeds, with B59 the last, at x = 59 * 1.5 = 88.5.
  std::vector<PointTableItem> t(75);
  for (int i = 0; i < 75; ++i) {
    t[size_t(i)].name = "B" + std::to_string(i);
    t[size_t(i)].text = "Příliš žluťoučký kůň úpěl ďábelské ódy";
    t[size_t(i)].x = float(i) * 1.5f, t[size_t(i)].y = -float(i), t[size_t(i)].z = 1259.84251969f;
  }
  const std::string file = dir_.string() + "/body.txt";
  ASSERT_TRUE(WritePointTable(file, 75, t));
  std::vector<PointTableItem> back;
  int16_t count = -1;
  ASSERT_TRUE(ReadPointTable(file, kControlPointTableSize, count, back));
  ASSERT_EQ(count, 60);
  EXPECT_EQ(back[59].name.str(), "B59");
  EXPECT_EQ(back[3].text.str(), "Příliš žluťoučký kůň úpěl ďábelské ódy");
  EXPECT_FLOAT_EQ(back[59].x, 88.5f);
  // Cut inside the last entry: that entry is dropped.
  std::string text = Read(file);
  size_t at = 0;
  // An entry takes five lines, so 5 * 2 + 3 = 13 line ends leave two whole entries and part of a
  // third. Adding 2 steps over each \r\n.
  for (int line = 0; line < 5 * 2 + 3; ++line) at = text.find("\r\n", at) + 2;
  std::ofstream(dir_.string() + "/cut.txt", std::ios::binary) << text.substr(0, at);
  ASSERT_TRUE(ReadPointTable(dir_.string() + "/cut.txt", kStandpointTableSize, count, back));
  EXPECT_EQ(count, 2);
  // Metres: 1259.84251969 drawing units are written as 1.
  FileUnitType() = 3;
  ASSERT_TRUE(WritePointTable(file, 1, t));
  EXPECT_NE(Read(file).find("\x15 m\r\n"), std::string::npos);
  ASSERT_TRUE(ReadPointTable(file, 20, count, back));
  EXPECT_EQ(count, 1);
  EXPECT_NEAR(back[0].z, 1259.84251969, 1e-3);
  // When the file cannot be opened the caller's count must stay as it was; 7 is there to show it.
  int16_t kept = 7;
  EXPECT_FALSE(ReadPointTable(dir_.string() + "/none.txt", 20, kept, back));
  EXPECT_EQ(kept, 7);
}

}  // namespace
