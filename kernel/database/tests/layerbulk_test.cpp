// Whole-layer operations: emptying, drawing through the drawing port, moving
// a layer's entities home, marked layers, the layer list as texts, the
// previous layer and the layer-state hook.
#include <string>
#include <utility>
#include <vector>

#include "kernel/database/attributes.h"
#include "kernel/database/layerops.h"
#include "kernel/database/tests/dwg_fixture.h"

namespace {

// Runs whole-layer operations on a freshly opened drawing and checks both the stored entity chains
// and what is reported outside the database. Drawing goes through a port, recorded here, and
// layer-state changes go through a hook that appends to g_events. SetUp installs the port, while a
// test that wants events installs the hook itself. TearDown takes both out before it closes the
// drawing. Lines are told apart by their starting x, which is how a test sees which ones moved and
// in what order.
struct RecordingDraw : ILyrDrawPort {
  std::vector<std::pair<float, int16_t>> drawn;  // x of the line, mode
  // A negative value never breaks. With 2, UserBreak turns true once two entities are drawn.
  int breakAfter = -1;
  void DrawEnt(TEntRec& e, int16_t mode) override { drawn.emplace_back(e.lin.pt1.x, mode); }
  bool UserBreak() override { return breakAfter >= 0 && int(drawn.size()) >= breakAfter; }
};

// Global because the hook is a plain function and gets no pointer to the test.
std::vector<std::pair<int16_t, std::string>> g_events;
void RecordEvent(int16_t code, PCStr name) { g_events.emplace_back(code, StrStd(name)); }

class LayerBulkTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    ASSERT_EQ(Open("Bulk"), kDwgOk);
    LyrDrawSetPort(&draw_);
    g_events.clear();
  }
  void TearDown() override {
    LyrDrawSetPort(nullptr);
    LayerStateHookSet(nullptr);
    // The remembered address belongs to this drawing, so it is dropped before the drawing closes.
    PrevLyrRemember(kNilAddr);
    CloseDrawingOnExit();
    DrawingDbTest::TearDown();
  }

  // The x of every line on a layer, in list order.
  std::vector<float> Lines(const TLglAddr& layer) {
    std::vector<float> xs;
    TLyrRec l;
    if (!GetLyr(layer, l)) return xs;
    TEntRec e;
    for (TLglAddr at = l.firstEnt; !IsNil(at) && EntGet(e, at); at = e.next) xs.push_back(e.lin.pt1.x);
    return xs;
  }
  void GiveHome(TEntRec& e, const TLglAddr& home) {
    TAtrRec a;
    AtrInit(a, kAtrAddress);
    AtrSetName(a, "HOME", 4);
    a.addr = home;
    // AtrAdd changes the chain ends in the caller's record only; EntUpdate then writes them to the
    // drawing.
    ASSERT_TRUE(AtrAdd(a, e.firstAtr, e.lastAtr));
    ASSERT_TRUE(EntUpdate(e));
  }

  RecordingDraw draw_;
};

TEST_F(LayerBulkTest, ClearEntitiesDeletesTheWholeChain) {
  const TLglAddr a = NewLayer("A");
  for (float x : {1.f, 2.f, 3.f}) AddLine(a, x);
  EXPECT_TRUE(LyrClearEntities(a));
  EXPECT_TRUE(Lines(a).empty());
  TLyrRec l;
  ASSERT_TRUE(GetLyr(a, l));
  EXPECT_EQ(l.cnt, 0);
  EXPECT_TRUE(IsNil(l.lastEnt));
}

TEST_F(LayerBulkTest, ClearEntitiesLeavesOwnedAndMissingLayersAlone) {
  const TLglAddr a = NewLayer("A");
  AddLine(a, 1);
  KernelGlobals->StationName = "ST1";
  TLyrRec l;
  ASSERT_TRUE(GetLyr(a, l));
  ASSERT_TRUE(LyrClaimOwner(l));
  KernelGlobals->StationName = "ST2";
  // Read again, so that the record carries the claim made under ST1.
  ASSERT_TRUE(GetLyr(a, l));
  EXPECT_EQ(LyrIsUsableInt(l), 0);
  EXPECT_FALSE(LyrClearEntities(a));
  EXPECT_EQ(Lines(a).size(), 1u);
  KernelGlobals->StationName = "ST1";
  // The same record is usable again: the answer depends on the current station's name, not on a
  // change in the layer.
  EXPECT_EQ(LyrIsUsableInt(l), 1);
  EXPECT_FALSE(LyrClearEntities(kNilAddr));
}

