// The hidden-line view in a user's session: command 1033's keys, a run over
// a box kept as lines on a new layer, a run without faces, the scratch file
// removed after every run (one left by a broken run too), the run time, and
// the plan and parallel view commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "commands/database/dbcmds.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "testing/fakeselectfile.h"
#include "testing/fakeyesno.h"
#include "commands/view3d/hiddenline.h"
#include "commands/edit2d/editcmds.h"
#include "commands/view3d/savedviews.h"
#include "commands/view3d/viewimage.h"
#include "commands/view3d/views3d.h"
#include "commands/draw3d/create3d.h"
#include "commands/draw3d/draw3dcmds.h"
#include "commands/view3d/view3dcmds.h"
#include "shell/libstubs.h"
#include "shell/dispatch.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/keys.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/entities.h"
#include "kernel/expansion/redraw/views.h"
#include "platform/sys/paths.h"

namespace {

class HiddenLineTest : public SessionFixture {
 protected:
  void SetUp() override {
    // The dispatcher's table is the process's: the editing tests put the
    // yes/no question in, the model menu's the view compass (1060). These
    // sessions have the drawing commands alone, as a run of this test by
    // itself has them.
    constexpr int16_t kCmdViewCompass = 1060;
    RegisterCommand(kCmdYesNoFlag, nullptr);
    RegisterCommand(kCmdViewCompass, nullptr);
    SessionFixture::SetUp();
    RegisterDraw3DCommands();
    RegisterView3DCommands();
    HiddenLineSettings() = THiddenLineSettings{};
    HidViewFields().grid = 0;
  }
  // A vertical box on the current layer.
  static void AddBox(float x, float y, float s, float h) {
    TEntRec e{};
    EntInit(e, 22);
    e.blk.spnt1 = {x, y, 0};
    e.blk.spnt2 = {x + s, y, 0};
    e.blk.spnt3 = {x, y + s, 0};
    e.blk.spnt4 = {x, y, h};
    ASSERT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
  }
  static std::vector<TEntRec> LinesOf(const TLglAddr& layer) { return LayerLineEntities(layer); }
  static std::string Msg(int16_t n) { return ScriptedSession::Msg(n); }
};

TEST_F(HiddenLineTest, MenuTogglesAndARunKeptOnANewLayer) {
  AddBox(0, 0, 1000, 500);
  const std::string store = plat::OsPath(HidStorePath());
  ASSERT_FALSE(store.empty());
  { std::ofstream(store) << "left by a broken run"; }
  ASSERT_TRUE(std::filesystem::exists(store));
  const int16_t layers = Dwg()->layerCount;
  ScriptedSession s;
  s.Start(1033);
  s.Run();
  EXPECT_EQ(s.Prompt(), Msg(5007));
  EXPECT_EQ(s.KeyLabel(1), ScriptedSession::Msg(3372, 8));
  EXPECT_EQ(s.KeyLabel(6), "") << "the grid keys only with the grid on";
  // F3 result to a layer, F9 plane cutting on and off again.
  s.Key(kKeyF1 + 2).Run();
  EXPECT_TRUE(HiddenLineSettings().toLayer);
  EXPECT_EQ(s.Info(), Msg(5048));
  s.Key(kKeyF1 + 8).Key(kKeyF1 + 8).Run();
  EXPECT_FALSE(HiddenLineSettings().planeCut);
  EXPECT_EQ(s.Info(), Msg(5075));
  // F1: the run. Seen from above, the box is its top square: four lines
  // (the sides' and the bottom's edges coincide with them and are joined).
  // The finished run hands its layer to the 3D image: F2 makes it a new
  // layer, Enter keeps the proposed name (the yes/no question whether it is
  // shown is not part of these sessions' sub-commands: it answers at once).
  s.Key(kKeyF1).Run();
  EXPECT_FALSE(std::filesystem::exists(store)) << "the scratch file is removed after the run";
  const auto& log = s.InfoLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "4" + Msg(8942)), log.end());
  EXPECT_EQ(s.Prompt(), Msg(5192));
  s.Key(kKeyF1 + 1).Run();
  EXPECT_EQ(s.Prompt(), Msg(5585));
  s.Key(13).Run();
  ASSERT_EQ(Dwg()->layerCount, layers + 1);
  EXPECT_EQ(s.Prompt(), Msg(5007));
  TLglAddr last = Dwg()->lastLayer;
  const std::vector<TEntRec> lines = LinesOf(last);
  ASSERT_EQ(lines.size(), 4u);
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const TEntRec& l : lines) {
    EXPECT_EQ(l.lin.pt1.z, 0);
    for (const TVec3& p : {l.lin.pt1, l.lin.pt2}) {
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
  }
  EXPECT_NEAR(maxX - minX, 1000, 0.5);
  EXPECT_NEAR(maxY - minY, 1000, 0.5);
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run()) << "Shift+F10 ends the command";
}

