// Entity records: one byte fixture per kind, laid out by hand from the chunk
// layout, read back field by field and written again byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "libs/vxformat/entity.h"
#include "libs/vxformat/le.h"
#include "testing/packed.h"

namespace {

// A chain image; chunks are numbered from 1 as in the layout tables.
struct Raw {
  // Sized for the longest record allowed, so a fixture can address any chunk of its kind without
  // allocation, and the test can hand the array straight to EntUnpack.
  TChunk c[kEntMaxChunks];
  int count = 0;
  // Zeroing matters beyond tidiness: offsets a fixture leaves alone are still compared with the
  // packed output, so zero is the expected value of every byte not set.
  Raw() { std::memset(c, 0, sizeof c); }
  // Turns a chunk number from 1 and a byte offset from the chunk's start into a pointer. Nothing
  // is range-checked. The fixtures start their data at offset 4, so the first four bytes of each
  // chunk stay zero and must be zero in the packed output too.
  uint8_t* at(int chunk, int off) { return reinterpret_cast<uint8_t*>(&c[chunk - 1]) + off; }
  void f(int chunk, int off, float v) { PutLeF32(at(chunk, off), v); }
  void i16(int chunk, int off, int16_t v) { PutLeI16(at(chunk, off), v); }
  void i32(int chunk, int off, int32_t v) { PutLeI32(at(chunk, off), v); }
  void b(int chunk, int off, uint8_t v) { *at(chunk, off) = v; }
  void a(int chunk, int off, uint16_t page, uint16_t ofs) { PutLeAddr(at(chunk, off), TLglAddr{page, ofs}); }
  // Copies the characters without the terminating zero. Where the layout has a length byte, the
  // caller writes it separately just before the text.
  void s(int chunk, int off, const char* t) { std::memcpy(at(chunk, off), t, std::strlen(t)); }
  // Occupies 12 bytes, so a vector at offset 4 ends at 15 and the next field can start at 16.
  void v(int chunk, int off, float x, float y, float z) {
    f(chunk, off, x);
    f(chunk, off + 4, y);
    f(chunk, off + 8, z);
  }
  // Words 1-3 and 4-6 of a pair chunk, the flags at 28 and 29.
  void pair(int chunk, TVec3 p, TVec3 q, uint8_t fa = 0, uint8_t fb = 0) {
    v(chunk, 4, p.x, p.y, p.z);
    v(chunk, 16, q.x, q.y, q.z);
    b(chunk, 28, fa);
    b(chunk, 29, fb);
  }
  // Matrix chunks: A = m12 m13 m14 m0 m1 m2, B = m4 m5 m6 m8 m9 m10.
  void mat(int chunk, const float m[16]) {
    // The two chunks carry 12 of the 16 elements; m3, m7, m11 and m15 have no place in them. With
    // kMat, the first chunk gets 13 14 15 1 2 3 and the second 5 6 7 9 10 11.
    const int a[6] = {12, 13, 14, 0, 1, 2}, bb[6] = {4, 5, 6, 8, 9, 10};
    for (int i = 0; i < 6; ++i) f(chunk, 4 + 4 * i, m[a[i]]);
    // The second half goes into the chunk right after the first, so a fixture calling mat(4, ...)
    // needs at least 5 chunks.
    for (int i = 0; i < 6; ++i) f(chunk + 1, 4 + 4 * i, m[bb[i]]);
  }
};

// The stored elements all differ, so a swapped or transposed pair shows up. Elements 3, 7, 11 and
// 15 must stay 0, 0, 0, 1: they are not in the image, yet ExpectMat compares all sixteen.
const float kMat[16] = {1, 2, 3, 0, 5, 6, 7, 0, 9, 10, 11, 0, 13, 14, 15, 1};

void ExpectMat(const TMat4& m) {
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Val(m.m[i]), kMat[i]) << "m" << i;
}
// Compares exactly, without a tolerance. The values are set as 32-bit floats and are expected back
// unchanged, with no arithmetic in between.
void ExpectVec(const TVec3& v, float x, float y, float z) {
  EXPECT_EQ(Val(v.x), x);
  EXPECT_EQ(Val(v.y), y);
  EXPECT_EQ(Val(v.z), z);
}
// Reads a length-prefixed string: byte 0 is the count and the text starts at byte 1. No terminator
// is needed, and a count of zero gives an empty string.
std::string Str(const unsigned char* s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

// The common header every fixture carries.
void Header(Raw& r, int kind) {
  // Fills chunks 1 and 2, leaving chunk 3 onwards to the fixture's own build step. Neighbouring
  // fields get different values, so a read at the wrong offset fails in CheckHeader.
  r.a(1, 4, 0x11, 0x20);
  r.a(1, 8, 0x12, 0x40);
  // The kind byte tells the reader which layout to apply to the chunks after the header, so it has
  // to match the fixture being built.
  r.b(1, 12, uint8_t(kind));
  r.b(1, 13, 7);    // color
  r.b(1, 14, 3);    // linetype
  r.b(1, 15, 2);    // width
  r.b(1, 16, 9);    // attr
  r.b(1, 17, 4);    // visLvl
  // A negative value shows that the 16-bit field keeps its sign when read.
  r.i16(1, 18, -5); // WallIndex
  r.f(1, 20, 0.25f);
  r.f(1, 24, 314.96f);
  r.i16(1, 28, 6);
  // Three flags share one 16-bit word. CheckHeader expects them back as the separate fields last,
  // mark and hatched, and packing has to fold them into the same word again.
  r.i16(1, 30, 1 | 2 | 4);
  r.a(2, 4, 0x13, 0x60);
  r.i16(2, 8, 1);
  r.i16(2, 10, -2);
  r.i16(2, 12, 3);
  r.i16(2, 14, 4);
  // The two bytes differ, 01 then 04 in the image, so a byte-order mistake would read as 0x0104.
  r.i16(2, 16, 0x0401);
  r.a(2, 20, 0x14, 0x80);
  r.a(2, 24, 0x15, 0xA0);
  r.i32(2, 28, 123456);
}
// Counterpart of Header: each expected value here repeats one written there, so the two have to be
// changed together.
void CheckHeader(const TEntData& e, int kind) {
  EXPECT_EQ(e.kind, kind);
  EXPECT_TRUE(LglAddrEqual(e.next, TLglAddr{0x11, 0x20}));
  EXPECT_TRUE(LglAddrEqual(e.prev, TLglAddr{0x12, 0x40}));
  EXPECT_EQ(e.color, 7);
  EXPECT_EQ(e.linetype, 3);
  EXPECT_EQ(e.width, 2);
  EXPECT_EQ(e.attr, 9);
  EXPECT_EQ(e.visLvl, 4);
  EXPECT_EQ(e.WallIndex, -5);
  EXPECT_EQ(e.ovrshut, 0.25f);
  EXPECT_EQ(e.factor, 314.96f);
  EXPECT_EQ(e.lastWallIndex, 6);
  EXPECT_EQ(e.last, 1);
  EXPECT_EQ(e.mark, 1);
  // A set hatched flag is expected as 0xFF, while last and mark are expected as 1, although all
  // three come from single bits of the same word.
  EXPECT_EQ(e.hatched, 0xFF);
  EXPECT_TRUE(LglAddrEqual(e.layer, TLglAddr{0x13, 0x60}));
  EXPECT_EQ(e.user0, 1);
  EXPECT_EQ(e.user1, -2);
  EXPECT_EQ(e.user2, 3);
  EXPECT_EQ(e.user3, 4);
  EXPECT_EQ(e.ss, 0x0401);
  EXPECT_TRUE(LglAddrEqual(e.firstAtr, TLglAddr{0x14, 0x80}));
  EXPECT_TRUE(LglAddrEqual(e.lastAtr, TLglAddr{0x15, 0xA0}));
  EXPECT_EQ(e.index, 123456);
}

// Writes the block that the wall kinds share: two bytes and six floats in chunk 3, then two
// heights at the start of chunk 4. Bytes 6 and 7 of chunk 3 are left free; openings and junctions
// put their Kind in byte 6.
void WaCoFixture(Raw& r, bool withHeights) {
  r.b(3, 4, 1);
  r.b(3, 5, 2);
  // The two components form a unit vector: 0.36 + 0.64 = 1.
  r.f(3, 8, 0.6f);
  r.f(3, 12, 0.8f);
  r.f(3, 16, 100);
  r.f(3, 20, 30);
  r.f(3, 24, -10);
  r.f(3, 28, 500);
  // The roof passes false because its own plane values sit at offsets 4 and 8 of chunk 4, where
  // the other wall kinds keep these heights.
  if (withHeights) {
    r.f(4, 4, 5);
    r.f(4, 8, 250);
  }
}
void CheckWaCo(const TWaCo& w, bool withHeights) {
  EXPECT_EQ(w.IsArc, 1);
  EXPECT_EQ(w.Hinge, 2);
  EXPECT_EQ(w.Nx, 0.6f);
  EXPECT_EQ(w.Ny, 0.8f);
  EXPECT_EQ(w.Axis, 100);
  EXPECT_EQ(w.Width, 30);
  EXPECT_EQ(w.Back, -10);
  EXPECT_EQ(w.Front, 500);
  // Without heights, Base and Hite must read as zero even if those offsets in chunk 4 hold
  // something else. The roof fixture has 1 and 2 there.
  EXPECT_EQ(w.Base, withHeights ? 5.0f : 0.0f);
  EXPECT_EQ(w.Hite, withHeights ? 250.0f : 0.0f);
}

// One test case. The build step runs on a zeroed image after Header has filled chunks 1 and 2; the
// check step runs on the unpacked record. The chunk count is passed to EntUnpack and is also the
// answer expected from EntChunkCount.
struct Fixture {
  std::string name;
  int kind;
  int chunks;
  // Held as std::function because some of the lambdas capture the kind, which a plain function
  // pointer could not carry.
  std::function<void(Raw&)> build;
  std::function<void(const TEntData&)> check;
};

// Builds the whole table on each call. Order does not matter, but every kind between kEntKindFirst
// and kEntKindLast needs an entry, or the last loop of the test fails.
std::vector<Fixture> Fixtures() {
  std::vector<Fixture> f;
  f.push_back({"line", VXEntLin, 3,
               [](Raw& r) {
                 r.v(3, 4, 1, 2, 3);
                 r.v(3, 16, 4, 5, 6);
               },
               [](const TEntData& e) {
                 ExpectVec(e.lin.pt1, 1, 2, 3);
                 ExpectVec(e.lin.pt2, 4, 5, 6);
               }});
  // Both kinds share one layout, in which the two z values come after both x, y pairs. The stored
  // order 1 2 4 5 3 6 must therefore read as (1, 2, 3) and (4, 5, 6), unlike the plain line above.
  for (int k : {int(VXEntLn3), int(VXEntAuxLine)})
    f.push_back({k == VXEntLn3 ? "line3d" : "auxline", k, 3,
                 [](Raw& r) {  // x1 y1 x2 y2 z1 z2
                   r.f(3, 4, 1);
                   r.f(3, 8, 2);
                   r.f(3, 12, 4);
                   r.f(3, 16, 5);
                   r.f(3, 20, 3);
                   r.f(3, 24, 6);
                 },
                 [](const TEntData& e) {
                   ExpectVec(e.lin.pt1, 1, 2, 3);
                   ExpectVec(e.lin.pt2, 4, 5, 6);
                 }});
  f.push_back({"circle", VXEntCrc, 3,
               [](Raw& r) {
                 r.f(3, 4, 10);
                 r.f(3, 8, 20);
                 // The sign of the stored radius carries the direction: -100 reads as Radius 100
                 // with CCW 0. Packing must put the sign back, or the byte comparison fails.
                 r.f(3, 12, -100);  // clockwise
                 r.f(3, 16, 7);
                 r.f(3, 20, 9);
               },
               [](const TEntData& e) {
                 ExpectVec(e.arc.Center, 10, 20, 7);  // z is the base height
                 EXPECT_EQ(e.arc.Radius, 100);
                 EXPECT_EQ(e.arc.CCW, 0);
                 EXPECT_EQ(e.arc.base, 7);
                 EXPECT_EQ(e.arc.hite, 9);
               }});
  f.push_back({"arc", VXEntArc, 3,
               [](Raw& r) {
                 r.f(3, 4, 10);
                 r.f(3, 8, 20);
                 r.f(3, 12, 0.5f);
                 r.f(3, 16, 1.5f);
                 // The radius follows the two angles here, at offset 20 instead of the circle's
                 // 12, which moves base and height to 24 and 28. Being positive, it must read as
                 // CCW 1.
                 r.f(3, 20, 40);
                 r.f(3, 24, 2);
                 r.f(3, 28, 3);
               },
               [](const TEntData& e) {
                 ExpectVec(e.arc.Center, 10, 20, 2);
                 EXPECT_EQ(e.arc.Startang, 0.5f);
                 EXPECT_EQ(e.arc.Endang, 1.5f);
                 EXPECT_EQ(e.arc.Radius, 40);
                 EXPECT_EQ(e.arc.CCW, 1);
                 EXPECT_EQ(e.arc.hite, 3);
               }});
  f.push_back({"marker", VXEntMrk, 3,
               [](Raw& r) {
                 r.v(3, 4, 1, 2, 3);
                 r.v(3, 16, 4, 5, 6);
                 // Type and size are 16-bit values sharing the last word of the chunk. The
                 // negative size checks sign extension.
                 r.i16(3, 28, 2);
                 r.i16(3, 30, -3);
               },
               [](const TEntData& e) {
                 ExpectVec(e.mrk.mrkpnt, 1, 2, 3);
                 ExpectVec(e.mrk.mrkvec, 4, 5, 6);
                 EXPECT_EQ(e.mrk.mrktyp, 2);
                 EXPECT_EQ(e.mrk.mrksiz, -3);
               }});
  f.push_back({"ellipse", VXEntEll, 4,
               [](Raw& r) {
                 const float w[7] = {1, 2, 30, 40, 0.1f, 0.2f, 0.3f};
                 // Seven floats fill offsets 4 to 31, all the room chunk 3 has, so base and height
                 // move on to chunk 4.
                 for (int i = 0; i < 7; ++i) r.f(3, 4 + 4 * i, w[i]);
                 r.f(4, 4, 5);
                 r.f(4, 8, 6);
               },
               [](const TEntData& e) {
                 // The centre is stored as x and y alone and its z reads as 0. The base of 5 is
                 // not copied into it, in contrast to circles and arcs.
                 ExpectVec(e.ell.cent, 1, 2, 0);
                 ExpectVec(e.ell.rads, 30, 40, 0);
                 EXPECT_EQ(e.ell.ang1, 0.1f);
                 EXPECT_EQ(e.ell.ang2, 0.2f);
                 EXPECT_EQ(e.ell.ang3, 0.3f);
                 EXPECT_EQ(e.ell.base, 5);
                 EXPECT_EQ(e.ell.hite, 6);
               }});
  // Three points of 8 bytes fit in a chunk, so four points take two chunks after the fixed three,
  // 5 in all. The lambdas capture k by value because they run long after the loop variable is
  // gone.
  for (int k : {int(VXEntBez), int(VXEntBsp)})
    f.push_back({k == VXEntBez ? "bezier" : "bspline", k, 5,
                 [k](Raw& r) {  // four points: chunks 4 and 5
                   r.i16(3, 4, 4);
                   // The order has a value for the B-spline and stays 0 for the Bezier curve,
                   // which otherwise uses the same layout and the same e.bez fields.
                   r.i16(3, 6, k == VXEntBsp ? 3 : 0);
                   r.f(3, 8, 8);
                   r.f(3, 12, 9);
                   for (int i = 0; i < 4; ++i) {
                     // Point i goes to chunk 4 + i / 3 at slot i % 3. Point 3 is the one that
                     // crosses over: chunk 5, offsets 4 and 8, values 30 and 31.
                     r.f(4 + i / 3, 4 + 8 * (i % 3), float(10 * i));
                     r.f(4 + i / 3, 8 + 8 * (i % 3), float(10 * i + 1));
                   }
                 },
                 [k](const TEntData& e) {
                   EXPECT_EQ(e.bez.num, 4);
                   EXPECT_EQ(e.bez.ordr, k == VXEntBsp ? 3 : 0);
                   EXPECT_EQ(e.bez.base, 8);
                   EXPECT_EQ(e.bez.hite, 9);
                   // Control points are stored without z; each gets the base height, 8, when read.
                   for (int i = 0; i < 4; ++i) ExpectVec(e.bez.control[i], float(10 * i), float(10 * i + 1), 8);
                 }});
  f.push_back({"text", VXEntTxt, 6,
               [](Raw& r) {  // 30 characters: 24 in chunk 5, 6 in chunk 6
                 r.f(3, 4, 1);
                 r.f(3, 8, 2);
                 r.f(3, 12, 0.5f);
                 r.f(3, 16, 125.98f);
                 r.f(3, 20, 0.1f);
                 // The character count is a 16-bit field in chunk 3, apart from the text itself,
                 // and it determines the record length: 30 characters at 24 per chunk need two
                 // chunks after the fourth, 6 in all.
                 r.i16(3, 24, 30);
                 r.i16(3, 26, 12);
                 r.f(3, 28, 0.9f);
                 // The font name, unlike the text, has its length byte directly in front of it.
                 r.b(4, 4, 5);
                 r.s(4, 5, "ROMAN");
                 r.f(4, 16, 3);
                 r.f(4, 20, 4);
                 r.b(4, 24, 2);
                 r.s(5, 4, "abcdefghijklmnopqrstuvwx");
                 r.s(6, 4, "yz0123");
               },
               [](const TEntData& e) {
                 ExpectVec(e.text.start, 1, 2, 0);
                 EXPECT_EQ(e.text.ang, 0.5f);
                 EXPECT_EQ(e.text.txtsiz, 125.98f);
                 EXPECT_EQ(e.text.slant, 0.1f);
                 EXPECT_EQ(e.text.aspect, 0.9f);
                 // In memory the text is length-prefixed, so the reader has to build that prefix
                 // from the separate count and join the two pieces without a gap.
                 EXPECT_EQ(Str(e.text.txt), "abcdefghijklmnopqrstuvwxyz0123");
                 EXPECT_EQ(Str(e.text.font), "ROMAN");
                 EXPECT_EQ(e.text.fontNum, 12);
                 EXPECT_EQ(e.text.base, 3);
                 EXPECT_EQ(e.text.hite, 4);
                 EXPECT_EQ(e.text.WinFontNum, 2);
               }});
  f.push_back({"dimension", VXEntDim, 12,
               [](Raw& r) {  // a leader of three points: chunks 11 and 12
                 // One base height appears at several places in the image: twice each in chunks 3
                 // and 4, and once in chunks 7 and 9. Packing has to repeat it at each of them.
                 const float base = 2;
                 r.f(3, 4, 1);
                 r.f(3, 8, 2);
                 r.f(3, 12, 3);
                 r.f(3, 16, 4);
                 r.f(3, 20, base);
                 r.f(3, 24, base);
                 r.b(3, 28, 1);
                 r.f(4, 4, 5);
                 r.f(4, 8, 6);
                 r.f(4, 12, 7);
                 r.f(4, 16, 8);
                 r.f(4, 20, base);
                 r.f(4, 24, base);
                 // Values 10 to 15 go in by position. The check names the first and last, dmexo1
                 // and dmdis; the ones between are covered by the byte comparison. Chunk 6 is
                 // handled the same way.
                 for (int i = 0; i < 6; ++i) r.f(5, 4 + 4 * i, 10.0f + i);
                 r.f(5, 28, 0.01f);
                 for (int i = 0; i < 6; ++i) r.f(6, 4 + 4 * i, 20.0f + i);
                 r.f(6, 28, 0.02f);
                 r.f(7, 4, 1.0f);
                 r.f(7, 8, 0.3f);
                 r.f(7, 12, base);
                 r.f(7, 16, 9);
                 r.f(7, 20, 0.2f);
                 r.i16(7, 24, 5);
                 r.i16(7, 26, 6);  // dmtm
                 r.i16(7, 28, 1);
                 r.i16(7, 30, 0);
                 // This is dmlpts, the number of leader points. With two points per chunk, three
                 // points need chunks 11 and 12 after the ten fixed ones.
                 r.i16(8, 4, 3);
                 r.i16(8, 6, 2);
                 r.i16(8, 8, 4);
                 r.i16(8, 10, 2);
                 r.i16(8, 12, 1);  // leader on
                 r.i16(8, 14, 1);
                 r.i16(8, 24, 1);  // dmassoc
                 r.f(9, 4, 30);
                 r.f(9, 8, 31);
                 r.i16(9, 12, 1);
                 r.i16(9, 16, 3);
                 r.i16(9, 18, 1);
                 r.f(9, 20, 1.5f);
                 r.i16(9, 24, 7);
                 r.i16(9, 26, 8);
                 r.f(9, 28, base);
                 r.b(10, 4, 5);
                 r.s(10, 5, "ROMAN");
                 for (int i = 0; i < 3; ++i) {
                   // Point i lands in chunk 11 + i / 2, slot i % 2. Point 2 therefore opens chunk
                   // 12 with 102 and 202, leaving the second slot there zero.
                   r.f(11 + i / 2, 4 + 8 * (i % 2), 100.0f + i);
                   r.f(11 + i / 2, 8 + 8 * (i % 2), 200.0f + i);
                 }
               },
               [](const TEntData& e) {
                 const TEntDimPart& d = e.dim;
                 ExpectVec(d.dmpt1, 1, 2, 2);
                 ExpectVec(d.dmpt2, 3, 4, 2);
                 ExpectVec(d.dmpt3, 5, 6, 2);
                 ExpectVec(d.dmtxtpt, 7, 8, 2);
                 EXPECT_EQ(d.WinFont, 1);
                 EXPECT_EQ(d.dmexo1, 10);
                 EXPECT_EQ(d.dmdis, 15);
                 EXPECT_EQ(d.dmtolp, 0.01f);
                 EXPECT_EQ(d.dmovr, 20);
                 EXPECT_EQ(d.dmangl, 25);
                 EXPECT_EQ(d.dmtolm, 0.02f);
                 EXPECT_EQ(d.dmaspt, 1.0f);
                 EXPECT_EQ(d.dmtang, 0.3f);
                 EXPECT_EQ(d.base, 2);
                 EXPECT_EQ(d.hite, 9);
                 EXPECT_EQ(d.dmslnt, 0.2f);
                 EXPECT_EQ(d.dminc, 5);
                 EXPECT_EQ(d.dmtm, 6);
                 EXPECT_EQ(d.dmtol, 1);
                 EXPECT_EQ(d.dmlim, 0);
                 EXPECT_EQ(d.dmlpts, 3);
                 EXPECT_EQ(d.dmtxtwt, 2);
                 EXPECT_EQ(d.dmtic, 4);
                 EXPECT_EQ(d.dmtype, 2);
                 EXPECT_EQ(d.dmldr, 1);
                 EXPECT_EQ(d.dmtih, 1);
                 EXPECT_EQ(d.dmassoc, 1);
                 EXPECT_EQ(d.dmtad, 0);
                 ExpectVec(d.frstpt, 30, 31, 2);
                 EXPECT_EQ(d.nolftmk, 1);
                 EXPECT_EQ(d.ticwgt, 3);
                 EXPECT_EQ(d.dinstd, 1);
                 EXPECT_EQ(d.txtoff, 1.5f);
                 EXPECT_EQ(d.txtclr, 7);
                 EXPECT_EQ(d.ticclr, 8);
                 EXPECT_EQ(Str(d.dmfont), "ROMAN");
                 for (int i = 0; i < 3; ++i) ExpectVec(d.dmldrpt[i], 100.0f + i, 200.0f + i, 2);
               }});
  // Symbol and xref differ in a single word of chunk 6. The name area runs from chunk 3 into chunk
  // 4, and the matrix takes the last two chunks.
  for (int k : {int(VXEntSym), int(VXEntXref)})
    f.push_back({k == VXEntSym ? "symbol" : "xref", k, 8,
                 [k](Raw& r) {  // a 40-character name over chunks 3 and 4
                   // The length covers the whole name across the chunk boundary: 27 characters fit
                   // after this byte in chunk 3, and the remaining 13 continue at offset 4 of
                   // chunk 4.
                   r.b(3, 4, 40);
                   r.s(3, 5, "DOOR-0123456789012345678");  // 24 + 3
                   r.s(3, 29, "ABC");
                   r.s(4, 4, "DEFGHIJKLMNOP");
                   // The same four bytes hold the address of the definition for a symbol and a
                   // 32-bit handle for an xref.
                   if (k == VXEntSym)
                     r.a(6, 4, 0x21, 0x60);
                   else
                     r.i32(6, 4, 0);
                   r.mat(7, kMat);
                 },
                 [k](const TEntData& e) {
                   EXPECT_EQ(Str(e.sym.symname), "DOOR-0123456789012345678ABCDEFGHIJKLMNOP");
                   if (k == VXEntSym) {
                     EXPECT_TRUE(LglAddrEqual(e.sym.symdef, TLglAddr{0x21, 0x60}));
                   }
                   // Holds for both kinds: for a symbol the handle must stay 0 even though the
                   // word it shares is filled with an address.
                   EXPECT_EQ(e.sym.handle, 0);
                   ExpectMat(e.sym.modmat);
                 }});
  f.push_back({"arc3d", VXEntAr3, 5,
               [](Raw& r) {
                 r.f(3, 4, 50);
                 r.f(3, 8, 0.1f);
                 r.f(3, 12, 2.0f);
                 // Division count and closed flag are single bytes right after the last float, so
                 // their offsets change with the number of floats in each of the solid kinds
                 // below.
                 r.b(3, 16, 24);
                 r.b(3, 17, 1);
                 r.mat(4, kMat);
               },
               [](const TEntData& e) {
                 EXPECT_EQ(e.sol.rad, 50);
                 EXPECT_EQ(e.sol.bang, 0.1f);
                 EXPECT_EQ(e.sol.eang, 2.0f);
                 EXPECT_EQ(e.sol.division, 24);
                 EXPECT_EQ(e.sol.clos, 1);
                 ExpectMat(e.sol.modmat);
               }});
  f.push_back({"cylinder", VXEntCyl, 5,
               [](Raw& r) {
                 r.f(3, 4, 50);
                 // The length sits between the radius and the angles, so eang is at offset 16 here
                 // and at 12 in the 3D arc, though both are read into the same e.sol field.
                 r.f(3, 8, 60);
                 r.f(3, 12, 0.1f);
                 r.f(3, 16, 2.0f);
                 r.b(3, 20, 12);
                 r.b(3, 21, 1);
                 r.mat(4, kMat);
               },
               [](const TEntData& e) {
                 EXPECT_EQ(e.sol.rad, 50);
                 EXPECT_EQ(e.sol.len, 60);
                 EXPECT_EQ(e.sol.eang, 2.0f);
                 EXPECT_EQ(e.sol.division, 12);
                 EXPECT_EQ(e.sol.clos, 1);
                 ExpectMat(e.sol.modmat);
               }});
  f.push_back({"cone", VXEntCon, 5,
               [](Raw& r) {
                 r.f(3, 4, 50);
                 r.f(3, 8, 0.1f);
                 r.f(3, 12, 2.0f);
                 // The vector pushes the division count and closed flag out to offsets 28 and 29.
                 r.v(3, 16, 0, 0, 80);
                 r.b(3, 28, 16);
                 r.b(3, 29, 1);
                 r.mat(4, kMat);
               },
               [](const TEntData& e) {
                 EXPECT_EQ(e.sol.rad, 50);
                 ExpectVec(e.sol.cent, 0, 0, 80);
                 EXPECT_EQ(e.sol.division, 16);
                 EXPECT_EQ(e.sol.clos, 1);
                 ExpectMat(e.sol.modmat);
               }});
  f.push_back({"torus", VXEntTor, 5,
               [](Raw& r) {
                 // The values 1 to 6 show the order: both radii, both start angles, then both end
                 // angles. Pairing each start with its end would swap the 4 and the 5.
                 for (int i = 0; i < 6; ++i) r.f(3, 4 + 4 * i, 1.0f + i);
                 r.b(3, 28, 24);
                 r.b(3, 29, 12);
                 r.b(3, 30, 1);
                 r.mat(4, kMat);
               },
               [](const TEntData& e) {
                 EXPECT_EQ(e.sol.rad1, 1);
                 EXPECT_EQ(e.sol.rad2, 2);
                 EXPECT_EQ(e.sol.bang1, 3);
                 EXPECT_EQ(e.sol.bang2, 4);
                 EXPECT_EQ(e.sol.eang1, 5);
                 EXPECT_EQ(e.sol.eang2, 6);
                 EXPECT_EQ(e.sol.division1, 24);
                 EXPECT_EQ(e.sol.division2, 12);
                 EXPECT_EQ(e.sol.clos, 1);
                 ExpectMat(e.sol.modmat);
               }});
  f.push_back({"dome", VXEntDom, 5,
               [](Raw& r) {
                 // Same order as the torus but with a single radius, so everything after it moves
                 // up four bytes and the byte fields begin at 24.
                 for (int i = 0; i < 5; ++i) r.f(3, 4 + 4 * i, 1.0f + i);
                 r.b(3, 24, 24);
                 r.b(3, 25, 12);
                 r.b(3, 26, 1);
                 r.mat(4, kMat);
               },
               [](const TEntData& e) {
                 EXPECT_EQ(e.sol.rad, 1);
                 EXPECT_EQ(e.sol.bang1, 2);
                 EXPECT_EQ(e.sol.bang2, 3);
                 EXPECT_EQ(e.sol.eang1, 4);
                 EXPECT_EQ(e.sol.eang2, 5);
                 EXPECT_EQ(e.sol.division1, 24);
                 EXPECT_EQ(e.sol.division2, 12);
                 EXPECT_EQ(e.sol.clos, 1);
                 ExpectMat(e.sol.modmat);
               }});
  f.push_back({"truncated cone", VXEntTrn, 6,
               [](Raw& r) {
                 r.f(3, 4, 50);
                 r.f(3, 8, 25);
                 r.f(3, 12, 0.1f);
                 r.f(3, 16, 2.0f);
                 r.b(3, 20, 24);
                 r.b(3, 21, 1);
                 // The same point fills both halves of the chunk, while the check reads one cent.
                 // Packing has to write it twice to reproduce the image.
                 r.pair(4, TVec3{1, 2, 90}, TVec3{1, 2, 90});
                 r.mat(5, kMat);
               },
               [](const TEntData& e) {
                 EXPECT_EQ(e.sol.rad1, 50);
                 EXPECT_EQ(e.sol.rad2, 25);
                 ExpectVec(e.sol.cent, 1, 2, 90);
                 EXPECT_EQ(e.sol.division, 24);
                 ExpectMat(e.sol.modmat);
               }});
  f.push_back({"bezier surface", VXEntSrf, 11,
               [](Raw& r) {
                 r.i16(3, 4, 12);
                 r.i16(3, 6, 8);
                 r.i16(3, 28, 21);
                 for (int row = 0; row < 4; ++row)
                   for (int half = 0; half < 2; ++half) {
                     // The sixteen control points are stored row by row, each row of four spanning
                     // two chunks. Row 2, half 1 gives p = 10, so chunk 9 holds points 10 and 11.
                     int p = 4 * row + 2 * half;
                     r.pair(4 + 2 * row + half, TVec3{float(p), 0, 1}, TVec3{float(p + 1), 0, 1});
                   }
               },
               [](const TEntData& e) {
                 EXPECT_EQ(e.srf.sdiv, 12);
                 EXPECT_EQ(e.srf.tdiv, 8);
                 // The x coordinate equals the point's index, so points read in the wrong order
                 // fail at once.
                 for (int i = 0; i < 16; ++i) ExpectVec(e.srf.bez[i], float(i), 0, 1);
               }});
  f.push_back({"skew box", VXEntBlk, 4,
               [](Raw& r) {
                 r.pair(3, TVec3{1, 1, 1}, TVec3{2, 2, 2});
                 // Four corners, two per chunk; the check names the first and the last, and the
                 // byte comparison covers the two between.
                 r.pair(4, TVec3{3, 3, 3}, TVec3{4, 4, 4});
               },
               [](const TEntData& e) {
                 ExpectVec(e.blk.spnt1, 1, 1, 1);
                 ExpectVec(e.blk.spnt4, 4, 4, 4);
               }});
  // Three kinds share this layout, so the kind number is added to the name to tell them apart in
  // failure output.
  for (int k : {int(VXEntPly), int(VXEntSlb), int(VXEntVod)})
    f.push_back({"polygon " + std::to_string(k), k, 5,
                 [](Raw& r) {  // three vertices: pairs 4 and 5, the second half of 5 the spare slot
                   r.b(3, 8, 3);
                   r.b(3, 9, 1);
                   r.b(3, 10, 1);
                   r.a(3, 12, 0x30, 0x20);
                   r.v(3, 16, 0, 0, 300);
                   r.a(3, 28, 0x31, 0x20);
                   // The two flags belong to the two vertices of the pair, in order: 1, 0 here and
                   // 1 in the next chunk become isln[0] to isln[2].
                   r.pair(4, TVec3{0, 0, 0}, TVec3{100, 0, 0}, 1, 0);
                   // With an odd vertex count the last chunk is half used. The unused slot must be
                   // packed as zeros, not left unwritten.
                   r.pair(5, TVec3{100, 100, 0}, TVec3{0, 0, 0}, 1, 0);
                 },
                 [](const TEntData& e) {
                   EXPECT_EQ(e.ply.npnts, 3);
                   EXPECT_EQ(e.ply.convex, 1);
                   EXPECT_EQ(e.ply.slab, 1);
                   EXPECT_TRUE(LglAddrEqual(e.ply.firstHole, TLglAddr{0x30, 0x20}));
                   EXPECT_TRUE(LglAddrEqual(e.ply.lastHole, TLglAddr{0x31, 0x20}));
                   ExpectVec(e.ply.thick, 0, 0, 300);
                   ExpectVec(e.ply.poly[1], 100, 0, 0);
                   ExpectVec(e.ply.poly[2], 100, 100, 0);
                   EXPECT_EQ(e.ply.isln[0], 1);
                   EXPECT_EQ(e.ply.isln[1], 0);
                   EXPECT_EQ(e.ply.isln[2], 1);
                 }});
  f.push_back({"contour", VXEntCnt, 6,
               [](Raw& r) {
                 r.b(3, 4, 3);
                 r.b(3, 5, 1);
                 r.b(3, 6, 8);
                 r.f(3, 8, 1.0f);
                 // The two tangents have a chunk of their own, so the knots start at chunk 5.
                 // Three knots fill that and half of chunk 6.
                 r.pair(4, TVec3{1, 0, 0}, TVec3{0, 1, 0});
                 r.pair(5, TVec3{0, 0, 0}, TVec3{10, 0, 0});
                 r.pair(6, TVec3{10, 10, 0}, TVec3{0, 0, 0});
               },
               [](const TEntData& e) {
                 EXPECT_EQ(e.cnt.cnpnt, 3);
                 EXPECT_EQ(e.cnt.cmode, 1);
                 EXPECT_EQ(e.cnt.cdivs, 8);
                 EXPECT_EQ(e.cnt.cstiff, 1.0f);
                 ExpectVec(e.cnt.ctang2, 0, 1, 0);
                 ExpectVec(e.cnt.cknot[2], 10, 10, 0);
               }});
  f.push_back({"polyline", VXEntPln, 3,
               [](Raw& r) {
                 // The vertices are not part of this record; it keeps the addresses of the first
                 // and last one, so the length is 3 chunks however many there are.
                 r.a(3, 4, 0x40, 0x20);
                 r.a(3, 8, 0x40, 0x80);
                 // Two flags are set and one is left out, so the check can tell them apart: pclos
                 // and Cover read 1, Voids reads 0.
                 r.b(3, 12, 1 | 4);
                 r.b(3, 13, 3);
                 r.b(3, 14, 1);
                 r.f(3, 16, 10);
                 r.f(3, 20, 20);
                 r.a(3, 24, 0x41, 0x20);
                 r.a(3, 28, 0x41, 0x40);
               },
               [](const TEntData& e) {
                 EXPECT_TRUE(LglAddrEqual(e.pln.firstVert, TLglAddr{0x40, 0x20}));
                 EXPECT_TRUE(LglAddrEqual(e.pln.lastVert, TLglAddr{0x40, 0x80}));
                 EXPECT_EQ(e.pln.pclos, 1);
                 EXPECT_EQ(e.pln.Voids, 0);
                 EXPECT_EQ(e.pln.Cover, 1);
                 EXPECT_EQ(e.pln.Typ, 3);
                 EXPECT_EQ(e.pln.WinFontFlag, 1);
                 EXPECT_EQ(e.pln.base, 10);
                 EXPECT_EQ(e.pln.hite, 20);
                 EXPECT_TRUE(LglAddrEqual(e.pln.lastHole, TLglAddr{0x41, 0x40}));
               }});
  f.push_back({"revolution", VXEntRev, 5,
               [](Raw& r) {
                 r.a(3, 4, 0x40, 0x20);
                 r.a(3, 8, 0x40, 0x40);
                 r.f(3, 12, 0.5f);
                 r.f(3, 16, 3.0f);
                 r.b(3, 20, 24);
                 r.b(3, 21, 12);
                 r.b(3, 22, 2);
                 r.mat(4, kMat);
               },
               [](const TEntData& e) {
                 EXPECT_EQ(e.rev.bang, 0.5f);
                 EXPECT_EQ(e.rev.eang, 3.0f);
                 EXPECT_EQ(e.rev.division1, 24);
                 EXPECT_EQ(e.rev.division2, 12);
                 EXPECT_EQ(e.rev.typ, 2);
                 ExpectMat(e.rev.modmat);
               }});
  f.push_back({"wall", VXEntWall, 4,
               [](Raw& r) {
                 WaCoFixture(r, true);
                 r.a(4, 12, 0x50, 0x20);
                 r.a(4, 16, 0x50, 0x40);
                 r.f(4, 20, 3);
                 r.f(4, 24, 4);
               },
               [](const TEntData& e) {
                 CheckWaCo(e.wall.Bound, true);
                 EXPECT_TRUE(LglAddrEqual(e.wall.lastChild, TLglAddr{0x50, 0x40}));
                 EXPECT_EQ(e.wall.FloorOffset, 3);
                 EXPECT_EQ(e.wall.ExCenter, 4);
               }});
  f.push_back({"wall opening", VXEntWallOpen, 4,
               [](Raw& r) {
                 WaCoFixture(r, true);
                 // Kind uses the free byte beside the two that WaCoFixture sets in chunk 3.
                 r.b(3, 6, 2);
                 r.f(4, 12, 15);
                 r.a(4, 16, 0x50, 0x20);
                 r.f(4, 20, 90);
               },
               [](const TEntData& e) {
                 CheckWaCo(e.wopen.Bound, true);
                 EXPECT_EQ(e.wopen.Kind, 2);
                 EXPECT_EQ(e.wopen.Depth, 15);
                 EXPECT_TRUE(LglAddrEqual(e.wopen.wall, TLglAddr{0x50, 0x20}));
                 EXPECT_EQ(e.wopen.FloorOffset, 90);
               }});
  f.push_back({"wall junction", VXEntWallJunc, 5,
               [](Raw& r) {
                 WaCoFixture(r, true);
                 r.b(3, 6, 3);
                 // Layer names are eight characters padded with spaces, with neither length byte
                 // nor terminator. The check therefore passes the length 8 explicitly.
                 r.s(4, 12, "WALLS   ");
                 r.i32(4, 20, 77);
                 r.f(4, 24, 1);
                 r.f(4, 28, 2);
                 // Surf is a second block like Bound but in a different arrangement: its heights
                 // are at the end of chunk 4, and an address takes the place at offset 20 where
                 // Bound keeps its Width. That is why Surf.Width is expected as 0.
                 r.b(5, 4, 0);
                 r.b(5, 5, 1);
                 r.f(5, 8, 1);
                 r.f(5, 12, 0);
                 r.f(5, 16, 40);
                 r.a(5, 20, 0x50, 0x20);
                 r.f(5, 24, 5);
                 r.f(5, 28, 6);
               },
               [](const TEntData& e) {
                 const TEntWallJuncPart& j = e.junc;
                 CheckWaCo(j.Bound, true);
                 EXPECT_EQ(j.Kind, 3);
                 EXPECT_EQ(std::string(j.LyrNm, 8), "WALLS   ");
                 EXPECT_EQ(j.Index, 77);
                 EXPECT_EQ(j.Surf.Base, 1);
                 EXPECT_EQ(j.Surf.Hite, 2);
                 EXPECT_EQ(j.Surf.Hinge, 1);
                 EXPECT_EQ(j.Surf.Axis, 40);
                 EXPECT_EQ(j.Surf.Width, 0);
                 EXPECT_EQ(j.Surf.Back, 5);
                 EXPECT_EQ(j.Surf.Front, 6);
               }});
  f.push_back({"wall dimension", VXEntWallDim, 12,
               [](Raw& r) {
                 WaCoFixture(r, true);
                 // Seventeen single-byte settings in a row, each holding its position from 1 to
                 // 17. One shifted byte would show in Orientation, the last, which must read 17.
                 for (int i = 0; i < 17; ++i) r.b(4, 12 + i, uint8_t(i + 1));
                 r.b(4, 29, 3);
                 // Normal and ManPos are stored as x, y pairs in four consecutive floats; the
                 // check expects z to be 0 in both.
                 r.f(5, 4, 1);
                 r.f(5, 8, 0);
                 r.f(5, 12, 50);
                 r.f(5, 16, 60);
                 r.f(5, 20, 4);
                 r.f(5, 24, 4.5f);
                 r.f(5, 28, 5);
                 for (int i = 0; i < 7; ++i) r.f(6, 4 + 4 * i, 1.0f + i);
                 r.f(7, 4, 1.0f);
                 r.f(7, 8, 0.7f);
                 r.f(7, 12, 2.0f);
                 r.f(7, 16, 0.5f);
                 r.b(7, 20, 5);
                 r.s(7, 21, "roman");
                 r.b(8, 4, 4);
                 // The trailing space belongs to the string and is counted in the length byte, 4.
                 // The other labels below follow the same rule.
                 r.s(8, 5, "BRH ");
                 r.a(8, 16, 0x60, 0x20);
                 r.a(8, 20, 0x60, 0x40);
                 r.a(8, 24, 0x61, 0x20);
                 r.a(8, 28, 0x61, 0x40);
                 // The short labels sit in 8-byte slots at offsets 4, 12 and 20, each starting
                 // with its length byte.
                 r.b(9, 4, 4);
                 r.s(9, 5, "SWS ");
                 r.b(9, 12, 4);
                 r.s(9, 13, "HWS ");
                 r.b(9, 20, 3);
                 r.s(9, 21, "WA ");
                 r.b(10, 4, 3);
                 r.s(10, 5, "WD ");
                 r.b(10, 12, 3);
                 r.s(10, 13, "UK ");
                 r.b(10, 20, 3);
                 r.s(10, 21, "OK ");
                 r.i32(10, 28, 4711);
                 r.b(11, 4, 4);
                 r.s(11, 5, "UKD ");
                 // Nine characters do not fit in an 8-byte slot; this one runs from 13 to 21, and
                 // the layer name starts at 24.
                 r.b(11, 12, 9);
                 r.s(11, 13, "UEF. RFB ");
                 r.s(11, 24, "WALLS   ");
                 for (int i = 0; i < 7; ++i) r.f(12, 4 + 4 * i, 0.5f * i);
               },
               [](const TEntData& e) {
                 const TEntWallDimPart& d = e.wdim;
                 CheckWaCo(d.Bound, true);
                 EXPECT_EQ(d.Typ, 1);
                 EXPECT_EQ(d.MidType, 2);
                 EXPECT_EQ(d.Orientation, 17);
                 EXPECT_EQ(d.WinFont, 3);
                 ExpectVec(d.Normal, 1, 0, 0);
                 ExpectVec(d.ManPos, 50, 60, 0);
                 EXPECT_EQ(d.PartsDist, 4.5f);
                 EXPECT_EQ(d.TextOffset, 7);
                 EXPECT_EQ(d.DelimSize, 0.7f);
                 EXPECT_EQ(d.ManAngle, 0.5f);
                 EXPECT_EQ(Str(d.Font), "roman");
                 EXPECT_EQ(Str(d.BRHString), "BRH ");
                 EXPECT_TRUE(LglAddrEqual(d.firstPart, TLglAddr{0x60, 0x20}));
                 EXPECT_TRUE(LglAddrEqual(d.lastInner, TLglAddr{0x61, 0x40}));
                 EXPECT_EQ(Str(d.VertRecStr), "SWS ");
                 EXPECT_EQ(Str(d.NormRecStr), "WA ");
                 EXPECT_EQ(Str(d.HighRecStr), "OK ");
                 EXPECT_EQ(d.WallIndex, 4711);
                 EXPECT_EQ(Str(d.CeilRecStr), "UKD ");
                 EXPECT_EQ(Str(d.FlorRecStr), "UEF. RFB ");
                 EXPECT_EQ(std::string(d.WallLyr, 8), "WALLS   ");
                 EXPECT_EQ(d.Size, 0);
                 EXPECT_EQ(d.UnusedManData, 3.0f);
               }});
  f.push_back({"wall roof", VXEntWallRoof, 4,
               [](Raw& r) {
                 WaCoFixture(r, false);
                 // The four plane values begin at offset 4 of chunk 4, which is why WaCoFixture is
                 // called without heights.
                 for (int i = 0; i < 4; ++i) r.f(4, 4 + 4 * i, 1.0f + i);
                 r.s(4, 20, "ROOF    ");
                 r.i32(4, 28, 9);
               },
               [](const TEntData& e) {
                 CheckWaCo(e.roof.Bound, false);
                 EXPECT_EQ(e.roof.plane4, 4);
                 EXPECT_EQ(std::string(e.roof.LyrNm, 8), "ROOF    ");
                 EXPECT_EQ(e.roof.Index, 9);
               }});
  f.push_back({"dimension link", VXEntDimLink, 3,
               [](Raw& r) {
                 r.s(3, 4, "DIMS    ");
                 r.i32(3, 12, -42);
               },
               [](const TEntData& e) {
                 EXPECT_EQ(std::string(e.dlink.LyrNm, 8), "DIMS    ");
                 EXPECT_EQ(e.dlink.Index, -42);
               }});
  f.push_back({"property", VXEntPrp, 12,
               [](Raw& r) {
                 // Writes 28 addresses, seven per chunk, and the next line adds the 29th in chunk
                 // 8. They are table entries 7 to 35, each with a page one above its index: entry
                 // 7 has page 8, entry 35 has page 36. Chunk 3 is left zero.
                 for (int k = 0; k < 4; ++k)
                   for (int w = 0; w < 7; ++w) r.a(4 + k, 4 + 4 * w, uint16_t(8 + 7 * k + w), 0x20);
                 r.a(8, 4, 36, 0x20);
                 r.i16(8, 8, 17);
                 // Ten characters packed without separators. The check picks out the first as dim,
                 // the second as direc and the last two as room.
                 r.s(8, 10, "DNb1l2z3r4");
                 r.v(8, 20, 1, 2, 3);
                 // Run of 80 bytes from chunk 9: material bytes 1..63, the field, zeros.
                 uint8_t run[80] = {0};
                 // Byte i of the run is material byte i + 1, hence the i + 1 in the pattern. The
                 // run starts with 'B', and material byte 0 is not stored in it.
                 for (int i = 0; i < 63; ++i) run[i] = uint8_t('A' + (i + 1) % 26);
                 // The same ten characters as in chunk 8 appear again after the material bytes, so
                 // packing has to write them in both places.
                 std::memcpy(run + 63, "DNb1l2z3r4", 10);
                 // Spreads the run over the 28 data bytes of each chunk. Byte 63, for instance,
                 // goes to chunk 11, offset 11, and the last byte to offset 27, just before the
                 // angle.
                 for (int i = 0; i < 80; ++i) *r.at(9 + i / 28, 4 + i % 28) = run[i];
                 r.f(11, 28, 0.75f);
                 r.s(12, 4, "room text 24 characters.");
                 r.f(12, 28, 12.5f);
               },
               [](const TEntData& e) {
                 const TEntPropPart& p = e.prp;
                 EXPECT_TRUE(IsNil(p.table[0]));
                 EXPECT_TRUE(IsNil(p.table[6]));
                 for (int i = 7; i < 36; ++i) EXPECT_EQ(p.table[i].page, i + 1) << i;
                 EXPECT_EQ(p.ent_num, 17);
                 EXPECT_EQ(p.dim, 'D');
                 EXPECT_EQ(p.direc, 'N');
                 EXPECT_EQ(std::string(p.room, 2), "r4");
                 ExpectVec(p.prop_strt, 1, 2, 3);
                 // The first material byte is absent from the image, so the reader must leave it
                 // at zero.
                 EXPECT_EQ(p.material[0][0], 0);
                 EXPECT_EQ(p.material[0][1], 'B');
                 // Row 3, column 15 is byte 63, the last of the material: 63 % 26 = 11, the letter
                 // 'L'.
                 EXPECT_EQ(p.material[3][15], uint8_t('A' + 63 % 26));
                 EXPECT_EQ(p.prop_ang, 0.75f);
                 EXPECT_EQ(std::string(p.prop_str, 24), "room text 24 characters.");
                 EXPECT_EQ(p.prop_size, 12.5f);
               }});
  // These last three kinds have no field checks of their own. They still go through the header
  // check, the chunk count and the byte comparison, with the data after the header all zero.
  f.push_back({"extension 27", VXEntExt, 2, [](Raw&) {}, [](const TEntData&) {}});
  f.push_back({"shell 29", VXEntShl, 2, [](Raw&) {}, [](const TEntData&) {}});
  f.push_back({"shell construction 30", VXEntRoh, 6, [](Raw&) {}, [](const TEntData&) {}});
  return f;
}

// Takes each fixture through unpack, field checks and pack. The field checks tie the reader to the
// layout; the byte comparison then ties the writer to the same image, so an error made alike in
// both directions can still be caught by the fields.
TEST(EntityFixture, EveryKindReadsFieldByFieldAndWritesTheSameBytes) {
  std::vector<bool> seen(kEntKindLast + 1, false);
  for (const Fixture& fx : Fixtures()) {
    SCOPED_TRACE(fx.name);
    // Indexes without a bounds check, so a fixture's kind must not exceed kEntKindLast.
    seen[size_t(fx.kind)] = true;
    Raw r;
    Header(r, fx.kind);
    fx.build(r);
    TEntData e;
    // ASSERT rather than EXPECT: after a failed unpack, the checks on e would say nothing useful.
    // It ends the whole test, so later fixtures do not run.
    ASSERT_EQ(EntUnpack(r.c, fx.chunks, e), kEntOk);
    CheckHeader(e, fx.kind);
    fx.check(e);
    // The count is worked out from the unpacked record alone, for example from its number of
    // points or characters, and has to agree with the length that was read.
    EXPECT_EQ(EntChunkCount(e), fx.chunks);
    TChunk out[kEntMaxChunks];
    // A nonzero fill makes skipped bytes visible: anything EntPack fails to write stays 0xCC
    // instead of matching the zeros in the image by chance.
    std::memset(out, 0xCC, sizeof out);
    // The full capacity is passed, not the record's length, so staying within the record is up to
    // EntPack; the check after the comparison looks at that.
    ASSERT_EQ(EntPack(e, out, kEntMaxChunks), kEntOk);
    for (int i = 0; i < fx.chunks; ++i)
      for (int b = 0; b < kChunkSize; ++b)
        ASSERT_EQ(reinterpret_cast<uint8_t*>(&out[i])[b], reinterpret_cast<uint8_t*>(&r.c[i])[b])
            << "chunk " << i + 1 << " byte " << b;
    // Reads the first byte after the record, so kEntMaxChunks must be larger than the longest
    // fixture, which has 12 chunks.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(&out[fx.chunks])[0], 0xCC) << "wrote past the record";
  }
  // Catches a kind added to the range without a fixture of its own.
  for (int k = kEntKindFirst; k <= kEntKindLast; ++k) EXPECT_TRUE(seen[size_t(k)]) << "no fixture for kind " << k;
}

}  // namespace
