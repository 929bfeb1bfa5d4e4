// The roof's side of its dormers: work records, the dormer steps of a
// recomputation, parent faces and the opening outlines in the plan.
#include "roof_dormers.h"

#include <cmath>
#include <vector>

#include "gaube.h"
#include "gaube_poly.h"
#include "libs/designcore/include/designcore.h"
#include "roofgenx.h"

namespace {

// Carries a roof's dormers through a recomputation and hands their results to other stages.
// DachGaubenEinarbeiten finds the parent faces, sets up one work record per dormer, fits the
// dormers, adds their faces and cuts the parents. A record sits in Arbeit at the same index as its
// dormer in Gauben and stays there after the run, so the later steps for elements, undersides and
// plan outlines can read it. Those steps pass over dormers that bGaubePasst turns down.
constexpr const char* kQuelle = "DachGaube";

// Gives 0 for a missing roof, list or array. Callers rely on this: they test the count before they
// touch the list pointer, which may be null.
int32_t anzahl(const DACH_Struktur* d) {
  return d && d->Gauben && d->Gauben->Gauben ? d->Gauben->Anzahl : 0;
}

// Takes the caller's line so that the message tells the failing step; being void, it can stand in
// a return statement of the void stages.
void fehler(int32_t* err, int32_t zeile) {
  kq_message("Chyba!", 0, 0, kQuelle, zeile);
  *err = 1;
}

// A point of the dormer frame in roof coordinates.
void inDach(const tGaubenFlaechen* w, double x, double y, double z, tPolyPunkt* out, double dritter,
            int32_t merkmal) {
  const double p[3] = {x, y, z};
  double q[3];
  GeoPunktTransformieren(p, &w->tDormerZuWelt, q);
  *out = {q[0], q[1], dritter, merkmal};
}

// The terrace's opening outline: its four corners in the dormer frame, the
// ones its corner cleanup keeps, each with its overhang as third value.
int32_t terrassenUmriss(const GAUBE* g, const tGaubenFlaechen* w, tPolyListe* out) {
  const double breite = g->dBreite, a = g->dVerjuengungRechts, b = g->dVerjuengungLinks;
  const double h = g->dTiefe + g->dTiefenZugabe;
  // Refuses tapers that cross; written as a negation, the first test also refuses NaN. Width 300
  // with a 100 and b 200 just passes: both far corners then lie at x 200, and three distinct
  // corners still make an outline.
  if (!(b <= breite - a + 1e-6) || breite < -1e-6 || g->dTiefe < 0.001) return 0;
  double x[4] = {0, breite, breite - a, b}, y[4] = {0, 0, h, h};
  const double dritter[4] = {g->dUeberstandUnten, g->dUeberstandRechts, g->dUeberstand, g->dUeberstandLinks};
  int32_t behalten[4] = {0, 0, 0, 0};
  PolygonPunkteMarkieren2D(x, y, behalten, 4, 0.001);
  int32_t n = 0;
  for (int k = 0; k < 4; ++k) n += behalten[k] != 0;
  if (n < 3 || !bPolyListeAnlegen(n, out)) return 0;
  int32_t j = 0;
  for (int k = 0; k < 4; ++k)
    if (behalten[k]) inDach(w, x[k], y[k], 0, &out->pPunkte[j++], dritter[k], 0);
  out->lAnzahl = n;
  return 1;
}

}  // namespace

