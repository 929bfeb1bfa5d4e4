// The drawing database as the built-in expansion port and entity store, on
// a real open drawing.

#include "kernel/expansion/dbports.h"

#include <gtest/gtest.h>

#include <cstring>

#include "kernel/base/ckern.h"
#include "kernel/database/attributes.h"
#include "kernel/database/chunkchain.h"
#include "kernel/database/entscan.h"
#include "kernel/database/hatchattr.h"
#include "kernel/database/pagestore.h"
#include "kernel/database/symbols.h"
#include "kernel/database/xref.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/tests/expansion_test_util.h"
#include "kernel/expansion/transform.h"
#include "libs/vxformat/vertex.h"

namespace {

// Fixture that opens a fresh drawing for each test and builds its entities through the real
// database calls, so that tests can store a record, read it back by address and expand it. The
// helpers return the record as EntAdd left it, with own holding its address in the drawing.
class ExpansionDbTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    ASSERT_EQ(Open("PORTS"), 0);
    // A null argument puts the built-in database port and store back, so a port set by an earlier
    // test cannot carry over into this one.
    ExpandPortSet(nullptr);
    EntStoreSet(nullptr);
    Got().Clear();
  }
  void TearDown() override {
    Got().Clear();
    DrawingDbTest::TearDown();
  }

  static TLineAttr Pen() { return Dwg()->pen; }

  TEntRec AddLine(const TVec3& a, const TVec3& b, const TLglAddr& layer) {
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = a;
    e.lin.pt2 = b;
    // EXPECT rather than ASSERT, since gtest's fatal assertions can only be used in functions that
    // return void.
    EXPECT_TRUE(EntAdd(e, Pen(), layer));
    return e;
  }
  // The corners run counterclockwise from (x0, y0) and isln is 1 for each edge. The closing edge
  // is implied, so four points expand to four segments.
  TEntRec AddSquare(int16_t kind, float x0, float y0, float size, const TLglAddr& layer) {
    TEntRec e;
    EntInit(e, kind);
    const TVec3 p[4] = {{x0, y0, 0}, {x0 + size, y0, 0}, {x0 + size, y0 + size, 0}, {x0, y0 + size, 0}};
    for (int i = 0; i < 4; ++i) {
      e.ply.poly[i] = p[i];
      e.ply.isln[i] = 1;
    }
    e.ply.npnts = 4;
    EXPECT_TRUE(EntAdd(e, Pen(), layer));
    return e;
  }
  // A hole record (kind 28) stored in the drawing and hung on the polygon.
  void AddHole(TEntRec& poly, float x0, float y0, float size) { AddSquareHole(poly, x0, y0, size); }
  // A polyline (kind 25) with its vertex list.
  TEntRec AddPolyline(std::initializer_list<TVec3> pts, const TLglAddr& layer) {
    TEntRec e;
    EntInit(e, VXEntPln);
    TPageFile* f = CurDwgFile();
    // The vertices form a doubly linked list. The address of the next vertex is unknown while a
    // vertex is being packed, so next starts as nil and is patched once the following block
    // exists. The last vertex keeps its nil, which ends the list.
    TLglAddr prev = kNilAddr;
    for (const TVec3& p : pts) {
      TLglAddr a;
      TChunk* c = nullptr;
      EXPECT_TRUE(BlockAlloc(f, a, c));
      TVertexData v{};
      v.point = p;
      v.prev = prev;
      SetNil(v.next);
      VertexPack(v, *c);
      if (IsNil(prev)) {
        e.pln.firstVert = a;
      } else {
        // Writes the new address straight into the packed form of the previous vertex, where the
        // next link starts at offset 1. This has to agree with the layout VertexPack produces.
        ChunkPutAddr(*BlockPtr(f, prev, true), 1, a);
      }
      e.pln.lastVert = a;
      prev = a;
    }
    EXPECT_TRUE(EntAdd(e, Pen(), layer));
    return e;
  }
  void AddAtr(TEntRec& e, const char* name, float value) {
    TAtrRec a;
    AtrInit(a, kAtrReal);
    AtrSetName(a, name, int(std::strlen(name)));
    a.rl = value;
    ASSERT_TRUE(AtrAdd(a, e.firstAtr, e.lastAtr));
    // AtrAdd changes the chain ends only in the record in memory. Without this update the stored
    // entity would not lead to the new attribute.
    ASSERT_TRUE(EntUpdate(e));
  }
  TLglAddr NewLayer(const char* name) {
    TLyrRec l;
    EXPECT_EQ(LyrAddNew(-1, l), 0);
    // Layer names are eight characters filled up with blanks and carry no terminator, so "COPY" is
    // stored with four blanks behind it. A name passed in must not be longer than eight.
    std::memset(l.name, ' ', 8);
    std::memcpy(l.name, name, std::strlen(name));
    EXPECT_TRUE(PutLyr(l));
    return l.own;
  }
  std::vector<TVec3> Vertices(const TEntRec& pl) {
    std::vector<TVec3> out;
    TVertexData v;
    // Reads through the entity store rather than the blocks, and stops when VertGet fails, as it
    // must at the nil link after the last vertex.
    for (TLglAddr at = pl.pln.firstVert; EntStore()->VertGet(at, v); at = v.next) out.push_back(v.point);
    return out;
  }
  // Takes the record by value, so the expansion cannot change the caller's copy. The result is the
  // segment count, and the segments themselves stay in Got() until the next call.
  static int Expand(TEntRec e) {
    Got().Clear();
    TDrawOpts o = Opts();
    EntExpand(o, e, 0, 0, Unit(), LineSink, MarkSink);
    return int(Got().segs.size());
  }
};

