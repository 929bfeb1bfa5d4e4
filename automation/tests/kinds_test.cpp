// The typed entity objects over a fixture of entity kinds, and the events
// that reach an advised sink.
#include <cmath>

#include "shell/autoclient.h"
#include "automation/tests/qx_fixture.h"
#include "kernel/database/layerops.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/views.h"

namespace {

// The float literal is meant: expected values then carry the same single precision rounding as the
// program's. 32 units give 2.54 cm, read back as 2.53999996.
constexpr double kCm = 0.79375f / 10.0;  // centimetres per internal unit, single precision

TEST_F(QxDrawingTest, EveryKindIsReadThroughItsInterface) {
  const TKindFixture f = BuildKinds();
  TObj text = Wrap(f.text), slab = Wrap(f.slab), circle = Wrap(f.circle), pline = Wrap(f.pline), wall = Wrap(f.wall),
       opening = Wrap(f.opening), dim = Wrap(f.dim);
  EXPECT_TRUE(text->Offers("IQxChars"));
  EXPECT_TRUE(slab->Offers("IQxSlab"));
  EXPECT_TRUE(dim->Offers("IQxDisTxt") && dim->Offers("IQxEntity"));

  // Output arguments come back in the args of the returned call, at the places they have in the
  // method's signature.
  aut::TCall d = slab->Call("Get_Dimensions");
  EXPECT_EQ(d.args[3].i, 0);
  EXPECT_NEAR(d.args[0].r, 300 * kCm, 1e-5);
  EXPECT_NEAR(d.args[1].r, 200 * kCm, 1e-5);
  EXPECT_NEAR(d.args[2].r, 32 * kCm, 1e-5);
  EXPECT_NEAR(slab->Call("Get_Thickness").args[0].r, 2.53999996, 1e-6);
  // The slab has no point 5, so the outputs keep the -1 they were sent with.
  EXPECT_EQ(slab->Call("Get_PolygonPoint", {I(5), D(-1), D(-1), D(-1)}).args[1].r, -1);

  aut::TCall a = circle->Call("Get_GeomData");
  EXPECT_EQ(a.args[1].r, 50);
  EXPECT_EQ(X(a.args[0].obj), 10);

  // The vertex walk: forward to the end, points in centimetres.
  TObj v = pline->Call("Get_FirstVertex").args[0].obj;
  int count = 0;
  double lastX = -1;
  bool lastFlag = false;
  while (v) {
    aut::TCall g = v->Call("Get_GeomData");
    // Overwritten at each step, so after the loop this and the flag belong to the last vertex. The
    // walk ends when Get_Next gives no object.
    lastX = X(g.args[1].obj);
    lastFlag = g.args[3].AsBool();
    v = v->Call("Get_Next").args[0].obj;
    ++count;
  }
  EXPECT_EQ(count, 3);
  EXPECT_NEAR(lastX, 64 * kCm, 1e-5);
  EXPECT_TRUE(lastFlag);
  // The end is the same when the walk starts from the last vertex.
  EXPECT_EQ(pline->Call("Get_LastVertex").args[0].obj->Call("Get_Next").args[0].obj, nullptr);

  aut::TCall w = wall->Call("Get_GeomData");
  // 8 units are 0.635 cm, and the 254 cm below are 3200 units.
  EXPECT_NEAR(w.args[0].r, 0.634999990, 1e-6);
  EXPECT_NEAR(w.args[1].r, 253.999996, 1e-4);
  EXPECT_EQ(w.args[4].r, 0);
  EXPECT_FALSE(w.args[5].AsBool());
  aut::TCall o = opening->Call("Get_GeomData");
  // 1134 units of 0.079375 cm.
  EXPECT_NEAR(o.args[3].r, 90.0112486, 1e-4);  // sill of a kind-3 opening
  EXPECT_EQ(o.args[1].r, 0);
  EXPECT_NEAR(o.args[4].r, 300 * kCm, 1e-4);
  EXPECT_TRUE(opening->Call("Get_Wall").args[0].obj->Offers("IQxWall"));

  EXPECT_EQ(dim->Get("TextSize").r, 12);
  EXPECT_EQ(Y(dim->Get("thrdDimPoint").obj), 2);
  EXPECT_EQ(dim->Get("DisWinFont").i, 2);
  // Leader points end at 9: index 10 gives no object, while 9 gives one even though no point was
  // set.
  EXPECT_EQ(dim->Call("Get_LeaderPnt", {I(10)}).args[1].obj, nullptr);
  EXPECT_NE(dim->Call("Get_LeaderPnt", {I(9)}).args[1].obj, nullptr);
}

TEST_F(QxDrawingTest, DimensionPutsAreStored) {
  const TKindFixture f = BuildKinds();
  TObj dim = Wrap(f.dim);
  dim->Put("TextSize", {D(20)});
  dim->Put("hasLeader", {Bl(true)});
  dim->Put("font", {S("ISOCP")});
  // A leader point can be set only up to the count in NumLeaderPnts, so the count has to be raised
  // first; the same call then succeeds.
  EXPECT_EQ(ErrorOf([&] { dim->Call("Set_LeaderPnt", {I(9), O(Pt(4, 5, 6))}); }), aut::E_INVALIDARG);
  dim->Put("NumLeaderPnts", {I(9)});
  dim->Call("Set_LeaderPnt", {I(9), O(Pt(4, 5, 6))});
  // A second object on the same entity shows that the puts reached the drawing and were not just
  // kept in the first object.
  TObj again = Wrap(f.dim);
  EXPECT_EQ(again->Get("TextSize").r, 20);
  // Automation's true is -1, not 1.
  EXPECT_EQ(again->Get("hasLeader").i, -1);
  EXPECT_EQ(again->Get("font").s, "ISOCP");
  EXPECT_EQ(X(again->Call("Get_LeaderPnt", {I(9)}).args[1].obj), 4);
  // Leader points are numbered from 1, so 0 is refused whatever the count.
  EXPECT_EQ(ErrorOf([&] { dim->Call("Set_LeaderPnt", {I(0), O(Pt(4, 5, 6))}); }), aut::E_INVALIDARG);
}

// ---- Events ----------------------------------------------------------------------------------

struct TRecordingSink : aut::IEventSink {
  // Event name and first argument of each event, in order of arrival.
  std::vector<std::pair<std::string, std::string>> got;
  // Further arguments are dropped; an event without arguments is kept with an empty text.
  void OnEvent(int32_t, const std::string& name, const std::vector<TVariant>& args) override {
    got.emplace_back(name, args.empty() ? std::string() : args[0].AsStr());
  }
};

TEST_F(QxDrawingTest, EventsReachTheAdvisedSinkAfterTheChange) {
  TObj server = aut::CreateObject("Velmar32.VelmarComServer");
  // Advise and Unadvise are called on the C++ class itself; the cast relies on this ProgID
  // creating that class.
  auto& s = static_cast<qx::TVelmarComServer&>(*server);
  auto sink = std::make_shared<TRecordingSink>();
  const int32_t cookie = s.Advise(sink);
  // One server object takes one sink; a second is refused and the first stays advised, as the
  // events below show.
  EXPECT_EQ(ErrorOf([&] { s.Advise(std::make_shared<TRecordingSink>()); }), aut::CONNECT_E_ADVISELIMIT);
  const std::string a = DrawLine(0, 0, 1, 1);
  // Queued while the change runs, delivered after it.
  EXPECT_TRUE(sink->got.empty());
  EXPECT_EQ(qx::PendingEvents(), 1u);
  qx::FlushEvents();
  ASSERT_EQ(sink->got.size(), 1u);
  EXPECT_EQ(sink->got[0], std::make_pair(std::string("OnEntityCreated"), a));
  // The deletion still names the entity by its CADID, although it can no longer be looked up when
  // the event is delivered.
  dwg->Call("Delete_Entity", {S(a)});
  qx::FlushEvents();
  ASSERT_EQ(sink->got.size(), 2u);
  EXPECT_EQ(sink->got[1], std::make_pair(std::string("OnEntityDeleted"), a));
  s.Unadvise(cookie);
  // A cookie is good for one Unadvise.
  EXPECT_EQ(ErrorOf([&] { s.Unadvise(cookie); }), aut::CONNECT_E_NOCONNECTION);
  DrawLine(0, 0, 2, 2);
  // Without a sink the change is not even queued, so a client advised later would get no old
  // events.
  EXPECT_EQ(qx::PendingEvents(), 0u);
  EXPECT_EQ(sink->got.size(), 2u);
}

TEST_F(QxDrawingTest, NoClientNoEvent) {
  auto sink = std::make_shared<TRecordingSink>();
  {
    TObj server = aut::CreateObject("Velmar32.VelmarComServer");
    // The server object dies at the end of this block. The test still holds the sink, so the empty
    // EventsSink checked next comes from the server's end and not from the sink's.
    static_cast<qx::TVelmarComServer&>(*server).Advise(sink);
  }
  // The server object died: nobody listens any more.
  EXPECT_FALSE(qx::ComConnInfo().EventsSink);
  const std::string a = DrawLine(0, 0, 1, 1);
  dwg->Call("Delete_Entity", {S(a)});
  EXPECT_EQ(qx::PendingEvents(), 0u);
  // Nor without live objects, even with a sink set.
  dwg.reset();
  // Sets the sink without a server object, so that a sink exists while no automation object is
  // alive. The drawing object counts as one too, which is why it was released first.
  qx::ComConnInfo().EventsSink = sink;
  TEntRec e;
  EntInit(e, VXEntLin);
  // Stored straight through the kernel, since the automation drawing that DrawLine needs is gone.
  Store(e);
  EXPECT_EQ(qx::PendingEvents(), 0u);
  EXPECT_TRUE(sink->got.empty());
}

TEST_F(QxDrawingTest, ASecondServerObjectTakesTheEventsOver) {
  TObj one = aut::CreateObject("Velmar32.VelmarComServer"), two = aut::CreateObject("Velmar32.VelmarComServer");
  auto first = std::make_shared<TRecordingSink>(), second = std::make_shared<TRecordingSink>();
  static_cast<qx::TVelmarComServer&>(*one).Advise(first);
  // The limit of one sink holds for each server object, so this call succeeds. The sink in use is
  // shared by the process, and the later Advise replaces the earlier one.
  static_cast<qx::TVelmarComServer&>(*two).Advise(second);
  DrawLine(0, 0, 1, 1);
  qx::FlushEvents();
  EXPECT_TRUE(first->got.empty());
  EXPECT_EQ(second->got.size(), 1u);
}

}  // namespace

