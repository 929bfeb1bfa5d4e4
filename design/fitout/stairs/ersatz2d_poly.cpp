// The plan symbol of the polygonal spiral stair: the edges, the tread
// lines, the walking line with foot circle and arrowhead, and the cut that
// follows the flight.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "libs/designcore/include/designcore.h"
#include "polyspiral.h"
#include "stairs_intern.h"

namespace fitout {
namespace {

// Turns a computed stair into a flat list of pen-marked lines and passes that list to the output.
// Symbol adds treads, edges, walking line, foot circle and arrowhead before it cuts, so the cut
// reaches those last two as well. Ersatz2DPolySchnittPolygon encloses the stretch of flight to be
// cut in a polygon, Kappen splits the list against it, and the cut lines are then added from the
// polygon's points. Directions stay in radians until the arrowhead, which gets degrees.
constexpr double kAchtzigGrad = 1.3962634015954636;
constexpr double kRadInGrad = 180 / std::numbers::pi;
// Index into a tread's werte at which its station along the edge is read.
enum { kStation = 1 };

void Fehler(int32_t line) { kq_message("Chyba!", 0, 0, "Tr_Ersatz2D", line); }

struct Treffer {
  double s1 = 0, s2 = 0;  // stations on edge 1 and edge 2
};

double Richtung(const TreppenKurve& k, double s) {
  double d = 0;
  k.lRichtungBeiStation(std::fmin(std::fmax(s, 0.0), k.length), &d);
  return d;
}

// Smaller angle between two directions, in radians and free of full turns: 6.1 and 0.2 differ by
// 5.9, which is over pi, so the result is 2 pi - 5.9, about 0.38.
double Winkelabstand(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 2 * std::numbers::pi);
  return d > std::numbers::pi ? 2 * std::numbers::pi - d : d;
}

// Crosses the line a-b with both edges; false when a crossing is missing or
// the edges run more than 80 degrees apart there.
bool Kreuzen(const TreppenKurve& e1, const TreppenKurve& e2, const double* a, const double* b,
             Treffer* t) {
  double p[2] = {0, 0}, q[2] = {0, 0};
  if (e1.lNaechsterSchnitt(a, b, &t->s1, p, 1e-6) < 0) return false;
  if (e2.lNaechsterSchnitt(a, b, &t->s2, q, 1e-6) < 0) return false;
  return Winkelabstand(Richtung(e1, t->s1), Richtung(e2, t->s2)) <= kAchtzigGrad;
}

// Splits every line at the polygon's edges; mode 1 drops the pieces inside,
// mode 2 marks them for pen B, mode 3 drops them.
void Kappen(int mode, const tPolyListe& poly, std::vector<Ersatz2DLinie>* l) {
  const int32_t n = poly.lAnzahl;
  std::vector<Ersatz2DLinie> out;
  for (const Ersatz2DLinie& z : *l) {
    const double dx = z.x2 - z.x1, dy = z.y2 - z.y1, L2 = dx * dx + dy * dy;
    // Drops lines shorter than 0.001 and keeps the division by L2 below away from zero.
    if (L2 < 1e-6) continue;
    // Split positions as fractions of the line. From (0,0) to (100,0) with crossings at x = 30 and
    // x = 70 they are 0, 0.3, 0.7 and 1: mode 2 makes three lines with the middle one marked,
    // modes 1 and 3 keep the two outer ones.
    std::vector<double> ts = {0.0, 1.0};
    const double lx = std::fmin(z.x1, z.x2) - 0.001, hx = std::fmax(z.x1, z.x2) + 0.001;
    const double ly = std::fmin(z.y1, z.y2) - 0.001, hy = std::fmax(z.y1, z.y2) + 0.001;
    for (int32_t k = 0; k < n; ++k) {
      const tPolyPunkt &a = poly.pPunkte[k], &b = poly.pPunkte[(k + 1) % n];
      // Edges away from the line's box cannot cross it.
      if (std::fmax(a.dX, b.dX) < lx || std::fmin(a.dX, b.dX) > hx || std::fmax(a.dY, b.dY) < ly ||
          std::fmin(a.dY, b.dY) > hy)
        continue;
      double cx = 0, cy = 0;
      if (!bGeradenSchnittpunkt2D(z.x1, z.y1, z.x2, z.y2, a.dX, a.dY, b.dX, b.dY, &cx, &cy, 1e-6) ||
          !bPunktAufStrecke2D(cx, cy, a.dX, a.dY, b.dX, b.dY, 0.001) ||
          !bPunktAufStrecke2D(cx, cy, z.x1, z.y1, z.x2, z.y2, 0.001))
        continue;
      ts.push_back(((cx - z.x1) * dx + (cy - z.y1) * dy) / L2);
    }
    std::sort(ts.begin(), ts.end());
    for (size_t i = 0; i + 1 < ts.size(); ++i) {
      // A crossing at a polygon corner can be found on both edges that meet there; the empty piece
      // between the two equal fractions is skipped here.
      if ((ts[i + 1] - ts[i]) * std::sqrt(L2) < 0.001) continue;
      // Pieces end at the crossings, so the midpoint decides for the whole piece.
      const double m = (ts[i] + ts[i + 1]) / 2, mp[2] = {z.x1 + m * dx, z.y1 + m * dy};
      const bool innen = bPunktInPolyListe(mp, &poly, 0.001) != 0;
      if (innen && mode != 2) continue;
      Ersatz2DLinie p{static_cast<float>(z.x1 + ts[i] * dx), static_cast<float>(z.y1 + ts[i] * dy),
                      static_cast<float>(z.x1 + ts[i + 1] * dx),
                      static_cast<float>(z.y1 + ts[i + 1] * dy), innen ? 1.0f : z.mark};
      out.push_back(p);
    }
  }
  *l = out;
}

}  // namespace

