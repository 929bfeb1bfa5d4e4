// The test plan plotted in every language without an outside reader
// (Benson, Calcomp, Houston DMP, Numonics, Versatec), read back by the test
// readers into strokes: the stream must be well formed, the strokes must be
// the plan's own with its pens, and their picture must match the reviewed
// one, shared by all of them since the geometry is the same.

#include <QImage>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "drivers/plotdrv/tests/plan.h"
#include "drivers/plotdrv/tests/readers.h"
#include "drivers/plotdrv/tests/support.h"
#include "testing/imagecompare.h"

using plottest::PlotPlan;
using plottest::Reading;
using plottest::Session;
using plottest::Stroke;
namespace rd = plottest::readers;

namespace {

// How a language carries the pen of a stroke.
enum class Pens { Numbers, None, Widths };

using Reader = std::function<Reading(const std::string&, int64_t w, int64_t h)>;

struct ReaderCase {
  const char* driver;
  Pens pens;
  Reader read;
};

// The plan's strokes in device units: the walls in pen 1, the partition and
// the column's outline in pen 2 (these languages do not fill).
std::vector<Stroke> PlanStrokes(int64_t res, int pen1, int pen2) {
  auto u = [&](int64_t v) { return v * res / 600; };
  std::vector<Stroke> out;
  auto path = [&](std::vector<std::pair<int64_t, int64_t>> pts, int pen) {
    for (size_t k = 1; k < pts.size(); ++k)
      out.push_back({u(pts[k - 1].first), u(pts[k - 1].second), u(pts[k].first), u(pts[k].second), pen});
  };
  path({{300, 300}, {2100, 300}, {2100, 1800}, {300, 1800}, {300, 300}}, pen1);
  path({{300, 300}, {1200, 300}, {1200, 1500}}, pen2);
  path({{1500, 1200}, {1800, 1200}, {1800, 1500}, {1500, 1500}, {1500, 1200}}, pen2);
  return out;
}

std::string Describe(const std::vector<Stroke>& strokes) {
  std::string out;
  for (const Stroke& s : strokes)
    out += std::to_string(s.x0) + "," + std::to_string(s.y0) + "-" + std::to_string(s.x1) + "," +
           std::to_string(s.y1) + " pero " + std::to_string(s.pen) + "\n";
  return out;
}

class PlanReaders : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(PlanReaders, ReadBackDrawsThePlanAsReviewed) {
  const ReaderCase& c = GetParam();
  plottest::TempDir dir;
  // The Versatec drivers take their pen widths from "versatec.pen" beside
  // the caller's pen file: pens 1 and 2 draw 3 and 5 dots wide.
  dir.write("versatec.pen", "3\n5\n");
  Session s(c.driver, dir.file("temp.pen"));
  const int32_t res = plottest::Resolution(s);
  ASSERT_GT(res, 0);
  const std::string text = PlotPlan(s, res);
  const int64_t side = int64_t(2400) * res / 600;
  const Reading r = c.read(text, side, side);
  ASSERT_TRUE(r.ok()) << r.fault << "\n" << plottest::Show(text);
  const int pen1 = c.pens == Pens::Numbers ? 1 : c.pens == Pens::Widths ? 3 : 0;
  const int pen2 = c.pens == Pens::Numbers ? 2 : c.pens == Pens::Widths ? 5 : 0;
  EXPECT_EQ(Describe(r.strokes), Describe(PlanStrokes(res, pen1, pen2))) << plottest::Show(text);
  const QImage img = plottest::DrawStrokes(r.strokes, res, side, side);
  EXPECT_TRUE(testimage::ImageMatchesReference(img, std::string(AD_TEST_DATA_DIR) + "/plan-readers.png"));
}

// Consecutive strokes of one pen that go on in the same direction become
// one: a language that splits a long step into segments gives it back whole.
std::vector<Stroke> Joined(const std::vector<Stroke>& in) {
  std::vector<Stroke> out;
  for (const Stroke& s : in) {
    if (!out.empty()) {
      Stroke& a = out.back();
      const double ax = double(a.x1 - a.x0), ay = double(a.y1 - a.y0);
      const double bx = double(s.x1 - s.x0), by = double(s.y1 - s.y0);
      const double cross = ax * by - ay * bx, dot = ax * bx + ay * by;
      const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
      if (a.pen == s.pen && a.x1 == s.x0 && a.y1 == s.y0 && dot > 0 && std::abs(cross) <= 1e-3 * la * lb) {
        a.x1 = s.x1;
        a.y1 = s.y1;
        continue;
      }
    }
    out.push_back(s);
  }
  return out;
}

// On a large sheet: a zigzag of 300 short strokes, enough to fill several
// blocks of the languages that gather their commands, then one stroke far
// longer than one delta segment and beyond 16-bit coordinates.
TEST_P(PlanReaders, ManyAndLongStrokesComeBackInOrder) {
  const ReaderCase& c = GetParam();
  plottest::TempDir dir;
  dir.write("versatec.pen", "3\n5\n");
  Session s(c.driver, dir.file("temp.pen"));
  const int64_t side = 120000;
  std::string text = s.init(int32_t(side), int32_t(side));
  text += s.pen(2);
  std::vector<Stroke> want;
  const int pen = c.pens == Pens::Numbers ? 2 : c.pens == Pens::Widths ? 5 : 0;
  auto go = [&](int32_t x, int32_t y) {
    if (!s.penUp) want.push_back({s.x, s.y, x, y, pen});
    text += s.move(x, y);
  };
  go(100, 100);
  text += s.down();
  for (int k = 1; k <= 300; ++k) go(100 + 37 * k, k % 2 ? 900 : 100);
  text += s.up();
  go(1000, 2000);
  text += s.down();
  go(91000, 32000);
  text += s.up();
  text += s.close();
  const Reading r = c.read(text, side, side);
  ASSERT_TRUE(r.ok()) << r.fault << "\n" << plottest::Show(text);
  EXPECT_EQ(Describe(Joined(r.strokes)), Describe(want));
}

Reader Benson(int level) {
  return [level](const std::string& t, int64_t w, int64_t h) { return rd::ReadBenson(t, level, w, h); };
}
Reader Calcomp(rd::Calcomp v) {
  return [v](const std::string& t, int64_t w, int64_t h) { return rd::ReadCalcomp(t, v, w, h); };
}
Reader Houston(bool multi) {
  return [multi](const std::string& t, int64_t w, int64_t h) { return rd::ReadHouston(t, multi, w, h); };
}
Reader Numonics() { return rd::ReadNumonics; }
Reader Versatec() {
  return [](const std::string& t, int64_t w, int64_t h) { return rd::ReadVersatec(t, w, h, 0); };
}

INSTANTIATE_TEST_SUITE_P(
    Plotdrv, PlanReaders,
    ::testing::Values(ReaderCase{"BENSON0", Pens::Numbers, Benson(0)}, ReaderCase{"BENSON1", Pens::Numbers, Benson(1)},
                      ReaderCase{"BENSON2", Pens::Numbers, Benson(2)}, ReaderCase{"BENSON3", Pens::Numbers, Benson(3)},
                      ReaderCase{"BENSON4", Pens::Numbers, Benson(4)},
                      ReaderCase{"CALCOMP", Pens::Numbers, Calcomp(rd::Calcomp::Blocks)},
                      ReaderCase{"CALCOMPB", Pens::Numbers, Calcomp(rd::Calcomp::Big)},
                      ReaderCase{"CALELEC", Pens::Numbers, Calcomp(rd::Calcomp::Elec)},
                      ReaderCase{"CALELEC1", Pens::Numbers, Calcomp(rd::Calcomp::Elec1)},
                      ReaderCase{"CALELEC2", Pens::Numbers, Calcomp(rd::Calcomp::Elec2)},
                      ReaderCase{"HIMULTI", Pens::Numbers, Houston(true)},
                      ReaderCase{"HISINGLE", Pens::None, Houston(false)},
                      ReaderCase{"NUMON", Pens::Numbers, Numonics()}, ReaderCase{"NUM1PEN", Pens::Numbers, Numonics()},
                      ReaderCase{"VERSATEC", Pens::Widths, Versatec()},
                      ReaderCase{"VERSATE2", Pens::Widths, Versatec()},
                      ReaderCase{"VERSATE4", Pens::Widths, Versatec()}),
    [](const ::testing::TestParamInfo<ReaderCase>& i) { return std::string(i.param.driver); });

// A pen number whose byte would come out of the Calcomp framing as a control
// character (224 and up: 224 + 32 wraps to 0, 227 to the end of text) is
// folded onto the plotter's eight pens; lower pens go out as they are.
TEST(PlanReadersCalcomp, EveryPenSelectionStaysFramed) {
  const std::pair<int16_t, int> kPens[] = {{1, 1}, {14, 14}, {223, 223}, {224, 8}, {227, 3}, {255, 7}, {-1, 7}};
  const std::pair<const char*, rd::Calcomp> kDrivers[] = {{"CALCOMP", rd::Calcomp::Blocks},
                                                          {"CALCOMPB", rd::Calcomp::Big},
                                                          {"CALELEC", rd::Calcomp::Elec},
                                                          {"CALELEC2", rd::Calcomp::Elec2}};
  for (auto [driver, variant] : kDrivers) {
    for (auto [pen, byte] : kPens) {
      Session s(driver);
      std::string text = s.init(10000, 10000);
      text += s.pen(pen);
      text += s.move(100, 100);
      text += s.down();
      text += s.move(900, 500);
      text += s.up();
      text += s.close();
      const Reading r = rd::ReadCalcomp(text, variant, 10000, 10000);
      ASSERT_TRUE(r.ok()) << driver << " pero " << pen << ": " << r.fault << "\n" << plottest::Show(text);
      ASSERT_EQ(r.strokes.size(), 1u) << driver << " pero " << pen;
      EXPECT_EQ(r.strokes[0].pen, byte) << driver << " pero " << pen;
    }
  }
}

// The readers refuse faulty streams, so a driver fault fails the table.
struct FaultCase {
  const char* name;
  Reader read;
  std::string stream;
};

class PlanReaderFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(PlanReaderFaults, RefusesTheStream) {
  const FaultCase& c = GetParam();
  EXPECT_FALSE(c.read(c.stream, 1000, 1000).ok()) << plottest::Show(c.stream);
}

using plottest::B;

INSTANTIATE_TEST_SUITE_P(
    Plotdrv, PlanReaderFaults,
    ::testing::Values(
        FaultCase{"BensonUnknownCommand", Benson(1), "NP1\r\nXX10 10\r\n"},
        FaultCase{"BensonNoLineEnd", Benson(1), "NP1\r\nDR10 10"},
        FaultCase{"BensonOffThePaper", Benson(2), "MV10 10\r\nDR-20 0\r\n"},
        FaultCase{"BensonLevelZeroWithoutBlank", Benson(0), "PL10 10 1\r\n"},
        // One block of the start bytes, then the step (1, 0) with a wrong check byte.
        FaultCase{"CalcompBadCheck", Calcomp(rd::Calcomp::Blocks),
                  B({2, 32, 33, 32, 32, 33, 40, 33, 40, 35, 32, 40, 38, 33, 35, 47, 36, 33, 68, 3, 32, 32, 32, 32,
                     32, 32, 32, 32, 32, 32, 32, 2, 32, 0x46, 33, 0x58, 3})},
        FaultCase{"CalcompNoStart", Calcomp(rd::Calcomp::Blocks), B({2, 32, 0x2F, 0x4F, 3})},
        FaultCase{"HoustonNoHeader", Houston(true), "D 10,10 1875,0 \r\n"},
        FaultCase{"HoustonPenOfTheMultiPenOnly", Houston(false), ";:\r\nH A EC1 \r\nP2 1875,0 \r\n"},
        FaultCase{"NumonicsNoTerminator", Numonics(), "D10,10H"},
        FaultCase{"NumonicsOffThePaper", Numonics(), std::string("D2000,10\x03H")},
        FaultCase{"VersatecNoPreamble", Versatec(), B({0x64, 0x04, 0, 0x64, 0, 0xC8, 0, 0xC8, 0, 0xC8})}),
    [](const ::testing::TestParamInfo<FaultCase>& i) { return std::string(i.param.name); });

}  // namespace
