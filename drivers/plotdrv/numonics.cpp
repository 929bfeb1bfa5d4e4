// Numonics drivers "NUMON" (four pens) and "NUM1PEN" (one pen). Device unit
// 1/254 inch; every move says whether it draws.

#include "drivers/plotdrv/frame.h"

namespace plotdrv {
namespace {

uint8_t g_buf[256];

void Run(TPlotCallRec* rec, int16_t pens) {
  Out o(g_buf, sizeof g_buf);
  switch (rec->code) {
    case kPlotQueryDevice:
      Query(rec, 254, pens);
      return;
    case kPlotDescribeDevice:
      Describe(rec, o, "Numonics.", 7, 2, 2);
      return;
    case kPlotInit:
    case kPlotPenUp:
    case kPlotPenDown:
      break;
    case kPlotMove:
      o.c(PlotPenUpFlag(*rec) == 1 ? 'M' : 'D').n(PlotTargetX(*rec)).c(',').n(PlotTargetY(*rec)).c(3);
      break;
    case kPlotNewPen:
      o.c('J').n(PlotPenNumber(*rec)).c(3);
      break;
    case kPlotClose:
      o.c('H');
      break;
    default:
      Nothing(rec);
      return;
  }
  o.answer(rec);
}

}  // namespace

void DrvNumon(TPlotCallRec* rec) { Run(rec, 4); }
void DrvNum1Pen(TPlotCallRec* rec) { Run(rec, 1); }

}  // namespace plotdrv
