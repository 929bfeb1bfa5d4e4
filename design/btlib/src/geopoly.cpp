// Polygon lists, coordinate arrays, point in polygon, line sections through
// outlines and offsets.
#include <cmath>
#include <cstring>
#include <numbers>

#include "btlib.h"
#include "btlib_intern.h"
#include "libs/designcore/include/designcore.h"

namespace {
constexpr double kEps = 1e-6;
constexpr double kPi = std::numbers::pi;
double rad(double d) { return d * kPi / 180.0; }
double deg(double r) { return r * 180.0 / kPi; }

// The crossings of the multi-outline section; they grow with the outline
// and are freed when the library holding them is unloaded.
struct Kreuzungen {
  double* x = nullptr;
  double* y = nullptr;
  double* u = nullptr;
  int32_t* idx = nullptr;
  int32_t cap = 0;
  ~Kreuzungen() {
    heap_free(x);
    heap_free(y);
    heap_free(u);
    heap_free(idx);
  }
} gK;

bool kreuzungenPlatz(int32_t need) {
  if (need <= gK.cap) return true;
  int32_t cap = gK.cap ? gK.cap * 2 : 64;
  while (cap < need) cap *= 2;
  auto grow = [cap](auto*& p) {
    void* q = heap_realloc(p, sizeof(*p) * static_cast<size_t>(cap));
    if (!q) return false;
    p = static_cast<std::remove_reference_t<decltype(p)>>(q);
    return true;
  };
  if (!grow(gK.x) || !grow(gK.y) || !grow(gK.u) || !grow(gK.idx)) return false;
  gK.cap = cap;
  return true;
}

const tPolyPunkt& ecke(const tPolyListe* l, int32_t i) { return l->pPunkte[i]; }
const tPolyPunkt& folge(const tPolyListe* l, int32_t i) {
  return l->pPunkte[i + 1 < l->lAnzahl ? i + 1 : 0];
}
}  // namespace

template <int D>
void umkehren(double** c, int32_t n) {
  if (n < 2) return;
  double d = 0;
  for (int k = 0; k < D; ++k) d += (c[k][n - 1] - c[k][0]) * (c[k][n - 1] - c[k][0]);
  int32_t m = std::sqrt(d) < kEps ? n - 1 : n;
  int32_t h = (m % 2 == 0) ? m / 2 - 1 : (m - 1) / 2;
  for (int32_t i = 1; i <= h; ++i)
    for (int k = 0; k < D; ++k) std::swap(c[k][i], c[k][m - i]);
}

