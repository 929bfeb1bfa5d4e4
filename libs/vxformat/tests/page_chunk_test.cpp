// Page headers, the chunk-use bitmap and the chunk codec.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "libs/vxformat/chunk.h"
#include "libs/vxformat/dump.h"
#include "libs/vxformat/page.h"

namespace {

TEST(PageHeader, NewPageBytes) {
  std::vector<uint8_t> page(kPageSize, 0xAA);
  // 0x0123 has two different bytes, so a swapped byte order would show in the expected 0x23, 0x01.
  PageImageNew(page.data(), 0x0123);
  const uint8_t expect[32] = {
      0x03, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // bitmap: chunks 0 and 1
      0, 0, 0, 0,                                            // int32 0
      1, 0,                                                  // bytes 1, 0
      0x23, 0x01,                                            // own page number
      0x02, 0x00,                                            // 2 chunks in use
      0xFF, 0xFF, 0x00, 0x00,                                // nil
      0x00, 0x00};
  EXPECT_EQ(std::memcmp(page.data(), expect, 32), 0);
  for (int i = 32; i < kPageSize; ++i) ASSERT_EQ(page[i], 0) << i;
  // The page number prints in decimal, 0x0123 being 291, while the bitmap words and the nil
  // address print in hex.
  EXPECT_EQ(DumpPageHeader(*PageHeaderOf(page.data())),
            "page 291: in use 2 [0003 0000 0000 0000 0000 0000 0000 0000] carried 0 1 0 ffff:0000 0\n");
}

TEST(PageHeader, BlankHeaderMarksOnlyItself) {
  TPageHeader h;
  // Unlike a new page image, which also takes chunk 1, a blank header reserves chunk 0 alone, so
  // chunk 1 is the first free one.
  PageHeaderInitBlank(h, 4);
  EXPECT_EQ(h.bitmap[0].get(), 1);
  EXPECT_EQ(h.inUse.get(), 1);
  EXPECT_EQ(PageFirstFreeChunk(h), 1);
}

TEST(PageHeader, BitmapOrderAndCount) {
  TPageHeader h;
  PageHeaderInitBlank(h, 2);
  // Free chunks are handed out lowest bit of the lowest word first.
  for (int c = 1; c < kChunksPerPage; ++c) {
    ASSERT_EQ(PageFirstFreeChunk(h), c);
    ASSERT_TRUE(PageMarkChunk(h, c, true));
  }
  // With no chunk free the search gives -1, which callers must test before using the result as a
  // chunk number.
  EXPECT_EQ(PageFirstFreeChunk(h), -1);
  EXPECT_EQ(h.inUse.get(), 128);
  for (int w = 0; w < kBitmapWords; ++w) EXPECT_EQ(h.bitmap[w].get(), 0xFFFF);

  // Bit k of word w is chunk 16w + k.
  EXPECT_TRUE(PageMarkChunk(h, 19, false));
  // Chunk 19 is 16 * 1 + 3, so bit 3 of word 1 is cleared: 0xFFFF - 8 = 0xFFF7.
  EXPECT_EQ(h.bitmap[1].get(), 0xFFF7);
  EXPECT_EQ(PageFirstFreeChunk(h), 19);
  EXPECT_EQ(h.inUse.get(), 127);
  EXPECT_FALSE(PageMarkChunk(h, 19, false));  // already free: no change
  EXPECT_EQ(h.inUse.get(), 127);
  EXPECT_FALSE(PageMarkChunk(h, 0, false));   // the header's place stays
  EXPECT_TRUE(PageChunkUsed(h, 0));
  // Counts the bits afresh; the refused calls above must leave the bitmap and the stored count in
  // step.
  EXPECT_EQ(PageBitmapCount(h), 127);
}

TEST(ChunkCodec, BlocksForBytes) {
  const struct {
    int16_t n, chunks;
  } cases[] = {{0, 1}, {1, 1}, {27, 1}, {28, 2}, {55, 2}, {56, 3}, {81, 3}, {255, 10}, {256, 10}};
  // The results fit n + 1 bytes at 28 per chunk, leaving room for a string's length byte: 27 + 1
  // fills one chunk, 28 + 1 needs a second.
  for (auto c : cases) EXPECT_EQ(BlocksForBytes(c.n), c.chunks) << c.n;
}

TEST(ChunkCodec, WordsAndLink) {
  TChunk c{};
  ChunkSetLink(c, TLglAddr{2, 0x60});
  // Word n lies at byte 4n. Word 0 is the link, so the payload words run from 1 to 7.
  ChunkPutI32(c, 1, -5);
  ChunkPutF32(c, 7, 2.0f);
  ChunkPutAddr(c, 3, kNilAddr);
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&c);
  EXPECT_EQ(GetLeU32(b), 0x00600002u);
  EXPECT_EQ(GetLeI32(b + 4), -5);
  EXPECT_EQ(GetLeF32(b + 28), 2.0f);
  EXPECT_EQ(GetLeU16(b + 12), 0xFFFF);
  EXPECT_EQ(ChunkGetI32(c, 1), -5);
  // Clearing must spare the link, or the chain to the next chunk would be lost.
  ChunkClearPayload(c);
  EXPECT_EQ(ChunkLink(c).offset, 0x60);
  EXPECT_EQ(ChunkGetI32(c, 1), 0);
}

