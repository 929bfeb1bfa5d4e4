// The office link against a stand-in office-link library: nothing happens
// without the program, the start-up answers, a library lacking an entry is
// refused, and the notices in their order.
#include "app/shell/officelink.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "kernel/base/instance.h"
#include "kernel/base/strings.h"
#include "platform/sys/dynlib.h"
#include "platform/ui/msgbox.h"

namespace {

std::vector<std::string> gBoxes;
int gAnswer = plat::IDYES;
// Stands in for the message box: it records the text and answers at once with gAnswer, so a test
// can count the boxes and choose the reply.
int Box(const std::string& t, const std::string&, unsigned) {
  gBoxes.push_back(t);
  return gAnswer;
}

class OfficeLinkTest : public testing::Test {
 protected:
  void SetUp() override {
    // One folder per test: ctest runs the tests of this file side by side.
    dir_ = std::filesystem::path(testing::TempDir()) /
           ("officelink-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_ / "program");
    // Moves the user's configuration into the test's own folder, and must be set before Install
    // writes its registry key.
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    gBoxes.clear();
    gAnswer = plat::IDYES;
    old_ = plat::SetMessageBoxHandler(&Box);
    // Static, so the table stays valid after SetUp returns. The first %s takes the entry's name,
    // which the test of the incomplete library looks for.
    static const TResourceString texts[] = {{2015, "Funkce \"%s\" v \"%s\" nebyla nalezena."}};
    RegisterResourceStrings(texts, 1);
    // The test holds a handle of its own, which keeps the library and its log available after
    // OfficeLinkUnload has released the link's handle.
    lib_ = plat::LoadLibrary(DllPathFor("officestandin.dll"));
    ASSERT_TRUE(lib_);
    plat::GetProc<void (*)()>(lib_, "OfficeStandinReset")();
    // The record is reset before the two names are set, as the reset would wipe them.
    OfficeLink() = TOfficeLink{};
    OfficeLink().library = "officestandin.dll";
    OfficeLink().installKey = "OfficeStandinTest";
    unsetenv("OFFICE_STANDIN_INIT");
  }
  void TearDown() override {
    // Unloads while the link's record still describes the loaded library; the reset on the next
    // line would lose that.
    OfficeLinkUnload();
    OfficeLink() = TOfficeLink{};
    plat::FreeLibrary(lib_);
    plat::SetMessageBoxHandler(old_);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("OFFICE_STANDIN_INIT");
    std::filesystem::remove_all(dir_);
  }
  // Makes the office program look installed: an empty file with its name is enough, together with
  // a Path value under the key that installKey names.
  void Install() {
    std::ofstream(dir_ / "program" / "ZazoziVozera.exe") << "";
    TQXRegistry reg(plat::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey("Software\\OfficeStandinTest", true));
    ASSERT_TRUE(reg.WriteString("Path", (dir_ / "program").string()));
  }
  std::string Log() { return plat::GetProc<const char* (*)()>(lib_, "OfficeStandinLog")(); }

  std::filesystem::path dir_;
  plat::LibHandle lib_ = nullptr;
  plat::MessageBoxHandler old_ = nullptr;
};

TEST_F(OfficeLinkTest, WithoutTheOfficeProgramNothingIsCalled) {
  EXPECT_TRUE(OfficeLinkStartup("/home/", "/p26/"));
  EXPECT_EQ(OfficeLink().state, 0);
  EXPECT_FALSE(OfficeLink().binding);
  OfficeLinkDrawingSaved("C:\\dum", "C:\\dum.VX6", 1);
  EXPECT_EQ(Log(), "");
  EXPECT_TRUE(gBoxes.empty());
  // Second half: the program is now found but its library is not, which must be just as silent as
  // a missing program.
  OfficeLink().library = "officenowhere.dll";
  Install();
  EXPECT_TRUE(OfficeLinkStartup("/home/", "/p26/"));
  EXPECT_EQ(OfficeLink().state, 0);  // no library: off without a message
  EXPECT_TRUE(gBoxes.empty());
}

TEST_F(OfficeLinkTest, StartUpAnswers) {
  Install();
  // Answer 1 alone leaves the link active. With -1 a box asks and the reply decides whether the
  // start goes on; -3 shows a box and goes on, -2 stops without one, and the unlisted 7 goes on
  // silently with the link off.
  const struct {
    const char* init;
    int answer;
    bool continues;
    size_t boxes;
  } cases[] = {{"1", plat::IDYES, true, 0}, {"-1", plat::IDYES, true, 1}, {"-1", plat::IDNO, false, 1},
               {"-3", plat::IDYES, true, 1}, {"-2", plat::IDYES, false, 0}, {"7", plat::IDYES, true, 0}};
  for (const auto& c : cases) {
    gBoxes.clear();
    gAnswer = c.answer;
    setenv("OFFICE_STANDIN_INIT", c.init, 1);
    EXPECT_EQ(OfficeLinkStartup("/home/", "/p26/"), c.continues) << c.init;
    EXPECT_EQ(gBoxes.size(), c.boxes) << c.init;
    EXPECT_EQ(OfficeLinkActive(), std::string(c.init) == "1") << c.init;
    // Unloads so that the next case starts afresh instead of meeting a link that is already up.
    OfficeLinkUnload();
  }
  EXPECT_NE(Log().find("Init /home/ /p26/"), std::string::npos);
}

TEST_F(OfficeLinkTest, ALibraryLackingAnEntryIsRefused) {
  Install();
  OfficeLink().library = "officestandin_partial.dll";
  EXPECT_TRUE(OfficeLinkStartup("/home/", "/p26/"));
  // A missing entry switches the link off with state -4 and one box naming that entry, yet the
  // start-up itself still answers true.
  EXPECT_EQ(OfficeLink().state, -4);
  ASSERT_EQ(gBoxes.size(), 1u);
  EXPECT_NE(gBoxes[0].find("Send_Info_DWFFile"), std::string::npos);
  OfficeLinkExported("C:\\dum", "C:\\dum.DWF");
  EXPECT_EQ(Log(), "");
}

TEST_F(OfficeLinkTest, NoticesInTheirOrder) {
  Install();
  ASSERT_TRUE(OfficeLinkStartup("/home/", "/p26/"));
  ASSERT_TRUE(OfficeLinkActive());
  // Clears the log after the start-up, so that the comparison below begins with the first notice
  // and not with the Init line.
  plat::GetProc<void (*)()>(lib_, "OfficeStandinReset")();
  OfficeLinkNewDrawing("C:\\projekty\\novy", "novy", true);
  // drawingFile keeps its length in byte 0 and the text from byte 1. The extension is added to the
  // name passed in, which makes the length 20 here.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(OfficeLink().drawingFile + 1), OfficeLink().drawingFile[0]),
            "C:\\projekty\\novy.VX6");
  OfficeLinkQueueImport("plan.dxf");
  // The % separates two layer files, which arrive in one notice as a.LY6 [b.LY6].
  OfficeLinkQueueImport("a.LY6%b.LY6");
  OfficeLinkQueueImport("foto.jpg");
  // A text file is no import the link reports, so the expected log has no line for it.
  OfficeLinkQueueImport("readme.txt");
  OfficeLinkQueueXref("okno.VX6", 1);
  OfficeLinkDrawingSaved("C:\\projekty\\novy", "C:\\projekty\\novy.VX6", 1);
  // The second save adds just its own DrawingFile line, which shows that the queued imports and
  // the reference are sent once and not repeated.
  OfficeLinkDrawingSaved("C:\\projekty\\novy", "C:\\projekty\\novy.VX6", 1);
  OfficeLinkExported("C:\\projekty\\novy", "C:\\out\\novy.DWF");
  OfficeLinkPlotted("C:\\projekty\\novy", false, "Tisk z novy");
  EXPECT_EQ(Log(),
            "NewDrawingFile C:\\projekty\\novy.VX6\n"
            "DXFFile C:\\projekty\\novy PRJ-Kůň plan.dxf 0\n"
            "LayerFile C:\\projekty\\novy PRJ-Kůň a.LY6 [b.LY6] 0\n"
            "ImageFile C:\\projekty\\novy PRJ-Kůň foto.jpg 0\n"
            "XRef C:\\projekty\\novy PRJ-Kůň okno.VX6 1\n"
            "DrawingFile C:\\projekty\\novy.VX6 1\n"
            "DrawingFile C:\\projekty\\novy.VX6 1\n"
            "DWFFile C:\\projekty\\novy PRJ-Kůň C:\\out\\novy.DWF\n"
            "PlotFile 0 C:\\projekty\\novy PRJ-Kůň Tisk z novy\n");
}

}  // namespace
