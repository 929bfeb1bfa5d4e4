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
      if (rec->s.i[10] != 0) o.c('V').n(rec->s.i[10]).c(' ');
      break;
    case kPlotMove:
      o.n(rec->s.l[3]).c(',').n(rec->s.l[4]).c(' ');
      break;
    case kPlotPenUp:
      o.s("U ");
      break;
    case kPlotPenDown:
      o.s("D ");
      break;
    case kPlotNewPen:
      if (multi) {
        int p = rec->s.i[6];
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
      g_cx = rec->s.l[3] / 2;
      g_cy = rec->s.l[4] / 2;
      o.s("\x1b.I256;;17:\x1b.N;19:\x1b.M;;;13;10;0:\r\nIN;\r\n");
      if (rec->s.i[10] != 0) o.s("VS").n(rec->s.i[10]).s(";\r\n");
      break;
    case kPlotMove:
      o.s("PA").n(rec->s.l[3] - g_cx).c(',').n(rec->s.l[4] - g_cy).s(";\r\n");
      break;
    case kPlotPenUp:
      o.s("PU;\r\n");
      break;
    case kPlotPenDown:
      o.s("PD;\r\n");
      break;
    case kPlotNewPen:
      o.s("SP").n(rec->s.i[6]).s(";\r\n");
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
