// Numonics drivers "NUMON" (four pens) and "NUM1PEN" (one pen). Device unit
// 1/254 inch; every move says whether it draws.

#include "drivers/plotdrv/frame.h"

namespace plotdrv {
namespace {

uint8_t g_buf[256];

void Run(TPlotCallRec* rec, int16_t pens) {
  Out o(g_buf, sizeof g_buf);
  DriverCall(rec, o, 254, pens, "Numonics.", DescribeCodes{7, 2, 2}, [&] {
    switch (rec->code) {
      case kPlotInit:
      case kPlotPenUp:
      case kPlotPenDown:
        return true;
      case kPlotMove:
        o.c(PlotPenUpFlag(*rec) == 1 ? 'M' : 'D').n(PlotTargetX(*rec)).c(',').n(PlotTargetY(*rec)).c(3);
        return true;
      case kPlotNewPen:
        o.c('J').n(PlotPenNumber(*rec)).c(3);
        return true;
      case kPlotClose:
        o.c('H');
        return true;
      default:
        return false;
    }
  });
}

}  // namespace

void DrvNumon(TPlotCallRec* rec) { Run(rec, 4); }
void DrvNum1Pen(TPlotCallRec* rec) { Run(rec, 1); }

}  // namespace plotdrv
