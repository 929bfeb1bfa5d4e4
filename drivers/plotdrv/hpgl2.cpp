// HP-GL/2 drivers: instructions back to back without terminators, pens with
// width, colour and line attributes from the caller's pen table, filled areas
// in polygon mode ("HPGL2D", "HPRTL"), polyline encoding ("HPGL2E") and an
// embedded PCL colour configuration ("HPRTL").

#include "drivers/plotdrv/frame.h"

namespace plotdrv {
namespace {

uint8_t g_buf[256];
int g_copies = 0;
// Fill state of "HPGL2D" and of "HPRTL": 0 none, 1 area started, 2 polygon
// mode open.
int g_fill2D = 0, g_fillRtl = 0;
bool g_penUp = true;     // "HPGL2E"
int64_t g_w = 0, g_h = 0;  // "HPRTL": paper
bool g_colourSent = false;  // "HPRTL": the colour block went out

// PCL Configure Image Data between "leave HP-GL/2" and "back to HP-GL/2":
// colour space 0, 8 bits for each of red, green and blue.
const uint8_t kColourBlock[19] = {0x1b, '%', '1', 'A', 0x1b, '*', 'v', '6', 'W', 0, 0,
                                  255,  8,   8,   8,   0x1b, '%', '1', 'B'};

bool Held(int n) { return g_penTable.loaded && n >= 1 && n <= 256 && FindPen(n) != 0; }

// P(n): pen n with its width, colour and line attributes.
void PenAttributes(Out& o, int n) {
  const char* L = g_penTable.rec[FindPen(n)];
  o.s("SP").n(n).s("PW");
  Field(o, L, 4, 8);
  o.c(',');
  Field(o, L, 0, 2);
  o.s("PC");
  Field(o, L, 0, 2);
  o.c(',');
  Field(o, L, 10, 12);
  o.c(',');
  Field(o, L, 14, 16);
  o.c(',');
  Field(o, L, 18, 20);
  o.s("LA1,");
  Field(o, L, 22, 22);
  o.s(",2,");
  Field(o, L, 24, 24);
  o.s(",3,");
  Field(o, L, 26, 27);
}

// E(v): a number of the PE instruction in 7-bit mode.
void Encoded(Out& o, int64_t v) {
  uint64_t u = v >= 0 ? uint64_t(v) * 2 : (0 - uint64_t(v)) * 2 + 1;
  while (u >= 32) {
    o.c(static_cast<uint8_t>(u % 32 + 63));
    u /= 32;
  }
  o.c(static_cast<uint8_t>(u + 95));
}

void Speed(Out& o, TPlotCallRec* rec) {
  if (PlotPenSpeed(*rec) != 0) o.s("VS").n(PlotPenSpeed(*rec));
}

void Finish(Out& o) {
  o.s("PUSP0PG;");
  if (g_copies > 1) o.s("RP").n(g_copies - 1).c(';');
}

// Polygon-mode filling of "HPGL2D" and "HPRTL"; false for other codes.
bool Filling(TPlotCallRec* rec, Out& o, int& fill) {
  switch (rec->code) {
    case kPlotStartFilling:
      if (fill == 0) fill = 1;
      return true;
    case kPlotStartHole:
      if (fill == 2) o.s("PM1");
      return true;
    case kPlotEndHole:
      return true;
    case kPlotEndFilling:
      if (fill == 2) o.s("PM2FP");
      fill = 0;
      return true;
    default:
      return false;
  }
}

void OpenPolygon(Out& o, int& fill) {
  if (fill == 1) {
    o.s("PM0");
    fill = 2;
  }
}

const char kStart[] = "\x1b%-1BBPIN";

}  // namespace

void DrvHpgl2F(TPlotCallRec* rec) {
  Out o(g_buf, sizeof g_buf);
  switch (rec->code) {
    case kPlotQueryDevice:
      Query(rec, 1016, 8);
      return;
    case kPlotDescribeDevice:
      Describe(rec, o, "Hewlett Packard HP-GL/2 (nekomprimovan\xFD, 8 per)");
      return;
    case kPlotInit:
      o.s(kStart).s("PS").n(PlotPaperWidth(*rec)).c(',').n(PlotPaperHeight(*rec));
      Speed(o, rec);
      g_copies = PlotCopyCount(*rec);
      PlotDriverValue(*rec) = 8;
      break;
    case kPlotMove:
      o.s("PA").n(PlotTargetX(*rec)).c(',').n(PlotTargetY(*rec));
      break;
    case kPlotPenUp:
      o.s("PU");
      break;
    case kPlotPenDown:
      o.s("PD");
      break;
    case kPlotNewPen:
      o.s("SP").n(PlotPenNumber(*rec));
      break;
    case kPlotClose:
      Finish(o);
      break;
    default:
      Nothing(rec);
      return;
  }
  o.answer(rec);
}

void DrvHpgl2D(TPlotCallRec* rec) {
  Out o(g_buf, sizeof g_buf);
  switch (rec->code) {
    case kPlotQueryDevice:
      Query(rec, 1016, 256);
      return;
    case kPlotDescribeDevice:
      Describe(rec, o, "Hewlett Packard HP-GL/2 (nekomprimovan\xFD)");
      return;
    case kPlotInit:
      LoadPenTable();
      o.s(kStart).s("PS").n(PlotPaperWidth(*rec)).c(',').n(PlotPaperHeight(*rec)).s("NP256SP1LA1,4,2,4,3,99");
      Speed(o, rec);
      g_copies = PlotCopyCount(*rec);
      PlotDriverValue(*rec) = 24;
      break;
    case kPlotMove:
      o.s("PA").n(PlotTargetX(*rec)).c(',').n(PlotTargetY(*rec));
      OpenPolygon(o, g_fill2D);
      break;
    case kPlotPenUp:
      o.s("PU");
      break;
    case kPlotPenDown:
      o.s("PD");
      break;
    case kPlotNewPen:
      if (Held(PlotPenNumber(*rec))) PenAttributes(o, PlotPenNumber(*rec));
      break;
    case kPlotClose:
      g_penTable.loaded = false;
      g_fill2D = 0;
      Finish(o);
      break;
    default:
      if (!Filling(rec, o, g_fill2D)) {
        Nothing(rec);
        return;
      }
  }
  o.answer(rec);
}

void DrvHpgl2E(TPlotCallRec* rec) {
  Out o(g_buf, sizeof g_buf);
  switch (rec->code) {
    case kPlotQueryDevice:
      Query(rec, 1016, 256);
      return;
    case kPlotDescribeDevice:
      Describe(rec, o, "Hewlett Packard HP-GL/2 (komprimovan\xFD)");
      return;
    case kPlotInit:
      LoadPenTable();
      g_penUp = true;
      o.s(kStart).s("PS").n(PlotPaperWidth(*rec)).c(',').n(PlotPaperHeight(*rec)).s("NP256SP1LA1,4,2,4,3,99");
      Speed(o, rec);
      o.s("PE7");
      g_copies = PlotCopyCount(*rec);
      PlotDriverValue(*rec) = 8;
      break;
    case kPlotMove:
      if (g_penUp) o.c('<');
      Encoded(o, int64_t(PlotTargetX(*rec)) - PlotPenX(*rec));
      Encoded(o, int64_t(PlotTargetY(*rec)) - PlotPenY(*rec));
      break;
    case kPlotPenUp:
    case kPlotPenDown:
      g_penUp = rec->code == kPlotPenUp;
      rec->code = 0;
      PlotAnswerCount(*rec) = 0;
      NullText(rec);
      return;
    case kPlotNewPen: {
      int n = PlotPenNumber(*rec);
      if (Held(n)) {
        o.c(';');
        PenAttributes(o, n);
        o.s("PE7");
      } else {
        o.c(':');
        Encoded(o, n);
      }
      break;
    }
    case kPlotClose:
      g_penTable.loaded = false;
      g_penUp = true;
      o.c(';');
      Finish(o);
      break;
    default:
      Nothing(rec);
      return;
  }
  o.answer(rec);
}

void DrvHpRtl(TPlotCallRec* rec) {
  Out o(g_buf, sizeof g_buf);
  auto colourBlock = [&] {
    if (!g_colourSent) {
      o.bytes(kColourBlock, sizeof kColourBlock);
      g_colourSent = true;
    }
  };
  switch (rec->code) {
    case kPlotQueryDevice:
      Query(rec, 1016, 256);
      return;
    case kPlotDescribeDevice:
      Describe(rec, o, "Hewlett Packard HP-GL/2 (GRAVENT)");
      return;
    case kPlotInit:
      LoadPenTable();
      g_colourSent = false;
      g_w = PlotPaperWidth(*rec);
      g_h = PlotPaperHeight(*rec);
      o.s("\x1b" "E\x1b%0BBP5,1PS").n(g_h).c(',').n(g_w);
      o.s("NP256SP1LA1,4,2,4,3,99TR0");
      Speed(o, rec);
      g_copies = PlotCopyCount(*rec);
      PlotDriverValue(*rec) = 28;
      break;
    case kPlotMove: {
      colourBlock();
      int64_t x = PlotTargetX(*rec), y = PlotTargetY(*rec);
      if (g_h >= g_w)
        o.s("PA").n(g_h - y).c(',').n(x);
      else
        o.s("PA").n(g_w - x).c(',').n(g_h - y);
      OpenPolygon(o, g_fillRtl);
      break;
    }
    case kPlotPenUp:
      o.s("PU");
      break;
    case kPlotPenDown:
      o.s("PD");
      break;
    case kPlotNewPen:
      colourBlock();
      if (Held(PlotPenNumber(*rec))) PenAttributes(o, PlotPenNumber(*rec));
      break;
    case kPlotClose:
      g_penTable.loaded = false;
      g_fillRtl = 0;
      Finish(o);
      break;
    default:
      if (!Filling(rec, o, g_fillRtl)) {
        Nothing(rec);
        return;
      }
  }
  o.answer(rec);
}

}  // namespace plotdrv
