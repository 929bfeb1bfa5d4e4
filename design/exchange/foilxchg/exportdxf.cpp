// The export callback tables: the DXF set, the dimension drawn as lines that
// the DXF and HPGL sets share, and the entries that choose a format.
#include <cmath>
#include <vector>

#include "design/exchange/foilxchg/internal.h"
#include "libs/designcore/include/designcore.h"

namespace {

// Feeds shapes from a host program into the ruxo2 drawing and has that drawing written out at the
// end. ExportStart notes the format and hands back a callback table; calls through it build line,
// polygon and text records, and ExportEnde passes control to the end function of the noted format.
// For DXF the output name and the current layer live in globals, so a second start replaces the
// first name. The record builders take a scale factor and a layer, which lets the HPGL set share
// them.
char* g_name = nullptr;
char* g_layer = nullptr;  // lasts from one export to the next
int32_t g_format = -1;
const char kNoName[] = "NAMENLOS";

const char* Layer() { return g_layer ? g_layer : ""; }

int32_t AddLine(double x1, double y1, double x2, double y2, int32_t color, int32_t ltyp, double f,
                const char* layer) {
  return foil::AddLine3(x1, y1, 0, x2, y2, 0, color, ltyp, f, layer);
}

int32_t DLayer(const char* name) {
  heap_free(g_layer);
  g_layer = str_alloc(!name || str_eq(name, "") ? kNoName : name);
  ExtentsRec e{0, 0, 0, 0, 0, Layer()};
  ruxo2_minmax(&e);
  return 1;
}
int32_t DNoLayer() {
  heap_free(g_layer);
  g_layer = str_alloc(kNoName);
  return 1;
}
// Stride 2 means x, y pairs without z. The factor 100 holds for the whole DXF set, so a coordinate
// of 1.5 enters the drawing as 150.
int32_t DPoly(int32_t n, const float* xy, int32_t color, int32_t ltyp) {
  return foil::AddClosedPoly(n, xy, 2, color, ltyp, 100.0, Layer());
}
int32_t DLine(float x1, float y1, float x2, float y2, int32_t color, int32_t ltyp) {
  return AddLine(x1, y1, x2, y2, color, ltyp, 100.0, Layer());
}
int32_t DDimen(float x1, float y1, float x2, float y2, int32_t color, int32_t ltyp) {
  return foil::AddDimensionLines(x1, y1, x2, y2, color, ltyp, 100.0, Layer());
}
int32_t DText(const char* text, float h, float x, float y, float angle, int32_t color, int32_t ltyp) {
  return foil::AddText(text, h, x, y, angle, color, ltyp, 100.0, Layer());
}

template <class F>
void* P(F f) {
  return reinterpret_cast<void*>(f);
}
// A callback is found by its position: 0 and 1 set the layer, 15 is the polygon, 17 the line, 18
// the dimension and 19 the text. Removing a nullptr would shift the ones behind it.
ExportCallbackTable g_dxfTable = {{P(&DLayer), P(&DNoLayer), nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, P(&DPoly), nullptr, P(&DLine), P(&DDimen),
                                   P(&DText)}};

// The index is the format number that ExportStart and ExportEnde switch on, and ExportGetInfos
// reports the length as a literal 3, so a new row touches all three.
const ExportFormatInfo g_formats[3] = {
    {"HPGL", "Soubory HPGL (*.hpg)|*.hpg|", "hpg", 0},
    {"DXF", "Soubory DXF (*.dxf)|*.dxf|", "dxf", 0},
    {"PCF", "Soubory PCF (*.pcf)|*.pcf|", "pcf", 1},
};

}  // namespace

