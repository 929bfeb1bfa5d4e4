// The dispatchers: instances and nesting, boxes, hatches and the exclude
// set, attributes, display-list pick identifiers, variants, empty kinds.

#include <gtest/gtest.h>

#include "kernel/expansion/tests/expansion_test_util.h"
#include "kernel/expansion/tests/fake_port.h"
#include "kernel/expansion/kindmask.h"

namespace {

// Runs EntExpand (lines and marks), EntExpandPoints and EntExpandPolygons over small hand-built
// records and checks what reaches the sinks. The sinks gather into the shared Got(), so a test
// clears it before the run it counts. A TFakePort, put in place by TPortScope, answers from maps
// keyed by file and address and notes some calls by name. Switches, kind masks and kind routines
// live outside TDrawOpts and outlast a single call, so the tests that set masks or routines put
// them back.
TEntRec Square(float z = 0) { return Poly(VXEntPly, {{0, 0, z}, {4, 0, z}, {4, 4, z}, {0, 4, z}}); }

TEntRec Instance(const TLglAddr& def) {
  TEntRec e = Ent(VXEntSym);
  e.sym.symdef = def;
  MatrixUnit(e.sym.modmat);
  return e;
}

// Definitions 1..levels, each holding an instance of the next; the last
// holds a square polygon. Gives the top instance.
TEntRec NestedSymbols(TFakePort& port, int levels) {
  // With levels = 2, definition 101 holds entity 201, an instance of 102, and definition 102 holds
  // entity 202, the square. Entity 200 + k must stay below the top's 300, so levels may not reach
  // 100.
  for (int k = 1; k <= levels; ++k) {
    const TLglAddr def = A(uint16_t(100 + k)), ent = A(uint16_t(200 + k));
    port.syms[TFakePort::K(nullptr, def)] = TSymDefInfo{ent, {0, 0, 0}, {4, 4, 0}};
    TEntRec inner = k == levels ? Square() : Instance(A(uint16_t(101 + k)));
    inner.own = ent;
    port.ents[TFakePort::K(nullptr, ent)] = inner;
  }
  TEntRec top = Instance(A(101));
  top.own = A(300);
  // Stored as well as returned, because the polygon walk reads the instance back by its own
  // address.
  port.ents[TFakePort::K(nullptr, top.own)] = top;
  return top;
}

TEST(ExpansionDispatch, SymbolsNestFiveDeepNotSix) {
  // Six levels give nothing at all, not the part of the chain within the limit. The port is new on
  // each turn, so no definition is left over from the shorter chain.
  for (int levels : {5, 6}) {
    TFakePort port;
    TPortScope scope(&port);
    TEntRec top = NestedSymbols(port, levels);
    TDrawOpts o = Opts();
    Got().Clear();
    EntExpand(o, top, 1, 0, Unit(), LineSink, MarkSink);
    EntExpandPoints(o, top, 1, Unit(), PointSink);
    EntExpandPolygons(o, top, Unit(), FaceSink, 0);
    const bool inside = levels == 5;
    EXPECT_EQ(Got().segs.size(), inside ? 4u : 0u) << levels;
    EXPECT_EQ(Got().points.size(), inside ? 4u : 0u) << levels;
    EXPECT_EQ(Got().faces.size(), inside ? 1u : 0u) << levels;
    // Both counters must be back at 0 after the refused chain too, or the next call with the same
    // options would start too deep.
    EXPECT_EQ(o.symDepth, 0);
    EXPECT_EQ(o.matNesting, 0);
    EXPECT_EQ(top.kind, VXEntSym);  // read back after the polygon walk
  }
}

// A program that shows only some kinds: a kind left out of a dispatcher's
// mask gives nothing there, also inside a symbol; an empty mask hands on
// every kind again.
TEST(ExpansionDispatch, KindMasksLeaveOutTheirKinds) {
  struct Case {
    TExpandKindMasks masks;
    size_t segs, points, faces;
  };
  // Bit k stands for kind k. The rows give the masks in the order lines, points, polygons. In the
  // third row the line mask lets the symbol in but not its polygon, so 0 segments come out while
  // points and faces are unaffected.
  const uint64_t symbolAndPolygon = uint64_t(1) << VXEntSym | uint64_t(1) << VXEntPly;
  const Case cases[] = {
      {{}, 4, 4, 1},
      {{symbolAndPolygon, symbolAndPolygon, symbolAndPolygon}, 4, 4, 1},
      {{uint64_t(1) << VXEntSym, symbolAndPolygon, symbolAndPolygon}, 0, 4, 1},
      {{symbolAndPolygon, uint64_t(1) << VXEntSym, symbolAndPolygon}, 4, 0, 1},
      {{symbolAndPolygon, symbolAndPolygon, uint64_t(1) << VXEntPly}, 4, 4, 0},  // no symbol: not entered
  };
  for (const Case& c : cases) {
    TFakePort port;
    TPortScope scope(&port);
    TEntRec top = NestedSymbols(port, 1);
    ExpandSetKindMasks(c.masks);
    TDrawOpts o = Opts();
    Got().Clear();
    EntExpand(o, top, 1, 0, Unit(), LineSink, MarkSink);
    EntExpandPoints(o, top, 1, Unit(), PointSink);
    EntExpandPolygons(o, top, Unit(), FaceSink, 0);
    // Emptied before the checks, so that the next row or test starts with every kind handed on.
    ExpandSetKindMasks({});
    EXPECT_EQ(Got().segs.size(), c.segs) << c.masks.expand;
    EXPECT_EQ(Got().points.size(), c.points) << c.masks.points;
    EXPECT_EQ(Got().faces.size(), c.faces) << c.masks.polygons;
  }
}

TEST(ExpansionDispatch, InstanceMatrixComesBeforeTheParents) {
  TFakePort port;
  TPortScope scope(&port);
  TEntRec top = NestedSymbols(port, 1);
  // Only the local record is scaled. The copy in the port keeps its unit matrix, so the result
  // shows that the point walk uses the record passed in.
  MatrixSetScale(top.sym.modmat, 2, 2, 2);
  TMat4 parent;
  MatrixSetTrans(parent, 100, 0, 0);
  TDrawOpts o = Opts();
  Got().Clear();
  EntExpandPoints(o, top, 1, parent, PointSink);
  ASSERT_EQ(Got().points.size(), 4u);
  // Corner (4, 0, 0) is doubled to (8, 0, 0), then moved to (108, 0, 0). The other order would
  // give (4 + 100) * 2 = 208.
  EXPECT_TRUE(Near(Got().points[1], TVec3{108, 0, 0}));
}

TEST(ExpansionDispatch, ZeroScaleGivesOnlyTheInsertionPoint) {
  TFakePort port;
  TPortScope scope(&port);
  TEntRec top = NestedSymbols(port, 1);
  // At scale 0 the square shrinks to a point and its edges are dropped. With insertionPoint set,
  // one mark still shows where the instance sits.
  MatrixSetScale(top.sym.modmat, 0, 0, 0);
  TDrawOpts o = Opts();
  o.insertionPoint = 1;
  Got().Clear();
  EntExpand(o, top, 1, 0, Unit(), LineSink, MarkSink);
  EXPECT_EQ(Got().segs.size(), 0u);
  ASSERT_EQ(Got().marks.size(), 1u);
  EXPECT_EQ(Got().marks[0].marker, 2);
}

TEST(ExpansionDispatch, SmallSymbolsAreDrawnAsTheirBox) {
  TFakePort port;
  TPortScope scope(&port);
  TEntRec top = NestedSymbols(port, 1);
  // Square and box both give 4 segments, so the height tells them apart: the square lies at z 0,
  // the box starts at z 2.
  port.syms[TFakePort::K(nullptr, A(101))].min = TVec3{0, 0, 2};
  port.syms[TFakePort::K(nullptr, A(101))].max = TVec3{4, 4, 7};
  struct {
    float threshold;
    uint8_t always;
    bool box;
  } const cases[] = {{0, 0, false}, {0, 1, true}, {10, 0, true}, {3, 0, false}};
  // For this box, 4 wide, a threshold of 10 gives the box and 3 the square. Threshold 0 leaves the
  // box off unless alwaysBox is set.
  for (const auto& c : cases) {
    TDrawOpts o = Opts();
    o.symBoxPixels = c.threshold;
    o.alwaysBox = c.always;
    Got().Clear();
    EntExpand(o, top, 1, 0, Unit(), LineSink, MarkSink);
    ASSERT_EQ(Got().segs.size(), 4u);
    for (const TSeg& s : Got().segs) {
      const float az = s.a.z, bz = s.b.z;  // copies: the point records are packed
      EXPECT_EQ(az, c.box ? 2.0f : 0.0f);
      if (c.box) {
        // Both ends at z 2 mean that only the bottom rectangle is drawn; no edge rises to z 7.
        EXPECT_EQ(bz, 2.0f);
      }
    }
  }
}

TEST(ExpansionDispatch, LinesOfAttributeOneFollowTheHatchSwitch) {
  TEntRec line = Ent(VXEntLin);
  line.attr = 1;
  line.lin.pt2 = TVec3{1, 0, 0};
  TEntRec line3 = line;
  line3.kind = VXEntLn3;
  // EntExpand applies the switch to both line kinds, EntExpandPoints to VXEntLin alone: the
  // VXEntLn3 gives its 2 points with hatches off as well.
  for (uint8_t hatches : {0, 1}) {
    TDrawOpts o = Opts();
    o.showHatches = hatches;
    Got().Clear();
    EntExpand(o, line, 1, 0, Unit(), LineSink, MarkSink);
    EntExpand(o, line3, 1, 0, Unit(), LineSink, MarkSink);
    EXPECT_EQ(Got().segs.size(), hatches ? 2u : 0u);
    Got().Clear();
    EntExpandPoints(o, line, 1, Unit(), PointSink);
    EXPECT_EQ(Got().points.size(), hatches ? 2u : 0u);
    Got().Clear();
    EntExpandPoints(o, line3, 1, Unit(), PointSink);
    EXPECT_EQ(Got().points.size(), 2u);
  }
}

TEST(ExpansionDispatch, ExcludedMembersKeepHatchAndAttributes) {
  TFakePort port;
  TPortScope scope(&port);
  port.hatchFound = true;
  TEntRec sq = Square();
  sq.own = A(5);
  sq.hatched = 1;
  // Bit 15 marks membership in set 15, the one excludeSet names below. It is the sign bit of the
  // 16-bit field, so the stored value is negative.
  sq.ss = int16_t(1 << 15);
  sq.firstAtr = A(9);
  TAtrData atr{};
  atr.visible = 1;
  SetNil(atr.next);
  port.atrs[TFakePort::K(nullptr, A(9))] = atr;
  ExpandSwitches().excludeSet = 15;
  TDrawOpts o = Opts();
  o.showHatches = 1;
  o.attributes = 1;
  Got().Clear();
  EntExpand(o, sq, 1, 0, Unit(), LineSink, MarkSink);
  EXPECT_EQ(port.calls, std::vector<std::string>{"hatch"});
  EXPECT_EQ(Got().segs.size(), 1u);  // the attribute's text, not the square
  ExpandExcludeSetClear();
  Got().Clear();
  EntExpand(o, sq, 1, 0, Unit(), LineSink, MarkSink);
  EXPECT_EQ(Got().segs.size(), 5u);
}

TEST(ExpansionDispatch, HiddenAttributesAreSkipped) {
  TFakePort port;
  TPortScope scope(&port);
  TEntRec sq = Square();
  sq.firstAtr = A(9);
  // The chain runs 9, 10, 11 and ends in a nil address. The second attribute is visible but has
  // state 1, the third has state 0 but is not visible: either field alone hides an attribute.
  TAtrData a1{}, a2{}, a3{};
  a1.visible = 1;
  a1.next = A(10);
  a2.visible = 1;
  a2.state = 1;
  a2.next = A(11);
  a3.visible = 0;
  SetNil(a3.next);
  port.atrs[TFakePort::K(nullptr, A(9))] = a1;
  port.atrs[TFakePort::K(nullptr, A(10))] = a2;
  port.atrs[TFakePort::K(nullptr, A(11))] = a3;
  TDrawOpts o = Opts();
  o.attributes = 1;
  Got().Clear();
  EntExpandAttrs(o, sq, 1, Unit(), LineSink, MarkSink);
  EXPECT_EQ(Got().segs.size(), 1u);
}

TEST(ExpansionDispatch, PickIdentifiersOfTheDisplayList) {
  TFakePort port;
  TPortScope scope(&port);
  ExpandSwitches().dplSwitch = 2;
  TEntRec sq = Square();
  sq.own = A(5);
  TDrawOpts o = Opts();
  // The order of the port calls counts: the identifier is set after the start and taken back to
  // nil before the stop. Draw mode 0 makes a single delete call instead.
  EntExpand(o, sq, 1, 1, Unit(), LineSink, MarkSink);
  EXPECT_EQ(port.calls, (std::vector<std::string>{"start", "pick", "pick-nil", "stop"}));
  port.calls.clear();
  EntExpand(o, sq, 0, 1, Unit(), LineSink, MarkSink);
  EXPECT_EQ(port.calls, std::vector<std::string>{"del"});
  port.calls.clear();
  EntExpand(o, sq, 1, 0, Unit(), LineSink, MarkSink);  // no pick flag
  EXPECT_TRUE(port.calls.empty());
}

TEST(ExpansionDispatch, SymbolPolygonsReportsALostInstance) {
  TFakePort port;
  TPortScope scope(&port);
  TEntRec top = NestedSymbols(port, 1);
  // Only the stored instance goes; the definition and its square stay. The walk therefore still
  // gives the face, and error 100 comes from reading the instance back.
  port.ents.erase(TFakePort::K(nullptr, top.own));
  TDrawOpts o = Opts();
  Got().Clear();
  EntExpandPolygons(o, top, Unit(), FaceSink, 0);
  EXPECT_EQ(Got().faces.size(), 1u);
  EXPECT_EQ(port.dbErrors, std::vector<int16_t>{100});
}

TEST(ExpansionDispatch, ReferenceDrawingExpandsListedLayersWithHighlight) {
  struct TPort : TFakePort {
    void XrefGetHilite(uint8_t& on, int16_t& c, float& s, int16_t& l) override {
      on = 1;
      c = 77;
      s = 0;
      l = 0;
    }
  } port;
  TPortScope scope(&port);
  // The port's address serves as a non-null key that keeps this drawing's layers and entities
  // apart from those stored under nullptr.
  TPageFile* const file = reinterpret_cast<TPageFile*>(&port);
  port.xrefFile = file;
  TLyrData l1{}, l2{};
  std::memcpy(l1.name, "WALLS   ", 8);
  std::memcpy(l2.name, "NOTES   ", 8);
  l1.next = A(2, 64);
  SetNil(l2.next);
  l1.firstEnt = A(20);
  l2.firstEnt = A(21);
  port.firstLayer[file] = A(2);
  port.layers[TFakePort::K(file, A(2))] = l1;
  port.layers[TFakePort::K(file, A(2, 64))] = l2;
  port.ents[TFakePort::K(file, A(20))] = Square();
  port.ents[TFakePort::K(file, A(21))] = Square(9);
  // Only WALLS is listed, so 4 segments are expected; with NOTES drawn too there would be 8.
  port.xrefLayers = {"WALLS   "};
  TEntRec ref = Ent(VXEntXref);
  MatrixUnit(ref.sym.modmat);
  ref.sym.handle = 1;

  struct TPen {
    static void Line(TDrawOpts& o, const TVec3& a, const TVec3& b, int16_t v, const TLineAttr& pen, const TMat4& m) {
      EXPECT_EQ(pen.color, 77);
      LineSink(o, a, b, v, pen, m);
    }
  };
  TDrawOpts o = Opts();
  Got().Clear();
  EntExpand(o, ref, 1, 0, Unit(), TPen::Line, MarkSink);
  EXPECT_EQ(Got().segs.size(), 4u);
  EXPECT_EQ(o.insideXref, 0);
  ref.sym.handle = 0;  // not open: nothing
  Got().Clear();
  EntExpand(o, ref, 1, 0, Unit(), LineSink, MarkSink);
  EXPECT_TRUE(Got().segs.empty());
}

TEST(ExpansionDispatch, ShadingSwitchesChooseTheVariant) {
  TEntRec cyl = Solid(VXEntCyl);
  cyl.sol.rad = 5;
  cyl.sol.len = 10;
  cyl.sol.eang = 6.2831853f;
  cyl.sol.division = 8;
  TPortScope scope(nullptr);
  auto triangles = [&]() {
    TDrawOpts o = Opts();
    Got().Clear();
    EntExpandPolygons(o, cyl, Unit(), FaceSink, 0);
    int n = 0;
    for (const auto& f : Got().faces) n += f.face.ply.npnts == 3;
    return n;
  };
  EXPECT_EQ(triangles(), 0);
  // The switches stay on from step to step: the option alone gives no triangles, the option
  // together with shading gives 2.
  ExpandSwitches().kernelShadeOption = 1;
  EXPECT_EQ(triangles(), 0);  // only during a shading pass
  ExpandSwitches().shading = 1;
  EXPECT_EQ(triangles(), 2);  // the silhouette variant
}

TEST(ExpansionDispatch, KindsWithoutOutput) {
  TDrawOpts o = Opts();
  // Each dispatcher has its own list of silent kinds. 27, 28 and 29 stand in all three, while 15
  // is checked for points and polygons only.
  for (int kind : {0, 27, 28, 29, 36, 37, 38}) {
    TEntRec e = Ent(int16_t(kind));
    Got().Clear();
    EntExpand(o, e, 1, 0, Unit(), LineSink, MarkSink);
    EXPECT_TRUE(Got().segs.empty() && Got().marks.empty()) << kind;
  }
  for (int kind : {15, 27, 28, 29, 30}) {
    TEntRec e = Ent(int16_t(kind));
    Got().Clear();
    EntExpandPoints(o, e, 1, Unit(), PointSink);
    EXPECT_TRUE(Got().points.empty()) << kind;
  }
  for (int kind : {5, 7, 10, 15, 27, 28, 29, 35, 36, 37}) {
    TEntRec e = Ent(int16_t(kind));
    Got().Clear();
    EntExpandPolygons(o, e, Unit(), FaceSink, 0);
    EXPECT_TRUE(Got().faces.empty()) << kind;
  }
}

TEST(ExpansionDispatch, OtherModulesSetTheirKindRoutines) {
  struct TText {
    static void Expand(TDrawOpts& o, TEntRec&, int16_t v, const TMat4& m, TExpLineProc line, TExpPointProc) {
      line(o, TVec3{0, 0, 0}, TVec3{1, 1, 0}, v, TLineAttr{}, m);
    }
  };
  const TKindRoutines before = ExpandKindRoutines(VXEntTxt);
  EXPECT_FALSE(ExpandSetKindRoutines(VXEntSym, TKindRoutines{TText::Expand, nullptr, nullptr}));
  EXPECT_FALSE(ExpandSetKindRoutines(40, TKindRoutines{TText::Expand, nullptr, nullptr}));
  ASSERT_TRUE(ExpandSetKindRoutines(VXEntTxt, TKindRoutines{TText::Expand, nullptr, nullptr}));
  TEntRec t = Ent(VXEntTxt);
  TDrawOpts o = Opts();
  Got().Clear();
  EntExpand(o, t, 1, 0, Unit(), LineSink, MarkSink);
  EXPECT_EQ(Got().segs.size(), 1u);
  // Put the table back for the other tests.
  TKindRoutines restore = before;
  // If text had no line routine before, an empty one takes its place, so that this test's line
  // does not turn up in later tests. The other two routines go back as they were.
  if (!restore.expand) {
    struct TNone {
      static void Expand(TDrawOpts&, TEntRec&, int16_t, const TMat4&, TExpLineProc, TExpPointProc) {}
    };
    restore.expand = TNone::Expand;
  }
  ExpandSetKindRoutines(VXEntTxt, restore);
}

}  // namespace

