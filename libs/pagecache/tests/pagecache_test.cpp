// The shared page cache on small files: reading ahead when a file is read
// front to back, lazily counted pages, slots allocated when first taken and
// the two ways of meeting a page that cannot be written back.
#include "libs/pagecache/pagecache.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "libs/vxformat/le.h"
#include "platform/sys/files.h"
#include "testing/tempdir.h"

namespace {

using namespace pagecache;

struct TestFile : PagedFile {
  plat::FileHandle h = plat::kInvalidHandle;
};

std::vector<Fault> g_faults;

plat::FileHandle HandleOf(const PagedFile& f) { return static_cast<const TestFile&>(f).h; }
void Note(const PagedFile&, Fault what) { g_faults.push_back(what); }
const PoolHooks kHooks{HandleOf, Note};

class PageCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { g_faults.clear(); }
  void TearDown() override {
    if (pool_.slotTable) PoolRelease(pool_);
    if (file_.h != plat::kInvalidHandle) plat::CloseHandle(file_.h);
  }

  // A file of n pages; page p has chunks 1..p%127 in use (its count is
  // p%127 + 1) and word 1 of chunk 1 holds p.
  void MakeFile(int n, uint32_t access = plat::kAccessReadWrite) {
    std::string path = dir_ / "pages.vx6";
    plat::FileHandle w = plat::CreateFile(path, plat::kAccessReadWrite, plat::kShareReadWrite,
                                          plat::Disposition::CreateAlways);
    ASSERT_NE(w, plat::kInvalidHandle);
    std::vector<uint8_t> page(kPageSize);
    for (int p = 0; p < n; ++p) {
      std::fill(page.begin(), page.end(), 0);
      PageHeaderInitBlank(*PageHeaderOf(page.data()), p);
      for (int c = 1; c <= p % 127; ++c) PageMarkChunk(*PageHeaderOf(page.data()), c, true);
      PutLeI32(page.data() + kChunkSize + 4, p);
      ASSERT_TRUE(WritePageAt(w, p, page.data()));
    }
    plat::CloseHandle(w);
    file_.h = plat::CreateFile(path, access, plat::kShareReadWrite, plat::Disposition::OpenExisting);
    ASSERT_NE(file_.h, plat::kInvalidHandle);
    TableReset(file_, 0);
    TableOpen(file_, n);
  }

  int32_t PageNo(const Slot* s) { return GetLeI32(s->buf + kChunkSize + 4); }

  TestTempDir dir_{"pagecache"};
  TestFile file_{};
  Pool pool_{};
};