namespace foil {

int32_t AddLine3(double x1, double y1, double z1, double x2, double y2, double z2, int32_t color,
                 int32_t ltyp, double f, const char* layer) {
  LineRec r;
  import_init_line(&r);
  r.p1 = {x1 * f, y1 * f, z1 * f};
  r.p2 = {x2 * f, y2 * f, z2 * f};
  r.color = color;
  r.ltyp = ltyp;
  r.layername = layer;
  return ruxo2_add_line(&r) == 0 ? 1 : 0;
}

int32_t AddClosedPoly(int32_t n, const float* pts, int stride, int32_t color, int32_t ltyp, double f,
                      const char* layer) {
  if (n < 1 || !pts) return 0;
  // One vertex more than n closes the outline: n = 3 gives four, the last a copy of point 0. The
  // size is fixed here because next points into the vector, and growing it could move the
  // vertices.
  std::vector<PolyVertex> v(size_t(n) + 1);
  for (int32_t i = 0; i <= n; ++i) {
    const size_t k = size_t(i == n ? 0 : i) * size_t(stride);
    v[size_t(i)].p = {pts[k] * f, pts[k + 1] * f, stride == 3 ? pts[k + 2] * f : 0};
    v[size_t(i)].next = i < n ? &v[size_t(i) + 1] : nullptr;
  }
  PolyRec r;
  import_init_poly(&r);
  r.first = v.data();
  r.color = color;
  r.ltyp = ltyp;
  r.layername = layer;
  return ruxo2_add_poly(&r) == 0 ? 1 : 0;
}

int32_t AddText(const char* text, double h, double x, double y, double angle, int32_t color,
                int32_t ltyp, double f, const char* layer) {
  TextRec r;
  import_init_text(&r);
  r.p = {x * f, y * f, 0};
  r.text = const_cast<char*>(text ? text : "");
  r.height = h * f;
  r.width = h * f * 0.6;
  r.angle = angle;
  r.font = const_cast<char*>("Courier");
  r.style = const_cast<char*>("Normal");
  r.origin = 13;
  r.spacing = 1;
  r.color = color;
  r.ltyp = ltyp;
  r.layername = layer;
  return ruxo2_add_text(&r) == 0 ? 1 : 0;
}

int32_t AddDimensionLines(float fx1, float fy1, float fx2, float fy2, int32_t color, int32_t ltyp,
                          double f, const char* layer) {
  const double x1 = fx1, y1 = fy1, x2 = fx2, y2 = fy2;
  const double L = std::hypot(x2 - x1, y2 - y1);
  // Negated rather than written as L <= 0 so that a NaN length leaves here too, before the
  // division.
  if (!(L > 0)) {
    // Two equal points measure nothing and have no direction.
    kq_message("K\xF3ta se dv\xECma shodn\xFDmi body vynech\xE1na", 0, 0, "expo2dxf", 0);
    return 0;
  }
  const double c = (x2 - x1) / L, s = (y2 - y1) / L;
  if (!AddLine(x1, y1, x2, y2, color, ltyp, f, layer)) return 0;
  // (s, -c) is perpendicular to the line. From (0,0) to (10,0), c = 1 and s = 0, so the cross
  // strokes run from y = -0.25 to 0.25 at x = 0 and x = 10. Results from here on are ignored; the
  // main line alone decides.
  AddLine(x1 + 0.25 * s, y1 - 0.25 * c, x1 - 0.25 * s, y1 + 0.25 * c, color, ltyp, f, layer);
  AddLine(x2 + 0.25 * s, y2 - 0.25 * c, x2 - 0.25 * s, y2 + 0.25 * c, color, ltyp, f, layer);
  AddLine(x1 - 0.125 * c, y1 - 0.125 * s, x1, y1, color, ltyp, f, layer);
  AddLine(x2, y2, x2 + 0.125 * c, y2 + 0.125 * s, color, ltyp, f, layer);
  const double o = 0.0625;
  // (c - s, c + s) is the direction turned by 45 degrees; for that same line the slash at the
  // start runs from (0.0625, 0.0625) to (-0.0625, -0.0625).
  AddLine(x1 + o * (c - s), y1 + o * (c + s), x1 - o * (c - s), y1 - o * (c + s), color, ltyp, f, layer);
  AddLine(x2 + o * (c - s), y2 + o * (c + s), x2 - o * (c - s), y2 - o * (c + s), color, ltyp, f, layer);
  return 1;
}

int32_t DxfExportStart(const char* name, ExportCallbackTable** table) {
  heap_free(g_name);
  g_name = str_alloc(name ? name : "");
  if (!g_name) {
    if (table) *table = nullptr;
    return 0;
  }
  if (table) *table = &g_dxfTable;
  return 1;
}

int32_t DxfExportEnd() {
  int32_t r = 0;
  if (g_name && *g_name) r = ruxo2out("", g_name, "DXF");
  heap_free(g_name);
  g_name = nullptr;
  return r;
}

}  // namespace foil

extern "C" {

int32_t ExportGetInfos(int32_t* count, const ExportFormatInfo** table) {
  if (count) *count = 3;
  if (table) *table = g_formats;
  return 1;
}

int32_t ExportStart(int32_t format, const char* name, float xmin, float xmax, float ymin, float ymax,
                    ExportCallbackTable** table) {
  int32_t r = 0;
  switch (format) {
    case 0: r = foil::HpglExportStart(name, table); break;
    case 1: r = foil::DxfExportStart(name, table); break;
    case 2: r = foil::PcfExportStart(name, xmin, xmax, ymin, ymax, table); break;
    default: return 0;
  }
  // Noted even if the start failed, so ExportEnde still reaches that format's end function. An
  // unknown number has returned above and leaves the old value.
  g_format = format;
  return r;
}

int32_t ExportEnde(void) {
  const int32_t f = g_format;
  // Cleared before the dispatch, so a second ExportEnde without a new start returns 0.
  g_format = -1;
  switch (f) {
    case 0: return foil::HpglExportEnd();
    case 1: return foil::DxfExportEnd();
    case 2: return foil::PcfExportEnd();
    default: return 0;
  }
}

}  // extern "C"
