// Symbol references over scans, deleting as one undo step, the clean start
// of an undo step and the hatch and ZAK switches, on an open drawing.
#include <fstream>

#include "kernel/base/infoprompt.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/database/symbols.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "kernel/database/tests/linebody.h"
#include "kernel/database/undo.h"
#include "libs/pagecache/pagecache.h"
#include "testing/infopanels.h"
#include "testing/portscope.h"

namespace {

// Keeps each switch call as text in order, so a test can compare the exact sequence or, from the
// length of the list, see that the bar was not told anything.
struct SwitchBar : ISwitchBarPort {
  std::vector<std::string> calls;
  void SetHatch(bool on) override { calls.push_back(on ? "hatch on" : "hatch off"); }
  void SetZak(bool on) override { calls.push_back(on ? "zak on" : "zak off"); }
};

// Gives each test an open drawing with undo journals, and doubles in place of the info prompt and
// the switch bar. Tests change the drawing through the database calls, then read it back with
// LinesOnLayer, LastFlag and Def, because the records they hold are only copies of what is stored.
class DbExtraTest : public DrawingDbTest {
 protected:
  // The order matters: the base fixture comes first, then its messages are replaced and the ports
  // set, and only then is the drawing opened.
  void SetUp() override {
    DrawingDbTest::SetUp();
    // The fixture's messages plus the texts these operations show.
    MsgFileFree();
    const std::map<int, std::string> texts =
        DwgTexts({{6, "EMPTY"}, {1346, "HATCH ON"}, {1347, "HATCH OFF"}, {2170, "ZAK OFF"}, {2171, "ZAK ON"},
                  {2177, "ZAK BUSY"}, {3279, "Delete"}, {kMsgDbTrace, ", trace"}});
    ASSERT_TRUE(LoadTestMessages(dir_ / "extra.msg", texts, 5000));
    SetInfoPromptPort(&info_);
    DbSwitchBarSetPort(&bar_);
    ASSERT_EQ(Open("Extra"), kDwgOk);
    // The journals are opened for the current drawing's file, so this has to follow Open. The
    // tests that call UndoStepGlobal depend on it.
    ASSERT_TRUE(UndoJournalsOpen(CurDwgFile(), (dir_ / "UNDO3.JNL").string(), (dir_ / "REDO3.JNL").string()));
  }
  // Undoes SetUp in reverse: the journals close before the base fixture tears down, and both ports
  // are cleared before info_ and bar_ are destroyed with the test object.
  void TearDown() override {
    UndoJournalsClose();
    DbSwitchBarSetPort(nullptr);
    SetInfoPromptPort(nullptr);
    DrawingDbTest::TearDown();
  }

  // Adds a vertical line from (x, 0) to (x, 100), so x alone identifies it in LinesOnLayer. The
  // returned record carries its stored address in own, which tests use for selecting, deleting and
  // rereading.
  TEntRec Line(float x, const TLglAddr& layer) {
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = {x, 0, 0};
    e.lin.pt2 = {x, 100, 0};
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, layer));
    return e;
  }
  // Refers to the definition both by name and by address, so def must already have been appended
  // and have a valid own.
  TEntRec Instance(const TSymRec& def, PCStr name, const TLglAddr& layer) {
    TEntRec e;
    EntInit(e, VXEntSym);
    StrFromView(e.sym.symname, 63, StrView(name));
    e.sym.symdef = def.own;
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, layer));
    return e;
  }
  // x of the first point of each line of the current layer, in order.
  std::vector<float> LinesOnLayer() {
    // Reads the layer record anew on each call, so entities added, deleted or restored by undo
    // show up. An entity that cannot be read ends the walk, and the shortened list then fails the
    // caller's comparison.
    std::vector<float> xs;
    TLyrRec l;
    EXPECT_TRUE(GetCurrentLyr(l));
    TEntRec e;
    for (TLglAddr a = l.firstEnt; !IsNil(a); a = e.next) {
      if (!EntGet(e, a)) break;
      xs.push_back(e.lin.pt1.x);
    }
    return xs;
  }
  // False means either that the flag is clear or that the entity could not be read.
  bool LastFlag(const TLglAddr& at) {
    TEntRec e;
    return EntGet(e, at) && e.last;
  }
  // Fetches the definition as stored now. Records such as those in Defs do not follow later
  // changes to flags, counts or bodies.
  TSymRec Def(const TLglAddr& at) {
    TSymRec s;
    EXPECT_TRUE(SymGet(s, at));
    return s;
  }

  InfoPanelsDouble info_;
  SwitchBar bar_;
};

