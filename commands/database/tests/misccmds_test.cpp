// The pause, the display rebuild, the element-databank display switch, the
// zone choice and the reference-drawing command, driven by modes over a
// temporary drawing.
#include <algorithm>
#include <filesystem>

#include "shell/dbstubs.h"
#include "shell/tests/officelink_queue.h"
#include "commands/database/tests/misccmds_fixture.h"
#include "kernel/base/keys.h"
#include "kernel/base/lengthinput.h"
#include "kernel/database/attributes.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/redraw/dragprev.h"

namespace {

constexpr int16_t ShiftF(int n) { return int16_t(kKeyShiftF1 + n - 1); }
constexpr int16_t Fn(int n) { return int16_t(kKeyF1 + n - 1); }

using MiscCmdTest = DbCmdTest;

TEST_F(MiscCmdTest, PauseWaitsForOneInputThenEnds) {
  CmdDriver pause(107);
  EXPECT_EQ(pause.Enter(), kResultWait);
  EXPECT_TRUE(cmdUi_.Said(kMsgPressKey));
  EXPECT_EQ(pause.Pending<TCmdInputRec>().enterMode, 1);
  pause.Pending<TCmdInputRec>().kind = 1;  // a click
  EXPECT_EQ(pause.Step(), kResultDone);
}

TEST_F(MiscCmdTest, ScreenRefreshRebuildsTheDisplayAndThePrompt) {
  FnKeyBar().prompt = "Bod:";
  CmdDriver refresh(405);
  EXPECT_EQ(refresh.Enter(), kResultDone);
  EXPECT_EQ(cmdUi_.redraws, 1);
  EXPECT_EQ(cmdUi_.status, 1);
  EXPECT_EQ(FnKeyBar().prompt, "Bod:");
}

TEST_F(MiscCmdTest, ElementDisplayTakesEachOfItsThreeStates) {
  struct Case {
    int16_t key;
    uint8_t before, after;
    int16_t info;
  } cases[] = {
      {Fn(2), 0, 1, kMsgElemOn},
      {Fn(3), 1, 2, kMsgElemHeld},
      {Fn(1), 2, 0, kMsgElemOff},
      {kKeyExit, 2, 2, 0},
  };
  for (const Case& c : cases) {
    Dwg()->DbElementDisplay = c.before;
    cmdUi_.info.clear();
    CmdDriver cmd(1142);
    ASSERT_EQ(cmd.Enter(), 11) << c.key;
    for (int slot = 1; slot <= 3; ++slot) {
      EXPECT_TRUE(FnKeyBar().slot[slot].toggle);
      EXPECT_EQ(FnKeyBar().slot[slot].on, slot - 1 == c.before) << slot;
    }
    EXPECT_TRUE(FnKeyBar().exitKey);
    EXPECT_EQ(cmd.Key(Fn(7)), 11);  // a key without a meaning shows the menu again
    EXPECT_EQ(cmd.Key(c.key), kResultDone);
    EXPECT_EQ(Dwg()->DbElementDisplay, c.after) << c.key;
    EXPECT_EQ(c.info ? cmdUi_.Said(c.info) : cmdUi_.info.empty(), true) << c.key;
  }
}

class ZoneCmdTest : public DbCmdTest {
 protected:
  void MakeZones(std::initializer_list<const char*> zones) {
    for (const char* z : zones) {
      TLyrRec l;
      ASSERT_TRUE(ZoneLyrGet(ShortStr<8>(z), ShortStr<3>("CON"), true, l)) << z;
    }
  }
  TZoneArgRec Arg(uint8_t flag = 0, const char* group = "") {
    TZoneArgRec a;
    int16_t result = 0;
    CallZoneCmd(a, result);
    EXPECT_EQ(result, 1134);
    a.flag = flag;
    a.group = group;
    return a;
  }
  // A key is offered: shown, or set from a message (the test has no message
  // texts, so such keys carry blank labels).
  bool Offered(int slot) { return FnKeyBar().slot[slot].show || FnKeyBar().slot[slot].msg != 0; }
  std::string Label(int slot) {
    std::string l = FnKeyBar().slot[slot].label;
    return l.erase(l.find_last_not_of(' ') + 1);
  }
};

TEST_F(ZoneCmdTest, AnExistingZoneIsChosenByItsKey) {
  MakeZones({"10", "2", "A", "1"});
  FnKeyBar().prompt = "Zona:";
  TZoneArgRec a = Arg();
  CmdDriver cmd(1134);
  ASSERT_EQ(cmd.Enter(&a), 11);
  // Numbers by value, then other names; no new-zone key without the flag.
  EXPECT_EQ(Label(1), "1");
  EXPECT_EQ(Label(2), "2");
  EXPECT_EQ(Label(3), "10");
  EXPECT_EQ(Label(4), "A");
  EXPECT_FALSE(Offered(5));
  EXPECT_FALSE(Offered(18));
  EXPECT_EQ(cmd.Key(Fn(6)), 11);  // an empty key
  EXPECT_EQ(cmd.Key(Fn(3)), kResultDone);
  EXPECT_EQ(a.answer, 0);
  EXPECT_EQ(a.zone.str(), "10");
  EXPECT_EQ(FnKeyBar().prompt, "Zona:");
}

TEST_F(ZoneCmdTest, ANewZoneIsMadeInThePresetGroup) {
  MakeZones({"1"});
  TZoneArgRec a = Arg(1, "ROM");
  CmdDriver cmd(1134);
  ASSERT_EQ(cmd.Enter(&a), 11);
  ASSERT_TRUE(Offered(18));
  ASSERT_EQ(cmd.Key(ShiftF(8)), 8);  // the name is asked for
  EXPECT_EQ(cmd.Text("ab@"), 11);    // refused: back to the menu
  EXPECT_TRUE(cmdUi_.Said(kMsgZoneBadName));
  ASSERT_EQ(cmd.Key(ShiftF(8)), 8);
  // Its base and top are asked next, offered as a storey from the
  // drawing's base (the drawing has no height of its own).
  ASSERT_EQ(cmd.Text(" 7 "), 13);
  TGetLengthKeysArgs* len = &cmd.Pending<TGetLengthKeysArgs>();
  EXPECT_EQ(len->promptMsg, kMsgZoneBasePrompt);
  EXPECT_FLOAT_EQ(*len->target, 0);
  len->endKey = 13;
  ASSERT_EQ(cmd.Step(), 13);
  len = &cmd.Pending<TGetLengthKeysArgs>();
  EXPECT_EQ(len->promptMsg, kMsgZoneTopPrompt);
  EXPECT_FLOAT_EQ(*len->target, kZoneHeightDefault);
  // A top not above the base is refused and asked again.
  *len->target = 0;
  len->endKey = 13;
  ASSERT_EQ(cmd.Step(), 13);
  EXPECT_TRUE(cmdUi_.Said(kMsgZoneTopNotAbove));
  len = &cmd.Pending<TGetLengthKeysArgs>();
  *len->target = 3000;
  len->endKey = 13;
  EXPECT_EQ(cmd.Step(), kResultDone);
  EXPECT_EQ(a.answer, 0);
  EXPECT_EQ(a.zone.str(), "7");
  TLyrRec l;
  ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("7"), ShortStr<3>("ROM"), false, l));
  float base = -1, top = -1;
  ASSERT_TRUE(LyrGetWorkspace(l, base, top));
  EXPECT_FLOAT_EQ(base, 0);
  EXPECT_FLOAT_EQ(top, 3000);
  std::vector<std::string> zones;
  ZoneNamesList(zones);
  EXPECT_EQ(zones, (std::vector<std::string>{"1", "7"}));
}

