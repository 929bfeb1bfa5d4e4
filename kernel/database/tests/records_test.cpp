// The program's in-memory records over the format's codecs: own address and
// file set on reading, the view zoom stored with the scale correction.
#include <gtest/gtest.h>

#include <cstring>

#include "kernel/database/records.h"

namespace {

TEST(KernelRecords, EntityTakesOwnAddressAndFile) {
  TEntRec e;
  std::memset(&e, 0, sizeof e);
  e.kind = VXEntTxt;
  e.text.txt[0] = 25;
  std::memset(e.text.txt + 1, 'a', 25);
  EXPECT_EQ(EntBlockCount(e), 6);
  TChunk c[kEntMaxChunks];
  ASSERT_EQ(EntRecPack(e, c, kEntMaxChunks), kEntOk);
  TEntRec back;
  TPageFile* file = reinterpret_cast<TPageFile*>(&back);  // any distinct pointer
  ASSERT_EQ(EntRecUnpack(c, 6, TLglAddr{7, 0x40}, file, back), kEntOk);
  EXPECT_EQ(int(back.own.page), 7);
  EXPECT_EQ(int(back.own.offset), 0x40);
  EXPECT_EQ(back.file, file);
  EXPECT_EQ(back.text.txt[0], 25);
}

TEST(KernelRecords, AttributeLayerAndSymbolKeepTheirPlace) {
  TAtrRec a;
  std::memset(&a, 0, sizeof a);
  a.kind = kAtrDistance;
  AtrSetName(a, "HEIGHT", 6);
  a.Dis = 2519.685f;
  TChunk c[kAtrMaxEntries];
  ASSERT_TRUE(AtrRecPack(a, c, kAtrMaxEntries));
  TAtrRec ab;
  ASSERT_TRUE(AtrRecUnpack(c, 1, TLglAddr{2, 0x20}, nullptr, ab));
  EXPECT_EQ(ab.Dis, 2519.685f);
  EXPECT_EQ(int(ab.own.page), 2);

  TLyrRec l;
  std::memset(&l, 0, sizeof l);
  LyrSetName(l, "WALLS", 5);
  l.lastindex = 41;
  TChunk lc[kLyrChunks];
  LyrRecPack(l, lc);
  TLyrRec lb;
  LyrRecUnpack(lc, TLglAddr{3, 0x60}, nullptr, lb);
  EXPECT_EQ(lb.lastindex, 41);
  EXPECT_EQ(int(lb.own.offset), 0x60);

  TSymRec s;
  std::memset(&s, 0, sizeof s);
  s.name[0] = 4;
  std::memcpy(s.name + 1, "DOOR", 4);
  TChunk sc[kSymChunks];
  SymRecPack(s, sc);
  TSymRec sb;
  SymRecUnpack(sc, TLglAddr{4, 0x80}, nullptr, sb);
  EXPECT_EQ(std::memcmp(sb.name, s.name, 5), 0);
  EXPECT_EQ(int(sb.own.page), 4);
}

TEST(KernelRecords, ViewZoomIsStoredWithTheScaleCorrection) {
  const float k = 1.0f * 0.4725f;  // SCALE_CORRECT 1.0
  TViewRec v;
  std::memset(&v, 0, sizeof v);
  v.zoom = 0.125f;
  v.clipFlag = 1;
  TChunk c[kViewChunks];
  ViewRecPack(v, k, c);
  EXPECT_FLOAT_EQ(GetLeF32(reinterpret_cast<uint8_t*>(&c[1]) + 12), 0.125f * k / 0.5f);
  TViewRec back;
  ViewRecUnpack(c, k, TLglAddr{5, 0x20}, nullptr, back);
  EXPECT_FLOAT_EQ(back.zoom, 0.125f);
  EXPECT_EQ(back.clipFlag, 1);
  EXPECT_EQ(back.M3.m[15], 1.0f);
  // A stored 0.0 (a view written by a program that keeps no zoom) reads as 0.5 / K.
  PutLeF32(reinterpret_cast<uint8_t*>(&c[1]) + 12, 0.0f);
  reinterpret_cast<uint8_t*>(&c[0])[14] = 0xFE;  // only bit 0 is the clip-box flag
  ViewRecUnpack(c, k, TLglAddr{5, 0x20}, nullptr, back);
  EXPECT_FLOAT_EQ(back.zoom, 0.5f / k);
  EXPECT_EQ(back.clipFlag, 0);
}

}  // namespace