// HANDLE, used inside DOOR; DOOR and BOLT used by instances of the layer;
// UNUSED used by nothing.
struct Defs {
  TSymRec handle, door, bolt, unused;
};

// Afterwards DOOR holds one entity, the HANDLE instance, and the other three definitions are
// empty. That instance sits in the definition's body and not on a layer, so tests can tell nested
// use from use in the drawing.
Defs BuildDefs(DbExtraTest*) {
  Defs d;
  EXPECT_TRUE(SymAppend(ShortStr<63>("HANDLE"), d.handle));
  EXPECT_TRUE(SymAppend(ShortStr<63>("DOOR"), d.door));
  EXPECT_TRUE(SymAppend(ShortStr<63>("BOLT"), d.bolt));
  EXPECT_TRUE(SymAppend(ShortStr<63>("UNUSED"), d.unused));
  TEntRec inner;
  EntInit(inner, VXEntSym);
  StrFromView(inner.sym.symname, 63, "HANDLE");
  inner.sym.symdef = d.handle.own;
  EXPECT_TRUE(SymAddEnt(d.door, inner, {0, 0, 0}, {1, 1, 0}));
  return d;
}

TEST_F(DbExtraTest, SymMarkReferencedFlagsUsedDefinitionsNestedOnesIncluded) {
  Defs d = BuildDefs(this);
  Instance(d.door, ShortStr<63>("DOOR"), CurLayer());
  Line(0, CurLayer());
  // A stale mark is stored first, so the 0 expected at the end shows that it was cleared and not
  // merely never set.
  d.unused.refFlag = 1;
  ASSERT_TRUE(SymUpdate(d.unused));
  SymClearReferences();
  TEntScan s;
  ScanInit(s);
  SymMarkReferenced(s);
  EXPECT_EQ(Def(d.door.own).refFlag, 1);
  EXPECT_EQ(Def(d.handle.own).refFlag, 1);  // only used inside DOOR
  EXPECT_EQ(Def(d.bolt.own).refFlag, 0);
  EXPECT_EQ(Def(d.unused.own).refFlag, 0);
}

// Two DOOR instances and one BOLT must give counts of 2 and 1. The line between them shows that
// entities of other types do not count.
TEST_F(DbExtraTest, SymCountRefsRecountsInstancesOfTheScan) {
  Defs d = BuildDefs(this);
  d.unused.refCount = 7;  // a stale count is reset
  ASSERT_TRUE(SymUpdate(d.unused));
  Instance(d.door, ShortStr<63>("DOOR"), CurLayer());
  Line(0, CurLayer());
  Instance(d.door, ShortStr<63>("DOOR"), CurLayer());
  Instance(d.bolt, ShortStr<63>("BOLT"), CurLayer());
  TEntScan s;
  ScanInit(s);
  SymCountRefs(s);
  EXPECT_EQ(Def(d.door.own).refCount, 2);
  EXPECT_EQ(Def(d.bolt.own).refCount, 1);
  EXPECT_EQ(Def(d.handle.own).refCount, 0);  // nested use is no instance of the scan
  EXPECT_EQ(Def(d.unused.own).refCount, 0);
  EXPECT_EQ(s.typeFilter, 0);  // the caller's scan is left as it was
}

