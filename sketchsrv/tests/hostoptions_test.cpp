// The host's snap, grid, trim, distance, element and marker options on the
// editor's working drawing: each value set through the element editor
// object is read back from the kernel's own records and from the object's
// report, and a value the kernel cannot take is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "commands/edit2d/construct/constructcmds.h"
#include "commands/edit2d/trim/cornergeom.h"
#include "kernel/base/globals.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"
#include "kernel/expansion/redraw/workview.h"
#include "sketchsrv/bridge.h"
#include "platform/text/inifile.h"
#include "sketchsrv/drawingsettings.h"
#include "sketchsrv/editorsettings.h"
#include "sketchsrv/hostoptions.h"
#include "sketchsrv/tests/recordedkeys.h"
#include "sketchsrv/tests/workingdrawing.h"
#include "sketchsrv/zizode.h"

namespace sketch {
namespace {

// Fixture for calls made straight on the element editor object, with no command loop. The bridge's
// keys go to a recorder, so a test can compare what a call types as text and read its effect from
// the kernel's records.
class HostOptions : public WorkingDrawing {
 protected:
  void SetUp() override {
    WorkingDrawing::SetUp();
    zz_ = new TZiZode2D();
    zz_->AddRef();
    // The bridge's own key target has to be fetched before SetKeys replaces it, or TearDown would
    // have nothing to put back.
    gateKeys_ = CommandBridge().Keys();
    CommandBridge().SetKeys(&heard_);
    savedUnit_ = KernelGlobals->UnitFormat;
  }
  void TearDown() override {
    // The unit, the bridge's command state and the trim mode live outside the fixture, so a value
    // left here would reach the next test. The trim mode needs its own reset because it outlasts
    // the trim command.
    KernelGlobals->UnitFormat = savedUnit_;
    CommandBridge().BtResetAll();
    CommandBridge().TrimModeSet(0);
    // heard_ is a member of this fixture. The bridge must stop pointing at it before the fixture
    // is destroyed.
    CommandBridge().SetKeys(gateKeys_);
    zz_->Release();
    WorkingDrawing::TearDown();
  }
  // Returns a copy, so a change takes effect only through PutLyr. EXPECT is used because ASSERT
  // cannot stand in a function that returns a value.
  static TLyrRec Layer() {
    TLyrRec l{};
    EXPECT_TRUE(GetCurrentLyr(l));
    return l;
  }
  // Reads, changes and writes back the whole record, so the layer's other fields survive. A failed
  // ASSERT leaves only this helper; the calling test goes on.
  static void LayerColourPut(int16_t colour) {
    TLyrRec l = Layer();
    l.color = colour;
    ASSERT_TRUE(PutLyr(l));
  }
  TZiZode2D* zz_ = nullptr;
  IEditorKeys* gateKeys_ = nullptr;
  TRecordedKeys heard_;
  int16_t savedUnit_ = 0;
};

// n must lie in 0..15 to give a usable mask: Bit(9) is 0x200, while Bit(16) would be cut to 0 by
// the cast.
constexpr uint16_t Bit(int n) { return uint16_t(1u << n); }

TEST_F(HostOptions, SnapKindsAreSetClearedOrLeftAndReportedFromTheDrawing) {
  // The five kinds together are 2 + 64 + 4 + 8 + 256 = 0x14E. In the third row 0x202 goes in, the
  // 1 for schnittp adds bit 6, the 0 for senkrecht finds bit 8 already clear, and 0x242 comes out.
  struct Case {
    uint16_t before;
    int16_t endp, schnittp, linmitte, kreismitte, senkrecht;
    uint16_t after;
  } cases[] = {
      {0, 1, 1, 1, 1, 1, uint16_t(Bit(1) | Bit(6) | Bit(2) | Bit(3) | Bit(8))},
      {0xFFFF, 0, 0, 0, 0, 0, uint16_t(0xFFFF & ~(Bit(1) | Bit(6) | Bit(2) | Bit(3) | Bit(8)))},
      // 2 (or any other value) leaves its kind; the kinds the host has no
      // box for (here tangent, bit 9) are kept.
      {uint16_t(Bit(1) | Bit(9)), 2, 1, 2, -1, 0, uint16_t(Bit(1) | Bit(6) | Bit(9))},
      {uint16_t(Bit(3) | Bit(8)), 7, 0, 1, 2, 0, uint16_t(Bit(2) | Bit(3))},
  };
  for (const Case& c : cases) {
    Dwg()->SnapKinds = c.before;
    zz_->bt2D_ChangeOsnpSelection(c.endp, c.schnittp, c.linmitte, c.kreismitte, c.senkrecht);
    EXPECT_EQ(Dwg()->SnapKinds, c.after) << c.before;
    EXPECT_EQ(heard_.Take(), "") << "no key for a snap change";
    // 9 is neither 0 nor 1, so an argument the call fails to write shows up in the comparison
    // below.
    int16_t v[5] = {9, 9, 9, 9, 9};
    zz_->bt2D_StartOsnp(&v[0], &v[1], &v[2], &v[3], &v[4]);
    // The bits stand in argument order, which is not numeric order: the second argument, schnittp,
    // is bit 6.
    const int bits[5] = {1, 6, 2, 3, 8};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(v[i], (c.after >> bits[i]) & 1) << c.before << " argument " << i;
    zz_->bt2D_CancelOsnp();
    // Drops whatever the start and cancel typed. Otherwise the next round's check for no keys
    // would fail on them.
    heard_.Take();
  }
}

TEST_F(HostOptions, TheGridDistanceIsReadInTheDrawingsUnitAndStoredOnTheCurrentLayer) {
  // Kernel units per millimetre, one unit being 0.79375 mm, or 1/32 inch. So 200 mm is stored as
  // about 251.97, and the foot and six inches below as 18 * 32 = 576.
  constexpr float kMm = 1 / 0.79375f;
  // The same field is read as millimetres under unit 7, centimetres under 6, metres under 3 and
  // feet with inches under 0. An accepted text comes back as its formatted result ("=100*3" as
  // "300"); a refused one comes back as typed.
  struct Case {
    int16_t unit;
    std::string typed;
    int16_t answer;
    float spacing;     // the layer's snap and dot spacing after the call
    std::string back;  // the text the host gets back
  } cases[] = {
      {7, "200", 1, 200 * kMm, "200"},
      {7, "=100*3", 1, 300 * kMm, "300"},
      {3, "0.5", 1, 500 * kMm, "0.50"},
      {6, "12.5", 1, 125 * kMm, "12.50"},
      {0, "1.6", 1, 576, "1.6"},  // a foot and six inches
      // Texts that are no length, or no positive one, leave the layer.
      {7, "abc", 0, 100, "abc"},
      {7, "=2*(", 0, 100, "=2*("},
      {7, "", 0, 100, ""},
      {7, "-50", 0, 100, "-50"},
      {7, "0", 0, 100, "0"},
  };
  for (const Case& c : cases) {
    KernelGlobals->UnitFormat = c.unit;
    TLyrRec l = Layer();
    // Each round starts from 100 units, a spacing none of the accepted texts gives, so both a
    // refusal and a change can be recognised.
    l.snapdivs.x = l.snapdivs.y = l.showdivs.x = l.showdivs.y = 100;
    ASSERT_TRUE(PutLyr(l));
    std::string dist = c.typed;
    int16_t scale = -1;
    // The 2 leaves the angle lock as it is; 8 is a valid number of divisions, so the answer
    // depends on the distance text alone.
    EXPECT_EQ(zz_->bt2D_ChangeGridSelection(1, 1, 2, 8, &scale, dist), c.answer) << c.typed;
    EXPECT_EQ(scale, -1) << "the scale type is not written";
    l = Layer();
    EXPECT_NEAR(l.snapdivs.x, c.spacing, 0.01) << c.typed;
    EXPECT_EQ(l.snapdivs.y, l.snapdivs.x);
    EXPECT_EQ(l.showdivs.x, l.snapdivs.x);
    EXPECT_EQ(l.showdivs.y, l.snapdivs.x);
    EXPECT_EQ(dist, c.back) << c.typed;
    int16_t snap = 9, show = 9, ang = 9, div = 9, unit = 9;
    std::string shown;
    zz_->bt2D_StartGrid(&snap, &show, &ang, &div, &unit, shown);
    EXPECT_EQ(unit, c.unit);
    // After a refusal the layer still holds 100 units, about 79.4 mm, so the dialog's text has no
    // reason to match the typed one.
    if (c.answer) {
      EXPECT_EQ(shown, c.back) << c.typed;
    }
    zz_->bt2D_CancelGrid();
  }
}

TEST_F(HostOptions, TheGridSwitchesAndDivisionsGoToTheLayerAndTheAngleLock) {
  KernelGlobals->UnitFormat = 7;
  // The rows build on each other and must keep their order. A 2 leaves a switch alone: show stays
  // 1 in the second row, snap and lock stay 0 in the third. The last two rows pass 1 for all three
  // switches and still find 0, 0, 0 and 72.
  struct Case {
    int16_t snap, show, ang, divisions;
    int16_t answer;
    int16_t layerSnap, layerShow, lock, layerDivisions;
  } cases[] = {
      {1, 1, 1, 12, 1, 1, 1, 1, 12},
      {0, 2, 0, 6, 1, 0, 1, 0, 6},
      {2, 0, 2, 72, 1, 0, 0, 0, 72},
      // Divisions outside 1..72 are refused with everything else.
      {1, 1, 1, 0, 0, 0, 0, 0, 72},
      {1, 1, 1, 73, 0, 0, 0, 0, 72},
  };
  for (const Case& c : cases) {
    // The stored distance again: only the switches and divisions change.
    std::string dist = std::to_string(int(std::lround(Layer().snapdivs.x * 0.79375)));
    // Kept from before the call for an exact comparison. The text above is rounded to whole
    // millimetres, so the test relies on the layer's spacing being a whole number of them to
    // within the tolerance.
    const float spacing = Layer().snapdivs.x;
    int16_t scale = 0;
    EXPECT_EQ(zz_->bt2D_ChangeGridSelection(c.snap, c.show, c.ang, c.divisions, &scale, dist), c.answer);
    const TLyrRec l = Layer();
    EXPECT_EQ(l.snapgrid, c.layerSnap) << c.divisions;
    EXPECT_EQ(l.lyrFlagB, c.layerShow) << c.divisions;
    EXPECT_EQ(Dwg()->oMode, c.lock) << c.divisions;
    EXPECT_EQ(l.lyrCount, c.layerDivisions);
    EXPECT_EQ(l.snapdivs.x, spacing) << "within 0.001 the distances stay";
    int16_t snap = 9, show = 9, ang = 9, div = 9;
    std::string shown;
    zz_->bt2D_StartGrid(&snap, &show, &ang, &div, &scale, shown);
    EXPECT_EQ(std::vector<int16_t>({snap, show, ang, div}),
              std::vector<int16_t>({c.layerSnap, c.layerShow, c.lock, c.layerDivisions}));
    // These are the keys of StartGrid alone. The change before it has typed nothing, or its keys
    // would stand in front.
    EXPECT_EQ(heard_.Take(), "^C SF10 SF1");
  }
}

TEST_F(HostOptions, TheDistanceMeasureTypesItsKeysAndTheResultBecomesTheDistanceLine) {
  zz_->bt2D_pressDistMeas();
  EXPECT_EQ(heard_.Take(), "^C SF10 F7 F4");
  EXPECT_EQ(CommandBridge().BtGetCommand(), 0) << "no command number";
  // Hands over a result as a finished measurement would. The text is put behind "Distanz: ", and
  // the keys typed next are the ones StartGrid sends, which brings the grid command back.
  ShowDistance("1.25");
  std::string line;
  editor_->e2D_GetDistLine(line);
  EXPECT_EQ(line, "Distanz: 1.25");
  EXPECT_EQ(heard_.Take(), "^C SF10 SF1");
  ShowDistance("0.5");
  editor_->e2D_GetDistLine(line);
  EXPECT_EQ(line, "Distanz: 0.5") << "each measurement replaces the line";
}

TEST_F(HostOptions, TrimValuesGoToTheTrimSettingsAndAModeSwitchRestartsTheMenu) {
  // Three different mode words are used, 3 before the start, 1 set by the start and 2 set later,
  // so the value found after the cancel shows where it came from.
  DrawingSettings().SelModeWordSet(3);
  TTrimSettings ts = TrimSettingsGet();
  // The two chamfers differ so that the start's report of 10 can be told to come from chamfer1.
  // Later changes write one value to both.
  ts.chamfer1 = 10, ts.chamfer2 = 20, ts.filletRadius = 30;
  ASSERT_TRUE(TrimSettingsPut(ts));
  int16_t select = 9, scale = 9;
  double chamfer = -1, radius = -1;
  // The unit is only reported, as scale 6. The lengths 10 and 30 pass through unconverted.
  KernelGlobals->UnitFormat = 6;
  zz_->bt2D_StartTrim(&select, &chamfer, &radius, &scale);
  EXPECT_EQ(heard_.Take(), "^C F9 F5");
  EXPECT_EQ(std::vector<double>({double(select), chamfer, radius, double(scale)}),
            std::vector<double>({0, 10, 30, 6}));
  EXPECT_EQ(DrawingSettings().SelModeWord(), 1);
  // Each row starts from the mode and values the row before left. Values are taken only when
  // select equals the current mode, so {2, 1, 2} switches and drops 1 and 2. Zero is a valid
  // length, as the last row shows.
  struct Case {
    int16_t select;
    double chamfer, radius;
    std::string keys;
    float chamfer1, chamfer2, fillet;
    int16_t mode;
  } cases[] = {
      {0, 40, 30, "", 40, 40, 30, 0},
      {0, 40, 55, "", 40, 40, 55, 0},
      // A switch of the mode takes none of the values passed with it.
      {2, 1, 2, "^C F9 F2", 40, 40, 55, 2},
      {3, 1, 2, "^C F9 F1", 40, 40, 55, 3},
      {1, 1, 2, "^C F9 F4", 40, 40, 55, 1},
      // Negative or unreadable lengths and unknown modes are refused.
      {1, -5, NAN, "", 40, 40, 55, 1},
      {4, 1, 2, "", 40, 40, 55, 1},
      {1, 0, 0, "", 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    zz_->bt2D_ChangeTrimSelection(c.select, const_cast<double*>(&c.chamfer), const_cast<double*>(&c.radius));
    // The last key follows the mode: F5 for 0, F4 for 1, F2 for 2 and F1 for 3. Without a switch
    // nothing is typed.
    EXPECT_EQ(heard_.Take(), c.keys) << c.select;
    const TTrimSettings now = TrimSettingsGet();
    EXPECT_EQ(now.chamfer1, c.chamfer1) << c.select << " " << c.chamfer;
    EXPECT_EQ(now.chamfer2, c.chamfer2);
    EXPECT_EQ(now.filletRadius, c.fillet);
    EXPECT_EQ(CommandBridge().TrimModeGet(), c.mode);
  }
  EXPECT_EQ(CommandBridge().StepOf(kBtTrim), 2);
  // The host changed the selection mode meanwhile: the cancel gives back
  // the one from before the start.
  DrawingSettings().SelModeWordSet(2);
  zz_->bt2D_CancelTrim();
  EXPECT_EQ(DrawingSettings().SelModeWord(), 3);
  EXPECT_EQ(heard_.Take(), "^C");
  zz_->bt2D_StartTrim(&select, &chamfer, &radius, &scale);
  EXPECT_EQ(heard_.Take(), "^C F9 F4") << "the mode is kept across trim commands";
  EXPECT_EQ(select, 1);
  zz_->bt2D_CancelTrim();
}

TEST_F(HostOptions, TheElementsPenIsTheCurrentPenAndTheLayerColourFollowsIt) {
  ASSERT_GT(KernelGlobals->LineTypeCount, 0) << "the line-type file beside the editor is loaded";
  // The highest type the pen accepts: four more than the loaded count, so with 10 loaded types 14
  // is taken and 15 refused.
  const int16_t lastType = int16_t(4 + KernelGlobals->LineTypeCount);
  Dwg()->pen.color = 3, Dwg()->pen.linetype = 2, Dwg()->pen.spacing = 50;
  LayerColourPut(3);
  int16_t count = -1, type = -1, colour = -1, clockwise = -1;
  double factor = -1;
  zz_->bt2D_StartElement(1, &count, &type, &colour, &clockwise, &factor);
  EXPECT_EQ(heard_.Take(), "^C SF5 F1");
  EXPECT_EQ(std::vector<double>({double(count), double(type), double(colour), factor}),
            std::vector<double>({double(KernelGlobals->LineTypeCount), 2, 3, 50}));
  EXPECT_EQ(CommandBridge().BtGetCommand(), kBtElement);
  // Rows carry on from each other, and each value is judged by itself: the last row takes type 2
  // and colour 9 although its factor is NAN. Colours 0 and 256 are refused, and a clockwise of 5
  // counts as true.
  struct Case {
    int16_t type, colour, clockwise;
    double factor;
    int16_t penType, penColour;
    float penSpacing;
    int16_t layerColour;
    bool clockwiseAfter;
  } cases[] = {
      {4, 7, 1, 125, 4, 7, 125, 7, true},
      {lastType, 12, 0, 80.5, lastType, 12, 80.5f, 12, false},
      {1, 12, 5, 80.5, 1, 12, 80.5f, 12, true},
      // Each value the kernel has no use for keeps its setting.
      {int16_t(lastType + 1), 0, 0, 0, 1, 12, 80.5f, 12, false},
      {0, 256, 0, -3, 1, 12, 80.5f, 12, false},
      {2, 9, 0, NAN, 2, 9, 80.5f, 9, false},
  };
  for (const Case& c : cases) {
    zz_->bt2D_ChangeElementSelection(0, c.type, c.colour, c.clockwise, c.factor);
    // Esc is typed on each change, even when type, colour and factor are all refused.
    EXPECT_EQ(heard_.Take(), "Esc");
    EXPECT_EQ(Dwg()->pen.linetype, c.penType) << c.type;
    EXPECT_EQ(Dwg()->pen.color, c.penColour) << c.colour;
    EXPECT_EQ(Dwg()->pen.spacing, c.penSpacing) << c.factor;
    EXPECT_EQ(Layer().color, c.layerColour) << c.colour;
    EXPECT_EQ(CommandBridge().ElementClockwiseGet(), c.clockwiseAfter);
    int16_t t = -1, col = -1;
    double f = -1;
    zz_->bt2D_GetElementProperties(&t, &col, &f);
    EXPECT_EQ(std::vector<double>({double(t), double(col), f}),
              std::vector<double>({double(c.penType), double(c.penColour), double(c.penSpacing)}));
  }
  zz_->bt2D_CancelElement();
  EXPECT_EQ(heard_.Take(), "^C");
}

TEST_F(HostOptions, TheMarkerTakesTheColourAlwaysAndTheLineOnlyWithSelectOne) {
  Dwg()->pen.color = 5, Dwg()->pen.linetype = 3, Dwg()->pen.spacing = 40;
  TConstructSettings cs = ConstructSettingsGet();
  cs.divisions = 4;
  ASSERT_TRUE(ConstructSettingsPut(cs));
  // select is an input of the start: 1 leads to the keys F7 F2, 0 to F6 F1 at the end of the test.
  int16_t select = 1, count = -1, type = -1, colour = -1, divisions = -1;
  double factor = -1;
  zz_->bt2D_StartMarker(&select, &count, &type, &colour, &factor, &divisions);
  EXPECT_EQ(heard_.Take(), "^C SF10 F7 F2");
  EXPECT_EQ(std::vector<double>({double(count), double(type), double(colour), factor, double(divisions)}),
            std::vector<double>({double(KernelGlobals->LineTypeCount), 3, 5, 40, 4}));
  // With select 0 the first row's type 1 and factor 0.0 are ignored, while colour 11 and 7
  // divisions are taken. In the last row colour 0 is refused but the single division is stored.
  struct Case {
    int16_t select, type, colour;
    double factor;
    int16_t divisions;
    int16_t penType, penColour;
    float penSpacing;
    int16_t storedDivisions;
  } cases[] = {
      {0, 1, 11, 0.0, 7, 3, 11, 40, 7},
      {1, 2, 6, 90, 0, 2, 6, 90, 7},  // no divisions: the stored ones stay
      {1, 1, 6, -1, -2, 1, 6, 90, 7},
      {0, 4, 0, 10, 1, 1, 6, 90, 1},
  };
  for (const Case& c : cases) {
    zz_->bt2D_ChangeMarkerSelection(c.select, c.type, c.colour, c.factor, c.divisions);
    EXPECT_EQ(heard_.Take(), "Esc");
    EXPECT_EQ(Dwg()->pen.linetype, c.penType) << c.select << " " << c.type;
    EXPECT_EQ(Dwg()->pen.color, c.penColour);
    EXPECT_EQ(Dwg()->pen.spacing, c.penSpacing);
    EXPECT_EQ(Layer().color, c.penColour);
    EXPECT_EQ(ConstructSettingsGet().divisions, c.storedDivisions);
    // 42 and 43 must come back untouched, since the call reports only type, colour and factor.
    // Here divisions come before the factor, the other way round than in bt2D_StartMarker.
    int16_t s = 42, t = -1, col = -1, d = 43;
    double f = -1;
    zz_->bt2D_GetMarkerProperties(&s, &t, &col, &d, &f);
    EXPECT_EQ(std::vector<double>({double(s), double(t), double(col), double(d), f}),
              std::vector<double>({42, double(c.penType), double(c.penColour), 43, double(c.penSpacing)}));
  }
  select = 0;
  zz_->bt2D_StartMarker(&select, &count, &type, &colour, &factor, &divisions);
  EXPECT_EQ(heard_.Take(), "^C SF10 F6 F1");
  EXPECT_EQ(divisions, 1);
  zz_->bt2D_CancelMarker();
}

}  // namespace
}  // namespace sketch

namespace sketch {
namespace {

// The settings file's pen, grid, angle lock, trim and divide values go to
// the kernel on reading and come from it on saving; a value the kernel
// cannot take keeps the kernel's.
TEST_F(HostOptions, TheSettingsFileReadsAndWritesTheKernelsValues) {
  const std::string file = (dir_ / "ZiZode.ini").string();
  // kernel is a function, not a value, because it has to be evaluated after the file is read. For
  // a refused text, expected is the starting value set in the loop, such as 8 for "Numdivs=0".
  struct Case {
    const char* key;
    const char* text;
    std::function<double()> kernel;
    double expected;
  } cases[] = {
      {"Showgrid", "0", [] { return Layer().lyrFlagB; }, 0},
      {"Numdivs", "12", [] { return Layer().lyrCount; }, 12},
      {"Numdivs", "0", [] { return Layer().lyrCount; }, 8},
      {"Orthmode", "1", [] { return Dwg()->oMode; }, 1},
      {"linetype", "3", [] { return Dwg()->pen.linetype; }, 3},
      {"linetype", "999", [] { return Dwg()->pen.linetype; }, 1},
      {"factor", "80.5", [] { return Dwg()->pen.spacing; }, 80.5},
      {"factor", "-2", [] { return Dwg()->pen.spacing; }, 40},
      {"Ausrunden-Radius", "12.5", [] { return TrimSettingsGet().filletRadius; }, 12.5},
      {"Abkanten-Abstand", "7", [] { return TrimSettingsGet().chamfer2; }, 7},
      {"Teiler", "6", [] { return ConstructSettingsGet().divisions; }, 6},
      {"Teiler", "0", [] { return ConstructSettingsGet().divisions; }, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.text);
    TLyrRec l = Layer();
    l.lyrCount = 8;
    ASSERT_TRUE(PutLyr(l));
    Dwg()->pen.linetype = 1, Dwg()->pen.spacing = 40;
    TConstructSettings cs = ConstructSettingsGet();
    cs.divisions = 4;
    ASSERT_TRUE(ConstructSettingsPut(cs));
    std::filesystem::remove(file);
    {
      // The inner block closes the stream, so the text is on disk before SettingsRead opens the
      // file.
      std::ofstream f(file);
      f << "[Edit2D]\n" << c.key << "=" << c.text << "\n";
    }
    SettingsRead(file);
    EXPECT_NEAR(c.kernel(), c.expected, 1e-4);
    // Collected from the kernel, not from the text just read, so a refused entry is replaced on
    // saving: "Teiler=0" is written back as 4.
    const TEditorIniValues saved = SettingsCollect(0, 0, 1, 0);
    ASSERT_TRUE(EditorIniWrite(file, saved));
    EXPECT_NEAR(IniFloatValue(plat::IniFile(file).ReadString(kEditorSection, c.key), -1), c.expected, 1e-4);
  }
}

// The host's display values reach the grid, the cursor and the current
// layer; a colour the picture cannot show (0, the background's, or outside
// the palette) leaves the one in force.
TEST_F(HostOptions, TheDisplayValuesGoToTheGridTheCursorAndTheLayer) {
  // The rows are independent, as the loop resets all values first. Colours 1 to 255 are taken, so
  // 255 passes and 256 leaves 7. The long cursor comes on with 1; both 0 and 2 turn it off.
  struct Case {
    int16_t grid, big, cursor;
    int16_t gridAfter;
    uint8_t longAfter;
    int16_t layerAfter;
  } cases[] = {
      {12, 1, 10, 12, 1, 10}, {0, 0, 0, 7, 0, 3}, {256, 2, -1, 7, 0, 3}, {255, 0, 255, 255, 0, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.grid) + " " + std::to_string(c.big) + " " + std::to_string(c.cursor));
    DisplaySettings().gridDotColour = 7;
    // The long cursor and the second grid start switched on, so that turning them off is seen as a
    // real write.
    KernelGlobals->LongCursor = 1;
    LayerColourPut(3);
    TLyrRec l = Layer();
    l.lyrFlagC = 1;
    ASSERT_TRUE(PutLyr(l));
    DisplaySettingsApply(0, c.grid, c.big, c.cursor, 0);
    EXPECT_EQ(DisplaySettings().gridDotColour, c.gridAfter);
    EXPECT_EQ(KernelGlobals->LongCursor, c.longAfter);
    EXPECT_EQ(Layer().color, c.layerAfter);
    EXPECT_EQ(EditorCursorColour(), c.layerAfter);
    EXPECT_EQ(Layer().lyrFlagC, 0);  // the second grid is off
  }
  // TearDown does not restore the display settings, so the default dot colour is put back here for
  // the tests that follow.
  DisplaySettings().gridDotColour = TDisplaySettings{}.gridDotColour;
}

}  // namespace
}  // namespace sketch