TEST_F(ExpansionDbTest, TheDatabaseIsTheDefaultPortAndStore) {
  EXPECT_EQ(&ExpandPort(), &DbExpandPort());
  EXPECT_EQ(EntStore(), &DbEntityStore());
  TNullExpandPort other;
  ExpandPortSet(&other);
  EXPECT_EQ(&ExpandPort(), &other);
  // The port is kept by address and the other one lives on this test's stack, so it has to be
  // taken out before the test returns.
  ExpandPortSet(nullptr);
  EXPECT_EQ(&ExpandPort(), &DbExpandPort());
}

TEST_F(ExpansionDbTest, StoredEntitiesExpandThroughTheDatabase) {
  const TLglAddr layer = CurLayer();
  TEntRec line = AddLine({0, 0, 0}, {10, 0, 0}, layer);
  TEntRec stored;
  ASSERT_TRUE(EntGet(stored, line.own));
  EXPECT_EQ(Expand(stored), 1);
  EXPECT_TRUE(Near(Got().segs[0].b, TVec3{10, 0, 0}));

  // A polygon with a hole: the hole is read from the drawing's hole chain.
  TEntRec poly = AddSquare(VXEntPly, 0, 0, 10, layer);
  EXPECT_EQ(Expand(poly), 4);
  AddHole(poly, 2, 2, 2);
  // The record is read again so that the expansion starts from what the drawing holds: four
  // outline edges plus four hole edges.
  ASSERT_TRUE(EntGet(stored, poly.own));
  EXPECT_EQ(Expand(stored), 8);

  // A symbol instance: the body's entities are read from the definition.
  TSymRec def;
  ASSERT_TRUE(SymAppend(ShortStr<63>("DOOR"), def));
  TEntRec a = AddLine({0, 0, 0}, {1, 0, 0}, layer), b = AddLine({0, 0, 0}, {0, 1, 0}, layer);
  ASSERT_TRUE(SymAddEnt(def, a, TVec3{0, 0, 0}, TVec3{1, 0, 0}));
  ASSERT_TRUE(SymAddEnt(def, b, TVec3{0, 0, 0}, TVec3{0, 1, 0}));
  TEntRec inst;
  EntInit(inst, VXEntSym);
  inst.sym.symdef = def.own;
  MatrixUnit(inst.sym.modmat);
  inst.sym.modmat.m[12] = 100;  // moved along x
  ASSERT_TRUE(EntAdd(inst, Pen(), layer));
  ASSERT_TRUE(EntGet(stored, inst.own));
  ASSERT_EQ(Expand(stored), 2);
  TVec3 q;
  // Segments are delivered in the coordinates of the symbol's body with the placement beside them,
  // so the matrix is applied here: (1, 0, 0) moved by 100 along x gives (101, 0, 0).
  MatrixTransform(Got().segs[0].b, Got().segs[0].m, q);
  EXPECT_TRUE(Near(q, TVec3{101, 0, 0}));
}

