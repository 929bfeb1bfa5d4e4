// Calcomp block protocol: exact bytes of the framing and delta encoding, and
// long moves, which go out as several well-formed blocks and never overrun.

#include <climits>
#include <string>
#include <vector>

#include "drivers/plotdrv/tests/support.h"

using plottest::B;
using plottest::Hex;
using plottest::Session;
using plottest::Show;

namespace {

// Block of raw bytes: STX, blank, bytes + 32, check character, ETX.
std::string Frame(const std::vector<int>& raw) {
  std::string s = B({2, 32});
  int sum = 0;
  for (int b : raw) {
    s.push_back(char(b + 32));
    sum += b;
  }
  s.push_back(char(96 - sum % 32));
  s.push_back(3);
  return s;
}
const std::string k11(11, ' ');
const std::vector<int> kStart = {1, 0, 0, 1, 8, 1, 8, 3, 0, 8, 6, 1, 3, 15, 4, 1};

TEST(PlotdrvCalcomp, BlocksPerCommand) {
  Session s("CALCOMP");
  std::string init = s.init(16000, 12000);
  EXPECT_EQ(init.size(), 31u);
  EXPECT_EQ(Hex(init), Hex(Frame(kStart) + k11));
  EXPECT_EQ(Hex(s.move(1, 0)), Hex(B({0x02, 0x20, 0x46, 0x21, 0x59, 0x03})));
  EXPECT_EQ(Hex(s.move(1, 0)), Hex(B({0x02, 0x20, 0x60, 0x03})));
  EXPECT_EQ(Hex(s.down()), Hex(Frame({2})));
  EXPECT_EQ(Hex(s.up()), Hex(Frame({3})));
  EXPECT_EQ(Hex(s.pen(3)), Hex(Frame({4, 3})));
  // 30000 along x: two segments of 1E, 3, 42, 24.
  EXPECT_EQ(Hex(s.move(30001, 0)), Hex(Frame({0x1E, 3, 42, 24, 0x1E, 3, 42, 24})));
  // (20000, 10000): segments (15000, 7500) and (5000, 2500).
  EXPECT_EQ(Hex(s.move(50001, 10000)),
            Hex(Frame({0x10, 3, 42, 24, 1, 53, 12, 0x30, 1, 14, 8, 39, 4})));
  // Negative steps: the sign picks the direction byte.
  EXPECT_EQ(Hex(s.move(50001 - 70, 10000 - 5000)), Hex(Frame({0x2B, 1, 6, 1, 14, 8})));
  // Close returns to (0, 0), then ends the plot.
  s.x = 1;
  s.y = 0;
  EXPECT_EQ(Hex(s.close()), Hex(Frame({0x25, 1, 15})));
  EXPECT_EQ(s.call(kPlotStartFilling), "");
}

// Init of the pen plotters sets the caller's position to (0, 0).
TEST(PlotdrvCalcomp, InitResetsPositionOfPenPlotters) {
  for (const char* driver : {"CALCOMP", "CALCOMPB", "CALELEC"}) {
    uint8_t name[16] = {uint8_t(std::strlen(driver))};
    std::memcpy(name + 1, driver, name[0]);
    TPlotCallRec rec{};
    rec.code = kPlotInit;
    rec.s.l[1] = 55;
    rec.s.l[2] = 66;
    callDevice(&rec, name, "");
    bool resets = std::string(driver) != "CALELEC";
    EXPECT_EQ(rec.s.l[1], resets ? 0 : 55) << driver;
    EXPECT_EQ(rec.s.l[2], resets ? 0 : 66) << driver;
  }
}

TEST(PlotdrvCalcomp, ElectrostaticBlocksCarryBlanks) {
  Session s("CALELEC");
  EXPECT_EQ(Hex(s.init(16000, 12000)), Hex(Frame(kStart) + k11));
  EXPECT_EQ(Hex(s.move(1, 0)), Hex(B({0x02, 0x20, 0x46, 0x21, 0x59, 0x03}) + k11));
  EXPECT_EQ(Hex(s.close()), Hex(Frame({1, 2, 7, 0, 15}) + k11));
}

TEST(PlotdrvCalcomp, BigBlocksGatherCommands) {
  Session s("CALCOMPB");
  EXPECT_EQ(Hex(s.init(16000, 12000)), Hex(Frame(kStart) + k11));
  EXPECT_EQ(s.move(1, 0), "");
  EXPECT_EQ(s.rec.s.i[0], 0);
  EXPECT_EQ(s.down(), "");
  EXPECT_EQ(s.move(3, 0), "");
  EXPECT_EQ(Hex(s.close()), Hex(Frame({0x26, 1, 2, 0x26, 2, 0x25, 3, 15})));

  // The block goes out once it passes 924 bytes: 462 moves of 2 bytes.
  s.init(16000, 12000);
  std::vector<int> raw;
  for (int k = 1; k <= 461; ++k) {
    EXPECT_EQ(s.move(k, 0), "") << k;
    raw.push_back(0x26);
    raw.push_back(1);
  }
  raw.push_back(0x26);
  raw.push_back(1);
  EXPECT_EQ(Hex(s.move(462, 0)), Hex(Frame(raw)));
  EXPECT_EQ(s.rec.s.i[0], 924 + 4);
  EXPECT_EQ(s.move(463, 0), "");
}

std::string E1(const std::vector<int>& raw, bool trailer) {
  std::string s = B({13, 10, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 22, 22, 32});
  int sum = 0;
  for (int b : raw) {
    s.push_back(char(b + 32));
    sum += b;
  }
  s.push_back(char(96 - sum % 32));
  if (trailer) s.push_back(13);
  return s;
}

TEST(PlotdrvCalcomp, ZeqQueue) {
  Session s("CALELEC1");
  EXPECT_EQ(Hex(s.init(1000, 1000)),
            Hex(E1({1, 0, 0, 1, 7, 63, 8, 12, 8, 3, 0, 14, 32, 0, 0, 1}, true)));
  std::vector<int> pending;
  for (int k = 1; k <= 245; ++k) {  // 490 bytes pending
    EXPECT_EQ(s.move(k, 0), "");
    pending.push_back(0x26);
    pending.push_back(1);
  }
  // 7 more bytes do not fit: the 490 go out, the 7 stay.
  EXPECT_EQ(Hex(s.move(245 + 5000, 5000)), Hex(E1(pending, false)));
  EXPECT_EQ(s.pen(70), "");  // 14, 32, 0, 1, 6 queued
  EXPECT_EQ(Hex(s.close()), Hex(E1({0x10, 1, 14, 8, 1, 14, 8, 14, 32, 0, 1, 6}, false) +
                                E1({1, 2, 28, 15, 14, 32, 0, 0, 1}, true)));
  s.rec.text = 1234;
  s.call(kPlotStartHole);
  EXPECT_EQ(s.rec.text, 0u);
}

std::string E2(const std::vector<int>& raw, char end) {
  std::string s = " %% ";
  for (int b : raw) s.push_back(char(b + 32));
  s.push_back(end);
  return s + "\r\n";
}

TEST(PlotdrvCalcomp, MorvallenQueue) {
  Session s("CALELEC2");
  EXPECT_EQ(s.init(1000, 1000),
            E2({1, 0, 0, 1, 7, 94, 8, 10, 8, 2, 0, 8, 3, 0, 8, 4, 1, 0, 10, 8, 5, 1, 0, 10, 8, 6,
                1, 0, 13, 4, 1, 9, 1},
               ' '));
  std::vector<int> pending;
  for (int k = 1; k <= 37; ++k) {  // 74 bytes pending
    EXPECT_EQ(s.move(k, 0), "");
    pending.push_back(0x26);
    pending.push_back(1);
  }
  EXPECT_EQ(Show(s.pen(3)), Show(E2(pending, '/')));
  EXPECT_EQ(s.move(37 + 100, 0), "");  // base 95: 0x22, 1, 5
  EXPECT_EQ(Show(s.close()), Show(E2({4, 3, 0x22, 1, 5, 3, 15}, '/') + "%% !!*8$!( /\r\n\r\n"));
}

// ---- long moves ---------------------------------------------------------

// Decodes delta segments of raw bytes; false on a byte that is no segment.
bool DecodeSegments(const std::string& raw, int base, int64_t& sx, int64_t& sy, int& segments) {
  static const int kDir[7][7] = {
      {0x13, 0x2B, 0x2F, 0x1F, 0x2E, 0x2A, 0x12}, {0x33, 0x17, 0x3B, 0x23, 0x3A, 0x16, 0x32},
      {0x37, 0x3F, 0x1B, 0x27, 0x1A, 0x3E, 0x36}, {0x1D, 0x21, 0x25, 0x00, 0x26, 0x22, 0x1E},
      {0x35, 0x3D, 0x19, 0x24, 0x18, 0x3C, 0x34}, {0x31, 0x15, 0x39, 0x20, 0x38, 0x14, 0x30},
      {0x11, 0x29, 0x2D, 0x1C, 0x2C, 0x28, 0x10}};
  size_t at = 0;
  while (at < raw.size()) {
    int d = uint8_t(raw[at++]);
    int row = -1, col = -1;
    for (int r = 0; r < 7; ++r)
      for (int c = 0; c < 7; ++c)
        if (kDir[r][c] == d) row = r, col = c;
    if (row < 0) return false;
    auto part = [&](int signedClass) {
      int cls = signedClass < 0 ? -signedClass : signedClass;
      int64_t v = 0;
      for (int k = 0; k < cls; ++k) {
        if (at >= raw.size()) return int64_t(-1);
        v = v * base + uint8_t(raw[at++]);
      }
      return signedClass < 0 ? -v : v;
    };
    int64_t px = part(col - 3), py = part(row - 3);
    int64_t ax = px < 0 ? -px : px, ay = py < 0 ? -py : py;
    if ((ax > ay ? ax : ay) > 15000) return false;
    sx += px;
    sy += py;
    ++segments;
  }
  return true;
}

// Splits an answer into the raw bytes of its blocks and checks the framing.
std::vector<std::string> Blocks(const std::string& name, const std::string& a) {
  std::vector<std::string> out;
  if (name == "CALELEC2") {
    size_t at = 0;
    while (at < a.size()) {
      size_t e = a.find("\r\n", at);
      if (a.compare(at, 3, "%% ") == 0) break;  // the closing characters
      EXPECT_NE(e, std::string::npos);
      if (e == std::string::npos) break;
      EXPECT_EQ(a.substr(at, 4), " %% ");
      EXPECT_TRUE(a[e - 1] == '/' || a[e - 1] == ' ');
      std::string raw;
      for (size_t k = at + 4; k < e - 1; ++k) raw.push_back(char(uint8_t(a[k]) - 32));
      out.push_back(raw);
      at = e + 2;
    }
    return out;
  }
  bool zeq = name == "CALELEC1";
  std::string prefix = zeq ? B({13, 10, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 22, 22, 32}) : B({2, 32});
  size_t at = 0;
  while (at < a.size()) {
    while (!zeq && at < a.size() && a[at] == ' ') ++at;
    if (at >= a.size()) break;
    EXPECT_EQ(Hex(a.substr(at, prefix.size())), Hex(prefix));
    at += prefix.size();
    size_t e = zeq ? a.find(prefix, at) : a.find('\x03', at);
    if (e == std::string::npos) e = a.size();
    size_t next = zeq ? e : e + 1;
    if (zeq && a[e - 1] == 13) --e;  // trailer of a start or end block
    std::string raw;
    for (size_t k = at; k + 1 < e; ++k) raw.push_back(char(uint8_t(a[k]) - 32));
    int sum = 0;
    for (char c : raw) sum += uint8_t(c);
    EXPECT_EQ(uint8_t(a[e - 1]), 96 - sum % 32) << "check character";
    out.push_back(raw);
    at = next;
  }
  return out;
}

struct LongMove {
  const char* driver;
  size_t maxRaw;  // raw bytes a block may hold
  std::vector<int> start, end;
};

std::string Bytes(const std::vector<int>& v) {
  std::string s;
  for (int b : v) s.push_back(char(b));
  return s;
}

class LongMoves : public ::testing::TestWithParam<LongMove> {};

// A whole plot (start, pen down, one long move, pen up, end) decodes to the
// start bytes, 2, the segments of the step, 3 and the end bytes.
TEST_P(LongMoves, GoOutWholeInBoundedBlocks) {
  const LongMove& lm = GetParam();
  const int base = std::string(lm.driver) == "CALELEC2" ? 95 : 64;
  struct Step {
    int64_t dx, dy;
  };
  const Step steps[] = {{600000, 0},       {-10000000, 3000000}, {52345678, -98765},
                        {1000000, 900000}, {-7, 52000000},       {15000, 15000},
                        {40000000, -40000000}};
  for (const Step& st : steps) {
    Session s(lm.driver);
    std::string a = s.init(100000, 100000);
    a += s.down();
    std::string move = s.move(int32_t(st.dx), int32_t(st.dy));
    EXPECT_EQ(move.size(), size_t(s.rec.s.i[0]));
    a += move;
    a += s.up();
    s.x = s.y = 0;  // back home: the end carries no step
    a += s.close();
    std::string raw;
    for (const std::string& block : Blocks(lm.driver, a)) {
      EXPECT_LE(block.size(), lm.maxRaw) << lm.driver;
      raw += block;
    }
    std::string head = Bytes(lm.start) + Bytes({2}), tail = Bytes({3}) + Bytes(lm.end);
    ASSERT_GT(raw.size(), head.size() + tail.size());
    EXPECT_EQ(Hex(raw.substr(0, head.size())), Hex(head)) << lm.driver;
    EXPECT_EQ(Hex(raw.substr(raw.size() - tail.size())), Hex(tail)) << lm.driver;
    int64_t sx = 0, sy = 0;
    int segments = 0;
    EXPECT_TRUE(DecodeSegments(raw.substr(head.size(), raw.size() - head.size() - tail.size()),
                               base, sx, sy, segments))
        << lm.driver;
    EXPECT_EQ(sx, st.dx) << lm.driver << " " << st.dx << "," << st.dy;
    EXPECT_EQ(sy, st.dy) << lm.driver << " " << st.dx << "," << st.dy;
  }
}

const std::vector<int> kStartE1 = {1, 0, 0, 1, 7, 63, 8, 12, 8, 3, 0, 14, 32, 0, 0, 1};
const std::vector<int> kStartE2 = {1, 0,  0, 1, 7, 94, 8, 10, 8,  2, 0, 8, 3, 0, 8, 4, 1,
                                   0, 10, 8, 5, 1, 0,  10, 8, 6, 1, 0, 13, 4, 1, 9, 1};

INSTANTIATE_TEST_SUITE_P(Plotdrv, LongMoves,
                         ::testing::Values(
                             LongMove{"CALCOMP", 252, kStart, {15}},
                             LongMove{"CALELEC", 241, kStart, {1, 2, 7, 0, 15}},
                             LongMove{"CALCOMPB", 1022, kStart, {15}},
                             LongMove{"CALELEC1", 496, kStartE1, {1, 2, 28, 15, 14, 32, 0, 0, 1}},
                             LongMove{"CALELEC2", 75, kStartE2, {3, 15}}),
                         [](const ::testing::TestParamInfo<LongMove>& i) {
                           return std::string(i.param.driver);
                         });

// A step beyond any sheet (the whole 32-bit range) is shortened along its
// own direction so that its answer stays within a 16-bit count.
TEST(PlotdrvCalcomp, StepBeyondAnySheetIsBounded) {
  for (const char* driver : {"CALCOMP", "CALELEC", "CALCOMPB", "CALELEC1", "CALELEC2"}) {
    Session s(driver);
    s.init(1000, 1000);
    s.move(INT32_MIN, INT32_MIN / 2);
    s.down();
    std::string a = s.move(INT32_MAX, INT32_MAX / 2);
    EXPECT_GT(s.rec.s.i[0], 0) << driver;  // the 16-bit count is positive
    EXPECT_EQ(a.size(), size_t(s.rec.s.i[0]));
    s.x = s.y = 0;
    EXPECT_GT(s.close().size(), 0u) << driver;
  }
  Session s("CALCOMP");
  s.init(1000, 1000);
  s.move(INT32_MIN, 0);
  std::string a = s.move(INT32_MAX, -1000);
  int64_t sx = 0, sy = 0;
  int segments = 0;
  for (const std::string& raw : Blocks("CALCOMP", a))
    EXPECT_TRUE(DecodeSegments(raw, 64, sx, sy, segments));
  EXPECT_EQ(sx, 52500000);
  EXPECT_EQ(sy, -12);  // -1000 * 52.5e6 / 4.29e9, truncated
  EXPECT_EQ(segments, 3500);
}

}  // namespace
