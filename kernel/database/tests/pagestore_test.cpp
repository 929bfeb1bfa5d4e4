// The page store: files, cache, chunk allocation and its error reports.
#include <cstring>

#include "kernel/database/tests/store_fixture.h"
#include "libs/vxformat/page0.h"
#include "testing/portscope.h"

namespace {

// Page 0 reserved as a drawing's header page, as a new work file has it.
void ReservePage0(TPageFile* f) {
  // Chunk 0 is the page header's own place and is in use from the start, so marking begins at 1.
  // With the other 127 taken, the first allocation goes to page 1.
  for (int c = 1; c < kChunksPerPage; ++c)
    ASSERT_TRUE(BlockMarkUse(f, MakeLglAddr(0, uint16_t(c * kChunkSize)), true));
}

TLglAddr Alloc(TPageFile* f) {
  TLglAddr a{};
  TChunk* p = nullptr;
  // The checks here are EXPECT because googletest's ASSERT macros return without a value and so
  // can't stand in a function that returns one. After a failure the caller gets a zeroed address.
  EXPECT_TRUE(BlockAlloc(f, a, p));
  EXPECT_NE(p, nullptr);
  return a;
}

using Addrs = std::vector<std::pair<int, int>>;  // (page, offset)

Addrs AllocN(TPageFile* f, int n) {
  Addrs out;
  for (int i = 0; i < n; ++i) {
    TLglAddr a = Alloc(f);
    out.emplace_back(a.page, a.offset);
  }
  return out;
}

TEST_F(StoreTest, CreateAllocateWriteCloseAndReopen) {
  ASSERT_TRUE(PageFileCreate(Path("d.vx6"), file_));
  ReservePage0(file_);
  // 130 chunks: page 1 fills (127), page 2 gets three.
  std::vector<TLglAddr> addrs;
  for (int i = 0; i < 130; ++i) {
    TLglAddr a{};
    TChunk* p = nullptr;
    ASSERT_TRUE(BlockAlloc(file_, a, p));
    ChunkSetLink(*p, kNilAddr);
    ChunkPutI32(*p, 1, 1000 + i);
    addrs.push_back(a);
  }
  EXPECT_EQ(addrs[0].page, 1);
  EXPECT_EQ(addrs[0].offset, 32);
  // The 127th chunk is the last of its page: 127 * 32 = 4064. The next one starts page 2, again
  // behind the 32-byte header.
  EXPECT_EQ(addrs[126].offset, 4064);
  EXPECT_EQ(addrs[127].page, 2);
  EXPECT_EQ(addrs[127].offset, 32);
  EXPECT_EQ(file_->pageCount, 3);
  ASSERT_TRUE(PageFileClose(file_, false));

  std::vector<uint8_t> bytes = FileBytes("d.vx6");
  ASSERT_EQ(bytes.size(), 3u * kPageSize);
  const TPageHeader& h0 = *PageHeaderOf(bytes.data());
  const TPageHeader& h1 = *PageHeaderOf(bytes.data() + kPageSize);
  const TPageHeader& h2 = *PageHeaderOf(bytes.data() + 2 * kPageSize);
  // The in-use count includes the header's place, so a full page shows 128. Page 2 has three
  // chunks and the header, which gives a count of 4 and the low four bits of the bitmap, 0x000F.
  EXPECT_EQ(h0.inUse.get(), 128);
  EXPECT_EQ(h1.inUse.get(), 128);
  EXPECT_EQ(h1.pageNo.get(), 1);
  EXPECT_EQ(h2.pageNo.get(), 2);
  EXPECT_EQ(h2.inUse.get(), 4);
  EXPECT_EQ(h2.bitmap[0].get(), 0x000F);
  EXPECT_EQ(h2.carried20, 1);
  EXPECT_EQ(GetLeU32(bytes.data() + 2 * kPageSize + 26), 0xFFFFu);

  ASSERT_EQ(PageFileOpen(Path("d.vx6"), file_), kPfOk);
  EXPECT_EQ(file_->pageCount, 3);
  for (int i = 0; i < 130; ++i) {
    ASSERT_TRUE(BlockInUse(file_, addrs[i]));
    // The pointer is asked for without marking the page as changed. If reading marked pages, the
    // close could write them again and the file comparison below would prove less.
    TChunk* p = BlockPtr(file_, addrs[i], false);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(ChunkGetI32(*p, 1), 1000 + i);
    EXPECT_TRUE(IsNil(ChunkLink(*p)));
  }
  ASSERT_TRUE(PageFileClose(file_, false));
  EXPECT_EQ(FileBytes("d.vx6"), bytes);  // reading changes nothing
  EXPECT_TRUE(Sites().empty());
}

TEST_F(StoreTest, FreedChunksAreTakenAgainLowestFirst) {
  ASSERT_TRUE(PageFileCreate(Path("f.vx6"), file_));
  ReservePage0(file_);
  Addrs a = AllocN(file_, 10);
  EXPECT_EQ(a[3], std::make_pair(1, 4 * 32));
  // Chunk 7 is freed before chunk 4, so the order in which they come back, 4 and then 7, shows
  // that the lowest free place is chosen and not the one freed last. The third request finds no
  // gap and takes 11.
  ASSERT_TRUE(BlockFree(file_, MakeLglAddr(1, 7 * 32)));
  ASSERT_TRUE(BlockFree(file_, MakeLglAddr(1, 4 * 32)));
  EXPECT_FALSE(BlockInUse(file_, MakeLglAddr(1, 4 * 32)));
  EXPECT_EQ(AllocN(file_, 3), (Addrs{{1, 4 * 32}, {1, 7 * 32}, {1, 11 * 32}}));
  uint8_t* page = nullptr;
  ASSERT_TRUE(PageFetch(file_, 1, page, false));
  // Eleven chunks are now in use, 1 to 11, and with the header's place that makes 12, the low
  // twelve bits of the bitmap.
  EXPECT_EQ(PageHeaderOf(page)->inUse.get(), 12);
  EXPECT_EQ(PageHeaderOf(page)->bitmap[0].get(), 0x0FFF);
  EXPECT_TRUE(Sites().empty());
}

TEST_F(StoreTest, FreeingEveryChunkKeepsThePagesForTheNextUse) {
  ASSERT_TRUE(PageFileCreate(Path("s.tmp"), file_));
  // Page 0 is not reserved here, so it gives chunks as well: 300 are spread as 127, 127 and 46.
  AllocN(file_, 300);  // three pages and more
  const int16_t pages = file_->pageCount;
  BlockFreeAll(file_);
  for (int p = 0; p < pages; ++p) {
    uint8_t* page = nullptr;
    ASSERT_TRUE(PageFetch(file_, int16_t(p), page, false));
    EXPECT_EQ(PageHeaderOf(page)->inUse.get(), 1) << p;  // the header's own place
  }
  AllocN(file_, 300);
  EXPECT_EQ(file_->pageCount, pages) << "the freed pages take the chunks again";
  EXPECT_TRUE(Sites().empty());
}

bool g_holding = false;
// The hold is a plain function, so its answer comes from a global that the test switches.
bool Holding(const TPageFile*) { return g_holding; }

TEST_F(StoreTest, ChunksFreedWhileHeldAreNotTakenUntilReleased) {
  ASSERT_TRUE(PageFileCreate(Path("f.vx6"), file_));
  ReservePage0(file_);
  AllocN(file_, 10);
  const PortScope port(BlockFreeHoldSet, Holding);
  g_holding = true;
  // The hold is asked when a chunk is freed. Chunk 4 counts as not in use from now on, but
  // allocation must pass it over, so the next request gets 11 although 4 is lower.
  ASSERT_TRUE(BlockFree(file_, MakeLglAddr(1, 4 * 32)));
  EXPECT_FALSE(BlockInUse(file_, MakeLglAddr(1, 4 * 32)));  // free, as the step sees it
  EXPECT_EQ(BlockHeldCount(file_), 1);
  EXPECT_EQ(AllocN(file_, 1), (Addrs{{1, 11 * 32}}));  // passed over
  // Ending the hold does not give back what was freed under it. Chunk 7, freed now, is available
  // at once, while chunk 4 waits for BlockFreeRelease.
  g_holding = false;
  ASSERT_TRUE(BlockFree(file_, MakeLglAddr(1, 7 * 32)));  // not held: taken again at once
  EXPECT_EQ(AllocN(file_, 1), (Addrs{{1, 7 * 32}}));
  BlockFreeRelease(file_);
  EXPECT_EQ(BlockHeldCount(file_), 0);
  EXPECT_EQ(AllocN(file_, 1), (Addrs{{1, 4 * 32}}));
}

TEST_F(StoreTest, AllocationPrefersTheLastPageThenTheHighestWithRoom) {
  ASSERT_TRUE(PageFileCreate(Path("o.vx6"), file_));
  ReservePage0(file_);
  AllocN(file_, 127 + 127 + 5);  // pages 1 and 2 full, page 3 holds 5
  // One gap is left on each of the two full pages, so that the order in which pages are tried can
  // be seen from the addresses.
  ASSERT_TRUE(BlockFree(file_, MakeLglAddr(1, 9 * 32)));
  ASSERT_TRUE(BlockFree(file_, MakeLglAddr(2, 2 * 32)));
  ASSERT_TRUE(PageFileClose(file_, false));

  // After reopening no page has given a chunk yet: the highest page with
  // room comes first, and keeps giving until it is full.
  ASSERT_EQ(PageFileOpen(Path("o.vx6"), file_), kPfOk);
  // Page 3 has 127 - 5 = 122 places left, and these come first. Then follow the gap on page 2, the
  // gap on page 1 and, with everything full, the first chunk of a new page 4.
  Addrs a = AllocN(file_, 122 + 1 + 1 + 1);
  EXPECT_EQ(a[0], std::make_pair(3, 6 * 32));
  EXPECT_EQ(a[121], std::make_pair(3, 127 * 32));
  EXPECT_EQ(a[122], std::make_pair(2, 2 * 32));
  EXPECT_EQ(a[123], std::make_pair(1, 9 * 32));
  EXPECT_EQ(a[124], std::make_pair(4, 32));  // all full: a page is appended
  EXPECT_EQ(file_->pageCount, 5);
}

TEST_F(StoreTest, AppendedAllocationPageIsTheNewPageImage) {
  ASSERT_TRUE(PageFileCreate(Path("n.vx6"), file_));
  ReservePage0(file_);
  // Page 0 is written out first, so whatever the file gains after this comes from the allocation
  // alone.
  ASSERT_TRUE(PageCacheFlush(file_));
  TLglAddr a = Alloc(file_);
  EXPECT_EQ(a.page, 1);
  // The page is on file before it is counted, already as the new-page image.
  std::vector<uint8_t> bytes = FileBytes("n.vx6");
  ASSERT_EQ(bytes.size(), 2u * kPageSize);
  uint8_t image[kPageSize];
  PageImageNew(image, 1);
  // The file has the page without the new chunk marked, since the mark is so far only in the
  // cached copy. The file is read here while it is still open and without another flush.
  EXPECT_EQ(std::memcmp(bytes.data() + kPageSize, image, kPageSize), 0);
}

TEST_F(StoreTest, PageAppendWritesBlankPages) {
  ASSERT_TRUE(PageFileCreate(Path("a.bin"), file_));
  uint8_t* p = nullptr;
  ASSERT_TRUE(PageAppend(file_, 1, p));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(PageHeaderOf(p)->inUse.get(), 1);
  EXPECT_EQ(PageHeaderOf(p)->pageNo.get(), 1);
  ASSERT_TRUE(PageAppend(file_, 4, p));  // pages 2 and 3 come with it
  // The refused calls below set p to null, so the address of page 4 is kept apart. It points into
  // the cache and holds only while that page stays there; nothing in between fetches another page.
  uint8_t* page4 = p;
  EXPECT_EQ(file_->pageCount, 5);
  EXPECT_EQ(FileBytes("a.bin").size(), 5u * kPageSize);
  EXPECT_FALSE(PageAppend(file_, 3, p));  // exists
  EXPECT_EQ(p, nullptr);
  // Page numbers run from 0 to kMaxPages - 1, so this one is the first past the limit.
  EXPECT_FALSE(PageAppend(file_, kMaxPages, p));
  std::memcpy(page4 + 32, "data", 4);  // page 4 is marked changed
  ASSERT_TRUE(PageFileClose(file_, false));
  std::vector<uint8_t> bytes = FileBytes("a.bin");
  EXPECT_EQ(std::memcmp(bytes.data() + 4 * kPageSize + 32, "data", 4), 0);
  TPageHeader blank;
  // Page 3 was never asked for by itself; it was made on the way to page 4 and must still carry
  // its own number.
  PageHeaderInitBlank(blank, 3);
  EXPECT_EQ(std::memcmp(bytes.data() + 3 * kPageSize, &blank, 32), 0);
}

TEST_F(StoreTest, BadAddressesAreReported) {
  ASSERT_TRUE(PageFileCreate(Path("e.vx6"), file_));
  ReservePage0(file_);
  Alloc(file_);  // page 1 exists
  // An address is nil when its page is 0xFFFF, whatever the offset, or when it is 0:0. Otherwise
  // the page must be in the file, here 0 or 1, and the offset must be a multiple of 32 from 32 to
  // 4064; offset 0 is the header.
  const struct {
    uint16_t page, offset;
    int site;
  } cases[] = {
      {0xFFFF, 0, kDbErrNil},  {0, 0, kDbErrNil},         {0xFFFF, 32, kDbErrNil},
      {2, 32, kDbErrPage},     {4095, 32, kDbErrPage},    {1, 33, kDbErrOffset},
      {1, 0, kDbErrOffset},    {1, 4096, kDbErrOffset},   {1, 16, kDbErrOffset},
  };
  for (auto c : cases) {
    TLglAddr a{c.page, c.offset};
    SCOPED_TRACE(testing::Message() << c.page << ":" << c.offset);
    EXPECT_EQ(BlockPtr(file_, a, false), nullptr);
    // Reading Sites also empties it, which is why the same single entry is expected again after
    // the next call.
    EXPECT_EQ(Sites(), std::vector<int>{c.site});
    EXPECT_FALSE(BlockFree(file_, a));
    EXPECT_EQ(Sites(), std::vector<int>{c.site});
    EXPECT_FALSE(BlockInUse(file_, a));  // a test: no report
    EXPECT_TRUE(Sites().empty());
  }
  // This is the last valid place on the page. The chunk was never allocated: BlockPtr checks the
  // address, not whether the chunk is in use.
  EXPECT_NE(BlockPtr(file_, MakeLglAddr(1, 4064), true), nullptr);
  EXPECT_TRUE(Sites().empty());
}

TEST_F(StoreTest, FreeingAFreeChunkIsReported) {
  ASSERT_TRUE(PageFileCreate(Path("x.vx6"), file_));
  TLglAddr a = Alloc(file_);
  ASSERT_TRUE(BlockFree(file_, a));
  EXPECT_FALSE(BlockFree(file_, a));
  EXPECT_EQ(Sites(), std::vector<int>{kDbErrChunkFree});
  uint8_t* p = nullptr;
  ASSERT_TRUE(PageFetch(file_, a.page, p, false));
  // Only the header's place is left. Had the refused second free lowered the count as well, it
  // would be 0 and no longer agree with the bitmap.
  EXPECT_EQ(PageHeaderOf(p)->inUse.get(), 1);  // counted once
}

TEST_F(StoreTest, OpenResultCodes) {
  std::vector<uint8_t> page(kPageSize);
  PageImageNew(page.data(), 0);
  // Every copy carries the header of page 0, and the file still opens, so opening does not compare
  // page numbers.
  auto pages = [&](int n) {
    std::vector<uint8_t> b;
    for (int i = 0; i < n; ++i) b.insert(b.end(), page.begin(), page.end());
    return b;
  };
  WriteFileBytes("empty", {});
  WriteFileBytes("short", std::vector<uint8_t>(kPageSize - 1));
  std::vector<uint8_t> truncated = pages(3);
  truncated.resize(truncated.size() - 100);
  WriteFileBytes("truncated", truncated);
  WriteFileBytes("good", pages(3));
  std::filesystem::resize_file(dir_ / "good", 3 * kPageSize);
  WriteFileBytes("limit", {});
  // The file is only stretched and reads as zeros. It opens all the same, because opening judges
  // the size and not what the pages hold.
  std::filesystem::resize_file(dir_ / "limit", uint64_t(kMaxPages) * kPageSize);
  WriteFileBytes("oversized", {});
  std::filesystem::resize_file(dir_ / "oversized", uint64_t(kMaxPages + 1) * kPageSize);
  WriteFileBytes("oversized_odd", {});
  // This file breaks both rules, too many pages and a broken last page. The expected result shows
  // that the uneven size is reported first.
  std::filesystem::resize_file(dir_ / "oversized_odd", uint64_t(kMaxPages + 1) * kPageSize + 7);

  const struct {
    const char* name;
    int16_t result;
    int pages;
  } cases[] = {
      {"missing", kPfOpenFailed, 0},     {"empty", kPfBadSize, 0},
      {"short", kPfBadSize, 0},          {"truncated", kPfBadSize, 0},
      {"good", kPfOk, 3},                {"limit", kPfOk, kMaxPages},
      {"oversized", kPfTooManyPages, 0}, {"oversized_odd", kPfBadSize, 0},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    // The same record is used for every case, so a failed open must leave it closed with no pages,
    // ready for the next try.
    EXPECT_EQ(PageFileOpen(Path(c.name), file_), c.result);
    EXPECT_EQ(bool(file_->isOpen), c.result == kPfOk);
    EXPECT_EQ(file_->pageCount, c.pages);
    if (file_->isOpen) {
      ShortStr<255> name;
      PageFileName(file_, name, 255);
      EXPECT_EQ(name.view(), Path(c.name).view());
      EXPECT_TRUE(PageFileClose(file_, false));
    }
  }
  EXPECT_FALSE(PageFileClose(file_, false));  // not open
  EXPECT_TRUE(Sites().empty());
}

TEST_F(StoreTest, OpenRefusesARecordInUse) {
  ASSERT_TRUE(PageFileCreate(Path("u.vx6"), file_));
  // A record that is already open is refused for both open and create, and the file it holds must
  // stay open.
  EXPECT_EQ(PageFileOpen(Path("u.vx6"), file_), kPfOpenFailed);
  EXPECT_FALSE(PageFileCreate(Path("v.vx6"), file_));
  EXPECT_TRUE(file_->isOpen);
}

TEST_F(StoreTest, FullFileGivesNoChunk) {
  std::vector<uint8_t> page(kPageSize, 0);
  TPageHeader& h = *PageHeaderOf(page.data());
  PageHeaderInitBlank(h, 0);
  // With every chunk marked in the image, each page of the file is full and allocation can only
  // try to append.
  for (int c = 1; c < kChunksPerPage; ++c) PageMarkChunk(h, c, true);
  {
    // The block closes the stream, so all pages have left its buffer before the file is opened
    // below.
    std::ofstream out(dir_ / "full", std::ios::binary);
    for (int p = 0; p < kMaxPages; ++p) out.write(reinterpret_cast<char*>(page.data()), kPageSize);
  }
  ASSERT_EQ(PageFileOpen(Path("full"), file_), kPfOk);
  TLglAddr a = kNilAddr;
  TChunk* ptr = nullptr;
  // All pages are full and the file has reached its limit, so the request fails without a report
  // or a longer file.
  EXPECT_FALSE(BlockAlloc(file_, a, ptr));
  EXPECT_EQ(ptr, nullptr);
  EXPECT_EQ(file_->pageCount, kMaxPages);
  // A chunk freed anywhere makes room again.
  ASSERT_TRUE(BlockFree(file_, MakeLglAddr(1234, 640)));
  ASSERT_TRUE(BlockAlloc(file_, a, ptr));
  // The one free place is far from both ends of the file, so the search has to look at all pages
  // and not just near the last. Offset 640 is chunk 20.
  EXPECT_EQ(a.page, 1234);
  EXPECT_EQ(a.offset, 640);
}

TEST_F(StoreTest, CacheWritesChangedPagesBackBeforeReusingThem) {
  ASSERT_TRUE(PageFileCreate(Path("c.vx6"), file_));
  ReservePage0(file_);
  std::vector<TLglAddr> first;
  for (int p = 1; p <= 3 * kCachePages; ++p) {  // one chunk on each of 24 pages
    uint8_t* buf = nullptr;
    ASSERT_TRUE(PageAppend(file_, int16_t(p), buf));
  }
  for (int p = 1; p <= 3 * kCachePages; ++p) {
    TLglAddr a = MakeLglAddr(uint16_t(p), 64);
    // Passing true marks the page as changed, which is what makes the cache write it before giving
    // its place to another page.
    TChunk* c = BlockPtr(file_, a, true);
    ASSERT_NE(c, nullptr);
    ChunkPutI32(*c, 2, p * 11);
  }
  TPageCache* cache = KernelGlobals->PageCache;
  // Of the 24 changed pages at most kCachePages can still be in the cache, so at least twice that
  // number must have been written.
  EXPECT_GE(cache->writes, 2 * kCachePages);  // pages pushed out were written first
  // Page 1 left the cache long ago: its change is on file already.
  std::vector<uint8_t> bytes = FileBytes("c.vx6");
  // Value 2 of a chunk lies 8 bytes into it, as each value takes four bytes: 64 + 8 = 72 within
  // the page.
  EXPECT_EQ(GetLeI32(bytes.data() + kPageSize + 64 + 8), 11);
  // Reading every page back through the small cache gives every change.
  for (int p = 1; p <= 3 * kCachePages; ++p) {
    TChunk* c = BlockPtr(file_, MakeLglAddr(uint16_t(p), 64), false);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(ChunkGetI32(*c, 2), p * 11);
  }
  ASSERT_TRUE(PageFileClose(file_, false));
  bytes = FileBytes("c.vx6");
  for (int p = 1; p <= 3 * kCachePages; ++p)
    EXPECT_EQ(GetLeI32(bytes.data() + p * kPageSize + 72), p * 11) << p;
}

TEST_F(StoreTest, RecentlyUsedPagesStayCached) {
  ASSERT_TRUE(PageFileCreate(Path("r.vx6"), file_));
  uint8_t* buf = nullptr;
  ASSERT_TRUE(PageAppend(file_, int16_t(2 * kCachePages), buf));
  ASSERT_TRUE(PageCacheFlush(file_));
  TPageCache* cache = KernelGlobals->PageCache;
  // Page 1 is touched between every other page: it is never pushed out.
  for (int p = 2; p <= 2 * kCachePages; ++p) {
    ASSERT_TRUE(PageFetch(file_, 1, buf, false));
    ASSERT_TRUE(PageFetch(file_, int16_t(p), buf, false));
  }
  // The counter is read only after the loop, so the one more fetch of page 1 must be met from the
  // cache and leave it unchanged.
  int32_t reads = cache->reads;
  ASSERT_TRUE(PageFetch(file_, 1, buf, false));
  EXPECT_EQ(cache->reads, reads);
}

TEST_F(StoreTest, TwoFilesShareTheCache) {
  TPageFile* other = nullptr;
  ASSERT_TRUE(PageFileAlloc(other));
  ASSERT_TRUE(PageFileCreate(Path("one"), file_));
  ASSERT_TRUE(PageFileCreate(Path("two"), other));
  for (int i = 0; i < 4 * 127; ++i) {  // interleaved, both spill out of the cache
    Alloc(file_);
    TLglAddr a = Alloc(other);
    // The chunk is looked up again by its address, because a pointer into the cache may not
    // outlast later allocations.
    ChunkPutI32(*BlockPtr(other, a, true), 1, i);
  }
  // Closing with delete must drop only this file's pages from the shared cache. Changes of the
  // other file may still be waiting there and have to reach its file at the next close.
  ASSERT_TRUE(PageFileClose(file_, true));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "one"));
  ASSERT_TRUE(PageFileClose(other, false));
  std::vector<uint8_t> bytes = FileBytes("two");  // page 0 and three more, all full
  ASSERT_EQ(bytes.size(), 4u * kPageSize);
  for (int i = 0; i < 4 * 127; ++i)
    ASSERT_EQ(GetLeI32(bytes.data() + (i / 127) * kPageSize + (i % 127 + 1) * 32 + 4), i);
  PageFileFree(other);
  EXPECT_TRUE(Sites().empty());
}

