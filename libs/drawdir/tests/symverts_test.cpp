// Polyline vertices and bulge arcs; symbol definitions and symbols brought
// in from their symbol files.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "libs/drawdir/tests/recfixture.h"
#include "libs/vxformat/entity.h"

namespace {

using DrawdirVertices = RecordTest;
using DrawdirSymbols = RecordTest;

// Links the points in the order given into a list that VXFreePolyvertList can release, so each
// node comes from VXAlloc. The caller owns the list and frees it after adding it to a drawing. An
// empty list of points gives a null head.
VXPolyvertNode* Nodes(std::initializer_list<TVec3> pts) {
  VXPolyvertNode* head = nullptr;
  VXPolyvertNode* tail = nullptr;
  for (TVec3 p : pts) {
    auto* n = static_cast<VXPolyvertNode*>(VXAlloc(sizeof(VXPolyvertNode)));
    // Zeroing leaves the last node's next null, which ends a walk of the list, and keeps unset
    // fields from reaching the file as garbage.
    std::memset(n, 0, sizeof *n);
    n->point = p;
    // On the first pass tail is still null, so this node has no predecessor and becomes the head;
    // later nodes are hung on the tail's next.
    n->prev = tail;
    (tail ? tail->next : head) = n;
    tail = n;
  }
  return head;
}

// Stores the same four-cornered square once open and once closed, then reads it back as single
// vertices and as a list.
TEST_F(DrawdirVertices, ListsOfOpenAndClosedOutlines) {
  for (int closed = 0; closed < 2; ++closed) {
    VXEntRec p;
    VXEntInit(&p, VXEntPln);
    p.pln.pclos = uint8_t(closed);
    ASSERT_FALSE(VXIsNil(VXEntAdd(&p, f)));
    VXPolyvertNode* in = Nodes({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    EXPECT_EQ(VXAddPolyvertList(in, &p, f), 4);
    VXFreePolyvertList(&in);
    // Freeing also clears the caller's pointer, so the variable can't be used to reach released
    // nodes.
    EXPECT_EQ(in, nullptr);
    VXEntRec back;
    // Read back by address, so the chain's start comes from the entity as stored and not from the
    // record in memory.
    ASSERT_TRUE(VXEntGet(&back, p.own, f));
    VXPolyvertRec first;
    ASSERT_EQ(VXPolyvertGet(&first, back.pln.firstVert, f), 1);
    EXPECT_TRUE(VXIsNil(first.prev));
    EXPECT_EQ(first.last, 0);

    VXPolyvertNode* list = nullptr;
    ASSERT_EQ(VXGetPolyvertList(&list, back, f), 4);
    const VXPolyvertNode* n = list;
    // nextPoint holds the end of the segment that starts at the node: for (0,0) that is (10,0).
    EXPECT_EQ(n->nextPoint.x, 10.0f);
    while (n->next) n = n->next;
    EXPECT_EQ(n->last, 1);
    // The last node points back to the start when closed, else to itself.
    EXPECT_EQ(n->nextPoint.y, closed ? 0.0f : 10.0f) << closed;
    // x is 0 in both cases, since the first corner (0,0) and the last (0,10) share it; the y above
    // is what tells closed from open.
    EXPECT_EQ(n->nextPoint.x, 0.0f);
    VXFreePolyvertList(&list);
  }
  // A null list may be freed, and an entity without vertices, such as a line, answers 0.
  VXPolyvertNode* none = nullptr;
  VXFreePolyvertList(&none);
  VXEntRec line;
  VXEntInit(&line, VXEntLin);
  EXPECT_EQ(VXGetPolyvertList(&none, line, f), 0);

  // A surface of revolution with close mode 1 is open.
  VXEntRec rev;
  VXEntInit(&rev, VXEntRev);
  rev.rev.typ = 1;
  VXEntAdd(&rev, f);
  VXPolyvertNode* in = Nodes({{1, 0, 0}, {2, 0, 5}});
  EXPECT_EQ(VXAddPolyvertList(in, &rev, f), 2);
  VXFreePolyvertList(&in);
  VXPolyvertNode* list = nullptr;
  ASSERT_EQ(VXGetPolyvertList(&list, rev, f), 2);
  // Being open, the last node (2,0,5) points to itself and gives x 2; a closed outline would give
  // the first point's x, 1.
  EXPECT_EQ(list->next->nextPoint.x, 2.0f);
  VXFreePolyvertList(&list);
}

TEST_F(DrawdirVertices, ALoopingChainGivesNoList) {
  VXEntRec p;
  VXEntInit(&p, VXEntPln);
  VXEntAdd(&p, f);
  VXPolyvertNode* in = Nodes({{0, 0, 0}, {1, 0, 0}});
  VXAddPolyvertList(in, &p, f);
  VXFreePolyvertList(&in);
  VXPolyvertRec last;
  ASSERT_EQ(VXPolyvertGet(&last, p.pln.lastVert, f), 1);
  // The damage is made in the raw chunk because adding vertices through the library would link
  // them properly.
  TChunk c = Chunk(last.own);
  VXPutEntrySWLglAddr(&c, 1, p.pln.firstVert);  // the last leads back to the first
  PutChunk(last.own, c);
  VXPolyvertNode* list = nullptr;
  // A chain that loops is refused whole: the count is 0 and the list null, so there is no partial
  // list to free.
  EXPECT_EQ(VXGetPolyvertList(&list, p, f), 0);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(LastError(), 40);
}

// The chain's ends are held in two local variables here instead of in an entity; VXPolyvertAdd
// updates both through the pointers.
TEST_F(DrawdirVertices, SingleVerticesKeepTheirStoredLinks) {
  TLglAddr first = kNilAddr, last = kNilAddr;
  VXPolyvertRec v;
  VXPolyvertInit(&v);
  v.point = TVec3{1, 2, 3};
  ASSERT_TRUE(VXPolyvertAdd(&v, &first, &last, f));
  // With a single vertex both ends name the same record, and it has no neighbours.
  EXPECT_TRUE(VXLglAddrEqual(first, last));
  EXPECT_TRUE(VXIsNil(v.next) && VXIsNil(v.prev));
  VXPolyvertRec w;
  VXPolyvertInit(&w);
  w.kind = 1;
  w.bulge = 0.5f;
  ASSERT_TRUE(VXPolyvertAdd(&w, &first, &last, f));
  // v dates from before w was added, so its links are out of date. An update must change the point
  // but keep the link in the file, or w would be cut off the chain.
  v.next = kNilAddr;
  v.point.x = 9;
  ASSERT_TRUE(VXPolyvertUpdate(&v, f));
  // The update also puts the stored link into the caller's record.
  EXPECT_TRUE(VXLglAddrEqual(v.next, w.own));
  VXPolyvertRec r;
  ASSERT_EQ(VXPolyvertGet(&r, first, f), 1);
  EXPECT_EQ(r.point.x, 9.0f);
  ASSERT_EQ(VXPolyvertGet(&r, last, f), 1);
  EXPECT_EQ(r.kind, 1);
  EXPECT_EQ(r.bulge, 0.5f);
  EXPECT_EQ(r.last, 1);
  EXPECT_EQ(VXPolyvertGet(&r, kNilAddr, f), 0);
}

TEST_F(DrawdirVertices, BulgeArcs) {
  TVec3 c, s, e;
  float b1, b2, r, bulge;
  VXBool ccw;
  // The bulge is the tangent of a quarter of the arc's angle, so 1 means a half circle. From (0,0)
  // to (2,0) the chord is a diameter: centre (1,0), radius 1, anticlockwise because the bulge is
  // positive.
  VXBulgeToArc(0, 0, 0, 2, 0, 0, 1.0f, &c, &b1, &b2, &r, &ccw);
  EXPECT_NEAR(c.x, 1, 1e-6);
  EXPECT_NEAR(c.y, 0, 1e-6);
  EXPECT_NEAR(r, 1, 1e-6);
  EXPECT_TRUE(ccw);
  // A straight segment: the midpoint and no radius.
  VXBulgeToArc(0, 0, 4, 2, 2, 0, 0.0f, &c, &b1, &b2, &r, &ccw);
  EXPECT_EQ(c.x, 1.0f);
  EXPECT_EQ(c.y, 1.0f);
  // The height is taken from the first point, 4, not averaged with the second point's 0.
  EXPECT_EQ(c.z, 4.0f);
  EXPECT_EQ(r, 0.0f);
  EXPECT_FALSE(ccw);

  // Half a turn from angle 0 at radius 5 runs from (5,0) to (-5,0), and tan(pi / 4) gives the
  // bulge 1.
  VXArcToBulge(0, 0, 0, 0, 3.1415926f, 5, 1, &s, &e, &bulge);
  EXPECT_NEAR(bulge, 1.0f, 1e-5);
  EXPECT_NEAR(s.x, 5, 1e-5);
  EXPECT_NEAR(e.x, -5, 1e-4);
  // The other direction is also half a turn, so the size stays 1 and just the sign changes.
  VXArcToBulge(0, 0, 0, 0, 3.1415926f, 5, 0, &s, &e, &bulge);
  EXPECT_NEAR(bulge, -1.0f, 1e-5);
}

// A symbol file in the installation folder holding a slab with two holes
// and an attribute, and a polyline of three vertices.
void MakeDoor(const std::string& path) {
  int32_t s = VXOpenSm3(path.c_str(), 10);
  // ASSERT macros need a function returning void; a failure here ends this helper, while the
  // calling test goes on.
  ASSERT_GE(s, 0);
  VXEntRec slab;
  VXEntInit(&slab, VXEntSlb);
  slab.ply.npnts = 3;
  // The slab goes in first, because its holes and its attribute are attached to the stored record.
  ASSERT_FALSE(VXIsNil(VXEntAdd(&slab, s)));
  for (int i = 0; i < 2; ++i) {
    VXEntRec hole;
    VXVoidInit(&slab, &hole);
    ASSERT_TRUE(VXVoidAdd(&slab, &hole, s));
  }
  VXAtrRec a;
  VXAtrInit(&a, 2);
  std::strcpy(a.name, "MAKER");
  std::strcpy(a.s.str, "joinery");
  ASSERT_TRUE(VXAtrAdd2Ent(&slab, &a, s));
  VXEntRec pl;
  VXEntInit(&pl, VXEntPln);
  VXEntAdd(&pl, s);
  VXPolyvertNode* n = Nodes({{0, 0, 0}, {5, 0, 0}, {5, 5, 0}});
  EXPECT_EQ(VXAddPolyvertList(n, &pl, s), 3);
  VXFreePolyvertList(&n);
  ASSERT_TRUE(VXSetSymbolExtents(-1, -2, 0, 3, 4, 5, s));
  ASSERT_TRUE(VXCloseSm3(s));
}

TEST_F(DrawdirSymbols, CreateFindAndUpdate) {
  TLglAddr a = VXSymCreate("DOOR", f);
  ASSERT_FALSE(VXIsNil(a));
  // Creating a name that exists returns its address and adds nothing, which is why the count below
  // is 2 after three calls.
  EXPECT_TRUE(VXLglAddrEqual(VXSymCreate("DOOR", f), a));
  TLglAddr b = VXSymCreate("window", f);
  VXVx3Info h;
  ASSERT_TRUE(VXGetVx3Info(&h, f));
  EXPECT_EQ(h.symCount, 2);
  EXPECT_TRUE(VXLglAddrEqual(VXSymFirst(f), a));
  VXSymRec s;
  ASSERT_TRUE(VXSymFind("door", &s, f));
  EXPECT_TRUE(VXLglAddrEqual(s.own, a));
  EXPECT_TRUE(VXLglAddrEqual(VXSymNext(&s), b));
  // Case is ignored but the whole name must match: the beginning of a name finds nothing.
  EXPECT_FALSE(VXSymFind("doo", &s, f));

  // A new name, rewritten in place.
  ASSERT_TRUE(VXSymFind("WINDOW", &s, f));
  std::strcpy(s.name, "WINDOW2");
  s.updated = 1;
  ASSERT_TRUE(VXSymUpdate(&s, f));
  ASSERT_TRUE(VXSymFind("window2", &s, f));
  EXPECT_TRUE(VXLglAddrEqual(s.own, b));
  ASSERT_TRUE(VXSymClearReferences(f));
  // s still holds updated = 1 in memory, so the record is read again to see the cleared mark.
  ASSERT_TRUE(VXSymGet(&s, b, f));
  EXPECT_EQ(s.updated, 0);

  VXAtrRec atr;
  VXAtrInit(&atr, 0);
  std::strcpy(atr.name, "SYMBOL_URL");
  ASSERT_TRUE(VXAtrAdd2Sym(&s, &atr, f));
  // Unlike the symbol search, this one succeeds with just the beginning of the stored name
  // SYMBOL_URL.
  ASSERT_TRUE(VXAtrSymFind(&s, "SYMBOL", &atr, f));

  std::string longName(64, 'n');
  EXPECT_TRUE(VXIsNil(VXSymCreate(longName.c_str(), f)));
  EXPECT_EQ(LastError(), 42);
  EXPECT_TRUE(VXIsNil(VXSymAdd(longName.c_str(), f)));
  EXPECT_EQ(LastError(), 42);
  // Dropping one character leaves 63, the longest name accepted; 64 are refused by both calls
  // above.
  EXPECT_FALSE(VXIsNil(VXSymCreate(longName.substr(1).c_str(), f)));
}

// A search by name answers what a walk of the chain answers after every
// change: created, renamed (also onto a name in use: the first in the
// chain is found), deleted, the chain's ends set from outside, and another
// drawing opened under the same file number.
TEST_F(DrawdirSymbols, SearchesByNameFollowEveryChange) {
  // Gives the address found, or nil. It uses the fixture's current f at each call, so it also
  // serves the drawing opened later.
  auto found = [&](const char* name) {
    VXSymRec s;
    return VXSymFind(name, &s, f) ? s.own : kNilAddr;
  };
  std::vector<TLglAddr> at;
  for (const char* name : {"DOOR", "WINDOW", "STAIR", "LIFT"}) at.push_back(VXSymCreate(name, f));
  EXPECT_TRUE(VXLglAddrEqual(found("stair"), at[2]));
  EXPECT_TRUE(VXIsNil(found("RAMP")));
  const TLglAddr ramp = VXSymCreate("RAMP", f);
  EXPECT_TRUE(VXLglAddrEqual(found("ramp"), ramp));

  VXSymRec s;
  ASSERT_TRUE(VXSymGet(&s, at[1], f));
  std::strcpy(s.name, "PANE");
  ASSERT_TRUE(VXSymUpdate(&s, f));
  EXPECT_TRUE(VXIsNil(found("WINDOW")));
  EXPECT_TRUE(VXLglAddrEqual(found("pane"), at[1]));
  ASSERT_TRUE(VXSymGet(&s, at[3], f));
  // Now at[0] and at[3] share a name apart from case. at[0] comes earlier in the chain and is
  // found until it is deleted.
  std::strcpy(s.name, "door");
  ASSERT_TRUE(VXSymUpdate(&s, f));
  EXPECT_TRUE(VXLglAddrEqual(found("DOOR"), at[0]));
  EXPECT_TRUE(VXIsNil(found("LIFT")));

  ASSERT_TRUE(VXSymGet(&s, at[0], f));
  ASSERT_TRUE(VXSymDelete(&s, f));
  EXPECT_TRUE(VXLglAddrEqual(found("DOOR"), at[3]));  // the other of the name
  EXPECT_TRUE(VXLglAddrEqual(found("STAIR"), at[2]));

  VXVx3Info h;
  ASSERT_TRUE(VXGetVx3Info(&h, f));
  // The symbol records stay in the file while the header forgets them, so putting this copy back
  // makes the whole chain reachable again.
  const VXVx3Info kept = h;
  VXSetNil(&h.firstSym);
  VXSetNil(&h.lastSym);
  h.symCount = 0;
  ASSERT_TRUE(VXPutVx3Info(&h, f));
  EXPECT_TRUE(VXIsNil(found("STAIR")));
  ASSERT_TRUE(VXPutVx3Info(&kept, f));
  EXPECT_TRUE(VXLglAddrEqual(found("STAIR"), at[2]));

  ASSERT_TRUE(VXCloseVx3(f));
  WriteBytes(Path("e.vx6"), MakeDrawing());
  f = VXOpenVx3(Path("e.vx6").c_str(), 4);
  ASSERT_GE(f, 0);
  // An answer remembered from the first drawing would show up here, as that one did have a STAIR.
  EXPECT_TRUE(VXIsNil(found("STAIR")));
  const TLglAddr stair = VXSymCreate("STAIR", f);
  EXPECT_FALSE(VXIsNil(stair));
  EXPECT_TRUE(VXLglAddrEqual(found("stair"), stair));
}

TEST_F(DrawdirSymbols, BroughtInFromTheSymbolFile) {
  MakeDoor(Path("DOOR.sm6"));
  TLglAddr a = VXSymAdd("door", f);
  ASSERT_FALSE(VXIsNil(a)) << LastError();
  EXPECT_TRUE(VXLglAddrEqual(VXSymAdd("DOOR", f), a));  // already there
  VXSymRec s;
  ASSERT_TRUE(VXSymGet(&s, a, f));
  EXPECT_EQ(s.min[1], -2.0f);
  EXPECT_EQ(s.max[2], 5.0f);
  // Just the slab and the polyline count as entities; the two holes hang on the slab.
  EXPECT_EQ(s.entCount, 2);
  VXEntRec slab;
  ASSERT_TRUE(VXEntGet(&slab, s.firstEnt, f));
  EXPECT_EQ(slab.kind, VXEntSlb);
  int holes = 0;
  for (TLglAddr h = slab.ply.firstHole; !VXIsNil(h); ++holes) {
    VXEntRec r;
    ASSERT_TRUE(VXEntGet(&r, h, f));
    // Moved on inside the body, since the next address is known once the hole has been read.
    h = r.next;
  }
  EXPECT_EQ(holes, 2);
  VXAtrRec atr;
  ASSERT_TRUE(VXAtrEntFind(&slab, "MAKER", &atr, f));
  EXPECT_STREQ(atr.s.str, "joinery");
  VXEntRec pl;
  // The entity after the slab is the polyline, so the holes are not part of the entity chain.
  ASSERT_TRUE(VXEntGet(&pl, slab.next, f));
  EXPECT_TRUE(VXLglAddrEqual(pl.own, s.lastEnt));
  VXPolyvertNode* list = nullptr;
  EXPECT_EQ(VXGetPolyvertList(&list, pl, f), 3);
  VXFreePolyvertList(&list);

  // A symbol reference brings its definition in when it is added.
  VXEntRec ref;
  VXEntInit(&ref, VXEntSym);
  std::strcpy(ref.sym.symname, "Door");
  ASSERT_FALSE(VXIsNil(VXEntAdd(&ref, f)));
  // The reference receives the address of the definition already present, not of a second import,
  // and below it keeps its own spelling of the name.
  EXPECT_TRUE(VXLglAddrEqual(ref.sym.symdef, a));
  VXEntRec back;
  ASSERT_TRUE(VXEntGet(&back, ref.own, f));
  EXPECT_STREQ(back.sym.symname, "Door");
}

TEST_F(DrawdirSymbols, FileNamesByVersionAndMissingFiles) {
  VXCloseVx3(f);
  WriteBytes(Path("old.vx6"), MakeDrawing(500));
  f = VXOpenVx3(Path("old.vx6").c_str(), 4);
  ASSERT_GE(f, 0);
  std::filesystem::create_directories(Path("lib"));
  MakeDoor(Path("lib/door.sm5"));
  // Counting closes and reopens the drawing, so f is passed by reference and may hold a new number
  // afterwards.
  int used = UsedChunksOf(f, "old.vx6");
  EXPECT_TRUE(VXIsNil(VXSymAdd("lib/missing", f)));
  EXPECT_EQ(LastError(), 43);
  // A symbol whose file is missing must not leave a chunk allocated for its definition.
  EXPECT_EQ(UsedChunksOf(f, "old.vx6"), used);
  EXPECT_FALSE(VXIsNil(VXSymAdd("lib/DOOR", f)));
  EXPECT_GT(UsedChunksOf(f, "old.vx6"), used);
  // By an absolute name, not in the installation folder (a symbol's name
  // holds 63 characters).
  ShortNames names(dir.path(), 63);
  EXPECT_FALSE(VXIsNil(VXSymAdd(names("lib/door").c_str(), f)));
  EXPECT_TRUE(VXIsNil(VXSymAdd("lib\\nothing", f)));
}

TEST_F(DrawdirSymbols, AFailedImportLeavesNothingBehind) {
  MakeDoor(Path("DOOR.sm6"));
  int32_t s = VXOpenSm3(Path("DOOR.sm6").c_str(), 7);
  ASSERT_GE(s, 0);
  // The slab ahead of the damaged polyline is left intact, so the import has good data to bring in
  // before it meets the bad address.
  VXEntRec slab;
  ASSERT_TRUE(VXEntGet(&slab, VXEntFirst(s), s));
  VXEntRec pl;
  ASSERT_TRUE(VXEntGet(&pl, slab.next, s));
  pl.firstAtr = MakeLglAddr(60, 32);  // the second entity's attribute lies beyond the file
  ASSERT_TRUE(VXEntUpdate1(&pl, s));
  ASSERT_TRUE(VXCloseSm3(s));
  int used = UsedChunks();
  EXPECT_TRUE(VXIsNil(VXSymAdd("door", f)));
  EXPECT_EQ(LastError(), 38);
  // The count matches the one taken before the attempt, so whatever the import had allocated was
  // given back, and the name isn't left defined either.
  EXPECT_EQ(UsedChunks(), used);
  VXSymRec r;
  EXPECT_FALSE(VXSymFind("door", &r, f));
}

}  // namespace
