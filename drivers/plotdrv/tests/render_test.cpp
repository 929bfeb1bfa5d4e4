// PostScript output rendered by Ghostscript: the drawn pixels lie where the
// plot's lines and filled areas are.

#include <string>

#include "drivers/plotdrv/tests/render.h"
#include "drivers/plotdrv/tests/support.h"

using plottest::Grey;
using plottest::OnPath;
using plottest::ReadPgm;
using plottest::RunProgram;

namespace {

TEST(PlotdrvRender, PostScriptPageShowsLinesAndAreas) {
  std::string gs = OnPath("gs");
  if (gs.empty()) GTEST_SKIP() << "Ghostscript (gs) is not installed";

  plottest::TempDir dir;
  dir.write("ps.pen", "001  0.50 0.0 0.0 0.0 1 1 10\n");
  plottest::Session s("PS", dir.file("temp.pen"));
  // 600 units an inch, paper 10 inches wide: PostScript x is the plot's y,
  // PostScript y the distance from the paper's right edge.
  std::string ps = s.init(6000, 4800);
  ps += s.pen(1);
  ps += s.move(600, 1200);  // line across the plot
  ps += s.down();
  ps += s.move(3000, 1200);
  ps += s.up();
  ps += s.call(kPlotStartFilling);  // a square with a square hole
  ps += s.move(3600, 2400);
  ps += s.down();
  ps += s.move(4800, 2400);
  ps += s.move(4800, 3600);
  ps += s.move(3600, 3600);
  ps += s.move(3600, 2400);
  ps += s.call(kPlotStartHole);
  ps += s.up();
  ps += s.move(4000, 2800);
  ps += s.down();
  ps += s.move(4400, 2800);
  ps += s.move(4400, 3200);
  ps += s.move(4000, 3200);
  ps += s.move(4000, 2800);
  ps += s.call(kPlotEndHole);
  ps += s.call(kPlotEndFilling);
  ps += s.up();
  ps += s.close();
  std::string in = dir.write("plot.ps", ps), out = dir.file("plot.pgm");

  ASSERT_TRUE(RunProgram({gs, "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pgmraw", "-r72",
                   "-dDEVICEWIDTHPOINTS=612", "-dDEVICEHEIGHTPOINTS=792", "-dFIXEDMEDIA",
                   "-sOutputFile=" + out, in}))
      << "gs failed on:\n" << ps;
  Grey g;
  ASSERT_TRUE(ReadPgm(out, g));
  ASSERT_EQ(g.w, 612);
  ASSERT_EQ(g.h, 792);

  // The line: column 144 (1200 units), rows 792 - 648 to 792 - 360.
  for (int row = 150; row <= 426; row += 12) {
    EXPECT_TRUE(g.darkNear(144, row)) << "line missing at row " << row;
    EXPECT_FALSE(g.darkNear(200, row)) << "stray ink at row " << row;
  }
  EXPECT_FALSE(g.darkNear(144, 120)) << "line too long";
  EXPECT_FALSE(g.darkNear(144, 460)) << "line too long";

  // The area: columns 288 to 432, rows 504 to 648; the hole columns 336 to
  // 384, rows 552 to 600 stays white (even-odd filling).
  EXPECT_LT(g.at(300, 520), 128);
  EXPECT_LT(g.at(420, 640), 128);
  EXPECT_GT(g.at(360, 576), 128);
  EXPECT_GT(g.at(500, 576), 128);
  EXPECT_GT(g.at(360, 480), 128);
}

}  // namespace
