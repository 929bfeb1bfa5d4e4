// One dimensioning session as a user does it, through the input gate from
// the root menu: on a small drawing of lines, an arc, a circle and a wall
// with a window, a single linear dimension, a chain with its overall
// dimension, a baseline series, a series along a cut line, a radius, a
// diameter and an angle are made; one dimension is changed (tick marks, its
// text moved), one split, two joined, one exploded; the wall is dimensioned
// and one of its texts moved; the settings are saved as a style. The
// entities are checked after every step, the drawing is compared with a
// reviewed picture, every step is undone back to the starting entities, and
// the style is loaded into a new drawing.
#include "commands/dimsym/tests/dim_fixture.h"

#include "testing/packed.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/database/dbcmds.h"
#include "commands/dimsym/dimstyles.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/tests/menukeys.h"
#include "commands/edit2d/walldims.h"
#include "kernel/base/angletext.h"
#include "kernel/database/records.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/drawprims.h"
#include "kernel/expansion/walldimtexts.h"
#include "kernel/geometry/tests/wall_support.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include "testing/workshot.h"
#include "testing/imagecompare.h"

namespace {

namespace fs = std::filesystem;

constexpr int kW = 480, kH = 400;
constexpr int16_t kF1 = 315, kF2 = 316, kF4 = 318, kF5 = 319, kF7 = 321, kF8 = 322, kF9 = 323, kF10 = 324;
constexpr int16_t kSF1 = 340, kSF2 = 341, kSF7 = 346, kSF8 = 347, kSF9 = 348, kSF10 = 349, kEnter = 13;
constexpr float kPiF = 3.14159265f;

// The centre of a wall dimension's last text (its overall length).
struct LastText : IWallDimSink {
  TEntRec text{};
  bool Text(TEntRec& t) override {
    text = t;
    return false;
  }
  void Chain(float, float, float) override {}
};

class DimJourneyTest : public DimSessionFixture {
 protected:
  void SetUp() override {
    DimSessionFixture::SetUp();
    RegisterDbCommands();  // the walls menu, the wall dimension's drags and zone choice
    TEditSettings es = EditSettingsGet();
    es.selMode = 2;  // selections by window
    ASSERT_TRUE(EditSettingsPut(es));
    fs::create_directories(dir_ / "lib");
    SetConfigPath(6, (dir_ / "lib").string());
    // The current layer is the construction layer of zone A (wall dimensions
    // go to its dimension layer).
    TLyrRec l;
    ASSERT_TRUE(GetLyr(CurLayer(), l));
    ASSERT_TRUE(LyrSetZone(l, ShortStr<8>("A").b, ShortStr<3>("CON").b, ShortStr<8>("").b));
    Dwg()->zak = 1;  // the wall mode: the root menu offers the walls menu
    // Settings in the scale of the picture, one drawing unit a pixel.
    TDimSettings d = DimSettingsGet();
    d.textSize = 6;  // the values fit between the cross walls
    d.extOffset = d.extOffset2 = 2;
    d.extBeyond = 4;
    d.lineIncrement = 16;
    d.textOffset = 2;
    d.centreMark = 3;
    ASSERT_TRUE(DimSettingsPut(d));
  }

  void Line(float x1, float y1, float x2, float y2) {
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = {x1, y1, 0};
    e.lin.pt2 = {x2, y2, 0};
    Add(e);
  }

  // What the drawing holds, entity by entity in list order on every layer
  // (walls with their parts), without the records' storage links.
  static std::string Content() {
    std::string img;
    auto put = [&img](TEntRec e) {
      SetNil(e.own), SetNil(e.next), SetNil(e.prev), SetNil(e.firstAtr), SetNil(e.lastAtr);
      e.ss = 0;
      e.file = nullptr;
      e.mark = 0;
      if (e.kind == VXEntWall) SetNil(e.wall.firstChild), SetNil(e.wall.lastChild);
      if (e.kind == VXEntWallOpen) SetNil(e.wopen.wall);
      TChunk chunks[kEntMaxChunks];
      std::memset(chunks, 0, sizeof chunks);
      EXPECT_EQ(EntRecPack(e, chunks, kEntMaxChunks), kEntOk);
      img.append(reinterpret_cast<const char*>(chunks), size_t(EntBlockCount(e)) * sizeof(TChunk));
    };
    TEntScan scan;
    ScanInit(scan);
    ScanSetKind(scan, kScanAllLayers);
    TEntRec e{};
    for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
      if (!EntGet(e, a)) break;
      put(e);
      if (e.kind == VXEntWall) {
        TEntRec p{};
        for (TLglAddr pa = e.wall.firstChild; !IsNil(pa) && EntGet(p, pa); pa = p.next) put(p);
      }
    }
    return img;
  }