TEST_F(LayerBulkTest, DrawHandsEveryEntityToThePortAndStopsOnABreak) {
  const TLglAddr a = NewLayer("A");
  TLyrRec before;
  ASSERT_TRUE(GetLyr(a, before));  // read before the entities were added
  for (float x : {1.f, 2.f, 3.f}) AddLine(a, x);
  // The stale record knows of no entities, so a result of 3 shows that the layer is read afresh.
  EXPECT_EQ(LyrDraw(before, 1), 3);
  EXPECT_EQ(draw_.drawn, (std::vector<std::pair<float, int16_t>>{{1.f, 1}, {2.f, 1}, {3.f, 1}}));
  draw_.drawn.clear();
  draw_.breakAfter = 2;
  // The break comes after the second entity, and the result counts the entities drawn, not those
  // on the layer.
  EXPECT_EQ(LyrDraw(before, 0), 2);
  EXPECT_EQ(draw_.drawn.back().second, 0);
  LyrDrawSetPort(nullptr);
  // Without a port nothing is drawn and the count is 0.
  EXPECT_EQ(LyrDraw(before, 1), 0);
}

TEST_F(LayerBulkTest, RehomeToAGivenLayerMovesCountsDrawsAndEmpties) {
  const TLglAddr a = NewLayer("A"), b = NewLayer("B");
  for (float x : {1.f, 2.f}) AddLine(a, x);
  AddLine(b, 9);
  TLyrRec src;
  ASSERT_TRUE(GetLyr(a, src));
  int32_t n = -1;
  ASSERT_TRUE(LyrRehomeEnts(src, b, false, n));
  EXPECT_EQ(n, 2);
  EXPECT_TRUE(Lines(a).empty());
  // Moved entities go behind those already there and keep their order.
  EXPECT_EQ(Lines(b), (std::vector<float>{9, 1, 2}));
  EXPECT_EQ(draw_.drawn.size(), 2u);
  // Onto itself or a missing layer: refused, nothing moves.
  ASSERT_TRUE(GetLyr(b, src));
  EXPECT_FALSE(LyrRehomeEnts(src, b, false, n));
  EXPECT_FALSE(LyrRehomeEnts(src, kNilAddr, false, n));
  EXPECT_EQ(Lines(b).size(), 3u);
}

TEST_F(LayerBulkTest, RehomeByAttributeSendsEachEntityToItsNamedLayer) {
  // The attribute name is message 166's text: the fixture's file has none
  // there, so give the message file one.
  ASSERT_TRUE(MsgFileFree());
  ASSERT_TRUE(LoadTestMessages(dir_ / "home.msg", {{166, "HOME"}, {4945, "@LONGNAME"}}, 5000));
  // The current layer receives entities that have no home attribute.
  const TLglAddr cur = DwgCurLayer();
  const TLglAddr scratch = NewLayer("TMP"), home = NewLayer("HOME");
  TEntRec e1 = AddLine(scratch, 1);
  AddLine(scratch, 2);
  GiveHome(e1, home);
  TLyrRec src;
  ASSERT_TRUE(GetLyr(scratch, src));
  int32_t n = 0;
  ASSERT_TRUE(LyrRehomeEnts(src, kNilAddr, true, n));
  EXPECT_EQ(n, 2);
  EXPECT_EQ(Lines(home), std::vector<float>{1});
  EXPECT_EQ(Lines(cur), std::vector<float>{2});
  EXPECT_TRUE(Lines(scratch).empty());
  // The home attribute is gone from the moved entity.
  TLyrRec h;
  ASSERT_TRUE(GetLyr(home, h));
  TEntRec moved;
  ASSERT_TRUE(EntGet(moved, h.firstEnt));
  EXPECT_TRUE(IsNil(moved.firstAtr));
}