// A new zone above the drawing's zones is offered the next storey: its
// base the top of the highest zone (its ceiling's top where it has one),
// its top that zone's height higher.
TEST_F(ZoneCmdTest, ANewZoneIsOfferedTheTopOfTheZoneBelowAsItsBase) {
  const struct {
    const char* what;
    bool ceiling;
    float base, top;
  } cases[] = {{"walls only", false, 2500, 5000}, {"with a ceiling", true, 2750, 5250}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MakeZones({"1"});
    TLyrRec con, flo;
    ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("1"), ShortStr<3>("CON"), false, con));
    ASSERT_TRUE(LyrSetWorkspace(con, 0, 2500));
    ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("1"), ShortStr<3>("FLO"), true, flo));
    if (c.ceiling) {
      TEntRec slab;
      EntInit(slab, VXEntPln);
      slab.pln.Typ = 2;
      slab.pln.pclos = 1;
      slab.pln.base = 2500;
      slab.pln.hite = 2750;
      ASSERT_TRUE(EntAdd(slab, Dwg()->pen, flo.own));
    }
    TZoneArgRec a = Arg(1);
    CmdDriver cmd(1134);
    ASSERT_EQ(cmd.Enter(&a), 11);
    ASSERT_EQ(cmd.Key(ShiftF(8)), 8);
    ASSERT_EQ(cmd.Text(c.ceiling ? "3" : "2"), 13);
    TGetLengthKeysArgs* len = &cmd.Pending<TGetLengthKeysArgs>();
    EXPECT_FLOAT_EQ(*len->target, c.base);
    len->endKey = 13;
    ASSERT_EQ(cmd.Step(), 13);
    len = &cmd.Pending<TGetLengthKeysArgs>();
    EXPECT_FLOAT_EQ(*len->target, c.top);
    cmd.Pending<TGetLengthKeysArgs>().endKey = kKeyExit;
    EXPECT_EQ(cmd.Step(), 11);
  }
}