TEST(ChunkCodec, PointPairLayout) {
  TChunk c;
  // The 0x55 fill reveals which bytes the call leaves alone.
  std::memset(&c, 0x55, sizeof c);
  const float a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
  ChunkPutPointPair(c, a, b, true, false);
  const uint8_t* p = reinterpret_cast<const uint8_t*>(&c);
  EXPECT_EQ(GetLeF32(p + 4), 1.0f);
  EXPECT_EQ(GetLeF32(p + 12), 3.0f);
  EXPECT_EQ(GetLeF32(p + 16), 4.0f);
  EXPECT_EQ(GetLeF32(p + 24), 6.0f);
  EXPECT_EQ(p[28], 1);
  EXPECT_EQ(p[29], 0);
  EXPECT_EQ(p[30], 0x55);  // not written
  EXPECT_EQ(p[0], 0x55);   // the link is the caller's
  float ra[3], rb[3];
  bool fa, fb;
  ChunkGetPointPair(c, ra, rb, fa, fb);
  EXPECT_EQ(ra[1], 2.0f);
  EXPECT_EQ(rb[2], 6.0f);
  EXPECT_TRUE(fa);
  EXPECT_FALSE(fb);
}

TEST(ChunkCodec, MatrixLayout) {
  float m[16];
  // Adding 100 keeps the values away from 0 and 1, the defaults checked below, and lets word()
  // turn a stored value back into its matrix index.
  for (int i = 0; i < 16; ++i) m[i] = float(i + 100);
  TChunk a, b, c;
  std::memset(&a, 0x77, sizeof a);
  std::memset(&b, 0x77, sizeof b);
  std::memset(&c, 0x77, sizeof c);
  ChunkPutMatrix(m, a, b, &c);
  auto word = [](const TChunk& k, int n) { return ChunkGetF32(k, n) - 100.0f; };
  const int aOrder[] = {12, 13, 14, 0, 1, 2}, bOrder[] = {4, 5, 6, 8, 9, 10}, cOrder[] = {3, 7, 11, 15};
  for (int n = 0; n < 6; ++n) EXPECT_EQ(word(a, n + 1), float(aOrder[n]));
  for (int n = 0; n < 6; ++n) EXPECT_EQ(word(b, n + 1), float(bOrder[n]));
  for (int n = 0; n < 4; ++n) EXPECT_EQ(word(c, n + 1), float(cOrder[n]));
  EXPECT_EQ(reinterpret_cast<uint8_t*>(&a)[28], 0x77);  // bytes 28-31 not written
  EXPECT_EQ(reinterpret_cast<uint8_t*>(&c)[20], 0x77);  // bytes 20-31 not written

  float r[16];
  ChunkGetMatrix(a, b, &c, r);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(r[i], m[i]);
  // Without the third chunk, elements 3, 7, 11 and 15 become 0, 0, 0, 1; the rest still come from
  // the first two.
  ChunkGetMatrix(a, b, nullptr, r);  // without the fourth column
  EXPECT_EQ(r[3], 0.0f);
  EXPECT_EQ(r[7], 0.0f);
  EXPECT_EQ(r[11], 0.0f);
  EXPECT_EQ(r[15], 1.0f);
  EXPECT_EQ(r[12], 112.0f);
}

TEST(ChunkCodec, StringsSpreadOverChunks) {
  uint8_t s[256];
  s[0] = 255;
  for (int i = 1; i <= 255; ++i) s[i] = uint8_t(i);
  // Ten chunks hold the string; the eleventh is a spare for the empty run at the end.
  TChunk chunks[11];
  std::memset(chunks, 0xEE, sizeof chunks);
  ChunksPutStr(chunks, s);
  // 256 bytes take 10 chunks; the tenth holds 4 of them.
  EXPECT_EQ(ChunksForRun(256), 10);
  EXPECT_EQ(chunks[0].data[0], 255);
  EXPECT_EQ(chunks[0].data[1], 1);
  // Each chunk carries 28 bytes, so the second starts with s[28] and the tenth with s[252], which
  // puts s[255] at data[3].
  EXPECT_EQ(chunks[1].data[0], 28);
  EXPECT_EQ(chunks[9].data[3], 255);
  EXPECT_EQ(chunks[9].data[4], 0xEE);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(&chunks[1])[0], 0xEE);  // links untouched
  uint8_t r[256] = {};
  // No length is passed: the count comes from the string's first byte, here 255.
  ChunksGetStr(chunks, r);
  EXPECT_EQ(std::memcmp(r, s, 256), 0);

  uint8_t before[32];
  std::memcpy(before, &chunks[10], 32);
  ChunksPutRun(&chunks[10], s, 0);  // nothing moves
  EXPECT_EQ(std::memcmp(before, &chunks[10], 32), 0);
}

TEST(ChunkCodec, BytesIntoOneChunk) {
  const uint8_t buf[40] = {9, 8, 7, 6, 5};
  TChunk c{};
  // Copies 3 bytes starting at buf[1], so 8, 7, 6 arrive at the front of the chunk. The last
  // argument indexes the buffer, not the chunk.
  ChunkPutBytes(c, buf, 3, 1);
  EXPECT_EQ(c.data[0], 8);
  EXPECT_EQ(c.data[2], 6);
  EXPECT_EQ(c.data[3], 0);
  ChunkPutBytes(c, buf, 40, 0);  // cut at 28
  uint8_t out[40] = {};
  // The same rule applies on reading: the first 2 chunk bytes go to out[10] and out[11].
  ChunkGetBytes(c, out, 2, 10);
  EXPECT_EQ(out[10], 9);
  EXPECT_EQ(out[11], 8);
}

}  // namespace
