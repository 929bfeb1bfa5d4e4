// Tests of the run-time library bindings: calls through the polygon kernel,
// plotter and shading libraries, and missing libraries reported.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "shell/libbindings.h"
#include "kernel/base/ckern.h"
#include "platform/ui/msgbox.h"

namespace {

// Loads the run-time libraries through their bindings, calls into them and checks what the
// bindings answer before a load and after a close. The fixture swaps in a message box handler that
// stores the box texts, so a test can tell a quiet failure from a reported one by the size of that
// list. The kernel, plotter and shading bindings are reached through free functions and outlive a
// test, so the tear-down closes them even when a failed assertion ended the test early.
std::vector<std::string> g_boxes;
int Record(const std::string& text, const std::string&, unsigned) {
  g_boxes.push_back(text);
  return plat::IDOK;
}

class LibBindings : public ::testing::Test {
 protected:
  void SetUp() override {
    g_boxes.clear();
    old_ = plat::SetMessageBoxHandler(Record);
  }
  void TearDown() override {
    CKernDllStop();
    PlotDllClose();
    Lev3Close();
    plat::SetMessageBoxHandler(old_);
  }
  plat::MessageBoxHandler old_ = nullptr;
};

TEST_F(LibBindings, PolygonKernelCallsGoThroughTheBinding) {
  const float outer[] = {0, 0, 0, 100, 0, 0, 100, 100, 0, 0, 100, 0};
  const float hole[] = {40, 40, 0, 60, 40, 0, 60, 60, 0, 40, 60, 0};
  const uint8_t flags[] = {1, 1, 1, 1};
  PkPolygon* p = nullptr;
  EXPECT_FALSE(CKernInitPolygon(&p, 4, outer, flags, 4, 64));  // not bound yet: fails, no call

  ASSERT_TRUE(CKernDllStart());
  EXPECT_TRUE(g_boxes.empty());
  ASSERT_TRUE(CKernInitPolygon(&p, 4, outer, flags, 4, 64));
  EXPECT_TRUE(CKernAddHoleToPolygon(p, 4, hole, flags));
  EXPECT_TRUE(CKernRemoveHoles(p));
  // The polygon was made through the binding, so it is given back while the library is still
  // bound.
  CKernFreePolygon(p);

  CKernDllStop();
  EXPECT_FALSE(CKernBound());
  EXPECT_FALSE(CKernRemoveHoles(nullptr));
}

TEST_F(LibBindings, PlotterDriverAnswersThroughItsBinding) {
  ASSERT_EQ(PlotDllOpen(), 0);
  ASSERT_NE(PlotDll()->callDevice, nullptr);
  ASSERT_NE(PlotDll()->deviceText, nullptr);
  TPlotCallRec rec{};
  rec.code = kPlotQueryDevice;
  // A length-prefixed string: the byte 5, then the five characters of HPGL1, with no closing zero.
  const uint8_t name[] = {5, 'H', 'P', 'G', 'L', '1'};
  PlotDll()->callDevice(&rec, name, "");
  // The same field carries the request in and the answer out.
  EXPECT_EQ(rec.code, 0);
  PlotDllClose();
  EXPECT_EQ(PlotDll(), nullptr);
}

TEST_F(LibBindings, ShadingLibraryFromTheConfiguredName) {
  EXPECT_FALSE(Lev3Open(""));  // no binding is made
  EXPECT_TRUE(g_boxes.empty());
  ASSERT_TRUE(Lev3Open("shadefill"));
  EXPECT_EQ(Lev3Flags(), 0u);
  Lev3Init();
  EXPECT_EQ(Lev3Flags(), 256u);
  EXPECT_EQ(Lev3Request107(64, 5, 0, nullptr), -1001);
  EXPECT_EQ(Lev3Request107(kShadeEndView, 5, 0, nullptr), 0);
  EXPECT_FALSE(Lev3Open("no_such_shader.drv"));
  // An empty name fails without a box, a name that cannot be loaded fails with one.
  ASSERT_EQ(g_boxes.size(), 1u);
}

TEST_F(LibBindings, TheRendererBindsEveryEntryItUses) {
  TDesignvis vis;
  ASSERT_TRUE(vis.LoadDll());
  for (void* entry : {vis.lmBeginAreaObj, vis.lmEndAreaObj, vis.lmAreaObjAddTri, vis.lmAreaObjAddPol,
                      vis.lmMakeIObj, vis.lmDelIObj, vis.lmDelObj})
    EXPECT_NE(entry, nullptr);
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(LibBindings, MissingOutsideLibrariesAreReported) {
  // The preview dialog library is built with the program: all four entries.
  TPreviewDlg preview;
  ASSERT_TRUE(preview.LoadDll());
  EXPECT_TRUE(preview.ZeigeVorschauDialog && preview.ExportX3K && preview.ExportX3K_NoDialog &&
              preview.ExportX3K_supported);
  EXPECT_TRUE(g_boxes.empty());
  TPreviewDlg missing;
  // The name has to be replaced before LoadDll, which would otherwise find the library loaded
  // above.
  missing.SetFileName("previewdlg_none.dll");
  EXPECT_FALSE(missing.LoadDll());
  EXPECT_EQ(g_boxes.size(), 1u);
  EXPECT_THROW(RaiseGdt3(), std::runtime_error);
}

}  // namespace
