// Files written by other programs, imported as the file menu imports them:
// none may be refused, stop early or leave the drawing without entities
// when the file has some. The files in tests/data/outside are small ones of
// our own that carry the habits seen in files from other producers (tabs
// before values, group codes without their padding, very old versions, a
// tail after EOF, doubled or empty handles, part-library blocks with
// attributes). A folder of further outside files can be given in
// AD_OUTSIDE_DXF: every *.dxf in it is imported the same way.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "exchange/tests/import_fixture.h"

namespace {

class ImportOutsideTest : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    DxfRegSet("DXFIN_UNIT", "");
  }
  static std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
      std::string ext = e.path().extension().string();
      std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
      if (e.is_regular_file() && ext == ".dxf") out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  // Imports every file into the one drawing, as a user taking part after
  // part from a library would.
  void ImportEvery(const std::vector<std::filesystem::path>& files) {
    for (const std::filesystem::path& f : files) {
      Boxes().clear();
      const size_t before = All().size();
      DwgImportFile(f.string(), false);
      const std::string info = ShellInfo();
      EXPECT_TRUE(Boxes().empty()) << f.filename() << ": " << (Boxes().empty() ? "" : Boxes().front());
      EXPECT_FALSE(DwgImportLastStats().stopped) << f.filename() << ": " << info;
      EXPECT_EQ(info.substr(0, 5), "ready") << f.filename() << ": " << info;
      EXPECT_GT(All().size() + Symbols().size(), before) << f.filename() << ": " << info;
    }
  }
};

TEST_F(ImportOutsideTest, FilesOfOtherProducersAllImport) {
  const auto files = FilesIn(std::string(AD_SOURCE_DIR) + "/exchange/tests/data/outside");
  ASSERT_FALSE(files.empty());
  ImportEvery(files);
}

TEST_F(ImportOutsideTest, EveryFileOfAGivenFolderImports) {
  const char* dir = std::getenv("AD_OUTSIDE_DXF");
  if (dir == nullptr || *dir == 0) GTEST_SKIP() << "AD_OUTSIDE_DXF names no folder";
  const auto files = FilesIn(dir);
  ASSERT_FALSE(files.empty()) << dir;
  ImportEvery(files);
}

}  // namespace
