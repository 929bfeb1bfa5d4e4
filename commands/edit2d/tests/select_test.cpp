// The selection sub-commands through the input gate: entity, group, window,
// crossing and fence picks, everything with F8, the named set, the filter
// switch, typed keys, and the selection filter's test and storage.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "shell/dbstubs.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/select/choicecmds.h"
#include "commands/edit2d/select/selectcmds.h"
#include "commands/draw2d/text/textsearch.h"
#include "commands/edit2d/select/selfilter.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "kernel/geometry/tests/wall_support.h"
#include "kernel/geometry/wallparts.h"

namespace {

constexpr int16_t kF1 = 315, kF3 = 317, kF4 = 318, kF5 = 319, kF8 = 322, kSF3 = 342, kSF7 = 346, kSF10 = 349;

// A selection run on its own: command 503 at the bottom of the stack with
// the test's record, the scan walking set 8 when it succeeds.
class SelectTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    rec.prompt = 323;
    rec.scan = &scan;
    rec.fence = fence;
    rec.option[0] = 1;
    rec.option[3] = 1;
    TEditSettings es = EditSettingsGet();
    es.selMode = 2;
    EditSettingsPut(es);
    a = Line(10, 10, 50, 10);
    b = Line(100, 100, 150, 100);
    c = Line(40, 40, 120, 40);  // crosses a window round a's right half
  }
  void SetMode(int16_t m) {
    TEditSettings es = EditSettingsGet();
    es.selMode = m;
    EditSettingsPut(es);
  }
  std::vector<TLglAddr> Selected() {
    std::vector<TLglAddr> out;
    TEntScan walk = scan;
    TEntRec e{};
    for (TLglAddr x = ScanFirst(walk); !IsNil(x); x = ScanNext(e, walk)) {
      if (!EntGet(e, x)) break;
      out.push_back(x);
    }
    return out;
  }
  static bool Has(const std::vector<TLglAddr>& v, const TEntRec& e) {
    for (const TLglAddr& x : v)
      if (x.page == e.own.page && x.offset == e.own.offset) return true;
    return false;
  }

  TSelectMsgArgRec rec{};
  TEntScan scan{};
  TVec3 fence[36]{};
  TEntRec a{}, b{}, c{};
};

TEST_F(SelectTest, AWindowTakesWhatLiesInsideAndCrossingAlsoWhatCrossesIt) {
  ScriptedSession s;
  s.Start(503, &rec);
  s.Click(0, 0).Click(60, 60);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(int(rec.resultKind), 0);
  EXPECT_EQ(SelSetCount(8), 1);
  auto sel = Selected();
  EXPECT_TRUE(Has(sel, a));
  EXPECT_FALSE(Has(sel, c));
  EXPECT_FLOAT_EQ(float(rec.x), 0);

  // F1 in the window state switches crossing on for this selection.
  ScriptedSession s2;
  s2.Start(503, &rec);
  s2.Click(0, 0).Key(kF1).Click(60, 60);
  EXPECT_FALSE(s2.Run());
  sel = Selected();
  EXPECT_TRUE(Has(sel, a));
  EXPECT_TRUE(Has(sel, c));
  EXPECT_FALSE(Has(sel, b));
  // A new area selection starts with crossing off again.
  ScriptedSession s3;
  s3.Start(503, &rec);
  s3.Click(0, 0).Run();
  EXPECT_EQ(EditSettingsGet().crossing, 0);
}

TEST_F(SelectTest, WithRotatedAxesTheWindowIsAPolygonAlongThem) {
  KernelGlobals->AxesRotated = 1;
  KernelGlobals->AxisDirX = float(M_SQRT1_2);
  KernelGlobals->AxisDirY = float(M_SQRT1_2);
  ScriptedSession s;
  s.Start(503, &rec);
  s.Click(0, 0).Click(0, 100);
  EXPECT_FALSE(s.Run());
  KernelGlobals->AxesRotated = 0;
  EXPECT_EQ(scan.polyCount, 4);
  EXPECT_NEAR(fence[1].x, 50, 1e-3);
  EXPECT_NEAR(fence[1].y, 50, 1e-3);
  EXPECT_NEAR(fence[3].x, -50, 1e-3);
  EXPECT_NEAR(fence[3].y, 50, 1e-3);
}

