// Entity records: defaults, reading and writing every kind, chains that grow
// and shrink on rewrite, links, and damaged records.
#include <cstring>

#include "libs/drawdir/tests/recfixture.h"
#include "libs/vxformat/entity.h"
#include "libs/vxformat/settings.h"

namespace {

using DrawdirEntities = RecordTest;

// A record of the kind with some values of its own.
VXEntRec Sample(int kind) {
  VXEntRec e;
  // The record is zeroed first, so whatever VXEntInit leaves alone has a known value. Kinds
  // without a case below keep the defaults plus the three common values set here.
  std::memset(&e, 0, sizeof e);
  // EXPECT and not ASSERT: the ASSERT macros return without a value, which a function returning a
  // record cannot do.
  EXPECT_TRUE(VXEntInit(&e, kind)) << kind;
  e.color = 3;
  e.user2 = -7;
  e.index = 0;
  switch (kind) {
    case VXEntLin: e.lin.pt2 = TVec3{5, 6, 7}; break;
    case VXEntCrc: e.crc.Radius = 100; e.crc.CCW = 0; break;
    case VXEntBez: case VXEntBsp:
      e.bez.num = 7;
      for (int i = 0; i < 7; ++i) e.bez.control[i] = TVec3{float(i), float(2 * i), 0};
      break;
    case VXEntTxt: std::strcpy(e.txt.txt, "Ground floor"); break;
    case VXEntDim: e.dim.dmldr = 1; e.dim.dmlpts = 3; e.dim.dmldrpt[2] = TVec3{9, 8, 0}; break;
    case VXEntPly: case VXEntSlb: case VXEntVod:
      e.ply.npnts = 5;
      for (int i = 0; i < 5; ++i) e.ply.poly[i] = TVec3{float(i), 1, 2};
      break;
    case VXEntCnt: e.cnt.cnpnt = 3; e.cnt.cknot[2] = TVec3{4, 4, 4}; break;
    case VXEntWallDim: std::strcpy(e.wdim.WallLyr, "WALLS"); e.wdim.WallIndex = 12; break;
    case VXEntWallJunc: std::strcpy(e.junc.LyrNm, "JUNC"); break;
    case VXEntDimLink: std::strcpy(e.dlink.LyrNm, "LINK"); e.dlink.Index = 4; break;
    case VXEntPrp: e.prp.num = 77; e.prp.table[20] = MakeLglAddr(2, 64); break;
  }
  return e;
}

TEST_F(DrawdirEntities, EveryKindIsWrittenAndReadBack) {
  for (int kind = 1; kind <= 37; ++kind) {
    if (!VXValidShape(kind) || kind == VXEntSym) continue;
    VXEntRec e = Sample(kind);
    TLglAddr a = VXEntAdd(&e, f);
    ASSERT_FALSE(VXIsNil(a)) << kind;
    VXEntRec back;
    ASSERT_TRUE(VXEntGet(&back, a, f)) << kind;
    EXPECT_EQ(back.kind, kind);
    EXPECT_EQ(back.color, 3);
    EXPECT_EQ(back.user2, -7);
    EXPECT_EQ(VXNumEnt(&back), VXNumEnt(&e)) << kind;
    // What was read is stored again unchanged: rewriting it and reading it
    // once more gives the same record.
    VXEntRec again = back;
    // VXEntUpdate gets a copy, so back still holds the first reading when the two are compared.
    ASSERT_TRUE(VXEntUpdate(&again, f)) << kind;
    VXEntRec third;
    ASSERT_TRUE(VXEntGet(&third, a, f));
    // The packed mark of a text may differ between the readings and is evened out. The comparison
    // covers the whole record, so it relies on VXEntGet giving all bytes a definite value, not
    // just the fields of the kind.
    if (kind == VXEntTxt) third.txt.packed = back.txt.packed;
    EXPECT_EQ(std::memcmp(&back, &third, sizeof back), 0) << kind;
  }
}

TEST_F(DrawdirEntities, StoredFormsOfTheKinds) {
  VXEntRec c = Sample(VXEntCrc);
  TLglAddr a = VXEntAdd(&c, f);
  TChunk c3{};
  {
    TChunk ch[3];
    TLglAddr at = a;
    for (int i = 0; i < 3; ++i) {
      ch[i] = Chunk(at);
      at = ch[i].link.get();
    }
    c3 = ch[2];
  }
  // The sign carries the direction: Radius 100 with CCW 0 is stored as -100, and VXEntGet splits
  // it into 100 and 0 again.
  EXPECT_EQ(VXGetEntrySWReal(&c3, 3), -100.0f);  // negated: clockwise
  VXEntRec back;
  ASSERT_TRUE(VXEntGet(&back, a, f));
  EXPECT_EQ(back.crc.Radius, 100.0f);
  EXPECT_EQ(back.crc.CCW, 0);

  // The cases fit five chunks for up to 24 characters and one more for each further 24 begun: 255
  // characters leave 231 over, which take ten more and give 15.
  struct { int len, chunks; } texts[] = {{0, 5}, {24, 5}, {25, 6}, {255, 15}};
  for (auto t : texts) {
    VXEntRec e;
    VXEntInit(&e, VXEntTxt);
    std::memset(e.txt.txt, 'x', size_t(t.len));
    e.txt.txt[t.len] = 0;
    EXPECT_EQ(VXNumEnt(&e), t.chunks) << t.len;
    TLglAddr at = VXEntAdd(&e, f);
    EXPECT_EQ(e.txt.packed, 1);
    ASSERT_TRUE(VXEntGet(&back, at, f));
    EXPECT_EQ(std::strlen(back.txt.txt), size_t(t.len));
    EXPECT_STREQ(back.txt.font, "ROMAN");
  }

  VXEntRec d = Sample(VXEntDim);
  d.dim.dmlpts = 12;  // more leader points than the record holds
  EXPECT_TRUE(VXIsNil(VXEntAdd(&d, f)));
  EXPECT_EQ(LastError(), 41);

  VXEntRec w = Sample(VXEntWallDim);
  ASSERT_TRUE(VXEntGet(&back, VXEntAdd(&w, f), f));
  // Shorter names come back padded with blanks to eight characters, so WALLS gains three.
  EXPECT_STREQ(back.wdim.WallLyr, "WALLS   ");
  EXPECT_STREQ(back.wdim.FlorRecStr, "UEF. RFB ");
  EXPECT_EQ(back.color, 3);
  EXPECT_EQ(back.wdim.Bound.Hite, 1.0f);
}

TEST_F(DrawdirEntities, Defaults) {
  VXEntRec e;
  // The fill pattern exposes fields that VXEntInit does not set. Even when it refuses a kind, as
  // with 27, it has filled in the common defaults.
  std::memset(&e, 0x55, sizeof e);
  EXPECT_FALSE(VXEntInit(&e, 27));
  EXPECT_EQ(e.kind, 27);
  EXPECT_EQ(e.color, 8);
  EXPECT_FLOAT_EQ(e.factor, 314.96f);
  EXPECT_TRUE(VXIsNil(e.next));
  EXPECT_FALSE(VXEntInit(&e, 300));
  // The kind is kept in one byte: 300 is 0x12C, whose low byte 0x2C is 44.
  EXPECT_EQ(e.kind, 44);
  ASSERT_TRUE(VXEntInit(&e, VXEntWallDim));
  EXPECT_EQ(e.color, 14);
  EXPECT_STREQ(e.wdim.BRHString, "BRH ");
  ASSERT_TRUE(VXEntInit(&e, VXEntDom));
  EXPECT_EQ(e.dom.clos, 1);
  EXPECT_EQ(e.dom.modmat.m[15], 1.0f);

  VXEntRec line, hole;
  VXEntInit(&line, VXEntLin);
  // A refused VXVoidInit must leave the caller's record alone, which the pattern and the copy in
  // before make visible.
  std::memset(&hole, 0x11, sizeof hole);
  VXEntRec before = hole;
  EXPECT_FALSE(VXVoidInit(&line, &hole));
  EXPECT_EQ(std::memcmp(&hole, &before, sizeof hole), 0);
  VXEntRec slab;
  VXEntInit(&slab, VXEntSlb);
  EXPECT_EQ(slab.ply.slab, 1);
  ASSERT_TRUE(VXVoidInit(&slab, &hole));
  EXPECT_EQ(hole.kind, VXEntVod);

  // VXIsNil takes both of these as nil, yet they are not equal to VXLglAddrEqual. Nil therefore
  // has to be tested with VXIsNil, not by comparing addresses.
  EXPECT_EQ(VXLglAddrEqual(MakeLglAddr(0xFFFF, 0), MakeLglAddr(0, 0)), 0);
  EXPECT_TRUE(VXIsNil(VXEntFirst(999)));
}

TEST_F(DrawdirEntities, DimensionsTakeTheDrawingsStyle) {
  VXVoxtVar1 v1;
  VXVoxtVar2 v2;
  ASSERT_TRUE(VXGetVx3VoxtVar(&v1, &v2, f));
  // Gives the place of a named field inside the raw block. The offset is added unchecked, so the
  // name has to exist in kSettingsBlock1.
  auto at = [&](const char* name) { return v1.bytes + RecordFieldOffset(kSettingsBlock1, name); };
  PutLeF32(at("dmexo1"), 3.5f);
  // A stored txtclr of 16 arrives in the record as 7, while ticclr 4 is taken over as it is.
  PutLeI16(at("txtclr"), 16);
  PutLeI16(at("ticclr"), 4);
  // The block keeps the font with its length in front: 4, then four letters, in a field of nine
  // bytes. The record gets it as a C string.
  uint8_t font[9] = {4, 'S', 'W', 'I', 'S'};
  std::memcpy(at("dmfont"), font, 9);
  ASSERT_TRUE(VXPutVx3VoxtVar(&v1, &v2, f));
  VXEntRec d;
  VXEntInit(&d, VXEntDim);
  ASSERT_TRUE(VXDimInit(&d, f));
  EXPECT_EQ(d.dim.dmexo1, 3.5f);
  EXPECT_EQ(d.dim.txtclr, 7);
  EXPECT_EQ(d.dim.ticclr, 4);
  EXPECT_STREQ(d.dim.dmfont, "SWIS");
  VXEntRec l;
  VXEntInit(&l, VXEntLin);
  EXPECT_FALSE(VXDimInit(&l, f));
}

TEST_F(DrawdirEntities, AddingLinksIntoTheCurrentLayer) {
  VXEntRec a = Sample(VXEntLin), b = Sample(VXEntLin);
  TLglAddr first = VXEntAdd(&a, f);
  TLglAddr second = VXEntAdd(&b, f);
  VXVx3Info h;
  ASSERT_TRUE(VXGetVx3Info(&h, f));
  EXPECT_TRUE(VXLglAddrEqual(h.curLayer.firstEnt, first));
  EXPECT_TRUE(VXLglAddrEqual(h.curLayer.lastEnt, second));
  EXPECT_EQ(h.curLayer.cnt, 2);  // the first entity set the count to 1
  EXPECT_TRUE(VXLglAddrEqual(VXEntFirst(f), first));
  // Adding b changed the stored next link of a, but not the record held here, so the links are
  // fetched again.
  ASSERT_TRUE(VXEntGetLinks(&a, f));
  EXPECT_TRUE(VXLglAddrEqual(a.next, second));
  EXPECT_TRUE(VXIsNil(a.prev));
  EXPECT_TRUE(VXLglAddrEqual(a.layer, h.curLayer.own));

  // Stale links in the caller's record: VXEntUpdate keeps the stored ones,
  // VXEntUpdate1 writes the record's.
  a.next = MakeLglAddr(2, 96);
  ASSERT_TRUE(VXEntUpdate(&a, f));
  EXPECT_TRUE(VXLglAddrEqual(a.next, second));
  VXEntRec r;
  // The update above has put the right next link back into a, so prev is the one wrong link
  // VXEntUpdate1 stores.
  a.prev = MakeLglAddr(2, 128);
  ASSERT_TRUE(VXEntUpdate1(&a, f));
  ASSERT_TRUE(VXEntGet(&r, first, f));
  EXPECT_TRUE(VXLglAddrEqual(r.prev, MakeLglAddr(2, 128)));

  // Running index of the layer.
  ASSERT_TRUE(VXSetIndex(&b, h.curLayer.own, f));
  EXPECT_EQ(b.index, 78);
  // h is a copy from before VXSetIndex, so the header is fetched again to see that the index given
  // to b was also kept in the layer.
  ASSERT_TRUE(VXGetVx3Info(&h, f));
  EXPECT_EQ(h.curLayer.lastindex, 78);
}

TEST_F(DrawdirEntities, CallerHeldChainsAndHoles) {
  TLglAddr first = kNilAddr, last = kNilAddr;
  VXEntRec a = Sample(VXEntLin);
  TLglAddr x = VXEntAddNoLyr(&a, &first, &last, f);
  EXPECT_TRUE(VXLglAddrEqual(first, x) && VXLglAddrEqual(last, x));
  VXEntRec b = Sample(VXEntLin);
  TLglAddr y = VXEntAddNoLyr(&b, &first, &last, f);
  EXPECT_TRUE(VXLglAddrEqual(last, y));
  VXEntRec r;
  ASSERT_TRUE(VXEntGet(&r, x, f));
  // Adding y also rewrote the stored record of x, whose next link was nil until then.
  EXPECT_TRUE(VXLglAddrEqual(r.next, y));

  // A last entity that cannot be read: nothing is linked and the new chunks
  // are given back.
  int used = UsedChunks();
  TLglAddr bogusLast = MakeLglAddr(2, 64);  // a free chunk of zeros: kind 0
  // The failing call gets a copy of the chain's start, so first itself cannot be changed by it.
  TLglAddr f2 = x;
  VXEntRec c = Sample(VXEntLin);
  EXPECT_TRUE(VXIsNil(VXEntAddNoLyr(&c, &f2, &bogusLast, f)));
  EXPECT_EQ(UsedChunks(), used);
  EXPECT_TRUE(VXLglAddrEqual(bogusLast, MakeLglAddr(2, 64)));

  VXEntRec slab = Sample(VXEntSlb);
  VXEntAdd(&slab, f);
  // Two holes are needed to see the chain: with one, firstHole and lastHole would be the same
  // address.
  for (int i = 0; i < 2; ++i) {
    VXEntRec hole;
    ASSERT_TRUE(VXVoidInit(&slab, &hole));
    ASSERT_TRUE(VXVoidAdd(&slab, &hole, f));
  }
  // VXVoidAdd links the holes into the stored slab, so it is read back through the address
  // VXEntAdd left in slab.own.
  ASSERT_TRUE(VXEntGet(&r, slab.own, f));
  ASSERT_FALSE(VXIsNil(r.ply.firstHole));
  VXEntRec h1;
  ASSERT_TRUE(VXEntGet(&h1, r.ply.firstHole, f));
  EXPECT_EQ(h1.kind, VXEntVod);
  EXPECT_TRUE(VXLglAddrEqual(h1.next, r.ply.lastHole));
}

TEST_F(DrawdirEntities, RewritesGrowAndShrinkTheirChain) {
  VXEntRec t;
  VXEntInit(&t, VXEntTxt);
  std::strcpy(t.txt.txt, "short");
  TLglAddr a = VXEntAdd(&t, f);
  int used = UsedChunks();
  std::memset(t.txt.txt, 'L', 200);
  t.txt.txt[200] = 0;
  ASSERT_TRUE(VXEntUpdate(&t, f));
  // The five chunks of the short text are already counted in used, so just the growth is added.
  EXPECT_EQ(UsedChunks(), used + VXNumEnt(&t) - 5);
  VXEntRec back;
  ASSERT_TRUE(VXEntGet(&back, a, f));  // the same address
  EXPECT_EQ(std::strlen(back.txt.txt), 200u);
  std::strcpy(t.txt.txt, "again short");
  ASSERT_TRUE(VXEntUpdate(&t, f));
  EXPECT_EQ(UsedChunks(), used);
  ASSERT_TRUE(VXEntGet(&back, a, f));
  EXPECT_STREQ(back.txt.txt, "again short");

  // The program's mark bit in the stored flag word survives a rewrite.
  TChunk c1 = Chunk(a);
  // The mark is set in the file after back was read. back does not know of it, so the update below
  // has to take it over from the stored chunk.
  VXPutEntryShort(&c1, 15, int16_t(VXGetEntryShort(&c1, 15) | 2));
  PutChunk(a, c1);
  back.color = 9;
  ASSERT_TRUE(VXEntUpdate(&back, f));
  TChunk stored = Chunk(a);
  EXPECT_EQ(VXGetEntryShort(&stored, 15) & 3, 3);  // mark and last

  VXEntRec none;
  VXEntInit(&none, VXEntLin);
  EXPECT_FALSE(VXEntUpdate(&none, f));  // no address: nothing written
}

TEST_F(DrawdirEntities, DamagedRecordsGiveErrors) {
  VXEntRec b = Sample(VXEntBsp);
  TLglAddr a = VXEntAdd(&b, f);
  TLglAddr at[4];
  at[0] = a;
  for (int i = 1; i < 4; ++i) at[i] = Chunk(at[i - 1]).link.get();
  // A byte of 0 or more is overwritten with value in the given chunk of the chain; -1 points that
  // chunk's link back at the first chunk instead, which makes a loop.
  struct Case {
    const char* what;
    int chunk, byte;
    uint8_t value;
    int error;
  } cases[] = {
      {"curve count beyond 20", 2, 4, 25, 39},
      {"link outside the file", 1, 0, 0x40, 38},
      {"link back to the first chunk", 2, -1, 0, 40},
  };
  for (const Case& c : cases) {
    TChunk saved = Chunk(at[c.chunk]);
    TChunk bad = saved;
    if (c.byte >= 0) {
      reinterpret_cast<uint8_t*>(&bad)[c.byte] = c.value;
    } else {
      bad.link.set(at[0]);
    }
    PutChunk(at[c.chunk], bad);
    VXEntRec r;
    // A failed read must not touch the caller's record, not even with the part read before the
    // damage was met.
    std::memset(&r, 0x33, sizeof r);
    VXEntRec before = r;
    // An earlier error is fetched first, so that the code checked below belongs to this reading.
    VXGetLastError(nullptr, 0);
    EXPECT_FALSE(VXEntGet(&r, a, f)) << c.what;
    EXPECT_EQ(LastError(), c.error) << c.what;
    EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0) << c.what;
    // b itself is sound. The rewrite is refused because of the damaged chain stored in the file.
    EXPECT_FALSE(VXEntUpdate(&b, f)) << c.what;
    PutChunk(at[c.chunk], saved);
  }
  VXEntRec r;
  // With the saved chunks put back the entity reads again, so the refused rewrites did not spoil
  // its chain.
  EXPECT_TRUE(VXEntGet(&r, a, f));

