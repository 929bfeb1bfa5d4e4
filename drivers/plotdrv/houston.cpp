// Absolute-coordinate text drivers: the DMP language of Houston Instruments
// plotters ("HIMULTI", "HISINGLE") and the Enter SP1000 ("ENTER"), which
// takes HP-GL with its origin at the centre of the paper.

#include "drivers/plotdrv/frame.h"

namespace plotdrv {
namespace {

uint8_t g_buf[256];
int64_t g_cx = 0, g_cy = 0;  // "ENTER": the paper centre

void Dmp(TPlotCallRec* rec, bool multi) {
  Out o(g_buf, sizeof g_buf);
  const char* description =
      multi ? "Houston Instruments (DMP), multi pen." : "Houston Instruments (DMP), single pen.";
  DriverCall(rec, o, 1000, multi ? 14 : 1, description, [&] {
    switch (rec->code) {
      case kPlotInit:
        o.s(";:\r\nH A EC1 \r\n");
        if (PlotPenSpeed(*rec) != 0) o.c('V').n(PlotPenSpeed(*rec)).c(' ');
        return true;
      case kPlotMove:
        o.n(PlotTargetX(*rec)).c(',').n(PlotTargetY(*rec)).c(' ');
        return true;
      case kPlotPenUp:
        o.s("U ");
        return true;
      case kPlotPenDown:
        o.s("D ");
        return true;
      case kPlotNewPen:
        if (multi) {
          int p = PlotPenNumber(*rec);
          o.c('P');
          if (p > 7)
            o.n(p - 7).c('+');
          else
            o.n(p);
          o.c(' ');
        }
        return true;
      case kPlotClose:
        o.s("1875,0 \r\n");
        return true;
      default:
        return false;
    }
  });
}

}  // namespace

void DrvHiMulti(TPlotCallRec* rec) { Dmp(rec, true); }
void DrvHiSingle(TPlotCallRec* rec) { Dmp(rec, false); }

void DrvEnter(TPlotCallRec* rec) {
  Out o(g_buf, sizeof g_buf);
  DriverCall(rec, o, 1016, 8, "Enter SP1000.", [&] {
    switch (rec->code) {
      case kPlotInit:
        g_cx = PlotPaperWidth(*rec) / 2;
        g_cy = PlotPaperHeight(*rec) / 2;
        o.s("\x1b.I256;;17:\x1b.N;19:\x1b.M;;;13;10;0:\r\nIN;\r\n");
        if (PlotPenSpeed(*rec) != 0) o.s("VS").n(PlotPenSpeed(*rec)).s(";\r\n");
        return true;
      case kPlotClose:
        o.s("PA").n(-g_cx).c(',').n(-g_cy).s(";\r\n");
        return true;
      default:
        return HpglMoves(rec, o, g_cx, g_cy, ";\r\n");
    }
  });
}

}  // namespace plotdrv
