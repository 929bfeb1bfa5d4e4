// The layer commands driven step by step over a temporary drawing: each
// sub-command's answer is written into the record the command handed the
// loop, then the command is stepped.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "shell/callstubs.h"
#include "shell/cmdloop.h"
#include "shell/dbstubs.h"
#include "shell/gdtcall.h"
#include "shell/kernelcmds.h"
#include "shell/startup.h"
#include "commands/database/layercmds.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/database/dbui.h"
#include "kernel/database/layerops.h"
#include "kernel/database/tests/dbui_double.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "testing/msgfile.h"
#include "kernel/database/undo.h"
#include "platform/text/codepage.h"
#include "testing/infopanels.h"

namespace {

using Panels = InfoPanelsDouble;

using DbUiRec = DbUiDouble;

// Stands in for the screen and keeps the mode of every draw call in order. The tests expect 0
// where an entity disappears and 1 where it appears.
struct DrawRec : ILyrDrawPort {
  std::vector<int16_t> modes;
  void DrawEnt(TEntRec&, int16_t mode) override { modes.push_back(mode); }
};

using Events = std::vector<std::pair<int16_t, std::string>>;
// Global because the hook is a plain function and cannot reach the fixture. SetUp empties it, so
// that no test sees the events of the one before.
Events g_events;
void OnLayerState(int16_t code, PCStr name) { g_events.emplace_back(code, StrStd(name)); }

// One command's frame: its state record and argument record.
struct Frame {
  TCmdHandler handler;
  void* arg = nullptr;
  std::vector<uint8_t> state{};
  // The query call comes first because it makes the handler publish the size of its state in
  // KernelGlobals. The state is then allocated zeroed to that size and passed to the enter call;
  // without the query the size would be whatever was left there.
  int16_t Enter() {
    handler(kModeQuery, nullptr, nullptr);
    state.assign(size_t(KernelGlobals->CmdStateSize), 0);
    return handler(kModeEnter, state.data(), arg);
  }
  // Steps go on with the same state and argument record, so Enter must have run before.
  int16_t Step() { return handler(kModeStep, state.data(), arg); }
};
template <class R>
R& Pending() {
  // The cast is unchecked. R has to be the record type of the sub-command whose code the last
  // Enter or Step returned, which is why the tests check that code before they answer.
  return *static_cast<R*>(CmdLoop().pending);
}

// Gives each test a fresh drawing with three layers, recording doubles in place of the screen and
// the prompts, and helpers that play the sub-commands: they fill the pending record and step the
// command once.
class LayerCmdsTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    // Texts the commands show: "M<number>", so that a test sees which.
    ASSERT_TRUE(MsgFileFree());
    std::map<int, std::string> texts = {{274, ".VX6"}, {2361, ".VXL"}, {1019, ".WRK"}, {102, "VRSTVA"},
                                        {4945, "@LONGNAME"}, {298, " on"}, {299, " off"}, {308, ".LY6"}};
    // try_emplace leaves the texts listed above alone, so message 102 stays VRSTVA, from which the
    // added layers get their names, and 308 stays the file extension .LY6.
    for (int n = 1; n <= 8400; ++n) texts.try_emplace(n, "M" + std::to_string(n));
    ASSERT_TRUE(LoadTestMessages(dir_ / "cmds.msg", texts, 8400));
    ASSERT_EQ(Open("Cmds"), kDwgOk);
    // The journals are opened for the current drawing file, so the drawing has to be open already.
    ASSERT_TRUE(UndoJournalsOpen(CurDwgFile(), (dir_ / "UNDO5.JNL").string(), (dir_ / "REDO5.JNL").string()));
    SetInfoPromptPort(&panels_);
    DbUiSet(&dbui_);
    LyrDrawSetPort(&draw_);
    LayerStateHookSet(OnLayerState);
    g_events.clear();
    GdtState().dplMode = 0;
    // The new drawing's own layer, then B and C. Tests that count layers or expect numbered names
    // build on these three.
    cur_ = DwgCurLayer();
    b_ = NewLayer("B");
    c_ = NewLayer("C");
  }
  // The ports point at members of this fixture, so they are taken out before it is destroyed. The
  // remembered previous layer is global as well and is reset, or the next test would start with an
  // address from this drawing.
  void TearDown() override {
    LayerStateHookSet(nullptr);
    LyrDrawSetPort(nullptr);
    DbUiSet(nullptr);
    SetInfoPromptPort(nullptr);
    PrevLyrRemember(kNilAddr);
    UndoJournalsClose();
    CloseDrawingOnExit();
    DrawingDbTest::TearDown();
  }

  // A failed read marks the test as failed but does not stop it; the caller then gets a zeroed
  // record.
  TLyrRec Layer(const TLglAddr& at) {
    TLyrRec l{};
    EXPECT_TRUE(GetLyr(at, l));
    return l;
  }
  std::string Name(const TLglAddr& at) {
    ShortStr<80> t;
    LyrDisplayName(Layer(at), t);
    return t.str();
  }
  // Answers the layer choice the command asked for.
  int16_t ChooseLayer(Frame& f, const TLglAddr& at) {
    auto& sel = Pending<TSelectLayerArgRec>();
    // Status 0 answers with a layer, while ChooseKey uses status 2 for a key pressed instead.
    sel.status = 0;
    sel.layer = at;
    return f.Step();
  }
  int16_t ChooseKey(Frame& f, int16_t key) {
    auto& sel = Pending<TSelectLayerArgRec>();
    sel.status = 2;
    sel.key = key;
    return f.Step();
  }
  // With key 0 the text counts as entered. Any other key says that the editor was left by that
  // key, and the tests then expect the text to be ignored.
  int16_t Edit(Frame& f, const std::string& text, int16_t key = 0) {
    auto& ed = Pending<TEditStringArgs>();
    StrFromView(ed.text, 132, text);
    ed.endedByKey = key ? 1 : 0;
    ed.key = key;
    return f.Step();
  }
  int16_t Press(Frame& f, int16_t key) {
    auto& in = Pending<TCmdInputRec>();
    in.kind = 0;
    in.key = key;
    return f.Step();
  }
  int16_t Answer(Frame& f, bool yes) {
    Pending<TYesNoFlagArgRec>().answer = yes ? 1 : 0;
    return f.Step();
  }
  // An empty string when nothing has been shown yet, so a comparison fails plainly instead of
  // reading an empty list.
  std::string LastInfo() { return panels_.info.empty() ? "" : panels_.info.back(); }
  int Files(const char* ext) {
    int n = 0;
    for (auto& p : std::filesystem::directory_iterator(dir_)) n += p.path().extension() == ext;
    return n;
  }

  Panels panels_;
  DbUiRec dbui_;
  DrawRec draw_;
  TLglAddr cur_, b_, c_;
};