TEST_F(ExpansionDbTest, CopyToAnotherLayerKeepsAttributesAndLists) {
  const TLglAddr from = CurLayer();
  const TLglAddr to = NewLayer("COPY");
  TEntRec line = AddLine({1, 2, 0}, {3, 4, 0}, from);
  AddAtr(line, "AREA", 12.5f);
  AddAtr(line, "WIDTH", 0.25f);

  TEntRec copy;
  ASSERT_TRUE(EntCopyToLayer(*EntStore(), line, copy, to));
  TEntRec back;
  ASSERT_TRUE(EntGet(back, copy.own));
  EXPECT_TRUE(LglAddrEqual(back.layer, to));
  EXPECT_FALSE(LglAddrEqual(back.own, line.own));
  EXPECT_TRUE(Near(back.lin.pt2, TVec3{3, 4, 0}));
  TAtrRec atr;
  ASSERT_TRUE(AtrFind(back.firstAtr, ShortStr<12>("WIDTH"), atr));
  EXPECT_FLOAT_EQ(atr.rl, 0.25f);
  ASSERT_TRUE(AtrFind(back.firstAtr, ShortStr<12>("AREA"), atr));
  EXPECT_FLOAT_EQ(atr.rl, 12.5f);
  // The copy's attributes are its own records.
  EXPECT_FALSE(LglAddrEqual(back.firstAtr, line.firstAtr));
  TLyrRec l;
  ASSERT_TRUE(GetLyr(to, l));
  // The target layer was new and empty, so the copy must have become the head of its entity chain.
  EXPECT_TRUE(LglAddrEqual(l.firstEnt, copy.own));

  // A polyline gets a vertex list of its own; moving the copy leaves the source.
  TEntRec pl = AddPolyline({{0, 0, 0}, {5, 0, 0}, {5, 5, 0}}, from);
  TEntRec plCopy;
  ASSERT_TRUE(EntCopyToLayer(*EntStore(), pl, plCopy, to));
  ASSERT_TRUE(EntGet(back, plCopy.own));
  EXPECT_FALSE(LglAddrEqual(back.pln.firstVert, pl.pln.firstVert));
  // Moving the copy by 10 along y takes its last vertex from (5, 5) to (5, 15). If both polylines
  // shared one list, the source's vertex would move too.
  EntMove(back, TVec3{0, 10, 0});
  ASSERT_EQ(Vertices(back).size(), 3u);
  EXPECT_TRUE(Near(Vertices(back)[2], TVec3{5, 15, 0}));
  EXPECT_TRUE(Near(Vertices(pl)[2], TVec3{5, 5, 0}));

  // A copy of a polygon takes its hole along.
  TEntRec poly = AddSquare(VXEntPly, 0, 0, 10, from);
  AddHole(poly, 2, 2, 2);
  TEntRec polyCopy;
  ASSERT_TRUE(EntCopyToLayer(*EntStore(), poly, polyCopy, to));
  ASSERT_TRUE(EntGet(back, polyCopy.own));
  EXPECT_FALSE(LglAddrEqual(back.ply.firstHole, poly.ply.firstHole));
  EXPECT_EQ(Expand(back), 8);
}

