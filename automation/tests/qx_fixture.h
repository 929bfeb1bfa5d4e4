#pragma once
// A scratch drawing named HOUSE with the automation classes registered, and
// small helpers to call members the way a late-bound client does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/comserver.h"
#include "automation/qxobjects.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/tests/scratch_dwg_fixture.h"

using aut::TInvokeKind;
using aut::TObj;
using aut::TVariant;

inline TVariant S(const std::string& s) { return TVariant::Str(s); }
inline TVariant I(int v) { return TVariant::I2(int16_t(v)); }
inline TVariant L(int v) { return TVariant::I4(v); }
inline TVariant D(double v) { return TVariant::R8(v); }
inline TVariant Bl(bool v) { return TVariant::Bool(v); }
inline TVariant O(TObj o) { return TVariant::Object(std::move(o)); }

// A point object made as a client makes it (in centimetres or internal
// units, as the member takes it).
inline TObj Pt(double x, double y, double z) {
  TObj p = aut::CreateObject("Velmar32.QxPoint");
  p->Put("x", {D(x)});
  p->Put("y", {D(y)});
  p->Put("z", {D(z)});
  return p;
}
inline double X(const TObj& p) { return p->Get("x").AsR8(); }
inline double Y(const TObj& p) { return p->Get("y").AsR8(); }

// The error code of a call that must fail.
template <class F>
int32_t ErrorOf(F f) {
  try {
    f();
  } catch (const aut::EAutoError& e) {
    return e.Code();
  }
  return 0;
}

class QxDrawingTest : public ScratchOpenDwgTest {
 protected:
  void SetUp() override {
    ScratchOpenDwgTest::SetUp();
    DwgSetName(ShortStr<255>(dir_.string() + "/"), ShortStr<8>("HOUSE"));
    aut::UnregisterAllClasses();
    qx::RegisterVelmarClasses();
    qx::InstallKernelHooks();
    dwg = aut::CreateObject("Velmar32.QxDrawing");
  }
  void TearDown() override {
    dwg.reset();
    qx::FlushEvents();
    qx::RemoveKernelHooks();
    qx::ComConnInfo() = {};
    ScratchOpenDwgTest::TearDown();
  }

  // A line drawn through the drawing object (points in centimetres).
  std::string DrawLine(double x1, double y1, double x2, double y2) {
    aut::TCall c = dwg->Call("Draw_Line", {O(Pt(x1, y1, 0)), O(Pt(x2, y2, 0)), I(3)});
    return c.args[3].s;
  }
  TObj Entity(const std::string& cadid) {
    aut::TCall c = dwg->Call("Get_Entity", {S(cadid)});
    return c.args[2].AsBool() ? c.args[1].obj : nullptr;
  }
  // An entity stored on the current layer, with its CADID.
  TEntRec Store(TEntRec e) {
    TLyrRec cur;
    EXPECT_TRUE(GetCurrentLyr(cur));
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, cur.own));
    EXPECT_TRUE(EntAssignCadid(e));
    return e;
  }
  TObj Wrap(const TEntRec& e) { return qx::WrapEntity(e, qx::EntCadidText(e)); }

  TObj dwg;
};
