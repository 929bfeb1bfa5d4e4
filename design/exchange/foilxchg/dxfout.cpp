// DXF writer of the element list: header limits, line-type and layer tables,
// a block per dimension, the entities. Group pairs go out through the DXF
// writer library's GroupOut; texts are CP1250 and the file says so.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>

#include "design/exchange/foilxchg/internal.h"
#include "design/exchange/foilxchg/writers.h"
#include "libs/designcore/include/designcore.h"
#include "libs/dwgdxfw/include/dxfgroupout.h"
#include "platform/text/numtext.h"

namespace foil {
extern const char* const kLtDescriptions[11];
}

namespace {

// State shared by the whole export: ruxo2dxf_init opens the file and clears the buffer, the entity
// functions append to it, and ruxo2dxf_finish writes it out in one go. Calls have to come in that
// order, one drawing at a time, since g_w is the single instance.
struct DxfWriter {
  DcFile* file = nullptr;
  std::string out;
  dxfw::TextCoding coding{false, 1250, 1250};
  std::string layer = "0";
  std::string ltName[16], ltDesc[16];
};
DxfWriter g_w;

dxfw::GroupOut G() { return dxfw::GroupOut(g_w.out, g_w.coding); }

void Message(const char* text, int line) { kq_message(text, 0, 0, "expo2dxf", line); }

// Runs at each ruxo2dxf_init and sets the defaults first, so no setting survives from an earlier
// export; without a dxf_exp.cfg they stand. Names 11 to 15 start empty, which LtName turns into
// CONTINUOUS.
void ReadExportConfig() {
  for (int i = 0; i < 16; ++i) {
    g_w.ltName[i] = i <= 10 ? "RUXO_LTYPE" + std::to_string(i) : "";
    g_w.ltDesc[i] = i <= 10 ? foil::kLtDescriptions[i] : "";
  }
  DcFile* f = fio_open(foil::ConfigFolder().c_str(), "dxf_exp.cfg", DC_FIO_READ);
  if (!f) return;
  char line[64];
  while (fio_getstring(f, 64, line) == 0) {
    char word[64];
    if (std::sscanf(line, "%63s", word) != 1) continue;
    if (std::strcmp(word, "PEN") == 0) {
      int a, b;
      if (std::sscanf(line, "%*s %d %d", &a, &b) < 2) Message("Chybn\xFD z\xE1znam PEN v souboru dxf_exp.cfg", 267);
    } else if (std::strcmp(word, "LTYPE") == 0) {
      int idx;
      char name[64];
      if (std::sscanf(line, "%*s %d %63s", &idx, name) < 2) {
        Message("Chybn\xE9 jm\xE9no typu \xE8\xE1ry v souboru \"dxf_exp.cfg\"", 318);
        continue;
      }
      if (idx < 0 || idx > 15) continue;
      const char* q = std::strchr(line, '"');
      const char* e = q ? std::strchr(q + 1, '"') : nullptr;
      // The name is taken before the description is checked, so a line with a missing quote still
      // renames the type and keeps the earlier description.
      g_w.ltName[idx] = std::string(name).substr(0, 63);
      if (!e) {
        Message("V popisu typu \xE8\xE1ry chyb\xED \" (soubor \"dxf_exp.cfg\")", 311);
        continue;
      }
      g_w.ltDesc[idx] = std::string(q + 1, e).substr(0, 63);
    }
  }
  fio_close(f);
}

const std::string& LtName(int t) {
  static const std::string none = "CONTINUOUS";
  return t >= 0 && t < 16 && !g_w.ltName[t].empty() ? g_w.ltName[t] : none;
}

// The layer written is g_w.layer, not the record's layername, so ruxo2dxf_layername has to be
// called before the entities of another layer.
void Head(const char* entity, int color) {
  auto g = G();
  g.Literal(0, entity);
  g.Str(8, g_w.layer);
  g.Padded(62, color, 6);
}

void XYZ(int code, const Point3d& p) {
  auto g = G();
  g.Real(code, p.x, 6);
  g.Real(code + 10, p.y, 6);
  g.Real(code + 20, p.z, 6);
}

// Angle of a vector in degrees, from 0 to 360. atan covers only the right half-plane, so the left
// half adds 180 and the lower right quarter 360: (-1, -1) gives 45, then 225. A zero vector gives
// 0.
double Direction(double dx, double dy) {
  if (dx == 0) return dy > 0 ? 90 : dy < 0 ? 270 : 0;
  const double t = std::atan(dy / dx) * 180 / std::numbers::pi;
  return dx > 0 ? (dy >= 0 ? t : t + 360) : t + 180;
}

void LineEntity(const Point3d& a, const Point3d& b, int color, int ltyp) {
  Head("LINE", color);
  G().Str(6, LtName(ltyp));
  XYZ(10, a);
  XYZ(11, b);
}

void TextEntity(const Point3d& p, double height, double width, double angle, int color,
                const char* text) {
  Head("TEXT", color);
  XYZ(10, p);
  auto g = G();
  g.Real(40, height, 6);
  // Group 41 is the width relative to 0.6 of the height: height 17 and width 10 give 10 / 10.2,
  // about 0.98. The test avoids a division by zero.
  g.Real(41, height != 0 ? width / (0.6 * height) : 1.0, 6);
  if (angle != 0) g.Real(50, angle, 6);
  g.Padded(72, 0, 6);
  g.Str(1, text ? text : "");
}

void DimensionBlock(const DimenRec* d) {
  auto g = G();
  g.Literal(0, "BLOCK");
  g.Str(8, g_w.layer);
  // The name has to match the one ruxo2dxf_dimen writes for the same number, since the DIMENSION
  // entity refers to its drawn block by it.
  g.Literal(2, "*D" + std::to_string(d->number));
  g.Padded(70, 65, 6);
  g.Literal(10, "0.0");
  g.Literal(20, "0.0");
  g.Literal(30, "0.0");
  const double dx = d->p2.x - d->p1.x, dy = d->p2.y - d->p1.y, L = std::sqrt(dx * dx + dy * dy);
  double c = L > 0 ? dx / L : 1, s = L > 0 ? dy / L : 0;
  const double h = d->textheight;
  LineEntity(d->p1, d->p2, d->linepen, 1);
  // End tick square to the line, reaching one text height to each side; (c, s) is the unit vector
  // along the line, or (1, 0) when both points coincide.
  LineEntity({d->p1.x + h * s, d->p1.y - h * c, d->p1.z}, {d->p1.x - h * s, d->p1.y + h * c, d->p1.z},
             d->linepen, 1);
  LineEntity({d->p2.x + h * s, d->p2.y - h * c, d->p2.z}, {d->p2.x - h * s, d->p2.y + h * c, d->p2.z},
             d->linepen, 1);
  double a = Direction(dx, dy);
  // A direction pointing left would put the text upside down, so angle and unit vector are turned
  // by 180 degrees: 225 becomes 45 and 270 becomes 90, while 90 stays.
  if (a > 90 && a <= 270) {
    a -= 180;
    c = -c;
    s = -s;
  }
  char value[64];
  // Short lengths print as whole numbers, longer ones divided by 100: 85.4 gives 85, 250 gives
  // 2.50. With the limit at 99.5, a length of 99.6 prints as 1.00 instead of 100.
  if (L < 99.5)
    std::snprintf(value, sizeof value, "%d", int(std::lround(L)));
  else
    plat::SnprintfC(value, sizeof value, "%.2lf", L / 100);
  // Half the text's length: two digits of width 10 give 10. Going back by w along the line and up
  // by h / 2 across it centres the value on pt lengthwise.
  const double w = std::strlen(value) * d->textwidth / 2;
  TextEntity({d->pt.x - (h / 2) * s - w * c, d->pt.y + (h / 2) * c - w * s, d->pt.z}, h, d->textwidth,
             a, d->textpen, value);
  g.Literal(0, "ENDBLK");
  g.Literal(8, "0");
}

}  // namespace

