// Contour preparation. The user's contour runs counter-clockwise; the working
// contour holds wall corners and eaves corners, one entry per kept side.
#include "contour.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "btlib.h"
#include "libs/designcore/include/designcore.h"

namespace {

constexpr double kEps = 1e-6;
constexpr int32_t kTextNichtUmschlossen = 9123;  // the eaves leave a wall corner outside

// Angle difference brought into (-180, 180].
double winkelDifferenz(double a, double b) {
  // fmod leaves a difference under a whole turn as it is; the angles here
  // lie within one turn, and the passes below ask this of every pair.
  double d = std::fabs(a - b) < 360.0 ? a - b : std::fmod(a - b, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d <= -180.0) d += 360.0;
  return d;
}

double winkelNormal(double a) {
  while (a > 180.0) a -= 360.0;
  while (a <= -180.0) a += 360.0;
  return a;
}

// pround(v, 0), which rounds the shortest decimal form of v half away from
// zero: below 2^40 that form lies within 2^-12 of v, so a fraction clear of
// the half decides without it (pround writes and reads the number as text,
// and the passes below round every pair of opposite sides).
double ganzGerundet(double v) {
  const double a = std::fabs(v);
  if (a < 1099511627776.0) {
    const double f = std::floor(a), bruch = a - f;
    if (bruch < 0.49) return std::copysign(f, v);
    if (bruch > 0.51) return std::copysign(f + 1, v);
  }
  return pround(v, 0);
}

double aufSchritt(double wert, double schritt) { return ganzGerundet(wert / schritt) * schritt; }

// Moves line s sideways by d (positive: to the left of line bezug's direction).
void verschieben(tPolarStrecke& s, const tPolarStrecke& bezug, double d) {
  const double w = bezug.dWinkel * std::numbers::pi / 180.0;
  s.dX += -std::sin(w) * d;
  s.dY += std::cos(w) * d;
}

double abstand(const tPolarStrecke& linie, const tPolarStrecke& s) {
  const double w = linie.dWinkel * std::numbers::pi / 180.0;
  return dPunktGeradeAbstand2D(linie.dX, linie.dY, linie.dX + std::cos(w), linie.dY + std::sin(w),
                               s.dX, s.dY);
}

// A section array of n records plus `extra`, copied from `quelle` (n records).
Knick* knickeKopieren(const Knick* quelle, int32_t n, int32_t extra) {
  const int32_t platz = n + extra > 0 ? n + extra : 1;
  auto* k = static_cast<Knick*>(heap_calloc(size_t(platz), sizeof(Knick)));
  if (k && quelle && n > 0) std::memcpy(k, quelle, size_t(n) * sizeof(Knick));
  return k;
}

// Intersection of the line a->b shifted right by da and b->c shifted by db.
bool eckeVersetzt(double ax, double ay, double bx, double by, double cx, double cy, double da,
                  double db, double* x, double* y) {
  double p1x, p1y, p2x, p2y, q1x, q1y, q2x, q2y;
  if (!bStreckeParallelVersetzen2D(ax, ay, bx, by, da, kEps, &p1x, &p1y, &p2x, &p2y) ||
      !bStreckeParallelVersetzen2D(bx, by, cx, cy, db, kEps, &q1x, &q1y, &q2x, &q2y))
    return false;
  return bGeradenSchnittpunkt2D(p1x, p1y, p2x, p2y, q1x, q1y, q2x, q2y, x, y, kEps) != 0;
}

// Whether the eaves ring of the n working entries holds every wall corner
// marked in `pruefen`, inside or on it (a side without overhang): 1 yes,
// 0 no, -1 memory refused.
int umschliesst(const Konturseite* h, int32_t n, const std::vector<double>& wx,
                 const std::vector<double>& wy, const std::vector<char>& pruefen) {
  tPolyListe ring{};
  if (!bPolyListeAnlegen(n, &ring)) return -1;
  for (int32_t i = 0; i < n; ++i) {
    ring.pPunkte[i].dX = h[i].X2;
    ring.pPunkte[i].dY = h[i].Y2;
  }
  bool ja = true;
  for (size_t i = 0; i < wx.size() && ja; ++i) {
    const double p[2] = {wx[i], wy[i]};
    ja = !pruefen[i] || bPunktInOderAufPoly(p, &ring, 0.01);
  }
  PolyListeFreigeben(&ring);
  return ja ? 1 : 0;
}

// Whether the closed ring of the points whose flag is set holds every wall
// corner marked in `pruefen`, inside or on it: 1 yes, 0 no, -1 memory refused.
int ringUmschliesst(const std::vector<double>& x, const std::vector<double>& y,
                    const std::vector<int32_t>& flags, const std::vector<double>& wx,
                    const std::vector<double>& wy, const std::vector<char>& pruefen) {
  int32_t m = 0;
  for (int32_t f : flags) m += f ? 1 : 0;
  if (m < 3) return 0;
  tPolyListe ring{};
  if (!bPolyListeAnlegen(m, &ring)) return -1;
  for (size_t i = 0, j = 0; i < x.size(); ++i) {
    if (!flags[i]) continue;
    ring.pPunkte[j].dX = x[i];
    ring.pPunkte[j].dY = y[i];
    ++j;
  }
  bool ja = true;
  for (size_t i = 0; i < wx.size() && ja; ++i) {
    const double p[2] = {wx[i], wy[i]};
    ja = !pruefen[i] || bPunktInOderAufPoly(p, &ring, 0.01);
  }
  PolyListeFreigeben(&ring);
  return ja ? 1 : 0;
}

// The eaves of the working entries with the sides whose eaves turn over
// taken out. Eaves side i is wall side i (entry i to entry i + 1) moved out
// by its overhang; between two wall corners whose mitres cross before the
// full overhang (the narrow gap between two sharp spikes, a short side
// between two sharp corners) the side's eaves would run backwards. The side
// whose eaves vanish first (at the smallest share of the overhang) goes, its
// neighbours' eaves meet directly, and so on until no side runs backwards.
// On return `bleibt` marks the sides kept and x, y hold their eaves corners
// (the corner where the kept side before meets it); false when two sides
// that come to meet are parallel, or fewer than three remain.
bool umgedrehteSeitenEntfernen(const Konturseite* h, int32_t n, std::vector<char>* bleibt,
                               std::vector<double>* x, std::vector<double>* y) {
  struct Linie {
    double ax, ay, dx, dy, rx, ry, u;  // wall start, direction, right normal, overhang
  };
  std::vector<Linie> l(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const Konturseite& a = h[i];
    const Konturseite& b = h[i + 1 == n ? 0 : i + 1];
    const double len = std::hypot(b.X - a.X, b.Y - a.Y);
    if (!(len > kEps)) return false;
    const double dx = (b.X - a.X) / len, dy = (b.Y - a.Y) / len;
    l[size_t(i)] = {a.X, a.Y, dx, dy, dy, -dx, a.Ueberstand};
  }
  // The meeting of the eaves lines of p and q at share t of the overhang.
  auto treffen = [&](size_t p, size_t q, double t, double* mx, double* my) {
    const Linie &a = l[p], &b = l[q];
    const double nenner = a.dx * b.dy - a.dy * b.dx;
    if (std::fabs(nenner) < 1e-9) return false;
    const double ax = a.ax + t * a.u * a.rx, ay = a.ay + t * a.u * a.ry;
    const double bx = b.ax + t * b.u * b.rx, by = b.ay + t * b.u * b.ry;
    const double s = ((bx - ax) * b.dy - (by - ay) * b.dx) / nenner;
    *mx = ax + s * a.dx;
    *my = ay + s * a.dy;
    return true;
  };
  std::vector<size_t> vor(static_cast<size_t>(n)), nach(static_cast<size_t>(n));
  for (size_t i = 0; i < size_t(n); ++i) {
    vor[i] = i == 0 ? size_t(n) - 1 : i - 1;
    nach[i] = i + 1 == size_t(n) ? 0 : i + 1;
  }
  bleibt->assign(static_cast<size_t>(n), 1);
  // The length of side i's eaves along its direction, at no and at the full
  // overhang (it changes linearly between them); false when a meeting fails.
  auto laengen = [&](size_t i, double* l0, double* l1) {
    double x0, y0, x1, y1, x2, y2, x3, y3;
    if (!treffen(vor[i], i, 0, &x0, &y0) || !treffen(i, nach[i], 0, &x1, &y1) ||
        !treffen(vor[i], i, 1, &x2, &y2) || !treffen(i, nach[i], 1, &x3, &y3))
      return false;
    *l0 = (x1 - x0) * l[i].dx + (y1 - y0) * l[i].dy;
    *l1 = (x3 - x2) * l[i].dx + (y3 - y2) * l[i].dy;
    return true;
  };
  int32_t uebrig = n;
  while (uebrig > 3) {
    size_t best = size_t(n);
    double bestT = 2;
    for (size_t i = 0; i < size_t(n); ++i) {
      if (!(*bleibt)[i]) continue;
      double l0, l1;
      if (!laengen(i, &l0, &l1)) return false;
      if (l1 > kEps) continue;
      const double t = l0 > l1 ? std::max(0.0, l0 / (l0 - l1)) : 0.0;
      if (t < bestT) {
        bestT = t;
        best = i;
      }
    }
    if (best == size_t(n)) break;
    (*bleibt)[best] = 0;
    nach[vor[best]] = nach[best];
    vor[nach[best]] = vor[best];
    --uebrig;
  }
  x->assign(static_cast<size_t>(n), 0);
  y->assign(static_cast<size_t>(n), 0);
  for (size_t i = 0; i < size_t(n); ++i)
    if ((*bleibt)[i] && !treffen(vor[i], i, 1, &(*x)[i], &(*y)[i])) return false;
  return uebrig >= 3;
}

// A piece of the eaves' outer boundary: the working entry whose eaves side it
// lies on, and where it starts.
struct Huellstueck {
  int32_t seite;
  double x, y;
};

// Whether every eaves side of the ring runs the way of its wall side (a cut
// loop may leave one turned over between two crossings).
bool seitenVorwaerts(const Konturseite* h, int32_t n, const std::vector<Huellstueck>& r) {
  for (size_t i = 0; i < r.size(); ++i) {
    const Huellstueck &a = r[i], &b = r[i + 1 == r.size() ? 0 : i + 1];
    const Konturseite &w0 = h[a.seite], &w1 = h[a.seite + 1 == n ? 0 : a.seite + 1];
    if ((b.x - a.x) * (w1.X - w0.X) + (b.y - a.y) * (w1.Y - w0.Y) < 0) return false;
  }
  return r.size() >= 3;
}

// The outer boundary of the closed eaves ring x, y (counter-clockwise),
// walked counter-clockwise from its lowest corner: where another eaves side
// crosses the one walked, the walk turns onto it, the way that keeps the
// outside on its right. At a sharp corner the mitred eaves reach far out and
// cross the eaves of the next corners; the boundary around them all holds
// every wall corner, where cutting each crossing's loop off may cut a whole
// spike's eaves away. False when the boundary would run along a side against
// its direction (eaves turned over: no roof can rise from them) or the walk
// does not close within its bound.
bool aeussereHuelle(const std::vector<double>& x, const std::vector<double>& y,
                    std::vector<Huellstueck>* aus) {
  const size_t n = x.size();
  aus->clear();
  if (n < 3) return false;
  size_t k = 0;
  for (size_t i = 1; i < n; ++i)
    if (y[i] < y[k] || (y[i] == y[k] && x[i] < x[k])) k = i;
  // Leaving the lowest corner the boundary takes the side of the smaller
  // angle: it must be the corner's own (forward) side.
  {
    const size_t v = k == 0 ? n - 1 : k - 1, w = k + 1 == n ? 0 : k + 1;
    const double vor = std::atan2(y[w] - y[k], x[w] - x[k]);
    const double rueck = std::atan2(y[v] - y[k], x[v] - x[k]);
    if (!(vor < rueck)) return false;
  }
  size_t s = k;
  double px = x[k], py = y[k];
  aus->push_back({int32_t(k), px, py});
  const size_t grenze = 16 * n + 64;
  for (size_t schritt = 0; schritt < grenze; ++schritt) {
    const size_t e = s + 1 == n ? 0 : s + 1;
    const double dx = x[e] - px, dy = y[e] - py;
    double bestL = 1;
    size_t bestT = n;
    for (size_t t = 0; t < n; ++t) {
      const size_t t1 = t + 1 == n ? 0 : t + 1;
      if (t == s || t1 == s || t == e) continue;  // the side itself and its neighbours
      const double fx = x[t1] - x[t], fy = y[t1] - y[t];
      const double nenner = dx * fy - dy * fx;
      if (std::fabs(nenner) <= 1e-12 * std::hypot(dx, dy) * std::hypot(fx, fy)) continue;
      const double cx = x[t] - px, cy = y[t] - py;
      const double l = (cx * fy - cy * fx) / nenner, mu = (cx * dy - cy * dx) / nenner;
      if (l <= 1e-9 || l >= bestL || mu < 0 || mu > 1) continue;
      bestL = l;
      bestT = t;
    }
    if (bestT == n) {
      // On to the next corner and its side.
      s = e;
      px = x[e];
      py = y[e];
      if (s == k) return aus->size() >= 3;
      aus->push_back({int32_t(s), px, py});
      continue;
    }
    const size_t t1 = bestT + 1 == n ? 0 : bestT + 1;
    const double fx = x[t1] - x[bestT], fy = y[t1] - y[bestT];
    // The crossing side runs to the walk's left: the outside lies behind it.
    if (dx * fy - dy * fx >= 0) return false;
    px += bestL * dx;
    py += bestL * dy;
    s = bestT;
    aus->push_back({int32_t(s), px, py});
  }
  return false;
}

// The eaves when the mitred ring with its loops cut off leaves a wall
// corner out: the sides whose eaves turn over are taken out, the loops of
// the rest cut off, and where that still leaves a wall corner out, the outer
// boundary of the rest is taken. The pieces name the entries they lie on;
// false when none of this holds the wall corners.
bool nachAussenVersetzt(const Konturseite* h, int32_t n, const std::vector<double>& wx,
                        const std::vector<double>& wy, const std::vector<char>& aussen,
                        std::vector<Huellstueck>* aus) {
  std::vector<char> bleibt;
  std::vector<double> x, y;
  if (!umgedrehteSeitenEntfernen(h, n, &bleibt, &x, &y)) return false;
  std::vector<int32_t> nummer;
  std::vector<double> kx, ky;
  for (int32_t i = 0; i < n; ++i)
    if (bleibt[size_t(i)]) {
      nummer.push_back(i);
      kx.push_back(x[size_t(i)]);
      ky.push_back(y[size_t(i)]);
    }
  const std::vector<double> kx0 = kx, ky0 = ky;
  std::vector<int32_t> flags(kx.size(), 1);
  int32_t fehler = 0;
  PolygonSchleifenEntfernen(kx.data(), ky.data(), flags.data(), int32_t(kx.size()), kEps, &fehler);
  aus->clear();
  auto vorwaerts = [&](const std::vector<Huellstueck>& r) { return seitenVorwaerts(h, n, r); };
  if (!fehler && ringUmschliesst(kx, ky, flags, wx, wy, aussen) == 1) {
    for (size_t i = 0; i < kx.size(); ++i)
      if (flags[i]) aus->push_back({nummer[i], kx[i], ky[i]});
    if (vorwaerts(*aus)) return true;
  }
  std::vector<Huellstueck> huelle;
  if (!aeussereHuelle(kx0, ky0, &huelle)) return false;
  std::vector<double> hx, hy;
  for (Huellstueck& st : huelle) {
    hx.push_back(st.x);
    hy.push_back(st.y);
    st.seite = nummer[size_t(st.seite)];
  }
  if (ringUmschliesst(hx, hy, std::vector<int32_t>(hx.size(), 1), wx, wy, aussen) != 1 ||
      !vorwaerts(huelle))
    return false;
  *aus = std::move(huelle);
  return true;
}

// The working contour becomes the boundary's pieces, each a copy of the
// entry it lies on (a side may give more than one). False when memory is
// refused (the contour is left as it was).
bool huelleUebernehmen(DACH_Struktur* dach, const std::vector<Huellstueck>& huelle, int32_t extra) {
  const int32_t n = dach->AnzahlHilfskontur;
  std::vector<Konturseite> neu;
  for (const Huellstueck& st : huelle) {
    Konturseite k = dach->Hilfskontur[st.seite];
    k.Index = st.seite;
    k.X2 = st.x;
    k.Y2 = st.y;
    k.Knicke = knickeKopieren(k.Knicke, k.AnzahlKnicke, extra);
    if (!k.Knicke) {
      for (Konturseite& f : neu) heap_free(f.Knicke);
      return false;
    }
    neu.push_back(k);
  }
  int32_t e = 0;
  for (int32_t i = n; i < int32_t(neu.size()) && !e; ++i) pDachkonturenZeiger(i, dach, &e);
  if (e) {
    for (Konturseite& f : neu) heap_free(f.Knicke);
    return false;
  }
  for (int32_t i = 0; i < n; ++i) {
    heap_free(dach->Hilfskontur[i].Knicke);
    dach->Hilfskontur[i].Knicke = nullptr;
  }
  for (size_t i = 0; i < neu.size(); ++i) dach->Hilfskontur[i] = neu[i];
  dach->AnzahlHilfskontur = int32_t(neu.size());
  return true;
}

void seitenFreigeben(Konturseite* s, int32_t n) {
  if (!s) return;
  for (int32_t i = 0; i < n; ++i) heap_free(s[i].Knicke);
  heap_free(s);
}

// Keeps the working entries whose flag is set, in order; the dropped ones'
// section arrays are freed. Returns the number kept.
int32_t behalten(DACH_Struktur* dach, const std::vector<int32_t>& flags) {
  Konturseite* h = dach->Hilfskontur;
  int32_t m = 0;
  for (int32_t i = 0; i < dach->AnzahlHilfskontur; ++i) {
    if (!flags[size_t(i)]) {
      heap_free(h[i].Knicke);
      h[i].Knicke = nullptr;
      continue;
    }
    if (m != i) {
      h[m] = h[i];
      h[i].Knicke = nullptr;
    }
    ++m;
  }
  for (int32_t i = m; i < dach->AnzahlHilfskontur; ++i) h[i].Knicke = nullptr;
  dach->AnzahlHilfskontur = m;
  return m;
}

void horizontalSchneiden(DACH_Struktur* dach) {
  const double c = dach->Generelles.SchnittHoehe;
  Konturseite* h = dach->Hilfskontur;
  const int32_t n = dach->AnzahlHilfskontur;
  double tiefste = h[0].Knicke[0].Hoehe;
  for (int32_t i = 1; i < n; ++i) tiefste = std::fmin(tiefste, h[i].Knicke[0].Hoehe);
  for (int32_t i = 0; i < n; ++i) {
    Konturseite& s = h[i];
    if (s.Knicke[0].Art == 5) continue;
    for (int32_t k = 0; k < s.AnzahlKnicke; ++k) {
      if (s.Knicke[k].Hoehe > c + 0.001) {
        s.AnzahlKnicke = k;
        break;
      }
      if (std::fabs(s.Knicke[k].Hoehe - c) <= 0.001) {
        s.AnzahlKnicke = k;
        if (k == 0) {
          s.Knicke[0].Hoehe = tiefste;
          s.AnzahlKnicke = 1;
        }
        break;
      }
    }
    const int32_t pos = s.AnzahlKnicke;
    Knick& neu = s.Knicke[pos];
    const double vorher = neu.Neigung;
    const double unten = pos > 0 ? s.Knicke[pos - 1].Neigung : 0.0;
    std::memset(&neu, 0, sizeof(Knick));
    neu.Index = -1;
    neu.Hoehe = c;
    neu.Neigung = std::fabs(unten - vorher) < 0.001 ? 6.0 : 5.0;
    ++s.AnzahlKnicke;
  }
}

// Sides from the cleaned points, oriented counter-clockwise (outer contour)
// or clockwise (inner ring), with the settings' overhang and slope.
Konturseite* seitenAnlegen(double* x, double* y, int32_t* n, DACH_Struktur* dach,
                           int32_t uhrzeigersinn) {
  if (*n > 1 && std::hypot(x[*n - 1] - x[0], y[*n - 1] - y[0]) < kEps) --*n;
  // Sides of corners that could not be cleaned would not be the contour's.
  if (!PolygonBereinigen2D(x, y, n, kEps)) {
    kq_message("Nedostatek pam\xECti!", 0, 0, "dInit", __LINE__);
    return nullptr;
  }
  if (*n < 1) return nullptr;
  bPolygonUmlaufsinnSetzen(uhrzeigersinn, x, y, *n);
  auto* seiten = static_cast<Konturseite*>(heap_calloc(size_t(*n), sizeof(Konturseite)));
  bool ok = seiten != nullptr;
  for (int32_t i = 0; ok && i < *n; ++i) {
    Konturseite& s = seiten[i];
    s.Index = i;
    s.Ueberstand = dach->Generelles.Ueberstand;
    s.AnzahlKnicke = 1;
    s.Knicke = static_cast<Knick*>(heap_calloc(1, sizeof(Knick)));
    if (!s.Knicke) {
      ok = false;
      break;
    }
    s.Knicke[0].Neigung = dach->Generelles.Neigung;
    s.Knicke[0].Index = -1;
    s.X = s.X2 = x[i];
    s.Y = s.Y2 = y[i];
  }
  if (!ok) {
    kq_message("Nedostatek pam\xECti!", 0, 0, "dInit", __LINE__);
    seitenFreigeben(seiten, *n);
    return nullptr;
  }
  return seiten;
}

}  // namespace