// Sums twice the signed area, positive for counterclockwise. The square (0,0), (1,0), (1,1), (0,1)
// sums to 2 and returns 0; in reverse order it sums to -2 and returns 1. A polygon without area
// also returns 1.
int Ersatz2DImUhrzeigersinn(const tPolyListe& poly) {
  double s = 0;
  const int32_t n = poly.lAnzahl;
  for (int32_t i = 0; i < n; ++i) {
    const tPolyPunkt &a = poly.pPunkte[i], &b = poly.pPunkte[(i + 1) % n];
    s += (a.dX - b.dX) * (a.dY + b.dY);
  }
  return s < 1e-6 ? 1 : 0;
}

// Returns 1 with poly filled, else 0. The caller passes an empty poly and frees it in both cases,
// because a failed offset returns 0 with the points already allocated.
int Ersatz2DPolySchnittPolygon(TreppenKurve& e1, TreppenKurve& e2, TreppenKurve& walk, double s1,
                               double s2, double w, tPolyListe* poly) {
  const double L = walk.length;
  Treffer nah, fern;
  bool gefunden = false;
  // A near line that fails is tried again 10 further on, and s2 moves along to keep the width:
  // with L = 400, stations 100 and 115 become 110 and 125.
  for (int guard = 0; guard < 10000 && s1 <= L; ++guard, s1 += 10.0, s2 += 10.0) {
    double p[2] = {0, 0}, q[2] = {0, 0};
    int idx = -1;
    if (walk.lPunktSeitlich(s1, w, 100.0, p, q, &idx) < 0) {
      Fehler(__LINE__);
      return 0;
    }
    if (!Kreuzen(e1, e2, p, q, &nah)) continue;
    // With the far station past the walking line, the cut runs to the ends of both edges and needs
    // no second crossing. Types 2 and 3 come here at their first near crossing, since their s2
    // starts at L + 10.
    if (s2 > L) {
      fern.s1 = e1.length;
      fern.s2 = e2.length;
      gefunden = true;
      break;
    }
    // The near line moved forward along the flight by s2 - s1.
    double a[2], b[2], wx = 0, wy = 0;
    walk.lPunktBeiStation(std::fmin(s1 + 1.0, L), &wx, &wy);
    // A point up to 1.0 ahead on the walking line shows on which side of the near line the flight
    // goes on, which sets the sign of the shift.
    const double vor = dPunktGeradeAbstand2D(p[0], p[1], q[0], q[1], wx, wy);
    const double d = vor > 0 ? -(s2 - s1) : (s2 - s1);
    if (!bStreckeParallelVersetzen2D(p[0], p[1], q[0], q[1], d, 1e-6, &a[0], &a[1], &b[0], &b[1]))
      continue;
    if (!Kreuzen(e1, e2, a, b, &fern)) continue;
    gefunden = true;
    break;
  }
  if (!gefunden) return 0;
  double a0 = nah.s1, a1 = fern.s1, b0 = nah.s2, b1 = fern.s2;
  if (a0 > a1) std::swap(a0, a1);
  if (b0 > b1) std::swap(b0, b1);
  std::vector<double> px, py, qx, qy;
  double pt[2];
  int k = 0;
  while (e1.bPunktImAbschnitt(&k, a0, a1, pt) && k < 1000) {
    ++k;
    px.push_back(pt[0]);
    py.push_back(pt[1]);
  }
  k = 0;
  while (e2.bPunktImAbschnitt(&k, b0, b1, pt) && k < 1000) {
    ++k;
    qx.push_back(pt[0]);
    qy.push_back(pt[1]);
  }
  e1.cursor = e2.cursor = 0;
  const int32_t n = static_cast<int32_t>(px.size() + qx.size());
  if (n < 3) {
    Fehler(__LINE__);
    return 0;
  }
  tPolyListe roh{};
  if (!bPolyListeAnlegen(n, &roh)) return 0;
  roh.lAnzahl = n;
  int32_t j = 0;
  for (size_t i = 0; i < px.size(); ++i, ++j) {
    roh.pPunkte[j].dX = px[i];
    roh.pPunkte[j].dY = py[i];
  }
  // Edge 2 is appended backwards, so the outline goes along one edge and returns along the other
  // instead of crossing itself.
  for (size_t i = qx.size(); i-- > 0; ++j) {
    roh.pPunkte[j].dX = qx[i];
    roh.pPunkte[j].dY = qy[i];
  }
  for (int32_t i = 0; i < n; ++i) roh.pPunkte[i].lKennung = 1;
  // lKennung 0 marks a point from which a cut line leads to the next: the last of edge 1, across
  // to edge 2, and the last of all, back to the first.
  roh.pPunkte[px.size() - 1].lKennung = 0;
  roh.pPunkte[n - 1].lKennung = 0;
  if (!bPolyListeAnlegen(n, poly)) {
    PolyListeFreigeben(&roh);
    return 0;
  }
  int32_t status = 1;
  PolyListeGleichmaessigVersetzen(&roh, poly, Ersatz2DImUhrzeigersinn(roh) ? -0.01 : 0.01, &status);
  // The marks are carried over by index, which holds only while the offset keeps the number of
  // points.
  if (status == 0 && poly->lAnzahl == n)
    for (int32_t i = 0; i < n; ++i) poly->pPunkte[i].lKennung = roh.pPunkte[i].lKennung;
  PolyListeFreigeben(&roh);
  return status == 0 ? 1 : 0;
}

