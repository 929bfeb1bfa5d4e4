// Entity records: chunk counts, stored signs and heights, refused records,
// and a round trip of every kind through pack and unpack.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "libs/vxformat/entity.h"
#include "libs/vxformat/le.h"
#include "testing/packed.h"

namespace {

// The memset also clears padding bytes, which matters because the round trip compares whole
// records with memcmp. The kind isn't checked, so the tests can build records of refused kinds
// too.
TEntData Blank(int kind) {
  TEntData e;
  std::memset(&e, 0, sizeof e);
  e.kind = int16_t(kind);
  return e;
}

// Writes a length byte and then the characters, with no terminator. The letters follow the
// position, so a test can tell which character landed where: index 23 is 'x', index 24 is 'y'. len
// must not exceed 255.
void SetText(TEntData& e, int len) {
  e.text.txt[0] = uint8_t(len);
  for (int i = 0; i < len; ++i) e.text.txt[1 + i] = uint8_t('a' + i % 26);
}

struct CountCase {
  const char* what;
  TEntData e;
  int chunks;
};

// Expected counts sit on both sides of each step. A text takes four chunks plus one for every 24
// characters begun, and at least five: 24 gives 5, 25 gives 6, and 255 needs eleven text chunks,
// so 15.
std::vector<CountCase> CountCases() {
  std::vector<CountCase> v;
  auto text = [](int len) {
    TEntData e = Blank(VXEntTxt);
    SetText(e, len);
    return e;
  };
  v.push_back({"text of 0", text(0), 5});
  v.push_back({"text of 1", text(1), 5});
  v.push_back({"text of 24", text(24), 5});
  v.push_back({"text of 25", text(25), 6});
  v.push_back({"text of 48", text(48), 6});
  v.push_back({"text of 49", text(49), 7});
  v.push_back({"text of 255", text(255), 15});
  // Ten chunks hold a dimension without a leader, whatever its point count says. A leader adds one
  // chunk per two points begun and at least one, so 0 points give 11, 3 give 12 and 9 give 15.
  auto dim = [](bool leader, int pts) {
    TEntData e = Blank(VXEntDim);
    e.dim.dmldr = leader ? 1 : 0;
    e.dim.dmlpts = int16_t(pts);
    return e;
  };
  v.push_back({"dimension without leader", dim(false, 0), 10});
  v.push_back({"dimension without leader, 7 points counted", dim(false, 7), 10});
  v.push_back({"leader of 0", dim(true, 0), 11});
  v.push_back({"leader of 1", dim(true, 1), 11});
  v.push_back({"leader of 2", dim(true, 2), 11});
  v.push_back({"leader of 3", dim(true, 3), 12});
  v.push_back({"leader of 9", dim(true, 9), 15});
  for (int kind : {int(VXEntPly), int(VXEntSlb), int(VXEntVod)})
    for (int n : {0, 1, 2, 3, 35, 36}) {
      // Points go two to a chunk after the first three, and an odd last point still takes a whole
      // chunk: 35 and 36 both give 3 + 18 = 21. With no points there is no point chunk.
      TEntData e = Blank(kind);
      e.ply.npnts = int16_t(n);
      v.push_back({"polygon", e, 3 + (n + 1) / 2});
    }
  for (int n : {0, 1, 2, 36}) {
    // Knots pair up as polygon points do, but after four chunks instead of three, so 36 knots give
    // 22.
    TEntData e = Blank(VXEntCnt);
    e.cnt.cnpnt = int16_t(n);
    v.push_back({"contour", e, 4 + (n + 1) / 2});
  }
  // Control points go three to a chunk after the first three chunks, and one point chunk is
  // present even for a count of 0: 3 points give 4, 4 give 5, and 20 need seven point chunks, so
  // 10.
  for (int kind : {int(VXEntBez), int(VXEntBsp)})
    for (auto [n, c] : {std::pair{0, 4}, {1, 4}, {3, 4}, {4, 5}, {6, 5}, {7, 6}, {20, 10}}) {
      TEntData e = Blank(kind);
      e.bez.num = int16_t(n);
      v.push_back({"curve", e, c});
    }
  // Each pair is a kind and its chunk count. Kinds 0 and 38, which the reader refuses in a later
  // test, still count two chunks.
  const int fixed[][2] = {{1, 3},  {2, 3},  {4, 3},  {5, 3},  {8, 3},  {25, 3}, {31, 3}, {37, 3},
                          {6, 4},  {22, 4}, {32, 4}, {33, 4}, {36, 4}, {13, 5}, {16, 5}, {17, 5},
                          {19, 5}, {20, 5}, {26, 5}, {34, 5}, {24, 6}, {30, 6}, {11, 8}, {12, 8},
                          {21, 11}, {15, 12}, {35, 12}, {27, 2}, {29, 2}, {0, 2}, {38, 2}, {200, 2}};
  for (const auto& k : fixed) v.push_back({"fixed kind", Blank(k[0]), k[1]});
  return v;
}

TEST(EntityChunks, CountsByKindAndCount) {
  for (const CountCase& c : CountCases()) {
    SCOPED_TRACE(std::string(c.what) + " kind " + std::to_string(c.e.kind));
    EXPECT_EQ(EntChunkCount(c.e), c.chunks);
    // The packer writes exactly that many chunks, and they read back.
    TChunk out[kEntMaxChunks];
    // The filler makes a write past the last counted chunk visible: the first byte after it must
    // still be 0xCC. A record that uses the whole array has no such byte, so that check is skipped
    // for it.
    std::memset(out, 0xCC, sizeof out);
    ASSERT_EQ(EntPack(c.e, out, kEntMaxChunks), kEntOk);
    if (c.chunks < kEntMaxChunks) {
      EXPECT_EQ(reinterpret_cast<uint8_t*>(&out[c.chunks])[0], 0xCC);
    }
    TEntData back;
    // Packing accepts a kind outside the valid range and returns kEntOk; only unpacking refuses
    // it.
    auto want = EntKindValid(c.e.kind) ? kEntOk : kEntBadKind;
    EXPECT_EQ(EntUnpack(out, c.chunks, back), want);
  }
}

TEST(EntityChunks, TextBytes) {
  // 24 characters fill chunk 5 and leave no place for a terminator; the
  // length word carries it. An empty text has only the zero at byte 4.
  TEntData e = Blank(VXEntTxt);
  SetText(e, 24);
  TChunk c[kEntMaxChunks];
  ASSERT_EQ(EntPack(e, c, kEntMaxChunks), kEntOk);
  // Array indexes are one below the chunk numbers, so c[2] is chunk 3, which holds the length word
  // at byte 24.
  EXPECT_EQ(GetLeI16(reinterpret_cast<uint8_t*>(&c[2]) + 24), 24);
  // Text starts at byte 4, so the 24th character lands at 4 + 23 = 27.
  EXPECT_EQ(reinterpret_cast<uint8_t*>(&c[4])[27], 'x');
  SetText(e, 25);
  ASSERT_EQ(EntPack(e, c, kEntMaxChunks), kEntOk);
  // The 25th character opens chunk 6, and here there is room for the zero after it.
  EXPECT_EQ(reinterpret_cast<uint8_t*>(&c[5])[4], 'y');
  EXPECT_EQ(reinterpret_cast<uint8_t*>(&c[5])[5], 0);
}

// In memory the radius is positive and CCW is a separate flag. On file the flag becomes the sign:
// 40 with CCW 0 is stored as -40, and reading must split it again into 40 and 0.
TEST(EntityArc, RadiusSignCarriesTheDirection) {
  struct Case {
    int kind;
    uint8_t ccw;
    float stored;
  } cases[] = {{VXEntCrc, 1, 100}, {VXEntCrc, 0, -100}, {VXEntArc, 1, 40}, {VXEntArc, 0, -40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind * 10 + c.ccw);
    TEntData e = Blank(c.kind);
    e.arc.Radius = c.stored < 0 ? -c.stored : c.stored;
    e.arc.CCW = c.ccw;
    TChunk ch[kEntMaxChunks];
    ASSERT_EQ(EntPack(e, ch, kEntMaxChunks), kEntOk);
    // The two kinds keep the radius at different bytes of chunk 3, so one shared offset would test
    // the wrong field for one of them.
    int at = c.kind == VXEntCrc ? 12 : 20;
    EXPECT_EQ(GetLeF32(reinterpret_cast<uint8_t*>(&ch[2]) + at), c.stored);
    TEntData back;
    ASSERT_EQ(EntUnpack(ch, 3, back), kEntOk);
    EXPECT_EQ(back.arc.Radius, e.arc.Radius);
    EXPECT_EQ(back.arc.CCW, c.ccw);
  }
}

// The centre's z of 999 is dropped on packing, and reading puts the base height, 35, in its place.
// Code that changes z alone therefore loses the change on the next save.
TEST(EntityArc, BaseHeightStandsForTheCentreZ) {
  for (int kind : {int(VXEntCrc), int(VXEntArc)}) {
    TEntData e = Blank(kind);
    e.arc.Center = TVec3{10, 20, 999};  // z is not stored
    e.arc.base = 35;
    e.arc.hite = 70;
    e.arc.CCW = 1;
    TChunk ch[kEntMaxChunks];
    ASSERT_EQ(EntPack(e, ch, kEntMaxChunks), kEntOk);
    TEntData back;
    ASSERT_EQ(EntUnpack(ch, 3, back), kEntOk);
    EXPECT_EQ(Val(back.arc.Center.z), 35) << kind;
    EXPECT_EQ(Val(back.arc.Center.x), 10);
  }
  // The same holds for a dimension's points, from its one read place.
  TEntData d = Blank(VXEntDim);
  d.dim.base = 12;
  d.dim.dmpt2 = TVec3{1, 2, -5};
  TChunk ch[kEntMaxChunks];
  ASSERT_EQ(EntPack(d, ch, kEntMaxChunks), kEntOk);
  TEntData back;
  ASSERT_EQ(EntUnpack(ch, 10, back), kEntOk);
  EXPECT_EQ(Val(back.dim.dmpt2.z), 12);
  // frstpt was never set, yet it comes back with z 12: the base height replaces z in this point as
  // well.
  EXPECT_EQ(Val(back.dim.frstpt.z), 12);
}

// Each count is one above its limit: 20 control points, 36 polygon points, 9 leader points. The
// later part edits packed bytes directly, because the packer would refuse to produce those counts.
TEST(EntityRefused, CountsBeyondTheRecordAndBrokenChains) {
  TChunk ch[kEntMaxChunks];
  TEntData e = Blank(VXEntBez);
  e.bez.num = 21;
  EXPECT_EQ(EntPack(e, ch, kEntMaxChunks), kEntBadCount);
  e = Blank(VXEntPly);
  e.ply.npnts = 37;
  EXPECT_EQ(EntPack(e, ch, kEntMaxChunks), kEntBadCount);
  e = Blank(VXEntDim);
  e.dim.dmldr = 1;
  e.dim.dmlpts = 10;
  EXPECT_EQ(EntPack(e, ch, kEntMaxChunks), kEntBadCount);
  e.dim.dmldr = 0;  // without a leader the count does not matter
  EXPECT_EQ(EntPack(e, ch, kEntMaxChunks), kEntOk);
  e = Blank(VXEntSym);
  // Lack of room is reported apart from a bad count: seven chunks are too few for a symbol, though
  // nothing in the record is out of range.
  EXPECT_EQ(EntPack(e, ch, 7), kEntNoRoom);

  // Stored values a reader must refuse.
  std::memset(ch, 0, sizeof ch);
  TEntData back;
  ch[0].data[8] = 0;  // kind 0
  EXPECT_EQ(EntUnpack(ch, 2, back), kEntBadKind);
  ch[0].data[8] = 38;
  EXPECT_EQ(EntUnpack(ch, 2, back), kEntBadKind);
  EXPECT_EQ(back.kind, 38);  // the header is filled all the same
  ch[0].data[8] = VXEntExt;
  EXPECT_EQ(EntUnpack(ch, 2, back), kEntOk);
  ch[0].data[8] = VXEntTxt;
  // All 16 chunks are offered here, so it is the length itself that is refused, not a short chain.
  // 256 is one above what the length byte in memory can hold, and -1 is below zero.
  PutLeI16(reinterpret_cast<uint8_t*>(&ch[2]) + 24, 256);
  EXPECT_EQ(EntUnpack(ch, 16, back), kEntBadCount);
  PutLeI16(reinterpret_cast<uint8_t*>(&ch[2]) + 24, -1);
  EXPECT_EQ(EntUnpack(ch, 16, back), kEntBadCount);
  // 30 characters need two text chunks, so the record takes six: five are reported as a short
  // chain and six are enough.
  PutLeI16(reinterpret_cast<uint8_t*>(&ch[2]) + 24, 30);
  EXPECT_EQ(EntUnpack(ch, 5, back), kEntShortChain);
  EXPECT_EQ(EntUnpack(ch, 6, back), kEntOk);
  ch[0].data[8] = VXEntBez;
  // Curves keep their count at byte 4 of chunk 3, not at byte 24 as texts do.
  PutLeI16(reinterpret_cast<uint8_t*>(&ch[2]) + 4, 21);
  EXPECT_EQ(EntUnpack(ch, 16, back), kEntBadCount);
  ch[0].data[8] = VXEntLin;
  EXPECT_EQ(EntUnpack(ch, 2, back), kEntShortChain);
}

// Reading is more lenient than packing here: a leader count above nine is not an error, and nine
// points are read. The count itself comes back as stored, 12, so a loop over dmldrpt must apply
// the limit of nine itself.
TEST(EntityRefused, LeaderOfMoreThanNinePointsReadsNine) {
  TEntData e = Blank(VXEntDim);
  e.dim.dmldr = 1;
  e.dim.dmlpts = 9;
  for (int i = 0; i < 9; ++i) e.dim.dmldrpt[i] = TVec3{float(i), float(-i), 0};
  TChunk ch[kEntMaxChunks];
  ASSERT_EQ(EntPack(e, ch, kEntMaxChunks), kEntOk);
  PutLeI16(reinterpret_cast<uint8_t*>(&ch[7]) + 4, 12);  // a stored count of 12
  TEntData back;
  ASSERT_EQ(EntUnpack(ch, 16, back), kEntOk);
  EXPECT_EQ(back.dim.dmlpts, 12);
  EXPECT_EQ(Val(back.dim.dmldrpt[8].x), 8);
}

// Random values for every stored field of a kind, with the values the file
// does not hold set as reading gives them back.
class Filler {
 public:
  // The same seed gives the same record every time, because the braced lists below draw their
  // values strictly left to right. Adding or moving a draw changes all values after it for that
  // seed.
  explicit Filler(unsigned seed) : rng_(seed) {}
  // Yields multiples of 1/8 from -1250 to 1250. A float holds these exactly, so records can be
  // compared byte for byte without rounding.
  float f() { return float(int(rng_() % 20001) - 10000) / 8.0f; }
  int16_t i16() { return int16_t(rng_()); }
  uint8_t u8() { return uint8_t(rng_()); }
  uint8_t bit() { return uint8_t(rng_() & 1); }
  TVec3 v() { return TVec3{f(), f(), f()}; }
  TVec3 v2() { return TVec3{f(), f(), 0}; }
  // Pages run from 0 to 4095 and offsets from 32 to 4064 in steps of 32. Offset 0 is left out, so
  // the result is never nil and never a page header.
  TLglAddr a() { return TLglAddr{uint16_t(rng_() % 4096), uint16_t(32 * (1 + rng_() % 127))}; }
  // The entries at 3, 7, 11 and 15 get the fixed values 0, 0, 0 and 1 that reading fills in.
  // Random values there would not survive the round trip.
  TMat4 m3() {
    TMat4 m;
    for (float& x : m.m) x = f();
    m.m[3] = m.m[7] = m.m[11] = 0;
    m.m[15] = 1;
    return m;
  }
  // s needs cap + 1 bytes, the first for the length. Bytes after the text keep the zeros from
  // Blank, as the comparison expects.
  void str(unsigned char* s, int cap) {
    int n = int(rng_() % unsigned(cap + 1));
    s[0] = uint8_t(n);
    for (int i = 0; i < n; ++i) s[1 + i] = uint8_t('!' + rng_() % 90);
  }
  // The filled part holds only letters, so a blank can only be padding. k may be 0, which leaves
  // the field all blanks, or n, which leaves none.
  void padded(char* s, int n) {
    int k = int(rng_() % unsigned(n + 1));
    for (int i = 0; i < n; ++i) s[i] = i < k ? char('A' + rng_() % 26) : ' ';
  }
  // heights is false for a kind that stores no Base and Hite; they must then be 0, since that is
  // what reading returns.
  void waco(TWaCo& w, bool heights) {
    w.IsArc = bit();
    w.Nx = f();
    w.Ny = f();
    w.Axis = f();
    w.Width = f();
    w.Back = f();
    w.Front = f();
    w.Base = heights ? f() : 0;
    w.Hite = heights ? f() : 0;
    w.Hinge = int16_t(rng_() % 4);
  }