  // A polygon and a contour with counts beyond 36.
  for (int kind : {VXEntPly, VXEntCnt}) {
    VXEntRec p = Sample(kind);
    TLglAddr pa = VXEntAdd(&p, f);
    TLglAddr c3 = Chunk(Chunk(pa).link.get()).link.get();
    TChunk c = Chunk(c3);
    // The count sits in the third chunk, at byte 8 for the polygon and byte 4 for the contour.
    reinterpret_cast<uint8_t*>(&c)[kind == VXEntPly ? 8 : 4] = 40;
    PutChunk(c3, c);
    EXPECT_FALSE(VXEntGet(&r, pa, f));
    EXPECT_EQ(LastError(), 39);
  }
  // A stored kind outside 1..37 is no entity, without error.
  TChunk c1 = Chunk(a);
  reinterpret_cast<uint8_t*>(&c1)[12] = 38;
  PutChunk(a, c1);
  EXPECT_FALSE(VXEntGet(&r, a, f));
  EXPECT_EQ(LastError(), 0);
}

TEST_F(DrawdirEntities, ChunkFieldAccessors) {
  // A chunk is 32 bytes, seen as eight words counted from 0. Word 3, short 1 is byte 3 * 4 + 1 * 2
  // = 14; word 4, byte 3 is byte 19; short 15 is byte 30.
  uint8_t c[32] = {0};
  VXPutEntrySWReal(c, 2, 1.5f);
  VXPutEntrySWShort(c, 3, 1, -2);
  VXPutEntrySWByte(c, 4, 3, 200);
  VXPutEntryShort(c, 15, 0x1234);
  VXPutEntrySWLglAddr(c, 1, MakeLglAddr(7, 96));
  EXPECT_EQ(VXGetEntrySWReal(c, 2), 1.5f);
  EXPECT_EQ(VXGetEntrySWShort(c, 3, 1), -2);
  EXPECT_EQ(c[14], 0xFE);
  EXPECT_EQ(VXGetEntrySWByte(c, 4, 3), 200);
  // The same byte read as signed: 200 - 256 = -56.
  EXPECT_EQ(VXGetEntrySWChar(c, 4, 3), -56);
  EXPECT_EQ(VXGetEntryByte(c, 19), 200);
  EXPECT_EQ(c[30], 0x34);
  // An address fills one word, with the page in the low half and the offset in the high half.
  EXPECT_EQ(VXGetEntrySWLongInt(c, 1), 7 | (96 << 16));
}

}  // namespace
