// Switches and steps of the global keys, and the identify commands' info
// lines, on an open drawing.
#include "kernel/database/dwgswitch.h"

#include "kernel/base/infoprompt.h"
#include "kernel/base/measures.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "testing/infopanels.h"

namespace {

// Counts coordinate bar refreshes beside the info lines its base collects, so a test can tell a
// stored display mode from a refused one.
struct InfoRec : InfoPanelsDouble {
  int coordRefreshes = 0;
  void RefreshCoordBar() override { ++coordRefreshes; }
};

// Runs each test on an open drawing, with its own message texts loaded and the info lines caught
// in info_.
class DwgSwitchTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    MsgFileFree();
    // No two texts are alike, so a wrong message number shows up in the compared line. The mode
    // texts follow the mode number: 978 is C0 and 981, three further on, is C3. Blanks inside a
    // text are part of the expected line.
    const std::map<int, std::string> texts = DwgTexts({
        {140, "SNAP ON"},    {141, "SNAP OFF"},
        {142, "O ON"},       {143, "O OFF"},      {6591, "FILL ON"},   {6592, "FILL OFF"},
        {978, "C0"},         {981, "C3"},         {2719, "C?"},        {7441, "A0"},
        {7446, "A5"},        {7440, "W"},         {904, "B "},         {905, " H "},
        {1480, "b "},        {1481, " h "},       {517, "T "},        {2313, "L "},
        {5897, " U "},       {5898, " O "}});
    ASSERT_TRUE(LoadTestMessages(dir_ / "switch.msg", texts, 7449));
    SetInfoPromptPort(&info_);
    KernelGlobals->UnitFormat = 7;  // plain millimetres
    ASSERT_EQ(Open("Switch"), kDwgOk);
  }
  // The port is cleared first because info_ is a member and dies with the fixture; a port left set
  // would point at a destroyed object.
  void TearDown() override {
    SetInfoPromptPort(nullptr);
    DrawingDbTest::TearDown();
  }
  // A length as the info lines write it.
  static std::string Len(float v) {
    // Expected lengths go through the kernel's signed formatter instead of literal digits, so the
    // cases do not depend on how the unit format spells a number.
    Str255 t;
    MsgAddDisSigned(t, 255, true, v);
    return t.str();
  }
  InfoRec info_;
};

TEST_F(DwgSwitchTest, TogglesShowTheirNewStateAndRedraw) {
  const struct {
    void (*toggle)();
    // A pointer to member lets one loop check both switches, each with its own field and pair of
    // texts.
    uint8_t TOpenDrawing::*field;
    const char *on, *off;
  } cases[] = {{ToggleOMode, &TOpenDrawing::oMode, "O ON", "O OFF"},
               {ToggleFillDisplay, &TOpenDrawing::fillDisplay, "FILL ON", "FILL OFF"}};
  for (const auto& c : cases) {
    info_.info.clear();
    const int redraws = ui_.redraws;
    Dwg()->*c.field = 0;
    c.toggle();
    EXPECT_EQ(Dwg()->*c.field, 1);
    c.toggle();
    EXPECT_EQ(Dwg()->*c.field, 0);
    Dwg()->*c.field = 7;  // any set value counts as on
    c.toggle();
    EXPECT_EQ(Dwg()->*c.field, 0);
    // Three toggles ran: 0 to 1, 1 to 0, and 7 to 0. That gives one "on" line and two "off" lines,
    // and one redraw for each toggle.
    EXPECT_EQ(info_.info, (std::vector<std::string>{c.on, c.off, c.off}));
    EXPECT_EQ(ui_.redraws, redraws + 3);
  }
}

TEST_F(DwgSwitchTest, PenWeightStepsButNeverBelowOne) {
  // The result stays within 1 to 32767: -5 + 1 = -4 is raised to 1, and a step up from 32767 stays
  // there instead of wrapping to a negative int16_t.
  const struct {
    int16_t from, dir, to;
  } cases[] = {{3, 1, 4}, {3, -1, 2}, {1, -1, 1}, {0, -1, 1}, {-5, 1, 1}, {32767, 1, 32767}};
  for (const auto& c : cases) {
    Dwg()->pen.width = c.from;
    info_.info.clear();
    // The new weight has to agree in three places: the return value, the drawing's pen and the
    // info line.
    EXPECT_EQ(PenWeightStep(c.dir), c.to) << c.from << " " << c.dir;
    EXPECT_EQ(Dwg()->pen.width, c.to);
    EXPECT_EQ(info_.info, (std::vector<std::string>{"W" + std::to_string(c.to)}));
  }
}