TEST_F(SelectTest, AFenceClosesOnItsFirstVertexAndTheScanKeepsTheFence) {
  SelAreaKindPut(3);
  ScriptedSession s;
  s.Start(503, &rec);
  s.Click(0, 0).Click(70, 0).Click(70, 30).Click(0, 30).Click(0, 0);
  EXPECT_FALSE(s.Run());
  ASSERT_EQ(rec.resultKind, 0);
  auto sel = Selected();
  EXPECT_TRUE(Has(sel, a));
  EXPECT_FALSE(Has(sel, b));
  // The returned scan walks set 8 only; it still tells the fence.
  EXPECT_EQ(scan.kind, kScanSelSet);
  EXPECT_EQ(scan.polygon, 0);
  EXPECT_EQ(scan.polyCount, 4);
  EXPECT_FLOAT_EQ(fence[2].x, 70);
}

TEST_F(SelectTest, AThirdFenceVertexOnTheFirstClosesNothingButATriangleCloses) {
  SelAreaKindPut(3);
  ScriptedSession s;
  s.Start(503, &rec);
  // Two vertices, then the first again: dropped, a fence of two closes.
  s.Click(0, 0).Click(70, 0).Click(0, 0);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(int(rec.resultKind), 0);
  EXPECT_EQ(SelSetCount(8), 0);
  ScriptedSession s2;
  s2.Start(503, &rec);
  s2.Click(0, 0).Click(80, 0).Click(0, 60).Click(0, 0);
  EXPECT_FALSE(s2.Run());
  EXPECT_TRUE(Has(Selected(), a));
}

TEST_F(SelectTest, ShiftF7RemovesTheLastFenceVertexAndF3TurnsItIntoAWindow) {
  SelAreaKindPut(3);
  ScriptedSession s;
  s.Start(503, &rec);
  s.Click(0, 0).Click(500, 500).Key(kSF7).Key(kF3).Click(60, 60);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(int(rec.resultKind), 0);
  EXPECT_TRUE(Has(Selected(), a));
  EXPECT_EQ(SelAreaKindGet(), 2);
}

TEST_F(SelectTest, F8TakesEverythingOnlyInTheAreaStates) {
  ScriptedSession s;
  s.Start(503, &rec);
  s.Key(kF8);  // at the first click: handed to the caller
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(rec.resultKind, 2);
  EXPECT_EQ(int(rec.key), kF8);
  ScriptedSession s2;
  s2.Start(503, &rec);
  s2.Click(0, 0).Key(kF8);
  EXPECT_FALSE(s2.Run());
  EXPECT_EQ(int(rec.resultKind), 0);
  EXPECT_EQ(SelSetCount(8), 3);
  EXPECT_TRUE(SelectionFlags().all);
}

TEST_F(SelectTest, EntityAndGroupPicks) {
  SetMode(1);
  ScriptedSession s;
  s.Start(503, &rec);
  s.Click(30, 11);
  EXPECT_FALSE(s.Run());
  auto sel = Selected();
  ASSERT_EQ(sel.size(), 1u);
  EXPECT_TRUE(Has(sel, a));
  EXPECT_FLOAT_EQ(float(rec.x), 30);
  // A click far from everything picks nothing and the selection waits.
  ScriptedSession s2;
  s2.Start(503, &rec);
  s2.Click(700, 500);
  EXPECT_TRUE(s2.Run());
  EXPECT_EQ(s2.Command(), 3);
  // F2 switches to group mode: the three lines are one group of the layer.
  s2.Key(316).Click(30, 11);
  EXPECT_FALSE(s2.Run());
  EXPECT_EQ(EditSettingsGet().selMode, 0);
  EXPECT_GE(Selected().size(), 1u);
}

TEST_F(SelectTest, TheCallersKeysAndTypedKeysEndTheSelection) {
  ScriptedSession s;
  s.Start(503, &rec);
  s.Key(kSF3);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(rec.resultKind, 2);
  EXPECT_EQ(int(rec.key), kSF3);
  // A typed letter with option 1 clear comes back to the caller.
  rec.option[0] = 0;
  ScriptedSession s2;
  s2.Start(503, &rec);
  s2.Text("x");
  EXPECT_FALSE(s2.Run());
  EXPECT_EQ(rec.resultKind, 2);
  EXPECT_EQ(int(rec.key), 'x');
  // With option 1 set it goes to the global keys and the prompt comes back.
  rec.option[0] = 1;
  ScriptedSession s3;
  s3.Start(503, &rec);
  s3.Text("x");
  EXPECT_TRUE(s3.Run());
  EXPECT_EQ(s3.Command(), 3);
}