TEST_F(HiddenLineTest, ARunWithoutFacesKeepsNothing) {
  const int16_t layers = Dwg()->layerCount;
  HiddenLineSettings().toLayer = true;
  ScriptedSession s;
  s.Start(1033);
  s.Key(kKeyF1).Run();
  EXPECT_EQ(Dwg()->layerCount, layers);
  const auto& log = s.InfoLog();
  EXPECT_NE(std::find(log.begin(), log.end(), Msg(5255)), log.end());
  EXPECT_FALSE(std::filesystem::exists(plat::OsPath(HidStorePath())));
}

// The one-shot switch a macro's hidden-line call sets is cleared by the run
// whatever its end: finished, failed for want of faces, or left.
TEST_F(HiddenLineTest, TheMacrosOneShotSwitchIsClearedByEveryRun) {
  for (bool faces : {false, true}) {
    if (faces) AddBox(0, 0, 1000, 500);
    ScriptedSession s;
    s.Start(1033);
    s.Run();
    KernelGlobals->HidMacroRun = 1;
    s.Key(kKeyF1).Run();
    EXPECT_EQ(KernelGlobals->HidMacroRun, 0) << faces;
    s.Key(kKeyShiftF10).Key(kKeyShiftF10).Run();
  }
  KernelGlobals->HidMacroRun = 1;
  alignas(8) uint8_t state[64] = {};
  CmdHiddenLine1034(kModeLeave, state, nullptr);
  EXPECT_EQ(KernelGlobals->HidMacroRun, 0);
}

TEST_F(HiddenLineTest, GridKeysClampAndRestoreWindowClipping) {
  ScriptedSession s;
  s.Start(1033);
  s.Run();
  ASSERT_FALSE(HiddenLineSettings().windowClip);
  // F5: the grid on, with window clipping; F6: columns typed as 0 become 1.
  s.Key(kKeyF1 + 4).Run();
  EXPECT_TRUE(HidViewFields().grid);
  EXPECT_TRUE(HiddenLineSettings().windowClip);
  EXPECT_EQ(s.KeyLabel(6), ScriptedSession::Msg(4630, 8));
  s.Key(kKeyF1 + 5).Line("0").Run();
  EXPECT_EQ(HidViewFields().columns, 1);
  // F5 again: the grid off, clipping back off as it was.
  s.Key(kKeyF1 + 4).Run();
  EXPECT_FALSE(HidViewFields().grid);
  EXPECT_FALSE(HiddenLineSettings().windowClip);
}

TEST_F(HiddenLineTest, OptionsFromShiftF8) {
  ScriptedSession s;
  s.Start(1033);
  s.Key(kKeyShiftF1 + 7).Run();
  EXPECT_EQ(s.KeyLabel(4), ScriptedSession::Msg(4338, 8));
  EXPECT_EQ(s.KeyLabel(1), "") << "joining across cells only with the grid on";
  // F4 draws hidden lines; F3 colours join only while joining is on; F2
  // switches joining off.
  s.Key(kKeyF1 + 3).Key(kKeyF1 + 2).Run();
  EXPECT_TRUE(HiddenLineSettings().drawHidden);
  EXPECT_EQ(HiddenLineSettings().joinFlags, kHidJoinCell | kHidJoinAnyColour | kHidJoinColourChosen);
  s.Key(kKeyF1 + 1).Run();
  EXPECT_EQ(HiddenLineSettings().joinFlags, kHidJoinColourChosen);
  EXPECT_EQ(s.Info(), Msg(5797));
  s.Key(kKeyShiftF10).Run();
  EXPECT_EQ(s.Prompt(), Msg(5007)) << "back in the hidden-line view";
}

