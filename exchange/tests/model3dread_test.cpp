// The model DXF read back by our own DXF reader: the named line types of
// the definition file come back under their Czech names in the drawing's
// code page.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "exchange/dwgreader.h"
#include "exchange/model3d.h"
#include "exchange/tests/import_fixture.h"
#include "kernel/base/globals.h"
#include "platform/text/codepage.h"

namespace {

class Model3dRead : public ImportTest {};

TEST_F(Model3dRead, NamedLineTypesComeBackUnderTheirCzechNames) {
  SetPath(6, dir_.string() + "/");
  const std::string czech = plat::Utf8ToOem("žluťoučký");
  {
    std::ofstream lin(dir_ / "VELMAR.LIN", std::ios::binary);
    lin << "*CARKA    ,carka\r\n1.0\r\n0 70\r\n0 -30\r\n*" << czech << " ,osa\r\n2\r\n1 50\r\n0 -50\r\n";
  }
  const std::string path = (dir_ / "lines.dxf").string();
  ASSERT_TRUE(ModelDxfExportFile(path, KernelGlobals->UnitFormat, 1, 1, 1));

  ASSERT_TRUE(LoadDwgDxfReader());
  TDwgDxfReaderDll* r = DwgReader();
  // Texts handed in: length-prefixed, the closing zero counted.
  const auto held = [](const std::string& t) { return std::string(1, char(t.size() + 1)) + t + '\0'; };
  char error[256] = {};
  EXPECT_GE(r->InitAcad(held(path).c_str(), held(dir_.string()).c_str(), error), 0) << error;
  TDwgHeaderInfo header{};
  r->ReadHeaderInfo(error, &header);
  TDwgLineTypeNode* lt = nullptr;
  std::vector<std::string> names;
  if (r->GetAcadLineTypes(&lt) != -1) {
    for (TDwgLineTypeNode* n = lt; n; n = n->next) {
      std::string name(n->name, strnlen(n->name, DWGDXF_NAME_ROOM));
      while (!name.empty() && name.back() == ' ') name.pop_back();
      names.push_back(name);
    }
    r->FreeLineTypeMem(lt);
  }
  r->CloseAll(error);
  UnloadDwgDxfReader();
  std::string all;
  for (const std::string& n : names) all += plat::OemToUtf8(n) + " ";
  EXPECT_NE(std::find(names.begin(), names.end(), plat::OemUpper(czech)), names.end()) << all;
  EXPECT_NE(std::find(names.begin(), names.end(), "CARKA"), names.end()) << all;
}

}  // namespace