TEST_F(ZoneCmdTest, TheExitKeyAtTheNewZonesHeightsMakesNoZone) {
  for (int at : {0, 1}) {  // at the base, at the top
    SCOPED_TRACE(at);
    TZoneArgRec a = Arg(1);
    CmdDriver cmd(1134);
    ASSERT_EQ(cmd.Enter(&a), 11);
    ASSERT_EQ(cmd.Key(ShiftF(8)), 8);
    ASSERT_EQ(cmd.Text("9"), 13);
    if (at == 1) {
      cmd.Pending<TGetLengthKeysArgs>().endKey = 13;
      ASSERT_EQ(cmd.Step(), 13);
    }
    cmd.Pending<TGetLengthKeysArgs>().endKey = kKeyExit;
    EXPECT_EQ(cmd.Step(), 11);  // the zones' menu again
    std::vector<std::string> zones;
    ZoneNamesList(zones);
    EXPECT_TRUE(zones.empty());
    EXPECT_EQ(cmd.Key(kKeyExit), kResultDone);
  }
}

TEST_F(ZoneCmdTest, ADrawingWithoutZonesOffersANewOneAndTheExitKeyEnds) {
  TZoneArgRec a = Arg();
  CmdDriver cmd(1134);
  ASSERT_EQ(cmd.Enter(&a), 11);
  EXPECT_TRUE(Offered(18));
  ASSERT_EQ(cmd.Key(ShiftF(8)), 8);
  TEditStringArgs& e = cmd.Pending<TEditStringArgs>();
  e.endedByKey = 1;  // the name input left with a key: the menu again
  e.key = kKeyExit;
  ASSERT_EQ(cmd.Step(), 11);
  EXPECT_EQ(cmd.Key(kKeyExit), kResultDone);
  EXPECT_NE(a.answer, 0);
  EXPECT_EQ(a.key, kKeyExit);
  EXPECT_TRUE(a.zone.empty());
}

