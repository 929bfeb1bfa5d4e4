// Window selections on the editor's working drawing: a window that holds a
// text finds it, which needs the editor's default font (the text's strokes
// give its extent).
#include <gtest/gtest.h>

#include "commands/draw2d/tests/curve_ents.h"
#include "commands/draw2d/text/textcmds.h"
#include "kernel/database/entops.h"
#include "kernel/database/entscan.h"
#include "kernel/expansion/entstore.h"
#include "kernel/expansion/pick/selecttests.h"
#include "platform/text/codepage.h"
#include "sketchsrv/tests/workingdrawing.h"

namespace sketch {
namespace {

using WindowSelect = WorkingDrawing;

// The kinds of the entities inside the window (c1, c2), in walk order.
std::vector<int16_t> KindsIn(const TVec3& c1, const TVec3& c2) {
  TEntScan scan{};
  ScanInit(scan);
  scan.kind = kScanLayersOn;
  ScanSetWindow(scan, c1, c2);
  std::vector<int16_t> kinds;
  TEntRec e{};
  for (TLglAddr at = ScanFirst(scan); !IsNil(at); at = ScanNext(e, scan)) {
    if (!EntGet(e, at)) break;
    kinds.push_back(e.kind);
  }
  return kinds;
}

TEST_F(WindowSelect, AWindowFindsTextsAsItFindsLines) {
  AddLineEnt(0, 0, 100, 0);
  TEntRec t{};
  DwgTextParams(0).size = 30;
  ASSERT_TRUE(TextMakeEntity(t, ShortStr<255>(plat::Utf8ToOem("Příliš žluťoučký kůň úpěl ďábelské ódy")),
                             TVec3{0, 100, 0}));
  ASSERT_TRUE(TextAddEntity(t));
  TVec3 mn{}, mx{};
  ASSERT_TRUE(EntStore()->EntExtent(t, mn, mx));
  EXPECT_EQ(KindsIn({-50, -50, 0}, {mx.x + 50, mx.y + 50, 0}), (std::vector<int16_t>{VXEntLin, VXEntTxt}));
  // A window over the text's start only holds no text.
  EXPECT_EQ(KindsIn({-50, 90, 0}, {10, 110, 0}), std::vector<int16_t>{});
}

}  // namespace
}  // namespace sketch
