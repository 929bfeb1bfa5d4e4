// PostScript output rendered by Ghostscript: the drawn pixels lie where the
// plot's lines and filled areas are.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "drivers/plotdrv/tests/support.h"

namespace {

// The program found on PATH, or "".
std::string OnPath(const std::string& prog) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    std::string p = dir + "/" + prog;
    if (!dir.empty() && ::access(p.c_str(), X_OK) == 0) return p;
  }
  return "";
}

// Runs a program with its arguments (no shell); true when it exits with 0.
bool RunProgram(const std::vector<std::string>& args) {
  pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A grey image read from a binary PGM file.
struct Grey {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  uint8_t at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
  bool darkNear(int x, int y, int r = 2) const {
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (at(x + dx, y + dy) < 128) return true;
    return false;
  }
};

bool ReadPgm(const std::string& path, Grey& g) {
  std::ifstream f(path, std::ios::binary);
  // Header: four tokens (magic, width, height, maximum), "#" comments.
  std::string tok[4];
  for (std::string& t : tok) {
    for (;;) {
      f >> t;
      if (!f) return false;
      if (t[0] != '#') break;
      std::string rest;
      std::getline(f, rest);
    }
  }
  f.get();
  g.w = std::atoi(tok[1].c_str());
  g.h = std::atoi(tok[2].c_str());
  if (tok[0] != "P5" || g.w <= 0 || g.h <= 0 || tok[3] != "255") return false;
  g.px.resize(size_t(g.w) * size_t(g.h));
  f.read(reinterpret_cast<char*>(g.px.data()), std::streamsize(g.px.size()));
  return bool(f);
}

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
