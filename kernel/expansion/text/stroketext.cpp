// Stroke text expansion (stroketext.h): the character transform, the stroke
// byte interpreter and the text and property routines of the expansion.

#include "kernel/expansion/text/stroketext.h"

#include <cmath>
#include <numbers>

#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/database/fontstore.h"
#include "kernel/expansion/dimexpand.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/drawsink.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/expport.h"
#include "kernel/expansion/text/tttext.h"
#include "kernel/geometry/matrix.h"

namespace {

constexpr double kMinArcStep = 2 * std::numbers::pi / 1440;  // bounds the segments of huge arcs

// StrokeSetup fills this for a text, Run reads it for each move, and codes 3 and 4 rescale U and V
// in place while a glyph runs. CharStroke puts the old values back after each pass, so one
// character's scaling does not reach the next.
struct TStrokeXform {
  double ux = 0, uy = 0, vx = 0, vy = 0;  // U and V, drawing units per font unit
  // Arc takes its step angle from this value, so codes 3 and 4 change an arc's size but not its
  // number of segments.
  double s = 0;                          // drawing units per font unit, without codes 3 and 4
  float angle = 0, slant = 0, size = 0, aspect = 1;
};

TStrokeXform g_x;
TVec3 g_stack[4];
// The slot the next push writes. A push stores and then steps forward, a pop steps back and then
// reads, both modulo 4, so a fifth push overwrites the oldest position. ExpandText and CharDrawAt
// reset it to 0.
int16_t g_stackIndex = 0;

// Keeps the divisions in StrokeSetup finite: a font height or aspect of zero, or within 1e-6 of
// it, counts as 1.
double SafeOne(double v) { return std::fabs(v) <= 1e-6 ? 1.0 : v; }

// The direction table of vector bytes.
constexpr double kDir[16][2] = {{1, 0},   {1, 0.5},  {1, 1},   {0.5, 1},  {0, 1},  {-0.5, 1},
                                {-1, 1},  {-1, 0.5}, {-1, 0},  {-1, -0.5}, {-1, -1}, {-0.5, -1},
                                {0, -1},  {0.5, -1}, {1, -1},  {1, -0.5}};

// The interpreter's state for one character (shared by its sub-glyphs).
struct TRun {
  TDrawOpts& o;
  TExpLineProc line;
  const TLineAttr& pen;
  const TMat4& m;
  int16_t font;
  int16_t mode;
  // Shared by reference with the sub-glyphs, so nested glyphs draw on the same allowance as the
  // character that calls them. Run tests it between commands.
  int32_t budget = kGlyphByteBudget;
};

// The stroke bytes of one glyph, fetched from the store as they are used.
struct TGlyphBytes {
  TGlyphRead rec;
  int index = 1;
  bool end = false;
};

// buf[0] counts itself, so a record with buf[0] = 5 holds stroke bytes at 1 to 4, and the next
// call reads on with a further record. After the last byte it returns 0, which is also the end
// command and a valid operand; callers must look at end to tell them apart.
uint8_t GlyphNextByteOf(TGlyphBytes& g, uint8_t c, int16_t font) {
  if (g.end) return 0;
  if (g.index >= g.rec.buf[0]) {
    if (FontReadGlyph(c, font, g.rec, false, false) == 0 || g.rec.buf[0] <= 1) {
      g.end = true;
      return 0;
    }
    g.index = 1;
  }
  return g.rec.buf[g.index++];
}

void Emit(TRun& r, const TVec3& a, const TVec3& b) { r.line(r.o, a, b, r.mode, r.pen, r.m); }

void MoveBy(TRun& r, TVec3& pos, double X, double Y, bool down) {
  TVec3 to{float(pos.x + X * g_x.ux + Y * g_x.vx), float(pos.y + X * g_x.uy + Y * g_x.vy), pos.z};
  if (down) Emit(r, pos, to);
  pos = to;
}

// Moves the pen along an arc of the given radius (font units) from angle a0 to a1. The centre is
// never needed: the pen moves by the difference between the radius vectors at both angles. The end
// point comes straight from the angles, so rounding in the segments does not shift what follows,
// and a raised pen still moves.
void Arc(TRun& r, TVec3& pos, bool cw, double radius, double a0, double a1, bool down) {
  const TVec3 from = pos;
  auto along = [&](const TVec3& p, double dx, double dy) {
    return TVec3{float(p.x + dx * g_x.ux + dy * g_x.vx), float(p.y + dx * g_x.uy + dy * g_x.vy), p.z};
  };
  const double c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
  const TVec3 to = along(from, radius * (c1 - c0), radius * (s1 - s0));
  pos = to;
  if (!down) return;
  const double B = radius * g_x.s;
  if (!(B > 0)) return;
  // The step is B to the power -0.3558 radians, so larger arcs get more but relatively longer
  // segments. With B = 100 it is about 0.194, which gives 33 segments for a full circle.
  double step = std::pow(std::fabs(B), 0.6442) / B;
  if (step < kMinArcStep) step = kMinArcStep;
  // A clockwise arc is drawn counterclockwise from its end back to its start, so one loop serves
  // both directions; pos already holds the true end.
  TVec3 p = cw ? to : from;
  double g = cw ? a1 : a0, e = cw ? a0 : a1;
  int guard = 0;
  while (e <= g && guard++ < 8) e += 2 * std::numbers::pi;
  // The radius vector is turned by the step; the pen follows its change.
  const double cs = std::cos(step), sn = std::sin(step);
  double vx = radius * (cw ? c1 : c0), vy = radius * (cw ? s1 : s0);
  while (e - step > g) {
    const double nx = vx * cs - vy * sn, ny = vx * sn + vy * cs;
    const TVec3 q = along(p, nx - vx, ny - vy);
    Emit(r, p, q);
    p = q;
    vx = nx, vy = ny;
    g += step;
  }
  // The last piece goes to the exact end point, which closes the arc whatever the steps have
  // accumulated.
  Emit(r, p, cw ? from : to);
}

// Octant arc angles of codes 10 and 11.
void OctantAngles(uint8_t o, bool& cw, int& s, int& n) {
  cw = (o & 0x80) != 0;
  s = (o / 16) % 8;
  n = o % 8;
}

// Each call has its own byte reader, so a caller resumes after its code 7 operand. pos is a
// reference and carries moves back, while down is a copy. The transform and the position stack are
// shared, so a sub-glyph's codes 3 to 6 act on its caller too.
void Run(TRun& r, uint8_t c, TVec3& pos, bool down, int depth) {
  TGlyphBytes g;
  if (FontReadGlyph(c, r.font, g.rec, true, false) == 0 || g.rec.buf[0] <= 1) return;
  auto next = [&]() -> uint8_t {
    --r.budget;
    return GlyphNextByteOf(g, c, r.font);
  };
  while (!g.end && r.budget > 0) {
    const uint8_t b = next();
    if (g.end) break;
    if (b > 15) {
      // The high four bits are the length, the low four the direction: 0x21 moves by (2, 1), 0x34
      // by (0, 3).
      const int len = b / 16, d = b % 16;
      MoveBy(r, pos, len * kDir[d][0], len * kDir[d][1], down);
      continue;
    }
    switch (b) {
      case 0:
        return;
      case 1:
        down = true;
        break;
      case 2:
        down = false;
        break;
      case 3: {
        const uint8_t n = next();
        // A divisor of 0 leaves the scale as it is. The operand byte has been consumed either way,
        // so the next byte read is a command.
        if (n != 0) {
          g_x.ux /= n, g_x.uy /= n, g_x.vx /= n, g_x.vy /= n;
        }
        break;
      }
      case 4: {
        const uint8_t n = next();
        g_x.ux *= n, g_x.uy *= n, g_x.vx *= n, g_x.vy *= n;
        break;
      }
      case 5:
        g_stack[g_stackIndex] = pos;
        g_stackIndex = int16_t((g_stackIndex + 1) % 4);
        break;
      case 6:
        g_stackIndex = int16_t((g_stackIndex + 3) % 4);
        pos = g_stack[g_stackIndex];
        break;
      case 7: {
        const uint8_t sub = next();
        if (!g.end && depth < kSubGlyphDepth) Run(r, sub, pos, down, depth + 1);
        break;
      }
      case 8: {
        // The two operands must be read in separate declarators, as here, because next() advances
        // the reader and function arguments have no fixed order of evaluation.
        const int8_t dx = int8_t(next()), dy = int8_t(next());
        MoveBy(r, pos, dx, dy, down);
        break;
      }
      case 9:
        for (;;) {
          const int8_t dx = int8_t(next()), dy = int8_t(next());
          // Without this test a glyph that stops in the middle of the list would be taken as
          // having sent the closing (0, 0).
          if (g.end) break;
          MoveBy(r, pos, dx, dy, down);
          if (dx == 0 && dy == 0) break;
        }
        break;
      case 10: {
        const uint8_t rad = next(), oct = next();
        if (g.end) break;
        bool cw;
        int s, n;
        OctantAngles(oct, cw, s, n);
        // An octant count of 0 makes both angles equal, and Arc then adds a full turn, giving a
        // complete circle. 0x12 runs from 45 to 135 degrees.
        const int e = cw ? (s - n + 8) % 8 : (s + n) % 8;
        Arc(r, pos, cw, rad, s * std::numbers::pi / 4, e * std::numbers::pi / 4, down);
        break;
      }
      case 11: {
        const uint8_t so = next(), eo = next(), rh = next(), rl = next(), oct = next();
        if (g.end) break;
        bool cw;
        int s, n;
        OctantAngles(oct, cw, s, n);
        double A0, A1;
        // so and eo are 256ths of an octant. A nonzero eo ends inside the last octant counted,
        // hence the correction by 1. With octant byte 0x12, so = 128 and eo = 64, the arc runs
        // from 1.5 to 2.25 octants, 67.5 to 101.25 degrees.
        if (!cw) {
          const int e = (s + n) % 8;
          A0 = (s + so / 256.0) * std::numbers::pi / 4;
          A1 = (e + eo / 256.0 - (eo != 0 ? 1 : 0)) * std::numbers::pi / 4;
        } else {
          const int e = (s - n + 8) % 8;
          A0 = (s - so / 256.0) * std::numbers::pi / 4;
          A1 = (e - eo / 256.0 + (eo != 0 ? 1 : 0)) * std::numbers::pi / 4;
        }
        Arc(r, pos, cw, rh * 256.0 + rl, A0, A1, down);
        break;
      }
      default:  // 12..15
        break;
    }
  }
}

void TextStrokeChars(TDrawOpts& o, const TEntRec& e, TExpLineProc line, const TLineAttr& pen,
                     const TMat4& m, int16_t mode, int passes, TVec3& pos) {
  const TEntTextPart& t = e.text;
  TExpLineProc proc = o.segmentLines ? DrawLineSeg : line;
  for (int i = 1; i <= t.txt[0]; ++i) {
    CharStroke(o, t.txt[i], pos, proc, pen, m, t.fontNum, mode, t.ang, passes);
    // The user break is polled once per character, and a nonzero result ends the text after the
    // character just drawn.
    if (o.pollBreak && o.breakResult == 0) o.breakResult = ExpandPort().CheckUserBreak();
    if (o.breakResult != 0) break;
  }
}

}  // namespace

