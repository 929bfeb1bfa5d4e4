// The three design libraries load by name and answer every entry named in
// their headers; dvisdump lists a file's chunks and writes its projections.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "libs/designconn/include/designconn.h"
#include "libs/designcore/include/designcore.h"
#include "libs/designvis/include/designvis.h"
#include "platform/sys/dynlib.h"
#include "platform/sys/paths.h"
#include "testing/tempdir.h"

namespace {

TEST(DesignLibraries, LoadByNameAndBindEveryEntry) {
  struct Lib {
    const char* name;
    std::vector<const char*> entries;
  } libs[] = {
      {"designcore", {DESIGNCORE_ENTRY_NAMES}},
      {"DESIGNCONN.DLL", {DESIGNCONN_ENTRY_NAMES}},
      {"libdesignvis.so", {DESIGNVIS_ENTRY_NAMES}},
  };
  for (const Lib& l : libs) {
    plat::LibHandle h = plat::LoadLibrary(l.name);
    ASSERT_NE(h, nullptr) << l.name << ": " << plat::LibraryError();
    for (const char* e : l.entries) EXPECT_NE(plat::GetProcAddress(h, e), nullptr) << l.name << " " << e;
    // Nothing but the entries is exported.
    EXPECT_EQ(plat::GetProcAddress(h, "_ZN2dv8RegisterEPKvNS_4KindE"), nullptr) << l.name;
    plat::FreeLibrary(h);
  }
}

TEST(DesignLibraries, DumpToolListsChunksAndWritesProjections) {
  TestTempDir dir("dvdump");
  SLAP_ELEMENT e[4] = {};
  const float c[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    e[i].a[0] = e[i].b[0] = c[i][0];
    e[i].a[1] = e[i].b[1] = c[i][1];
    e[i].b[2] = 1;
  }
  SLAP_GRUPPE g{4, e, 0, 0, {0, 0}, 0x33};
  lmobjtyp* obj = nullptr;
  ASSERT_NE(lmGenSlapsObj(1, &g, 0, nullptr, nullptr, &obj, nullptr), 0);
  const std::string file = dir / "kostka.lmo";
  ASSERT_NE(lmSaveObj(obj, file.c_str(), "kostka"), 0);
  lmDelObj(&obj);
  const std::string tool = plat::NativePath(plat::ProgramFolder()) + "dvisdump";
  const std::string out = dir / "out.txt";
  ASSERT_EQ(std::system((tool + " '" + file + "' '" + dir.path() + "/kostka' > '" + out + "'").c_str()), 0);
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("chunks: 5"), std::string::npos) << text;
  EXPECT_NE(text.find("faces"), std::string::npos) << text;
  EXPECT_NE(text.find("text: kostka"), std::string::npos) << text;
  EXPECT_TRUE(dir.exists("kostka_plan.png"));
  EXPECT_TRUE(dir.exists("kostka_elevation.png"));
  EXPECT_TRUE(dir.exists("kostka_axonometric.png"));
  dir.write("bad.lmo", "DVOF");
  EXPECT_NE(std::system((tool + " '" + dir.path() + "/bad.lmo' > /dev/null 2>&1").c_str()), 0);
}

}  // namespace
