// Picture slots: the four attributes of a slot through save and reopen,
// long and Czech file names, the older names with the POF conversion,
// damaged picture files, and the table's own operations.

#include <gtest/gtest.h>

#include "kernel/database/attributes.h"
#include "pictures/picfile.h"
#include "pictures/tests/picture_fixture.h"
#include "platform/sys/paths.h"
#include "testing/tempdir.h"

namespace {

// Looks the name up among the open drawing's own attributes; the record found is thrown away, as
// only its presence matters.
bool HasAttr(const char* name) {
  TAtrRec a;
  ShortStr<12> key(name);
  return AtrFind(DwgFileAttrFirst(), key, a);
}

// Adds one attribute to the drawing directly, without StorePictureSlot, so that tests can build
// older names and incomplete sets. Only the argument that fits the kind is used: text, p or v.
void PutOld(const std::string& name, int16_t kind, const std::string& text, TVec3 p = {}, int16_t v = 0) {
  TAtrRec a;
  AtrInit(a, kind);
  AtrSetName(a, name.data(), int(name.size()));
  if (kind == kAtrString) {
    // The string keeps its length in byte 0 and its characters from byte 1, with no terminator.
    // The length must therefore fit one byte, and the text the record's buffer.
    a.s.str[0] = uint8_t(text.size());
    std::memcpy(a.s.str + 1, text.data(), text.size());
  } else if (kind == kAtrPoint) {
    a.Pnt = p;
  } else {
    a.ival = v;
  }
  // The ends of the attribute list are worked on as local copies, so they have to be handed back
  // to the drawing after the addition.
  TLglAddr first = DwgFileAttrFirst(), last = DwgFileAttrLast();
  ASSERT_TRUE(AtrAdd(a, first, last));
  DwgSetFileAttrs(first, last);
}

TEST_F(PictureTest, SlotsSurviveSaveAndReopen) {
  ASSERT_EQ(Open("Slots"), kDwgOk);
  const std::string bmp = Make("Příliš žluťoučký kůň úpěl ďábelské ódy.bmp", Bmp(6, 4));
  // A packed POF of 16 x 2: width and height as low byte first, then one bit per pixel, two bytes
  // a row.
  std::vector<uint8_t> packed = {16, 0, 2, 0, 0xF0, 0x0F, 0xAA, 0x55};
  const std::string pofName = Make("plán.pof", packed);
  SetPictureSlot(*slots_, 1, Str255(bmp), false, true, false, 0, 0);
  MoveDrawingPicture(*slots_, 1, {10, 20, 5}, {70, 60, 5});
  SetPictureSlot(*slots_, 3, Str255(pofName), true, true, true, 0, 0);
  MoveDrawingPicture(*slots_, 3, {-5, -5, 0}, {5, 5, 0});
  // Only slot 1 is stored by hand here, yet slot 3 is expected back after the reopen as well.
  ASSERT_TRUE(StorePictureSlot(*slots_, 1));
  ReopenAndLoad("Slots");
  // The message is evaluated only when the check fails, and then log has a first element.
  EXPECT_TRUE(log.empty()) << log.front();
  const PictureSlot& a = slots_->slot[0];
  EXPECT_TRUE(a.used);
  EXPECT_EQ(a.fileName.str(), bmp);
  EXPECT_EQ(a.lowerLeft.x, 10);
  EXPECT_EQ(a.lowerLeft.z, 0);  // placed pictures lie in the plane
  EXPECT_EQ(a.upperRight.y, 60);
  EXPECT_TRUE(a.transparent);
  EXPECT_FALSE(a.invert);
  ASSERT_TRUE(a.bitmap);
  EXPECT_EQ(a.bitmap->width, 6);
  const PictureSlot& c = slots_->slot[2];
  EXPECT_TRUE(c.used);
  // Own palette is 1, transparent 2 and invert 4, so all three together give 7.
  EXPECT_EQ(PictureSlotFlags(c), 7);
  EXPECT_TRUE(c.monochrome);  // a packed POF
  EXPECT_FALSE(c.bitmap);     // POF pictures are drawn from their file
  EXPECT_FALSE(slots_->slot[1].used);
  EXPECT_FALSE(slots_->slot[3].used);
}

TEST_F(PictureTest, LongFileNamesAreKeptWhole) {
  ASSERT_EQ(Open("Long"), kDwgOk);
  std::string leaf(150, 'x');
  leaf = "ů" + leaf + ".bmp";
  const std::string name = Make(leaf, Bmp(2, 2));
  // Guards the test itself: with a shorter name no continuation attribute would be needed and the
  // check for IMG2+1 would mean nothing.
  ASSERT_GT(name.size(), 160u);
  SetPictureSlot(*slots_, 2, Str255(name), false, false, false, 0, 0);
  ASSERT_TRUE(StorePictureSlot(*slots_, 2));
  EXPECT_TRUE(HasAttr("IMG2+1"));
  ReopenAndLoad("Long");
  EXPECT_EQ(slots_->slot[1].fileName.str(), name);
  EXPECT_TRUE(slots_->slot[1].used);
  // A shorter name later drops the parts it no longer needs.
  const std::string shortName = Make("a.bmp", Bmp(2, 2));
  // Storing again must delete IMG2+1, or a later load would join the old tail to the short name.
  slots_->slot[1].fileName = shortName;
  ASSERT_TRUE(StorePictureSlot(*slots_, 2));
  EXPECT_FALSE(HasAttr("IMG2+1"));
}

TEST_F(PictureTest, MissingCornersKeepEarlierOnesAndFlagsClear) {
  ASSERT_EQ(Open("Corners"), kDwgOk);
  const std::string bmp = Make("c.bmp", Bmp(3, 3));
  // Slot 2 gets a lower-left corner but no upper-right one; slot 1 gets flags but no corners at
  // all.
  PutOld("IMG2", kAtrString, bmp);
  PutOld("IMG2-LL", kAtrPoint, "", {1, 2, 0});
  PutOld("IMG1", kAtrString, bmp);
  PutOld("IMG1-FL", kAtrInt, "", {}, 6);
  // These values are set before the reset, which keeps corners. The load then replaces only the
  // corners it finds, so slot 2 ends with y 2 from the drawing and x 9 from here.
  slots_->slot[1].upperRight = {9, 9, 0};
  slots_->slot[0].lowerLeft = {4, 4, 0};
  // Must not survive: the reset and load leave slot 1 with no flags, although its corners stay.
  slots_->slot[0].invert = true;
  PictureSlotsReset(*slots_);
  LoadDrawingPictures(*slots_);
  EXPECT_TRUE(slots_->slot[1].used);
  EXPECT_EQ(slots_->slot[1].lowerLeft.y, 2);
  EXPECT_EQ(slots_->slot[1].upperRight.x, 9);
  EXPECT_TRUE(slots_->slot[0].used);
  EXPECT_EQ(slots_->slot[0].lowerLeft.x, 4);
  // Without a lower-left corner the flags are not read.
  EXPECT_EQ(PictureSlotFlags(slots_->slot[0]), 0);
}

TEST_F(PictureTest, DamagedAndMissingPicturesAreNotUsed) {
  ASSERT_EQ(Open("Bad"), kDwgOk);
  // The sizes in the headers stay valid while the pixel data ends early, by 10 bytes in the BMP
  // and 7 in the POF. The third file has width 0, and the fourth is never created.
  auto cutBmp = Bmp(8, 8);
  cutBmp.resize(cutBmp.size() - 10);
  auto cutPof = PaletteRaster(10, 10);
  cutPof.resize(cutPof.size() - 7);
  const std::string names[] = {Make("cut.bmp", cutBmp), Make("cut.pof", cutPof),
                               Make("zero.pof", {0, 0, 9, 0, 1, 2, 3, 4}), Ansi("gone.png")};
  for (int n = 1; n <= 4; ++n) {
    // Setting and storing a slot does not depend on the picture being readable; the damage shows
    // only when the drawing's pictures are loaded.
    SetPictureSlot(*slots_, n, Str255(names[n - 1]), false, false, false, 0, 0);
    ASSERT_TRUE(StorePictureSlot(*slots_, n));
  }
  PictureSlotsReset(*slots_);
  LoadDrawingPictures(*slots_);
  for (int n = 1; n <= 4; ++n) {
    EXPECT_FALSE(slots_->slot[size_t(n - 1)].used) << n;
    // The name stays although the slot is unused, so the reference to the picture is not lost.
    EXPECT_EQ(slots_->slot[size_t(n - 1)].fileName.str(), names[n - 1]) << n;
  }
  ASSERT_EQ(log.size(), 3u);  // the missing file is not an error
  // Messages come in slot order: two files that are too short, then the bad header.
  EXPECT_NE(log[0].find(std::to_string(kMsgPicShort)), std::string::npos) << log[0];
  EXPECT_NE(log[1].find(std::to_string(kMsgPicShort)), std::string::npos) << log[1];
  EXPECT_NE(log[2].find(std::to_string(kMsgPicBadHeader)), std::string::npos) << log[2];
}

TEST_F(PictureTest, OldBmpFirstAsksPof) {
  // Both answers run in drawings of their own, with POF names of their own, so the first pass
  // leaves nothing for the second to find.
  for (bool yes : {true, false}) {
    const char* dwg = yes ? "OldYes" : "OldNo";
    ASSERT_EQ(Open(dwg), kDwgOk);
    log.clear();
    // The reply the fixture gives when the load asks about converting.
    answer = yes;
    image::TRaster want;
    const std::string bmp = Make("s.bmp", Bmp(4, 4));
    const std::string pofName = Make(std::string(yes ? "y" : "n") + ".pof", PaletteRaster(5, 3, &want));
    PutOld("OBRAZ1", kAtrString, bmp);
    PutOld("OBRAZ1-LL", kAtrPoint, "", {3, 4, 0});
    PutOld("OBRAZ2", kAtrString, pofName);
    PutOld("OBRAZ2-LL", kAtrPoint, "", {7, 8, 0});
    PutOld("OBRAZ2-FL", kAtrInt, "", {}, 2);
    PictureSlotsReset(*slots_);
    LoadDrawingPictures(*slots_);
    // Two older pictures lead to one question, and nothing else is logged.
    ASSERT_EQ(log, std::vector<std::string>{"ask"}) << dwg;
    const PictureSlot& s2 = slots_->slot[1];
    EXPECT_TRUE(s2.used);
    EXPECT_EQ(s2.lowerLeft.x, 7);
    EXPECT_TRUE(s2.transparent);
    if (yes) {
      // The conversion writes beside the POF, with the four characters of its ending replaced by
      // ".BMP".
      const std::string converted = pofName.substr(0, pofName.size() - 4) + ".BMP";
      EXPECT_EQ(s2.fileName.str(), converted);
      EXPECT_FALSE(s2.oldFormat);
      // After the conversion the slot is stored under its new name; when the answer is no, the
      // drawing's attributes are left as they were.
      EXPECT_TRUE(HasAttr("IMG2"));
      image::TRaster back;
      ASSERT_EQ(image::ReadImageFile(plat::OsPath(converted), back), image::kOk);
      EXPECT_EQ(back.pixels, want.pixels);
    } else {
      EXPECT_TRUE(s2.oldFormat);
      EXPECT_FALSE(HasAttr("IMG2"));
    }
    // Names under the older attributes hold 80 characters: the test folder
    // is short enough. The BMP of slot 1 is read under its older names
    // either way.
    EXPECT_TRUE(slots_->slot[0].used);
    EXPECT_TRUE(slots_->slot[0].oldFormat);
    EXPECT_EQ(slots_->slot[0].lowerLeft.y, 4);
    // Closes this pass's drawing before the next one opens its own.
    CloseDrawingOnExit();
  }
}

TEST_F(PictureTest, OlderPofThatIsMissingIsReported) {
  ASSERT_EQ(Open("OldMissing"), kDwgOk);
  // Under an older name a missing POF is reported, unlike a missing file under the newer names.
  // The log holds this one entry, so no conversion was offered.
  PutOld("OBRAZ3", kAtrString, Ansi("none.POF"));
  LoadDrawingPictures(*slots_);
  EXPECT_EQ(log, std::vector<std::string>{"pof missing"});
  EXPECT_FALSE(slots_->slot[2].used);
}

TEST_F(PictureTest, UnusedSlotHasItsAttributesDeleted) {
  ASSERT_EQ(Open("Del"), kDwgOk);
  SetPictureSlot(*slots_, 4, Str255(Make("d.bmp", Bmp(2, 2))), false, false, false, 0, 0);
  ASSERT_TRUE(StorePictureSlot(*slots_, 4));
  for (const char* a : {"IMG4", "IMG4-LL", "IMG4-UR", "IMG4-FL"}) EXPECT_TRUE(HasAttr(a)) << a;
  // Storing an unused slot deletes its attributes instead of writing them, so clearing the flag
  // and storing is how a picture leaves the drawing.
  slots_->slot[3].used = false;
  ASSERT_TRUE(StorePictureSlot(*slots_, 4));
  for (const char* a : {"IMG4", "IMG4-LL", "IMG4-UR", "IMG4-FL"}) EXPECT_FALSE(HasAttr(a)) << a;
}

TEST(PictureSlotTable, FreeSlotsHitsExtentsAndFlags) {
  PictureSlots t;
  for (int n : {1, 2, 4}) SetPictureSlot(t, n, Str255("x.bmp"), false, false, false, 0, 0);
  t.slot[2].used = true;  // slot 3 used but without a name
  // A slot counts as free when it has no name, even if it is marked used.
  EXPECT_EQ(FindFreePictureSlot(t), 3);
  t.slot[2].fileName = "y.bmp";
  EXPECT_EQ(FindFreePictureSlot(t), -1);
  SetPictureSlot(t, 7, Str255("z"), true, true, true, 0, 0);  // outside 1..4: ignored
  // The corners are given right to left. The hit test must order them first, and it counts the
  // edge as inside: x 0 hits, x -1 does not.
  t.slot[1].lowerLeft = {10, 0, 0}, t.slot[1].upperRight = {0, 10, 0};
  t.slot[0].lowerLeft = t.slot[0].upperRight = {100, 100, 0};
  int n = 0;
  EXPECT_TRUE(PictureSlotAt(t, {0, 5, 0}, n));
  EXPECT_EQ(n, 2);
  EXPECT_FALSE(PictureSlotAt(t, {-1, 5, 0}, n));
  PictureSlot s;
  // 6 is 4 + 2: invert and transparent, without the own palette.
  PictureSlotSetFlags(s, 6);
  EXPECT_TRUE(s.transparent && s.invert && !s.ownPalette);
  // The picture state is global, so the test starts from its defaults and puts them back at the
  // end.
  PictureState() = TPictureState{};
  bool first = true;
  TVec3 lo{}, hi{};
  t.slot[3].lowerLeft = {-50, 3, 0}, t.slot[3].upperRight = {-40, 4, 0};
  t.slot[2].lowerLeft = t.slot[2].upperRight = {0, 0, 0};
  // The slots reach from -50 (slot 4) to 100 (slot 1). first turns false once a box has been taken
  // in.
  PictureSlotsExtents(t, first, lo, hi);
  EXPECT_FALSE(first);
  EXPECT_EQ(lo.x, -50);
  EXPECT_EQ(hi.x, 100);
  // With the pictures hidden nothing is added, and first staying true tells the caller that lo and
  // hi were not set.
  PictureState().picturesShown = 0;
  first = true;
  PictureSlotsExtents(t, first, lo, hi);
  EXPECT_TRUE(first);
  // Bits 1, 2 and 4 are set, which gives three shown pictures.
  PictureState().shownMask = 0b10110;
  EXPECT_EQ(CountShownPictures(t), 3);
  PictureSlotsReset(t);
  EXPECT_EQ(t.slot[1].lowerLeft.x, 10);  // corners stay
  EXPECT_FALSE(t.slot[1].used);
  EXPECT_EQ(t.slot[1].pixelScale, 1);
  PictureState() = TPictureState{};
}

TEST(PictureFiles, LoadImageFileByEnding) {
  TestTempDir dir;
  auto missing = LoadImageFile(dir / "none.jpg");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->width, 32);
  uint8_t r, g, b;
  missing->Rgb(2, 2, r, g, b);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 0);
  missing->Rgb(15, 2, r, g, b);
  EXPECT_EQ(g, 255);  // white between the arms
  dir.write("a.jpeg", "x");
  auto jpeg = LoadImageFile(dir / "a.jpeg");
  ASSERT_TRUE(jpeg);
  // The ending .jpeg gives an empty raster rather than null, so callers must check the width as
  // well as the pointer.
  EXPECT_EQ(jpeg->width, 0);
  dir.write("m.wmf", "x");
  std::string why;
  // A WMF yields the same 32-pixel width as a missing file, but here a reason is given too.
  auto wmf = LoadImageFile(dir / "m.wmf", &why);
  ASSERT_TRUE(wmf);
  EXPECT_EQ(wmf->width, 32);
  EXPECT_FALSE(why.empty());
  // The letter case of the ending does not matter. The hex escape \xD8 ends at the g, which is not
  // a hex digit, so the bytes are as intended.
  dir.write("bad.JpG", "\xFF\xD8garbage");
  EXPECT_FALSE(LoadImageFile(dir / "bad.JpG", &why));
  EXPECT_FALSE(why.empty());
}