TEST_F(HiddenLineTest, TheOptionsSegmentCountIsTheOneOfThe3DCylinders) {
  // Shift+F8 of the options: the segment count the 3D drawing commands
  // create cylinders and cones with, brought into 3 .. 36.
  Create3DSettings().segments = 16;
  ScriptedSession s;
  s.Start(1092);
  s.Run();
  s.Key(kKeyShiftF1 + 7).Line("24").Run();
  EXPECT_EQ(Create3DSettings().segments, 24);
  s.Key(kKeyShiftF1 + 7).Line("99").Run();
  EXPECT_EQ(Create3DSettings().segments, 36);
  Create3DSettings().segments = 16;
}

TEST_F(HiddenLineTest, OptionKeysReachTheLinesOfARun) {
  RegisterEditCommands();  // the line-type pick of F7
  // A large and a tiny box in the entities' own pen, then another current
  // pen; the isometric view shows hidden edges of the large box.
  const TLineAttr current = Dwg()->pen;
  Dwg()->pen.color = 3, Dwg()->pen.linetype = 0;
  AddBox(0, 0, 1000, 500);
  AddBox(3000, 0, 0.6f, 0.6f);
  Dwg()->pen = current;
  Dwg()->pen.color = 5, Dwg()->pen.linetype = 2;
  {
    ScriptedSession v;
    v.Start(1003);
    v.Key(kKeyF1).Run();
    EXPECT_EQ(v.Info(), Msg(5271));
    v.Key(kKeyShiftF10).Run();
  }
  struct TPiece {
    int16_t color, linetype;
    float length;
  };
  const auto run = [&] {
    TLyrRec l{};
    EXPECT_TRUE(LyrCreate(l));
    TEntScan scan{};
    ScanInit(scan);
    const THiddenLineSettings& o = HiddenLineSettings();
    const THidRunResult r = HidRunView(scan, l.own, true, o.drawHidden || o.hiddenAsVisible, HidStorePath());
    EXPECT_TRUE(r.finished);
    std::vector<TPiece> out;
    for (const TEntRec& e : LinesOf(l.own)) {
      TLineAttr p{};
      EntGetProps(e, p);
      out.push_back({p.color, p.linetype, std::hypot(e.lin.pt2.x - e.lin.pt1.x, e.lin.pt2.y - e.lin.pt1.y)});
    }
    return out;
  };
  const auto count = [](const std::vector<TPiece>& v, const std::function<bool(const TPiece&)>& f) {
    return std::count_if(v.begin(), v.end(), f);
  };
  ScriptedSession s;
  s.Start(1092);
  s.Run();
  s.Key(kKeyF1 + 3).Run();  // F4: hidden lines drawn in the hidden style
  ASSERT_TRUE(HiddenLineSettings().drawHidden);
  const THiddenLineSettings& o = HiddenLineSettings();
  const std::vector<TPiece> base = run();
  const auto hidden = [&](const TPiece& p) { return p.color == o.hiddenColor; };
  const auto own = [](const TPiece& p) { return p.color == 3 && p.linetype == 0; };
  const auto tiny = [](const TPiece& p) { return p.length < 1; };
  ASSERT_GT(count(base, hidden), 0);
  ASSERT_GT(count(base, own), 0);
  ASSERT_GT(count(base, tiny), 0) << "the tiny box's edges are there";
  EXPECT_EQ(count(base, hidden) + count(base, own), std::ptrdiff_t(base.size()));

  struct Case {
    const char* what;
    std::function<void()> keys;
    std::function<void(const std::vector<TPiece>&)> check;
  } cases[] = {
      {"F7: the hidden lines take the line type chosen",
       [&] { s.Key(kKeyF1 + 6).Run(), s.Key(kKeyF1 + 1).Run(); },
       [&](const std::vector<TPiece>& v) {
         EXPECT_NE(o.hiddenLinetype, THiddenLineSettings{}.hiddenLinetype);
         EXPECT_EQ(count(v, [&](const TPiece& p) { return hidden(p) && p.linetype == o.hiddenLinetype; }),
                   count(base, hidden));
         EXPECT_EQ(count(v, own), count(base, own));
       }},
      {"F10: the visible lines take the drawing's current pen",
       [&] { s.Key(kKeyF1 + 9).Run(); },
       [&](const std::vector<TPiece>& v) {
         EXPECT_EQ(count(v, own), 0);
         EXPECT_EQ(count(v, [](const TPiece& p) { return p.color == 5 && p.linetype == 2; }), count(base, own));
         EXPECT_EQ(count(v, hidden), count(base, hidden));
       }},
      {"Shift+F1: pieces shorter than a pixel are left out",
       [&] { s.Key(kKeyShiftF1).Run(); },
       [&](const std::vector<TPiece>& v) {
         EXPECT_EQ(count(v, tiny), 0);
         EXPECT_EQ(std::ptrdiff_t(v.size()), std::ptrdiff_t(base.size()) - count(base, tiny));
       }},
      {"Shift+F3: the signal at the end leaves the lines as they were",
       [&] { s.Key(kKeyShiftF1 + 2).Run(); },
       [&](const std::vector<TPiece>& v) {
         EXPECT_EQ(o.endSignal, 1);
         EXPECT_EQ(v.size(), base.size());
         EXPECT_EQ(count(v, hidden), count(base, hidden));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const THiddenLineSettings before = o;
    c.keys();
    c.check(run());
    HiddenLineSettings() = before;
  }
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

// A scene store too small for the drawing: the run says the store is full
// and draws what fitted (the first box's lines), not nothing.
TEST_F(HiddenLineTest, AFullStoreDrawsWhatFittedAndSaysSo) {
  AddBox(0, 0, 1000, 500);
  for (int k = 1; k <= 6; ++k) AddBox(2000.0f * k, 0, 500, 500);
  {
    ScriptedSession v;
    v.Start(1003);
    v.Key(kKeyF1).Run();
    v.Key(kKeyShiftF10).Run();
  }
  TLyrRec l{};
  ASSERT_TRUE(LyrCreate(l));
  TEntScan scan{};
  ScanInit(scan);
  const THidRunResult r = HidRunView(scan, l.own, true, false, HidStorePath(), 40);
  EXPECT_TRUE(r.storeFull);
  EXPECT_TRUE(r.finished);
  EXPECT_GT(r.lines, 0) << "nothing of what fitted was drawn";
  const THidRunResult whole = HidRunView(scan, l.own, false, false, HidStorePath());
  EXPECT_FALSE(whole.storeFull);
}

// A long run polls after every item; the gate is asked once per break-poll
// interval, and the break key still stops the run within it: the key goes
// down a quarter into a run of 14,400 boxes (86,400 faces), and the run
// ends soon after, stopped; the gate is asked about once per interval.
TEST_F(HiddenLineTest, TheBreakKeyStopsALongRunPromptly) {
  for (int i = 0; i < 120; ++i)
    for (int j = 0; j < 120; ++j) AddBox(60.0f * i, 60.0f * j, 40, 20.0f + 20 * ((i + j) % 3));
  struct TTimedBreak : TKernelInputGate {
    int64_t downAt = INT64_MAX;  // the break key is down from this moment on
    int polls = 0;
    bool KeyPressed() override { return false; }
    int16_t ReadKey() override { return 0; }
    int PollBreak() override {
      ++polls;
      return SteadyMs() >= downAt ? 1 : 0;
    }
    void KeyDown(uint16_t, uint8_t) override {}
    void KeyUp(uint16_t, uint8_t) override {}
  } gate;
  {
    ScriptedSession v;  // the isometric view
    v.Start(1003);
    v.Key(kKeyF1).Run();
    v.Key(kKeyShiftF10).Run();
  }
  TKernelInputGate* const before = KernelInputGate();
  SetKernelInputGate(&gate);
  TEntScan scan{};
  ScanInit(scan);
  int64_t start = SteadyMs();
  const THidRunResult whole = HidRunView(scan, TLglAddr{}, false, false, HidStorePath());
  const int64_t wholeMs = SteadyMs() - start;
  EXPECT_TRUE(whole.finished);
  EXPECT_FALSE(whole.stopped);
  EXPECT_LE(gate.polls, 2 * (wholeMs / kBreakPollMs + 2)) << wholeMs << " ms";

  gate.polls = 0;
  start = SteadyMs();
  gate.downAt = start + wholeMs / 4;
  const THidRunResult broken = HidRunView(scan, TLglAddr{}, false, false, HidStorePath());
  const int64_t end = SteadyMs();
  SetKernelInputGate(before);
  EXPECT_TRUE(broken.stopped);
  EXPECT_LT(end - gate.downAt, std::max<int64_t>(kBreakPollMs + 60, wholeMs / 8)) << "ms from the key to the end of a "
                                                                     << wholeMs << " ms run";
  EXPECT_FALSE(std::filesystem::exists(plat::OsPath(HidStorePath())));
}

TEST(HiddenLineTime, ElapsedAndFormat) {
  EXPECT_EQ(HidElapsed(100, 160), 60);
  EXPECT_EQ(HidElapsed(86390, 5), 15) << "a run past midnight";
  EXPECT_EQ(HidFormatHMS(3723), "01:02:03");
  EXPECT_EQ(HidFormatHMS(0), "00:00:00");
}

TEST_F(HiddenLineTest, PlanAndParallelViewCommands) {
  ScriptedSession s;
  s.Start(1003);
  s.Run();
  EXPECT_TRUE(IsViewKindOne(CurrentViewKind()));
  EXPECT_EQ(s.Prompt(), Msg(5179));
  // F7: the plan preset in the 3D view.
  s.Key(kKeyF1 + 6).Run();
  EXPECT_EQ(s.Info(), Msg(5560));
  EXPECT_TRUE(IsViewKindOne(CurrentViewKind()));
  // A push of a command this build lacks says so and stays.
  s.Key(kKeyF1 + 1).Run();
  EXPECT_EQ(s.Prompt(), Msg(5179));
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run()) << "Shift+F10 ends the command";
  ScriptedSession p;
  p.Start(1002);
  p.Run();
  EXPECT_EQ(CurrentViewKind(), 0);
  EXPECT_EQ(p.Prompt(), Msg(5026));
  EXPECT_FALSE(p.Key(kKeyShiftF10).Run()) << "Shift+F10 ends the command";
}

}  // namespace

namespace {

class SavedViewsTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    RegisterDraw3DCommands();
    RegisterView3DCommands();
  }
  static std::vector<std::string> Names() {
    std::vector<std::string> out;
    TViewRec v{};
    for (TLglAddr at = Dwg()->firstView; !IsNil(at) && ViewGet(v, at); at = v.next)
      out.push_back(std::string(reinterpret_cast<const char*>(v.name + 1), v.name[0]));
    return out;
  }
};

