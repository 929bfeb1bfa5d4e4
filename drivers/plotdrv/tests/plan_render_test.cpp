// A small plan plotted in two colour passes through each PostScript driver
// and rendered by Ghostscript, compared with a reviewed picture. The second
// pass starts where the first one stroked, so its first line has no moveto
// of its own in the plot's commands.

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

struct PlanCase {
  const char* driver;
  const char* reference;
};

class PlanRender : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanRender, GhostscriptDrawsThePlanAsReviewed) {
  const PlanCase& c = GetParam();
  std::string gs = OnPath("gs");
  if (gs.empty()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  plottest::TempDir dir;
  const std::string pens =
      "001  0.50 1.0 0.0 0.0 1 1 10\r\n"
      "002  1.00 0.0 0.0 1.0 1 1 10\r\n";
  dir.write("ps.pen", pens);
  dir.write("eps.pen", pens);
  Session s(c.driver, dir.file("temp.pen"));
  const std::string text = PlotPlan(s, 600);
  const std::string in = dir.write(std::string("plan.") + c.driver, text);
  const std::string png = dir.file("plan.png");
  std::vector<std::string> args = {gs, "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r36",
                                   "-dDEVICEWIDTHPOINTS=288", "-dDEVICEHEIGHTPOINTS=288", "-dFIXEDMEDIA",
                                   "-sOutputFile=" + png, in};
  // An EPS file shows no page of its own: the includer does.
  if (std::string(c.driver) == "EPS") args.insert(args.end(), {"-c", "showpage"});
  ASSERT_TRUE(RunProgram(args)) << "gs refused:\n" << text;
  QImage img(QString::fromStdString(png));
  ASSERT_FALSE(img.isNull());
  EXPECT_TRUE(testimage::ImageMatchesReference(img, std::string(AD_TEST_DATA_DIR) + "/" + c.reference));
}

INSTANTIATE_TEST_SUITE_P(Plotdrv, PlanRender,
                         ::testing::Values(PlanCase{"PS", "plan-ps.png"}, PlanCase{"EPS", "plan-eps.png"}),
                         [](const ::testing::TestParamInfo<PlanCase>& i) { return std::string(i.param.driver); });

}  // namespace
