// The two pools of 3D polygon elements, the prism builders, texture
// coordinates, the bounding box and the debug dump.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>

#include "btlib.h"
#include "btlib_intern.h"
#include "libs/designcore/include/designcore.h"
#include "platform/sys/process.h"
#include "platform/text/numtext.h"

namespace {
// Hands out slots of two growing arrays, one for elements and one for coordinates, and builds
// prisms in them. A builder asks for the slot at the caller's count, fills it and raises the count
// last. An element refers to its corners by first index and number, so a moved coordinate array
// does no harm. The caller holds the array pointers, while block counts, highest indices and the
// winding switch are global here. The bounding box and the dump read the finished elements back
// through the same pointer functions.
constexpr int32_t kBlock = 200;
constexpr double kPi = std::numbers::pi;
double rad(double d) { return d * kPi / 180.0; }

// Bookkeeping for one array whose pointer the caller keeps. Since there is a single pool per type,
// calls must keep passing the same array until it is released.
struct Pool {
  int32_t bloecke = 0;
  int32_t kapazitaet = 0;
  // Highest index handed out so far, -1 for none. Entries above it are raw memory without
  // defaults.
  int32_t hoechster = -1;
};
Pool gKoor, gElem;
// Target winding for prism sections, 0 or 1. Releasing the elements leaves it as set;
// btPoolsZuruecksetzen puts it back to 0.
int32_t lUmlaufsinnSchalter = 0;

void elementVorgaben(tPolyElement* e) {
  // Clearing first leaves cName and pZusatz null, which the naming and release functions rely on.
  std::memset(e, 0, sizeof *e);
  e->lTyp = 92;
  e->lForm = 3;
  e->lTexturLage = 6;
  e->lMerkmal2 = e->lMerkmal3 = 1;
  e->lVerweis = -1;
  e->fFaktor1 = e->fFaktor2 = e->fFaktor3 = 1.0f;
  // The working frame is copied as it stands now, so changing the frame later does not move this
  // element.
  e->tTrans = *pTransformationBezugVor();
}

void koorVorgaben(tPolyKoor* k) {
  std::memset(k, 0, sizeof *k);
  k->lMerkmal1 = k->lMerkmal2 = 1;
}

// Returns entry i, growing the array and writing defaults when i is new. Reading and appending
// share this path: an index up to the highest reads, the next one appends, and a larger one is
// refused with a message. Growth may move the array, so pointers obtained earlier are stale after
// an append.
template <typename T>
T* zeiger(int32_t i, T** array, Pool& pool, const char* name, void (*vorgaben)(T*), int line) {
  char text[120];
  if (i < 0) {
    std::snprintf(text, sizeof text, "Chyba indexu v %s (index pole je p\xF8\xEDli\x9A mal\xFD)", name);
    kq_message(text, 0, 0, "pele", line);
    return nullptr;
  }
  // With no block taken, index 0 starts a new array and forgets the highest index left from a
  // released one.
  if (pool.bloecke == 0 && i == 0) {
    pool.hoechster = -1;
  } else if (i > pool.hoechster + 1) {
    std::snprintf(text, sizeof text, "Chyba indexu v %s (index pole je p\xF8\xEDli\x9A velk\xFD)", name);
    kq_message(text, 0, 0, "pele", line);
    return nullptr;
  }
  // Entries are added one after another, so one more block is enough: with one block, index 199
  // still fits and index 200 enlarges the array to 400 entries.
  if (i >= pool.bloecke * kBlock) {
    size_t bytes = sizeof(T) * static_cast<size_t>((pool.bloecke + 1) * kBlock);
    void* p = pool.bloecke == 0 ? heap_malloc(bytes) : heap_realloc(*array, bytes);
    if (!p) {
      // The pool keeps its previous array and block count.
      std::snprintf(text, sizeof text,
                    "Nedostatek pam\xECti, prvek %d! (%s)", i, name);
      kq_message(text, 0, 0, "pele", line);
      return nullptr;
    }
    *array = static_cast<T*>(p);
    // Counted after the allocation has succeeded, so a failed growth can be tried again.
    ++pool.bloecke;
    pool.kapazitaet = pool.bloecke * kBlock;
  }
  // Reached with a null array when the pool already counts a block for this index.
  if (!*array) {
    std::snprintf(text, sizeof text, "Nedostatek pam\xECti, prvek %d! (%s)",
                  i, name);
    kq_message(text, 0, 0, "pele", line);
    return nullptr;
  }
  // Defaults are written the first time an index is handed out. A slot handed out before, for
  // instance to a builder that then failed, keeps what it holds.
  if (i > pool.hoechster) {
    vorgaben(&(*array)[i]);
    pool.hoechster = i;
  }
  return &(*array)[i];
}

// Returns the angle in radians, not its tangent. Angles at which the tangent has no finite value,
// such as 90 degrees, become 0, so the callers treat that cut as square.
double tanWenn(double w) {
  double r = rad(w);
  return std::fabs(std::cos(r)) > 1e-6 ? r : 0.0;
}
// Shared by both prism builders: near/far values per corner come from
// ends(k, &near, &far, &dy).
template <typename Ends>
tPolyElement* prisma(int32_t type, int32_t n, double* x, double* y, double length,
                            Ends ends, int32_t* elemCount, tPolyElement** elems,
                            int32_t* koorCount, tPolyKoor** koor) {
  // The count goes in by address and may come back smaller, so the corner check has to follow. The
  // caller's x and y are worked on directly.
  PolygonBereinigen2D(x, y, &n, 1e-6);
  if (n < 3) return nullptr;
  bPolygonUmlaufsinnSetzen(lUmlaufsinnSchalter, x, y, n);
  tPolyElement* e = pPolyElementZeiger(*elemCount, elems);
  if (!e) return nullptr;
  // Both counts stay as they are until everything is filled. If a corner fails halfway, the next
  // builder starts at the same indices and overwrites them.
  int32_t first = *koorCount;
  for (int32_t k = 0; k < n; ++k) {
    tPolyKoor* c = pPolyKoorZeiger(first + k, koor);
    if (!c) return nullptr;
    double nearV, farV, dy;
    ends(k, &nearV, &farV, &dy);
    // The section's x and y become the second and third coordinate, and the length runs along the
    // first. tPunkt2 holds the near end and tPunkt1 the far end.
    c->tPunkt2[0] = nearV;
    c->tPunkt2[1] = x[k];
    c->tPunkt2[2] = y[k];
    c->tPunkt1[0] = farV + length;
    c->tPunkt1[1] = x[k];
    c->tPunkt1[2] = y[k] + dy;
  }
  e = &(*elems)[*elemCount];  // the coordinate pool's growth leaves it in place
  e->lTyp = type;
  e->lErsterPunkt = first;
  e->lAnzahlPunkte = n;
  e->lVerweis = -1;
  // Form 4 marks a prism; PolyElementTexturKoordinaten chooses its axes by it.
  e->lForm = 4;
  e->tTrans = *pTransformationBezugVor();
  *koorCount += n;
  ++*elemCount;
  return e;
}

}  // namespace

