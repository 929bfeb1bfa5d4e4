// The page layer under the records: block transfers, the page cache,
// chunk allocation and chains, and damaged addresses. These are unit tests
// of operations the library keeps to itself (its callers reach them only
// through the record entries), so they use its internal header.
#include <fcntl.h>
#include <unistd.h>

#include "libs/drawdir/src/internal.h"
#include "libs/drawdir/tests/testutil.h"

using namespace drawdir;

namespace {

// A paged file of n pages opened under page management.
class DrawdirPages : public StationTest {
 protected:
  void Make(int pages, uint16_t word0 = 1, int16_t inUse = 1) {
    std::vector<uint8_t> f(size_t(pages) * kPageSize, 0);
    for (int p = 0; p < pages; ++p) {
      TPageHeader& h = *PageHeaderOf(f.data() + p * kPageSize);
      PageHeaderInitBlank(h, p);
      h.bitmap[0].set(word0);
      for (int w = 1; w < 8 && word0 == 0xFFFF; ++w) h.bitmap[w].set(0xFFFF);
      h.inUse.set(inUse);
    }
    WriteBytes(Path("f"), f);
    fd = ::open(Path("f").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(VXStartPageManage(fd));
  }
  void TearDown() override {
    if (fd >= 0) {
      StopPageManage(fd);
      ::close(fd);
    }
  }
  int fd = -1;
};

TEST_F(DrawdirPages, BlockRangesAreCheckedInCachedPages) {
  Make(6);
  uint8_t buf[33] = {1, 2, 3};
  EXPECT_EQ(VXBlockWrite(MakeLglAddr(5, 4064), buf, 32, fd), 32);
  uint8_t back[32] = {};
  EXPECT_EQ(VXBlockRead(MakeLglAddr(5, 4064), back, 32, fd), 32);
  EXPECT_EQ(back[2], 3);
  EXPECT_EQ(VXBlockRead(MakeLglAddr(5, 4064), buf, 33, fd), 0);
  EXPECT_EQ(VXGetLastError(nullptr, 0), 31);
  EXPECT_EQ(VXBlockRead(MakeLglAddr(5, 0), buf, 32, fd), 0);
  EXPECT_EQ(VXGetLastError(nullptr, 0), 31);
  // Header pages are read whole, from the offset 0.
  EXPECT_EQ(VXBlockRead(MakeLglAddr(0, 0), buf, 32, fd), 32);
  EXPECT_EQ(VXGetLastError(nullptr, 0), 0);
  // A file that is not managed answers 0 and reports nothing.
  EXPECT_EQ(VXBlockRead(MakeLglAddr(5, 64), buf, 32, 999), 0);
  EXPECT_EQ(VXGetLastError(nullptr, 0), 0);
}

// The header pages of a managed file are read from a copy of them; a
// write goes to the file at once and to the copy. Managed again, the file
// is read afresh (a change made to it in between shows).
TEST_F(DrawdirPages, HeaderPagesWriteThroughTheirCopy) {
  Make(3);
  uint8_t buf[32] = {9, 8, 7}, back[32] = {};
  EXPECT_EQ(VXBlockRead(MakeLglAddr(1, 64), back, 32, fd), 32);
  EXPECT_EQ(VXBlockWrite(MakeLglAddr(1, 64), buf, 32, fd), 32);
  EXPECT_EQ(VXBlockRead(MakeLglAddr(1, 64), back, 32, fd), 32);
  EXPECT_EQ(back[2], 7);
  uint8_t disk[32] = {};
  ASSERT_EQ(::pread(fd, disk, 32, kPageSize + 64), 32);
  EXPECT_EQ(disk[2], 7);
  StopPageManage(fd);
  const uint8_t other[1] = {42};
  ASSERT_EQ(::pwrite(fd, other, 1, kPageSize + 64), 1);
  ASSERT_TRUE(VXStartPageManage(fd));
  EXPECT_EQ(VXBlockRead(MakeLglAddr(1, 64), back, 32, fd), 32);
  EXPECT_EQ(back[0], 42);
}

TEST_F(DrawdirPages, AddressesOutsideTheFileAreRefused) {
  Make(4);
  uint8_t buf[32];
  for (TLglAddr a : {MakeLglAddr(4, 64), MakeLglAddr(0xFFFF, 0), MakeLglAddr(0x8000, 32)}) {
    EXPECT_EQ(VXBlockRead(a, buf, 32, fd), 0);
    EXPECT_EQ(VXGetLastError(nullptr, 0), 38);
    EXPECT_EQ(VXBlockWrite(a, buf, 32, fd), 0);
    EXPECT_EQ(VXGetLastError(nullptr, 0), 38);
  }
  EXPECT_FALSE(VXDisposeEntry(MakeLglAddr(3, 33), fd));
  EXPECT_EQ(VXGetLastError(nullptr, 0), 38);
}

TEST_F(DrawdirPages, LeastRecentlyUsedPageIsPushedOutAndWrittenBack) {
  VXSetPageCache(2);
  Make(5);
  uint8_t w[32] = {0xAB};
  ASSERT_EQ(VXBlockWrite(MakeLglAddr(2, 64), w, 32, fd), 32);
  ASSERT_EQ(VXBlockWrite(MakeLglAddr(3, 64), w, 32, fd), 32);
  uint8_t r[32];
  ASSERT_EQ(VXBlockRead(MakeLglAddr(2, 64), r, 32, fd), 32);
  // Page 3 was used before page 2: loading page 4 pushes it out, writing it.
  ASSERT_EQ(VXBlockRead(MakeLglAddr(4, 64), r, 32, fd), 32);
  uint8_t onFile = 0;
  ASSERT_EQ(::pread(fd, &onFile, 1, 3 * kPageSize + 64), 1);
  EXPECT_EQ(onFile, 0xAB);
  ASSERT_EQ(::pread(fd, &onFile, 1, 2 * kPageSize + 64), 1);
  EXPECT_EQ(onFile, 0);  // page 2 still only in the cache
}

TEST_F(DrawdirPages, FullFilesGetANewPage) {
  Make(3, 0xFFFF, 128);
  TLglAddr a = VXFindUnused(fd);
  EXPECT_EQ(a.page, 3);
  EXPECT_EQ(a.offset, 32);
  EXPECT_EQ(ManagedPageCount(fd), 4);
  EXPECT_EQ(::lseek(fd, 0, SEEK_END), 4 * kPageSize);
  uint8_t hdr[32];
  ASSERT_TRUE(ReadPageHeader(fd, 3, hdr));
  const TPageHeader& h = *PageHeaderOf(hdr);
  EXPECT_EQ(h.bitmap[0].get(), 3);
  EXPECT_EQ(h.inUse.get(), 2);
  EXPECT_EQ(h.pageNo.get(), 3);
  EXPECT_TRUE(IsNil(h.carried26.get()));
  // The next chunk comes from the same page.
  TLglAddr b = VXFindUnused(fd);
  EXPECT_EQ(b.page, 3);
  EXPECT_EQ(b.offset, 64);
}

// Once every page was found full, the search for room starts above them;
// a chunk given back on one of them is found again before a new page is made.
TEST_F(DrawdirPages, AChunkGivenBackOnAFullPageIsFoundBeforeANewPage) {
  VXSetPageCache(1);
  Make(4, 0xFFFF, 128);
  VXSetPageCache(16);
  TLglAddr a = VXFindUnused(fd);
  ASSERT_EQ(a.page, 4);  // every page was full: a new one
  for (int c = 2; c < kChunksPerPage; ++c) ASSERT_EQ(VXFindUnused(fd).page, 4);
  ASSERT_TRUE(VXDisposeEntry(MakeLglAddr(2, 64), fd));
  uint8_t r[32];
  ASSERT_EQ(VXBlockRead(MakeLglAddr(3, 64), r, 32, fd), 32);  // page 2 leaves the cache
  TLglAddr b = VXFindUnused(fd);
  EXPECT_EQ(b.page, 2);
  EXPECT_EQ(b.offset, 64);
  EXPECT_EQ(ManagedPageCount(fd), 5);
  // Full again: the next chunk is on a new page.
  EXPECT_EQ(VXFindUnused(fd).page, 5);
}

// A new page is written to the file when it is made and served from the
// cache without being read back.
TEST_F(DrawdirPages, ANewPageIsOnFileAndCachedFromItsImage) {
  Make(3, 0xFFFF, 128);
  TLglAddr a = VXFindUnused(fd);
  ASSERT_EQ(a.page, 3);
  EXPECT_EQ(::lseek(fd, 0, SEEK_END), 4 * kPageSize);
  uint8_t w[32] = {0x77}, r[32] = {};
  ASSERT_EQ(VXBlockWrite(a, w, 32, fd), 32);
  ASSERT_EQ(VXBlockRead(a, r, 32, fd), 32);
  EXPECT_EQ(r[0], 0x77);
  ASSERT_TRUE(FlushPages(fd));
  uint8_t onFile = 0;
  ASSERT_EQ(::pread(fd, &onFile, 1, 3 * kPageSize + 32), 1);
  EXPECT_EQ(onFile, 0x77);
  uint8_t hdr[32];
  ASSERT_TRUE(ReadPageHeader(fd, 3, hdr));
  EXPECT_EQ(PageHeaderOf(hdr)->inUse.get(), 2);
}

TEST_F(DrawdirPages, HeaderPagesAllocateInTheirBitmapOnFile) {
  Make(2, 0xFFFF, 128);
  uint8_t hdr[32];
  ASSERT_TRUE(ReadPageHeader(fd, 1, hdr));
  TPageHeader& h = *PageHeaderOf(hdr);
  for (int w = 1; w < 8; ++w) h.bitmap[w].set(0);
  h.bitmap[1].set(0x0007);
  h.inUse.set(19);
  ASSERT_TRUE(WritePageHeader(fd, 1, hdr));
  StopPageManage(fd);
  ASSERT_TRUE(VXStartPageManage(fd));
  TLglAddr a = VXFindUnused(fd);
  EXPECT_EQ(a.page, 1);
  EXPECT_EQ(a.offset, 32 * 19);
  ASSERT_TRUE(ReadPageHeader(fd, 1, hdr));
  EXPECT_EQ(PageHeaderOf(hdr)->inUse.get(), 20);
  EXPECT_EQ(PageHeaderOf(hdr)->bitmap[1].get(), 0x000F);
}

TEST_F(DrawdirPages, GivingAChunkBackTwiceIsAnError) {
  Make(3, 0xFFFF, 128);
  TLglAddr a = VXFindUnused(fd);
  EXPECT_TRUE(VXDisposeEntry(a, fd));
  EXPECT_FALSE(VXDisposeEntry(a, fd));
  EXPECT_EQ(VXGetLastError(nullptr, 0), 15);
  // The freed chunk is found again.
  TLglAddr b = VXFindUnused(fd);
  EXPECT_TRUE(LglAddrEqual(a, b));
}

TEST_F(DrawdirPages, CacheSizeAppliesToFilesManagedAfterwards) {
  VXSetPageCache(1);
  Make(6);
  VXSetPageCache(16);
  uint8_t w[32] = {0x5A}, r[32];
  ASSERT_EQ(VXBlockWrite(MakeLglAddr(2, 64), w, 32, fd), 32);
  ASSERT_EQ(VXBlockRead(MakeLglAddr(3, 64), r, 32, fd), 32);
  uint8_t onFile = 0;
  ASSERT_EQ(::pread(fd, &onFile, 1, 2 * kPageSize + 64), 1);
  EXPECT_EQ(onFile, 0x5A);  // one slot: page 2 went out when page 3 came in
}

TEST_F(DrawdirPages, ChainsAreBoundedAndChecked) {
  Make(3);
  TChunk c[5] = {};
  // 2:0020 -> 2:0040 -> 2:0020: a loop.
  c[0].link.set(MakeLglAddr(2, 64));
  c[1].link.set(MakeLglAddr(2, 32));
  ASSERT_EQ(VXBlockWrite(MakeLglAddr(2, 32), &c[0], 32, fd), 32);
  ASSERT_EQ(VXBlockWrite(MakeLglAddr(2, 64), &c[1], 32, fd), 32);
  TChunk out[5];
  EXPECT_FALSE(ReadChunkChain(MakeLglAddr(2, 32), 5, out, nullptr, fd, "test"));
  EXPECT_EQ(VXGetLastError(nullptr, 0), 38);
  // A link that ends the chain too early.
  c[1].link.set(kNilAddr);
  ASSERT_EQ(VXBlockWrite(MakeLglAddr(2, 64), &c[1], 32, fd), 32);
  EXPECT_FALSE(ReadChunkChain(MakeLglAddr(2, 32), 3, out, nullptr, fd, "test"));
  EXPECT_TRUE(ReadChunkChain(MakeLglAddr(2, 32), 2, out, nullptr, fd, "test"));
}

TEST_F(DrawdirPages, FilesOfMoreThan4096PagesAreRefused) {
  int f = ::open(Path("big").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(f, 0);
  ASSERT_EQ(::ftruncate(f, off_t(kMaxPages + 1) * kPageSize), 0);
  EXPECT_FALSE(VXStartPageManage(f));
  EXPECT_EQ(VXGetLastError(nullptr, 0), 34);
  ::close(f);
}

}  // namespace
