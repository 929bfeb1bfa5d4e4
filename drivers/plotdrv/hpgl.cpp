// HP-GL drivers: the serial pen plotters (with the RS-232 device-control
// block), the thermal plotter "RIKADENK" and the page printers that take
// HP-GL/2 inside PCL 5 with pen attributes from the caller's pen table.

#include "drivers/plotdrv/frame.h"

namespace plotdrv {
namespace {

// RS-232 device control: handshake blocks of 256 bytes with the characters
// 17 and 19, output terminator 13, 10.
const char kDeviceControl[] = "\x1b.I256;;17:\x1b.N;19:\x1b.M;;;13;10;0:\r\n";

uint8_t g_buf[256];
int64_t g_x0 = 0, g_y0 = 0;  // origin shift of the centred plotters

const char kHpglL[] = "Hewlett Packard HP-GL. (Large \"D\" or \"E\" size)";
const char kHpglS[] = "Hewlett Packard HP-GL. (Small \"A\" thru \"C\" size)";

struct Serial {
  const char* description;
  bool centred;
  bool xonXoff;     // "\x1b.P1:" before "IN;"
  bool paperSize;   // "PS" width "," height ";" after "IN;"
  bool noStart;     // neither the control block nor "IN;"
  bool pageAdvance; // "PG;" at the end
};

const Serial kHpglLDef{kHpglL, true, false, false, false, false};
const Serial kProtraceDef{kHpglL, true, false, false, false, false};
const Serial kHpglLXDef{"Hewlett Packard HP-GL. (Large \"D\" or \"E\" size) XON/XOFF",
                        true, true, false, false, true};
const Serial kHpglRollDef{"Hewlett Packard HP-GL. Large, RollFeed", true, false, false, false,
                          true};
const Serial kMutohDef{"Mutoh Rollpaper", true, false, true, false, true};
const Serial kHpglSDef{kHpglS, false, false, false, false, false};
const Serial kHpglSFDef{kHpglS, false, false, false, false, true};
const Serial kHpglSWDef{"Hewlett Packard HP-GL.(Small size wordprocessing)", false, false,
                        false, true, false};

// Commands that the serial and thermal plotters answer alike.
bool PlotterCommon(TPlotCallRec* rec, Out& o) { return HpglMoves(rec, o, g_x0, g_y0, ";"); }

void RunSerial(TPlotCallRec* rec, const Serial& d) {
  Out o(g_buf, sizeof g_buf);
  DriverCall(rec, o, 1016, 8, d.description, [&] {
    switch (rec->code) {
      case kPlotInit:
        g_x0 = d.centred ? PlotPaperWidth(*rec) / 2 : 0;
        g_y0 = d.centred ? PlotPaperHeight(*rec) / 2 : 0;
        if (!d.noStart) {
          o.s(kDeviceControl);
          // The handshake instruction ends with a colon, as every device
          // control instruction with a parameter does (the plain rule ends it
          // with a semicolon, which leaves a plotter, and hp2xx, reading the
          // rest of the plot as its parameters).
          if (d.xonXoff) o.s("\x1b.P1:\r\n");
          o.s("IN;\r\n");
          if (d.paperSize) o.s("PS").n(PlotPaperWidth(*rec)).c(',').n(PlotPaperHeight(*rec)).c(';');
        }
        if (PlotPenSpeed(*rec) != 0) o.s("VS").n(PlotPenSpeed(*rec)).c(';');
        return true;
      case kPlotClose:
        o.s("PA").n(-g_x0).c(',').n(-g_y0).c(';');
        if (d.pageAdvance) o.s("PG;");
        return true;
      default:
        return PlotterCommon(rec, o);
    }
  });
}

// ISO A sizes, long side x short side in millimetres, A0 to A4.
const uint32_t kIsoA[5][2] = {{1189, 841}, {841, 594}, {594, 420}, {420, 297}, {297, 210}};

// The smallest A size that holds w x h millimetres (0 when none does).
int PaperIndex(uint32_t w, uint32_t h) {
  int i = 4;
  while (i >= 0 && kIsoA[i][0] < w) --i;
  if (i < 0) return 0;
  while (i >= 0 && kIsoA[i][1] < h) --i;
  return i < 0 ? 0 : i;
}

// Page printers: PCL 5 with HP-GL/2.
struct Page {
  const char* description;
  const char* start;
  int shiftX, shiftY;
};
const Page kHpglIIIDef{"Hewlett Packard HP-GL. (LaserJet III version)",
                       "\x1b%0B\r\nIN;\r\nSP1;\r\nRO90;\r\n", 0, 0};
const Page kHpglIVDef{"Hewlett Packard HP-GL. (LaserJet IV version)",
                      "\x1b&0O\x1b%0B\r\nIN;\r\nRO90;\r\nSP1;\r\n", 480, 240};
const Page kCompaqDef{"Compaq Pagemarq HP-GL.",
                      "\x1b&l1O\x1b%0B\x1b.I256;;17:\x1b.N;19:\x1b.M;;;13;10;0:\r\nIN;\r\nSP1;\r\n",
                      0, 0};

void RunPage(TPlotCallRec* rec, const Page& d) {
  Out o(g_buf, sizeof g_buf);
  DriverCall(rec, o, 1016, 256, d.description, [&] {
    switch (rec->code) {
      case kPlotInit:
        LoadPenTable();
        if (PlotPaperWidth(*rec) == 16800 && PlotPaperHeight(*rec) == 11880) o.s("\x1b&l27A");  // A3 landscape
        o.s(d.start);
        if (PlotPenSpeed(*rec) != 0) o.s("VS").n(PlotPenSpeed(*rec)).s(";\r\n");
        return true;
      case kPlotMove:
        o.s("PA").n(int64_t(PlotTargetX(*rec)) - d.shiftX).c(',').n(int64_t(PlotTargetY(*rec)) - d.shiftY);
        o.s(";\r\n");
        return true;
      case kPlotPenUp:
        o.s("PU;\r\n");
        return true;
      case kPlotPenDown:
        o.s("PD;\r\n");
        return true;
      case kPlotNewPen: {
        const int n = PlotPenNumber(*rec);
        const int k = (g_penTable.loaded && n >= 1 && n <= 256) ? FindPen(n) : 0;
        if (k) HpglPen(o, n, g_penTable.rec[k], ";\r\n", false);
        return true;
      }
      case kPlotClose:
        g_penTable.loaded = false;
        o.s("SP0;\r\nPA0,0;\r\n\x1b%0A\x1b" "E");
        return true;
      default:
        return false;
    }
  });
}

}  // namespace

void DrvHpglL(TPlotCallRec* rec) { RunSerial(rec, kHpglLDef); }
void DrvProtrace(TPlotCallRec* rec) { RunSerial(rec, kProtraceDef); }
void DrvHpglLX(TPlotCallRec* rec) { RunSerial(rec, kHpglLXDef); }
void DrvHpglRoll(TPlotCallRec* rec) { RunSerial(rec, kHpglRollDef); }
void DrvMutoh(TPlotCallRec* rec) { RunSerial(rec, kMutohDef); }
void DrvHpglS(TPlotCallRec* rec) { RunSerial(rec, kHpglSDef); }
void DrvHpglSF(TPlotCallRec* rec) { RunSerial(rec, kHpglSFDef); }
void DrvHpglSW(TPlotCallRec* rec) { RunSerial(rec, kHpglSWDef); }
void DrvHpglIII(TPlotCallRec* rec) { RunPage(rec, kHpglIIIDef); }
void DrvHpglIV(TPlotCallRec* rec) { RunPage(rec, kHpglIVDef); }
void DrvCompaqPm(TPlotCallRec* rec) { RunPage(rec, kCompaqDef); }

// Thermal plotter, 400 units per inch, paper size by ISO A index.
void DrvRikadenki(TPlotCallRec* rec) {
  Out o(g_buf, sizeof g_buf);
  DriverCall(rec, o, 400, 8, "Rikadenki Thermomaschine", [&] {
    switch (rec->code) {
      case kPlotInit: {
        g_x0 = PlotPaperWidth(*rec) / 2;
        g_y0 = PlotPaperHeight(*rec) / 2;
        bool flag = PlotSettingFlag(*rec) != 0;
        int copies = PlotCopyCount(*rec);
        uint64_t w = uint64_t(uint32_t(PlotPaperWidth(*rec))) * 254 / 4000;
        uint64_t h = uint64_t(uint32_t(PlotPaperHeight(*rec))) * 254 / 4000;
        int p = PaperIndex(w > UINT32_MAX ? UINT32_MAX : uint32_t(w),
                           h > UINT32_MAX ? UINT32_MAX : uint32_t(h));
        if (!flag && p <= 1) o.s("CLR;");
        o.s("PZ").n(p);
        if (flag) o.s("15");
        o.c(';');
        if (copies > 1) o.s("CY").n(copies - 1).c(';');
        o.s(kDeviceControl).s("IN;");
        if (PlotPenSpeed(*rec) != 0) o.s("VS").n(PlotPenSpeed(*rec)).c(';');
        PlotDriverValue(*rec) = 8;
        return true;
      }
      case kPlotClose:
        o.s("PA").n(-g_x0).c(',').n(-g_y0).c(';');
        return true;
      default:
        return PlotterCommon(rec, o);
    }
  });
}

}  // namespace plotdrv