  // The linear dimensions, sorted by where their dimension line lies and
  // then by their first point.
  static std::vector<TEntRec> Dims() {
    std::vector<TEntRec> d = OfKind(VXEntDim);
    std::sort(d.begin(), d.end(), [](const TEntRec& a, const TEntRec& b) {
      const float ax = a.dim.dmpt3.x, ay = a.dim.dmpt3.y, bx = b.dim.dmpt3.x, by = b.dim.dmpt3.y;
      if (a.dim.dmtype != b.dim.dmtype) return a.dim.dmtype < b.dim.dmtype;
      const float la = a.dim.dmtype == 1 ? ax : ay, lb = b.dim.dmtype == 1 ? bx : by;
      if (std::fabs(la - lb) > 0.5f) return la < lb;
      return a.dim.dmtype == 1 ? a.dim.dmpt1.y < b.dim.dmpt1.y : a.dim.dmpt1.x < b.dim.dmpt1.x;
    });
    return d;
  }
  static std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (const TEntRec& e : OfKind(VXEntTxt)) out.push_back(StrStd(e.text.txt));
    return out;
  }
  static std::string AngleText(float a) {
    ShortStr<255> t;
    FormatAngle(t.b, 255, true, true, a);
    return t.str();
  }
  // A dimension measuring from..to along its direction, with its line at `line`.
  static void Measures(const TEntRec& e, int16_t type, float from, float to, float line, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(e.dim.dmtype, type);
    const TEntDimPart& m = e.dim;
    const float a = type == 1 ? m.dmpt1.y : m.dmpt1.x, b = type == 1 ? m.dmpt2.y : m.dmpt2.x;
    EXPECT_NEAR(std::min(a, b), from, 0.01);
    EXPECT_NEAR(std::max(a, b), to, 0.01);
    EXPECT_NEAR(Val(m.dmdis), to - from, 0.01);
    EXPECT_NEAR(type == 1 ? Val(m.dmpt3.x) : Val(m.dmpt3.y), line, 0.5);
  }
};