  // Fills the header fields the same way for every kind, then the kind's own part. A field that
  // the file doesn't keep must stay zero or take the value reading gives it, otherwise the memcmp
  // in the round trip fails. A new stored field needs a draw here to be tested with anything but
  // zero.
  TEntData Entity(int kind) {
    TEntData e = Blank(kind);
    e.color = u8();
    e.linetype = u8();
    e.width = u8();
    e.attr = u8();
    e.visLvl = u8();
    e.factor = f();
    e.ovrshut = f();
    e.last = bit();
    e.mark = bit();
    // The file keeps one bit for this flag and reading turns it into 0xFF, so another non-zero
    // value, such as 1, would come back changed.
    e.hatched = bit() ? 0xFF : 0;
    e.next = a();
    e.prev = a();
    e.layer = a();
    e.user0 = i16();
    e.user1 = i16();
    e.user2 = i16();
    e.user3 = i16();
    e.ss = i16();
    e.firstAtr = a();
    e.lastAtr = a();
    e.index = int32_t(rng_());
    e.WallIndex = i16();
    e.lastWallIndex = i16();
    switch (kind) {
      case VXEntLin:
      case VXEntLn3:
      case VXEntAuxLine: e.lin = {v(), v()}; break;
      case VXEntCrc:
      case VXEntArc: {
        auto& a = e.arc;
        a.base = f();
        // base has to be drawn before this line, because reading takes the centre's z from it.
        a.Center = TVec3{f(), f(), a.base};
        a.Radius = f();
        // The stored sign is taken by the direction, so a negative radius could not come back as
        // it was.
        if (a.Radius < 0) a.Radius = -a.Radius;
        a.CCW = bit();
        if (kind == VXEntArc) {
          a.Startang = f();
          a.Endang = f();
        }
        a.hite = f();
        break;
      }
      case VXEntBez:
      case VXEntBsp: {
        auto& b = e.bez;
        b.num = int16_t(rng_() % 21);
        b.ordr = kind == VXEntBsp ? i16() : 0;
        b.base = f();
        b.hite = f();
        // Only the first num points are filled; the rest stay zero because they are not stored.
        for (int i = 0; i < b.num; ++i) b.control[i] = TVec3{f(), f(), b.base};
        break;
      }
      case VXEntMrk: e.mrk = {v(), v(), i16(), i16()}; break;
      case VXEntEll: e.ell = {v2(), v2(), f(), f(), f(), f(), f()}; break;
      case VXEntTxt: {
        auto& t = e.text;
        t.start = v2();
        t.txtsiz = f();
        t.ang = f();
        t.slant = f();
        t.aspect = f();
        str(t.txt, 255);
        t.base = f();
        t.hite = f();
        str(t.font, 8);
        t.fontNum = i16();
        t.WinFontNum = u8();
        break;
      }
      case VXEntDim: {
        auto& d = e.dim;
        d.base = f();
        auto pz = [&] { return TVec3{f(), f(), d.base}; };
        d.dmpt1 = pz();
        d.dmpt2 = pz();
        d.dmpt3 = pz();
        d.dmtxtpt = pz();
        float* fl[] = {&d.dmexo1, &d.dmexo2, &d.dmexe, &d.dmdli,  &d.dmang,  &d.dmdis,
                       &d.dmovr,  &d.dmfudge, &d.dmtxtsz, &d.dmarrsz, &d.arratio, &d.dmangl,
                       &d.dmaspt, &d.dmtang, &d.hite,  &d.dmslnt, &d.txtoff, &d.dmtolp, &d.dmtolm};
        for (float* x : fl) *x = f();
        int16_t* in[] = {&d.dminc, &d.dmtm, &d.dmtxtwt, &d.dmtic, &d.dmtype, &d.ticwgt, &d.txtclr, &d.ticclr};
        for (int16_t* x : in) *x = i16();
        uint8_t* by[] = {&d.dmldr, &d.dmtih, &d.dmtoh, &d.dmse1, &d.dmse2, &d.dmman, &d.dmassoc,
                         &d.dmtad, &d.nolftmk, &d.nortmk, &d.dinstd, &d.dmtol, &d.dmlim};
        for (uint8_t* x : by) *x = bit();
        // The count is drawn with or without a leader, since it is stored either way; the points
        // below are filled only when dmldr is set.
        d.dmlpts = int16_t(rng_() % 10);
        d.frstpt = pz();
        str(d.dmfont, 8);
        if (d.dmldr)
          for (int i = 0; i < d.dmlpts; ++i) d.dmldrpt[i] = pz();
        d.WinFont = u8();
        break;
      }
      case VXEntSym:
      case VXEntXref:
        str(e.sym.symname, 63);
        if (kind == VXEntSym)
          e.sym.symdef = a();
        else
          SetNil(e.sym.symdef);  // kind 12 holds a handle there
        e.sym.modmat = m3();
        break;
      case VXEntAr3:
      case VXEntCyl:
      case VXEntCon:
      case VXEntTor:
      case VXEntDom:
      case VXEntTrn: {
        auto& s = e.sol;
        s.modmat = m3();
        s.clos = u8();
        // These four kinds have one division and one pair of angles, while the torus and dome
        // kinds have two of each. Only the form that belongs to the kind may be filled.
        bool one = kind == VXEntAr3 || kind == VXEntCyl || kind == VXEntCon || kind == VXEntTrn;
        if (one) s.division = u8();
        else {
          s.division1 = u8();
          s.division2 = u8();
        }
        if (kind == VXEntAr3 || kind == VXEntCyl || kind == VXEntCon || kind == VXEntDom) s.rad = f();
        if (kind == VXEntTor || kind == VXEntTrn) {
          s.rad1 = f();
          s.rad2 = f();
        }
        if (kind == VXEntCyl) s.len = f();
        if (one) {
          s.bang = f();
          s.eang = f();
        } else {
          s.bang1 = f();
          s.bang2 = f();
          s.eang1 = f();
          s.eang2 = f();
        }
        if (kind == VXEntCon || kind == VXEntTrn) s.cent = v();
        break;
      }
      case VXEntPly:
      case VXEntSlb:
      case VXEntVod: {
        auto& p = e.ply;
        p.npnts = int16_t(rng_() % 37);
        p.thick = v();
        p.slab = u8();
        p.convex = u8();
        // Points are stored in pairs, so an odd count carries one extra point that is also written
        // and read back: with 35 points, 36 are filled.
        for (int i = 0; i < p.npnts + (p.npnts & 1) && i < kPolyMaxPoints; ++i) {
          p.poly[i] = v();
          p.isln[i] = bit();
        }
        p.firstHole = a();
        p.lastHole = a();
        break;
      }
      case VXEntPrp: {
        auto& p = e.prp;
        // Reading returns these seven entries as nil, which is page 0xFFFF, so the zeros left by
        // Blank would not match.
        for (int i = 0; i < 7; ++i) SetNil(p.table[i]);
        for (int i = 7; i < 36; ++i) p.table[i] = a();
        p.ent_num = i16();
        for (auto& m : p.material)
          for (auto& b : m) b = u8();
        p.dim = char(u8());
        p.direc = char(u8());
        padded(p.block, 2);
        padded(p.level, 2);
        padded(p.zone, 2);
        padded(p.room, 2);
        p.prop_strt = v();
        p.prop_ang = f();
        p.prop_size = f();
        padded(p.prop_str, 24);
        break;
      }
      case VXEntCnt: {
        auto& c = e.cnt;
        c.cnpnt = int16_t(rng_() % 37);
        // An odd count fills one knot more here too, for the same pairing.
        for (int i = 0; i < c.cnpnt + (c.cnpnt & 1) && i < kContourMaxKnots; ++i) c.cknot[i] = v();
        c.ctang1 = v();
        c.ctang2 = v();
        c.cmode = u8();
        c.cdivs = u8();
        c.cstiff = f();
        break;
      }
      case VXEntSrf:
        for (auto& p : e.srf.bez) p = v();
        e.srf.sdiv = i16();
        e.srf.tdiv = i16();
        break;
      case VXEntBlk: e.blk = {v(), v(), v(), v()}; break;
      case VXEntPln: {
        auto& p = e.pln;
        p.firstVert = a();
        p.lastVert = a();
        p.pclos = bit();
        p.Voids = bit();
        p.Cover = bit();
        p.Typ = u8();
        p.WinFontFlag = u8();
        p.base = f();
        p.hite = f();
        p.firstHole = a();
        p.lastHole = a();
        break;
      }
      case VXEntRev: {
        auto& r = e.rev;
        r.bang = f();
        r.eang = f();
        r.modmat = m3();
        r.division1 = u8();
        r.division2 = u8();
        r.firstVert = a();
        r.lastVert = a();
        r.typ = u8();
        break;
      }
      case VXEntWall:
        waco(e.wall.Bound, true);
        e.wall.firstChild = a();
        e.wall.lastChild = a();
        e.wall.FloorOffset = f();
        e.wall.ExCenter = f();
        break;
      case VXEntWallOpen:
        waco(e.wopen.Bound, true);
        e.wopen.Kind = u8();
        e.wopen.Depth = f();
        e.wopen.wall = a();
        e.wopen.FloorOffset = f();
        break;
      case VXEntWallJunc: {
        auto& j = e.junc;
        waco(j.Bound, true);
        j.Kind = u8();
        waco(j.Surf, true);
        // This width isn't kept in the file. It is cleared after the call because waco has just
        // drawn a value for it.
        j.Surf.Width = 0;
        padded(j.LyrNm, 8);
        j.Index = int32_t(rng_());
        j.wall = a();
        break;
      }
      case VXEntWallDim: {
        auto& d = e.wdim;
        waco(d.Bound, true);
        // Treats Typ and the 16 members after it as one array, so this relies on seventeen int16_t
        // members declared in a row. The values stay within 0 to 255.
        int16_t* t = &d.Typ;
        for (int i = 0; i < 17; ++i) t[i] = u8();
        d.Normal = v2();
        d.ManPos = v2();
        float* fl[] = {&d.InnerDist, &d.PartsDist, &d.OuterDist, &d.ExtDist, &d.ExtExtend,
                       &d.TextSize, &d.TextRatio, &d.TextSlant, &d.TextWeight, &d.TextOffset,
                       &d.Overshut, &d.DelimSize, &d.ArrowFactor, &d.ManAngle, &d.Size,
                       &d.ExtensionGap, &d.UnusedMiddleExt, &d.UnusedOuterExt, &d.UnusedOffsetMid,
                       &d.UnusedOffsetOut, &d.UnusedManData};
        for (float* x : fl) *x = f();
        d.firstPart = a();
        d.lastPart = a();
        d.firstInner = a();
        d.lastInner = a();
        str(d.Font, 8);
        str(d.BRHString, 8);
        for (unsigned char* s : {d.VertRecStr, d.HorzRecStr, d.NormRecStr, d.VoidRecStr,
                                 d.LowRecStr, d.HighRecStr, d.CeilRecStr})
          str(s, 7);
        str(d.FlorRecStr, 11);
        padded(d.WallLyr, 8);
        d.WallIndex = int32_t(rng_());
        d.WinFont = u8();
        break;
      }
      case VXEntWallRoof:
        waco(e.roof.Bound, false);
        e.roof.plane1 = f();
        e.roof.plane2 = f();
        e.roof.plane3 = f();
        e.roof.plane4 = f();
        padded(e.roof.LyrNm, 8);
        e.roof.Index = int32_t(rng_());
        break;
      case VXEntDimLink:
        padded(e.dlink.LyrNm, 8);
        e.dlink.Index = int32_t(rng_());
        break;
      default: break;
    }
    return e;
  }