extern "C" {

void DachKonturAnlegen(double* x, double* y, int32_t* n, DACH_Struktur* dach, int32_t* err) {
  *err = 1;
  Konturseite* seiten = seitenAnlegen(x, y, n, dach, 0);
  if (!seiten) return;
  seitenFreigeben(dach->Konturseiten, dach->AnzahlKonturseiten);
  dach->Konturseiten = seiten;
  dach->AnzahlKonturseiten = *n;
  *err = 0;
}

void DachInnenringAnlegen(double* x, double* y, int32_t* n, DACH_Struktur* dach,
                          DachInnenring* ring, int32_t* err) {
  *err = 1;
  Konturseite* seiten = *n >= 3 ? seitenAnlegen(x, y, n, dach, 1) : nullptr;
  if (!seiten) return;
  if (*n < 3) {
    seitenFreigeben(seiten, *n);
    return;
  }
  seitenFreigeben(ring->Seiten, ring->AnzahlSeiten);
  ring->Seiten = seiten;
  ring->AnzahlSeiten = *n;
  *err = 0;
}

void TraufhoehenInitialisieren(DACH_Struktur* dach, int32_t* err) {
  const DachGenerelles& g = dach->Generelles;
  const double a = g.Neigung * std::numbers::pi / 180.0;
  double h = g.Drempelhoehe - std::tan(a) * g.Ueberstand - g.DickeEindeckung;
  if (std::fabs(std::cos(a)) < 0.0001) h = g.Drempelhoehe;
  auto setzen = [&](Konturseite* seiten, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
      Konturseite& s = seiten[i];
      if (s.AnzahlKnicke < 1 || !s.Knicke) {
        kq_message("Chyba p\xF8i inicializaci okap\xF9 st\xF8" "echy", 0, 0, "dInit", __LINE__);
        *err = 1;
        return false;
      }
      s.Knicke[0].Hoehe = h;
    }
    return true;
  };
  if (!setzen(dach->Konturseiten, dach->AnzahlKonturseiten)) return;
  for (int32_t r = 0; dach->Innenringe && r < dach->AnzahlInnenringe; ++r)
    if (!setzen(dach->Innenringe[r].Seiten, dach->Innenringe[r].AnzahlSeiten)) return;
}