TEST_F(SelectTest, TheNamedSetKeyTakesTheActiveSetOrSaysThereIsNone) {
  ScriptedSession s;
  s.Start(503, &rec);
  s.Key(kF5);
  EXPECT_TRUE(s.Run());
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(1380));
  TEditSettings es = EditSettingsGet();
  es.activeSet = 1u << 7;
  EditSettingsPut(es);
  TEntRec bb = Get(b);
  ASSERT_TRUE(SelSetAdd(7, bb));
  s.Key(kF5);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(int(rec.resultKind), 0);
  auto sel = Selected();
  ASSERT_EQ(sel.size(), 1u);
  EXPECT_TRUE(Has(sel, b));
  EXPECT_TRUE(SelectionFlags().fromSet);
}

TEST_F(SelectTest, F4SwitchesTheActiveFilterOffAndAppliesItWhileOn) {
  TSelFilter f;
  SelFilterGet(f);
  f.colourOn = true;
  f.colourMask = 1u << 3;
  f.active = true;
  ASSERT_TRUE(SelFilterPut(f));
  TEntRec cc = Get(c);
  cc.color = 3;
  ASSERT_TRUE(EntUpdate(cc));
  ScriptedSession s;
  s.Start(503, &rec);
  s.Click(0, 0).Key(kF1).Click(200, 200);
  EXPECT_FALSE(s.Run());
  auto sel = Selected();
  ASSERT_EQ(sel.size(), 1u);
  EXPECT_TRUE(Has(sel, c));
  // F4 turns it off at once; a second F4 opens the filter menu, and its
  // Shift+F10 returns to plain selection. The menu writes the filter back
  // active, since its colour criterion is still on.
  ScriptedSession s2;
  s2.Start(503, &rec);
  s2.Key(kF4).Key(kF4).Run();
  EXPECT_EQ(s2.KeyLabel(7), ScriptedSession::Msg(3213, 8));
  s2.Key(kSF10).Run();
  EXPECT_EQ(s2.KeyLabel(7), "");
  s2.Click(0, 0).Key(kF8);
  EXPECT_FALSE(s2.Run());
  EXPECT_TRUE(SelFilterActiveGet());
  EXPECT_EQ(SelSetCount(8), 1);
}

// Shift+F5 of the text criteria opens the text search form the user
// interface installed, or says that this build has none.
TEST_F(SelectTest, TheTextCriteriaOpenTheSearchFormOrSayItIsNotAvailable) {
  static int opened = 0;
  ScriptedSession s;
  s.Start(503, &rec);
  s.Key(kF4).Key(kSF3).Run();  // the filter menu, its text criteria on
  s.Key(kSF3 + 2).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(6997));
  SetTextSearchDialog([] { return ++opened, true; });
  s.Key(kSF3 + 2).Run();
  EXPECT_EQ(opened, 1);
  SetTextSearchDialog(nullptr);
  s.Key(kSF10).Key(kSF10).Run();
}

TEST_F(SelectTest, AWindowTakesAWallAndWithTheOptionItsOpenings) {
  WallWithOpening(200, 200, 300, 200, 10, 20, 40);
  for (uint8_t withOpenings : {0, 1}) {
    rec.option[1] = withOpenings;
    ScriptedSession s;
    s.Start(503, &rec);
    s.Click(190, 180).Click(310, 220);
    EXPECT_FALSE(s.Run());
    EXPECT_EQ(SelSetCount(8), 1 + withOpenings);
  }
}

// ---- The filter -----------------------------------------------------------------------

class FilterTest : public EditFixture {};

