// The layer record and view built-ins through the dispatch.
#include "macro/tests/builtin_fixture.h"

#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/redraw/views.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

using enum VmTable;

class ViewBuiltinTest : public BuiltinTest {
 protected:
  int32_t NewView(const std::string& name) {
    const int32_t v = Var(kVmViewSize);
    VmPushLong(v);
    Call(A, 151);
    TViewRec r;
    VmPeekView(v, r);
    StrFromView(r.name, 8, name);
    VmPokeView(v, r);
    return v;
  }
  std::vector<int16_t> Add(int32_t v) {
    VmPushLong(v);
    Call(A, 125);
    return Errors();
  }
};

TEST_F(ViewBuiltinTest, LayerRecordsAreCreatedOutsideTheListAndReleased) {
  Call(A, 12);
  const int16_t before = VmPopInt16();
  const int32_t a = Var(4);
  VmPushLong(a);
  Call(A, 41);
  const TLglAddr created = VmPeekLgl(a);
  TLyrRec l;
  ASSERT_TRUE(GetLyr(created, l));
  EXPECT_EQ(std::string(l.name, 8), "INVALID*");
  Call(A, 12);
  EXPECT_EQ(VmPopInt16(), before);
  PushAddr(created);
  Call(A, 42);
  EXPECT_TRUE(Errors().empty());
  // A layer that cannot be read, and one of the list, are not released.
  PushAddr(MakeLglAddr(1000, 64));
  Call(A, 42);
  EXPECT_EQ(Errors(), std::vector<int16_t>{1410});
  PushAddr(CurLayer());
  Call(A, 42);
  EXPECT_EQ(Errors(), std::vector<int16_t>{1410});
  EXPECT_TRUE(GetLyr(CurLayer(), l));
  EXPECT_TRUE(StackEmpty());
}

TEST_F(ViewBuiltinTest, ClearingALayerDeletesItsEntities) {
  LineVar(1);
  LineVar(2);
  PushAddr(CurLayer());
  Call(A, 43);
  EXPECT_TRUE(Entities(CurLayer()).empty());
  PushAddr(MakeLglAddr(999, 32));
  Call(A, 43);
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(StackEmpty());
}

TEST_F(ViewBuiltinTest, NamedViewsAreAddedReadAndDeleted) {
  const int32_t v = NewView("plan");
  EXPECT_TRUE(Add(v).empty());
  Call(A, 124);
  const TLglAddr first = VmPopLgl();
  Call(A, 212);
  EXPECT_TRUE(LglAddrEqual(VmPopLgl(), first));
  const int32_t read = Var(kVmViewSize);
  VmPushLong(read);
  PushAddr(first);
  Call(A, 127);
  EXPECT_TRUE(VmPopBool());
  TViewRec r;
  VmPeekView(read, r);
  EXPECT_EQ(StrView(r.name).substr(0, 4), "PLAN");
  VmPushLong(read);
  PushAddr(kNilAddr);
  Call(A, 127);
  EXPECT_FALSE(VmPopBool());
  VmPeekView(read, r);
  VmPokeView(read, r);
  VmPushLong(v);
  Call(A, 126);
  Call(A, 124);
  EXPECT_TRUE(IsNil(VmPopLgl()));
  EXPECT_TRUE(StackEmpty());
}

TEST_F(ViewBuiltinTest, BadViewNamesStopTheRun) {
  EXPECT_EQ(Add(NewView("a b")), std::vector<int16_t>{1545});
  EXPECT_EQ(Add(NewView("")), std::vector<int16_t>{1545});
  Call(A, 124);
  EXPECT_TRUE(IsNil(VmPopLgl()));
  EXPECT_TRUE(StackEmpty());
}

TEST_F(ViewBuiltinTest, ANameLongerThanItsFieldStopsTheRunAndAddsNothing) {
  const int32_t v = NewView("PLAN");
  const int32_t name = v + int32_t(offsetof(TViewData, name));
  VmPokeByte(name, 255);
  for (int i = 9; i < 40; ++i) VmPokeByte(name + i, 'X');  // what lies behind the field
  EXPECT_EQ(Add(v), std::vector<int16_t>{kVmErrBadCode});
  Call(A, 124);
  EXPECT_TRUE(IsNil(VmPopLgl()));
  EXPECT_EQ(VmPeekByte(name), 255);  // the variable is not written back
  EXPECT_TRUE(StackEmpty());
}

