// The output dispatch: one walk over the element list through the writer
// table of a format, then the list is freed. The HPGL and PCF writers.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <set>
#include <string>
#include <type_traits>

#include "design/exchange/foilxchg/internal.h"
#include "design/exchange/foilxchg/writers.h"
#include "libs/designcore/include/designcore.h"
#include "platform/text/numtext.h"

namespace {

using Rec = int32_t (*)(const void*);
// A null entry means the format leaves that step out: Walk skips a null element writer, and
// ruxo2out tests layername and limits before calling them. init and finish are called untested, so
// every format has to supply both.
struct OutputWriterTable {
  int32_t (*init)(const char*, const char*);
  int32_t (*finish)();
  const char* (*layername)(const char*, int32_t);
  int32_t (*limits)(double, double, double, double);
  Rec point, line, circle, arc, poly, text, dimen, dschl, pcel;
};

// Brings a writer with its own record type to the one signature Walk can call. The cast drops the
// type check, so a writer put in the wrong column would read another kind of record without a word
// from the compiler.
template <class F>
Rec R(F f) {
  return reinterpret_cast<Rec>(f);
}

// The initialisers are positional, so their order has to follow the fields of OutputWriterTable; a
// new field needs a value in each of the three lists. A null or unknown format leaves the table
// zeroed and gives false, before any file is touched.
bool TableFor(const char* format, OutputWriterTable* t) {
  std::memset(t, 0, sizeof *t);
  if (format && str_cmp(format, "DXF") == 0) {
    *t = {ruxo2dxf_init, ruxo2dxf_finish, ruxo2dxf_layername, nullptr, R(ruxo2dxf_point),
          R(ruxo2dxf_line), R(ruxo2dxf_circle), R(ruxo2dxf_arc), R(ruxo2dxf_poly), R(ruxo2dxf_text),
          R(ruxo2dxf_dimen), nullptr, R(ruxo2dxf_pcel)};
  } else if (format && str_cmp(format, "HPGL") == 0) {
    *t = {ruxo2hpgl_init, ruxo2hpgl_finish, nullptr, ruxo2hpgl_limits, R(ruxo2hpgl_point),
          R(ruxo2hpgl_line), R(ruxo2hpgl_circle), R(ruxo2hpgl_arc), R(ruxo2hpgl_poly), R(ruxo2hpgl_text),
          R(ruxo2hpgl_dimen), nullptr, R(ruxo2hpgl_pcel)};
  } else if (format && str_cmp(format, "PCF") == 0) {
    *t = {ruxo2pcf_init, ruxo2pcf_finish, ruxo2pcf_layername, nullptr, R(ruxo2pcf_point), R(ruxo2pcf_line),
          R(ruxo2pcf_circle), R(ruxo2pcf_arc), R(ruxo2pcf_poly), R(ruxo2pcf_text),
          R(ruxo2pcf_dimen), R(ruxo2pcf_dschl), R(ruxo2pcf_pcel)};
  } else {
    return false;
  }
  return true;
}

// The writers' results are dropped here. A writer that fails has to remember it in its own state
// for finish to report, as Put does with g_h.failed.
void Walk(ElementNode* n, Rec f) {
  if (!f) return;
  for (; n; n = n->next) f(n->record);
}

// Without a single Add the box stays the unit square, so an empty layer still has a width and
// height to centre. The first Add replaces that square instead of growing it: one point at (50,
// 60) gives 50..50 and 60..60, not 0..50 and 0..60.
struct Box {
  double xmin = 0, xmax = 1, ymin = 0, ymax = 1;
  bool any = false;
  void Add(double x, double y) {
    if (!any) {
      xmin = xmax = x;
      ymin = ymax = y;
      any = true;
      return;
    }
    xmin = std::min(xmin, x);
    xmax = std::max(xmax, x);
    ymin = std::min(ymin, y);
    ymax = std::max(ymax, y);
  }
};

// Extents stored with the layer win when their width is not zero; otherwise the box is gathered
// from the elements. The test looks at x alone, so a layer holding one vertical line is measured
// as well.
Box PlotExtents(const LayerList* l) {
  Box b;
  if (l->xmax - l->xmin != 0) {
    b.xmin = l->xmin;
    b.xmax = l->xmax;
    b.ymin = l->ymin;
    b.ymax = l->ymax;
    return b;
  }
  for (ElementNode* n = l->lines; n; n = n->next) {
    auto* r = static_cast<LineRec*>(n->record);
    b.Add(r->p1.x, r->p1.y);
    b.Add(r->p2.x, r->p2.y);
  }
  for (ElementNode* n = l->circles; n; n = n->next) {
    auto* r = static_cast<CircleRec*>(n->record);
    b.Add(r->m.x - r->r, r->m.y - r->r);
    b.Add(r->m.x + r->r, r->m.y + r->r);
  }
  for (ElementNode* n = l->arcs; n; n = n->next) {
    auto* r = static_cast<ArcRec*>(n->record);
    b.Add(r->m.x + r->r * cos_deg(r->a1), r->m.y + r->r * sin_deg(r->a1));
    b.Add(r->m.x + r->r * cos_deg(r->a2), r->m.y + r->r * sin_deg(r->a2));
  }
  for (ElementNode* n = l->polys; n; n = n->next)
    for (PolyVertex* v = static_cast<PolyRec*>(n->record)->first; v; v = v->next) b.Add(v->p.x, v->p.y);
  for (ElementNode* n = l->texts; n; n = n->next) {
    auto* r = static_cast<TextRec*>(n->record);
    // The length is an estimate, one character width for each byte, laid out from the text point
    // along its angle. Ten characters of width 2 at 90 degrees reach 20 units up.
    const double len = (r->text ? std::strlen(r->text) : 0) * r->width;
    b.Add(r->p.x, r->p.y);
    b.Add(r->p.x + len * cos_deg(r->angle), r->p.y + len * sin_deg(r->angle));
  }
  for (ElementNode* n = l->pcels; n; n = n->next) {
    auto* r = static_cast<PcelRec*>(n->record);
    for (int i = 0; i < 4; ++i) b.Add(r->X[i], r->Y[i]);
  }
  for (ElementNode* n = l->walls; n; n = n->next) {
    auto* r = static_cast<WallRec*>(n->record);
    b.Add(r->p1.x, r->p1.y);
    b.Add(r->p2.x, r->p2.y);
  }
  for (ElementNode* n = l->beams; n; n = n->next) {
    auto* r = static_cast<BeamRec*>(n->record);
    b.Add(r->p1.x, r->p1.y);
    b.Add(r->p2.x, r->p2.y);
  }
  for (ElementNode* n = l->ceilings; n; n = n->next) {
    auto* r = static_cast<CeilingRec*>(n->record);
    // The outline holds x, y pairs, so count is a number of points and the array has twice as many
    // values. A null outline adds nothing.
    for (int i = 0; r->outline && i < r->count; ++i) b.Add(r->outline[2 * i], r->outline[2 * i + 1]);
  }
  for (ElementNode* n = l->props; n; n = n->next) {
    auto* r = static_cast<PropRec*>(n->record);
    const double s = std::max(r->v[0], r->v[1]);
    b.Add(r->p.x - s, r->p.y - s);
    b.Add(r->p.x + s, r->p.y + s);
  }
  return b;
}

// ---- HPGL writer ----

struct Hpgl {
  // The fields from pen on mirror what the plotter was last told. Pen, Ltyp, Direction and Size
  // write a command only when the value differs from that, so commands that change these settings
  // should go through them.
  DcFile* file = nullptr;
  bool failed = false;
  double ox = 0, oy = 0, sx = 1, sy = 1, factor = 1;
  int pen = 0, ltyp = 0;
  double angle = 0, cw = 1, ch = 1;
  int lx = 0, ly = 0, penState = 0;
};
Hpgl g_h;

void Put(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Formats one command and ends it with a line feed. vsnprintf is given one byte less than the
// buffer so that strcat still has room for the line feed; longer output is cut.
void Put(const char* fmt, ...) {
  char buf[2400];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf - 1, fmt, ap);
  va_end(ap);
  std::strcat(buf, "\n");
  // The flag is only ever set here, so one failed write makes ruxo2hpgl_finish report failure even
  // if later writes succeed.
  if (fio_putstring(g_h.file, buf, 0) != 0) g_h.failed = true;
}

// Drawing units to whole plotter units: shift by the origin, scale, add a half and cut. With the
// origin at -57.15 and scale 400, x = 0 becomes 22860. The origin comes from ruxo2hpgl_limits,
// which therefore has to run before a layer's elements.
int U(double x) { return int(std::trunc((x - g_h.ox) * g_h.sx + 0.5)); }
int V(double y) { return int(std::trunc((y - g_h.oy) * g_h.sy + 0.5)); }

void Pen(int p) {
  if (p != g_h.pen) {
    Put("SP%d;", p);
    g_h.pen = p;
  }
}
// Line type 1 is the solid line, which HPGL selects by LT without a number. The others are shifted
// down by one: type 3 writes LT2.
void Ltyp(int t) {
  if (t != g_h.ltyp) {
    if (t == 1) Put("LT;");
    else Put("LT%d;", t - 1);
    g_h.ltyp = t;
  }
}
// HPGL takes the direction as cosine and sine, not as an angle: 90 degrees writes DI0.000,1.000.
void Direction(double a) {
  if (a != g_h.angle) {
    Put("DI%.3lf,%.3lf;", cos_deg(a), sin_deg(a));
    g_h.angle = a;
  }
}
// The parameters come height first, but SI wants the width first, hence the swapped order in the
// command.
void Size(double h, double w) {
  if (h != g_h.ch || w != g_h.cw) {
    Put("SI%.6lf,%.6lf;", w * g_h.factor, h * g_h.factor);
    g_h.ch = h;
    g_h.cw = w;
  }
}
void Go(double x, double y, bool down) {
  // Positions are compared after rounding to plotter units, so two points that fall on the same
  // unit count as one position and write no new coordinates.
  const int u = U(x), v = V(y);
  if (u != g_h.lx || v != g_h.ly) {
    Put(down ? "PD%d,%d;" : "PU%d,%d;", u, v);
    g_h.lx = u;
    g_h.ly = v;
  } else if (g_h.penState != (down ? 0 : 1)) {
    g_h.penState = down ? 0 : 1;
    Put(down ? "PD;" : "PU;");
  }
}
void Move(double x, double y) { Go(x, y, false); }
void Draw(double x, double y) { Go(x, y, true); }
// An element's start: the pen up to its first point, then its pen and line type.
void Begin(double x, double y, int pen, int ltyp) {
  Move(x, y);
  Pen(pen);
  Ltyp(ltyp);
}
// The byte 3 ends the label. Without it the plotter would go on printing the commands that follow
// as text.
void Label(const char* text) { Put("LB%s\x03;", text ? text : ""); }

// ---- PCF writer ----

struct Pcf {
  // The file is built in env and reaches the disk only in ruxo2pcf_finish. count is the number of
  // elements written, while highest is the largest element number given; the two differ as soon as
  // records bring their own numbers. dimens and dschls likewise hold highest numbers, not counts.
  std::string file, folder;
  DcEnv* env = nullptr;
  std::string layer = "0";
  int count = 0, highest = 0;
  std::set<int> used;  // element numbers of the file
  int texts = 0, dimens = 0, dschls = 0;
};
Pcf g_p;

using foil::PcfKey;
std::string Key(const char* prefix, int n, const char* field) { return PcfKey(prefix, n, field); }

// Values v[idx[0]], v[idx[1]] ... separated by commas.
template <class T>
std::string List(const T* v, const int* idx, int n) {
  // The index list lets each element type pick the corners it stores. X = {1, 1, 2.5, 2.5} with
  // the indices 0 and 3 gives "1,2.5".
  std::string s;
  for (int i = 0; i < n; ++i) {
    if (i) s += ',';
    if constexpr (std::is_floating_point_v<T>)
      s += foil::PcfReal(v[idx[i]]);
    else
      s += std::to_string(v[idx[i]]);
  }
  return s;
}

// Corners 0 and 1 hold the start and 2 and 3 the end, so a writer that reads only corners 0 and 3
// finds both ends. import_init_pcel has to come first: p is declared without values and only some
// of its fields are set here.
PcelRec LinePcel(const Point3d& a, const Point3d& b, int color, int ltyp) {
  PcelRec p;
  import_init_pcel(&p);
  p.type = 3;
  p.X[0] = p.X[1] = a.x;
  p.X[2] = p.X[3] = b.x;
  p.Y[0] = p.Y[1] = a.y;
  p.Y[2] = p.Y[3] = b.y;
  p.Z[0] = p.Z[1] = a.z;
  p.Z[2] = p.Z[3] = b.z;
  p.pen[0] = color;
  p.lt[0] = ltyp;
  return p;
}

}  // namespace