namespace {

TEST_F(QxDrawingTest, SymbolMatrixRoundTripsAndIsStored) {
  TEntRec sym;
  EntInit(sym, VXEntSym);
  StrFromView(sym.sym.symname, 63, "DVERE");
  // Unit matrix with 32 in m[12], a shift of 32 units along x.
  for (int k = 0; k < 4; ++k) sym.sym.modmat.m[k * 5] = 1;
  sym.sym.modmat.m[12] = 32;
  sym = Store(sym);
  TObj s = Wrap(sym);
  EXPECT_TRUE(s->Offers("IQxSymbol"));
  EXPECT_EQ(s->Call("Get_Name").args[0].s, "DVERE");
  TObj m = s->Call("Get_ModMat").result.obj;
  // Rows are numbered from 1, so x of row 4 is m[12]. It is read in centimetres: 32 units are
  // 2.54.
  EXPECT_NEAR(m->Get("VecComp", {I(4)}).obj->Get("x").AsR8(), 2.54, 1e-6);
  // What Get_ModMat gives, Set_ModMat stores back unchanged.
  s->Call("Set_ModMat", {O(m)});
  TEntRec back;
  ASSERT_TRUE(EntGet(back, sym.own));
  // Going to centimetres and back may cost the last digits, hence the tolerance.
  EXPECT_NEAR(back.sym.modmat.m[12], 32, 1e-3);
  // A row put into the matrix holds what was put (internal units), and is
  // stored so.
  TObj row = aut::CreateObject("Velmar32.QxVec4");
  row->Put("x", {D(64)});
  // The put replaces the whole row, m[12] to m[15], so w must be given as 1 to keep the matrix a
  // plain shift.
  row->Put("w", {D(1)});
  m->Put("VecComp", {I(4), O(row)});
  s->Call("Set_ModMat", {O(m)});
  ASSERT_TRUE(EntGet(back, sym.own));
  EXPECT_NEAR(back.sym.modmat.m[12], 64, 1e-3);
  // The other rows are left as they were.
  EXPECT_EQ(back.sym.modmat.m[0], 1);
  // A symbol whose definition is missing gives a definition object that
  // reads nothing.
  TObj def = s->Call("Get_SymbolDef").result.obj;
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->Call("Get_Entities").result.obj, nullptr);
  // With nothing to read, the five texts come back empty, the number keeps the 7 it was sent with,
  // and the last argument is 1.
  aut::TCall da = def->Call("Get_DefaultAttributes", {S("x"), S("x"), S("x"), S("x"), S("x"), D(7)});
  EXPECT_EQ(da.args[6].i, 1);
  EXPECT_EQ(da.args[0].s, "");
  EXPECT_EQ(da.args[5].r, 7);
}