// One station claims the layer, then the station name is changed so that the same process appears
// as another one. The copy must fail and leave the layer's entity chain empty.
TEST_F(ExpansionDbTest, CopyIntoALayerOfAnotherStationIsRefused) {
  TEntRec line = AddLine({0, 0, 0}, {1, 0, 0}, CurLayer());
  const TLglAddr locked = NewLayer("LOCK");
  TLyrRec l;
  ASSERT_TRUE(GetLyr(locked, l));
  KernelGlobals->StationName = ShortStr<8>("ALPHA");
  ASSERT_TRUE(LyrClaimOwner(l));
  KernelGlobals->StationName = ShortStr<8>("BETA");
  ASSERT_FALSE(DbEntityStore().LyrIsUsable(l));
  DwgSetCurLayer(locked);
  TEntRec copy;
  EXPECT_FALSE(EntCopy(line, copy, 1));
  // Read afresh, since the record in memory dates from before the copy was tried.
  ASSERT_TRUE(GetLyr(locked, l));
  EXPECT_TRUE(IsNil(l.firstEnt));
}

TEST_F(ExpansionDbTest, LayerExtentsOfTheStoredEntities) {
  const TLglAddr layer = CurLayer();
  AddLine({-1, 2, 0}, {4, 3, 0}, layer);
  AddSquare(VXEntPly, 5, -2, 3, layer);
  // The line spans x -1 to 4 and y 2 to 3, the square x 5 to 8 and y -2 to 1. Each of the two
  // supplies part of the joint box.
  const TVec3 wantMin{-1, -2, 0}, wantMax{8, 3, 0};

  TEntScan scan;
  ScanInitFile(scan, CurDwgFile(), layer);
  TVec3 mn, mx;
  LyrExtents(scan, mn, mx);
  EXPECT_TRUE(Near(mn, wantMin));
  EXPECT_TRUE(Near(mx, wantMax));

  // Stored in the layer record by the recompute of all layers.
  LyrAllUpdateExtents();
  TLyrRec l;
  ASSERT_TRUE(GetLyr(layer, l));
  EXPECT_TRUE(Near(l.min, wantMin));
  EXPECT_TRUE(Near(l.max, wantMax));

  // An empty layer gives the zero box.
  TEntScan empty;
  ScanInitFile(empty, CurDwgFile(), NewLayer("EMPTY"));
  LyrExtents(empty, mn, mx);
  EXPECT_TRUE(Near(mn, TVec3{0, 0, 0}));
  EXPECT_TRUE(Near(mx, TVec3{0, 0, 0}));
}

// The polygon kernel as a double: the cut hands out two triangles.
int g_cutCorners = 0;
uint8_t KInit(PkPolygon** h, int16_t, const float*, const uint8_t*, int16_t, int16_t) {
  *h = reinterpret_cast<PkPolygon*>(&g_cutCorners);
  return 1;
}
uint8_t KHole(PkPolygon*, int16_t, const float*, const uint8_t*) { return 1; }
uint8_t KJoin(PkPolygon*) { return 1; }
void KFree(PkPolygon*) {}
// Hands out the 10 by 10 square split along the diagonal from (0, 0) to (10, 10), without regard
// to the hole. A flag belongs to the edge that starts at its corner, so the 0 is last in the first
// triangle and first in the second: both mark the diagonal as an inner edge.
uint8_t KCut(PkPolygon*, int16_t maxCorners, PkFaceProc proc, void* user) {
  g_cutCorners = maxCorners;
  const float a[9] = {0, 0, 0, 10, 0, 0, 10, 10, 0}, b[9] = {0, 0, 0, 10, 10, 0, 0, 10, 0};
  const uint8_t fa[3] = {1, 1, 0}, fb[3] = {0, 1, 1};
  proc(3, a, fa, user);
  proc(3, b, fb, user);
  return 1;
}

