// Deleting records, entity and symbol boxes, transform, move and enlarge of
// entities with what they own, and damaged chains that must end with an
// error instead of a hang.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <numbers>

#include "libs/drawdir/tests/recfixture.h"
#include "libs/vxformat/entity.h"
#include "testing/packed.h"

namespace {


// Clears the record first, so fields that VXEntInit leaves alone are zero and not stack leftovers.
// The record exists in memory alone and has no address until Add or VXEntAddNoLyr stores it. A
// refused kind is reported as a failure, but the record is still returned.
VXEntRec Ent(int kind) {
  VXEntRec e;
  std::memset(&e, 0, sizeof e);
  EXPECT_TRUE(VXEntInit(&e, kind)) << kind;
  return e;
}

// Helpers that store records in the fixture's file f and read them back. Those that return a value
// check with EXPECT, because ASSERT needs a void function. An ASSERT that fails inside AddVertices
// or AddAttribute leaves that helper but not the test that called it.
class DrawdirEditing : public RecordTest {
 protected:
  // Takes the record by reference because storing it fills in e.own, which the tests later use to
  // read, update and delete the entity.
  TLglAddr Add(VXEntRec& e) {
    TLglAddr a = VXEntAdd(&e, f);
    EXPECT_FALSE(VXIsNil(a)) << e.kind;
    return a;
  }
  // Appends vertices at the points to a stored polyline or surface of
  // revolution and rewrites it.
  void AddVertices(VXEntRec& e, std::initializer_list<TVec3> pts) {
    // The two kinds keep their chain ends in different members. References are bound to the right
    // pair, so that VXPolyvertAdd changes the ends inside e itself.
    TLglAddr& first = e.kind == VXEntRev ? e.rev.firstVert : e.pln.firstVert;
    TLglAddr& last = e.kind == VXEntRev ? e.rev.lastVert : e.pln.lastVert;
    for (TVec3 p : pts) {
      VXPolyvertRec v;
      VXPolyvertInit(&v);
      v.point = p;
      ASSERT_TRUE(VXPolyvertAdd(&v, &first, &last, f));
    }
    // VXPolyvertAdd is given the two chain ends and not their owner. The owner must be written
    // afterwards, or its stored record would still hold the old ends and miss the new vertices.
    // This needs an e that was stored before.
    ASSERT_TRUE(VXEntUpdate(&e, f));
  }
  // Unlike the vertex helper, this needs no update afterwards: VXAtrAdd2Ent gets the entity itself
  // and sets its chain ends. The first letter of the name is what the chain test later reads to
  // tell attributes apart.
  void AddAttribute(VXEntRec& e, const char* name) {
    VXAtrRec a;
    VXAtrInit(&a, 2);
    std::strcpy(a.name, name);
    std::strcpy(a.s.str, "value");
    ASSERT_TRUE(VXAtrAdd2Ent(&e, &a, f));
  }
  // Fetches a fresh copy from the file, so that a check sees what was stored and not what the
  // caller's own record happens to hold.
  VXEntRec Read(TLglAddr a) {
    VXEntRec e;
    EXPECT_TRUE(VXEntGet(&e, a, f));
    return e;
  }
  // Returns a copy taken at the time of the call. After entities are added or deleted, call it
  // again, since an older copy keeps the old count and chain ends.
  VXLyrRec Layer() {
    VXVx3Info h;
    EXPECT_TRUE(VXGetVx3Info(&h, f));
    return h.curLayer;
  }
  // A wall with an opening and a junction in its child chain.
  VXEntRec Wall(TLglAddr* opening = nullptr) {
    VXEntRec w = Ent(VXEntWall);
    TVec3 p1{0, 0, 0}, p2{100, 0, 0};
    VXWaCoSetLine(&w.wall.Bound, p1, p2);
    // The wall is stored before its children are made, because both children record its address
    // w.own.
    Add(w);
    for (int kind : {VXEntWallOpen, VXEntWallJunc}) {
      VXEntRec c = Ent(kind);
      TWaCo& b = kind == VXEntWallOpen ? c.wopen.Bound : c.junc.Bound;
      b = w.wall.Bound;
      // The children lie on the wall's line but have their own depth. With the wall running along
      // x from the origin, the opening's Back is 10 beyond the wall's, a distance that the move
      // test expects to find unchanged.
      b.Back = 10, b.Front = 20;
      // The comma keeps both assignments in the else branch. A junction holds two boundaries,
      // Bound and Surf, and both get the same values here.
      if (kind == VXEntWallOpen) c.wopen.wall = w.own;
      else c.junc.wall = w.own, c.junc.Surf = b;
      EXPECT_FALSE(VXIsNil(VXEntAddNoLyr(&c, &w.wall.firstChild, &w.wall.lastChild, f)));
      if (opening && kind == VXEntWallOpen) *opening = c.own;
    }
    // Writes the chain ends that adding the children changed in w; without this the stored wall
    // would have no children to delete or move.
    EXPECT_TRUE(VXEntUpdate(&w, f));
    return w;
  }
  // The edge value serves as a label: after a part has been deleted, it tells which of the others
  // is left.
  VXWallDimPart Part(float edge) {
    VXWallDimPart p;
    VXDimPartInit(&p);
    p.EdgeFar = edge;
    return p;
  }
};

// ---- Deleting -----------------------------------------------------------------

TEST_F(DrawdirEditing, DeletingEveryEntityAndSymbolFreesAllTheirChunks) {
  // The baseline is taken before anything is added. The same number at the end proves that chains
  // owned by the entities were freed too, which the layer's count alone could not show.
  const int before = UsedChunks();
  VXEntRec line = Ent(VXEntLin);
  Add(line);
  AddAttribute(line, "A1");
  AddAttribute(line, "A2");
  VXEntRec ply = Ent(VXEntPly);
  ply.ply.npnts = 3;
  Add(ply);
  AddAttribute(ply, "MAT");
  for (int i = 0; i < 2; ++i) {
    VXEntRec hole = Ent(VXEntVod);
    hole.ply.npnts = 3;
    ASSERT_TRUE(VXVoidAdd(&ply, &hole, f));
  }
  VXEntRec pl = Ent(VXEntPln);
  Add(pl);
  AddVertices(pl, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  VXEntRec inner = Ent(VXEntPln);
  ASSERT_FALSE(VXIsNil(VXEntAddNoLyr(&inner, &pl.pln.firstHole, &pl.pln.lastHole, f)));
  ASSERT_TRUE(VXEntUpdate(&pl, f));
  // The inner polyline gets its vertices after it has been stored, as AddVertices rewrites its
  // record in place. The outer one was updated just before, to save the ends of its hole chain.
  AddVertices(inner, {{0.2f, 0.2f, 0}, {0.5f, 0.2f, 0}});
  VXEntRec rev = Ent(VXEntRev);
  Add(rev);
  AddVertices(rev, {{1, 0, 0}, {1, 5, 0}});
  VXEntRec wall = Wall();
  VXEntRec wd = Ent(VXEntWallDim);
  Add(wd);
  for (int i = 0; i < 3; ++i) {
    VXWallDimPart p = Part(float(i));
    ASSERT_TRUE(VXWallDimPartAdd(&p, &wd.wdim.firstPart, &wd.wdim.lastPart, f));
  }
  // A wall dimension owns two separate chains of parts. One part goes into the inner chain, so
  // that a delete that frees just the first chain leaves a chunk behind and fails the final count.
  VXWallDimPart q = Part(9);
  ASSERT_TRUE(VXWallDimPartAdd(&q, &wd.wdim.firstInner, &wd.wdim.lastInner, f));
  ASSERT_TRUE(VXEntUpdate(&wd, f));
  TLglAddr s1 = VXSymCreate("DOOR", f), s2 = VXSymCreate("WINDOW", f), s3 = VXSymCreate("STAIR", f);
  ASSERT_FALSE(VXIsNil(s3));
  // The six are line, polygon, outer polyline, surface of revolution, wall and wall dimension.
  // Holes, the inner polyline and the wall's children hang on their owners and do not count for
  // the layer.
  EXPECT_EQ(Layer().cnt, 6);  // counted afresh from an empty layer

  // Entities from the middle out, symbols middle first.
  for (TLglAddr a : {rev.own, line.own, wd.own, wall.own, pl.own, ply.own}) {
    // Read again because earlier deletions changed the links stored in the neighbours. In the
    // order of adding, rev goes from the middle, line from the front, then wd, wall and pl each
    // from the end, and ply as the sole entity left, so each relinking case occurs.
    VXEntRec e = Read(a);
    ASSERT_TRUE(VXEntDelete(&e, f)) << e.kind << " error " << LastError();
    EXPECT_TRUE(VXIsNil(e.own));
  }
  for (TLglAddr a : {s2, s1, s3}) {
    VXSymRec s;
    ASSERT_TRUE(VXSymGet(&s, a, f));
    ASSERT_TRUE(VXSymDelete(&s, f));
  }
  VXLyrRec l = Layer();
  EXPECT_EQ(l.cnt, 0);
  EXPECT_TRUE(VXIsNil(l.firstEnt));
  EXPECT_TRUE(VXIsNil(l.lastEnt));
  VXVx3Info h;
  ASSERT_TRUE(VXGetVx3Info(&h, f));
  EXPECT_EQ(h.symCount, 0);
  EXPECT_TRUE(VXIsNil(h.firstSym));
  EXPECT_EQ(UsedChunks(), before);
  EXPECT_EQ(LastError(), 0);
}

TEST_F(DrawdirEditing, DeletingRelinksNeighboursAndCarriesTheGroupEnd) {
  VXEntRec a = Ent(VXEntLin), b = Ent(VXEntLin), c = Ent(VXEntLin);
  Add(a), Add(b);
  // The flag marks the end of a group. When c goes, b must take the flag over, or the group would
  // lose its end.
  c.last = 1;
  Add(c);
  VXEntRec e = Read(c.own);
  ASSERT_TRUE(VXEntDelete(&e, f));
  EXPECT_EQ(Read(b.own).last, 1);  // the group now ends with the predecessor
  EXPECT_TRUE(VXLglAddrEqual(Layer().lastEnt, b.own));
  e = Read(a.own);
  ASSERT_TRUE(VXEntDelete(&e, f));
  VXEntRec rest = Read(b.own);
  EXPECT_TRUE(VXIsNil(rest.prev));
  EXPECT_TRUE(VXLglAddrEqual(Layer().firstEnt, b.own));
  // An entity whose flag is clear leaves its predecessor's as it was.
  VXEntRec d = Ent(VXEntLin);
  d.last = 0;
  Add(d);
  // b still holds the 1 it took over from c. It is cleared and stored before d is deleted, so that
  // the 0 found afterwards shows that a delete does not set the flag on its own.
  VXEntRec bb = Read(b.own);
  bb.last = 0;
  ASSERT_TRUE(VXEntUpdate1(&bb, f));
  e = Read(d.own);
  ASSERT_TRUE(VXEntDelete(&e, f));
  EXPECT_EQ(Read(b.own).last, 0);
}

TEST_F(DrawdirEditing, ABrokenChainIsAnErrorAndChangesNothing) {
  VXEntRec a = Ent(VXEntLin), b = Ent(VXEntLin);
  Add(a), Add(b);
  // b claims to have no predecessor, but the layer's first is a.
  TChunk c0 = Chunk(b.own);
  // The link is changed in the raw chunk, past the record functions. Entry 2 of an entity's first
  // chunk is its link to the predecessor, entry 1 of a record the link to its successor.
  VXPutEntrySWLglAddr(&c0, 2, kNilAddr);
  PutChunk(b.own, c0);
  const int used = UsedChunks();
  const int32_t count = Layer().cnt;
  // Read after the damage, so that the record handed to the delete carries the false link. Links
  // must be checked before anything is freed or uncounted, which the unchanged chunk and layer
  // counts below confirm.
  VXEntRec e = Read(b.own);
  EXPECT_FALSE(VXEntDelete(&e, f));
  EXPECT_EQ(LastError(), 22);
  EXPECT_EQ(UsedChunks(), used);
  EXPECT_EQ(Layer().cnt, count);
  // A predecessor that cannot be read.
  c0 = Chunk(b.own);
  VXPutEntrySWLglAddr(&c0, 2, MakeLglAddr(3000, 32));
  PutChunk(b.own, c0);
  e = Read(b.own);
  // This delete has no layer ends to compare with and relies on the neighbours. As the predecessor
  // must be relinked, failing to read it stops the delete with another error, again before a chunk
  // is freed.
  EXPECT_FALSE(VXEntDeleteNoLyr(&e, f));
  EXPECT_EQ(LastError(), 19);
  EXPECT_EQ(UsedChunks(), used);
}

TEST_F(DrawdirEditing, AttributeDeleteAtEachPlaceOfTheChain) {
  // The field left holds the first letters of the names that must remain, in chain order. It is
  // compared with a walk along next and one along prev, as a delete can mend one direction and
  // break the other.
  struct Case {
    const char* name;
    int which;  // index of the attribute deleted in a chain of n
    int n;
    const char* left;
  } cases[] = {{"only", 0, 1, ""}, {"first", 0, 3, "BC"}, {"middle", 1, 3, "AC"}, {"last", 2, 3, "AB"}};
  for (const Case& k : cases) {
    VXEntRec e = Ent(VXEntLin);
    Add(e);
    const char* names[] = {"A", "B", "C"};
    for (int i = 0; i < k.n; ++i) AddAttribute(e, names[i]);
    TLglAddr at = e.firstAtr;
    VXAtrRec a;
    // Leaves in a the attribute to be deleted. For "middle" the first round reads A and steps to
    // B, the second reads B and ends the loop; at is then already one further.
    for (int i = 0; i <= k.which; ++i) {
      ASSERT_TRUE(VXAtrGet(&a, at, f));
      at = a.next;
    }
    // Given the addresses of the chain ends in e, the delete can move them when the first or last
    // attribute goes. The walks below start from these ends.
    VXAtrDelete(&a, &e.firstAtr, &e.lastAtr, f);
    EXPECT_TRUE(VXIsNil(a.own));
    std::string forward, backward;
    VXAtrRec r;
    for (TLglAddr p = e.firstAtr; !VXIsNil(p); p = r.next) {
      ASSERT_TRUE(VXAtrGet(&r, p, f));
      forward += r.name[0];
    }
    for (TLglAddr p = e.lastAtr; !VXIsNil(p); p = r.prev) {
      ASSERT_TRUE(VXAtrGet(&r, p, f));
      // Inserting at the front turns the backward walk round, so both strings can be compared with
      // the same expected text.
      backward.insert(0, 1, r.name[0]);
    }
    EXPECT_EQ(forward, k.left) << k.name;
    EXPECT_EQ(backward, k.left) << k.name;
  }
}

TEST_F(DrawdirEditing, WallDimensionPartsDeletedInTheMiddleAndAll) {
  // The part chain has no owner here, just two local ends, which the add and delete functions keep
  // up to date.
  TLglAddr first = kNilAddr, last = kNilAddr;
  const int before = UsedChunks();
  for (int i = 0; i < 3; ++i) {
    VXWallDimPart p = Part(float(i));
    ASSERT_TRUE(VXWallDimPartAdd(&p, &first, &last, f));
  }
  VXWallDimPart a, b, c;
  ASSERT_TRUE(VXWallDimPartGet(&a, first, f));
  ASSERT_TRUE(VXWallDimPartGet(&b, a.next, f));
  VXWallDimPartDelete(&b, &first, &last, f);
  // a is read again because deleting its successor changed its stored next link; the old copy
  // still points to the freed part.
  ASSERT_TRUE(VXWallDimPartGet(&a, first, f));
  ASSERT_TRUE(VXWallDimPartGet(&c, a.next, f));
  EXPECT_EQ(c.EdgeFar, 2.0f);
  EXPECT_TRUE(VXLglAddrEqual(c.prev, a.own));
  EXPECT_TRUE(VXLglAddrEqual(c.own, last));
  VXWallDimPartDeleteAll(&first, &last, f);
  EXPECT_TRUE(VXIsNil(first));
  EXPECT_TRUE(VXIsNil(last));
  EXPECT_EQ(UsedChunks(), before);
}

TEST_F(DrawdirEditing, LoopingChainsEndWithAnError) {
  // Attributes whose last one leads back to the first.
  VXEntRec e = Ent(VXEntLin);
  Add(e);
  AddAttribute(e, "A");
  AddAttribute(e, "B");
  TChunk b = Chunk(e.lastAtr);
  // Entry 1 is the link to the next attribute, so the chain now runs A, B, A and so on without a
  // nil end.
  VXPutEntrySWLglAddr(&b, 1, e.firstAtr);
  PutChunk(e.lastAtr, b);
  const int used = UsedChunks();
  EXPECT_FALSE(VXAtrDeleteAll(e.firstAtr, kNilAddr, f));
  EXPECT_EQ(LastError(), 40);
  // The loop has to be found before the first attribute is freed. Freeing during the walk would
  // leave the entity with links to chunks already given back.
  EXPECT_EQ(UsedChunks(), used);  // nothing freed
  // A polyline whose vertices run in a circle.
  VXEntRec pl = Ent(VXEntPln);
  Add(pl);
  AddVertices(pl, {{-1, 0, 0}, {-2, 0, 0}});
  // Vertices keep their next link in entry 1 as well. Computing the box and moving the polyline
  // both walk this chain, so both must notice that it does not end.
  TChunk v = Chunk(pl.pln.lastVert);
  VXPutEntrySWLglAddr(&v, 1, pl.pln.firstVert);
  PutChunk(pl.pln.lastVert, v);
  TVec3 mn, mx;
  VXEntExtent(&pl, &mn, &mx, f);
  EXPECT_EQ(LastError(), 40);
  TVec3 v1{1, 0, 0};
  VXEntMove(&pl, f, &v1);
  EXPECT_EQ(LastError(), 40);
}

// ---- Extents ------------------------------------------------------------------

TEST_F(DrawdirEditing, EntityBoxesByKind) {
  // The field ok is the expected result of VXEntExtent, mn and mx the expected box. A box with
  // FLT_MAX as minimum and -FLT_MAX as maximum is the empty one, into which no point has been
  // taken.
  struct Case {
    const char* what;
    VXEntRec e;
    bool ok;
    TVec3 mn, mx;
  };
  std::vector<Case> cases;
  VXEntRec e = Ent(VXEntLin);
  e.lin.pt1 = {5, -1, 2}, e.lin.pt2 = {1, 3, 0};
  cases.push_back({"line", e, true, {1, -1, 0}, {5, 3, 2}});
  e = Ent(VXEntCrc);
  // The base lies above the height here, so z must be sorted: -1 to 3. In plan the box is the
  // centre plus and minus the radius, 10 - 5 to 10 + 5 in x.
  e.crc.Center = {10, 20, 0}, e.crc.Radius = 5, e.crc.base = 3, e.crc.hite = -1;
  cases.push_back({"circle", e, true, {5, 15, -1}, {15, 25, 3}});
  e = Ent(VXEntArc);
  // From 350 to 10 degrees the arc passes 0, so the largest x is the full radius 10, although
  // neither end reaches it. The ends give x = 10 cos 10° = 9.848 and y = ±10 sin 10° = ±1.736.
  e.arc.Center = {0, 0, 0}, e.arc.Radius = 10, e.arc.Startang = 350 * std::numbers::pi_v<float> / 180, e.arc.Endang = 10 * std::numbers::pi_v<float> / 180;
  e.arc.base = 0, e.arc.hite = 4;
  cases.push_back({"arc across 0", e, true, {9.848f, -1.736f, 0}, {10, 1.736f, 4}});
  e = Ent(VXEntPly);
  e.ply.npnts = 0;
  cases.push_back({"polygon without points", e, false, {FLT_MAX, FLT_MAX, FLT_MAX}, {-FLT_MAX, -FLT_MAX, -FLT_MAX}});
  e = Ent(VXEntSlb);
  e.ply.npnts = 3;
  e.ply.poly[0] = {0, 0, 0}, e.ply.poly[1] = {4, 0, 0}, e.ply.poly[2] = {0, 4, 0};
  // The thickness is a vector, not a height along z. The box takes in the three points and the
  // same points shifted by (1, 1, 10), so (4, 0, 0) gives (5, 1, 10) and the maximum is (5, 5,
  // 10).
  e.ply.thick = {1, 1, 10};
  cases.push_back({"skew slab", e, true, {0, 0, 0}, {5, 5, 10}});
  e = Ent(VXEntTxt);
  // The z of the start point is set to 99 to show that it is ignored: the height comes from base.
  // The box is the start point itself, without the extent of the letters.
  e.txt.start = {3, 4, 99}, e.txt.base = 7;
  cases.push_back({"text", e, true, {3, 4, 7}, {3, 4, 7}});
  e = Ent(VXEntDom);
  e.dom.rad = 2;
  VXMatrixSetTrans(&e.dom.modmat, 10, 0, 0);
  cases.push_back({"dome", e, true, {8, -2, -2}, {12, 2, 2}});
  e = Ent(VXEntCyl);
  // A negative length runs down from the origin, so z goes from -3 to 0 and the limits must be
  // sorted.
  e.cyl.rad = 1, e.cyl.len = -3, e.cyl.bang = 0, e.cyl.eang = 2 * std::numbers::pi_v<float>;
  cases.push_back({"cylinder", e, true, {-1, -1, -3}, {1, 1, 0}});
  e = Ent(VXEntWall);
  cases.push_back({"wall", e, false, {FLT_MAX, FLT_MAX, FLT_MAX}, {-FLT_MAX, -FLT_MAX, -FLT_MAX}});
  e = Ent(VXEntXref);
  // A reference drawing reports success with an empty box, while a wall reports failure with the
  // same box. A caller must therefore not take success as proof that the box holds a point.
  cases.push_back({"reference drawing", e, true, {FLT_MAX, FLT_MAX, FLT_MAX}, {-FLT_MAX, -FLT_MAX, -FLT_MAX}});
  for (const Case& k : cases) {
    TVec3 mn, mx;
    EXPECT_EQ(VXEntExtent(&k.e, &mn, &mx, f) != 0, k.ok) << k.what;
    // Taken apart by value: the points are packed, their reals unaligned.
    const float a[3] = {mn.x, mn.y, mn.z}, b[3] = {mx.x, mx.y, mx.z};
    const float wa[3] = {k.mn.x, k.mn.y, k.mn.z}, wb[3] = {k.mx.x, k.mx.y, k.mx.z};
    for (int i = 0; i < 3; ++i) {
      // The relative part matters for FLT_MAX, where a fixed tolerance would be lost in rounding;
      // the 1e-3 covers the expected values given to three decimals.
      EXPECT_NEAR(a[i], wa[i], std::fabs(wa[i]) * 1e-6 + 1e-3) << k.what << " min " << i;
      EXPECT_NEAR(b[i], wb[i], std::fabs(wb[i]) * 1e-6 + 1e-3) << k.what << " max " << i;
    }
  }

  // Polylines: vertices at negative x, and none at all.
  VXEntRec pl = Ent(VXEntPln);
  pl.pln.base = 2, pl.pln.hite = 1;
  Add(pl);
  TVec3 mn, mx;
  ASSERT_TRUE(VXEntExtent(&pl, &mn, &mx, f));
  EXPECT_EQ(mn.x, FLT_MAX);
  EXPECT_EQ(mx.y, -FLT_MAX);
  EXPECT_EQ(mn.z, 1.0f);
  EXPECT_EQ(mx.z, 2.0f);
  // With both x values negative, a maximum that started at 0 or at the tiny positive FLT_MIN would
  // stay there and not become -2.
  AddVertices(pl, {{-5, 1, 0}, {-2, 3, 0}});
  ASSERT_TRUE(VXEntExtent(&pl, &mn, &mx, f));
  EXPECT_EQ(mx.x, -2.0f);
  EXPECT_EQ(mn.x, -5.0f);
}

TEST_F(DrawdirEditing, SymbolBoxesFromTheirEntitiesNestedOnce) {
  // OUTER is created before INNER, which it refers to. A single pass in that order would take
  // INNER's box before it was made, so nested symbols have to be done first.
  TLglAddr outerAddr = VXSymCreate("OUTER", f), innerAddr = VXSymCreate("INNER", f);
  TLglAddr emptyAddr = VXSymCreate("EMPTY", f);
  VXSymRec inner, outer;
  ASSERT_TRUE(VXSymGet(&inner, innerAddr, f));
  VXEntRec l = Ent(VXEntLin);
  l.lin.pt1 = {2, 2, 0}, l.lin.pt2 = {4, 6, 1};
  ASSERT_FALSE(VXIsNil(VXEntAddNoLyr(&l, &inner.firstEnt, &inner.lastEnt, f)));
  ASSERT_TRUE(VXSymUpdate(&inner, f));
  // Two definitions that refer to each other: each is done once.
  ASSERT_FALSE(VXIsNil(VXSymCreate("A", f)));
  ASSERT_FALSE(VXIsNil(VXSymCreate("B", f)));
  for (const char* names : {"AB", "BA"}) {
    VXSymRec s;
    ASSERT_TRUE(VXSymFind(std::string(1, names[0]).c_str(), &s, f));
    VXEntRec r = Ent(VXEntSym);
    // References hold the symbol's name, so A can refer to B and B to A. Without a mark for
    // symbols already begun, working out such boxes would not end.
    r.sym.symname[0] = names[1], r.sym.symname[1] = 0;
    ASSERT_FALSE(VXIsNil(VXEntAddNoLyr(&r, &s.firstEnt, &s.lastEnt, f)));
    ASSERT_TRUE(VXSymUpdate(&s, f));
  }
  ASSERT_TRUE(VXSymGet(&outer, outerAddr, f));
  VXEntRec ref = Ent(VXEntSym);
  std::strcpy(ref.sym.symname, "INNER");
  VXMatrixSetTrans(&ref.sym.modmat, 100, 0, 0);
  ASSERT_FALSE(VXIsNil(VXEntAddNoLyr(&ref, &outer.firstEnt, &outer.lastEnt, f)));
  ASSERT_TRUE(VXSymUpdate(&outer, f));
  VXSymRec empty;
  ASSERT_TRUE(VXSymGet(&empty, emptyAddr, f));
  // A box that no entity could give is stored in the empty symbol. Finding it unchanged shows that
  // a symbol without entities keeps its box and is not reset.
  empty.min[0] = -7, empty.max[0] = 7;
  ASSERT_TRUE(VXSymUpdate(&empty, f));

  VXAllSymUpdateExtents(f);
  ASSERT_TRUE(VXSymGet(&inner, innerAddr, f));
  EXPECT_EQ(inner.min[0], 2.0f);  // the origin is not held: the box starts empty
  EXPECT_EQ(inner.max[1], 6.0f);
  ASSERT_TRUE(VXSymGet(&outer, outerAddr, f));
  // INNER's box runs from 2 to 4 in x and the reference shifts it by 100, giving 102 to 104; z is
  // not shifted and stays at most 1.
  EXPECT_EQ(outer.min[0], 102.0f);
  EXPECT_EQ(outer.max[0], 104.0f);
  EXPECT_EQ(outer.max[2], 1.0f);
  ASSERT_TRUE(VXSymGet(&empty, emptyAddr, f));
  EXPECT_EQ(empty.min[0], -7.0f);
  EXPECT_EQ(empty.max[0], 7.0f);
  EXPECT_EQ(LastError(), 0);
}

// ---- Transform, move, enlarge -------------------------------------------------

TEST_F(DrawdirEditing, TransformableKinds) {
  for (int kind = 1; kind <= 37; ++kind) {
    VXEntRec e;
    std::memset(&e, 0, sizeof e);
    // The kind is set by hand on a zeroed record, without VXEntInit, so the answer depends on the
    // number alone. Kinds answered with false may still be moved: the next test moves lines and
    // circles, kinds 1 and 2.
    e.kind = kind;
    bool expected = kind == 4 || kind == 5 || kind == 8 || (kind >= 11 && kind <= 14) ||
                    (kind >= 16 && kind <= 24) || kind == 26 || kind == 28 || (kind >= 31 && kind <= 34);
    EXPECT_EQ(VXEntTransformable(&e) != 0, expected) << kind;
  }
}

TEST_F(DrawdirEditing, MovesByKind) {
  TVec3 v{1, 2, 3};
  VXEntRec l = Ent(VXEntLin);
  l.lin.pt1 = {0, 0, 0}, l.lin.pt2 = {10, 0, 0};
  Add(l);
  TMat4 m;
  VXMatrixSetTrans(&m, 1, 2, 3);
  EXPECT_FALSE(VXEntTransform(&l, f, &m));  // a 2D line is not transformed
  ASSERT_TRUE(VXEntMove(&l, f, &v));
  VXEntRec r = Read(l.own);
  EXPECT_EQ(r.lin.pt1.z, 3.0f);
  EXPECT_EQ(r.lin.pt2.x, 11.0f);
  EXPECT_EQ(r.lin.pt2.y, 2.0f);

  VXEntRec c = Ent(VXEntCrc);
  // A circle takes its height from base and hite, so the z part of the move goes there: 0 becomes
  // 3 and 10 becomes 13.
  c.crc.Center = {5, 5, 7}, c.crc.base = 0, c.crc.hite = 10;
  Add(c);
  ASSERT_TRUE(VXEntMove(&c, f, &v));
  r = Read(c.own);
  EXPECT_EQ(r.crc.Center.x, 6.0f);
  EXPECT_EQ(r.crc.Center.y, 7.0f);
  EXPECT_EQ(r.crc.base, 3.0f);
  EXPECT_EQ(r.crc.hite, 13.0f);

  // A polygon's holes go along; a marker through the transform.
  VXEntRec ply = Ent(VXEntPly);
  ply.ply.npnts = 3;
  ply.ply.poly[1] = {4, 0, 0};
  Add(ply);
  VXEntRec hole = Ent(VXEntVod);
  hole.ply.npnts = 1;
  ASSERT_TRUE(VXVoidAdd(&ply, &hole, f));
  const TVec3 h0 = Read(hole.own).ply.poly[0];
  ASSERT_TRUE(VXEntMove(&ply, f, &v));
  EXPECT_EQ(Val(Read(ply.own).ply.poly[1].x), 5.0f);
  EXPECT_EQ(Val(Read(hole.own).ply.poly[0].z), h0.z + 3);

  // A wall takes its opening and junction along; a wall dimension stays.
  TLglAddr opening;
  VXEntRec w = Wall(&opening);
  ASSERT_TRUE(VXEntMove(&w, f, &v));
  VXEntRec wr = Read(w.own), o = Read(opening);
  EXPECT_FLOAT_EQ(wr.wall.Bound.Base, 3.0f);
  EXPECT_FLOAT_EQ(o.wopen.Bound.Back, wr.wall.Bound.Back + 10);
  EXPECT_FLOAT_EQ(o.wopen.Bound.Axis, wr.wall.Bound.Axis);
  // Wall adds the opening first and the junction second, so the opening's next link leads to the
  // junction.
  VXEntRec j = Read(o.next);
  EXPECT_FLOAT_EQ(j.junc.Surf.Base, 3.0f);
  VXEntRec wd = Ent(VXEntWallDim);
  Add(wd);
  EXPECT_FALSE(VXEntMove(&wd, f, &v));

  // A polyline's vertices are moved in the file.
  VXEntRec pl = Ent(VXEntPln);
  Add(pl);
  AddVertices(pl, {{1, 1, 1}});
  ASSERT_TRUE(VXEntMove(&pl, f, &v));
  VXPolyvertRec pv;
  ASSERT_TRUE(VXPolyvertGet(&pv, pl.pln.firstVert, f));
  EXPECT_EQ(pv.point.x, 2.0f);
  EXPECT_EQ(pv.point.z, 4.0f);
}

TEST_F(DrawdirEditing, ArcsUnderMirrorAndFullCircles) {
  TMat4 mirror;
  VXMatrixSetScale(&mirror, -1, 1, 1);  // about the y axis
  VXEntRec a = Ent(VXEntArc);
  // The mirror turns an angle t into 180 - t degrees: the start 0 becomes 180 and the end 90 stays
  // 90. A counterclockwise arc from 180 to 90 would cover the other three quarters, so the ends
  // must change places.
  a.arc.Center = {10, 0, 0}, a.arc.Radius = 5, a.arc.Startang = 0, a.arc.Endang = std::numbers::pi_v<float> / 2, a.arc.CCW = 1;
  Add(a);
  ASSERT_TRUE(VXEntTransform(&a, f, &mirror));
  VXEntRec r = Read(a.own);
  EXPECT_NEAR(r.arc.Center.x, -10, 1e-4);
  EXPECT_NEAR(r.arc.Radius, 5, 1e-4);
  EXPECT_NEAR(r.arc.Startang, std::numbers::pi_v<float> / 2, 1e-4);  // exchanged: the image runs from 90 to 180 degrees
  EXPECT_NEAR(r.arc.Endang, std::numbers::pi_v<float>, 1e-4);
  EXPECT_GE(r.arc.Startang, 0);
  EXPECT_LT(r.arc.Startang, 2 * std::numbers::pi_v<float>);

  // A full circle keeps its radius (never a bulge of tan(pi/2)).
  VXEntRec c = Ent(VXEntArc);
  c.arc.Center = {1, 1, 0}, c.arc.Radius = 3, c.arc.Startang = 0, c.arc.Endang = 2 * std::numbers::pi_v<float>;
  Add(c);
  TMat4 m;
  VXMatrixSetScale(&m, 2, 2, 1);
  // The shift comes after the scaling: the centre x is 1 · 2 + 5 = 7. In the other order it would
  // be (1 + 5) · 2 = 12.
  VXMatrixCatTrans(&m, 5, 0, 0);
  ASSERT_TRUE(VXEntTransform(&c, f, &m));
  r = Read(c.own);
  EXPECT_NEAR(r.arc.Center.x, 7, 1e-4);
  EXPECT_NEAR(r.arc.Center.y, 2, 1e-4);
  EXPECT_NEAR(r.arc.Radius, 6, 1e-4);
  // Both ends of a full circle are the same point, so angles worked out anew from the ends would
  // give a sweep of 0. The sweep must stay a full turn.
  EXPECT_NEAR(r.arc.Endang - r.arc.Startang, 2 * std::numbers::pi_v<float>, 1e-4);
  EXPECT_TRUE(std::isfinite(r.arc.Radius));
}

TEST_F(DrawdirEditing, EnlargeAboutACentre) {
  VXEntRec l = Ent(VXEntLin);
  l.lin.pt1 = {10, 0, 0}, l.lin.pt2 = {20, 0, 0};
  // The line was not stored; the result is read from the record itself. The centre stays put and
  // distances from it grow: 10 + (20 - 10) · 2 = 30.
  ASSERT_TRUE(VXEntEnlarge(&l, f, TVec3{10, 0, 0}, TVec3{2, 2, 2}));
  EXPECT_EQ(l.lin.pt1.x, 10.0f);
  EXPECT_EQ(l.lin.pt2.x, 30.0f);

  VXEntRec c = Ent(VXEntCrc);
  c.crc.Center = {1, 1, 0}, c.crc.Radius = 4;
  // A circle stays a circle under unequal factors: the radius takes the x factor, 4 · 2 = 8, while
  // the centre is scaled by 2 in x and 3 in y.
  ASSERT_TRUE(VXEntEnlarge(&c, f, TVec3{0, 0, 0}, TVec3{2, 3, 1}));
  EXPECT_EQ(c.crc.Radius, 8.0f);
  EXPECT_EQ(c.crc.Center.x, 2.0f);
  EXPECT_EQ(c.crc.Center.y, 3.0f);

  VXEntRec d = Ent(VXEntDim);
  d.dim.dmtxtsz = 10;
  d.dim.dmman = 1;
  // The text size grows by 3, the mean of the x and y factors 2 and 4, from 10 to 30. The set
  // dmman is cleared by the enlargement.
  ASSERT_TRUE(VXEntEnlarge(&d, f, TVec3{0, 0, 0}, TVec3{2, 4, 1}));
  EXPECT_EQ(d.dim.dmtxtsz, 30.0f);
  EXPECT_EQ(d.dim.dmman, 0);

  VXEntRec wd = Ent(VXEntWallDim);
  EXPECT_FALSE(VXEntEnlarge(&wd, f, TVec3{0, 0, 0}, TVec3{2, 2, 2}));

  // A polyline's vertices and its void chain's polylines are stored at once.
  VXEntRec pl = Ent(VXEntPln);
  Add(pl);
  AddVertices(pl, {{1, 2, 3}});
  VXEntRec hole = Ent(VXEntPln);
  hole.pln.hite = 1;
  ASSERT_FALSE(VXIsNil(VXEntAddNoLyr(&hole, &pl.pln.firstHole, &pl.pln.lastHole, f)));
  ASSERT_TRUE(VXEntUpdate(&pl, f));
  // The z factor 5 differs from the plan factors, to show that it reaches the vertex height, 3 · 5
  // = 15, and the hite of the hole, 1 · 5 = 5.
  ASSERT_TRUE(VXEntEnlarge(&pl, f, TVec3{0, 0, 0}, TVec3{2, 2, 5}));
  VXPolyvertRec v;
  ASSERT_TRUE(VXPolyvertGet(&v, pl.pln.firstVert, f));
  EXPECT_EQ(v.point.x, 2.0f);
  EXPECT_EQ(v.point.z, 15.0f);
  EXPECT_EQ(Read(hole.own).pln.hite, 5.0f);

  // Other kinds scale about the centre through the transform.
  VXEntRec mk = Ent(VXEntMrk);
  mk.mrk.mrkpnt = {3, 3, 3};
  Add(mk);
  // Each axis has its own factor about the centre 1: 1 + 2 · 2 = 5, 1 + 2 · 3 = 7 and 1 + 2 · 4 =
  // 9.
  ASSERT_TRUE(VXEntEnlarge(&mk, f, TVec3{1, 1, 1}, TVec3{2, 3, 4}));
  EXPECT_EQ(Read(mk.own).mrk.mrkpnt.x, 5.0f);
  EXPECT_EQ(Read(mk.own).mrk.mrkpnt.y, 7.0f);
  EXPECT_EQ(Read(mk.own).mrk.mrkpnt.z, 9.0f);
}

// Every kind moved by (1, 2, 3) and read back: the point that shows the
// move, and whether it moves in plan only; kinds without a move say false.
TEST_F(DrawdirEditing, EveryKindMovedAndReadBack) {
  // The probe picks a point that must follow the move. Kinds placed by a matrix are probed at
  // m[12] to m[14], its translation; flat kinds take x and y from a point and z from base or hite.
  struct Case {
    int kind;
    TVec3 (*probe)(const VXEntRec&);
    bool plan;  // x and y only
  };
  const Case cases[] = {
      {1, [](const VXEntRec& e) { return e.lin.pt1; }, false},
      {2, [](const VXEntRec& e) { return TVec3{e.crc.Center.x, e.crc.Center.y, e.crc.base}; }, false},
      {3, [](const VXEntRec& e) { return TVec3{e.bez.control[0].x, e.bez.control[0].y, e.bez.base}; }, false},
      {4, [](const VXEntRec& e) { return TVec3{e.arc.Center.x, e.arc.Center.y, e.arc.base}; }, false},
      {5, [](const VXEntRec& e) { return e.mrk.mrkpnt; }, false},
      {6, [](const VXEntRec& e) { return TVec3{e.ell.cent.x, e.ell.cent.y, e.ell.base}; }, false},
      {7, [](const VXEntRec& e) { return TVec3{e.txt.start.x, e.txt.start.y, e.txt.base}; }, false},
      {8, [](const VXEntRec& e) { return e.lin.pt2; }, false},
      {9, [](const VXEntRec& e) { return TVec3{e.bez.control[1].x, e.bez.control[1].y, e.bez.hite}; }, false},
      {10, [](const VXEntRec& e) { return TVec3{e.dim.dmtxtpt.x, e.dim.dmtxtpt.y, e.dim.base}; }, false},
      {12, [](const VXEntRec& e) { return TVec3{e.xref.modmat.m[12], e.xref.modmat.m[13], e.xref.modmat.m[14]}; }, false},
      {13, [](const VXEntRec& e) { return TVec3{e.ar3.modmat.m[12], e.ar3.modmat.m[13], e.ar3.modmat.m[14]}; }, false},
      {14, [](const VXEntRec& e) { return e.ply.poly[0]; }, false},
      {15, [](const VXEntRec& e) { return e.prp.strt; }, false},
      {16, [](const VXEntRec& e) { return TVec3{e.cyl.modmat.m[12], e.cyl.modmat.m[13], e.cyl.modmat.m[14]}; }, false},
      {17, [](const VXEntRec& e) { return TVec3{e.con.modmat.m[12], e.con.modmat.m[13], e.con.modmat.m[14]}; }, false},
      {18, [](const VXEntRec& e) { return e.cnt.cknot[0]; }, false},
      {19, [](const VXEntRec& e) { return TVec3{e.tor.modmat.m[12], e.tor.modmat.m[13], e.tor.modmat.m[14]}; }, false},
      {20, [](const VXEntRec& e) { return TVec3{e.dom.modmat.m[12], e.dom.modmat.m[13], e.dom.modmat.m[14]}; }, false},
      {21, [](const VXEntRec& e) { return e.srf.bez[5]; }, false},
      {22, [](const VXEntRec& e) { return e.blk.spnt4; }, false},
      {23, [](const VXEntRec& e) { return e.ply.poly[1]; }, false},
      {24, [](const VXEntRec& e) { return TVec3{e.trn.modmat.m[12], e.trn.modmat.m[13], e.trn.modmat.m[14]}; }, false},
      {26, [](const VXEntRec& e) { return TVec3{e.rev.modmat.m[12], e.rev.modmat.m[13], e.rev.modmat.m[14]}; }, false},
      {28, [](const VXEntRec& e) { return e.ply.poly[0]; }, false},
      {31, [](const VXEntRec& e) { return e.lin.pt2; }, false},
      {33, [](const VXEntRec& e) { return TVec3{e.wopen.Bound.Axis, e.wopen.Bound.Back, e.wopen.Bound.Base}; }, false},
      {34, [](const VXEntRec& e) { return TVec3{e.junc.Surf.Axis, e.junc.Surf.Back, e.junc.Surf.Base}; }, false},
  };
  const TVec3 v{1, 2, 3};
  for (const Case& k : cases) {
    VXEntRec e = Ent(k.kind);
    // Kinds with a variable number of points need a count that takes in the probed point, such as
    // control[1] or poly[1].
    if (k.kind == VXEntBez || k.kind == VXEntBsp) e.bez.num = 2;
    if (k.kind == VXEntPly || k.kind == VXEntSlb || k.kind == VXEntVod) e.ply.npnts = 3;
    if (k.kind == VXEntCnt) e.cnt.cnpnt = 2;
    if (k.kind == VXEntWallOpen || k.kind == VXEntWallJunc) {
      // Normal (1, 0): world x runs across the wall, world y along it.
      TWaCo& w = k.kind == VXEntWallOpen ? e.wopen.Bound : e.junc.Surf;
      // With this normal, a move by (1, 2, 3) adds 1 to Axis, 2 to Back and 3 to Base, so the
      // probe can return these three as if they were x, y and z.
      w = TWaCo{0, 1, 0, 5, 10, 0, 20, 0, 1, 0};
      if (k.kind == VXEntWallJunc) e.junc.Bound = w;
    }
    if (k.kind == VXEntWallOpen || k.kind == VXEntWallJunc) {
      TLglAddr first = kNilAddr, last = kNilAddr;
      // Openings and junctions belong in a wall's child chain and not in the layer, so they are
      // stored in a chain with local ends.
      ASSERT_FALSE(VXIsNil(VXEntAddNoLyr(&e, &first, &last, f))) << k.kind;
    } else {
      Add(e);
    }
    const TVec3 before = k.probe(Read(e.own));
    ASSERT_TRUE(VXEntMove(&e, f, &v)) << k.kind;
    const TVec3 after = k.probe(Read(e.own));
    // Differences are compared, not positions, as the start values come from VXEntInit and need
    // not be zero.
    EXPECT_FLOAT_EQ(after.x - before.x, 1) << k.kind;
    EXPECT_FLOAT_EQ(after.y - before.y, 2) << k.kind;
    EXPECT_FLOAT_EQ(after.z - before.z, k.plan ? 0 : 3) << k.kind;
  }
  // Kinds that are not moved.
  for (int kind : {int(VXEntWallDim), int(VXEntWallRoof), int(VXEntDimLink)}) {
    VXEntRec e = Ent(kind);
    // Stored first, so that the refusal comes from the kind and not from an entity without an
    // address.
    Add(e);
    EXPECT_FALSE(VXEntMove(&e, f, &v)) << kind;
  }
}

}  // namespace