 private:
  std::mt19937 rng_;
};

// The comparison covers the whole structure, padding and unused parts included, so unpacking has
// to give every byte a defined value.
TEST(EntityRoundTrip, EveryKindComesBackAsPacked) {
  for (int kind = kEntKindFirst; kind <= kEntKindLast; ++kind) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
      SCOPED_TRACE("kind " + std::to_string(kind) + " seed " + std::to_string(seed));
      // Each pair of kind and seed gets its own random sequence: kind 5 with seed 3 starts from
      // 305.
      Filler fill(seed * 100 + unsigned(kind));
      TEntData e = fill.Entity(kind);
      TChunk ch[kEntMaxChunks];
      ASSERT_EQ(EntPack(e, ch, kEntMaxChunks), kEntOk);
      TEntData back;
      ASSERT_EQ(EntUnpack(ch, EntChunkCount(e), back), kEntOk);
      ASSERT_EQ(std::memcmp(&back, &e, sizeof e), 0);
      TChunk again[kEntMaxChunks];
      ASSERT_EQ(EntPack(back, again, kEntMaxChunks), kEntOk);
      // Neither buffer was cleared before packing, so equal bytes also show that the packer sets
      // the unused bytes of its chunks.
      ASSERT_EQ(std::memcmp(again, ch, sizeof(TChunk) * size_t(EntChunkCount(e))), 0);
    }
  }
}