void TextFixCoords(TEntRec& e) {
  TEntTextPart& t = e.text;
  if (!FloatSane(t.start.x)) t.start.x = 0;
  if (!FloatSane(t.start.y)) t.start.y = 0;
  if (!FloatSane(t.start.z)) t.start.z = 0;
  if (!FloatSane(t.base)) t.base = 0;
}

void StrokeSetup(int16_t font, float angle, float size, float slant, float aspect) {
  int16_t h = 0, space = 0;
  FontGetHeights(font, h, space);
  const double H = SafeOne(h);
  // For a font height of 20, size 5, aspect 1 and no angle or slant, S is 0.25, U is (0.25, 0) and
  // V is (0, 0.25). Aspect divides U only, so it changes widths and not heights; a positive slant
  // leans V to the right.
  const double S = size / H, a = SafeOne(aspect);
  g_x.s = S;
  g_x.ux = std::cos(angle) * S / a;
  g_x.uy = std::sin(angle) * S / a;
  g_x.vx = -std::sin(double(angle) - slant) * S;
  g_x.vy = std::cos(double(angle) - slant) * S;
  g_x.angle = angle;
  g_x.slant = slant;
  g_x.size = size;
  g_x.aspect = aspect;
}

// The four corners must share one side. A box that passes a window corner diagonally is therefore
// kept although it may show nothing, but a box reaching into the window is not rejected.
bool BoxOutsideWindow(const TVec3 c[4], const TVec3& min, const TVec3& max) {
  auto all = [&](auto test) { return test(c[0]) && test(c[1]) && test(c[2]) && test(c[3]); };
  return all([&](const TVec3& p) { return p.x < min.x; }) || all([&](const TVec3& p) { return p.x > max.x; }) ||
         all([&](const TVec3& p) { return p.y < min.y; }) || all([&](const TVec3& p) { return p.y > max.y; });
}