TEST_F(ExpansionDbTest, ShadingCutGoesThroughThePolygonKernel) {
  TEntRec poly = AddSquare(VXEntPly, 0, 0, 10, CurLayer());
  AddHole(poly, 2, 2, 2);
  poly.color = 6;
  ASSERT_TRUE(EntUpdate(poly));
  PkEntryTable table{};
  table.InitPolygon = KInit;
  table.AddHoleToPolygon = KHole;
  table.RemoveHoles = KJoin;
  table.FreePolygon = KFree;
  table.QxMisc_Triangulate = KCut;
  CKernSetEntries(&table);
  ExpandSwitches().shading = 1;
  TDrawOpts o = Opts();
  EntExpandPolygons(o, poly, Unit(), FaceSink, 1);
  // The switches and the kernel table outlive the test, so both are reset before the next ASSERT,
  // which could return early and leave them set for later tests.
  ExpandSwitches() = TExpandSwitches{};
  CKernSetEntries(nullptr);
  ASSERT_EQ(Got().faces.size(), 3u);  // the hole, then the two pieces of the cut
  EXPECT_EQ(g_cutCorners, 6);
  // Starts at 1 to pass over the hole's face. The pieces must carry the polygon's kind and colour,
  // which the kernel was never given.
  for (int i = 1; i < 3; ++i) {
    const TFaceRec& f = Got().faces[size_t(i)];
    EXPECT_EQ(f.face.kind, VXEntPly);
    EXPECT_EQ(f.face.color, 6);
    EXPECT_EQ(f.face.ply.npnts, 3);
    EXPECT_EQ(f.withNormals, 0);
  }
  EXPECT_TRUE(Near(Got().faces[2].face.ply.poly[1], TVec3{10, 10, 0}));
  // The inner-edge flag of the cut reaches the face, so the diagonal is not treated as an outline
  // edge.
  EXPECT_EQ(Got().faces[1].face.ply.isln[2], 0);
}

TEST_F(ExpansionDbTest, TheHatchFollowsATransform) {
  TEntRec poly = AddSquare(VXEntPly, 0, 0, 10, CurLayer());
  THatch h;
  HatchInit(h);
  h.Rotation.set(0.0f);
  h.Origin.x.set(1.0f), h.Origin.y.set(0.0f), h.Origin.z.set(0.0f);
  h.Scale.set(2.0f);
  ASSERT_TRUE(EntPutHatch(poly, h));
  // A quarter turn about z, then 5 along x (row vectors).
  TMat4 m = Unit();
  // With row vectors this maps (x, y) to (5 - y, x). The corner (10, 0) goes to (5, 10) and the
  // hatch origin (1, 0) to (5, 1), while the scale stays 2 because a turn keeps lengths.
  m.m[0] = 0, m.m[1] = 1, m.m[4] = -1, m.m[5] = 0, m.m[12] = 5;
  EntTransform(poly, m, 1, 1);
  TEntRec back;
  ASSERT_TRUE(EntGet(back, poly.own));
  EXPECT_TRUE(Near(back.ply.poly[1], TVec3{5, 10, 0}));
  ASSERT_TRUE(EntFindHatch(back, h));
  EXPECT_NEAR(h.Rotation.get(), 1.5707963f, 1e-5f);
  EXPECT_TRUE(Near(TVec3{h.Origin.x.get(), h.Origin.y.get(), h.Origin.z.get()}, TVec3{5, 1, 0}));
  EXPECT_FLOAT_EQ(h.Scale.get(), 2.0f);
}