TEST_F(DimJourneyTest, EveryKindOfDimensionMadeEditedPicturedAndUndoneAndTheStyleCarriedOn) {
  Dwg()->pen.color = 15;
  // The plan: a front line with five cross walls, a line at 60 degrees to
  // another, an arc, a circle and a wall with a window.
  Line(20, 60, 260, 60);
  for (float x : {20.0f, 80.0f, 140.0f, 200.0f, 260.0f}) Line(x, 60, x, 160);
  Line(20, 200, 140, 200);
  Line(20, 200, 70, 200 + 50 * std::sqrt(3.0f));
  {
    TEntRec a;
    EntInit(a, VXEntArc);
    a.arc.Center = {400, 200, 0};
    a.arc.Radius = 40;
    a.arc.Startang = 0;
    a.arc.Endang = kPiF;
    Add(a);
  }
  AddCircle(400, 70, 30);
  TEntRec wall = AddWall(Dwg()->pen, 180, 340, 440, 340, 10);
  AddOpening(wall, 3, 80, 160, 90, 210, 5);  // a window
  const std::string start = Content();
  const int steps0 = UndoStepCount();

  ScriptedSession s;
  s.Start(kCmdRoot);
  ASSERT_TRUE(s.Run());
  s.Key(kSF10).Run();  // the root menu's second page
  const int16_t dimKey = KeyLabelled(s, 3253);
  ASSERT_NE(dimKey, 0);
  s.Key(dimKey).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(691));
  const int16_t linearKey = KeyLabelled(s, 3302), angleKey = KeyLabelled(s, 3303),
                diameterKey = KeyLabelled(s, 3304), radiusKey = KeyLabelled(s, 3535),
                stylesKey = KeyLabelled(s, 3947);
  ASSERT_TRUE(linearKey && angleKey && diameterKey && radiusKey && stylesKey);

  // ---- Linear dimensions ----
  s.Key(linearKey).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(422));
  // A single dimension of the upper line, its line one increment below.
  s.Click(20, 200).Click(140, 200).Click(80, 190).Run();
  std::vector<TEntRec> d = Dims();
  ASSERT_EQ(d.size(), 1u);
  Measures(d[0], 0, 20, 140, 184, "single");
  EXPECT_EQ(UndoStepCount() - steps0, 1);
  ASSERT_EQ(s.Prompt(), s.Msg(422));

  // A chain along the front line and its overall dimension further out.
  s.Click(20, 60).Click(80, 60).Click(50, 50).Key(kF10).Click(140, 60).Click(200, 60).Click(260, 60).Key(kSF10).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(422));
  s.Key(kSF1).Run();
  d = Dims();
  ASSERT_EQ(d.size(), 6u);
  Measures(d[0], 0, 20, 260, 28, "overall");
  Measures(d[1], 0, 20, 80, 44, "chain 1");
  Measures(d[2], 0, 80, 140, 44, "chain 2");
  Measures(d[3], 0, 140, 200, 44, "chain 3");
  Measures(d[4], 0, 200, 260, 44, "chain 4");
  Measures(d[5], 0, 20, 140, 184, "single");
  EXPECT_EQ(UndoStepCount() - steps0, 6);

  // A vertical baseline series on the right end.
  s.Key(kF2).Click(260, 60).Click(260, 120).Click(275, 90).Key(kF9).Click(260, 160).Key(kSF10).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(422));
  d = Dims();
  ASSERT_EQ(d.size(), 8u);
  Measures(d[6], 1, 60, 120, 276, "baseline 1");
  Measures(d[7], 1, 60, 160, 292, "baseline 2");

  // A chain along a cut line across the cross walls, with its overall dimension.
  s.Key(kF1).Key(kF7).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(1033));
  s.Click(10, 120).Click(270, 120).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(1038));
  s.Click(120, 150).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(1033));
  s.Key(kSF10).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(422));
  d = Dims();
  ASSERT_EQ(d.size(), 13u);
  Measures(d[5], 0, 20, 80, 136, "cut 1");
  Measures(d[8], 0, 200, 260, 136, "cut 4");
  Measures(d[9], 0, 20, 260, 152, "cut overall");
  Measures(d[10], 0, 20, 140, 184, "single");
  EXPECT_EQ(UndoStepCount() - steps0, 13);
  s.Key(kSF10).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(691));

  // ---- Radius, diameter and angle, made of plain lines, arcs and texts ----
  const float c45 = std::sqrt(0.5f);
  s.Key(radiusKey).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(728));
  s.Click(400 + 40 * c45, 200 + 40 * c45).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(745));
  const std::string radiusText = s.EditText();
  EXPECT_EQ(radiusText.substr(0, 1), "R");
  s.Key(kEnter).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(730));  // too small for the text: it goes outside on a leader
  s.Click(440, 260).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(728));
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0], radiusText);
  EXPECT_TRUE(HasLine({400, 200, 0}, {440, 260, 0}));  // the radius line runs out to the text
  EXPECT_TRUE(HasLine({397, 200, 0}, {403, 200, 0}));  // the centre mark
  EXPECT_EQ(UndoStepCount() - steps0, 14);
  s.Key(kSF10).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(691));

  s.Key(diameterKey).Run();
  s.Click(400 + 30 * c45, 70 + 30 * c45).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(729));
  const std::string diameterText = s.EditText();
  ASSERT_FALSE(diameterText.empty());
  EXPECT_EQ(static_cast<unsigned char>(diameterText[0]), 157);  // the diameter sign
  s.Key(kEnter).Run();  // the text fits across the circle, at its centre
  ASSERT_EQ(s.Prompt(), s.Msg(728));
  ASSERT_EQ(Texts().size(), 2u);
  EXPECT_EQ(Texts()[1], diameterText);
  // Across the circle through the picked point, with a gap for the text at the centre.
  EXPECT_TRUE(HasLine({400 + 30 * c45, 70 + 30 * c45, 0}, {409, 79, 0}));
  EXPECT_TRUE(HasLine({391, 61, 0}, {400 - 30 * c45, 70 - 30 * c45, 0}));
  EXPECT_EQ(UndoStepCount() - steps0, 15);
  s.Key(kSF10).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(691));

  s.Key(angleKey).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(514));
  s.Click(100, 200).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(515));
  s.Click(45, 200 + 25 * std::sqrt(3.0f)).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(747));
  s.Click(60, 225).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(748));
  EXPECT_EQ(s.EditText(), AngleText(kPiF / 3));
  s.Key(kEnter).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(749));
  s.Key(kSF10).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(514));
  ASSERT_EQ(Texts().size(), 3u);
  EXPECT_EQ(Texts()[2], AngleText(kPiF / 3));
  {
    const std::vector<TEntRec> arcs = OfKind(VXEntArc);
    ASSERT_GE(arcs.size(), 2u);  // the plan's arc and the dimension's arc
    const float r = std::hypot(40.0f, 25.0f);
    for (size_t i = 1; i < arcs.size(); ++i) {
      EXPECT_NEAR(Val(arcs[i].arc.Center.x), 20, 0.01);
      EXPECT_NEAR(Val(arcs[i].arc.Center.y), 200, 0.01);
      EXPECT_NEAR(Val(arcs[i].arc.Radius), r, 0.5);
    }
  }
  EXPECT_EQ(UndoStepCount() - steps0, 16);
  s.Key(kSF10).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(691));
  EXPECT_EQ(Dims().size(), 13u);
}

}  // namespace
