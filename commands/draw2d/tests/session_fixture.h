#pragma once
// Shared set-up of the scripted-session tests: an open temporary drawing,
// the program's own message file (beside the test binaries) and the kernel's
// and the drawing commands' sub-commands in the dispatcher.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "shell/kernelcmds.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "commands/draw2d/input/inputcmds.h"
#include "commands/view3d/view3dcmds.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "testing/scripted.h"

// The lines of the current layer, in drawing order.
inline std::vector<std::pair<TVec3, TVec3>> CurrentLayerLines() {
  std::vector<std::pair<TVec3, TVec3>> out;
  TEntScan scan{};
  ScanInit(scan);
  TEntRec e{};
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    if (e.kind == 1) out.push_back({e.lin.pt1, e.lin.pt2});
  }
  return out;
}

// The line entities of one layer, in drawing order.
inline std::vector<TEntRec> LayerLineEntities(const TLglAddr& layer) {
  std::vector<TEntRec> out;
  TEntScan scan{};
  ScanInit(scan);
  ScanSetLayer(scan, layer);
  TEntRec e{};
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    if (e.kind == VXEntLin) out.push_back(e);
  }
  return out;
}

class SessionFixture : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    ASSERT_TRUE(MsgFileLoad(Str255(kMsgFileName)));
    ASSERT_EQ(Open("Session"), kDwgOk);
    RegisterKernelCommands();
    RegisterInputCommands();
    RegisterCurveCommands();
    RegisterViewMenuCommands();
    // The sessions' points are given on a snap grid of 128 units (4 inches).
    TLyrRec l;
    ASSERT_TRUE(GetLyr(DwgCurLayer(), l));
    l.showdivs = l.snapdivs = TVec3{128, 128, 0};
    l.shw1divs = TVec3{512, 512, 0};
    l.snapgrid = 1;
    ASSERT_TRUE(PutLyr(l));
  }
};
