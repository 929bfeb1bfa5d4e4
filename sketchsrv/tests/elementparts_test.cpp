// The element's outline lines and the wall symbols' names and fitting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "sketchsrv/elementoutline.h"
#include "sketchsrv/wallsymbols.h"

namespace {

// The box is given in centimetres and held in drawing units of 0.79375 mm: 100 cm is 1000 /
// 0.79375 = 1259.84 units. Height 250 goes to y and depth 24 to z, so a plan spans x by z and a
// section z by y.
TEST(ElementOutline, PlanLiesBelowTheAxisAndSectionAboveIt) {
  sketch::ElementBoxSet(100, 250, 24);
  const TVec3 b = sketch::ElementBox();
  EXPECT_NEAR(b.x, 1259.84, 0.01);
  EXPECT_NEAR(b.y, 3149.61, 0.01);
  EXPECT_NEAR(b.z, 302.36, 0.01);
  struct Case {
    bool section;
    float x[4][4];  // x1 y1 x2 y2 of each line
  } const cases[] = {
      {false, {{0, 0, b.x, 0}, {0, 0, 0, -b.z}, {0, -b.z, b.x, -b.z}, {b.x, 0, b.x, -b.z}}},
      {true, {{0, 0, b.z, 0}, {0, 0, 0, b.y}, {0, b.y, b.z, b.y}, {b.z, 0, b.z, b.y}}},
  };
  // Both the order of the four lines and the direction of each are checked, so swapping a line's
  // end points fails here too.
  for (const Case& c : cases) {
    const auto lines = sketch::ElementOutline(b, c.section);
    for (int i = 0; i < 4; ++i) {
      const auto& l = lines[size_t(i)];
      EXPECT_FLOAT_EQ(l.first.x, c.x[i][0]) << c.section << " line " << i;
      EXPECT_FLOAT_EQ(l.first.y, c.x[i][1]) << c.section << " line " << i;
      EXPECT_FLOAT_EQ(l.second.x, c.x[i][2]) << c.section << " line " << i;
      EXPECT_FLOAT_EQ(l.second.y, c.x[i][3]) << c.section << " line " << i;
      EXPECT_EQ(l.first.z, 0);
      EXPECT_EQ(l.second.z, 0);
    }
  }
  // The box is state shared within the process; zeroing it keeps this element out of later tests.
  sketch::ElementBoxSet(0, 0, 0);
}

// The cases fit steps of 20 mm taken only while the view is wider than 1000 mm: 1005 becomes 985,
// 1020 becomes 1000, and exactly 1000 stays. The x range shrinks about its centre, so -100..905 mm
// ends as -90..895, while y and z keep their values.
TEST(ElementOutline, DetailViewsNarrowedInStepsToAMetre) {
  constexpr float kUnitsPerMm = 1.0f / 0.79375f;
  struct Case {
    float widthMm, endMm;
  } const cases[] = {{1005, 985}, {800, 800}, {1000, 1000}, {1020, 1000}};
  for (const Case& c : cases) {
    TVec3 min{-100 * kUnitsPerMm, -5, -1}, max{(c.widthMm - 100) * kUnitsPerMm, 7, 2};
    sketch::DetailViewExtents(min, max);
    EXPECT_NEAR((max.x - min.x) / kUnitsPerMm, c.endMm, 0.05) << c.widthMm;
    EXPECT_NEAR((min.x + max.x) / 2, (c.widthMm / 2 - 100) * kUnitsPerMm, 0.05) << c.widthMm;
    EXPECT_EQ(min.y, -5);
    EXPECT_EQ(max.y, 7);
    EXPECT_EQ(min.z, -1);
    EXPECT_EQ(max.z, 2);
  }
}

// The second argument is the highest index allowed, not a count: w_0 passes with 0, w_3 fails with
// 2. Folder and extension are ignored, but the rest after "w_" must be all digits.
TEST(WallSymbols, NamesWithTheirIndexInsideTheDetails) {
  struct Case {
    const char* name;
    int16_t max;
    bool wall;
  } const cases[] = {
      {"w_0", 0, true},          {"w_3", 2, false},       {"w_3", 4, true},
      {"/work/el/w_2.sm6", 2, true}, {"w_", 5, false},   {"w", 5, false},
      {"w_x", 5, false},         {"w_1a", 5, false},      {"g_0", 5, false},
      {"w_-1", 5, false},        {"lyr_w0", 5, false},
  };
  for (const Case& c : cases) EXPECT_EQ(sketch::IsWallSymbolFor(c.name, c.max), c.wall) << c.name << " " << c.max;
}

class WallSymbolFile : public testing::Test {
 protected:
  // Binary mode keeps the CR LF pairs as given. The temporary stream closes at the end of the
  // statement, so the body is on disk before a test reads it.
  void Write(const std::string& body) {
    std::ofstream(file_, std::ios::binary) << body;
  }
  // Removing a file that is already gone is no error, which the test deleting it itself relies on.
  void TearDown() override { std::filesystem::remove(file_); }
  // The process id keeps test processes running side by side out of each other's file.
  std::string file_ = (std::filesystem::temp_directory_path() / ("zizode_" + std::to_string(getpid()) + ".cfg")).string();
};

// A count that is unreadable, below 1 or too large for int16_t gives 0; 70000 must not wrap round
// to 4464.
TEST_F(WallSymbolFile, CountAndThicknessWithTheirFallbacks) {
  constexpr float kUnitsPerM = 1000.0f / 0.79375f;
  struct Case {
    const char* body;
    int16_t countLess1;
    float metres;
  } const cases[] = {
      {"", 0, 0.30f},
      {"[DETAILS]\r\nCount=3\r\n[E2DGEN]\r\nWallThickness=0.45\r\n", 2, 0.45f},
      {"[DETAILS]\r\nCount=abc\r\n[E2DGEN]\r\nWallThickness=x\r\n", 0, 0.30f},
      {"[DETAILS]\r\nCount=0\r\n", 0, 0.30f},
      {"[DETAILS]\r\nCount=-4\r\n", 0, 0.30f},
      {"[DETAILS]\r\nCount=70000\r\n", 0, 0.30f},
  };
  for (const Case& c : cases) {
    Write(c.body);
    EXPECT_EQ(sketch::DetailCountMinusOne(file_), c.countLess1) << c.body;
    EXPECT_NEAR(sketch::WallThicknessUnits(file_), c.metres * kUnitsPerM, 0.01) << c.body;
  }
  // A missing file must give the same fallbacks as an empty one.
  std::filesystem::remove(file_);
  EXPECT_EQ(sketch::DetailCountMinusOne(file_), 0);
  EXPECT_NEAR(sketch::WallThicknessUnits(file_), 0.30f * kUnitsPerM, 0.01);
}

TEST_F(WallSymbolFile, WallSymbolsFittedOnlyBeyondFiveMillimetres) {
  constexpr float kUnitsPerMm = 1.0f / 0.79375f;
  // The 0.30 m fallback thickness in units, since the files written below name no WallThickness.
  const float thick = 300 * kUnitsPerMm;
  struct Case {
    const char* count;
    const char* name;
    float maxY;
    float scale;
  } const cases[] = {
      {"3", "w_3", 250 * kUnitsPerMm, 1},                    // outside the details
      {"5", "w_3", 250 * kUnitsPerMm, 300.0f / 250.0f},      // fitted
      {"abc", "w_0", 250 * kUnitsPerMm, 300.0f / 250.0f},    // only w_0 counts
      {"abc", "w_1", 250 * kUnitsPerMm, 1},
      {"2", "w_0", thick + 4 * kUnitsPerMm, 1},              // within 5 mm
      {"2", "w_0", thick - 6 * kUnitsPerMm, 300.0f / 294.0f},  // 6 mm off
      {"2", "g_0", 250 * kUnitsPerMm, 1},                    // no wall symbol
  };
  // The expected scale is thickness over maxY, 300 / 250 = 1.2, and stays 1 for 304 mm, only 4 mm
  // off. Count=3 allows indexes up to 2, so w_3 is left alone.
  for (const Case& c : cases) {
    Write(std::string("[DETAILS]\r\nCount=") + c.count + "\r\n");
    EXPECT_NEAR(sketch::WallSymbolScaleY(c.name, c.maxY, file_), c.scale, 1e-4) << c.count << " " << c.name;
  }
}

}  // namespace
