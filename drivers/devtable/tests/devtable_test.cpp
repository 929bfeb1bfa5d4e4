// Tests of the device table: its entries, releasing them and the active
// rectangles.
#include <gtest/gtest.h>

#include <vector>

#include "devtable.h"

namespace {

// Runs the table's calls against created windows and checks both the returned numbers and the
// global records. The table outlives a test, so each test must leave it empty: TearDown releases
// the further records from the last down, and only then destroys the windows that those records
// still name.
class DevTable : public ::testing::Test {
 protected:
  void SetUp() override {
    gdi::SetDesktopSize(1024, 768);
    // Seven windows are more than the table holds, and each has its own size.
    for (int i = 0; i < 7; ++i) windows.push_back(gdi::CreateWindow("w", 100 + i, 50 + i));
  }
  void TearDown() override {
    while (P_GDIInfo.count > 0) GDT_ReleaseGDTInfo(P_GDIInfo.count);
    for (gdi::HWND w : windows) gdi::DestroyWindow(w);
  }
  std::vector<gdi::HWND> windows;
};

TEST_F(DevTable, FiveFurtherEntriesThenFull) {
  for (int i = 0; i < 5; ++i) EXPECT_EQ(GDT_setGDTInfo(windows[i], 0), i + 1);
  EXPECT_EQ(GDT_setGDTInfo(windows[5], 0), -1);
  EXPECT_EQ(P_GDIInfo.count, 5);
  TGdiInfo* r = P_GDIInfo.entries[2];
  EXPECT_EQ(r->hwnd, windows[2]);
  EXPECT_NE(r->hdcWindow, nullptr);
  EXPECT_EQ(r->driverContext, nullptr);
  EXPECT_EQ(r->rcDesktop[2], 1024);
  EXPECT_EQ(r->rcDesktop[3], 768);
}

TEST_F(DevTable, ReleaseClosesTheGap) {
  for (int i = 0; i < 3; ++i) GDT_setGDTInfo(windows[i], 0);
  // Number 1 is index 0, so the windows at 1 and 2 move down one place.
  GDT_ReleaseGDTInfo(1);
  EXPECT_EQ(P_GDIInfo.count, 2);
  EXPECT_EQ(P_GDIInfo.entries[0]->hwnd, windows[1]);
  EXPECT_EQ(P_GDIInfo.entries[1]->hwnd, windows[2]);
  EXPECT_EQ(P_GDIInfo.entries[2], nullptr);
  GDT_ReleaseGDTInfo(2);  // the last one only empties its slot
  EXPECT_EQ(P_GDIInfo.count, 1);
  EXPECT_EQ(P_GDIInfo.entries[1], nullptr);
  EXPECT_EQ(P_GDIInfo.entries[0]->hwnd, windows[1]);
  GDT_ReleaseGDTInfo(4);  // empty slot: nothing
  GDT_ReleaseGDTInfo(-1);
  EXPECT_EQ(P_GDIInfo.count, 1);
}

TEST_F(DevTable, ActiveRectangles) {
  gdi::HWND w = gdi::CreateWindow("main", 800, 600);
  EXPECT_EQ(GDT_setGDTInfo(w, 1), 0);
  EXPECT_EQ(P_GDIInfo.count, 0);
  EXPECT_EQ(GDIInfo.hwnd, w);
  GDT_setGDTActRect(0);
  // Starting at -1 shows that the zeros checked below were really written.
  int32_t l = -1, t = -1, r = -1, b = -1;
  GDT_getActRect(0, &l, &t, &r, &b);
  EXPECT_EQ(l, 0);
  EXPECT_EQ(t, 0);
  EXPECT_EQ(r, 800);
  EXPECT_EQ(b, 600);
  int n = GDT_setGDTInfo(windows[0], 0);
  GDT_setGDTActRect(n);
  GDT_getActRect(n, &l, &t, &r, &b);
  EXPECT_EQ(r, 100);
  EXPECT_EQ(b, 50);
  // One number beyond the table, one for an empty slot and one negative.
  for (int32_t bad : {7, 3, -2}) {
    l = t = r = b = 9;
    GDT_getActRect(bad, &l, &t, &r, &b);
    // The OR is zero only if all four values are zero.
    EXPECT_EQ(l | t | r | b, 0) << bad;
  }
  EXPECT_NE(GDT_ReleaseGDTInfo(0), 0);
  EXPECT_EQ(GDIInfo.hwnd, w);  // the main record keeps its fields
  gdi::DestroyWindow(w);
}

}  // namespace
