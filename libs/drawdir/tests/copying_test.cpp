// Copying entities between open drawings: every kind with what hangs from
// it, attributes on request, kinds that are never copied, and a copy that
// cannot be added writing nothing.
#include <cstring>

#include "libs/drawdir/tests/recfixture.h"
#include "libs/vxformat/entity.h"

namespace {

// Gives an entity with a colour and a user value that differ from zero, so that a copy losing them
// is noticed. The record is zeroed first, which leaves no random bytes where VXEntInit sets
// nothing. The check is an EXPECT because ASSERT cannot be used in a function that returns a
// value.
VXEntRec Ent(int kind) {
  VXEntRec e;
  std::memset(&e, 0, sizeof e);
  EXPECT_TRUE(VXEntInit(&e, kind)) << kind;
  e.color = 4;
  e.user1 = 99;
  return e;
}

// Holds two open drawings: the copies go from f, the base fixture's drawing, to g, opened here.
class DrawdirCopying : public RecordTest {
 protected:
  void SetUp() override {
    RecordTest::SetUp();
    WriteBytes(Path("t.vx6"), MakeDrawing());
    g = VXOpenVx3(Path("t.vx6").c_str(), 4);
    ASSERT_GE(g, 0);
  }
  void TearDown() override {
    // TearDown runs even when SetUp stopped at its failed ASSERT, and g is then negative.
    if (g >= 0) VXCloseVx3(g);
    RecordTest::TearDown();
  }
  // The entity must already be in f. Adding a vertex changes the chain ends in the caller's record
  // only in memory, so the record is written back once at the end. A failed ASSERT leaves this
  // helper, not the calling test.
  void AddVertices(VXEntRec& e, int n) {
    for (int i = 0; i < n; ++i) {
      VXPolyvertRec v;
      VXPolyvertInit(&v);
      v.point = TVec3{float(i), float(i * i), 0};
      ASSERT_TRUE(VXPolyvertAdd(&v, &e.pln.firstVert, &e.pln.lastVert, f));
    }
    ASSERT_TRUE(VXEntUpdate(&e, f));
  }
  int Vertices(TLglAddr first, int32_t file) {
    int n = 0;
    VXPolyvertRec v;
    // The walk also ends at a vertex that cannot be read, so a broken chain shows up as too small
    // a count.
    for (TLglAddr a = first; !VXIsNil(a) && VXPolyvertGet(&v, a, file); a = v.next) ++n;
    return n;
  }
  VXEntRec Read(TLglAddr a, int32_t file) {
    VXEntRec e;
    EXPECT_TRUE(VXEntGet(&e, a, file));
    return e;
  }
  int32_t g = -1;
};

TEST_F(DrawdirCopying, EveryPlainKindArrivesFieldByField) {
  for (int kind = 1; kind <= 37; ++kind) {
    // Symbol references need a definition in the target, and the other three kinds are not copied
    // on their own; the tests below cover them.
    if (!VXValidShape(kind) || kind == VXEntSym || kind == VXEntPrp || kind == VXEntWallOpen ||
        kind == VXEntWallJunc)
      continue;
    VXEntRec e = Ent(kind);
    ASSERT_FALSE(VXIsNil(VXEntAdd(&e, f))) << kind;
    // The source is read back from the file, so the comparison is between two stored records and
    // not with the one built in memory.
    VXEntRec src = Read(e.own, f);
    TLglAddr a = VXEntCopy(&src, 0, f, g);
    ASSERT_FALSE(VXIsNil(a)) << kind;
    VXEntRec got = Read(a, g);
    // Everything but the record's place in its file.
    got.own = src.own, got.next = src.next, got.prev = src.prev, got.layer = src.layer;
    EXPECT_EQ(std::memcmp(&got, &src, sizeof got), 0) << kind;
  }
}

TEST_F(DrawdirCopying, WhatHangsFromTheEntityIsRebuiltInTheTarget) {
  // A polyline with a hole polyline of three vertices.
  VXEntRec pl = Ent(VXEntPln);
  VXEntAdd(&pl, f);
  AddVertices(pl, 4);
  VXEntRec hole = Ent(VXEntPln);
  // The hole goes into the polyline's own chain and not into a layer. That changes pl's chain
  // ends, which the update below must store before the copy follows them.
  ASSERT_FALSE(VXIsNil(VXEntAddNoLyr(&hole, &pl.pln.firstHole, &pl.pln.lastHole, f)));
  ASSERT_TRUE(VXEntUpdate(&pl, f));
  AddVertices(hole, 3);
  TLglAddr a = VXEntCopy(&pl, 0, f, g);
  ASSERT_FALSE(VXIsNil(a));
  VXEntRec c = Read(a, g);
  EXPECT_EQ(Vertices(c.pln.firstVert, g), 4);
  ASSERT_FALSE(VXIsNil(c.pln.firstHole));
  EXPECT_TRUE(VXLglAddrEqual(c.pln.firstHole, c.pln.lastHole));
  // The hole's vertices hang one level deeper, so the copy has to go down into the hole as well.
  VXEntRec ch = Read(c.pln.firstHole, g);
  EXPECT_EQ(Vertices(ch.pln.firstVert, g), 3);

  // A wall with an opening: the opening names the new wall.
  VXEntRec w = Ent(VXEntWall);
  VXEntAdd(&w, f);
  VXEntRec op = Ent(VXEntWallOpen);
  // The opening refers to its wall by address. That address means nothing in the target drawing,
  // so the copy must be given the new wall's.
  op.wopen.wall = w.own;
  ASSERT_FALSE(VXIsNil(VXEntAddNoLyr(&op, &w.wall.firstChild, &w.wall.lastChild, f)));
  ASSERT_TRUE(VXEntUpdate(&w, f));
  a = VXEntCopy(&w, 0, f, g);
  VXEntRec cw = Read(a, g);
  VXEntRec cop = Read(cw.wall.firstChild, g);
  EXPECT_EQ(cop.kind, VXEntWallOpen);
  EXPECT_TRUE(VXLglAddrEqual(cop.wopen.wall, cw.own));

  // A polygon's holes; a wall dimension with empty and with full part chains.
  VXEntRec ply = Ent(VXEntPly);
  ply.ply.npnts = 3;
  VXEntAdd(&ply, f);
  for (int i = 0; i < 2; ++i) {
    VXEntRec h = Ent(VXEntVod);
    ASSERT_TRUE(VXVoidAdd(&ply, &h, f));
  }
  VXEntRec cp = Read(VXEntCopy(&ply, 0, f, g), g);
  int holes = 0;
  // Holes are entities linked by their own next addresses, so the chain is walked by reading each
  // one in the target.
  for (TLglAddr h = cp.ply.firstHole; !VXIsNil(h); h = Read(h, g).next) ++holes;
  EXPECT_EQ(holes, 2);
  VXEntRec wd = Ent(VXEntWallDim);
  VXEntAdd(&wd, f);
  VXEntRec cwd = Read(VXEntCopy(&wd, 0, f, g), g);
  // Empty part chains must arrive as nil addresses at both ends.
  for (TLglAddr x : {cwd.wdim.firstPart, cwd.wdim.lastPart, cwd.wdim.firstInner, cwd.wdim.lastInner})
    EXPECT_TRUE(VXIsNil(x));
  for (int i = 0; i < 2; ++i) {
    VXWallDimPart p;
    VXDimPartInit(&p);
    // The parts are numbered 7 and 8. Finding 8 at the end, with its prev naming the first part,
    // proves both the order and the back link.
    p.PartCadid = 7 + i;
    ASSERT_TRUE(VXWallDimPartAdd(&p, &wd.wdim.firstInner, &wd.wdim.lastInner, f));
  }
  ASSERT_TRUE(VXEntUpdate(&wd, f));
  cwd = Read(VXEntCopy(&wd, 0, f, g), g);
  VXWallDimPart p;
  ASSERT_TRUE(VXWallDimPartGet(&p, cwd.wdim.lastInner, g));
  EXPECT_EQ(p.PartCadid, 8);
  EXPECT_TRUE(VXLglAddrEqual(p.prev, cwd.wdim.firstInner));
}

TEST_F(DrawdirCopying, AttributesAndHatchOnRequest) {
  VXEntRec e = Ent(VXEntPly);
  e.hatched = 1;
  VXEntAdd(&e, f);
  for (const char* name : {"MAT", "ROOM"}) {
    VXAtrRec a;
    VXAtrInit(&a, 2);
    std::strcpy(a.name, name);
    std::strcpy(a.s.str, "x");
    ASSERT_TRUE(VXAtrAdd2Ent(&e, &a, f));
  }
  VXEntRec without = Read(VXEntCopy(&e, 0, f, g), g);
  // Without the request the hatch mark is cleared along with the attributes.
  EXPECT_EQ(without.hatched, 0);
  EXPECT_TRUE(VXIsNil(without.firstAtr));
  VXEntRec with = Read(VXEntCopy(&e, 1, f, g), g);
  // Compared with what the source file holds, not with the 1 set above; the next check rules out
  // that both are zero.
  EXPECT_EQ(with.hatched, Read(e.own, f).hatched);
  EXPECT_NE(with.hatched, 0);
  VXAtrRec a;
  ASSERT_TRUE(VXAtrEntFind(&with, "ROOM", &a, g));
  ASSERT_TRUE(VXAtrGet(&a, with.firstAtr, g));
  // With two attributes, the first one's next must be the last, so the chain has neither lost nor
  // doubled one.
  EXPECT_TRUE(VXLglAddrEqual(a.next, with.lastAtr));
}

TEST_F(DrawdirCopying, KindsThatAreNotCopiedAndFailedAddsWriteNothing) {
  const int used = UsedChunksOf(g, "t.vx6");
  for (int kind : {int(VXEntPrp), int(VXEntWallOpen), int(VXEntWallJunc), 27, 29, 30}) {
    VXEntRec e = Ent(VXEntLin);
    // A valid line is relabelled with the kind under test, so the refusal must come from the kind
    // number.
    e.kind = kind;
    EXPECT_TRUE(VXIsNil(VXEntCopy(&e, 1, f, g))) << kind;
  }
  // A symbol reference whose definition the target lacks and cannot bring
  // in: no copy, and nothing of what hangs from it.
  VXSymCreate("NOWHERE", f);
  VXEntRec ref = Ent(VXEntSym);
  std::strcpy(ref.sym.symname, "NOWHERE");
  ASSERT_FALSE(VXIsNil(VXEntAdd(&ref, f)));
  VXAtrRec a;
  VXAtrInit(&a, 0);
  std::strcpy(a.name, "N");
  ASSERT_TRUE(VXAtrAdd2Ent(&ref, &a, f));
  // Attributes are asked for here, so the chunk count would give away one written before the
  // reference was refused.
  EXPECT_TRUE(VXIsNil(VXEntCopy(&ref, 1, f, g)));
  EXPECT_EQ(UsedChunksOf(g, "t.vx6"), used);

  // A target without layers takes no entity: a polyline with vertices, a
  // hole polyline and attributes leaves no chunk behind there.
  WriteBytes(Path("e.vx6"), MakeDrawingWithoutLayers());
  int32_t h = VXOpenVx3(Path("e.vx6").c_str(), 4);
  ASSERT_GE(h, 0);
  const int empty = UsedChunksOf(h, "e.vx6");
  VXEntRec pl = Ent(VXEntPln);
  VXEntAdd(&pl, f);
  AddVertices(pl, 3);
  VXEntRec inner = Ent(VXEntPln);
  ASSERT_FALSE(VXIsNil(VXEntAddNoLyr(&inner, &pl.pln.firstHole, &pl.pln.lastHole, f)));
  ASSERT_TRUE(VXEntUpdate(&pl, f));
  ASSERT_TRUE(VXAtrAdd2Ent(&pl, &a, f));
  // The target's chunk count must match the one taken right after opening, though vertices, hole
  // and attribute were all there to be copied.
  EXPECT_TRUE(VXIsNil(VXEntCopy(&pl, 1, f, h)));
  EXPECT_EQ(UsedChunksOf(h, "e.vx6"), empty);
  VXCloseVx3(h);

  // Into the caller's chain, an opening is copied.
  TLglAddr first = kNilAddr, last = kNilAddr;
  VXEntRec op = Ent(VXEntWallOpen);
  // The opening was not added to f; the record in memory is enough. The copy becomes the sole
  // member of the caller's chain, so both ends name it.
  EXPECT_FALSE(VXIsNil(VXEntCopyNoLyr(&op, &first, &last, 0, f, g)));
  EXPECT_TRUE(VXLglAddrEqual(first, last));
}

TEST_F(DrawdirCopying, CopiesDeletedAgainLeaveNoChunks) {
  const int used = UsedChunksOf(g, "t.vx6");
  VXEntRec pl = Ent(VXEntPln);
  VXEntAdd(&pl, f);
  AddVertices(pl, 5);
  VXAtrRec a;
  VXAtrInit(&a, 1);
  std::strcpy(a.name, "R");
  ASSERT_TRUE(VXAtrAdd2Ent(&pl, &a, f));
  TLglAddr c = VXEntCopy(&pl, 1, f, g);
  // Shows that the copy did take chunks; otherwise the equal counts at the end would prove
  // nothing.
  ASSERT_GT(UsedChunksOf(g, "t.vx6"), used);
  VXEntRec e = Read(c, g);
  ASSERT_TRUE(VXEntDelete(&e, g));
  EXPECT_EQ(UsedChunksOf(g, "t.vx6"), used);
}

TEST_F(DrawdirCopying, ASymbolReferenceBringsItsDefinitionFromTheSymbolFile) {
  // The definition's symbol file, in the installation folder.
  int32_t sf = VXOpenSm3(Path("DOOR.sm6").c_str(), 10);
  ASSERT_GE(sf, 0);
  VXEntRec leaf = Ent(VXEntLin);
  ASSERT_FALSE(VXIsNil(VXEntAdd(&leaf, sf)));
  // The symbol file is closed before the copy needs it, so that the line is in the file when the
  // definition is brought in.
  ASSERT_TRUE(VXCloseSm3(sf));
  ASSERT_FALSE(VXIsNil(VXSymCreate("DOOR", f)));
  VXEntRec ref = Ent(VXEntSym);
  std::strcpy(ref.sym.symname, "DOOR");
  ASSERT_FALSE(VXIsNil(VXEntAdd(&ref, f)));
  VXSymRec none;
  // The target must lack DOOR beforehand, or the copy would have nothing to fetch.
  ASSERT_FALSE(VXSymFind("DOOR", &none, g));
  TLglAddr a = VXEntCopy(&ref, 0, f, g);
  ASSERT_FALSE(VXIsNil(a)) << VXGetLastError(nullptr, 0);
  VXSymRec def;
  ASSERT_TRUE(VXSymFind("DOOR", &def, g));
  VXEntRec c = Read(a, g);
  EXPECT_TRUE(VXLglAddrEqual(c.sym.symdef, def.own));  // the target's definition, not the source's
  // The definition in f was given no entity here, so a filled one in the target shows that the
  // line came from the symbol file.
  EXPECT_FALSE(VXIsNil(def.firstEnt));
}

}  // namespace