void KonturRichtungenRegeln(double* x, double* y, int32_t n, double laengenSchritt,
                            double winkelSchritt) {
  if (n < 3) return;
  const size_t un = static_cast<size_t>(n);
  std::vector<tPolarStrecke> s(un);
  std::vector<char> gueltig(un), markiert(un);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t j = i + 1 == n ? 0 : i + 1;
    const double p[2] = {x[i], y[i]}, q[2] = {x[j], y[j]};
    gueltig[size_t(i)] = bPolarStreckeAusPunkten(p, q, &s[size_t(i)]) != 0;
    if (gueltig[size_t(i)]) s[size_t(i)].dWinkel = aufSchritt(s[size_t(i)].dWinkel, winkelSchritt);
  }
  auto alle = [&](auto&& f) {
    for (int32_t i = 0; i < n; ++i)
      if (gueltig[size_t(i)])
        for (int32_t j = i + 1; j < n; ++j)
          if (gueltig[size_t(j)]) f(s[size_t(i)], s[size_t(j)], i, j);
  };
  // Parallel and antiparallel directions take the earlier side's angle.
  alle([&](tPolarStrecke& a, tPolarStrecke& b, int32_t i, int32_t j) {
    if (markiert[size_t(i)] || markiert[size_t(j)]) return;
    if (std::fabs(winkelDifferenz(b.dWinkel, a.dWinkel)) <= winkelSchritt) {
      b.dWinkel = a.dWinkel;
      markiert[size_t(j)] = 1;
    } else if (std::fabs(winkelDifferenz(b.dWinkel, a.dWinkel + 180.0)) <= winkelSchritt) {
      b.dWinkel = winkelNormal(a.dWinkel + 180.0);
      markiert[size_t(j)] = 1;
    }
  });
  // Nearly collinear sides onto one line.
  alle([&](tPolarStrecke& a, tPolarStrecke& b, int32_t, int32_t) {
    if (std::fabs(winkelDifferenz(b.dWinkel, a.dWinkel)) > kEps) return;
    const double d = abstand(a, b);
    if (std::fabs(d) <= laengenSchritt) verschieben(b, a, -d);
  });
  // Opposite sides at a whole number of length steps apart.
  alle([&](tPolarStrecke& a, tPolarStrecke& b, int32_t, int32_t) {
    if (std::fabs(std::fabs(winkelDifferenz(b.dWinkel, a.dWinkel)) - 180.0) > kEps) return;
    const double d = abstand(a, b);
    const double r = aufSchritt(d, laengenSchritt);
    if (std::fabs(r - d) > kEps) verschieben(b, a, r - d);
  });
  // Corners where consecutive lines meet. The rule takes every meeting
  // point; we take it only when it lies within what the passes above can
  // mend: the two sides' lengths turned by twice the angle step, plus two
  // length steps. Between sides that turn by a fraction of a degree (a
  // smooth outline of many short sides, or sides of a jagged one that met
  // far-off parallels above) a shift of a tenth of the length step moves the
  // meeting point by a metre or more, and the outline crossed itself.
  std::vector<double> ax(x, x + n), ay(y, y + n);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t j = i + 1 == n ? 0 : i + 1;
    const int32_t k = j + 1 == n ? 0 : j + 1;
    double p[2];
    if (gueltig[size_t(i)] && gueltig[size_t(j)] &&
        bPolarGeradenSchnittpunkt(&s[size_t(i)], &s[size_t(j)], p)) {
      const double laenge = std::fmax(std::hypot(ax[size_t(j)] - ax[size_t(i)], ay[size_t(j)] - ay[size_t(i)]),
                                      std::hypot(ax[size_t(k)] - ax[size_t(j)], ay[size_t(k)] - ay[size_t(j)]));
      const double grenze = 2 * laengenSchritt + laenge * std::tan(2 * winkelSchritt * std::numbers::pi / 180.0);
      if (std::hypot(p[0] - ax[size_t(j)], p[1] - ay[size_t(j)]) > grenze) continue;
      x[j] = p[0];
      y[j] = p[1];
    }
  }
}

