// Fuzz target of the plotter drivers' pen tables: the input is the pen file
// the plot front end hands to the driver library (TEMP.PEN, written by the
// pen table form, or one a user put beside the drivers). One driver of each
// family is selected by the input's first byte, reads the table as a plot
// starts, and a short plot picks pens by the numbers the table holds and by
// numbers it does not; the answers are read back whole. Nothing may crash,
// read past a record or loop.
//
//   build-fuzz/fuzz/plotpens_fuzz -max_len=20000 fuzz/plotpens/seeds/

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "drivers/include/plotdrv.h"
#include "fuzz/fuzz_tempfile.h"

namespace {

const char* const kDrivers[] = {"HPGL", "HPGL2D", "HPGLIII", "HPRTL", "PS", "EPS", "WDRIVER",
                                "BENSON1", "CALCOMP", "CALELEC1", "NUM1PEN", "NUMON", "VERSATEC"};

struct Plot {
  TPlotCallRec rec{};
  uint8_t name[16] = {};
  const char* penFile = "";
  size_t answered = 0;

  void Call(int16_t code) {
    rec.code = code;
    callDevice(&rec, name, penFile);
    // The query and the description answer in the record's own slots (the
    // description as a zero-terminated text); the plot codes with bytes.
    if (code == kPlotQueryDevice) return;
    if (code == kPlotDescribeDevice) {
      if (const uint8_t* p = deviceText(rec.text)) answered += std::strlen(reinterpret_cast<const char*>(p));
      return;
    }
    if (const uint8_t* p = deviceText(rec.text)) {
      const int n = PlotAnswerCount(rec);
      for (int k = 0; k < n && k < 1 << 20; ++k) answered += p[k];  // every byte is readable
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string& path = FuzzTempName("plotpens");
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
  const char* driver = kDrivers[data[0] % (sizeof kDrivers / sizeof kDrivers[0])];
  Plot p;
  p.name[0] = uint8_t(std::strlen(driver));
  std::memcpy(p.name + 1, driver, p.name[0]);
  p.penFile = path.c_str();
  p.Call(kPlotQueryDevice);
  p.Call(kPlotDescribeDevice);
  PlotPaperWidth(p.rec) = 42000;
  PlotPaperHeight(p.rec) = 29700;
  PlotCopyCount(p.rec) = 1;
  p.Call(kPlotInit);
  // Pens the table may name (its first numbers), none, and far ones.
  const int16_t pens[] = {1, 2, 3, 7, 0, -1, 255, 256, 999, int16_t(data[0]), int16_t(size % 300)};
  int32_t x = 0;
  for (int16_t pen : pens) {
    PlotPenNumber(p.rec) = pen;
    p.Call(kPlotNewPen);
    PlotPenUpFlag(p.rec) = 1;
    PlotTargetX(p.rec) = x += 500;
    PlotTargetY(p.rec) = 700;
    p.Call(kPlotMove);
    p.Call(kPlotPenDown);
    PlotPenUpFlag(p.rec) = 0;
    PlotPenX(p.rec) = x;
    PlotPenY(p.rec) = 700;
    PlotTargetX(p.rec) = x + 300;
    PlotTargetY(p.rec) = 1400;
    p.Call(kPlotMove);
    p.Call(kPlotPenUp);
  }
  p.Call(kPlotStartFilling);
  p.Call(kPlotEndFilling);
  p.Call(kPlotClose);
  return 0;
}
