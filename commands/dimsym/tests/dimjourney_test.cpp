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

#include "commands/building/walls/wallcmds.h"

#include "testing/packed.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include <numbers>

#include "commands/database/dbcmds.h"
#include "commands/dimsym/dimstyles.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/tests/menukeys.h"
#include "commands/edit2d/walldims/walldims.h"
#include "kernel/base/angletext.h"
#include "kernel/base/measures.h"
#include "kernel/expansion/text/tttext.h"
#include "kernel/database/records.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/walls/walldimtexts.h"
#include "kernel/expansion/tests/walldim_recorder.h"
#include "kernel/geometry/tests/wall_support.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include "testing/workshot.h"
#include "testing/imagecompare.h"

namespace {

namespace fs = std::filesystem;

constexpr int kW = 480, kH = 400;
constexpr int16_t kF1 = 315, kF2 = 316, kF4 = 318, kF5 = 319, kF7 = 321, kF8 = 322, kF9 = 323, kF10 = 324;
constexpr int16_t kSF1 = 340, kSF2 = 341, kSF7 = 346, kSF8 = 347, kSF9 = 348, kSF10 = 349, kEnter = 13;


class DimJourneyTest : public DimSessionFixture {
 protected:
  void SetUp() override {
    DimSessionFixture::SetUp();
    RegisterDbCommands();  // the wall dimension's drags and zone choice
    RegisterWallCommands();  // the walls menu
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
    d.DimTextSize = 6;  // the values fit between the cross walls
    d.DimExtOffset = d.DimExtOffset2 = 2;
    d.DimExtBeyond = 4;
    d.DimLineIncrement = 16;
    d.DimTextOffset = 2;
    d.DimCentreMark = 3;
    ASSERT_TRUE(DimSettingsPut(d));
    ASSERT_TRUE(shot_.Start(kW, kH));
  }
  void TearDown() override {
    shot_.Stop();
    DimSessionFixture::TearDown();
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
      e.last = 0;  // where groups end: a command ends the open group before its own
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
  TWorkShot shot_;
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
    a.arc.Endang = std::numbers::pi_v<float>;
    Add(a);
  }
  AddCircle(400, 70, 30);
  TEntRec wall = AddWall(Dwg()->pen, 180, 340, 440, 340, 10);
  AddOpening(wall, 3, 260, 340, 90, 210, 5);  // a window (along the wall, as x)
  const std::string start = Content();
  const int steps0 = UndoStepCount();
  // What the drawing holds after the steps, by the undo step count.
  std::vector<std::pair<int, std::string>> snaps;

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
  snaps.emplace_back(UndoStepCount(), Content());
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
  snaps.emplace_back(UndoStepCount(), Content());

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
  snaps.emplace_back(UndoStepCount(), Content());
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
  EXPECT_EQ(static_cast<unsigned char>(diameterText[0]), 176);  // the diameter sign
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
  EXPECT_EQ(s.EditText(), AngleText(std::numbers::pi_v<float> / 3));
  s.Key(kEnter).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(749));
  s.Key(kSF10).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(514));
  ASSERT_EQ(Texts().size(), 3u);
  EXPECT_EQ(Texts()[2], AngleText(std::numbers::pi_v<float> / 3));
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
  snaps.emplace_back(UndoStepCount(), Content());

  // ---- Editing through the linear dimension's keys ----
  s.Key(linearKey).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(422));
  // Change: tick marks on the single dimension, picked by a window.
  s.Key(kSF8).Run();
  ASSERT_NE(s.Prompt().find(s.Msg(1025)), std::string::npos);
  s.Key(kF10).Key(kF2).Run();
  EXPECT_EQ(s.Info(), s.Msg(784));
  s.Key(kSF10).Click(10, 172).Click(150, 199).Run();
  d = Dims();
  ASSERT_EQ(d.size(), 13u);
  for (size_t i = 0; i < d.size(); ++i) EXPECT_EQ(d[i].dim.dmtic, i == 10 ? 1 : 0) << i;
  EXPECT_EQ(UndoStepCount() - steps0, 17);
  snaps.emplace_back(UndoStepCount(), Content());
  // ... and its text moved below the line by hand.
  s.Key(kSF2).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(1607));
  s.Click(80, 184).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(1775));
  s.Click(80, 170).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(1607));
  d = Dims();
  EXPECT_EQ(d[10].dim.dmman, 1);
  EXPECT_NEAR(Val(d[10].dim.dmtxtpt.x), 80, 0.01);
  EXPECT_NEAR(Val(d[10].dim.dmtxtpt.y), 170, 0.01);
  EXPECT_EQ(d[10].dim.dmtic, 1);
  EXPECT_EQ(UndoStepCount() - steps0, 18);
  snaps.emplace_back(UndoStepCount(), Content());
  s.Key(kSF10).Key(kSF10).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(422));
  EXPECT_EQ(DimSettingsGet().DimMarkKind, 0);  // the command's own setting is put back

  // Split the chain's third dimension at 170.
  s.Key(kF8).Run();
  EXPECT_EQ(s.KeyLabel(1), s.Msg(5997, 8));
  s.Key(kF1).Click(170, 44).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(6000));
  s.Click(170, 60).Run();
  d = Dims();
  ASSERT_EQ(d.size(), 14u);
  Measures(d[3], 0, 140, 170, 44, "split left");
  Measures(d[4], 0, 170, 200, 44, "split right");
  EXPECT_EQ(d[3].dim.dmse2, 1);  // one extension line at the split point
  EXPECT_EQ(d[4].dim.dmse1, 0);
  EXPECT_EQ(UndoStepCount() - steps0, 19);
  snaps.emplace_back(UndoStepCount(), Content());
  // Join the chain's first two dimensions at their common end.
  s.Key(kSF10).Key(kSF10).Key(kF2).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(6001));
  s.Click(76, 44).Run();
  d = Dims();
  ASSERT_EQ(d.size(), 13u);
  Measures(d[1], 0, 20, 140, 44, "joined");
  Measures(d[2], 0, 140, 170, 44, "split left");
  const int joined = UndoStepCount() - steps0;
  EXPECT_EQ(joined, 20);
  snaps.emplace_back(UndoStepCount(), Content());
  s.Key(kSF10).Key(kSF10).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(422));

  // Explode the lower dimension of the baseline series.
  const size_t lines1 = OfKind(VXEntLin).size();
  s.Key(kSF7).Click(261, 55).Click(285, 125).Run();
  d = Dims();
  ASSERT_EQ(d.size(), 12u);
  Measures(d[11], 1, 60, 160, 292, "baseline 2 stays");
  ASSERT_EQ(Texts().size(), 4u);
  {
    ShortStr<255> sixty;
    LenToDimStr(sixty.b, 60);
    EXPECT_EQ(Texts()[3], sixty.str());
  }
  EXPECT_GE(OfKind(VXEntLin).size(), lines1 + 3);  // two extension lines and the dimension line
  EXPECT_EQ(UndoStepCount() - steps0, joined + 1);
  snaps.emplace_back(UndoStepCount(), Content());
  s.Key(kSF10).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(422));
  s.Key(kSF10).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(691));

  // ---- The settings saved as a style in a new library ----
  s.Key(stylesKey).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(1863));
  s.Key(kF5).Run();
  EXPECT_EQ(s.Info(), s.Msg(1864));
  s.Key(kF2).Line("plan50").Run();
  ASSERT_EQ(s.Prompt(), s.Msg(1885));
  s.Line("Plany 1:50").Run();
  ASSERT_EQ(s.Prompt(), s.Msg(1856));
  {
    std::vector<TDimStyle> list;
    ASSERT_EQ(DimLibRead((dir_ / "lib" / "KOTSTYL.DAT").string(), list).status, kDimLibOk);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].key, "*PLAN50");
    EXPECT_EQ(list[0].desc, "Plany 1:50");
  }
  s.Key(kSF10).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(691));
  s.Key(kSF10).Run();  // back in the root menu

  // ---- The wall with its window, from the walls menu ----
  for (int turn = 0; turn < 2 && KeyLabelled(s, 6275) == 0; ++turn) s.Key(kSF10).Run();
  const int16_t wallsKey = KeyLabelled(s, 6275);
  ASSERT_NE(wallsKey, 0);
  s.Key(wallsKey).Run();
  const int16_t wallDimKey = KeyLabelled(s, 2908);
  ASSERT_NE(wallDimKey, 0);
  s.Key(wallDimKey).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(6075));
  s.Click(300, 337).Run();  // the wall's lower side
  std::vector<TEntRec> wd = OfKind(VXEntWallDim);
  ASSERT_EQ(wd.size(), 1u);
  EXPECT_EQ(wd[0].wdim.WallIndex, wall.index);
  EXPECT_EQ(wd[0].wdim.Orientation & 1, 0);  // the right side (-y)
  EXPECT_FLOAT_EQ(Val(wd[0].wdim.TextSize), 6);
  EXPECT_EQ(UndoStepCount() - steps0, joined + 2);
  snaps.emplace_back(UndoStepCount(), Content());
  // Its overall length's text moved down by hand.
  WallDimRecorder last;
  TWallDimTextHit none{};
  WallDimWalk(wd[0], none, last);
  ASSERT_FALSE(last.texts.empty());
  const TEntTextPart& t = last.texts.back().text;
  TLogFontA lf;
  LogFontClear(lf);
  const float tw = TextWidthAny(t.txt, t.fontNum, false, lf, t.aspect, t.txtsiz);
  const float cx = t.start.x + tw / 2, cy = t.start.y + t.txtsiz / 2;
  s.Key(kSF9).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(6580));
  s.Click(cx, cy).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(6582));
  s.Click(cx + 30, cy - 10).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(6580));
  wd = OfKind(VXEntWallDim);
  ASSERT_EQ(wd.size(), 1u);
  EXPECT_EQ(wd[0].wdim.ManText, 1 | 4);
  {
    TWallDimTextHit hit{};
    hit.Pick = TVec3{cx + 30, cy - 10, 0};
    hit.Wanted = 1;
    WallDimTextAt(wd[0], hit);
    EXPECT_EQ(hit.Count, 1);  // found at its new place
  }
  EXPECT_EQ(UndoStepCount() - steps0, joined + 3);
  snaps.emplace_back(UndoStepCount(), Content());
  s.Key(kSF10).Key(kSF10).Key(kSF10).Run();

  // ---- The drawing as the work window shows it ----
  shot_.Clear();
  for (TEntRec e : OfKind(0)) DrawEntPlain(e, 1);
  EXPECT_TRUE(testimage::ImageMatchesReference(shot_.Shot(), (std::string(AD_TEST_DATA_DIR) + "/dimensioning_session.png")));

  // ---- Undo, step by step, back to the start ----
  while (UndoStepCount() > steps0) {
    ASSERT_TRUE(UndoStepGlobal());
    for (const auto& [count, content] : snaps)
      if (count == UndoStepCount()) {
        EXPECT_TRUE(Content() == content) << "back at step " << count;
      }
  }
  EXPECT_TRUE(Content() == start);
  EXPECT_TRUE(OfKind(VXEntDim).empty());
  EXPECT_TRUE(OfKind(VXEntWallDim).empty());
  EXPECT_TRUE(OfKind(VXEntTxt).empty());

  // ---- The style loaded into a new drawing ----
  UndoJournalsClose();
  DiscardDrawing();
  ASSERT_EQ(Open("Dims2"), kDwgOk);
  {
    TLyrRec l;
    ASSERT_TRUE(GetLyr(CurLayer(), l));
    l.snapgrid = 0;
    ASSERT_TRUE(PutLyr(l));
  }
  ASSERT_FLOAT_EQ(DimSettingsGet().DimTextSize, TDimSettings{}.DimTextSize);
  ScriptedSession n;
  n.Start(kCmdRoot);
  ASSERT_TRUE(n.Run());
  n.Key(kSF10).Run();
  n.Key(KeyLabelled(n, 3253)).Run();
  n.Key(KeyLabelled(n, 3947)).Run();
  ASSERT_EQ(n.Prompt(), n.Msg(1856));
  n.Key(kF1).Run();
  ASSERT_EQ(n.Prompt(), n.Msg(1857));
  EXPECT_EQ(n.KeyLabel(1), "PLAN50");
  n.Key(kF1).Run();
  ASSERT_EQ(n.Prompt(), n.Msg(1856));
  const TDimSettings loaded = DimSettingsGet();
  EXPECT_FLOAT_EQ(loaded.DimTextSize, 6);
  EXPECT_FLOAT_EQ(loaded.DimLineIncrement, 16);
  EXPECT_FLOAT_EQ(loaded.DimExtBeyond, 4);
  EXPECT_EQ(Dwg()->DimStyleDesc.str(), "Plany 1:50");
  // A dimension in the new drawing takes the style.
  n.Key(kSF10).Run();
  ASSERT_EQ(n.Prompt(), n.Msg(691));
  n.Key(KeyLabelled(n, 3302)).Click(0, 0).Click(100, 0).Click(50, -10).Run();
  d = Dims();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_FLOAT_EQ(Val(d[0].dim.dmtxtsz), 6);
  Measures(d[0], 0, 0, 100, -16, "in the new drawing");
  n.Key(kSF10).Key(kSF10).Run();
}

}  // namespace
