// Append runs: the chunks a run hands out are BlockAlloc's, the file ends as
// without the run, and while it is open the file is whole pages with every
// counted page on file.
#include <cstring>
#include <functional>

#include "kernel/database/appendrun.h"
#include "kernel/database/chunkchain.h"
#include "kernel/database/tests/store_fixture.h"

namespace {

using Addrs = std::vector<std::pair<int, int>>;  // (page, offset)

bool g_holding = false;
bool Holding(const TPageFile*) { return g_holding; }

struct TRunCase {
  const char* name;
  // Frees, holds and reopens between the two halves of the allocations.
  std::function<void(StoreTest&, TPageFile*)> between;
};

class AppendRunTest : public StoreTest {
 protected:
  // Allocates `first` chunks, runs `between`, allocates `second` more (one
  // chain of three at a time, as records are added); the addresses in
  // order, the file's bytes after it is closed.
  Addrs Allocate(const char* name, bool run, int first, int second,
                 const std::function<void(StoreTest&, TPageFile*)>& between, std::vector<uint8_t>& bytes) {
    Addrs out;
    EXPECT_TRUE(PageFileCreate(Path(name), file_));
    auto take = [&](int n) {
      for (int i = 0; i < n; i += 3) {
        TLglAddr head;
        EXPECT_TRUE(BlockChainAlloc(file_, head, 3, true));
        for (TLglAddr a = head; !LglAddrEndsChain(a);) {
          out.emplace_back(a.page, a.offset);
          TChunk* c = BlockPtr(file_, a, true);
          ChunkPutI32(*c, 1, int32_t(out.size()));
          a = ChunkLink(*c);
        }
        if (run) {
          // Whole pages on file, every counted one among them.
          const int64_t size = plat::GetFileSize(FileCtlOsHandle(file_->file));
          EXPECT_EQ(size % kPageSize, 0);
          EXPECT_GE(size, int64_t(file_->pageCount) * kPageSize);
        }
      }
    };
    if (run) AppendRunBegin(file_);
    take(first);
    if (between) between(*this, file_);
    if (run && !AppendRunOpen(file_)) AppendRunBegin(file_);
    take(second);
    if (run) AppendRunEnd(file_);
    EXPECT_FALSE(AppendRunOpen(file_));
    EXPECT_EQ(plat::GetFileSize(FileCtlOsHandle(file_->file)), int64_t(file_->pageCount) * kPageSize);
    EXPECT_TRUE(PageFileClose(file_, false));
    bytes = FileBytes(name);
    return out;
  }
};

TEST_F(AppendRunTest, ChunksAndFileAreThoseOfBlockAlloc) {
  const TRunCase cases[] = {
      {"fresh file, past two reserves of blank pages", nullptr},
      {"chunks freed on lower pages are taken again first",
       [](StoreTest&, TPageFile* f) {
         EXPECT_TRUE(BlockFree(f, MakeLglAddr(1, 9 * 32)));
         EXPECT_TRUE(BlockFree(f, MakeLglAddr(3, 40 * 32)));
         EXPECT_TRUE(BlockFree(f, MakeLglAddr(3, 41 * 32)));
       }},
      {"a chunk freed on a page still cached is taken again",
       [](StoreTest&, TPageFile* f) { EXPECT_TRUE(BlockFree(f, MakeLglAddr(f->pageCount - 3, 100 * 32))); }},
      {"chunks held by an open step are passed over",
       [](StoreTest&, TPageFile* f) {
         BlockFreeHoldSet(Holding);
         g_holding = true;
         EXPECT_TRUE(BlockFree(f, MakeLglAddr(2, 5 * 32)));
         EXPECT_TRUE(BlockFree(f, MakeLglAddr(f->pageCount - 1, 32)));
         g_holding = false;
         EXPECT_TRUE(BlockFree(f, MakeLglAddr(2, 7 * 32)));
       }},
      {"a file reopened: pages counted first, the highest with room taken",
       [](StoreTest& t, TPageFile* f) {
         EXPECT_TRUE(BlockFree(f, MakeLglAddr(4, 64 * 32)));
         AppendRunEnd(f);
         ShortStr<255> name = f->name;
         EXPECT_TRUE(PageFileClose(f, false));
         EXPECT_EQ(PageFileOpen(name, f), kPfOk);
         (void)t;
       }},
  };
  for (const TRunCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> plain, run;
    const Addrs a = Allocate("plain.vx6", false, 3 * 700, 3 * 6000, c.between, plain);
    const Addrs b = Allocate("run.vx6", true, 3 * 700, 3 * 6000, c.between, run);
    BlockFreeHoldSet(nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(plain.size(), run.size());
    EXPECT_TRUE(plain == run) << "the files differ";
    EXPECT_GT(plain.size(), size_t(kPageSize) * 64 * 2) << "more than two reserves";
  }
  EXPECT_TRUE(Sites().empty());
}

TEST_F(AppendRunTest, RunEndsWithTheFileCutToItsPages) {
  ASSERT_TRUE(PageFileCreate(Path("e.vx6"), file_));
  for (int c = 1; c < kChunksPerPage; ++c)  // page 0 full, as a drawing's header page
    ASSERT_TRUE(BlockMarkUse(file_, MakeLglAddr(0, uint16_t(c * kChunkSize)), true));
  {
    TAppendRunScope run(file_);
    EXPECT_TRUE(AppendRunOpen(file_));
    TLglAddr head;
    ASSERT_TRUE(BlockChainAlloc(file_, head, 3, true));
    EXPECT_EQ(file_->pageCount, 2);
    // The reserve is on file beyond the counted pages until the run ends.
    EXPECT_GT(plat::GetFileSize(FileCtlOsHandle(file_->file)), 2 * kPageSize);
  }
  EXPECT_FALSE(AppendRunOpen(file_));
  EXPECT_EQ(plat::GetFileSize(FileCtlOsHandle(file_->file)), 2 * kPageSize);
  // A run for a file that is not open, or the end of one never begun, does nothing.
  TPageFile* other = nullptr;
  ASSERT_TRUE(PageFileAlloc(other));
  AppendRunBegin(other);
  EXPECT_FALSE(AppendRunOpen(other));
  AppendRunEnd(other);
  PageFileFree(other);
  ASSERT_TRUE(PageFileClose(file_, false));
  EXPECT_EQ(FileBytes("e.vx6").size(), 2u * kPageSize);
  EXPECT_TRUE(Sites().empty());
}

}  // namespace
