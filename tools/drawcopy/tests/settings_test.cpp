// The checks of the drawing settings blocks on a drawing the program wrote:
// read through the drawing-file library, damaged field by field, repaired.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include "libs/drawdir/include/drawdir.h"
#include "libs/drawdir/tests/interop/libdb_fixture.h"
#include "libs/vxformat/le.h"
#include "libs/vxformat/settings.h"
#include "tools/drawcopy/engine/repair.h"
#include "tools/drawcopy/tests/testsupport.h"

namespace fs = std::filesystem;
using namespace drawcopy;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class SettingsChecks : public LibDbTest {
 protected:
  void SetUp() override {
    LibDbTest::SetUp();
    NewDrawing("plan");
    const int32_t f = VXOpenVx3(PathOf("plan.vx6").c_str(), 3);
    ASSERT_GE(f, 0);
    ASSERT_TRUE(VXGetVx3VoxtVar(&v1, &v2, f));
    VXCloseVx3(f);
  }
  // Where a named field (element k of repeat r) lies in the blocks' records.
  uint8_t* At(const char* name, int r = 0, int k = 0) {
    const TSettingName* s = SettingByName(name);
    EXPECT_NE(s, nullptr) << name;
    if (!s) return v1.bytes;
    const TFieldTable& t = s->block == 1 ? kSettingsBlock1 : kSettingsBlock2;
    const int at = FileToRecordOffset(t, s->at + r * s->stride + k * FieldTypeSize(s->type));
    EXPECT_GE(at, 0) << name;
    return (s->block == 1 ? v1.bytes : v2.bytes) + at;
  }
  // Runs the checks with a log at level 9; the log's text.
  std::string Check() {
    const fs::path path = dir_ / "settings.err";
    fs::remove(path);  // a log goes on from an older one of the same name
    CopyLog log{Messages(), nullptr};
    log.Start(path.string(), 9);
    Repair fix{log, Limits::Default()};
    fix.Settings(v1, v2);
    log.Close();
    return ReadText(path);
  }
  VXVoxtVar1 v1;
  VXVoxtVar2 v2;
};

}  // namespace

// Repaired once, a drawing of the program checks clean: the repairs hold,
// and the fields the program owns keep its values.
TEST_F(SettingsChecks, ADrawingOfTheProgramChecksCleanOnceRepaired) {
  const int16_t dpi = GetLeI16(At("PIXPLTDPI"));
  EXPECT_EQ(dpi, 300);
  EXPECT_EQ(Check(), "") << "a new drawing of the program needs no repair";
  EXPECT_EQ(GetLeI16(At("NUMSIDES")), 3);
  EXPECT_EQ(GetLeI16(At("CIRCLDIV1")), 3);
  EXPECT_EQ(GetLeI16(At("HILITE_COLOR")), 1);
  // The dimension defaults of a new drawing are good values.
  EXPECT_EQ(GetLeF32(At("DIMEXO1")), 192.0f);
  EXPECT_EQ(GetLeF32(At("DIMASZ")), 0.5f);
  EXPECT_EQ(Check(), "");
  EXPECT_EQ(GetLeI16(At("PIXPLTDPI")), dpi);
}

