// The parts of a dormer that a host draws itself: the outline that follows
// the cursor while a dormer is placed, and the left, right and front walls
// with the window data of the front.
#include <cmath>
#include <cstring>
#include <vector>

#include "dach_modell.h"
#include "gaube.h"
#include "gaube_schnittstelle.h"
#include "libs/designcore/include/designcore.h"
#include "roof_geo.h"
#include "roofgenx.h"

namespace {

// Edges of the outline faces that the cursor outline leaves out: face i
// (its place in the work record), edge j, for the dormer kind.
bool ausgelassen(int32_t typ, int32_t i, int32_t j, int32_t flaechen) {
  // Edge j runs from point j to point j + 1, the last one back to point 0. A kind without a case
  // here keeps each of its edges.
  switch (typ) {
    case GAUBE_SCHLEPP: return i == 1 && j == 2;
    case GAUBE_STEHEND: return (i == 0 && j == 2) || (i == 2 && (j == 2 || j == 3));
    case GAUBE_DREIECK: return i == 0 && j == 0;
    case GAUBE_TRAPEZ: return i == 0 && (j == 1 || j == 3);
    case GAUBE_WALM: return (i == 1 && j == flaechen - 2) || (i == 2 && j != 0) || (i == 3 && (j == 2 || j == 3));
    default: return false;
  }
}

bool umrissFlaeche(int32_t art) { return art == GF_DECKUNG || art == GF_LOCH || art == GF_OEFFNUNG; }

// Copies one face into a host wall with lengths divided by 100. What the wall held before is
// released first, so it must come in empty or with arrays from this heap. Heights count from the
// dormer's origin while x and y stay world coordinates: a point at world height 520 with the
// origin at 300 gets z = 2.2.
bool wandFuellen(const tGaubenFlaeche& f, const tGaubenFlaechen& w, tGaubenWand& wand) {
  heap_free(wand.pAussen);
  heap_free(wand.pInnen);
  wand = tGaubenWand{};
  const int32_t n = f.lAnzahlPunkte;
  if (n < 1) return true;
  wand.pAussen = static_cast<float*>(heap_calloc(size_t(n) * 3, sizeof(float)));
  wand.pInnen = static_cast<float*>(heap_calloc(size_t(n) * 3, sizeof(float)));
  // Both arrays or neither: GaubenHeapFreeWaende takes a count above 0 as the sign that there are
  // two arrays to release.
  if (!wand.pAussen || !wand.pInnen) {
    heap_free(wand.pAussen);
    heap_free(wand.pInnen);
    wand = tGaubenWand{};
    return false;
  }
  wand.lAnzahl = n;
  const double basis = w.tDormerZuWelt.dT[2];
  for (int32_t k = 0; k < n; ++k)
    for (int s = 0; s < 2; ++s) {
      double q[3];
      GeoPunktTransformieren(s == 0 ? f.pAussen[k] : f.pInnen[k], &w.tDormerZuWelt, q);
      float* ziel = (s == 0 ? wand.pAussen : wand.pInnen) + 3 * k;
      ziel[0] = float(q[0] / 100);
      ziel[1] = float(q[1] / 100);
      ziel[2] = float((q[2] - basis) / 100);
    }
  return true;
}

}  // namespace

