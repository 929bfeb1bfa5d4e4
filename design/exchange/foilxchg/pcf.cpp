// PCF element files: the reader (a designcore key file of elements and
// texts) and the PCF export set, which writes one numbered file per layer.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "design/exchange/foilxchg/internal.h"
#include "libs/designcore/include/designcore.h"
#include "platform/text/numtext.h"

namespace {

// Nel and Nte are clamped to this, so a file that announces two thousand million elements still
// costs at most a million passes.
constexpr int32_t kMaxEntries = 1000000;  // elements or texts one file may announce

std::string Key(const char* prefix, int n, const char* field) { return foil::PcfKey(prefix, n, field); }

// A negative result from env_get counts as a missing key and leaves *out as it was. The buffer has
// one byte more than size, for the terminator.
bool Get(DcEnv* e, const char* sec, const std::string& key, std::string* out, int size) {
  std::vector<char> buf(size_t(size) + 1, 0);
  if (env_get(e, sec, key.c_str(), buf.data(), size + 1) < 0) return false;
  *out = buf.data();
  return true;
}

// Up to n reals ("%lf" separated by commas) into v; the rest stay as they were.
void Reals(const std::string& s, double* v, int n) {
  const char* p = s.c_str();
  // A run of commas and blanks counts as one separator, so an empty field holds no place: "1,,3"
  // gives v[0] = 1 and v[1] = 3.
  for (int i = 0; i < n && *p; ++i) {
    char* end = nullptr;
    const double d = plat::NumStrtod(p, &end);
    // Text that is no number ends the list: "1,x,3" sets v[0] alone.
    if (end == p) break;
    // An infinity or NaN is stored as 0, so no such coordinate gets into a record.
    v[i] = std::isfinite(d) ? d : 0;
    p = end;
    while (*p == ',' || *p == ' ') ++p;
  }
}
// Goes through Reals, so both kinds of list share one syntax and a short list keeps the old values
// at its end. n may be at most 8, the room in d.
void Ints(const std::string& s, int32_t* v, int n) {
  double d[8];
  for (int i = 0; i < n; ++i) d[i] = v[i];
  Reals(s, d, n);
  // The range is tested before the cast, because converting a double that doesn't fit an int32_t
  // is undefined. 3e9 becomes INT32_MAX, and 3.7 is cut to 3.
  for (int i = 0; i < n; ++i) v[i] = d[i] > 2e9 ? INT32_MAX : d[i] < -2e9 ? INT32_MIN : int32_t(d[i]);
}

// Returns 2 when the file announces no elements, otherwise what the callback gave for the last
// element, or -1 when no callback is installed.
int ElementPass(DcEnv* e, PcelRec* r) {
  int32_t nel = 0;
  if (env_get_long(e, "Elemente", "Nel", &nel) != 0 || nel <= 0) return 2;
  nel = std::min(nel, kMaxEntries);
  std::string name, v;
  Get(e, "Kopf", "Bezeichnung", &name, 40);
  auto cb = reinterpret_cast<ImportCallback>(foil::Slot(IFL_PCEL));
  int result = 0;
  const char* S = "Elemente";
  for (int n = 1; n <= nel; ++n) {
    // Each element starts from the defaults, with macro names of its own.
    char m2d[32] = {0}, m3d[32] = {0};
    import_init_pcel(r);
    std::string t;
    Get(e, S, Key("El", n, "Etyp"), &t, 16);
    // An unknown or missing Etyp gives 0. Such an element reads no geometry, but it still goes to
    // the callback with its number and layer name.
    const int type = t == "Wand" ? 1 : t == "Ausp" ? 2 : t == "Linie" ? 3 : t == "Bogen" ? 4 : t == "Kreis" ? 5 : 0;
    r->number = n;
    r->type = type;
    // The record borrows this buffer. name isn't changed inside the loop, so the pointer holds for
    // every callback.
    r->layername = name.c_str();
    // True only for a name that isn't empty; the caller then points the record at the local array.
    // A name of 40 characters keeps its first 31.
    auto macroFrom = [&](const char* field, char* macro) {
      std::string m;
      if (Get(e, S, Key("El", n, field), &m, 1023) && !m.empty()) {
        std::snprintf(macro, 32, "%s", m.c_str());  // the name is cut to its room
        return true;
      }
      return false;
    };
    if (type == 1 || type == 2) {
      if (Get(e, S, Key("El", n, "X"), &v, 1023)) Reals(v, r->X, 4);
      if (Get(e, S, Key("El", n, "Y"), &v, 1023)) Reals(v, r->Y, 4);
      if (Get(e, S, Key("El", n, "Z"), &v, 1023)) Reals(v, r->Z, 4);
      if (Get(e, S, Key("El", n, "Pen"), &v, 1023)) Ints(v, r->pen, 8);
      if (Get(e, S, Key("El", n, "Lt"), &v, 1023)) Ints(v, r->lt, 8);
      if (type == 2) env_get_long(e, S, Key("El", n, "El").c_str(), &r->wall);
      // M3d goes first: M2d is looked up only when M3d is missing or empty.
      if (macroFrom("M3d", m3d)) r->m3d = m3d;
      else if (macroFrom("M2d", m2d)) r->m2d = m2d;
    } else if (type == 3) {
      // A Linie has two ends but the record has four corners, so corners 0 and 1 share the start
      // and 2 and 3 the end: X "0,5" becomes {0, 0, 5, 5}. The ends are preloaded from the record,
      // so a missing value keeps its default.
      double a[2] = {r->X[0], r->X[3]}, b[2] = {r->Y[0], r->Y[3]};
      if (Get(e, S, Key("El", n, "X"), &v, 1023)) Reals(v, a, 2);
      if (Get(e, S, Key("El", n, "Y"), &v, 1023)) Reals(v, b, 2);
      r->X[0] = r->X[1] = a[0];
      r->X[2] = r->X[3] = a[1];
      r->Y[0] = r->Y[1] = b[0];
      r->Y[2] = r->Y[3] = b[1];
      if (Get(e, S, Key("El", n, "Z"), &v, 1023)) Reals(v, r->Z, 4);
      // The three pens and line types of a Linie belong in slots 0, 4 and 7; the other slots keep
      // their defaults.
      int32_t p[3] = {r->pen[0], r->pen[4], r->pen[7]}, l[3] = {r->lt[0], r->lt[4], r->lt[7]};
      if (Get(e, S, Key("El", n, "Pen"), &v, 1023)) Ints(v, p, 3);
      if (Get(e, S, Key("El", n, "Lt"), &v, 1023)) Ints(v, l, 3);
      r->pen[0] = p[0], r->pen[4] = p[1], r->pen[7] = p[2];
      r->lt[0] = l[0], r->lt[4] = l[1], r->lt[7] = l[2];
      if (macroFrom("M2d", m2d)) r->m2d = m2d;
      env_get_long(e, S, Key("El", n, "Ds").c_str(), &r->ds);
    } else if (type == 4 || type == 5) {
      // A Bogen lists three points and a Kreis two, and point 0 is repeated in corner 2. X "1,2,3"
      // of a Bogen gives {1, 2, 1, 3}; "1,2" of a Kreis gives {1, 2, 1, 2}.
      const int k = type == 4 ? 3 : 2;
      double a[3] = {r->X[0], r->X[1], r->X[3]}, b[3] = {r->Y[0], r->Y[1], r->Y[3]}, z[2] = {r->Z[0], r->Z[2]};
      if (Get(e, S, Key("El", n, "X"), &v, 1023)) Reals(v, a, k);
      if (Get(e, S, Key("El", n, "Y"), &v, 1023)) Reals(v, b, k);
      if (Get(e, S, Key("El", n, "Z"), &v, 1023)) Reals(v, z, 2);
      if (type == 4) {
        r->X[0] = a[0], r->X[1] = a[1], r->X[2] = a[0], r->X[3] = a[2];
        r->Y[0] = b[0], r->Y[1] = b[1], r->Y[2] = b[0], r->Y[3] = b[2];
      } else {
        r->X[0] = a[0], r->X[1] = a[1], r->X[2] = a[0], r->X[3] = a[1];
        r->Y[0] = b[0], r->Y[1] = b[1], r->Y[2] = b[0], r->Y[3] = b[1];
      }
      r->Z[0] = r->Z[1] = z[0];
      r->Z[2] = r->Z[3] = z[1];
      // Curves have a single pen and line type, which is copied to all eight slots.
      int32_t p = r->pen[0], l = r->lt[0];
      env_get_long(e, S, Key("El", n, "Pen").c_str(), &p);
      env_get_long(e, S, Key("El", n, "Lt").c_str(), &l);
      for (int i = 0; i < 8; ++i) r->pen[i] = p, r->lt[i] = l;
      if (macroFrom("M2d", m2d)) r->m2d = m2d;
    }
    if (type != 0) env_get_long(e, S, Key("El", n, "Id").c_str(), &r->id);
    result = cb ? cb(r) : -1;
    // The macro arrays end with this pass of the loop, so the record must not keep pointers to
    // them.
    r->m2d = r->m3d = nullptr;
  }
  // The layer name still points into name, which is gone after the return, while the caller keeps
  // the record until it frees it.
  if (r) import_init_pcel(r);
  return result;
}

// A file without texts is no error and gives 0. The first callback result other than 0 ends the
// pass and is returned.
int TextPass(DcEnv* e, TextRec* t) {
  int32_t nte = 0;
  if (env_get_long(e, "Texte", "Nte", &nte) != 0 || nte <= 0) return 0;
  nte = std::min(nte, kMaxEntries);
  std::string name, v;
  Get(e, "Kopf", "Bezeichnung", &name, 40);
  auto cb = reinterpret_cast<ImportCallback>(foil::Slot(IFL_TEXT));
  const char* S = "Texte";
  for (int n = 1; n <= nte; ++n) {
    std::string text;
    // A gap in the numbering or an empty text is passed over; the texts after it are still read.
    if (!Get(e, S, Key("Te", n, "Text"), &text, 50) || text.empty()) continue;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s", text.c_str());
    t->text = buf;
    t->layername = name.c_str();
    t->ltyp = 1;
    t->origin = 1;
    t->spacing = 0;
    env_get_double(e, S, Key("Te", n, "X").c_str(), &t->p.x);
    env_get_double(e, S, Key("Te", n, "Y").c_str(), &t->p.y);
    env_get_double(e, S, Key("Te", n, "Hoeh").c_str(), &t->height);
    env_get_double(e, S, Key("Te", n, "Brei").c_str(), &t->width);
    t->angle = 0;
    env_get_double(e, S, Key("Te", n, "Dreh").c_str(), &t->angle);
    env_get_long(e, S, Key("Te", n, "Pen").c_str(), &t->color);
    const int r = cb ? cb(t) : -1;
    // buf goes out of scope with this pass, so the pointer is dropped before the result is looked
    // at.
    t->text = nullptr;
    if (r != 0) return r;
  }
  return 0;
}

// ---- PCF export ----

struct PcfExport {
  // Both strings come from str_alloc and belong to this struct; whoever replaces one frees the old
  // one first.
  char* name = nullptr;
  char* layer = nullptr;
  bool open = false;
  // element is the next number to give out, wall the number of the latest wall, and files the
  // number in the next file's name.
  int element = 0, wall = 0, files = 0;
  int dimens = 0;  // runs on for the life of the process
  ExtentsRec ext{0, 0, 0, 0, 0, ""};
};
// The callbacks take no context argument, so they share this one state and only one export can run
// at a time.
PcfExport g_x;

// Writes the collected layer as one file. Without an export name it returns 0 and writes nothing.
int32_t EndLayer() {
  heap_free(g_x.layer);
  g_x.layer = nullptr;
  g_x.element = g_x.wall = 0;
  if (!g_x.name || !*g_x.name) return 0;
  // The name has four digits, so the files run from 0000.pcf to 9999.pcf.
  if (g_x.files >= 10000) return 0;
  char file[16];
  std::snprintf(file, sizeof file, "%04d.pcf", g_x.files);
  const int32_t r = ruxo2out(file, g_x.name, "PCF");
  // The count moves on only after a successful write, so a failed file's number is used again.
  if (r != 0) ++g_x.files;
  g_x.open = false;
  return r;
}

const char* CurLayer() { return g_x.layer ? g_x.layer : ""; }

// Numbering starts afresh with each layer: the first element is 1, and wall stays 0 until a wall
// arrives. An empty name closes the layer and returns 0.
int32_t XLayer(const char* name) {
  heap_free(g_x.layer);
  g_x.layer = nullptr;
  g_x.element = 1;
  g_x.wall = 0;
  if (!name || !*name) {
    g_x.open = false;
    return 0;
  }
  g_x.layer = str_alloc(name);
  if (!g_x.layer) return 0;
  // ext borrows the layer string; its limits were set in PcfExportStart and hold for all layers of
  // the export.
  g_x.ext.layername = g_x.layer;
  ruxo2_minmax(&g_x.ext);
  g_x.open = true;
  return 1;
}
int32_t XEnd() { return EndLayer(); }

// p holds x, y pairs, taken one corner back: record corner 0 comes from p[6], p[7] and corner 1
// from p[0], p[1]. The heights keep their own order. Everything is scaled by 100, so 2.5 becomes
// 250.
void Corners(PcelRec& r, const float* p, const float* h) {
  static const int order[4] = {3, 0, 1, 2};
  for (int i = 0; i < 4; ++i) {
    r.X[i] = p[2 * order[i]] * 100.0;
    r.Y[i] = p[2 * order[i] + 1] * 100.0;
    r.Z[i] = h[i] * 100.0;
  }
}
int32_t XWall(const float* p, const float* h, const int32_t* f) {
  if (!p || !h || !f) return 0;
  PcelRec r;
  import_init_pcel(&r);
  r.number = g_x.element++;
  // Kept for the openings that follow, which refer to their wall by this number.
  g_x.wall = r.number;
  r.type = 1;
  Corners(r, p, h);
  // The edge flags are turned by two places: a nonzero f[2] gives pen[0] = 4 and lt[0] = 1, a zero
  // gives 0 for both.
  const int32_t fl[4] = {f[2], f[3], f[0], f[1]};
  for (int i = 0; i < 4; ++i) {
    r.pen[i] = fl[i] ? 4 : 0;
    r.lt[i] = fl[i] ? 1 : 0;
  }
  r.layername = CurLayer();
  return ruxo2_add_pcel(&r) == 0 ? 1 : 0;
}
int32_t XOpening(const float* p, const float* h) {
  if (!p || !h) return 0;
  PcelRec r;
  import_init_pcel(&r);
  // Openings draw from the same counter as walls: wall 1, opening 2, wall 3. That opening's wall
  // is 1.
  r.number = g_x.element++;
  r.type = 2;
  Corners(r, p, h);
  static const int pens[8] = {1, 4, 1, 4, 1, 1, 1, 1};
  for (int i = 0; i < 8; ++i) r.pen[i] = pens[i];
  r.wall = g_x.wall;
  r.layername = CurLayer();
  return ruxo2_add_pcel(&r) == 0 ? 1 : 0;
}
int32_t XPoly3(int32_t n, const float* p, int32_t c, int32_t l) {
  return g_x.open ? foil::AddClosedPoly(n, p, 3, c, l, 100.0, CurLayer()) : 0;
}
int32_t XPoly(int32_t n, const float* p, int32_t c, int32_t l) {
  return g_x.open ? foil::AddClosedPoly(n, p, 2, c, l, 100.0, CurLayer()) : 0;
}
// The factor 100 is applied through AddLine3, so callers pass coordinates unscaled.
int32_t AddLine(double x1, double y1, double z1, double x2, double y2, double z2, int32_t c, int32_t l) {
  return foil::AddLine3(x1, y1, z1, x2, y2, z2, c, l, 100.0, CurLayer());
}
int32_t XLine3(float x1, float y1, float z1, float x2, float y2, float z2, int32_t c, int32_t l) {
  return g_x.open ? AddLine(x1, y1, z1, x2, y2, z2, c, l) : 0;
}
int32_t XLine(float x1, float y1, float x2, float y2, int32_t c, int32_t l) {
  return g_x.open ? AddLine(x1, y1, 0, x2, y2, 0, c, l) : 0;
}
int32_t XDimen(float x1, float y1, float x2, float y2, int32_t c, int32_t l) {
  if (!g_x.open) return 0;
  DimenRec d;
  import_init_dimen(&d);
  d.number = g_x.dimens++;
  d.p1 = {x1 * 100.0, y1 * 100.0, 0};
  d.p2 = {x2 * 100.0, y2 * 100.0, 0};
  // The sum times 50 is the midpoint times 100: x1 = 1 and x2 = 3 give 200.
  d.pt = {(double(x1) + x2) * 50, (double(y1) + y2) * 50, 0};
  d.layername = CurLayer();
  if (ruxo2_add_dimen(&d) == 0) return 1;
  // A dimension that the list doesn't accept is drawn as a plain line between its points.
  return AddLine(x1, y1, 0, x2, y2, 0, c, l);
}
int32_t XText(const char* text, float h, float x, float y, float angle, int32_t c, int32_t l) {
  return g_x.open ? foil::AddText(text, h, x, y, angle, c, l, 100.0, CurLayer()) : 0;
}

template <class F>
void* P(F f) {
  return reinterpret_cast<void*>(f);
}
// The position is the slot number a caller uses: XLayer is 0, XWall 9, XOpening 11, XLine 17 and
// XText 19. Null slots are kinds this export doesn't take.
ExportCallbackTable g_pcfTable = {{P(&XLayer), P(&XEnd), nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, P(&XWall), nullptr, P(&XOpening), nullptr,
                                   nullptr, P(&XPoly3), P(&XPoly), P(&XLine3), P(&XLine),
                                   P(&XDimen), P(&XText)}};

}  // namespace

