// The host's hatch and hatch-add commands on the editor's working drawing:
// the patterns a layer offers, the border that takes the chosen pattern's
// hatch, and the hatch values the host reads and changes.
#include <gtest/gtest.h>

#include <QWidget>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "commands/building/identify/identtake.h"
#include "commands/draw2d/hatch/hatchcmd.h"
#include "commands/draw2d/tests/curve_ents.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/hatchattr.h"
#include "kernel/database/layers.h"
#include "sketchsrv/bridge.h"
#include "sketchsrv/drawingsettings.h"
#include "sketchsrv/editmain.h"
#include "sketchsrv/hatchhost.h"
#include "sketchsrv/hatchnames.h"
#include "sketchsrv/mirrorpartner.h"
#include "sketchsrv/tests/workingdrawing.h"

namespace sketch {
namespace {

class HatchHostTest : public WorkingDrawing {
 protected:
  void TearDown() override {
    CancelHatchAdd();
    WorkingDrawing::TearDown();
  }
  // A line on the layer hatched with the pattern.
  static TEntRec Hatched(const TLglAddr& layer, const char* pattern, float scale, float angle) {
    TEntRec e = AddLineEnt(0, 0, 100, 0, VXEntLin, layer);
    THatch h{};
    HatchInit(h);
    h.Pattern[0] = uint8_t(std::strlen(pattern));
    std::memcpy(h.Pattern + 1, pattern, h.Pattern[0]);
    h.Scale.set(scale);
    h.Rotation.set(angle);
    h.ShowBoundary = 0;
    EXPECT_TRUE(EntPutHatch(e, h));
    return e;
  }
  static TLglAddr Layer(const char* name) {
    TLglAddr at{};
    EXPECT_TRUE(LyrFind(Str255(name), at));
    return at;
  }
  static std::string Pattern(const THatch& h) { return std::string(reinterpret_cast<const char*>(h.Pattern + 1), h.Pattern[0]); }

};

TEST_F(HatchHostTest, ALayersPatternsAreOfferedOnceEachInTheOrderMet) {
  editor_->e2D_createLyr("ZED", 0, 1);
  const TLglAddr zed = Layer("ZED");
  Hatched(zed, "ANSI31", 1, 0);
  AddLineEnt(0, 50, 100, 50, VXEntLin, zed);  // not hatched
  Hatched(zed, "BETON", 2, 0.5f);
  Hatched(zed, "ANSI31", 3, 0);
  const int16_t penBefore = Dwg()->pen.color;
  int16_t select = 7, type = 7;
  EXPECT_EQ(StartHatchAdd(&select, &type, "ZED"), 1);
  EXPECT_EQ(select, 0);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(CommandBridge().BtGetCommand(), kBtHatchAdd);
  EXPECT_EQ(HatchAddNames(), (std::vector<std::string>{"ANSI31", "BETON"}));
  EXPECT_EQ(Dwg()->hatchPattern.str(), "ANSI31");
  EXPECT_EQ(Dwg()->pen.color, kHatchAddColour);
  std::string name = "kept";
  for (int16_t n : {int16_t(-1), int16_t(2), int16_t(32767)}) {
    EXPECT_EQ(HatchAddNameGet(n, name), 1) << n;
    EXPECT_EQ(name, "kept");
  }
  EXPECT_EQ(HatchAddNameGet(1, name), 0);
  EXPECT_EQ(name, "BETON");
  // The second pattern brings the angle and scale of its first entity.
  ChangeHatchAddSelection(0, 1);
  EXPECT_EQ(Dwg()->hatchPattern.str(), "BETON");
  EXPECT_FLOAT_EQ(HatchSettings().scale, 2);
  EXPECT_FLOAT_EQ(HatchSettings().angle, 0.5f);
  // A number outside the list keeps the choice.
  ChangeHatchAddSelection(0, 5);
  GetHatchAddProperties(&type);
  EXPECT_EQ(type, 1);
  CancelHatchAdd();
  EXPECT_EQ(Dwg()->pen.color, penBefore);
  EXPECT_EQ(CommandBridge().BtGetCommand(), 0);
  EXPECT_TRUE(HatchAddNames().empty());
  EXPECT_EQ(HatchAddNameGet(0, name), 1);
}

TEST_F(HatchHostTest, AStoredPolylineBecomesABorderWithTheChosenPatternsHatch) {
  editor_->e2D_createLyr("ZED", 0, 1);
  const TLglAddr zed = Layer("ZED");
  Hatched(zed, "ANSI31", 1, 0);
  TEntRec source = Hatched(zed, "BETON", 2, 0.5f);
  // The source is linked with a mirror partner; the border must not be.
  editor_->e2D_SetDoMirr(1);
  ASSERT_TRUE(MirrorTagSet(source, 4));
  TEntRec partner = AddLineEnt(0, -50, 100, -50, VXEntLin, zed);
  ASSERT_TRUE(MirrorTagSet(partner, 4));
  int16_t select = 0, type = 0;
  ASSERT_EQ(StartHatchAdd(&select, &type, "ZED"), 1);
  ChangeHatchAddSelection(0, 1);
  editor_->e2D_SetMirrNextStep(1);
  TEntRec border = AddLineEnt(10, 10, 90, 10, VXEntPln);
  TEntRec r{};
  ASSERT_TRUE(EntGet(r, border.own));
  int16_t v = 0;
  EXPECT_TRUE(EntIntAttrGet(r, kHatchBorderAttr, v));
  EXPECT_NE(r.hatched, 0);
  THatch h{};
  ASSERT_TRUE(EntFindHatch(r, h));
  EXPECT_EQ(Pattern(h), "BETON");
  EXPECT_FLOAT_EQ(h.Scale.get(), 2);
  EXPECT_EQ(h.ShowBoundary, 1);
  EXPECT_EQ(h.Colour.get(), kHatchAddColour);
  EXPECT_FALSE(MirrorTagGet(r, v));
  // Source and partner are both still there.
  TEntRec check{};
  EXPECT_TRUE(EntGet(check, source.own));
  EXPECT_TRUE(EntGet(check, partner.own) && check.kind == VXEntLin);
  // With the command cancelled a polyline stays a plain polyline.
  CancelHatchAdd();
  TEntRec plain = AddLineEnt(10, 20, 90, 20, VXEntPln);
  ASSERT_TRUE(EntGet(r, plain.own));
  EXPECT_FALSE(EntIntAttrGet(r, kHatchBorderAttr, v));
  EXPECT_EQ(r.hatched, 0);
}

TEST_F(HatchHostTest, ALayerWithoutHatchesOrWithoutTheLayerOffersNothing) {
  editor_->e2D_createLyr("PRAZDNA", 0, 1);
  AddLineEnt(0, 0, 10, 0, VXEntLin, Layer("PRAZDNA"));
  for (const char* name : {"PRAZDNA", "NIKDE", ""}) {
    int16_t select = 0, type = 0;
    EXPECT_EQ(StartHatchAdd(&select, &type, name), 0) << name;
    EXPECT_EQ(CommandBridge().BtGetCommand(), kBtHatchAdd) << name;
    EXPECT_TRUE(HatchAddNames().empty()) << name;
    CancelHatchAdd();
  }
}

TEST_F(HatchHostTest, TheHatchValuesGoBothWaysAndTheSelectionModeComesBack) {
  const int16_t modeBefore = DrawingSettings().SelModeWord();
  int16_t select = 9, type = 9, colour = 0;
  double angle = -1, factor = -1;
  HatchSettings().angle = float(M_PI / 2);
  HatchSettings().scale = 4;
  StartHatch(&select, &type, &colour, &angle, &factor);
  EXPECT_NEAR(angle, 90.0, 1e-4);
  EXPECT_DOUBLE_EQ(factor, 4.0);
  EXPECT_EQ(colour, Dwg()->pen.color);  // no colour chosen yet: the pen's
  EXPECT_EQ(DrawingSettings().SelModeWord(), 1);
  ASSERT_GE(HatchNames().size(), 2u);
  ChangeHatchSelection(select, 1, 5, 45, 2);
  EXPECT_EQ(Dwg()->hatchPattern.str(), HatchNames()[1]);
  EXPECT_EQ(HatchSettings().colour, 5);
  // A number past the names keeps the pattern.
  ChangeHatchSelection(select, int16_t(HatchNames().size()), 5, 45, 2);
  EXPECT_EQ(Dwg()->hatchPattern.str(), HatchNames()[1]);
  // A pattern not in the file keeps the number.
  Dwg()->hatchPattern = "NENI";
  GetHatchProperties(&type, &colour, &angle, &factor);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(colour, 5);
  EXPECT_NEAR(angle, 45.0, 1e-4);
  EXPECT_DOUBLE_EQ(factor, 2.0);
  Dwg()->hatchPattern = HatchNames()[0];
  GetHatchProperties(&type, &colour, &angle, &factor);
  EXPECT_EQ(type, 0);
  CancelHatch();
  EXPECT_EQ(DrawingSettings().SelModeWord(), modeBefore);
  EXPECT_EQ(CommandBridge().BtGetCommand(), 0);
}

// The identify command's hatch gives its colour to the host's hatch
// command only while that command is active.
TEST_F(HatchHostTest, AnIdentifiedHatchGivesItsColourOnlyToARunningHatchCommand) {
  THatch h{};
  HatchInit(h);
  h.Colour.set(6);
  SetHatchColour(3);
  IdentTakeHatchAll(h, false);
  EXPECT_EQ(CommandBridge().HatchColorGet(), 3);
  int16_t select = 0, type = 0, colour = 0;
  double angle = 0, factor = 0;
  StartHatch(&select, &type, &colour, &angle, &factor);
  IdentTakeHatchAll(h, false);
  EXPECT_EQ(CommandBridge().HatchColorGet(), 6);
  EXPECT_EQ(HatchSettings().colour, 6);
  CancelHatch();
}

}  // namespace
}  // namespace sketch