int32_t bInnenringTraufecken(const DachInnenring* ring, double* x, double* y) {
  const int32_t n = ring->AnzahlSeiten;
  if (n < 3 || !ring->Seiten) return 0;
  for (int32_t i = 0; i < n; ++i) {
    const Konturseite& p = ring->Seiten[i == 0 ? n - 1 : i - 1];
    const Konturseite& h = ring->Seiten[i];
    const Konturseite& s = ring->Seiten[i + 1 == n ? 0 : i + 1];
    if (!eckeVersetzt(p.X, p.Y, h.X, h.Y, s.X, s.Y, p.Ueberstand, h.Ueberstand, &x[i], &y[i]))
      return 0;
  }
  return 1;
}

int32_t bInnenringOffen(const DachInnenring* ring, double* x, double* y) {
  if (!bInnenringTraufecken(ring, x, y)) return 0;
  const int32_t n = ring->AnzahlSeiten;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t j = i + 1 == n ? 0 : i + 1;
    const Konturseite &a = ring->Seiten[i], &b = ring->Seiten[j];
    const double ex = x[j] - x[i], ey = y[j] - y[i];
    // Each eaves side keeps its wall's direction and some length.
    if (std::hypot(ex, ey) < 0.5 || ex * (b.X - a.X) + ey * (b.Y - a.Y) <= 0) return 0;
  }
  return 1;
}