extern "C" {

// ---- Polygon list record.

int bPolyListeAnlegen(int32_t n, tPolyListe* list) {
  list->pPunkte = static_cast<tPolyPunkt*>(heap_calloc(static_cast<size_t>(n < 0 ? 0 : n) + 1,
                                                       sizeof(tPolyPunkt)));
  if (!list->pPunkte) {
    kq_message("Chyba!", 0, 0, "geopoly", __LINE__);
    return 0;
  }
  list->lAnzahl = n;
  list->lAngelegt = 1;
  return 1;
}

void PolyListeFreigeben(tPolyListe* list) {
  // Entries are freed whenever they are set, so a list emptied to 0 corners
  // does not leak.
  if (list->pPunkte) heap_free(list->pPunkte);
  PolyListeLeeren(list);
}

void PolyListeLeeren(tPolyListe* list) {
  list->lAngelegt = 0;
  list->lAnzahl = 0;
  list->pPunkte = nullptr;
}

// ---- Coordinate arrays.

static int32_t letzteEcke(const double* x, const double* y, int32_t n, double t) {
  return std::hypot(x[n - 1] - x[0], y[n - 1] - y[0]) < t ? n - 2 : n - 1;
}

static bool eckeBleibt(const double* x, const double* y, int32_t i, int32_t m, double t) {
  int32_t nx = i == m ? 0 : i + 1;
  // A repeat of corner i says nothing about its direction: the next corner
  // apart from it decides, so that one copy of a doubled corner stays.
  for (int32_t k = 0; k < m && std::hypot(x[nx] - x[i], y[nx] - y[i]) <= t; ++k)
    nx = nx == m ? 0 : nx + 1;
  double d = std::fabs(dPunktGeradeAbstand2D(x[i - 1], y[i - 1], x[i], y[i], x[nx], y[nx]));
  return d > t && std::hypot(x[i] - x[i - 1], y[i] - y[i - 1]) > t;
}

int32_t PolygonBereinigen2D(double* x, double* y, int32_t* n, double t) {
  if (*n < 3) return 1;
  int32_t m = letzteEcke(x, y, *n, t);
  auto* keep = static_cast<int32_t*>(heap_malloc(sizeof(int32_t) * static_cast<size_t>(m + 2)));
  if (!keep) return 0;
  int32_t k = 0;
  keep[k++] = 0;
  for (int32_t i = 1; i <= m; ++i)
    if (eckeBleibt(x, y, i, m, t)) keep[k++] = i;
  for (int32_t j = 0; j < k; ++j) {
    x[j] = x[keep[j]];
    y[j] = y[keep[j]];
  }
  *n = k;
  heap_free(keep);
  return 1;
}

void PolygonPunkteMarkieren2D(const double* x, const double* y, int32_t* flags, int32_t n,
                              double t) {
  if (n < 3) return;
  int32_t m = letzteEcke(x, y, n, t);
  flags[0] = 1;
  for (int32_t i = 1; i <= m; ++i) flags[i] = eckeBleibt(x, y, i, m, t) ? 1 : 0;
}

int bPolygonImUhrzeigersinn(const double* x, const double* y, int32_t n) {
  if (n < 1) return 1;
  double s = (x[n - 1] - x[0]) * (y[n - 1] + y[0]);
  for (int32_t i = 0; i + 1 < n; ++i) s += (x[i] - x[i + 1]) * (y[i] + y[i + 1]);
  return s < 1e-6 ? 1 : 0;
}

int bPolygonUmlaufsinnSetzen(int32_t request, double* x, double* y, int32_t n) {
  bool cw = bPolygonImUhrzeigersinn(x, y, n) != 0;
  bool wantCw = request == 1;
  if (cw == wantCw) return 0;
  double* c[2] = {x, y};
  umkehren<2>(c, n);
  return 1;
}

int bPolygonUmkehren3D(double* x, double* y, double* z, int32_t n) {
  double* c[3] = {x, y, z};
  umkehren<3>(c, n);
  return 1;
}

// ---- Points and polygon lists.

int bPunktAufPolyRand(const double* p, const tPolyListe* list, double t) {
  for (int32_t i = list->lAnzahl - 1; i >= 0; --i) {
    const tPolyPunkt &a = ecke(list, i), &b = folge(list, i);
    if (bPunktAufStrecke2D(p[0], p[1], a.dX, a.dY, b.dX, b.dY, t)) return 1;
  }
  return 0;
}

int bPunktInPolyListe(const double* p, const tPolyListe* list, double t) {
  if (list->lAnzahl < 3) return 0;
  double px = p[0], py = p[1], last = -1e100;
  int c = 0;
  int32_t lastEdge = -1;
  const int32_t n = list->lAnzahl;
  // Whether edge i and the edge counted last meet in a corner that both run
  // away from on one side (a tip the ray passes): each of them counts.
  auto spitze = [&](int32_t i) {
    int32_t ecken[3];
    if (lastEdge == i - 1)
      ecken[0] = i - 1, ecken[1] = i, ecken[2] = i + 1 == n ? 0 : i + 1;
    else if (lastEdge == 0 && i == n - 1)
      ecken[0] = n - 1, ecken[1] = 0, ecken[2] = 1;
    else
      return false;
    const double vx = ecke(list, ecken[1]).dX;
    return (ecke(list, ecken[0]).dX - vx) * (ecke(list, ecken[2]).dX - vx) > 0;
  };
  for (int32_t i = 0; i < n; ++i) {
    const tPolyPunkt &a = ecke(list, i), &b = folge(list, i);
    if (std::fabs(b.dX - a.dX) < kEps) {
      if (std::fabs(a.dX - px) < t && py >= std::fmin(a.dY, b.dY) - t &&
          py <= std::fmax(a.dY, b.dY) + t)
        return 0;
      continue;
    }
    if ((std::fabs(px - a.dX) < t && std::fabs(py - a.dY) < t) ||
        (std::fabs(px - b.dX) < t && std::fabs(py - b.dY) < t))
      return 0;
    // Each edge takes the x range [left + t, right + t): a point level with
    // a corner (within rounding) meets exactly one of the corner's edges, or
    // both at a tip.
    if (!(px >= std::fmin(a.dX, b.dX) + t && px < std::fmax(a.dX, b.dX) + t)) continue;
    double ye = (px - a.dX) * (b.dY - a.dY) / (b.dX - a.dX) + a.dY;
    double len = std::hypot(b.dX - a.dX, b.dY - a.dY);
    if (std::fabs(ye - py) < t * std::fabs(len / (b.dX - a.dX))) return 0;
    if (py < ye && (std::fabs(ye - last) > t || spitze(i))) {
      ++c;
      last = ye;
      lastEdge = i;
    }
  }
  return c % 2;
}

int bPunktImPolyInnern(const double* p, const tPolyListe* list, double t) {
  return !bPunktAufPolyRand(p, list, t) && bPunktInPolyListe(p, list, t);
}

int bPunktInOderAufPoly(const double* p, const tPolyListe* list, double t) {
  return bPunktAufPolyRand(p, list, t) || bPunktInPolyListe(p, list, t);
}

int bPolyListenKantenSchneiden(const tPolyListe* a, const tPolyListe* b, double t) {
  for (int32_t i = 0; i < a->lAnzahl; ++i) {
    const tPolyPunkt &a1 = ecke(a, i), &a2 = folge(a, i);
    for (int32_t j = 0; j < b->lAnzahl; ++j) {
      const tPolyPunkt &b1 = ecke(b, j), &b2 = folge(b, j);
      double x, y;
      if (bGeradenSchnittpunkt2D(a1.dX, a1.dY, a2.dX, a2.dY, b1.dX, b1.dY, b2.dX, b2.dY, &x, &y,
                                 t) &&
          bPunktAufStrecke2D(x, y, a1.dX, a1.dY, a2.dX, a2.dY, t) &&
          bPunktAufStrecke2D(x, y, b1.dX, b1.dY, b2.dX, b2.dY, t))
        return 1;
    }
  }
  return 0;
}

int bPolyListenUeberlappen(const tPolyListe* a, const tPolyListe* b, double t) {
  if (bPolyListenKantenSchneiden(a, b, t)) return 1;
  for (int32_t i = 0; i < a->lAnzahl; ++i) {
    double p[2] = {a->pPunkte[i].dX, a->pPunkte[i].dY};
    if (bPunktInOderAufPoly(p, b, t)) return 1;
  }
  for (int32_t i = 0; i < b->lAnzahl; ++i) {
    double p[2] = {b->pPunkte[i].dX, b->pPunkte[i].dY};
    if (bPunktInOderAufPoly(p, a, t)) return 1;
  }
  return 0;
}

// ---- Line sections.

static void streckenEnde(const tPolarStrecke* s, double* e) {
  e[0] = s->dX + s->dLaenge * std::cos(rad(s->dWinkel));
  e[1] = s->dY + s->dLaenge * std::sin(rad(s->dWinkel));
}

int bPolarStreckeAusPunkten(const double* p1, const double* p2, tPolarStrecke* out) {
  out->dLaenge = dPunktAbstand2D(p1, p2);
  if (out->dLaenge < kEps) return 0;
  out->dWinkel = deg(std::atan2(p2[1] - p1[1], p2[0] - p1[0]));
  out->dX = p1[0];
  out->dY = p1[1];
  out->dWinkelAnfang = out->dWinkelEnde = 0;
  return 1;
}

int bPolarGeradenSchnittpunkt(const tPolarStrecke* s1, const tPolarStrecke* s2, double* out) {
  double e1[2], e2[2];
  streckenEnde(s1, e1);
  streckenEnde(s2, e2);
  return bGeradenSchnittpunkt2D(s1->dX, s1->dY, e1[0], e1[1], s2->dX, s2->dY, e2[0], e2[1],
                                &out[0], &out[1], 1e-4);
}

int bPunktAufPolarStrecke(const double* p, const tPolarStrecke* s, double t) {
  double e[2];
  streckenEnde(s, e);
  return bPunktAufStrecke2D(p[0], p[1], s->dX, s->dY, e[0], e[1], t);
}

int bVersatzlinieRandpunkt(int32_t atStart, const tPolarStrecke* s, double d,
                           const tPolyListe* outline, double* out) {
  if (outline->lAnzahl < 3) return 0;
  double e[2];
  streckenEnde(s, e);
  double r[2] = {atStart == 1 ? s->dX : e[0], atStart == 1 ? s->dY : e[1]};
  out[0] = r[0];
  out[1] = r[1];
  double x1, y1, x2, y2;
  if (!bStreckeParallelVersetzen2D(s->dX, s->dY, e[0], e[1], d, kEps, &x1, &y1, &x2, &y2))
    return 0;
  double best = 1e30, bx = 0, by = 0;
  for (int32_t i = outline->lAnzahl - 1; i >= 0; --i) {
    const tPolyPunkt &a = ecke(outline, i), &b = folge(outline, i);
    double x, y;
    if (!bGeradenSchnittpunkt2D(x1, y1, x2, y2, a.dX, a.dY, b.dX, b.dY, &x, &y, kEps)) continue;
    if (!bPunktAufStrecke2D(x, y, a.dX, a.dY, b.dX, b.dY, kEps)) continue;
    double dd = std::hypot(x - r[0], y - r[1]);
    if (dd < best) {
      best = dd;
      bx = x;
      by = y;
    }
  }
  if (best >= 1e29) return 0;
  out[0] = bx;
  out[1] = by;
  return 1;
}

void StreckeRichtungAngleichen(double* pieceAngle, const double* lineAngle, double* s1,
                               double* s2) {
  if (std::fabs(*pieceAngle - *lineAngle) > 0.001) {
    std::swap(s1[0], s2[0]);
    std::swap(s1[1], s2[1]);
    *pieceAngle = *lineAngle;
  }
}

void StreckeRichtungAngleichenMitIndex(double* pieceAngle, const double* lineAngle, double* s1,
                                       double* s2, int32_t* i1, int32_t* i2) {
  if (std::fabs(*pieceAngle - *lineAngle) > 0.001) {
    std::swap(s1[0], s2[0]);
    std::swap(s1[1], s2[1]);
    std::swap(*i1, *i2);
    *pieceAngle = *lineAngle;
  }
}

// End-cut angle at one end of a piece; both sides must be found when
// bothNeeded, else a side not found stands at the piece's end on its axis.
static double schnittWinkel(int32_t atStart, const tPolarStrecke* s, double w,
                            const tPolyListe* outline, bool bothNeeded, double tol) {
  double l1[2], l2[2];
  int f1 = bVersatzlinieRandpunkt(atStart, s, w / 2, outline, l1);
  int f2 = bVersatzlinieRandpunkt(atStart, s, -w / 2, outline, l2);
  bool ok = bothNeeded ? (f1 && f2) : (f1 || f2);
  if (!ok || std::hypot(l2[0] - l1[0], l2[1] - l1[1]) <= tol) return 0;
  return (s->dWinkel + 90) - deg(std::atan2(l2[1] - l1[1], l2[0] - l1[0]));
}

void PolyListenLinienSchnitte(double x, double y, double angle, int32_t k,
                              tPolyListe* const* lists, double w, int32_t* count,
                              tPolarStrecke** pieces) {
  const double tol = 0.001;
  double ex = x + 100 * std::cos(rad(angle)), ey = y + 100 * std::sin(rad(angle));
  // A ring that holds a hole through a slit (an edge there and the same
  // edge back) bounds nothing along the slit: its two edges are passed over.
  auto gleich = [&](const tPolyPunkt& u, const tPolyPunkt& v) {
    return std::fabs(u.dX - v.dX) <= tol && std::fabs(u.dY - v.dY) <= tol;
  };
  auto schlitz = [&](const tPolyListe* l, int32_t i) {
    const tPolyPunkt &a = ecke(l, i), &b = folge(l, i);
    for (int32_t q = 0; q < l->lAnzahl; ++q)
      if (q != i && gleich(ecke(l, q), b) && gleich(folge(l, q), a)) return true;
    return false;
  };
  int32_t c = 0;
  for (int32_t j = 0; j < k; ++j) {
    const tPolyListe* l = lists[j];
    if (l->lAnzahl < 3) continue;
    for (int32_t i = l->lAnzahl - 1; i >= 0; --i) {
      const tPolyPunkt &a = ecke(l, i), &b = folge(l, i);
      if (schlitz(l, i)) continue;
      double p[2];
      if (!bGeradenSchnittpunkt2D(x, y, ex, ey, a.dX, a.dY, b.dX, b.dY, &p[0], &p[1], tol))
        continue;
      if (!bPunktAufStrecke2D(p[0], p[1], a.dX, a.dY, b.dX, b.dY, tol)) continue;
      if (k > 1) {
        if (!bPunktInOderAufPoly(p, lists[0], tol)) continue;
        bool inOpening = false;
        for (int32_t o = 1; o < k && !inOpening; ++o)
          if (o != j && bPunktImPolyInnern(p, lists[o], tol)) inOpening = true;
        if (inOpening) continue;
        if (j > 0 && bPunktAufPolyRand(p, lists[0], tol)) continue;
      }
      if (!kreuzungenPlatz(c + 1)) continue;
      gK.x[c] = p[0];
      gK.y[c] = p[1];
      gK.idx[c] = j;
      ++c;
    }
  }
  double ca = std::cos(rad(-angle)), sa = std::sin(rad(-angle));
  for (int32_t i = 0; i < c; ++i) gK.u[i] = gK.x[i] * ca - gK.y[i] * sa;
  for (int32_t i = 0; i < c; ++i)
    for (int32_t j = i + 1; j < c; ++j)
      if (gK.u[j] + 1e-6 < gK.u[i]) {
        std::swap(gK.u[i], gK.u[j]);
        std::swap(gK.x[i], gK.x[j]);
        std::swap(gK.y[i], gK.y[j]);
        std::swap(gK.idx[i], gK.idx[j]);
      }
  int32_t m = 0;
  for (int32_t i = 0; i < c; ++i) {
    if (i > 0 && std::fabs(gK.u[i] - gK.u[i - 1]) < tol) continue;
    gK.x[m] = gK.x[i];
    gK.y[m] = gK.y[i];
    gK.idx[m] = gK.idx[i];
    ++m;
  }
  // The comparison above runs on the sorted u values before compaction.
  for (int32_t p = 0; p < m / 2; ++p) {
    double s1[2] = {gK.x[2 * p], gK.y[2 * p]}, s2[2] = {gK.x[2 * p + 1], gK.y[2 * p + 1]};
    int32_t i1 = gK.idx[2 * p], i2 = gK.idx[2 * p + 1];
    tPolarStrecke& s = (*pieces)[*count];
    s.dLaenge = 0;
    s.dWinkel = deg(std::atan2(s2[1] - s1[1], s2[0] - s1[0]));
    if (s.dWinkel < -1e-6) s.dWinkel += 360;
    StreckeRichtungAngleichenMitIndex(&s.dWinkel, &angle, s1, s2, &i1, &i2);
    s.dX = s1[0];
    s.dY = s1[1];
    s.dLaenge = dPunktAbstand2D(s1, s2);
    if (s.dLaenge >= tol) {
      s.dWinkelAnfang = s.dWinkelEnde = 0;
      s.dWinkelAnfang = schnittWinkel(1, &s, w, lists[i1], true, tol);
      s.dWinkelEnde = schnittWinkel(0, &s, w, lists[i2], true, tol);
    }
    ++*count;
  }
}

static int einzelSchnitt(double x, double y, double angle, const tPolyListe* l, double w,
                         tPolarStrecke* out, bool versetzt) {
  out->dLaenge = 0;
  if (l->lAnzahl < 3) return 0;
  double ex = x + 100 * std::cos(rad(angle)), ey = y + 100 * std::sin(rad(angle));
  double p[2][2];
  int32_t kante[2];
  int found = 0;
  for (int32_t i = l->lAnzahl - 1; i >= 0 && found < 2; --i) {
    const tPolyPunkt &a = ecke(l, i), &b = folge(l, i);
    double q[2];
    if (!bGeradenSchnittpunkt2D(x, y, ex, ey, a.dX, a.dY, b.dX, b.dY, &q[0], &q[1], kEps))
      continue;
    if (!bPunktAufStrecke2D(q[0], q[1], a.dX, a.dY, b.dX, b.dY, kEps)) continue;
    if (found == 1 && dPunktAbstand2D(q, p[0]) <= 0.01) continue;
    p[found][0] = q[0];
    p[found][1] = q[1];
    kante[found++] = i;
  }
  if (found < 2) return 0;
  if (versetzt)
    for (int f = 0; f < 2; ++f) {
      const tPolyPunkt &a = ecke(l, kante[f]), &b = folge(l, kante[f]);
      if (std::fabs(a.dVersatz) <= kEps) continue;
      double x1, y1, x2, y2, q[2];
      if (bStreckeParallelVersetzen2D(a.dX, a.dY, b.dX, b.dY, a.dVersatz, kEps, &x1, &y1, &x2,
                                      &y2) &&
          bGeradenSchnittpunkt2D(x, y, ex, ey, x1, y1, x2, y2, &q[0], &q[1], kEps)) {
        p[f][0] = q[0];
        p[f][1] = q[1];
      }
    }
  out->dWinkel = deg(std::atan2(p[1][1] - p[0][1], p[1][0] - p[0][0]));
  if (!versetzt && out->dWinkel < 0) out->dWinkel += 360;
  StreckeRichtungAngleichen(&out->dWinkel, &angle, p[0], p[1]);
  out->dX = p[0][0];
  out->dY = p[0][1];
  out->dLaenge = dPunktAbstand2D(p[0], p[1]);
  if (out->dLaenge < kEps) return 0;
  out->dWinkelAnfang = out->dWinkelEnde = 0;
  out->dWinkelAnfang = schnittWinkel(1, out, w, l, false, kEps);
  out->dWinkelEnde = schnittWinkel(0, out, w, l, false, kEps);
  return 1;
}

int bPolyListeLinienSchnitt(double x, double y, double angle, const tPolyListe* outline,
                            double w, tPolarStrecke* out) {
  return einzelSchnitt(x, y, angle, outline, w, out, false);
}

int bPolyListeLinienSchnittVersetzt(double x, double y, double angle,
                                    const tPolyListe* outline, double w, tPolarStrecke* out) {
  return einzelSchnitt(x, y, angle, outline, w, out, true);
}

// ---- Loop removal and offsets.

}  // extern "C"