TEST_F(ZoneCmdTest, MoreThanFifteenZonesArePaged) {
  std::vector<std::string> names;
  for (int i = 1; i <= 17; ++i) names.push_back(std::to_string(i));
  for (const std::string& n : names) MakeZones({n.c_str()});
  TZoneArgRec a = Arg();
  CmdDriver cmd(1134);
  ASSERT_EQ(cmd.Enter(&a), 11);
  EXPECT_EQ(Label(1), "1");
  EXPECT_EQ(Label(15), "15");
  EXPECT_FALSE(Offered(16));  // no previous page
  ASSERT_TRUE(Offered(17));
  ASSERT_EQ(cmd.Key(ShiftF(7)), 11);
  EXPECT_EQ(Label(1), "16");
  EXPECT_EQ(Label(2), "17");
  EXPECT_FALSE(Offered(3));
  EXPECT_TRUE(Offered(16));
  EXPECT_FALSE(Offered(17));
  EXPECT_EQ(cmd.Key(Fn(3)), 11);  // nothing on this key of the last page
  ASSERT_EQ(cmd.Key(ShiftF(6)), 11);
  EXPECT_EQ(Label(1), "1");
  ASSERT_EQ(cmd.Key(ShiftF(7)), 11);
  EXPECT_EQ(cmd.Key(Fn(2)), kResultDone);
  EXPECT_EQ(a.answer, 0);
  EXPECT_EQ(a.zone.str(), "17");
}

class XrefCmdTest : public DbCmdTest {
 protected:
  // A drawing "ref.vx6" beside the main drawing, with a second layer.
  void SetUp() override {
    DbCmdTest::SetUp();
    UndoJournalsClose();
    DiscardDrawing();
    ASSERT_EQ(Open("Plan"), kDwgOk);
    TLyrRec l;
    ASSERT_EQ(LyrAddNew(-1, l), kLyrAddOk);
    LyrSetName(l, "WALLS", 5);
    ASSERT_TRUE(PutLyr(l));
    TEntRec line;
    EntInit(line, VXEntLin);
    line.lin.pt1 = {0, 0, 0};
    line.lin.pt2 = {400, 300, 0};
    ASSERT_TRUE(EntAdd(line, Dwg()->pen, l.own));
    ref_ = (dir_ / "ref.vx6").string();
    ASSERT_EQ(DwgWriteTo(ShortStr<255>(ref_)), 0);
    DiscardDrawing();
    ASSERT_EQ(Open("Main"), kDwgOk);
    OpenJournals();
  }
  std::vector<TEntRec> Instances() {
    std::vector<TEntRec> out;
    TLyrRec l;
    EXPECT_TRUE(GetCurrentLyr(l));
    TEntRec e;
    for (TLglAddr a = l.firstEnt; !IsNil(a) && EntGet(e, a); a = e.next)
      if (e.kind == VXEntXref) out.push_back(e);
    return out;
  }
  std::vector<std::string> LayerAtrs(const TEntRec& e) {
    std::vector<std::string> out;
    TAtrRec a;
    for (TLglAddr at = e.firstAtr; !IsNil(at) && AtrGet(at, a); at = a.next)
      if (StrStd(a.name) == "XREF-LAYER") out.push_back(StrStd(a.s.str));
    return out;
  }
  // Runs the attachment of a name from the menu; the result of the name step.
  int16_t AttachName(CmdDriver& cmd, const std::string& name) {
    EXPECT_EQ(cmd.Key(Fn(1)), 8);
    return cmd.Text(name);
  }
  std::string ref_;
};

TEST_F(XrefCmdTest, AttachPlacesATurnedInstanceListingTheLayers) {
  CmdDriver cmd(603);
  ASSERT_EQ(cmd.Enter(), 11);
  ASSERT_EQ(AttachName(cmd, "ref.vx6"), 3);  // found beside the drawing
  EXPECT_EQ(XrefOpenCount(), 1);
  EXPECT_EQ(DragState().DragMode, 108);  // the drawing's box follows the cursor
  float far = 0;
  for (int i = 0; i < DragPreviewBlock().count; ++i) far = std::max(far, float(DragPreviewBlock().pts[i].x));
  EXPECT_NEAR(far, 400, 1e-3);
  ASSERT_EQ(cmd.Point(100, 200), 3);
  EXPECT_EQ(DragState().DragMode, 109);  // and turns about the placement point
  ASSERT_EQ(cmd.Point(100, 300), 11);    // turned a quarter to the left
  EXPECT_EQ(DragState().DragMode, 0);
  EXPECT_TRUE(cmdUi_.Said(kMsgXrefAttached));
  std::vector<TEntRec> xs = Instances();
  ASSERT_EQ(xs.size(), 1u);
  const TMat4& m = xs[0].sym.modmat;
  EXPECT_EQ(StrStd(xs[0].sym.symname), "ref.vx6");
  EXPECT_NEAR(m.m[12], 100, 1e-3);
  EXPECT_NEAR(m.m[13], 200, 1e-3);
  EXPECT_NEAR(m.m[0], 0, 1e-5);   // x goes to y
  EXPECT_NEAR(m.m[1], 1, 1e-5);
  std::vector<std::string> layers = LayerAtrs(xs[0]);
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers[1], "WALLS");
  EXPECT_EQ(XrefOpenCount(), 1);
  EXPECT_EQ(cmd.Key(kKeyExit), kResultDone);

  // One undo step takes it out again.
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_TRUE(Instances().empty());
}

