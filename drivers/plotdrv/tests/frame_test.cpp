// Driver selection by name, the answers every driver shares, the caller's
// pen table, answer handles and the library as the program loads it.

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "drivers/plotdrv/frame.h"
#include "drivers/plotdrv/tests/support.h"

using plottest::Session;
using plottest::TempDir;

namespace {

// One row of answers a driver has to give. resolution and pens come back from kPlotQueryDevice in
// s.i[0] and s.i[1]; d3 to d5 come back from a describe call in s.i[3] to s.i[5].
struct Device {
  const char* name;
  const char* description;
  int16_t resolution, pens;
  // The defaults hold for the whole table except the two Numonics rows, which give 7, 2, 2
  // themselves.
  int16_t d3 = 7, d4 = 3, d5 = 0;
};

// Shared by HPGLL and PROTRACE, as kS is by HPGLS_F and HPGLS, so the description alone does not
// tell these drivers apart.
const char kL[] = "Hewlett Packard HP-GL. (Large \"D\" or \"E\" size)";
const char kS[] = "Hewlett Packard HP-GL. (Small \"A\" thru \"C\" size)";

// The texts are compared byte by byte. A \x escape takes in every hex digit after it, so \xFD must
// be followed by something like the bracket or comma here; an 8 directly behind it would become
// part of the escape. Rows are looked up by name, so their order does not matter to the tests.
const Device kDevices[] = {
    {"HPGLL_X", "Hewlett Packard HP-GL. (Large \"D\" or \"E\" size) XON/XOFF", 1016, 8},
    {"WDRIVER", "Windows Plotter Driver", 1016, 256},
    {"HPGLL", kL, 1016, 8},
    {"HPGLS_F", kS, 1016, 8},
    {"HPGLS_W", "Hewlett Packard HP-GL.(Small size wordprocessing)", 1016, 8},
    {"HPGLS", kS, 1016, 8},
    {"HPGL2D", "Hewlett Packard HP-GL/2 (nekomprimovan\xFD)", 1016, 256},
    {"HPGL2E", "Hewlett Packard HP-GL/2 (komprimovan\xFD)", 1016, 256},
    {"HPGL2F", "Hewlett Packard HP-GL/2 (nekomprimovan\xFD, 8 per)", 1016, 8},
    {"HPGLIII", "Hewlett Packard HP-GL. (LaserJet III version)", 1016, 256},
    {"HPGLIV", "Hewlett Packard HP-GL. (LaserJet IV version)", 1016, 256},
    {"HPRTL", "Hewlett Packard HP-GL/2 (GRAVENT)", 1016, 256},
    {"PS", "Postscript", 600, 256},
    {"EPS", "Encapsulated Postscript (EPS)", 600, 256},
    {"HPGLROLL", "Hewlett Packard HP-GL. Large, RollFeed", 1016, 8},
    {"COMPAQPM", "Compaq Pagemarq HP-GL.", 1016, 256},
    {"BENSON0", "Oce' Graphics Benson (Intelligence 0).", 508, 8},
    {"BENSON1", "Oce' Graphics Benson (Intelligence 1).", 508, 8},
    {"BENSON2", "Oce' Graphics Benson (Intelligence 2).", 508, 8},
    {"BENSON3", "Oce' Graphics Benson (Intelligence 3).", 508, 8},
    {"BENSON4", "Oce' Graphics Benson (Intelligence 4).", 508, 8},
    {"CALCOMPB", "Calcomp 104x. Big Block Size", 2032, 8},
    {"CALCOMP", "Calcomp 104x.", 2032, 8},
    {"CALELEC2", "Calcomp Electrostatics - Morvallen Werke", 1016, 8},
    {"CALELEC1", "Calcomp Electrostatics - ZEQ", 400, 8},
    {"CALELEC", "Calcomp Electrostatic.", 400, 8},
    {"ENTER", "Enter SP1000.", 1016, 8},
    {"HIMULTI", "Houston Instruments (DMP), multi pen.", 1000, 14},
    {"HISINGLE", "Houston Instruments (DMP), single pen.", 1000, 1},
    {"MUTOH", "Mutoh Rollpaper", 1016, 8},
    {"NUMON", "Numonics.", 254, 4, 7, 2, 2},
    {"NUM1PEN", "Numonics.", 254, 1, 7, 2, 2},
    {"PROTRACE", kL, 1016, 8},
    {"RIKADENK", "Rikadenki Thermomaschine", 400, 8},
    {"VERSATEC", "Xerox Versatec Electrostatics (monocrome)", 400, 8},
    {"VERSATE2", "Xerox Versatec Electrostatics (monocrome 200dpi)", 200, 8},
    {"VERSATE4", "Xerox Versatec Electrostatics (monocrome 400dpi)", 400, 8},
};

TEST(PlotdrvDevices, QueryAndDescribe) {
  // Without this a row lost from the table would only shorten the loop and go unnoticed.
  ASSERT_EQ(std::size(kDevices), 37u);
  for (const Device& d : kDevices) {
    Session s(d.name);
    // A planted value: the 0 expected below then proves that the call wrote the field.
    s.rec.s.i[2] = 99;
    s.call(kPlotQueryDevice);
    EXPECT_EQ(s.rec.s.i[0], d.resolution) << d.name;
    EXPECT_EQ(s.rec.s.i[1], d.pens) << d.name;
    EXPECT_EQ(s.rec.s.i[2], 0) << d.name;
    // Describing answers with a text but leaves s.i[0] alone, unlike the drawing commands, which
    // put the length of their answer there. s.i[2] is planted again because the query has just
    // cleared it.
    s.rec.s.i[0] = 4321;
    s.rec.s.i[2] = 99;
    EXPECT_EQ(s.describe(), d.description) << d.name;
    EXPECT_EQ(s.rec.code, 0) << d.name;
    EXPECT_EQ(s.rec.s.i[0], 4321) << d.name << ": the count stays";
    EXPECT_EQ(s.rec.s.i[2], 0) << d.name;
    EXPECT_EQ(s.rec.s.i[3], d.d3) << d.name;
    EXPECT_EQ(s.rec.s.i[4], d.d4) << d.name;
    EXPECT_EQ(s.rec.s.i[5], d.d5) << d.name;
  }
}

// A driver is chosen when the given name begins with the driver's name. "PSX" and "PS" with blanks
// therefore give PS, while "HPGL" and "P" give none because they are shorter than the names they
// resemble. Where two names fit, the longer one has to win: "calelec1" must reach CALELEC1, though
// CALELEC fits as well, and "CALELEC9" falls back to CALELEC.
TEST(PlotdrvSelection, NamesMatchByPrefixWithoutCase) {
  struct Case {
    std::string name;
    const char* description;  // null: no driver
  };
  const Case cases[] = {
      {"ps", "Postscript"},
      {"PSX", "Postscript"},
      {"PS      ", "Postscript"},
      {"EPS", "Encapsulated Postscript (EPS)"},
      {"eps", "Encapsulated Postscript (EPS)"},
      {"HPGL", nullptr},
      {"", nullptr},
      {"P", nullptr},
      {"CALELEC9", "Calcomp Electrostatic."},
      {"calelec1", "Calcomp Electrostatics - ZEQ"},
      {"CALCOMPBX", "Calcomp 104x. Big Block Size"},
      {"HPGL2DX", "Hewlett Packard HP-GL/2 (nekomprimovan\xFD)"},
      {"hpgll_x", "Hewlett Packard HP-GL. (Large \"D\" or \"E\" size) XON/XOFF"},
      {"HPGLLX", kL},
  };
  for (const Case& c : cases) {
    Session s(c.name);
    // SelectDriver takes a length byte followed by the characters, so "ps" goes in as 2, 'p', 's'.
    // The temporary string lives until the end of the whole expression, which is long enough
    // because only the comparison with null is kept.
    EXPECT_EQ(plotdrv::SelectDriver(reinterpret_cast<const uint8_t*>(
                  (std::string(1, char(c.name.size())) + c.name).c_str())) != nullptr,
              c.description != nullptr)
        << c.name;
    if (c.description) {
      EXPECT_EQ(s.describe(), c.description) << c.name;
    }
  }
}

TEST(PlotdrvSelection, LengthByteAbove127SelectsNothing) {
  uint8_t name[256];
  // 200 is -56 when read as a signed byte. The characters do begin with PS, so only the length can
  // be the reason for refusing the name. Filling all 255 places keeps 200 characters inside the
  // array.
  name[0] = 200;
  std::memset(name + 1, 'P', 255);
  name[1] = 'P';
  name[2] = 'S';
  EXPECT_EQ(plotdrv::SelectDriver(name), nullptr);
  TPlotCallRec rec{};
  rec.code = kPlotInit;
  // Planted, so that the 0 below must come from the call, which answers as finished even without a
  // driver.
  rec.s.i[0] = 1;
  callDevice(&rec, name, "");
  EXPECT_EQ(rec.code, 0);
  EXPECT_EQ(rec.s.i[0], 0);
}

// Codes without a meaning answer nothing and leave the rest of the record.
TEST(PlotdrvCommands, UnusedCodesChangeNothingElse) {
  for (const Device& d : kDevices) {
    if (std::string(d.name) == "WDRIVER") continue;  // traces them as "ERROR"
    // Each code gets a fresh Session, so one call cannot influence the next.
    for (int16_t code : {2, 3, 4, 11, 16, 99, -3}) {
      Session s(d.name);
      TPlotCallRec before{};
      // Gives neighbouring bytes different values (1, 8, 15, ...), so a field that is cleared,
      // overwritten or shifted shows up in the comparison with the untouched copy.
      for (size_t k = 0; k < sizeof before; ++k) reinterpret_cast<uint8_t*>(&before)[k] = uint8_t(k * 7 + 1);
      s.rec = before;
      s.rec.code = code;
      // Room for the length byte and 15 characters; the longest names in the table have 8.
      uint8_t name[16];
      name[0] = uint8_t(std::strlen(d.name));
      std::memcpy(name + 1, d.name, name[0]);
      // Called directly, so that the record goes in exactly as patterned, with only the code
      // replaced.
      callDevice(&s.rec, name, "");
      EXPECT_EQ(s.rec.code, 0) << d.name << " " << code;
      EXPECT_EQ(s.rec.s.i[0], 0) << d.name << " " << code;
      // The 62 bytes after s.i[0] are the 31 16-bit fields from s.i[1] on.
      EXPECT_EQ(std::memcmp(&s.rec.s.i[1], &before.s.i[1], 62), 0) << d.name << " " << code;
      // These two drivers clear the answer handle even for a code they do not use; the others
      // leave the old handle value in place.
      bool nulls = std::string(d.name) == "CALELEC1" || std::string(d.name) == "CALELEC2";
      EXPECT_EQ(s.rec.text, nulls ? 0u : before.text) << d.name << " " << code;
    }
  }
}

TEST(PlotdrvCommands, FillingOnBensonSendsNothingWithPenUp) {
  Session s("BENSON2");
  s.init(100, 100);
  // Set by hand, so the case does not depend on the pen state that init leaves behind.
  s.penUp = true;
  EXPECT_EQ(s.call(kPlotStartFilling), "");
  EXPECT_EQ(s.rec.s.i[0], 0);
}

// Pen up and down send nothing: an empty answer of its own on Benson and
// Numonics, no answer text at all on Versatec.
TEST(PlotdrvCommands, PenUpAndDownSendNothing) {
  for (const char* name : {"BENSON2", "NUMON", "VERSATEC"}) {
    Session s(name);
    s.init(100, 100);
    for (int16_t code : {kPlotPenDown, kPlotPenUp}) {
      EXPECT_EQ(s.call(code), "") << name;
      EXPECT_EQ(s.rec.s.i[0], 0) << name;
      // An empty string from call() does not show whether there was an empty answer or none, so
      // the handle is looked up itself: null is expected for Versatec only.
      EXPECT_EQ(deviceText(s.rec.text) != nullptr, std::string(name) != "VERSATEC") << name << " " << code;
    }
  }
}

TEST(PlotdrvHandles, StaleHandleGivesNull) {
  Session s("HPGLS");
  s.init(100, 100);
  // Only the number is kept. It stands for this one answer and stops resolving as soon as the next
  // call, the move below, has produced its own.
  uint32_t first = s.rec.text;
  ASSERT_NE(deviceText(first), nullptr);
  s.move(1, 2);
  EXPECT_EQ(deviceText(first), nullptr);
  EXPECT_NE(deviceText(s.rec.text), nullptr);
  EXPECT_EQ(deviceText(0), nullptr);
  // The answer ends with a zero byte.
  EXPECT_EQ(deviceText(s.rec.text)[s.rec.s.i[0]], 0);
}

TEST(PlotdrvHandles, UnknownDriverAnswersDone) {
  Session s("NOSUCH");
  // Planted, to show that the count is reset although no driver takes the call.
  s.rec.s.i[0] = 5;
  s.call(kPlotInit);
  EXPECT_EQ(s.rec.code, 0);
  EXPECT_EQ(s.rec.s.i[0], 0);
}

// ---- the caller's pen table ----------------------------------------------

class PlotdrvPenTable : public ::testing::Test {
 protected:
  // Loads a pen file the way a driver's Init does, through a call.
  void Load(const std::string& path) {
    // The length byte 7 comes first, then the name without a closing zero.
    uint8_t name[] = {7, 'W', 'D', 'R', 'I', 'V', 'E', 'R'};
    TPlotCallRec rec{};
    rec.code = kPlotInit;
    callDevice(&rec, name, path.c_str());
  }
  // A new folder for each test, since the framework builds a new fixture object each time.
  // g_penTable is global, though, and outlives the test, so each test loads its own file before it
  // looks.
  TempDir dir;
};

TEST_F(PlotdrvPenTable, LastLineWithoutLineFeedIsNotCounted) {
  Load(dir.write("temp.pen", "001 a\n002 b\r\n003 c"));
  EXPECT_TRUE(plotdrv::g_penTable.loaded);
  EXPECT_EQ(plotdrv::g_penTable.count, 2);
  // FindPen gives the row, counted from 1, and 0 when there is no such pen. Pen 3 stands on the
  // line without a line feed and so is not found.
  EXPECT_EQ(plotdrv::FindPen(2), 2);
  EXPECT_EQ(plotdrv::FindPen(3), 0);
  EXPECT_STREQ(plotdrv::g_penTable.rec[2], "002 b");  // CR dropped
}

TEST_F(PlotdrvPenTable, PenNumberFromFirstThreeCharacters) {
  // The number may be padded with blanks or zeros. Pen 7 is there twice and the first row wins;
  // pen 12 is in row 3. Asking for pen 0 gives 0, the same as not found.
  Load(dir.write("temp.pen", "  7 x\n007 y\n 12 z\n"));
  EXPECT_EQ(plotdrv::PenNumberOf(plotdrv::g_penTable.rec[1]), 7);
  EXPECT_EQ(plotdrv::PenNumberOf(plotdrv::g_penTable.rec[2]), 7);
  EXPECT_EQ(plotdrv::FindPen(7), 1);
  EXPECT_EQ(plotdrv::FindPen(12), 3);
  EXPECT_EQ(plotdrv::FindPen(0), 0);
}

TEST_F(PlotdrvPenTable, ControlAndHighBytesAreDropped) {
  // The 11 bytes include the line feed. Tab, 0x01, 0xC3 and 0xA9 go; the blank stays, which leaves
  // "001 qr".
  Load(dir.write("temp.pen", std::string("001\t\x01 q\xC3\xA9r\n", 11)));
  EXPECT_STREQ(plotdrv::g_penTable.rec[1], "001 qr");
}

TEST_F(PlotdrvPenTable, LongLinesKeepTheirFirst31Characters) {
  // The readable part is 28 characters long, so three of the 400 x's are kept. The rest of the
  // line must not spill into a row of its own: the count stays 3 and "005 b" is row 3.
  std::string longLine = "004  0.25 001 002 003 1 1 10" + std::string(400, 'x');
  Load(dir.write("temp.pen", "001 a\n" + longLine + "\n005 b\n"));
  EXPECT_EQ(plotdrv::g_penTable.count, 3);
  EXPECT_EQ(std::strlen(plotdrv::g_penTable.rec[2]), 31u);
  EXPECT_EQ(std::string(plotdrv::g_penTable.rec[2]), longLine.substr(0, 31));
  EXPECT_STREQ(plotdrv::g_penTable.rec[3], "005 b");
}

TEST_F(PlotdrvPenTable, LinesAfterThe255thAreNotStored) {
  std::string text;
  // Adding 1000 and cutting the first digit pads to three places: 7 becomes "1007" and then "007".
  for (int k = 1; k <= 300; ++k) text += std::to_string(1000 + k).substr(1) + "  0.25\n";
  Load(dir.write("temp.pen", text));
  EXPECT_EQ(plotdrv::g_penTable.count, 255);
  EXPECT_EQ(plotdrv::FindPen(255), 255);
  EXPECT_EQ(plotdrv::FindPen(256), 0);
  EXPECT_EQ(plotdrv::FindPen(300), 0);
}

TEST_F(PlotdrvPenTable, MissingFileLeavesTableAsItWas) {
  Load(dir.write("temp.pen", "001 a\n"));
  ASSERT_TRUE(plotdrv::g_penTable.loaded);
  // A file that cannot be opened must not empty the table: pen 1 from the first load is still
  // found.
  Load(dir.file("none.pen"));
  EXPECT_TRUE(plotdrv::g_penTable.loaded);
  EXPECT_EQ(plotdrv::FindPen(1), 1);
}

// A path longer than the 511 characters the library keeps is not cut (the
// cut path here names another, existing file): no pen table is read.
TEST_F(PlotdrvPenTable, OverlongPathIsNotCut) {
  dir.write("temp.pen", "001  0.35 255 000 000 1 4 99\n");
  // "/." steps make a 511-character name of the file.
  size_t rem = 511 - dir.path().size() - std::strlen("/temp.pen");
  // "/." adds two characters without changing the folder it leads to, and an odd remainder is made
  // up by one extra slash. With 7 to fill, that is "/" and three times "/.". The folder's own path
  // must be short enough to leave room for "/temp.pen".
  std::string steps = rem % 2 ? "/" : "";
  for (size_t k = 0; k < rem / 2; ++k) steps += "/.";
  std::string p = dir.path() + steps + "/temp.pen";
  ASSERT_EQ(p.size(), 511u);
  // Makes sure that the system itself opens the long name, so a failure further down belongs to
  // the library.
  ASSERT_EQ(::access(p.c_str(), R_OK), 0);
  // Its first 511 characters are the name of the existing file, so cutting it would give pen 1 the
  // red look from that file.
  std::string longer = p + "-and-then-some";
  Session ok("WDRIVER", p);
  ok.init(100, 100);
  EXPECT_EQ(ok.pen(1), "NewPen 1,255,0,0, 0.35");  // 511 characters still fit
  ok.close();
  Session cut("WDRIVER", longer);
  cut.init(100, 100);
  // The default look, black and 0.25, although the session before read pen 1 from the file.
  EXPECT_EQ(cut.pen(1), "NewPen 1,0,0,0 0.25");
}

TEST_F(PlotdrvPenTable, BackslashesInThePathAreFolderSeparators) {
  dir.write("temp.pen", "001  0.35 255 000 000 1 4 99\n");
  // On this platform a backslash is an ordinary character in a file name, so the file is found
  // only if the driver turns it into a slash.
  std::string p = dir.path() + "\\temp.pen";
  Session s("WDRIVER", p);
  s.init(100, 100);
  EXPECT_EQ(s.pen(1), "NewPen 1,255,0,0, 0.35");
}

// ---- the drivers' own pen files --------------------------------------------

class PlotdrvOwnPenFiles : public ::testing::Test {
 protected:
  // The current folder belongs to the whole process; without remembering it here and going back in
  // TearDown, later tests would run in a folder made for this one.
  void SetUp() override {
    char buf[4096];
    ASSERT_NE(::getcwd(buf, sizeof buf), nullptr);
    oldCwd_ = buf;
  }
  void TearDown() override { ASSERT_EQ(::chdir(oldCwd_.c_str()), 0); }
  std::string oldCwd_;
};

TEST_F(PlotdrvOwnPenFiles, ReadFromThePenFileFolderNeverTheCurrentFolder) {
  // The pens folder holds the file that should be read; the cwd folder holds decoys with the names
  // the drivers look for.
  TempDir pens, cwd;
  pens.write("PS.PEN", "042  0.25 1.0 0.0 0.0 1 1 10\n");  // found without regard to case
  cwd.write("ps.pen", "043  0.25 0.0 1.0 0.0 1 1 10\n");
  cwd.write("versatec.pen", "1\n2\n3\n");
  ASSERT_EQ(::chdir(cwd.path().c_str()), 0);

  // No temp.pen is written here: the path only tells the driver in which folder its own pen file
  // lies.
  Session ps("PS", pens.file("temp.pen"));
  ps.init(1000, 1000);
  EXPECT_EQ(ps.pen(42), "0.70 w\r\n1.0 0.0 0.0 rgb\r\n1 c\r\n1 j\r\n10 ml\r\n");
  // Pen 43 is defined only in the decoy, so an answer here would mean that the current folder was
  // searched.
  EXPECT_EQ(ps.pen(43), "");
  ps.close();

  Session v("VERSATEC", pens.file("temp.pen"));
  v.init(1000, 1000);
  // The pens folder has no versatec.pen, so pen 1 stays without an answer in spite of the decoy.
  EXPECT_EQ(v.pen(1), "");
  v.close();
}

// ---- the library as the program loads it -----------------------------------

TEST(PlotdrvLibrary, LoadsAndBindsItsEntries) {
  char exe[4096];
  // readlink does not end its result with a zero, so one byte is held back and the zero is set by
  // hand.
  ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(n, 0);
  exe[n] = 0;
  std::string folder(exe);
  // Keeps the slash: "/a/b/test" becomes "/a/b/". With a slash in the name, dlopen opens that very
  // file and does not search the library folders.
  folder.resize(folder.rfind('/') + 1);
  // RTLD_NOW resolves the functions at once, so a missing one fails here and not at its first
  // call.
  void* lib = ::dlopen((folder + kPlotDrvLibrary).c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << ::dlerror();
  for (const PlotDrvEntry& e : kPlotDrvEntries) EXPECT_NE(::dlsym(lib, e.name), nullptr) << e.name;
  auto call = reinterpret_cast<PFN_callDevice>(::dlsym(lib, "callDevice"));
  auto text = reinterpret_cast<PFN_deviceText>(::dlsym(lib, "deviceText"));
  ASSERT_TRUE(call && text);
  EXPECT_EQ(::dlsym(lib, "SelectDriver"), nullptr);  // internals stay hidden
  const uint8_t name[] = {5, 'H', 'P', 'G', 'L', 'S'};
  TPlotCallRec rec{};
  rec.code = kPlotQueryDevice;
  call(&rec, name, "");
  EXPECT_EQ(rec.s.i[0], 1016);
  rec.code = kPlotMove;
  // A move takes its target from s.l[3] and s.l[4]. HPGLS does not shift the origin, so 12 and -3
  // appear unchanged in the answer.
  rec.s.l[3] = 12;
  rec.s.l[4] = -3;
  call(&rec, name, "");
  // Has to hold before the next check, which reads exactly 8 bytes from the answer.
  ASSERT_EQ(rec.s.i[0], 8);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(text(rec.text)), 8), "PA12,-3;");
  ::dlclose(lib);
}

}  // namespace