void TextBoxOutline(TDrawOpts& o, const TVec3 c[4], int16_t mode, TExpLineProc line, TLineAttr pen) {
  if (o.plotSink) return;
  pen.linetype = 1;
  pen.width = 1;
  pen.ovrshut = 0;
  if (o.fixedPen && o.pen.color > 0) pen.color = o.pen.color;
  TMat4 unit;
  MatrixUnit(unit);
  for (int i = 0; i < 4; ++i) line(o, c[i], c[(i + 1) % 4], mode, pen, unit);
}

void GlyphRun(TDrawOpts& o, uint8_t c, TVec3& pos, TExpLineProc line, const TLineAttr& pen, const TMat4& m,
              int16_t font, bool penDown, int16_t mode) {
  // A new TRun for each call gives every pass of a character the full byte budget.
  TRun r{o, line, pen, m, font, mode};
  Run(r, c, pos, penDown, 0);
}

void CharStroke(TDrawOpts& o, uint8_t c, TVec3& pos, TExpLineProc line, const TLineAttr& pen, const TMat4& m,
                int16_t font, int16_t mode, float angle, int passes) {
  if (passes < 1) return;
  TVec3 end = pos;
  double dx = 0, dy = 0;
  // Passes are shifted by pixelY at 45 degrees to the text direction, so strokes along and across
  // the line both thicken. Three passes at pixelY 0.1 lie at 0, 0.1 and 0.2.
  if (passes > 1) dx = std::cos(angle + std::numbers::pi / 4) * o.pixelY, dy = std::sin(angle + std::numbers::pi / 4) * o.pixelY;
  for (int i = 0; i < passes; ++i) {
    TVec3 p{float(pos.x + dx * i), float(pos.y + dy * i), pos.z};
    const TStrokeXform saved = g_x;
    // Character 10 moves with V stretched by the line spacing; U stays, so only the step between
    // lines changes.
    if (c == 10) {
      g_x.vx *= o.lineSpacing;
      g_x.vy *= o.lineSpacing;
    }
    GlyphRun(o, c, p, line, pen, m, font, true, mode);
    g_x = saved;
    // Later passes start shifted, so taking their end would let the weight push the following
    // characters off the line.
    if (i == 0) end = p;
  }
  pos = end;
}