TEST_F(XrefCmdTest, AMissingDrawingIsReportedAndNothingIsPlaced) {
  CmdDriver cmd(603);
  ASSERT_EQ(cmd.Enter(), 11);
  EXPECT_EQ(AttachName(cmd, "gone.vx6"), 11);
  ASSERT_EQ(cmdUi_.missing.size(), 1u);
  EXPECT_EQ(cmdUi_.missing[0], "gone.vx6");
  EXPECT_EQ(AttachName(cmd, std::string(64, 'x')), 11);  // longer than an instance holds
  EXPECT_TRUE(cmdUi_.Said(kMsgXrefNameLong));
  // Placement abandoned with the exit key: the opened drawing is let go.
  ASSERT_EQ(AttachName(cmd, "ref.vx6"), 3);
  EXPECT_EQ(XrefOpenCount(), 1);
  EXPECT_EQ(cmd.PointKey(kKeyExit), 11);
  EXPECT_EQ(XrefOpenCount(), 0);
  EXPECT_TRUE(Instances().empty());
}

TEST_F(XrefCmdTest, ReloadReportsADrawingThatWentMissingAndDetachRemovesTheInstance) {
  TOfficeLinkQueueScope office;
  CmdDriver cmd(603);
  ASSERT_EQ(cmd.Enter(), 11);
  ASSERT_EQ(AttachName(cmd, "ref.vx6"), 3);
  ASSERT_EQ(cmd.Point(0, 0), 3);
  ASSERT_EQ(cmd.PointKey(kKeyExit), 11);  // not turned
  ASSERT_EQ(Instances().size(), 1u);
  EXPECT_NEAR(Instances()[0].sym.modmat.m[0], 1, 1e-6);

  ASSERT_EQ(cmd.Key(Fn(3)), 11);
  EXPECT_TRUE(cmdUi_.Said(kMsgXrefReloaded));
  EXPECT_TRUE(cmdUi_.missing.empty());
  EXPECT_EQ(XrefOpenCount(), 1);

  std::filesystem::remove(ref_);
  ASSERT_EQ(cmd.Key(Fn(3)), 11);
  EXPECT_TRUE(cmdUi_.Said(kMsgXrefReloadFailed));
  ASSERT_EQ(cmdUi_.missing.size(), 1u);
  EXPECT_EQ(cmdUi_.missing[0], "ref.vx6");
  EXPECT_EQ(XrefOpenCount(), 0);

  ASSERT_EQ(cmd.Key(Fn(2)), 3);
  EXPECT_EQ(cmd.Point(5, 5), 11);
  EXPECT_TRUE(cmdUi_.Said(kMsgXrefDetached));
  EXPECT_TRUE(Instances().empty());
  // The office link hears of the attached and the removed drawing at the next save.
  ASSERT_EQ(office.Xrefs().size(), 2u);
  EXPECT_EQ(office.Xrefs()[0].file, "ref.vx6");
  EXPECT_EQ(office.Xrefs()[0].code, 1);
  EXPECT_EQ(office.Xrefs()[1].file, "ref.vx6");
  EXPECT_EQ(office.Xrefs()[1].code, 2);
  ASSERT_TRUE(UndoStepGlobal());  // detaching is one undo step
  EXPECT_EQ(Instances().size(), 1u);
  EXPECT_EQ(cmd.Key(kKeyExit), kResultDone);
}

}  // namespace
