// The element list: drawing elements sorted by layer and kind, with running
// extents, waiting for the output dispatch; the record initialisers and the
// reference-point conversion of texts.
#include <cmath>
#include <cstring>
#include <numbers>

#include "design/exchange/foilxchg/include/foilxchg.h"
#include "design/exchange/foilxchg/internal.h"
#include "libs/designcore/include/designcore.h"

namespace {

// Head of the one element list. Layers are linked in the order they are first asked for, while
// each layer's chains run newest first because Push inserts at the front.
LayerList* g_head = nullptr;
// Replaces a null name or string. It is static memory, so a member that points here must not be
// passed to heap_free.
const char kEmpty[] = "";

// The memory is zeroed and no constructor runs, so T has to be a plain struct; null chain heads
// and list ends rely on those zeros.
template <class T>
T* Alloc() {
  return static_cast<T*>(heap_calloc(1, sizeof(T)));
}

void Widen(LayerList* l, const Point3d& p) { ruxo2_checkminmax(l, p); }

// On failure the chain is unchanged and the record still belongs to the caller, which has to free
// it.
bool Push(ElementNode** chain, void* record) {
  auto* n = Alloc<ElementNode>();
  if (!n) return false;
  n->record = record;
  n->next = *chain;
  *chain = n;
  return true;
}

// Finds the layer, copies the record and pushes it; null when not stored.
template <class T>
T* AddCopy(const T* r, ElementNode* LayerList::*chain, LayerList** layerOut) {
  if (!r) return nullptr;
  // A missing layer is created here and stays in the list even if the record itself cannot be
  // stored afterwards.
  LayerList* l = ruxo2_get_list(r->layername ? r->layername : kEmpty);
  if (!l) return nullptr;
  T* c = Alloc<T>();
  if (!c) return nullptr;
  *c = *r;
  // The copy is shallow, so its pointer members still refer to the caller's data; on failure only
  // the copy itself is freed.
  if (!Push(&(l->*chain), c)) {
    heap_free(c);
    return nullptr;
  }
  *layerOut = l;
  return c;
}

// The callback releases just what the record owns; the record is freed here, so a callback must
// not free it as well. It also has to run first, while the record can still be read.
void FreeChain(ElementNode* n, void (*freeRecord)(void*)) {
  while (n) {
    ElementNode* next = n->next;
    if (freeRecord) freeRecord(n->record);
    heap_free(n->record);
    heap_free(n);
    n = next;
  }
}

void FreePolyRec(void* r) {
  PolyVertex* v = static_cast<PolyRec*>(r)->first;
  while (v) {
    PolyVertex* next = v->next;
    heap_free(v);
    v = next;
  }
}
void FreeTextRec(void* r) {
  auto* t = static_cast<TextRec*>(r);
  heap_free(t->text);
  heap_free(t->font);
  heap_free(t->style);
}
void FreePcelRec(void* r) {
  auto* p = static_cast<PcelRec*>(r);
  heap_free(p->m2d);
  heap_free(p->m3d);
}
void FreeOpeningRec(void* r) {
  auto* o = static_cast<OpeningRec*>(r);
  heap_free(o->block1);
  heap_free(o->block2);
}
void FreeCeilingRec(void* r) { heap_free(static_cast<CeilingRec*>(r)->outline); }

// Does not follow l->next, so the caller reads that before the call. A chain added to LayerList
// needs its own line here, with a callback if its records own memory.
void FreeLayer(LayerList* l) {
  heap_free(l->name);
  heap_free(l->note);
  FreeChain(l->points, nullptr);
  FreeChain(l->lines, nullptr);
  FreeChain(l->circles, nullptr);
  FreeChain(l->arcs, nullptr);
  FreeChain(l->polys, FreePolyRec);
  FreeChain(l->texts, FreeTextRec);
  FreeChain(l->dimens, nullptr);
  FreeChain(l->dschls, nullptr);
  FreeChain(l->pcels, FreePcelRec);
  FreeChain(l->walls, nullptr);
  FreeChain(l->openings, FreeOpeningRec);
  FreeChain(l->ceilings, FreeCeilingRec);
  FreeChain(l->props, nullptr);
  FreeChain(l->beams, nullptr);
  heap_free(l);
}

// One line of a text: stored as a record of its own at reference point 1.
int32_t StoreTextLine(const TextRec* r, const char* line) {
  LayerList* l = ruxo2_get_list(r->layername ? r->layername : kEmpty);
  if (!l) return -1;
  TextRec* c = Alloc<TextRec>();
  if (!c) return -1;
  *c = *r;
  // The struct copy brought in the caller's pointers, so all three are replaced before any failure
  // path runs; otherwise FreeTextRec would free the caller's strings.
  c->text = str_alloc(line);
  c->font = r->font ? str_alloc(r->font) : nullptr;
  c->style = r->style ? str_alloc(r->style) : nullptr;
  if (!c->text || (r->font && !c->font) || (r->style && !c->style) || !Push(&l->texts, c)) {
    FreeTextRec(c);
    heap_free(c);
    return -1;
  }
  // Needs c->text in place, because the shift depends on its length, and has to precede Widen, so
  // that the extents take the converted point.
  import_change_text(c, 1, 0);
  Widen(l, c->p);
  return 0;
}

}  // namespace