namespace foil {

std::string PcfKey(const char* prefix, int n, const char* field) {
  char buf[96];
  // The '@' is the same character ruxo2pcf_init sets as the delimiter of the environment; change
  // both or neither. A key longer than the buffer is cut.
  std::snprintf(buf, sizeof buf, "%s.%d%c%s", prefix, n, '@', field);
  return buf;
}

// 2.5 is printed as "2.500000" and becomes "2.5"; 10 goes through "10." to "10". The zeros of a
// whole number are not at risk, because the loop stops at the decimal point.
std::string PcfReal(double v) {
  std::string s = plat::PrintfC("%.6lf", v);
  while (s.size() > 2 && s.back() == '0') s.pop_back();
  if (s.size() > 1 && s.back() == '.') s.pop_back();
  // A tiny negative value such as -0.0000001 rounds to "-0.000000" and is stripped to "-0"; it is
  // written as plain zero.
  if (s == "-0") s = "0";
  return s;
}

}  // namespace foil

extern "C" {

int32_t step_interpreter(const char*, const char*) { return 0; }
// The writers of kinds a format leaves out: they write nothing.
int32_t ruxo2hpgl_arc(const ArcRec*) { return 0; }
int32_t ruxo2pcf_point(const PointRec*) { return 0; }

// Drives one writer table in a fixed order: init once, then for each layer its name, its limits
// and its elements, and finish at the end. The name and limits come before the elements because
// the writers read them from shared state.
int32_t ruxo2out(const char* file, const char* folder, const char* format) {
  OutputWriterTable t;
  if (!TableFor(format, &t)) return 0;
  if (t.init(file ? file : "", folder ? folder : "") != 0) return 0;
  for (LayerList* l = foil::Head(); l; l = l->next) {
    if (t.layername) t.layername(l->name ? l->name : "", 1);
    if (t.limits) {
      const Box b = PlotExtents(l);
      // The order here is both minima, then both maxima, unlike the order of Box's fields. All
      // four are doubles, so the compiler would not notice a swap.
      t.limits(b.xmin, b.ymin, b.xmax, b.ymax);
    }
    // Pcels go first because they may bring their own numbers. In PCF the lines, circles, arcs and
    // polygons of the layer become elements of the same sequence and then take numbers above
    // those.
    Walk(l->pcels, t.pcel);
    Walk(l->dimens, t.dimen);
    Walk(l->dschls, t.dschl);
    Walk(l->points, t.point);
    Walk(l->lines, t.line);
    Walk(l->circles, t.circle);
    Walk(l->arcs, t.arc);
    Walk(l->polys, t.poly);
    Walk(l->texts, t.text);
  }
  // A file that could not be written whole is no success, and the list stays
  // for another try.
  if (t.finish() != 0) return 0;
  // Pointers the host still holds into the element list are invalid after this.
  ruxo2_free_list(nullptr);
  return 1;
}

// ---- HPGL ----

int32_t ruxo2hpgl_init(const char* file, const char* folder) {
  // Starts from a fresh state, so the pen, position, text size and failure flag of an earlier plot
  // do not carry over.
  g_h = Hpgl();
  g_h.file = fio_open(folder, file, DC_FIO_CREATE);
  if (!g_h.file) return -1;
  Put("IN;");
  // This area matches the one ruxo2hpgl_limits centres in: 115.3 * 400 = 46120 and 82.1 * 400 =
  // 32840.
  Put("IP %d,%d,%d,%d;", 0, 0, 46120, 32840);
  Put("IW %d,%d,%d,%d;", 0, 0, 46120, 32840);
  Put("SD 1,0,6,9999,7,48;");
  Put("AD 1,5,6,9999,7,48;");
  Put("LA 1,4,2,4;");
  Put("SP1;");
  Put("LT;");
  return 0;
}
int32_t ruxo2hpgl_limits(double xmin, double ymin, double xmax, double ymax) {
  // Centres the extents by leaving half of the spare room on each side. For x from 0 to 1 the
  // spare room is 114.3, so the origin is -57.15 and the drawing covers units 22860 to 23260 of
  // 46120.
  g_h.ox = xmin - (115.3 - (xmax - xmin)) / 2;
  g_h.oy = ymin - (82.1 - (ymax - ymin)) / 2;
  // A plotter unit is 0.025 mm, so 400 of them make one drawing unit a centimetre. SI also counts
  // in centimetres, which is why the text factor is 1; a change of scale has to change both.
  g_h.sx = g_h.sy = 400;
  g_h.factor = 1.0;
  return 0;
}
int32_t ruxo2hpgl_point(const PointRec* r) {
  Begin(r->p.x, r->p.y, r->color, r->ltyp);
  Draw(r->p.x, r->p.y);
  return 0;
}
int32_t ruxo2hpgl_line(const LineRec* r) {
  Begin(r->p1.x, r->p1.y, r->color, r->ltyp);
  Draw(r->p2.x, r->p2.y);
  return 0;
}
// CI draws around the current position, so the pen goes to the centre first. The radius is scaled
// but not shifted: radius 2 writes CI 800.
int32_t ruxo2hpgl_circle(const CircleRec* r) {
  Begin(r->m.x, r->m.y, r->color, r->ltyp);
  Put("CI %g;", r->r * g_h.sx);
  return 0;
}
// The path is not closed here; a closed polygon has to repeat its first point as its last vertex.
// The empty case has to leave early because Begin reads the first vertex.
int32_t ruxo2hpgl_poly(const PolyRec* r) {
  if (!r->first) return 0;
  Begin(r->first->p.x, r->first->p.y, r->color, r->ltyp);
  for (const PolyVertex* v = r->first->next; v; v = v->next) Draw(v->p.x, v->p.y);
  return 0;
}
int32_t ruxo2hpgl_text(const TextRec* r) {
  Begin(r->p.x, r->p.y, r->color, r->ltyp);
  // Direction and size have to be set before the label, which is drawn with whatever is current.
  Direction(r->angle);
  Size(r->height, r->width);
  Label(r->text);
  return 0;
}
int32_t ruxo2hpgl_dimen(const DimenRec* d) {
  Pen(d->linepen);
  Ltyp(1);
  Move(d->p1.x, d->p1.y);
  Draw(d->p2.x, d->p2.y);
  const double dx = d->p2.x - d->p1.x, dy = d->p2.y - d->p1.y, L = std::sqrt(dx * dx + dy * dy);
  // c and s are the unit direction of the dimension line. Two equal end points count as
  // horizontal, which avoids a division by zero.
  double c = L > 0 ? dx / L : 1, s = L > 0 ? dy / L : 0;
  const double h = d->textheight;
  // The end ticks stand across the line, one text height to each side. On a horizontal line c is 1
  // and s is 0, so the tick runs from y - h to y + h.
  Move(d->p1.x + h * s, d->p1.y - h * c);
  Draw(d->p1.x - h * s, d->p1.y + h * c);
  Move(d->p2.x + h * s, d->p2.y - h * c);
  Draw(d->p2.x - h * s, d->p2.y + h * c);
  // atan covers only the right half plane, so the quadrant is put right below: dx = -1, dy = -1
  // gives 45 and then 225.
  double a = dx == 0 ? (dy > 0 ? 90 : dy < 0 ? 270 : 0) : std::atan(dy / dx) * 180 / std::numbers::pi;
  if (dx > 0 && dy < 0) a += 360;
  if (dx < 0) a += 180;
  // Turns the value round where it would stand upside down: 225 becomes 45 and 270 becomes 90. c
  // and s turn with it, so that the offsets below still go back along the text and to its upper
  // side.
  if (a > 90 && a <= 270) {
    a -= 180;
    c = -c;
    s = -s;
  }
  char value[64];
  // Lengths under 99.5 are written as whole numbers, longer ones as hundredths: 42.3 gives "42"
  // and 365 gives "3.65".
  if (L < 99.5) std::snprintf(value, sizeof value, "%d", int(std::lround(L)));
  else plat::SnprintfC(value, sizeof value, "%.2lf", L / 100);
  const double w = std::strlen(value) * d->textwidth / 2;
  // Centres the value on pt and lifts it by half its height. "3.65" with width 1 and height 2 on a
  // horizontal line starts 2 to the left of pt and 1 above it.
  Move(d->pt.x - (h / 2) * s - w * c, d->pt.y + (h / 2) * c - w * s);
  Pen(d->textpen);
  Direction(a);
  Size(d->textheight, d->textwidth);
  Label(value);
  return 0;
}
int32_t ruxo2hpgl_pcel(const PcelRec* r) {
  if (r->type == 1 || r->type == 2) {
    // Starting at corner 3 makes the four strokes close the outline: stroke k ends at corner k and
    // has its own pen and line type.
    Move(r->X[3], r->Y[3]);
    for (int k = 0; k < 4; ++k) {
      Pen(r->pen[k]);
      Ltyp(r->lt[k]);
      Draw(r->X[k], r->Y[k]);
    }
  } else if (r->type == 3) {
    Begin(r->X[3], r->Y[3], r->pen[0], r->lt[0]);
    Draw(r->X[0], r->Y[0]);
  } else if (r->type == 5) {
    Begin(r->X[0], r->Y[0], r->pen[0], r->lt[0]);
    // Corner 0 is the centre and corner 1 a point on the circle, so their distance is the radius.
    Put("CI %g;", std::hypot(r->X[1] - r->X[0], r->Y[1] - r->Y[0]) * g_h.sx);
  }
  return 0;
}
int32_t ruxo2hpgl_finish(void) {
  Put("PG;");
  Put("IN;");
  // A failed close counts as a failed plot, just like a failed write.
  const int32_t closed = fio_close(g_h.file);
  g_h.file = nullptr;
  return closed == 0 && !g_h.failed ? 0 : -1;
}

// ---- PCF ----

int32_t ruxo2pcf_init(const char* file, const char* folder) {
  g_p.file = std::string(file ? file : "").substr(0, 255);
  g_p.folder = std::string(folder ? folder : "").substr(0, 255);
  g_p.env = env_open(16, 0);
  if (!g_p.env) return -1;
  env_set_delimiter(g_p.env, "@");
  g_p.count = g_p.highest = 0;
  g_p.used.clear();
  return 0;
}

// With set 0 it only asks for the current name. The pointer belongs to g_p.layer and holds until
// the next name is set.
const char* ruxo2pcf_layername(const char* name, int32_t set) {
  if (set) g_p.layer = std::string(name ? name : "").substr(0, 71);
  return g_p.layer.c_str();
}

int32_t ruxo2pcf_pcel(const PcelRec* r) {
  DcEnv* e = g_p.env;
  if (!e) return 0;
  const char* S = "Elemente";
  // The head is written with the first element and so carries the name of that element's layer.
  // Lines, circles, arcs and polygon edges arrive here too and count as elements.
  if (++g_p.count == 1) {
    char date[16];
    env_put(e, "Kopf", "Bezeichnung", g_p.layer.c_str());
    env_put(e, "Kopf", "Benutzer", "ruxo");
    env_put(e, "Kopf", "Datum", clock_date(date));
  }
  // Unnumbered elements, and elements whose number the file has already,
  // take the next number above every one given so far: a later entry never
  // replaces an earlier one.
  int n = r->number;
  // Records numbered 5, 0 and 5 are stored as 5, 6 and 7.
  if (n <= 0 || g_p.used.count(n)) n = std::max(g_p.highest, g_p.count - 1) + 1;
  g_p.used.insert(n);
  g_p.highest = std::max(g_p.highest, n);
  // The number goes back into the caller's record in spite of the const, so a pcel in the element
  // list afterwards carries the number it has in the file.
  const_cast<PcelRec*>(r)->number = n;
  // Rewritten with each element. It ends as the highest number, not the count, so there can be
  // gaps below it.
  env_put_long(e, S, "Nel", g_p.highest);
  auto put = [&](const char* f, const std::string& v) { env_put(e, S, Key("El", n, f).c_str(), v.c_str()); };
  auto putl = [&](const char* f, long v) { env_put_long(e, S, Key("El", n, f).c_str(), int32_t(v)); };
  static const int i4[4] = {0, 1, 2, 3}, i8[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  auto macros = [&](bool with3d) {
    if (r->m2d && *r->m2d) put("M2d", r->m2d);
    if (with3d && r->m3d && *r->m3d) put("M3d", r->m3d);
  };
  switch (r->type) {
    case 1: case 2:
      put("Etyp", r->type == 1 ? "Wand" : "Ausp");
      if (r->type == 2) putl("El", r->wall);
      put("X", List(r->X, i4, 4));
      put("Y", List(r->Y, i4, 4));
      put("Z", List(r->Z, i4, 4));
      put("Pen", List(r->pen, i8, 8));
      put("Lt", List(r->lt, i8, 8));
      macros(true);
      break;
    case 3: {
      // A line stores its two ends, corners 0 and 3, but all four heights.
      static const int a[2] = {0, 3}, p[3] = {0, 4, 7};
      put("Etyp", "Linie");
      put("X", List(r->X, a, 2));
      put("Y", List(r->Y, a, 2));
      put("Z", List(r->Z, i4, 4));
      put("Pen", List(r->pen, p, 3));
      put("Lt", List(r->lt, p, 3));
      macros(false);
      if (r->ds) putl("Ds", r->ds);
      break;
    }
    case 4: {
      // Corner 0 is the centre, 1 the start and 3 the end of the arc. Corner 2 is left out of X
      // and Y; ruxo2pcf_arc only repeats the centre there.
      static const int a[3] = {0, 1, 3}, z[2] = {0, 2};
      put("Etyp", "Bogen");
      put("X", List(r->X, a, 3));
      put("Y", List(r->Y, a, 3));
      put("Z", List(r->Z, z, 2));
      putl("Pen", r->pen[0]);
      putl("Lt", r->lt[0]);
      macros(false);
      break;
    }
    case 5: {
      static const int a[2] = {0, 1}, z[2] = {0, 2};
      put("Etyp", "Kreis");
      put("X", List(r->X, a, 2));
      put("Y", List(r->Y, a, 2));
      put("Z", List(r->Z, z, 2));
      putl("Pen", r->pen[0]);
      putl("Lt", r->lt[0]);
      macros(false);
      break;
    }
    default:
      break;
  }
  if (r->id) putl("Id", r->id);
  return 0;
}

int32_t ruxo2pcf_line(const LineRec* r) {
  PcelRec p = LinePcel(r->p1, r->p2, r->color, r->ltyp);
  return ruxo2pcf_pcel(&p);
}
int32_t ruxo2pcf_circle(const CircleRec* r) {
  PcelRec p;
  import_init_pcel(&p);
  p.type = 5;
  p.X[0] = p.X[1] = r->m.x;
  p.Y[0] = r->m.y;
  // The point on the circle lies straight above the centre: centre (2, 3) with radius 1.5 stores X
  // "2,2" and Y "3,4.5".
  p.Y[1] = r->m.y + r->r;
  p.Z[0] = p.Z[2] = r->m.z;
  p.Z[1] = p.Z[3] = 0;
  p.pen[0] = r->color;
  p.lt[0] = r->ltyp;
  return ruxo2pcf_pcel(&p);
}
int32_t ruxo2pcf_arc(const ArcRec* r) {
  // Angles run counter-clockwise from the x axis, as everywhere else.
  PcelRec p;
  import_init_pcel(&p);
  p.type = 4;
  // A quarter arc around the origin with radius 2, from 0 to 90 degrees, stores X "0,2,0" and Y
  // "0,0,2".
  p.X[0] = p.X[2] = r->m.x;
  p.Y[0] = p.Y[2] = r->m.y;
  p.X[1] = r->m.x + r->r * cos_deg(r->a1);
  p.Y[1] = r->m.y + r->r * sin_deg(r->a1);
  p.X[3] = r->m.x + r->r * cos_deg(r->a2);
  p.Y[3] = r->m.y + r->r * sin_deg(r->a2);
  for (double& z : p.Z) z = r->m.z;
  p.pen[0] = r->color;
  p.lt[0] = r->ltyp;
  return ruxo2pcf_pcel(&p);
}
int32_t ruxo2pcf_poly(const PolyRec* r) {
  // Each edge becomes a line element with its own number: four vertices give three elements, a
  // single vertex none.
  for (const PolyVertex* v = r->first; v && v->next; v = v->next) {
    PcelRec p = LinePcel(v->p, v->next->p, r->color, r->ltyp);
    ruxo2pcf_pcel(&p);
  }
  return 0;
}
int32_t ruxo2pcf_text(const TextRec* r) {
  DcEnv* e = g_p.env;
  if (!e) return 0;
  const char* S = "Texte";
  // The number is taken before the test for empty text. If the second of three new texts is empty,
  // its number stays without an entry while the total still counts it.
  const int n = ++g_p.texts;
  env_put_long(e, S, "Nte", n);
  if (!r->text || !*r->text) return 0;
  auto put = [&](const char* f, const std::string& v) { env_put(e, S, Key("Te", n, f).c_str(), v.c_str()); };
  put("X", foil::PcfReal(r->p.x));
  put("Y", foil::PcfReal(r->p.y));
  env_put_long(e, S, Key("Te", n, "Ursp").c_str(), r->origin);
  put("Text", r->text);
  put("Hoeh", foil::PcfReal(r->height));
  put("Brei", foil::PcfReal(r->width));
  if (r->angle != 0) put("Dreh", foil::PcfReal(r->angle));
  env_put_long(e, S, Key("Te", n, "Pen").c_str(), r->color);
  return 0;
}
int32_t ruxo2pcf_dimen(const DimenRec* r) {
  DcEnv* e = g_p.env;
  if (!e) return 0;
  const char* S = "Maszlinien";
  // A positive number of the record is kept; otherwise the next one above the highest so far is
  // taken, so after a 4 an unnumbered dimension gets 5.
  int n = r->number > 0 ? r->number : g_p.dimens + 1;
  g_p.dimens = std::max(g_p.dimens, n);
  env_put_long(e, S, "Nma", g_p.dimens);
  // These keys without an entry number apply to the section. The entry's own values follow under
  // "Ma.n@" keys, so equal field names do not collide.
  env_put_long(e, S, "Penz", 3);
  env_put_long(e, S, "Penl", 1);
  env_put_double(e, S, "Hoeh", 17.0);
  env_put_double(e, S, "Brei", 10.2);
  env_put_double(e, S, "Fakt", 1.0);
  auto put = [&](const char* f, const std::string& v) { env_put(e, S, Key("Ma", n, f).c_str(), v.c_str()); };
  auto putl = [&](const char* f, long v) { env_put_long(e, S, Key("Ma", n, f).c_str(), int32_t(v)); };
  put("Xl", foil::PcfReal(r->p1.x) + "," + foil::PcfReal(r->p2.x));
  put("Yl", foil::PcfReal(r->p1.y) + "," + foil::PcfReal(r->p2.y));
  put("Fakt", foil::PcfReal(r->factor));
  if (r->linenumber > 0) putl("Sl", r->linenumber);
  if (r->openingnumber > 0) {
    putl("Ausp", r->openingnumber);
    put("Auho", foil::PcfReal(r->openingheight));
  }
  putl("Penl", r->linepen);
  put("Xz", foil::PcfReal(r->pt.x));
  put("Yz", foil::PcfReal(r->pt.y));
  put("Hoeh", foil::PcfReal(r->textheight));
  put("Brei", foil::PcfReal(r->textwidth));
  putl("Penz", r->textpen);
  return 0;
}
int32_t ruxo2pcf_dschl(const DschlRec* r) {
  DcEnv* e = g_p.env;
  if (!e) return 0;
  // Shares its section with the dimensions; the "Sl" prefix, the "Nsl" total and a counter of its
  // own keep the two sequences apart.
  const char* S = "Maszlinien";
  int n = r->number > 0 ? r->number : g_p.dschls + 1;
  g_p.dschls = std::max(g_p.dschls, n);
  env_put_long(e, S, "Nsl", g_p.dschls);
  auto put = [&](const char* f, const std::string& v) { env_put(e, S, Key("Sl", n, f).c_str(), v.c_str()); };
  put("Xs", foil::PcfReal(r->p1.x) + "," + foil::PcfReal(r->p2.x));
  put("Ys", foil::PcfReal(r->p1.y) + "," + foil::PcfReal(r->p2.y));
  put("Abst", foil::PcfReal(r->distance));
  env_put_long(e, S, Key("Sl", n, "Typ").c_str(), r->type);
  return 0;
}
int32_t ruxo2pcf_finish(void) {
  char path[DC_MAX_PATH];
  int32_t r = -1;
  if (g_p.env && fio_makepath(path, nullptr, g_p.folder.c_str(), g_p.file.c_str()))
    r = env_write_file(path, g_p.env) == 0 ? 0 : -1;
  // The environment is closed whether or not the file was written, so another try has to begin
  // with init. The null pointer makes the element writers return early until then.
  if (g_p.env) env_close(g_p.env, 0);
  g_p.env = nullptr;
  return r;
}

}  // extern "C"