// The resulting angle is not brought into one standard range: a turn of -45 degrees stays
// negative, while -135 degrees comes back as 225. For the latter the sine is -0.707, its arcsine
// -45 degrees, and 180 + 45 gives 225.
TEST(ExpansionHatchAngle, QuadrantsOfTheTransformedDirection) {
  struct TCase {
    float angle, turn, want;
  };
  const float pi = 3.14159265f;
  const TCase cases[] = {
      {0.0f, pi / 2, pi / 2},        // upper half: arccos
      {0.0f, -pi / 4, -pi / 4},      // lower right: arcsin
      {0.0f, -3 * pi / 4, 5 * pi / 4},  // lower left: pi - arcsin
      {pi / 6, 0.0f, pi / 6},
  };
  for (const TCase& c : cases) {
    TMat4 m = Unit();
    m.m[0] = std::cos(c.turn), m.m[1] = std::sin(c.turn);
    m.m[4] = -std::sin(c.turn), m.m[5] = std::cos(c.turn);
    float a = c.angle;
    HatchAngleTransform(a, m);
    EXPECT_NEAR(a, c.want, 1e-5f) << c.turn;
  }
}

TEST_F(ExpansionDbTest, ReferenceDrawingLayersListedByTheInstanceAreExpanded) {
  // The referenced drawing: one line on its first layer, saved.
  AddLine({0, 0, 0}, {2, 0, 0}, CurLayer());
  TLyrRec l;
  ASSERT_TRUE(GetLyr(CurLayer(), l));
  // Takes all eight characters, blanks included, because this text later names the layer in the
  // instance's attribute.
  const std::string layerName(l.name, 8);
  ASSERT_EQ(DwgSave(), 0);
  // The reference has to be saved and closed before MAIN is opened, as it is then read from its
  // file and not as the current drawing.
  CloseDrawingOnExit();
  const std::string refPath = (dir_ / "PORTS.vx6").string();  // the name keeps its case
  ASSERT_TRUE(std::filesystem::exists(refPath));
  ASSERT_EQ(Open("MAIN"), 0);

  TEntRec inst;
  EntInit(inst, VXEntXref);
  // Given without a folder and in lower case although the file is PORTS.vx6, so opening it also
  // tests how the name is looked up.
  StrFromView(inst.sym.symname, 63, "ports.vx6");  // beside the drawing
  MatrixUnit(inst.sym.modmat);
  ASSERT_TRUE(EntAdd(inst, Pen(), CurLayer()));
  ASSERT_TRUE(XrefOpenFile(inst, ShortStr<1>(), false));
  // An open reference alone draws nothing. Layers are expanded only when an XREF-LAYER attribute
  // of the instance names them.
  EXPECT_EQ(Expand(inst), 0);  // no layer listed yet
  TAtrRec a;
  AtrInit(a, kAtrString);
  AtrSetName(a, "XREF-LAYER", 10);
  StrFromView(a.s.str, 80, layerName);
  ASSERT_TRUE(AtrAdd(a, inst.firstAtr, inst.lastAtr));
  ASSERT_TRUE(EntUpdate(inst));
  TDrawOpts o = Opts();
  Got().Clear();
  EntExpand(o, inst, 0, 0, Unit(), LineSink, MarkSink);
  ASSERT_EQ(Got().segs.size(), 1u);
  EXPECT_TRUE(Near(Got().segs[0].b, TVec3{2, 0, 0}));
  XrefCloseAll();
}

// The layer address passed in is valid in the open drawing, so the refusals come from the null
// file handle alone. The same call with the current file then succeeds and agrees with LyrFirst.
TEST_F(ExpansionDbTest, NothingIsReadWithoutAnOpenFile) {
  TDwgHandle none = nullptr;
  TEntRec e;
  TSymDefInfo def;
  TLglAddr first;
  EXPECT_FALSE(DbExpandPort().EntGetFrom(none, CurLayer(), e));
  EXPECT_FALSE(DbExpandPort().SymGetFrom(none, CurLayer(), def));
  EXPECT_FALSE(DbExpandPort().LyrFirstFrom(none, first));
  EXPECT_TRUE(DbExpandPort().LyrFirstFrom(CurDwgFile(), first));
  EXPECT_TRUE(LglAddrEqual(first, LyrFirst(CurDwgFile())));
}

}  // namespace