void ExpandText(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line, TExpPointProc point) {
  g_stackIndex = 0;
  TLineAttr pen;
  DrawGetPen(o, pen, e);
  // As with lines, a weight of 0 or below draws one stroke.
  const int passes = o.weightSwitch && e.width > 0 ? e.width : 1;
  TextFixCoords(e);
  TEntTextPart& t = e.text;
  if (!(t.txtsiz > 0)) return;  // a text without height shows nothing
  // The text's own font, wherever the run keeps it (the record's index is
  // that of the run that made it); the record itself is left as it is.
  if (t.WinFontNum == 0) {
    const int16_t font = FontIndexOfText(t.fontNum, t.font);
    if (font != t.fontNum) {
      TEntRec own = e;
      own.text.fontNum = font;
      // The recursion ends when FontIndexOfText returns the index it was given.
      ExpandText(o, own, value, m, line, point);
      return;
    }
  }
  StrokeSetup(t.fontNum, t.ang, t.txtsiz, t.slant, t.aspect);

  TVec3 box[4];
  EntTextBox(e, box);
  for (TVec3& p : box) {
    if (o.viewKind == 3) {
      TVec3 q;
      float w;
      MatrixTransform4(p, 1.0f, m, q, w);
      p = q;
    } else if (!DrawXformPoint(o, p, m, false)) {
      return;
    }
  }
  // An empty window (the view not set up yet) rejects nothing.
  const bool window = o.winMax.x > o.winMin.x && o.winMax.y > o.winMin.y;
  if (window && BoxOutsideWindow(box, o.winMin, o.winMax)) return;
  // With textBoxPixels 5 and pixelX 0.1, a text smaller than 0.5 is shown as its box.
  if (o.textBoxes || (o.textBoxPixels != 0 && !o.plotSink && o.textBoxPixels * o.pixelX > t.txtsiz)) {
    TextBoxOutline(o, box, value, line, pen);
    return;
  }
  // The set holds 16 colours per word: colour 37 is bit 5 of word 2.
  if (o.colourFilter && !(o.colourSet[(pen.color & 0xFF) >> 4] >> (pen.color & 15) & 1)) return;
  pen.linetype = 1;
  pen.width = 1;
  pen.ovrshut = 0;
  TVec3 pos{t.start.x, t.start.y, t.base};
  if (t.WinFontNum != 0) {
    if (o.plotSink) TTEntityPrint(o, e, pos, m, pen, value, line);
    else TTEntityOut(o, e, pos, line, point, m, value, pen);
  } else {
    TextStrokeChars(o, e, line, pen, m, value, passes, pos);
  }
  // A plot keeps the text's characters beside its strokes.
  if (o.plotSink && o.sink && t.txt[0] > 0) static_cast<IPlotSink*>(o.sink)->PlotSinkText(box, t.txt, pen.color);
}

