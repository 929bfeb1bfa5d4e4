// The import control and the flat import: a DXF or HPGL file read into
// tables of polylines, texts and layers, filtered by layer, for the dialogs.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "design/exchange/foilxchg/internal.h"
#include "libs/designcore/include/designcore.h"
#include "libs/designcore/include/designlibs.h"
#include "platform/ui/msgbox.h"

namespace {

// Loads a drawing file into flat tables by running its interpreter twice: the first pass counts
// into g_c, the second fills g_t within those counts. A row in polys spans a range of entries in
// points, and each entry is the offset of an x, y pair in coords. Layers start inactive; a filter
// string or the dialog switches on the wanted ones, and Compact drops shapes and texts of the
// others. The exported getters copy from g_t or lend pointers into it, which a new read or a reset
// makes invalid. import_steuer picks and runs the interpreter.
struct Tables {
  std::vector<float> coords;
  // Offsets into coords, not point numbers: the third point has the entry 4.
  std::vector<int32_t> points;
  std::vector<ImportPolyRow> polys;
  std::vector<ImportLabelRow> labels;
  std::vector<ImportLayerRow> layers;
  bool hasPolys = false, hasLabels = false, hasLayers = false;
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  // Preview lists handed to the dialog.
  std::vector<int32_t> segments;
};
Tables g_t;

struct Counts {
  long long points = 0, polys = 0, texts = 0, layers = 0;
};
// Set by the counting pass. The point and text counts then serve as limits for the filling pass,
// whose collectors return -2 rather than exceed them.
Counts g_c;

// Bounds of what one read may collect.
constexpr long long kMaxPoints = 50000000;

void ResetExtents() {
  // The extremes start the wrong way round so that the first Grow replaces both. With no points
  // they stay that way, xmin above xmax.
  g_t.xmin = g_t.ymin = 3.4e38f;
  g_t.xmax = g_t.ymax = -3.4e38f;
}

void Grow(float x, float y) {
  g_t.xmin = std::min(g_t.xmin, x);
  g_t.xmax = std::max(g_t.xmax, x);
  g_t.ymin = std::min(g_t.ymin, y);
  g_t.ymax = std::max(g_t.ymax, y);
}

void ShowBox(int32_t id) {
  const std::string text = LoadStringID(id);
  const std::string caption = LoadStringID(61852);
  plat::MessageBox(text, caption, plat::MB_OK);
}

// ---- counting collectors ----
int32_t CountLine(void*) {
  g_c.points += 2;
  ++g_c.polys;
  // A value below -1 sets this apart from a read that failed with -1; ReadFile reports the two
  // differently.
  return g_c.points > kMaxPoints ? -2 : 0;
}
int32_t CountPoly(void* r) {
  for (PolyVertex* v = static_cast<PolyRec*>(r)->first; v; v = v->next) ++g_c.points;
  ++g_c.polys;
  return g_c.points > kMaxPoints ? -2 : 0;
}
int32_t CountText(void*) {
  ++g_c.texts;
  return 0;
}
int32_t CountLayers(ImportLayerNode* n) {
  for (; n; n = n->next) ++g_c.layers;
  return 0;
}

// ---- filling collectors ----
void AddPoint(float x, float y) {
  g_t.points.push_back(int32_t(g_t.coords.size()));
  g_t.coords.push_back(x);
  g_t.coords.push_back(y);
  Grow(x, y);
}
int32_t FillLine(void* p) {
  auto* r = static_cast<LineRec*>(p);
  // Both points must fit before either is stored: with 4 counted and 3 held, 3 + 2 exceeds 4.
  if (g_t.points.size() + 2 > size_t(g_c.points)) return -2;
  const int32_t first = int32_t(g_t.points.size());
  AddPoint(float(r->p1.x), float(r->p1.y));
  AddPoint(float(r->p2.x), float(r->p2.y));
  // The end of the range is inclusive, so points 6 and 7 give the row {6, 7}.
  g_t.polys.push_back({first, first + 1, r->ltyp, r->color, r->layer});
  return 0;
}
int32_t FillPoly(void* p) {
  auto* r = static_cast<PolyRec*>(p);
  const int32_t first = int32_t(g_t.points.size());
  for (PolyVertex* v = r->first; v; v = v->next) {
    if (g_t.points.size() + 1 > size_t(g_c.points)) return -2;
    AddPoint(float(v->p.x), float(v->p.y));
  }
  // A polygon without vertices gets no row, as its last point would lie before its first.
  if (int32_t(g_t.points.size()) == first) return 0;
  g_t.polys.push_back({first, int32_t(g_t.points.size()) - 1, r->ltyp, r->color, r->layer});
  return 0;
}
int32_t FillText(void* p) {
  auto* r = static_cast<TextRec*>(p);
  if (g_t.labels.size() >= size_t(g_c.texts)) return -2;
  ImportLabelRow row;
  std::memset(&row, 0, sizeof row);
  std::snprintf(row.text, sizeof row.text, "%s", r->text ? r->text : "");
  // The change is made on a copy, so the fields of the interpreter's record keep their values; 13
  // and 1 are the numbers AddText writes to origin and spacing.
  TextRec c = *r;
  import_change_text(&c, 13, 1);
  row.x = float(c.p.x);
  row.y = float(c.p.y);
  row.height = float(c.height);
  row.width = float(c.width);
  row.angle = float(c.angle);
  row.ltyp = c.ltyp;
  row.color = c.color;
  row.layer = c.layer;
  g_t.labels.push_back(row);
  return 0;
}
int32_t FillLayers(ImportLayerNode* n) {
  for (; n; n = n->next) {
    ImportLayerRow row;
    std::memset(&row, 0, sizeof row);
    std::snprintf(row.name, sizeof row.name, "%s", n->name ? n->name : "");
    row.number = n->number;
    row.active = 0;
    g_t.layers.push_back(row);
  }
  return 0;
}

void FreeTables() {
  g_t = Tables();
  ResetExtents();
}

// Runs the import control under a table of our own; the host's table is
// put back afterwards.
int32_t RunWith(const char* path, const char* format, bool fill) {
  ImportCallbackTable own;
  // The new table is a local, so it must not stay installed once this function returns; the swap
  // below therefore runs whatever result the read gives.
  ImportCallbackTable* saved = foil::SwapTable(nullptr);
  import_init_ifl(&own);
  own.slot[IFL_LINE] = reinterpret_cast<void*>(fill ? &FillLine : &CountLine);
  own.slot[IFL_POLY] = reinterpret_cast<void*>(fill ? &FillPoly : &CountPoly);
  own.slot[IFL_TEXT] = reinterpret_cast<void*>(fill ? &FillText : &CountText);
  own.slot[IFL_LAYERLIST] = reinterpret_cast<void*>(fill ? &FillLayers : &CountLayers);
  const int32_t r = import_steuer(path, "", format);
  foil::SwapTable(saved);
  return r;
}

// Returns 1 on success, else 0. A refusal up to and including the counting pass leaves the
// previous tables alone, while a failure after that empties them.
int32_t ReadFile(const char* path) {
  char folder[DC_MAX_PATH], name[DC_MAX_PATH];
  if (!path || !fio_divide(path, nullptr, folder, name)) return 0;
  const int32_t dot = fio_get_extention_pos(path);
  if (dot < 0) {
    kq_message("importinitfile: nezn\xE1m\xFD form\xE1t (2)", 0, 0, "kqimp32", 1046);
    return 0;
  }
  const char* ext = path + dot + 1;
  const char* format = nullptr;
  // The extension is compared as spelt: dxf and DXF match, Dxf counts as unknown.
  if (!std::strcmp(ext, "dxf") || !std::strcmp(ext, "DXF")) format = "DXF";
  else if (!std::strcmp(ext, "plt") || !std::strcmp(ext, "PLT") || !std::strcmp(ext, "hpg") ||
           !std::strcmp(ext, "HPG"))
    format = "HPGL";
  if (!format) {
    kq_message("importinitfile: nezn\xE1m\xFD form\xE1t (1)", 0, 0, "kqimp32", 1040);
    return 0;
  }
  if (!fio_exist(nullptr, path)) {
    kq_message("importinitfile: soubor nenalezen", 0, 0, "kqimp32", 1035);
    return 0;
  }
  g_c = Counts();
  int32_t r = RunWith(path, format, false);
  // A collector's -2 stays below -1 on its way through the HPGL reader, where Result makes it -3
  // for a line. Other nonzero values, -1 among them, get the general failure box below.
  if (r < -1) {
    kq_message("importinitfile: chyba po\xE8itadla", 0, 0, "kqimp32", 1073);
    return 0;
  }
  if (r != 0) {
    ShowBox(61851);
    return 0;
  }
  FreeTables();
  g_t.hasPolys = g_c.polys > 0;
  g_t.hasLabels = g_c.texts > 0;
  g_t.hasLayers = g_c.layers > 0;
  try {
    // Up to 50000000 points are allowed, which asks for 100000000 floats here, about 400 MB;
    // reserve may throw, hence the catch.
    g_t.coords.reserve(size_t(g_c.points) * 2);
    g_t.points.reserve(size_t(g_c.points));
    g_t.polys.reserve(size_t(g_c.polys));
    g_t.labels.reserve(size_t(g_c.texts));
    g_t.layers.reserve(size_t(g_c.layers));
  } catch (...) {
    // The literal is split because a hex escape swallows every hex digit behind it: a c or d
    // following directly would become part of the escape instead of a letter.
    kq_message("importinitfile: chyba inicializa\xE8n\xED" "ch \xF8\xE1" "dk\xF9", 0, 0, "kqimp32", 1091);
    FreeTables();
    return 0;
  }
  r = RunWith(path, format, true);
  if (r < -1) {
    FreeTables();
    ShowBox(61853);
    return 0;
  }
  if (r != 0) {
    FreeTables();
    ShowBox(61851);
    return 0;
  }
  return 1;
}

bool LayerActive(int32_t number) {
  // A number missing from the table counts as inactive; where rows share a number, one active row
  // is enough.
  for (const ImportLayerRow& l : g_t.layers)
    if (l.number == number && l.active) return true;
  return false;
}

int32_t Compact() {
  // A file without layers passes unfiltered. If layers exist and none is active, all shapes and
  // texts go.
  if (g_t.layers.empty()) return 1;
  bool all = true;
  for (const ImportPolyRow& p : g_t.polys) all = all && LayerActive(p.layer);
  for (const ImportLabelRow& l : g_t.labels) all = all && LayerActive(l.layer);
  if (all) return 1;
  std::vector<float> coords;
  std::vector<int32_t> points;
  std::vector<ImportPolyRow> polys;
  for (const ImportPolyRow& p : g_t.polys) {
    if (!LayerActive(p.layer)) continue;
    // Kept points are renumbered from 0: if the row {0, 1} is dropped and {2, 4} stays, it becomes
    // {0, 2} with the offsets 0, 2 and 4.
    const int32_t first = int32_t(points.size());
    for (int32_t i = p.first; i <= p.last; ++i) {
      points.push_back(int32_t(coords.size()));
      coords.push_back(g_t.coords[size_t(g_t.points[size_t(i)])]);
      coords.push_back(g_t.coords[size_t(g_t.points[size_t(i)]) + 1]);
    }
    polys.push_back({first, int32_t(points.size()) - 1, p.ltyp, p.color, p.layer});
  }
  std::vector<ImportLabelRow> labels;
  for (const ImportLabelRow& l : g_t.labels)
    if (LayerActive(l.layer)) labels.push_back(l);
  // Swapped in after all copies are complete, so an allocation failure above leaves g_t whole.
  g_t.coords.swap(coords);
  g_t.points.swap(points);
  g_t.polys.swap(polys);
  g_t.labels.swap(labels);
  g_t.hasPolys = !g_t.polys.empty();
  g_t.hasLabels = !g_t.labels.empty();
  // The extents cover what was kept.
  ResetExtents();
  for (size_t i = 0; i + 1 < g_t.coords.size(); i += 2) Grow(g_t.coords[i], g_t.coords[i + 1]);
  for (const ImportLabelRow& l : g_t.labels) Grow(l.x, l.y);
  return 1;
}

// ---- dialog operations ----
int32_t OpRead(const char* path) { return ReadFile(path); }
int32_t OpReset() { return ImportReset(); }
int32_t OpLayers(int32_t* count, ImportLayerRow** table) {
  if (count) *count = int32_t(g_t.layers.size());
  if (table) *table = g_t.layers.empty() ? nullptr : g_t.layers.data();
  return 1;
}
void OpSetActive(const char* name, int32_t flag) {
  for (ImportLayerRow& l : g_t.layers)
    if (name && std::strcmp(l.name, name) == 0) l.active = flag;
}
void OpPreviewLines(int32_t* floats, float** coords, int32_t* entries, int32_t** segments, float* ext) {
  g_t.segments.clear();
  for (const ImportPolyRow& p : g_t.polys) {
    if (!g_t.layers.empty() && !LayerActive(p.layer)) continue;
    // Each shown polyline adds two entries, the offsets of its first and last point; the points
    // between follow one another in coords. The row {2, 4} gives 4 and 8.
    g_t.segments.push_back(g_t.points[size_t(p.first)]);
    g_t.segments.push_back(g_t.points[size_t(p.last)]);
  }
  if (floats) *floats = int32_t(g_t.coords.size());
  if (coords) *coords = g_t.coords.data();
  if (entries) *entries = int32_t(g_t.segments.size());
  if (segments) *segments = g_t.segments.data();
  if (ext) {
    ext[0] = g_t.xmin;
    ext[1] = g_t.ymin;
    ext[2] = g_t.xmax;
    ext[3] = g_t.ymax;
  }
}
void OpPreviewCircles(int32_t* count, float**, int32_t* entries, int32_t**, ImportCircleRow**) {
  // The tables hold no circles, so the counts are zeroed and the pointer outputs are left
  // untouched.
  if (count) *count = 0;
  if (entries) *entries = 0;
}
void OpPreviewArcs(int32_t* count, float**, int32_t* entries, int32_t**, ImportArcRow**) {
  if (count) *count = 0;
  if (entries) *entries = 0;
}
const ImportDialogOps g_ops = {OpRead, OpReset, OpLayers, OpSetActive, OpPreviewLines,
                               OpPreviewCircles, OpPreviewArcs};

}  // namespace

