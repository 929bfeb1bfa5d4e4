// Saved views on a real open drawing: names, the named-view list, layer
// lists, the working-view slots and the change of view kind.
#include "kernel/expansion/redraw/views.h"

#include <gtest/gtest.h>

#include "kernel/base/viewslots.h"
#include "kernel/database/dwgkept.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"
#include "testing/infopanels.h"

namespace {

class Views : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    ASSERT_TRUE(LoadTestMessages(dir_ / "test.msg",
                                 DwgTexts({{111, "too long"}, {112, "empty"}, {114, "bad char"},
                                           {5023, "no such view"}, {5691, "View "}, {5692, " set"}}),
                                 5100));
    ASSERT_EQ(Open("VIEWS"), 0);
    SetInfoPromptPort(&info);
    WorkingViewReset();
    KernelSettings->ScaleCorrect = 0.4725f;
  }
  void TearDown() override {
    SetInfoPromptPort(nullptr);
    WorkingViewReset();
    DrawingDbTest::TearDown();
  }
  TViewRec Named(const char* name) {
    TViewRec v;
    ViewInit(v);
    StrFromView(v.name, 8, name);
    return v;
  }
  std::string Check(const char* name) {
    Str255 msg;
    return ViewNameCheck(ShortStr<20>(name), msg, Str255::cap) ? "" : StrStd(msg);
  }
  InfoPanelsDouble info;
};

TEST_F(Views, NamesAreChecked) {
  EXPECT_EQ(Check("FRONT 1"), "bad char");
  EXPECT_EQ(Check("NINELETTR"), "too long");
  EXPECT_EQ(Check("    "), "empty");
  EXPECT_EQ(Check("east"), "");
  EXPECT_EQ(Check("A/B"), "bad char");
  EXPECT_EQ(Check("{X}"), "");   // braces are allowed
  EXPECT_EQ(Check("A|B"), "bad char");
}

TEST_F(Views, NamedListAddFindDeleteAndStoredZoom) {
  TOpenDrawing& d = *Dwg();
  WorkViewSetPanZoom(100, 200, 0.25f, 0);
  TViewRec a = Named("EAST");
  ViewGetWorking(a);
  ASSERT_TRUE(ViewAdd(a, d.firstView, d.lastView));
  TViewRec b = Named("WEST");
  ASSERT_TRUE(ViewAdd(b, d.firstView, d.lastView));
  TViewRec bad = Named("NO NAME");
  EXPECT_FALSE(ViewAdd(bad, d.firstView, d.lastView));
  EXPECT_EQ(info.info.back(), "bad char");

  TViewRec got;
  ASSERT_TRUE(ViewFindByName(ShortStr<8>("WEST    "), got));
  EXPECT_TRUE(LglAddrEqual(got.own, b.own));
  ASSERT_TRUE(ViewFindByName(ShortStr<8>("EAST    "), got));
  EXPECT_FLOAT_EQ(got.panX, 100);
  EXPECT_NEAR(got.zoom, 0.25f, 1e-6);
  EXPECT_FALSE(ViewFindByName(ShortStr<8>("NORTH   "), got));
  EXPECT_TRUE(LglAddrEqual(got.own, a.own));  // a failed search leaves the record
  ASSERT_TRUE(ViewDelete(got, d.firstView, d.lastView, true));
  EXPECT_TRUE(LglAddrEqual(d.firstView, b.own));
  ASSERT_TRUE(ViewGetNth(1, got));
  EXPECT_TRUE(IsNil(got.prev));

  // An elevation is never written.
  b.kind = 6;
  b.panX = 999;
  ASSERT_TRUE(ViewUpdate(b));
  ASSERT_TRUE(ViewGet(got, b.own));
  EXPECT_NE(got.panX, 999);
}

TEST_F(Views, LayerListsFollowTheLayers) {
  const TLglAddr first = CurLayer(), second = NewLayer("B"), third = NewLayer("C");
  LyrSetOn(third, false, false);
  TOpenDrawing& d = *Dwg();
  TViewRec v = Named("PLAN");
  ASSERT_TRUE(ViewAdd(v, d.firstView, d.lastView));
  TLglAddr got[8];
  ASSERT_EQ(ViewLyrListGet(v, got, 8), 2);
  // Applying the view switches the others off and the listed ones on.
  LyrSetOn(first, false, false);
  LyrSetOn(third, true, false);
  ViewApplyLayers(v);
  EXPECT_TRUE(LyrIsOn(first));
  EXPECT_TRUE(LyrIsOn(second));
  EXPECT_FALSE(LyrIsOn(third));
  // Removing every address frees the block: the list is empty again.
  ASSERT_TRUE(ViewLyrListRemove(v, first));
  EXPECT_FALSE(IsNil(v.lyrFirstBlock));
  ASSERT_TRUE(ViewLyrListRemove(v, second));
  EXPECT_TRUE(IsNil(v.lyrFirstBlock));
  EXPECT_TRUE(IsNil(v.lyrLastBlock));
  // Seven layers need a second block.
  for (int i = 0; i < 5; ++i) NewLayer(("L" + std::to_string(i)).c_str());
  ASSERT_TRUE(ViewLyrListCapture(v));
  EXPECT_FALSE(LglAddrEqual(v.lyrFirstBlock, v.lyrLastBlock));
  EXPECT_EQ(ViewLyrListGet(v, got, 8), 7);
}

TEST_F(Views, ViewKindsSwitchThroughTheirSlots) {
  WorkViewSetPanZoom(10, 20, 1, 0);
  SetViewKind(4);  // from plan: nothing
  EXPECT_EQ(CurrentViewKind(), 0);
  SetViewKind(1);
  EXPECT_EQ(CurrentViewKind(), 1);
  WorkViewSetPanZoom(500, 600, 2, 0);  // the parallel view's own pan
  SetViewKind(3);
  EXPECT_EQ(CurrentViewKind(), 3);
  SetViewKind(4);  // back to the kind remembered last
  EXPECT_EQ(CurrentViewKind(), 1);
  EXPECT_FLOAT_EQ(ViewOriginX(), 500);
  SetViewKind(0);
  EXPECT_FLOAT_EQ(ViewOriginX(), 10);  // the plan slot kept its pan
  // An elevation is built from the parallel view and turned into the plane.
  SetViewKind(7);
  EXPECT_EQ(CurrentViewKind(), 7);
  TVec3 p;
  MatrixTransform(TVec3{0, 0, 100}, WorkingView().M1, p);
  EXPECT_NEAR(p.y, 100, 1e-3);  // height shows upwards
  ViewActivateNth(3);
  EXPECT_EQ(info.info.back(), "no such view");
  // The slots, the kinds and the list heads are kept with the drawing.
  TOpenDrawing& d = *Dwg();
  const TLglAddr slot1 = d.viewSlot[1];
  DwgKeptPut(d);
  SetNil(d.viewSlot[1]);
  d.viewKind = 0;
  d.viewKindBack = 0;
  DwgKeptGet(d);
  EXPECT_TRUE(LglAddrEqual(d.viewSlot[1], slot1));
  EXPECT_EQ(d.viewKind, 7);
  EXPECT_EQ(d.viewKindBack, 7);
}

}  // namespace
