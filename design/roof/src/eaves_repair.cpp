// Eaves repair of a computed covering.
#include "eaves_repair.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "btlib.h"
#include "edges.h"
#include "roof_geo.h"
#include "libs/designcore/include/designcore.h"
#include "roofgenx.h"

namespace {
constexpr const char* kQuelle = "dsanier";
constexpr double kToleranz = 0.01;
// How far an end may slide along its neighbouring edge, in multiples of the
// distance the edge moves: a neighbour at about 11.5 degrees to the edge.
constexpr double kWeitesteGleitung = 5.0;
}  // namespace

extern "C" {

void DachKanteParallelVerschieben(int32_t flaeche, int32_t kante, double abstand,
                                  DACH_Struktur* d, int32_t* err) {
  *err = 0;
  Dachflaeche* f = pDachFlaechenZeiger(flaeche, d, err);
  if (*err) return;
  if (f->AnzahlKanten <= 2 || std::fabs(f->Normale[2]) < dGeoEpsilon()) return;
  const double vorher = DachFlaecheBruttoFlaeche(flaeche, d);
  const int32_t k = kante - f->ErsteKante;
  if (k < 0 || k >= f->AnzahlKanten) return;
  const int32_t m = f->AnzahlKanten;
  Dachkante* e = pDachKantenZeiger(kante, d, err);
  if (*err) return;
  Dachkante* vor = pDachKantenZeiger(f->ErsteKante + (k + m - 1) % m, d, err);
  if (*err) return;
  Dachkante* nach = pDachKantenZeiger(f->ErsteKante + (k + 1) % m, d, err);
  if (*err) return;
  Dachpunkt* p1 = pDachPunktZeiger(e->Anfang, d, err);
  Dachpunkt* p2 = *err ? nullptr : pDachPunktZeiger(e->Ende, d, err);
  Dachpunkt* q1 = *err ? nullptr : pDachPunktZeiger(vor->Anfang, d, err);
  Dachpunkt* q2 = *err ? nullptr : pDachPunktZeiger(nach->Ende, d, err);
  if (*err) return;
  double a1x, a1y, a2x, a2y, s1x, s1y, s2x, s2y;
  if (!bStreckeParallelVersetzen2D(p1->X, p1->Y, p2->X, p2->Y, abstand, kToleranz, &a1x, &a1y,
                                   &a2x, &a2y))
    return;
  if (!bGeradenSchnittpunkt2D(a1x, a1y, a2x, a2y, q1->X, q1->Y, p1->X, p1->Y, &s1x, &s1y,
                              kToleranz) ||
      !bGeradenSchnittpunkt2D(a1x, a1y, a2x, a2y, p2->X, p2->Y, q2->X, q2->Y, &s2x, &s2y,
                              kToleranz))
    return;
  const double l1 = std::hypot(p1->X - q1->X, p1->Y - q1->Y);
  const double l2 = std::hypot(p2->X - q2->X, p2->Y - q2->Y);
  if (l1 < kToleranz || l2 < kToleranz) return;
  // A neighbouring edge nearly in line with the moved one would carry its end
  // far off (without bound as they come parallel) and with it the face out
  // over the roof: such an edge stays.
  const double weit = kWeitesteGleitung * std::fabs(abstand);
  if (std::hypot(s1x - p1->X, s1y - p1->Y) > weit || std::hypot(s2x - p2->X, s2y - p2->Y) > weit) return;
  // Each end slides along the ray from its neighbour's far end in plan and
  // keeps to the face's plane: its height from the face's normal, the plane
  // taken through the end where it was. Along the neighbouring edge's own
  // slope the small misfit of a corner the faces joined would grow with the
  // slide, and a short neighbour would carry the end far off the plane.
  const double* n = f->Normale;
  auto schieben = [n](Dachpunkt* p, const Dachpunkt& q, double l, double sx, double sy) {
    const double neu = std::hypot(sx - q.X, sy - q.Y);
    const double t = neu / l;
    const double x = q.X + (p->X - q.X) * t, y = q.Y + (p->Y - q.Y) * t;
    p->Z -= (n[0] * (x - p->X) + n[1] * (y - p->Y)) / n[2];
    p->X = x;
    p->Y = y;
  };
  const Dachpunkt q1w = *q1, q2w = *q2;
  schieben(p1, q1w, l1, s1x, s1y);
  schieben(p2, q2w, l2, s2x, s2y);
  f->Flaeche += DachFlaecheBruttoFlaeche(flaeche, d) - vorher;
}

namespace {

// A side's eaves corner, wall corner and eaves section: a working-contour
// entry, or a courtyard's side (its eaves corner from its walls).
struct Seite {
  double ex, ey;  // eaves corner
  double x, y;    // wall corner
  double ueberstand, neigung, hoehe;
};

bool seiteLesen(int32_t i, DACH_Struktur* d, Seite* s, int32_t* err) {
  if (i >= d->AnzahlHilfskontur) {
    const Konturseite* k = pSeiteZeiger(i, d);
    double ex = 0, ey = 0;
    if (!k || k->AnzahlKnicke < 1 || !k->Knicke || !bSeitenTraufecke(i, d, &ex, &ey)) {
      *err = 1;
      return false;
    }
    *s = {ex, ey, k->X, k->Y, k->Ueberstand, k->Knicke[0].Neigung, k->Knicke[0].Hoehe};
    return true;
  }
  const Konturseite* k = pDachkonturenZeiger(i, d, err);
  if (*err || !k || k->AnzahlKnicke < 1 || !k->Knicke) return false;
  *s = {k->X2, k->Y2, k->X, k->Y, k->Ueberstand, k->Knicke[0].Neigung, k->Knicke[0].Hoehe};
  return true;
}

bool punktLesen(int32_t i, DACH_Struktur* d, double* p, int32_t* err) {
  const Dachpunkt* q = pDachPunktZeiger(i, d, err);
  if (*err || !q) return false;
  p[0] = q->X, p[1] = q->Y, p[2] = q->Z;
  return true;
}

// The covering face whose eaves edge lies on the entry's eaves line, -1 none.
int32_t traufFlaeche(int32_t seite, DACH_Struktur* d, int32_t* err) {
  int32_t kante = -1;
  return lTraufeUeberKonturseite(1, seite, d, &kante, err);
}

// An eaves edge's working-contour entry and its neighbours; false when the
// edge is no eaves or lies over no entry, or a table access failed (*err).
bool traufeSeite(int32_t e, DACH_Struktur* d, int32_t* i, int32_t* vor, int32_t* nach, int32_t* err) {
  if (d->Eindeckung->Kanten[e].Typ != TRAUFE) return false;
  *i = lKonturseiteUnterTraufe(e, d, err);
  return !*err && *i >= 0 && KonturNachbarn(i, vor, nach, d, err) && !*err;
}

// Of two overlapping ridge edges of one line the shorter stays active.
void firsteAbgleichen(int32_t r, DACH_Struktur* d, int32_t* err) {
  DachGeometrie& g = *d->Eindeckung;
  const int32_t nachbar = g.Kanten[r].Nachbar;
  if (nachbar < 0 || nachbar >= g.AnzahlFlaechen) return;
  const Dachflaeche& f = g.Flaechen[nachbar];
  for (int32_t j = 0; j < f.AnzahlKanten; ++j) {
    const int32_t q = f.ErsteKante + j;
    if (q == r || q < 0 || q >= g.AnzahlKanten || std::abs(g.Kanten[q].Typ) != FIRST) continue;
    if (!bKantenUeberlappen(r, q, d, kToleranz)) continue;
    const double lr = dKantenLaenge(r, d, err);
    const double lq = *err ? 0 : dKantenLaenge(q, d, err);
    if (*err) return;
    const bool rAktiv = lr <= lq - dGeoEpsilon();
    g.Kanten[r].Typ = rAktiv ? FIRST : -FIRST;
    g.Kanten[q].Typ = rAktiv ? -FIRST : FIRST;
  }
}

}  // namespace

void DachTraufenSanieren(DACH_Struktur* d, int32_t* err) {
  *err = 0;
  if (!d || !d->Eindeckung) {
    *err = 1;
    return;
  }
  const double eps = dGeoEpsilon();
  DachGeometrie& g = *d->Eindeckung;
  // B: a higher eaves meeting a lower one at a valley: the lower face's
  // verge at the valley point moves out by the higher side's overhang.
  for (int32_t e = 0; e < g.AnzahlKanten; ++e) {
    int32_t i = -1, vor = -1, nach = -1;
    if (!traufeSeite(e, d, &i, &vor, &nach, err)) {
      if (*err) return;
      continue;
    }
    Seite si;
    if (!seiteLesen(i, d, &si, err)) return;
    for (int k = 0; k < 2; ++k) {
      double p[3];
      if (!punktLesen(k == 0 ? g.Kanten[e].Anfang : g.Kanten[e].Ende, d, p, err)) return;
      const int32_t j = k == 0 ? vor : nach;
      const int32_t f = traufFlaeche(i, d, err);
      if (*err) return;
      if (f < 0 || lFlaechenKanteAmPunkt(f, -1, KEHLE, p, d) < 0) continue;
      Seite sj;
      if (!seiteLesen(j, d, &sj, err)) return;
      if (si.hoehe - sj.hoehe < eps) continue;
      const int32_t gf = traufFlaeche(j, d, err);
      if (*err) return;
      if (gf < 0 || g.Flaechen[gf].Typ != EINDECKUNG) continue;
      const int32_t v = lFlaechenKanteAmPunkt(gf, -1, ORTGANG, p, d);
      if (v < 0 || g.Kanten[v].Typ != ORTGANG) continue;
      DachKanteParallelVerschieben(gf, v, si.ueberstand - 0.1, d, err);
      if (*err) return;
    }
  }
  // C: an eaves running past a neighbouring wall: the verge at its end moves
  // out by the neighbour's overhang.
  for (int32_t e = 0; e < g.AnzahlKanten; ++e) {
    int32_t i = -1, vor = -1, nach = -1;
    if (!traufeSeite(e, d, &i, &vor, &nach, err)) {
      if (*err) return;
      continue;
    }
    Seite si, sn;
    if (!seiteLesen(i, d, &si, err) || !seiteLesen(nach, d, &sn, err)) return;
    for (int k = 0; k < 2; ++k) {
      int32_t j = k == 0 ? vor : nach;
      int32_t jv = -1, jn = -1;
      if (!KonturNachbarn(&j, &jv, &jn, d, err)) continue;
      if (*err) return;
      Seite sj, sw;
      if (!seiteLesen(j, d, &sj, err) || !seiteLesen(k == 0 ? i : jn, d, &sw, err)) return;
      double x = 0, y = 0;
      if (!bGeradenSchnittpunkt2D(si.ex, si.ey, sn.ex, sn.ey, sj.x, sj.y, sw.x, sw.y, &x, &y, eps) ||
          !bPunktAufStrecke2D(x, y, sj.x, sj.y, sw.x, sw.y, eps))
        continue;
      const int32_t f = traufFlaeche(i, d, err);
      const int32_t gf = *err ? -1 : traufFlaeche(k == 0 ? jv : jn, d, err);
      if (*err) return;
      if (f < 0 || gf < 0 || f == gf || g.Flaechen[f].Typ != EINDECKUNG) continue;
      double p[3];
      if (!punktLesen(k == 0 ? g.Kanten[e].Anfang : g.Kanten[e].Ende, d, p, err)) return;
      const int32_t v = lKanteAmPunkt(e, ORTGANG, p, d);
      if (v < 0) continue;
      const double weg = sj.ueberstand - 0.1;
      if (std::fabs(std::cos(sj.neigung * std::numbers::pi / 180.0)) <= eps) {
        DachKanteParallelVerschieben(f, v, weg, d, err);
        if (*err) return;
        continue;
      }
      double a[3], b[3];
      if (!punktLesen(g.Kanten[v].Anfang, d, a, err) || !punktLesen(g.Kanten[v].Ende, d, b, err)) return;
      const int32_t oben = a[2] >= b[2] ? g.Kanten[v].Anfang : g.Kanten[v].Ende;
      if ((a[2] >= b[2] ? a[2] : b[2]) - eps >= sj.hoehe) continue;
      DachKanteParallelVerschieben(f, v, weg, d, err);
      if (*err) return;
      double q[3];
      if (!punktLesen(oben, d, q, err)) return;
      const int32_t r = lKanteAmPunkt(v, FIRST, q, d);
      if (r >= 0) firsteAbgleichen(r, d, err);
      if (*err) return;
    }
  }
}

void DachKantenJeFlaecheTrennen(DACH_Struktur* d, int32_t* err) {
  *err = 0;
  DachGeometrie& g = *d->Eindeckung;
  int64_t summe = 0;
  for (int32_t i = 0; i < g.AnzahlFlaechen; ++i) summe += g.Flaechen[i].AnzahlKanten;
  if (summe == g.AnzahlKanten || summe < 0) return;
  auto* kanten = static_cast<Dachkante*>(heap_calloc(size_t(summe > 0 ? summe : 1), sizeof(Dachkante)));
  if (!kanten) {
    kq_message("Chyba pam\xECti!", 0, 0, kQuelle, __LINE__);
    *err = 1;
    return;
  }
  auto* punkte = static_cast<Dachpunkt*>(heap_calloc(size_t(summe > 0 ? summe : 1), sizeof(Dachpunkt)));
  if (!punkte) {
    heap_free(kanten);
    kq_message("Chyba pam\xECti!", 0, 0, kQuelle, __LINE__);
    *err = 1;
    return;
  }
  int64_t n = 0;
  for (int32_t i = 0; i < g.AnzahlFlaechen; ++i) {
    const Dachflaeche& f = g.Flaechen[i];
    for (int32_t k = 0; k < f.AnzahlKanten; ++k, ++n) {
      kanten[n] = g.Kanten[f.ErsteKante + k];
      punkte[n] = g.Punkte[kanten[n].Ende];
    }
  }
  heap_free(g.Kanten);
  heap_free(g.Punkte);
  g.Kanten = nullptr;
  g.Punkte = nullptr;
  g.AnzahlKanten = g.AnzahlPunkte = g.BloeckeKanten = g.BloeckePunkte = 0;
  n = 0;
  for (int32_t i = 0; i < g.AnzahlFlaechen; ++i) {
    Dachflaeche& f = g.Flaechen[i];
    const int32_t erste = int32_t(n);
    f.ErsteKante = erste;
    for (int32_t k = 0; k < f.AnzahlKanten; ++k, ++n) {
      Dachpunkt* p = pDachPunktZeiger(int32_t(n), d, err);
      Dachkante* e = *err ? nullptr : pDachKantenZeiger(int32_t(n), d, err);
      if (*err) {
        heap_free(kanten);
        heap_free(punkte);
        kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
        return;
      }
      *p = punkte[n];
      *e = kanten[n];
      e->Ende = int32_t(n);
      e->Anfang = k == 0 ? erste + f.AnzahlKanten - 1 : int32_t(n) - 1;
      g.AnzahlPunkte = g.AnzahlKanten = int32_t(n) + 1;
    }
  }
  heap_free(kanten);
  heap_free(punkte);
}

}  // extern "C"