TEST_F(SavedViewsTest, SaveRenameMoveAndDelete) {
  const size_t before = Names().size();
  ScriptedSession s;
  s.Start(1006);
  s.Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5328));
  // Shift+F5: a new view under a Czech name; then a second; a used name is refused.
  s.Key(kKeyShiftF1 + 4).Run();
  EXPECT_TRUE(s.Editing());
  for (int i = 0; i < 12; ++i) s.Key(8);
  s.Line("\x8A" "ek").Run();  // "Šek" typed (ANSI), kept in the drawing's code page
  s.Key(kKeyShiftF1 + 4);
  for (int i = 0; i < 12; ++i) s.Key(8);
  s.Line("Dvur").Run();
  s.Key(kKeyShiftF1 + 4);
  for (int i = 0; i < 12; ++i) s.Key(8);
  s.Line("Dvur").Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(6675));
  s.Key(kKeyShiftF10).Run();
  std::vector<std::string> names = Names();
  ASSERT_EQ(names.size(), before + 2);
  EXPECT_EQ(names[before], "\xE6" "ek     ");
  EXPECT_EQ(names[before + 1], "Dvur    ");
  // Shift+F8: move the second in front of the first.
  s.Key(kKeyShiftF1 + 7).Key(kKeyF1 + int16_t(before + 1)).Key(kKeyF1 + int16_t(before)).Key(kKeyShiftF10).Run();
  names = Names();
  EXPECT_EQ(names[before], "Dvur    ");
  // Shift+F9: rename it; Shift+F7: delete the other.
  s.Key(kKeyShiftF1 + 8).Key(kKeyF1 + int16_t(before));
  for (int i = 0; i < 12; ++i) s.Key(8);
  s.Line("Zahrada").Key(kKeyShiftF10).Run();
  s.Key(kKeyShiftF1 + 6).Key(kKeyF1 + int16_t(before + 1)).Key(kKeyShiftF10).Run();
  names = Names();
  ASSERT_EQ(names.size(), before + 1);
  EXPECT_EQ(names[before], "Zahrada ");
  // F1..: recall it.
  s.Key(kKeyF1 + int16_t(before)).Run();
  EXPECT_NE(s.Info().find("Zahrada"), std::string::npos) << s.Info();
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

}  // namespace