namespace foil {

int32_t PcfExportStart(const char* name, float xmin, float xmax, float ymin, float ymax,
                       ExportCallbackTable** table) {
  // An export left open is finished first, while its own name is still there to write under.
  if (g_x.open) PcfExportEnd();
  g_x.ext = ExtentsRec{xmin * 100.0, xmax * 100.0, ymin * 100.0, ymax * 100.0, 0, ""};
  heap_free(g_x.name);
  g_x.name = str_alloc(name ? name : "");
  if (!g_x.name) {
    if (table) *table = nullptr;
    return 0;
  }
  if (table) *table = &g_pcfTable;
  return 1;
}

// EndLayer needs the name, so it runs before the name is freed. The result is 0 when no layer was
// open.
int32_t PcfExportEnd() {
  const int32_t r = g_x.open ? EndLayer() : 0;
  g_x.files = 0;
  g_x.open = false;
  heap_free(g_x.name);
  g_x.name = nullptr;
  return r;
}

}  // namespace foil

extern "C" {

// Returns 1 when the environment, the path or a record can't be made, the reader's own code when
// the file can't be read, and otherwise the result of ElementPass.
int32_t pcf_interpreter(const char* file, const char* folder) {
  DcEnv* e = env_open(16, 0);
  if (!e) return 1;
  env_set_delimiter(e, "@");
  char path[DC_MAX_PATH];
  if (!fio_makepath(path, nullptr, folder ? folder : "", file ? file : "")) {
    env_close(e, 0);
    return 1;
  }
  const int32_t read = env_read_file(path, e);
  if (read != 0) {
    env_close(e, 0);
    return read;
  }
  TextRec* t = import_init_text(nullptr);
  DimenRec* d = import_init_dimen(nullptr);
  DschlRec* s = import_init_dschl(nullptr);
  PcelRec* p = import_init_pcel(nullptr);
  int32_t r = 1;
  if (t && d && s && p) {
    r = ElementPass(e, p);
    // Texts are read even when the file has no elements; the returned code stays that of the
    // elements.
    TextPass(e, t);
  }
  import_free_obj(t);
  import_free_obj(d);
  import_free_obj(s);
  import_free_obj(p);
  env_close(e, 0);
  return r;
}

}  // extern "C"