extern "C" {

// Passing the current count appends a corner with defaults. The pointer holds only until the array
// next grows.
tPolyKoor* pPolyKoorZeiger(int32_t i, tPolyKoor** array) {
  return zeiger<tPolyKoor>(i, array, gKoor, "pPolyKoorZeiger", koorVorgaben, __LINE__);
}

// Works like pPolyKoorZeiger, on the element pool. A new element also takes over the current
// working frame.
tPolyElement* pPolyElementZeiger(int32_t i, tPolyElement** array) {
  return zeiger<tPolyElement>(i, array, gElem, "pPolyElementZeiger", elementVorgaben, __LINE__);
}

// Releases the names and extra data of the counted elements, then both arrays, and sets counts and
// pools back to empty. The elements go first because their pointers live inside the array. The
// working frame is cleared too, so it must be set again before the next build.
void PolyElementeFreigeben(int32_t* koorCount, tPolyKoor** koor, int32_t* elemCount,
                           tPolyElement** elems) {
  for (int32_t i = 0; i < *elemCount; ++i) {
    tPolyElement& e = (*elems)[i];
    if (e.lAnzahlZusatz > 0) heap_free(e.pZusatz);
    heap_free(e.cName);
    e.pZusatz = nullptr;
    e.cName = nullptr;
  }
  // The arrays belong to the pools whenever a block was taken, also when the
  // counts are 0 (a builder that failed after its first entry).
  if (gKoor.bloecke > 0 || *koorCount > 0) heap_free(*koor);
  if (gElem.bloecke > 0 || *elemCount > 0) heap_free(*elems);
  *koorCount = 0;
  *elemCount = 0;
  // The highest index stays, and is reset when index 0 is next requested.
  gKoor.bloecke = gElem.bloecke = 0;
  gKoor.kapazitaet = gElem.kapazitaet = 0;
  TransformationBezugSetzen(0, 0, 0, 0, 0, 0);
}

// Any value other than 1 selects 0. It affects prisms built afterwards.
void PolyUmlaufsinnSetzen(int32_t v) { lUmlaufsinnSchalter = v == 1 ? 1 : 0; }

tPolyElement* pPolyElementAnlegen(int32_t type, const char* name, double f1, double f2,
                                  double f3, int32_t* elemCount, tPolyElement** elems) {
  tPolyElement* e = pPolyElementZeiger(*elemCount, elems);
  if (!e) return nullptr;
  e->lTyp = type;
  // Without corners the element adds nothing to the bounding box until the caller sets its range.
  e->lAnzahlPunkte = 0;
  e->fFaktor1 = static_cast<float>(f1);
  e->fFaktor2 = static_cast<float>(f2);
  e->fFaktor3 = static_cast<float>(f3);
  PolyElementNameSetzen(name, e);
  e->tTrans = *pTransformationBezugVor();
  ++*elemCount;
  return e;
}

// Gives the element its own copy of the name. A null or empty name keeps the present one.
void PolyElementNameSetzen(const char* name, tPolyElement* e) {
  if (!name || !*name) return;
  char* copy = str_alloc(name);
  if (!copy) return;
  // The old name goes only after the copy exists, so a failed allocation keeps it, and the
  // element's own name may be passed in.
  heap_free(e->cName);
  e->cName = copy;
}

int bPolyElementNameHolen(char* buffer, int32_t size, const tPolyElement* e) {
  if (size < 1 || !e->cName) return 0;
  std::strncpy(buffer, e->cName, static_cast<size_t>(size));
  return 1;
}

// An element without a name yields 0 and leaves the outputs untouched.
int bPolyElementFaktorenHolen(const tPolyElement* e, double* f1, double* f2, double* f3) {
  if (!e->cName) return 0;
  *f1 = *f2 = *f3 = 0;
  // Magnitudes up to 0.001 are given out as 0: -0.0005 becomes 0, while -0.5 stays.
  if (std::fabs(e->fFaktor1) > 0.001) *f1 = e->fFaktor1;
  if (std::fabs(e->fFaktor2) > 0.001) *f2 = e->fFaktor2;
  if (std::fabs(e->fFaktor3) > 0.001) *f3 = e->fFaktor3;
  return 1;
}

// Angles are in degrees: a1 and a2 slant the near end over y and x, a3 and a4 the far end. With a1
// = a2 = 45, the corner x = 30, y = 100 starts at 100 - 30 = 70.
tPolyElement* pPolyElementPrisma(int32_t type, int32_t n, double* x, double* y, double length,
                                 double a1, double a2, double a3, double a4,
                                 int32_t* elemCount, tPolyElement** elems,
                                 int32_t* koorCount, tPolyKoor** koor) {
  double r1 = tanWenn(a1), r2 = tanWenn(a2), r3 = tanWenn(a3), r4 = tanWenn(a4);
  auto ends = [&](int32_t k, double* nv, double* fv, double* dy) {
    *nv = 0;
    if (std::fabs(r1) > 1e-6) *nv = std::tan(r1) * y[k];
    if (std::fabs(r2) > 1e-6) *nv -= std::tan(r2) * x[k];
    *fv = 0;
    if (std::fabs(r3) > 1e-6) *fv = std::tan(r3) * y[k];
    if (std::fabs(r4) > 1e-6) *fv -= std::tan(r4) * x[k];
    *dy = 0;
  };
  return prisma(type, n, x, y, length, ends, elemCount, elems, koorCount, koor);
}

// Raises the far end by tan(shear) times the length, so 45 degrees over 1000 lifts it by 1000. A
// far angle of 0 takes the near end's slant, which keeps both cuts parallel.
tPolyElement* pPolyElementPrismaSchraeg(int32_t type, int32_t n, double* x, double* y,
                                        double length, double shear, double nearAngle,
                                        double farAngle, int32_t* elemCount,
                                        tPolyElement** elems, int32_t* koorCount,
                                        tPolyKoor** koor) {
  double rn = tanWenn(nearAngle), rf = tanWenn(farAngle), rs = tanWenn(shear);
  double s = std::tan(rs) * length;
  auto ends = [&](int32_t k, double* nv, double* fv, double* dy) {
    *nv = std::fabs(rn) > 1e-6 ? -std::tan(rn) * x[k] : 0;
    *fv = std::fabs(rf) > 1e-6 ? -std::tan(rf) * x[k] : *nv;
    *dy = s;
  };
  return prisma(type, n, x, y, length, ends, elemCount, elems, koorCount, koor);
}

// A rectangular section w wide from y0 to y1.
static tPolyElement* quader(int32_t type, double w, double y0, double y1, double length,
                            double a1, double a2, double a3, double a4, int32_t* elemCount,
                            tPolyElement** elems, int32_t* koorCount, tPolyKoor** koor) {
  double x[4] = {-w / 2, w / 2, w / 2, -w / 2}, y[4] = {y0, y0, y1, y1};
  return pPolyElementPrisma(type, 4, x, y, length, a1, a2, a3, a4, elemCount, elems, koorCount,
                            koor);
}

// The section is centred on the axis: h = 200 runs from -100 to 100.
tPolyElement* pPolyElementQuader(int32_t type, double w, double h, double length, double a1,
                                 double a2, double a3, double a4, int32_t* elemCount,
                                 tPolyElement** elems, int32_t* koorCount, tPolyKoor** koor) {
  return quader(type, w, -h / 2, h / 2, length, a1, a2, a3, a4, elemCount, elems, koorCount, koor);
}

// The section hangs below the axis: h = 200 runs from -200 to 0.
tPolyElement* pPolyElementQuaderUnten(int32_t type, double w, double h, double length,
                                      double a1, double a2, double a3, double a4,
                                      int32_t* elemCount, tPolyElement** elems,
                                      int32_t* koorCount, tPolyKoor** koor) {
  return quader(type, w, -h, 0, length, a1, a2, a3, a4, elemCount, elems, koorCount, koor);
}

// Approximates the circle by n corners lying on it: d = 100 and n = 4 give (50, 0), (0, 50), (-50,
// 0) and (0, -50). With n of 1 or 2 the prism builder returns null.
tPolyElement* pPolyElementZylinder(int32_t type, double d, double length, double a1, double a2,
                                   double a3, double a4, int32_t n, int32_t* elemCount,
                                   tPolyElement** elems, int32_t* koorCount, tPolyKoor** koor) {
  if (n < 1) return nullptr;
  auto* x = static_cast<double*>(heap_malloc(sizeof(double) * static_cast<size_t>(n)));
  auto* y = static_cast<double*>(heap_malloc(sizeof(double) * static_cast<size_t>(n)));
  tPolyElement* e = nullptr;
  if (x && y) {
    double r = std::fabs(d / 2), w = 0, step = 2 * kPi / n;
    for (int32_t k = 0; k < n; ++k, w += step) {
      x[k] = r * std::cos(w);
      y[k] = r * std::sin(w);
    }
    e = pPolyElementPrisma(type, n, x, y, length, a1, a2, a3, a4, elemCount, elems, koorCount,
                           koor);
  }
  // The section can go now, since the builder has copied its values into the coordinate pool.
  heap_free(x);
  heap_free(y);
  return e;
}

void PolyElementTexturKoordinaten(const tPolyElement* e, const tPolyKoor* a,
                                  const tPolyKoor* b, float su, float sv, tTexturKoord* out) {
  const double *a1 = a->tPunkt1, *a2 = a->tPunkt2, *b1 = b->tPunkt1;
  // Prisms (form 4) have their section in y-z and run along x; other
  // elements lie in x-y and run along z.
  const bool prisma = e->lForm == 4;
  // Axis indices: u and v span the section, w is the running direction.
  const int u = prisma ? 1 : 0, v = u + 1, w = prisma ? 0 : 2;
  double r1 = su * a1[u], r2 = sv * a1[v], r3 = su * a2[u], r4 = sv * a2[v];
  // l is the scaled edge length between the two corners and h the extent along the running axis.
  // Prisms scale l by su and h by sv; other elements do it the other way round.
  double l = (prisma ? su : sv) * std::hypot(a1[u] - b1[u], a1[v] - b1[v]);
  double h = (prisma ? sv : su) * std::fabs(a1[w] - a2[w]);
  double c[8];
  // Four pairs, with h first and l second. Position 7 orders them (0,0), (0,l), (h,0), (h,l);
  // otherwise the middle two change places.
  if (e->lTexturLage == 7) {
    double v[8] = {0, 0, 0, l, h, 0, h, l};
    std::memcpy(c, v, sizeof c);
  } else {
    double v[8] = {0, 0, h, 0, 0, l, h, l};
    std::memcpy(c, v, sizeof c);
  }
  for (int i = 0; i < 8; ++i) out->f[i] = static_cast<float>(c[i]);
  out->f[8] = static_cast<float>(r1);
  out->f[9] = static_cast<float>(r2);
  out->f[10] = static_cast<float>(r3);
  out->f[11] = static_cast<float>(r4);
}

void PolyElementeAusdehnung(int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                            tPolyKoor** koor, double* box, int32_t* error) {
  (void)koorCount;
  // Starts inverted so that the first point sets both sides. Without any corner the box stays at
  // 1e30 and -1e30.
  box[0] = box[1] = box[2] = 1e30;
  box[3] = box[4] = box[5] = -1e30;
  for (int32_t i = 0; i < *elemCount; ++i) {
    tPolyElement* e = pPolyElementZeiger(i, elems);
    if (!e) {
      *error = 1;
      return;
    }
    tGeoTrans t = e->tTrans;
    int32_t first = e->lErsterPunkt, count = e->lAnzahlPunkte;
    for (int pass = 0; pass < 2; ++pass)
      for (int32_t k = 0; k < count; ++k) {
        tPolyKoor* c = pPolyKoorZeiger(first + k, koor);
        if (!c) {
          *error = 1;
          return;
        }
        double p[3];
        GeoPunktTransformieren(pass == 0 ? c->tPunkt2 : c->tPunkt1, &t, p);
        for (int a = 0; a < 3; ++a) {
          if (p[a] < box[a]) box[a] = p[a];
          if (p[a] > box[3 + a]) box[3 + a] = p[a];
        }
      }
  }
}

// Writes the elements, turned into a view by angles a and b in degrees, if the environment names a
// directory. Without one it returns with no error. An error already set suppresses the dump.
void PolyElementeInDatei(double a, double b, int32_t* elemCount, tPolyElement** elems,
                         int32_t* koorCount, tPolyKoor** koor, int32_t* error) {
  if (*koorCount < 0 || *error != 0) return;
  std::string dir;
  if (!plat::GetEnvironmentVariable("ROOFLIB_DUMP_DIR", &dir) || dir.empty()) return;
  DcFile* f = fio_open(dir.c_str(), "PolyEle.txt", DC_FIO_CREATE);
  if (!f) {
    kq_message("Soubor *** PolyEle.Txt *** nelze vytvo\xF8it!", 0, 0, "pele", __LINE__);
    *error = 1;  // a dump that was not made is a failure
    return;
  }
  tGeoTrans rz, rx, view;
  GeoMatDrehungZ(std::cos(rad(-a)), std::sin(rad(-a)), &rz);
  GeoMatDrehungX(std::cos(rad(b)), std::sin(rad(b)), &rx);
  GeoMatMultiplizieren(&rz, &rx, &view);
  char line[128];
  bool ok = true;
  std::snprintf(line, sizeof line, "%d\n", *elemCount);
  ok = fio_putstring(f, line, 0) == 0;
  for (int32_t i = 0; i < *elemCount && ok; ++i) {
    tPolyElement* e = pPolyElementZeiger(i, elems);
    if (!e) {
      *error = 1;
      break;
    }
    tGeoTrans t = e->tTrans;
    int32_t first = e->lErsterPunkt, count = e->lAnzahlPunkte;
    // Each element gives two blocks, near end then far end, each led by its corner count.
    for (int pass = 0; pass < 2 && ok; ++pass) {
      std::snprintf(line, sizeof line, "%d\n", count);
      ok = fio_putstring(f, line, 0) == 0;
      for (int32_t k = 0; k < count && ok; ++k) {
        tPolyKoor* c = pPolyKoorZeiger(first + k, koor);
        if (!c) {
          *error = 1;
          ok = false;
          break;
        }
        double p[3];
        GeoPunktTransformieren(pass == 0 ? c->tPunkt2 : c->tPunkt1, &t, p);
        // Source and target are the same array here, so the transformation has to allow that.
        GeoPunktTransformieren(p, &view, p);
        // The dump's numbers have a point whatever the process's locale.
        plat::SnprintfC(line, sizeof line, "%f;%f;%f\n", p[0], p[1], p[2]);
        ok = fio_putstring(f, line, 0) == 0;
      }
    }
  }
  // A failed close counts as a failed dump, even if each line was accepted.
  if (fio_close(f) != 0) ok = false;
  if (!ok) *error = 1;
}

}  // extern "C"

// Resets the bookkeeping and the winding switch without freeing arrays; PolyElementeFreigeben does
// that.
void btPoolsZuruecksetzen() {
  gKoor = Pool{};
  gElem = Pool{};
  lUmlaufsinnSchalter = 0;
}
