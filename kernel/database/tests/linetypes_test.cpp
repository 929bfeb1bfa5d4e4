// Tests of the user line types in the definitions store: storage, placement,
// names, spacing and stepping.
#include "kernel/database/linetypes.h"

#include <cstring>

#include "scratch_dwg_fixture.h"
#include "kernel/database/defstore.h"
#include "libs/pagecache/pagecache.h"

namespace {

class LineTypeTest : public ScratchDwgTest {
 protected:
  void SetUp() override {
    ScratchDwgTest::SetUp();
    // The store's file lies under the base fixture's path, so the store is created after the base
    // set-up and closed before the base tear-down.
    ASSERT_TRUE(DefStoreCreate(Path("defs.tmp")));
  }
  void TearDown() override {
    DefStoreClose();
    ScratchDwgTest::TearDown();
  }

  // A definition whose values tell its number apart from every other.
  static void Fill(TLineTypeDef& d, int16_t n) {
    // The tests compare whole records with memcmp, so every byte that is not set below must be
    // zero.
    std::memset(&d, 0, sizeof d);
    // The count stays within 0 to 20; type 204, for example, gets 204 % 21 = 15.
    d.Count.set(int16_t(n % 21));
    char name[9];
    std::snprintf(name, sizeof name, "LT%d", n);
    PutBlankPadded(d.Name, 8, name, int(std::strlen(name)));
    for (int i = 0; i < kLineTypeMaxSegments; ++i) {
      d.X[i].set(float(n) + i * 0.25f);
      d.Y[i].set(-float(n) - i);
    }
    d.Spacing.set(n / 10.0f);
    d.Fit.set(int16_t(n & 1));
  }
};

TEST_F(LineTypeTest, AllUserTypesStoredAndReadBackThroughTheStoreFile) {
  for (int16_t n = kLineTypeFirstUser; n <= kLineTypeLastUser; ++n) {
    TLineTypeDef* d = nullptr;
    // The pointer leads into the store's own page, so filling the record through it is the whole
    // write; there is no separate put call.
    ASSERT_TRUE(LineTypeGet(n, d, true));
    Fill(*d, n);
  }
  // Force every page out and back in through the file.
  ASSERT_TRUE(PageCacheFlush(nullptr));
  PageCacheFree();
  // Four cache pages are fewer than the ten (3 to 12) that the 200 types span, so the loop below
  // also makes the cache replace pages while it reads.
  ASSERT_GT(PageCacheCreate(4), 0);
  for (int16_t n = kLineTypeFirstUser; n <= kLineTypeLastUser; ++n) {
    TLineTypeDef* d = nullptr;
    ASSERT_TRUE(LineTypeGet(n, d, false));
    TLineTypeDef want;
    Fill(want, n);
    EXPECT_EQ(std::memcmp(d, &want, sizeof want), 0) << "line type " << n;
  }
}

// Line types loaded into the store (as every open of a drawing does) are no
// change of the drawing; they still reach the store's file (the test above).
TEST_F(LineTypeTest, TheStoreIsNoChangeOfTheDrawing) {
  const uint64_t before = pagecache::ChangeCounter();
  // Steps of seven take 29 types, from 5 to 201, and so touch every page that holds line types.
  for (int16_t n = kLineTypeFirstUser; n <= kLineTypeLastUser; n = int16_t(n + 7)) {
    TLineTypeDef* d = nullptr;
    ASSERT_TRUE(LineTypeGet(n, d, true));
    Fill(*d, n);
  }
  EXPECT_EQ(pagecache::ChangeCounter(), before);
}

TEST_F(LineTypeTest, PlacementIsSixBlocksTwentyToAPageFromPageThree) {
  struct Case {
    int16_t n;
    int page, firstBlockInPage;
  } cases[] = {{5, 3, 0}, {6, 3, 6}, {24, 3, 114}, {25, 4, 0}, {204, 12, 114}};
  for (const Case& c : cases) {
    // Block numbers count 127 blocks to a page, leaving out the page header. Type 25 is the 21st
    // user type, so it opens page 4 at block 4 * 127 = 508; type 24 before it starts at 3 * 127 +
    // 114 = 495.
    EXPECT_EQ(LineTypeBlock(c.n), c.page * 127 + c.firstBlockInPage) << c.n;
  }
  // Outside 5..204: the first slot's record.
  for (int16_t n : {int16_t(0), int16_t(4), int16_t(205), int16_t(-3)}) {
    EXPECT_EQ(LineTypeBlock(n), LineTypeBlock(5)) << n;
  }
  // The last type ends inside page 12: the store needs no page beyond it.
  EXPECT_LT(114 + kLineTypeBlocks, 128);
}

TEST_F(LineTypeTest, NamesOfBuiltInAndLoadedTypes) {
  TLineTypeDef* d = nullptr;
  ASSERT_TRUE(LineTypeGet(5, d, true));
  Fill(*d, 5);
  PutBlankPadded(d->Name, 8, "DASH", 4);
  ASSERT_TRUE(LineTypeGet(6, d, true));
  Fill(*d, 6);
  // Type 6 has a filled record in the store, but it lies beyond the loaded count, so its name must
  // read as empty.
  KernelGlobals->LineTypeCount = 1;  // only type 5 loaded

  struct Case {
    int16_t n;
    const char* append;
    const char* name8;
  } cases[] = {
      {1, "SOLID", "SOLID   "},   {2, "DASHED", "DASHED  "}, {3, "DOTTED", "DOTTED  "},
      {4, "DASHDOT", "DASHDOT "}, {5, "DASH", "DASH    "},     {6, "", "        "},
      {0, "", "        "},        {205, "", "        "},
  };
  for (const Case& c : cases) {
    // The leading character shows that the name is added to what the string already holds. The
    // appended form drops the padding, while LineTypeName8 fills up with blanks to eight
    // characters, even for a type without a name.
    ShortStr<40> s("<");
    AppendLineTypeName(s, 40, c.n);
    EXPECT_EQ(StrStd(s), std::string("<") + c.append) << c.n;
    ShortStr<8> f;
    LineTypeName8(c.n, f, 8);
    EXPECT_EQ(StrStd(f), c.name8) << c.n;
  }
  // Appending stops at the capacity.
  ShortStr<6> small("ab");
  // Two of the six places are taken, so only the first four letters of DASHDOT fit.
  AppendLineTypeName(small, 6, 4);
  EXPECT_EQ(StrStd(small), "abDASH");
}

TEST_F(LineTypeTest, SpacingFactorOfUserTypesOnly) {
  TLineTypeDef* d = nullptr;
  ASSERT_TRUE(LineTypeGet(7, d, true));
  d->Spacing.set(2.5f);
  EXPECT_FLOAT_EQ(LineTypeDefSpacing(7), 2.5f);
  // Built-in types and numbers out of range give the neutral factor 1 instead of an error.
  EXPECT_FLOAT_EQ(LineTypeDefSpacing(3), 1.0f);
  EXPECT_FLOAT_EQ(LineTypeDefSpacing(205), 1.0f);
}

TEST_F(LineTypeTest, StepWrapsOverBuiltInAndLoadedTypes) {
  KernelGlobals->LineTypeCount = 2;  // types 0..6
  struct Case {
    int16_t n;
    int dir;
    int16_t want;
  } cases[] = {{0, 1, 1}, {5, 1, 6}, {6, 1, 0}, {0, -1, 6}, {3, -1, 2}, {99, 1, 1}, {4, 0, 4}};
  for (const Case& c : cases) EXPECT_EQ(LineTypeStep(c.n, c.dir), c.want) << c.n << " " << c.dir;
}

TEST(LineTypeNoStore, AccessWithoutAStoreFails) {
  ASSERT_TRUE(KernelGlobalsAlloc());
  // The pointer starts out as a non-null value, so the check for null below proves that the failed
  // call cleared it.
  TLineTypeDef* d = reinterpret_cast<TLineTypeDef*>(1);
  EXPECT_FALSE(LineTypeGet(5, d, false));
  EXPECT_EQ(d, nullptr);
  EXPECT_FLOAT_EQ(LineTypeDefSpacing(5), 1.0f);
  uint8_t* p = nullptr;
  EXPECT_FALSE(FontBlockPtr(0, p));
  KernelGlobalsFree();
}

TEST_F(LineTypeTest, StoreHasTheReservedPagesAndIsDeletedOnClose) {
  EXPECT_EQ(KernelGlobals->DefStore->pageCount, 13);
  EXPECT_EQ(KernelGlobals->DefStoreNextPage, 13);
  uint8_t* p = nullptr;
  // The 13 pages hold blocks 0 to 1650: 12 * 127 + 126 is the last one and 13 * 127 = 1651 is the
  // first outside.
  EXPECT_TRUE(FontBlockPtr(12 * 127 + 126, p));
  EXPECT_FALSE(FontBlockPtr(13 * 127, p));
  EXPECT_FALSE(FontBlockPtr(-1, p));
  // TearDown closes the store once more, so a close with no store open has to be accepted.
  DefStoreClose();
  EXPECT_FALSE(std::filesystem::exists(dir_ / "defs.tmp"));
  EXPECT_EQ(KernelGlobals->DefStore, nullptr);
}

}  // namespace