// Keeps each event as one line, the name and then all arguments, so that a single comparison
// checks name, values and order.
struct TNamedSink : aut::IEventSink {
  std::vector<std::string> got;
  void OnEvent(int32_t, const std::string& name, const std::vector<TVariant>& args) override {
    std::string line = name;
    for (const TVariant& a : args) line += " " + a.AsStr();
    got.push_back(line);
  }
};

TEST_F(QxDrawingTest, LayerEventsCarryTheNameAndState) {
  TObj server = aut::CreateObject("Velmar32.VelmarComServer");
  auto sink = std::make_shared<TNamedSink>();
  static_cast<qx::TVelmarComServer&>(*server).Advise(sink);
  // The sink sees on as 1 and off as 2; the unknown state 99 below sends nothing, so three calls
  // make two events.
  FireLayerStateChanged(kLyrEventOn, ShortStr<8>(plat::Utf8ToOem("STĚNY")));
  FireLayerStateChanged(kLyrEventOff, ShortStr<8>("ROOF"));
  FireLayerStateChanged(99, ShortStr<8>("ROOF"));
  qx::FlushEvents();
  ASSERT_EQ(sink->got.size(), 2u);
  EXPECT_EQ(sink->got[1], "OnLayerStateChanged ROOF 2");
  // The kernel's name is in its code page; the client gets Unicode.
  EXPECT_EQ(sink->got[0], "OnLayerStateChanged STĚNY 1");
  // The 111 does not reach the client; the flag arrives as -1, followed by the two names.
  qx::FireDrawingClosed(111, true, "A.VX6", "B.VX6");
  qx::FireQuit(101);
  // The two quit calls together bring a single OnQuit, which makes four events in all.
  qx::FireQuit(5);
  qx::FlushEvents();
  ASSERT_EQ(sink->got.size(), 4u);
  EXPECT_EQ(sink->got[2], "OnDrawingClosed -1 A.VX6 B.VX6");
  EXPECT_EQ(sink->got[3], "OnQuit");
}

}  // namespace