// Covers both uses of one call: building a new definition from copies of the scanned entities,
// then rebuilding the same definition from a selection while deleting the originals.
TEST_F(DbExtraTest, SymCreateFromScanBuildsAndRedefinesRelativeToThePoint) {
  LineBody body;
  Line(10, CurLayer());
  TEntRec l20 = Line(20, CurLayer());
  TEntScan all;
  ScanInit(all);
  TSymRec sym;
  EXPECT_FALSE(SymCreateFromScan(sym, all, {10, 0, 0}, ShortStr<63>("PANEL"), 0, 1, 1, 0, 1));  // no port
  const PortScope port1(SymSetBodyPort, &body);
  ASSERT_TRUE(SymCreateFromScan(sym, all, {10, 0, 0}, ShortStr<63>("PANEL"), 0, 1, 1, 0, 1));
  // Lists the x of each line in a definition's body and checks on the way that its layer is nil,
  // since a body entity belongs to the definition.
  auto bodyXs = [&](const TSymRec& d) {
    std::vector<float> xs;
    TEntRec e;
    for (TLglAddr a = d.firstEnt; !IsNil(a); a = e.next) {
      if (!EntGet(e, a)) break;
      xs.push_back(e.lin.pt1.x);
      EXPECT_TRUE(IsNil(e.layer));
    }
    return xs;
  };
  // Coordinates are stored relative to the given point: with x = 10 as base, the lines at 10 and
  // 20 become 0 and 10, and the extents follow.
  EXPECT_EQ(bodyXs(sym), std::vector<float>({0, 10}));
  EXPECT_EQ(sym.entCount, 2);
  EXPECT_FLOAT_EQ(sym.min.x, 0);
  EXPECT_FLOAT_EQ(sym.max.x, 10);
  EXPECT_FLOAT_EQ(sym.max.y, 100);
  EXPECT_EQ(LinesOnLayer(), std::vector<float>({10, 20}));  // copied, not moved

  // Redefined from one line, deleting it: the attributes stay, the body is new.
  TAtrRec atr;
  AtrInit(atr, kAtrInt);
  AtrSetName(atr, "MAKER", 5);
  ASSERT_TRUE(AtrAdd(atr, sym.firstAtr, sym.lastAtr));
  ASSERT_TRUE(SymUpdate(sym));
  // Saved before the next call, which writes sym again. Equal addresses afterwards prove that the
  // definition was redefined in place and kept its attribute chain.
  const TLglAddr own = sym.own, firstAtr = sym.firstAtr;
  ASSERT_TRUE(SelSetAdd(3, l20));
  TEntScan set3;
  ScanInit(set3);
  // Limits the scan to selection set 3, so only the line at 20 goes into the new body and the one
  // at 10 stays on the layer.
  ScanSetSelection(set3, 3);
  const int steps = UndoStepCount();
  // The lower-case name still finds PANEL. The base point is now the origin, so the line keeps x =
  // 20 in the body.
  ASSERT_TRUE(SymCreateFromScan(sym, set3, {0, 0, 0}, ShortStr<63>("panel"), 1, 0, 0, 1, 1));
  EXPECT_TRUE(LglAddrEqual(sym.own, own));
  EXPECT_TRUE(LglAddrEqual(sym.firstAtr, firstAtr));
  EXPECT_EQ(bodyXs(sym), std::vector<float>({20}));
  EXPECT_EQ(sym.entCount, 1);
  EXPECT_FLOAT_EQ(sym.min.x, 20);
  EXPECT_EQ(LinesOnLayer(), std::vector<float>({10}));
  // Deleting the line also takes it out of its selection set. The whole redefinition counts as one
  // undo step, so a single undo brings the line back in its old place.
  EXPECT_EQ(SelSetCount(3), 0);
  EXPECT_EQ(UndoStepCount(), steps + 1);
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(LinesOnLayer(), std::vector<float>({10, 20}));
}

// A definition must not contain itself, directly or through others, and needs at least one entity.
// A refused call has to leave definitions, selection and symbol list as they were.
TEST_F(DbExtraTest, SymCreateFromScanRefusesABodyUsingTheSymbolOrNothing) {
  LineBody body;
  const PortScope port2(SymSetBodyPort, &body);
  Defs d = BuildDefs(this);  // DOOR uses HANDLE
  TEntRec inst = Instance(d.door, ShortStr<63>("DOOR"), CurLayer());
  ASSERT_TRUE(SelSetAdd(4, inst));
  TEntScan set4, set5;
  ScanInit(set4);
  ScanSetSelection(set4, 4);
  ScanInit(set5);
  ScanSetSelection(set5, 5);  // empty
  TSymRec sym;
  EXPECT_FALSE(SymCreateFromScan(sym, set4, {0, 0, 0}, ShortStr<63>("DOOR"), 1, 1, 1, 0, 1));
  // The loop here is indirect: HANDLE would hold a DOOR instance, and DOOR already holds HANDLE.
  // The lower-case name must not hide it.
  EXPECT_FALSE(SymCreateFromScan(sym, set4, {0, 0, 0}, ShortStr<63>("handle"), 1, 1, 1, 0, 1));
  EXPECT_FALSE(SymCreateFromScan(sym, set5, {0, 0, 0}, ShortStr<63>("NEW"), 1, 1, 1, 0, 1));
  EXPECT_EQ(Def(d.door.own).entCount, 1);  // untouched
  EXPECT_EQ(Def(d.handle.own).entCount, 0);
  // The instance is still selected although the call asked for the originals to be deleted, so the
  // refusal comes before anything is removed.
  EXPECT_EQ(SelSetCount(4), 1);
  EXPECT_TRUE(IsNil(SymFindFrom(CurDwgFile(), SymFirst(), ShortStr<63>("NEW"))));
  // Another definition may use it.
  ASSERT_TRUE(SymCreateFromScan(sym, set4, {0, 0, 0}, ShortStr<63>("WING"), 0, 1, 1, 0, 1));
  EXPECT_EQ(sym.entCount, 1);
}