TEST(PictureFiles, PictureFileInfoOfPofAndBitmaps) {
  TestTempDir dir;
  // The starting values differ from every expected result, so a value that was not written would
  // show.
  int16_t w = 5, h = 5;
  uint8_t flag = 9;
  // 16 x 10 at one bit per pixel needs 2 bytes a row, hence the 20 data bytes after the header.
  dir.write("p.pof", std::string("\x10\x00\x0a\x00", 4) + std::string(20, '\x0f'));
  EXPECT_EQ(PictureFileInfo(dir / "p.pof", w, h, flag), 0);
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 10);
  EXPECT_EQ(flag, 1);
  // A missing POF sets the width to 0, while a missing bitmap below leaves it alone, so callers
  // cannot rely on the sizes after -1.
  EXPECT_EQ(PictureFileInfo(dir / "none.POF", w, h, flag), -1);
  EXPECT_EQ(w, 0);
  w = 3;
  EXPECT_EQ(PictureFileInfo(dir / "none.bmp", w, h, flag), -1);
  EXPECT_EQ(w, 3);  // untouched for a missing picture
  image::TRaster mono;
  image::Allocate(mono, 9, 2, 8);
  mono.monochrome = true;
  const auto bmp = image::WriteBmp(mono);
  dir.write("m.bmp", std::string(bmp.begin(), bmp.end()));
  EXPECT_EQ(PictureFileInfo(dir / "m.bmp", w, h, flag), 0);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(w, 9);
}

// Valid pictures of the less common kinds load; one wider than the kernel
// carries is named too large ("Obrázek je příliš velký"), never damaged.
TEST_F(PictureTest, LessCommonKindsLoadAndAWidePngIsTooLarge) {
  const std::string data = std::string(AD_SOURCE_DIR) + "/platform/image/tests/data/";
  for (const char* name : {"cmyk.jpg", "tiled.tif", "cmyk16.tif", "cmyk16-tiled.tif", "rle8.bmp", "rle4.bmp"}) {
    std::string why;
    auto r = LoadImageFile(data + name, &why);
    ASSERT_TRUE(r) << name << ": " << plat::AnsiToUtf8(why);
    EXPECT_GT(r->width, 0) << name;
    EXPECT_TRUE(why.empty()) << name;
  }
  std::string why;
  EXPECT_FALSE(LoadImageFile(data + "wide.png", &why));
  // The text must start with the message number; the space after it keeps a longer number with the
  // same first digits from matching.
  EXPECT_EQ(why.rfind("picture error " + std::to_string(kMsgPicTooLarge) + " ", 0), 0u) << why;
}

}  // namespace
