// Eaves repair of a computed covering.
#include "eaves_repair.h"

#include <cmath>
#include <cstring>

#include "btlib.h"
#include "libs/designcore/include/designcore.h"
#include "roofgenx.h"

namespace {
constexpr const char* kQuelle = "dsanier";
constexpr double kToleranz = 0.01;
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
  // Each end slides along the ray from its neighbour's far end, keeping the
  // neighbouring edge's slope.
  auto schieben = [](Dachpunkt* p, const Dachpunkt& q, double l, double sx, double sy) {
    const double neu = std::hypot(sx - q.X, sy - q.Y);
    const double t = neu / l;
    p->X = q.X + (p->X - q.X) * t;
    p->Y = q.Y + (p->Y - q.Y) * t;
    p->Z = q.Z + (p->Z - q.Z) * t;
  };
  const Dachpunkt q1w = *q1, q2w = *q2;
  schieben(p1, q1w, l1, s1x, s1y);
  schieben(p2, q2w, l2, s2x, s2y);
  f->Flaeche += DachFlaecheBruttoFlaeche(flaeche, d) - vorher;
}

void DachKantenJeFlaecheTrennen(DACH_Struktur* d, int32_t* err) {
  *err = 0;
  DachGeometrie& g = *d->Eindeckung;
  int64_t summe = 0;
  for (int32_t i = 0; i < g.AnzahlFlaechen; ++i) summe += g.Flaechen[i].AnzahlKanten;
  if (summe == g.AnzahlKanten || summe < 0) return;
  auto* kanten = static_cast<Dachkante*>(heap_calloc(size_t(summe > 0 ? summe : 1), sizeof(Dachkante)));
  if (!kanten) {
    kq_message("Speicherfehler!", 0, 0, kQuelle, __LINE__);
    *err = 1;
    return;
  }
  auto* punkte = static_cast<Dachpunkt*>(heap_calloc(size_t(summe > 0 ? summe : 1), sizeof(Dachpunkt)));
  if (!punkte) {
    heap_free(kanten);
    kq_message("Speicherfehler!", 0, 0, kQuelle, __LINE__);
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
        kq_message("Fehler!", 0, 0, kQuelle, __LINE__);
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