void KonturVorbereiten(int32_t modus, DACH_Struktur* dach, int32_t* err) {
  *err = 1;
  const int32_t extra = dach->Generelles.DachHorizontalBegrenzen == 1 ? 1 : 0;
  if (modus == 1) {
    for (int32_t i = 0; i < dach->AnzahlHilfskontur; ++i) {
      heap_free(dach->Hilfskontur[i].Knicke);
      dach->Hilfskontur[i].Knicke = nullptr;
    }
    dach->AnzahlHilfskontur = 0;
    const int32_t n = dach->AnzahlKonturseiten;
    std::vector<double> x(size_t(n > 0 ? n : 1)), y(x.size());
    for (int32_t i = 0; i < n; ++i) {
      x[size_t(i)] = dach->Konturseiten[i].X;
      y[size_t(i)] = dach->Konturseiten[i].Y;
    }
    // The written behaviour writes the regularised corners back into the
    // user's contour. Every computation then starts from the corners the
    // last one left: the regularisation is not idempotent (on a smooth
    // outline each pass moves corners again by up to a millimetre), so the
    // second or third computation of an unchanged roof laid out another
    // outline than the first, and on a circle of a few hundred sides one of
    // them ran away. The drawn contour stays as it is; the regularised
    // corners go into the working contour only, so every computation of a
    // handle starts from what a fresh handle starts from.
    KonturRichtungenRegeln(x.data(), y.data(), n, 0.2, 0.05);
    if (n < 3) return;
    for (int32_t i = 0; i < n; ++i) {
      int32_t e = 1;
      Konturseite* h = pDachkonturenZeiger(i, dach, &e);
      if (e) return;
      const Konturseite& s = dach->Konturseiten[i];
      *h = s;
      h->X = h->X2 = x[size_t(i)];
      h->Y = h->Y2 = y[size_t(i)];
      h->Index = i;
      h->Knicke = knickeKopieren(s.Knicke, s.AnzahlKnicke, extra);
      if (!h->Knicke) {
        kq_message("Chyba heap_calloc!", 0, 0, "dtools", __LINE__);
        return;
      }
      dach->AnzahlHilfskontur = i + 1;
    }
  }
  const int32_t n = dach->AnzahlHilfskontur;
  if (n < 3) return;
  Konturseite* h = dach->Hilfskontur;
  std::vector<double> ex(static_cast<size_t>(n)), ey(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const Konturseite& p = h[i == 0 ? n - 1 : i - 1];
    const Konturseite& s = h[i + 1 == n ? 0 : i + 1];
    if (!eckeVersetzt(p.X, p.Y, h[i].X, h[i].Y, s.X, s.Y, p.Ueberstand, h[i].Ueberstand,
                      &ex[size_t(i)], &ey[size_t(i)]))
      return;
  }
  // The wall corners the eaves come from: the eaves must still enclose
  // those of sides that overhang outward.
  std::vector<double> wx(static_cast<size_t>(n)), wy(wx.size());
  std::vector<char> aussen(wx.size());
  for (int32_t i = 0; i < n; ++i) {
    wx[size_t(i)] = h[i].X;
    wy[size_t(i)] = h[i].Y;
    aussen[size_t(i)] = h[i].Ueberstand >= 0 && h[i == 0 ? n - 1 : i - 1].Ueberstand >= 0;
  }
  std::vector<int32_t> flags(static_cast<size_t>(n), 1);
  int32_t fehler = 0;
  PolygonSchleifenEntfernen(ex.data(), ey.data(), flags.data(), n, kEps, &fehler);
  if (fehler) return;
  // The loops cut off, the eaves must still hold the wall corners. The plain
  // rule stops at cutting the loops; at sharp corners (the mitres crossing
  // the next corners' eaves) that cuts whole spikes away or leaves a side's
  // eaves running backwards, and the roof would be refused or lost. There
  // the sides whose eaves turn over go first and the eaves run around the
  // rest instead; the walls are then taken from them as after a cut loop.
  std::vector<Huellstueck> huelle;
  bool huelleGenommen = false;
  std::vector<Huellstueck> standard;
  for (int32_t i = 0; i < n; ++i)
    if (flags[size_t(i)]) standard.push_back({i, ex[size_t(i)], ey[size_t(i)]});
  const int mitreUmschliesst = ringUmschliesst(ex, ey, flags, wx, wy, aussen);
  if ((mitreUmschliesst == 0 || !seitenVorwaerts(h, n, standard)) &&
      nachAussenVersetzt(h, n, wx, wy, aussen, &huelle)) {
    if (!huelleUebernehmen(dach, huelle, extra)) {
      kq_message("Nedostatek pam\xECti!", 0, 0, "dtools", __LINE__);
      return;
    }
    huelleGenommen = true;
    h = dach->Hilfskontur;
  }
  int32_t m = dach->AnzahlHilfskontur;
  if (!huelleGenommen) {
    for (int32_t i = 0; i < n; ++i) {
      if (!flags[size_t(i)]) h[i].Index = -1;
      h[i].X2 = ex[size_t(i)];
      h[i].Y2 = ey[size_t(i)];
    }
    int32_t kept = 0;
    for (int32_t f : flags) kept += f ? 1 : 0;
    if (kept < 3) return;
    // Moved entries keep the number of the entry they came from.
    for (int32_t i = 0; i < n; ++i)
      if (flags[size_t(i)]) h[i].Index = i;
    m = behalten(dach, flags);
  }
  if (m < n || huelleGenommen) {
    for (int32_t i = 0; i < m; ++i) {
      const Konturseite& p = h[i == 0 ? m - 1 : i - 1];
      const Konturseite& s = h[i + 1 == m ? 0 : i + 1];
      double wx, wy;
      if (eckeVersetzt(p.X2, p.Y2, h[i].X2, h[i].Y2, s.X2, s.Y2, -p.Ueberstand,
                       -h[i].Ueberstand, &wx, &wy)) {
        h[i].X = wx;
        h[i].Y = wy;
      }
    }
  }
  std::vector<double> kx(static_cast<size_t>(m)), ky(static_cast<size_t>(m));
  for (int32_t i = 0; i < m; ++i) {
    kx[size_t(i)] = h[i].X2;
    ky[size_t(i)] = h[i].Y2;
  }
  // Unmarked means dropped: a last corner on the first one is no corner.
  std::vector<int32_t> punkte(static_cast<size_t>(m), 0);
  PolygonPunkteMarkieren2D(kx.data(), ky.data(), punkte.data(), m, 0.01);
  // Every kept entry takes a fresh section array with room for the cut.
  for (int32_t i = 0; i < m; ++i) {
    if (!punkte[size_t(i)]) continue;
    Knick* neu = knickeKopieren(h[i].Knicke, h[i].AnzahlKnicke, extra);
    if (!neu) {
      kq_message("Nedostatek pam\xECti!", 0, 0, "dtools", __LINE__);
      return;
    }
    heap_free(h[i].Knicke);
    h[i].Knicke = neu;
  }
  bool alleBehalten = !huelleGenommen && m == n;
  for (int32_t i = 0; i < n && alleBehalten; ++i) alleBehalten = flags[size_t(i)] && punkte[size_t(i)];
  if (behalten(dach, punkte) < 3) return;
  // When every mitred corner stayed, the eaves are the ring tested above:
  // its answer holds (the test goes over every wall corner and every side).
  const int umschlossen = alleBehalten && mitreUmschliesst == 1
                              ? 1
                              : umschliesst(dach->Hilfskontur, dach->AnzahlHilfskontur, wx, wy, aussen);
  if (umschlossen != 1) {
    // The string table's text where the station has it, else the library's
    // own (Czech as well).
    const char* nichtUmschlossen = LoadStringID(kTextNichtUmschlossen);
    kq_message(umschlossen < 0 ? "Nedostatek pam\xECti!"
               : *nichtUmschlossen ? nichtUmschlossen
                                   : "Obrys okap\xF9 neobep\xEDn\xE1 p\xF9" "dorys!",
               0, 0, "dtools", __LINE__);
    return;
  }
  const DachGenerelles& g = dach->Generelles;
  if (g.DachHorizontalBegrenzen == 1 && g.SchnittHoehe > 0.001) horizontalSchneiden(dach);
  *err = 0;
}

}  // extern "C"