TEST_F(FilterTest, TheCriteriaPassAndFailAsTheTableSays) {
  TEntRec line = Line(0, 0, 10, 0);
  TEntRec text = Text(0, 0, "xAbCx");
  struct Case {
    const char* what;
    void (*set)(TSelFilter&, TTextSearch&);
    int16_t colour;
    bool lineOk, textOk;
  } cases[] = {
      {"mask bit 3 passes 3", [](TSelFilter& f, TTextSearch&) { f.colourOn = true, f.colourMask = 8; }, 3, true, true},
      {"mask bit 3 fails 19", [](TSelFilter& f, TTextSearch&) { f.colourOn = true, f.colourMask = 8; }, 19, false, false},
      {"the range takes 19", [](TSelFilter& f, TTextSearch&) { f.colourOn = true, f.colourMask = 8, f.minOn = true; }, 19, true, true},
      {"kind line only", [](TSelFilter& f, TTextSearch&) { f.kindsOn = true, f.kind[0] = 255; }, 1, true, false},
      {"text filter leaves lines", [](TSelFilter& f, TTextSearch& t) {
         f.textOn = true, f.textPattern = "ABC", t.flags = kSearchContent; }, 1, true, true},
      {"case-sensitive abc", [](TSelFilter& f, TTextSearch& t) {
         f.textOn = true, f.textPattern = "abc", t.flags = kSearchContent | kSearchCase; }, 1, true, false},
      {"attribute needs attributes", [](TSelFilter& f, TTextSearch&) { f.atrOn = true, f.atrPattern = "*"; }, 1, false, false},
      {"empty spacing range", [](TSelFilter& f, TTextSearch&) { f.spacingOn = true; }, 1, false, false},
  };
  for (const Case& k : cases) {
    TSelFilter f;
    TTextSearch t;
    k.set(f, t);
    ASSERT_TRUE(TextSearchPut(t));
    line.color = text.color = k.colour;
    EXPECT_EQ(SelFilterTest(line, f), k.lineOk) << k.what;
    EXPECT_EQ(SelFilterTest(text, f), k.textOk) << k.what;
  }
}

TEST_F(FilterTest, LongPatternsSplitAcrossTheBlocksAndReadBackWhole) {
  TSelFilter f;
  f.atrOn = true;
  const std::string pattern = std::string(77, 'A') + "XYZ";
  f.atrPattern = pattern;
  f.textPattern = "short";
  f.width = 3;
  f.widthOn = true;
  ASSERT_TRUE(SelFilterPut(f));
  uint8_t b5[78];
  uint8_t v = 0;
  ASSERT_TRUE(IdBlockGet(5, b5, 78, v));
  EXPECT_EQ(b5[0], 77);
  TSelFilter r;
  SelFilterGet(r);
  EXPECT_EQ(r.atrPattern.str(), f.atrPattern.str());
  EXPECT_EQ(r.textPattern.str(), "short");
  EXPECT_TRUE(r.widthOn);
  EXPECT_EQ(r.width, 3);
  EXPECT_EQ(SelAreaKindGet(), 2);  // kept by the filter's writes
}

TEST_F(FilterTest, AFilterFileStoresTheBlocksAndALoadChecksThem) {
  TSelFilter f;
  SelFilterGet(f);
  f.kindsOn = true;
  f.kind[6] = 255;
  ASSERT_TRUE(SelFilterPut(f));
  const std::string path = (dir_ / "f.flt").string();
  ASSERT_TRUE(FilterFileSave(path, SelFilterSummary(f)));
  std::string d;
  ASSERT_TRUE(FilterFileDescription(path, d));
  EXPECT_EQ(d, SelFilterSummary(f));
  TSelFilter off;
  ASSERT_TRUE(SelFilterPut(off));
  ASSERT_TRUE(FilterFileLoad(path));
  TSelFilter r;
  SelFilterGet(r);
  EXPECT_TRUE(r.kindsOn);
  EXPECT_EQ(r.kind[6], 255);
  // A damaged file changes nothing.
  {
    std::ofstream bad(path, std::ios::trunc);
    bad << "desc\r\n4 1 00\r\n";
  }
  ASSERT_TRUE(SelFilterPut(off));
  EXPECT_FALSE(FilterFileLoad(path));
  SelFilterGet(r);
  EXPECT_FALSE(r.kindsOn);
}

}  // namespace

// ---- The filter menu --------------------------------------------------------------------

#include "shell/callstubs.h"
#include "shell/dispatch.h"
#include "commands/edit2d/select/filtermenu.h"
#include "platform/text/codepage.h"

