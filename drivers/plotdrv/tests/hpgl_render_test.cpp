// The test plan plotted through every HP-GL and HP-GL/2 driver and rendered
// by hp2xx, an outside HP-GL reader, compared with a reviewed picture.

#include <QImage>
#include <QString>

#include <string>
#include <vector>

#include "drivers/plotdrv/tests/plan.h"
#include "drivers/plotdrv/tests/render.h"
#include "drivers/plotdrv/tests/support.h"
#include "testing/imagecompare.h"

using plottest::OnPath;
using plottest::PlotPlan;
using plottest::RunProgram;
using plottest::Session;

namespace {

struct HpglCase {
  const char* driver;
  const char* reference;
  bool centred = false;  // the plotter's origin lies in the middle of the paper
  bool trueSize = false;  // turned by the file itself (RO 90): drawn at its own size
};

class HpglRender : public ::testing::TestWithParam<HpglCase> {};

TEST_P(HpglRender, Hp2xxDrawsThePlanAsReviewed) {
  const HpglCase& c = GetParam();
  const std::string hp2xx = OnPath("hp2xx");
  if (hp2xx.empty()) GTEST_SKIP() << "hp2xx is not installed";
  plottest::TempDir dir;
  Session s(c.driver, dir.file("temp.pen"));
  const int32_t res = plottest::Resolution(s);
  ASSERT_GT(res, 0);
  const std::string text = PlotPlan(s, res);
  dir.write("plan.plt", text);
  const std::string png = dir.file("plan.png");
  // The plan's 4 x 4 inches at 36 dots an inch, whatever the file asks for.
  const std::string low = std::to_string(c.centred ? -2 * res : 0), high = std::to_string(c.centred ? 2 * res : 4 * res);
  // hp2xx overflows on a long path: it is given the names in its folder.
  std::vector<std::string> args = {hp2xx, "-q", "-N", "-m", "png", "-d", "36", "-f", "plan.png"};
  if (c.trueSize)
    args.push_back("-t");
  else
    args.insert(args.end(), {"-w", "101.6", "-h", "101.6", "-x", low, "-X", high, "-y", low, "-Y", high});
  args.push_back("plan.plt");
  ASSERT_TRUE(RunProgram(args, dir.path()))
      << "hp2xx refused:\n" << plottest::Show(text);
  QImage img(QString::fromStdString(png));
  ASSERT_FALSE(img.isNull()) << plottest::Show(text);
  EXPECT_TRUE(testimage::ImageMatchesReference(img, std::string(AD_TEST_DATA_DIR) + "/" + c.reference))
      << plottest::Show(text);
}

INSTANTIATE_TEST_SUITE_P(
    Plotdrv, HpglRender,
    // The large plotters and the Enter SP1000 put their origin in the middle
    // of the paper; the LaserJet page printers (RO 90) and the raster
    // language turn the plot a quarter turn as their pages do.
    ::testing::Values(HpglCase{"HPGLL", "plan-hpgl-centred.png", true},
                      HpglCase{"HPGLL_X", "plan-hpgl-centred.png", true},
                      HpglCase{"HPGLROLL", "plan-hpgl-centred.png", true},
                      HpglCase{"PROTRACE", "plan-hpgl-centred.png", true},
                      HpglCase{"MUTOH", "plan-hpgl-centred.png", true},
                      HpglCase{"RIKADENK", "plan-hpgl-centred.png", true},
                      HpglCase{"ENTER", "plan-hpgl-centred.png", true}, HpglCase{"HPGLS", "plan-hpgl.png"},
                      HpglCase{"HPGLS_F", "plan-hpgl.png"}, HpglCase{"HPGLS_W", "plan-hpgl.png"},
                      HpglCase{"COMPAQPM", "plan-hpgl.png"}, HpglCase{"HPGL2F", "plan-hpgl.png"},
                      HpglCase{"HPGL2E", "plan-hpgl.png"}, HpglCase{"HPGL2D", "plan-hpgl2-filled.png"},
                      HpglCase{"HPGLIII", "plan-laserjet3.png", false, true},
                      HpglCase{"HPGLIV", "plan-laserjet4.png", false, true},
                      HpglCase{"HPRTL", "plan-rtl.png"}),
    [](const ::testing::TestParamInfo<HpglCase>& i) {
      std::string n = i.param.driver;
      for (char& ch : n)
        if (ch == '_') ch = 'x';
      return n;
    });

}  // namespace