namespace {

class ViewImageTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    RegisterDraw3DCommands();
    RegisterView3DCommands();
  }
  // A vertical box of 500 x 500 x 300 on the current layer.
  static void AddBox() {
    TEntRec box{};
    EntInit(box, 22);
    box.blk.spnt1 = {0, 0, 0};
    box.blk.spnt2 = {500, 0, 0};
    box.blk.spnt3 = {0, 500, 0};
    box.blk.spnt4 = {0, 0, 300};
    ASSERT_TRUE(EntAdd(box, Dwg()->pen, DwgCurLayer()));
  }
};

TEST_F(ViewImageTest, TheViewKeptInTheCurrentLayerAndAGivenImageDropped) {
  AddBox();
  const size_t lines = CurrentLayerLines().size();
  TByteValueArgRec made{1, 0};
  {
    ScriptedSession s;
    s.Start(1007, &made);
    s.Run();
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5192));
    s.Key(kKeyF1).Run();
    const size_t added = CurrentLayerLines().size() - lines;
    EXPECT_GE(added, 4u) << "the box's plan outline at least";
    EXPECT_EQ(s.Info(), std::to_string(added) + ScriptedSession::Msg(PluralMsg(int32_t(added), 8943, 8944, 5063)));
    for (const auto& [a, b] : CurrentLayerLines()) EXPECT_EQ(a.z + b.z, 0.0f);
    EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
  }
  // A given image layer (not in the layer list) left with Shift+F10: its
  // lines go, the drawing's layers stay as they were.
  TLyrRec image{};
  ASSERT_TRUE(LyrCreate(image));
  TEntRec l{};
  EntInit(l, 1);
  l.lin.pt2 = {100, 0, 0};
  ASSERT_TRUE(EntAdd(l, Dwg()->pen, image.own));
  const int16_t layers = Dwg()->layerCount;
  TByteValueArgRec given{0, ViewImageLayerValue(image.own)};
  ScriptedSession s;
  s.Start(1007, &given);
  s.Run();
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
  EXPECT_EQ(Dwg()->layerCount, layers);
  TEntRec gone{};
  EXPECT_FALSE(EntGet(gone, l.own) && gone.kind == 1) << "the image's line is deleted";
}