namespace {

TEST(ExpansionWireframe, LinesPerKind) {
  TEntRec box = Ent(VXEntBlk);
  box.blk.spnt2 = TVec3{5, 0, 0};
  box.blk.spnt3 = TVec3{0, 5, 0};
  box.blk.spnt4 = TVec3{0, 0, 5};
  TEntRec tri = Poly(VXEntPly, {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}});
  // One flag per edge: clearing the third leaves 2 of the 3 edges.
  tri.ply.isln[2] = 0;
  TEntRec slab = Poly(VXEntSlb, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}});
  slab.ply.thick = TVec3{0, 0, 3};
  TEntRec cone = Solid(VXEntCon);
  cone.sol.rad = 5;
  cone.sol.cent = TVec3{0, 0, 5};
  cone.sol.eang = 2 * 3.14159265f;
  cone.sol.division = 8;
  TEntRec line = Ent(VXEntLin);
  TEntRec mark = Ent(VXEntMrk);
  struct {
    TEntRec* e;
    size_t segs, marks;
  } const cases[] = {
      {&box, 12, 0},
      {&tri, 2, 0},
      {&slab, 4 + 4 + 4, 0},  // one vertical edge per wall, the bottom and the top
      {&cone, 8 + 8 + 2, 0},  // rim, one apex edge per triangle, the seam from both sides
      {&line, 1, 0},
      {&mark, 0, 1},
  };
  for (const auto& c : cases) {
    TDrawOpts o = Opts();
    Got().Clear();
    EntExpand(o, *c.e, 1, 0, Unit(), LineSink, MarkSink);
    EXPECT_EQ(Got().segs.size(), c.segs) << c.e->kind;
    EXPECT_EQ(Got().marks.size(), c.marks) << c.e->kind;
  }
  TDrawOpts o = Opts();
  // The 4 corners are marked on the bottom and on the top, hence 8; without the switch the same
  // slab gave none.
  o.slabVertexMarks = 1;
  Got().Clear();
  EntExpand(o, slab, 1, 0, Unit(), LineSink, MarkSink);
  EXPECT_EQ(Got().marks.size(), 8u);
}

}  // namespace