TEST_F(ViewBuiltinTest, KindsOutsideTheirRangesDoNothing) {
  Call(A, 152);
  const int16_t kind = VmPopInt16();
  VmPushInt(5);
  VmPushBool(false);
  Call(A, 211);
  VmPushInt(9);
  Call(A, 135);
  Call(A, 152);
  EXPECT_EQ(VmPopInt16(), kind);
  // A plan view at a zoom step outside 1..18 takes step 9.
  const int32_t v = NewView("Z");
  const int32_t c = Var(12);
  VmPushLong(v);
  VmPushLong(c);
  VmPushInt(40);
  Call(A, 131);
  TViewRec r;
  VmPeekView(v, r);
  EXPECT_EQ(r.zoomLevel, 9);
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(StackEmpty());
}

TEST_F(ViewBuiltinTest, TheFillSwitch) {
  VmPushBool(true);
  Call(B, 197);
  Call(B, 196);
  EXPECT_TRUE(VmPopBool());
  VmPushBool(false);
  Call(B, 197);
  Call(B, 196);
  EXPECT_FALSE(VmPopBool());
  EXPECT_TRUE(StackEmpty());
}

}  // namespace

namespace {

TEST_F(ViewBuiltinTest, AnEmptyViewHistoryChangesNothingAndAPushedViewComesBack) {
  Call(A, 137);
  const int16_t step = VmPopInt16();
  EXPECT_GE(step, 1);
  EXPECT_LE(step, 18);
  const float zoom = ViewZoom();
  Call(A, 88);
  EXPECT_EQ(ViewZoom(), zoom);
  float x0 = 0, y0 = 0;
  ViewCentre(x0, y0);
  Call(A, 87);
  ViewCentreAt(x0 + 500, y0 + 500);
  Call(A, 88);
  float x1 = 0, y1 = 0;
  ViewCentre(x1, y1);
  EXPECT_NEAR(x1, x0, 1e-2);
  EXPECT_NEAR(y1, y0, 1e-2);
  EXPECT_TRUE(StackEmpty());
}

// A136 gives a step's name and the drawing's scale at that step (the N of
// "1:N"), whatever the view's pixel factor; steps outside the table and
// unset steps leave nothing wrong behind.
TEST_F(ViewBuiltinTest, AZoomStepGivesItsNameAndTheDrawingsScale) {
  Dwg()->pixelFactor = 0.25f;
  struct Case {
    int16_t step;
    float value;        // the step's scale value as the step file gives it (0: unset)
    const char* label;  // its 8-character name
    float scale;        // expected; -1: the variable keeps its value
    const char* name;   // expected; nullptr: the variable keeps its text
  } cases[] = {
      {3, 0.01f, "1:100   ", 100, "1:100"},
      {4, 2.0f, "2:1     ", 0.5f, "2:1"},
      {5, 0.002f, "1:500000", 500, "1:50000"},  // seven characters of the name
      {6, 0, "        ", 0, ""},                 // unset: no scale, no division by zero
      {0, 0.01f, "x       ", -1, nullptr},
      {19, 0.01f, "x       ", -1, nullptr},
  };
  for (const Case& c : cases) {
    if (c.step >= 1 && c.step <= 18) {
      SetScaleEntry(c.step, c.value);
      std::memcpy(Dwg()->window.names[c.step - 1], c.label, 8);
    }
    const int32_t scale = Var(4), name = StrVar("old", 20);
    VmPokeReal(scale, -1);
    VmPushInt(c.step);
    VmPushLong(scale);
    PushStrVar(name);
    Call(A, 136);
    EXPECT_TRUE(Errors().empty()) << c.step;
    EXPECT_TRUE(StackEmpty()) << c.step;
    EXPECT_NEAR(VmPeekReal(scale), c.scale, 1e-3 * std::max(1.0f, c.scale)) << c.step;
    EXPECT_EQ(Str(name), c.name ? c.name : "old") << c.step;
  }
}

// A name never runs past the string variable that receives it.
TEST_F(ViewBuiltinTest, AZoomStepNameIsCutToItsVariable) {
  SetScaleEntry(2, 0.02f);
  std::memcpy(Dwg()->window.names[1], "1:50    ", 8);
  const int32_t scale = Var(4), name = StrVar("", 2), after = Var(4);
  VmPokeLong(after, 0x12345678);
  VmPushInt(2);
  VmPushLong(scale);
  PushStrVar(name);
  Call(A, 136);
  EXPECT_EQ(Str(name), "1:");
  EXPECT_EQ(VmPeekLong(after), 0x12345678);
  EXPECT_NEAR(VmPeekReal(scale), 50, 1e-2);
}

}  // namespace