extern "C" {

int32_t GaubeHatOeffnung(const GAUBE* g) {
  return g && g->lTyp != GAUBE_TRAPEZ && g->lTyp != GAUBE_FLEDERMAUS ? 1 : 0;
}

// Only the first opening element counts: if it has fewer than three points the answer is 0,
// without a look at later ones. The outline filled into out belongs to the caller, who releases it
// with PolyListeFreigeben.
int32_t bGaubeOeffnungsUmriss(GAUBE* g, tGaubenFlaechen* w, tPolyListe* out) {
  if (!g || !w) return 0;
  if (g->lTyp == GAUBE_TERRASSE) return terrassenUmriss(g, w, out);
  for (int32_t i = 0; i < w->lAnzahl; ++i) {
    const tGaubenFlaeche& f = w->pFlaechen[i];
    if (f.lArt != GF_OEFFNUNG) continue;
    if (f.lAnzahlPunkte < 3 || !bPolyListeAnlegen(f.lAnzahlPunkte, out)) return 0;
    for (int32_t k = 0; k < f.lAnzahlPunkte; ++k)
      inDach(w, f.pAussen[k][0], f.pAussen[k][1], f.pAussen[k][2], &out->pPunkte[k], 0, 0);
    out->lAnzahl = f.lAnzahlPunkte;
    return 1;
  }
  return 0;
}

// Returns 0 when the parents are updated or there is nothing to do, 1 when a dormer has no parent
// face, 2 when memory runs out. With three dormers and no face for the second, the search stops
// there and all three keep their old parent.
int32_t Dach32lVaterFlaechenAktualisieren(DACH_Struktur* dach) {
  if (!bDachGueltig(dach)) return 0;
  const int32_t n = anzahl(dach);
  if (n < 1) return 0;
  auto* vater = static_cast<int32_t*>(heap_calloc(size_t(n), sizeof(int32_t)));
  if (!vater) {
    kq_message("Chyba pam\xECti", 0, 0, "dach32", __LINE__);
    return 2;
  }
  int32_t ergebnis = 0;
  for (int32_t i = 0; i < n && ergebnis == 0; ++i) {
    vater[i] = lGaubeVaterflaecheSuchen(dach->Gauben->Gauben[i], dach);
    if (vater[i] < 0) ergebnis = 1;
  }
  // All at once, or none.
  if (ergebnis == 0)
    for (int32_t i = 0; i < n; ++i) dach->Gauben->Gauben[i]->lVaterFlaeche = vater[i];
  heap_free(vater);
  return ergebnis;
}

// An lFehler of 1 is not reported here, although GaubenAnFlaechenAnpassen already counts that
// dormer as unfitted.
int32_t Dach32bTestGaubeAnpassen(DACH_Struktur* dach) {
  if (!bDachGueltig(dach)) return 0;
  for (int32_t i = 0; i < anzahl(dach); ++i)
    if (dach->Gauben->Gauben[i]->lFehler > 1) return 1;
  return 0;
}

int32_t Dach32bGaubenEventuellAnpassen(DACH_Struktur* dach) {
  if (!bDachGueltig(dach) || anzahl(dach) < 1) return 0;
  DachGaubenListe* l = dach->Gauben;
  for (int32_t i = 0; i < l->Anzahl; ++i) {
    if (!l->Arbeit || !l->Arbeit[i]) continue;
    int32_t err = 0;
    GaubeAutomatischKorrigieren(l->Gauben[i], l->Arbeit[i], dach, &err);
    if (err) {
      // This releases what the record holds; the record itself stays in Arbeit until
      // GaubenArbeitsdatenFreigeben.
      GaubenFlaechenFreigeben(l->Arbeit[i]);
      return 0;
    }
  }
  // The corrected values are the dormers' own now: the roof takes them at
  // its next recomputation.
  dach->NeuBerechnen = 1;
  return 1;
}

// Has to run before GaubenListeFreigeben: the loop goes by Anzahl, which that call sets to 0, and
// the records would then no longer be reached.
void GaubenArbeitsdatenFreigeben(DACH_Struktur* dach) {
  DachGaubenListe* l = dach ? dach->Gauben : nullptr;
  if (!l || !l->Arbeit) return;
  for (int32_t i = 0; i < l->Anzahl; ++i)
    if (l->Arbeit[i]) {
      GaubenFlaechenFreigeben(l->Arbeit[i]);
      heap_free(l->Arbeit[i]);
    }
  heap_free(l->Arbeit);
  l->Arbeit = nullptr;
}

void GaubenListeFreigeben(DACH_Struktur* dach) {
  DachGaubenListe* l = dach ? dach->Gauben : nullptr;
  if (!l) return;
  for (int32_t i = 0; l->Gauben && i < l->Anzahl; ++i) heap_free(l->Gauben[i]);
  heap_free(l->Gauben);
  l->Gauben = nullptr;
  l->Anzahl = 0;
}

void GaubenArbeitsdatenAnlegen(DACH_Struktur* dach, int32_t* err) {
  *err = 0;
  GaubenArbeitsdatenFreigeben(dach);
  const int32_t n = anzahl(dach);
  if (n < 1) return;
  DachGaubenListe* l = dach->Gauben;
  // The zeroed array lets a failure halfway leave null entries behind, which
  // GaubenArbeitsdatenFreigeben skips.
  l->Arbeit = static_cast<tGaubenFlaechen**>(heap_calloc(size_t(n), sizeof(tGaubenFlaechen*)));
  if (!l->Arbeit) return fehler(err, __LINE__);
  for (int32_t i = 0; i < n; ++i) {
    l->Arbeit[i] = static_cast<tGaubenFlaechen*>(heap_calloc(1, sizeof(tGaubenFlaechen)));
    if (!l->Arbeit[i]) return fehler(err, __LINE__);
    GaubenFlaechenInit(l->Arbeit[i]);
  }
}

void GaubenAnFlaechenAnpassen(DACH_Struktur* dach, int32_t* err) {
  *err = 0;
  const int32_t n = anzahl(dach);
  DachGaubenListe* l = dach->Gauben;
  if (n < 1 || !l->Arbeit) return;
  bool alle = true;
  for (int32_t i = 0; i < n; ++i) {
    GAUBE* g = l->Gauben[i];
    g->lGaubenIndex = i;
    g->pDach = dach;
    GaubeBerechnen(g, l->Arbeit[i], dach, err);
    // The small roof only of a dormer that was built: a rejected one may
    // have no outline to put it round.
    if (!*err && g->lFehler == 0) GaubeErsatzdachErzeugen(g, l->Arbeit[i], err);
    if (*err) return fehler(err, __LINE__);
    // A rejected dormer only clears the list's flag and the next one is still built; err alone
    // ends the run.
    if (g->lFehler != 0) alle = false;
  }
  // The second step: the holes tested before any dormer face is added.
  GaubenLoecherPruefen(dach, err);
  if (*err) return fehler(err, __LINE__);
  l->AlleEingepasst = alle ? 1 : 0;
}

namespace {
// Shared loop of the two face passes. It stops at the first error, and a dormer that was not
// fitted adds nothing to the roof.
void jedeGaube(DACH_Struktur* dach, int32_t* err,
               void (*schritt)(GAUBE*, tGaubenFlaechen*, DACH_Struktur*, int32_t*)) {
  *err = 0;
  DachGaubenListe* l = dach->Gauben;
  for (int32_t i = 0; i < anzahl(dach) && l->Arbeit && !*err; ++i)
    if (l->Arbeit[i] && bGaubePasst(l->Gauben[i])) schritt(l->Gauben[i], l->Arbeit[i], dach, err);
  if (*err) fehler(err, __LINE__);
}
}  // namespace

void GaubenFlaechenErzeugen(DACH_Struktur* dach, int32_t* err) { jedeGaube(dach, err, GaubeInDachDeckflaechen); }
void GaubenFlaechenSchneiden(DACH_Struktur* dach, int32_t* err) { jedeGaube(dach, err, GaubeInDachOeffnungen); }

void GaubenInDachEinfuegen(DACH_Struktur* dach, int32_t* err) {
  GaubenLoecherSchneiden(dach, err);
  if (*err) fehler(err, __LINE__);
}

// Walks the dormers and records of quelle and writes into ziel; the dormer list of ziel is not
// consulted.
void GaubenAufDachUebertragen(DACH_Struktur* ziel, DACH_Struktur* quelle, int32_t* err) {
  *err = 0;
  DachGaubenListe* l = quelle->Gauben;
  for (int32_t i = 0; i < anzahl(quelle) && l->Arbeit && !*err; ++i)
    if (l->Arbeit[i] && bGaubePasst(l->Gauben[i])) GaubeInDachUnterflaechen(l->Gauben[i], l->Arbeit[i], ziel, err);
  if (*err) fehler(err, __LINE__);
}

void GaubenSlapsErzeugen(DACH_Struktur* dach, int32_t* elemAnzahl, tPolyElement** elemente, int32_t* koorAnzahl,
                         tPolyKoor** koor, int32_t* err) {
  *err = 0;
  DachGaubenListe* l = dach->Gauben;
  // GaubeElementeErzeugen takes the points before the elements, the reverse of this function. Both
  // counts have the same type, so swapping them would go unnoticed by the compiler.
  for (int32_t i = 0; i < anzahl(dach) && l->Arbeit && !*err; ++i)
    if (l->Arbeit[i] && bGaubePasst(l->Gauben[i]))
      GaubeElementeErzeugen(l->Gauben[i], l->Arbeit[i], dach, koorAnzahl, koor, elemAnzahl, elemente, err);
  if (*err) fehler(err, __LINE__);
}

void GaubenOeffnungsRechteck(int32_t flaeche, DACH_Struktur* dach, tPolyListe* liste, int32_t* err) {
  Dachflaeche* f = pDachFlaechenZeiger(flaeche, dach, err);
  if (*err) return;
  DachGaubenListe* l = dach->Gauben;
  const int32_t i = f->Gaube;
  // A face that belongs to no dormer is an error here. The range test also covers a missing list,
  // since the count is then 0 and no index passes.
  if (i < 0 || i >= anzahl(dach) || !l->Arbeit || !l->Arbeit[i]) return fehler(err, __LINE__);
  const double w = l->Gauben[i]->dBreite;
  // For a width of 120 the strip runs from (0, 0) and (120, 0) to y 100000 in the dormer frame;
  // inDach then turns it into roof coordinates and drops the height.
  const double x[4] = {0, w, w, 0}, y[4] = {0, 0, 100000, 100000};
  if (!bPolyListeAnlegen(4, liste)) return fehler(err, __LINE__);
  for (int k = 0; k < 4; ++k) inDach(l->Arbeit[i], x[k], y[k], 0, &liste->pPunkte[k], 0, 0);
  liste->lAnzahl = 4;
}

void GaubenOeffnungenEinschneiden(DACH_Struktur* dach, int32_t* err) {
  *err = 0;
  // The old plan goes before any early return, so a roof without openings to merge keeps no
  // outdated one.
  DachGrundrissFreigeben(dach);
  const int32_t n = anzahl(dach);
  DachGaubenListe* l = dach->Gauben;
  if (n < 1 || !l->Arbeit || dach->AnzahlKonturseiten < 3) return;
  // Only the dormers that were cut in: one left out of the roof does not
  // grow its plan.
  std::vector<tPolyListe> umrisse;
  for (int32_t i = 0; i < n; ++i) {
    GAUBE* g = l->Gauben[i];
    if (!GaubeHatOeffnung(g) || !bGaubePasst(g) || !l->Arbeit[i]) continue;
    tPolyListe u{};
    // The vector takes over the list's points by plain copy, so they are released once, at the
    // end; a failed outline is released at once.
    if (bGaubeOeffnungsUmriss(g, l->Arbeit[i], &u))
      umrisse.push_back(u);
    else
      PolyListeFreigeben(&u);
  }
  if (umrisse.empty()) return;
  tPolyListe kontur{};
  if (!bPolyListeAnlegen(dach->AnzahlKonturseiten, &kontur)) {
    kq_message("Chyba pam\xECti!", 0, 0, kQuelle, __LINE__);
    *err = 1;
  } else {
    for (int32_t i = 0; i < dach->AnzahlKonturseiten; ++i) {
      const Konturseite& s = dach->Konturseiten[i];
      // The third value is the side's overhang, as with a terrace's corners; the mark 1 tells
      // contour points from dormer points, which carry 0.
      kontur.pPunkte[i] = {s.X, s.Y, s.Ueberstand, 1};
    }
    kontur.lAnzahl = dach->AnzahlKonturseiten;
    // The addresses are taken only once umrisse is complete, because a further push_back could
    // move its entries.
    std::vector<tPolyListe*> zeiger;
    for (tPolyListe& u : umrisse) zeiger.push_back(&u);
    GaubenGrundrissVerschneiden(&kontur, int32_t(zeiger.size()), zeiger.data(), dach, err);
  }
  PolyListeFreigeben(&kontur);
  for (tPolyListe& u : umrisse) PolyListeFreigeben(&u);
}

void DachGaubenEinarbeiten(DACH_Struktur* dach, int32_t* err) {
  *err = 0;
  if (anzahl(dach) < 1) return;
  // A dormer on no covering face leaves every parent as it was; the fitting
  // then finds it without a parent.
  if (Dach32lVaterFlaechenAktualisieren(dach) == 2) {
    *err = 1;
    return;
  }
  using Stufe = void (*)(DACH_Struktur*, int32_t*);
  // Each stage needs the one before it: fitting fills the records, the face passes read them, and
  // the parents are cut last. A failing stage shows its own message, so the loop only stops.
  for (Stufe s : {GaubenArbeitsdatenAnlegen, GaubenAnFlaechenAnpassen, GaubenFlaechenErzeugen,
                  GaubenFlaechenSchneiden, GaubenInDachEinfuegen}) {
    s(dach, err);
    if (*err) return;
  }
}

}  // extern "C"
