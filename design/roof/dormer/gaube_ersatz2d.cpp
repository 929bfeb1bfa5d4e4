// A dormer's plan symbol: the plan lines of its faces, mapped from the
// dormer's frame into roof coordinates, in the roof symbol's record.
#include <cstring>
#include <vector>

#include "dach_modell.h"
#include "gaube.h"
#include "libs/designcore/include/designcore.h"
#include "plan_symbol.h"
#include "roofgenx.h"

namespace {

constexpr const char* kQuelle = "GaubeErsatz2D";
// A dormer's symbol has at most this many lines.
constexpr size_t kHoechstens = 100;
// How close an edge of the parent face must run to a side of the terrace's
// outline to be drawn for it.
constexpr double kUeberlappung = 0.005;

struct Sammler {
  const tGaubenFlaechen* w;
  int32_t attribut;
  size_t hoechstens;
  std::vector<ErsatzLinie>* out;

  bool voll() const { return out->size() >= hoechstens; }
  // A line between two roof points (cm).
  void linie(const double* a, const double* b) {
    if (!voll()) out->push_back({float(a[0]), float(a[1]), float(b[0]), float(b[1]), attribut});
  }
  // A line between two points of the dormer's frame.
  void strecke(const double* a, const double* b) {
    double p[3], q[3];
    GeoPunktTransformieren(a, &w->tDormerZuWelt, p);
    GeoPunktTransformieren(b, &w->tDormerZuWelt, q);
    linie(p, q);
  }
  // Each point to the next, the last to the first.
  void geschlossen(const tGaubenFlaeche& f) {
    const int32_t n = f.lAnzahlPunkte;
    for (int32_t k = 0; k < n && n >= 2; ++k) strecke(f.pAussen[k], f.pAussen[(k + 1) % n]);
  }
  // A band: its rails along the first half of both point lists, then the
  // joins of their ends.
  void schienen(const tGaubenFlaeche& f) {
    const int32_t h = f.lAnzahlPunkte / 2;
    if (h < 1) return;
    for (int32_t k = 0; k + 1 < h; ++k) strecke(f.pAussen[k], f.pAussen[k + 1]);
    for (int32_t k = 0; k + 1 < h; ++k) strecke(f.pInnen[k], f.pInnen[k + 1]);
    strecke(f.pAussen[0], f.pInnen[0]);
    if (h > 1) strecke(f.pAussen[h - 1], f.pInnen[h - 1]);
  }
};

// A terrace's edge outline: where it does not lie wholly inside the parent
// face, the parent's edges along its sides (the hole as the roof has cut
// it); where it does, or when nothing else was drawn, its own outline. A
// terrace that does not fit is left out of the roof and has no hole there:
// the parent's edges along its sides would be whole eaves or ridges, so its
// own outline is drawn.
bool randband(GAUBE* g, DACH_Struktur* dach, tGaubenFlaechen* w, int32_t i, Sammler& s) {
  const tGaubenFlaeche& f = w->pFlaechen[i];
  const bool geschnitten = g->bFlaechenOk == 1 && bGaubenFlaecheInVaterflaeche(g, dach, i, w) != 1;
  if (geschnitten) {
    const int32_t n = f.lAnzahlPunkte;
    std::vector<double> seiten(size_t(n) * 3);
    for (int32_t k = 0; k < n; ++k) GeoPunktTransformieren(f.pAussen[k], &w->tDormerZuWelt, &seiten[3 * size_t(k)]);
    int32_t err = 0;
    const Dachflaeche* vater = pDachFlaechenZeiger(g->lVaterFlaeche, dach, &err);
    if (err || !vater) return false;
    for (int32_t e = 0; e < vater->AnzahlKanten && !s.voll(); ++e) {
      const Dachkante* kante = pDachKantenZeiger(vater->ErsteKante + e, dach, &err);
      const Dachpunkt* p = err ? nullptr : pDachPunktZeiger(kante->Anfang, dach, &err);
      const Dachpunkt* q = err ? nullptr : pDachPunktZeiger(kante->Ende, dach, &err);
      if (err || !p || !q) return false;
      const double a[3] = {p->X, p->Y, p->Z}, b[3] = {q->X, q->Y, q->Z};
      for (int32_t k = 0; k < n; ++k) {
        if (bStreckenUeberlappen3D(a, b, &seiten[3 * size_t(k)], &seiten[3 * size_t((k + 1) % n)], &kUeberlappung)) {
          s.linie(a, b);
          break;
        }
      }
    }
  }
  if (!geschnitten || s.out->empty()) s.geschlossen(f);
  return true;
}

}  // namespace

bool GaubenErsatzLinien(GAUBE* g, DACH_Struktur* dach, tGaubenFlaechen* w, int32_t attribut,
                        std::vector<ErsatzLinie>* out) {
  Sammler s{w, attribut, kHoechstens, out};
  for (int32_t i = 0; i < w->lAnzahl && !s.voll(); ++i) {
    const tGaubenFlaeche& f = w->pFlaechen[i];
    if (f.lAnzahlPunkte <= 0 || !f.pAussen || !f.pInnen) continue;
    switch (f.lArt) {
      case GF_DECKUNG: s.geschlossen(f); break;
      case GF_BAND_DECKUNG:
      case GF_BAND_FLUEGEL: s.schienen(f); break;
      case GF_RANDBAND:
        if (g->lTyp == GAUBE_TERRASSE && !randband(g, dach, w, i, s)) return false;
        break;
      default: break;
    }
  }
  return true;
}

extern "C" int32_t GaubeErsatz2D_Erzeugen(GAUBE* dormer, DACH_Struktur* d, DachErsatz2D* r) {
  if (!r) return 0;
  ErsatzLeeren(r);
  if (!dormer || !d || !d->Eindeckung) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    return 0;
  }
  auto* w = static_cast<tGaubenFlaechen*>(heap_calloc(1, sizeof(tGaubenFlaechen)));
  if (!w) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    return 0;
  }
  // The construction writes its results into the record; a symbol changes
  // nothing the host keeps, so it works on a copy.
  GAUBE g;
  std::memcpy(&g, dormer, sizeof g);
  GaubenFlaechenInit(w);
  int32_t err = 0;
  GaubeBerechnen(&g, w, d, &err);
  bool ok = err != 1;
  std::vector<ErsatzLinie> linien;
  if (ok) {
    linien.reserve(kHoechstens);
    ok = GaubenErsatzLinien(&g, d, w, r->pUmrissAttribut ? *r->pUmrissAttribut : 0, &linien) &&
         ErsatzLinienUebernehmen(linien, r);
  }
  if (!ok) kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
  GaubenFlaechenFreigeben(w);
  heap_free(w);
  return ok && r->lAnzahlPunkte >= 1 ? 1 : 0;
}