// One damaged field at a time: the value it gets and the log line.
TEST_F(SettingsChecks, EachDamagedFieldIsRepairedAndLogged) {
  Check();  // the drawing's own out-of-range zeros first
  const VXVoxtVar1 clean1 = v1;
  const VXVoxtVar2 clean2 = v2;
  enum Kind { Short, Float };
  struct Case {
    const char* name;
    int repeat, element;
    Kind kind;
    float bad, good;
    const char* line;
  } cases[] = {
      {"STRTYPE", 0, 0, Short, 3, 2, "(Proměnné výkresu 1 (STRTYPE)) 3 Celé číslo neplatné (opraveno)"},
      {"BOXCLR", 0, 0, Short, -1, 0, "(Proměnné výkresu 1 (BOXCLR)) -1 Celé"},
      {"DIMCEN", 0, 0, Float, 1.0e12f, 1.0f, "(Proměnné výkresu 1 (DIMCEN)/-) 1e+12 Reálné číslo neplatné"},
      {"HTCHORG", 0, 2, Float, kNaN, 1.0f, "(Proměnné výkresu 1 (HTCHORG)/Hodnota Z) nan Reálné"},
      {"SYM_ROT", 0, 0, Float, 20.0f, 1.150444f, "(Proměnné výkresu 1 (SYM_ROT)/-) 20 Úhel neplatný"},
      {"NUMDIVS", 0, 0, Short, 1001, 1000, "(Proměnné výkresu 1 (NUMDIVS)) 1001 "},
      {"HATCHMODE", 0, 0, Short, 5, 4, "(Proměnné výkresu 1 (HATCHMODE)) 5 "},
      {"BASEZ", 0, 0, Float, -1.0e12f, -1.0f, "(Proměnné výkresu 1 (BASEZ)/-) -1e+12 "},
      {"SNAPANGS", 0, 0, Short, 73, 72, "(Proměnné výkresu 1 (SNAPANGS)) 73 "},
      {"TXTASPT", 0, 0, Float, 1.0e-13f, 0.0f, "(Proměnné výkresu 1 (TXTASPT)/-) 1e-13 Reálné číslo nepřesné"},
      {"F_DELAY", 0, 0, Short, 1501, 1500, "(Proměnné výkresu 1 (F_DELAY)) 1501 "},
      {"SAVEVIEW_XR", 9, 0, Float, kNaN, 1.0f, "(Proměnné výkresu 1 (SAVEVIEW_XR)/-) nan "},
      {"SAVEVIEW_SCALEI", 4, 0, Short, 19, 0, "(Proměnné výkresu 1 (SAVEVIEW_SCALEI)) 19 "},  // up to NUM_SCALES 0
      {"PLT_PAPERSIZE", 0, 0, Short, -2, -1, "(Proměnné výkresu 1 (PLT_PAPERSIZE)) -2 "},
      {"HILITE_WIDTH", 0, 0, Short, 101, 100, "(Proměnné výkresu 1 (HILITE_WIDTH)) 101 "},
      {"ROTPLOT_CENT", 0, 1, Float, 1.0e12f, 1.0f, "(Proměnné výkresu 1 (ROTPLOT_CENT)/Hodnota Y) 1e+12 "},
      {"LASTROTPT", 0, 0, Float, kNaN, 1.0f, "(Proměnné výkresu 1 (LASTROTPT)/Hodnota X) nan "},
      {"DL_FACT", 0, 0, Short, 5, 4, "(Proměnné výkresu 1 (DL_FACT)) 5 "},
      {"CALIBRANG", 0, 0, Float, 2.0e5f, 0.0f, "(Proměnné výkresu 1 (CALIBRANG)/-) 200000 Úhel"},
      {"POLYCUTCOLOR", 0, 0, Short, 256, 255, "(Proměnné výkresu 1 (POLYCUTCOLOR)) 256 "},
      {"VIEWMODE", 0, 0, Short, 9, 8, "(Proměnné výkresu 2 (VIEWMODE)) 9 "},
      {"MINDIVS", 0, 0, Short, 37, 36, "(Proměnné výkresu 2 (MINDIVS)) 37 "},
      {"CYLBANG", 0, 0, Float, -20.0f, -1.150444f, "(Proměnné výkresu 2 (CYLBANG)/-) -20 Úhel"},
      {"ROTCTR", 0, 1, Float, kNaN, 1.0f, "(Proměnné výkresu 2 (ROTCTR)/Hodnota Y) nan "},
      {"HIDETYPE", 0, 0, Short, 206, 205, "(Proměnné výkresu 2 (HIDETYPE)) 206 "},
      {"CLIPMAX", 0, 2, Float, 1.0e12f, 1.0f, "(Proměnné výkresu 2 (CLIPMAX)/Hodnota Z) 1e+12 "},
      {"STRMODE", 0, 0, Short, 3, 2, "(Proměnné výkresu 2 (STRMODE)) 3 "},
      {"HITHER", 0, 0, Float, kNaN, 1.0f, "(Proměnné výkresu 2 (HITHER)/-) nan "},
      {"PERSCMAT", 0, 15, Float, 1.0e12f, 1.0f, "(Proměnné výkresu 2 (PERSCMAT)/-) 1e+12 "},
      {"EDGETYPE", 0, 0, Short, 4, 3, "(Proměnné výkresu 2 (EDGETYPE)) 4 "},
      {"MIRROR_Y2", 0, 0, Float, -1.0e12f, -1.0f, "(Proměnné výkresu 2 (MIRROR_Y2)/-) -1e+12 "},
      {"PIXCOLORS", 5, 0, Short, 300, 255, "(Proměnné výkresu 2 (PIXCOLORS)) 300 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    v1 = clean1;
    v2 = clean2;
    uint8_t* p = At(c.name, c.repeat, c.element);
    if (c.kind == Short)
      PutLeI16(p, int16_t(c.bad));
    else
      PutLeF32(p, c.bad);
    const std::string log = Check();
    EXPECT_NE(log.find(std::string("Chyba VXP hlavičky  : ") + c.line), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    if (c.kind == Short)
      EXPECT_EQ(GetLeI16(p), int16_t(c.good));
    else
      EXPECT_NEAR(GetLeF32(p), c.good, 1e-5);
    // Nothing else changed.
    const int width = c.kind == Short ? 2 : 4;
    const bool first = SettingByName(c.name)->block == 1;
    const std::ptrdiff_t off = p - (first ? v1.bytes : v2.bytes);
    std::memcpy(p, (first ? clean1.bytes : clean2.bytes) + off, width);
    EXPECT_EQ(std::memcmp(v1.bytes, clean1.bytes, sizeof v1.bytes), 0);
    EXPECT_EQ(std::memcmp(v2.bytes, clean2.bytes, sizeof v2.bytes), 0);
  }
}

// The saved views' and the plot's scale indices go up to NUM_SCALES as it
// stands after its own check.
TEST_F(SettingsChecks, ScaleIndicesGoUpToTheCheckedNumberOfScales) {
  PutLeI16(At("NUM_SCALES"), 25);
  PutLeI16(At("SAVEVIEW_SCALEI", 3), 18);
  PutLeI16(At("PLT_SCALEI"), 19);
  Check();
  EXPECT_EQ(GetLeI16(At("NUM_SCALES")), 18);
  EXPECT_EQ(GetLeI16(At("SAVEVIEW_SCALEI", 3)), 18);
  EXPECT_EQ(GetLeI16(At("PLT_SCALEI")), 18);

  PutLeI16(At("NUM_SCALES"), 4);
  PutLeI16(At("SAVEVIEW_SCALEI", 3), 5);
  PutLeI16(At("SAVEVIEW_SCALEI", 2), 4);
  const std::string log = Check();
  EXPECT_EQ(GetLeI16(At("SAVEVIEW_SCALEI", 3)), 4);
  EXPECT_EQ(GetLeI16(At("SAVEVIEW_SCALEI", 2)), 4);
  EXPECT_NE(log.find("(Proměnné výkresu 1 (SAVEVIEW_SCALEI)) 5 "), std::string::npos) << log;
}

// The fields the program keeps its own settings in, and the bytes next to
// the checked ones, are not touched.
TEST_F(SettingsChecks, UncheckedFieldsAndNeighboursStay) {
  Check();
  PutLeI16(At("FUZZY"), 5000);
  PutLeI16(At("SCALETYPE"), 12);
  PutLeI16(At("PIXPLTDPI"), 4800);
  // ROTPLOT_CENT is a plan point: the name after its x and y is no float.
  uint8_t* after = At("ROTPLOT_CENT", 0, 1) + 4;
  std::memset(after, 0xFF, 4);
  EXPECT_EQ(Check(), "");
  EXPECT_EQ(GetLeI16(At("FUZZY")), 5000);
  EXPECT_EQ(GetLeI16(At("SCALETYPE")), 12);
  EXPECT_EQ(GetLeI16(At("PIXPLTDPI")), 4800);
  EXPECT_EQ(GetLeU32(after), 0xFFFFFFFFu);
}

// The names sit where the program's own fields are, in the record form the
// library reads.
TEST(SettingsNames, TheProgramsFieldsAndTheWorkingViews) {
  EXPECT_EQ(SettingByName("BASEZ")->at, 196);
  EXPECT_EQ(SettingByName("PIXPLTDPI")->at, 1428);
  EXPECT_EQ(SettingByName("PIXCOLORS")->at + 5 * 2 + 2, kSettingsBlock2Size - 8);
  EXPECT_EQ(FileToRecordOffset(kSettingsBlock1, SettingByName("DIMASZ")->at),
            RecordFieldOffset(kSettingsBlock1, "dmarrsz"));
  EXPECT_EQ(FileToRecordOffset(kSettingsBlock1, 9), -1);  // a pad byte
  EXPECT_EQ(SettingByName("NOSUCH"), nullptr);
  EXPECT_EQ(kSettingsBlock2At + kS2WorkViews + 4 * kWorkViewCount - 1, 2109);
}