namespace foil {
LayerList* Head() { return g_head; }
}  // namespace foil

extern "C" {

// A nonzero set swaps the head, null included, without freeing the old list; the caller has to
// keep or free it. Zero only queries.
LayerList* ruxo2_set_ruxolist(LayerList* head, int32_t set) {
  if (set) g_head = head;
  return g_head;
}

LayerList* ruxo2_add_list(void*, const char* name) {
  auto* l = Alloc<LayerList>();
  if (!l) return nullptr;
  if (name) {
    l->name = str_alloc(name);
    if (!l->name) {
      heap_free(l);
      return nullptr;
    }
  }
  // The extents start inverted so that the first point sets both ends: x = 5 gives xmin = xmax =
  // 5. This holds for coordinates within a million of zero.
  l->xmin = 1e6;
  l->xmax = -1e6;
  l->ymin = 1e6;
  l->ymax = -1e6;
  l->active = 1;
  return l;
}

LayerList* ruxo2_get_list(const char* name) {
  // Null asks for the first layer and never creates one, so the result is null while the list is
  // empty.
  if (!name) return g_head;
  LayerList* last = nullptr;
  for (LayerList* l = g_head; l; l = l->next) {
    if (l->name && str_eq(l->name, name)) return l;
    last = l;
  }
  LayerList* n = ruxo2_add_list(nullptr, name);
  if (!n) return nullptr;
  if (!last) {
    g_head = n;
  } else {
    // A later layer starts with the extents of the one before it, which makes them running values:
    // if the last layer reached xmax 300, the new one begins at 300.
    last->next = n;
    n->xmin = last->xmin;
    n->xmax = last->xmax;
    n->ymin = last->ymin;
    n->ymax = last->ymax;
  }
  return n;
}

// Each bound has its own test, without else, because the first point on inverted extents has to
// set minimum and maximum together. Z is not tracked.
void ruxo2_checkminmax(LayerList* l, Point3d p) {
  if (!l) return;
  if (p.x < l->xmin) l->xmin = p.x;
  if (p.x > l->xmax) l->xmax = p.x;
  if (p.y < l->ymin) l->ymin = p.y;
  if (p.y > l->ymax) l->ymax = p.y;
}

int32_t ruxo2_add_point(const PointRec* r) {
  LayerList* l;
  PointRec* c = AddCopy(r, &LayerList::points, &l);
  if (!c) return -1;
  Widen(l, c->p);
  return 0;
}
int32_t ruxo2_add_line(const LineRec* r) {
  LayerList* l;
  LineRec* c = AddCopy(r, &LayerList::lines, &l);
  if (!c) return -1;
  Widen(l, c->p1);
  Widen(l, c->p2);
  return 0;
}
int32_t ruxo2_add_circle(const CircleRec* r) {
  LayerList* l;
  CircleRec* c = AddCopy(r, &LayerList::circles, &l);
  if (!c) return -1;
  Widen(l, c->m);
  return 0;
}
int32_t ruxo2_add_arc(const ArcRec* r) {
  LayerList* l;
  ArcRec* c = AddCopy(r, &LayerList::arcs, &l);
  if (!c) return -1;
  Widen(l, c->m);
  return 0;
}
int32_t ruxo2_add_dimen(const DimenRec* r) {
  LayerList* l;
  DimenRec* c = AddCopy(r, &LayerList::dimens, &l);
  if (!c) return -1;
  Widen(l, c->p1);
  Widen(l, c->p2);
  Widen(l, c->pt);
  return 0;
}
int32_t ruxo2_add_dschl(const DschlRec* r) {
  LayerList* l;
  DschlRec* c = AddCopy(r, &LayerList::dschls, &l);
  if (!c) return -1;
  Widen(l, c->p1);
  Widen(l, c->p2);
  return 0;
}
int32_t ruxo2_add_pcel(const PcelRec* r) {
  if (!r) return -1;
  LayerList* l = ruxo2_get_list(r->layername ? r->layername : kEmpty);
  if (!l) return -1;
  PcelRec* c = Alloc<PcelRec>();
  if (!c) return -1;
  *c = *r;
  // The list needs strings of its own, since FreePcelRec frees them with the layer; a record from
  // import_init_pcel still points at the static kEmpty.
  c->m2d = str_alloc(r->m2d ? r->m2d : kEmpty);
  c->m3d = str_alloc(r->m3d ? r->m3d : kEmpty);
  if (!c->m2d || !c->m3d || !Push(&l->pcels, c)) {
    FreePcelRec(c);
    heap_free(c);
    return -1;
  }
  for (int i = 0; i < 4; ++i) Widen(l, Point3d{c->X[i], c->Y[i], c->Z[i]});
  return 0;
}
int32_t ruxo2_add_wall(const WallRec* r) {
  LayerList* l;
  WallRec* c = AddCopy(r, &LayerList::walls, &l);
  if (!c) return -1;
  Widen(l, c->p1);
  Widen(l, c->p2);
  return 0;
}
// block1 and block2 are taken over as pointers. After success FreeOpeningRec frees them with the
// layer, so they have to be heap blocks the caller no longer frees; on -1 they stay the caller's.
// ruxo2_add_ceiling treats outline the same way.
int32_t ruxo2_add_opening(const OpeningRec* r) {
  LayerList* l;
  return AddCopy(r, &LayerList::openings, &l) ? 0 : -1;
}
int32_t ruxo2_add_ceiling(const CeilingRec* r) {
  LayerList* l;
  return AddCopy(r, &LayerList::ceilings, &l) ? 0 : -1;
}
int32_t ruxo2_add_prop(const PropRec* r) {
  LayerList* l;
  PropRec* c = AddCopy(r, &LayerList::props, &l);
  if (!c) return -1;
  Widen(l, c->p);
  return 0;
}
int32_t ruxo2_add_beam(const BeamRec* r) {
  LayerList* l;
  BeamRec* c = AddCopy(r, &LayerList::beams, &l);
  if (!c) return -1;
  Widen(l, c->p1);
  Widen(l, c->p2);
  return 0;
}

int32_t ruxo2_add_poly(const PolyRec* r) {
  if (!r) return -1;
  LayerList* l = ruxo2_get_list(r->layername ? r->layername : kEmpty);
  if (!l || !r->first) return -1;
  PolyRec* c = Alloc<PolyRec>();
  if (!c) return -1;
  *c = *r;
  // Cut off from the caller's vertices before the loop, so that FreePolyRec on a failure meets
  // only nodes allocated here. The tail pointer keeps the vertex order.
  c->first = nullptr;
  PolyVertex** tail = &c->first;
  for (const PolyVertex* v = r->first; v; v = v->next) {
    auto* n = Alloc<PolyVertex>();
    if (!n) {
      FreePolyRec(c);
      heap_free(c);
      return -1;
    }
    n->p = v->p;
    *tail = n;
    tail = &n->next;
  }
  if (!Push(&l->polys, c)) {
    FreePolyRec(c);
    heap_free(c);
    return -1;
  }
  for (PolyVertex* v = c->first; v; v = v->next) Widen(l, v->p);
  return 0;
}

int32_t ruxo2_add_text(TextRec* r) {
  if (!r) return -1;
  // The lines are cut from a private copy: the caller's text stays whole.
  char* copy = str_alloc(r->text ? r->text : kEmpty);
  if (!copy) return -1;
  TextRec cur = *r;
  // Line step: 1.5 heights when spacing is 0, one height otherwise. Height 10 with spacing 0 steps
  // by 15.
  const double d = r->spacing == 0 ? r->height * 1.5 : r->height;
  char* line = copy;
  int32_t result = 0;
  for (char* p = copy;; ++p) {
    // The terminating zero counts as a line end too, so the last line is stored without a newline,
    // and an empty text gives one empty line.
    if (*p != '\n' && *p != 0) continue;
    const bool last = *p == 0;
    *p = 0;
    // Drops trailing control characters, such as the carriage return before a newline. The
    // unsigned cast keeps accented letters, which are negative where char is signed.
    for (char* e = p; e > line && static_cast<unsigned char>(e[-1]) < 32;) *--e = 0;
    if (StoreTextLine(&cur, line) != 0) {
      result = -1;
      break;
    }
    if (last) break;
    if (cur.angle == 0) {
      cur.p.y -= d;
    } else {
      // The step goes square to the writing direction: at 90 degrees the next line lies d to the
      // right at the same y.
      cur.p.x += d * std::sin(cur.angle * std::numbers::pi / 180.0);
      cur.p.y -= d * std::cos(cur.angle * std::numbers::pi / 180.0);
    }
    line = p + 1;
  }
  // Hands back the position of the last line reached: two lines from y = 100 with a step of 15
  // return 85. After a failure this is the line that failed, and the earlier ones stay in the
  // list.
  r->p = cur.p;
  heap_free(copy);
  return result;
}

int32_t ruxo2_minmax(const ExtentsRec* e) {
  if (!e) return -1;
  LayerList* l = ruxo2_get_list(e->layername ? e->layername : kEmpty);
  if (!l) return -1;
  // Overwrites the running extents instead of widening them; later elements widen from these
  // values.
  l->xmin = e->xmin;
  l->xmax = e->xmax;
  l->ymin = e->ymin;
  l->ymax = e->ymax;
  return 0;
}

int32_t ruxo2_free_list(LayerList* from) {
  if (!g_head) return -1;
  // Null or the head frees the whole list, any other layer frees itself and those after it. The
  // part is unlinked before anything is freed, so the remaining list never points at freed layers.
  if (from && from != g_head) {
    LayerList* before = g_head;
    while (before && before->next != from) before = before->next;
    if (!before) return -1;  // not a layer of this list
    before->next = nullptr;
  } else {
    from = g_head;
    g_head = nullptr;
  }
  while (from) {
    LayerList* next = from->next;
    FreeLayer(from);
    from = next;
  }
  return 0;
}

int32_t ruxo2_layer_aktiv(const char* name, int32_t flag) {
  for (LayerList* l = g_head; l; l = l->next)
    if (l->name && str_eq(l->name, name)) {
      l->active = flag;
      return 0;
    }
  return -1;
}

int32_t ruxo2_count_layer(void) {
  int32_t n = 0;
  for (LayerList* l = g_head; l; l = l->next) ++n;
  return n;
}

int32_t ruxo2_list_layer(char** names, int32_t size) {
  if (!names) return -1;
  int32_t i = 0;
  // Each name is a heap copy that ruxo2_free_layerlist releases. Slots beyond the last layer are
  // left untouched, so only the filled count may be passed there.
  for (LayerList* l = g_head; l && i < size; l = l->next, ++i) names[i] = str_alloc(l->name ? l->name : kEmpty);
  return 0;
}

int32_t ruxo2_free_layerlist(char** names, int32_t size) {
  if (!names) return -1;
  for (int32_t i = 0; i < size; ++i) {
    heap_free(names[i]);
    names[i] = nullptr;
  }
  return 0;
}

// A nonzero direction reads the flags out, zero writes them back. The array carries no size and
// needs ruxo2_count_layer entries, in list order.
int32_t ruxo2_list_aktiv(int32_t* flags, int32_t direction) {
  if (!flags) return -1;
  int32_t i = 0;
  for (LayerList* l = g_head; l; l = l->next, ++i) {
    if (direction)
      flags[i] = l->active;
    else
      l->active = flags[i];
  }
  return 0;
}

int32_t ruxo2_listlayer(ImportLayerNode*) { return 0; }

// ---- Record initialisers. ----

#define FX_INIT(Type, name, body)            \
  Type* name(Type* r) {                      \
    if (!r) r = Alloc<Type>();               \
    if (!r) return nullptr;                  \
    std::memset(static_cast<void*>(r), 0, sizeof *r); \
    body;                                    \
    r->layername = kEmpty;                   \
    return r;                                \
  }

// With null the initialiser allocates a record, which import_free_obj releases; otherwise it
// clears the given one, so pointers held there are lost, not freed. The brackets round the
// assignments keep their commas from splitting the macro argument.
FX_INIT(PointRec, import_init_point, (r->ltyp = 1, r->color = 1))
FX_INIT(LineRec, import_init_line, (r->ltyp = 1, r->color = 1))
FX_INIT(CircleRec, import_init_circle, (r->ltyp = 1, r->color = 1))
FX_INIT(PolyRec, import_init_poly, (r->ltyp = 1, r->color = 1))
FX_INIT(TextRec, import_init_text,
        (r->height = 1.0, r->width = 1.0, r->origin = 1, r->ltyp = 1, r->color = 1))
FX_INIT(DimenRec, import_init_dimen,
        (r->linepen = 1, r->textpen = 1, r->textheight = 17.0, r->textwidth = 10.0, r->factor = 1.0))
FX_INIT(DschlRec, import_init_dschl, (r->type = 1))
FX_INIT(WallRec, import_init_wand, (void)0)
FX_INIT(OpeningRec, import_init_aussparung, (void)0)
FX_INIT(CeilingRec, import_init_decke, (void)0)
FX_INIT(PropRec, import_init_stuetze, (void)0)
FX_INIT(BeamRec, import_init_unterzug, (void)0)

ArcRec* import_init_arc(ArcRec* r) {
  // The arc shares the line's initialiser: both are six zeros and the triple.
  if (!r) r = Alloc<ArcRec>();
  if (!r) return nullptr;
  std::memset(static_cast<void*>(r), 0, sizeof *r);
  r->ltyp = 1;
  r->color = 1;
  r->layername = kEmpty;
  return r;
}

PcelRec* import_init_pcel(PcelRec* r) {
  if (!r) r = Alloc<PcelRec>();
  if (!r) return nullptr;
  std::memset(static_cast<void*>(r), 0, sizeof *r);
  r->Z[2] = r->Z[3] = 259;
  for (int i = 0; i < 8; ++i) r->pen[i] = r->lt[i] = 1;
  r->m2d = r->m3d = const_cast<char*>(kEmpty);
  r->layername = kEmpty;
  return r;
}

// Frees the record alone; strings or vertices hung onto it by the caller have to be released
// separately.
void import_free_obj(void* record) { heap_free(record); }

// ---- Reference points. ----

int32_t import_change_text(TextRec* r, int32_t target, int32_t cellSizes) {
  if (!r) return -1;
  double h = r->height, w = r->width;
  // Spacing 1 means the sizes are whole cells, and they are reduced to letter sizes: a 15 by 15
  // cell gives h = 8 and w = 10. H and W below undo this: 1.875 * 8 = 15 and 1.5 * 10 = 15.
  if (r->spacing == 1) {
    h = r->height * 8.0 / 15.0;
    w = r->width * 2.0 / 3.0;
    r->height = h;
    r->width = w;
    r->spacing = 0;
  }
  const double H = 1.875 * h, W = 1.5 * w;
  double s = 0, c = 1;
  if (r->angle != 0) {
    s = std::sin(r->angle * std::numbers::pi / 180.0);
    c = std::cos(r->angle * std::numbers::pi / 180.0);
  }
  const double n = r->text ? double(std::strlen(r->text)) : 0.0;
  // Extra shift for codes above 10: half a letter height up and a third of a width along, turned
  // with the text. At angle 0 it is (w / 3, h / 2).
  const double Bx = -0.5 * h * s + (w / 3) * c, By = 0.5 * h * c + (w / 3) * s;
  // Offset from code `code` to code 1 for a text length `len`.
  auto offset = [&](int code, double len, double* dx, double* dy) {
    *dx = *dy = 0;
    if (code <= 0 || code == 10) return;
    double hh = h, bx = 0, by = 0;
    int k = code;
    if (code > 10) {
      bx = Bx;
      by = By;
      hh = H;
      k = code - 10;
      if (code > 19) {
        *dx = bx;
        *dy = by;
        return;
      }
    }
    // Codes 1 to 9 form a grid counted upwards in columns from the lower left. Code 8 gives column
    // 2, row 1, so code 1 lies a full length back and half a height down.
    const int col = (k - 1) / 3, row = (k - 1) % 3;
    const double rowf = row * 0.5, colf = col * 0.5;
    *dx = bx + rowf * hh * s - colf * len * c;
    *dy = by - rowf * hh * c - colf * len * s;
  };
  if (r->origin != 1) {
    double dx, dy;
    // The length leaves out the gap after the last letter: four letters of w = 10 have W = 15 and
    // give 60 - 5 = 55.
    offset(r->origin, n * W - w / 2, &dx, &dy);
    r->p.x += dx;
    r->p.y += dy;
    r->origin = 1;
  }
  // The shifts use the local h, w, H and W, so changing the record's sizes here does not disturb
  // the step to the target.
  if (cellSizes) {
    r->height = H;
    r->width = W;
    r->spacing = 1;
  }
  if (target == 1) return 0;
  double dx, dy;
  const double len = (target >= 14 && target <= 19) ? n * W : n * W - w / 2;
  offset(target, len, &dx, &dy);
  // The offset leads from a code to code 1, so it is subtracted to go the other way; each
  // conversion passes through code 1.
  r->p.x -= dx;
  r->p.y -= dy;
  r->origin = target;
  return 0;
}

}  // extern "C"
