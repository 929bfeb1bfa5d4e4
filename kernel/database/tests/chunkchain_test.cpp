// Chunk chains: allocate, resize and free (also when the store runs full),
// bytes, strings, point pairs and matrices.
#include <cmath>
#include <limits>

#include "kernel/database/chunkchain.h"
#include "kernel/database/tests/store_fixture.h"

namespace {

class ChainTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    ASSERT_TRUE(PageFileCreate(Path("c.vx6"), file_));
  }

  // The chunks of a chain, head first.
  std::vector<TLglAddr> Walk(TLglAddr a) {
    std::vector<TLglAddr> v;
    while (!LglAddrEndsChain(a) && v.size() < 1000) {
      TChunk* c = BlockPtr(file_, a, false);
      if (!c) break;
      v.push_back(a);
      a = ChunkLink(*c);
    }
    return v;
  }

  // Chunks in use in the whole file, page headers excluded.
  int InUse() {
    int n = 0;
    for (int p = 0; p < file_->pageCount; ++p) n += file_->pages[p].used - 1;
    return n;
  }

  // A file of 4096 pages with every chunk in use except `freeChunks` on page
  // 100, opened into the fixture's control record.
  void OpenFullStore(int freeChunks) {
    ASSERT_TRUE(PageFileClose(file_, true));
    std::vector<uint8_t> page(kPageSize, 0);
    TPageHeader& h = *PageHeaderOf(page.data());
    {
      std::ofstream out(dir_ / "full.vx6", std::ios::binary);
      for (int p = 0; p < kMaxPages; ++p) {
        PageHeaderInitBlank(h, int16_t(p));
        for (int c = 1; c < kChunksPerPage; ++c) PageMarkChunk(h, c, !(p == 100 && c <= freeChunks));
        out.write(reinterpret_cast<char*>(page.data()), kPageSize);
      }
    }
    ASSERT_EQ(PageFileOpen(Path("full.vx6"), file_), kPfOk);
  }
};

TEST_F(ChainTest, AllocPutsNewChunksInFrontZeroed) {
  TLglAddr head = kNilAddr;
  ASSERT_TRUE(BlockChainAlloc(file_, head, 3, true));
  std::vector<TLglAddr> first = Walk(head);
  ASSERT_EQ(first.size(), 3u);
  for (TLglAddr a : first) {
    TChunk* c = BlockPtr(file_, a, false);
    for (uint8_t b : c->data) EXPECT_EQ(b, 0);
  }
  TChunk* last = BlockPtr(file_, first.back(), false);
  EXPECT_TRUE(IsNil(ChunkLink(*last)));
  // Two more in front of the old chain, without reset.
  TLglAddr h2 = head;
  ASSERT_TRUE(BlockChainAlloc(file_, h2, 2, false));
  std::vector<TLglAddr> all = Walk(h2);
  ASSERT_EQ(all.size(), 5u);
  EXPECT_TRUE(LglAddrEqual(all[2], head));
  // With reset the old chain is not linked.
  TLglAddr h3 = head;
  ASSERT_TRUE(BlockChainAlloc(file_, h3, 1, true));
  EXPECT_EQ(Walk(h3).size(), 1u);
}

TEST_F(ChainTest, FreeAndFreeN) {
  TLglAddr head = kNilAddr;
  ASSERT_TRUE(BlockChainAlloc(file_, head, 5, true));
  const int used = InUse();
  std::vector<TLglAddr> chain = Walk(head);
  BlockChainFreeN(file_, head, 2);
  EXPECT_TRUE(LglAddrEqual(head, chain[2]));
  EXPECT_EQ(InUse(), used - 2);
  EXPECT_FALSE(BlockInUse(file_, chain[0]));
  BlockChainFree(file_, head);
  EXPECT_EQ(InUse(), used - 5);
  EXPECT_TRUE(Sites().empty());
  // More than the chain holds stops at its end.
  TLglAddr h = kNilAddr;
  ASSERT_TRUE(BlockChainAlloc(file_, h, 2, true));
  BlockChainFreeN(file_, h, 9);
  EXPECT_TRUE(IsNil(h));
  EXPECT_TRUE(Sites().empty());
}