// ---- 519 ------------------------------------------------------------------------------------

TEST_F(LayerCmdsTest, MenuShowsTheLayerOperationsAndCallsTheChosenOne) {
  Frame menu{CmdLyrMenu};
  ASSERT_EQ(menu.Enter(), kResultWait);
  const TFnKeyBar& bar = FnKeyBar();
  // Labels are filled with blanks to eight characters: "M7103" and three blanks.
  EXPECT_EQ(bar.slot[1].label, "M7103   ");
  EXPECT_EQ(bar.slot[9].label, "M7111   ");
  EXPECT_TRUE(bar.slot[11].show && bar.slot[12].show);
  EXPECT_TRUE(bar.exitKey);
  EXPECT_EQ(KernelGlobals->MenuName.str(), "M7101");
  const std::pair<int16_t, int16_t> keys[] = {{kKeyF1, 522},     {kKeyF1 + 1, 523}, {kKeyF1 + 2, 524},
                                              {kKeyF1 + 3, 525}, {kKeyF1 + 4, 526}, {kKeyF1 + 5, 527},
                                              {kKeyF1 + 6, 578}, {kKeyF1 + 7, 579}, {kKeyF1 + 8, 549}};
  // The same menu frame serves all nine keys. Each press returns the command's number to the loop,
  // and the plain step after it stands for that command's return.
  for (auto [key, cmd] : keys) {
    SCOPED_TRACE(key);
    ASSERT_EQ(Press(menu, key), cmd);
    if (cmd == 578) {
      // The load asks for layer and file: its record names neither.
      auto& rec = Pending<TLyrLoadArgRec>();
      EXPECT_EQ(rec.name[0], 0);
      EXPECT_TRUE(IsNil(rec.layer));
    }
    EXPECT_EQ(menu.Step(), kResultWait);  // the command came back: the menu again
  }
  EXPECT_EQ(Press(menu, kKeyF10), kResultWait);  // not a menu key
  EXPECT_EQ(Press(menu, kKeyShiftF10), kResultDone);
  int16_t r = 0;
  CallCmd519(r);
  EXPECT_EQ(r, 519);
}