namespace {
// Leaves r and error untouched when the stair cannot be computed or a curve is missing.
void Symbol(const TREPPE* stair, TREPPE_ERSATZ2D* r, int32_t* error) {
  TREPPE t = *stair;
  TreppePoly p;
  try {
    if (PolygonTreppeBerechnen(&t, &p) != 0) return;
    p.KantenVorbereiten();
  } catch (...) {
    return;
  }
  TreppenKurve *e1 = p.Kante1(), *e2 = p.Kante2(), *walk = p.Lauflinie();
  if (!e1 || !e2 || !walk) return;
  r->lStufen = p.steigungen;
  r->fSteigung = static_cast<float>(p.steigung);
  r->fAuftritt = static_cast<float>(p.auftritt);
  // Slot 192 at 12 gives room for 410 lines; a negative value counts as 0 and leaves 50. Kappen
  // does not know this limit, so splitting may exceed it, and the cut lines are then left out.
  const size_t cap = static_cast<size_t>(30 * std::max(TreppeSlotInt(&t, 192), 0) + 50);
  std::vector<Ersatz2DLinie> l;
  l.reserve(cap);
  auto add = [&](double x1, double y1, double x2, double y2) {
    if (l.size() >= cap) return false;
    l.push_back({static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                 static_cast<float>(y2), 0.0f});
    return true;
  };
  bool voll = false;
  // Treads are paired by index with the count of edge 1, so edge 2 must hold as many.
  const int32_t treads = e1->lStufenAnzahl();
  for (int32_t i = 0; i < treads && !voll; ++i) {
    double ax = 0, ay = 0, bx = 0, by = 0;
    e1->lPunktBeiStation(e1->pStufe(i)->werte[kStation], &ax, &ay);
    e2->lPunktBeiStation(e2->pStufe(i)->werte[kStation], &bx, &by);
    voll = !add(ax, ay, bx, by);
  }
  if (!voll) {
    double ax = 0, ay = 0, bx = 0, by = 0;
    e1->lPunktBeiStation(e1->length, &ax, &ay);
    e2->lPunktBeiStation(e2->length, &bx, &by);
    add(ax, ay, bx, by);
  }
  for (TreppenKurve* c : {e1, e2, walk}) {
    std::vector<double> x, y;
    PolyRasterpunkte(*c, &x, &y);
    // The condition does the drawing: it stops after the last point or at the first line refused
    // by a full list.
    for (size_t i = 1; i < x.size() && add(x[i - 1], y[i - 1], x[i], y[i]); ++i) {
    }
  }
  double fx = 0, fy = 0, tx = 0, ty = 0, dir = 0;
  walk->lPunktBeiStation(0, &fx, &fy);
  walk->lPunktBeiStation(walk->length, &tx, &ty);
  walk->lRichtungBeiStation(walk->length, &dir);
  r->fFussX = static_cast<float>(fx);
  r->fFussY = static_cast<float>(fy);
  Ersatz2DFusskreis(fx, fy, &l, cap);
  Ersatz2DPfeil(p.auftritt, tx, ty, dir * kRadInGrad, &l, cap);
  const double L = walk->length;
  const int typ = r->lTyp;
  if (typ >= 1 && typ <= 3) {
    tPolyListe poly{};
    const double s2 = typ == 1 ? 0.25 * L + 15.0 : L + 10.0;
    if (Ersatz2DPolySchnittPolygon(*e1, *e2, *walk, 0.25 * L, s2, 15.0, &poly)) {
      Kappen(typ == 1 ? 1 : typ, poly, &l);
      const int32_t n = poly.lAnzahl;
      const tPolyPunkt* q = poly.pPunkte;
      if (typ == 1) {
        for (int32_t i = 0; i < n; ++i)
          if (q[i].lKennung == 0 && l.size() < cap)
            l.push_back({static_cast<float>(q[i].dX), static_cast<float>(q[i].dY),
                         static_cast<float>(q[(i + 1) % n].dX),
                         static_cast<float>(q[(i + 1) % n].dY), 0.0f});
      } else if (l.size() < cap) {
        // Only the near cut line is drawn, from the first point on edge 1 to the last on edge 2.
        l.push_back({static_cast<float>(q[0].dX), static_cast<float>(q[0].dY),
                     static_cast<float>(q[n - 1].dX), static_cast<float>(q[n - 1].dY), 0.0f});
      }
    }
    PolyListeFreigeben(&poly);
  }
  if (!Ersatz2DAusgabe(&l, r)) {
    kq_message("Chyba pam\xECti!", 0, 0, "Tr_Ersatz2D", 2040);
    *error = 1;
  }
}

}  // namespace

void Ersatz2DPoly(const TREPPE* stair, TREPPE_ERSATZ2D* r, int32_t* error) {
  try {
    Symbol(stair, r, error);
  } catch (...) {
    // Memory ran out on the way: the symbol stays empty.
    *error = 1;
  }
}

}  // namespace fitout