TEST(EntityRoundTrip, WhatTheFileDoesNotHold) {
  TChunk ch[kEntMaxChunks];
  TEntData back;
  // Kind 12 writes its handle; reading gives 0.
  TEntData x = Blank(VXEntXref);
  x.sym.handle = 0x1234;
  ASSERT_EQ(EntPack(x, ch, kEntMaxChunks), kEntOk);
  EXPECT_EQ(GetLeI32(reinterpret_cast<uint8_t*>(&ch[5]) + 4), 0x1234);
  ASSERT_EQ(EntUnpack(ch, 8, back), kEntOk);
  EXPECT_EQ(back.sym.handle, 0);
  // Low bytes of the header and 16-bit user words.
  TEntData h = Blank(VXEntLin);
  // Only the low byte of the colour is stored, so 0x1FF comes back as 0xFF.
  h.color = 0x1FF;
  h.kind = VXEntLin;
  ASSERT_EQ(EntPack(h, ch, kEntMaxChunks), kEntOk);
  ASSERT_EQ(EntUnpack(ch, 3, back), kEntOk);
  EXPECT_EQ(back.color, 0xFF);
  // A curve's z is its base height; a roof connection keeps no heights.
  TEntData c = Blank(VXEntBez);
  c.bez.num = 2;
  c.bez.base = 4;
  c.bez.control[1] = TVec3{1, 2, 3};
  ASSERT_EQ(EntPack(c, ch, kEntMaxChunks), kEntOk);
  ASSERT_EQ(EntUnpack(ch, 4, back), kEntOk);
  EXPECT_EQ(Val(back.bez.control[1].z), 4);
  // The flag word: bit 0 last, bit 1 mark, bit 2 hatched; nothing else.
  TEntData f = Blank(VXEntExt);
  f.last = 1;
  f.hatched = 0xFF;
  ASSERT_EQ(EntPack(f, ch, kEntMaxChunks), kEntOk);
  // last gives 1 and hatched gives 4, which makes 5; the 0xFF in memory must not spill into other
  // bits.
  EXPECT_EQ(GetLeU16(reinterpret_cast<uint8_t*>(&ch[0]) + 30), 5);
}

}  // namespace