namespace {

// A closed ring's points that neither repeat their successor nor fold back
// along the edge they came in on (a spike of no width: where two offset
// edges run into each other on one line). Marks the points left in keep and
// returns their number; the spikes and repeats go in any order, so a spike
// over the ring's first point goes as well as any other.
int32_t ringSaeubern(const double* x, const double* y, int32_t* keep, int32_t* vor,
                     int32_t* nach, int32_t n, double t) {
  for (int32_t i = 0; i < n; ++i) {
    keep[i] = 1;
    vor[i] = i == 0 ? n - 1 : i - 1;
    nach[i] = i + 1 == n ? 0 : i + 1;
  }
  int32_t lebend = n;
  bool geaendert = true;
  while (geaendert && lebend >= 3) {
    geaendert = false;
    for (int32_t i = 0; i < n && lebend >= 3; ++i) {
      if (!keep[i]) continue;
      const int32_t p = vor[i], s = nach[i];
      const double ax = x[i] - x[p], ay = y[i] - y[p], bx = x[s] - x[i], by = y[s] - y[i];
      const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
      const bool doppelt = lb < t;
      const bool spitze = ax * bx + ay * by < 0 && std::fabs(ax * by - ay * bx) <= t * std::fmax(la, lb);
      if (!doppelt && !spitze) continue;
      keep[i] = 0;
      nach[p] = s;
      vor[s] = p;
      --lebend;
      geaendert = true;
    }
  }
  return lebend;
}

// Twice the signed area of the ring of the points whose flag is set (all
// points without flags).
double ringFlaeche2(const double* x, const double* y, const int32_t* flags, int32_t n) {
  double s = 0;
  int32_t erste = -1, letzte = -1;
  for (int32_t i = 0; i < n; ++i) {
    if (flags && !flags[i]) continue;
    if (letzte >= 0) s += x[letzte] * y[i] - x[i] * y[letzte];
    if (erste < 0) erste = i;
    letzte = i;
  }
  if (erste >= 0) s += x[letzte] * y[erste] - x[erste] * y[letzte];
  return s;
}

// How often the ring of n points winds round (px, py).
int32_t umlaufzahl(const double* x, const double* y, int32_t n, double px, double py) {
  int32_t w = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t j = i + 1 == n ? 0 : i + 1;
    const double seite = (x[j] - x[i]) * (py - y[i]) - (px - x[i]) * (y[j] - y[i]);
    if (y[i] <= py) {
      if (y[j] > py && seite > 0) ++w;
    } else if (y[j] <= py && seite < 0) {
      --w;
    }
  }
  return w;
}