TEST_F(DwgSwitchTest, CoordinateDisplayModeByTheSettingsInUse) {
  // The range depends on the settings in use: 3 is the last mode taken with alt 0, and 5 with alt
  // 1. A mode outside it is answered with "C?" under either setting.
  const struct {
    uint8_t alt;
    int16_t mode;
    bool stored;
    const char* text;
  } cases[] = {{0, 0, true, "C0"},  {0, 3, true, "C3"},  {0, 4, false, "C?"}, {0, -1, false, "C?"},
               {1, 0, true, "A0"},  {1, 5, true, "A5"},  {1, 6, false, "C?"}};
  for (const auto& c : cases) {
    Dwg()->altSettings = c.alt;
    // 9 lies outside both ranges, so a field that still holds 9 was not written.
    Dwg()->coordMode = 9;
    Dwg()->altCoordMode = 9;
    info_.info.clear();
    const int refreshes = info_.coordRefreshes;
    EXPECT_EQ(SetCoordDisplayMode(c.mode), c.stored) << int(c.alt) << " " << c.mode;
    EXPECT_EQ(c.alt ? Dwg()->altCoordMode : Dwg()->coordMode, c.stored ? c.mode : 9);
    EXPECT_EQ(c.alt ? Dwg()->coordMode : Dwg()->altCoordMode, 9);  // the other settings stay
    EXPECT_EQ(info_.info, (std::vector<std::string>{c.text}));
    // A refused mode still writes its info line but must not refresh the coordinate bar.
    EXPECT_EQ(info_.coordRefreshes, refreshes + (c.stored ? 1 : 0));
  }
}

TEST_F(DwgSwitchTest, SnapSwitchOfTheCurrentLayer) {
  TLyrRec l;
  ASSERT_TRUE(GetCurrentLyr(l));
  for (int16_t snap : {1, 0}) {
    l.snapgrid = snap;
    // The switch is read from the stored layer, so the changed record has to be written back
    // before the line is shown.
    ASSERT_TRUE(PutLyr(l));
    ShowSnapSwitch();
  }
  EXPECT_EQ(info_.info, (std::vector<std::string>{"SNAP ON", "SNAP OFF"}));
}

TEST_F(DwgSwitchTest, HeightValuesAndWidthOfAnElement) {
  TEntRec wall;
  EntInit(wall, VXEntWall);
  wall.wall.Bound.Width = 300;
  TEntRec line;
  EntInit(line, VXEntLin);
  // count says how many of the two heights are written: 2 gives base and height, 1 the base alone,
  // 0 neither. Mode 3 changes the labels to small letters. The width follows only for the wall,
  // and its label gets a leading blank only when a height stands before it.
  const struct {
    const TEntRec* e;
    int16_t count, mode;
    std::string text;
  } cases[] = {
      {&wall, 2, 0, "B " + Len(-100) + " H " + Len(2500) + " T " + Len(300)},
      {&wall, 2, 3, "b " + Len(-100) + " h " + Len(2500) + " T " + Len(300)},
      {&wall, 1, 0, "B " + Len(-100) + " T " + Len(300)},
      {&wall, 0, 0, "T " + Len(300)},
      {&line, 2, 0, "B " + Len(-100) + " H " + Len(2500)},
  };
  for (const auto& c : cases) {
    info_.info.clear();
    ShowInfoValues2(*c.e, c.count, -100, 2500, c.mode);
    EXPECT_EQ(info_.info, (std::vector<std::string>{c.text})) << c.count << " " << c.mode;
  }
  // Makes sure the formatter really writes the sign; without it the cases above could not tell
  // -100 from 100.
  EXPECT_EQ(Len(-100).substr(0, 1), "-");
}

TEST_F(DwgSwitchTest, OpeningHeightsAboveTheWallsFloor) {
  TEntRec wall;
  EntInit(wall, VXEntWall);
  wall.wall.Bound.Base = 100;
  wall.wall.Bound.Hite = 3000;
  // The add gives the wall its address in own, which the opening needs for its link below.
  ASSERT_TRUE(EntAdd(wall, Dwg()->pen, CurLayer()));
  TEntRec op;
  EntInit(op, VXEntWallOpen);
  op.wopen.wall = wall.own;
  op.wopen.FloorOffset = 50;
  op.wopen.Bound.Base = 400;
  op.wopen.Bound.Hite = 1200;
  // The opening itself is never added to the drawing, so its file is set by hand.
  op.file = CurDwgFile();
  ShowOpeningHeights(op);
  // Edges are measured from the wall's base plus the floor offset, 100 + 50 = 150: lower 400 - 150
  // = 250, upper 1200 - 150 = 1050.
  EXPECT_EQ(info_.info, (std::vector<std::string>{"L " + Len(250) + " U " + Len(1050) + " O " + Len(50)}));

  // A wall above the opening gives negative edges.
  wall.wall.Bound.Base = 1000;
  ASSERT_TRUE(EntUpdate(wall));
  info_.info.clear();
  ShowOpeningHeights(op);
  // With the base at 1000 the reference is 1050, so the lower edge is 400 - 1050 = -650 and the
  // upper 1200 - 1050 = 150.
  EXPECT_EQ(info_.info, (std::vector<std::string>{"L " + Len(-650) + " U " + Len(150) + " O " + Len(50)}));

  // Not an opening, no wall, or a wall that is not one: nothing.
  info_.info.clear();
  ShowOpeningHeights(wall);
  TEntRec lone = op;
  SetNil(lone.wopen.wall);
  ShowOpeningHeights(lone);
  TEntRec line;
  EntInit(line, VXEntLin);
  // The line is stored for real, so the link leads to a readable record and only its kind is
  // wrong.
  ASSERT_TRUE(EntAdd(line, Dwg()->pen, CurLayer()));
  lone.wopen.wall = line.own;
  ShowOpeningHeights(lone);
  EXPECT_TRUE(info_.info.empty());
}

}  // namespace
