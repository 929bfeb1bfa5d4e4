// Hatches with holes both ways: a drawing of ezdxf (tests/data/holes.dxf)
// imported, exported in R2000 through the real writer and read back with
// ezdxf, which finds every hatch with its loops and their areas.
#include <gtest/gtest.h>

#include <filesystem>

#include "exchange/dxfimport.h"
#include "exchange/tests/export_fixture.h"
#include "platform/sys/process.h"
#include "testing/ezdxf.h"

namespace {

class HolesRoundTrip : public ExportFixture {};

TEST_F(HolesRoundTrip, LoopsAndAreasSurviveTheWayOutAndBack) {
  if (!EzdxfPresent()) GTEST_SKIP() << "python3-ezdxf is not installed";
  DxfRegSet("DXFIN_UNIT", "1");  // one millimetre per file unit, as written
  DwgImportFile(std::string(AD_TEST_DATA_DIR) + "/holes.dxf", false);
  ASSERT_FALSE(DwgImportLastStats().stopped);
  const std::string path = (dir_ / "holes_out.dxf").string();
  DxfOutVersionCode = 2000;
  TExportArgRec arg{};
  arg.fileName = path;
  arg.version = DxfOutVersionCode;
  ScriptedSession s;
  s.Start(kCmdDxfExport, &arg);
  s.Run();
  ASSERT_TRUE(std::filesystem::exists(path)) << s.Prompt();
  int code = -1;
  ASSERT_TRUE(plat::StartProcess(EzdxfPython(), {std::string(AD_TEST_DATA_DIR) + "/check_holes.py", path}, "", &code));
  EXPECT_EQ(code, 0) << "the script printed what differs";
}

}  // namespace
