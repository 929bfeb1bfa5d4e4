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
  switch (rec->code) {
    case kPlotQueryDevice:
      Query(rec, 1000, multi ? 14 : 1);
      return;
    case kPlotDescribeDevice:
      Describe(rec, o, multi ? "Houston Instruments (DMP), multi pen."
                             : "Houston Instruments (DMP), single pen.");
      return;
    case kPlotInit:
      o.s(";:\r\nH A EC1 \r\n");
      if (PlotPenSpeed(*rec) != 0) o.c('V').n(PlotPenSpeed(*rec)).c(' ');
      break;
    case kPlotMove:
      o.n(PlotTargetX(*rec)).c(',').n(PlotTargetY(*rec)).c(' ');
      break;
    case kPlotPenUp:
      o.s("U ");
      break;
    case kPlotPenDown:
      o.s("D ");
      break;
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
      break;
    case kPlotClose:
      o.s("1875,0 \r\n");
      break;
    default:
      Nothing(rec);
      return;
  }
  o.answer(rec);
}

}  // namespace

void DrvHiMulti(TPlotCallRec* rec) { Dmp(rec, true); }
void DrvHiSingle(TPlotCallRec* rec) { Dmp(rec, false); }

void DrvEnter(TPlotCallRec* rec) {
  Out o(g_buf, sizeof g_buf);
  switch (rec->code) {
    case kPlotQueryDevice:
      Query(rec, 1016, 8);
      return;
    case kPlotDescribeDevice:
      Describe(rec, o, "Enter SP1000.");
      return;
    case kPlotInit:
      g_cx = PlotPaperWidth(*rec) / 2;
      g_cy = PlotPaperHeight(*rec) / 2;
      o.s("\x1b.I256;;17:\x1b.N;19:\x1b.M;;;13;10;0:\r\nIN;\r\n");
      if (PlotPenSpeed(*rec) != 0) o.s("VS").n(PlotPenSpeed(*rec)).s(";\r\n");
      break;
    case kPlotMove:
      o.s("PA").n(PlotTargetX(*rec) - g_cx).c(',').n(PlotTargetY(*rec) - g_cy).s(";\r\n");
      break;
    case kPlotPenUp:
      o.s("PU;\r\n");
      break;
    case kPlotPenDown:
      o.s("PD;\r\n");
      break;
    case kPlotNewPen:
      o.s("SP").n(PlotPenNumber(*rec)).s(";\r\n");
      break;
    case kPlotClose:
      o.s("PA").n(-g_cx).c(',').n(-g_cy).s(";\r\n");
      break;
    default:
      Nothing(rec);
      return;
  }
  o.answer(rec);
}

}  // namespace plotdrv