extern "C" {

int32_t import_steuer(const char* file, const char* folder, const char* format) {
  char* f = str_alloc(file ? file : "");
  char* d = str_alloc(folder ? folder : "");
  char* n = str_alloc(format ? format : "");
  int32_t r = -1;
  if (f && d && n) {
    if (auto notice = reinterpret_cast<ImportNotice>(foil::Slot(IFL_NOTICE))) notice(f, d, n);
    // Fetched after the notice has run, so a slot that the notice fills is seen here. An
    // interpreter already set wins over the format name; an unknown name leaves the slot null and
    // the result at -1.
    ImportCallbackTable* t = import_get_ifl(nullptr, 0);
    if (t && !t->slot[IFL_INTERPRETER]) {
      ImportInterpreter i = nullptr;
      if (str_eq(n, "HPGL")) i = hpgl_interpreter;
      else if (str_eq(n, "DXF")) i = dxf_interpreter;
      else if (str_eq(n, "STEP")) i = step_interpreter;
      else if (str_eq(n, "PCF")) i = pcf_interpreter;
      t->slot[IFL_INTERPRETER] = reinterpret_cast<void*>(i);
    }
    auto interp = reinterpret_cast<ImportInterpreter>(foil::Slot(IFL_INTERPRETER));
    if (interp) r = interp(f, d);
    if (r == 0) {
      if (auto cb = reinterpret_cast<ImportLayerListCallback>(foil::Slot(IFL_LAYERLIST)))
        cb(import_handle_layerlist(nullptr, 0));
    }
    import_handle_layerlist(nullptr, 2);
  }
  heap_free(f);
  heap_free(d);
  heap_free(n);
  return r;
}

int32_t ImportReset(void) {
  FreeTables();
  return 1;
}

int32_t ImportReReadAFile(const char* path, const char* filter) {
  ImportReset();
  if (!ReadFile(path)) return 0;
  // Without a filter everything stays, even though no layer is marked active.
  if (!filter || !*filter) return 1;
  std::string f(filter);
  size_t start = 0;
  for (;;) {
    const size_t bar = f.find('|', start);
    const std::string piece = f.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    // An empty piece ends the list, which fits the double bar that ImportGetLayerStrings writes:
    // A|B|| marks A and B and stops.
    if (piece.empty()) break;
    for (ImportLayerRow& l : g_t.layers)
      if (piece == l.name) l.active = 1;
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return Compact();
}

int32_t ImportInitFile(char* path, int32_t length) {
  // Pairs of caption and pattern with a zero after each; the literal's own closing zero makes the
  // double zero that ends the list.
  static const char filter[] =
      "Soubory DXF (*.dxf)\0*.dxf\0Soubory plotru HPGL (*.hpg,*.plt)\0*.hpg;*.plt\0"
      "V\x9A" "echny soubory (*.*)\0*.*\0";
  char result[512] = {0};
  auto dialog = reinterpret_cast<ImportOpenDialogFn>(dc_bind(dclib::kDesignDlg, "ImportOpenDialog"));
  if (!dialog) return -1;
  if (!dialog(path ? path : "", filter, result, int32_t(sizeof result), &g_ops)) return 0;
  // Copied when the terminating zero fits as well: a length of 10 takes 9 characters. Otherwise
  // path keeps its old content.
  if (path && int32_t(std::strlen(result)) < length) std::strcpy(path, result);
  return Compact();
}

int32_t ImportGetInfo(ImportInfo* i) {
  if (!i) return 0;
  i->floats = int32_t(g_t.coords.size());
  i->points = int32_t(g_t.points.size());
  i->polys = int32_t(g_t.polys.size());
  i->texts = int32_t(g_t.labels.size());
  i->xmin = g_t.xmin;
  i->xmax = g_t.xmax;
  i->ymin = g_t.ymin;
  i->ymax = g_t.ymax;
  return 1;
}

int32_t ImportGetLineInfo(int32_t* floats, int32_t* points, int32_t* polys) {
  if (!g_t.hasPolys) return 0;
  if (floats) *floats = int32_t(g_t.coords.size());
  if (points) *points = int32_t(g_t.points.size());
  if (polys) *polys = int32_t(g_t.polys.size());
  return 1;
}
int32_t ImportGetCircleInfo(int32_t*) { return 0; }
int32_t ImportGetArcInfo(int32_t*) { return 0; }
int32_t ImportGetTextInfo(int32_t* count) {
  if (!g_t.hasLabels) return 0;
  if (count) *count = int32_t(g_t.labels.size());
  return 1;
}

int32_t ImportGetLines(float* coords, int32_t ncoords, int32_t* points, int32_t npoints,
                       ImportPolyRow* polys, int32_t npolys) {
  if (!coords || !points || !polys) return 0;
  // The capacities are counts of elements, not bytes, and nothing is copied unless all three
  // suffice.
  if (ncoords < int32_t(g_t.coords.size()) || npoints < int32_t(g_t.points.size()) ||
      npolys < int32_t(g_t.polys.size()))
    return 0;
  std::copy(g_t.coords.begin(), g_t.coords.end(), coords);
  std::copy(g_t.points.begin(), g_t.points.end(), points);
  std::copy(g_t.polys.begin(), g_t.polys.end(), polys);
  return 1;
}
int32_t ImportGetCircles(float* coords, int32_t* index, ImportCircleRow* rows) {
  return coords && index && rows ? 1 : 0;
}
int32_t ImportGetArcs(float* coords, int32_t* index, ImportArcRow* rows) {
  return coords && index && rows ? 1 : 0;
}
int32_t ImportGetLabels(ImportLabelRow** out) {
  if (!out) return 0;
  *out = g_t.labels.empty() ? nullptr : g_t.labels.data();
  return 1;
}

int32_t ImportGetLayerStringLength(void) {
  int32_t n = 0;
  bool any = false;
  for (const ImportLayerRow& l : g_t.layers)
    if (l.active) {
      n += int32_t(std::strlen(l.name)) + 1;
      any = true;
    }
  // Two more for the closing bar and the zero: active layers A and BC give 2 + 3 + 2 = 7, the size
  // of A|BC|| with its zero.
  return any ? n + 2 : 0;
}

int32_t ImportGetLayerStrings(int32_t size, char* buffer) {
  // Without layers the buffer is not touched, not even cleared, and the result is still 1.
  if (g_t.layers.empty()) return 1;
  if (!buffer || size < 1) return 0;
  buffer[0] = 0;
  int32_t len = 0;
  bool any = false;
  for (const ImportLayerRow& l : g_t.layers) {
    if (!l.active) continue;
    const int32_t n = int32_t(std::strlen(l.name));
    // Leaves room for the bar and the zero behind the name. If a name does not fit, the ones
    // before it stay in the buffer and the result is 0.
    if (len + n + 1 >= size) return 0;
    std::memcpy(buffer + len, l.name, size_t(n));
    len += n;
    buffer[len++] = '|';
    buffer[len] = 0;
    any = true;
  }
  if (any) {
    if (len + 2 > size) return 0;
    buffer[len++] = '|';
    buffer[len] = 0;
  }
  return 1;
}

}  // extern "C"
