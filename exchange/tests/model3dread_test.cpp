// The model DXF read back by our own DXF reader: the named line types of
// the definition file come back under their Czech names.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "exchange/dwgreader.h"
#include "exchange/model3d.h"
#include "exchange/tests/import_fixture.h"
#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "platform/text/codepage.h"

namespace {

class Model3dRead : public ImportTest {};

TEST_F(Model3dRead, NamedLineTypesComeBackUnderTheirCzechNames) {
  ASSERT_TRUE(MsgFileLoad(Str255(kMsgFileName)));  // the file's name and the keywords
  // The definition file in the fixture's language folder (path entry 6).
  Str255 folder;
  GetPath(6, folder.b);
  std::string dirText = folder.str();
  std::replace(dirText.begin(), dirText.end(), '\\', '/');  // a stored setting's separator
  ASSERT_EQ(dirText.rfind(dir_.string(), 0), 0u) << dirText;
  std::filesystem::create_directories(dirText);
  const std::string czech = plat::Utf8ToOem("žluťoučký");
  {
    Str255 name, ext;
    GetMsg(1849, name.b);
    GetMsg(1847, ext.b);
    std::ofstream lin(dirText + name.str() + ext.str(), std::ios::binary);
    lin << "*CARKA    ,carka\r\n1.0\r\n0 70\r\n0 -30\r\n*" << czech << " ,osa\r\n2\r\n1 50\r\n0 -50\r\n";
  }
  const std::string path = (dir_ / "lines.dxf").string();
  ASSERT_TRUE(ModelDxfExportFile(path, KernelGlobals->UnitFormat, 1, 1, 1));
  {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_NE(text.find("\r\nCARKA\r\n"), std::string::npos);  // written
  }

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
  // The file spells the names in the ANSI 1250 its header names; the reader
  // hands them on in the drawing's code page, the drawing's name letter for
  // letter.
  EXPECT_NE(std::find(names.begin(), names.end(), plat::Utf8ToOem("ŽLUŤOUČKÝ")), names.end()) << all;
  EXPECT_NE(std::find(names.begin(), names.end(), "CARKA"), names.end()) << all;
}

}  // namespace