namespace foil {

// Letters and digits stay, other characters become underscores and the length is cut to 63: A-12
// becomes A_12. The layer table, the blocks and ruxo2dxf_layername all use it, so an entity's
// group 8 matches its table entry.
std::string DxfLayerName(const char* name) {
  std::string s(name ? name : "");
  s = s.substr(0, 63);
  str_cap(s.data());
  for (char& c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) c = '_';
  return s;
}

}  // namespace foil

extern "C" {

// A zero set only queries. The returned pointer belongs to g_w.layer and holds only until the
// layer next changes, which ruxo2dxf_init also does.
const char* ruxo2dxf_layername(const char* name, int32_t set) {
  if (set) g_w.layer = foil::DxfLayerName(name);
  return g_w.layer.c_str();
}

// Leaves the ENTITIES section open for ruxo2dxf_finish to close. Limits, layer table and dimension
// blocks are read from the element list here, so the list has to be complete before the call.
int32_t ruxo2dxf_init(const char* file, const char* folder) {
  g_w.file = fio_open(folder, file, DC_FIO_CREATE);
  if (!g_w.file) return -1;
  g_w.out.clear();
  g_w.layer = "0";
  ReadExportConfig();
  auto g = G();
  // The banner a user sees on reading the file: Czech, spelt in the file's
  // code page like every other text of it.
  g.Str(999, "*** RUXO2 DXF rozhran\xED  verze 1.0  ***");
  g.Literal(999, "Texty v ANSI_1250");  // the second banner line is ours: Czech
  g.Literal(0, "SECTION");
  g.Literal(2, "HEADER");
  // Starting from 0 keeps the origin inside the limits. A layer without extents still holds 1e6
  // and -1e6, which change nothing here: min(0, 1e6) is 0.
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  for (LayerList* l = foil::Head(); l; l = l->next) {
    xmin = std::min(xmin, l->xmin);
    ymin = std::min(ymin, l->ymin);
    xmax = std::max(xmax, l->xmax);
    ymax = std::max(ymax, l->ymax);
  }
  g.Literal(9, "$LIMMIN");
  g.Real(10, xmin, 2);
  g.Real(20, ymin, 2);
  g.Literal(9, "$LIMMAX");
  g.Real(10, xmax, 2);
  g.Real(20, ymax, 2);
  // The texts' code page, so that every reader takes the letters rightly.
  g.Literal(9, "$DWGCODEPAGE");
  g.Literal(3, "ANSI_1250");
  g.Literal(0, "ENDSEC");
  g.Literal(0, "SECTION");
  g.Literal(2, "TABLES");
  g.Literal(0, "TABLE");
  g.Literal(2, "LTYPE");
  g.Padded(70, 10, 6);
  // The total is the sum of the absolute item lengths: 1.9 + 0.3 + 0 + 0.3 = 2.5. In DXF a
  // positive item is a dash, a negative one a gap and zero a dot. Row i belongs to line type i;
  // row 0 only keeps the numbering.
  struct Pattern { int n; const char* total; const char* items[6]; };
  static const Pattern patterns[11] = {
      {0, "0.0", {}}, {0, "0.0", {}},
      {2, "2000000000000.000000", {"0.0", "-2000000000000.000000"}},
      {2, "1.000000", {"0.200000", "-0.800000"}},
      {2, "0.400000", {"0.200000", "-0.200000"}},
      {2, "1.600000", {"1.000000", "-0.600000"}},
      {4, "2.500000", {"1.900000", "-0.300000", "0.0", "-0.300000"}},
      {4, "2.600000", {"1.700000", "-0.300000", "0.300000", "-0.300000"}},
      {6, "3.000000", {"1.500000", "-0.300000", "0.300000", "-0.300000", "0.300000", "-0.300000"}},
      {0, "0.0", {}}, {0, "0.0", {}}};
  for (int i = 1; i <= 10; ++i) {
    g.Literal(0, "LTYPE");
    g.Str(2, g_w.ltName[i]);
    g.Padded(70, 64, 6);
    g.Str(3, g_w.ltDesc[i]);
    g.Padded(72, 65, 6);
    g.Padded(73, patterns[i].n, 6);
    g.Literal(40, patterns[i].total);
    for (int k = 0; k < patterns[i].n; ++k) g.Literal(49, patterns[i].items[k]);
  }
  g.Literal(0, "ENDTAB");
  g.Literal(0, "TABLE");
  g.Literal(2, "LAYER");
  g.Padded(70, ruxo2_count_layer(), 6);
  for (LayerList* l = foil::Head(); l; l = l->next) {
    g.Literal(0, "LAYER");
    g.Str(2, foil::DxfLayerName(l->name));
    g.Padded(70, 64, 6);
    g.Padded(62, 7, 6);
    g.Str(6, LtName(1));
  }
  g.Literal(0, "ENDTAB");
  g.Literal(0, "ENDSEC");
  g.Literal(0, "SECTION");
  g.Literal(2, "BLOCKS");
  for (LayerList* l = foil::Head(); l; l = l->next) {
    // The entities inside a block take their layer from g_w.layer, so it follows the walk and goes
    // back to 0 afterwards.
    g_w.layer = foil::DxfLayerName(l->name);
    for (ElementNode* n = l->dimens; n; n = n->next) DimensionBlock(static_cast<DimenRec*>(n->record));
  }
  g_w.layer = "0";
  g.Literal(0, "ENDSEC");
  g.Literal(0, "SECTION");
  g.Literal(2, "ENTITIES");
  return 0;
}

int32_t ruxo2dxf_point(const PointRec* r) {
  Head("POINT", r->color);
  G().Str(6, LtName(r->ltyp));
  XYZ(10, r->p);
  return 0;
}
int32_t ruxo2dxf_line(const LineRec* r) {
  LineEntity(r->p1, r->p2, r->color, r->ltyp);
  return 0;
}
int32_t ruxo2dxf_circle(const CircleRec* r) {
  Head("CIRCLE", r->color);
  G().Str(6, LtName(r->ltyp));
  XYZ(10, r->m);
  G().Real(40, r->r, 6);
  return 0;
}
int32_t ruxo2dxf_arc(const ArcRec* r) {
  Head("ARC", r->color);
  G().Str(6, LtName(r->ltyp));
  XYZ(10, r->m);
  auto g = G();
  g.Real(40, r->r, 6);
  g.Real(50, r->a1, 6);
  g.Real(51, r->a2, 6);
  return 0;
}
int32_t ruxo2dxf_poly(const PolyRec* r) {
  if (!r->first) return 0;
  Head("POLYLINE", r->color);
  auto g = G();
  g.Literal(66, "1");
  g.Literal(70, "0");
  XYZ(10, Point3d{0, 0, 0});
  for (const PolyVertex* v = r->first; v; v = v->next) {
    g.Literal(0, "VERTEX");
    g.Str(8, g_w.layer);
    g.Padded(62, r->color, 6);
    XYZ(10, v->p);
    g.Literal(70, "0");
  }
  g.Literal(0, "SEQEND");
  g.Str(8, g_w.layer);
  return 0;
}
int32_t ruxo2dxf_text(const TextRec* r) {
  TextEntity(r->p, r->height, r->width, r->angle, r->color, r->text);
  return 0;
}
int32_t ruxo2dxf_dimen(const DimenRec* d) {
  Head("DIMENSION", d->linepen);
  auto g = G();
  g.Str(6, LtName(1));
  g.Literal(2, "*D" + std::to_string(d->number));
  g.Literal(70, "0");
  XYZ(10, d->p2);
  XYZ(11, d->pt);
  XYZ(12, Point3d{0, 0, 0});
  XYZ(13, d->p1);
  XYZ(14, d->p2);
  // This angle keeps the true direction from p1 to p2; only the text in DimensionBlock is turned
  // for reading.
  const double a = Direction(d->p2.x - d->p1.x, d->p2.y - d->p1.y);
  if (a != 0) g.Real(50, a, 6);
  return 0;
}
int32_t ruxo2dxf_pcel(const PcelRec* r) {
  auto corner = [&](int i) { return Point3d{r->X[i], r->Y[i], i < 2 ? r->Z[0] : r->Z[1]}; };
  if (r->type == 1 || r->type == 2) {
    // Edge k starts at corner from[k], so pen[k] and lt[k] stay with their edge: edge 0 joins
    // corners 3 and 0, edge 1 corners 0 and 1. Type 3 draws edge 0 alone; type 5 is a circle about
    // corner 0 through corner 1.
    static const int from[4] = {3, 0, 1, 2};
    for (int k = 0; k < 4; ++k) LineEntity(corner(from[k]), corner((from[k] + 1) % 4), r->pen[k], r->lt[k]);
  } else if (r->type == 3) {
    LineEntity(corner(3), corner(0), r->pen[0], r->lt[0]);
  } else if (r->type == 5) {
    Head("CIRCLE", r->pen[0]);
    G().Str(6, LtName(r->lt[0]));
    XYZ(10, corner(0));
    G().Real(40, std::hypot(r->X[1] - r->X[0], r->Y[1] - r->Y[0]), 6);
  }
  return 0;
}

int32_t ruxo2dxf_finish(void) {
  auto g = G();
  g.Literal(0, "ENDSEC");
  g.Literal(0, "EOF");
  if (!g_w.file) return -1;
  const int32_t put = fio_putstring(g_w.file, g_w.out.c_str(), 0);
  // The file is closed even when the write failed, and both results decide the return value.
  // Clearing the handle makes a second call without a new init return -1.
  const int32_t closed = fio_close(g_w.file);
  g_w.file = nullptr;
  g_w.out.clear();
  g_w.out.shrink_to_fit();
  return put == 0 && closed == 0 ? 0 : -1;
}

}  // extern "C"