// The loop removal on points 0 .. n-1. On a ring (mode 1) a crossing of
// edges i and k splits the ring in two loops, the one ahead of edge i and
// the one behind it. The loop ahead goes, as on a line, unless it is the
// ring's body: a loop over the ring's first point is found from its far
// side, and cutting off what lies ahead there would take the rest of the
// ring with it. Mode 2 always cuts off the loop ahead.
void schleifenEntfernen(int32_t mode, double* x, double* y, int32_t* flags, int32_t n, double t,
                        double* qx, double* qy, double* ax, double* ay, int32_t* error) {
  const bool ring = mode == 1;
  const int32_t m = n - 1;
  int32_t last = ring ? m : n - 3;
  // The ring's first edge and its closing edge; cutting off the loop behind
  // an edge makes that edge the first.
  int32_t anfang = 0, ende = m;
  for (int32_t i = 0; i < m; ++i) {
    qx[i] = x[i + 1];
    qy[i] = y[i + 1];
  }
  qx[m] = x[0];
  qy[m] = y[0];
  for (int32_t i = 1; i <= m; ++i) flags[i] = 1;
  const double richtung = ring && ringFlaeche2(x, y, nullptr, n) < 0 ? -1.0 : 1.0;
  auto folgend = [&](int32_t j) { return j >= ende ? anfang : j + 1; };
  auto schneiden = [&](int32_t i, int32_t k) {
    double sx, sy;
    if (bGeradenSchnittpunkt2D(x[i], y[i], qx[i], qy[i], x[k], y[k], qx[k], qy[k], &sx, &sy, t)) {
      qx[i] = sx;
      qy[i] = sy;
      if (std::hypot(qx[i] - x[i], qy[i] - y[i]) < t) flags[i] = 0;
      x[k] = sx;
      y[k] = sy;
    }
  };
  int32_t i = 0;
  while (i <= last) {
    if (ring && !flags[i]) {
      ++i;
      continue;
    }
    if (std::hypot(qx[i] - x[i], qy[i] - y[i]) < t) {
      flags[i] = 0;
      ++i;
      continue;
    }
    int r = 0;
    int32_t k = -1;
    for (int32_t j = i; j <= last; ++j) {
      k = ring ? folgend(j) : (j >= m ? 0 : j + 1);
      if (k == i || (ring && !flags[k])) continue;
      r = lStreckenSchnittArt2D(x[i], y[i], qx[i], qy[i], x[k], y[k], qx[k], qy[k], t);
      if (r > 0) break;
    }
    if (r == 1 && ring) {
      double sx, sy;
      if (!bGeradenSchnittpunkt2D(x[i], y[i], qx[i], qy[i], x[k], y[k], qx[k], qy[k], &sx, &sy, t)) {
        ++i;
        continue;
      }
      // The loop ahead: the crossing, then the points after edge i up to
      // edge k's start.
      int32_t na = 0;
      ax[na] = sx;
      ay[na++] = sy;
      for (int32_t j = folgend(i);; j = folgend(j)) {
        if (flags[j]) {
          ax[na] = x[j];
          ay[na++] = y[j];
        }
        if (j == k) break;
      }
      const double vorn = richtung * ringFlaeche2(ax, ay, nullptr, na);
      const double hinten = richtung * ringFlaeche2(x, y, flags, n) - vorn;
      // The loop behind goes when it turns against the ring while the loop
      // ahead turns with it, or when both turn with the ring and the loop
      // behind lies inside the one ahead (a swallowtail over the ring's
      // first point).
      const bool hintenWeg =
          vorn > 0 && (hinten < 0 || umlaufzahl(ax, ay, na, x[i], y[i]) != 0);
      if (!hintenWeg) {
        for (int32_t j = folgend(i); j != k; j = folgend(j)) flags[j] = 0;
        qx[i] = sx;
        qy[i] = sy;
        if (std::hypot(qx[i] - x[i], qy[i] - y[i]) < t) flags[i] = 0;
        x[k] = sx;
        y[k] = sy;
        // Edge i, now ending at the crossing, may still run into an edge
        // further on: it is looked at again.
        if (k == anfang) break;
      } else {
        // The loop behind: edge k's end, round to edge i's start.
        for (int32_t j = folgend(k); j != i; j = folgend(j)) flags[j] = 0;
        x[i] = sx;
        y[i] = sy;
        qx[k] = sx;
        qy[k] = sy;
        if (k > i) {
          anfang = i;
          ende = last = k;
        }
      }
    } else if (r == 1) {
      int32_t end = k > i ? k : m + 1;
      for (int32_t j = i + 1; j < end; ++j) flags[j] = 0;
      schneiden(i, k);
      i = k > 0 ? k : i + 1;
    } else if (r == 2) {
      int32_t e = k;
      const int32_t erste = ring ? anfang : 0;
      if (k == erste) {
        e = ring ? ende : m;
        flags[erste] = 0;
      }
      for (int32_t j = i + 1; j <= e; ++j) flags[j] = 0;
      if (ring) {
        k = folgend(k);
        while (!flags[k] && k != i) k = folgend(k);
      } else {
        k = k + 1 > m ? 0 : k + 1;
      }
      if (k == i) {
        *error = 1;
        break;
      }
      schneiden(i, k);
      i = e + 1;
    } else {
      ++i;
    }
  }
}

}  // namespace