// The group is {1, 2} with its end flag on 2. Deleting 2 must move the flag to 1, or the group
// would be left open. Undo has to restore 2 and also take the flag off 1 again.
TEST_F(DbExtraTest, EntDeleteUndoablePassesTheGroupEndBackAndUndoes) {
  TEntRec a = Line(1, CurLayer());
  TEntRec b = Line(2, CurLayer());
  ASSERT_TRUE(EntEndGroup(b));
  // Read back so that the delete starts from the record as stored, end flag included.
  ASSERT_TRUE(EntGet(b, b.own));
  const int before = UndoStepCount();
  ASSERT_TRUE(EntDeleteUndoable(b));
  // The caller's record loses its address, so it no longer points at the deleted entity.
  EXPECT_TRUE(IsNil(b.own));
  EXPECT_EQ(LinesOnLayer(), std::vector<float>({1}));
  EXPECT_TRUE(LastFlag(a.own));  // the group stays closed
  EXPECT_EQ(UndoStepCount(), before + 1);
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(LinesOnLayer(), std::vector<float>({1, 2}));
  EXPECT_FALSE(LastFlag(a.own));
  TEntRec none;
  EntInit(none, VXEntLin);
  // A record with a nil address names no stored entity, and deleting it must fail.
  SetNil(none.own);
  EXPECT_FALSE(EntDeleteUndoable(none));
}

// Removes a single entity even when it shares a group with others, unlike DeleteLastEntGroup,
// which takes the whole group.
TEST_F(DbExtraTest, EntDeleteLastOnLayerDeletesOneEntityOrReportsAnEmptyLayer) {
  EXPECT_FALSE(EntDeleteLastOnLayer());
  EXPECT_EQ(info_.info, std::vector<std::string>({"EMPTY"}));
  Line(1, CurLayer());
  Line(2, CurLayer());  // same open group as 1
  ASSERT_TRUE(EntDeleteLastOnLayer());
  EXPECT_EQ(LinesOnLayer(), std::vector<float>({1}));
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(LinesOnLayer(), std::vector<float>({1, 2}));
}

// Ending a group that is ended already (as the first prompt after an open
// does) changes no page: the drawing stays the one on disk.
TEST_F(DbExtraTest, EndingAnEndedGroupAgainChangesNoPage) {
  TEntRec a = Line(1, CurLayer());
  ASSERT_TRUE(EntEndGroup(a));
  const uint64_t before = pagecache::ChangeCounter();
  LyrEndLastGroup(CurLayer());
  EXPECT_TRUE(EntSetGroupEndAt(CurDwgFile(), a.own, true));
  EXPECT_EQ(pagecache::ChangeCounter(), before);
  EXPECT_TRUE(LastFlag(a.own));
  // Clearing the flag is a real change and must raise the counter, which shows that the equality
  // above was not due to a counter that never moves.
  ASSERT_TRUE(EntSetGroupEndAt(CurDwgFile(), a.own, false));
  EXPECT_GT(pagecache::ChangeCounter(), before);
  EXPECT_FALSE(LastFlag(a.own));
}

// The groups are {1} and {2, 3}. The first delete removes 2 and 3 together and leaves 1 with its
// own end flag. After the undo, two more deletes empty the layer, and a third is refused with a
// message.
TEST_F(DbExtraTest, DeleteLastEntGroupDeletesTheWholeLastGroupAsOneStep) {
  TEntRec a = Line(1, CurLayer());
  ASSERT_TRUE(EntEndGroup(a));
  Line(2, CurLayer());
  TEntRec c = Line(3, CurLayer());
  ASSERT_TRUE(EntEndGroup(c));
  const int before = UndoStepCount();
  ASSERT_TRUE(DeleteLastEntGroup());
  EXPECT_EQ(LinesOnLayer(), std::vector<float>({1}));
  EXPECT_TRUE(LastFlag(a.own));
  EXPECT_EQ(UndoStepCount(), before + 1);
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(LinesOnLayer(), std::vector<float>({1, 2, 3}));
  ASSERT_TRUE(DeleteLastEntGroup());
  ASSERT_TRUE(DeleteLastEntGroup());
  EXPECT_TRUE(LinesOnLayer().empty());
  info_.info.clear();
  EXPECT_FALSE(DeleteLastEntGroup());
  EXPECT_EQ(info_.info, std::vector<std::string>({"EMPTY"}));
}

