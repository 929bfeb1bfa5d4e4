#pragma once
// Shared set-up of the dimension commands' session tests: an open temporary
// drawing without grid snap and with undo journals, the program's message
// file, the kernel's, the input, the curve and the dimension commands in the
// dispatcher, millimetre units and the default dimension settings.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "shell/kernelcmds.h"
#include "shell/kernelwire.h"
#include "commands/dimsym/dimcmds.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "commands/draw2d/input/inputcmds.h"
#include "commands/edit2d/editcmds.h"
#include "kernel/base/paths.h"
#include "kernel/database/defstore.h"
#include "kernel/database/fontstore.h"
#include "kernel/expansion/text/tttext.h"
#include "platform/sys/paths.h"
#include "kernel/database/entops.h"
#include "kernel/database/entscan.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/curves.h"
#include "libs/vxformat/settings.h"
#include "commands/edit2d/tests/session_drawing.h"
#include "commands/view3d/view3dcmds.h"
#include "testing/scripted.h"

class DimSessionFixture : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    ASSERT_TRUE(MsgFileLoad(Str255(kMsgFileName)));
    ASSERT_EQ(Open("Dims"), kDwgOk);
    KernelServicesInstall();
    ExpandInstallCurveRoutines();
    RegisterKernelCommands();
    RegisterInputCommands();
    RegisterCurveCommands();
    RegisterViewMenuCommands();
    RegisterEditCommands();
    RegisterDimCommands();
    PrepareSessionDrawing(dir_);
    if (HasFatalFailure()) return;
    // The program's default vector font measures and draws the texts.
    SetConfigPath(5, plat::ProgramFolder() + "fonts/");
    ASSERT_TRUE(DefStoreCreate(ShortStr<255>((dir_ / "defs.tmp").string())));
    ASSERT_TRUE(FontTableAlloc());
    ASSERT_TRUE(FontTableReset());
    TTInstallTextMeasures();
    DwgTextParams(0).font = "roman";
    KernelGlobals->UnitFormat = 7;
    TDimSettings d;
    d.DimDirection = 0;
    d.DimFont = "roman";
    ASSERT_TRUE(DimSettingsPut(d));
  }
  void TearDown() override {
    UndoJournalsClose();
    TextFontSetPort(nullptr);
    FontTableFree();
    if (KernelGlobals && KernelGlobals->DefStore) DefStoreClose();
    DrawingDbTest::TearDown();
  }
  // The entities (of a kind; 0 every kind) on every layer, in drawing order.
  static std::vector<TEntRec> OfKind(int16_t kind) {
    std::vector<TEntRec> out;
    TEntScan scan;
    ScanInit(scan);
    ScanSetKind(scan, 2);
    TEntRec e{};
    for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
      if (!EntGet(e, a)) break;
      if (kind == 0 || e.kind == kind) out.push_back(e);
    }
    return out;
  }
  // A line between the two points (either way round) is in the drawing.
  static bool HasLine(const TVec3& a, const TVec3& b) {
    auto near = [](const TVec3& u, const TVec3& v) { return std::hypot(u.x - v.x, u.y - v.y) < 0.5f; };
    for (const TEntRec& e : OfKind(VXEntLin)) {
      const TVec3 &p = e.lin.pt1, &q = e.lin.pt2;
      if ((near(p, a) && near(q, b)) || (near(p, b) && near(q, a))) return true;
    }
    return false;
  }
  void AddCircle(float x, float y, float r) {
    TEntRec e;
    EntInit(e, VXEntCrc);
    e.arc.Center = {x, y, 0};
    e.arc.Radius = r;
    Add(e);
  }
  void Add(TEntRec e) { ASSERT_TRUE(EntAdd(e, Dwg()->pen, CurLayer())); }
};
