#pragma once
// Test helpers: a plot session that sends commands the way the plot job
// does (current position, pen-up flag) and collects the answers, byte
// strings and scratch folders with pen files.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "drivers/include/plotdrv.h"
#include "testing/tempdir.h"

namespace plottest {

inline std::string B(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

inline std::string Hex(const std::string& s) {
  std::string out;
  char tmp[4];
  for (unsigned char c : s) {
    std::snprintf(tmp, sizeof tmp, "%02X ", c);
    out += tmp;
  }
  return out;
}

// Printable form for failure messages: control bytes as <NN>.
inline std::string Show(const std::string& s) {
  std::string out;
  char tmp[8];
  for (unsigned char c : s) {
    if (c >= 32 && c < 127) {
      out.push_back(static_cast<char>(c));
    } else {
      std::snprintf(tmp, sizeof tmp, "<%02X>", c);
      out += tmp;
    }
  }
  return out;
}

// A folder of its own under the system temporary folder, removed at the end.
class TempDir : public TestTempDir {
 public:
  TempDir() : TestTempDir("plotdrv-test") {}
};

// The caller's pen table in the format the pen table form writes
// ("%.3d  %1.2f %.3d %.3d %.3d %d %d %2d", CR LF). The fourth line has no
// line feed and is therefore not part of the table.
inline const char* kTempPen =
    "001  0.35 255 000 000 1 4 99\r\n"
    "002  0.50 000 128 255 2 1  4\r\n"
    "  7  1.00 010 020 030 0 0  0\r\n"
    "003  0.13 000 000 000 1 1 10";

// A plot session against one driver.
class Session {
 public:
  explicit Session(std::string driver, std::string penFile = "")
      : pen_(std::move(penFile)) {
    name_[0] = static_cast<uint8_t>(driver.size());
    std::memcpy(name_ + 1, driver.data(), driver.size());
  }

  TPlotCallRec rec{};
  int32_t x = 0, y = 0;
  bool penUp = true;

  // Sends code with the current position and pen flag; the answer bytes.
  std::string call(int16_t code) {
    rec.code = code;
    PlotPenUpFlag(rec) = penUp ? 1 : 0;
    PlotPenX(rec) = x;
    PlotPenY(rec) = y;
    callDevice(&rec, name_, pen_.c_str());
    EXPECT_EQ(rec.code, 0);
    const uint8_t* p = deviceText(rec.text);
    int n = PlotAnswerCount(rec);
    if (!p || n <= 0) return std::string();
    return std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
  }
  std::string init(int32_t w, int32_t h, int16_t speed = 0, int16_t copies = 0,
                   int16_t flag = 0) {
    x = y = 0;
    penUp = true;
    PlotPaperWidth(rec) = w;
    PlotPaperHeight(rec) = h;
    PlotPenSpeed(rec) = speed;
    PlotSettingFlag(rec) = flag;
    PlotCopyCount(rec) = copies;
    return call(kPlotInit);
  }
  std::string move(int32_t tx, int32_t ty) {
    PlotTargetX(rec) = tx;
    PlotTargetY(rec) = ty;
    std::string r = call(kPlotMove);
    x = tx;
    y = ty;
    return r;
  }
  std::string up() {
    std::string r = call(kPlotPenUp);
    penUp = true;
    return r;
  }
  std::string down() {
    std::string r = call(kPlotPenDown);
    penUp = false;
    return r;
  }
  std::string pen(int16_t p) {
    PlotPenNumber(rec) = p;
    return call(kPlotNewPen);
  }
  std::string close() { return call(kPlotClose); }
  // DescribeDevice: the zero-terminated description.
  std::string describe() {
    rec.code = kPlotDescribeDevice;
    callDevice(&rec, name_, pen_.c_str());
    const uint8_t* p = deviceText(rec.text);
    return p ? std::string(reinterpret_cast<const char*>(p)) : std::string();
  }

 private:
  uint8_t name_[256] = {0};
  std::string pen_;
};

}  // namespace plottest
