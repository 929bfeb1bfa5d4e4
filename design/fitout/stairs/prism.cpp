// Prisms of side edges in btlib's pools (box, sloped polygon prism, mitred
// bar and rod, the band of a straight stringer) and the stairs' warning box.
#include <cmath>
#include <cstdio>
#include <numbers>

#include "libs/designcore/include/designcore.h"
#include "stairs_intern.h"

namespace fitout {
namespace {

// Appends side edges to a point pool and closes each run of them with one element, which gives
// boxes, sloped prisms, mitred bars, rods and the stringer band. An element knows its edges only
// by the index of the first and their number, so the edges of one prism must be appended back to
// back and before the element. Pools and counters belong to the caller and pass through each call.
// Separately, warnings go to a callback held in one process-wide pointer, or to stderr while none
// is set.
TREPPE_WARNUNG g_senke = nullptr;

// Appends the element that closes a prism of n edges from first on.
void ElementAbschliessen(int32_t code, int32_t first, int32_t n, int32_t* elemCount,
                         tPolyElement** elems, int32_t* error) {
  // The slot is requested at the current count and counted only once it exists, so a failed
  // request leaves elemCount as it was. Success does not clear error: callers rely on the last
  // SlapKanteAnlegen having done so, or pass a fresh flag.
  tPolyElement* e = pSlapPolyElementZeiger(*elemCount, elems);
  if (!e) {
    *error = 1;
    return;
  }
  ++*elemCount;
  e->lTyp = code;
  e->lForm = 3;
  e->lTexturLage = 7;
  e->lErsterPunkt = first;
  e->lAnzahlPunkte = n;
}

// Edges at the corners (x[i], y[i]) from z1 (first point) to z2 (second).
bool Kanten(int32_t n, const double* x, const double* y, double z1, double z2,
            int32_t* koorCount, tPolyKoor** koor, int32_t* first, int32_t* error) {
  for (int32_t i = 0; i < n; ++i) {
    const double a[3] = {x[i], y[i], z1}, b[3] = {x[i], y[i], z2};
    int32_t idx = 0;
    SlapKanteAnlegen(koorCount, koor, a, b, &idx, error);
    // Edges appended before a failure stay counted in koorCount, although no element refers to
    // them.
    if (*error) return false;
    if (i == 0) *first = idx;
  }
  return true;
}

}  // namespace

tPolyKoor* pSlapPolyKoorZeiger(int32_t i, tPolyKoor** koor) { return pPolyKoorZeiger(i, koor); }
tPolyElement* pSlapPolyElementZeiger(int32_t i, tPolyElement** elems) {
  return pPolyElementZeiger(i, elems);
}

// Takes both ends of each edge ready made, so the two end faces may differ in shape. The new
// element is returned for the caller to place, null on failure; it sits at elemCount - 1 because
// closing has already counted it.
tPolyElement* SlapKantenPrismaAnlegen(int32_t code, int32_t n, const double (*first)[3],
                                      const double (*second)[3], int32_t* elemCount,
                                      tPolyElement** elems, int32_t* koorCount,
                                      tPolyKoor** koor, int32_t* error) {
  int32_t start = 0;
  for (int32_t i = 0; i < n; ++i) {
    int32_t idx = 0;
    SlapKanteAnlegen(koorCount, koor, first[i], second[i], &idx, error);
    if (*error) return nullptr;
    if (i == 0) start = idx;
  }
  ElementAbschliessen(code, start, n, elemCount, elems, error);
  return *error ? nullptr : pSlapPolyElementZeiger(*elemCount - 1, elems);
}

// Error is raised first and cleared last, and the count moves only after both points are stored.
// On failure neither koorCount nor index changes.
void SlapKanteAnlegen(int32_t* koorCount, tPolyKoor** koor, const double* a, const double* b,
                      int32_t* index, int32_t* error) {
  *error = 1;
  tPolyKoor* k = pSlapPolyKoorZeiger(*koorCount, koor);
  if (!k) return;
  for (int i = 0; i < 3; ++i) {
    k->tPunkt1[i] = a[i];
    k->tPunkt2[i] = b[i];
  }
  *index = (*koorCount)++;
  *error = 0;
}

void SlapQuaderAnlegen(double zA, double zB, double w, double d, int32_t code,
                       int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                       tPolyKoor** koor, int32_t* error) {
  // The corners run clockwise seen from +z, starting at (0, d); each edge goes from zB to zA.
  const double x[4] = {0, w, w, 0}, y[4] = {d, d, 0, 0};
  int32_t first = *koorCount;
  if (!Kanten(4, x, y, zB, zA, koorCount, koor, &first, error)) return;
  ElementAbschliessen(code, first, 4, elemCount, elems, error);
}

void SlapPolygonPrismaAnlegen(double zA, double zB, double slope, int32_t n, const double* x,
                              const double* y, int32_t code, int32_t* elemCount,
                              tPolyElement** elems, int32_t* koorCount, tPolyKoor** koor,
                              int32_t* error) {
  *error = 1;
  int32_t first = *koorCount;
  const double t = std::tan(slope);
  for (int32_t i = 0; i < n; ++i) {
    // The first two corners stay at zA and the others follow the slope, measured in y from corner
    // 0. At 45 degrees a corner with y 20 below y[0] ends at zA - 20. The zB end stays level.
    const double z = i < 2 ? zA : zA + (y[i] - y[0]) * t;
    const double a[3] = {x[i], y[i], zB}, b[3] = {x[i], y[i], z};
    int32_t idx = 0;
    SlapKanteAnlegen(koorCount, koor, a, b, &idx, error);
    if (*error) return;
    if (i == 0) first = idx;
  }
  // A separate flag keeps the result of closing apart from error, which is still 1 here when n < 1
  // and no edge has cleared it.
  int32_t fehler = 0;
  ElementAbschliessen(code, first, n > 0 ? n : 0, elemCount, elems, &fehler);
  *error = (n < 1 || fehler) ? 1 : 0;
}

void SlapBalkenAnlegen(double w, double d, double h, double a1, double a2, int32_t code,
                       int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                       tPolyKoor** koor, int32_t* error) {
  // A bar without extent is skipped silently: nothing is appended and error keeps the value the
  // caller gave it.
  if (w < 1e-6 || d < 1e-6 || h < 1e-6) return;
  // Half the mitre offset goes to each side of the axis, so the length along the axis stays w.
  // With a1 at 45 degrees and d = 10, e1 is 5 and the start face runs from x = 5 at y = 5 to x =
  // -5 at y = -5. The angles are in radians.
  const double e1 = std::tan(a1) * d / 2, e2 = std::tan(a2) * d / 2;
  const double x[4] = {e1, w + e2, w - e2, -e1}, y[4] = {d / 2, d / 2, -d / 2, -d / 2};
  int32_t first = *koorCount;
  if (!Kanten(4, x, y, h / 2, -h / 2, koorCount, koor, &first, error)) return;
  ElementAbschliessen(code, first, 4, elemCount, elems, error);
}

void SlapRundstabAnlegen(double w, double r, double a1, double a2, int32_t n, int32_t code,
                         int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                         tPolyKoor** koor, int32_t* error) {
  if (r < 1e-6 || w < 1e-6) return;
  // Unlike a rod that is too thin, a count below one is an error; it would also divide by zero in
  // step.
  if (n < 1) {
    *error = 1;
    return;
  }
  const double step = (2 * std::numbers::pi) / n;
  int32_t first = *koorCount;
  for (int32_t k = 0; k < n; ++k) {
    // Points start at the +z side and turn towards +y: with n = 8, k = 2 gives y = r, z = 0. Both
    // ends shift in x in proportion to y, which is the same mitre as in SlapBalkenAnlegen.
    const double y = r * std::sin(k * step), z = r * std::cos(k * step);
    const double a[3] = {w + std::tan(a2) * y, y, z}, b[3] = {std::tan(a1) * y, y, z};
    int32_t idx = 0;
    SlapKanteAnlegen(koorCount, koor, a, b, &idx, error);
    if (*error) return;
    if (k == 0) first = idx;
  }
  ElementAbschliessen(code, first, n, elemCount, elems, error);
}

void SlapWangeAnlegen(int32_t n, double g, double p, double r, double q, double S, double T,
                      double U, double X, double Y, int32_t* elemCount, tPolyElement** elems,
                      int32_t* koorCount, tPolyKoor** koor, int32_t* error) {
  *error = 1;
  // Both values become divisors below, directly or through m and s. Leaving here reports an error,
  // as error was raised above.
  if (g < 1e-6 || r < 1e-6) return;
  // M turns stair coordinates into the band's own, where the pitch line is the x axis. With g = 20
  // and r = 15, L is 25, c 0.8 and s 0.6, and one step (20, 15) becomes (25, 0). So n * r / s is n
  // step lengths along the band.
  const double L = std::sqrt(g * g + r * r), m = r / g, s = r / L, c = g / L;
  auto M = [c, s](double x, double y, double* ox, double* oy) {
    *ox = x * c + y * s;
    *oy = -x * s + y * c;
  };
  const double H = c * S + (g + p) * s + T + U;
  double Ax, Ay;
  M(X, q, &Ax, &Ay);
  const double yA = Ay + T, D = H - yA, xN = Ax + n * r / s;
  double Cx, Cy, Ex, Ey;
  M(Y, T, &Cx, &Cy);
  M(0, T, &Ex, &Ey);
  const double xC = xN + Cx, yC = Ay + Cy, xE = xN + Ex, yE = Ay + Ey;
  double kx[6], ky[6];
  int32_t k = 0;
  // In band coordinates a plumb line runs as x = y * m and a level one as y = -x * m. The lower
  // end has a plumb cut above the origin and a level cut below it; the level cut drops out when
  // the band does not reach below the origin. The upper level cut drops out when C is not beyond
  // E.
  const bool ohneK2 = D / m <= 1e-6, ohneK4 = xC <= xE + 1e-6;
  double k3x = xC - (yC + D) * m, k3y = -D, k5x = xE, k5y = yE;
  if (ohneK4) {
    // Without that corner one plumb cut spans the full depth H, hence the x offset H * m between
    // its ends.
    k5x = m * T + Y / c + xN;
    k5y = yA;
    k3x = k5x - H * m;
    k3y = yA - H;
  }
  if (ohneK2) {
    // The plumb cut is carried on to the lower edge, so one corner replaces two. The outline thus
    // has four to six corners, which is what kx and ky can hold.
    kx[k] = yA * m - H * m;
    ky[k++] = yA - H;
  } else {
    kx[k] = 0;
    ky[k++] = 0;
    kx[k] = D / m;
    ky[k++] = -D;
  }
  kx[k] = k3x;
  ky[k++] = k3y;
  if (!ohneK4) {
    kx[k] = xC;
    ky[k++] = yC;
  }
  kx[k] = k5x;
  ky[k++] = k5y;
  kx[k] = yA * m;
  ky[k++] = yA;
  int32_t first = *koorCount;
  if (!Kanten(k, kx, ky, S, 0, koorCount, koor, &first, error)) return;
  ElementAbschliessen(3, first, k, elemCount, elems, error);
  if (*error) return;
  tPolyElement* e = pSlapPolyElementZeiger(*elemCount - 1, elems);
  if (!e) {
    *error = 1;
    return;
  }
  tGeoTrans a, b, v;
  GeoMatDrehungX(0, -1, &a);
  GeoMatDrehungY(c, s, &b);
  GeoMatVerschiebung(-X, 0, 0, &v);
  // The outline was built flat in band coordinates; these products set the transform that places
  // it. Matrix products do not commute, so the order of a, b and v matters.
  GeoMatMultiplizieren(&a, &b, &e->tTrans);
  GeoMatMultiplizieren(&e->tTrans, &v, &e->tTrans);
}

int32_t MeldungAusStringtabelle(int32_t caption, int32_t text) {
  // LoadStringID hands out one shared buffer: each text is copied before the
  // next is fetched, cut to its room.
  char meldung[80], titel[80];
  str_ncpy(meldung, LoadStringID(text), 79);
  str_ncpy(titel, LoadStringID(caption), 79);
  // The callback's answer is the result; without a callback the text goes to stderr and the answer
  // is 1.
  if (g_senke) return g_senke(titel, meldung, 0x30);
  std::fprintf(stderr, "tg: %s: %s\n", titel, meldung);
  return 1;
}

int32_t WarnungZeigen(const char* caption, const char* text, int32_t style) {
  if (g_senke) return g_senke(caption, text, style);
  std::fprintf(stderr, "tg: %s: %s\n", caption, text);
  return 1;
}

void WarnungsSenkeZuruecksetzen() { g_senke = nullptr; }

}  // namespace fitout

// The pointer is kept until it is replaced or reset, so the callback must stay callable that long.
// Null brings back the output to stderr.
extern "C" FO_EXPORT void Treppen32SetWarnungsSenke(TREPPE_WARNUNG sink) {
  fitout::g_senke = sink;
}