TEST_F(LayerBulkTest, ShowMarkedSwitchesOnOnlyMarkedLayersThatAreOff) {
  const TLglAddr a = NewLayer("A"), b = NewLayer("B"), c = NewLayer("C");
  ASSERT_TRUE(LyrSetTextAtr(a, 4945, ShortStr<8>("x")));
  ASSERT_TRUE(LyrSetTextAtr(c, 4945, ShortStr<8>("x")));
  // Leaves three cases: a is marked and off, b is unmarked and off, c is marked and on. Only a may
  // change.
  for (const TLglAddr& l : {a, b}) ASSERT_TRUE(LyrSetOn(l, false, false));
  EXPECT_EQ(LyrShowMarked(4945), 1);  // c was on already
  EXPECT_TRUE(LyrIsOn(a));
  EXPECT_FALSE(LyrIsOn(b));
  EXPECT_EQ(LyrShowMarked(4945), 0);
}

TEST_F(LayerBulkTest, WalkGivesEveryLayerAsTexts) {
  const TLglAddr a = NewLayer("WALLS");
  AddLine(a, 1);
  AddLine(a, 2);
  ASSERT_TRUE(LyrSetOn(a, false, false));
  TLyrRec l;
  // Read after the layer is switched off; an older copy would put the on state back when PutLyr
  // writes it.
  ASSERT_TRUE(GetLyr(a, l));
  l.color = 4;
  ASSERT_TRUE(PutLyr(l));
  ASSERT_TRUE(LyrSetTextAtr(a, kMsgLyrNoteAtr, ShortStr<20>("outer walls")));

  std::vector<std::vector<std::string>> rows;
  Str255 name, state, colour, note, count;
  LyrWalkStart();
  while (LyrWalkNextInfo(name, state, colour, note, count) == 1)
    rows.push_back({StrStd(name), StrStd(state), StrStd(colour), StrStd(note), StrStd(count)});
  // The count takes in the layers the drawing began with; WALLS was added last and so is the last
  // row.
  ASSERT_EQ(rows.size(), size_t(Dwg()->layerCount));
  EXPECT_EQ(rows.back(), (std::vector<std::string>{"WALLS", "off", "4", "outer walls", "2"}));
  EXPECT_EQ(rows.front()[1], "on");
  EXPECT_EQ(LyrWalkNextInfo(name, state, colour, note, count), 0);  // stays at the end
  EXPECT_EQ(name.len(), 0);
}

TEST_F(LayerBulkTest, PreviousLayerIsNamedRestoredOrForgotten) {
  Str255 name;
  // True means there is nothing to bring back: no layer is remembered, or it is already on. False
  // comes with the name of a layer that is off.
  EXPECT_TRUE(PrevLyrName(name));  // none remembered
  EXPECT_EQ(name.len(), 0);
  const TLglAddr a = NewLayer("OLD");
  AddLine(a, 5);
  ASSERT_TRUE(LyrSetOn(a, false, false));
  PrevLyrRemember(a);
  EXPECT_FALSE(PrevLyrName(name));  // remembered and off
  EXPECT_EQ(StrStd(name), "OLD");

  LayerStateHookSet(RecordEvent);
  // One call does four things, checked below: it switches the layer on, fires the event, draws its
  // single line and prompts.
  PrevLyrRestore(true);
  EXPECT_TRUE(LyrIsOn(a));
  EXPECT_TRUE(PrevLyrName(name));
  EXPECT_EQ(g_events, (std::vector<std::pair<int16_t, std::string>>{{kLyrEventOn, "OLD"}}));
  EXPECT_EQ(draw_.drawn.size(), 1u);
  ASSERT_FALSE(ui_.prompts.empty());
  EXPECT_EQ(ui_.prompts.back(), "OLD on");

  // With false the layer is only forgotten, so the name comes back empty.
  PrevLyrRestore(false);
  EXPECT_TRUE(PrevLyrName(name));
  EXPECT_EQ(name.len(), 0);
  // A deleted layer is no longer remembered.
  PrevLyrRemember(a);
  ASSERT_TRUE(LyrDelete(a));
  EXPECT_TRUE(PrevLyrName(name));
}

TEST_F(LayerBulkTest, LayerStateEventsReachOnlyAnInstalledHook) {
  // Firing without a hook is allowed and does nothing.
  FireLayerStateChanged(kLyrEventOff, ShortStr<8>("A"));
  EXPECT_TRUE(g_events.empty());
  LayerStateHookSet(RecordEvent);
  FireLayerStateChanged(kLyrEventOff, ShortStr<8>("A"));
  EXPECT_EQ(g_events, (std::vector<std::pair<int16_t, std::string>>{{kLyrEventOff, "A"}}));
}

}  // namespace