TEST_F(ChainTest, FreeStopsAtAChainThatLoopsBack) {
  TLglAddr head = kNilAddr;
  ASSERT_TRUE(BlockChainAlloc(file_, head, 3, true));
  std::vector<TLglAddr> chain = Walk(head);
  ChunkSetLink(*BlockPtr(file_, chain[2], true), chain[0]);  // damage: a loop
  const int used = InUse();
  BlockChainFree(file_, head);
  EXPECT_EQ(InUse(), used - 3);
  EXPECT_EQ(Sites(), std::vector<int>{kDbErrChunkFree});  // the second visit of chunk 0
}

struct ResizeCase {
  int16_t from, to;
};

class ResizeTable : public ChainTest, public testing::WithParamInterface<ResizeCase> {};

TEST_P(ResizeTable, MakesTheChainExactlyNLong) {
  const ResizeCase& c = GetParam();
  TLglAddr head = kNilAddr;
  ASSERT_TRUE(BlockChainAlloc(file_, head, c.from, true));
  std::vector<TLglAddr> before = Walk(head);
  // Mark the payload to see that kept chunks keep their data.
  for (TLglAddr a : before) BlockPtr(file_, a, true)->data[0] = 0xAB;
  const int used = InUse();
  TLglAddr h = head;
  ASSERT_TRUE(BlockChainResize(file_, h, c.to));
  EXPECT_TRUE(LglAddrEqual(h, head));
  std::vector<TLglAddr> after = Walk(h);
  ASSERT_EQ(int(after.size()), c.to);
  EXPECT_EQ(InUse(), used + c.to - c.from);
  for (int i = 0; i < c.to; ++i) {
    TChunk* ch = BlockPtr(file_, after[i], false);
    if (i < c.from) {
      EXPECT_TRUE(LglAddrEqual(after[i], before[i]));
      EXPECT_EQ(ch->data[0], 0xAB);
    } else {
      for (uint8_t b : ch->data) EXPECT_EQ(b, 0);  // appended chunks are zeroed
    }
  }
  EXPECT_TRUE(IsNil(ChunkLink(*BlockPtr(file_, after.back(), false))));
  EXPECT_TRUE(Sites().empty());
}

INSTANTIATE_TEST_SUITE_P(Chains, ResizeTable,
                         testing::Values(ResizeCase{3, 3}, ResizeCase{3, 1}, ResizeCase{3, 5},
                                         ResizeCase{1, 10}, ResizeCase{10, 2}));

TEST_F(ChainTest, ResizeOfAnEmptyChainMakesANewOne) {
  TLglAddr head = kNilAddr;
  ASSERT_TRUE(BlockChainResize(file_, head, 2));
  EXPECT_EQ(Walk(head).size(), 2u);
  EXPECT_FALSE(BlockChainResize(file_, head, 0));
  EXPECT_EQ(Walk(head).size(), 2u);
}

TEST_F(ChainTest, ResizeOfAChainWithoutANilEndLinksNothingAndFreesItsChunks) {
  TLglAddr head = kNilAddr;
  ASSERT_TRUE(BlockChainAlloc(file_, head, 2, true));
  std::vector<TLglAddr> chain = Walk(head);
  // Damage: the last link ends the chain (offset 0) without being nil.
  ChunkSetLink(*BlockPtr(file_, chain[1], true), MakeLglAddr(5, 0));
  const int used = InUse();
  EXPECT_FALSE(BlockChainResize(file_, head, 4));
  EXPECT_EQ(Sites(), std::vector<int>{kDbErrChainLink});
  EXPECT_EQ(InUse(), used);  // the two new chunks are free again
  EXPECT_TRUE(LglAddrEqual(ChunkLink(*BlockPtr(file_, chain[1], false)), MakeLglAddr(5, 0)));
}