namespace {

// The menus and the main window tell the client through the shell's port:
// picks and the left identify menu, the selection's box, the drawing left,
// zooms and pans as the kind kept.
TEST_F(QxDrawingTest, TheShellsMenusAndWindowReachTheSink) {
  TObj server = aut::CreateObject("Velmar32.VelmarComServer");
  auto sink = std::make_shared<TNamedSink>();
  static_cast<qx::TVelmarComServer&>(*server).Advise(sink);
  const std::string a = DrawLine(0, 0, 1, 1);
  // The drawn line's own event has to be delivered before the list is cleared, or it would turn up
  // later at the head of the expected ones.
  qx::FlushEvents();
  sink->got.clear();
  TEntRec e;
  ASSERT_EQ(qx::EntityFromCadid(a, e), 0);
  const TAutomationClient& c = AutomationClient();
  // Checks first that the port is filled in and then that it reports a listener; calling an empty
  // entry would fail.
  ASSERT_TRUE(c.listening && c.listening());
  c.entityClicked(&e);
  // No entity stands for a pick broken off and reaches the client as CANCELLED.
  c.entityClicked(nullptr);
  c.selectionFinished(15, TVec3{1, 2, 3}, TVec3{4, 5, 6});
  c.drawingClosed(true, "A.VX6", "B.VX6");
  c.viewMoved();
  // Set by hand as if the client had pressed the button; selectContinue reads it from the shared
  // connection state.
  qx::ComConnInfo().SelContinueButton = 1;
  EXPECT_TRUE(c.selectContinue());
  qx::FlushEvents();
  // viewMoved reports the kind twice, as before and after, because a zoom or pan does not change
  // it.
  const int kind = CurrentViewKind();
  const std::vector<std::string> want = {
      "OnEntityClicked " + a, "OnEntityClicked CANCELLED", "OnSelectionFinished 15 1 2 3 4 5 6",
      "OnDrawingClosed -1 A.VX6 B.VX6",
      "OnDisplayModeChanged " + std::to_string(kind) + " " + std::to_string(kind)};
  EXPECT_EQ(sink->got, want);
  // Without live objects the port says nobody listens.
  server.reset();
  // The drawing is a live object as well, so both have to go before the port stops listening.
  dwg.reset();
  EXPECT_FALSE(c.listening());
}

// An undo that puts an entity back on its old layer tells the client that
// the CADID of the new layer went and a CADID of the old one came.
TEST_F(QxDrawingTest, UndoingAMoveToAnotherLayerIsToldAsDeletedThenCreated) {
  TObj server = aut::CreateObject("Velmar32.VelmarComServer");
  auto sink = std::make_shared<TNamedSink>();
  static_cast<qx::TVelmarComServer&>(*server).Advise(sink);
  TObj layer = dwg->Call("Create_Layer", {S("ROOF"), I(2)}).args[2].obj;
  ASSERT_TRUE(layer);
  // Creating ROOF did not make it the current layer: the line is still drawn on LAYER1.
  const std::string a = DrawLine(0, 0, 1, 1);
  // Opened after the line was drawn, so the only step to undo is the move.
  ASSERT_TRUE(UndoJournalsOpen(CurDwgFile(), (dir_ / "UNDO1.JNL").string(), (dir_ / "REDO1.JNL").string()));
  TEntRec e;
  ASSERT_EQ(qx::EntityFromCadid(a, e), 0);
  const TLglAddr roof = static_cast<qx::TQxLayer&>(*layer).address;
  UndoBeginStep();
  // Must come before the move, while the entity is still on its old layer; that is the state the
  // undo brings back.
  UndoNoteChanged(e);
  ASSERT_TRUE(EntMoveToLayer(e, roof));
  ASSERT_TRUE(EntUpdate(e));
  UndoEndStep(0);
  ASSERT_TRUE(EntGet(e, e.own));
  // The CADID contains the layer's name, so the move alone gives the entity a new one. The record
  // is read again first, to build it from what was stored.
  const std::string moved = qx::EntCadidText(e);
  qx::FlushEvents();
  // Drops the events of the drawing and the move itself, leaving those of the undo.
  sink->got.clear();
  ASSERT_TRUE(UndoStepGlobal());
  qx::FlushEvents();
  // The copy in e still describes the moved entity; the address is unchanged by the undo, so
  // reading it again gives the restored one.
  ASSERT_TRUE(EntGet(e, e.own));
  const std::string back = qx::EntCadidText(e);
  EXPECT_NE(back.find(":LAYER1:"), std::string::npos) << back;
  // Order counts: the client must drop the old CADID before it hears of the new one.
  EXPECT_EQ(sink->got, (std::vector<std::string>{"OnEntityDeleted " + moved, "OnEntityCreated " + back}));
  UndoJournalsClose();
}

}  // namespace
