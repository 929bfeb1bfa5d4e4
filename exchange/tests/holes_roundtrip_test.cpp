// Hatches with holes both ways: a drawing of ezdxf (tests/data/holes.dxf)
// imported, exported in R2000 and R12 through the real writer beside a
// hatched polygon with a hole of the drawing's own, and read back with
// ezdxf, which finds every hatch with its loops and their areas (in R12 the
// outlines and holes as polylines).
#include <gtest/gtest.h>

#include <filesystem>

#include "exchange/dxfimport.h"
#include "exchange/tests/export_fixture.h"
#include "kernel/geometry/plinerec.h"
#include "platform/sys/process.h"
#include "testing/ezdxf.h"

namespace {

class HolesRoundTrip : public ExportFixture {};

TEST_F(HolesRoundTrip, LoopsAndAreasSurviveTheWayOutAndBack) {
  if (!EzdxfPresent()) GTEST_SKIP() << "python3-ezdxf is not installed";
  DxfRegSet("DXFIN_UNIT", "1");  // one millimetre per file unit, as written
  DwgImportFile(std::string(AD_TEST_DATA_DIR) + "/holes.dxf", false);
  ASSERT_FALSE(DwgImportLastStats().stopped);
  // A polygon of 10 x 10 with a hole of 4 x 4, hatched: written as triangles.
  TEntRec ply = Polygon(NewLayer("PLY"), {{0, Mm(100), 0}, {Mm(10), Mm(100), 0}, {Mm(10), Mm(110), 0}, {0, Mm(110), 0}});
  TEntRec hole;
  HoleInit(ply, hole);
  hole.ply.npnts = 4;
  const float corners[4][2] = {{3, 103}, {7, 103}, {7, 107}, {3, 107}};
  for (int i = 0; i < 4; ++i) {
    hole.ply.poly[i] = TVec3{Mm(corners[i][0]), Mm(corners[i][1]), 0};
    hole.ply.isln[i] = 1;
  }
  ASSERT_TRUE(HoleAddTo(ply, hole));
  ASSERT_TRUE(EntGet(ply, ply.own));
  Hatch(ply, "ANSI31", 1);
  for (int16_t version : {2000, 12}) {
    const std::string path = (dir_ / ("holes_out" + std::to_string(version) + ".dxf")).string();
    DxfOutVersionCode = version;
    TExportArgRec arg{};
    arg.fileName = path;
    arg.version = DxfOutVersionCode;
    ScriptedSession s;
    s.Start(kCmdDxfExport, &arg);
    s.Run();
    ASSERT_TRUE(std::filesystem::exists(path)) << s.Prompt();
    int code = -1;
    ASSERT_TRUE(plat::StartProcess(EzdxfPython(),
                                   {std::string(AD_TEST_DATA_DIR) + "/check_holes.py", path, std::to_string(version)},
                                   "", &code));
    EXPECT_EQ(code, 0) << "version " << version << " (the script printed what differs)";
  }
}

}  // namespace