TEST_F(LayerCmdsTest, MenuSwitchesAllLayersOnOrAllButTheCurrentOff) {
  Frame menu{CmdLyrMenu};
  ASSERT_EQ(menu.Enter(), kResultWait);
  // Shift+F2 switches off all layers but the current one; Shift+F1 below switches them all on.
  ASSERT_EQ(Press(menu, kKeyShiftF1 + 1), kResultWait);
  EXPECT_TRUE(LyrIsOn(cur_));
  EXPECT_FALSE(LyrIsOn(b_));
  EXPECT_FALSE(LyrIsOn(c_));
  // No event for the current layer: its state did not change. The same holds for the switching on
  // below.
  EXPECT_EQ(g_events, (Events{{kLyrEventOff, "B"}, {kLyrEventOff, "C"}}));
  g_events.clear();
  ASSERT_EQ(Press(menu, kKeyShiftF1), kResultWait);
  EXPECT_TRUE(LyrIsOn(b_) && LyrIsOn(c_));
  EXPECT_EQ(g_events, (Events{{kLyrEventOn, "B"}, {kLyrEventOn, "C"}}));
  // Both were one undo step each.
  ASSERT_TRUE(UndoStepGlobal());
  // One undo takes back the last switching for both layers at once, which leaves them off as after
  // Shift+F2.
  EXPECT_FALSE(LyrIsOn(b_) || LyrIsOn(c_));
}

// ---- 522 ------------------------------------------------------------------------------------

TEST_F(LayerCmdsTest, OnOffSwitchesTheChosenLayerAndTellsAutomation) {
  // The line gives the switching something to erase and to draw; on an empty layer the draw double
  // would record nothing.
  AddLine(b_, 1);
  Frame f{CmdLyrOnOff};
  ASSERT_EQ(f.Enter(), kCmdLyrSelect);
  EXPECT_EQ(Pending<TSelectLayerArgRec>().prompt, kMsgLyrOnOffPrompt);
  ASSERT_EQ(ChooseLayer(f, b_), kCmdLyrSelect);  // switched, and the next choice
  EXPECT_FALSE(LyrIsOn(b_));
  EXPECT_EQ(draw_.modes, std::vector<int16_t>{0});  // its entity erased
  ASSERT_EQ(ChooseLayer(f, b_), kCmdLyrSelect);
  EXPECT_TRUE(LyrIsOn(b_));
  EXPECT_EQ(g_events, (Events{{kLyrEventOff, "B"}, {kLyrEventOn, "B"}}));
  // The current layer stays on.
  ASSERT_EQ(ChooseLayer(f, cur_), kCmdLyrSelect);
  EXPECT_TRUE(LyrIsOn(cur_));
  // The refusal is shown as a message, and the command goes on asking for a layer.
  EXPECT_EQ(LastInfo(), "M7115");
  EXPECT_EQ(ChooseKey(f, kKeyF1), kCmdLyrSelect);  // other keys: choose again
  EXPECT_EQ(ChooseKey(f, kKeyShiftF10), kResultDone);
}

// ---- 523 ------------------------------------------------------------------------------------