TEST_F(ChainTest, AllocThatRunsOutFreesItsChunksAndKeepsTheHead) {
  OpenFullStore(3);
  TLglAddr head = kNilAddr;
  ASSERT_TRUE(BlockChainAlloc(file_, head, 1, true));  // 2 left
  const uint8_t used = file_->pages[100].used;
  const TLglAddr old = head;
  TLglAddr h = head;
  EXPECT_FALSE(BlockChainAlloc(file_, h, 3, false));
  EXPECT_TRUE(LglAddrEqual(h, old));
  EXPECT_EQ(file_->pages[100].used, used);  // the two taken were given back
  TLglAddr r = head;
  EXPECT_FALSE(BlockChainAlloc(file_, r, 5, true));
  EXPECT_TRUE(IsNil(r));  // as after the reset
  EXPECT_EQ(file_->pages[100].used, used);
  // Exactly what is left can still be had.
  ASSERT_TRUE(BlockChainAlloc(file_, h, 2, false));
  EXPECT_EQ(Walk(h).size(), 3u);
}

TEST_F(ChainTest, ResizeThatRunsOutFailsAndLeavesNoChunkBehind) {
  // Fault injection: a full store with k free chunks, for k = 0 .. 4; growing
  // a chain of one chunk to five fails until four chunks are free.
  for (int free = 0; free <= 4; ++free) {
    SCOPED_TRACE(free);
    OpenFullStore(free + 1);
    TLglAddr head = kNilAddr;
    ASSERT_TRUE(BlockChainAlloc(file_, head, 1, true));
    const uint8_t used = file_->pages[100].used;
    TLglAddr h = head;
    bool ok = BlockChainResize(file_, h, 5);
    EXPECT_EQ(ok, free >= 4);
    EXPECT_TRUE(LglAddrEqual(h, head));
    if (ok) {
      EXPECT_EQ(Walk(h).size(), 5u);
      EXPECT_EQ(file_->pages[100].used, used + 4);
    } else {
      EXPECT_EQ(Walk(h).size(), 1u);
      EXPECT_EQ(file_->pages[100].used, used);  // the new chunks were freed
      EXPECT_TRUE(IsNil(ChunkLink(*BlockPtr(file_, h, false))));
    }
    EXPECT_TRUE(Sites().empty());
    ASSERT_TRUE(PageFileClose(file_, true));
    ASSERT_TRUE(PageFileCreate(Path("c.vx6"), file_));
  }
}

// ---- Data in chains ----------------------------------------------------------------------

TEST_F(ChainTest, DataAndStringsSpreadOverChunksOf28) {
  TLglAddr head = kNilAddr;
  ASSERT_TRUE(BlockChainAlloc(file_, head, BlocksForBytes(60), true));  // 3 chunks
  std::vector<TLglAddr> chain = Walk(head);
  std::vector<uint8_t> data(60);
  for (int i = 0; i < 60; ++i) data[i] = uint8_t(i + 1);
  TLglAddr last = kNilAddr, link = kNilAddr;
  ASSERT_TRUE(BlockChainPutData(file_, head, data.data(), 60, last, link));
  EXPECT_TRUE(LglAddrEqual(last, chain[2]));
  EXPECT_TRUE(IsNil(link));
  EXPECT_EQ(BlockPtr(file_, chain[1], false)->data[0], 29);
  EXPECT_EQ(BlockPtr(file_, chain[2], false)->data[3], 60);
  std::vector<uint8_t> back(60, 0);
  ASSERT_TRUE(BlockChainGetData(file_, head, back.data(), 60, last, link));
  EXPECT_EQ(back, data);
  // Nothing moves for 0 bytes; the outputs stay.
  TLglAddr l0 = MakeLglAddr(7, 64), k0 = MakeLglAddr(8, 96);
  ASSERT_TRUE(BlockChainPutData(file_, head, data.data(), 0, l0, k0));
  EXPECT_TRUE(LglAddrEqual(l0, MakeLglAddr(7, 64)));
  EXPECT_TRUE(LglAddrEqual(k0, MakeLglAddr(8, 96)));
  // A run longer than the chain stops at its end with false.
  std::vector<uint8_t> big(100, 1);
  EXPECT_FALSE(BlockChainPutData(file_, head, big.data(), 100, last, link));
  Sites();

  // A string of 255 characters takes 256 bytes in 10 chunks.
  TLglAddr s = kNilAddr;
  ShortStr<255> text(std::string(255, 'x'));
  ASSERT_TRUE(BlockChainAlloc(file_, s, BlocksForBytes(255), true));
  EXPECT_EQ(Walk(s).size(), 10u);
  ASSERT_TRUE(BlockChainPutStr(file_, s, text, last, link));
  EXPECT_TRUE(LglAddrEqual(last, Walk(s)[9]));
  ShortStr<255> read;
  ASSERT_TRUE(BlockChainGetStr(file_, s, read, 255, last, link));
  EXPECT_EQ(read.str(), text.str());
  ShortStr<8> shortRead;
  ASSERT_TRUE(BlockChainGetStr(file_, s, shortRead, 8, last, link));
  EXPECT_EQ(shortRead.str(), "xxxxxxxx");
}

