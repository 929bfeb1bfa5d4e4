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
#include "platform/text/codepage.h"
#include "testing/tempdir.h"

namespace {

// Checks the design libraries from outside, as a host program meets them: one test resolves the
// entry names at run time, the other runs the dump tool as a separate process on a file it has
// just saved. The second test needs dvisdump in the program folder and a shell that understands
// single quotes.
TEST(DesignLibraries, LoadByNameAndBindEveryEntry) {
  struct Lib {
    const char* name;
    std::vector<const char*> entries;
  } libs[] = {
      {"designcore", {DESIGNCORE_ENTRY_NAMES}},
      {"DESIGNCONN.DLL", {DESIGNCONN_ENTRY_NAMES}},
      {"libdesignvis.so", {DESIGNVIS_ENTRY_NAMES}},
  };
  // The three names differ in form on purpose of the check: a bare name, an upper-case DLL name
  // and a Linux file name must each lead to a library.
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
    // Corner a stays at z = 0 and b is raised to 1 below, giving the upright side edges of a unit
    // cube.
    e[i].a[0] = e[i].b[0] = c[i][0];
    e[i].a[1] = e[i].b[1] = c[i][1];
    e[i].b[2] = 1;
  }
  SLAP_GRUPPE g{4, e, 0, 0, {0, 0}, 0x33};
  lmobjtyp* obj = nullptr;
  ASSERT_NE(lmGenSlapsObj(1, &g, 0, nullptr, nullptr, &obj, nullptr), 0);
  // Names on disk are UTF-8; the library takes CP1250 platform texts.
  const std::string file = dir / "žluťoučká kostka.lmo";
  const std::string czech = "P\xF8\xED\x6Ci\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2";
  ASSERT_NE(lmSaveObj(obj, plat::Utf8ToSingleByte(1250, file).c_str(), czech.c_str()), 0);
  ASSERT_TRUE(dir.exists("žluťoučká kostka.lmo"));
  lmDelObj(&obj);
  const std::string tool = plat::NativePath(plat::ProgramFolder()) + "dvisdump";
  const std::string out = dir / "out.txt";
  // The single quotes keep the file name, which has a space, as one argument; the second argument
  // is the prefix of the three picture names.
  ASSERT_EQ(std::system((tool + " '" + file + "' '" + dir.path() + "/kůň' > '" + out + "'").c_str()), 0);
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("chunks: 5"), std::string::npos) << text;
  EXPECT_NE(text.find("faces"), std::string::npos) << text;
  EXPECT_NE(text.find("text: Příliš žluťoučký kůň"), std::string::npos) << text;
  EXPECT_TRUE(dir.exists("kůň_plan.png"));
  EXPECT_TRUE(dir.exists("kůň_elevation.png"));
  EXPECT_TRUE(dir.exists("kůň_axonometric.png"));
  // Four bytes of magic with no header behind them: the tool has to end with a non-zero status.
  dir.write("bad.lmo", "DVOF");
  EXPECT_NE(std::system((tool + " '" + dir.path() + "/bad.lmo' > /dev/null 2>&1").c_str()), 0);
}

}  // namespace
