#pragma once
// Shared set-up of the dimension commands' picture tests: the dimension
// session with the graphics driver's work window of the given size and the
// dimension settings in the scale of the small picture; a command run through
// a script and left with three exits; and the picture of every entity drawn
// afresh compared with a reviewed reference of the module's test data.

#include <functional>
#include <string>

#include "commands/dimsym/tests/dim_fixture.h"
#include "kernel/expansion/redraw/drawprims.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include "testing/workshot.h"
#include "testing/imagecompare.h"

class DimShotFixture : public DimSessionFixture {
 protected:
  DimShotFixture(int width, int height) : width_(width), height_(height) {}
  void SetUp() override {
    DimSessionFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(shot_.Start(width_, height_));
    TDimSettings d = DimSettingsGet();
    d.DimTextSize = 8;
    d.DimExtOffset = d.DimExtOffset2 = 2;
    d.DimExtBeyond = 4;
    d.DimLineIncrement = 16;
    d.DimTextOffset = 2;
    ASSERT_TRUE(DimSettingsPut(d));
  }
  void TearDown() override {
    shot_.Stop();
    DimSessionFixture::TearDown();
  }
  static void Run(int16_t cmd, const std::function<void(ScriptedSession&)>& script) {
    ScriptedSession s;
    s.Start(cmd);
    script(s);
    s.Key(349).Key(349).Key(349);
    s.Run();
  }
  // Every entity drawn afresh on a cleared picture, against the reference.
  ::testing::AssertionResult PictureMatches(const std::string& reference) {
    shot_.Clear();
    for (TEntRec e : OfKind(0)) DrawEntPlain(e, 1);
    return testimage::ImageMatchesReference(shot_.Shot(), (std::string(AD_TEST_DATA_DIR) + "/") + reference);
  }
  TWorkShot shot_;

 private:
  int width_, height_;
};
