// PostScript drivers: "PS" (a page for a PostScript printer, turned by a
// quarter turn) and "EPS" (Encapsulated PostScript with a measured bounding
// box). Device unit 1/600 inch; coordinates are written in points.

#include <climits>

#include "drivers/plotdrv/frame.h"

namespace plotdrv {
namespace {

// Shared by both drivers: the PostScript pen table ("ps.pen", "eps.pen").
PenTable g_psPens;

struct PsState {
  bool penDown = false;
  bool filling = false;
  bool hasPoint = false;                    // the path has a current point
  int64_t paperW = 0;                       // "PS"
  int64_t minX, minY, maxX, maxY;           // "EPS"
  uint8_t buf[512];
};
PsState g_ps, g_eps;

const char* const kProlog[] = {
    "/m {moveto} def\r\n", "/l {lineto} def\r\n",        "/s {stroke} def\r\n",
    "/n {newpath} def\r\n", "/w {setlinewidth} def\r\n", "/ml {setmiterlimit} def\r\n",
    "/j {setlinejoin} def\r\n", "/c {setlinecap} def\r\n", "/rgb {setrgbcolor} def\r\n",
};

void LoadPsPens(const char* fileName) {
  if (g_psPens.loaded) return;
  char path[1024];
  if (FindOwnPenFile(fileName, path, sizeof path))
    ReadPenFile(path, g_psPens, PenCount::LinesPlusOne, PenTable::kRecords);
}

int FindPsPen(int pen) {
  if (!g_psPens.loaded || pen < 1 || pen > 256) return 0;
  for (int k = 1; k <= g_psPens.count; ++k)
    if (PenNumberOf(g_psPens.rec[k]) == pen) return k;
  return 0;
}

void PenAttributes(Out& o, int pen) {
  int k = FindPsPen(pen);
  if (!k) return;
  const char* L = g_psPens.rec[k];
  char digits[5] = {L[4], L[5], L[7], L[8], 0};
  for (int m = 0; m < 4; ++m)
    if (!digits[m]) digits[m] = ' ';
  PsWidth(o, FieldInt(digits, 0, 3));
  o.s(" w\r\n");
  Field(o, L, 10, 21);
  o.s("rgb\r\n");
  Field(o, L, 22, 22);
  o.s(" c\r\n");
  Field(o, L, 24, 24);
  o.s(" j\r\n");
  Field(o, L, 26, 27);
  o.s(" ml\r\n");
}

void Point(Out& o, int64_t x, int64_t y, bool down) {
  PsCoord(o, x);
  o.c(' ');
  PsCoord(o, y);
  o.s(down ? " l\r\n" : " m\r\n");
}

// A line needs a current point: after a stroke, a newpath or a fill the path
// has none, and a bare lineto there stops every PostScript interpreter with
// "nocurrentpoint" (a colour pass that starts where the last one stroked).
// Such a line therefore starts with a moveto to the pen's position first;
// the plain rule writes only the lineto.
void Line(Out& o, PsState& st, int64_t fromX, int64_t fromY, int64_t x, int64_t y) {
  if (st.penDown && !st.hasPoint) Point(o, fromX, fromY, false);
  Point(o, x, y, st.penDown);
  st.hasPoint = true;
}

void Grow(PsState& st, int64_t x, int64_t y) {
  if (x < st.minX) st.minX = x;
  if (y < st.minY) st.minY = y;
  if (x > st.maxX) st.maxX = x;
  if (y > st.maxY) st.maxY = y;
}

void Run(TPlotCallRec* rec, bool eps) {
  PsState& st = eps ? g_eps : g_ps;
  Out o(st.buf, sizeof st.buf);
  DriverCall(rec, o, 600, 256, eps ? "Encapsulated Postscript (EPS)" : "Postscript", [&] {
    switch (rec->code) {
      case kPlotInit:
        st.penDown = st.filling = st.hasPoint = false;
        LoadPsPens(eps ? "eps.pen" : "ps.pen");
        if (eps) {
          st.minX = st.minY = INT32_MAX;
          st.maxX = st.maxY = INT32_MIN;
          o.s("%!PS-Adobe-2.0 EPSF-1.2\r\n%%BoundingBox: (atend)\r\n%%EndComments\r\n");
          for (const char* line : kProlog) o.s(line);
          o.s("newpath\r\n%%EndProlog\r\n");
        } else {
          st.paperW = PlotPaperWidth(*rec);
          for (const char* line : kProlog) o.s(line);
          o.s("n\r\n0.3937 w\r\n1 c\r\n1 j\r\n1 ml\r\n");
        }
        PlotDriverValue(*rec) = 16;
        return true;
      case kPlotMove: {
        int64_t x = PlotTargetX(*rec), y = PlotTargetY(*rec);
        if (eps) {
          if (st.penDown) {
            Grow(st, PlotPenX(*rec), PlotPenY(*rec));
            Grow(st, x, y);
          }
          Line(o, st, PlotPenX(*rec), PlotPenY(*rec), x, y);
        } else {
          Line(o, st, PlotPenY(*rec), st.paperW - PlotPenX(*rec), y, st.paperW - x);
        }
        return true;
      }
      case kPlotPenUp:
        st.penDown = false;
        if (!st.filling) {
          o.s("s\r\n");
          st.hasPoint = false;
        }
        return true;
      case kPlotPenDown:
        st.penDown = true;
        return true;
      case kPlotNewPen:
        st.filling = false;
        PenAttributes(o, PlotPenNumber(*rec));
        return true;
      case kPlotClose:
        st.filling = st.hasPoint = false;
        g_psPens.loaded = false;
        if (eps) {
          o.s("s\r\n%%Trailer\r\n%%BoundingBox: ");
          // A plot that never drew has an empty box.
          bool empty = st.minX > st.maxX;
          PsCoord(o, empty ? 0 : st.minX);
          o.c(' ');
          PsCoord(o, empty ? 0 : st.minY);
          o.c(' ');
          PsCoord(o, empty ? 0 : st.maxX);
          o.c(' ');
          PsCoord(o, empty ? 0 : st.maxY);
          o.s("\r\n");
        } else {
          o.s("s\r\nshowpage\r\n");
        }
        return true;
      case kPlotStartFilling:
        st.filling = true;
        st.hasPoint = false;
        o.s("n\r\n");
        return true;
      case kPlotEndFilling:
        st.filling = st.hasPoint = false;
        o.s(eps ? "closepath\r\nfill\r\n" : "closepath\r\neofill\r\n");
        return true;
      case kPlotStartHole:
        st.filling = true;
        return true;
      case kPlotEndHole:
        return true;
      default:
        return false;
    }
  });
}

}  // namespace

void DrvPs(TPlotCallRec* rec) { Run(rec, false); }
void DrvEps(TPlotCallRec* rec) { Run(rec, true); }

}  // namespace plotdrv