TEST_F(DbExtraTest, UndoBeginStepCleanEmptiesSet14AndOnlyAnUnlinkedScratchLayer) {
  TLyrRec scratch;
  ASSERT_TRUE(LyrCreate(scratch));
  Line(9, scratch.own);
  // This line is on the current layer and only selected into the scratch set. Emptying the set
  // must not delete it, as the last check of the test confirms.
  TEntRec kept = Line(1, CurLayer());
  ASSERT_TRUE(SelSetAdd(kSelSetScratch, kept));
  Dwg()->scratchLayer = scratch.own;
  UndoBeginStepClean();
  EXPECT_EQ(SelSetCount(kSelSetScratch), 0);
  // The local record still holds the old firstEnt, so the layer is read again before the check.
  ASSERT_TRUE(GetLyr(scratch.own, scratch));
  EXPECT_TRUE(IsNil(scratch.firstEnt));
  EXPECT_TRUE(UndoStepOpen());
  // A scratch address naming one of the drawing's own layers empties nothing.
  Dwg()->scratchLayer = CurLayer();
  UndoBeginStepClean();
  EXPECT_EQ(LinesOnLayer(), std::vector<float>({1}));
}

// Starts from a known 0, so two toggles run 0, 1, 0. Each one shows its message, tells the bar and
// asks for exactly one redraw.
TEST_F(DbExtraTest, ToggleHatchDisplayFlipsShowsAndRedraws) {
  Dwg()->hatchDisplay = 0;
  const int redraws = ui_.redraws;
  ToggleHatchDisplay();
  EXPECT_EQ(Dwg()->hatchDisplay, 1);
  ToggleHatchDisplay();
  EXPECT_EQ(Dwg()->hatchDisplay, 0);
  EXPECT_EQ(info_.info, std::vector<std::string>({"HATCH ON", "HATCH OFF"}));
  EXPECT_EQ(bar_.calls, std::vector<std::string>({"hatch on", "hatch off"}));
  EXPECT_EQ(ui_.redraws, redraws + 2);
}

// A request that already matches the state returns 1 silently, busy or not. One that needs a
// change succeeds only while idle. For example, idle 0 with ZAK 0 and "on" wanted returns 0,
// leaves ZAK at 0 and shows the busy text.
TEST_F(DbExtraTest, EnsureZakSwitchesOnlyWhileTheRootIsIdle) {
  struct Case {
    uint8_t idle, zakBefore;
    bool on;
    int16_t result;
    uint8_t zakAfter;
    const char* text;  // nullptr: nothing shown
  };
  const Case cases[] = {
      {0, 0, true, 0, 0, "ZAK BUSY"},  {0, 1, true, 1, 1, nullptr}, {1, 0, true, 1, 1, "ZAK ON"},
      {1, 1, false, 1, 0, "ZAK OFF"},  {0, 1, false, 0, 1, "ZAK BUSY"}, {1, 0, false, 1, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.on ? "on" : "off") + " idle " + std::to_string(c.idle) + " from " +
                 std::to_string(c.zakBefore));
    KernelGlobals->RootIdle = c.idle;
    Dwg()->zak = c.zakBefore;
    info_.info.clear();
    bar_.calls.clear();
    EXPECT_EQ(c.on ? EnsureZakOn() : EnsureZakOff(), c.result);
    EXPECT_EQ(Dwg()->zak, c.zakAfter);
    if (c.text) {
      EXPECT_EQ(info_.info, std::vector<std::string>({c.text}));
    } else {
      EXPECT_TRUE(info_.info.empty());
    }
    // The bar hears only of real changes, so both refused requests and those already met must
    // leave its list empty.
    EXPECT_EQ(bar_.calls.size(), c.zakBefore != c.zakAfter ? 1u : 0u);
  }
}

}  // namespace

// Moves three lines into a new definition, which means several deletions in one call. One undo
// must bring back all three in their old order, so the deletions have to share a single step.
TEST_F(DbExtraTest, SymCreateMovingSeveralEntitiesIsUndoneWhole) {
  LineBody body;
  const PortScope port3(SymSetBodyPort, &body);
  Line(10, CurLayer());
  Line(20, CurLayer());
  Line(30, CurLayer());
  TEntScan all;
  ScanInit(all);
  TSymRec sym;
  ASSERT_TRUE(SymCreateFromScan(sym, all, {0, 0, 0}, ShortStr<63>("PANEL"), 1, 1, 1, 0, 1));
  EXPECT_TRUE(LinesOnLayer().empty());
  EXPECT_EQ(sym.entCount, 3);
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(LinesOnLayer(), std::vector<float>({10, 20, 30}));
}
