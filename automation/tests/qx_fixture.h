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
#include "kernel/geometry/polyvert.h"
#include "platform/text/codepage.h"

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

  // One entity of each kind the clients read: a Czech text, a 300 by 200
  // slab, a circle of radius 50, a polyline of three vertices, a straight
  // wall 8 wide and 3200 high with an opening of kind 3, and a dimension.
  struct TKindFixture {
    TEntRec text, slab, circle, pline, wall, opening, dim;
  };
  TKindFixture BuildKinds() {
    TKindFixture f;
    EntInit(f.text, VXEntTxt);
    StrFromView(f.text.text.txt, 255, plat::Utf8ToOem("Příliš žluťoučký kůň úpěl ďábelské ódy"));
    StrFromView(f.text.text.font, 8, "ROMAN");
    f.text.text.txtsiz = 10;
    f.text = Store(f.text);
    EntInit(f.slab, VXEntSlb);
    f.slab.ply.npnts = 4;
    const TVec3 corners[4] = {{0, 0, 0}, {0, 200, 0}, {300, 200, 0}, {300, 0, 0}};
    for (int k = 0; k < 4; ++k) f.slab.ply.poly[k] = corners[k];
    f.slab.ply.thick = {0, 0, 32};
    f.slab = Store(f.slab);
    EntInit(f.circle, VXEntCrc);
    f.circle.arc.Center = {10, 20, 0};
    f.circle.arc.Radius = 50;
    f.circle = Store(f.circle);
    EntInit(f.pline, VXEntPln);
    f.pline = Store(f.pline);
    for (int k = 0; k < 3; ++k) {
      TPolyvertRec v{};
      v.point = {float(32 * k), 0, 0};
      v.tag = int16_t(k);
      EXPECT_TRUE(PolyvertAdd(v, f.pline.pln.firstVert, f.pline.pln.lastVert));
    }
    EXPECT_TRUE(EntUpdate(f.pline));
    EntInit(f.wall, VXEntWall);
    TWaCo& w = f.wall.wall.Bound;
    w.IsArc = 0, w.Nx = 0, w.Ny = 1, w.Axis = 0, w.Width = 8, w.Back = 0, w.Front = 1000, w.Base = 0, w.Hite = 3200;
    f.wall = Store(f.wall);
    EntInit(f.opening, VXEntWallOpen);
    f.opening.wopen.Bound = w;
    f.opening.wopen.Bound.Base = 1134;
    f.opening.wopen.Bound.Hite = 2000;
    f.opening.wopen.Bound.Back = 100, f.opening.wopen.Bound.Front = 400;
    f.opening.wopen.Kind = 3;
    f.opening.wopen.wall = f.wall.own;
    f.opening = Store(f.opening);
    EntInit(f.dim, VXEntDim);
    f.dim.dim.dmtxtsz = 12;
    f.dim.dim.dmpt3 = {1, 2, 3};
    f.dim.dim.WinFont = 2;
    f.dim = Store(f.dim);
    return f;
  }

  TObj dwg;
};