extern "C" {

// The counts and arrays are written only when the result is 1, and the caller then owns both
// arrays until GaubenHeapFreeCursor. *flag starts at 1 and drops to 0 when bFlaechenOk is 1 at the
// end of the work.
int32_t GaubenFuelleCursor(const tGaubenSetup* s, GAUBE* g, int32_t* anzahlPunkte, int32_t* anzahlStrecken,
                           int32_t** anzahlen, float** punkte, int32_t* flag) {
  if (!s || !bDachGueltig(s->pDach) || !bGaubenHandleGueltig(g) || !anzahlPunkte || !anzahlStrecken ||
      !anzahlen || !punkte || !flag)
    return 0;
  *flag = 1;
  if (!bDachBereit(s->pDach)) return 0;
  // The record is put back whole afterwards: the outline changes nothing
  // the host keeps.
  GAUBE vorher;
  std::memcpy(&vorher, g, sizeof vorher);
  DACH_Struktur* d = s->pDach;
  g->pDach = d;
  g->lVaterFlaeche = s->lFlaeche;
  g->lReserviertIndex = -1;
  tGaubenFlaechen w{};
  GaubenFlaechenInit(&w);
  int32_t ergebnis = 0, err = 0;
  do {
    GaubeAusSetupPlatzieren(s, g, &err);
    if (err) break;
    g->dBreiteOben = g->dBreite;
    int32_t fehler = 0;
    const double neigung = s->lFlaeche >= 0 && s->lFlaeche < d->Eindeckung->AnzahlFlaechen
                               ? dDachFlaecheNeigung(s->lFlaeche, d, &fehler)
                               : DACH_WINKEL_UNBESTIMMT;
    if (fehler || neigung > 499) break;
    g->dDachneigung = neigung;
    if (!bGaubeUmrissBerechnen(g, &w, d)) {
      GaubenFlaechenFreigeben(&w);
      break;
    }
    int32_t summe = 0;
    for (int32_t i = 0; i < w.lAnzahl; ++i)
      if (umrissFlaeche(w.pFlaechen[i].lArt)) summe += w.pFlaechen[i].lAnzahlPunkte;
    // Upper bound: a face has as many edges as corners, and each edge writes two points of two
    // floats, hence four floats per corner. Skipped edges only leave room unused. The extra 1
    // keeps the request above zero bytes when no face counts. One quadrilateral reserves 5 counts
    // and 20 floats and uses at most 4 and 16.
    auto* zahlen = static_cast<int32_t*>(heap_calloc(size_t(summe) + 1, sizeof(int32_t)));
    auto* feld = static_cast<float*>(heap_calloc((size_t(summe) + 1) * 4, sizeof(float)));
    if (!zahlen || !feld) {
      heap_free(zahlen);
      heap_free(feld);
      break;
    }
    int32_t np = 0, ns = 0;
    for (int32_t i = 0; i < w.lAnzahl; ++i) {
      const tGaubenFlaeche& f = w.pFlaechen[i];
      if (!umrissFlaeche(f.lArt)) continue;
      const int32_t n = f.lAnzahlPunkte;
      for (int32_t j = 0; j < n; ++j) {
        if (ausgelassen(g->lTyp, i, j, w.lAnzahl)) continue;
        // Each edge stores both of its ends, so neighbouring edges repeat their shared corner.
        // That lets an edge be left out without breaking a running line, and it is why each
        // stretch has the count 2.
        for (int32_t e : {j, (j + 1) % n}) {
          double q[3];
          GeoPunktTransformieren(f.pAussen[e], &w.tDormerZuWelt, q);
          feld[2 * np] = float(q[0] / 100);
          feld[2 * np + 1] = float(q[1] / 100);
          ++np;
        }
        zahlen[ns++] = 2;
      }
    }
    if (ns == 0) {
      // No outline: nothing is handed out (a count of 0 frees nothing).
      heap_free(zahlen);
      heap_free(feld);
      break;
    }
    *anzahlPunkte = np;
    *anzahlStrecken = ns;
    *anzahlen = zahlen;
    *punkte = feld;
    ergebnis = 1;
  } while (false);
  // Must be read before the record is restored, because the copy below brings back the old
  // bFlaechenOk.
  const int32_t ok = g->bFlaechenOk;
  GaubenFlaechenFreigeben(&w);
  std::memcpy(g, &vorher, sizeof vorher);
  if (ok == 1) *flag = 0;
  return ergebnis;
}

// The count decides whether the arrays are released. Since GaubenFuelleCursor leaves its outputs
// alone when it returns 0, the host has to start with a count of 0. Clearing the outputs makes a
// second call release nothing.
int32_t GaubenHeapFreeCursor(int32_t* anzahlPunkte, int32_t, int32_t** anzahlen, float** punkte) {
  if (!anzahlPunkte || !anzahlen || !punkte) return 0;
  if (*anzahlPunkte > 0) {
    heap_free(*anzahlen);
    heap_free(*punkte);
  }
  *anzahlPunkte = 0;
  *anzahlen = nullptr;
  *punkte = nullptr;
  return 1;
}

// Works on side walls whose point 1 is the rear tip and whose points 0 and 2 are the front
// corners, the order in which the arched dormer builds them. The front corners move back along
// their edges to the eaves while the tip stays. A dormer with bFlaechenOk at 1 is left as it is.
void GaubenSeitenwaendeKappen(GAUBE* g, DACH_Struktur* d, tGaubenFlaechen* w, int32_t* err) {
  if (g->bNurUmriss != 0 || !d || d->OhneGaubenOeffnungen == 1 || g->bVorschau == 1 || g->lTyp == GAUBE_TRAPEZ ||
      g->lTyp == GAUBE_FLEDERMAUS || g->bFlaechenOk == 1)
    return;
  int32_t fehler = 0;
  const Dachflaeche* vater = g->lVaterFlaeche >= 0 && d->Eindeckung && g->lVaterFlaeche < d->Eindeckung->AnzahlFlaechen
                                 ? pDachFlaechenZeiger(g->lVaterFlaeche, d, &fehler)
                                 : nullptr;
  if (!vater || fehler) return;
  // The parent's corners in the dormer frame, marked where an eaves edge
  // starts.
  struct Ecke {
    double x, y;
    bool traufe;
  };
  std::vector<Ecke> ecken;
  for (int32_t k = 0; k < vater->AnzahlKanten; ++k) {
    const Dachkante* e = pDachKantenZeiger(vater->ErsteKante + k, d, &fehler);
    const Dachpunkt* p = fehler ? nullptr : pDachPunktZeiger(e->Anfang, d, &fehler);
    if (!p || fehler) {
      *err = 1;
      return;
    }
    const double q[3] = {p->X, p->Y, p->Z};
    double r[3];
    GeoPunktTransformieren(q, &w->tWeltZuDormer, r);
    // Corner k carries the mark of the edge that leads from it to corner k + 1. The sign of the
    // edge type does not matter here.
    ecken.push_back({r[0], r[1], std::abs(e->Typ) == TRAUFE});
  }
  const size_t n = ecken.size();
  for (int32_t i = 0; i < w->lAnzahl; ++i) {
    tGaubenFlaeche& f = w->pFlaechen[i];
    if (f.lArt != GF_SEITENWAND || f.lAnzahlPunkte < 3) continue;
    const double* a = f.pAussen[0];
    const double* b = f.pAussen[1];
    bool gefunden = false;
    double y = 0;
    for (size_t k = 0; k < n && !gefunden; ++k) {
      if (!ecken[k].traufe) continue;
      const Ecke& e1 = ecken[k];
      const Ecke& e2 = ecken[(k + 1) % n];
      double x, yy;
      // The crossing is sought in plan, and it counts only if it falls on the wall's own stretch
      // from point 0 to point 1. The first eaves edge that qualifies decides.
      if (bGeradenSchnittpunkt2D(e1.x, e1.y, e2.x, e2.y, a[0], a[1], b[0], b[1], &x, &yy, 0.001) &&
          bPunktAufStrecke2D(x, yy, a[0], a[1], b[0], b[1], 0.001)) {
        gefunden = true;
        y = yy;
      }
    }
    if (!gefunden) continue;
    const double ep[3] = {0, y, 0}, en[3] = {0, 1, 0};
    // All four cuts are collected before a corner is overwritten, so a failed cut leaves the whole
    // wall unchanged. With the eaves at y = 40, corners at y = 0 slide along their edges to y =
    // 40.
    double q[4][3];
    if (bGeradeEbeneSchnittpunkt(f.pAussen[0], f.pAussen[1], ep, en, q[0]) &&
        bGeradeEbeneSchnittpunkt(f.pAussen[2], f.pAussen[1], ep, en, q[1]) &&
        bGeradeEbeneSchnittpunkt(f.pInnen[0], f.pInnen[1], ep, en, q[2]) &&
        bGeradeEbeneSchnittpunkt(f.pInnen[2], f.pInnen[1], ep, en, q[3])) {
      std::memcpy(f.pAussen[0], q[0], sizeof q[0]);
      std::memcpy(f.pAussen[2], q[1], sizeof q[1]);
      std::memcpy(f.pInnen[0], q[2], sizeof q[2]);
      std::memcpy(f.pInnen[2], q[3], sizeof q[3]);
    }
  }
}

// The host's record stays untouched until the dormer is computed and trimmed. It is then cleared
// without releasing anything, so arrays from an earlier call must go through GaubenHeapFreeWaende
// first.
int32_t GaubenWaendeBerechnen(GAUBE* g, tGaubenWaende* W) {
  if (!bGaubenHandleGueltig(g) || !W || !bDachGueltig(g->pDach)) return 0;
  auto* w = static_cast<tGaubenFlaechen*>(heap_calloc(1, sizeof(tGaubenFlaechen)));
  if (!w) return 0;
  GaubenFlaechenInit(w);
  DACH_Struktur* d = g->pDach;
  int32_t err = 0, ergebnis = 0;
  do {
    if (!bDachBereit(d)) break;
    GaubeBerechnen(g, w, d, &err);
    if (err) break;
    GaubenSeitenwaendeKappen(g, d, w, &err);
    if (err) break;
    *W = tGaubenWaende{};
    W->fOeffnungshoehe = float(g->dOeffnungshoehe / 100);
    W->fBruestungshoehe = float(g->dBruestungshoehe / 100);
    W->fFensterBreite = float(g->dFensterBreite / 100);
    W->fFensterHoehe = float(g->dFensterHoehe / 100);
    W->fFensterRand = float(g->dFensterRand / 100);
    W->fFensterAbstand = float(g->dFensterAbstand / 100);
    W->lAnzahlFenster = g->bMitFenster == 1 ? g->lAnzahlFenster : 0;
    W->fUrsprungX = float(w->tDormerZuWelt.dT[0] / 100);
    W->fUrsprungY = float(w->tDormerZuWelt.dT[1] / 100);
    // The axis is a direction, so unlike the lengths it is not divided by 100.
    W->fAchseX = float(w->tDormerZuWelt.dR[0]);
    W->fAchseY = float(w->tDormerZuWelt.dR[1]);
    // Left and right are told apart only by their order in the work record: the first side wall is
    // the left one. A dormer kind must therefore place its left wall before its right wall.
    bool links = true, gut = true;
    for (int32_t i = 0; i < w->lAnzahl && gut; ++i) {
      const tGaubenFlaeche& f = w->pFlaechen[i];
      if (f.lArt == GF_SEITENWAND && f.lAnzahlPunkte > 0) {
        gut = wandFuellen(f, *w, links ? W->Links : W->Rechts);
        links = !links;
      } else if (f.lArt == GF_FRONTWAND && f.lAnzahlPunkte > 0) {
        gut = wandFuellen(f, *w, W->Front);
      }
    }
    // If a copy fails, walls filled earlier stay in the record with their counts, and the host
    // still has to release them.
    ergebnis = gut ? 1 : 0;
  } while (false);
  GaubenFlaechenFreigeben(w);
  heap_free(w);
  return ergebnis;
}

int32_t GaubenHeapFreeWaende(tGaubenWaende* W) {
  if (!W) return 0;
  for (tGaubenWand* wand : {&W->Front, &W->Links, &W->Rechts}) {
    if (wand->lAnzahl > 0) {
      heap_free(wand->pAussen);
      heap_free(wand->pInnen);
    }
    *wand = tGaubenWand{};
  }
  return 1;
}

}  // extern "C"
