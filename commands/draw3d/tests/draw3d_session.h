#pragma once
// The drawing fixture of the 3D command sessions: the 3D commands
// registered and every 3D setting they share back at its default, with the
// base height 20 and the top height 300.
#include <vector>

#include "commands/draw3d/bezsurf.h"
#include "commands/draw3d/change3d.h"
#include "commands/draw3d/contour.h"
#include "commands/draw3d/create3d.h"
#include "commands/draw3d/edit3d.h"
#include "commands/view3d/hiddenline.h"
#include "commands/draw3d/settings3d.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "commands/draw3d/draw3dcmds.h"
#include "commands/view3d/view3dcmds.h"
#include "kernel/base/globals.h"
#include "kernel/database/dwglink.h"
#include "kernel/expansion/redraw/display3d.h"
#include "kernel/geometry/lengthtol.h"
#include "kernel/geometry/vecmath.h"

class Draw3DSessionTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    if (HasFatalFailure()) return;
    RegisterDraw3DCommands();
    RegisterView3DCommands();
    Create3DSettings() = TCreate3DSettings{};
    Edit3DSettings() = TEdit3DSettings{};
    BezSurfSettings() = TBezSurfSettings{};
    ContourSettings() = TContourSettings{};
    Display3DSwitches() = TDisplay3DSwitches{};
    Debug3DSettings() = TDebug3DSettings{};
    HiddenLineSettings() = THiddenLineSettings{};
    Explode3DMode() = kExplodeLines;
    KernelGlobals->CurBase = 20;
    KernelGlobals->CurHite = 300;
  }
  void TearDown() override {
    Display3DSwitches() = TDisplay3DSwitches{};
    LengthTolerance() = kLengthTolStart;
    ScanSetLayerSearch(false);
    EditFixture::TearDown();
  }
  // The stored entities of one kind.
  std::vector<TEntRec> OfKind(int16_t kind) {
    std::vector<TEntRec> out;
    for (const TEntRec& e : AllEntities())
      if (e.kind == kind) out.push_back(e);
    return out;
  }
};