extern "C" {

void PolygonSchleifenEntfernenModus(int32_t mode, double* x, double* y, int32_t* flags,
                                    int32_t n, double t, int32_t* error) {
  *error = 0;
  if (n - 1 < 3) return;
  const size_t sz = static_cast<size_t>(n);
  auto* qx = static_cast<double*>(heap_malloc(sizeof(double) * sz));
  auto* qy = static_cast<double*>(heap_malloc(sizeof(double) * sz));
  if (!qx || !qy) {
    heap_free(qx);
    heap_free(qy);
    *error = 1;
    return;
  }
  if (mode != 1) {
    schleifenEntfernen(mode, x, y, flags, n, t, qx, qy, nullptr, nullptr, error);
    heap_free(qx);
    heap_free(qy);
    return;
  }
  // A ring: repeats and spikes go first, then the loops of what is left.
  auto* platz = static_cast<int32_t*>(heap_malloc(sizeof(int32_t) * sz * 4));
  // The kept points, then room for one loop of them.
  auto* cx = static_cast<double*>(heap_malloc(sizeof(double) * sz * 2));
  auto* cy = static_cast<double*>(heap_malloc(sizeof(double) * sz * 2));
  if (!platz || !cx || !cy) {
    heap_free(platz);
    heap_free(cx);
    heap_free(cy);
    heap_free(qx);
    heap_free(qy);
    *error = 1;
    return;
  }
  int32_t *keep = platz, *vor = platz + n, *nach = platz + 2 * n, *idx = platz + 3 * n;
  const int32_t c = ringSaeubern(x, y, keep, vor, nach, n, t);
  int32_t j = 0;
  for (int32_t i = 0; i < n; ++i)
    if (keep[i]) {
      idx[j] = i;
      cx[j] = x[i];
      cy[j] = y[i];
      ++j;
    }
  int32_t* cf = vor;  // the kept points' flags
  for (int32_t i = 0; i < c; ++i) cf[i] = 1;
  if (c - 1 >= 3) schleifenEntfernen(1, cx, cy, cf, c, t, qx, qy, cx + n, cy + n, error);
  // Flag 0 stays as the caller set it unless point 0 goes.
  bool ersteBleibt = false;
  for (int32_t i = 1; i < n; ++i) flags[i] = 0;
  for (int32_t i = 0; i < c; ++i) {
    x[idx[i]] = cx[i];
    y[idx[i]] = cy[i];
    if (idx[i] == 0)
      ersteBleibt = cf[i] != 0;
    else
      flags[idx[i]] = cf[i];
  }
  if (!ersteBleibt) flags[0] = 0;
  heap_free(platz);
  heap_free(cx);
  heap_free(cy);
  heap_free(qx);
  heap_free(qy);
}

void PolygonSchleifenEntfernen(double* x, double* y, int32_t* flags, int32_t n, double t,
                               int32_t* error) {
  PolygonSchleifenEntfernenModus(1, x, y, flags, n, t, error);
}

void PolygonzugSchleifenEntfernen(double* x, double* y, int32_t* flags, int32_t n, double t,
                                  int32_t* error) {
  PolygonSchleifenEntfernenModus(2, x, y, flags, n, t, error);
}

// The shared offset; distances null means one distance d for all edges.
static void versetzen(const tPolyListe* src, const double* distances, double d,
                      tPolyListe* target, int32_t* status) {
  const double t = kEps;
  *status = 1;
  int32_t n = src->lAnzahl;
  if (n < 3) return;
  size_t sz = static_cast<size_t>(n);
  auto* x = static_cast<double*>(heap_calloc(sz, sizeof(double)));
  auto* y = static_cast<double*>(heap_calloc(sz, sizeof(double)));
  auto* fl = static_cast<int32_t*>(heap_calloc(sz, sizeof(int32_t)));
  // Where each point came from, kept through the compactions for the
  // overshoot test (a scratch of our own).
  auto* herkunft = static_cast<int32_t*>(heap_calloc(sz, sizeof(int32_t)));
  auto* daten = static_cast<int32_t*>(heap_calloc(sz, sizeof(int32_t)));
  auto frei = [&]() {
    heap_free(x);
    heap_free(y);
    heap_free(fl);
    heap_free(herkunft);
    heap_free(daten);
  };
  if (!x || !y || !fl || !herkunft || !daten) {
    frei();
    return;
  }
  auto dist = [&](int32_t i) { return distances ? distances[i] : d; };
  int32_t k = 0;
  for (int32_t i = 0; i < n; ++i) {
    int32_t pv = i == 0 ? n - 1 : i - 1, nx = i + 1 == n ? 0 : i + 1;
    const tPolyPunkt &a = src->pPunkte[pv], &b = src->pPunkte[i], &c = src->pPunkte[nx];
    double a1x, a1y, a2x, a2y, b1x, b1y, b2x, b2y, sx, sy;
    if (!bStreckeParallelVersetzen2D(a.dX, a.dY, b.dX, b.dY, dist(pv), t, &a1x, &a1y, &a2x, &a2y))
      continue;
    if (!bStreckeParallelVersetzen2D(b.dX, b.dY, c.dX, c.dY, dist(i), t, &b1x, &b1y, &b2x, &b2y))
      continue;
    if (!bGeradenSchnittpunkt2D(a1x, a1y, a2x, a2y, b1x, b1y, b2x, b2y, &sx, &sy, t)) continue;
    x[k] = sx;
    y[k] = sy;
    fl[k] = 1;
    herkunft[k] = i;
    ++k;
  }
  int32_t err = 0;
  PolygonSchleifenEntfernen(x, y, fl, k, t, &err);
  if (err) {
    frei();
    return;
  }
  // Two compactions: the points loop removal kept, then the corners the
  // clean-up keeps (marked rather than dropped, so that the origins stay in
  // step). Corner data comes from the source entry at the point's position
  // in the list being compacted.
  int32_t m = k;
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) {
      for (int32_t j = 0; j < m; ++j) fl[j] = 1;
      PolygonPunkteMarkieren2D(x, y, fl, m, t);
    }
    int32_t m2 = 0;
    for (int32_t j = 0; j < m; ++j)
      if (fl[j]) {
        x[m2] = x[j];
        y[m2] = y[j];
        herkunft[m2] = herkunft[j];
        daten[m2] = j;
        ++m2;
      }
    m = m2;
  }
  for (int32_t j = 0; j < m; ++j) {
    target->pPunkte[j].dX = x[j];
    target->pPunkte[j].dY = y[j];
    if (distances) {
      int32_t s = daten[j] < n ? daten[j] : n - 1;
      target->pPunkte[j].dVersatz = src->pPunkte[s].dVersatz;
      target->pPunkte[j].lKennung = src->pPunkte[s].lKennung;
    }
  }
  target->lAnzahl = m;
  // An inward overshoot: the outline turns inside out, or an edge runs
  // against the source edge it was shifted from.
  bool ueber = false;
  if (m >= 3) {
    auto* ox = static_cast<double*>(heap_calloc(sz, sizeof(double)));
    auto* oy = static_cast<double*>(heap_calloc(sz, sizeof(double)));
    if (ox && oy) {
      for (int32_t i = 0; i < n; ++i) {
        ox[i] = src->pPunkte[i].dX;
        oy[i] = src->pPunkte[i].dY;
      }
      double a0 = ringFlaeche2(ox, oy, nullptr, n), a1 = ringFlaeche2(x, y, nullptr, m);
      if ((a0 > 0) != (a1 > 0)) ueber = true;
    }
    heap_free(ox);
    heap_free(oy);
    for (int32_t j = 0; j < m && !ueber; ++j) {
      int32_t jn = (j + 1) % m, ia = herkunft[j], ib = herkunft[jn];
      if (ib != (ia + 1) % n) continue;
      const tPolyPunkt &a = src->pPunkte[ia], &b = src->pPunkte[ib];
      double dot = (x[jn] - x[j]) * (b.dX - a.dX) + (y[jn] - y[j]) * (b.dY - a.dY);
      if (dot < 0) ueber = true;
    }
  }
  frei();
  *status = (m >= 3 && !ueber) ? 0 : 1;
}

void PolyListeGleichmaessigVersetzen(const tPolyListe* source, tPolyListe* target, double d,
                                     int32_t* status) {
  versetzen(source, nullptr, d, target, status);
}

void PolyListeVersetzen(const tPolyListe* source, const double* distances,
                        tPolyListe* target, int32_t* status) {
  versetzen(source, distances, 0, target, status);
}

}  // extern "C"

void btGeopolyZuruecksetzen() {
  heap_free(gK.x);
  heap_free(gK.y);
  heap_free(gK.u);
  heap_free(gK.idx);
  gK = Kreuzungen{};
}
