// "WDRIVER": plots that go to a printer through the printing library. The
// caller draws each stroke itself; this driver tells it the look of the
// current pen (red, green, blue and width after every Move) and answers each
// command with a readable trace.

#include <cstdlib>
#include <cstring>

#include "drivers/plotdrv/frame.h"
#include "platform/text/numtext.h"

namespace plotdrv {
namespace {

uint8_t g_buf[256];
int32_t g_lastX = 0, g_lastY = 0;
int g_k = 1;  // record of the current pen in the pen table
int g_r = 0, g_g = 0, g_b = 0;
float g_w = 0.25f;

// The characters at a..b of line L read as a number, blanks skipped first.
float FieldFloat(const char* L, int a, int b) {
  char tmp[PenTable::kLine] = {0};
  int m = 0;
  for (int k = 0; k < a; ++k)
    if (!L[k]) return 0.0f;
  for (int k = a; k <= b && L[k]; ++k) tmp[m++] = L[k];
  return float(plat::NumOr(tmp));
}

}  // namespace

void DrvWDriver(TPlotCallRec* rec) {
  Out o(g_buf, sizeof g_buf);
  int16_t code = rec->code;
  PlotCommandCode(*rec) = code;
  rec->code = 0;
  switch (code) {
    case kPlotQueryDevice:
      Query(rec, 1016, 256);
      return;
    case kPlotDescribeDevice:
      Describe(rec, o, "Windows Plotter Driver");
      return;
    case kPlotInit:
      g_w = 0.25f;
      g_r = g_g = g_b = 0;
      g_lastX = g_lastY = 0;
      g_k = 1;
      LoadPenTable();
      PlotDriverValue(*rec) = 16;
      o.s("Init");
      break;
    case kPlotMove: {
      int32_t x = PlotTargetX(*rec), y = PlotTargetY(*rec);
      o.s("Move ").n(g_lastX).c(',').n(x).c(',').n(g_lastY).c(',').n(y).c(',');
      o.n(g_r).c(',').n(g_g).c(',').n(g_b).c(',');
      Field(o, g_penTable.rec[g_k], 4, 8);
      g_lastX = x;
      g_lastY = y;
      PlotPenRed(*rec) = static_cast<int16_t>(g_r);
      PlotPenGreen(*rec) = static_cast<int16_t>(g_g);
      PlotPenBlue(*rec) = static_cast<int16_t>(g_b);
      std::memcpy(&PlotPenWidthBits(*rec), &g_w, sizeof g_w);
      break;
    }
    case kPlotPenUp:
      o.s("PenUp");
      break;
    case kPlotPenDown:
      o.s("PenDown");
      break;
    case kPlotNewPen: {
      int n = PlotPenNumber(*rec);
      bool found = false;
      if (g_penTable.loaded && n >= 1 && n <= 256) {
        g_k = FindPen(n);
        found = g_k != 0;
      }
      o.s("NewPen ").n(n).c(',');
      if (found) {
        const char* L = g_penTable.rec[g_k];
        g_r = static_cast<int>(FieldInt(L, 10, 12));
        g_g = static_cast<int>(FieldInt(L, 14, 16));
        g_b = static_cast<int>(FieldInt(L, 18, 20));
        g_w = FieldFloat(L, 4, 8);
        o.n(g_r).c(',').n(g_g).c(',').n(g_b).c(',');
        Field(o, L, 4, 8);
      } else {
        g_r = g_g = g_b = 0;
        g_w = 0.25f;
        o.s("0,0,0 0.25");
      }
      break;
    }
    case kPlotClose:
      g_penTable.loaded = false;
      o.s("Close");
      break;
    case kPlotStartFilling:
      o.s("StartFilling");
      break;
    case kPlotEndFilling:
      o.s("EndFilling");
      break;
    case kPlotStartHole:
      o.s("StartHole");
      break;
    case kPlotEndHole:
      o.s("EndHole");
      break;
    default:
      o.s("ERROR");
      break;
  }
  o.answer(rec);
}

}  // namespace plotdrv
