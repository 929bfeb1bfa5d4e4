// Benson drivers "BENSON0" to "BENSON4": the command language of the pen
// plotters at intelligence levels 0 to 4. Device unit 1/508 inch; relative
// moves that carry the pen state.

#include "drivers/plotdrv/frame.h"

namespace plotdrv {
namespace {

// Turns each plot command into the text of one of five command levels; the entry points differ
// only in the level they hand to Run. They share this static buffer because the caller fetches the
// answer bytes after the call has returned, so an answer lasts only until the next one is built.
uint8_t g_buf[256];

// level must be 0 to 4, since it indexes both five-entry text tables.
void Run(TPlotCallRec* rec, int level) {
  Out o(g_buf, sizeof g_buf);
  static const char* const kDescription[] = {
      "Oce' Graphics Benson (Intelligence 0).", "Oce' Graphics Benson (Intelligence 1).",
      "Oce' Graphics Benson (Intelligence 2).", "Oce' Graphics Benson (Intelligence 3).",
      "Oce' Graphics Benson (Intelligence 4)."};
  DriverCall(rec, o, 508, 8, kDescription[level], [&] {
    switch (rec->code) {
      case kPlotInit:
        if (level == 0) o.s(" NP0\r\n");
        if (level >= 3) o.s("MA0 0\r\n");
        break;
      case kPlotMove: {
        bool up = PlotPenUpFlag(*rec) == 1;
        // Widened first, as the difference of two 32-bit positions can overflow 32 bits. From
        // (100, 200) to (150, 180) with the pen down, level 0 gives " PL50 -20 1", the other
        // levels "DR50 -20".
        int64_t dx = int64_t(PlotTargetX(*rec)) - PlotPenX(*rec);
        int64_t dy = int64_t(PlotTargetY(*rec)) - PlotPenY(*rec);
        if (level == 0)
          o.s(" PL").n(dx).c(' ').n(dy).s(up ? " 0\r\n" : " 1\r\n");
        else
          o.s(up ? "MV" : "DR").n(dx).c(' ').n(dy).s("\r\n");
        break;
      }
      case kPlotPenUp:
      case kPlotPenDown:
        // Handled without any text, because every move already says whether it draws.
        break;
      case kPlotNewPen:
        o.s(level == 0 ? " NP" : "NP").n(PlotPenNumber(*rec)).s("\r\n");
        break;
      case kPlotClose:
        static const char* const kClose[] = {" MC1016 0\r\n", "MC1016 0\r\n", "MA0 0\r\n",
                                             "MA0 0\r\n", "MC1000 0\r\n"};
        o.s(kClose[level]);
        break;
      default:
        return false;
    }
    return true;
  });
}

}  // namespace

void DrvBenson0(TPlotCallRec* rec) { Run(rec, 0); }
void DrvBenson1(TPlotCallRec* rec) { Run(rec, 1); }
void DrvBenson2(TPlotCallRec* rec) { Run(rec, 2); }
void DrvBenson3(TPlotCallRec* rec) { Run(rec, 3); }
void DrvBenson4(TPlotCallRec* rec) { Run(rec, 4); }

}  // namespace plotdrv