namespace {

constexpr int16_t kF7 = 321, kSF8 = 347;

// The file dialog is not in this build: the test names the file it chooses.
std::string g_chosen;
int16_t ChooseFile(uint8_t mode, void*, void* arg) {
  if (mode == kModeQuery) return AnswerStateSize(0);
  if (mode == kModeEnter && arg) {
    auto* r = static_cast<TSelectFileArgRec*>(arg);
    StrFromView(static_cast<unsigned char*>(r->fullName), 255, g_chosen);
  }
  return kResultDone;
}

class FilterMenuTest : public SelectTest {
 protected:
  void SetUp() override {
    SelectTest::SetUp();
    TEntRec cc = Get(c);
    cc.color = 3;
    ASSERT_TRUE(EntUpdate(cc));
  }
  void TearDown() override {
    RegisterCommand(504, nullptr);
    SelectTest::TearDown();
  }
};

TEST_F(FilterMenuTest, AColourChosenInTheMenuFiltersTheSelectionMadeThere) {
  ScriptedSession s;
  s.Start(503, &rec);
  s.Key(kF4).Key(kF8).Key(kF3).Key(kSF10).Click(-100, -100).Click(300, 300);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(int(rec.resultKind), 0);
  auto sel = Selected();
  ASSERT_EQ(sel.size(), 1u);
  EXPECT_TRUE(Has(sel, c));
  EXPECT_TRUE(SelFilterActiveGet());
}

TEST_F(FilterMenuTest, ACriterionLeftWithoutValuesTurnsOffAgain) {
  TSelFilter f;
  SelFilterGet(f);
  f.kind[32] = 255;  // only the wall opening, which the kind menu does not list
  ASSERT_TRUE(SelFilterPut(f));
  ScriptedSession s;
  s.Start(503, &rec);
  s.Key(kF4).Key(kF8).Key(kSF10).Key(kF7).Key(kSF10).Run();
  s.Key(kSF10).Key(kSF10);
  s.Run();
  SelFilterGet(f);
  EXPECT_FALSE(f.colourOn);
  EXPECT_FALSE(f.kindsOn);
  EXPECT_FALSE(f.active);
}

TEST_F(FilterMenuTest, ShiftF8InTheNamedSetsTakesSetSeven) {
  TEntRec bb = Get(b);
  ASSERT_TRUE(SelSetAdd(7, bb));
  ScriptedSession s;
  s.Start(503, &rec);
  s.Key(kF4).Key(kF5).Key(kSF8);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(int(rec.resultKind), 0);
  auto sel = Selected();
  ASSERT_EQ(sel.size(), 1u);
  EXPECT_TRUE(Has(sel, b));
}

TEST_F(FilterMenuTest, AFilterFileIsSavedWithItsSummaryAndDeletedOnlyAfterYes) {
  RegisterCommand(504, ChooseFile);
  // The chosen name comes as a platform text (ANSI); on disk it is UTF-8.
  const std::filesystem::path onDisk = dir_ / "Příliš žluťoučký kůň úpěl ďábelské ódy.flt";
  g_chosen = plat::Utf8ToAnsi(onDisk.string());
  ScriptedSession s;
  s.Start(503, &rec);
  // Shift+F7: the files; F2 save: the summary is offered as the description.
  s.Key(kF4).Key(346).Key(316).Run();
  TSelFilter f;
  SelFilterGet(f);
  EXPECT_EQ(s.EditText().substr(0, 10), SelFilterSummary(f).substr(0, 10));
  s.Key(13).Run();
  ASSERT_TRUE(std::filesystem::exists(onDisk));
  // F3 delete: asked first; no keeps the file, yes deletes it.
  int16_t yes = 0, no = 0;
  AnswerSlots(yes, no);
  s.Key(317).Run();
  s.Key(FnKeyCode(no)).Run();
  EXPECT_TRUE(std::filesystem::exists(onDisk));
  s.Key(317).Run();
  s.Key(FnKeyCode(yes)).Run();
  EXPECT_FALSE(std::filesystem::exists(onDisk));
}

TEST(FilterKinds, TheMenuPositions) {
  EXPECT_EQ(SelFilterKindAt(1), 32);
  EXPECT_EQ(SelFilterKindAt(13), 7);
  EXPECT_EQ(SelFilterKindAt(26), 9);
  EXPECT_EQ(SelFilterKindAt(27), 0);
}

}  // namespace