TEST_F(ChainTest, BytesAndPointPairsMoveTheAddressAlong) {
  TLglAddr head = kNilAddr;
  ASSERT_TRUE(BlockChainAlloc(file_, head, 2, true));
  std::vector<TLglAddr> chain = Walk(head);
  TLglAddr a = head;
  ASSERT_TRUE(BlockPutPointPair(file_, a, TVec3{1, 2, 3}, TVec3{4, 5, 6}, true, false));
  EXPECT_TRUE(LglAddrEqual(a, chain[1]));
  const uint8_t buf[10] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
  ASSERT_TRUE(BlockPutBytes(file_, buf, a, 4, 6));
  EXPECT_TRUE(IsNil(a));
  a = head;
  TVec3 p, q;
  bool fa = false, fb = true;
  ASSERT_TRUE(BlockGetPointPair(file_, a, p, q, fa, fb));
  EXPECT_EQ(p.y, 2.0f);
  EXPECT_EQ(q.z, 6.0f);
  EXPECT_TRUE(fa);
  EXPECT_FALSE(fb);
  uint8_t out[4] = {};
  ASSERT_TRUE(BlockGetBytes(file_, out, a, 4, 0));
  EXPECT_EQ(out[0], 3);
  EXPECT_EQ(out[3], 0);
  EXPECT_TRUE(ByteToBool(2));
  EXPECT_FALSE(ByteToBool(0));
  EXPECT_EQ(BlockPtrIndexed(file_, chain.data(), 1, false), BlockPtr(file_, chain[1], false));
  TLglAddr nil = kNilAddr;
  EXPECT_FALSE(BlockPutPointPair(file_, nil, p, q, true, true));
  EXPECT_EQ(Sites(), std::vector<int>{kDbErrNil});
}

TEST_F(ChainTest, MatricesAreScrubbedAndTakeTwoOrThreeChunks) {
  TMat4 m;
  for (int i = 0; i < 16; ++i) m.m[i] = float(i + 1);
  m.m[1] = 1e-9f;                                       // below 1e-8: stored as 0
  m.m[2] = std::numeric_limits<float>::infinity();      // implausible: 0
  TLglAddr head = kNilAddr;
  ASSERT_TRUE(BlockChainAlloc(file_, head, 3, true));
  std::vector<TLglAddr> chain = Walk(head);
  TLglAddr a = head;
  ASSERT_TRUE(BlockPutMatrix(file_, a, m, true));
  EXPECT_TRUE(IsNil(a));
  a = head;
  TMat4 back;
  ASSERT_TRUE(BlockGetMatrix(file_, a, back, true));
  for (int i = 0; i < 16; ++i) {
    float want = (i == 1 || i == 2) ? 0.0f : float(i + 1);
    EXPECT_EQ(back.m[i], want) << i;
  }
  // Without the fourth column: two chunks, read back as 0, 0, 0, 1.
  a = head;
  ASSERT_TRUE(BlockPutMatrix(file_, a, m, false));
  EXPECT_TRUE(LglAddrEqual(a, chain[2]));
  a = head;
  ASSERT_TRUE(BlockGetMatrix(file_, a, back, false));
  EXPECT_EQ(back.m[3], 0.0f);
  EXPECT_EQ(back.m[7], 0.0f);
  EXPECT_EQ(back.m[11], 0.0f);
  EXPECT_EQ(back.m[15], 1.0f);
  EXPECT_EQ(back.m[12], 13.0f);
  // The chunk layout: A holds m12 at bytes 4..7.
  EXPECT_EQ(ChunkGetF32(*BlockPtr(file_, chain[0], false), 1), 13.0f);
}

}  // namespace