TEST_F(PageCacheTest, AFileReadFrontToBackIsReadAhead) {
  MakeFile(40);
  ASSERT_TRUE(PoolInit(pool_, 64, &kHooks, false, true, 16));
  // The first miss at the start reads as many pages as a quarter of the pool.
  Slot* s = Fetch(pool_, file_, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(PageNo(s), 0);
  EXPECT_EQ(pool_.mru, file_.pages[0].slot);  // the page asked for is the most recent
  for (int p = 1; p < 16; ++p) {
    ASSERT_GE(file_.pages[p].slot, 0) << p;
    EXPECT_EQ(file_.pages[p].used, p % 127 + 1);
  }
  EXPECT_LT(file_.pages[16].slot, 0);
  // Every page reads back right, and the reads follow the file.
  for (int p = 0; p < 40; ++p) {
    s = Fetch(pool_, file_, p);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(PageNo(s), p);
  }
  EXPECT_EQ(pool_.reads, 40);
  EXPECT_EQ(file_.uncounted, 0);
  EXPECT_TRUE(g_faults.empty());
}

TEST_F(PageCacheTest, OtherMissesReadOnePageAndChangedPagesAreNotPushedOut) {
  MakeFile(40);
  ASSERT_TRUE(PoolInit(pool_, 8, &kHooks, false, true, 16));
  ASSERT_NE(Fetch(pool_, file_, 30), nullptr);  // not after the last one loaded
  EXPECT_LT(file_.pages[31].slot, 0);
  // Every slot changed: reading ahead after page 30 takes none of them.
  for (int p = 0; p < 8; ++p) MarkChanged(*Fetch(pool_, file_, p));
  int32_t writes = pool_.writes;
  ASSERT_NE(Fetch(pool_, file_, 8), nullptr);  // the page after 7: sequential
  EXPECT_EQ(pool_.writes, writes + 1);         // only the one slot it took
  EXPECT_LT(file_.pages[9].slot, 0);
  EXPECT_TRUE(g_faults.empty());
}

TEST_F(PageCacheTest, PagesAreCountedWhenLoadedOrAskedFor) {
  MakeFile(20);
  EXPECT_EQ(file_.uncounted, 20);
  EXPECT_EQ(file_.pages[5].used, kCountUnknown);
  ASSERT_TRUE(PoolInit(pool_, 4, &kHooks, false, true, 0));
  ASSERT_NE(Fetch(pool_, file_, 5), nullptr);
  EXPECT_EQ(file_.pages[5].used, 6);
  EXPECT_EQ(file_.uncounted, 19);
  ASSERT_TRUE(CountPages(file_, file_.h));
  EXPECT_EQ(file_.uncounted, 0);
  for (int p = 0; p < 20; ++p) EXPECT_EQ(file_.pages[p].used, p % 127 + 1) << p;
}

TEST_F(PageCacheTest, LazySlotsAndAPageThatCannotBeWritten) {
  MakeFile(6, plat::kAccessRead);  // write-backs fail
  for (bool passOver : {false, true}) {
    SCOPED_TRACE(passOver);
    ASSERT_TRUE(PoolInit(pool_, 2, &kHooks, true, passOver));
    EXPECT_EQ(pool_.slotTable[0].buf, nullptr);
    Slot* a = Fetch(pool_, file_, 2);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(pool_.slotTable[0].buf, nullptr);
    EXPECT_EQ(pool_.slotTable[1].buf, nullptr);  // not taken yet
    MarkChanged(*a);
    ASSERT_NE(Fetch(pool_, file_, 3), nullptr);
    g_faults.clear();
    // Page 2 is the least recently used and cannot be written back.
    Slot* c = Fetch(pool_, file_, 4);
    if (passOver) {
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(file_.pages[3].slot, -1);  // page 3 made room instead
      EXPECT_GE(file_.pages[2].slot, 0);
      EXPECT_EQ(g_faults, (std::vector<Fault>{Fault::Write}));
    } else {
      EXPECT_EQ(c, nullptr);
      EXPECT_GE(file_.pages[2].slot, 0);
      EXPECT_EQ(g_faults, (std::vector<Fault>{Fault::Write}));
    }
    DropFile(pool_, file_);
    PoolRelease(pool_);
  }
}

TEST_F(PageCacheTest, ChunksFollowTheBitmap) {
  MakeFile(4);
  ASSERT_TRUE(PoolInit(pool_, 2, &kHooks, false, true));
  Slot* s = Fetch(pool_, file_, 3);  // chunks 1..3 in use
  ASSERT_NE(s, nullptr);
  PageHeaderOf(s->buf)->inUse.set(50);  // a header count that disagrees
  EXPECT_EQ(TakeChunk(*s, false, nullptr), 4);
  EXPECT_EQ(PageHeaderOf(s->buf)->inUse.get(), 51);  // moved by one
  EXPECT_EQ(TakeChunk(*s, true, nullptr), 5);
  EXPECT_EQ(PageHeaderOf(s->buf)->inUse.get(), 6);  // set from the bitmap
  EXPECT_EQ(file_.pages[3].used, 6);
  EXPECT_TRUE(s->changed);
  // Held chunks are passed over; freeing a free chunk flips nothing.
  auto held = [](const PagedFile&, int, int chunk) { return chunk == 6; };
  EXPECT_EQ(TakeChunk(*s, true, held), 7);
  EXPECT_TRUE(MarkChunk(*s, 7, false, true));
  EXPECT_FALSE(MarkChunk(*s, 7, false, true));
  EXPECT_EQ(file_.pages[3].used, 6);
}

}  // namespace