TEST_F(StoreTest, FetchOutsideTheFileIsReported) {
  ASSERT_TRUE(PageFileCreate(Path("p.vx6"), file_));
  // Any non-null address will do here; the check below then shows that the failed fetch cleared
  // the pointer.
  uint8_t* p = reinterpret_cast<uint8_t*>(this);
  EXPECT_FALSE(PageFetch(file_, 1, p, false));
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(Sites(), std::vector<int>{kDbErrRead});
}

TEST_F(StoreTest, DeleteOnCloseDropsChangesAndTheFile) {
  ASSERT_TRUE(PageFileCreate(Path("t.swp"), file_));
  Alloc(file_);
  ASSERT_TRUE(PageFileClose(file_, true));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "t.swp"));
  // The allocation left a changed page in the cache. A count of zero shows that the page was
  // thrown away and not written to a file about to be deleted.
  EXPECT_EQ(KernelGlobals->PageCache->writes, 0);
}

TEST_F(StoreTest, ReportTextWithAndWithoutTraceCode) {
  ReportDbError(19);
  // One report goes to three places, info, log and box, with the same text.
  EXPECT_EQ(port_.info, std::vector<std::string>{"DB error 19"});
  EXPECT_EQ(port_.log, port_.info);
  EXPECT_EQ(port_.box, port_.info);
  port_.Clear();
  // With a trace code set, the code is added to the text; the first report, made without one, had
  // only the error number.
  KernelGlobals->DbTraceCode = 736;
  ReportDbError(10);
  EXPECT_EQ(port_.box, std::vector<std::string>{"DB error 10, trace 736"});
}

}  // namespace