TEST_F(LayerCmdsTest, AddNAppendsNumberedLayers) {
  Frame f{CmdLyrAddN};
  ASSERT_EQ(f.Enter(), 8);
  EXPECT_EQ(StrStd(Pending<TEditStringArgs>().text), "1");
  const int before = Dwg()->layerCount;
  // Empty, not a number, zero, negative and too large: each is refused and the editor comes back,
  // with no layer added along the way.
  for (const char* bad : {"", "x", "0", "-2", "99999"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(Edit(f, bad), 8);  // asked again
    // Finding the text at position 0 checks just the beginning of the message, so whatever follows
    // the number is left open.
    EXPECT_EQ(LastInfo().rfind("M7117", 0), 0u);
  }
  EXPECT_EQ(Dwg()->layerCount, before);
  // Blanks around the number are accepted.
  ASSERT_EQ(Edit(f, " 2 "), kResultDone);
  EXPECT_EQ(Dwg()->layerCount, before + 2);
  TLglAddr at;
  // Three layers exist, so the two new ones carry the numbers 4 and 5.
  EXPECT_TRUE(LyrFind(ShortStr<8>("VRSTVA4"), at));
  EXPECT_TRUE(LyrFind(ShortStr<8>("VRSTVA5"), at));
  // Message 7118 followed by the count 2.
  EXPECT_EQ(LastInfo(), "M71182");
  // The address still comes from the last search, so this looks at VRSTVA5.
  EXPECT_TRUE(Layer(at).Visible);

  Frame g{CmdLyrAddN};
  ASSERT_EQ(g.Enter(), 8);
  EXPECT_EQ(Edit(g, "3", kKeyShiftF10), kResultDone);  // left without adding
  EXPECT_EQ(Dwg()->layerCount, before + 2);
}

TEST_F(LayerCmdsTest, AddedLayersGoWithUndoAndComeBackWithRedo) {
  const int before = Dwg()->layerCount;
  Frame f{CmdLyrAddN};
  ASSERT_EQ(f.Enter(), 8);
  ASSERT_EQ(Edit(f, "2"), kResultDone);
  ASSERT_EQ(Dwg()->layerCount, before + 2);
  // The count alone would not show which layers went, so the names are looked up as well, after
  // the undo and again after the redo.
  ASSERT_TRUE(UndoStepGlobal());  // one step for both
  EXPECT_EQ(Dwg()->layerCount, before);
  TLglAddr at;
  EXPECT_FALSE(LyrFind(ShortStr<8>("VRSTVA4"), at));
  EXPECT_FALSE(LyrFind(ShortStr<8>("VRSTVA5"), at));
  ASSERT_TRUE(RedoStep());
  EXPECT_EQ(Dwg()->layerCount, before + 2);
  EXPECT_TRUE(LyrFind(ShortStr<8>("VRSTVA4"), at));
  EXPECT_TRUE(LyrFind(ShortStr<8>("VRSTVA5"), at));
}

// Any work that makes a layer inside its undo step: the layer goes with the
// step's entities on it, named as the work named it, and comes back with
// them; one made and removed again within the step is simply left out.
TEST_F(LayerCmdsTest, ALayerMadeByAnyStepIsUndoneWithIt) {
  const int before = Dwg()->layerCount;
  UndoBeginStep();
  TLyrRec l{}, gone{};
  ASSERT_EQ(LyrAddNew(-1, l), kLyrAddOk);
  const std::string rezy = plat::Utf8ToOem("ŘEZY");
  LyrSetName(l, rezy.c_str(), int(rezy.size()));
  // Naming changes the record in memory; PutLyr stores it in the drawing. Without it the search by
  // name after the redo would have nothing to find.
  ASSERT_TRUE(PutLyr(l));
  ASSERT_EQ(LyrAddNew(-1, gone), kLyrAddOk);
  ASSERT_TRUE(LyrDelete(gone.own));
  TEntRec e{};
  EntInit(e, VXEntLin);
  e.lin.pt2 = TVec3{100, 0, 0};
  ASSERT_TRUE(EntAdd(e, Dwg()->pen, l.own));
  // The entity is noted after EntAdd has filled in its record. The note is what ties the line to
  // this step, so that undo and redo carry it along with its layer.
  UndoNoteAdded(e);
  UndoEndStep(7157);
  // Two layers were added and one was deleted again, so the step as a whole adds one.
  ASSERT_EQ(Dwg()->layerCount, before + 1);
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(Dwg()->layerCount, before);
  TLglAddr at;
  EXPECT_FALSE(LyrFind(ShortStr<8>(rezy), at));
  EXPECT_TRUE(dbPort_.box.empty());
  ASSERT_TRUE(RedoStep());
  ASSERT_TRUE(LyrFind(ShortStr<8>(rezy), at));
  // A layer that holds an entity shows that the redo brought back the line too, not just the empty
  // layer.
  EXPECT_FALSE(IsNil(Layer(at).firstEnt));
  EXPECT_EQ(Dwg()->layerCount, before + 1);
}

// ---- 524 ------------------------------------------------------------------------------------

TEST_F(LayerCmdsTest, ColourChangesTheLayerAsAnUndoableStep) {
  Frame f{CmdLyrColour};
  ASSERT_EQ(f.Enter(), kCmdLyrSelect);
  ASSERT_EQ(ChooseLayer(f, b_), 508);
  auto& col = Pending<TColorArgRec>();
  // The record carries a pointer to the colour. It comes filled with the layer's present colour,
  // and the answer is written through it before the step.
  EXPECT_EQ(*col.colour, Layer(b_).color);
  *col.colour = 6;
  ASSERT_EQ(f.Step(), kCmdLyrSelect);
  EXPECT_EQ(Layer(b_).color, 6);
  // The current layer's colour is the pen's.
  ASSERT_EQ(ChooseLayer(f, cur_), 508);
  *Pending<TColorArgRec>().colour = 3;
  ASSERT_EQ(f.Step(), kCmdLyrSelect);
  EXPECT_EQ(Dwg()->pen.color, 3);
  EXPECT_GE(dbui_.status, 1);
  EXPECT_EQ(ChooseKey(f, kKeyShiftF10), kResultDone);
  ASSERT_TRUE(UndoStepGlobal());
  ASSERT_TRUE(UndoStepGlobal());
  // Each change was a step of its own. The first undo takes back the current layer's colour and
  // the second the change on B, which returns from 6 to 1.
  EXPECT_EQ(Layer(b_).color, 1);
}

// ---- 525 ------------------------------------------------------------------------------------

TEST_F(LayerCmdsTest, RenameChecksTheNameAndKeepsLongNames) {
  Frame f{CmdLyrRename};
  ASSERT_EQ(f.Enter(), kCmdLyrSelect);
  ASSERT_EQ(ChooseLayer(f, b_), 8);
  EXPECT_EQ(StrStd(Pending<TEditStringArgs>().text), "B");
  // The codes tell the reasons apart: 8302 for a character that is not allowed, 8303 for a name
  // another layer has, whatever its case, and 8309 for accented letters.
  const std::pair<const char*, const char*> refused[] = {{"bad*name", "M8302"}, {"C", "M8303"}, {"c", "M8303"},
                                                         {"a/b", "M8302"},
                                                         // Czech letters (OEM 852 "Stěny", and the long "Vnější stěny"): the
                                                         // refusal names the accents as its reason
                                                         {"St\xD8ny", "M8309"},
                                                         {"Vn\xD8j\xE7\xA1 st\xD8ny", "M8309"}};
  for (auto [text, info] : refused) {
    SCOPED_TRACE(text);
    // The editor returns after each refusal, so the next name goes into the same dialogue without
    // choosing the layer again.
    EXPECT_EQ(Edit(f, text), 8);  // edited again
    EXPECT_EQ(LastInfo(), info);
    EXPECT_EQ(Name(b_), "B");
  }
  // The check for duplicates must leave out the layer being renamed, or a change of case alone
  // would be refused.
  ASSERT_EQ(Edit(f, "b"), kCmdLyrSelect);  // its own name in other letters
  EXPECT_EQ(Name(b_), "b");
  ASSERT_EQ(ChooseLayer(f, b_), 8);
  ASSERT_EQ(Edit(f, "Outer walls north"), kCmdLyrSelect);
  EXPECT_EQ(Name(b_), "Outer walls north");
  TLglAddr at;
  ASSERT_TRUE(LyrFind(ShortStr<80>("outer walls north"), at));
  EXPECT_TRUE(LglAddrEqual(at, b_));
  // The name field holds eight characters and this name has seventeen. The field then carries a
  // short form with a '~', while the display name and the search use the long one.
  EXPECT_NE(std::string(Layer(b_).name, 8).find('~'), std::string::npos);
  // Back to a short name: the long one is no longer found.
  ASSERT_EQ(ChooseLayer(f, b_), 8);
  ASSERT_EQ(Edit(f, "WALLS"), kCmdLyrSelect);
  EXPECT_EQ(Name(b_), "WALLS");
  EXPECT_FALSE(LyrFind(ShortStr<80>("Outer walls north"), at));
  // A key leaves the editor for the layer choice.
  ASSERT_EQ(ChooseLayer(f, b_), 8);
  // The text "X" is dropped, since the editor was left by a key.
  EXPECT_EQ(Edit(f, "X", kKeyShiftF10), kCmdLyrSelect);
  EXPECT_EQ(Name(b_), "WALLS");
}

// ---- 526 and 585 -------------------------------------------------------------------------------

TEST_F(LayerCmdsTest, SetCurrentAndBackToThePreviousLayer) {
  AddLine(b_, 1);
  // Switches B off beforehand. This call must leave neither a draw nor an event behind, as the
  // checks below expect exactly one of each, both from the command.
  ASSERT_TRUE(LyrSetOn(b_, false, false));
  Frame f{CmdLyrSetCurrent};
  ASSERT_EQ(f.Enter(), kCmdLyrSelect);
  // Choosing a layer that is off also switches it on, and the command ends at once instead of
  // asking for another.
  ASSERT_EQ(ChooseLayer(f, b_), kResultDone);
  EXPECT_TRUE(LglAddrEqual(DwgCurLayer(), b_));
  EXPECT_TRUE(LyrIsOn(b_));
  EXPECT_EQ(draw_.modes, std::vector<int16_t>{1});
  EXPECT_EQ(g_events, (Events{{kLyrEventOn, "B"}}));
  EXPECT_EQ(LastInfo(), "M7127B");
  EXPECT_TRUE(LglAddrEqual(PrevLyrAddr(), cur_));

  Frame back{CmdLyrPrevious};
  // This command asks for nothing, so Enter alone completes it.
  ASSERT_EQ(back.Enter(), kResultDone);
  EXPECT_TRUE(LglAddrEqual(DwgCurLayer(), cur_));
  EXPECT_TRUE(LglAddrEqual(PrevLyrAddr(), b_));
  ASSERT_EQ(back.Enter(), kResultDone);  // and again: they swap
  EXPECT_TRUE(LglAddrEqual(DwgCurLayer(), b_));

  // With no previous layer remembered the command gives a message and leaves the current layer
  // alone.
  PrevLyrRemember(kNilAddr);
  ASSERT_EQ(back.Enter(), kResultDone);
  EXPECT_EQ(LastInfo(), "M7148");
  EXPECT_TRUE(LglAddrEqual(DwgCurLayer(), b_));
}

TEST_F(LayerCmdsTest, SetCurrentRefusesALayerOfAnotherStation) {
  KernelGlobals->StationName = "ST1";
  TLyrRec l = Layer(c_);
  // The layer is claimed under the first station's name. The name is changed afterwards, so the
  // command runs as a station that does not own it.
  ASSERT_TRUE(LyrClaimOwner(l));
  KernelGlobals->StationName = "ST2";
  Frame f{CmdLyrSetCurrent};
  ASSERT_EQ(f.Enter(), kCmdLyrSelect);
  EXPECT_EQ(ChooseLayer(f, c_), kCmdLyrSelect);
  EXPECT_EQ(LastInfo(), "M7128");
  EXPECT_TRUE(LglAddrEqual(DwgCurLayer(), cur_));
}

// ---- 527 ------------------------------------------------------------------------------------

TEST_F(LayerCmdsTest, DeleteAsksAndRefusesTheCurrentLayer) {
  AddLine(b_, 1);
  Frame f{CmdLyrDelete};
  ASSERT_EQ(f.Enter(), kCmdLyrSelect);
  EXPECT_EQ(Pending<TSelectLayerArgRec>().prompt, kMsgLyrDeletePrompt);
  ASSERT_EQ(ChooseLayer(f, cur_), kCmdLyrSelect);
  EXPECT_EQ(LastInfo(), "M1562");
  ASSERT_EQ(ChooseLayer(f, b_), 530);
  // Message 7154 followed by the number of entities, here 1.
  EXPECT_EQ(LastInfo(), "M71541");  // it holds one entity
  // The question is put together from message 1561, the layer's name and message 7129.
  EXPECT_EQ(panels_.prompt.back(), "M1561BM7129");
  // After a no the layer must still be there, and the command returns to the choice.
  ASSERT_EQ(Answer(f, false), kCmdLyrSelect);
  EXPECT_TRUE(LyrIsOn(b_));
  const int16_t count = Dwg()->layerCount;
  ASSERT_EQ(ChooseLayer(f, b_), 530);
  ASSERT_EQ(Answer(f, true), kCmdLyrSelect);
  EXPECT_EQ(Dwg()->layerCount, count - 1);
  EXPECT_EQ(LastInfo(), "M1563BM1564");
  // The one line that stood on B is erased from the screen. The earlier refusal and the no drew
  // nothing, or the list would be longer.
  EXPECT_EQ(draw_.modes, std::vector<int16_t>{0});
  TLglAddr at;
  EXPECT_FALSE(LyrFind(ShortStr<8>("B"), at));
  // With one layer left the command ends.
  ASSERT_EQ(ChooseLayer(f, c_), 530);
  EXPECT_EQ(Answer(f, true), kResultDone);
  // Entered again with a single layer in the drawing, the command ends before it asks for
  // anything.
  EXPECT_EQ(f.Enter(), kResultDone);
  EXPECT_EQ(LastInfo(), "M1559");
}

// ---- 578 and 579 ------------------------------------------------------------------------------

TEST_F(LayerCmdsTest, FileCommandsWithARecordLoadAndSaveAtOnce) {
  for (float x : {1.f, 2.f}) AddLine(b_, x);
  AddLine(c_, 7);
  TLyrSaveArgRec save{};
  int16_t r = 0;
  const std::string base = (dir_ / "walls").string();
  // The call only fills the record and returns the command's code; the file is written when the
  // frame below enters the command with that record.
  CallCmd579(b_, ShortStr<255>(base), save, r);
  ASSERT_EQ(r, kCmdLyrSaveFile);
  Frame s{CmdLyrSaveFile, &save};
  ASSERT_EQ(s.Enter(), kResultDone);
  EXPECT_EQ(save.result, 0);
  // The name was given without an extension; the command adds the one from message 308.
  EXPECT_TRUE(std::filesystem::exists(base + ".LY6"));

  // The results of the load, by file.
  std::ofstream(dir_ / "junk.LY6", std::ios::binary) << std::string(2 * kPageSize, 'x');
  const std::pair<std::string, int16_t> loads[] = {
      {base, 0}, {(dir_ / "missing").string(), 2}, {(dir_ / "junk.LY6").string(), -5}};
  for (const auto& [file, code] : loads) {
    SCOPED_TRACE(file);
    TLyrLoadArgRec load{};
    // Layer and file both stand in the record, so the load finishes in Enter without a question.
    CallCmd578(c_, ShortStr<255>(file), 1, r, load, 1);
    ASSERT_EQ(r, kCmdLyrLoadFile);
    Frame l{CmdLyrLoadFile, &load};
    ASSERT_EQ(l.Enter(), kResultDone);
    EXPECT_EQ(load.result, code);
  }
  // Emptied first, then the file's two lines; the failed loads left them.
  EXPECT_EQ(Layer(c_).cnt, 2);
  // One draw for each loaded line, and none from the two loads that failed.
  EXPECT_EQ(draw_.modes, (std::vector<int16_t>{1, 1}));
}

TEST_F(LayerCmdsTest, SaveAsksForLayerAndFileAndBeforeOverwriting) {
  AddLine(b_, 1);
  // The bare names typed below are looked up under this path, which keeps the files inside the
  // test's own folder.
  SetConfigPath(8, dir_.string());
  TLyrSaveArgRec save{};
  int16_t r = 0;
  // With neither layer nor file in the record, the command asks for both in turn.
  CallCmd579(kNilAddr, nullptr, save, r);
  Frame s{CmdLyrSaveFile, &save};
  ASSERT_EQ(s.Enter(), kCmdLyrSelect);
  ASSERT_EQ(ChooseLayer(s, b_), 8);
  EXPECT_EQ(StrStd(Pending<TEditStringArgs>().text), "B");  // the layer's name is offered
  ASSERT_EQ(Edit(s, "B"), kResultDone);
  EXPECT_EQ(save.result, 0);
  EXPECT_EQ(Files(".LY6"), 1);
  EXPECT_EQ(LastInfo().rfind("M7138", 0), 0u);

  Frame again{CmdLyrSaveFile, &save};
  ASSERT_EQ(again.Enter(), kCmdLyrSelect);
  ASSERT_EQ(ChooseLayer(again, b_), 8);
  // The first save left B.LY6 there, so the same name now leads to a yes or no question before
  // anything is written.
  ASSERT_EQ(Edit(again, "B"), 530);  // exists: overwrite?
  ASSERT_EQ(Answer(again, false), 8);  // no: another name
  // Leaving the name editor by a key goes back one level, to the layer choice; a key there ends
  // the command.
  ASSERT_EQ(Edit(again, "", kKeyShiftF10), kCmdLyrSelect);
  EXPECT_EQ(ChooseKey(again, kKeyShiftF10), kResultDone);

  // Loading it interactively into C.
  TLyrLoadArgRec load{};
  CallCmd578(kNilAddr, nullptr, 0, r, load, 1);
  Frame l{CmdLyrLoadFile, &load};
  ASSERT_EQ(l.Enter(), kCmdLyrSelect);
  ASSERT_EQ(ChooseLayer(l, c_), 8);
  // A missing file does not end the command. The result is already in the record while the name is
  // asked for again.
  ASSERT_EQ(Edit(l, "nothere"), 8);  // not found: the name again
  EXPECT_EQ(load.result, 2);
  // The name is given in lower case and without an extension, and still has to find the file saved
  // from layer B.
  ASSERT_EQ(Edit(l, "b"), kResultDone);
  EXPECT_EQ(load.result, 0);
  EXPECT_EQ(Layer(c_).cnt, 1);
}

// ---- 549 ------------------------------------------------------------------------------------

TEST_F(LayerCmdsTest, DisplaySwitchesToggleTheDisplayModeWordAndHatching) {
  StartupState().dplState = 1;  // the station's display list is open
  Frame f{CmdDisplayOptions};
  ASSERT_EQ(f.Enter(), kResultWait);
  EXPECT_TRUE(FnKeyBar().slot[1].toggle);
  EXPECT_FALSE(FnKeyBar().slot[1].on);
  ASSERT_EQ(Press(f, kKeyF1), kResultWait);
  // F1 switches between modes 2 and 1 while the display list is open. Every switch redraws the
  // screen, which makes the two redraws counted below.
  EXPECT_EQ(GdtState().dplMode, 2);
  EXPECT_TRUE(FnKeyBar().slot[1].on);
  EXPECT_EQ(LastInfo(), "M7146");
  ASSERT_EQ(Press(f, kKeyF1), kResultWait);
  EXPECT_EQ(GdtState().dplMode, 1);
  EXPECT_EQ(LastInfo(), "M7147");
  EXPECT_EQ(dbui_.redraws, 2);
  const uint8_t hatch = Dwg()->hatchDisplay;
  ASSERT_EQ(Press(f, kKeyF1 + 1), kResultWait);
  // Checks merely that F2 changes the setting, so the test does not depend on the drawing's
  // initial value.
  EXPECT_NE(Dwg()->hatchDisplay, hatch);
  EXPECT_EQ(Press(f, kKeyShiftF10), kResultDone);
}

// Without a display list of the station the list keeps nothing: F1 leaves
// drawing direct and says why, and the screen is not drawn again.
TEST_F(LayerCmdsTest, WithoutADisplayListF1KeepsDrawingDirect) {
  StartupState().dplState = 0;
  Frame f{CmdDisplayOptions};
  ASSERT_EQ(f.Enter(), kResultWait);
  ASSERT_EQ(Press(f, kKeyF1), kResultWait);
  // SetUp put the mode at 0, and without a display list the key must leave it there.
  EXPECT_EQ(GdtState().dplMode, 0);
  EXPECT_FALSE(FnKeyBar().slot[1].on);
  EXPECT_EQ(LastInfo(), "M7165");
  EXPECT_EQ(dbui_.redraws, 0);
  EXPECT_EQ(Press(f, kKeyShiftF10), kResultDone);
}

}  // namespace