void ExpandProperty(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line,
                    TExpPointProc point) {
  TEntRec text;
  if (!PropToTextEnt(e, text)) return;
  TLineAttr pen;
  EntGetProps(e, pen);
  // ExpandText takes pen and weight from the entity it is given, so the property's own attributes
  // must be on the text first.
  EntSetProps(text, pen);
  ExpandText(o, text, value, m, line, point);
}

void CharDrawAt(TDrawOpts& o, uint8_t c, float& x, float& y, TExpLineProc line, const TLineAttr& pen,
                const TMat4& m, bool advance, int16_t font, float aspect, float slant, int16_t mode, int passes,
                float angle, float size) {
  // This entry does not pass through ExpandText, so it has to reset the stack and set the
  // transform itself.
  g_stackIndex = 0;
  StrokeSetup(font, angle, size, slant, aspect);
  TVec3 pos{x, y, 0};
  CharStroke(o, c, pos, line, pen, m, font, mode, angle, passes);
  if (advance) {
    x = pos.x;
    y = pos.y;
  }
}

void TextCursorMark(int16_t font, int16_t mode, float angle, float size, float slant, float aspect, float x,
                    float y) {
  StrokeSetup(font, angle, size, slant, aspect);
  int16_t h = 0, w = 0;
  FontGetHeights(font, h, w);
  const double upx = h * g_x.vx, upy = h * g_x.vy;
  const double Px = x, Py = y;
  const double Ax = Px + w * g_x.ux, Ay = Py + w * g_x.uy;
  const double Bx = Px + upx, By = Py + upy, Cx = Ax + upx, Cy = Ay + upy;
  // D and E are the ends of the stem, a tenth of the height inside the middle of the bottom and
  // top edges. With a cell 10 wide and 20 high at the origin they are (5, 2) and (5, 18), and the
  // other four lines join them to the cell's corners.
  const double Dx = (Px + Ax) / 2 + 0.1 * upx, Dy = (Py + Ay) / 2 + 0.1 * upy;
  const double Ex = (Bx + Cx) / 2 - 0.1 * upx, Ey = (By + Cy) / 2 - 0.1 * upy;
  IDrawSink& s = DrawSink();
  const int16_t colour = DrawDefaultPen().color;
  auto ln = [&](double x1, double y1, double x2, double y2) {
    s.ScreenLine(colour, mode, float(x1), float(y1), float(x2), float(y2));
  };
  ln(Px, Py, Dx, Dy);
  ln(Ax, Ay, Dx, Dy);
  ln(Ex, Ey, Dx, Dy);
  ln(Bx, By, Ex, Ey);
  ln(Cx, Cy, Ex, Ey);
}

void TextExpandInstall() {
  ExpandSetKindRoutines(VXEntTxt, TKindRoutines{ExpandText, nullptr, nullptr});
  ExpandSetKindRoutines(VXEntPrp, TKindRoutines{ExpandProperty, nullptr, nullptr});
  ExpandSetKindRoutines(VXEntDim, TKindRoutines{ExpandDimension, nullptr, nullptr});
  TTInstallTextMeasures();
}