namespace {

// The dump names every stored field of the kind, from the same list that
// packs and reads it, and the run's items up to their count.
TEST(EntityDump, NamesEachStoredFieldWithItsPlace) {
  TEntData e = Blank(VXEntArc);
  e.arc.Center = TVec3{1.5f, -2, 7};
  e.arc.Radius = 40;
  e.arc.base = 7;
  std::string d = EntDump(e);
  EXPECT_NE(d.find("entity kind 4 arc, 3 chunks"), std::string::npos) << d;
  EXPECT_NE(d.find("chunk 3 byte  4  arc.Center"), std::string::npos) << d;
  EXPECT_NE(d.find("(1.5, -2, 7)"), std::string::npos) << d;
  EXPECT_NE(d.find("arc.Radius"), std::string::npos) << d;

  TEntData p = Blank(VXEntPly);
  p.ply.npnts = 3;
  p.ply.poly[2] = TVec3{9, 8, 7};
  d = EntDump(p);
  // The first two points fill chunk 4, so the third one opens chunk 5 at byte 4.
  EXPECT_NE(d.find("chunk 5 byte  4  ply.poly[2] (9, 8, 7)"), std::string::npos) << d;
  // The fourth point has a place in chunk 5 as the partner of the third, but it lies beyond the
  // count of 3 and must not be listed.
  EXPECT_EQ(d.find("ply.poly[3]"), std::string::npos) << d;
}

}  // namespace