TEST_F(ViewImageTest, TheViewWrittenToALayerFileLeavesTheDrawingAsItWas) {
  RegisterLayerCommands();
  RegisterCommand(504, FakeSelectFile);
  RegisterCommand(530, FakeYesNo);
  YesNoAnswers().clear();
  AddBox();
  const size_t lines = CurrentLayerLines().size();
  const int16_t layers = Dwg()->layerCount;
  const std::filesystem::path file = dir_ / "OBRAZ.LY6";
  FileAnswers() = {{"OBRAZ", (dir_ / "OBRAZ").string()}};
  TByteValueArgRec made{1, 0};
  ScriptedSession s;
  s.Start(1007, &made);
  s.Run();
  EXPECT_EQ(s.KeyLabel(3), ScriptedSession::Msg(4364, 8));
  s.Key(kKeyF1 + 2).Run();
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_GT(std::filesystem::file_size(file), 0u);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(5462) + "OBRAZ" + ScriptedSession::Msg(5463));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5192)) << "back in the menu";
  EXPECT_EQ(Dwg()->layerCount, layers);
  EXPECT_EQ(CurrentLayerLines().size(), lines);
  // The same file again: asked first; no keeps the file as it was.
  std::filesystem::resize_file(file, 10);
  FileAnswers() = {{"OBRAZ", (dir_ / "OBRAZ").string()}};
  YesNoAnswers() = {0};
  s.Key(kKeyF1 + 2).Run();
  EXPECT_EQ(std::filesystem::file_size(file), 10u) << "not overwritten after no";
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5192));
  // Yes writes it; a cancelled dialog leaves the command with nothing kept.
  FileAnswers() = {{"OBRAZ", (dir_ / "OBRAZ").string()}};
  YesNoAnswers() = {1};
  s.Key(kKeyF1 + 2).Run();
  EXPECT_GT(std::filesystem::file_size(file), 10u);
  EXPECT_FALSE(s.Key(kKeyF1 + 2).Run());
  EXPECT_EQ(Dwg()->layerCount, layers);
  EXPECT_EQ(CurrentLayerLines().size(), lines);
}

}  // namespace
