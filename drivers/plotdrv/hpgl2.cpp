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
void PenAttributes(Out& o, int n) { HpglPen(o, n, g_penTable.rec[FindPen(n)], "", true); }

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
const char kPens[] = "NP256SP1LA1,4,2,4,3,99";

// One dialect: what its driver does differently; Run does the rest. The
// start (init) is followed by the pen speed, then by `afterSpeed`; a close
// ends with the pen put away, the page and the copies (Finish) after the
// dialect's own close. A dialect with a fill state fills in polygon mode.
struct Dialect {
  int16_t pens;
  const char* description;
  int driverValue;
  void (*init)(TPlotCallRec*, Out&);
  const char* afterSpeed;
  void (*move)(TPlotCallRec*, Out&);
  // Pen up and down: "PU" and "PD" without one; false: nothing to send.
  bool (*penUpDown)(TPlotCallRec*, Out&);
  void (*newPen)(TPlotCallRec*, Out&);
  void (*close)(Out&);
  int* fill;
};

void Run(TPlotCallRec* rec, const Dialect& d) {
  Out o(g_buf, sizeof g_buf);
  DriverCall(rec, o, 1016, d.pens, d.description, [&] {
    switch (rec->code) {
      case kPlotInit:
        d.init(rec, o);
        Speed(o, rec);
        o.s(d.afterSpeed);
        g_copies = PlotCopyCount(*rec);
        PlotDriverValue(*rec) = d.driverValue;
        return true;
      case kPlotMove:
        d.move(rec, o);
        return true;
      case kPlotPenUp:
      case kPlotPenDown:
        if (d.penUpDown) return d.penUpDown(rec, o);
        o.s(rec->code == kPlotPenUp ? "PU" : "PD");
        return true;
      case kPlotNewPen:
        d.newPen(rec, o);
        return true;
      case kPlotClose:
        if (d.close) d.close(o);
        Finish(o);
        return true;
      default:
        return d.fill && Filling(rec, o, *d.fill);
    }
  });
}

void StartWithPaper(TPlotCallRec* rec, Out& o) {
  o.s(kStart).s("PS").n(PlotPaperWidth(*rec)).c(',').n(PlotPaperHeight(*rec));
}

void StartWithPens(TPlotCallRec* rec, Out& o) {
  LoadPenTable();
  StartWithPaper(rec, o);
  o.s(kPens);
}

void MoveAbsolute(TPlotCallRec* rec, Out& o) {
  o.s("PA").n(PlotTargetX(*rec)).c(',').n(PlotTargetY(*rec));
}

void PenNumber(TPlotCallRec* rec, Out& o) { o.s("SP").n(PlotPenNumber(*rec)); }

void HeldPen(TPlotCallRec* rec, Out& o) {
  if (Held(PlotPenNumber(*rec))) PenAttributes(o, PlotPenNumber(*rec));
}

// "HPGL2F": eight pens by number, no pen table.
const Dialect kHpgl2F{8, "Hewlett Packard HP-GL/2 (nekomprimovan\xFD, 8 per)", 8, StartWithPaper, "",
                      MoveAbsolute, nullptr, PenNumber, nullptr, nullptr};

// "HPGL2D": the pen table's pens, areas filled.
const Dialect kHpgl2D{
    256, "Hewlett Packard HP-GL/2 (nekomprimovan\xFD)", 24, StartWithPens, "",
    [](TPlotCallRec* rec, Out& o) {
      MoveAbsolute(rec, o);
      OpenPolygon(o, g_fill2D);
    },
    nullptr, HeldPen,
    [](Out&) {
      g_penTable.loaded = false;
      g_fill2D = 0;
    },
    &g_fill2D};

// "HPGL2E": moves as encoded polyline steps from the pen's place.
const Dialect kHpgl2E{
    256, "Hewlett Packard HP-GL/2 (komprimovan\xFD)", 8,
    [](TPlotCallRec* rec, Out& o) {
      g_penUp = true;
      StartWithPens(rec, o);
    },
    "PE7",
    [](TPlotCallRec* rec, Out& o) {
      if (g_penUp) o.c('<');
      Encoded(o, int64_t(PlotTargetX(*rec)) - PlotPenX(*rec));
      Encoded(o, int64_t(PlotTargetY(*rec)) - PlotPenY(*rec));
    },
    [](TPlotCallRec* rec, Out&) {
      // The next step says up or down; nothing goes out now.
      g_penUp = rec->code == kPlotPenUp;
      NullText(rec);
      return false;
    },
    [](TPlotCallRec* rec, Out& o) {
      const int n = PlotPenNumber(*rec);
      if (Held(n)) {
        o.c(';');
        PenAttributes(o, n);
        o.s("PE7");
      } else {
        o.c(':');
        Encoded(o, n);
      }
    },
    [](Out& o) {
      g_penTable.loaded = false;
      g_penUp = true;
      o.c(';');
    },
    nullptr};

// "HPRTL": the sheet turned onto the roll, the colour block before the
// first move or pen, areas filled.
void RtlColourBlock(Out& o) {
  if (!g_colourSent) {
    o.bytes(kColourBlock, sizeof kColourBlock);
    g_colourSent = true;
  }
}

const Dialect kHpRtl{
    256, "Hewlett Packard HP-GL/2 (GRAVENT)", 28,
    [](TPlotCallRec* rec, Out& o) {
      LoadPenTable();
      g_colourSent = false;
      g_w = PlotPaperWidth(*rec);
      g_h = PlotPaperHeight(*rec);
      o.s("\x1b" "E\x1b%0BBP5,1PS").n(g_h).c(',').n(g_w);
      o.s(kPens).s("TR0");
    },
    "",
    [](TPlotCallRec* rec, Out& o) {
      RtlColourBlock(o);
      const int64_t x = PlotTargetX(*rec), y = PlotTargetY(*rec);
      if (g_h >= g_w)
        o.s("PA").n(g_h - y).c(',').n(x);
      else
        o.s("PA").n(g_w - x).c(',').n(g_h - y);
      OpenPolygon(o, g_fillRtl);
    },
    nullptr,
    [](TPlotCallRec* rec, Out& o) {
      RtlColourBlock(o);
      HeldPen(rec, o);
    },
    [](Out&) {
      g_penTable.loaded = false;
      g_fillRtl = 0;
    },
    &g_fillRtl};

}  // namespace

void DrvHpgl2F(TPlotCallRec* rec) { Run(rec, kHpgl2F); }
void DrvHpgl2D(TPlotCallRec* rec) { Run(rec, kHpgl2D); }
void DrvHpgl2E(TPlotCallRec* rec) { Run(rec, kHpgl2E); }
void DrvHpRtl(TPlotCallRec* rec) { Run(rec, kHpRtl); }

}  // namespace plotdrv
